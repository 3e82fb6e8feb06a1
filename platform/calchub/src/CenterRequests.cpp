// The request road: a caller's request is cloned, matched against the
// requests still waiting for their answers (one that asks for the same data,
// or for part of what another asks, is covered by it) and sent; its answer is
// merged into the merch on the UI thread, kept for offline use, and told to
// the views. A request whose server went is sent again when a data service
// connects; one unanswered for its time no longer covers new ones.
#include <algorithm>

#include "CenterManager.h"
#include "Clock.h"
#include "CommManager.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "MmiReqPush.h"
#include "MmiRespQuote.h"
#include "OfflineLink.h"

namespace calchub {
bool IsPushRegistration(E_CommType t) {
  return t == ECTRegisterPushPrice || t == ECTRegisterPushTick || t == ECTRegisterPushLevel2;
}
}  // namespace calchub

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
  m_mapPending[ret.m_iSerial] = {ret.m_iServerId, std::move(pReq), qtclock::NowMs()};
  return ret.m_iSerial;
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
  if (!m_mapPending.erase(lSerial)) return;
  // the data service's callers match the answers by serial
  const E_CommType type = Msg.m_eCommType;
  if (type != ECTRespMerchKLine && type != ECTRespMerchTimeSales) return;
  m_DataListeners.ForEach([&](CViewDataListner* p) {
    if (!p->IsAttendCommType(type)) return;
    if (type == ECTRespMerchKLine)
      p->OnDataRespMerchKLine(static_cast<int>(lSerial), static_cast<CMmiRespMerchKLine*>(&Msg));
    else
      p->OnDataRespMerchTimeSales(static_cast<int>(lSerial), static_cast<CMmiRespMerchTimeSales*>(&Msg));
  });
}

void CCenterManager::MergeKLines(const CMerchKLineNode& Block) {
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
  node->ProcessKLindData(Block);
  if (m_pOffline) m_pOffline->WriteKLines(merch->m_iMarketId, merch->m_StrMerchCode, Block.m_eKLineTypeBase, Block.m_KLines);
  DispatchDataNotify(EDNKMerchKLine, merch, Block.m_eKLineTypeBase);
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
  DispatchDataNotify(EDNKMerchTimeSales, merch, 0);
}
