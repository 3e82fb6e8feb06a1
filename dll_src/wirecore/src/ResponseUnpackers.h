// Shared pieces of the response and push decoders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MmiCommBase.h"
#include "MmiMerchKey.h"
#include "QuotePacket.h"
#include "WireBytes.h"

namespace quoteresp {

// A received packet: its header and its body as decoded (expanded when it
// came compressed).
struct Packet {
  T_QuotePackHeader header;
  const uint8_t* body = nullptr;
  size_t bodyLen = 0;

  uint16_t Command() const { return header.m_usCommand; }
  bool IsPush() const { return header.m_ucKind == quote::EPKPush; }
  wire::Reader Body() const { return wire::Reader(body, bodyLen); }
  // A text field in the packet's coding.
  bool Text(const uint8_t* field, size_t size, CString& out) const {
    return CharFieldToCString(header.m_ucCoding, reinterpret_cast<const char*>(field), static_cast<int>(size), out) != 0;
  }
  // Reads a text field of `size` bytes from r.
  bool ReadText(wire::Reader& r, size_t size, CString& out) const {
    const uint8_t* f;
    return r.Take(size, f) && Text(f, size, out);
  }
};

using Message = std::unique_ptr<CMmiCommBase>;
using Messages = std::vector<Message>;

// Merch key record: u16 market id, char[codeSize] code.
inline bool ReadMerchKey(const Packet& p, wire::Reader& r, CMerchKey& key, size_t codeSize = 16) {
  uint16_t market;
  if (!r.Has(2 + codeSize)) return false;
  r.U16(market);
  key.m_iMarketId = market;
  return p.ReadText(r, codeSize, key.m_StrMerchCode);
}

// The decoders by family of commands; each family file holds one named decoder
// per command beneath its dispatcher. A single decoder returns the message or
// null (rejected); the list decoders (pushes 250 and 252) fill `out` and return
// false when the whole packet is rejected.
Message UnpackSession(const Packet& p);       // 1, 2, 61, 254, 300, 350-353, 400
Message UnpackMarket(const Packet& p);        // 50, 51, 153
Message UnpackCatalogue(const Packet& p);     // 52-57, pushes 253, 255
Message UnpackRealtimePrice(const Packet& p); // 200, 207, push 251
Message UnpackTickKLine(const Packet& p);     // 151, 152, 201-206
bool UnpackPushTickList(const Packet& p, Messages& out);    // push 250
bool UnpackPushLevel2List(const Packet& p, Messages& out);  // push 252
Message UnpackReport(const Packet& p);        // 59, 150, 154, 155, 1002, 1003, 1007, 1025, 4002, push 1017
Message UnpackMerchDetail(const Packet& p);   // 156, 157, 208, 209, 210
Message UnpackIndexStats(const Packet& p);    // 2000-2003, 2010, 3000, pushes 2004, 2007, 2011
Message UnpackPlugIn(const Packet& p);        // 1000-1034, 2004-2013 answers, 4000, 4001, 5000-5004, plug-in pushes

}  // namespace quoteresp
