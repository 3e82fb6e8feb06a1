// The warrant-underlying report: creation, columns, the window requests and
// answers, sorting on the server, live data, paging, selection, the menu,
// the commands and the page element.
#include "IoViewMainWarrantsReport.h"

#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "EtcXmlConfig.h"
#include "ExcelExchange.h"
#include "IoViewSyncExcel.h"
#include "IoViewTypes.h"
#include "IoViewWarrantsReport.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiReqPlugIn.h"
#include "MPIChildFrame.h"
#include "NewMenu.h"
#include "ViewMenuParts.h"
#include "QintorDoc.h"
#include "TextCoding.h"
#include "UtilTool.h"

// Shows warrant underlyings in a grid that holds one window of a list sorted on the server.
// Scrolling and header clicks change the range in m_Page or the sort fields in m_Req, RequestPage
// asks for that range, and OnVDataLinkMainMerchUpdate stores the answer in m_Page.m_aMerchs and
// rebuilds the rows. Data row r stands for m_aMerchs[r - 1]; its merch pointer sits in the item
// data of column 0, where the selection, menu and live-data methods read it. Header cells carry
// the sort field as item data, so InitHeadRow must have run before ClickHeader can sort. Live
// prices are requested for the visible rows, after each accepted answer and on a timer.
IMPLEMENT_DYNCREATE(CIoViewMainWarrantsReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMainWarrantsReport, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_MESSAGE(CIoViewMainWarrantsReport::kFirstFill, OnFirstFillMessage)
ON_COMMAND(32779, OnLayoutCommand)
ON_COMMAND_RANGE(33478, 33481, OnViewCommand)
ON_COMMAND_RANGE(33531, 33538, OnViewCommand)
ON_NOTIFY(NM_RCLICK, CIoViewMainWarrantsReport::kGridId, OnGridRClick)
ON_NOTIFY(NM_DBLCLK, CIoViewMainWarrantsReport::kGridId, OnGridDblClk)
ON_NOTIFY(GVN_COLUMNWIDTHCHANGED, CIoViewMainWarrantsReport::kGridId, OnGridColumnWidth)
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewMainWarrantsReport::kGridId, OnGridItemChanged)
ON_NOTIFY(GVN_DOWNEDGE, CIoViewMainWarrantsReport::kGridId, OnGridDownEdge)
ON_NOTIFY(GVN_UPEDGE, CIoViewMainWarrantsReport::kGridId, OnGridUpEdge)
END_MESSAGE_MAP()

namespace {

// The bool exists so that the registration runs during static initialisation, which ties view type
// 33387 to this class before any page is built.
const bool s_bMainWarrantsRegistered = SetIoViewTypeClass(33387, RUNTIME_CLASS(CIoViewMainWarrantsReport));

// Gives null when there is no main window or it is of another class, so callers test the result
// before use.
CMainFrame* WarrantsFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CString Title() { return LgTranslateText(u"IoViewMainWarrantsReport_1_0", u"认股证主商品"); }

}  // namespace

// The request starts with the default field, ascending and with a count of 0; RequestPage fills in
// the range before each send.
CIoViewMainWarrantsReport::CIoViewMainWarrantsReport() : m_Grid(0, 0, 0, 0) {
  m_Req.m_iMarketId = kListId;
  m_Req.m_eSortField = kDefaultSortField;
  m_Req.m_bDescending = 0;
  m_Req.m_iStartPos = 0;
  m_Req.m_iCount = 0;
}

// Undoes the AddNotify of OnCreate, so that the scheme singleton keeps no pointer to a dead view.
// The mark listener is removed earlier, in OnDestroy.
CIoViewMainWarrantsReport::~CIoViewMainWarrantsReport() { CReportScheme::Instance()->DelNotify(this); }

// ---- creation ----

int CIoViewMainWarrantsReport::OnCreate(LPCREATESTRUCT lpcs) {
  // A manager set by the creator is kept; the document's one is only the fallback. OpenRowMerch,
  // OnVDataPluginResp and OnMerchMarkChanged do nothing without a manager.
  if (!m_pCenterManager)
    if (CQintorDoc* doc = GetAppDocument()) SetCenterManager(doc->m_pAbsCenterManager);
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  CReportScheme::Instance()->AddNotify(this);
  CRect empty(0, 0, 0, 0);
  m_XSBList.Create(WS_CHILD | 0x0101, this, &empty, kListBarId);
  m_XSBList.SetScrollRange(0, 100);
  m_XSBVert.Create(WS_CHILD | 0x0101, this, &empty, kVertId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(WS_CHILD | 0x0100, this, &empty, kHorzId);
  m_XSBHorz.SetScrollRange(0, 10);
  // Returning -1 makes Windows abandon the creation of the view.
  if (!m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  CGridDefaultCell* d = m_Grid.GetDefaultCell(FALSE, FALSE);
  d->SetTextClr(RGB(160, 160, 160));
  d->SetFormat(0x826);
  m_Grid.SetGridLines(0);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetSingleRowSelection(FALSE);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetGridLineColor(GetIoViewColor(ESCGridLine));
  for (CXScrollBar* b : {&m_XSBList, &m_XSBVert, &m_XSBHorz}) b->SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_XSBHorz.AddMsgListener(m_hWnd);
  m_XSBList.AddMsgListener(m_hWnd);
  m_Grid.SetCallBack(this);
  if (const LOGFONT* lf = GetIoViewFont(ESFBig)) d->SetFont(lf);  // the third font, as the quote report's cells
  for (BOOL fc : {FALSE, TRUE})
    if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) m_Grid.GetDefaultCell(TRUE, fc)->SetFont(lf);
  if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) m_Grid.GetDefaultCell(FALSE, TRUE)->SetFont(lf);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(fr, fc)->SetBackClr(GetIoViewColor(ESCBackground));
  CMerchMarkManager::Instance().AddListener(this);
  SetTimer(kLiveTimer, 5000, nullptr);
  // The columns must be loaded first, because the fixed and total column counts set below come
  // from them.
  LoadHeadInfo();
  m_Grid.SetFixedColumnCount(std::max(0, m_iFixedCols));
  m_Grid.SetFixedRowCount(1);
  m_Grid.DeleteNonFixedRows();
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  // Comes after SetFixedRowCount, since the header height is set only when a fixed row exists.
  ResetRowHeights();
  m_Grid.Refresh();
  // Posted rather than called, so the header fill and the first request run from the message loop,
  // once creation has returned.
  PostMessage(kFirstFill, 0, 0);
  return 0;
}

void CIoViewMainWarrantsReport::OnDestroy() {
  CMerchMarkManager::Instance().RemoveListener(this);
  CIoViewBase::OnDestroy();
}

// The header comes first because the rows take their fonts from the loaded columns. RequestPage
// sends nothing if the window range is not valid yet.
LRESULT CIoViewMainWarrantsReport::OnFirstFillMessage(WPARAM, LPARAM) {
  InitHeadRow();
  RebuildRows();
  RequestPage(true);
  if (m_bAutoSizeCol) InitHeadRow();
  return 0;
}

void CIoViewMainWarrantsReport::ResetRowHeights() {
  if (!m_Grid.m_hWnd) return;
  m_Grid.SetDefCellHeight(kRowHeight);
  // Autosizing touches the header row too, so its own height has to be set again afterwards.
  // RebuildRows keeps the same order.
  m_Grid.AutoSizeRows();
  if (m_Grid.GetFixedRowCount() > 0) m_Grid.SetRowHeight(0, kHeaderHeight);
}

// ---- columns ----

void CIoViewMainWarrantsReport::LoadHeadInfo() {
  m_aColumns.RemoveAll();
  CReportScheme::Instance()->GetReportHeadInfoList(static_cast<int>(m_uReportType), m_aColumns, m_iFixedCols);
}

// Translates a column kind into the server's sort field, or -1 for a column that can't be sorted.
// Kinds 76 to 88 map in one block to fields 32 to 44, for example 80 to 36; the others go through
// the table, for example 3 to 11.
int CIoViewMainWarrantsReport::GetSortFieldOfHeader(int iKind) {
  static const std::map<int, int> table = {
      {1, 72},  {3, 11},  {4, 24},  {5, 10},  {6, 3},   {7, 4},   {8, 12},  {9, 13},  {10, 6},  {11, 9},
      {12, 14}, {13, 25}, {14, 1},  {15, 0},  {16, 15}, {17, 16}, {18, 31}, {24, 17}, {25, 2},  {26, 30},
      {27, 29}, {28, 7},  {29, 8},  {69, 27}, {75, 28}, {89, 21}};
  if (iKind >= 76 && iKind <= 88) return iKind - 44;
  const auto it = table.find(iKind);
  return it == table.end() ? -1 : it->second;
}

// Reloads the columns and writes the whole header row: sort field, width, format, text and
// colours. Without a grid window only the column list is refreshed.
void CIoViewMainWarrantsReport::InitHeadRow() {
  LoadHeadInfo();
  if (!m_Grid.m_hWnd) return;
  m_Grid.SetFixedColumnCount(std::max(0, m_iFixedCols));
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  m_Grid.SetRowHeight(0, kHeaderHeight);
  for (INT_PTR j = 0; j < m_aColumns.GetSize(); ++j) {
    const int c = static_cast<int>(j);
    const int kind = CReportScheme::Instance()->GetReportHeaderEType(m_aColumns[j].m_StrHeadName);
    // ClickHeader reads this value back to learn the sort field; -1 marks a column whose click
    // sends no sort request.
    m_Grid.SetItemData(0, c, GetSortFieldOfHeader(kind));
    m_Grid.SetColumnWidth(c, m_aColumns[j].m_iHeadWidth);
    m_Grid.SetItemTextFormat(0, c, kind <= 2 ? 0x824 : 0x826);
    // Only the shown text is translated. m_StrHeadName stays as it is, because other methods
    // compare it with the scheme's names.
    m_Grid.SetItemText(0, c, LgTranslateText(m_aColumns[j].m_StrHeadName, m_aColumns[j].m_StrHeadName));
    m_Grid.SetItemFgColour(0, c, GetIoViewColor(ESCText));
    m_Grid.SetItemBkColour(0, c, GetIoViewColor(ESCBackground));
  }
  m_Grid.Refresh();
}

// The light form of InitHeadRow: it adjusts the column counts but leaves header texts, widths and
// item data alone, so the sort fields stored there survive.
void CIoViewMainWarrantsReport::ReloadColumns() {
  LoadHeadInfo();
  if (!m_Grid.m_hWnd) return;
  m_Grid.SetFixedColumnCount(std::max(0, m_iFixedCols));
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  m_Grid.Refresh();
}

// A refresh flag names one report type; flags for other reports are ignored.
void CIoViewMainWarrantsReport::OnGlobalRefresh(int iFlag) {
  if (iFlag != static_cast<int>(m_uReportType)) return;
  InitHeadRow();
  UpdateTableContent(true, nullptr, false, false);
}

void CIoViewMainWarrantsReport::OnReportHeadChanged() {
  InitHeadRow();
  UpdateTableContent(true, nullptr, false, false);
}

// ---- the window ----

bool CIoViewMainWarrantsReport::RequestPage(bool bForce) {
  if (m_Page.m_iFirst < 0 || m_Page.m_iLast < m_Page.m_iFirst) return false;
  m_Req.m_iMarketId = kListId;
  m_Req.m_iStartPos = m_Page.m_iFirst;
  m_Req.m_iCount = m_Page.m_iLast - m_Page.m_iFirst + 1;
  DoRequestViewData(&m_Req, bForce, true);
  return true;
}

// Restarts a 50 ms timer, so a burst of scroll steps ends in one request for the last window
// instead of one for each step. OnTimer does the sending.
void CIoViewMainWarrantsReport::DelayRequestPage() {
  if (!m_hWnd) return;
  KillTimer(kPageTimer);
  SetTimer(kPageTimer, 50, nullptr);
}

void CIoViewMainWarrantsReport::OnVDataLinkMainMerchUpdate(int iTotal, const CArray<CMerch*, CMerch*>& aMerchs) {
  // An empty answer, or one with more merchs than its own total, is dropped and the rows stay as
  // they were.
  if (iTotal == 0 || aMerchs.IsEmpty() || iTotal < aMerchs.GetSize()) return;
  // The window keeps pointers only; the merch objects are not copied.
  m_Page.m_aMerchs.RemoveAll();
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) m_Page.m_aMerchs.Add(aMerchs[i]);
  m_Page.m_iTotal = iTotal;
  // The total and the merch array must be set before this, as both limit the number of rows.
  // FillRows then sets the exact row count and binds row i + 1 to entry i.
  RebuildRows();
  FillRows(m_Page.m_aMerchs);
  if (m_Grid.m_hWnd) m_Grid.SetRowHeight(0, kHeaderHeight);
  UpdateTableContent(true, nullptr, false, true);
  if (m_Grid.m_hWnd) {
    m_Grid.SetSortAscending(m_Req.m_bDescending == 0);
    // Column -1 removes the sort mark when no sort is active, whatever column was clicked last.
    m_Grid.SetSortColumn(m_Page.m_iSortState == 0 ? -1 : m_Page.m_iSortColumn);
    // Only a window at the top of the list puts the selection on its first row.
    if (m_Page.m_iFirst == 0 && m_Grid.GetRowCount() > 1) {
      m_Grid.SetFocusCellRC(1, 0);
      m_Grid.SetSelectedRange(1, 0, 1, m_Grid.GetColumnCount() - 1);
    }
  }
  // With false the answer can't move the window, which would start another request.
  UpdateListScrollBar(false);
  // Has to follow the row fill, because the merchs to ask for are read from the visible rows.
  RequestRealtimeData();
}

// Replaces the data rows by the stored merchs. The count is the smallest of window length, entries
// left in the list and merchs received: a window of 40 to 69 in a list of 55 gives at most min(30,
// 15) = 15 rows. Null entries get no row here.
void CIoViewMainWarrantsReport::RebuildRows() {
  if (!m_Grid.m_hWnd) return;
  // Drawing is off while rows are deleted and inserted, so the half-built grid isn't painted; it
  // must be switched on again on the way out.
  m_Grid.SetRedraw(FALSE);
  m_Grid.DeleteNonFixedRows();
  if (m_Page.m_iFirst >= 0 && m_Page.m_iLast >= m_Page.m_iFirst) {
    int n = std::min(m_Page.m_iLast - m_Page.m_iFirst + 1, m_Page.m_iTotal - m_Page.m_iFirst);
    n = std::min<int>(n, static_cast<int>(m_Page.m_aMerchs.GetSize()));
    // The inserts below skip the grid's own update, so they have to stay between this call and
    // FinishRowsChange.
    m_Grid.PrepareRowsChange();
    for (int i = 0; i < n; ++i)
      if (CMerch* m = m_Page.m_aMerchs[i]) {
        const int row = m_Grid.InsertRowNoUpdate(u" ");
        m_Grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(m));
      }
    m_Grid.FinishRowsChange();
  }
  m_Grid.AutoSizeRows();
  m_Grid.SetRowHeight(0, kHeaderHeight);
  m_Grid.SetRedraw(TRUE);
  ApplyCellFonts();
}

// Sets the row count to the shorter of window and array and stores the merch pointers from row 1
// on. A null entry does get a row here, which is why users of RowMerch must expect null.
void CIoViewMainWarrantsReport::FillRows(const CArray<CMerch*>& aMerchs) {
  if (!m_Grid.m_hWnd) return;
  const int n = std::min<int>(m_Page.m_iLast - m_Page.m_iFirst + 1, static_cast<int>(aMerchs.GetSize()));
  if (n <= 0) {
    m_Grid.DeleteNonFixedRows();
    return;
  }
  m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + n);
  for (int i = 0; i < n; ++i) m_Grid.SetItemData(i + 1, 0, reinterpret_cast<LPARAM>(aMerchs[i]));
  ApplyCellFonts();
}

// Sets a font on each data cell according to its column kind: the small one up to kind 1, the
// normal one for 2 and 125, the big one for the rest. A font that GetIoViewFont doesn't supply
// leaves the cell as it was.
void CIoViewMainWarrantsReport::ApplyCellFonts() {
  if (!m_Grid.m_hWnd || m_Grid.GetRowCount() <= 1 || m_aColumns.IsEmpty()) return;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r)
    for (INT_PTR c = 0; c < m_aColumns.GetSize() && c < m_Grid.GetColumnCount(); ++c) {
      const int kind = CReportScheme::Instance()->GetReportHeaderEType(m_aColumns[c].m_StrHeadName);
      const int f = kind <= 1 ? ESFSmall : (kind == 2 || kind == 125) ? ESFNormal : ESFBig;
      if (const LOGFONT* lf = GetIoViewFont(f)) m_Grid.SetItemFont(r, static_cast<int>(c), lf);
    }
}

// Covers all data rows of the grid, not just the visible ones.
void CIoViewMainWarrantsReport::ApplyVisibleCellFonts() { ApplyCellFonts(); }

// Returns null for header rows and for rows out of range, so callers can pass a notification's row
// number unchecked.
CMerch* CIoViewMainWarrantsReport::RowMerch(int iRow) {
  if (!m_Grid.m_hWnd || iRow < m_Grid.GetFixedRowCount() || iRow >= m_Grid.GetRowCount()) return nullptr;
  return reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
}

// ---- live data ----

bool CIoViewMainWarrantsReport::ColumnsNeedIndexData() {
  CReportScheme* s = CReportScheme::Instance();
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c)
    for (int k : {73, 74, 127, 175})
      if (m_aColumns[c].m_StrHeadName == s->GetReportHeaderCnName(static_cast<E_ReportHeader>(k))) return true;
  return false;
}

// True when a column of kind 76 to 88 or 175 is present, but never for a future report type. It
// decides whether UpdateAttendMerchs sets the bit that leads to finance file requests.
bool CIoViewMainWarrantsReport::ColumnsNeedFinance() {
  if (CReportScheme::IsFuture(static_cast<int>(m_uReportType))) return false;
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
    const int k = CReportScheme::Instance()->GetReportHeaderEType(m_aColumns[c].m_StrHeadName);
    if ((k >= 76 && k <= 88) || k == 175) return true;
  }
  return false;
}

void CIoViewMainWarrantsReport::UpdateAttendMerchs() {
  // Clearing comes before the early returns, so a hidden or empty view ends with nothing attended.
  ClearAttendMerchs();
  if (!m_hWnd || !IsWindowVisible() || !m_Grid.m_hWnd || m_Grid.GetRowCount() <= 1) return;
  const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
  if (!vis.IsValid()) return;
  // 9 is 8 plus bit 1; RequestRealtimeData tests that bit to decide on the finance file.
  const DWORD kinds = ColumnsNeedFinance() ? 9 : 8;
  for (int r = vis.GetMinRow(); r <= vis.GetMaxRow(); ++r)
    if (CMerch* m = RowMerch(r)) {
      CSmartAttendMerch a;
      a.m_pMerch = m;
      a.m_uiDataKinds = kinds;
      AddAttendMerch(a);
    }
}

// Rebuilds the attended list from the visible rows and asks for their data. The price request puts
// the first merch in its main key and the rest in the attached list, so one request serves all the
// rows.
void CIoViewMainWarrantsReport::RequestRealtimeData() {
  UpdateAttendMerchs();
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& a = GetAttendMerchs();
  CMmiReqRealtimePrice req;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    CMerch* m = a[i].m_pMerch;
    if (i == 0) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  DoRequestViewData(&req, false, true);
  // The index and push requests cost two more messages each round, so they go out only when a
  // column shows such data.
  if (a.GetSize() > 0 && ColumnsNeedIndexData()) {
    CMmiReqMerchIndex index;
    CMmiReqPushPlugInMerchData push;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
      CMerch* m = a[i].m_pMerch;
      if (i == 0) {
        index.m_iMarketId = push.m_iMarketId = m->m_iMarketId;
        index.m_StrMerchCode = push.m_StrMerchCode = m->m_StrMerchCode;
        // The push kind of the first merch stands on the request itself; each further merch
        // carries its own in its record.
        push.m_wPushKind = 1;
      } else {
        index.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
        T_ReqPushMerchData d;
        d.m_iMarketId = m->m_iMarketId;
        d.m_StrMerchCode = m->m_StrMerchCode;
        d.m_wPushKind = 1;
        push.m_aPushMerchs.Add(d);
      }
    }
    DoRequestViewData(&index, false, true);
    DoRequestViewData(&push, false, true);
  }
  // Finance files are requested one merch at a time. The first request that returns false ends the
  // loop; the live timer later runs the whole method again.
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i].m_uiDataKinds & 1) {
      CMmiReqPublicFile f;
      f.m_iMarketId = a[i].m_pMerch->m_iMarketId;
      f.m_StrMerchCode = a[i].m_pMerch->m_StrMerchCode;
      f.m_ePublicFileType = EPFTFinance;
      if (!DoRequestViewData(&f, false, true)) break;
    }
}

void CIoViewMainWarrantsReport::OnVDataPluginResp(const CMmiCommBase* pResp) {
  if (!pResp || !m_pCenterManager) return;
  CMerchManager& mm = m_pCenterManager->GetMerchManager();
  // Shared by both answer types: finds the merch of each record, stores the record under its
  // pointer and then refreshes that row. Storing comes first so that the refresh can already see
  // the new values. Records of unknown merchs are skipped.
  auto take = [&](auto& map, const auto& records) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      CMerch* m = nullptr;
      if (!mm.FindMerch(records[i].m_StrMerchCode, records[i].m_iMarketId, m) || !m) continue;
      map[m] = records[i];
      UpdateTableContent(false, m, false, false);
    }
  };
  if (const auto* r = dynamic_cast<const CMmiRespMerchIndex*>(pResp)) take(m_mapIndex, r->m_aIndexData);
  if (const auto* r = dynamic_cast<const CMmiRespMainMasukura*>(pResp)) take(m_mapMainForce, r->m_aMasukura);
}

void CIoViewMainWarrantsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch) { UpdateTableContent(false, pMerch, true, false); }

// Public files of other types don't touch the table.
void CIoViewMainWarrantsReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (iFileType == 1) UpdateTableContent(false, pMerch, false, false);
}

// ---- sorting ----

void CIoViewMainWarrantsReport::OnFixedRowClick(CCellID* pCell) {
  if (pCell && pCell->row == 0) ClickHeader(pCell->col);
}

// Returns to the default field, ascending, with no sort column. It leaves the window range alone,
// so the request covers whatever range the caller has left in m_Page.
void CIoViewMainWarrantsReport::ResetSort() {
  m_Page.m_iSortState = 0;
  m_Page.m_iSortColumn = -1;
  m_Req.m_eSortField = kDefaultSortField;
  m_Req.m_bDescending = 0;
  ReloadColumns();
  RequestPage(false);
}

// Moves the sort one step on and requests the list in the new order. Successive clicks go from
// none (0) to descending (2), ascending (1) and back to none. The state isn't kept per column:
// after one click on column A, a click on column B gives B ascending.
void CIoViewMainWarrantsReport::ClickHeader(int iCol) {
  // The second test uses row 1 when there is data and row 0 when only the header exists.
  if (!m_Grid.m_hWnd || !m_Grid.IsValidRowCol(0, iCol) || !m_Grid.IsValidRowCol(std::min(1, m_Grid.GetRowCount() - 1), iCol))
    return;
  m_Grid.SetHeaderSort(FALSE);
  ReloadColumns();
  // Checked again because ReloadColumns may just have brought in a shorter column list.
  if (iCol >= m_aColumns.GetSize()) return;
  m_Page.m_iSortColumn = iCol;
  CReportScheme* s = CReportScheme::Instance();
  const CString name = m_aColumns[iCol].m_StrHeadName;
  // The name and code columns don't sort; a click on either drops the current sort and keeps the
  // scroll position.
  if (name == s->GetReportHeaderCnName(ERHMerchName) || name == s->GetReportHeaderCnName(ERHMerchCode)) {
    ResetSort();
    return;
  }
  const int field = static_cast<int>(m_Grid.GetItemData(0, iCol));
  if (field == -1) return;
  m_Req.m_eSortField = field;
  // RecalcVisibleRange treats a negative first index as 0, so a new order is shown from the top of
  // the list.
  m_Page.m_iFirst = -1;
  RecalcVisibleRange();
  m_Page.m_iSortState = m_Page.m_iSortState == 0 ? 2 : m_Page.m_iSortState == 2 ? 1 : 0;
  m_Req.m_bDescending = m_Page.m_iSortState == 2 ? 1 : 0;
  if (m_Page.m_iSortState != 0)
    RequestPage(false);
  else
    ResetSort();
}

// ---- paging ----

int CIoViewMainWarrantsReport::CalcRowsPerPage() {
  m_iRowsPerPage = 0;
  if (!m_Grid.m_hWnd) return 0;
  CRect rc;
  m_Grid.GetClientRect(&rc);
  const int h = std::max(1, m_Grid.GetDefCellHeight());
  m_iRowsPerPage = rc.Height() > 0 ? rc.Height() / h : 0;
  return m_iRowsPerPage;
}

// Works out which entries to request from the current first index and the grid height. With 600
// pixels, a 40-pixel header and 28-pixel rows, n is 560 / 28 + 2 = 22; from index 0 of 100 entries
// that gives 0 to 21, and from index 90 it is cut to 90 to 99.
void CIoViewMainWarrantsReport::RecalcVisibleRange() {
  if (!m_Grid.m_hWnd || m_Grid.GetRowCount() == 0) return;
  CRect rc;
  m_Grid.GetClientRect(&rc);
  const int h = std::max(1, m_Grid.GetDefCellHeight());
  const int n = m_Grid.GetRowCount() == 1 ? rc.Height() / h + 1
                                          : (rc.Height() - m_Grid.GetRowHeight(0)) / std::max(1, m_Grid.GetRowHeight(1)) + 2;
  const int total = m_Page.m_iTotal;
  if (total <= 0)
    SetVisibleRange(-1, -1);
  else if (rc.IsRectEmpty())
    SetVisibleRange(0, std::min(total - 1, 50));
  else
    SetVisibleRange(std::max(m_Page.m_iFirst, 0), std::min(total - 1, std::max(m_Page.m_iFirst, 0) + n - 1));
}

void CIoViewMainWarrantsReport::SetVisibleRange(int iFirst, int iLast) {
  m_Page.m_iFirst = iFirst;
  m_Page.m_iLast = iLast;
}

// Resizes the grid to the new window at once and asks for its merchs a little later. An unchanged
// range sends nothing. Until the answer arrives, rows that were there before still hold their old
// merch pointers.
void CIoViewMainWarrantsReport::MoveWindowTo(int iFirst, int iLast) {
  if (iFirst == m_Page.m_iFirst && iLast == m_Page.m_iLast) return;
  if (m_Grid.m_hWnd) {
    // The horizontal position is read before the row count changes and put back after it, so
    // paging doesn't shift the columns.
    const int h = m_Grid.GetScrollPos32(SB_HORZ);
    m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + iLast - iFirst + 1);
    m_Grid.SetScrollPos32(SB_HORZ, h, FALSE);
  }
  SetVisibleRange(iFirst, iLast);
  DelayRequestPage();
}

// Rows cut off at the edge don't count, so ScrollPage brings such a row to the top of the next
// page instead of skipping it.
int CIoViewMainWarrantsReport::FullyVisibleDataRows() {
  if (!m_Grid.m_hWnd) return 0;
  const CCellRange r = m_Grid.GetFullyVisibleNonFixedCellRange();
  return r.IsValid() ? r.GetMaxRow() - r.GetMinRow() + 1 : 0;
}

// Moves by one page; only the sign of iDelta counts, negative for down. Down, with first 0, 19
// full rows, 20 rows per page and 100 entries: lastShown is 18 and the new window is 19 to 38. Up
// from first 38 it is 18 to 37.
void CIoViewMainWarrantsReport::ScrollPage(int iDelta) {
  const int total = m_Page.m_iTotal;
  if (iDelta == 0 || total <= 0) return;
  const int first = m_Page.m_iFirst, last = m_Page.m_iLast;
  const int c = std::max(1, FullyVisibleDataRows());
  const int lastShown = first + c - 1;
  int nf = first, nl = last;
  if (iDelta < 0) {
    // The end of the list is already on screen. If the window also starts at 0, the last row is
    // brought fully into view; otherwise nothing moves.
    if (lastShown >= total - 1) {
      if (first > 0) return;
      if (m_Grid.m_hWnd && m_Grid.GetRowCount() > 1) m_Grid.EnsureVisible(m_Grid.GetRowCount() - 1, 0);
      UpdateListScrollThumb(true, first, lastShown);
      return;
    }
    nf = first + c;
    nl = std::min(lastShown + m_iRowsPerPage, total - 1);
    if (m_Grid.m_hWnd && m_Grid.GetRowCount() > 1) m_Grid.EnsureVisible(1, 0);
  } else {
    if (first <= 0) return;
    nl = first - 1;
    nf = nl - std::max(1, m_iRowsPerPage) + 1;
    // Fewer entries than a page lie above, so the window becomes the first page. From first 19
    // with 20 rows per page, nf would be -1 and the window turns into 0 to 19.
    if (nf < 0) nf = 0, nl = std::min(m_iRowsPerPage - 1, total - 1);
  }
  // Gets the positions from before the move, since UpdateListScrollThumb adds or subtracts the
  // page itself.
  UpdateListScrollThumb(iDelta < 0, first, lastShown);
  if (nf == first && nl == last) return;
  MoveWindowTo(nf, nl);
  // MoveWindowTo may have added rows, and these need their cell fonts.
  ApplyVisibleCellFonts();
}

// Makes the given entry the first of the window. An index past the end is capped at the last
// entry; one that is already first does nothing.
void CIoViewMainWarrantsReport::ScrollToIndex(int iIndex) {
  const int total = m_Page.m_iTotal;
  if (total <= 0) return;
  const int i = std::min(iIndex, total - 1);
  if (i == m_Page.m_iFirst) return;
  MoveWindowTo(i, std::min(i + m_iRowsPerPage - 1, total - 1));
}

// Estimates the thumb position after a page move from the positions before it. With range 100, 200
// entries, 20 rows per page and the focus on row 1, a move down from last 18 gives 100 * (18 + 1 +
// 1) / 200 = 10. A move that reaches either end puts the thumb exactly there.
void CIoViewMainWarrantsReport::UpdateListScrollThumb(bool bDown, int iFirstBefore, int iLastBefore) {
  if (!m_XSBList.m_hWnd || m_Page.m_iTotal <= 0) return;
  int lo = 0, hi = 0;
  m_XSBList.GetScrolRange(lo, hi);
  const int R = std::abs(hi - lo), total = m_Page.m_iTotal;
  const int f = m_Grid.m_hWnd ? std::max(0, m_Grid.GetFocusCell().row) : 0;
  int pos = 0;
  if (bDown)
    pos = iLastBefore + m_iRowsPerPage >= total ? R : R * (iLastBefore + 1 + f) / total;
  else
    pos = iFirstBefore - m_iRowsPerPage <= 0 ? 0 : R * (iFirstBefore - m_iRowsPerPage + f) / total;
  // If one page holds the whole list, the thumb stays at the top.
  if (m_iRowsPerPage >= total) pos = 0;
  m_XSBList.SetScrollPos(std::clamp(pos, 0, R), TRUE);
}

// The arrow buttons move a whole page, and a dragged thumb is turned into a list index. Other
// scroll codes are ignored.
void CIoViewMainWarrantsReport::OnListScroll(UINT nCode, int iPos) {
  const int total = m_Page.m_iTotal;
  if (nCode == SB_LINEUP) {
    ScrollPage(+1);
  } else if (nCode == SB_LINEDOWN) {
    ScrollPage(-1);
  } else if (nCode == SB_THUMBTRACK && total > 0) {
    int lo = 0, hi = 0;
    m_XSBList.GetScrolRange(lo, hi);
    const int R = std::max(1, std::abs(hi - lo));
    // Multiplied as 64-bit, so a long list can't overflow. With 200 entries and range 100,
    // position 50 gives index 100; position 100 gives 200, which is capped at 199.
    const int i = std::min(static_cast<int>(static_cast<long long>(total) * iPos / R), total - 1);
    const int last = std::min(i + m_iRowsPerPage - 1, total - 1);
    if (m_Grid.m_hWnd && m_Grid.GetRowCount() > 1) m_Grid.EnsureVisible(1, 0);
    if (i != m_Page.m_iFirst) MoveWindowTo(i, last);
  }
}

// Shifts the window by one entry and keeps its length, so the row count needn't change. Stops when
// the last entry is already in the window.
void CIoViewMainWarrantsReport::OnDownEdge() {
  if (m_Page.m_iLast + 1 == m_Page.m_iTotal || m_Page.m_iTotal <= 0) return;
  SetVisibleRange(m_Page.m_iFirst + 1, m_Page.m_iLast + 1);
  DelayRequestPage();
}

void CIoViewMainWarrantsReport::OnUpEdge() {
  if (m_Page.m_iFirst <= 0) return;
  SetVisibleRange(m_Page.m_iFirst - 1, m_Page.m_iLast - 1);
  if (m_Grid.m_hWnd && m_Grid.GetRowCount() > 1) m_Grid.SetFocusCellRC(m_Grid.GetRowCount() - 1, 0);
  DelayRequestPage();
}

// Only the list bar drives the paging; vertical scroll messages from other bars are ignored.
void CIoViewMainWarrantsReport::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) {
  if (pBar && pBar->GetSafeHwnd() == m_XSBList.m_hWnd) OnListScroll(nSBCode, static_cast<int>(nPos));
}

void CIoViewMainWarrantsReport::OnHScroll(UINT, UINT, CScrollBar*) { OnHScrolled(); }

void CIoViewMainWarrantsReport::OnHScrolled() {
  if (m_Grid.m_hWnd) m_Page.m_iHScrollPos = m_Grid.GetScrollPos32(SB_HORZ);
}

void CIoViewMainWarrantsReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutChildren();
}

// Places the 12-pixel bars and gives the grid the rest. An 800 by 600 client with the list bar on
// leaves the grid 788 by 588.
void CIoViewMainWarrantsReport::LayoutChildren() {
  if (!m_hWnd || !m_Grid.m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  m_RectClient = rc;
  CRect h(rc.left, rc.bottom - 12, rc.right, rc.bottom);
  m_XSBHorz.SetSBRect(&h, TRUE);
  if (m_bShowListBar) {
    m_RectList.SetRect(rc.right - 12, rc.top, rc.right, rc.bottom - 12);
    m_RectGrid.SetRect(rc.left, rc.top, rc.right - 12, rc.bottom - 12);
  } else {
    m_RectList.SetRectEmpty();
    m_RectGrid.SetRect(rc.left, rc.top, rc.right, rc.bottom - 12);
  }
  m_XSBList.SetSBRect(&m_RectList, TRUE);
  m_Grid.MoveWindow(&m_RectGrid);
  m_Grid.ShowWindow(SW_SHOW);
  m_XSBHorz.ShowWindow(SW_SHOW);
  // Needs the grid at its new size, and UpdateListScrollBar below needs the resulting row count,
  // so this order matters.
  CalcRowsPerPage();
  if (m_bAutoSizeCol) InitHeadRow();
  UpdateListScrollBar(true);
}

// Shows the list bar when the entries don't fit, and otherwise hides it and gives its strip to the
// grid. bResetWhenFits also moves the window back to the top in that case, which may start a
// request.
void CIoViewMainWarrantsReport::UpdateListScrollBar(bool bResetWhenFits) {
  if (!m_bShowListBar || !m_XSBList.m_hWnd) {
    if (m_XSBList.m_hWnd) m_XSBList.ShowWindow(SW_HIDE);
    return;
  }
  CRect rc = m_RectClient;
  const int total = m_Page.m_iTotal;
  // One row is taken off because m_iRowsPerPage was computed over the header's height as well.
  // With 20 rows per page, 19 entries hide the bar and 20 show it.
  if (m_iRowsPerPage - 1 < total) {
    int lo = 0, hi = 0;
    m_XSBList.GetScrolRange(lo, hi);
    m_XSBList.ShowWindow(SW_SHOW);
    // Fewer than two entries would make the divisor 0 or negative. With range 100 and 101 entries,
    // first 50 puts the thumb at 50.
    m_XSBList.SetScrollPos(total < 2 ? 0 : std::abs(hi - lo) * std::max(0, m_Page.m_iFirst) / (total - 1), TRUE);
    m_RectGrid.SetRect(rc.left, rc.top, rc.right - 12, rc.bottom - 12);
  } else {
    m_XSBList.ShowWindow(SW_HIDE);
    if (bResetWhenFits) ScrollToIndex(0);
    m_RectGrid.SetRect(rc.left, rc.top, rc.right, rc.bottom - 12);
  }
  // The client rectangle is empty until the first layout; moving the grid then would give it a
  // meaningless size.
  if (m_Grid.m_hWnd && !rc.IsRectEmpty()) m_Grid.MoveWindow(&m_RectGrid);
}

void CIoViewMainWarrantsReport::OnTimer(UINT_PTR nIDEvent) {
  // Leaves before KillTimer, so a page or Excel timer that fires while the view isn't shown keeps
  // ticking, and its work is done once the view is shown.
  if (!m_bShowInContainer) return;
  if (nIDEvent == kPageTimer) {
    KillTimer(kPageTimer);
    RequestPage(false);
  } else if (nIDEvent == kExcelTimer) {
    KillTimer(kExcelTimer);
    SyncGridToExcel(&m_Grid, Title(), nullptr, -1, GetIoViewColor(ESCRise), GetIoViewColor(ESCFall),
                    GetIoViewColor(ESCKeep));
  } else if (nIDEvent == kLiveTimer) {
    UpdateAttendMerchs();
    RequestRealtimeData();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- selection ----

CMerch* CIoViewMainWarrantsReport::GetSelectedMerch() {
  if (!m_Grid.m_hWnd || m_Grid.GetRowCount() <= 1) return nullptr;
  const std::list<int>& rows = m_Grid.GetSelectedRowList();
  int row = rows.empty() ? -1 : rows.back();
  if (row < 1) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    row = sel.IsValid() && sel.GetMinRow() >= 1 ? sel.GetMinRow() : -1;
  }
  if (row < 1) {
    const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
    row = vis.IsValid() ? vis.GetMinRow() : 1;
    m_Grid.SetSelectedRange(row, 0, row, m_Grid.GetColumnCount() - 1);
  }
  return RowMerch(row);
}

// Passes the row's merch to the warrants view of the same group, if one is found, and tells the
// frame when this view belongs to a view group. Header rows and rows without a merch do nothing.
void CIoViewMainWarrantsReport::OnRowSelected(int iRow) {
  CMerch* m = RowMerch(iRow);
  CMainFrame* f = WarrantsFrame();
  if (!m || !f) return;
  if (CIoViewBase* v = f->FindIoViewByCmd(33383, f->GetActiveChildFrame(), false, false, GetGroupId()))
    if (auto* w = dynamic_cast<CIoViewWarrantsReport*>(v)) {
      w->SetUnderlyingMerch(m);
      // Puts the keyboard focus back on this grid, so the user can go on moving through the rows.
      m_Grid.SetFocus();
    }
  if (f->FindGroupIoView(GetParentChildFrame(), this)) f->OnViewMerchChanged(this, m, nullptr);
}

// HK merchs open page 33389; the others, and a null merch, get 33351.
int CIoViewMainWarrantsReport::PageCommandOf(CMerch* pMerch) {
  return pMerch && CReportScheme::IsHKMerch(GetMerchReportType(pMerch)) ? 33389 : 33351;
}

bool CIoViewMainWarrantsReport::OpenRowMerch(int iRow) {
  CMerch* m = RowMerch(iRow);
  CMainFrame* f = WarrantsFrame();
  if (!m || !f || !m_pCenterManager) return false;
  return f->ShowMerchPage(PageCommandOf(m), m->m_StrMerchCode, m->m_iMarketId) != FALSE;
}

void CIoViewMainWarrantsReport::OnGridItemChanged(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  OnRowSelected(reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow);
}

void CIoViewMainWarrantsReport::OnGridDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  OpenRowMerch(reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow);
}

void CIoViewMainWarrantsReport::OnGridDownEdge(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OnDownEdge();
}

void CIoViewMainWarrantsReport::OnGridUpEdge(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OnUpEdge();
}

void CIoViewMainWarrantsReport::OnGridColumnWidth(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(pHdr);
  if (nm->iColumn < 0 || !m_Grid.m_hWnd) return;
  CReportScheme::Instance()->SaveColumnWidth(static_cast<int>(m_uReportType), nm->iColumn, m_Grid.GetColumnWidth(nm->iColumn));
  // Keeps m_aColumns in step with the width just saved.
  LoadHeadInfo();
}

// False means that this view is not part of a view group and Enter was not used. Inside a group it
// returns true even when no row is selected.
bool CIoViewMainWarrantsReport::OnEnterCommand(int) {
  CMainFrame* f = WarrantsFrame();
  if (!f || !f->FindGroupIoView(GetParentChildFrame(), this)) return false;
  const CCellRange sel = m_Grid.m_hWnd ? m_Grid.GetSelectedCellRange() : CCellRange();
  const int index = sel.IsValid() ? sel.GetMinRow() - m_Grid.GetFixedRowCount() : -1;
  // The grid can have more rows than merchs while a new window is on its way, so the index is
  // checked against the array.
  if (index >= 0 && index < m_Page.m_aMerchs.GetSize()) OnRowSelected(index + m_Grid.GetFixedRowCount());
  return true;
}

// Uses the list of selected rows first, then the selected cell range, and the base class only if
// both give no merch.
void CIoViewMainWarrantsReport::GetSelectMerchs(CArray<CMerch*>& aMerchs) {
  aMerchs.RemoveAll();
  if (m_Grid.m_hWnd)
    for (int r : m_Grid.GetSelectedRowList())
      if (CMerch* m = RowMerch(r)) aMerchs.Add(m);
  if (aMerchs.IsEmpty() && m_Grid.m_hWnd) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (sel.IsValid())
      for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r)
        if (CMerch* m = RowMerch(r)) aMerchs.Add(m);
  }
  if (aMerchs.IsEmpty()) CIoViewBase::GetSelectMerchs(aMerchs);
}

// Looks for the neighbour within the loaded window only. At either end it wraps round when no sort
// is active, so the entry after the last is the first; with a sort it returns null. A merch
// outside the window goes to the base class.
CMerch* CIoViewMainWarrantsReport::FindNextMerch(CMerch* pMerch, int bPrevious) {
  const CArray<CMerch*>& w = m_Page.m_aMerchs;
  for (INT_PTR i = 0; i < w.GetSize(); ++i) {
    if (w[i] != pMerch) continue;
    const INT_PTR j = bPrevious ? i - 1 : i + 1;
    if (j >= 0 && j < w.GetSize()) return w[j];
    if (m_Page.m_iSortState == 0 && m_Grid.GetSortColumn() < 0 && w.GetSize() > 0) return w[bPrevious ? w.GetSize() - 1 : 0];
    return nullptr;
  }
  return CIoViewBase::FindNextMerch(pMerch, bPrevious);
}

// Works on the loaded window only: a merch further down the list isn't fetched, and the selection
// stays where it is.
void CIoViewMainWarrantsReport::LocateMerch(CMerch* pMerch) {
  for (INT_PTR i = 0; i < m_Page.m_aMerchs.GetSize(); ++i)
    if (m_Page.m_aMerchs[i] == pMerch && m_Grid.m_hWnd) {
      const int row = m_Grid.GetFixedRowCount() + static_cast<int>(i);
      if (row >= m_Grid.GetRowCount()) return;
      m_Grid.EnsureVisible(row, 0);
      const int col = std::max(0, m_Grid.GetFocusCell().col);
      m_Grid.SetFocusCellRC(row, col);
      m_Grid.SetSelectedRange(row, 0, row, m_Grid.GetColumnCount() - 1);
      return;
    }
}

CMerch* CIoViewMainWarrantsReport::GetCurrentMerch() { return GetIoViewMerch(); }

// Falls back to the merch last set through OnVDataMerchChanged when no data row is selected.
CMerch* CIoViewMainWarrantsReport::GetIoViewMerch() {
  if (m_Grid.m_hWnd) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (sel.IsValid())
      if (CMerch* m = RowMerch(sel.GetMinRow())) return m;
  }
  return m_pMerchXml;
}

// Takes a screen point: it is tested against the window rectangle first and converted to grid
// coordinates only for the cell lookup.
bool CIoViewMainWarrantsReport::HitTestMerch(CPoint pt) {
  if (!m_Grid.m_hWnd || m_Grid.GetRowCount() <= 2) return false;
  CRect wr;
  m_Grid.GetWindowRect(&wr);
  if (!wr.PtInRect(pt)) return false;
  CPoint local = pt;
  m_Grid.ScreenToClient(&local);
  return m_Grid.IsValidCell(m_Grid.GetCellFromPt(local));
}

// ---- keys, activation, redraw ----

BOOL CIoViewMainWarrantsReport::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_RIGHT: m_XSBHorz.ScrollRight(); return TRUE;
      case VK_LEFT: m_XSBHorz.ScrollLeft(); return TRUE;
      case VK_NEXT: ScrollPage(-1); return TRUE;
      case VK_PRIOR: ScrollPage(+1); return TRUE;
      case 189: PostMessage(WM_COMMAND, 35163, 0); return TRUE;
      default: break;
    }
  } else if (pMsg->message == WM_MOUSEWHEEL) {
    // The wheel's sign already fits ScrollPage, negative being down. A movement smaller than 120
    // divides to 0 and is ignored, and a larger one still moves a single page.
    ScrollPage(static_cast<short>(HIWORD(pMsg->wParam)) / 120);
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewMainWarrantsReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // An auto-repeated key has a further bit set in nFlags and matches neither value, so holding
  // Enter down doesn't open the page again and again.
  if (nChar == 13 && nRepCnt == 1 && (nFlags == 28 || nFlags == 284) && IsWindowVisible() && m_Grid.m_hWnd) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (sel.IsValid() && sel.GetMinRow() >= m_Grid.GetFixedRowCount()) OpenRowMerch(sel.GetMinRow());
  }
  return 0;
}

void CIoViewMainWarrantsReport::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  if (m_Grid.m_hWnd) {
    m_Grid.SetFocus();
    m_Grid.Invalidate();
  }
}

void CIoViewMainWarrantsReport::OnIoViewDeactive() {
  CIoViewBase::OnIoViewDeactive();
  m_bActive = 0;
  if (m_Grid.m_hWnd) m_Grid.Invalidate();
}

// The flag lets OnPaint call this on each paint during sizing while the messages go out just once;
// UnlockRedraw uses the same flag.
void CIoViewMainWarrantsReport::LockRedraw() {
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_Grid.m_hWnd) m_Grid.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewMainWarrantsReport::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  m_bLockRedraw = 0;
  const bool visible = IsWindowVisible() != FALSE;
  SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_Grid.m_hWnd) m_Grid.SendMessage(WM_SETREDRAW, TRUE, 0);
  UpdateTableContent(true, nullptr, false, false);
  if (!visible) ShowWindow(SW_HIDE);
}

void CIoViewMainWarrantsReport::OnPaint() {
  // Must be constructed even when the method returns early, because it validates the update
  // region; without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (IsInViewSizing())
    LockRedraw();
  else
    UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
}

// ---- the merch and the page ----

void CIoViewMainWarrantsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

// Reads the page element. Fonts and colours are taken over before the element is checked, so they
// apply even if the method then returns false for a wrong tag or view type.
bool CIoViewMainWarrantsReport::FromXml(TiXmlElement* e) {
  if (e) {
    FontsFromXml(e);
    ColorsFromXml(e);
  }
  ResetRowHeights();
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  int market = -1;
  e->QueryIntAttribute(GetXmlElmAttrMarketId(), &market);
  const char* code = e->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  int v = 0;
  // A missing or unreadable attribute leaves the current setting as it is; any value other than 0
  // counts as on.
  if (e->QueryIntAttribute("SHOWGRIDVERTSCROOL", &v) == TIXML_SUCCESS) m_bShowListBar = v ? 1 : 0;
  if (e->QueryIntAttribute("autoSizeCol", &v) == TIXML_SUCCESS) m_bAutoSizeCol = v ? 1 : 0;
  if (e->QueryIntAttribute("SHOWGRIDLINE", &v) == TIXML_SUCCESS) {
    m_bShowGridLines = v ? 1 : 0;
    if (m_Grid.m_hWnd) m_Grid.SetGridLines(m_bShowGridLines ? 3 : 0);
  }
  if (const char* b = e->Attribute(GetXmlElmAttrBindViewId())) ParseBindViewIds(qtstr::FromUtf8(b));
  CMerch* m = nullptr;
  if (m_pCenterManager && !m_pCenterManager->GetMerchManager().FindMerch(StrCode, market, m)) m = nullptr;
  // Called with a null merch too, so that the page keeps the market and code it was saved with.
  OnVDataMerchChanged(market, StrCode, m);
  return true;
}

CString CIoViewMainWarrantsReport::ToXml() {
  auto q = [](const CString& s) { return XmlEscapeString(s); };
  CString out;
  // The strings returned by q are temporaries that live until this whole statement ends, so their
  // GetString pointers hold during Format; don't move them into an earlier statement. The
  // attribute names must match those FromXml looks up.
  out.Format(u"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" ",
             u"IoView", u"IoViewType", q(GetXmlTypeName()).GetString(), u"BindViewID", q(GetBindViewIdText()).GetString(),
             u"SHOWGRIDVERTSCROOL", m_bShowListBar, u"autoSizeCol", m_bAutoSizeCol, u"SHOWGRIDLINE", m_bShowGridLines,
             u"TABNAME", q(m_StrTabShowName).GetString(), u"TABTRADNAME", q(m_StrTabShowTradName).GetString(), u"MerchCode",
             q(m_StrMerchCodeXml).GetString(), u"MakretId", q(CString(std::to_string(m_iMarketIdXml).c_str())).GetString());
  // A scratch element: the colour and font writers need one to fill, and its attributes are then
  // copied into the text of the open tag.
  TiXmlElement face("face");
  ColorsToXml(face);
  FontsToXml(face);
  for (const TiXmlAttribute* a = face.FirstAttribute(); a; a = a->Next())
    out.AppendFormat(u"%s=\"%s\" ", qtstr::FromUtf8(a->Name()).GetString(), q(qtstr::FromUtf8(a->Value())).GetString());
  out += u">\n</IoView>\n";
  return out;
}

// ---- menu and commands ----

bool CIoViewMainWarrantsReport::BuildContextMenu(CMenu& Menu) {
  if (!Menu.CreatePopupMenu()) return false;
  auto t = [](const char16_t* key, const char16_t* text) { return LgTranslateText(key, text); };
  auto sep = [&] { Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr)); };
  Menu.AppendMenu(MF_STRING, 34015, t(u"IoViewBase_2000_0", u"返回"));
  sep();
  Menu.AppendMenu(MF_STRING, 34016, t(u"IoViewBase_2001_0", u"打开"));
  Menu.AppendMenu(MF_STRING, 46075, t(u"IoViewBase_2002_0", u"设置条件预警"));
  // May select the first visible row when nothing is selected, so the commands below have a merch
  // to act on.
  CMerch* m = GetSelectedMerch();
  CArray<T_Block*, T_Block*> blocks;
  if (m) CUserBlockManager::Instance()->GetBlockByMerch(m, blocks);
  // A merch held by at least one user block is offered for removal, any other for adding.
  if (blocks.GetSize() > 0)
    Menu.AppendMenu(MF_STRING, 33533, t(u"IoViewBase_2006_0", u"删除自选股"));
  else
    Menu.AppendMenu(MF_STRING, 35146, t(u"IoViewBase_2005_0", u"加入到自选 ALT+Z"));
  Menu.AppendMenu(MF_STRING, 35149, t(u"IoViewBase_1885_0", u"加入自选板块 CTRL+Z"));
  Menu.AppendMenu(MF_STRING, 35148, t(u"IoViewBase_1886_0", u"从板块删除 ALT +D"));
  sep();
  menuparts::AppendInsertContent(this, Menu);
  menuparts::AppendSplitWindow(Menu);
  sep();
  Menu.AppendMenu(MF_STRING, 32779, t(u"IoViewBase_1845_0", u"版面布局"));
  sep();
  Menu.AppendMenu(MF_STRING, 34006, t(u"IoViewReport_1929_0", u"字体放大 CTRL+↑"));
  Menu.AppendMenu(MF_STRING, 34007, t(u"IoViewReport_1932_0", u"字体缩小 CTRL+↓"));
  Menu.AppendMenu(MF_STRING, 33478, t(u"IoViewReport_1538_0", u"导出到Excel"));
  Menu.AppendMenu(MF_STRING, 33479, t(u"IoViewReport_1539_0", u"同步到Excel"));
  sep();
  CMenu marks;
  marks.CreatePopupMenu();
  marks.AppendMenu(MF_STRING, 46012, t(u"IoViewBase_1893_0", u"取消标记"));
  marks.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  const char16_t* const items[] = {u"标记文字  CTRL+Q", u"标记①", u"标记②", u"标记③", u"标记④", u"标记⑤", u"标记⑥"};
  // Text key and command number run in step: i = 3 gives IoViewBase_1898_0 and command 46016. A
  // new mark has to keep both series unbroken.
  for (int i = 0; i < 7; ++i) {
    CString key;
    key.Format(u"IoViewBase_%d_0", 1895 + i);
    marks.AppendMenu(MF_STRING, 46013 + i, LgTranslateText(key, items[i]));
  }
  marks.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  marks.AppendMenu(MF_STRING, 46020, t(u"IoViewBase_1903_0", u"标记管理"));
  // Detach hands the submenu to the parent menu; otherwise the destructor of marks would destroy
  // it at the end of this method.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(marks.Detach()), t(u"IoViewBase_1891_0", u"标记当前商品"));
  Menu.AppendMenu(MF_STRING, 34005, t(u"IoViewBase_1823_0", u"全屏/恢复 F7"));
  sep();
  Menu.AppendMenu(MF_STRING, 33532, m_bShowGridLines ? t(u"IoViewReport_1909_0", u"隐藏网格线")
                                                    : t(u"IoViewReport_1913_0", u"显示网格线"));
  Menu.AppendMenu(MF_STRING, 32780, t(u"IoViewReport_1903_0", u"风格设置"));
  if (CMPIChildFrame* cf = GetParentChildFrame(); cf && IsSplitLocked()) cf->AdjustViewContextMenu(&Menu, {});
  return true;
}

void CIoViewMainWarrantsReport::OnGridRButtonDown() {
  CNewMenu menu;
  if (!BuildContextMenu(menu)) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CWnd* owner = AfxGetMainWnd();
  // The main window receives the chosen command when there is one, and this view only as a
  // substitute.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}

void CIoViewMainWarrantsReport::OnGridRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OnGridRButtonDown();
}

// Passes the command on to the active view instead of handling it here.
void CIoViewMainWarrantsReport::OnLayoutCommand() {
  if (CMainFrame* f = WarrantsFrame())
    if (CView* v = f->GetActiveQintorView()) v->PostMessage(WM_COMMAND, 32779, 0);
}

// Both command ranges of the message map end here, and numbers without a case do nothing.
void CIoViewMainWarrantsReport::OnViewCommand(UINT nId) {
  switch (nId) {
    case 33478:
      ExportGridToExcel(&m_Grid, nullptr, LgTranslateText(u"IoViewReport_6526_0", u"报价表"), Title(), CString(),
                        CString(), 1, 0);
      break;
    case 33479: SyncToExcel(); break;
    case 33532: ToggleGridLines(); break;
    case 33533: DeleteFromUserBlock(CString()); break;
    default: break;
  }
}

// Takes the attended merchs, which are those of the visible rows and not of the whole list. With
// none, no block is handed over.
void CIoViewMainWarrantsReport::SyncToExcel() {
  T_Block block;
  block.m_StrName = Title();
  block.m_iHead = static_cast<int>(m_uReportType);
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& a = GetAttendMerchs();
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i].m_pMerch) block.m_aMerchs.Add(a[i].m_pMerch);
  if (block.m_aMerchs.GetSize() > 0)
    if (CIoViewSyncExcel* s = CIoViewSyncExcel::GetInstance()) s->AddSyncBlock(block);
}

void CIoViewMainWarrantsReport::ToggleGridLines() {
  m_bShowGridLines = m_bShowGridLines ? 0 : 1;
  if (m_Grid.m_hWnd) {
    m_Grid.SetGridLines(m_bShowGridLines ? 3 : 0);
    m_Grid.Invalidate();
  }
}

// Removes the selected merchs from the named user block, or from each block that holds them if the
// name is empty. The user is asked only when more than one merch is selected.
void CIoViewMainWarrantsReport::DeleteFromUserBlock(const CString& StrBlock) {
  CArray<CMerch*> merchs;
  GetSelectMerchs(merchs);
  if (merchs.GetSize() > 1 &&
      LgMessageBox(LgTranslateText(u"IoViewReport_7523_0", u"您确定要从当前板块中删除这些商品吗？"),
                   LgTranslateText(u"IoViewReport_7523_1", u"请确认"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  CUserBlockManager* ub = CUserBlockManager::Instance();
  if (!StrBlock.IsEmpty()) {
    CArray<CMerch*, CMerch*> list;
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i)
      if (merchs[i]) list.Add(merchs[i]);
    ub->DelMerchFromUserBlock(list, StrBlock, 1, true, true);
    return;
  }
  // the menu offered the removal because the merch is in some user block: take it out of those that hold it
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    if (!merchs[i]) continue;
    CArray<T_Block*, T_Block*> blocks;
    ub->GetBlockByMerch(merchs[i], blocks);
    // The names are copied out first, because the deletion may change the blocks that the pointers
    // refer to.
    std::vector<CString> names;
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b)
      if (blocks[b]) names.push_back(blocks[b]->m_StrName);
    for (const CString& n : names) ub->DelMerchFromUserBlock(merchs[i], n, 1, true, true);
  }
}

// ---- language and face ----

bool CIoViewMainWarrantsReport::OnUiUpdateMsg() {
  InitHeadRow();
  UpdateTableContent(true, nullptr, false, false);
  return true;
}

// Kind 1 needs only the table contents again. Kinds 0 and 2 renew the default fonts and request
// the window anew, and 2 reloads the scroll bars as well; other kinds stop after the base class.
void CIoViewMainWarrantsReport::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 1) {
    UpdateTableContent(true, nullptr, false, false);
    return;
  }
  if (iKind != 0 && iKind != 2) return;
  if (m_Grid.m_hWnd) {
    if (const LOGFONT* lf = GetIoViewFont(ESFBig)) m_Grid.GetDefaultCell(FALSE, FALSE)->SetFont(lf);
    if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) {
      m_Grid.GetDefaultCell(TRUE, FALSE)->SetFont(lf);
      m_Grid.GetDefaultCell(TRUE, TRUE)->SetFont(lf);
      m_Grid.GetDefaultCell(FALSE, TRUE)->SetFont(lf);
    }
  }
  if (iKind == 2) {
    for (CXScrollBar* b : {&m_XSBList, &m_XSBVert, &m_XSBHorz}) b->InitResurceId();
    if (m_XSBList.m_hWnd && m_XSBVert.m_hWnd && m_XSBHorz.m_hWnd)
      for (CXScrollBar* b : {&m_XSBList, &m_XSBVert, &m_XSBHorz}) b->Invalidate();
  }
  // The row height has to be set before the next two calls, which compute the page size and the
  // window from it.
  if (m_Grid.m_hWnd) m_Grid.SetDefCellHeight(kRowHeight);
  CalcRowsPerPage();
  RecalcVisibleRange();
  if (m_bAutoSizeCol) InitHeadRow();
  RequestPage(true);
  Invalidate();
}

void CIoViewMainWarrantsReport::OnMerchMarkChanged(int32_t iMarketId, const CString& StrCode, const T_MarkData& Previous) {
  CMerch* m = m_pCenterManager ? FindMerchByKey(iMarketId, StrCode) : nullptr;
  if (!m) return;
  T_MarkData now;
  // A change that leaves the same non-zero mark type needs no redraw. A removed mark or a
  // different type refreshes the merch's row.
  if (CMerchMarkManager::Instance().QueryMark(m, now) && now.m_iMarkType == Previous.m_iMarkType && now.m_iMarkType != 0)
    return;
  UpdateTableContent(false, m, false, false);
}
