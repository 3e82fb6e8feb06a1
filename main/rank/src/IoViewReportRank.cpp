// The ranking board: requests, answers, the virtual grid, the title and the
// workspace element.
#include "IoViewReportRank.h"

#include <cstring>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "BoardOrder.h"
#include "DefaultElement.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "MainFrm.h"
#include "Merch.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"

// Shows the stocks of one block ranked by one figure, in a three-column grid below a title. A
// change of block or header goes through SetBlock to RequestRankData, which keeps its request in
// m_Req. OnVDataBlockReportUpdate accepts only an answer that fits m_Req, fills m_aShown from it,
// rebuilds the grid and subscribes to the shown stocks. The grid holds no text of its own:
// OnGridDispInfo reads m_aShown by row, so the array and the grid's row count must change
// together. Price updates then reorder or redraw rows, while timers repeat the ranking request.
IMPLEMENT_DYNCREATE(CIoViewReportRank, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewReportRank, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(CIoViewReportRank::kFirstMessage, OnFirstRequest)
ON_NOTIFY(LVN_GETDISPINFOW, CIoViewReportRank::kGridId, OnGridDispInfo)
ON_NOTIFY(NM_DBLCLK, CIoViewReportRank::kGridId, OnGridDblClk)
END_MESSAGE_MAP()

namespace {

// The bool exists only so that the registration call runs during static initialisation, before a
// view of this type is asked for by its number.
const bool s_bRankRegistered = SetIoViewTypeClass(33369, RUNTIME_CLASS(CIoViewReportRank));

// A function-local static is built on first use, so the table can be reached from other static
// initialisers whatever order they run in.
CArray<CIoViewReportRank::T_Header>& HeaderTable() {
  static CArray<CIoViewReportRank::T_Header> s_table;
  return s_table;
}

}  // namespace

// The table is filled on the first call and not changed afterwards, so references into it stay
// valid. Row 0 is the header a new board starts with, and SetHeaderByIndex takes positions in this
// order.
const CArray<CIoViewReportRank::T_Header>& CIoViewReportRank::GetHeaders() {
  CArray<T_Header>& t = HeaderTable();
  if (t.GetSize() == 0) {
    // One sort field can serve two headers that differ only in direction: field 0 is the rise
    // ranking with desc 1 and the fall ranking with desc 0. FromXml finds a header by this pair,
    // so a new row needs a pair of its own.
    const struct {
      const char16_t* title;
      int field, desc;
    } rows[] = {{u"今日涨幅排名", 0, 1},   {u"今日跌幅排名", 0, 0},   {u"今日振幅排名", 15, 1},
                {u"5分钟涨速排名", 2, 1},  {u"5分钟跌速排名", 2, 0},  {u"今日量比排名", 16, 1},
                {u"今日委比前排名", 17, 1}, {u"今日委比后排名", 17, 0}, {u"今日总金额排名", 14, 1}};
    for (const auto& r : rows) {
      T_Header h;
      h.m_iSortField = r.field;
      h.m_bDescending = r.desc;
      h.m_StrTitle = r.title;
      t.Add(h);
    }
  }
  return t;
}

// The block id taken here may not resolve yet; OnFirstRequest checks it again once the window
// exists.
CIoViewReportRank::CIoViewReportRank() : m_Grid(0, 0, 0, 0) {
  m_Header = GetHeaders()[0];
  m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
  m_iScreenHeight = GetSystemMetrics(SM_CYSCREEN);
}

// Repeats the removal done in OnDestroy, for a board that is deleted without its window having
// been destroyed, so that the configuration keeps no pointer to it.
CIoViewReportRank::~CIoViewReportRank() { CBlockConfig::Instance()->RemoveListener(this); }

// Screens lower than 900 pixels take font 1, others font 0. BoardLogFont must pick the same index:
// the row height is measured with this CFont, while the cells are drawn with that LOGFONT.
CFont* CIoViewReportRank::BoardFont() { return GetIoViewFontObject(m_iScreenHeight < 900 ? 1 : 0); }
const LOGFONT* CIoViewReportRank::BoardLogFont() { return GetIoViewFont(m_iScreenHeight < 900 ? 1 : 0); }

int CIoViewReportRank::OnCreate(LPCREATESTRUCT lpcs) {
  if (!m_pCenterManager)
    if (CQintorDoc* doc = GetAppDocument()) SetCenterManager(doc->m_pAbsCenterManager);
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // The grid starts with an empty rectangle; RecalcLayout gives it its place when the view is
  // sized.
  const CRect empty(0, 0, 0, 0);
  if (m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
    // OnGridDispInfo casts the default cell to CGridCellSymbol to set its sign flags; with another
    // cell type the cast gives null and the flags are skipped.
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSymbol));
    m_Grid.SetDefCellWidth(50);
    // In virtual mode the grid asks for each cell's content through LVN_GETDISPINFOW instead of
    // storing it.
    m_Grid.SetVirtualMode(TRUE);
    m_Grid.SetEditable(FALSE);
    CGridDefaultCell* corner = m_Grid.GetDefaultCell(FALSE, FALSE);
    corner->SetTextClr(0xff000000);
    corner->SetBackClr(0xff000000);
    // The two flags select fixed or scrolling rows and columns, so the loops reach all four
    // default cells.
    for (BOOL fr : {FALSE, TRUE})
      for (BOOL fc : {FALSE, TRUE}) {
        m_Grid.GetDefaultCell(fr, fc)->SetFormat(2084);
        m_Grid.GetDefaultCell(fr, fc)->SetFont(BoardLogFont());
      }
    m_Grid.SetGridLines(0);
    m_Grid.SetFixedRowCount(0);
    m_Grid.SetFixedColumnCount(0);
    m_Grid.SetSingleRowSelection(TRUE);
  }
  // Posted rather than called, so the first request runs from the message loop after creation has
  // finished.
  PostMessage(kFirstMessage, 0, 0);
  SetTimer(kRefreshTimer, kRefreshPeriod, nullptr);
  CBlockConfig::Instance()->AddListener(this);
  return 0;
}

LRESULT CIoViewReportRank::OnFirstRequest(WPARAM, LPARAM) {
  // a board made before the block configuration was read takes its default now
  if (!CBlockConfig::Instance()->FindBlock(m_iBlockId))
    m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
  // Called even when the id has not changed, because SetBlock is what sends the request. If the id
  // still resolves to no block, nothing is sent.
  SetBlock(m_iBlockId);
  return 0;
}

void CIoViewReportRank::OnDestroy() {
  SetKeySpiritOwner(false, 6);
  CBlockConfig::Instance()->RemoveListener(this);
  CIoViewBase::OnDestroy();
}

// ---- hosts ----

void CIoViewReportRank::SetBlock(int iBlockId) {
  // An unknown id leaves the board as it was. The id stored is the one the found block carries,
  // not the argument, so requests and later lookups use the block's own id.
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(iBlockId);
  if (!block) return;
  m_iBlockId = block->m_blockInfo.m_iBlockId;
  // Subscriptions end here, but m_aShown is kept, so the previous rows stay on the board until an
  // answer is accepted.
  ClearAttendMerchs();
  RequestRankData(true);
  if (m_hWnd) Invalidate();
}

void CIoViewReportRank::SetHeader(const T_Header& Header) {
  // Going through SetBlock with the current id sends a forced request for the new order.
  m_Header = Header;
  SetBlock(m_iBlockId);
}

bool CIoViewReportRank::SetHeaderByIndex(int iIndex) {
  const CArray<T_Header>& t = GetHeaders();
  // An index outside the table changes nothing and returns false.
  if (iIndex < 0 || iIndex >= t.GetSize()) return false;
  SetHeader(t[iIndex]);
  return true;
}

void CIoViewReportRank::SetShowBlockName(bool bShow) {
  const int v = bShow ? 1 : 0;
  if (v == m_bShowBlockName) return;
  m_bShowBlockName = v;
  if (m_hWnd) Invalidate();
}

CMerch* CIoViewReportRank::GetSelectedMerch() {
  if (!m_Grid.m_hWnd) return nullptr;
  // With no fixed rows, a grid row is also an index into m_aShown. An empty selection gives a
  // negative row, and a selection past the end of the list gives null.
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  if (sel.GetMinRow() < 0 || sel.GetMinCol() < 0) return nullptr;
  return sel.GetMinRow() < m_aShown.GetSize() ? m_aShown[sel.GetMinRow()] : nullptr;
}

bool CIoViewReportRank::OpenSelectedMerch() {
  CMerch* m = GetSelectedMerch();
  if (!m) return false;
  // The cast gives null when the main window is not a CMainFrame, and the method then returns
  // false.
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return frame && frame->ShowMerch(m, this) != 0;
}

bool CIoViewReportRank::GetVisibleRowCols(int& iRows, int& iCols) {
  // Both counts are zeroed first, so a caller that ignores a false result still reads 0 by 0.
  iRows = iCols = 0;
  if (!m_Grid.m_hWnd) return false;
  const CCellRange r = m_Grid.GetVisibleNonFixedCellRange();
  if (!r.IsValid()) return false;
  iRows = r.GetRowSpan();
  iCols = r.GetColSpan();
  return true;
}

bool CIoViewReportRank::SelectRow(int iRow, int iCol, bool bFocus) {
  if (!m_Grid.m_hWnd) return false;
  const CCellRange r = m_Grid.GetVisibleNonFixedCellRange();
  // Only a cell already in view can be selected; the method does not scroll to reach one. iCol
  // places the focus, while the selection spans the whole row.
  if (!r.IsValid() || !r.InRange(iRow, iCol)) return false;
  if (bFocus) m_Grid.SetFocus();
  m_Grid.SetFocusCellRC(iRow, iCol);
  m_Grid.SetSelectedCellRange(CCellRange(iRow, 0, iRow, m_Grid.GetColumnCount() - 1));
  return true;
}

bool CIoViewReportRank::GetFocusCell(int& iRow, int& iCol) {
  // Without a grid window the cell is -1, -1, so both outputs are set on each path.
  const CCellID c = m_Grid.m_hWnd ? m_Grid.GetFocusCell() : CCellID(-1, -1);
  iRow = c.row, iCol = c.col;
  return c.row >= 0 && c.col >= 0;
}

// ---- requests and answers ----

void CIoViewReportRank::RequestRankData(bool bForce) {
  // This makes the grow timer a one-shot: the request sent below carries the current row count, so
  // a pending grow request has nothing left to ask.
  if (m_hWnd) KillTimer(kGrowTimer);
  // a board not sized yet asks nothing: its one-row request would stand for the real one,
  // which the data centre then takes for the same and drops; its first size asks
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    if (rc.Height() <= 0) return;
  }
  // The request stays in the member after sending, because OnVDataBlockReportUpdate compares each
  // answer with it.
  m_Req.m_iMarketId = m_iBlockId;
  m_Req.m_eSortField = m_Header.m_iSortField;
  m_Req.m_bDescending = m_Header.m_bDescending;
  m_Req.m_iStartPos = 0;
  m_Req.m_iCount = m_iVisibleRows;
  DoRequestViewData(&m_Req, bForce, true);
}

void CIoViewReportRank::OnVDataBlockReportUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart,
                                                 int iCount, const CArray<CMerch*, CMerch*>& aMerchs) {
  // Membership is tested against the current block, so an answer is dropped when that block no
  // longer exists.
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_iBlockId);
  if (!block) return;
  // only the answer to the last request: a late one never overwrites a newer ranking
  if (iBlockId != m_Req.m_iMarketId || iSortField != m_Req.m_eSortField ||
      (bDescending != 0) != (m_Req.m_bDescending != 0) || iStart != m_Req.m_iStartPos || iCount < m_Req.m_iCount)
    return;
  // The old rows go only after the checks above have passed; a refused answer leaves the board
  // untouched.
  m_aShown.RemoveAll();
  // At most one entry more than the visible rows is looked at: with 31 visible rows, indexes 0 to
  // 31. Null entries and stocks outside the block are skipped but still use up a place, so fewer
  // rows may result.
  for (INT_PTR i = 0; i < aMerchs.GetSize() && i < m_iVisibleRows + 1; ++i)
    if (aMerchs[i] && block->IsMerchInBlock(aMerchs[i])) m_aShown.Add(aMerchs[i]);
  RebuildGrid();
  UpdateAttendMerchs();
}

void CIoViewReportRank::RebuildGrid() {
  if (!m_Grid.m_hWnd) return;
  m_Grid.SetColumnCount(3);
  // The row count follows m_aShown before the refresh, so that the grid asks for exactly the rows
  // that exist.
  m_Grid.SetRowCount(static_cast<int>(m_aShown.GetSize()));
  m_Grid.AutoSizeRows();
  m_Grid.ExpandColumnsToFit(TRUE);
  m_Grid.Refresh();
  // The first row is selected only when nothing is. A valid selection is kept as a row position,
  // so after a new ranking it can point at a different stock.
  if (!m_Grid.GetSelectedCellRange().IsValid() && m_aShown.GetSize() > 0) {
    m_Grid.SetFocusCellRC(0, 0);
    m_Grid.SetSelectedCellRange(CCellRange(0, 0, 0, 2));
  }
}

void CIoViewReportRank::UpdateAttendMerchs() {
  // The old subscriptions are dropped even when the new list is empty, so none remains for a stock
  // that has left the board.
  ClearAttendMerchs();
  if (m_aShown.GetSize() == 0) return;
  CMmiReqRealtimePrice req;
  bool first = true;
  for (INT_PTR i = 0; i < m_aShown.GetSize(); ++i) {
    CMerch* m = m_aShown[i];
    if (!m) continue;
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
    // One request covers the whole board: the first stock is its subject and the others are
    // attached. Rows A, B and C give a request for A with B and C attached.
    if (first) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  // first is still true when the list held only null entries, and then there is nothing to
  // request.
  if (!first) DoRequestViewData(&req, false, true);
}

void CIoViewReportRank::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !m_Grid.m_hWnd) return;
  bool shown = false;
  // The scan stops at the first match; a quote for a stock that is not on the board ends the
  // method here.
  for (INT_PTR i = 0; i < m_aShown.GetSize() && !shown; ++i) shown = m_aShown[i] == pMerch;
  if (!shown) return;
  // between the server's rankings the rows in view keep the board's order by their quotes; the rows
  // held below the view stay there (one the server ranked below the view never rises into it)
  const int field = m_Header.m_iSortField;
  const CCellRange view = m_Grid.GetVisibleNonFixedCellRange();
  // These are the fields for which RankedValue can give a number. A new ranked field must be added
  // in both places, or its rows will not move between answers.
  if ((field == 0 || field == 2 || (field >= 14 && field <= 17)) && view.IsValid()) {
    // Each stock is compared by RankedValue, and one without a quote yields no value. The last
    // argument is a count: if the last row in view is 9, the first 10 rows take part.
    const bool moved = rankboard::KeepOrder(m_aShown, m_Header.m_bDescending != 0, [&](CMerch* m) {
      return m->m_pRealtimePrice ? RankedValue(field, *m->m_pRealtimePrice) : std::nullopt;
    }, view.GetMaxRow() + 1);
    if (moved) {
      // A move changes more than one row, so the whole grid is refreshed; otherwise only the rows
      // of this stock are redrawn below.
      m_Grid.Refresh();
      return;
    }
  }
  // Redrawing is limited to the rows the grid has, whatever the length of m_aShown.
  const int rows = m_Grid.GetRowCount() - m_Grid.GetFixedRowCount();
  for (INT_PTR i = 0; i < m_aShown.GetSize(); ++i)
    if (m_aShown[i] == pMerch && i < rows) m_Grid.RedrawRow(static_cast<int>(i));
}

int CIoViewReportRank::GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) {
  aOut.RemoveAll();
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_iBlockId);
  if (!block) return 0;
  const int type = block->m_blockInfo.GetBlockType();
  // Blocks of other types report no keys; the output has already been emptied, so the caller sees
  // an empty list and 0.
  if (type != 0 && type != 1 && type != 10000 && type != 10001) return 0;
  for (INT_PTR i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
    if (CMerch* m = block->m_blockInfo.m_aSubMerchs[i]) {
      T_AttendMerchKey k;
      k.m_iMarketId = m->m_iMarketId;
      k.m_uiDataKinds = 1;
      aOut.Add(k);
    }
  return static_cast<int>(aOut.GetSize());
}

// ---- cells ----

CString CIoViewReportRank::PriceText(const CRealtimePrice& q) {
  // A zero price or previous close counts as missing and shows a dash instead of a number.
  if (q.m_fPriceNew == 0.f || q.m_fPricePrevClose == 0.f) return u" -";
  return Float2SymbolString(q.m_fPriceNew, q.m_fPricePrevClose, 2, 0, 1, 0, 0);
}

DWORD CIoViewReportRank::RankedSignFlags(int iSortField) {
  // a fall, a slowing, a range and a book leaning to the sellers (委比 below 0) keep their "-" (a fall
  // ranked without it reads as a rise)
  return iSortField == 0 || iSortField == 2 || iSortField == 15 || iSortField == 17 ? 0x4 : 0;
}

// Gives the text of the figure that RankedValue gives as a number. The two must use the same
// formula for a field, or the rows would be ordered by something other than what the column shows.
CString CIoViewReportRank::RankedText(int iSortField, const CRealtimePrice& q) {
  const float prev = q.m_fPricePrevClose;
  switch (iSortField) {
    case 0:
      if (q.m_fPriceNew == 0.f || prev == 0.f) return u" -";
      // The change in percent of the previous close: 10.5 against 10 gives 5. The zero test above
      // also guards this division.
      return Float2SymbolString((q.m_fPriceNew - prev) / prev * 100.f, 0.f, 2, 0, 0, 0, 0);
    // the five-minute rise: further value 8, the quote's push bit 26 (the quote report's column of it)
    case 2: return Float2SymbolString(q.m_afExtValues[8 - 1], 0.f, 2, 0, 0, 0, 0);
    case 14: return Float2String(q.m_fAmountTotal, 2, 1, 1, 0);
    case 15:
      if (q.m_fPriceHigh == 0.f || q.m_fPriceLow == 0.f || prev == 0.f) return u" -";
      return Float2SymbolString((q.m_fPriceHigh - q.m_fPriceLow) / prev * 100.f, 0.f, 2, 0, 0, 0, 0);
    // the quote's volume ratio (its field 15, as the quote report and the warrants report read it)
    case 16: return Float2SymbolString(q.m_fQuoteValue2, 1.f, 2, 0, 1, 0, 0);
    case 17: {
      // The book's balance over five levels, from -100 with only sellers to 100 with only buyers.
      // Buy volume 300 and sell volume 100 give 200 * 100 / 400 = 50.
      long b = 0, a = 0;
      for (int i = 0; i < 5; ++i) {
        b += static_cast<long>(q.m_astBuyLevels[i].m_fVolume);
        a += static_cast<long>(q.m_astSellLevels[i].m_fVolume);
      }
      // An empty book is written as 0 here, while RankedValue returns no value for it.
      const float ratio = b + a == 0 ? 0.f : static_cast<float>(b - a) * 100.f / static_cast<float>(b + a);
      return Float2SymbolString(ratio, 0.f, 2, 0, 1, 0, 0);
    }
    default: return u" -";
  }
}

// Returns the unrounded figure used for ordering. An empty result means the quote lacks the data,
// which lets KeepOrder tell a missing figure from a true 0.
std::optional<double> CIoViewReportRank::RankedValue(int iSortField, const CRealtimePrice& q) {
  const double prev = q.m_fPricePrevClose;
  switch (iSortField) {
    case 0:
      if (q.m_fPriceNew == 0.f || prev == 0.) return std::nullopt;
      return (q.m_fPriceNew - prev) / prev * 100.;
    // No test for missing data here: a 0 is taken as a real speed of zero, and likewise as a real
    // amount for field 14.
    case 2: return q.m_afExtValues[8 - 1];
    case 14: return q.m_fAmountTotal;
    case 15:
      if (q.m_fPriceHigh == 0.f || q.m_fPriceLow == 0.f || prev == 0.) return std::nullopt;
      return (static_cast<double>(q.m_fPriceHigh) - q.m_fPriceLow) / prev * 100.;
    case 16:
      // A volume ratio of 0 is treated as missing for ordering.
      if (q.m_fQuoteValue2 == 0.f) return std::nullopt;
      return q.m_fQuoteValue2;
    case 17: {
      long b = 0, a = 0;
      for (int i = 0; i < 5; ++i) {
        b += static_cast<long>(q.m_astBuyLevels[i].m_fVolume);
        a += static_cast<long>(q.m_astSellLevels[i].m_fVolume);
      }
      // Without volume on either side there is no ratio, and the division below would be by zero.
      if (b + a == 0) return std::nullopt;
      return static_cast<double>(b - a) * 100. / static_cast<double>(b + a);
    }
    default: return std::nullopt;
  }
}

void CIoViewReportRank::OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  T_GridItemEx& item = reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item;
  // The row comes from the grid, so it is checked against the list before it is used as an index.
  if (item.row < 0 || item.row >= m_aShown.GetSize()) return;
  CMerch* m = m_aShown[item.row];
  if (!m) return;
  // A stock without a quote is shown from a default-constructed one, so the cases below need no
  // null test.
  CRealtimePrice q;
  if (m->m_pRealtimePrice) q = *m->m_pRealtimePrice;
  // The default cell is shared by the cells being drawn, so the flags are set on each call;
  // otherwise those of the ranked column would carry over to the name and price.
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetOwnDefaultCell()))
    cell->SetSignFlags(item.col == 2 ? RankedSignFlags(m_Header.m_iSortField) : 0);
  switch (item.col) {
    case 0: {
      item.strText = m->m_StrMerchName;
      item.nFormat = 2084;
      item.rcTextPadding.SetRect(10, 0, 0, 0);
      item.crFgClr = GetIoViewColor(ESCText);
      CArray<T_Block*, T_Block*> blocks;
      // The name takes the colour of the first user block holding the stock. The value 0xff000000
      // is treated as no colour, which leaves the normal text colour.
      CUserBlockManager::Instance()->GetBlockByMerch(m, blocks);
      if (blocks.GetSize() && blocks[0]->m_clrBlock != 0xff000000) item.crFgClr = blocks[0]->m_clrBlock;
      break;
    }
    case 1:
      item.strText = PriceText(q);
      item.nFormat = 2086;
      break;
    case 2:
      item.strText = RankedText(m_Header.m_iSortField, q);
      item.nFormat = 2086;
      item.rcTextPadding.SetRect(0, 0, 10, 0);
      break;
    default: break;
  }
}

void CIoViewReportRank::OnGridDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OpenSelectedMerch();
}

CMerch* CIoViewReportRank::GetIoViewMerch() {
  // The selected row comes first; without one, the stock last passed to OnVDataMerchChanged is
  // used.
  if (CMerch* m = GetSelectedMerch()) return m;
  return m_pMerchXml;
}

// ---- layout, timers, painting ----

void CIoViewReportRank::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewReportRank::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(BoardFont());
  // The height is at least 1, because it divides the client height below.
  const int h = std::max<int>(1, dc.GetTextExtent(CString(u"行高度测试")).cy);
  if (old) dc.SelectObject(old);
  // The extra row covers one cut off at the bottom: 600 pixels at 20 per row give 31. The title's
  // height is not subtracted, so the count is a little generous.
  const int rows = std::max(0, rc.Height() / h + 1);
  // Compared with the old count, so this must come before the assignment. Only growth needs new
  // data, and setting the same timer again restarts its delay, so a drag ends in one request
  // rather than one per step.
  if (rows > m_iVisibleRows) SetTimer(kGrowTimer, kGrowDelay, nullptr);
  m_iVisibleRows = rows;
  m_RectTitle = rc;
  m_RectTitle.bottom = rc.top + h + 8;
  if (m_Grid.m_hWnd) {
    CRect g = rc;
    g.top = m_RectTitle.bottom;
    g.DeflateRect(3, 0);
    // A grid wider than the limit is cut to it and centred: with 100 pixels to spare it starts 50
    // further right.
    if (g.Width() > kWideBoard) {
      g.left += (g.Width() - kWideBoard) / 2;
      g.right = g.left + kWideBoard;
    }
    m_Grid.MoveWindow(&g, TRUE);
    m_Grid.ExpandColumnsToFit(TRUE);
  }
}

void CIoViewReportRank::OnTimer(UINT_PTR nIDEvent) {
  // A hidden board asks for nothing. The grow timer is not stopped here, so it keeps firing and
  // its request goes out once the board shows.
  if (!IsShowing()) return;
  if (nIDEvent == kRefreshTimer) {
    CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_iBlockId);
    // The first stock of the block stands for all of them in the trading-time test; an empty block
    // is not refreshed.
    if (block && block->m_blockInfo.m_aSubMerchs.GetSize() > 0 &&
        IsMerchInTradingTime(block->m_blockInfo.m_aSubMerchs[0], true))
      RequestRankData(false);
  }
  // grown rows are asked at once: the request's count changed, so an answer to the old one is refused
  if (nIDEvent == kGrowTimer) RequestRankData(true);
  CIoViewBase::OnTimer(nIDEvent);
}

CString CIoViewReportRank::GetTitleText() {
  // The block name is put in front only when it is switched on and the block exists; otherwise the
  // header's title stands alone.
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_iBlockId);
  if (block && m_bShowBlockName) {
    CString t;
    t.Format(u"%s  %s", block->m_blockInfo.m_StrBlockName.GetString(), m_Header.m_StrTitle.GetString());
    return t;
  }
  return m_Header.m_StrTitle;
}

void CIoViewReportRank::OnPaint() {
  // Constructed before the early returns: CPaintDC validates the update region, and without it
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (IsInViewSizing() || IsFrozen()) return;
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  dc.FillSolidRect(&m_RectTitle, GetIoViewColor(ESCGridFixedBk));
  CFont* old = dc.SelectObject(BoardFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetIoViewColor(ESCVolumn2));
  CRect t = m_RectTitle;
  dc.DrawText(GetTitleText(), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old) dc.SelectObject(old);
}

// ---- the view ----

void CIoViewReportRank::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Only records the stock, for GetIoViewMerch to fall back on; the ranking does not depend on it.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewReportRank::OnIoViewActive() {
  // Remembered so that OnIoViewDeactive repaints only a view that really was active.
  m_bWasActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  if (m_Grid.m_hWnd) m_Grid.SetFocus();
  Invalidate();
}

void CIoViewReportRank::OnIoViewDeactive() {
  if (m_bWasActive) Invalidate();
  m_bWasActive = 0;
}

void CIoViewReportRank::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if ((iKind == 0 || iKind == 2) && m_Grid.m_hWnd) {
    // The grid holds its own copy of the font choice, so each default cell is set again; the
    // layout follows because the row height may have changed.
    for (BOOL fr : {FALSE, TRUE})
      for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(fr, fc)->SetFont(BoardLogFont());
    RecalcLayout();
  }
  if (m_hWnd) Invalidate();
}

bool CIoViewReportRank::FromXml(TiXmlElement* e) {
  // Both this test and the type test come before any change, so a foreign element leaves the board
  // as it is.
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  int id = 0;
  // An id that names no known block is ignored and the board keeps its current one.
  if (e->QueryIntAttribute("BLOCKID", &id) == TIXML_SUCCESS && CBlockConfig::Instance()->FindBlock(id)) m_iBlockId = id;
  int field = 0, desc = 0;
  // Field and direction count only together. RANKFIELD 0 with RANKDESC 0 selects the fall ranking;
  // a pair not in the table keeps the present header.
  if (e->QueryIntAttribute("RANKFIELD", &field) == TIXML_SUCCESS && e->QueryIntAttribute("RANKDESC", &desc) == TIXML_SUCCESS) {
    const CArray<T_Header>& t = GetHeaders();
    for (INT_PTR i = 0; i < t.GetSize(); ++i)
      if (t[i].m_iSortField == field && (t[i].m_bDescending != 0) == (desc != 0)) {
        m_Header = t[i];
        break;
      }
  }
  // Applies the block and the header in one request, after both have been read.
  SetBlock(m_iBlockId);
  return true;
}

CString CIoViewReportRank::ToXml() {
  // The stock is blanked while StartXml builds the element and restored right after, so the saved
  // board names none. Leave no early return between the two steps.
  const CString code = m_StrMerchCodeXml;
  const int market = m_iMarketIdXml;
  m_StrMerchCodeXml.Empty();
  m_iMarketIdXml = -1;
  TiXmlElement e = StartXml();
  m_StrMerchCodeXml = code;
  m_iMarketIdXml = market;
  e.SetAttribute("BLOCKID", m_iBlockId);
  e.SetAttribute("RANKFIELD", m_Header.m_iSortField);
  e.SetAttribute("RANKDESC", m_Header.m_bDescending ? 1 : 0);
  return FinishXml(e) + u"\n";
}

CString CIoViewReportRank::GetDefaultXml() { return DefaultElementOf("IoViewReportRank"); }

// a right click on the grid inside: the view's menu
void CIoViewReportRank::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }
