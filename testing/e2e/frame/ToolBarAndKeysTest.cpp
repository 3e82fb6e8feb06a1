// The tool bar and the function keys in the running terminal: the main frame
// logged in to the loopback quote server, the shipped pages, the program's own
// views; buttons clicked on the tool bar itself, keys through the frame's pump.
#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "FormulaLib.h"
#include "IoViewFenJiaBiao.h"
#include "IoViewKLine.h"
#include "IoViewTimeSale.h"
#include "IoViewTrend.h"
#include "IoViewManager.h"
#include "IoViewReport.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "WinApp.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

class FrameToolBarAndKeys : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    fs::create_directories(InstallDir() / "workspace");
    for (const auto& e : fs::directory_iterator(qtest::SourceDir() / "resources/workspace"))
      if (e.path().extension() == ".pgf")
        fs::copy_file(e.path(), InstallDir() / "workspace" / e.path().filename(), fs::copy_options::overwrite_existing);
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);  // the program's own views
    const fs::path index = qtstr::ToUtf8(CPathFactory::GetSysIndexFileFullName());
    fs::create_directories(index.parent_path());
    fs::copy_file(qtest::SourceDir() / "platform/formulakit/data/sys_index.xml", index,
                  fs::copy_options::overwrite_existing);
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    m_Quotes.Market().RunTodayTo(peers::QuoteMarket::kToday + 34200 + 3600);  // 10:30
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    ASSERT_NE(m_pFrame->StartUserPages(m_pHarness->Center().GetUserName()), nullptr);
    mftest::Pump();
    CMerch* m = nullptr;
    ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"600003", 1, m) && m);
    m_pMerch = m;
  }
  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    CFormulaLib::DelInstance();
    MainFrameTest::TearDown();
  }
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        30000);
  }
  template <class T>
  T* Find() {
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = views.GetSize() - 1; i >= 0; --i)
      if (auto* v = dynamic_cast<T*>(views[i]); v && v->GetParentChildFrame() == m_pFrame->GetActiveChildFrame())
        return v;
    return nullptr;
  }
  // The report of the default page, with a merch chosen as a click on its row chooses it.
  CIoViewBase* ChooseInReport(CMerch* pMerch) {
    CIoViewBase* report = m_pFrame->FindReportView(true);
    if (!report) return nullptr;
    // after the report's own first choice (its first row, once its rows came)
    WaitFor([&] { return report->GetIoViewMerch() != nullptr; });
    report->ActivateIoView(CString());
    if (auto* r = dynamic_cast<CIoViewReport*>(report)) r->SelectMerchRow(pMerch);
    m_pFrame->OnViewMerchChanged(report, pMerch, nullptr);
    mftest::Pump();
    return report;
  }
  void Click(UINT nId) {
    CToolBar& bar = m_pFrame->GetTopToolBar();
    CRect rc;
    bar.GetItemRect(bar.CommandToIndex(nId), &rc);
    const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar.SendMessage(WM_LBUTTONUP, 0, at);
    mftest::Pump();
  }
  bool Key(CWnd* pFocus, int vk) {
    MSG m{};
    m.hwnd = pFocus->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = static_cast<WPARAM>(vk);
    const bool taken = AfxPreTranslateMessage(&m) != FALSE;
    mftest::Pump();
    return taken;
  }
  int Pages() const {
    int n = 0;
    for (HWND h = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  }
  CString ActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    return f ? f->GetPgfName() : CString(u"-");
  }
  static bool Shows(CIoViewChart* pChart, const CString& StrCode) {
    T_MerchNodeUserData* p = pChart ? pChart->GetMainNode() : nullptr;
    return p && p->m_pMerchNode && p->m_pMerchNode->m_StrMerchCode == StrCode;
  }

  peers::QuoteServer m_Quotes{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
  CMerch* m_pMerch = nullptr;
};

TEST_F(FrameToolBarAndKeys, TheViewButtonsOpenTheirPagesWithTheChosenMerch) {
  ASSERT_NE(ChooseInReport(m_pMerch), nullptr);
  Click(33351);
  EXPECT_EQ(ActivePage(), CString(u"分时走势"));
  EXPECT_TRUE(WaitFor([&] { return Shows(Find<CIoViewTrend>(), u"600003"); }));
  // the trend page as the button shows it, for a person to look at
  m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const fs::path pictures = qtest::ProgramDir().parent_path() / "test-pictures";
  fs::create_directories(pictures);
  EXPECT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, (pictures / "e2e_frame_trend_page.png").u16string().c_str()));

  Click(33352);
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  EXPECT_TRUE(WaitFor([&] { return Shows(Find<CIoViewKLine>(), u"600003"); }));

  Click(33358);
  EXPECT_EQ(ActivePage(), CString(u"报价列表"));

  // a new empty page, then its full screen and back
  const int before = Pages();
  Click(57648);
  EXPECT_EQ(Pages(), before + 1);
  ASSERT_TRUE(m_pFrame->OpenDefaultPage());
  mftest::Pump();
  CMPIChildFrame* page = m_pFrame->GetActiveChildFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->IsF9Max());
  Click(34005);
  EXPECT_TRUE(page->IsF9Max());
  Click(34005);
  EXPECT_FALSE(page->IsF9Max());
}

TEST_F(FrameToolBarAndKeys, TheFunctionKeysActOnTheChosenMerch) {
  CIoViewBase* report = ChooseInReport(m_pMerch);
  ASSERT_NE(report, nullptr);

  // F1: the time and sales of the merch
  EXPECT_TRUE(Key(report, VK_F1));
  CIoViewTimeSale* sales = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (sales = Find<CIoViewTimeSale>()) != nullptr; })) << qtstr::ToUtf8(ActivePage());
  if (sales) {
    CMerch* shown = sales->GetIoViewMerch();
    EXPECT_EQ(shown, m_pMerch) << (shown ? qtstr::ToUtf8(shown->m_StrMerchCode) : std::string("none"));
    EXPECT_TRUE(sales->IsWindowVisible());
  }

  // F2: the volume-by-price table on the chart page (the shipped chart pages
  // hold none: it opens as a tab beside the page's ticks)
  ASSERT_TRUE(m_pFrame->OpenDefaultPage());
  report = ChooseInReport(m_pMerch);
  EXPECT_TRUE(Key(report, VK_F2));
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  EXPECT_NE(Find<CIoViewFenJiaBiao>(), nullptr);

  // F3: the composite index in the trend
  EXPECT_TRUE(Key(report, VK_F3));
  EXPECT_EQ(ActivePage(), CString(u"分时走势"));
  EXPECT_TRUE(WaitFor([&] { return Shows(Find<CIoViewTrend>(), u"000001"); }));

  // F8 with the focus outside a K-line view: the K-line page's view takes its next period
  ASSERT_TRUE(m_pFrame->OpenDefaultPage());
  report = ChooseInReport(m_pMerch);
  CIoViewKLine* k = nullptr;
  for (INT_PTR i = 0; i < m_pFrame->GetIoViews().GetSize() && !k; ++i)
    k = dynamic_cast<CIoViewKLine*>(m_pFrame->GetIoViews()[i]);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Shows(k, u"600003"); }));
  const E_NodeTimeInterval was = k->GetKLineInterval();
  EXPECT_TRUE(Key(report, VK_F8));
  EXPECT_NE(k->GetKLineInterval(), was);
}

// A page asked for by a view command (a web page's "OpenTrendPgf", an index of the K-line menus): the
// command's system page with the merch, not the view pushed into the active pane.
TEST_F(FrameToolBarAndKeys, AViewPageOpensTheCommandsSystemPage) {
  CIoViewBase* report = ChooseInReport(m_pMerch);
  ASSERT_NE(report, nullptr);
  CIoViewManager* reportPane = report->GetOwnerManager();
  const int viewsThere = reportPane->GetViewCount();
  CIoViewBase* v = m_pFrame->OpenViewPage(33351, m_pMerch, false);
  ASSERT_NE(v, nullptr);
  EXPECT_NE(dynamic_cast<CIoViewTrend*>(v), nullptr);
  EXPECT_EQ(ActivePage(), CString(u"分时走势"));
  EXPECT_EQ(reportPane->GetViewCount(), viewsThere);
  EXPECT_TRUE(WaitFor([&] { return Shows(dynamic_cast<CIoViewTrend*>(v), u"600003"); }));
}

// The report's tab on the default page is there again after an exit and a new start.
TEST_F(FrameToolBarAndKeys, TheReportsTabIsKeptAcrossARestart) {
  auto* report = dynamic_cast<CIoViewReport*>(m_pFrame->FindReportView(true));
  ASSERT_NE(report, nullptr);
  ASSERT_GT(report->GetTabCount(), 3);
  report->SelectTab(3, false);
  mftest::Pump();
  ASSERT_EQ(report->GetCurTab(), 3);
  m_pFrame->SetExitQuestion([] { return 1; });
  m_pFrame->SetOfflineOffer([] { return false; });
  const CString user = m_pHarness->Center().GetUserName();  // the log-out forgets it
  m_pFrame->PrepareExit();
  m_pFrame->DestroyWindow();
  mftest::Pump();
  m_pFrame = nullptr;
  CPgfManager::DestroyInstance();
  ASSERT_TRUE(CreateFrame());
  ASSERT_NE(m_pFrame->StartUserPages(user), nullptr);
  mftest::Pump();
  report = dynamic_cast<CIoViewReport*>(m_pFrame->FindReportView(true));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetCurTab(), 3);
}

}  // namespace
