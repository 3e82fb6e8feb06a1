// The trade list of the Hong Kong quote panels: a column of tick cells, each a
// trade's time and kind letter on the left and "price(volume) " on the right,
// the volumes padded on the left to the widest one shown.
#pragma once

#include <functional>

#include "GridCtrl.h"
#include "Tick.h"

namespace tradecells {

// A figure's length for lining up: a "." counts half a unit, a "K" one and a half.
float WeightedWidth(const CString& StrText);
// StrText with two blanks before it per unit it falls short of fWidth.
CString PadToWidth(const CString& StrText, float fWidth);

struct T_TradeCellLook {
  DWORD dwFormat = 0;
  COLORREF clrText = 0, clrBack = 0;
  int iDecimals = 0;                       // of the price
  std::function<CString(float)> volume;    // the volume's text
};

// Rows iFirstRow .. iFirstRow + iRows - 1 of column iCol become tick cells
// showing trades iFirst, iFirst + 1, ... of `ticks`; a row past the last trade
// (or before the first) gets two empty texts.
void FillTradeCells(CGridCtrl& Grid, int iFirstRow, int iCol, int iRows, const CArray<CTick>& ticks, int iFirst,
                    const T_TradeCellLook& look);

}  // namespace tradecells
