// The simulated trade back end: accounts, fills, limit orders, closes with
// reverse lots, stops, margins and fees. Used by the loopback trade server and
// by the client's in-process mode.
//
// Thread contract: every operation takes the simulator's one lock; any thread.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TradeRecords.h"

class CTradeSimulator {
 public:
  static constexpr double kDefaultEquity = 1000000.0;

  CTradeSimulator();

  void AddCommodity(const T_TradeCommodity& c);
  void SetQuote(const T_TradeQuote& q);
  // A new trading day: today's figures restart, held positions become overnight.
  void BeginNewDay();
  // The clock that stamps openings and closes ("yyyy-mm-dd hh:mm:ss" in the exchange's zone, +8, whatever
  // the machine's); the system's by default.
  void SetClock(std::function<std::time_t()> clock);

  // Opens the account on first use. Lists answer empty for an unknown account.
  void OpenAccount(const CString& account, double equity = kDefaultEquity);
  bool HasAccount(const CString& account) const;

  T_TradeResult SubmitOrder(const T_TradeOpenOrderRequest& r);
  // Order id "0": every limit order; position id "0": every stop (the page's leave-trading step).
  T_TradeResult CancelLimitOrder(const CString& account, const CString& orderId);
  T_TradeResult ModifyStopOrder(const T_TradeStopOrderRequest& r);
  T_TradeResult CancelStopOrder(const T_TradeCancelStopReq& r);

  T_TradeAccountInfo AccountInfo(const CString& account) const;
  std::vector<T_TradeCommodity> Commodities() const;
  std::vector<T_TradeQuote> Quotes() const;
  std::vector<T_TradeCounterpartId> CounterpartIds() const;
  std::vector<T_TradePositionDetail> PositionDetails(const CString& account) const;
  std::vector<T_TradePositionSummary> PositionSummary(const CString& account) const;
  std::vector<T_TradeLimitOrder> LimitOrders(const CString& account) const;
  std::vector<T_TradeClosedOrder> ClosedOrders(const CString& account) const;

  // Margin and fee of a trade of `lots` at `price` by the commodity's rules.
  static double MarginOf(const T_TradeCommodity& c, double price, int lots);
  static double FeeOf(const T_TradeCommodity& c, double price, int lots);

 private:
  struct Position {
    T_TradePositionDetail detail;
    bool overnight = false;
  };
  struct Account {
    T_TradeAccountInfo info;
    std::vector<Position> positions;
    std::vector<T_TradeLimitOrder> limits;
    std::vector<T_TradeClosedOrder> closed;
  };

  const T_TradeCommodity* FindCommodity(const CString& code) const;
  void FillPrices(const T_TradeCommodity& c, double& buy, double& sell) const;
  T_TradeResult OpenLocked(Account& a, const T_TradeCommodity& c, const CString& side, int lots, double sl, double tp);
  T_TradeResult CloseLocked(Account& a, const T_TradeCommodity& c, const T_TradeOpenOrderRequest& r);
  // A close without a position id (open/close text "1"): a buy buys back the
  // commodity's sold lots, a sell sells its bought ones, oldest first.
  T_TradeResult CloseHeldLocked(Account& a, const T_TradeCommodity& c, const T_TradeOpenOrderRequest& r);
  void Recompute(Account& a) const;
  CString NextId(const char16_t* prefix);
  CString NowText() const;

  mutable std::mutex m_lock;
  std::vector<T_TradeCommodity> m_commodities;
  std::vector<T_TradeQuote> m_quotes;
  std::map<CString, Account> m_accounts;
  long m_nextId = 1;
  std::function<std::time_t()> m_clock;
};
