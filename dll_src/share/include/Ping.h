// ICMP echo (ping) of one host: the round-trip time and the time-to-live of
// the reply. Uses an unprivileged ICMP datagram socket where the system allows
// it, a raw ICMP socket otherwise. A reply counts only when it is an echo reply
// from the target carrying our identifier and sequence.
#pragma once

#include "Sockets.h"
#include "WinDef.h"

#pragma pack(push, 1)
struct T_PingResult {
  DWORD dwRoundTrip;  // milliseconds
  BYTE byTtl;
};
#pragma pack(pop)
static_assert(sizeof(T_PingResult) == 5, "ping result record");

class CPing {
 public:
  static constexpr int kRequestSize = 45;
  static constexpr int kReplyBufferSize = 321;
  static constexpr DWORD kReplyTimeoutMs = 5000;

  CPing() = default;
  CPing& operator=(const CPing&) = default;

  // Sends up to nCount requests, each waiting up to 5 s for its reply, and
  // writes the last reply into *pResult. 0 when a reply came; -1 when no
  // socket can be opened, the name does not resolve, or no reply came in time.
  int Ping(UINT nCount, const char* pszHost, HWND hWnd, T_PingResult* pResult);

  // The bytes sent (45) or SOCKET_ERROR.
  int SendEchoRequest(SOCKET s, const sockaddr_in* pDest);
  // Receives one datagram; the echoed send time, or 0 when it is not the
  // reply to our last request from pExpected (null: any echo reply).
  unsigned long RecvEchoReply(SOCKET s, sockaddr_in* pFrom, u_char* pTtl, const sockaddr_in* pExpected = nullptr);
  // The echoed send time of a received datagram (led by its IP header when
  // withIpHeader) when it is the echo reply to (id, seq); 0 otherwise. *pTtl
  // gets the IP header's TTL, -1 without one.
  static unsigned long ParseEchoReply(const unsigned char* data, size_t length, bool withIpHeader, unsigned short id,
                                      unsigned short seq, int* pTtl);
  // 1 readable, 0 time-out, -1 error.
  int WaitForEchoReply(SOCKET s, DWORD dwTimeoutMs = kReplyTimeoutMs);
  static unsigned short in_cksum(const unsigned short* pAddr, int iLength);

  // Whether the last socket was a datagram socket (the kernel sets the identifier).
  bool UsedDatagramSocket() const { return m_bDatagram; }

 protected:
  void WSAError(const char*) {}

  HWND m_hWnd = nullptr;

 private:
  bool m_bDatagram = false;
  unsigned short m_lastId = 0;
  unsigned short m_lastSeq = 0;
};
