// Order flow: today's trades classed by their amount.
#include "Truth.h"

namespace truth {

// Splits one merch's trades up to a moment into four size classes and picks out the notable ones.
// OrderFlowOf adds each trade to a single buy or sell bucket, and the OrderFlow methods derive
// their sums and ratios from those buckets, giving 0 where the divisor is zero. ShortTermEventsOf
// makes one pass over the same Trades list, relies on its time order, and shares OrderClassOf,
// whose lower bounds are inclusive.
int OrderClassOf(double amount) {
  return amount >= kExtraLargeOrder ? 0 : amount >= kLargeOrder ? 1 : amount >= kMediumOrder ? 2 : 3;
}

double OrderFlow::BuyAmount() const { return buyAmount[0] + buyAmount[1] + buyAmount[2] + buyAmount[3]; }
double OrderFlow::SellAmount() const { return sellAmount[0] + sellAmount[1] + sellAmount[2] + sellAmount[3]; }

double OrderFlow::Volume() const {
  double v = 0;
  for (int c = 0; c < 4; ++c) v += buyVolume[c] + sellVolume[c];
  return v;
}

double OrderFlow::TurnoverPercent(int cls) const {
  if (circulating <= 0 || cls < 0 || cls > 3) return 0;
  return (buyVolume[cls] + sellVolume[cls]) / circulating * 100;
}

double OrderFlow::AmountPerTrade() const { return trades ? (BuyAmount() + SellAmount()) / double(trades) : 0; }
double OrderFlow::SharesPerTrade() const { return trades ? Volume() / double(trades) : 0; }

double OrderFlow::BuyPercent() const {
  const double all = BuyAmount() + SellAmount();
  return all > 0 ? BuyAmount() / all * 100 : 0;
}

OrderFlow OrderFlowOf(const QuoteMarket& market, size_t merch, uint32_t at) {
  OrderFlow f;
  if (merch >= market.Merchs().size()) return f;
  f.circulating = market.Finance(merch).circulatingShares;
  for (const TradeRow& t : Trades(market, merch, at)) {
    const int c = OrderClassOf(t.amount);
    // A trade with side 0 counts as a buy, so the two sides together hold every trade.
    const bool buy = t.side >= 0;
    (buy ? f.buyVolume : f.sellVolume)[c] += t.volume;
    (buy ? f.buyAmount : f.sellAmount)[c] += t.amount;
    ++f.trades;
  }
  return f;
}

std::vector<ShortTermEvent> ShortTermEventsOf(const QuoteMarket& market, size_t merch, uint32_t at) {
  std::vector<ShortTermEvent> out;
  if (merch >= market.Merchs().size() || market.Merchs()[merch].kind == peers::SimKind::Index) return out;
  const std::vector<TradeRow> trades = Trades(market, merch, at);
  bool rise = true, fall = true;  // a move may be told
  size_t earlier = 0;              // the trades before the minute that ended five minutes ago
  for (size_t k = 0; k < trades.size(); ++k) {
    const TradeRow& t = trades[k];
    ShortTermEvent e;
    e.time = t.time, e.price = t.price, e.volume = t.volume;
    if (t.amount >= kShortTermTrade || OrderClassOf(t.amount) == 0) {
      // The volume-independent amount limit is tested first, so a trade meeting both conditions is
      // told once, as kind 0.
      e.kind = t.amount >= kShortTermTrade ? 0 : 1;
      e.sold = t.side < 0;
      out.push_back(e);
    }
    // the last trade before the minute that ended five minutes ago
    const uint32_t ended = (t.time - 300) / 60 * 60;
    while (earlier < k && trades[earlier].time < ended) ++earlier;
    // A trade at 10:07:30 is measured from the last trade before 10:02:00, or from the first trade
    // if none is that old.
    const double from = earlier ? trades[earlier - 1].price : trades.front().price;
    const double move = from > 0 ? (t.price - from) / from * 100 : 0;
    e.kind = 2, e.change = move;
    // Each direction is told once, then stays silent until the move drops under half the
    // threshold. With a threshold of 1, moves of 1.1, 0.8, 1.2 give one event; 1.1, 0.4, 1.2 give
    // two.
    if (move >= kRapidMovePercent && rise) e.sold = false, out.push_back(e), rise = false;
    if (move <= -kRapidMovePercent && fall) e.sold = true, out.push_back(e), fall = false;
    if (move < kRapidMovePercent / 2) rise = true;
    if (move > -kRapidMovePercent / 2) fall = true;
  }
  return out;
}

}  // namespace truth
