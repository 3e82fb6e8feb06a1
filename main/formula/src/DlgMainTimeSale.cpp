/*
 * Keeps a single modeless window that hosts the view registered under kViewCommand.
 * ShowMainTimeSale creates the dialog on the heap and stores it in a function-local static slot,
 * OnInitDialog builds the view through the registry, and Layout stretches it over the client area
 * on each resize. On closing, OnDestroy disposes of the view first, then PostNcDestroy empties the
 * slot and deletes the dialog, so the next show starts afresh.
 */
#include "DlgMainTimeSale.h"

#include <tinyxml.h>

#include "IoViewBase.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "MainFrm.h"
#include "XmlReader.h"

BEGIN_MESSAGE_MAP(CDlgMainTimeSale, CDialogEx)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
CDlgMainTimeSale*& TheMainTimeSale() {
  static CDlgMainTimeSale* s_p = nullptr;
  return s_p;
}
}  // namespace

CDlgMainTimeSale::CDlgMainTimeSale() : CDialogEx(IDD, nullptr) {}

CDlgMainTimeSale::~CDlgMainTimeSale() {
  if (TheMainTimeSale() == this) TheMainTimeSale() = nullptr;
}

CDlgMainTimeSale* CDlgMainTimeSale::GetMainTimeSale() { return TheMainTimeSale(); }

int CDlgMainTimeSale::ShowMainTimeSale() {
  // A reference to the slot itself, so GetMainTimeSale already finds the dialog while Create is
  // running.
  CDlgMainTimeSale*& dlg = TheMainTimeSale();
  bool centre = false;
  if (!dlg) {
    dlg = new CDlgMainTimeSale();
    if (!dlg->Create(IDD, AfxGetMainWnd())) {
      delete dlg;
      dlg = nullptr;
      return 2;
    }
    centre = true;
  }
  // A window the user can see keeps its place; a new or hidden one is centred again.
  if (centre || !dlg->IsWindowVisible()) dlg->CenterWindow();
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetForegroundWindow();
  dlg->SetFocus();
  return 1;
}

void CDlgMainTimeSale::SetTitle() { SetWindowText(LgTranslateText(u"DlgMainMontiorInfo_764_0", u"主力监控")); }

BOOL CDlgMainTimeSale::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetTitle();
  // the registry's view of the main-force monitor, whichever class it holds
  const T_IoViewObject* row = FindIoViewTypeInfoById(kViewCommand);
  CObject* made = row && row->m_pRuntimeClass ? row->m_pRuntimeClass->CreateObject() : nullptr;
  m_pView = dynamic_cast<CWnd*>(made);
  // An object that is not a CWnd cannot be hosted, so it is freed here and the window stays empty.
  if (!m_pView) delete made;
  auto* io = dynamic_cast<CIoViewBase*>(m_pView);
  if (io)
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) io->SetCenterManager(frame->GetCenterManager());
  const CRect empty(0, 0, 0, 0);
  if (m_pView && !m_pView->Create(nullptr, nullptr, 0x50000100, empty, this, kIdView)) {
    delete m_pView;
    m_pView = nullptr;
    // Clears the second pointer to the deleted view, so the XML step below is skipped.
    io = nullptr;
  }
  if (io) {
    // the view's own defaults through its restore road
    const std::string text = qtstr::ToUtf8(io->ToXml());
    TiXmlDocument doc;
    if (!text.empty() && ReadXmlText(doc, text) == XmlReadResult::Ok && doc.RootElement())
      io->FromXml(doc.RootElement());
  }
  Layout();
  Invalidate();
  return TRUE;
}

void CDlgMainTimeSale::Layout() {
  if (!m_pView || !m_pView->m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  m_pView->MoveWindow(&rc);
  m_pView->Invalidate();
}

void CDlgMainTimeSale::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
  Invalidate();
}

bool CDlgMainTimeSale::UiNotifyUpdate() {
  if (m_hWnd) SetTitle();
  return true;
}

void CDlgMainTimeSale::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (eKind != ESFUSkin || !m_hWnd) return;
  ResetSkin(0);
  ++m_iSkinResets;
  Invalidate();
}

void CDlgMainTimeSale::OnDestroy() {
  // before the children go: a data view is owned here, a plain view deletes
  // itself with its window
  if (m_pView) {
    // Settled before DestroyWindow, because a plain view may be freed by that call and could no
    // longer be inspected. A view without a window counts as owned, since no window destruction
    // will free it.
    const bool owned = dynamic_cast<CIoViewBase*>(m_pView) != nullptr || !m_pView->m_hWnd;
    if (m_pView->m_hWnd) m_pView->DestroyWindow();
    if (owned) delete m_pView;
    m_pView = nullptr;
  }
  CDialogEx::OnDestroy();
}

void CDlgMainTimeSale::PostNcDestroy() {
  if (TheMainTimeSale() == this) TheMainTimeSale() = nullptr;
  CDialogEx::PostNcDestroy();
  delete this;
}
