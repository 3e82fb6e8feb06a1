// Painting: update regions and WM_PAINT, erasing, redraw control, children
// and clipping, the surface's pixels, scrolling and printing.
#include "WindowTestSupport.h"

using namespace wintest;

namespace {

// A handler that paints the client area in one colour and counts its paints.
struct Painter {
  COLORREF color;
  int paints = 0;
  RECT lastPaint{};
  BOOL lastErase = FALSE;
  bool operator()(HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    ++paints;
    lastPaint = ps.rcPaint;
    lastErase = ps.fErase;
    RECT c;
    GetClientRect(h, &c);
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &c, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  }
};

void Attach(HWND h, std::shared_ptr<Painter> p) {
  Recorder::Get().handlers[h] = [p](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) { return (*p)(w, m, wp, lp, r); };
}

RECT ClientPointInWindow(HWND h, int x, int y) {
  POINT p = ScreenPoint(h, x, y);
  RECT w;
  GetWindowRect(h, &w);
  return RECT{p.x - w.left, p.y - w.top, 0, 0};
}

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
  p->paints = 0;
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
  UpdateWindow(top);
  Pump();
  EXPECT_EQ(p->paints, 0);
  SendMessageW(top, WM_SETREDRAW, TRUE, 0);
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
  rec.Clear();
  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(top);
  EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 1);
  EXPECT_FALSE(p->lastErase);  // the default erased with the class brush
  rec.Clear();
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 0);
  // a window whose erase does nothing is told to erase itself
  rec.handlers[top] = [p](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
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
  HWND top = guard(MakeTop(0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  HWND child = MakeChild(top, 1, 20, 20, 50, 40);
  auto pp = std::make_shared<Painter>(Painter{RGB(255, 255, 0)});
  auto cp = std::make_shared<Painter>(Painter{RGB(0, 128, 0)});
  Attach(top, pp);
  Attach(child, cp);
  Pump();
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
  EXPECT_EQ(PaintedPixel(top, 30, 30), RGB(0, 128, 0));
  // moving the child uncovers the parent there
  MoveWindow(child, 150, 100, 50, 40, TRUE);
  Pump();
  EXPECT_EQ(PaintedPixel(top, 30, 30), RGB(255, 255, 0));
  EXPECT_EQ(PaintedPixel(top, 160, 110), RGB(0, 128, 0));
}

TEST(WindowPaint, SiblingsWithClipSiblingsStayUnderTheOnesAbove) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN));
  HWND upper = MakeChild(top, 1, 10, 10, 60, 60, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  HWND lower = MakeChild(top, 2, 40, 40, 60, 60, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  auto up = std::make_shared<Painter>(Painter{RGB(200, 0, 0)});
  auto lo = std::make_shared<Painter>(Painter{RGB(0, 0, 200)});
  Attach(upper, up);
  Attach(lower, lo);
  Pump();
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
  EXPECT_EQ(QtGetWindowPixel(top, 0, 0), RGB(1, 1, 1));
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
  ScrollWindowEx(top, 20, 5, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE);
  EXPECT_EQ(PaintedPixel(top, 25, 10), RGB(50, 60, 70));
  EXPECT_EQ(upd.left, 0);
  EXPECT_EQ(upd.top, 0);
  RECT pending;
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
  SendMessageW(top, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  EXPECT_EQ(rec.Count(top, WM_PRINTCLIENT), 1);
  EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 1);
  EXPECT_EQ(rec.Count(child, WM_PRINT), 1);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
}
