#include "IndexQuoteRows.h"

#include <algorithm>

T_IndexQuoteRows FitIndexQuoteRows(int iNeedA, int iNeedB, int iHeight) {
  T_IndexQuoteRows rows;
  if (iHeight <= 0) return rows;
  const double h = iHeight;
  const double a = std::clamp(std::max(iNeedA, 0) / h, 0.0, 1.0);
  const double b = std::clamp(std::max(iNeedB, 0) / h, 0.0, 1.0 - a);
  rows.m_aRatios[0] = static_cast<float>(a);
  rows.m_aRatios[1] = static_cast<float>(b);
  rows.m_aRatios[2] = std::max(0.f, static_cast<float>(1.0 - a - b));
  return rows;
}
