#include "DlgBrokerIO.h"

#include "AbsCenterManager.h"
#include "FaceScheme.h"
#include "IoViewBrokerIO.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"

BEGIN_MESSAGE_MAP(CDlgBrokerIO, CDialogEx)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
INT_PTR (*s_pBrokerIORunner)(CDlgBrokerIO&) = nullptr;
CAbsCenterManager* DocCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}
}  // namespace

CDlgBrokerIO::CDlgBrokerIO(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgBrokerIO::~CDlgBrokerIO() {
  delete m_pView;
  m_pView = nullptr;
}

BOOL CDlgBrokerIO::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_pView = new CIoViewBrokerIO();
  m_pView->SetCenterManager(DocCenter());
  m_pView->SetDialogMode(1);
  CRect none(0, 0, 0, 0);
  if (!m_pView->Create(0x50010100, this, &none, kViewId)) {
    delete m_pView;
    m_pView = nullptr;
  } else {
    m_pView->SetRightButtonFlag(1);
    if (auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); frame && m_pMerch)
      frame->OnViewMerchChanged(m_pView, m_pMerch, nullptr);
    // a view outside the link groups takes the merch here
    if (m_pMerch && m_pView->GetCurrentMerch() != m_pMerch)
      m_pView->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
    m_pView->SetFocus();
    m_pView->SetKeySpiritOwner(true, 0);
  }
  ModifyStyle(0x30000, 0);
  SetWindowText(CLanguage::GetInistance().TranslateText(u"dlgbrokerio_808_0", u"券商进出-经纪进出次数统计表"));
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow(GetParent());
  CRect rc;
  GetClientRect(&rc);
  if (m_pView) m_pView->MoveWindow(&rc);
  return TRUE;
}

void CDlgBrokerIO::PostNcDestroy() {
  delete m_pView;
  m_pView = nullptr;
}

void CDlgBrokerIO::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  if (m_pView && m_pView->GetSafeHwnd()) {
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(&rc);
  }
  Invalidate();
}

void SetBrokerIODialogRunner(INT_PTR (*f)(CDlgBrokerIO& Dialog)) { s_pBrokerIORunner = f; }

INT_PTR ShowBrokerIODialog(CMerch* pMerch) {
  if (!pMerch || pMerch->m_iMarketId != 2002) {
    pMerch = nullptr;
    if (CAbsCenterManager* c = DocCenter()) c->GetMerchManager().FindMerch(u"00001", 2002, pMerch);
  }
  CDlgBrokerIO dlg(AfxGetMainWnd());
  dlg.m_pMerch = pMerch;
  return s_pBrokerIORunner ? s_pBrokerIORunner(dlg) : dlg.DoModal();
}

// ---- the broker watch window ----

BEGIN_MESSAGE_MAP(CDlgBrokerWatch, CDialogEx)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgBrokerWatch::CDlgBrokerWatch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgBrokerWatch::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CenterWindow();
  CRect box(0, 0, 0, 0);
  if (CWnd* group = GetDlgItem(kGroupId)) {
    group->GetWindowRect(&box);
    ScreenToClient(&box);
  }
  CRect none(0, 0, 0, 0);
  m_XSBVert.Create(0x50000101, this, &none, kVScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBSecond.Create(0x50000100, this, &none, kSecondBarId);
  m_XSBSecond.SetScrollRange(0, 0);
  m_XSBVert.ShowWindow(SW_SHOW);
  m_XSBSecond.ShowWindow(SW_SHOW);
  auto make = [&](CGridCtrlSys& g, int cols) {
    if (!g.GetSafeHwnd() && !g.Create(none, this, 0, 0x50010000)) return false;
    CGridDefaultCell* d = g.GetDefaultCell(FALSE, FALSE);
    d->SetBackClr(0);
    d->SetTextClr(0x00A0A0A0);
    d->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    g.SetColumnCount(cols);
    g.SetRowCount(100);
    g.SetRowHeight(0, 40);
    return true;
  };
  if (!make(m_GridBroker, 1) || !make(m_GridQueue, 2)) return TRUE;
  m_XSBVert.SetOwner(&m_GridBroker);
  m_GridBroker.SetXScrollBars(nullptr, &m_XSBVert);
  m_XSBSecond.SetOwner(&m_GridQueue);
  m_GridQueue.SetXScrollBars(nullptr, &m_XSBSecond);
  m_GridBroker.MoveWindow(box.left, box.top, 100 - box.left, box.Height());
  m_GridQueue.MoveWindow(101, box.top, box.right - 101, box.Height());
  m_GridBroker.ExpandColumnsToFit(TRUE);
  m_GridQueue.ExpandColumnsToFit(TRUE);
  CFaceScheme* scheme = CFaceScheme::Instance();
  auto caption = [&](CGridCtrlSys& g, int r, int c, const CString& text, E_SysFont font) {
    g.SetItemText(r, c, text);
    g.SetItemFgColour(r, c, 0x0064FFFF);
    if (scheme) g.SetItemFont(r, c, scheme->GetSysFont(font));
  };
  caption(m_GridBroker, 0, 0, u"经纪", ESFNormal);
  caption(m_GridBroker, 1, 0, u"01", ESFSmall);
  caption(m_GridQueue, 0, 0, u"买盘信息(10)", ESFNormal);
  caption(m_GridQueue, 0, 1, u"卖盘信息(20)", ESFNormal);
  return TRUE;
}

BOOL CDlgBrokerWatch::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    PostMessage(WM_CLOSE, 0, 0);
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgBrokerWatch::OnClose() {
  if (auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) frame->ForgetBrokerWatchDlg(this);
  DestroyWindow();
}
