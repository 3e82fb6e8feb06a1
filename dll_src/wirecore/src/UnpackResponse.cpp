// Decoding of one received packet: header checks, expansion of a compressed
// body, choice of the body decoder by kind and command.
#include <algorithm>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "QuoteResponse.h"
#include "ResponseUnpackers.h"

namespace {

using namespace quoteresp;

// Every family's table, joined and sorted by arrival and first command.
const std::vector<CommandEntry>& Dispatch() {
  static const std::vector<CommandEntry> all = [] {
    std::vector<CommandEntry> v;
    for (CommandTable t :
         {SessionCommands(), MarketCommands(), CatalogueCommands(), RealtimePriceCommands(), TickKLineCommands(),
          ReportCommands(), MerchDetailCommands(), IndexStatsCommands(), PlugInCommands()})
      v.insert(v.end(), t.begin(), t.end());
    std::stable_sort(v.begin(), v.end(), [](const CommandEntry& a, const CommandEntry& b) {
      return std::tie(a.arrival, a.first) < std::tie(b.arrival, b.first);
    });
    return v;
  }();
  return all;
}

const CommandEntry* FindCommand(Arrival arrival, uint16_t command) {
  const std::vector<CommandEntry>& all = Dispatch();
  // the last row starting at or before the command
  auto it = std::upper_bound(all.begin(), all.end(), std::make_pair(arrival, command),
                             [](const std::pair<Arrival, uint16_t>& k, const CommandEntry& e) {
                               return std::tie(k.first, k.second) < std::tie(e.arrival, e.first);
                             });
  if (it == all.begin()) return nullptr;
  --it;
  return it->arrival == arrival && command <= it->last ? &*it : nullptr;
}

}  // namespace

void FreeUnpackedList(CMmiCommUnpackedArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    delete list[i].m_pMmiComm;
    list[i].m_pMmiComm = nullptr;
  }
  list.RemoveAll();
}

long UnpackQuotePacket(const signed char* packet, long length, CMmiCommUnpackedArray& out) {
  FreeUnpackedList(out);
  if (!packet || length < 0) return EUPDamaged;
  if (length < quote::kHeaderSize) return EUPIncomplete;
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(packet);
  Packet p;
  p.header.Read(raw);
  if (p.header.m_usTag != quote::kTag || p.header.m_uiLen > quote::kMaxTlvLen) return EUPDamaged;
  if (static_cast<uint64_t>(length) < static_cast<uint64_t>(p.header.m_uiLen) + quote::kTlvSize) return EUPIncomplete;
  if (p.header.m_uiLen < quote::kMinTlvLen) return EUPDamaged;
  const uint32_t bodyLen = p.header.m_uiLen - quote::kMinTlvLen;
  const long packetLen = static_cast<long>(p.header.m_uiLen) + quote::kTlvSize;

  // an expanded body up to this size goes into a buffer the thread keeps (no
  // allocation and no clearing per packet: the decoders copy what they take)
  constexpr uint64_t kKeptRoom = 1u << 20;
  thread_local std::vector<uint8_t> kept;
  std::vector<uint8_t> large;
  if (p.header.m_ucCompress == quote::kBodyPlain) {
    p.body = raw + quote::kHeaderSize;
    p.bodyLen = bodyLen;
  } else {
    uint64_t room = 0;
    if (bodyLen > 0) {
      const int64_t want = static_cast<int64_t>(p.header.m_uiUncompressLen) - quote::kMinTlvLen;
      if (want <= 0 || static_cast<uint64_t>(want) > static_cast<uint64_t>(bodyLen) * quote::kMaxExpandFactor)
        return EUPDamaged;
      room = static_cast<uint64_t>(want);
    }
    if (room + quote::kHeaderSize > quote::kMaxTlvLen) room = quote::kMaxTlvLen - quote::kHeaderSize;
    std::vector<uint8_t>& expanded = room <= kKeptRoom ? kept : large;
    // zlib's fast loop runs only while this much room is left: the body is
    // expanded with room to spare, and one longer than announced refused
    constexpr uint64_t kSpare = 258;
    try {
      if (expanded.size() < room + kSpare) expanded.resize(room + kSpare);
    } catch (const std::bad_alloc&) {
      return EUPDamaged;
    }
    unsigned int produced = 0;
    if (!UncompressBody(p.header.m_ucCompress, raw + quote::kHeaderSize, bodyLen,
                        static_cast<unsigned int>(room + kSpare), expanded.data(), produced) ||
        produced > room)
      return EUPDamaged;
    p.body = expanded.data();
    p.bodyLen = produced;
  }

  const CommandEntry* entry = nullptr;
  if (p.header.m_ucKind == quote::EPKResponse)
    entry = FindCommand(Arrival::Answer, p.header.m_usCommand);
  else if (p.header.m_ucKind == quote::EPKPush)
    entry = FindCommand(Arrival::Push, p.header.m_usCommand);
  if (!entry) return EUPUnknown;

  Messages list;
  if (entry->decodeList) {
    // a list decoder may accept a packet with no message (a level-2 push without a valid record)
    if (!entry->decodeList(p, list)) return EUPUnknown;
  } else {
    Message m = entry->decode(p);
    if (!m) return EUPUnknown;
    list.push_back(std::move(m));
  }
  const int32_t serial = static_cast<int32_t>(p.header.m_uiSerial);
  out.SetSize(0, static_cast<INT_PTR>(list.size()));
  for (Message& m : list) {
    m->m_iReserved = static_cast<int32_t>(p.header.m_uiHeaderValue);
    T_MmiCommUnpacked u;
    u.m_pMmiComm = m.release();
    u.m_iSerial = serial;
    out.Add(u);
  }
  return packetLen;
}

std::vector<T_QuoteCommandRange> HandledQuoteCommands() {
  std::vector<T_QuoteCommandRange> out;
  for (const CommandEntry& e : Dispatch()) out.push_back({e.first, e.last, e.arrival == Arrival::Push});
  return out;
}
