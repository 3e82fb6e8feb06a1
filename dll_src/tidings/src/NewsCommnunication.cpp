#include "NewsCommnunication.h"

#include "NewsManager.h"
#include "NewsPacket.h"

namespace {

CString FixedText(const WCHAR* text, int size) {
  int n = 0;
  while (n < size && text[n]) ++n;
  return CString(text, n);
}

}  // namespace

CNewsCommnunication::CNewsCommnunication(long id, const _ServerInfo& e, CNewsManager& manager)
    : m_iId(id),
      m_StrName(FixedText(e.wszName, 64)),
      m_StrAddr(FixedText(e.wszAddr, 64)),
      m_iServerId(e.iServerId),
      m_iPort(e.iPort),
      m_iHttpPort(e.iHttpPort),
      m_iReserved(e.iReserved),
      m_iMaxOnline(e.iMaxOnline),
      m_iServerState(e.iServerState),
      m_iNetType(e.iNetType),
      m_pProxy(new CProxyInfo),
      m_Manager(manager) {}

CNewsCommnunication::~CNewsCommnunication() {
  delete m_pSocketClient;  // stops its threads
  delete m_pProxy;
}

unsigned long CNewsCommnunication::Construct() {
  if (!m_pSocketClient) m_pSocketClient = new (std::nothrow) CSocketClient(*this);
  return m_pSocketClient ? m_pSocketClient->Construct() : 0;
}

void CNewsCommnunication::StartService() {
  if (!m_pSocketClient || m_pSocketClient->GetSocketState() != CSocketClient::ESSIdle) return;
  StopService();
  m_pSocketClient->SetProxy(*m_pProxy);
  m_pSocketClient->ConnectServer(m_StrAddr, m_iPort);
}

void CNewsCommnunication::StopService() {
  // A connection still being made is stopped too, so that a stopped service
  // does not come up by itself afterwards.
  bool wasConnected = m_bConnected.exchange(0) != 0;
  if (m_pSocketClient && (wasConnected || m_pSocketClient->GetSocketState() != CSocketClient::ESSIdle))
    m_pSocketClient->DisConnect();
}

long CNewsCommnunication::RequestNow(CMmiNewsBase* request) {
  if (!m_pSocketClient || !request) return -1;
  // A request made while the server is down would be cleared by the next
  // connect: it is refused instead of being reported as sent.
  if (!m_bConnected) return -1;
  long serial = m_Manager.NextSerial();
  CDataStream packet;
  if (!packet.Construct()) return -1;
  if (!PackNewsRequest(serial, request, 0x0F, packet)) return -1;
  if (!m_pSocketClient->GetSendStream().Copy(packet)) return -1;
  m_pSocketClient->WakeSender();
  return serial;
}

void CNewsCommnunication::OnSocketConnected() {
  m_bConnected = 1;
  if (CAbsCNewsManagerNotify* n = m_Manager.GetNotify()) n->OnNewsServerConnected(m_iId);
}

void CNewsCommnunication::OnSocketRecvOneOrMore() {
  CDataStream& in = m_pSocketClient->GetRecvStream();
  if (in.GetValidDataLength() <= 0) return;
  for (;;) {
    CMmiNewsBase* object = nullptr;
    long serial = -1;
    in.Lock();
    long n = UnpackNewsPacket(in.Ptr(), in.GetValidDataLength(), object, serial);
    in.UnLock();
    if (n == 0) return;  // the packet at the front is not complete yet
    if (n > 0 && in.Skip(n)) {
      // the heartbeat answer is swallowed; an error answer (same type) goes on
      if (dynamic_cast<CMmiNewsRespHeart*>(object))
        delete object;
      else if (object)
        m_Manager.PushNewsResponse(serial, m_iId, object);
      continue;
    }
    delete object;
    StopService();
    OnSocketError();
    return;
  }
}

void CNewsCommnunication::OnSocketError() {
  m_bConnected = 0;
  if (CAbsCNewsManagerNotify* n = m_Manager.GetNotify()) n->OnNewsServerDisconnected(m_iId);
  if (m_Manager.GetNewsFlag()) StartService();
}

void CNewsCommnunication::GetNewsServerState(T_NewsServerState& s) {
  s.m_bConnected = m_bConnected;
  s.m_uiSecondsConnected =
      m_bConnected && m_pSocketClient ? (timeGetTime() - static_cast<DWORD>(m_pSocketClient->GetTimeConnected())) / 1000 : 0;
  s.m_iBytesSent = m_pSocketClient ? static_cast<int32_t>(m_pSocketClient->GetSendStream().GetStreamWriteLength()) : 0;
  s.m_iBytesRecv = m_pSocketClient ? static_cast<int32_t>(m_pSocketClient->GetRecvStream().GetStreamWriteLength()) : 0;
  s.m_iPing = 0;
  s.m_StrAddr = m_StrAddr;
  s.m_iId = m_iId;
  s.m_iServerId = m_iServerId;
  s.m_iPort = m_iPort;
  s.m_iHttpPort = m_iHttpPort;
  s.m_iReserved = m_iReserved;
  s.m_iMaxOnline = m_iMaxOnline;
  s.m_iServerState = m_iServerState;
  s.m_iNetType = m_iNetType;
  s.m_iSortIndex = 0;
  s.m_iScore = -1;
}

void CNewsCommnunication::GetNewsServerSummary(long& connected, CString& address, long& port,
                                               unsigned long& secondsConnected) {
  connected = m_bConnected;
  address = m_StrAddr;
  port = m_iPort;
  secondsConnected =
      m_bConnected && m_pSocketClient ? (timeGetTime() - static_cast<DWORD>(m_pSocketClient->GetTimeConnected())) / 1000 : 0;
}
