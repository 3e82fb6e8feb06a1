// The K-line view's indicators against the real data centre and the shipped
// formulas: the main-chart toggle and its limit of three, the sub-region
// defaults, the merch an indicator asks for, the expert trade, the menus and
// the title buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "ChartRegion.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "IndexParam.h"
#include "IoViewDetail.h"
#include "IoViewShare.h"
#include "Language.h"
#include "KLineTestSupport.h"
#include "SysConfig.h"
#include "MainFrameTestSupport.h"
#include "MenuChoice.h"
#include "Merch.h"
#include "NewMenu.h"
#include "PathFactory.h"
#include "ReportScheme.h"
#include "ScreenTextWindow.h"
#include "StringHelper.h"
#include "WindowPaint.h"
#include "WindowPicture.h"
#include "GoldenImage.h"
#include "QintorApp.h"
#include <tinyxml.h>
#include "ChartDrawer.h"
#include "ChartCurve.h"
#include "FaceScheme.h"
#include "WeightData.h"

namespace klinetest {

class KLineIndexTest : public KLineTest {
 protected:
  // A K-line view on a merch of the exchange layout, with its bars.
  CTestKLine* ViewOn(int iMarket, const char* code) {
    if (!StartServer()) return nullptr;
    CTestKLine* k = MakeKLine(900, 600);
    if (!k) return nullptr;
    CMerch* m = Merch(iMarket, code);
    if (!m) return nullptr;
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->RequestViewData();
    if (!WaitForKLineBars(k, 100)) return nullptr;
    return k;
  }
  static CString SubIndexName(CIoViewKLine* k, int iSub) {
    T_MerchNodeUserData* p = k->GetMainNode();
    CChartRegion* r = k->m_SubRegions[iSub].m_pSubRegionMain;
    for (INT_PTR i = 0; p && i < p->aIndexs.GetSize(); ++i)
      if (p->aIndexs[i]->pRegion == r) return p->aIndexs[i]->GetName();
    return CString();
  }
  // A K-line view on a Hong Kong share priced between 10 and 100, with MA on
  // its main chart computed; null when the market has none.
  CTestKLine* HongKongShareWithMa();
  static std::vector<UINT> MenuIds(CMenu& m) {
    std::vector<UINT> ids;
    for (int i = 0; i < static_cast<int>(m.GetMenuItemCount()); ++i) ids.push_back(m.GetMenuItemID(i));
    return ids;
  }
};

TEST_F(KLineIndexTest, TheMainChartIndicatorTogglesAndAFourthOverlayIsRefused) {
  CTestKLine* k = ViewOn(1, "600000");
  ASSERT_NE(k, nullptr);
  CChartRegion* main = k->m_pRegionMain;
  // clear what the default layout put on the main chart
  k->ClearRegionIndexes(main, true, true);
  ASSERT_EQ(k->CountIndexes(CString(), main, false), 0);

  k->ChangeMainChartIndex(u"MA");
  EXPECT_TRUE(k->IsIndexShown(u"MA"));
  EXPECT_EQ(k->m_StrMainIndexName, CString(u"MA"));
  k->ChangeMainChartIndex(u"MA");  // the shown one again: removed
  EXPECT_FALSE(k->IsIndexShown(u"MA"));

  // a placement answers whether something was placed
  EXPECT_TRUE(k->AddIndex(u"MA", false, false, 0));
  EXPECT_FALSE(k->AddIndex(u"MA", false, false, 0));
  EXPECT_EQ(k->CountIndexes(u"MA", main, false), 1);
  EXPECT_FALSE(k->AddIndex(u"没有这个指标", false, false, 0));

  EXPECT_TRUE(k->ToggleMainOverlayIndex(u"BOLL"));
  EXPECT_TRUE(k->ToggleMainOverlayIndex(u"三线出击"));
  EXPECT_EQ(k->CountIndexes(CString(), main, false), 3);
  {
    chtest::CMessageBoxRecorder boxes;
    EXPECT_FALSE(k->ToggleMainOverlayIndex(u"短线操盘"));
    ASSERT_EQ(chtest::CMessageBoxRecorder::Shown().size(), 1u);
    EXPECT_EQ(chtest::CMessageBoxRecorder::Shown()[0].first, LgConvertTS(u"最多叠加3个主图指标"));
  }
  EXPECT_FALSE(k->IsIndexShown(u"短线操盘"));
  EXPECT_EQ(k->CountIndexes(CString(), main, false), 3);
  // a shown overlay toggles off
  EXPECT_FALSE(k->ToggleMainOverlayIndex(u"BOLL"));
  EXPECT_EQ(k->CountIndexes(CString(), main, false), 2);

  // the top bar's main-indicator button takes the main-chart indicator away
  k->m_pRegionPick = main;
  k->ClearCurrentRegion();
  EXPECT_EQ(k->CountIndexes(CString(), main, false), 0);
}

TEST_F(KLineIndexTest, NewSubRegionsTakeMacdThenKdjThenTheFirstFreeNameAndPaint) {
  CTestKLine* k = ViewOn(1, "600001");
  ASSERT_NE(k, nullptr);
  while (k->GetSubRegionCount() > 0) k->DeleteSubRegion(k->m_SubRegions[0].m_pSubRegionMain, false);
  ASSERT_EQ(k->GetSubRegionCount(), 0);

  ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  EXPECT_EQ(SubIndexName(k, 0), CString(u"MACD"));
  EXPECT_EQ(k->m_iPickSubRegion, 0);
  // the title button -5 through the view's message
  k->SendMessage(CIoViewChart::kMsgTitleButton, static_cast<WPARAM>(-5), 0);
  ASSERT_EQ(k->GetSubRegionCount(), 2);
  EXPECT_EQ(SubIndexName(k, 1), CString(u"KDJ"));
  ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  // the first allowed name that no sub-region shows
  CStringArray allowed;
  T_MerchNodeUserData* p = k->GetMainNode();
  CFormulaLib::instance()->GetAllowNames(NodeIntervalToFlag(p->m_eTimeIntervalCompare) | 0x200000, allowed, 2);
  CString expect;
  for (INT_PTR i = 0; i < allowed.GetSize() && expect.IsEmpty(); ++i)
    if (allowed[i] != u"MACD" && allowed[i] != u"KDJ") expect = allowed[i];
  EXPECT_EQ(SubIndexName(k, 2), expect);

  k->ChangeMainChartIndex(u"MA");
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  const auto shot = KLinePictureDir() / ("kline_indicators_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));

  // the sub-region's own indicator again empties it
  k->ReplaceRegionIndex(u"MACD", k->m_SubRegions[0].m_pSubRegionMain);
  EXPECT_TRUE(SubIndexName(k, 0).IsEmpty());
  // a sub-region indicator through AddIndex goes to the picked sub-region
  k->m_iPickSubRegion = 0;
  EXPECT_TRUE(k->AddIndex(u"RSI", false, false, 0));
  EXPECT_EQ(SubIndexName(k, 0), CString(u"RSI"));
  // one shown in another sub-region is picked there, the picked region keeps its own
  k->m_iPickSubRegion = 0;
  EXPECT_FALSE(k->AddIndex(u"KDJ", false, false, 0));
  EXPECT_EQ(SubIndexName(k, 0), CString(u"RSI"));
  EXPECT_EQ(SubIndexName(k, 1), CString(u"KDJ"));
  EXPECT_EQ(k->m_iPickSubRegion, 1);
  EXPECT_EQ(k->CountIndexes(u"KDJ", nullptr, false), 1);
  // deleting by name takes it from every region
  k->DeleteIndexByName(u"KDJ");
  EXPECT_FALSE(k->IsIndexShown(u"KDJ"));
}

// "增加副图" with nothing to show leaves no blank region behind.
TEST_F(KLineIndexTest, ARefusedNewSubRegionLeavesNoEmptyRegion) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(900, 600);
  ASSERT_NE(k, nullptr);
  const int before = k->GetSubRegionCount();
  // no merch yet: no indicator can be picked
  EXPECT_EQ(k->AddSubRegionWithDefaultIndex(), 0);
  EXPECT_EQ(k->GetSubRegionCount(), before);
  // with a merch whose period allows no sub-region indicator
  CMerch* m = Merch(1, "600002");
  ASSERT_NE(m, nullptr);
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  CStringArray allowed;
  CFormulaLib* lib = CFormulaLib::instance();
  const DWORD flag = NodeIntervalToFlag(k->GetMainNode()->m_eTimeIntervalCompare);
  lib->GetAllowNames(flag | 0x200000, allowed, 2);
  ASSERT_GT(allowed.GetSize(), 0);
  std::vector<std::pair<CFormularContent*, DWORD>> saved;
  for (INT_PTR i = 0; i < allowed.GetSize(); ++i)
    if (CFormularContent* f = lib->GetFomular(allowed[i])) saved.emplace_back(f, f->m_dwFlag), f->m_dwFlag &= ~flag;
  const int shown = k->GetSubRegionCount();
  EXPECT_EQ(k->AddSubRegionWithDefaultIndex(), 0);
  EXPECT_EQ(k->GetSubRegionCount(), shown);
  for (auto& [f, d] : saved) f->m_dwFlag = d;
  EXPECT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  EXPECT_EQ(k->GetSubRegionCount(), shown + 1);
}

TEST_F(KLineIndexTest, FollowingTheMerchSwitchesToTheIndexOrToTheStock) {
  CTestKLine* k = ViewOn(1, "600002");
  ASSERT_NE(k, nullptr);
  CFormularContent* ma = CIoViewChart::FindFormula(u"MA");
  CFormularContent* rsi = CIoViewChart::FindFormula(u"RSI");
  ASSERT_TRUE(ma && rsi);
  ma->m_byteIndexStockType = 1;  // for index merchs only
  rsi->m_byteIndexStockType = 2;  // for stocks only
  struct Case {
    const char16_t* name;
    bool follow;
    const char* code;  // the merch asked for (null: none)
    int market;
  };
  const Case cases[] = {
      {u"MA", false, nullptr, 0},   // not asked to follow: the stock stays
      {u"MA", true, "000001", 0},   // an index formula on a stock: the composite index
      {u"RSI", true, "600000", 1},  // a stock formula on the index: the first stock
      {u"RSI", true, nullptr, 0},   // now on a stock: nothing to switch
  };
  for (const Case& c : cases) {
    const size_t before = m_Link.changed.size();
    k->AddIndex(c.name, false, c.follow, 0);
    if (!c.code) {
      EXPECT_EQ(m_Link.changed.size(), before) << qtstr::ToUtf8(CString(c.name));
      continue;
    }
    ASSERT_EQ(m_Link.changed.size(), before + 1) << c.code;
    EXPECT_EQ(m_Link.changed.back()->m_StrMerchCode, CString(qtstr::FromUtf8(c.code)));
    EXPECT_EQ(m_Link.changed.back()->m_iMarketId, c.market);
    EXPECT_EQ(k->m_pMerchXml, m_Link.changed.back());
  }
}

TEST_F(KLineIndexTest, AnExpertTradeCommandTwiceMakesOneHintAndAnotherTypeRetypesIt) {
  CTestKLine* k = ViewOn(1, "600003");
  ASSERT_NE(k, nullptr);
  k->SendMessage(WM_COMMAND, 34428, 0);
  ASSERT_NE(k->m_pExpertTrade, nullptr);
  EXPECT_EQ(k->m_pExpertTrade->GetTradeType(), 2);
  const CExpertTrade* first = k->m_pExpertTrade.get();
  const int rebuilds = k->m_iFullRebuilds;
  k->SendMessage(WM_COMMAND, 34428, 0);
  EXPECT_EQ(k->m_pExpertTrade.get(), first);
  EXPECT_EQ(k->m_iFullRebuilds, rebuilds);
  k->SendMessage(WM_COMMAND, 34429, 0);
  EXPECT_EQ(k->m_pExpertTrade.get(), first);
  EXPECT_EQ(k->m_pExpertTrade->GetTradeType(), 3);
  // deleting by its text and Ctrl+H both drop it
  k->DeleteIndexByName(CExpertTrade::GetTradeString(3));
  EXPECT_EQ(k->m_pExpertTrade, nullptr);
  k->SendMessage(WM_COMMAND, 34427, 0);
  ASSERT_NE(k->m_pExpertTrade, nullptr);
  k->ClearAllHints();
  EXPECT_EQ(k->m_pExpertTrade, nullptr);
}

TEST_F(KLineIndexTest, TheMenusOfferTheSignalsFirstAndAtMostTwoHundredIndicators) {
  // a user store of 250 sub-region indicators beside the shipped ones
  const auto user = InstallDir() / "many_user_index.xml";
  {
    std::ofstream o(user);
    o << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
         "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"index\" readonly=\"0\">\n"
         "<group1 name=\"用户指标\" type=\"0\"><group2 name=\"试验\">\n";
    for (int i = 0; i < 250; ++i)
      o << "<index name=\"QX" << 100 + i << "\" desc=\"试验" << i
        << "\" type=\"0\" flag=\"2127871\" stock=\"0\" text=\"A:CLOSE;\" />\n";
    o << "</group2></group1></XMLDATA>\n";
  }
  CTestKLine* k = ViewOn(1, "600004");
  ASSERT_NE(k, nullptr);
  CFormulaLib::instance()->LoadFrom(CPathFactory::GetSysIndexFileFullName(), CString(), CString(), CString(),
                                    qtstr::FromUtf8(user.string()), CString(), CString());
  ASSERT_NE(CIoViewChart::FindFormula(u"QX349"), nullptr);

  k->m_pRegionPick = k->m_pRegionMain;
  k->m_iPickSubRegion = 3;
  CNewMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_GT(k->BuildCommonIndexMenu(&menu), 200);
  std::vector<UINT> ids = MenuIds(menu);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), 34424u);
  EXPECT_EQ(k->m_iPickSubRegion, 0);
  EXPECT_GT(k->m_aAllowNames.GetSize(), 250);
  UINT top = 0;
  for (UINT id : ids)
    if (id != 34424u && id != 0) top = std::max(top, id);
  EXPECT_LE(top, 34420u);
  EXPECT_GE(top, 34221u);

  // choosing an entry places it; the signals entry shows the trading signals
  const UINT pick = ids[1] != 0 ? ids[1] : ids[2];
  const CString name = k->m_aAllowNames[pick - 34221];
  k->SendMessage(WM_COMMAND, pick, 0);
  EXPECT_TRUE(k->IsIndexShown(name)) << qtstr::ToUtf8(name);
  k->SendMessage(WM_COMMAND, 34424, 0);
  EXPECT_TRUE(k->GetShowSaneIndexFlag());
  EXPECT_EQ(k->m_StrMainIndexName, CString(u"Vanto指标"));
  CNewMenu again;
  ASSERT_TRUE(again.CreatePopupMenu());
  k->BuildCommonIndexMenu(&again);
  ids = MenuIds(again);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 34424u), 0);

  // the all-indicators menu keeps to its own range too
  CNewMenu all;
  ASSERT_TRUE(all.CreatePopupMenu());
  all.AppendMenu(MF_STRING, 1, u"-");
  ASSERT_TRUE(k->BuildAllIndexMenu(&all));
  EXPECT_LE(k->m_aMenuNames.GetSize(), 200);
}

}  // namespace klinetest

namespace klinetest {

TEST_F(KLineIndexTest, TheElementCarriesTheViewsOwnAttributesEscapedAndReadsThemBack) {
  CTestKLine* k = ViewOn(1, "600005");
  ASSERT_NE(k, nullptr);
  while (k->GetSubRegionCount() > 0) k->DeleteSubRegion(k->m_SubRegions[0].m_pSubRegionMain, false);
  EXPECT_EQ(k->GetXmlExtraAttributes(), CString(u" KlineDrawLineColor=\"-16777216\" "));
  ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  k->m_iPickSubRegion = 0;
  EXPECT_EQ(k->GetXmlExtraAttributes(), CString(u" PickSubRegion=\"0\"  KlineDrawLineColor=\"-16777216\" "));

  // a colour formula whose name holds markup characters
  CFormularContent own;
  own.m_StrName = u"青\"岚<&>";
  own.m_eFormularType = EFTClrKLine;
  k->m_pColorFormula = &own;
  const std::string xml = qtstr::ToUtf8(k->ToXml());
  k->m_pColorFormula = nullptr;
  TiXmlDocument doc;
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr) << xml;
  ASSERT_NE(doc.RootElement()->Attribute("COLOR_FOMULAR"), nullptr) << xml;
  EXPECT_EQ(std::string(doc.RootElement()->Attribute("COLOR_FOMULAR")), qtstr::ToUtf8(own.m_StrName));
  CIoViewKLine again;
  ASSERT_TRUE(again.FromXmlExtra(doc.RootElement()));
  EXPECT_EQ(again.m_StrPendingColorFormula, own.m_StrName);
  EXPECT_EQ(again.m_iPickSubRegion, 0);
  EXPECT_EQ(again.m_clrDrawLine, 0xFF000000u);
  // the draw style read from an element
  for (const auto& [text, style] : {std::pair{"9", 0}, std::pair{"5", 5}, std::pair{"2", 2}}) {
    TiXmlElement e("IoView");
    e.SetAttribute("KlineDrawStyle", text);
    again.FromXmlExtra(&e);
    EXPECT_EQ(again.GetKlineDrawStyle(), style) << text;
  }
  EXPECT_EQ(CIoViewKLine::MapKlineDrawStyle(5), CIoViewKLine::MapKlineDrawStyle(0));
}

TEST_F(KLineIndexTest, ColourFormulaLinesColourTheBarsAndTheSubRegionIndicatorCycles) {
  CTestKLine* k = ViewOn(1, "600006");
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  CFormularContent* colour = CIoViewChart::FindFormula(u"均线多头");
  ASSERT_NE(colour, nullptr);
  k->m_pColorFormula = colour;
  const int n = static_cast<int>(p->m_aKLinesCompare.GetSize());
  auto* out = new T_IndexOutArray;
  out->iIndexNum = 2;
  for (int l = 0; l < 2; ++l) {
    out->index[l].iPointNum = n;
    out->index[l].pPoint = new float[size_t(n)]();
  }
  out->index[0].dwColor = 0xFFFFFFFFu;  // the rise colour
  out->index[1].dwColor = 0x00FF8000u;
  out->index[0].pPoint[1] = 1.f;
  out->index[0].pPoint[2] = 1.f;
  out->index[1].pPoint[2] = 1.f;
  k->m_pColorResult.reset(out);
  k->ColorBarsByFormula(p, 0, 4);
  CChartDrawer* d = k->m_pRegionMain->GetDependentCurve()->GetDrawer();
  ASSERT_EQ(d->GetColors().GetSize(), 4);
  EXPECT_EQ(d->GetColors()[0], k->GetIoViewColor(ESCKLineFall));
  EXPECT_EQ(d->GetColors()[1], k->GetIoViewColor(ESCKLineRise));
  EXPECT_EQ(d->GetColors()[2], COLORREF(0x00FF8000u));
  EXPECT_TRUE(k->GetShowClrKLineFlag());
  EXPECT_EQ(k->GetClrKLineName(), colour->m_StrName);
  k->ClearColorFormula();
  EXPECT_FALSE(k->GetShowClrKLineFlag());

  // End and Home (no Ctrl, no cross) cycle the picked sub-region's indicator
  // over the allowed names, wrapping
  while (k->GetSubRegionCount() > 0) k->DeleteSubRegion(k->m_SubRegions[0].m_pSubRegionMain, false);
  ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  CStringArray names;
  k->GetAllowedIndexNames(k->m_SubRegions[0].m_pSubRegionMain, names, false);
  ASSERT_GT(names.GetSize(), 2);
  k->m_iPickSubRegion = 0;
  k->ReplaceRegionIndex(names[names.GetSize() - 1], k->m_SubRegions[0].m_pSubRegionMain);
  k->OnKeyEnd();
  EXPECT_TRUE(k->CountIndexes(names[0], k->m_SubRegions[0].m_pSubRegionMain, false) > 0 ||
              names[0] == u"Seperator");
  k->OnKeyHome();
  EXPECT_EQ(k->CountIndexes(names[names.GetSize() - 1], k->m_SubRegions[0].m_pSubRegionMain, false), 1);
}

}  // namespace klinetest

namespace klinetest {

namespace {
// A frame link that refuses every right.
class CNoRightsLink : public chtest::CFrameLinkStandIn {
 public:
  bool HasFuncRight(const CString&, bool) override { return false; }
};
}  // namespace

TEST_F(KLineIndexTest, TheViewsCommandsActOnRegionsStyleAxisAndTools) {
  CTestKLine* k = ViewOn(1, "600007");
  ASSERT_NE(k, nullptr);
  const int subs = k->GetSubRegionCount();
  k->SendMessage(WM_COMMAND, 32782, 0);
  ASSERT_EQ(k->GetSubRegionCount(), subs + 1);
  k->m_iPickSubRegion = subs;
  k->SendMessage(WM_COMMAND, 32783, 0);
  EXPECT_EQ(k->GetSubRegionCount(), subs);
  // the selected indicator goes, with its sub-region when that is left empty
  ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  CChartRegion* sub = k->m_SubRegions[k->GetSubRegionCount() - 1].m_pSubRegionMain;
  ASSERT_GT(sub->GetCurveNum(), 0);
  k->m_pRegionPick = sub;
  k->m_pCurvePick = sub->GetCurve(0);
  k->SendMessage(WM_COMMAND, 32784, 0);
  EXPECT_EQ(k->GetSubRegionCount(), subs);
  // deleting the last sub-region leaves the picked index at 0 and no current region
  while (k->GetSubRegionCount() > 1) k->DeleteSubRegion(k->m_SubRegions[0].m_pSubRegionMain, false);
  if (k->GetSubRegionCount() == 0) { ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1); }
  k->m_pRegionPick = k->m_pRegionMain;
  k->m_iPickSubRegion = 0;
  k->SendMessage(WM_COMMAND, 32783, 0);
  EXPECT_EQ(k->GetSubRegionCount(), 0);
  EXPECT_EQ(k->m_iPickSubRegion, 0);
  EXPECT_EQ(k->m_pRegionPick, nullptr);
  k->SendMessage(WM_COMMAND, 32788, 0);
  EXPECT_EQ(k->m_bShowVolumeProfile, 1);
  k->SendMessage(WM_COMMAND, 46056, 0);
  EXPECT_EQ(k->m_iAxisYType, 1);
  k->SendMessage(WM_COMMAND, 46055, 0);
  EXPECT_EQ(k->m_iAxisYType, 0);
  k->SendMessage(WM_COMMAND, 32808, 0);
  EXPECT_EQ(k->GetKlineDrawStyle(), 1);
  EXPECT_EQ(k->m_pRegionMain->GetDependentCurve()->GetDrawer()->GetDrawStyle(), CIoViewKLine::MapKlineDrawStyle(1));
  k->SendMessage(WM_COMMAND, 32807, 0);

  // the interval statistics take the shown bars and the close before them
  T_MerchNodeUserData* p = k->GetMainNode();
  k->SendMessage(WM_COMMAND, 46051, 0);
  ASSERT_EQ(k->m_aIntervalBars.GetSize(), p->m_iShowCountInFullList);
  EXPECT_FLOAT_EQ(k->m_fIntervalPrevClose, p->m_aKLinesCompare[p->m_iShowPosInFullList - 1].m_fPriceClose);
  {
    chtest::CMessageBoxRecorder boxes;
    k->SendMessage(WM_COMMAND, 46052, 0);
    ASSERT_EQ(chtest::CMessageBoxRecorder::Shown().size(), 1u);
    EXPECT_EQ(chtest::CMessageBoxRecorder::Shown()[0].first,
              LgConvertTS(CLanguage::GetInistance().TranslateText(u"IoViewKLine_2811_0", u"请先切换为短线操盘或中线操盘指标!")));
  }

  // the drawing tools need the drawing right
  CNoRightsLink none;
  CChartFrameLink::Set(&none);
  k->SendMessage(WM_COMMAND, 33497 + 1, 0);
  EXPECT_EQ(k->m_pRegionMain->GetSelfDrawValue(), CHART_SELFDRAW_NONE);
  CChartFrameLink::Set(&m_Link);
  k->SendMessage(WM_COMMAND, 33497 + 1, 0);
  EXPECT_EQ(k->m_pRegionMain->GetSelfDrawValue(), 1);
}

}  // namespace klinetest

namespace klinetest {

namespace {
void CollectIds(HMENU h, std::vector<UINT>& ids) {
  for (int i = 0; i < GetMenuItemCount(h); ++i) {
    if (HMENU sub = GetSubMenu(h, i))
      CollectIds(sub, ids);
    else
      ids.push_back(GetMenuItemID(h, i));
  }
}
bool Has(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

TEST_F(KLineIndexTest, TheRegionMenuFollowsTheRegionThePeriodAndTheSubRegionCount) {
  CTestKLine* k = ViewOn(1, "600008");
  ASSERT_NE(k, nullptr);
  while (k->GetSubRegionCount() > 0) k->DeleteSubRegion(k->m_SubRegions[0].m_pSubRegionMain, false);
  ASSERT_EQ(k->AddSubRegionWithDefaultIndex(), 1);
  struct Case {
    bool main;
    int period;
    int subRegions;
    std::vector<UINT> present, absent;
  };
  const Case cases[] = {
      {true, ENTIDay, 1, {32790, 32782, 32783, 46053, 46055, 32807, 34427, 34431, 34424, 33497}, {}},
      {true, ENTI5Min, 1, {46055}, {46053}},
      {false, ENTIDay, 1, {46053, 32782, 32783}, {46055, 32807}},
      {false, ENTIDay, 6, {32783}, {32782}},
  };
  for (const Case& c : cases) {
    while (k->GetSubRegionCount() < c.subRegions) ASSERT_TRUE(k->AddSubRegion(false, false));
    k->ChangeInterval(c.period);
    k->m_pRegionPick = c.main ? static_cast<CRegion*>(k->m_pRegionMain) : k->m_SubRegions[0].m_pSubRegionMain;
    CNewMenu menu;
    ASSERT_TRUE(k->BuildRegionMenu(menu));
    std::vector<UINT> ids;
    CollectIds(menu.m_hMenu, ids);
    for (UINT id : c.present) EXPECT_TRUE(Has(ids, id)) << id << " main " << c.main << " period " << c.period;
    for (UINT id : c.absent) EXPECT_FALSE(Has(ids, id)) << id << " main " << c.main << " period " << c.period;
    menu.DestroyMenu();
  }
  // the current coordinate type and candle style are checked
  k->m_pRegionPick = k->m_pRegionMain;
  k->SetAxisYType(1);
  CNewMenu menu;
  ASSERT_TRUE(k->BuildRegionMenu(menu));
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 46056, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 46055, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // every item is the menu's own drawing (plain items draw in other colours)
  for (int i = 0; i < int(menu.GetMenuItemCount()); ++i) {
    if (!::GetSubMenu(menu.m_hMenu, i)) {
      EXPECT_EQ(GetMenuState(menu.m_hMenu, UINT(i), MF_BYPOSITION) & MF_OWNERDRAW, UINT(MF_OWNERDRAW))
          << "item " << i << " id " << menu.GetMenuItemID(i);
    }
  }
  // 自画线 lists every drawing tool of the chart library, in its groups (0: a separator)
  HMENU draw = nullptr;
  for (int i = 0; i < int(menu.GetMenuItemCount()) && !draw; ++i)
    if (HMENU sub = ::GetSubMenu(menu.m_hMenu, i); sub && ::GetMenuItemID(sub, 0) == 33497) draw = sub;
  ASSERT_NE(draw, nullptr);
  std::vector<UINT> tools;
  for (int i = 0; i < ::GetMenuItemCount(draw); ++i) tools.push_back(::GetMenuItemID(draw, i));
  const std::vector<UINT> all = {33497, 33498, 0,     33499, 33500, 33501, 0,     33502, 33503, 33504, 0,
                                 33505, 0,     33506, 33507, 33508, 0,     33509, 33510, 33511, 33512, 0,
                                 33517, 33518, 33519, 0,     33520, 33521, 33522, 33523, 0,     33526};
  EXPECT_EQ(tools, all);
  menu.DestroyMenu();
}

// Each menu of the K-line view draws in the skin's menu colours (the ground of
// the open window is the skin's, not the system's light grey): the right Y
// axis, the main region and its sub-menus built as plain menus (选择周期) and
// as the view's own (所有指标, whose items lived in a detached object and drew
// blank), the line style menu of the drawing tools (its command, as the
// drawing bar sends it); and the indicator detail view's menus beside it (a
// right click on its grid, its title button's periods).
TEST_F(KLineIndexTest, EachMenuOfTheViewAndItsSubMenusDrawInTheSkinsColours) {
  CTestKLine* k = ViewOn(1, "600001");
  ASSERT_NE(k, nullptr);
  ApplySkinMenuColors();
  const COLORREF ground = CNewMenu::m_clrMenuBk;
  auto near = [](uint32_t a, COLORREF b) { return qtest::ColoursNear(a, b, 3); };
  // the detail view of the same merch, in a window of its own
  chtest::CChartHost detailHost;
  ASSERT_TRUE(detailHost.Make(420, 520));
  detailHost.SetWindowPos(nullptr, 920, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // beside the K-line
  auto* detail = new CIoViewDetail;
  detailHost.m_pView = detail;
  detail->SetCenterManager(&m_pHarness->Center());
  const CRect detailRect(0, 0, 420, 520);
  ASSERT_TRUE(detail->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &detailHost, &detailRect, 1003));
  CMerch* merch = Merch(1, "600001");
  ASSERT_NE(merch, nullptr);
  detail->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
  Pump();
  auto region = [&](CChartRegion* r) { return [k, r] { k->OnRegionMenu(r, nullptr, 0.f, nullptr, 40, 40); }; };
  auto rightClickDetail = [&] {
    CRect rc;
    detail->m_Grid.GetWindowRect(&rc);
    qtest::RightClickAt(detail->m_Grid.m_hWnd, {rc.left + 40, rc.top + 40});
  };
  struct Case {
    const char* name;
    std::function<void()> open;
    int subItem;
    size_t minRows;  // of the last window: items with text show ink
  };
  const Case cases[] = {
      {"kline-menu-yright", region(k->m_pRegionYRight), -1, 5},
      {"kline-menu-main", region(k->m_pRegionMain), -1, 15},
      {"kline-menu-main-periods", region(k->m_pRegionMain), 0, 12},
      {"kline-menu-main-all", region(k->m_pRegionMain), 3, 3},
      {"kline-menu-line-style", [k] { k->SendMessage(WM_COMMAND, 33525, 0); }, -1, 5},
      {"detail-menu", rightClickDetail, -1, 15},
      {"detail-menu-mark", rightClickDetail, 5, 8},
      {"detail-title-periods", [detail] { detail->SendMessage(CIoViewDetail::kMsgTitleButton, 0, 0); }, -1, 12},
  };
  for (const Case& c : cases) {
    const auto files = qtest::SaveOpenMenuPictures(c.open, c.name, c.subItem);
    ASSERT_EQ(files.size(), c.subItem >= 0 ? 2u : 1u) << c.name;
    for (const auto& f : files) {
      qtest::RgbaImage img;
      ASSERT_TRUE(qtest::ReadPng(f, &img)) << f;
      EXPECT_TRUE(near(qtest::MostCommonColour(img), ground)) << f;
    }
    // the texts are drawn: rows of pixels in a colour far from the ground
    qtest::RgbaImage last;
    ASSERT_TRUE(qtest::ReadPng(files.back(), &last));
    size_t inked = 0;
    for (int y = 0; y < last.height; ++y) {
      bool ink = false;
      for (int x = last.width / 8; x < last.width / 2 && !ink; ++x) {
        const uint8_t* p = last.At(x, y);
        ink = !near(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16, ground) && p[0] + p[1] + p[2] > 300;
      }
      inked += ink;
    }
    EXPECT_GE(inked, c.minRows * 4) << files.back();
  }
}

// Title button 0 offers the region menu's 选择周期 (its ids in its order, the
// period in force checked); 周线 chosen from it shows the week bars.
TEST_F(KLineIndexTest, TitleButtonZeroOffersTheRegionMenusPeriods) {
  CTestKLine* k = ViewOn(1, "600001");
  ASSERT_NE(k, nullptr);
  auto press = [&] {
    k->SendMessage(CIoViewChart::kMsgTitleButton, 0, 0);
    Pump();
  };
  const std::vector<UINT> shown = mftest::MenuIdsShown(k, press);
  const std::vector<UINT> periods = {32790, 32792, 32793, 32794, 32795, 32796, 0,
                                     32791, 32797, 32798, 32799, 32800, 32801};
  EXPECT_EQ(shown, periods);
  ASSERT_TRUE(chtest::ChooseMenuItem(k->m_hWnd, 32798, press));
  Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIWeek);
}

// A bottom tab of kind 2 applies the system configuration's indicator group:
// each member goes into the region it names (beyond the regions it is left
// out), the group's name is kept and its tab is the checked one.
TEST_F(KLineIndexTest, AnIndicatorGroupFillsTheRegionsItNamesAndChecksItsTab) {
  CTestKLine* k = ViewOn(1, "600001");
  ASSERT_NE(k, nullptr);
  while (k->GetSubRegionCount() < 2) ASSERT_TRUE(k->AddSubRegion(false, false));
  while (k->GetSubRegionCount() > 2) k->DeleteSubRegion(k->m_SubRegions[2].m_pSubRegionMain, false);
  const std::filesystem::path file = qtstr::ToUtf8(CPathFactory::GetPublicConfigPath() + u"IndexGroup.xml");
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file);
    out << R"(<?xml version="1.0" encoding="utf-8"?><IndexGroup>)"
        << R"(<GroupIndexs Indexname="甲组"><Index name="KDJ" region="1" regionMainIndex="0"/>)"
        << R"(<Index name="RSI" region="2" regionMainIndex="0"/><Index name="WR" region="5" regionMainIndex="0"/>)"
        << R"(</GroupIndexs></IndexGroup>)";
  }
  ASSERT_EQ(CSysConfig::Instance()->LoadIndexGroups(), 1);
  k->ApplyIndexGroup(u"甲组");
  EXPECT_EQ(SubIndexName(k, 0), CString(u"KDJ"));
  EXPECT_EQ(SubIndexName(k, 1), CString(u"RSI"));
  EXPECT_EQ(k->CountIndexes(u"WR", nullptr, true), 0);
  EXPECT_EQ(k->m_StrIndexGroupName, CString(u"甲组"));
  // an unknown group changes no region
  k->ApplyIndexGroup(u"乙组");
  EXPECT_EQ(SubIndexName(k, 0), CString(u"KDJ"));
  std::filesystem::remove(file);
  CSysConfig::Instance()->LoadIndexGroups();
}

// An indicator curve dragged into another sub-region moves its indicator
// there; dropped outside every region it is deleted.
TEST_F(KLineIndexTest, ACurveDraggedIntoAnotherRegionTakesItsIndicatorAlong) {
  CTestKLine* k = ViewOn(1, "600002");
  ASSERT_NE(k, nullptr);
  while (k->GetSubRegionCount() < 2) ASSERT_TRUE(k->AddSubRegion(false, false));
  k->ReplaceRegionIndex(u"KDJ", k->m_SubRegions[0].m_pSubRegionMain);
  k->ReplaceRegionIndex(u"RSI", k->m_SubRegions[1].m_pSubRegionMain);
  ASSERT_EQ(SubIndexName(k, 0), CString(u"KDJ"));
  CChartRegion* first = k->m_SubRegions[0].m_pSubRegionMain;
  ASSERT_GT(first->GetCurveNum(), 0);
  k->OnCurveDropped(first->GetCurve(0), k->m_SubRegions[1].m_pSubRegionMain);
  EXPECT_EQ(k->CountIndexes(u"KDJ", k->m_SubRegions[1].m_pSubRegionMain, false), 1);
  EXPECT_EQ(k->CountIndexes(u"KDJ", first, false), 0);
  CChartRegion* second = k->m_SubRegions[1].m_pSubRegionMain;
  CChartCurve* kdj = nullptr;
  for (int i = 0; i < second->GetCurveNum() && !kdj; ++i)
    if (T_IndexParam* p = k->FindIndexParamOfCurve(second->GetCurve(i)); p && p->GetName() == u"KDJ") kdj = second->GetCurve(i);
  ASSERT_NE(kdj, nullptr);
  k->OnCurveDropped(kdj, nullptr);
  EXPECT_EQ(k->CountIndexes(u"KDJ", nullptr, true), 0);
  EXPECT_EQ(k->CountIndexes(u"RSI", second, false), 1);
}

}  // namespace klinetest

namespace klinetest {

namespace {

// The closes of the base bars folded by hand into groups by a key of the bar's
// China time; a group closes at its last bar.
template <class Key>
std::vector<float> FoldCloses(const CArray<CKLine>& aBars, Key key) {
  std::vector<float> out;
  int64_t last = INT64_MIN;
  for (INT_PTR i = 0; i < aBars.GetSize(); ++i) {
    const int64_t k = key(aBars[i].m_TimeCurrent.GetTime() + 8 * 3600);
    if (out.empty() || k != last) out.push_back(aBars[i].m_fPriceClose);
    else out.back() = aBars[i].m_fPriceClose;
    last = k;
  }
  return out;
}

// The values of an indicator's line over the shown window.
std::vector<float> LineValues(T_MerchNodeUserData* p, const char16_t* name, int iLine) {
  std::vector<float> v;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
    T_IndexParam* x = p->aIndexs[i];
    if (!x || x->GetName() != name || iLine >= x->aIndexLines.GetSize()) continue;
    const CArray<CNodeData>& n = x->aIndexLines[iLine]->m_pNodes->GetNodes();
    for (INT_PTR k = 0; k < n.GetSize(); ++k) v.push_back(n[k].m_fClose);
  }
  return v;
}

}  // namespace

// MA5 on the main chart is the mean of the last five candles shown, whatever the
// period and the price adjustment: the shown series folded by hand from the base bars.
TEST_F(KLineIndexTest, IndicatorsFollowTheShownPeriodAndAdjustment) {
  CTestKLine* k = ViewOn(1, "600003");
  ASSERT_NE(k, nullptr);
  if (!k->IsIndexShown(u"MA")) k->ChangeMainChartIndex(u"MA");
  ASSERT_TRUE(k->IsIndexShown(u"MA"));
  T_MerchNodeUserData* p = k->GetMainNode();
  CMerch* m = p->m_pMerchNode;
  const int64_t day = 86400;
  auto week = [&](int64_t t) { return (t / day + 3) / 7; };  // weeks from Monday
  struct Case {
    const char* name;
    int period;   // the period command's place
    int weight;   // the adjustment: 0 forward, 1 backward, 2 none
    std::function<int64_t(int64_t)> key;  // none: the candles shown are the fold
  };
  const Case cases[] = {
      {"day", 1, 2, [&](int64_t t) { return t / day; }},
      {"week", 8, 2, week},
      {"15 minutes", 3, 2, nullptr},
      {"user 10 minutes", 6, 2, nullptr},
      {"forward adjustment", 1, 0, [&](int64_t t) { return t / day; }},
      {"backward adjustment", 1, 1, [&](int64_t t) { return t / day; }},
  };
  k->SetUserCycle(6, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (static_cast<int>(p->m_eTimeIntervalCompare) != c.period) k->ChangeInterval(c.period);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return p->m_aKLinesFull.GetSize() >= 60 && p->m_aKLinesCompare.GetSize() >= 10 &&
                 LineValues(p, u"MA", 0).size() > 5;
        },
        20000));
    std::vector<float> closes;
    if (c.key) {
      closes = FoldCloses(p->m_aKLinesFull, c.key);
    } else {
      ASSERT_LT(p->m_aKLinesCompare.GetSize(), p->m_aKLinesFull.GetSize());
      for (INT_PTR i = 0; i < p->m_aKLinesCompare.GetSize(); ++i) closes.push_back(p->m_aKLinesCompare[i].m_fPriceClose);
    }
    if (c.weight != 2) {
      // an ex-rights day three bars from the end: one bonus share for ten
      const INT_PTR n = p->m_aKLinesFull.GetSize();
      CWeightData w;
      w.m_Time = p->m_aKLinesFull[n - 3].m_TimeCurrent;
      w.m_fBonusShares = 10000.f;
      m->m_aWeightDatas.RemoveAll();
      m->m_aWeightDatas.Add(w);
      SetWeightMode(c.weight);
      ASSERT_TRUE(k->UpdateMainMerchKLine(p, true));
      for (size_t i = 0; i < closes.size(); ++i) {
        const bool before = i + 3 < closes.size();
        if (c.weight == 0 && before) closes[i] = closes[i] * 10.f / 11.f;
        if (c.weight == 1 && !before) closes[i] = closes[i] * 11.f / 10.f;
      }
    }
    ASSERT_EQ(closes.size(), size_t(p->m_aKLinesCompare.GetSize()));
    const std::vector<float> ma5 = LineValues(p, u"MA", 0);
    const int first = p->m_iShowPosInFullList, count = p->m_iShowCountInFullList;
    ASSERT_EQ(ma5.size(), size_t(count));
    ASSERT_GE(first + count, 10);
    for (int j : {count - 1, count - 2, count - 4, std::max(0, 4 - first)}) {
      const int at = first + j;
      const float want = (closes[at] + closes[at - 1] + closes[at - 2] + closes[at - 3] + closes[at - 4]) / 5.f;
      EXPECT_NEAR(ma5[j], want, 0.006f) << "bar " << at;
      // the candle shown there is the hand fold's
      EXPECT_NEAR(p->m_aKLinesShow[j].m_fPriceClose, closes[at], 0.006f) << "bar " << at;
    }
    k->RedrawAll();
    k->UpdateWindow();
    Pump();
    std::string file = std::string("kline_") + c.name;
    std::replace(file.begin(), file.end(), ' ', '_');
    EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, (KLinePictureDir() / (file + ".png")).u16string().c_str()));
    m->m_aWeightDatas.RemoveAll();
    SetWeightMode(2);
  }
}

}  // namespace klinetest

namespace klinetest {

// Minute periods over a whole past day: each bar holds its own n trading
// minutes, from the morning's open to the lunch break and from the afternoon's
// open to the close, and is stamped with the end of its last minute.
TEST_F(KLineIndexTest, MinutePeriodsHoldTheirOwnMinutesAcrossTheLunchBreak) {
  CTestKLine* k = ViewOn(1, "600003");
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  const peers::SimMerch* sim = m_pServer->Market().Find(1, "600003");
  ASSERT_NE(sim, nullptr);
  const std::vector<uint32_t> days = m_pServer->Market().RecentTradingDays();
  ASSERT_GE(days.size(), 2u);
  const uint32_t day = days[days.size() - 2];  // the day before today
  const std::vector<peers::SimBar> minutes = m_pServer->Market().MinuteBars(sim->index, day + 86400, 100000);
  auto minuteOf = [](int64_t t) { return int(t % 86400 / 60); };  // minute of the exchange's day
  const struct {
    int period;  // the period command's place
    int n;       // minutes a bar holds
  } cases[] = {{2, 5}, {3, 15}, {4, 30}, {5, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    if (static_cast<int>(p->m_eTimeIntervalCompare) != c.period) k->ChangeInterval(c.period);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return p->m_aKLinesCompare.GetSize() >= 10;
        },
        20000));
    // the stamps of that day's bars and what each holds
    std::vector<int> stamps, want;
    std::vector<float> volumes;
    for (INT_PTR i = 0; i < p->m_aKLinesCompare.GetSize(); ++i) {
      const CKLine& b = p->m_aKLinesCompare[i];
      const int64_t t = b.m_TimeCurrent.GetTime();
      if (t <= int64_t(day) || t > int64_t(day) + 86400) continue;
      stamps.push_back(minuteOf(t));
      float v = 0.f;
      for (const peers::SimBar& m : minutes)
        if (int64_t(m.time) > t - 60 * c.n && int64_t(m.time) <= t) v += m.volume;
      EXPECT_FLOAT_EQ(b.m_fVolume, v) << minuteOf(t) / 60 << ":" << minuteOf(t) % 60;
    }
    for (int m = 570 + c.n; m <= 690; m += c.n) want.push_back(m);
    for (int m = 780 + c.n; m <= 900; m += c.n) want.push_back(m);
    EXPECT_EQ(stamps, want);
  }
}

}  // namespace klinetest

namespace klinetest {

// The volume region's axis marks share one form, and the volume title reads
// as they do: whole numbers, 万 only from 10^5.
TEST_F(KLineIndexTest, VolumeMarksAndTitlesShareOneForm) {
  CTestKLine* k = ViewOn(1, "600003");
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  k->ChangeInterval(3);  // 15 minutes: volumes about 10^5
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return p->m_aKLinesCompare.GetSize() >= 10;
      },
      20000));
  int vol = -1;
  for (int i = 0; i < k->GetSubRegionCount(); ++i)
    if (SubIndexName(k, i) == u"VOL") vol = i;
  if (vol < 0) {
    if (k->GetSubRegionCount() == 0) {
      ASSERT_TRUE(k->AddSubRegion(false, false));
    }
    vol = 0;
    if (SubIndexName(k, 0) != u"VOL") k->ReplaceRegionIndex(u"VOL", k->m_SubRegions[0].m_pSubRegionMain);
  }
  ASSERT_EQ(SubIndexName(k, vol), CString(u"VOL"));
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  CChartRegion* r = k->m_SubRegions[vol].m_pSubRegionMain;
  const CArray<CAxisDivide>& d = r->GetAxisYDivides();
  ASSERT_GE(d.GetSize(), 2);
  auto unit = [](const CString& s) { return s.Find(u"万") >= 0 || s.Find(u"萬") >= 0; };
  for (INT_PTR i = 0; i < d.GetSize(); ++i) {
    const CString& s = d[i].m_DivideText1.m_StrText;
    EXPECT_EQ(unit(s), unit(d[0].m_DivideText1.m_StrText)) << qtstr::ToUtf8(s);
    EXPECT_LE(s.GetLength(), 6) << qtstr::ToUtf8(s);
  }
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
    T_IndexParam* x = p->aIndexs[i];
    if (!x || x->GetName() != u"VOL") continue;
    for (INT_PTR l = 0; l < x->aIndexLines.GetSize(); ++l) {
      const CString t = x->aIndexLines[l]->m_pNodes->GetNamePostfix();
      EXPECT_TRUE(unit(t) || t.Find(u".") < 0) << qtstr::ToUtf8(t);
    }
  }
}

}  // namespace klinetest

namespace klinetest {

CTestKLine* KLineIndexTest::HongKongShareWithMa() {
  const peers::QuoteMarket& market = m_pServer->Market();
  std::string code;
  uint16_t id = 0;
  for (const peers::SimMarket& mk : market.Markets()) {
    if (mk.id / 1000 != market.HongKongBreed() || !code.empty()) continue;
    for (const peers::SimMerch* s : market.MerchsOf(mk.id))
      if (code.empty() && market.Quote(s->index).last > 10.f && market.Quote(s->index).last < 100.f) {
        code = s->code;
        id = mk.id;
      }
  }
  if (code.empty()) return nullptr;
  CTestKLine* k = ViewOn(id, code.c_str());
  if (!k || !CReportScheme::IsHKMerch(k->GetMainNode()->m_pMerchNode)) return nullptr;
  if (!k->IsIndexShown(u"MA")) k->ChangeMainChartIndex(u"MA");
  T_MerchNodeUserData* p = k->GetMainNode();
  if (!calchubtest::CCalchubHarness::PumpUntil(
          [&] {
            Pump(5);
            return LineValues(p, u"MA", 0).size() > 5;
          },
          20000))
    return nullptr;
  return k;
}

// A Hong Kong share's indicator figures keep its price decimals below 1000, as
// an A share's do: MA5 of a 22.620 share reads 22.6xx, never "23".
TEST_F(KLineIndexTest, AHongKongSharesTitleFiguresKeepTheirDecimals) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = HongKongShareWithMa();
  ASSERT_NE(k, nullptr) << "a K-line of a Hong Kong share between 10 and 100 with MA";
  T_MerchNodeUserData* p = k->GetMainNode();
  const int dec = p->m_pMerchNode->m_iSaveDec;
  ASSERT_GT(dec, 0);
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
    T_IndexParam* x = p->aIndexs[i];
    if (!x || x->GetName() != u"MA") continue;
    const CString postfix = x->aIndexLines[0]->m_pNodes->GetNamePostfix();
    const std::vector<float> ma5 = LineValues(p, u"MA", 0);
    CString want;
    want.Format(u":%.*f", dec, double(ma5.back()));
    EXPECT_EQ(postfix, want);
  }
}

// With the cross on the newest bar every indicator's figure reads as the title
// shows it without the cross: the same text, in the same decimals (a Hong Kong
// share's MA5 22.642, never 22.64 at the cross).
TEST_F(KLineIndexTest, TheCrossOnTheNewestBarShowsTheTitlesFiguresAsWithoutIt) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = HongKongShareWithMa();
  ASSERT_NE(k, nullptr) << "a K-line of a Hong Kong share between 10 and 100 with MA";
  T_MerchNodeUserData* p = k->GetMainNode();
  const int dec = p->m_pMerchNode->m_iSaveDec;
  ASSERT_GT(dec, 2) << "more decimals than the chart's own two";
  // volumes and MACD below the price
  while (k->GetSubRegionCount() < 2) ASSERT_TRUE(k->AddSubRegion(false, false));
  const char16_t* subs[2] = {u"VOL", u"MACD"};
  for (int i = 0; i < 2; ++i)
    if (SubIndexName(k, i) != subs[i]) k->ReplaceRegionIndex(subs[i], k->m_SubRegions[i].m_pSubRegionMain);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return !LineValues(p, u"VOL", 0).empty() && !LineValues(p, u"MACD", 0).empty();
      },
      20000));
  qtest::TextRecording recording;
  auto titles = [&] {
    k->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    return qtest::ReadScreenText(k->m_hWnd).TitlePairs();
  };
  const std::map<std::string, std::string> before = titles();
  // the names of the indicators' lines the titles show
  std::vector<std::string> names;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    for (INT_PTR l = 0; p->aIndexs[i] && l < p->aIndexs[i]->aIndexLines.GetSize(); ++l)
      if (const CString n = p->aIndexs[i]->aIndexLines[l]->m_pNodes->GetName(); !n.IsEmpty())
        names.push_back(qtstr::ToUtf8(n));
  ASSERT_TRUE(std::find(names.begin(), names.end(), "MA5") != names.end());
  for (const std::string& n : names) ASSERT_TRUE(before.count(n)) << n << " in the title without the cross";
  const std::string ma5 = before.at("MA5");
  ASSERT_EQ(ma5.size() - ma5.find('.') - 1, size_t(dec)) << ma5;
  const int newest = p->m_pKLinesShow->GetSize() - 1;
  ASSERT_TRUE(k->m_pRegionMain->FlyCrossToNode(newest));
  const std::map<std::string, std::string> at = titles();
  for (const std::string& n : names) {
    ASSERT_TRUE(at.count(n)) << n << " in the title at the cross";
    EXPECT_EQ(at.at(n), before.at(n)) << n;
  }
  EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, (KLinePictureDir() / "kline_cross_titles_hk.png").u16string().c_str()));
}

}  // namespace klinetest
