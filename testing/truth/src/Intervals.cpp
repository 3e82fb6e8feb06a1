/*
 * Sums up stretches of days or minutes, lists and groups trades, and values options. Trades is the
 * common source for TickChartOf, PriceTable and the trade counts of IntervalOf, so they share one
 * rule for which trades belong to a moment. OptionOf joins panels with the pricing functions:
 * YearsToExpiry feeds ImpliedVolatility, which searches over AmericanValue. BrokersOf and
 * BrokerStocksOf gather broker figures on their own.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "Calendar.h"
#include "Truth.h"

namespace truth {

Phase PhaseOf(const QuoteMarket& market, size_t merch, uint32_t from, uint32_t to, Adjust adjust, uint32_t at) {
  const std::vector<Bar> days = Bars(market, merch, Period::Day, at, adjust);
  Phase p;
  // An untouched `first` of days.size() means that no day fell in the range, and the default Phase
  // is returned with `any` unset.
  size_t first = days.size(), last = 0;
  for (size_t i = 0; i < days.size(); ++i)
    if (days[i].time >= from && days[i].time <= to) first = std::min(first, i), last = i;
  if (first == days.size()) return p;
  p.any = true;
  // The first bar of all has no day before it, so its own open serves as the base for the rise.
  p.preClose = first > 0 ? days[first - 1].close : days[first].open;
  p.open = days[first].open;
  p.high = days[first].high;
  p.low = days[first].low;
  p.close = days[last].close;
  for (size_t i = first; i <= last; ++i) {
    p.high = std::max(p.high, days[i].high);
    p.low = std::min(p.low, days[i].low);
    p.volume += days[i].volume;
    p.amount += days[i].amount;
  }
  if (p.preClose > 0) p.rise = (p.close - p.preClose) / p.preClose * 100;
  double recent = 0, base = 0;
  // Compares the volume of the five days ending at the last day with that of the five ending at
  // the first: for days 10 to 20 these are 16 to 20 against 6 to 10. Near the start of the history
  // a window holds fewer days.
  for (size_t i = last + 1 >= 5 ? last + 1 - 5 : 0; i <= last; ++i) recent += days[i].volume;
  for (size_t i = first >= 4 ? first - 4 : 0; i <= first; ++i) base += days[i].volume;
  if (base > 0) p.volumeChange = (recent - base) / base * 100;
  const double shares = market.Finance(merch).circulatingShares;
  if (shares > 0) p.turnover = p.volume / shares * 100;
  return p;
}

Interval IntervalOf(const QuoteMarket& market, size_t merch, uint32_t firstStamp, uint32_t lastStamp, uint32_t at) {
  const std::vector<Bar> minutes = TodayMinutes(market, merch, at);
  Interval v;
  const std::vector<peers::SimBar> before = market.DayBars(merch, market.Today() - 1, 1);
  v.reference = before.empty() ? market.Merchs().at(merch).basePrice : before.back().close;
  double level = 0;
  for (const Bar& b : minutes) {
    if (b.time < firstStamp) {
      // Each earlier minute overwrites the reference, leaving the close just before the interval.
      // If it starts with the day's first minute, the previous day's close remains.
      v.reference = b.close;
      continue;
    }
    // Leaving the loop here, like the reference above, needs the minutes in ascending time order.
    if (b.time > lastStamp) break;
    if (v.minutes++ == 0) {
      v.open = b.open;
      v.high = b.high;
      v.low = b.low;
    }
    v.high = std::max(v.high, b.high);
    v.low = std::min(v.low, b.low);
    v.close = b.close;
    v.volume += b.volume;
    v.amount += b.amount;
    level += b.close * b.volume;
  }
  // With no minute in the interval only the reference is filled in.
  if (!v.minutes) return v;
  v.rise = v.close - v.reference;
  if (v.reference > 0) v.risePercent = v.rise / v.reference * 100;
  v.amplitude = v.high - v.low;
  // Measured against the interval's low, not the previous close as in the panel: high 10.5 and low
  // 10 give 5 percent.
  if (v.low > 0) v.amplitudePercent = v.amplitude / v.low * 100;
  if (v.volume > 0)
    v.average = market.Merchs().at(merch).kind == peers::SimKind::Index ? level / v.volume : v.amount / v.volume;
  for (const TradeRow& t : Trades(market, merch, at)) {
    // a trade belongs to the minute it falls in, stamped with that minute's end
    const uint32_t stamp = t.time - t.time % 60 + 60;
    // A trade at 09:30:15 is stamped 09:31:00, and one at exactly 09:31:00 is stamped 09:32:00, so
    // both ends of the interval compare like the bars' stamps.
    if (stamp < firstStamp || stamp > lastStamp) continue;
    ++v.trades;
    (t.side > 0 ? v.outer : t.side < 0 ? v.inner : v.neutral) += t.volume;
  }
  if (v.trades) v.perTrade = v.volume / static_cast<double>(v.trades);
  return v;
}

std::vector<TradeRow> Trades(const QuoteMarket& market, size_t merch, uint32_t at) {
  at = MomentOf(market, at);
  std::vector<TradeRow> rows;
  for (const peers::SimTick& t : market.Ticks(merch)) {
    if (!TradedBy(market, t.time, at)) continue;
    TradeRow r;
    r.time = t.time;
    r.ms = t.ms;
    r.price = t.price;
    r.volume = t.volume;
    // Turns the direction into a sign: 2 becomes 1, 1 becomes -1, and anything else 0. IntervalOf
    // and PriceTable sort volume by this sign.
    r.side = t.direction == 2 ? 1 : t.direction == 1 ? -1 : 0;
    r.amount = t.amount;
    rows.push_back(r);
  }
  return rows;
}

TickChart TickChartOf(const QuoteMarket& market, size_t merch, uint32_t at) {
  TickChart c;
  const std::vector<TradeRow> trades = Trades(market, merch, at);
  c.trades = trades.size();
  // Set before the early return so that a day without trades shows no average instead of 0.
  c.volume5 = c.volume10 = std::nan("");
  if (trades.empty()) return c;
  double sum = 0;
  for (const TradeRow& t : trades) sum += t.price;
  // Each trade counts once whatever its volume: 100 lots at 10 and 1 lot at 12 give 11.
  c.mean = sum / double(trades.size());
  c.last = trades.back().price;
  c.volume = trades.back().volume;
  const auto lastMean = [&](size_t n) {
    // Needs n full trades; with 4 trades the average over 5 stays NaN.
    if (trades.size() < n) return std::nan("");
    double v = 0;
    for (size_t k = trades.size() - n; k < trades.size(); ++k) v += trades[k].volume;
    return v / double(n);
  };
  c.volume5 = lastMean(5), c.volume10 = lastMean(10);
  return c;
}

std::vector<PriceRow> PriceTable(const QuoteMarket& market, size_t merch, uint32_t at) {
  std::vector<PriceRow> rows;
  for (const TradeRow& t : Trades(market, merch, at)) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const PriceRow& r) { return r.price == t.price; });
    // The iterator is taken anew from insert, as growing the vector may invalidate the old one.
    if (it == rows.end()) it = rows.insert(rows.end(), PriceRow{t.price});
    it->volume += t.volume;
    (t.side > 0 ? it->atAsk : t.side < 0 ? it->atBid : it->unchanged) += t.volume;
  }
  std::sort(rows.begin(), rows.end(), [](const PriceRow& a, const PriceRow& b) { return a.price > b.price; });
  return rows;
}

BrokerDay BrokersOf(const QuoteMarket& market, size_t merch) {
  BrokerDay day;
  for (const QuoteMarket::SimBrokerGroup& g : market.BrokerInOut(merch)) {
    // Kinds 1 to 3 map to groups 0 to 2. Another kind would index outside them, so it is skipped
    // and its volumes stay out of the totals too.
    if (g.kind < 1 || g.kind > 3) continue;
    for (const QuoteMarket::SimBrokerIO& io : g.items) {
      day.groups[g.kind - 1].push_back({io.broker, io.bought, io.sold});
      day.bought += io.bought;
      day.sold += io.sold;
    }
  }
  return day;
}

namespace {

constexpr int64_t kSecondsOfDay = 86400;

// The standard normal distribution function, written with erfc: 0 gives 0.5.
double Normal(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

}  // namespace

double YearsToExpiry(uint32_t expiryYmd, uint32_t at) {
  const int64_t days =
      (static_cast<int64_t>(detail::DayOfDate(expiryYmd)) - detail::MidnightOf(at)) / kSecondsOfDay + 1;
  // The expiry day itself counts: on that day the result is 1/365, the day after it is 0, and
  // later it turns negative, which the pricing functions treat as expired.
  return static_cast<double>(days) / 365;
}

double BlackScholes(bool call, double spot, double strike, double years, double rate, double volatility) {
  // With no time or volatility left only the exercise value remains, which also avoids dividing by
  // a zero root.
  if (years <= 0 || volatility <= 0) return std::max(0.0, call ? spot - strike : strike - spot);
  const double root = volatility * std::sqrt(years);
  const double d1 = (std::log(spot / strike) + (rate + volatility * volatility / 2) * years) / root;
  const double d2 = d1 - root;
  const double discounted = strike * std::exp(-rate * years);
  // Spot 100, strike 100, one year, rate 0.05 and volatility 0.2 give d1 0.35 and d2 0.15, and a
  // call of about 10.45.
  return call ? spot * Normal(d1) - discounted * Normal(d2) : discounted * Normal(-d2) - spot * Normal(-d1);
}

double AmericanValue(bool call, double spot, double strike, double years, double rate, double volatility, int steps) {
  auto pays = [&](double s) { return std::max(0.0, call ? s - strike : strike - s); };
  if (years <= 0 || volatility <= 0 || steps < 1) return pays(spot);
  // As down is 1 / up, an up and a down move cancel out, so n steps end in only n + 1 prices and
  // one vector holds a whole level of the tree.
  const double dt = years / steps, up = std::exp(volatility * std::sqrt(dt)), down = 1 / up;
  // The weight of an up move that makes the expected price grow at the rate.
  const double grow = std::exp(rate * dt), rise = (grow - down) / (up - down);
  std::vector<double> value(static_cast<size_t>(steps) + 1);
  for (int k = 0; k <= steps; ++k)
    value[static_cast<size_t>(k)] = pays(spot * std::pow(up, k) * std::pow(down, steps - k));
  // Works back from expiry in place, with k counting the up moves. Going upwards in k matters:
  // slot k + 1 must still hold the later level's value when slot k is replaced.
  for (int n = steps - 1; n >= 0; --n)
    for (int k = 0; k <= n; ++k) {
      const double held =
          (rise * value[static_cast<size_t>(k) + 1] + (1 - rise) * value[static_cast<size_t>(k)]) / grow;
      // Exercising early is allowed at every node, so a value never falls below what exercise pays
      // there.
      value[static_cast<size_t>(k)] = std::max(held, pays(spot * std::pow(up, k) * std::pow(down, n - k)));
    }
  return value[0];
}

double ImpliedVolatility(bool call, double price, double spot, double strike, double years, double rate, int steps) {
  if (years <= 0 || spot <= 0 || strike <= 0) return std::numeric_limits<double>::quiet_NaN();
  double lo = 1e-4, hi = 5;
  auto value = [&](double v) { return AmericanValue(call, spot, strike, years, rate, v, steps); };
  // the value rises with the volatility: outside [value(lo), value(hi)] no volatility gives the price
  if (price < value(lo) || price > value(hi)) return std::numeric_limits<double>::quiet_NaN();
  // Halves the range 60 times, which shrinks a width of 5 below what a double can resolve. Every
  // halving builds a full tree, so the cost grows with the square of steps.
  for (int k = 0; k < 60; ++k) {
    const double mid = (lo + hi) / 2;
    (value(mid) < price ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

OptionFigures OptionOf(const QuoteMarket& market, size_t merch, double rate, uint32_t at) {
  at = MomentOf(market, at);
  const peers::SimMerch& m = market.Merchs().at(merch);
  OptionFigures f;
  // Kind "6" is handled as a call and every other kind as a put.
  f.call = m.optionKind == "6";
  f.strike = m.strike;
  f.years = YearsToExpiry(m.expiry, at);
  const peers::SimMerch* under = nullptr;
  for (const peers::SimMerch& u : market.Merchs())
    if (u.code == m.underlying && u.kind == peers::SimKind::Index) under = &u;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  f.impliedVolatility = f.callLessPut = nan;
  // Without an underlying index there is no spot, so the volatility and the call less put stay
  // NaN.
  if (!under) return f;
  f.spot = PanelOf(market, under->index, at).last;
  // For an American pair without dividends and a rate not below 0, call less put lies between
  // these bounds: spot 100, strike 95, rate 0.05 and one year give 5 and about 9.63.
  f.parityLow = f.spot - f.strike;
  f.parityHigh = f.spot - f.strike * std::exp(-rate * f.years);
  const Panel own = PanelOf(market, merch, at);
  f.last = own.last;
  // An untraded option's last is only its previous close, so no volatility is derived from it.
  if (own.traded) f.impliedVolatility = ImpliedVolatility(f.call, f.last, f.spot, f.strike, f.years, rate);
  for (const peers::SimMerch& o : market.Merchs()) {
    if (o.market != m.market || o.expiry != m.expiry || o.strike != m.strike || o.optionKind == m.optionKind ||
        o.optionKind.empty())
      continue;
    const Panel other = PanelOf(market, o.index, at);
    // The difference is call less put whichever of the two was asked for, and both must have
    // traded.
    if (own.traded && other.traded) f.callLessPut = f.call ? f.last - other.last : other.last - f.last;
    break;
  }
  return f;
}

std::vector<BrokerStock> BrokerStocksOf(const std::vector<const peers::SimMerch*>& merchs, uint16_t seat, int side,
                                        const QueueOf& queueOf) {
  std::vector<BrokerStock> v;
  for (const peers::SimMerch* m : merchs) {
    int times = 0;
    // a level's closing mark names no seat
    for (const peers::SimQueueItem& q : queueOf(m->index, side)) times += q.kind == 0 && q.broker == seat;
    // Merchs where the seat does not appear are left out; the others keep the order in which they
    // were passed.
    if (times) v.push_back(BrokerStock{m->code, times});
  }
  return v;
}

}  // namespace truth
