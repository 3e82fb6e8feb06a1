// Today's bars in the K-line answers: the day, the month and the hour in progress are made from
// today's trades, as they stand during and after the session.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"

namespace {

using peers::QuoteMarket;
using peers::QuoteServer;
using peers::SimBar;

// A K-line request (152): period, merch, mode (2: a count before the time), time and count.
std::string KLineRequest(uint16_t period, const peers::SimMerch& m, uint8_t mode, uint32_t time, uint32_t count) {
  return peers::QuoteBody().U16(period).U16(m.market).Field(m.code, 16).U8(mode).U32(time).U32(count).Str();
}

std::vector<SimBar> Bars(const std::string& body) {
  std::vector<SimBar> v;
  const size_t head = 2 + 16 + 4 + 8;
  uint32_t n = 0;
  std::memcpy(&n, body.data() + head, 4);
  for (size_t at = head + 4; v.size() < n && at + 40 <= body.size(); at += 40) {
    SimBar b;
    std::memcpy(&b.time, body.data() + at, 4);
    float f[8];
    std::memcpy(f, body.data() + at + 4, 32);
    b.open = f[0], b.high = f[1], b.low = f[2], b.close = f[3], b.volume = f[4], b.amount = f[5];
    v.push_back(b);
  }
  return v;
}

// The bar the trades of [from, to) make, from its open.
SimBar FromTicks(const std::vector<peers::SimTick>& ticks, uint32_t from, uint32_t to, float open) {
  SimBar b;
  b.open = b.high = b.low = open;
  double volume = 0, amount = 0;
  for (const peers::SimTick& t : ticks) {
    if (t.time < from || t.time >= to) continue;
    b.high = std::max(b.high, t.price);
    b.low = std::min(b.low, t.price);
    b.close = t.price;
    volume += t.volume;
    amount += t.amount;
  }
  b.volume = static_cast<float>(volume);
  b.amount = static_cast<float>(amount);
  return b;
}

void ExpectMadeOf(const SimBar& bar, const SimBar& trades) {
  ASSERT_GT(trades.volume, 0);
  EXPECT_FLOAT_EQ(bar.high, trades.high);
  EXPECT_FLOAT_EQ(bar.low, trades.low);
  EXPECT_FLOAT_EQ(bar.close, trades.close);
  EXPECT_NEAR(bar.volume, trades.volume, 1e-5 * trades.volume);
  EXPECT_NEAR(bar.amount, trades.amount, 1e-5 * trades.amount);
}

// During the session (10:10, a few steps traded live) and after the close, a stock's and an index's
// day answer ends with today's bar, the month's bar holds it, and the hour asked before 10:10 ends
// with the hour in progress (stamped 10:30) made of every trade since the open.
TEST(TodayBars, TheDayTheMonthAndTheHourInProgressAreMadeOfTodaysTrades) {
  const uint32_t day = QuoteMarket::kToday;
  const struct Case {
    uint32_t second;
    uint32_t hourEnd;  // the last hour bar's stamp
  } cases[] = {{36600, day + 37800}, {15 * 3600 + 1800, day + 54000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {day, c.second});
    QuoteMarket& market = server.Market();
    for (int k = 0; k < 10; ++k) market.Step();
    const uint32_t now = market.Now();
    for (const auto& [id, code] : {std::pair<uint16_t, const char*>{1, "600000"}, {0, "000001"}}) {
      const peers::SimMerch* m = market.Find(id, code);
      ASSERT_NE(m, nullptr);
      SCOPED_TRACE(code);
      const std::vector<peers::SimTick> ticks = market.Ticks(m->index);
      const float open = market.Quote(m->index).open;
      const SimBar today = FromTicks(ticks, day, day + 86400, open);

      const std::vector<SimBar> days = Bars(server.KLineBody(KLineRequest(10, *m, 2, now, 5)));
      ASSERT_EQ(days.size(), 5u);
      EXPECT_EQ(days.back().time, day);
      EXPECT_EQ(days[3].time, market.DayBars(m->index, day - 1, 1).at(0).time);
      ExpectMadeOf(days.back(), today);
      EXPECT_FLOAT_EQ(days.back().open, open);

      const std::vector<SimBar> months = Bars(server.KLineBody(KLineRequest(20, *m, 2, now, 2)));
      ASSERT_EQ(months.size(), 2u);
      double month = today.volume;
      for (const SimBar& d : market.DayBarsBetween(m->index, day - 3 * 86400, day - 1)) month += d.volume;
      EXPECT_NEAR(months.back().volume, month, 1e-5 * month);  // March 2024: its Friday-to-Monday days

      const std::vector<SimBar> hours = Bars(server.KLineBody(KLineRequest(3, *m, 2, now, 3)));
      ASSERT_FALSE(hours.empty());
      EXPECT_EQ(hours.back().time, c.hourEnd);
      ExpectMadeOf(hours.back(), FromTicks(ticks, c.hourEnd - 3600, c.hourEnd, hours.back().open));

      // the minute in progress among the minutes before now
      const std::vector<SimBar> minutes = Bars(server.KLineBody(KLineRequest(1, *m, 2, now, 2)));
      ASSERT_EQ(minutes.size(), 2u);
      if (c.second < 15 * 3600) {
        EXPECT_EQ(minutes.back().time, now - now % 60 + 60);
      }
    }
  }
}

// Before the day's first trade there is no bar of today.
TEST(TodayBars, NoBarOfTodayBeforeTheOpen) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 9 * 3600});
  const peers::SimMerch* m = server.Market().Find(1, "600000");
  ASSERT_NE(m, nullptr);
  const std::vector<SimBar> days = Bars(server.KLineBody(KLineRequest(10, *m, 2, server.Market().Now(), 3)));
  ASSERT_EQ(days.size(), 3u);
  EXPECT_LT(days.back().time, QuoteMarket::kToday);
}

}  // namespace

namespace {

// A market left running crosses midnight into the next trading day (a weekend skipped): the day's
// trades become its last day bar and its minutes stay among the past ones as they were served,
// and the new day stands at that close before its open, with no bar of its own yet.
TEST(NewDay, TheRunningMarketCrossesMidnightIntoTheNextTradingDay) {
  constexpr uint32_t kDay = 86400;
  const uint32_t monday = QuoteMarket::kToday, friday = monday + 4 * kDay;
  const struct Case {
    const char* what;
    uint32_t start;  // a moment after the close
    bool stepped;    // across midnight by steps, else by a jump of the clock
    uint32_t to;     // where the clock goes
    uint32_t day;    // the trading day it reaches
  } cases[] = {
      {"Monday night, stepped", monday + kDay - 30, true, monday + kDay + 30, monday + kDay},
      {"Monday to Tuesday 09:00", monday + 16 * 3600 + 1800, false, monday + kDay + 9 * 3600, monday + kDay},
      {"Friday to Monday 08:55", friday + 16 * 3600 + 1800, false, friday + 3 * kDay + 8 * 3600 + 3300,
       friday + 3 * kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                       {c.start - c.start % kDay, c.start % kDay});
    QuoteMarket& market = server.Market();
    const uint32_t before = market.Today();
    struct Seen {
      size_t merch;
      SimBar day;
      std::vector<SimBar> minutes;
    };
    std::vector<Seen> seen;
    for (const auto& [id, code] : {std::pair<uint16_t, const char*>{1, "600000"}, {0, "000001"}, {2002, "00001"}}) {
      const peers::SimMerch* m = market.Find(id, code);
      ASSERT_NE(m, nullptr);
      seen.push_back({m->index, market.TodayBar(m->index), market.MinuteBars(m->index, market.Now(), 400)});
      ASSERT_EQ(seen.back().day.time, before);
    }
    if (c.stepped)
      while (market.Now() < c.to) market.Step();
    else
      market.RunTo(c.to);
    ASSERT_EQ(market.Today(), c.day);
    for (const Seen& s : seen) {
      SCOPED_TRACE(market.Merchs()[s.merch].code);
      const std::vector<SimBar> last = market.DayBars(s.merch, c.day - 1, 1);
      ASSERT_EQ(last.size(), 1u);
      EXPECT_EQ(last[0], s.day);
      EXPECT_EQ(market.MinuteBars(s.merch, before + kDay, 400), s.minutes);
      const peers::SimQuote q = market.Quote(s.merch);
      EXPECT_EQ(q.prevClose, s.day.close);
      EXPECT_EQ(q.open, 0.f);
      EXPECT_EQ(q.volumeTotal, 0.f);
      EXPECT_EQ(market.TodayBar(s.merch).time, 0u);
      EXPECT_TRUE(market.Ticks(s.merch).empty());
      const std::vector<SimBar> days = Bars(server.KLineBody(KLineRequest(10, market.Merchs()[s.merch], 2, market.Now(), 2)));
      ASSERT_EQ(days.size(), 2u);
      EXPECT_EQ(days.back().time, before);
      EXPECT_EQ(days.back().close, s.day.close);
    }
    // and the new day trades from its open
    market.RunTo(c.day + 10 * 3600);
    EXPECT_EQ(market.TodayBar(seen[0].merch).time, c.day);
    EXPECT_EQ(market.Quote(seen[0].merch).prevClose, seen[0].day.close);
  }
}

}  // namespace

namespace {

// The commodity futures trade their night session (21:00 the evening before to 02:30): its minutes
// are the trading day's first, each of them traded, the day's open its first trade, and the day's
// bar, its day answer and the quote count them; the same caught up by a market started in the day
// session as crossed into at midnight by one that ran from the day before.
TEST(NightSession, TheCommodityFuturesNightIsTheTradingDaysFirst) {
  const uint32_t tuesday = QuoteMarket::kToday + 86400;
  const uint32_t night = tuesday - 3 * 3600, nightEnd = tuesday + 9000;
  QuoteServer started(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {tuesday, 9 * 3600 + 600});
  QuoteMarket& market = started.Market();
  QuoteMarket crossed(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 15 * 3600 + 1800});
  crossed.RunTo(tuesday + 9 * 3600 + 600);
  int checked = 0;
  for (const peers::SimMerch* m : market.MerchsOf(4001)) {
    if (m->code.rfind("CU", 0) != 0 || checked == 2) continue;  // the first month on its walk, the next from it
    SCOPED_TRACE(m->code);
    ++checked;
    const peers::SimQuote q = market.Quote(m->index);
    const std::vector<peers::SimTick> ticks = market.Ticks(m->index);
    const std::vector<SimBar> minutes = market.TodayMinuteBars(m->index);
    ASSERT_FALSE(ticks.empty());
    ASSERT_FALSE(minutes.empty());
    EXPECT_GE(ticks.front().time, night);
    EXPECT_LT(ticks.front().time, night + 60);
    EXPECT_FLOAT_EQ(ticks.front().price, q.open) << "the day opens at its first trade";
    EXPECT_EQ(minutes.front().time, night + 60);
    EXPECT_FLOAT_EQ(minutes.front().open, q.open);
    size_t nightMinutes = 0;
    for (const SimBar& b : minutes)
      if (b.time <= nightEnd) {
        ++nightMinutes;
        EXPECT_GT(b.volume, 0) << b.time;
      }
    EXPECT_EQ(nightMinutes, (nightEnd - night) / 60);
    EXPECT_EQ(minutes.back().time, tuesday + 9 * 3600 + 600);  // and the day session's minutes after them
    // the day's bar and its answer count the night
    const SimBar day = market.TodayBar(m->index);
    ExpectMadeOf(day, FromTicks(ticks, night, tuesday + 86400, q.open));
    EXPECT_FLOAT_EQ(day.open, q.open);
    EXPECT_NEAR(day.volume, q.volumeTotal, 1e-5 * q.volumeTotal);
    const std::vector<SimBar> answered =
        Bars(started.KLineBody(KLineRequest(10, *m, 2, market.Now(), 1)));
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_FLOAT_EQ(answered.back().open, q.open);
    EXPECT_NEAR(answered.back().volume, q.volumeTotal, 1e-5 * q.volumeTotal);
    // crossed into at midnight: the same minutes
    const std::vector<SimBar> then = crossed.TodayMinuteBars(m->index);
    ASSERT_EQ(then.size(), minutes.size());
    for (size_t k = 0; k < then.size(); ++k) {
      EXPECT_EQ(then[k].time, minutes[k].time);
      EXPECT_FLOAT_EQ(then[k].open, minutes[k].open) << then[k].time;
      EXPECT_FLOAT_EQ(then[k].close, minutes[k].close) << then[k].time;
      EXPECT_FLOAT_EQ(then[k].volume, minutes[k].volume) << then[k].time;
      if (HasFailure()) break;
    }
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace
