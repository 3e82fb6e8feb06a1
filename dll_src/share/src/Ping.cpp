/*
 * Sends ICMP echo requests to an IPv4 host and reports the round trip and TTL of the latest
 * answer. Ping opens the socket and repeats a send and wait cycle; SendEchoRequest leaves the id
 * and sequence in members, against which RecvEchoReply checks what arrives, so each send must come
 * before its receive. The send time travels inside the packet and comes back with the reply, so no
 * table of pending requests is needed. A datagram ICMP socket is tried first and a raw one second,
 * and m_bDatagram tells the receiving side which form of data to expect.
 */
#include "Ping.h"

#include "AfxTime.h"
#include "Clock.h"

#include <netinet/ip.h>
#include <netinet/ip_icmp.h>

#include <atomic>
#include <cstring>

namespace {

// Shared by all CPing objects so that concurrent pings get different values; both counters wrap
// after 65535.
std::atomic<unsigned short> g_nextId{1};
std::atomic<unsigned short> g_nextSeq{1};

constexpr unsigned char kEchoReply = 0;
constexpr unsigned char kEchoRequest = 8;

}  // namespace

// One's complement checksum over 16-bit words, read through memcpy because the buffer need not be
// aligned.
unsigned short CPing::in_cksum(const unsigned short* pAddr, int iLength) {
  unsigned long sum = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pAddr);
  while (iLength > 1) {
    unsigned short w;
    std::memcpy(&w, p, 2);
    sum += w;
    p += 2;
    iLength -= 2;
  }
  if (iLength == 1) sum += *p;  // the last odd byte as the low byte of a word
  // Two folds are needed, as the first can carry again: 0x2FFFE folds to 0x10000, then to 0x10001,
  // whose low word 1 is inverted to 0xFFFE.
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<unsigned short>(~sum);
}

// Layout: type, code, checksum at 2, id at 4, sequence at 6, a zero at 8, the send tick at 9 and
// 32 filler bytes from 13. ParseEchoReply reads the same offsets.
int CPing::SendEchoRequest(SOCKET s, const sockaddr_in* pDest) {
  unsigned char req[kRequestSize] = {0};
  req[0] = kEchoRequest;
  req[1] = 0;
  m_lastId = g_nextId.fetch_add(1);
  m_lastSeq = g_nextSeq.fetch_add(1);
  std::memcpy(req + 4, &m_lastId, 2);
  std::memcpy(req + 6, &m_lastSeq, 2);
  req[8] = 0;
  DWORD sent = GetTickCount();
  std::memcpy(req + 9, &sent, 4);
  for (int i = 0; i < 32; ++i) req[13 + i] = static_cast<unsigned char>(0x20 + i);
  // The checksum covers the whole packet while its own field is still zero, so it must be computed
  // after all other fields are filled.
  unsigned short ck = in_cksum(reinterpret_cast<const unsigned short*>(req), kRequestSize);
  std::memcpy(req + 2, &ck, 2);
  return sendto(s, req, kRequestSize, 0, reinterpret_cast<const sockaddr*>(pDest), sizeof(sockaddr_in));
}

int CPing::WaitForEchoReply(SOCKET s, DWORD dwTimeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  auto real = std::chrono::duration_cast<std::chrono::microseconds>(qtclock::ToReal(dwTimeoutMs));
  timeval tv;
  // Whole seconds and the remainder are split because tv_usec must stay below one million: 1500000
  // microseconds become 1 s and 500000.
  tv.tv_sec = static_cast<time_t>(real.count() / 1000000);
  tv.tv_usec = static_cast<suseconds_t>(real.count() % 1000000);
  return select(0, &readable, nullptr, nullptr, &tv);
}

// Returns the send tick of the matching request, or 0 for a failed read or a packet that is not
// the awaited reply. pFrom is filled before the checks, so it can hold the sender of a rejected
// packet.
unsigned long CPing::RecvEchoReply(SOCKET s, sockaddr_in* pFrom, u_char* pTtl, const sockaddr_in* pExpected) {
  unsigned char buf[kReplyBufferSize];
  char control[128];
  sockaddr_in from;
  std::memset(&from, 0, sizeof from);
  iovec iov{buf, sizeof buf};
  msghdr msg;
  std::memset(&msg, 0, sizeof msg);
  msg.msg_name = &from;
  msg.msg_namelen = sizeof from;
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t n = ::recvmsg(static_cast<int>(s), &msg, 0);
  if (n <= 0) return 0;
  if (pFrom) *pFrom = from;

  if (pExpected && from.sin_addr.s_addr != pExpected->sin_addr.s_addr) return 0;
  unsigned short id = m_lastId;
  int ttl = -1;
  if (m_bDatagram) {
    // The kernel puts the socket's own identifier in; replies carry it back.
    sockaddr_in local;
    socklen_t ll = sizeof local;
    if (::getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&local), &ll) != 0) return 0;
    // Left in network byte order, since ParseEchoReply compares the raw bytes of the packet.
    id = local.sin_port;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
      if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL && c->cmsg_len >= CMSG_LEN(sizeof(int)))
        std::memcpy(&ttl, CMSG_DATA(c), sizeof(int));
  }
  // With a datagram socket there is no IP header to read, so the TTL comes from the control
  // message; if that is absent, 0 is reported.
  int headerTtl = -1;
  const unsigned long sent = ParseEchoReply(buf, static_cast<size_t>(n), !m_bDatagram, id, m_lastSeq, &headerTtl);
  if (!sent) return 0;
  if (!m_bDatagram) ttl = headerTtl;
  if (pTtl) *pTtl = static_cast<u_char>(ttl < 0 ? 0 : ttl);
  return sent;
}

unsigned long CPing::ParseEchoReply(const unsigned char* data, size_t length, bool withIpHeader, unsigned short id,
                                    unsigned short seq, int* pTtl) {
  if (pTtl) *pTtl = -1;
  if (!data) return 0;
  // A raw socket delivers the IP header, a datagram socket the ICMP message.
  const unsigned char* icmp = data;
  size_t len = length;
  if (withIpHeader) {
    if (len < 20 || (data[0] >> 4) != 4) return 0;
    // The low four bits count 32-bit words: a first byte of 0x45 means version 4 and 5 * 4 = 20
    // header bytes. Options make the header longer, so the ICMP start must be computed.
    size_t ihl = static_cast<size_t>(data[0] & 0x0F) * 4;
    if (ihl < 20 || ihl > len) return 0;
    if (pTtl) *pTtl = data[8];
    icmp = data + ihl;
    len -= ihl;
  }
  // The reply must be at least as long as the request, which also keeps the reads below inside the
  // buffer.
  if (len < static_cast<size_t>(kRequestSize) || icmp[0] != kEchoReply || icmp[1] != 0) return 0;
  unsigned short gotId, gotSeq;
  std::memcpy(&gotId, icmp + 4, 2);
  std::memcpy(&gotSeq, icmp + 6, 2);
  if (gotSeq != seq || gotId != id) return 0;
  DWORD sent;
  std::memcpy(&sent, icmp + 9, 4);
  // Zero means no match to the caller, so a real tick of 0 is returned as 1.
  return sent ? sent : 1;
}

// Returns 0 if at least one reply came, otherwise -1, also for nCount 0. The first request without
// an answer ends the run, but earlier replies still count as success. pResult may be null; it
// holds the last reply and is untouched if there was none.
int CPing::Ping(UINT nCount, const char* pszHost, HWND hWnd, T_PingResult* pResult) {
  m_hWnd = hWnd;
  if (!pszHost || !*pszHost) return -1;
  m_bDatagram = true;
  SOCKET s = static_cast<SOCKET>(::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP));
  if (s == INVALID_SOCKET) {
    m_bDatagram = false;
    s = static_cast<SOCKET>(::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP));
  }
  if (s == INVALID_SOCKET) return -1;
  if (m_bDatagram) {
    int on = 1;
    // Asks the kernel to attach the TTL as the control message that RecvEchoReply looks for.
    setsockopt(s, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
  }

  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (::getaddrinfo(pszHost, nullptr, &hints, &res) != 0 || !res) {
    closesocket(s);
    return -1;
  }
  sockaddr_in dest;
  std::memcpy(&dest, res->ai_addr, sizeof dest);
  ::freeaddrinfo(res);

  bool gotReply = false;
  for (UINT i = 0; i < nCount; ++i) {
    if (SendEchoRequest(s, &dest) == SOCKET_ERROR) break;
    // Wait for our reply, passing over other ICMP traffic a raw socket sees.
    const uint64_t deadline = qtclock::NowMs() + kReplyTimeoutMs;
    bool replied = false;
    while (!replied) {
      uint64_t now = qtclock::NowMs();
      if (now >= deadline || WaitForEchoReply(s, static_cast<DWORD>(deadline - now)) != 1) break;
      u_char ttl = 0;
      sockaddr_in from;
      unsigned long sent = RecvEchoReply(s, &from, &ttl, &dest);
      if (!sent) continue;
      if (pResult) {
        // Unsigned subtraction keeps the difference right when the tick counter wraps between send
        // and reply.
        pResult->dwRoundTrip = GetTickCount() - static_cast<DWORD>(sent);
        pResult->byTtl = ttl;
      }
      replied = true;
    }
    if (!replied) break;
    gotReply = true;
  }
  closesocket(s);
  return gotReply ? 0 : -1;
}
