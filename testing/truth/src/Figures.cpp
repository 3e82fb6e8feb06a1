/*
 * Computes a merch's quote panel at a moment, ranks merchs by one of its figures, and checks shown
 * values and orders against the results. PanelWith does the computing: PanelOf and PanelsAt ask it
 * for everything, while RankOrder asks only for what its key needs. CheckOrder compares shown rows
 * with RankOrder's, and Compare does the same for single figures through Agrees. Both checks
 * return an empty string for agreement and a readable message otherwise.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Calendar.h"
#include "Truth.h"

namespace truth {

namespace {

// The average volume of a minute over the five trading days before today, from their minute bars.
double PastMinuteVolume(const QuoteMarket& market, size_t merch) {
  // Ends at Today() - 1 so that today's own bar stays out; the days found here only set the lower
  // time limit for the minute bars below.
  const std::vector<peers::SimBar> days = market.DayBars(merch, market.Today() - 1, 5);
  if (days.empty()) return 0;
  double volume = 0;
  size_t count = 0;
  // (today's night session, on the evening before, is today's)
  const uint32_t today = detail::DayStart(*market.FindMarket(market.Merchs().at(merch).market), market.Today());
  for (const peers::SimBar& b : market.MinuteBars(merch, market.Today(), 1u << 20)) {
    // the minutes of those days, a night session on the evening before the first of them
    if (b.time <= days.front().time - 6 * 3600 || b.time > today) continue;
    volume += b.volume;
    ++count;
  }
  // The divisor is the number of minute bars found, not of session minutes, so a minute that has
  // no bar does not pull the average down.
  return count ? volume / static_cast<double>(count) : 0;
}

// Today's session minutes begun before `at`.
size_t MinutesBegun(const QuoteMarket& market, size_t merch, uint32_t at) {
  // Counts a minute as soon as it has started: with a session opening at 09:30, a moment of
  // 09:30:01 and one of 09:31:00 both give 1, and 09:31:01 gives 2.
  const peers::SimMarket& mk = *market.FindMarket(market.Merchs().at(merch).market);
  size_t n = 0;
  for (uint32_t start : detail::SessionMinutes(mk, market.Today()))  // (a night session's first)
    if (start < at) ++n;
  return n;
}

// The panel, its volume ratio and its members' counts only when asked (they read more of the market);
// `past` the merch's past minute volume where the caller has it already.
Panel PanelWith(const QuoteMarket& market, size_t merch, uint32_t at, bool ratio, bool members,
                const double* past = nullptr) {
  at = MomentOf(market, at);
  const peers::SimMerch& m = market.Merchs().at(merch);
  Panel p;
  const std::vector<peers::SimBar> before = market.DayBars(merch, market.Today() - 1, 1);
  // A merch with no day bar before today is measured against its base price. An untraded one keeps
  // this as its last price too, so its change stays at the default.
  p.prevClose = before.empty() ? m.basePrice : before.back().close;
  const std::vector<Bar> minutes = TodayMinutes(market, merch, at);
  p.traded = !minutes.empty();
  p.last = p.prevClose;
  if (p.traded) {
    p.open = minutes.front().open;
    p.high = minutes.front().high;
    p.low = minutes.front().low;
    double level = 0;
    for (const Bar& b : minutes) {
      p.high = std::max(p.high, b.high);
      p.low = std::min(p.low, b.low);
      p.volume += b.volume;
      p.amount += b.amount;
      level += b.close * b.volume;
    }
    p.last = minutes.back().close;
    p.change = p.last - p.prevClose;
    p.changePercent = p.prevClose > 0 ? p.change / p.prevClose * 100 : 0;
    p.amplitude = p.prevClose > 0 ? (p.high - p.low) / p.prevClose * 100 : 0;
    // an index's average is the level its volume traded at, a merch's the amount over the volume
    if (p.volume > 0) p.average = m.kind == peers::SimKind::Index ? level / p.volume : p.amount / p.volume;
    // the five-minute rise: against the close of the last minute that ended five minutes before
    double earlier = p.open;
    // Searching from the newest bar, at 10:00 the bar stamped 09:55 is the first to pass. When no
    // bar is old enough, the day's open set above remains the base.
    for (auto b = minutes.rbegin(); b != minutes.rend(); ++b)
      if (b->time + 300 <= at) {
        earlier = b->close;
        break;
      }
    if (earlier > 0) p.speed = (p.last - earlier) / earlier * 100;
  }
  for (const peers::SimTick& t : market.Ticks(merch)) {
    // Stopping at the first tick refused relies on the ticks being in time order; lastVolume then
    // ends as the volume of the last tick accepted.
    if (!TradedBy(market, t.time, at)) break;
    p.lastVolume = t.volume;
    (t.direction == 1 ? p.inner : p.outer) += t.volume;
  }
  const peers::SimQuote q = market.Quote(merch);
  double bids = 0, asks = 0;
  for (int k = 0; k < 5; ++k) bids += q.bid[k].volume, asks += q.ask[k].volume;
  p.bidAskDiff = bids - asks;
  // Runs from -100 (only asks) to 100 (only bids): 300 bid against 100 asked gives a difference of
  // 200 and a ratio of 50.
  p.bidAskRatio = bids + asks > 0 ? (bids - asks) / (bids + asks) * 100 : 0;
  if (ratio && m.kind != peers::SimKind::Index && p.traded) {
    // Compares volume per minute: 12000 traded in 60 begun minutes is 200 a minute, and against a
    // past average of 100 the ratio is 2. The local `before` hides the day bars of the same name.
    const double before = past ? *past : PastMinuteVolume(market, merch);
    const size_t begun = MinutesBegun(market, merch, at);
    if (before > 0 && begun) p.volumeRatio = p.volume / static_cast<double>(begun) / before;
  }
  if (m.kind == peers::SimKind::Stock || m.kind == peers::SimKind::HongKong) {
    const double shares = market.Finance(merch).circulatingShares;
    if (shares > 0) p.turnover = p.volume / shares * 100;
  }
  // Without `members` the loop runs over an empty list. A member that has not traded yet takes its
  // previous close as its last price and so counts as even.
  for (size_t member : members ? market.Members(merch) : std::vector<size_t>()) {
    const std::vector<peers::SimBar> days = market.DayBars(member, market.Today() - 1, 1);
    const double close = days.empty() ? market.Merchs()[member].basePrice : days.back().close;
    const std::vector<Bar> own = TodayMinutes(market, member, at);
    const double last = own.empty() ? close : own.back().close;
    ++(last > close ? p.rise : last < close ? p.fall : p.even);
  }
  return p;
}

}  // namespace

Panel PanelOf(const QuoteMarket& market, size_t merch, uint32_t at) { return PanelWith(market, merch, at, true, true); }

std::map<uint32_t, std::map<size_t, Panel>> PanelsAt(const QuoteMarket& market, const std::vector<size_t>& merchs,
                                                     const std::vector<uint32_t>& moments) {
  std::map<uint32_t, std::map<size_t, Panel>> out;
  for (size_t merch : merchs) {
    // The past average does not depend on the moment, so it is read once per merch and shared by
    // all its panels. An index gets 0 because PanelWith computes no volume ratio for it.
    const double past = market.Merchs().at(merch).kind == peers::SimKind::Index ? 0 : PastMinuteVolume(market, merch);
    // The outer key is the moment as the caller passed it, not the one MomentOf turns it into, so
    // callers can look results up by their own values.
    for (uint32_t at : moments) out[at][merch] = PanelWith(market, merch, at, true, true, &past);
  }
  return out;
}

double KeyOf(const Panel& p, Key key) {
  switch (key) {
    case Key::ChangePercent: return p.changePercent;
    case Key::Change: return p.change;
    case Key::Last: return p.last;
    case Key::Volume: return p.volume;
    case Key::Amount: return p.amount;
    case Key::Amplitude: return p.amplitude;
    case Key::VolumeRatio: return p.volumeRatio;
    case Key::BidAskRatio: return p.bidAskRatio;
    case Key::Turnover: return p.turnover;
    case Key::Speed: return p.speed;
  }
  return 0;
}

namespace {

const char* KeyName(Key key) {
  switch (key) {
    case Key::ChangePercent: return "涨幅";
    case Key::Change: return "涨跌";
    case Key::Last: return "最新";
    case Key::Volume: return "总手";
    case Key::Amount: return "金额";
    case Key::Amplitude: return "振幅";
    case Key::VolumeRatio: return "量比";
    case Key::BidAskRatio: return "委比";
    case Key::Turnover: return "换手";
    case Key::Speed: return "涨速";
  }
  return "";
}

// The tolerance grows with the size of the values but never falls below 1e-6: keys near 5,000,000
// match within 5, keys near 0.3 within 0.000001.
bool SameKey(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

}  // namespace

std::vector<Ranked> RankOrder(const QuoteMarket& market, const std::vector<const peers::SimMerch*>& merchs, Key key,
                              bool descending, uint32_t at) {
  // The volume ratio is computed only when it is the key, and the members' counts never, since
  // PanelWith would read many more bars for each merch.
  std::vector<Ranked> out;
  for (const peers::SimMerch* m : merchs)
    out.push_back({m, KeyOf(PanelWith(market, m->index, at, key == Key::VolumeRatio, false), key)});
  std::stable_sort(out.begin(), out.end(), [&](const Ranked& a, const Ranked& b) {
    if (!SameKey(a.key, b.key)) return descending ? a.key > b.key : a.key < b.key;
    // Ties are settled by market and then code, ascending in both directions of the sort, so the
    // order does not depend on how the merchs were passed.
    if (a.merch->market != b.merch->market) return a.merch->market < b.merch->market;
    return a.merch->code < b.merch->code;
  });
  return out;
}

std::string CheckOrder(const QuoteMarket& market, uint16_t marketId, const std::vector<std::string>& shownCodes,
                       Key key, bool descending, uint32_t at) {
  const std::vector<Ranked> truth = RankOrder(market, market.MerchsOf(marketId), key, descending, at);
  char text[256];
  // Only the rows shown are checked, so a list may stop early. With keys A 5, B 5, C 3 descending,
  // B A C passes, while A C fails at row 2 because C's 3 stands where the truth has 5.
  for (size_t i = 0; i < shownCodes.size(); ++i) {
    if (i >= truth.size()) return "row " + std::to_string(i + 1) + " " + shownCodes[i] + ": beyond the market's merchs";
    auto it = std::find_if(truth.begin(), truth.end(), [&](const Ranked& r) { return r.merch->code == shownCodes[i]; });
    if (it == truth.end()) return "row " + std::to_string(i + 1) + " " + shownCodes[i] + ": not of the market";
    // the row holds a merch whose key is the one the truth has in that row (ties in any order)
    if (!SameKey(it->key, truth[i].key)) {
      std::snprintf(text, sizeof text, "row %zu %s: %s %.4f, truth %.4f (%s)", i + 1, shownCodes[i].c_str(),
                    KeyName(key), it->key, truth[i].key, truth[i].merch->code.c_str());
      return text;
    }
  }
  return "";
}

bool Agrees(double shown, double truth, int decimals) {
  // Two missing values agree; a missing one against a number does not, which the subtraction below
  // could not tell apart from an ordinary mismatch by itself.
  if (std::isnan(shown) || std::isnan(truth)) return std::isnan(shown) && std::isnan(truth);
  // Half a unit of the last decimal shown: with 2 decimals, 10.13 agrees with 10.126 (off by
  // 0.004) but 10.12 does not (off by 0.006).
  const double half = 0.5 * std::pow(10.0, -decimals);
  return std::fabs(shown - truth) <= half + 1e-6 * std::max(std::fabs(shown), std::fabs(truth));
}

std::string TimeText(uint32_t time) {
  const detail::Civil c = detail::CivilOf(time);
  char text[32];
  const uint32_t second = time % detail::kDaySeconds;
  // A time at midnight is written as a date alone. Any other gets hours and minutes, with seconds
  // dropped: 37830 gives 1970-01-01 10:30.
  if (second == 0)
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02u:%02u", c.year, c.month, c.day, second / 3600,
                  second / 60 % 60);
  return text;
}

std::string Compare(const std::string& figure, uint32_t time, double shown, double truth, int decimals) {
  if (Agrees(shown, truth, decimals)) return "";
  char text[256];
  std::snprintf(text, sizeof text, "%s at %s: shown %.*f, truth %.*f", figure.c_str(), TimeText(time).c_str(), decimals,
                shown, decimals, truth);
  return text;
}

}  // namespace truth
