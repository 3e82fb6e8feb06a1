// check-includes: off (system headers first: Sockets.h names fd_set as a macro)
#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "Sockets.h"

namespace {

struct WsaError {
  bool explicitSet = false;
  int value = 0;
  int errnoAtSet = 0;
};
thread_local WsaError t_wsa;

// Sockets whose non-blocking connect has not been seen to succeed.
std::mutex g_connectMu;
std::set<int>& Connecting() {
  static std::set<int> s;
  return s;
}

void SetConnecting(int fd, bool on) {
  std::lock_guard<std::mutex> g(g_connectMu);
  if (on)
    Connecting().insert(fd);
  else
    Connecting().erase(fd);
}

bool IsConnecting(int fd) {
  std::lock_guard<std::mutex> g(g_connectMu);
  return Connecting().count(fd) != 0;
}

int Fd(SOCKET s) { return static_cast<int>(s); }

// A failing call answers from errno again: an error set by hand before is
// not kept when errno happens to hold the value it had then.
int Fail() {
  t_wsa.explicitSet = false;
  return SOCKET_ERROR;
}

// A failure of the layer's own, with its errno.
int Fail(int err) {
  errno = err;
  return Fail();
}

int Result(long r) { return r < 0 ? Fail() : static_cast<int>(r); }

}  // namespace

namespace qtsock {

int WsaErrorFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN:
    case EINPROGRESS: return WSAEWOULDBLOCK;  // Winsock's answer to a connect in progress
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETOOMANYREFS: return WSAETOOMANYREFS;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ELOOP: return WSAELOOP;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case ENOTEMPTY: return WSAENOTEMPTY;
    default: return WSAEINVAL;
  }
}

}  // namespace qtsock

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  if (lpWSAData) {
    std::memset(lpWSAData, 0, sizeof *lpWSAData);
    lpWSAData->wVersion = wVersionRequested;
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(lpWSAData->szDescription, "BSD sockets");
    std::strcpy(lpWSAData->szSystemStatus, "Running");
  }
  return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError() {
  if (t_wsa.explicitSet && errno == t_wsa.errnoAtSet) return t_wsa.value;
  t_wsa.explicitSet = false;
  return qtsock::WsaErrorFromErrno(errno);
}

void WSASetLastError(int iError) {
  t_wsa.explicitSet = true;
  t_wsa.value = iError;
  t_wsa.errnoAtSet = errno;
}

int closesocket(SOCKET s) {
  SetConnecting(Fd(s), false);
  return Result(::close(Fd(s)));
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
  int fd = Fd(s);
  if (argp == nullptr) return Fail(EFAULT);
  if (static_cast<unsigned long>(cmd) == static_cast<unsigned long>(FIONBIO)) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return Fail();
    flags = *argp ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return Result(::fcntl(fd, F_SETFL, flags));
  }
  if (static_cast<unsigned long>(cmd) == static_cast<unsigned long>(FIONREAD)) {
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) < 0) return Fail();
    *argp = static_cast<u_long>(n);
    return 0;
  }
  return Fail(EINVAL);
}

int connect(SOCKET s, const struct sockaddr* name, int namelen) {
  int fd = Fd(s);
  int r = ::connect(fd, name, static_cast<socklen_t>(namelen));
  int e = errno;
  SetConnecting(fd, r < 0 && e == EINPROGRESS);
  errno = e;
  return Result(r);
}

SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen) {
  socklen_t len = addrlen ? static_cast<socklen_t>(*addrlen) : 0;
  int fd = ::accept4(Fd(s), addr, addrlen ? &len : nullptr, SOCK_CLOEXEC);
  if (fd < 0) {
    Fail();
    return INVALID_SOCKET;
  }
  SetConnecting(fd, false);
  if (addrlen) *addrlen = static_cast<int>(len);
  return static_cast<SOCKET>(fd);
}

int send(SOCKET s, const void* buf, int len, int flags) {
  if (len < 0) return Fail(EINVAL);
  return Result(::send(Fd(s), buf, static_cast<size_t>(len), flags | MSG_NOSIGNAL));
}

int sendto(SOCKET s, const void* buf, int len, int flags, const struct sockaddr* to, int tolen) {
  if (len < 0) return Fail(EINVAL);
  return Result(::sendto(Fd(s), buf, static_cast<size_t>(len), flags | MSG_NOSIGNAL, to, static_cast<socklen_t>(tolen)));
}

int recvfrom(SOCKET s, void* buf, int len, int flags, struct sockaddr* from, int* fromlen) {
  if (len < 0) return Fail(EINVAL);
  socklen_t l = fromlen ? static_cast<socklen_t>(*fromlen) : 0;
  ssize_t r = ::recvfrom(Fd(s), buf, static_cast<size_t>(len), flags, from, fromlen ? &l : nullptr);
  if (r >= 0 && fromlen) *fromlen = static_cast<int>(l);
  return Result(r);
}

int getsockname(SOCKET s, struct sockaddr* name, int* namelen) {
  if (namelen == nullptr) return Fail(EFAULT);
  socklen_t l = static_cast<socklen_t>(*namelen);
  int r = ::getsockname(Fd(s), name, &l);
  if (r == 0) *namelen = static_cast<int>(l);
  return Result(r);
}

int getpeername(SOCKET s, struct sockaddr* name, int* namelen) {
  if (namelen == nullptr) return Fail(EFAULT);
  socklen_t l = static_cast<socklen_t>(*namelen);
  int r = ::getpeername(Fd(s), name, &l);
  if (r == 0) *namelen = static_cast<int>(l);
  return Result(r);
}

int getsockopt(SOCKET s, int level, int optname, void* optval, int* optlen) {
  if (optval == nullptr || optlen == nullptr) return Fail(EFAULT);
  int fd = Fd(s);
  if (level == SOL_SOCKET && (optname == SO_RCVTIMEO || optname == SO_SNDTIMEO) &&
      *optlen >= static_cast<int>(sizeof(DWORD))) {
    struct timeval tv;
    socklen_t l = sizeof tv;
    if (::getsockopt(fd, level, optname, &tv, &l) != 0) return Fail();
    DWORD ms = static_cast<DWORD>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
    std::memcpy(optval, &ms, sizeof ms);
    *optlen = sizeof ms;
    return 0;
  }
  socklen_t l = static_cast<socklen_t>(*optlen);
  if (::getsockopt(fd, level, optname, optval, &l) != 0) return Fail();
  *optlen = static_cast<int>(l);
  if (level == SOL_SOCKET && optname == SO_ERROR && l >= sizeof(int)) {
    int e;
    std::memcpy(&e, optval, sizeof e);
    if (e != 0) SetConnecting(fd, false);  // the pending error is taken
    e = qtsock::WsaErrorFromErrno(e);
    std::memcpy(optval, &e, sizeof e);
  }
  return 0;
}

int setsockopt(SOCKET s, int level, int optname, const void* optval, int optlen) {
  int fd = Fd(s);
  if (level == SOL_SOCKET && (optname == SO_RCVTIMEO || optname == SO_SNDTIMEO) && optval &&
      optlen == static_cast<int>(sizeof(DWORD))) {
    DWORD ms;
    std::memcpy(&ms, optval, sizeof ms);
    struct timeval tv;
    tv.tv_sec = ms / 1000;
    tv.tv_usec = static_cast<suseconds_t>(ms % 1000) * 1000;
    return Result(::setsockopt(fd, level, optname, &tv, sizeof tv));
  }
  return Result(::setsockopt(fd, level, optname, optval, static_cast<socklen_t>(optlen)));
}

struct hostent* qtsock_gethostbyname(const char* name) {
  thread_local struct hostent entry;
  thread_local std::vector<char> buf(1024);
  if (name == nullptr) {
    WSASetLastError(WSAEFAULT);
    return nullptr;
  }
  for (;;) {
    struct hostent* result = nullptr;
    int herr = 0;
    int r = ::gethostbyname_r(name, &entry, buf.data(), buf.size(), &result, &herr);
    if (r == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (r == 0 && result != nullptr) return result;
    int code = WSAHOST_NOT_FOUND;
    if (herr == TRY_AGAIN) code = WSATRY_AGAIN;
    if (herr == NO_RECOVERY) code = WSANO_RECOVERY;
    if (herr == NO_DATA) code = WSANO_DATA;
    WSASetLastError(code);
    return nullptr;
  }
}

// ---- fd_set and select -----------------------------------------------------------------------

int qtsock_FdIsSet(SOCKET s, const qt_fd_set* set) {
  if (set == nullptr) return 0;
  for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

void qtsock_FdSet(SOCKET s, qt_fd_set* set) {
  if (set == nullptr || qtsock_FdIsSet(s, set)) return;
  if (set->fd_count < FD_SETSIZE) set->fd_array[set->fd_count++] = s;
}

void qtsock_FdClr(SOCKET s, qt_fd_set* set) {
  if (set == nullptr) return;
  for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
    if (set->fd_array[i] != s) continue;
    std::memmove(&set->fd_array[i], &set->fd_array[i + 1], (set->fd_count - i - 1) * sizeof(SOCKET));
    --set->fd_count;
    return;
  }
}

int select(int, qt_fd_set* readfds, qt_fd_set* writefds, qt_fd_set* exceptfds, const struct timeval* timeout) {
  std::vector<pollfd> fds;
  auto add = [&](qt_fd_set* set, short events) {
    if (set == nullptr) return;
    if (set->fd_count > FD_SETSIZE) set->fd_count = FD_SETSIZE;
    for (u_int i = 0; i < set->fd_count; ++i) {
      int fd = Fd(set->fd_array[i]);
      bool found = false;
      for (auto& p : fds) {
        if (p.fd == fd) {
          p.events |= events;
          found = true;
        }
      }
      if (!found) fds.push_back(pollfd{fd, events, 0});
    }
  };
  add(readfds, POLLIN);
  add(writefds, POLLOUT);
  add(exceptfds, POLLPRI);
  if (fds.empty()) return Fail(EINVAL);
  for (auto& p : fds) {
    if (p.fd < 0) return Fail(ENOTSOCK);
  }
  using Clock = std::chrono::steady_clock;
  int64_t waitMs = -1;
  if (timeout) waitMs = static_cast<int64_t>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
  int n;
  for (;;) {
    int ms = -1;
    if (waitMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      ms = left < 0 ? 0 : static_cast<int>(left > INT32_MAX ? INT32_MAX : left);
    }
    n = ::poll(fds.data(), fds.size(), ms);
    if (n >= 0 || errno != EINTR) break;
  }
  if (n < 0) return Fail();
  for (auto& p : fds) {
    if (p.revents & POLLNVAL) return Fail(ENOTSOCK);
  }
  int count = 0;
  auto keep = [&](qt_fd_set* set, int kind) {
    if (set == nullptr) return;
    u_int out = 0;
    for (u_int i = 0; i < set->fd_count; ++i) {
      int fd = Fd(set->fd_array[i]);
      short rev = 0;
      for (auto& p : fds)
        if (p.fd == fd) rev = p.revents;
      bool failedConnect = false;
      if (IsConnecting(fd)) {
        if (rev & (POLLERR | POLLHUP))
          failedConnect = true;  // Winsock: exceptfds, neither readable nor writable
        else if (rev & POLLOUT)
          SetConnecting(fd, false);  // connected
      }
      bool ready = false;
      if (kind == 0) ready = !failedConnect && (rev & (POLLIN | POLLHUP | POLLERR));
      if (kind == 1) ready = !failedConnect && (rev & POLLOUT);
      if (kind == 2) ready = failedConnect || (rev & POLLPRI);
      if (ready) set->fd_array[out++] = set->fd_array[i];
    }
    set->fd_count = out;
    count += static_cast<int>(out);
  };
  keep(readfds, 0);
  keep(writefds, 1);
  keep(exceptfds, 2);
  return count;
}
