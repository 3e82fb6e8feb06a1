/*
 * Keeps the list of connections and the data services that use them, links the two, and turns the
 * host's calls into work on them. An init call tears the old set down and builds a new one, a
 * start call connects it, and requests then go to a server named by id or to a connection picked
 * through service 0. A timer sends heartbeats on lines that have been idle. Each array has its own
 * lock, and where both are needed the services lock comes first. Work that goes on after a lock is
 * released, such as a send or a stop, holds a ticket on m_pUse, and teardown waits for those
 * tickets before deleting.
 */
#include "CommManager.h"

#include <cstdlib>
#include <vector>

#include "MmiReqQuote.h"
#include "QuoteRequest.h"
#include "UseCount.h"
#include "WireLog.h"

// Heartbeats tick from here on, before any server list is given; until then a tick finds an empty
// array and sends nothing.
CCommManager::CCommManager(CCommManagerNotify& notify) : m_Notify(notify), m_pUse(new CUseCount()) {
  std::lock_guard<std::mutex> g(m_timerLock);
  StartTimer(KHeartTimerId, KHeartPeriodMs);
}

CCommManager::~CCommManager() {
  // Set before the timer is stopped, so a tick that still gets through returns at once instead of
  // walking connections about to be deleted.
  m_bDestroying = 1;
  {
    std::lock_guard<std::mutex> g(m_timerLock);
    StopTimer(KHeartTimerId);  // waits for a heartbeat that is running
  }
  // Lets an init running on another thread finish before its objects are torn down.
  std::lock_guard<std::mutex> g(m_initLock);
  RemoveAllService();
}

// OnTimerHeart copies both texts under the same lock, so a heartbeat carries either the old pair
// or the new pair, not a mix.
void CCommManager::StoreTexts(const CString& textA, const CString& textB) {
  std::lock_guard<std::mutex> g(m_textLock);
  m_StrTextA = textA;
  m_StrTextB = textB;
}

// ---- building and tearing down ----

void CCommManager::RemoveAllService() {
  // Both arrays are emptied under their locks first, so lookups find nothing while the objects
  // copied here are being stopped. Callers hold m_initLock.
  std::vector<CCommunication*> comms;
  std::vector<CDataService*> services;
  m_lockServices.lock();
  m_lockComms.lock();
  comms.assign(m_aComms.begin(), m_aComms.end());
  services.assign(m_aServices.begin(), m_aServices.end());
  m_aComms.RemoveAll();
  m_aServices.RemoveAll();
  m_lockComms.unlock();
  m_lockServices.unlock();
  // Outside the locks: stopping waits for threads whose callbacks may call the
  // manager. No fail-over can restart a retired connection.
  for (CCommunication* c : comms) c->MarkRetired();
  for (CCommunication* c : comms) c->StopService();
  for (CCommunication* c : comms) c->Shutdown();
  m_pUse->WaitIdle();  // nobody holds a connection or service any longer
  // Connections go before services: a connection's destructor empties its service list before it
  // stops, so it calls none of them.
  for (CCommunication* c : comms) delete c;
  for (CDataService* s : services) delete s;
}

void CCommManager::InitAllService(const CArray<_ServerInfo, _ServerInfo&>& servers, const CProxyInfo& proxy,
                                  const CString& textA, const CString& textB) {
  // An empty list without a proxy is ignored and leaves the present connections as they are. With
  // a proxy set, an empty list still tears them down and leaves service 0 with no connection.
  if (proxy.m_iProxyType == CProxyInfo::EPTNone && servers.GetSize() == 0) return;
  std::lock_guard<std::mutex> init(m_initLock);
  StoreTexts(textA, textB);
  StopAllService();
  RemoveAllService();
  m_lockServices.lock();
  m_lockComms.lock();
  CDataService* service = new CDataService(0, *this);
  m_aServices.Add(service);
  // Ids follow the list order and a repeated server uses none up: the list A, B, A, C gives A 1, B
  // 2 and C 3.
  long nextId = 1;
  for (const _ServerInfo& entry : servers) {
    CString address;
    // An address may fill all 64 characters without a terminator, so both limits are needed.
    for (int i = 0; i < 64 && entry.wszAddr[i]; ++i) address.AppendChar(entry.wszAddr[i]);
    // Takes m_lockComms again on this thread, so that lock has to stay recursive.
    CCommunication* c = FindCommunication(address, static_cast<unsigned long>(entry.iPort));
    if (c) {
      c->SetProxy(proxy);  // the list named this server twice
    } else {
      c = new CCommunication(nextId++, entry, *this);
      c->Construct();
      c->SetProxy(proxy);
      m_aComms.Add(c);
    }
    service->AddCommunication(c);
    c->AddDataService(service);
  }
  m_lockComms.unlock();
  m_lockServices.unlock();
}

void CCommManager::InitDirectService(const CProxyInfo& proxy, const CString& textA, const CString& textB,
                                     const CString& address, long port, const CArray<long, long>& serviceIds) {
  if (address.GetLength() > 31) {
    // the address field admits 31 characters: a cut address would name another host
    wirelog::Log(u"###C InitDirectService() 地址太长: %d", address.GetLength());
    return;
  }
  std::lock_guard<std::mutex> init(m_initLock);
  // From now on FindValidCommunication returns the single connection whatever service id it is
  // given.
  m_bDirect = 1;
  StoreTexts(textA, textB);
  StopAllService();
  RemoveAllService();
  m_lockServices.lock();
  m_lockComms.lock();
  _ServerInfo entry;
  for (int i = 0; i < address.GetLength(); ++i) entry.wszAddr[i] = address[i];
  entry.iPort = static_cast<int32_t>(port);
  CCommunication* c = new CCommunication(1, entry, *this);
  c->Construct();
  c->SetProxy(proxy);
  m_aComms.Add(c);
  // All the services share the one connection. StartAllService reaches connections only through
  // services, so with no ids it would start nothing.
  for (long id : serviceIds) {
    CDataService* s = new CDataService(id, *this);
    m_aServices.Add(s);
    s->AddCommunication(c);
    c->AddDataService(s);
  }
  m_lockComms.unlock();
  m_lockServices.unlock();
}

// ---- starting and stopping ----

void CCommManager::StartAllService(unsigned long firstOnly) {
  CUseCount::Ticket t(*m_pUse);
  StopAllService();
  std::vector<CCommunication*> toStart;
  m_lockServices.lock();
  for (CDataService* s : m_aServices) {
    std::vector<CCommunication*> comms = s->GetCommunications();
    // With firstOnly set, each service starts just the head of its list.
    if (firstOnly && !comms.empty()) comms.resize(1);
    toStart.insert(toStart.end(), comms.begin(), comms.end());
  }
  m_lockServices.unlock();
  // Started outside the lock. A connection shared by several services is listed once for each, but
  // StartService does nothing unless the socket is idle.
  for (CCommunication* c : toStart) c->StartService();
}

void CCommManager::StopAllService() {
  CUseCount::Ticket t(*m_pUse);
  m_lockComms.lock();
  // Works on a copy because a stop joins the unpack thread, and a callback on that thread may be
  // waiting for m_lockComms. The ticket keeps the copied pointers alive.
  std::vector<CCommunication*> comms(m_aComms.begin(), m_aComms.end());
  m_lockComms.unlock();
  for (CCommunication* c : comms) c->StopService();
}

void CCommManager::StartService(long serverId) {
  CUseCount::Ticket t(*m_pUse);
  StopService(serverId);
  if (CCommunication* c = FindCommunicationById(serverId)) c->StartService();
}

void CCommManager::StopService(long serverId) {
  CUseCount::Ticket t(*m_pUse);
  if (CCommunication* c = FindCommunicationById(serverId)) c->StopService();
}

// ---- lookups ----

CCommunication* CCommManager::FindCommunication(const CString& address, unsigned long port) {
  // The address must match exactly, case included, unlike in IsServerConneted. The returned
  // pointer stays good only while the caller holds a ticket or the lock.
  m_lockComms.lock();
  CCommunication* found = nullptr;
  for (CCommunication* c : m_aComms)
    if (static_cast<unsigned long>(c->GetPort()) == port && c->GetAddress() == address) {
      found = c;
      break;
    }
  m_lockComms.unlock();
  return found;
}

CCommunication* CCommManager::FindCommunicationById(long serverId) {
  m_lockComms.lock();
  CCommunication* found = nullptr;
  for (CCommunication* c : m_aComms)
    if (c->GetCommunicationId() == serverId) {
      found = c;
      break;
    }
  m_lockComms.unlock();
  return found;
}

CCommunication* CCommManager::FindValidCommunication(long serviceId) {
  if (m_bDirect) {
    m_lockComms.lock();
    // Neither the service id nor the connection's state is looked at here.
    CCommunication* only = m_aComms.GetSize() == 1 ? m_aComms[0] : nullptr;
    m_lockComms.unlock();
    return only;
  }
  if (serviceId < 0) return nullptr;
  m_lockServices.lock();
  CCommunication* found = nullptr;
  for (CDataService* s : m_aServices)
    if (s->GetServiceId() == serviceId && (found = s->FindValidCommunication())) break;
  m_lockServices.unlock();
  return found;
}

void CCommManager::GetActiveServiceList(CArray<T_TinyServiceInfo, T_TinyServiceInfo&>& out) {
  out.RemoveAll();
  m_lockServices.lock();
  for (CDataService* s : m_aServices) {
    T_TinyServiceInfo info;
    info.m_iServiceId = static_cast<int32_t>(s->GetServiceId());
    for (CCommunication* c : s->GetCommunications())
      if (c->IsConnected()) info.m_aCommIds.Add(c->GetCommunicationId());
    if (info.m_aCommIds.GetSize() > 0) out.Add(info);
  }
  m_lockServices.unlock();
}

void CCommManager::GetCommnunicaionList(CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) {
  out.RemoveAll();
  m_lockComms.lock();
  // The pointers remain the manager's and are dead after the next init.
  for (CCommunication* c : m_aComms) out.Add(c);
  m_lockComms.unlock();
}

void CCommManager::ReSetCommunicationIndex(const CArray<CServerState, CServerState&>& states) {
  CUseCount::Ticket t(*m_pUse);
  m_lockServices.lock();
  for (CDataService* s : m_aServices) s->ReSetCommunicationIndex(states);
  m_lockServices.unlock();
}

unsigned long CCommManager::BeFirstCommunication(const CString& address, long port) {
  m_lockServices.lock();
  unsigned long first = 0;
  for (CDataService* s : m_aServices)
    if (s->BeFirstCommunication(address, port)) {
      first = 1;
      break;
    }
  m_lockServices.unlock();
  return first;
}

void CCommManager::StopServiceAfterSortServer() {
  CUseCount::Ticket t(*m_pUse);
  m_lockServices.lock();
  std::vector<CDataService*> services(m_aServices.begin(), m_aServices.end());
  m_lockServices.unlock();
  for (CDataService* s : services) s->StopServiceAfterSortServer();
}

long CCommManager::GetCommunicationID(const CString& address, unsigned long port) {
  CCommunication* c = FindCommunication(address, port);
  // Do not pass the -1 of an unknown server on to RequestCommData, which takes a negative id as
  // any server.
  return c ? c->GetCommunicationId() : -1;
}

long CCommManager::IsServerConneted(const CString& address, long port) {
  m_lockComms.lock();
  long connected = 0;
  for (CCommunication* c : m_aComms)
    if (c->GetPort() == port && c->GetAddress().CompareNoCase(address) == 0) {
      connected = c->IsConnected();
      break;
    }
  m_lockComms.unlock();
  return connected;
}

void CCommManager::GetServerServiceList(const CString& address, unsigned long port, CArray<long, long>& out) {
  out.RemoveAll();
  CUseCount::Ticket t(*m_pUse);
  if (CCommunication* c = FindCommunication(address, port)) c->GetServiceIds(out);
}

CString CCommManager::ReqType2String(long requestType) { return QuoteReqTypeDescription(requestType); }

// ---- requests ----

unsigned long CCommManager::RequestCommData(CMmiCommBase* request, T_RequestRet& result, long serverId) {
  // On 0 the result is left untouched. The request is only read and stays the caller's.
  if (!request) return 0;
  CUseCount::Ticket t(*m_pUse);
  const long type = request->m_eCommType;
  CCommunication* c = nullptr;
  bool auth = false;
  if (serverId < 0) {
    if (!IsAnyServerRequestType(type)) return 0;
    c = FindValidCommunication(0);
  } else {
    m_lockComms.lock();
    // Authentication must win the state change, network tests and online counts go out in any
    // state, and the rest needs a connected and authenticated server.
    for (CCommunication* each : m_aComms)
      if (each->GetCommunicationId() == serverId) {
        if (type == ECTReqAuth) {
          // taken only from "not authenticated"; authenticating from now on
          if (each->ExchangeAuthState(EASNotAuthed, EASAuthing)) {
            c = each;
            auth = true;
          }
        } else if (type == ECTReqNetTest || type == ECTReqOnLineCount) {
          c = each;
        } else if (each->IsConnected() && each->IsAuthSuccessed()) {
          c = each;
        }
        break;
      }
    m_lockComms.unlock();
  }
  if (!c) return 0;
  const long serial = c->RequestNow(request);
  if (serial < 0) {
    // a failed authentication request leaves the state as it found it
    if (auth) c->ExchangeAuthState(EASAuthing, EASNotAuthed);
    return 0;
  }
  result.m_iSerial = static_cast<int32_t>(serial);
  result.m_iServerId = static_cast<int32_t>(c->GetCommunicationId());
  return 1;
}

// ---- heartbeat ----

void CCommManager::OnXTimer(long id) {
  if (id != KHeartTimerId || m_bDestroying) return;
  OnTimerHeart();
}

void CCommManager::OnTimerHeart() {
  CUseCount::Ticket t(*m_pUse);
  CMmiHeartPing ping;
  {
    std::lock_guard<std::mutex> g(m_textLock);
    ping.m_StrText1 = m_StrTextA;
    ping.m_StrText2 = m_StrTextB;
  }
  const uint32_t now = timeGetTime();
  m_lockComms.lock();
  for (CCommunication* c : m_aComms) {
    const uint32_t last = static_cast<uint32_t>(c->GetTimeLastSend());
    // The signed difference copes with a send stamped after now was read: now 1000 and last 1003
    // give a distance of 3, where plain unsigned subtraction would give 4294967293 and look like a
    // long idle time.
    const int32_t d = static_cast<int32_t>(now - last);
    const uint32_t distance = d < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(d)) : static_cast<uint32_t>(d);
    if (distance >= static_cast<uint32_t>(KHeartIdleMs) && c->GetAuthState() == EASAuthed) c->RequestNow(&ping);
  }
  m_lockComms.unlock();
}
