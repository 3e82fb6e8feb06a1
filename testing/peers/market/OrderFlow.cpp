// Order-flow series made from the trades: the market's minute figures over its general index's
// members, a merch's minute figures and its ticks.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <tuple>

#include "market/SimCommon.h"

namespace peers {
using namespace sim;

std::vector<size_t> QuoteMarket::GeneralMembers(uint16_t market) const {
  const SimMerch* general = market == 0 ? Find(0, "000001") : market == 1000 ? Find(1000, "399001") : nullptr;
  if (general && members_.count(general->index)) return members_.at(general->index);
  std::vector<size_t> v;
  for (const SimMerch* m : MerchsOf(market))
    if (!members_.count(m->index)) v.push_back(m->index);
  return v;
}

std::vector<QuoteMarket::SimGeneral> QuoteMarket::General(uint16_t market) const {
  const std::vector<size_t> members = GeneralMembers(market);
  std::vector<SimGeneral> out;
  if (members.empty()) return out;
  std::lock_guard<std::mutex> g(lock_);
  const SimMarket& mk = *FindMarket(merchs_[members.front()].market);
  for (const SimSession& s : mk.sessions) {
    if (s.close <= s.open) continue;
    for (uint32_t t = today_ + s.open; t < today_ + s.close && t < now_; t += 60) {
      SimGeneral r;
      r.time = t;
      out.push_back(r);
    }
  }
  for (size_t m : members) {
    const SimQuote& mq = live_[m].quote;
    const std::vector<SimBar>& bars = live_[m].todayMinutes;
    size_t at = 0;
    float close = mq.prevClose, volume = 0, amount = 0;
    for (SimGeneral& r : out) {
      float moved = 0;
      int dir = 0;
      while (at < bars.size() && bars[at].time <= r.time) {
        const SimBar& b = bars[at++];
        close = b.close;
        volume += b.volume;
        amount += b.amount;
        if (b.time == r.time) {
          moved = b.volume;
          dir = b.close > b.open ? 1 : b.close < b.open ? -1 : 0;
        }
      }
      if (mq.prevClose <= 0) continue;
      r.lead += close / mq.prevClose - 1.f;
      if (dir > 0) r.buy += moved;
      if (dir < 0) r.sell += moved;
      ++(close > mq.prevClose ? r.rise : close < mq.prevClose ? r.fall : r.even);
      ++r.count;
      r.volume += volume;
      r.amount += amount;
    }
  }
  for (SimGeneral& r : out)
    if (r.count) r.lead /= static_cast<float>(r.count);
  return out;
}

float QuoteMarket::PastMinuteVolume(size_t merch) const {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (members_.count(merch)) return 0.f;  // an index's volume is its members'
    if (auto it = pastMinuteVolume_.find(merch); it != pastMinuteVolume_.end()) return it->second;
  }
  uint32_t first = 0;
  {
    // the first of the five days before today
    std::lock_guard<std::mutex> g(lock_);
    const std::vector<SimBar>& all = Days(merch).bars;
    auto end =
        std::upper_bound(all.begin(), all.end(), today_ - 1, [](uint32_t t, const SimBar& b) { return t < b.time; });
    if (end != all.begin()) first = std::prev(end, std::min<long>(5, end - all.begin()))->time;
  }
  double volume = 0;
  size_t minutes = 0;
  if (first) {
    // from the evening before the first of the days (a night session belongs to the day after it);
    // volumes only, which need no trades of the days before
    const uint32_t from = first - 6 * 3600;
    for (const SimBar& b : Minutes(merch, today_, 100000, false))
      if (b.time > from) volume += b.volume, ++minutes;
  }
  const float average = minutes ? static_cast<float>(volume / static_cast<double>(minutes)) : 0.f;
  std::lock_guard<std::mutex> g(lock_);
  pastMinuteVolume_[merch] = average;
  return average;
}

void QuoteMarket::MinuteFigures(size_t merch, float pastMinuteVolume, SimQuote& q) const {
  q.volumeRatio = q.speed = 0.f;
  const Live& l = live_.at(merch);
  const std::vector<SimBar>& bars = l.todayMinutes;
  if (bars.empty() || members_.count(merch)) return;
  if (pastMinuteVolume > 0.f)
    q.volumeRatio = q.volumeTotal / static_cast<float>(bars.size()) / pastMinuteVolume;
  // the minute bars are kept stamped with their start: the last one that ended five minutes ago
  float before = l.dayOpen;
  for (auto b = bars.rbegin(); b != bars.rend(); ++b)
    if (b->time + 60 + 300 <= now_) {
      before = b->close;
      break;
    }
  if (before > 0.f && q.last > 0.f) q.speed = (q.last - before) / before * 100.f;
}

int QuoteMarket::OrderClass(float amount) {
  return amount >= kExtraLargeOrder ? 0 : amount >= kLargeOrder ? 1 : amount >= kMediumOrder ? 2 : 3;
}

QuoteMarket::SimOrderFlow& QuoteMarket::SimOrderFlow::operator+=(const SimOrderFlow& o) {
  for (size_t k = 0; k < 4; ++k) {
    buyVolume[k] += o.buyVolume[k];
    sellVolume[k] += o.sellVolume[k];
    buyAmount[k] += o.buyAmount[k];
    sellAmount[k] += o.sellAmount[k];
  }
  trades += o.trades;
  return *this;
}

namespace {

void AddTrade(QuoteMarket::SimOrderFlow& f, float volume, float amount, bool buy) {
  const size_t k = static_cast<size_t>(QuoteMarket::OrderClass(amount));
  (buy ? f.buyVolume : f.sellVolume)[k] += volume;
  (buy ? f.buyAmount : f.sellAmount)[k] += amount;
  ++f.trades;
}

}  // namespace

QuoteMarket::SimOrderFlow QuoteMarket::DayOrderFlow(size_t merch, int back) const {
  SimOrderFlow f;
  if (merch >= merchs_.size() || back < 0 || back > 10) return f;
  if (back == 0) {
    for (const SimTick& t : Ticks(merch)) AddTrade(f, t.volume, t.amount, t.direction != 1);
    return f;
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    if (auto it = pastOrderFlow_.find({merch, back}); it != pastOrderFlow_.end()) return it->second;
  }
  // every day before today at once, from one pass over the minute bars: a day's bars are those
  // after the evening before it (a night session belongs to the day after)
  const std::vector<uint32_t> days = RecentTradingDays();
  std::map<int, SimOrderFlow> flows;
  const std::vector<SimBar> bars = MinuteBars(merch, today_ - 1, 100000);
  for (int d = 1; d <= 10 && static_cast<size_t>(d) < days.size(); ++d) {
    const size_t at = days.size() - 1 - static_cast<size_t>(d);
    const uint32_t day = days[at], before = at ? days[at - 1] : day - 3 * kDay;
    SimOrderFlow& f = flows[d];
    for (const SimBar& b : bars) {
      if (b.time <= before + 18 * 3600 || b.time > day + 18 * 3600 || b.volume <= 0) continue;
      for (int k = 0; k < 20; ++k) AddTrade(f, b.volume / 20.f, b.amount / 20.f, b.close >= b.open);
    }
  }
  std::lock_guard<std::mutex> g(lock_);
  for (const auto& [d, day] : flows) pastOrderFlow_[{merch, d}] = day;
  return flows[back];
}

QuoteMarket::SimOrderFlow QuoteMarket::OrderFlow(size_t merch, int days) const {
  SimOrderFlow f;
  for (int back = 0; back < std::min(days, 11); ++back) f += DayOrderFlow(merch, back);
  return f;
}

std::vector<SimTick> QuoteMarket::LargeTrades(size_t merch) const {
  std::vector<SimTick> out;
  for (const SimTick& t : Ticks(merch))
    if (OrderClass(t.amount) <= 1) out.push_back(t);
  return out;
}

std::vector<SimTick> QuoteMarket::Ticks(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).ticks;
}

}  // namespace peers
