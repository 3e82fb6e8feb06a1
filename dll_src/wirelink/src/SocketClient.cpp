#include "SocketClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr long kRecvBufferSize = 10240;

void SleepOneMs() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

bool WouldBlock(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }

std::string Utf8(const CString& text) { return qtstr::ToUtf8(text); }

}  // namespace

// ---- text helpers ----

bool WideToNarrow(const CString& text, char* out, int bufferSize) {
  if (!out || bufferSize <= 0) return false;
  std::memset(out, 0, static_cast<size_t>(bufferSize));
  std::string s = Utf8(text);
  if (static_cast<long>(s.size()) >= bufferSize) return false;
  std::memcpy(out, s.data(), s.size());
  return true;
}

bool HasControlChars(const CString& text) {
  const char16_t* p = text.GetString();
  for (int i = 0; i < text.GetLength(); ++i)
    if (p[i] < 0x20 || p[i] == 0x7F) return true;
  return false;
}

bool ResolveHostAddress(const CString& host, uint32_t& address) {
  char name[256];
  if (!WideToNarrow(host, name, sizeof name) || !name[0]) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return false;
  address = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(res);
  return true;
}

std::string EncodeBase64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += t[v & 63];
  }
  if (in.size() - i == 1) {
    uint32_t v = uint8_t(in[i]) << 16;
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += "==";
  } else if (in.size() - i == 2) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// ---- construction ----

CSocketClient::CSocketClient(CSocketNotify& notify) : CSocketClient(&notify, kRecvBufferSize) {}

CSocketClient::CSocketClient(CSocketNotify* notify, long recvBufferSize)
    : m_pNotify(notify), m_iRecvBufferSize(recvBufferSize), m_iWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CSocketClient::~CSocketClient() {
  StopMainThread();
  DisConnect();
  delete[] m_pRecvBuffer;
  if (m_iWakeFd >= 0) ::close(m_iWakeFd);
}

void CSocketClient::WakeSender() {
  if (m_iWakeFd < 0) return;
  const uint64_t one = 1;
  ssize_t n = ::write(m_iWakeFd, &one, sizeof one);
  (void)n;  // a full counter is a wake already pending
}

long CSocketClient::Send(const signed char* data, long len) {
  if (!m_SendStream.Lock()) return 0;
  const long written = m_SendStream.Write(data, len, 0);
  // the read/write thread sends from the same stream under the same lock: the order stays
  if (written > 0 && m_eState == ESSConnected && IsRWThreadRunning() && m_eError == ESENone && HasSocket()) {
    const long valid = m_SendStream.GetValidDataLength();
    const long sent = valid > 0 ? SendDataWithExitFlag(m_SendStream.Ptr(), valid, m_uiRWStop, 0, 1) : 0;
    if (sent > 0 && !m_SendStream.Skip(sent)) SetSocketError(ESESendStream);
  }
  const bool left = m_SendStream.GetValidDataLength() > 0;
  m_SendStream.UnLock();
  if (left) WakeSender();
  return written;
}

void CSocketClient::WakeMain() { m_MainWake.Set(); }

void CSocketClient::PauseMain(uint32_t seen) {
  // Every change the main thread acts on wakes it (bytes, an error, the
  // connection up, a thread's end, the stop); bytes the owner left in the
  // receive stream (a packet not whole yet) are offered again soon, so that
  // the owner's own limits on the layer clock are looked at.
  const auto limit = std::chrono::milliseconds(m_RecvStream.GetValidDataLength() > 0 ? 5 : 100);
  m_MainWake.Wait(seen, limit);
}

unsigned long CSocketClient::Construct() {
  if (!m_pRecvBuffer) m_pRecvBuffer = new (std::nothrow) signed char[static_cast<size_t>(m_iRecvBufferSize)]();
  if (!m_pRecvBuffer) return 0;
  if (!m_SendStream.Construct() || !m_RecvStream.Construct()) return 0;
  StartMainThread();
  return 1;
}

DWORD CSocketClient::Now() { return timeGetTime(); }

void CSocketClient::SetProxy(const CProxyInfo& proxy) {
  std::lock_guard<std::mutex> g(m_ProxyLock);
  m_Proxy = proxy;
}

void CSocketClient::SetReportString(const CString& text) {
  std::lock_guard<std::mutex> g(m_ReportLock);
  m_StrReport = text;
}

CString CSocketClient::GetReportString() const {
  std::lock_guard<std::mutex> g(m_ReportLock);
  return m_StrReport;
}

void CSocketClient::SetSocketState(E_SocketState state) {
  m_eState = state;
  if (state == ESSConnected) {
    m_uiTimeConnected = Now();
    WakeMain();
  }
}

void CSocketClient::SetSocketError(E_SocketError error) {
  int none = ESENone;
  if (!m_eError.compare_exchange_strong(none, error)) return;  // the first error wins
  if (error != ESENone) TryToDisConnect();
  WakeMain();
}

void CSocketClient::SetConnectedIfStillWanted() {
  if (m_uiConnectStop) return;
  int connecting = ESSConnecting;
  if (m_eState.compare_exchange_strong(connecting, ESSConnected)) {
    m_uiTimeConnected = Now();
    WakeMain();
  }
}

// ---- socket ----

unsigned long CSocketClient::OpenSocket() {
  if (HasSocket()) return 1;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  m_hSocket = fd;
  return 1;
}

void CSocketClient::CloseSocket() {
  // a Send from another thread uses the socket under the send stream's lock
  const bool locked = m_SendStream.Lock() != 0;
  int fd = m_hSocket.exchange(-1);
  if (fd >= 0) ::close(fd);
  if (locked) m_SendStream.UnLock();
}

void CSocketClient::ConnectServer(const CString& host, long port) {
  std::lock_guard<std::recursive_mutex> g(m_ConnLock);
  DisConnect();
  m_SendStream.Clear();
  m_RecvStream.Clear();
  m_eError = ESENone;
  m_eState = ESSIdle;
  if (!OpenSocket()) {
    SetSocketError(ESECreateSocket);
    return;
  }
  m_StrServerHost = host;
  m_iServerPort = port;
  m_eState = ESSConnecting;
  StartConnectThread();
}

void CSocketClient::GetServerAddress(CString& host, long& port) {
  std::lock_guard<std::recursive_mutex> g(m_ConnLock);
  host = m_StrServerHost;
  port = m_iServerPort;
}

void CSocketClient::DisConnect() {
  std::lock_guard<std::recursive_mutex> g(m_ConnLock);
  const bool idle = m_eState == ESSIdle && !HasSocket();
  m_eState = ESSIdle;
  // joined even when the client looks idle: a thread started as a disconnect ran may still be there
  StopConnectThread();
  StopRWThread();
  if (idle) return;
  OnDisConnecting();
  CloseSocket();
}

void CSocketClient::TryToDisConnect() {
  m_uiConnectStop = 1;
  m_uiRWStop = 1;
}

// ---- threads ----

void CSocketClient::StartThread(Worker& w, std::atomic<unsigned long>& stop, void (CSocketClient::*body)()) {
  StopThread(w, stop);
  std::lock_guard<std::mutex> g(w.lock);
  if (w.thread.joinable()) w.thread.join();
  stop = 0;
  w.running = true;
  w.thread = std::thread([this, &w, body] {
    (this->*body)();
    w.running = false;
    WakeMain();  // the main thread restarts or reports what ended
  });
}

void CSocketClient::StopThread(Worker& w, std::atomic<unsigned long>& stop) {
  std::lock_guard<std::mutex> g(w.lock);
  if (!w.thread.joinable()) return;
  if (w.thread.get_id() == std::this_thread::get_id()) {
    stop = 1;  // a thread cannot wait for itself: it ends when it returns
    return;
  }
  stop = 1;
  WakeMain();
  w.thread.join();
  stop = 0;
}

void CSocketClient::RaiseConnected() {
  if (m_pNotify) m_pNotify->OnSocketConnected();
}

void CSocketClient::RaiseRecvOneOrMore() {
  if (m_pNotify) m_pNotify->OnSocketRecvOneOrMore();
}

void CSocketClient::RaiseError() {
  if (m_pNotify) m_pNotify->OnSocketError();
}

void CSocketClient::CallbackThreadMain() {
  OnMainThreadStart();
  while (!m_uiMainStop) {
    const uint32_t seen = m_MainWake.Count();  // a wake during this look ends the pause at once
    if (HasSocket() && m_eError != ESENone) {
      const bool wasConnected = m_eState == ESSConnected;
      DisConnect();
      // what arrived before the close goes to the owner first
      if (wasConnected && m_RecvStream.GetValidDataLength() > 0) RaiseRecvOneOrMore();
      RaiseError();
    } else if (m_eState == ESSConnected) {
      if (!IsRWThreadRunning()) {
        RaiseConnected();
        StartRWThread();
      } else if (m_RecvStream.GetValidDataLength() > 0) {
        RaiseRecvOneOrMore();
      }
    }
    PauseMain(seen);
  }
  OnMainThreadEnd();
}

void CSocketClient::CallbackThreadConnect() {
  if (!HasSocket()) {
    SetSocketError(ESEBadParam);
    return;
  }
  // Not m_ConnLock: DisConnect holds it while it waits for this thread to end.
  CProxyInfo proxy;
  {
    std::lock_guard<std::mutex> g(m_ProxyLock);
    proxy = m_Proxy;
  }
  switch (proxy.m_iProxyType) {
    case CProxyInfo::EPTHttp: CallbackThreadConnectByHttpProxy(); break;
    case CProxyInfo::EPTSock4: CallbackThreadConnectBySock4Proxy(); break;
    case CProxyInfo::EPTSock5: CallbackThreadConnectBySock5Proxy(); break;
    default: CallbackThreadConnectDirect(); break;
  }
}

void CSocketClient::CallbackThreadConnectDirect() {
  if (ConnectServerWithExitFlag(m_StrServerHost, m_iServerPort, m_uiConnectStop, 1)) {
    SetConnectedIfStillWanted();
    if (m_eState == ESSConnected) OnDirectConnected();
  } else if (m_bQuietConnectFailure && m_eError == ESENone) {
    CloseSocket();
  }
}

void CSocketClient::CallbackThreadRW() {
  if (!HasSocket()) {
    SetSocketError(ESEBadParam);
    return;
  }
  while (!m_uiRWStop) {
    bool sendEmpty = true;
    // looked at without the lock first: an owner's Send holds it while it sends, and
    // waiting for it only to find the stream empty costs two thread switches
    if (m_SendStream.GetValidDataLength() > 0 && m_SendStream.Lock()) {
      long valid = m_SendStream.GetValidDataLength();
      if (valid > 0) {
        sendEmpty = false;
        long sent = SendDataWithExitFlag(m_SendStream.Ptr(), valid, m_uiRWStop, 1, 1);
        if (sent > 0 && !m_SendStream.Skip(sent)) {
          SetSocketError(ESESendStream);
          m_SendStream.UnLock();
          return;
        }
      }
      m_SendStream.UnLock();
    }
    long room = m_RecvStream.GetWritableDataLength();
    if (room < 0) {
      SetSocketError(ESERecvStream);
      return;
    }
    if (room > 0) {
      long want = room < m_iRecvBufferSize ? room : m_iRecvBufferSize;
      long got = RecvDataWithExitFlag(want, m_pRecvBuffer, m_uiRWStop, 1, 1);
      if (got < 0) return;
      if (got > 0) {
        if (m_RecvStream.Write(m_pRecvBuffer, got, 0) != got) {
          SetSocketError(ESERecvStream);
          return;
        }
        OnBytesReceived();
        WakeMain();
      }
    } else if (sendEmpty) {
      SleepOneMs();  // the owner has not read the receive stream yet
    }
    if (m_uiRWStop) break;
  }
}

// ---- primitives ----

unsigned long CSocketClient::ConnectServerWithExitFlag(const CString& host, long port,
                                                       std::atomic<unsigned long>& stopFlag,
                                                       unsigned long withTimeOut) {
  int fd = GetSocketHandle();
  if (fd < 0) {
    SetSocketError(ESEBadParam);
    return 0;
  }
  uint32_t address = 0;
  bool resolved;
  if (m_bResolveNames) {
    resolved = ResolveHostAddress(host, address);
  } else {
    char text[256];
    resolved = WideToNarrow(host, text, sizeof text) && ::inet_pton(AF_INET, text, &address) == 1;
  }
  if (!resolved) {
    if (!m_bQuietConnectFailure) SetSocketError(ESEBadParam);
    return 0;
  }
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    SetSocketError(ESEBadParam);
    return 0;
  }
  auto fail = [&](E_SocketError e) -> unsigned long {
    if (!m_bQuietConnectFailure) SetSocketError(e);
    return 0;
  };
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = address;
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return 1;
  if (errno != EINPROGRESS && errno != EINTR) return fail(ESEConnect);
  DWORD start = Now();
  if (stopFlag) return 0;
  for (;;) {
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, 1);
    if (r < 0 && errno != EINTR) return fail(ESEConnect);
    if (r > 0) {
      // writable or failed: the outcome is in SO_ERROR, at once
      int err = 0;
      socklen_t len = sizeof err;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return fail(ESEConnect);
      if (p.revents & (POLLOUT)) return 1;
      return fail(ESEConnect);
    }
    if (stopFlag) return 0;
    // the limit counts only after a wait that brought no outcome
    if (withTimeOut && Now() - start >= kWaitLimitMs) return fail(ESEConnectTimeOut);
  }
}

long CSocketClient::SendDataWithExitFlag(const signed char* data, long len, std::atomic<unsigned long>& stopFlag,
                                         unsigned long withTimeOut, unsigned long singlePass) {
  if (!data || len < 0) {
    SetSocketError(ESEBadParam);
    return 0;
  }
  int fd = GetSocketHandle();
  DWORD lastProgress = Now();
  long remaining = len;
  if (stopFlag) return 0;
  while (remaining > 0) {
    // The send time is the moment the send starts, recorded before the bytes can
    // reach the peer: whoever has seen the peer get them (or has its answer)
    // also sees the time, and a later stamp never makes an old send look new.
    DWORD attempt = Now();
    DWORD before = m_uiTimeLastSend.exchange(attempt);
    ssize_t n = ::send(fd, data + (len - remaining), static_cast<size_t>(remaining), MSG_NOSIGNAL);
    if (n > 0) {
      remaining -= static_cast<long>(n);
      lastProgress = Now();
      if (singlePass) break;
      SleepOneMs();
    } else {
      m_uiTimeLastSend.compare_exchange_strong(attempt, before);  // nothing went out
      if (n < 0 && !WouldBlock(errno)) {
        SetSocketError(ESESend);
        return 0;
      }
      if (singlePass) break;
      SleepOneMs();
      // the limit counts from the last progress, checked only after a wait that made none
      if (withTimeOut && Now() - lastProgress >= kWaitLimitMs) {
        SetSocketError(ESESendTimeOut);
        return -1;
      }
    }
    if (stopFlag) break;
  }
  return len - remaining;
}

long CSocketClient::RecvDataWithExitFlag(long size, signed char* buffer, std::atomic<unsigned long>& stopFlag,
                                         unsigned long withTimeOut, unsigned long singlePass) {
  if (size == 0) return 0;
  if (!buffer || size < 0) {
    SetSocketError(ESEBadParam);
    return -1;
  }
  int fd = GetSocketHandle();
  DWORD lastProgress = Now();
  long remaining = size;
  if (stopFlag) return 0;
  while (remaining > 0) {
    // a queued request ends the wait too (its wake is taken here)
    pollfd p[2] = {{fd, POLLIN, 0}, {m_iWakeFd, POLLIN, 0}};
    int r = ::poll(p, m_iWakeFd >= 0 ? 2 : 1, 10);
    if (r < 0 && errno != EINTR) {
      SetSocketError(ESEClosed);
      return -1;
    }
    bool gotSome = false;
    if (r > 0 && m_iWakeFd >= 0 && (p[1].revents & POLLIN)) {
      uint64_t count;
      ssize_t n = ::read(m_iWakeFd, &count, sizeof count);
      (void)n;
      if (singlePass && !(p[0].revents & (POLLIN | POLLHUP | POLLERR))) break;
    }
    if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t n = ::recv(fd, buffer + (size - remaining), static_cast<size_t>(remaining), 0);
      if (n == 0) {
        SetSocketError(ESEClosed);
        return -1;
      }
      if (n > 0) {
        remaining -= static_cast<long>(n);
        lastProgress = Now();
        m_uiTimeLastRecv = lastProgress;
        gotSome = true;
        if (singlePass) break;
        SleepOneMs();
      } else if (!WouldBlock(errno)) {
        SetSocketError(ESERecv);
        return -1;
      }
    }
    if (!gotSome) {
      if (singlePass) break;
      SleepOneMs();
      if (withTimeOut && Now() - lastProgress >= kWaitLimitMs) {
        SetSocketError(ESERecvTimeOut);
        return -1;
      }
    }
    if (stopFlag) break;
  }
  return size - remaining;
}

// ---- proxy handshakes ----

int CSocketClient::ParseHttpProxyAnswer(const char* data, size_t length, size_t* pHeadEnd) {
  if (!data) return -1;
  const std::string_view text(data, length);
  const size_t crlf = text.find("\r\n\r\n"), lf = text.find("\n\n");
  size_t end;
  if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf + 2 <= lf)) end = crlf + 4;
  else if (lf != std::string_view::npos) end = lf + 2;
  else return -1;
  if (pHeadEnd) *pHeadEnd = end;
  // the status line leads the answer; a header saying 200 does not count
  for (std::string_view ok : {std::string_view("HTTP/1.0 200"), std::string_view("HTTP/1.1 200")})
    if (text.substr(0, ok.size()) == ok) {
      const char after = text.size() > ok.size() ? text[ok.size()] : '\0';
      return after == ' ' || after == '\r' || after == '\n' ? 1 : 0;
    }
  return 0;
}

bool CSocketClient::Socks4Granted(const unsigned char* reply) { return reply && reply[0] == 0x00 && reply[1] == 0x5A; }

long CSocketClient::Socks5ReplyLength(const unsigned char* reply, size_t have) {
  if (!reply || have < 4) return 0;
  if (reply[0] != 0x05 || reply[1] != 0x00) return -1;
  switch (reply[3]) {
    case 0x01: return 4 + 4 + 2;
    case 0x04: return 4 + 16 + 2;
    case 0x03: return have < 5 ? 0 : 4 + 1 + reply[4] + 2;
    default: return -1;
  }
}

bool CSocketClient::ProxyTextsUsable() {
  // Texts with control characters could change what the proxy is told: refused
  // before anything is sent.
  if (HasControlChars(m_Proxy.m_StrProxyHost) || HasControlChars(m_StrServerHost) ||
      HasControlChars(m_Proxy.m_StrUserName) || HasControlChars(m_Proxy.m_StrUserPwd)) {
    SetSocketError(ESEBadParam);
    return false;
  }
  return true;
}

bool CSocketClient::ConnectToProxy() {
  if (ConnectServerWithExitFlag(m_Proxy.m_StrProxyHost, m_Proxy.m_iProxyPort, m_uiConnectStop, 1)) return true;
  if (m_bQuietConnectFailure && m_eError == ESENone) CloseSocket();
  return false;
}

void CSocketClient::CallbackThreadConnectByHttpProxy() {
  if (m_uiConnectStop || !ProxyTextsUsable() || !ConnectToProxy() || m_uiConnectStop) return;
  char host[256];
  if (!WideToNarrow(m_StrServerHost, host, sizeof host)) {
    SetSocketError(ESEBadParam);
    return;
  }
  std::string req = std::string("CONNECT ") + host + ":" + std::to_string(m_iServerPort) +
                    " HTTP/1.1\r\nAccept: */*\r\nUser-Agent: Mozilla/4.0\r\nContent-Type: text/html\r\n"
                    "Proxy-Connection: Keep-Alive\r\nContent-length: 0\r\n";
  if (!m_Proxy.m_StrUserName.IsEmpty()) {
    char user[256], pwd[256];
    if (!WideToNarrow(m_Proxy.m_StrUserName, user, sizeof user) || !WideToNarrow(m_Proxy.m_StrUserPwd, pwd, sizeof pwd)) {
      SetSocketError(ESEBadParam);
      return;
    }
    std::string joined = std::string(user) + ":" + pwd;
    std::string code = EncodeBase64(joined);
    std::memset(user, 0, sizeof user);
    std::memset(pwd, 0, sizeof pwd);
    req += "Proxy-Authorization:Basic " + code + "\r\n";
  }
  req += "\r\n";
  if (m_uiConnectStop) return;
  long sent = SendDataWithExitFlag(reinterpret_cast<const signed char*>(req.data()), static_cast<long>(req.size()),
                                   m_uiConnectStop, 1, 0);
  if (sent != static_cast<long>(req.size())) return;

  char answer[1024] = {};
  long got = 0;
  bool success = false;
  size_t headerEnd = std::string::npos;
  DWORD lastProgress = Now();
  for (;;) {
    if (m_uiConnectStop) return;
    if (got >= static_cast<long>(sizeof answer)) {
      SetSocketError(ESEProxy);
      return;
    }
    long n = RecvDataWithExitFlag(static_cast<long>(sizeof answer) - got, reinterpret_cast<signed char*>(answer) + got,
                                  m_uiConnectStop, 1, 1);
    if (n < 0) return;
    if (n == 0) {
      if (Now() - lastProgress >= kWaitLimitMs) {
        SetSocketError(ESERecvTimeOut);
        return;
      }
      SleepOneMs();
      continue;
    }
    lastProgress = Now();
    got += n;
    const int state = ParseHttpProxyAnswer(answer, static_cast<size_t>(got), &headerEnd);
    if (state >= 0) {
      success = state == 1;
      break;
    }
    SleepOneMs();
  }
  if (!success) {
    SetSocketError(ESEProxy);
    return;
  }
  // bytes of the server that came behind the proxy's answer belong to the owner
  if (static_cast<long>(headerEnd) < got &&
      m_RecvStream.Write(reinterpret_cast<signed char*>(answer) + headerEnd, got - static_cast<long>(headerEnd), 0) < 0) {
    SetSocketError(ESERecvStream);
    return;
  }
  SetConnectedIfStillWanted();
}

void CSocketClient::CallbackThreadConnectBySock4Proxy() {
  if (m_uiConnectStop || !ProxyTextsUsable() || !ConnectToProxy() || m_uiConnectStop) return;
  uint32_t address = 0;
  if (!ResolveHostAddress(m_StrServerHost, address)) {
    SetSocketError(ESEBadParam);
    return;
  }
  uint16_t port = htons(static_cast<uint16_t>(m_iServerPort));
  unsigned char req[9] = {0x04, 0x01};
  std::memcpy(req + 2, &port, 2);
  std::memcpy(req + 4, &address, 4);
  req[8] = 0;
  if (SendDataWithExitFlag(reinterpret_cast<signed char*>(req), 9, m_uiConnectStop, 1, 0) != 9) return;
  unsigned char reply[8] = {};
  if (RecvDataWithExitFlag(8, reinterpret_cast<signed char*>(reply), m_uiConnectStop, 1, 0) != 8) return;
  if (Socks4Granted(reply))
    SetConnectedIfStillWanted();
  else
    SetSocketError(ESEProxy);
}

void CSocketClient::CallbackThreadConnectBySock5Proxy() {
  if (m_uiConnectStop || !ProxyTextsUsable() || !ConnectToProxy() || m_uiConnectStop) return;
  bool withUser = !m_Proxy.m_StrUserName.IsEmpty();
  unsigned char hello[3] = {0x05, 0x01, static_cast<unsigned char>(withUser ? 0x02 : 0x00)};
  if (SendDataWithExitFlag(reinterpret_cast<signed char*>(hello), 3, m_uiConnectStop, 1, 0) != 3) return;
  unsigned char method[2] = {};
  if (RecvDataWithExitFlag(2, reinterpret_cast<signed char*>(method), m_uiConnectStop, 1, 0) != 2) return;
  if (method[0] != 0x05 || (method[1] != 0x00 && method[1] != 0x02)) {
    SetSocketError(ESEProxy);
    return;
  }
  if (method[1] == 0x02) {
    if (m_Proxy.m_StrUserName.GetLength() > 100 || m_Proxy.m_StrUserPwd.GetLength() > 100) {
      SetSocketError(ESEProxy);
      return;
    }
    std::string user = Utf8(m_Proxy.m_StrUserName), pwd = Utf8(m_Proxy.m_StrUserPwd);
    if (user.size() > 255 || pwd.size() > 255) {
      SetSocketError(ESEProxy);
      return;
    }
    std::string sub;
    sub += '\x01';
    sub += static_cast<char>(user.size());
    sub += user;
    sub += static_cast<char>(pwd.size());
    sub += pwd;
    long sent = SendDataWithExitFlag(reinterpret_cast<const signed char*>(sub.data()), static_cast<long>(sub.size()),
                                     m_uiConnectStop, 1, 0);
    std::fill(sub.begin(), sub.end(), '\0');
    std::fill(pwd.begin(), pwd.end(), '\0');
    if (sent != static_cast<long>(sub.size())) return;
    unsigned char status[2] = {};
    if (RecvDataWithExitFlag(2, reinterpret_cast<signed char*>(status), m_uiConnectStop, 1, 0) != 2) return;
    if (status[0] != 0x01 || status[1] != 0x00) {
      SetSocketError(ESEProxy);
      return;
    }
  }
  uint32_t address = 0;
  if (!ResolveHostAddress(m_StrServerHost, address)) {
    SetSocketError(ESEBadParam);
    return;
  }
  uint16_t port = htons(static_cast<uint16_t>(m_iServerPort));
  unsigned char req[10] = {0x05, 0x01, 0x00, 0x01};
  std::memcpy(req + 4, &address, 4);
  std::memcpy(req + 8, &port, 2);
  if (SendDataWithExitFlag(reinterpret_cast<signed char*>(req), 10, m_uiConnectStop, 1, 0) != 10) return;
  // The reply's length depends on its address type: 4 head bytes, the bound
  // address (4, 1 + n or 16 bytes), 2 port bytes.
  unsigned char reply[4 + 1 + 255 + 2] = {};
  long have = 4;
  if (RecvDataWithExitFlag(4, reinterpret_cast<signed char*>(reply), m_uiConnectStop, 1, 0) != 4) return;
  long whole = Socks5ReplyLength(reply, 4);
  if (whole == 0) {
    if (RecvDataWithExitFlag(1, reinterpret_cast<signed char*>(reply + 4), m_uiConnectStop, 1, 0) != 1) return;
    have = 5;
    whole = Socks5ReplyLength(reply, 5);
  }
  if (whole < 0) {
    SetSocketError(ESEProxy);
    return;
  }
  const long rest = whole - have;
  if (RecvDataWithExitFlag(rest, reinterpret_cast<signed char*>(reply + have), m_uiConnectStop, 1, 0) != rest) return;
  SetConnectedIfStillWanted();
}
