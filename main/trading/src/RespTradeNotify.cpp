/*
 * Carries trade events from the caller of the OnResp methods to a window. An answer with data is
 * copied into a queue under a lock, and then a message with the event number is posted; the
 * receiver takes the data out with the matching Take method. Since posting does not wait for the
 * window, the two sides can run on different threads. A queue holds at most kMaxQueued entries, so
 * the receiver has to accept that a Take call can return false.
 */
#include "RespTradeNotify.h"

#include "MessageCore.h"
#include "TradeInterfaces.h"

CRespTradeNotify::CRespTradeNotify(HWND hWndContainer) : m_hWnd(hWndContainer) {}

CRespTradeNotify::~CRespTradeNotify() = default;

template <class T>
void CRespTradeNotify::Push(std::deque<T>& q, const T& v, int iEvent) {
  {
    // The lock covers only the queue and is released before the post. The entry is in place before
    // its message can arrive, so the receiver does not look too early.
    std::lock_guard<std::mutex> hold(m_lock);
    // A full queue loses its oldest entry, but the message already posted for it remains. After
    // one such loss there is one message more than there are entries, and the last Take finds the
    // queue empty.
    if (q.size() >= kMaxQueued) q.pop_front();
    q.push_back(v);
  }
  ::PostMessageW(m_hWnd, kMsgTradeEvent, static_cast<WPARAM>(iEvent), 0);
}

template <class T>
bool CRespTradeNotify::Pop(std::deque<T>& q, T& out) {
  std::lock_guard<std::mutex> hold(m_lock);
  // An empty queue leaves out untouched, so callers must look at the result before using it.
  if (q.empty()) return false;
  out = std::move(q.front());
  q.pop_front();
  return true;
}

// Connecting and disconnecting carry no data, so they post the event without using a queue.
void CRespTradeNotify::OnRespConnected() { ::PostMessageW(m_hWnd, kMsgTradeEvent, ETE_Connected, 0); }
void CRespTradeNotify::OnRespDisconnected() { ::PostMessageW(m_hWnd, kMsgTradeEvent, ETE_Disconnected, 0); }
void CRespTradeNotify::OnRespStatusInfo(const T_TradeStatusInfo& info) { Push(m_qStatusInfo, info, ETE_StatusInfo); }
void CRespTradeNotify::OnRespLoginAnswer(const T_TradeLoginAnswer& answer) {
  Push(m_qLoginAnswer, answer, ETE_LoginAnswer);
}
// Logout answers share m_qNotice with server notices, and ResultQueue maps both events to it.
// Entries come out in order of arrival, not by event.
void CRespTradeNotify::OnRespLogoutAnswer(const T_TradeResult& result) { Push(m_qNotice, result, ETE_LogoutAnswer); }
void CRespTradeNotify::OnRespAccountInfo(const T_TradeAccountInfo& info) {
  Push(m_qAccountInfo, info, ETE_AccountInfo);
}
void CRespTradeNotify::OnRespCommodities(const std::vector<T_TradeCommodity>& list) {
  Push(m_qCommodities, list, ETE_Commodities);
}
void CRespTradeNotify::OnRespOrderResult(const T_TradeResult& result) { Push(m_qOrder, result, ETE_OrderResult); }
void CRespTradeNotify::OnRespCancelLimit(const T_TradeResult& result) { Push(m_qCancelLimit, result, ETE_CancelLimit); }
void CRespTradeNotify::OnRespLimitOrders(const std::vector<T_TradeLimitOrder>& list) {
  Push(m_qLimitOrders, list, ETE_LimitOrders);
}
void CRespTradeNotify::OnRespLimitOrdersEx(const std::vector<T_TradeLimitOrder>& list) {
  // Uses the same queue and event as OnRespLimitOrders, so the receiver cannot tell which of the
  // two calls brought the list.
  Push(m_qLimitOrders, list, ETE_LimitOrders);
}
void CRespTradeNotify::OnRespClosedOrders(const std::vector<T_TradeClosedOrder>& list) {
  Push(m_qClosedOrders, list, ETE_ClosedOrders);
}
void CRespTradeNotify::OnRespPositionDetails(const std::vector<T_TradePositionDetail>& list) {
  Push(m_qPositionDetails, list, ETE_PositionDetails);
}
void CRespTradeNotify::OnRespPositionSummary(const std::vector<T_TradePositionSummary>& list) {
  Push(m_qPositionSummary, list, ETE_PositionSummary);
}
void CRespTradeNotify::OnRespCounterpartIds(const std::vector<T_TradeCounterpartId>& list) {
  Push(m_qCounterpartIds, list, ETE_CounterpartIds);
}
void CRespTradeNotify::OnRespQuotes(const std::vector<T_TradeQuote>& list) { Push(m_qQuotes, list, ETE_Quotes); }
void CRespTradeNotify::OnRespModifyStop(const T_TradeResult& result) { Push(m_qModifyStop, result, ETE_ModifyStop); }
void CRespTradeNotify::OnRespCancelStop(const T_TradeResult& result) { Push(m_qCancelStop, result, ETE_CancelStop); }
void CRespTradeNotify::OnRespChangePwd(const T_TradeResult& result) { Push(m_qChangePwd, result, ETE_ChangePwd); }
void CRespTradeNotify::OnRespServerNotice(const T_TradeResult* pNotice) {
  if (pNotice) Push(m_qNotice, *pNotice, ETE_ServerNotice);
}

bool CRespTradeNotify::TakeStatusInfo(T_TradeStatusInfo& out) { return Pop(m_qStatusInfo, out); }
bool CRespTradeNotify::TakeLoginAnswer(T_TradeLoginAnswer& out) { return Pop(m_qLoginAnswer, out); }
bool CRespTradeNotify::TakeAccountInfo(T_TradeAccountInfo& out) { return Pop(m_qAccountInfo, out); }
bool CRespTradeNotify::TakeCommodities(std::vector<T_TradeCommodity>& out) { return Pop(m_qCommodities, out); }
bool CRespTradeNotify::TakeLimitOrders(std::vector<T_TradeLimitOrder>& out) { return Pop(m_qLimitOrders, out); }
bool CRespTradeNotify::TakeClosedOrders(std::vector<T_TradeClosedOrder>& out) { return Pop(m_qClosedOrders, out); }
bool CRespTradeNotify::TakePositionDetails(std::vector<T_TradePositionDetail>& out) {
  return Pop(m_qPositionDetails, out);
}
bool CRespTradeNotify::TakePositionSummary(std::vector<T_TradePositionSummary>& out) {
  return Pop(m_qPositionSummary, out);
}
bool CRespTradeNotify::TakeCounterpartIds(std::vector<T_TradeCounterpartId>& out) {
  return Pop(m_qCounterpartIds, out);
}
bool CRespTradeNotify::TakeQuotes(std::vector<T_TradeQuote>& out) { return Pop(m_qQuotes, out); }

std::deque<T_TradeResult>* CRespTradeNotify::ResultQueue(int iEvent) {
  switch (iEvent) {
    case ETE_LogoutAnswer:
    case ETE_ServerNotice: return &m_qNotice;
    case ETE_OrderResult: return &m_qOrder;
    case ETE_CancelLimit: return &m_qCancelLimit;
    case ETE_ModifyStop: return &m_qModifyStop;
    case ETE_CancelStop: return &m_qCancelStop;
    case ETE_ChangePwd: return &m_qChangePwd;
    default: return nullptr;
  }
}

bool CRespTradeNotify::TakeResult(int iEvent, T_TradeResult& out) {
  std::deque<T_TradeResult>* q = ResultQueue(iEvent);
  // An event without a result queue gives a null pointer and returns false before Pop, which is
  // where the lock is taken.
  return q && Pop(*q, out);
}
