// The index futures the market lists: none expired, every one trading through the day.
#include <gtest/gtest.h>

#include "QuoteMarket.h"

namespace {

using peers::QuoteMarket;

TEST(IndexFutures, NoneListedHasExpiredAndEachTradesThroughTheMorning) {
  // the pinned Monday and a day in December, when the December before was once listed
  for (uint32_t day : {QuoteMarket::kToday, QuoteMarket::kToday + 289u * 86400u}) {
    QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {day, 36000});
    market.AddOptionMarkets();
    market.RunTo(day + 37800);
    const std::vector<const peers::SimMerch*> futures = market.MerchsOf(2009);
    ASSERT_EQ(futures.size(), 4u) << day;
    time_t t = day;
    tm g{};
    gmtime_r(&t, &g);
    const uint32_t today = static_cast<uint32_t>((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
    for (const peers::SimMerch* f : futures) {
      EXPECT_GE(f->expiry, today) << f->code;
      const peers::SimQuote q = market.Quote(f->index);
      EXPECT_GT(q.volumeTotal, 0.f) << f->code << " has no trades";
      EXPECT_GT(q.bid[0].price, 0.f) << f->code << " has no book";
    }
  }
}

}  // namespace
