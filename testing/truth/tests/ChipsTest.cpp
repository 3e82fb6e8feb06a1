// The chip distribution against a walk worked by hand, and over the market's own day bars.
#include <gtest/gtest.h>

#include <cmath>

#include "Truth.h"
#include "TruthTestMarket.h"

namespace {

truth::Bar ChipBar(double low, double high, double volume) {
  truth::Bar b;
  b.low = low, b.high = high, b.volume = volume;
  b.open = b.close = (low + high) / 2;
  return b;
}

// Three bars over 10-14 in four slots of 1 (10, 11, 12, 13), 1000 shares in circulation:
// bar 1 (10-14, 100) turns over 10 %: 25 in each slot (the high's slot 4 is the last, 3);
// bar 2 (12-14, 200) 20 %: 25 x 0.8 = 20 each, and 100 more in 12 and 13;
// bar 3 (10-11, 50) 5 %: 19, 19, 114, 114, and 25 more in 10 and 11: 44, 44, 114, 114 (316).
TEST(Chips, AWalkByHand) {
  const std::vector<truth::ChipSlot> chips =
      truth::ChipsOf({ChipBar(10, 14, 100), ChipBar(12, 14, 200), ChipBar(10, 11, 50)}, 1000, 4);
  ASSERT_EQ(chips.size(), 4u);
  const double held[] = {44, 44, 114, 114};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(chips[size_t(i)].price, 10.f + float(i));
    EXPECT_NEAR(chips[size_t(i)].amount, held[i], 1e-4) << "slot " << i;
  }
  // half of 316 is reached from the top at 12 (114 + 114); 15 % from the bottom at 11 (88), from the top at 13
  EXPECT_DOUBLE_EQ(truth::ChipPriceFromTop(chips, 0.5), 12);
  EXPECT_DOUBLE_EQ(truth::ChipPriceFromBottom(chips, 0.15), 11);
  EXPECT_DOUBLE_EQ(truth::ChipPriceFromTop(chips, 0.15), 13);
  EXPECT_NEAR(truth::ChipConcentration(11, 13), 100.0 * 2 / 24, 1e-9);
  EXPECT_NEAR(truth::ChipShareAtOrBelow(chips, 11.5), 88.0 / 316, 1e-6);
  EXPECT_NEAR(truth::ChipShareAtOrBelow(chips, 20), 1.0, 1e-6);
  // bought before the last bar: 20, 20, 120, 120 decayed by bar 3 (266); before the last two: 25 x 0.8 x 0.95
  const std::vector<truth::Bar> three = {ChipBar(10, 14, 100), ChipBar(12, 14, 200), ChipBar(10, 11, 50)};
  const std::vector<truth::ChipSlot> older = truth::ChipsOf(three, 1000, 4, 1, 0.003, 1);
  ASSERT_EQ(older.size(), 4u);
  EXPECT_NEAR(older[0].amount, 19, 1e-4);
  EXPECT_NEAR(older[3].amount, 114, 1e-4);
  EXPECT_NEAR(truth::ChipsHeld(older), 266, 1e-3);
  EXPECT_NEAR(truth::ChipsHeld(truth::ChipsOf(three, 1000, 4, 1, 0.003, 2)), 76, 1e-3);
  EXPECT_EQ(truth::ChipsHeld(truth::ChipsOf(three, 1000, 4, 1, 0.003, 3)), 0);
  EXPECT_NEAR(truth::ChipsHeld(chips), 316, 1e-3);
  // without circulating shares a bar turns over the fixed rate: bar 1's chips keep 0.997 of bar 2's start
  const std::vector<truth::ChipSlot> fixed = truth::ChipsOf({ChipBar(10, 14, 100), ChipBar(12, 14, 200)}, 0, 4);
  ASSERT_EQ(fixed.size(), 4u);
  EXPECT_NEAR(fixed[0].amount, 25 * 0.997, 1e-4);
  EXPECT_NEAR(fixed[2].amount, 25 * 0.997 + 100, 1e-4);
}

// Over the market's 600 day bars the chips hold about the circulating shares (each bar turns over
// a part of them, so after 600 bars nearly every share was bought within them), and the median lies in
// the range the bars traded in.
TEST(Chips, TheMarketsDayBarsHoldAboutTheFloat) {
  const peers::QuoteMarket market(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                                  {truthtest::kToday, 36000});
  const peers::SimMerch* share = market.Find(1, "600000");
  ASSERT_NE(share, nullptr);
  std::vector<truth::Bar> days = truth::Bars(market, share->index, truth::Period::Day);
  ASSERT_GE(days.size(), 600u);
  days.erase(days.begin(), days.end() - 600);
  const double shares = market.Finance(share->index).circulatingShares;
  ASSERT_GT(shares, 0);
  const std::vector<truth::ChipSlot> chips = truth::ChipsOf(days, shares);
  double held = 0, low = 1e30, high = 0;
  for (const truth::ChipSlot& c : chips) held += c.amount;
  for (const truth::Bar& b : days) low = std::min(low, b.low), high = std::max(high, b.high);
  EXPECT_NEAR(held / shares, 1.0, 0.1);
  const double median = truth::ChipPriceFromTop(chips, 0.5);
  EXPECT_GE(median, low);
  EXPECT_LE(median, high);
}

}  // namespace
