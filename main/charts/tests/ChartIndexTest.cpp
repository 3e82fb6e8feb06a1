// Indicators in a chart over the shipped formulas and the day bars the real
// data centre answers: attaching, promotion of a region's main indicator,
// moving, formula changes, the curve actions, the region key, the bounded
// deletion of a region's curves, and the name helpers.
#include <filesystem>

#include "ChartCurve.h"
#include "ChartIndexDialogs.h"
#include "ChartTestSupport.h"
#include "FormulaLib.h"
#include "IndexParam.h"
#include "Language.h"
#include "Merch.h"
#include "NewMenu.h"
#include "QuoteMarket.h"

using namespace chtest;

namespace {

CStringArray Names(std::initializer_list<const char16_t*> names) {
  CStringArray a;
  for (const char16_t* n : names) a.Add(n);
  return a;
}

// One comparison of the joined text checks content, order and count together, and a failure prints
// both lists. An empty array gives an empty string.
std::string Join(const CStringArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += (i ? "," : "") + qtstr::ToUtf8(a[i]);
  return s;
}

TEST(ChartNames, MoveVolIndexesToEndAndSortNames) {
  // The library is a single shared instance, so it is dropped before loading and again at the end;
  // otherwise formulas would pass from one test to the next.
  CFormulaLib::DelInstance();
  const CString sys = qtstr::FromUtf8((qtest::SourceDir() / "maker/formulakit/data/sys_index.xml").string());
  CFormulaLib::instance()->LoadFrom(sys, CString(), CString(), CString(), CString(), CString(), CString());
  CStringArray vol;
  CFormulaLib::instance()->GetVolIndexNames(vol);
  // The move below is meaningful only if VOL and VOLFS count as volume names and MACD does not, so
  // this is asserted first.
  ASSERT_TRUE(CIoViewChart::ContainsName(u"VOL", vol));
  ASSERT_TRUE(CIoViewChart::ContainsName(u"VOLFS", vol));
  ASSERT_FALSE(CIoViewChart::ContainsName(u"MACD", vol));

  // A, V1, B, V2 with V1 = VOL, V2 = VOLFS: A, B, V2, V1 and the first moved at 2
  CStringArray a = Names({u"MACD", u"VOL", u"KDJ", u"VOLFS"});
  int first = 0;
  CIoViewChart::MoveVolIndexesToEnd(a, first);
  EXPECT_EQ(Join(a), "MACD,KDJ,VOLFS,VOL");
  EXPECT_EQ(first, 2);
  CStringArray b = Names({u"MACD", u"KDJ"});
  CIoViewChart::MoveVolIndexesToEnd(b, first);
  EXPECT_EQ(Join(b), "MACD,KDJ");
  // With nothing to move, the output is set to -1 and does not keep the 2 of the previous call.
  EXPECT_EQ(first, -1);

  CStringArray s = Names({u"b", u"A", u"a"});
  CIoViewChart::SortNames(s);
  EXPECT_EQ(Join(s), "A,a,b");

  CStringArray e = Names({u"MA", u"VOL", u"ma", u"KDJ"});
  // Names are matched with their case: "ma" and "KDJ" go, while "MA" stays although it differs
  // from "ma" in case alone.
  CIoViewChart::ExcludeNames(e, Names({u"ma", u"KDJ"}));
  EXPECT_EQ(Join(e), "MA,VOL");
  EXPECT_TRUE(CIoViewChart::ContainsName(u"MA", e));
  EXPECT_FALSE(CIoViewChart::ContainsName(u"Ma", e));
  CFormulaLib::DelInstance();
}

// Fixture with a chart that already has its day bars and one empty sub region, sub0. The merch,
// chart and region pointers are borrowed: the chart goes when the base TearDown drops its host, so
// they must not be used after that.
class ChartIndex : public ChartTest {
 protected:
  // The bars must be there before a test adds indicators, since these are recorded on the main
  // node and computed from its bars. The sub region is created before its entry in m_SubRegions is
  // read.
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(server.Start());
    LogIn(server);
    const std::vector<CMerch*> stocks = AShares(server);
    ASSERT_FALSE(stocks.empty());
    merch = stocks[0];
    chart = MakeChart(ECKKLine, 800, 600);
    ASSERT_NE(chart, nullptr);
    chart->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
    ASSERT_TRUE(WaitForBars(chart));
    ASSERT_TRUE(chart->AddSubRegion(false, true));
    sub0 = chart->m_SubRegions[0].m_pSubRegionMain;
  }
  // The dialog handlers are set globally, so they are taken out even for tests that never set
  // them, before the chart is destroyed.
  void TearDown() override {
    CChartIndexDialogs::SetHandlers(nullptr, nullptr);
    ChartTest::TearDown();
  }
  static int CountFlag(CChartRegion* r, uint32_t flag) {
    int n = 0;
    for (int i = 0; i < r->GetCurveNum(); ++i) n += r->GetCurve(i)->CheckFlag(flag) ? 1 : 0;
    return n;
  }
  peers::QuoteServer server;
  CMerch* merch = nullptr;
  CTestChart* chart = nullptr;
  CChartRegion* sub0 = nullptr;
};

TEST_F(ChartIndex, AddingAnIndicatorTwiceGivesTheSameBlock) {
  T_IndexParam* p = chart->AddIndexToRegion(sub0, u"KDJ", 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pRegion, sub0);
  // The last argument 1 asked for the region's main indicator. The repeated call below passes 0
  // and must not disturb this block.
  EXPECT_TRUE(p->bMainIndex);
  // KDJ draws three lines, so one indicator means three curves, both now and after the repeated
  // call.
  EXPECT_EQ(sub0->GetCurveNum(), 3);
  EXPECT_EQ(chart->AddIndexToRegion(sub0, u"KDJ", 0), p);
  EXPECT_EQ(sub0->GetCurveNum(), 3);
  EXPECT_EQ(chart->GetMainNode()->aIndexs.GetSize(), 1);
  // unknown formulas and missing regions give nothing
  EXPECT_EQ(chart->AddIndexToRegion(sub0, u"NOSUCH", 0), nullptr);
  EXPECT_EQ(chart->AddIndexToRegion(nullptr, u"KDJ", 0), nullptr);
  EXPECT_EQ(chart->FindIndexParamByName(u"KDJ"), p);
  CArray<CChartCurve*> curves;
  chart->GetIndexCurves(p, curves);
  ASSERT_EQ(curves.GetSize(), 3);
  // Each curve leads back to its block, checked with the last of the three because a lookup that
  // knew just the first would miss it.
  EXPECT_EQ(chart->FindIndexParamOfCurve(curves[2]), p);
  CStringArray names;
  chart->GetRegionIndexNames(sub0, names);
  EXPECT_EQ(Join(names), "KDJ");
}

TEST_F(ChartIndex, DeletingARegionsMainIndicatorPromotesTheNextOne) {
  T_IndexParam* kdj = chart->AddIndexToRegion(sub0, u"KDJ", 1);
  T_IndexParam* macd = chart->AddIndexToRegion(sub0, u"MACD", 0);
  ASSERT_NE(kdj, nullptr);
  ASSERT_NE(macd, nullptr);
  CArray<CChartCurve*> curves;
  chart->GetIndexCurves(kdj, curves);
  ASSERT_GT(curves.GetSize(), 0);
  // Deleting one line removes the whole indicator: curve 1 is neither the first nor the last of
  // KDJ, yet no KDJ record may remain.
  ASSERT_TRUE(chart->DeleteCurve(curves[1]));
  EXPECT_EQ(chart->FindIndexParamByName(u"KDJ"), nullptr);
  // The remaining indicator keeps its block and is promoted in place: its main flag is set and its
  // first curve takes over the axis flag.
  ASSERT_EQ(chart->FindIndexParamByName(u"MACD"), macd);
  EXPECT_TRUE(macd->bMainIndex);
  // The array is filled again because its old entries point to the curves just deleted.
  chart->GetIndexCurves(macd, curves);
  ASSERT_GT(curves.GetSize(), 0);
  EXPECT_TRUE(curves[0]->CheckFlag(CHART_CURVE_AXIS));

  // the only indicator of a region: its curves and its record go, nothing is promoted
  ASSERT_TRUE(chart->DeleteCurve(curves[0]));
  EXPECT_EQ(sub0->GetCurveNum(), 0);
  EXPECT_EQ(chart->GetMainNode()->aIndexs.GetSize(), 0);
  // the main chart's own curve cannot be deleted
  ASSERT_NE(chart->m_pPrice, nullptr);
  EXPECT_FALSE(chart->DeleteCurve(chart->m_pPrice));
  EXPECT_FALSE(chart->DeleteCurve(nullptr));
}

TEST_F(ChartIndex, MovingAThreeLineIndicatorCreatesThreeCurvesOneTitleOneDependent) {
  T_IndexParam* kdj = chart->AddIndexToRegion(sub0, u"KDJ", 1);
  ASSERT_NE(kdj, nullptr);
  ASSERT_TRUE(chart->AddSubRegion(false, true));
  CChartRegion* sub1 = chart->m_SubRegions[1].m_pSubRegionMain;
  ASSERT_EQ(sub1->GetCurveNum(), 0);
  // The indicator is named by its second curve, and all three lines still have to move. The region
  // they leave ends up empty.
  chart->MoveIndexToRegion(sub0->GetCurve(1), sub1);
  EXPECT_EQ(sub0->GetCurveNum(), 0);
  ASSERT_EQ(sub1->GetCurveNum(), 3);
  // In the new region the title and the axis flag each sit on one curve, the first; three titles
  // or axes would result if every line carried the flags of the first.
  EXPECT_EQ(CountFlag(sub1, CHART_CURVE_TITLE), 1);
  EXPECT_EQ(CountFlag(sub1, CHART_CURVE_AXIS), 1);
  EXPECT_TRUE(sub1->GetCurve(0)->CheckFlag(CHART_CURVE_TITLE));
  EXPECT_TRUE(sub1->GetCurve(0)->CheckFlag(CHART_CURVE_AXIS));
  // The block itself is reused and just its region pointer changes, so pointers held to it stay
  // usable after a move.
  EXPECT_EQ(kdj->pRegion, sub1);
  EXPECT_TRUE(kdj->bMainIndex);  // left as it was
  CArray<CChartCurve*> curves;
  chart->GetIndexCurves(kdj, curves);
  ASSERT_EQ(curves.GetSize(), 3);
  // The curves found through the block must be those of the new region, not leftovers of the old
  // one.
  EXPECT_EQ(&curves[0]->GetChartRegion(), sub1);
}

TEST_F(ChartIndex, DeletingARegionsCurvesIsBoundedEvenForCurvesItRefuses) {
  chart->AddIndexToRegion(sub0, u"KDJ", 1);
  chart->AddIndexToRegion(sub0, u"MACD", 0);
  // a curve that belongs to no indicator and is refused by DeleteCurve (the
  // dependent curve of the main region, moved here by hand is not possible;
  // an overlaid merch's curve whose node is gone is)
  CChartCurve* orphan = sub0->CreateCurve(4096);
  ASSERT_FALSE(chart->DeleteCurve(orphan));
  // The count includes the orphan, so the bound below allows one pass for each curve plus one. A
  // loop that waited for DeleteCurve to succeed would never end on the orphan.
  const int before = sub0->GetCurveNum();
  const int passes = chart->DeleteRegionCurves(sub0);
  EXPECT_EQ(sub0->GetCurveNum(), 0);
  EXPECT_LE(passes, before + 1);
  EXPECT_EQ(chart->GetMainNode()->aIndexs.GetSize(), 0);
  // An empty region needs no pass at all.
  EXPECT_EQ(chart->DeleteRegionCurves(sub0), 0);
}

TEST_F(ChartIndex, FormulaChangesRecomputeReloadAndRemove) {
  T_IndexParam* kdj = chart->AddIndexToRegion(sub0, u"KDJ", 1);
  ASSERT_NE(kdj, nullptr);
  CFormularContent* before = kdj->pContent;
  // Kind 0 recomputes: the curves are still three and the block keeps the same formula content.
  chart->OnFormulaChanged(0, u"KDJ");
  EXPECT_EQ(sub0->GetCurveNum(), 3);
  EXPECT_EQ(kdj->pContent, before);
  // Kind 2 reloads the formula, so the content pointer may change; it must only not be null. A
  // content pointer saved earlier should not be used after this.
  chart->OnFormulaChanged(2, u"KDJ");
  EXPECT_EQ(sub0->GetCurveNum(), 3);
  EXPECT_NE(kdj->pContent, nullptr);
  chart->OnFormulaChanged(3, u"KDJ");  // deleted in the formula manager
  EXPECT_EQ(sub0->GetCurveNum(), 0);
  EXPECT_EQ(chart->FindIndexParamByName(u"KDJ"), nullptr);
  chart->OnFormulaChanged(7, u"MACD");  // an unknown kind does nothing
}

TEST_F(ChartIndex, TheCurveActionsWorkOnTheSelectedCurve) {
  T_IndexParam* kdj = chart->AddIndexToRegion(sub0, u"KDJ", 1);
  ASSERT_NE(kdj, nullptr);
  {
    CMessageBoxRecorder boxes;
    chart->ShowIndexHelp();  // no selected curve: nothing
    EXPECT_TRUE(CMessageBoxRecorder::Shown().empty());
    // The button passes its curve along and also selects it, which is why the later ShowIndexHelp
    // call, given no curve, finds KDJ.
    chart->OnRegionIndexButton(sub0, sub0->GetCurve(0), 8888);
    ASSERT_EQ(CMessageBoxRecorder::Shown().size(), 1u);
    EXPECT_EQ(CMessageBoxRecorder::Shown()[0].second, LgConvertTS(u"指标说明-KDJ"));
    EXPECT_NE(CMessageBoxRecorder::Shown()[0].first.Find(LgConvertTS(u"J为3K-2D")), -1);
    // With its explanation emptied, the formula must lead to the fallback text instead of an empty
    // box.
    kdj->pContent->m_StrExplain.Empty();
    chart->ShowIndexHelp();
    ASSERT_EQ(CMessageBoxRecorder::Shown().size(), 2u);
    EXPECT_EQ(CMessageBoxRecorder::Shown()[1].first, LgConvertTS(u"未找到帮助文字."));
    chart->OnRegionIndexButton(sub0, sub0->GetCurve(0), 8892);  // does nothing
    EXPECT_EQ(CMessageBoxRecorder::Shown().size(), 2u);
  }
  // the parameters dialog's answers become formula-change notices
  CChartIndexDialogs::SetHandlers(
      [](CFormularContent& c, bool bSystem, bool& bText, bool& bParams) {
        bParams = bSystem;  // a system formula: only its parameters could change
        return true;
      },
      [](CFormularContent&, CFormularContent&) { return 1; });
  chart->OnRegionIndexButton(sub0, sub0->GetCurve(0), 8889);
  ASSERT_EQ(m_Link.formulas.size(), 1u);
  // Changed parameters are announced as kind 0, while the edit further down is announced as kind
  // 1.
  EXPECT_EQ(m_Link.formulas[0].first, 0);
  EXPECT_EQ(m_Link.formulas[0].second.CompareNoCase(u"KDJ"), 0);
  chart->EditCurveFormula();
  ASSERT_EQ(m_Link.formulas.size(), 2u);
  EXPECT_EQ(m_Link.formulas[1].first, 1);
  // the edited system formula went to the second store; the system store keeps its own
  CFormulaLib* lib = CFormulaLib::instance();
  ASSERT_NE(lib->GetModifyIndex()->Get(u"KDJ"), nullptr);
  EXPECT_NE(lib->GetSysIndex()->Get(u"KDJ"), nullptr);

  // the curve menu's items
  CNewMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  CIoViewChart::BuildIndexCurveMenu(menu);
  ASSERT_EQ(menu.GetMenuItemCount(), 4u);
  EXPECT_EQ(menu.GetMenuItemID(0), 32786u);
  EXPECT_EQ(menu.GetMenuItemID(3), 32784u);
  // command 32784 deletes the selected indicator
  chart->m_pRegionPick = sub0;
  chart->m_pCurvePick = sub0->GetCurve(0);
  chart->SendMessage(WM_COMMAND, 32784, 0);
  EXPECT_EQ(sub0->GetCurveNum(), 0);
}

TEST_F(ChartIndex, RegionKeysAndValueTexts) {
  chart->AddIndexToRegion(sub0, u"KDJ", 1);
  CString key;
  ASSERT_TRUE(chart->GetRegionKey(key, chart->m_pRegionMain));
  CString tail;
  // For a market id of 1 the tail reads MarketId1Type1Interval1MultiDays1MultiMinutes1. The merch
  // code stands between the region's name and this tail, so a key changes with the merch, the
  // region's indicator and the period.
  tail.Format(u"MarketId%dType1Interval1MultiDays1MultiMinutes1", merch->m_iMarketId);
  EXPECT_EQ(key, CString(u"Main") + merch->m_StrMerchCode + tail);
  ASSERT_TRUE(chart->GetRegionKey(key, sub0));
  EXPECT_EQ(key, CString(u"KDJ") + merch->m_StrMerchCode + tail);
  ASSERT_TRUE(chart->AddSubRegion(false, true));
  CChartRegion* sub1 = chart->m_SubRegions[1].m_pSubRegionMain;
  sub1->CreateCurve(4096 | CHART_CURVE_AXIS);  // an overlaid merch's curve
  // A curve without an indicator gives the region no name. The call fails but still writes "null",
  // so callers have to look at the result and not at whether the key is empty.
  EXPECT_FALSE(chart->GetRegionKey(key, sub1));
  EXPECT_EQ(key, CString(u"null"));

  EXPECT_EQ(chart->FormatValueText(12.5f, false, false), CString(u"12.50"));
  // The second argument turns a zero into a dash; without it the value is written with two
  // decimals, as for 12.5 above.
  EXPECT_EQ(chart->FormatValueText(0.f, true, false), CString(u"-"));
  const CString longText = chart->FormatValueText(123456789.f, false, true);
  // The nine-digit value has to be shortened to fit the seven characters that
  // GetValueTextMaxLength reports for kind 0.
  EXPECT_LE(longText.GetLength(), 7);
  EXPECT_EQ(chart->GetValueTextMaxLength(0), 7);
  // A kind without a limit of its own gives 0.
  EXPECT_EQ(chart->GetValueTextMaxLength(9), 0);
}

}  // namespace
