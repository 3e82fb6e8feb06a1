// The truth of the day before is the same from the day it traded and from the next: a market
// started before the next day's open serves yesterday as it was traded.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "QuoteMarket.h"
#include "Truth.h"

namespace {

using peers::QuoteMarket;

constexpr uint32_t kOneDay = 86400;

// Stocks of both exchanges (a cheap B share among them), Hong Kong shares (an H share that
// follows its A share).
const std::pair<uint16_t, const char*> kTradedMerchs[] = {{1, "600000"}, {2, "900901"}, {1001, "000001"},
                                                    {2002, "00005"}, {2002, "00001"}};

// The truth computed from each market agrees: Wednesday's day and week bars before its open end
// with Tuesday's as it stood at Tuesday's close, and no bar of Wednesday stands before its trades.
TEST(PastDays, TheTruthOfTheDayBeforeIsTheSameFromEitherDay) {
  const uint32_t tuesday = QuoteMarket::kToday + kOneDay, wednesday = tuesday + kOneDay;
  const QuoteMarket then(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {tuesday, 17 * 3600});  // every market closed
  const QuoteMarket now(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {wednesday, 8 * 3600 + 3000});
  for (const auto& [id, code] : kTradedMerchs) {
    const peers::SimMerch* m = now.Find(id, code);
    ASSERT_NE(m, nullptr);
    SCOPED_TRACE(code);
    EXPECT_FALSE(truth::DayBar(now, m->index).has_value());
    for (truth::Period period : {truth::Period::Day, truth::Period::Week, truth::Period::Month}) {
      SCOPED_TRACE(truth::PeriodName(period));
      const std::vector<truth::Bar> a = truth::Bars(then, m->index, period), b = truth::Bars(now, m->index, period);
      ASSERT_FALSE(a.empty());
      ASSERT_FALSE(b.empty());
      EXPECT_EQ(b.back().time, a.back().time);
      EXPECT_DOUBLE_EQ(b.back().open, a.back().open);
      EXPECT_DOUBLE_EQ(b.back().high, a.back().high);
      EXPECT_DOUBLE_EQ(b.back().low, a.back().low);
      EXPECT_DOUBLE_EQ(b.back().close, a.back().close);
      EXPECT_DOUBLE_EQ(b.back().volume, a.back().volume);
      EXPECT_NEAR(b.back().amount, a.back().amount, 1e-6 * a.back().amount);
    }
  }
}

}  // namespace

namespace {

// Every index of the market, at a moment of the session and after the close: its past days and
// the minutes the market keeps of them, as the truth makes them from its members' own, are what the
// market serves, and the day a market traded is the day its members' level makes the day after.
TEST(PastDays, AnIndexsPastDaysAreItsMembersLevelAsTheMarketServesThem) {
  const uint32_t tuesday = QuoteMarket::kToday + kOneDay, wednesday = tuesday + kOneDay;
  const QuoteMarket then(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {tuesday, 17 * 3600});
  const QuoteMarket now(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {wednesday, 10 * 3600});
  size_t indices = 0;
  for (const peers::SimMerch& m : now.Merchs()) {
    if (now.Members(m.index).empty()) continue;
    ++indices;
    SCOPED_TRACE(m.code);
    const std::vector<truth::Bar> days = truth::Bars(now, m.index, truth::Period::Day);
    const std::vector<peers::SimBar> served = now.DayBarsBetween(m.index, 0, wednesday - 1);
    ASSERT_EQ(days.size(), served.size() + 1);  // and today's
    size_t off = 0;
    for (size_t k = 0; k < served.size(); ++k) {
      const truth::Bar& t = days[k];
      const peers::SimBar& s = served[k];
      if (t.time != s.time || float(t.open) != s.open || float(t.high) != s.high || float(t.low) != s.low ||
          float(t.close) != s.close || float(t.volume) != s.volume)
        if (off++ < 3)
          ADD_FAILURE() << "day " << s.time << ": served " << s.open << " " << s.high << " " << s.low << " " << s.close
                        << " " << s.volume << ", truth " << t.open << " " << t.high << " " << t.low << " " << t.close
                        << " " << t.volume;
    }
    EXPECT_EQ(off, 0u);
    // the minutes of the days before today
    std::vector<truth::Bar> minutes = truth::Bars(now, m.index, truth::Period::Min1);
    std::vector<peers::SimBar> kept = now.MinuteBars(m.index, wednesday, 1u << 20);
    const auto past = [&](uint32_t stamp) { return stamp <= wednesday; };
    minutes.erase(std::remove_if(minutes.begin(), minutes.end(), [&](const truth::Bar& b) { return !past(b.time); }),
                  minutes.end());
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const peers::SimBar& b) { return !past(b.time); }), kept.end());
    ASSERT_EQ(minutes.size(), kept.size());
    ASSERT_FALSE(kept.empty());
    off = 0;
    for (size_t k = 0; k < kept.size(); ++k)
      if (minutes[k].time != kept[k].time || float(minutes[k].open) != kept[k].open ||
          float(minutes[k].high) != kept[k].high || float(minutes[k].low) != kept[k].low ||
          float(minutes[k].close) != kept[k].close || float(minutes[k].volume) != kept[k].volume)
        if (off++ < 3)
          ADD_FAILURE() << "minute " << kept[k].time << ": served " << kept[k].open << " " << kept[k].close << " "
                        << kept[k].volume << ", truth " << minutes[k].open << " " << minutes[k].close << " "
                        << minutes[k].volume;
    EXPECT_EQ(off, 0u);
    // Tuesday as the market traded it
    const std::optional<truth::Bar> traded = truth::DayBar(then, m.index);
    ASSERT_TRUE(traded.has_value());
    const truth::Bar& tue = days[days.size() - 2];
    EXPECT_EQ(tue.time, traded->time);
    EXPECT_FLOAT_EQ(float(tue.open), float(traded->open));
    EXPECT_FLOAT_EQ(float(tue.high), float(traded->high));
    EXPECT_FLOAT_EQ(float(tue.low), float(traded->low));
    EXPECT_FLOAT_EQ(float(tue.close), float(traded->close));
    EXPECT_FLOAT_EQ(float(tue.volume), float(traded->volume));
  }
  EXPECT_EQ(indices, 13u);
}

}  // namespace
