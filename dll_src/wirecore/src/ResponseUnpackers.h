// Shared pieces of the response and push decoders.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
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

// How a command arrives: as the answer to a request or pushed by the server.
enum class Arrival : uint8_t { Answer, Push };

// One row of a decoder table: the commands first..last arriving as `arrival`
// go to `decode` (one message, null when rejected) or to `decodeList` (the
// pushes carrying several messages; false when the whole packet is rejected).
struct CommandEntry {
  uint16_t first;
  uint16_t last;
  Arrival arrival;
  Message (*decode)(const Packet&);
  bool (*decodeList)(const Packet&, Messages&);
};
using CommandTable = std::span<const CommandEntry>;

constexpr CommandEntry Answer(uint16_t c, Message (*d)(const Packet&)) { return {c, c, Arrival::Answer, d, nullptr}; }
constexpr CommandEntry Answers(uint16_t first, uint16_t last, Message (*d)(const Packet&)) {
  return {first, last, Arrival::Answer, d, nullptr};
}
constexpr CommandEntry Push(uint16_t c, Message (*d)(const Packet&)) { return {c, c, Arrival::Push, d, nullptr}; }
constexpr CommandEntry PushList(uint16_t c, bool (*d)(const Packet&, Messages&)) {
  return {c, c, Arrival::Push, nullptr, d};
}

// Each family file declares the commands it decodes in one table beside its
// decoders; the dispatcher joins them (UnpackResponse.cpp).
CommandTable SessionCommands();
CommandTable MarketCommands();
CommandTable CatalogueCommands();
CommandTable RealtimePriceCommands();
CommandTable TickKLineCommands();
CommandTable ReportCommands();
CommandTable MerchDetailCommands();
CommandTable IndexStatsCommands();
CommandTable PlugInCommands();

// The decoders the tables name across families.
Message UnpackRealtimePrice(const Packet& p);
bool UnpackPushTickList(const Packet& p, Messages& out);
bool UnpackPushLevel2List(const Packet& p, Messages& out);

}  // namespace quoteresp
