// The indicator-selection receiver: the data manager's requests of mode 2
// (sent from the selection's request thread or the UI thread) have their
// K-line answers copied for the receiver and announced to the frame with
// 0xBC3; the selection's receive thread takes the copies.
#include "CenterManager.h"
#include "CommManager.h"
#include "MerchKLineNode.h"
#include "MmiRespQuote.h"

namespace {
constexpr int kDataManagerCollects = 2;  // the mode whose answers go to the receiver
constexpr size_t kMaxCollected = 20000;  // answers not taken beyond this are dropped
}  // namespace

long CCenterManager::RequestForDataManager(CMmiCommBase* pReq, int iMode, int iServerId) {
  if (!pReq) return -1;
  long serial = -1;
  if (m_Hop.OnUiThread()) {
    serial = RequestSerial(pReq, iServerId);
  } else {
    // the engine sends from any thread; the road's bookkeeping is the UI thread's. A collected
    // request's serial is noted before its answer can be handled (the UI thread waits on the
    // lock), so a quick answer is not lost. Lock order: m_lockChsStk, then m_lockComm.
    std::unique_lock<std::mutex> collect(m_lockChsStk, std::defer_lock);
    if (iMode == kDataManagerCollects) collect.lock();
    {
      std::lock_guard<std::mutex> g(m_lockComm);
      T_RequestRet ret;
      if (m_pComm && m_bCommReady.load() && m_pComm->RequestCommData(pReq, ret, iServerId)) serial = ret.m_iSerial;
    }
    if (serial >= 0 && iMode == kDataManagerCollects) m_setChsStkSerials.insert(serial);
    return serial;
  }
  if (serial >= 0 && iMode == kDataManagerCollects) {
    std::lock_guard<std::mutex> g(m_lockChsStk);
    m_setChsStkSerials.insert(serial);
  }
  return serial;
}

void CCenterManager::CollectChsStkAnswer(long lSerial, const CMmiCommBase& Msg) {
  if (Msg.m_eCommType != ECTRespMerchKLine) return;
  const auto& resp = static_cast<const CMmiRespMerchKLine&>(Msg);
  {
    std::lock_guard<std::mutex> g(m_lockChsStk);
    if (!m_setChsStkSerials.erase(lSerial) || !m_pIndexChsStkReceiver) return;
    ++m_iChsStkReceived;
    if (m_setChsStkAnswered.size() < kMaxCollected) m_setChsStkAnswered.insert(lSerial);
    if (m_aChsStkResps.size() >= kMaxCollected) return;
    auto* copy = new CMmiRespMerchKLine();
    copy->m_MerchKLineNode = resp.m_MerchKLineNode;
    copy->m_iReserved = static_cast<int32_t>(lSerial);  // the serial the receiver waits for
    m_aChsStkResps.push_back(copy);
  }
  // the key stays the data centre's (one per merch), so a notice the frame drops loses nothing
  const CMerchKey& key =
      *m_setChsStkKeys.emplace(resp.m_MerchKLineNode.m_iMarketId, resp.m_MerchKLineNode.m_StrMerchCode).first;
  PostServiceMsg(kMsgMerchKeyArrived, reinterpret_cast<WPARAM>(&key), static_cast<LPARAM>(lSerial));
}

void CCenterManager::SetIndexChsStkReceiver(CIndexChsStkMideCore* pReceiver) {
  std::vector<CMmiCommBase*> dropped;
  {
    std::lock_guard<std::mutex> g(m_lockChsStk);
    if (pReceiver == m_pIndexChsStkReceiver) return;
    // a new receiver starts from nothing; what the old one did not take goes
    m_pIndexChsStkReceiver = pReceiver;
    m_setChsStkSerials.clear();
    m_setChsStkAnswered.clear();
    dropped.swap(m_aChsStkResps);
    m_iChsStkExpected = 0;
    m_iChsStkReceived = 0;
  }
  for (CMmiCommBase* p : dropped) delete p;
}

CIndexChsStkMideCore* CCenterManager::GetIndexChsStkReceiver() {
  std::lock_guard<std::mutex> g(m_lockChsStk);
  return m_pIndexChsStkReceiver;
}

void CCenterManager::SetIndexChsStkReqCount(int iCount) {
  std::lock_guard<std::mutex> g(m_lockChsStk);
  m_iChsStkExpected = iCount < 0 ? 0 : iCount;
}

void CCenterManager::TakeIndexChsStkResps(CArray<CMmiCommBase*, CMmiCommBase*>& aResps) {
  aResps.RemoveAll();
  std::vector<CMmiCommBase*> taken;
  {
    std::lock_guard<std::mutex> g(m_lockChsStk);
    taken.swap(m_aChsStkResps);
  }
  for (CMmiCommBase* p : taken) aResps.Add(p);
}

bool CCenterManager::IsIndexChsStkAllRecved() {
  std::lock_guard<std::mutex> g(m_lockChsStk);
  return m_pIndexChsStkReceiver && m_iChsStkReceived >= m_iChsStkExpected;
}

// The frame's 0xBC3: the receiver the merch goes to, and whether the serial is one answered for it.
void* CCenterManager::GetNewsReceiver() { return GetIndexChsStkReceiver(); }

bool CCenterManager::GetNewsReceiverFlag(LPARAM lParam) {
  std::lock_guard<std::mutex> g(m_lockChsStk);
  return m_pIndexChsStkReceiver && m_setChsStkAnswered.count(static_cast<long>(lParam)) != 0;
}
