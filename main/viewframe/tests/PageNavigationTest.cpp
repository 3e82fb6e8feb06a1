// The page navigation rules: system pages of view commands, the chart-page
// cycle, where a chosen merch goes, the step back through the page history,
// the exit plan, and closing every page but the resident one.
#include <gtest/gtest.h>

#include "PageNavigator.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "ViewFrameTestSupport.h"

namespace {

using namespace vftest;
using Nav = CPageNavigator;

TEST(PageNavigation, ViewCommandsOpenTheirSystemPages) {
  // clang-format off
  const struct { int cmd; const char16_t* page; } kCases[] = {
    {33351, u"分时走势"}, {33352, u"K线分析"}, {33353, u"闪电图"}, {33356, u"新闻资讯"}, {33358, u"报价列表"},
    {33376, u"阶段排行"}, {33377, u"套利K线"}, {33388, u"港股K线"}, {33389, u"港股分时"}, {33390, u"港股闪电图"},
    {33399, u"套利报价表"}, {33400, u"套利分时"}, {33355, u""}, {0, u""},
  };
  // clang-format on
  for (const auto& c : kCases) EXPECT_EQ(Nav::SysPageNameOfCommand(c.cmd), CString(c.page)) << c.cmd;
  EXPECT_EQ(Nav::RecentSysPageIndex(33388), 9);
  EXPECT_EQ(Nav::RecentSysPageIndex(33353), -1);
}

TEST(PageNavigation, TheChartPageCycleAndTheHongKongPages) {
  // clang-format off
  const struct { const char16_t* page; bool hk; int viewCmd; int target; } kCases[] = {
    {u"分时走势", false, 33358, 33352}, {u"K线分析", false, 0, 33353}, {u"闪电图", false, 0, 33351},
    {u"港股分时", true, 0, 33388}, {u"港股K线", true, 0, 33390}, {u"港股闪电图", true, 0, 33389},
    // off the cycle: the page of the view's own kind, else the trend page
    {u"行情", false, 33352, 33352}, {u"行情", false, 33353, 33353}, {u"行情", false, 33358, 33351},
    {u"行情", true, 33352, 33388}, {u"港股K线", false, 33352, 33352}, {u"k线分析", false, 0, 33351},
  };
  // clang-format on
  for (const auto& c : kCases)
    EXPECT_EQ(Nav::SwitchChartTarget(c.page, c.hk, c.viewCmd), c.target) << qtstr::ToUtf8(c.page) << c.hk;
}

TEST(PageNavigation, WhereAChosenMerchGoes) {
  using K = Nav::EViewKind;
  using A = Nav::ESelect;
  // clang-format off
  const struct { bool view; bool userOnly; const char16_t* page; K kind; bool hk; A action; int cmd; } kCases[] = {
    {false, false, u"行情", K::SelfTaking, false, A::ShowOnChartPages, 0},
    {true, true, u"我的页", K::ReportLike, false, A::ViewTakes, 0},
    {true, false, u"港股K线", K::SelfTaking, true, A::OpenChartPage, 33388},
    {true, false, u"港股分时", K::SelfTaking, false, A::ShowOnChartPages, 0},  // a mainland merch: its own pages
    {true, false, u"闪电图", K::ReportLike, false, A::OpenChartPage, 33353},
    {true, false, u"行情", K::SelfTaking, false, A::SelfTake, 0},
    {true, false, u"行情", K::SubViewHolder, false, A::HandToSubView, 0},
    {true, false, u"报价列表", K::ReportLike, false, A::ShowOnChartPages, 0},
    {true, false, u"套利K线", K::Container, true, A::HandToSubView, 0},
    // a web page that shows no merch, a system page or the user's own: the merch's chart pages
    {true, false, u"新闻资讯", K::ShowsNoMerch, false, A::ShowOnChartPages, 0},
    {true, true, u"AB盘分析", K::ShowsNoMerch, false, A::ShowOnChartPages, 0},
  };
  // clang-format on
  for (const auto& c : kCases) {
    const Nav::T_Select s = Nav::DecideSelectMerch(c.view, c.userOnly, c.page, c.kind, c.hk);
    EXPECT_EQ(s.eAction, c.action) << qtstr::ToUtf8(c.page);
    EXPECT_EQ(s.iCommand, c.cmd) << qtstr::ToUtf8(c.page);
  }
  EXPECT_TRUE(Nav::UsesContainerFirstView(u"行情", K::Container));
  EXPECT_FALSE(Nav::UsesContainerFirstView(u"报价列表", K::Container));
  EXPECT_EQ(Nav::ViewKindOfClass("CIoViewSort20"), K::ReportLike);
  EXPECT_EQ(Nav::ViewKindOfClass("CIoViewMultiCycleKline"), K::SubViewHolder);
  EXPECT_EQ(Nav::ViewKindOfClass("CIoViewBigLucky"), K::SelfTaking);
  EXPECT_EQ(Nav::ViewKindOfClass("CIoViewContainer"), K::Container);

  // the chart pages opened for a merch: the K-line page is always the last
  using V = std::vector<int>;
  EXPECT_EQ(Nav::ChartPagesToOpen(u"行情", false, false, false, false), V{33352});
  EXPECT_EQ(Nav::ChartPagesToOpen(u"行情", true, true, true, true), V{33388});
  EXPECT_EQ(Nav::ChartPagesToOpen(u"行情", false, true, false, true), (V{33351, 33353, 33352}));
  EXPECT_EQ(Nav::ChartPagesToOpen(u"闪电图", false, true, true, true), V{33353});
  EXPECT_EQ(Nav::ChartPagesToOpen(u"闪电图", true, false, true, false), (V{33388, 33388}));
}

TEST(PageNavigation, TheExitPlan) {
  Nav::T_ExitState s;
  s.bHasApp = s.bHasDoc = s.bHasCenter = true;
  s.StrUserName = u"lin.mo";
  s.bProbeMerchFound = true;
  s.bAfterMarketOpen = true;
  s.bLocalDataComplete = false;
  EXPECT_TRUE(Nav::PlanExit(s).bOfferOfflineData);
  // guests, offline log-ins and an empty user are never asked
  for (int i = 0; i < 3; ++i) {
    Nav::T_ExitState t = s;
    if (i == 0) t.bGuest = true;
    if (i == 1) t.bOfflineLogin = true;
    if (i == 2) t.StrUserName.Empty();
    EXPECT_FALSE(Nav::PlanExit(t).bOfferOfflineData) << i;
    EXPECT_TRUE(Nav::PlanExit(t).bSaveSchemesAndPages) << i;
  }
  Nav::T_ExitState before = s;
  before.bAfterMarketOpen = false;
  EXPECT_FALSE(Nav::PlanExit(before).bOfferOfflineData);
  before.bProbeMerchFound = false;  // without the probe only the completeness counts
  EXPECT_TRUE(Nav::PlanExit(before).bOfferOfflineData);
  before.bLocalDataComplete = true;
  EXPECT_FALSE(Nav::PlanExit(before).bOfferOfflineData);
  // without the sign-on binder the schemes and pages are still saved
  s.bUsagePending = true;
  const Nav::T_ExitPlan noBinder = Nav::PlanExit(s);
  EXPECT_TRUE(noBinder.bRun);
  EXPECT_TRUE(noBinder.bSaveSchemesAndPages);
  EXPECT_FALSE(noBinder.bUploadUsage);
  EXPECT_FALSE(noBinder.bSignOnSteps);
  s.bHasSignonBinder = true;
  EXPECT_TRUE(Nav::PlanExit(s).bUploadUsage);
  s.bHasDoc = false;
  EXPECT_FALSE(Nav::PlanExit(s).bRun);
  EXPECT_TRUE(Nav::NeedsExitQuestion(false, false, false));
  EXPECT_FALSE(Nav::NeedsExitQuestion(false, true, false));
}

class PageNavigationDesk : public ViewFrameTest {
 protected:
  void SetUp() override {
    ViewFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    const std::string page =
        "<XMLDATA version=\"1.0.0.1\" data=\"ChildFrame\"><ChildFrame GroupId=\"1\" showCmd=\"3\">"
        "<QintorView><IoViewManager GroupId=\"1\"><IoView IoViewType=\"IoViewPlace\" TABNAME=\"甲\"/>"
        "</IoViewManager></QintorView></ChildFrame></XMLDATA>";
    for (const char* n : {"行情", "甲页", "乙页", "丙页"})
      ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace" / (std::string(n) + ".pgf"), page));
    m = CPgfManager::Instance();
    m->SetFrameFactory(
        [this](const CString& name, int) { return m->BuildChildFrame(m_pTemplate, IDR_TEST_PAGE, name, nullptr); });
    m->SetUser(u"lin.mo");
  }
  void TearDown() override {
    CPgfManager::DestroyInstance();
    ViewFrameTest::TearDown();
  }
  std::vector<CString> Pages() {
    std::vector<CString> out;
    for (HWND c = ::GetWindow(m_pDesk->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(c))) out.push_back(f->GetPgfName());
    return out;
  }
  CPgfManager* m = nullptr;
};

TEST_F(PageNavigationDesk, BackThroughTheHistoryClosesTheActivePageAndOpensThePreviousOne) {
  T_PgfInfo target;
  ASSERT_NE(m->OpenPgf(u"甲页", 0, 0, u"一", 0), nullptr);
  EXPECT_FALSE(Nav::TakeBackTarget(*m, target));  // one entry: nothing happens
  CArray<T_PgfInfo> h;
  m->CopyPgfHistory(h);
  EXPECT_EQ(h.GetSize(), 1);
  ASSERT_NE(m->OpenPgf(u"乙页", 0, 0, u"二", 0), nullptr);
  CMPIChildFrame* last = m->OpenPgf(u"丙页", 0, 0, u"三", 0);
  ASSERT_NE(last, nullptr);
  Pump();
  ASSERT_TRUE(Nav::TakeBackTarget(*m, target));
  EXPECT_EQ(target.strName, CString(u"乙页"));
  EXPECT_EQ(target.strExtra, CString(u"二"));
  m->CopyPgfHistory(h);
  EXPECT_EQ(h.GetSize(), 2);
  // the frame's part: the active page saved and closed, the target opened without a new entry
  ASSERT_TRUE(m->SavePgf(last->GetPgfName(), last));
  last->PostMessage(WM_CLOSE);
  CMPIChildFrame* back = m->OpenPgf(target.strName, 0, 0, target.strExtra, 1);
  Pump();
  EXPECT_EQ(m_pDesk->MDIGetActive(), back);
  EXPECT_EQ(back->GetPgfName(), CString(u"乙页"));
  EXPECT_EQ(Pages().size(), 2u);
  m->CopyPgfHistory(h);
  EXPECT_EQ(h.GetSize(), 2);
}

TEST_F(PageNavigationDesk, ClosingAllPagesSavesThemAndKeepsTheResidentPage) {
  ASSERT_NE(m->OpenPgf(u"行情", 0, 0, u"", 0), nullptr);
  ASSERT_NE(m->OpenPgf(u"甲页", 0, 0, u"", 0), nullptr);
  ASSERT_NE(m->OpenPgf(u"乙页", 0, 0, u"", 0), nullptr);
  CMPIChildFrame* loose = OpenPage();  // a frame of no page
  ASSERT_NE(loose, nullptr);
  PaneWithViews(loose, {u"散"});
  Pump();
  EXPECT_EQ(Pages().size(), 4u);
  EXPECT_EQ(m->CloseAllButResident(), 3);
  Pump();
  EXPECT_EQ(Pages(), std::vector<CString>{u"行情"});
  const auto priv = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2);
  EXPECT_TRUE(std::filesystem::exists(priv / "甲页.pgf"));
  EXPECT_TRUE(std::filesystem::exists(priv / "乙页.pgf"));
  EXPECT_FALSE(std::filesystem::exists(priv / "行情.pgf"));  // the resident page is neither saved nor closed
}

}  // namespace
