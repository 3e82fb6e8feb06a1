// The panels' figures of the day bars by hand, and the blocks' figures against their members.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "QuoteServer.h"
#include "Truth.h"
#include "TruthTestMarket.h"

namespace {

using peers::QuoteMarket;
using truthtest::kFriday;
using truthtest::kToday;

truth::Bar DayBar(double high, double low, double close, double volume = 0) {
  truth::Bar b;
  b.high = high, b.low = low, b.close = close, b.volume = volume;
  return b;
}

TEST(Panels, TheDayBarsFormulasAgreeWithHandValues) {
  // the pivots' worked example: H 12, L 10, C 11
  const truth::Pivots p = truth::PivotsOf(DayBar(12, 10, 11));
  EXPECT_DOUBLE_EQ(p.cdp, 11);
  EXPECT_DOUBLE_EQ(p.ah, 13);
  EXPECT_DOUBLE_EQ(p.nh, 12);
  EXPECT_DOUBLE_EQ(p.nl, 10);
  EXPECT_DOUBLE_EQ(p.al, 9);
  // the limits' step: a tenth of the served close rounded to cents in single precision
  for (const auto& [close, step] : {std::pair{14.15, 1.42f}, {static_cast<double>(14.15f), 1.42f}, {10.0, 1.f},
                                    {9.94, 0.99f}, {9.95, 1.f}, {33.29, 3.33f}})
    EXPECT_DOUBLE_EQ(truth::LimitStep(close), static_cast<double>(step)) << close;
  // the cost: closes 10, 12, 11 on 100, 300 and no shares
  const std::vector<truth::Bar> costs = {DayBar(0, 0, 10, 100), DayBar(0, 0, 12, 300), DayBar(0, 0, 11, 0)};
  EXPECT_TRUE(std::isnan(truth::CostLevel(costs, 1)));  // no shares traded on the last day
  EXPECT_DOUBLE_EQ(truth::CostLevel(costs, 2), 12);
  EXPECT_DOUBLE_EQ(truth::CostLevel(costs, 3), (1000.0 + 3600) / 400);
  EXPECT_DOUBLE_EQ(truth::CostLevel(costs, 60), (1000.0 + 3600) / 400);
  // the close's place over 3 days' range, averaged over 2: the places 50, 66.7, 75 and 0 (a close at the low)
  const std::vector<truth::Bar> range = {DayBar(10, 8, 9), DayBar(11, 9, 10), DayBar(12, 10, 11), DayBar(12, 9, 9)};
  EXPECT_DOUBLE_EQ(truth::RangePlace(range, 3, 2), 37.5);
  EXPECT_DOUBLE_EQ(truth::RangePlace({range[0], range[1]}, 3, 2), (50 + 200.0 / 3) / 2);
  EXPECT_TRUE(std::isnan(truth::RangePlace({range[0]}, 3, 2)));  // one place: no mean of two
}

TEST(Panels, ABlocksFiguresAreItsMembers) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 37800});
  const std::vector<const peers::SimMerch*> members = market.MerchsOf(1);
  ASSERT_GE(members.size(), 10u);
  const std::vector<const peers::SimMerch*> block(members.begin(), members.begin() + 10);
  const truth::BlockDay b = truth::BlockDayOf(market, block);
  EXPECT_EQ(b.members, 10u);
  double rise = 0, amount = 0;
  int up = 0;
  for (const peers::SimMerch* m : block) {
    const truth::Panel p = truth::PanelOf(market, m->index);
    ASSERT_TRUE(p.traded) << m->code;
    rise += p.changePercent, amount += p.amount, up += p.changePercent > 0;
    EXPECT_LE(p.changePercent, b.leaderRise) << m->code;
  }
  EXPECT_NEAR(b.rise, rise / 10, 1e-9);
  EXPECT_NEAR(b.amount, amount, 1e-6 * amount);
  EXPECT_EQ(b.up, up);
  ASSERT_NE(b.leader, nullptr);
  EXPECT_DOUBLE_EQ(truth::PanelOf(market, b.leader->index).changePercent, b.leaderRise);
  // Friday against Thursday: every member moved or stood, the rising ones' amounts in the inflow
  const truth::BlockMoves mv = truth::BlockMovesOf(market, block, kFriday);
  EXPECT_EQ(mv.up + mv.down + mv.even, 10);
  double inflow = 0;
  for (const peers::SimMerch* m : block) {
    const std::vector<peers::SimBar> days = market.DayBars(m->index, kFriday, 2);
    ASSERT_EQ(days.size(), 2u);
    if (days[1].close > days[0].close + 5e-4) inflow += days[1].amount;
  }
  EXPECT_NEAR(mv.inflow, inflow, 1e-6 * inflow + 1);
  // a day the market did not trade counts nobody
  const truth::BlockMoves sunday = truth::BlockMovesOf(market, block, kFriday + 2 * 86400);
  EXPECT_EQ(sunday.up + sunday.down + sunday.even, 0);
}

// A class's panels at several moments in one go are each moment's panel, the volume ratio with them.
TEST(Panels, PanelsAtSeveralMomentsAreEachMomentsPanel) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 37800});
  std::vector<size_t> merchs;
  for (const peers::SimMerch* m : market.MerchsOf(1))
    if (merchs.size() < 6) merchs.push_back(m->index);
  // (an index among them: no volume ratio)
  for (const peers::SimMerch& m : market.Merchs())
    if (m.kind == peers::SimKind::Index && merchs.size() < 7) merchs.push_back(m.index);
  const std::vector<uint32_t> moments = {kToday + 36000, kToday + 37000, kToday + 37800};
  const auto panels = truth::PanelsAt(market, merchs, moments);
  int ratios = 0;
  for (uint32_t at : moments)
    for (size_t merch : merchs) {
      const truth::Panel one = truth::PanelOf(market, merch, at), many = panels.at(at).at(merch);
      EXPECT_EQ(many.traded, one.traded);
      for (truth::Key key :
           {truth::Key::Last, truth::Key::Volume, truth::Key::Amount, truth::Key::ChangePercent, truth::Key::Amplitude,
            truth::Key::Speed, truth::Key::VolumeRatio, truth::Key::BidAskRatio})
        EXPECT_DOUBLE_EQ(truth::KeyOf(many, key), truth::KeyOf(one, key)) << merch << " at " << at - kToday;
      ratios += one.volumeRatio > 0;
    }
  EXPECT_GT(ratios, 0) << "no volume ratio compared";
}

// The market-wide figures of the two big indices as the quote server's answer carries them (its
// single-precision floats), at a moment of the morning and after the close.
TEST(Panels, AnIndexsMarketWideFiguresAreItsMembersAsTheServerAnswers) {
  for (const uint32_t second : {10 * 3600 + 1800, 15 * 3600 + 1200}) {
    peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                              QuoteMarket::Moment{QuoteMarket::kToday, static_cast<uint32_t>(second)});
    const QuoteMarket& mk = server.Market();
    for (const auto& [market, code] : {std::pair<uint16_t, const char*>{0, "000001"}, {1000, "399001"}}) {
      SCOPED_TRACE(testing::Message() << code << " at " << second);
      const peers::SimMerch* index = mk.Find(market, code);
      ASSERT_NE(index, nullptr);
      const truth::IndexFinance f = truth::IndexFinanceOf(mk, index->index);
      const std::array<float, 7> served = server.IndexFinanceOf(market);
      const double mine[7] = {f.shares, f.floating, f.value, f.floatValue, f.pe, f.pb, f.roe};
      for (int k = 0; k < 7; ++k) {
        EXPECT_GT(mine[k], 0) << k;
        EXPECT_NEAR(served[k], mine[k], std::fabs(mine[k]) * 1e-5) << k;
      }
    }
  }
}

}  // namespace
