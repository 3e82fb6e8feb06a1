#include "NewsManager.h"

#include "EtcXmlConfig.h"
#include "NewsCommnunication.h"
#include "NewsPacket.h"

namespace {

// RAII over share's re-entrant lock.
class Hold {
 public:
  explicit Hold(LockSingle& l) : l_(l) { l_.lock(); }
  ~Hold() { l_.unlock(); }

 private:
  LockSingle& l_;
};

}  // namespace

CNewsManager::CNewsManager() { StartTimer(kHeartTimerId, kHeartTimerMs); }

CNewsManager::~CNewsManager() {
  m_bDestroying = true;
  StopTimer(kHeartTimerId);
  RemoveAllService();
  Hold q(m_LockQueue);
  for (CMmiNewsRespNode* n : m_Queue) delete n;
  m_Queue.clear();
}

void CNewsManager::InitNewsService(const CProxyInfo& proxy, const CArray<_ServerInfo, _ServerInfo&>& servers,
                                   const CString& textA, const CString& textB) {
  if (servers.GetSize() == 0) return;
  // the scrambling key is a setting ("NewsServer"/"ScrambleKey", 16 hex digits)
  CString key;
  if (CEtcXmlConfig::Instance().ReadEtcConfig(u"NewsServer", u"ScrambleKey", u"", key) && !key.IsEmpty())
    SetNewsScrambleKeyText(key);
  Hold g(m_LockComms);
  m_StrTextA = textA;
  m_StrTextB = textB;
  StopNewsService();
  RemoveAllService();
  for (INT_PTR i = 0; i < servers.GetSize(); ++i) {
    auto* c = new (std::nothrow) CNewsCommnunication(1, servers[i], *this);
    if (!c) continue;
    c->Construct();
    c->GetProxy() = proxy;
    m_aComms.Add(c);
  }
}

void CNewsManager::RemoveAllService() {
  Hold g(m_LockComms);
  for (INT_PTR i = m_aComms.GetSize() - 1; i >= 0; --i) {
    m_aComms[i]->StopService();
    delete m_aComms[i];
  }
  m_aComms.RemoveAll();
}

unsigned long CNewsManager::StartNewsService(unsigned long firstOnly) {
  Hold g(m_LockComms);
  StopNewsService();
  for (INT_PTR i = 0; i < m_aComms.GetSize(); ++i) {
    m_aComms[i]->StartService();
    if (firstOnly) break;
  }
  return 1;
}

unsigned long CNewsManager::StopNewsService() {
  Hold g(m_LockComms);
  for (INT_PTR i = 0; i < m_aComms.GetSize(); ++i) m_aComms[i]->StopService();
  return 1;
}

bool CNewsManager::RequestNewsData(CMmiNewsBase* request, long serverId) {
  Hold g(m_LockComms);
  CNewsCommnunication* chosen = nullptr;
  for (INT_PTR i = 0; i < m_aComms.GetSize() && !chosen; ++i)
    if (serverId == -1 || m_aComms[i]->GetId() == serverId) chosen = m_aComms[i];
  return chosen && chosen->RequestNow(request) >= 0;
}

CMmiNewsRespNode* CNewsManager::PopNewsResponse() {
  Hold q(m_LockQueue);
  if (m_Queue.empty()) return nullptr;
  CMmiNewsRespNode* n = m_Queue.front();
  m_Queue.pop_front();
  return n;
}

void CNewsManager::PushNewsResponse(long serial, long serverId, CMmiNewsBase* object) {
  auto* n = new (std::nothrow) CMmiNewsRespNode;
  if (!n) {
    delete object;
    return;
  }
  n->m_pNewsResponse = object;
  n->m_iSerial = static_cast<int32_t>(serial);
  n->m_iServerId = static_cast<int32_t>(serverId);
  n->m_uiTimeQueued = timeGetTime();
  Hold q(m_LockQueue);
  m_Queue.push_back(n);
  if (CAbsCNewsManagerNotify* notify = m_pNotify.load()) notify->OnNewsResponse();
}

void CNewsManager::SetNewsNotify(CAbsCNewsManagerNotify* notify) {
  if (notify) m_pNotify = notify;
}

void CNewsManager::Release() { delete this; }

long CNewsManager::ExchangeNewsFlag(long value) { return m_lNewsFlag.exchange(value); }

void CNewsManager::GetNewsCommunicationList(CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) {
  Hold g(m_LockComms);
  out.RemoveAll();
  for (INT_PTR i = 0; i < m_aComms.GetSize(); ++i) out.Add(m_aComms[i]);
}

void CNewsManager::OnXTimer(long id) {
  if (id == kHeartTimerId && !m_bDestroying) OnTimerHeart();
}

void CNewsManager::OnTimerHeart() {
  Hold g(m_LockComms);
  DWORD now = timeGetTime();
  for (INT_PTR i = 0; i < m_aComms.GetSize(); ++i) {
    CSocketClient* client = m_aComms[i]->GetSocketClient();
    if (!client) continue;
    DWORD last = static_cast<DWORD>(client->GetTimeLastSend());
    DWORD idle = now >= last ? now - last : last - now;
    if (idle >= kHeartIdleMs) {
      CMmiNewsReqHeart heart;
      m_aComms[i]->RequestNow(&heart);
    }
  }
}
