// Shared helpers of the control tests: a pump that offers messages to
// PreTranslateMessage as the class library's loop does, a plain top-level
// window, pixel probes of a window's surface, and the folder pictures go to.
#pragma once

#include "AfxWin.h"
#include "UiPump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace wtest {

inline void Pump(int rounds = 400) { qtest::PumpMessages(rounds); }

// Pumps until the condition holds (true) or many rounds passed (false).
inline bool PumpUntil(const std::function<bool()>& done, int rounds = 2000) {
  for (int i = 0; i < rounds; ++i) {
    if (done()) return true;
    Pump(20);
  }
  return done();
}

inline LPCTSTR PlainClass() {
  return AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// A visible pop-up window with a white client area.
class CTopWnd : public CWnd {
 public:
  BOOL Make(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateEx(0, PlainClass(), u"top", style, x, y, w, h, nullptr, nullptr);
  }
  ~CTopWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
};

inline COLORREF Pixel(HWND h, int x, int y) { return QtGetWindowPixel(h, x, y) & 0xFFFFFF; }

inline int CountColour(HWND h, const RECT& r, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (Pixel(h, x, y) == (c & 0xFFFFFF)) ++n;
  return n;
}

inline std::filesystem::path PictureFile(const char* name) { return std::filesystem::current_path() / name; }

}  // namespace wtest
