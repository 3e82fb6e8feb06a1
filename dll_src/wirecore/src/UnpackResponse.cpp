// Decoding of one received packet: header checks, expansion of a compressed
// body, choice of the body decoder by kind and command.
#include <new>
#include <vector>

#include "QuoteResponse.h"
#include "ResponseUnpackers.h"

namespace {

using namespace quoteresp;

enum class Family { None, Session, Market, Catalogue, Price, TickKLine, TickList, Level2List, Report, Detail, Index, PlugIn };

Family ResponseFamily(uint16_t c) {
  switch (c) {
    case 1: case 2: case 61: case 254: case 300: case 350: case 351: case 352: case 353: case 400:
      return Family::Session;
    case 50: case 51: case 153:
      return Family::Market;
    case 52: case 53: case 54: case 55: case 56: case 57:
      return Family::Catalogue;
    case 59: case 150: case 154: case 155: case 1002: case 1003: case 1007: case 1025: case 4002:
      return Family::Report;
    case 151: case 152: case 201: case 202: case 203: case 204: case 205: case 206:
      return Family::TickKLine;
    case 156: case 157: case 208: case 209: case 210:
      return Family::Detail;
    case 200: case 207:
      return Family::Price;
    case 2000: case 2001: case 2002: case 2003: case 2010: case 3000:
      return Family::Index;
    case 1000: case 1001: case 1004: case 1005: case 1006: case 1008: case 1024: case 4000: case 4001:
      return Family::PlugIn;
    default:
      if ((c >= 1009 && c <= 1023) || (c >= 1026 && c <= 1034) || (c >= 2004 && c <= 2009) ||
          (c >= 2011 && c <= 2013) || (c >= 5000 && c <= 5004))
        return Family::PlugIn;
      return Family::None;
  }
}

Family PushFamily(uint16_t c) {
  switch (c) {
    case 250: return Family::TickList;
    case 251: return Family::Price;
    case 252: return Family::Level2List;
    case 253: case 255: return Family::Catalogue;
    case 1009: case 1011: case 1013: case 1015: case 1026: case 1027: case 1028: return Family::PlugIn;
    case 1017: return Family::Report;
    case 2004: case 2007: case 2011: return Family::Index;
    default: return Family::None;
  }
}

Message Single(Family f, const Packet& p) {
  switch (f) {
    case Family::Session: return UnpackSession(p);
    case Family::Market: return UnpackMarket(p);
    case Family::Catalogue: return UnpackCatalogue(p);
    case Family::Price: return UnpackRealtimePrice(p);
    case Family::TickKLine: return UnpackTickKLine(p);
    case Family::Report: return UnpackReport(p);
    case Family::Detail: return UnpackMerchDetail(p);
    case Family::Index: return UnpackIndexStats(p);
    case Family::PlugIn: return UnpackPlugIn(p);
    default: return nullptr;
  }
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

  std::vector<uint8_t> expanded;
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
    try {
      expanded.resize(room ? room : 1);
    } catch (const std::bad_alloc&) {
      return EUPDamaged;
    }
    unsigned int produced = 0;
    if (!UncompressBody(p.header.m_ucCompress, raw + quote::kHeaderSize, bodyLen, static_cast<unsigned int>(room),
                        expanded.data(), produced))
      return EUPDamaged;
    p.body = expanded.data();
    p.bodyLen = produced;
  }

  Family f = Family::None;
  if (p.header.m_ucKind == quote::EPKResponse)
    f = ResponseFamily(p.header.m_usCommand);
  else if (p.header.m_ucKind == quote::EPKPush)
    f = PushFamily(p.header.m_usCommand);
  if (f == Family::None) return EUPUnknown;

  Messages list;
  if (f == Family::TickList || f == Family::Level2List) {
    const bool ok = f == Family::TickList ? UnpackPushTickList(p, list) : UnpackPushLevel2List(p, list);
    if (!ok) return EUPUnknown;  // a level-2 push without a valid record is decoded, with no message
  } else {
    Message m = Single(f, p);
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
