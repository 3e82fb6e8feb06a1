// The period mapping and its export, the marked interval, the rounding
// helpers, the merch nodes and overlays, the export sequence, the bounded
// repeats and the pictures of a chart in its default state and with data.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>

#include "ChartCurve.h"
#include "ChartTestSupport.h"
#include "Clock.h"
#include "EtcXmlConfig.h"
#include "GoldenImage.h"
#include "IndexParam.h"
#include "Language.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"
#include "QuoteMarket.h"
#include "TimeIntervalInfo.h"

using namespace chtest;

namespace {

// Each row gives the inputs and the base period, base type and multiple they must yield. For asked
// period 6 the base is the largest of 60, 5 and 1 minutes that divides the user's minutes: 120
// gives base 5 (hours) times 2, 25 gives base 2 (five minutes) times 5, and 7 falls back to base 0
// times 7. Asked period 7 takes its multiple from the days instead, so 3 days give base 1 times 3.
TEST(ChartInterval, MappingOfPeriodsOntoBasePeriods) {
  struct Case {
    long minutes, days;
    int asked, base, type;
    long multiple;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 0, 0, 0, 1},   {0, 0, 1, 1, 1, 1},   {0, 0, 2, 2, 2, 1},  {0, 0, 3, 2, 2, 3},
      {0, 0, 4, 2, 2, 6},   {0, 0, 5, 5, 3, 1},   {120, 0, 6, 5, 3, 2}, {25, 0, 6, 2, 2, 5},
      {7, 0, 6, 0, 0, 7},   {60, 0, 6, 5, 3, 1},  {300, 0, 6, 5, 3, 5}, {10, 0, 6, 2, 2, 2},
      {0, 3, 7, 1, 1, 3},   {0, 0, 8, 1, 1, 6},   {0, 0, 9, 9, 4, 1},  {0, 0, 10, 9, 4, 3},
      {0, 0, 11, 9, 4, 12},
  };
  // clang-format on
  for (const Case& c : cases) {
    // No row expects -7, so an output the call leaves unwritten makes its check fail.
    int base = -7, type = -7;
    long multiple = -7;
    EXPECT_EQ(GetTimeIntervalInfo(c.minutes, c.days, c.asked, &base, &type, &multiple), 1u) << c.asked;
    EXPECT_EQ(base, c.base) << c.asked << " " << c.minutes;
    EXPECT_EQ(type, c.type) << c.asked << " " << c.minutes;
    EXPECT_EQ(multiple, c.multiple) << c.asked << " " << c.minutes;
  }
  // 12, 13 and the rest have no entry; user periods of 0 fail; the base type stays
  for (auto [minutes, days, asked] : {std::tuple{0L, 0L, 12}, std::tuple{0L, 0L, 13}, std::tuple{0L, 0L, 14},
                                      std::tuple{0L, 5L, 6}, std::tuple{5L, 0L, 7}, std::tuple{-5L, 0L, 6}}) {
    // On failure the base and the multiple are reset to 1 while the type is left alone. The type
    // therefore starts at a plausible 3 and must still be 3 afterwards, whereas the other two
    // start at -7 to show that they were written. The rows {0, 5, 6} and {5, 0, 7} show that a
    // value in the wrong unit does not count.
    int base = -7, type = 3;
    long multiple = -7;
    EXPECT_EQ(GetTimeIntervalInfo(minutes, days, asked, &base, &type, &multiple), 0u) << asked;
    EXPECT_EQ(base, 1);
    EXPECT_EQ(multiple, 1);
    EXPECT_EQ(type, 3);
  }
}

TEST(ChartInterval, TheMappingIsExportedByName) {
  // A null name opens the running program itself, so dlsym finds the function only if it is in the
  // dynamic symbol table under its plain, unmangled name.
  void* self = dlopen(nullptr, RTLD_NOW);
  ASSERT_NE(self, nullptr);
  void* sym = dlsym(self, "GetTimeIntervalInfo");
  ASSERT_NE(sym, nullptr);
  PFN_GetTimeIntervalInfo f = nullptr;
  static_assert(sizeof(f) == sizeof(sym));
  // The bits are copied because C++ does not guarantee a cast from an object pointer to a function
  // pointer. The size assertion above is what makes the copy valid.
  std::memcpy(&f, &sym, sizeof(f));
  // Equal addresses prove that the name leads to the function linked here and not to another one
  // with the same name.
  EXPECT_TRUE(f == static_cast<PFN_GetTimeIntervalInfo>(&GetTimeIntervalInfo));
  int base = 0, type = 0;
  long multiple = 0;
  EXPECT_EQ(f(120, 0, 6, &base, &type, &multiple), 1u);
  EXPECT_EQ(multiple, 2);
  dlclose(self);
}

TEST(ChartRounding, DigitsHalfMagnitudesAndCeilings) {
  // Zero counts as having no digits, and a negative number is answered with -1 instead of the
  // digits of its absolute value.
  EXPECT_EQ(CIoViewChart::CountDigits(0), 0);
  EXPECT_EQ(CIoViewChart::CountDigits(3456), 4);
  EXPECT_EQ(CIoViewChart::CountDigits(-3), -1);
  // The value goes down to a multiple of half its leading power of ten. 3456 has four digits, so
  // the step is 500 and the result 3000, while 3556 passes the next step and gives 3500. A
  // one-digit value, zero and -1 come back unchanged.
  EXPECT_EQ(CIoViewChart::RoundToHalfMagnitude(3456), 3000);
  EXPECT_EQ(CIoViewChart::RoundToHalfMagnitude(3556), 3500);
  EXPECT_EQ(CIoViewChart::RoundToHalfMagnitude(7), 7);
  EXPECT_EQ(CIoViewChart::RoundToHalfMagnitude(0), 0);
  EXPECT_EQ(CIoViewChart::RoundToHalfMagnitude(-1), -1);
  EXPECT_EQ(CIoViewChart::CeilToMagnitude(3456, 100), 3500);
  // A value that is already a multiple still moves up a whole step: 3400 with step 100 becomes
  // 3500, the same as 3456. Code that relies on this ceiling gets headroom even for exact values.
  EXPECT_EQ(CIoViewChart::CeilToMagnitude(3400, 100), 3500);
  // Zero and negative inputs bypass the step: they give 1 and -1 whatever the magnitude passed.
  EXPECT_EQ(CIoViewChart::CeilToMagnitude(0, 5), 1);
  EXPECT_EQ(CIoViewChart::CeilToMagnitude(-5, 10), -1);
}

TEST(ChartRepeats, BoundedStepsEndWhenDoneWhenNothingChangesOrAtTheLimit) {
  int n = 0;
  // The arguments are the end condition, the step and the limit, and the result is the number of
  // steps run. Here n reaches 3 after three steps, well before the limit of 100.
  EXPECT_EQ(CIoViewChart::RunBoundedSteps([&] { return n >= 3; }, [&] { return ++n, true; }, 100), 3);
  n = 0;
  // a step that can no longer change anything ends the repetition
  EXPECT_EQ(CIoViewChart::RunBoundedSteps([] { return false; }, [] { return false; }, 100), 1);
  // The step keeps reporting progress and the condition never holds, so the limit alone ends the
  // loop and all 50 steps are counted.
  EXPECT_EQ(CIoViewChart::RunBoundedSteps([] { return false; }, [] { return true; }, 50), 50);
}

// Fixture for tests that need a running quote server and several stocks. The tests use stocks[0]
// as the main merch and stocks[1] to stocks[3] as overlays or replacements, which is why SetUp
// insists on at least four.
class ChartHelpers : public ChartTest {
 protected:
  // The base fixture comes first, and the server must run before the login, which in turn must
  // precede the stock lookup. A fatal assertion here keeps the test body from running, so tests
  // can index stocks without checking it again.
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(server.Start());
    for (int i = 0; i < 40; ++i) server.StepMarket();
    LogIn(server);
    stocks = AShares(server);
    ASSERT_GE(stocks.size(), 4u);
  }
  // Returns a chart that has its bars and has been painted, or null when the chart could not be
  // made or the bars did not arrive, so callers must check the result. The redraw and the pump
  // come after the bars because the cross tests need a laid-out main region.
  CTestChart* ChartWithBars(int kind = ECKKLine, int w = 800, int h = 500) {
    CTestChart* c = MakeChart(kind, w, h);
    if (!c) return nullptr;
    c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
    if (!WaitForBars(c)) return nullptr;
    c->RedrawAll();
    c->UpdateWindow();
    Pump();
    return c;
  }
  // As a fixture member the server is destroyed after TearDown, so it outlives the chart and the
  // harness that talk to it.
  peers::QuoteServer server;
  std::vector<CMerch*> stocks;
};

TEST_F(ChartHelpers, SpaceMarksTheIntervalInTimeOrder) {
  CTestChart* c = ChartWithBars();
  ASSERT_NE(c, nullptr);
  CNodeSequence* seq = c->GetMainNode()->m_pKLinesShow;
  ASSERT_GE(seq->GetSize(), 10);
  CNodeData t0, t, t2;
  // Bars 2, 5 and 8 are in ascending time, so t0 < t < t2 holds for all the checks below.
  seq->GetAt(2, t0), seq->GetAt(5, t), seq->GetAt(8, t2);
  ASSERT_TRUE(c->m_pRegionMain->FlyCrossToNode(5));
  c->OnKeySpace();
  // A single mark fills the end only; the begin stays at -1, which stands for unset.
  EXPECT_EQ(c->m_TimeIntervalBegin.GetTime(), -1);
  EXPECT_EQ(c->m_TimeIntervalEnd.GetTime(), int64_t(t.m_iID));
  ASSERT_TRUE(c->m_pRegionMain->FlyCrossToNode(2));
  c->OnKeySpace();  // an earlier bar: begin T0, end T
  EXPECT_EQ(c->m_TimeIntervalBegin.GetTime(), int64_t(t0.m_iID));
  EXPECT_EQ(c->m_TimeIntervalEnd.GetTime(), int64_t(t.m_iID));
  ASSERT_TRUE(c->m_pRegionMain->FlyCrossToNode(8));
  c->OnKeySpace();  // a third mark changes nothing
  EXPECT_EQ(c->m_TimeIntervalBegin.GetTime(), int64_t(t0.m_iID));
  EXPECT_EQ(c->m_TimeIntervalEnd.GetTime(), int64_t(t.m_iID));

  // A complete interval ignores further marks, so it has to be cleared before the second order of
  // marking can be tried.
  c->ClearIntervalMark();
  c->MarkIntervalNode(CGmtTime(int64_t(t.m_iID)));
  c->MarkIntervalNode(CGmtTime(int64_t(t2.m_iID)));  // a later bar: begin T, end T2
  EXPECT_EQ(c->m_TimeIntervalBegin.GetTime(), int64_t(t.m_iID));
  EXPECT_EQ(c->m_TimeIntervalEnd.GetTime(), int64_t(t2.m_iID));
  c->SetIntervalBegin(CGmtTime(int64_t(t2.m_iID) + 86400));  // later than the end: ignored
  EXPECT_EQ(c->m_TimeIntervalBegin.GetTime(), int64_t(t.m_iID));
  c->SetIntervalEnd(CGmtTime(int64_t(t0.m_iID)));  // earlier than the begin: ignored
  EXPECT_EQ(c->m_TimeIntervalEnd.GetTime(), int64_t(t2.m_iID));
  // A begin of -1 is no valid bound, so the call must not replace the begin already marked.
  c->SetInterval(CGmtTime(int64_t(-1)), CGmtTime(int64_t(5)));
  EXPECT_EQ(c->m_TimeIntervalBegin.GetTime(), int64_t(t.m_iID));

  // node ids step through the sequence
  uint32_t id = t.m_iID;
  // An offset of 0 works as an existence test: it succeeds for a known id and leaves it as it is.
  EXPECT_TRUE(c->OffsetNodeId(id, 0));
  EXPECT_EQ(id, t.m_iID);
  // Bar 5 plus 3 is bar 8, whose id was read into t2.
  EXPECT_TRUE(c->OffsetNodeId(id, 3));
  EXPECT_EQ(id, t2.m_iID);
  // A step beyond the last bar fails and must not alter the id, so the caller keeps a usable
  // position.
  EXPECT_FALSE(c->OffsetNodeId(id, 1000));
  EXPECT_EQ(id, t2.m_iID);
  // One above a bar's id belongs to no bar, and then even an offset of 0 fails.
  uint32_t missing = t.m_iID + 1;
  EXPECT_FALSE(c->OffsetNodeId(missing, 0));
}

TEST_F(ChartHelpers, MerchNodesOverlaysAndTheBatchedRefresh) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  bool reused = true;
  EXPECT_EQ(c->AddMerchNodeData(stocks[1], false, reused), nullptr);  // no main node yet
  c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
  ASSERT_TRUE(WaitForBars(c));
  T_MerchNodeUserData* main = c->GetMainNode();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(c->AddIndexToRegion(c->m_pRegionMain, u"MA", 0), nullptr);
  EXPECT_EQ(c->AddMerchNodeData(stocks[0], false, reused), nullptr);  // the main merch as an overlay
  // the main merch again: the same node, its bars emptied, its indicators kept
  EXPECT_EQ(c->AddMerchNodeData(stocks[0], true, reused), main);
  EXPECT_TRUE(reused);
  EXPECT_EQ(main->m_aKLinesFull.GetSize(), 0);
  EXPECT_EQ(main->aIndexs.GetSize(), 1);

  // the batched refresh with no overlays starts no timer
  c->ScheduleSubMerchUpdate();
  EXPECT_TRUE(c->GetPendingSubMerchs().empty());
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(c->AddSubMerch(stocks[size_t(i)], false, true));
  EXPECT_FALSE(c->AddSubMerch(stocks[1], false, true));  // twice
  // The main node plus three overlays make four; the refused repeat left no entry behind.
  EXPECT_EQ(c->m_MerchParamArray.GetSize(), 4);
  EXPECT_EQ(c->GetAttendMerchs().GetSize(), 4);
  // The clock is slowed to a thousandth so that real time hardly counts and the Advance calls
  // decide when the refresh timer is due.
  qtclock::SetSpeed(0.001);
  c->ScheduleSubMerchUpdate();
  EXPECT_EQ(c->GetPendingSubMerchs().size(), 3u);
  // A merch taken off the pending list must not be refreshed when the timer fires, which is why
  // stocks[2] is absent from the result below.
  EXPECT_EQ(c->RemovePendingSubMerch(stocks[2]), 1);
  // The wait for bars has already recorded updates, so the list is emptied to hold nothing but
  // what the timer causes.
  c->m_aKLineUpdateMerchs.clear();
  // Nothing has run after 40, and everything has after 40 + 20 = 60, so the refresh delay lies
  // between the two. The remaining merchs are then updated in the order in which they were added.
  qtclock::Advance(40);
  Pump();
  EXPECT_TRUE(c->m_aKLineUpdateMerchs.empty());
  qtclock::Advance(20);
  Pump();
  EXPECT_EQ(c->m_aKLineUpdateMerchs, (std::vector<CMerch*>{stocks[1], stocks[3]}));
  EXPECT_TRUE(c->GetPendingSubMerchs().empty());
  qtclock::Reset();

  // With four entries the valid indexes are 0 to 3; both neighbours of that range are refused.
  EXPECT_FALSE(c->RemoveMerchNode(-1));
  EXPECT_FALSE(c->RemoveMerchNode(4));
  EXPECT_EQ(c->FindAttendMerchIndex(stocks[3]), 3);
  // resetting the attended merchs leaves the main node and the current merch
  c->ClearCompareMerchs();
  EXPECT_EQ(c->m_MerchParamArray.GetSize(), 1);
  ASSERT_EQ(c->GetAttendMerchs().GetSize(), 1);
  EXPECT_EQ(c->GetAttendMerchs()[0].m_pMerch, stocks[0]);
}

TEST_F(ChartHelpers, TheAutomaticIndexOverlay) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
  CMerch* index = c->GetMarketIndexMerch(stocks[0]);
  ASSERT_NE(index, nullptr);
  // Switching the overlay on adds the market's index behind the main node, at position 1. With the
  // second argument false no question is asked.
  ASSERT_TRUE(c->SetAutoOverlayIndex(true, false));
  EXPECT_EQ(c->m_bAutoAddExpCmp, 1);
  ASSERT_EQ(c->m_MerchParamArray.GetSize(), 2);
  EXPECT_EQ(c->m_MerchParamArray[1]->m_pMerchNode, index);
  {
    // The recorder answers No for as long as this block lasts. The refusal has to leave both the
    // setting and the overlay as they were.
    CMessageBoxRecorder no(IDNO);
    EXPECT_FALSE(c->SetAutoOverlayIndex(false, true));
    ASSERT_EQ(CMessageBoxRecorder::Shown().size(), 1u);
    EXPECT_EQ(CMessageBoxRecorder::Shown()[0].first, LgConvertTS(u"是否取消自动叠加大盘？"));
    EXPECT_EQ(c->m_bAutoAddExpCmp, 1);
    EXPECT_EQ(c->m_MerchParamArray.GetSize(), 2);
  }
  // a merch of the same market keeps the overlay and starts no overlay timer
  qtclock::SetSpeed(0.001);
  c->OnVDataMerchChanged(stocks[1]->m_iMarketId, stocks[1]->m_StrMerchCode, stocks[1]);
  qtclock::Advance(20);
  Pump();
  EXPECT_EQ(c->m_MerchParamArray.GetSize(), 2);
  qtclock::Reset();
  EXPECT_TRUE(c->SetAutoOverlayIndex(false, false));
  EXPECT_EQ(c->m_MerchParamArray.GetSize(), 1);
  // the index itself is never overlaid on itself
  c->OnVDataMerchChanged(index->m_iMarketId, index->m_StrMerchCode, index);
  // The switch is accepted and reports success, but with the index as the main merch no second
  // entry appears.
  EXPECT_TRUE(c->SetAutoOverlayIndex(true, false));
  EXPECT_EQ(c->m_MerchParamArray.GetSize(), 1);
}

TEST_F(ChartHelpers, TheExportHandsOverTheMainNodesSequence) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->ExportDataToExcel());  // no node: the exporter is not called
  EXPECT_EQ(m_Link.exports, 0);
  c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
  ASSERT_TRUE(WaitForBars(c));
  EXPECT_EQ(c->m_pExportNodes, nullptr);
  c->SendMessage(WM_COMMAND, 32781, 0);
  ASSERT_EQ(m_Link.exports, 1);
  EXPECT_EQ(m_Link.exportNode, c->GetMainNode());
  // The pointers are compared, so the exporter must receive the very sequence the chart shows and
  // not a copy.
  EXPECT_EQ(m_Link.exportSequence, c->GetMainNode()->m_pKLinesShow);
  EXPECT_EQ(m_Link.exportKind, ECKKLine);
  EXPECT_GT(m_Link.exportSequence->GetSize(), 0);
}

TEST_F(ChartHelpers, TheVolumeColourSettingIsWrittenOnlyWhenItChanges) {
  CEtcXmlConfig::Instance().SetUserName(u"guest");
  CIoViewChart::SetShowVolBuySellColor(true);
  EXPECT_TRUE(CIoViewChart::IsShowVolBuySellColor());
  // This count relies on the setting being off at the start, since setting the value it already
  // has sends no broadcast. On, on, off therefore gives two broadcasts for three calls.
  ASSERT_EQ(m_Link.broadcasts.size(), 1u);
  EXPECT_EQ(m_Link.broadcasts[0], 0x646u);
  CIoViewChart::SetShowVolBuySellColor(true);
  EXPECT_EQ(m_Link.broadcasts.size(), 1u);
  CIoViewChart::SetShowVolBuySellColor(false);
  EXPECT_FALSE(CIoViewChart::IsShowVolBuySellColor());
  EXPECT_EQ(m_Link.broadcasts.size(), 2u);
}

TEST_F(ChartHelpers, TheRiseFlagFollowsTheLatestPrice) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
  // the quote, as the derived views ask for it
  CMmiReqRealtimePrice req;
  req.m_iMarketId = stocks[0]->m_iMarketId;
  req.m_StrMerchCode = stocks[0]->m_StrMerchCode;
  m_pHarness->Center().RequestData(&req, -1, 0);
  // The answer arrives through the message loop, so the test pumps until the price block exists;
  // the lines below dereference it.
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    Pump(5);
    return stocks[0]->m_pRealtimePrice != nullptr;
  }));
  c->UpdateLatestPrice(stocks[0]);
  EXPECT_EQ(c->m_fPrevClose, stocks[0]->m_pRealtimePrice->m_fPricePrevClose);
  // Only a price above the previous close raises the flag; an equal or lower one gives 0.
  EXPECT_EQ(c->GetRiseFlag(),
            stocks[0]->m_pRealtimePrice->m_fPriceNew > stocks[0]->m_pRealtimePrice->m_fPricePrevClose ? 1 : 0);
}

// An indicator added to a chart already drawn takes part in the value range
// and is drawn.
TEST_F(ChartHelpers, AnIndicatorAddedToADrawnChartJoinsTheValueRange) {
  CTestChart* c = ChartWithBars();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->AddIndexToRegion(c->m_pRegionMain, u"MA", 0), nullptr);
  c->RedrawAll();
  c->UpdateWindow();
  Pump();
  // More than one curve means that the indicator's curves have joined the price curve, without
  // which the loop would check the price alone.
  ASSERT_GT(c->m_pRegionMain->GetCurveNum(), 1);
  for (int i = 0; i < c->m_pRegionMain->GetCurveNum(); ++i) {
    float lo = 0.f, hi = 0.f;
    EXPECT_TRUE(c->m_pRegionMain->GetCurve(i)->GetYMinMax(lo, hi)) << "curve " << i << " has no value range";
  }
}

// ---- pictures ----

std::filesystem::path PictureDir() {
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  // An existing directory is no error here, so each picture test can call this without checking
  // first.
  std::filesystem::create_directories(out);
  return out;
}

TEST_F(ChartHelpers, PicturesOfAChartEmptyAndWithDataAndIndicators) {
  CTestChart* c = MakeChart(ECKKLine, 800, 500);
  ASSERT_NE(c, nullptr);
  // Painting is forced at once, so the saved image shows the empty chart and not a window still
  // waiting to be drawn.
  c->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's pictures.
  const auto empty = PictureDir() / ("chart_base_empty_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, empty.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(empty, "term_charts/base-empty", {16, 200}));

  c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
  ASSERT_TRUE(WaitForBars(c));
  ASSERT_TRUE(c->AddSubRegion(false, true));
  ASSERT_NE(c->AddIndexToRegion(c->m_pRegionMain, u"MA", 0), nullptr);
  ASSERT_NE(c->AddIndexToRegion(c->m_SubRegions[0].m_pSubRegionMain, u"MACD", 1), nullptr);
  T_MerchNodeUserData* p = c->GetMainNode();
  // The two marks put an interval from bar 10 to bar 30 into the picture. The indexes need more
  // than 30 shown bars, so the marks can only follow the wait above.
  c->MarkIntervalNode(CGmtTime(int64_t(p->m_aKLinesShow[10].m_TimeCurrent.GetTime())));
  c->MarkIntervalNode(CGmtTime(int64_t(p->m_aKLinesShow[30].m_TimeCurrent.GetTime())));
  c->RedrawAll();
  c->UpdateWindow();
  Pump();
  const auto data = PictureDir() / ("chart_base_kline_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, data.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(data, "term_charts/base-kline", {16, 1500}));
}

}  // namespace
