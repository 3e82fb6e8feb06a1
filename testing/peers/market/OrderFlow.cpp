// Order-flow series made from the trades: the market's minute figures over its general index's
// members, a merch's minute figures and its ticks.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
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
  const std::vector<SimBar> days = DayBars(merch, today_ - 1, 5);
  double volume = 0;
  size_t minutes = 0;
  if (!days.empty()) {
    // from the evening before the first of the days (a night session belongs to the day after it)
    const uint32_t from = days.front().time - 6 * 3600;
    for (const SimBar& b : MinuteBars(merch, today_, 100000))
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

std::vector<SimTick> QuoteMarket::Ticks(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).ticks;
}

}  // namespace peers
