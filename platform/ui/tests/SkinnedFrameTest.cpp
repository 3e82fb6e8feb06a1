// Windows that draw and answer their own non-client area, and a splitter
// that drags its gap with the mouse captured: the way the terminal's skinned
// dialogs and split panes use the layer.
#include "AfxWin.h"

#include "Clock.h"

#include <gtest/gtest.h>

namespace {

// Takes one message per turn and feeds injected input only when the queue is empty, so each input
// is fully handled before the next arrives. It ends when neither is left; the limit of 400 turns
// keeps messages that breed more messages from hanging the test.
void PumpSkinned() {
  MSG m;
  for (int i = 0; i < 400; ++i) {
    QtProcessPendingEvents();
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!QtFeedInput()) break;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

LPCTSTR Cls() { return AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr); }

constexpr int kCaption = 24, kBorder = 4, kButton = 16;

// A frame with its own caption band, borders and close glyph.
class CSkinnedFrame : public CWnd {
 public:
  int state = 0;  // 0 normal, 3 close hot, 6 close pressed
  int ncPaints = 0;
  int ncLeaves = 0;
  // True while a leave notice is on order.
  bool tracking = false;

  // In window coordinates, worked out from the current width so the glyph follows the right edge:
  // a 300 pixel wide window gives 278, 4 to 294, 20.
  CRect CloseButton() const {
    CRect w;
    GetWindowRect(&w);
    return CRect(w.Width() - kBorder - kButton - 2, (kCaption - kButton) / 2, w.Width() - kBorder - 2,
                 (kCaption - kButton) / 2 + kButton);
  }

 protected:
  // Measures from the window's outer corner, not the client's. ScreenToClient would be off by the
  // border and caption, 4 and 24 pixels, and miss the glyph.
  CPoint ToWindow(CPoint screen) const {
    CRect w;
    GetWindowRect(&w);
    return CPoint(screen.x - w.left, screen.y - w.top);
  }
  afx_msg void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* p) {
    // The first rectangle arrives as the whole window and leaves as the client area, so 300 by 200
    // becomes 292 by 172.
    RECT& r = p->rgrc[0];
    r.left += kBorder;
    r.right -= kBorder;
    r.top += kCaption;
    r.bottom -= kBorder;
  }
  afx_msg LRESULT OnNcHitTest(CPoint point) {
    CPoint p = ToWindow(point);
    CRect w;
    GetWindowRect(&w);
    // Tested before the caption because the glyph lies inside that band and would otherwise answer
    // HTCAPTION.
    if (CloseButton().PtInRect(p)) return HTCLOSE;
    if (p.x >= w.Width() - kBorder && p.y >= w.Height() - kBorder) return HTBOTTOMRIGHT;
    if (p.y < kCaption) return HTCAPTION;
    return CWnd::OnNcHitTest(point);
  }
  afx_msg void OnNcPaint() {
    // A window DC has its origin at the window's corner, which is why CloseButton's rectangle can
    // be used as it is.
    CWindowDC dc(this);
    ++ncPaints;
    CRect w;
    GetWindowRect(&w);
    CRect band(0, 0, w.Width(), kCaption);
    dc.FillSolidRect(&band, RGB(0, 80, 160));
    CRect b = CloseButton();
    dc.FillSolidRect(&b, state == 3 ? RGB(255, 0, 0) : state == 6 ? RGB(128, 0, 0) : RGB(200, 200, 200));
    dc.FillSolidRect(0, kCaption, kBorder, w.Height() - kCaption, RGB(0, 80, 160));
  }
  // TRUE lets the activation change go ahead, while skipping the base keeps a default caption from
  // being drawn over the band.
  afx_msg BOOL OnNcActivate(BOOL) { return TRUE; }
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point) {
    // A leave request is spent once its notice comes, so it is made once per visit. If it fails,
    // the flag stays false and the next move tries again.
    if (!tracking) {
      TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
      tracking = TrackMouseEvent(&t) != FALSE;
    }
    int old = state;
    state = CloseButton().PtInRect(ToWindow(point)) ? 3 : 0;
    // Repaints only on a change, not on every move. RDW_FRAME is what brings OnNcPaint in, and
    // RDW_UPDATENOW has it done before this call returns.
    if (old != state) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_NOINTERNALPAINT);
    CWnd::OnNcMouseMove(nHitTest, point);
  }
  afx_msg void OnNcMouseLeave() {
    ++ncLeaves;
    // The request is used up; without this reset the next visit would get no leave notice and the
    // glyph would stay hot.
    tracking = false;
    if (state) {
      state = 0;
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    }
    CWnd::OnNcMouseLeave();
  }
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (CloseButton().PtInRect(ToWindow(point))) {
      state = 6;
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
      // The base never sees a press on the glyph, so only the pressed colour changes until the
      // release.
      return;
    }
    CWnd::OnNcLButtonDown(nHitTest, point);  // the caption moves, the corner sizes
  }
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point) {
    if (CloseButton().PtInRect(ToWindow(point))) {
      // Posted, not sent, so this handler has returned before the window is destroyed.
      PostMessage(WM_SYSCOMMAND, SC_CLOSE);
      return;
    }
    CWnd::OnNcLButtonUp(nHitTest, point);
  }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(255, 255, 255));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSkinnedFrame, CWnd)
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCMOUSELEAVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

TEST(SkinnedFrame, OwnFrameIsPaintedHitTestedHoveredAndClosedThroughItsGlyph) {
  CSkinnedFrame f;
  // The style asks for no caption or border, so the frame seen below comes from the class's own
  // handlers.
  ASSERT_TRUE(f.CreateEx(0, Cls(), u"skinned", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
  PumpSkinned();
  CRect client;
  f.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 300 - 2 * kBorder);
  EXPECT_EQ(client.Height(), 200 - kCaption - kBorder);
  EXPECT_GE(f.ncPaints, 1);
  EXPECT_EQ(QtGetWindowPixel(f.m_hWnd, 10, 5), RGB(0, 80, 160));
  EXPECT_EQ(QtGetWindowPixel(f.m_hWnd, 150, 100), RGB(255, 255, 255));

  // hovering the glyph repaints it at once; leaving the frame restores it
  CRect w;
  f.GetWindowRect(&w);
  CRect b = f.CloseButton();
  // The glyph's centre is 286, 12 in the window, so 386, 112 on the screen.
  CPoint glyph(w.left + b.CenterPoint().x, w.top + b.CenterPoint().y);
  QtInjectMouse(f.m_hWnd, WM_MOUSEMOVE, glyph);
  PumpSkinned();
  EXPECT_EQ(f.state, 3);
  EXPECT_EQ(QtGetWindowPixel(f.m_hWnd, b.CenterPoint().x, b.CenterPoint().y), RGB(255, 0, 0));
  // This point is in the client area, so the mouse leaves the frame without leaving the window.
  QtInjectMouse(f.m_hWnd, WM_MOUSEMOVE, CPoint(w.left + 150, w.top + 100));
  PumpSkinned();
  EXPECT_EQ(f.ncLeaves, 1);
  EXPECT_EQ(QtGetWindowPixel(f.m_hWnd, b.CenterPoint().x, b.CenterPoint().y), RGB(200, 200, 200));

  // the caption band drags the window
  QtInjectMouse(f.m_hWnd, WM_MOUSEMOVE, CPoint(w.left + 50, w.top + 10));
  QtInjectMouse(f.m_hWnd, WM_LBUTTONDOWN, CPoint(w.left + 50, w.top + 10));
  QtInjectMouse(f.m_hWnd, WM_MOUSEMOVE, CPoint(w.left + 80, w.top + 30));
  QtInjectMouse(f.m_hWnd, WM_LBUTTONUP, CPoint(w.left + 80, w.top + 30));
  PumpSkinned();
  CRect moved;
  f.GetWindowRect(&moved);
  EXPECT_EQ(moved.left, w.left + 30);
  EXPECT_EQ(moved.top, w.top + 20);

  // the corner sizes it though it has no thick frame
  qtclock::Advance(1000);
  // Two pixels in from the right and bottom edges, inside the 4 pixel corner that answers
  // HTBOTTOMRIGHT.
  CPoint corner(moved.right - 2, moved.bottom - 2);
  QtInjectMouse(f.m_hWnd, WM_MOUSEMOVE, corner);
  QtInjectMouse(f.m_hWnd, WM_LBUTTONDOWN, corner);
  QtInjectMouse(f.m_hWnd, WM_MOUSEMOVE, CPoint(corner.x + 40, corner.y + 10));
  QtInjectMouse(f.m_hWnd, WM_LBUTTONUP, CPoint(corner.x + 40, corner.y + 10));
  PumpSkinned();
  CRect sized;
  f.GetWindowRect(&sized);
  EXPECT_EQ(sized.Width(), 340);
  EXPECT_EQ(sized.Height(), 210);
  f.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 340 - 2 * kBorder);  // its own calculation still holds

  // press and release on the glyph closes it
  qtclock::Advance(1000);
  // Read again because the window is now 340 wide, which moves the glyph's left edge from 278 to
  // 318.
  b = f.CloseButton();
  glyph = CPoint(sized.left + b.CenterPoint().x, sized.top + b.CenterPoint().y);
  QtInjectMouse(f.m_hWnd, WM_MOUSEMOVE, glyph);
  QtInjectMouse(f.m_hWnd, WM_LBUTTONDOWN, glyph);
  QtInjectMouse(f.m_hWnd, WM_LBUTTONUP, glyph);
  PumpSkinned();
  EXPECT_EQ(f.m_hWnd, nullptr);
}

namespace {

// Two panes side by side with a gap the mouse drags (a tracker drawn in
// XOR on the window's DC while dragging).
class CSplitter : public CWnd {
 public:
  // Width of the left pane and left edge of the gap. It keeps its old value during a drag and
  // changes when the capture ends.
  int pos = 100;
  static constexpr int kGap = 6;
  bool dragging = false;
  // Where the tracker was last drawn. Erasing means drawing there again, so it may change only
  // between an erase and the next draw.
  int trackerAt = -1;
  CWnd left, right;

  // With a width of 400 and pos 250, the left pane covers 0 to 250 and the right one starts at
  // 256, 144 wide.
  void Layout() {
    CRect r;
    GetClientRect(&r);
    left.MoveWindow(0, 0, pos, r.Height());
    right.MoveWindow(pos + kGap, 0, r.Width() - pos - kGap, r.Height());
  }
  bool OnGap(CPoint client) const { return client.x >= pos && client.x < pos + kGap; }

  BOOL PreTranslateMessage(MSG* pMsg) override {
    // presses on the gap are the splitter's, whoever's window is under them
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd != m_hWnd) {
      // The message's own coordinates are relative to the pane that was hit; pt is in screen
      // coordinates and converts for the splitter.
      CPoint p(pMsg->pt);
      ScreenToClient(&p);
      if (OnGap(p)) {
        // Sent, so the capture is set before this returns; TRUE then keeps the press from the
        // pane.
        SendMessage(WM_LBUTTONDOWN, pMsg->wParam, MAKELPARAM(p.x, p.y));
        return TRUE;
      }
    }
    return CWnd::PreTranslateMessage(pMsg);
  }

 protected:
  // Inverting twice restores the pixels, so the same call draws and erases. Every draw needs a
  // second call with the same x before the pixels beneath change.
  void Tracker(int x) {
    CClientDC dc(this);
    CRect r;
    GetClientRect(&r);
    CBrush* old = dc.SelectObject(CDC::GetHalftoneBrush());
    dc.PatBlt(x, 0, kGap, r.Height(), PATINVERT);
    dc.SelectObject(old);
  }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint p;
    GetCursorPos(&p);
    ScreenToClient(&p);
    // Goes by the cursor's position, not by pWnd, since a pane may lie under the gap. During a
    // drag the sizing cursor stays wherever the mouse is.
    if (dragging || OnGap(p)) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
  }
  afx_msg void OnLButtonDown(UINT, CPoint point) {
    if (!OnGap(point)) return;
    SetCapture();
    dragging = true;
    trackerAt = pos;
    Tracker(trackerAt);
  }
  afx_msg void OnMouseMove(UINT, CPoint point) {
    if (!dragging) return;
    CRect r;
    GetClientRect(&r);
    Tracker(trackerAt);
    // Keeps the whole strip inside the client area: in a width of 400, x 900 becomes 394.
    trackerAt = std::max(0, std::min<int>(point.x, r.Width() - kGap));
    Tracker(trackerAt);
  }
  afx_msg void OnLButtonUp(UINT, CPoint) {
    if (!dragging) return;
    ReleaseCapture();  // ends the drag through WM_CAPTURECHANGED
  }
  // The one place a drag ends, whether by release or by another window taking the capture; either
  // way the tracker's position is kept.
  afx_msg void OnCaptureChanged(CWnd*) {
    if (!dragging) return;
    // Erased before Layout moves the panes, or the second inversion would mark pixels that had
    // already changed.
    Tracker(trackerAt);
    dragging = false;
    pos = trackerAt;
    Layout();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSplitter, CWnd)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

class CSplitApp : public CWinApp {};

}  // namespace

TEST(SkinnedFrame, SplitterDragsItsGapWithTheMouseCapturedAndTheTrackerErased) {
  CSplitApp app;
  CSplitter s;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(s.CreateEx(0, cls, u"split", WS_POPUP | WS_VISIBLE, 50, 50, 400, 200, nullptr, nullptr));
  // the gap overlaps the right pane by two pixels, so presses land on a child
  ASSERT_TRUE(s.left.Create(cls, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 200), &s, 1));
  // Placed by hand: Layout would start this pane at 106, and no press on the gap would reach a
  // child.
  ASSERT_TRUE(s.right.Create(cls, u"", WS_CHILD | WS_VISIBLE, CRect(104, 0, 400, 200), &s, 2));
  // PumpMessage offers a message to the windows from its target up to the main window, which is
  // how the splitter's PreTranslateMessage sees a pane's presses.
  app.m_pMainWnd = &s;
  auto pump = [&] {
    MSG m;
    for (int i = 0; i < 400; ++i) {
      QtProcessPendingEvents();
      // Only looks, because PumpMessage fetches the message itself and would wait on an empty
      // queue.
      if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!QtFeedInput()) break;
        continue;
      }
      app.PumpMessage();
    }
  };
  pump();
  // Plain pane colour, also the reference for the pixels at 301 and 302.
  COLORREF before = QtGetWindowPixel(s.m_hWnd, 300, 100);
  CPoint onGap(50 + 104, 50 + 100);  // over the right pane, on the gap
  QtInjectMouse(s.m_hWnd, WM_MOUSEMOVE, onGap);
  pump();
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
  QtInjectMouse(s.m_hWnd, WM_LBUTTONDOWN, onGap);
  pump();
  EXPECT_TRUE(s.dragging);
  EXPECT_EQ(CWnd::GetCapture(), &s);
  QtInjectMouse(s.m_hWnd, WM_MOUSEMOVE, CPoint(50 + 300, 50 + 100));
  pump();
  EXPECT_EQ(s.trackerAt, 300);
  // the tracker shows (over the pane: the splitter does not clip its children)
  EXPECT_TRUE(QtGetWindowPixel(s.m_hWnd, 301, 100) != before || QtGetWindowPixel(s.m_hWnd, 302, 100) != before);
  // far outside the window: the capture keeps the moves, the tracker stops at the edge
  QtInjectMouse(s.m_hWnd, WM_MOUSEMOVE, CPoint(50 + 900, 50 + 100));
  pump();
  EXPECT_EQ(s.trackerAt, 400 - CSplitter::kGap);
  QtInjectMouse(s.m_hWnd, WM_MOUSEMOVE, CPoint(50 + 250, 50 + 100));
  QtInjectMouse(s.m_hWnd, WM_LBUTTONUP, CPoint(50 + 250, 50 + 100));
  pump();
  EXPECT_FALSE(s.dragging);
  EXPECT_EQ(s.pos, 250);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  CRect lr;
  s.left.GetWindowRect(&lr);
  EXPECT_EQ(lr.Width(), 250);
  // After the drop at 250 the gap ends at 256, so these pixels are the right pane's again.
  EXPECT_EQ(QtGetWindowPixel(s.m_hWnd, 301, 100), before);  // the tracker was erased
  EXPECT_EQ(QtGetWindowPixel(s.m_hWnd, 302, 100), before);
  // The app is declared first and outlives the splitter, so it must not keep pointing to it.
  app.m_pMainWnd = nullptr;
  s.DestroyWindow();
}
