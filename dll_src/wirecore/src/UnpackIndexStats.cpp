// Index and merch statistics: index figures (2000, push 2004), index finance
// figures (2001), merch series (2002 and push 2007, 2003, 2010 and push 2011)
// and fund holdings (3000).
#include <cstring>
#include <new>

#include "MmiRespIndex.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

// The first 48 bytes of an index record; a shorter record fills what it has.
void GeneralRecord(const uint8_t* src, size_t size, T_GeneralNormal& g) {
  uint8_t f[48] = {};
  std::memcpy(f, src, size < 48 ? size : 48);
  g.m_iTime = static_cast<int32_t>(wire::Get32(f));
  for (int i = 0; i < 5; ++i) g.m_afValues1[i] = wire::GetFloat(f + 4 + 4 * i);
  for (int i = 0; i < 4; ++i) g.m_aiCounts[i] = wire::Get16(f + 24 + 2 * i);
  for (int i = 0; i < 4; ++i) g.m_afValues2[i] = wire::GetFloat(f + 32 + 4 * i);
}

Message UnpackRespGeneralNormal(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market, n, size;
  if (!r.U16(market) || !r.U16(n) || !r.U16(size)) return nullptr;
  std::unique_ptr<CMmiRespGeneralNormal> m(new CMmiRespGeneralNormal());
  if (p.IsPush()) m->m_eCommType = ECTPushGeneralNormal;
  m->m_iMarketId = market;
  m->m_aGeneralNormals.SetSize(n);  // n entries even when fewer records arrive
  for (uint16_t i = 0; i < n && !r.Empty(); ++i) {
    const uint8_t* f;
    if (!r.Take(size, f)) break;
    GeneralRecord(f, size, m->m_aGeneralNormals[i]);
  }
  return Message(m.release());
}

Message UnpackRespGeneralFinance(const Packet& p) {
  wire::Reader r = p.Body();
  const uint8_t* f;
  if (!r.Take(32, f)) return nullptr;
  auto* m = new CMmiRespGeneralFinance();
  m->m_iMarketId = wire::Get16(f + 2);
  for (int i = 0; i < 7; ++i) m->m_afFinanceValues[i] = wire::GetFloat(f + 4 + 4 * i);
  return Message(m);
}

// The 16-byte head of a merch series: market, 10-byte code, record count.
template <class T>
bool SeriesHead(const Packet& p, wire::Reader& r, T& m, uint16_t& n) {
  uint16_t market;
  const uint8_t* code;
  if (!r.U16(market) || !r.Take(10, code) || !r.U16(n) || !r.Skip(2)) return false;
  m.m_iMarketId = market;
  return p.Text(code, 10, m.m_StrMerchCode);
}

// Records of `size` bytes until the body ends or n were taken; the list keeps n entries.
template <class Entry, class Fill>
void SeriesRecords(wire::Reader& r, uint16_t n, size_t size, CArray<Entry, const Entry&>& out, Fill fill) {
  out.SetSize(n);
  for (uint16_t i = 0; i < n && !r.Empty(); ++i) {
    const uint8_t* f;
    if (!r.Take(size, f)) break;
    fill(f, out[i]);
  }
}

Message UnpackRespMerchTrendIndex(const Packet& p) {
  wire::Reader r = p.Body();
  std::unique_ptr<CMmiRespMerchTrendIndex> m(new CMmiRespMerchTrendIndex());
  if (p.IsPush()) m->m_eCommType = ECTPushMerchTrendIndex;
  uint16_t n;
  if (!SeriesHead(p, r, *m, n)) return nullptr;
  SeriesRecords(r, n, 16, m->m_aTrendIndexes, [](const uint8_t* f, T_MerchTrendIndex& e) {
    e.m_iTime = static_cast<int32_t>(wire::Get32(f));
    e.m_fValue1 = wire::GetFloat(f + 4);
    e.m_fValue2 = wire::GetFloat(f + 8);
    e.m_fValue3 = wire::GetFloat(f + 12);
  });
  return Message(m.release());
}

Message UnpackRespMerchAuction(const Packet& p) {
  wire::Reader r = p.Body();
  std::unique_ptr<CMmiRespMerchAuction> m(new CMmiRespMerchAuction());
  uint16_t n;
  if (!SeriesHead(p, r, *m, n)) return nullptr;
  SeriesRecords(r, n, 13, m->m_aAuctions, [](const uint8_t* f, T_MerchAuction& e) {
    e.m_iTime = static_cast<int32_t>(wire::Get32(f));
    e.m_fAuctionValue1 = wire::GetFloat(f + 4);
    e.m_fAuctionValue2 = wire::GetFloat(f + 8);
    e.m_iAuctionFlag = f[12];
  });
  return Message(m.release());
}

Message UnpackRespMinuteBS(const Packet& p) {
  wire::Reader r = p.Body();
  std::unique_ptr<CMmiRespMinuteBS> m(new CMmiRespMinuteBS());
  if (p.IsPush()) m->m_eCommType = ECTPushMinuteBS;
  uint16_t n;
  if (!SeriesHead(p, r, *m, n)) return nullptr;
  SeriesRecords(r, n, 12, m->m_aMinuteBSs, [](const uint8_t* f, T_MinuteBS& e) {
    e.m_iTime = static_cast<int32_t>(wire::Get32(f));
    e.m_fBuyValue = wire::GetFloat(f + 4);
    e.m_fSellValue = wire::GetFloat(f + 8);
  });
  return Message(m.release());
}

Message UnpackRespFundHold(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t value, len;
  if (!r.Skip(2) || !r.U32(value) || !r.U32(len)) return nullptr;
  std::unique_ptr<CMmiRespFundHold> m(new CMmiRespFundHold());
  m->m_uiTag = value;
  if (len > 0) {
    const uint8_t* data;
    if (!r.Take(len, data)) return nullptr;
    m->m_pData = new (std::nothrow) BYTE[len];
    if (!m->m_pData) return nullptr;
    std::memcpy(m->m_pData, data, len);
    m->m_uiDataLen = len;
  }
  return Message(m.release());
}

}  // namespace

CommandTable IndexStatsCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(2000, UnpackRespGeneralNormal),
    Answer(2001, UnpackRespGeneralFinance),
    Answer(2002, UnpackRespMerchTrendIndex),
    Answer(2003, UnpackRespMerchAuction),
    Answer(2010, UnpackRespMinuteBS),
    Answer(3000, UnpackRespFundHold),
    Push(2004, UnpackRespGeneralNormal),
    Push(2007, UnpackRespMerchTrendIndex),
    Push(2011, UnpackRespMinuteBS),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
