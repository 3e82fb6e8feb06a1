// Fuzz target: every body decoder. The first bytes choose the packet: kind
// (byte 0), command (bytes 1-2, little-endian), flags (byte 3: bit 0 zlib,
// bits 1-2 the text coding); the rest is the body, given a correct header so
// that the decoder itself meets the truncations and garbage.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzReach.h"
#include "QuotePacket.h"
#include "QuoteResponse.h"
#include "WireBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t kind = data[0];
  const uint16_t command = wire::Get16(data + 1);
  const bool zlib = data[3] & 1;
  const uint8_t coding = (data[3] >> 1) & 3;
  std::vector<uint8_t> body(data + 4, data + size);
  std::vector<uint8_t> packet(quote::kHeaderSize);
  T_QuotePackHeader h;
  h.m_usCommand = command;
  h.m_uiSerial = 9;
  h.m_ucKind = kind;
  h.m_ucCoding = coding;
  if (zlib && !body.empty()) {
    uLongf n = compressBound(body.size());
    std::vector<uint8_t> z(n);
    if (compress(z.data(), &n, body.data(), body.size()) != Z_OK) return 0;
    z.resize(n);
    h.m_ucCompress = 1;
    h.m_uiUncompressLen = static_cast<uint32_t>(quote::kMinTlvLen + body.size());
    body.swap(z);
  }
  h.m_uiLen = static_cast<uint32_t>(quote::kMinTlvLen + body.size());
  h.Write(packet.data());
  packet.insert(packet.end(), body.begin(), body.end());
  CMmiCommUnpackedArray list;
  const long got =
      UnpackQuotePacket(reinterpret_cast<const signed char*>(packet.data()), static_cast<long>(packet.size()), list);
  // only a level-2 push may decode to no message (no record passed)
  const bool mayBeEmpty = kind == 2 && command == 252;
  if (got > 0 && (got != static_cast<long>(packet.size()) || (list.GetSize() == 0 && !mayBeEmpty))) __builtin_trap();
  if (got <= 0 && list.GetSize() != 0) __builtin_trap();
  if (got > 0) FuzzReached();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) (void)list[i].m_pMmiComm->GetSummary();
  FreeUnpackedList(list);
  return 0;
}
