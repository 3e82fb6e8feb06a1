// A stand-in view look for the grid tests: the grid's host answers as a view
// with its own table of scheme colours and one font.
#pragma once

#include "GridTestSupport.h"
#include "GridViewLook.h"
#include "WindowPaint.h"

#include <cstring>
#include <map>

namespace gtest_grid {

class CTestLook : public IGridViewLook {
 public:
  std::map<int, COLORREF> colours = {
      {0, RGB(16, 16, 24)},    {1, RGB(220, 220, 220)}, {2, RGB(90, 90, 120)},   {6, RGB(250, 60, 60)},
      {7, RGB(230, 230, 230)}, {8, RGB(60, 220, 90)},   {10, RGB(240, 200, 40)}, {12, RGB(70, 110, 170)},
      {13, RGB(40, 60, 140)},  {14, RGB(50, 50, 64)},
  };
  LOGFONTW lf{};
  CFont font;
  CTestLook() {
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(lf.lfFaceName, u"宋体", 3 * sizeof(char16_t));
    font.CreateFontIndirect(&lf);
  }
  COLORREF GetIoViewColor(int i) override {
    auto it = colours.find(i);
    return it == colours.end() ? RGB(128, 128, 128) : it->second;
  }
  LOGFONTW* GetIoViewFont(int) override { return &lf; }
  CFont* GetIoViewFontObject(int) override { return &font; }
};

// While alive, every window counts as a view with this look.
struct LookScope {
  static CTestLook*& Current() {
    static CTestLook* look = nullptr;
    return look;
  }
  CTestLook look;
  LookScope() {
    Current() = &look;
    SetGridViewFinder([](CWnd*) -> IGridViewLook* { return Current(); });
  }
  ~LookScope() {
    SetGridViewFinder(nullptr);
    Current() = nullptr;
  }
};

inline COLORREF Pixel(CWnd& w, int x, int y) { return QtGetWindowPixel(w.GetSafeHwnd(), x, y) & 0xFFFFFF; }

inline int CountColour(CWnd& w, const CRect& r, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += Pixel(w, x, y) == (c & 0xFFFFFF);
  return n;
}

inline void Paint(CWnd& w) {
  w.Invalidate();
  w.UpdateWindow();
  Pump();
}

}  // namespace gtest_grid
