// The class library's scrolling view, CScrollView: a view over a drawing
// larger than its window. SetScrollSizes gives the total, page and line
// sizes in logical units of a fixed mapping mode (MM_TEXT: pixels); the
// window's own scroll bars appear when the total does not fit, and the
// scroll bars, the wheel and ScrollToPosition move the drawing, which
// OnPrepareDC shifts by the scroll position before OnDraw.
#pragma once

#include "View.h"

#ifndef WHEEL_PAGESCROLL
#define WHEEL_PAGESCROLL 0xFFFFFFFFu
#endif

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)

 public:
  static const SIZE sizeDefault;

  CScrollView();

  // A page defaults to a tenth of the total, a line to a tenth of a page.
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  CPoint GetScrollPosition() const;        // logical units
  CPoint GetDeviceScrollPosition() const;  // pixels
  void ScrollToPosition(POINT pt);         // logical units, kept within the range
  CSize GetTotalSize() const { return m_totalLog; }
  void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
  int GetMapMode() const { return m_nMapMode; }

  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

  // One scroll-bar action (LOBYTE: horizontal code, HIBYTE: vertical code,
  // 0xFF for none); FALSE when nothing would move.
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
  // Moves by pixels within the range; FALSE when nothing would move.
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

 protected:
  // The wheel: the system's lines per notch of the vertical bar (the
  // horizontal one when there is no vertical bar), at most a page.
  BOOL DoMouseWheel(UINT fFlags, short zDelta, CPoint point);
  // Shows, hides and sets the bars for the client size and the total.
  void UpdateBars();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT fFlags, short zDelta, CPoint point);

  int m_nMapMode = 0;  // 0 until SetScrollSizes
  CSize m_totalLog{0, 0};
  CSize m_totalDev{0, 0};
  CSize m_pageDev{0, 0};
  CSize m_lineDev{0, 0};
  BOOL m_bInsideUpdate = FALSE;

  DECLARE_MESSAGE_MAP()
};
