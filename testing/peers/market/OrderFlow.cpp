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
    // (today's night session, on the evening before, is today's)
    const uint32_t from = first - 6 * 3600, to = FirstOpenOn(*FindMarket(merchs_[merch].market), today_);
    for (const SimBar& b : Minutes(merch, today_, 100000, false))
      if (b.time > from && b.time <= to) volume += b.volume, ++minutes;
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
  // (the market's own days: on its holiday the last of them is the day before)
  const std::vector<uint32_t> days = RecentTradingDays(merchs_[merch].market);
  const size_t today = OpenOn(merchs_[merch].market, today_) ? days.size() - 1 : days.size();
  std::map<int, SimOrderFlow> flows;
  const std::vector<SimBar> bars = MinuteBars(merch, today_ - 1, 100000);
  for (int d = 1; d <= 10 && static_cast<size_t>(d) <= today; ++d) {
    const size_t at = today - static_cast<size_t>(d);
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

std::vector<QuoteMarket::SimShortEvent> QuoteMarket::ShortTermEvents(size_t merch) const {
  std::vector<SimShortEvent> out;
  if (merch >= merchs_.size() || merchs_[merch].kind == SimKind::Index) return out;
  const std::vector<SimTick> ticks = Ticks(merch);
  size_t before = 0;  // the trades before the minute that ended five minutes before the trade
  bool up = true, down = true;  // armed: a move makes an event, then again once it came back halfway
  for (size_t k = 0; k < ticks.size(); ++k) {
    const SimTick& t = ticks[k];
    auto add = [&](uint8_t kind, bool sell, float change) {
      SimShortEvent e;
      e.time = t.time, e.price = t.price, e.volume = t.volume, e.kind = kind, e.sell = sell ? 1 : 0;
      e.change = change, e.tick = k;
      out.push_back(e);
    };
    if (t.amount >= kShortTermTrade)
      add(0, t.direction == 1, 0.f);
    else if (OrderClass(t.amount) == 0)
      add(1, t.direction == 1, 0.f);
    const uint32_t end = t.time >= 300 ? (t.time - 300) / 60 * 60 : 0;
    while (before < k && ticks[before].time < end) ++before;
    const float ref = before ? ticks[before - 1].price : ticks.front().price;
    const float now = ref > 0 ? (t.price - ref) / ref * 100.f : 0.f;
    if (now >= kRapidMove && up) add(2, false, now), up = false;
    if (now <= -kRapidMove && down) add(2, true, now), down = false;
    if (now < kRapidMove / 2) up = true;
    if (now > -kRapidMove / 2) down = true;
  }
  return out;
}

void QuoteMarket::NoteBook(size_t i) {
  Live& l = live_[i];
  if (l.todayMinutes.empty() || merchs_[i].kind == SimKind::Index) return;
  std::array<float, 2> sums{};
  for (int k = 0; k < 5; ++k) sums[0] += l.quote.bid[k].volume, sums[1] += l.quote.ask[k].volume;
  if (l.books.size() < l.todayMinutes.size()) l.books.resize(l.todayMinutes.size(), {-1.f, -1.f});
  l.books[l.todayMinutes.size() - 1] = sums;
}

std::array<float, 2> QuoteMarket::CaughtUpBook(size_t i, uint32_t time) const {
  const SimMerch& m = merchs_[i];
  const uint32_t unit = LotOf(m, *FindMarket(m.market));
  Rng rng{Hash(0x424B, i, time)};
  std::array<float, 2> sums{};
  for (int k = 0; k < 10; ++k) {
    const float bid = static_cast<float>((1 + rng.Below(200)) * unit);
    rng.Below(50);
    const float ask = static_cast<float>((1 + rng.Below(200)) * unit);
    rng.Below(50);
    if (k < 5) sums[0] += bid, sums[1] += ask;
  }
  return sums;
}

std::vector<QuoteMarket::SimTrendIndex> QuoteMarket::TrendIndex(size_t merch) const {
  std::vector<SimTrendIndex> out;
  if (merch >= merchs_.size()) return out;
  const float past = PastMinuteVolume(merch);
  std::lock_guard<std::mutex> g(lock_);
  const Live& l = live_[merch];
  const bool book = merchs_[merch].kind != SimKind::Index;
  double volume = 0;
  for (size_t k = 0; k < l.todayMinutes.size(); ++k) {
    const SimBar& b = l.todayMinutes[k];
    volume += b.volume;
    SimTrendIndex r;
    r.time = b.time + 60;
    if (past > 0.f) r.volumeRatio = static_cast<float>(volume / static_cast<double>(k + 1)) / past;
    if (book) {
      const std::array<float, 2> sums =
          k < l.books.size() && l.books[k][0] >= 0.f ? l.books[k] : CaughtUpBook(merch, r.time);
      r.bid = sums[0], r.ask = sums[1];
    }
    out.push_back(r);
  }
  return out;
}

std::vector<QuoteMarket::SimMinuteBS> QuoteMarket::MinuteBuySell(size_t merch) const {
  std::vector<SimMinuteBS> out;
  if (merch >= merchs_.size()) return out;
  for (const SimTick& t : Ticks(merch)) {
    const uint32_t end = t.time - t.time % 60 + 60;
    if (out.empty() || out.back().time != end) out.push_back(SimMinuteBS{end, 0.f, 0.f});
    (t.direction == 1 ? out.back().sell : out.back().buy) += t.volume;
  }
  return out;
}

std::vector<SimTick> QuoteMarket::Ticks(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).ticks;
}

}  // namespace peers
