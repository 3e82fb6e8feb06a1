// Colour arithmetic on COLORREF values (red in the low byte) and the small
// drawing helpers that the owner-drawn menus, frames and tool bars share.
#pragma once

#include "AfxWin.h"

COLORREF LightenColor(long lScale, COLORREF clr);
COLORREF DarkenColorXP(COLORREF clr);
COLORREF BleachColor(int nAdd, COLORREF clr);
COLORREF MixedColor(COLORREF clrA, COLORREF clrB);
COLORREF MidColor(COLORREF clrA, COLORREF clrB);
COLORREF GrayColor(COLORREF clr);
// (a x (255 - alpha) + b x alpha) / 256; b of -1 gives -1.
COLORREF GetAlphaBlendColor(COLORREF clrA, COLORREF clrB, int nAlpha);
COLORREF GetXpHighlightColor();

// NUMCOLORS of the screen, 64000 for more than 256 colours (asked once).
int NumScreenColors();
// A timer on the window with the first free id of 31..99; 0 when none.
UINT_PTR GetSafeTimerID(HWND hWnd, UINT uiElapse);
int NumBitmapColors(const BITMAPINFOHEADER* pHeader);
// The bitmap resource name (in hInst, else in the module that holds it) and
// its header's colour count in *pNumColors; null when it is missing or cannot
// be loaded or locked.
HBITMAP LoadColorBitmap(LPCTSTR lpszResourceName, HMODULE hInst, int* pNumColors = nullptr);
// A monochrome mask (white where the colour is) of the bitmap; the masked
// pixels of the source turn black. Null when the bitmap cannot be read.
HBITMAP CreateBitmapMask(HBITMAP hSourceBitmap, COLORREF clrTransparent);
// Every pixel becomes (alpha x gray + (255 - alpha) x base) / 256 per
// channel; the new colour of the pixel at (0, 0).
COLORREF MakeGrayAlphablend(CBitmap* pBitmap, int nAlpha, COLORREF clrBase);
// Every pixel becomes GuiDrawLayer::DarkenColor(nScale, pixel); FALSE when
// the bitmap cannot be read.
BOOL DarkenBitmap(HBITMAP hBitmap, int nScale);
// The work area of the monitor nearest to the window or rectangle.
CRect GetScreenRectFromWnd(HWND hWnd);
CRect GetScreenRectFromRect(LPCRECT pRect);
// A gradient from the start to the end colour, in 2-pixel strips where the
// device has a palette (or bPalette), else as one gradient fill.
void DrawGradient(CDC* pDC, CRect& Rect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorizontal, BOOL bUsePalette);
