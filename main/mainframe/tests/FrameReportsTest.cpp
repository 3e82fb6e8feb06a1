// The frame's market and block reports through the reports' port (a port of
// the test's own over the test views named as reports), and the frame side
// the reports ask for their charts' index merch.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BlockConfig.h"
#include "BlockDesc.h"
#include "Breed.h"
#include "MainFrameTestSupport.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MPIChildFrame.h"
#include "IoViewObject.h"
#include "PathFactory.h"

using namespace mftest;

namespace {

struct T_Shown {
  CIoViewBase* view;
  int kind, id, sort;
  INT_PTR merchs;
};

class CPortStandIn : public CReportPort {
 public:
  std::vector<T_Shown> shown;
  bool IsReport(CIoViewBase* p) override { return p && p->IsKindOf(RUNTIME_CLASS(CIoViewReport)); }
  std::vector<CIoViewBase*> locked;  // reports locked in their saved element
  bool IsLocked(CIoViewBase* p) override { return std::find(locked.begin(), locked.end(), p) != locked.end(); }
  bool ShowBlockEx(CIoViewBase* p, const T_BlockDesc& d, int iSort, int) override {
    shown.push_back({p, d.m_eType, d.m_iMarketId, iSort, d.m_aMerchs.GetSize()});
    names.push_back(d.m_StrBlockName);
    if (d.m_eType == 1) hasUserTab = true;
    return true;
  }
  bool SetBlock(CIoViewBase* p, const T_BlockDesc& d) override { return ShowBlockEx(p, d, -2, 0); }
  CIoViewBase* MakeFreshReport() override { return nullptr; }
  // the report's tabs of block kinds (kind 1 once a user block was shown)
  std::vector<int> kindsAsked;
  bool hasUserTab = false;
  std::vector<CString> names;  // the names of the sets shown
  int userTabSets = 0;
  bool SelectTabOfKind(CIoViewBase*, int iKind) override {
    kindsAsked.push_back(iKind);
    return iKind == 1 && hasUserTab;
  }
  void ShowUserBlockTabs(CIoViewBase*) override { ++userTabSets; }
};

// A main tool bar's block menu of its own.
class CToolBarBlocks : public CMainFrame::IMainToolBarBlocks {
 public:
  int GetBlockIdOfCommand(UINT nCmd) override { return nCmd == 47001 ? 4200 : -1; }
};

class FrameReports : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_pBefore = CReportPort::Get();
    CReportPort::Set(&m_Port);
    ASSERT_TRUE(CreateFrame());
    // market 31 "北岸市场" of two merchs, the block 4200 "储能" of one
    CMerchManager& mm = m_pHarness->Center().GetMerchManager();
    auto* breed = new CBreed;
    breed->m_iBreedId = 1;
    mm.AddBreed(breed);
    m_pMarket = new CMarket(*breed);
    m_pMarket->m_MarketInfo.m_iMarketId = 31;
    m_pMarket->m_MarketInfo.m_StrCnName = u"北岸市场";
    breed->AddMarket(m_pMarket);
    for (const char16_t* code : {u"B0001", u"B0002"}) {
      CMerchInfo info;
      info.m_iMarketId = 31;
      info.m_StrMerchCode = code;
      m_pMarket->AddMerch(info);
    }
    mm.m_mapBreedIndex.clear();
    CArray<CMerch*, CMerch*> one;
    one.Add(m_pMarket->m_MerchsPtr[0]);
    CBlockConfig::Instance()->AddCollection(5, u"主题");
    CBlockConfig::Instance()->AddBlock(5, 4200, u"储能", CBlockInfo::EBTNormal, one);
  }
  void TearDown() override {
    CBlockConfig::Instance()->Clear();
    CReportPort::Set(m_pBefore);
    MainFrameTest::TearDown();
  }
  CPortStandIn m_Port;
  CReportPort* m_pBefore = nullptr;
  CMarket* m_pMarket = nullptr;
};

TEST_F(FrameReports, TheHotKeysReportsReuseAReportAndAnUnknownIdOpensNothing) {
  CMPIChildFrame* page = OpenPage(1);
  CTestView* report = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport));
  m_pFrame->OpenBlockReport(4200, 0, 1);
  ASSERT_EQ(m_Port.shown.size(), 1u);
  EXPECT_EQ(m_Port.shown[0].view, report);
  EXPECT_EQ(m_Port.shown[0].kind, 4);
  EXPECT_EQ(m_Port.shown[0].id, 4200);
  EXPECT_EQ(m_Port.shown[0].merchs, 1);
  m_pFrame->OpenMarketReport(31, -1, 1);
  ASSERT_EQ(m_Port.shown.size(), 2u);
  EXPECT_EQ(m_Port.shown[1].kind, 0);
  EXPECT_EQ(m_Port.shown[1].id, 31);
  EXPECT_EQ(m_Port.shown[1].sort, -1);
  // neither a market nor a block
  m_pFrame->OpenBlockReport(9999, 0, 1);
  m_pFrame->OpenMarketReport(9999, 0, 1);
  EXPECT_EQ(m_pFrame->OpenMarketOrBlock(9999), nullptr);
  EXPECT_EQ(m_Port.shown.size(), 2u);
  // a tab's market through the frame's choice of report
  EXPECT_EQ(m_pFrame->OpenMarketOrBlock(31), report);
  ASSERT_EQ(m_Port.shown.size(), 3u);
  EXPECT_EQ(m_Port.shown[2].kind, 0);
}

TEST_F(FrameReports, AReportOnAnotherPageComesForward) {
  CMPIChildFrame* first = OpenPage(1);
  CTestView* report = AddView(PaneOf(first), RUNTIME_CLASS(CIoViewReport));
  CMPIChildFrame* second = OpenPage(2);
  AddView(PaneOf(second), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_EQ(m_pFrame->GetActiveChildFrame(), second);
  m_pFrame->OpenMarketReport(31, 0, 1);
  Pump();
  ASSERT_EQ(m_Port.shown.size(), 1u);
  EXPECT_EQ(m_Port.shown[0].view, report);
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), first);
}

TEST_F(FrameReports, TheChartsFollowTheIndexOnlyWhenBothAreThere) {
  CMPIChildFrame* page = OpenPage(3);
  CQintorView* pane = PaneOf(page);
  CTestView* report = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  CTestView* kline = AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  CReportFrameSide* side = CReportFrameSide::Get();
  ASSERT_NE(side, nullptr);
  CMerch* index = m_pMarket->m_MerchsPtr[1];
  side->ShowIndexMerch(report, index);
  EXPECT_NE(m_pFrame->GetGroupMerch(kline->GetGroupId()), index);
  AddView(pane, RUNTIME_CLASS(CIoViewTrend));
  side->ShowIndexMerch(report, index);
  EXPECT_EQ(m_pFrame->GetGroupMerch(kline->GetGroupId()), index);
}

TEST_F(FrameReports, ReportMenuCommandsPickATabClassOrOpenTheBoundSet) {
  CMPIChildFrame* page = OpenPage(1);
  AddView(PaneOf(page), RUNTIME_CLASS(CIoViewKLine));
  // the frame's block menu binds 46900 to market 31 and 46950 to block 4200
  CArray<T_BlockMenuInfo> menu;
  menu.Add(T_BlockMenuInfo{u"北岸", 0, -1});
  menu.Add(T_BlockMenuInfo{u"北岸市场", 46900, 31});
  menu.Add(T_BlockMenuInfo{u"储能", 46950, 4200});
  m_pFrame->SetBlockMenuInfos(menu);
  struct Case {
    UINT cmd;
    int kind, id;  // the set shown; -1: none
  };
  const Case cases[] = {{46900, 0, 31}, {46950, 4, 4200}, {47000, -1, -1}, {47001, -1, -1}};
  for (const Case& c : cases) {
    m_Port.shown.clear();
    m_pFrame->SendMessage(WM_COMMAND, c.cmd, 0);
    Pump();
    if (c.kind < 0) {
      EXPECT_TRUE(m_Port.shown.empty()) << c.cmd;
      continue;
    }
    ASSERT_EQ(m_Port.shown.size(), 1u) << c.cmd;
    EXPECT_EQ(m_Port.shown[0].kind, c.kind) << c.cmd;
    EXPECT_EQ(m_Port.shown[0].id, c.id) << c.cmd;
  }
  // the main tool bar's own binding, once its library installs one
  CToolBarBlocks bar;
  CMainFrame::SetMainToolBarBlocks(&bar);
  m_Port.shown.clear();
  m_pFrame->SendMessage(WM_COMMAND, 47001, 0);
  m_pFrame->SendMessage(WM_COMMAND, 46900, 0);
  CMainFrame::SetMainToolBarBlocks(nullptr);
  ASSERT_EQ(m_Port.shown.size(), 1u);
  EXPECT_EQ(m_Port.shown[0].id, 4200);
  // a tab class: the active page gets a report switched to it
  m_pFrame->SendMessage(WM_COMMAND, 46085, 0);
  auto* report = dynamic_cast<CIoViewReport*>(m_pFrame->FindReportView(true));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->tabClasses, std::vector<int>{5});
  EXPECT_EQ(m_Port.userTabSets, 0);
  // the user-block class also builds the user-block tabs
  m_pFrame->SendMessage(WM_COMMAND, 46089, 0);
  EXPECT_EQ(report->tabClasses, (std::vector<int>{5, 9}));
  EXPECT_EQ(m_Port.userTabSets, 1);
  // a locked page gets no report
  CMPIChildFrame* locked = OpenPage(2);
  AddView(PaneOf(locked), RUNTIME_CLASS(CIoViewKLine));
  locked->SetLockSplit(TRUE);
  m_pFrame->SendMessage(WM_COMMAND, 46082, 0);
  EXPECT_EQ(m_pFrame->FindReportView(true), nullptr);
}

// A report locked in its saved element is never the one found for another
// set: the other report of the page is, and with only locked ones, none.
TEST_F(FrameReports, ALockedReportIsNotFoundForReuse) {
  CMPIChildFrame* page = OpenPage(1);
  CIoViewBase* first = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport));
  CIoViewBase* second = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(m_pFrame->FindReportView(true), second);  // the last made comes first
  m_Port.locked = {second};
  EXPECT_EQ(m_pFrame->FindReportView(true), first);
  EXPECT_EQ(m_pFrame->FindReportView(false), first);
  m_Port.locked = {first, second};
  EXPECT_EQ(m_pFrame->FindReportView(true), nullptr);
}

TEST_F(FrameReports, TheUserBlockReportShowsTheReportsTabOrTheFirstBlockOfTheFile) {
  CMPIChildFrame* page = OpenPage(1);
  CTestView* report = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport));
  const std::string path =
      qtsys::NativePath(CPathFactory::GetUserBlocksFileFullName(m_pHarness->Center().GetUserName()).GetString());
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  auto write = [&](const char* text) { std::ofstream(path, std::ios::binary) << text; };
  // a file that starts with something else, a broken one, one nested too deep: nothing shown
  std::string deep = "<XMLDATA><block name=\"深\">";
  for (int i = 0; i < 100000; ++i) deep += "<a b=\"/>\">";
  for (const std::string& text : {std::string("<XMLDATA><merch name=\"甲\"/><block name=\"乙\"/></XMLDATA>"),
                                  std::string("<XMLDATA><block name="), "<?x >" + deep + "?>", deep}) {
    write(text.c_str());
    m_pFrame->OpenUserBlockReport();
    EXPECT_TRUE(m_Port.shown.empty()) << text.substr(0, 60);
  }
  write(
      "<XMLDATA><block name=\"青禾自选\"><merch market=\"31\" code=\"B0001\"/></block><block name=\"丙\"/></XMLDATA>");
  m_pFrame->OpenUserBlockReport();
  ASSERT_EQ(m_Port.shown.size(), 1u);
  EXPECT_EQ(m_Port.shown[0].view, report);
  EXPECT_EQ(m_Port.shown[0].kind, 1);
  EXPECT_EQ(m_Port.names[0], CString(u"青禾自选"));
  EXPECT_EQ(m_Port.kindsAsked.back(), 1);
  // the report's own user-block tab is taken as it is
  m_pFrame->OpenUserBlockReport();
  EXPECT_EQ(m_Port.shown.size(), 1u);
}

// The analysis menus over a registry of their own: masks of 1, 0 and 2, the
// phase sort and a report.
class AnalysisMenus : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(static_cast<int>(std::size(kRows)), kRows);
    ASSERT_TRUE(CreateFrame());
  }
  static std::vector<UINT> Ids(CMenu* pMenu) {
    std::vector<UINT> out;
    for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i) out.push_back(pMenu->GetMenuItemID(i));
    return out;
  }
  static inline const T_IoViewObject kRows[] = {
      T_IoViewObject(33351, 0, 0, u"分时走势", u"分時走勢", u"分时走势", u"分", u"", u"IoViewTrend", 1,
                     RUNTIME_CLASS(CIoViewTrend), 0, 1),
      T_IoViewObject(33352, 0, 0, u"Ｋ线分析", u"Ｋ線分析", u"Ｋ线分析", u"K", u"", u"IoViewKLine", 1,
                     RUNTIME_CLASS(CIoViewKLine), 0, 0),
      T_IoViewObject(33376, 0, 0, u"阶段排行", u"階段排行", u"阶段排行", u"阶", u"", u"IoViewPhaseSort", 1,
                     RUNTIME_CLASS(CIoViewDetail), 0, -1),
      T_IoViewObject(33357, 0, 0, u"财富追踪", u"財富追蹤", u"财富追踪", u"财", u"", u"IoViewDetail", 4,
                     RUNTIME_CLASS(CIoViewDetail), 0, 2),
      T_IoViewObject(33358, 0, 1, u"报价列表", u"報價列表", u"报价列表", u"报", u"", u"IoViewReport", 2,
                     RUNTIME_CLASS(CIoViewReport), 1, -1),
  };
};

TEST_F(AnalysisMenus, ViewTypesByMaskAndTheFixedListSwapUnderTheAnalysisItem) {
  // kind 0: the types the data centre offers, without the reports and 33376
  EXPECT_EQ(Ids(m_pFrame->GetAnalysisMenu(0)), (std::vector<UINT>{33351, 33357}));
  // kind 1: the fixed commands the registry knows, then the four fixed items
  EXPECT_EQ(Ids(m_pFrame->GetAnalysisMenu(1)), (std::vector<UINT>{33351, 33352, 33376, 46029, 0, 46071, 46072}));
  CString text;
  m_pFrame->GetAnalysisMenu(1)->GetMenuText(2, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString(u"阶段排行"));
  // the frame's analysis item takes the menu of the page's lock and keeps its place
  CNewMenu& bar = m_pFrame->GetMainMenu();
  CMenu placeholder;
  placeholder.CreatePopupMenu();
  bar.InsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(placeholder.Detach()), u"分析(&F)");
  const UINT count = bar.GetMenuItemCount();
  for (BOOL lock : {TRUE, TRUE, FALSE}) {
    m_pFrame->RebuildAnalysisMenu(lock);
    EXPECT_EQ(bar.GetMenuItemCount(), count);
    CMenu* sub = bar.GetSubMenu(1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_hMenu, m_pFrame->GetAnalysisMenu(lock)->m_hMenu);
    bar.GetMenuText(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(u"分析(&F)"));
  }
}

}  // namespace
