// CSplitterWnd in real frames: the grid's layout and hit codes, the bar
// dragged through the tracker loop by mouse input (sizes, the exclusive-or
// tracker, the ways a drag is cancelled, the window destroyed meanwhile),
// a drawing override, and a dynamic splitter splitting and unsplitting its
// view. The drag test saves "splitter.png" for a person to look at.
#include "AfxExt.h"
#include "AfxWin.h"
#include "FrameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace frametest;

namespace {

class CPaneDoc : public CDocument {
  DECLARE_DYNCREATE(CPaneDoc)
};
IMPLEMENT_DYNCREATE(CPaneDoc, CDocument)

class CQuotePaneView : public CView {
  DECLARE_DYNCREATE(CQuotePaneView)

 public:
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    const bool top = GetDlgCtrlID() == AFX_IDW_PANE_FIRST;
    pDC->FillSolidRect(&r, top ? RGB(255, 255, 245) : RGB(235, 245, 255));
    pDC->SetBkMode(TRANSPARENT);
    CRect t(8, 6, r.right - 8, 26);
    pDC->DrawText(top ? CString(u"松岭电气 600871  分时") : CString(u"松岭电气 600871  日线"), -1, &t,
                  DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
  }
};
IMPLEMENT_DYNCREATE(CQuotePaneView, CView)

// Paints its bars in a colour of its own and counts what it was asked for.
class CColourSplitter : public CSplitterWnd {
 public:
  static constexpr COLORREF kBar = RGB(40, 90, 160);
  std::vector<ESplitType> painted;
  int invalidated = 0;
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override {
    if (!pDC) ++invalidated;
    else painted.push_back(nType);
    if (pDC && nType == splitBar) pDC->FillSolidRect(&rect, kBar);
    else CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
  }
  bool Painted(ESplitType t) const { return std::find(painted.begin(), painted.end(), t) != painted.end(); }
  CRect HitRect(int ht) {
    CRect r;
    GetHitRect(ht, r);
    return r;
  }
  int Hit(CPoint pt) const { return HitTest(pt); }
  CRect Tracker() const { return m_rectTracker; }
  int Gap() const { return m_cySplitterGap; }
  int Border() const { return m_cyBorder; }
};

class CSplitFrame : public CFrameWnd {
 public:
  CColourSplitter m_split;
  int m_rows = 2, m_cols = 1;
  bool m_dynamic = false;

  BOOL Make(CCreateContext* ctx, CRect rect = CRect(40, 40, 440, 400)) {
    return Create(nullptr, u"分割 Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, nullptr, 0, ctx);
  }
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) override {
    if (m_dynamic) return m_split.Create(this, 2, 1, CSize(20, 20), ctx);
    if (!m_split.CreateStatic(this, m_rows, m_cols)) return FALSE;
    for (int r = 0; r < m_rows; ++r)
      for (int c = 0; c < m_cols; ++c)
        if (!m_split.CreateView(r, c, RUNTIME_CLASS(CQuotePaneView), CSize(150, 150), ctx)) return FALSE;
    return TRUE;
  }
};

CRect ChildRect(CWnd* parent, CWnd* child) {
  CRect r;
  child->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  return r;
}

struct SplitFixture : ::testing::Test {
  CFrameApp app;
  CSplitFrame* frame = new CSplitFrame;
  CPaneDoc* doc = new CPaneDoc;

  void Open(int rows = 2, int cols = 1, bool dynamic = false) {
    frame->m_rows = rows;
    frame->m_cols = cols;
    frame->m_dynamic = dynamic;
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(CQuotePaneView);
    ctx.m_pCurrentDoc = doc;
    ASSERT_TRUE(frame->Make(&ctx));
    app.m_pMainWnd = frame;
    frame->RecalcLayout();
    PumpWithPreTranslate();
  }
  void TearDown() override {
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();  // the frame, its views and the document go
    PumpWithPreTranslate();
    app.m_pMainWnd = nullptr;
  }
  COLORREF Pixel(CPoint screen) {
    CRect w;
    frame->GetWindowRect(&w);
    return QtGetWindowPixel(frame->m_hWnd, screen.x - w.left, screen.y - w.top);
  }
  // Presses at from, moves to to (both screen points), runs during() while
  // the button is down, then ends() in place of the release when it is set.
  void Drag(CPoint from, CPoint to, std::function<void()> during, std::function<void()> ends = nullptr) {
    Stepper s;
    CRect start;
    // each step waits until the input before it has arrived: the press started the tracking, the move
    // moved the tracker
    s.steps = {
        [&] {
          if (!frame->m_split.IsTracking()) return s.Wait();
          start = frame->m_split.Tracker();
          QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, to);
        },
        [&] {
          if (frame->m_split.IsTracking() && frame->m_split.Tracker() == start) return s.Wait();
          if (during) during();
          if (ends) ends();
          else QtInjectMouse(frame->m_hWnd, WM_LBUTTONUP, to);
        },
    };
    s.Start();
    QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, from);
    QtInjectMouse(frame->m_hWnd, WM_LBUTTONDOWN, from);
    PumpWithPreTranslate();
    ASSERT_TRUE(s.Done());
  }
  CPoint BarCentre(int ht) {
    CPoint p = frame->m_split.HitRect(ht).CenterPoint();
    frame->m_split.ClientToScreen(&p);
    return p;
  }
  int ViewCount() {
    int n = 0;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) n += doc->GetNextView(pos) != nullptr;
    return n;
  }
  int Row(int row) {
    int cur = 0, min = 0;
    frame->m_split.GetRowInfo(row, cur, min);
    return cur;
  }
};

// ---- layout and hit codes -----------------------------------------------------------------------------------

TEST_F(SplitFixture, PanesAreLaidOutOnTheGridWithTheirIdsAndHitCodes) {
  Open(2, 2);
  CColourSplitter& s = frame->m_split;
  s.SetRowInfo(0, 100, 0);
  s.SetColumnInfo(0, 150, 0);
  s.RecalcLayout();
  const int b = s.Border(), gap = s.Gap();
  CRect client;
  s.GetClientRect(&client);
  EXPECT_EQ(ChildRect(&s, s.GetPane(0, 0)), CRect(b, b, b + 150, b + 100));
  EXPECT_EQ(ChildRect(&s, s.GetPane(1, 1)), CRect(b + 150 + gap, b + 100 + gap, client.right - b, client.bottom - b));
  EXPECT_EQ(s.IdFromRowCol(1, 1), 0xE911);
  EXPECT_EQ(s.GetPane(1, 0)->GetDlgCtrlID(), 0xE910);
  EXPECT_EQ(s.GetPane(2, 0), nullptr);
  EXPECT_EQ(s.GetPane(0, -1), nullptr);
  int row = -1, col = -1;
  EXPECT_TRUE(s.IsChildPane(s.GetPane(1, 0), &row, &col));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 0);
  EXPECT_FALSE(s.IsChildPane(frame, &row, &col));

  struct Case {
    CPoint pt;
    int ht;
  } cases[] = {
      {{b + 10, b + 10}, AFX_SPLIT_NOHIT},                              // in a pane
      {{b + 10, b + 100}, AFX_SPLIT_ROWBAR},                            // first pixel of the bar below row 0
      {{b + 10, b + 100 + gap - 1}, AFX_SPLIT_ROWBAR},                  // its last pixel
      {{b + 10, b + 100 + gap}, AFX_SPLIT_NOHIT},                       // the next row
      {{b + 150 + 1, b + 10}, AFX_SPLIT_COLBAR},                        // the bar right of column 0
      {{b + 150 + 1, b + 100 + 1}, AFX_SPLIT_CROSSING},                 // where they cross
      {{0, 0}, AFX_SPLIT_NOHIT},                                        // the outer border
      {{client.right + 5, b + 100 + 1}, AFX_SPLIT_NOHIT},               // outside
  };
  for (const Case& c : cases) EXPECT_EQ(s.Hit(c.pt), c.ht) << c.pt.x << "," << c.pt.y;

  // below its minimum a row is laid out at 0 and the last one takes the rest
  s.SetRowInfo(0, 10, 30);
  s.RecalcLayout();
  EXPECT_EQ(Row(0), 0);
  EXPECT_EQ(Row(1), client.Height() - 2 * b - gap);
  // bad arguments change nothing
  s.SetRowInfo(-1, 10, 0);
  s.SetRowInfo(5, 10, 0);
  s.SetColumnInfo(0, -4, 0);
  int cur = 0, min = 0;
  s.GetColumnInfo(7, cur, min);
  EXPECT_EQ(cur, 0);
}

TEST(SplitterCreation, BadGridsAndClassesAreRefused) {
  CFrameApp app;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"x", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  FrameCloser closer(frame);
  for (auto [rows, cols] : {std::pair{0, 1}, {1, 0}, {17, 1}, {1, 17}}) {
    CSplitterWnd s;
    EXPECT_FALSE(s.CreateStatic(frame, rows, cols)) << rows << "x" << cols;
    EXPECT_EQ(s.m_hWnd, nullptr);
  }
  CSplitterWnd none;
  EXPECT_FALSE(none.CreateStatic(nullptr, 1, 1));
  CSplitterWnd dynamic;
  CCreateContext empty;
  EXPECT_FALSE(dynamic.Create(frame, 2, 2, CSize(10, 10), &empty));  // no view class
  EXPECT_FALSE(dynamic.Create(frame, 3, 1, CSize(10, 10), nullptr));

  CSplitterWnd s;
  ASSERT_TRUE(s.CreateStatic(frame, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST + 40));
  EXPECT_FALSE(s.CreateView(0, 0, RUNTIME_CLASS(CDocument), CSize(10, 10), nullptr));  // not a window
  EXPECT_FALSE(s.CreateView(0, 0, nullptr, CSize(10, 10), nullptr));
  EXPECT_FALSE(s.CreateView(0, 2, RUNTIME_CLASS(CQuotePaneView), CSize(10, 10), nullptr));
  EXPECT_TRUE(s.CreateView(0, 0, RUNTIME_CLASS(CQuotePaneView), CSize(10, 10), nullptr));
  EXPECT_FALSE(s.CreateView(0, 0, RUNTIME_CLASS(CQuotePaneView), CSize(10, 10), nullptr));  // taken
  EXPECT_FALSE(s.CreateStatic(frame, 1, 1));  // already made
}

// ---- the bar dragged ----------------------------------------------------------------------------------------

TEST_F(SplitFixture, DraggingTheBarResizesBothPanesThroughTheTracker) {
  Open();
  CColourSplitter& s = frame->m_split;
  const int r0 = Row(0), r1 = Row(1);
  ASSERT_EQ(r0, 150);
  CPoint from = BarCentre(AFX_SPLIT_ROWBAR);
  CPoint to(from.x, from.y + 60);
  // two neighbouring columns of pixels before, and where the tracker is during the drag
  CRect w;
  s.GetWindowRect(&w);
  std::vector<COLORREF> before[2];
  for (int y = w.top; y < w.bottom; ++y)
    for (int dx = 0; dx < 2; ++dx) before[dx].push_back(Pixel(CPoint(to.x + dx, y)));
  COLORREF during[2] = {};
  int trackerY = -1;
  bool tracking = false;
  HWND captured = nullptr;
  Drag(from, to, [&] {
    tracking = s.IsTracking();
    captured = ::GetCapture();
    CPoint c = s.Tracker().CenterPoint();
    s.ClientToScreen(&c);
    trackerY = c.y;
    during[0] = Pixel(CPoint(to.x, c.y));
    during[1] = Pixel(CPoint(to.x + 1, c.y));
  });
  EXPECT_TRUE(tracking);
  EXPECT_EQ(captured, s.m_hWnd);
  // the halftone tracker inverted one of two neighbouring pixels
  ASSERT_TRUE(trackerY >= w.top && trackerY < w.bottom);
  EXPECT_TRUE(during[0] != before[0][trackerY - w.top] || during[1] != before[1][trackerY - w.top]);
  EXPECT_FALSE(s.IsTracking());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(Row(0), r0 + 60);
  EXPECT_EQ(Row(1), r1 - 60);
  EXPECT_EQ(ChildRect(&s, s.GetPane(0, 0)).Height(), r0 + 60);
  EXPECT_EQ(ChildRect(&s, s.GetPane(1, 0)).Height(), r1 - 60);

  // the bar is painted where it went, by the override
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpWithPreTranslate();
  EXPECT_EQ(Pixel(BarCentre(AFX_SPLIT_ROWBAR)), CColourSplitter::kBar);
  EXPECT_TRUE(s.Painted(CSplitterWnd::splitBar));
  EXPECT_TRUE(s.Painted(CSplitterWnd::splitBorder));
  EXPECT_GT(s.invalidated, 0);
  EXPECT_TRUE(QtSaveWindowImage(frame->m_hWnd, u"splitter.png"));
}

TEST_F(SplitFixture, ABarDraggedPastItsNeighbourStopsAtTheLimit) {
  Open();
  CRect client;
  frame->m_split.GetClientRect(&client);
  const int b = frame->m_split.Border(), gap = frame->m_split.Gap();
  const int total = client.Height() - 2 * b - gap;
  // past the top and past the bottom of the splitter
  CRect w;
  frame->m_split.GetWindowRect(&w);
  struct Case {
    int y;
    int row0;
  } cases[] = {{w.top - 10, 0}, {w.bottom + 10, total}};
  for (const Case& c : cases) {
    CPoint from = BarCentre(AFX_SPLIT_ROWBAR);
    Drag(from, CPoint(from.x, c.y), nullptr);
    EXPECT_EQ(Row(0), c.row0) << c.y;
    EXPECT_EQ(Row(1), total - c.row0) << c.y;
  }
}

TEST_F(SplitFixture, ACancelledDragChangesNothing) {
  Open();
  CColourSplitter& s = frame->m_split;
  struct Case {
    const char* how;
    std::function<void()> cancel;
  } cases[] = {
      {"Escape", [&] { QtInjectKey(frame->m_hWnd, VK_ESCAPE, TRUE); }},
      {"capture released", [] { ::ReleaseCapture(); }},
      {"cancel mode", [&] { ::SendMessageW(s.m_hWnd, WM_CANCELMODE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const int r0 = Row(0);
    CPoint from = BarCentre(AFX_SPLIT_ROWBAR);
    CPoint to(from.x, from.y + 40);
    COLORREF before[2] = {Pixel(to), Pixel(CPoint(to.x + 1, to.y))};
    Drag(from, to, nullptr, c.cancel);
    PumpWithPreTranslate();
    EXPECT_EQ(Row(0), r0) << c.how;
    EXPECT_FALSE(s.IsTracking()) << c.how;
    EXPECT_EQ(::GetCapture(), nullptr) << c.how;
    // the tracker is gone
    EXPECT_EQ(Pixel(to), before[0]) << c.how;
    EXPECT_EQ(Pixel(CPoint(to.x + 1, to.y)), before[1]) << c.how;
  }
}

TEST(SplitterDrag, DestroyingTheFrameDuringADragEndsTheLoop) {
  CFrameApp app;
  auto* frame = new CSplitFrame;
  CCreateContext ctx;
  ASSERT_TRUE(frame->Make(&ctx));
  app.m_pMainWnd = frame;
  frame->RecalcLayout();
  PumpWithPreTranslate();
  HWND hFrame = frame->m_hWnd;
  CPoint from = frame->m_split.HitRect(AFX_SPLIT_ROWBAR).CenterPoint();
  frame->m_split.ClientToScreen(&from);
  CPoint to(from.x, from.y + 30);
  Stepper s;
  s.steps = {
      [&] { QtInjectMouse(hFrame, WM_MOUSEMOVE, to); },
      [&] { ::DestroyWindow(hFrame); },  // the frame deletes itself and its splitter
  };
  s.Start();
  QtInjectMouse(hFrame, WM_MOUSEMOVE, from);
  QtInjectMouse(hFrame, WM_LBUTTONDOWN, from);
  PumpWithPreTranslate();
  app.m_pMainWnd = nullptr;
  ASSERT_TRUE(s.Done());
  EXPECT_FALSE(::IsWindow(hFrame));
  EXPECT_EQ(::GetCapture(), nullptr);
}

// ---- the active pane ----------------------------------------------------------------------------------------

TEST_F(SplitFixture, SetActivePaneMakesThePaneTheFramesActiveView) {
  Open(2, 2);
  CColourSplitter& s = frame->m_split;
  s.SetActivePane(1, 1);
  EXPECT_EQ(frame->GetActiveView(), s.GetPane(1, 1));
  int row = -1, col = -1;
  EXPECT_EQ(s.GetActivePane(&row, &col), s.GetPane(1, 1));
  EXPECT_EQ(row * 10 + col, 11);
  s.ActivateNext();
  EXPECT_EQ(frame->GetActiveView(), s.GetPane(0, 0));  // round to the first
  s.ActivateNext(TRUE);
  EXPECT_EQ(frame->GetActiveView(), s.GetPane(1, 1));
  s.SetActivePane(5, 5);  // no such pane
  EXPECT_EQ(frame->GetActiveView(), s.GetPane(1, 1));
  // a drag leaves the active pane active
  CPoint from = BarCentre(AFX_SPLIT_ROWBAR);
  Drag(from, CPoint(from.x, from.y + 20), nullptr);
  EXPECT_EQ(frame->GetActiveView(), s.GetPane(1, 1));
}

// ---- dynamic splitters --------------------------------------------------------------------------------------

TEST_F(SplitFixture, ADynamicSplitterSplitsItsViewAndLosesARowDraggedAway) {
  Open(1, 1, true);
  CColourSplitter& s = frame->m_split;
  ASSERT_EQ(s.GetRowCount(), 1);
  CView* first = static_cast<CView*>(s.GetPane(0, 0));
  ASSERT_NE(first, nullptr);
  // the split box is the strip along the top
  CRect box = s.HitRect(AFX_SPLIT_VSPLITBOX);
  ASSERT_FALSE(box.IsRectEmpty());
  EXPECT_EQ(s.Hit(box.CenterPoint()), AFX_SPLIT_VSPLITBOX);
  EXPECT_EQ(ChildRect(&s, first).top, box.bottom);

  // dragging the box down makes a second row showing the same document
  CPoint from = box.CenterPoint();
  s.ClientToScreen(&from);
  Drag(from, CPoint(from.x, from.y + 120), nullptr);
  ASSERT_EQ(s.GetRowCount(), 2);
  auto* second = dynamic_cast<CQuotePaneView*>(s.GetPane(1, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetDocument(), doc);
  EXPECT_EQ(ViewCount(), 2);
  EXPECT_TRUE(s.HitRect(AFX_SPLIT_VSPLITBOX).IsRectEmpty());  // no more rows to split
  EXPECT_EQ(ChildRect(&s, first).top, s.Border());
  EXPECT_EQ(Row(0), 120);
  EXPECT_FALSE(s.SplitRow(40));  // at its maximum

  // the bar dragged to the top: the first row goes and the second takes its id
  HWND hFirst = first->m_hWnd;
  CPoint bar = BarCentre(AFX_SPLIT_ROWBAR);
  Drag(bar, CPoint(bar.x, bar.y - 250), nullptr);
  EXPECT_EQ(s.GetRowCount(), 1);
  EXPECT_FALSE(::IsWindow(hFirst));
  EXPECT_EQ(s.GetPane(0, 0), second);
  EXPECT_EQ(second->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(frame->GetActiveView(), second);

  // split again from the box by a call, then unsplit by a call
  EXPECT_TRUE(s.SplitRow(80));
  EXPECT_EQ(s.GetRowCount(), 2);
  EXPECT_EQ(ViewCount(), 2);
  s.DeleteRow(1);
  EXPECT_EQ(s.GetRowCount(), 1);
  EXPECT_EQ(ViewCount(), 1);
  EXPECT_EQ(s.GetPane(0, 0), second);
}

}  // namespace

