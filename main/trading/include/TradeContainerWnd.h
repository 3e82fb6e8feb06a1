// The trading panel: a child window in the main frame's container bar that
// owns the trade client and its sink, shows the log-in page or, after a
// log-in, the order container, keeps the latest answers for the pages, and
// carries the trade commodities' prices between the trade client and the
// market model.
//
// Thread contract: a UI-thread window. The trade client's threads reach it
// only through the sink's message 2029. The query and operation slots of
// iTradeBid (2-15) may also be called from the export dispatcher's workers:
// they read the atomic log-in state and call the client (any thread); their
// failure text reaches the log-in page only on the UI thread. The client is
// released in the destructor before the sink goes, so no callback outlives it.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "TradeInterfaces.h"
#include "WndRectButton.h"

class CDlgTradeLogin;
class CDlgTradeBidContainer;
class CRespTradeNotify;
class CTradeClient;
class CMerch;
class CMyContainerBar;

enum : UINT {
  IDC_TRADE_EXIT_BTN = 100,
  IDC_TRADE_MAX_BTN = 101,
  IDC_TRADE_MIN_BTN = 102,
  IDC_TRADE_LOGIN_PUSH = 10000,
};
constexpr int kTradeLoadTarget = 6;
constexpr int kTradeCollapsedHeight = 35;
constexpr int kTradeAttendGroup = 5;  // the data centre's listener group of trade commodities

class CTradeContainerWnd : public CRectButtonWndSimpleImpl, public iTradeLogin, public iTradeBid {
  DECLARE_DYNAMIC(CTradeContainerWnd)

 public:
  explicit CTradeContainerWnd(int iMode);
  ~CTradeContainerWnd() override;

  BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- iTradeLogin ----
  bool Login(const T_TradeLoginParam& Param, iTradeLoginNotify* pNotify) override;
  void Disconnect(int iIgnored) override;
  void Logout(int iKind) override;
  void CloseLogin() override;

  // ---- iTradeBid ----
  void AddNotify(iTradeBidNotify* pNotify) override;
  void RemoveNotify(iTradeBidNotify* pNotify) override;
  int QueryAccountInfo(T_TradeAccountReq* pReq, CString* pStrMsg) override;
  int QueryCommodityInfo(T_TradeCommodityReq* pReq, CString* pStrMsg) override;
  int QueryCounterpartIds(T_TradeCounterpartReq* pReq, CString* pStrMsg) override;
  int SubmitOrder(T_TradeOpenOrderRequest* pReq, CString* pStrMsg) override;
  int CancelLimitOrder(T_TradeCancelLimitReq* pReq, CString* pStrMsg) override;
  int QueryLimitOrders(T_TradeOrderListReq* pReq, CString* pStrMsg) override;
  int QueryLimitOrdersEx(T_TradeOrderListReq* pReq, CString* pStrMsg) override;
  int QueryClosedOrders(T_TradeClosedOrderReq* pReq, CString* pStrMsg) override;
  int QueryPositionDetails(T_TradePositionReq* pReq, CString* pStrMsg) override;
  int QueryPositionSummary(T_TradePositionSummaryReq* pReq, CString* pStrMsg) override;
  int QueryQuotes(T_TradeQuoteReq* pReq, CString* pStrMsg) override;
  int ModifyStopOrder(T_TradeStopOrderRequest* pReq, CString* pStrMsg) override;
  int CancelStopOrder(T_TradeCancelStopReq* pReq, CString* pStrMsg) override;
  int ChangePassword(T_TradeChangePwdReq* pReq, CString* pStrMsg) override;
  const std::vector<T_TradePositionDetail>* GetPositionDetails() override { return &m_aPositionDetails; }
  const std::vector<T_TradePositionSummary>* GetPositionSummary() override { return &m_aPositionSummary; }
  const std::vector<T_TradeLimitOrder>* GetLimitOrders() override { return &m_aLimitOrders; }
  const std::vector<T_TradeClosedOrder>* GetClosedOrders() override { return &m_aClosedOrders; }
  const std::vector<T_TradeCommodity>* GetCommodities() override { return &m_aCommodities; }
  const std::vector<T_TradeCounterpartId>* GetCounterpartIds() override { return &m_aCounterpartIds; }
  const T_TradeAccountInfo* GetAccountInfo() override { return &m_AccountInfo; }
  const std::vector<T_TradeQuote>* GetQuotes() override { return &m_aQuotes; }
  const T_TradeResult* GetServerNotice() override { return &m_ServerNotice; }
  const T_TradeLoginAnswer* GetLoginAnswer() override { return &m_LoginAnswer; }
  const T_TradeResult* GetOrderResult() override { return &m_OrderResult; }
  const T_TradeResult* GetCancelLimitResult() override { return &m_CancelLimitResult; }
  const T_TradeResult* GetModifyStopResult() override { return &m_ModifyStopResult; }
  const T_TradeResult* GetCancelStopResult() override { return &m_CancelStopResult; }
  const T_TradeResult* GetChangePwdResult() override { return &m_ChangePwdResult; }
  int ReservedSlot() override { return 0; }
  void TogglePanelSize() override;
  void ExitTrade(int iKind) override;
  int IsPanelExpanded() override { return m_bPanelExpanded; }
  int GetLoginState() override { return m_iLoginState.load(); }

  // ---- pages ----
  void ShowTradePage();
  void ShowCurrentPage();
  void ResetTrade();
  bool IsLoggedIn() const { return m_bLoggedIn; }
  int GetMode() const { return m_iMode; }
  const T_TradeLoginParam& GetLoginParam() const { return m_LoginParam; }
  const T_TradeStatusInfo& GetStatusInfo() const { return m_StatusInfo; }
  CDlgTradeLogin* GetLoginPage() const { return m_pDlgLogin.get(); }
  CDlgTradeBidContainer* GetBidContainer() const { return m_pDlgBidContainer.get(); }
  CTradeClient* GetTradeClient() const { return m_pTradeClient; }
  CRespTradeNotify* GetSink() const { return m_pSink.get(); }

  // ---- panel size (the container bar when the parent is one) ----
  BOOL Maximize();
  BOOL Minimize();
  BOOL RestoreSize();
  BOOL IsMaximized();
  BOOL IsMinimized();
  void ToggleDock();
  void OnExitTrade();
  void UpdateButtonColors();

  // ---- prices of the trade commodities ----
  CMerch* FindTradeMerch(const CString& StrCode);
  CString GetTradeCode(CMerch* pMerch);
  void OnMerchRealtimePrice(CMerch* pMerch);
  void SubscribeTradeQuotes(int iOn, const CString& StrPush);
  void ApplyQuotesToMerchs(int iOn);
  void ApplyQuoteListToMerchs(const T_TradeQuote* pQuotes, int iCount);

  // The handler of message 2029 (also reached by tests through the message).
  LRESULT OnTradeEvent(int iEvent);

  // ---- CRectButtonWndSimpleImpl ----
  void GetAllBtns(BtnList& btns) override;
  void OnDraw(CDC&) override {}
  void RecalcBtnLayout(BOOL bRedraw) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int OnCreateParts();
  void OnDestroyParts();
  CMyContainerBar* GetBar();
  bool HasLoginNotify() const { return m_pLoginNotify != nullptr; }
  // The pages registered now (a page may leave during a call).
  std::vector<iTradeBidNotify*> Pages() const;
  template <class F>
  void ForEachPage(F f);
  bool AskPagesToLoad(bool bTradeData);
  void LoadStep(const CString& StrProgress);
  void CompleteLoad();
  int QueryResult(int iResult, CString* pStrMsg, const char16_t* pszFailure, const char16_t* pszProgress, bool bSilent);
  int OperationResult(int iResult, CString* pStrMsg);
  void HandleServerNotice(const T_TradeResult& notice);
  // The handlers of OnTradeEvent, one a kind of event.
  void OnConnectedEvent();
  void OnDisconnectedEvent();
  void OnLoginAnswerEvent();
  void OnAccountInfoEvent();
  void OnQuotesEvent();
  // A list the server sent (false: no list event).
  bool OnListEvent(int iEvent);
  // An operation's answer.
  void OnResultEvent(int iEvent);
  void WriteQuote(CMerch* pMerch, const T_TradeQuote& q);

  const int m_iMode;
  CTradeClient* m_pTradeClient = nullptr;
  std::unique_ptr<CRespTradeNotify> m_pSink;

  std::vector<T_TradePositionDetail> m_aPositionDetails;
  std::vector<T_TradePositionSummary> m_aPositionSummary;
  std::vector<T_TradeLimitOrder> m_aLimitOrders;
  std::vector<T_TradeClosedOrder> m_aClosedOrders;
  std::vector<T_TradeCommodity> m_aCommodities;
  std::vector<T_TradeQuote> m_aQuotes;
  std::vector<T_TradeCounterpartId> m_aCounterpartIds;
  T_TradeResult m_ServerNotice;
  T_TradeLoginAnswer m_LoginAnswer;  // stays as constructed
  T_TradeAccountInfo m_AccountInfo;
  T_TradeStatusInfo m_StatusInfo;
  T_TradeResult m_OrderResult, m_CancelLimitResult, m_ModifyStopResult, m_CancelStopResult, m_ChangePwdResult;

  T_TradeLoginParam m_LoginParam;
  iTradeLoginNotify* m_pLoginNotify = nullptr;
  std::vector<iTradeBidNotify*> m_aNotifies;

  std::atomic<int> m_iLoginState{kTradeIdle};
  int m_iLoadCounter = 0;
  int m_iLoadTarget = kTradeLoadTarget;
  bool m_bLoggedIn = false;
  int m_iNoticeFlag = 1;
  int m_bPanelExpanded = 1;
  CSize m_szSavedBar{0, 0};

  std::unique_ptr<CDlgTradeLogin> m_pDlgLogin;
  std::unique_ptr<CDlgTradeBidContainer> m_pDlgBidContainer;
  std::unique_ptr<CWndRectButton> m_pBtnExit, m_pBtnMax, m_pBtnMin;
  CButton m_btnLogin;
};

// Moves one edge of a window inside its parent: side 3 the bottom down, side 4
// the top up, by the pixels; any other side leaves it where it is.
void ExtendWindowEdge(CWnd* pWnd, int iPixels, int iSide);
