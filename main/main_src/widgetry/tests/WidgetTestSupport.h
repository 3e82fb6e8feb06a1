// Shared helpers of the control tests: a pump that offers messages to
// PreTranslateMessage as the class library's loop does, a plain top-level
// window, screen points and clicks, pixel probes of a window's surface, a
// memory canvas, dialog templates registered as resources, and the folder
// pictures go to.
#pragma once

#include "AfxWin.h"
#include "Clock.h"
#include "UiPump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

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

// A point of a window's client area on the screen.
inline POINT ScreenPoint(HWND h, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(h, &p);
  return p;
}

// A left click at a client point of a window, through its top-level window;
// the clock moves on first, so no two clicks make a double click.
inline void Click(HWND h, int x, int y) {
  qtclock::Advance(2000);
  const POINT p = ScreenPoint(h, x, y);
  HWND top = ::GetAncestor(h, GA_ROOT);
  QtInjectMouse(top, WM_LBUTTONDOWN, p);
  QtInjectMouse(top, WM_LBUTTONUP, p);
  Pump();
}

inline COLORREF Pixel(HWND h, int x, int y) { return QtGetWindowPixel(h, x, y) & 0xFFFFFF; }

inline int CountColour(HWND h, const RECT& r, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (Pixel(h, x, y) == (c & 0xFFFFFF)) ++n;
  return n;
}

// A 32-bit memory DC of w x h filled with fill.
struct Canvas {
  CDC dc;
  CBitmap bm;
  CBitmap* old = nullptr;
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
    dc.CreateCompatibleDC(nullptr);
    bm.CreateBitmap(w, h, 1, 32, nullptr);
    old = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
  ~Canvas() { dc.SelectObject(old); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  COLORREF At(int x, int y) { return dc.GetPixel(x, y) & 0xFFFFFF; }
  int Count(const CRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
    return n;
  }
};

// A text as a control should draw it, for comparing with what it drew.
struct DrawnText {
  const char16_t* text;
  CFont* font;
  COLORREF colour;
  CRect area;   // where it is drawn
  UINT format;  // DrawText's flags
};
struct TextComparison {
  int inked = 0;      // pixels the reference inks
  int differing = 0;  // pixels where the window differs from the reference
};

// Draws the text by hand on a canvas of `size` in `back` and compares it with
// the window's pixels over `probe`.
inline TextComparison CompareWithDrawnText(HWND h, CSize size, COLORREF back, const DrawnText& t, const CRect& probe) {
  Canvas ref(size.cx, size.cy, back);
  CFont* old = ref.dc.SelectObject(t.font);
  ref.dc.SetBkMode(TRANSPARENT);
  ref.dc.SetTextColor(t.colour);
  CRect area = t.area;
  ref.dc.DrawText(t.text, &area, t.format);
  TextComparison out;
  for (int y = probe.top; y < probe.bottom; ++y)
    for (int x = probe.left; x < probe.right; ++x) {
      const COLORREF want = ref.At(x, y);
      if (want != (back & 0xFFFFFF)) ++out.inked;
      if (want != Pixel(h, x, y)) ++out.differing;
    }
  ref.dc.SelectObject(old);
  return out;
}

// A dialog template in 9-point 宋体, as the library's resources are written.
inline QtDialogTemplate DialogTemplate(DWORD style, short cx, short cy, const char16_t* caption = u"") {
  QtDialogTemplate t;
  t.style = style;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.pointSize = 9;
  t.face = u"宋体";
  return t;
}

// A visible static control of the template.
inline QtDialogItem StaticItem(DWORD id, const char16_t* text, short x, short y, short cx, short cy) {
  QtDialogItem item;
  item.className = u"Static";
  item.text = text;
  item.id = id;
  item.style = WS_CHILD | WS_VISIBLE;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// Registers the template as dialog resource id of the program.
inline bool RegisterDialog(UINT id, const QtDialogTemplate& t) {
  const std::vector<BYTE> b = QtBuildDialogTemplate(t);
  return QtRegisterResource(nullptr, RT_DIALOG, MAKEINTRESOURCEW(id), b.data(), static_cast<DWORD>(b.size()));
}

inline std::filesystem::path PictureFile(const char* name) { return std::filesystem::current_path() / name; }

}  // namespace wtest
