// What the listeners attend: each listener's attended merchs are read at every
// commit (and when it is added). They route the merch notices (a price, a
// level-2 queue, bars or ticks of a merch reach only the listeners attending
// it) and, for the listeners ready for requests, make the push registrations
// together with calchub's own lists and the registration requests.
#include <algorithm>
#include <set>

#include "CenterManager.h"
#include "Merch.h"
#include "MmiReqPush.h"
#include "RealtimePrice.h"

namespace {

// The push kinds (CCenterManager::PushKind order) an attended entry asks for.
uint32_t PushKindsOf(DWORD uiKinds, bool bPushView) {
  uint32_t out = 0;
  if (bPushView || uiKinds == 0 || (uiKinds & (EDKFRealtimePrice | EDKFKLine | EDKFRealtimePush))) out |= 1u << 0;
  if (uiKinds & (EDKFTimeSales | EDKFRealtimeTick)) out |= 1u << 1;
  if (uiKinds & EDKFLevel2) out |= 1u << 2;
  return out;
}

// The data kind a notice asks a listener that lists nothing about.
DWORD AskedKindOf(int iKind) {
  switch (iKind) {
    case EDNKMerchKLine: return EDKFKLine;
    case EDNKRealtimeLevel2: return EDKFLevel2;
    case EDNKMerchTimeSales: return EDKFTimeSales;
    default: return EDKFRealtimePrice;
  }
}

}  // namespace

bool CCenterManager::IsRoutedKind(int iKind) {
  return iKind == EDNKMerchKLine || iKind == EDNKRealtimePrice || iKind == EDNKRealtimeLevel2 ||
         iKind == EDNKRealtimePricePush || iKind == EDNKMerchTimeSales;
}

CCenterManager::CRouteHold::~CRouteHold() {
  if (--m_t->iHeld > 0 || m_t == m_c.m_pRoutes.get()) return;
  auto& held = m_c.m_aHeldRoutes;
  for (auto it = held.begin(); it != held.end(); ++it)
    if (it->get() == m_t) {
      held.erase(it);
      return;
    }
}

void CCenterManager::ReplaceRoutes(std::unique_ptr<T_RouteTable> pNew) {
  if (m_pRoutes && m_pRoutes->iHeld > 0) m_aHeldRoutes.push_back(std::move(m_pRoutes));
  m_pRoutes = std::move(pNew);
}

CCenterManager::T_RouteTable& CCenterManager::EditRoutes() {
  if (m_pRoutes->iHeld > 0) {
    auto copy = std::make_unique<T_RouteTable>(*m_pRoutes);
    copy->iHeld = 0;
    ReplaceRoutes(std::move(copy));
  }
  return *m_pRoutes;
}

void CCenterManager::RefreshAttends() {
  CheckUiThread("RefreshAttends");
  m_ullRoutesRemovals = m_ViewListeners.Removals();
  m_mapAttends.clear();
  ReplaceRoutes(std::make_unique<T_RouteTable>());  // a dispatch under way keeps the old one
  m_ViewListeners.ForEach([&](CIoViewListner* p) { ReadAttends(p); });
}

void CCenterManager::ReadAttends(CIoViewListner* p) {
  T_ListenerAttend& a = m_mapAttends[p];
  a = T_ListenerAttend();
  a.ullSerial = m_ViewListeners.SerialOf(p);
  a.bReady = p->IsReadyForRequest();
  a.bPushView = p->IsRealtimePushView();
  a.bQuoteView = p->IsQuoteView();
  a.iTag = p->GetListenerTag();
  CArray<CSmartAttendMerch, CSmartAttendMerch&> entries;
  p->GetSmartAttendMerchs(entries);
  for (const CSmartAttendMerch& e : entries)
    if (e.m_pMerch) a.aEntries.push_back(e);
  T_RouteTable& table = EditRoutes();
  if (a.aEntries.empty()) {
    // the markets it names (and their kinds) spare asking it about every other merch
    T_Route open{p, a.ullSerial, a.iTag, -1, a.bPushView};
    CArray<T_AttendMerchKey, T_AttendMerchKey&> keys;
    if (p->GetAttendMerchKeys(keys) > 0 && !keys.IsEmpty()) {
      open.iKeys = static_cast<int>(table.aOpenKeys.size());
      table.aOpenKeys.emplace_back(keys.begin(), keys.end());
    }
    table.aOpenListeners.push_back(open);
    return;
  }
  const auto place = static_cast<uint32_t>(table.aAttending.size());
  table.aAttending.push_back({p, a.ullSerial, a.iTag, -1, a.bPushView});
  for (const CSmartAttendMerch& e : a.aEntries) {
    std::vector<uint32_t>& routes = table.mapRoutes[e.m_pMerch];
    if (routes.empty() || table.aAttending[routes.back()].p != p) routes.push_back(place);
  }
}

template <class F>
void CCenterManager::ForEachRouted(int iKind, CMerch* pMerch, F&& f) {
  // the routes as they are now: a listener may add or remove listeners, or commit, from its
  // call; that makes a new table and this one stays as it was
  const CRouteHold table(*this);
  const DWORD asked = AskedKindOf(iKind);
  const bool push = iKind == EDNKRealtimePricePush;
  auto reaches = [&](const T_Route& r) {
    // the routes were read from the listeners registered then: without a removal since, all are current
    if (m_ViewListeners.Removals() != m_ullRoutesRemovals && !m_ViewListeners.IsCurrent(r.p, r.ullSerial)) return false;
    return r.iTag == -1 || (static_cast<DWORD>(r.iTag) & asked);  // a kind it listens to
  };
  auto pushReaches = [&](const T_Route& r) { return !push || r.bPushView || r.p->IsAttendMerchPush(pMerch); };
  if (auto it = table->mapRoutes.find(pMerch); it != table->mapRoutes.end())
    for (const uint32_t place : it->second) {
      const T_Route& r = table->aAttending[place];
      if (reaches(r) && pushReaches(r)) f(r.p);
    }
  for (const T_Route& r : table->aOpenListeners) {
    if (!reaches(r)) continue;
    if (r.iKeys >= 0 && r.iKeys < static_cast<int>(table->aOpenKeys.size())) {
      const std::vector<T_AttendMerchKey>& keys = table->aOpenKeys[static_cast<size_t>(r.iKeys)];
      if (std::none_of(keys.begin(), keys.end(), [&](const T_AttendMerchKey& k) {
            return k.m_iMarketId == pMerch->m_iMarketId && (k.m_uiDataKinds == 0 || (k.m_uiDataKinds & asked));
          }))
        continue;  // none of its markets
    }
    if (r.p->IsAttendMerchData(pMerch, asked) && pushReaches(r)) f(r.p);
  }
}

void CCenterManager::NoticeDispatched(CMerch* pMerch, uint8_t uiBit) {
  if (auto it = m_mapQuoteState.find(pMerch); it != m_mapQuoteState.end()) it->second &= static_cast<uint8_t>(~uiBit);
}

void CCenterManager::DispatchDataNotify(int iKind, CMerch* pMerch, int iParam) {
  if (iKind < 1 || iKind > EDNKMaxKind) return;
  if (!m_Hop.OnUiThread()) {
    // Listeners are the UI thread's: move the call there.
    m_Hop.RunOnUi([this, iKind, pMerch, iParam] { DispatchDataNotify(iKind, pMerch, iParam); });
    return;
  }
  if (iKind == EDNKRealtimePrice) NoticeDispatched(pMerch, kPricePosted);
  const T_QuotePushFlag* pFlags = nullptr;
  T_QuotePushFlag flags;
  if (iKind == EDNKRealtimePricePush) {
    NoticeDispatched(pMerch, kPushPosted);
    if (pMerch && pMerch->m_pRealtimePrice) {
      // the fields pushed since the last notice; they start again from none
      flags = pMerch->m_pRealtimePrice->m_Mask;
      pMerch->m_pRealtimePrice->m_Mask = T_QuotePushFlag();
      pFlags = &flags;
    }
  }
  const int iValue = static_cast<int>(reinterpret_cast<intptr_t>(pMerch));
  auto call = [&](CIoViewListner* p) {
    switch (iKind) {
      case EDNKMerchKLine: p->OnVDataMerchKLineUpdate(pMerch, iParam); break;
      case EDNKRealtimePrice: p->OnVDataRealtimePriceUpdate(pMerch); break;
      case EDNKRealtimeLevel2: p->OnVDataRealtimeLevel2Update(pMerch); break;
      case EDNKPublicFile: p->OnVDataPublicFileUpdate(pMerch, iParam); break;
      case EDNKMerchTrendIndex: p->OnVDataMerchTrendIndexUpdate(pMerch); break;
      case EDNKMinuteBS: p->OnVDataMinuteBSUpdate(pMerch); break;
      case EDNKMerchAuction: p->OnVDataMerchAuctionUpdate(pMerch); break;
      case EDNKGeneralNormal: p->OnVDataGeneralNormalUpdate(pMerch); break;
      case EDNKGeneralFinance: p->OnVDataGeneralFinanceUpdate(pMerch); break;
      case EDNKBrokerBuySell: p->OnVDataBrokerBuySellUpdate(iValue); break;
      case EDNKMarketSnapshot: p->OnVDataMarketSnapshotUpdate(iValue); break;
      case EDNKWeightMode: p->OnWeightModeChanged(); break;
      case EDNKMerchRefresh: p->OnVDataMerchRefresh(pMerch); break;
      case EDNKRealtimePricePush: p->OnVDataRealtimePricePush(pMerch, pFlags); break;
      case EDNKMerchTimeSales: p->OnVDataMerchTimeSalesUpdate(pMerch, iParam); break;
      case EDNKTradingDay: p->OnVDataTradingDayUpdate(pMerch); break;
      case EDNKOddLot: p->OnVDataOddLotUpdate(pMerch); break;
      case EDNKAHsym: p->OnVDataAHsymUpdate(); break;
      case EDNKForceUpdate: p->OnVDataForceUpdate(); break;
      case EDNKInfoMines: p->OnInfoMinesChanged(pMerch); break;
      case EDNKMerchData: p->OnVDataMerchDataUpdate(pMerch, iParam); break;
      case EDNKLinkMerch: p->OnVDataLinkMerchUpdate(pMerch); break;
      case EDNKFreeText: p->OnVDataFreeTextUpdate(pMerch); break;
      case EDNKBrokerInOut: p->OnVDataBrokerInOutUpdate(pMerch); break;
      case EDNKMerchSummary: p->OnVDataMerchSummaryUpdate(pMerch); break;
      case EDNKMerchUpdate: p->OnVDataMerchUpdate(pMerch); break;
      case EDNKLandMine: p->OnVDataLandMineUpdate(pMerch); break;
      case EDNKSpreadTable: p->OnVDataSpreatTableUpdate(iValue); break;
      default: break;  // traffic and record notices: nothing for the listeners here
    }
  };
  if (!IsRoutedKind(iKind) || !pMerch) {
    m_ViewListeners.ForEach(call);
    return;
  }
  // the routed kinds, each with its own call in the loop
  switch (iKind) {
    case EDNKMerchKLine:
      ForEachRouted(iKind, pMerch, [&](CIoViewListner* p) { p->OnVDataMerchKLineUpdate(pMerch, iParam); });
      break;
    case EDNKRealtimePrice:
      ForEachRouted(iKind, pMerch, [&](CIoViewListner* p) { p->OnVDataRealtimePriceUpdate(pMerch); });
      break;
    case EDNKRealtimeLevel2:
      ForEachRouted(iKind, pMerch, [&](CIoViewListner* p) { p->OnVDataRealtimeLevel2Update(pMerch); });
      break;
    case EDNKRealtimePricePush:
      ForEachRouted(iKind, pMerch, [&](CIoViewListner* p) { p->OnVDataRealtimePricePush(pMerch, pFlags); });
      break;
    case EDNKMerchTimeSales:
      ForEachRouted(iKind, pMerch, [&](CIoViewListner* p) { p->OnVDataMerchTimeSalesUpdate(pMerch, iParam); });
      break;
    default: break;
  }
}

void CCenterManager::PostPriceNotice(CMerch* pMerch, uint8_t& uiState, bool bPushed) {
  if (!(uiState & kPricePosted) && PostDataNotify(EDNKRealtimePrice, pMerch, 0)) uiState |= kPricePosted;
  if (bPushed && !(uiState & kPushPosted) && PostDataNotify(EDNKRealtimePricePush, pMerch, 0)) uiState |= kPushPosted;
}

void CCenterManager::OnOwnPriceNotice(CMerch* pMerch) {
  // as the frame does: up to ten more price notices queued behind this one go with it
  constexpr size_t kMost = 11;
  CMerch* merchs[kMost] = {pMerch};  // on the stack: no allocation for each notice
  size_t count = 1;
  MSG msg;
  while (count < kMost && PeekMessageW(&msg, m_Hop.OwnWindow(), kMsgRealtimePrice, kMsgRealtimePrice, PM_REMOVE)) {
    auto* p = reinterpret_cast<CMerch*>(msg.wParam);
    if (p && std::find(merchs, merchs + count, p) == merchs + count) merchs[count++] = p;
  }
  for (size_t i = 0; i < count; ++i) DispatchDataNotify(EDNKRealtimePrice, merchs[i], 0);
}

// ---- the push registrations the views and calchub's lists want ------------------------------

void CCenterManager::AddSmartAttendMerch(const CSmartAttendMerch& Entry, int iOwner) {
  CheckUiThread("AddSmartAttendMerch");
  if (!Entry.m_pMerch) return;
  std::vector<CSmartAttendMerch>& list = m_mapOwnerAttends[iOwner];
  auto it =
      std::find_if(list.begin(), list.end(), [&](const CSmartAttendMerch& e) { return e.m_pMerch == Entry.m_pMerch; });
  if (it != list.end())
    it->m_uiDataKinds |= Entry.m_uiDataKinds;
  else
    list.push_back(Entry);
  ScheduleCommit();
}

void CCenterManager::RemoveSmartAttendMerchs(int iOwner) {
  CheckUiThread("RemoveSmartAttendMerchs");
  if (m_mapOwnerAttends.erase(iOwner)) ScheduleCommit();
}

void CCenterManager::DiffPushSets(T_PushChange& Change) {
  RefreshAttends();
  std::set<CMerchKey> wanted[kPushKinds];
  std::vector<CMerchKey> order[kPushKinds];  // wanted, in the order first asked
  auto want = [&](int kind, const CMerchKey& k) {
    if (wanted[kind].insert(k).second) order[kind].push_back(k);
  };
  auto wantEntry = [&](const CSmartAttendMerch& e, bool pushView) {
    const uint32_t kinds = PushKindsOf(e.m_uiDataKinds, pushView);
    const CMerchKey key(e.m_pMerch->m_iMarketId, e.m_pMerch->m_StrMerchCode);
    for (int kind = 0; kind < kPushKinds; ++kind)
      if (kinds & (1u << kind)) want(kind, key);
  };
  for (int kind = 0; kind < kPushKinds; ++kind)
    for (const CMerchKey& k : m_aAskedKeys[kind]) want(kind, k);
  m_ViewListeners.ForEach([&](CIoViewListner* p) {
    auto it = m_mapAttends.find(p);
    if (it == m_mapAttends.end() || !it->second.bReady) return;
    for (const CSmartAttendMerch& e : it->second.aEntries) wantEntry(e, it->second.bPushView || it->second.bQuoteView);
  });
  for (const auto& [owner, list] : m_mapOwnerAttends)
    for (const CSmartAttendMerch& e : list) wantEntry(e, false);

  std::map<CMerchKey, uint32_t> leaving;  // merch -> kind bits
  for (int kind = 0; kind < kPushKinds; ++kind) {
    std::vector<CMerchKey>& registered = m_aPushKeys[kind];
    std::set<CMerchKey> had(registered.begin(), registered.end());
    std::vector<CMerchKey> next;
    for (const CMerchKey& k : registered) {
      if (wanted[kind].count(k))
        next.push_back(k);
      else
        leaving[k] |= 1u << kind;
    }
    for (const CMerchKey& k : order[kind])
      if (!had.count(k)) {
        next.push_back(k);
        Change.bChanged[kind] = true;
      }
    registered.swap(next);
  }
  Change.aCancelled.clear();  // what the requests cancelled and is still wanted stays
  for (const auto& [key, kinds] : leaving) {
    CPushMerchKey c;
    c.m_iMarketId = key.m_iMarketId;
    c.m_StrMerchCode = key.m_StrMerchCode;
    c.m_uiPushKinds = kinds;
    Change.aCancelled.push_back(c);
  }
}
