// The main frame's page side over real page files: the user's default page
// opened at session start, the chart-page cycle (mainland and Hong Kong), the
// step back through the page history, the exit preparation that saves pages
// and keeps the resident page, and a workspace written and applied through
// the frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "MainFrameTestSupport.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "WorkspaceFile.h"

namespace {

using namespace mftest;

std::string PageFile(const char* pszType) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
             "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"ChildFrame\">"
             "<ChildFrame GroupId=\"1\" showCmd=\"3\"><QintorView><IoViewManager GroupId=\"1\">"
             "<IoView IoViewType=\"") +
         pszType + "\"/></IoViewManager></QintorView></ChildFrame></XMLDATA>";
}

class Pages : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    const struct {
      const char* name;
      const char* type;
    } kPages[] = {{"行情", "IoViewReport"},      {"分时走势", "IoViewTrend"}, {"K线分析", "IoViewKLine"},
                  {"闪电图", "IoViewKLine"},     {"港股分时", "IoViewTrend"}, {"港股K线", "IoViewKLine"},
                  {"港股闪电图", "IoViewKLine"}, {"甲页", "IoViewDetail"}};
    for (const auto& p : kPages)
      ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace" / (std::string(p.name) + ".pgf"), PageFile(p.type)));
    ASSERT_TRUE(CreateFrame());
    m_hk.market.m_MarketInfo.m_iMarketType = 6;
  }
  void TearDown() override {
    CPgfManager::DestroyInstance();
    MainFrameTest::TearDown();
  }
  CString ActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    return f ? f->GetPgfName() : CString(u"<none>");
  }
  int Frames() {
    int n = 0;
    for (HWND c = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      n += DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(c)) != nullptr;
    return n;
  }
  // Gives the active page's view a merch.
  void GiveMerch(CMerch* pMerch) {
    CIoViewBase* v = m_pFrame->GetPageActiveIoView(nullptr);
    ASSERT_NE(v, nullptr);
    v->OnVDataMerchChanged(0, u"600001", pMerch);
    v->ActivateIoView(CString());
    Pump();
  }
  calchubtest::T_LooseMerch m_mainland, m_hk;
};

TEST_F(Pages, TheSessionOpensTheDefaultPageFromItsFile) {
  CMPIChildFrame* f = m_pFrame->StartUserPages(u"lin.mo");
  ASSERT_NE(f, nullptr);
  Pump();
  EXPECT_EQ(f->GetPgfName(), CString(u"行情"));
  EXPECT_EQ(ActivePage(), CString(u"行情"));
  EXPECT_FALSE(m_pFrame->IsLoadingWorkspace());
  EXPECT_TRUE(f->IsReady());
  CIoViewBase* v = m_pFrame->GetPageActiveIoView(f);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->IsKindOf(RUNTIME_CLASS(CIoViewReport)));
  EXPECT_TRUE(m_pFrame->IsResidentPage(f));
  // the default page again: the same frame
  EXPECT_EQ(m_pFrame->OpenDefaultPage(), f);
  EXPECT_EQ(Frames(), 1);
}

TEST_F(Pages, TheChartPageCycleGoesTrendKLineTickAndTheHongKongPagesForAHongKongMerch) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"分时走势"), nullptr);
  Pump();
  GiveMerch(&m_mainland.merch);
  EXPECT_EQ(m_pFrame->SwitchChartPageOf(nullptr), 33352);
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  GiveMerch(&m_mainland.merch);
  EXPECT_EQ(m_pFrame->SwitchChartPageOf(nullptr), 33353);
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"闪电图"));
  GiveMerch(&m_mainland.merch);
  EXPECT_EQ(m_pFrame->SwitchChartPageOf(nullptr), 33351);
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"分时走势"));

  // a Hong Kong merch on 港股K线 goes on to 港股闪电图
  ASSERT_NE(m_pFrame->OpenPage(u"港股K线"), nullptr);
  Pump();
  GiveMerch(&m_hk.merch);
  EXPECT_EQ(m_pFrame->SwitchChartPageOf(nullptr), 33390);
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"港股闪电图"));
  // without a merch nothing happens
  GiveMerch(nullptr);
  EXPECT_EQ(m_pFrame->SwitchChartPageOf(nullptr), 0);
}

TEST_F(Pages, EnterOnAChartPaneGoesOnToTheNextChartPageAndElsewhereNothingMoves) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  auto enter = [&] {
    CQintorView* pane = DYNAMIC_DOWNCAST(CQintorView, m_pFrame->GetActiveQintorView());
    ASSERT_NE(pane, nullptr);
    MSG msg{pane->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(pane->PreTranslateMessage(&msg));
    Pump();
  };
  // the default page's report: Enter is swallowed and the page stays
  GiveMerch(&m_mainland.merch);
  enter();
  EXPECT_EQ(ActivePage(), CString(u"行情"));
  ASSERT_NE(m_pFrame->OpenPage(u"分时走势"), nullptr);
  Pump();
  GiveMerch(&m_mainland.merch);
  enter();
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
}

TEST_F(Pages, ViewCommandsOpenTheirNamedPagesAndWithoutThePageNothingOpens) {
  std::filesystem::remove(InstallDir() / "workspace/热点挖掘.pgf");  // the starry view's page gone
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  GiveMerch(&m_mainland.merch);
  const int frames = Frames();
  // a page nobody has and that is not made: nothing opens
  EXPECT_FALSE(m_pFrame->OpenIoViewByCmd(33368));
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"行情"));
  EXPECT_EQ(Frames(), frames);
  // the K-line command: its system page with its view brought forward
  EXPECT_TRUE(m_pFrame->OpenIoViewByCmd(33352));
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  CIoViewBase* active = m_pFrame->GetActiveIoView();
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->IsKindOf(RUNTIME_CLASS(CIoViewKLine)));
  EXPECT_EQ(active->GetIoViewMerch(), &m_mainland.merch);
}

TEST_F(Pages, AViewByCommandIsBroughtForwardFromTheOtherChartPageWithTheMerch) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"分时走势"), nullptr);
  Pump();
  GiveMerch(&m_mainland.merch);
  // the trend page has no K-line view: the K-line page opens and its view takes the merch
  EXPECT_TRUE(m_pFrame->ShowIoViewOfCmd(33352, 0));
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  CIoViewBase* kline = m_pFrame->GetPageActiveIoView(nullptr);
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(kline->GetIoViewMerch(), &m_mainland.merch);
  // a view found on another open page; a merch the market tree does not hold changes nothing
  ASSERT_NE(m_pFrame->OpenPage(u"甲页"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  Pump();
  EXPECT_TRUE(m_pFrame->ShowIoViewOfCmd(33357, 0));
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"甲页"));
  m_pFrame->ShowMerchByCode(0, u"999999", 33352);
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"甲页"));
}

TEST_F(Pages, ClosingTheActivePageReopensThePreviousOne) {
  CPgfManager* m = CPgfManager::Instance();
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  CArray<T_PgfInfo> h;
  m->CopyPgfHistory(h);
  ASSERT_EQ(h.GetSize(), 1);
  m_pFrame->CloseActivePageBack();  // one entry: the page stays
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"行情"));
  ASSERT_NE(m->OpenPgf(u"甲页", 0, 0, u"", 0), nullptr);
  ASSERT_NE(m->OpenPgf(u"K线分析", 0, 0, u"", 0), nullptr);
  Pump();
  m_pFrame->CloseActivePageBack();
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"甲页"));
  EXPECT_EQ(Frames(), 2);
  m->CopyPgfHistory(h);
  EXPECT_EQ(h.GetSize(), 2);
}

TEST_F(Pages, ExitSavesThePagesWithoutTheSignOnBinderAndKeepsTheResidentPage) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"甲页"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"K线分析"), nullptr);
  Pump();
  ASSERT_EQ(m_pDoc->m_pSignonHelper, nullptr);
  int offers = 0;
  m_pFrame->SetOfflineOffer([&] { return ++offers, false; });
  m_pFrame->PrepareExit();
  Pump();
  EXPECT_EQ(m_pFrame->GetExitPreparations(), 1);
  const auto priv = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2);
  EXPECT_TRUE(std::filesystem::exists(priv / "甲页.pgf"));
  EXPECT_TRUE(std::filesystem::exists(priv / "K线分析.pgf"));
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(ActivePage(), CString(u"行情"));
  // the question: asked unless a restart is under way; "stay" keeps the frame
  int asked = 0;
  m_pFrame->SetExitQuestion([&] { return ++asked, 0; });
  EXPECT_FALSE(m_pFrame->ConfirmExit());
  m_pFrame->SetExitQuestion([&] { return ++asked, 2; });
  EXPECT_TRUE(m_pFrame->ConfirmExit());
  EXPECT_EQ(m_pApp->m_bRestart, 1);
  EXPECT_TRUE(m_pFrame->ConfirmExit());
  EXPECT_EQ(asked, 2);
}

// The terminal is closed while the warning about a page with too many views
// is still open (the window system's close goes to the disabled frame): the
// warning ends first, the page it belongs to is built whole, then the frame
// goes.
TEST_F(Pages, ClosedWhileAPageWarningIsOpenTheWarningEndsBeforeTheFrameGoes) {
  const auto priv = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2);
  std::string views;
  for (int i = 0; i <= CPgfManager::kMaxPageViews; ++i) views += "<IoView IoViewType=\"IoViewDetail\"/>";
  std::string huge = PageFile("IoViewDetail");
  huge.replace(huge.find("<IoView "), huge.find("</IoViewManager>") - huge.find("<IoView "), views);
  std::filesystem::create_directories(priv);
  ASSERT_TRUE(qtest::WriteFile(priv / "甲页.pgf", huge));
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  m_pFrame->SetExitQuestion([] { return 1; });
  m_pFrame->SetOfflineOffer([] { return false; });
  const HWND frame = m_pFrame->m_hWnd;
  ::PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);  // taken by the warning's own loop
  CMPIChildFrame* page = m_pFrame->OpenPage(u"甲页");
  ASSERT_TRUE(::IsWindow(frame)) << "the frame went while the page was being built";
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(::IsWindow(page->m_hWnd));
  EXPECT_EQ(page->GetPgfName(), CString(u"甲页"));
  EXPECT_TRUE(std::filesystem::exists(priv / "甲页.pgf.bak"));
  for (int i = 0; i < 50 && ::IsWindow(frame); ++i) Pump();
  EXPECT_FALSE(::IsWindow(frame)) << "the close asked is carried out";
  if (!::IsWindow(frame)) m_pFrame = nullptr;
}

// Stands in for the tool-bar library's bar: what the frame hands it.
struct CRecordingTabBar : CMainFrame::IPageTabBar {
  std::vector<std::string> calls;
  void AddPageTab(const CString& StrName) override { calls.push_back("tab " + qtstr::ToUtf8(StrName)); }
  void CheckPageButton(const CString& StrName) override { calls.push_back("button " + qtstr::ToUtf8(StrName)); }
};

TEST_F(Pages, OpenedPagesMarkTheirTabOnTheCaptionBar) {
  CRecordingTabBar bar;
  CMainFrame::SetPageTabBar(&bar);
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"甲页"), nullptr);
  Pump();
  EXPECT_EQ(m_pFrame->GetMarkedPageTab(), CString(u"甲页"));
  ASSERT_FALSE(bar.calls.empty());
  EXPECT_EQ(bar.calls.back(), "tab 甲页");
  EXPECT_NE(std::find(bar.calls.begin(), bar.calls.end(), "tab 行情"), bar.calls.end());
  // the page already open: marked again, no second frame
  const int frames = Frames();
  bar.calls.clear();
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  Pump();
  EXPECT_EQ(Frames(), frames);
  EXPECT_EQ(m_pFrame->GetMarkedPageTab(), CString(u"行情"));
  EXPECT_NE(std::find(bar.calls.begin(), bar.calls.end(), "tab 行情"), bar.calls.end());
  CMainFrame::SetPageTabBar(nullptr);
}

TEST_F(Pages, AWorkspaceOfTheFrameRoundTripsAndAReadOnlyOneIsKept) {
  for (int g : {2, 3}) OpenPage(g);
  Pump();
  const std::string path = (InstallDir() / "甲.wsp").string();
  const CString text = m_pFrame->SaveWorkspace(path.c_str(), u"我的版面", u"1.0.0.2");
  EXPECT_NE(text.Find(u"WindowCounts=\"2\""), -1);
  EXPECT_EQ(GetWorkspaceShowName(path.c_str()), CString(u"我的版面"));
  for (HWND c = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); c;) {
    HWND next = ::GetWindow(c, GW_HWNDNEXT);
    ::SendMessageW(c, WM_CLOSE, 0, 0);
    c = next;
  }
  Pump();
  ASSERT_EQ(Frames(), 0);
  ASSERT_EQ(m_pFrame->LoadWorkspaceXml(path.c_str()), 1);
  Pump();
  EXPECT_EQ(Frames(), 2);
  EXPECT_FALSE(m_pFrame->IsLoadingWorkspace());
  ASSERT_TRUE(SetWorkspaceReadOnly(path.c_str(), TRUE));
  const std::string before = qtest::ReadFile(path);
  EXPECT_FALSE(m_pFrame->SaveCurrentWorkspace(u"", u"", path.c_str()));
  EXPECT_EQ(qtest::ReadFile(path), before);
  EXPECT_EQ(m_pFrame->LoadWorkspaceXml((InstallDir() / "无.wsp").string().c_str()), 0);
  EXPECT_FALSE(m_pFrame->IsLoadingWorkspace());
}

}  // namespace
