// Control bars in a real frame: the layout around the client pane, the
// tool bar's sizes in each layout mode, the idle update of buttons and
// panes, dragging a bar off its side and docking it at another through the
// outline loop, destroying the frame during a drag, and the bar state in
// the profile. The last test saves "control_bars.png" for a person to see.
#include "AfxExt.h"
#include "AfxWin.h"
#include "BarTestIds.h"
#include "Clock.h"
#include "FrameTestSupport.h"
#include "TempInstall.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using wintest::Pump;

// A tool bar that records the modes its layout is asked for.
class CRecordingToolBar : public CToolBar {
 public:
  std::vector<DWORD> modes;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override {
    modes.push_back(nMode);
    return CToolBar::CalcDynamicLayout(nLength, nMode);
  }
  bool Asked(DWORD mode) const {
    for (DWORD m : modes)
      if (m == mode) return true;
    return false;
  }
};

class CTestFrame : public CFrameWnd {
 public:
  CRecordingToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  CDialogBar m_wndDialogBar;
  CWnd m_wndPane;
  bool m_online = false;
  bool m_checked = true;
  UINT m_clicked = 0;
  DWORD m_toolBarStyle = 0;  // more CBRS_ bits for the tool bar

  BOOL Make(CRect rect = CRect(40, 40, 640, 440)) {
    return Create(nullptr, u"行情 Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect);
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC | m_toolBarStyle,
                               CRect(2, 2, 2, 2), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_TEST_TOOLBAR))
      return -1;
    m_wndToolBar.SetWindowText(u"工具");
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_LINK, ID_INDICATOR_CAPS};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
    if (!m_wndDialogBar.Create(this, IDD_TEST_DIALOGBAR, CBRS_BOTTOM, AFX_IDW_DIALOGBAR)) return -1;
    m_wndPane.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                       u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndDialogBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    DockControlBar(&m_wndDialogBar);
    return 0;
  }
  afx_msg void OnBarCommand(UINT nID) { m_clicked = nID; }
  afx_msg void OnUpdateLink(CCmdUI* pCmdUI) { pCmdUI->SetText(m_online ? u"Online" : u"Offline"); }
  afx_msg void OnUpdateChart(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_checked ? 1 : 0); }
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(ID_BAR_NEW, ID_BAR_CHART, OnBarCommand)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINK, OnUpdateLink)
  ON_UPDATE_COMMAND_UI(ID_BAR_CHART, OnUpdateChart)
  ON_UPDATE_COMMAND_UI(ID_BAR_SAVE, OnUpdateSave)
END_MESSAGE_MAP()

using CTestApp = frametest::CFrameApp;

CRect WindowIn(CWnd& w, CWnd& parent) {
  CRect r;
  w.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

struct FrameFixture : ::testing::Test {
  CTestApp app;
  CTestFrame* frame = new CTestFrame;

  void SetUp() override {
    ASSERT_TRUE(frame->Make());
    app.m_pMainWnd = frame;
    frame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();  // deletes itself
    Pump();
    app.m_pMainWnd = nullptr;
  }
};

TEST_F(FrameFixture, LayoutLeavesThePaneExactlyWhatTheBarsDoNotTake) {
  CRect client;
  frame->GetClientRect(&client);
  CControlBar* top = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
  CControlBar* bottom = frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM);
  CControlBar* left = frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(left, nullptr);
  CRect rTop = WindowIn(*top, *frame), rBottom = WindowIn(*bottom, *frame), rLeft = WindowIn(*left, *frame);
  CRect rStatus = WindowIn(frame->m_wndStatusBar, *frame), rPane = WindowIn(frame->m_wndPane, *frame);
  CRect rTool = WindowIn(frame->m_wndToolBar, *top);

  // the tool bar's side across the top, the status bar along the bottom,
  // the dialog bar's side above it, the empty left side takes nothing
  EXPECT_EQ(rTop, CRect(0, 0, client.right, rTop.bottom));
  EXPECT_GT(rTop.Height(), frame->m_wndToolBar.m_sizeButton.cy);
  EXPECT_EQ(rTool.top, -afxData.cyBorder2);
  EXPECT_EQ(rStatus.bottom, client.bottom);
  EXPECT_EQ(rStatus.Width(), client.Width());
  EXPECT_EQ(rBottom.bottom, rStatus.top);
  EXPECT_EQ(rBottom.Width(), client.Width());
  // a docked bar's outer borders lie under the edges of its side
  EXPECT_EQ(rBottom.Height(), frame->m_wndDialogBar.m_sizeDefault.cy - afxData.cyBorder2);
  EXPECT_EQ(WindowIn(frame->m_wndDialogBar, *bottom).bottom, rBottom.Height());
  EXPECT_EQ(rPane, CRect(0, rTop.bottom, client.right, rBottom.top));
  EXPECT_EQ(rLeft.Width(), 0);

  // hiding the status bar gives its strip to the pane
  frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
  CRect rBottomAlone = WindowIn(*bottom, *frame);
  EXPECT_EQ(rBottomAlone.bottom, client.bottom);
  EXPECT_EQ(WindowIn(frame->m_wndPane, *frame).bottom, rBottomAlone.top);
  // a delayed show waits for the frame's idle layout
  frame->ShowControlBar(&frame->m_wndStatusBar, TRUE, TRUE);
  EXPECT_TRUE(frame->m_wndStatusBar.IsVisible());
  EXPECT_EQ(WindowIn(frame->m_wndPane, *frame).bottom, rBottomAlone.top);
  app.OnIdle(0);
  EXPECT_EQ(WindowIn(frame->m_wndPane, *frame).bottom, rBottom.top);
}

TEST_F(FrameFixture, ToolBarSizesFollowTheLayoutModes) {
  CToolBar& tb = frame->m_wndToolBar;
  CRect inside(0, 0, 0, 0);
  // 6 buttons of 23 and a separator of 8, one row high
  CSize row = tb.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  tb.CalcInsideRect(inside, TRUE);
  EXPECT_EQ(row.cx, 6 * 23 + 8 + inside.left - inside.right);
  EXPECT_EQ(row.cy, 22 + inside.top - inside.bottom);
  struct Case {
    int length;
    DWORD mode;
    int rows;  // of buttons 22 high; 0: not checked
    bool stretchedX, stretchedY;
  };
  const Case cases[] = {
      {-1, LM_HORZ | LM_HORZDOCK | LM_STRETCH, 1, true, false},
      {-1, LM_VERTDOCK, 6, false, false},
      {-1, LM_VERTDOCK | LM_STRETCH, 0, false, true},
      {100, LM_HORZ, 2, false, false},  // floating 100 wide: two rows
      {400, LM_HORZ, 1, false, false},  // wide enough for one
  };
  for (const Case& c : cases) {
    CSize s = tb.CalcDynamicLayout(c.length, c.mode);
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(s.cx == 32767, c.stretchedX);
    EXPECT_EQ(s.cy == 32767, c.stretchedY);
    if (c.rows) { EXPECT_GE(s.cy, c.rows * 22) << c.length; }
    if (c.rows) { EXPECT_LT(s.cy, c.rows * 22 + 30) << c.length; }
  }
  // a committed floating width is the next most-recent width
  CSize committed = tb.CalcDynamicLayout(80, LM_HORZ | LM_COMMIT);
  EXPECT_EQ(tb.m_nMRUWidth, static_cast<UINT>(committed.cx));
  EXPECT_EQ(tb.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), committed);
  // a height asked for: the narrowest layout that fits
  CSize tall = tb.CalcDynamicLayout(3 * 22 + 8, LM_HORZ | LM_LENGTHY);
  EXPECT_LE(tall.cy, 3 * 22 + 8);
  EXPECT_LT(tall.cx, row.cx);
}

TEST_F(FrameFixture, IdleTimeUpdatesButtonsAndPanesFromTheHandlers) {
  CToolBar& tb = frame->m_wndToolBar;
  CStatusBar& sb = frame->m_wndStatusBar;
  EXPECT_EQ(sb.GetPaneText(1), CString(u"Offline"));
  EXPECT_EQ(sb.GetPaneText(2), CString(u"CAP"));  // the standard text
  app.OnIdle(0);
  int chart = tb.CommandToIndex(ID_BAR_CHART), save = tb.CommandToIndex(ID_BAR_SAVE);
  int alert = tb.CommandToIndex(ID_BAR_ALERT), open = tb.CommandToIndex(ID_BAR_OPEN);
  EXPECT_TRUE(tb.GetButtonStyle(chart) & TBBS_CHECKED);
  EXPECT_TRUE(tb.GetButtonStyle(save) & TBBS_DISABLED);
  EXPECT_TRUE(tb.GetButtonStyle(alert) & TBBS_DISABLED);  // no handler at all
  EXPECT_FALSE(tb.GetButtonStyle(open) & TBBS_DISABLED);  // a command handler only
  EXPECT_EQ(sb.GetPaneText(1), CString(u"Offline"));

  frame->m_online = true;
  frame->m_checked = false;
  app.OnIdle(0);
  EXPECT_EQ(sb.GetPaneText(1), CString(u"Online"));
  WCHAR shown[32] = {};
  sb.SendMessage(SB_GETTEXT, 1, reinterpret_cast<LPARAM>(shown));
  EXPECT_EQ(std::u16string(shown), u"Online");
  EXPECT_FALSE(tb.GetButtonStyle(chart) & TBBS_CHECKED);

  // the Caps Lock pane shows while the key is locked
  bool locked = (::GetKeyState(VK_CAPITAL) & 1) != 0;
  auto capsShown = [&] {
    WCHAR caps[16] = {};
    sb.SendMessage(SB_GETTEXT, 2, reinterpret_cast<LPARAM>(caps));
    return std::u16string(caps) == u"CAP";
  };
  EXPECT_EQ(capsShown(), locked);
  QtInjectKey(frame->m_hWnd, VK_CAPITAL, TRUE);
  QtInjectKey(frame->m_hWnd, VK_CAPITAL, FALSE);
  Pump();
  app.OnIdle(0);
  EXPECT_EQ(capsShown(), !locked);
  QtInjectKey(frame->m_hWnd, VK_CAPITAL, TRUE);
  QtInjectKey(frame->m_hWnd, VK_CAPITAL, FALSE);
  Pump();
  app.OnIdle(0);
  EXPECT_EQ(capsShown(), locked);

  // a click on an enabled button reaches the frame's command handler
  CRect r;
  tb.GetItemRect(open, &r);
  CPoint p = r.CenterPoint();
  tb.ClientToScreen(&p);
  QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, p);
  QtInjectMouse(tb.m_hWnd, WM_LBUTTONDOWN, p);
  QtInjectMouse(tb.m_hWnd, WM_LBUTTONUP, p);
  Pump();
  EXPECT_EQ(frame->m_clicked, static_cast<UINT>(ID_BAR_OPEN));
}

// ---- tool tips ----------------------------------------------------------------------------------------------

namespace {

std::u16string TipText(HWND tips, HWND bar, UINT id) {
  WCHAR buf[80] = {};
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = bar;
  ti.uId = id;
  ti.lpszText = buf;
  ::SendMessageW(tips, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
  return buf;
}

CRect ToolRect(HWND tips, HWND bar, UINT id) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = bar;
  ti.uId = id;
  if (!::SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti))) return CRect();
  return CRect(ti.rect);
}

}  // namespace

TEST(ControlBarTips, AButtonRestingUnderThePointerShowsTheTipOfItsCommandsStringAndItsPrompt) {
  CTestApp app;
  auto* frame = new CTestFrame;
  frame->m_toolBarStyle = CBRS_TOOLTIPS | CBRS_FLYBY;
  ASSERT_TRUE(frame->Make());
  frametest::FrameCloser closer(frame);
  app.m_pMainWnd = frame;
  frame->RecalcLayout();
  Pump();
  CToolBar& tb = frame->m_wndToolBar;
  auto tips = reinterpret_cast<HWND>(tb.SendMessage(TB_GETTOOLTIPS));
  ASSERT_NE(tips, nullptr);
  WCHAR cls[32] = {};
  ::GetClassNameW(tips, cls, 32);
  EXPECT_EQ(std::u16string(cls), TOOLTIPS_CLASS);
  EXPECT_EQ(::SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 6);  // the buttons, not the separator
  // the text after the prompt's "\n", up to the next one; none without it
  EXPECT_EQ(TipText(tips, tb.m_hWnd, ID_BAR_CHART), u"Chart 图表");
  EXPECT_EQ(TipText(tips, tb.m_hWnd, ID_BAR_ALERT), u"Alert");
  EXPECT_EQ(TipText(tips, tb.m_hWnd, ID_BAR_OPEN), u"");
  EXPECT_EQ(TipText(tips, tb.m_hWnd, ID_BAR_NEW), u"");  // no string at all

  // resting on a button: the tip after the initial delay on the layer's clock
  ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 5000);
  ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 60000);
  CRect chart;
  tb.GetItemRect(tb.CommandToIndex(ID_BAR_CHART), &chart);
  EXPECT_EQ(ToolRect(tips, tb.m_hWnd, ID_BAR_CHART), chart);
  CPoint p = chart.CenterPoint();
  tb.ClientToScreen(&p);
  QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, p);
  Pump();
  qtclock::Advance(3000);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(tips));
  qtclock::Advance(2500);
  Pump();
  ASSERT_TRUE(::IsWindowVisible(tips));
  // fly-by: the prompt on the message bar while the tip is up
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), CString(u"Open the chart of the stock"));
  CRect tip;
  ::GetWindowRect(tips, &tip);
  EXPECT_GE(tip.top, p.y);  // below the pointer
  EXPECT_GT(tip.Width(), 30);
  ::RedrawWindow(tips, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(QtSaveWindowImage(tips, u"toolbar_tip.png"));
  // a press takes it away
  QtInjectMouse(tb.m_hWnd, WM_LBUTTONDOWN, p);
  QtInjectMouse(tb.m_hWnd, WM_LBUTTONUP, p);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(tips));
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), CString(u"Ready"));
  EXPECT_EQ(frame->m_clicked, static_cast<UINT>(ID_BAR_CHART));

  // a command without a tip shows none
  CRect open;
  tb.GetItemRect(tb.CommandToIndex(ID_BAR_OPEN), &open);
  CPoint q = open.CenterPoint();
  tb.ClientToScreen(&q);
  QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, q);
  Pump();
  qtclock::Advance(6000);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(tips));

  // docked at the left the tools follow the buttons
  frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_LEFT);
  frame->RecalcLayout();
  Pump();
  ASSERT_TRUE(tb.GetBarStyle() & CBRS_ALIGN_LEFT);
  tb.GetItemRect(tb.CommandToIndex(ID_BAR_CHART), &chart);
  EXPECT_EQ(ToolRect(tips, tb.m_hWnd, ID_BAR_CHART), chart);
  CRect up;
  tb.GetItemRect(tb.CommandToIndex(ID_BAR_UP), &up);
  EXPECT_GT(up.top, chart.top);  // one above the other
  EXPECT_EQ(ToolRect(tips, tb.m_hWnd, ID_BAR_UP), up);

  // the tip goes with its bar
  HWND hTips = tips;
  frame->DestroyWindow();
  Pump();
  EXPECT_FALSE(::IsWindow(hTips));
}

// ---- dragging ----------------------------------------------------------------------------------------------

using frametest::DesktopPixel;
using frametest::Stepper;

TEST_F(FrameFixture, DragsTheToolBarOffTheTopAndDocksItAtTheLeft) {
  CRecordingToolBar& tb = frame->m_wndToolBar;
  CDockContext* ctx = tb.m_pDockContext;
  ASSERT_NE(ctx, nullptr);
  CRect bar;
  tb.GetWindowRect(&bar);
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  CPoint grip(bar.left + 4, bar.CenterPoint().y);  // on the gripper
  CPoint middle = client.CenterPoint();
  COLORREF before = 0, during = 0;
  DWORD overMiddle = 1;
  CRect outline;
  tb.modes.clear();

  Stepper s;
  s.steps = {
      [&] {
        if (::GetCapture() == nullptr) return s.Wait();  // the drag has not started yet
        QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, middle);
      },
      [&] {
        if (!ctx->m_rectLast.PtInRect(middle)) return s.Wait();  // the move is still on its way
        // over no side: the thick outline of a floating frame
        overMiddle = ctx->m_dwOverDockStyle;
        outline = ctx->m_rectLast;
        during = DesktopPixel(CPoint(outline.left, outline.CenterPoint().y));
        QtInjectMouse(tb.m_hWnd, WM_LBUTTONUP, middle);
      },
  };
  before = DesktopPixel(CPoint(middle.x, middle.y));
  s.Start();
  QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, grip);
  QtInjectMouse(tb.m_hWnd, WM_LBUTTONDOWN, grip);
  Pump();
  ASSERT_TRUE(s.Done());
  EXPECT_EQ(overMiddle, 0u);
  EXPECT_TRUE(outline.PtInRect(middle));
  EXPECT_NE(during, DesktopPixel(CPoint(outline.left, outline.CenterPoint().y)));  // drawn, then taken away
  (void)before;
  EXPECT_TRUE(tb.Asked(LM_HORZ | LM_HORZDOCK));
  EXPECT_TRUE(tb.Asked(LM_VERTDOCK));
  EXPECT_TRUE(tb.Asked(LM_HORZ | LM_MRUWIDTH));
  EXPECT_EQ(::GetCapture(), nullptr);

  // floating in a small frame of its own, the pane has the top again
  ASSERT_TRUE(tb.IsFloating());
  CFrameWnd* mini = tb.GetParentFrame();
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
  EXPECT_TRUE(mini->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_EQ(CString([&] {
              CString t;
              mini->GetWindowText(t);
              return t;
            }()),
            CString(u"工具"));
  EXPECT_EQ(WindowIn(frame->m_wndPane, *frame).top, 0);
  mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_TRUE(QtSaveWindowImage(mini->m_hWnd, u"floating_bar.png"));

  // by its caption to the left side
  CRect miniRect;
  mini->GetWindowRect(&miniRect);
  HWND hMini = mini->m_hWnd;
  CRect leftDock;
  frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->GetWindowRect(&leftDock);
  CPoint caption(miniRect.left + 8, miniRect.top + 6);
  CPoint atLeft(leftDock.right + 4, client.CenterPoint().y);
  DWORD overLeft = 0;
  tb.modes.clear();
  Stepper s2;
  s2.steps = {
      [&] {
        if (::GetCapture() == nullptr) return s2.Wait();
        QtInjectMouse(mini->m_hWnd, WM_MOUSEMOVE, atLeft);
      },
      [&] {
        if (ctx->m_dwOverDockStyle != static_cast<DWORD>(CBRS_ALIGN_LEFT)) return s2.Wait();
        overLeft = ctx->m_dwOverDockStyle;
        outline = ctx->m_rectLast;
        QtInjectMouse(mini->m_hWnd, WM_LBUTTONUP, atLeft);
      },
  };
  s2.Start();
  ASSERT_EQ(::SendMessageW(mini->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  QtInjectMouse(mini->m_hWnd, WM_MOUSEMOVE, caption);
  QtInjectMouse(mini->m_hWnd, WM_LBUTTONDOWN, caption);
  Pump();
  ASSERT_TRUE(s2.Done());
  EXPECT_EQ(overLeft, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  EXPECT_GT(outline.Height(), outline.Width());  // the outline turned upright
  Pump();
  EXPECT_FALSE(tb.IsFloating());
  ASSERT_NE(tb.m_pDockBar, nullptr);
  EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_TRUE(tb.GetBarStyle() & CBRS_ALIGN_LEFT);
  CRect docked;
  tb.GetWindowRect(&docked);
  EXPECT_GT(docked.Height(), docked.Width());
  EXPECT_TRUE(tb.Asked(LM_VERTDOCK));
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_TRUE(QtSaveWindowImage(frame->m_hWnd, u"docked_left.png"));
  // the floating frame went with its last bar
  EXPECT_FALSE(::IsWindow(hMini));
  EXPECT_EQ(WindowIn(frame->m_wndPane, *frame).left, WindowIn(*frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT), *frame).right);

  // a double click floats it again, another docks it back at the left
  ctx->ToggleDocking();
  EXPECT_TRUE(tb.IsFloating());
  ctx->ToggleDocking();
  EXPECT_FALSE(tb.IsFloating());
  EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
}

TEST_F(FrameFixture, CtrlKeepsTheBarFromDockingAndEscapeCancels) {
  CToolBar& tb = frame->m_wndToolBar;
  CDockContext* ctx = tb.m_pDockContext;
  CRect bar;
  tb.GetWindowRect(&bar);
  CPoint grip(bar.left + 4, bar.CenterPoint().y);
  CPoint nearTop(grip.x + 30, grip.y);  // still over the top side
  DWORD overWithout = 0, overWithCtrl = 1;
  Stepper s;
  s.steps = {
      [&] { QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, nearTop); },
      [&] {
        overWithout = ctx->m_dwOverDockStyle;
        QtInjectKey(tb.m_hWnd, VK_CONTROL, TRUE);
      },
      [&] {
        overWithCtrl = ctx->m_dwOverDockStyle;
        QtInjectKey(tb.m_hWnd, VK_CONTROL, FALSE);
        QtInjectKey(tb.m_hWnd, VK_ESCAPE, TRUE);
      },
  };
  s.Start();
  QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, grip);
  QtInjectMouse(tb.m_hWnd, WM_LBUTTONDOWN, grip);
  Pump();
  ASSERT_TRUE(s.Done());
  EXPECT_EQ(overWithout, static_cast<DWORD>(CBRS_ALIGN_TOP));
  EXPECT_EQ(overWithCtrl, 0u);
  // cancelled: where it was, nothing captured
  EXPECT_FALSE(tb.IsFloating());
  EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(ctx->m_bTracking);
}

TEST(ControlBarDrag, DestroyingTheFrameDuringADragEndsTheLoop) {
  CTestApp app;
  auto* frame = new CTestFrame;
  ASSERT_TRUE(frame->Make());
  app.m_pMainWnd = frame;
  frame->RecalcLayout();
  Pump();
  HWND hFrame = frame->m_hWnd, hBar = frame->m_wndToolBar.m_hWnd;
  CRect bar;
  frame->m_wndToolBar.GetWindowRect(&bar);
  CPoint grip(bar.left + 4, bar.CenterPoint().y);
  CPoint away(grip.x + 150, grip.y + 150);
  COLORREF before = DesktopPixel(CPoint(away.x, away.y));
  Stepper s;
  s.steps = {
      [&] { QtInjectMouse(hBar, WM_MOUSEMOVE, away); },
      [&] { ::DestroyWindow(hFrame); },  // the frame deletes itself and its bars
  };
  s.Start();
  QtInjectMouse(hBar, WM_MOUSEMOVE, grip);
  QtInjectMouse(hBar, WM_LBUTTONDOWN, grip);
  Pump();
  app.m_pMainWnd = nullptr;
  ASSERT_TRUE(s.Done());
  EXPECT_FALSE(::IsWindow(hFrame));
  EXPECT_EQ(::GetCapture(), nullptr);
  // the screen is no longer locked and the outline is gone
  HWND other = wintest::MakeTop(10, 10, 50, 50);
  EXPECT_TRUE(::LockWindowUpdate(other));
  ::LockWindowUpdate(nullptr);
  ::DestroyWindow(other);
  EXPECT_EQ(DesktopPixel(CPoint(away.x, away.y)), before);
}

TEST_F(FrameFixture, AFloatingBarIsResizedFromItsFrameEdge) {
  CRecordingToolBar& tb = frame->m_wndToolBar;
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  frame->FloatControlBar(&tb, CPoint(client.left + 60, client.top + 80));
  Pump();
  ASSERT_TRUE(tb.IsFloating());
  CFrameWnd* mini = tb.GetParentFrame();
  CRect before;
  mini->GetWindowRect(&before);
  // the right edge dragged left to about three buttons' width
  CPoint edge(before.right - 2, before.CenterPoint().y);
  ASSERT_EQ(::SendMessageW(mini->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTRIGHT);
  CPoint to(before.left + 3 * 23 + 20, edge.y);
  tb.modes.clear();
  Stepper s;
  s.steps = {
      [&] { QtInjectMouse(mini->m_hWnd, WM_MOUSEMOVE, to); },
      [&] { QtInjectMouse(mini->m_hWnd, WM_LBUTTONUP, to); },
  };
  s.Start();
  QtInjectMouse(mini->m_hWnd, WM_MOUSEMOVE, edge);
  QtInjectMouse(mini->m_hWnd, WM_LBUTTONDOWN, edge);
  Pump();
  ASSERT_TRUE(s.Done());
  EXPECT_TRUE(tb.Asked(LM_HORZ | LM_MRUWIDTH));
  EXPECT_TRUE(tb.Asked(LM_HORZ));
  EXPECT_TRUE(tb.Asked(LM_HORZ | LM_COMMIT));
  ASSERT_TRUE(tb.IsFloating());
  CRect after;
  tb.GetParentFrame()->GetWindowRect(&after);
  EXPECT_LT(after.Width(), before.Width());
  EXPECT_GT(after.Height(), before.Height());  // the buttons went onto more rows
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
}

TEST(ControlBarReBar, ARebarBandHoldsABarAndTheFrameFollowsItsHeight) {
  frametest::CFrameApp app;
  class CRebarFrame : public CFrameWnd {
   public:
    CReBar m_wndReBar;
    CToolBar m_wndToolBar;
    CWnd m_wndPane;
  };
  auto* frame = new CRebarFrame;
  ASSERT_TRUE(frame->Create(nullptr, u"rebar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(30, 30, 530, 330)));
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->m_wndReBar.Create(frame, RBS_BANDBORDERS,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP, 59396));
  ASSERT_TRUE(frame->m_wndToolBar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
  ASSERT_TRUE(frame->m_wndToolBar.LoadToolBar(IDR_TEST_TOOLBAR));
  ASSERT_TRUE(frame->m_wndReBar.AddBar(&frame->m_wndToolBar, nullptr, nullptr, RBBS_NOGRIPPER));
  frame->m_wndPane.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame,
                            AFX_IDW_PANE_FIRST);
  // the band's settings the main frame gives its tool bar band
  REBARBANDINFO rbbi{};
  rbbi.cbSize = sizeof(rbbi);
  rbbi.fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_HEADERSIZE;
  rbbi.fStyle = RBBS_NOGRIPPER;
  rbbi.clrFore = 0;
  rbbi.clrBack = 0x000000FF;
  rbbi.hwndChild = frame->m_wndToolBar.m_hWnd;
  rbbi.cyMinChild = 52;
  rbbi.cxHeader = static_cast<UINT>(-2);
  EXPECT_TRUE(frame->m_wndReBar.GetReBarCtrl().SetBandInfo(0, &rbbi));
  frame->m_wndReBar.SetBarStyle(frame->m_wndReBar.GetBarStyle() & ~CBRS_BORDER_TOP);
  frame->RecalcLayout();
  Pump();
  CRect rebar = WindowIn(frame->m_wndReBar, *frame), pane = WindowIn(frame->m_wndPane, *frame);
  EXPECT_EQ(rebar.top, 0);
  EXPECT_EQ(pane.top, rebar.bottom);
  EXPECT_GE(rebar.Height(), 52);
  EXPECT_EQ(frame->m_wndToolBar.GetParent(), &frame->m_wndReBar);
  // hiding the band: the rebar shrinks and the frame lays itself out again
  frame->m_wndReBar.GetReBarCtrl().ShowBand(0, FALSE);
  Pump();
  EXPECT_EQ(WindowIn(frame->m_wndPane, *frame).top, WindowIn(frame->m_wndReBar, *frame).bottom);
  EXPECT_LT(WindowIn(frame->m_wndPane, *frame).top, pane.top);
  frame->DestroyWindow();
  Pump();
}

TEST_F(FrameFixture, BadDockingCallsChangeNothing) {
  CToolBar& tb = frame->m_wndToolBar;
  frame->DockControlBar(nullptr);
  frame->DockControlBar(&tb, AFX_IDW_STATUS_BAR);  // not a dock bar
  frame->DockControlBar(&tb, 0xE8F0);              // no such bar
  frame->FloatControlBar(nullptr, CPoint(10, 10));
  frame->ShowControlBar(nullptr, TRUE, FALSE);
  EXPECT_EQ(frame->GetControlBar(0), nullptr);
  EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  // a floating frame class that is not one: the bar stays docked
  frame->m_pFloatingFrameClass = RUNTIME_CLASS(CWnd);
  frame->FloatControlBar(&tb, CPoint(100, 100));
  EXPECT_FALSE(tb.IsFloating());
  EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  frame->m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  // a bar without docking stays where it is
  frame->DockControlBar(&frame->m_wndStatusBar, AFX_IDW_DOCKBAR_TOP);
  EXPECT_EQ(frame->m_wndStatusBar.m_pDockBar, nullptr);
  // a tool-bar resource without its bitmap, or missing, is refused
  EXPECT_FALSE(tb.LoadToolBar(IDR_TEST_BADTOOLBAR));
  EXPECT_FALSE(tb.LoadToolBar(9999));
}

// ---- the bar state ----------------------------------------------------------------------------------------

TEST_F(FrameFixture, BarStateRoundTripsThroughTheProfile) {
  qtest::TempDir dir;
  CString ini = CString((dir / "bars.ini").u16string().c_str());
  app.m_pszProfileName = ini.GetString();
  CToolBar& tb = frame->m_wndToolBar;
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  CPoint floatAt(client.left + 120, client.top + 90);
  frame->FloatControlBar(&tb, floatAt);
  frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
  ASSERT_TRUE(tb.IsFloating());
  CRect floated;
  tb.GetParentFrame()->GetWindowRect(&floated);
  frame->SaveBarState(u"Layout");

  // put everything back, then restore what was saved
  frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_TOP);
  frame->ShowControlBar(&frame->m_wndStatusBar, TRUE, FALSE);
  frame->RecalcLayout();
  Pump();
  ASSERT_FALSE(tb.IsFloating());
  frame->LoadBarState(u"Layout");
  app.OnIdle(0);
  Pump();
  ASSERT_TRUE(tb.IsFloating());
  CRect restored;
  tb.GetParentFrame()->GetWindowRect(&restored);
  EXPECT_EQ(restored.TopLeft(), floated.TopLeft());
  EXPECT_FALSE(frame->m_wndStatusBar.IsWindowVisible());
  EXPECT_EQ(frame->m_wndDialogBar.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);

  // docked back and saved: the bar returns to its side
  frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_BOTTOM);
  frame->RecalcLayout();
  frame->SaveBarState(u"Docked");
  frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_TOP);
  frame->RecalcLayout();
  frame->LoadBarState(u"Docked");
  Pump();
  EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
}

TEST_F(FrameFixture, MalformedBarStatesAndMissingBarsAreIgnored) {
  qtest::TempDir dir;
  CString ini = CString((dir / "bad.ini").u16string().c_str());
  app.m_pszProfileName = ini.GetString();
  CToolBar& tb = frame->m_wndToolBar;
  struct Case {
    const char16_t* section;
    const char16_t* entry;
    const char16_t* value;
  };
  // each case spoils one value of a good state
  const Case spoil[] = {
      {u"S-Summary", u"Bars", u"lots"},   {u"S-Summary", u"Bars", u"-3"},  {u"S-Summary", u"Bars", u"99999"},
      {u"S-Bar0", u"BarID", u"0"},        {u"S-Bar0", u"BarID", u"12x"},   {u"S-Bar1", u"Floating", u"7"},
      {u"S-Bar1", u"XPos", u"9999999999"}, {u"S-Bar2", u"Bars", u"100000"}, {u"S-Bar2", u"Bar#0", u"abc"},
  };
  for (const Case& c : spoil) {
    SCOPED_TRACE(CStringA(c.value).GetString());
    frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    frame->FloatControlBar(&tb, CPoint(200, 200));
    frame->SaveBarState(u"S");
    frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    app.WriteProfileString(c.section, c.entry, c.value);
    frame->LoadBarState(u"S");
    Pump();
    EXPECT_FALSE(tb.IsFloating());  // nothing of it was applied
    EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  }

  // records and rows naming bars that are gone are skipped; the rest applies
  frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
  frame->SaveBarState(u"G");
  frame->ShowControlBar(&frame->m_wndStatusBar, TRUE, FALSE);
  int records = static_cast<int>(app.GetProfileInt(u"G-Summary", u"Bars", 0));
  ASSERT_GT(records, 3);
  CString extra, count;
  extra.Format(u"G-Bar%d", records);
  count.Format(u"%d", records + 1);
  app.WriteProfileString(u"G-Summary", u"Bars", count);
  app.WriteProfileString(extra, u"BarID", u"4242");
  CString top;
  for (int n = 0; n < records; ++n) {
    CString sec;
    sec.Format(u"G-Bar%d", n);
    if (app.GetProfileInt(sec, u"BarID", 0) == AFX_IDW_DOCKBAR_TOP) top = sec;
  }
  ASSERT_FALSE(top.IsEmpty());
  app.WriteProfileString(top, u"Bars", u"3");
  app.WriteProfileString(top, u"Bar#1", u"0");
  app.WriteProfileString(top, u"Bar#2", u"4343");
  frame->LoadBarState(u"G");
  app.OnIdle(0);
  Pump();
  EXPECT_FALSE(frame->m_wndStatusBar.IsWindowVisible());
  EXPECT_EQ(tb.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  frame->LoadBarState(u"NoSuchState");
}

// ---- a picture ----------------------------------------------------------------------------------------------

TEST_F(FrameFixture, PictureOfAFrameWithItsBars) {
  CToolBar& tb = frame->m_wndToolBar;
  frame->m_online = true;
  app.OnIdle(0);
  frame->m_wndStatusBar.SetPaneText(0, u"就绪 Ready");
  frame->m_wndDialogBar.SetDlgItemText(IDC_BAR_CODE, u"600001");
  // the pointer over a button makes it hot
  CRect r;
  tb.GetItemRect(tb.CommandToIndex(ID_BAR_OPEN), &r);
  CPoint p = r.CenterPoint();
  tb.ClientToScreen(&p);
  QtInjectMouse(tb.m_hWnd, WM_MOUSEMOVE, p);
  Pump();
  EXPECT_EQ(tb.GetToolBarCtrl().GetHotItem(), tb.CommandToIndex(ID_BAR_OPEN));
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // the hot button is raised (light at its top left), the checked one sunk
  auto pixel = [&](CPoint at) {
    tb.ClientToScreen(&at);
    CRect w;
    frame->GetWindowRect(&w);
    return QtGetWindowPixel(frame->m_hWnd, at.x - w.left, at.y - w.top);
  };
  CRect checked;
  tb.GetItemRect(tb.CommandToIndex(ID_BAR_CHART), &checked);
  EXPECT_EQ(pixel(CPoint(r.left, r.top + 5)), ::GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(pixel(CPoint(checked.left, checked.top + 5)), ::GetSysColor(COLOR_3DSHADOW));
  ASSERT_TRUE(QtSaveWindowImage(frame->m_hWnd, u"control_bars.png"));
}

}  // namespace
