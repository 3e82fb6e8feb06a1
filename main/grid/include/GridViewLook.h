// Where the cells of a grid find their colours and fonts: the view that holds
// the grid, when its parent window is one, else the terminal's face scheme.
// The view framework installs the finder; without one no parent is a view.
#pragma once

#include "AfxWin.h"

class IGridViewLook {
 public:
  virtual ~IGridViewLook() = default;
  virtual COLORREF GetIoViewColor(int eSysColor) = 0;
  virtual LOGFONTW* GetIoViewFont(int eSysFont) = 0;
  virtual CFont* GetIoViewFontObject(int eSysFont) = 0;
};

// Answers the view behind a window (the grid's parent), or null.
using GridViewFinder = IGridViewLook* (*)(CWnd* pWnd);
void SetGridViewFinder(GridViewFinder fn);
// The finder installed now (a view family puts its own in front and asks it next).
GridViewFinder GetGridViewFinder();
IGridViewLook* GridFindView(CWnd* pWnd);

// A view under pWnd, or a face scheme, to take colours from.
bool GridHasScheme(CWnd* pWnd);
// Scheme colour i of the view under pWnd, else of the face scheme; 0 when
// there is neither.
COLORREF GridSchemeColor(CWnd* pWnd, int i);
LOGFONTW* GridSchemeFont(CWnd* pWnd, int i);
CFont* GridSchemeFontObject(CWnd* pWnd, int i);
// The skin's single colour i.
COLORREF GridSkinColor(int i);

// Brightness of a colour, 0 (black) to 255 (white), as the eye weighs red,
// green and blue.
int GridLuma(COLORREF clr);
// How far apart in brightness text and its background are kept.
constexpr int kGridReadableMargin = 110;
// A text colour that reads on the background: the colour itself when the two
// differ in brightness by kGridReadableMargin or more, else the same hue
// darkened (lightened on a dark background) until they do.
COLORREF GridReadableTextColor(COLORREF clrText, COLORREF clrBack);
