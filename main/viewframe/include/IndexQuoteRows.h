// The row split of the market-index quote container's first cell: the quote
// panel and the broker queue get the heights they need, the time-and-sales
// list the rest. UI thread.
#pragma once

struct T_IndexQuoteRows {
  float m_aRatios[3] = {0.f, 0.f, 1.f};
};

// Ratios for needed heights A and B in a client height H (less the title
// bar). They are never negative or NaN and sum to 1: with too little room the
// panel is served first, then the queue, and the list gets what is left; with
// no room at all the list takes the whole cell.
T_IndexQuoteRows FitIndexQuoteRows(int iNeedA, int iNeedB, int iHeight);
