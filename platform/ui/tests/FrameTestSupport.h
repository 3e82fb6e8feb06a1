// Helpers of the frame, MDI, document and splitter tests: an application
// object, a pump that lets the frames pre-translate, mouse and key input on
// the frames' surfaces, a guard that closes a frame left open, and steps run
// from a timer while a drag loop waits for input.
#pragma once

#include "AfxWin.h"
#include "MessageBox.h"
#include "UiPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace frametest {

class CFrameApp : public CWinApp {
 public:
  CFrameApp() : CWinApp(u"qtframetest") {}
  ~CFrameApp() override { m_pMainWnd = nullptr; }
};

// Runs the queue and the pending input; each message is offered to
// PreTranslateMessage first, as the application's pump does.
inline void PumpWithPreTranslate(int rounds = 300) { qtest::PumpMessages(rounds); }

inline HWND TopOf(HWND h) {
  for (HWND p; (p = ::GetParent(h)) != nullptr && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD);) h = p;
  return h;
}

inline POINT ScreenOf(CWnd* w, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(w->m_hWnd, &p);
  return p;
}

// A click at client point (x, y) of w, through the input of its surface.
inline void ClickAt(CWnd* frame, CWnd* w, int x, int y) {
  HWND top = TopOf(frame->m_hWnd);
  POINT p = ScreenOf(w, x, y);
  QtInjectMouse(top, WM_MOUSEMOVE, p);
  QtInjectMouse(top, WM_LBUTTONDOWN, p);
  QtInjectMouse(top, WM_LBUTTONUP, p);
  PumpWithPreTranslate();
}

// A key with modifiers, pressed and released on the surface of h's window.
inline void PressKey(HWND h, UINT vk, std::initializer_list<UINT> mods) {
  HWND top = TopOf(h);
  for (UINT mod : mods) QtInjectKey(top, mod, TRUE);
  QtInjectKey(top, vk, TRUE);
  QtInjectKey(top, vk, FALSE);
  for (auto it = std::rbegin(mods); it != std::rend(mods); ++it) QtInjectKey(top, *it, FALSE);
}

// Destroys a frame that is still open at the end of a test. A main window
// posts WM_QUIT as it goes; the quit is taken off the queue, or the next
// test's modal loop would end at once.
struct FrameCloser {
  HWND h;
  explicit FrameCloser(CWnd* w) : h(w ? w->m_hWnd : nullptr) {}
  ~FrameCloser() {
    if (h && ::IsWindow(h)) {
      ::DestroyWindow(h);
      MSG m;
      ::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
  }
};

// Runs steps from a thread timer, which the drag loop dispatches while it
// waits for input; each step may inject the next input.
struct Stepper {
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  UINT_PTR timer = 0;
  size_t retries = 0;
  // A step calls Wait() when what it needs has not happened yet (input still
  // on its way): it runs again at the next tick, up to a generous limit.
  void Wait() { again = true; }
  static Stepper*& Current() {
    static Stepper* s = nullptr;
    return s;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Stepper* s = Current();
    if (!s || s->next >= s->steps.size()) return;
    const size_t i = s->next++;
    s->again = false;
    s->steps[i]();
    if (s->again && s->next == i + 1 && ++s->retries < 100000) s->next = i;
  }
  void Start() {
    Current() = this;
    timer = ::SetTimer(nullptr, 0, 1, Tick);
  }
  ~Stepper() {
    if (timer) ::KillTimer(nullptr, timer);
    Current() = nullptr;
  }
  bool Done() const { return next == steps.size(); }

 private:
  bool again = false;
};

inline COLORREF DesktopPixel(POINT p) {
  HDC dc = ::GetDC(nullptr);
  COLORREF c = ::GetPixel(dc, p.x, p.y);
  ::ReleaseDC(nullptr, dc);
  return c;
}

}  // namespace frametest

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
