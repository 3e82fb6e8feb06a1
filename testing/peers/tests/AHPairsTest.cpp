// The A/H pairs of the user's market: an H share's price follows its A share's
// at the exchange rate, less a discount within a plausible band.
#include <gtest/gtest.h>

#include <cmath>

#include "QuoteMarket.h"

namespace {

using peers::QuoteMarket;

TEST(AHPairs, AnHSharesPriceIsItsASharesAtTheRateLessADiscountInItsBand) {
  for (uint32_t second : {34200u, 36000u, 54000u}) {
    QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, second});
    SCOPED_TRACE(second);
    const peers::SimMerch* rate = market.RateMerch();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->code, "CNYHKD");
    const float r = market.Quote(rate->index).last;
    EXPECT_GT(r, 1.0f);
    EXPECT_LT(r, 1.2f);
    const std::vector<QuoteMarket::SimAHPair> pairs = market.AHPairs();
    ASSERT_EQ(pairs.size(), 11u);
    for (const QuoteMarket::SimAHPair& p : pairs) {
      const std::string name = market.Merchs()[p.a].code + "/" + market.Merchs()[p.h].code;
      EXPECT_GE(p.discount, -0.05f) << name;
      EXPECT_LE(p.discount, 0.45f) << name;
      // the days: each H close is the A close at that day's rate less the discount, to a tick
      const std::vector<peers::SimBar> a = market.DayBars(p.a, market.Today() - 1, 30);
      const std::vector<peers::SimBar> h = market.DayBars(p.h, market.Today() - 1, 30);
      const std::vector<peers::SimBar> rates = market.DayBars(rate->index, market.Today() - 1, 30);
      ASSERT_EQ(a.size(), h.size()) << name;
      ASSERT_EQ(a.size(), rates.size()) << name;
      for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, h[i].time) << name;
        EXPECT_NEAR(h[i].close, a[i].close * rates[i].close * (1.f - p.discount), 0.006f) << name << " day " << i;
        EXPECT_LE(h[i].low, h[i].close) << name;
        EXPECT_GE(h[i].high, h[i].close) << name;
      }
      // the quotes, through the day's own moves
      const float pa = market.Quote(p.a).last, ph = market.Quote(p.h).last;
      const float discount = (pa - ph / r) / pa;
      EXPECT_GT(discount, p.discount - 0.05f) << name;
      EXPECT_LT(discount, p.discount + 0.05f) << name;
    }
  }
}

}  // namespace
