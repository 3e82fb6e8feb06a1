// The market's past is what it traded: a market started on a later day serves a day's bar and
// minutes exactly as a market that ran through that day traded them, however that one ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"

namespace {

using peers::QuoteMarket;
using peers::QuoteServer;
using peers::SimBar;

constexpr uint32_t kOneDay = 86400;

// A K-line request (152) for the last `count` bars of a period before `time`.
std::string PastKLineRequest(uint16_t period, const peers::SimMerch& m, uint32_t time, uint32_t count) {
  return peers::QuoteBody().U16(period).U16(m.market).Field(m.code, 16).U8(2).U32(time).U32(count).Str();
}

std::vector<SimBar> ServedBars(const std::string& body) {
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

void ExpectTheTradedBar(const SimBar& served, const SimBar& traded) {
  EXPECT_EQ(served.time, traded.time);
  EXPECT_FLOAT_EQ(served.open, traded.open);
  EXPECT_FLOAT_EQ(served.high, traded.high);
  EXPECT_FLOAT_EQ(served.low, traded.low);
  EXPECT_FLOAT_EQ(served.close, traded.close);
  EXPECT_FLOAT_EQ(served.volume, traded.volume);
  EXPECT_FLOAT_EQ(served.amount, traded.amount);
}

// Merchs of every kind that trades on its own: stocks of both exchanges (a cheap B share among
// them), a Hong Kong share, an H share that follows its A share, a growth-board share, a commodity
// future's first month (with its night session, the evening before).
const std::pair<uint16_t, const char*> kTradedMerchs[] = {
    {1, "600000"},    {1, "600017"},  {2, "900901"},  {3, "688001"}, {1001, "000001"},
    {2002, "00005"}, {2002, "00001"}, {2003, "08003"}, {4001, "CU2403"}};

// Tuesday 2024-03-05 is traded by a market that started on it (at one moment or another, caught
// up or stepped live through the close) or the day before and crossed midnight; on Wednesday a
// market started before the open serves Tuesday's day bar, its month and its minutes as traded.
TEST(PastDays, ADayServedAfterARestartIsTheDayTheMarketTraded) {
  const uint32_t tuesday = QuoteMarket::kToday + kOneDay, wednesday = tuesday + kOneDay;
  const struct Case {
    const char* what;
    QuoteMarket::Moment start;
    int steps;  // stepped live from the start, then caught up to the close
  } cases[] = {
      {"started after the close of the first exchanges", {tuesday, 15 * 3600 + 1800}, 0},
      {"started mid-morning, stepped live", {tuesday, 10 * 3600 + 601}, 300},
      {"started in the last minutes, stepped through the close", {tuesday, 14 * 3600 + 3470}, 150},
      {"started the day before, across midnight", {QuoteMarket::kToday, 14 * 3600}, 0},
  };
  QuoteServer after(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {wednesday, 9 * 3600});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuoteServer during(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, c.start);
    QuoteMarket& traded = during.Market();
    for (int k = 0; k < c.steps; ++k) traded.Step();
    traded.RunTo(tuesday + 17 * 3600);  // every market closed, Hong Kong the last
    ASSERT_EQ(traded.Today(), tuesday);
    for (const auto& [id, code] : kTradedMerchs) {
      const peers::SimMerch* m = traded.Find(id, code);
      ASSERT_NE(m, nullptr);
      SCOPED_TRACE(code);
      const SimBar day = traded.TodayBar(m->index);
      ASSERT_EQ(day.time, tuesday);
      const std::vector<SimBar> served = after.Market().DayBars(m->index, wednesday - 1, 2);
      ASSERT_EQ(served.size(), 2u);
      ExpectTheTradedBar(served.back(), day);
      EXPECT_FLOAT_EQ(after.Market().Quote(m->index).prevClose, day.close);
      // the day answer's last bar, and the month's (March: Friday to Tuesday) as both serve it, asked
      // before Wednesday's first trade (a night session's at 21:00 on Tuesday)
      const uint32_t asked = tuesday + 17 * 3600;
      const std::vector<SimBar> days = ServedBars(after.KLineBody(PastKLineRequest(10, *m, asked, 1)));
      ASSERT_EQ(days.size(), 1u);
      ExpectTheTradedBar(days.back(), day);
      const std::vector<SimBar> monthThen = ServedBars(during.KLineBody(PastKLineRequest(20, *m, traded.Now(), 1)));
      const std::vector<SimBar> monthNow = ServedBars(after.KLineBody(PastKLineRequest(20, *m, asked, 1)));
      ASSERT_EQ(monthThen.size(), 1u);
      ASSERT_EQ(monthNow.size(), 1u);
      // (with Wednesday's bar as it stands: a night session's trades, from Tuesday evening)
      SimBar month = monthThen.back();
      if (const SimBar wed = after.Market().TodayBar(m->index); wed.time) {
        month.high = std::max(month.high, wed.high);
        month.low = std::min(month.low, wed.low);
        month.close = wed.close;
        month.volume += wed.volume;
        month.amount += wed.amount;
      }
      ExpectTheTradedBar(monthNow.back(), month);
      // Tuesday's minutes, minute by minute
      std::vector<SimBar> then, now;
      // (a night session's from the evening before; not Wednesday's, from Tuesday evening)
      const auto tuesdays = [&](const SimBar& b) { return b.time > tuesday - 4 * 3600 && b.time < tuesday + 17 * 3600; };
      for (const SimBar& b : traded.MinuteBars(m->index, tuesday + kOneDay, 100000))
        if (tuesdays(b)) then.push_back(b);
      for (const SimBar& b : after.Market().MinuteBars(m->index, wednesday, 100000))
        if (tuesdays(b)) now.push_back(b);
      ASSERT_EQ(now.size(), then.size());
      ASSERT_FALSE(now.empty());
      for (size_t k = 0; k < now.size(); ++k) {
        SCOPED_TRACE(now[k].time);
        ExpectTheTradedBar(now[k], then[k]);
        if (HasFailure()) break;
      }
    }
  }
}

}  // namespace
