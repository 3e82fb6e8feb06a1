// Valuation of simulated positions against quotes and the local order
// triggers of the query page: plain functions over the record lists.
#pragma once

#include <vector>

#include "TradeRecords.h"

struct TradePrices {
  double buy = 0;
  double sell = 0;
  CString unitText;
  double marginRatio = 0;
};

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
// them again. Each fired limit order is also reported by its order number,
// to be cancelled.
struct TradeFiredOrders {
  std::vector<T_TradeOpenOrderRequest> orders;
  std::vector<CString> cancelLimitIds;
};
struct TradeSessionTexts {
  CString account, sessionText1, sessionText2, counterpartId;
};
TradeFiredOrders CollectLocalTriggers(const T_TradeQuote& quote, const TradePrices& prices,
                                      std::vector<T_TradePositionDetail>& positions,
                                      std::vector<T_TradeLimitOrder>& limits, const TradeSessionTexts& session);
