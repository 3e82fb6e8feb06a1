// The older icon push button: in and out icons with the caption, an active
// (hovered or pressed) and an inactive colour pair, a flat look whose border
// shows while the mouse is over it (tracked with the mouse capture), and an
// optional copy of the parent's background behind it.
#pragma once

#include "AfxWin.h"

class CButtonST : public CButton {
 public:
  enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };

  CButtonST();
  ~CButtonST() override;

  // The out icon defaults to the in icon; the button owns both.
  void SetIcon(int nIconInId, int nIconOutId = 0);
  void SetIcon(HICON hIconIn, HICON hIconOut = nullptr);
  BOOL SetBtnCursor(int nCursorId = -1);

  void SetFlat(BOOL bState = TRUE);
  BOOL GetFlat() const { return m_bIsFlat; }
  void SetAlign(int nAlign);
  int GetAlign() const { return m_nAlign; }
  void SetShowText(BOOL bShow = TRUE);
  BOOL GetShowText() const { return m_bShowText; }
  void DrawBorder(BOOL bEnable = TRUE);
  void SetFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint = FALSE);
  BOOL GetFlatFocus() const { return m_bDrawFlatFocus; }
  void DrawTransparent(BOOL bRepaint = FALSE);
  BOOL GetDefault() const { return m_bIsDefault; }
  BOOL IsHover() const { return m_bMouseOnButton; }

  void SetInactiveBgColor(COLORREF crNew = ::GetSysColor(COLOR_BTNFACE), BOOL bRepaint = TRUE);
  COLORREF GetInactiveBgColor() const { return m_crInactiveBg; }
  void SetInactiveFgColor(COLORREF crNew = ::GetSysColor(COLOR_BTNTEXT), BOOL bRepaint = TRUE);
  COLORREF GetInactiveFgColor() const { return m_crInactiveFg; }
  void SetActiveBgColor(COLORREF crNew = ::GetSysColor(COLOR_BTNFACE), BOOL bRepaint = TRUE);
  COLORREF GetActiveBgColor() const { return m_crActiveBg; }
  void SetActiveFgColor(COLORREF crNew = ::GetSysColor(COLOR_BTNTEXT), BOOL bRepaint = TRUE);
  COLORREF GetActiveFgColor() const { return m_crActiveFg; }
  void SetDefaultInactiveBgColor(BOOL bRepaint = FALSE);
  void SetDefaultInactiveFgColor(BOOL bRepaint = FALSE);
  void SetDefaultActiveBgColor(BOOL bRepaint = FALSE);
  void SetDefaultActiveFgColor(BOOL bRepaint = FALSE);

  static short GetVersionI() { return 26; }
  static const char* GetVersionC() { return "2.6"; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  void Repaint(BOOL bRepaint) {
    if (bRepaint && ::IsWindow(m_hWnd)) Invalidate();
  }
  void FreeIcons();
  void DropBkCopy();
  void PaintBk(CDC* pDC);
  void DrawTheIcon(CDC* pDC, BOOL bHasTitle, const CRect& rcItem, CRect* rpTitle, BOOL bIsPressed, BOOL bIsDisabled);

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  BOOL m_bIsFlat = TRUE;
  BOOL m_bMouseOnButton = FALSE;
  BOOL m_bDrawBorder = TRUE;
  BOOL m_bDrawFlatFocus = FALSE;
  BOOL m_bShowText = TRUE;
  BOOL m_bIsDefault = FALSE;
  BOOL m_bDrawTransparent = FALSE;
  int m_nAlign = ST_ALIGN_HORIZ;
  COLORREF m_crInactiveBg = 0, m_crInactiveFg = 0, m_crActiveBg = 0, m_crActiveFg = 0;
  HICON m_hIconIn = nullptr, m_hIconOut = nullptr;
  int m_cxIcon = 0, m_cyIcon = 0;
  HCURSOR m_hCursor = nullptr;
  CDC m_dcBk;
  CBitmap m_bmpBk;
  CBitmap* m_pbmpOldBk = nullptr;
};
