// A tool bar painted in the look of the active menu theme (XP, Icy, 2003
// or the plain framework look): background, borders, gripper, separators
// and buttons through custom draw, with a colour picture list and a grayed
// one made from the same bitmap.
#pragma once

#include "AfxWin.h"
#include "ToolBar.h"

#ifndef CDIS_INDETERMINATE
#define CDIS_INDETERMINATE 0x0100
#endif

class CNewToolBar : public CToolBar {
  DECLARE_DYNAMIC(CNewToolBar)

 public:
  CNewToolBar();
  ~CNewToolBar() override;

  // The framework's loading, then both picture lists from the bitmap.
  BOOL LoadToolBar(LPCTSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCEW(nIDResource)); }
  // 0xFF000000: the bitmap's top-left pixel is transparent.
  BOOL LoadHiColor(LPCTSTR lpszBitmapName, COLORREF clrTransparent = 0xFF000000);
  static COLORREF MakeGrayAlphablend(CBitmap* pBitmap, int nAlpha, COLORREF clrBase);

  void DrawBorders(CDC* pDC, CRect& rect) override;
  void DrawGripper(CDC* pDC, const CRect& rect) override;
  void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;

  void PaintOrangeState(CDC* pDC, CRect rect, bool bHot);
  void PaintHotButton(LPNMCUSTOMDRAW lpNMCustomDraw);
  void PaintTBButton(LPNMCUSTOMDRAW lpNMCustomDraw);
  void PaintToolBarBackGnd(CDC* pDC);
  void PaintCorner(CDC* pDC, const RECT* pRect, COLORREF color);
  // The borders, then the bar's background under the non-client area.
  void EraseNonClientFace(CDC* pDC, CRect& rcWindow, CPoint ptOrigin) override;

  CImageList m_ImageList;
  CImageList m_ImageListDisabled;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnNMCustomdraw(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the focus is inside the bar's top-level frame.
  bool IsActive() const;
};
