// The bars of the running terminal: the main tool bar's row and group
// buttons, the shortcut-menu tool bar's periods and the drawing-line bar,
// over the shipped pages and the program's own views, the data centre logged
// in to the loopback quote server; buttons pressed with the mouse on the bars.
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>

#include "DlgName.h"
#include "DlgSDBar.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "FrameBars.h"
#include "Installation.h"
#include "IoViewKLine.h"
#include "IoViewNews.h"
#include "IoViewReport.h"
#include "IoViewTrend.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "NewTBChildWnd.h"
#include "NewTBWnd.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "SelectionInstall.h"
#include "StatusBarEx.h"
#include "ShortCutMenuToolBar.h"
#include "SysConfig.h"
#include "WebUrl.h"
#include "WindowInput.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

std::vector<CString> g_barBoxes;
int NoteBarBox(const CString& StrText, const CString&, UINT, int) {
  g_barBoxes.push_back(StrText);
  return IDOK;
}

class FrameBars : public e2eframe::CFrameTest {
 protected:
  FrameBars() : CFrameTest({.bShippedPages = false, .bFreshFormulas = true}) {}
  void OnInstalled() override {
    CSysConfig::Instance()->LoadToolBarItems(CString());
    CSysConfig::Instance()->LoadOldToolBarItems();
  }
  void SetUp() override {
    CFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(m_pMerch = FindMerch(u"600003", 1), nullptr);
  }
  void TearDown() override {
    if (CDlgSDBar* bar = CDlgSDBar::GetInstance(); bar && bar->GetSafeHwnd()) bar->DestroyWindow();
    CFrameTest::TearDown();
  }
  void OnFrameGone() override {
    CSysConfig::Instance()->m_aToolBarItems.clear();
    CSysConfig::Instance()->m_aOldToolBarItems.clear();
  }
  void ChooseInReport() { ASSERT_NE(CFrameTest::ChooseInReport(m_pMerch), nullptr); }
  // A press and release at the centre of a rectangle of a window.
  static void Press(CWnd* pWnd, const CRect& rc) {
    const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    pWnd->SendMessage(WM_MOUSEMOVE, 0, at);
    pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    pWnd->SendMessage(WM_LBUTTONUP, 0, at);
    mftest::Pump();
  }
  static CRect RectOf(std::vector<CNCButton>& aButtons, UINT nId) {
    for (CNCButton& b : aButtons)
      if (b.GetControlId() == nId) return b.GetRect();
    return CRect(0, 0, 0, 0);
  }

  CMerch* m_pMerch = nullptr;
};

TEST_F(FrameBars, TheMainToolBarsButtonsOpenTheirPagesWithTheChosenMerch) {
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(m_pFrame->HasTopToolBar());
  ChooseInReport();
  // the row's trend button: the trend page with the merch, and its button checked
  CNewTBChildWnd* row = bar->GetRow();
  Press(row, RectOf(bar->GetRowButtons(), 8001));
  EXPECT_EQ(ActivePage(), CString(u"分时走势"));
  EXPECT_TRUE(WaitFor([&] { return Shows(OnActivePage<CIoViewTrend>(), u"600003"); }));
  // the idle pass checks the page's button by the page's name
  bar->UpdateButtonStates();
  for (CNCButton& b : bar->GetRowButtons()) EXPECT_EQ(b.GetCheck() != FALSE, b.GetControlId() == 8001u);
  // the group's K-line button
  Press(bar, RectOf(bar->GetGroupButtons(), 11005));
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  EXPECT_TRUE(WaitFor([&] { return Shows(OnActivePage<CIoViewKLine>(), u"600003"); }));
  EXPECT_TRUE(SaveFramePicture("e2e_frame_bars.png"));
}

TEST_F(FrameBars, TheShortcutBarsPeriodsSwitchTheKLineView) {
  CShortCutMenuToolBar* bar = CFrameBars::Get().GetShortCutBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsWindowVisible());
  ChooseInReport();
  Press(bar, bar->GetButtons()[9017].GetRect());  // 周线图
  // the page's K-line view, or the one of the K-line page opened for it
  auto* k = dynamic_cast<CIoViewKLine*>(m_pFrame->FindIoViewByCmd(33352, nullptr, false, false, -1));
  ASSERT_NE(k, nullptr) << qtstr::ToUtf8(ActivePage());
  EXPECT_TRUE(WaitFor([&] { return k->GetKLineInterval() == ENTIWeek; }));
  Press(bar, bar->GetButtons()[9016].GetRect());  // 日线图
  EXPECT_TRUE(WaitFor([&] { return k->GetKLineInterval() == ENTIDay; }));
  // its drawing-line button shows the bar over the K-line view
  Press(bar, bar->GetButtons()[9008].GetRect());
  ASSERT_NE(CDlgSDBar::GetInstance(), nullptr);
  EXPECT_TRUE(CDlgSDBar::GetInstance()->IsWindowVisible());
}

// 存 (保存K线) saves the page's K-line chart under the name typed in the naming dialog, where the
// 保存K线 window lists it; on a page without a K-line it says why it saves nothing.
TEST_F(FrameBars, TheSaveChartButtonSavesThePagesKLineOrSaysWhyNot) {
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  std::vector<CString> titles;
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* named = dynamic_cast<CDlgName*>(&d);
    if (!named) return IDCANCEL;
    titles.push_back(named->m_StrTitle);
    named->m_StrName = u"早盘复盘";
    return IDOK;
  });
  SetMessageBoxFront(&NoteBarBox);
  g_barBoxes.clear();
  ChooseInReport();
  Press(bar, RectOf(bar->GetGroupButtons(), 11005));  // the K-line page
  ASSERT_EQ(ActivePage(), CString(u"K线分析"));
  ASSERT_TRUE(WaitFor([&] { return Shows(OnActivePage<CIoViewKLine>(), u"600003"); }));
  Press(bar, RectOf(bar->GetGroupButtons(), 11019));
  std::map<CString, CString> charts;
  ASSERT_TRUE(m_pFrame->ListKLineChartFiles(charts));
  EXPECT_EQ(charts.count(u"早盘复盘"), 1u);
  EXPECT_EQ(titles, std::vector<CString>{CString(u"请输入文件名")});
  EXPECT_TRUE(g_barBoxes.empty()) << qtstr::ToUtf8(g_barBoxes.front());
  // the chart saved opens as it was: the same merch
  if (charts.count(u"早盘复盘")) {
    std::ifstream in(fs::path(qtstr::ToUtf8(charts[u"早盘复盘"])), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("600003"), std::string::npos);
  }
  // the quote list's page has no K-line: a box says so, no name is asked
  Press(bar, RectOf(bar->GetGroupButtons(), 11003));  // 自选股
  ASSERT_EQ(ActivePage(), CString(u"自选股"));
  titles.clear();
  Press(bar, RectOf(bar->GetGroupButtons(), 11019));
  SetSelectionDialogRunner(nullptr);
  SetMessageBoxFront(nullptr);
  EXPECT_TRUE(titles.empty());
  ASSERT_EQ(g_barBoxes.size(), 1u);
  // (in the installation's language)
  EXPECT_TRUE(g_barBoxes[0].Find(u"K线图") != -1 || g_barBoxes[0].Find(u"K線圖") != -1) << qtstr::ToUtf8(g_barBoxes[0]);
}

// The group's buttons whose work shows nowhere else say what they did: ⊘, ● and C in the status
// bar (the servers left and asked again, the page's data asked again), 锁 on a system page why its
// views stay linked.
TEST_F(FrameBars, TheConnectionAndLinkButtonsSayWhatTheyDid) {
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  auto* status = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(status, nullptr);
  const auto says = [&](const char16_t* simple, const char16_t* traditional) {
    return status->GetNotice().Find(simple) != -1 || status->GetNotice().Find(traditional) != -1;
  };
  bar->UpdateButtonStates();
  ASSERT_TRUE(m_pFrame->IsQuoteConnected());
  Press(bar, RectOf(bar->GetGroupButtons(), 11015));  // ⊘
  EXPECT_FALSE(m_pFrame->IsQuoteConnected());
  EXPECT_TRUE(says(u"已断开行情主站", u"已斷開行情主站")) << qtstr::ToUtf8(status->GetNotice());
  bar->UpdateButtonStates();
  Press(bar, RectOf(bar->GetGroupButtons(), 11013));  // ●
  EXPECT_TRUE(m_pFrame->IsQuoteConnected());
  EXPECT_TRUE(says(u"正在连接行情主站", u"正在連接行情主站")) << qtstr::ToUtf8(status->GetNotice());

  status->ShowNotice(CString());
  Press(bar, RectOf(bar->GetGroupButtons(), 11017));  // C (刷新): the page's views ask again
  EXPECT_TRUE(says(u"正在刷新本页数据", u"正在刷新本頁數據")) << qtstr::ToUtf8(status->GetNotice());

  SetMessageBoxFront(&NoteBarBox);
  g_barBoxes.clear();
  ASSERT_TRUE(m_pFrame->IsActiveFrameGroupLocked());  // the system page 行情
  Press(bar, RectOf(bar->GetGroupButtons(), 11018));  // 锁
  SetMessageBoxFront(nullptr);
  EXPECT_TRUE(m_pFrame->IsActiveFrameGroupLocked());
  ASSERT_EQ(g_barBoxes.size(), 1u);
  EXPECT_TRUE(g_barBoxes[0].Find(u"联动") != -1 || g_barBoxes[0].Find(u"聯動") != -1) << qtstr::ToUtf8(g_barBoxes[0]);
}

// AB盘分析 and 经纪追踪 show their pages of the installation's web site in a page of their own
// (the installation ships no such page), found again on the next click.
TEST_F(FrameBars, TheWebPageButtonsShowTheirPages) {
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  const fs::path config = qtsys::NativePath(std::u16string_view(CPathFactory::GetPublicConfigPath().GetString()));
  fs::create_directories(config);
  std::ofstream(config / "urlconfig.xml") << qinstall::UrlConfigXml("http://127.0.0.1:9");
  CUrlAliasConfig::Instance().Reset();
  ASSERT_TRUE(CUrlAliasConfig::Instance().Load());
  struct T_Case {
    UINT id;
    const char16_t* page;
    const char16_t* path;
  };
  // clang-format off
  const T_Case cases[] = {{8000, u"AB盘分析", u"abMarketAnalysis"},
                          {8002, u"经纪追踪", u"brokerageTracking"},
                          {8000, u"AB盘分析", u"abMarketAnalysis"}};
  // clang-format on
  int pages = 0;
  for (HWND h = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++pages;
  for (const T_Case& c : cases) {
    SCOPED_TRACE(qtstr::ToUtf8(c.page));
    Press(bar->GetRow(), RectOf(bar->GetRowButtons(), c.id));
    EXPECT_EQ(ActivePage(), CString(c.page));
    auto* web = OnActivePage<CIoViewNews>();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->IsWindowVisible());
    EXPECT_NE(web->GetPageUrl().GetUrl().Find(c.path), -1) << qtstr::ToUtf8(web->GetPageUrl().GetUrl());
  }
  int after = 0;
  for (HWND h = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++after;
  EXPECT_EQ(after, pages + 2);  // one page each, the second click on AB盘分析 brought its page back
  CUrlAliasConfig::Instance().Reset();
}

// The shortcut bar's tip ("报价列表" over its first button) goes when the pointer leaves the bar,
// over the chart or off the window, and when the frame is restored.
TEST_F(FrameBars, TheShortcutBarsTipGoesWithThePointer) {
  CShortCutMenuToolBar* bar = CFrameBars::Get().GetShortCutBar();
  ASSERT_NE(bar, nullptr);
  CRect first(0, 0, 0, 0);
  for (auto& [id, b] : bar->GetButtons())
    if (!b.GetDescription().IsEmpty() && b.GetRect().Height() > 0 && (first.IsRectEmpty() || b.GetRect().top < first.top))
      first = b.GetRect();
  ASSERT_FALSE(first.IsRectEmpty());
  CPoint on = first.CenterPoint();
  bar->ClientToScreen(&on);
  CRect page;
  m_pFrame->GetActiveChildFrame()->GetWindowRect(&page);
  const CPoint away = page.CenterPoint();
  m_pFrame->SetActiveWindow();  // a tip shows in the active program
  m_pFrame->SetFocus();
  const auto tipShown = [&] { return bar->GetTip().GetSafeHwnd() && bar->GetTip().IsWindowVisible(); };
  const auto hover = [&] {
    ::SetCursorPos(on.x, on.y);
    QtInjectMouse(bar->m_hWnd, WM_MOUSEMOVE, on);
    return WaitFor(tipShown);
  };
  const std::function<void()> leaves[] = {
      [&] {  // over the page
        ::SetCursorPos(away.x, away.y);
        QtInjectMouse(m_pFrame->m_hWnd, WM_MOUSEMOVE, away);
      },
      [&] {  // off the window
        ::SetCursorPos(-40, -40);
        QtInjectMouseLeave(m_pFrame->m_hWnd);
      },
      [&] {  // the frame restored from its maximised state
        m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
        mftest::Pump();
        m_pFrame->ShowWindow(SW_RESTORE);
      }};
  int way = 0;
  for (const auto& leave : leaves) {
    SCOPED_TRACE(way++);
    ASSERT_TRUE(hover());
    leave();
    EXPECT_TRUE(WaitFor([&] { return !tipShown(); }));
  }
}

}  // namespace
