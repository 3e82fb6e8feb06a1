// Valuation of simulated positions against quotes and the local order
// triggers of the query page: plain functions over the record lists.
#pragma once

#include <set>
#include <vector>

#include "TradeRecords.h"

struct TradePrices {
  double buy = 0;
  double sell = 0;
  CString unitText;
  double marginRatio = 0;
  double tickSize = 0;  // of the commodity found; 0 when none
};

// Decimals of a price tick: "%f" without its trailing zeros (0.01 -> 2, 12.5 -> 1, 10 -> 0).
int TradePriceDecimals(double tick);
// A price at the tick's decimals (two when the tick is unknown).
CString TradePriceText(double price, double tick);

// Zero tests of the pages.
bool TradeIsZero(double v);  // strictly inside (-1e-6, 1e-6)

// Buy and sell price of a commodity (code matched ignoring case).
TradePrices LookupTradePrices(const std::vector<T_TradeCommodity>& commodities, const std::vector<T_TradeQuote>& quotes,
                              const CString& code, bool simulated);

double DetailFloatingProfit(const T_TradePositionDetail& d, const TradePrices& p);
double SummaryFloatingProfit(const T_TradePositionSummary& s, const TradePrices& p);
void ClosedTotals(const std::vector<T_TradeClosedOrder>& closed, double& profit, double& fee);

// Orders the local trigger monitor sends for one quote. Fired positions and
// limit orders are erased from the live lists, so a later quote cannot fire
// them again; their ids are also remembered, so that a later answer that
// still lists them (the close not yet done) cannot fire them again either.
// Each fired limit order is also reported by its order number, to be
// cancelled. Fire prices are written at the commodity tick's decimals.
struct TradeFiredOrders {
  std::vector<T_TradeOpenOrderRequest> orders;
  std::vector<CString> cancelLimitIds;
};
// Ids fired and not yet dropped by the server.
struct TradeFiredMemory {
  std::set<CString> positions, limits;
  // Forgets the ids that a fresh answer no longer lists.
  void ForgetDroppedPositions(const std::vector<T_TradePositionDetail>& fresh);
  void ForgetDroppedLimits(const std::vector<T_TradeLimitOrder>& fresh);
  void Clear() {
    positions.clear();
    limits.clear();
  }
};
struct TradeSessionTexts {
  CString account, sessionText1, sessionText2, counterpartId;
};
TradeFiredOrders CollectLocalTriggers(const T_TradeQuote& quote, const TradePrices& prices,
                                      std::vector<T_TradePositionDetail>& positions,
                                      std::vector<T_TradeLimitOrder>& limits, const TradeSessionTexts& session,
                                      TradeFiredMemory* memory = nullptr);
