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
#include "FrameTest.h"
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

class FrameToolBarAndKeys : public e2eframe::CFrameTest {
 protected:
  FrameToolBarAndKeys() : CFrameTest({.bFreshFormulas = true}) {}
  void SetUp() override {
    CFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(m_pMerch = FindMerch(u"600003", 1), nullptr);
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

  CMerch* m_pMerch = nullptr;
};

TEST_F(FrameToolBarAndKeys, TheViewButtonsOpenTheirPagesWithTheChosenMerch) {
  ASSERT_NE(ChooseInReport(m_pMerch), nullptr);
  Click(33351);
  EXPECT_EQ(ActivePage(), CString(u"分时走势"));
  EXPECT_TRUE(WaitFor([&] { return Shows(OnActivePage<CIoViewTrend>(), u"600003"); }));
  // the trend page as the button shows it, for a person to look at
  EXPECT_TRUE(SaveFramePicture("e2e_frame_trend_page.png"));

  Click(33352);
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  EXPECT_TRUE(WaitFor([&] { return Shows(OnActivePage<CIoViewKLine>(), u"600003"); }));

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
  EXPECT_TRUE(WaitFor([&] { return (sales = OnActivePage<CIoViewTimeSale>()) != nullptr; })) << qtstr::ToUtf8(ActivePage());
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
  EXPECT_NE(OnActivePage<CIoViewFenJiaBiao>(), nullptr);

  // F3: the composite index in the trend
  EXPECT_TRUE(Key(report, VK_F3));
  EXPECT_EQ(ActivePage(), CString(u"分时走势"));
  EXPECT_TRUE(WaitFor([&] { return Shows(OnActivePage<CIoViewTrend>(), u"000001"); }));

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
  Restart();
  if (HasFatalFailure()) return;
  report = dynamic_cast<CIoViewReport*>(m_pFrame->FindReportView(true));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetCurTab(), 3);
}

}  // namespace
