// What the trading container and its pages know of each other: the log-in
// parameters, the container's log-in and trading sides (iTradeLogin,
// iTradeBid) and the pages' answer sides (iTradeLoginNotify, iTradeBidNotify).
// The container owns every cached record and list; pages read them through
// the iTradeBid getters and own none of them.
//
// Thread contract: everything runs on the UI thread, except the query and
// operation slots of iTradeBid (2-15), which the query page's dispatcher
// workers also call; those read only the atomic log-in state and the trade
// client, whose requests may come from any thread.
#pragma once

#include <vector>

#include "AfxString.h"
#include "ProxyInfo.h"
#include "TradeRecords.h"

// Window messages of the trading panel.
enum : UINT {
  kMsgTradeEvent = 2029,     // sink to container: wParam the event 1-19
  kMsgTradeMinimize = 2028,  // to the container: minimise the panel
  kMsgTradeClosePosition = 2024,
  kMsgTradeSelectChanged = 2025,  // wParam kTradeSelectByList: a grown position list chose its newest
  kMsgTradeHideQuick = 2026,  // also after a forced exit
  kCmdRealTradePanel = 3000,  // WM_COMMAND of the main frame
  kCmdSimTradePanel = 3001,
};

enum : WPARAM { kTradeSelectByUser = 0, kTradeSelectByList = 1 };

// Trade mode of a log-in.
enum : int { kTradeModeReal = 0, kTradeModeSimulated = 1 };

// Log-in state of the container and of the log-in page.
enum : int { kTradeIdle = 0, kTradeLoggingIn = 1, kTradeLoggedIn = 2 };

struct T_TradeLoginParam {
  CString serverName;
  CString serverAddress;
  int32_t serverPort = 0;
  CString loginName;  // the account typed, once the answer came
  CString account;    // typed; then the answer's account
  CString password;   // sent with the log-in request, then cleared
  int32_t sessionId = 0;
  CString sessionText1;
  CString sessionText2;
  int32_t answerValue = 0;
  CProxyInfo proxy;
  int32_t mode = kTradeModeReal;
  CString quotePush;
  CString answerText;
};

// One row of label and value cells of the query page's account and
// commodity grids.
struct T_TradeDisplayRow {
  CString text1, text2, text3, text4, text5, text6;
};

class iTradeLoginNotify {
 public:
  virtual void OnLoginSucceed() = 0;
  virtual void OnLoginReset() = 0;
  virtual void OnLoginFailed(const CString& StrText) = 0;
  virtual void OnLoginStatus(const CString& StrText) = 0;
  virtual void OnRefreshVerifyCode() = 0;

 protected:
  ~iTradeLoginNotify() = default;
};

class iTradeLogin {
 public:
  virtual bool Login(const T_TradeLoginParam& Param, iTradeLoginNotify* pNotify) = 0;
  virtual void Disconnect(int iIgnored) = 0;
  virtual void Logout(int iKind) = 0;
  virtual void CloseLogin() = 0;

 protected:
  ~iTradeLogin() = default;
};

class iTradeBidNotify {
 public:
  virtual void OnLoginStateChanged(int iState) = 0;
  virtual BOOL LoadTradeData(CString& StrError) = 0;
  virtual BOOL LoadAccountInfo(CString& StrError) = 0;
  virtual void OnCommoditiesReady() = 0;
  virtual void OnPositionDetailChanged() = 0;
  virtual void OnPositionSummaryChanged() = 0;
  virtual void OnLimitOrdersChanged() = 0;
  virtual void OnClosedOrdersChanged() = 0;
  virtual void OnCommodityInfoChanged() = 0;
  virtual void OnCounterpartTraderChanged() = 0;
  virtual void OnAccountInfoChanged() = 0;
  virtual void OnQuotesChanged() = 0;
  virtual void OnDisconnected() = 0;
  virtual void OnOrderResult(BOOL bPrompt) = 0;
  virtual void OnCancelLimitResult() = 0;
  virtual void OnModifyStopResult() = 0;
  virtual void OnCancelStopResult() = 0;
  virtual void OnChangePwdResult() = 0;

 protected:
  ~iTradeBidNotify() = default;
};

// A page that needs only some slots derives from this one.
class CTradeBidNotifyBase : public iTradeBidNotify {
 public:
  void OnLoginStateChanged(int) override {}
  BOOL LoadTradeData(CString&) override { return TRUE; }
  BOOL LoadAccountInfo(CString&) override { return TRUE; }
  void OnCommoditiesReady() override {}
  void OnPositionDetailChanged() override {}
  void OnPositionSummaryChanged() override {}
  void OnLimitOrdersChanged() override {}
  void OnClosedOrdersChanged() override {}
  void OnCommodityInfoChanged() override {}
  void OnCounterpartTraderChanged() override {}
  void OnAccountInfoChanged() override {}
  void OnQuotesChanged() override {}
  void OnDisconnected() override {}
  void OnOrderResult(BOOL) override {}
  void OnCancelLimitResult() override {}
  void OnModifyStopResult() override {}
  void OnCancelStopResult() override {}
  void OnChangePwdResult() override {}

 protected:
  ~CTradeBidNotifyBase() = default;
};

class iTradeBid {
 public:
  virtual void AddNotify(iTradeBidNotify* pNotify) = 0;
  virtual void RemoveNotify(iTradeBidNotify* pNotify) = 0;
  virtual int QueryAccountInfo(T_TradeAccountReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryCommodityInfo(T_TradeCommodityReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryCounterpartIds(T_TradeCounterpartReq* pReq, CString* pStrMsg) = 0;
  virtual int SubmitOrder(T_TradeOpenOrderRequest* pReq, CString* pStrMsg) = 0;
  virtual int CancelLimitOrder(T_TradeCancelLimitReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryLimitOrders(T_TradeOrderListReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryLimitOrdersEx(T_TradeOrderListReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryClosedOrders(T_TradeClosedOrderReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryPositionDetails(T_TradePositionReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryPositionSummary(T_TradePositionSummaryReq* pReq, CString* pStrMsg) = 0;
  virtual int QueryQuotes(T_TradeQuoteReq* pReq, CString* pStrMsg) = 0;
  virtual int ModifyStopOrder(T_TradeStopOrderRequest* pReq, CString* pStrMsg) = 0;
  virtual int CancelStopOrder(T_TradeCancelStopReq* pReq, CString* pStrMsg) = 0;
  virtual int ChangePassword(T_TradeChangePwdReq* pReq, CString* pStrMsg) = 0;
  virtual const std::vector<T_TradePositionDetail>* GetPositionDetails() = 0;
  virtual const std::vector<T_TradePositionSummary>* GetPositionSummary() = 0;
  virtual const std::vector<T_TradeLimitOrder>* GetLimitOrders() = 0;
  virtual const std::vector<T_TradeClosedOrder>* GetClosedOrders() = 0;
  virtual const std::vector<T_TradeCommodity>* GetCommodities() = 0;
  virtual const std::vector<T_TradeCounterpartId>* GetCounterpartIds() = 0;
  virtual const T_TradeAccountInfo* GetAccountInfo() = 0;
  virtual const std::vector<T_TradeQuote>* GetQuotes() = 0;
  virtual const T_TradeResult* GetServerNotice() = 0;
  virtual const T_TradeLoginAnswer* GetLoginAnswer() = 0;
  virtual const T_TradeResult* GetOrderResult() = 0;
  virtual const T_TradeResult* GetCancelLimitResult() = 0;
  virtual const T_TradeResult* GetModifyStopResult() = 0;
  virtual const T_TradeResult* GetCancelStopResult() = 0;
  virtual const T_TradeResult* GetChangePwdResult() = 0;
  virtual int ReservedSlot() = 0;
  virtual void TogglePanelSize() = 0;
  virtual void ExitTrade(int iKind) = 0;
  virtual int IsPanelExpanded() = 0;
  virtual int GetLoginState() = 0;

  // Set by the quick-order page while its own order is outstanding; the open
  // and close pages then ignore order answers.
  bool m_bQuickOrder = false;

 protected:
  ~iTradeBid() = default;
};
