#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace peers {

namespace {
void SleepRealMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A socket bound to 127.0.0.1:port (0: one the system picks), not yet listening; -1 on failure.
int BoundSocket(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Lets FollowOffLine bind the same port again while connections accepted on it still linger.
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::SetSplit(size_t chunk, int pauseMs) {
  splitChunk_ = chunk;
  splitPauseMs_ = pauseMs;
}

void LoopbackServer::SetCoalesce(int count) { coalesce_ = count; }

void LoopbackServer::CloseAfterBytes(long bytes) { closeAfter_ = bytes; }

bool LoopbackServer::Start() {
  listenFd_ = BoundSocket(0);
  if (listenFd_ < 0) return false;
  if (::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  stopping_ = false;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void LoopbackServer::Stop() {
  if (stopping_.exchange(true)) return;
  {
    std::lock_guard<std::mutex> g(fdMutex_);
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
  }
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    listenFd_ = -1;
  }
  std::vector<std::thread> threads;
  {
    // With the accept thread joined, conns_ and connThreads_ grow no more. The threads are moved
    // out and joined without mutex_, because they take it to log their bytes and a join under it
    // could hang.
    std::lock_guard<std::mutex> g(mutex_);
    for (auto& c : conns_)
      if (c->fd_ >= 0) ::shutdown(c->fd_, SHUT_RDWR);
    threads.swap(connThreads_);
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
  // Closed only after the joins, so no connection thread can touch a descriptor number the system
  // has given out again.
  std::lock_guard<std::mutex> g(mutex_);
  for (auto& c : conns_) {
    if (c->fd_ >= 0) ::close(c->fd_);
    c->fd_ = -1;
  }
  conns_.clear();
}

// Only posts the wish; the accept thread carries it out in FollowOffLine while this call polls for
// the outcome. False when the server is not running, the change failed or time ran out.
bool LoopbackServer::SetOffLine(bool on) {
  if (!acceptThread_.joinable() || stopping_) return false;
  switchFailed_ = false;
  wantOffLine_ = on;
  return WaitFor([&] { return offLine_ == on || switchFailed_; }) && offLine_ == on;
}

void LoopbackServer::FollowOffLine() {
  const bool want = wantOffLine_;
  if (want == offLine_) return;
  if (want) {
    CloseClients();
    // the listener goes first: the port cannot be bound again while something listens on it
    std::lock_guard<std::mutex> g(fdMutex_);
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = BoundSocket(port_);
    offLine_ = true;
    return;
  }
  std::lock_guard<std::mutex> g(fdMutex_);
  // The bind on the way off the line may have failed and left -1, so it is tried once more.
  if (listenFd_ < 0) listenFd_ = BoundSocket(port_);
  if (listenFd_ >= 0 && ::listen(listenFd_, 16) == 0) {
    offLine_ = false;
  } else {
    // Takes the wish back, so the next round finds nothing to do instead of retrying, and lets
    // SetOffLine stop waiting.
    wantOffLine_ = true;
    switchFailed_ = true;
  }
}

void LoopbackServer::AcceptLoop() {
  while (!stopping_) {
    FollowOffLine();
    if (offLine_) {
      SleepRealMs(20);
      continue;
    }
    // A short poll rather than a blocking accept, so a stop or an off-line wish is noticed within
    // about 20 ms without a client.
    pollfd p{listenFd_, POLLIN, 0};
    int r = ::poll(&p, 1, 20);
    if (r <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_) break;
      continue;
    }
    // Without this the system could hold small writes back and join the pieces SetSplit means to
    // keep apart.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ++accepted_;
    if (drop_) {
      ::close(fd);
      continue;
    }
    // The index is the place of this connection's logs, so both vectors grow together and before
    // its thread starts. The lock covers them because growing may move strings another thread is
    // appending to.
    std::lock_guard<std::mutex> g(mutex_);
    auto c = std::make_shared<Connection>(*this, fd, static_cast<int>(received_.size()));
    received_.emplace_back();
    sent_.emplace_back();
    conns_.push_back(c);
    connThreads_.emplace_back([this, c] { RunConnection(c); });
  }
}

void LoopbackServer::RunConnection(std::shared_ptr<Connection> c) {
  Serve(*c);
  c->Close();
}

void LoopbackServer::CloseClients() {
  std::lock_guard<std::mutex> g(mutex_);
  for (auto& c : conns_)
    if (c->Open()) c->Close();
}

int LoopbackServer::OpenConnections() const {
  std::lock_guard<std::mutex> g(mutex_);
  int n = 0;
  for (auto& c : conns_) n += c->Open() ? 1 : 0;
  return n;
}

// Works on a copy of the list without mutex_: fn may send, and SendRaw locks mutex_ itself. The
// shared pointers keep the connections alive even if Stop clears conns_ meanwhile.
void LoopbackServer::ForEachConnection(const std::function<void(Connection&)>& fn) {
  std::vector<std::shared_ptr<Connection>> open;
  {
    std::lock_guard<std::mutex> g(mutex_);
    for (auto& c : conns_)
      if (c->Open()) open.push_back(c);
  }
  for (auto& c : open) fn(*c);
}

std::string LoopbackServer::Received() const {
  std::lock_guard<std::mutex> g(mutex_);
  std::string all;
  for (auto& r : received_) all += r;
  return all;
}

std::string LoopbackServer::Sent() const {
  std::lock_guard<std::mutex> g(mutex_);
  std::string all;
  for (auto& s : sent_) all += s;
  return all;
}

std::vector<std::string> LoopbackServer::ReceivedPerConnection() const {
  std::lock_guard<std::mutex> g(mutex_);
  return received_;
}

bool LoopbackServer::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    SleepRealMs(2);
  }
  return true;
}

std::string LoopbackServer::GarbageBytes(size_t n) {
  std::string g(n, '\0');
  uint32_t x = 0x2545F491u;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    char b = static_cast<char>((x >> 16) & 0xFF);
    // never a protocol tag byte ('*' news, '@' quote) or a line break
    if (b == '*' || b == '@' || b == '\r' || b == '\n') b = 'G';
    g[i] = b;
  }
  return g;
}

// ---- Connection ----

bool LoopbackServer::Connection::ReadSome(std::string& out, int timeoutMs) {
  if (!readAhead_.empty()) {
    out += readAhead_;
    readAhead_.clear();
    return true;
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!owner_.stopping_ && Open()) {
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, 10);
    if (r < 0 && errno != EINTR) return false;
    if (r > 0) {
      char buf[16384];
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        closed_ = true;
        return false;
      }
      {
        std::lock_guard<std::mutex> g(owner_.mutex_);
        owner_.received_[index_].append(buf, static_cast<size_t>(n));
      }
      out.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= end) return true;  // nothing yet, still open
  }
  return false;
}

bool LoopbackServer::Connection::ReadExact(size_t n, std::string& out) {
  std::string got;
  // Emptied here so that ReadSome goes to the socket instead of handing back the same bytes. With
  // n = 22 and 30 bytes gathered, 22 go to out and 8 wait for the next read.
  got.swap(readAhead_);
  while (got.size() < n) {
    if (!ReadSome(got, 100)) return false;
  }
  out.append(got, 0, n);
  readAhead_ = got.substr(n);  // bytes of the next message
  return true;
}

bool LoopbackServer::Connection::SendRaw(const std::string& bytes) {
  std::lock_guard<std::recursive_mutex> sg(sendMutex_);
  size_t off = 0;
  while (off < bytes.size()) {
    if (!Open()) return false;
    // send may take only part of the bytes, so off advances by what it took. MSG_NOSIGNAL turns a
    // write to a closed connection into an error instead of a signal that ends the process.
    ssize_t n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      closed_ = true;
      return false;
    }
    {
      std::lock_guard<std::mutex> g(owner_.mutex_);
      owner_.sent_[index_].append(bytes.data() + off, static_cast<size_t>(n));
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

bool LoopbackServer::Connection::Send(const std::string& bytes) {
  std::lock_guard<std::recursive_mutex> sg(sendMutex_);
  if (owner_.silent_) return Open();
  int co = owner_.coalesce_;
  if (co > 1) {
    pending_ += bytes;
    // With a count of 3, the first two answers wait in pending_ and the third sends all three.
    if (++pendingCount_ < co) return Open();
    return Flush();
  }
  pending_ += bytes;
  return Flush();
}

bool LoopbackServer::Connection::Flush() {
  std::lock_guard<std::recursive_mutex> sg(sendMutex_);
  std::string bytes;
  bytes.swap(pending_);
  pendingCount_ = 0;
  if (bytes.empty()) return Open();
  SleepRealMs(owner_.delayMs_);
  long budget = owner_.closeAfter_;
  bool closeAfter = false;
  if (budget >= 0) {
    // Used up by this flush, so later ones are not cut. With a budget of 10 and 25 bytes pending,
    // 10 go out and the connection closes.
    owner_.closeAfter_ = -1;
    if (static_cast<size_t>(budget) < bytes.size()) bytes.resize(static_cast<size_t>(budget));
    closeAfter = true;
  }
  size_t chunk = owner_.splitChunk_;
  bool ok = true;
  if (chunk == 0) {
    ok = SendRaw(bytes);
  } else {
    for (size_t off = 0; ok && off < bytes.size(); off += chunk) {
      // Pauses between pieces only: 10 bytes with a chunk of 4 go as 4, 4 and 2 with two pauses.
      if (off) SleepRealMs(owner_.splitPauseMs_);
      ok = SendRaw(bytes.substr(off, chunk));
    }
  }
  if (closeAfter) {
    Close();
    return false;
  }
  return ok;
}

// Shuts down without closing: this wakes a thread blocked on the socket, while the descriptor
// number stays taken until Stop.
void LoopbackServer::Connection::Close() {
  if (closed_.exchange(true)) return;
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace peers
