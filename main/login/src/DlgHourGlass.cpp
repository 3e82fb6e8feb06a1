/*
 * Shows a single view, created at run time from a class found in the view table, filling a modal
 * dialog. ShowHourGlassDlg settles the merch and runs the dialog; OnInitDialog then creates the
 * view, hands it the data centre and passes the merch on through the login frame link. Layout fits
 * the view to the client area whenever the size changes. m_bViewOwnsItself decides who deletes the
 * view: the view itself along with its window, or the dialog's destructor.
 */
#include "DlgHourGlass.h"

#include "IoViewBase.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "LoginFrameLink.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "View.h"
#include "WinApp.h"

namespace {
constexpr int kRowHourGlass = 33359;
constexpr int kWidth = 900, kHeight = 688;

CAbsCenterManager* DocumentCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}
}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgHourGlass, CDialogEx)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

CDlgHourGlass::CDlgHourGlass(CWnd* pParent, CAbsCenterManager* pCenter)
    : CDialogEx(IDD_HOUR_GLASS, pParent), m_pCenter(pCenter ? pCenter : DocumentCenter()) {}

// A view that got its window deletes itself when the window goes (with this
// one); only one that never got a window is deleted here.
CDlgHourGlass::~CDlgHourGlass() {
  if (!m_bViewOwnsItself) delete m_pView;
}

// A merch already in kHourGlassMarket is used as it is; otherwise that market's 00001 takes its
// place. Without a manager or that market the given merch comes back, even if null, and a market
// lacking 00001 gives null.
CMerch* CDlgHourGlass::ResolveMerch(CMerch* pMerch, const CMerchManager* pMerchs) {
  if (pMerch && pMerch->m_iMarketId == kHourGlassMarket) return pMerch;
  CMarket* market = nullptr;
  if (!pMerchs || !pMerchs->FindMarket(kHourGlassMarket, market)) return pMerch;
  CMerch* first = nullptr;
  return pMerchs->FindMerch(u"00001", kHourGlassMarket, first) ? first : nullptr;
}

BOOL CDlgHourGlass::OnInitDialog() {
  CDialogEx::OnInitDialog();
  const T_IoViewObject* row = FindIoViewTypeInfoById(kRowHourGlass);
  CObject* object = row && row->m_pRuntimeClass ? row->m_pRuntimeClass->CreateObject() : nullptr;
  m_pView = dynamic_cast<CWnd*>(object);
  // An object that is not a window cannot be shown, and nothing else holds it, so it is deleted
  // here.
  if (!m_pView) delete object;
  if (m_pView) {
    auto* view = dynamic_cast<CIoViewBase*>(m_pView);
    // Set before Create, so the view has its centre while its window is being made.
    if (view) view->SetCenterManager(m_pCenter);
    // a document view deletes itself with its window; a data view is deleted with the dialog
    const BOOL created =
        m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, kHourGlassViewId);
    m_bViewOwnsItself = created && dynamic_cast<CView*>(m_pView) != nullptr;
    if (view) view->SetDialogMode(1);
    if (CLoginFrameLink* frame = GetLoginFrameLink()) frame->OnViewMerchChanged(m_pView, m_pMerch);
    m_pView->SetFocus();
    if (view) view->SetKeySpiritOwner(true, 0);
  }
  SetWindowTextEx(CLanguage::GetInistance().TranslateText(u"dlghourglass_891_0", u"市场轮廓"));
  MoveWindow(0, 0, kWidth, kHeight);
  CenterWindow();
  Layout();
  return FALSE;  // the view has the focus
}

void CDlgHourGlass::Layout() {
  // A size message can arrive before OnInitDialog has made the view.
  if (!m_pView || !m_pView->GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  m_pView->MoveWindow(&rc);
}

void CDlgHourGlass::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
  Invalidate();
}

void CDlgHourGlass::OnDestroy() {
  CDialogEx::OnDestroy();
  if (m_bViewOwnsItself) m_pView = nullptr;  // it goes with its window
}

int ShowHourGlassDlg(CMerch* pMerch) {
  CAbsCenterManager* center = DocumentCenter();
  CMerch* merch = CDlgHourGlass::ResolveMerch(pMerch, center ? &center->GetMerchManager() : nullptr);
  // 2 is also the value of IDCANCEL, so a caller sees a missing merch like a cancelled dialog.
  if (!merch) return 2;
  CDlgHourGlass dlg(AfxGetMainWnd(), center);
  // Must precede DoModal, because OnInitDialog passes the merch on.
  dlg.SetMerch(merch);
  return static_cast<int>(dlg.DoModal());
}
