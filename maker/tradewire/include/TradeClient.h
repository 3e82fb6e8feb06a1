// The trade client: requests to the trade server over the framed protocol
// (TradeFrame.h), answers through a CTradeNotify sink.
#pragma once

#include <vector>

#include "ProxyInfo.h"
#include "TradeRecords.h"

class CTradeSimulator;

// Answers, raised on the client's own threads (never on the caller's).
class CTradeNotify {
 public:
  virtual void OnRespConnected() {}
  virtual void OnRespDisconnected() {}
  virtual void OnRespStatusInfo(const T_TradeStatusInfo&) {}
  virtual void OnRespLoginAnswer(const T_TradeLoginAnswer&) {}
  virtual void OnRespLogoutAnswer(const T_TradeResult&) {}
  virtual void OnRespAccountInfo(const T_TradeAccountInfo&) {}
  virtual void OnRespCommodities(const std::vector<T_TradeCommodity>&) {}
  virtual void OnRespOrderResult(const T_TradeResult&) {}
  virtual void OnRespCancelLimit(const T_TradeResult&) {}
  virtual void OnRespLimitOrders(const std::vector<T_TradeLimitOrder>&) {}
  virtual void OnRespLimitOrdersEx(const std::vector<T_TradeLimitOrder>&) {}
  virtual void OnRespClosedOrders(const std::vector<T_TradeClosedOrder>&) {}
  virtual void OnRespPositionDetails(const std::vector<T_TradePositionDetail>&) {}
  virtual void OnRespPositionSummary(const std::vector<T_TradePositionSummary>&) {}
  virtual void OnRespCounterpartIds(const std::vector<T_TradeCounterpartId>&) {}
  virtual void OnRespQuotes(const std::vector<T_TradeQuote>&) {}
  virtual void OnRespModifyStop(const T_TradeResult&) {}
  virtual void OnRespCancelStop(const T_TradeResult&) {}
  virtual void OnRespChangePwd(const T_TradeResult&) {}
  // code -1: the connection is lost; a text: forced exit; null: ignored.
  virtual void OnRespServerNotice(const T_TradeResult*) {}

 protected:
  ~CTradeNotify() = default;
};

// Thread contract: every request may come from any thread, several at once
// (the UI thread and the query page's workers). A request returns nonzero when
// it was sent; its answer comes through the sink. Connect, Disconnect and
// Release run on the owner's thread, never inside a callback. After Release
// returns no callback runs and the object is gone.
class CTradeClient {
 public:
  virtual int Connect(const CString& address, int port, bool useProxy, const CProxyInfo* proxy) = 0;
  virtual void Disconnect() = 0;
  virtual void Reserved() {}
  virtual int QueryCounterpartIds(const T_TradeCounterpartReq* r) = 0;
  virtual int Login(const T_TradeLoginReq* r) = 0;
  virtual int Logout(const CString& account, const CString& sessionText1, const CString& sessionText2) = 0;
  virtual int QueryAccountInfo(const T_TradeAccountReq* r) = 0;
  virtual int QueryCommodityInfo(const T_TradeCommodityReq* r) = 0;
  virtual int SubmitOrder(const T_TradeOpenOrderRequest* r) = 0;
  virtual int CancelLimitOrder(const T_TradeCancelLimitReq* r) = 0;
  virtual int QueryLimitOrders(const T_TradeOrderListReq* r) = 0;
  virtual int QueryLimitOrdersEx(const T_TradeOrderListReq* r) = 0;
  virtual int QueryClosedOrders(const T_TradeClosedOrderReq* r) = 0;
  virtual int QueryPositionDetails(const T_TradePositionReq* r) = 0;
  virtual int QueryPositionSummary(const T_TradePositionSummaryReq* r) = 0;
  virtual int QueryQuotes(const T_TradeQuoteReq* r) = 0;
  virtual int ModifyStopOrder(const T_TradeStopOrderRequest* r) = 0;
  virtual int CancelStopOrder(const T_TradeCancelStopReq* r) = 0;
  virtual int ChangePassword(const T_TradeChangePwdReq* r) = 0;
  virtual void Release() = 0;

  virtual void SetNotifyer(CTradeNotify* notify) = 0;

 protected:
  virtual ~CTradeClient() = default;
};

// A client of a trade server over TCP.
CTradeClient* CreateTradeClient();
// A client answered in this process by the given simulator (not owned; it
// outlives the client). Connect's address is ignored.
CTradeClient* CreateInProcessTradeClient(CTradeSimulator* sim);
