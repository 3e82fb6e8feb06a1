// Catalogue files and tables: brokers (52), public files (53), the block file
// (54), spread tables (55), the A+H table (56), trading times (57), and the
// pushes that announce a changed merch list (253) or block file (255).
#include <cstring>
#include <new>

#include "MmiRespHongKong.h"
#include "MmiRespMarket.h"
#include "MmiRespSession.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

// A copy of the next len bytes in a new block (null and true for none).
bool TakeBlock(wire::Reader& r, uint32_t len, BYTE*& out) {
  out = nullptr;
  const uint8_t* data;
  if (!r.Take(len, data)) return false;
  if (len == 0) return true;
  out = new (std::nothrow) BYTE[len];
  if (!out) return false;
  std::memcpy(out, data, len);
  return true;
}

Message UnpackRespBroker(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t first, second;
  uint32_t third, len;
  if (!r.U16(first) || !r.U16(second) || !r.U32(third) || !r.Skip(16) || !r.U32(len)) return nullptr;
  std::unique_ptr<CMmiRespBroker> m(new CMmiRespBroker());
  m->m_iListId = first;
  m->m_iMarketId = second;
  m->m_iBrokerCount = static_cast<int32_t>(third);
  if (!TakeBlock(r, len, m->m_pData)) return nullptr;
  m->m_uiDataLen = m->m_pData ? len : 0;
  return Message(m.release());
}

Message UnpackRespPublicFile(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market;
  const uint8_t* code;
  uint8_t kind;
  uint32_t value, len;
  if (!r.U16(market) || !r.Take(16, code) || !r.U8(kind) || !r.U32(value) || !r.U32(len)) return nullptr;
  if (!r.Has(len)) return nullptr;
  std::unique_ptr<CMmiRespPublicFile> m(new CMmiRespPublicFile());
  m->m_iMarketId = market;
  if (!p.Text(code, 16, m->m_StrMerchCode) || kind > 1) return nullptr;
  m->m_iFileKind = kind;
  m->m_iFileTag = static_cast<int32_t>(value);
  if (!TakeBlock(r, len, m->m_pData)) return nullptr;
  m->m_uiDataLen = m->m_pData ? len : 0;
  return Message(m.release());
}

Message UnpackRespLogicBlockFile(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t reserved, len;
  if (!r.U32(reserved) || !r.U32(len)) return nullptr;
  std::unique_ptr<CMmiRespLogicBlockFile> m(new CMmiRespLogicBlockFile());
  if (len > 2) {
    if (!TakeBlock(r, len, m->m_pData)) return nullptr;
    m->m_uiDataLen = len;
  }
  return Message(m.release());
}

Message UnpackRespSpreatTable(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market, count;
  if (!r.U16(market) || !r.Skip(16) || !r.U16(count)) return nullptr;
  std::unique_ptr<CMmiRespSpreatTable> m(new CMmiRespSpreatTable());
  m->m_iMarketId = market;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* code;
    uint32_t value;
    uint16_t steps;
    if (!r.Skip(2) || !r.Take(16, code) || !r.U32(value) || !r.U16(steps)) return nullptr;
    T_SpreatTable t;
    if (!p.Text(code, 16, t.m_StrTableCode)) return nullptr;
    t.m_iTableValue = static_cast<int32_t>(value);
    const uint8_t* s;
    if (!r.Take(8u * steps, s)) return nullptr;
    t.m_aSpItems.SetSize(steps);
    for (uint16_t k = 0; k < steps; ++k) {
      t.m_aSpItems[k].m_iFrom = static_cast<int32_t>(wire::Get32(s + 8 * k));
      t.m_aSpItems[k].m_iSpread = static_cast<int32_t>(wire::Get32(s + 8 * k + 4));
    }
    m->m_aSpreatTables.Add(t);
  }
  return Message(m.release());
}

Message UnpackRespAHsym(const Packet& p) {
  // the whole body is the table, kept as bytes up to its first zero
  auto* m = new CMmiRespAHsym();
  m->SetAHData(reinterpret_cast<const char*>(p.body), p.bodyLen);
  return Message(m);
}

// Sessions in seconds of the day to (open minute, close minute - 1).
void TradeSessions(const uint8_t* s, uint8_t n, CArray<T_OpenCloseTime>& out) {
  out.SetSize(n);
  for (uint8_t i = 0; i < n; ++i) {
    out[i].m_iTimeOpen = static_cast<int32_t>(wire::Get32(s + 8 * i)) / 60;
    out[i].m_iTimeClose = static_cast<int32_t>(wire::Get32(s + 8 * i + 4)) / 60 - 1;
  }
}

Message UnpackRespTradeTime(const Packet& p) {
  wire::Reader r = p.Body();
  std::unique_ptr<CMmiRespTradeTime> m(new CMmiRespTradeTime());
  while (!r.Empty()) {
    uint32_t id;
    uint8_t entries;
    if (!r.U32(id) || !r.Skip(8) || !r.U8(entries)) return nullptr;
    T_TradeTimeInfo group;
    group.m_iTradeTimeId = static_cast<int32_t>(id);
    for (uint8_t e = 0; e < entries; ++e) {
      uint8_t kind, sessions;
      uint32_t first, second;
      if (!r.U8(kind) || !r.U32(first) || !r.U32(second) || !r.U8(sessions) || !r.Skip(8)) return nullptr;
      const uint8_t* s;
      if (!r.Take(8u * sessions, s)) return nullptr;
      T_ClientTradeTime day;
      day.m_iWeekDay = kind;
      day.m_iInitMinute = static_cast<int32_t>(first) / 60;
      day.m_iLastCloseMinute = static_cast<int32_t>(second) / 60;
      TradeSessions(s, sessions, day.m_aOCTimes);
      group.m_aTradeDays.Add(day);
    }
    m->m_aTradeTimeInfos.Add(group);
  }
  return Message(m.release());
}

Message UnpackPushUpdateSymbol(const Packet& p) {
  wire::Reader r = p.Body();
  return r.Skip(4) ? Message(new CMmiPushUpdateSymbol()) : nullptr;
}

Message UnpackPushUpdateBlock(const Packet&) { return Message(new CMmiPushUpdateBlock()); }

}  // namespace

CommandTable CatalogueCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(52, UnpackRespBroker),
    Answer(53, UnpackRespPublicFile),
    Answer(54, UnpackRespLogicBlockFile),
    Answer(55, UnpackRespSpreatTable),
    Answer(56, UnpackRespAHsym),
    Answer(57, UnpackRespTradeTime),
    Push(253, UnpackPushUpdateSymbol),
    Push(255, UnpackPushUpdateBlock),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
