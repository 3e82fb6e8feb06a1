// A static text drawn with GDI+ on a background colour of its own, that can
// size itself to its text.
#pragma once

#include "AfxWin.h"

class CBeautifulStatic : public CStatic {
  DECLARE_DYNAMIC(CBeautifulStatic)
 public:
  CBeautifulStatic() = default;

  void SetFontSize(int nSize) { m_nFontSize = nSize; }
  int GetFontSize() const { return m_nFontSize; }
  void SetFontName(LPCTSTR lpszFace) { m_strFontName = lpszFace ? lpszFace : u""; }
  // Store and repaint at once.
  void SetWindowTextW(LPCTSTR lpszText);
  void SetTextColor(COLORREF clr);
  void SetBKColor(COLORREF clr);
  void SetTipMsgCenter(BOOL bCenter) { m_bCenter = bCenter; }
  // the text colour as a GDI+ ARGB value
  unsigned long GetTextArgb() const { return m_argbText; }

  // Resizes the window (keeping its position) to the text's width and the
  // font size + 1; the new rectangle, in the parent's client coordinates.
  CRect AdjustStaticSize(int* pWidth = nullptr);
  // Keeps the width; the height becomes that of the wrapped text.
  int AdjustStaticHeight();
  int GetTextWidth();
  int GetTextHeight();

 protected:
  void RedrawNow();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  int m_nFontSize = 15;
  CString m_strFontName = u"Arial";
  unsigned long m_argbText = 0xFF4D4D4D;
  COLORREF m_clrBk = 0xEAF2F1;
  BOOL m_bCenter = FALSE;
};
