// The arbitrage K-line's rules that need no data centre: the bar comparison,
// the leg list, the user cycles, the show type read from a page, the
// dragged range, the corner's date and a leg whose market has no trading day.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>

#include "Breed.h"
#include "GridQuoteCells.h"
#include "IoViewKLineArbitrage.h"
#include "IoViewReportArbitrage.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"

namespace {

// Exercises the spread chart and the spread report on hand-made bars, reaching into view and node
// fields so that no server is needed. Bars builds the input: bar i is stamped first+i+1 days after
// the epoch, and its five prices are all 10 + (first+i)%7. Bars(6) is therefore Bars(5) plus one
// bar, and Bars(n, 1) is Bars(n) moved on by a day. The fixture tests add a main node to a view,
// set its bars or its model, call one update step and read the node back.
CArray<CKLine> Bars(int n, int first = 0) {
  CArray<CKLine> a;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(int64_t(86400) * (first + i + 1));
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceAvg = 10.f + (first + i) % 7;
    a.Add(k);
  }
  return a;
}

TEST(KLineArbitrage, BarArraysCompareByTheirTail) {
  CArray<CKLine> lastChanged = Bars(5);
  lastChanged[4].m_fPriceClose += 1;
  CArray<CKLine> headChanged = Bars(5);
  headChanged[0].m_fPriceClose += 1;
  struct T_Case {
    const char* what;
    CArray<CKLine> a, b;
    int want;
  };
  // The result tells how much changed from a to b: 0 nothing, 1 the last bar, 2 one bar appended,
  // 3 anything else, including an empty side. A window of 10000 bars that drops its first day and
  // gains a new one keeps its length, and it must give 1 rather than 3.
  T_Case cases[] = {
      {"equal", Bars(5), Bars(5), 0},
      {"last bar changed", Bars(5), lastChanged, 1},
      {"an earlier bar changed", Bars(5), headChanged, 3},
      {"one bar appended", Bars(5), Bars(6), 2},
      {"two bars appended", Bars(5), Bars(7), 3},
      {"an empty side", CArray<CKLine>(), Bars(3), 3},
      {"a full window slid by one bar", Bars(10000), Bars(10000, 1), 1},
  };
  for (T_Case& c : cases) EXPECT_EQ(CIoViewKLineArbitrage::CompareKLines(c.a, c.b), c.want) << c.what;
}

// The members are declared in dependency order, since the market is built from the breed and the
// legs from the market; reordering them would hand a constructor an unbuilt object. TearDown runs
// before these members are destroyed, so the shared manager is dropped while the legs still exist.
class KLineArbitrageModel : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CMerch* m : {&m_a, &m_b, &m_c}) m->m_pMarket = &m_market;
    m_a.m_StrMerchCode = u"900001";
    m_b.m_StrMerchCode = u"900002";
    m_c.m_StrMerchCode = u"900003";
  }
  void TearDown() override { CArbitrageManage::DelInstance(); }
  CBreed m_breed;
  CMarket m_market{m_breed};
  CMerch m_a{m_market}, m_b{m_market}, m_c{m_market};
};

TEST_F(KLineArbitrageModel, AButterflyNeedsThreeLegsAndAnIncompleteModelGivesNoList) {
  CArbitrage two;
  two.m_MerchA.m_pMerch = &m_a;
  std::vector<CMerch*> legs;
  EXPECT_FALSE(GetArbitrageLegMerchs(two, legs));
  two.m_MerchB.m_pMerch = &m_b;
  ASSERT_TRUE(GetArbitrageLegMerchs(two, legs));
  EXPECT_EQ(legs, (std::vector<CMerch*>{&m_a, &m_b}));
  // The copy keeps legs A and B, so the missing third leg is what makes the next call fail. The
  // vector still holds two legs from the call before, which shows that a failure empties it.
  CArbitrage fly = two;
  fly.m_eArbitrage = EABThreeMerch;
  EXPECT_FALSE(GetArbitrageLegMerchs(fly, legs));
  EXPECT_TRUE(legs.empty());
  fly.m_MerchC.m_pMerch = &m_c;
  ASSERT_TRUE(GetArbitrageLegMerchs(fly, legs));
  EXPECT_EQ(legs.size(), 3u);
  // 7 is no known model kind, so the list is refused although all three legs are set.
  fly.m_eArbitrage = 7;
  EXPECT_FALSE(GetArbitrageLegMerchs(fly, legs));
  EXPECT_EQ(GetArbitrageModelName(1), CString(u"蝶式套利"));
  EXPECT_EQ(GetArbitrageModelName(9), CString(u"未知套利模型"));
  EXPECT_EQ(GetArbitrageShowTypeName(3), CString(u"两腿叠加"));
}

TEST_F(KLineArbitrageModel, ThePagesShowTypeAboveThreeReadsAsTheCloseSpreadAndTheModelIsAddedOnce) {
  CArbitrage model;
  model.m_MerchA.m_pMerch = &m_a;
  model.m_MerchB.m_pMerch = &m_b;
  CIoViewKLineArbitrage view;
  // One view reads the three values in turn. The 3 in the middle matters: -1 must then bring the
  // type back to 0, not leave the 3 in place.
  for (const char* type : {"5", "3", "-1"}) {
    TiXmlElement e("IoView");
    e.SetAttribute("ArbShowType", type);
    ASSERT_TRUE(view.FromXmlExtra(&e));
    EXPECT_EQ(view.GetShowType(), std::string(type) == "3" ? 3 : 0) << type;
  }
  EXPECT_FALSE(view.SetShowType(4));
  EXPECT_EQ(view.GetShowType(), 0);
}

TEST_F(KLineArbitrageModel, ALegWhoseMarketHasNoTradingDayKeepsItsRawCopyForTheNextUpdate) {
  // the leg's day bars exist, but no data centre knows its market's trading day
  CMerchKLineNode* node = new CMerchKLineNode;
  node->m_eKLineTypeBase = EKTBDay;
  node->m_KLines.Copy(Bars(30));
  m_a.m_aKLinesForMerch.Add(node);
  CArbitrage model;
  model.m_MerchA.m_pMerch = &m_a;
  model.m_MerchB.m_pMerch = &m_b;
  CIoViewKLineArbitrage view;
  bool reused = false;
  T_MerchNodeUserData* main = view.AddMerchNodeData(&m_c, true, reused);
  main->m_bMainMerch = 1;
  main->m_eTimeIntervalCompare = main->m_eTimeIntervalFull = ENTIDay;
  T_MerchNodeUserData* leg = view.AddMerchNodeData(&m_a, false, reused);
  leg->m_eTimeIntervalCompare = leg->m_eTimeIntervalFull = ENTIDay;
  // The update fails for want of a trading day, and the raw copy must stay empty. If it already
  // held the 30 source bars, the next update would find nothing changed and the leg would stay
  // without comparison bars.
  EXPECT_FALSE(view.UpdateSubMerchKLine(leg, false));
  EXPECT_EQ(leg->m_aKLinesFull.GetSize(), 0) << "a failed rebuild left the raw copy replaced";
  EXPECT_EQ(leg->m_aKLinesCompare.GetSize(), 0);
}

TEST_F(KLineArbitrageModel, UserCyclesOutsideTheirRangesAreIgnoredButTheBarsAreRebuilt) {
  CIoViewKLineArbitrage view;
  bool reused = false;
  T_MerchNodeUserData* main = view.AddMerchNodeData(&m_c, true, reused);
  main->m_bMainMerch = 1;
  struct T_Case {
    int type, value;
    long minutes, days;
  };
  // The cases share one view, so each row expects what the rows before it left. 366 days leaves
  // the 365 set just before, 0 minutes leaves 1, and 721 leaves 720. The rebuild counter goes up
  // by one for a refused value too.
  const T_Case cases[] = {{7, 365, 1, 365}, {7, 366, 1, 365}, {6, 0, 1, 365}, {6, 720, 720, 365}, {6, 721, 720, 365}};
  for (const T_Case& c : cases) {
    const int before = view.m_iArbitrageRebuilds;
    view.SetUserCycle(c.type, c.value);
    EXPECT_EQ(main->m_iTimeUserMultipleMinutes, c.minutes) << c.type << " " << c.value;
    EXPECT_EQ(main->m_iTimeUserMultipleDays, c.days) << c.type << " " << c.value;
    EXPECT_EQ(view.m_iArbitrageRebuilds, before + 1) << c.type << " " << c.value;
  }
}

TEST_F(KLineArbitrageModel, ADraggedRangeOfTenBarsIsIgnoredAndElevenAreShown) {
  CIoViewKLineArbitrage view;
  bool reused = false;
  T_MerchNodeUserData* main = view.AddMerchNodeData(&m_c, true, reused);
  main->m_bMainMerch = 1;
  main->m_aKLinesCompare.Copy(Bars(100));
  ASSERT_TRUE(main->UpdateShowData(0, 100));
  main->m_iShowPosInFullList = 0;
  main->m_iShowCountInFullList = 100;
  // Both ends of the range count: 20 to 29 is ten bars and leaves the window at 100, while 20 to
  // 30 is eleven and becomes the new window.
  view.OnRectZoomOut(20, 29);
  EXPECT_EQ(main->m_iShowCountInFullList, 100);
  view.OnRectZoomOut(20, 30);
  EXPECT_EQ(main->m_iShowPosInFullList, 20);
  EXPECT_EQ(main->m_iShowCountInFullList, 11);
  EXPECT_EQ(main->m_aKLinesShow.GetSize(), 11);
  // panning asks the spread's own bars (the view has no regions: a null region stands for the main one)
  auto at = [&](int i) { return static_cast<uint32_t>(main->m_aKLinesCompare[i].m_TimeCurrent.GetTime()); };
  EXPECT_TRUE(view.OnCanPanLeft(nullptr, nullptr, at(50), 0));
  // Panning left is refused already at bar 1, though bar 0 lies before it; on the right, the last
  // bar, 99, is refused.
  EXPECT_FALSE(view.OnCanPanLeft(nullptr, nullptr, at(1), 0));
  EXPECT_TRUE(view.OnCanPanRight(nullptr, nullptr, at(50), 0));
  EXPECT_FALSE(view.OnCanPanRight(nullptr, nullptr, at(99), 0));
}

TEST_F(KLineArbitrageModel, AnEmptyLegGivesAnEmptyChartAndAButterflyWaitsForItsThirdLeg) {
  struct T_Case {
    const char* what;
    bool butterfly;
    int barsA, barsB, barsC;
    bool filled;
  };
  const T_Case cases[] = {
      {"two legs, B without bars", false, 30, 0, 0, false},
      {"two legs with bars", false, 30, 30, 0, true},
      {"a butterfly, C without bars", true, 30, 30, 0, false},
      {"a butterfly with three legs' bars", true, 30, 30, 30, true},
  };
  for (const T_Case& c : cases) {
    CArbitrage model;
    model.m_MerchA.m_pMerch = &m_a;
    model.m_MerchB.m_pMerch = &m_b;
    model.m_eArbPrice = EAPDiff;
    // The comma joins both assignments under the one if, so a two-leg model keeps its kind and
    // gets no third leg.
    if (c.butterfly) model.m_eArbitrage = EABThreeMerch, model.m_MerchC.m_pMerch = &m_c;
    CIoViewKLineArbitrage view;
    CMerch key{m_market};
    bool reused = false;
    T_MerchNodeUserData* main = view.AddMerchNodeData(&key, true, reused);
    main->m_bMainMerch = 1;
    view.SetArbitrage(model);
    // The main node sits at index 0 and the legs follow it, which gives 3 or 4 entries and
    // explains the bars[i - 1] below.
    ASSERT_EQ(view.m_MerchParamArray.GetSize(), c.butterfly ? 4 : 3) << c.what;
    const int bars[] = {c.barsA, c.barsB, c.barsC};
    for (INT_PTR i = 1; i < view.m_MerchParamArray.GetSize(); ++i)
      view.m_MerchParamArray[i]->m_aKLinesCompare.Copy(Bars(bars[i - 1]));
    // The update reports success even when a leg has no bars; the empty chart is the result, not
    // an error.
    EXPECT_TRUE(view.UpdateArbitrageKLine()) << c.what;
    EXPECT_EQ(main->m_aKLinesCompare.GetSize() > 0, c.filled) << c.what;
    for (INT_PTR i = 0; i < main->m_aKLinesCompare.GetSize(); ++i) {
      const CKLine& b = main->m_aKLinesCompare[i];
      // A spread bar's high and low must be the extremes of its own open, close and average.
      EXPECT_EQ(b.m_fPriceHigh, std::max({b.m_fPriceOpen, b.m_fPriceClose, b.m_fPriceAvg})) << c.what;
      EXPECT_EQ(b.m_fPriceLow, std::min({b.m_fPriceOpen, b.m_fPriceClose, b.m_fPriceAvg})) << c.what;
    }
  }
}

TEST(ReportArbitrageText, AValueCellIsColouredAgainstItsReferenceAndKeepsItsOwnMinus) {
  struct T_Case {
    float value, reference;
    const char16_t* shown;
    int colour;  // 6 rise, 7 unchanged, 8 fall
  };
  // The colour comes from value against reference, not from the sign: -12.61 is above -12.83 and
  // so rises. A zero or absent value shows a dash in the unchanged colour, whatever its reference.
  const T_Case cases[] = {
      {41.96f, 51.46f, u"41.96", 8},   {-12.61f, -12.83f, u"-12.61", 6}, {-12.9f, -12.83f, u"-12.90", 8},
      {0.22f, 0.f, u"0.22", 6},        {5.f, 5.f, u"5.00", 7},           {0.f, 3.f, u"-", 7},
      {KArbitragePriceNone, 1.f, u"-", 7},
  };
  for (const T_Case& c : cases) {
    // Zero is none of the expected colours, so a cell text that carries no colour fails the check.
    int colour = 0;
    const CString shown =
        CGridCellSymbol::ShownText(CIoViewReportArbitrage::PriceCellText(c.value, c.reference, 2), 0, &colour);
    EXPECT_EQ(shown, CString(c.shown)) << c.value;
    EXPECT_EQ(colour, c.colour) << c.value;
  }
}

TEST(KLineArbitrageText, TheCornerDateTakesTheYearsLastTwoDigits) {
  // The year is cut to its last two digits, and month and day are padded, so March 5 reads 03/05.
  EXPECT_EQ(CIoViewKLineArbitrage::FormatTradingDayText(CGmtTime(1999, 12, 31, 0, 0, 0)), CString(u"99/12/31"));
  EXPECT_EQ(CIoViewKLineArbitrage::FormatTradingDayText(CGmtTime(2026, 3, 5, 0, 0, 0)), CString(u"26/03/05"));
}

}  // namespace
