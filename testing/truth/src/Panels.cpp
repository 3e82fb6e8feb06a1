// The panels' figures of the day bars and the blocks' figures of their members.
#include <algorithm>
#include <cmath>

#include "Truth.h"

namespace truth {

// Reduces bars, quotes and member lists to single figures, each function working alone with no
// shared state. CostLevel and RangePlace give NAN when their bars yield nothing. IndexFinanceOf
// weights its members by their shares, BlockDayOf averages them equally, and BlockMovesOf sorts
// them by one day's close against the bar before it.
double CostLevel(const std::vector<Bar>& days, size_t n) {
  double amount = 0, volume = 0;
  // Sizes are unsigned, so the test keeps a short history from wrapping around; all its bars are
  // used instead.
  for (size_t k = days.size() > n ? days.size() - n : 0; k < days.size(); ++k)
    amount += days[k].close * days[k].volume, volume += days[k].volume;
  return volume > 0 ? amount / volume : NAN;
}

double RangePlace(const std::vector<Bar>& days, int n, int m) {
  std::vector<double> high, low;
  for (const Bar& b : days) high.push_back(b.high), low.push_back(b.low);
  const std::vector<double> hhv = HHV(high, n), llv = LLV(low, n);
  // A window whose high equals its low stays NAN, which avoids dividing by zero. A close of 13
  // between 10 and 14 gives 75.
  std::vector<double> place(days.size(), NAN);
  for (size_t k = 0; k < days.size(); ++k)
    if (hhv[k] > llv[k]) place[k] = (days[k].close - llv[k]) / (hhv[k] - llv[k]) * 100;
  const std::vector<double> line = MA(place, m);
  return line.empty() ? NAN : line.back();
}

double LimitStep(double prevClose) {
  const float tenth = static_cast<float>(prevClose) * 0.1f;
  // Adding a half before the cast rounds a positive price's tenth to the nearest hundredth: 12.34
  // gives 1.234, then 123.9, cut to 123, so 1.23.
  return static_cast<float>(static_cast<int>(tenth * 100.f + 0.5f)) / 100.f;
}

IndexFinance IndexFinanceOf(const QuoteMarket& market, size_t index, uint32_t at) {
  IndexFinance f;
  double yuanValue = 0, earnings = 0, assets = 0;
  for (size_t m : market.Members(index)) {
    const peers::SimMerch& s = market.Merchs()[m];
    const peers::SimFinance fin = market.Finance(m);
    const std::vector<Bar> today = TodayMinutes(market, m, at);
    const double price = (today.empty() ? market.Quote(m).prevClose : today.back().close) * market.YuanPer(s.currency);
    f.shares += fin.totalShares, f.floating += fin.circulatingShares;
    f.value += fin.totalShares * price, f.floatValue += fin.circulatingShares * price;
    // Members that name a currency count in the shares and values above but stay out of the ratios
    // below.
    if (!s.currency.empty()) continue;
    // earnings per share: the finance file's slot 15
    const auto eps = fin.slots.find(15);
    yuanValue += fin.totalShares * price;
    earnings += (eps == fin.slots.end() ? 0.0 : eps->second) * fin.totalShares;
    assets += fin.netAssetsPerShare * fin.totalShares;
  }
  // The ratios divide sums, so large members weigh more: values 100 and 300 earning 10 each give
  // 20. A member without the slot adds value but no earnings.
  if (earnings > 0) f.pe = yuanValue / earnings;
  if (assets > 0) f.pb = yuanValue / assets, f.roe = earnings / assets * 100;
  return f;
}

// High 12, low 9 and close 12 give cdp 11, ah 14, nh 13, nl 10 and al 8.
Pivots PivotsOf(const Bar& bar) {
  Pivots p;
  p.cdp = (bar.high + bar.low + bar.close) / 3;
  const double range = bar.high - bar.low;
  p.ah = p.cdp + range;
  p.nh = 2 * p.cdp - bar.low;
  p.nl = 2 * p.cdp - bar.high;
  p.al = p.cdp - range;
  return p;
}

BlockDay BlockDayOf(const QuoteMarket& market, const std::vector<const peers::SimMerch*>& members, uint32_t at) {
  BlockDay b;
  b.members = members.size();
  if (members.empty()) return b;
  const uint32_t today = market.Today();
  double rise = 0, rise3 = 0;
  for (const peers::SimMerch* m : members) {
    const Panel p = PanelOf(market, m->index, at);
    // An untraded member stands at its previous close with no change, and still counts in the
    // averages' divisor.
    const double change = p.traded ? p.changePercent : 0, price = p.traded ? p.last : p.prevClose;
    rise += change;
    b.up += change > 0, b.down += change < 0;
    b.amount += p.amount, b.volume += p.volume;
    // The strict comparison keeps the earlier member on a tie, and the first one leads even when
    // it falls.
    if (!b.leader || change > b.leaderRise) b.leader = m, b.leaderRise = change;
    std::vector<Bar> days = Bars(market, m->index, Period::Day, at);
    while (!days.empty() && days.back().time >= today) days.pop_back();
    // Today's bar is already dropped, so the base is the third last finished close: after 10, 11,
    // 12, a price of 12.5 is a rise of 25 %. A shorter history starts from its oldest bar.
    const Bar* from = days.size() >= 3 ? &days[days.size() - 3] : days.empty() ? nullptr : &days.front();
    if (from && from->close > 0 && price > 0) rise3 += (price / from->close - 1) * 100;
  }
  b.rise = rise / double(members.size());
  b.rise3 = rise3 / double(members.size());
  return b;
}

BlockMoves BlockMovesOf(const QuoteMarket& market, const std::vector<const peers::SimMerch*>& members, uint32_t day) {
  BlockMoves b;
  for (const peers::SimMerch* m : members) {
    const std::vector<Bar> days = Bars(market, m->index, Period::Day);
    const auto it = std::find_if(days.begin(), days.end(), [&](const Bar& x) { return x.time == day; });
    // A member without a bar on that day, or without one before it, is left out of all three
    // counts.
    if (it == days.end() || it == days.begin()) continue;
    const double before = std::prev(it)->close, close = it->close;
    // Closes less than 0.0005 apart count as even, so tiny rounding differences do not pass for
    // moves.
    if (close > before + 5e-4) {
      ++b.up, b.inflow += it->amount;
    } else if (close < before - 5e-4) {
      ++b.down, b.outflow += it->amount;
    } else {
      ++b.even;
    }
  }
  return b;
}

}  // namespace truth
