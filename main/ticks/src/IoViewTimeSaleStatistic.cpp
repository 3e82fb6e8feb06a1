// The big-order statistics view: columns, block loading, server and local
// sorts, requests for the rows in sight, the grid's cells, buttons, layout
// and input.
#include "IoViewTimeSaleStatistic.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "ExcelExchange.h"
#include "FloatFormat.h"
#include "GridCellSys.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiRespPlugIn.h"
#include "NewMenu.h"
#include "RealtimePrice.h"
#include "LocaleCompare.h"
#include "PeriodButtons.h"
#include "TickViewParts.h"
#include "TicksGridLook.h"
#include "ViewFrameHost.h"

// Shows the figures of a block's merchs in a virtual grid that asks OnGetDispInfo for its cells.
// Creation posts a load message, LoadBlock fills the block list, and OnFixedRowClick on the first
// sortable column requests a server order. The answer reaches TakeNewOrder, which rebuilds the
// shown list and calls RequestVisibleData for the rows in sight; their figures return through
// OnVDataPlugInResp into m_Figures. Grid row 0 is the header, so data row r is element r - 1 of
// m_aShownMerchs. Sorting by code or name changes only the grid's row order, which is why display
// rows are translated by MerchAtRow.
IMPLEMENT_DYNCREATE(CIoViewTimeSaleStatistic, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTimeSaleStatistic, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_WM_CONTEXTMENU()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(CIoViewTimeSaleStatistic::kLoadMessage, OnLoad)
ON_MESSAGE(CIoViewTimeSaleStatistic::kBlockMenuMessage, OnBlockMenu)
ON_MESSAGE(CXScrollBar::kMsgChanged, OnScrollBarChanged)
ON_NOTIFY(LVN_GETDISPINFOW, CIoViewTimeSaleStatistic::kGridId, OnGridDispInfo)
ON_NOTIFY(NM_DBLCLK, CIoViewTimeSaleStatistic::kGridId, OnGridDblClk)
ON_NOTIFY(NM_RCLICK, CIoViewTimeSaleStatistic::kGridId, OnGridRClick)
END_MESSAGE_MAP()

CIoViewTimeSaleStatistic* CIoViewTimeSaleStatistic::s_pSorting = nullptr;

namespace {

// Registration happens during static initialization, before a view is created; the constructor
// mentions the constant only to count it as used.
const bool s_bStatisticRegistered = SetIoViewTypeClass(33395, RUNTIME_CLASS(CIoViewTimeSaleStatistic));

CString Dec2(float v) { return ticks::ShownFigure(Float2String(v, 2, 0, 1, 0)); }

// The value of a column id from a merch's record (ids of the shown table and the others).
float ValueOf(int id, const T_TickEx& t) {
  // Amounts and share counts are divided by 10000 to match the units in the captions. Net columns
  // subtract the raw values first: v[10] = 2500000 and v[11] = 1000000 give 150 for column 16.
  const float* v = t.m_afValues;
  switch (id) {
    case 3: return v[0] / 10000.f;
    case 4: return v[1] / 10000.f;
    case 5: return (v[0] - v[1]) / 10000.f;
    case 6: return v[2] / 10000.f;
    case 7: return v[3] / 10000.f;
    case 8: return v[4] / 10000.f;
    case 9: return v[5] / 10000.f;
    case 10: return v[6] / 10000.f;
    case 11: return v[7] / 10000.f;
    case 12: return v[8] / 10000.f;
    case 13: return v[9] / 10000.f;
    case 14: return v[10] / 10000.f;
    case 15: return v[11] / 10000.f;
    case 16: return (v[10] - v[11]) / 10000.f;
    case 17: return v[12] / 10000.f;
    case 18: return v[13] / 10000.f;
    case 19: return (v[12] - v[13]) / 10000.f;
    case 20: return v[14] / 10000.f;
    case 21: return v[15] / 10000.f;
    case 22: return (v[14] - v[15]) / 10000.f;
    case 23: return v[16] / 10000.f;
    case 24: return v[17] / 10000.f;
    case 25: return (v[16] - v[17]) / 10000.f;
    case 26: return v[18] / 10000.f;
    case 27: return v[19] / 10000.f;
    // The record holds turnover as a fraction, so 0.0123 becomes 1.23 percent.
    case 28: return v[23] * 100.f;
    case 29: return v[24] * 100.f;
    case 30: return v[25] * 100.f;
    case 31: return static_cast<float>(t.m_iValue27);
    case 32: return v[20] / 10000.f;
    // Shares per trade stay unscaled, as the caption counts single shares.
    case 33: return v[21];
    case 34: return (v[18] - v[19]) / 10000.f;
    // Ids 0 to 2 have no figure here; OnGetDispInfo takes them from the merch and its realtime
    // price.
    default: return 0.f;
  }
}

}  // namespace

// Drops the sort and goes back to block order, but keeps the block id and the block's merchs. The
// block list must therefore be filled before this call, or the shown list copies the old content.
void T_TimeSaleStatisticTab::Reset() {
  m_iWindowStart = 0;
  m_iRowCount = 0;
  m_iSortColumn = -1;
  m_iSortState = 0;
  m_aShownMerchs.Copy(m_aBlockMerchs);
}

// ---- columns ----

const T_TimeSaleStatisticHeader& CIoViewTimeSaleStatistic::GetHeader(int iId) {
  // clang-format off
  static const T_TimeSaleStatisticHeader s_aAll[35] = {
    {u"代码", 0, 135}, {u"名称", 1, 135}, {u"最新\n(元)", 2, 135},
    {u"超大单\n买入量\n(万股)", 3, 101}, {u"超大单\n卖出量\n(万股)", 4, 102}, {u"超大单\n净买入\n(万股)", 5, 134},
    {u"大单\n买入量\n(万股)", 6, 103}, {u"大单\n卖出量\n(万股)", 7, 104},
    {u"中单\n买入量\n(万股)", 8, 105}, {u"中单\n卖出量\n(万股)", 9, 106},
    {u"小单\n买入量\n(万股)", 10, 107}, {u"小单\n卖出量\n(万股)", 11, 108},
    {u"中小单\n买入量\n(万股)", 12, 109}, {u"中小单\n卖出量\n(万股)", 13, 110},
    {u"超大单\n买入额\n(万元)", 14, 111}, {u"超大单\n卖出额\n(万元)", 15, 112}, {u"超大单\n净额\n(万元)", 16, 119},
    {u"大单\n买入额\n(万元)", 17, 113}, {u"大单\n卖出额\n(万元)", 18, 114}, {u"大单\n净额\n(万元)", 19, 120},
    {u"中单\n买入额\n(万元)", 20, 115}, {u"中单\n卖出额\n(万元)", 21, 116}, {u"中单\n净额\n(万元)", 22, 121},
    {u"小单\n买入额\n(万元)", 23, 117}, {u"小单\n卖出额\n(万元)", 24, 118}, {u"小单\n净额\n(万元)", 25, 122},
    {u"买入\n总金额\n(万元)", 26, 123}, {u"卖出\n总金额\n(万元)", 27, 124},
    {u"超大单\n换手率\n(%)", 28, 125}, {u"大单\n换手率\n(%)", 29, 126}, {u"买入大单\n换手率\n(%)", 30, 127},
    {u"成交笔数\n(笔)", 31, 128}, {u"每笔金额\n(万元)", 32, 129}, {u"每笔股数\n(股)", 33, 130},
    {u"资金流向\n(万元)", 34, 135},
  };
  // clang-format on
  static const T_TimeSaleStatisticHeader s_None;
  // The id is the index into the table, so an entry's second number has to equal its position. An
  // unknown id gives an empty header instead of reading past the end.
  return iId >= 0 && iId < 35 ? s_aAll[iId] : s_None;
}

const std::vector<T_TimeSaleStatisticHeader>& CIoViewTimeSaleStatistic::GetColumns() {
  static const std::vector<T_TimeSaleStatisticHeader> s_aShown = [] {
    std::vector<T_TimeSaleStatisticHeader> v;
    // The list order is the column order on screen, and a column's position differs from its id:
    // position 3 shows id 16. Code that tests positions, such as the widths in UpdateColumnWidths,
    // has to follow when this list changes.
    for (int id : {0, 1, 2, 16, 5, 3, 4, 19, 6, 7, 22, 25, 12, 13, 26, 27, 32, 33, 28, 29}) v.push_back(GetHeader(id));
    return v;
  }();
  return s_aShown;
}

// 135 means that the server's period sort does not cover the column. Positions out of range give
// it too, so callers may pass a sort column of -1 unchecked.
int CIoViewTimeSaleStatistic::GetColumnSortField(int iCol) {
  const auto& cols = GetColumns();
  return iCol >= 0 && iCol < static_cast<int>(cols.size()) ? cols[static_cast<size_t>(iCol)].m_iSortField : 135;
}

// Turns the sorted position into a column id, or -1 when nothing is sorted.
int CIoViewTimeSaleStatistic::SortColumnId() const {
  const auto& cols = GetColumns();
  const int c = m_Tab.m_iSortColumn;
  return c >= 0 && c < static_cast<int>(cols.size()) ? cols[static_cast<size_t>(c)].m_iId : -1;
}

// ---- construction and creation ----

CIoViewTimeSaleStatistic::CIoViewTimeSaleStatistic() {
  (void)s_bStatisticRegistered;
  m_ReqSort.m_iMarketId = -1;
  m_ReqSort.m_bDescending = 1;
  m_ReqSort.m_iBeginPos = 0;
  m_ReqSort.m_iCount = 0;
  m_ReqSort.m_iSortType = 135;
  m_ReqSort.m_ucPeriod = 1;
  // A starting value only: OnLoad replaces it with the first valid block of the collection when
  // there is one.
  m_Tab.m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
}

CIoViewTimeSaleStatistic::~CIoViewTimeSaleStatistic() {
  // CompareCodeOrName reaches the view through this static pointer, which must not outlive it.
  if (s_pSorting == this) s_pSorting = nullptr;
  ticks::ReleaseKeySpirit(*this);
}

int CIoViewTimeSaleStatistic::OnCreate(LPCREATESTRUCT lpcs) {
  // The center manager is taken before the base class creates its part of the window.
  ticks::TakeHostCenterManager(*this);
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  ticks::InstallGridLook();
  LoadFaceFromScheme(this);
  // The controls start with an empty rectangle; RecalcLayout gives the grid its place once the
  // window has a size.
  CRect rc(0, 0, 0, 0);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x0101, this, &rc, kVScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x0100, this, &rc, kHScrollId);
  m_XSBHorz.SetScrollRange(0, 10);
  if (!m_Grid.Create(rc, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
  m_Grid.SetDefCellWidth(50);
  // In virtual mode the grid stores no cell texts and requests them by LVN_GETDISPINFOW, so
  // changed data shows up after a refresh without being written into cells.
  m_Grid.SetVirtualMode(TRUE);
  m_Grid.SetEditable(FALSE);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetTextClr(0x88F8F0);
      d->SetBackClr(0xFF000000);
      // the header's captions wrap at their line breaks
      d->SetFormat(fr && !fc ? 0x814 : 0x824);
    }
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  // The view listens to the vertical bar too, because OnScrollBarChanged has to request data for
  // rows scrolled into sight.
  m_XSBVert.AddMsgListener(m_hWnd);
  SetHScrollBar(&m_XSBHorz);
  m_Grid.SetCallBack(this);
  m_Grid.SetGridLines(0);
  m_Grid.SetListMode(TRUE);
  // Code and name stay in place while the figures scroll sideways.
  m_Grid.SetFixedColumnCount(2);
  m_Grid.SetFixedRowCount(1);
  ApplyCellFonts();
  m_Grid.SetFixedRowCount(1);
  m_Grid.DeleteNonFixedRows();
  m_Grid.SetScrollPos32(SB_VERT, 0);
  m_Grid.SetColumnCount(kColumnCount);
  UpdateColumnWidths();
  m_Grid.AutoSizeRows();
  m_Grid.Refresh();
  // Loading is posted rather than called, so it runs from the message queue after the window has
  // been created.
  PostMessage(kLoadMessage, 0, 0);
  // This timer repeats the current request for as long as the view is visible.
  SetTimer(kSortTimerId, kSortTimerPeriod, nullptr);
  CreateButtons();
  return 0;
}

void CIoViewTimeSaleStatistic::OnDestroy() {
  ticks::ReleaseKeySpirit(*this);
  CIoViewBase::OnDestroy();
}

// Cells in the fixed row or the fixed columns take font 0, the others font 2.
void CIoViewTimeSaleStatistic::ApplyCellFonts() {
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(fr || fc ? 0 : 2));
}

void CIoViewTimeSaleStatistic::CreateButtons() {
  // The period buttons and the export button share one map keyed by control id, which lets the
  // same helpers draw, press and release them.
  ticks::CreatePeriodButtons(this, m_BtnLabel, m_mapButtons, kLabelId, kFirstPeriodId, m_iPeriodDays);
  CRect client;
  GetClientRect(&client);
  // A provisional place; RecalcLayout later moves the button along with the right edge and keeps
  // its width of 64.
  CRect exp(client.right - 10 - 64, 4, client.right - 10, 36);
  CNCButton& e = m_mapButtons[kExportId];
  e.CreateButton(u"导出", &exp, this, nullptr, 1, kExportId);
  e.SetCaption(CLanguage::GetInistance().ConvertTS(u"导出", false), FALSE, FALSE);
  e.SetCheckStatus(FALSE, FALSE);
  ApplyButtonColors();
}

void CIoViewTimeSaleStatistic::ApplyButtonColors() {
  ticks::ApplyPeriodButtonColors(m_BtnLabel, m_mapButtons, GetIoViewColor(ESCBackground));
}

CNCButton* CIoViewTimeSaleStatistic::GetButton(UINT nId) { return ticks::FindButton(m_mapButtons, nId); }

void CIoViewTimeSaleStatistic::UpdateColumnWidths() {
  if (!m_Grid.GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  const int measured = dc.GetTextExtent(CString(u"测试高宽")).cx;
  if (old) dc.SelectObject(old);
  // A sample of four characters sets the width with 15 percent to spare: 100 pixels give 115,
  // while 70 would give 80 and is raised to 95.
  const int w = std::max(95, static_cast<int>(measured * 1.15));
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
    // A column of zero width is left alone, otherwise a hidden column would come back into view.
    if (m_Grid.GetColumnWidth(c) <= 0) continue;
    // Positions 11 to 13, which hold ids 25, 12 and 13, get 20 pixels more, and the name column
    // has a fixed width.
    m_Grid.SetColumnWidth(c, c >= 11 && c <= 13 ? w + 20 : c == 1 ? 160 : w);
  }
}

// ---- layout ----

void CIoViewTimeSaleStatistic::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Places the grid below the button strip and estimates how many rows fit. The grid is moved before
// data is requested or the bar updated, since both read the visible range from it.
void CIoViewTimeSaleStatistic::RecalcLayout() {
  if (!m_Grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  const int h = dc.GetTextExtent(CString(u"行高度测试")).cy;
  if (old) dc.SelectObject(old);
  const int before = m_iVisibleRowCount;
  // One more row is counted for a partly visible one: a height of 600 with a text height of 20
  // gives 31. A zero text height gives no rows instead of a division by zero.
  m_iVisibleRowCount = h > 0 ? std::max(0, rc.Height() / h + 1) : 0;
  m_Tab.m_iRowCount = m_iVisibleRowCount;
  CRect grid = rc;
  // The strip of 40 pixels must agree with the height OnPaint fills.
  grid.top = std::min(rc.bottom, rc.top + 40);
  m_Grid.MoveWindow(&grid);
  if (CNCButton* e = GetButton(kExportId)) {
    CRect b;
    e->GetRect(b);
    CRect moved(rc.right - 80 - 64, b.top, rc.right - 80, b.bottom);
    e->SetRect(&moved);
  }
  // A request is needed only when more rows came into sight; shrinking the view uncovers nothing
  // new.
  if (m_iVisibleRowCount > before && CBlockConfig::Instance()->FindBlock(m_Tab.m_iBlockId)) RequestVisibleData();
  UpdateHScrollBar();
}

// Makes another bar drive the grid, with null meaning the view's own, and returns the bar used
// until then. A bar without a window, or the one already in use, changes nothing.
CXScrollBar* CIoViewTimeSaleStatistic::SetHScrollBar(CXScrollBar* pBar) {
  CXScrollBar* old = m_pHScrollBar;
  if (!pBar) pBar = &m_XSBHorz;
  if (!pBar->GetSafeHwnd() || pBar == m_pHScrollBar) return old;
  m_pHScrollBar = pBar;
  pBar->SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(pBar, &m_XSBVert);
  pBar->AddMsgListener(m_hWnd);
  UpdateHScrollBar();
  return old;
}

// Shows the horizontal bar only when some column does not fit, and returns 1 if it is shown.
int CIoViewTimeSaleStatistic::UpdateHScrollBar() {
  if (!m_pHScrollBar || !m_pHScrollBar->GetSafeHwnd() || !m_Grid.GetSafeHwnd()) return 0;
  const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
  const int nonFixed = m_Grid.GetColumnCount() - m_Grid.GetFixedColumnCount();
  bool all = true;
  if (vis.IsValid()) {
    // a column cut at the right edge, by a pixel too, is not covered (a cell's
    // rectangle holds its last pixel column, the client's right is past its own)
    CRect client, cell;
    m_Grid.GetClientRect(&client);
    const bool lastWhole = m_Grid.GetCellRect(vis.GetMinRow(), vis.GetMaxCol(), &cell) && cell.right < client.right;
    // With 20 columns, 2 of them fixed, a visible range from 2 to 19 covers 18 when the last
    // column is whole, and the bar is hidden. A cut last column gives 17, and the bar appears.
    const int covered = vis.GetMaxCol() - vis.GetMinCol() + (lastWhole ? 1 : 0);
    all = vis.GetMinCol() == m_Grid.GetFixedColumnCount() && covered >= nonFixed;
  } else {
    CRect client;
    m_Grid.GetClientRect(&client);
    // Without data rows there is no visible range, so the column widths are added up and compared
    // with the client width.
    int width = 0;
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c) width += m_Grid.GetColumnWidth(c);
    all = width <= client.Width();
  }
  // A hidden view hides the bar as well, which matters when the bar does not belong to this view.
  const bool show = IsWindowVisible() && !all;
  m_pHScrollBar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  return show ? 1 : 0;
}

void CIoViewTimeSaleStatistic::OnHScroll(UINT, UINT, CScrollBar*) { UpdateHScrollBar(); }

// The sender's window handle in wParam tells which bar moved.
LRESULT CIoViewTimeSaleStatistic::OnScrollBarChanged(WPARAM wParam, LPARAM) {
  const HWND bar = reinterpret_cast<HWND>(wParam);
  if (bar == m_XSBVert.m_hWnd) {
    // Each movement restarts the delay, so a drag leads to one request after it pauses instead of
    // one per step.
    KillTimer(kScrollTimerId);
    SetTimer(kScrollTimerId, kScrollDelay, nullptr);
  } else if (m_pHScrollBar && bar == m_pHScrollBar->m_hWnd) {
    UpdateHScrollBar();
  }
  return 1;
}

// ---- painting ----

void CIoViewTimeSaleStatistic::OnPaint() {
  // The paint DC is created before the early returns because it validates the update region;
  // otherwise Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible() || ticks::RedrawHeld(*this, 0)) return;
  CRect rc;
  GetClientRect(&rc);
  // Only the button strip is painted here, since the grid is a child window that draws itself.
  rc.bottom = std::min(rc.bottom, rc.top + 40);
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  CMemDCEx mem(&dc, rc, 1);
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  ticks::DrawPeriodButtons(mem, m_BtnLabel, m_mapButtons);
  mem.Swap();
}

void CIoViewTimeSaleStatistic::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Fonts come first: the widths are measured with the new font, and the layout then works with
  // both. Kind 0 runs this part, kind 1 the colours, and kind 2 both along with the scroll bars'
  // resources.
  if (iKind == 0 || iKind == 2) {
    ApplyCellFonts();
    UpdateColumnWidths();
    RecalcLayout();
  }
  if (iKind == 1 || iKind == 2) {
    ApplyButtonColors();
    m_Grid.Refresh();
  }
  if (iKind == 2 && m_XSBVert.GetSafeHwnd() && m_XSBHorz.GetSafeHwnd()) {
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
    m_XSBVert.Invalidate();
    m_XSBHorz.Invalidate();
  }
  Invalidate();
}

// ---- the block ----

LRESULT CIoViewTimeSaleStatistic::OnLoad(WPARAM, LPARAM) {
  if (CBlockCollection* c = CBlockConfig::Instance()->GetBlockCollectionById(kBlockCollection)) {
    CArray<int, int> ids;
    c->GetValidBlockIdArray(ids);
    // If the collection is absent or has no valid block, the id set in the constructor remains.
    if (ids.GetSize() > 0) m_Tab.m_iBlockId = ids[0];
  }
  LoadBlock(m_Tab.m_iBlockId);
  return 0;
}

// Replaces the table's content with the merchs of a block and starts its default sort. An unknown
// id leaves the present table as it is.
void CIoViewTimeSaleStatistic::LoadBlock(int iBlockId) {
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(iBlockId);
  if (!block) return;
  // Evaluated before the tab is overwritten. Reloading the same block keeps the focus where it is,
  // but a list that was empty so far counts as changed.
  const bool changed = block->m_blockInfo.m_iBlockId != m_Tab.m_iBlockId || m_Tab.m_aBlockMerchs.GetSize() == 0;
  m_Tab.m_iBlockId = block->m_blockInfo.m_iBlockId;
  m_Tab.m_aBlockMerchs.RemoveAll();
  for (CMerch* m : block->m_blockInfo.m_aSubMerchs) m_Tab.m_aBlockMerchs.Add(m);
  m_Tab.Reset();
  // Reset has just set this count to zero, so it is restored from the layout's estimate.
  m_Tab.m_iRowCount = m_iVisibleRowCount;
  m_iRequestedFirstRow = 1;
  m_Grid.SetSortColumn(-1);
  m_Grid.DeleteNonFixedRows();
  m_Grid.SetScrollPos32(SB_VERT, 0);
  m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + static_cast<int>(m_Tab.m_aBlockMerchs.GetSize()));
  // The row order left by a local sort belongs to the previous list and would map rows to the
  // wrong merchs.
  m_Grid.ResetRowOrder();
  UpdateColumnWidths();
  m_Grid.Refresh();
  auto focusFirst = [&] {
    if (changed && m_Grid.GetRowCount() > m_Grid.GetFixedRowCount()) {
      m_Grid.SetFocusCellRC(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
      m_Grid.SetSelectedRange(1, 0, 1, m_Grid.GetColumnCount() - 1);
    }
  };
  // The first column with a server sort field is sorted as if its header had been clicked. Reset
  // left no sort column, so ToggleSortState starts with descending. The method then returns,
  // because the rows' data is requested when the new order arrives.
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
    if (GetColumnSortField(c) != 135) {
      CCellID cell(0, c);
      OnFixedRowClick(&cell);
      focusFirst();
      return;
    }
  // Reached when no column offers a server sort; the block's own order then stays and its rows are
  // requested directly.
  focusFirst();
  RequestVisibleData();
}

// Fills aIds in the order of the menu items, so an item's command is its index plus one. Zero has
// to stay free because TrackPopupMenu returns it when the menu is dismissed. With no valid block
// there is no menu, and the result is false.
bool CIoViewTimeSaleStatistic::BuildBlockMenu(CNewMenu& Menu, CArray<int, int>& aIds) {
  aIds.RemoveAll();
  CBlockCollection* c = CBlockConfig::Instance()->GetBlockCollectionById(kBlockCollection);
  if (c) c->GetValidBlockIdArray(aIds);
  if (aIds.GetSize() == 0) return false;
  Menu.CreatePopupMenu();
  for (INT_PTR i = 0; i < aIds.GetSize(); ++i)
    Menu.AppendMenu(MF_STRING | (aIds[i] == m_Tab.m_iBlockId ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                    CBlockConfig::Instance()->GetBlockName(aIds[i]));
  return true;
}

void CIoViewTimeSaleStatistic::ShowBlockMenu(int x, int y) {
  CNewMenu menu;
  CArray<int, int> ids;
  if (!BuildBlockMenu(menu, ids)) return;
  AppendLayoutItems(menu);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  const int cmd = static_cast<int>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, owner));
  // Commands from 1 to the number of blocks pick a block; larger ones are passed on as layout
  // commands, so the layout items need ids above that range.
  if (cmd >= 1 && cmd <= ids.GetSize())
    LoadBlock(ids[cmd - 1]);
  else if (cmd > 0)
    PostLayoutCommand(static_cast<UINT>(cmd));
}

CPoint CIoViewTimeSaleStatistic::UnpackMenuPoint(WPARAM wParam) {
  // signed halves: a screen left of or above the primary one gives negative values
  return CPoint(static_cast<int16_t>(wParam & 0xFFFF), static_cast<int16_t>((wParam >> 16) & 0xFFFF));
}

// Packs a screen point into the 32 bits UnpackMenuPoint reads, y in the upper half. Going through
// uint16_t keeps the sign bits of a negative x out of y: (-100, 50) becomes 0x0032FF9C, and its
// low half reads back as -100.
WPARAM CIoViewTimeSaleStatistic::PackMenuPoint(CPoint pt) {
  return static_cast<WPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(pt.y)) << 16) |
                             static_cast<uint16_t>(pt.x));
}

LRESULT CIoViewTimeSaleStatistic::OnBlockMenu(WPARAM wParam, LPARAM) {
  const CPoint pt = UnpackMenuPoint(wParam);
  ShowBlockMenu(pt.x, pt.y);
  return 0;
}

// Merchs are compared by pointer, not by code.
bool CIoViewTimeSaleStatistic::IsInBlock(CMerch* pMerch) const {
  for (CMerch* m : m_Tab.m_aBlockMerchs)
    if (m == pMerch) return true;
  return false;
}

// Lists each market of the block's merchs once, in order of first appearance. The output is
// emptied first, so an unknown block or an unsupported block type gives an empty list and 0.
int CIoViewTimeSaleStatistic::GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) {
  aOut.RemoveAll();
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_Tab.m_iBlockId);
  if (!block) return 0;
  const int type = block->m_blockInfo.GetBlockType();
  if (type != 0 && type != 1 && type != 10000 && type != 10001) return 0;
  std::vector<int> markets;
  for (CMerch* m : block->m_blockInfo.m_aSubMerchs)
    if (m && std::find(markets.begin(), markets.end(), m->m_iMarketId) == markets.end()) markets.push_back(m->m_iMarketId);
  for (int id : markets) {
    T_AttendMerchKey k;
    k.m_iMarketId = id;
    k.m_uiDataKinds = 1;
    aOut.Add(k);
  }
  return static_cast<int>(aOut.GetSize());
}

// ---- sorting ----

void CIoViewTimeSaleStatistic::ToggleSortState(int iCol) {
  if (iCol != m_Tab.m_iSortColumn) {
    m_Tab.m_iSortState = 0;
    m_Tab.m_iSortColumn = iCol;
  }
  m_Tab.m_iSortState = m_Tab.m_iSortState == 2 ? 1 : 2;
}

// From column 2 on the server sorts and the grid's own header sort is off; the first two columns
// are sorted locally by the grid.
void CIoViewTimeSaleStatistic::OnFixedRowClick(CCellID* pCell) {
  if (!pCell || pCell->col < 0 || pCell->col >= m_Grid.GetColumnCount() || pCell->row < 0 ||
      pCell->row >= m_Grid.GetRowCount())
    return;
  const int col = pCell->col;
  if (col >= 2) {
    m_Grid.SetHeaderSort(FALSE);
    const int f = GetColumnSortField(col);
    CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_Tab.m_iBlockId);
    // Of the columns without a period sort field only the price, id 2, can be sorted, and its
    // request needs the block's id and size. The test comes before ToggleSortState, so a refused
    // click leaves the current sort untouched.
    if (f == 135 && (GetColumns()[static_cast<size_t>(col)].m_iId != 2 || !block)) return;
    ToggleSortState(col);
    const BOOL descending = m_Tab.m_iSortState == 1 ? 0 : 1;
    if (f == 135) {
      // The price order comes from a block report covering the whole block, since it is not among
      // the period sorts.
      m_ReqBlockReport.m_iMarketId = block->m_blockInfo.m_iBlockId;
      m_ReqBlockReport.m_eSortField = 3;
      m_ReqBlockReport.m_iStartPos = 0;
      m_ReqBlockReport.m_iCount = static_cast<int32_t>(block->m_blockInfo.m_aSubMerchs.GetSize());
      m_ReqBlockReport.m_bDescending = descending;
    } else {
      m_ReqSort.m_iMarketId = m_Tab.m_iBlockId;
      m_ReqSort.m_iBeginPos = m_Tab.m_iWindowStart;
      m_ReqSort.m_iCount = m_iVisibleRowCount;
      m_ReqSort.m_iSortType = f;
      m_ReqSort.m_bDescending = descending;
    }
    RequestSort(false);
    return;
  }
  // Going from a server sort to a local one puts block order back first. With the sort column at
  // -1, a server answer still on its way is dropped by OnPeriodSortResp and
  // OnVDataReportInBlockUpdate and cannot disturb the local order.
  if (IsServerSortActive()) {
    m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + static_cast<int>(m_Tab.m_aBlockMerchs.GetSize()));
    m_Tab.m_aShownMerchs.Copy(m_Tab.m_aBlockMerchs);
    m_Tab.m_iSortState = 0;
    m_Tab.m_iSortColumn = -1;
    m_ReqSort.m_iSortType = 135;
    m_Grid.ResetRowOrder();
    m_Grid.SetSortColumn(-1);
    m_Grid.EnsureVisible(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
  }
  m_Grid.SetVirtualCompare(&CIoViewTimeSaleStatistic::CompareCodeOrName);
  m_Grid.SetHeaderSort(TRUE);
  // The compare function is static and gets just two row numbers, so the view is passed through
  // s_pSorting for the duration of the sort and cleared right after it.
  s_pSorting = this;
  m_Grid.CGridCtrl::OnFixedRowClick(*pCell, CPoint(0, 0));
  s_pSorting = nullptr;
  m_Grid.Refresh();
  // Sorting brought other merchs into sight, and their figures have to be requested.
  RequestVisibleData();
}

// Tells whether the first row sorts strictly before the second. The rows are numbered from 1 and
// index the shown list; a missing merch or view counts as equal, which keeps the ordering
// consistent.
bool CIoViewTimeSaleStatistic::CompareCodeOrName(int iRow1, int iRow2) {
  CIoViewTimeSaleStatistic* v = s_pSorting;
  if (!v) return false;
  const CArray<CMerch*>& shown = v->m_Tab.m_aShownMerchs;
  auto at = [&](int r) { return r >= 1 && r - 1 < shown.GetSize() ? shown[r - 1] : nullptr; };
  CMerch *a = at(iRow1), *b = at(iRow2);
  if (!a || !b) return false;
  CGridCtrl* g = CGridCtrl::GetSortingGrid();
  const int col = g ? g->GetSortingColumn() : v->m_Grid.GetSortColumn();
  const CString* x = nullptr;
  const CString* y = nullptr;
  if (col == 0) {
    x = &a->m_StrMerchCode;
    y = &b->m_StrMerchCode;
  } else if (col == 1) {
    x = &a->m_StrMerchName;
    y = &b->m_StrMerchName;
  } else {
    return false;  // equal: a strict ordering for any column
  }
  // A failed comparison returns 0, which is not CSTR_LESS_THAN and so reads as not less.
  return ::CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, *x, x->GetLength(), *y, y->GetLength()) == CSTR_LESS_THAN;
}

// Sends the request that fits the sorted column, and does nothing without an active server sort.
void CIoViewTimeSaleStatistic::RequestSort(bool bForce) {
  if (!IsServerSortActive()) return;
  const int f = GetColumnSortField(m_Tab.m_iSortColumn);
  if (f != 135) {
    // Market, range and period are set here for each request, while sort type and direction remain
    // from OnFixedRowClick. OnPeriodSortResp expects the market -1 in the answer.
    m_ReqSort.m_iMarketId = -1;
    m_ReqSort.m_iBeginPos = 0;
    m_ReqSort.m_iCount = -1;
    m_ReqSort.m_ucPeriod = static_cast<uint32_t>(m_iPeriodDays);
    DoRequestViewData(&m_ReqSort, bForce, true);
  } else if (SortColumnId() == 2) {
    DoRequestViewData(&m_ReqBlockReport, bForce, true);
  }
}

// Puts the ranked merchs first and appends the rest in block order. A match is taken out of the
// rest, so repeated and foreign merchs drop out: block A B C D ranked as C X A C gives C A B D.
// The result always has as many entries as the block, in line with the grid's row count.
void CIoViewTimeSaleStatistic::TakeNewOrder(const CArray<CMerch*>& aRanked, bool bAscending) {
  CArray<CMerch*> rest;
  rest.Copy(m_Tab.m_aBlockMerchs);
  CArray<CMerch*> order;
  for (CMerch* m : aRanked)
    for (INT_PTR i = 0; i < rest.GetSize(); ++i)
      if (rest[i] == m) {
        order.Add(m);
        rest.RemoveAt(i);
        break;
      }
  order.Append(rest);
  m_Tab.m_aShownMerchs.Copy(order);
  // The server order is already in the shown list; a row order left in the grid would be applied
  // on top of it.
  m_Grid.ResetRowOrder();
  m_Grid.SetSortColumn(m_Tab.m_iSortColumn);
  m_Grid.SetSortAscending(bAscending ? TRUE : FALSE);
  // Called after the shown list is replaced, because MerchAtRow reads that list to find the
  // visible merchs.
  RequestVisibleData();
  m_Grid.Refresh();
}

void CIoViewTimeSaleStatistic::OnPeriodSortResp(const CMmiRespPeriodMerchSort& Resp) {
  if (!IsServerSortActive() || GetColumnSortField(m_Tab.m_iSortColumn) == 135) return;
  // An answer must match the latest request in sort type, direction and period. After two quick
  // clicks on one header, the descending answer is dropped because ascending is now wanted.
  if (Resp.m_iMarketId != -1 || Resp.m_iSortType != m_ReqSort.m_iSortType ||
      (Resp.m_bDescending != 0) != (m_ReqSort.m_bDescending != 0) ||
      static_cast<int>(Resp.m_ucPeriod) != static_cast<int>(m_ReqSort.m_ucPeriod))
    return;
  CArray<CMerchKey> keys;
  keys.Copy(Resp.m_aMerchKeys);
  CArray<CMerch*> merchs;
  MerchKeysToMerchs(keys, merchs, true);
  TakeNewOrder(merchs, Resp.m_bDescending == 0);
}

// The counterpart of OnPeriodSortResp for the price column. Beyond block, field, direction and
// start, the answer must cover at least the requested count, so a partial ranking is not taken.
void CIoViewTimeSaleStatistic::OnVDataReportInBlockUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart,
                                                          int iCount, const CArray<CMerch*, CMerch*>& aMerchs) {
  if (!IsServerSortActive() || GetColumnSortField(m_Tab.m_iSortColumn) != 135 || SortColumnId() != 2) return;
  const CMmiReqBlockReport& q = m_ReqBlockReport;
  if (iBlockId != q.m_iMarketId || iSortField != q.m_eSortField || (bDescending != 0) != (q.m_bDescending != 0) ||
      iStart != q.m_iStartPos || iCount < q.m_iCount)
    return;
  CArray<CMerch*> merchs;
  for (CMerch* m : aMerchs) merchs.Add(m);
  TakeNewOrder(merchs, bDescending == 0);
}

// ---- data for the rows in sight ----

CMerch* CIoViewTimeSaleStatistic::MerchAtRow(int iRow) const {
  // A local sort makes display row and data row differ, and the grid's row order translates
  // between them; where it has no entry, the row stands for itself. Data row 1 is element 0, so
  // the header row gives null.
  int data = iRow;
  if (!m_Grid.GetRowOrderAt(iRow, &data)) data = iRow;
  if (data < 1 || data - 1 >= m_Tab.m_aShownMerchs.GetSize()) return nullptr;
  return m_Tab.m_aShownMerchs[data - 1];
}

// Requests figures, pushes and prices for the merchs in sight. It depends on the grid's current
// scroll position and on the shown list, so both must be settled before the call.
void CIoViewTimeSaleStatistic::RequestVisibleData() {
  if (!m_Grid.GetSafeHwnd()) return;
  const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
  if (!vis.IsValid()) return;
  // Five rows below the visible ones are included, up to the end of the block. Rows count from 1,
  // so in a block of 100 a last visible row of 30 gives 35, and one of 98 gives 100.
  const int last = std::min(vis.GetMaxRow() + 5, static_cast<int>(m_Tab.m_aBlockMerchs.GetSize()));
  std::vector<CMerch*> merchs;
  for (int r = vis.GetMinRow(); r <= last; ++r)
    if (CMerch* m = MerchAtRow(r)) merchs.push_back(m);
  // The price request below takes its main key from the first merch, so the list must not be
  // empty.
  if (merchs.empty()) return;
  CArray<CSmartAttendMerch, CSmartAttendMerch&> attend;
  for (CMerch* m : merchs) {
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;
    attend.Add(a);
  }
  SetAttendMerchs(attend);
  CMmiReqPeriodTickEx figures;
  CMmiReqPushPlugInMerchData push;
  if (!CTimeSalePeriodData::BuildFigureRequests(merchs, m_iPeriodDays, figures, push)) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = merchs[0]->m_iMarketId;
  price.m_StrMerchCode = merchs[0]->m_StrMerchCode;
  // The price request carries one merch as its main key and the others as attachments, hence the
  // start at 1.
  for (size_t i = 1; i < merchs.size(); ++i) price.m_aAttachMerchs.Add(CMerchKey(merchs[i]->m_iMarketId, merchs[i]->m_StrMerchCode));
  DoRequestViewData(&figures, false, true);
  DoRequestViewData(&push, false, true);
  DoRequestViewData(&price, false, true);
  ++m_iVisibleRequests;
}

// Under a server sort a new period can change the ranking, so the order is requested first and
// TakeNewOrder then asks for the visible rows. Otherwise the figures are requested directly.
void CIoViewTimeSaleStatistic::SetPeriodDays(int iDays) {
  m_iPeriodDays = iDays;
  if (IsServerSortActive())
    RequestSort(false);
  else
    RequestVisibleData();
}

void CIoViewTimeSaleStatistic::OnVDataForceUpdate() {
  if (IsServerSortActive()) RequestSort(true);
  // The rows in sight are requested at once too, without waiting for the sort's answer.
  RequestVisibleData();
}

void CIoViewTimeSaleStatistic::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  // A plug-in message is tried as a sort answer first and only then as figures for the current
  // period; one that is neither is ignored.
  if (const CMmiRespPeriodMerchSort* r = CTimeSalePeriodData::SortAnswerOf(pMsg)) {
    OnPeriodSortResp(*r);
    return;
  }
  CMmiRespPeriodTickEx local;
  const auto* records = CTimeSalePeriodData::FiguresOf(pMsg, m_iPeriodDays, local);
  if (!records) return;
  // The filter keeps records of merchs outside the block out of the store.
  const std::vector<CMerch*> stored =
      m_Figures.Store(m_pCenterManager, *records, [&](CMerch* m) { return IsInBlock(m); });
  // One refresh redraws the whole grid, so the search ends at the first stored merch that is
  // shown.
  for (CMerch* m : stored)
    for (CMerch* s : m_Tab.m_aShownMerchs)
      if (s == m) {
        m_Grid.Refresh();
        return;
      }
}

// Redraws a single price cell if the merch is in sight. The price column is looked up by its id,
// so it may move in the column list.
void CIoViewTimeSaleStatistic::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !m_Grid.GetSafeHwnd()) return;
  const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
  if (!vis.IsValid()) return;
  int priceCol = -1;
  const auto& cols = GetColumns();
  for (size_t c = 0; c < cols.size(); ++c)
    if (cols[c].m_iId == 2) priceCol = static_cast<int>(c);
  // up to the last visible row, that row included (a row cut at the bottom shows its price too)
  for (int r = vis.GetMinRow(); r <= vis.GetMaxRow(); ++r)
    if (MerchAtRow(r) == pMerch) {
      m_Grid.RedrawCellRC(r, priceCol);
      return;
    }
}

// ---- cells ----

void CIoViewTimeSaleStatistic::OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  // The row in the request is a data row, already translated from the display order.
  OnGetDispInfo(reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item);
}

// Fills text, colour and format for one cell, and is the common source for drawing and for
// GetCellText. Rows and columns out of range leave the text untouched.
void CIoViewTimeSaleStatistic::OnGetDispInfo(T_GridItemEx& Item) {
  Item.lParam = 0;
  const auto& cols = GetColumns();
  const int r = Item.row, c = Item.col;
  if (c < 0 || c >= static_cast<int>(cols.size())) return;
  const T_TimeSaleStatisticHeader& head = cols[static_cast<size_t>(c)];
  const UINT right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (r == 0) {
    Item.nFormat = c >= 2 ? (DT_RIGHT | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX) : (DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
    Item.crFgClr = GetIoViewColor(ESCVolumn2);
    Item.lParam = head.m_iId;
    Item.strText = LgConvertTS(head.m_StrCaption);
    return;
  }
  if (r < 0 || r - 1 >= m_Tab.m_aShownMerchs.GetSize()) return;
  CMerch* m = m_Tab.m_aShownMerchs[r - 1];
  // Set before the null test, so a row without a merch still carries its number.
  Item.lParam = r;
  if (!m) return;
  Item.rcTextPadding.SetRect(c == 0 ? 10 : 0, 0, c >= 2 ? 6 : 0, 0);
  const T_TickEx& t = m_Figures.Get(m);
  const CRealtimePrice* price = m->m_pRealtimePrice;
  // This text stays when the price column has no realtime price record.
  Item.strText = u" -";
  // The share quantities, ids 3 to 13, have their own default colour; the cases below may replace
  // it.
  Item.crFgClr = head.m_iId >= 3 && head.m_iId <= 13 ? GetIoViewColor(ESCVolumn2) : GetIoViewColor(ESCText);
  // Zero passes both tests and keeps the default colour.
  auto signColour = [&](float v) {
    if (v > 0) Item.crFgClr = GetIoViewColor(ESCRise);
    if (v < 0) Item.crFgClr = GetIoViewColor(ESCFall);
  };
  switch (head.m_iId) {
    case 0:
      Item.strText = m->m_StrMerchCode;
      Item.crFgClr = GetIoViewColor(ESCProductCode);
      break;
    case 1:
      // The other name is used only when the language is not Chinese and that name is filled in.
      Item.strText = CLanguage::GetInistance().IsChinese() || m->m_StrMerchNameTc.IsEmpty() ? m->m_StrMerchName
                                                                                            : m->m_StrMerchNameTc;
      break;
    case 2:
      if (price) {
        Item.strText = Dec2(price->m_fPriceNew);
        // A price of zero keeps the default colour; compared with the previous close it would look
        // like a fall.
        if (price->m_fPriceNew != 0) {
          if (price->m_fPriceNew > price->m_fPricePrevClose) Item.crFgClr = GetIoViewColor(ESCRise);
          if (price->m_fPriceNew < price->m_fPricePrevClose) Item.crFgClr = GetIoViewColor(ESCFall);
        }
      }
      break;
    case 5: case 16: case 19: case 22: case 25: {
      const float v = ValueOf(head.m_iId, t);
      Item.strText = Dec2(v);
      signColour(v);
      break;
    }
    // Total buying and total selling have fixed colours, because the column itself gives the
    // direction and the value's sign does not.
    case 26:
      Item.strText = Dec2(ValueOf(26, t));
      Item.crFgClr = GetIoViewColor(ESCRise);
      break;
    case 27:
      Item.strText = Dec2(ValueOf(27, t));
      Item.crFgClr = GetIoViewColor(ESCFall);
      break;
    default: Item.strText = Dec2(ValueOf(head.m_iId, t)); break;
  }
  Item.nFormat = c >= 2 ? right : 0x824;
}

// Takes a display row, so it is translated to the data row OnGetDispInfo expects.
CString CIoViewTimeSaleStatistic::GetCellText(int iRow, int iCol) {
  T_GridItemEx item;
  int data = iRow;
  if (!m_Grid.GetRowOrderAt(iRow, &data)) data = iRow;
  item.row = data;
  item.col = iCol;
  OnGetDispInfo(item);
  return item.strText;
}

// ---- input ----

void CIoViewTimeSaleStatistic::OnIoViewActive() {
  if (m_Grid.GetSafeHwnd()) m_Grid.SetFocus();
  m_bActive = IsActiveIoView() ? 1 : 0;
}

// The selected row decides; without a selection, or with one on the header row, the last merch set
// from outside is returned.
CMerch* CIoViewTimeSaleStatistic::GetIoViewMerch() {
  const CCellRange sel = m_Grid.GetSafeHwnd() ? m_Grid.GetSelectedCellRange() : CCellRange();
  if (sel.IsValid())
    if (CMerch* m = MerchAtRow(sel.GetMinRow())) return m;
  return m_pMerchXml;
}

void CIoViewTimeSaleStatistic::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // over shown rows the chosen merch is the view's: its row selected where listed, else none
  if (pMerch && m_Grid.GetSafeHwnd() && m_Grid.GetRowCount() > m_Grid.GetFixedRowCount()) {
    // The old selection is cleared first, so a merch that is not listed leaves no row selected.
    m_Grid.ResetSelectedRange();
    LocateMerch(pMerch);
    m_Grid.Invalidate();
  }
  // Only the stored merch is skipped when it is unchanged; the row above is selected again in
  // either case.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

// Looks for the neighbour in display order first, without wrapping. At an end of the list, or for
// a merch not listed, it goes on to the block's order and then to the base class.
CMerch* CIoViewTimeSaleStatistic::FindNextMerch(CMerch* pMerch, int bPrevious) {
  auto neighbour = [&](const CArray<CMerch*>& list, bool wrap) -> CMerch* {
    const INT_PTR n = list.GetSize();
    for (INT_PTR i = 0; i < n; ++i)
      if (list[i] == pMerch) {
        INT_PTR j = bPrevious ? i - 1 : i + 1;
        // Adding n keeps the index from going negative: with n = 5, stepping back from 0 gives 4,
        // and stepping on from 4 gives 0.
        if (wrap) j = (j + n) % n;
        return j >= 0 && j < n ? list[j] : nullptr;
      }
    return nullptr;
  };
  // the grid's own order when it sorted by code or name
  CArray<CMerch*> shown;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) shown.Add(MerchAtRow(r));
  if (CMerch* m = neighbour(shown, false)) return m;
  // Wrapping around is limited to an unsorted table, where block order and display order agree.
  if (!IsServerSortActive() && m_Grid.GetSortColumn() < 0)
    if (CMerch* m = neighbour(m_Tab.m_aBlockMerchs, true)) return m;
  return CIoViewBase::FindNextMerch(pMerch, bPrevious);
}

// Scrolls to the merch's row and selects it across all columns; nothing changes if it is not
// listed.
void CIoViewTimeSaleStatistic::LocateMerch(CMerch* pMerch) {
  for (int r = 1; r < m_Grid.GetRowCount(); ++r)
    if (MerchAtRow(r) == pMerch) {
      m_Grid.EnsureVisible(r, 0);
      const CCellID focus = m_Grid.GetFocusCell();
      // The focus changes its row but keeps its column, and is not created where none existed.
      if (focus.IsValid()) m_Grid.SetFocusCellRC(r, focus.col);
      m_Grid.SetSelectedRange(r, 0, r, m_Grid.GetColumnCount() - 1, TRUE);
      return;
    }
}

// Takes a display row and ignores the header, rows past the end, empty rows and a missing host.
void CIoViewTimeSaleStatistic::ShowRowMerch(int iRow) {
  if (iRow < m_Grid.GetFixedRowCount() || iRow >= m_Grid.GetRowCount()) return;
  CMerch* m = MerchAtRow(iRow);
  if (CViewFrameHost* h = CViewFrameHost::Get(); m && h) h->OnSelectMerch(m->m_iMarketId, m->m_StrMerchCode);
}

BOOL CIoViewTimeSaleStatistic::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The flags must match exactly, so a held key, which carries the previous-state bit, does not
  // open the merch again and again.
  if (!IsWindowVisible() || nChar != VK_RETURN || nRepCnt != 1 || (nFlags != 28 && nFlags != 284)) return 0;
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  if (!sel.IsValid() || sel.GetMinRow() < m_Grid.GetFixedRowCount() || !MerchAtRow(sel.GetMinRow())) return 0;
  ShowRowMerch(sel.GetMinRow());
  return 1;
}

void CIoViewTimeSaleStatistic::OnGridDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  ShowRowMerch(reinterpret_cast<const NM_GRIDVIEW*>(pHdr)->iRow);
}

void CIoViewTimeSaleStatistic::OnGridRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CPoint pt;
  ::GetCursorPos(&pt);
  // The menu runs its own message loop, so it is opened by a posted message after the grid's
  // notification has returned.
  PostMessage(kBlockMenuMessage, PackMenuPoint(pt), 0);
}

void CIoViewTimeSaleStatistic::OnLButtonDown(UINT nFlags, CPoint pt) {
  // the export button takes no check
  if (!ticks::PressButtonAt(*this, m_mapButtons, pt, kExportId)) CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewTimeSaleStatistic::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (!ticks::ReleaseButtonAt(*this, m_mapButtons, pt)) CIoViewBase::OnLButtonUp(nFlags, pt);
}

BOOL CIoViewTimeSaleStatistic::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (m_mapButtons.count(id)) {
    if (id >= kFirstPeriodId && id < kFirstPeriodId + 4) {
      // The button's offset from the first id is the index of its period: the third button, offset
      // 2, takes kPeriods[2]. The range test keeps the index between 0 and 3.
      SetPeriodDays(ticks::kPeriods[id - kFirstPeriodId]);
      return TRUE;
    }
    if (id == kExportId) {
      ExportGridToExcel(&m_Grid, nullptr, CString(), CString(u"大单统计"), CString(), CString(), 1, 0);
      return TRUE;
    }
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewTimeSaleStatistic::OnTimer(UINT_PTR nIDEvent) {
  // The scroll timer fires once per pause, so it is stopped even when the view is hidden.
  if (nIDEvent == kScrollTimerId) KillTimer(kScrollTimerId);
  if (IsWindowVisible()) {
    if (nIDEvent == kSortTimerId) {
      // Without force, the periodic call repeats the sort request; the rows' figures follow when
      // its answer arrives.
      if (IsServerSortActive())
        RequestSort(false);
      else
        RequestVisibleData();
    } else if (nIDEvent == kScrollTimerId) {
      const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
      // compared with the first row of the last request: the window start lies ten rows above it
      if (vis.IsValid() && vis.GetMinRow() != m_iRequestedFirstRow) {
        m_iRequestedFirstRow = vis.GetMinRow();
        // With one fixed row, a first visible row of 20 gives a window start of 10; a row of 5
        // would give -5 and is held at 0.
        m_Tab.m_iWindowStart = std::max(0, vis.GetMinRow() - m_Grid.GetFixedRowCount() - 9);
        RequestVisibleData();
      }
    }
  }
  CIoViewBase::OnTimer(nIDEvent);
}
