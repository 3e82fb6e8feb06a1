// A thin bar between two child windows of a dialog: dragged within a range,
// it moves and tells its owner the distance (WM_NOTIFY code 1025). UI thread.
#pragma once

#include "AfxWin.h"

#define SPN_SIZED 1025

struct SPC_NMHDR {
  NMHDR hdr;
  int32_t delta;
};

class CSplitterControl : public CStatic {
 public:
  enum { SPS_VERTICAL = 1, SPS_HORIZONTAL = 2 };
  static constexpr int kThickness = 5;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int SetStyle(int iStyle);
  int GetStyle() const { return m_iStyle; }
  void SetRange(int iMin, int iMax) {
    m_iMin = iMin;
    m_iMax = iMax;
  }
  int SetRangeAround(int iLess, int iMore, int iRoot = -1);
  int GetMin() const { return m_iMin; }
  int GetMax() const { return m_iMax; }
  virtual void DrawLine(CDC* pDC, int x, int y);
  static void ChangeWidth(CWnd* pWnd, int iDelta, DWORD dwAlign);
  static void ChangePos(CWnd* pWnd, int dx, int dy);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  BOOL m_bPressed = FALSE;
  int m_iStyle = SPS_VERTICAL;
  int m_iTrackX = 0, m_iTrackY = 0;
  int m_iMin = -1, m_iMax = -1;
  int m_iStart = 0;
};
