#include "GridViewLook.h"

#include "FaceScheme.h"
#include "SkinManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
GridViewFinder g_finder = nullptr;
}

void SetGridViewFinder(GridViewFinder fn) { g_finder = fn; }
GridViewFinder GetGridViewFinder() { return g_finder; }

IGridViewLook* GridFindView(CWnd* pWnd) { return (pWnd && g_finder) ? g_finder(pWnd) : nullptr; }

bool GridHasScheme(CWnd* pWnd) { return GridFindView(pWnd) || CFaceScheme::Instance(); }

COLORREF GridSchemeColor(CWnd* pWnd, int i) {
  if (IGridViewLook* view = GridFindView(pWnd)) return view->GetIoViewColor(i);
  if (CFaceScheme* scheme = CFaceScheme::Instance()) return scheme->GetSysColor(static_cast<E_SysColor>(i));
  return 0;
}

LOGFONTW* GridSchemeFont(CWnd* pWnd, int i) {
  if (i >= ESFCount || i < 0) i = 0;
  if (IGridViewLook* view = GridFindView(pWnd)) return view->GetIoViewFont(i);
  if (CFaceScheme* scheme = CFaceScheme::Instance()) return scheme->GetSysFont(static_cast<E_SysFont>(i));
  return nullptr;
}

CFont* GridSchemeFontObject(CWnd* pWnd, int i) {
  if (i >= ESFCount || i < 0) i = 0;
  if (IGridViewLook* view = GridFindView(pWnd)) return view->GetIoViewFontObject(i);
  if (CFaceScheme* scheme = CFaceScheme::Instance()) return scheme->GetSysFontObject(static_cast<E_SysFont>(i));
  return nullptr;
}

COLORREF GridSkinColor(int i) {
  unsigned long clr = 0;
  CSkinManager::Ins().GetOneColor(i, clr);
  return static_cast<COLORREF>(clr);
}

int GridLuma(COLORREF clr) {
  return (299 * GetRValue(clr) + 587 * GetGValue(clr) + 114 * GetBValue(clr) + 500) / 1000;
}

COLORREF GridReadableTextColor(COLORREF clrText, COLORREF clrBack) {
  clrText &= 0xFFFFFF;
  const int text = GridLuma(clrText), back = GridLuma(clrBack & 0xFFFFFF);
  if (std::abs(text - back) >= kGridReadableMargin) return clrText;
  const int r = GetRValue(clrText), g = GetGValue(clrText), b = GetBValue(clrText);
  // toward black on a light background (or where there is no room above)
  if (back - kGridReadableMargin >= 0 && (back >= 128 || back + kGridReadableMargin > 255)) {
    if (text == 0) return RGB(0, 0, 0);
    const double s = static_cast<double>(back - kGridReadableMargin) / text;
    auto down = [&](int c) { return static_cast<int>(std::floor(c * s)); };
    return RGB(down(r), down(g), down(b));
  }
  if (back + kGridReadableMargin > 255) return RGB(0, 0, 0);
  if (text == 255) return RGB(255, 255, 255);
  const double s = static_cast<double>(255 - back - kGridReadableMargin) / (255 - text);
  auto up = [&](int c) { return std::min(255, 255 - static_cast<int>(std::floor((255 - c) * s))); };
  return RGB(up(r), up(g), up(b));
}
