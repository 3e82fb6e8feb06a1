/*
 * Runs one client connection through a proxy handshake and then relays bytes between the client
 * and the requested address. Serve picks the handshake by kind_; the handshake fills in host and
 * port and returns true only when Tunnel may follow. Tests steer it from other threads:
 * credentials and the recorded last-handshake values sit behind mutex_, while the answer and
 * damage switches are atomics. Damage touches only the server-to-client direction, never the
 * handshake or what the client sends.
 */
#include "ProxyPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

namespace peers {

// Packs three bytes into 24 bits and emits them as four 6-bit letters, so "Man" gives "TWFu". One
// or two leftover bytes are zero-filled and padded: "M" gives "TQ==", "Ma" gives "TWE=".
std::string Base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size, not i < size - 2, because the unsigned subtraction would wrap for
  // inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += t[v & 63];
  }
  if (i + 1 == in.size()) {
    uint32_t v = uint8_t(in[i]) << 16;
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Both values change under one lock, so a handshake copying them never pairs a new user with an
// old password. A handshake that has already taken its copy keeps the old pair.
void ProxyPeer::RequireCredentials(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> g(mutex_);
  user_ = user;
  password_ = password;
}

std::string ProxyPeer::LastHttpRequest() const {
  std::lock_guard<std::mutex> g(mutex_);
  return lastHttp_;
}
std::string ProxyPeer::LastUser() const {
  std::lock_guard<std::mutex> g(mutex_);
  return lastUser_;
}
std::string ProxyPeer::LastPassword() const {
  std::lock_guard<std::mutex> g(mutex_);
  return lastPassword_;
}
std::vector<uint8_t> ProxyPeer::LastSocksMethods() const {
  std::lock_guard<std::mutex> g(mutex_);
  return lastMethods_;
}
std::string ProxyPeer::LastDestination() const {
  std::lock_guard<std::mutex> g(mutex_);
  return lastDest_;
}

// The epoch is raised last: a tunnel that sees the new number also sees the new kind and offset,
// and restarts its byte count. The offset wraps within a block of 64, so 70 acts as 6.
void ProxyPeer::SetDamage(Damage d, size_t first) {
  damageFirst_ = first % 64;
  damage_ = d;
  ++damageEpoch_;
}

void ProxyPeer::Serve(Connection& c) {
  std::string host;
  int port = 0;
  bool ok = false;
  switch (kind_) {
    case Kind::Http: ok = ServeHttp(c, host, port); break;
    case Kind::Socks4: ok = ServeSocks4(c, host, port); break;
    case Kind::Socks5: ok = ServeSocks5(c, host, port); break;
  }
  // Refused and broken handshakes count too. One that fails before its address is parsed records
  // ":0" as destination.
  ++handshakes_;
  {
    std::lock_guard<std::mutex> g(mutex_);
    lastDest_ = host + ":" + std::to_string(port);
  }
  if (ok) Tunnel(c, host, port);
}

bool ProxyPeer::ServeHttp(Connection& c, std::string& host, int& port) {
  std::string req;
  while (req.find("\r\n\r\n") == std::string::npos) {
    if (!c.ReadSome(req, 100)) return false;
    // Caps a header that never reaches its blank line.
    if (req.size() > 8192) return false;
  }
  std::string user, pass;
  {
    std::lock_guard<std::mutex> g(mutex_);
    lastHttp_ = req;
    user = user_;
    pass = password_;
  }
  // "CONNECT host:port HTTP/1.1"
  if (req.compare(0, 8, "CONNECT ") != 0) return false;
  size_t sp = req.find(' ', 8);
  std::string target = req.substr(8, sp - 8);
  // The last colon separates the port, so colons inside the host stay with the host.
  size_t colon = target.rfind(':');
  if (colon == std::string::npos) return false;
  host = target.substr(0, colon);
  port = std::atoi(target.c_str() + colon + 1);

  bool authorised = true;
  if (!user.empty()) {
    authorised = false;
    size_t at = req.find("Proxy-Authorization:");
    if (at != std::string::npos) {
      size_t eol = req.find("\r\n", at);
      // 20 is the length of "Proxy-Authorization:".
      std::string v = req.substr(at + 20, eol - at - 20);
      while (!v.empty() && v.front() == ' ') v.erase(0, 1);
      if (v.compare(0, 6, "Basic ") == 0) v.erase(0, 6);
      while (!v.empty() && v.front() == ' ') v.erase(0, 1);
      // The expected pair is encoded and compared as text, so nothing from the client needs
      // decoding.
      authorised = v == Base64(user + ":" + pass);
    }
  }
  HttpAnswer a = httpAnswer_;
  // Auth407 refuses even correct credentials.
  if (!authorised || a == HttpAnswer::Auth407) {
    c.SendRaw("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"peer\"\r\nContent-Length: 0\r\n\r\n");
    return false;
  }
  if (a == HttpAnswer::OkNoBlankLine) {
    c.SendRaw("HTTP/1.1 200 OK\r\n");
    std::string rest;
    // Holds the connection open with the answer incomplete, discarding what the client sends,
    // until the client leaves or the peer stops.
    while (!Stopping() && c.Open() && c.ReadSome(rest, 100)) {
    }
    return false;
  }
  std::string ok = "HTTP/1.0 200 Connection established\r\nProxy-agent: peer\r\n\r\n";
  if (a == HttpAnswer::OkInPieces) {
    // Three-byte pieces make the client assemble the status line and blank line from several
    // reads.
    for (size_t i = 0; i < ok.size(); i += 3) {
      if (!c.SendRaw(ok.substr(i, 3))) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  return c.SendRaw(ok);
}

bool ProxyPeer::ServeSocks4(Connection& c, std::string& host, int& port) {
  std::string req;
  if (!c.ReadExact(8, req)) return false;
  // user id up to NUL
  std::string id;
  // The user id has no length prefix, so it is read bytewise to its NUL; left unread, it would be
  // taken for tunnel data.
  for (;;) {
    std::string b;
    if (!c.ReadExact(1, b)) return false;
    if (b[0] == '\0') break;
    id += b;
  }
  if (uint8_t(req[0]) != 4 || uint8_t(req[1]) != 1) return false;
  // Big-endian: bytes 1F 90 give 8080.
  port = (uint8_t(req[2]) << 8) | uint8_t(req[3]);
  char ip[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, req.data() + 4, ip, sizeof ip);
  host = ip;
  bool grant = socks4Grant_;
  // The explicit length keeps the NUL bytes, which would otherwise end the literal at once. 5A
  // grants, 5B rejects.
  std::string reply("\x00\x5A\x00\x00\x00\x00\x00\x00", 8);
  if (!grant) reply[1] = 0x5B;
  c.SendRaw(reply);
  return grant;
}

bool ProxyPeer::ServeSocks5(Connection& c, std::string& host, int& port) {
  std::string greet;
  if (!c.ReadExact(2, greet) || uint8_t(greet[0]) != 5) return false;
  std::string methods;
  if (!c.ReadExact(uint8_t(greet[1]), methods)) return false;
  std::string user, pass;
  {
    std::lock_guard<std::mutex> g(mutex_);
    lastMethods_.assign(methods.begin(), methods.end());
    user = user_;
    pass = password_;
  }
  // Exactly one method is acceptable: 0 (none) without a configured user, else 2 (user name and
  // password). A client not offering it gets FF.
  uint8_t want = user.empty() ? 0x00 : 0x02;
  if (methods.find(char(want)) == std::string::npos) {
    c.SendRaw(std::string("\x05\xFF", 2));
    return false;
  }
  c.SendRaw(std::string("\x05") + char(want));
  if (want == 0x02) {
    std::string h, u, p, plen;
    if (!c.ReadExact(2, h) || uint8_t(h[0]) != 1) return false;
    if (!c.ReadExact(uint8_t(h[1]), u) || !c.ReadExact(1, plen) || !c.ReadExact(uint8_t(plen[0]), p)) return false;
    {
      // Stored before the check, so rejected credentials can be inspected as well.
      std::lock_guard<std::mutex> g(mutex_);
      lastUser_ = u;
      lastPassword_ = p;
    }
    bool ok = u == user && p == pass;
    c.SendRaw(std::string("\x01") + (ok ? '\x00' : '\x01'));
    if (!ok) return false;
  }
  std::string req;
  if (!c.ReadExact(4, req) || uint8_t(req[0]) != 5 || uint8_t(req[1]) != 1) return false;
  std::string addr, pb;
  uint8_t atyp = uint8_t(req[3]);
  if (atyp == 1) {
    if (!c.ReadExact(4, addr)) return false;
    char ip[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, addr.data(), ip, sizeof ip);
    host = ip;
  } else if (atyp == 3) {
    std::string l;
    if (!c.ReadExact(1, l) || !c.ReadExact(uint8_t(l[0]), host)) return false;
  } else {
    return false;
  }
  if (!c.ReadExact(2, pb)) return false;
  port = (uint8_t(pb[0]) << 8) | uint8_t(pb[1]);
  bool refuse = socks5Refuse_;
  std::string reply("\x05\x00\x00", 3);
  if (refuse) reply[1] = 0x05;
  // The address type sets the reply's length: 10 bytes for IPv4, 21 for the 14-letter name, 22 for
  // IPv6. A refusal carries the same address fields.
  switch (socks5Atyp_.load()) {
    case 3: {
      std::string name = "localhost.peer";
      reply += '\x03';
      reply += char(name.size());
      reply += name;
      break;
    }
    case 4:
      reply += '\x04';
      reply += std::string(15, '\0') + '\x01';  // ::1
      break;
    default:
      reply += std::string("\x01\x7F\x00\x00\x01", 5);
      break;
  }
  reply += std::string("\x04\xD2", 2);  // bound port 1234
  // the reply goes out in two writes so a client reading a fixed size is caught
  c.SendRaw(reply.substr(0, 5));
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  c.SendRaw(reply.substr(5));
  return !refuse;
}

// Connects only to dotted IPv4 addresses or "localhost"; no other name is resolved. If connecting
// fails, the client has already been told the handshake succeeded, and tunnels_ stays unchanged.
void ProxyPeer::Tunnel(Connection& c, const std::string& host, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.c_str(), &a.sin_addr) != 1 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return;
  }
  ++tunnels_;
  // Seeded from port and tunnel number, so the same port and count reproduce the same garbage
  // sequence.
  std::mt19937 rng(static_cast<uint32_t>(port) * 7919u + static_cast<uint32_t>(tunnels_.load()));
  unsigned epoch = damageEpoch_;
  size_t damaged = 0;  // bytes passed since the damage was set
  while (!Stopping() && c.Open()) {
    pollfd p{fd, POLLIN, 0};
    // One thread serves both directions: it waits at most 5 ms for the server, then turns to the
    // client's bytes.
    if (::poll(&p, 1, 5) > 0) {
      char buf[16384];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      // Checked before damage_ is read, so the count restarts at the switch even in mid-tunnel.
      // With offset 63, bytes 63, 127, 191 and so on are flipped, however the reads are split.
      if (epoch != damageEpoch_) {
        epoch = damageEpoch_;
        damaged = 0;
      }
      const Damage d = damage_;
      for (ssize_t i = 0; i < n && d != Damage::None; ++i, ++damaged) {
        if (d == Damage::Garbage)
          buf[i] = static_cast<char>(rng());
        else if (damaged % 64 == damageFirst_)
          buf[i] = static_cast<char>(~buf[i]);
      }
      if (!c.SendRaw(std::string(buf, static_cast<size_t>(n)))) break;
    }
    std::string up;
    if (!c.ReadSome(up, 0)) break;
    // MSG_NOSIGNAL turns a write to a closed server into an error return instead of a SIGPIPE that
    // could end the process.
    if (!up.empty() && ::send(fd, up.data(), up.size(), MSG_NOSIGNAL) < 0) break;
  }
  ::close(fd);
}

}  // namespace peers
