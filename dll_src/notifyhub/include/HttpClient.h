// The message-centre client: one TCP connection over which small HTTP-style
// requests with JSON bodies go out and pushed messages come in. Heartbeats
// every 5 s keep it alive; a reconnect thread reopens it every 15 s while the
// network is up. Built on the socket client; reports through two plain
// function pointers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "ProxyInfo.h"
#include "SocketClient.h"

namespace http_client {

using CProxyInfo = ::CProxyInfo;

// Declared for symmetry with the socket client; the message-centre client does not use it.
class CSocketNotify {
 public:
  virtual void OnSocketConnected() = 0;
  virtual void OnSocketRecvOneOrMore() = 0;
  virtual void OnSocketError() = 0;

 protected:
  ~CSocketNotify() = default;
};

enum E_CONN_NOTIFY { CONN_NOTIFY_FAIL = 0, CONN_NOTIFY_SUCCESS = 1 };

using PFN_CallHttpData = void (*)(std::string body);
using PFN_CallHttpConn = void (*)(E_CONN_NOTIFY state);
using PFN_NetworkAlive = bool (*)();

// Thread contract.
// - The owner's thread: construction, the setters, QueryInfoContent,
//   PackHttpPacket, and the socket client's ConnectServer/DisConnect.
// - The socket client's main thread: RaiseConnected, RaiseError (the
//   connection callback) and OnBytesReceived (the data callback); it starts
//   and ends the reconnect thread.
// - OnDisConnecting runs on whichever thread disconnects; the heartbeat
//   thread packs a heartbeat every 5 s; the reconnect thread reopens the
//   connection while the network is up.
// The callbacks must not destroy the client. Destroyed on the owner's thread;
// the destructor ends the main thread (which ends the reconnect thread and
// disconnects), then the heartbeat thread.
class CHttpClient : public ::CSocketClient {
 public:
  static constexpr long kRecvBufferSize = 3072;
  static constexpr DWORD kHeartbeatMs = 5000;
  static constexpr DWORD kReconnectMs = 15000;
  static constexpr long kMaxHeader = 8192;        // a header longer than this is not the centre's
  static constexpr long kMaxBody = 0x1000000;     // 16 MiB

  CHttpClient();
  ~CHttpClient() override;

  void SetCallHttpData(PFN_CallHttpData fn) { m_pfnData = fn; }
  void SetCallHttpConn(PFN_CallHttpConn fn) { m_pfnConn = fn; }
  void SetTokenAndUserID(std::string token, std::string userId);
  void QueryInfoContent(std::string userId, std::string infoId);
  // Appends one request packet for a non-empty body to the send stream.
  void PackHttpPacket(std::string body);
  // Takes the complete message at the front of the receive stream; body is
  // left unchanged when none is complete.
  void UnpackHttpPacket(std::string& body);

  // Frames one message: bytes it takes (> 0), 0 when incomplete, -1 when the
  // bytes cannot be a message of the centre. body receives its body.
  static long FrameHttpMessage(const char* data, long length, std::string& body);
  static bool GetHttpHeaderField(const std::string& header, const std::string& name, std::string& value);
  static std::string HeartbeatBody(const std::string& userId, const std::string& token);
  static std::string QueryBody(const std::string& userId, const std::string& infoId, const std::string& token);

  // How the reconnect thread asks whether the network is alive (tests replace it).
  static void SetNetworkAliveProbe(PFN_NetworkAlive probe);

 protected:
  void OnMainThreadStart() override;
  void OnMainThreadEnd() override;
  void RaiseConnected() override;
  void RaiseRecvOneOrMore() override {}
  void RaiseError() override;
  void OnBytesReceived() override;
  void OnDisConnecting() override;

 private:
  void PackHeartbeatPacket();
  void StartHeartbeatThread();
  void StopHeartbeatThread();
  void CallbackThreadHeartBeat();
  void StartReconnectThread();
  void StopReconnectThread();
  void CallbackReConnectMsgCenter();
  // Waits on the layer's clock; false when stopped.
  bool Pause(std::atomic<unsigned long>& stop, DWORD ms);

  std::mutex m_DataLock;  // user id, token, heartbeat body
  std::string m_StrUserId;
  std::string m_StrToken;
  std::string m_StrHeartbeat;
  std::atomic<PFN_CallHttpData> m_pfnData{nullptr};  // atomics: no lock
  std::atomic<PFN_CallHttpConn> m_pfnConn{nullptr};

  std::recursive_mutex m_HeartbeatLock;  // guards starting and stopping the heartbeat thread
  std::thread m_HeartbeatThread;
  std::thread m_ReconnectThread;
  std::atomic<unsigned long> m_uiHeartbeatStop{0};
  std::atomic<unsigned long> m_uiReconnectStop{0};
  std::mutex m_WaitLock;  // pairs the stop flags with m_WaitCv for the threads' pauses
  std::condition_variable m_WaitCv;
};

}  // namespace http_client
