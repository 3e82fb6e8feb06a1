// Figures served beside the quotes, each made from what it summarises: an index from its members,
// a block's record from its members' quotes, live trades like the caught-up ones, share counts
// that fit the volumes traded.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"

namespace {

using peers::QuoteMarket;
using peers::QuoteServer;
using peers::SimKind;

constexpr QuoteMarket::Moment kMidMorning{QuoteMarket::kToday, 37800};

float F32At(const std::string& s, size_t at) {
  float v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
uint32_t U32At(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// An index has no book, and in its market's unit it has traded what its members traded in theirs,
// today and on each day before.
TEST(Indices, AnIndexHasNoBookAndCountsItsMembersVolumeInItsMarketsUnit) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMidMorning);
  for (int k = 0; k < 20; ++k) market.Step();
  for (const auto& [id, code] : {std::pair<uint16_t, const char*>{0, "000001"}, {1000, "399001"}, {2006, "HSI"}}) {
    SCOPED_TRACE(code);
    const peers::SimMerch* index = market.Find(id, code);
    ASSERT_NE(index, nullptr);
    const peers::SimQuote q = market.Quote(index->index);
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(q.bid[k].price, 0.f);
      EXPECT_EQ(q.ask[k].volume, 0.f);
    }
    const float unit = market.FindMarket(id)->volumeUnit;
    double today = 0, yesterday = 0;
    const uint32_t day = market.DayBars(index->index, market.Today() - 1, 1).at(0).time;
    for (size_t m : market.Members(index->index)) {
      const float memberUnit = market.FindMarket(market.Merchs()[m].market)->volumeUnit;
      today += market.Quote(m).volumeTotal / memberUnit;
      yesterday += market.DayBarsBetween(m, day, day).at(0).volume / memberUnit;
    }
    EXPECT_NEAR(q.volumeTotal / unit, today, 1e-5 * today);
    EXPECT_NEAR(market.DayBarsBetween(index->index, day, day).at(0).volume / unit, yesterday, 1e-5 * yesterday);
  }
}

// A block asked for by its id gets the record of its members' quotes: their average rise, the
// best one's, their average rises over 3, 5 and 10 days (against the close that many trading days
// before today), and how many rose and fell.
TEST(Blocks, ABlockAskedByItsIdCarriesItsMembersFigures) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMidMorning);
  QuoteMarket& market = server.Market();
  for (int id : {7607, 8101}) {
    SCOPED_TRACE(id);
    peers::QuoteRequest r;
    r.command = 1001;
    r.body = peers::QuoteBody().U16(0).U16(static_cast<uint16_t>(id)).Str();
    const std::vector<std::string> answers = server.Respond(r);
    ASSERT_EQ(answers.size(), 1u);
    const std::string record = answers[0].substr(28);
    ASSERT_EQ(record.size(), 60u);
    double sum = 0, best = -1e9, days[3] = {};
    uint32_t up = 0, down = 0;
    const std::vector<QuoteServer::LogicBlockEntry> blocks = server.LogicBlocks();
    auto block = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.id == id; });
    ASSERT_NE(block, blocks.end());
    ASSERT_FALSE(block->members.empty());
    for (const peers::SimMerch* m : block->members) {
      const peers::SimQuote q = market.Quote(m->index);
      const double rise = (q.last - q.prevClose) / q.prevClose * 100.0;
      sum += rise, best = std::max(best, rise);
      up += rise > 0, down += rise < 0;
      const std::vector<uint32_t> calendar = market.RecentTradingDays();  // today last
      for (int k = 0; k < 3; ++k) {
        const uint32_t back = calendar.end()[-1 - std::array<int, 3>{3, 5, 10}[static_cast<size_t>(k)]];
        days[k] += (q.last / market.DayBarsBetween(m->index, back, back).at(0).close - 1.0) * 100.0;
      }
    }
    const double n = static_cast<double>(block->members.size());
    EXPECT_NEAR(F32At(record, 24), sum / n, 1e-3);
    EXPECT_NEAR(F32At(record, 28), best, 1e-3);
    EXPECT_NEAR(F32At(record, 32), days[0] / n, 1e-3) << "3 days";
    EXPECT_NEAR(F32At(record, 36), days[1] / n, 1e-3) << "5 days";
    EXPECT_NEAR(F32At(record, 40), days[2] / n, 1e-3) << "10 days";
    EXPECT_EQ(U32At(record, 44), up);
    EXPECT_EQ(U32At(record, 48), down);
  }
}

// From 10:30 (caught up) twenty minutes stepped live trade as often and as much a trade as the
// minutes before did, for every kind of merch that trades.
TEST(Trades, LiveTradesHaveTheCaughtUpSizesAndRates) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMidMorning);
  const uint32_t open = market.Today() + 34200, caughtUp = market.Now();
  for (int k = 0; k < 400; ++k) market.Step();
  const uint32_t now = market.Now();
  for (SimKind kind : {SimKind::Stock, SimKind::HongKong, SimKind::Future, SimKind::Warrant}) {
    SCOPED_TRACE(static_cast<int>(kind));
    double trades[2] = {}, volume[2] = {};
    for (const peers::SimMerch& m : market.Merchs()) {
      if (m.kind != kind || m.market == 4001) continue;  // (the commodities' night session aside)
      for (const peers::SimTick& t : market.Ticks(m.index)) {
        const int live = t.time >= caughtUp ? 1 : 0;
        if (t.time < open + 60) continue;  // (the opening auction's trade aside)
        trades[live] += 1, volume[live] += t.volume;
      }
    }
    ASSERT_GT(trades[0], 0);
    ASSERT_GT(trades[1], 0);
    const double rate = (trades[1] / (now - caughtUp)) / (trades[0] / (caughtUp - open));
    const double size = (volume[1] / trades[1]) / (volume[0] / trades[0]);
    EXPECT_GT(rate, 0.7);
    EXPECT_LT(rate, 1.4);
    EXPECT_GT(size, 0.7);
    EXPECT_LT(size, 1.4);
  }
}

// A quote's amount is its day's trades summed, caught up and stepped live alike (a float running sum
// drifted tens of yuan off by mid-morning, a hundredth of 万 in the views).
TEST(Trades, AQuotesAmountIsItsTradesSum) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMidMorning);
  for (int k = 0; k < 100; ++k) market.Step();
  int checked = 0;
  for (const peers::SimMerch& m : market.Merchs()) {
    if (m.kind != SimKind::Stock) continue;
    double sum = 0;
    for (const peers::SimTick& t : market.Ticks(m.index)) sum += t.amount;
    if (sum <= 0) continue;
    EXPECT_EQ(market.Quote(m.index).amount, static_cast<float>(sum)) << m.code;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

// After the close a day's volume turns over 0.3 % to 3 % of a share's float, a plausible day; the
// share counts are round whole numbers, as a float carries them exactly.
TEST(Shares, AShareCountIsWholeAndADayTurnsOverAPlausiblePartOfIt) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                     {QuoteMarket::kToday, 15 * 3600 + 1800});
  int checked = 0;
  for (const peers::SimMerch& m : market.Merchs()) {
    if (m.kind != SimKind::Stock && m.kind != SimKind::HongKong) continue;
    SCOPED_TRACE(m.code);
    const peers::SimFinance f = market.Finance(m.index);
    const peers::SimQuote q = market.Quote(m.index);
    EXPECT_EQ(std::fmod(static_cast<double>(f.totalShares), 1e4), 0.0) << static_cast<double>(f.totalShares);
    EXPECT_EQ(std::fmod(static_cast<double>(f.circulatingShares), 1e4), 0.0);
    EXPECT_LE(f.circulatingShares, f.totalShares);
    EXPECT_GT(q.turnover, 0.1f);
    EXPECT_LT(q.turnover, 6.f);
    EXPECT_NEAR(q.turnover, q.volumeTotal / f.circulatingShares * 100.f, 0.01f);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

// Just after the open a share's turnover is its volume over its float as it is: none before its
// first trade (some trade a few steps after the open), a small part of a hundredth after it.
TEST(Shares, ATurnoverJustAfterTheOpenIsItsVolumeOverItsFloat) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                     {QuoteMarket::kToday, 9 * 3600 + 1800 + 6 * QuoteMarket::kStepSeconds});
  int untraded = 0;
  for (const peers::SimMerch& m : market.Merchs()) {
    if (m.kind != SimKind::Stock || m.market >= 2000) continue;
    SCOPED_TRACE(m.code);
    const double exact = market.Quote(m.index).volumeTotal / market.Finance(m.index).circulatingShares * 100;
    const float shown = market.Quote(m.index).turnover;
    EXPECT_NEAR(shown, exact, exact * 1e-6);
    untraded += exact == 0;
    if (exact == 0) {
      EXPECT_EQ(shown, 0.f);
    }
  }
  EXPECT_GT(untraded, 0);
}

// A few steps into the session, stepped live as the servers run it: every share that has traded
// serves its volume over its float as it is, a first lot's a small part of a hundredth (rounded,
// it would read as none), and one that has not traded serves none.
TEST(Shares, ASharesFirstLotsTurnoverIsServedAsItIs) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 9 * 3600 + 1800});
  market.RunTo(QuoteMarket::kToday + 9 * 3600 + 1800 + 20 * QuoteMarket::kStepSeconds);
  int traded = 0, small = 0;
  for (const peers::SimMerch& m : market.Merchs()) {
    if (m.kind != SimKind::Stock || m.market >= 2000) continue;
    SCOPED_TRACE(m.code);
    const double exact = market.Quote(m.index).volumeTotal / market.Finance(m.index).circulatingShares * 100;
    const float shown = market.Quote(m.index).turnover;
    EXPECT_NEAR(shown, exact, exact * 1e-6);
    traded += exact > 0;
    small += exact > 0 && exact < 0.005;
  }
  EXPECT_GT(traded, 0);
  EXPECT_GT(small, 0) << "no share had traded only a first lot";
}

}  // namespace

namespace {

// Every share is held by funds, the first the most: each holding whole hundreds of its float, its
// company ratio the holding over the total shares of its finance record, its listed share the
// holding over all those listed.
TEST(Funds, EveryShareIsHeldByFundsWithinItsShareCounts) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMidMorning);
  QuoteMarket& market = server.Market();
  struct Record {
    double hold, company, fund, before, listed;
  };
  std::map<std::string, std::vector<Record>> held;  // market:code
  std::istringstream lines(server.FundHoldFile());
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
    ASSERT_EQ(f.size(), 8u) << line;
    held[f[0] + ":" + f[1]].push_back(
        {std::stod(f[3]), std::stod(f[4]), std::stod(f[5]), std::stod(f[6]), std::stod(f[7])});
  }
  ASSERT_FALSE(held["1001:000001"].empty()) << "the first Southshore share";
  for (uint16_t id : {1, 3, 1001, 1004, 1008})
    for (const peers::SimMerch* m : market.MerchsOf(id)) {
      SCOPED_TRACE(std::to_string(id) + ":" + m->code);
      const std::vector<Record>& funds = held[std::to_string(id) + ":" + m->code];
      ASSERT_GE(funds.size(), 2u);
      const peers::SimFinance fin = market.Finance(m->index);
      double listed = 0, all = 0;
      for (const Record& r : funds) all += r.hold;
      EXPECT_LT(all, fin.circulatingShares * 0.5) << "the funds hold a part of the float";
      for (size_t k = 0; k < funds.size(); ++k) {
        const Record& r = funds[k];
        EXPECT_EQ(std::fmod(r.hold, 100.0), 0.0);
        EXPECT_GT(r.hold, 0.0);
        EXPECT_NEAR(r.company, r.hold / fin.totalShares, 1e-6);
        EXPECT_NEAR(r.listed, r.hold / all, 1e-6);
        EXPECT_GT(r.fund, 0.0);
        EXPECT_LE(r.fund, 0.1);
        if (k) {
          EXPECT_LE(r.hold, funds[k - 1].hold) << "the first the most";
        }
        listed += r.listed;
      }
      EXPECT_NEAR(listed, 1.0, 1e-5);
    }
}

}  // namespace
