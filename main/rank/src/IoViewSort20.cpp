// The top-fifty boards: board definitions, requests, pages, the risers'
// selection, the tab bar and a plain grid of the board's columns.
#include "IoViewSort20.h"

#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "Breed.h"
#include "FloatFormat.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NewMenu.h"
#include "QuoteTimeText.h"
#include "GuiTabSkin.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "BlockManager.h"
#include "BoardOrder.h"
#include "ExcelExchange.h"
#include "FinanceData.h"
#include "GridQuoteCells.h"
#include "IoViewChart.h"
#include "IoViewWarrantsReport.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "UtilTool.h"
#include "ViewContextMenu.h"

// Shows one ranking board at a time in a grid and keeps it live. SetBoard fixes the columns and
// the request, the answering page fills m_aRowMerchs and the attend list, and quote updates then
// reorder or refill the rows. The selection board takes a detour: its page only supplies
// candidates, which wait for their quotes and a short timer before the risers among them become
// the rows. Cell writes only raise m_bDirty, and a timer does the repainting. m_iBoard, m_Req and
// m_aRowMerchs must describe the same board, so a board change goes through SetBoard.
IMPLEMENT_DYNCREATE(CIoViewSort20, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSort20, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_NOTIFY(NM_DBLCLK, CIoViewSort20::kGridId, OnGridDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewSort20::kGridId, OnGridSelChanged)
ON_NOTIFY(GVN_COLUMNWIDTHCHANGED, CIoViewSort20::kGridId, OnGridColumnResized)
END_MESSAGE_MAP()

namespace {

// The initializer runs while the module's static objects are constructed, so the view class is
// known under its type number before a window needs it.
const bool s_bSort20Registered = SetIoViewTypeClass(33363, RUNTIME_CLASS(CIoViewSort20));

// A board's market: an id, or one of the Hong Kong kinds below, found by name in the market list.
enum { kHkShares = -1, kHkWarrants = -2, kHkCbbcs = -3 };

// One row per board, and the row's index is the board number used in tab values, menu commands and
// the saved sortype, so inserting a row in the middle renumbers the later boards. sort and desc go
// into the request; ranked is the column kind moved to the first place after the fixed columns;
// warrant appends kinds 49 and 60; more sends the board to the menu of the last tab instead of a
// tab of its own.
struct T_BoardDef {
  const char16_t *name, *trad;
  int market, sort, desc, ranked;
  bool warrant, more;
};
// clang-format off
const T_BoardDef kSortBoards[CIoViewSort20::kBoards] = {
  {u"升幅股票", u"升幅股票", kHkShares, 0, 1, 15, false, false},        {u"跌幅股票", u"跌幅股票", kHkShares, 0, 0, 15, false, false},
  {u"升幅认股证", u"升幅認股證", kHkWarrants, 0, 1, 15, true, false},     {u"跌幅认股证", u"跌幅認股證", kHkWarrants, 0, 0, 15, true, false},
  {u"低溢价认股证", u"低溢價認股證", kHkWarrants, 71, 0, 49, true, false}, {u"高杠杆比率认股证", u"高槓桿比率認股證", kHkWarrants, 70, 1, 60, true, false},
  {u"成交量股票", u"成交量股票", kHkShares, 9, 1, 11, false, false},     {u"成交量认股证", u"成交量認股證", kHkWarrants, 9, 1, 11, false, false},
  {u"成交额股票", u"成交額股票", kHkShares, 14, 1, 12, false, false},    {u"成交额认股证", u"成交額認股證", kHkWarrants, 14, 1, 12, false, false},
  {u"升幅牛熊证", u"升幅牛熊證", kHkCbbcs, 0, 1, 15, false, false},     {u"跌幅牛熊证", u"跌幅牛熊證", kHkCbbcs, 0, 0, 15, false, false},
  {u"成交量牛熊证", u"成交量牛熊證", kHkCbbcs, 9, 1, 11, false, false}, {u"成交额牛熊证", u"成交額牛熊證", kHkCbbcs, 14, 1, 12, false, false},
  {u"上证升幅股票", u"上證升幅股票", 1, 0, 1, 15, false, true},     {u"上证跌幅股票", u"上證跌幅股票", 1, 0, 0, 15, false, true},
  {u"上证成交量", u"上證成交量", 1, 9, 1, 11, false, true},         {u"上证成交额", u"上證成交額", 1, 14, 1, 12, false, true},
  {u"深证升幅股票", u"深證升幅股票", 1001, 0, 1, 15, false, true},  {u"深证跌幅股票", u"深證跌幅股票", 1001, 0, 0, 15, false, true},
  {u"深证成交量", u"深證成交量", 1001, 9, 1, 11, false, true},      {u"深证成交额", u"深證成交額", 1001, 14, 1, 12, false, true},
};
// The order is the display order. The first four kinds stand in the columns PrepareGrid fixes, and
// BoardColumns inserts the ranked kind at index 4, so changing how many kinds lead here means
// changing both places.
const int kStockSet[16] = {0, 33, 1, 2, 6, 28, 29, 5, 8, 9, 3, 14, 11, 12, 15, 10};
// clang-format on

// The market of `kind` within the Hong Kong group (the breed holding the main board); a list with
// one Hong Kong market and no board names has its shares there; -1 when the list has none.
int HongKongMarketOf(const CMerchManager& mm, int kind) {
  // The group is found through its kind 0 market, because the warrant and CBBC markets are wanted
  // from the same breed as the main board.
  for (const CBreed* b : mm.m_BreedListPtr) {
    if (!b) continue;
    bool hongKong = false;
    for (const CMarket* m : b->m_MarketListPtr) hongKong |= m && m->m_MarketInfo.HongKongBoardKind() == 0;
    if (!hongKong) continue;
    for (const CMarket* m : b->m_MarketListPtr)
      if (m && m->m_MarketInfo.HongKongBoardKind() == kind) return m->m_MarketInfo.m_iMarketId;
    // The first breed with a kind 0 market decides: when it lacks the wanted kind, later breeds
    // are not tried and the name search below is not reached.
    return -1;
  }
  // Names can only stand in for the shares market, so a warrant or CBBC board finds no market this
  // way and sends no request.
  if (kind != 0) return -1;
  for (const CBreed* b : mm.m_BreedListPtr) {
    if (!b) continue;
    for (const CMarket* m : b->m_MarketListPtr) {
      if (!m) continue;
      // The English name is lowered on a copy, so the search ignores case and the market's own
      // name stays as it was.
      const CString en = CString(m->m_MarketInfo.m_StrEnName).MakeLower();
      if (m->m_MarketInfo.m_StrCnName.Find(u"港股") >= 0 || en.Find(u"hong kong") >= 0)
        return m->m_MarketInfo.m_iMarketId;
    }
  }
  return -1;
}

// The change as a fraction of the previous close: 10.5 against 10 gives 0.05. A merch without a
// quote or with a zero close gets a huge negative value, which avoids the division and sinks it to
// the end of a falling sort.
float ChangeOf(const CMerch* m) {
  const CRealtimePrice* q = m ? m->m_pRealtimePrice : nullptr;
  if (!q || q->m_fPricePrevClose == 0.f) return -1e30f;
  return (q->m_fPriceNew - q->m_fPricePrevClose) / q->m_fPricePrevClose;
}

}  // namespace

// Built on the first call and kept for the life of the program; the size test stops later calls
// from appending the boards again. Callers get a reference to the shared table, indexed by board
// number.
const CArray<CIoViewSort20::T_SortBoardInfo>& CIoViewSort20::GetBoardTable() {
  static CArray<T_SortBoardInfo> s_table;
  if (s_table.GetSize() == 0)
    for (int i = 0; i < kBoards; ++i) {
      T_SortBoardInfo b;
      b.m_StrName = kSortBoards[i].name;
      b.m_StrTradName = kSortBoards[i].trad;
      b.m_iBoard = i;
      b.m_bUnderMore = kSortBoards[i].more;
      s_table.Add(b);
    }
  return s_table;
}

CIoViewSort20::CIoViewSort20() {}

// Takes back the registration made in OnCreate, so the center manager does not keep calling a
// destroyed view.
CIoViewSort20::~CIoViewSort20() {
  if (m_pCenterManager) m_pCenterManager->RemoveViewDataListner(this);
}

// Works out a board's columns and request settings without touching the view. For board 0 the
// ranked kind is 15: it is left out of the set and put in at index 4, giving 0, 33, 1, 2, 15, 6,
// 28 and so on, still sixteen columns. A warrant board has eighteen.
void CIoViewSort20::BoardColumns(int iBoard, CArray<int>& aColumns, int& iSortField, BOOL& bDescending, int& iCount) {
  iSortField = 0, bDescending = 1, iCount = 50;
  int ranked = ERHCount;
  bool warrant = false;
  if (iBoard >= 0 && iBoard < kBoards) {
    const T_BoardDef& d = kSortBoards[iBoard];
    iSortField = d.sort, bDescending = d.desc, ranked = d.ranked, warrant = d.warrant;
  } else if (iBoard == kSelectionBoard) {
    iSortField = 9, bDescending = 1, iCount = 100;
  }
  aColumns.RemoveAll();
  CArray<int> set;
  for (int k : kStockSet) set.Add(k);
  if (warrant) set.Add(49), set.Add(60);
  for (INT_PTR i = 0; i < set.GetSize(); ++i) {
    const int k = set[i];
    // The kinds to be inserted below are skipped here, otherwise they would appear twice.
    if (iBoard == kSelectionBoard ? (k == 11 || k == 15) : k == ranked) continue;
    aColumns.Add(k);
  }
  if (iBoard == kSelectionBoard) {
    // Both go in at index 4, so the later insert pushes the earlier one right: 15 ends at index 4
    // and 11 at index 5.
    aColumns.InsertAt(4, 11);
    aColumns.InsertAt(4, 15);
  } else {
    aColumns.InsertAt(4, ranked);
  }
}

// Ids from zero up are used as they are. The negative Hong Kong markers turn into the kind
// HongKongMarketOf expects by subtraction: shares -1 - (-1) = 0, warrants -1 - (-2) = 1, CBBCs -1
// - (-3) = 2. The result is -1 while no market can be found, and callers test for that before
// requesting.
int CIoViewSort20::GetBoardMarketId() const {
  const int market = m_iBoard >= 0 && m_iBoard < kBoards ? kSortBoards[m_iBoard].market : kHkShares;
  if (market >= 0) return market;
  return m_pCenterManager ? HongKongMarketOf(m_pCenterManager->GetMerchManager(), kHkShares - market) : -1;
}

// Switches the board and asks for its first page. The order matters: m_iBoard is set before
// GetBoardMarketId and PrepareGrid, which both read it, and the request goes out last, when
// columns and rows already belong to the new board. Choosing the current board again does nothing,
// not even a refresh.
void CIoViewSort20::SetBoard(int iBoard) {
  if (iBoard == m_iBoard) return;
  m_iBoard = iBoard;
  m_Req.m_iStartPos = 0;
  m_Req.m_iMarketId = GetBoardMarketId();
  BOOL desc = 1;
  int sort = 0, count = 50;
  BoardColumns(iBoard, m_aColumns, sort, desc, count);
  m_Req.m_eSortField = sort;
  m_Req.m_bDescending = desc;
  m_Req.m_iCount = count;
  // One flag per column, all cleared, since a column index means another kind on the new board.
  // Code restoring saved flags has to do so after this call.
  m_aColumnFlags.RemoveAll();
  for (INT_PTR i = 0; i < m_aColumns.GetSize(); ++i) m_aColumnFlags.Add(0);
  m_bSelectPending = true;
  // Drops a selection still waiting for quotes, so that later quotes cannot start its timer for
  // the wrong board.
  m_bAwaitSelection = false;
  // the old board's rows go: under the new board's headers they would read as its own
  ClearAttendMerchs();
  m_aRowMerchs.RemoveAll();
  if (m_Grid.m_hWnd) m_Grid.SetRowCount(m_Grid.GetFixedRowCount());
  PrepareGrid();
  ApplyRowHeights();
  if (m_Grid.m_hWnd) m_Grid.Invalidate();
  if (m_Req.m_iMarketId >= 0) DoRequestViewData(&m_Req, true, true);
}

// Asks again for the ranking page and, for each attended merch, its finance file, from which the
// premium and gearing cells are filled. bForce is handed on to both kinds of request.
void CIoViewSort20::RequestBoardData(bool bForce) {
  // the market list may have come after the board was set
  m_Req.m_iMarketId = GetBoardMarketId();
  if (m_Req.m_iMarketId >= 0) DoRequestViewData(&m_Req, bForce, true);
  const auto& attends = GetAttendMerchs();
  for (INT_PTR i = 0; i < attends.GetSize(); ++i) {
    if (!attends[i].m_pMerch) continue;
    CMmiReqPublicFile f;
    f.m_iMarketId = attends[i].m_pMerch->m_iMarketId;
    f.m_StrMerchCode = attends[i].m_pMerch->m_StrMerchCode;
    f.m_ePublicFileType = EPFTFinance;
    DoRequestViewData(&f, bForce, true);
  }
}

// Asks for the quotes of the whole attend list in one request: the first merch becomes the
// request's own key and the others are attached to it. With no merch in the list nothing is sent.
// The attend list must therefore be filled before this is called.
void CIoViewSort20::RequestRealtimePrices() {
  const auto& attends = GetAttendMerchs();
  CMmiReqRealtimePrice req;
  bool first = true;
  for (INT_PTR i = 0; i < attends.GetSize(); ++i) {
    CMerch* m = attends[i].m_pMerch;
    if (!m) continue;
    if (first) {
      req.m_iMarketId = m->m_iMarketId, req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  if (first) return;
  DoRequestViewData(&req, false, true);
  if (m_pCenterManager) m_pCenterManager->CommitRequests();
}

// Takes a ranking page as the new rows. The count is part of the match: the selection board and
// board 6 both ask the Hong Kong shares by field 9 descending, and a page of 100 is told from one
// of 50 by its size. The direction is compared as true or false because a BOOL may hold any
// nonzero value.
void CIoViewSort20::OnVDataMarketReportUpdate(int iMarketId, int iSortField, BOOL bDescending, int, int iCount,
                                              const CArray<CMerch*, CMerch*>& aMerchs) {
  // a late page of an older board is dropped; a market with fewer merchs
  // than the rows asked for answers a shorter page, which counts
  if (iMarketId != m_Req.m_iMarketId || iSortField != m_Req.m_eSortField ||
      (bDescending != 0) != (m_Req.m_bDescending != 0) || iCount > m_Req.m_iCount)
    return;
  ClearAttendMerchs();
  m_aRowMerchs.RemoveAll();
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) m_aRowMerchs.Add(aMerchs[i]);
  // These rows are only candidates, so they are neither attended nor drawn yet. The quote request
  // is put together here from m_aRowMerchs because RequestRealtimePrices reads the attend list,
  // which has just been emptied.
  if (m_iBoard == kSelectionBoard) {
    CMmiReqRealtimePrice req;
    bool first = true;
    for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i) {
      CMerch* m = m_aRowMerchs[i];
      if (!m) continue;
      if (first) {
        req.m_iMarketId = m->m_iMarketId, req.m_StrMerchCode = m->m_StrMerchCode;
        first = false;
      } else {
        req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
      }
    }
    if (!first) DoRequestViewData(&req, false, true);
    // The flag has to be up before the call, which returns at once without it. Calling right away
    // covers a page whose merchs all have quotes already, where no further quote need arrive to
    // trigger the build.
    m_bAwaitSelection = true;
    StartSelectionWhenAnswered();
    return;
  }
  for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i)
    if (CMerch* m = m_aRowMerchs[i]) {
      CSmartAttendMerch a;
      a.m_pMerch = m;
      a.m_uiDataKinds = 8;
      AddAttendMerch(a);
    }
  RequestRealtimePrices();
  PrepareGrid();
  FillGrid();
  m_bSelectPending = false;
}

// Called after the page and after each quote update, and does nothing until the last missing quote
// is in. Null rows do not hold it up.
void CIoViewSort20::StartSelectionWhenAnswered() {
  // the selection is built once every merch of the page has its quote, however
  // many of them the page held
  if (!m_bAwaitSelection || m_iBoard != kSelectionBoard || !m_hWnd) return;
  for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i)
    if (m_aRowMerchs[i] && !m_aRowMerchs[i]->m_pRealtimePrice) return;
  // Cleared before the timer starts, so quotes arriving during the half second do not set the
  // timer again and push the build back.
  m_bAwaitSelection = false;
  SetTimer(kSelectionTimer, 500, nullptr);
}

void CIoViewSort20::OnRealtimePriceGroup(long, long, const CArray<CMerch*, CMerch*>&) { StartSelectionWhenAnswered(); }

// A moved order shifts several rows, so the whole grid is refilled; otherwise the one-merch fill
// is enough.
void CIoViewSort20::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  StartSelectionWhenAnswered();
  if (KeepBoardOrder(pMerch))
    FillGrid();
  else
    FillGrid(pMerch);
}

void CIoViewSort20::OnVDataMerchDataUpdate(CMerch* pMerch, int) {
  if (pMerch) FillGrid(pMerch);
}

void CIoViewSort20::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (iFileType == 1) OnVDataMerchDataUpdate(pMerch, 1);
}

// Re-sorts m_aRowMerchs on a quote and returns whether the caller should refill the whole grid.
// Only fields 0, 9 and 14 can be recomputed from a quote; for others the page order stands. A
// merch not on the board changes nothing, and neither does a quote for the selection while it
// still waits, since the rows are then unsorted candidates.
bool CIoViewSort20::KeepBoardOrder(CMerch* pMerch) {
  bool shown = false;
  for (INT_PTR i = 0; i < m_aRowMerchs.GetSize() && !shown; ++i) shown = m_aRowMerchs[i] == pMerch;
  if (!shown || (m_iBoard == kSelectionBoard && m_bAwaitSelection)) return false;
  // the selection is ranked by the rise; a board by its field (the warrants' premium and
  // leverage stay as the server ranked them)
  const int field = m_iBoard == kSelectionBoard ? 0 : m_Req.m_eSortField;
  const bool descending = m_iBoard == kSelectionBoard || m_Req.m_bDescending != 0;
  if (field != 0 && field != 9 && field != 14) return false;
  // The key is computed in double from the live quote, for example (10 - 8) / 8 = 0.25 for field
  // 0. A merch without a quote, or with a zero price on either side, yields no key instead of a
  // false fall of 100 percent.
  return rankboard::KeepOrder(m_aRowMerchs, descending, [&](CMerch* m) -> std::optional<double> {
    const CRealtimePrice* q = m->m_pRealtimePrice;
    if (!q) return std::nullopt;
    if (field == 9) return q->m_fVolumeTotal;
    if (field == 14) return q->m_fAmountTotal;
    if (q->m_fPricePrevClose == 0.f || q->m_fPriceNew == 0.f) return std::nullopt;
    return (static_cast<double>(q->m_fPriceNew) - q->m_fPricePrevClose) / q->m_fPricePrevClose;
  });
}

// Turns the candidate page into the final rows: at most fifty, rising, biggest rise first. The
// sort is stable, so merchs with equal changes keep the page's order by field 9. It then follows
// the same steps as an ordinary page: attend, request quotes, prepare, fill.
void CIoViewSort20::BuildRisingSelection() {
  CArray<CMerch*> sorted;
  // Sorting works on a copy because m_aRowMerchs is emptied and refilled with the picks.
  sorted.Copy(m_aRowMerchs);
  std::stable_sort(sorted.GetData(), sorted.GetData() + sorted.GetSize(),
                   [](const CMerch* a, const CMerch* b) { return ChangeOf(a) > ChangeOf(b); });
  m_aRowMerchs.RemoveAll();
  for (INT_PTR i = 0; i < sorted.GetSize() && m_aRowMerchs.GetSize() < 50; ++i) {
    CMerch* m = sorted[i];
    if (!m || !m->m_pRealtimePrice) continue;
    // The list falls by change, so the first merch without a rise ends the picking, and a weak day
    // gives fewer than fifty rows. The negated test also stops on a price difference that is not a
    // number.
    if (!(m->m_pRealtimePrice->m_fPriceNew - m->m_pRealtimePrice->m_fPricePrevClose > 0.f)) break;
    m_aRowMerchs.Add(m);
  }
  for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i) {
    CSmartAttendMerch a;
    a.m_pMerch = m_aRowMerchs[i];
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
  }
  RequestRealtimePrices();
  PrepareGrid();
  FillGrid();
  ++m_iSelections;
}

// The market's first merch stands for the whole market's trading hours. Without a market list, or
// with a market that has no merchs yet, the answer is false, which keeps the refresh timer from
// requesting.
bool CIoViewSort20::IsBoardMarketTrading() {
  if (!m_pCenterManager) return false;
  CMarket* market = nullptr;
  if (!m_pCenterManager->GetMerchManager().FindMarket(GetBoardMarketId(), market) || !market) return false;
  if (market->m_MerchsPtr.GetSize() == 0) return false;
  return IsMerchInTradingTime(market->m_MerchsPtr[0], true);
}

// ---- the grid ----

namespace {

CMainFrame* Sort20Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The price a merch's changes are measured from: the previous settlement in
// the report type 0 markets, else the previous close.
float ReferenceOf(CMerch* m, const CRealtimePrice& q) {
  return GetMerchReportType(m) == 0 ? q.GetPreSettle() : q.m_fPricePrevClose;
}

}  // namespace

// Returns the merch a grid row shows, or null for the header and rows outside the grid. It prefers
// the pointer stored in the row-number cell, which tells what was drawn there even when
// m_aRowMerchs has changed since. Without that column, grid row 1 maps to list index 0.
CMerch* CIoViewSort20::RowMerch(int iRow) {
  if (!m_Grid.m_hWnd || iRow < 1 || iRow >= m_Grid.GetRowCount()) return nullptr;
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c)
    if (m_aColumns[c] == ERHRowNo) return reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, static_cast<int>(c)));
  const int i = iRow - 1;
  return i < m_aRowMerchs.GetSize() ? m_aRowMerchs[i] : nullptr;
}

// Writes one cell for a merch and column kind. Each path sets the cell type anew, because a board
// change can put another kind in the same column. text makes plain cells in a scheme colour;
// symbol makes price cells, whose text is built by comparing a value with a reference.
void CIoViewSort20::FillCell(int iRow, int iCol, CMerch* m, int iKind) {
  const UINT left = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  auto text = [&](const CString& t, UINT format, int colour) {
    m_Grid.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSys));
    m_Grid.SetItemText(iRow, iCol, t);
    m_Grid.SetItemTextFormat(iRow, iCol, format);
    m_Grid.SetItemFgColour(iRow, iCol, GetIoViewColor(colour));
  };
  auto symbol = [&](const CString& t, DWORD signs, float value, bool mark = false) {
    m_Grid.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* c = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, iCol))) {
      c->SetSignFlags(signs);
      // the latest price is marked changed only when its text differs from
      // one shown before (a board's first fill marks nothing)
      if (mark && c->GetText() && *c->GetText())
        c->SetTextIfChanged(t, true);
      else
        c->SetText(t);
      // The number is kept beside the text, so ordering does not depend on formatted strings or
      // the dash placeholder.
      c->SetSortValue(value);
    }
    m_Grid.SetItemTextFormat(iRow, iCol, right);
  };
  if (iKind == ERHRowNo) {
    CString n;
    n.Format(u"%d", iRow);
    text(n, left, 1);
    // RowMerch reads this pointer back, so the row-number cell has to be rewritten whenever a row
    // gets another merch.
    m_Grid.SetItemData(iRow, iCol, reinterpret_cast<LPARAM>(m));
    return;
  }
  // An empty row still gets blank text in the alignment of its kind, which wipes what an earlier
  // board or a longer list left there.
  if (!m) {
    text(CString(), iKind == ERHMerchCode || iKind == ERHMerchName ? left : right, 1);
    return;
  }
  if (iKind == ERHMerchCode) return text(m->m_StrMerchCode, left, 46);
  if (iKind == ERHMerchName) {
    const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
    text(name, left, 45);
    // A merch in one of the user's blocks takes the block's colour over the scheme's; the block
    // value 0xff000000 selects scheme colour 1 instead.
    if (T_Block* b = CUserBlockManager::Instance()->GetBlockByMerch(m))
      m_Grid.SetItemFgColour(iRow, iCol, b->m_clrBlock == 0xff000000 ? GetIoViewColor(1) : b->m_clrBlock);
    // the user's mark: a text mark carries its text and the hint to change it
    if (CGridCellBase* cell = m_Grid.GetCell(iRow, iCol)) {
      T_MarkData mark;
      T_MarkDisplay shown;
      T_MarkShowInfo info;
      const bool marked = QueryMerchMark(m, mark) && GetMarkDisplay(mark, shown);
      if (marked) {
        info.m_eMarkType = mark.m_iMarkType;
        info.m_clrMark = shown.m_clr;
        info.m_StrTip = shown.m_StrText;
      }
      // Only bit 0x800 is changed and the cell's other state bits survive. It is cleared as well
      // as set, since the cell may have shown a merch with a text mark before.
      const UINT state = cell->GetState();
      if (marked && mark.m_iMarkType == 0) {
        cell->SetState(state | 0x800);
        cell->SetTipText(mark.m_StrTip);
        CString hint;
        hint.Format(LgTranslateText(u"IoViewSort20_633_0", u"%s(%s) CTRL+Q修改标记文字").GetString(), name.GetString(),
                    m->m_StrMerchCode.GetString());
        cell->SetTipTitle(hint);
      } else {
        cell->SetState(state & ~0x800u);
      }
      // Set for unmarked merchs too: the default info replaces the mark of whichever merch the
      // cell showed earlier.
      cell->SetMarkShowInfo(info);
    }
    return;
  }
  const CRealtimePrice* pq = m->m_pRealtimePrice;
  const bool priceKind = iKind == 6 || iKind == 28 || iKind == 29 || iKind == 5 || iKind == 8 || iKind == 9 || iKind == 3;
  // Until the first quote arrives each kind gets its own placeholder, a dash for the changes and
  // blanks elsewhere, so nothing below has to deal with a missing quote.
  if (!pq) {
    if (iKind == 49 || iKind == 60) return text(CString(), right, 7);
    if (iKind == 14 || iKind == 15) return symbol(u" -", 4, 0.f);
    if (priceKind) return symbol(CString(), 0, 0.f);
    return text(CString(), right, iKind == 33 ? 44 : 53);
  }
  const CRealtimePrice& q = *pq;
  const float ref = ReferenceOf(m, q);
  const LONG dec = m->m_iSaveDec;
  const int type = GetMerchReportType(m);
  const bool hk = CReportScheme::IsHKMerch(type);
  // Hong Kong figures go through the formatter that depends on the style index. For the others the
  // third argument is 0 only for a future's volume; amounts and the volumes of other merchs pass
  // 1.
  auto volume = [&](float v, bool amount) {
    if (hk) return Float2MorvaneString2(static_cast<DWORD>(GetStyleIndex()), v, 0, 1, 0);
    return Float2String(v, 0, amount || !CReportScheme::IsFuture(type) ? 1 : 0, 1, 0);
  };
  switch (iKind) {
    case 33: return text(rank::QuoteTimeText(q.m_TimeCurrent.m_time.GetTime()), right, 44);
    // The one price cell that passes the changed mark; the other prices are simply rewritten.
    case 6: return symbol(Float2SymbolString(q.m_fPriceNew, ref, dec, 0, 1), 0, q.m_fPriceNew, true);
    case 28: return symbol(Float2SymbolString(q.GetBuyPrice(), ref, dec, 0, 1), 0, q.GetBuyPrice());
    case 29: return symbol(Float2SymbolString(q.GetSellPrice(), ref, dec, 0, 1), 0, q.GetSellPrice());
    case 5: return symbol(Float2SymbolString(q.m_fPriceOpen, ref, dec, 0, 1), 0, q.m_fPriceOpen);
    case 8: return symbol(Float2SymbolString(q.m_fPriceHigh, ref, dec, 0, 1), 0, q.m_fPriceHigh);
    case 9: return symbol(Float2SymbolString(q.m_fPriceLow, ref, dec, 0, 1), 0, q.m_fPriceLow);
    // The close is compared with itself, so it shows as unchanged whatever the reference price is.
    case 3: return symbol(Float2SymbolString(q.m_fPricePrevClose, q.m_fPricePrevClose, dec, 0, 1), 0, q.m_fPricePrevClose);
    case 14:
    case 15: {
      // Before the first trade the best buy price stands in for the latest. With no trade, a bid
      // of 10.2 and a reference of 10, kind 14 shows 0.2 and kind 15 shows 2 percent. When the
      // base or the reference is zero a dash is shown, which also prevents a division by zero.
      const float base = q.m_fPriceNew != 0.f ? q.m_fPriceNew : q.m_astBuyLevels[0].m_fPrice;
      if (base == 0.f || ref == 0.f) return symbol(u" -", 4, 0.f);
      const float d = base - ref;
      if (iKind == 14) return symbol(Float2SymbolString(d, 0, dec, 0, 0), 4, d);
      const float p = d / ref * 100.f;
      return symbol(Float2SymbolString(p, 0, 2, 0, 0), 4, p);
    }
    case 11: return text(volume(q.m_fVolumeTotal, false), right, 53);
    case 12: return text(volume(q.m_fAmountTotal, true), right, 64);
    case 10: return text(volume(q.m_fVolumeCur, false), right, 53);
    case 49:
    case 60: {
      // Finance data arrives by a request of its own, so a merch can have a quote and still lack
      // it; the cell stays blank until then.
      if (!m->m_pFinanceDataNew) return text(CString(), right, 7);
      // the warrant figures of the finance record: the premium, the gearing
      const CFinanceDataNew& f = *m->m_pFinanceDataNew;
      const float v = iKind == 49 ? CIoViewWarrantsReport::Premium(f) : CIoViewWarrantsReport::ServerGearing(f);
      return symbol(Float2SymbolString(v, v, dec, 0, 1), 4, v);
    }
    default: return;  // a kind without a cell of its own keeps its cells
  }
}

// Sizes the grid and writes the headers for the current board. An ordinary board has 51 rows, the
// header and fifty places, however many merchs came; the selection has just its picks and the
// header. The row and column counts are set before the fixed ones, which have to fit inside them.
void CIoViewSort20::PrepareGrid() {
  if (!m_Grid.m_hWnd || m_aColumns.GetSize() == 0) return;
  // Column sorting is switched off because the rows are about to be laid out in ranking order
  // again.
  m_Grid.SetSortColumn(-1);
  const int rows = m_iBoard == kSelectionBoard ? static_cast<int>(m_aRowMerchs.GetSize()) + 1 : 51;
  m_Grid.SetRowCount(rows);
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(std::min<int>(4, static_cast<int>(m_aColumns.GetSize())));
  CReportScheme* scheme = CReportScheme::Instance();
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
    const CString name = scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(m_aColumns[c]));
    m_Grid.SetItemText(0, static_cast<int>(c), LgTranslateText(name, name));
    m_Grid.SetItemTextFormat(0, static_cast<int>(c),
                             (c < 4 ? DT_CENTER : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    m_Grid.SetItemFgColour(0, static_cast<int>(c), GetIoViewColor(1));
  }
}

// Sets 40 for the header and 28 for the other rows, then measures the texts to fit the columns, so
// it is costlier than its name suggests.
void CIoViewSort20::ApplyRowHeights() {
  if (!m_Grid.m_hWnd) return;
  for (int r = 0; r < m_Grid.GetRowCount(); ++r) m_Grid.SetRowHeight(r, r == 0 && m_Grid.GetFixedRowCount() > 0 ? 40 : 28);
  m_Grid.FitColumnsToText(20, 20);
}

// Fills all rows, or with pOnly answers an update of one merch. A merch not on the board returns
// before anything is touched, so stray updates cost little.
void CIoViewSort20::FillGrid(CMerch* pOnly) {
  if (pOnly) {
    bool found = false;
    for (INT_PTR i = 0; i < m_aRowMerchs.GetSize() && !found; ++i) found = m_aRowMerchs[i] == pOnly;
    if (!found) return;
  }
  if (!m_Grid.m_hWnd) return;
  // While the view is being resized nothing is written and redrawing stays locked; the first fill
  // afterwards unlocks it.
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  // Only marks the grid as changed. The 500 ms timer repaints it, so a burst of quotes ends in one
  // refresh.
  m_bDirty = true;
  for (int r = 1; r < m_Grid.GetRowCount() && r - 1 < m_aRowMerchs.GetSize(); ++r) {
    // A one-merch fill takes each row's merch from the grid itself, so rows keep what they show; a
    // full fill assigns the rows afresh from the list.
    CMerch* m = pOnly ? RowMerch(r) : m_aRowMerchs[r - 1];
    for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
      const int k = m_aColumns[c];
      if (k == ERHRowNo && pOnly && m != pOnly) continue;
      FillCell(r, static_cast<int>(c), m, k);
    }
  }
  if (!pOnly) {
    // The widths are recorded once, on the first full fill, unless the workspace has already
    // supplied them.
    if (m_aColumnWidths.GetSize() == 0) {
      m_Grid.FitColumnsToText(20, 5);
      for (int c = 0; c < m_Grid.GetColumnCount(); ++c) m_aColumnWidths.Add(m_Grid.GetColumnWidth(c));
    }
    ApplyRowHeights();
  } else if (++m_iSingleFills % 20 == 0) {
    // Fitting columns measures every text, so single updates do it only on each twentieth fill.
    ApplyRowHeights();
  }
}

// Tells the frame which merch is current: the top row of the selection, or the first data row when
// nothing is selected. It stays silent if the frame does not find this view in its group or the
// grid holds only its header.
void CIoViewSort20::NotifySelectedMerch() {
  CMainFrame* f = Sort20Frame();
  if (!f || !f->FindGroupIoView(GetParentChildFrame(), this) || !m_Grid.m_hWnd) return;
  if (m_Grid.GetRowCount() <= m_Grid.GetFixedRowCount()) return;
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  const int row = sel.IsValid() ? sel.GetMinRow() : m_Grid.GetFixedRowCount();
  if (CMerch* m = RowMerch(row)) f->OnViewMerchChanged(this, m, this);
}

// Fills the menu handed in and leaves showing and destroying it to the caller. The board submenu
// gives each board the command kFirstBoardCommand plus its number, which OnCommand subtracts
// again. The selection board gets no such submenu.
bool CIoViewSort20::BuildContextMenu(CNewMenu& Menu) {
  if (!Menu.CreatePopupMenu()) return false;
  viewmenu::AppendMerchContextMenu(this, &Menu);
  // owner-drawn: drawn in the skin's menu look with the command's image
  Menu.AppendODMenu(LgTranslateText(u"IoViewSort20_630_0", u"寻找"), MF_STRING, 35150);
  if (m_iBoard != kSelectionBoard) {
    if (CNewMenu* boards = Menu.AppendODPopupMenu(LgTranslateText(u"IoViewSort20_631_0", u"排行表"))) {
      const CArray<T_SortBoardInfo>& t = GetBoardTable();
      const bool chinese = CLanguage::GetInistance().IsChinese();
      for (INT_PTR i = 0; i < t.GetSize(); ++i)
        boards->AppendODMenu(chinese ? t[i].m_StrName : t[i].m_StrTradName,
                             MF_STRING | (t[i].m_iBoard == m_iBoard && m_iBoard != kNoBoard ? MF_CHECKED : 0),
                             kFirstBoardCommand + t[i].m_iBoard);
    }
  }
  viewmenu::AppendReportContextMenu(this, &Menu, true);
  if (CMPIChildFrame* child = GetParentChildFrame(); child && IsSplitLocked()) child->AdjustViewContextMenu(&Menu, {});
  return true;
}

void CIoViewSort20::ShowContextMenu() {
  CNewMenu menu;
  if (!BuildContextMenu(menu)) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  // The main window owns the menu and so receives the chosen command; the view steps in only when
  // there is no main window.
  CWnd* owner = AfxGetMainWnd();
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}

// Acts before the grid sees the message, and ::IsChild makes it cover the grid and the tabs too. A
// right click opens the menu, and the left and right arrows scroll sideways instead of reaching
// the grid.
BOOL CIoViewSort20::PreTranslateMessage(MSG* pMsg) {
  const bool ours = pMsg->hwnd == m_hWnd || (m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd));
  if (ours && pMsg->message == WM_RBUTTONDOWN) {
    ShowContextMenu();
    return TRUE;
  }
  if (ours && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)) {
    if (pMsg->wParam == VK_LEFT)
      m_XSBHorz.ScrollLeft();
    else
      m_XSBHorz.ScrollRight();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

CString CIoViewSort20::ExportTitle() const {
  return m_iBoard == kSelectionBoard ? LgTranslateText(u"IoViewSort20_626_0", u"Vanto精选")
                                     : LgTranslateText(u"IoViewSort20_635_0", u"热门排行");
}

// Opens the merch's page, with a different command for Hong Kong merchs, then gives the chart the
// board's rows as its browse list. The page must be shown first, because the chart is looked up
// among the views of that command; a first view of another class is left alone.
void CIoViewSort20::OnGridDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  if (!m_pCenterManager || m_aRowMerchs.GetSize() == 0) return;
  CMerch* m = RowMerch(reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow);
  CMainFrame* f = Sort20Frame();
  if (!m || !f) return;
  const int cmd = CReportScheme::IsHKMerch(GetMerchReportType(m)) ? 33389 : 33351;
  if (!f->ShowMerchPage(cmd, m->m_StrMerchCode, m->m_iMarketId)) return;
  CArray<CIoViewBase*> views;
  if (f->FindIoViewsByCmd(views, cmd, nullptr, false, -1) && views.GetSize() > 0)
    if (auto* chart = dynamic_cast<CIoViewChart*>(views[0])) chart->SetBrowseList(m_aRowMerchs);
}

// Remembers the merch for ToXml and passes it on. The header and rows without a merch are ignored,
// so the last real selection stays in force.
void CIoViewSort20::OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const int row = reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow;
  if (row < 1) return;
  CMerch* m = RowMerch(row);
  if (!m) return;
  m_pMerchXml = m;
  m_iMarketIdXml = m->m_iMarketId;
  m_StrMerchCodeXml = m->m_StrMerchCode;
  if (CMainFrame* f = Sort20Frame()) f->OnViewMerchChanged(this, m, nullptr);
}

void CIoViewSort20::OnGridColumnResized(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(pHdr);
  const int c = nm->iColumn;
  // Flags and widths are checked separately because their lengths can differ: flags follow the
  // board's columns, while widths come from the first fill or the workspace.
  if (c >= 0 && c < m_aColumnFlags.GetSize()) m_aColumnFlags[c] = 1;
  if (c >= 0 && c < m_aColumnWidths.GetSize() && m_Grid.m_hWnd) m_aColumnWidths[c] = m_Grid.GetColumnWidth(c);
}

bool CIoViewSort20::OnEnterCommand(int) {
  if (!IsWindowVisible()) return false;
  NotifySelectedMerch();
  return true;
}

// Headers are rewritten even in a hidden view, whereas the cells, the redraw and the notification
// are left out until it is visible.
bool CIoViewSort20::OnUiUpdateMsg() {
  PrepareGrid();
  if (IsWindowVisible()) {
    FillGrid();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    NotifySelectedMerch();
  }
  return true;
}

void CIoViewSort20::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kinds 0 and 2 renew fonts and therefore layout and row heights; kinds 1 and 2 refill the
  // cells; kind 2 alone also renews the tabs and scroll bars.
  if (iKind == 0 || iKind == 2) {
    if (m_Grid.m_hWnd) {
      m_Grid.GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(2));
      for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(TRUE, fc)->SetFont(GetIoViewFont(0));
      m_Grid.GetDefaultCell(FALSE, TRUE)->SetFont(GetIoViewFont(0));
    }
    RecalcLayout();
    ApplyRowHeights();
  }
  // Text colours are stored in each cell when it is filled, so a new colour scheme shows only
  // after a refill.
  if (iKind == 1 || iKind == 2) FillGrid();
  if (iKind == 2) {
    ApplyTabColors();
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
  }
  if (m_Grid.m_hWnd) m_Grid.Refresh();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- window ----

int CIoViewSort20::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  const CRect empty(0, 0, 0, 0);
  CRect bar(0, 0, 0, 0);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x101, this, &bar, 10203);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x100, this, &bar, 10204);
  m_XSBHorz.SetScrollRange(0, 10);
  m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetGridLines(m_iShowLine ? 3 : 0);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetListMode(TRUE);
  m_Grid.EnableSelection(TRUE);
  m_Grid.SetFocusFrame(TRUE);
  m_Grid.SetDefCellWidth(70);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(!fr && !fc ? 2 : 0));
      m_Grid.GetDefaultCell(fr, fc)->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      m_Grid.GetDefaultCell(fr, fc)->SetBackClr(GetIoViewColor(ESCBackground));
      m_Grid.GetDefaultCell(fr, fc)->SetTextClr(GetIoViewColor(ESCText));
    }
  // The scroll bars are controls of their own, created before the grid; the grid must own them and
  // know them before SetBoard prepares its rows.
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) b->SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  if (m_iBoard == kNoBoard) SetBoard(0);
  if (m_pCenterManager) m_pCenterManager->AddViewDataListner(this);
  if (!m_Tabs.Create(WS_CHILD | WS_VISIBLE, empty, this, kTabId)) return 0;
  m_Tabs.SetALingTabs(CGuiTabWnd::ALN_TOP);
  m_Tabs.SetFontHeight(14);
  m_Tabs.SetTabSpace(1);
  m_Tabs.SetLayoutStyle(CGuiTabWnd::ELSEqualMax);
  m_Tabs.SetUserCB(this);
  ApplyTabColors();
  CreateBoardTabs();
  if (m_Tabs.GetCount() > 0) {
    m_Tabs.SetCurtab(0, true);
    const int v = _wtoi(m_Tabs.GetTabsValue(0).GetString());
    // Tab 0 carries board 0, so when that board was just set above this call returns at once and
    // the page is not requested twice.
    if (v >= 0 && v <= kSelectionBoard) SetBoard(v);
  }
  SetTimer(kRefreshTimer, 5000, nullptr);
  SetTimer(kDirtyTimer, 500, nullptr);
  return 0;
}

void CIoViewSort20::ApplyTabColors() { ApplySkinTabColors(m_Tabs, SkinTabGround(GetIoViewColor(ESCBackground))); }

// Each tab carries its board number as text, since tab index and board number are not bound to
// agree. Boards 0 to 13 get tabs; boards 14 to 21 only cause one extra tab, at index 14.
void CIoViewSort20::CreateBoardTabs() {
  m_Tabs.DeleteAll();
  bool more = false;
  const CArray<T_SortBoardInfo>& t = GetBoardTable();
  for (INT_PTR i = 0; i < t.GetSize(); ++i) {
    if (t[i].m_bUnderMore) {
      more = true;
      continue;
    }
    CString v;
    v.Format(u"%d", t[i].m_iBoard);
    m_Tabs.Addtab(t[i].m_StrName, t[i].m_StrTradName, t[i].m_StrName, t[i].m_StrName, v);
  }
  if (more) {
    const CString text = LgTranslateText(u"IoViewSort20_634_0", u"更多");
    // The value 23 has to equal kNoBoard: OnLButtonDown2 opens the menu for that value alone.
    m_Tabs.Addtab(text, text, text, text, u"23");
  }
}

// Handles a click on a tab by its value, not its index. A value below kNoBoard switches the board,
// kNoBoard itself opens the menu of the remaining boards, and anything outside that range returns
// 1.
unsigned long CIoViewSort20::OnLButtonDown2(CPoint, long lTab) {
  if (lTab < 0 || lTab >= m_Tabs.GetCount()) return 0;
  const int v = _wtoi(m_Tabs.GetTabsValue(static_cast<int>(lTab)).GetString());
  if (v < 0 || v > kNoBoard) return 1;
  if (v < kNoBoard) {
    SetBoard(v);
    return 0;
  }
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  const CArray<T_SortBoardInfo>& t = GetBoardTable();
  const bool chinese = CLanguage::GetInistance().IsChinese();
  for (INT_PTR i = 0; i < t.GetSize(); ++i)
    if (t[i].m_bUnderMore)
      menu.AppendMenu(MF_STRING | (t[i].m_iBoard == m_iBoard ? MF_CHECKED : 0), static_cast<UINT_PTR>(t[i].m_iBoard),
                      chinese ? t[i].m_StrName : t[i].m_StrTradName);
  CPoint pt;
  GetCursorPos(&pt);
  const int cmd = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this));
  // The menu returns the item's id, which is the board number, or 0 when it is dismissed. Zero is
  // free for that because board 0 has a tab and never stands in this menu.
  if (cmd) SetBoard(cmd);
  return 0;
}

BOOL CIoViewSort20::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == 33478 || id == 33479) {
    if (id == 33478 && m_Grid.m_hWnd) ExportGridToExcel(&m_Grid, nullptr, ExportTitle(), ExportTitle(), CString(), CString(), 1, 0);
    return TRUE;
  }
  // Decodes the submenu's commands: kFirstBoardCommand + 3 sets board 3. The upper bound 21 is the
  // last board of the table and has to grow with it.
  if (id >= kFirstBoardCommand && id <= kFirstBoardCommand + 21) {
    SetBoard(static_cast<int>(id - kFirstBoardCommand));
    // Starts from the last tab, the one for further boards, so board 16, which has no tab of its
    // own, highlights that one; a board with a tab replaces the index in the loop.
    int tab = m_Tabs.GetCount() - 1;
    for (int i = 0; i < m_Tabs.GetCount(); ++i)
      if (_wtoi(m_Tabs.GetTabsValue(i).GetString()) == m_iBoard) tab = i;
    if (tab >= 0) m_Tabs.SetCurtab(tab, true);
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewSort20::OnTimer(UINT_PTR nIDEvent) {
  // A hidden view or a closed market sends no refresh, which spares requests for a ranking that is
  // not watched or does not move.
  if (nIDEvent == kRefreshTimer && IsWindowVisible() && IsBoardMarketTrading()) RequestBoardData(false);
  if (nIDEvent == kDirtyTimer && m_bDirty) {
    if (m_Grid.m_hWnd) m_Grid.Refresh();
    m_bDirty = false;
  }
  if (nIDEvent == kSelectionTimer) {
    // Windows timers repeat, so it is stopped here to run once per page. The board is tested again
    // because the user may have switched during the half second.
    KillTimer(kSelectionTimer);
    if (m_iBoard == kSelectionBoard) BuildRisingSelection();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewSort20::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Stacks the grid, a 12 high scroll bar and the optional 24 high tab bar from top to bottom. In a
// client area 400 high the grid ends at 364, the scroll bar at 376 and the tabs at 400. The clamp
// keeps the grid from getting a negative height in a very small window.
void CIoViewSort20::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int tab = m_bShowTab ? 24 : 0;
  CRect grid(rc.left, rc.top, rc.right, std::max<LONG>(rc.top, rc.bottom - tab - 12));
  if (m_Grid.m_hWnd) {
    m_Grid.MoveWindow(&grid);
    m_XSBHorz.MoveWindow(rc.left, grid.bottom, rc.Width(), 12);
    m_XSBHorz.ShowWindow(SW_SHOW);
    m_Grid.FitColumnsToText(20, 5);
  }
  if (m_Tabs.m_hWnd) {
    m_Tabs.MoveWindow(rc.left, rc.bottom - tab, rc.Width(), tab);
    m_Tabs.ShowWindow(SW_SHOW);
  }
}

void CIoViewSort20::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
}

// ---- the workspace ----

bool CIoViewSort20::FromXml(TiXmlElement* e) {
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  if (const char* type = e->Attribute(GetXmlElmAttrIoViewType()))
    if (qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  int v = 0;
  if (e->QueryIntAttribute("showline", &v) == TIXML_SUCCESS) m_iShowLine = v;
  // Reads comma-separated numbers and skips empty items, so the trailing comma ToXml writes adds
  // no entry: "70,80," gives 70 and 80. Text that is not a number becomes 0.
  auto list = [](const char* text, CArray<long>& out) {
    out.RemoveAll();
    std::string s(text);
    size_t at = 0;
    while (at <= s.size()) {
      const size_t comma = s.find(',', at);
      const std::string item = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      if (!item.empty()) out.Add(static_cast<long>(atoi(item.c_str())));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  };
  if (const char* w = e->Attribute("widths")) list(w, m_aColumnWidths);
  if (e->QueryIntAttribute("sortype", &v) == TIXML_SUCCESS) SetBoard(v);
  // Read after sortype because SetBoard clears the flags.
  if (const char* f = e->Attribute("flags")) list(f, m_aColumnFlags);
  if (e->QueryIntAttribute("ShowTab", &v) == TIXML_SUCCESS) m_bShowTab = v != 0;
  if (const char* b = e->Attribute(GetXmlElmAttrBindViewId())) ParseBindViewIds(qtstr::FromUtf8(b));
  if (m_Grid.m_hWnd) m_Grid.SetGridLines(m_iShowLine ? 3 : 0);
  // ShowTab may have changed, and the tab bar's height takes part in the layout.
  RecalcLayout();
  return true;
}

CString CIoViewSort20::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewSort20");
  e.SetAttribute(GetXmlElmAttrBindViewId(), qtstr::ToUtf8(GetBindViewIdText()).c_str());
  // The last merch picked in the grid is saved; if none was picked, the code and the market id are
  // written as empty text.
  e.SetAttribute(GetXmlElmAttrMerchCode(), m_pMerchXml ? qtstr::ToUtf8(m_pMerchXml->m_StrMerchCode).c_str() : "");
  if (m_pMerchXml)
    e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml->m_iMarketId);
  else
    e.SetAttribute(GetXmlElmAttrMarketId(), "");
  e.SetAttribute("sortype", m_iBoard);
  e.SetAttribute("showline", m_iShowLine);
  std::string widths, flags;
  // Widths come from the live grid, not from m_aColumnWidths, so without a grid window an empty
  // list is saved.
  for (int c = 0; m_Grid.m_hWnd && c < m_Grid.GetColumnCount(); ++c) widths += std::to_string(m_Grid.GetColumnWidth(c)) + ",";
  for (INT_PTR i = 0; i < m_aColumnFlags.GetSize(); ++i) flags += std::to_string(m_aColumnFlags[i]) + ",";
  e.SetAttribute("widths", widths.c_str());
  e.SetAttribute("flags", flags.c_str());
  e.SetAttribute("ShowTab", m_bShowTab ? 1 : 0);
  return FinishXml(e) + u"\n";
}
