// The drawing-line bar, the shortcut-menu tool bar, the left tool bar and
// the caption tool bar's page tabs in the running frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ChooseStockState.h"
#include "DlgSDBar.h"
#include "FaceScheme.h"
#include "FrameBarsTestSupport.h"
#include "GoldenImage.h"
#include "IoViewManager.h"
#include "IoViewObject.h"
#include "Language.h"
#include "LeftToolBar.h"
#include "MPIChildFrame.h"
#include "NewCaptionTBWnd.h"
#include "PageByName.h"
#include "QintorView.h"
#include "ShortCutMenuToolBar.h"

namespace {

using namespace barstest;
using mftest::CIoViewKLine;
using mftest::CIoViewReport;
using mftest::CIoViewTrend;
using mftest::CTestView;

// A K-line view that records the periods it is switched to.
class CPeriodKLine : public CIoViewKLine {
  DECLARE_DYNCREATE(CPeriodKLine)

 public:
  std::vector<UINT> periods;
  void OnPeriodCommand(UINT nCommand) override { periods.push_back(nCommand); }
};
IMPLEMENT_DYNCREATE(CPeriodKLine, CIoViewKLine)

// The arbitrage views by the names the bar tells them apart by.
class CIoViewReportArbitrage : public mftest::CTestView {
  DECLARE_DYNCREATE(CIoViewReportArbitrage)
};
IMPLEMENT_DYNCREATE(CIoViewReportArbitrage, CTestView)
class CIoViewKLineArbitrage : public mftest::CTestView {
  DECLARE_DYNCREATE(CIoViewKLineArbitrage)

 public:
  std::vector<UINT> periods;
  void OnPeriodCommand(UINT nCommand) override { periods.push_back(nCommand); }
};
IMPLEMENT_DYNCREATE(CIoViewKLineArbitrage, CTestView)

const T_IoViewObject kPeriodTypes[] = {
    T_IoViewObject(33377, 0, 0, u"套利K线", u"套利K線", u"套利K线", u"T", u"", u"IoViewKLineArbitrage", 1,
                   RUNTIME_CLASS(CIoViewKLineArbitrage), 0, -1),
    T_IoViewObject(33399, 0, 0, u"套利报价表", u"套利報價表", u"套利报价表", u"T", u"", u"IoViewReportArbitrage", 1,
                   RUNTIME_CLASS(CIoViewReportArbitrage), 0, -1),
    T_IoViewObject(33351, 0, 0, u"分时走势", u"分時走勢", u"分时走势", u"分", u"", u"IoViewTrend", 1,
                   RUNTIME_CLASS(CIoViewTrend), 0, -1),
    T_IoViewObject(33352, 0, 0, u"Ｋ线分析", u"Ｋ線分析", u"Ｋ线分析", u"K", u"", u"IoViewKLine", 1,
                   RUNTIME_CLASS(CPeriodKLine), 0, -1),
    T_IoViewObject(33358, 0, 1, u"报价列表", u"報價列表", u"报价列表", u"报", u"", u"IoViewReport", 2,
                   RUNTIME_CLASS(CIoViewReport), 1, -1),
};

class SideBars : public FrameBarsTest {
 protected:
  // A page with one view of the class, made the active view.
  mftest::CTestView* PageWithView(CRuntimeClass* pClass) {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    mftest::CTestView* v = AddView(PaneOf(page), pClass);
    if (v) v->ActivateIoView(CString());
    mftest::Pump();
    return v;
  }
};

// ---- the drawing-line bar ----

class DrawLineBar : public SideBars {
 protected:
  void TearDown() override {
    if (CDlgSDBar* bar = CDlgSDBar::GetInstance(); bar && bar->GetSafeHwnd()) bar->DestroyWindow();
    SideBars::TearDown();
  }
};

TEST_F(DrawLineBar, TheFramesCommandShowsEightRowsAndTogglesTheBar) {
  ASSERT_TRUE(StartBars());
  PageWithView(RUNTIME_CLASS(CIoViewKLine));
  m_pFrame->SendMessage(WM_COMMAND, 33495, 0);
  mftest::Pump();
  CDlgSDBar* bar = CDlgSDBar::GetInstance();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsWindowVisible());
  std::map<int, int> rows;
  for (auto& [id, b] : bar->GetButtons()) ++rows[b.GetRect().top];
  ASSERT_EQ(rows.size(), 8u);
  std::vector<int> perRow;
  for (auto& [top, n] : rows) perRow.push_back(n);
  EXPECT_EQ(perRow, (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 2}));
  // placed at the top right of the active view
  CRect view, rc;
  m_pFrame->GetActiveIoView()->GetWindowRect(&view);
  bar->GetWindowRect(&rc);
  EXPECT_EQ(rc.right, view.right);
  EXPECT_EQ(rc.top, view.top + 25);
  EXPECT_TRUE(qtest::MatchesGolden(SavePicture(bar, "draw_line_bar"), "term_bars/draw-line-bar", {16, 200}));
  // toggled again: hidden, then shown again as the same bar
  m_pFrame->SendMessage(WM_COMMAND, 33495, 0);
  EXPECT_FALSE(bar->IsWindowVisible());
  m_pFrame->SendMessage(WM_COMMAND, 33495, 0);
  EXPECT_EQ(CDlgSDBar::GetInstance(), bar);
  EXPECT_TRUE(bar->IsWindowVisible());
  // closed as a dialog: the next toggle makes a new one
  bar->SendMessage(WM_COMMAND, IDCANCEL, 0);
  mftest::Pump();
  EXPECT_EQ(CDlgSDBar::GetInstance(), nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33495, 0);
  EXPECT_NE(CDlgSDBar::GetInstance(), nullptr);
}

// The bar shows without taking the keys: an Escape the frame gets (no view
// took it) closes the bar first and leaves the page; the next goes back as ever.
TEST_F(DrawLineBar, EscapeClosesTheShownBarBeforeItGoesBack) {
  ASSERT_TRUE(StartBars());
  mftest::CTestView* kline = PageWithView(RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(kline, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33495, 0);
  mftest::Pump();
  CDlgSDBar* bar = CDlgSDBar::GetInstance();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsWindowVisible());
  CMPIChildFrame* page = m_pFrame->GetActiveChildFrame();
  MSG m{};
  m.hwnd = m_pFrame->m_hWnd;
  m.message = WM_KEYDOWN;
  m.wParam = VK_ESCAPE;
  m.lParam = 1;
  EXPECT_TRUE(AfxPreTranslateMessage(&m));
  mftest::Pump();
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), page);
  EXPECT_TRUE(kline->commands.empty());
  // hidden, it takes no Escape
  EXPECT_TRUE(AfxPreTranslateMessage(&m));
  mftest::Pump();
  EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(DrawLineBar, ADrawingTypeReachesOnlyAChartView) {
  ASSERT_TRUE(StartBars());
  mftest::CTestView* report = PageWithView(RUNTIME_CLASS(CIoViewReport));
  ASSERT_NE(report, nullptr);
  ASSERT_GT(CDlgSDBar::ToggleBar(), -1);
  CDlgSDBar* bar = CDlgSDBar::GetInstance();
  ASSERT_NE(bar, nullptr);
  // no chart view: the type goes nowhere, the colour button says so
  for (UINT id : {33497u, 33526u}) bar->SendMessage(WM_COMMAND, id, 0);
  mftest::Pump();
  EXPECT_TRUE(report->commands.empty());
  bar->SendMessage(WM_COMMAND, 33524, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, LgConvertTS(u"没有激活视图可以设置"));
  // a K-line view takes the type and the deletion of all its drawings
  mftest::CTestView* kline = PageWithView(RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(kline, nullptr);
  for (UINT id : {33497u, 33502u, 33526u}) bar->SendMessage(WM_COMMAND, id, 0);
  mftest::Pump();
  EXPECT_EQ(kline->commands, (std::vector<UINT>{33497, 33502, 33526}));
  EXPECT_EQ(bar->GetSelectedType(), 5);
}

// ---- the shortcut-menu tool bar ----

class ShortCutBar : public SideBars {
 protected:
  void SetUp() override {
    SideBars::SetUp();
    CFaceScheme::SetIoViewObjects(static_cast<int>(std::size(kPeriodTypes)), kPeriodTypes);
  }
  void Click(CShortCutMenuToolBar* pBar, UINT nId) {
    const CPoint at = pBar->GetButtons()[nId].GetRect().CenterPoint();
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    mftest::Pump();
  }
};

TEST_F(ShortCutBar, PeriodsReachTheKLineViewAndEveryClickActs) {
  ASSERT_TRUE(StartBars());
  CShortCutMenuToolBar* bar = Bars().GetShortCutBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsWindowVisible());
  m_pFrame->RecalcLayout();
  mftest::Pump();
  ASSERT_GT(bar->GetButtons()[9016].GetRect().Height(), 0);
  SavePicture(bar, "shortcut_bar");
  // no K-line view on the page: its page opens and the view takes the day period
  Click(bar, 9016);
  auto* kline = dynamic_cast<CPeriodKLine*>(m_pFrame->FindIoViewByCmd(33352, nullptr, false, false, -1));
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(kline->periods, std::vector<UINT>{32791});
  EXPECT_TRUE(bar->GetButtons()[9016].GetCheck());
  // the checked button clicked again acts again (the user may have changed the period elsewhere)
  Click(bar, 9016);
  EXPECT_EQ(kline->periods, (std::vector<UINT>{32791, 32791}));
  // another period moves the check
  Click(bar, 9012);
  EXPECT_EQ(kline->periods.back(), 32792u);
  EXPECT_TRUE(bar->GetButtons()[9012].GetCheck());
  EXPECT_FALSE(bar->GetButtons()[9016].GetCheck());
  struct Case {
    UINT id;
    int command;
  };
  for (const Case& c : {Case{9011, 32790}, Case{9019, 32796}, Case{9021, 32801}, Case{9010, -1}, Case{9000, -1}})
    EXPECT_EQ(CShortCutMenuToolBar::GetPeriodCommand(c.id), c.command) << c.id;
}

TEST_F(ShortCutBar, FromAnArbitrageViewThePeriodReachesTheArbitrageKLineItOpens) {
  ASSERT_TRUE(StartBars());
  ASSERT_NE(PageWithView(RUNTIME_CLASS(CIoViewReportArbitrage)), nullptr);
  CShortCutMenuToolBar* bar = Bars().GetShortCutBar();
  m_pFrame->RecalcLayout();
  mftest::Pump();
  Click(bar, 9017);
  auto* k = dynamic_cast<CIoViewKLineArbitrage*>(m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->periods, std::vector<UINT>{32798});
}

TEST_F(ShortCutBar, AShortBarShowsOnlyTheButtonsThatFit) {
  ASSERT_TRUE(StartBars());
  CShortCutMenuToolBar* bar = Bars().GetShortCutBar();
  ASSERT_NE(bar, nullptr);
  bar->SetWindowPos(nullptr, 0, 0, 40, 200, SWP_NOZORDER | SWP_NOMOVE);
  bar->SendMessage(WM_SIZE, 0, MAKELPARAM(40, 200));
  int shown = 0, hidden = 0;
  for (auto& [id, b] : bar->GetButtons())
    if (id != CShortCutMenuToolBar::kSeparatorId) (b.GetRect().Height() > 0 ? shown : hidden) += 1;
  EXPECT_GT(shown, 0);
  EXPECT_GT(hidden, 0);
  // a button without room takes no click
  EXPECT_EQ(bar->HitTest(CPoint(20, 190)), -1);
}

// ---- the left tool bar ----

class LeftToolBar : public SideBars {
 protected:
  void TearDown() override {
    CChooseStockState::Instance().SetState(0);
    SideBars::TearDown();
  }
};

TEST_F(LeftToolBar, ShowsOnlyForTheSmartSelectionPageAndFollowsTheRights) {
  CChooseStockState::Instance().SetState(0);
  CLeftBarItemManager::Instance().BuildItems();
  ASSERT_TRUE(StartBars());
  CLeftToolBar* bar = Bars().GetLeftBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsWindowVisible());
  // opening the page from the main tool bar alone leaves the bar as it is
  ASSERT_EQ(OpenPgfPageByName(u"智能选股", CString(), 0, 0, 0), 1);
  EXPECT_FALSE(bar->IsWindowVisible());
  bar->OnPageChanged(u"智能选股", 2);
  mftest::Pump();
  m_pFrame->RecalcLayout();
  mftest::Pump();
  ASSERT_TRUE(bar->IsWindowVisible());
  std::vector<int> ids;
  for (auto& [id, b] : bar->GetButtons()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{10600, 10601, 10602, 10604, 10605}));
  EXPECT_TRUE(bar->GetButtons()[10600].GetCheck());
  EXPECT_EQ(U8(bar->GetHeader().GetCaption()), "智能选股");
  EXPECT_FALSE(bar->HasRightPicture(10600));
  // the status arrives later: the pools are built again with the user's rights
  CChooseStockState::Instance().SetState(0x200 | 0x080);
  EXPECT_TRUE(bar->HasRightPicture(10600));
  EXPECT_TRUE(bar->HasRightPicture(10605));
  EXPECT_FALSE(bar->HasRightPicture(10601));
  SavePicture(bar, "left_tool_bar");
  // a click on an unchecked pool moves the check
  bar->LayoutButtons();
  const CPoint at = bar->GetButtons()[10602].GetRect().CenterPoint();
  bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(bar->GetButtons()[10602].GetCheck());
  EXPECT_FALSE(bar->GetButtons()[10600].GetCheck());
  // another page hides it
  bar->OnPageChanged(u"行情", 2);
  mftest::Pump();
  EXPECT_FALSE(bar->IsWindowVisible());
}

// The white skin chosen from the menu turns the frame's own parts light: the
// left bar, the status bar and the border round the pages, as it turns the
// caption and the tool bars; the black skin brings the dark ones back.
TEST_F(LeftToolBar, TheWhiteSkinTurnsTheLeftBarTheStatusBarAndTheBorderLight) {
  CChooseStockState::Instance().SetState(0);
  CLeftBarItemManager::Instance().BuildItems();
  ASSERT_TRUE(StartBars());
  m_pFrame->SetWindowPos(nullptr, 0, 0, 1100, 640, SWP_NOZORDER | SWP_NOMOVE);
  CLeftToolBar* bar = Bars().GetLeftBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(OpenPgfPageByName(u"智能选股", CString(), 0, 0, 0), 1);
  bar->OnPageChanged(u"智能选股", 2);
  m_pFrame->RecalcLayout();
  mftest::Pump();
  ASSERT_TRUE(bar->IsWindowVisible());
  CShortCutMenuToolBar* shortcut = Bars().GetShortCutBar();
  CWnd* status = &m_pFrame->GetStatusBar();
  ASSERT_TRUE(shortcut && shortcut->IsWindowVisible());
  // the frame-relative rectangle of a part, a few pixels inside its edges
  auto inner = [&](CWnd* w) {
    CRect r, f;
    w->GetWindowRect(&r);
    m_pFrame->GetWindowRect(&f);
    r.OffsetRect(-f.left, -f.top);
    r.DeflateRect(3, 3);
    return r;
  };
  // the light skin's parts are mostly light, the dark skin's mostly dark
  auto lightShare = [](const qtest::RgbaImage& img, const CRect& r) {
    long light = 0, all = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(img.height, int(r.bottom)); ++y)
      for (int x = std::max(0, int(r.left)); x < std::min(img.width, int(r.right)); ++x, ++all) {
        const uint8_t* p = img.At(x, y);
        light += p[0] + p[1] + p[2] > 3 * 160;
      }
    return all ? double(light) / double(all) : -1.0;
  };
  struct Case {
    UINT command;
    const char* name;
    bool light;
  };
  for (const Case& c : {Case{2524, "frame_white_skin", true}, Case{2523, "frame_black_skin", false}}) {
    m_pFrame->SendMessage(WM_COMMAND, c.command, 0);
    mftest::Pump();
    const auto file = SavePicture(m_pFrame, c.name);
    qtest::RgbaImage img;
    ASSERT_TRUE(qtest::ReadPng(file, &img));
    const std::pair<const char*, CWnd*> parts[] = {{"left bar", bar}, {"shortcut bar", shortcut}, {"status bar", status}};
    for (const auto& [what, w] : parts) {
      const double share = lightShare(img, inner(w));
      if (c.light)
        EXPECT_GT(share, 0.7) << what << " in " << c.name;
      else
        EXPECT_LT(share, 0.3) << what << " in " << c.name;
    }
  }
}

TEST_F(LeftToolBar, TheMultiStockCommandOpensItsPageOnceAndHidesTheBar) {
  ASSERT_TRUE(StartBars());
  CLeftToolBar* bar = Bars().GetLeftBar();
  bar->OnPageChanged(u"智能选股", 2);
  ASSERT_TRUE(bar->IsWindowVisible());
  auto frames = [&] {
    int n = 0;
    for (HWND h = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  };
  m_pFrame->SendMessage(WM_COMMAND, 2308, 0);
  mftest::Pump();
  EXPECT_EQ(U8(ActivePage()), "多股同列");
  EXPECT_FALSE(bar->IsWindowVisible());
  // again, with the page active: not opened a second time
  const int before = frames();
  CMPIChildFrame* page = m_pFrame->GetActiveChildFrame();
  m_pFrame->SendMessage(WM_COMMAND, 46072, 0);
  mftest::Pump();
  EXPECT_EQ(frames(), before);
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), page);
}

TEST_F(LeftToolBar, AGoneBarHearsNoMoreStates) {
  struct CListener : CChooseStockStateNotify {
    int heard = 0;
    void OnChooseStockStateChanged() override { ++heard; }
  } after;
  {
    CLeftToolBar bar;
    CChooseStockState::Instance().AddNotify(&after);
  }
  // the bar has left the list: a later status reaches only the living listener
  CChooseStockState::Instance().SetState(0x400);
  EXPECT_EQ(after.heard, 1);
  CChooseStockState::Instance().RemoveNotify(&after);
}

// ---- the caption tool bar's page tabs ----

class CaptionTabs : public SideBars {};

TEST_F(CaptionTabs, PagesGiveTabsInTheOrderOfOpeningAndAClickReopensTheActiveOne) {
  ASSERT_TRUE(StartBars());
  auto& tabs = CNewCaptionTBWnd::GetTabs();
  const size_t before = tabs.size();
  for (const char16_t* p : {u"甲页", u"自选股", u"大利市"}) ASSERT_EQ(OpenPgfPageByName(p, CString(), 0, 0, 0), 1);
  ASSERT_EQ(tabs.size(), before + 3);
  for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i]->m_iId, 5000 + static_cast<int>(i));
  EXPECT_EQ(U8(tabs[before]->m_StrPageName), "甲页");
  EXPECT_EQ(U8(tabs[before + 1]->m_StrPageName), "自选股");
  EXPECT_EQ(tabs.back()->m_bState, 2);
  // opening the first again marks it without a new tab
  ASSERT_EQ(OpenPgfPageByName(u"甲页", CString(), 0, 0, 0), 1);
  EXPECT_EQ(tabs.size(), before + 3);
  EXPECT_EQ(tabs[before]->m_bState, 2);
  EXPECT_EQ(tabs.back()->m_bState, 0);
  // the smart-selection page's tab, active, reopened by a click: the left bar follows it
  ASSERT_EQ(OpenPgfPageByName(u"智能选股", CString(), 0, 0, 0), 1);
  ASSERT_EQ(OpenPgfPageByName(u"行情", CString(), 0, 0, 0), 1);
  CNewCaptionTBWnd::AddPageTab(u"智能选股");
  CNewCaptionTBWnd* caption = Bars().GetCaptionBar();
  ASSERT_NE(caption, nullptr);
  caption->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  mftest::Pump();
  EXPECT_EQ(U8(ActivePage()), "智能选股");
  EXPECT_TRUE(Bars().GetLeftBar()->IsWindowVisible());
  // Escape and Enter that reach the bar are swallowed
  MSG m{};
  m.hwnd = caption->m_hWnd;
  m.message = WM_KEYDOWN;
  for (WPARAM k : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
    m.wParam = k;
    EXPECT_TRUE(caption->PreTranslateMessage(&m));
  }
}

}  // namespace
