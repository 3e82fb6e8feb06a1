// The warrants report: the list of an underlying's warrants, its requests,
// the answers and updates, and the cell cache.
#include "IoViewWarrantsReport.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "FinanceData.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "UtilTool.h"

// Shows the warrants linked to one merch in a grid and keeps their cells current.
// SetUnderlyingMerch asks for the links, OnVDataLinkMerchUpdate filters them by kind and finds the
// underlying, and TakeList fills the list and the grid. RequestVisibleData then attends to the
// rows on screen, and later updates rebuild or drop cells in a cache keyed by merch and column id.
// Grid rows reach the list through RowMerch, which takes the sort order into account.
IMPLEMENT_DYNCREATE(CIoViewWarrantsReport, CIoViewBase)

namespace {
const bool s_bWarrantsRegistered = SetIoViewTypeClass(33383, RUNTIME_CLASS(CIoViewWarrantsReport));
}  // namespace

CIoViewWarrantsReport::CIoViewWarrantsReport() : m_Grid(0, 0, 0, 0) {
  CReportScheme::Instance()->AddNotify(this);
}

CIoViewWarrantsReport::~CIoViewWarrantsReport() { CReportScheme::Instance()->DelNotify(this); }

CString CIoViewWarrantsReport::MerchName(CMerch* pMerch) {
  return pMerch ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch) : CString();
}

// Only the low byte of the flags decides: 0x102 gives 2, a warrant, while 0 and 4 give a stock.
// Other values are left to GetMerchReportType, and a null merch gives -1.
int CIoViewWarrantsReport::GetReportTypeOf(CMerch* pMerch) {
  if (!pMerch) return -1;
  const DWORD kind = pMerch->m_uiMerchFlags & 0xFF;
  if (kind == 2) return kWarrant;
  if (kind == 0 || kind == 4) return kStock;
  return GetMerchReportType(pMerch);
}

// ---- the list ----

void CIoViewWarrantsReport::SetUnderlyingMerch(CMerch* pMerch) {
  if (!pMerch) return;
  // Only a different merch clears the rows and the sort; setting the same one again just renews
  // the request.
  if (pMerch != m_pCurrent) ResetList(true);
  m_pCurrent = pMerch;
  // Forgotten so that the next link update works it out afresh.
  m_pUnderlying = nullptr;
  CMmiReqLinkMerch req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  // forced: a pending mark would only bring the visible rows' quotes again, never these links
  DoRequestViewData(&req, true, true);
  m_Edit.SetTipText(MerchName(pMerch));
  if (m_Edit.m_hWnd) m_Edit.Invalidate();
  // links the data centre already holds show at once
  if (pMerch->m_aLinkMerchs.GetSize() > 0) OnVDataLinkMerchUpdate(pMerch);
}

// Filters the links already held instead of requesting them again. An unknown command keeps the
// present filter.
void CIoViewWarrantsReport::SetKindFilter(UINT nCommand) {
  switch (nCommand) {
    case 63018: m_iKindFilter = kAllKinds; break;
    case 63019: m_iKindFilter = kCall; break;
    case 63020: m_iKindFilter = kPut; break;
    case 63021: m_iKindFilter = kBull; break;
    case 63022: m_iKindFilter = kBear; break;
    default: break;
  }
  UpdateKindButtons();
  if (m_pCurrent) OnVDataLinkMerchUpdate(m_pCurrent);
}

// The kind is read from the merch's name: the marker must be its last or last but one character.
// In a name of 6 characters a marker at index 4 is 2 from the end and counts, one at index 3 does
// not. Without a match the warrant is taken as a call. A null merch gives 0, which passes no
// filter.
int CIoViewWarrantsReport::GetWarrantKind(CMerch* pMerch) {
  if (!pMerch) return 0;
  const CString name = MerchName(pMerch);
  const struct {
    const char16_t* key;
    const char16_t* text;
    int kind;
  } markers[] = {{u"IoViewWarrantsReport_2128_0", u"购", kCall},
                 {u"IoViewWarrantsReport_2136_0", u"沽", kPut},
                 {u"IoViewWarrantsReport_2144_0", u"牛", kBull},
                 {u"IoViewWarrantsReport_2152_0", u"熊", kBear}};
  for (const auto& m : markers) {
    const int at = name.Find(LgTranslateText(m.key, m.text));
    if (at < 0) continue;
    const int fromEnd = name.GetLength() - at;
    if (fromEnd == 1 || fromEnd == 2) return m.kind;
  }
  return kCall;
}

void CIoViewWarrantsReport::ResetRowCount() {
  if (m_Grid.m_hWnd) m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + static_cast<int>(m_List.m_aDisplayed.GetSize()));
}

// Empties the received and displayed lists together and cuts the grid back to its fixed rows, so
// no row is left pointing past the list.
void CIoViewWarrantsReport::ResetList(bool bForgetSort) {
  m_List.m_aReceived.RemoveAll();
  m_List.Reset();
  if (m_Grid.m_hWnd) {
    m_Grid.SetRowCount(m_Grid.GetFixedRowCount());
    if (bForgetSort) {
      m_Grid.SetSortColumn(-1);
      m_Grid.ResetRowOrder();
    }
  }
}

void CIoViewWarrantsReport::OnVDataLinkMerchUpdate(CMerch* pMerch) {
  // Link updates for a merch other than the current one are ignored.
  if (!pMerch || pMerch != m_pCurrent) return;
  // A current merch that is itself a stock is the underlying. Otherwise, as when the report is
  // opened on a warrant, the first stock among the links takes that place.
  if (!m_pUnderlying && GetReportTypeOf(m_pCurrent) == kStock) m_pUnderlying = m_pCurrent;
  CArray<CMerch*> list;
  for (INT_PTR i = 0; i < pMerch->m_aLinkMerchs.GetSize(); ++i) {
    CMerch* m = pMerch->m_aLinkMerchs[i];
    if (!m) continue;
    const int type = GetReportTypeOf(m);
    if (type == kWarrant) {
      // The kinds are bit values, so one mask can let several through.
      if (GetWarrantKind(m) & m_iKindFilter) list.Add(m);
    } else if (type == kStock && !m_pUnderlying) {
      m_pUnderlying = m;
    }
  }
  TakeList(list);
}

namespace {
// Order does not matter but repeats do: {A, B} equals {B, A}, while {A, A, B} differs from {A, B,
// B}. Copies are sorted, so the callers' arrays keep their order.
bool IsSameMerchSet(const CArray<CMerch*>& a, const CArray<CMerch*>& b) {
  if (a.GetSize() != b.GetSize()) return false;
  if (&a == &b || a.GetSize() == 0) return true;
  std::vector<CMerch*> x(a.GetData(), a.GetData() + a.GetSize()), y(b.GetData(), b.GetData() + b.GetSize());
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}
}  // namespace

void CIoViewWarrantsReport::TakeList(const CArray<CMerch*>& aNew) {
  // A repeated answer with the same merchs ends here, which keeps the user's sort, selection and
  // scroll position. It also covers being handed m_aReceived itself, which ResetList would empty
  // before the copy.
  if (IsSameMerchSet(aNew, m_List.m_aReceived)) return;
  ResetList(true);
  m_List.m_aReceived.Copy(aNew);
  m_List.Reset();
  m_List.m_aDisplayed.Copy(m_List.m_aReceived);
  if (!m_Grid.m_hWnd) return;
  if (m_List.m_aDisplayed.GetSize() == 0) {
    m_Grid.SetRowCount(m_Grid.GetFixedRowCount());
    m_Grid.Refresh();
    return;
  }
  ResetRowCount();
  m_Grid.ResetRowOrder();
  if (m_Grid.GetRowCount() > m_Grid.GetFixedRowCount()) {
    m_Grid.SelectRow(1);
    // The main frame is told of the first warrant, except when the list was opened for the page's
    // own share; the page then stays on that share.
    if (auto* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); f && m_pCurrent != m_pPageShare)
      f->OnViewMerchChanged(this, m_List.m_aDisplayed[0], nullptr);
  }
  m_Grid.Refresh();
  RequestVisibleData();
}

// Replaces the list with this one warrant and leaves the current merch as it is.
void CIoViewWarrantsReport::ShowSingleWarrant(CMerch* pMerch) {
  if (!pMerch || GetReportTypeOf(pMerch) != kWarrant) return;
  CArray<CMerch*> one;
  one.Add(pMerch);
  TakeList(one);
}

void CIoViewWarrantsReport::RequestVisibleData() {
  CArray<CMerch*> merchs;
  // Records which row was on top when the data was requested, or -1 without a grid.
  m_iRequestedFirstRow = m_Grid.m_hWnd ? m_Grid.GetTopLeftNonFixedCell().row : -1;
  if (m_Grid.m_hWnd) {
    const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
    if (range.IsValid()) {
      // Asks for five rows beyond the visible ones, up to the list's size: with row 20 last in
      // view, 100 warrants give 25 and 22 warrants give 22. RowMerch drops rows that hold no
      // merch.
      const int last = std::min<int>(range.GetMaxRow() + 5, static_cast<int>(m_List.m_aReceived.GetSize()));
      for (int r = range.GetMinRow(); r <= last; ++r)
        if (CMerch* m = RowMerch(r)) merchs.Add(m);
    }
  }
  // The underlying is attended as well, since hedge ratio and gearing are worked out from its
  // price.
  if (m_pUnderlying) merchs.Add(m_pUnderlying);
  // The attended set is rebuilt from nothing, so rows that have scrolled away drop out of it.
  ClearAttendMerchs();
  CMmiReqRealtimePrice req;
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    CMerch* m = merchs[i];
    // One quote request serves the whole batch: the first merch is its main key and the others are
    // attached, so three merchs make one key and two attachments.
    if (i == 0) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
  }
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    CMerch* m = merchs[i];
    // The finance file is requested only for merchs whose first slot is still empty, so scrolling
    // back does not fetch it again.
    if (m->m_pFinanceDataNew && !m->m_pFinanceDataNew->m_StrSlot0.IsEmpty()) continue;
    CMmiReqPublicFile file;
    file.m_iMarketId = m->m_iMarketId;
    file.m_StrMerchCode = m->m_StrMerchCode;
    file.m_ePublicFileType = static_cast<decltype(file.m_ePublicFileType)>(1);
    DoRequestViewData(&file, true, true);
  }
  if (merchs.GetSize() == 0) return;
  DoRequestViewData(&req, false, true);
  // the batch goes out now, not when the UI thread is back in its loop
  if (m_pCenterManager) m_pCenterManager->CommitRequests();
}

// Turns a grid row into a list entry through the sort order. With one fixed row, row 3 mapped to 5
// gives m_aDisplayed[4]; a row without an order entry stands for itself. Fixed rows and rows out
// of range give null.
CMerch* CIoViewWarrantsReport::RowMerch(int iRow) {
  if (!m_Grid.m_hWnd || iRow < m_Grid.GetFixedRowCount() || iRow >= m_Grid.GetRowCount()) return nullptr;
  int phys = iRow;
  if (!m_Grid.GetRowOrderAt(iRow, &phys)) phys = iRow;
  const int i = phys - m_Grid.GetFixedRowCount();
  return i >= 0 && i < m_List.m_aDisplayed.GetSize() ? m_List.m_aDisplayed[i] : nullptr;
}

void CIoViewWarrantsReport::RefreshMerchRow(CMerch* pMerch) {
  if (!pMerch || !m_Grid.m_hWnd) return;
  const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
  if (!range.IsValid()) return;
  // an update of the underlying moves the hedge ratio and gearing of every warrant: all visible rows
  const bool all = pMerch == m_pUnderlying;
  bool any = false;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
    CMerch* m = RowMerch(r);
    if (!m || (!all && m != pMerch)) continue;
    any = true;
    for (int c = 0; c < m_Grid.GetColumnCount() && c < m_aColumns.GetSize(); ++c) {
      const int id = m_aColumns[c].m_eReportHeader;
      // Id 0 is the row number, which a quote does not change.
      if (id == 0) continue;
      // Fixed columns are on screen whatever the scroll position, so they are refreshed even
      // outside the visible range. For the other columns off screen the cached cell is dropped, so
      // an outdated one cannot be found when they scroll in.
      if (c < m_Grid.GetFixedColumnCount() || (c >= range.GetMinCol() && c <= range.GetMaxCol())) {
        T_WarrantCell cell;
        BuildCell(m, id, cell);
        if (StoreCell(m, id, cell)) m_Grid.AddDirtyCell(r, c);
      } else {
        EraseCell(m, id);
      }
    }
    if (!all) break;
  }
  if (!any) return;
  // Setting a running timer again restarts it, so a burst of updates leads to one sort after the
  // last of them. Unsorted and very long lists are not sorted again.
  if (m_List.m_iSortState != 0 && m_Grid.GetRowCount() < kResortRows) SetTimer(kResortTimer, kResortDelay, nullptr);
}

void CIoViewWarrantsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch) { RefreshMerchRow(pMerch); }

void CIoViewWarrantsReport::OnVDataMerchDataUpdate(CMerch* pMerch, int iKind) {
  if (iKind != 1 || !pMerch || !m_Grid.m_hWnd) return;
  const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
  if (!range.IsValid()) return;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r)
    if (RowMerch(r) == pMerch) {
      // Unlike a quote update, this drops the row's cells in all columns without comparing them,
      // and marks the whole row dirty.
      for (int c = 0; c < m_aColumns.GetSize(); ++c) EraseCell(pMerch, m_aColumns[c].m_eReportHeader);
      m_Grid.AddDirtyRow(r);
      if (m_List.m_iSortState != 0 && m_Grid.GetRowCount() < kResortRows) SetTimer(kResortTimer, kResortDelay, nullptr);
      break;
    }
}

void CIoViewWarrantsReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  // the finance file is how this data centre delivers a merch's data of kind 1
  if (iFileType == 1) OnVDataMerchDataUpdate(pMerch, 1);
}

void CIoViewWarrantsReport::OnVDataForceUpdate() {
  if (m_pCurrent) RequestVisibleData();
}

bool CIoViewWarrantsReport::IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) {
  // Kind 8 is what RequestVisibleData registers and kind 1 is the one OnVDataMerchDataUpdate
  // handles; both are accepted for any merch, and rows that do not match are filtered out there.
  if ((uiDataKinds == 8 || uiDataKinds == 1) && pMerch) return true;
  return CIoViewBase::IsAttendMerchData(pMerch, uiDataKinds);
}

void CIoViewWarrantsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (pMerch == m_pCurrent && pMerch) return;
  // a report without an underlying lists the warrants of its page's share (the page stays on it);
  // once it lists one, the page's changes leave the list as it is
  if (!m_pCurrent && pMerch && GetReportTypeOf(pMerch) == kStock) {
    // Must be set before SetUnderlyingMerch: links already held reach TakeList within that call,
    // and TakeList compares the two to decide whether the page moves.
    m_pPageShare = pMerch;
    SetUnderlyingMerch(pMerch);
  }
  // The market and code follow the page even when the list stays on its own underlying.
  m_iMarketIdXml = pMerch ? pMerch->m_iMarketId : iMarketId;
  m_StrMerchCodeXml = pMerch ? pMerch->m_StrMerchCode : StrMerchCode;
}

// ---- the cell cache ----

bool CIoViewWarrantsReport::StoreCell(CMerch* pMerch, int iColumnId, const T_WarrantCell& Cell) {
  auto& row = m_mapCells[pMerch];
  auto it = row.find(iColumnId);
  if (it == row.end()) {
    row.emplace(iColumnId, Cell);
    return true;
  }
  const T_WarrantCell& old = it->second;
  // The sort value is left out of the comparison, as it does not show, but it is still stored.
  const bool changed = old.strText != Cell.strText || old.crFgClr != Cell.crFgClr || old.crBkClr != Cell.crBkClr ||
                       old.nFormat != Cell.nFormat;
  it->second = Cell;
  return changed;
}

// The pointer leads into the cache, so it must not be kept across an EraseCell for the same cell.
const T_WarrantCell* CIoViewWarrantsReport::LookupCell(CMerch* pMerch, int iColumnId) const {
  auto row = m_mapCells.find(pMerch);
  if (row == m_mapCells.end()) return nullptr;
  auto it = row->second.find(iColumnId);
  return it == row->second.end() ? nullptr : &it->second;
}

void CIoViewWarrantsReport::EraseCell(CMerch* pMerch, int iColumnId) {
  auto row = m_mapCells.find(pMerch);
  if (row != m_mapCells.end()) row->second.erase(iColumnId);
}
