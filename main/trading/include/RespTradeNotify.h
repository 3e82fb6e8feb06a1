// The sink the trade client answers through: each callback keeps its payload
// and posts message 2029 (wParam the event 1-19, lParam 0) to the trading
// container, whose handler takes the payload on the UI thread.
//
// Payloads are queued per event, oldest first, so two callbacks of one kind
// before the handler runs are both handled, each once, in order.
//
// Thread contract: the callbacks run on the trade client's threads; the Take
// operations run on the UI thread. m_lock guards every queue; it is a leaf
// (held only to push or pop, never while posting or calling out). The sink
// is destroyed after the client is released, so no callback outlives it.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "TradeClient.h"
#include "WinDef.h"

// The events of message 2029.
enum E_TradeEvent : int {
  ETE_Connected = 1,
  ETE_Disconnected = 2,
  ETE_StatusInfo = 3,
  ETE_LoginAnswer = 4,
  ETE_LogoutAnswer = 5,
  ETE_AccountInfo = 6,
  ETE_Commodities = 7,
  ETE_OrderResult = 8,
  ETE_CancelLimit = 9,
  ETE_LimitOrders = 10,
  ETE_ClosedOrders = 11,
  ETE_PositionDetails = 12,
  ETE_PositionSummary = 13,
  ETE_Quotes = 14,
  ETE_CounterpartIds = 15,
  ETE_ModifyStop = 16,
  ETE_CancelStop = 17,
  ETE_ChangePwd = 18,
  ETE_ServerNotice = 19,
};

class CRespTradeNotify : public CTradeNotify {
 public:
  // Bound on the payloads queued for one event; past it the oldest goes.
  static constexpr size_t kMaxQueued = 256;

  explicit CRespTradeNotify(HWND hWndContainer);
  ~CRespTradeNotify();

  void OnRespConnected() override;
  void OnRespDisconnected() override;
  void OnRespStatusInfo(const T_TradeStatusInfo& info) override;
  void OnRespLoginAnswer(const T_TradeLoginAnswer& answer) override;
  void OnRespLogoutAnswer(const T_TradeResult& result) override;
  void OnRespAccountInfo(const T_TradeAccountInfo& info) override;
  void OnRespCommodities(const std::vector<T_TradeCommodity>& list) override;
  void OnRespOrderResult(const T_TradeResult& result) override;
  void OnRespCancelLimit(const T_TradeResult& result) override;
  void OnRespLimitOrders(const std::vector<T_TradeLimitOrder>& list) override;
  void OnRespLimitOrdersEx(const std::vector<T_TradeLimitOrder>& list) override;
  void OnRespClosedOrders(const std::vector<T_TradeClosedOrder>& list) override;
  void OnRespPositionDetails(const std::vector<T_TradePositionDetail>& list) override;
  void OnRespPositionSummary(const std::vector<T_TradePositionSummary>& list) override;
  void OnRespCounterpartIds(const std::vector<T_TradeCounterpartId>& list) override;
  void OnRespQuotes(const std::vector<T_TradeQuote>& list) override;
  void OnRespModifyStop(const T_TradeResult& result) override;
  void OnRespCancelStop(const T_TradeResult& result) override;
  void OnRespChangePwd(const T_TradeResult& result) override;
  void OnRespServerNotice(const T_TradeResult* pNotice) override;

  // The oldest payload of an event, false when none is queued (UI thread).
  bool TakeStatusInfo(T_TradeStatusInfo& out);
  bool TakeLoginAnswer(T_TradeLoginAnswer& out);
  bool TakeAccountInfo(T_TradeAccountInfo& out);
  bool TakeCommodities(std::vector<T_TradeCommodity>& out);
  bool TakeLimitOrders(std::vector<T_TradeLimitOrder>& out);
  bool TakeClosedOrders(std::vector<T_TradeClosedOrder>& out);
  bool TakePositionDetails(std::vector<T_TradePositionDetail>& out);
  bool TakePositionSummary(std::vector<T_TradePositionSummary>& out);
  bool TakeCounterpartIds(std::vector<T_TradeCounterpartId>& out);
  bool TakeQuotes(std::vector<T_TradeQuote>& out);
  // Events 5, 8, 9, 16, 17, 18 and 19.
  bool TakeResult(int iEvent, T_TradeResult& out);

  HWND GetTarget() const { return m_hWnd; }

 private:
  template <class T>
  void Push(std::deque<T>& q, const T& v, int iEvent);
  template <class T>
  bool Pop(std::deque<T>& q, T& out);
  std::deque<T_TradeResult>* ResultQueue(int iEvent);

  const HWND m_hWnd;
  std::mutex m_lock;
  std::deque<std::vector<T_TradePositionDetail>> m_qPositionDetails;
  std::deque<std::vector<T_TradePositionSummary>> m_qPositionSummary;
  std::deque<std::vector<T_TradeLimitOrder>> m_qLimitOrders;
  std::deque<std::vector<T_TradeClosedOrder>> m_qClosedOrders;
  std::deque<std::vector<T_TradeCommodity>> m_qCommodities;
  std::deque<std::vector<T_TradeQuote>> m_qQuotes;
  std::deque<std::vector<T_TradeCounterpartId>> m_qCounterpartIds;
  std::deque<T_TradeResult> m_qNotice;  // logout answers and server notices, in order
  std::deque<T_TradeLoginAnswer> m_qLoginAnswer;
  std::deque<T_TradeAccountInfo> m_qAccountInfo;
  std::deque<T_TradeStatusInfo> m_qStatusInfo;
  std::deque<T_TradeResult> m_qOrder, m_qCancelLimit, m_qModifyStop, m_qCancelStop, m_qChangePwd;
};
