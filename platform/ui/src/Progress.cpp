// The "msctls_progress32" class: a bar filled to its position within its
// range, in blocks or smooth (PBS_SMOOTH), across or upwards
// (PBS_VERTICAL), in the colours it is given. A new position repaints only
// the part of the bar that changed.
#include "ControlsInternal.h"

namespace qtui::ctl {

namespace {

// CLR_DEFAULT stands for a system colour that is looked up at each paint, so it is what the colour
// messages report until a colour is set.
struct ProgressData {
  int lo = 0, hi = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT, bk = CLR_DEFAULT;
};

bool Vertical(HWND h) { return (StyleOf(h) & PBS_VERTICAL) != 0; }

RECT Inner(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  InflateRect(&rc, -1, -1);
  return rc;
}

// How far the bar reaches along its length, in pixels from its start.
int Extent(HWND h, ProgressData* d, int pos) {
  RECT r = Inner(h);
  int len = Vertical(h) ? r.bottom - r.top : r.right - r.left;
  if (d->hi <= d->lo || len <= 0) return 0;
  // Multiplying before dividing keeps the fraction: position 30 in 0..100 over 200 pixels reaches
  // 60. An empty or reversed range has returned 0 above, which also avoids a division by zero.
  long long e = static_cast<long long>(pos - d->lo) * len / (static_cast<long long>(d->hi) - d->lo);
  return static_cast<int>(std::clamp<long long>(e, 0, len));
}

int BlockSize(HWND h) {
  RECT r = Inner(h);
  int thick = Vertical(h) ? r.right - r.left : r.bottom - r.top;
  // Two thirds of the bar's thickness, so 15 pixels give blocks of 10; the minimum of 2 keeps the
  // painting loop moving on a tiny window.
  return std::max(2, thick * 2 / 3);
}

void InvalidateSpan(HWND h, ProgressData* d, int from, int to) {
  int a = Extent(h, d, from), b = Extent(h, d, to);
  if (a == b) return;
  if (a > b) std::swap(a, b);
  if (!(StyleOf(h) & PBS_SMOOTH)) {  // whole blocks
    // A block and its 2 pixel gap. The span is widened to whole steps because PaintProgress draws
    // blocks whole: with a step of 12, a change from 30 to 50 repaints 24 to 60.
    int bs = BlockSize(h) + 2;
    a = a / bs * bs;
    b = (b / bs + 1) * bs;
  }
  RECT r = Inner(h);
  // A vertical bar grows upwards, so its distances are taken from the bottom edge.
  RECT dirty = Vertical(h) ? RECT{r.left, r.bottom - b, r.right, r.bottom - a} : RECT{r.left + a, r.top, r.left + b, r.bottom};
  // Rounding up to a whole block can pass the end of the bar.
  IntersectRect(&dirty, &dirty, &r);
  InvalidateRect(h, &dirty, FALSE);
}

// Sets the position (clamped); the old one.
int SetPos(HWND h, ProgressData* d, long long pos) {
  int old = d->pos;
  // std::clamp needs its bounds in order, so a reversed range pins the position to lo.
  d->pos = static_cast<int>(std::clamp<long long>(pos, d->lo, std::max(d->lo, d->hi)));
  InvalidateSpan(h, d, old, d->pos);
  return old;
}

LRESULT SetRange(HWND h, ProgressData* d, int lo, int hi) {
  // The old limits come back as two 16-bit words, low limit in the low word, so larger limits are
  // cut off.
  LRESULT old = MAKELRESULT(static_cast<WORD>(d->lo), static_cast<WORD>(d->hi));
  d->lo = lo;
  d->hi = hi;
  d->pos = std::clamp(d->pos, d->lo, std::max(d->lo, d->hi));
  InvalidateRect(h, nullptr, FALSE);
  return old;
}

void PaintProgress(HWND h, HDC dc, ProgressData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  RECT frame = rc;
  DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  HBRUSH bk = CreateSolidBrush(d->bk == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : d->bk);
  HBRUSH bar = CreateSolidBrush(d->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : d->bar);
  RECT r = Inner(h);
  FillRect(dc, &r, bk);
  int e = Extent(h, d, d->pos);
  bool vert = Vertical(h);
  if (StyleOf(h) & PBS_SMOOTH) {
    RECT f = vert ? RECT{r.left, r.bottom - e, r.right, r.bottom} : RECT{r.left, r.top, r.left + e, r.bottom};
    FillRect(dc, &f, bar);
  } else {
    int bs = BlockSize(h), len = vert ? r.bottom - r.top : r.right - r.left;
    // A block is drawn when its start lies before the extent: with blocks of 10 and an extent of
    // 30 they start at 0, 12 and 24, and the last one runs on to 34.
    for (int at = 0; at < e && at < len; at += bs + 2) {
      int end = std::min(at + bs, len);
      RECT f = vert ? RECT{r.left + 1, r.bottom - end, r.right - 1, r.bottom - at}
                    : RECT{r.left + at, r.top + 1, r.left + end, r.bottom - 1};
      FillRect(dc, &f, bar);
    }
  }
  DeleteObject(bk);
  DeleteObject(bar);
}

}  // namespace

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<ProgressData>(h);
  // Without its data the window can't answer the messages below; WM_NCCREATE is let through
  // because it attaches that data.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      Attach<ProgressData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCDESTROY:
      Detach<ProgressData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_ERASEBKGND:
      // Claims the erase as done, since PaintProgress fills the background itself; this avoids
      // flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintProgress(h, dc, d); });
    case PBM_SETRANGE:
      return SetRange(h, d, static_cast<WORD>(LOWORD(lParam)), static_cast<WORD>(HIWORD(lParam)));
    case PBM_SETRANGE32:
      return SetRange(h, d, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{d->lo, d->hi};
      return wParam ? d->lo : d->hi;
    case PBM_SETPOS:
      return SetPos(h, d, static_cast<int>(wParam));
    case PBM_GETPOS:
      return d->pos;
    case PBM_DELTAPOS:
      // The cast to int lets a negative delta through, and the 64-bit sum can't overflow before
      // SetPos clamps it.
      return SetPos(h, d, static_cast<long long>(d->pos) + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      int old = d->step;
      d->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_GETSTEP:
      return d->step;
    case PBM_STEPIT: {
      // past the end it starts again from the beginning
      long long next = static_cast<long long>(d->pos) + d->step;
      int span = d->hi - d->lo;
      // Wraps in both directions: in 0..100, a step of 10 from 95 lands on 5, and a step of -10
      // from 5 lands on 95. Landing exactly on hi is not wrapped, so the full bar is shown.
      if (span > 0 && (next > d->hi || next < d->lo)) next = d->lo + ((next - d->lo) % span + span) % span;
      int old = d->pos;
      SetPos(h, d, next);
      return old;
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = d->bar;
      d->bar = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_SETBKCOLOR: {
      COLORREF old = d->bk;
      d->bk = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_GETBARCOLOR:
      return d->bar;
    case PBM_GETBKCOLOR:
      return d->bk;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
