#include <algorithm>
#include <cmath>
#include <map>

#include "Calendar.h"
#include "Truth.h"

namespace truth {

using detail::kDaySeconds;

namespace {

Bar FromSim(const peers::SimBar& b) { return {b.time, b.open, b.high, b.low, b.close, b.volume, b.amount}; }

void Fold(Bar& into, const Bar& later) {
  into.high = std::max(into.high, later.high);
  into.low = std::min(into.low, later.low);
  into.close = later.close;
  into.volume += later.volume;
  into.amount += later.amount;
}

const peers::SimMarket& MarketOf(const QuoteMarket& market, size_t merch) {
  return *market.FindMarket(market.Merchs().at(merch).market);
}

// The minute bars of the trading days before today, stamped with their ends.
std::vector<Bar> PastMinutes(const QuoteMarket& market, size_t merch) {
  std::vector<Bar> out;
  const uint32_t start = detail::DayStart(MarketOf(market, merch), market.Today());
  for (const peers::SimBar& b : market.MinuteBars(merch, market.Today(), 1u << 20))
    if (b.time <= start) out.push_back(FromSim(b));
  return out;
}

// A price on the market's tick, as the market keeps an index's level (single precision).
float OnTick(double v, float tick) {
  const double r = std::round(v / tick) * tick;
  return static_cast<float>(r < tick ? tick : r);
}

// An index's past days and minutes from its members' own: each day its level moves from the close
// before by its members' rises weighted by their values then (their total shares at the close
// before), from its base level on its first day; a member not yet listed weighs nothing, one closed
// that day stands where it closed. The minutes the market keeps follow the level minute by minute
// (each opens where the last closed, the day's first at the day's open), and their days reach the
// minutes' highs and lows; an older day reaches beyond its open and close by its members' weighted
// reaches beyond theirs over the root of their count (their moves in the day offset).
struct IndexPast {
  std::vector<Bar> days, minutes;  // minutes stamped with their ends
};

IndexPast IndexPastOf(const QuoteMarket& market, size_t index) {
  IndexPast out;
  const peers::SimMerch& im = market.Merchs().at(index);
  const peers::SimMarket& mk = MarketOf(market, index);
  const uint32_t today = market.Today();
  struct Member {
    std::vector<peers::SimBar> days;
    std::map<uint32_t, Bar> minutes;  // its past minutes by their ends
    float shares = 0;
    size_t at = 0;
  };
  std::vector<Member> members;
  for (size_t m : market.Members(index)) {
    Member x;
    x.days = market.DayBarsBetween(m, 0, today - 1);
    x.shares = market.Finance(m).totalShares;
    members.push_back(std::move(x));
  }
  const std::vector<peers::SimBar> own = market.DayBarsBetween(index, 0, today - 1);
  const size_t kept = own.size() > 10 ? own.size() - 10 : 0;
  if (kept < own.size()) {
    const std::vector<size_t> ids = market.Members(index);
    for (size_t k = 0; k < ids.size(); ++k)
      for (const Bar& b : PastMinutes(market, ids[k])) members[k].minutes[b.time] = b;
  }
  float level = im.basePrice;
  for (size_t k = 0; k < own.size(); ++k) {
    Bar day = FromSim(own[k]);
    double w = 0, rise = 0, openRise = 0, above = 0, below = 0, volume = 0, amount = 0;
    size_t moved = 0;
    struct Weighed {
      const Member* member;
      float prev, weight;
      bool traded;
    };
    std::vector<Weighed> weighed;
    for (Member& x : members) {
      while (x.at < x.days.size() && x.days[x.at].time < own[k].time) ++x.at;
      const bool traded = x.at < x.days.size() && x.days[x.at].time == own[k].time;
      if (traded) volume += x.days[x.at].volume, amount += x.days[x.at].amount;
      if (x.at == 0 || x.days[x.at - 1].close <= 0) continue;
      const float prev = x.days[x.at - 1].close, weight = x.shares * prev;
      weighed.push_back({&x, prev, weight, traded});
      w += weight;
      if (!traded) continue;
      const peers::SimBar& d = x.days[x.at];
      rise += weight * (d.close / prev - 1.0);
      openRise += weight * (d.open / prev - 1.0);
      above += weight * (d.high - std::max(d.open, d.close)) / prev;
      below += weight * (std::min(d.open, d.close) - d.low) / prev;
      ++moved;
    }
    if (w > 0) {
      const float open = OnTick(level * (1.0 + openRise / w), mk.tick), close = OnTick(level * (1.0 + rise / w), mk.tick);
      day.open = open;
      day.close = close;
      const double spread = moved ? level / w / std::sqrt(static_cast<double>(moved)) : 0.0;
      day.high = std::max({OnTick(std::max(open, close) + above * spread, mk.tick), open, close});
      day.low = std::min({OnTick(std::min(open, close) - below * spread, mk.tick), open, close});
      if (k >= kept) {
        day.high = day.low = open;
        float last = open;
        for (uint32_t start : detail::SessionMinutes(mk, own[k].time)) {
          double minuteRise = 0, minuteVolume = 0, minuteAmount = 0;
          for (const Weighed& x : weighed) {
            float c = x.prev;
            if (x.traded) {
              // its close at the minute: of its minute then, or of its last before it that day
              const std::map<uint32_t, Bar>& bars = x.member->minutes;
              auto it = bars.upper_bound(start + 60);
              if (it != bars.begin() && std::prev(it)->first > own[k].time) c = static_cast<float>(std::prev(it)->second.close);
              if (auto at = bars.find(start + 60); at != bars.end()) {
                minuteVolume += at->second.volume;
                minuteAmount += at->second.amount;
              }
            }
            minuteRise += x.weight * (c / x.prev - 1.0);
          }
          const float c = OnTick(level * (1.0 + minuteRise / w), mk.tick);
          out.minutes.push_back({start + 60, last, std::max(last, c), std::min(last, c), c, minuteVolume, minuteAmount});
          day.high = std::max<double>(day.high, c);
          day.low = std::min<double>(day.low, c);
          last = c;
        }
        day.close = last;
      }
    } else {
      day.open = day.high = day.low = day.close = level;
    }
    day.volume = volume;
    day.amount = amount;
    out.days.push_back(day);
    level = static_cast<float>(day.close);
  }
  return out;
}

}  // namespace

int PeriodMinutes(Period period) {
  switch (period) {
    case Period::Min1: return 1;
    case Period::Min5: return 5;
    case Period::Min15: return 15;
    case Period::Min30: return 30;
    case Period::Min60: return 60;
    default: return 0;
  }
}

const char* PeriodName(Period period) {
  switch (period) {
    case Period::Min1: return "1分钟";
    case Period::Min5: return "5分钟";
    case Period::Min15: return "15分钟";
    case Period::Min30: return "30分钟";
    case Period::Min60: return "60分钟";
    case Period::Day: return "日线";
    case Period::Week: return "周线";
    case Period::Month: return "月线";
  }
  return "";
}

uint32_t MomentOf(const QuoteMarket& market, uint32_t at) { return at ? at : market.Now(); }

bool TradedBy(const QuoteMarket& market, uint32_t time, uint32_t at) {
  return at >= market.Now() ? time <= at : time < at;
}

uint32_t TradingDayOf(uint32_t at) {
  uint32_t day = detail::MidnightOf(at);
  while (detail::Weekday(day) >= 5) day -= kDaySeconds;
  return day;
}

std::vector<Bar> TodayMinutes(const QuoteMarket& market, size_t merch, uint32_t at) {
  at = MomentOf(market, at);
  const uint32_t today = market.Today();
  std::vector<Bar> out;
  // the market's minutes of today (the one in progress stamped with its end too)
  std::vector<Bar> kept;
  const uint32_t start = detail::DayStart(MarketOf(market, merch), market.Today());
  for (const peers::SimBar& b : market.TodayMinuteBars(merch))
    if (b.time >= start + 60 && b.time < today + kDaySeconds) kept.push_back(FromSim(b));
  for (const Bar& b : kept) {
    if (b.time <= at) {
      out.push_back(b);
      // a closing auction's match, at its end after the close, is in the day's last minute once made
      if (&b == &kept.back())
        for (const peers::SimTick& t : market.Ticks(merch))
          if (t.time >= b.time && !TradedBy(market, t.time, at)) {
            out.back().volume -= t.volume;
            out.back().amount -= t.amount;
          }
      continue;
    }
    // the minute `at` falls in: its trades up to `at`, from the close before (the day's open first)
    const uint32_t start = b.time - 60;
    // at the clock a trade stamped with the clock itself is in (TradedBy)
    if (start > at || (start == at && at < market.Now())) break;
    Bar part;
    part.time = b.time;
    part.open = out.empty() ? b.open : out.back().close;
    part.high = part.low = part.close = part.open;
    bool any = false;
    for (const peers::SimTick& t : market.Ticks(merch)) {
      if (t.time < start || !TradedBy(market, t.time, at)) continue;
      any = true;
      part.high = std::max<double>(part.high, t.price);
      part.low = std::min<double>(part.low, t.price);
      part.close = t.price;
      part.volume += t.volume;
      part.amount += t.amount;
    }
    if (any) out.push_back(part);
    break;
  }
  return out;
}

std::vector<Bar> MembersMinutes(const QuoteMarket& market, size_t index, uint32_t at) {
  std::map<uint32_t, Bar> sums;
  for (size_t m : market.Members(index))
    for (const Bar& b : TodayMinutes(market, m, at)) {
      Bar& s = sums[b.time];
      s.time = b.time;
      s.volume += b.volume;
      s.amount += b.amount;
    }
  std::vector<Bar> out;
  out.reserve(sums.size());
  for (const auto& [time, b] : sums) out.push_back(b);
  return out;
}

std::vector<double> AverageLine(const QuoteMarket& market, size_t merch, uint32_t at) {
  const bool index = market.Merchs().at(merch).kind == peers::SimKind::Index;
  std::vector<double> line;
  double volume = 0, amount = 0, level = 0;
  for (const Bar& b : TodayMinutes(market, merch, at)) {
    volume += b.volume;
    amount += b.amount;
    level += b.close * b.volume;
    line.push_back(volume > 0 ? (index ? level : amount) / volume : (line.empty() ? b.close : line.back()));
  }
  return line;
}

std::optional<Bar> DayBar(const QuoteMarket& market, size_t merch, uint32_t at) {
  const std::vector<Bar> minutes = TodayMinutes(market, merch, at);
  if (minutes.empty()) return std::nullopt;
  Bar day = minutes.front();
  day.time = market.Today();
  for (size_t i = 1; i < minutes.size(); ++i) Fold(day, minutes[i]);
  return day;
}

std::vector<ExRight> ExRights(const QuoteMarket& market, size_t merch) {
  std::vector<ExRight> out;
  const peers::SimKind kind = market.Merchs().at(merch).kind;
  if (kind == peers::SimKind::Future || kind == peers::SimKind::Option) return out;  // futures are not adjusted
  for (const peers::SimExRight& r : market.ExRights(merch))
    out.push_back({detail::DayOfDate(r.date), (r.bonusShares + r.addShares) / 10000.0, r.rightsShares / 10000.0,
                   r.rightsPrice / 1000.0, r.cashDividend / 1000.0});
  std::sort(out.begin(), out.end(), [](const ExRight& a, const ExRight& b) { return a.day < b.day; });
  return out;
}

double AdjustPrice(double price, uint32_t day, const std::vector<ExRight>& records, Adjust adjust) {
  // a holder of 10 shares before the day holds 10 + bonus + rights after it, having paid the
  // rights and received the cash: the price before is worth (10 p + rights cost - cash) / shares after
  if (adjust == Adjust::Forward) {
    for (const ExRight& r : records)
      if (day < r.day)
        price = (10 * price + r.rightsPer10 * r.rightsPrice - r.cashPer10) / (10 + r.bonusPer10 + r.rightsPer10);
  } else if (adjust == Adjust::Backward) {
    for (auto r = records.rbegin(); r != records.rend(); ++r)
      if (day >= r->day)
        price = ((10 + r->bonusPer10 + r->rightsPer10) * price - r->rightsPer10 * r->rightsPrice + r->cashPer10) / 10;
  }
  return price;
}

std::vector<Bar> Bars(const QuoteMarket& market, size_t merch, Period period, uint32_t at, Adjust adjust) {
  at = MomentOf(market, at);
  const std::vector<ExRight> records = adjust == Adjust::None ? std::vector<ExRight>() : ExRights(market, merch);
  auto adjusted = [&](std::vector<Bar> bars) {
    if (records.empty()) return bars;
    for (Bar& b : bars) {
      const uint32_t day = TradingDayOf(b.time - (PeriodMinutes(period) ? 60 : 0));
      for (double* p : {&b.open, &b.high, &b.low, &b.close}) *p = AdjustPrice(*p, day, records, adjust);
      // the amount stays: the volume is what it buys at the adjusted average
      if (b.volume > 0 && b.amount > 0) b.volume = b.amount / AdjustPrice(b.amount / b.volume, day, records, adjust);
    }
    return bars;
  };
  const int n = PeriodMinutes(period);
  if (n) {
    std::vector<Bar> ones = market.Members(merch).empty() ? PastMinutes(market, merch) : IndexPastOf(market, merch).minutes;
    for (const Bar& b : TodayMinutes(market, merch, at)) ones.push_back(b);
    ones = adjusted(std::move(ones));
    if (n == 1) return ones;
    // each trading day's minutes in runs of n
    const peers::SimMarket& mk = MarketOf(market, merch);
    std::vector<Bar> out;
    uint32_t day = 0;
    std::map<uint32_t, size_t> place;  // a minute's start -> its place in the day
    std::vector<uint32_t> minutes;
    long chunk = -1;
    for (const Bar& b : ones) {
      const uint32_t start = b.time - 60;
      // the trading day of a minute: an evening's night session belongs to the next weekday
      uint32_t d = detail::MidnightOf(start);
      if (start - d >= mk.dayStart && mk.dayStart > mk.dayEnd) d += kDaySeconds;
      while (detail::Weekday(d) >= 5) d += kDaySeconds;
      if (d != day) {
        day = d;
        minutes = detail::SessionMinutes(mk, day);
        place.clear();
        for (size_t k = 0; k < minutes.size(); ++k) place[minutes[k]] = k;
        chunk = -1;
      }
      auto it = place.find(start);
      if (it == place.end()) continue;  // outside the sessions
      const long c = static_cast<long>(it->second) / n;
      if (c != chunk) {
        chunk = c;
        const size_t last = static_cast<size_t>(c * n + n - 1);
        Bar merged = b;
        merged.time = (last < minutes.size() ? minutes[last] : minutes.back()) + 60;  // cut short by the close
        out.push_back(merged);
      } else {
        Fold(out.back(), b);
      }
    }
    return out;
  }
  std::vector<Bar> days;
  if (!market.Members(merch).empty())
    days = IndexPastOf(market, merch).days;
  else
    for (const peers::SimBar& b : market.DayBarsBetween(merch, 0, market.Today() - 1)) days.push_back(FromSim(b));
  if (std::optional<Bar> today = DayBar(market, merch, at)) days.push_back(*today);
  days = adjusted(std::move(days));
  if (period == Period::Day) return days;
  std::vector<Bar> out;
  long group = -1;
  for (const Bar& b : days) {
    long g = 0;
    if (period == Period::Week) {
      g = static_cast<long>((b.time / kDaySeconds + 3) / 7);  // weeks from Monday
    } else {
      const detail::Civil c = detail::CivilOf(b.time);
      g = c.year * 12L + c.month - 1;
    }
    if (g != group) {
      group = g;
      out.push_back(b);
    } else {
      Fold(out.back(), b);
    }
  }
  return out;
}

double Hands(const QuoteMarket& market, size_t merch, double volume) {
  const peers::SimMarket& mk = MarketOf(market, merch);
  return mk.volumeUnit > 1 ? volume / mk.volumeUnit : volume;
}

}  // namespace truth
