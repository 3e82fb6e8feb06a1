// ICMP echo replies from the network: a datagram is taken for the reply only
// when it holds a whole reply after any IP header, and nothing is read past it.
#include "FuzzReach.h"
#include "Ping.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  // the first bytes choose the form and the identifier and sequence awaited
  const bool withIpHeader = data[0] & 1;
  unsigned short id, seq;
  std::memcpy(&id, data + 1, 2);
  std::memcpy(&seq, data + 3, 2);
  const uint8_t* packet = data + 5;
  const size_t length = size - 5;
  int ttl = 0;
  const unsigned long sent = CPing::ParseEchoReply(packet, length, withIpHeader, id, seq, &ttl);
  if (sent) {
    FuzzReached();
    const size_t header = withIpHeader ? size_t(packet[0] & 0x0F) * 4 : 0;
    if (length < header + CPing::kRequestSize) std::abort();
    if (withIpHeader ? ttl != packet[8] : ttl != -1) std::abort();
  }
  return 0;
}
