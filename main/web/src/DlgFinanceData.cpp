/*
 * Shows a registry-made view for one CMerch in a modal dialog. ShowFinanceDataDlg sets m_pMerch
 * before DoModal, since OnInitDialog passes it on to the view. Layout stretches the view over the
 * client area at each resize. PostNcDestroy normally lets the view go; the destructor handles a
 * pointer that is still set.
 */
#include "DlgFinanceData.h"

#include "AbsCenterManager.h"
#include "IoViewBase.h"
#include "IoViewObject.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"

BEGIN_MESSAGE_MAP(CDlgFinanceData, CDialogEx)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgFinanceData::CDlgFinanceData(CWnd* pParent) : CDialogEx(IDD, pParent) {}

namespace {
// A class-library view deletes itself with its window; the others are the dialog's.
bool OwnedByDialog(CWnd* p) { return p && !p->IsKindOf(RUNTIME_CLASS(CView)); }
}  // namespace

CDlgFinanceData::~CDlgFinanceData() {
  if (!m_pView) return;
  if (m_pView->m_hWnd) m_pView->DestroyWindow();
  if (m_bOwnView) delete m_pView;
  m_pView = nullptr;
}

CMerch* CDlgFinanceData::ChooseMerch(CMerch* pMerch) {
  // A merch of market 2002 is kept as passed; a null one or one of another market gives way to
  // code 00001 of 2002. Without a document or centre manager the result is null.
  if (pMerch && pMerch->m_iMarketId == 2002) return pMerch;
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* c = doc ? doc->m_pAbsCenterManager : nullptr;
  CMerch* found = nullptr;
  if (c) c->GetMerchManager().FindMerch(u"00001", 2002, found);
  return found;
}

BOOL CDlgFinanceData::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // the registry's class of the finance-data view
  CRuntimeClass* cls = nullptr;
  // The loop has no break, so the last matching row wins.
  for (const T_IoViewObject& row : g_aIoViewTypes)
    if (row.m_nID == 33360) cls = row.m_pRuntimeClass;
  CObject* made = cls ? cls->CreateObject() : nullptr;
  m_pView = dynamic_cast<CWnd*>(made);
  // After a failed cast nothing else refers to the object, so it is deleted here.
  if (!m_pView) delete made;
  m_bOwnView = OwnedByDialog(m_pView);
  CQintorDoc* doc = GetAppDocument();
  auto* view = dynamic_cast<CIoViewBase*>(m_pView);
  if (view) {
    if (doc) view->SetCenterManager(doc->m_pAbsCenterManager);
    view->SetDialogMode(1);  // hosted here: no page-view filtering
    const CRect none(0, 0, 0, 0);
    view->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, &none, kViewId);
  } else if (m_pView) {
    m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, kViewId);
  }
  if (view && m_pMerch)
    if (CMainFrame* frame = CMainFrame::GetInstance()) frame->OnViewMerchChanged(view, m_pMerch, nullptr);
  if (view) {
    view->SetFocus();
    view->SetKeySpiritOwner(true, 1);
  }
  ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  SetWindowText(CLanguage::GetInistance().TranslateText(u"dlgFinanceData_892_0", u"基本数据"));
  SetWindowPos(nullptr, 0, 0, 850, 500, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow(GetParent());
  Layout();
  // FALSE stops the dialog manager from setting its default focus, which would take it from the
  // view.
  return FALSE;
}

void CDlgFinanceData::Layout() {
  if (!m_pView || !m_pView->m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  m_pView->MoveWindow(&rc);
}

void CDlgFinanceData::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
  Invalidate();
}

void CDlgFinanceData::PostNcDestroy() {
  CDialogEx::PostNcDestroy();
  // Child windows are destroyed before this point, so a CView has already deleted itself and its
  // pointer is just cleared.
  if (m_bOwnView) delete m_pView;  // the window is gone
  m_pView = nullptr;
}

INT_PTR ShowFinanceDataDlg(CMerch* pMerch) {
  CDlgFinanceData dlg(CMainFrame::GetInstance());
  dlg.m_pMerch = CDlgFinanceData::ChooseMerch(pMerch);
  return dlg.DoModal();
}
