// What the tick views of one merch share around their grids: the trading day
// and its requests, the day's share of the merch's ticks, the redraw lock,
// the grids' data font, the page of column groups and the saved element.
#pragma once

#include "AfxString.h"
#include "Tick.h"

class CGridCtrl;
class CIoViewBase;
class CMarketIOCTimeInfo;
class CMerch;
class CTrendTradingDayInfo;
class CWnd;
class TiXmlElement;
struct tagLOGFONTW;

namespace ticks {

// ---- the merch and its day ----

// The merch's latest trading day (by the server's time) with its previous
// price and holding; false when the market or the time is not known.
bool SetRecentTradingDay(CIoViewBase& View, CMerch* pMerch, CTrendTradingDayInfo& Info);
// The same for the server time Now.
bool SetTradingDayAt(const CGmtTime& Now, CMerch* pMerch, CTrendTradingDayInfo& Info);
// The view attends the merch alone: its ticks, quote and K-lines.
void AttendMerch(CIoViewBase& View, CMerch* pMerch);
// The day K-lines (two, up to Day, which is rounded to its day) and the quote.
void RequestDayAndQuote(CIoViewBase& View, CMerch* pMerch, CGmtTime Day);
// The merch's ticks: `iCount` up to Time, or those between Start and End.
void RequestTicksBefore(CIoViewBase& View, CMerch* pMerch, CGmtTime Time, int iCount);
void RequestTicksBetween(CIoViewBase& View, CMerch* pMerch, CGmtTime Start, CGmtTime End);
// The live tick pushes.
void RequestRealtimeTick(CIoViewBase& View, CMerch* pMerch);
// Which previous figures changed when the day had none yet.
struct T_PrevChange {
  bool bPrice = false;
  bool bHold = false;
};
// The day's previous price, close and holding taken from the merch again (the quote of the day,
// when it comes, settles what the day bars gave); a figure the merch cannot give stays.
T_PrevChange RefreshPrevFigures(CTrendTradingDayInfo& Info, CMerch* pMerch);
// The places of the first and last of the ticks inside the trading day (the
// last of equal times); false when the day has none.
bool FindDayTicks(const CArray<CTick>& aAll, const CMarketIOCTimeInfo& Day, long& iFirst, long& iLast);

// ---- window ----

// The view and its grid stop (or start) drawing; false when they were so already.
bool LockViewRedraw(CWnd& View, CWnd& Grid, int& bLocked);
bool UnlockViewRedraw(CWnd& View, CWnd& Grid, int& bLocked);
// While the view is sized or locked it locks and true comes back (draw nothing
// now); otherwise it unlocks.
bool RedrawHeld(CIoViewBase& View, int bLocked);
// The font of the grids' data cells: the view's font 3, Arial 14 without one.
tagLOGFONTW DataFont(CIoViewBase& View);
// The tick-export dialog for the merch.
void ShowExportDialog(CIoViewBase& View, CMerch* pMerch);

// ---- a page of column groups ----

// The ticks shown in a page of `Groups` column groups of `Rows` rows below
// `Fixed` header rows: all of them from the first place when fewer than the
// page holds, else the range (iFirst, iLast), the newest page when following
// (or none is set yet). Put(index, row, group) for each tick shown, the
// newest at the bottom right.
struct T_PageRange {
  int& iFirst;
  int& iLast;
  int& bFollowNewest;
};
template <class Put>
void FillPage(int n, int iCapacity, int iFixed, int iRows, int iGroups, T_PageRange Range, Put put);
// The lines of a page: under the last row, and right of each group's last
// column below the header (none for `iPerGroup` 0; the grid's last column
// only with `bLastColumn`).
void DrawGroupLines(CGridCtrl& Grid, int iPerGroup, bool bLastColumn);

// ---- the saved element ----

// What a tick view's element names.
struct T_ViewXml {
  int iMarketId = -1;
  CString StrMerchCode;
  bool bHasCode = false;
};
// Checks the element (a view element; of this view's type, which only with
// `bTypeRequired` it must name), takes its fonts and colours, and reads the merch.
bool ReadViewXml(CIoViewBase& View, TiXmlElement* pElement, bool bTypeRequired, T_ViewXml& Out);
// The element of a new view of this type: no merch.
CString DefaultViewXml(CIoViewBase& View);

template <class Put>
void FillPage(int n, int iCapacity, int iFixed, int iRows, int iGroups, T_PageRange Range, Put put) {
  const int rows = iRows - iFixed;
  if (n <= 0 || rows <= 0 || iGroups <= 0) return;
  if (n < iCapacity) {
    Range.iFirst = 0;
    Range.iLast = n - 1;
    Range.bFollowNewest = 1;
    for (int i = 0, r = iFixed, g = 0; i < n && g < iGroups; ++i) {
      put(i, r, g);
      if (++r >= iRows) r = iFixed, ++g;
    }
    return;
  }
  if (Range.iFirst == -1 || Range.iLast == -1 || Range.bFollowNewest) {
    Range.iLast = n - 1;
    Range.iFirst = Range.iLast - iCapacity + 1;
    Range.bFollowNewest = 1;
  }
  const int first = Range.iFirst, last = Range.iLast;
  if (first < 0 || first >= n || last < first || last >= n || last - first + 1 != iCapacity) return;
  for (int i = last, r = iRows - 1, g = iGroups - 1; i >= first && g >= 0; --i) {
    put(i, r, g);
    if (--r < iFixed) r = iRows - 1, --g;
  }
}

}  // namespace ticks
