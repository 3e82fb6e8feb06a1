// The simulated market's day: its calendar and clock from a moment, today's minute bars and
// trades up to the moment and from its steps, indices over their members, the Hong Kong
// figures in board lots, and options priced by the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <numeric>

#include "QuoteMarket.h"
#include "QuoteServer.h"

using peers::QuoteMarket;
using peers::SimBar;
using peers::SimKind;
using peers::SimMerch;
using peers::SimQuote;
using peers::SimTick;

namespace {

constexpr uint32_t kDay = 86400;
constexpr uint32_t kMonday = QuoteMarket::kToday;  // 2024-03-04
constexpr QuoteMarket::Layout kLayouts[] = {QuoteMarket::Layout::Small, QuoteMarket::Layout::Exchange};

// The day is a midnight in seconds and the time is counted from it, both on the exchange's clock:
// 13:30 is second 48600.
QuoteMarket::Moment At(uint32_t day, uint32_t hour, uint32_t minute = 0) { return {day, hour * 3600 + minute * 60}; }

// Sums in float as the quotes keep them, against sums in double.
::testing::AssertionResult Close(double sum, float kept) {
  // The tolerance is relative above 1 and absolute below: a sum of 1,000,000 may be off by 100, a
  // sum of 0.5 by 0.0001.
  if (std::fabs(sum - kept) <= 1e-4 * std::max(1.0, std::fabs(sum))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << sum << " against " << kept;
}

// Today's minute bars of a merch.
std::vector<SimBar> Today(const QuoteMarket& m, size_t i) {
  std::vector<SimBar> v;
  // The count is far above what a day holds, so it does not cut the result. The caller gets bars
  // by calendar day: those stamped the evening before are dropped even where their night session
  // belongs to today's trading day.
  for (const SimBar& b : m.MinuteBars(i, m.Today() + kDay, 100000))
    if (b.time >= m.Today()) v.push_back(b);
  return v;
}

// Today and Now part at the weekend: on Saturday at 10:00 Today is Friday's midnight while Now
// stays at Saturday 10:00.
TEST(SimulatedDay, TheTradingDayIsTheLatestWeekdayOfTheMomentAndTheClockItsTime) {
  const struct {
    QuoteMarket::Moment moment;
    uint32_t today;
  } cases[] = {
      {At(kMonday, 9, 30), kMonday},
      {At(kMonday + 4 * kDay, 23, 59), kMonday + 4 * kDay},  // Friday night
      {At(kMonday + 5 * kDay, 10), kMonday + 4 * kDay},      // Saturday
      {At(kMonday + 6 * kDay, 10), kMonday + 4 * kDay},      // Sunday
      {At(kMonday + 7 * kDay, 8), kMonday + 7 * kDay},       // the next Monday before the open
  };
  for (const auto& c : cases) {
    const QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Small, c.moment);
    EXPECT_EQ(m.Today(), c.today) << c.moment.Time();
    EXPECT_EQ(m.Now(), c.moment.Time());
    EXPECT_EQ(m.RecentTradingDays().back(), c.today);
    // the history stops before today
    const std::vector<SimBar> days = m.DayBars(0, 0xFFFFFFFFu, 1);
    // The bound 0xFFFFFFFF and a count of 1 ask for the newest day bar there is. It has to be
    // older than today, and its close is the previous close the quote starts from.
    ASSERT_EQ(days.size(), 1u);
    EXPECT_LT(days[0].time, c.today);
    EXPECT_EQ(days[0].close, m.Quote(0).prevClose);
  }
  // the exchange's clock is the system clock in the zone +8
  const QuoteMarket::Moment now = QuoteMarket::ExchangeNow();
  const int64_t utc = static_cast<int64_t>(std::time(nullptr));
  EXPECT_EQ(now.day % kDay, 0u);
  EXPECT_LT(now.second, kDay);
  // The five seconds allow for the time that passes between the two clock readings.
  EXPECT_LE(std::llabs(static_cast<int64_t>(now.Time()) - (utc + 8 * 3600)), 5);
}

TEST(SimulatedDay, AMomentInTheDayHasEveryWholeMinuteBeforeItTradedAndTheQuotesFromThem) {
  for (QuoteMarket::Layout layout : kLayouts) {
    const QuoteMarket m(QuoteMarket::kDefaultSeed, layout, At(kMonday, 13, 30));  // 13:30: a morning and half an hour
    for (const SimMerch& s : m.Merchs()) {
      if (s.kind != SimKind::Stock && s.kind != SimKind::HongKong) continue;
      const std::vector<SimBar> bars = Today(m, s.index);
      const SimQuote q = m.Quote(s.index);
      ASSERT_FALSE(bars.empty()) << s.code;
      // 34200 is 09:30, so the first bar, for the minute from 09:30 to 09:31, carries 09:31.
      EXPECT_EQ(bars.front().time, kMonday + 34200 + 60) << s.code;  // stamped with their minute's end
      EXPECT_EQ(bars.back().time, kMonday + 13 * 3600 + 30 * 60) << s.code;
      // A bar may end at 12:00 at the latest (43200), and the next may end only after 13:00
      // (46800), since bars are stamped with their end.
      for (const SimBar& b : bars) EXPECT_TRUE(b.time <= kMonday + 43200 || b.time > kMonday + 46800) << "no bar at noon";
      double volume = 0, amount = 0;
      // Both extremes start at the open, so the opening price counts as part of the day's range.
      float high = q.open, low = q.open;
      for (const SimBar& b : bars) {
        volume += b.volume;
        amount += b.amount;
        high = std::max(high, b.high);
        low = std::min(low, b.low);
        EXPECT_LE(b.low, std::min(b.open, b.close));
        EXPECT_GE(b.high, std::max(b.open, b.close));
      }
      EXPECT_TRUE(Close(volume, q.volumeTotal)) << s.code;
      EXPECT_TRUE(Close(amount, q.amount)) << s.code;
      EXPECT_EQ(bars.back().close, q.last) << s.code;
      EXPECT_EQ(high, q.high) << s.code;
      EXPECT_EQ(low, q.low) << s.code;
      // the trades make the bars: volumes, and each trade's side by its move
      const std::vector<SimTick> ticks = m.Ticks(s.index);
      double traded = 0;
      float before = q.open;
      for (const SimTick& t : ticks) {
        traded += t.volume;
        // The side follows from the price before: after 10.00, a trade at 10.01 is 2, at 9.99 it
        // is 1 and at 10.00 it is 0. The first trade is compared with the day's open.
        EXPECT_EQ(t.direction, t.price > before ? 2 : t.price < before ? 1 : 0) << s.code;
        before = t.price;
      }
      EXPECT_TRUE(Close(traded, q.volumeTotal)) << s.code;
    }
  }
}

TEST(SimulatedDay, BeforeTheOpenTheQuotesStandAtThePreviousCloseAndAfterTheCloseNothingTrades) {
  QuoteMarket early(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Small, At(kMonday, 8));
  for (const SimMerch& s : early.Merchs()) {
    if (s.kind != SimKind::Stock) continue;
    const SimQuote q = early.Quote(s.index);
    EXPECT_EQ(q.last, q.prevClose) << s.code;
    // An open of 0 marks a day not yet opened, so code that computes from the open has to check
    // for it first.
    EXPECT_EQ(q.open, 0.f) << s.code;
    EXPECT_EQ(q.volumeTotal, 0.f) << s.code;
    EXPECT_TRUE(Today(early, s.index).empty()) << s.code;
  }
  EXPECT_TRUE(early.Step().empty()) << "no stock trades before the open";

  QuoteMarket late(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Small, At(kMonday, 16));
  const size_t stock = late.MerchsOf(0)[3]->index;
  const std::vector<SimBar> bars = Today(late, stock);
  // Two sessions of 120 minutes each, 09:30 to 11:30 and 13:00 to 15:00, give 240 bars.
  ASSERT_EQ(bars.size(), 240u) << "the whole day";
  EXPECT_EQ(bars.back().time, kMonday + 15 * 3600);
  const SimQuote before = late.Quote(stock);
  for (int k = 0; k < 20; ++k) {
    const std::vector<size_t> moved = late.Step();
    // Step returns indices into Merchs(). Other markets may still move at this hour, so only
    // market 0 is held to standing still.
    for (size_t i : moved) EXPECT_NE(late.Merchs()[i].market, 0) << "the stock markets stand";
  }
  EXPECT_EQ(late.Quote(stock).volumeTotal, before.volumeTotal);
}

// Starts at 10:00 with 30 closed bars and takes 60 steps of three seconds, looking after each one
// at both the bars already closed and the one being built.
TEST(SimulatedDay, StepsUpdateTheCurrentMinuteAndKeepTheClosedOnes) {
  QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Small, At(kMonday, 10, 0));
  const size_t stock = m.MerchsOf(0)[5]->index;
  const std::vector<SimBar> closed = Today(m, stock);
  ASSERT_EQ(closed.size(), 30u);
  float volume = m.Quote(stock).volumeTotal;
  for (int k = 0; k < 60; ++k) {  // three minutes
    const std::vector<size_t> moved = m.Step();
    const std::vector<SimBar> bars = Today(m, stock);
    // Has to hold before the comparison below, which reads closed.size() bars from the new list
    // without checking its end.
    ASSERT_GE(bars.size(), closed.size());
    EXPECT_TRUE(std::equal(closed.begin(), closed.end(), bars.begin())) << "closed minutes stay";
    // The binary search relies on Step returning its indices in ascending order. A step in which
    // this stock did not trade has nothing more to check.
    if (!std::binary_search(moved.begin(), moved.end(), stock)) continue;
    const SimQuote q = m.Quote(stock);
    // The current bar already carries the end of its minute: at 10:00:03 the 3 seconds are taken
    // off and 60 added, which gives 10:01:00.
    EXPECT_EQ(bars.back().time, m.Now() - m.Now() % 60 + 60) << "the current minute";
    EXPECT_EQ(bars.back().close, q.last);
    EXPECT_GE(bars.back().volume, q.volumeCur);
    // the step's trades (a first step after a start also trades the minute begun): the quote's
    // current volume is all that the step traded
    const std::vector<SimTick> ticks = m.Ticks(stock);
    const size_t made = m.LastStepTrades(stock);
    ASSERT_GE(ticks.size(), made);
    ASSERT_GE(made, 1u);
    float step = 0;
    // The step's trades are the last ones in the list, so summing the final made entries gives
    // what this step added.
    for (size_t t = ticks.size() - made; t < ticks.size(); ++t) step += ticks[t].volume;
    EXPECT_FLOAT_EQ(q.volumeTotal - volume, step);
    EXPECT_FLOAT_EQ(q.volumeCur, step);
    // Moves on only when the stock traded. Steps without a trade add no volume, so the next
    // difference still covers exactly one trading step.
    volume = q.volumeTotal;
  }
  const std::vector<SimBar> bars = Today(m, stock);
  double sum = 0;
  for (const SimBar& b : bars) sum += b.volume;
  EXPECT_TRUE(Close(sum, m.Quote(stock).volumeTotal));
  // minutes without a trade stand flat in between
  for (size_t k = 1; k < bars.size(); ++k) EXPECT_EQ(bars[k].time, bars[k - 1].time + 60);
}

// Takes one stock and one contract from market 2000, sorts their past minute bars into trading
// days and expects ten days, each with its last bar at 15:00.
TEST(SimulatedDay, HistoryMinutesCoverTenDaysEachEndingAtItsClose) {
  const QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Small, At(kMonday, 9, 30));
  const std::vector<uint32_t> days = m.RecentTradingDays();
  for (const char* code : {"600001", "IF2404"}) {
    const SimMerch* s = m.Find(code[0] == 'I' ? 2000 : 0, code);
    ASSERT_NE(s, nullptr);
    // The key is the first trading day after the bar's time less one day, or after the time itself
    // from 18:00 (64800) on. A bar of Friday 10:00 is looked up as Thursday 10:00 and gives
    // Friday; one of Friday 21:30 is looked up as it is and gives Monday.
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> span;  // trading day: first and last bar
    // (up to the evening before, where today's night session opens at 21:00)
    for (const SimBar& b : m.MinuteBars(s->index, kMonday - 3 * 3600, 100000)) {
      // a bar of the evening belongs to the next trading day
      const uint32_t day = *std::upper_bound(days.begin(), days.end(), b.time - (b.time % kDay >= 64800 ? 0 : kDay));
      // Only the first bar of a day creates the entry. Later ones just move its end, so the span
      // is right because the bars come in ascending time.
      auto [it, fresh] = span.emplace(day, std::pair(b.time, b.time));
      if (!fresh) it->second.second = b.time;
    }
    ASSERT_EQ(span.size(), 10u) << code;
    for (const auto& [day, range] : span) EXPECT_EQ(range.second, day + 54000) << code << " closes at 15:00";
  }
}

// Thirty steps take the clock from 10:30 to 10:31:30, so the day holds minutes caught up at the
// start as well as minutes built by steps, and both have to agree with the members.
TEST(SimulatedDay, IndicesFollowTheirMembers) {
  for (QuoteMarket::Layout layout : kLayouts) {
    QuoteMarket m(QuoteMarket::kDefaultSeed, layout, At(kMonday, 10, 30));
    for (int k = 0; k < 30; ++k) m.Step();
    size_t indices = 0;
    for (const SimMerch& s : m.Merchs()) {
      const std::vector<size_t> members = m.Members(s.index);
      // Only an index has members, so an empty list skips everything else.
      if (members.empty()) continue;
      ++indices;
      const SimQuote q = m.Quote(s.index);
      double volume = 0, amount = 0, lowest = 1e9, highest = -1e9;
      for (size_t i : members) {
        const SimQuote mq = m.Quote(i);
        volume += mq.volumeTotal;
        amount += mq.amount;
        lowest = std::min(lowest, mq.last / mq.prevClose - 1.0);
        highest = std::max(highest, mq.last / mq.prevClose - 1.0);
      }
      // an index counts its members' shares as they do (its market's unit is theirs), as its past bars do
      EXPECT_TRUE(Close(volume, q.volumeTotal)) << s.code;
      EXPECT_TRUE(Close(amount, q.amount)) << s.code;
      // One hundredth of a point as a fraction of the previous close: at 2000 it is 0.000005. It
      // lets a level rounded to two decimals fall just outside its members' range.
      const double rise = q.last / q.prevClose - 1.0, tick = 0.01 / q.prevClose;
      EXPECT_GE(rise, lowest - tick) << s.code;
      EXPECT_LE(rise, highest + tick) << s.code;
      EXPECT_GE(q.high, q.last);
      EXPECT_LE(q.low, q.last);
      EXPECT_GE(q.high, q.open);
      EXPECT_LE(q.low, q.open);
      EXPECT_NEAR(q.avg / q.prevClose, 1.0, 0.1) << s.code << ": an index level, not a share price";
      const std::vector<SimBar> bars = Today(m, s.index);
      ASSERT_FALSE(bars.empty());
      EXPECT_EQ(bars.back().close, q.last) << s.code;
      double sum = 0;
      for (size_t k = 0; k < bars.size(); ++k) {
        const SimBar& b = bars[k];
        sum += b.volume;
        // each minute caught up to the moment opens where the one before closed; its high and low hold both
        if (k > 0 && b.time <= At(kMonday, 10, 30).Time()) {
          // Holds only for bars up to the starting moment; bars built by steps are not held to it.
          EXPECT_EQ(b.open, bars[k - 1].close) << s.code << " minute " << k;
        }
        EXPECT_GE(b.high, std::max(b.open, b.close)) << s.code << " minute " << k;
        EXPECT_LE(b.low, std::min(b.open, b.close)) << s.code << " minute " << k;
      }
      EXPECT_TRUE(Close(sum, q.volumeTotal)) << s.code;
    }
    // The Exchange layout has at least one index more than the small one.
    EXPECT_GE(indices, layout == QuoteMarket::Layout::Small ? 12u : 13u);
    // the markets' minute figures: a lead near the index, counts of its members
    for (uint16_t market : {uint16_t(0), uint16_t(1000)}) {
      const std::vector<QuoteMarket::SimGeneral> all = m.General(market);
      // One entry for each minute from 09:30 to 10:31 with both ends counted: 60 up to 10:29, then
      // 10:30 and 10:31.
      ASSERT_EQ(all.size(), 62u) << "09:30 to the current minute 10:31";
      const QuoteMarket::SimGeneral& g = all.back();
      EXPECT_EQ(g.rise + g.fall + g.even, g.count);
      EXPECT_GT(g.count, 50);
      EXPECT_LT(std::fabs(g.lead), 0.1f) << "a fraction";
      EXPECT_GE(g.volume, all.front().volume);
      double lead = 0;
      // The members averaged differ by layout: in Exchange those of the market's index 000001 or
      // 399001, in Small everything listed in the market.
      for (size_t i : layout == QuoteMarket::Layout::Exchange ? m.Members(m.Find(market, market ? "399001" : "000001")->index)
                                                              : [&] {
                                                                  std::vector<size_t> v;
                                                                  for (const SimMerch* s : m.MerchsOf(market)) v.push_back(s->index);
                                                                  return v;
                                                                }())
        lead += m.Quote(i).last / m.Quote(i).prevClose - 1.0;
      // The lead is a plain average without weights: two members at +2% and -1% give 0.005.
      // Dividing by g.count also ties that count to the number of members summed.
      EXPECT_NEAR(g.lead, lead / g.count, 1e-4);
    }
  }
}

// The servers' market (the default one, as a user's servers build it) at moments of its day: each
// index's quote is what its minutes reach, and each past day it traded what its members traded.
TEST(SimulatedDay, AnIndexQuoteIsWhatItsMinutesReachAndItsPastDaysTradeItsMembers) {
  // Each case reaches its state by another path: steps from the start, minutes caught up in the
  // constructor, a server told to run to a later time, or a day already over. The index has to
  // agree with its bars after each of them.
  const struct {
    QuoteMarket::Moment moment;
    int steps;
    uint32_t runTo;  // 0: none
  } cases[] = {
      {QuoteMarket::kTestMoment, 100, 0},              // the open, then steps
      {At(kMonday, 10), 40, 0},                        // minutes caught up to the moment
      {At(kMonday, 8), 0, At(kMonday, 10, 5).Time()},  // before the open, then a clock that ran on
      {At(kMonday, 9, 29), 60, 0},                     // stepping through the open
      {At(kMonday, 16), 0, 0},                         // the whole day
  };
  for (const auto& c : cases) {
    peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, c.moment);
    QuoteMarket& m = server.Market();
    // Steps go through the server and not the market directly, so this covers the path that a
    // served market takes.
    for (int k = 0; k < c.steps; ++k) server.StepMarket();
    if (c.runTo) server.StepMarketTo(c.runTo);
    size_t indices = 0;
    for (const SimMerch& s : m.Merchs()) {
      const std::vector<size_t> members = m.Members(s.index);
      if (members.empty()) continue;
      ++indices;
      const std::string at = s.code + " at " + std::to_string(c.moment.second);
      const SimQuote q = m.Quote(s.index);
      const std::vector<SimBar> bars = Today(m, s.index);
      ASSERT_FALSE(bars.empty()) << at;
      // Starts from the first bar and not from the quote's open, so the quote's high and low have
      // to be found in the minute bars alone.
      float high = bars.front().high, low = bars.front().low;
      for (const SimBar& b : bars) high = std::max(high, b.high), low = std::min(low, b.low);
      EXPECT_EQ(bars.front().open, q.open) << at;
      EXPECT_EQ(bars.back().close, q.last) << at;
      EXPECT_EQ(high, q.high) << at;
      EXPECT_EQ(low, q.low) << at;
      // the day opens where its members opened, weighted as its level
      double lowest = 1e9, highest = -1e9;
      for (size_t i : members) {
        const SimQuote mq = m.Quote(i);
        lowest = std::min(lowest, mq.open / mq.prevClose - 1.0);
        highest = std::max(highest, mq.open / mq.prevClose - 1.0);
      }
      // The index's opening rise has to lie between the lowest and highest opening rise of its
      // members, give or take one hundredth of a point.
      const double open = q.open / q.prevClose - 1.0, tick = 0.01 / q.prevClose;
      EXPECT_GE(open, lowest - tick) << at;
      EXPECT_LE(open, highest + tick) << at;
      if (c.moment.second != 16 * 3600) continue;            // the past days once
      std::map<uint32_t, std::pair<double, double>> traded;  // day: the members' volume and amount
      for (size_t i : members)
        for (const SimBar& d : m.DayBars(i, m.Today() - 1, 100000)) {
          // Missing days start at zero, so a day on which some member has no bar is summed over
          // the others.
          traded[d.time].first += d.volume;
          traded[d.time].second += d.amount;
        }
      // The bound is the last second before today, which keeps today's unfinished figures out of
      // the comparison.
      const std::vector<SimBar> days = m.DayBars(s.index, m.Today() - 1, 100000);
      ASSERT_GT(days.size(), 2000u) << at;
      // Counts the days that disagree and remembers the first, so that a mismatch over thousands
      // of days is reported once and not day by day.
      size_t off = 0;
      uint32_t firstOff = 0;
      for (const SimBar& d : days)
        if (!Close(traded[d.time].first, d.volume) || !Close(traded[d.time].second, d.amount))
          if (off++ == 0) firstOff = d.time;
      EXPECT_EQ(off, 0u) << at << ": days off their members' sums from " << firstOff;
      // its past minutes share out its days
      double volume = 0;
      const uint32_t last = days.back().time;
      // A minute belongs to the last past day if its stamp lies after that day's time and no more
      // than 24 hours later. The bound at Today leaves today's own minutes out.
      for (const SimBar& b : m.MinuteBars(s.index, m.Today(), 100000))
        if (b.time > last && b.time <= last + kDay) volume += b.volume;
      EXPECT_TRUE(Close(volume, days.back().volume)) << at;
    }
    EXPECT_EQ(indices, 13u);
  }
}

// Runs both layouts at 11:00 plus two minutes of steps and ties each Hong Kong stock's volumes,
// broker seats and trade counts to one another.
TEST(SimulatedDay, HongKongTradesAndQueuesInBoardLotsWithFinanceBrokersAndWindows) {
  for (QuoteMarket::Layout layout : kLayouts) {
    QuoteMarket m(QuoteMarket::kDefaultSeed, layout, At(kMonday, 11));
    for (int k = 0; k < 40; ++k) m.Step();
    std::vector<uint16_t> seats;
    // Every seat number used in a queue or a broker group below has to appear in this list.
    for (const peers::SimBroker& b : m.Brokers(m.HongKongBreed())) seats.push_back(b.number);
    ASSERT_FALSE(seats.empty());
    int busy = 0;
    for (const SimMerch& s : m.Merchs()) {
      if (s.kind != SimKind::HongKong) continue;
      const SimQuote q = m.Quote(s.index);
      const float lot = static_cast<float>(s.lotSize);
      ASSERT_GT(lot, 0.f) << s.code;
      EXPECT_GT(m.Finance(s.index).totalShares, 0.f) << s.code;
      // No tolerance is given: with a lot of 500 a volume of 12,000 leaves 0, while 12,100 would
      // leave 100 and fail.
      EXPECT_EQ(std::fmod(q.volumeTotal, lot), 0.f) << s.code;
      for (const peers::SimLevel& l : q.bid) EXPECT_EQ(std::fmod(l.volume, lot), 0.f) << s.code;
      for (const peers::SimTick& t : m.Ticks(s.index)) EXPECT_EQ(std::fmod(t.volume, lot), 0.f) << s.code;
      // The bound is today's midnight, so this takes up to 500 minutes of past days. Today's
      // volumes are covered by the quote and the trades above.
      for (const SimBar& b : m.MinuteBars(s.index, m.Today(), 500)) EXPECT_EQ(std::fmod(b.volume, lot), 0.f) << s.code;
      for (int side = 0; side < 2; ++side)
        for (uint16_t n : m.BrokerQueue(s.index, side))
          EXPECT_NE(std::find(seats.begin(), seats.end(), n), seats.end()) << s.code << " seat " << n;
      double bought = 0, sold = 0;
      const auto groups = m.BrokerInOut(s.index);
      ASSERT_EQ(groups.size(), 3u) << s.code;
      // With a lot of 500 this means 500,000 shares. Only such a stock has to have seats in all
      // three groups; a quieter one may leave a group empty.
      const bool isBusy = q.volumeTotal >= 1000 * lot;
      busy += isBusy ? 1 : 0;
      for (const auto& g : groups) {
        // buyers (twice as much bought as sold), sellers, and the seats that trade both ways
        for (const auto& it : g.items) {
          EXPECT_NE(std::find(seats.begin(), seats.end(), it.broker), seats.end()) << s.code;
          // Buying is tested first: 4 bought and 2 sold give 1, 1 bought and 4 sold give 2, 3
          // bought and 2 sold give 3.
          EXPECT_EQ(g.kind, it.bought >= 2 * it.sold ? 1 : it.sold >= 2 * it.bought ? 2 : 3) << s.code;
          bought += it.bought;
          sold += it.sold;
        }
        if (isBusy) {
          EXPECT_FALSE(g.items.empty()) << s.code << ": group " << int(g.kind) << " of a busy stock";
        }
      }
      // the seats count the day's trades: each has one buying and one selling seat
      const double trades = static_cast<double>(m.Ticks(s.index).size());
      // The groups count trades and not shares. Fifty trades have to give fifty bought and fifty
      // sold over all the groups, so no trade may be missing or counted twice on either side.
      EXPECT_EQ(bought, trades) << s.code << ": every trade bought";
      EXPECT_EQ(sold, trades) << s.code << ": and sold";
      if (s.flags & 512) {
        const peers::SimVcm w = m.Vcm(s.index);
        EXPECT_GT(w.start, 0) << s.code;
        // The window lasts five minutes and has to be over by now, with its reference strictly
        // between the two limits.
        EXPECT_EQ(w.end, w.start + 300) << s.code;
        EXPECT_LE(w.end, static_cast<int64_t>(m.Now())) << s.code << ": a window that ran";
        EXPECT_LT(w.lower, w.reference);
        EXPECT_GT(w.upper, w.reference);
      }
    }
    // Without a busy stock the check for filled groups would never have run, and the test would
    // pass without it.
    EXPECT_GT(busy, 0) << "stocks that traded a thousand lots";
  }
}

// Collects the futures (market 2009) and options (market 2008) after the last step and compares
// them with the model at the same index level and clock. The second moment falls in December 2026,
// where the contract months roll into the next year.
TEST(SimulatedDay, OptionsArePricedByTheModelMonotoneInStrikeAndAtParityWithinTheSpread) {
  for (QuoteMarket::Moment moment : {At(kMonday, 10, 30), At(kMonday + 1003 * kDay, 14)}) {  // and a December
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, moment);
    // Comes before the steps, so the added option and futures markets are there while the clock
    // runs.
    m.AddOptionMarkets();
    for (int k = 0; k < 20; ++k) m.Step();
    const SimQuote index = m.Quote(m.Find(2006, "HSI")->index);
    // Both maps are sorted, so walking a chain meets its strikes in ascending order, as the price
    // comparisons below need.
    std::map<uint32_t, std::map<float, std::pair<SimQuote, SimQuote>>> chain;  // expiry: strike: call, put
    std::vector<uint32_t> futures;
    // Turns today into the yyyymmdd form of the expiries, as in 20240304. gmtime_r adds no zone,
    // which is right because Today already counts on the exchange's clock.
    const uint32_t today = [&] {
      const time_t t = m.Today();
      tm g{};
      gmtime_r(&t, &g);
      return static_cast<uint32_t>((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
    }();
    for (const SimMerch& s : m.Merchs()) {
      if (s.market == 2009) {
        futures.push_back(s.expiry);
        const SimQuote f = m.Quote(s.index);
        // A contract that expires today is still live; it loses its book and volume only from the
        // day after.
        if (s.expiry < today) {
          EXPECT_EQ(f.ask[0].price, 0.f) << s.code << ": an expired contract has no book";
          EXPECT_EQ(f.volumeTotal, 0.f) << s.code;
        } else {
          EXPECT_NEAR(f.last, QuoteMarket::ForwardValue(index.last, s.expiry, m.Now()), 1.0) << s.code << ": at the forward";
          EXPECT_GT(f.volumeTotal, 0.f) << s.code;
        }
      }
      if (s.market != 2008) continue;
      // Call and put of one strike share an entry, created by whichever comes first. Kind "6"
      // fills the call and any other kind the put.
      auto& pair = chain[s.expiry][s.strike];
      (s.optionKind == "6" ? pair.first : pair.second) = m.Quote(s.index);
    }
    ASSERT_EQ(futures.size(), 4u);
    size_t live = 0;
    for (const auto& [expiry, strikes] : chain) {
      // These starting values lie outside any real price, so the first quoted strike of each
      // expiry passes.
      float call = 1e9f, put = -1.f;
      for (const auto& [strike, pair] : strikes) {
        const SimQuote& c = pair.first;
        const SimQuote& p = pair.second;
        // An ask of 0 means no book. Such a strike is passed over and the next one is compared
        // with the last that had a price.
        if (c.ask[0].price > 0) {
          const float mid = (c.bid[0].price + c.ask[0].price) / 2;
          EXPECT_LE(mid, call) << expiry << " " << strike << ": calls fall with the strike";
          call = mid;
        }
        if (p.ask[0].price > 0) {
          const float mid = (p.bid[0].price + p.ask[0].price) / 2;
          EXPECT_GE(mid, put) << expiry << " " << strike << ": puts rise with it";
          put = mid;
        }
        if (c.ask[0].price <= 0 || p.ask[0].price <= 0) continue;
        // C - P = S - K e^(-rT): the model's call and put at an equal strike
        const float parity = QuoteMarket::OptionValue(true, index.last, strike, expiry, m.Now()) -
                             QuoteMarket::OptionValue(false, index.last, strike, expiry, m.Now());
        // The call's spread is the whole tolerance: with a call mid of 310, a put mid of 205 and a
        // parity of 100 the difference is 5, which passes if the call's bid and ask lie at least 5
        // apart.
        const float spread = c.ask[0].price - c.bid[0].price;
        EXPECT_LE(std::fabs((c.bid[0].price + c.ask[0].price) / 2 - (p.bid[0].price + p.ask[0].price) / 2 - parity),
                  spread)
            << expiry << " " << strike;
        ++live;
      }
    }
    // Strikes without both books are skipped, so this makes sure that parity was really compared
    // on more than twenty pairs.
    EXPECT_GT(live, 20u);
  }
}

TEST(SimulatedDay, TheContractMonthsFollowToday) {
  // In March the list is H (March), J (April), M (June, the first quarter month after April) and Z
  // (December). In December 2026 it is Z, F (January), H and M, with the last three expiring in
  // 2027.
  const struct {
    uint32_t day;
    std::vector<std::string> futures;
    std::vector<uint32_t> expiries;  // empty: not checked
  } cases[] = {
      // M, N, the first quarter month after N and the December after N, by the month letter;
      // with a December among M and N, the quarter month after the third
      {kMonday, {"HSIH", "HSIJ", "HSIM", "HSIZ"}, {20240328, 20240429, 20240627, 20241230}},
      {kMonday + 24 * kDay, {"HSIH", "HSIJ", "HSIM", "HSIZ"}, {}},  // 03-28, the March expiry
      {kMonday + 25 * kDay, {"HSIJ", "HSIK", "HSIM", "HSIZ"}, {}},  // the day after: April first
      {kMonday + 1002 * kDay, {"HSIZ", "HSIF", "HSIH", "HSIM"}, {20261230, 20270128, 20270330, 20270629}},  // 2026-12-01
      {kMonday + 975 * kDay, {"HSIX", "HSIZ", "HSIH", "HSIM"}, {}},  // 2026-11-04
  };
  for (const auto& c : cases) {
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(c.day, 10));
    m.AddOptionMarkets();
    std::vector<std::string> codes;
    std::vector<uint32_t> expiries;
    // Both lists keep the order in which the market holds its contracts, so that order is checked
    // along with the codes and dates.
    for (const SimMerch* s : m.MerchsOf(2009)) codes.push_back(s->code), expiries.push_back(s->expiry);
    EXPECT_EQ(codes, c.futures) << c.day;
    if (!c.expiries.empty()) {
      EXPECT_EQ(expiries, c.expiries) << c.day;
    }
  }
}

TEST(SimulatedDay, AServerFollowingAClockCatchesUpAndThenSteps) {
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Small, At(kMonday, 9, 30));
  QuoteMarket& m = server.Market();
  const uint32_t later = kMonday + 10 * 3600 + 7;  // half an hour on
  // Half an hour at once: the clock has to stop at or before 10:00:07 and less than one step short
  // of it, never beyond.
  server.StepMarketTo(later);
  EXPECT_LE(m.Now(), later);
  EXPECT_GT(m.Now() + QuoteMarket::kStepSeconds, later);
  const size_t stock = m.MerchsOf(0)[0]->index;
  // One fewer than the 30 whole minutes between 09:30 and 10:00.
  EXPECT_GE(Today(m, stock).size(), 29u) << "the minutes it caught up";
  const uint32_t now = m.Now();
  // Ten seconds hold three steps of three seconds. The second left over does not move the clock,
  // so Now ends at 9 and not 10.
  server.StepMarketTo(now + 10);
  EXPECT_EQ(m.Now(), now + 9) << "three steps more";
}

}  // namespace
