// A Hong Kong warrant's premium and gearing by hand and against the record the server serves.
#include <gtest/gtest.h>

#include <cmath>

#include "Truth.h"
#include "TruthTestMarket.h"

namespace {

using peers::QuoteMarket;
using truthtest::IndexOf;
using truthtest::kToday;

TEST(Warrants, APremiumAndGearingAgreeWithHandValuesAtTheCloses) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 37800});
  struct Case {
    const char* code;
    bool call;
    double strike, shareClose, close, ratio;
    double gearing, premium;  // by hand
  };
  // clang-format off
  const Case cases[] = {
      // d = 0.178 x 10 = 1.78: 51.17 / 1.78; (53.73 + 1.78 - 51.17) / 51.17
      {"10001", true, 53.73, 51.17, 0.178, 10, 28.747191, 8.481532},
      // a put: (51.57 - 48.99 + 2.27) / 51.57
      {"10003", false, 48.99, 51.57, 0.227, 10, 22.718062, 9.404693},
      // a hundred to a share: d = 0.004 x 100 = 0.4; (38.45 - 32.68 + 0.4) / 38.45
      {"10006", false, 32.68, 38.45, 0.004, 100, 96.125, 16.046814},
  };
  // clang-format on
  QuoteMarket later(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 55000});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const size_t w = IndexOf(market, 2004, c.code);
    const peers::SimMerch& m = market.Merchs()[w];
    EXPECT_EQ(m.optionKind, c.call ? "6" : "7");
    EXPECT_NEAR(m.strike, c.strike, 1e-4);
    const truth::WarrantFigures f = truth::WarrantOf(market, w);
    ASSERT_TRUE(f.any);
    EXPECT_NEAR(f.share, c.shareClose, 1e-4);
    EXPECT_NEAR(f.price, c.close * c.ratio, 1e-4);
    EXPECT_NEAR(f.gearing, c.gearing, 1e-3);
    EXPECT_NEAR(f.premium, c.premium, 1e-4);
    // the closes' figures: the same later in the day
    const truth::WarrantFigures close = truth::WarrantOf(later, w);
    EXPECT_DOUBLE_EQ(close.premium, f.premium);
    EXPECT_DOUBLE_EQ(close.gearing, f.gearing);
  }
  // the conversion ratio is the record's: ten times the warrants to a share, a tenth of the gearing
  const size_t first = IndexOf(market, 2004, "10001");
  peers::SimFinance record = market.Finance(first);
  record.conversionRatio = 100;
  market.SetFinance(first, record);
  const truth::WarrantFigures hundred = truth::WarrantOf(market, first);
  EXPECT_NEAR(hundred.gearing, 2.8747191, 1e-4);
  EXPECT_NEAR(hundred.premium, (53.73 + 17.8 - 51.17) / 51.17 * 100, 1e-3);
  // a share has none
  const truth::WarrantFigures share = truth::WarrantOf(market, IndexOf(market, 2002, "00026"));
  EXPECT_FALSE(share.any);
  EXPECT_TRUE(std::isnan(share.premium) && std::isnan(share.gearing));
}

// Every Hong Kong warrant's record holds the figures the truth works out (to single precision).
TEST(Warrants, TheServedRecordHoldsEachWarrantsPremiumAndGearing) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 40000});
  const auto warrants = market.MerchsOf(2004);
  ASSERT_GE(warrants.size(), 12u);
  for (const peers::SimMerch* w : warrants) {
    SCOPED_TRACE(w->code);
    const truth::WarrantFigures f = truth::WarrantOf(market, w->index);
    ASSERT_TRUE(f.any);
    const peers::SimFinance record = market.Finance(w->index);
    EXPECT_NEAR(record.premium, f.premium, 1e-5 * std::fabs(f.premium) + 1e-5);
    EXPECT_NEAR(record.gearing, f.gearing, 1e-5 * f.gearing);
  }
}

}  // namespace
