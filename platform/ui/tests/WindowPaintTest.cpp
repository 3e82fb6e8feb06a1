// Painting: update regions and WM_PAINT, erasing, redraw control, children
// and clipping, the surface's pixels, scrolling and printing.
#include "WindowTestSupport.h"

using namespace wintest;

namespace {

// A handler that paints the client area in one colour and counts its paints.
struct Painter {
  // Tests build this as Painter{RGB(...)}, which fills only the first member, so color has to stay
  // first. The others start from their defaults.
  COLORREF color;
  int paints = 0;
  RECT lastPaint{};
  BOOL lastErase = FALSE;
  // Answers WM_PAINT only. For every other message it returns false, so RecordingProc hands that
  // message to DefWindowProcW, which also does the erasing with the class brush.
  bool operator()(HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    // BeginPaint sends the pending WM_ERASEBKGND and validates the update region. Without it the
    // region would stay dirty and WM_PAINT would keep coming.
    HDC dc = BeginPaint(h, &ps);
    ++paints;
    lastPaint = ps.rcPaint;
    lastErase = ps.fErase;
    RECT c;
    GetClientRect(h, &c);
    HBRUSH b = CreateSolidBrush(color);
    // The fill names the whole client area, but the paint DC is clipped to the update region, so
    // only invalid pixels change.
    FillRect(dc, &c, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  }
};

// The handler shares ownership of the painter, so a test can read its counters while the map still
// holds it. Messages sent during creation come before this call and never reach the painter.
void Attach(HWND h, std::shared_ptr<Painter> p) {
  Recorder::Get().handlers[h] = [p](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) { return (*p)(w, m, wp, lp, r); };
}

// Goes through screen coordinates to turn a client point into an offset from the window's outer
// corner. If the client area starts 8 right of and 30 below that corner, client (5, 5) becomes
// (13, 35). Just left and top carry the result; right and bottom stay 0.
RECT ClientPointInWindow(HWND h, int x, int y) {
  POINT p = ScreenPoint(h, x, y);
  RECT w;
  GetWindowRect(h, &w);
  return RECT{p.x - w.left, p.y - w.top, 0, 0};
}

// The tests pass the top-level window even for a point on a child, so the value is what ended up
// visible there after all the painting.
COLORREF PaintedPixel(HWND h, int x, int y) {
  RECT r = ClientPointInWindow(h, x, y);
  return QtGetWindowPixel(h, r.left, r.top);
}

}  // namespace

TEST(WindowPaint, InvalidationsCoalesceIntoOneWmPaint) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 300, 200));
  auto p = std::make_shared<Painter>(Painter{RGB(0, 0, 255)});
  Attach(top, p);
  Pump();
  // The first pump delivers the paint that is due from creation. Resetting here leaves just the
  // paints caused by the calls below.
  p->paints = 0;
  // rcPaint is the box around both rectangles: left min(10, 50) = 10, top min(10, 40) = 10, right
  // max(20, 60) = 60, bottom max(20, 45) = 45.
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 45};
  InvalidateRect(top, &a, FALSE);
  InvalidateRect(top, &b, TRUE);
  InvalidateRect(top, &a, FALSE);
  Pump();
  EXPECT_EQ(p->paints, 1);
  EXPECT_EQ(p->lastPaint.left, 10);
  EXPECT_EQ(p->lastPaint.top, 10);
  EXPECT_EQ(p->lastPaint.right, 60);
  EXPECT_EQ(p->lastPaint.bottom, 45);
  Pump();
  EXPECT_EQ(p->paints, 1);  // validated: no second WM_PAINT
  EXPECT_EQ(PaintedPixel(top, 15, 15), RGB(0, 0, 255));
}

TEST(WindowPaint, SetRedrawFalseSuppressesPaintingUntilItIsBack) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 200, 150));
  auto p = std::make_shared<Painter>(Painter{RGB(255, 0, 0)});
  Attach(top, p);
  Pump();
  p->paints = 0;
  SendMessageW(top, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(top, nullptr, TRUE);
  // UpdateWindow would send WM_PAINT directly and Pump would fetch it from the queue, so both ways
  // to a paint are tried while redrawing is off.
  UpdateWindow(top);
  Pump();
  EXPECT_EQ(p->paints, 0);
  SendMessageW(top, WM_SETREDRAW, TRUE, 0);
  // If the muted invalidation is still pending, it merges with this one, so exactly one paint is
  // expected either way.
  InvalidateRect(top, nullptr, TRUE);
  Pump();
  EXPECT_EQ(p->paints, 1);
}

TEST(WindowPaint, EraseComesFromBeginPaintAndUnhandledEraseSetsFErase) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 200, 150));
  auto p = std::make_shared<Painter>(Painter{RGB(1, 2, 3)});
  Attach(top, p);
  Pump();
  // Clears the log alone; the attached handlers stay in place.
  rec.Clear();
  InvalidateRect(top, nullptr, TRUE);
  // The paint and the erase inside it happen before UpdateWindow returns, so the log can be
  // checked without pumping.
  UpdateWindow(top);
  EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 1);
  EXPECT_FALSE(p->lastErase);  // the default erased with the class brush
  rec.Clear();
  // The previous BeginPaint used up the erase request. With FALSE here none is pending, and
  // WM_ERASEBKGND must not appear.
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 0);
  // a window whose erase does nothing is told to erase itself
  rec.handlers[top] = [p](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
    // Returning true with a result of 0 keeps DefWindowProcW from erasing, and BeginPaint reports
    // that 0 as fErase. Other messages still go to the same painter, so lastErase stays current.
    if (m == WM_ERASEBKGND) {
      *r = 0;
      return true;
    }
    return (*p)(w, m, wp, lp, r);
  };
  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(top);
  EXPECT_TRUE(p->lastErase);
}

TEST(WindowPaint, ChildrenPaintOverTheirParentAndClipChildrenKeepsThemOut) {
  WindowGuard guard;
  // The style is spelled out because the first half depends on WS_CLIPCHILDREN being absent; it is
  // added further down.
  HWND top = guard(MakeTop(0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  HWND child = MakeChild(top, 1, 20, 20, 50, 40);
  auto pp = std::make_shared<Painter>(Painter{RGB(255, 255, 0)});
  auto cp = std::make_shared<Painter>(Painter{RGB(0, 128, 0)});
  Attach(top, pp);
  Attach(child, cp);
  Pump();
  // The child covers x 20 to 69 and y 20 to 59, so (30, 30) lies on it and (5, 5) on the parent
  // alone. The parent fills its whole client area first and the child then paints over it.
  EXPECT_EQ(PaintedPixel(top, 30, 30), RGB(0, 128, 0));
  EXPECT_EQ(PaintedPixel(top, 5, 5), RGB(255, 255, 0));
  // without WS_CLIPCHILDREN invalidating the parent repaints the child under it
  cp->paints = 0;
  InvalidateRect(top, nullptr, TRUE);
  Pump();
  EXPECT_EQ(cp->paints, 1);
  EXPECT_EQ(PaintedPixel(top, 30, 30), RGB(0, 128, 0));
  // with it, the child is left alone
  SetWindowLongW(top, GWL_STYLE, GetWindowLongW(top, GWL_STYLE) | WS_CLIPCHILDREN);
  cp->paints = 0;
  InvalidateRect(top, nullptr, TRUE);
  Pump();
  EXPECT_EQ(cp->paints, 0);
  // The parent has just filled its entire client rectangle again, yet its DC left out the child's
  // area, so the green survives without a child paint.
  EXPECT_EQ(PaintedPixel(top, 30, 30), RGB(0, 128, 0));
  // moving the child uncovers the parent there
  MoveWindow(child, 150, 100, 50, 40, TRUE);
  Pump();
  // After the move the child covers x 150 to 199 and y 100 to 139. The point (30, 30) belongs to
  // the parent again and (160, 110) to the child.
  EXPECT_EQ(PaintedPixel(top, 30, 30), RGB(255, 255, 0));
  EXPECT_EQ(PaintedPixel(top, 160, 110), RGB(0, 128, 0));
}

TEST(WindowPaint, SiblingsWithClipSiblingsStayUnderTheOnesAbove) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN));
  // The first child created is the upper one. It covers 10 to 69 on both axes and the second 40 to
  // 99, so (50, 50) is in the overlap and (90, 90) on the lower child only.
  HWND upper = MakeChild(top, 1, 10, 10, 60, 60, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  HWND lower = MakeChild(top, 2, 40, 40, 60, 60, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  auto up = std::make_shared<Painter>(Painter{RGB(200, 0, 0)});
  auto lo = std::make_shared<Painter>(Painter{RGB(0, 0, 200)});
  Attach(upper, up);
  Attach(lower, lo);
  Pump();
  // Repainting the lower window alone is the real check: without WS_CLIPSIBLINGS its fill would
  // cover the overlap, and no paint of the upper one would follow to restore it.
  InvalidateRect(lower, nullptr, TRUE);
  Pump();
  EXPECT_EQ(PaintedPixel(top, 50, 50), RGB(200, 0, 0));  // the overlap stays the upper one's
  EXPECT_EQ(PaintedPixel(top, 90, 90), RGB(0, 0, 200));
}

TEST(WindowPaint, GetDcDrawsAtOnceAndWindowFromDcAnswers) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 200, 150));
  Pump();
  HDC dc = GetDC(top);
  // Has to be asked before ReleaseDC, which ends the tie between the DC and its window.
  EXPECT_EQ(WindowFromDC(dc), top);
  RECT r{0, 0, 10, 10};
  HBRUSH b = CreateSolidBrush(RGB(9, 99, 199));
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(top, dc);
  EXPECT_EQ(PaintedPixel(top, 5, 5), RGB(9, 99, 199));
  // the window DC starts at the window's corner
  HDC wdc = GetWindowDC(top);
  SetPixel(wdc, 0, 0, RGB(1, 1, 1));
  ReleaseDC(top, wdc);
  // Read directly instead of through PaintedPixel, since (0, 0) is already a window coordinate and
  // lies on the frame, outside the client area.
  EXPECT_EQ(QtGetWindowPixel(top, 0, 0), RGB(1, 1, 1));
}

// A client DC that only measures and asks leaves the screen alone; each kind of
// output shows on the screen as soon as its DC is released.
TEST(WindowPaint, AReleasedDcPresentsOnlyWhenItDrew) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 240, 160));
  Pump();
  RECT c;
  GetClientRect(top, &c);
  // The box below reaches x 109 and y 49. In a smaller client area samples would fall outside it,
  // so the test stops here.
  ASSERT_GE(c.right, 120);
  ASSERT_GE(c.bottom, 60);
  const RECT box{10, 10, 110, 50};  // client coordinates each drawing lands in
  // Reads every second pixel of the box in both directions, 50 columns by 20 rows, so 1000 values.
  // With shown set they come from the screen, otherwise from the window's surface. The order is
  // the same, so two results compare directly.
  auto sample = [&](bool shown) {
    std::vector<COLORREF> px;
    for (int y = box.top; y < box.bottom; y += 2)
      for (int x = box.left; x < box.right; x += 2) {
        RECT w = ClientPointInWindow(top, x, y);
        px.push_back(shown ? QtGetShownPixel(top, w.left, w.top) : QtGetWindowPixel(top, w.left, w.top));
      }
    return px;
  };
  ASSERT_EQ(sample(true), sample(false)) << "the first paint is not on the screen";

  {
    // A counter is compared here, not pixels, because copying an unchanged surface would leave the
    // screen looking the same.
    const UINT presents = QtGetPresentCount(top);
    HDC dc = GetDC(top);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Wexley 五日均线", 11, &sz));
    EXPECT_GT(sz.cx, 0);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Setting colour and background mode changes only the DC's state, and GetPixel only reads, so
    // none of these may count as drawing.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    GetPixel(dc, 20, 20);
    SelectObject(dc, oldFont);
    ReleaseDC(top, dc);
    EXPECT_EQ(QtGetPresentCount(top), presents) << "a DC that only measured copied the surface to the screen";
  }

  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
  };
  const COLORREF ink = RGB(200, 30, 40);
  const std::vector<Case> cases = {
      {"line",
       [&](HDC dc) {
         HPEN pen = CreatePen(PS_SOLID, 3, ink);
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, box.left, box.top + 5, nullptr);
         LineTo(dc, box.right - 1, box.bottom - 5);
         // A pen still selected into a DC must not be deleted, so the old one goes back first. The
         // bitmap and the polygon's brush follow the same order.
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
      {"fill",
       [&](HDC dc) {
         HBRUSH b = CreateSolidBrush(ink);
         RECT r{box.left + 20, box.top + 10, box.left + 40, box.top + 30};
         FillRect(dc, &r, b);
         DeleteObject(b);
       }},
      {"text",
       [&](HDC dc) {
         SetTextColor(dc, ink);
         SetBkColor(dc, RGB(240, 250, 10));
         SetBkMode(dc, OPAQUE);
         TextOutW(dc, box.left + 2, box.top + 2, u"Pellam 4.20", 11);
       }},
      {"pixels",
       [&](HDC dc) {
         // Steps through the same even columns that sample reads, on row 30, which is sampled too,
         // so all 50 pixels show up in the comparison.
         for (int x = box.left; x < box.right; x += 2) SetPixel(dc, x, box.top + 20, ink);
       }},
      {"blit",
       [&](HDC dc) {
         HDC mem = CreateCompatibleDC(dc);
         HBITMAP bm = CreateCompatibleBitmap(dc, 30, 30);
         HGDIOBJ old = SelectObject(mem, bm);
         RECT r{0, 0, 30, 30};
         HBRUSH b = CreateSolidBrush(RGB(20, 160, 90));
         FillRect(mem, &r, b);
         DeleteObject(b);
         // The drawing up to here touched just the memory bitmap. This copy is the one call that
         // changes the window, putting the square at (60, 14).
         BitBlt(dc, box.left + 50, box.top + 4, 30, 30, mem, 0, 0, SRCCOPY);
         SelectObject(mem, old);
         DeleteObject(bm);
         DeleteDC(mem);
       }},
      {"inverted",
       [&](HDC dc) {
         // Inverting changes each pixel whatever the earlier cases left there, so the result is
         // sure to differ from before.
         PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, DSTINVERT);
       }},
      {"polygon",
       [&](HDC dc) {
         HBRUSH b = CreateSolidBrush(RGB(60, 60, 220));
         HGDIOBJ old = SelectObject(dc, b);
         const POINT pts[] = {{box.left + 5, box.bottom - 5}, {box.left + 45, box.top + 5}, {box.left + 85, box.bottom - 5}};
         Polygon(dc, pts, 3);
         SelectObject(dc, old);
         DeleteObject(b);
       }},
  };
  // The window is not cleared between cases, so each takes its own before picture and has to
  // change what the previous ones left.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::vector<COLORREF> before = sample(true);
    HDC dc = GetDC(top);
    k.draw(dc);
    ReleaseDC(top, dc);
    // Nothing is pumped after ReleaseDC, so the release itself must have updated the screen. The
    // inequality comes first because the equality below would also hold if nothing had been drawn.
    const std::vector<COLORREF> drawn = sample(false);
    EXPECT_NE(drawn, before) << "the drawing did not reach the surface";
    EXPECT_EQ(sample(true), drawn) << "the drawing is not on the screen after ReleaseDC";
  }
}

TEST(WindowPaint, ScrollWindowExMovesPixelsAndInvalidatesWhatItUncovers) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 200, 150));
  Pump();
  HDC dc = GetDC(top);
  RECT r{0, 0, 10, 10};
  HBRUSH b = CreateSolidBrush(RGB(50, 60, 70));
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(top, dc);
  RECT upd{};
  // The square at 0 to 9 moves by (20, 5) to x 20 to 29 and y 5 to 14, which contains (25, 10).
  // Strips along the left and top edges are uncovered, so the box around them starts at (0, 0).
  ScrollWindowEx(top, 20, 5, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE);
  EXPECT_EQ(PaintedPixel(top, 25, 10), RGB(50, 60, 70));
  EXPECT_EQ(upd.left, 0);
  EXPECT_EQ(upd.top, 0);
  RECT pending;
  // SW_INVALIDATE must also add the uncovered strips to the window's own update region, which the
  // pump had emptied. FALSE reads the region without erasing.
  EXPECT_TRUE(GetUpdateRect(top, &pending, FALSE));
  EXPECT_EQ(pending.left, 0);
}

TEST(WindowPaint, PrintSendsPrintClientIntoTheGivenDc) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 200, 150));
  HWND child = MakeChild(top, 1, 10, 10, 30, 30);
  rec.Clear();
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateCompatibleBitmap(mem, 200, 150);
  HGDIOBJ old = SelectObject(mem, bm);
  // No handler is attached, so the default procedure answers: PRF_ERASEBKGND leads to the erase,
  // PRF_CLIENT to WM_PRINTCLIENT, and PRF_CHILDREN passes WM_PRINT on to the child.
  SendMessageW(top, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  EXPECT_EQ(rec.Count(top, WM_PRINTCLIENT), 1);
  EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 1);
  EXPECT_EQ(rec.Count(child, WM_PRINT), 1);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
}

namespace {

// Two trees: T (A over B, a inside A) and U, created after T so above it.
// Children created later lie below their elder siblings.
struct PaintTrees {
  // Must be declared before T and U, whose initialisers call it. Its destructor destroys those
  // two, and their children go with them.
  WindowGuard guard;
  HWND T = guard(MakeTop(0, 0, 300, 200));
  HWND A = MakeChild(T, 1, 0, 0, 150, 100);
  // Overlaps A at x 100 to 149 and y 50 to 99, so hiding or destroying A uncovers part of B as
  // well as T.
  HWND B = MakeChild(T, 2, 100, 50, 150, 100);
  HWND a = MakeChild(A, 3, 10, 10, 50, 50);
  // Starts at x 400, clear of T, which ends at 300, so neither tree covers the other.
  HWND U = guard(MakeTop(400, 0, 200, 150));

  // The windows that got WM_PAINT since the last call, in order.
  std::string Painted() {
    std::string out;
    for (const Msg& m : Recorder::Get().log)
      if (m.message == WM_PAINT) out += m.hwnd == T ? "T" : m.hwnd == A ? "A" : m.hwnd == B ? "B" : m.hwnd == a ? "a" : m.hwnd == U ? "U" : "?";
    // Emptying the log makes each call report only what came since the previous one. An unknown
    // window shows as "?" and fails the comparison.
    Recorder::Get().Clear();
    return out;
  }
};

// The high word tells what is in the queue now; the low word would tell only what was added since
// the last query.
bool PaintQueued() { return (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) != 0; }

void Hide(HWND h) { ShowWindow(h, SW_HIDE); }
void Show(HWND h) { ShowWindow(h, SW_SHOWNA); }

}  // namespace

// Which windows get WM_PAINT, in which order, and whether the queue says a
// paint is due: the layer keeps track of the windows to paint, and these are
// the changes that must keep that record right.
TEST(WindowPaint, PaintsComeForTheWindowsToPaintLowerTreesAndParentsFirst) {
  struct Step {
    std::function<void(PaintTrees&)> act;
    // Checked before the pump, which would use up the paints.
    bool due;            // QS_PAINT right after the step
    const char* paints;  // during the step and the pump after it
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a whole tree, parents first, lower siblings first",
       {{[](PaintTrees& t) { RedrawWindow(t.T, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); }, true, "TBAa"}}},
      {"invalidated top down, painted in tree order",
       {{[](PaintTrees& t) {
           // B lies below A, so B paints before A's child although a was invalidated first. A
           // itself has nothing to paint.
           InvalidateRect(t.a, nullptr, FALSE);
           InvalidateRect(t.B, nullptr, FALSE);
         },
         true, "Ba"}}},
      {"the lower top-level window first",
       {{[](PaintTrees& t) {
           // U stands above T, so a, inside the lower tree, comes before U despite the order of
           // the calls.
           InvalidateRect(t.U, nullptr, FALSE);
           InvalidateRect(t.a, nullptr, FALSE);
         },
         true, "aU"}}},
      {"a validated window drops out",
       {{[](PaintTrees& t) {
           InvalidateRect(t.B, nullptr, FALSE);
           InvalidateRect(t.a, nullptr, FALSE);
           ValidateRect(t.B, nullptr);
         },
         true, "a"}}},
      {"nothing due once all is validated",
       {{[](PaintTrees& t) {
           InvalidateRect(t.a, nullptr, FALSE);
           // These 50 by 50 pixels are the whole client area of a, so nothing is left to paint and
           // QS_PAINT must go.
           RECT r{0, 0, 50, 50};
           ValidateRect(t.a, &r);
         },
         false, ""}}},
      {"a parent's invalidation reaches the children under it",
       {{[](PaintTrees& t) { InvalidateRect(t.T, nullptr, FALSE); }, true, "TBAa"}}},
      {"RDW_NOCHILDREN and WS_CLIPCHILDREN keep the children out",
       {{[](PaintTrees& t) { RedrawWindow(t.T, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN); }, true, "T"},
        {[](PaintTrees& t) {
           SetWindowLongW(t.T, GWL_STYLE, GetWindowLongW(t.T, GWL_STYLE) | WS_CLIPCHILDREN);
           InvalidateRect(t.T, nullptr, FALSE);
         },
         true, "T"}}},
      {"internal paint with an empty update region, and its cancel",
       {{[](PaintTrees& t) {
           // An empty rectangle adds nothing to the update region, so RDW_INTERNALPAINT alone
           // makes the paint due, and RDW_NOINTERNALPAINT can cancel it again.
           RECT none{0, 0, 0, 0};
           RedrawWindow(t.B, &none, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT);
         },
         true, "B"},
        {[](PaintTrees& t) {
           RECT none{0, 0, 0, 0};
           RedrawWindow(t.B, &none, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT);
           RedrawWindow(t.B, &none, nullptr, RDW_VALIDATE | RDW_NOINTERNALPAINT);
         },
         false, ""}}},
      {"a hidden window waits until it is shown",
       {{[](PaintTrees& t) {
           // With its parent hidden, a cannot paint; T and B do, because A uncovered them. Showing
           // A brings a paint for it and for a.
           InvalidateRect(t.a, nullptr, FALSE);
           Hide(t.A);
         },
         true, "TB"},
        {[](PaintTrees& t) { Show(t.A); }, true, "Aa"}}},
      {"redrawing off hides a window's paint until it is back on",
       {{[](PaintTrees& t) {
           // Redrawing is switched off on the parent, yet the paint of a is held back too. It
           // comes due again without a new invalidation.
           InvalidateRect(t.a, nullptr, FALSE);
           SendMessageW(t.A, WM_SETREDRAW, FALSE, 0);
         },
         false, ""},
        {[](PaintTrees& t) { SendMessageW(t.A, WM_SETREDRAW, TRUE, 0); }, true, "a"}}},
      {"a destroyed subtree drops out and its sibling still paints",
       {{[](PaintTrees& t) {
           InvalidateRect(t.A, nullptr, FALSE);
           InvalidateRect(t.a, nullptr, FALSE);
           InvalidateRect(t.B, nullptr, FALSE);
           DestroyWindow(t.A);
         },
         true, "TB"}}},
      {"a window given another parent paints there",
       {{[](PaintTrees& t) {
           // Leaving A uncovers it, so A paints in the lower tree before a does in U. In the last
           // step a moves from U into B, so a paints first and the uncovered U last.
           InvalidateRect(t.a, nullptr, FALSE);
           SetParent(t.a, t.U);
         },
         true, "Aa"},
        {[](PaintTrees& t) { InvalidateRect(t.a, nullptr, FALSE); }, true, "a"},
        {[](PaintTrees& t) {
           InvalidateRect(t.a, nullptr, FALSE);
           SetParent(t.a, t.B);
         },
         true, "aU"}}},
      {"UpdateWindow paints at once, in tree order",
       {{[](PaintTrees& t) {
           // T has nothing to paint itself, but UpdateWindow on it reaches its dirty descendants.
           // Both are painted before it returns, so no paint is due afterwards.
           InvalidateRect(t.a, nullptr, FALSE);
           InvalidateRect(t.B, nullptr, FALSE);
           UpdateWindow(t.T);
         },
         false, "Ba"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh windows for each case, so style, parent and visibility changes cannot leak into the
    // next one.
    PaintTrees t;
    Pump();
    // Drops the messages from creation and the first paint out of the log.
    t.Painted();
    ASSERT_FALSE(PaintQueued());
    int n = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(++n);
      s.act(t);
      EXPECT_EQ(PaintQueued(), s.due);
      Pump();
      EXPECT_EQ(t.Painted(), s.paints);
      EXPECT_FALSE(PaintQueued());
    }
  }
}

// WM_PAINT comes only when nothing is posted, and a filter on a window takes
// the paints of its own tree.
TEST(WindowPaint, PaintComesAfterPostedMessagesAndFollowsTheWindowFilter) {
  PaintTrees t;
  Pump();
  t.Painted();
  InvalidateRect(t.B, nullptr, FALSE);
  InvalidateRect(t.a, nullptr, FALSE);
  // RDW_NOCHILDREN adds T alone, leaving T, B and a due while A stays clean.
  RedrawWindow(t.T, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
  PostMessageW(t.U, WM_USER + 7, 0, 0);
  MSG m{};
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 7));
  // T and B come first in the tree, but the filter asks for A's
  ASSERT_TRUE(PeekMessageW(&m, t.A, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(m.hwnd, t.a);
  // Peeking with PM_REMOVE does not take a WM_PAINT away. It goes once the default procedure has
  // validated the window, so each one must be dispatched before the next is fetched.
  DispatchMessageW(&m);
  for (HWND next : {t.T, t.B}) {
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(m.hwnd, next);
    DispatchMessageW(&m);
  }
  EXPECT_FALSE(PaintQueued());
}
