// Stocks and indices: the day walk and its history, today's minutes and trades, quotes, an index
// from its members, and a stock's share and finance figures.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

#include "market/Holidays.h"
#include "market/SimCommon.h"

namespace peers {
using namespace sim;

namespace {

// The close of a member's minute bar at t (or of the last before it), `none` without one.
float CloseAt(const std::vector<SimBar>& bars, uint32_t t, float none) {
  auto it = std::upper_bound(bars.begin(), bars.end(), t, [](uint32_t v, const SimBar& b) { return v < b.time; });
  return it == bars.begin() ? none : std::prev(it)->close;
}

}  // namespace

void QuoteMarket::LinkMembers() {
  auto of = [&](uint16_t market, size_t first = 0, size_t count = SIZE_MAX) {
    std::vector<size_t> v;
    const std::vector<const SimMerch*> all = MerchsOf(market);
    for (size_t k = first; k < all.size() && k - first < count; ++k) v.push_back(all[k]->index);
    return v;
  };
  auto link = [&](uint16_t market, const char* code, std::initializer_list<std::vector<size_t>> parts) {
    const SimMerch* index = Find(market, code);
    if (!index) return;
    std::vector<size_t>& v = members_[index->index];
    for (const std::vector<size_t>& p : parts) v.insert(v.end(), p.begin(), p.end());
  };
  if (layout_ == Layout::Exchange) {
    link(0, "000001", {of(1), of(2), of(3)});
    link(0, "000002", {of(1)});
    link(0, "000003", {of(2)});
    link(0, "000016", {of(1, 0, 50)});
    link(0, "000300", {of(1), of(1001)});
    link(1000, "399001", {of(1001), of(1002), of(1004), of(1008)});
    link(1000, "399006", {of(1008)});
    link(1000, "399101", {of(1004)});
    link(1000, "399102", {of(1008)});
    link(2006, "HSI", {of(2002)});
    link(2006, "HSCEI", {of(2002, 0, 20)});
    link(2006, "HSICC", {of(2002), of(2003)});
    link(2006, "HHICC", {of(2003)});
  } else {
    // the first two over each exchange, the rest over twenty of one of them
    char code[16];
    for (int k = 1; k <= 12; ++k) {
      std::snprintf(code, sizeof code, "IX%04d", k);
      const uint16_t market = k % 2 ? 0 : 1000;
      if (k <= 2)
        link(5, code, {of(market)});
      else
        link(5, code, {of(market, static_cast<size_t>((k - 3) / 2 * 20) % 120, 20)});
    }
  }
  weight_.assign(merchs_.size(), 0.f);
}

float QuoteMarket::MemberShares(size_t merch) const {
  if (auto it = finance_.find(merch); it != finance_.end()) return it->second.totalShares;
  SimFinance f;
  ShareFigures(merch, f);
  return f.totalShares;
}

void QuoteMarket::WeighMembers() {
  weight_.resize(merchs_.size(), 0.f);
  for (const auto& [index, members] : members_)
    for (size_t m : members) weight_[m] = MemberShares(m) * live_[m].quote.prevClose;
}

void QuoteMarket::LevelFromMembers(size_t index, std::vector<SimBar>& bars) const {
  const float tick = FindMarket(merchs_[index].market)->tick;
  struct Member {
    const std::vector<SimBar>* days;
    float shares;
    size_t at;  // its first day on or after the index's day
  };
  std::vector<Member> members;
  for (size_t m : members_.at(index)) members.push_back({&Days(m).bars, MemberShares(m), 0});
  const size_t kept = bars.size() > 10 ? bars.size() - 10 : 0;
  float level = merchs_[index].basePrice;
  for (size_t k = 0; k < bars.size(); ++k) {
    SimBar& b = bars[k];
    double w = 0, rise = 0, openRise = 0, above = 0, below = 0;
    size_t traded = 0;
    for (Member& x : members) {
      const std::vector<SimBar>& d = *x.days;
      while (x.at < d.size() && d[x.at].time < b.time) ++x.at;
      if (x.at == 0 || d[x.at - 1].close <= 0) continue;  // not listed yet
      const float prev = d[x.at - 1].close, weight = x.shares * prev;
      w += weight;
      if (x.at == d.size() || d[x.at].time != b.time) continue;  // closed that day: where it stood
      const SimBar& day = d[x.at];
      rise += weight * (day.close / prev - 1.0);
      openRise += weight * ((day.open > 0 ? day.open : prev) / prev - 1.0);
      above += weight * (day.high - std::max(day.open, day.close)) / prev;
      below += weight * (std::min(day.open, day.close) - day.low) / prev;
      ++traded;
    }
    if (w <= 0) {
      b.open = b.high = b.low = b.close = b.avg = level;
      continue;
    }
    b.open = RoundTo(level * (1.0 + openRise / w), tick);
    b.close = RoundTo(level * (1.0 + rise / w), tick);
    // (the members' reaches beyond their opens and closes, which their moves in the day offset)
    const double spread = traded ? level / w / std::sqrt(static_cast<double>(traded)) : 0.0;
    b.high = std::max({RoundTo(std::max(b.open, b.close) + above * spread, tick), b.open, b.close});
    b.low = std::min({RoundTo(std::min(b.open, b.close) - below * spread, tick), b.open, b.close});
    if (k >= kept) {
      const std::vector<SimBar> minutes = IndexDayMinutes(index, b, level, false);
      if (!minutes.empty()) {
        b.high = b.low = b.open;
        for (const SimBar& m : minutes) b.high = std::max(b.high, m.high), b.low = std::min(b.low, m.low);
        b.close = minutes.back().close;
      }
    }
    b.avg = RoundTo((b.open + b.high + b.low + b.close) / 4.0, tick);
    level = b.close;
  }
}

std::vector<SimBar> QuoteMarket::IndexDayMinutes(size_t index, const SimBar& day, float prevClose,
                                                 bool amounts) const {
  const SimMarket& mk = *FindMarket(merchs_[index].market);
  struct Member {
    float prev, weight;
    std::vector<SimBar> minutes;
  };
  std::vector<Member> members;
  for (size_t m : members_.at(index)) {
    const std::vector<SimBar>& d = Days(m).bars;
    auto at = std::lower_bound(d.begin(), d.end(), day.time, [](const SimBar& x, uint32_t v) { return x.time < v; });
    if (at == d.begin() || std::prev(at)->close <= 0) continue;
    Member x{std::prev(at)->close, 0.f, {}};
    x.weight = MemberShares(m) * x.prev;
    if (at != d.end() && at->time == day.time)
      x.minutes = amounts ? PastDayMinutes(m, *at) : DayMinutes(m, *at, false);
    members.push_back(std::move(x));
  }
  std::vector<SimBar> bars;
  double traded = 0, level = 0;
  for (const SimSession& s : mk.sessions) {
    if (s.close <= s.open) continue;
    for (uint32_t t = day.time + s.open; t < day.time + s.close; t += 60) {
      double w = 0, rise = 0;
      SimBar b;
      b.time = t;
      for (const Member& x : members) {
        w += x.weight;
        rise += x.weight * (CloseAt(x.minutes, t, x.prev) / x.prev - 1.0);
        auto at = std::lower_bound(x.minutes.begin(), x.minutes.end(), t,
                                   [](const SimBar& y, uint32_t v) { return y.time < v; });
        if (at != x.minutes.end() && at->time == t) {
          b.volume += at->volume;
          b.amount += at->amount;
        }
      }
      if (w <= 0) return {};
      b.volume /= kIndexUnit;
      b.open = bars.empty() ? day.open : bars.back().close;
      b.close = RoundTo(prevClose * (1.0 + rise / w), mk.tick);
      b.high = std::max(b.open, b.close);
      b.low = std::min(b.open, b.close);
      traded += b.volume;
      level += static_cast<double>(b.close) * b.volume;
      b.avg = traded > 0 ? RoundTo(level / traded, mk.tick) : b.close;
      bars.push_back(b);
    }
  }
  return bars;
}

std::vector<size_t> QuoteMarket::Members(size_t index) const {
  auto it = members_.find(index);
  return it == members_.end() ? std::vector<size_t>() : it->second;
}

void QuoteMarket::DeriveQuote(size_t index) {
  const SimMarket& mk = *FindMarket(merchs_[index].market);
  SimQuote& q = live_[index].quote;
  double w = 0, rise = 0, openRise = 0, volume = 0, amount = 0;
  bool opened = false;
  for (size_t m : members_[index]) {
    const SimQuote& mq = live_[m].quote;
    if (mq.prevClose <= 0) continue;
    w += weight_[m];
    rise += weight_[m] * (mq.last / mq.prevClose - 1.0);
    openRise += weight_[m] * ((mq.open > 0 ? mq.open : mq.prevClose) / mq.prevClose - 1.0);
    opened = opened || mq.open > 0;
    volume += mq.volumeTotal;
    amount += mq.amount;
  }
  if (w <= 0) return;
  if (!opened) {
    q.last = q.prevClose;
    return;
  }
  q.last = RoundTo(q.prevClose * (1.0 + rise / w), mk.tick);
  if (q.open == 0) q.open = q.high = q.low = RoundTo(q.prevClose * (1.0 + openRise / w), mk.tick);
  q.high = std::max(q.high, q.last);
  q.low = std::min(q.low, q.last);
  q.volumeTotal = static_cast<float>(volume) / kIndexUnit;
  q.amount = static_cast<float>(amount);
  DeriveAverage(index);
}

void QuoteMarket::DeriveAverage(size_t index) {
  const SimMarket& mk = *FindMarket(merchs_[index].market);
  SimQuote& q = live_[index].quote;
  // the average of an index is the level its volume traded at
  double traded = 0, level = 0;
  for (const SimBar& b : live_[index].todayMinutes) {
    traded += b.volume;
    level += static_cast<double>(b.close) * b.volume;
  }
  q.avg = traded > 0 ? RoundTo(level / traded, mk.tick) : q.last;
}

void QuoteMarket::DeriveMinutes(size_t index, uint32_t time) {
  const SimMarket& mk = *FindMarket(merchs_[index].market);
  Live& l = live_[index];
  SimQuote& q = l.quote;
  for (const SimSession& s : mk.sessions) {
    if (s.close <= s.open) continue;
    for (uint32_t t = today_ + s.open; t < today_ + s.close && t + 60 <= time; t += 60) {
      if (!l.todayMinutes.empty() && t <= l.todayMinutes.back().time) continue;
      double w = 0, rise = 0;
      SimBar b;
      b.time = t;
      for (size_t m : members_[index]) {
        const SimQuote& mq = live_[m].quote;
        if (mq.prevClose <= 0) continue;
        const std::vector<SimBar>& bars = live_[m].todayMinutes;
        w += weight_[m];
        rise += weight_[m] * (CloseAt(bars, t, mq.prevClose) / mq.prevClose - 1.0);
        auto at = std::lower_bound(bars.begin(), bars.end(), t, [](const SimBar& x, uint32_t v) { return x.time < v; });
        if (at != bars.end() && at->time == t) {
          b.volume += at->volume;
          b.amount += at->amount;
        }
      }
      if (w <= 0) return;
      b.volume /= kIndexUnit;
      if (q.open == 0) DeriveQuote(index);  // the day opens where the members opened
      if (q.open == 0) q.open = q.high = q.low = q.last;
      // the minute opens at the last minute's close (the day's open first); q.last is the index now
      const float before = l.todayMinutes.empty() ? q.open : l.todayMinutes.back().close;
      b.open = before;
      b.close = RoundTo(q.prevClose * (1.0 + rise / w), mk.tick);
      b.high = std::max(b.open, b.close);
      b.low = std::min(b.open, b.close);
      const int move = b.close > before ? 1 : b.close < before ? -1 : 0;
      q.high = std::max(q.high, b.high);
      q.low = std::min(q.low, b.low);
      q.volumeCur = b.volume;
      l.todayMinutes.push_back(b);
      DeriveQuote(index);
      l.todayMinutes.back().avg = q.avg;
      SimTick tick;
      tick.time = t + 59;
      tick.number = static_cast<uint8_t>(l.ticks.size() % 64);
      tick.price = b.close;
      tick.volume = b.volume;
      tick.amount = b.amount;
      tick.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
      l.ticks.push_back(tick);
    }
  }
  q.time = time;
}

double QuoteMarket::DayMove(size_t merch) const { return merch == rate_ ? 0.002 : 0.04; }

float QuoteMarket::DayVolume(size_t merch, uint32_t draw) const {
  const SimMerch& m = merchs_[merch];
  if (m.kind == SimKind::Index) return static_cast<float>(100000 + draw);
  const SimMarket& mk = *FindMarket(m.market);
  uint32_t seconds = 0;
  for (const SimSession& s : mk.sessions) seconds += s.close > s.open ? s.close - s.open : s.close + kDay - s.open;
  return DayVolumeOf(seconds, LotOf(m, mk), draw);
}

namespace {

// Where a merch's walk stood before a day: its draws, close and weekdays walked so far. A walk
// follows from its inputs alone (the seed, the merch's place, price, kind, lot, its market's tick
// and sessions), so the places it passes are kept for the process under them: a walk to a later
// day starts at the last kept place before it instead of in 2015, and every market a program
// starts on the same seed (one a case) walks its merchs' years once.
struct WalkPlace {
  uint32_t day = 0;
  uint64_t draws = 0;
  double close = 0;
  uint32_t weekdays = 0;
};
// a place is kept every this many weekdays
constexpr uint32_t kWalkPlaceEvery = 64;
using WalkKey = std::tuple<uint64_t, size_t, uint32_t, uint32_t, int, uint32_t, uint32_t, bool>;

struct WalkPlaces {
  std::mutex lock;
  std::map<WalkKey, std::vector<WalkPlace>> places;  // a walk's places, the n-th after n·kWalkPlaceEvery weekdays
};

WalkPlaces& KeptWalkPlaces() {
  static WalkPlaces& kept = *new WalkPlaces;  // (never destroyed: a server thread may still ask while the program ends)
  return kept;
}

uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

template <class OnBar>
void QuoteMarket::WalkDays(size_t merch, uint32_t end, OnBar&& onBar, uint32_t from) const {
  const SimMerch& m = merchs_[merch];
  const float tick = FindMarket(m.market)->tick;
  // the day volume of a draw, the sessions counted once
  const SimMarket& vmk = *FindMarket(m.market);
  uint32_t seconds = 0;
  for (const SimSession& s : vmk.sessions) seconds += s.close > s.open ? s.close - s.open : s.close + kDay - s.open;
  const uint32_t lot = LotOf(m, vmk);
  auto volumeOf = [&](uint32_t draw) {
    return m.kind == SimKind::Index ? static_cast<float>(100000 + draw) : DayVolumeOf(seconds, lot, draw);
  };
  // every input of the walk
  const WalkKey key{seed_,   merch, FloatBits(m.basePrice), FloatBits(tick), static_cast<int>(m.kind),
                    seconds, lot,   merch == rate_};
  WalkPlace at{kHistoryStart, Hash(0x4B4C, merch), m.basePrice, 0};
  size_t kept = 0;
  WalkPlaces& places = KeptWalkPlaces();
  {
    std::lock_guard<std::mutex> g(places.lock);
    if (auto it = places.places.find(key); it != places.places.end()) {
      const std::vector<WalkPlace>& v = it->second;
      kept = v.size();
      auto after = std::upper_bound(v.begin(), v.end(), from, [](uint32_t d, const WalkPlace& p) { return d < p.day; });
      if (after != v.begin()) at = *std::prev(after);
    }
  }
  std::vector<WalkPlace> passed;
  Rng rng{at.draws};
  double close = at.close;
  uint32_t weekdays = at.weekdays;
  const SimMarket* mk = FindMarket(m.market);
  for (uint32_t d = at.day; d < end; d += kDay) {
    if (!IsWeekday(d)) continue;
    const bool openDay = !(mk && IsHoliday(mk->region, d));
    if (weekdays && weekdays % kWalkPlaceEvery == 0 && weekdays / kWalkPlaceEvery > kept)
      passed.push_back({d, rng.s, close, weekdays});
    ++weekdays;
    SimBar b;
    b.time = d;
    const double open = close * (1.0 + (rng.Unit() - 0.5) * (merch == rate_ ? 0.0005 : 0.01));
    double next = close * (1.0 + (rng.Unit() - 0.5) * DayMove(merch));
    // keep a long walk inside sensible bounds
    if (next < m.basePrice * 0.2) next = m.basePrice * 0.2;
    if (next > m.basePrice * 5.0) next = m.basePrice * 5.0;
    b.open = RoundTo(open, tick);
    b.close = RoundTo(next, tick);
    // the day's range reaches up to half its largest move beyond its open and close
    const double up = rng.Unit(), reach = DayMove(merch) / 2;
    b.high = RoundTo(std::max(b.open, b.close) * (1.0 + up * reach), tick);
    b.low = RoundTo(std::min(b.open, b.close) * (1.0 - rng.Unit() * reach), tick);
    if (b.high == b.low) {  // a share too cheap to move by a tick that day still trades a tick apart
      if (up < 0.5 && b.low > tick)
        b.low = RoundTo(b.low - tick, tick);
      else
        b.high = RoundTo(b.high + tick, tick);
    }
    b.volume = volumeOf(rng.Below(1000000));
    b.avg = RoundTo((b.open + b.high + b.low + b.close) / 4.0, tick);
    b.amount = std::round(b.volume * b.avg);
    b.hold = m.kind == SimKind::Future || m.kind == SimKind::Option ? static_cast<float>(20000 + rng.Below(5000)) : 0.f;
    b.count1 = static_cast<uint16_t>(rng.Below(5000));
    b.count2 = 0;
    // a market closed for its holiday writes no bar; the walk goes on across it
    if (openDay) onBar(b, weekdays);
    close = b.close;
  }
  if (passed.empty()) return;
  std::lock_guard<std::mutex> g(places.lock);
  if (places.places.size() >= 100000) places.places.clear();  // (a few layouts and seeds hold a few thousand)
  std::vector<WalkPlace>& v = places.places[key];
  for (const WalkPlace& p : passed)  // (another thread may have kept some meanwhile)
    if (p.weekdays / kWalkPlaceEvery == v.size() + 1) v.push_back(p);
}

void QuoteMarket::WalkDaysTo(size_t merch, const std::function<void(const SimBar&)>& onBar) const {
  WalkDays(merch, walkEnd_, [&](const SimBar& b, uint32_t) { onBar(b); });
}

namespace {

// An index's walked days follow from the seed, the layout and the day the walk ends (its members'
// walks and shares): kept for the process, as every market a program starts makes them at its start.
struct KeptIndices {
  std::mutex lock;
  std::map<std::tuple<uint64_t, int, size_t, uint32_t, size_t>, std::vector<SimBar>> days;
};

KeptIndices& KeptIndexWalks() {
  static KeptIndices& kept = *new KeptIndices;  // (never destroyed: a server thread may still ask while the program ends)
  return kept;
}

}  // namespace

bool QuoteMarket::KeptIndexDays(size_t index, std::vector<SimBar>& bars) const {
  for (size_t m : members_.at(index))
    if (finance_.count(m)) return false;  // weighed by shares of its own
  KeptIndices& kept = KeptIndexWalks();
  std::lock_guard<std::mutex> g(kept.lock);
  auto it = kept.days.find({seed_, static_cast<int>(layout_), index, walkEnd_, members_.at(index).size()});
  if (it == kept.days.end() || it->second.size() != bars.size()) return false;
  bars = it->second;
  return true;
}

void QuoteMarket::KeepIndexDays(size_t index, const std::vector<SimBar>& bars) const {
  for (size_t m : members_.at(index))
    if (finance_.count(m)) return;
  KeptIndices& kept = KeptIndexWalks();
  std::lock_guard<std::mutex> g(kept.lock);
  if (kept.days.size() >= 1000) kept.days.clear();  // (a program of a few layouts and days holds some ten)
  kept.days[{seed_, static_cast<int>(layout_), index, walkEnd_, members_.at(index).size()}] = bars;
}

const QuoteMarket::WalkedDays& QuoteMarket::Days(size_t merch) const {
  // built on the first question about a merch's days, never for every merch up front
  auto it = days_.find(merch);
  if (it != days_.end()) return it->second;
  std::vector<SimBar> bars;
  if (!listedOn_.count(merch)) {  // a month listed since the start has no day before it
    bars.reserve((today_ - kHistoryStart) / kDay * 5 / 7 + 1);
    WalkDays(merch, walkEnd_, [&](const SimBar& b, uint32_t) { bars.push_back(b); });
  }
  FollowAShare(merch, bars);
  FollowUnderlying(merch, bars);
  ScaleToClose(merch, bars);
  if (auto it = members_.find(merch); it != members_.end() && !KeptIndexDays(merch, bars)) {
    // an index trades what its members trade: each day their volumes in hundreds (and their amounts,
    // which History takes from its members' History)
    std::vector<double> volume(bars.size()), amount(bars.size());
    for (size_t member : it->second) {
      const std::vector<SimBar>& days = Days(member).bars;
      size_t k = 0;
      for (const SimBar& d : days) {
        while (k < bars.size() && bars[k].time < d.time) ++k;
        if (k == bars.size()) break;
        if (bars[k].time != d.time) continue;
        volume[k] += d.volume;
        amount[k] += d.amount;
      }
    }
    for (size_t k = 0; k < bars.size(); ++k) {
      bars[k].volume = static_cast<float>(volume[k] / kIndexUnit);
      bars[k].amount = static_cast<float>(amount[k]);
    }
    LevelFromMembers(merch, bars);
    KeepIndexDays(merch, bars);
  }
  const size_t walked = bars.size();
  // and the days traded since the start as they were traded
  if (auto it = tradedDays_.find(merch); it != tradedDays_.end())
    for (const SimBar& b : it->second)
      if (bars.empty() || bars.back().time < b.time) bars.push_back(b);
  return days_.emplace(merch, WalkedDays{std::move(bars), walked}).first->second;
}

const std::vector<SimBar>& QuoteMarket::History(size_t merch) const {
  auto it = history_.find(merch);
  if (it != history_.end()) return it->second;
  const WalkedDays& days = Days(merch);
  std::vector<SimBar> bars = days.bars;
  if (auto it = members_.find(merch); it != members_.end()) {
    // an index's amounts are its members' as they traded
    std::vector<double> amount(days.walked);
    for (size_t member : it->second) {
      const std::vector<SimBar>& memberDays = History(member);
      size_t k = 0;
      for (const SimBar& d : memberDays) {
        while (k < days.walked && bars[k].time < d.time) ++k;
        if (k == days.walked) break;
        if (bars[k].time != d.time) continue;
        amount[k] += d.amount;
      }
    }
    for (size_t k = 0; k < days.walked; ++k) bars[k].amount = static_cast<float>(amount[k]);
  } else {
    // the days whose minutes are kept are worth what their trades came to (older days about
    // their volume at their average)
    for (size_t k = days.walked > 10 ? days.walked - 10 : 0; k < days.walked; ++k)
      bars[k].amount = TradedAmount(merch, bars[k]);
  }
  return history_.emplace(merch, std::move(bars)).first->second;
}

SimBar QuoteMarket::WalkBar(size_t merch, uint32_t day) const {
  SimBar bar;
  WalkDays(
      merch, day + 1, [&](const SimBar& b, uint32_t) { bar = b; }, day);
  for (const SimAHPair& p : ahPairs_)
    if (p.h == merch && rate_ < merchs_.size()) FollowBar(merch, p.discount, bar, WalkBar(p.a, day), WalkBar(rate_, day));
  return bar;
}

SimBar QuoteMarket::LastDay(size_t merch) const {
  if (listedOn_.count(merch)) return SimBar();  // listed since the start: no day before it
  // the walk's last days, the close and open interest only (the start of every server needs them)
  bool followed = FollowsDays(merch) || members_.count(merch);  // (an index's level is its members')
  for (const SimAHPair& p : ahPairs_) followed = followed || p.h == merch;
  if (followed) {
    const std::vector<SimBar>& days = Days(merch).bars;
    return days.empty() ? SimBar() : days.back();
  }
  const float tick = FindMarket(merchs_[merch].market)->tick;
  SimBar last;
  // (three weeks before the end hold a trading day, a week's holiday among them)
  WalkDays(
      merch, walkEnd_,
      [&](const SimBar& b, uint32_t) {
        last.time = b.time;
        last.close = b.close;
        last.hold = b.hold;
      },
      walkEnd_ >= kHistoryStart + 21 * kDay ? walkEnd_ - 21 * kDay : kHistoryStart);
  if (auto it = closeAt_.find(merch); it != closeAt_.end() && last.time) last.close = RoundTo(it->second, tick);
  // then the days traded since the start
  if (auto it = tradedDays_.find(merch); it != tradedDays_.end() && !it->second.empty()) {
    last.time = it->second.back().time;
    last.close = it->second.back().close;
    last.hold = it->second.back().hold;
  }
  return last;
}

std::vector<SimBar> QuoteMarket::DayBars(size_t merch, uint32_t time, uint32_t count) const {
  std::lock_guard<std::mutex> g(lock_);
  const std::vector<SimBar>& all = History(merch);
  auto end = std::upper_bound(all.begin(), all.end(), time, [](uint32_t t, const SimBar& b) { return t < b.time; });
  const size_t n = std::min<size_t>(count, static_cast<size_t>(end - all.begin()));
  return std::vector<SimBar>(end - static_cast<long>(n), end);
}

std::vector<SimExRight> QuoteMarket::ExRights(size_t) const {
  SimExRight bonus, cash;
  bonus.date = 20190614;
  bonus.bonusShares = 10000;
  cash.date = 20200701;
  cash.cashDividend = 2000;
  return {bonus, cash};
}

std::vector<SimBar> QuoteMarket::TodayMinuteBars(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<SimBar> bars;
  if (merch < live_.size()) bars = live_[merch].todayMinutes;
  for (SimBar& b : bars) b.time += 60;
  return bars;
}

SimBar QuoteMarket::TodayBar(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return TodayBarLocked(merch);
}

SimBar QuoteMarket::TodayBarLocked(size_t merch) const {
  SimBar d;
  if (merch >= live_.size()) return d;
  const Live& l = live_[merch];
  if (l.todayMinutes.empty()) return d;
  d.time = today_;
  d.open = l.todayMinutes.front().open;
  d.high = d.open;
  d.low = d.open;
  double volume = 0, amount = 0;
  for (const SimBar& b : l.todayMinutes) {
    d.high = std::max(d.high, b.high);
    d.low = std::min(d.low, b.low);
    volume += b.volume;
    amount += b.amount;
  }
  d.close = l.todayMinutes.back().close;
  d.volume = static_cast<float>(volume);
  d.amount = static_cast<float>(amount);
  d.avg = l.todayMinutes.back().avg;
  d.hold = l.quote.hold;
  d.count1 = static_cast<uint16_t>(std::min<size_t>(l.ticks.size(), 0xFFFF));
  return d;
}

std::vector<SimBar> QuoteMarket::DayBarsBetween(size_t merch, uint32_t from, uint32_t to) const {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<SimBar> v;
  for (const SimBar& b : History(merch))
    if (b.time >= from && b.time <= to) v.push_back(b);
  return v;
}

std::vector<SimBar> QuoteMarket::DayMinutes(size_t merch, const SimBar& day, bool amounts) const {
  const SimMerch& m = merchs_[merch];
  const SimMarket& mk = *FindMarket(m.market);
  // a merch's minutes trade in its own unit, as today's do (an index's in hundreds)
  const uint32_t unit = m.kind == SimKind::Index ? 100 : LotOf(m, mk);
  std::vector<SimBar> bars;
  Rng rng{Hash(0x4D49, merch, day.time)};
  // a walk from the day's open, bent to end at its close and kept within its low and high,
  // which its highest and lowest minutes reach
  std::vector<double> path{day.open};
  for (const SimSession& s : mk.sessions) {
    // a night session opens on the evening before its day
    const uint32_t open = s.close > s.open ? day.time + s.open : day.time + s.open - kDay;
    for (uint32_t t = open; t < day.time + s.close; t += 60) {
      SimBar b;
      b.time = t;
      path.push_back(path.back() * (1.0 + (rng.Unit() - 0.5) * 0.004));
      // some 50 lots a minute, as one to four a step
      b.volume = static_cast<float>(unit * (45 + rng.Below(11)));
      bars.push_back(b);
    }
  }
  // the walk's rises and falls about the line from open to close are stretched so that
  // its highest point meets the high and its lowest the low
  const size_t n = path.size() - 1;
  std::vector<double> line(n + 1);
  const double p0 = path[0], pn = path[n];
  double up = std::numeric_limits<double>::max(), down = up;
  for (size_t i = 0; i <= n; ++i) {
    const double f = static_cast<double>(i) / static_cast<double>(n ? n : 1);
    line[i] = day.open + (day.close - day.open) * f;
    path[i] -= p0 + (pn - p0) * f;  // the walk less its own line
    if (path[i] > 0) up = std::min(up, (day.high - line[i]) / path[i]);
    if (path[i] < 0) down = std::min(down, (day.low - line[i]) / path[i]);
  }
  // by one factor either side, so that the walk moves alike all day (the tighter side's, a side
  // on its extreme aside); the other extreme is met by a steady lean towards it, to and from its
  // highest or lowest point
  const double limit = std::numeric_limits<double>::max();
  const double a = up > 0 ? up : limit, c = down > 0 ? down : limit;
  const double scale = std::min(a, c) < limit ? std::min(a, c) : 0.0;
  size_t hi = 0, lo = 0;
  for (size_t i = 0; i <= n; ++i) {
    path[i] = line[i] + path[i] * scale;
    if (path[i] > path[hi]) hi = i;
    if (path[i] < path[lo]) lo = i;
  }
  auto lean = [&](size_t at, double by) {
    if (at == 0 || at == n || by == 0) return;
    for (size_t i = 1; i < n; ++i)
      path[i] += by * (i <= at ? static_cast<double>(i) / at : static_cast<double>(n - i) / (n - at));
  };
  lean(hi, day.high - path[hi]);
  lean(lo, day.low - path[lo]);
  for (size_t i = 0; i <= n; ++i)
    path[i] = std::clamp(path[i], static_cast<double>(day.low), static_cast<double>(day.high));
  size_t top = 0, bottom = 0;
  for (size_t i = 0; i < n; ++i) {
    SimBar& b = bars[i];
    b.open = RoundTo(path[i], mk.tick);
    b.close = RoundTo(path[i + 1], mk.tick);
    b.high = std::max(b.open, b.close);
    b.low = std::min(b.open, b.close);
    if (b.high > bars[top].high) top = i;
    if (b.low < bars[bottom].low) bottom = i;
  }
  if (n) bars[top].high = day.high, bars[bottom].low = day.low;
  if (bars.empty()) return bars;
  // a traded merch's minute that closes where it opened still trades a tick away within the day
  if (m.kind != SimKind::Index)
    for (size_t i = 0; i < n; ++i) {
      SimBar& b = bars[i];
      if (b.high != b.low) continue;
      const bool above = Hash(0x464C, merch, b.time) % 2 == 0;
      const float up = RoundTo(b.high + mk.tick, mk.tick), down = RoundTo(b.low - mk.tick, mk.tick);
      if ((above || down < day.low || b.low <= mk.tick) && up <= day.high)
        b.high = up;
      else if (down >= day.low && b.low > mk.tick)
        b.low = down;
    }
  // each minute trades about its middle, and the minutes share out their day's volume and amount:
  // carried sums rounded to the merch's unit (an index's volume to one), so they add up exactly;
  // a traded merch's minute takes a lot a step first, where the day's volume has them
  for (SimBar& b : bars) b.amount = std::round(b.volume * (b.high + b.low) / 2.0);
  const bool traded = m.kind != SimKind::Index;
  const double step = m.kind == SimKind::Index ? 1.0 : unit;
  const double each = m.kind == SimKind::Index ? 0.0 : unit * (60.0 / kStepSeconds);
  const double base = day.volume >= each * static_cast<double>(bars.size()) ? each : 0.0;
  // the opening auction's match comes first, in the day's first minute
  const float match = OpeningMatch(merch, day);
  const uint32_t openMinute = DayOpenOn(merch, day.time);
  // and the closing auction's in its last
  const float closing = ClosingMatch(merch, day);
  const double shared = day.volume - base * static_cast<double>(bars.size()) - match - closing;
  double rawVolume = 0, rawAmount = 0;
  for (const SimBar& b : bars) rawVolume += b.volume, rawAmount += b.amount;
  double sumVolume = 0, sumAmount = 0, givenVolume = 0, givenAmount = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    SimBar& b = bars[i];
    sumVolume += b.volume;
    sumAmount += b.amount;
    const double volume = base * static_cast<double>(i + 1) + std::round(sumVolume / rawVolume * shared / step) * step;
    const double amount = rawAmount > 0 ? std::round(sumAmount / rawAmount * day.amount) : 0.0;
    b.volume = static_cast<float>(volume - givenVolume);
    b.amount = static_cast<float>(amount - givenAmount);
    givenVolume = volume;
    givenAmount = amount;
    if (b.time == openMinute) b.volume += match;
    if (i + 1 == bars.size()) b.volume += closing;
  }
  if (traded && amounts) {
    // a traded merch's minutes are worth what their trades are, as the day trades them
    const uint32_t first = FirstTradeOn(merch, day.time);
    for (SimBar& b : bars) {
      const bool last = &b == &bars.back();
      float worth = last ? AmountOf(closing, b.close) : 0.f;
      for (const PlannedTrade& t : TradesOfMinute(merch, b, b.time < first - first % 60 ? 0 : first,
                                                  b.time == openMinute ? match : 0.f, last ? closing : 0.f))
        worth += t.amount;
      b.amount = worth;
    }
  }
  double volume = 0, amount = 0;
  for (SimBar& b : bars) {
    volume += b.volume;
    amount += b.amount;
    b.avg = volume > 0 ? static_cast<float>(amount / volume) : b.close;
  }
  return bars;
}

namespace {

// A past day's minutes and trades follow from the seed, the merch's place, kind and lot, its
// market's tick and sessions and the day bar alone (a traded merch's not its amount, which its
// trades make): kept for the process, as every market a test program starts (one a case) makes
// the last ten days of the merchs it is asked about again.
struct MadeDay {
  uint16_t market;
  SimKind kind;
  uint32_t lot;
  float tick;
  std::vector<SimSession> sessions;
  SimBar day;
  std::vector<SimBar> minutes;
};
struct MadeDays {
  std::mutex lock;
  std::map<std::tuple<uint64_t, size_t, uint32_t>, MadeDay> days;
  // the amount of each day's trades alone, for many more days
  std::map<std::tuple<uint64_t, size_t, uint32_t>, MadeDay> amounts;
};

MadeDays& KeptMadeDays() {
  static MadeDays& kept = *new MadeDays;  // (never destroyed: a server thread may still ask while the program ends)
  return kept;
}

}  // namespace

std::vector<SimBar> QuoteMarket::PastDayMinutes(size_t merch, const SimBar& day) const {
  const SimMerch& m = merchs_[merch];
  const SimMarket& mk = *FindMarket(m.market);
  SimBar bar = day;
  if (m.kind != SimKind::Index) bar.amount = 0;  // (its minutes' amounts are its trades')
  const auto same = [&](const MadeDay& x) {
    return x.market == m.market && x.kind == m.kind && x.lot == LotOf(m, mk) && x.tick == mk.tick && x.day == bar &&
           x.sessions.size() == mk.sessions.size() &&
           std::equal(x.sessions.begin(), x.sessions.end(), mk.sessions.begin(),
                      [](const SimSession& a, const SimSession& b) { return a.open == b.open && a.close == b.close; });
  };
  const auto key = std::make_tuple(seed_, merch, day.time);
  MadeDays& made = KeptMadeDays();
  {
    std::lock_guard<std::mutex> g(made.lock);
    if (auto it = made.days.find(key); it != made.days.end() && same(it->second)) return it->second.minutes;
  }
  std::vector<SimBar> minutes = DayMinutes(merch, day);
  std::lock_guard<std::mutex> g(made.lock);
  // some ten days of a few hundred merchs (about 10 kB each); past that the store starts again
  if (made.days.size() >= 4096) made.days.clear();
  made.days[key] = MadeDay{m.market, m.kind, LotOf(m, mk), mk.tick, mk.sessions, bar, minutes};
  return minutes;
}

float QuoteMarket::TradedAmount(size_t merch, const SimBar& day) const {
  const SimMerch& m = merchs_[merch];
  if (m.kind == SimKind::Index) return day.amount;
  const SimMarket& mk = *FindMarket(m.market);
  SimBar bar = day;
  bar.amount = 0;
  const auto same = [&](const MadeDay& x) {
    return x.market == m.market && x.kind == m.kind && x.lot == LotOf(m, mk) && x.tick == mk.tick && x.day == bar &&
           x.sessions.size() == mk.sessions.size() &&
           std::equal(x.sessions.begin(), x.sessions.end(), mk.sessions.begin(),
                      [](const SimSession& a, const SimSession& b) { return a.open == b.open && a.close == b.close; });
  };
  const auto key = std::make_tuple(seed_, merch, day.time);
  MadeDays& made = KeptMadeDays();
  {
    std::lock_guard<std::mutex> g(made.lock);
    if (auto it = made.amounts.find(key); it != made.amounts.end() && same(it->second)) return it->second.day.amount;
  }
  double amount = 0;
  for (const SimBar& b : PastDayMinutes(merch, day)) amount += b.amount;
  std::lock_guard<std::mutex> g(made.lock);
  if (made.amounts.size() >= 1000000)
    made.amounts.clear();  // (some 100 MB; a program of a few layouts holds a few ten thousand)
  bar.amount = static_cast<float>(amount);
  made.amounts[key] = MadeDay{m.market, m.kind, LotOf(m, mk), mk.tick, mk.sessions, bar, {}};
  return static_cast<float>(amount);
}

std::vector<SimBar> QuoteMarket::MinuteBars(size_t merch, uint32_t time, uint32_t count) const {
  return Minutes(merch, time, count, true);
}

std::vector<SimBar> QuoteMarket::Minutes(size_t merch, uint32_t time, uint32_t count, bool amounts) const {
  std::vector<SimBar> days;
  if (amounts) {
    days = DayBars(merch, today_ - 1, 10);
  } else {
    // (the days' volumes are History's, and so are their minutes')
    std::lock_guard<std::mutex> g(lock_);
    const std::vector<SimBar>& all = Days(merch).bars;
    auto end =
        std::upper_bound(all.begin(), all.end(), today_ - 1, [](uint32_t t, const SimBar& b) { return t < b.time; });
    days.assign(end - std::min<long>(10, end - all.begin()), end);
  }
  std::vector<SimBar> bars;
  for (const SimBar& day : days) {
    if (day.time >= walkEnd_) continue;  // a day traded since the start keeps its own minutes
    std::vector<SimBar> minutes;
    if (members_.count(merch)) {  // an index's from its members' minutes
      std::lock_guard<std::mutex> g(lock_);
      const std::vector<SimBar>& all = Days(merch).bars;
      auto at = std::lower_bound(all.begin(), all.end(), day.time, [](const SimBar& x, uint32_t v) { return x.time < v; });
      if (at != all.begin()) minutes = IndexDayMinutes(merch, day, std::prev(at)->close, amounts);
    } else {
      minutes = amounts ? PastDayMinutes(merch, day) : DayMinutes(merch, day, false);
    }
    bars.insert(bars.end(), minutes.begin(), minutes.end());
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    if (auto it = tradedMinutes_.find(merch); it != tradedMinutes_.end() && !days.empty())
      for (const SimBar& b : it->second)
        if (b.time >= days.front().time - 6 * 3600) bars.push_back(b);
    if (merch < live_.size())
      bars.insert(bars.end(), live_[merch].todayMinutes.begin(), live_[merch].todayMinutes.end());
  }
  std::sort(bars.begin(), bars.end(), [](const SimBar& a, const SimBar& b) { return a.time < b.time; });
  for (SimBar& b : bars) b.time += 60;  // a bar is stamped with its minute's end
  auto end = std::upper_bound(bars.begin(), bars.end(), time, [](uint32_t t, const SimBar& b) { return t < b.time; });
  const size_t n = std::min<size_t>(count, static_cast<size_t>(end - bars.begin()));
  return std::vector<SimBar>(end - static_cast<long>(n), end);
}

void QuoteMarket::InitLive(size_t i) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  // the day before today, without keeping the years before it
  const SimBar last = LastDay(i);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  q = SimQuote();
  q.time = now_;
  q.prevClose = last.time ? last.close : m.basePrice;
  q.prevSettle = m.kind == SimKind::Future ? q.prevClose : 0.f;
  Rng rng{today_ == walkEnd_ ? Hash(0x4F50, i) : Hash(0x4F50, i, today_)};
  rng.Next();
  // the day trades its bar of the walk, which the market started on a later day serves as its past
  // (a market closed for its holiday trades nothing)
  const bool open = OpenOn(m.market, today_);
  const SimBar walk = open ? WalkBar(i, today_) : SimBar();
  l.plan = open ? DayMinutes(i, walk, false) : std::vector<SimBar>();
  l.openingMatch = open ? OpeningMatch(i, walk) : 0.f;
  l.closingMatch = open ? ClosingMatch(i, walk) : 0.f;
  l.closingMatched = false;
  // (a night session's minutes, on the evening before, are the day's first)
  auto day = std::find_if(l.plan.begin(), l.plan.end(), [&](const SimBar& b) { return SessionAt(mk, b.time) != nullptr; });
  l.dayOpen = day == l.plan.end() ? q.prevClose : day->open;
  l.lastStep = l.minuteOf = 0;
  l.minuteTrades = MinuteTrades{};
  if (Opened(mk, now_)) {
    q.open = q.last = q.high = q.low = q.avg = l.dayOpen;
  } else {
    q.last = q.prevClose;  // before the open: no price of today yet
  }
  q.holdPrev = last.time ? last.hold : 0.f;
  q.hold = q.holdPrev;
  q.state = 1;
  if (m.kind == SimKind::Stock) {
    l.eps = EarningsPerShare(i, q.prevClose);
    SimFinance shares;
    ShareFigures(i, shares);
    l.floatShares = shares.circulatingShares;
    StockFigures(i);
  }
  if (m.kind == SimKind::HongKong) {
    const uint64_t h = Hash(0x484B, i);
    q.pe = RoundTo(5.0 + static_cast<double>(h % 2500) / 100.0, 0.01f);
    SimFinance shares;
    ShareFigures(i, shares);
    l.floatShares = shares.circulatingShares;
    StockFigures(i);
    InitExtras(i);
  }
  for (int k = 0; k < 10; ++k) {
    q.bid[k] = {RoundTo(q.last - (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * LotOf(m, mk)),
                static_cast<uint16_t>(1 + rng.Below(50))};
    q.ask[k] = {RoundTo(q.last + (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * LotOf(m, mk)),
                static_cast<uint16_t>(1 + rng.Below(50))};
  }
  EndBidsAtTheTick(q.bid);
  if (m.kind == SimKind::Index) q.bid = q.ask = {};  // an index has no order book
}

std::vector<size_t> QuoteMarket::Step() {
  std::lock_guard<std::mutex> g(lock_);
  const uint32_t next = now_ + kStepSeconds;
  if (LatestTradingDayOf(next) > today_) RunToLocked(next);  // past midnight: the next trading day
  now_ = next;
  Rng outer{state_};
  // every merch in a session of today trades once a step, as the caught-up minutes do; an index
  // follows its members, a contract its index
  std::vector<size_t> moved;
  Rng warrants{Hash(0x5357, now_)};
  for (size_t i = 0; i < merchs_.size(); ++i) ExtrasDue(i), AuctionDue(i);
  for (size_t i = 0; i < merchs_.size(); ++i) {
    if (members_.count(i)) continue;
    const SimMarket& mk = *FindMarket(merchs_[i].market);
    Live& l = live_[i];
    // the Eastbay warrants, last, draw their books apart: the others' stay as they were
    Rng& rng = warrantsFrom_ && i >= warrantsFrom_ ? warrants : outer;
    if (underlying_.count(i)) {
      // priced from its share below: the draws its own walk took, so that no other merch's trades move
      if (Redrawn(i) && !listedOn_.count(i) && SessionAt(mk, now_) &&
          (l.quote.volumeTotal > 0 || now_ >= FirstTradeAt(i)))
        for (int k = 0; k < 43; ++k) rng.Next();
      continue;
    }
    // the trades of the steps up to now its day's bar plans (a first step after a start also
    // those of the minute in progress), the book redrawn about the price
    const int made = TradeThrough(i, now_);
    if (made == 0) continue;
    // an expired month that walks on its own walks on as its product's price, unlisted: nothing to push
    if (merchs_[i].kind == SimKind::Future && merchs_[i].expiry && merchs_[i].expiry < DateOf(today_)) continue;
    l.stepTrades = static_cast<size_t>(made);
    SimQuote& q = l.quote;
    q.volumeCur = l.stepVolume;  // what the step traded (a first step after a start trades the minute begun)
    const uint32_t lot = LotOf(merchs_[i], mk);
    if (merchs_[i].kind == SimKind::HongKong || merchs_[i].kind == SimKind::Stock) StockFigures(i);
    q.time = now_;
    q.ms = l.ticks.back().ms;
    for (int k = 0; k < 10; ++k) {
      q.bid[k] = {RoundTo(q.last - (k + 1) * mk.tick, mk.tick),
                  static_cast<float>((1 + rng.Below(200)) * lot), static_cast<uint16_t>(1 + rng.Below(50))};
      q.ask[k] = {RoundTo(q.last + (k + 1) * mk.tick, mk.tick),
                  static_cast<float>((1 + rng.Below(200)) * lot), static_cast<uint16_t>(1 + rng.Below(50))};
    }
    EndBidsAtTheTick(q.bid);
    NoteBook(i);
    ++l.steps;
    moved.push_back(i);
  }
  std::vector<size_t> indices;
  for (const auto& [index, members] : members_) {
    float volume = 0, amount = 0;
    for (size_t m : members)
      if (std::binary_search(moved.begin(), moved.end(), m)) {
        volume += live_[m].stepVolume;
        amount += live_[m].stepAmount;
      }
    if (volume == 0) continue;
    volume /= kIndexUnit;
    Live& l = live_[index];
    SimQuote& q = l.quote;
    const float before = q.last;
    DeriveQuote(index);
    q.volumeCur = volume;
    q.time = now_;
    q.ms = 0;
    // (a closing auction's match, after the close, joins the day's last minute)
    AddToMinute(index, std::min(now_, DayCloseOn(index, today_) - 1), q.last, volume, amount);
    // the average with the step's trades in, as the volume and the price have them
    DeriveAverage(index);
    l.todayMinutes.back().avg = q.avg;
    SimTick t;
    t.time = now_;
    t.number = static_cast<uint8_t>(l.ticks.size() % 64);
    t.price = q.last;
    t.volume = volume;
    t.amount = amount;
    t.direction = q.last > before ? 2 : q.last < before ? 1 : 0;
    l.ticks.push_back(t);
    ++l.steps;
    indices.push_back(index);
  }
  // the options follow their underlying: each reprices, some trade
  // (a warrant its share, which traded among the moved)
  std::vector<size_t> derived;
  // (a future trades every step of its sessions)
  for (const auto& [option, under] : underlying_) {
    if (merchs_[option].kind == SimKind::Future) {
      if (TradeFuture(option)) derived.push_back(option);
      continue;
    }
    if (!std::binary_search(indices.begin(), indices.end(), under) && !std::binary_search(moved.begin(), moved.end(), under))
      continue;
    if (!SessionAt(*FindMarket(merchs_[option].market), now_)) continue;  // (its share's closing match aside)
    const SimQuote was = live_[option].quote;
    if (PriceOption(option, merchs_[option].kind == SimKind::Warrant || Hash(0x4F53, option, now_) % 4 == 0))
      derived.push_back(option);
    else if (const SimQuote& q = live_[option].quote; q.last != was.last || q.bid[0].price != was.bid[0].price ||
                                                      q.bid[0].volume != was.bid[0].volume || q.ask[0].volume != was.ask[0].volume)
      live_[option].extrasChanged = true;  // re-priced without a trade: its quote goes out, no tick
  }
  moved.insert(moved.end(), indices.begin(), indices.end());
  moved.insert(moved.end(), derived.begin(), derived.end());
  std::sort(moved.begin(), moved.end());
  state_ = outer.s;
  return moved;
}

uint32_t QuoteMarket::OpeningDelay(size_t i, uint32_t day) const { return static_cast<uint32_t>(Hash(0x4F44, i, day) % 15); }

uint32_t QuoteMarket::FirstTradeOn(size_t i, uint32_t day) const {
  const SimMarket& mk = *FindMarket(merchs_[i].market);
  if (mk.sessions.empty()) return day;
  return FirstOpenOn(mk, day) + OpeningDelay(i, day) * kStepSeconds;
}

void QuoteMarket::AddToMinute(size_t i, uint32_t time, float price, float volume, float amount) {
  const SimMarket& mk = *FindMarket(merchs_[i].market);
  Live& l = live_[i];
  const SimQuote& q = l.quote;
  const uint32_t minute = time - time % 60;
  std::vector<SimBar>& bars = l.todayMinutes;
  if (bars.empty() || bars.back().time < minute) {
    // the session minutes that passed without a trade stand flat at the last price
    const float before = !bars.empty() ? bars.back().close : q.open > 0 ? q.open : l.dayOpen;
    for (const SimSession& s : mk.sessions) {
      for (uint32_t t = SessionOpenOn(s, today_); t < SessionCloseOn(s, today_) && t < minute; t += 60) {
        if (!bars.empty() && t <= bars.back().time) continue;
        SimBar flat;
        flat.time = t;
        flat.open = flat.high = flat.low = flat.close = before;
        flat.avg = bars.empty() ? before : bars.back().avg;
        flat.hold = q.hold;
        bars.push_back(flat);
      }
    }
    // the day's first minute opens at the day's open
    SimBar b;
    b.time = minute;
    b.open = bars.empty() && q.open > 0 ? q.open : price;
    b.high = std::max(b.open, price);
    b.low = std::min(b.open, price);
    bars.push_back(b);
  }
  SimBar& b = bars.back();
  b.close = price;
  b.high = std::max(b.high, price);
  b.low = std::min(b.low, price);
  b.volume += volume;
  b.amount += amount;
  b.avg = q.avg;
  b.hold = q.hold;
}

float QuoteMarket::OpeningMatch(size_t i, const SimBar& day) const {
  const SimMerch& m = merchs_[i];
  if ((m.kind != SimKind::Stock && m.kind != SimKind::HongKong && m.kind != SimKind::Warrant) || underlying_.count(i))
    return 0.f;
  const SimMarket& mk = *FindMarket(m.market);
  const uint32_t lot = LotOf(m, mk);
  // 0.4 % to 1.6 % of the day's lots, one to four minutes' worth
  Rng rng{Hash(0x4155, i, day.time)};
  const double part = 0.004 + 0.012 * rng.Below(800) / 800.0;
  const float match = static_cast<float>(lot * std::max(1.0, std::round(day.volume / lot * part)));
  // the day's minutes still take a lot a step each
  uint32_t seconds = 0;
  for (const SimSession& s : mk.sessions) seconds += s.close > s.open ? s.close - s.open : s.close + kDay - s.open;
  const double each = static_cast<double>(lot) * (60.0 / kStepSeconds) * (seconds / 60);
  return day.volume >= match + each ? match : 0.f;
}

uint32_t QuoteMarket::DayOpenOn(size_t i, uint32_t day) const {
  for (const SimSession& s : FindMarket(merchs_[i].market)->sessions)
    if (s.close > s.open) return day + s.open;
  return day;
}

float QuoteMarket::ClosingMatch(size_t i, const SimBar& day) const {
  const SimMerch& m = merchs_[i];
  if (m.kind != SimKind::HongKong || !(m.flags & 1024) || underlying_.count(i)) return 0.f;
  const SimMarket& mk = *FindMarket(m.market);
  const uint32_t lot = LotOf(m, mk);
  // 1 % to 3 % of the day's lots
  Rng rng{Hash(0x4341, i, day.time)};
  const double part = 0.01 + 0.02 * rng.Below(800) / 800.0;
  const float match = static_cast<float>(lot * std::max(1.0, std::round(day.volume / lot * part)));
  uint32_t seconds = 0;
  for (const SimSession& s : mk.sessions) seconds += s.close > s.open ? s.close - s.open : s.close + kDay - s.open;
  const double each = static_cast<double>(lot) * (60.0 / kStepSeconds) * (seconds / 60);
  return day.volume >= OpeningMatch(i, day) + match + each ? match : 0.f;
}

uint32_t QuoteMarket::DayCloseOn(size_t i, uint32_t day) const {
  uint32_t close = day;
  for (const SimSession& s : FindMarket(merchs_[i].market)->sessions) close = std::max(close, SessionCloseOn(s, day));
  return close;
}

void QuoteMarket::MatchClosingAuction(size_t i) {
  Live& l = live_[i];
  SimQuote& q = l.quote;
  l.closingMatched = true;
  if (l.todayMinutes.empty() || l.closingMatch <= 0) return;
  // at the close, neither side's: counted with the trades at the ask, as an unchanged trade is
  const float price = q.last, volume = l.closingMatch, amount = AmountOf(volume, price);
  q.volumeCur = volume;
  q.volumeTotal += volume;
  if (static_cast<float>(l.amountSum) != q.amount) l.amountSum = q.amount;
  l.amountSum += amount;
  q.amount = static_cast<float>(l.amountSum);
  q.avg = q.amount / q.volumeTotal;
  q.outerVolume += volume;
  q.fundFlow += amount;
  l.stepVolume += volume;
  l.stepAmount += amount;
  SimBar& b = l.todayMinutes.back();
  b.volume += volume;
  b.amount += amount;
  b.avg = q.avg;
  SimTick tick;
  tick.time = DayCloseOn(i, today_) + kClosingAuction;
  tick.number = static_cast<uint8_t>(l.ticks.size() % 64);
  tick.price = price;
  tick.volume = volume;
  tick.amount = amount;
  l.ticks.push_back(tick);
  // the auction's last indicative price and volume are its match
  q.iep = price;
  q.iev = volume;
  l.extrasChanged = true;
}

QuoteMarket::MinuteTrades QuoteMarket::TradesOfMinute(size_t i, const SimBar& minute, uint32_t first,
                                                      float match, float closing) const {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  MinuteTrades trades{};
  Rng rng{Hash(0x544D, i, minute.time)};
  // the steps of the day's first minute before its first trade leave their lots to it
  int from = 0;
  while (from < kTradeSteps && minute.time + static_cast<uint32_t>(from) * kStepSeconds < first) ++from;
  if (from == kTradeSteps) return trades;
  // the opening auction's match trades the first step alone, at the open
  if (match > 0) {
    from = std::max(from, 1);
    PlannedTrade& t = trades[0];
    t.price = minute.open;
    t.volume = match;
    t.amount = AmountOf(t.volume, t.price);
  }
  // the minute's lots, a lot a step and the rest by draws, in carried sums
  const double lot = LotOf(m, mk);
  const double lots = std::round((minute.volume - match - closing) / lot);
  std::array<double, kTradeSteps> weight{};
  double weights = 0;
  for (int k = 0; k < kTradeSteps; ++k) weights += weight[static_cast<size_t>(k)] = rng.Below(4);
  if (weights == 0) weight.fill(1.0), weights = kTradeSteps;
  std::array<double, kTradeSteps> share{};
  const double rest = lots - kTradeSteps;
  double sum = 0, given = 0;
  for (int k = 0; k < kTradeSteps; ++k) {
    sum += rest >= 0 ? 1.0 + weight[static_cast<size_t>(k)] : 1.0;
    const double total = rest >= 0 ? std::round(static_cast<double>(k + 1) + (weights > 0 ? (sum - (k + 1)) / weights * rest : 0.0))
                                   : std::round(sum / kTradeSteps * lots);
    share[static_cast<size_t>(k)] = total - given;
    given = total;
  }
  for (int k = 0; k < from; ++k) share[static_cast<size_t>(from)] += share[static_cast<size_t>(k)], share[static_cast<size_t>(k)] = 0;
  std::array<int, kTradeSteps> trading{};
  size_t n = 0;
  for (int k = 0; k < kTradeSteps; ++k)
    if (share[static_cast<size_t>(k)] > 0) trading[n++] = k;
  if (n == 0) return trades;
  // the prices: from the open through the high and the low, at two steps drawn, to the close at
  // the last trade, a tick about the line between them
  std::array<std::pair<int, double>, 4> anchors{};
  size_t anchored = 0;
  anchors[anchored++] = {-1, minute.open};
  if (n >= 3) {
    const size_t a = rng.Below(static_cast<uint32_t>(n - 1));
    size_t b = rng.Below(static_cast<uint32_t>(n - 2));
    if (b >= a) ++b;
    anchors[anchored++] = {trading[a], minute.high};
    anchors[anchored++] = {trading[b], minute.low};
  }
  anchors[anchored++] = {trading[n - 1], minute.close};
  std::sort(anchors.begin(), anchors.begin() + static_cast<long>(anchored));
  for (size_t j = 0; j < n; ++j) {
    const int k = trading[j];
    PlannedTrade& t = trades[static_cast<size_t>(k)];
    size_t at = 1;
    while (anchors[at].first < k) ++at;
    const auto& [k1, p1] = anchors[at];
    const auto& [k0, p0] = anchors[at - 1];
    const int noise = static_cast<int>(rng.Below(3)) - 1;
    if (k1 == k || n < 3) {
      t.price = k1 == k ? static_cast<float>(p1) : RoundTo(p0 + (p1 - p0) * (k - k0) / (k1 - k0), mk.tick);
    } else {
      const double along = p0 + (p1 - p0) * (k - k0) / (k1 - k0) + noise * mk.tick;
      t.price = RoundTo(std::clamp(along, static_cast<double>(minute.low), static_cast<double>(minute.high)), mk.tick);
    }
    // the day's first trade (with no opening match before it) is at the day's open
    if (j == 0 && match == 0 && first >= minute.time && first < minute.time + 60) t.price = minute.open;
    t.volume = static_cast<float>(share[static_cast<size_t>(k)] * lot);
    t.amount = AmountOf(t.volume, t.price);
    t.ms = static_cast<uint16_t>(rng.Below(1000));
    if (m.kind == SimKind::Future || m.kind == SimKind::Option)  // the hold moves by at most the trade
      t.holdMove = std::round(static_cast<float>(static_cast<int>(rng.Below(21)) - 10) / 10.f * t.volume);
  }
  return trades;
}

int QuoteMarket::TradeThrough(size_t i, uint32_t time) {
  const SimMarket& mk = *FindMarket(merchs_[i].market);
  Live& l = live_[i];
  l.stepVolume = l.stepAmount = 0;
  if (!OpenOn(mk.id, today_)) return 0;  // closed for its holiday
  const size_t before = l.ticks.size();
  for (const SimSession& s : mk.sessions) {  // (a night session, on the evening before, first)
    uint32_t step = SessionOpenOn(s, today_);
    if (l.lastStep >= step) step = l.lastStep + kStepSeconds;
    for (; step < SessionCloseOn(s, today_) && step <= time; step += kStepSeconds) TradeStep(i, step);
  }
  if (l.closingMatch > 0 && !l.closingMatched && time >= DayCloseOn(i, today_) + kClosingAuction)
    MatchClosingAuction(i);
  return static_cast<int>(l.ticks.size() - before);
}

void QuoteMarket::TradeStep(size_t i, uint32_t step) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  Live& l = live_[i];
  l.lastStep = step;
  const uint32_t minute = step - step % 60;
  if (l.minuteOf != minute) {
    auto it = std::lower_bound(l.plan.begin(), l.plan.end(), minute, [](const SimBar& b, uint32_t t) { return b.time < t; });
    if (it == l.plan.end() || it->time != minute) return;
    l.minuteTrades = TradesOfMinute(i, *it, FirstTradeAt(i), minute == DayOpenOn(i, today_) ? l.openingMatch : 0.f,
                                    minute + 60 == DayCloseOn(i, today_) ? l.closingMatch : 0.f);
    l.minuteOf = minute;
  }
  const PlannedTrade& trade = l.minuteTrades[(step % 60) / kStepSeconds];
  if (trade.volume <= 0) return;
  SimQuote& q = l.quote;
  if (q.open == 0) q.open = q.last = q.high = q.low = q.avg = l.dayOpen;  // the day's first trade
  std::vector<SimBar>& bars = l.todayMinutes;
  if (bars.empty() || bars.back().time < minute) {
    // a minute of the plan opens where the one before closed (the day's first at the day's open)
    const auto plan = std::lower_bound(l.plan.begin(), l.plan.end(), minute, [](const SimBar& b, uint32_t t) { return b.time < t; });
    const float before = bars.empty() ? q.open : bars.back().close;
    const bool gap = plan != l.plan.begin() && SessionAt(mk, std::prev(plan)->time) &&
                     (bars.empty() || std::prev(plan)->time > bars.back().time);
    for (auto p = gap ? l.plan.begin() : plan; p != plan; ++p) {  // (minutes that passed without a trade stand flat)
      if (!SessionAt(mk, p->time) || (!bars.empty() && p->time <= bars.back().time)) continue;
      SimBar flat;
      flat.time = p->time;
      flat.open = flat.high = flat.low = flat.close = before;
      flat.avg = bars.empty() ? before : bars.back().avg;
      flat.hold = q.hold;
      bars.push_back(flat);
    }
    SimBar b;
    b.time = minute;
    b.open = b.high = b.low = b.close = plan->open;
    bars.push_back(b);
  }
  const float price = trade.price;
  const int move = price > q.last ? 1 : price < q.last ? -1 : 0;
  q.last = price;
  q.high = std::max(q.high, price);
  q.low = std::min(q.low, price);
  q.volumeCur = trade.volume;
  q.volumeTotal += trade.volume;
  // the day's amount summed exactly (a float running sum drifts off its trades' sum), served as float;
  // an amount set from outside (a new day, a test's quote) starts the sum again
  if (static_cast<float>(l.amountSum) != q.amount) l.amountSum = q.amount;
  l.amountSum += trade.amount;
  q.amount = static_cast<float>(l.amountSum);
  q.avg = q.amount / q.volumeTotal;
  q.hold += trade.holdMove;
  if (m.kind == SimKind::HongKong) {
    (move >= 0 ? q.outerVolume : q.innerVolume) += trade.volume;
    q.fundFlow += (move >= 0 ? 1.f : -1.f) * trade.amount;
  }
  if (m.kind == SimKind::Future) (move >= 0 ? q.outerVolume : q.innerVolume) += trade.volume;
  if (m.kind == SimKind::Stock) {
    (move >= 0 ? q.outerVolume : q.innerVolume) += trade.volume;
    if (move >= 0) q.outerAmount += trade.amount;
  }
  l.stepVolume += trade.volume;
  l.stepAmount += trade.amount;
  SimBar& b = bars.back();
  b.close = price;
  b.high = std::max(b.high, price);
  b.low = std::min(b.low, price);
  b.volume += trade.volume;
  b.amount += trade.amount;
  b.avg = q.avg;
  b.hold = q.hold;
  SimTick tick;
  tick.time = step;
  tick.ms = trade.ms;
  tick.number = static_cast<uint8_t>(l.ticks.size() % 64);
  tick.price = price;
  tick.volume = trade.volume;
  tick.amount = trade.amount;
  tick.hold = q.hold;
  tick.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
  tick.kind = specialEvery_ > 0 && (l.ticks.size() + 1) % size_t(specialEvery_) == 0 ? specialKind_ : 0;
  l.ticks.push_back(tick);
}

void QuoteMarket::CatchUp(size_t i, uint32_t time) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  if (q.open == 0 && Opened(mk, std::min(time, today_ + kDay))) q.open = q.last = q.high = q.low = q.avg = l.dayOpen;
  // every step of the whole minutes before `time` (the minute in progress trades on with the clock)
  TradeThrough(i, time >= today_ + kDay ? time : time - time % 60 - 1);
  if (m.kind == SimKind::Stock || m.kind == SimKind::HongKong) StockFigures(i);
  if (!l.todayMinutes.empty()) {
    // the book around the price reached (CaughtUpBook draws it alike)
    Rng rng{Hash(0x424B, i, time)};
    const uint32_t unit = LotOf(m, mk);
    for (int k = 0; k < 10; ++k) {
      q.bid[k] = {RoundTo(q.last - (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * unit),
                  static_cast<uint16_t>(1 + rng.Below(50))};
      q.ask[k] = {RoundTo(q.last + (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * unit),
                  static_cast<uint16_t>(1 + rng.Below(50))};
    }
    EndBidsAtTheTick(q.bid);
    NoteBook(i);
  }
  q.time = time;
}

size_t QuoteMarket::LastStepTrades(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return merch < live_.size() ? std::max<size_t>(live_[merch].stepTrades, 1) : 0;
}

SimQuote QuoteMarket::Quote(size_t merch) const {
  const float past = PastMinuteVolume(merch);
  std::lock_guard<std::mutex> g(lock_);
  SimQuote q = live_.at(merch).quote;
  MinuteFigures(merch, past, q);
  BookBeforeOpenLocked(merch, q);
  return q;
}

void QuoteMarket::SetQuote(size_t merch, const SimQuote& quote) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).quote = quote;
}

void QuoteMarket::SetDayBars(size_t merch, std::vector<SimBar> bars) {
  std::lock_guard<std::mutex> g(lock_);
  days_[merch] = WalkedDays{bars, bars.size()};
  history_[merch] = std::move(bars);
}

void QuoteMarket::SetFinance(size_t merch, const SimFinance& finance) {
  std::lock_guard<std::mutex> g(lock_);
  finance_[merch] = finance;
}

namespace {

// A share count a float carries exactly: `v` rounded to the smallest power of ten that gives one.
float WholeShares(double v) {
  for (double step = 1e4; step < 1e12; step *= 10) {
    const double r = std::max(step, std::round(v / step) * step);
    if (static_cast<double>(static_cast<float>(r)) == r) return static_cast<float>(r);
  }
  return static_cast<float>(v);
}

}  // namespace

void QuoteMarket::ShareFigures(size_t merch, SimFinance& f) const {
  const uint64_t h = Hash(0x46494E, merch);
  // the float a day's trades turn over 0.3 % to 3 % of (its day volume the walk's, some 50 lots a
  // minute of its sessions), 40 % to 99 % of the shares
  double dayVolume = 1e6;
  if (merch < merchs_.size()) {
    const SimMerch& m = merchs_[merch];
    const SimMarket& mk = *FindMarket(m.market);
    uint32_t seconds = 0;
    for (const SimSession& s : mk.sessions) seconds += s.close > s.open ? s.close - s.open : s.close + kDay - s.open;
    dayVolume = seconds / 60.0 * 50.5 * LotOf(m, mk);
  }
  const double rate = 0.003 + static_cast<double>((h >> 44) % 2700) / 100000.0;
  f.circulatingShares = WholeShares(dayVolume / rate);
  f.totalShares = WholeShares(f.circulatingShares / (0.4 + static_cast<double>((h >> 16) % 60) / 100.0));
  f.totalShares = std::max(f.totalShares, f.circulatingShares);
  f.netAssetsPerShare = 1.f + static_cast<float>((h >> 32) % 900) / 100.f;
}

float QuoteMarket::EarningsPerShare(size_t merch, float close) const {
  const double pe = 5.0 + static_cast<double>(Hash(0x484B, merch) % 2500) / 100.0;
  return RoundTo(close / pe, 0.001f);
}

void QuoteMarket::StockFigures(size_t i) {
  Live& l = live_[i];
  SimQuote& q = l.quote;
  const float price = q.last > 0 ? q.last : q.prevClose;
  if (merchs_[i].kind == SimKind::Stock) q.pe = l.eps > 0 ? RoundTo(price / l.eps, 0.01f) : 0.f;
  // as it is (a view rounds it): none before the first trade, a first lot's a small part of a hundredth
  q.turnover = l.floatShares > 0 ? static_cast<float>(q.volumeTotal / l.floatShares * 100.0) : 0.f;
}

float QuoteMarket::ConversionRatio(size_t merch) const {
  if (layout_ == Layout::Exchange && merchs_[merch].market == 6) return 1.f;  // an Eastbay warrant: one to a share
  return Hash(0x57524E, merch) % 3 == 0 ? 100.f : 10.f;
}

SimFinance QuoteMarket::Finance(size_t merch) const {
  SimFinance f;
  if (merch >= merchs_.size()) return f;
  float eps = 0;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (auto it = finance_.find(merch); it != finance_.end()) return it->second;
    eps = live_[merch].eps;
  }
  const SimKind kind = merchs_[merch].kind;
  if (kind == SimKind::Warrant) {
    // ten or a hundred warrants to a share; the rest follows from the record's place
    const uint64_t h = Hash(0x57524E, merch);
    f.code = merchs_[merch].code;
    f.conversionRatio = ConversionRatio(merch);
    f.gearing = 2.f + static_cast<float>(h % 800) / 100.f;
    f.premium = static_cast<float>((h >> 12) % 3000) / 100.f;
    f.outstanding = static_cast<float>(1e6 + static_cast<double>((h >> 24) % 5000) * 1e4);
    f.volatility = 20.f + static_cast<float>((h >> 36) % 4000) / 100.f;
    if (auto u = underlying_.find(merch); u != underlying_.end()) {
      // a warrant priced from its share: its model's volatility, gearing and premium at the closes
      const SimMerch& w = merchs_[merch];
      std::lock_guard<std::mutex> g(lock_);
      const double s = live_[u->second].quote.prevClose, p = live_[merch].quote.prevClose * f.conversionRatio;
      f.volatility = static_cast<float>(kOptionVolatility * 100.0);
      if (s > 0 && p > 0) {
        f.gearing = static_cast<float>(s / p);
        f.premium = static_cast<float>((w.optionKind == "6" ? w.strike + p - s : s - w.strike + p) / s * 100.0);
      }
    }
    return f;
  }
  if (kind != SimKind::Stock && kind != SimKind::HongKong) return f;
  ShareFigures(merch, f);
  const SimMerch& m = merchs_[merch];
  // a stock's earnings per share (its report's value 11), which its P/E follows
  if (kind == SimKind::Stock) f.slots[15] = eps;
  if (kind == SimKind::HongKong && m.financeKind != 0) {
    // a company's report in Hong Kong dollars, amounts in dollars under a unit of a million;
    // slots 23-59 and 70-73 hold per-share figures and ratios, 60 the market value and 74-102
    // the statement amounts
    f.unit = 1e6f;
    f.currency = "HKD";
    // the last full year's results, published by the end of March after it
    const uint32_t today = DateOf(today_);
    const std::string year = std::to_string(today / 10000 - (today / 100 % 100 >= 4 ? 1 : 2)) + "/12";
    f.results = year + " 全年";
    f.fiscalYear = year;
    // a constituent of the Hong Kong index is one of its members, weighed by its market value at
    // the previous close as the index moves
    const SimMerch* hsi = Find(2006, "HSI");
    double indexValue = 0, ownValue = 0;
    bool member = false;
    float indexClose = 0, ownClose = 0;
    {
      std::lock_guard<std::mutex> g(lock_);
      if (auto it = hsi ? members_.find(hsi->index) : members_.end(); it != members_.end()) {
        for (size_t k : it->second) {
          indexValue += weight_[k];
          if (k == merch) member = true, ownValue = weight_[k];
        }
        indexClose = live_[hsi->index].quote.prevClose;
      }
      ownClose = live_[merch].quote.prevClose;
    }
    f.constituent = member ? "是" : "否";
    for (int slot = 23; slot <= 73; ++slot) {
      if (slot > 60 && slot < 70) continue;
      const uint64_t v = Hash(0x534C4F54, merch, static_cast<uint64_t>(slot));
      if (slot == 60)
        f.slots[slot] = f.totalShares * m.basePrice;
      else
        f.slots[slot] = static_cast<float>(v % 10000) / 100.f;
    }
    // 61-64 from the day bars before today: the 10- and 50-day averages of the close, the
    // 10-day relative strength (rises over all moves, %) and oscillator (close less its 10-day average)
    const std::vector<SimBar> days = DayBars(merch, today_ - 1, 51);
    auto average = [&](size_t n) {
      n = std::min(n, days.size());
      double sum = 0;
      for (size_t i = days.size() - n; i < days.size(); ++i) sum += days[i].close;
      return n ? static_cast<float>(sum / static_cast<double>(n)) : 0.f;
    };
    if (!days.empty()) {
      f.slots[61] = average(10);
      f.slots[62] = average(50);
      double up = 0, moves = 0;
      for (size_t i = days.size() > 10 ? days.size() - 10 : 1; i < days.size(); ++i) {
        const double d = static_cast<double>(days[i].close) - days[i - 1].close;
        up += std::max(d, 0.0);
        moves += std::fabs(d);
      }
      f.slots[63] = moves > 0 ? static_cast<float>(100.0 * up / moves) : 50.f;
      f.slots[64] = days.back().close - f.slots[61];
      // earnings per share at the quote's P/E of the last close, the dividend its payout
      // ratio (slot 47) of them and their yield; the year's high and low from its day bars
      // (the last day's on the year's first day)
      const float close = days.back().close;
      f.slots[14] = EarningsPerShare(merch, close);
      f.slots[20] = RoundTo(f.slots[14] * f.slots[47] / 100.0, 0.001f);
      f.slots[65] = close > 0 ? RoundTo(f.slots[20] / close * 100.0, 0.01f) : 0.f;
      const uint32_t date = DateOf(today_);
      std::vector<SimBar> year =
          DayBarsBetween(merch, static_cast<uint32_t>(DaysOf(static_cast<int>(date / 10000), 1, 1) * kDay), today_ - 1);
      if (year.empty()) year.push_back(days.back());
      f.slots[21] = year.front().high;
      f.slots[22] = year.front().low;
      for (const SimBar& b : year) f.slots[21] = std::max(f.slots[21], b.high), f.slots[22] = std::min(f.slots[22], b.low);
    }
    // the 52-week change of the close (%) and its margin over the Hong Kong index's
    auto yearChange = [&](size_t i) {
      const std::vector<SimBar> year = DayBars(i, today_ - 1, 251);
      return year.size() > 1 && year.front().close > 0
                 ? static_cast<float>((year.back().close / static_cast<double>(year.front().close) - 1.0) * 100.0)
                 : 0.f;
    };
    f.slots[24] = yearChange(merch);
    if (hsi) f.slots[30] = f.slots[24] - yearChange(hsi->index);
    // the index weight (%) and the index points one price step moves: a constituent's only
    f.slots[25] = f.slots[26] = 0.f;
    if (member && indexValue > 0) {
      f.slots[25] = RoundTo(100.0 * ownValue / indexValue, 0.001f);
      const SimMarket* board = FindMarket(m.market);
      if (board && ownClose > 0)
        f.slots[26] = RoundTo(ownValue / indexValue * indexClose * board->tick / ownClose, 0.001f);
    }
    Statements(merch, days.empty() ? m.basePrice : days.back().close, f);
  }
  return f;
}

}  // namespace peers
