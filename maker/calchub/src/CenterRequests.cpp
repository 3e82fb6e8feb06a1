// The request road: a caller's request is cloned into the open batch; when
// the batch is committed (CommitRequests, or the UI thread's next turn of its
// message loop) each request is matched against the requests still waiting
// for their answers (one that asks for the same data, or for part of what
// another asks, is covered by it) and sent, while the batch's push
// registrations and cancellations are folded into the registered sets and go
// as one request per kind, ahead of the requests. An answer is merged into the merch on the UI
// thread, kept for offline use, and told to the views. A request whose server
// went is sent again when a data service connects; one unanswered for its
// time no longer covers new ones.
#include <algorithm>
#include <set>

#include "CenterManager.h"
#include "Clock.h"
#include "CommManager.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "MmiReqPlugIn.h"
#include "MmiReqPush.h"
#include "MmiRespMarket.h"
#include "MmiRespPlugIn.h"
#include "MmiRespQuote.h"
#include "OfflineLink.h"
#include "RealtimeLevel2.h"

// ---- copies of the callers' requests ----------------------------------------------------

namespace calchub {
namespace {
// A copy of a request of the second range, with the source's plug-in type.
template <class T>
CMmiCommBase* CopyAs(const CMmiCommBasePlugIn* pReq) {
  const auto* r = dynamic_cast<const T*>(pReq);
  if (!r) return nullptr;
  T* copy = new T(*r);
  copy->m_eCommTypePlugIn = r->m_eCommTypePlugIn;
  return copy;
}
}  // namespace

CMmiCommBase* CopyRequest(const CMmiCommBase* pReq) {
  if (CMmiCommBase* copy = NewCopyCommReqObject(pReq)) return copy;
  // the plug-in table copies none of the second range; its requests are copied here
  const auto* plugIn =
      pReq && pReq->m_eCommType == ECTReqPlugIn ? dynamic_cast<const CMmiCommBasePlugIn*>(pReq) : nullptr;
  if (!plugIn) return nullptr;
  switch (plugIn->m_eCommTypePlugIn) {
    case ECTPIReqMainMasukura: return CopyAs<CMmiReqMainMasukura>(plugIn);
    case ECTPIReqHistoryMerchCapitalFlow: return CopyAs<CMmiReqHistoryMerchCapitalFlow>(plugIn);
    case ECTPIReqChooseStockStatus: return CopyAs<CMmiReqChooseStockStatus>(plugIn);
    case ECTPIReqShortMonitor: return CopyAs<CMmiReqShortMonitor>(plugIn);
    case ECTPIReqPushShortMonitor: return CopyAs<CMmiReqPushPlugInMerchData>(plugIn);
    case ECTPIReqDKMoney: return CopyAs<CMmiReqDKMoney>(plugIn);
    case ECTPIReqCRTEStategyChooseStock: return CopyAs<CMmiReqCRTEStategyChooseStock>(plugIn);
    default: return nullptr;
  }
}
}  // namespace calchub

// ---- the batch ------------------------------------------------------------------------

bool CCenterManager::RequestData(CMmiCommBase* pReq, int iServerId, int) {
  CheckUiThread("RequestData");
  if (!pReq) return false;
  std::unique_ptr<CMmiCommBase> clone(calchub::CopyRequest(pReq));
  if (!clone) return false;
  // one on the wire that covers it now answers it, even when that answer is handled before the commit
  const bool covered = m_pComm && m_bInitialized && !IsPushChange(clone->m_eCommType) && CoveringRequest(*clone) >= 0;
  if (!covered) m_aBatch.push_back({std::move(clone), iServerId});
  ScheduleCommit();  // the views' attended merchs are looked at again either way
  // without an authenticated session the batch waits for one
  return m_pComm && m_bInitialized;
}

void CCenterManager::ScheduleCommit() {
  if (m_bCommitPosted) return;
  // a caller that never commits has its batch sent when the UI thread is back in its loop
  m_bCommitPosted = true;
  m_Hop.RunLater([this] {
    m_bCommitPosted = false;
    CommitRequests();
  });
}

void CCenterManager::CommitRequests() {
  CheckUiThread("CommitRequests");
  std::vector<T_Batched> batch;
  batch.swap(m_aBatch);
  T_PushChange change;
  // the realtime prices a batch asks for any server go in one request
  std::unique_ptr<CMmiReqRealtimePrice> prices;
  std::set<CMerchKey> priced;
  auto addPrice = [&](int32_t iMarketId, const CString& StrCode) {
    if (!priced.insert(CMerchKey(iMarketId, StrCode)).second) return;
    if (priced.size() == 1) {
      prices->m_iMarketId = iMarketId;
      prices->m_StrMerchCode = StrCode;
    } else {
      prices->m_aAttachMerchs.Add(CMerchKey(iMarketId, StrCode));
    }
  };
  // the push registrations go first: an answer then holds every trade before them and the pushes
  // every one after (the other way round the trades between the answer and the registration are lost)
  std::vector<T_Batched> requests;
  for (T_Batched& b : batch)
    if (!NotePushChange(*b.pReq, change)) requests.push_back(std::move(b));
  DiffPushSets(change);
  SendPushChange(change, -1);
  for (T_Batched& b : requests) {
    if (b.pReq->m_eCommType == ECTReqRealtimePrice && b.iServerId < 0) {
      const auto& r = static_cast<const CMmiReqRealtimePrice&>(*b.pReq);
      if (!prices) prices = std::make_unique<CMmiReqRealtimePrice>();
      addPrice(r.m_iMarketId, r.m_StrMerchCode);
      for (const CMerchKey& k : r.m_aAttachMerchs) addPrice(k.m_iMarketId, k.m_StrMerchCode);
      continue;
    }
    SendRequest(std::move(b.pReq), b.iServerId);
  }
  if (prices && !priced.empty()) SendRequest(std::move(prices), -1);
}

long CCenterManager::RequestSerial(CMmiCommBase* pReq, int iServerId) {
  CheckUiThread("RequestData");
  if (!pReq) return -1;
  std::unique_ptr<CMmiCommBase> clone(calchub::CopyRequest(pReq));
  if (!clone) return -1;
  T_PushChange change;
  if (NotePushChange(*clone, change)) {
    DiffPushSets(change);
    return SendPushChange(change, iServerId);
  }
  return SendRequest(std::move(clone), iServerId);
}

// ---- push registrations -------------------------------------------------------------------

namespace {
// The merchs of a registration: its own (unless it is the empty one) and its list.
template <class R>
void KeysOf(const CMmiCommBase& Req, std::vector<CMerchKey>& aOut) {
  const R& r = static_cast<const R&>(Req);
  if (r.m_iMarketId != -1 || !r.m_StrMerchCode.IsEmpty())
    aOut.emplace_back(r.m_iMarketId, r.m_StrMerchCode.GetString());
  for (const CMerchKey& k : r.m_aAttachMerchs) aOut.push_back(k);
}

template <class R>
void FillRegistration(R& r, const std::vector<CMerchKey>& aKeys) {
  r.m_iMarketId = aKeys[0].m_iMarketId;
  r.m_StrMerchCode = aKeys[0].m_StrMerchCode;
  for (size_t i = 1; i < aKeys.size(); ++i) r.m_aAttachMerchs.Add(aKeys[i]);
}

bool SameMerch(const CMerchKey& k, int32_t iMarketId, const CString& StrCode) {
  return k.IsSameMerch(iMarketId, StrCode.GetString()) != 0;
}
}  // namespace

bool CCenterManager::IsPushChange(E_CommType eType) {
  return eType == ECTRegisterPushPrice || eType == ECTRegisterPushTick || eType == ECTRegisterPushLevel2 ||
         eType == ECTCancelAttendMerch;
}

bool CCenterManager::NotePushChange(const CMmiCommBase& Req, T_PushChange& Change) {
  const E_CommType type = Req.m_eCommType;
  const int kind = type == ECTRegisterPushPrice    ? kPushPrice
                   : type == ECTRegisterPushTick   ? kPushTick
                   : type == ECTRegisterPushLevel2 ? kPushLevel2
                                                   : -1;
  if (kind >= 0) {
    std::vector<CMerchKey> keys;
    if (kind == kPushPrice)
      KeysOf<CMmiRegisterPushPrice>(Req, keys);
    else if (kind == kPushTick)
      KeysOf<CMmiRegisterPushTick>(Req, keys);
    else
      KeysOf<CMmiRegisterPushLevel2>(Req, keys);
    std::vector<CMerchKey>& set = m_aAskedKeys[kind];
    for (const CMerchKey& k : keys) {
      // asked for again after its cancellation in the same batch: the set goes again whole
      for (const CPushMerchKey& c : Change.aCancelled)
        if ((c.m_uiPushKinds & (1u << kind)) && SameMerch(k, c.m_iMarketId, c.m_StrMerchCode))
          Change.bChanged[kind] = true;
      if (std::none_of(set.begin(), set.end(), [&](const CMerchKey& s) { return s.IsSameMerch(k) != 0; }))
        set.push_back(k);
    }
    return true;
  }
  if (type != ECTCancelAttendMerch) return false;
  // the cancellations sent are what leaves the wanted sets; here only the asked sets change
  const auto& cancel = static_cast<const CMmiCancelAttendMerch&>(Req);
  auto leave = [&](int32_t iMarketId, const CString& StrCode, uint32_t uiKinds) {
    uiKinds &= (1u << kPushKinds) - 1;
    if (!uiKinds) return;
    for (int kind = 0; kind < kPushKinds; ++kind) {
      if (!(uiKinds & (1u << kind))) continue;
      std::vector<CMerchKey>& set = m_aAskedKeys[kind];
      set.erase(
          std::remove_if(set.begin(), set.end(), [&](const CMerchKey& s) { return SameMerch(s, iMarketId, StrCode); }),
          set.end());
    }
    CPushMerchKey c;
    c.m_iMarketId = iMarketId;
    c.m_StrMerchCode = StrCode;
    c.m_uiPushKinds = uiKinds;
    Change.aCancelled.push_back(c);  // only marks the merchs asked for again in this batch
  };
  leave(cancel.m_iMarketId, cancel.m_StrMerchCode, cancel.m_uiPushKinds);
  for (const CPushMerchKey& k : cancel.m_aPushMerchs) leave(k.m_iMarketId, k.m_StrMerchCode, k.m_uiPushKinds);
  return true;
}

long CCenterManager::SendPushChange(const T_PushChange& Change, int iServerId) {
  // without an authenticated session the sets go whole to the server that authenticates
  if (!m_pComm || !m_bInitialized) return -1;
  long last = -1;
  std::vector<CPushMerchKey> cancels;
  for (const CPushMerchKey& c : Change.aCancelled)
    if (c.m_uiPushKinds) cancels.push_back(c);
  if (!cancels.empty()) {
    CMmiCancelAttendMerch req;
    req.m_iMarketId = cancels[0].m_iMarketId;
    req.m_StrMerchCode = cancels[0].m_StrMerchCode;
    req.m_uiPushKinds = cancels[0].m_uiPushKinds;
    for (size_t i = 1; i < cancels.size(); ++i) req.m_aPushMerchs.Add(cancels[i]);
    // a cancellation names its server: every one that may push
    std::set<long> servers;
    if (iServerId >= 0) {
      servers.insert(iServerId);
    } else {
      CArray<T_TinyServiceInfo, T_TinyServiceInfo&> services;
      m_pComm->GetActiveServiceList(services);
      for (const T_TinyServiceInfo& s : services)
        for (long id : s.m_aCommIds) servers.insert(id);
    }
    for (long id : servers) {
      T_RequestRet ret;
      if (m_pComm->RequestCommData(&req, ret, id)) last = ret.m_iSerial;
    }
  }
  // a server may drop the whole merch at a cancellation: the kinds it keeps go again
  bool resend[kPushKinds] = {};
  for (int kind = 0; kind < kPushKinds; ++kind) {
    resend[kind] = Change.bChanged[kind];
    const std::vector<CMerchKey>& set = m_aPushKeys[kind];
    for (size_t i = 0; i < cancels.size() && !resend[kind] && last >= 0; ++i)
      resend[kind] = std::any_of(set.begin(), set.end(), [&](const CMerchKey& k) {
        return SameMerch(k, cancels[i].m_iMarketId, cancels[i].m_StrMerchCode);
      });
  }
  for (int kind = 0; kind < kPushKinds; ++kind)
    if (resend[kind])
      if (const long serial = SendPushRegistration(kind, iServerId); serial >= 0) last = serial;
  return last;
}

long CCenterManager::SendPushRegistration(int iKind, long lServerId) {
  const std::vector<CMerchKey>& keys = m_aPushKeys[iKind];
  if (!m_pComm || keys.empty()) return -1;
  T_RequestRet ret;
  bool sent = false;
  if (iKind == kPushPrice) {
    CMmiRegisterPushPrice req;
    FillRegistration(req, keys);
    sent = m_pComm->RequestCommData(&req, ret, lServerId);
  } else if (iKind == kPushTick) {
    CMmiRegisterPushTick req;
    FillRegistration(req, keys);
    sent = m_pComm->RequestCommData(&req, ret, lServerId);
  } else {
    CMmiRegisterPushLevel2 req;
    FillRegistration(req, keys);
    sent = m_pComm->RequestCommData(&req, ret, lServerId);
  }
  return sent ? ret.m_iSerial : -1;
}

void CCenterManager::RestorePushRegistrations(long lServerId) {
  for (int kind = 0; kind < kPushKinds; ++kind) SendPushRegistration(kind, lServerId);
}

// ---- requests waiting for their answers ---------------------------------------------------

long CCenterManager::CoveringRequest(const CMmiCommBase& Req) {
  const uint64_t now = qtclock::NowMs();
  for (auto it = m_mapPending.begin(); it != m_mapPending.end();) {
    if (now - it->second.ullSentMs > kPendingLifeMs) {
      it = m_mapPending.erase(it);  // its answer is not waited for any more
      continue;
    }
    CMmiCommBase::E_CompareResult relation = CMmiCommBase::ECRIntersect;
    if (Req.CompareReq(it->second.pReq.get(), relation) &&
        (relation == CMmiCommBase::ECRSame || relation == CMmiCommBase::ECRContained))
      return it->first;
    ++it;
  }
  return -1;
}

long CCenterManager::SendRequest(std::unique_ptr<CMmiCommBase> pReq, int iServerId) {
  if (const long covering = CoveringRequest(*pReq); covering >= 0) return covering;
  T_RequestRet ret;
  if (!m_pComm || !m_bInitialized || !m_pComm->RequestCommData(pReq.get(), ret, iServerId)) {
    // no authenticated server now: sent when a data service connects
    m_aWaiting.push_back(std::move(pReq));
    return -1;
  }
  KeepStanding(*pReq);
  m_mapPending[ret.m_iSerial] = {ret.m_iServerId, std::move(pReq), qtclock::NowMs()};
  return ret.m_iSerial;
}

void CCenterManager::KeepStanding(const CMmiCommBase& Req) {
  switch (Req.m_eCommType) {
    case ECTReqAuth:
    case ECTReqHeart:
    case ECTReqMarketInfo:
    case ECTReqMerchInfo:
    case ECTReqBroker:
    case ECTReqTradeTime:
    case ECTReqLogicBlockFile:
    case ECTReqNetTest:
    case ECTReqUploadData:
    case ECTReqUploadOrgExData: return;
    default: break;
  }
  // one that asks for what a kept one asks for, or more, takes its place
  for (auto it = m_aStanding.begin(); it != m_aStanding.end();) {
    CMmiCommBase::E_CompareResult relation = CMmiCommBase::ECRIntersect;
    if (Req.CompareReq(it->get(), relation) &&
        (relation == CMmiCommBase::ECRSame || relation == CMmiCommBase::ECRContains))
      it = m_aStanding.erase(it);
    else
      ++it;
  }
  if (std::unique_ptr<CMmiCommBase> copy{calchub::CopyRequest(&Req)}) m_aStanding.push_back(std::move(copy));
  if (m_aStanding.size() > kMaxStanding) m_aStanding.erase(m_aStanding.begin());  // the oldest goes
}

void CCenterManager::ResendStanding() {
  std::vector<std::unique_ptr<CMmiCommBase>> standing;
  standing.swap(m_aStanding);
  for (std::unique_ptr<CMmiCommBase>& r : standing) SendRequest(std::move(r), -1);
}

void CCenterManager::RequeueFromServer(long lServerId) {
  for (auto it = m_mapPending.begin(); it != m_mapPending.end();) {
    if (it->second.lServer != lServerId) {
      ++it;
      continue;
    }
    m_aWaiting.push_back(std::move(it->second.pReq));
    it = m_mapPending.erase(it);
  }
}

void CCenterManager::SendWaiting() {
  if (!m_pComm) return;
  std::vector<std::unique_ptr<CMmiCommBase>> waiting;
  waiting.swap(m_aWaiting);
  for (std::unique_ptr<CMmiCommBase>& r : waiting) SendRequest(std::move(r), -1);
}

void CCenterManager::NoteAnswered(long lSerial, CMmiCommBase& Msg) {
  CollectChsStkAnswer(lSerial, Msg);
  // a long/short money answer names no merch: it is its request's
  if (auto* money = dynamic_cast<CMmiRespDKMoney*>(&Msg))
    if (auto it = m_mapPending.find(lSerial); it != m_mapPending.end())
      if (const auto* asked = dynamic_cast<const CMmiReqDKMoney*>(it->second.pReq.get())) {
        money->m_iMarketId = asked->m_iMarketId;
        money->m_StrMerchCode = asked->m_StrMerchCode;
      }
  if (!m_mapPending.erase(lSerial)) return;
  // the data service's callers match the answers by serial
  const E_CommType type = Msg.m_eCommType;
  if (type == ECTRespRealtimePrice || type == ECTRespPublicFile) {
    NoteAnsweredGroup(lSerial, Msg);
    return;
  }
  if (type != ECTRespMerchKLine && type != ECTRespMerchTimeSales) return;
  m_DataListeners.ForEach([&](CViewDataListner* p) {
    if (!p->IsAttendCommType(type)) return;
    if (type == ECTRespMerchKLine)
      p->OnDataRespMerchKLine(static_cast<int>(lSerial), static_cast<CMmiRespMerchKLine*>(&Msg));
    else
      p->OnDataRespMerchTimeSales(static_cast<int>(lSerial), static_cast<CMmiRespMerchTimeSales*>(&Msg));
  });
}

void CCenterManager::NoteAnsweredGroup(long lSerial, CMmiCommBase& Msg) {
  CMerch* merch = nullptr;
  if (Msg.m_eCommType == ECTRespPublicFile) {
    auto& file = static_cast<CMmiRespPublicFile&>(Msg);
    if (!m_MerchManager.FindMerch(file.m_StrMerchCode, file.m_iMarketId, merch) || !merch) return;
    const auto kind = static_cast<E_PublicFileType>(file.m_iFileKind);
    m_DataListeners.ForEach(
        [&](CViewDataListner* p) { p->OnVDataPublicFileUpdate(static_cast<int>(lSerial), merch, kind); });
    return;
  }
  CArray<CMerch*, CMerch*> merchs;
  for (CRealtimePrice* price : static_cast<CMmiRespRealtimePrice&>(Msg).m_aRealtimePrices)
    if (price && m_MerchManager.FindMerch(price->m_StrMerchCode, price->m_iMarketId, merch) && merch) merchs.Add(merch);
  m_DataListeners.ForEach([&](CViewDataListner* p) { p->OnRealtimePriceGroup(ECTRespRealtimePrice, lSerial, merchs); });
}

void CCenterManager::MergeKLines(CMerchKLineNode& Block) {
  CheckUiThread("MergeKLines");
  CMerch* merch = nullptr;
  if (!m_MerchManager.FindMerch(Block.m_StrMerchCode, Block.m_iMarketId, merch) || !merch) return;
  if (Block.m_eKLineTypeBase < EKTBMinute || Block.m_eKLineTypeBase > EKTBMonth) return;
  long index = 0;
  CMerchKLineNode* node = nullptr;
  if (!merch->FindMerchKLineNode(Block.m_eKLineTypeBase, index, node) || !node) {
    node = new CMerchKLineNode();
    node->m_iMarketId = merch->m_iMarketId;
    node->m_StrMerchCode = merch->m_StrMerchCode;
    node->m_eKLineTypeBase = Block.m_eKLineTypeBase;
    merch->m_aKLinesForMerch.Add(node);
  }
  // An answer is made before the pushes sent ahead of it may be: its bar of the minute in progress
  // then lacks their trades, which the held bar has folded (a bar's volume only grows).
  const E_KLineTypeBase type = Block.m_eKLineTypeBase;
  const bool intraday = type == EKTBMinute || type == EKTB5Min || type == EKTBHour;
  // Its newest bar is the last once its bars pass the check (marked then, so the merge does not read
  // them again); a block out of order is searched.
  CKLine* newest = nullptr;
  const INT_PTR count = Block.m_KLines.GetSize();
  if (intraday && count > 0) {
    if (Block.HasCheckedMark() || Block.CheckAndMarkBars()) {
      newest = &Block.m_KLines[count - 1];
    } else {
      for (CKLine& bar : Block.m_KLines)
        if (!newest || newest->m_TimeCurrent < bar.m_TimeCurrent) newest = &bar;
    }
  }
  const long heldAt = newest ? CMerchKLineNode::QuickFindKLineByTime(node->m_KLines, newest->m_TimeCurrent, 0) : -1;
  const bool keepHeld = heldAt >= 0 && node->m_KLines[heldAt].m_fVolume > newest->m_fVolume;
  if (keepHeld) *newest = node->m_KLines[heldAt];
  node->ProcessKLindData(Block);
  // the answer's bars (the held one kept) go on to the offline store
  if (m_pOffline)
    m_pOffline->WriteKLines(merch->m_iMarketId, merch->m_StrMerchCode, type, std::move(Block.m_KLines));
  // the quote held now gives today's day and month bar (the views hear of them with the answer)
  const auto state = m_mapQuoteState.find(merch);
  if ((type == EKTBDay || type == EKTBMonth) && state != m_mapQuoteState.end() && (state->second & kQuoteFull))
    FoldQuoteIntoBars(*merch, false, type);
  DispatchDataNotify(EDNKMerchKLine, merch, type);
}

void CCenterManager::MergeTicks(const CMerchTimeSales& Block) {
  CheckUiThread("MergeTicks");
  CMerch* merch = nullptr;
  if (!m_MerchManager.FindMerch(Block.m_StrMerchCode, Block.m_iMarketId, merch) || !merch) return;
  if (!merch->m_pMerchTimeSales) {
    merch->m_pMerchTimeSales = new CMerchTimeSales();
    merch->m_pMerchTimeSales->m_iMarketId = merch->m_iMarketId;
    merch->m_pMerchTimeSales->m_StrMerchCode = merch->m_StrMerchCode;
  }
  merch->m_pMerchTimeSales->ProcessTimesSaleData(Block);
  if (m_pOffline) {
    CArray<CTick> ticks;
    ticks.Copy(Block.m_Ticks);
    m_pOffline->WriteTicks(merch->m_iMarketId, merch->m_StrMerchCode, std::move(ticks));
  }
  DispatchDataNotify(EDNKMerchTimeSales, merch, 0);
}

void CCenterManager::MergeLevel2(const CRealtimeLevel2& Update, bool bPush) {
  CheckUiThread("MergeLevel2");
  CMerch* merch = nullptr;
  if (!m_MerchManager.FindMerch(Update.m_StrMerchCode, Update.m_iMarketId, merch) || !merch) return;
  if (!merch->m_pRealtimeLevel2) merch->m_pRealtimeLevel2 = new CRealtimeLevel2();
  CRealtimeLevel2& queue = *merch->m_pRealtimeLevel2;
  if (!bPush) queue.InitClear();
  const int32_t sides = bPush ? Update.m_iSideState : EUFAll;
  queue.UpdateValue(Update, sides == EUFBuy || sides == EUFSell ? static_cast<E_UpdataFlag>(sides) : EUFAll);
  DispatchDataNotify(EDNKRealtimeLevel2, merch, 0);
}
