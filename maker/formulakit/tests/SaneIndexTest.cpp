// The signal index over scripted series (signals on known bars, the newest-bar
// update against a full recompute, the statistics of known trades), the
// expert trading rules and the calendar tests.
#include <gtest/gtest.h>

#include "Breed.h"
#include "ExpertTrade.h"
#include "Market.h"
#include "Merch.h"
#include "SaneIndex.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int64_t kSaneT0 = 1700000000;  // any start; bars a day apart

CArray<CKLine> SaneBars(const std::vector<float>& closes, const std::vector<float>& volumes = {}) {
  CArray<CKLine> bars;
  for (size_t i = 0; i < closes.size(); ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(kSaneT0 + static_cast<int64_t>(i) * 86400);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = closes[i];
    k.m_fPriceHigh = closes[i] * 1.01f;
    k.m_fPriceLow = closes[i] * 0.99f;
    k.m_fVolume = i < volumes.size() ? volumes[i] : 1000.f;
    bars.Add(k);
  }
  return bars;
}

// Flat at 10 for 50 bars, 12 for 10 bars, then 8 for 30 bars, then 11.
std::vector<float> SaneScript() {
  std::vector<float> c(50, 10.f);
  c.insert(c.end(), 10, 12.f);
  c.insert(c.end(), 30, 8.f);
  c.insert(c.end(), 30, 11.f);
  return c;
}

std::vector<std::pair<int, int>> SaneSignals(const CArray<T_SaneIndexNode>& nodes) {
  std::vector<std::pair<int, int>> out;
  for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
    const int s = nodes[i].m_eSaneIndexState;
    if (s == 2 || s == 4 || s == 5 || s == 6 || s == 8 || s == 9) out.emplace_back(static_cast<int>(i), s);
  }
  return out;
}

CArray<T_SaneIndexNode> SaneHistory(const CArray<CKLine>& bars, bool future, bool lastComplete) {
  std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(bars));
  CArray<T_SaneIndexNode> nodes;
  EXPECT_TRUE(CalcHistorySaneIndex(future, lastComplete, ema.get(), bars, nodes));
  return nodes;
}

CArray<CKLine> SaneHead(const CArray<CKLine>& bars, INT_PTR n) {
  CArray<CKLine> out;
  for (INT_PTR i = 0; i < n; ++i) out.Add(bars[i]);
  return out;
}

TEST(SaneIndex, ScriptedSeriesGiveSignalsOnKnownBars) {
  const CArray<CKLine> bars = SaneBars(SaneScript());
  // Stocks: the rise at bar 50 crosses the fast line over the slow one (open
  // long); the fall to 8 at bar 60 lies more than 3 % under the slow line
  // (close long); after the rise to 11 at bar 90 the fast line crosses the
  // slow one at bar 91 (8.99 over 8.73; at bar 90 it is 8.55 under 8.57).
  const std::vector<std::pair<int, int>> stock = {{50, 2}, {60, 4}, {91, 2}};
  EXPECT_EQ(SaneSignals(SaneHistory(bars, false, true)), stock);
  // Futures also sell short: the fast line falls under the slow one at bar 61
  // (open short); the close of 11 at bar 90 lies more than 3 % over the slow
  // line (close short) before the crossing at bar 91 opens long again.
  const std::vector<std::pair<int, int>> future = {{50, 2}, {60, 4}, {61, 6}, {90, 8}, {91, 2}};
  EXPECT_EQ(SaneSignals(SaneHistory(bars, true, true)), future);

  const CArray<T_SaneIndexNode> nodes = SaneHistory(bars, true, true);
  ASSERT_EQ(nodes.GetSize(), bars.GetSize());
  for (int i = 0; i <= GetMaxMoveNums(); ++i) EXPECT_EQ(nodes[i].m_eSaneIndexState, 7) << i;
  EXPECT_EQ(nodes[55].m_eSaneIndexState, 1);                           // holding long
  EXPECT_EQ(SaneHistory(bars, false, true)[61].m_eSaneIndexState, 0);  // flat after the stop
  EXPECT_EQ(nodes[70].m_eSaneIndexState, 3);                           // holding short
  EXPECT_EQ(nodes[49].m_iTrendValue, 1);                               // flat line, neither rising nor falling
  EXPECT_EQ(nodes[63].m_iTrendValue, 2);
  EXPECT_EQ(nodes[63].m_eSaneTrendState, 2);
  EXPECT_EQ(nodes[52].m_iTrendValue, 0);
  EXPECT_EQ(nodes[52].m_eSaneTrendState, 0);
  EXPECT_EQ(nodes[90].m_TimeKLine, bars[90].m_TimeCurrent);
  EXPECT_FLOAT_EQ(nodes[90].m_fPrice, 11.f);
  EXPECT_EQ(nodes[95].m_fStability, 4.f);  // bars since the signal of bar 91

  // An open last bar takes no signal: the bar before it decides.
  const CArray<CKLine> open = SaneHead(bars, 92);
  EXPECT_EQ(SaneHistory(open, true, false)[91].m_eSaneIndexState, 0);
  EXPECT_EQ(SaneHistory(open, true, true)[91].m_eSaneIndexState, 2);
}

TEST(SaneIndex, TheNewestBarUpdateEqualsAFullRecompute) {
  const CArray<CKLine> all = SaneBars(SaneScript());
  for (bool future : {false, true}) {
    for (INT_PTR n = 2; n <= all.GetSize(); ++n) {
      // a bar appended: the previous bar closes, the new one opens
      const CArray<CKLine> before = SaneHead(all, n - 1), now = SaneHead(all, n);
      CArray<T_SaneIndexNode> nodes = SaneHistory(before, future, false);
      std::unique_ptr<T_IndexOutArray> emaBefore(CalcIndexEMAForSane(before)), ema(CalcIndexEMAForSane(now));
      bool signal = false;
      ASSERT_TRUE(CalcLatestSaneIndex(0, future, emaBefore.get(), before, nodes, CGmtTime(), signal));
      ASSERT_TRUE(CalcLatestSaneIndex(1, future, ema.get(), now, nodes, CGmtTime(), signal));
      EXPECT_FALSE(signal);
      const CArray<T_SaneIndexNode> full = SaneHistory(now, future, false);
      ASSERT_EQ(nodes.GetSize(), full.GetSize());
      for (INT_PTR i = 0; i < n; ++i) ASSERT_TRUE(nodes[i] == full[i]) << "bar " << i << " of " << n;
      // the bar closes: its signal, as a full recompute with a closed last bar gives it
      ASSERT_TRUE(CalcLatestSaneIndex(0, future, ema.get(), now, nodes, CGmtTime(), signal));
      const CArray<T_SaneIndexNode> closed = SaneHistory(now, future, true);
      ASSERT_TRUE(nodes[n - 1] == closed[n - 1]) << n;
      const int s = closed[n - 1].m_eSaneIndexState;
      EXPECT_EQ(signal, s == 2 || s == 4 || s == 5 || s == 6 || s == 8 || s == 9);
    }
  }
  // only the newest price moved
  CArray<CKLine> bars = SaneHead(all, 70);
  CArray<T_SaneIndexNode> nodes = SaneHistory(bars, true, false);
  bars[69].m_fPriceClose = 9.5f;
  std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(bars));
  EXPECT_TRUE(UpDateLatestIndexForSane(ema.get(), nodes));
  EXPECT_FALSE(UpDateLatestIndexForSane(ema.get(), nodes));  // nothing new
  const CArray<T_SaneIndexNode> full = SaneHistory(bars, true, false);
  for (INT_PTR i = 0; i < full.GetSize(); ++i) EXPECT_TRUE(nodes[i] == full[i]) << i;
}

// The averages brought to moved or added bars equal those computed again
// from the first bar, to the bit: the newest bar's price moved, a bar added
// after the one before it moved once more, bars cut, and averages that do
// not hold the bars named unchanged (computed whole).
TEST(SaneIndex, AveragesUpdatedFromTheNewestBarsEqualAWholeComputation) {
  std::vector<float> closes;
  for (int i = 0; i < 300; ++i) closes.push_back(10.f + 3.f * std::sin(i * 0.07f) + 0.013f * float(i % 7));
  auto same = [](const T_IndexOutArray* a, const T_IndexOutArray* b) {
    if (!a || !b || a->iIndexNum != b->iIndexNum) return false;
    for (int k = 0; k < a->iIndexNum; ++k)
      if (a->index[k].iPointNum != b->index[k].iPointNum ||
          std::memcmp(a->index[k].pPoint, b->index[k].pPoint, sizeof(float) * size_t(a->index[k].iPointNum)) != 0)
        return false;
    return true;
  };
  CArray<CKLine> bars = SaneBars(closes);
  T_IndexOutArray* ema = CalcIndexEMAForSane(bars);
  // the newest price moves
  bars[299].m_fPriceClose = 11.37f;
  T_IndexOutArray* kept = ema;
  ema = UpdateIndexEMAForSane(bars, ema, 299);
  EXPECT_EQ(ema, kept);  // updated in place
  std::unique_ptr<T_IndexOutArray> whole(CalcIndexEMAForSane(bars));
  EXPECT_TRUE(same(ema, whole.get()));
  // the bar closes at another price and a new one opens
  bars[299].m_fPriceClose = 11.41f;
  CKLine next = bars[299];
  next.m_TimeCurrent = CGmtTime(next.m_TimeCurrent.GetTime() + 86400);
  next.m_fPriceClose = 11.5f;
  bars.Add(next);
  ema = UpdateIndexEMAForSane(bars, ema, 299);
  whole.reset(CalcIndexEMAForSane(bars));
  EXPECT_TRUE(same(ema, whole.get()));
  // fewer bars
  bars.SetSize(250);
  ema = UpdateIndexEMAForSane(bars, ema, 250);
  whole.reset(CalcIndexEMAForSane(bars));
  EXPECT_TRUE(same(ema, whole.get()));
  // averages of fewer bars than the ones named unchanged, and none
  std::unique_ptr<T_IndexOutArray> shorter(CalcIndexEMAForSane(SaneHead(bars, 100)));
  std::unique_ptr<T_IndexOutArray> fresh(UpdateIndexEMAForSane(bars, shorter.release(), 200));
  EXPECT_TRUE(same(fresh.get(), whole.get()));
  fresh.reset(UpdateIndexEMAForSane(bars, nullptr, 0));
  EXPECT_TRUE(same(fresh.get(), whole.get()));
  EXPECT_EQ(UpdateIndexEMAForSane(CArray<CKLine>(), nullptr, 0), nullptr);
  delete ema;
}

TEST(SaneIndex, RefusesMismatchedInput) {
  const CArray<CKLine> bars = SaneBars(SaneScript());
  std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(SaneHead(bars, 40)));
  CArray<T_SaneIndexNode> nodes;
  bool signal = true;
  EXPECT_EQ(CalcIndexEMAForSane(CArray<CKLine>()), nullptr);
  EXPECT_FALSE(CalcHistorySaneIndex(false, true, nullptr, bars, nodes));
  EXPECT_FALSE(CalcHistorySaneIndex(false, true, ema.get(), bars, nodes));  // averages of other bars
  EXPECT_FALSE(CalcLatestSaneIndex(1, false, ema.get(), bars, nodes, CGmtTime(), signal));
  EXPECT_FALSE(signal);
  // the nodes before the newest bar are missing
  std::unique_ptr<T_IndexOutArray> full(CalcIndexEMAForSane(bars));
  nodes.SetSize(10);
  EXPECT_FALSE(CalcLatestSaneIndex(1, false, full.get(), bars, nodes, CGmtTime(), signal));
  EXPECT_FALSE(UpDateLatestIndexForSane(full.get(), nodes));
}

TEST(SaneIndex, StatisticsCountTheTradesOfTheWindow) {
  auto node = [](int state, float price) {
    T_SaneIndexNode n;
    n.m_eSaneIndexState = state;
    n.m_fPrice = price;
    return n;
  };
  CArray<T_SaneIndexNode> nodes;
  // long 10 -> 12 (+20 %), short 12 -> 9 (+25 %), long 9 valued at the last close 8.1 (-10 %)
  for (const T_SaneIndexNode& n :
       {node(7, 1), node(2, 10), node(1, 11), node(5, 12), node(3, 10), node(9, 9), node(1, 9)})
    nodes.Add(n);
  int bars, trades, won, lost;
  float accuracy, ret, average;
  ASSERT_TRUE(StatisticaSaneValues2(200, 8.1f, bars, nodes, trades, won, lost, accuracy, ret, average));
  EXPECT_EQ(bars, 7);
  EXPECT_EQ(trades, 3);
  EXPECT_EQ(won, 2);
  EXPECT_EQ(lost, 1);
  EXPECT_FLOAT_EQ(accuracy, 2.f / 3.f);
  EXPECT_NEAR(ret, 1.2 * 1.25 * 0.9 - 1.0, 1e-5);
  EXPECT_NEAR(average, (0.2 + 0.25 - 0.1) / 3.0, 1e-5);
  // a window of 3 starts at the short's close: the trade opened before it is not counted
  ASSERT_TRUE(StatisticaSaneValues2(3, 8.1f, bars, nodes, trades, won, lost, accuracy, ret, average));
  EXPECT_EQ(bars, 3);
  EXPECT_EQ(trades, 1);
  EXPECT_NEAR(ret, -0.1, 1e-5);
  EXPECT_FALSE(StatisticaSaneValues2(0, 8.1f, bars, nodes, trades, won, lost, accuracy, ret, average));
  EXPECT_FALSE(
      StatisticaSaneValues2(200, 8.1f, bars, CArray<T_SaneIndexNode>(), trades, won, lost, accuracy, ret, average));
}

TEST(SaneIndex, TextsOfTheStates) {
  struct Case {
    int state;
    bool future;
    const char16_t* text;
  };
  // clang-format off
  const Case cases[] = {
    {0, false, u"观望"}, {1, false, u"持股"}, {2, false, u"买入"}, {4, false, u"卖出"}, {7, false, u"--"},
    {1, true, u"持多"}, {2, true, u"开多"}, {3, true, u"持空"}, {4, true, u"平多"}, {5, true, u"平多开空"},
    {6, true, u"开空"}, {8, true, u"平空"}, {9, true, u"平空开多"},
  };
  // clang-format on
  for (const Case& c : cases) {
    T_SaneIndexNode n;
    n.m_eSaneIndexState = c.state;
    EXPECT_EQ(GetNodeStateString(c.future, n), CString(c.text)) << c.state;
  }
  T_SaneIndexNode n;
  n.m_eSaneIndexState = 2;
  n.m_fIntensity = 3.5f;
  n.m_fStability = 0.f;
  n.m_fUpDown = -0.2f;
  n.m_fLineValue = 12.3456f;
  n.m_TimeKLine = CGmtTime(2024, 3, 8, 7, 0, 0);
  EXPECT_EQ(GetSaneNodeIntensityString(n), CString(u"强势"));
  EXPECT_EQ(GetSaneNodeStabilityString(n), CString(u"不稳"));
  EXPECT_EQ(GetSaneNodeUpDownString(n), CString(u"下跌"));
  const CString tip = GetNodeTip(false, 2, n);
  EXPECT_NE(tip.Find(u"12.35"), -1) << CStringA(tip).GetString();
  EXPECT_NE(tip.Find(u"买入"), -1);
  EXPECT_NE(tip.Find(u"15:00"), -1);  // market time
}

TEST(ExpertTrade, RulesBuyOnKnownBars) {
  // The 5-bar average crosses the 20-bar one where the series turns up.
  std::vector<float> c(30, 10.f);
  for (int i = 0; i < 10; ++i) c.push_back(10.f - 0.2f * static_cast<float>(i + 1));  // down to 8
  for (int i = 0; i < 10; ++i) c.push_back(8.f + 0.5f * static_cast<float>(i + 1));   // up to 13
  CExpertTrade ma(1, 0.f);
  ma.UpdateAll(SaneBars(c));
  ASSERT_EQ(ma.GetTradePoint().GetSize(), 1);
  const int64_t maBar = (ma.GetTradePoint()[0].GetTime() - kSaneT0) / 86400;
  EXPECT_GT(maBar, 40);
  EXPECT_LT(maBar, 50);

  // Volume breakout: bar 25 closes over the 20 before it on three times the volume.
  std::vector<float> b(30, 10.f), v(30, 1000.f);
  b[25] = 10.5f;
  v[25] = 3000.f;
  CExpertTrade brk(4, 0.f);
  brk.UpdateAll(SaneBars(b, v));
  ASSERT_EQ(brk.GetTradePoint().GetSize(), 1);
  EXPECT_EQ(brk.GetTradePoint()[0].GetTime(), kSaneT0 + 25 * 86400);
  // the same volume is no breakout at half the rise rule's turnover
  brk.UpdateAll(5);
  EXPECT_EQ(brk.GetTradeType(), 5);
  EXPECT_EQ(brk.GetTradePoint().GetSize(), 0);  // no circulating shares known
  brk.SetCircStockValue(60000.f);               // 3000 of 60000 = 5 %
  brk.UpdateAll(5);
  ASSERT_EQ(brk.GetTradePoint().GetSize(), 1);
  EXPECT_EQ(brk.GetTradePoint()[0].GetTime(), kSaneT0 + 25 * 86400);
  brk.SetCircStockValue(70000.f);
  brk.UpdateAll(5);
  EXPECT_EQ(brk.GetTradePoint().GetSize(), 0);

  // A run over more bars gives what a new object gives.
  CExpertTrade again(3, 0.f), fresh(3, 0.f);
  again.UpdateAll(SaneBars(std::vector<float>(c.begin(), c.end() - 5)));
  again.UpdateAll(SaneBars(c));
  fresh.UpdateAll(SaneBars(c));
  for (int type = 1; type <= 5; ++type) {
    again.UpdateAll(type);
    fresh.UpdateAll(type);
    ASSERT_EQ(again.GetTradePoint().GetSize(), fresh.GetTradePoint().GetSize()) << type;
    for (INT_PTR i = 0; i < fresh.GetTradePoint().GetSize(); ++i)
      EXPECT_EQ(again.GetTradePoint()[i], fresh.GetTradePoint()[i]) << type;
  }

  EXPECT_EQ(CExpertTrade(9, 0.f).GetTradeType(), 1);
  for (int t = 1; t <= 5; ++t) EXPECT_FALSE(CExpertTrade::GetTradeString(t).IsEmpty());
  EXPECT_TRUE(CExpertTrade::GetTradeString(6).IsEmpty());
}

TEST(TradeCalendar, LastTradingDaysOfMonthQuarterAndYear) {
  struct Case {
    int y, m, d;
    BOOL month, quarter, year;
  };
  // clang-format off
  const Case cases[] = {
    {2024, 5, 31, TRUE, FALSE, FALSE},   // Friday, last weekday of May
    {2024, 5, 30, FALSE, FALSE, FALSE},
    {2024, 6, 28, TRUE, TRUE, FALSE},    // Friday; June 29/30 fall on the weekend
    {2024, 3, 29, TRUE, TRUE, FALSE},
    {2024, 12, 31, TRUE, TRUE, TRUE},    // Tuesday
    {2024, 12, 30, FALSE, FALSE, FALSE},
  };
  // clang-format on
  for (const Case& c : cases) {
    const CGmtTime t(c.y, c.m, c.d, 6, 59, 50);
    EXPECT_EQ(BeLastTradeDayInaMounth(t), c.month) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(BeLastTradeDayInaQuarter(t), c.quarter) << c.m << "-" << c.d;
    EXPECT_EQ(BeLastTradeDayInaYear(t), c.year) << c.m << "-" << c.d;
  }
  // The market's own trading days win: a holiday on the last weekday makes the day before the last.
  CBreed breed;
  CMarket market(breed);
  CMerch merch(market);
  merch.m_pMarket = &market;
  auto day = [](int y, int m, int d) { return static_cast<DWORD>(CGmtTime(y, m, d, 0, 0, 0).GetTime()); };
  for (DWORD d : {day(2024, 9, 26), day(2024, 9, 27), day(2024, 10, 8)})
    market.m_MarketInfo.m_aRecentTradingDays.Add(d);
  EXPECT_TRUE(BeLastTradeDayInaMounth(CGmtTime(2024, 9, 27, 6, 0, 0), &merch));
  EXPECT_TRUE(BeLastTradeDayInaQuarter(CGmtTime(2024, 9, 27, 6, 0, 0), &merch));
  EXPECT_FALSE(BeLastTradeDayInaMounth(CGmtTime(2024, 9, 26, 6, 0, 0), &merch));
  EXPECT_FALSE(BeLastTradeDayInaMounth(CGmtTime(2024, 9, 27, 6, 0, 0)));  // weekdays alone: Sep 30 follows
}

}  // namespace
