// One quote-server connection: its socket client, authentication state,
// request packing into the send stream, cutting of received packets and the
// "unPack" thread that decodes them and hands the messages to the host.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "MmiCommBase.h"
#include "ProxyInfo.h"
#include "ServerInfo.h"
#include "ShareLock.h"
#include "SocketClient.h"
#include "WakeEvent.h"
#include "XTimer.h"
#include "afxbase.h"

class CCommManager;
class CDataService;
class CUseCount;

enum E_AuthState : int32_t {
  EASAuthed = 0,     // authenticated: requests and heartbeats flow
  EASAuthing = 1,    // the authentication request has been handed to the socket
  EASNotAuthed = 2,  // not authenticated
};

// What the host's status displays read of a connection.
class CAbsCommunicationShow {
 public:
  virtual void GetServerSummary(CString& address, unsigned long& port, CProxyInfo& proxy) = 0;
  virtual void GetServerState(CServerState& state) = 0;

 protected:
  virtual ~CAbsCommunicationShow() = default;
};

// Thread contract.
// - Host threads (the data centre's, and the host inside a CCommManagerNotify
//   slot): Construct, StartService, StopService, StartAfterPause, RequestNow,
//   SetProxy, SetRankValues and the getters.
// - The socket client's main thread: OnSocketConnected, OnSocketRecvOneOrMore
//   (cuts packets into the unpack queue), OnSocketError.
// - The timer thread: OnXTimer (the watchdog and the paused restart).
// - The "unPack" thread: decodes queued packets and hands them to the host,
//   which may stop the connection from there (the stop then ends quietly).
// Destroyed only by CCommManager on a host thread, after MarkRetired and
// Shutdown; never from one of the threads above.
class CCommunication : public CAbsCommunicationShow, public CSocketNotify, public CXTimerAgent {
 public:
  enum {
    KWatchdogTimerId = 111,
    KRestartTimerId = 112,
    KRestartFirstMs = 500,     // pause before a failed server is tried again, doubling
    KRestartLimitMs = 30000,   // up to this; a session that stayed up starts over
    KStableSessionMs = 30000,  // an authenticated session up this long is not a failed one
    KWatchdogPeriodMs = 3000,
    KNoDataLimitMs = 60000,  // nothing received for this long: reported once
    KUnpackLimitMs = 60000,  // a started packet incomplete for this long: reported once
    KAuthLimitMs = 20000,    // an authentication request unanswered (or undecodable) this long: the connection is lost
    // A started packet whose bytes keep coming (some in the last half of KAnswerLimitMs) completes
    // within KAnswerLimitMs plus the time its length needs at KAnswerBytesPerSecond, else the
    // connection is lost (a length damaged on the way waits for a body the pushes behind it fill).
    KAnswerLimitMs = 20000,
    KAnswerBytesPerSecond = 65536,
    KMaxQueuedPackets = 10000,
  };

  CCommunication(long id, const _ServerInfo& server, CCommManager& manager);
  ~CCommunication() override;
  CCommunication(const CCommunication&) = delete;
  CCommunication& operator=(const CCommunication&) = delete;

  // Creates the socket client; 1/0.
  unsigned long Construct();
  // 0 without a socket client, once retired, or while the client is not idle.
  unsigned long StartService();
  void StopService();
  // Fail-over's start: at once for a server without a failed session since its
  // last authenticated one, else after a pause that doubles with each failed
  // session in a row (KRestartFirstMs up to KRestartLimitMs). A stop cancels it.
  void StartAfterPause();
  // Counts a session of this server that ended; for the pause, one that had
  // authenticated and stayed up for KStableSessionMs (the layer's clock) starts
  // the count over instead, so a server that authenticates and drops at once is
  // paused too. The lost sessions the state reports count every one until a
  // session authenticates: a server that served well and then talks nonsense
  // is not up again while its next session waits for its authentication.
  void NoteFailedSession();
  // The pause StartAfterPause waits now (0: none).
  uint32_t GetRestartPauseMs() const;
  // Packs the request into the send stream; its serial, or -1.
  long RequestNow(const CMmiCommBase* request);

  long IsConnected() const { return m_bConnected.load(); }
  long GetCommunicationId() const { return m_iId; }
  E_AuthState GetAuthState() const { return static_cast<E_AuthState>(m_eAuthState.load()); }
  void SetAuthState(E_AuthState state) { m_eAuthState = state; }
  // Moves the state from `from` to `to` only when it is `from`; true when it did.
  bool ExchangeAuthState(E_AuthState from, E_AuthState to);
  unsigned long IsAuthSuccessed() const { return GetAuthState() == EASAuthed ? 1 : 0; }
  unsigned long IsConnecting();
  unsigned long IsSupportService(long, long) const { return 0; }

  void GetServerSummary(CString& address, unsigned long& port, CProxyInfo& proxy) override;
  void GetServerState(CServerState& state) override;

  const CString& GetAddress() const { return m_StrAddress; }
  long GetPort() const { return m_iPort; }
  const CString& GetName() const { return m_StrName; }
  void SetProxy(const CProxyInfo& proxy);
  // The host's ranking values, taken from its CServerState copy.
  void SetRankValues(uint32_t ping, int32_t sortIndex, int32_t score);
  int32_t GetSortIndex() const { return m_iSortIndex.load(); }
  // Send tick of the socket client, 0 without one.
  unsigned long GetTimeLastSend();
  // Received bytes not yet cut into packets.
  long GetRecvStreamLength();
  // Tick since which an incomplete packet waits (0 none, 0xFFFFFFFF reported).
  uint32_t GetTimeBeginUnpack() const { return m_uiTimeBeginUnpack.load(); }
  unsigned long GetDecodeError() const { return m_bDecodeError.load(); }
  // Ids of the data services this connection belongs to.
  void GetServiceIds(CArray<long, long>& out);

  // Takes the connection out of service for good: no start succeeds from now on.
  void MarkRetired() { m_bRetired = true; }
  // Stops it and ends its socket client and threads (after MarkRetired).
  void Shutdown();

 protected:
  friend class CCommManager;
  void AddDataService(CDataService* service);

  // socket client's main thread
  void OnSocketConnected() override;
  void OnSocketRecvOneOrMore() override;
  void OnSocketError() override;
  // timer thread: the no-data watchdog
  void OnXTimer(long id) override;

 private:
  struct UnpackWorker {
    std::thread thread;
    std::atomic<bool> stop{false};
    // the last owner may be the thread itself, as its loop ends
    ~UnpackWorker() {
      if (thread.joinable()) thread.detach();
    }
  };
  using Packet = std::vector<uint8_t>;

  void MakeUnpackOnePackInTime();
  unsigned long StartProccessUnPack();
  void StopProccessUnPack();
  // Ends a worker taken out of service: joined, or left to end by itself when it is the calling thread.
  void EndWorker(std::shared_ptr<UnpackWorker> worker);
  // 1 queued, 0 the queue is full, -1 no unpack thread takes packets (being stopped).
  long AddDataToUnPack(Packet&& packet);
  // No unpack thread takes packets: the host or an error is stopping the connection.
  bool IsStopping();
  bool PeekDataToUnPack(const UnpackWorker& worker, Packet& out);
  // Waits until the unpack thread has handed every queued packet to the host
  // (or was stopped), so answers received before a close come before its report.
  void DrainUnPack();
  void ClearDataToUnPack();
  void ProccessUnPackCallback(const std::shared_ptr<UnpackWorker>& worker);
  void UnPackDataStream(const UnpackWorker& worker, const Packet& packet);
  long SkipUnKnowPack(const Packet& packet);
  // Watchdog: the started packet's bytes keep coming past its allowance (authenticated connections).
  bool AnswerOverdue();
  void StartWatchdog();
  void StopWatchdog();
  std::vector<CDataService*> DataServices();
  int Id() const { return static_cast<int>(m_iId); }
  void NoteMainThread() { m_mainThread = std::this_thread::get_id(); }

  // Set at construction, read from any thread.
  const long m_iId;
  CString m_StrName;
  CString m_StrAddress;
  int32_t m_iHostValue1;
  long m_iPort;
  int32_t m_iHostValue2;
  int32_t m_iHostValue3;
  int32_t m_iMaxOnline;
  int32_t m_iHostValue4;
  int32_t m_iNetType;
  // The atomics below need no lock: each is one fact, written by the socket,
  // timer or unpack thread or by the host, and read anywhere.
  std::atomic<uint32_t> m_bDecodeError{0};
  std::mutex m_proxyLock;  // guards m_pProxy
  CProxyInfo* m_pProxy;
  std::atomic<long> m_bConnected{0};
  std::atomic<int32_t> m_eAuthState{EASNotAuthed};
  // Created by Construct, cleared by Shutdown once m_pUse is idle: every use
  // holds a CUseCount ticket of m_pUse.
  CSocketClient* m_pSocketClient = nullptr;
  std::atomic<uint32_t> m_uiPing{0};
  std::atomic<int32_t> m_iSortIndex{0};
  std::atomic<int32_t> m_iScore{-1};
  CArray<CDataService*, CDataService*> m_aDataServices;  // under m_lockServices
  LockSingle m_lockServices;
  CCommManager& m_Manager;
  std::atomic<uint32_t> m_bSilenceReported{0};
  std::atomic<uint32_t> m_uiTimeBeginUnpack{0};
  std::atomic<uint32_t> m_uiAwaitedLength{0};  // the started packet's length (0 while its header is not in)
  std::atomic<uint32_t> m_uiTimeConnectedTick{0};
  std::atomic<uint32_t> m_uiAuthingSinceTick{0};  // tick the authentication request went out (0 none)
  std::atomic<bool> m_bRetired{false};
  std::atomic<uint32_t> m_uiFailedSessions{0};  // in a row, since the last stable one (the pause)
  std::atomic<uint32_t> m_uiLostSessions{0};    // in a row, since one authenticated (what the host shows)
  std::atomic<bool> m_bSessionAuthed{false};     // the session started last has authenticated
  std::atomic<uint64_t> m_uiTimeAuthedMs{0};     // when it did (the layer's clock)
  std::unique_ptr<CUseCount> m_pUse;  // users of the socket client
  std::mutex m_timerLock;             // keeps a timer's stop and new start together (never held by a stop alone)
  std::atomic<std::thread::id> m_mainThread{};  // the socket client's main thread, once it called

  // m_threadsLock guards the unpack workers.
  std::mutex m_threadsLock;
  std::shared_ptr<UnpackWorker> m_pWorker;
  std::vector<std::shared_ptr<UnpackWorker>> m_aRetiredWorkers;  // stopped from their own thread
  // m_queueLock guards the packet queue, its open flag and the busy flag;
  // m_queueWake wakes the unpack thread (set after the change, outside the
  // lock), m_drainSignal whoever drains the queue.
  std::mutex m_queueLock;
  CWakeEvent m_queueWake;
  std::condition_variable m_drainSignal;
  std::deque<Packet> m_queue;
  bool m_bQueueOpen = false;  // an unpack thread takes packets
  bool m_bUnpacking = false;  // it holds a packet taken from the queue
};
