// The TCP client of the system: one IPv4 connection to one server, opened
// directly or through an HTTP, SOCKS4 or SOCKS5 proxy. It owns a send and a
// receive stream and three threads: the main thread raises the owner's
// callbacks, the connect thread opens the connection, the read/write thread
// moves bytes between the socket and the streams.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "DataStream.h"
#include "ProxyInfo.h"
#include "WakeEvent.h"
#include "afxbase.h"

class CSocketNotify {
 public:
  virtual void OnSocketConnected() = 0;      // the connection (and any proxy handshake) is up
  virtual void OnSocketRecvOneOrMore() = 0;  // the receive stream holds at least one byte
  virtual void OnSocketError() = 0;          // failed or dropped; the client has disconnected

 protected:
  ~CSocketNotify() = default;
};

// Text helpers of the socket layer.
// UTF-8 form of a wide text into out; false when it needs bufferSize bytes or more.
bool WideToNarrow(const CString& text, char* out, int bufferSize);
// True when the text holds a control character (CR, LF, NUL, ... or DEL).
bool HasControlChars(const CString& text);
// First IPv4 address of a host name or dotted address (network order).
bool ResolveHostAddress(const CString& host, uint32_t& address);
// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding, no line breaks).
std::string EncodeBase64(const std::string& bytes);

// Thread contract.
// - The owner's threads: Construct, ConnectServer, DisConnect (joins the
//   connect and read/write threads), SetProxy, the streams and getters.
//   ConnectServer and DisConnect take m_ConnLock, so they run one at a time.
// - The client's own threads call the owner's CSocketNotify from the main
//   thread only; from there the owner may call TryToDisConnect (which only
//   raises the stop flags) or DisConnect, never the destructor.
// - The streams carry their own locks: the owner writes the send stream and
//   reads the receive stream while the read/write thread does the opposite.
// Destroyed by its owner on an owner thread; the destructor joins all three
// threads.
class CSocketClient {
 public:
  enum E_SocketState { ESSIdle = 0, ESSConnecting = 2, ESSConnected = 3 };
  enum E_SocketError {
    ESENone = 0,
    ESECreateSocket = 1,
    ESEBadParam = 2,
    ESEConnect = 3,
    ESESend = 4,
    ESERecv = 5,
    ESEClosed = 6,
    ESEConnectTimeOut = 7,
    ESESendTimeOut = 8,
    ESERecvTimeOut = 9,
    ESEProxy = 10,
    ESESendStream = 11,
    ESERecvStream = 12,
  };

  static constexpr DWORD kWaitLimitMs = 30000;

  explicit CSocketClient(CSocketNotify& notify);
  virtual ~CSocketClient();
  CSocketClient(const CSocketClient&) = delete;
  CSocketClient& operator=(const CSocketClient&) = delete;

  unsigned long Construct();
  void ConnectServer(const CString& host, long port);
  void DisConnect();
  void TryToDisConnect();
  void SetProxy(const CProxyInfo& proxy);

  CDataStream& GetSendStream() { return m_SendStream; }
  // After writing the send stream: the read/write thread sends at once instead
  // of after its current wait for bytes. Any thread.
  void WakeSender();
  // Writes bytes into the send stream and, while the connection is up, sends
  // what the stream holds at once from the calling thread (handing each
  // request to the read/write thread cost two thread switches on its round
  // trip); what the socket does not take now the read/write thread sends.
  // Returns the bytes written into the stream. Any thread.
  long Send(const signed char* data, long len);
  CDataStream& GetRecvStream() { return m_RecvStream; }
  unsigned long GetTimeConnected() const { return m_uiTimeConnected; }
  unsigned long GetTimeLastSend() const { return m_uiTimeLastSend; }
  unsigned long GetTimeLastRecv() const { return m_uiTimeLastRecv; }
  E_SocketState GetSocketState() const { return static_cast<E_SocketState>(m_eState.load()); }
  E_SocketError GetSocketError() const { return static_cast<E_SocketError>(m_eError.load()); }
  void SetSocketState(E_SocketState state);
  void SetSocketError(E_SocketError error);
  void SetReportString(const CString& text);
  CString GetReportString() const;

  // Readers of the proxies' answers.
  // HTTP CONNECT: -1 while the blank line ending the answer's head has not
  // come, else 1 when its status line says 200 and 0 for any other status;
  // *pHeadEnd is where the server's own bytes begin.
  static int ParseHttpProxyAnswer(const char* data, size_t length, size_t* pHeadEnd);
  // SOCKS4: whether the 8-byte reply grants the connection.
  static bool Socks4Granted(const unsigned char* reply);
  // SOCKS5 connect reply: its whole length once the bytes read so far tell it
  // (4 for an IPv4 or IPv6 address, 5 for a name), 0 while more are needed to
  // tell, -1 for a refusal or an unknown address type.
  static long Socks5ReplyLength(const unsigned char* reply, size_t have);

 protected:
  // For variants that report through other means (no CSocketNotify).
  CSocketClient(CSocketNotify* notify, long recvBufferSize);

  // Variation points of the threads, all on the client's own threads.
  virtual void OnMainThreadStart() {}
  virtual void OnMainThreadEnd() {}
  virtual void RaiseConnected();
  virtual void RaiseRecvOneOrMore();
  virtual void RaiseError();
  virtual void OnDirectConnected() {}
  virtual void OnBytesReceived() {}
  virtual void OnDisConnecting() {}

  // Connect behaviour of a variant: resolve host names (else dotted addresses
  // only) and whether a failed TCP connect just closes the socket, silently.
  bool m_bResolveNames = true;
  bool m_bQuietConnectFailure = false;

  // Primitives with stop flag and the 30-s limit on the layer's clock. The
  // limit counts from the last progress and only in loops that wait (not in a
  // single pass), so a jump of the clock never breaks a connection that moves.
  unsigned long ConnectServerWithExitFlag(const CString& host, long port, std::atomic<unsigned long>& stopFlag,
                                          unsigned long withTimeOut);
  long SendDataWithExitFlag(const signed char* data, long len, std::atomic<unsigned long>& stopFlag,
                            unsigned long withTimeOut, unsigned long singlePass);
  long RecvDataWithExitFlag(long size, signed char* buffer, std::atomic<unsigned long>& stopFlag,
                            unsigned long withTimeOut, unsigned long singlePass);

  bool HasSocket() const { return m_hSocket.load() >= 0; }
  // The server of the last ConnectServer.
  void GetServerAddress(CString& host, long& port);
  int GetSocketHandle() const { return m_hSocket.load(); }
  void CloseSocket();
  bool IsRWThreadRunning() const { return m_RWThread.running.load(); }
  static DWORD Now();

  std::atomic<unsigned long> m_uiConnectStop{0};
  std::atomic<unsigned long> m_uiRWStop{0};
  std::atomic<unsigned long> m_uiMainStop{0};

  // Written by ConnectServer under m_ConnLock before the connect thread starts.
  CString m_StrServerHost;
  long m_iServerPort = 80;

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> running{false};
    std::mutex lock;  // serialises start and stop
  };

  unsigned long OpenSocket();
  void StartThread(Worker& w, std::atomic<unsigned long>& stop, void (CSocketClient::*body)());
  void StopThread(Worker& w, std::atomic<unsigned long>& stop);
  void StartMainThread() { StartThread(m_MainThread, m_uiMainStop, &CSocketClient::CallbackThreadMain); }
  void StartConnectThread() { StartThread(m_ConnectThread, m_uiConnectStop, &CSocketClient::CallbackThreadConnect); }
  void StartRWThread() { StartThread(m_RWThread, m_uiRWStop, &CSocketClient::CallbackThreadRW); }

  void CallbackThreadMain();
  void CallbackThreadConnect();
  void CallbackThreadRW();
  void CallbackThreadConnectDirect();
  void CallbackThreadConnectByHttpProxy();
  void CallbackThreadConnectBySock4Proxy();
  void CallbackThreadConnectBySock5Proxy();
  bool ProxyTextsUsable();
  bool ConnectToProxy();
  void SetConnectedIfStillWanted();
  void WakeMain();                // something for the main thread to act on
  void PauseMain(uint32_t seen);  // the main thread's wait between looks (seen: the wake count before the look)

 protected:
  void StopMainThread() { StopThread(m_MainThread, m_uiMainStop); }
  void StopConnectThread() { StopThread(m_ConnectThread, m_uiConnectStop); }
  void StopRWThread() { StopThread(m_RWThread, m_uiRWStop); }

 private:
  CDataStream m_SendStream;
  CDataStream m_RecvStream;
  std::atomic<int> m_hSocket{-1};
  CProxyInfo m_Proxy;
  mutable std::mutex m_ReportLock;
  CString m_StrReport;
  std::atomic<int> m_eState{ESSIdle};
  std::atomic<int> m_eError{ESENone};
  CSocketNotify* m_pNotify;
  std::atomic<DWORD> m_uiTimeConnected{0};
  std::atomic<DWORD> m_uiTimeLastSend{0};
  std::atomic<DWORD> m_uiTimeLastRecv{0};
  long m_iRecvBufferSize;
  signed char* m_pRecvBuffer = nullptr;
  int m_iWakeFd = -1;  // eventfd: a request waits in the send stream
  // The main thread's wait between looks, cut short by WakeMain.
  CWakeEvent m_MainWake;

  Worker m_MainThread;
  Worker m_ConnectThread;
  Worker m_RWThread;
  std::recursive_mutex m_ConnLock;  // ConnectServer and DisConnect, one at a time
  std::mutex m_ProxyLock;           // m_Proxy between SetProxy and the connect thread
};
