// The quote figures the market computes from its minute bars: the volume ratio
// and the five-minute rise, in the quotes, the price records and the rankings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "QuoteMarket.h"
#include "QuoteServer.h"

namespace {

using peers::QuoteMarket;
using peers::SimBar;

// 10:30 of the pinned day: an hour of trading.
constexpr QuoteMarket::Moment kHalfPastTen{QuoteMarket::kToday, 37800};

// By hand from the bars the market serves (stamped with their minute's end).
struct Expected {
  float ratio = 0, speed = 0;
};
Expected FromBars(const QuoteMarket& market, size_t merch) {
  const uint32_t today = market.Today(), now = market.Now();
  const std::vector<SimBar> days = market.DayBars(merch, today - 1, 5);
  double pastVolume = 0;
  int pastMinutes = 0;
  const std::vector<SimBar> all = market.MinuteBars(merch, now, 100000);
  std::vector<SimBar> todays;
  for (const SimBar& b : all) {
    if (b.time > today)
      todays.push_back(b);
    else if (b.time > days.front().time - 6 * 3600)
      pastVolume += b.volume, ++pastMinutes;
  }
  Expected e;
  const peers::SimQuote q = market.Quote(merch);
  if (todays.empty() || pastMinutes == 0) return e;
  e.ratio = static_cast<float>(q.volumeTotal / todays.size() / (pastVolume / pastMinutes));
  float before = todays.front().open;
  for (const SimBar& b : todays)
    if (b.time + 300 <= now) before = b.close;
  e.speed = (q.last - before) / before * 100.f;
  return e;
}

TEST(MinuteFigures, TheVolumeRatioAndTheFiveMinuteRiseFollowTheMinuteBars) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  const std::vector<const peers::SimMerch*> shares = market.MerchsOf(1);
  ASSERT_GE(shares.size(), 20u);
  int rising = 0, falling = 0;
  for (size_t i = 0; i < 20; ++i) {
    const size_t m = shares[i]->index;
    const Expected e = FromBars(market, m);
    const peers::SimQuote q = market.Quote(m);
    EXPECT_NEAR(q.volumeRatio, e.ratio, 1e-4f * e.ratio) << shares[i]->code;
    EXPECT_NEAR(q.speed, e.speed, 1e-3f) << shares[i]->code;
    EXPECT_GT(q.volumeRatio, 0.2f) << shares[i]->code;
    EXPECT_LT(q.volumeRatio, 5.f) << shares[i]->code;
    EXPECT_LT(std::fabs(q.speed), 5.f) << shares[i]->code;
    rising += q.speed > 0;
    falling += q.speed < 0;
  }
  EXPECT_GT(rising, 0);
  EXPECT_GT(falling, 0);
  // trades move them on
  for (int k = 0; k < 200; ++k) market.Step();
  const Expected e = FromBars(market, shares[0]->index);
  EXPECT_NEAR(market.Quote(shares[0]->index).speed, e.speed, 1e-3f);

  // at the open nothing has traded yet; an index has neither figure
  QuoteMarket open(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange);
  EXPECT_EQ(open.Quote(shares[0]->index).volumeRatio, 0.f);
  EXPECT_EQ(open.Quote(shares[0]->index).speed, 0.f);
  const peers::SimMerch* index = market.Find(0, "000001");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(market.Quote(index->index).volumeRatio, 0.f);
}

TEST(MinuteFigures, TheRankingsByThemAndThePriceRecordsCarryThem) {
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  QuoteMarket& market = server.Market();
  struct Case {
    int sortType;
    float peers::SimQuote::*figure;
    int bit;
  };
  const Case cases[] = {{2, &peers::SimQuote::speed, 26}, {16, &peers::SimQuote::volumeRatio, 15}};
  for (const Case& c : cases) {
    for (bool descending : {true, false}) {
      const std::vector<const peers::SimMerch*> ranked = market.Ranked(1, c.sortType, descending);
      ASSERT_EQ(ranked.size(), market.MerchsOf(1).size());
      for (size_t i = 1; i < ranked.size(); ++i) {
        const float a = market.Quote(ranked[i - 1]->index).*c.figure, b = market.Quote(ranked[i]->index).*c.figure;
        EXPECT_TRUE(descending ? a >= b : a <= b) << c.sortType << " at " << i;
      }
    }
    // the full record of the first ranked: mask after the head's first 30 bytes, the fields in bit order
    const size_t m = market.Ranked(1, c.sortType, true).front()->index;
    const std::string r = server.PriceRecord(m, true);
    ASSERT_GE(r.size(), 46u);
    uint32_t mask[4];
    std::memcpy(mask, r.data() + 30, sizeof mask);
    ASSERT_TRUE(mask[0] & (1u << c.bit)) << c.bit;
    // bits below it that carry a field: each 4 bytes but the state bytes (0, 28)
    size_t at = 46;
    for (int bit = 0; bit < c.bit; ++bit)
      if (mask[bit / 32] & (1u << (bit % 32))) at += bit == 0 || bit == 28 ? 1 : 4;
    float value = 0;
    std::memcpy(&value, r.data() + at, 4);
    EXPECT_FLOAT_EQ(value, market.Quote(m).*c.figure) << c.bit;
    EXPECT_NE(value, 0.f) << c.bit;
  }
}

}  // namespace

namespace {

// A stock's turnover is a share of its float that a day of trading gives, and its buy side is
// bought within the day's prices. Every A and B stock sits in one industry.
TEST(MarketFigures, TheBuySideAndTheTurnoverAreTheDaysAndEveryStockHasOneIndustry) {
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  QuoteMarket& market = server.Market();
  for (int k = 0; k < 400; ++k) market.Step();  // twenty minutes traded live
  for (uint16_t id : {1, 1001}) {
    for (const peers::SimMerch* s : market.MerchsOf(id)) {
      SCOPED_TRACE(s->code);
      const peers::SimQuote q = market.Quote(s->index);
      ASSERT_GT(q.outerVolume, 0);
      const double bought = q.outerAmount / q.outerVolume;
      EXPECT_GE(bought, q.low - 0.01);
      EXPECT_LE(bought, q.high + 0.01);
      // an hour and twenty minutes of trading turn over a part of a percent of the float, a few
      // percent of a small one
      EXPECT_GT(q.turnover, 0.01f);
      EXPECT_LT(q.turnover, 10.f);
    }
  }

  std::map<std::string, int> industries;
  for (const auto& block : server.LogicBlocks())
    if (block.id / 100 == 81)
      for (const peers::SimMerch* m : block.members) ++industries[std::to_string(m->market) + ":" + m->code];
  for (uint16_t id : {1, 2, 3, 1001, 1002, 1004, 1008})
    for (const peers::SimMerch* s : market.MerchsOf(id))
      EXPECT_EQ(industries[std::to_string(id) + ":" + s->code], 1) << id << ":" << s->code;
}

}  // namespace
