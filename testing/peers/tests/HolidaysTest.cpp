// The markets' holidays: a market closed for its region's holiday trades nothing and writes no
// bar, its next day after the close before a holiday is its next open day, and the calendar
// answers and the holidays page read the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"
#include "market/Holidays.h"
#include "market/SimCommon.h"

namespace {

using peers::QuoteMarket;
using peers::SimBar;
using peers::sim::DayOf;

constexpr uint32_t kHourSeconds = 3600;

QuoteMarket MarketOn(uint32_t yyyymmdd, uint32_t hour, uint32_t minute = 0) {
  return QuoteMarket(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                     {DayOf(yyyymmdd), hour * kHourSeconds + minute * 60});
}

const peers::SimMerch& HolidayMerch(const QuoteMarket& m, uint16_t market, const char* code) {
  const peers::SimMerch* s = m.Find(market, code);
  EXPECT_NE(s, nullptr) << market << ":" << code;
  return *s;
}

bool BarOnDay(const std::vector<SimBar>& bars, uint32_t day) {
  return std::any_of(bars.begin(), bars.end(), [&](const SimBar& b) { return b.time == day; });
}

// The harbour closes on Christmas while the bay trades: a Hong Kong share, its index and its
// warrants have no bar, no minute and no order-flow day on it; an A share has them all.
TEST(Holidays, AHolidayHasNoBarOfTheMarketItClosesAndTheOthersTradeOnIt) {
  const QuoteMarket market = MarketOn(20261231, 15, 30);
  const uint32_t christmas = DayOf(20261225);
  struct Case {
    uint16_t market;
    const char* code;
    bool open;
  } const cases[] = {{2002, "00001", false}, {2006, "HSI", false}, {1, "600000", true}, {1001, "000001", true},
                     {4000, "", true}};
  for (const Case& c : cases) {
    const peers::SimMerch* m = nullptr;
    if (*c.code) m = &HolidayMerch(market, c.market, c.code);
    else m = market.MerchsOf(c.market).front();
    SCOPED_TRACE(std::to_string(c.market) + ":" + m->code);
    EXPECT_EQ(market.OpenOn(c.market, christmas), c.open);
    const std::vector<SimBar> days = market.DayBars(m->index, market.Today() - 1, 10);
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(BarOnDay(days, christmas), c.open);
    size_t minutes = 0;
    for (const SimBar& b : market.MinuteBars(m->index, market.Today() - 1, 100000))
      minutes += b.time > christmas && b.time < christmas + 86400;
    EXPECT_EQ(minutes > 0, c.open) << minutes;
    const std::vector<uint32_t> recent = market.RecentTradingDays(c.market);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), christmas), c.open ? 1 : 0);
    EXPECT_EQ(recent.back(), market.Today());
  }
}

// A market started on a holiday of one region trades the other's merchs only: the closed one's
// shares stand at their last close, with no trade, and the running market writes no bar of theirs
// for the day when it crosses midnight.
TEST(Holidays, OnItsHolidayAMarketStandsAtItsLastClose) {
  QuoteMarket market = MarketOn(20261225, 11, 0);
  EXPECT_EQ(market.Today(), DayOf(20261225));
  const peers::SimMerch& hk = HolidayMerch(market, 2002, "00001");
  const peers::SimMerch& a = HolidayMerch(market, 1, "600000");
  EXPECT_TRUE(market.Ticks(hk.index).empty());
  EXPECT_EQ(market.Quote(hk.index).volumeTotal, 0.f);
  EXPECT_EQ(market.Quote(hk.index).last, market.Quote(hk.index).prevClose);
  EXPECT_TRUE(market.TodayMinuteBars(hk.index).empty());
  EXPECT_FALSE(market.Ticks(a.index).empty());
  const std::vector<SimBar> before = market.DayBars(hk.index, market.Today() - 1, 1);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before.back().time, DayOf(20261224));
  EXPECT_FLOAT_EQ(market.Quote(hk.index).prevClose, before.back().close);
  market.RunTo(DayOf(20261228) + 9 * kHourSeconds);
  EXPECT_EQ(market.Today(), DayOf(20261228));
  const std::vector<SimBar> after = market.DayBars(hk.index, market.Today() - 1, 2);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after.back().time, DayOf(20261224)) << "no bar of the holiday";
  EXPECT_TRUE(BarOnDay(market.DayBars(a.index, market.Today() - 1, 2), DayOf(20261225)));
}

// New Year's Day closes every market: the day after the close before it is the next open day,
// whether the market crosses into it or starts on the holiday (the latest trading day then the
// one before it), and the calendar answer lists the days on.
TEST(Holidays, TheDayAfterTheCloseBeforeAHolidayIsTheNextOpenDay) {
  const uint32_t newYear = DayOf(20270101), monday = DayOf(20270104);
  QuoteMarket crossing = MarketOn(20261231, 15, 30);
  EXPECT_EQ(crossing.NextTradingDay(crossing.Today()), monday);
  crossing.RunTo(newYear + 10 * kHourSeconds);
  EXPECT_EQ(crossing.Today(), DayOf(20261231)) << "the holiday is no trading day";
  crossing.RunTo(monday + 9 * kHourSeconds);
  EXPECT_EQ(crossing.Today(), monday);
  const QuoteMarket started = MarketOn(20270101, 10, 0);
  EXPECT_EQ(started.Today(), DayOf(20261231));
  const peers::SimMerch& a = HolidayMerch(crossing, 1, "600000");
  const std::vector<SimBar> days = crossing.DayBars(a.index, monday - 1, 3);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days.back().time, DayOf(20261231));
  // the quote server's calendar: the market's own days, the holidays left out
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                            {DayOf(20261231), 10 * kHourSeconds});
  for (uint16_t id : {1, 2002}) {
    SCOPED_TRACE(id);
    const std::vector<uint32_t> calendar = server.Calendar(id);
    ASSERT_EQ(calendar.size(), 12u);
    EXPECT_TRUE(std::is_sorted(calendar.begin(), calendar.end()));
    EXPECT_EQ(std::count(calendar.begin(), calendar.end(), newYear), 0);
    EXPECT_EQ(std::count(calendar.begin(), calendar.end(), monday), 1);
    EXPECT_EQ(std::count(calendar.begin(), calendar.end(), DayOf(20261225)), id == 1 ? 1 : 0);
  }
}

// A live moment asked for by its time of day alone (scripts/run --at) is taken on the latest day on
// which every market trades: past weekends and any exchange's holiday.
TEST(Holidays, ALiveMomentIsTakenOnTheLatestDayEveryMarketTrades) {
  const struct {
    uint32_t today, day;
  } cases[] = {
      {20270101, 20261230},  // New Year, and the last day of the year a holiday of the north
      {20270103, 20261230},  // a Sunday after them
      {20270104, 20270104},  // the Monday after: every market opens
      {20261225, 20261224},  // Christmas closes the harbour and the west
      {20261226, 20261224},  // a Saturday
      {20261005, 20260930},  // the bay's national holiday week
  };
  const QuoteMarket market = MarketOn(20270104, 10, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.today);
    const uint32_t day = QuoteMarket::LatestDayEveryMarketTrades(DayOf(c.today) + 10 * kHourSeconds);
    EXPECT_EQ(day, DayOf(c.day));
    for (uint16_t id : {1, 2002}) EXPECT_TRUE(market.OpenOn(id, day)) << id;
  }
}

// The table the calendar reads is the one the holidays page lists: each holiday of a served
// region closes its markets on every day it lasts, and only then.
TEST(Holidays, TheCalendarClosesEveryDayOfTheTablesHolidays) {
  const QuoteMarket market = MarketOn(20261231, 10);
  for (const peers::SimHoliday& h : peers::HolidayTable()) {
    const std::string region = h.region;
    if (region != "东湾" && region != "南港") continue;
    const uint16_t id = region == "东湾" ? 1 : 2002;
    const uint32_t first = DayOf(2026 * 10000 + static_cast<uint32_t>(h.month) * 100 + static_cast<uint32_t>(h.day));
    SCOPED_TRACE(std::string(h.name) + " " + region);
    for (int k = 0; k < h.days; ++k)
      EXPECT_FALSE(market.OpenOn(id, first + static_cast<uint32_t>(k) * 86400)) << k;
    const uint32_t after = first + static_cast<uint32_t>(h.days) * 86400;
    if (peers::sim::IsWeekday(after) && !peers::IsHoliday(region, after)) {
      EXPECT_TRUE(market.OpenOn(id, after));
    }
  }
}

}  // namespace
