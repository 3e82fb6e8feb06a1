// The quote figures the market computes from its minute bars: the volume ratio
// and the five-minute rise, in the quotes, the price records and the rankings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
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

  // the day after a week's holiday: the five days are the trading days before it
  QuoteMarket after(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                    {QuoteMarket::kToday + 948 * 86400u, 37800});  // Thursday 2026-10-08, 10:30
  const std::vector<SimBar> five = after.DayBars(shares[0]->index, after.Today() - 1, 5);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five.front().time, QuoteMarket::kToday + 934 * 86400u);  // Thursday 09-24
  EXPECT_EQ(five.back().time, QuoteMarket::kToday + 940 * 86400u);   // Wednesday 09-30
  for (size_t i = 0; i < 5; ++i) {
    const Expected e = FromBars(after, shares[i]->index);
    EXPECT_NEAR(after.Quote(shares[i]->index).volumeRatio, e.ratio, 1e-4f * e.ratio) << shares[i]->code;
    EXPECT_GT(after.Quote(shares[i]->index).volumeRatio, 0.2f) << shares[i]->code;
    EXPECT_LT(after.Quote(shares[i]->index).volumeRatio, 5.f) << shares[i]->code;
  }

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

// A push (the part of a quote that moved) carries the turnover with the volume, for an A share and a
// Hong Kong one alike: a view showing the pushed volume shows the turnover of that volume.
TEST(MinuteFigures, APushCarriesTheTurnoverWithTheVolume) {
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  QuoteMarket& market = server.Market();
  for (peers::SimKind kind : {peers::SimKind::Stock, peers::SimKind::HongKong}) {
    const peers::SimMerch* merch = nullptr;
    for (const peers::SimMerch& m : market.Merchs())
      if (m.kind == kind && market.Quote(m.index).turnover > 0 && !merch) merch = &m;
    ASSERT_TRUE(merch) << static_cast<int>(kind);
    const std::string r = server.PriceRecord(merch->index, false);
    ASSERT_GE(r.size(), 46u);
    uint32_t mask[4];
    std::memcpy(mask, r.data() + 30, sizeof mask);
    for (int bit : {11, 24}) EXPECT_TRUE(mask[0] & (1u << bit)) << merch->code << " bit " << bit;
    size_t at = 46;
    for (int bit = 0; bit < 24; ++bit)
      if (mask[bit / 32] & (1u << (bit % 32))) at += bit == 0 || bit == 28 ? 1 : 4;
    float value = 0;
    std::memcpy(&value, r.data() + at, 4);
    EXPECT_FLOAT_EQ(value, market.Quote(merch->index).turnover) << merch->code;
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

namespace {

// The merchs whose volume ratio the market gives: every one of its own minutes but the indices
// and the contracts priced from one.
std::vector<size_t> Traded(const QuoteMarket& market) {
  std::vector<size_t> v;
  for (const peers::SimMerch& m : market.Merchs())
    if (m.kind != peers::SimKind::Index && m.kind != peers::SimKind::Option && market.Members(m.index).empty() &&
        m.market != 2009)
      v.push_back(m.index);
  return v;
}

// Today's minutes trade as the past days' did, at every time of the day and while the market
// trades live: the volume ratio of every traded merch stays near 1, once the opening auction's
// match (one to four minutes' lots, in the first minute) is an hour behind; in the first
// minute it stands above 1 for every merch whose day opened with one.
TEST(MinuteFigures, TheVolumeRatioOfTheDefaultMarketLiesNearOneOverTheDay) {
  struct Case {
    uint32_t second;
    int steps;  // then traded live
  };
  const Case cases[] = {{34260, 0}, {37800, 0}, {41340, 0}, {46860, 0}, {50400, 400}, {53940, 0}, {64800, 0}};
  for (const Case& c : cases) {
    QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, c.second});
    for (int k = 0; k < c.steps; ++k) market.Step();
    double sum = 0;
    int n = 0, matched = 0;
    for (size_t m : Traded(market)) {
      const float ratio = market.Quote(m).volumeRatio;
      if (ratio == 0.f) continue;  // a market not open yet at this time
      const std::string what =
          std::to_string(c.second) + " " + std::to_string(market.Merchs()[m].market) + ":" + market.Merchs()[m].code;
      const std::vector<peers::SimTick> ticks = market.Ticks(m);
      const std::vector<peers::SimAuction> auction = market.OpeningAuction(m);
      if (c.second == 34260) {
        if (auction.empty() || ticks.empty() || ticks.front().volume != auction.back().volume) continue;
        EXPECT_GT(ratio, 1.f) << what;
        ++matched;
        continue;
      }
      EXPECT_GT(ratio, 0.6f) << what;
      EXPECT_LT(ratio, 1.6f) << what;
      sum += ratio, ++n;
    }
    if (c.second == 34260) {
      EXPECT_GT(matched, 300);
      continue;
    }
    ASSERT_GT(n, 300) << c.second;
    EXPECT_NEAR(sum / n, 1.0, 0.08) << c.second;
  }
}

// A share so cheap that a minute's move is under half a tick still moves by ticks through the
// day.
TEST(MinuteFigures, ACheapSharesMinutesMoveByTicks) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 64800});
  int cheap = 0;
  for (size_t m : Traded(market)) {
    const float tick = market.FindMarket(market.Merchs()[m].market)->tick;
    const peers::SimQuote q = market.Quote(m);
    if (q.prevClose * 0.002f >= tick / 2) continue;
    ++cheap;
    std::map<float, int> closes;
    for (const SimBar& b : market.MinuteBars(m, market.Now(), 100000))
      if (b.time > market.Today()) ++closes[b.close];
    EXPECT_GE(closes.size(), 2u) << market.Merchs()[m].market << ":" << market.Merchs()[m].code << " at "
                                 << q.prevClose;
    // each close a whole number of ticks
    for (const auto& [close, count] : closes)
      EXPECT_NEAR(close / tick, std::round(close / tick), 1e-3) << market.Merchs()[m].code;
  }
  EXPECT_GE(cheap, 5);
}

// The average price of a minute bar is the day's volume-weighted price up to it, kept unrounded,
// in the past days' minutes as in today's and in the quote: the stocks' and the options'.
TEST(MinuteFigures, TheAveragePriceIsTheDaysVolumeWeightedPrice) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  market.AddOptionMarkets();  // as the servers' market holds them
  for (int k = 0; k < 100; ++k) market.Step();
  for (const uint16_t marketId : {uint16_t(1), uint16_t(2008)}) {
    SCOPED_TRACE(marketId);
    int offTick = 0, bars = 0;
    for (const peers::SimMerch* s : market.MerchsOf(marketId)) {
      const size_t m = s->index;
      const peers::SimQuote q = market.Quote(m);
      if (q.volumeTotal == 0) continue;  // an expired option trades no more
      EXPECT_NEAR(q.avg, q.amount / q.volumeTotal, 1e-4f * q.avg) << s->code;
      double volume = 0, amount = 0;
      uint32_t day = 0;
      for (const SimBar& b : market.MinuteBars(m, market.Now(), 100000)) {
        const uint32_t d = (b.time - 1) - (b.time - 1) % 86400;
        if (d != day) volume = amount = 0, day = d;
        volume += b.volume;
        amount += b.amount;
        ASSERT_GT(volume, 0) << s->code;
        EXPECT_NEAR(b.avg, amount / volume, 2e-4 * b.avg) << s->code << " " << b.time;
        if (b.time <= market.Today()) continue;
        // today's, rounded to no tick
        ++bars;
        offTick += std::fabs(b.avg * 100.f - std::round(b.avg * 100.f)) > 0.01f;
      }
    }
    EXPECT_GT(bars, 0);
    EXPECT_GT(offTick, bars / 2);
  }
}

// An index's average is the level its volume traded at: its minutes' closes weighted by their
// volumes, the minute in progress with the step just taken in (as its volume and price have it),
// rounded to its tick, step after step; its newest minute carries it.
TEST(MinuteFigures, AnIndexsAverageIsTheLevelOfItsVolumeWithTheLastStepIn) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  const std::pair<uint16_t, const char*> indices[] = {{0, "000001"}, {0, "000300"}, {1000, "399001"}, {1000, "399006"}};
  for (int k = 0; k < 40; ++k) {
    market.Step();
    for (const auto& [mk, code] : indices) {
      const peers::SimMerch* index = market.Find(mk, code);
      ASSERT_NE(index, nullptr) << code;
      double volume = 0, level = 0;
      const std::vector<SimBar> minutes = market.TodayMinuteBars(index->index);
      ASSERT_FALSE(minutes.empty()) << code;
      for (const SimBar& b : minutes) volume += b.volume, level += double(b.close) * b.volume;
      const peers::SimQuote q = market.Quote(index->index);
      ASSERT_GT(volume, 0) << code;
      EXPECT_NEAR(volume, q.volumeTotal, 1.0 + 1e-5 * q.volumeTotal) << code;
      EXPECT_NEAR(q.avg, level / volume, 0.005 + 1e-4) << code << " after step " << k + 1;
      EXPECT_EQ(minutes.back().avg, q.avg) << code << " after step " << k + 1;
    }
  }
}

// An index's past minutes share out its day's volume and amount, and its minutes today, made of
// its members' trades, count volume in hundreds as its days do: a price from amount and volume
// reads the same scale from the minutes and from the days.
TEST(MinuteFigures, AnIndexsMinutesAddUpToItsDaysInTheSameUnit) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  for (int k = 0; k < 100; ++k) market.Step();
  const std::pair<uint16_t, const char*> indices[] = {{0, "000001"}, {0, "000300"}, {1000, "399001"}, {1000, "399006"}};
  for (const auto& [mk, code] : indices) {
    const peers::SimMerch* index = market.Find(mk, code);
    ASSERT_NE(index, nullptr) << code;
    std::map<uint32_t, std::pair<double, double>> minutes;  // day: volume, amount
    // with the minute still trading
    for (const SimBar& b : market.MinuteBars(index->index, market.Today() + 86400, 100000)) {
      auto& [volume, amount] = minutes[(b.time - 1) - (b.time - 1) % 86400];
      volume += b.volume;
      amount += b.amount;
    }
    const std::vector<SimBar> days = market.DayBars(index->index, market.Today() - 1, 10);
    ASSERT_EQ(days.size(), 10u) << code;
    double dayPrice = 0;
    for (const SimBar& d : days) {
      ASSERT_TRUE(minutes.count(d.time)) << code << " " << d.time;
      const auto [volume, amount] = minutes[d.time];
      EXPECT_NEAR(volume, d.volume, 1.0 + 1e-6 * d.volume) << code << " " << d.time;
      EXPECT_NEAR(amount, d.amount, 1.0 + 1e-6 * d.amount) << code << " " << d.time;
      dayPrice += d.amount / d.volume / static_cast<double>(days.size());
    }
    const auto [volume, amount] = minutes[market.Today()];
    ASSERT_GT(volume, 0) << code;
    const double todayPrice = amount / volume;
    EXPECT_GT(todayPrice, dayPrice / 4) << code;
    EXPECT_LT(todayPrice, dayPrice * 4) << code;
    // today's minutes are the day so far
    const peers::SimQuote q = market.Quote(index->index);
    EXPECT_NEAR(volume, q.volumeTotal, 1.0 + 1e-5 * q.volumeTotal) << code;
    EXPECT_NEAR(amount, q.amount, 1e-5 * q.amount) << code;
  }
}

}  // namespace

namespace {

// A traded merch's past minutes make up its day bars: each day's first minute opens at the day's
// open, its last closes at its close, its minutes reach exactly its high and low, and their
// volumes (in whole trading units) and amounts add up to the day's. A night session's minutes,
// traded the evening before, belong to the day after them. Today's minutes trade at the same rate.
TEST(MinuteFigures, EveryKindsPastMinutesMakeUpItsDayBars) {
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  QuoteMarket& market = server.Market();
  for (int k = 0; k < 100; ++k) market.Step();
  struct Case {
    uint16_t market;
    const char* code;
    uint32_t unit;
  };
  const Case cases[] = {
      {1, "600000", 100},     // a share
      {3, "688001", 100},     // a science board share
      {4, "510050", 100},     // a fund
      {5, "010107", 10},      // a bond
      {6, "580001", 100},     // a warrant
      {4000, "IF2403", 1},    // a future
      {4001, "CU2403", 1},    // a future with a night session
      {2009, "HSIH", 1},      // an index future
      {2008, "", 1},          // an option (the first of its market)
      {2002, "00001", 0},     // a Hong Kong share, in its board lot
      {2004, "10001", 0},     // a Hong Kong warrant, in its board lot
      {2018, "02800", 0},     // a Hong Kong fund
  };
  for (const Case& c : cases) {
    const peers::SimMerch* s = *c.code ? market.Find(c.market, c.code) : market.MerchsOf(c.market).front();
    ASSERT_NE(s, nullptr) << c.market << ":" << c.code;
    SCOPED_TRACE(std::to_string(c.market) + ":" + s->code);
    const uint32_t unit = c.unit ? c.unit : s->lotSize;
    ASSERT_GT(unit, 0u);
    const std::vector<SimBar> days = market.DayBars(s->index, market.Today() - 1, 10);
    ASSERT_EQ(days.size(), 10u);
    std::map<uint32_t, std::vector<SimBar>> minutes;  // by the day they belong to
    std::vector<SimBar> today;
    for (const SimBar& b : market.MinuteBars(s->index, market.Now(), 100000)) {
      if (b.time > market.Today() + 6 * 3600) {
        today.push_back(b);
        continue;
      }
      // the first day whose evening (21:00, where the next day's night session opens) is still to come
      auto d = std::lower_bound(days.begin(), days.end(), b.time,
                                [](const SimBar& day, uint32_t t) { return day.time + 75600 < t; });
      if (d != days.end()) minutes[d->time].push_back(b);
    }
    double pastVolume = 0;
    size_t pastMinutes = 0;
    for (const SimBar& d : days) {
      SCOPED_TRACE(d.time);
      const std::vector<SimBar>& bars = minutes[d.time];
      ASSERT_GT(bars.size(), 200u);
      EXPECT_FLOAT_EQ(bars.front().open, d.open);
      EXPECT_FLOAT_EQ(bars.back().close, d.close);
      float high = bars.front().high, low = bars.front().low;
      double volume = 0, amount = 0;
      for (const SimBar& b : bars) {
        high = std::max(high, b.high);
        low = std::min(low, b.low);
        EXPECT_GE(b.low, d.low);
        EXPECT_LE(b.high, d.high);
        EXPECT_GE(b.volume, 0.f);
        EXPECT_EQ(std::fmod(b.volume, static_cast<float>(unit)), 0.f) << b.time << " " << b.volume;
        volume += b.volume;
        amount += b.amount;
      }
      EXPECT_FLOAT_EQ(high, d.high);
      EXPECT_FLOAT_EQ(low, d.low);
      EXPECT_NEAR(volume, d.volume, 1e-6 * d.volume);
      EXPECT_NEAR(amount, d.amount, 1.0 + 1e-6 * d.amount);
      pastVolume += volume;
      pastMinutes += bars.size();
    }
    // today's minutes so far trade about as many units a minute as the past days' did
    ASSERT_GT(today.size(), 30u);
    double todayVolume = 0;
    for (const SimBar& b : today) todayVolume += b.volume;
    const double rate = todayVolume / static_cast<double>(today.size()) /
                        (pastVolume / static_cast<double>(pastMinutes));
    EXPECT_GT(rate, 0.3);
    EXPECT_LT(rate, 3.0);
  }
}

}  // namespace

namespace {

// Today's quote, minutes and ticks tell one story for every merch that trades on its own (the
// contracts priced from an underlying follow its model between their trades): the last price is
// the last trade's, the day's open, high, low and volume are its minutes' and its ticks'.
TEST(MinuteFigures, TodaysQuoteMinutesAndTicksAgreeForEveryKind) {
  // minutes caught up to the moment, and the day stepped from its open (the first minute opens at
  // the day's open, not at its first trade)
  for (QuoteMarket::Moment moment : {kHalfPastTen, QuoteMarket::kTestMoment}) {
    SCOPED_TRACE(moment.second);
    peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, moment);
    QuoteMarket& market = server.Market();
    for (int k = 0; k < 200; ++k) market.Step();
    std::map<peers::SimKind, int> checked;
    for (size_t i : Traded(market)) {
      const peers::SimMerch& m = market.Merchs()[i];
      const peers::SimQuote q = market.Quote(m.index);
      std::vector<SimBar> today;
      // (a night session's minutes, from 21:00 the evening before, are the day's first)
      for (const SimBar& b : market.MinuteBars(m.index, market.Today() + 86400, 100000))
        if (b.time > market.Today() - 4 * 3600) today.push_back(b);
      if (today.empty() || q.volumeTotal == 0) continue;  // not traded today
      SCOPED_TRACE(std::to_string(m.market) + ":" + m.code);
      const std::vector<peers::SimTick> ticks = market.Ticks(m.index);
      ASSERT_FALSE(ticks.empty());
      float high = today.front().high, low = today.front().low;
      double volume = 0, tickVolume = 0;
      for (const SimBar& b : today) high = std::max(high, b.high), low = std::min(low, b.low), volume += b.volume;
      for (const peers::SimTick& t : ticks) tickVolume += t.volume;
      EXPECT_FLOAT_EQ(q.last, today.back().close);
      EXPECT_FLOAT_EQ(q.last, ticks.back().price);
      EXPECT_FLOAT_EQ(q.open, today.front().open);
      EXPECT_FLOAT_EQ(q.high, high);
      EXPECT_FLOAT_EQ(q.low, low);
      EXPECT_NEAR(q.volumeTotal, volume, 1e-5 * volume);
      EXPECT_NEAR(q.volumeTotal, tickVolume, 1e-5 * volume);
      ++checked[m.kind];
    }
    for (peers::SimKind kind :
         {peers::SimKind::Stock, peers::SimKind::Warrant, peers::SimKind::Future, peers::SimKind::HongKong})
      EXPECT_GE(checked[kind], 5) << static_cast<int>(kind);
  }
}

}  // namespace

namespace {

// A merch's levels minute by minute (the closes of its minutes of today, or a market's lead line
// as a level about its previous close), each series stamped with its minutes' ends.
using Series = std::vector<std::pair<uint32_t, double>>;

std::vector<Series> Closes(const QuoteMarket& market, const std::vector<size_t>& merchs) {
  std::vector<Series> all;
  for (size_t m : merchs) {
    Series s;
    for (const SimBar& b : market.MinuteBars(m, market.Now(), 100000))
      if (b.time > market.Today()) s.emplace_back(b.time, b.close);
    all.push_back(std::move(s));
  }
  return all;
}

// The root mean square of the relative changes from one minute to the next, of the minutes
// ending in (from, to].
double Spread(const std::vector<Series>& all, uint32_t from, uint32_t to) {
  double sum = 0;
  int n = 0;
  for (const Series& s : all)
    for (size_t k = 1; k < s.size(); ++k)
      if (s[k - 1].first > from && s[k].first <= to && s[k - 1].second > 0) {
        const double r = s[k].second / s[k - 1].second - 1.0;
        sum += r * r, ++n;
      }
  return n > 0 ? std::sqrt(sum / n) : 0.0;
}

// The market trades live as it catches up: from 10:30, reached by catching up, an hour stepped live
// moves every kind of merch from minute to minute about as much as the minutes before did, whatever
// its price and tick; so does the lead line of an index's members (an average where cheap shares
// weigh as much as dear ones).
TEST(MinuteFigures, LiveMinutesMoveAsMuchAsTheCaughtUpOnes) {
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kHalfPastTen);
  QuoteMarket& market = server.Market();
  const uint32_t caughtUp = market.Now();
  auto shares = [&](std::initializer_list<uint16_t> ids, float from, float to) {
    std::vector<size_t> v;
    for (uint16_t id : ids)
      for (const peers::SimMerch* s : market.MerchsOf(id)) {
        const float close = market.Quote(s->index).prevClose;
        if (close >= from && close < to) v.push_back(s->index);
      }
    return v;
  };
  auto one = [&](uint16_t id, const char* code) {
    const peers::SimMerch* s = market.Find(id, code);
    return s ? std::vector<size_t>{s->index} : std::vector<size_t>{};
  };
  struct Case {
    const char* what;
    std::vector<size_t> merchs;
    size_t least;
  };
  const Case cases[] = {
      {"an index", one(0, "000001"), 1},
      {"a Hong Kong index", one(2006, "HSI"), 1},
      {"a cheap share", shares({1, 1001}, 3.f, 8.f), 5},
      {"a dear share", shares({1, 1001, 3}, 30.f, 1000.f), 5},
      {"a Hong Kong stock", shares({2002}, 0.f, 1000.f), 20},
      {"a financial future", shares({4000}, 0.f, 100000.f), 5},
      {"a commodity future", shares({4001}, 0.f, 100000.f), 5},
  };
  std::vector<std::vector<Series>> before;
  for (const Case& c : cases) before.push_back(Closes(market, c.merchs));
  const auto lead = [&] {
    Series s;
    for (const QuoteMarket::SimGeneral& g : market.General(0)) s.emplace_back(g.time + 60, 1.0 + g.lead);
    return std::vector<Series>{s};
  };
  const double leadBefore = Spread(lead(), 0, caughtUp);
  for (int k = 0; k < 1200; ++k) market.Step();  // to 11:30
  const uint32_t now = market.Now();
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.merchs.size(), c.least);
    const double caught = Spread(before[k], 0, caughtUp), live = Spread(Closes(market, c.merchs), caughtUp, now);
    ASSERT_GT(caught, 0);
    EXPECT_GT(live / caught, 0.7) << caught << " " << live;
    EXPECT_LT(live / caught, 1.4) << caught << " " << live;
  }
  const std::vector<Series> leadAfter = lead();
  ASSERT_GT(leadBefore, 0);
  EXPECT_GT(Spread(leadAfter, caughtUp, now) / leadBefore, 0.7);
  EXPECT_LT(Spread(leadAfter, caughtUp, now) / leadBefore, 1.4);
}

}  // namespace
