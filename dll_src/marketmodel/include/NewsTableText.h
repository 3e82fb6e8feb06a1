// The table text of the news service's landmine answers: a header of counts,
// special field names and values, column names and rows, every item ended by
// U+0001.
#pragma once

#include <vector>

#include "LandMine.h"
#include "afxbase.h"

// The value of a text made only of decimal digits; the empty text gives 0.
// -1 for a null text, any other character, or a value beyond INT_MAX.
int LandMineDigitsToInt(const WCHAR* pszText);
int LandMineDigitsToInt(const CString& StrText);

// Parses a landmine table. With info index 4 every row becomes a title;
// otherwise the rows fill content (a later row overwriting an earlier one).
// Returns 1, or 0 with a message in StrError; what was stored before an error
// stays in the outputs.
UINT ParaseLandMineString(const WCHAR* pszText, int32_t& iMarketId, CString& StrMerchCode,
                          std::vector<CLandMineTitle>& aTitles, CLandMineContent& Content, CString& StrError);
