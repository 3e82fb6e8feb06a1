// The truth of the day before is the same from the day it traded and from the next: a market
// started before the next day's open serves yesterday as it was traded.
#include <gtest/gtest.h>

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
