// Where a curve's nodes go on screen: one column per node (from the region's
// axis nodes, or spread evenly over the curve rectangle without them) and the
// row of a value, in client pixels.
#pragma once

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "PriceToAxisYObject.h"

#include <vector>

class CCurveGeometry {
 public:
  // False when the curve has no nodes or no value range.
  bool Set(const CChartCurve& Curve, int iNodeCount);

  int Count() const { return static_cast<int>(m_aX.size()); }
  int X(int i) const { return m_aX[size_t(i)]; }
  // Drawn width of node i's bar (at least 1).
  int Width(int i) const { return m_aW[size_t(i)]; }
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

 private:
  CPriceToAxisYObject m_Obj;
  int m_iTop = 0;
  CRect m_Rect;
  std::vector<int> m_aX;
  std::vector<int> m_aW;
};
