// A radio button drawn from 18 x 18 cells of a PNG strip (checked,
// unchecked, hovered checked, hovered unchecked, pressed, disabled, and the
// disabled-checked overlay) with its own unchecking of its dialog group.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

// Keeps its own check state, cell number and text, because the button type bits of a window style
// hold one value: an owner-drawn button cannot also be a system radio button. Mouse, focus and key
// handlers sit beside handlers for setting and reading the check, so code that sends button
// messages and code that calls the methods meet in one object. The inline setters only store
// values and invalidate nothing, so a visible button shows a change no sooner than its next
// drawing.
class CDibRadioButton : public CButton {
 public:
  static constexpr UINT kStripId = 6138;
  // Equals WM_USER + 0x100, a range whose meaning is private to each window class, so another kind
  // of control may read the same number differently.
  static constexpr UINT kMsgUnCheck = 0x500;
  static constexpr int kCell = 18;

  CDibRadioButton() = default;
  ~CDibRadioButton() override;

  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  void SetText(LPCTSTR lpszText) { m_StrText = lpszText; }
  void SetSetsID(int) {}
  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  void SetTextBackColor(COLORREF clr) { m_clrTextBack = clr; }
  void SetFocusTxtBackColor(COLORREF clr) { m_clrFocusTextBack = clr; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  // Sets both colours, so it overwrites an earlier SetTextColor. Called with 0x333333 and followed
  // by SetTextColor(0xFF), it leaves the original at 0x333333 and the current colour at 0xFF.
  void SetOriginalTxtColor(COLORREF clr) { m_clrOriginalText = m_clrText = clr; }
  void SetFocusTxtColor(COLORREF clr) { m_clrFocusText = clr; }
  COLORREF GetCurrentTxtColor() const { return m_clrText; }
  COLORREF GetOriginalTxtColor() const { return m_clrOriginalText; }
  void SetTextFont(int nHeight, LPCTSTR lpszFace, BOOL bRedraw = TRUE);
  BOOL SetRadioBitmap(UINT nPngId);
  void InvalidateThumbRect();
  BOOL IsChecked() const { return m_bChecked; }
  BOOL IsAutoRadio() const { return m_bAutoRadio; }
  int GetCell() const { return m_nCell; }
  void SetTransparent(BOOL b) { m_bTransparent = b; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  void DrawButton(CDC* pDC, const CRect& rc, UINT nState);
  void Check(BOOL bCheck);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  // Windows ends mouse tracking when it delivers the leave message, so tracking has to be
  // requested again for the next entry.
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUnCheck(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CString m_StrText;
  BOOL m_bChecked = FALSE;
  BOOL m_bAutoRadio = FALSE;
  int m_nCell = 1;
  int m_nRestCell = 1;
  int m_nSetIndex = 0;
  int m_nCellsPerSet = 6;
  int m_nGap = 4;
  BOOL m_bHover = FALSE, m_bPressed = FALSE, m_bFocused = FALSE, m_bDisabled = FALSE;
  BOOL m_bTransparent = TRUE;
  BOOL m_bTracking = FALSE;
  // Read once at construction; a later change of the system colours does not by itself reach these
  // three members.
  COLORREF m_clrBack = ::GetSysColor(COLOR_BTNFACE);
  COLORREF m_clrTextBack = ::GetSysColor(COLOR_BTNFACE);
  COLORREF m_clrFocusTextBack = ::GetSysColor(COLOR_BTNFACE);
  COLORREF m_clrText = 0x333333, m_clrOriginalText = 0x333333, m_clrFocusText = 0x333333;
  CFont m_font;
  Gdiplus::Image* m_pStrip = nullptr;
};
