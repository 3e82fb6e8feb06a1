/*
 * Writes one tick per grid cell, with the time on the left and the price and volume on the right.
 * A first pass finds the widest volume among the requested rows, and the second pads the others to
 * it with leading spaces.
 */
#include "TradeListCells.h"

#include <algorithm>
#include <ctime>

#include "FloatFormat.h"
#include "GridQuoteCells.h"

namespace tradecells {

// A point counts half and a K one and a half: "12.5" weighs 3.5 and "1.5K" weighs 4.
float WeightedWidth(const CString& StrText) {
  float w = static_cast<float>(StrText.GetLength());
  if (StrText.Find(u".") >= 0) w -= 0.5f;
  if (StrText.Find(u"K") >= 0) w += 0.5f;
  return w;
}

CString PadToWidth(const CString& StrText, float fWidth) {
  // Each space makes up half a unit: "12" against 3.5 lacks 1.5 and gets 3 spaces.
  const float diff = fWidth - WeightedWidth(StrText);
  if (diff <= 0) return StrText;
  // the widths step by halves, so twice the shortfall is a whole number
  return CString(u' ', static_cast<int>(2 * diff + 0.25f)) + StrText;
}

void FillTradeCells(CGridCtrl& Grid, int iFirstRow, int iCol, int iRows, const CArray<CTick>& ticks, int iFirst,
                    const T_TradeCellLook& look) {
  const int n = static_cast<int>(ticks.GetSize());
  auto valid = [&](int i) { return i >= 0 && i < n; };
  float w = 0;
  for (int k = 0; k < iRows; ++k)
    if (valid(iFirst + k)) w = std::max(w, WeightedWidth(look.volume(ticks[iFirst + k].m_fVolume)));
  for (int k = 0; k < iRows; ++k) {
    const int row = iFirstRow + k, i = iFirst + k;
    if (!Grid.GetCell(row, iCol)) continue;
    if (!dynamic_cast<CGridCellTick*>(Grid.GetCell(row, iCol))) Grid.SetCellType(row, iCol, RUNTIME_CLASS(CGridCellTick));
    // SetCellType may have replaced the cell, so it is fetched anew.
    auto* cell = dynamic_cast<CGridCellTick*>(Grid.GetCell(row, iCol));
    if (!cell) continue;
    cell->SetFormat(look.dwFormat);
    cell->SetTextClr(look.clrText);
    cell->SetBackClr(look.clrBack);
    CString left, right;
    // Rows without a tick get empty texts, which clears old content.
    if (valid(i)) {
      const CTick& t = ticks[i];
      struct tm lt {};
      t.m_TimeCurrent.m_time.GetLocalTm(&lt);
      left.Format(u"%02d:%02d%s", lt.tm_hour, lt.tm_min, t.GetTickString().GetString());
      right.Format(u"%s(%s) ", Float2String(t.m_fPriceNew, look.iDecimals, 0, 1, 0).GetString(),
                   PadToWidth(look.volume(t.m_fVolume), w).GetString());
    }
    cell->m_StrLeft = left;
    cell->m_StrRight = right;
  }
}

}  // namespace tradecells
