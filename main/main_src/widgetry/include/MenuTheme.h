// A menu theme is one draw mode of the owner-drawn menus: the CNewMenu
// functions that measure, draw and title the items, whether the library
// paints the border of pop-up menu windows itself, and the painting of
// those windows' frame and background, of bar grippers and corners.
#pragma once

#include "NewMenu.h"
#include "NewMenuHook.h"

typedef void (CNewMenu::*pItemMeasureFkt)(LPMEASUREITEMSTRUCT lpMeasureItemStruct, BOOL bIsMenubar);
typedef void (CNewMenu::*pItemDrawFkt)(LPDRAWITEMSTRUCT lpDrawItemStruct, BOOL bIsMenubar);
typedef BOOL (CNewMenu::*pEraseBkgndFkt)(HWND hWnd, HDC hDC);

// The bar colours of the 2003 look for its first bar colour: fixed sets for
// the known colours, else computed from it.
void BarPalette2003(COLORREF first, COLORREF& light, COLORREF& middle, COLORREF& dark, COLORREF& line);

// The theme paints the border of menu windows itself.
#define M_THEME_BORDER 0x0001

class CMenuTheme {
 public:
  CMenuTheme();
  CMenuTheme(DWORD dwThemeId, pItemMeasureFkt pMeasureItem, pItemDrawFkt pDrawItem, pItemDrawFkt pDrawTitle,
             DWORD dwFlags = 0);
  virtual ~CMenuTheme();

  virtual BOOL OnInitWnd(HWND hWnd);
  virtual BOOL OnUnInitWnd(HWND hWnd);
  virtual BOOL DoDrawBorder();
  virtual void UpdateSysColors();
  virtual void UpdateSysMetrics();
  virtual BOOL OnDrawBorder(HWND hWnd, HDC hDC, BOOL bOnlyBorder = FALSE);
  virtual BOOL OnEraseBkgnd(HWND hWnd, HDC hDC);
  virtual BOOL OnNcCalcSize(HWND hWnd, NCCALCSIZE_PARAMS* pCalc);
  virtual BOOL OnWindowPosChanging(HWND hWnd, LPWINDOWPOS pPos);
  virtual BOOL OnCalcFrameRect(HWND hWnd, LPRECT pRect);
  virtual void DrawGripper(CDC* pDC, const CRect& rect, DWORD dwStyle, int m_cxLeftBorder, int m_cxRightBorder,
                           int m_cyTopBorder, int m_cyBottomBorder);
  virtual void DrawCorner(CDC* pDC, LPCRECT pRect, DWORD dwStyle);
  virtual void GetBarColor(COLORREF& clrUpperColor, COLORREF& clrMediumColor, COLORREF& clrBottomColor,
                           COLORREF& clrDarkLine);

  void DrawFrame(CDC* pDC, CRect rectOuter, CRect rectInner, COLORREF crBorder);
  void DrawSmalBorder(HWND hWnd, HDC hDC);
  void DrawShade(HWND, HDC, CPoint) {}
  // The hook record of the window, with the screen under it captured.
  CNewMenuHook::CMenuHookData* SetScreenBitmap(HWND hWnd, HDC hDC);
  static void PaintCorner(CDC* pDC, LPCRECT pRect, COLORREF color);

  UINT m_nDrawMode = 0;
  DWORD m_dwFlags = 0;
  pItemMeasureFkt m_pMeasureItem = nullptr;
  pItemDrawFkt m_pDrawItem = nullptr;
  pItemDrawFkt m_pDrawTitle = nullptr;
  CSize m_szBorderLeftTop{0, 0};
  CSize m_szBorderRightBottom{0, 0};
  COLORREF m_clrBtnFace = 0xFFFFFF;
  COLORREF m_clrBtnShadow = 0;
  COLORREF m_clrBtnHilight = 0xC0C0C0;
  COLORREF m_clrBtnText = 0x808080;
  COLORREF m_clrWindowFrame = 0;
};

class CMenuThemeXP : public CMenuTheme {
 public:
  using CMenuTheme::CMenuTheme;
  BOOL OnDrawBorder(HWND hWnd, HDC hDC, BOOL bOnlyBorder = FALSE) override;
  BOOL OnEraseBkgnd(HWND hWnd, HDC hDC) override;
};

class CMenuTheme2003 : public CMenuThemeXP {
 public:
  using CMenuThemeXP::CMenuThemeXP;
};

// Builds the twelve themes once (mode 2 active); deleted by
// DestroyMenuThemes.
void CreateMenuThemes();
void DestroyMenuThemes();
