// The quote report's requests: the page of the current tab (server sort),
// the realtime prices of the visible rows, the answers, header clicks, the
// timers, paging by keys and the paging bar, and automatic paging.
#include <algorithm>
#include <unordered_set>

#include "AbsCenterManager.h"
#include "EtcXmlConfig.h"
#include "ExcelExchange.h"
#include "IoViewReport.h"
#include "Language.h"
#include "Market.h"
#include "MmiReqPlugIn.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"

namespace {

// clang-format off
// Column kind -> the servers' sort type.
const int kSortTypes[][2] = {
    {15, 0}, {14, 1}, {25, 2}, {6, 3}, {7, 4}, {10, 6}, {28, 7}, {29, 8}, {11, 9}, {5, 10}, {3, 11}, {8, 12},
    {9, 13}, {12, 14}, {16, 15}, {17, 16}, {24, 17}, {89, 21}, {4, 24}, {13, 25}, {69, 27}, {75, 28}, {27, 29},
    {26, 30}, {18, 31},
};
// clang-format on

// The page of a tab cut out of a ranking of a wider set: the ranked merchs the
// tab holds, numbered in ranked order, from its first row to its last.
// The market-class block a selection or merch-sort tab is sorted over: the Hong
// Kong block, unless another market-class block holds more of the tab's merchs
// (a selection of other shares sorted over the Hong Kong block is cut to nothing).
CBlockLikeMarket* SortBlockOf(const T_BlockDesc& Desc) {
  // The count runs over each candidate block's own sub-merchs. Without a Hong Kong block the
  // search starts from null and zero, so null comes back when no block holds a merch of the tab;
  // callers must test for it.
  CBlockConfig* bc = CBlockConfig::Instance();
  CBlockLikeMarket* best = bc->GetHKMarketClassBlock();
  // A hash set keeps the cost near one pass over each block instead of a tab-by-block double loop.
  std::unordered_set<const CMerch*> own(Desc.m_aMerchs.GetData(), Desc.m_aMerchs.GetData() + Desc.m_aMerchs.GetSize());
  const auto held = [&own](const CBlockLikeMarket* b) {
    INT_PTR n = 0;
    for (const CMerch* p : b->m_blockInfo.m_aSubMerchs) n += own.count(p) ? 1 : 0;
    return n;
  };
  INT_PTR most = best ? held(best) : 0;
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> all;
  bc->GetMarketClassBlocks(all);
  // The comparison is strict, so a tie keeps the earlier choice. With 5 merchs in the Hong Kong
  // block and 5 in another, the Hong Kong block stays; 6 in the other replaces it.
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (all[i] && all[i] != best)
      if (const INT_PTR n = held(all[i]); n > most) best = all[i], most = n;
  return best;
}

// Both row bounds are inclusive, zero-based and counted among the merchs the tab holds, not among
// the ranked ones. Pages are appended to aPage, which the callers pass in empty.
void CutTabPage(const T_MerchSpan& own, int iFirstRow, int iLastRow, const CArray<CMerch*, CMerch*>& aRanked,
                CArray<CMerch*, CMerch*>& aPage) {
  std::unordered_set<const CMerch*> held;
  held.reserve(static_cast<size_t>(own.GetSize()));
  for (int k = 0; k < own.GetSize(); ++k) held.insert(own[k]);
  int j = 0;
  for (INT_PTR i = 0; i < aRanked.GetSize(); ++i) {
    // Ranked merchs outside the tab take no row number. For a tab holding A, C and D and a ranking
    // of A, B, C, D, the rows 1 to 2 give C and D.
    if (!held.count(aRanked[i])) continue;
    ++j;
    if (j - 1 >= iFirstRow) aPage.Add(aRanked[i]);
    // Nothing after the last row is wanted, so the rest of a long ranking isn't scanned.
    if (j - 1 == iLastRow) break;
  }
}

}  // namespace

// Kinds 73 and 74 give the plug-in sort types 132 and 133. Any other kind gives 135 and false, so
// 135 stands for "no plug-in sort".
bool CIoViewReport::GetPlugInSortTypeByHeader(int iKind, int& iSortType) {
  iSortType = iKind == 73 ? 132 : iKind == 74 ? 133 : 135;
  return iSortType != 135;
}

// The table is tried first, then the run of kinds 76 to 88, which maps to 32 to 44 by subtracting
// 44. A kind found in neither gives 73 and false, so the caller must look at the result before
// using the number.
bool CIoViewReport::GetSortTypeByHeader(int iKind, int& iSortType) {
  for (const auto& p : kSortTypes)
    if (p[0] == iKind) {
      iSortType = p[1];
      return true;
    }
  if (iKind >= 76 && iKind <= 88) {
    iSortType = iKind - 44;
    return true;
  }
  iSortType = 73;
  return false;
}

// The inverse is found by running each kind through GetSortTypeByHeader, so the two directions
// can't drift apart when the table changes. The table and the 76 to 88 run share no sort type, so
// at most one kind matches. On failure iKind is 0, which is no proof of a match.
bool CIoViewReport::GetHeaderBySortType(int iSortType, int& iKind) {
  for (int k = 0; k < ERHCount; ++k) {
    int s = 0;
    if (GetSortTypeByHeader(k, s) && s == iSortType) {
      iKind = k;
      return true;
    }
  }
  iKind = 0;
  return false;
}

void CIoViewReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The pointer alone decides whether anything changed; for the same merch the stored market id
  // and code stay as they are.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

// ---- attended merchs and realtime requests ----

void CIoViewReport::RefreshAttendMerchs() {
  // The list is emptied before the checks, so a hidden window, a bad tab index or a grid with just
  // its header row ends up attending nothing.
  ClearAttendMerchs();
  if (!IsWindowVisible() || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize() || m_GridCtrl.GetRowCount() <= 1)
    return;
  // The data kinds are bits. 8 is the base, and 9 adds bit 1 when a column of kind 76 to 88 or 175
  // is shown; RequestRealtimeData tests that bit to decide on the public file. Future reports skip
  // the column scan and stay at 8.
  DWORD flags = 8;
  CReportScheme* s = CReportScheme::Instance();
  if (!CReportScheme::IsFuture(m_eReportType))
    for (INT_PTR i = 0; i < m_aHeadInfo.GetSize(); ++i) {
      const int k = s->GetReportHeaderEType(m_aHeadInfo[i].m_StrHeadName);
      if ((k >= 76 && k <= 88) || k == 175) {
        flags = 9;
        break;
      }
    }
  CCellRange r;
  m_GridCtrl.CalcVisibleNonFixedCellRange(&r, nullptr, TRUE);
  // Row 0 is the header, so the visible range is clamped to 1 up to the last row. If the grid
  // gives no valid range, the next line overrides the clamp and takes all the data rows.
  int top = std::max(r.GetMinRow(), 1), bottom = std::min(r.GetMaxRow(), m_GridCtrl.GetRowCount() - 1);
  if (!r.IsValid()) top = 1, bottom = m_GridCtrl.GetRowCount() - 1;
  // The merch pointer of a row lives in the item data of column 0. Rows not bound yet hold null
  // there and are passed over.
  for (int row = top; row <= bottom; ++row)
    if (auto* m = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(row, 0))) {
      CSmartAttendMerch a;
      a.m_pMerch = m;
      a.m_uiDataKinds = flags;
      AddAttendMerch(a);
    }
  // The custom grid has all its rows attended, with no visible-range cut.
  if (m_bShowCustomGrid)
    for (int row = 1; row < m_GridCtrlCustom.GetRowCount(); ++row)
      if (auto* m = reinterpret_cast<CMerch*>(m_GridCtrlCustom.GetItemData(row, 0))) {
        CSmartAttendMerch a;
        a.m_pMerch = m;
        a.m_uiDataKinds = flags;
        AddAttendMerch(a);
      }
}

// The attended list is rebuilt first, so the request matches what is on screen now and not what
// was there before a scroll or tab change.
void CIoViewReport::RequestRealtimeData() {
  RefreshAttendMerchs();
  const auto& a = GetAttendMerchs();
  CMmiReqRealtimePrice req;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    CMerch* m = a[i].m_pMerch;
    if (!m) continue;
    // One request covers all the rows: the first merch fills the request's own market and code,
    // the others are attached. Ten attended merchs make one request with nine attachments.
    if (i == 0) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  DoRequestViewData(&req, false, true);
  RequestMerchIndexData();
  CMmiReqPublicFile file;
  file.m_ePublicFileType = static_cast<E_PublicFileType>(1);
  // Public files go out one merch per request, reusing the same object, and just for merchs whose
  // data kinds carry bit 1.
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    CMerch* m = a[i].m_pMerch;
    if (!m || !(a[i].m_uiDataKinds & 1)) continue;
    file.m_iMarketId = m->m_iMarketId;
    file.m_StrMerchCode = m->m_StrMerchCode;
    // The first request that can't be made ends the loop, as the remaining ones would go the same
    // way out.
    if (!DoRequestViewData(&file, false, true)) break;
  }
}

// The index data is asked for when at least one of the columns that need it (kinds 73, 74, 127,
// 175) is in the current heads; the scan stops at the first hit.
void CIoViewReport::RequestMerchIndexData() {
  bool wanted = false;
  for (INT_PTR i = 0; i < m_aHeadInfo.GetSize() && !wanted; ++i) {
    const int k = CReportScheme::Instance()->GetReportHeaderEType(m_aHeadInfo[i].m_StrHeadName);
    wanted = k == 73 || k == 74 || k == 127 || k == 175;
  }
  if (wanted) RequestAttendMerchIndex();
}

void CIoViewReport::OnVDataPlugInUpdate(const CMmiCommBase* pResp) {
  if (!pResp || pResp->m_eCommType != ECTRespPlugIn || !m_pCenterManager) return;
  const auto* p = static_cast<const CMmiCommBasePlugIn*>(pResp);
  CMerchManager& mm = m_pCenterManager->GetMerchManager();
  // each record is kept under its merch and the merch's row rewritten
  auto keep = [&](auto& map, const auto& records) {
    // Records whose merch the manager doesn't know are dropped, since the maps are keyed by merch
    // pointer. A later record for the same merch replaces the earlier one.
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      CMerch* m = nullptr;
      if (!mm.FindMerch(records[i].m_StrMerchCode, records[i].m_iMarketId, m) || !m) continue;
      map[m] = records[i];
      UpdateTableContent(false, m, false, nullptr);
    }
  };
  // The plug-in type decides which response class the object is cast to. The casts are unchecked,
  // so a new case must pair the number with the class that really carries it.
  switch (static_cast<int>(p->m_eCommTypePlugIn)) {
    case 1001:
    case 1019: keep(m_mapMerchIndex, static_cast<const CMmiRespMerchIndex*>(pResp)->m_aIndexData); break;
    case 10015:
    case 10017: keep(m_mapMainMasukura, static_cast<const CMmiRespMainMasukura*>(pResp)->m_aMasukura); break;
    case 10019:
    case 10021:
      keep(m_mapCapitalFlow, static_cast<const CMmiRespHistoryMerchCapitalFlow*>(pResp)->m_aCapitalFlow);
      // OnCapitalFlowPeriodCommand sets this flag. It is cleared here after one answer, so later
      // capital-flow answers update the cells without sorting the rows again.
      if (m_bCapitalFlowRequested) {
        // the records of a newly chosen period: the rows by the capital-flow column, highest first
        if (m_GridCtrl.GetColumnCount() > 8) m_GridCtrl.SortItems(8, FALSE);
        m_bCapitalFlowRequested = 0;
        m_iSortHeader = 8;
      }
      break;
    case ECTPIRespMerchSort: OnMerchSortPage(static_cast<const CMmiRespMerchSort*>(pResp)); break;
    default: break;
  }
}

void CIoViewReport::OnMerchSortPage(const CMmiRespMerchSort* pResp) {
  if (!pResp || !m_pCenterManager || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  // An answer counts just when it matches the sort asked for last. If the user clicked from
  // descending to ascending while the first answer was on its way, the late descending one is
  // dropped here and can't overwrite the new order.
  if (m_reqMerchSort.m_iMarketId != -1 || pResp->m_iBeginPos != m_reqMerchSort.m_iBeginPos ||
      (pResp->m_bDescending != 0) != (m_reqMerchSort.m_bDescending != 0) ||
      pResp->m_iSortType != m_reqMerchSort.m_iSortType)
    return;
  CMerchManager& mm = m_pCenterManager->GetMerchManager();
  // The array starts empty with room for all the keys. Keys without a known merch are left out, so
  // the ranking may be shorter than the answer.
  CArray<CMerch*, CMerch*> ranked;
  ranked.SetSize(0, pResp->m_aMerchKeys.GetSize());
  for (INT_PTR i = 0; i < pResp->m_aMerchKeys.GetSize(); ++i) {
    CMerch* m = nullptr;
    if (mm.FindMerch(pResp->m_aMerchKeys[i].m_StrMerchCode, pResp->m_aMerchKeys[i].m_iMarketId, m) && m) ranked.Add(m);
  }
  // the tab's whole set: a market tab ranks its market's merchs
  const T_TabInfo& t = m_aTabInfos[m_iCurTab];
  CArray<CMerch*, CMerch*> page;
  // RequestMerchSortData asks from position 0 without a page range, so the tab's page has to be
  // cut out here.
  CutTabPage(TabMerchs(t), t.m_iFirstRow, t.m_iLastRow, ranked, page);
  // An empty cut leaves the rows on screen untouched; ApplyPageMerchs would delete them.
  if (page.GetSize() == 0) return;
  // The order matters: the rows must be bound to their merchs before their text is written, and
  // the realtime request reads its merchs from those bound rows.
  ApplyPageMerchs(page);
  UpdateTableContent(true, nullptr, false, nullptr);
  m_GridCtrl.SetSortAscending(m_reqMerchSort.m_bDescending == 0);
  m_GridCtrl.SetSortColumn(m_iSortHeader);
  RequestRealtimeData();
  StartReportRefresh();
}

void CIoViewReport::OnCapitalFlowPeriodCommand(UINT nId) {
  // The command ids 63002 to 63004 give the periods 1 to 3, so 63003 means 2. Any other id yields
  // the current period, and the next line then returns without doing anything.
  const int period = nId >= 63002 && nId <= 63004 ? static_cast<int>(nId) - 63001 : m_iCapitalFlowPeriod;
  if (period < 1 || period > 3 || period == m_iCapitalFlowPeriod) return;
  // The choice is kept even when the checks below find no capital-flow column to refresh.
  m_iCapitalFlowPeriod = period;
  CHeadInfoArray heads;
  int fixed = 0;
  CReportScheme* s = CReportScheme::Instance();
  if (!s) return;
  s->GetReportHeadInfoList(m_eReportType, heads, fixed);
  bool flow = false;
  for (INT_PTR i = 0; i < heads.GetSize() && !flow; ++i) flow = s->GetReportHeaderEType(heads[i].m_StrHeadName) == 177;
  // The scheme must contain a column of kind 177 and have as many columns as the grid shows now;
  // otherwise the grid isn't laid out by this scheme and nothing is asked.
  if (!flow || heads.GetSize() != m_GridCtrl.GetColumnCount()) return;
  // Reopening the tab comes before the loop because the loop collects merchs from the reopened
  // rows.
  ClearSortAndReopen();
  CMmiReqHistoryMerchCapitalFlow req;
  for (int row = m_GridCtrl.GetFixedRowCount(); row < m_GridCtrl.GetRowCount(); ++row) {
    auto* m = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(row, 0));
    if (!m) continue;
    // The request's own market and code are rewritten for each row and end as the last merch; the
    // full set is in the attachments, that last merch included.
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
  }
  if (req.m_aAttachMerchs.GetSize() > 0) DoRequestViewData(&req, false, true);
  m_bCapitalFlowRequested = 1;
}

// With bSend false the request is just filled in, and the result tells whether a merch sort is
// possible now: the report refresh must be on and a tab current.
bool CIoViewReport::RequestMerchSortData(bool bSend) {
  if (!m_bReportRefresh || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return false;
  m_reqMerchSort.m_iBeginPos = 0;
  m_reqMerchSort.m_iCount = -1;
  if (bSend) DoRequestViewData(&m_reqMerchSort, false, true);
  return true;
}

// The result tells whether the server supplies the order of the rows. OnVDataForceUpdate relies on
// false to fall back to realtime prices alone. While m_bReportRefresh is off nothing is sent,
// which is how a local sort or an unsorted tab keeps its rows.
bool CIoViewReport::RequestReportData(bool bSend) {
  if (m_iSortHeader >= 0 && m_iSortHeader < m_aHeadInfo.GetSize()) {
    const int k = CReportScheme::Instance()->GetReportHeaderEType(m_aHeadInfo[m_iSortHeader].m_StrHeadName);
    // The plug-in columns have their own request and answer (OnMerchSortPage), whatever the tab's
    // kind is.
    if (k == 73 || k == 74) return RequestMerchSortData(bSend);
  }
  if (!m_bReportRefresh || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return false;
  const T_TabInfo& t = m_aTabInfos[m_iCurTab];
  m_reqReport.m_iStartPos = t.m_iFirstRow;
  // Both rows are inclusive, hence the plus one: rows 20 to 39 ask for 20 merchs from position 20.
  m_reqReport.m_iCount = t.m_iLastRow - t.m_iFirstRow + 1;
  switch (t.m_BlockDesc.m_eType) {
    case T_BlockDesc::EBTMarket:
      if (bSend) DoRequestViewData(&m_reqReport, false, true);
      return true;
    case T_BlockDesc::EBTBlockLogic:
      m_reqBlockReport.m_iStartPos = m_reqReport.m_iStartPos;
      m_reqBlockReport.m_iCount = m_reqReport.m_iCount;
      m_reqBlockReport.m_iMarketId = t.m_BlockDesc.m_iMarketId;
      if (bSend) DoRequestViewData(&m_reqBlockReport, false, true);
      return true;
    case T_BlockDesc::EBTSelect:
    case T_BlockDesc::EBTMerchSort: {
      // A selection is no block the server can rank, so a block holding its merchs is ranked as a
      // whole, from 0 to its full size. OnVDataBlockReportUpdate then cuts the tab's page out of
      // the answer; asking for the tab's row range here would return the wrong merchs.
      CBlockLikeMarket* b = SortBlockOf(t.m_BlockDesc);
      if (!b) return false;
      m_reqBlockReport.m_iMarketId = b->m_blockInfo.m_iBlockId;
      m_reqBlockReport.m_iStartPos = 0;
      m_reqBlockReport.m_iCount = static_cast<int>(b->m_blockInfo.m_aSubMerchs.GetSize());
      if (bSend) DoRequestViewData(&m_reqBlockReport, false, true);
      return true;
    }
    default: return true;
  }
}

// Restarting the timer merges a burst of calls: ten scroll steps in quick succession lead to one
// request, 50 ms after the last. OnTimer kills the timer when it fires, so it runs once.
void CIoViewReport::DelayRequestRealtimeData() {
  if (!m_hWnd) return;
  KillTimer(kTimerRealtime);
  SetTimer(kTimerRealtime, 50, nullptr);
}

// This works like DelayRequestRealtimeData but on a timer of its own, so neither delay cancels the
// other.
void CIoViewReport::DelayRequestReportData() {
  if (!m_hWnd) return;
  KillTimer(kTimerReport);
  SetTimer(kTimerReport, 50, nullptr);
}

// The answer handlers call this after applying a page, so the 5 seconds count from the last page
// shown. The flag is set even without a window, because RequestReportData tests the flag and not
// the timer.
void CIoViewReport::StartReportRefresh() {
  m_bReportRefresh = 1;
  if (!m_hWnd) return;
  KillTimer(kTimerReportRefresh);
  SetTimer(kTimerReportRefresh, 5000, nullptr);
}

// The flag goes off even when the window is already gone. From then on RequestReportData refuses
// to send and OnVDataReportUpdate drops late answers.
void CIoViewReport::StopReportRefresh() {
  m_bReportRefresh = 0;
  if (m_hWnd) KillTimer(kTimerReportRefresh);
}

// ---- answers ----

void CIoViewReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  // File type 1 is the one RequestRealtimeData asks for; other types have no cells here.
  if (iFileType == 1) UpdateTableContent(false, pMerch, false, nullptr);
}

void CIoViewReport::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (pMerch) UpdateTableContent(false, pMerch, true, nullptr);
}

void CIoViewReport::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) {
  if (pMerch) UpdateTableContent(false, pMerch, true, pFlags);
}

void CIoViewReport::OnVDataForceUpdate() {
  if (m_bFullUpdatePending) UpdateTableContent(true, nullptr, false, nullptr);
  // When a page was asked for, its answer requests the realtime prices itself, after the rows are
  // known. Asking now as well would be for rows about to change.
  if (!RequestReportData(true)) DelayRequestRealtimeData();
}

// This binds merchs to rows and writes no cell text; callers follow it with UpdateTableContent.
// The row count comes from the tab's range and not from the answer.
void CIoViewReport::ApplyPageMerchs(const CArray<CMerch*, CMerch*>& aMerchs) {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  const T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const int rows = std::max(t.m_iLastRow - t.m_iFirstRow + 1, 0);
  const int fixed = m_GridCtrl.GetFixedRowCount();
  m_GridCtrl.SetRowCount(fixed + rows);
  // The smallest of the three limits wins: with rows 20 to 39 and an answer of 25 merchs, 20 are
  // bound; with 12 merchs, 12 are. The header row is taken off the grid's count.
  const int n = std::min<int>(std::min<int>(static_cast<int>(aMerchs.GetSize()), rows), m_GridCtrl.GetRowCount() - 1);
  if (n <= 0) {
    m_GridCtrl.DeleteNonFixedRows();
    return;
  }
  for (int i = 0; i < n; ++i)
    if (aMerchs[i]) m_GridCtrl.SetItemData(i + 1, 0, reinterpret_cast<LPARAM>(aMerchs[i]));
  ApplyColumnFonts();
}

// At most the first five codes are listed, which keeps the trace line short on large pages.
void CIoViewReport::TracePage(int iSortField, BOOL bDescending, const CArray<CMerch*, CMerch*>& aPage) const {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  CString codes;
  for (INT_PTR i = 0; i < aPage.GetSize() && i < 5; ++i)
    if (aPage[i]) codes += u" " + aPage[i]->m_StrMerchCode;
  TRACE(u"report: tab %d page by sort %d %s from row %d:%s\n", m_iCurTab, iSortField,
        bDescending ? u"descending" : u"ascending", m_aTabInfos[m_iCurTab].m_iFirstRow, codes.GetString());
}

void CIoViewReport::OnVDataReportUpdate(int iMarketId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                        const CArray<CMerch*, CMerch*>& aMerchs) {
  CMarket* m = nullptr;
  // The time is noted before the checks below, so an answer that is then dropped still counts.
  // OnReportRefreshTimer compares it with the market's close to decide whether to go on asking.
  if (m_pCenterManager && m_pCenterManager->GetMerchManager().FindMarket(iMarketId, m))
    m_TimeLastReport = m_pCenterManager->GetServerTime();
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize() || !m_bReportRefresh) return;
  if (m_aTabInfos[m_iCurTab].m_BlockDesc.m_eType != T_BlockDesc::EBTMarket) return;
  // Market, range, direction and sort field must all equal the pending request. After a page key,
  // for example, iStart 0 no longer fits a request starting at 20. The flags are compared as
  // booleans because BOOL may hold any non-zero value.
  if (iMarketId != m_reqReport.m_iMarketId || iStart != m_reqReport.m_iStartPos || iCount != m_reqReport.m_iCount ||
      (bDescending != 0) != (m_reqReport.m_bDescending != 0) || iSortField != m_reqReport.m_eSortField)
    return;
  ApplyPageMerchs(aMerchs);
  TracePage(m_reqReport.m_eSortField, m_reqReport.m_bDescending, aMerchs);
  UpdateTableContent(true, nullptr, false, nullptr);
  m_GridCtrl.SetSortAscending(!m_reqReport.m_bDescending);
  m_GridCtrl.SetSortColumn(m_iSortHeader);
  RequestRealtimeData();
  StartReportRefresh();
}

void CIoViewReport::OnVDataBlockReportUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                             const CArray<CMerch*, CMerch*>& aMerchs) {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  const T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const int kind = t.m_BlockDesc.m_eType;
  if (kind != T_BlockDesc::EBTBlockLogic && kind != T_BlockDesc::EBTSelect && kind != T_BlockDesc::EBTMerchSort) return;
  // The block id is checked against the requested one, which for a selection is the block picked
  // by SortBlockOf and not an id of the tab. Unlike the market answer, a count larger than the one
  // asked for is accepted.
  if (iBlockId != m_reqBlockReport.m_iMarketId || iStart != m_reqBlockReport.m_iStartPos ||
      (bDescending != 0) != (m_reqBlockReport.m_bDescending != 0) || iSortField != m_reqBlockReport.m_eSortField ||
      iCount < m_reqBlockReport.m_iCount)
    return;
  CArray<CMerch*, CMerch*> page;
  if (kind == T_BlockDesc::EBTBlockLogic) {
    CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(t.m_BlockDesc.m_iMarketId);
    if (!b) return;
    for (INT_PTR i = 0; i < aMerchs.GetSize() && i <= m_reqBlockReport.m_iCount; ++i)
      if (b->IsMerchInBlock(aMerchs[i])) page.Add(aMerchs[i]);
  } else {
    // The span just points into the tab's own array and copies nothing, so it must not outlive
    // that array.
    T_MerchSpan own;
    own.p = t.m_BlockDesc.m_aMerchs.GetData(), own.n = static_cast<int>(t.m_BlockDesc.m_aMerchs.GetSize());
    // The answer ranks the whole block, so the page is counted among the tab's own merchs. An
    // empty result keeps the rows on screen.
    CutTabPage(own, t.m_iFirstRow, t.m_iLastRow, aMerchs, page);
    if (page.GetSize() == 0) return;
  }
  ApplyPageMerchs(page);
  TracePage(m_reqBlockReport.m_eSortField, m_reqBlockReport.m_bDescending, page);
  UpdateTableContent(true, nullptr, false, nullptr);
  m_GridCtrl.SetSortAscending(!m_reqBlockReport.m_bDescending);
  m_GridCtrl.SetSortColumn(m_iSortHeader);
  RequestRealtimeData();
  StartReportRefresh();
}

// ---- header clicks ----

void CIoViewReport::OnFixedRowClick(CCellID* pCell) {
  if (!pCell) return;
  // Header clicks do nothing offline, as most sorts need the server's ranking.
  if (m_pCenterManager && m_pCenterManager->IsOfflineMode()) return;
  if (InCustomGrid())
    OnCustomHeaderClick(pCell->col);
  else
    OnMainHeaderClick(pCell->col);
}

// Returns the tab to its unsorted state. The flag and the column are reset before OpenCurrentTab,
// so nothing left of the old sort is in force while the tab is rebuilt.
void CIoViewReport::ClearSortAndReopen() {
  m_bReportRefresh = 0;
  m_iSortHeader = -1;
  m_GridCtrl.DeleteNonFixedRows();
  OpenCurrentTab();
  m_GridCtrl.Refresh();
  m_GridCtrl.Invalidate();
}

void CIoViewReport::OnCustomHeaderClick(int iCol) {
  // Needing a cell in row 1 as well as in the header means that a grid without data rows ignores
  // the click.
  if (!m_GridCtrlCustom.GetCell(0, iCol) || !m_GridCtrlCustom.GetCell(1, iCol)) return;
  m_GridCtrlCustom.SetSortColumn(iCol);
  m_GridCtrlCustom.SetHeaderSort(TRUE);
  LoadCustomScheme();
  if (iCol >= m_aHeadInfo.GetSize()) return;
  const int kind = CReportScheme::Instance()->GetReportHeaderEType(m_aHeadInfo[iCol].m_StrHeadName);
  // Two clicks sort; the third reopens the grid unsorted and starts the count again. The count
  // isn't tied to a column, so clicks on different headers add up. Kinds 1 and 2 reopen at once.
  if (kind == 1 || kind == 2 || s_iCustomSortClicks >= 2) {
    m_bReportRefresh = 0;
    m_iSortHeader = -1;
    m_GridCtrlCustom.DeleteNonFixedRows();
    OpenCustomGrid();
    m_GridCtrlCustom.Invalidate();
    s_iCustomSortClicks = 0;
    return;
  }
  CCellID c(0, iCol);
  // The qualified name bypasses virtual dispatch and runs CGridCtrl's own header sort.
  m_GridCtrlCustom.CGridCtrl::OnFixedRowClick(c, CPoint(0, 0));
  m_GridCtrlCustom.SetSortColumn(iCol);
  RequestRealtimeData();
  StopReportRefresh();
  m_GridCtrlCustom.Invalidate();
  ++s_iCustomSortClicks;
  if (m_iCurTab >= 0) SelectReportType();
}

// Three routes start here: the plug-in sort for kinds 73 and 74, the server's report sort for tabs
// whose header carries a sort type, and a sort of the rows inside the grid for the rest. Code or
// name columns return to the unsorted tab.
void CIoViewReport::OnMainHeaderClick(int iCol) {
  if (!m_GridCtrl.GetCell(0, iCol) || !m_GridCtrl.GetCell(1, iCol)) return;
  int tab = -1, kind = -1;
  if (!GetCurrentTab(tab, kind)) return;
  // The grid's own header sort is on for user tabs alone; for the others the order comes from the
  // server and the grid must not rearrange the page.
  m_GridCtrl.SetHeaderSort(kind == T_BlockDesc::EBTUser);
  if (kind == T_BlockDesc::EBTUser) m_GridCtrl.SetSortColumn(iCol);
  CGridCellBase* head = m_GridCtrl.GetCell(0, iCol);
  SelectReportType();
  const T_TabInfo& t = m_aTabInfos[tab];
  int colKind = 0;
  if (iCol < m_aHeadInfo.GetSize())
    colKind = CReportScheme::Instance()->GetReportHeaderEType(m_aHeadInfo[iCol].m_StrHeadName);
  else if (t.m_BlockDesc.m_iExtraColumn != -1)
    colKind = t.m_BlockDesc.m_iExtraColumn;
  const bool codeOrName = colKind == 1 || colKind == 2;
  // The header cell's data carries the server's sort type; -1 means that the server can't sort by
  // this column.
  const int sortType = static_cast<int>(head->GetData());
  // Repeated clicks on one column step through 1 (descending), 2 (ascending) and 3 (unsorted). A
  // click on another column starts again at 1.
  auto clickState = [&] {
    if (iCol != m_iSortHeader) {
      m_iSortHeader = iCol;
      m_iSortClickState = 1;
    } else if (++m_iSortClickState == 4) {
      m_iSortClickState = 1;
    }
  };
  auto reset = [&] {
    m_bReportRefresh = 0;
    m_iSortHeader = -1;
    m_GridCtrl.DeleteNonFixedRows();
    OpenCurrentTab();
    m_GridCtrl.Refresh();
  };
  if (colKind == 73 || colKind == 74) {
    int plugInSort = 135;
    GetPlugInSortTypeByHeader(colKind, plugInSort);
    clickState();
    ResetTabPage(tab);
    // The third click must be handled before the request is filled in, since state 3 is no
    // direction and would pass for ascending.
    if (m_iSortClickState == 3) {
      ClearSortAndReopen();
      return;
    }
    m_reqMerchSort.m_bDescending = m_iSortClickState == 1;
    m_reqMerchSort.m_iSortType = plugInSort;
    m_bReportRefresh = 1;
    RequestReportData(true);
    return;
  }
  if (kind == T_BlockDesc::EBTUser && codeOrName) {
    ClearSortAndReopen();
    return;
  }
  if ((kind == T_BlockDesc::EBTMarket || kind == T_BlockDesc::EBTBlockLogic) && sortType != -1) {
    if (codeOrName) {
      reset();
      return;
    }
    clickState();
    CMmiReqReport* market = kind == T_BlockDesc::EBTMarket ? &m_reqReport : nullptr;
    // A block tab goes back to its first page on a new sort, while a market tab stays on the page
    // it shows.
    if (!market) ResetTabPage(tab);
    if (m_iSortClickState == 3) {
      ClearSortAndReopen();
      return;
    }
    const BOOL desc = m_iSortClickState == 1;
    if (market) {
      market->m_eSortField = sortType;
      market->m_bDescending = desc;
    } else {
      m_reqBlockReport.m_eSortField = sortType;
      m_reqBlockReport.m_bDescending = desc;
    }
    m_bReportRefresh = 1;
    RequestReportData(true);
    return;
  }
  if ((kind == T_BlockDesc::EBTSelect || kind == T_BlockDesc::EBTMerchSort) && sortType != -1) {
    if (codeOrName) {
      reset();
      return;
    }
    // Without a default market-class block the selection isn't ranked by the server. The grid
    // sorts its rows itself and the refresh is stopped, so that no server page replaces that
    // order.
    if (!CBlockConfig::Instance()->GetDefaultMarketClassBlock()) {
      m_bReportRefresh = 0;
      m_GridCtrl.SetHeaderSort(TRUE);
      CCellID c(0, iCol);
      m_GridCtrl.CGridCtrl::OnFixedRowClick(c, CPoint(0, 0));
      RequestRealtimeData();
      StopReportRefresh();
      m_GridCtrl.Invalidate();
      return;
    }
    // Selections have just two states: descending on a new column, then alternating with each
    // click. The unsorted order comes back through a code or name column.
    if (iCol != m_iSortHeader) {
      m_iSortHeader = iCol;
      m_reqBlockReport.m_bDescending = TRUE;
    } else {
      m_reqBlockReport.m_bDescending = !m_reqBlockReport.m_bDescending;
    }
    ResetTabPage(tab);
    m_reqBlockReport.m_eSortField = sortType;
    m_bReportRefresh = 1;
    RequestReportData(true);
    return;
  }
  if (codeOrName) {
    reset();
    return;
  }
  // The grid's own sort allows two clicks; the third reopens the tab. As in the custom grid, the
  // count runs across columns.
  if (s_iLocalSortClicks >= 2) {
    ClearSortAndReopen();
    s_iLocalSortClicks = 0;
    return;
  }
  m_GridCtrl.SetHeaderSort(TRUE);
  m_GridCtrl.SetSortColumn(iCol);
  // The direction is the reverse of the grid's last one, also when the column is new.
  const BOOL ascending = !m_GridCtrl.GetSortAscending();
  m_GridCtrl.SortItems(iCol, ascending);
  m_GridCtrl.SetSortAscending(ascending);
  // Sorting moves whole rows, so the row numbers have to be written again afterwards.
  NumberRowsInPlace();
  m_GridCtrl.Invalidate();
  m_iSortHeader = iCol;
  RequestRealtimeData();
  // A server page arriving later would undo the local order, so the periodic request ends here.
  StopReportRefresh();
  ++s_iLocalSortClicks;
}

// This goes through OnMainHeaderClick, so the tab's kind picks the same route as for a real click.
// True means that a column with this sort type was found, not that a request was sent. Negative
// types are refused because -1 marks headers without a server sort.
bool CIoViewReport::RankBySortType(int iSortType) {
  if (iSortType < 0 || !m_GridCtrl.m_hWnd) return false;
  for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
    CGridCellBase* head = m_GridCtrl.GetCell(0, c);
    if (!head || static_cast<int>(head->GetData()) != iSortType) continue;
    // a first click on the header: descending
    m_iSortHeader = -1;
    OnMainHeaderClick(c);
    return true;
  }
  return false;
}

// Both calls just restart timers, so dragging the bar doesn't send a request per step.
void CIoViewReport::OnVScrolled() {
  DelayRequestRealtimeData();
  DelayRequestReportData();
}

// ---- timers ----

void CIoViewReport::OnReportRefreshTimer() {
  KillTimer(kTimerReport);
  int tab = -1, kind = -1;
  if (!GetCurrentTab(tab, kind)) return;
  const T_BlockDesc& d = m_aTabInfos[tab].m_BlockDesc;
  if (kind == T_BlockDesc::EBTMarket && d.m_pMarket) {
    if (!m_pCenterManager) return;
    const CGmtTime now = m_pCenterManager->GetServerTime();
    if (m_GridCtrl.GetRowCount() <= 1) return;
    auto* m = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(1, 0));
    if (!m) return;
    CMarketIOCTimeInfo info;
    // The trading day is looked up with the first row's merch as a sample of the market.
    if (d.m_pMarket->GetRecentTradingDay(now, info, *m)) {
      CGmtTime end = info.m_TimeClose.m_time;
      // Asking goes on until a report has arrived at least two minutes after the close. With a
      // close at 16:00, a last report at 16:01 leads to another request and one at 16:02 ends
      // them, so the closing prices are surely caught.
      end += CGmtTimeSpan(0, 0, 2, 0);
      if (m_TimeLastReport >= end) return;
    }
  } else if (kind == T_BlockDesc::EBTBlockLogic) {
    CArray<CMerch*> merchs;
    for (INT_PTR i = 0; i < d.m_aMerchs.GetSize(); ++i) merchs.Add(d.m_aMerchs[i]);
    // A block may span markets, so the merchs' own trading times decide. Selection tabs have no
    // time check and ask on every tick.
    if (!IsInTradingTime(merchs, false)) return;
  }
  RequestReportData(true);
}

void CIoViewReport::OnTimer(UINT_PTR nIDEvent) {
  // A hidden view skips its ticks without killing the timers, so the work resumes once it is shown
  // again.
  if (!IsShowing() && !IsWindowVisible()) return;
  switch (nIDEvent) {
    case kTimerReportRefresh: OnReportRefreshTimer(); return;
    case kTimerRealtime:
      // SetTimer repeats by nature; killing the timer here makes the delayed request run once.
      KillTimer(kTimerRealtime);
      RequestRealtimeData();
      break;
    case kTimerReport:
      KillTimer(kTimerReport);
      RequestReportData(true);
      break;
    case kTimerExcel: {
      const CString sheet = GetExcelSheetName();
      // When the sheet has no name or is no longer linked, the mirror timer ends itself.
      if (sheet.IsEmpty() || !IsGridLinkedToExcel(sheet)) {
        KillTimer(kTimerExcel);
        return;
      }
      OnExcelMirrorTimer(m_hWnd, nIDEvent, &m_GridCtrl, sheet, GetIoViewColor(ESCRise), GetIoViewColor(ESCFall),
                         GetIoViewColor(ESCKeep));
      break;
    }
    case kTimerAttend:
      RefreshAttendMerchs();
      RequestRealtimeData();
      break;
    case kTimerAutoPage: OnAutoPageTick(); break;
    default: break;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- paging ----

void CIoViewReport::OnPageKey(short nDelta, BOOL bMainOnly) {
  if (nDelta == 0) return;
  if (!bMainOnly && InCustomGrid()) {
    OnCustomPageKey(nDelta);
    return;
  }
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const T_MerchSpan a = TabMerchs(t);
  const int N = a.GetSize();
  if (N == 0) return;
  const int P = std::max(m_iMaxGridVisibleRow, 1), F = m_GridCtrl.GetFixedRowCount();
  const CCellID focus = m_GridCtrl.GetFocusCell();
  const int first = t.m_iFirstRow, last = t.m_iLastRow;
  // Just the rows that fit on screen count as seen. If the range holds more rows than that, the
  // next page starts after the last visible one, so none is skipped.
  const int V = std::max(std::min(last - first + 1, P), 1);
  const int lastVisible = first + V - 1;
  int nf = first, nl = last;
  if (nDelta < 0) {
    if (lastVisible >= N - 1) {
      // When the whole tab is already one page, the key brings the last row into view instead of
      // changing the range.
      if (first <= 0) {
        m_GridCtrl.EnsureVisible(m_GridCtrl.GetRowCount() - 1, std::max(focus.col, 0));
        OnPageScrollBarKey(VK_NEXT);
      }
      return;
    }
    nf = lastVisible + 1;
    nl = std::min(lastVisible + P, N - 1);
    // OnPageScrollBarKey works out the new position from the range still in force, so it must run
    // before SetTabRange.
    OnPageScrollBarKey(VK_NEXT);
  } else {
    if (first <= 0) return;
    nl = first - 1;
    nf = nl - P + 1;
    // Going back near the start still gives a full page: from row 10 with 20 visible rows, nl is 9
    // and nf is -10, which becomes rows 0 to 19.
    if (nf < 0) nf = 0, nl = std::min(P - 1, N - 1);
    OnPageScrollBarKey(VK_PRIOR);
  }
  if (nf == first && nl == last) return;
  // The horizontal position is saved before the row count changes and set again after it, so the
  // columns stay where the user left them.
  const int hpos = m_GridCtrl.GetScrollPos32(SB_HORZ);
  m_GridCtrl.SetRowCount(nl - nf + 1 + F);
  SetTabRange(m_iCurTab, nf, nl);
  t.m_iScrollPos = hpos;
  m_GridCtrl.SetScrollPos32(SB_HORZ, hpos, TRUE);
  BindPageRows();
  const bool online = m_pCenterManager && !m_pCenterManager->IsOfflineMode() && CReportFrameLink::Get() &&
                      (CReportFrameLink::Get()->GetConnectState() & 1);
  if (m_bReportRefresh) {
    DelayRequestReportData();
    // Under a server sort the page's rows are filled by the answer. Without a connection none will
    // come, so the rows are written from the data at hand.
    if (!online) {
      UpdateTableContent(true, nullptr, false, nullptr);
      DelayRequestRealtimeData();
    }
  } else {
    UpdateTableContent(true, nullptr, false, nullptr);
    DelayRequestRealtimeData();
    // The local sort covers the rows of this page alone; it doesn't rank the tab as a whole.
    if (m_iSortHeader != -1 && m_GridCtrl.GetHeaderSort()) {
      m_GridCtrl.SortItems(m_iSortHeader, m_GridCtrl.GetSortAscending());
      NumberRowsInPlace();
    }
  }
  // The new page may be shorter, leaving the selection on a row that is gone. Row 1 is then
  // selected, in the column that had the focus.
  if (!m_GridCtrl.GetCell(m_GridCtrl.GetSelectedCellRange().GetMinRow(), 0) && m_GridCtrl.GetRowCount() > 1) {
    m_GridCtrl.SetFocusCell(CCellID(1, std::max(focus.col, 0)));
    m_GridCtrl.SelectRow(1);
  }
  // the linked views follow the selected row of the new page
  LinkSelectedMerch();
}

// The signs are those of OnPageKey, but near the start the page isn't filled up: back from row 3
// shows rows 0 to 2. With 12 merchs and 5 visible rows, the pages forward are 0-4, 5-9 and 10-11.
void CIoViewReport::OnCustomPageKey(short nDelta) {
  if (nDelta == 0) return;
  T_TabInfo& t = m_TabInfoCustom;
  const int N = static_cast<int>(t.m_BlockDesc.m_aMerchs.GetSize());
  const int P = std::max(m_iMaxCustomVisibleRow, 1);
  if (N == 0) return;
  int nf = t.m_iFirstRow, nl = t.m_iLastRow;
  if (nDelta < 0) {
    if (t.m_iLastRow >= N - 1) {
      m_GridCtrlCustom.EnsureVisible(m_GridCtrlCustom.GetRowCount() - 1, 0);
      return;
    }
    nf = t.m_iLastRow + 1;
    nl = std::min(nf + P - 1, N - 1);
  } else {
    if (t.m_iFirstRow <= 0) {
      if (m_GridCtrlCustom.GetRowCount() > 1) m_GridCtrlCustom.EnsureVisible(1, 0);
      return;
    }
    nl = t.m_iFirstRow - 1;
    nf = std::max(nl - P + 1, 0);
  }
  t.m_iFirstRow = nf;
  t.m_iLastRow = nl;
  // The second plus one is the header row.
  m_GridCtrlCustom.SetRowCount(nl - nf + 1 + 1);
  BindCustomPageRows();
  UpdateCustomTableContent(true, nullptr, false, nullptr);
  DelayRequestRealtimeData();
}

// The range slides by one row and keeps its length: 0-19 becomes 1-20. The grid therefore needs no
// new row count, just new bindings and text.
void CIoViewReport::OnGridScrollOneRow(bool bDown) {
  const bool custom = InCustomGrid();
  m_bFocusCustomGrid = custom;
  if (custom) return;
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const T_MerchSpan a = TabMerchs(t);
  const int N = a.GetSize();
  if (bDown) {
    if (N == t.m_iLastRow + 1) return;
    SetTabRange(m_iCurTab, t.m_iFirstRow + 1, t.m_iLastRow + 1);
  } else {
    if (t.m_iFirstRow <= 0) return;
    SetTabRange(m_iCurTab, t.m_iFirstRow - 1, t.m_iLastRow - 1);
  }
  BindPageRows();
  if (m_bReportRefresh) DelayRequestReportData();
  UpdateTableContent(true, nullptr, false, nullptr);
  DelayRequestRealtimeData();
}

void CIoViewReport::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Messages from the window's own scroll bar come with a null pScrollBar; just the paging bar is
  // handled here.
  if (!pScrollBar || pScrollBar->GetDlgCtrlID() != kIdPageBar) return;
  // The arrows of the bar turn whole pages, not single rows.
  if (nSBCode == SB_LINEUP) {
    OnPageKey(1, FALSE);
  } else if (nSBCode == SB_LINEDOWN) {
    OnPageKey(-1, FALSE);
  } else if (nSBCode == SB_THUMBTRACK) {
    int lo = 0, hi = 0;
    m_XSBVertPage.GetScrolRange(lo, hi);
    // The position is read from the bar itself and nPos isn't used.
    const int p = m_XSBVertPage.GetScrollPos();
    if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
    const T_MerchSpan a = TabMerchs(m_aTabInfos[m_iCurTab]);
    const int count = a.GetSize();
    if (count == 0 || hi == lo) return;
    // The bar's position is scaled to a row: with 50 merchs, a range of 0 to 100 and position 40,
    // the page starts at row 20. The cap keeps the end of the bar at the last merch, as position
    // 100 would give row 50.
    const int first = std::min(count * p / std::abs(hi - lo), count - 1);
    GoToPageStart(first);
  }
}

void CIoViewReport::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (m_iCurTab < 0 || !m_bShowCustomGrid) return;
  // The custom grid follows the main grid's horizontal position, which keeps their columns in
  // line.
  m_GridCtrlCustom.SetScrollPos32(SB_HORZ, m_GridCtrl.GetScrollPos32(SB_HORZ));
  m_GridCtrlCustom.Invalidate();
}

// The start is capped at the last merch and the page is cut at the end: with 50 merchs and 20
// visible rows, a start of 45 shows rows 45 to 49. False means that nothing changed, also when the
// page already starts there.
bool CIoViewReport::GoToPageStart(int iStart) {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return false;
  T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const T_MerchSpan a = TabMerchs(t);
  const int n = a.GetSize();
  if (n <= 0) return false;
  const CCellID focus = m_GridCtrl.GetFocusCell();
  const int s = std::min(iStart, n - 1);
  const int e = std::min(s + std::max(m_iMaxGridVisibleRow, 1) - 1, n - 1);
  if (s == t.m_iFirstRow) return false;
  const int hpos = m_GridCtrl.GetScrollPos32(SB_HORZ);
  SetTabRange(m_iCurTab, s, e);
  t.m_iScrollPos = hpos;
  m_GridCtrl.SetRowCount(e - s + 1 + m_GridCtrl.GetFixedRowCount());
  m_GridCtrl.SetScrollPos32(SB_HORZ, hpos, TRUE);
  BindPageRows();
  if (m_bReportRefresh) DelayRequestReportData();
  UpdateTableContent(true, nullptr, false, nullptr);
  DelayRequestRealtimeData();
  if (m_GridCtrl.GetRowCount() > 1 && !m_GridCtrl.GetCell(m_GridCtrl.GetSelectedCellRange().GetMinRow(), 0)) {
    m_GridCtrl.SetFocusCell(CCellID(1, std::max(focus.col, 0)));
    m_GridCtrl.SelectRow(1);
  }
  return true;
}

// Sets the bar to where the coming page or row will be, from the range before the move. With a bar
// range of 100, 50 merchs, 20 visible rows, page 0-19 and focus row 1, VK_NEXT gives 100 * (19 + 1
// + 1) / 50 = 42.
void CIoViewReport::OnPageScrollBarKey(UINT nKey) {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize() || !m_XSBVertPage.m_hWnd) return;
  const T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const T_MerchSpan a = TabMerchs(t);
  const int n = a.GetSize();
  const int f = t.m_iFirstRow, v = std::max(t.m_iLastRow - t.m_iFirstRow + 1, 0), l = f + v - 1;
  const int r = std::max(m_GridCtrl.GetFocusCell().row, 0);
  int lo = 0, hi = 0;
  m_XSBVertPage.GetScrolRange(lo, hi);
  const int R = std::abs(hi - lo);
  int p = 0;
  if (v < n && n > 0) {
    switch (nKey) {
      case VK_UP: p = R * (f + r - 1) / n; break;
      case VK_DOWN: p = R * (f + r + 1) / n; break;
      // If the next page reaches the end of the tab, the bar goes fully down instead of stopping
      // short of it; VK_PRIOR likewise goes to 0 for the first page.
      case VK_NEXT: p = l + m_iMaxGridVisibleRow < n ? R * (l + 1 + r) / n : R; break;
      case VK_PRIOR: p = f > 0 && f - m_iMaxGridVisibleRow > 0 ? R * (f - m_iMaxGridVisibleRow + r) / n : 0; break;
      default: break;
    }
  }
  m_XSBVertPage.SetScrollPos(v >= n ? 0 : p, TRUE);
}

void CIoViewReport::UpdatePageScrollBar(bool bGoToStart) {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize() || !m_bShowGridVertScroll) return;
  const T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const T_MerchSpan a = TabMerchs(t);
  const int n = a.GetSize();
  int lo = 0, hi = 0;
  m_XSBVertPage.GetScrolRange(lo, hi);
  const int R = std::abs(hi - lo);
  if (n >= m_iMaxGridVisibleRow) {
    // Dividing by n - 1 puts the last merch at the end of the bar: range 100, 51 merchs and first
    // row 25 give 50. A single merch would divide by zero, hence the test.
    m_XSBVertPage.SetScrollPos(n > 1 ? R * std::max(t.m_iFirstRow, 0) / (n - 1) : 0, TRUE);
    m_XSBVertPage.ShowWindow(SW_SHOW);
    // The grid gives up the bar's width while the bar is shown and takes it back below when it is
    // hidden; MoveWindow at the end applies either edge.
    m_rectGrid.right = m_rectVertPage.left;
  } else {
    m_XSBVertPage.ShowWindow(SW_HIDE);
    // With the bar hidden, a range starting further down would leave the first merchs out of reach
    // of the bar.
    if (bGoToStart) GoToPageStart(0);
    m_rectGrid.right = m_RectClient.right;
  }
  if (m_rectGrid.left >= 0) m_GridCtrl.MoveWindow(ShownGridRect());
}

// ---- automatic paging ----

int CIoViewReport::GetAutoPagePeriod() {
  // The setting is read anew on each call, and the last value stays when it can't be read. The
  // result is kept within 4 to 60: "2" gives 4, and so does text that is no number, for which atoi
  // returns 0.
  CString value;
  if (CEtcXmlConfig::Instance().ReadEtcConfig(u"IoViewReport", u"autoPagePeriod", nullptr, value))
    s_iAutoPagePeriod = std::clamp(atoi(qtstr::ToUtf8(value).c_str()), 4, 60);
  return s_iAutoPagePeriod;
}

void CIoViewReport::SetAutoPagePeriod(int iSeconds) {
  iSeconds = std::clamp(iSeconds, 4, 60);
  // An unchanged period, compared after clamping, isn't written to the configuration again.
  if (iSeconds == s_iAutoPagePeriod) return;
  s_iAutoPagePeriod = iSeconds;
  CString text;
  text.Format(u"%d", iSeconds);
  CEtcXmlConfig::Instance().WriteEtcConfig(u"IoViewReport", u"autoPagePeriod", text);
}

void CIoViewReport::StartAutoPage(bool bAsk) {
  if (bAsk) {
    CLanguage& l = CLanguage::GetInistance();
    if (LgMessageBox(l.TranslateText(u"IoViewReport_8950_0", u"是否启用自动翻页？"),
                     l.TranslateText(u"IoViewReport_8950_1", u"提示"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // Answering no also ends automatic paging that was already running.
      StopAutoPage();
      return;
    }
  }
  // The countdown starts at the full period and the timer ticks once a second, so the first page
  // turn comes a whole period after the start.
  m_iAutoPagePeriod = m_iAutoPageCountdown = GetAutoPagePeriod();
  if (m_hWnd) SetTimer(kTimerAutoPage, 1000, nullptr);
}

void CIoViewReport::StopAutoPage() {
  m_iAutoPagePeriod = INT_MAX;
  m_iAutoPageCountdown = 0;
  if (m_hWnd) KillTimer(kTimerAutoPage);
}

void CIoViewReport::OnAutoPageTick() {
  // With a period of 10 the page turns on the tenth tick, and the countdown starts again before
  // the turn.
  if (--m_iAutoPageCountdown < 1) {
    m_iAutoPageCountdown = m_iAutoPagePeriod;
    const bool has = m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize();
    if (m_bAutoPageForward) {
      const int last = has ? m_aTabInfos[m_iCurTab].m_iLastRow : INT_MAX;
      OnPageKey(-1, TRUE);
      // An unchanged last row means that the end was reached. The direction flips and a page back
      // is turned in the same tick, so the end isn't shown for two periods. A tab that fits on one
      // page has first row 0 and stays as it is.
      if (has && m_aTabInfos[m_iCurTab].m_iLastRow == last && m_aTabInfos[m_iCurTab].m_iFirstRow > 0) {
        m_bAutoPageForward = 0;
        OnPageKey(1, TRUE);
      }
    } else {
      const int first = has ? m_aTabInfos[m_iCurTab].m_iFirstRow : 0;
      OnPageKey(1, TRUE);
      // At the start the direction just flips; the first page stays for another period before
      // going forward.
      if (!has || m_aTabInfos[m_iCurTab].m_iFirstRow == first) m_bAutoPageForward = 1;
    }
  }
  // A period changed in the configuration takes effect within a tick: paging restarts without
  // asking, with a full new countdown.
  if (IsAutoPageOn() && GetAutoPagePeriod() != m_iAutoPagePeriod) StartAutoPage(false);
}
