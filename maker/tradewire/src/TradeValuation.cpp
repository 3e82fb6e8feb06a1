/*
 * Works out prices, floating profit and locally fired orders from lists the caller passes in.
 * LookupTradePrices joins a commodity with its quote into a TradePrices, which the profit
 * functions and CollectLocalTriggers then use. CollectLocalTriggers turns reached stops and limit
 * orders into market orders, takes them off the caller's lists and notes their ids in a
 * TradeFiredMemory. When a fresh list arrives, the two Forget methods trim that memory to the ids
 * still listed.
 */
#include "TradeValuation.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "FloatFormat.h"
#include "TextCoding.h"

bool TradeIsZero(double v) { return v > -1e-6 && v < 1e-6; }

namespace {

// Compares the UTF-8 bytes. The cast to unsigned char is needed because std::tolower is undefined
// for negative values, which bytes above 127 may be as plain char.
bool TradeValSameCodeNoCase(const CString& a, const CString& b) {
  std::string x = _UnicodeToUtf8(a.GetString()), y = _UnicodeToUtf8(b.GetString());
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

double TradeValUnit(const CString& text) {
  std::string s = _UnicodeToUtf8(text.GetString());
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return end == s.c_str() ? 0 : v;
}

}  // namespace

// Counts the decimals left once the trailing zeros of the six printed ones are gone: 0.01 prints
// as 0.010000 and gives 2, 0.5 gives 1, and 1 gives 0.
int TradePriceDecimals(double tick) {
  CString s;
  s.Format(u"%f", tick);
  const int dot = s.Find(u'.');
  if (dot < 0) return 0;
  int end = s.GetLength();
  while (end > dot + 1 && s[end - 1] == u'0') --end;
  return end - dot - 1;
}

CString TradePriceText(double price, double tick) {
  CString s;
  // Without a usable tick the price gets two decimals.
  s.Format(u"%.*f", tick > 0 ? TradePriceDecimals(tick) : 2, price);
  return s;
}

// Pass the complete list, since an id that is not in it is forgotten and an empty list clears the
// memory. An id still listed stays, so a position whose close is under way does not fire again.
void TradeFiredMemory::ForgetDroppedPositions(const std::vector<T_TradePositionDetail>& fresh) {
  std::set<CString> still;
  for (const auto& d : fresh)
    if (positions.count(d.positionId)) still.insert(d.positionId);
  positions.swap(still);
}

void TradeFiredMemory::ForgetDroppedLimits(const std::vector<T_TradeLimitOrder>& fresh) {
  std::set<CString> still;
  for (const auto& l : fresh)
    if (limits.count(l.orderId)) still.insert(l.orderId);
  limits.swap(still);
}

// Codes match without regard to case, and the first match wins. In simulated mode the quote is
// used as it is, with neither spread nor fallback.
TradePrices LookupTradePrices(const std::vector<T_TradeCommodity>& commodities, const std::vector<T_TradeQuote>& quotes,
                              const CString& code, bool simulated) {
  TradePrices p;
  T_TradeCommodity c;
  for (const auto& rec : commodities) {
    if (TradeValSameCodeNoCase(rec.commodityCode, code)) {
      c = rec;
      break;
    }
  }
  p.unitText = c.unitText.IsEmpty() ? c.unitTextAlt : c.unitText;
  p.marginRatio = c.marginRatio;
  p.tickSize = c.tickSize;
  const bool lastMode = c.priceMode == u"1";
  for (const auto& q : quotes) {
    if (!TradeValSameCodeNoCase(q.commodityCode, code)) continue;
    if (simulated) {
      p.buy = q.buyPrice;
      p.sell = q.sellPrice;
    } else if (lastMode) {
      p.buy = c.buySpread * c.tickSize + q.lastPrice;
      p.sell = c.sellSpread * c.tickSize + q.lastPrice;
    } else {
      p.buy = c.buySpread * c.tickSize + q.buyPrice;
      p.sell = c.sellSpread * c.tickSize + q.sellPrice;
    }
    break;
  }
  auto tiny = [](double v) { return v > -1e-7 && v < 1e-7; };
  // One side near zero replaces both, so that buy and sell come from the same source.
  if (!simulated && (tiny(p.buy) || tiny(p.sell))) {
    p.buy = c.buySpread * c.tickSize + (lastMode ? c.fallbackLast : c.fallbackBuy);
    p.sell = c.sellSpread * c.tickSize + (lastMode ? c.fallbackLast : c.fallbackSell);
  }
  return p;
}

double DetailFloatingProfit(const T_TradePositionDetail& d, const TradePrices& p) {
  const bool buy = d.direction == u"B";
  const double factor = buy ? 1 : -1;
  const double c2 = reversef_(buy ? p.sell : p.buy, 2);
  // Without a price the profit is shown as 0; going on would report the whole holding value as a
  // gain or loss.
  if (TradeIsZero(c2)) return 0;
  // holdPriceAlt steps in when holdPrice is empty.
  const double base = TradeIsZero(d.holdPrice) ? d.holdPriceAlt : d.holdPrice;
  return TradeValUnit(p.unitText) * ((c2 - base) * factor) * d.quantity;
}

double SummaryFloatingProfit(const T_TradePositionSummary& s, const TradePrices& p) {
  const bool buy = s.direction == u"B";
  const double factor = buy ? 1 : -1;
  const double c = buy ? p.sell : p.buy;
  if (TradeIsZero(c)) return 0;
  const double unit = TradeValUnit(p.unitText);
  // The cost is cut to a whole number towards zero, also for shorts: 3 lots of 15 units sold at
  // 5.255 give -236.475, which becomes -236. The sum of the single positions can therefore differ
  // from this figure.
  const double cost = std::trunc(factor * s.averagePrice * unit * s.quantity);
  const double value = reversef_(c, 2) * factor * unit * s.quantity;
  return value - cost;
}

void ClosedTotals(const std::vector<T_TradeClosedOrder>& closed, double& profit, double& fee) {
  profit = 0;
  fee = 0;
  for (const auto& c : closed) {
    profit += c.profit;
    fee += c.fee;
  }
}

TradeFiredOrders CollectLocalTriggers(const T_TradeQuote& quote, const TradePrices& prices,
                                      std::vector<T_TradePositionDetail>& positions,
                                      std::vector<T_TradeLimitOrder>& limits, const TradeSessionTexts& session,
                                      TradeFiredMemory* memory) {
  TradeFiredOrders out;
  const double buy = prices.buy, sell = prices.sell;
  // The loop has no step of its own: a skipped entry moves the iterator on, and a fired one
  // continues from what erase returns.
  for (auto it = positions.begin(); it != positions.end();) {
    if (it->commodityCode != quote.commodityCode || (memory && memory->positions.count(it->positionId))) {
      ++it;
      continue;
    }
    const double sl = it->stopLossPrice, tp = it->takeProfitPrice;
    bool slHit, tpHit;
    if (it->direction == u"B") {
      // A long is closed at the sell price, so a stop at 5.10 is hit once sell is 5.10 or lower.
      // The test on sell keeps a missing price from counting as a fall to zero; tp <= sell needs
      // no such test, as tp is already above zero.
      slHit = sl > 1e-6 && sl >= sell && sell > 1e-6;
      tpHit = tp > 1e-6 && tp <= sell;
    } else {
      slHit = sl > 1e-6 && sl <= buy;
      tpHit = tp > 1e-6 && tp >= buy && buy > 1e-6;
    }
    if (!slHit && !tpHit) {
      ++it;
      continue;
    }
    // If both levels are reached at once, the take-profit is the one sent.
    const double fire = tpHit ? tp : sl;
    T_TradeOpenOrderRequest r;
    r.account = session.account;
    r.commodityCode = it->commodityCode;
    r.price = TradePriceText(fire, prices.tickSize);
    r.lots = it->quantity;
    r.orderCode = it->direction == u"B" ? u"S" : u"B";
    r.kindText1 = u"0";
    // Closes exactly the position named in closePositionId, the route that leads to CloseLocked in
    // the simulator.
    r.kindText2 = u"2";
    r.limitFlag = u"0";
    r.spreadPoints = 50.0;
    r.priceValue = fire;
    r.closePositionId = it->positionId;
    r.sessionText1 = session.sessionText1;
    r.sessionText2 = session.sessionText2;
    r.counterpartId = session.counterpartId;
    out.orders.push_back(r);
    // Recorded before the erase, which ends the life of the id. The memory matters when a fresh
    // list brings the position back before its close is done.
    if (memory) memory->positions.insert(it->positionId);
    it = positions.erase(it);
  }
  for (auto it = limits.begin(); it != limits.end();) {
    if (it->commodityCode != quote.commodityCode || (memory && memory->limits.count(it->orderId))) {
      ++it;
      continue;
    }
    const double p = it->orderPrice;
    const CString& k = it->direction;
    // C buys once the price has fallen to p and E once it has risen to p; D and F do the same for
    // selling. A C at 5.00 fires when buy is 4.99.
    const bool fire =
        (k == u"C" && p >= buy) || (k == u"E" && p <= buy) || (k == u"D" && p >= sell) || (k == u"F" && p <= sell);
    if (!fire) {
      ++it;
      continue;
    }
    T_TradeOpenOrderRequest r;
    r.account = session.account;
    r.commodityCode = it->commodityCode;
    r.price = TradePriceText(p, prices.tickSize);
    r.lots = it->quantity;
    r.orderCode = k;
    r.kindText1 = u"0";
    r.kindText2 = u"0";
    // Goes out as a market order; the waiting limit order is reported in cancelLimitIds so that
    // the caller can withdraw it.
    r.limitFlag = u"0";
    r.stopLossPrice = it->stopLossPrice;
    r.takeProfitPrice = it->takeProfitPrice;
    r.sessionText1 = session.sessionText1;
    r.sessionText2 = session.sessionText2;
    r.counterpartId = session.counterpartId;
    out.orders.push_back(r);
    out.cancelLimitIds.push_back(it->orderId);
    if (memory) memory->limits.insert(it->orderId);
    it = limits.erase(it);
  }
  return out;
}
