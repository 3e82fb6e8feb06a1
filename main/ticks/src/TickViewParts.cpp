/*
 * Collects the steps that tick views have in common: setting up a trading day, sending data
 * requests, finding a day's ticks, holding back redraws, and reading or writing the view's XML
 * element. The functions keep no state of their own; the caller passes in the view, the merch, the
 * day info or the lock flag, and results go back through these or the return value. The requests
 * are sent through the view's DoRequestViewData, so nothing here waits for an answer.
 */
#include "TickViewParts.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "DialogExportSaleData.h"
#include "FontFactory.h"
#include "GridCellSys.h"
#include "IoViewBase.h"
#include "Market.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "MmiReqQuote.h"
#include "TextCoding.h"
#include "TrendTradingDayInfo.h"

namespace ticks {

bool SetRecentTradingDay(CIoViewBase& View, CMerch* pMerch, CTrendTradingDayInfo& Info) {
  CGmtTime now;
  // The tests run from left to right, so the server time is fetched only for a merch with a
  // market, and the day is set only once `now` has been filled.
  return pMerch && pMerch->m_pMarket && View.GetServerTime(now) && SetTradingDayAt(now, pMerch, Info);
}

bool SetTradingDayAt(const CGmtTime& Now, CMerch* pMerch, CTrendTradingDayInfo& Info) {
  CMarketIOCTimeInfo day;
  // On failure `Info` is left as it was, since it is first written after this test.
  if (!pMerch || !pMerch->m_pMarket || !pMerch->m_pMarket->GetRecentTradingDay(Now, day, *pMerch)) return false;
  Info.Set(pMerch, day);
  Info.RecalcPrice(pMerch);
  Info.RecalcHold(pMerch);
  return true;
}

void AttendMerch(CIoViewBase& View, CMerch* pMerch) {
  // Clearing first makes this merch the only one attended, however often the function is called.
  View.ClearAttendMerchs();
  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = 46;
  View.AddAttendMerch(a);
}

void RequestDayAndQuote(CIoViewBase& View, CMerch* pMerch, CGmtTime Day) {
  // The merch must not be null here or in the tick requests below; it is read without a test.
  CMmiReqMerchKLine kline;
  kline.m_iMarketId = pMerch->m_iMarketId;
  kline.m_StrMerchCode = pMerch->m_StrMerchCode;
  kline.m_eKLineType = EKTBDay;
  kline.m_eReqTimeType = ERTYCountBefore;
  // `Day` is passed by value, so the caller's time stays unchanged.
  SaveDay(Day);
  kline.m_TimeSpecify = Day;
  kline.m_iCount = 2;
  View.DoRequestViewData(&kline, false, true);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = pMerch->m_iMarketId;
  price.m_StrMerchCode = pMerch->m_StrMerchCode;
  View.DoRequestViewData(&price, false, true);
}

namespace {
void SendTicksRequest(CIoViewBase& View, CMerch* pMerch, CMmiReqMerchTimeSales& Req) {
  Req.m_iMarketId = pMerch->m_iMarketId;
  Req.m_StrMerchCode = pMerch->m_StrMerchCode;
  View.DoRequestViewData(&Req, false, true);
}
}  // namespace

void RequestTicksBefore(CIoViewBase& View, CMerch* pMerch, CGmtTime Time, int iCount) {
  CMmiReqMerchTimeSales req;
  req.m_eReqTimeType = ERTYCountBefore;
  req.m_TimeSpecify = Time;
  req.m_iCount = iCount;
  SendTicksRequest(View, pMerch, req);
}

void RequestTicksBetween(CIoViewBase& View, CMerch* pMerch, CGmtTime Start, CGmtTime End) {
  CMmiReqMerchTimeSales req;
  req.m_eReqTimeType = ERTYTimeRange;
  req.m_TimeStart = Start;
  req.m_TimeEnd = End;
  SendTicksRequest(View, pMerch, req);
}

void RequestRealtimeTick(CIoViewBase& View, CMerch* pMerch) {
  CMmiReqRealtimeTick tick;
  tick.m_iMarketId = pMerch->m_iMarketId;
  tick.m_StrMerchCode = pMerch->m_StrMerchCode;
  View.DoRequestViewData(&tick, false, true);
}

T_PrevChange RefreshPrevFigures(CTrendTradingDayInfo& Info, CMerch* pMerch) {
  T_PrevChange changed;
  // The old figures are copied before the recalculation overwrites them. The comparison is exact,
  // so even the smallest difference counts as a change.
  const float price = Info.GetPrevReferPrice(), close = Info.GetPrevClosePrice(), hold = Info.GetPrevHold();
  Info.RecalcPrice(pMerch);
  Info.RecalcHold(pMerch);
  changed.bPrice = price != Info.GetPrevReferPrice() || close != Info.GetPrevClosePrice();
  changed.bHold = hold != Info.GetPrevHold();
  return changed;
}

bool FindDayTicks(const CArray<CTick>& aAll, const CMarketIOCTimeInfo& Day, long& iFirst, long& iLast) {
  const long n = static_cast<long>(aAll.GetSize());
  // The ticks must be in time order. For times 8, 10, 12, 12, 15 and a day from 9 to 12, iFirst is
  // 1; the second search may stop at 2, and the loop then moves iLast to 3.
  iFirst = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aAll, Day.m_TimeInit);
  iLast = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(aAll, Day.m_TimeEnd);
  if (iFirst < 0 || iFirst >= n || iLast < 0 || iLast >= n) return false;
  // the search may land on any tick of equal time: take the last of them
  while (iLast + 1 < n && aAll[iLast + 1].m_TimeCurrent <= Day.m_TimeEnd) ++iLast;
  // A day without ticks ends here: for times 8 and 15 and the same day, iFirst is 1 and iLast is
  // 0. The indexes are meaningful only when the result is true.
  return iFirst <= iLast;
}

bool LockViewRedraw(CWnd& View, CWnd& Grid, int& bLocked) {
  // The flag is not a counter. A second lock returns false, and a single unlock releases the hold.
  if (bLocked) return false;
  bLocked = 1;
  View.SendMessage(WM_SETREDRAW, 0, 0);
  if (Grid.GetSafeHwnd()) Grid.SendMessage(WM_SETREDRAW, 0, 0);
  return true;
}

bool UnlockViewRedraw(CWnd& View, CWnd& Grid, int& bLocked) {
  if (!bLocked) return false;
  bLocked = 0;
  // Turning redraw back on paints nothing by itself; the true result tells the caller that the
  // hold has just ended.
  View.SendMessage(WM_SETREDRAW, 1, 0);
  if (Grid.GetSafeHwnd()) Grid.SendMessage(WM_SETREDRAW, 1, 0);
  return true;
}

bool RedrawHeld(CIoViewBase& View, int bLocked) {
  // Either reason holds the paint back: the view is being sized or the caller's lock is set.
  if (View.IsInViewSizing() || bLocked) {
    View.LockRedraw();
    return true;
  }
  View.UnlockRedraw();
  return false;
}

LOGFONTW DataFont(CIoViewBase& View) {
  LOGFONTW lf{};
  if (const LOGFONT* f = View.GetIoViewFont(3)) {
    lf = *f;
  } else {
    lf.lfHeight = -14;
    lf.lfWeight = 560;
    const CString face = gFontFactory.GetExistFontName(u"Arial");
    // At most 31 characters are copied. The structure was zeroed above, so the name stays
    // terminated even when it is cut.
    std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::min<int>(face.GetLength(), LF_FACESIZE - 1));
  }
  return lf;
}

void ShowExportDialog(CIoViewBase& View, CMerch* pMerch) {
  CDialogExportSaleData dlg;
  dlg.SetMerch(pMerch);
  dlg.SetCenterManager(View.GetCenterManager());
  dlg.DoModal();
}

void DrawGroupLines(CGridCtrl& Grid, int iPerGroup, bool bLastColumn) {
  constexpr DWORD kBottom = 0x80, kRight = 0x08;
  const int rows = Grid.GetRowCount(), cols = Grid.GetColumnCount();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (auto* cell = dynamic_cast<CGridCellSys*>(Grid.GetCell(r, c))) {
        if (r == rows - 1) cell->SetBorderFlags(kBottom, false);
        // With 3 columns per group and 9 columns, this picks columns 2, 5 and 8, the last only if
        // `bLastColumn` is set. Row 0 is left out, and a group size of 0 is caught before the
        // division.
        if (r != 0 && iPerGroup > 0 && (c + 1) % iPerGroup == 0 && (bLastColumn || c != cols - 1))
          cell->SetBorderFlags(kRight, false);
      }
}

bool ReadViewXml(CIoViewBase& View, TiXmlElement* pElement, bool bTypeRequired, T_ViewXml& Out) {
  if (!pElement || std::strcmp(pElement->Value(), CIoViewBase::GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
  // A type that is present must match the view; a missing one is refused only when the caller
  // requires it. Up to here the view is untouched, so a refused element changes no fonts or
  // colours.
  if (type ? qtstr::FromUtf8(type) != View.GetXmlTypeName() : bTypeRequired) return false;
  View.FontsFromXml(pElement);
  View.ColorsFromXml(pElement);
  if (pElement->QueryIntAttribute(CIoViewBase::GetXmlElmAttrMarketId(), &Out.iMarketId) != TIXML_SUCCESS)
    Out.iMarketId = -1;
  const char* code = pElement->Attribute(CIoViewBase::GetXmlElmAttrMerchCode());
  // This tells a missing code from an empty one, since both leave the same text below.
  Out.bHasCode = code != nullptr;
  Out.StrMerchCode = code ? qtstr::FromUtf8(code) : CString();
  return true;
}

CString DefaultViewXml(CIoViewBase& View) {
  TiXmlElement e(CIoViewBase::GetXmlElementValue());
  e.SetAttribute(CIoViewBase::GetXmlElmAttrIoViewType(), qtstr::ToUtf8(View.GetXmlTypeName()).c_str());
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMerchCode(), "");
  // This is the same -1 that ReadViewXml falls back to when the market id is missing or not a
  // number.
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

}  // namespace ticks
