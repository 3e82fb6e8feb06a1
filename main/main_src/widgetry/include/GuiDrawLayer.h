// Static drawing helpers of the tab windows: colours derived from the system
// colours, icons, check marks, shadows, and text drawn across or down (one
// character per line); CGradient renders a 256-band gradient into a memory
// bitmap for later copying.
#pragma once

#include "AfxWin.h"
#include "ImageList.h"

class GuiDrawLayer {
 public:
  GuiDrawLayer();
  virtual ~GuiDrawLayer();

  static COLORREF GetRGBColorWhite() { return 0xFFFFFF; }
  static COLORREF GetRGBColorXP();
  static COLORREF GetRGBColorTabs();
  static COLORREF GetRGBSkinMenu();
  static COLORREF GetRGBPressBXP();
  static COLORREF GetRGBMenu();
  static COLORREF GetRGBTitleMenu();
  static COLORREF GetRGBFondoXP();
  static COLORREF GetRGBCaptionXP();
  static COLORREF GetRGBColorBTNHigh();
  static COLORREF GetRGBColorGrayText() { return 0x666666; }
  static COLORREF GetRGBColorFace(unsigned long dwStyle);
  static COLORREF GetRGBColorShadow(unsigned long dwStyle);
  static bool IsGrayed();
  static bool IsThemeXP() { return true; }
  // lighten(base, s, k) of the colour helpers.
  static COLORREF Lighten(COLORREF clrBase, int iShift, double dFactor);
  // c x (255 - n) / 255 per channel.
  static COLORREF DarkenColor(long lScale, COLORREF clr);
  static void GetNextColor(int n, COLORREF& clrFirst, COLORREF& clrSecond);
  static void GetSmoothColor(COLORREF clrFrom, COLORREF clrTo, int iStep, int iSteps, COLORREF& clrOut);
  static unsigned long verSO();

  static HICON LoadIconW(UINT nID);
  static HICON LoadIconLib(UINT nID);
  static CSize GetSizeIcon(HICON hIcon);
  static void DrawIcon(CDC* pDC, CPoint pt, CSize sz, HICON hIcon, BOOL bEnabled);
  HICON GetIcon(int i);
  static void DrawArrow(CDC* pDC, CRect rc, bool bDown) {}
  static void DrawCheck(CDC* pDC, CRect rc);
  // A two-pixel soft shadow on the right and bottom of rc, from the screen
  // pixels at pt (see the algorithm: rows and columns scaled by factors).
  static void DrawShade(CRect rc, CPoint pt, CDC* pDC);

  static int GetTextWidth(CDC* pDC, const CString& StrText, bool bUseText);
  static int GetTextHeight(CDC* pDC, const CString& StrText, bool bUseText);
  // Format bits: 0x02 right, 0x10 horizontal centre, 0x08 bottom, 0x20
  // vertical centre; vertical text is one character per line.
  static void DrawTextW(CDC* pDC, const CString& StrText, CRect rc, UINT nFormat, bool bHorizontal);

  static unsigned long m_SO;
  static unsigned long m_Style;
  static int m_Theme;

 private:
  CImageList m_ImageList;
  int m_iBitmapWidth = 0;
  int m_iBitmapHeight = 0;
  int m_iThumbWidth = 0;
};

class CGradient {
 public:
  CGradient();
  explicit CGradient(CSize size);
  CGradient(const CGradient& other);
  CGradient& operator=(const CGradient& other);
  virtual ~CGradient();

  virtual void PrepareVertical(CDC* pDC, UINT r1, UINT g1, UINT b1, UINT r2, UINT g2, UINT b2);
  virtual void PrepareVertical(CDC* pDC, unsigned long dwStyle, COLORREF clr, int iValue);
  virtual void PrepareHorizontal(CDC* pDC, unsigned long dwStyle, COLORREF clr);
  virtual void PrepareReverseHor(CDC* pDC, unsigned long dwStyle, COLORREF clr);
  void PrepareHorizontal(CDC* pDC, UINT r1, UINT g1, UINT b1, UINT r2, UINT g2, UINT b2);
  void PrepareCaption(CDC* pDC, unsigned long dwStyle);
  void PrepareCaptionVert(CDC* pDC, unsigned long dwStyle);
  void PrepareTabs(CDC* pDC, COLORREF clr1, COLORREF clr2);
  void PrepareReverseColorTab(CDC* pDC, unsigned long dwIgnored, COLORREF clr1, COLORREF clr2);
  void PrepareReverseVert(CDC* pDC, unsigned long dwStyle, COLORREF clr);
  void PrepareReverseVertTab(CDC* pDC, unsigned long dwStyle, COLORREF clr);

  void Draw(CDC* pDC, int x, int y, int xSrc, int ySrc, int cx, int cy, DWORD dwRop = SRCCOPY);
  CSize GetDimensions() const { return CSize(m_iWidth, m_iHeight); }
  void SetDimensions(CSize size) {
    m_iWidth = size.cx;
    m_iHeight = size.cy;
  }
  CDC* GetMemDC() const { return m_pMemDC; }

 private:
  bool NewMemDC(CDC* pDC);
  // A two-colour gradient down (bVertical) or across.
  void Prepare(CDC* pDC, COLORREF clrFrom, COLORREF clrTo, bool bVertical);
  void Release();

  CDC* m_pMemDC = nullptr;
  int m_iWidth = 800;
  int m_iHeight = 600;
  CBitmap* m_pBitmap = nullptr;
  CBitmap* m_pOldBitmap = nullptr;
};
