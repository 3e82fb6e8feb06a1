/*
 * Analyses the ticks behind a range of chart bars and shows them as statistics with a pie, as a
 * list of big trades, or as volume by price. SetIntervalData supplies the bars; ShowPage reads the
 * chosen page and asks for time and sales through RequestTimeSales. The answer arrives in
 * OnDataRespMerchTimeSales and leads to TakeTicks, which cuts the range out of the merch's ticks,
 * runs CalcStatistics and calls ShowPage again. That round repeats while new ticks keep arriving
 * and stops once m_bComplete is set. The big-trade threshold is shared by the statistics and the
 * list and is kept in a settings file per user.
 */
#include "DlgTrendInterval.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "AnalysisRange.h"
#include "EtcXmlConfig.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "FolderOps.h"
#include "IoViewBase.h"
#include "IoViewChart.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "PathFactory.h"
#include "QintorDoc.h"

BEGIN_MESSAGE_MAP(CDlgTrendInterval, CDialogEx)
ON_BN_CLICKED(CDlgTrendInterval::kIdStats, OnPageStats)
ON_BN_CLICKED(CDlgTrendInterval::kIdBig, OnPageBig)
ON_BN_CLICKED(CDlgTrendInterval::kIdDistribution, OnPageDistribution)
ON_BN_CLICKED(CDlgTrendInterval::kIdApply, OnApply)
ON_NOTIFY(LVN_COLUMNCLICK, CDlgTrendInterval::kIdList, OnColumnClick)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_MESSAGE(CDlgTrendInterval::kMsgTicksIn, OnTicksIn)
END_MESSAGE_MAP()

namespace {

// The result controls of page 0: labels, edits, the shares and the legend.
const int kStatsControls[] = {1295, 1379, 1404, 1218, 1405, 1213, 1406, 1214, 1407, 1215, 1408, 1216, 1409,
                              1217, 1410, 1380, 1411, 1219, 1412, 1220, 1413, 1221, 1414, 1381, 1415, 1223,
                              1416, 1395, 1417, 1382, 1418, 1222, 1419, 1420, 1388, 1390, 1391, 1392, 1393,
                              1421, 1422, 1423, 1424, 1425, 1396, 1397, 1398, 1399, 1400};
const int kLegend[] = {1396, 1397, 1398, 1399, 1400};
// The order is big buy, small buy, big sell, small sell, neutral. kLegend, kShareTexts and the
// share arrays in ShowPage and OnPaint are paired with it by index, so a change of order must be
// made in all of them.
const COLORREF kShareColors[] = {RGB(200, 0, 0), RGB(120, 0, 0), RGB(0, 190, 0), RGB(0, 110, 0), RGB(0, 0, 0)};
const int kShareTexts[] = {1388, 1390, 1391, 1392, 1393};

// The market stamps its own local times: shown as they stand, as every view does.
CString DayMinute(int64_t t) {
  const CGmtTime local(t);
  CString s;
  s.Format(u"%02d/%02d %02d:%02d", local.GetMonth(), local.GetDay(), local.GetHour(), local.GetMinute());
  return s;
}

CString Sized(float v, int count) {
  CString s;
  s.Format(u"%s[%d个]", Float2String(v, 2, 1, 0).GetString(), count);
  return s;
}

// The larger key sorts first: 5 against 3 gives -1, which places the 5 above. The unreversed order
// is therefore descending, and bReverse makes it ascending.
int CompareKeys(double a, double b) { return a < b ? 1 : a > b ? -1 : 0; }

// Passed by address as the sort parameter. A local variable is enough, because SortItems has
// finished comparing when it returns.
struct T_SortContext {
  int iColumn;
  int bReverse;
};

// The list hands over the item parameters, which are the T_BigTradeRow pointers stored by
// ShowPage, not row indexes.
int CALLBACK CompareRows(LPARAM l1, LPARAM l2, LPARAM lSort) {
  const auto* a = reinterpret_cast<const T_BigTradeRow*>(l1);
  const auto* b = reinterpret_cast<const T_BigTradeRow*>(l2);
  const auto* s = reinterpret_cast<const T_SortContext*>(lSort);
  if (!a || !b || !s) return 0;
  int r = 0;
  switch (s->iColumn) {
    case 0: r = CompareKeys(a->iDirection, b->iDirection); break;
    case 1: r = CompareKeys(a->fPrice, b->fPrice); break;
    case 2: r = CompareKeys(a->fVolume, b->fVolume); break;
    default: r = CompareKeys(double(a->iTime), double(b->iTime)); break;
  }
  return s->bReverse ? -r : r;
}

// Each column as wide as the larger of its content and its header.
void FitColumns(CListCtrl& list) {
  for (int c = 0; c < 4; ++c) {
    list.SetColumnWidth(c, LVSCW_AUTOSIZE);
    const int byContent = list.GetColumnWidth(c);
    // For the last column this width also fills what is left of the list, so the date column takes
    // up the remaining space.
    list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
    list.SetColumnWidth(c, std::max(byContent, list.GetColumnWidth(c)));
  }
}

// Two 16-pixel dots on white: green (image 0) and red (image 1).
void MakeDots(CImageList& list) {
  if (!list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0)) return;
  CClientDC screen(nullptr);
  // Images are numbered in the order they are added. ShowPage relies on this when it picks image 1
  // for a buy and 0 for the rest.
  for (COLORREF c : {RGB(0, 160, 0), RGB(220, 0, 0)}) {
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 16, 16);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    CBrush brush(c);
    CPen pen(PS_SOLID, 1, c);
    CBrush* ob = dc.SelectObject(&brush);
    CPen* op = dc.SelectObject(&pen);
    dc.Ellipse(4, 4, 12, 12);
    // The old objects go back into the DC before the brush and pen are destroyed, and the bitmap
    // must be out of the DC before the image list can copy it. White is the mask colour, so only
    // the dot remains visible.
    dc.SelectObject(ob);
    dc.SelectObject(op);
    dc.SelectObject(old);
    list.Add(&bmp, RGB(255, 255, 255));
  }
}

}  // namespace

// Registration lasts as long as the object, not the window, so data can arrive before the dialog
// is created. The destructor must undo it, or the center would go on calling a destroyed listener.
CDlgTrendInterval::CDlgTrendInterval(CWnd* pParent) : CDialogEx(IDD, pParent) {
  if (CAbsCenterManager* c = Center()) c->AddViewDataListner(this);
}

CDlgTrendInterval::~CDlgTrendInterval() {
  if (CAbsCenterManager* c = Center()) c->RemoveViewDataListner(this);
}

CAbsCenterManager* CDlgTrendInterval::Center() const {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// A call with a null owner or merch changes nothing. The bars are copied, while the owner and
// merch are held by pointer and used until the window is destroyed. Until bars are set, no request
// is sent and no ticks are taken.
void CDlgTrendInterval::SetIntervalData(CIoViewChart* pOwner, CMerch* pMerch, float fRefPrice,
                                        const CArray<CKLine>& aBars) {
  if (!pOwner || !pMerch) return;
  m_pOwner = pOwner;
  m_pMerch = pMerch;
  m_fRefPrice = fRefPrice;
  m_aKLines.Copy(aBars);
}

// ---- the range and its ticks ----

void CDlgTrendInterval::AdjustRangeBegin(CGmtTime& Begin) {
  CMarketIOCTimeInfo info;
  if (!m_pMerch || !m_pMerch->m_pMarket || !m_pMerch->m_pMarket->GetRecentTradingDay(Begin, info, *m_pMerch)) return;
  if (info.m_TimeOpen.m_time == Begin) Begin = info.m_TimeInit.m_time;
}

// When the last bar falls in the closing minute, the range is extended to 23:59:59 after
// m_TimeInit: an m_TimeInit of 06:00 on the 5th gives 05:59:59 on the 6th. SaveMinute is applied
// to copies, so End keeps its own value when the two differ.
void CDlgTrendInterval::AdjustRangeEnd(CGmtTime& End) {
  CMarketIOCTimeInfo info;
  if (!m_pMerch || !m_pMerch->m_pMarket || !m_pMerch->m_pMarket->GetRecentTradingDay(End, info, *m_pMerch)) return;
  CGmtTime close = info.m_TimeClose.m_time;
  SaveMinute(close);
  CGmtTime end = End;
  SaveMinute(end);
  if (close == end) End = info.m_TimeInit.m_time + CGmtTimeSpan(0, 23, 59, 59);
}

// Takes the first and last bar as the limits, so the bars must be in time order. Without bars it
// returns false and leaves both arguments untouched.
bool CDlgTrendInterval::BuildRange(CGmtTime& Begin, CGmtTime& End) {
  if (m_aKLines.GetSize() == 0) return false;
  Begin = m_aKLines[0].m_TimeCurrent;
  End = m_aKLines[m_aKLines.GetSize() - 1].m_TimeCurrent;
  AdjustRangeBegin(Begin);
  AdjustRangeEnd(End);
  return true;
}

// ShowPage calls this every time, so the flags decide whether anything is sent. m_bRequestDue is
// cleared after sending and is set again by TakeTicks only when the stored ticks have changed.
void CDlgTrendInterval::RequestTimeSales() {
  if (m_bComplete || !m_pMerch || !m_bRequestDue || m_aKLines.GetSize() == 0) return;
  CGmtTime begin, end;
  if (!BuildRange(begin, end)) return;
  CAbsCenterManager* center = Center();
  if (!center) return;
  CMmiReqMerchTimeSales req;
  req.m_iMarketId = m_pMerch->m_iMarketId;
  req.m_StrMerchCode = m_pMerch->m_StrMerchCode;
  req.m_eReqTimeType = ERTYTimeRange;
  req.m_TimeStart = begin;
  req.m_TimeEnd = end;
  CMerch* found = nullptr;
  // A merch that the manager does not know is not requested. The due flag stays set, so the next
  // ShowPage tries again.
  if (!center->GetMerchManager().FindMerch(m_pMerch->m_StrMerchCode, m_pMerch->m_iMarketId, found) || !found) return;
  center->RequestData(&req, -1);
  ++m_iRequests;
  m_bRequestDue = 0;
}

// The arguments are ignored, because TakeTicks reads the ticks from the merch itself. With a
// window the work is posted to its message queue; without one there is nothing to display and it
// runs directly.
void CDlgTrendInterval::OnDataRespMerchTimeSales(int, const CMmiRespMerchTimeSales*) {
  if (m_hWnd)
    PostMessage(kMsgTicksIn);
  else
    TakeTicks();
}

// Rebuilds m_aTicks from the merch's stored ticks at each answer instead of appending, so ticks
// received twice are not counted twice. Once the range is complete, later answers are ignored.
void CDlgTrendInterval::TakeTicks() {
  if (m_bComplete || !m_pMerch || m_aKLines.GetSize() == 0) return;
  m_aTicks.RemoveAll();
  CGmtTime begin, end;
  BuildRange(begin, end);
  const CMerchTimeSales* sales = m_pMerch->m_pMerchTimeSales;
  if (sales && sales->m_Ticks.GetSize() >= 2) {
    const CArray<CTick>& all = sales->m_Ticks;
    const CTick& first = all[0];
    const CTick& last = all[all.GetSize() - 1];
    // Only a new first or last tick justifies another request. Without this test an answer that
    // brings nothing new would lead through ShowPage to the next request, and the round would not
    // end.
    if (!(first == m_FirstSeen) || !(last == m_LastSeen)) {
      m_bRequestDue = 1;
      m_FirstSeen = first;
      m_LastSeen = last;
    }
    CGmtTime firstTime = first.m_TimeCurrent.m_time, lastTime = last.m_TimeCurrent.m_time;
    SaveMinute(firstTime);
    SaveMinute(lastTime);
    SaveMinute(begin);
    SaveMinute(end);
    const long lo = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(all, CMsTime(begin, 0));
    const long hi = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(all, CMsTime(end, 0));
    // The range is complete when the stored ticks reach over both ends. For 09:30 to 10:00, ticks
    // from 09:25 to 10:03 complete it, while ticks that stop at 09:58 leave it open for another
    // request.
    if (firstTime <= begin && lastTime >= end) m_bComplete = 1;
    // A negative index means that no tick lies on that side. A range that falls between two
    // neighbouring ticks gives, for example, lo 5 and hi 4, which is a length of 0.
    if (lo < 0 || hi < 0 || hi - lo + 1 <= 0) return;
    for (long i = lo; i <= hi; ++i) m_aTicks.Add(all[i]);
  }
  CalcStatistics();
  ShowPage(false);
}

// Sorts the volume of m_aTicks by side and size. Direction 1 is a sell, 2 a buy and 0 neutral, as
// in the list's texts. It starts from an empty m_Stat, so it can be run again on the same ticks
// after a threshold change; without ticks the old result stays.
void CDlgTrendInterval::CalcStatistics() {
  if (m_aTicks.GetSize() == 0) return;
  m_Stat = T_IntervalStatistics();
  double total = 0.0;
  for (INT_PTR i = 0; i < m_aTicks.GetSize(); ++i) {
    const CTick& t = m_aTicks[i];
    const float v = t.m_fVolume, p = t.m_fPriceNew;
    const int d = t.m_eTradeDirection;
    // Ticks with other direction values count here too but enter no class, so the five shares can
    // add up to less than 100%.
    total += v;
    if (d == 1) {
      m_Stat.fInnerVolume += v;
      // In each price's pair, first is the sell volume and second the buy volume. DrawDistribution
      // depends on this order.
      m_Stat.mapPrices[p].first += v;
    } else if (d == 2) {
      m_Stat.fOuterVolume += v;
      m_Stat.mapPrices[p].second += v;
    } else if (d == 0) {
      ++m_Stat.iNeutralCount;
      m_Stat.fNeutralVolume += v;
    }
    // Neutral ticks have no side, so they are neither big nor small.
    if (d != 1 && d != 2) continue;
    // The threshold itself counts as big: with 100, a tick of 100 is big and one of 99 is small.
    if (v >= float(m_iThreshold)) {
      ++m_Stat.iBigCount;
      m_Stat.fBigVolume += v;
      (d == 2 ? m_Stat.iBigBuyCount : m_Stat.iBigSellCount) += 1;
      (d == 2 ? m_Stat.fBigBuyVolume : m_Stat.fBigSellVolume) += v;
    } else {
      ++m_Stat.iSmallCount;
      m_Stat.fSmallVolume += v;
      (d == 2 ? m_Stat.iSmallBuyCount : m_Stat.iSmallSellCount) += 1;
      (d == 2 ? m_Stat.fSmallBuyVolume : m_Stat.fSmallSellVolume) += v;
    }
  }
  // a range without volume has no shares (not a division by zero)
  auto share = [&](float v) { return total > 0.0 ? float(v / total) : 0.f; };
  // Shares are fractions of 1: a big buy volume of 250 in a total of 1000 gives 0.25, which
  // ShowPage prints as 25%.
  m_Stat.fBigBuyShare = share(m_Stat.fBigBuyVolume);
  m_Stat.fSmallBuyShare = share(m_Stat.fSmallBuyVolume);
  m_Stat.fBigSellShare = share(m_Stat.fBigSellVolume);
  m_Stat.fSmallSellShare = share(m_Stat.fSmallSellVolume);
  m_Stat.fNeutralShare = share(m_Stat.fNeutralVolume);
  // The largest volume at a single price is kept for each side, as the scale of the bars in
  // DrawDistribution.
  for (const auto& [price, vols] : m_Stat.mapPrices) {
    m_Stat.fMaxSellAtPrice = std::max(m_Stat.fMaxSellAtPrice, vols.first);
    m_Stat.fMaxBuyAtPrice = std::max(m_Stat.fMaxBuyAtPrice, vols.second);
  }
}

// ---- pages ----

void CDlgTrendInterval::ShowStatsControls(bool bShow) {
  for (int id : kStatsControls)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if (m_Pie.m_hWnd) m_Pie.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Brings the window to the page chosen by the radio buttons: 0 is the statistics, 2 the
// distribution, and the remaining one the list. bForce rebuilds a list that is already complete,
// which is needed after the threshold has changed.
void CDlgTrendInterval::ShowPage(bool bForce) {
  if (!m_hWnd) return;
  // Reads the radio buttons into m_iPage, so callers must check the right button first. It also
  // rereads the threshold edit.
  UpdateData(TRUE);
  if (m_iPage == 0) {
    if (m_List.m_hWnd) m_List.ShowWindow(SW_HIDE);
    ShowStatsControls(true);
    RequestTimeSales();
    // Without ticks the page stays as it is. TakeTicks calls again when an answer has come in. The
    // check also keeps the tick count, a divisor below, above zero.
    if (m_aTicks.GetSize() == 0 || m_aKLines.GetSize() == 0) return;
    const INT_PTR n = m_aKLines.GetSize();
    m_StrStart = DayMinute(m_aKLines[0].m_TimeCurrent.GetTime());
    m_StrEnd = DayMinute(m_aKLines[n - 1].m_TimeCurrent.GetTime());
    m_fStartPrice = m_aKLines[0].m_fPriceOpen;
    m_fClose = m_aKLines[n - 1].m_fPriceClose;
    m_fHigh = m_aKLines[0].m_fPriceHigh;
    m_fLow = m_aKLines[0].m_fPriceLow;
    float volume = 0.f, amount = 0.f;
    double level = 0.0;  // the minutes' closes weighted by their volumes
    for (INT_PTR i = 0; i < n; ++i) {
      m_fHigh = std::max(m_fHigh, m_aKLines[i].m_fPriceHigh);
      m_fLow = std::min(m_fLow, m_aKLines[i].m_fPriceLow);
      volume += m_aKLines[i].m_fVolume;
      amount += m_aKLines[i].m_fAmount;
      level += static_cast<double>(m_aKLines[i].m_fPriceClose) * m_aKLines[i].m_fVolume;
    }
    m_StrVolume = Float2String(volume, 2, 1, 1);
    m_StrAverageVolume = Float2String(volume / float(m_aTicks.GetSize()), 2, 1, 1);
    // no volume: no average (not the previous range's)
    // the bars count shares (their amount is price times volume)
    m_bAverageShown = volume != 0.f;
    // an index's amount is its members': its average is the level its volume traded at, as its average line
    const bool index = m_pMerch && GetMerchReportType(m_pMerch) == 3;
    // Closes of 10 and 12 with volumes of 100 and 300 make a level of 4600, and divided by 400 an
    // index average of 11.5. Other merches divide the amount by the volume.
    m_fAverage = !m_bAverageShown ? 0.f : index ? static_cast<float>(level / volume) : amount / volume;
    // The change is measured from the reference price given by the owner, or from the first bar's
    // close if that is zero. A reference of 10 and a last close of 10.5 give 5.00%.
    const float ref = m_fRefPrice != 0.f ? m_fRefPrice : m_aKLines[0].m_fPriceClose;
    m_StrChange.Empty();
    // every price in one format: the merch's decimals
    if (ref != 0.f)
      m_StrChange.Format(u"%s(%.2f%%)", analysisrange::PriceText(m_pMerch, m_fClose - ref).GetString(),
                         (m_fClose - ref) / ref * 100.f);
    m_StrAmplitude.Empty();
    // The amplitude is relative to the low: a high of 11 and a low of 10 give 10.00%. A low of
    // zero cannot be a divisor and leaves the text empty.
    if (m_fLow != 0.f)
      m_StrAmplitude.Format(u"%s(%.2f%%)", analysisrange::PriceText(m_pMerch, m_fHigh - m_fLow).GetString(),
                            (m_fHigh - m_fLow) / m_fLow * 100.f);
    m_iBarCount = static_cast<int>(n);
    m_iTickCount = static_cast<int>(m_aTicks.GetSize());
    m_StrInner = Float2String(m_Stat.fInnerVolume, 2, 1, 1);
    m_StrOuter = Float2String(m_Stat.fOuterVolume, 2, 1, 1);
    m_StrBig = Sized(m_Stat.fBigVolume, m_Stat.iBigCount);
    m_StrBigBuy = Sized(m_Stat.fBigBuyVolume, m_Stat.iBigBuyCount);
    m_StrBigSell = Sized(m_Stat.fBigSellVolume, m_Stat.iBigSellCount);
    const float shares[] = {m_Stat.fBigBuyShare, m_Stat.fSmallBuyShare, m_Stat.fBigSellShare, m_Stat.fSmallSellShare,
                            m_Stat.fNeutralShare};
    for (int i = 0; i < 5; ++i) m_aStrShares[i].Format(u"%.0f%%", shares[i] * 100.f);
    UpdateData(FALSE);
    // Asks for one repaint shortly afterwards, because the legend and the pie are filled in
    // OnPaint and not here. OnTimer stops the timer at its first tick.
    SetTimer(kTimerRepaint, 100, nullptr);
    return;
  }
  ShowStatsControls(false);
  if (m_iPage == 2) {
    if (m_List.m_hWnd) m_List.ShowWindow(SW_HIDE);
    RequestTimeSales();
    SetTimer(kTimerRepaint, 100, nullptr);
    return;
  }
  if (m_List.m_hWnd) m_List.ShowWindow(SW_SHOW);
  RequestTimeSales();
  // While the range is incomplete the list is rebuilt at every call, since ticks may have been
  // added. A complete, filled list is kept, and with it the user's sorting.
  if (!m_List.m_hWnd || (m_bComplete && m_List.GetItemCount() > 0 && !bForce)) return;
  // The items go before the records, because each item holds a pointer into m_aRows.
  m_List.DeleteAllItems();
  m_aRows.clear();
  int row = 0;
  for (INT_PTR i = 0; i < m_aTicks.GetSize(); ++i) {
    const CTick& t = m_aTicks[i];
    // The list uses the same inclusive threshold as CalcStatistics but also shows neutral ticks,
    // so it can have more rows than the big trades counted there.
    if (t.m_fVolume < float(m_iThreshold)) continue;
    const int d = t.m_eTradeDirection;
    const char16_t* side = d == 2 ? u"主买" : d == 1 ? u"主卖" : d == 0 ? u"中性" : nullptr;
    if (!side) continue;
    auto rec = std::make_unique<T_BigTradeRow>();
    rec->iDirection = d;
    rec->fPrice = t.m_fPriceNew;
    rec->fVolume = t.m_fVolume;
    rec->iTime = t.m_TimeCurrent.m_time.GetTime();
    m_List.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, side, 0, 0, d == 2 ? 1 : 0,
                      reinterpret_cast<LPARAM>(rec.get()));
    m_List.SetItemText(row, 1, Float2String(t.m_fPriceNew, 2, 0, 1));
    m_List.SetItemText(row, 2, Float2String(t.m_fVolume, 0, 0, 1));
    m_List.SetItemText(row, 3, DayMinute(rec->iTime));
    // Moving the unique_ptr does not move the record, so the pointer stored in the item stays
    // valid while m_aRows grows.
    m_aRows.push_back(std::move(rec));
    ++row;
  }
  FitColumns(m_List);
  // A new list starts with the latest trade on top: column 3 in the unreversed, descending order.
  m_iSortColumn = 3;
  m_bSortReverse = 0;
  T_SortContext ctx{m_iSortColumn, m_bSortReverse};
  m_List.SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&ctx));
}

// The first click on another column sorts it ascending, and each further click on it flips the
// order. Right after a rebuild, a click on the date column turns newest first into oldest first.
void CDlgTrendInterval::SortByColumn(int iColumn) {
  m_bSortReverse = (iColumn != m_iSortColumn || m_bSortReverse == 0) ? 1 : 0;
  m_iSortColumn = iColumn;
  T_SortContext ctx{m_iSortColumn, m_bSortReverse};
  if (m_List.m_hWnd) m_List.SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&ctx));
}

void CDlgTrendInterval::OnColumnClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* v = reinterpret_cast<const NMLISTVIEW*>(pNotify);
  if (v) SortByColumn(v->iSubItem);
}

void CDlgTrendInterval::OnPageStats() {
  m_iPage = 0;
  CheckRadioButton(kIdStats, kIdDistribution, kIdStats);
  ShowPage(false);
  Invalidate();
  UpdateWindow();
  // The page has just been painted by UpdateWindow, so the repaint that ShowPage scheduled is no
  // longer needed.
  KillTimer(kTimerRepaint);
}

void CDlgTrendInterval::OnPageBig() {
  CheckRadioButton(kIdStats, kIdDistribution, kIdBig);
  ShowPage(false);
}

// The distribution is drawn directly on the dialog and not by a control, so the page change has to
// force a repaint.
void CDlgTrendInterval::OnPageDistribution() {
  CheckRadioButton(kIdStats, kIdDistribution, kIdDistribution);
  ShowPage(false);
  Invalidate();
  UpdateWindow();
  KillTimer(kTimerRepaint);
}

void CDlgTrendInterval::OnTimer(UINT_PTR nId) {
  if (nId != kTimerRepaint) return CDialogEx::OnTimer(nId);
  Invalidate();
  KillTimer(kTimerRepaint);
}

// ---- the threshold and its file ----

void CDlgTrendInterval::ApplyThreshold() {
  UpdateData(TRUE);
  m_iThreshold = std::max(m_iThresholdEdit, int(kMinThreshold));
  m_iThresholdEdit = m_iThreshold;
  SetDlgItemInt(kIdThreshold, static_cast<UINT>(m_iThreshold), FALSE);
  SaveSettings();
  CalcStatistics();
  ShowPage(true);
}

// Without a logged-in user name the path is empty. Loading and saving then do nothing, and the
// threshold lasts only as long as the dialog object.
CString CDlgTrendInterval::GetSettingsPath() {
  CAbsCenterManager* c = Center();
  const CString user = c ? c->GetUserName() : CString();
  return user.IsEmpty() ? CString() : CPathFactory::GetIntervalTrendPath(user);
}

void CDlgTrendInterval::LoadSettings() {
  const CString path = GetSettingsPath();
  if (path.IsEmpty()) return;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, path.GetString()) || !doc.RootElement()) return;
  const TiXmlElement* e = doc.RootElement()->FirstChildElement();
  const char* value = e ? e->Attribute("value") : nullptr;
  if (!value || !*value) return;
  char* endp = nullptr;
  // Digits at the start are enough: "500x" is read as 500, while "x" leaves endp at the beginning
  // and is rejected.
  const long v = std::strtol(value, &endp, 10);
  if (endp == value) return;  // not a number: the default stays
  // The upper limit, 1073741824, fits into an int, and the clamp also catches the extreme values
  // that strtol returns on overflow.
  m_iThreshold = static_cast<int>(std::clamp<long>(v, kMinThreshold, 1L << 30));
  m_iThresholdEdit = m_iThreshold;
}

// Changes only the value attribute of the first element and keeps the rest of the file. If the
// file cannot be loaded or has no such element, it is written anew.
void CDlgTrendInterval::SaveSettings() {
  const CString path = GetSettingsPath();
  if (path.IsEmpty()) return;
  TiXmlDocument doc;
  TiXmlElement* e = LoadTiXmlDoc(doc, path.GetString()) && doc.RootElement()
                        ? doc.RootElement()->FirstChildElement()
                        : nullptr;
  if (!e) {
    CreateSettingsFile();
    return;
  }
  e->SetAttribute("value", m_iThreshold);
  SaveTiXmlDoc(doc, path.GetString());
}

void CDlgTrendInterval::CreateSettingsFile() {
  const CString path = GetSettingsPath();
  if (path.IsEmpty()) return;
  CString text;
  // The limit element must remain the first child of the root, because LoadSettings and
  // SaveSettings find it by position and not by name.
  text.Format(
      u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
      u"<XMLDATA version=\"1.0.1.0\" app = \"qintor\" data = \"trend_interval\">\n"
      u"<limit value = \"%d\" />\n"
      u"</XMLDATA>",
      m_iThreshold);
  _tcheck_if_mkdir(path.GetString());
  SaveXmlFile(qtstr::ToUtf8(path).c_str(), text);
}

// ---- window ----

BOOL CDlgTrendInterval::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The threshold is loaded before UpdateData puts it into the edit, and the list and pie are
  // attached before ShowPage, which tests their handles.
  LoadSettings();
  m_List.SubclassDlgItem(kIdList, this);
  m_Pie.SubclassDlgItem(kIdPie, this);
  UpdateData(FALSE);
  CheckRadioButton(kIdStats, kIdDistribution, kIdStats);
  ShowPage(false);
  MakeDots(m_Images);
  m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  const char16_t* heads[] = {u"买卖方向", u"成交价", u"成交量", u"日期"};
  for (int c = 0; c < 4; ++c) {
    m_List.InsertColumn(c, heads[c], LVCFMT_LEFT, 60);
  }
  FitColumns(m_List);
  m_Pie.Reset();
  // The pie stays hidden until OnPaint has given it its pieces.
  m_Pie.ShowWindow(SW_HIDE);
  return TRUE;
}

// Towards the members only the page and the threshold are read; the result fields are for display.
// Reading them back would replace calculated values with their formatted text.
void CDlgTrendInterval::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Radio(pDX, kIdStats, m_iPage);
  if (pDX->m_bSaveAndValidate) {
    // a threshold that is not a number keeps the one in use
    BOOL ok = FALSE;
    const UINT v = GetDlgItemInt(kIdThreshold, &ok, TRUE);
    if (ok) m_iThresholdEdit = static_cast<int>(v);
    return;
  }
  DDX_Text(pDX, kIdThreshold, m_iThresholdEdit);
  // Until there are bars and ticks, the result fields keep what the dialog shows.
  if (m_aTicks.GetSize() == 0 || m_aKLines.GetSize() == 0) return;
  DDX_Text(pDX, 1378, m_StrStart);
  DDX_Text(pDX, 1212, m_StrEnd);
  DDX_Text(pDX, 1379, m_iBarCount);
  DDX_Text(pDX, 1218, m_iTickCount);
  auto price = [&](float f) { return analysisrange::PriceText(m_pMerch, f); };
  CString prices[] = {price(m_fStartPrice), price(m_fHigh), price(m_fLow), price(m_fClose)};
  const int priceIds[] = {1213, 1214, 1215, 1216};
  for (int i = 0; i < 4; ++i) DDX_Text(pDX, priceIds[i], prices[i]);
  // An empty text stands for a range without volume, so that it is not taken for an average price
  // of zero.
  CString average = m_bAverageShown ? price(m_fAverage) : CString();
  DDX_Text(pDX, 1219, average);
  DDX_Text(pDX, 1217, m_StrVolume);
  DDX_Text(pDX, 1380, m_StrAverageVolume);
  DDX_Text(pDX, 1220, m_StrChange);
  DDX_Text(pDX, 1221, m_StrAmplitude);
  DDX_Text(pDX, 1381, m_StrInner);
  DDX_Text(pDX, 1223, m_StrOuter);
  DDX_Text(pDX, 1395, m_StrBig);
  DDX_Text(pDX, 1382, m_StrBigBuy);
  DDX_Text(pDX, 1222, m_StrBigSell);
  for (int i = 0; i < 5; ++i) DDX_Text(pDX, kShareTexts[i], m_aStrShares[i]);
}

// The legend squares are painted by the dialog over the rectangles of their controls, and the pie
// is refilled at each paint from the current shares. On the list page nothing is drawn here, as
// the list paints itself.
void CDlgTrendInterval::OnPaint() {
  CPaintDC dc(this);
  if (m_iPage == 0) {
    const float shares[] = {m_Stat.fBigBuyShare, m_Stat.fSmallBuyShare, m_Stat.fBigSellShare, m_Stat.fSmallSellShare,
                            m_Stat.fNeutralShare};
    for (int i = 0; i < 5; ++i)
      if (CWnd* w = GetDlgItem(kLegend[i])) {
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        dc.FillSolidRect(&r, kShareColors[i]);
      }
    if (m_Pie.m_hWnd) {
      m_Pie.Reset();
      m_Pie.ShowWindow(SW_SHOW);
      for (int i = 0; i < 5; ++i) m_Pie.AddPiece(kShareColors[i], RGB(255, 255, 255), shares[i], CString());
      m_Pie.Invalidate();
    }
    return;
  }
  if (m_iPage == 2) DrawDistribution(dc);
}

// Draws one row per price, with sells to the left of a middle axis and buys to the right. Each
// side is scaled by its own maximum, so bar lengths can be compared within a side but not across.
// Both maxima are divisors, so nothing is drawn unless both are positive.
void CDlgTrendInterval::DrawDistribution(CDC& dc) {
  CWnd* area = GetDlgItem(kIdChart);
  if (!area || m_Stat.fMaxSellAtPrice <= 0.f || m_Stat.fMaxBuyAtPrice <= 0.f || m_Stat.mapPrices.empty()) return;
  CRect rc;
  area->GetWindowRect(&rc);
  ScreenToClient(&rc);
  CFaceScheme* scheme = CFaceScheme::Instance();
  CFont* font = scheme ? scheme->GetSysFontObject(ESFSmall) : nullptr;
  CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
  const CSize label = dc.GetTextExtent(CString(u"200.000"));
  // Leaves room for the price labels on the left, measured with a sample text in the font used for
  // them.
  CRect chart(rc.left + label.cx, rc.top, rc.right, rc.bottom - 20);
  CBrush frame(RGB(123, 123, 123));
  dc.FrameRect(&chart, &frame);
  chart.DeflateRect(1, 1);
  const int n = static_cast<int>(m_Stat.mapPrices.size());
  const int inner = chart.Height();
  int h = inner / n, gap = 0, rest = 0;
  // With a height of 300 and 10 prices, rows of 30 are cut to 20 and the gap is 100 / 11 = 9. With
  // 40 prices the rows are 7 high and the 20 pixels left over make the first 20 rows one pixel
  // higher, which fills the height exactly.
  if (h > label.cy && h > 20) {
    h = 20;
    gap = (inner - 20 * n) / (n + 1);
  } else {
    rest = inner - h * n;
  }
  const int axis = chart.left + chart.Width() / 2;
  const int width = chart.Width();
  dc.SetBkMode(TRANSPARENT);
  // Rows are stacked upwards in the map's order, so its first price stands at the bottom.
  int bottom = chart.bottom - gap;
  int lastLabelTop = INT32_MAX;
  int row = 0;
  for (const auto& [price, vols] : m_Stat.mapPrices) {
    const int rowH = h + (row < rest ? 1 : 0);
    const int top = bottom - rowH;
    // The factor 2 limits the longest bar to half the chart: at a width of 200 and a maximum of
    // 100, a volume of 50 gives 50 pixels and one of 100 gives 100.
    const int left = static_cast<int>(width * vols.first / (2.f * m_Stat.fMaxSellAtPrice));
    if (left > 0) {
      CRect bar(axis - left, top, axis, bottom);
      dc.FillSolidRect(&bar, RGB(245, 0, 0));
      dc.Draw3dRect(&bar, RGB(255, 0, 0), RGB(188, 0, 0));
    }
    const int right = static_cast<int>(width * vols.second / (2.f * m_Stat.fMaxBuyAtPrice));
    if (right > 0) {
      CRect bar(axis, top, axis + right, bottom);
      dc.FillSolidRect(&bar, RGB(0, 255, 0));
      dc.Draw3dRect(&bar, RGB(0, 255, 0), RGB(0, 150, 0));
    }
    // A label is skipped if it would overlap the one below. With labels 12 high and rows of 7,
    // every second row is labelled; the starting value lets the first one through.
    if (bottom <= lastLabelTop) {
      CString text;
      text.Format(u"%.2f", price);
      CRect lr(rc.left, bottom - label.cy, rc.left + label.cx, bottom);
      dc.DrawText(text, &lr, DT_CENTER | DT_SINGLELINE | DT_BOTTOM);
      lastLabelTop = lr.top;
    }
    bottom = top - gap;
    ++row;
  }
  // The font belongs to the scheme and is only taken out of the DC, not deleted.
  if (oldFont) dc.SelectObject(oldFont);
}

// The chart removes its interval mark when the dialog goes, so the owner must still exist at this
// point.
void CDlgTrendInterval::OnDestroy() {
  if (m_pOwner) m_pOwner->ClearIntervalMark();
  CDialogEx::OnDestroy();
}
