// The arithmetic between prices, axis values and pixel rows of one curve.
//
// Axis types: 0 normal (the axis value is the price), 1 percentage from a base
// price (the axis value is (price - base) / base, so the base sits at 0), 2
// logarithmic (the axis value is log10 of the price: equal ratios take equal
// heights; only positive prices have a place).
#pragma once

#include "WinDef.h"

#include <cmath>

enum E_AxisYType { EAYTNormal = 0, EAYTPercent = 1, EAYTLog = 2 };

class CPriceToAxisYObject {
 public:
  // A price as an axis value; false for an unknown type, a non-finite price,
  // a percentage axis without a positive base, or a price not above 0 on a
  // logarithmic axis.
  static bool PriceYToAxisYByBase(int iAxisYType, float fBase, float fPriceY, float& fAxisY);
  static bool AxisYToPriceYByBase(int iAxisYType, float fBase, float fAxisY, float& fPriceY);

  // Axis type, base price, the axis range [min, max] and the pixel rows it
  // spans (top row shows max, bottom row shows min).
  bool SetCalcParam(int iAxisYType, float fBase, float fAxisMin, float fAxisMax, int iTop, int iBottom);
  bool IsValid() const { return m_bValid; }

  bool PriceYToAxisY(float fPriceY, float& fAxisY) const;
  bool AxisYToPriceY(float fAxisY, float& fPriceY) const;
  // Row of a price or of an axis value, and back (inline: the charts map
  // every point they draw).
  bool PriceYToRectY(float fPriceY, int& iRectY) const {
    float axis = fPriceY;  // a normal axis: the price itself
    return (m_iAxisYType == EAYTNormal || PriceYToAxisY(fPriceY, axis)) && AxisYToRectY(axis, iRectY);
  }
  bool AxisYToRectY(float fAxisY, int& iRectY) const {
    if (!m_bValid || !std::isfinite(fAxisY)) return false;
    const double span = double(m_fAxisMax) - double(m_fAxisMin);
    const int rows = m_iBottom - m_iTop;
    if (span <= 0.0) {
      iRectY = m_iTop + rows / 2;  // a flat range sits in the middle
      return true;
    }
    const double y = double(m_iTop) + (double(m_fAxisMax) - double(fAxisY)) * rows / span;
    if (y < -1e9 || y > 1e9) return false;
    iRectY = static_cast<int>(std::lround(y));
    return true;
  }
  bool RectYToAxisY(int iRectY, float& fAxisY) const;
  bool RectYToPriceY(int iRectY, float& fPriceY) const;

  static bool IsAxisYType(int iAxisYType) { return iAxisYType >= EAYTNormal && iAxisYType <= EAYTLog; }
  int GetAxisYType() const { return m_iAxisYType; }
  float GetBase() const { return m_fBase; }
  float GetAxisMin() const { return m_fAxisMin; }
  float GetAxisMax() const { return m_fAxisMax; }
  int GetTop() const { return m_iTop; }
  int GetBottom() const { return m_iBottom; }

 private:
  bool m_bValid = false;
  int m_iAxisYType = EAYTNormal;
  float m_fBase = 0.f;
  float m_fAxisMin = 0.f;
  float m_fAxisMax = 0.f;
  int m_iTop = 0;
  int m_iBottom = 0;
};
