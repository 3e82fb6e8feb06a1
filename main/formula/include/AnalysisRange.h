// What the range dialogs share: the display form of a cycle, the merch's
// stored bars of a cycle, the range that a date change makes and the form of
// a price.
#pragma once

#include "AfxTime.h"
#include "Containers.h"
#include "GmtTime.h"
#include "KLine.h"

class CDataExchange;
class CIoViewKLine;
class CMerch;
class CWnd;

namespace analysisrange {

// Minute-based cycles show their times as texts; the others as dates.
bool IsMinuteCycle(int iCycle);
// The edits shown for minute cycles, the pickers for the others.
void ShowTimeControls(CWnd* pDlg, int iCycle, int iStartText, int iEndText, int iStartDate, int iEndDate);
// The range's fields through a dialog's data exchange: start and end as the
// minute cycles' texts and as the pickers' dates.
void ExchangeRange(CDataExchange* pDX, int iStartText, int iEndText, int iStartDate, int iEndDate, CString& strStart,
                   CString& strEnd, CTime& start, CTime& end);
// The merch's stored bars of the cycle, merged for the user days, week,
// quarter and year; false without a merch, a base type or stored bars.
bool GetCycleBars(CMerch* pMerch, int iCycle, long lUserDays, CArray<CKLine>& aOut);

// A date change over the bars: the start or end moved from the previous
// values; start past end is corrected, and each end is looked up in the
// direction it moved. The new times and the indexes come back.
struct T_RangeFind {
  CTime prevStart, prevEnd;
  CTime start, end;
  int iStart = 0, iEnd = 0;
};
void FindRange(const CArray<CKLine>& aBars, bool bStartChanged, T_RangeFind& r);
// A range dialog's date change: its start and end read from the dialog (`pDlg`'s data exchange), the range found
// over the bars the chart shows (its price adjustment and period; without a chart the merch's stored bars of the
// cycle), the times corrected in place, the range's bars in `aRange` and the close before its first bar (the
// first bar's own at the start of the series) in `fRefClose`; `r` holds the indexes, the chart's own.
// False when there are no bars (nothing changed).
bool MoveRange(CWnd* pDlg, CIoViewKLine* pChart, CMerch* pMerch, int iCycle, long lUserDays, bool bStartChanged,
               CTime& start, CTime& end, CArray<CKLine>& aRange, float& fRefClose, T_RangeFind& r);

// The picker's date as the bars' time (the picker shows local dates).
CGmtTime DateToTime(const CTime& t);
CTime TimeToDate(const CGmtTime& t);

// A price as the range dialogs show it: the merch's decimals (2 without a merch).
CString PriceText(const CMerch* pMerch, float fPrice);

}  // namespace analysisrange
