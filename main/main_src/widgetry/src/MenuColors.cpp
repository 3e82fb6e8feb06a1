#include "MenuColors.h"

#include "GuiDrawLayer.h"
#include "MenuSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

BYTE Clamp255(int v) { return BYTE(std::clamp(v, 0, 255)); }

template <class F>
COLORREF PerChannel(COLORREF clr, F f) {
  return RGB(Clamp255(f(GetRValue(clr))), Clamp255(f(GetGValue(clr))), Clamp255(f(GetBValue(clr))));
}

template <class F>
COLORREF PerChannel2(COLORREF a, COLORREF b, F f) {
  return RGB(Clamp255(f(GetRValue(a), GetRValue(b))), Clamp255(f(GetGValue(a), GetGValue(b))),
             Clamp255(f(GetBValue(a), GetBValue(b))));
}

// The header of 32-bit top-down pixels.
BITMAPINFO TopDown32(int w, int h) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  return bi;
}

// 32-bit top-down pixels of a bitmap, through a memory DC.
bool ReadPixels(HBITMAP hbm, int& w, int& h, std::vector<DWORD>& px) {
  BITMAP bm{};
  if (!hbm || !::GetObjectW(hbm, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  w = bm.bmWidth;
  h = bm.bmHeight;
  BITMAPINFO bi = TopDown32(w, h);
  px.assign(size_t(w) * h, 0);
  HDC dc = ::CreateCompatibleDC(nullptr);
  const int got = ::GetDIBits(dc, hbm, 0, UINT(h), px.data(), &bi, DIB_RGB_COLORS);
  ::DeleteDC(dc);
  return got == h;
}

void WritePixels(HBITMAP hbm, int w, int h, const std::vector<DWORD>& px) {
  BITMAPINFO bi = TopDown32(w, h);
  HDC dc = ::CreateCompatibleDC(nullptr);
  ::SetDIBits(dc, hbm, 0, UINT(h), px.data(), &bi, DIB_RGB_COLORS);
  ::DeleteDC(dc);
}

COLORREF PixelColor(DWORD v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }
DWORD PixelOf(COLORREF c) { return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c); }

}  // namespace

COLORREF LightenColor(long lScale, COLORREF clr) {
  return PerChannel(clr, [&](int c) { return c + MulDiv(255 - c, int(lScale), 255); });
}

COLORREF GuiDrawLayer::DarkenColor(long lScale, COLORREF clr) {
  return PerChannel(clr, [&](int c) { return MulDiv(c, 255 - int(lScale), 255); });
}

COLORREF DarkenColorXP(COLORREF clr) {
  return RGB(BYTE(MulDiv(GetRValue(clr), 7, 10)), BYTE(MulDiv(GetGValue(clr), 7, 10)),
             BYTE(MulDiv(GetBValue(clr) + 55, 7, 10) & 0xFF));
}

COLORREF BleachColor(int nAdd, COLORREF clr) {
  return PerChannel(clr, [&](int c) { return c + nAdd; });
}

COLORREF MixedColor(COLORREF clrA, COLORREF clrB) {
  return PerChannel2(clrA, clrB, [](int a, int b) { return MulDiv(a, 86, 100) + MulDiv(b, 14, 100); });
}

COLORREF MidColor(COLORREF clrA, COLORREF clrB) {
  return PerChannel2(clrA, clrB, [](int a, int b) { return MulDiv(a, 7, 10) + MulDiv(b, 3, 10); });
}

COLORREF GrayColor(COLORREF clr) {
  const int g = (GetRValue(clr) + GetGValue(clr) + GetBValue(clr)) / 3;
  return RGB(g, g, g);
}

COLORREF GetAlphaBlendColor(COLORREF clrA, COLORREF clrB, int nAlpha) {
  if (clrB == COLORREF(-1)) return COLORREF(-1);
  return PerChannel2(clrA, clrB, [&](int a, int b) { return (a * (255 - nAlpha) + b * nAlpha) / 256; });
}

COLORREF GetXpHighlightColor() {
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT), window = ::GetSysColor(COLOR_WINDOW);
  if (HighContrast()) return highlight;
  if (NumScreenColors() <= 256) return window;
  // visual styles are not active in the layer
  if (GetRValue(highlight) + GetGValue(highlight) + GetBValue(highlight) > 384) return MixedColor(window, highlight);
  return MidColor(window, highlight);
}

int NumScreenColors() {
  static int s_nColors = 0;
  if (s_nColors == 0) {
    HDC dc = ::GetDC(nullptr);
    const int n = dc ? ::GetDeviceCaps(dc, NUMCOLORS) : -1;
    if (dc) ::ReleaseDC(nullptr, dc);
    s_nColors = n == -1 ? 64000 : n;
  }
  return s_nColors;
}

UINT_PTR GetSafeTimerID(HWND hWnd, UINT uiElapse) {
  if (!::IsWindow(hWnd)) return 0;
  for (UINT_PTR id = 31; id < 100; ++id)
    if (::SetTimer(hWnd, id, uiElapse, nullptr)) return id;
  return 0;
}

int NumBitmapColors(const BITMAPINFOHEADER* pHeader) {
  if (!pHeader) return 0;
  if (pHeader->biClrUsed) return int(pHeader->biClrUsed);
  switch (pHeader->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

HBITMAP LoadColorBitmap(LPCTSTR lpszResourceName, HMODULE hInst, int* pNumColors) {
  HINSTANCE h = hInst ? hInst : AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HRSRC r = ::FindResourceW(h, lpszResourceName, RT_BITMAP);
  if (!r) return nullptr;
  HGLOBAL res = ::LoadResource(h, r);
  auto* head = static_cast<const BITMAPINFOHEADER*>(res ? ::LockResource(res) : nullptr);
  if (!head || ::SizeofResource(h, r) < sizeof(BITMAPINFOHEADER)) return nullptr;
  if (pNumColors) *pNumColors = NumBitmapColors(head);
  return ::LoadBitmapW(h, lpszResourceName);
}

HBITMAP CreateBitmapMask(HBITMAP hSourceBitmap, COLORREF clrTransparent) {
  int w = 0, h = 0;
  std::vector<DWORD> px;
  if (!ReadPixels(hSourceBitmap, w, h, px)) return nullptr;
  HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
  if (!mask) return nullptr;
  const DWORD key = PixelOf(clrTransparent);
  std::vector<DWORD> maskPx(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    const bool transparent = (px[i] & 0xFFFFFF) == key;
    maskPx[i] = transparent ? 0xFFFFFF : 0;
    if (transparent) px[i] = 0;
  }
  WritePixels(mask, w, h, maskPx);
  WritePixels(hSourceBitmap, w, h, px);
  return mask;
}

COLORREF MakeGrayAlphablend(CBitmap* pBitmap, int nAlpha, COLORREF clrBase) {
  int w = 0, h = 0;
  std::vector<DWORD> px;
  if (!pBitmap || !ReadPixels(HBITMAP(pBitmap->GetSafeHandle()), w, h, px)) return 0;
  for (DWORD& v : px) {
    const COLORREF c = PixelColor(v);
    const int gray = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
    auto mix = [&](int base) { return Clamp255((nAlpha * gray + (255 - nAlpha) * base) / 256); };
    // the alpha byte stays: a 32-bit icon keeps its shape
    v = PixelOf(RGB(mix(GetRValue(clrBase)), mix(GetGValue(clrBase)), mix(GetBValue(clrBase)))) | (v & 0xFF000000);
  }
  WritePixels(HBITMAP(pBitmap->GetSafeHandle()), w, h, px);
  return PixelColor(px[0]);
}

BOOL DarkenBitmap(HBITMAP hBitmap, int nScale) {
  int w = 0, h = 0;
  std::vector<DWORD> px;
  if (!ReadPixels(hBitmap, w, h, px)) return FALSE;
  for (DWORD& v : px) v = PixelOf(GuiDrawLayer::DarkenColor(nScale, PixelColor(v))) | (v & 0xFF000000);
  WritePixels(hBitmap, w, h, px);
  return TRUE;
}

namespace {

CRect WorkArea() {
  RECT r{};
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0) && r.right > r.left) return CRect(r);
  return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace

// The layer has one monitor: its work area is the answer for every window.
CRect GetScreenRectFromWnd(HWND) { return WorkArea(); }
CRect GetScreenRectFromRect(LPCRECT) { return WorkArea(); }

void DrawGradient(CDC* pDC, CRect& Rect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorizontal, BOOL bUsePalette) {
  if (!pDC) return;
  if (pDC->GetDeviceCaps(NUMCOLORS) == -1 || !bUsePalette) {
    // the layer's GradientFill stands for the one of "Msimg32.dll"
    TRIVERTEX v[2]{};
    v[0].x = Rect.left;
    v[0].y = Rect.top;
    v[0].Red = COLOR16(GetRValue(clrStart) << 8);
    v[0].Green = COLOR16(GetGValue(clrStart) << 8);
    v[0].Blue = COLOR16(GetBValue(clrStart) << 8);
    v[1].x = Rect.right;
    v[1].y = Rect.bottom;
    v[1].Red = COLOR16(GetRValue(clrEnd) << 8);
    v[1].Green = COLOR16(GetGValue(clrEnd) << 8);
    v[1].Blue = COLOR16(GetBValue(clrEnd) << 8);
    GRADIENT_RECT gr{0, 1};
    if (pDC->GradientFill(v, 2, &gr, 1, bHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V)) return;
    bUsePalette = FALSE;
  }
  pDC->FillSolidRect(&Rect, bUsePalette ? pDC->GetNearestColor(clrEnd) : clrEnd);
  const int length = bHorizontal ? Rect.Width() : Rect.Height();
  if (length < 2) return;
  for (int i = 0; i <= length - 2; i += 2) {
    auto channel = [&](int s, int e) { return BYTE(s + (e - s) * i / (length - 2)); };
    COLORREF c = RGB(channel(GetRValue(clrStart), GetRValue(clrEnd)), channel(GetGValue(clrStart), GetGValue(clrEnd)),
                     channel(GetBValue(clrStart), GetBValue(clrEnd)));
    if (bUsePalette) c = pDC->GetNearestColor(c);
    if (bHorizontal)
      pDC->FillSolidRect(Rect.left + i, Rect.top, 2, Rect.Height(), c);
    else
      pDC->FillSolidRect(Rect.left, Rect.top + i, Rect.Width(), 2, c);
  }
}
