// Order flow: today's trades classed by their amount.
#include "Truth.h"

namespace truth {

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
    const bool buy = t.side >= 0;
    (buy ? f.buyVolume : f.sellVolume)[c] += t.volume;
    (buy ? f.buyAmount : f.sellAmount)[c] += t.amount;
    ++f.trades;
  }
  return f;
}

}  // namespace truth
