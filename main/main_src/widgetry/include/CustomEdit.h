// An edit coloured from the skin: background, text and a frame that follows
// the focus, each with an enabled and a disabled colour.
#pragma once

#include "AfxWin.h"

class CCustomEdit : public CEdit {
  DECLARE_DYNAMIC(CCustomEdit)
 public:
  CCustomEdit();

  void SetFrameColor(COLORREF clrFocused, COLORREF clrNormal);
  void SetTextColor(COLORREF clrEnabled, COLORREF clrDisabled);
  void SetBkgndColor(COLORREF clrBackground);

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnNcPaint();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrBk = 0;
  COLORREF m_clrBkDisabled = 0;
  COLORREF m_clrText = 0;
  COLORREF m_clrTextDisabled = 0;
  COLORREF m_clrFrameFocused = 0;
  COLORREF m_clrFrameNormal = 0;
  CBrush m_brBk;
  BOOL m_bFocus = FALSE;
};
