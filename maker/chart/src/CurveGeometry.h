// Where a curve's nodes go on screen: one column per node (from the region's
// axis nodes, or spread evenly over the curve rectangle without them) and the
// row of a value, in client pixels. The axis nodes are read in place, not
// copied: setting up costs nothing however many nodes there are.
#pragma once

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "PriceToAxisYObject.h"

#include <algorithm>

class CCurveGeometry {
 public:
  // False when the curve has no nodes or no value range.
  bool Set(const CChartCurve& Curve, int iNodeCount);

  int Count() const { return m_iCount; }
  int X(int i) const { return m_pAxis ? m_pAxis[i].m_iCenterPixel : m_Rect.left + int((i + 0.5) * m_fColumn); }
  // Drawn width of node i's bar (at least 1).
  int Width(int i) const {
    if (!m_pAxis) return m_iWidth;
    const CAxisNode& a = m_pAxis[i];
    return std::max(1, a.m_iWidth > 0 ? a.m_iWidth : a.m_iEndPixel - a.m_iStartPixel);
  }
  // The end of node i's column: the first node after i on another column
  // (Count() when none). The axis runs left to right, so the nodes of a
  // column follow each other and the end is searched for, not walked to: the
  // cost of the columns drawn, not of the nodes they hold.
  int ColumnEnd(int i) const;
  // The first node of node i's column.
  int ColumnStart(int i) const {
    const int x = X(i);
    int in = i, out = -1;  // on the column, before it (-1: none)
    for (int step = 1; in - step >= 0; step *= 2) {
      if (X(in - step) != x) {
        out = in - step;
        break;
      }
      in -= step;
    }
    while (in - out > 1) {
      const int mid = out + (in - out) / 2;
      (X(mid) == x ? in : out) = mid;
    }
    return in;
  }
  // Row of a value of the curve's own axis (prices for price axes).
  bool Y(float fValue, int& iY) const {
    if (!m_Obj.PriceYToRectY(fValue, iY)) return false;
    iY += m_iTop;
    return true;
  }
  // Row of an axis value (0 on a percentage axis is the base).
  bool AxisY(float fAxis, int& iY) const {
    if (!m_Obj.AxisYToRectY(fAxis, iY)) return false;
    iY += m_iTop;
    return true;
  }
  const CRect& Rect() const { return m_Rect; }
  // True when the rows keep the order of the values exactly (a higher value
  // is never drawn lower) and a value between two that have rows has one: a
  // linear or percentage axis. Points of a column are then mapped by their
  // extremes only.
  bool Ordered() const { return m_Obj.GetAxisYType() == EAYTNormal || m_Obj.GetAxisYType() == EAYTPercent; }
  // A linear axis of the values themselves, and its range.
  bool Linear() const { return m_Obj.GetAxisYType() == EAYTNormal; }
  float AxisMin() const { return m_Obj.GetAxisMin(); }
  float AxisMax() const { return m_Obj.GetAxisMax(); }
  // What the places of the nodes come from, into a drawing's key.
  void Key(T_ChartInk::T_Key& k) const {
    k.pAxis = m_pAxis;
    k.aRect[0] = int(m_Rect.left), k.aRect[1] = int(m_Rect.top), k.aRect[2] = int(m_Rect.right), k.aRect[3] = int(m_Rect.bottom);
    k.iTop = m_iTop;
    k.iCount = m_iCount;
    k.iAxisType = m_Obj.GetAxisYType(), k.iAxisTop = m_Obj.GetTop(), k.iAxisBottom = m_Obj.GetBottom();
    k.fBase = m_Obj.GetBase(), k.fAxisMin = m_Obj.GetAxisMin(), k.fAxisMax = m_Obj.GetAxisMax();
    k.bAxisValid = m_Obj.IsValid();
  }

 private:
  CPriceToAxisYObject m_Obj;
  int m_iTop = 0;
  CRect m_Rect;
  const CAxisNode* m_pAxis = nullptr;  // the region's, or none: spread evenly
  int m_iCount = 0;
  double m_fColumn = 0.;           // columns spread evenly: their width
  int m_iWidth = 1;                // and their bars' width
  mutable int m_iColumnNodes = 1;  // the nodes of the column last searched
};
