// A colour swatch: picks a colour from the screen under a click (or from the
// colour dialog) and posts 1793 (wParam the colour) to its parent.
#pragma once

#include "AfxWin.h"

class CStaticSetColor : public CStatic {
  DECLARE_DYNAMIC(CStaticSetColor)
 public:
  static constexpr UINT kColorPicked = 1793;
  static constexpr COLORREF kNoColor = 0xFF000000;

  CStaticSetColor() = default;

  void SetColor(COLORREF clr);
  // The swatch shows "√" unless the colour is none.
  void SetText(COLORREF clr);
  void SetDefaultText();
  // Colour type 0 with a colour set: that colour; else the screen pixel under
  // the client point.
  COLORREF GetColor(CPoint point);
  void SetColorType(int n) { m_nColorType = n; }
  int GetColorType() const { return m_nColorType; }
  void SetPickFromScreen(BOOL b) { m_bPickScreen = b; }
  COLORREF GetCurrentColor() const { return m_clr; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clr = kNoColor;
  BOOL m_bPickScreen = TRUE;
  int m_nColorType = 0;
};
