// One device-independent bitmap section: header, own colour table copy and
// logical palette; loading from resources and bitmap files, saving, drawing
// and stretching; pixel access by index or colour; greying, filling, blending
// into another image and rotation; static drawing helpers for GDI+ images and
// masked blits.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

class CDIBSectionLite : public CObject {
  DECLARE_DYNAMIC(CDIBSectionLite)

 public:
  // The 40-byte header and room for 256 colour-table entries.
  struct DIBINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD arColors[256];
    operator LPBITMAPINFO() { return reinterpret_cast<LPBITMAPINFO>(this); }
    operator LPBITMAPINFOHEADER() { return &bmiHeader; }
  };
  static RGBQUAD ms_StdColors[256];

  CDIBSectionLite();
  ~CDIBSectionLite() override;
  CDIBSectionLite(const CDIBSectionLite&) = delete;
  CDIBSectionLite& operator=(const CDIBSectionLite&) = delete;

  void DeleteObject();
  int IsValid() const { return m_ppvBits != nullptr; }
  HBITMAP GetSafeHandle() const { return m_hBitmap; }
  operator HBITMAP() const { return GetSafeHandle(); }
  CSize GetSize() const { return CSize(GetWidth(), GetHeight()); }
  int GetWidth() const { return m_DIBinfo.bmiHeader.biWidth; }
  int GetHeight() const { return m_DIBinfo.bmiHeader.biHeight; }
  int GetPlanes() const { return m_DIBinfo.bmiHeader.biPlanes; }
  int GetBitCount() const { return m_DIBinfo.bmiHeader.biBitCount; }
  LPVOID GetDIBits() { return m_ppvBits; }
  LPBITMAPINFO GetBitmapInfo() { return m_DIBinfo; }
  LPBITMAPINFOHEADER GetBitmapInfoHeader() { return m_DIBinfo; }
  LPRGBQUAD GetColorTable() { return m_DIBinfo.arColors; }
  int GetColorTableSize() const { return m_iColorTableSize; }
  CPalette* GetPalette() { return &m_Palette; }
  CBitmap* GeBitmap() { return m_hBitmap ? CBitmap::FromHandle(m_hBitmap) : nullptr; }

  static int NumColorEntries(int nBitsPerPixel, int nCompression, DWORD biClrUsed = 0);
  static int BytesPerLine(int nWidth, int nBitsPerPixel);
  static int UsesPalette(CDC* pDC);

  BOOL SetBitmap(UINT nIDResource);
  BOOL SetBitmap(LPCTSTR lpszResourceName);
  BOOL SetBitmap(HBITMAP hBitmap, CPalette* pPalette = nullptr);
  BOOL SetBitmapExt(LPBITMAPINFO lpBitmapInfo, LPVOID lpBits = nullptr);
  BOOL Create(int nWidth, int nHeight, int nBitCount, int nIgnored = 0);
  // The bitmap file format; headers other than the 40-byte one, bad sizes and
  // offsets past the end of the file are refused (0).
  BOOL Load(LPCTSTR lpszFileName);
  // The same from the bytes of a whole file.
  BOOL LoadBuffer(const void* pData, size_t nSize);
  BOOL Save(LPCTSTR lpszFileName);
  int Copy(CDIBSectionLite& Bitmap);

  static BOOL CreateHalftonePalette(CPalette& palette, int nNumColors);
  BOOL SetPalette(CPalette* pPalette);
  BOOL SetLogPalette(LOGPALETTE* pLogPalette);
  BOOL SetColorTable(UINT nNumColors, RGBQUAD* pColors);

  CDC* GetMemoryDC(CDC* pDC = nullptr, BOOL bSelectPalette = TRUE);
  BOOL ReleaseMemoryDC(BOOL bForceRelease = FALSE);
  BOOL Draw(CDC* pDC, CPoint ptDest, BOOL bForceBackground = FALSE);
  BOOL Stretch(CDC* pDC, CPoint ptDest, CSize size, BOOL bForceBackground = FALSE);
  BOOL SetDither(BOOL bDither);
  BOOL GetDither() const { return m_bDither && GetBitCount() > 8; }

  BYTE GetPixelIndex(int x, int y) const;
  void SetPixelIndex(int x, int y, BYTE i);
  RGBQUAD GetPixelColor(int x, int y) const;
  void SetPixelColor(int x, int y, RGBQUAD c);
  void SetPixelColor(int x, int y, COLORREF c);
  RGBQUAD GetPaletteColor(BYTE idx) const;
  BYTE GetNearestIndex(RGBQUAD c) const;
  static RGBQUAD RGBtoRGBQUAD(COLORREF cr);
  static COLORREF RGBQUADtoRGB(RGBQUAD c);

  int MarkColor(COLORREF& clr);
  // ((255 - alpha) * b + a * alpha) / 255.
  static void GetMarkColor(unsigned long a, unsigned long& b, int iAlpha);
  // Blends this image into the target at (x, y), clipped to the target.
  int CompoundDIB(int x, int y, CDIBSectionLite* pTarget, int iAlpha);
  int CompoundDIB(int x, int y, CDIBSectionLite* pTarget, CDIBSectionLite* pMask);
  int MakeGray(int iUnused = 0);
  int Rotate(CDIBSectionLite* pImage, float fDegrees);

  static Gdiplus::Status DrawImageGp(CDC* pDC, Gdiplus::Image* pImage, const CRect& rc);
  static Gdiplus::Status DrawImageGp(CDC* pDC, Gdiplus::Image* pImage, int x, int y, int xSrc, int ySrc, int cxSrc,
                                     int cySrc);
  static Gdiplus::Status DrawImageGp(CDC* pDC, Gdiplus::Image* pImage, const CRect& rcDest, int xSrc, int ySrc,
                                     int cxSrc, int cySrc);
  static Gdiplus::Status DrawImageGp(Gdiplus::Graphics* pGraphics, Gdiplus::Image* pImage, Gdiplus::Rect* pRect,
                                     Gdiplus::GraphicsPath* pPath, Gdiplus::ImageAttributes* pAttributes);
  static void TransparentBlt(CDC* pDC, int x, int y, int cx, int cy, CDC* pSrcDC, int xSrc, int ySrc, int cxSrc,
                             int cySrc, COLORREF clrTransparent);
  static void DrawBlt(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD dwRop, CBitmap* pBitmap);
  static void DrawStretchDIB(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                             DWORD dwRop, CBitmap* pBitmap);
  static void _ShowLastError() {}

 protected:
  BOOL CreatePalette();
  BOOL FillDIBColorTable(UINT nNumColors, RGBQUAD* pRGB);
  UINT GetColorTableEntries(HDC hdc, HBITMAP hBitmap);
  void* GetDrawDibContext() { return nullptr; }  // no display-drawing library: plain copies

 private:
  BYTE* Row(int y) const;
  bool InImage(int x, int y) const;

  HBITMAP m_hBitmap = nullptr;
  DIBINFO m_DIBinfo{};
  BYTE* m_ppvBits = nullptr;
  UINT m_iColorDataType = DIB_RGB_COLORS;
  int m_iColorTableSize = 0;
  CDC m_MemDC;
  BOOL m_bDither = FALSE;
  CPalette m_Palette;
  HPALETTE m_hOldPal = nullptr;
  HBITMAP m_hOldBitmap = nullptr;
  bool m_bMemDCOpen = false;
};
