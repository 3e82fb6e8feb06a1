// A bitmap button whose four state bitmaps may come from PNG resources, with
// text, background and frame colours by state, an outer frame, a focus
// frame, a rectangle while the mouse is over it and a focus rectangle.
#pragma once

#include "AfxCtrl.h"
#include "AfxWin.h"

#include <map>

class CPNGButton : public CBitmapButton {
 public:
  // show-mode bits
  enum { kShowText = 1, kShowBitmap = 2, kShowOuterFrame = 4, kShowFocusFrame = 8, kShowAll = 15 };
  struct T_StateColors {
    COLORREF text = 0;
    COLORREF background = 0xFFFFFF;
    COLORREF outerFrame = 0xD7D7D7;
    COLORREF focusFrame = 0xFFCDCD;
  };

  CPNGButton();
  ~CPNGButton() override;

  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Each id (the last three when not 0) from a resource of the type, over
  // opaque black; false when a requested resource is missing.
  bool SetImages(LPCTSTR lpszType, UINT nNormal, UINT nSelected = 0, UINT nFocused = 0, UINT nDisabled = 0);
  bool SetBitmaps(UINT nNormal, UINT nSelected = 0, UINT nFocused = 0, UINT nDisabled = 0);

  // each in the order normal, selected, focused, disabled
  void SetTextColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled);
  void SetBackgroundColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled);
  void SetOuterFrameColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled);
  void SetFocusFrameColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled);
  // The colours for the item state flags (disabled, else selected, else
  // focused, else normal).
  T_StateColors GetStateColors(UINT nItemState) const;

  void SetShowMode(int nMode) { m_nShowMode = nMode; }
  int GetShowMode() const { return m_nShowMode; }
  int SetOuterFrameWidth(int nWidth);
  int SetFocusFrameWidth(int nWidth);
  void SetDrawRectOnButton(BOOL bDraw) { m_bHoverRect = bDraw; }
  void SetDrawRectOnButtonColorAndWidth(COLORREF clr, int nWidth) {
    m_clrHoverRect = clr;
    m_nHoverRectWidth = nWidth;
  }
  void SetDrawDefaultRect(BOOL bDraw) { m_bFocusRect = bDraw; }
  void SetCursorOnButton(HCURSOR hCursor) { m_hCursor = hCursor; }
  // The height is kept within 4..1000.
  void SetFontSize(int nHeight);
  BOOL IsHover() const { return m_bHover; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  void InitialFont();
  void FillMySolidRect(CDC* pDC, const CRect& rc, COLORREF clr);
  void FrameMyRect(CDC* pDC, const CRect& rc, COLORREF clr, int nWidth);
  void SetColors(COLORREF T_StateColors::*field, COLORREF normal, COLORREF selected, COLORREF focused,
                 COLORREF disabled);

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  std::map<UINT, T_StateColors> m_colors;  // keyed 0, ODS_SELECTED, ODS_FOCUS, ODS_DISABLED
  int m_nShowMode = kShowAll;
  int m_nOuterFrameWidth = 1;
  int m_nFocusFrameWidth = 2;
  BOOL m_bHoverRect = TRUE;
  COLORREF m_clrHoverRect = 0xB0D8FF;
  int m_nHoverRectWidth = 2;
  BOOL m_bFocusRect = TRUE;
  BOOL m_bHover = FALSE;
  HCURSOR m_hCursor = nullptr;
  CFont m_font;
};
