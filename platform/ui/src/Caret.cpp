// The caret: one per thread, drawn by inverting its rectangle in its
// window's client area and blinking on the layer's clock (a timer of the
// window whose procedure the layer owns, so the window never sees it). It is
// taken off while its window paints or scrolls and put back afterwards.
#include "WindowInternal.h"

#include "UserDraw.h"

namespace qtui {

namespace {

constexpr UINT_PTR kBlinkTimer = 0xCA7E7;
UINT g_blinkTime = 530;

struct CaretState {
  HWND hwnd = nullptr;
  int width = 0, height = 0;
  HBITMAP bitmap = nullptr;
  POINT pos{0, 0};
  int hideCount = 1;
  bool drawn = false;   // inverted on the screen now
  int paintDepth = 0;   // inside BeginPaint/EndPaint of its window
  bool wasDrawn = false;
};

CaretState& Mine() {
  thread_local CaretState c;
  return c;
}

void Invert(CaretState& c) {
  if (!c.hwnd || !IsWindow(c.hwnd)) return;
  HDC dc = GetDC(c.hwnd);
  if (!dc) return;
  RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  InvertRect(dc, &r);
  ReleaseDC(c.hwnd, dc);
}

void Erase(CaretState& c) {
  if (c.drawn) {
    Invert(c);
    c.drawn = false;
  }
}

void CALLBACK Blink(HWND, UINT, UINT_PTR, DWORD) {
  CaretState& c = Mine();
  if (!c.hwnd || !IsWindow(c.hwnd)) {
    c = CaretState{};
    return;
  }
  if (c.hideCount > 0 || c.paintDepth > 0) return;
  Invert(c);
  c.drawn = !c.drawn;
}

// Shows the caret at once and starts the blink phase again.
void Restart(CaretState& c) {
  if (c.hideCount > 0 || c.paintDepth > 0 || !c.hwnd) return;
  if (!c.drawn) {
    Invert(c);
    c.drawn = true;
  }
  SetTimer(c.hwnd, kBlinkTimer, g_blinkTime, Blink);
}

bool Covers(HWND painted, HWND caret) { return caret && (painted == caret || IsChild(painted, caret)); }

}  // namespace

void CaretBeforePaint(HWND h) {
  CaretState& c = Mine();
  if (!Covers(h, c.hwnd)) return;
  if (c.paintDepth++ == 0) {
    c.wasDrawn = c.drawn;
    Erase(c);
  }
}

void CaretAfterPaint(HWND h) {
  CaretState& c = Mine();
  if (!Covers(h, c.hwnd) || c.paintDepth == 0) return;
  if (--c.paintDepth == 0 && c.wasDrawn && c.hideCount == 0) {
    Invert(c);
    c.drawn = true;
  }
}

}  // namespace qtui

using namespace qtui;

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
  if (!IsWindow(hWnd) || GetWindowThreadProcessId(hWnd, nullptr) != GetCurrentThreadId()) return FALSE;
  DestroyCaret();
  CaretState& c = Mine();
  c.hwnd = hWnd;
  c.bitmap = hBitmap;
  if (hBitmap && hBitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP bm{};
    if (GetObjectW(hBitmap, sizeof(bm), &bm)) {
      nWidth = bm.bmWidth;
      nHeight = bm.bmHeight;
    }
  }
  c.width = nWidth ? nWidth : GetSystemMetrics(SM_CXBORDER);
  c.height = nHeight ? nHeight : GetSystemMetrics(SM_CYBORDER);
  c.hideCount = 1;  // hidden until ShowCaret
  return TRUE;
}

BOOL DestroyCaret() {
  CaretState& c = Mine();
  if (!c.hwnd) return FALSE;
  Erase(c);
  if (IsWindow(c.hwnd)) KillTimer(c.hwnd, kBlinkTimer);
  c = CaretState{};
  return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
  CaretState& c = Mine();
  if (!c.hwnd || (hWnd && hWnd != c.hwnd)) return FALSE;
  if (c.hideCount == 0) return TRUE;
  if (--c.hideCount == 0) Restart(c);
  return TRUE;
}

BOOL HideCaret(HWND hWnd) {
  CaretState& c = Mine();
  if (!c.hwnd || (hWnd && hWnd != c.hwnd)) return FALSE;
  if (c.hideCount++ == 0) {
    Erase(c);
    if (IsWindow(c.hwnd)) KillTimer(c.hwnd, kBlinkTimer);
  }
  return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
  CaretState& c = Mine();
  if (!c.hwnd) return FALSE;
  if (c.pos.x == X && c.pos.y == Y) return TRUE;
  bool was = c.drawn;
  Erase(c);
  c.pos = POINT{X, Y};
  if (was || c.hideCount == 0) Restart(c);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = Mine().pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return g_blinkTime; }

BOOL SetCaretBlinkTime(UINT uMSeconds) {
  if (uMSeconds == 0) return FALSE;
  g_blinkTime = uMSeconds;
  CaretState& c = Mine();
  if (c.hwnd && c.hideCount == 0 && IsWindow(c.hwnd)) SetTimer(c.hwnd, kBlinkTimer, g_blinkTime, Blink);
  return TRUE;
}

// The layer's own: whether the caret shows on the screen now (for tests).
BOOL QtCaretShown() { return Mine().drawn; }
