#include "DlgTradeBidContainer.h"

#include <algorithm>

#include "DlgTip.h"
#include "FloatFormat.h"
#include "TradeContainerWnd.h"

namespace {

constexpr UINT kBidTextIds[7] = {1583, 1591, 1592, 1593, 1594, 1595, 1596};
constexpr COLORREF kBidFace = RGB(252, 253, 245);

COLORREF BandColour(int iMode) { return iMode == kTradeModeSimulated ? RGB(236, 239, 243) : RGB(250, 246, 237); }

}  // namespace

CDlgTradeBidContainer::CDlgTradeBidContainer(CTradeContainerWnd* pOwner, int iMode)
    : CTradePanelDialog(IDD_TRADE_BID_CONTAINER, nullptr), m_pOwner(pOwner), m_iMode(iMode) {}

CDlgTradeBidContainer::~CDlgTradeBidContainer() {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_dlgChangePwd.SetTradeBid(nullptr);
  m_dlgTradeQuery.SetTradeBid(nullptr);
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDlgTradeBidContainer::Create(CWnd* pParent) {
  return CTradePanelDialog::Create(IDD_TRADE_BID_CONTAINER, pParent);
}

void CDlgTradeBidContainer::SetLoginParam(T_TradeLoginParam* pParam) {
  m_pLoginParam = pParam;
  m_dlgChangePwd.SetLoginParam(pParam);
  m_dlgTradeQuery.SetLoginParam(pParam);
}

void CDlgTradeBidContainer::AttachTradeBid(iTradeBid* pBid) {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_pTradeBid = pBid;
  if (m_pTradeBid) m_pTradeBid->AddNotify(this);
  m_dlgTradeQuery.SetTradeBid(pBid);
  m_dlgChangePwd.SetTradeBid(pBid);
}

BOOL CDlgTradeBidContainer::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  for (int i = 0; i < 7; ++i) {
    m_staticTexts[i].SubclassDlgItem(kBidTextIds[i], this);
    m_staticTexts[i].SetBKColor(kBidFace);
    m_staticTexts[i].SetTextColor(RGB(77, 77, 77));
  }
  m_staticTexts[0].SetWindowTextW(m_iMode == kTradeModeSimulated ? u"模拟交易" : u"实盘交易");
  m_staticTexts[0].SetTextColor(m_iMode == kTradeModeSimulated ? RGB(34, 124, 237) : RGB(237, 124, 34));
  m_staticTexts[0].SetBKColor(BandColour(m_iMode));
  m_staticTexts[6].SetTextColor(RGB(201, 19, 31));
  struct {
    UINT id;
    const char16_t* caption;
  } const buttons[] = {
      {IDC_BID_REFRESH, u"刷新"}, {IDC_BID_COLLAPSE, u"收起"}, {IDC_BID_EXIT, u"退出"}, {IDC_BID_HOME, u"首页"}};
  for (const auto& b : buttons) {
    CNCButton& btn = AddButton(b.id, b.caption, CRect());
    btn.SetTextColor(RGB(77, 77, 77), RGB(34, 124, 237), RGB(34, 124, 237));
    SetButtonColours(b.id, kBidFace, kBidFace, kBidFace);
  }
  if (CNCButton* home = GetButton(IDC_BID_HOME)) home->SetVisiable(m_iMode == kTradeModeSimulated);
  m_dlgTradeQuery.SetAccountTextsSink([this](const CSimulationHomePage::AccountTexts& rows, double fFloating) {
    // the header: available margin, current equity and the floating profit
    if (rows.size() >= 15) UpdateAccountHeader(rows[5].second, rows[9].second, Float2String(static_cast<float>(fFloating), 2));
  });
  m_dlgTradeQuery.Create(this);
  m_dlgChangePwd.Create(this);
  ShowOrderPage(0);
  UpdateAccountHeader(u"-", u"-", u"0.00");
  LayoutPages();
  return TRUE;
}

void CDlgTradeBidContainer::ApplyModeColours() {
  m_dlgTradeQuery.ApplyModeColours();
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CDlgTradeBidContainer::Logout(int iKind) { m_dlgTradeQuery.Logout(iKind); }

void CDlgTradeBidContainer::ShowOrderPage(int iPage) {
  m_iOrderPage = iPage;
  if (::IsWindow(m_dlgTradeQuery.m_hWnd)) m_dlgTradeQuery.ShowWindow(iPage == 0 ? SW_SHOW : SW_HIDE);
  if (::IsWindow(m_dlgChangePwd.m_hWnd)) m_dlgChangePwd.ShowWindow(iPage == 1 ? SW_SHOW : SW_HIDE);
  LayoutPages();
}

void CDlgTradeBidContainer::UpdateAccountHeader(const CString& StrAvailable, const CString& StrEquity,
                                                const CString& StrFloating) {
  if (!::IsWindow(m_staticTexts[4].m_hWnd)) return;
  m_staticTexts[4].SetWindowTextW(StrAvailable);
  m_staticTexts[5].SetWindowTextW(StrEquity);
  m_staticTexts[6].SetWindowTextW(StrFloating);
  COLORREF clr = RGB(201, 19, 31);
  if (StrFloating.Find(u'-') >= 0)
    clr = RGB(0, 129, 0);
  else if (StrFloating == u"0.00")
    clr = RGB(77, 77, 77);
  m_staticTexts[6].SetTextColor(clr);
  LayoutPages();
  Invalidate();
}

void CDlgTradeBidContainer::LayoutPages() {
  if (!::IsWindow(m_staticTexts[0].m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  const CRect t = m_staticTexts[0].AdjustStaticSize();
  m_staticTexts[0].MoveWindow(20, c.top + (kBidHeaderHeight - t.Height()) / 2, t.Width(), t.Height());
  // buttons, right to left
  int right = c.right - 18;
  CRect refresh;
  for (UINT id : {IDC_BID_EXIT, IDC_BID_COLLAPSE, IDC_BID_REFRESH}) {
    CRect r(right - 32, c.top + 9, right, c.top + 25);
    if (CNCButton* b = GetButton(id)) b->SetRect(&r);
    refresh = r;
    right = r.left - 15;
  }
  // the home button follows the title (its caption is text, not a 16-pixel icon)
  CRect home(20 + t.Width() + 10, c.top + 9, 20 + t.Width() + 42, c.top + 25);
  if (CNCButton* b = GetButton(IDC_BID_HOME)) b->SetRect(&home);
  // the account pairs, right to left from the refresh button
  int edge = refresh.left - 15;
  for (int pair = 2; pair >= 0; --pair) {
    CBeautifulStatic& value = m_staticTexts[4 + pair];
    CBeautifulStatic& label = m_staticTexts[1 + pair];
    CRect v = value.AdjustStaticSize();
    CRect l = label.AdjustStaticSize();
    value.MoveWindow(edge - v.Width(), c.top + (kBidHeaderHeight - v.Height()) / 2, v.Width(), v.Height());
    label.MoveWindow(edge - v.Width() - l.Width(), c.top + (kBidHeaderHeight - l.Height()) / 2, l.Width(), l.Height());
    const bool fits = edge - v.Width() - l.Width() > kBidLeftBand + 18;
    label.ShowWindow(fits ? SW_SHOW : SW_HIDE);
    value.ShowWindow(fits ? SW_SHOW : SW_HIDE);
    edge = edge - v.Width() - l.Width() - 15;
  }
  const int left = kBidLeftBand + 18;
  const int top = kBidHeaderHeight + 5;
  if (::IsWindow(m_dlgTradeQuery.m_hWnd)) {
    m_dlgTradeQuery.MoveWindow(left, top, std::max(0, c.right - 5 - left), std::max(0, c.bottom - 5 - top));
    m_dlgTradeQuery.RecalcLayout(true);
  }
  if (::IsWindow(m_dlgChangePwd.m_hWnd))
    m_dlgChangePwd.MoveWindow(left, top, std::max(0, std::min(c.right - 18, left + 420) - left),
                              std::max(0, std::min(c.bottom - 5 - top, 260)));
}

void CDlgTradeBidContainer::OnExitTrading() {
  CDlgTip tip;
  tip.SetKind(3);
  tip.SetTitle(u"程序关闭");
  tip.SetMessage(m_iMode == kTradeModeSimulated ? u"确定是否退出模拟交易？" : u"确定是否退出交易？");
  tip.SetOwner(this);
  if (tip.DoModal() != IDOK) return;
  if (m_pTradeBid) m_pTradeBid->ExitTrade(2);
}

void CDlgTradeBidContainer::OnCollapse() {
  m_bPanelShown = !m_bPanelShown;
  if (CNCButton* b = GetButton(IDC_BID_REFRESH)) b->SetVisiable(m_bPanelShown);
  if (CNCButton* b = GetButton(IDC_BID_COLLAPSE)) b->SetCaption(m_bPanelShown ? u"收起" : u"展开");
  if (m_pTradeBid) m_pTradeBid->TogglePanelSize();
  Invalidate();
}

BOOL CDlgTradeBidContainer::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_BID_REFRESH:
      m_dlgTradeQuery.RequestPageAsync(kQueryPageAccount);
      m_dlgTradeQuery.RefreshCurrentPage();
      return TRUE;
    case IDC_BID_COLLAPSE: OnCollapse(); return TRUE;
    case IDC_BID_EXIT: OnExitTrading(); return TRUE;
    case IDC_BID_HOME:
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, 46890, 0);
      return TRUE;
    default: return CTradePanelDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDlgTradeBidContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN &&
      (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN))
    return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgTradeBidContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT r = CTradePanelDialog::WindowProc(message, wParam, lParam);
    LayoutPages();
    return r;
  }
  if (message == kMsgTradeHideQuick || message == kMsgTradeSelectChanged || message == kMsgTradeClosePosition)
    return 0;  // the quick-order, open and close pages are not built yet
  return CTradePanelDialog::WindowProc(message, wParam, lParam);
}

void CDlgTradeBidContainer::PaintFace(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(&rc, kBidFace);
  dc.FillSolidRect(CRect(rc.left, rc.top, rc.left + kBidLeftBand, rc.bottom), BandColour(m_iMode));
  dc.FillSolidRect(CRect(rc.left, rc.top + kBidHeaderHeight, rc.left + kBidLeftBand, rc.top + kBidHeaderHeight + 1),
                   RGB(217, 211, 194));
  dc.FillSolidRect(CRect(rc.left + kBidLeftBand, rc.top, rc.left + kBidLeftBand + 1, rc.bottom), RGB(217, 217, 217));
}
