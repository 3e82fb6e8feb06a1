// The volume-by-price view: binding, requests, the price levels from the
// day's ticks, the grid's shape and cells, the title strip and the element.
#include "IoViewFenJiaBiao.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "FloatFormat.h"
#include "FontFactory.h"
#include "GridCellSys.h"
#include "GridQuoteCells.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MmiReqQuote.h"
#include "TextCoding.h"
#include "TickViewParts.h"
#include "TicksGridLook.h"
#include "UtilTool.h"

// Sums a merch's ticks of one trading day by price and lists the levels in a grid, highest price
// first, with turnover, a bar and the buying share. Ticks are copied from the merch into m_aTicks,
// BuildPriceStatistics turns them into m_aStatistics, and FillCells writes the levels on the
// visible page. The trading day must be set before ticks are taken, as its window picks them. A
// wide view lays several four-column groups side by side under a title strip. Which level a cell
// holds depends on layout and scroll position, so a change of either needs the cells filled again.
IMPLEMENT_DYNCREATE(CIoViewFenJiaBiao, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewFenJiaBiao, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Ties the view type number to the class while statics are set up; the constructor refers to the
// flag so that it counts as used.
const bool s_bFenJiaBiaoRegistered = SetIoViewTypeClass(33373, RUNTIME_CLASS(CIoViewFenJiaBiao));

constexpr DWORD kBorderTop = 0x20, kBorderBot = 0x80, kBorderRgt = 0x08;

}  // namespace

CIoViewFenJiaBiao::CIoViewFenJiaBiao() { (void)s_bFenJiaBiaoRegistered; }
CIoViewFenJiaBiao::~CIoViewFenJiaBiao() = default;

// ---- creation ----

int CIoViewFenJiaBiao::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  ticks::InstallGridLook();
  LoadFaceFromScheme(this);
  CRect none(0, 0, 0, 0);
  m_XSBVert.Create(0x50000101, this, &none, kVScrollId);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  if (!m_Grid.Create(none, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  m_Grid.SetDefCellWidth(60);
  m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  m_Grid.SetEditable(FALSE);
  // The four combinations of fixed and non-fixed row and column each have their own default cell,
  // so all of them get the same look.
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetTextClr(0xFF000000);
      d->SetBackClr(0xFF000000);
      d->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      d->SetFont(GetIoViewFont(0));
    }
  m_Grid.SetHeaderSort(FALSE);
  // The scroll bar is a child of the view but works for the grid, which therefore has to exist
  // before the two are joined.
  m_XSBVert.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(nullptr, &m_XSBVert);
  m_Grid.EnableSelection(FALSE);
  m_Grid.ShowGridLines(FALSE);
  m_Grid.SetColumnResize(FALSE);
  m_Grid.SetCallBack(this);
  return 0;
}

// ---- binding and requests ----

bool CIoViewFenJiaBiao::SetTradingDay(CMerch* pMerch) { return ticks::SetRecentTradingDay(*this, pMerch, m_TradingDayInfo); }

void CIoViewFenJiaBiao::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A repeated call for the bound merch does nothing and so keeps the rows, focus and scroll
  // position.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  if (pMerch) {
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrMerchCode;
    m_iSaveDec = pMerch->m_iSaveDec;
    ticks::AttendMerch(*this, pMerch);
    // Order matters: the old levels go first, then the day is set, and only then are ticks picked,
    // since the day's window selects them.
    ClearData(true);
    SetTradingDay(pMerch);
    // Shows at once whatever ticks the merch already holds, without waiting for an answer to a
    // request.
    OnVDataMerchTimeSalesUpdate(pMerch, 0);
  }
  if (m_hWnd) Invalidate();
}

// Unlike OnVDataMerchChanged this does not skip a merch that is already bound: it clears and
// requests again. Returns 1 when a merch was shown and 0 for null.
int CIoViewFenJiaBiao::ShowMerch(CMerch* pMerch) {
  if (!pMerch) return 0;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = pMerch->m_iMarketId;
  m_StrMerchCodeXml = pMerch->m_StrMerchCode;
  m_iSaveDec = pMerch->m_iSaveDec;
  ticks::AttendMerch(*this, pMerch);
  ClearData(true);
  SetTradingDay(pMerch);
  RequestViewData();
  if (m_hWnd) Invalidate();
  return 1;
}

void CIoViewFenJiaBiao::RequestViewData() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_pCenterManager) return;
  const CMarketIOCTimeInfo& info = m_TradingDayInfo.m_MarketIOCTime;
  const CGmtTime dayStart = info.m_TimeInit.m_time;
  // 23 h, 59 min and 59 s make 86399 seconds, so the end is the last second before the next day's
  // start.
  const CGmtTime dayEnd(dayStart.GetTime() + 23 * 3600 + 59 * 60 + 59);
  CGmtTime now;
  if (GetServerTime(now) && (now < dayStart || now > dayEnd) && SetTradingDay(m)) {
    const CMarketIOCTimeInfo& day = m_TradingDayInfo.m_MarketIOCTime;
    // Moving to another day drops the held ticks only if the first of them lies outside the new
    // window; an unchanged day keeps its levels on screen.
    if (m_aTicks.GetSize() > 0 &&
        (m_aTicks[0].m_TimeCurrent < day.m_TimeInit || m_aTicks[0].m_TimeCurrent > day.m_TimeEnd))
      ClearData(true);
  }
  ticks::RequestDayAndQuote(*this, m, m_TradingDayInfo.m_MarketIOCTime.m_TimeClose.m_time);
  ticks::RequestTicksBetween(*this, m, dayStart, dayEnd);
  ticks::RequestRealtimeTick(*this, m);
}

// ---- data ----

void CIoViewFenJiaBiao::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int) {
  // Updates for other merchs are ignored, as are those that come before the grid has a window.
  if (!pMerch || pMerch != m_pMerchXml || !m_Grid.GetSafeHwnd()) return;
  const CMerchTimeSales* ts = pMerch->m_pMerchTimeSales;
  // With the freeze flag set, the first successful load is kept and later updates change nothing.
  if (!ts || ts->m_Ticks.GetSize() == 0 || (m_bFreezeAfterLoad && m_bLoaded)) return;
  const CArray<CTick>& all = ts->m_Ticks;
  long first = 0, last = 0;
  if (!ticks::FindDayTicks(all, m_TradingDayInfo.m_MarketIOCTime, first, last)) return;
  // Both indexes are inclusive: first 120 and last 499 make 380 ticks.
  const long count = last - first + 1;
  // field by field (CTick's comparison): padding never makes equal ticks differ
  bool same = m_aTicks.GetSize() == count;
  // A rebuild deletes the rows and scrolls to the top, so it is worth comparing first and
  // rebuilding only on a real difference.
  for (long i = 0; same && i < count; ++i) same = m_aTicks[i] == all[first + i];
  if (!same) {
    m_aTicks.SetSize(count);
    for (long i = 0; i < count; ++i) m_aTicks[i] = all[first + i];
    BuildPriceStatistics();
  }
  m_bLoaded = true;
}

void CIoViewFenJiaBiao::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  // The previous reference price decides the colour of each level, and without it no levels are
  // built at all. A change of that price therefore needs a full rebuild, though the ticks are the
  // same.
  if (ticks::RefreshPrevFigures(m_TradingDayInfo, pMerch).bPrice) BuildPriceStatistics();
}

void CIoViewFenJiaBiao::OnVDataMerchKLineUpdate(CMerch* pMerch, int) { OnVDataRealtimePriceUpdate(pMerch); }

// Without bAll only the rows go, while ticks and levels stay for a later fill.
void CIoViewFenJiaBiao::ClearData(bool bAll) {
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.DeleteNonFixedRows();
    m_Grid.SetScrollPos32(SB_VERT, 0);
  }
  if (bAll) {
    ResetStatistics();
    m_aTicks.RemoveAll();
  }
}

void CIoViewFenJiaBiao::ResetStatistics() {
  m_aStatistics.RemoveAll();
  m_fMaxVolume = m_fMaxAmount = 0.f;
}

void CIoViewFenJiaBiao::BuildPriceStatistics() {
  // The focus cell is read before the rows are deleted, because afterwards its position would be
  // lost; RestoreFocus puts it back.
  const CCellID focus = m_Grid.GetSafeHwnd() ? m_Grid.GetFocusCell() : CCellID();
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.DeleteNonFixedRows();
    m_Grid.SetScrollPos32(SB_VERT, 0);
  }
  ResetStatistics();
  const float refer = m_TradingDayInfo.GetPrevReferPrice();
  // Leaves an empty list while the reference price is unknown. OnVDataRealtimePriceUpdate calls
  // again when the price arrives.
  if (!m_pMerchXml || refer == 0.f) return;
  // Sets the growth step to 200 elements, so that new levels do not each cause a reallocation.
  m_aStatistics.SetSize(0, 200);
  for (const CTick& t : m_aTicks) {
    const float p = t.m_fPriceNew;
    // The scan keeps the levels in falling price order. With levels 10.3 and 10.1, a tick at 10.2
    // stops at index 1 and is inserted between them; a tick at 10.1 stops there too and joins the
    // existing level.
    INT_PTR at = 0;
    const INT_PTR n = m_aStatistics.GetSize();
    while (at < n && m_aStatistics[at].m_fPrice > p) ++at;
    if (at == n || m_aStatistics[at].m_fPrice != p) {
      T_TickStatistic level;
      level.m_fPrice = p;
      level.m_iColor = p > refer ? ESCRise : p < refer ? ESCFall : ESCKeep;
      m_aStatistics.InsertAt(at, level);
    }
    // Taken after the insertion, since InsertAt may move the array's storage and leave an older
    // reference dangling.
    T_TickStatistic& s = m_aStatistics[at];
    // Direction 1 counts as selling and 2 as buying. Ticks with another direction enter only the
    // totals, so the two sides may add up to less than the level's volume.
    if (t.m_eTradeDirection == 1) {
      s.m_fSellVolume += t.m_fVolume;
      s.m_fSellAmount += t.m_fAmount;
    } else if (t.m_eTradeDirection == 2) {
      s.m_fBuyVolume += t.m_fVolume;
      s.m_fBuyAmount += t.m_fAmount;
    }
    s.m_fVolume += t.m_fVolume;
    s.m_fAmount += t.m_fAmount;
    // The running maxima are the full length of the bars in the third column. They are taken from
    // the level's sum, not from the single tick.
    m_fMaxVolume = std::max(m_fMaxVolume, s.m_fVolume);
    m_fMaxAmount = std::max(m_fMaxAmount, s.m_fAmount);
  }
  // The statistics are complete even without a grid window; just the display is left out.
  if (!m_Grid.GetSafeHwnd()) return;
  // The row count follows from the number of levels, so the grid is shaped first and the cells are
  // filled last.
  LayoutGrid();
  RestoreFocus(focus);
  FillCells();
  m_Grid.Refresh();
}

// ---- layout ----

bool CIoViewFenJiaBiao::GetGroupWidth(int& iWidth) {
  // The width is measured once and kept; zero asks for a new measurement, which a skin change
  // uses. A text 84 pixels wide gives 4 * (84 + 4) = 352.
  if (m_iGroupWidth < 1 && m_hWnd) {
    CClientDC dc(this);
    const int saved = dc.SaveDC();
    dc.SelectObject(GetIoViewFontObject(0));
    const int w = dc.GetTextExtent(CString(u"宽宽宽宽宽宽")).cx;
    dc.RestoreDC(saved);
    m_iGroupWidth = 4 * (w + 4);
  }
  iWidth = m_iGroupWidth;
  return m_iGroupWidth >= 2;
}

bool CIoViewFenJiaBiao::GetStockGroupWidths(int& iTotal, int (&aWidths)[4]) {
  if (!m_hWnd) return false;
  CClientDC dc(this);
  const int saved = dc.SaveDC();
  dc.SelectObject(GetIoViewFontObject(0));
  const int w = dc.GetTextExtent(CString(u"宽宽宽宽宽")).cx;
  dc.RestoreDC(saved);
  // The last two columns are wider because they hold drawn bars. With a text width of 50 the
  // columns are 54, 54, 69 and 99, in total 276.
  aWidths[0] = w + 4;
  aWidths[1] = w + 4;
  aWidths[2] = w + 4 + static_cast<int>(0.3 * w);
  aWidths[3] = w + 4 + static_cast<int>(0.9 * w);
  iTotal = aWidths[0] + aWidths[1] + aWidths[2] + aWidths[3];
  return iTotal >= 2;
}

// Derived from the grid's columns, not from the window's width, so it describes the last layout
// until LayoutGrid has run again.
bool CIoViewFenJiaBiao::IsMultiGroup() const { return m_Grid.GetColumnCount() / 4 > 1; }

void CIoViewFenJiaBiao::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewFenJiaBiao::RecalcLayout() {
  if (!m_Grid.GetSafeHwnd()) return;
  // Read before LayoutGrid changes the columns, so that the comparison further down can notice a
  // switch between one and several groups.
  const bool multi = IsMultiGroup();
  CRect rc;
  GetClientRect(&rc);
  int gw = 0;
  if (!GetGroupWidth(gw)) gw = 100;
  // A client 800 wide with groups of 352 has room for 2. A view narrower than one group still gets
  // one.
  const int groups = std::max(1, rc.Width() / std::max(1, gw));
  if (groups > 1) {
    const LOGFONT* lf = GetIoViewFont(3);
    // The font height in a LOGFONT may be negative, so the absolute value counts.
    const int h = lf ? std::abs(static_cast<int>(lf->lfHeight)) : 14;
    m_RectTitle = rc;
    m_RectTitle.bottom = std::min<LONG>(rc.bottom, rc.top + h + 6);
    CRect grid = rc;
    grid.top = m_RectTitle.bottom;
    m_Grid.MoveWindow(&grid);
    InvalidateRect(&m_RectTitle, FALSE);
  } else {
    // With a single group the strip is empty, and OnPaint leaves early on an empty strip.
    m_RectTitle.SetRectEmpty();
    m_Grid.MoveWindow(&rc);
  }
  LayoutGrid();
  // The old scroll position means other levels once the number of groups has changed, so the list
  // starts again at the top.
  if (IsMultiGroup() != multi) m_Grid.ScrollCellToTopLeft(m_Grid.GetFixedRowCount(), 0);
  FillCells();
}

// Shapes columns and rows for the current width and returns the number of groups, or 0 if the
// client area is empty. It writes no cell texts; callers follow it with FillCells.
int CIoViewFenJiaBiao::LayoutGrid() {
  if (GetMerchReportType(m_pMerchXml) == 4) return LayoutGridStock();
  const CCellID focus = m_Grid.GetFocusCell();
  int gw = 0;
  if (!GetGroupWidth(gw)) gw = 100;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(3));
  const int headH = dc.GetTextExtent(LgTranslateText(u"IoViewFenJiaBiao_348_0", u"测试高度HHH")).cy + 10;
  const int dataH = dc.GetTextExtent(LgTranslateText(u"IoViewFenJiaBiao_349_0", u"1234567890.%")).cy + 2;
  if (old) dc.SelectObject(old);
  CRect client;
  GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return 0;
  const int groups = std::max(1, static_cast<int>(client.Width()) / gw);
  ShapeRows(groups, groups >= 2 ? headH : dataH);
  m_Grid.ExpandColumnsToFit();
  // If fitting squeezed the columns below a quarter of the group width, they are set back to that.
  // A single group then gives its last column the rest of the client, less 5 pixels.
  if (m_Grid.GetColumnWidth(0) < gw / 4) {
    for (int c = 0; c < 4 * groups; ++c) m_Grid.SetColumnWidth(c, gw / 4);
    if (groups == 1) m_Grid.SetColumnWidth(3, client.Width() - 3 * (gw / 4) - 5);
  }
  RestoreFocus(focus);
  return groups;
}

int CIoViewFenJiaBiao::LayoutGridStock() {
  const CCellID focus = m_Grid.GetFocusCell();
  int widths[4] = {25, 25, 25, 25};
  int gw = 0;
  if (!GetStockGroupWidths(gw, widths)) gw = 100;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(3));
  const int h = dc.GetTextExtent(LgTranslateText(u"IoViewFenJiaBiao_348_0", u"测试高度HHH")).cy + 10;
  if (old) dc.SelectObject(old);
  CRect client;
  GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return 0;
  const int groups = std::max(1, static_cast<int>(client.Width()) / gw);
  ShapeRows(groups, h);
  CRect gc;
  m_Grid.GetClientRect(&gc);
  // Spreads the spare width over the columns. A grid 805 wide with 2 groups of 276 has 253 left,
  // which is 31 for each of the 8 columns.
  const int extra = (gc.Width() - gw * groups) / (4 * groups);
  int sum = 0;
  for (int c = 0; c < 4 * groups; ++c) {
    m_Grid.SetColumnWidth(c, widths[c % 4] + extra);
    sum += widths[c % 4] + extra;
  }
  // The division's remainder goes to the last column, so the grid ends flush: 8 columns with 31
  // extra make 800, and the last one takes the missing 5.
  if (sum != gc.Width()) m_Grid.SetColumnWidth(4 * groups - 1, widths[3] + extra + (gc.Width() - sum));
  RestoreFocus(focus);
  return groups;
}

void CIoViewFenJiaBiao::ShapeRows(int iGroups, int iRowHeight) {
  const int n = static_cast<int>(m_aStatistics.GetSize());
  m_Grid.SetColumnCount(4 * iGroups);
  m_Grid.SetRowCount(0);
  m_Grid.SetDefCellHeight(iRowHeight);
  int rows = n, fixed = 0;
  if (iGroups >= 2) {
    // Two rows are set up provisionally so that the height of a data row can be measured in row 1;
    // the final count follows below.
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetRowCount(2);
    CRect gc;
    m_Grid.GetClientRect(&gc);
    const int visible = gc.Height() / std::max(1, m_Grid.GetRowHeight(1)) - 1;
    // the levels spread evenly over the groups, in no fewer than 50 rows unless they fill the page
    int data = 0;
    // With 20 visible rows and 2 groups, 130 levels fill the page and need 65 rows. 30 levels do
    // not, and the next line gives them 50.
    if (visible > 0 && n >= visible * iGroups) data = (n + iGroups - 1) / iGroups;
    if (data < 1) data = std::max(50, (n + iGroups - 1) / iGroups);
    rows = data + 1;
    fixed = 1;
  }
  m_Grid.SetRowCount(rows);
  m_Grid.SetFixedRowCount(fixed);
}

void CIoViewFenJiaBiao::RestoreFocus(const CCellID& Focus) {
  CCellID cell = Focus;
  // After a rebuild the grid may be smaller than the remembered cell's position, in which case the
  // focus goes to the first data cell.
  if (!m_Grid.IsValidCell(cell)) cell = m_Grid.GetTopLeftNonFixedCell();
  m_Grid.SetFocusCell(cell);
}

// ---- cells ----

namespace {

// The rows shown whole: a row cut by the bottom edge, by a pixel or more, holds
// no level (its texts would be cut off and its bar would reach over the view's
// border, and the level would not be read anywhere). A cell's rectangle holds
// its last pixel row, the client's bottom is past its own.
CCellRange WholeRows(CGridCtrl& g) {
  const CCellRange vis = g.GetVisibleNonFixedCellRange();
  if (!vis.IsValid()) return vis;
  CRect client;
  g.GetClientRect(&client);
  // The loop stops at the first visible row, so a very low grid still keeps one row even if that
  // row is cut.
  int last = vis.GetMaxRow();
  CRect rc;
  while (last > vis.GetMinRow() && g.GetCellRect(last, vis.GetMinCol(), &rc) && rc.bottom >= client.bottom) --last;
  return CCellRange(vis.GetMinRow(), vis.GetMinCol(), last, vis.GetMaxCol());
}

}  // namespace

// Maps a cell to its level for the present scroll position, or to -1 for a row that is not shown
// whole.
int CIoViewFenJiaBiao::LevelIndexOf(int iRow, int iCol) {
  const CCellRange vis = WholeRows(m_Grid);
  if (!vis.IsValid() || vis.GetMinRow() > vis.GetMaxRow()) return -1;
  if (iRow < vis.GetMinRow() || iRow > vis.GetMaxRow()) return -1;
  const int top = vis.GetMinRow(), rows = vis.GetMaxRow() - vis.GetMinRow() + 1, fixed = m_Grid.GetFixedRowCount();
  const int groups = std::max(1, m_Grid.GetColumnCount() / 4);
  // Levels run down one group and go on at the top of the next. With one fixed row, 20 whole rows
  // and 2 groups, row 1 of the second group is level 20. Scrolling down by one row moves the start
  // by 2 levels, one for each group.
  return (top - fixed) * groups + (iCol / 4) * rows + (iRow - top);
}

void CIoViewFenJiaBiao::FillCell(int iRow, int iCol, int iLevel, bool bIndex, bool bStock) {
  m_Grid.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellNormalSys));
  // Fetched after SetCellType, which may put a new cell object in this place.
  auto* cell = dynamic_cast<CGridCellNormalSys*>(m_Grid.GetCell(iRow, iCol));
  if (!cell) return;
  // The cell is first reset, since after scrolling it may still carry the text, border or bar of
  // another level.
  cell->SetBorderFlags(0, true);
  cell->m_nDisplayStyle = 0;
  cell->SetData(0);
  cell->SetText(u"");
  const int c = iCol % 4;
  const bool multi = IsMultiGroup();
  // Only a layout with several groups has a heading row; with one group row 0 is a data row.
  if (iRow == 0 && multi) {
    static const char16_t* const kKeys[4] = {u"IoViewFenJiaBiao_1069_0", nullptr, u"IoViewFenJiaBiao_1095_0", nullptr};
    CString text;
    if (c == 0) text = LgTranslateText(kKeys[0], u"价格");
    if (c == 1)
      text = bIndex ? LgTranslateText(u"IoViewFenJiaBiao_1085_0", u"成交额") : LgTranslateText(u"IoViewFenJiaBiao_1081_0", u"成交量");
    if (c == 2) text = LgTranslateText(kKeys[2], u"比例");
    if (c == 3)
      text = bStock ? LgTranslateText(u"IoViewFenJiaBiao_1105_0", u"买卖气") : LgTranslateText(u"IoViewFenJiaBiao_1100_0", u"竞买率%");
    cell->SetText(text);
    cell->SetFormat(c == 2 ? (DT_VCENTER | DT_SINGLELINE) : (DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
    cell->SetTextClr(GetIoViewColor(ESCVolumn2));
    cell->SetBorderFlags(c == 3 ? (kBorderTop | kBorderBot | kBorderRgt) : (kBorderTop | kBorderBot), true);
    return;
  }
  const LOGFONTW lf = ticks::DataFont(*this);
  cell->SetFont(&lf);
  const bool lastColumn = iCol == m_Grid.GetColumnCount() - 1;
  // A cell without a level stays blank, but keeps the line that separates the groups.
  if (iLevel < 0 || iLevel >= m_aStatistics.GetSize()) {
    if (c == 3 && multi) cell->SetBorderFlags(kBorderRgt, true);
    return;
  }
  const T_TickStatistic& s = m_aStatistics[iLevel];
  CString text;
  switch (c) {
    case 0:
      cell->SetText(Float2String(s.m_fPrice, m_iSaveDec, 0, 0, 0));
      cell->SetFormat(DT_VCENTER | DT_SINGLELINE);
      cell->SetTextPadding(15, 0, 0, 0);
      cell->SetTextClr(GetIoViewColor(s.m_iColor));
      break;
    case 1:
      if (bStock)
        text = Float2MorvaneString2(static_cast<DWORD>(m_iStyleIndex), s.m_fVolume, 0, m_iStyleIndex == 0 ? 1 : 0, 0);
      else
        text = Float2String(bIndex ? s.m_fAmount : s.m_fVolume, 0, 1, 1, 0);
      cell->SetText(text);
      cell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      cell->SetTextClr(RGB(191, 191, 0));
      break;
    case 2: {
      const float max = bIndex ? m_fMaxAmount : m_fMaxVolume;
      // The cell's text carries the share of the largest level as a fraction, not a percentage:
      // 300 of 1200 becomes 0.250000.
      float r = max > 0 ? (bIndex ? s.m_fAmount : s.m_fVolume) / max : 0.f;
      if (r < 0) r = 0;
      text.Format(u"%f", static_cast<double>(r));
      cell->SetText(text);
      cell->SetFormat(DT_VCENTER | DT_SINGLELINE);
      cell->SetTextClr(GetIoViewColor(s.m_iColor));
      cell->m_nDisplayStyle = bStock ? 5 : 1;
      break;
    }
    default:
      if (bStock) {
        // Stocks store buying volume over total as a fraction for the two-coloured style, with
        // zero volume giving 0. Other types show a percentage instead: 45 of 60 becomes 75.
        text.Format(u"%f", static_cast<double>(s.m_fVolume != 0 ? s.m_fBuyVolume / s.m_fVolume : 0.f));
        cell->SetText(text);
        cell->m_clrStyleA = GetIoViewColor(ESCBuyVolume);
        cell->m_clrStyleB = GetIoViewColor(ESCSellVolume);
        cell->m_nDisplayStyle = 6;
        if (multi && !lastColumn) cell->SetBorderFlags(kBorderRgt, true);
      } else {
        const float whole = bIndex ? s.m_fAmount : s.m_fVolume, buy = bIndex ? s.m_fBuyAmount : s.m_fBuyVolume;
        cell->SetText(Float2String(whole != 0 ? 100.f * buy / whole : 0.f, 2, 0, 0, 0));
        cell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        cell->SetTextPadding(0, 0, 15, 0);
        if (multi) cell->SetBorderFlags(kBorderRgt, true);
      }
      break;
  }
}

void CIoViewFenJiaBiao::FillCells() {
  if (!m_Grid.GetSafeHwnd()) return;
  const int columns = m_Grid.GetColumnCount();
  if (columns < 4) return;
  // Several groups need exactly one fixed row and a single group none. Any other state is a layout
  // still in progress, and nothing is written to it.
  if ((columns > 4 && m_Grid.GetFixedRowCount() != 1) || (columns == 4 && m_Grid.GetFixedRowCount() != 0)) return;
  const int type = m_pMerchXml ? GetMerchReportType(m_pMerchXml) : 4;
  const bool index = type == 3, stock = type == 4;
  if (IsMultiGroup())
    for (int c = 0; c < columns; ++c) FillCell(0, c, -1, index, stock);
  // Rows outside the whole visible ones are blanked with level -1, so their texts exist only after
  // a fill at the new scroll position.
  const CCellRange vis = WholeRows(m_Grid);
  for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r) {
    const bool shown = vis.IsValid() && r >= vis.GetMinRow() && r <= vis.GetMaxRow();
    for (int c = 0; c < columns; ++c) FillCell(r, c, shown ? LevelIndexOf(r, c) : -1, index, stock);
  }
  m_Grid.Invalidate();
}

// ---- painting ----

void CIoViewFenJiaBiao::OnPaint() {
  // Created before the early returns, because its constructor validates the update region; without
  // that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible() || ticks::RedrawHeld(*this, m_bLockRedraw)) return;
  if (m_RectTitle.Height() <= 0 || m_RectTitle.Width() <= 0) return;
  // The strip is composed in a memory bitmap and copied in one go, so the background fill is not
  // seen as flicker.
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, m_RectTitle.Width(), m_RectTitle.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CRect strip(0, 0, m_RectTitle.Width(), m_RectTitle.Height());
  mem.FillSolidRect(&strip, GetIoViewColor(ESCBackground));
  if (m_pMerchXml) {
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(GetIoViewColor(ESCVolumn2));
    CFont* oldFont = mem.SelectObject(GetIoViewFontObject(0));
    if (m_bActive) mem.FillSolidRect(2, 2, 2, 2, GetIoViewColor(ESCVolumn2));
    CRect title(strip.Width() / 2 - 100, 0, strip.Width() / 2 + 100, strip.Height());
    CString text;
    text.Format(LgTranslateText(u"IoViewFenJiaBiao_154_0", u"    [%s] %s  量价图"), m_pMerchXml->m_StrMerchCode.GetString(),
                CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml, EGMMDispFirst).GetString());
    mem.DrawText(text, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect buy(title.right + 20, 0, title.right + 60, strip.Height());
    CRect sell(buy.right + 20, 0, buy.right + 60, strip.Height());
    mem.SetTextColor(GetIoViewColor(ESCRise));
    mem.DrawText(LgConvertTS(u"买(A)"), &buy, DT_VCENTER | DT_SINGLELINE);
    mem.SetTextColor(GetIoViewColor(ESCFall));
    mem.DrawText(LgConvertTS(u"卖(B)"), &sell, DT_VCENTER | DT_SINGLELINE);
    if (oldFont) mem.SelectObject(oldFont);
  }
  dc.BitBlt(m_RectTitle.left, m_RectTitle.top, strip.Width(), strip.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the memory DC before both are destroyed at the end of the scope.
  mem.SelectObject(oldBmp);
}

BOOL CIoViewFenJiaBiao::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDBLCLK) ShowDetailWindow();
  // The page keys skip CIoViewBase and go straight to CControlBase; the double click above is
  // passed on as usual.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
      (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT))
    return CControlBase::PreTranslateMessage(pMsg);
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewFenJiaBiao::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  InvalidateRect(&m_RectTitle, FALSE);
  if (m_Grid.GetSafeHwnd()) m_Grid.SetFocus();
  UpdateFrameTitle();
}

void CIoViewFenJiaBiao::OnIoViewDeactive() {
  m_bActive = 0;
  InvalidateRect(&m_RectTitle, FALSE);
}

void CIoViewFenJiaBiao::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + m_pMerchXml->m_StrMerchName;
  (void)title;  // the page's child frame keeps no title of its own
}

void CIoViewFenJiaBiao::LockRedraw() { ticks::LockViewRedraw(*this, m_Grid, m_bLockRedraw); }

void CIoViewFenJiaBiao::UnlockRedraw() {
  if (ticks::UnlockViewRedraw(*this, m_Grid, m_bLockRedraw) && m_Grid.GetSafeHwnd()) m_Grid.Invalidate();
}

void CIoViewFenJiaBiao::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // The style index goes into the format of the stock volumes, so the texts are written anew.
  FillCells();
  m_Grid.Refresh();
  Invalidate();
}

void CIoViewFenJiaBiao::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind != 0 && iKind != 2) return;
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(0));
  // The width was measured with the old font; zero makes RecalcLayout measure it again.
  m_iGroupWidth = 0;
  RecalcLayout();
  m_Grid.Refresh();
  if (iKind == 2) {
    m_XSBVert.InitResurceId();
    m_XSBVert.Invalidate();
  }
}

// ---- the workspace element ----

bool CIoViewFenJiaBiao::FromXml(TiXmlElement* pElement) {
  ticks::T_ViewXml x;
  if (!ticks::ReadViewXml(*this, pElement, true, x)) return false;
  // The result tells whether the element could be read, not whether a merch was found: a failed
  // lookup passes null on and still returns true.
  OnVDataMerchChanged(x.iMarketId, x.StrMerchCode,
                      m_pCenterManager ? FindMerchByKey(x.iMarketId, x.StrMerchCode) : nullptr);
  return true;
}

CString CIoViewFenJiaBiao::ToXml() {
  TiXmlElement e = StartXml();
  return FinishXml(e);
}

CString CIoViewFenJiaBiao::GetDefaultXml() { return ticks::DefaultViewXml(*this); }
