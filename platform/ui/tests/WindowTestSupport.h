// Helpers for the window tests: a window class whose procedure records the
// messages it gets and lets a test answer them, and a pump that runs the
// calling thread's queue (and its pending input) until it is empty.
#pragma once

#include "WindowInput.h"
#include "WindowManager.h"
#include "WindowPaint.h"
#include "Threads.h"
#include "UiPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wintest {

struct Msg {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Per thread: the messages the recording class saw, and handlers by window.
struct Recorder {
  std::vector<Msg> log;
  std::map<HWND, std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>> handlers;
  // A handler for the window being created (set before CreateWindowEx).
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> next;

  static Recorder& Get() {
    thread_local Recorder r;
    return r;
  }
  std::vector<UINT> Messages(HWND h) const {
    std::vector<UINT> out;
    for (const auto& m : log)
      if (m.hwnd == h) out.push_back(m.message);
    return out;
  }
  std::vector<Msg> Of(HWND h, UINT message) const {
    std::vector<Msg> out;
    for (const auto& m : log)
      if (m.hwnd == h && m.message == message) out.push_back(m);
    return out;
  }
  int Count(HWND h, UINT message) const { return static_cast<int>(Of(h, message).size()); }
  void Clear() { log.clear(); }
};

inline LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Recorder& r = Recorder::Get();
  r.log.push_back(Msg{h, m, w, l});
  if (r.next && !r.handlers.count(h)) {
    r.handlers[h] = std::move(r.next);
    r.next = nullptr;
  }
  auto it = r.handlers.find(h);
  if (it != r.handlers.end()) {
    LRESULT res = 0;
    auto fn = it->second;
    if (fn(h, m, w, l, &res)) return res;
  }
  if (m == WM_NCDESTROY) r.handlers.erase(h);
  return DefWindowProcW(h, m, w, l);
}

// "QtTestWnd": CS_DBLCLKS, white background, arrow cursor.
inline LPCWSTR TestClass() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = u"QtTestWnd";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  return u"QtTestWnd";
}

inline HWND MakeTop(int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, LPCWSTR title = u"t",
                    DWORD ex = 0) {
  return CreateWindowExW(ex, TestClass(), title, style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

inline HWND MakeChild(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
  return CreateWindowExW(0, TestClass(), u"", style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Runs the queue and the pending input until both are empty.
inline void Pump(int rounds = 200) { qtest::PumpMessages(rounds, qtest::PreTranslate::No); }

inline POINT ScreenPoint(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return p;
}

inline void Click(HWND h, int x, int y) {
  POINT p = ScreenPoint(h, x, y);
  QtInjectMouse(h, WM_MOUSEMOVE, p);
  QtInjectMouse(h, WM_LBUTTONDOWN, p);
  QtInjectMouse(h, WM_LBUTTONUP, p);
}

// Destroys windows left by a test.
struct WindowGuard {
  std::vector<HWND> windows;
  HWND operator()(HWND h) {
    windows.push_back(h);
    return h;
  }
  ~WindowGuard() {
    // a gallery paints its top on the face colour: the test class is shared,
    // so its white background is put back for the next test
    for (HWND h : windows)
      if (IsWindow(h) && GetClassLongPtrW(h, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(&RecordingProc))
        SetClassLongPtrW(h, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetStockObject(WHITE_BRUSH)));
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    Recorder::Get().handlers.clear();
    Recorder::Get().next = nullptr;
    Recorder::Get().Clear();
  }
};

}  // namespace wintest
