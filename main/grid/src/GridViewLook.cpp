#include "GridViewLook.h"

#include "FaceScheme.h"
#include "SkinManager.h"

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
