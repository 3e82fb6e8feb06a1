// The hot-sector report's model: tabs, rows, the statistics requests and
// answers, the cells and the sorting.
#include "IoViewBlockReport.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <set>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"

// Shows block statistics in a tabbed virtual grid: the tab picks the blocks, requests bring their
// numbers, and cell text is computed when the grid asks for it. InitTabs builds the tab list and
// ends in OnTabChanged, which fills m_aBlockIds; grid row r stands for entry r - 1 of that list in
// both drawing and sorting. Answers enter through OnVDataPlugInResp, are stored in the blocks that
// CBlockConfig hands out, and then redraw and re-sort the rows. User collections are sorted inside
// the grid by CompareRows, which finds its view through s_pSortingView. Other tabs ask the server
// for an order, and OnBlockSortResp rearranges m_aBlockIds. The tab's own id list keeps the
// natural order, so it has to be filled before a sort starts.
IMPLEMENT_DYNCREATE(CIoViewBlockReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewBlockReport, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
ON_NOTIFY(TCN_SELCHANGE, CIoViewBlockReport::kTabId, OnTabSelChange)
ON_NOTIFY(LVN_GETDISPINFOW, CIoViewBlockReport::kGridId, OnGridDispInfo)
ON_NOTIFY(LVN_ODCACHEHINT, CIoViewBlockReport::kGridId, OnGridCacheHint)
ON_NOTIFY(NM_RCLICK, CIoViewBlockReport::kGridId, OnGridRClick)
ON_NOTIFY(NM_DBLCLK, CIoViewBlockReport::kGridId, OnGridDblClick)
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewBlockReport::kGridId, OnGridItemChanged)
ON_MESSAGE(CIoViewBlockReport::kMsgTabAndSort, OnTabAndSort)
ON_MESSAGE(CIoViewBlockReport::kMsgQuiet, OnQuiet)
ON_COMMAND_RANGE(33478, 33479, OnExportCommand)
END_MESSAGE_MAP()

CIoViewBlockReport* CIoViewBlockReport::s_pSortingView = nullptr;

namespace {
// The bool exists so that its initializer runs during static initialization and ties the class to
// its command id without a call from elsewhere.
const bool s_bBlockReportRegistered =
    SetIoViewTypeClass(CIoViewBlockReport::kCommandId, RUNTIME_CLASS(CIoViewBlockReport));

using H = CBlockDataPseudo;

// The data rows go and both bars go back to the start.
void ClearRowsToTop(CGridCtrl& g) {
  g.DeleteNonFixedRows();
  g.SetScrollPos32(SB_VERT, 0);
  g.SetScrollPos32(SB_HORZ, 0);
}

// A null block counts as one without values, so a failed lookup and a block with no statistics
// take the same path.
bool BlockHasValues(const CBlockLikeMarket* b) { return b && b->IsValidLogicBlockData(); }

// Lays the record's fields out as a row of 4-byte words and returns the bits of one as a float;
// iWord must be 1 to 15 and is not checked. Integer fields are reinterpreted, not converted: a
// field holding 0x3F800000 comes back as 1.0.
float WordAfterName(const T_LogicBlock& r, int iWord) {
  // the fifteen 4-byte words after the leading merch's name, 1-based
  int32_t words[15];
  words[0] = r.m_iBlockCount1;
  words[1] = r.m_iBlockCount2;
  std::memcpy(&words[2], &r.m_fBlockValue6, 4);
  std::memcpy(&words[3], &r.m_fBlockValue7, 4);
  words[4] = r.m_iValue8;
  // 28 bytes are seven floats and fill words 6 to 12, which places m_iValue16 at word 13 and
  // m_iValue17 at word 14, the two words that the cells and SortValue ask for.
  std::memcpy(&words[5], r.m_afValues9, 28);
  words[12] = r.m_iValue16;
  words[13] = r.m_iValue17;
  std::memcpy(&words[14], &r.m_fValue18, 4);
  float f;
  std::memcpy(&f, &words[iWord - 1], 4);
  return f;
}
}  // namespace

// The id list is duplicated with Copy, so a tab fetched through GetTab can be changed without
// touching the stored one.
CIoViewBlockReport::T_BlockReportTab& CIoViewBlockReport::T_BlockReportTab::operator=(const T_BlockReportTab& o) {
  if (this == &o) return *this;
  m_iClassId = o.m_iClassId;
  m_iFocusRow = o.m_iFocusRow;
  m_iFocusCol = o.m_iFocusCol;
  m_aBlockIds.Copy(o.m_aBlockIds);
  m_StrName = o.m_StrName;
  return *this;
}

CIoViewBlockReport::CIoViewBlockReport() {
  // The same open request values that RequestServerSort writes before sending. Descending is the
  // starting direction, and ToXml saves it as such if no header click has changed it.
  m_reqBlockSort.m_iMarketId = -1;
  m_reqBlockSort.m_iBeginPos = 0;
  m_reqBlockSort.m_iCount = -1;
  m_reqBlockSort.m_bDescending = 1;
}

CIoViewBlockReport::~CIoViewBlockReport() {
  // no block-configuration call may reach a destroyed view
  if (m_bListening) CBlockConfig::Instance()->RemoveListener(this);
  // CompareRows reads the view through this static pointer; once it is null, the comparison
  // returns false instead of using a destroyed view.
  if (s_pSortingView == this) s_pSortingView = nullptr;
}

void CIoViewBlockReport::OnDestroy() {
  // Clearing the flag makes the removal happen once: the destructor tests the same flag and then
  // skips its own call.
  if (m_bListening) {
    CBlockConfig::Instance()->RemoveListener(this);
    m_bListening = false;
  }
  CIoViewBase::OnDestroy();
}

// ---- tabs and rows ----

bool CIoViewBlockReport::IsTabbable(const CBlockCollection* c) {
  // a collection of blocks that stand for a market class gets no tab
  return c && c->m_aBlocks.GetSize() > 0 && c->m_aBlocks[0] &&
         c->m_aBlocks[0]->m_blockInfo.GetBlockType() != CBlockInfo::EBTMarketClass;
}

// Rebuilds the tabs from the block configuration and tries to stay on the collection in
// m_iClassId. It runs at creation, after a configuration change and after page settings are read,
// so it has to cope with a tab bar that is already filled.
void CIoViewBlockReport::InitTabs() {
  InitColumns();
  // The bar and m_aTabs are emptied together because GetTab uses the bar's index directly as an
  // index into m_aTabs.
  if (m_tabWnd.GetSafeHwnd()) m_tabWnd.DeleteAll();
  m_aTabs.RemoveAll();
  T_BlockReportTab all;
  all.m_iClassId = kAllTabs;
  all.m_StrName = u"全部";
  m_aTabs.Add(all);
  CBlockConfig* config = CBlockConfig::Instance();
  CArray<int, int> ids;
  config->GetCollectionIdArray(ids);
  const int marketClass = config->GetMarketClassCollectionId();
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    // The market class collection is left out by id here; IsTabbable also leaves out a collection
    // whose first block has that type, and an empty one.
    if (ids[i] == marketClass) continue;
    if (!IsTabbable(config->GetBlockCollectionById(ids[i]))) continue;
    T_BlockReportTab t;
    t.m_iClassId = ids[i];
    t.m_StrName = config->GetCollectionName(ids[i]);
    m_aTabs.Add(t);
  }
  // collection 5 goes before an adjacent collection 4
  for (INT_PTR j = 1; j < m_aTabs.GetSize(); ++j)
    if (m_aTabs[j].m_iClassId == 5 && m_aTabs[j - 1].m_iClassId == 4) {
      // One swap is enough: all, 4, 5, 7 becomes all, 5, 4, 7. In all, 4, 6, 5 the two are not
      // neighbours and nothing moves.
      T_BlockReportTab t = m_aTabs[j];
      m_aTabs[j] = m_aTabs[j - 1];
      m_aTabs[j - 1] = t;
      break;
    }
  // Without a bar the tab list is still built, but no tab can be current, so the rows stay as they
  // are.
  if (!m_tabWnd.GetSafeHwnd()) return;
  CLanguage& lg = CLanguage::GetInistance();
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i) {
    const CString& n = m_aTabs[i].m_StrName;
    m_tabWnd.Addtab(lg.ConvertTS(n, true), lg.ConvertTS(n, false), n, n, CString());
  }
  int sel = -1;
  for (INT_PTR i = 0; i < m_aTabs.GetSize() && sel < 0; ++i)
    if (m_aTabs[i].m_iClassId == m_iClassId) sel = static_cast<int>(i);
  // The remembered collection is gone. Index 0 is a valid fallback because the tab for all
  // collections was added first.
  if (sel < 0) {
    m_iClassId = kAllTabs;
    sel = 0;
  }
  m_tabWnd.SetCurtab(sel, false);
  // the bar's notice may not come back to a view without a window yet
  if (m_tabWnd.GetCurtab() == sel) OnTabChanged();
}

// Hands out a copy and leaves Tab untouched when the index is out of range. Changes meant to last
// must go to m_aTabs itself, as OnTabChanged and RestoreNaturalOrder do.
BOOL CIoViewBlockReport::GetTab(int i, T_BlockReportTab& Tab) const {
  if (i < 0 || i >= m_aTabs.GetSize()) return FALSE;
  Tab = m_aTabs[i];
  return TRUE;
}

BOOL CIoViewBlockReport::GetCurrentTab(T_BlockReportTab& Tab) const {
  return m_tabWnd.GetSafeHwnd() ? GetTab(m_tabWnd.GetCurtab(), Tab) : FALSE;
}

CBlockCollection* CIoViewBlockReport::GetCurrentCollection() const {
  T_BlockReportTab t;
  if (!GetCurrentTab(t)) return nullptr;
  return CBlockConfig::Instance()->GetBlockCollectionById(static_cast<int>(t.m_iClassId));
}

// Loads the current tab from scratch: sort state, block ids, live merchs, rows, focus and a new
// statistics request. The ids must be in place before ResetRows, which takes the row count from
// them.
void CIoViewBlockReport::OnTabChanged() {
  T_BlockReportTab tab;
  if (!GetCurrentTab(tab)) return;
  m_iClassId = tab.m_iClassId;
  // A new tab starts unsorted. With the flag at 0, OnBlockSortResp also drops a sort answer still
  // on its way for the previous tab.
  m_bServerSort = 0;
  m_iSortCol = -1;
  KillTimer(kTimerServerSort);
  m_grid.SetSortColumn(-1);
  m_aBlockIds.RemoveAll();
  CBlockConfig* config = CBlockConfig::Instance();
  std::vector<CBlockCollection*> shown;
  if (m_iClassId == kAllTabs) {
    // Starts at 1 because entry 0 is the tab for all collections itself and has no collection of
    // its own.
    for (INT_PTR i = 1; i < m_aTabs.GetSize(); ++i)
      if (CBlockCollection* c = config->GetBlockCollectionById(static_cast<int>(m_aTabs[i].m_iClassId));
          IsTabbable(c))
        shown.push_back(c);
  } else if (CBlockCollection* c = config->GetBlockCollectionById(static_cast<int>(m_iClassId))) {
    shown.push_back(c);
  }
  for (CBlockCollection* c : shown) {
    CArray<int, int> ids;
    c->GetValidBlockIdArray(ids);
    for (INT_PTR k = 0; k < ids.GetSize(); ++k) m_aBlockIds.Add(ids[k]);
  }
  const int cur = m_tabWnd.GetCurtab();
  // The natural order is saved in the tab before a sort can rearrange m_aBlockIds;
  // RestoreNaturalOrder and OnBlockSortResp start from this copy.
  m_aTabs[cur].m_aBlockIds.Copy(m_aBlockIds);
  // the member merchs kept live for the view, each once
  std::set<CMerch*> merchs;
  CArray<CSmartAttendMerch, CSmartAttendMerch&> attends;
  for (CBlockCollection* c : shown)
    for (INT_PTR b = 0; b < c->m_aBlocks.GetSize(); ++b)
      if (const CBlockLikeMarket* blk = c->m_aBlocks[b])
        for (INT_PTR m = 0; m < blk->m_blockInfo.m_aSubMerchs.GetSize(); ++m)
          if (CMerch* p = blk->m_blockInfo.m_aSubMerchs[m]; p && merchs.insert(p).second) {
            CSmartAttendMerch a;
            a.m_pMerch = p;
            a.m_uiDataKinds = 1;
            attends.Add(a);
          }
  SetAttendMerchs(attends);
  ResetRows();
  const int fr = m_grid.GetFixedRowCount(), fc = m_grid.GetFixedColumnCount();
  CCellID focus(fr, fc);
  // The remembered cell is used if it lies outside the fixed rows and columns and still exists in
  // the new grid; otherwise the focus goes to the first data cell.
  if (tab.m_iFocusRow >= fr && tab.m_iFocusCol >= fc && m_grid.IsValidCell(CCellID(tab.m_iFocusRow, tab.m_iFocusCol)))
    focus = CCellID(tab.m_iFocusRow, tab.m_iFocusCol);
  // With no data rows even the default cell is invalid, and then focus and selection are left
  // alone.
  if (m_grid.IsValidCell(focus)) {
    m_grid.EnsureVisible(focus.row, focus.col);
    m_grid.SetFocusCell(focus);
    m_grid.SetSelectedRange(focus.row, 0, focus.row, m_grid.GetColumnCount() - 1);
  }
  RequestLogicBlocks();
  // The title contains the tab's name, so it has to be repainted with the rows.
  if (!m_rcTitle.IsRectEmpty() && m_hWnd) InvalidateRect(&m_rcTitle, FALSE);
}

// Switches to the tab of a collection and can then sort it. An unknown id keeps the current tab,
// and a negative iColumn requests no sort.
void CIoViewBlockReport::SelectCollection(long iClassId, int iColumn, int iDirection) {
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i)
    if (m_aTabs[i].m_iClassId == iClassId && i < m_tabWnd.GetCount()) {
      m_tabWnd.SetCurtab(static_cast<int>(i), false);
      if (m_tabWnd.GetCurtab() == i) OnTabChanged();
      break;
    }
  // Must follow the tab change, because OnTabChanged clears the sort column.
  if (iColumn >= 0) ApplySortColumn(iColumn, iDirection);
}

// Empties the grid and sets the new row count from m_aBlockIds. No cell text is written, since
// OnGridGetDispInfo supplies it on demand.
void CIoViewBlockReport::ResetRows() {
  if (!m_grid.GetSafeHwnd()) return;
  ClearRowsToTop(m_grid);
  m_grid.SetRowCount(m_grid.GetFixedRowCount() + static_cast<int>(m_aBlockIds.GetSize()));
  m_grid.Invalidate();
}

void CIoViewBlockReport::RequestLogicBlocks() {
  // user blocks have no server statistics
  if (CBlockCollection* c = GetCurrentCollection(); c && c->IsUserBlockCollection()) return;
  CMmiReqLogicBlock req;
  req.m_iReqKind = -1;
  ++m_iLogicRequests;
  DoRequestViewData(&req, false, true);
}

// One request is enough in either mode: the answer to a server sort makes OnBlockSortResp ask for
// the statistics itself.
void CIoViewBlockReport::OnVDataForceUpdate() {
  if (m_bServerSort)
    RequestServerSort();
  else
    RequestLogicBlocks();
}

void CIoViewBlockReport::OnVDataPlugInResp(const CMmiCommBase* pResp) {
  const auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(pResp);
  if (!p) return;
  // The type tag picks the handler and the cast then confirms the class, so a message whose tag
  // and class disagree is dropped. Answers and pushed statistics share one handler.
  if (p->m_eCommTypePlugIn == ECTPIRespBlockSort) {
    if (const auto* r = dynamic_cast<const CMmiRespBlockSort*>(p)) OnBlockSortResp(*r);
  } else if (p->m_eCommTypePlugIn == ECTPIRespLogicBlock || p->m_eCommTypePlugIn == ECTPIPushLogicBlock) {
    if (const auto* r = dynamic_cast<const CMmiRespLogicBlock*>(p)) OnLogicBlockResp(*r);
  }
}

void CIoViewBlockReport::OnLogicBlockResp(const CMmiRespLogicBlock& Resp) {
  CArray<long, long> ids;
  CBlockConfig* config = CBlockConfig::Instance();
  for (INT_PTR i = 0; i < Resp.m_aLogicBlocks.GetSize(); ++i) {
    const T_LogicBlock& rec = Resp.m_aLogicBlocks[i];
    if (CBlockLikeMarket* b = config->FindBlock(rec.m_iBlockId)) {
      // The whole record is replaced in the configuration's block object, which cells and
      // comparisons read directly, so the view keeps no second copy. Records for unknown blocks
      // are skipped.
      b->m_logicBlock = rec;
      ids.Add(rec.m_iBlockId);
    }
  }
  if (ids.GetSize()) OnBlocksUpdated(ids);
}

// Redraws what an update touched. Ids that are not in the current tab are filtered out first, and
// if none remain there is neither a redraw nor a new sort.
void CIoViewBlockReport::OnBlocksUpdated(const CArray<long, long>& aIds) {
  if (!m_grid.GetSafeHwnd()) return;
  const CCellRange visible = m_grid.GetVisibleNonFixedCellRange();
  if (!visible.IsValid()) return;
  std::set<long> shown(m_aBlockIds.GetData(), m_aBlockIds.GetData() + m_aBlockIds.GetSize());
  std::vector<long> kept;
  for (INT_PTR i = 0; i < aIds.GetSize(); ++i)
    if (shown.count(aIds[i])) kept.push_back(aIds[i]);
  if (kept.empty()) return;
  // Up to the limit, the visible rows are searched for each id and redrawn singly; above it, one
  // refresh of the whole grid replaces the many searches.
  if (static_cast<int>(kept.size()) <= kRowRedrawLimit) {
    for (long id : kept)
      for (int r = visible.GetMinRow(); r <= visible.GetMaxRow(); ++r)
        if (static_cast<long>(m_grid.GetItemData(r, 0)) == id) {
          m_grid.RedrawRow(r);
          ++m_iRowRedraws;
          break;
        }
  } else {
    m_grid.Refresh();
    ++m_iGridRefreshes;
  }
  // New values can change the order of a local sort. Under a server sort ResortLocal returns at
  // once, since that order comes from the server.
  ResortLocal();
}

// ---- columns and cells ----

void CIoViewBlockReport::GetColumnDefs(CArray<int, int>& aHeaders, CArray<CString, CString&>& aNames) const {
  // The two arrays run in parallel and their index is the grid's column number, which is how
  // drawing, sorting and width code turn a column into a header id.
  CBlockDataPseudo::GetDefaultColArray(aHeaders);
  CBlockDataPseudo::GetDefaultColNames(aNames);
}

int CIoViewBlockReport::GetColumnOf(int iHeader) const {
  CArray<int, int> h;
  CArray<CString, CString&> n;
  GetColumnDefs(h, n);
  for (INT_PTR i = 0; i < h.GetSize(); ++i)
    if (h[i] == iHeader) return static_cast<int>(i);
  return -1;
}

void CIoViewBlockReport::InitColumns() {
  if (!m_grid.GetSafeHwnd()) return;
  CArray<int, int> h;
  CArray<CString, CString&> n;
  GetColumnDefs(h, n);
  // The fixed counts are set first because ClearRowsToTop removes the rows that are not fixed.
  m_grid.SetFixedColumnCount(2);
  m_grid.SetFixedRowCount(1);
  ClearRowsToTop(m_grid);
  m_grid.SetColumnCount(static_cast<int>(n.GetSize()));
  SetColumnWidths();
  SetRowHeights();
  m_grid.Refresh();
}

// Starts from the automatic widths and then overrides them: 54 for column 0, 150 for column 2 and
// the leader column, and at least 90 elsewhere. A width of 72 becomes 90, 130 stays, and a column
// of width 0 stays at 0.
void CIoViewBlockReport::SetColumnWidths() {
  m_grid.AutoSizeColumns();
  for (int c = 0; c < m_grid.GetColumnCount(); ++c) {
    const int w = m_grid.GetColumnWidth(c);
    if (c == 0)
      m_grid.SetColumnWidth(c, 54);
    else if (c == 2 || c == GetColumnOf(H::EHLeader))
      m_grid.SetColumnWidth(c, 150);
    else if (w > 0 && w < 90)
      m_grid.SetColumnWidth(c, 90);
  }
}

void CIoViewBlockReport::SetRowHeights() {
  m_grid.SetDefCellHeight(28);
  m_grid.AutoSizeRows();
  // Set after AutoSizeRows, which could otherwise overwrite the header's height.
  if (m_grid.GetFixedRowCount() > 0) m_grid.SetRowHeight(0, 40);
}

void CIoViewBlockReport::OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  OnGridGetDispInfo(reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item);
}

void CIoViewBlockReport::OnGridCacheHint(NMHDR*, LRESULT* pResult) { *pResult = 1; }

// Computes one cell: text, colour, font and item data. Row 0 gives the header texts with the
// header id as item data; data rows carry the block id there, which selection, menu and redraw
// code read back from column 0.
void CIoViewBlockReport::OnGridGetDispInfo(T_GridItemEx& Item) {
  Item.lParam = 0;
  const int r = Item.row, c = Item.col;
  // The size itself is a valid row because data rows begin at 1: with three blocks, rows 1 to 3
  // pass and row 4 is refused.
  if (r < 0 || r > m_aBlockIds.GetSize()) return;
  CArray<int, int> heads;
  CArray<CString, CString&> names;
  GetColumnDefs(heads, names);
  if (c < 0 || c >= heads.GetSize()) return;
  const int h = heads[c];
  Item.nFormat = h <= H::EHName ? 2084u : 2086u;
  auto font = [&](int i) {
    if (const LOGFONT* lf = GetIoViewFont(i)) Item.lfFont = *lf;
  };
  if (r == 0) {
    Item.strText = names[c];
    Item.lParam = h;
    Item.crFgClr = GetIoViewColor(ESCGridLine);
    font(0);
    return;
  }
  const long id = m_aBlockIds[r - 1];
  Item.lParam = static_cast<LONG>(id);
  const CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(static_cast<int>(id));
  if (h == H::EHNo) {
    Item.crFgClr = GetIoViewColor(ESCText);
    font(1);
    // The number shown is the row's place in the grid's order, so numbering follows the screen
    // after a local sort. With the order 0, 3, 1, 2, row 3 is found at place 1 and shows 1.
    const std::vector<int>& order = m_grid.GetRowOrder();
    int pos = 0;
    for (size_t k = 0; k < order.size(); ++k, ++pos)
      if (order[k] == r) break;
    Item.strText.Format(u"%d  ", pos);
    return;
  }
  if (!block) return;
  // The text that remains for a statistic when the block has no valid values or the column cannot
  // be read.
  CString text = u" -";
  DWORD flags = 0;
  bool bySign = false;
  float v = 0.f;
  const bool valid = BlockHasValues(block);
  const CBlockDataPseudo data(block->m_logicBlock);
  auto value = [&](int hh, float& out) { return valid && data.GetColValue(hh, &out); };
  switch (h) {
    case H::EHId:
      Item.crFgClr = GetIoViewColor(ESCProductCode);
      font(1);
      text.Format(u"%d", block->m_blockInfo.m_iBlockId);
      break;
    case H::EHName:
      Item.crFgClr = GetIoViewColor(ESCProductName);
      font(0);
      text = LgConvertTS(block->m_blockInfo.m_StrBlockName);
      break;
    case H::EHRise: case H::EHLeaderRise: case H::EHRise3: case H::EHRise5: case H::EHRise10:
    case H::EHNetFlow:
      font(2), bySign = true, flags = 4;
      if (value(h, v)) text = Float2SymbolString(v, 0.f, 2, 1, 1, 0, 0);
      break;
    case H::EHTurnover:
      font(2), bySign = true, flags = 4;
      // The stored value is a fraction: 0.0512 is shown as 5.12.
      if (value(h, v)) text = Float2SymbolString(v * 100.f, 0.f, 2, 1, 1, 0, 0);
      break;
    case H::EHUpCount: case H::EHDownCount:
      Item.crFgClr = GetIoViewColor(h == H::EHUpCount ? ESCRise : ESCFall);
      font(2);
      if (value(h, v)) {
        text = Float2String(v, 0, 0, 0, 0);
        // A count of zero is shown like a missing value.
        if (text == u"0") text = u" -";
      }
      break;
    case H::EHLeader: {
      font(0);
      Item.crFgClr = GetIoViewColor(ESCAmount);
      const CString& name = block->m_logicBlock.m_StrBlockName;
      // The record carries the leader's name, not a pointer, so the merch is looked up among the
      // block's members. If it is not found there, the name from the record is shown without a
      // mark or user colour.
      if (CMerch* m = valid ? block->m_blockInfo.FindMerchByCnName(name) : nullptr) {
        text = CLanguage::GetInistance().IsChinese() || m->m_StrMerchNameTc.IsEmpty() ? m->m_StrMerchName
                                                                                       : m->m_StrMerchNameTc;
        // A COLORREF keeps its top byte at zero, so a nonzero one means there is no colour to use:
        // 0x000000FF is taken, 0xFF000000 is not.
        if (const T_Block* ub = CUserBlockManager::Instance()->GetBlock(m); ub && (ub->m_clrBlock >> 24) == 0)
          Item.crFgClr = ub->m_clrBlock;
        T_MarkDisplay mark;
        if (GetMerchMarkText(m, mark) && mark.m_bValid) {
          Item.markInfo.m_eMarkType = 1;
          Item.markInfo.m_clrMark = mark.m_clr;
          Item.markInfo.m_StrTip = mark.m_StrText;
        }
      } else if (valid) {
        text = LgConvertTS(name);
      }
      break;
    }
    case H::EHAmount: case H::EHVolume: case H::EHValue8: case H::EHValue9:
      Item.crFgClr = GetIoViewColor(ESCText);
      font(2);
      if (value(h, v)) text = Float2SymbolString(v, 0.f, 2, 1, 1, 0, 0);
      break;
    case H::EHFlowShare:
      font(2), bySign = true;
      if (value(h, v)) text = Float2String(v * 100.f, 2, 1, 1, 0);
      break;
    case H::EHValue18: case H::EHValue19:
      font(2), bySign = true;
      if (value(h, v)) text = Float2String(v, 2, 1, 1, 0);
      break;
    case H::EHUpShare:
      font(2), bySign = true;
      if (value(H::EHUpCount, v))
        text.Format(u"%d/%d", static_cast<int>(v), static_cast<int>(block->m_blockInfo.m_aSubMerchs.GetSize()));
      break;
    case H::EHWord13: case H::EHWord14:
      font(2), bySign = true, flags = 4;
      if (valid) text = Float2SymbolString(WordAfterName(block->m_logicBlock, h == H::EHWord13 ? 13 : 14) * 100.f,
                                           0.f, 2, 1, 1, 1, 0);
      break;
    default: font(2), bySign = true; break;
  }
  // the virtual cell colours by sign here: the first character picks the colour and goes unless kept
  int index = 7;
  // The index starts at 7, which gives the neutral colour; 6 selects the rise colour and 8 the
  // fall colour. For sign-coloured columns this replaces a colour set earlier.
  const CString shown = CGridCellSymbol::ShownText(text, flags, &index);
  if (bySign) Item.crFgClr = GetIoViewColor(index == 6 ? ESCRise : index == 8 ? ESCFall : ESCKeep);
  Item.strText = shown;
}

// Returns the text of a cell by its place on screen, translated to the underlying row through the
// grid's order. A place beyond that order is used unchanged.
CString CIoViewBlockReport::CellText(int iRow, int iColumn, COLORREF* pColour) {
  T_GridItemEx item;
  item.row = iRow < static_cast<int>(m_grid.GetRowOrder().size()) ? m_grid.GetRowOrder()[iRow] : iRow;
  item.col = iColumn;
  OnGridGetDispInfo(item);
  if (pColour) *pColour = item.crFgClr;
  return item.strText;
}

// ---- sorting ----

void CIoViewBlockReport::OnFixedRowClick(CCellID* pCell) {
  if (pCell) OnHeaderClick(*pCell, 0);
}

// Column 0 restores the natural order and column 1 does nothing. Other columns sort inside the
// grid for a user collection, and otherwise step through a cycle of server orders.
void CIoViewBlockReport::OnHeaderClick(const CCellID& Cell, int) {
  if (!m_grid.IsValidCell(Cell)) return;
  const int col = Cell.col;
  if (col == 0) {
    if (m_iSortCol != -1) RestoreNaturalOrder(true);
    m_iSortCol = -1;
    return;
  }
  if (col == 1) return;
  if (CBlockConfig::Instance()->IsUserCollection(static_cast<int>(m_iClassId))) {
    // local sort: descending first, toggled on the same column
    if (m_iSortCol != -1 && m_iSortCol != col) RestoreNaturalOrder(false);
    const bool same = m_iSortCol == col;
    m_bServerSort = 0;
    // The comparison is static, so both this pointer and the grid's sort column have to be set
    // before SortItems calls it.
    s_pSortingView = this;
    m_iSortCol = col;
    const BOOL ascending = same ? !m_grid.GetSortAscending() : FALSE;
    m_grid.SetSortColumn(col);
    m_grid.SetSortAscending(ascending);
    m_grid.SortItems(col, ascending, 0);
    m_grid.Refresh();
    return;
  }
  CArray<int, int> heads;
  CArray<CString, CString&> names;
  GetColumnDefs(heads, names);
  int sortHeader = 0;
  // A column that has no server sort key is ignored before any state changes, so the running sort
  // continues.
  if (col >= heads.GetSize() || !CBlockDataPseudo::ConvertNativeHeaderToSortHeader(heads[col], &sortHeader)) return;
  // The first click on a column sorts descending, the second ascending, and the third returns to
  // the natural order. RestoreNaturalOrder clears m_iSortCol, so a fourth click counts as the
  // first again.
  if (col != m_iSortCol) {
    m_iSortCol = col;
    m_iSortClick = 1;
  } else if (++m_iSortClick > 3) {
    m_iSortClick = 1;
  }
  // Repeats the server sort once a minute to follow changing values. On the third click
  // RestoreNaturalOrder stops the timer again.
  SetTimer(kTimerServerSort, 60000, nullptr);
  m_reqBlockSort.m_iSortType = sortHeader;
  if (m_iSortClick == 1 || m_iSortClick == 2) {
    m_reqBlockSort.m_bDescending = m_iSortClick == 1 ? 1 : 0;
    m_bServerSort = 1;
    m_iSortCol = col;
    RequestServerSort();
  } else {
    m_bServerSort = 0;
    RestoreNaturalOrder(false);
  }
  m_grid.EnsureVisibleIfDrawable(m_grid.GetFixedRowCount(), col);
  m_grid.Refresh();
}

// Sends the last chosen sort key and direction again. They stay in m_reqBlockSort because
// OnBlockSortResp compares the answer with them.
void CIoViewBlockReport::RequestServerSort() {
  if (!m_bServerSort) return;
  m_reqBlockSort.m_iMarketId = -1;
  m_reqBlockSort.m_iBeginPos = 0;
  m_reqBlockSort.m_iCount = -1;
  DoRequestViewData(&m_reqBlockSort, false, true);
}

void CIoViewBlockReport::OnBlockSortResp(const CMmiRespBlockSort& Resp) {
  T_BlockReportTab tab;
  // Drops answers to an earlier click: position, key and direction must match the latest request,
  // and a server sort must still be on. Directions are compared as true or false, so different
  // nonzero values agree.
  if (Resp.m_iBeginPos != m_reqBlockSort.m_iBeginPos || Resp.m_iSortType != m_reqBlockSort.m_iSortType ||
      (Resp.m_bDescending != 0) != (m_reqBlockSort.m_bDescending != 0) || !GetCurrentTab(tab) || !m_bServerSort)
    return;
  if (Resp.m_aBlockIds.IsEmpty()) return;
  // The answer sets the order but not the set of rows: ids foreign to the tab are skipped, and tab
  // ids it lacks follow in natural order. Tab ids 10, 20, 30, 40 with the answer 30, 99, 10 give
  // 30, 10, 20, 40.
  std::vector<long> rest(tab.m_aBlockIds.GetData(), tab.m_aBlockIds.GetData() + tab.m_aBlockIds.GetSize());
  CArray<long, long> order;
  for (INT_PTR i = 0; i < Resp.m_aBlockIds.GetSize(); ++i) {
    auto it = std::find(rest.begin(), rest.end(), Resp.m_aBlockIds[i]);
    if (it == rest.end()) continue;
    order.Add(*it);
    rest.erase(it);
  }
  for (long id : rest) order.Add(id);
  m_aBlockIds.Copy(order);
  m_grid.SetRowCount(m_grid.GetFixedRowCount() + static_cast<int>(m_aBlockIds.GetSize()));
  // The list itself now carries the order, so a row order left in the grid by a local sort would
  // shuffle it a second time.
  m_grid.ResetRowOrder();
  m_grid.SetSortColumn(m_iSortCol);
  m_grid.SetSortAscending(m_reqBlockSort.m_bDescending ? FALSE : TRUE);
  m_grid.Refresh();
  RequestLogicBlocks();
}

// Ends local or server sorting and takes the ids back from the tab's own list. With bResetPosition
// the view also returns to the first data cell; without it, rows are replaced without scrolling to
// the top. m_iSortCol is -1 afterwards.
void CIoViewBlockReport::RestoreNaturalOrder(bool bResetPosition) {
  T_BlockReportTab tab;
  if (!GetCurrentTab(tab)) return;
  KillTimer(kTimerServerSort);
  m_iSortCol = -1;
  m_bServerSort = 0;
  m_grid.SetSortColumn(-1);
  m_grid.SetHeaderSort(FALSE);
  m_aBlockIds.Copy(tab.m_aBlockIds);
  if (bResetPosition) {
    const int cur = m_tabWnd.GetCurtab();
    m_aTabs[cur].m_iFocusRow = m_grid.GetFixedRowCount();
    m_aTabs[cur].m_iFocusCol = m_grid.GetFixedColumnCount();
    ResetRows();
    m_grid.EnsureVisible(m_grid.GetFixedRowCount(), m_grid.GetFixedColumnCount());
  } else {
    m_grid.SetRowCount(m_grid.GetFixedRowCount() + static_cast<int>(m_aBlockIds.GetSize()));
    m_grid.ResetRowOrder();
  }
  m_grid.Refresh();
}

void CIoViewBlockReport::ResortLocal() {
  if (m_iSortCol == -1 || m_bServerSort || m_iSortCol < 2) return;
  // Set again before each local sort because another report view may have sorted since and left
  // its own pointer here.
  s_pSortingView = this;
  m_grid.SortItems(m_iSortCol, m_grid.GetSortAscending(), 0);
}

// Gives the number a block is ordered by. A missing value becomes -FLT_MAX, which puts the block
// below those with real numbers.
float CIoViewBlockReport::SortValue(const CBlockLikeMarket* b, int h) {
  float v = -FLT_MAX;
  if (!BlockHasValues(b)) return v;
  const CBlockDataPseudo data(b->m_logicBlock);
  if (h == H::EHUpShare) {
    float up = 0.f, down = 0.f;
    data.GetColValue(H::EHUpCount, &up);
    data.GetColValue(H::EHDownCount, &down);
    // Rising divided by falling members: 30 and 10 give 3. With no falling members the count is
    // scaled instead of divided, so 5 and 0 give 50000 and rank above ordinary ratios.
    return down == 0.f ? up * 10000.f : up / down;
  }
  if (h == H::EHWord13 || h == H::EHWord14) return WordAfterName(b->m_logicBlock, h == H::EHWord13 ? 13 : 14);
  if (!data.GetColValue(h, &v)) v = -FLT_MAX;
  return v;
}

// The grid's less-than test for two rows, both counted from 1. Without a sorting view, or for a
// row outside the list, it returns false, which the sort reads as not smaller.
bool CIoViewBlockReport::CompareRows(int a, int b) {
  CIoViewBlockReport* v = s_pSortingView;
  if (!v || a < 1 || b < 1 || a > v->m_aBlockIds.GetSize() || b > v->m_aBlockIds.GetSize()) return false;
  CBlockConfig* config = CBlockConfig::Instance();
  const CBlockLikeMarket* pa = config->FindBlock(static_cast<int>(v->m_aBlockIds[a - 1]));
  const CBlockLikeMarket* pb = config->FindBlock(static_cast<int>(v->m_aBlockIds[b - 1]));
  // A row whose block is no longer known counts as larger than one that is known, and two unknown
  // rows count as equal.
  if (!pa || !pb) return pa && !pb;
  CArray<int, int> heads;
  CArray<CString, CString&> names;
  v->GetColumnDefs(heads, names);
  const int col = v->m_grid.GetSortColumn();
  const int h = col >= 0 && col < heads.GetSize() ? heads[col] : H::EHId;
  switch (h) {
    case H::EHId: return pa->m_blockInfo.m_iBlockId < pb->m_blockInfo.m_iBlockId;
    case H::EHName: return pa->m_blockInfo.m_StrBlockName.Compare(pb->m_blockInfo.m_StrBlockName) < 0;
    case H::EHLeader: return pa->m_logicBlock.m_StrBlockName.Compare(pb->m_logicBlock.m_StrBlockName) < 0;
    case H::EHUpShare: {
      const float ra = SortValue(pa, h), rb = SortValue(pb, h);
      // Two blocks with a ratio of zero are ordered by their number of members.
      if (ra == 0.f && rb == 0.f) return pa->m_blockInfo.m_aSubMerchs.GetSize() < pb->m_blockInfo.m_aSubMerchs.GetSize();
      return ra < rb;
    }
    default: return SortValue(pa, h) < SortValue(pb, h);
  }
}

// Sorts by replaying header clicks, so user collections and server-sorted tabs follow the same
// rules as a real click. An iDirection of -1 asks for ascending order.
void CIoViewBlockReport::ApplySortColumn(int iColumn, int iDirection) {
  CArray<int, int> heads;
  CArray<CString, CString&> names;
  GetColumnDefs(heads, names);
  if (iColumn < 0 || iColumn >= names.GetSize()) return;
  OnHeaderClick(CCellID(0, iColumn), 0);
  // a saved ascending direction is honoured: one more click of the cycle
  if (iDirection == -1 && m_iSortCol == iColumn) {
    // The first click of either kind of sort is descending. If that is the state now, a second
    // click turns it to ascending.
    if (m_bServerSort && m_iSortClick == 1)
      OnHeaderClick(CCellID(0, iColumn), 0);
    else if (!m_bServerSort && !m_grid.GetSortAscending())
      OnHeaderClick(CCellID(0, iColumn), 0);
  }
}

void CIoViewBlockReport::ApplySavedSort() {
  if (m_iSortCol == -1) {
    // The saved column is applied when no sort is active, which is the case right after
    // OnTabChanged.
    if (m_iSavedSortCol != -1) ApplySortColumn(m_iSavedSortCol, m_iSavedSortDesc);
  } else if (!m_bServerSort) {
    ApplySortColumn(m_iSortCol, m_grid.GetSortAscending() ? -1 : 1);
  }
}
