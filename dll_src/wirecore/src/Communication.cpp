/*
 * Runs one connection to a quote server, from connecting through authentication to its end. The
 * socket client's main thread cuts received bytes into whole packets and queues them; an unpack
 * thread decodes them and passes the messages to the manager. A watchdog timer looks for an
 * unanswered authentication, a packet that does not complete and a silent line, while failed
 * sessions lengthen the pause before a restart. A stop can come from inside a callback, so a
 * worker is not joined by its own thread but parked and joined later. Users of the socket client
 * such as RequestNow hold a ticket on m_pUse, and Shutdown waits for these before it lets the
 * client go.
 */
#include "Communication.h"

#include <algorithm>
#include <chrono>

#include "Clock.h"
#include "CommManager.h"
#include "DataService.h"
#include "GmtTime.h"
#include "MmiRespSession.h"
#include "QuotePacket.h"
#include "QuoteRequest.h"
#include "QuoteResponse.h"
#include "ShareThread.h"
#include "UseCount.h"
#include "WireBytes.h"
#include "WireLog.h"

namespace {

// A field filled to its last character has no terminator, so the count also ends at size.
CString FromField(const WCHAR* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  return CString(field, static_cast<int>(n));
}

}  // namespace

// Only copies the server record. Until Construct has made the socket client, StartService returns
// 0 and RequestNow returns -1.
CCommunication::CCommunication(long id, const _ServerInfo& server, CCommManager& manager)
    : m_iId(id),
      m_StrName(FromField(server.wszName, 64)),
      m_StrAddress(FromField(server.wszAddr, 64)),
      m_iHostValue1(server.iServerId),
      m_iPort(server.iPort),
      m_iHostValue2(server.iHttpPort),
      m_iHostValue3(server.iReserved),
      m_iMaxOnline(server.iMaxOnline),
      m_iHostValue4(server.iServerState),
      m_iNetType(server.iNetType),
      m_pProxy(new CProxyInfo()),
      m_Manager(manager),
      m_pUse(new CUseCount()) {}

CCommunication::~CCommunication() {
  // Comes first so that no timer or fail-over can start the connection again while it is being
  // taken apart.
  MarkRetired();
  // the services may be gone already (the manager destroys them together)
  m_lockServices.lock();
  m_aDataServices.RemoveAll();
  m_lockServices.unlock();
  Shutdown();
  std::vector<std::shared_ptr<UnpackWorker>> retired;
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    retired.swap(m_aRetiredWorkers);
  }
  // A std::thread destroyed while still joinable ends the process, so each remaining worker must
  // be joined or detached here.
  for (auto& w : retired) {
    if (!w->thread.joinable()) continue;
    if (w->thread.get_id() == std::this_thread::get_id())
      w->thread.detach();  // destroyed from inside its own callback: it ends when that returns
    else
      w->thread.join();
  }
  delete m_pProxy;
}

unsigned long CCommunication::Construct() {
  if (m_pSocketClient) return 1;
  m_pSocketClient = new CSocketClient(*this);
  return m_pSocketClient->Construct();
}

void CCommunication::SetProxy(const CProxyInfo& proxy) {
  // StartService takes a copy when it connects, so a new proxy has no effect on a connection
  // already open.
  std::lock_guard<std::mutex> g(m_proxyLock);
  *m_pProxy = proxy;
}

void CCommunication::SetRankValues(uint32_t ping, int32_t sortIndex, int32_t score) {
  m_uiPing = ping;
  m_iSortIndex = sortIndex;
  m_iScore = score;
}

bool CCommunication::ExchangeAuthState(E_AuthState from, E_AuthState to) {
  // Compare and exchange in one step: of two threads asking to authenticate at once, one gets true
  // and the other sends nothing.
  int32_t expected = from;
  if (!m_eAuthState.compare_exchange_strong(expected, to)) return false;
  // The low bit is forced on because 0 means that no deadline is running; a tick of 5000 becomes
  // 5001, an error of at most one millisecond.
  if (to == EASAuthing) m_uiAuthingSinceTick = timeGetTime() | 1u;  // the answer's deadline counts from here
  return true;
}

void CCommunication::AddDataService(CDataService* service) {
  if (!service) return;
  m_lockServices.lock();
  bool present = false;
  // A server named twice in the list is linked twice by the manager, but a second entry here would
  // report each event to the service twice.
  for (CDataService* s : m_aDataServices) present = present || s == service;
  if (!present) m_aDataServices.Add(service);
  m_lockServices.unlock();
}

std::vector<CDataService*> CCommunication::DataServices() {
  m_lockServices.lock();
  // Callers loop over this copy without the lock, as the services they call may come back into
  // this connection.
  std::vector<CDataService*> v(m_aDataServices.begin(), m_aDataServices.end());
  m_lockServices.unlock();
  return v;
}

void CCommunication::GetServiceIds(CArray<long, long>& out) {
  out.RemoveAll();
  for (CDataService* s : DataServices()) out.Add(s->GetServiceId());
}

unsigned long CCommunication::IsConnecting() {
  // The ticket holds Shutdown back, so the client cannot be deleted between the test and the use.
  // The getters below do the same.
  CUseCount::Ticket t(*m_pUse);
  return m_pSocketClient && m_pSocketClient->GetSocketState() == CSocketClient::ESSConnecting ? 1 : 0;
}

unsigned long CCommunication::GetTimeLastSend() {
  CUseCount::Ticket t(*m_pUse);
  return m_pSocketClient ? m_pSocketClient->GetTimeLastSend() : 0;
}

long CCommunication::GetRecvStreamLength() {
  CUseCount::Ticket t(*m_pUse);
  return m_pSocketClient ? m_pSocketClient->GetRecvStream().GetValidDataLength() : 0;
}

// ---- start and stop ----

unsigned long CCommunication::StartService() {
  CUseCount::Ticket t(*m_pUse);
  if (m_bRetired || !m_pSocketClient) return 0;
  // A start during a connect or on an open line is refused, so repeated starts do not disturb it.
  if (m_pSocketClient->GetSocketState() != CSocketClient::ESSIdle) return 0;
  // Even with an idle socket this clears what the last run left: a pending restart, the watchdog,
  // the old worker and its queue.
  StopService();
  CProxyInfo proxy;
  {
    std::lock_guard<std::mutex> g(m_proxyLock);
    proxy = *m_pProxy;
  }
  m_bDecodeError = 0;  // a new connection starts without the last one's decode error
  m_bSessionAuthed = false;
  m_pSocketClient->SetProxy(proxy);
  StartProccessUnPack();  // ready before the first byte can arrive
  m_pSocketClient->ConnectServer(m_StrAddress, m_iPort);
  return 1;
}

uint32_t CCommunication::GetRestartPauseMs() const {
  const uint32_t failed = m_uiFailedSessions.load();
  if (failed == 0) return 0;
  uint32_t pause = KRestartFirstMs;
  // The pause doubles with each failure: one failed session gives KRestartFirstMs, two give twice
  // that, three four times. Stopping at the limit keeps a large count from overflowing the value,
  // and the min below cuts a last doubling that went past it.
  for (uint32_t i = 1; i < failed && pause < static_cast<uint32_t>(KRestartLimitMs); ++i) pause *= 2;
  return std::min(pause, static_cast<uint32_t>(KRestartLimitMs));
}

void CCommunication::NoteFailedSession() {
  ++m_uiLostSessions;
  // Only a session that was authenticated and then lasted KStableSessionMs resets the pause, so a
  // server that accepts the login and drops the line soon after is still retried ever more slowly.
  // The exchange lets one session count as stable only once.
  if (m_bSessionAuthed.exchange(false) && qtclock::NowMs() - m_uiTimeAuthedMs.load() >= KStableSessionMs)
    m_uiFailedSessions = 0;
  else
    ++m_uiFailedSessions;
}

void CCommunication::StartAfterPause() {
  if (m_bRetired) return;
  const uint32_t pause = GetRestartPauseMs();
  if (pause == 0) {
    StartService();
    return;
  }
  std::lock_guard<std::mutex> g(m_timerLock);
  // Replaces a restart that is already pending, so repeated calls leave one timer with the newest
  // pause.
  StopTimer(KRestartTimerId);
  StartTimer(KRestartTimerId, static_cast<long>(pause));
}

void CCommunication::StopService() {
  CUseCount::Ticket t(*m_pUse);
  // a stop cancels a pending restart; one firing now is waited for, outside
  // m_timerLock: its start stops the connection first, here on its thread
  StopTimer(KRestartTimerId);
  m_bConnected = 0;
  m_eAuthState = EASNotAuthed;
  // Ends the worker and drops the packets still queued. Callers that want those delivered must
  // call DrainUnPack first.
  StopProccessUnPack();
  m_bSilenceReported = 0;
  StopWatchdog();
  m_uiTimeBeginUnpack = 0;
  if (m_pSocketClient) m_pSocketClient->DisConnect();
  for (CDataService* s : DataServices())
    if (s->BeFirstCommunication(m_StrAddress, m_iPort)) s->SetProvidingService(0);
}

void CCommunication::Shutdown() {
  StopWatchdog();
  StopService();
  // The stop comes first, then the wait for calls still using the client, and only then is the
  // client taken away. A second call, such as the destructor's after the manager's, finds no
  // client and returns.
  m_pUse->WaitIdle();
  CSocketClient* client = m_pSocketClient;
  if (!client) return;
  m_pSocketClient = nullptr;
  if (m_mainThread.load() == std::this_thread::get_id()) {
    // ended from inside one of its own callbacks: the client goes once that callback has returned
    std::thread([client] { delete client; }).detach();
    return;
  }
  delete client;
}

void CCommunication::StartWatchdog() {
  // Stop and start form one step under the lock, so each connect begins a full new period.
  std::lock_guard<std::mutex> g(m_timerLock);
  StopTimer(KWatchdogTimerId);
  StartTimer(KWatchdogTimerId, KWatchdogPeriodMs);
}

void CCommunication::StopWatchdog() { StopTimer(KWatchdogTimerId); }

// ---- requests ----

long CCommunication::RequestNow(const CMmiCommBase* request) {
  CUseCount::Ticket t(*m_pUse);
  if (!request || !m_pSocketClient) return -1;
  // Drawn before packing because the serial is part of the header. Connection and authentication
  // state are not checked here; RequestCommData does that for requests to a named server.
  const long serial = m_Manager.GetCommSerialNo();
  const uint8_t compress = m_Manager.IsCompressPackage() ? quote::kCompressRequest : 0;
  std::vector<uint8_t> bytes;
  if (!PackRequestBytes(serial, request, compress, bytes)) return -1;
  const long n = static_cast<long>(bytes.size());
  const long written = m_pSocketClient->Send(reinterpret_cast<const signed char*>(bytes.data()), n);
  std::fill(bytes.begin(), bytes.end(), 0);  // the packet may hold a password
  // A packet taken only in part counts as failed.
  return written == n ? serial : -1;
}

// ---- status ----

void CCommunication::GetServerSummary(CString& address, unsigned long& port, CProxyInfo& proxy) {
  address = m_StrAddress;
  port = static_cast<unsigned long>(m_iPort);
  std::lock_guard<std::mutex> g(m_proxyLock);
  proxy = *m_pProxy;
}

void CCommunication::GetServerState(CServerState& s) {
  CUseCount::Ticket t(*m_pUse);
  s.m_bConnected = m_bConnected;
  s.m_iAuthState = m_eAuthState;
  s.m_uiSecondsConnected = 0;
  s.m_iBytesSent = 0;
  s.m_iBytesRecv = 0;
  if (m_pSocketClient) {
    if (m_bConnected) s.m_uiSecondsConnected = (timeGetTime() - m_pSocketClient->GetTimeConnected()) / 1000;
    s.m_iBytesSent = m_pSocketClient->GetSendStream().GetStreamWriteLength();
    s.m_iBytesRecv = m_pSocketClient->GetRecvStream().GetStreamWriteLength();
  }
  s.m_iPing = static_cast<int32_t>(m_uiPing.load());
  s.m_StrName = m_StrName;
  s.m_StrAddr = m_StrAddress;
  s.m_iId = m_iId;
  s.m_iServerId = m_iHostValue1;
  s.m_iPort = m_iPort;
  s.m_iHttpPort = m_iHostValue2;
  s.m_iReserved = m_iHostValue3;
  s.m_iMaxOnline = m_iMaxOnline;
  s.m_iServerState = m_iHostValue4;
  s.m_iNetType = m_iNetType;
  s.m_iSortIndex = m_iSortIndex;
  s.m_iScore = m_iScore;
  // Shows the lost sessions since the last authentication, not m_uiFailedSessions, which sets the
  // restart pause.
  s.m_iFailedSessions = static_cast<int32_t>(m_uiLostSessions.load());
}

// ---- socket callbacks (the socket client's main thread) ----

void CCommunication::OnSocketConnected() {
  NoteMainThread();
  m_bConnected = 1;
  m_bSilenceReported = 0;
  m_uiAuthingSinceTick = 0;
  // The watchdog measures silence from this tick as long as nothing has been received, so it is
  // set before the timer starts.
  m_uiTimeConnectedTick = timeGetTime();
  StartWatchdog();
  // Comes last, as the host may send its authentication from inside this call.
  m_Manager.OnServerConnected(m_iId);
}

void CCommunication::OnSocketError() {
  NoteMainThread();
  DrainUnPack();  // answers already received reach the host before the close is reported
  m_bConnected = 0;
  m_eAuthState = EASNotAuthed;
  m_Manager.OnServerDisconnected(m_iId);
  StopService();
  wirelog::Log(u"###C OnSocketError() %d %s %s:%d, 时间:%d ", Id(), m_StrName, m_StrAddress,
               static_cast<int>(m_iPort), static_cast<int>(CGmtTime::GetTickCount().GetTime()));
  // The services hear of it last, when the connection is fully stopped, so a fail-over begun there
  // does not meet a half-closed one.
  for (CDataService* s : DataServices()) s->OnCommnicationError(m_iId);
}

void CCommunication::OnXTimer(long id) {
  if (id == KRestartTimerId) {
    StopTimer(KRestartTimerId);  // once
    // The host may have stopped everything during the pause; the restart is then dropped.
    if (!m_bRetired && m_Manager.GetStage() != ECSStopped) StartService();
    return;
  }
  if (id != KWatchdogTimerId) return;
  CUseCount::Ticket t(*m_pUse);
  if (!m_pSocketClient || !m_bConnected) return;
  // Unsigned subtraction stays right when the tick counter wraps: since 4294967295 and now 4999
  // give 5000 ms.
  if (const uint32_t since = m_uiAuthingSinceTick.load();
      since != 0 && m_eAuthState.load() == EASAuthing && timeGetTime() - since >= static_cast<uint32_t>(KAuthLimitMs)) {
    // no answer to the authentication that decodes: lost, as a dropped connection is
    m_uiAuthingSinceTick = 0;
    wirelog::Log(u"###C %d 认证请求没有应答, 断开重连", Id());
    m_pSocketClient->SetSocketError(CSocketClient::ESERecvTimeOut);
    return;
  }
  if (AnswerOverdue()) {
    wirelog::Log(u"###C %d 一个包的数据一直在来却收不完, 断开重连", Id());
    m_pSocketClient->SetSocketError(CSocketClient::ESERecvTimeOut);
    return;
  }
  // One report per connection; a connect or a stop arms it again.
  if (m_bSilenceReported) return;
  // Nothing received on this connection yet: the silence counts from the connect.
  const uint32_t connected = m_uiTimeConnectedTick;
  uint32_t last = m_pSocketClient->GetTimeLastRecv();
  // The time may stem from the previous connection: with connected 5000 and last 4000 the
  // difference is -1000, so the silence counts from 5000.
  if (last == 0 || static_cast<int32_t>(last - connected) < 0) last = connected;
  const uint32_t now = timeGetTime();
  const uint32_t silent = now - last;
  // A value in the upper half of the range means that last lies ahead of now, as with last 1002
  // and now 1000, which give 4294967294. That is no silence.
  if (silent >= 0x80000000u || silent < static_cast<uint32_t>(KNoDataLimitMs)) return;
  m_bSilenceReported = 1;
  ++m_uiLostSessions;  // the host takes it for lost and connects again
  wirelog::Log(u"###C [ERCTNoDataAtAll]: 服务器 %d 很久没有收到数据啦... 通知上面重连", Id());
  // The connection is left open here, unlike in the two timeouts above; what follows is up to the
  // host.
  m_Manager.OnServerLongTimeNoRecvData(m_iId, ERCTNoDataAtAll);
}

bool CCommunication::AnswerOverdue() {
  if (m_eAuthState.load() != EASAuthed) return false;  // the authentication has its own limit
  const uint32_t begin = m_uiTimeBeginUnpack;
  // 0 means no packet is half received, and 0xFFFFFFFF that MakeUnpackOnePackInTime has already
  // reported this one.
  if (begin == 0 || begin == 0xFFFFFFFFu) return false;
  // bytes keep coming: some since the packet began, the last of them lately (a packet left half
  // with nothing behind it is the silence the host is told of)
  const uint32_t now = timeGetTime();
  const uint32_t last = static_cast<uint32_t>(m_pSocketClient->GetTimeLastRecv());
  if (static_cast<int32_t>(last - begin) <= 0 || now - last >= static_cast<uint32_t>(KAnswerLimitMs / 2)) return false;
  // A long packet gets more time: each KAnswerBytesPerSecond bytes of its announced length add
  // 1000 ms to the fixed limit. The product is formed in 64 bits, since 5000000 bytes times 1000
  // would not fit in 32.
  const uint64_t allowed =
      KAnswerLimitMs + static_cast<uint64_t>(m_uiAwaitedLength.load()) * 1000 / KAnswerBytesPerSecond;
  return now - begin >= allowed;
}

void CCommunication::OnSocketRecvOneOrMore() {
  NoteMainThread();
  if (!m_pSocketClient) return;
  CDataStream& stream = m_pSocketClient->GetRecvStream();
  if (stream.GetValidDataLength() <= 0) return;
  // Whole packets are copied out under the stream lock and queued after it is released, so
  // queueing and the stop it may lead to do not hold up the stream.
  std::vector<Packet> packets;
  bool broken = false;
  stream.Lock();
  const signed char* data = stream.Ptr();
  const long length = stream.GetValidDataLength();
  long used = 0;
  while (used < length) {
    // A positive result is the length of a whole packet, 0 means more bytes are needed, and a
    // negative one that the stream is broken.
    const long n = GetOnePackLength(data + used, static_cast<int>(length - used));
    if (n < 0) {
      broken = true;
      break;
    }
    if (n == 0) {
      const uint8_t* head = reinterpret_cast<const uint8_t*>(data + used);
      const bool headerIn = length - used >= quote::kHeaderSize;
      if (headerIn && IsUndecodableHeader(head)) {
        broken = true;  // its body would not decode: not waited for
        break;
      }
      // The length field does not count the first kTlvSize bytes, so they are added. Without a
      // complete header the length is unknown, and 0 leaves AnswerOverdue with the fixed limit
      // alone.
      m_uiAwaitedLength = headerIn ? wire::Get32(head + 4) + quote::kTlvSize : 0;
      MakeUnpackOnePackInTime();
      break;
    }
    // A completed packet ends the timing; a part packet behind it starts its own.
    m_uiTimeBeginUnpack = 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data + used);
    packets.emplace_back(p, p + n);
    used += n;
  }
  // Removes only the whole packets; an incomplete tail stays in the stream for the next receive.
  if (used > 0 && !stream.Skip(used))
    wirelog::Log(u"###C %d OnSocketRecvOneOrMore() 丢弃刚刚解析的包长度失败: %d %d!!!!!!!!!", Id(),
                 static_cast<int>(stream.GetValidDataLength()), static_cast<int>(used));
  stream.UnLock();

  bool queued = true;
  for (Packet& p : packets) {
    const long r = AddDataToUnPack(std::move(p));
    if (r < 0) return;  // the connection is being stopped: what is left goes with it, quietly
    if (r == 0) {
      queued = false;  // a packet that cannot wait is lost: reconnect
      break;
    }
  }
  // The unpack thread only sets m_bDecodeError; it is acted on here, on the main thread. When a
  // stop is already under way, that stop does the cleaning up.
  if ((broken || !queued || m_bDecodeError) && !IsStopping()) {
    wirelog::Log(u"###C %d OnSocketRecvOneOrMore() ERROR 4 -> 出错了, 重连下一台服务器", Id());
    DrainUnPack();  // the whole packets before the fault reach the host first
    StopService();
    // The worker is gone by now, so the drain inside returns at once and the call goes on to tell
    // the manager and the services.
    OnSocketError();
  }
}

void CCommunication::MakeUnpackOnePackInTime() {
  const uint32_t begin = m_uiTimeBeginUnpack;
  // Already reported for this packet. A completed packet or a stop sets the mark back to 0.
  if (begin == 0xFFFFFFFFu) return;
  const uint32_t now = timeGetTime();
  if (begin == 0) {
    // A tick of exactly 0 would read as not timing, so 1 stands in for it.
    m_uiTimeBeginUnpack = now ? now : 1;
    return;
  }
  if (now - begin >= static_cast<uint32_t>(KUnpackLimitMs)) {
    m_uiTimeBeginUnpack = 0xFFFFFFFFu;  // marked before the report, which may restart the connection
    ++m_uiLostSessions;
    m_Manager.OnServerLongTimeNoRecvData(m_iId, ERCTUnpackTooLong);
    wirelog::Log(u"###C : 解一个包的时间太长了, m_uiTimeBeginUnpack = -1, 通知 ComId = %d 断线重连... \n", Id());
  }
}

// ---- the unpack thread and its queue ----

unsigned long CCommunication::StartProccessUnPack() {
  StopProccessUnPack();
  std::shared_ptr<UnpackWorker> other;
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    {
      std::lock_guard<std::mutex> q(m_queueLock);
      m_bQueueOpen = true;
      // A worker stopped in the middle of a packet leaves this set. Without the reset, DrainUnPack
      // would wait for a packet that nobody is unpacking.
      m_bUnpacking = false;
    }
    auto worker = std::make_shared<UnpackWorker>();
    // The thread holds its own reference to the worker, so it can still read the stop flag after
    // this object is gone.
    worker->thread = std::thread([this, worker] {
      SetThreadName(0, "unPack");
      ProccessUnPackCallback(worker);
    });
    other = std::move(m_pWorker);  // one started by another thread meanwhile
    m_pWorker = worker;
  }
  // Called outside m_threadsLock, because EndWorker may take that lock itself.
  if (other) EndWorker(std::move(other));
  return 1;
}

void CCommunication::EndWorker(std::shared_ptr<UnpackWorker> worker) {
  {
    std::lock_guard<std::mutex> q(m_queueLock);
    worker->stop = true;
  }
  m_queueWake.Set();
  m_drainSignal.notify_all();
  // A thread cannot join itself, so its worker is parked and joined by a later stop from another
  // thread or by the destructor.
  if (worker->thread.get_id() == std::this_thread::get_id()) {
    std::lock_guard<std::mutex> g(m_threadsLock);
    m_aRetiredWorkers.push_back(std::move(worker));
    return;
  }
  if (worker->thread.joinable()) worker->thread.join();
}

void CCommunication::StopProccessUnPack() {
  std::shared_ptr<UnpackWorker> worker;
  std::vector<std::shared_ptr<UnpackWorker>> retired;
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    worker.swap(m_pWorker);
    if (worker) {
      // Set without m_queueLock; the waits in PeekDataToUnPack and DrainUnPack are time-limited
      // and so notice it anyway.
      worker->stop = true;
      if (worker->thread.get_id() == std::this_thread::get_id()) {
        // stopped from inside its own callback: it leaves its loop when that returns
        m_aRetiredWorkers.push_back(worker);
        worker.reset();
      }
    }
    // earlier self-stopped workers are joined by whoever stops next from another thread
    for (auto it = m_aRetiredWorkers.begin(); it != m_aRetiredWorkers.end();) {
      if ((*it)->thread.get_id() != std::this_thread::get_id()) {
        retired.push_back(*it);
        it = m_aRetiredWorkers.erase(it);
      } else {
        ++it;
      }
    }
  }
  {
    std::lock_guard<std::mutex> q(m_queueLock);
    // From here AddDataToUnPack returns -1, so nothing new gets in while the worker is ending.
    m_bQueueOpen = false;
  }
  m_queueWake.Set();
  m_drainSignal.notify_all();
  // Joined without m_threadsLock, since the worker may be in a callback that calls this method and
  // needs the lock.
  if (worker && worker->thread.joinable()) worker->thread.join();
  for (auto& w : retired)
    if (w->thread.joinable()) w->thread.join();
  ClearDataToUnPack();
}

long CCommunication::AddDataToUnPack(Packet&& packet) {
  {
    std::lock_guard<std::mutex> q(m_queueLock);
    if (!m_bQueueOpen) return -1;
    // 0 tells the caller that the queue is full. It then reconnects, because a packet missing from
    // the stream cannot be made up for.
    if (m_queue.size() >= static_cast<size_t>(KMaxQueuedPackets)) return 0;
    m_queue.push_back(std::move(packet));
  }
  // woken after the unlock: a worker woken under the lock would only block on it again
  m_queueWake.Set();
  return 1;
}

bool CCommunication::PeekDataToUnPack(const UnpackWorker& worker, Packet& out) {
  const auto ready = [&] { return !m_queue.empty() || worker.stop || !m_bQueueOpen; };
  // the wake count is read before the look: a packet queued after it ends the wait at once
  const uint32_t seen = m_queueWake.Count();
  std::unique_lock<std::mutex> q(m_queueLock);
  if (!ready()) {
    q.unlock();
    // The time limit covers a stop flag that was set before its wake arrived.
    m_queueWake.Wait(seen, std::chrono::milliseconds(100));
    q.lock();
  }
  // A stop wins over packets still queued. False does not mean the end; the worker's loop tests
  // its flag and comes back.
  if (worker.stop || m_queue.empty()) return false;
  out = std::move(m_queue.front());
  m_queue.pop_front();
  // Set under the same lock as the removal, so DrainUnPack cannot see an empty queue and miss the
  // packet being worked on.
  m_bUnpacking = true;
  return true;
}

void CCommunication::DrainUnPack() {
  std::shared_ptr<UnpackWorker> worker;
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    worker = m_pWorker;
  }
  // On the worker's own thread the wait would be for itself, so it returns at once.
  if (!worker || worker->thread.get_id() == std::this_thread::get_id()) return;
  std::unique_lock<std::mutex> q(m_queueLock);
  // sliced: a stop flag set without the lock is seen too
  while (!worker->stop && m_bQueueOpen && (m_bUnpacking || !m_queue.empty()))
    m_drainSignal.wait_for(q, std::chrono::milliseconds(50));
}

bool CCommunication::IsStopping() {
  std::lock_guard<std::mutex> q(m_queueLock);
  // A closed queue stands for a stop; StartProccessUnPack opens it again.
  return !m_bQueueOpen;
}

void CCommunication::ClearDataToUnPack() {
  std::lock_guard<std::mutex> q(m_queueLock);
  m_queue.clear();
}

void CCommunication::ProccessUnPackCallback(const std::shared_ptr<UnpackWorker>& worker) {
  Packet packet;
  while (!worker->stop) {
    if (!PeekDataToUnPack(*worker, packet)) continue;
    UnPackDataStream(*worker, packet);
    // after a callback this object may be gone: only the worker's own flag is read
    // (the object outlives a worker that was not stopped)
    if (worker->stop) break;
    {
      std::lock_guard<std::mutex> q(m_queueLock);
      m_bUnpacking = false;
    }
    m_drainSignal.notify_all();
  }
}

void CCommunication::UnPackDataStream(const UnpackWorker& worker, const Packet& packet) {
  CMmiCommUnpackedArray list;
  const long result =
      UnpackQuotePacket(reinterpret_cast<const signed char*>(packet.data()), static_cast<long>(packet.size()), list);
  if (result > 0) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      CMmiCommBase* msg = list[i].m_pMmiComm;
      const long serial = list[i].m_iSerial;
      // Takes the message out of the list, so FreeUnpackedList does not delete it a second time.
      list[i].m_pMmiComm = nullptr;
      if (worker.stop) {  // stopped from a callback of this packet: the rest is not delivered
        delete msg;
        continue;
      }
      switch (msg->m_eCommType) {
        case ECTRespHeart:
          delete msg;  // heartbeat answers stay here
          continue;
        case ECTRespAuth:
          wirelog::Log(u"###C %d 认证信息返回, 通知初始化市场", Id());
          // Set before the services and the host hear of it, so requests they send in reply are
          // already admitted.
          m_eAuthState = EASAuthed;
          m_uiTimeAuthedMs = qtclock::NowMs();
          m_bSessionAuthed = true;
          m_uiLostSessions = 0;
          for (CDataService* s : DataServices()) s->OnCommnicationConnected(m_iId);
          break;
        case ECTRespError: {
          auto* err = static_cast<CMmiRespError*>(msg);
          err->m_iReqTag = m_iId;
          // Back to not authenticated, so a new attempt can claim the state; other errors leave it
          // alone.
          if (err->IsAuthRefusal()) m_eAuthState = EASNotAuthed;
          break;
        }
        default:
          break;
      }
      // The services called above may have stopped the connection; the message is still held here
      // and must be deleted.
      if (worker.stop) {
        delete msg;
        continue;
      }
      // Hands the message over. The call may stop or even destroy this connection, so the next
      // round reads worker.stop before it touches any member.
      m_Manager.OnServerResponse(serial, m_iId, msg);
    }
    FreeUnpackedList(list);
  } else if (result == EUPUnknown) {
    // The packet has already left the stream, so an unknown one costs a log line and the
    // connection goes on.
    SkipUnKnowPack(packet);
  } else {
    wirelog::Log(u"###C %d OnSocketRecvOneOrMore() ERROR 3", Id());
    m_bDecodeError = 1;  // the next receive stops the connection and fails over
  }
}

// Sorts the packet for the log: -1 for a malformed one, 0 for one shorter than its header
// announces, 1 for a whole packet of an unknown type.
long CCommunication::SkipUnKnowPack(const Packet& packet) {
  if (packet.empty()) {
    wirelog::Log(u"###C %d SkipUnKnowPack() pcData = NULL", Id());
    return -1;
  }
  const long len = static_cast<long>(packet.size());
  if (len < quote::kHeaderSize) {
    wirelog::Log(u"###C %d SkipUnKnowPack() iDataLen(%d) < 包头(%d)", Id(), static_cast<int>(len), quote::kHeaderSize);
    return -1;
  }
  T_QuotePackHeader h;
  h.Read(packet.data());
  if (h.m_usTag != quote::kTag) {
    wirelog::Log(u"###C %d SkipUnKnowPack() 找不到包头标志", Id());
    return -1;
  }
  if (h.m_uiLen > quote::kMaxTlvLen) {
    wirelog::Log(u"###C %d SkipUnKnowPack() 包太长 pstClientHeader->stTLVHeader.uiLen:%d", Id(),
                 static_cast<int>(h.m_uiLen));
    return -1;
  }
  // Added in 64 bits, so the sum cannot wrap whatever length the header announces.
  if (static_cast<uint64_t>(len) < static_cast<uint64_t>(h.m_uiLen) + quote::kTlvSize) return 0;
  if (h.m_uiLen < quote::kMinTlvLen) {
    wirelog::Log(u"###C %d SkipUnKnowPack() iLenBody:%d < 0", Id(), static_cast<int>(h.m_uiLen) - 16);
    return -1;
  }
  wirelog::Log(u"###C %d 丢弃不认识的包: 类型: %d ID: %d 长度: %d ", Id(), static_cast<int>(h.m_usCommand),
               static_cast<int>(h.m_uiSerial), static_cast<int>(h.m_uiLen + quote::kTlvSize));
  return 1;
}
