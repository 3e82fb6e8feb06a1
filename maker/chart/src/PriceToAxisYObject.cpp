/*
 * Converts between prices, axis values and pixel rows, for an axis in plain prices, in change
 * against a base price or in base-10 logarithms. The ByBase functions take the axis type and base
 * as arguments, while the others use what SetCalcParam stored and fail if it refused its input. A
 * row is turned into an axis value first and then into a price, so rows are evenly spaced on the
 * axis.
 */
#include "PriceToAxisYObject.h"

#include <cmath>

bool CPriceToAxisYObject::PriceYToAxisYByBase(int iAxisYType, float fBase, float fPriceY, float& fAxisY) {
  if (!std::isfinite(fPriceY)) return false;
  switch (iAxisYType) {
    case EAYTNormal:
      fAxisY = fPriceY;
      return true;
    case EAYTPercent:
      // Written as !(fBase > 0.f) so that NaN is refused too.
      if (!(fBase > 0.f) || !std::isfinite(fBase)) return false;
      // A fraction, not a number of percent: base 50 and price 55 give 0.1.
      fAxisY = (fPriceY - fBase) / fBase;
      return true;
    case EAYTLog:
      if (!(fPriceY > 0.f)) return false;
      fAxisY = std::log10(fPriceY);
      return true;
    default:
      return false;
  }
}

bool CPriceToAxisYObject::AxisYToPriceYByBase(int iAxisYType, float fBase, float fAxisY, float& fPriceY) {
  if (!std::isfinite(fAxisY)) return false;
  switch (iAxisYType) {
    case EAYTNormal:
      fPriceY = fAxisY;
      return true;
    case EAYTPercent:
      if (!(fBase > 0.f) || !std::isfinite(fBase)) return false;
      fPriceY = fBase + fAxisY * fBase;
      return true;
    case EAYTLog:
      // A float ends near 3.4e38, so a larger exponent would give infinity.
      if (fAxisY > 38.f || fAxisY < -38.f) return false;
      fPriceY = std::pow(10.f, fAxisY);
      return true;
    default:
      return false;
  }
}

bool CPriceToAxisYObject::SetCalcParam(int iAxisYType, float fBase, float fAxisMin, float fAxisMax, int iTop,
                                       int iBottom) {
  // Cleared first, so refused input leaves no old parameters in use.
  m_bValid = false;
  if (!IsAxisYType(iAxisYType)) return false;
  if (iAxisYType == EAYTPercent && !(fBase > 0.f)) return false;
  if (!std::isfinite(fAxisMin) || !std::isfinite(fAxisMax) || fAxisMin > fAxisMax || iTop > iBottom) return false;
  m_iAxisYType = iAxisYType;
  m_fBase = fBase;
  m_fAxisMin = fAxisMin;
  m_fAxisMax = fAxisMax;
  m_iTop = iTop;
  m_iBottom = iBottom;
  m_bValid = true;
  return true;
}

bool CPriceToAxisYObject::PriceYToAxisY(float fPriceY, float& fAxisY) const {
  return m_bValid && PriceYToAxisYByBase(m_iAxisYType, m_fBase, fPriceY, fAxisY);
}

bool CPriceToAxisYObject::AxisYToPriceY(float fAxisY, float& fPriceY) const {
  return m_bValid && AxisYToPriceYByBase(m_iAxisYType, m_fBase, fAxisY, fPriceY);
}

bool CPriceToAxisYObject::RectYToAxisY(int iRectY, float& fAxisY) const {
  if (!m_bValid) return false;
  const int rows = m_iBottom - m_iTop;
  if (rows <= 0) {
    fAxisY = (m_fAxisMin + m_fAxisMax) / 2.f;
    return true;
  }
  const double span = double(m_fAxisMax) - double(m_fAxisMin);
  // iTop gives the maximum and iBottom the minimum: an axis from 10 to 20 over rows 0 to 100 gives
  // 17.5 at row 25. Rows outside are extrapolated, not clamped.
  fAxisY = static_cast<float>(double(m_fAxisMax) - double(iRectY - m_iTop) * span / rows);
  return true;
}

bool CPriceToAxisYObject::RectYToPriceY(int iRectY, float& fPriceY) const {
  float axis = 0.f;
  return RectYToAxisY(iRectY, axis) && AxisYToPriceY(axis, fPriceY);
}
