// The docking bars in an MDI frame: a container bar docked at the bottom as
// wide as the frame, its height dragged at the top edge with the mouse
// (kept at 6 pixels at least, or at its fixed height), maximised, minimised
// and restored, its held windows; dragged off its side through the outline
// loop into a floating frame, where it keeps 60 x 40 at least; a dialog bar
// of the same family.
#include "MyControlBar.h"
#include "MyDlgBar.h"
#include "MyDockBar.h"
#include "WidgetTestSupport.h"

#include "MDIFrameWnd.h"

#include <functional>
#include <vector>

using namespace wtest;

namespace {

constexpr UINT kContainerId = 59647;
constexpr UINT kDlgTemplate = 31201, kDlgBarId = 0xE805;

// Steps run from a thread timer, which a bar's own loop dispatches while it
// waits for input; a step that finds its input still on the way runs again.
struct Steps {
  std::vector<std::function<bool()>> steps;
  size_t next = 0;
  UINT_PTR timer = 0;
  int ticks = 0;
  static Steps*& Current() {
    static Steps* s = nullptr;
    return s;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Steps* s = Current();
    if (!s || s->next >= s->steps.size() || ++s->ticks > 200000) return;
    if (s->steps[s->next]()) ++s->next;
  }
  void Start() {
    Current() = this;
    timer = ::SetTimer(nullptr, 0, 1, Tick);
  }
  bool Done() const { return next == steps.size(); }
  ~Steps() {
    if (timer) ::KillTimer(nullptr, timer);
    Current() = nullptr;
  }
};

class CDockFrame : public CMDIFrameWnd {
 public:
  CMyContainerBar m_wndBar;
  CWnd m_aPanels[3];

  BOOL Make() { return Create(nullptr, u"行情 终端", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 460)); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    CMyDockBar::EnableFrameDocking(this, CBRS_ALIGN_ANY);
    m_wndBar.SetSizeDefault(CSize(700, 80));
    // panels given before the bar has a window go into it when it is made
    for (int i = 0; i < 3; ++i)
      m_aPanels[i].CreateEx(0, PlainClass(), u"", WS_CHILD, CRect(0, 0, 10, 10), this, 900 + i);
    if (!m_wndBar.Create(u"面板", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC, this, kContainerId))
      return -1;
    m_wndBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    DockControlBar(&m_wndBar);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDockFrame, CMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

struct DockFixture : ::testing::Test {
  CDockFrame* frame = new CDockFrame;
  CMyContainerBar& bar = frame->m_wndBar;
  void SetUp() override {
    ASSERT_TRUE(frame->Make());
    frame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    Pump();
  }
  CRect BarRect() {
    CRect r;
    bar.GetWindowRect(&r);
    return r;
  }
  CRect FrameClient() {
    CRect c;
    frame->GetClientRect(&c);
    frame->ClientToScreen(&c);
    return c;
  }
  // Drags the bar's top edge by dy through its resize loop.
  void DragTopEdge(int dy) {
    const CRect r = BarRect();
    const CPoint from(r.left + 100, r.top + 1), to(from.x, from.y + dy);
    CMyDockContext* ctx = bar.GetMyDockContext();
    ASSERT_NE(ctx, nullptr);
    Steps s;
    s.steps = {
        [&] {
          if (::GetCapture() != bar.m_hWnd) return false;  // the loop has not started
          QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, to);
          return true;
        },
        [&] {
          if (ctx->m_ptLast != to) return false;
          // the dotted line is drawn where the edge goes
          EXPECT_EQ(ctx->m_rcLastLine.top, ctx->m_rectActualFrameSize.top);
          QtInjectMouse(frame->m_hWnd, WM_LBUTTONUP, to);
          return true;
        },
    };
    s.Start();
    QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, from);
    QtInjectMouse(frame->m_hWnd, WM_LBUTTONDOWN, from);
    Pump();
    ASSERT_TRUE(PumpUntil([&] { return s.Done() && ::GetCapture() == nullptr; }));
    EXPECT_FALSE(ctx->m_bTracking);
    Pump();
  }
};

TEST_F(DockFixture, ADockedBarIsAsWideAsTheFrameAndItsTopEdgeSetsTheHeight) {
  EXPECT_FALSE(bar.IsFloating());
  EXPECT_TRUE(bar.m_pDockBar->IsKindOf(RUNTIME_CLASS(CMyDockBar)));
  CRect r = BarRect();
  const CRect client = FrameClient();
  EXPECT_EQ(r.Width(), client.Width());
  EXPECT_EQ(r.Height(), 80);
  EXPECT_EQ(r.bottom, client.bottom);
  // 30 pixels higher
  DragTopEdge(-30);
  r = BarRect();
  EXPECT_EQ(r.Height(), 110);
  EXPECT_EQ(r.bottom, client.bottom);
  EXPECT_EQ(bar.m_iDockHeight, 110);
  // down to 3 pixels: 6 stay
  DragTopEdge(107);
  EXPECT_EQ(BarRect().Height(), 6);
  // a press on the bar below the band starts no drag while dragging is off
  DragTopEdge(-94);
  ASSERT_EQ(BarRect().Height(), 100);
  const CPoint inside(BarRect().left + 50, BarRect().bottom - 10);
  QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, inside);
  QtInjectMouse(frame->m_hWnd, WM_LBUTTONDOWN, inside);
  QtInjectMouse(frame->m_hWnd, WM_LBUTTONUP, inside);
  Pump();
  EXPECT_FALSE(bar.IsFloating());
}

TEST_F(DockFixture, AFixedHeightWinsOverTheDraggedOne) {
  bar.SetFixedHeight(true, 50);
  frame->RecalcLayout();
  EXPECT_EQ(BarRect().Height(), 50);
  DragTopEdge(-40);
  EXPECT_EQ(bar.m_iCommitHeight, 90);
  EXPECT_EQ(BarRect().Height(), 50);
  // the size asked for while dragging is the dragged one, at least 6
  EXPECT_EQ(bar.CalcDynamicLayout(3, LM_HORZ | LM_LENGTHY).cy, 6);
  EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK).cy, 50);
}

TEST_F(DockFixture, MaximiseShowsAHiddenBarAndRestoreBringsItsHeightBack) {
  EXPECT_TRUE(bar.Minimize());
  Pump();
  EXPECT_TRUE(bar.IsMinimized());
  EXPECT_FALSE(bar.IsMaximized());
  ASSERT_TRUE(bar.Maximize());
  Pump();
  EXPECT_FALSE(bar.IsMinimized());
  EXPECT_TRUE(bar.IsMaximized());
  EXPECT_EQ(bar.m_iDockHeight, 32767);
  // cut to the room of the frame
  EXPECT_EQ(BarRect().Height(), FrameClient().Height());
  // a maximised docked bar does not float
  bar.ToggleMyDock();
  EXPECT_FALSE(bar.IsFloating());
  EXPECT_TRUE(bar.RestoreSize());
  Pump();
  EXPECT_FALSE(bar.IsMaximized());
  EXPECT_EQ(BarRect().Height(), 80);
  EXPECT_FALSE(bar.RestoreSize());  // shown and not maximised: nothing to do
  // sizes ignored or kept before there is a window
  CMyControlBar loose;
  EXPECT_EQ(loose.GetCurrentSize(), CSize(700, 80));
  loose.SetNewSize(CSize(-1, 30));
  EXPECT_EQ(loose.GetSizeDefault(), CSize(700, 80));
  loose.SetNewSize(CSize(300, 30));
  EXPECT_EQ(loose.GetSizeDefault(), CSize(300, 30));
  EXPECT_FALSE(loose.Maximize());
  EXPECT_FALSE(loose.Minimize());
}

TEST_F(DockFixture, TheContainerShowsOneHeldWindowAtATime) {
  CWnd* a = &frame->m_aPanels[0];
  CWnd* b = &frame->m_aPanels[1];
  CWnd* never = &frame->m_aPanels[2];
  bar.AddWin(a);
  bar.AddWin(b);
  bar.AddWin(a);
  CArray<CWnd*> held;
  bar.GetSubWndPtrs(held);
  ASSERT_EQ(held.GetSize(), 2);
  EXPECT_EQ(held[0], a);
  EXPECT_EQ(held[1], b);
  EXPECT_EQ(a->GetParent(), &bar);
  EXPECT_FALSE(a->IsWindowVisible());
  EXPECT_EQ(bar.SetCurWin(b), 1);
  EXPECT_TRUE(b->IsWindowVisible());
  // over the client area, below its first line
  CRect r, c;
  b->GetWindowRect(&r);
  bar.GetClientRect(&c);
  bar.ClientToScreen(&c);
  EXPECT_EQ(r, CRect(c.left, c.top + 1, c.right, c.bottom));
  EXPECT_EQ(bar.SetCurWin(never), -1);
  EXPECT_TRUE(b->IsWindowVisible());
  EXPECT_EQ(bar.GetCurWin(), b);
  EXPECT_EQ(bar.SetCurWin(a), 0);
  EXPECT_FALSE(b->IsWindowVisible());
  // a resize places every held window
  bar.SetNewSize(CSize(600, 120));
  Pump();
  b->GetWindowRect(&r);
  bar.GetClientRect(&c);
  EXPECT_EQ(r.Height(), c.Height() - 1);
  EXPECT_GT(r.Height(), 100);
  bar.RemoveWin(a);
  EXPECT_EQ(bar.GetCurWin(), nullptr);
  EXPECT_EQ(bar.SetCurWin(nullptr), -1);
  EXPECT_FALSE(b->IsWindowVisible());
  bar.AddWin(nullptr);
  bar.GetSubWndPtrs(held);
  EXPECT_EQ(held.GetSize(), 1);
}

TEST_F(DockFixture, ADraggedBarFloatsThroughTheOutlineLoopAndKeepsSixtyByForty) {
  CMyDockContext* ctx = bar.GetMyDockContext();
  ASSERT_NE(ctx, nullptr);
  ctx->EnableDrag(true);
  EXPECT_TRUE(ctx->IsEnableDrag());
  const CRect r = BarRect();
  const CPoint grip(r.left + 200, r.bottom - 20);
  const CPoint middle = FrameClient().CenterPoint() - CPoint(0, 60);
  DWORD over = 1;
  Steps s;
  s.steps = {
      [&] {
        if (::GetCapture() != bar.m_hWnd) return false;
        QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, middle);
        return true;
      },
      [&] {
        if (!ctx->m_rectLast.PtInRect(middle)) return false;
        over = ctx->m_dwOverDockStyle;
        QtInjectMouse(frame->m_hWnd, WM_LBUTTONUP, middle);
        return true;
      },
  };
  s.Start();
  QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, grip);
  QtInjectMouse(frame->m_hWnd, WM_LBUTTONDOWN, grip);
  Pump();
  ASSERT_TRUE(PumpUntil([&] { return s.Done() && ::GetCapture() == nullptr; }));
  Pump();
  EXPECT_EQ(over, 0u);  // over no side
  ASSERT_TRUE(bar.IsFloating());
  CFrameWnd* mini = bar.GetParentFrame();
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CMyMiniDockFrameWnd)));
  // the floating size starts from the default one
  CRect fr;
  bar.GetWindowRect(&fr);
  EXPECT_EQ(fr.Size(), CSize(700, 80));
  // resized small it keeps 60 x 40
  EXPECT_EQ(bar.CalcDynamicLayout(20, LM_HORZ).cx, 60);
  EXPECT_EQ(bar.CalcDynamicLayout(10, LM_HORZ | LM_LENGTHY).cy, 40);
  bar.CalcDynamicLayout(0, LM_HORZ | LM_COMMIT);
  mini->RecalcLayout();
  Pump();
  bar.GetWindowRect(&fr);
  EXPECT_EQ(fr.Size(), CSize(60, 40));
  // docking again: a double click on the floating frame's caption
  bar.ToggleMyDock();
  Pump();
  EXPECT_FALSE(bar.IsFloating());
  EXPECT_EQ(BarRect().Width(), FrameClient().Width());
}

TEST(DockDialogBar, ADialogBarOfTheFamilySizesLikeTheOthers) {
  QtDialogTemplate t = DialogTemplate(WS_CHILD, 200, 30);
  t.items.push_back(StaticItem(1001, u"代码", 4, 8, 40, 10));
  ASSERT_TRUE(RegisterDialog(kDlgTemplate, t));

  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"对话条", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 550, 350)));
  CMyDockBar::EnableFrameDocking(frame, CBRS_ALIGN_ANY);
  CMyDlgBar bar;
  ASSERT_TRUE(bar.Create(frame, kDlgTemplate, CBRS_TOP | CBRS_SIZE_DYNAMIC, kDlgBarId));
  EXPECT_NE(dynamic_cast<CMyDockContext*>(bar.m_pDockContext), nullptr);
  bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  frame->DockControlBar(&bar);
  frame->RecalcLayout();
  Pump();
  CRect r, c;
  bar.GetWindowRect(&r);
  frame->GetClientRect(&c);
  EXPECT_EQ(r.Width(), c.Width());
  EXPECT_EQ(r.Height(), bar.m_sizeDefault.cy);
  EXPECT_EQ(bar.CalcDynamicLayout(2, LM_HORZ | LM_LENGTHY).cy, 6);
  EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(32767, bar.m_sizeDefault.cy));
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(c.Width(), bar.m_sizeDefault.cy));
  bar.CalcDynamicLayout(44, LM_HORZ | LM_LENGTHY);
  bar.CalcDynamicLayout(0, LM_HORZ | LM_COMMIT);
  frame->RecalcLayout();
  bar.GetWindowRect(&r);
  EXPECT_EQ(r.Height(), 44);
  frame->DestroyWindow();
  Pump();
}

}  // namespace
