// The chart's bars, menus, element and user drawings on a real K-line view
// with its bars, in a window offscreen, against the real data centre logged
// in to the loopback quote server: the workspace element's round trip and
// its checks, the top bar's places and states, the tabs, the commands, the
// indicator menu's lines and ids, the cross colour, the browse list, the
// drawing menu and the golden section's axis fit, and the parameters dialog.
#include <tinyxml.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "ChartAttributes.h"
#include "ChartCurve.h"
#include "ChartTestSupport.h"
#include "DlgPullDown.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "GoldenImage.h"
#include "IndexParamsDialog.h"
#include "IoViewKLine.h"
#include "KLineBParam.h"
#include "Language.h"
#include "MenuChoice.h"
#include "Merch.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "QuoteMarket.h"
#include "StringHelper.h"
#include "TempInstall.h"
#include "UtilTool.h"
#include "WindowInput.h"
#include "WindowPaint.h"

using namespace chtest;

namespace {

std::filesystem::path BarsPictureDir() {
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  return dir;
}

CString Attr(const char16_t* s) { return CString(s); }

class ChartBars : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // simplified Chinese, as the shipped terminal starts
    m_iOldLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;
  }
  // A K-line of w x h on 600004 once more than ten of its bars show (null when they do not come).
  CIoViewKLine* KLineWithBars(int w, int h) {
    CIoViewKLine* k = MakeKLine(w, h);
    CMerch* m = Merch(1, "600004");
    if (!k || !m) return nullptr;
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->RequestViewData();
    const bool shown = calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          T_MerchNodeUserData* p = k->GetMainNode();
          return p && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 10;
        },
        20000);
    return shown ? k : nullptr;
  }
  void TearDown() override {
    CLanguage::GetInistance().m_iLanguageId = m_iOldLanguage;
    DestroyChart();
    m_pServer.reset();
    ChartTest::TearDown();
  }
  bool Start() {
    m_pServer = std::make_unique<peers::QuoteServer>();
    if (!m_pServer->Start()) return false;
    LogIn(*m_pServer);
    return !HasFatalFailure();
  }
  CIoViewKLine* MakeKLine(int w, int h) { return PlaceView(std::make_unique<CChartHost>(), new CIoViewKLine, w, h); }
  static std::unique_ptr<TiXmlDocument> Parse(const CString& StrXml) {
    auto d = std::make_unique<TiXmlDocument>();
    d->Parse(qtstr::ToUtf8(StrXml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    return d;
  }
  static CRect Rect(const CWindowlessButton& b) {
    CRect rc;
    if (auto* n = dynamic_cast<const CNCButton*>(&b)) n->GetRect(rc);
    if (auto* p = dynamic_cast<const CPolygonButton*>(&b)) p->GetRect(rc);
    return rc;
  }
  std::unique_ptr<peers::QuoteServer> m_pServer;
  int m_iOldLanguage = 0;
};

TEST_F(ChartBars, TheElementRoundTripsNamesChecksItsTypeAndBoundsItsValues) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = MakeKLine(900, 500);
  ASSERT_NE(k, nullptr);
  CMerch* m = Merch(1, "600001");
  ASSERT_NE(m, nullptr);

  // a chart without nodes keeps 10 user minutes and days
  {
    auto d = Parse(k->ToXml());
    TiXmlElement* e = d->RootElement();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Attribute(qtstr::ToUtf8(Attr(KIoViewChartUserMinutes)).c_str()), "10");
    EXPECT_STREQ(e->Attribute(qtstr::ToUtf8(Attr(KIoViewChartUserDays)).c_str()), "10");
  }

  // names with quote, "<" and "&" come back whole
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  k->m_StrTabShowName = u"甲\"<&页";
  T_SpecialMerchBtn b;
  b.m_StrCaption = u"<青岚&>\"";
  b.m_iMarketId = m->m_iMarketId;
  b.m_StrMerchCode = m->m_StrMerchCode;
  k->m_aSpecialMerchs = {b};
  T_LimitMerch l;
  l.m_StrName = u"白\"桦";
  l.m_iMarketId = m->m_iMarketId;
  l.m_StrMerchCode = m->m_StrMerchCode;
  k->m_aLimitMerchs = {l};
  k->m_iAxisYType = 1;
  const CString xml = k->ToXml();
  CIoViewKLine& back = *k;
  k->m_aSpecialMerchs.clear();
  k->m_aLimitMerchs.clear();
  k->m_iAxisYType = 0;
  auto d = Parse(xml);
  ASSERT_TRUE(back.FromXml(d->RootElement()));
  EXPECT_EQ(back.m_aSpecialMerchs.size(), 1u);
  EXPECT_EQ(back.m_aSpecialMerchs[0].m_StrCaption, CString(u"<青岚&>\""));
  ASSERT_EQ(back.m_aLimitMerchs.size(), 1u);
  EXPECT_EQ(back.m_aLimitMerchs[0].m_StrName, CString(u"白\"桦"));
  EXPECT_EQ(back.m_iAxisYType, 1);
  EXPECT_TRUE(back.m_bShowExpBtn);

  // the wrong type, or none, is refused before anything changes
  for (const char* text : {"<IoView IoViewType=\"IoViewTrend\" AxisYType=\"2\"/>", "<IoView AxisYType=\"2\"/>",
                           "<Other IoViewType=\"IoViewKLine\" AxisYType=\"2\"/>"}) {
    TiXmlDocument x;
    x.Parse(text);
    EXPECT_FALSE(back.FromXml(x.RootElement())) << text;
    EXPECT_EQ(back.m_iAxisYType, 1) << text;
  }
  // the Y-axis type: 5 keeps it, 2 takes it, empty is 0
  const std::pair<const char*, int> types[] = {{"5", 1}, {"2", 2}, {"", 0}};
  for (const auto& [v, want] : types) {
    TiXmlDocument x;
    x.Parse((std::string("<IoView IoViewType=\"IoViewKLine\" AxisYType=\"") + v + "\"/>").c_str());
    ASSERT_TRUE(back.FromXml(x.RootElement()));
    EXPECT_EQ(back.m_iAxisYType, want) << v;
  }
}

TEST_F(ChartBars, IndexBarButtonsKeepTheirWidthsAndStoredLinesTheirRegions) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = MakeKLine(900, 500);
  ASSERT_NE(k, nullptr);
  CMerch* m = Merch(1, "600002");
  const std::string code = qtstr::ToUtf8(m->m_StrMerchCode);
  const std::string mk = std::to_string(m->m_iMarketId);
  CSelfDrawNode node;
  node.m_eType = ESDTLine;
  node.m_iTime1 = 100, node.m_iTime2 = 200;
  node.m_fPrice1 = 10.f, node.m_fPrice2 = 11.f;
  node.m_iMarketId = m->m_iMarketId;
  node.m_StrMerchCode = m->m_StrMerchCode;
  TiXmlElement line(CHART_SELFDRAW_ELEMENT);
  node._ToXml(&line);
  TiXmlPrinter printer;
  line.Accept(&printer);
  const std::string xml =
      "<IoView IoViewType=\"IoViewKLine\" IndexToolBar=\"1\" TopToolBar=\"1\" MakretId=\"" + mk + "\" MerchCode=\"" +
      code +
      "\"><ToolBarIndex><Index IndexName=\"MA\"/><Index IndexName=\"VOL\" IndexOpenPgf=\"0\" IndexWidth=\"40\"/>"
      "<Index IndexName=\"无此指标\"/><Index IndexName=\"MACD\" IndexOpenPgf=\"0\" IndexWidth=\"80\""
      " IndexNomarlTextColor=\"#0000FF\"/></ToolBarIndex>"
      "<SelfDraws SelfDrawDefClr=\"255\"><IoViewChart SelfDrawRgnID=\"-1\" SelfDrawNum=\"1\"/>"
      "<IoViewChart SelfDrawRgnID=\"1\" SelfDrawNum=\"1\">" +
      std::string(printer.CStr()) + "</IoViewChart></SelfDraws></IoView>";
  TiXmlDocument d;
  d.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(k->FromXml(d.RootElement()));
  // the unknown formula is dropped; widths 60 (40 asked), 60 and 80; ids 26-28
  ASSERT_EQ(k->m_mapBottomBtn.size(), 3u);
  const std::pair<int, std::pair<int, int>> places[] = {{26, {0, 60}}, {27, {59, 119}}, {28, {118, 198}}};
  for (const auto& [id, span] : places) {
    ASSERT_TRUE(k->m_mapBottomBtn.count(id)) << id;
    CRect rc;
    k->m_mapBottomBtn[id].GetRect(rc);
    // the layout moves the tabs vertically only
    EXPECT_EQ(rc.left, span.first) << id;
    EXPECT_EQ(rc.right, span.second) << id;
  }
  EXPECT_EQ(k->m_mapIndexBtnStyle[28].m_StrNormalText, CString(u"#0000FF"));
  // the child with a negative region is dropped; the next keeps its own region
  ASSERT_EQ(k->m_aPendingSelfDraws.size(), 2u);
  EXPECT_TRUE(k->m_aPendingSelfDraws[0].empty());
  ASSERT_EQ(k->m_aPendingSelfDraws[1].size(), 1u);
  EXPECT_EQ(k->m_aPendingSelfDraws[1][0].m_fPrice2, 11.f);
}

TEST_F(ChartBars, TheTopBarRunsItsButtonsAndHidesTheRightGroupWhenShort) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = MakeKLine(1200, 500);
  ASSERT_NE(k, nullptr);
  // the general group: 14 buttons sharing borders, then the user-block button
  const int ids[] = {0, 32790, 32792, 32793, 32794, 32795, 32796, 32791, 32798, 32804, 32820, 32821, 32822, 32823};
  int left = 0;
  for (int id : ids) {
    ASSERT_TRUE(k->m_mapBtnGeneral.count(id)) << id;
    const CRect rc = k->m_mapBtnGeneral[id].GetRect();
    EXPECT_EQ(rc.left, left) << id;
    EXPECT_EQ(rc.Height(), 22) << id;
    left = rc.right - 1;
  }
  EXPECT_EQ(k->m_mapBtnGeneral[32823].GetRect(), CRect(790, 0, 850, 22));
  EXPECT_EQ(k->m_mapBtnGeneral[25].GetRect(), CRect(855, 4, 869, 18));
  EXPECT_EQ(k->m_iGeneralEnd, 869);
  // the K-line group at the right end, sharing borders
  for (int id : {10, 11, 12, 17}) EXPECT_FALSE(k->m_mapBtnKLine[id].GetRect().IsRectEmpty()) << id;
  EXPECT_EQ(k->m_mapBtnKLine[10].GetRect().right, 1200);
  EXPECT_EQ(k->HitTestKLineGroup(k->m_mapBtnKLine[12].GetRect().CenterPoint()), 12);
  // narrower: the right group would cross the general group, so it hides
  m_pHost->MoveWindow(0, 0, 900, 500);
  Pump();
  EXPECT_TRUE(k->m_mapBtnKLine[10].GetRect().IsRectEmpty() || k->m_mapBtnKLine[10].GetRect().left >= 869);
  EXPECT_TRUE(k->m_mapBtnKLine[12].GetRect().IsRectEmpty());
  EXPECT_EQ(k->HitTestKLineGroup(CPoint(880, 10)), -1);

  // CheckPeriodButton: 180 minutes has no button; 15 presses "15分"
  k->CheckPeriodButton(6, 180);
  for (auto& [id, b] : k->m_mapBtnGeneral) EXPECT_FALSE(b.GetCheck() && id == 32802);
  k->CheckPeriodButton(6, 15);
  EXPECT_TRUE(k->m_mapBtnGeneral[32793].GetCheck());

  // the merch name button is 160 wide at least, centred
  k->m_bShowTopMerchBar = 1;
  k->m_iTopBarOffset = 33;
  k->CreateSecondGroup();
  k->SetMerchNameButtonText(u"岚");
  EXPECT_EQ(k->m_mapBtnSecond[19].GetRect().Width(), 160);
  EXPECT_EQ(k->m_mapBtnSecond[18].GetRect().right + 10, k->m_mapBtnSecond[19].GetRect().left);
}

TEST_F(ChartBars, MerchButtonsTabsAndMenuItemsKeepTheirOwnIdRanges) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = MakeKLine(1200, 500);
  ASSERT_NE(k, nullptr);
  // six merch buttons stay clear of the user-block button and the tabs
  k->m_aSpecialMerchs.clear();
  for (int i = 0; i < 6; ++i) {
    T_SpecialMerchBtn b;
    b.m_StrCaption.Format(u"乙%d", i);
    b.m_iMarketId = 1;
    b.m_StrMerchCode.Format(u"%06d", 600000 + i);
    k->m_aSpecialMerchs.push_back(b);
  }
  k->m_bShowExpBtn = 1;
  k->CreateMerchListGroup();
  ASSERT_EQ(k->m_mapBtnMerchList.size(), 6u);
  for (auto& [id, b] : k->m_mapBtnMerchList) {
    EXPECT_GE(id, CIoViewChart::kMerchListFirstId);
    EXPECT_FALSE(k->m_mapBtnGeneral.count(id) || k->m_mapBottomBtn.count(id)) << id;
  }
  // the last button is the merch list's end of the general group
  EXPECT_EQ(k->m_iGeneralEnd, k->m_mapBtnMerchList.rbegin()->second.GetRect().right);
  // its command shows merch 5 (the sixth), not the user block
  k->SendMessage(WM_COMMAND, CIoViewChart::kMerchListFirstId + 5, 0);
  ASSERT_FALSE(m_Link.shown.empty());
  EXPECT_EQ(m_Link.shown.back()->m_StrMerchCode, CString(u"600005"));

  // the indicator menu: ids 34020 + k, never past the cap
  k->m_pRegionPick = k->m_pRegionMain;
  CNewMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 1, u"占位");
  ASSERT_TRUE(k->BuildIndexMenu(&menu));
  EXPECT_GT(k->m_aMenuNames.GetSize(), 0);
  EXPECT_LE(k->m_aMenuNames.GetSize(), CIoViewChart::kMaxIndexMenuItems);
  int items = 0;
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
    if (CMenu* sub = menu.GetSubMenu(i))
      for (int j = 0; j < static_cast<int>(sub->GetMenuItemCount()); ++j) {
        const UINT id = sub->GetMenuItemID(j);
        if (id == 0) continue;
        EXPECT_EQ(int(id), CIoViewChart::kIndexMenuBase + items);
        ++items;
      }
  EXPECT_EQ(items, k->m_aMenuNames.GetSize());
  menu.DestroyMenu();
}

TEST_F(ChartBars, MenuLinesCrossColoursDefaultsAndTheGoldenSection) {
  // two columns of 14 half-width places
  const CString menuLine = CIoViewChart::FormatMenuItemText(u"MA", u"均线", true);
  EXPECT_EQ(menuLine, CString(u"MA") + CString(u' ', 22) + u"均线");
  EXPECT_EQ(CIoViewChart::FormatMenuItemText(u"ABCDEFGHIJKLMN", u"说明", true), CString(u"ABCDEFGHIJKLMN 说明"));
  EXPECT_EQ(CIoViewChart::FormatMenuItemText(u"MA", u"", false), CString(u"MA"));
  // the cross colour from the background
  EXPECT_EQ(CIoViewChart::CrossColorOf(RGB(255, 255, 255)), RGB(180, 180, 180));
  EXPECT_EQ(CIoViewChart::CrossColorOf(RGB(200, 200, 200)), RGB(230, 230, 230));
  EXPECT_EQ(CIoViewChart::CrossColorOf(RGB(170, 170, 170)), RGB(210, 210, 210));
  // a default that no formula computes with
  EXPECT_EQ(CIndexParamsDialog::ClampDefault(u"ma", 0.f, 1.f, 100.f), 2.f);
  EXPECT_EQ(CIndexParamsDialog::ClampDefault(u"kdj", 0.f, 0.f, 100.f), 1.f);
  EXPECT_EQ(CIndexParamsDialog::ClampDefault(u"kdj", 300.f, 1.f, 100.f), 100.f);
  EXPECT_EQ(CIndexParamsDialog::ValueText(-1000.f), CString());
  EXPECT_EQ(CIndexParamsDialog::ValueText(2.5f), CString(u"2.5"));
  EXPECT_EQ(CIndexParamsDialog::ValueText(12.f), CString(u"12"));
  EXPECT_EQ(CIoViewChart::GetSelfDrawTitle(30), CString(u"自画线"));

  ASSERT_TRUE(Start());
  CIoViewKLine* k = MakeKLine(900, 500);
  ASSERT_NE(k, nullptr);
  CMerch* m = Merch(1, "600003");
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  k->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        T_MerchNodeUserData* p = k->GetMainNode();
        return p && p->m_aKLinesFull.GetSize() >= 600 && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 10;
      },
      20000));
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  // a golden section from a high of 12.00 down to a later low of 10.00
  CSelfDrawNode n;
  n.m_eType = ESDTGoldSection;
  n.m_iTime1 = 100;
  n.m_fPrice1 = 12.f;
  n.m_iTime2 = 200;
  n.m_fPrice2 = 10.f;
  auto* line = new CSelfDrawCurve(k->m_pRegionMain, n);
  k->m_pRegionMain->AddSelfDrawCurve(line);
  k->m_pSelectedSelfDraw = line;
  k->m_pSelfDrawMenuRegion = k->m_pRegionMain;
  // its menu: the levels and the delete item with its title
  {
    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CIoViewChart::BuildSelfDrawMenu(menu, line);
    CString last;
    menu.GetMenuText(menu.GetMenuItemCount() - 1, last, MF_BYPOSITION);
    EXPECT_EQ(last, CString(u"删除[黄金分割线]"));
    menu.DestroyMenu();
  }
  ASSERT_EQ(k->m_pSelectedSelfDraw, line);
  k->SendMessage(WM_COMMAND, 8801, 0);
  EXPECT_EQ(line->GetNode().m_iExtend, 1);
  EXPECT_EQ(k->m_KLineParam.UseMaxTop, 1);
  EXPECT_NEAR(k->m_KLineParam.UseDefYMaxTop, 13.37f, 1e-4);
  // style commands and delete
  k->SendMessage(WM_COMMAND, 63081, 0);
  k->SendMessage(WM_COMMAND, 63084, 0);
  EXPECT_EQ(line->GetNode().m_siLineStyle, 1);
  EXPECT_EQ(line->GetNode().m_siLineThick, 3);
  k->SendMessage(WM_COMMAND, 33480, 0);
  EXPECT_EQ(k->m_pRegionMain->GetSelfDrawCurveNum(), 0);
  EXPECT_EQ(k->m_pSelectedSelfDraw, nullptr);
}

TEST_F(ChartBars, TheBrowseListStepsByMarketAndCodeAndStopsAtItsEnds) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = MakeKLine(900, 500);
  ASSERT_NE(k, nullptr);
  CArray<CMerch*> list;
  for (int i = 0; i < 3; ++i) list.Add(Merch(1, std::to_string(600010 + i)));
  list.Add(nullptr);
  k->SetBrowseList(list);
  ASSERT_TRUE(k->HasBrowseList());
  EXPECT_EQ(k->m_aLimitMerchs.size(), 3u);
  EXPECT_TRUE(k->IsMerchInBrowseList(list[1]));
  EXPECT_FALSE(k->IsMerchInBrowseList(nullptr));
  k->OnVDataMerchChanged(list[2]->m_iMarketId, list[2]->m_StrMerchCode, list[2]);
  EXPECT_EQ(k->NextBrowseMerch(false), list[2]);  // the last stays the last
  EXPECT_EQ(k->NextBrowseMerch(true), list[1]);
  k->OnVDataMerchChanged(list[0]->m_iMarketId, list[0]->m_StrMerchCode, list[0]);
  EXPECT_EQ(k->NextBrowseMerch(true), list[0]);  // the first stays the first
  // a merch outside the list drops it (the flag set), or is refused
  k->m_bDropBrowseList = 0;
  CMerch* outside = Merch(1, "600020");
  EXPECT_FALSE(k->CheckMerchInList(outside));
  EXPECT_TRUE(k->HasBrowseList());
  k->m_bDropBrowseList = 1;
  EXPECT_TRUE(k->CheckMerchInList(outside));
  EXPECT_FALSE(k->HasBrowseList());
}

TEST_F(ChartBars, PictureOfTheKLineViewWithItsBars) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = KLineWithBars(1000, 520);
  ASSERT_NE(k, nullptr);
  // the day period is checked, "分时" not
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  k->UpdateTopBarStates(m_pHost.get());
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  EXPECT_TRUE(k->m_mapBtnGeneral[32791].GetCheck());
  EXPECT_FALSE(k->m_mapBtnGeneral[0].GetCheck());
  EXPECT_GT(k->m_mapBottomBtn.size(), 5u);
  const auto shot = BarsPictureDir() / ("kline_bars_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(shot, "term_charts/kline_bars", {16, 4000}));
}

// 更多周期 opens a pull-down whose items are wide enough to read and click:
// 月线 chosen by mouse shows the month bars.
TEST_F(ChartBars, TheMorePeriodsPullDownOffersTheMonthQuarterAndYear) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = MakeKLine(1000, 500);
  ASSERT_NE(k, nullptr);
  CMerch* m = Merch(1, "600004");
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  auto click = [](HWND h, CPoint pt) {
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Pump();
  };
  click(k->m_hWnd, k->m_mapBtnGeneral[32804].GetRect().CenterPoint());
  ASSERT_NE(k->m_pDlgPullDown, nullptr);
  ASSERT_TRUE(k->m_pDlgPullDown->IsWindowVisible());
  CRect panel;
  k->m_pDlgPullDown->GetWindowRect(&panel);
  std::vector<CNCButton>& items = k->m_pDlgPullDown->GetButtons();
  ASSERT_EQ(items.size(), 3u);
  // each item holds its caption (two CJK glyphs of the 9-pt face, ~24 px) with room
  EXPECT_GE(panel.Width(), 60);
  for (CNCButton& b : items) {
    EXPECT_GE(b.GetRect().Width(), 60) << qtstr::ToUtf8(b.GetCaption());
    EXPECT_GE(b.GetRect().Height(), 20) << qtstr::ToUtf8(b.GetCaption());
  }
  EXPECT_EQ(qtstr::ToUtf8(items[0].GetCaption()), "月线");
  click(k->m_pDlgPullDown->m_hWnd, items[0].GetRect().CenterPoint());
  EXPECT_FALSE(k->m_pDlgPullDown->IsWindowVisible());
  EXPECT_EQ(k->GetKLineInterval(), ENTIMonth);
}

// The main title names the period and the adjustment in force, with no value.
TEST_F(ChartBars, TheMainTitleNamesTheAdjustmentInForce) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = KLineWithBars(1400, 500);
  ASSERT_NE(k, nullptr);
  const int oldMode = GetWeightMode();
  // the title names the adjustment and gives no value after the period
  const struct {
    int mode;
    const char* shown;
  } titles[] = {{0, " (前复权) "}, {1, " (后复权) "}, {2, ""}};
  // the mode chosen as a user does: a click on 复权 opens its menu (owned by
  // the view without a frame), a click on the item
  ASSERT_FALSE(k->m_mapBtnKLine[17].GetRect().IsRectEmpty());
  const CPoint button = k->m_mapBtnKLine[17].GetRect().CenterPoint();
  for (const auto& t : titles) {
    ASSERT_TRUE(ChooseMenuItem(k->m_hWnd, static_cast<UINT>(34807 + t.mode), [&] {
      k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
      k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
      Pump();
    })) << t.mode;
    Pump();
    ASSERT_EQ(GetWeightMode(), t.mode);
    k->RedrawAll();
    k->UpdateWindow();
    Pump();
    const std::vector<CString>& texts = k->m_pRegionMain->GetTitleTexts();
    ASSERT_FALSE(texts.empty());
    const std::string first = qtstr::ToUtf8(texts[0]);
    EXPECT_EQ(first, qtstr::ToUtf8(k->GetMainNode()->m_pKLinesShow->GetName()) + t.shown) << first;
    EXPECT_EQ(first.find(':'), std::string::npos) << first;
  }
  SetWeightMode(oldMode);
}

// A language switch names the merch in the main title in the new language.
TEST_F(ChartBars, ALanguageSwitchRenamesTheMainTitle) {
  ASSERT_TRUE(Start());
  CIoViewKLine* k = KLineWithBars(1000, 500);
  ASSERT_NE(k, nullptr);
  CMerch* m = k->m_pMerchXml;
  ASSERT_NE(m, nullptr);
  auto title = [&] { return k->GetMainNode()->m_pKLinesShow->GetName(); };
  const CString chinese = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
  EXPECT_EQ(title().Find(chinese), 0) << qtstr::ToUtf8(title());
  CLanguage::GetInistance().m_iLanguageId = 1033;
  const CString english = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
  ASSERT_FALSE(english.IsEmpty());
  ASSERT_NE(english, chinese);
  EXPECT_TRUE(k->OnUiUpdateMsg());
  EXPECT_EQ(title().Find(english), 0) << qtstr::ToUtf8(title());
}

// 调整指标参数 shows its labels and fields over the tab control made first.
TEST_F(ChartBars, TheIndicatorParametersDialogShowsItsFieldsOverItsTabs) {
  CFormulaLib* lib = CFormulaLib::instance();
  CFormularContent* ma = lib->GetFomular(u"MA");
  ASSERT_NE(ma, nullptr);
  CFormularContent* shown = lib->AllocContent(0, u"MA");
  ASSERT_NE(shown, nullptr);
  {
    CIndexParamsDialog dlg(ma, shown);
    ASSERT_TRUE(dlg.Create(IDD_INDEX_PARAMS, nullptr));
    dlg.ShowWindow(SW_SHOW);
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    chtest::Pump();
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    auto shot = [&](const char* name) {
      const auto f = dir / (std::string(name) + "_" + std::to_string(::getpid()) + ".png");
      qtest::RgbaImage img;
      EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, f.u16string().c_str()));
      EXPECT_TRUE(qtest::ReadPng(f, &img));
      return img;
    };
    const qtest::RgbaImage with = shot("index_params");
    // the first field: its pixels are its own (hidden, the picture there changes)
    CWnd* field = dlg.GetDlgItem(static_cast<int>(CIndexParamsDialog::kControls[0][0]));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->IsWindowVisible());
    CRect r;
    field->GetWindowRect(&r);
    CRect top;
    dlg.GetWindowRect(&top);
    r.OffsetRect(-top.left, -top.top);
    field->ShowWindow(SW_HIDE);
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    chtest::Pump();
    const qtest::RgbaImage without = shot("index_params_no_field");
    int differ = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) differ += std::memcmp(with.At(x, y), without.At(x, y), 3) != 0;
    EXPECT_GT(differ, r.Width() * r.Height() / 10) << r.left << "," << r.top << " " << r.Width() << "x" << r.Height();
    dlg.DestroyWindow();
  }
  lib->RemoveAlloc(0, shown);
}

}  // namespace

// A click on a field of 调整指标参数 puts the caret in it: the tab control
// under the fields takes the mouse only on its tabs.
TEST_F(ChartBars, AClickOnAParameterFieldFocusesItAndOneOnATabTurnsThePage) {
  CFormularContent* kdj = CFormulaLib::instance()->GetFomular(u"KDJ");
  ASSERT_NE(kdj, nullptr);
  CFormularContent own = *kdj;
  CIndexParamsDialog dlg(kdj, &own);
  ASSERT_TRUE(dlg.Create(IDD_INDEX_PARAMS));
  dlg.ShowWindow(SW_SHOW);
  Pump();
  auto click = [&](CPoint at) {
    dlg.ClientToScreen(&at);
    QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, at);
    QtInjectMouse(dlg.m_hWnd, WM_LBUTTONDOWN, at);
    QtInjectMouse(dlg.m_hWnd, WM_LBUTTONUP, at);
    Pump();
  };
  auto centreOf = [&](UINT id) {
    CRect rc;
    dlg.GetDlgItem(static_cast<int>(id))->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc.CenterPoint();
  };
  using C = CIndexParamsDialog;
  const UINT fields[] = {C::kControls[0][C::ECMin], C::kControls[0][C::ECDefault], C::kControls[2][C::ECMax],
                         C::kControls[1][C::ECDefault]};
  for (UINT id : fields) {
    click(centreOf(id));
    EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(static_cast<int>(id))->m_hWnd) << id;
  }
  // the typed value lands in the field clicked
  const UINT n = C::kControls[0][C::ECDefault];
  click(centreOf(n));
  dlg.SetDlgItemText(static_cast<int>(n), u"");
  QtInjectKey(::GetFocus(), '7', TRUE, u"7");
  QtInjectKey(::GetFocus(), '7', FALSE, nullptr);
  Pump();
  CString typed;
  dlg.GetDlgItemText(static_cast<int>(n), typed);
  EXPECT_EQ(typed, CString(u"7"));
  // the second tab still turns the page
  CTabCtrl* tab = static_cast<CTabCtrl*>(dlg.GetDlgItem(1000));
  CRect item;
  ASSERT_TRUE(tab->GetItemRect(1, &item));
  tab->ClientToScreen(&item);
  dlg.ScreenToClient(&item);
  click(item.CenterPoint());
  EXPECT_EQ(tab->GetCurSel(), 1);
  EXPECT_EQ(dlg.GetCurrentPage(), 1);
  dlg.DestroyWindow();
}
