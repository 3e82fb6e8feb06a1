#include "TradeContainerWnd.h"

#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "DlgTip.h"
#include "DlgTradeBidContainer.h"
#include "DlgTradeLogin.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "MyControlBar.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "RespTradeNotify.h"
#include "SmartAttendMerch.h"
#include "TradeClient.h"

IMPLEMENT_DYNAMIC(CTradeContainerWnd, CWnd)

namespace {

CAbsCenterManager* TradeCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// Far beyond any commodity's price; what a float still carries exactly enough.
constexpr double kMaxTradePrice = 1e9;

// A quote whose every price is a finite number in range (a server's NaN or
// 1e308 would become the market's live price).
bool IsSaneQuote(const T_TradeQuote& q) {
  for (double v : {q.highPrice, q.lowPrice, q.lastPrice, q.buyPrice, q.sellPrice})
    if (!std::isfinite(v) || std::fabs(v) > kMaxTradePrice) return false;
  return true;
}

}  // namespace

CTradeContainerWnd::CTradeContainerWnd(int iMode) : m_iMode(iMode) {
  m_LoginParam.mode = iMode;
  m_pDlgLogin = std::make_unique<CDlgTradeLogin>(iMode, this);
  m_pDlgBidContainer = std::make_unique<CDlgTradeBidContainer>(this, iMode);
}

CTradeContainerWnd::~CTradeContainerWnd() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
  if (m_pTradeClient) m_pTradeClient->Release();  // no callback after this
  m_pTradeClient = nullptr;
  m_pSink.reset();
  m_pBtnExit.reset();
  m_pBtnMax.reset();
  m_pBtnMin.reset();
  m_pDlgLogin.reset();
  m_pDlgBidContainer.reset();
}

BOOL CTradeContainerWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  WNDCLASSW wc{};
  if (!::GetClassInfoW(AfxGetInstanceHandle(), u"TradeContainer", &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = u"TradeContainer";
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  return CWnd::Create(u"TradeContainer", lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

LRESULT CTradeContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CRectButtonWndSimpleImpl::WindowProc(message, wParam, lParam);
      if (r == -1) return -1;
      return OnCreateParts();
    }
    case WM_DESTROY: OnDestroyParts(); break;
    case WM_LBUTTONDBLCLK: {
      TOOLINFO ti{};
      if (OnToolHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &ti) == -1) {
        ToggleDock();
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr && static_cast<int>(hdr->code) == CWndRectButton::kClickCode && hdr->hwndFrom == m_hWnd) {
        const UINT id = reinterpret_cast<T_RectBtnNotify*>(lParam)->nBtnId;
        if (id == IDC_TRADE_EXIT_BTN) {
          OnExitTrade();
        } else if (id == IDC_TRADE_MAX_BTN) {
          if (IsMaximized()) {
            m_pBtnMax->SetBtnText(u"1");
            RestoreSize();
          } else {
            m_pBtnMax->SetBtnText(u"2");
            Maximize();
          }
        } else if (id == IDC_TRADE_MIN_BTN) {
          if (IsMinimized())
            RestoreSize();
          else
            Minimize();
        }
        return 1;
      }
      break;
    }
    case WM_SETTINGCHANGE:
      UpdateButtonColors();
      Invalidate();
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_TRADE_LOGIN_PUSH && HIWORD(wParam) == BN_CLICKED) {
        ShowTradePage();
        return 0;
      }
      break;
    case kMsgTradeEvent: return OnTradeEvent(static_cast<int>(wParam));
    case kMsgTradeMinimize: Minimize(); return 1;
    default: break;
  }
  return CRectButtonWndSimpleImpl::WindowProc(message, wParam, lParam);
}

int CTradeContainerWnd::OnCreateParts() {
  m_pSink = std::make_unique<CRespTradeNotify>(m_hWnd);
  m_pTradeClient = CreateTradeClient();
  if (m_pTradeClient) m_pTradeClient->SetNotifyer(m_pSink.get());
  m_pBtnExit = std::make_unique<CWndRectButton>(this, this, IDC_TRADE_EXIT_BTN, EMC_Close, u"退出交易");
  m_pBtnMax = std::make_unique<CWndRectButton>(this, this, IDC_TRADE_MAX_BTN, EMC_Maximize, u"最大化");
  m_pBtnMin = std::make_unique<CWndRectButton>(this, this, IDC_TRADE_MIN_BTN, EMC_Minimize, u"最小化");
  for (CWndRectButton* b : {m_pBtnExit.get(), m_pBtnMax.get(), m_pBtnMin.get()}) b->SetDrawStyle(EDS_Style2);
  UpdateButtonColors();
  m_pDlgLogin->Create(this);
  m_pDlgLogin->ShowWindow(SW_HIDE);
  m_pDlgBidContainer->SetLoginParam(&m_LoginParam);
  m_pDlgBidContainer->AttachTradeBid(this);
  m_pDlgBidContainer->Create(this);
  m_pDlgBidContainer->ShowWindow(SW_HIDE);
  m_btnLogin.Create(u"交易登录", WS_CHILD | BS_DEFPUSHBUTTON, CRect(0, 0, 100, 30), this, IDC_TRADE_LOGIN_PUSH);
  return 0;
}

void CTradeContainerWnd::OnDestroyParts() {
  m_pDlgBidContainer->Logout(3);
  if (m_bLoggedIn) ResetTrade();
  m_pLoginNotify = nullptr;
}

BOOL CTradeContainerWnd::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F12) return TRUE;
  return CRectButtonWndSimpleImpl::PreTranslateMessage(pMsg);
}

void CTradeContainerWnd::GetAllBtns(BtnList& btns) {
  btns.clear();
  for (CWndRectButton* b : {m_pBtnExit.get(), m_pBtnMax.get(), m_pBtnMin.get()})
    if (b) btns.push_back(b);
}

void CTradeContainerWnd::RecalcBtnLayout(BOOL bRedraw) {
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 24) return;
  if (::IsWindow(m_pDlgBidContainer->GetSafeHwnd())) {
    m_pDlgBidContainer->MoveWindow(&rc);
    m_pDlgBidContainer->Invalidate();
  }
  if (::IsWindow(m_pDlgLogin->GetSafeHwnd())) m_pDlgLogin->CenterIn(rc);
  if (::IsWindow(m_btnLogin.m_hWnd)) m_btnLogin.MoveWindow(rc.left, rc.top + 50, 200, 30);
  if (bRedraw) Invalidate();
}

void CTradeContainerWnd::UpdateButtonColors() {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (CWndRectButton* b : {m_pBtnExit.get(), m_pBtnMax.get(), m_pBtnMin.get()}) {
    if (!b) continue;
    b->SetColor(EBCT_Background, EBDS_Normal, 0, face, nullptr, false);
    b->SetColor(EBCT_Background, EBDS_Focus, 0, face, nullptr, false);
  }
}

// ---- iTradeLogin ----

bool CTradeContainerWnd::Login(const T_TradeLoginParam& Param, iTradeLoginNotify* pNotify) {
  m_pLoginNotify = nullptr;
  Disconnect(0);
  m_pLoginNotify = pNotify;
  m_LoginParam = Param;
  m_LoginParam.mode = m_iMode;
  m_pDlgBidContainer->SetTreeStyle(m_iMode);
  if (!pNotify) {
    m_LoginParam.password.Empty();
    return false;
  }
  const bool useProxy = m_LoginParam.proxy.m_iProxyType != 0;
  if (!m_pTradeClient || !m_pTradeClient->Connect(m_LoginParam.serverAddress, m_LoginParam.serverPort, useProxy,
                                                  useProxy ? &m_LoginParam.proxy : nullptr)) {
    m_LoginParam.password.Empty();
    pNotify->OnLoginFailed(u"连接服务器失败");
    if (m_pLoginNotify) m_pLoginNotify->OnRefreshVerifyCode();
    return false;
  }
  m_pDlgBidContainer->ApplyModeColours();
  return true;
}

void CTradeContainerWnd::Disconnect(int) {
  if (m_pTradeClient) m_pTradeClient->Disconnect();
}

void CTradeContainerWnd::Logout(int iKind) {
  if (m_pLoginNotify && iKind != 3) m_pLoginNotify->OnLoginReset();
  ResetTrade();
  m_pLoginNotify = nullptr;
}

void CTradeContainerWnd::CloseLogin() {
  ResetTrade();
  m_pLoginNotify = nullptr;
  if (::IsWindow(m_pDlgLogin->GetSafeHwnd())) m_pDlgLogin->ShowWindow(SW_HIDE);
  if (::IsWindow(m_pDlgBidContainer->GetSafeHwnd())) m_pDlgBidContainer->ShowWindow(SW_HIDE);
  Minimize();
}

// ---- iTradeBid ----

void CTradeContainerWnd::AddNotify(iTradeBidNotify* pNotify) {
  if (std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) == m_aNotifies.end()) m_aNotifies.push_back(pNotify);
}

void CTradeContainerWnd::RemoveNotify(iTradeBidNotify* pNotify) {
  auto it = std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify);
  if (it != m_aNotifies.end()) m_aNotifies.erase(it);
}

std::vector<iTradeBidNotify*> CTradeContainerWnd::Pages() const { return m_aNotifies; }

template <class F>
void CTradeContainerWnd::ForEachPage(F f) {
  for (iTradeBidNotify* p : Pages()) {
    // a page that left during an earlier call is not called
    if (p && std::find(m_aNotifies.begin(), m_aNotifies.end(), p) != m_aNotifies.end()) f(p);
  }
}

int CTradeContainerWnd::QueryResult(int iResult, CString* pStrMsg, const char16_t* pszFailure,
                                    const char16_t* pszProgress, bool bSilent) {
  // worker threads come here too: only the UI thread tells the log-in page
  const bool uiThread = ::IsWindow(m_hWnd) && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
  if (!iResult) {
    if (pStrMsg) *pStrMsg = pszFailure;
    if (!bSilent && uiThread && m_iLoginState.load() != kTradeLoggedIn && m_pLoginNotify)
      m_pLoginNotify->OnLoginFailed(pszFailure);
  } else if (pszProgress && uiThread && m_iLoginState.load() != kTradeLoggedIn && m_pLoginNotify) {
    m_pLoginNotify->OnLoginStatus(pszProgress);
  }
  return iResult;
}

int CTradeContainerWnd::OperationResult(int iResult, CString* pStrMsg) {
  if (pStrMsg) *pStrMsg = iResult ? u"操作成功!" : u"操作失败!";
  return iResult;
}

int CTradeContainerWnd::QueryAccountInfo(T_TradeAccountReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryAccountInfo(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询账户信息失败", u"正在加载账户信息......", false);
}
int CTradeContainerWnd::QueryCommodityInfo(T_TradeCommodityReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryCommodityInfo(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询商品信息失败", u"正在加载商品信息......", false);
}
int CTradeContainerWnd::QueryCounterpartIds(T_TradeCounterpartReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryCounterpartIds(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询对方交易员失败", nullptr, false);
}
int CTradeContainerWnd::SubmitOrder(T_TradeOpenOrderRequest* pReq, CString* pStrMsg) {
  return OperationResult(m_pTradeClient ? m_pTradeClient->SubmitOrder(pReq) : 0, pStrMsg);
}
int CTradeContainerWnd::CancelLimitOrder(T_TradeCancelLimitReq* pReq, CString* pStrMsg) {
  return OperationResult(m_pTradeClient ? m_pTradeClient->CancelLimitOrder(pReq) : 0, pStrMsg);
}
int CTradeContainerWnd::QueryLimitOrders(T_TradeOrderListReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryLimitOrders(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询委托失败", nullptr, false);
}
int CTradeContainerWnd::QueryLimitOrdersEx(T_TradeOrderListReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryLimitOrdersEx(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询委托失败", nullptr, false);
}
int CTradeContainerWnd::QueryClosedOrders(T_TradeClosedOrderReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryClosedOrders(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询平仓单失败", nullptr, true);
}
int CTradeContainerWnd::QueryPositionDetails(T_TradePositionReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryPositionDetails(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询持仓明细失败", nullptr, false);
}
int CTradeContainerWnd::QueryPositionSummary(T_TradePositionSummaryReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryPositionSummary(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询持仓汇总失败", nullptr, false);
}
int CTradeContainerWnd::QueryQuotes(T_TradeQuoteReq* pReq, CString* pStrMsg) {
  const int r = m_pTradeClient ? m_pTradeClient->QueryQuotes(pReq) : 0;
  return QueryResult(r, pStrMsg, u"查询行情信息失败", nullptr, true);
}
int CTradeContainerWnd::ModifyStopOrder(T_TradeStopOrderRequest* pReq, CString* pStrMsg) {
  return OperationResult(m_pTradeClient ? m_pTradeClient->ModifyStopOrder(pReq) : 0, pStrMsg);
}
int CTradeContainerWnd::CancelStopOrder(T_TradeCancelStopReq* pReq, CString* pStrMsg) {
  return OperationResult(m_pTradeClient ? m_pTradeClient->CancelStopOrder(pReq) : 0, pStrMsg);
}
int CTradeContainerWnd::ChangePassword(T_TradeChangePwdReq* pReq, CString* pStrMsg) {
  return OperationResult(m_pTradeClient ? m_pTradeClient->ChangePassword(pReq) : 0, pStrMsg);
}

// ---- panel ----

CMyContainerBar* CTradeContainerWnd::GetBar() { return dynamic_cast<CMyContainerBar*>(GetParent()); }

BOOL CTradeContainerWnd::Maximize() {
  if (CMyContainerBar* bar = GetBar()) return bar->Maximize();
  ShowWindow(SW_SHOWMAXIMIZED);
  return TRUE;
}

BOOL CTradeContainerWnd::Minimize() {
  if (CMyContainerBar* bar = GetBar()) return bar->Minimize();
  ShowWindow(SW_MINIMIZE);
  return TRUE;
}

BOOL CTradeContainerWnd::RestoreSize() {
  if (CMyContainerBar* bar = GetBar()) return bar->RestoreSize();
  ShowWindow(SW_RESTORE);
  return TRUE;
}

BOOL CTradeContainerWnd::IsMaximized() {
  if (CMyContainerBar* bar = GetBar()) return bar->IsMaximized();
  return IsZoomed();
}

BOOL CTradeContainerWnd::IsMinimized() {
  if (CMyContainerBar* bar = GetBar()) return bar->IsMinimized();
  return IsIconic() || (GetStyle() & WS_MINIMIZE) ? TRUE : FALSE;
}

void CTradeContainerWnd::ToggleDock() {
  if (CMyContainerBar* bar = GetBar()) bar->ToggleMyDock();
}

void CTradeContainerWnd::TogglePanelSize() {
  CMyContainerBar* bar = GetBar();
  if (!bar) return;
  const CSize def = bar->GetSizeDefault();
  if (m_bPanelExpanded) {
    // the bar's outer size: GetCurrentSize answers the client area, SetNewSize
    // takes the whole bar, so restoring the client size would shrink it
    CRect outer;
    bar->GetWindowRect(&outer);
    m_szSavedBar = ::IsWindow(bar->m_hWnd) ? outer.Size() : bar->GetCurrentSize();
    m_bPanelExpanded = 0;
    bar->SetFixedHeight(true, kTradeCollapsedHeight);
    bar->SetNewSize(CSize(def.cx, kTradeCollapsedHeight));
  } else {
    m_bPanelExpanded = 1;
    bar->SetFixedHeight(false, m_szSavedBar.cy);
    bar->SetNewSize(m_szSavedBar);
  }
}

void CTradeContainerWnd::OnExitTrade() {
  if (m_bLoggedIn) {
    if (LgMessageBox(u"是否退出交易？", u"提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (m_pDlgLogin) m_pDlgLogin->OnLoginStatus(u"交易登录.");
  }
  ResetTrade();
  Minimize();
}

// ---- pages ----

void CTradeContainerWnd::ShowTradePage() {
  if (!m_bLoggedIn) m_pDlgLogin->SetTradeLogin(this);
  ShowCurrentPage();
}

void CTradeContainerWnd::ShowCurrentPage() {
  const bool login = ::IsWindow(m_pDlgLogin->GetSafeHwnd());
  const bool bids = ::IsWindow(m_pDlgBidContainer->GetSafeHwnd());
  if (m_bLoggedIn) {
    if (login) m_pDlgLogin->ShowWindow(SW_HIDE);
    if (bids) {
      m_pDlgBidContainer->ShowWindow(SW_SHOW);
      m_pDlgBidContainer->SetFocus();
    }
  } else {
    if (bids) m_pDlgBidContainer->ShowWindow(SW_HIDE);
    if (login) {
      m_pDlgLogin->ShowWindow(SW_SHOW);
      m_pDlgLogin->SetFocus();
    }
  }
  RecalcBtnLayout(TRUE);
}

void CTradeContainerWnd::ResetTrade() {
  m_bLoggedIn = false;
  m_iLoginState = kTradeIdle;
  CDlgTip::EndSessionBoxes();
  m_bQuickOrder = false;  // an answer still out is lost with the session: the pages hear the next ones
  m_aPositionDetails.clear();
  m_aPositionSummary.clear();  // a new log-in (perhaps another account) shows none of the old ones
  m_aLimitOrders.clear();
  m_aClosedOrders.clear();
  m_aCommodities.clear();
  m_aQuotes.clear();
  m_aCounterpartIds.clear();
  m_LoginParam.password.Empty();
  ForEachPage([](iTradeBidNotify* p) { p->OnLoginStateChanged(kTradeIdle); });
  if (m_iMode == kTradeModeSimulated) SubscribeTradeQuotes(0, CString());
}

void CTradeContainerWnd::ExitTrade(int iKind) {
  if (iKind == 2 && m_pTradeClient)
    m_pTradeClient->Logout(m_LoginParam.account, m_LoginParam.sessionText1, m_LoginParam.sessionText2);
  if (m_bLoggedIn && iKind != 3 && m_pLoginNotify) m_pLoginNotify->OnLoginStatus(u"交易登录");
  Logout(iKind);
  if (iKind == 0) ShowTradePage();
  Minimize();
}

// ---- the events of message 2029 ----

bool CTradeContainerWnd::AskPagesToLoad(bool bTradeData) {
  for (iTradeBidNotify* p : Pages()) {
    if (m_iLoginState.load() == kTradeIdle) break;
    if (!p || std::find(m_aNotifies.begin(), m_aNotifies.end(), p) == m_aNotifies.end()) continue;
    CString error;
    const BOOL ok = bTradeData ? p->LoadTradeData(error) : p->LoadAccountInfo(error);
    if (!ok) {
      if (m_pLoginNotify) m_pLoginNotify->OnLoginFailed(error);
      if (m_pLoginNotify) m_pLoginNotify->OnRefreshVerifyCode();
      return false;
    }
  }
  return true;
}

void CTradeContainerWnd::CompleteLoad() {
  m_iLoadCounter = m_iLoadTarget + 1;
  m_iLoginState = kTradeLoggedIn;
  ForEachPage([](iTradeBidNotify* p) { p->OnLoginStateChanged(kTradeLoggedIn); });
  if (m_iMode == kTradeModeReal)
    ApplyQuotesToMerchs(1);
  else
    SubscribeTradeQuotes(1, m_LoginParam.quotePush);
  m_bLoggedIn = true;
  if (m_pLoginNotify) m_pLoginNotify->OnLoginSucceed();
  ShowCurrentPage();
  if (CWnd* parent = GetParent())
    parent->PostMessage(WM_COMMAND, m_iMode == kTradeModeReal ? kCmdRealTradePanel : kCmdSimTradePanel, 0);
}

void CTradeContainerWnd::LoadStep(const CString& StrProgress) {
  if (m_iLoadTarget > m_iLoadCounter) {
    ++m_iLoadCounter;
    if (m_iLoginState.load() != kTradeLoggedIn && m_pLoginNotify && !StrProgress.IsEmpty())
      m_pLoginNotify->OnLoginStatus(StrProgress);
  } else if (m_iLoadCounter == m_iLoadTarget && m_iLoginState.load() != kTradeIdle) {
    CompleteLoad();
  }
}

void CTradeContainerWnd::HandleServerNotice(const T_TradeResult& notice) {
  if (!m_iNoticeFlag) return;
  m_ServerNotice = notice;
  if (m_iLoginState.load() == kTradeLoggingIn) {
    m_iLoginState = kTradeIdle;
    if (m_pLoginNotify) m_pLoginNotify->OnLoginFailed(notice.text);
    if (m_pLoginNotify) m_pLoginNotify->OnRefreshVerifyCode();
    m_ServerNotice.Reset();
  } else if (notice.code == -1) {
    CDlgTip::EndSessionBoxes();
    ForEachPage([](iTradeBidNotify* p) { p->OnDisconnected(); });
    m_ServerNotice.Reset();
  } else if (!notice.text.IsEmpty()) {
    m_iNoticeFlag = 0;
    CDlgTip tip;
    tip.SetKind(2);
    tip.SetMessage(notice.text);
    tip.SetOwner(this);
    tip.DoModal();
    if (::IsWindow(m_pDlgBidContainer->GetSafeHwnd())) m_pDlgBidContainer->PostMessage(kMsgTradeHideQuick, 0, 0);
    ExitTrade(2);
    ShowTradePage();
  }
}

namespace {

// A list the server sent: the held one is emptied, and refilled unless the
// take failed or the link is idle.
template <class T, class Take>
bool ReplaceTradeList(std::vector<T>& held, bool bIdle, Take take) {
  std::vector<T> list;
  const bool got = take(list);
  held.clear();
  if (!got || bIdle) return false;
  held = std::move(list);
  return true;
}

}  // namespace

LRESULT CTradeContainerWnd::OnTradeEvent(int iEvent) {
  switch (iEvent) {
    case ETE_Connected: OnConnectedEvent(); break;
    case ETE_Disconnected: OnDisconnectedEvent(); break;
    case ETE_StatusInfo: m_pSink->TakeStatusInfo(m_StatusInfo); break;
    case ETE_LoginAnswer: OnLoginAnswerEvent(); break;
    case ETE_LogoutAnswer: {
      T_TradeResult ignored;
      m_pSink->TakeResult(ETE_LogoutAnswer, ignored);
      break;
    }
    case ETE_AccountInfo: OnAccountInfoEvent(); break;
    case ETE_Quotes: OnQuotesEvent(); break;
    case ETE_ServerNotice: {
      T_TradeResult notice;
      if (m_pSink->TakeResult(iEvent, notice)) HandleServerNotice(notice);
      break;
    }
    default:
      if (!OnListEvent(iEvent)) OnResultEvent(iEvent);
      break;
  }
  return 1;
}

void CTradeContainerWnd::OnConnectedEvent() {
  if (!m_pLoginNotify) return;
  m_iNoticeFlag = 1;
  m_iLoginState = kTradeLoggingIn;
  m_pLoginNotify->OnLoginStatus(u"开始登录...");
  T_TradeLoginReq req;
  req.account = m_LoginParam.account;
  req.password = m_LoginParam.password;
  const int sent = m_pTradeClient ? m_pTradeClient->Login(&req) : 0;
  // the secret goes with the request only and is kept nowhere
  req.password.Empty();
  m_LoginParam.password.Empty();
  if (!sent) {
    if (m_pLoginNotify) m_pLoginNotify->OnLoginFailed(u"用户登录失败");
    if (m_pLoginNotify) m_pLoginNotify->OnRefreshVerifyCode();
    Disconnect(0);
  }
}

void CTradeContainerWnd::OnDisconnectedEvent() {
  if (m_iLoginState.load() == kTradeLoggingIn) {
    m_iLoginState = kTradeIdle;
    if (m_pLoginNotify) m_pLoginNotify->OnLoginFailed(u"与服务器连接断开");
  } else {
    CDlgTip::EndSessionBoxes();  // an order asked about on the lost session is not sent
    ForEachPage([](iTradeBidNotify* p) { p->OnDisconnected(); });
  }
}

void CTradeContainerWnd::OnLoginAnswerEvent() {
  T_TradeLoginAnswer answer;
  if (!m_pSink->TakeLoginAnswer(answer)) return;
  m_bLoggedIn = false;
  if (answer.sessionId <= 0) {
    if (m_pLoginNotify) m_pLoginNotify->OnLoginFailed(u"服务器未返回sessionID");
    if (m_pLoginNotify) m_pLoginNotify->OnRefreshVerifyCode();
    return;
  }
  if (answer.account != m_LoginParam.account) {
    // a session of another account is not taken: its lists and orders are not this user's
    m_iLoginState = kTradeIdle;
    Disconnect(0);
    if (m_pLoginNotify) m_pLoginNotify->OnLoginFailed(u"服务器返回的账号与登录账号不符，登录已取消");
    if (m_pLoginNotify) m_pLoginNotify->OnRefreshVerifyCode();
    return;
  }
  m_LoginParam.loginName = m_LoginParam.account;
  m_LoginParam.account = answer.account;
  m_LoginParam.sessionId = answer.sessionId;
  m_LoginParam.sessionText1 = answer.sessionText1;
  m_LoginParam.sessionText2 = answer.sessionText2;
  m_LoginParam.answerValue = answer.answerValue;
  m_LoginParam.quotePush = answer.quotePush;
  m_LoginParam.answerText = answer.answerText;
  m_iLoadCounter = 0;
  AskPagesToLoad(false);
}

void CTradeContainerWnd::OnAccountInfoEvent() {
  const bool idle = m_iLoginState.load() == kTradeIdle;
  T_TradeAccountInfo info;
  if (!m_pSink->TakeAccountInfo(info) || idle) return;
  m_AccountInfo = info;
  ForEachPage([](iTradeBidNotify* p) { p->OnAccountInfoChanged(); });
  if (m_iLoadCounter == 0 && AskPagesToLoad(true)) m_iLoadCounter = 1;
}

void CTradeContainerWnd::OnQuotesEvent() {
  std::vector<T_TradeQuote> list;
  if (!m_pSink->TakeQuotes(list)) return;
  // a quote of prices that are no numbers or out of range is refused
  std::erase_if(list, [](const T_TradeQuote& q) { return !IsSaneQuote(q); });
  m_aQuotes = std::move(list);
  ForEachPage([](iTradeBidNotify* p) { p->OnQuotesChanged(); });
  if (m_iMode == kTradeModeReal && !m_aQuotes.empty())
    ApplyQuoteListToMerchs(m_aQuotes.data(), static_cast<int>(m_aQuotes.size()));
}

bool CTradeContainerWnd::OnListEvent(int iEvent) {
  const bool idle = m_iLoginState.load() == kTradeIdle;
  CRespTradeNotify& sink = *m_pSink;
  switch (iEvent) {
    case ETE_Commodities:
      if (!ReplaceTradeList(m_aCommodities, idle, [&](auto& l) { return sink.TakeCommodities(l); })) break;
      ForEachPage([](iTradeBidNotify* p) {
        p->OnCommodityInfoChanged();
        p->OnCommoditiesReady();
      });
      LoadStep(u"正在加载持仓明细......");
      break;
    case ETE_LimitOrders:
      if (!ReplaceTradeList(m_aLimitOrders, idle, [&](auto& l) { return sink.TakeLimitOrders(l); })) break;
      ForEachPage([](iTradeBidNotify* p) { p->OnLimitOrdersChanged(); });
      LoadStep(u"正在加载平仓单......");
      break;
    case ETE_ClosedOrders:
      if (!ReplaceTradeList(m_aClosedOrders, idle, [&](auto& l) { return sink.TakeClosedOrders(l); })) break;
      ForEachPage([](iTradeBidNotify* p) { p->OnClosedOrdersChanged(); });
      LoadStep(CString());
      break;
    case ETE_PositionDetails:
      if (!ReplaceTradeList(m_aPositionDetails, idle, [&](auto& l) { return sink.TakePositionDetails(l); })) break;
      ForEachPage([](iTradeBidNotify* p) { p->OnPositionDetailChanged(); });
      LoadStep(u"正在加载持仓汇总......");
      break;
    case ETE_PositionSummary: {
      // the summary held stays when the take fails
      std::vector<T_TradePositionSummary> list;
      if (!sink.TakePositionSummary(list) || idle) break;
      m_aPositionSummary = std::move(list);
      ForEachPage([](iTradeBidNotify* p) { p->OnPositionSummaryChanged(); });
      LoadStep(u"正在加载指价委托单......");
      break;
    }
    case ETE_CounterpartIds:
      if (!ReplaceTradeList(m_aCounterpartIds, idle, [&](auto& l) { return sink.TakeCounterpartIds(l); })) break;
      ForEachPage([](iTradeBidNotify* p) { p->OnCounterpartTraderChanged(); });
      LoadStep(u"正在加载对方交易员ID......");
      break;
    default: return false;
  }
  return true;
}

void CTradeContainerWnd::OnResultEvent(int iEvent) {
  if (iEvent == ETE_OrderResult) {
    T_TradeResult r;
    if (!m_pSink->TakeResult(iEvent, r)) return;
    const BOOL prompt = m_pDlgBidContainer->ConsumeSilentOrder() ? FALSE : TRUE;
    m_OrderResult = r;
    ForEachPage([prompt](iTradeBidNotify* p) { p->OnOrderResult(prompt); });
    return;
  }
  // the other answers: where the result is kept and which page call tells it
  struct ResultEvent {
    int event;
    T_TradeResult CTradeContainerWnd::*held;
    void (iTradeBidNotify::*tell)();
  };
  static const ResultEvent kResults[] = {
      {ETE_CancelLimit, &CTradeContainerWnd::m_CancelLimitResult, &iTradeBidNotify::OnCancelLimitResult},
      {ETE_ModifyStop, &CTradeContainerWnd::m_ModifyStopResult, &iTradeBidNotify::OnModifyStopResult},
      {ETE_CancelStop, &CTradeContainerWnd::m_CancelStopResult, &iTradeBidNotify::OnCancelStopResult},
      {ETE_ChangePwd, &CTradeContainerWnd::m_ChangePwdResult, &iTradeBidNotify::OnChangePwdResult},
  };
  for (const ResultEvent& e : kResults)
    if (e.event == iEvent) {
      if (m_pSink->TakeResult(iEvent, this->*e.held)) ForEachPage([&e](iTradeBidNotify* p) { (p->*e.tell)(); });
      return;
    }
}

// ---- prices of the trade commodities ----

CMerch* CTradeContainerWnd::FindTradeMerch(const CString& StrCode) {
  CAbsCenterManager* center = TradeCenter();
  if (!center) return nullptr;
  CMerch* merch = nullptr;
  center->GetMerchManager().FindTradeMerch(StrCode, merch);
  return merch;
}

CString CTradeContainerWnd::GetTradeCode(CMerch* pMerch) {
  if (pMerch) return pMerch->m_StrTradeCode;
  return m_aCommodities.empty() ? CString() : m_aCommodities.front().commodityCode;
}

void CTradeContainerWnd::OnMerchRealtimePrice(CMerch* pMerch) {
  if (!pMerch || m_iLoginState.load() != kTradeLoggedIn) return;
  for (const T_TradeCommodity& c : m_aCommodities) {
    if (c.commodityCode != pMerch->m_StrTradeCode) continue;
    const CRealtimePrice* p = pMerch->m_pRealtimePrice;
    T_TradeQuote fresh;
    fresh.commodityCode = c.commodityCode;
    if (p) {
      fresh.lastPrice = p->m_fPriceNew;
      fresh.highPrice = p->m_fPriceHigh;
      fresh.lowPrice = p->m_fPriceLow;
      // one mapping both ways: the quote's buy price is the market's ask
      fresh.buyPrice = p->m_astSellLevels[0].m_fPrice;
      fresh.sellPrice = p->m_astBuyLevels[0].m_fPrice;
    }
    auto it = std::find_if(m_aQuotes.begin(), m_aQuotes.end(),
                           [&](const T_TradeQuote& q) { return q.commodityCode == c.commodityCode; });
    if (it != m_aQuotes.end()) {
      fresh.reserved1 = it->reserved1;
      *it = fresh;
    } else {
      m_aQuotes.push_back(fresh);
    }
    ForEachPage([](iTradeBidNotify* n) { n->OnQuotesChanged(); });
    return;
  }
}

void CTradeContainerWnd::SubscribeTradeQuotes(int iOn, const CString& StrPush) {
  CAbsCenterManager* center = TradeCenter();
  if (iOn != 1) {
    if (center) center->RemoveSmartAttendMerchs(kTradeAttendGroup);
    return;
  }
  if (StrPush != u"1" || !center) return;
  CMmiReqRealtimePrice req;
  bool first = true;
  for (const T_TradeCommodity& c : m_aCommodities) {
    CMerch* merch = FindTradeMerch(c.commodityCode);
    if (merch) {
      CSmartAttendMerch entry;
      entry.m_pMerch = merch;
      entry.m_uiDataKinds = 8;
      center->AddSmartAttendMerch(entry, kTradeAttendGroup);
    }
    if (first) {
      if (merch) {
        req.m_iMarketId = merch->m_iMarketId;
        req.m_StrMerchCode = merch->m_StrMerchCode;
      }
      first = false;
    } else if (merch) {
      req.m_aAttachMerchs.Add(CMerchKey(merch->m_iMarketId, merch->m_StrMerchCode));
    }
  }
  if (!m_aCommodities.empty()) center->RequestData(&req, -1, 0);
}

void CTradeContainerWnd::WriteQuote(CMerch* pMerch, const T_TradeQuote& q) {
  CAbsCenterManager* center = TradeCenter();
  if (!center) return;
  if (!pMerch->m_pRealtimePrice) {
    CMmiReqRealtimePrice req;
    req.m_iMarketId = pMerch->m_iMarketId;
    req.m_StrMerchCode = pMerch->m_StrMerchCode;
    center->RequestData(&req, -1, 0);
    return;
  }
  if (!IsSaneQuote(q)) return;
  CRealtimePrice* p = pMerch->m_pRealtimePrice;
  p->m_fPriceNew = static_cast<float>(q.lastPrice);
  // one mapping both ways: the market's bid is the quote's sell price
  p->m_astBuyLevels[0].m_fPrice = static_cast<float>(q.sellPrice);
  p->m_astSellLevels[0].m_fPrice = static_cast<float>(q.buyPrice);
  center->UpdateRealtimePrice(*p, -1, -1, 0);
}

void CTradeContainerWnd::ApplyQuotesToMerchs(int iOn) {
  if (iOn != 1) return;
  for (const T_TradeQuote& q : std::vector<T_TradeQuote>(m_aQuotes)) {
    CMerch* merch = FindTradeMerch(q.commodityCode);
    if (!merch) continue;
    if (!TradeCenter()) return;
    WriteQuote(merch, q);
  }
}

void CTradeContainerWnd::ApplyQuoteListToMerchs(const T_TradeQuote* pQuotes, int iCount) {
  if (!pQuotes || iCount <= 0) return;
  for (int i = 0; i < iCount; ++i) {
    CMerch* merch = FindTradeMerch(pQuotes[i].commodityCode);
    if (!merch) continue;
    if (!TradeCenter()) return;
    WriteQuote(merch, pQuotes[i]);
  }
}

void ExtendWindowEdge(CWnd* pWnd, int iPixels, int iSide) {
  if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return;
  CWnd* parent = pWnd->GetParent();
  if (!parent || !::IsWindow(parent->m_hWnd)) return;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  if (iSide == 3)
    rc.bottom += iPixels;
  else if (iSide == 4)
    rc.top -= iPixels;
  pWnd->MoveWindow(&rc, TRUE);
}
