// Realtime quotes: presence-mask price records in answers (200, 207) and in
// the price push (251).
//
// Where the wire values land in CRealtimePrice: bits 1-5 and 7-17 are the named
// prices and volumes in bit order; bits 18-35 are the further values 1-18 in
// bit order except that bit 25 goes to the ninth and bit 26 to the eighth
// (CRealtimePrice::ExtValueBit); the trading state (bit 28) is kept in the
// eleventh as a number 0 to 4; bits 6 and 32 travel but are not kept; bits
// 36-107 are the two books, 108 the quote text, 109-117 the last values.
#include "MmiRespQuote.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

constexpr size_t kPriceHead = 46;
constexpr int kPriceBits = 118;  // bits 118 to 127 carry no field

// Wire width of each optional field, by mask bit.
struct Widths {
  uint8_t w[kPriceBits];
  constexpr Widths() : w() {
    for (int b = 0; b < kPriceBits; ++b) w[b] = 4;
    w[0] = 1;
    w[28] = 1;
    for (int b = 60; b < 72; ++b) w[b] = 2;
    for (int b = 96; b < 108; ++b) w[b] = 2;
    w[108] = 4;
    w[113] = 8;
    w[114] = 8;
  }
};
constexpr Widths kWidths;

using Slot = float CRealtimePrice::*;
constexpr Slot kDayPrices[5] = {&CRealtimePrice::m_fPriceNew, &CRealtimePrice::m_fPriceOpen,
                                &CRealtimePrice::m_fPriceHigh, &CRealtimePrice::m_fPriceLow,
                                &CRealtimePrice::m_fPriceAvg};
constexpr Slot kDayValues[11] = {&CRealtimePrice::m_fPricePrevClose, &CRealtimePrice::m_fPricePrevSettle,
                                 &CRealtimePrice::m_fVolumeCur,      &CRealtimePrice::m_fVolumeTotal,
                                 &CRealtimePrice::m_fAmountTotal,    &CRealtimePrice::m_fHoldPrev,
                                 &CRealtimePrice::m_fQuoteValue1,    &CRealtimePrice::m_fHoldCur,
                                 &CRealtimePrice::m_fQuoteValue2,    &CRealtimePrice::m_fVolumeExtra1,
                                 &CRealtimePrice::m_fVolumeExtra2};

// Index in m_afExtValues of the further value that bit b (18..35) carries.
inline int ExtIndex(int b) {
  if (b == 25) return 8;
  if (b == 26) return 7;
  return b - 18;
}

inline int32_t TradingState(uint8_t v) { return v == 9 ? 4 : (v & 3); }

void ResetQuote(CRealtimePrice& q) {
  for (float& v : q.m_afExtValues2) v = 0.f;
  q.m_dExtValue1 = q.m_dExtValue2 = 0.0;
  for (float& v : q.m_afExtValues3) v = 0.f;
  q.m_afExtValues[ExtIndex(30)] = -1.f;  // values 30 and 31 read -1 when absent
  q.m_afExtValues[ExtIndex(31)] = -1.f;
}

enum class Record { Taken, Skipped, Failed };

// One record of len bytes (len >= 1, lying within the body) into q.
Record DecodeRecord(const Packet& p, const uint8_t* rec, size_t len, CRealtimePrice& q) {
  if (len < kPriceHead) return Record::Skipped;
  const size_t head = wire::Get16(rec + 2);
  if (head > len || head < kPriceHead) return Record::Skipped;  // a bad head: not a quote of zeros
  ResetQuote(q);
  q.m_TimeCurrent.m_time = CGmtTime(static_cast<int64_t>(wire::Get32(rec + 4)));
  q.m_TimeCurrent.m_milliseconds = wire::Get16(rec + 8);
  q.m_iMarketId = wire::Get16(rec + 10);
  if (!p.Text(rec + 12, 16, q.m_StrMerchCode)) return Record::Failed;
  const uint16_t updateKind = wire::Get16(rec + 28);
  q.m_uiPartial = (p.IsPush() && updateKind == 0) ? 1 : 0;
  uint32_t mask[4];
  for (int i = 0; i < 4; ++i) q.m_Mask.m_auiFlags[i] = mask[i] = wire::Get32(rec + 30 + 4 * i);

  size_t pos = head;
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = mask[word];
    while (bits) {
      const int bit = word * 32 + __builtin_ctz(bits);
      bits &= bits - 1;
      if (bit >= kPriceBits) return Record::Taken;
      const size_t width = kWidths.w[bit];
      if (pos + width > len) return Record::Taken;  // the rest lies beyond the record: reset values stay
      const uint8_t* f = rec + pos;
      pos += width;
      if (bit >= 36 && bit < 108) {
        const int side = bit < 72 ? 0 : 1;
        const int k = (bit - 36) % 36;
        T_RealtimeLevel& lv = (side == 0 ? q.m_astBuyLevels : q.m_astSellLevels)[k % 12];
        if (k < 12)
          lv.m_fPrice = wire::GetFloat(f);
        else if (k < 24)
          lv.m_fVolume = wire::GetFloat(f);
        else
          lv.m_iCount = wire::Get16(f);
      } else if (bit == 0) {
        q.m_uiTradeFlag = f[0];
      } else if (bit <= 5) {
        q.*kDayPrices[bit - 1] = wire::GetFloat(f);
      } else if (bit == 6 || bit == 32) {
        // travels, not kept
      } else if (bit <= 17) {
        q.*kDayValues[bit - 7] = wire::GetFloat(f);
      } else if (bit == 28) {
        q.m_afExtValues[ExtIndex(28)] = static_cast<float>(TradingState(f[0]));
      } else if (bit <= 35) {
        q.m_afExtValues[ExtIndex(bit)] = wire::GetFloat(f);
      } else if (bit == 108) {
        if (!p.Text(f, 4, q.m_StrQuoteText)) return Record::Failed;
      } else if (bit <= 112) {
        q.m_afExtValues2[bit - 109] = wire::GetFloat(f);
      } else if (bit == 113) {
        q.m_dExtValue1 = static_cast<double>(static_cast<int64_t>(wire::Get64(f)));
      } else if (bit == 114) {
        q.m_dExtValue2 = static_cast<double>(static_cast<int64_t>(wire::Get64(f)));
      } else {
        q.m_afExtValues3[bit - 115] = wire::GetFloat(f);
      }
    }
  }
  return Record::Taken;
}

template <class T>
bool DecodeRecords(const Packet& p, T& msg) {
  const uint8_t* b = p.body;
  size_t pos = 0;
  msg.m_aRealtimePrices.SetSize(0, 64);
  while (pos < p.bodyLen) {
    const size_t left = p.bodyLen - pos;
    if (left < kPriceHead) break;  // spare bytes after the last record
    const uint16_t len = wire::Get16(b + pos);
    if (len == 0) return false;
    if (len > left) break;
    std::unique_ptr<CRealtimePrice> q(new CRealtimePrice());
    const Record got = DecodeRecord(p, b + pos, len, *q);
    if (got == Record::Failed) return false;
    if (got == Record::Taken) msg.m_aRealtimePrices.Add(q.release());
    pos += len;
  }
  return true;
}

}  // namespace

Message UnpackRealtimePrice(const Packet& p) {
  const uint16_t c = p.Command();
  if (p.IsPush()) {
    if (c != 251) return nullptr;
    std::unique_ptr<CMmiPushPrice> m(new CMmiPushPrice());
    return DecodeRecords(p, *m) ? Message(m.release()) : nullptr;
  }
  if (c != 200 && c != 207) return nullptr;
  std::unique_ptr<CMmiRespRealtimePrice> m(new CMmiRespRealtimePrice());
  return DecodeRecords(p, *m) ? Message(m.release()) : nullptr;
}

}  // namespace quoteresp
