// A message-only window of the test thread that records what it receives.
#pragma once

#include "MessageCore.h"

#include <vector>

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Proc is static and finds its object through Current(), so at most the window made last records,
// and destroying one of these objects ends recording until another is made.
class MessageWindow {
 public:
  MessageWindow() {
    static bool registered = false;
    if (!registered) {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = &MessageWindow::Proc;
      wc.lpszClassName = u"ShareTestSink";
      RegisterClassW(&wc);
      registered = true;
    }
    // Messages sent during creation arrive before m_hWnd and Current() are set, so they fall
    // through to DefWindowProcW.
    m_hWnd = CreateWindowExW(0, u"ShareTestSink", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    Current() = this;
  }
  ~MessageWindow() {
    if (m_hWnd) DestroyWindow(m_hWnd);
    Current() = nullptr;
  }
  HWND hwnd() const { return m_hWnd; }

  // Dispatches what is queued for the thread now.
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  std::vector<ReceivedMessage> received;

 private:
  static MessageWindow*& Current() {
    static MessageWindow* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // WM_USER is the lower bound, which keeps system messages such as WM_DESTROY out of the
    // record.
    if (Current() && h == Current()->m_hWnd && m >= WM_USER) {
      Current()->received.push_back({m, w, l});
      return 0;
    }
    return DefWindowProcW(h, m, w, l);
  }
  HWND m_hWnd = nullptr;
};
