// The K-line view against the real data centre logged in to the loopback
// quote server: periods, the request pass, the series comparison and
// rebuild, the price-axis steps, zoom and F8, the data window and the cursor
// link.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "ChartTestSupport.h"
#include "KLineTestSupport.h"
#include "Clock.h"
#include "GoldenImage.h"
#include "SelfDrawCurve.h"
#include "GridCellBase.h"
#include "IoViewBase.h"
#include "IoViewKLine.h"
#include "IndexParam.h"
#include "IndexCurves.h"
#include "FinanceData.h"
#include "Merch.h"
#include "WeightData.h"
#include "ReportScheme.h"
#include "MerchKLineNode.h"
#include "NodeSequence.h"
#include "TempInstall.h"
#include "ViewTables.h"
#include "WindowPaint.h"
#include "StringHelper.h"

namespace klinetest {

// ---- tables ----

TEST(KLinePeriods, EachPeriodMapsToItsBaseSeriesAndMultiple) {
  CIoViewKLine k;
  // no node: the user periods fail with base 1 and multiple 1
  int base = -5;
  E_KLineTypeBase type = EKTBHour;
  long m = -5;
  EXPECT_FALSE(k.GetIntervalInfo(6, base, type, m));
  EXPECT_EQ(base, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(type, EKTBHour);
  auto* node = new T_MerchNodeUserData(nullptr);
  node->m_bMainMerch = 1;
  k.m_MerchParamArray.Add(node);
  struct Case {
    int period;
    long userMinutes;
    bool ok;
    int base;
    E_KLineTypeBase type;
    long multiple;
  };
  // clang-format off
  const Case cases[] = {
    {0, 1, true, 0, EKTBMinute, 1}, {1, 1, true, 1, EKTBDay, 1}, {3, 1, true, 2, EKTB5Min, 3},
    {4, 1, true, 2, EKTB5Min, 6}, {5, 1, true, 5, EKTBHour, 1}, {8, 1, true, 1, EKTBDay, 6},
    {10, 1, true, 9, EKTBMonth, 3}, {11, 1, true, 9, EKTBMonth, 12}, {12, 1, true, 5, EKTBHour, 3},
    {13, 1, true, 5, EKTBHour, 4}, {6, 120, true, 5, EKTBHour, 2}, {6, 7, true, 0, EKTBMinute, 7},
    {6, 25, true, 2, EKTB5Min, 5}, {6, 0, false, 1, EKTBDay, 1}, {14, 1, false, 1, EKTBDay, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    node->m_iTimeUserMultipleMinutes = c.userMinutes;
    type = EKTBDay;
    EXPECT_EQ(k.GetIntervalInfo(c.period, base, type, m), c.ok) << c.period << "/" << c.userMinutes;
    EXPECT_EQ(base, c.base) << c.period;
    EXPECT_EQ(type, c.type) << c.period;
    EXPECT_EQ(m, c.multiple) << c.period;
  }
  // F8 goes day -> user minutes -> 1 minute and round the minute periods
  EXPECT_EQ(CIoViewKLine::NextPeriodOfF8(1), 6);
  EXPECT_EQ(CIoViewKLine::NextPeriodOfF8(6), 0);
  EXPECT_EQ(CIoViewKLine::NextPeriodOfF8(5), 12);
  EXPECT_EQ(CIoViewKLine::NextPeriodOfF8(13), 1);
  EXPECT_EQ(CIoViewKLine::NextPeriodOfF8(11), 7);
  EXPECT_EQ(CIoViewKLine::PeriodMinutes(11), 525600);
  EXPECT_EQ(CIoViewKLine::PeriodMinutes(10), 0);
  EXPECT_EQ(k.GetExtraItemCount(), 2);
  ASSERT_NE(k.GetExtraItem(0), nullptr);
  EXPECT_EQ(k.GetExtraItem(0)->m_iId, -9);
  EXPECT_EQ(k.GetExtraItem(1)->m_iId, -6);
  EXPECT_EQ(k.GetExtraItem(2), nullptr);
}

TEST(KLineSeries, CompareTellsEqualLastChangedAppendedAndOther) {
  const CArray<CKLine> a = Series(20);
  CArray<CKLine> lastChanged;
  lastChanged.Copy(a);
  lastChanged[19].m_fPriceClose += 1.f;
  CArray<CKLine> appended;
  appended.Copy(a);
  appended.Add(Bar(1700000000 + 20 * 86400, 11.f));
  CArray<CKLine> headChanged;
  headChanged.Copy(a);
  headChanged[0].m_usExtra1 = 7;  // every field counts
  CArray<CKLine> twoMore;
  twoMore.Copy(appended);
  twoMore.Add(Bar(1700000000 + 21 * 86400, 11.f));
  const CArray<CKLine> empty;
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(a, a), 0);
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(a, lastChanged), 1);
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(a, appended), 2);
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(a, headChanged), 3);
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(a, twoMore), 3);
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(empty, empty), 3);
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(a, empty), 3);

  // a full window of 10000 bars that moved by one bar
  const CArray<CKLine> full = Series(10001);
  CArray<CKLine> before, after;
  for (int i = 0; i < 10000; ++i) before.Add(full[i]);
  for (int i = 1; i < 10001; ++i) after.Add(full[i]);
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(before, before), 0);
  after[9999].m_fPriceClose += 3.f;  // the newest differs too: still only the last bar
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(before, after), 1);
  after[5000].m_fPriceClose += 3.f;
  EXPECT_EQ(CIoViewKLine::CompareKLineSeries(before, after), 3);
}

TEST(KLineAxis, StepsAlignedRangesAndMarks) {
  struct Step {
    float range, step;
  };
  for (const Step& s : {Step{15000.f, 1000.f}, Step{14999.9f, 500.f}, Step{25000.f, 2500.f}, Step{0.0005f, 0.0001f},
                        Step{1.4f, 0.05f}, Step{7.5f, 0.5f}})
    EXPECT_FLOAT_EQ(CIoViewKLine::CalcNiceStep(s.range), s.step) << s.range;
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(CIoViewKLine::CalcAlignedRange(10.31f, 11.72f, lo, hi));
  EXPECT_NEAR(lo, 10.3f, 1e-4);
  EXPECT_NEAR(hi, 11.75f, 1e-4);
  ASSERT_TRUE(CIoViewKLine::CalcAlignedRange(10.3f, 11.7f, lo, hi));
  EXPECT_NEAR(lo, 10.3f, 1e-4);
  EXPECT_NEAR(hi, 11.7f, 1e-4);
  EXPECT_FALSE(CIoViewKLine::CalcAlignedRange(0.f, 11.7f, lo, hi));
  CArray<float> v;
  v.Add(1.f);
  EXPECT_FALSE(CIoViewKLine::CalcAxisMarks(0.f, 10.f, v));
  EXPECT_EQ(v.GetSize(), 0);
  EXPECT_FALSE(CIoViewKLine::CalcAxisMarks(10.f, 10.f, v));
  ASSERT_TRUE(CIoViewKLine::CalcAxisMarks(10.31f, 11.72f, v));
  EXPECT_FLOAT_EQ(v[0], 10.31f);
  EXPECT_LE(v[v.GetSize() - 1], 11.75f + 0.025f);

  CIoViewKLine k;
  EXPECT_FALSE(k.CalcFixedStepMarks(10.f, 12.f, v));  // fixed increment off
  k.m_KLineParam.UseYClip = 1;
  k.m_KLineParam.UseDefYClip = 0.5f;
  ASSERT_TRUE(k.CalcFixedStepMarks(10.f, 12.f, v));
  ASSERT_EQ(v.GetSize(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(v[i], 10.f + 0.5f * float(i));
  k.m_KLineParam.UseMinLow = 1;
  k.m_KLineParam.UseDefYMinLow = 9.f;
  ASSERT_TRUE(k.CalcFixedStepMarks(10.f, 12.f, v));
  ASSERT_GE(v.GetSize(), 3);
  EXPECT_FLOAT_EQ(v[0], 9.f);
  EXPECT_FLOAT_EQ(v[1], 10.f);
  EXPECT_FLOAT_EQ(v[2], 10.5f);
  // an increment below the float step of the values (0.008 at 100000) and a
  // tiny one over a wide range: bounded, never a stalled or endless loop
  k.m_KLineParam.UseMinLow = 0;
  k.m_KLineParam.UseDefYClip = 0.001f;
  ASSERT_TRUE(k.CalcFixedStepMarks(100000.f, 100010.f, v));
  EXPECT_LE(v.GetSize(), CIoViewKLine::kMaxAxisMarks + 2);
  EXPECT_FLOAT_EQ(v[v.GetSize() - 1], 100010.f);
  k.m_KLineParam.UseDefYClip = 1e-6f;
  ASSERT_TRUE(k.CalcFixedStepMarks(1.f, 1000.f, v));
  EXPECT_LE(v.GetSize(), CIoViewKLine::kMaxAxisMarks + 2);
}

// ---- against the quote server ----

TEST_F(KLineTest, TheFirstPassAsksForSixHundredDayBarsAndTheChartShowsTheLastTwoHundred) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  const auto reqs = KLineRequests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs[0].first, 600u);
  EXPECT_EQ(reqs[0].second, 10);  // day bars
  T_MerchNodeUserData* p = k->GetMainNode();
  EXPECT_EQ(p->m_aKLinesFull.GetSize(), 600);
  EXPECT_EQ(p->m_aKLinesCompare.GetSize(), 600);
  EXPECT_EQ(p->m_iShowCountInFullList, 200);
  EXPECT_EQ(p->m_iShowPosInFullList, 400);
  EXPECT_EQ(p->m_pKLinesShow->GetSize(), 200);
  // the title names the merch and the period
  EXPECT_NE(p->m_pKLinesShow->GetName().Find(u"日线"), -1);
  // a stock gets its quote and finance file asked for, no ex-rights file
  // without adjustment
  EXPECT_FALSE(Sent(k, m, CIoViewKLine::ESKPrice).empty());
  EXPECT_FALSE(Sent(k, m, CIoViewKLine::ESKFinance).empty());
  EXPECT_TRUE(Sent(k, m, CIoViewKLine::ESKWeight).empty());
  // the land-mine news of the main merch was asked for, once per 5 minutes
  // (the entry is moved back instead of the clock forward: the quote
  // server's answers set the server time)
  ASSERT_EQ(k->m_mapLandMineRequest.count(m), 1u);
  EXPECT_EQ(Sent(k, m, CIoViewKLine::ESKLandMine).size(), 1u);
  const int64_t now = m_pHarness->Center().GetServerTime().GetTime();
  k->m_mapLandMineRequest[m] = CGmtTime(now - 240);
  k->RequestViewData();
  EXPECT_EQ(Sent(k, m, CIoViewKLine::ESKLandMine).size(), 1u);
  k->m_mapLandMineRequest[m] = CGmtTime(now - 400);
  k->RequestViewData();
  EXPECT_EQ(Sent(k, m, CIoViewKLine::ESKLandMine).size(), 2u);
  EXPECT_GE(k->m_mapLandMineRequest[m].GetTime(), now);

  // the picture of the chart with data
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  const auto shot = KLinePictureDir() / ("kline_day_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(shot, "term_charts/kline_day", {16, 1500}));
}

TEST_F(KLineTest, WeekChartsForcedPassesAndFuturesAskForTheirOwnAmounts) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(1);
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  k->SetMerchNodeInterval(k->GetMainNode(), 8);  // week: 6 day bars a bar
  k->RequestViewData();
  ASSERT_TRUE(WaitForKLineBars(k, 1));  // the simulated history holds fewer
  EXPECT_EQ(KLineRequests().back().first, 3600u);
  // a forced pass asks for exactly max(300, node count) x 6, never doubled
  size_t mark = k->m_aSentLog.size();
  k->OnVDataForceUpdate();
  EXPECT_EQ(Sent(k, m, CIoViewKLine::ESKBars, mark), std::vector<int>({1800}));
  // a few missing bars are still asked for as 300 at least
  T_MerchNodeUserData* p = k->GetMainNode();
  k->SetMerchNodeInterval(p, 1);
  p->m_aKLinesFull.SetSize(590);
  p->m_pKLinesShow->RemoveAll();
  k->m_iNodeCountPerScreen = 600;  // 10 missing, doubled to 20
  mark = k->m_aSentLog.size();
  k->RequestViewData();
  EXPECT_EQ(Sent(k, m, CIoViewKLine::ESKBars, mark), std::vector<int>({300}));
  // holding fewer bars than the chart shows ends the pass
  ASSERT_TRUE(p->UpdateShowData(0, std::min<int>(p->m_aKLinesCompare.GetSize(), 200)));
  p->m_aKLinesFull.SetSize(5);
  mark = k->m_aSentLog.size();
  k->RequestViewData();
  EXPECT_EQ(k->m_aSentLog.size(), mark);
}

TEST_F(KLineTest, FuturesGetBarsAndQuotesButNoFilesOrLandMines) {
  ASSERT_TRUE(StartServer());
  SetWeightMode(0);
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* f = Merch(4000, "IF2403");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(CReportScheme::IsFuture(GetMerchReportType(f)));
  ASSERT_TRUE(ShowMerchBars(k, f, 300));
  EXPECT_EQ(Sent(k, f, CIoViewKLine::ESKBars).front(), 600);
  EXPECT_FALSE(Sent(k, f, CIoViewKLine::ESKPrice).empty());
  EXPECT_TRUE(Sent(k, f, CIoViewKLine::ESKFinance).empty());
  EXPECT_TRUE(Sent(k, f, CIoViewKLine::ESKWeight).empty());
  EXPECT_TRUE(Sent(k, f, CIoViewKLine::ESKLandMine).empty());
  EXPECT_EQ(k->m_mapLandMineRequest.count(f), 0u);
  // and its title carries no adjustment text
  EXPECT_TRUE(k->GetMainNode()->m_pKLinesShow->GetWeightName().IsEmpty());
  // the data window names open interest
  CIoViewKLine::T_DataWindowValues v;
  v.Bar = Bar(1700000000, 3000.f);
  v.fPrevClose = 2990.f;
  k->FillDataWindow(v);
  EXPECT_EQ(CString(k->GetDataWindow().GetCell(7, 0)->GetText()), CString(u" 持仓量"));
}

TEST_F(KLineTest, RebuildsDoNoWorkForUnchangedBarsAndKeepAScrolledStart) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(2);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  T_MerchNodeUserData* p = k->GetMainNode();
  long index = -1;
  CMerchKLineNode* series = nullptr;
  ASSERT_TRUE(m->FindMerchKLineNode(EKTBDay, index, series));

  const int rebuilds = k->m_iFullRebuilds;
  EXPECT_TRUE(k->UpdateMainMerchKLine(p, false));
  EXPECT_EQ(k->m_iFullRebuilds, rebuilds);  // same bars: nothing done

  // scrolled back so that 300 bars remain from the first shown bar
  ASSERT_TRUE(p->UpdateShowData(300, 200));
  const CGmtTime start = p->m_aKLinesCompare[300].m_TimeCurrent;
  const int64_t last = series->m_KLines[series->m_KLines.GetSize() - 1].m_TimeCurrent.GetTime();
  series->m_KLines.Add(Bar(last + 86400, 12.f));
  EXPECT_TRUE(k->UpdateMainMerchKLine(p, false));
  EXPECT_EQ(k->m_iFullRebuilds, rebuilds + 1);
  EXPECT_EQ(p->m_aKLinesCompare[p->m_iShowPosInFullList].m_TimeCurrent, start);
  EXPECT_EQ(p->m_iShowCountInFullList, 200);

  // three bars appended at once: no head match, a full rebuild shown at the end
  ASSERT_TRUE(p->UpdateShowData(p->m_aKLinesCompare.GetSize() - 200, 200));
  for (int i = 2; i <= 4; ++i) series->m_KLines.Add(Bar(last + i * 86400, 12.f));
  EXPECT_TRUE(k->UpdateMainMerchKLine(p, false));
  EXPECT_EQ(k->m_iFullRebuilds, rebuilds + 2);
  EXPECT_EQ(p->m_aKLinesFull.GetSize(), series->m_KLines.GetSize());
  EXPECT_EQ(p->m_iShowPosInFullList + p->m_iShowCountInFullList, p->m_aKLinesCompare.GetSize());

  // the view scrolled so that 100 bars remain: the rebuild shows the last 200
  ASSERT_TRUE(p->UpdateShowData(p->m_aKLinesCompare.GetSize() - 100 - 1, 100));
  series->m_KLines.Add(Bar(last + 5 * 86400, 12.f));
  EXPECT_TRUE(k->UpdateMainMerchKLine(p, false));
  EXPECT_EQ(p->m_iShowCountInFullList, 200);
  EXPECT_EQ(p->m_iShowPosInFullList + 200, p->m_aKLinesCompare.GetSize());
}

TEST_F(KLineTest, AFailedRebuildKeepsNoRawBarsSoTheNextUpdateBuildsTheChart) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(3);
  k->m_bTradingDayKnown = false;
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  k->RequestViewData();
  long index = -1;
  CMerchKLineNode* series = nullptr;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return m->FindMerchKLineNode(EKTBDay, index, series) && series && series->m_KLines.GetSize() >= 600;
      },
      20000));
  T_MerchNodeUserData* p = k->GetMainNode();
  EXPECT_FALSE(k->UpdateMainMerchKLine(p, false));
  // nothing committed: the raw bars do not claim to hold what failed
  EXPECT_EQ(p->m_aKLinesFull.GetSize(), 0);
  EXPECT_EQ(p->m_aKLinesCompare.GetSize(), 0);
  // once the trading day is known the same bars build the chart
  k->m_bTradingDayKnown = true;
  k->OnVDataMerchKLineUpdate(m, 0);
  EXPECT_EQ(p->m_aKLinesFull.GetSize(), series->m_KLines.GetSize());
  EXPECT_EQ(p->m_iShowCountInFullList, 200);

  // an overlay the same way
  CMerch* o = Stock(4);
  bool reused = false;
  T_MerchNodeUserData* sub = k->AddMerchNodeData(o, false, reused);
  ASSERT_NE(sub, nullptr);
  sub->m_eTimeIntervalCompare = ENTIDay;
  sub->m_eTimeIntervalFull = ENTIDay;
  k->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        CMerchKLineNode* s2 = nullptr;
        return o->FindMerchKLineNode(EKTBDay, index, s2) && s2 && s2->m_KLines.GetSize() > 0;
      },
      20000));
  k->m_bTradingDayKnown = false;
  EXPECT_FALSE(k->UpdateSubMerchKLine(sub, false));
  EXPECT_EQ(sub->m_aKLinesFull.GetSize(), 0);
  k->m_bTradingDayKnown = true;
  EXPECT_TRUE(k->UpdateSubMerchKLine(sub, false));
  EXPECT_GT(sub->m_aKLinesFull.GetSize(), 0);
  EXPECT_EQ(sub->m_aKLinesShow[0].m_TimeCurrent, p->m_aKLinesShow[0].m_TimeCurrent);
}

TEST_F(KLineTest, ZoomStepsAndF8CyclesThePeriods) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(5);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  T_MerchNodeUserData* p = k->GetMainNode();
  EXPECT_EQ(k->m_iNodeCountPerScreen, 200);
  ASSERT_TRUE(k->ZoomOut());
  EXPECT_EQ(k->m_iNodeCountPerScreen, 267);
  ASSERT_TRUE(k->ZoomOut());
  EXPECT_EQ(k->m_iNodeCountPerScreen, 356);
  // zooming out while the newest bar shows keeps it at the right edge
  EXPECT_EQ(p->m_iShowPosInFullList + p->m_iShowCountInFullList, p->m_aKLinesCompare.GetSize());
  k->m_iNodeCountPerScreen = 2000;
  ASSERT_TRUE(k->ZoomOut());
  EXPECT_EQ(k->m_iNodeCountPerScreen, 2500);
  k->m_iNodeCountPerScreen = 10000;
  EXPECT_FALSE(k->ZoomOut());
  // zoom in from the shown nodes, never below 10
  k->m_iNodeCountPerScreen = 200;
  ASSERT_TRUE(p->UpdateShowData(p->m_aKLinesCompare.GetSize() - 200, 200));
  ASSERT_TRUE(k->ZoomIn());
  EXPECT_EQ(k->m_iNodeCountPerScreen, 150);
  ASSERT_TRUE(p->UpdateShowData(p->m_aKLinesCompare.GetSize() - 12, 12));
  ASSERT_TRUE(k->ZoomIn());
  EXPECT_EQ(k->m_iNodeCountPerScreen, 10);
  ASSERT_TRUE(p->UpdateShowData(p->m_aKLinesCompare.GetSize() - 10, 10));
  EXPECT_FALSE(k->ZoomIn());

  // paging: Ctrl+Left at the oldest bar does nothing, Ctrl+Right stops at the newest
  k->m_iNodeCountPerScreen = 200;
  ASSERT_TRUE(p->UpdateShowData(0, 200));
  k->OnKeyCtrlLeft(5);
  EXPECT_EQ(p->m_iShowPosInFullList, 0);
  ASSERT_TRUE(p->UpdateShowData(p->m_aKLinesCompare.GetSize() - 203, 200));
  EXPECT_TRUE(k->OnKeyCtrlRight(10));
  EXPECT_EQ(p->m_iShowPosInFullList + 200, p->m_aKLinesCompare.GetSize());
  EXPECT_FALSE(k->OnKeyCtrlRight(1));

  // F8: day -> user minutes -> 1 minute
  EXPECT_EQ(k->GetKLineInterval(), ENTIDay);
  k->TestKeyDown(VK_F8, 1, 0);
  EXPECT_EQ(static_cast<int>(k->GetKLineInterval()), 6);
  k->TestKeyDown(VK_F8, 1, 0);
  EXPECT_EQ(k->GetKLineInterval(), ENTIMinute);
  EXPECT_NE(p->m_pKLinesShow->GetName().Find(u"1分钟"), -1);

  // the workspace's node number
  k->m_aSavedViewState[4] = 3;
  k->InitNodeCount();
  EXPECT_EQ(k->m_iNodeCountPerScreen, 200);
  k->m_aSavedViewState[4] = 300;
  k->InitNodeCount();
  EXPECT_EQ(k->m_iNodeCountPerScreen, 304);
  // a merch change lowers a large node count to 450
  k->m_iNodeCountPerScreen = 1000;
  CMerch* other = Stock(6);
  k->OnVDataMerchChanged(other->m_iMarketId, other->m_StrMerchCode, other);
  EXPECT_EQ(k->m_iNodeCountPerScreen, 450);
}

TEST_F(KLineTest, TheDataWindowShowsTheCrossBarAndDashesWhatItCannotCompute) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(7);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  CGridCtrlSys& g = k->GetDataWindow();
  CIoViewKLine::T_DataWindowValues v;
  v.Bar = Bar(1700000000, 10.5f);
  v.fPrevClose = 0.f;
  v.fCursorValue = 10.5f;
  v.StrDate = u"2023/11/14";
  k->FillDataWindow(v);
  ASSERT_TRUE(g.IsWindowVisible());
  EXPECT_EQ(g.GetRowCount(), 11);  // a stock: with turnover
  EXPECT_EQ(g.GetCell(8, 1)->GetText(), CString(u" -"));
  EXPECT_EQ(g.GetCell(9, 1)->GetText(), CString(u" -"));
  EXPECT_EQ(g.GetCell(7, 0)->GetText(), CString(u" 成交额"));
  v.fPrevClose = 10.f;
  k->FillDataWindow(v);
  EXPECT_NE(CString(g.GetCell(8, 1)->GetText()).Find(u"5.00"), -1);
  EXPECT_NE(CString(g.GetCell(9, 1)->GetText()).Find(u"4.00"), -1);
  // the turnover: the bar's volume (the feed counts shares, its market's volume
  // unit is the lot) as a share of the circulating capital
  float shares = 0.f;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    Pump(5);
    return k->GetCirculatingShares(m, v.Bar, shares);
  })) << "no finance record";
  ASSERT_GT(m->m_pMarket->m_MarketInfo.m_iVolScale, 1);
  v.Bar.m_fVolume = shares / 50.f;  // 2 % of the capital traded
  k->FillDataWindow(v);
  EXPECT_EQ(CString(g.GetCell(10, 1)->GetText()), CString(u"2.00%"));

  // an index shows no turnover
  CMerch* idx = Merch(0, "000001");
  ASSERT_NE(idx, nullptr);
  k->OnVDataMerchChanged(idx->m_iMarketId, idx->m_StrMerchCode, idx);
  k->FillDataWindow(v);
  EXPECT_EQ(g.GetRowCount(), 10);

  // the cross reports its bar; releasing it hides the window
  k->OnCrossNotify(k->m_pRegionMain, nullptr, 0.f, 0.f, false);
  EXPECT_FALSE(g.IsWindowVisible());
  // a sub-region value of 0 or less leaves row 1 alone
  const CString row1(g.GetCell(1, 1)->GetText());
  k->OnCrossNotify(nullptr, nullptr, 0.f, -1.f, true);
  EXPECT_EQ(g.GetCell(1, 1)->GetText(), row1);
}

TEST_F(KLineTest, CursorLinksAreFreedByTheHandlerOrAtDestroyAndStrayOnesIgnored) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(8);
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  Pump();
  Links().clear();
  k->PostCursorLink(2, 10.5f, 1700000000);
  EXPECT_EQ(k->GetPendingCursorLinks(), 1u);
  // the merch's bars answer may still come and link the cursor too: the
  // posted record is looked for among the links, once it has been handled
  auto posted = [] {
    return std::find_if(Links().begin(), Links().end(), [](const T_KLineCursorLink& r) {
      return r.iKind == 2 && r.fPrice == 10.5f && r.iTime == 1700000000;
    }) != Links().end();
  };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return k->GetPendingCursorLinks() == 0 && posted();
      },
      20000));
  // a record the view did not post is neither read nor freed
  T_KLineCursorLink foreign{k, 1, 0.f, 0};
  Links().clear();
  EXPECT_EQ(::SendMessage(k->m_hWnd, CIoViewKLine::kMsgCursorLink, reinterpret_cast<WPARAM>(&foreign), 0), 0);
  EXPECT_TRUE(Links().empty());
  // records still queued when the window goes are freed (the asan run checks)
  for (int i = 0; i < 5; ++i) k->PostCursorLink(3, 0.f, 0);
  EXPECT_EQ(k->GetPendingCursorLinks(), 5u);
  k->DestroyWindow();
  EXPECT_EQ(k->GetPendingCursorLinks(), 0u);
  Pump();
}

TEST_F(KLineTest, PicturesOfTheEmptyViewAndOfTheCrossWithItsDataWindow) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  const auto empty = KLinePictureDir() / ("kline_empty_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, empty.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(empty, "term_charts/kline_empty", {16, 200}));

  CMerch* m = Stock(10);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  // the quote too, as the reference has it: today's bar and the latest-price line
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return Pump(5), m->m_pRealtimePrice != nullptr; }));
  Pump();
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  // Left first puts the cross on the newest bar; the data window shows it
  k->OnKeyLeft();
  Pump();
  T_MerchNodeUserData* p = k->GetMainNode();
  ASSERT_TRUE(k->m_pRegionMain->IsActiveCross());
  EXPECT_EQ(k->m_pRegionMain->GetCrossNodePos(), p->m_pKLinesShow->GetSize() - 1);
  CKLine cross;
  k->GetCrossBar(cross);
  EXPECT_EQ(cross.m_TimeCurrent, p->m_aKLinesShow[p->m_aKLinesShow.GetSize() - 1].m_TimeCurrent);
  EXPECT_TRUE(k->GetDataWindow().IsWindowVisible());
  k->OnKeyLeft();
  EXPECT_EQ(k->m_pRegionMain->GetCrossNodePos(), p->m_pKLinesShow->GetSize() - 2);
  k->UpdateWindow();
  Pump();
  const auto shot = KLinePictureDir() / ("kline_cross_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(shot, "term_charts/kline_cross", {16, 1500}));
}

// The mouse as a user moves it: a click puts the cross down, a move carries
// it; the window shows its lines at once and every region's title follows it.
TEST_F(KLineTest, TheCrossByMouseIsPaintedWhereTheMouseIsAndTheTitlesFollowIt) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(10);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  if (k->GetSubRegionCount() == 0) {
    ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  }
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  auto shot = [&](const char* name) {
    const auto file = KLinePictureDir() / (std::string(name) + "_" + std::to_string(::getpid()) + ".png");
    qtest::RgbaImage img;
    EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, file.u16string().c_str()));
    EXPECT_TRUE(qtest::ReadPng(file, &img));
    return img;
  };
  auto mouse = [&](UINT msg, WPARAM keys, CPoint pt) {
    POINT screen{pt.x, pt.y};  // the pointer is where the message says
    ::ClientToScreen(k->m_hWnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessage(k->m_hWnd, msg, keys, MAKELPARAM(pt.x, pt.y));
    Pump();
  };
  // pixels of a column (or a row) within rc that differ between two pictures
  auto changed = [](const qtest::RgbaImage& a, const qtest::RgbaImage& b, const CRect& rc, int at, bool column) {
    int n = 0;
    const int from = column ? rc.top : rc.left, to = column ? rc.bottom : rc.right;
    for (int i = from; i < to; ++i) {
      const int x = column ? at : i, y = column ? i : at;
      n += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
    }
    return n;
  };
  const qtest::RgbaImage before = shot("kline_mouse_before");
  const CRect c = k->m_pRegionMain->GetRectCurves();
  const CPoint down(c.left + c.Width() / 3, c.top + c.Height() / 2);
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, down);
  mouse(WM_LBUTTONUP, 0, down);
  ASSERT_TRUE(k->m_pRegionMain->IsActiveCross());
  const CPoint to(down.x + 101, down.y + 23);
  mouse(WM_MOUSEMOVE, 0, to);
  const qtest::RgbaImage after = shot("kline_mouse_cross");
  // the cross's two lines through the mouse, across the main chart
  EXPECT_GT(changed(before, after, c, to.x, true), c.Height() / 2);
  EXPECT_GT(changed(before, after, c, to.y, false), c.Width() / 2);
  // a sub-region shows the vertical line too
  const CRect sub = k->m_SubRegions[0].m_pSubRegionMain->GetRectCurves();
  EXPECT_GT(changed(before, after, sub, to.x, true), sub.Height() / 2);
  // the titles name the bar under the cross
  const int pos = k->m_pRegionMain->GetCrossNodePos();
  ASSERT_GE(pos, 0);
  EXPECT_EQ(k->m_pRegionMain->GetTitleNodePos(), pos);
  EXPECT_EQ(k->m_SubRegions[0].m_pSubRegionMain->GetTitleNodePos(), pos);

  // moved on, the old lines are gone
  mouse(WM_MOUSEMOVE, 0, CPoint(to.x + 60, to.y));
  const qtest::RgbaImage moved = shot("kline_mouse_moved");
  EXPECT_LT(changed(before, moved, c, to.x, true), c.Height() / 10);
  EXPECT_GT(changed(before, moved, c, to.x + 60, true), c.Height() / 2);

  // by keys the titles follow the cross, not the mouse left where it was
  k->OnKeyLeft();
  Pump();
  const int keyed = k->m_pRegionMain->GetCrossNodePos();
  EXPECT_EQ(k->m_pRegionMain->GetTitleNodePos(), keyed);
  EXPECT_EQ(k->m_SubRegions[0].m_pSubRegionMain->GetTitleNodePos(), keyed);

  // a click releases the cross: the picture is the plain chart again
  const CPoint at(to.x + 60, to.y);
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, at);
  mouse(WM_LBUTTONUP, 0, at);
  EXPECT_FALSE(k->m_pRegionMain->IsActiveCross());
  const qtest::RgbaImage released = shot("kline_mouse_released");
  EXPECT_LT(changed(before, released, c, to.x + 60, true), c.Height() / 10);
}

// Pushed quotes move the newest day bar: the last candle and the latest-price
// line show the quote's price, not the bar the server answered with; the node
// tells its indicators that only the newest bar moved, and they show what a
// fresh computation over the same bars shows.
TEST_F(KLineTest, TheNewestBarFollowsThePushedQuote) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(4);
  ASSERT_TRUE(ShowMerchBars(k, m, 100));
  T_MerchNodeUserData* p = k->GetMainNode();
  const INT_PTR bars = p->m_aKLinesFull.GetSize();
  const float answered = p->m_aKLinesFull[bars - 1].m_fPriceClose;
  // the market trades on until a pushed price differs from the answered close
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        m_pServer->StepMarket();
        Pump(2);
        return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPriceNew != answered &&
               p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1].m_fPriceClose == m->m_pRealtimePrice->m_fPriceNew;
      },
      20000))
      << "answered " << answered << " quote " << (m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew : 0.f);
  const CRealtimePrice& q = *m->m_pRealtimePrice;
  // today's bar: the answered one renewed, or a new one when the answer ended the day before
  const CKLine& newest = p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1];
  EXPECT_EQ(newest.m_TimeCurrent.GetTime() / 86400, q.m_TimeCurrent.m_time.GetTime() / 86400);
  EXPECT_LE(p->m_aKLinesFull.GetSize(), bars + 1);
  const CKLine& shown = p->m_aKLinesShow[p->m_aKLinesShow.GetSize() - 1];
  EXPECT_FLOAT_EQ(shown.m_fPriceClose, q.m_fPriceNew);
  EXPECT_FLOAT_EQ(shown.m_fPriceHigh, q.m_fPriceHigh);
  EXPECT_FLOAT_EQ(shown.m_fPriceLow, q.m_fPriceLow);

  // one more trade in today's bar, under two indicators
  ASSERT_TRUE(k->AddIndex(u"MACD", false, false, 0));
  ASSERT_TRUE(k->AddIndex(u"KDJ", false, false, 0));
  const uint64_t seen = p->m_CompareChanges.Revision();
  const float before = p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1].m_fPriceClose;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        m_pServer->StepMarket();
        Pump(2);
        return p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1].m_fPriceClose != before;
      },
      20000));
  INT_PTR first = -1;
  ASSERT_TRUE(p->m_CompareChanges.FirstChangedSince(seen, first));
  // the newest bar moved, or one was appended
  EXPECT_GE(first, p->m_aKLinesCompare.GetSize() - 2);
  EXPECT_LE(first, p->m_aKLinesCompare.GetSize() - 1);
  ASSERT_GT(p->aIndexs.GetSize(), 0);
  // every indicator's nodes and figures as curves built from nothing over the same bars
  const auto asFresh = [&] {
    int b = 0, e = 0;
    k->GetMainNodeRange(b, e);
    for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
      T_IndexParam* kept = p->aIndexs[i];
      SCOPED_TRACE(qtstr::ToUtf8(kept->GetName()));
      T_IndexParam fresh;
      fresh.SetName(kept->GetName());
      fresh.pContent = kept->pContent;
      CChartRegion scratch{k, nullptr, u"副图9", 0};
      ASSERT_EQ(CreateIndexCurves(k, k, &scratch, p, &fresh, b, e), 1);
      fresh.pContent = nullptr;
      ASSERT_EQ(kept->aIndexLines.GetSize(), fresh.aIndexLines.GetSize());
      for (INT_PTR j = 0; j < kept->aIndexLines.GetSize(); ++j) {
        const CArray<CNodeData>& a = kept->aIndexLines[j]->m_pNodes->GetNodes();
        const CArray<CNodeData>& c = fresh.aIndexLines[j]->m_pNodes->GetNodes();
        ASSERT_EQ(a.GetSize(), c.GetSize());
        for (INT_PTR n = 0; n < a.GetSize(); ++n)
          ASSERT_EQ(std::memcmp(&a[n], &c[n], sizeof(CNodeData)), 0) << "line " << j << " node " << n;
        EXPECT_EQ(kept->aIndexLines[j]->m_pNodes->GetNamePostfix(), fresh.aIndexLines[j]->m_pNodes->GetNamePostfix());
      }
    }
  };
  asFresh();

  // the newest bar moved once more: the view writes its indicators' newest nodes in place
  long index = -1;
  CMerchKLineNode* series = nullptr;
  ASSERT_TRUE(m->FindMerchKLineNode(EKTBDay, index, series));
  std::vector<CNodeSequence*> sequences;
  for (T_IndexParam* x : p->aIndexs)
    for (CIndexNodeList* l : x->aIndexLines) sequences.push_back(l->m_pNodes);
  CKLine& today = series->m_KLines[series->m_KLines.GetSize() - 1];
  today.m_fPriceClose = today.m_fPriceHigh = today.m_fPriceHigh * 1.01f;
  // the view drawn and read back at once: from the picture before the push to the last one no
  // message is pumped, so nothing the server sends meanwhile comes between
  auto picture = [&](const char* name) {
    k->RedrawAll();
    k->UpdateWindow();
    const auto file = KLinePictureDir() / (std::string(name) + "_" + std::to_string(::getpid()) + ".png");
    qtest::RgbaImage img;
    EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, file.u16string().c_str()));
    EXPECT_TRUE(qtest::ReadPng(file, &img));
    return img;
  };
  const qtest::RgbaImage unpushed = picture("kline_pushed_before");
  const uint64_t shownTold = p->m_pKLinesShow->GetChanges();
  std::vector<uint64_t> linesTold;
  for (CNodeSequence* s : sequences) linesTold.push_back(s->GetChanges());
  ASSERT_TRUE(k->UpdateMainMerchKLine(p, false));
  // each indicator line told written from its newest node only
  for (size_t i = 0; i < sequences.size(); ++i)
    EXPECT_GE(sequences[i]->FirstChangedSince(linesTold[i]), sequences[i]->GetSize() - 1) << "line " << i;
  // the shown copy written from the newest bar only: the shown nodes are those of the shown bars,
  // the shown bars the window's
  const int shownCount = p->m_pKLinesShow->GetSize();
  ASSERT_EQ(shownCount, p->m_iShowCountInFullList);
  EXPECT_GE(p->m_pKLinesShow->FirstChangedSince(shownTold), shownCount - 1);
  CArray<CNodeData> made;
  KLine2NodeData(p->m_aKLinesShow, made);
  ASSERT_EQ(made.GetSize(), shownCount);
  EXPECT_EQ(std::memcmp(made.GetData(), std::as_const(*p->m_pKLinesShow).GetNodes().GetData(), sizeof(CNodeData) * shownCount), 0);
  EXPECT_EQ(std::memcmp(p->m_aKLinesShow.GetData(), p->m_aKLinesCompare.GetData() + p->m_iShowPosInFullList,
                        sizeof(CKLine) * shownCount), 0);
  // the view drawn after the push shows the push, and what new drawers draw of it
  auto keptShowsFresh = [&](const std::string& name, const qtest::RgbaImage& before) {
    const qtest::RgbaImage kept = picture((name + "_kept").c_str());
    EXPECT_FALSE(kept.pixels == before.pixels);
    CArray<CRegion*> regions;
    k->m_pRegionMain->GetRoot()->GetAllRegions(regions);
    for (CRegion* r : regions)
      if (auto* region = dynamic_cast<CChartRegion*>(r))
        for (int i = 0; i < region->GetCurveNum(); ++i) {
          CChartCurve* curve = region->GetCurve(i);
          CChartDrawer* d = curve->GetDrawer();
          if (auto* x = dynamic_cast<CIndexDrawer*>(d)) {
            curve->AttatchDrawer(new CIndexDrawer(x->GetIoView(), x->GetDrawStyle(), x->GetDrawStyleEx(),
                                                  x->GetParam1(), x->GetParam2(), x->GetBarStyle()));
          } else if (d) {
            auto* drawer = new CChartDrawer(d->GetIoView(), d->GetDrawStyle());
            drawer->SetLineColor(d->GetLineColor());
            drawer->SetColorFlag(d->GetColorFlag());
            drawer->SetColors(d->GetColors());
            curve->AttatchDrawer(drawer);
          }
        }
    const qtest::RgbaImage fresh = picture((name + "_fresh").c_str());
    ASSERT_EQ(kept.pixels.size(), fresh.pixels.size());
    EXPECT_TRUE(kept.pixels == fresh.pixels);
  };
  keptShowsFresh("kline_pushed", unpushed);
  std::vector<CNodeSequence*> after;
  for (T_IndexParam* x : p->aIndexs)
    for (CIndexNodeList* l : x->aIndexLines) after.push_back(l->m_pNodes);
  EXPECT_EQ(after, sequences);
  // the view's bars are the series' (written only from the bar that moved), a day chart's compared ones too
  ASSERT_EQ(p->m_aKLinesFull.GetSize(), series->m_KLines.GetSize());
  ASSERT_EQ(p->m_aKLinesCompare.GetSize(), series->m_KLines.GetSize());
  EXPECT_EQ(std::memcmp(p->m_aKLinesFull.GetData(), series->m_KLines.GetData(), sizeof(CKLine) * series->m_KLines.GetSize()), 0);
  EXPECT_EQ(std::memcmp(p->m_aKLinesCompare.GetData(), series->m_KLines.GetData(), sizeof(CKLine) * series->m_KLines.GetSize()), 0);
  asFresh();

  // zoomed out past the bars it holds, a bar of the next day added: the view shows it as new drawers
  // draw it, and the X axis gives each shown bar its time
  for (int i = 0; i < 20 && p->m_iShowCountInFullList >= k->m_iNodeCountPerScreen; ++i) ASSERT_TRUE(k->ZoomOut());
  ASSERT_LT(p->m_iShowCountInFullList, k->m_iNodeCountPerScreen);
  const qtest::RgbaImage unadded = picture("kline_added_before");
  CKLine next = series->m_KLines[series->m_KLines.GetSize() - 1];
  next.m_TimeCurrent = CGmtTime(next.m_TimeCurrent.GetTime() + 86400);
  next.m_fPriceOpen = next.m_fPriceClose;
  next.m_fPriceHigh = next.m_fPriceClose * 1.02f;
  next.m_fPriceLow = next.m_fPriceClose * 0.99f;
  next.m_fPriceClose *= 1.01f;
  series->m_KLines.Add(next);
  ASSERT_TRUE(k->UpdateMainMerchKLine(p, false));
  keptShowsFresh("kline_added", unadded);
  const CArray<CNodeData>& shownNodes = std::as_const(*p->m_pKLinesShow).GetNodes();
  EXPECT_EQ(shownNodes[shownNodes.GetSize() - 1].m_iID, uint32_t(next.m_TimeCurrent.GetTime()));
  for (const CChartRegion* region : {k->m_pRegionMain, k->m_SubRegions[0].m_pSubRegionMain}) {
    const CArray<CAxisNode>& axis = region->GetAxisNodes();
    ASSERT_GE(axis.GetSize(), shownNodes.GetSize());
    for (INT_PTR i = 0; i < shownNodes.GetSize(); ++i) ASSERT_EQ(axis[i].m_iTimeId, shownNodes[i].m_iID) << i;
  }
}

TEST_F(KLineTest, TheOutlineTheTimeRangeAndTheSmallCallbacks) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(11);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  T_MerchNodeUserData* p = k->GetMainNode();

  // a selection of two bars changes nothing; three show exactly those
  CArray<CKLine> two;
  two.Add(p->m_aKLinesCompare[10]);
  two.Add(p->m_aKLinesCompare[11]);
  const long first = p->m_iShowPosInFullList;
  k->OnOutlineRangeChanged(two, 10, 12);
  EXPECT_EQ(p->m_iShowPosInFullList, first);
  two.Add(p->m_aKLinesCompare[12]);
  k->OnOutlineRangeChanged(two, 10, 13);
  EXPECT_EQ(p->m_iShowPosInFullList, 10);
  EXPECT_EQ(p->m_iShowCountInFullList, 3);

  // history: bars up to the oldest held; the land-mine news once for those days
  size_t mark = k->m_aSentLog.size();
  k->OnOutlineNeedsHistory();
  k->OnOutlineNeedsHistory();
  EXPECT_EQ(Sent(k, m, CIoViewKLine::ESKBars, mark), std::vector<int>({300, 300}));
  EXPECT_EQ(Sent(k, m, CIoViewKLine::ESKHistoryMine, mark).size(), 1u);

  // a time range is brought into view by zooming out, boundedly
  ASSERT_TRUE(p->UpdateShowData(400, 200));
  CGmtTime b = p->m_aKLinesCompare[5].m_TimeCurrent, e = p->m_aKLinesCompare[590].m_TimeCurrent;
  k->ShowTimeRange(&b, &e);
  EXPECT_LE(p->m_iShowPosInFullList, 5);
  EXPECT_GE(p->m_iShowPosInFullList + p->m_iShowCountInFullList - 1, 590);
  EXPECT_EQ(k->m_TimeIntervalBegin, b);
  EXPECT_EQ(k->m_TimeIntervalEnd, e);
  CGmtTime none(int64_t(12345));
  k->ShowTimeRange(&none, &e);  // no such bar: nothing

  // DragMoveKLine(0) changes nothing; a drag pages back
  ASSERT_TRUE(p->UpdateShowData(300, 200));
  EXPECT_FALSE(k->DragMoveKLine(0));
  EXPECT_EQ(p->m_iShowPosInFullList, 300);
  EXPECT_TRUE(k->DragMoveKLine(7));
  EXPECT_EQ(p->m_iShowPosInFullList, 293);

  // the X-axis cursor text of a day chart and of a 30-minute chart
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  ASSERT_TRUE(k->m_pRegionMain->FlyCrossToNode(3));
  CString text;
  ASSERT_TRUE(k->GetXAxisCursorText(text, CString()));
  const CTime day(p->m_pKLinesShow->GetNodes()[3].m_iID);
  CString want;
  want.Format(u"%04d/%02d/%02d", day.GetYear(), day.GetMonth(), day.GetDay());
  EXPECT_EQ(text.Left(10), want);
  EXPECT_EQ(text.Find(u"("), 10);
  p->m_eTimeIntervalCompare = ENTI30Min;
  ASSERT_TRUE(k->GetXAxisCursorText(text, CString()));
  EXPECT_EQ(text.GetLength(), 11);  // like 03/07 10:30
  p->m_eTimeIntervalCompare = ENTIDay;

  // the drawing area leaves the bars' room when they are shown
  CRect client;
  k->GetClientRect(&client);
  EXPECT_EQ(k->GetViewRegionRect(), client);
  k->m_bNoBars = 0;
  EXPECT_EQ(k->GetViewRegionRect().bottom, client.bottom - 23);
  k->m_bNoBars = 1;
}

TEST_F(KLineTest, TurnoverTakesTheShareCountInForceOnTheBarsDay) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(12);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return m->m_pFinanceDataNew != nullptr;
      },
      20000));
  m->m_pFinanceDataNew->m_fCirculatingShares = 5e8f;
  const int64_t d1 = 1700006400, d2 = d1 + 30 * 86400;  // two ex-rights days (midnight)
  CWeightData w1, w2;
  w1.m_Time = CGmtTime(d1);
  w1.m_fBonusShares = 10000.f;  // 0.1 bonus share per share
  w1.m_uiValue7 = 30000;        // in ten-thousands of shares
  w2.m_Time = CGmtTime(d2);
  w2.m_uiValue7 = 40000;
  m->m_aWeightDatas.RemoveAll();
  m->m_aWeightDatas.Add(w1);
  m->m_aWeightDatas.Add(w2);
  struct Case {
    int64_t t;
    float shares;
  };
  // clang-format off
  const Case cases[] = {
    {d1 + 3600, 3e8f / 1.1f},       // on the first record's day: that record divided back
    {d1 - 86400, 3e8f / 1.1f},      // before it: the same
    {d1 + 86400, 3e8f},             // after the first, before the last
    {d2 + 3600, 3e8f},              // on the last record's day: the record before it
    {d2 + 86400, 5e8f},             // after the last: the finance value
  };
  // clang-format on
  for (const Case& c : cases) {
    float shares = 0.f;
    EXPECT_TRUE(k->GetCirculatingShares(m, Bar(c.t, 10.f), shares));
    EXPECT_NEAR(shares, c.shares, c.shares * 1e-5f) << c.t;
  }
  float shares = 1.f;
  EXPECT_FALSE(k->GetCirculatingShares(Merch(0, "000001"), Bar(d1, 10.f), shares));  // an index
  EXPECT_EQ(shares, 0.f);
  m->m_aWeightDatas.RemoveAll();

  // the user cycles keep to 1..720 minutes and 1..365 days
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  T_MerchNodeUserData* p = k->GetMainNode();
  ASSERT_NE(p, nullptr);
  k->SetUserCycle(7, 365);
  EXPECT_EQ(p->m_iTimeUserMultipleDays, 365);
  k->SetUserCycle(7, 366);
  EXPECT_EQ(p->m_iTimeUserMultipleDays, 365);
  k->SetUserCycle(6, 720);
  EXPECT_EQ(p->m_iTimeUserMultipleMinutes, 720);
  k->SetUserCycle(6, 0);
  k->SetUserCycle(6, 721);
  EXPECT_EQ(p->m_iTimeUserMultipleMinutes, 720);
  // the period commands store their length for the frame; the quarter leaves it
  CIoViewKLine::s_iLastPeriodMinutes = 0;
  k->OnPeriodCommand(32801);
  EXPECT_EQ(CIoViewKLine::s_iLastPeriodMinutes, 525600);
  EXPECT_EQ(k->GetKLineInterval(), ENTIYear);
  k->OnPeriodCommand(32800);
  EXPECT_EQ(CIoViewKLine::s_iLastPeriodMinutes, 525600);
  k->OnPeriodCommand(32803);
  EXPECT_EQ(CIoViewKLine::s_iLastPeriodMinutes, 240);
  EXPECT_EQ(static_cast<int>(k->GetKLineInterval()), 13);
  EXPECT_NE(p->m_pKLinesShow->GetName().Find(u"240分钟"), -1);
  k->OnPeriodCommand(32804);  // not a period: nothing
  EXPECT_EQ(static_cast<int>(k->GetKLineInterval()), 13);
}

TEST_F(KLineTest, PriceAdjustmentKeysToggleTheModeAndRetitleTheNodes) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(9);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  T_MerchNodeUserData* p = k->GetMainNode();
  chtest::SetKeyDown(VK_CONTROL, true);
  k->TestKeyDown('V', 1, 0);
  EXPECT_EQ(GetWeightMode(), 0);
  EXPECT_EQ(p->m_pKLinesShow->GetWeightName(), CString(u" (前复权) "));
  k->TestKeyDown('V', 1, 0);
  EXPECT_EQ(GetWeightMode(), 2);
  EXPECT_TRUE(p->m_pKLinesShow->GetWeightName().IsEmpty());
  k->TestKeyDown('V', 1, 0);
  k->TestKeyDown('B', 1, 0);  // forward on: switches to backward
  EXPECT_EQ(GetWeightMode(), 1);
  chtest::SetKeyDown(VK_CONTROL, false);
  // the adjustment asked for the ex-rights file
  EXPECT_FALSE(Sent(k, m, CIoViewKLine::ESKWeight).empty());
  // panning checks against the raw bars
  EXPECT_FALSE(k->OnCanPanLeft(k->m_pRegionMain, nullptr, uint32_t(p->m_aKLinesFull[1].m_TimeCurrent.GetTime()), 1));
  EXPECT_TRUE(k->OnCanPanLeft(k->m_pRegionMain, nullptr, uint32_t(p->m_aKLinesFull[2].m_TimeCurrent.GetTime()), 1));
  EXPECT_FALSE(k->OnCanPanRight(k->m_pRegionMain, nullptr,
                                uint32_t(p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1].m_TimeCurrent.GetTime()), 1));
  EXPECT_FALSE(k->OnCanPanLeft(k->m_pRegionYRight, nullptr, uint32_t(p->m_aKLinesFull[5].m_TimeCurrent.GetTime()), 1));
}

}  // namespace klinetest

namespace klinetest {

// 对数坐标 as the menu gives it: equal price ratios take equal heights, the
// axis marks are prices at their own rows, and 普通坐标 brings the even axis back.
TEST(KLineAxis, WholeNumberMarksTakeTheHalfMagnitudeOfAThird) {
  struct Case {
    float lo, hi;
    bool ok;
    std::vector<float> marks;
  };
  const Case cases[] = {
      {0.f, 1000.f, true, {100.f, 400.f, 700.f, 1000.f}},
      {12345.f, 18000.f, true, {13000.f, 14500.f, 16000.f, 17500.f}},
      {3400.f, 3520.f, true, {3410.f, 3450.f, 3490.f, 3520.f}},  // the last lowered to the top
      {-10.f, 100.f, false, {}},
      {5.f, 7.f, false, {}},  // no whole step
  };
  for (const Case& c : cases) {
    CArray<float> v;
    EXPECT_EQ(CIoViewKLine::CalcWholeNumberMarks(c.lo, c.hi, v), c.ok) << c.lo << " " << c.hi;
    std::vector<float> got(v.GetData(), v.GetData() + v.GetSize());
    EXPECT_EQ(got, c.marks) << c.lo << " " << c.hi;
  }
}

// A whole-number merch's sub-region axis (volumes of a commodity future) is
// marked at rounded values, not at thirds of its range.
TEST_F(KLineTest, AWholeNumberMerchsSubRegionAxisHasRoundedMarks) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(800, 600);
  ASSERT_NE(k, nullptr);
  CMerch* m = Merch(4001, "CU2403");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->m_iSaveDec, 0);
  ASSERT_TRUE(ShowMerchBars(k, m, 100));
  // the quote too: it gives today's bar
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return Pump(5), m->m_pRealtimePrice != nullptr; }));
  Pump();
  while (k->GetSubRegionCount() < 1) ASSERT_TRUE(k->AddSubRegion(false, false));
  CChartRegion* sub = k->m_SubRegions[0].m_pSubRegionMain;
  k->ClearRegionIndexes(sub, false, true);
  ASSERT_NE(k->AddIndexToRegion(sub, u"VOL", 1), nullptr);
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  CChartCurve* dep = sub->GetDependentCurve();
  ASSERT_NE(dep, nullptr);
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(dep->GetYMinMax(lo, hi));
  ASSERT_GE(lo, 0.f);
  // the step: half the magnitude of a third of the range; the first mark the next multiple of its magnitude
  const int b = CIoViewChart::RoundToHalfMagnitude(static_cast<int>((hi - lo) / 3.f));
  ASSERT_GT(b, 0);
  const int f = CIoViewChart::CeilToMagnitude(static_cast<int>(lo), b);
  const CArray<CAxisDivide>& d = sub->GetAxisYDivides();
  ASSERT_EQ(d.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    int y = 0;
    ASSERT_TRUE(dep->AxisYToRegionY(std::min(float(f + i * b), hi), y));
    EXPECT_EQ(d[i].m_iPosPixel, y) << i << " " << qtstr::ToUtf8(d[i].m_DivideText1.m_StrText);
  }
}

TEST_F(KLineTest, TheLogarithmicAxisSpacesEqualRatiosEvenly) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(800, 600);
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(10);
  ASSERT_TRUE(ShowMerchBars(k, m, 100));
  auto marks = [&] {
    k->RedrawAll();
    k->UpdateWindow();
    Pump();
    std::vector<std::pair<int, float>> out;  // row, price
    const CArray<CAxisDivide>& d = k->m_pRegionMain->GetAxisYDivides();
    for (INT_PTR i = 0; i < d.GetSize(); ++i)
      out.emplace_back(d[i].m_iPosPixel, std::stof(qtstr::ToUtf8(d[i].m_DivideText1.m_StrText)));
    return out;
  };
  k->SendMessage(WM_COMMAND, 46057, 0);
  CChartCurve* dep = k->m_pRegionMain->GetDependentCurve();
  ASSERT_NE(dep, nullptr);
  EXPECT_EQ(dep->GetAxisYType(), EAYTLog);
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(dep->GetYMinMax(lo, hi));
  float top = 0.f, bottom = 0.f;
  ASSERT_TRUE(dep->AxisYToPriceY(hi, top));
  ASSERT_TRUE(dep->AxisYToPriceY(lo, bottom));
  ASSERT_GT(bottom, 0.f);
  // the geometric mean of the range's ends sits half way
  int yTop = 0, yBottom = 0, yMid = 0;
  ASSERT_TRUE(dep->PriceYToRegionY(top, yTop));
  ASSERT_TRUE(dep->PriceYToRegionY(bottom, yBottom));
  ASSERT_TRUE(dep->PriceYToRegionY(std::sqrt(top * bottom), yMid));
  EXPECT_NEAR(yMid, (yTop + yBottom) / 2, 1);
  const auto log = marks();
  ASSERT_GE(log.size(), 3u);
  for (size_t i = 0; i < log.size(); ++i) {
    int y = 0;
    ASSERT_TRUE(dep->PriceYToRegionY(log[i].second, y));
    EXPECT_NEAR(log[i].first, y, 1) << log[i].second;  // each mark at its price's row
    if (i > 0) {
      EXPECT_GT(log[i].second, log[i - 1].second);
      EXPECT_LT(log[i].first, log[i - 1].first);
    }
  }
  // back to the even axis
  k->SendMessage(WM_COMMAND, 46055, 0);
  EXPECT_EQ(dep->GetAxisYType(), EAYTNormal);
  int yEven = 0;
  ASSERT_TRUE(dep->GetYMinMax(lo, hi));
  ASSERT_TRUE(dep->PriceYToRegionY((lo + hi) / 2, yEven));
  int yTopEven = 0, yBottomEven = 0;
  ASSERT_TRUE(dep->PriceYToRegionY(hi, yTopEven));
  ASSERT_TRUE(dep->PriceYToRegionY(lo, yBottomEven));
  EXPECT_NEAR(yEven, (yTopEven + yBottomEven) / 2, 1);
}

}  // namespace klinetest

namespace klinetest {

// A K-line saved with its page and made again after a restart shows as many
// bars as it did, zoomed in or out, and keeps the zoom when it was saved
// showing a merch with fewer bars than the screen holds.
TEST_F(KLineTest, ARestoredKLineShowsTheBarsItWasSavedWith) {
  ASSERT_TRUE(StartServer());
  CMerch* m = Stock(5);
  {
    CTestKLine* k = MakeKLine();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(ShowMerchBars(k, m, 600));
    // six bars in the chart when the page is saved, as a minute chart just after the open
    T_MerchNodeUserData* p = k->GetMainNode();
    p->m_pKLinesShow->RemoveAll();
    for (int i = 0; i < 6; ++i) p->m_pKLinesShow->Add(CNodeData());
    EXPECT_EQ(ShownAfterReopening(k->ToXml()), 200);
  }
  for (int zoom : {-2, 0, 3}) {
    CTestKLine* k = MakeKLine();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(ShowMerchBars(k, m, 600));
    for (int i = 0; i < zoom; ++i) ASSERT_TRUE(k->ZoomIn());
    for (int i = 0; i > zoom; --i) ASSERT_TRUE(k->ZoomOut());
    const int shown = k->GetMainNode()->m_pKLinesShow->GetSize();
    EXPECT_EQ(ShownAfterReopening(k->ToXml()), shown) << "zoom " << zoom;
  }
}

}  // namespace klinetest

namespace klinetest {

// A segment drawn with the tool on one stock stays with it: another stock of
// the view shows no trace of it (neither drawn nor under the mouse), and the
// first stock shows it again when it comes back; the view's element keeps it.
TEST_F(KLineTest, ADrawingIsShownOnlyOnTheStockItWasDrawnOn) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(800, 500);
  ASSERT_NE(k, nullptr);
  const COLORREF savedColour = CSelfDrawCurve::s_clrDefault;
  const COLORREF ink = RGB(255, 128, 0);  // no bar, axis or cross of the chart has it
  CSelfDrawCurve::s_clrDefault = ink;
  auto show = [&](CMerch* m) {
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->RequestViewData();
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          T_MerchNodeUserData* p = k->GetMainNode();
          return p && p->m_pMerchNode == m && p->m_aKLinesFull.GetSize() >= 600 && p->m_pKLinesShow &&
                 p->m_pKLinesShow->GetSize() > 0;
        },
        20000));
    k->RedrawAll();
    k->UpdateWindow();
    Pump();
  };
  auto inked = [&](const char* name) {
    const auto file = KLinePictureDir() / (std::string(name) + "_" + std::to_string(::getpid()) + ".png");
    qtest::RgbaImage img;
    EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, file.u16string().c_str()));
    EXPECT_TRUE(qtest::ReadPng(file, &img));
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        n += qtest::ColoursNear(RGB(img.At(x, y)[0], img.At(x, y)[1], img.At(x, y)[2]), ink, 8);
    return n;
  };
  auto mouse = [&](UINT msg, WPARAM keys, CPoint pt) {
    POINT screen{pt.x, pt.y};
    ::ClientToScreen(k->m_hWnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessage(k->m_hWnd, msg, keys, MAKELPARAM(pt.x, pt.y));
    Pump();
  };
  CMerch* drawnOn = Stock(15);
  CMerch* other = Stock(5);  // its prices span the line's
  show(drawnOn);
  const int bare = inked("kline_drawing_none");
  // the segment tool, then a drag across the main chart
  k->SendMessage(WM_COMMAND, 33497, 0);
  ASSERT_EQ(k->m_pRegionMain->GetSelfDrawValue(), 0);
  const CRect c = k->m_pRegionMain->GetRectCurves();
  const CPoint from(c.left + c.Width() / 4, c.top + c.Height() / 4);
  const CPoint to(c.left + c.Width() * 3 / 4, c.bottom - c.Height() / 4);
  const CPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, middle);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
  mouse(WM_LBUTTONUP, 0, to);
  ASSERT_EQ(k->m_pRegionMain->GetSelfDrawCurveNum(), 1);
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  EXPECT_GT(inked("kline_drawing_drawn") - bare, c.Width() / 3);
  EXPECT_NE(k->m_pRegionMain->PickSelfDraw(middle), nullptr);

  show(other);
  EXPECT_EQ(inked("kline_drawing_other"), bare);  // no trace of another stock's line
  EXPECT_EQ(k->m_pRegionMain->PickSelfDraw(middle), nullptr);
  EXPECT_NE(k->ToXml().Find(u"SelfDrawLine"), -1);  // kept with the view all the same

  show(drawnOn);
  EXPECT_GT(inked("kline_drawing_back") - bare, c.Width() / 3);
  CSelfDrawCurve::s_clrDefault = savedColour;
}

}  // namespace klinetest

namespace klinetest {

// A sub-region's axis of a priced merch is marked at round values inside its
// range (KDJ: 0, 50, 100, not 100.14 / 61.76 / 23.38 / -14.99), each at its
// value's row; the volume's starts at zero.
TEST_F(KLineTest, SubRegionAxesAreMarkedAtRoundValues) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(800, 600);
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(10);
  ASSERT_TRUE(ShowMerchBars(k, m, 600));
  while (k->GetSubRegionCount() < 2) ASSERT_TRUE(k->AddSubRegion(false, false));
  const char16_t* names[] = {u"KDJ", u"VOL"};
  for (int s = 0; s < 2; ++s) {
    CChartRegion* sub = k->m_SubRegions[s].m_pSubRegionMain;
    k->ClearRegionIndexes(sub, false, true);
    ASSERT_NE(k->AddIndexToRegion(sub, names[s], 1), nullptr);
  }
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  // a mark's text read back as a number (万 and 亿 as their factors)
  auto value = [](const CString& text) {
    std::string t = qtstr::ToUtf8(text);
    double factor = 1;
    for (const auto& [unit, f] : {std::pair<std::string, double>{"万", 1e4}, {"亿", 1e8}, {"萬", 1e4}, {"億", 1e8}})
      if (t.size() > unit.size() && t.compare(t.size() - unit.size(), unit.size(), unit) == 0) {
        t.resize(t.size() - unit.size());
        factor = f;
      }
    return std::stod(t) * factor;
  };
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(qtstr::ToUtf8(names[s]));
    CChartRegion* sub = k->m_SubRegions[s].m_pSubRegionMain;
    CChartCurve* dep = sub->GetDependentCurve();
    ASSERT_NE(dep, nullptr);
    float lo = 0.f, hi = 0.f;
    ASSERT_TRUE(dep->GetYMinMax(lo, hi));
    const CArray<CAxisDivide>& d = sub->GetAxisYDivides();
    ASSERT_GE(d.GetSize(), 2);
    std::vector<double> marks;
    for (INT_PTR i = 0; i < d.GetSize(); ++i) marks.push_back(value(d[i].m_DivideText1.m_StrText));
    const double step = marks[1] - marks[0];
    ASSERT_GT(step, 0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
    const double unit = step / magnitude;  // 1, 2, 2.5 or 5
    EXPECT_TRUE(std::fabs(unit - 1) < 1e-6 || std::fabs(unit - 2) < 1e-6 || std::fabs(unit - 2.5) < 1e-6 ||
                std::fabs(unit - 5) < 1e-6)
        << step;
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_NEAR(std::remainder(marks[i], step), 0.0, step * 1e-3) << marks[i];  // a multiple of the step
      EXPECT_GE(marks[i], lo - step * 1e-3);
      EXPECT_LE(marks[i], hi + step * 1e-3);
      if (i > 0) {
        EXPECT_NEAR(marks[i] - marks[i - 1], step, step * 1e-3);
      }
      int y = 0;
      ASSERT_TRUE(dep->AxisYToRegionY(float(marks[i]), y));
      EXPECT_NEAR(d[static_cast<INT_PTR>(i)].m_iPosPixel, y, 1) << marks[i];
    }
    if (s == 1) {
      EXPECT_EQ(marks[0], 0.0);
    }
  }
}

}  // namespace klinetest

namespace klinetest {

// On a month chart spanning prices that double (600001: 4.70 to 9.95), 对数坐标
// marks its axis at equal ratios on evenly spaced rows, not at the even
// axis's price steps (4.70, 5.20, 5.70 ... narrowing upwards).
TEST_F(KLineTest, TheLogarithmicAxisMarksEqualRatiosOnAMonthChart) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(800, 600);
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(1);
  ASSERT_TRUE(ShowMerchBars(k, m, 100));
  k->SendMessage(WM_COMMAND, 32799, 0);  // 月线
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    Pump(5);
    T_MerchNodeUserData* p = k->GetMainNode();
    return k->GetKLineInterval() == ENTIMonth && p && p->m_aKLinesFull.GetSize() > 24;
  }));
  k->SendMessage(WM_COMMAND, 46057, 0);
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  CChartCurve* dep = k->m_pRegionMain->GetDependentCurve();
  ASSERT_NE(dep, nullptr);
  float lo = 0.f, hi = 0.f, bottom = 0.f, top = 0.f;
  ASSERT_TRUE(dep->GetYMinMax(lo, hi));
  ASSERT_TRUE(dep->AxisYToPriceY(lo, bottom) && dep->AxisYToPriceY(hi, top));
  ASSERT_GT(top / bottom, 1.5f) << bottom << " " << top;
  std::vector<std::pair<int, double>> marks;  // row, price
  const CArray<CAxisDivide>& d = k->m_pRegionMain->GetAxisYDivides();
  for (INT_PTR i = 0; i < d.GetSize(); ++i)
    marks.emplace_back(d[i].m_iPosPixel, std::stod(qtstr::ToUtf8(d[i].m_DivideText1.m_StrText)));
  ASSERT_GE(marks.size(), 4u);
  const double rounding = 0.005 / bottom * 2;  // two decimals on both prices of a ratio
  for (size_t i = 2; i < marks.size(); ++i) {
    const double r1 = marks[i - 1].second / marks[i - 2].second, r2 = marks[i].second / marks[i - 1].second;
    EXPECT_NEAR(r1, r2, 2 * rounding) << marks[i - 2].second << " " << marks[i - 1].second << " " << marks[i].second;
    EXPECT_NEAR(marks[i - 2].first - marks[i - 1].first, marks[i - 1].first - marks[i].first, 2) << marks[i].second;
  }
  for (const auto& [row, price] : marks) {
    int y = 0;
    ASSERT_TRUE(dep->PriceYToRegionY(float(price), y));
    EXPECT_NEAR(row, y, 1) << price;  // each at its price's row
  }
}

}  // namespace klinetest
