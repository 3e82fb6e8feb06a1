// The price-check view: creation, layout, binding, requests, the day's ticks,
// the page of column groups, averages and marks, keys, painting and the
// workspace element.
#include "IoViewFenShiChaJia.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "DlgPrompts.h"
#include "ReportScheme.h"
#include "FloatFormat.h"
#include "FontFactory.h"
#include "MonitorHooks.h"
#include "NewMenu.h"
#include "GridCellSys.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Market.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MPIChildFrame.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "TickViewParts.h"
#include "TicksGridLook.h"
#include "ViewFrameHost.h"
#include "ViewMenuParts.h"

// Lists the ticks of a merch's trading day in one or more column groups, a page at a time, and
// shows volume-weighted ask and bid averages beneath. The merch's ticks are copied into m_aTicks;
// the filtered list, the averages and the jump marks are derived from it by index or count and
// must be reset when it is. RecalcLayout works out the page capacity, ScrollTicks moves
// m_iFirstShown, m_iLastShown and m_bAtEnd, and RefillGrid draws that page. Older ticks are
// requested when paging reaches before the held ones, and the Home key loads back to the open.
IMPLEMENT_DYNCREATE(CIoViewFenShiChaJia, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewFenShiChaJia, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_MOUSEWHEEL()
ON_COMMAND(CIoViewFenShiChaJia::kExportCommand, OnExportData)
ON_NOTIFY(NM_RCLICK, CIoViewFenShiChaJia::kGridId, OnGridRClick)
END_MESSAGE_MAP()

namespace {

// Registers the class for its view type number during static setup; the constructor's mention
// keeps the flag in use.
const bool s_bPriceCheckRegistered = SetIoViewTypeClass(33362, RUNTIME_CLASS(CIoViewFenShiChaJia));

constexpr DWORD kLineBottom = 0x80;
// 86399 seconds, one less than a full day, so a span from the day's start ends before the next day
// begins.
constexpr int64_t kDaySpan = 23 * 3600 + 59 * 60 + 59;

CString T(const char16_t* key, const char16_t* text) { return LgTranslateText(key, text); }

// The side of a trade is read from the tick's text, ignoring case. A tick that is neither A nor B
// belongs to no side.
bool IsAsk(const CTick& t) { return t.GetTickString().CompareNoCase(u"A") == 0; }
bool IsBid(const CTick& t) { return t.GetTickString().CompareNoCase(u"B") == 0; }

}  // namespace

CIoViewFenShiChaJia::CIoViewFenShiChaJia() { (void)s_bPriceCheckRegistered; }
CIoViewFenShiChaJia::~CIoViewFenShiChaJia() = default;

// Layout 1 has six columns per group, with hold change and nature added; layout 0 has four. Many
// methods here repeat that choice as 6 or 4, so a new column has to be added in each of them.
int CIoViewFenShiChaJia::LayoutOf(CMerch* pMerch) const { return GetMerchReportType(pMerch) == 0 ? 1 : 0; }
// Decides whether the strip of averages exists, which also changes the height left for the grid.
bool CIoViewFenShiChaJia::HasAverages(CMerch* pMerch) {
  return pMerch && !CReportScheme::IsFuture(GetMerchReportType(pMerch));
}

// ---- creation ----

int CIoViewFenShiChaJia::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  ticks::InstallGridLook();
  LoadFaceFromScheme(this);
  CRect none(0, 0, 0, 0);
  m_XSBVert.Create(0x50000101, this, &none, kVScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(0x50000100, this, &none, kHScrollId);
  m_XSBHorz.SetScrollRange(0, 0);
  m_XSBHorz.ShowWindow(SW_HIDE);
  if (!m_Grid.Create(none, this, kGridId, 0x50010000)) return -1;
  CGridDefaultCell* d = m_Grid.GetDefaultCell(FALSE, FALSE);
  d->SetBackClr(GetIoViewColor(ESCBackground));
  d->SetTextClr(GetIoViewColor(ESCText));
  d->SetFormat(0x826);
  m_Grid.SetColumnCount(1);
  m_Grid.SetRowCount(1);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(0));
  m_Grid.EnableSelection(FALSE);
  m_Grid.SetGridLines(0);
  m_Grid.SetEditable(FALSE);
  // BuildGridHeader branches on this flag, so it is set before the call; the real number of groups
  // comes with the first RecalcLayout.
  m_bSeveralGroups = 0;
  BuildGridHeader(0);
  return 0;
}

// ---- binding and requests ----

bool CIoViewFenShiChaJia::SetTradingDay(CMerch* pMerch) {
  return ticks::SetRecentTradingDay(*this, pMerch, m_TradingDayInfo);
}

void CIoViewFenShiChaJia::ClearRows() {
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.DeleteNonFixedRows();
    m_Grid.SetScrollPos32(SB_VERT, 0);
  }
  if (m_hWnd) Invalidate();
}

void CIoViewFenShiChaJia::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  CMerch* old = m_pMerchXml;
  // Worked out before m_pMerchXml is replaced, since it compares the old merch with the new one.
  const bool relayout = old && (LayoutOf(old) != LayoutOf(pMerch) || HasAverages(old) != HasAverages(pMerch));
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  ShowMerch(pMerch);
  // Column count and averages strip depend on the kind of merch. Between merchs of the same kind
  // the layout still fits, and ShowMerch alone is enough.
  if (relayout || !old) RecalcLayout();
}

int CIoViewFenShiChaJia::ShowMerch(CMerch* pMerch) {
  if (!pMerch) return 0;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = pMerch->m_iMarketId;
  m_StrMerchCodeXml = pMerch->m_StrMerchCode;
  ticks::AttendMerch(*this, pMerch);
  ClearRows();
  // The ticks and everything derived from them are cleared together. A leftover count in the
  // averages or marks would make the next calculation skip ticks of the new merch.
  m_aTicks.RemoveAll();
  m_aFiltered.RemoveAll();
  m_aFilteredIndex.clear();
  ResetAveragePrices();
  // The price steps belong to the merch as well, so here they are dropped too.
  ResetPriceJumpMarks(true);
  // -1 for both indexes together with m_bAtEnd means that the page follows the newest tick.
  m_iFirstShown = m_iLastShown = -1;
  m_bAtEnd = 1;
  m_iSaveDec = pMerch->m_iSaveDec;
  BuildGridHeader(LayoutOf(pMerch));
  // Set before ticks are taken, because the day's window selects them from the merch's list.
  SetTradingDay(pMerch);
  if (m_hWnd) OnVDataMerchTimeSalesUpdate(pMerch, 0);
  return 1;
}

void CIoViewFenShiChaJia::SendTicks(int iCount) {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  const CGmtTime init = m_TradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time;
  // without a count the whole day, from its start: the first page shows the open
  if (iCount <= 0)
    ticks::RequestTicksBetween(*this, m, init, CGmtTime(init.GetTime() + kDaySpan));
  else
    ticks::RequestTicksBefore(*this, m, CGmtTime(init.GetTime() + kDaySpan), iCount);
}

void CIoViewFenShiChaJia::RequestViewData() {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  const CGmtTime init = m_TradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time;
  CGmtTime now;
  // Once the server's clock has left the day in use, a newer trading day is looked for before
  // anything is requested.
  if (GetServerTime(now) && (now.GetTime() < init.GetTime() || now.GetTime() > init.GetTime() + kDaySpan)) {
    m_iSaveDec = m->m_iSaveDec;
    if (SetTradingDay(m)) {
      const CMarketIOCTimeInfo& d = m_TradingDayInfo.m_MarketIOCTime;
      // Held ticks are dropped only if the first one lies outside the new day. The price steps are
      // kept in that case, as the merch is the same.
      if (m_aTicks.GetSize() > 0 && (m_aTicks[0].m_TimeCurrent < d.m_TimeInit || m_aTicks[0].m_TimeCurrent > d.m_TimeEnd)) {
        ClearRows();
        m_aTicks.RemoveAll();
        m_aFiltered.RemoveAll();
        m_aFilteredIndex.clear();
        ResetAveragePrices();
        ResetPriceJumpMarks(false);
      }
    }
  }
  CMmiReqSpreatTable spread;
  spread.m_iMarketId = m->m_iMarketId;
  DoRequestViewData(&spread, false, true);
  ticks::RequestDayAndQuote(*this, m, m_TradingDayInfo.m_MarketIOCTime.m_TimeClose.m_time);
  // With several groups the request is sized by the page and by the ticks already held; a single
  // group asks for 100.
  if (m_bSeveralGroups)
    ScrollTicks(kPageRequest);
  else
    SendTicks(100);
  ticks::RequestRealtimeTick(*this, m);
}

// ---- the day's ticks ----

void CIoViewFenShiChaJia::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) {
  if (!pMerch || pMerch != m_pMerchXml || !m_Grid.GetSafeHwnd()) return;
  const CMerchTimeSales* ts = pMerch->m_pMerchTimeSales;
  if (!ts || ts->m_Ticks.GetSize() == 0) return;
  const CArray<CTick>& all = ts->m_Ticks;
  // Remembers that a load from the open has just ended, which forces the first page to be shown
  // even if no tick is new.
  bool loaded = false;
  if (m_bLoading && iPushed == 0) {
    // the merch's ticks reach back to the open only after some answers: ask for 5000 before the earliest
    const CGmtTime first = all[0].m_TimeCurrent.m_time;
    // Loading ends when the earliest tick is within a minute of the open, or when the tries are
    // used up. With an open at 9:30, an earliest tick at 10:15 asks again, while one at 9:30:40 is
    // enough.
    if (first.GetTime() - 60 > m_LoadStart && ++m_iLoadRetries < kMaxLoadRetries) {
      SendTicksBefore(first, kLoadCount);
      return;
    }
    m_bLoading = 0;
    m_LoadStart = -1;
    m_iLoadRetries = 0;
    loaded = true;
    // ScrollTicks hid the grid when the load began.
    if (m_Grid.GetSafeHwnd()) m_Grid.ShowWindow(SW_SHOW);
  }
  long a = 0, b = 0;
  if (!ticks::FindDayTicks(all, m_TradingDayInfo.m_MarketIOCTime, a, b)) return;
  const long count = b - a + 1;
  // the held ticks as the window's beginning, compared field by field: then only the rest is new
  const long held = static_cast<long>(m_aTicks.GetSize());
  // Decides between appending and rebuilding. With 300 held ticks that equal the first 300 of 305,
  // five are appended. If older ticks came in at the front, the comparison fails and everything is
  // copied again.
  bool prefix = held > 0 && held <= count;
  for (long i = 0; prefix && i < held; ++i) prefix = m_aTicks[i] == all[a + i];
  // Nothing new, so the grid is not redrawn and the page stays where it is.
  if (prefix && held == count && !loaded) return;
  if (prefix && held == count) {
    ShowFirstPage();
    return;
  }
  if (prefix) {
    for (long i = held; i < count; ++i) m_aTicks.Add(all[a + i]);
    // Marks and averages continue from their own counts, so the new ticks must already be in
    // m_aTicks.
    CalcPriceJumpMarks(false);
    CalcAveragePrices(false);
  } else {
    // The growth step of 10000 keeps the later appends from reallocating each time.
    m_aTicks.SetSize(count, 10000);
    for (long i = 0; i < count; ++i) m_aTicks[i] = all[a + i];
    CalcPriceJumpMarks(true);
    CalcAveragePrices(true);
  }
  // Comes before any refill, since with a filter on the page is drawn from the filtered list.
  RebuildFilteredTicks();
  if (loaded) {
    ShowFirstPage();
    return;
  }
  // During sizing the data is taken over but the grid is left alone behind a redraw lock.
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  RefillGrid();
}

// Shows the beginning of the list and stops following the newest tick. If no layout has set a
// capacity yet, an estimate or at least one row stands in.
void CIoViewFenShiChaJia::ShowFirstPage() {
  int page = m_iCapacity > 0 ? m_iCapacity : EstimateCapacity();
  if (page <= 0) page = 1;
  m_iFirstShown = 0;
  m_iLastShown = page - 1;
  m_bAtEnd = 0;
  RefillGrid();
}

void CIoViewFenShiChaJia::SendTicksBefore(const CGmtTime& Time, int iCount) {
  if (m_pMerchXml) ticks::RequestTicksBefore(*this, m_pMerchXml, Time, iCount);
}

// Starts loading back to the open and returns true if a request was sent. False means that a load
// is already running, that no merch is bound, or that the day is complete at its start.
bool CIoViewFenShiChaJia::LoadDayFromStart() {
  if (m_bLoading || !m_pMerchXml) return false;
  const CMarketIOCTimeInfo& d = m_TradingDayInfo.m_MarketIOCTime;
  CGmtTime at(d.m_TimeInit.m_time.GetTime() + kDaySpan);
  if (m_aTicks.GetSize() > 0) {
    at = m_aTicks[m_aTicks.GetSize() - 1].m_TimeCurrent.m_time;
    // complete at its start: the merch's tick before the first day tick is of another day of the month,
    // or the first day tick is within a minute of the open
    const CGmtTime first = m_aTicks[0].m_TimeCurrent.m_time;
    const CMerchTimeSales* ts = m_pMerchXml->m_pMerchTimeSales;
    if (ts) {
      const long i = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(ts->m_Ticks, first);
      if (i > 0 && i < ts->m_Ticks.GetSize()) {
        const CGmtTime before = ts->m_Ticks[i - 1].m_TimeCurrent.m_time;
        if (IsSameYear(before, first) && IsSameMonth(before, first) && !IsSameDay(before, first)) return false;
      }
    }
    if (first.GetTime() <= d.m_TimeOpen.m_time.GetTime() + 60) return false;
  }
  // Set before the request goes out, so that its answer is treated as part of the load.
  m_bLoading = 1;
  SendTicksBefore(at, kLoadCount);
  // The open is the goal that OnVDataMerchTimeSalesUpdate compares the earliest tick with.
  if (m_LoadStart <= 0) m_LoadStart = d.m_TimeOpen.m_time.GetTime();
  return true;
}

void CIoViewFenShiChaJia::RebuildFilteredTicks() {
  // Without a filter this does nothing, and SetFilterVolume empties the lists itself.
  if (m_fFilter <= 0) return;
  m_aFiltered.RemoveAll();
  m_aFilteredIndex.clear();
  for (INT_PTR i = 0; i < m_aTicks.GetSize(); ++i)
    if (m_aTicks[i].m_fVolume >= m_fFilter) {
      // Both lists grow together: m_aFilteredIndex holds, for each filtered tick, its position in
      // m_aTicks. With a filter of 10 and volumes 5, 12, 30 it becomes 1, 2.
      m_aFiltered.Add(m_aTicks[i]);
      m_aFilteredIndex.push_back(static_cast<int>(i));
    }
}

void CIoViewFenShiChaJia::SetFilterVolume(float fVolume) {
  m_fFilter = fVolume < 0 ? 0.f : fVolume;
  if (m_fFilter == 0) {
    m_aFiltered.RemoveAll();
    m_aFilteredIndex.clear();
  }
  // Positions in the old list mean nothing in the new one, so the page goes back to the newest
  // ticks.
  m_iFirstShown = m_iLastShown = -1;
  m_bAtEnd = 1;
  RebuildFilteredTicks();
  RefillGrid();
}

void CIoViewFenShiChaJia::ShowFilterDialog() {
  CDlgFilterTimeSale dlg;
  dlg.SetFilterValue(m_fFilter);
  if (dlg.DoModal() == IDOK) SetFilterVolume(dlg.GetFilterValue());
}

void CIoViewFenShiChaJia::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  const ticks::T_PrevChange changed = ticks::RefreshPrevFigures(m_TradingDayInfo, pMerch);
  // The first tick of the day is compared with the previous day's hold and price, so a change of
  // either alters what is shown.
  if (changed.bPrice || changed.bHold) RefillGrid();
  // Tried on each quote, as the steps need a current price; once both are known the call returns
  // at once.
  UpdatePriceSteps();
}

void CIoViewFenShiChaJia::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  const ticks::T_PrevChange changed = ticks::RefreshPrevFigures(m_TradingDayInfo, pMerch);
  if (changed.bPrice || changed.bHold) RefillGrid();
}

// ---- averages and marks ----

void CIoViewFenShiChaJia::ResetAveragePrices() {
  m_fAskAmount = m_fAskVolume = m_fBidAmount = m_fBidVolume = m_fTotalAmount = 0.f;
  m_iAskCount = m_iBidCount = 0;
  m_fAskAverage = m_fBidAverage = 0.f;
  // The number of ticks already summed; zero makes the next calculation start at the first tick.
  m_iAveraged = 0;
}

void CIoViewFenShiChaJia::CalcAveragePrices(bool bFull) {
  // every merch's whose trades have sides (a contract's carry their nature): a share's amount over its
  // volume, an index's the level its volume traded at
  if (!HasAverages(m_pMerchXml) || m_aTicks.GetSize() == 0) return;
  // resumed by the count of ticks already summed: ticks of equal time are neither skipped nor counted twice
  if (bFull || m_iAveraged > m_aTicks.GetSize()) ResetAveragePrices();
  for (INT_PTR i = m_iAveraged; i < m_aTicks.GetSize(); ++i) {
    const CTick& t = m_aTicks[i];
    // Price times volume weights each trade by its size: 100 at 10 and 300 at 11 give 4300 over
    // 400, an average of 10.75.
    const float amount = t.m_fPriceNew * t.m_fVolume;
    if (IsAsk(t)) {
      m_fAskAmount += amount;
      m_fAskVolume += t.m_fVolume;
      ++m_iAskCount;
    } else if (IsBid(t)) {
      m_fBidAmount += amount;
      m_fBidVolume += t.m_fVolume;
      ++m_iBidCount;
    }
    m_fTotalAmount += amount;
  }
  m_iAveraged = static_cast<int>(m_aTicks.GetSize());
  // A side without volume keeps the average from the last reset, zero, and is not divided by.
  if (m_fAskVolume > 0) m_fAskAverage = m_fAskAmount / m_fAskVolume;
  if (m_fBidVolume > 0) m_fBidAverage = m_fBidAmount / m_fBidVolume;
  if (m_hWnd && !m_RectAverage.IsRectEmpty()) InvalidateRect(&m_RectAverage, FALSE);
}

// Forgets the marks and the running prices, and with bSteps the price steps as well. The closing
// call looks the steps up again if a quote is already there.
void CIoViewFenShiChaJia::ResetPriceJumpMarks(bool bSteps) {
  if (bSteps) m_fBidStep = m_fAskStep = 0.f;
  m_bMarksPending = false;
  m_mapMarks.clear();
  m_fAskBase = m_fBidBase = m_fLastAsk = m_fLastBid = 0.f;
  m_iMarked = 0;
  UpdatePriceSteps();
}

void CIoViewFenShiChaJia::UpdatePriceSteps() {
  if ((m_fBidStep != 0 && m_fAskStep != 0) || !m_pMerchXml || !m_pMerchXml->m_pRealtimePrice || !m_pCenterManager)
    return;
  const CRealtimePrice& p = *m_pMerchXml->m_pRealtimePrice;
  m_fBidStep = m_pCenterManager->GetSpreadPriceStep(m_pMerchXml->m_iMarketId, CString(), p.GetBuyPrice(), 1);
  m_fAskStep = m_pCenterManager->GetSpreadPriceStep(m_pMerchXml->m_iMarketId, CString(), p.GetSellPrice(), 0);
  // Ticks may arrive before the steps are known. CalcPriceJumpMarks then just notes that it is
  // due, and the marks for the whole day are worked out here.
  if (m_bMarksPending && m_fBidStep > 0 && m_fAskStep > 0) {
    m_bMarksPending = false;
    CalcPriceJumpMarks(true);
    RefillGrid();
  }
}

void CIoViewFenShiChaJia::CalcPriceJumpMarks(bool bFull) {
  if (m_aTicks.GetSize() == 0) return;
  if (m_fBidStep <= 0 || m_fAskStep <= 0) {
    m_bMarksPending = true;
    return;
  }
  if (bFull || m_iMarked > m_aTicks.GetSize()) {
    m_mapMarks.clear();
    m_fAskBase = m_fBidBase = m_fLastAsk = m_fLastBid = 0.f;
    m_iMarked = 0;
  }
  // A jump needs a distance of two bid steps from the base.
  const float s = 2 * m_fBidStep;
  // The small allowance keeps float rounding from losing a difference of exactly two steps.
  auto atLeast = [](float a, float b) { return a >= b - 0.00001f; };
  for (INT_PTR i = m_iMarked; i < m_aTicks.GetSize(); ++i) {
    const CTick& t = m_aTicks[i];
    const float p = t.m_fPriceNew;
    int mark = 0;
    // An ask no higher than the last one sets a new base; a rising ask two steps above the base is
    // marked 1. With a bid step of 0.01, asks at 10.00, 10.00, 10.01 and 10.02 mark the last one:
    // the second sets the base, and 10.01 is still one step short.
    if (IsAsk(t)) {
      if (m_fAskBase > 0 && m_fLastAsk > 0 && m_fLastAsk < p && atLeast(p - m_fAskBase, s))
        mark = 1;
      else if (m_fLastAsk >= p)
        m_fAskBase = p;
      m_fLastAsk = p;
    } else if (IsBid(t)) {
      if (m_fBidBase > 0 && m_fLastBid > 0 && m_fLastBid > p && atLeast(m_fBidBase - p, s))
        mark = 2;
      else if (m_fLastBid <= p)
        m_fBidBase = p;
      m_fLastBid = p;
    }
    // The key is the position in m_aTicks, not in the filtered list; DayIndexOf translates before
    // a mark is looked up.
    m_mapMarks[static_cast<int>(i)] = mark;
  }
  m_iMarked = static_cast<int>(m_aTicks.GetSize());
}

int CIoViewFenShiChaJia::GetMark(int iDayTick) const {
  auto it = m_mapMarks.find(iDayTick);
  return it == m_mapMarks.end() ? 0 : it->second;
}

// ---- layout ----

void CIoViewFenShiChaJia::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewFenShiChaJia::RecalcLayout() {
  if (!m_Grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // A minimised or not yet sized window keeps its former layout.
  if (rc.Width() < 1 || rc.Height() < 1) return;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    m_SizeUnit = dc.GetTextExtent(T(u"IoViewTimeSale_2015_0", u"一二三四"));
    // This code's figures need more room than the four characters, so the wider of the two texts
    // sets the column unit.
    if (m_pMerchXml && m_pMerchXml->m_StrMerchCode == u"HSI") {
      const CSize wide = dc.GetTextExtent(CString(u"88888.888"));
      if (wide.cx > m_SizeUnit.cx) m_SizeUnit = wide;
    }
    if (old) dc.SelectObject(old);
  }
  CRect area = rc;
  if (m_bShowTitle) {
    m_RectTitle = rc;
    m_RectTitle.bottom = std::min<LONG>(rc.bottom, rc.top + 25);
    area.top = m_RectTitle.bottom;
  } else {
    m_RectTitle.SetRectEmpty();
  }
  const int rowH = m_SizeUnit.cy + 6;
  const int layout = m_pMerchXml ? LayoutOf(m_pMerchXml) : (m_iLayout == 1 ? 1 : 0);
  const int per = layout == 1 ? 6 : 4;
  const int gw = std::max(1, static_cast<int>(m_SizeUnit.cx) * per);
  // With a unit 56 wide and four columns a group takes 224, so an area of 700 holds 3 groups and
  // 12 columns.
  m_iGroups = std::max(1, area.Width() / gw);
  m_iColumns = m_iGroups * per;
  m_RectAverage.SetRectEmpty();
  if (HasAverages(m_pMerchXml)) {
    m_RectAverage = area;
    // Several groups leave room for both averages on one line; a single group needs two lines. The
    // grid gives up that height.
    m_RectAverage.top = std::max<LONG>(area.top, area.bottom - (m_iGroups > 1 ? rowH : 2 * rowH));
    area.bottom = m_RectAverage.top;
  }
  const int before = m_bSeveralGroups;
  // An area lower than one row leaves rows, capacity and the group flag as they were.
  if (rowH > 0 && area.Height() >= rowH) {
    // A height of 500 and a row of 22 give (500 - 22) / 26 + 1 = 19 rows.
    m_iRows = (area.Height() - rowH) / (rowH + 4) + 1;
    m_bSeveralGroups = m_iGroups > 1 ? 1 : 0;
    if (m_iRows > 0 && m_iColumns > 0) {
      m_Grid.SetRowCount(m_iRows);
      m_Grid.SetColumnCount(m_iColumns);
      m_Grid.SetFixedRowCount(m_bSeveralGroups ? 1 : 0);
      // The heading row holds no ticks: 19 rows with a heading and 3 groups make a capacity of 18
      // * 3 = 54.
      m_iCapacity = (m_iRows - (m_bSeveralGroups ? 1 : 0)) * m_iGroups;
    }
  }
  if (m_RectAverage.IsRectEmpty()) area.bottom += 3;
  m_Grid.MoveWindow(&area);
  BuildGridHeader(layout);
  // The page is kept only if there were several groups before and still are. Otherwise the view
  // goes to the newest ticks.
  ScrollTicks(before && m_bSeveralGroups ? 0 : kPageNewest);
  Invalidate();
}

// ---- the grid ----

void CIoViewFenShiChaJia::BuildGridHeader(int iLayout) {
  if (!m_Grid.GetSafeHwnd()) return;
  const int per = iLayout == 1 ? 6 : 4;
  // A single group has no heading. The grid is emptied to the right number of columns, and
  // RefillGrid sets the rows again.
  if (!m_bSeveralGroups) {
    m_Grid.DeleteAllItems();
    m_Grid.SetFixedRowCount(0);
    m_Grid.SetColumnCount(per);
    m_iLayout = iLayout;
    return;
  }
  if (m_Grid.GetRowCount() < 1) m_Grid.SetRowCount(1);
  for (int g = 0; g < m_iGroups; ++g)
    for (int i = 0; i < per; ++i) {
      const int c = g * per + i;
      // The number of groups may already be ahead of the grid's columns.
      if (c >= m_Grid.GetColumnCount()) continue;
      CString text;
      UINT format = 0x25;
      if (iLayout == 0) {
        const char16_t* keys[4][2] = {{u"IoViewTimeSale_609_0", u"类型"}, {u"IoViewTimeSale_618_0", u"(时间)"},
                                      {u"IoViewTimeSale_622_0", u"价格"}, {u"IoViewTimeSale_629_0", u"单量"}};
        text = T(keys[i][0], keys[i][1]);
      } else {
        const char16_t* keys[6][2] = {{u"IoViewTimeSale_609_0", u"类型"}, {u"IoViewTimeSale_618_0", u"(时间)"},
                                      {u"IoViewTimeSale_622_0", u"价格"}, {u"IoViewTimeSale_665_0", u"单量"},
                                      {u"IoViewTimeSale_670_0", u"仓差"}, {u"IoViewTimeSale_675_0", u"性质"}};
        text = T(keys[i][0], keys[i][1]);
        // In the six-column layout the first group shows the merch's name and code in place of its
        // first two captions.
        if (g == 0 && m_pMerchXml && i == 0) text = m_pMerchXml->m_StrMerchName;
        if (g == 0 && m_pMerchXml && i == 1) text = m_pMerchXml->m_StrMerchCode;
        if (i >= 3) format = 0x26;
      }
      m_Grid.SetItemText(0, c, text);
      m_Grid.SetItemTextFormat(0, c, format);
      m_Grid.SetItemFgColour(0, c, GetIoViewColor(ESCVolumn2));
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, c))) cell->SetBorderFlags(kLineBottom, false);
    }
  m_Grid.ExpandColumnsToFit();
  // FillTickRow and RefillGrid take the columns per group from here, so the value must match the
  // columns just set.
  m_iLayout = iLayout;
}

int CIoViewFenShiChaJia::DayIndexOf(const CArray<CTick>& aList, int i) const {
  // The list is recognised by its address, so callers must pass the member itself and not a copy.
  if (&aList == &m_aFiltered) return i >= 0 && i < static_cast<int>(m_aFilteredIndex.size()) ? m_aFilteredIndex[i] : -1;
  return i;
}

T_TimeSaleRow CIoViewFenShiChaJia::RowOf(const CArray<CTick>& aList, int i) const {
  T_TimeSaleRow row;
  row = aList[i];
  // The row before comes from the same list, so with a filter on the differences run between
  // filtered ticks. The first row is measured against the previous day's figures instead.
  if (i > 0) {
    row.m_TimePrev = aList[i - 1].m_TimeCurrent;
    row.m_fPrevHold = aList[i - 1].m_fHold;
    row.m_fPrevPrice = aList[i - 1].m_fPriceNew;
  } else {
    row.m_fPrevHold = m_TradingDayInfo.GetPrevHold();
    row.m_fPrevPrice = m_TradingDayInfo.GetPrevReferPrice();
  }
  // Called last, when the tick and the previous figures are in place for it.
  row.BuildNatureText();
  return row;
}

void CIoViewFenShiChaJia::FillTickRow(const T_TimeSaleRow& Row, int iMark, int iRow, int iGroup, COLORREF clrRise,
                                      COLORREF clrFall, COLORREF clrText, COLORREF clrVolume) {
  if (iGroup < 0 || iGroup >= m_iGroups || !m_Grid.GetSafeHwnd()) return;
  const int per = m_iLayout == 1 ? 6 : 4, base = iGroup * per;
  // Grid and layout may disagree for a moment during a change, so a row or group that does not
  // exist is skipped.
  if (iRow < 0 || iRow >= m_Grid.GetRowCount() || base + per > m_Grid.GetColumnCount()) return;
  const CTick& t = Row.m_Tick;
  const int dir = t.m_eTradeDirection;
  COLORREF fg = dir == 1 ? clrFall : dir == 2 ? clrRise : clrText;
  COLORREF bk = GetIoViewColor(ESCBackground);
  // A jump mark overrides the colours that the direction gave.
  if (iMark == 1) bk = 0x0000C8, fg = 0xFFFFFF;
  if (iMark == 2) bk = 0x23500F, fg = 0xFFFFFF;
  // the type cell
  m_Grid.SetCellType(iRow, base, RUNTIME_CLASS(CGridCellNormalSys));
  if (auto* type = dynamic_cast<CGridCellNormalSys*>(m_Grid.GetCell(iRow, base))) {
    const CString text = t.GetTickString();
    unsigned long neutral = 0;
    CSkinManager::Ins().GetOneColor(48, neutral);
    type->m_clrTagText = 0xFFFFFF;
    type->m_clrTagBox = dir == 1 ? 0xD57C51 : dir == 2 ? 0x00AEFF : (m_iLayout == 1 ? 0x433D3D : neutral);
    if (text.IsEmpty() || text == u" ") type->m_clrTagBox = GetIoViewColor(ESCBackground);
    type->m_nDisplayStyle = 7;
    type->SetText(text);
  }
  // Without valid times only the type cell is filled.
  if (t.m_TimeCurrent.m_time.GetTime() < 0 || Row.m_TimePrev.m_time.GetTime() < 0) return;
  auto put = [&](int c, const CString& text, UINT format, COLORREF colour) {
    m_Grid.SetItemText(iRow, base + c, text);
    m_Grid.SetItemTextFormat(iRow, base + c, format);
    m_Grid.SetItemFgColour(iRow, base + c, colour);
    m_Grid.SetItemBkColour(iRow, base + c, bk);
  };
  const CTime local(t.m_TimeCurrent.m_time.GetTime());
  CString time;
  time.Format(u"%02d:%02d", local.GetHour(), local.GetMinute());
  put(1, time, 0x825, fg);
  put(2, Float2MorvaneString(0, t.m_fPriceNew, m_iSaveDec), 0x825, fg);
  put(3, Float2MorvaneString2(static_cast<DWORD>(m_iStyleIndex), t.m_fVolume, 0, 1, 0), m_iLayout == 1 ? 0x826 : 0x825,
      fg);
  if (m_iLayout == 1) {
    // The change of the hold against the row before: from 1200 to 1215 it is 15.
    put(4, Float2MorvaneString2(static_cast<DWORD>(m_iStyleIndex), t.m_fHold - Row.m_fPrevHold, 0, 0, 0), 0x826,
        clrVolume);
    put(5, Row.m_StrNature, 0x826, fg);
  }
}

void CIoViewFenShiChaJia::RefillGrid() {
  // While redrawing is held nothing is touched; the page indexes keep their values for the next
  // refill.
  if (ticks::RedrawHeld(*this, m_bLockRedraw) || !m_Grid.GetSafeHwnd()) return;
  m_Grid.DeleteNonFixedRows();
  m_Grid.SetScrollPos32(SB_VERT, 0);
  // Deleting the rows also took away their number, so the layout's size is set again before
  // filling.
  if (m_iRows > 0 && m_iColumns > 0) {
    m_Grid.SetRowCount(m_iRows);
    m_Grid.SetColumnCount(m_iColumns);
  }
  const CArray<CTick>& list = GetListInUse();
  const int n = static_cast<int>(list.GetSize());
  const int fixed = m_Grid.GetFixedRowCount();
  const COLORREF rise = GetIoViewColor(ESCRise), fall = GetIoViewColor(ESCFall), text = GetIoViewColor(ESCText),
                 vol = GetIoViewColor(ESCVolumn2);
  // FillPage chooses the ticks of the page and calls back with the tick's index, its row and its
  // group. The mark is fetched by the day's index, so filtered rows show the right one.
  ticks::FillPage(n, m_iCapacity, fixed, m_iRows, m_iGroups, {m_iFirstShown, m_iLastShown, m_bAtEnd},
                  [&](int i, int r, int g) {
                    FillTickRow(RowOf(list, i), GetMark(DayIndexOf(list, i)), r, g, rise, fall, text, vol);
                  });
  ticks::DrawGroupLines(m_Grid, m_iGroups > 1 ? (m_iLayout == 1 ? 6 : 4) : 0, false);
  m_Grid.ExpandColumnsToFit();
  m_Grid.ExpandRowsToFit();  // the rows share the grid's height evenly
  m_Grid.Refresh();
  m_Grid.Invalidate();
}

// A rough page size from font and client area, for the time before RecalcLayout has set
// m_iCapacity. It can be zero, which callers catch.
int CIoViewFenShiChaJia::EstimateCapacity() {
  if (!m_hWnd) return 0;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  const CSize s = dc.GetTextExtent(T(u"IoViewTimeSale_2390_0", u"一二三四"));
  if (old) dc.SelectObject(old);
  if (s.cy < 1) return 0;
  CRect rc;
  GetClientRect(&rc);
  const int per = (m_pMerchXml ? LayoutOf(m_pMerchXml) : m_iLayout) == 1 ? 6 : 4;
  const int groups = static_cast<int>(rc.Width()) / std::max<int>(1, per * s.cx);
  return ((rc.Height() - (s.cy + 6)) / (s.cy + 2)) * groups;
}

// Moves the page by a code: the named constants jump or request, 3 and -3 move by one group's
// rows, 0 keeps the last tick in place, and other numbers count whole pages. Nothing moves during
// a load.
void CIoViewFenShiChaJia::ScrollTicks(int iCode) {
  if (!m_pMerchXml) return;
  if (m_bLoading) return;
  int page = m_iCapacity > 0 ? m_iCapacity : EstimateCapacity();
  int wanted = page;
  // Without a known page size one tick is shown, but 500 are asked for.
  if (page <= 0) page = 1, wanted = 500;
  const int d = static_cast<int>(m_aTicks.GetSize());
  if (iCode == kPageRequest) {
    SendTicks(std::max(wanted, d));
    return;
  }
  if (iCode == kPageFirst) {
    // The page is shown later, by OnVDataMerchTimeSalesUpdate, once the load has ended.
    if (LoadDayFromStart()) {
      // "Loading..." until the ticks reach the open
      if (m_Grid.GetSafeHwnd()) m_Grid.ShowWindow(SW_HIDE);
      Invalidate();
      return;
    }
    m_iFirstShown = 0;
    m_iLastShown = page - 1;
    m_bAtEnd = 0;
    RefillGrid();
    return;
  }
  // Stepping needs at least a page of held ticks. With fewer, the code at the end asks for more
  // and shows the newest.
  if (iCode != kPageNewest && d >= wanted) {
    // every step counts in the list in use (the filtered list while the filter is on)
    const int c = static_cast<int>(GetListInUse().GetSize());
    int first, last;
    if (iCode == 3 || iCode == -3) {
      const int rows = m_iRows - m_Grid.GetFixedRowCount();
      // With 18 rows, a page of 54 and the first tick at 100, code 3 shows 118 to 171, while code
      // 1 shows 154 to 207.
      first = m_iFirstShown + (iCode > 0 ? rows : -rows);
      last = first + page - 1;
    } else if (iCode == 0) {
      last = m_iLastShown;
      // After a change of size the last tick stays: with 153 last and a page of 40 the page begins
      // at 114.
      first = last - page + 1;
    } else {
      first = m_iFirstShown + iCode * page;
      last = first + page - 1;
    }
    if (last > c - 1) {
      last = c - 1;
      first = c - page;
    } else if (first < 0) {
      // A page from -10 to 43 is moved to 0 to 53, and a further page of older ticks is requested
      // at the same time.
      last += -first;
      first = 0;
      SendTicks(d + wanted);
    }
    // A list shorter than a page, as a filter can make it, would otherwise give a negative start.
    first = std::max(0, first);
    last = std::min(last, c - 1);
    m_iFirstShown = first;
    m_iLastShown = last;
    // Reaching the last tick makes the page follow new ones again.
    m_bAtEnd = (first <= c && last >= c - 1) ? 1 : 0;
    RefillGrid();
    return;
  }
  if (d < wanted) SendTicks(wanted);
  m_bAtEnd = 1;
  m_iFirstShown = m_iLastShown = -1;
  RefillGrid();
}

// ---- keys, wheel, commands ----

bool CIoViewFenShiChaJia::IsRepeat(const MSG& Msg) {
  // inside a view manager the same message is offered twice: act once, per view
  const bool same = m_LastWheel.valid && m_LastWheel.message == Msg.message && m_LastWheel.wParam == Msg.wParam &&
                    m_LastWheel.lParam == Msg.lParam && m_LastWheel.time == Msg.time;
  // Stored even when the message is a repeat, so a third offer is recognised as well.
  m_LastWheel = {Msg.message, Msg.wParam, Msg.lParam, Msg.time, true};
  return same;
}

CRect CIoViewFenShiChaJia::DetailRectFor(const CRect& rcMain) {
  CRect rc(100, 300, 1500, 1200);
  // The two sides shrink independently: a main window of 1280 by 720 gives left 200, top 200,
  // right 1100, bottom 650.
  if (rcMain.Height() < 800) rc.top = 200, rc.bottom = 650;
  if (rcMain.Width() < 1400) rc.left = 200, rc.right = 1100;
  return rc;
}

BOOL CIoViewFenShiChaJia::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDBLCLK && (pMsg->hwnd == m_hWnd || pMsg->hwnd == m_Grid.GetSafeHwnd())) {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd()) return FALSE;
    CRect rcMain;
    main->GetWindowRect(&rcMain);
    if (auto show = GetMonitorHooks().pfnShowMerchDetail) show(1, m_pMerchXml, DetailRectFor(rcMain));
    // then the double click goes on as usual
  }
  if (pMsg->message == WM_KEYDOWN) {
    const WPARAM k = pMsg->wParam;
    // Left and right act only with several groups, where they move by one group; otherwise the
    // base class gets them.
    if (k == VK_HOME || k == VK_END || ((k == VK_LEFT || k == VK_RIGHT) && m_bSeveralGroups)) {
      if (!IsRepeat(*pMsg))
        ScrollTicks(k == VK_HOME ? kPageFirst : k == VK_END ? kPageNewest : k == VK_LEFT ? -3 : 3);
      // A repeated message is swallowed too, so that one key press does not scroll and then also
      // reach the base class.
      return TRUE;
    }
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewFenShiChaJia::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const MSG* cur = AfxGetCurrentMessage();
  if (cur && IsRepeat(*cur)) return TRUE;
  const int steps = zDelta / 120;
  // The base class handles the wheel while the page follows the newest ticks without fixed
  // indexes, and when it would turn down past the end.
  if (m_iFirstShown == -1 || m_iLastShown == -1 || (m_bAtEnd && steps <= 0))
    return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
  // Turning the wheel up gives a positive delta and must lead to earlier ticks, hence the sign.
  ScrollTicks(-steps);
  return TRUE;
}

void CIoViewFenShiChaJia::OnExportData() {
  if (m_pMerchXml) ticks::ShowExportDialog(*this, m_pMerchXml);
}

bool CIoViewFenShiChaJia::BuildContextMenu(CMenu& Menu) {
  if (m_bEmbedded) return false;
  auto item = [](CMenu& m, UINT id, const char16_t* key, const char16_t* text) {
    m.AppendMenu(MF_STRING, id, T(key, text));
  };
  Menu.CreatePopupMenu();
  item(Menu, 34015, u"IoViewTimeSale_700_1", u"返回");
  Menu.AppendMenu(MF_SEPARATOR);
  item(Menu, 35146, u"IoViewTimeSale_701_1", u"加入到自选    ALT+Z");
  item(Menu, 35148, u"IoViewTimeSale_702_1", u"从板块中删除  ALT+D");
  menuparts::AppendMarkMenu(Menu, {u"IoViewTimeSale_703_1", u"IoViewTimeSale_704_1", u"IoViewTimeSale_705_1", u"IoViewTimeSale_706_1"});
  Menu.AppendMenu(MF_SEPARATOR);
  CMenu insert;
  insert.CreatePopupMenu();
  CMPIChildFrame* frame = GetParentChildFrame();
  const bool locked = frame && frame->IsLockSplit();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, locked);
  // Detach hands the submenu over to the menu; otherwise the local object would destroy it on
  // leaving.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), T(u"IoViewTimeSale_710_0", u"插入内容"));
  item(Menu, 34013, u"IoViewTimeSale_711_1", u"关闭内容");
  CMenu split;
  split.CreatePopupMenu();
  item(split, 34008, u"IoViewTimeSale_712_1", u"添加上视图");
  item(split, 34009, u"IoViewTimeSale_713_1", u"添加下视图");
  item(split, 34010, u"IoViewTimeSale_714_1", u"添加左视图");
  item(split, 34011, u"IoViewTimeSale_715_1", u"添加右视图");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), T(u"IoViewTimeSale_716_1", u"分割窗口"));
  item(Menu, 34012, u"IoViewTimeSale_717_1", u"关闭窗口");
  item(Menu, 32779, u"IoViewTimeSale_718_1", u"版面布局");
  Menu.AppendMenu(MF_SEPARATOR);
  item(Menu, 32780, u"IoViewTimeSale_719_1", u"风格设置     ");
  item(Menu, kExportCommand, u"IoViewTimeSale_720_1", u"导出数据");
  Menu.EnableMenuItem(kExportCommand, MF_BYCOMMAND | MF_GRAYED);
  if (locked && frame) frame->AdjustViewContextMenu(&Menu, {});
  return true;
}

void CIoViewFenShiChaJia::OnGridRClick(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  CMenu plain;
  if (!BuildContextMenu(plain)) return;
  // shown owner-drawn with the menus' images, as the terminal's other menus
  CNewMenu menu;
  if (!menu.LoadMenu(plain.Detach())) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CViewFrameHost* h = CViewFrameHost::Get();
  // Commands chosen in the menu go to the main frame if there is one, and to this view if not.
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
  menu.TrackPopupMenu(0x40, pt.x, pt.y, owner);
  menu.DestroyMenu();
}

void CIoViewFenShiChaJia::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // The style index selects the number format of volumes and averages, so both grid and strip are
  // drawn again.
  RefillGrid();
  if (!m_RectAverage.IsRectEmpty()) InvalidateRect(&m_RectAverage, FALSE);
}

void CIoViewFenShiChaJia::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.Invalidate();
    m_Grid.SetFocus();
  }
}

void CIoViewFenShiChaJia::OnIoViewDeactive() {
  m_bActive = 0;
  if (m_Grid.GetSafeHwnd()) m_Grid.Invalidate();
}

void CIoViewFenShiChaJia::LockRedraw() { ticks::LockViewRedraw(*this, m_Grid, m_bLockRedraw); }

void CIoViewFenShiChaJia::UnlockRedraw() { ticks::UnlockViewRedraw(*this, m_Grid, m_bLockRedraw); }

bool CIoViewFenShiChaJia::OnUiUpdateMsg() {
  if (m_Grid.GetSafeHwnd()) {
    // The captions are translated when the header is built, so new texts need the header built
    // again before the rows.
    BuildGridHeader(m_iLayout);
    RefillGrid();
  }
  Invalidate();
  return false;
}

void CIoViewFenShiChaJia::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 0) {
    // Kind 0 measures the text again and lays everything out, while kind 1 renews colours and
    // captions alone.
    RecalcLayout();
    RefillGrid();
  } else if ((iKind == 1 || iKind == 2) && m_Grid.GetSafeHwnd()) {
    BuildGridHeader(m_iLayout);
    if (iKind == 2) {
      m_XSBVert.InitResurceId();
      m_XSBHorz.InitResurceId();
      m_XSBVert.Invalidate();
      m_XSBHorz.Invalidate();
      RecalcLayout();
    }
    RefillGrid();
  }
}

// ---- painting ----

void CIoViewFenShiChaJia::OnPaint() {
  // Stands before the early returns because its constructor validates the update region; otherwise
  // WM_PAINT would come back without end.
  CPaintDC dc(this);
  if (!IsWindowVisible() || ticks::RedrawHeld(*this, m_bLockRedraw)) return;
  if (!m_pMerchXml) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  CMemDCEx mem(&dc, rc, 1);
  mem.SetBkMode(TRANSPARENT);
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(0));
  if (m_bLoading) {
    mem.SetTextColor(GetIoViewColor(ESCText));
    mem.DrawText(u"Loading...", &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (m_bShowTitle && !m_RectTitle.IsRectEmpty()) {
    unsigned long strip = 0;
    CSkinManager::Ins().GetOneColor(39, strip);
    mem.FillSolidRect(&m_RectTitle, strip);
    mem.SetTextColor(GetIoViewColor(ESCText));
    CRect t = m_RectTitle;
    t.left += 15;
    mem.DrawText(T(u"IoViewTimeSale_78_0", u"分时查价"), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  if (!m_RectAverage.IsRectEmpty() && m_RectAverage.top > 0 && m_RectAverage.Height() > 0) {
    const DWORD compact = static_cast<DWORD>(m_iStyleIndex);
    CString ask, bid;
    ask.Format(u"AVWAP: %s AVOL: %s", Float2MorvaneString(compact, m_fAskAverage, m_iSaveDec).GetString(),
               Float2MorvaneString2(compact, m_fAskVolume, 0, 0, 0).GetString());
    bid.Format(u"BVWAP: %s BVOL: %s", Float2MorvaneString(compact, m_fBidAverage, m_iSaveDec).GetString(),
               Float2MorvaneString2(compact, m_fBidVolume, 0, 0, 0).GetString());
    CRect a = m_RectAverage, b = m_RectAverage;
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    // One group puts the averages one above the other, each in half the strip. Several groups put
    // them side by side, the ask part as wide as its text plus 10.
    if (m_iGroups <= 1) {
      a.bottom = b.top = m_RectAverage.top + m_RectAverage.Height() / 2;
    } else {
      a.right = a.left + mem.GetTextExtent(ask).cx + 10;
      b.left = a.right;
      format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    }
    mem.SetTextColor(GetIoViewColor(ESCRise));
    mem.DrawText(ask, &a, format);
    mem.SetTextColor(GetIoViewColor(ESCFall));
    mem.DrawText(bid, &b, format);
  }
  if (oldFont) mem.SelectObject(oldFont);
  // Called after the last drawing and after the old font is back, as it brings the finished
  // picture to the window.
  mem.Swap();
}

// ---- the workspace element ----

bool CIoViewFenShiChaJia::FromXml(TiXmlElement* pElement) {
  ticks::T_ViewXml x;
  if (!ticks::ReadViewXml(*this, pElement, true, x)) return false;
  int title = 0;
  // Title and filter are read before the merch is bound, so that its first page is already built
  // with them.
  if (pElement->QueryIntAttribute("ShowTitle", &title) == TIXML_SUCCESS) m_bShowTitle = title != 0;
  double filter = 0;
  if (pElement->QueryDoubleAttribute("filter", &filter) == TIXML_SUCCESS)
    m_fFilter = filter < 0 ? 0.f : static_cast<float>(filter);
  CMerch* merch = m_pCenterManager && x.bHasCode ? FindMerchByKey(x.iMarketId, x.StrMerchCode) : nullptr;
  if (merch) OnVDataMerchChanged(x.iMarketId, x.StrMerchCode, merch);
  // Needed even when no merch was found, since the title strip may have come or gone.
  RecalcLayout();
  return true;
}

CString CIoViewFenShiChaJia::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  // Market and code come from the stored key, not from the merch, so a view without a bound merch
  // still writes them.
  e.SetAttribute(GetXmlElmAttrMerchCode(), qtstr::ToUtf8(m_StrMerchCodeXml).c_str());
  e.SetAttribute(GetXmlElmAttrMarketId(), m_iMarketIdXml);
  e.SetDoubleAttribute("filter", m_fFilter);
  e.SetAttribute("ShowTitle", m_bShowTitle ? 1 : 0);
  return FinishXml(e);
}

CString CIoViewFenShiChaJia::GetDefaultXml() { return ticks::DefaultViewXml(*this); }
