/*
 * Runs a stock selection and shows its result in one tab of the quote report. A timer, a forced
 * update or a changed selection type leads to RequestViewData, which drops the collected answers
 * and asks either for one condition mask or for one ranking per chosen sort. Condition answers go
 * from OnChooseStockResult to MergeSelectResults. Ranking answers wait under a raw key until their
 * merchs have prices, and FilterSortResult then cuts them to the risers. Both paths meet in
 * Intersect and ShowResult, and the lists of awaited masks and sorts decide which answers count.
 */
#include "IoViewReportSelect.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MPIChildFrame.h"
#include "MmiReqQuote.h"
#include "MmiRespPlugIn.h"
#include "RealtimePrice.h"

// Lets MFC create the view from its runtime class, which needs the constructor without arguments.
IMPLEMENT_DYNCREATE(CIoViewReportSelect, CIoViewReport)

BEGIN_MESSAGE_MAP(CIoViewReportSelect, CIoViewReport)
ON_WM_CREATE()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr char16_t kSelectTabName[] = u"条件选股";
// Indexed by the bit number in the plug-in mask: bit 0 stands for 125, bit 1 for 126 and bit 2 for
// 127.
constexpr int kSortKinds[] = {125, 126, 127};

// clang-format off
struct T_TypeFlag { DWORD types, flag; };
// A row applies when all bits of its types are set. 0x10000 alone gives 0x40, while 0x20000 alone
// gives nothing, as no row names it without 0x10000.
constexpr T_TypeFlag kTypeFlags[] = {
    {0x1, 0x8},           {0x2, 0x10},         {0x4, 0x20},         {0x8, 0x80},
    {0x10, 0x100},        {0x20, 0x200},       {0x40, 0x400},       {0x80, 0x800},
    {0x100, 0x2000},      {0x200, 0x4000},     {0x400, 0x8000},     {0x800, 0x10000},
    {0x1000, 0x20000},    {0x2000, 0x40000},   {0x4000, 0x80000},   {0x8000, 0x100000},
    {0x10000, 0x40},      {0x30000, 0x40},     {0x50000, 0x40},     {0x90000, 0x40},
    {0x110000, 0x40},     {0x210000, 0x40},
};
// clang-format on

}  // namespace

// Start values that hold until RequestViewData writes the real mask into both requests.
CIoViewReportSelect::CIoViewReportSelect() {
  m_reqChooseStock.m_iStrategyId = 8;
  m_reqPushChooseStock.m_wChooseType = 8;
}

CIoViewReportSelect::~CIoViewReportSelect() = default;

// Ors together the flags of the rows that match: types 0x5 hold 0x1 and 0x4, so the mask is 0x8 |
// 0x20 = 0x28. No types give 0.
DWORD CIoViewReportSelect::ConditionTypesToMask(DWORD dwTypes) {
  DWORD mask = 0;
  for (const T_TypeFlag& row : kTypeFlags)
    if ((dwTypes & row.types) == row.types) mask |= row.flag;
  return mask;
}

// The comparison is strict, so an unchanged price is not a rise. A missing merch or price also
// counts as not rising, which is why the ranking filter waits for prices first.
bool CIoViewReportSelect::IsRising(const CMerch* pMerch) {
  const CRealtimePrice* q = pMerch ? pMerch->m_pRealtimePrice : nullptr;
  return q && q->m_fPricePrevClose < q->m_fPriceNew;
}

// ---- window ----

int CIoViewReportSelect::OnCreate(LPCREATESTRUCT lpcs) {
  // The base must have created the window before a tab is opened or a timer is set. Returning -1
  // makes Windows give up the creation.
  const int r = CIoViewReport::OnCreate(lpcs);
  if (r == -1) return -1;
  OpenSelectTab(T_BlockDesc::EBTSelect);
  SetTimer(kTimerRequest, kTimerPeriod, nullptr);
  // embedded in a view opened after the sign-on, no forced update reaches it: it asks once it may
  SetRefreshPending(1);
  return r;
}

void CIoViewReportSelect::OnTimer(UINT_PTR nIDEvent) {
  if (!m_bShowInContainer) return;  // hidden by its container: every timer waits
  int tab = -1, kind = -1;
  // Each tick of this timer starts a new round, in which answers gathered so far are discarded. It
  // is skipped while another kind of tab is current.
  if (nIDEvent == kTimerRequest && CurrentSelectTab(tab, kind)) RequestViewData();
  CIoViewReport::OnTimer(nIDEvent);
}

void CIoViewReportSelect::OnIoViewActive() {
  // The flag makes OnVDataForceUpdate skip its own request if a forced update comes in while the
  // base activates the view.
  m_bActivating = 1;
  CIoViewReport::OnIoViewActive();
  m_bActivating = 0;
}

// OpenBlock lets the condition kind and the ranking kind match the same tab, so opening one
// replaces the other instead of adding a second tab. The invalid market id says that no market
// stands behind the list.
bool CIoViewReportSelect::OpenSelectTab(int iTabKind) {
  T_BlockDesc d;
  d.m_eType = iTabKind;
  d.m_StrBlockName = kSelectTabName;
  d.m_iMarketId = CBlockInfo::GetInvalidId();
  return OpenBlock(d);
}

bool CIoViewReportSelect::CurrentSelectTab(int& iTab, int& iKind) {
  return GetCurrentTab(iTab, iKind) && IsSelectTabKind(iKind);
}

// Prefers the current tab and otherwise takes the first selection tab in the list. bCurrent tells
// the caller whether the grid shows it. iTab may be written on failure too, so use it only when
// the result is true.
bool CIoViewReportSelect::FindSelectTab(int& iTab, bool& bCurrent) {
  int kind = -1;
  if (CurrentSelectTab(iTab, kind)) {
    bCurrent = true;
    return true;
  }
  bCurrent = false;
  for (int i = 0; i < m_aTabInfos.GetSize(); ++i)
    if (IsSelectTabKind(m_aTabInfos[i].m_BlockDesc.m_eType)) {
      iTab = i;
      return true;
    }
  return false;
}

// ---- requests ----

void CIoViewReportSelect::RequestViewData() {
  int tab = -1, kind = -1;
  if (!CurrentSelectTab(tab, kind)) return;
  // Answers are matched against these lists, so they are emptied before anything new is asked. A
  // late answer to an older mask is then no longer awaited.
  m_aWaitTypes.RemoveAll();
  m_mapSelectMerchs.clear();
  m_mapSortMerchs.clear();
  m_aSortPlugIns.RemoveAll();
  CStockSelectManager& manager = CStockSelectManager::Instance();
  if (manager.GetSelectKind() == 0) {
    // the request's answer is the result of the whole mask; the push registration holds its low 16 bits
    const DWORD mask = ConditionTypesToMask(manager.GetConditionTypes());
    // Recorded before the request goes out, because OnChooseStockResult ignores a mask that is not
    // listed here.
    m_aWaitTypes.Add(mask);
    m_reqChooseStock.m_iStrategyId = static_cast<int32_t>(mask);
    // The registration field is 16 bits wide: mask 0x20008 registers 0x0008.
    m_reqPushChooseStock.m_wChooseType = static_cast<uint16_t>(mask & 0xFFFF);
    RequestSelectData(&m_reqChooseStock);
    RequestSelectData(&m_reqPushChooseStock);
    return;
  }
  // The plug-in mask picks the rankings: 5 has bits 0 and 2 set and asks for 125 and 127. The list
  // is completed before the first request, as FilterSortResult needs it to know how many rankings
  // to wait for.
  const DWORD plugIns = manager.GetPlugInTypes();
  for (int i = 0; i < 3; ++i)
    if (plugIns & (1u << i)) m_aSortPlugIns.Add(kSortKinds[i]);
  for (INT_PTR i = 0; i < m_aSortPlugIns.GetSize(); ++i) {
    CMmiReqMerchSort req;
    // OnMerchSortResult accepts an answer only if it repeats these values: market -1, descending,
    // position 0 and kSortCount keys. A change here must be made there as well.
    req.m_iMarketId = -1;
    req.m_iSortType = m_aSortPlugIns[i];
    req.m_bDescending = 1;
    req.m_iBeginPos = 0;
    req.m_iCount = kSortCount;
    RequestSelectData(&req);
  }
}

// Every selection request passes this check. Without the right nothing is sent and the user is
// told once.
void CIoViewReportSelect::RequestSelectData(CMmiCommBase* pReq) {
  int missing = 0;
  if (CStockSelectManager::Instance().CheckSelectRight(missing)) {
    DoRequestViewData(pReq, false, true);
    return;
  }
  ShowRightPromptOnce(missing);
}

void CIoViewReportSelect::ShowRightPromptOnce(int iRight) {
  // The timer keeps asking, so without this flag the prompt would come back at every tick.
  if (m_bRightPromptShown) return;
  CStockSelectManager::Instance().ShowRightPrompt(iRight);
  m_bRightPromptShown = 1;
}

bool CIoViewReportSelect::IsAwaitedType(DWORD dwMask) const {
  for (INT_PTR i = 0; i < m_aWaitTypes.GetSize(); ++i)
    if (m_aWaitTypes[i] == dwMask) return true;
  return false;
}

void CIoViewReportSelect::OnVDataForceUpdate() {
  CIoViewReport::OnVDataForceUpdate();
  int tab = -1, kind = -1;
  CMPIChildFrame* frame = GetParentChildFrame();
  // Nothing is asked without a parent frame, on another kind of tab or during activation. In these
  // cases the mask is not recorded either, so a later forced update can still ask.
  if (!frame || !CurrentSelectTab(tab, kind) || m_bActivating) return;
  const long types = static_cast<long>(CStockSelectManager::Instance().GetConditionTypes());
  // Forced updates may repeat with the same conditions; only a mask that differs from the recorded
  // one starts a new round.
  if (types == m_lForcedTypes) return;
  // while the frame builds its views from a page the mask is not recorded, so the built frame asks again
  if (!frame->IsLoading()) m_lForcedTypes = types;
  RequestViewData();
}

void CIoViewReportSelect::OnStockSelectTypeChanged() {
  CStockSelectManager& manager = CStockSelectManager::Instance();
  const int kind = manager.GetSelectKind();
  // Kind 1 selects by rankings, other kinds by conditions. The tab has to have the matching kind
  // first, since the answers check it and the columns depend on it.
  OpenSelectTab(kind == 1 ? T_BlockDesc::EBTMerchSort : T_BlockDesc::EBTSelect);
  // With nothing chosen, the old result would stay on screen, so the tab is emptied.
  if ((kind == 1 ? manager.GetPlugInTypes() : manager.GetConditionTypes()) == 0) {
    CArrayWithCopy none;
    SetSelectTabMerchs(none);
  }
  RequestViewData();
}

// ---- results ----

void CIoViewReportSelect::Intersect(const std::map<long, CArrayWithCopy>& mapLists, size_t nLists,
                                    CArrayWithCopy& aResult) {
  // Counts in how many lists each merch occurs and keeps those found in nLists of them. With {A,
  // B, C} and {C, A} and nLists 2, A and C reach 2 and the result is A, C.
  aResult.RemoveAll();
  if (mapLists.empty()) return;
  std::map<CMerch*, size_t> counts;
  for (const auto& [key, list] : mapLists) {
    // a merch twice in one list counts once
    std::vector<CMerch*> seen;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
      if (std::find(seen.begin(), seen.end(), list[i]) == seen.end()) {
        seen.push_back(list[i]);
        ++counts[list[i]];
      }
  }
  // std::map is ordered by key, so this choice is stable, and the order of this list becomes the
  // order of the rows.
  const CArrayWithCopy& first = mapLists.begin()->second;  // the smallest key
  for (INT_PTR i = 0; i < first.GetSize(); ++i)
    if (counts[first[i]] == nLists) aResult.Add(first[i]);
}

void CIoViewReportSelect::OnChooseStockResult(const CMmiRespChooseStock* pResp) {
  int tab = -1, kind = -1;
  // Answers count only while a condition tab is the current one; on a ranking tab they are
  // dropped.
  if (!pResp || !GetCurrentTab(tab, kind) || kind != T_BlockDesc::EBTSelect) return;
  // Done before the mask is checked, so any answer with merchs restores the full grid height.
  if (pResp->m_aMerchKeys.GetSize() > 0) UpdateNoResultState(true);
  if (!IsAwaitedType(pResp->m_wChooseType)) return;
  CArrayWithCopy merchs;
  CMerchManager* mm = m_pCenterManager ? &m_pCenterManager->GetMerchManager() : nullptr;
  for (INT_PTR i = 0; mm && i < pResp->m_aMerchKeys.GetSize(); ++i) {
    CMerch* m = nullptr;
    const CMerchKey& k = pResp->m_aMerchKeys[i];
    // Keys the data centre does not know are left out. With no data centre the list stays empty
    // but is still merged.
    if (mm->FindMerch(k.m_StrMerchCode, k.m_iMarketId, m) && m) merchs.Add(m);
  }
  MergeSelectResults(pResp->m_wChooseType, merchs);
}

void CIoViewReportSelect::MergeSelectResults(DWORD dwMask, CArrayWithCopy& aMerchs) {
  // A second answer for the same mask replaces the first.
  m_mapSelectMerchs[static_cast<long>(dwMask)] = aMerchs;
  int tab = -1, kind = -1;
  if (!CurrentSelectTab(tab, kind)) return;
  std::map<long, CArrayWithCopy> awaited;
  for (INT_PTR i = 0; i < m_aWaitTypes.GetSize(); ++i) {
    auto it = m_mapSelectMerchs.find(static_cast<long>(m_aWaitTypes[i]));
    // One awaited answer is still missing, so the tab keeps its rows until it arrives.
    if (it == m_mapSelectMerchs.end()) return;
    awaited[it->first] = it->second;
  }
  CArrayWithCopy result;
  // The size of the map is passed, not that of m_aWaitTypes: a mask listed twice has one entry
  // here and is required once.
  Intersect(awaited, awaited.size(), result);
  ShowResult(tab, true, result);
}

void CIoViewReportSelect::ShowResult(int iTab, bool bCurrent, const CArrayWithCopy& aResult) {
  T_TabInfo& t = m_aTabInfos[iTab];
  t.m_BlockDesc.m_aMerchs.Copy(aResult);
  const int n = static_cast<int>(aResult.GetSize());
  // A page range that still fits is kept. Otherwise the range becomes the whole list: 0 to 39 with
  // 30 merchs becomes 0 to 29, and an empty list gives 0 to -1.
  if (!(t.m_iFirstRow >= 0 && t.m_iLastRow < n)) {
    t.m_iFirstRow = 0;
    t.m_iLastRow = n - 1;
  }
  // A tab in the background only stores its list; its rows are built when it is opened.
  if (bCurrent) Refill(iTab, &aResult);
}

// Rebuilds the rows from the given list, or from the tab's own list when pMerchs is null. The
// selection and the refresh flag are saved first and put back afterwards, so that a refreshed
// result does not move the user's selection.
void CIoViewReportSelect::Refill(int iTab, const CArrayWithCopy* pMerchs) {
  ResetTabRange(iTab);
  const int refresh = m_bReportRefresh;
  const CCellRange sel = GetGrid().GetSelectedCellRange();
  if (pMerchs)
    ApplyPageMerchs(*pMerchs);
  else
    FillTabRows();
  UpdateTableContent(true, nullptr, false, nullptr);
  GetGrid().SetSelectedCellRange(sel);
  m_bReportRefresh = refresh;
  // Realtime prices are asked for directly when no report request went out.
  if (!RequestReportData(true)) RequestRealtimeData();
}

void CIoViewReportSelect::OnVDataPlugInUpdate(const CMmiCommBase* pResp) {
  CIoViewReport::OnVDataPlugInUpdate(pResp);
  // The casts below are valid only once the message type, and then the plug-in type, have been
  // checked.
  if (!pResp || pResp->m_eCommType != ECTRespPlugIn) return;
  const auto* p = static_cast<const CMmiCommBasePlugIn*>(pResp);
  if (p->m_eCommTypePlugIn == ECTPIRespMerchSort) OnMerchSortResult(static_cast<const CMmiRespMerchSort*>(pResp));
}

void CIoViewReportSelect::OnMerchSortResult(const CMmiRespMerchSort* pResp) {
  // Rankings that arrive after a switch back to conditions are ignored.
  if (!pResp || CStockSelectManager::Instance().GetSelectKind() != 1) return;
  int sortKind = -1;
  // Looks for the chosen sort whose request this answer mirrors. An answer with more or fewer than
  // kSortCount keys is passed over.
  for (INT_PTR i = 0; sortKind < 0 && i < m_aSortPlugIns.GetSize(); ++i)
    if (pResp->m_iMarketId == -1 && pResp->m_iSortType == m_aSortPlugIns[i] && pResp->m_iBeginPos == 0 &&
        pResp->m_bDescending == 1 && pResp->m_aMerchKeys.GetSize() == kSortCount)
      sortKind = m_aSortPlugIns[i];
  if (sortKind < 0) return;
  CArray<CMerchKey> keys;
  for (INT_PTR i = 0; i < pResp->m_aMerchKeys.GetSize(); ++i) keys.Add(pResp->m_aMerchKeys[i]);
  CArray<CMerch*> found;
  MerchKeysToMerchs(keys, found, true);
  CArrayWithCopy list;
  for (INT_PTR i = 0; i < found.GetSize(); ++i) list.Add(found[i]);
  // Filed under the raw key, not under the sort kind itself: the list is still unfiltered.
  // FilterSortResult later moves it to the plain key.
  m_mapSortMerchs[GetSortResultKey(sortKind)] = list;
  if (pResp->m_aMerchKeys.GetSize() > 0) UpdateNoResultState(true);
  // Attending the merchs brings their prices, and OnVDataRealtimePriceUpdate runs the filter once
  // all of them are there.
  AttendMerchs(list, true);
}

// Adds merchs that are not attended yet and, with bRequest, asks for their data. Nulls and repeats
// in the list are skipped, so a merch is requested once. RefreshAttendMerchs passes false and only
// restores the attendance.
void CIoViewReportSelect::AttendMerchs(const CArrayWithCopy& aMerchs, bool bRequest) {
  std::vector<CMerch*> listed;
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
    CMerch* m = aMerchs[i];
    if (!m || std::find(listed.begin(), listed.end(), m) != listed.end()) continue;
    listed.push_back(m);
    bool attended = false;
    for (INT_PTR k = 0; !attended && k < GetAttendMerchs().GetSize(); ++k)
      attended = GetAttendMerchs()[k].m_pMerch == m;
    if (!attended) {
      CSmartAttendMerch a;
      a.m_pMerch = m;
      a.m_uiDataKinds = 8;
      AddAttendMerch(a);
    }
  }
  if (!bRequest) return;
  if (!listed.empty()) {
    // The first merch fills the request's own fields and the others are attached, so three merchs
    // make one request with two attachments.
    CMmiReqRealtimePrice req;
    req.m_iMarketId = listed[0]->m_iMarketId;
    req.m_StrMerchCode = listed[0]->m_StrMerchCode;
    for (size_t i = 1; i < listed.size(); ++i)
      req.m_aAttachMerchs.Add(CMerchKey(listed[i]->m_iMarketId, listed[i]->m_StrMerchCode));
    DoRequestViewData(&req, false, true);
  }
  // the main-force columns want their data for every attended merch, not only the listed ones
  CMmiReqMainMasukura mainForce;
  CMmiReqPushPlugInMerchData push;
  if (HasMainForceColumn(GetHeadInfo()) && BuildMainForceRequests(GetAttendMerchs(), mainForce, push)) {
    DoRequestViewData(&mainForce, false, true);
    DoRequestViewData(&push, false, true);
  }
}

// Compares header names, as the head info carries the name of a column; the kinds are turned into
// names by the scheme.
bool CIoViewReportSelect::HasMainForceColumn(const CHeadInfoArray& aHeads) {
  CReportScheme* scheme = CReportScheme::Instance();
  for (INT_PTR i = 0; i < aHeads.GetSize(); ++i)
    for (int kind : {155, 156, 157})
      if (aHeads[i].m_StrHeadName == scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(kind))) return true;
  return false;
}

bool CIoViewReportSelect::BuildMainForceRequests(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aAttends,
                                                 CMmiReqMainMasukura& MainForce, CMmiReqPushPlugInMerchData& Push) {
  return BuildAttendRequests(aAttends, MainForce, Push, 0);
}

// Filters one raw ranking and shows the result once all chosen rankings are filtered. False means
// there is no selection tab; true may still mean that other rankings are awaited.
bool CIoViewReportSelect::FilterSortResult(int iSortKind) {
  int tab = -1;
  bool current = false;
  if (!FindSelectTab(tab, current)) return false;
  CArrayWithCopy rising;
  auto raw = m_mapSortMerchs.find(GetSortResultKey(iSortKind));
  if (raw != m_mapSortMerchs.end()) {
    // Takes the risers in ranking order and stops at kRisingKept, so a lower riser may be left
    // out.
    for (INT_PTR i = 0; i < raw->second.GetSize() && rising.GetSize() < kRisingKept; ++i)
      if (IsRising(raw->second[i])) rising.Add(raw->second[i]);
    // Erasing the raw list marks this ranking as done; otherwise each price update would filter it
    // again.
    m_mapSortMerchs.erase(raw);
  }
  // Stored even when empty, because the presence of the key is what the loop below tests.
  m_mapSortMerchs[iSortKind] = rising;
  for (INT_PTR i = 0; i < m_aSortPlugIns.GetSize(); ++i)
    if (!m_mapSortMerchs.count(m_aSortPlugIns[i])) return true;
  CArrayWithCopy result;
  Intersect(m_mapSortMerchs, static_cast<size_t>(m_aSortPlugIns.GetSize()), result);
  ShowResult(tab, current, result);
  return true;
}

void CIoViewReportSelect::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch) return;
  int tab = -1;
  bool current = false;
  if (pMerch->m_pRealtimePrice && FindSelectTab(tab, current) && GetMerchReportType(pMerch) == 1 &&
      CStockSelectManager::Instance().GetSelectKind() == 1) {
    bool pending = false;
    // A copy, so that the loop keeps its list even if showing a result leads to a change of the
    // member.
    const CArray<int, int> kinds = m_aSortPlugIns;
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
      auto raw = m_mapSortMerchs.find(GetSortResultKey(kinds[i]));
      if (raw == m_mapSortMerchs.end()) continue;
      pending = true;
      // Filtering waits until each merch of the raw list has a price, as IsRising would reject
      // those without one.
      bool all = true;
      for (INT_PTR k = 0; all && k < raw->second.GetSize(); ++k)
        all = raw->second[k] && raw->second[k]->m_pRealtimePrice;
      if (all) FilterSortResult(kinds[i]);
    }
    // With no raw ranking waiting, the tab shows a finished result, and a merch that has stopped
    // rising is taken out of it.
    if (!pending && !IsRising(pMerch)) {
      CArrayWithCopy list;
      list.Copy(m_aTabInfos[tab].m_BlockDesc.m_aMerchs);
      // Runs backwards, so that removing an entry does not shift those still to be looked at.
      for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
        if (list[i] == pMerch) {
          list.RemoveAt(i);
          SetSelectTabMerchs(list);
        }
    }
  }
  CIoViewReport::OnVDataRealtimePriceUpdate(pMerch);
}

// Replaces the list but keeps the page near its place, unlike ShowResult, which falls back to the
// whole list. Rows 20 to 29 with 25 merchs left become 15 to 24; with 5 left the first row would
// be -5 and is set to 0.
void CIoViewReportSelect::SetSelectTabMerchs(CArrayWithCopy& aMerchs) {
  int tab = -1;
  bool current = false;
  if (!FindSelectTab(tab, current)) return;
  T_TabInfo& t = m_aTabInfos[tab];
  const int height = t.m_iLastRow - t.m_iFirstRow + 1;
  t.m_BlockDesc.m_aMerchs.Copy(aMerchs);
  const int n = static_cast<int>(aMerchs.GetSize());
  if (t.m_iFirstRow < 0) {
    t.m_iFirstRow = 0;
    t.m_iLastRow = n - 1;
  } else if (t.m_iLastRow >= n) {
    t.m_iLastRow = n - 1;
    t.m_iFirstRow = t.m_iLastRow - height + 1;
    if (t.m_iFirstRow < 0 || t.m_iFirstRow > t.m_iLastRow) t.m_iFirstRow = 0;
  }
  if (current) Refill(tab, nullptr);
}

void CIoViewReportSelect::RefreshAttendMerchs() {
  CIoViewReport::RefreshAttendMerchs();
  // Merchs of an unfiltered ranking are not in the tab yet. Adding them after the base refresh
  // keeps them attended, so that the prices the filter waits for can arrive.
  for (INT_PTR i = 0; i < m_aSortPlugIns.GetSize(); ++i) {
    auto raw = m_mapSortMerchs.find(GetSortResultKey(m_aSortPlugIns[i]));
    if (raw != m_mapSortMerchs.end()) AttendMerchs(raw->second, false);
  }
}

// ---- the no-result state (a member of the base report; only this view acts on it) ----

CRect CIoViewReport::ShownGridRect() const {
  CRect r = m_rectGrid;
  // Without a result the grid keeps its top third: a height of 300 becomes 100, with the top edge
  // unchanged.
  if (m_bNoSelectResult) r.bottom = r.top + r.Height() / 3;
  return r;
}

// Moves and refreshes the grid on every call in a selection view, but repaints the view itself
// only when the state has changed. Other reports return at once.
void CIoViewReport::UpdateNoResultState(bool bHasResult) {
  if (!IsStockSelectView()) return;
  const int before = m_bNoSelectResult;
  m_bNoSelectResult = bHasResult ? 0 : 1;
  if (m_rectGrid.left >= 0 && m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(ShownGridRect());
  m_GridCtrl.Refresh();
  if (before != m_bNoSelectResult && m_hWnd) Invalidate(FALSE);
}
