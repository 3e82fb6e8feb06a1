// The time-and-sales view: creation, the merch, requests, arriving ticks,
// layout and form, paging, keys, the history day and the saved element.
#include "IoViewTimeSale.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "Clock.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MmiReqQuote.h"
#include "QintorView.h"
#include "SysConfig.h"
#include "TextCoding.h"
#include "TickViewParts.h"
#include "TicksGridLook.h"
#include "ViewFrameHost.h"

// Shows the ticks of one merch for one trading day, either as a scrolling list or as a page of
// several tick groups side by side. Choosing a merch fixes its trading day, and arriving ticks are
// then cut to that day, copied into m_aTicks and drawn by FillTable. RecalcLayout derives the page
// geometry from the font and the window, and SetMultiColumn picks the form. In the page form
// PageTo moves the window m_iFirstShown to m_iLastShown over m_aTicks and asks for more ticks when
// it runs short. The trading day must be set before a tick request goes out, because its start and
// end bound the request.
IMPLEMENT_DYNCREATE(CIoViewTimeSale, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTimeSale, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(CIoViewTimeSale::kExportCommand, OnExportData)
END_MESSAGE_MAP()

namespace {

// The registry row of the view takes this class when the library loads.
const bool s_bTimeSaleRegistered = SetIoViewTypeClass(33355, RUNTIME_CLASS(CIoViewTimeSale));

// Seconds on the layer's clock (tests move it).
int64_t ClockSeconds() { return static_cast<int64_t>(qtclock::NowMs() / 1000); }

}  // namespace

CIoViewTimeSale::CIoViewTimeSale() {
  (void)s_bTimeSaleRegistered;
  // The quiet time tested in OnVDataMerchTimeSalesUpdate is counted from here until the first
  // ticks arrive.
  m_TimeLastRefresh = CGmtTime(ClockSeconds());
}

CIoViewTimeSale::~CIoViewTimeSale() = default;

// ---- creation ----

int CIoViewTimeSale::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  ticks::InstallGridLook();
  LoadFaceFromScheme(this);
  // All child windows start with an empty rectangle; OnSize gives the grids their real size.
  CRect rc(0, 0, 0, 0);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x100 | SBS_VERT, this, &rc, kVScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x100, this, &rc, kHScrollId);
  m_XSBHorz.SetScrollRange(0, 0);
  m_XSBHorz.ShowWindow(SW_HIDE);
  auto makeGrid = [&](CGridCtrlNormalSys& g, UINT id) {
    if (!g.Create(rc, this, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return false;
    CGridDefaultCell* d = g.GetDefaultCell(FALSE, FALSE);
    d->SetBackClr(0);
    d->SetTextClr(RGB(160, 160, 160));
    d->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    g.EnableSelection(FALSE);
    g.SetGridLines(0);
    g.SetColumnResize(FALSE);
    return true;
  };
  // Returning -1 from OnCreate makes MFC destroy the window, so the view never runs with only one
  // of its grids.
  if (!makeGrid(m_GridList, kListGridId) || !makeGrid(m_GridPage, kPageGridId)) return -1;
  m_GridList.SetColumnCount(5);
  m_XSBVert.SetOwner(&m_GridList);
  m_XSBHorz.SetOwner(&m_GridList);
  m_GridList.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_GridPage.SetColumnCount(1);
  m_GridPage.SetRowCount(1);
  SetMultiColumn(0);
  BuildHeaders(0);
  SetRowHeights();
  return 0;
}

// ---- the merch ----

bool CIoViewTimeSale::SetTradingDay(CMerch* pMerch) {
  if (!pMerch || !pMerch->m_pMarket) return false;
  // A live view takes the recent trading day, while a history view looks up the day that holds
  // m_TimeHistory.
  if (!m_bHistory) return ticks::SetRecentTradingDay(*this, pMerch, m_TradingDayInfo);
  CMarketIOCTimeInfo day;
  // A failed lookup returns before Set, so the former day stays in m_TradingDayInfo.
  if (!pMerch->m_pMarket->GetSpecialTradingDayTime(m_TimeHistory, day, *pMerch)) return false;
  m_TradingDayInfo.Set(pMerch, day);
  m_TradingDayInfo.RecalcPrice(pMerch);
  m_TradingDayInfo.RecalcHold(pMerch);
  return true;
}

void CIoViewTimeSale::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  RecalcLayout();
  if (!pMerch) return;
  ticks::AttendMerch(*this, pMerch);
  ClearTable();
  m_aTicks.RemoveAll();
  m_iSaveDec = pMerch->m_iSaveDec;
  // Report type 0 gives mode 1 with five columns a group; every other type gives mode 0 with
  // three, or two when the volume is hidden.
  const int mode = GetMerchReportType(pMerch) == 0 ? 1 : 0;
  if (mode != m_iMode) ChangeMode(mode);
  SetTradingDay(pMerch);
  // The forced refresh makes the next line draw the ticks the merch already holds at once instead
  // of waiting for the timer. If it holds none, the flag stays set and the first ticks to arrive
  // are drawn at once.
  m_bForceRefresh = 1;
  OnVDataMerchTimeSalesUpdate(pMerch, 0);
}

// Unlike OnVDataMerchChanged, this does not skip a merch that is already shown, and it sends the
// data requests itself. A null merch changes nothing.
bool CIoViewTimeSale::SetMerchDirect(CMerch* pMerch) {
  if (!pMerch) return false;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = pMerch->m_iMarketId;
  m_StrMerchCodeXml = pMerch->m_StrMerchCode;
  m_iSaveDec = pMerch->m_iSaveDec;
  ticks::AttendMerch(*this, pMerch);
  ClearTable();
  m_aTicks.RemoveAll();
  RecalcLayout();
  const int mode = GetMerchReportType(pMerch) == 0 ? 1 : 0;
  if (mode != m_iMode) ChangeMode(mode);
  SetTradingDay(pMerch);
  m_bForceRefresh = 1;
  RequestViewData();
  if (m_GridPage.GetSafeHwnd()) {
    // The page grid is stretched over the client area before the second RecalcLayout, because the
    // number of groups comes from that grid's width.
    CRect rc;
    GetClientRect(&rc);
    m_GridPage.MoveWindow(&rc);
    RecalcLayout();
    m_GridPage.ExpandColumnsToFit();
    SetMultiColumn(m_iGroupCount > 1);
    m_GridPage.Refresh();
  }
  return true;
}

// The groups of a page follow the columns of the mode: a futures merch lays the page out again.
void CIoViewTimeSale::ChangeMode(int iMode) {
  BuildHeaders(iMode);
  // The mode must be stored before RecalcLayout, which reads m_iMode to get the columns of a
  // group.
  m_iMode = iMode;
  const int multi = m_bMultiColumn;
  RecalcLayout();
  // RecalcLayout may have changed the column count or switched the form, so the headers built
  // above no longer fit. Only a list that stays a list keeps them.
  if (m_bMultiColumn || multi != m_bMultiColumn) BuildHeaders(iMode);
}

// ---- requests ----

bool CIoViewTimeSale::IsTradingDayKnown() const { return m_TradingDayInfo.IsInit(); }

// A time range covers the whole trading day and ignores iCount; the other kind asks for iCount
// ticks back from the end of the day.
void CIoViewTimeSale::SendTickRequest(E_ReqTimeType eKind, int iCount) {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  const CMarketIOCTimeInfo& d = m_TradingDayInfo.m_MarketIOCTime;
  if (eKind == ERTYTimeRange)
    ticks::RequestTicksBetween(*this, m, d.m_TimeInit.m_time, d.m_TimeEnd.m_time);
  else
    ticks::RequestTicksBefore(*this, m, d.m_TimeEnd.m_time, iCount);
}

void CIoViewTimeSale::RequestViewData() {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  if (!m_bHistory) {
    CGmtTime now;
    const CMarketIOCTimeInfo& d = m_TradingDayInfo.m_MarketIOCTime;
    // A live view left open past its trading day moves to the new one here. Both ends of the day
    // still belong to it, and without a server time the day is left as it is.
    if (GetServerTime(now) && (!IsTradingDayKnown() || now < d.m_TimeInit.m_time || now > d.m_TimeEnd.m_time)) {
      m_iSaveDec = m->m_iSaveDec;
      if (ticks::SetTradingDayAt(now, m, m_TradingDayInfo)) {
        // ticks of another day go
        const CMarketIOCTimeInfo& day = m_TradingDayInfo.m_MarketIOCTime;
        // Testing the first tick is enough, since m_aTicks is filled with one unbroken run of a
        // single day's ticks.
        if (m_aTicks.GetSize() > 0 &&
            (m_aTicks[0].m_TimeCurrent < day.m_TimeInit || m_aTicks[0].m_TimeCurrent > day.m_TimeEnd)) {
          ClearTable();
          m_aTicks.RemoveAll();
        }
      }
    }
  }
  // This comes after the day change above, so that the requests carry the start of the new day.
  ticks::RequestDayAndQuote(*this, m, m_TradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time);
  if (m_bMultiColumn)
    PageTo(kPageRequest);
  else
    SendTickRequest(ERTYCountBefore, kListTicks);
  ticks::RequestRealtimeTick(*this, m);
}

void CIoViewTimeSale::OnVDataForceUpdate() { RequestViewData(); }

// ---- data ----

void CIoViewTimeSale::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int) {
  // Updates for a merch other than the shown one are dropped, as are those that come before the
  // grids exist.
  if (!pMerch || pMerch != m_pMerchXml || !m_GridList.GetSafeHwnd()) return;
  const CMerchTimeSales* ts = pMerch->m_pMerchTimeSales;
  if (!ts || ts->m_Ticks.GetSize() < 1) return;
  const CArray<CTick>& all = ts->m_Ticks;
  long first = 0, last = 0;
  if (!ticks::FindDayTicks(all, m_TradingDayInfo.m_MarketIOCTime, first, last)) return;
  // Both ends are inclusive: first 3 and last 7 give 5 ticks, which is why the copy below ends at
  // last + 1.
  const long count = last - first + 1;
  m_aTicks.SetSize(count, 10000);
  std::copy(all.GetData() + first, all.GetData() + last + 1, m_aTicks.GetData());
  const CGmtTime now(ClockSeconds());
  // Ticks are drawn at once when forced or after 300 quiet seconds; otherwise the timer gathers
  // them. m_TimeLastRefresh moves with every update, drawn or not, so updates at 0, 200 and 400
  // seconds all count as a running stream: at 400 only 200 seconds have passed.
  if (m_bForceRefresh || now.GetTime() - m_TimeLastRefresh.GetTime() >= 300) {
    m_bForceRefresh = 0;
    m_TimeLastRefresh = now;
    FillTable();
    return;
  }
  m_TimeLastRefresh = now;
  // A running timer is not started again, so a steady stream of ticks cannot keep pushing the
  // drawing back.
  if (!m_bRefreshPending) {
    m_bRefreshPending = 1;
    SetTimer(kRefreshTimerId, kRefreshDelay, nullptr);
  }
}

void CIoViewTimeSale::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  const ticks::T_PrevChange changed = ticks::RefreshPrevFigures(m_TradingDayInfo, pMerch);
  // The ticks themselves have not changed here, so the table is filled again only when one of the
  // two previous figures did.
  if (changed.bPrice || changed.bHold) FillTable();
}

void CIoViewTimeSale::OnVDataMerchKLineUpdate(CMerch* pMerch, int) { OnVDataRealtimePriceUpdate(pMerch); }

void CIoViewTimeSale::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRefreshTimerId) {
    // A Windows timer repeats until it is killed; killing it here makes each delay fire once.
    KillTimer(kRefreshTimerId);
    FillTable();
    m_bRefreshPending = 0;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- layout ----

int CIoViewTimeSale::MeasureText(int* pHeight) {
  *pHeight = 0;
  // Without a window there is no device context to measure with. Callers take the zero height as a
  // sign that no layout is possible yet.
  if (!m_hWnd) return 0;
  CClientDC dc(this);
  CFont* font = GetIoViewFontObject(0);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  // The width of this sample text is the width of one page column, so a larger font leads to fewer
  // groups.
  const CSize s = dc.GetTextExtent(CString(u"123:456:789"));
  if (old) dc.SelectObject(old);
  *pHeight = s.cy;
  return s.cx;
}

// RecalcLayout tests the type and the setting itself instead of calling this, because there the
// form is not decided yet and this answers false for a list.
bool CIoViewTimeSale::IsVolumeHidden() {
  if (!m_bMultiColumn) return false;
  if (GetMerchReportType(m_pMerchXml) != 2) return false;
  return CSysConfig::Instance()->m_bNewVolume == 0;
}

void CIoViewTimeSale::RecalcLayout() {
  // Everything is cleared first, so an early return leaves zeros: GetGroupWidth then reports
  // failure and PageTo falls back to CalcVisibleTickCount.
  m_iGroupWidth = m_iRowCount = m_iColumnCount = m_iPageCapacity = m_iGroupCount = 0;
  int h = 0;
  const int w = MeasureText(&h);
  if (h <= 0 || w <= 0 || !m_GridPage.GetSafeHwnd()) return;
  int mode = m_iMode;
  if (mode != 0 && mode != 1) mode = m_pMerchXml ? (GetMerchReportType(m_pMerchXml) == 0 ? 1 : 0) : 0;
  CRect rc;
  m_GridPage.GetClientRect(&rc);
  const int k =
      mode == 1 ? 5 : (GetMerchReportType(m_pMerchXml) == 2 && CSysConfig::Instance()->m_bNewVolume == 0 ? 2 : 3);
  m_iGroupWidth = k * w;
  // With w = 60 and mode 1 a group is 300 wide, so a grid 1000 wide holds 3 groups and 15 columns.
  // With h = 14 a row is 20 high, so a height of 410 gives 19 + 1 = 20 rows. One of them is the
  // header, which leaves 19 * 3 = 57 ticks a page.
  m_iGroupCount = rc.Width() / m_iGroupWidth;
  m_iColumnCount = m_iGroupCount * k;
  m_iRowCount = (rc.Height() - (h + 6)) / (h + 6) + 1;
  m_iPageCapacity = (m_iRowCount - 1) * m_iGroupCount;
  SetMultiColumn(m_iGroupCount > 1);
  if (m_iRowCount > 0 && m_iColumnCount > 0) {
    m_GridPage.SetRowCount(m_iRowCount);
    m_GridPage.SetColumnCount(m_iColumnCount);
    m_GridPage.SetFixedRowCount(1);
  }
}

// This only sets the flag and swaps the windows. Callers compare m_bMultiColumn before and after,
// and rebuild headers and cells themselves.
void CIoViewTimeSale::SetMultiColumn(int bMulti) {
  if (bMulti && m_GridList.GetSafeHwnd()) {
    CRect list;
    m_GridList.GetClientRect(&list);
    // a view narrower than half the main window stays a list
    CWnd* main = AfxGetMainWnd();
    CRect frame;
    if (main && main->m_hWnd) {
      main->GetClientRect(&frame);
      if (list.Width() < frame.Width() / 2) bMulti = 0;
    }
  }
  // The flag is brought to 0 or 1 so that the comparison with the stored value holds for any
  // nonzero argument.
  bMulti = bMulti ? 1 : 0;
  if (bMulti == m_bMultiColumn) return;
  m_bMultiColumn = bMulti;
  if (!m_GridList.GetSafeHwnd()) return;
  m_GridList.ShowWindow(bMulti ? SW_HIDE : SW_SHOW);
  m_XSBVert.ShowWindow(bMulti ? SW_HIDE : SW_SHOW);
  m_GridPage.ShowWindow(bMulti ? SW_SHOW : SW_HIDE);
}

void CIoViewTimeSale::SetRowHeights() {
  int h = 0;
  MeasureText(&h);
  if (h <= 0) return;
  // The height h + 6 is the one RecalcLayout divides by; if the two differ, the rows no longer
  // fill the page as computed. Only rows that exist now are set.
  for (CGridCtrlNormalSys* g : {&m_GridList, &m_GridPage})
    if (g->GetSafeHwnd())
      for (int r = 0; r < g->GetRowCount(); ++r) g->SetRowHeight(r, h + 6);
}

void CIoViewTimeSale::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // A minimized window reports a size of zero, which would leave nothing to lay out.
  if (cx < 1 || cy < 1 || !m_GridList.GetSafeHwnd()) return;
  CRect rc(0, 0, cx, cy);
  m_GridList.MoveWindow(&rc);
  m_GridList.ExpandColumnsToFit();
  // The form is noted before RecalcLayout, which may already switch it; the SetMultiColumn call
  // below would then see no change.
  const int before = m_bMultiColumn;
  m_GridPage.MoveWindow(&rc);
  RecalcLayout();
  m_GridPage.ExpandColumnsToFit();
  SetMultiColumn(m_iGroupCount > 1);
  const int after = m_bMultiColumn;
  // Leaving the page form refills the list, and entering it starts at the newest ticks. A list
  // that stays a list needs no more than the wider columns set above.
  if (before && !after) {
    BuildHeaders(m_iMode);
    FillTable();
  } else if (!before && after) {
    BuildHeaders(m_iMode);
    PageTo(kPageNewest);
  } else if (before && after) {
    BuildHeaders(m_iMode);
    // Step 0 keeps the last shown tick in place and recounts the first one from the new page
    // capacity.
    PageTo(0);
  }
}

void CIoViewTimeSale::OnPaint() {
  // The paint context is made before any early return, because it validates the update region;
  // without it Windows would send WM_PAINT over and over.
  CPaintDC dc(this);
  if (!IsWindowVisible() || ticks::RedrawHeld(*this, m_bLockRedraw)) return;
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridPage : m_GridList;
  CGridCtrlNormalSys& hidden = m_bMultiColumn ? m_GridList : m_GridPage;
  if (!shown.GetSafeHwnd()) return;
  // SetMultiColumn touches the windows only when the form changes, so painting makes sure that
  // just the grid in use is visible.
  if (!shown.IsWindowVisible()) shown.ShowWindow(SW_SHOW);
  if (hidden.IsWindowVisible()) hidden.ShowWindow(SW_HIDE);
  shown.Invalidate(TRUE);
}

void CIoViewTimeSale::LockRedraw() { ticks::LockViewRedraw(*this, m_GridList, m_bLockRedraw); }

void CIoViewTimeSale::UnlockRedraw() { ticks::UnlockViewRedraw(*this, m_GridList, m_bLockRedraw); }

// ---- paging ----

int CIoViewTimeSale::CalcVisibleTickCount() {
  int h = 0;
  const int w = MeasureText(&h);
  if (h <= 0) return 0;
  CRect rc;
  (m_bMultiColumn ? m_GridPage : m_GridList).GetClientRect(&rc);
  if (!m_bMultiColumn) return (rc.Height() - (h + 6)) / (h + 2) + 1;
  const int k = m_iMode == 1 ? 5 : (IsVolumeHidden() ? 2 : 3);
  const int groups = k * w > 0 ? rc.Width() / (k * w) : 0;
  return ((rc.Height() - (h + 6)) / (h + 2)) * groups;
}

// iWhere is one of the named targets or a step in pages: negative goes to older ticks, positive to
// newer ones. m_iFirstShown and m_iLastShown are inclusive indexes into m_aTicks.
void CIoViewTimeSale::PageTo(int iWhere) {
  if (!m_pMerchXml || !m_bMultiColumn) return;
  int p = m_iPageCapacity;
  if (p < 1) p = CalcVisibleTickCount();
  int c = p;
  // If no page size can be worked out, paging moves by single ticks while requests still ask for
  // 500.
  if (c <= 0) p = 1, c = 500;
  const int n = static_cast<int>(m_aTicks.GetSize());
  if (iWhere == kPageRequest) {
    // Asks for no fewer ticks than are already held, and leaves the shown page alone.
    SendTickRequest(ERTYCountBefore, std::max(c, n));
    return;
  }
  if (iWhere == kPageFirst) {
    // The oldest ticks of the day may not be loaded yet, so the whole day is requested before the
    // page is set to its start.
    SendTickRequest(ERTYTimeRange, 0);
    m_iFirstShown = 0;
    m_iLastShown = p - 1;
    m_bFollowNewest = 0;
    FillTable();
    return;
  }
  // With less than one page of ticks there is nothing to page through, so every step ends at the
  // newest page. From here on n is at least p, which keeps the corrections below within the array.
  if (iWhere == kPageNewest || n < c) {
    if (n < c) SendTickRequest(ERTYCountBefore, c);
    m_bFollowNewest = 1;
    m_iFirstShown = m_iLastShown = -1;
    FillTable();
    return;
  }
  int first, last;
  if (iWhere == 0) {
    last = m_iLastShown;
    first = m_iLastShown - p + 1;
  } else {
    // With p = 57 and ticks 100 to 156 shown, step -1 gives 43 to 99.
    first = iWhere * p + m_iFirstShown;
    last = first + p - 1;
  }
  if (last > n - 1) {
    last = n - 1;
    // A page past the newest tick is pulled back whole: with n = 200 and p = 57, a range of 157 to
    // 213 becomes 143 to 199.
    first = n - p;
  } else if (first < 0) {
    // A page before the oldest held tick is pushed up to 0 at full length, so -14 to 42 becomes 0
    // to 56, and one more page of older ticks is requested.
    last += -first;
    first = 0;
    SendTickRequest(ERTYCountBefore, n + c);
  }
  last = std::min(last, n - 1);
  m_iFirstShown = first;
  m_iLastShown = last;
  // Reaching the last tick by paging turns following back on; any older page turns it off.
  m_bFollowNewest = (last >= n - 1 && first <= n) ? 1 : 0;
  FillTable();
}

// ---- keys and wheel ----

bool CIoViewTimeSale::IsRepeatOfActed(UINT message, WPARAM wParam) {
  const MSG* cur = AfxGetCurrentMessage();
  if (!m_LastActed.valid || !cur) return false;
  // Time and lParam are compared as well, so a later press of the same key still acts.
  return m_LastActed.message == message && m_LastActed.wParam == wParam && cur->message == message &&
         cur->wParam == wParam && cur->lParam == m_LastActed.lParam && cur->time == m_LastActed.time;
}

void CIoViewTimeSale::NoteActed(UINT message, WPARAM wParam) {
  const MSG* cur = AfxGetCurrentMessage();
  m_LastActed.message = message;
  m_LastActed.wParam = wParam;
  m_LastActed.lParam = cur ? cur->lParam : 0;
  m_LastActed.time = cur ? cur->time : 0;
  // The record counts only when the noted message is the one being handled, so a call made outside
  // its own message never blocks a later one.
  m_LastActed.valid = cur && cur->message == message && cur->wParam == wParam;
}

BOOL CIoViewTimeSale::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar != VK_F1 && nChar != VK_HOME && nChar != VK_END) return FALSE;
  if (nChar == VK_F1 && !IsWindowVisible()) return FALSE;
  // Home and End are left to others while the view is a list, since PageTo works in the page form
  // only.
  if ((nChar == VK_HOME || nChar == VK_END) && !m_bMultiColumn) return FALSE;
  // the view manager offers the key the view's own pre-translation saw: act once
  if (IsRepeatOfActed(WM_KEYDOWN, nChar)) return TRUE;
  NoteActed(WM_KEYDOWN, nChar);
  if (nChar == VK_F1) {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetF9MaxView(GetParentQintorView());
    return TRUE;
  }
  PageTo(nChar == VK_HOME ? kPageFirst : kPageNewest);
  return TRUE;
}

BOOL CIoViewTimeSale::PreTranslateMessage(MSG* pMsg) {
  // A history view goes straight to CControlBase, so none of the keys and clicks below, nor the
  // handling in CIoViewBase, apply to it.
  if (m_bHistory) return CControlBase::PreTranslateMessage(pMsg);
  if (pMsg->message == WM_LBUTTONDBLCLK && GetDetailWindowOpener()) {
    GetDetailWindowOpener()(this, m_pMerchXml);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN) {
    if (m_bMultiColumn && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)) {
      // The arrows jump three pages at a time, left to older ticks and right to newer ones.
      PageTo(pMsg->wParam == VK_LEFT ? -3 : 3);
      return TRUE;
    }
    if (!m_bMultiColumn && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN) && m_GridList.GetSafeHwnd()) {
      const CCellRange r = m_GridList.GetVisibleNonFixedCellRange();
      // The focus goes to the first or last visible row, and the key is then passed on rather than
      // consumed.
      if (r.IsValid())
        m_GridList.SetFocusCellRC(pMsg->wParam == VK_UP ? r.GetMinRow() : r.GetMaxRow(),
                                  pMsg->wParam == VK_UP ? r.GetMinCol() : 0);
    }
  }
  if (m_bDetailWindow && pMsg->message == WM_RBUTTONDOWN) return TRUE;
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewTimeSale::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const int notches = zDelta / 120;
  // On the newest page, rolling towards newer ticks has nowhere to go, so the base class gets the
  // message.
  if (!m_bMultiColumn || m_iFirstShown < 0 || m_iLastShown < 0 || (m_bFollowNewest && notches <= 0))
    return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
  if (IsRepeatOfActed(WM_MOUSEWHEEL, static_cast<WPARAM>(MAKELONG(nFlags, zDelta)))) return TRUE;
  NoteActed(WM_MOUSEWHEEL, static_cast<WPARAM>(MAKELONG(nFlags, zDelta)));
  // One notch forward is a zDelta of 120 and becomes step -1, one page older.
  PageTo(-notches);
  return TRUE;
}

// Default hands the message to the window's default procedure, bypassing the base class handler.
void CIoViewTimeSale::OnLButtonDblClk(UINT nFlags, CPoint pt) { Default(); }

void CIoViewTimeSale::OnExportData() {
  if (!m_pMerchXml) return;
  // An installed exporter takes the place of the built-in dialog.
  if (GetTickExporter()) {
    GetTickExporter()(this, m_pMerchXml);
    return;
  }
  ticks::ShowExportDialog(*this, m_pMerchXml);
}

// ---- history day ----

void CIoViewTimeSale::SetHistoryDay(const CGmtTime& Day) {
  m_bHistory = 1;
  // The day is stored even without a merch; SetTradingDay picks it up once one is chosen.
  m_TimeHistory = Day;
  if (!m_pMerchXml) return;
  // If the day cannot be resolved, the shown ticks stay.
  if (!SetTradingDay(m_pMerchXml)) return;
  if (m_GridList.GetSafeHwnd()) {
    m_GridList.EnsureVisibleIfDrawable(0, 0);
    ClearTable();
  }
  // No request is sent here, so the table stays empty until ticks are requested or arrive.
  m_aTicks.RemoveAll();
}

bool CIoViewTimeSale::GetGroupWidth(int& iWidth) const {
  // Zero means that RecalcLayout could not measure the font or had no page grid; iWidth is then
  // left untouched.
  if (m_iGroupWidth == 0) return false;
  iWidth = m_iGroupWidth;
  return true;
}

// ---- active state, title, language, skin ----

void CIoViewTimeSale::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + m_pMerchXml->m_StrMerchName;
  if (CMPIChildFrame* f = GetParentChildFrame()) (void)f;  // the frame keeps no title of its own
  (void)title;
}

void CIoViewTimeSale::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  MarkActiveCell();
  (m_bMultiColumn ? m_GridPage : m_GridList).Invalidate();
  if (m_GridList.GetSafeHwnd()) m_GridList.SetFocus();
  UpdateFrameTitle();
}

void CIoViewTimeSale::OnIoViewDeactive() {
  m_bActive = 0;
  MarkActiveCell();
  (m_bMultiColumn ? m_GridPage : m_GridList).Invalidate();
}

bool CIoViewTimeSale::OnUiUpdateMsg() {
  CGridCtrlNormalSys& g = m_bMultiColumn ? m_GridPage : m_GridList;
  if (g.GetSafeHwnd()) {
    BuildHeaders(m_iMode);
    FillTable();
    g.Invalidate();
  }
  Invalidate();
  return false;
}

void CIoViewTimeSale::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind != 0 && iKind != 2) return;
  // The row height follows the font, so it is measured again before the cells are refilled.
  SetRowHeights();
  if (!m_bMultiColumn && m_GridList.GetSafeHwnd()) {
    m_GridList.DeleteNonFixedRows();
    FillTable();
  }
  // PageTo returns at once for a list, so this refills the page form only, keeping its last tick
  // in place.
  PageTo(0);
  m_GridList.Refresh();
  if (iKind == 2) {
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
    m_XSBVert.Invalidate();
    m_XSBHorz.Invalidate();
  }
}

// ---- the saved element ----

bool CIoViewTimeSale::FromXml(TiXmlElement* pElement) {
  ticks::T_ViewXml x;
  // An element that cannot be read leaves the current merch as it is.
  if (!ticks::ReadViewXml(*this, pElement, false, x)) return false;
  SetRowHeights();
  OnVDataMerchChanged(x.iMarketId, x.StrMerchCode, FindMerchByKey(x.iMarketId, x.StrMerchCode));
  return true;
}

CString CIoViewTimeSale::ToXml() {
  TiXmlElement e = StartXml();
  return FinishXml(e);
}

CString CIoViewTimeSale::GetDefaultXml() { return ticks::DefaultViewXml(*this); }
