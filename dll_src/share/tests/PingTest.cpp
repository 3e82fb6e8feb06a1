#include "Ping.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool IcmpAllowed() {
  int s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
  if (s < 0) s = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (s < 0) return false;
  ::close(s);
  return true;
}

TEST(PingTest, Checksum) {
  const unsigned char even[] = {0x45, 0x00, 0x00, 0x73, 0x00, 0x00, 0x40, 0x00, 0x40, 0x11,
                                0x00, 0x00, 0xc0, 0xa8, 0x00, 0x01, 0xc0, 0xa8, 0x00, 0xc7};
  unsigned short ck = CPing::in_cksum(reinterpret_cast<const unsigned short*>(even), sizeof even);
  // The sum of the 16-bit words (as they lie in memory), folded and complemented.
  EXPECT_EQ(ck, 0x61B8);
  // A checksum over data with its own checksum in place sums to zero.
  unsigned char packet[sizeof even];
  std::memcpy(packet, even, sizeof even);
  std::memcpy(packet + 10, &ck, 2);
  EXPECT_EQ(CPing::in_cksum(reinterpret_cast<const unsigned short*>(packet), sizeof packet), 0);
  // An odd last byte counts as the low byte of a word.
  const unsigned char odd[] = {0x01, 0x02, 0x03};
  EXPECT_EQ(CPing::in_cksum(reinterpret_cast<const unsigned short*>(odd), 3),
            static_cast<unsigned short>(~(0x0201 + 0x0003)));
}

// The request as it goes out, caught by a UDP socket on the loopback.
TEST(PingTest, RequestLayoutAndCounters) {
  int rx = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(rx, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(rx, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(rx, reinterpret_cast<sockaddr*>(&addr), &len);
  SOCKET tx = static_cast<SOCKET>(::socket(AF_INET, SOCK_DGRAM, 0));

  CPing ping;
  unsigned char a[64], b[64];
  ASSERT_EQ(ping.SendEchoRequest(tx, &addr), 45);
  ASSERT_EQ(::recv(rx, a, sizeof a, 0), 45);
  ASSERT_EQ(ping.SendEchoRequest(tx, &addr), 45);
  ASSERT_EQ(::recv(rx, b, sizeof b, 0), 45);
  EXPECT_EQ(a[0], 8);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[8], 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(a[13 + i], 0x20 + i);
  EXPECT_EQ(CPing::in_cksum(reinterpret_cast<const unsigned short*>(a), 45), 0);
  unsigned short idA, idB, seqA, seqB;
  std::memcpy(&idA, a + 4, 2);
  std::memcpy(&idB, b + 4, 2);
  std::memcpy(&seqA, a + 6, 2);
  std::memcpy(&seqB, b + 6, 2);
  EXPECT_EQ(static_cast<unsigned short>(idB - idA), 1);
  EXPECT_EQ(static_cast<unsigned short>(seqB - seqA), 1);
  closesocket(tx);
  ::close(rx);
}

TEST(PingTest, Loopback) {
  if (!IcmpAllowed()) GTEST_SKIP() << "neither ICMP datagram nor raw sockets are permitted here";
  CPing ping;
  T_PingResult r = {0xFFFFFFFF, 0};
  ASSERT_EQ(ping.Ping(2, "127.0.0.1", nullptr, &r), 0);
  EXPECT_LT(r.dwRoundTrip, 5000u);
  EXPECT_GT(r.byTtl, 0);
}

TEST(PingTest, Failures) {
  CPing ping;
  T_PingResult r = {7, 7};
  EXPECT_EQ(ping.Ping(1, "", nullptr, &r), -1);
  EXPECT_EQ(ping.Ping(1, nullptr, nullptr, &r), -1);
  EXPECT_EQ(r.dwRoundTrip, 7u);
  if (!IcmpAllowed()) return;
  // No reply (the count is 0: nothing sent) is a failure, not a success.
  EXPECT_EQ(ping.Ping(0, "127.0.0.1", nullptr, &r), -1);
  EXPECT_EQ(r.dwRoundTrip, 7u);
}

}  // namespace
