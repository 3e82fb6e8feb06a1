// The K-line outline: a thin strip below a chart showing every bar of the
// main merch as a close-price area, the shown bars as a window with "<" and
// ">" handles, and a button that asks for older history. Clicks and drags in
// the strip choose the range the chart shows.
#pragma once

#include "AfxWin.h"
#include "Containers.h"
#include "GdiPlus.h"
#include "KLine.h"

#include <map>
#include <vector>

namespace klineOutline {

class CKlineOutlineObs {
 public:
  virtual ~CKlineOutlineObs() = default;
  // The user chose bars [iBegin, iEnd) of all bars; aShow is that copy.
  virtual void OnOutlineRangeChange(const CArray<CKLine>& aShow, int iBegin, int iEnd) = 0;
  virtual void OnOutlineLoadMore() = 0;
};

class CKlineOutline {
 public:
  // What a point hits (HitTest).
  enum E_Hit { EHNone = 0, EHStrip = 1, EHWindow = 2, EHButton = 4 };

  CKlineOutline();
  virtual ~CKlineOutline() = default;
  CKlineOutline(const CKlineOutline&) = delete;
  CKlineOutline& operator=(const CKlineOutline&) = delete;

  // The chart views also pass a bar limit, which the strip does not need.
  void Init(HWND hWnd, bool bShowButton, int iSkinType, int iMaxBars = 0);
  void SetSkinType(int iSkinType) { m_iSkinType = iSkinType; }
  void SetShowButton(bool bShow) { m_bShowButton = bShow; }
  int AddObserver(CKlineOutlineObs* pObs);
  void RemoveObserver(CKlineOutlineObs* pObs);
  void RemoveAllObservers() { m_aObservers.clear(); }

  void SetRect(int left, int top, int right, int bottom);
  void SetKLineData(const CArray<CKLine>& aShow, const CArray<CKLine>& aAll);
  // Draws the strip on the DC (the window's when null).
  void Paint(CDC* pDC = nullptr);

  void OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnTimer(UINT_PTR nIDEvent) {}
  void CancelDrag();

  int HitTest(int x, int y) const;
  int PointToIndex(int x, int y) const;
  bool SelectRange(int a, int b);
  void CenterWindowAt(int x, int y);
  // Left edge (2) or right edge (3) dragged from the start to the point.
  void DragEdge(int iMode, CPoint ptStart, CPoint pt);
  int FindKLineByTime(const CGmtTime& Time) const;
  // ARGB of a colour key for the skin (opaque white for an unknown skin).
  uint32_t GetColor(int iKey) const;

  const CRect& GetOutlineRect() const { return m_RectOutline; }
  const CRect& GetWindowRect() const { return m_RectWindow; }
  const CRect& GetButtonRect() const { return m_RectButton; }
  CRect GetDrawRect() const;
  int GetDragMode() const { return m_iDragMode; }
  int GetBegin() const { return m_iBegin; }
  int GetEnd() const { return m_iEnd; }
  float GetBarWidth() const { return m_fBarWidth; }
  const std::vector<Gdiplus::PointF>& GetAreaPoints() const { return m_aArea; }

 private:
  void CalcWindow();
  // The area's points again, from bar iFrom on where the rest still stands.
  void BuildOutline(INT_PTR iFrom = 0);
  void NotifyRangeChange();
  void NotifyLoadMore();
  CPoint CursorPos() const;

  std::vector<CKlineOutlineObs*> m_aObservers;
  HWND m_hWnd = nullptr;
  CRect m_RectOutline;
  CRect m_RectWindow;
  CRect m_RectButton;
  bool m_bShowButton = true;
  int m_iButtonHeight = 20;
  int m_iSkinType = 0;
  float m_fBarWidth = 0.f;
  std::map<int, uint32_t> m_aColors[2];
  std::vector<Gdiplus::PointF> m_aArea;
  // the highest high and lowest low of bars 0..i, and what the area's points
  // were last built with (their rectangle, bar count and range)
  std::vector<float> m_aHighTo, m_aLowTo;
  CRect m_RectArea;
  INT_PTR m_iAreaBars = -1;
  float m_fAreaLow = 0.f, m_fAreaHigh = 0.f;
  int m_iDragMode = 0;
  CPoint m_PtDragStart;
  CArray<CKLine> m_aShow;
  CArray<CKLine> m_aAll;
  int m_iBegin = 0;
  int m_iEnd = 0;
};

}  // namespace klineOutline
