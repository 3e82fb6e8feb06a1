#include "RealtimePrice.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

bool SameBits(const float& a, const float& b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

}  // namespace

CRealtimePrice::CRealtimePrice()
    : m_uiTradeFlag(0),
      m_uiPartial(0),
      m_iMarketId(-1),
      m_afExtValues2(),
      m_dExtValue1(0.0),
      m_dExtValue2(0.0),
      m_afExtValues3() {
  // the prices and values lie together, floats only: one clear (a quote is made
  // for every record a packet brings); the books' levels clear themselves
  char* from = reinterpret_cast<char*>(&m_fPriceNew);
  std::memset(static_cast<void*>(from), 0, static_cast<size_t>(reinterpret_cast<char*>(&m_astBuyLevels) - from));
}

int CRealtimePrice::ExtValueBit(int v) {
  if (v == 9) return 25;
  if (v == 8) return 26;
  return ERPBExtValueFirst + v - 1;
}

namespace {

// Where the field of each mask bit lies in a quote, and its width; width 0
// for a bit of no plain field (the quote text, the unused bits).
struct T_MarkedField {
  uint16_t uiOffset = 0;
  uint8_t uiSize = 0;
};

struct T_MarkedFields {
  T_MarkedField aFields[T_QuotePushFlag::KBitCount];

  T_MarkedFields() {
    const CRealtimePrice q;
    const char* const base = reinterpret_cast<const char*>(&q);
    auto mark = [&](int bit, const auto& field) {
      aFields[bit].uiOffset = static_cast<uint16_t>(reinterpret_cast<const char*>(&field) - base);
      aFields[bit].uiSize = static_cast<uint8_t>(sizeof(field));
    };
    mark(ERPBTradeFlag, q.m_uiTradeFlag);
    const float* const dayPrices[] = {&q.m_fPriceNew, &q.m_fPriceOpen, &q.m_fPriceHigh, &q.m_fPriceLow,
                                      &q.m_fPriceAvg};
    for (int i = 0; i < 5; ++i) mark(ERPBPriceNew + i, *dayPrices[i]);
    const float* const values[] = {&q.m_fPricePrevClose, &q.m_fPricePrevSettle, &q.m_fVolumeCur,
                                   &q.m_fVolumeTotal,    &q.m_fAmountTotal,     &q.m_fHoldPrev,
                                   &q.m_fQuoteValue1,    &q.m_fHoldCur,         &q.m_fQuoteValue2,
                                   &q.m_fVolumeExtra1,   &q.m_fVolumeExtra2};
    for (int i = 0; i < 11; ++i) mark(ERPBPricePrevClose + i, *values[i]);
    for (int v = 1; v <= CRealtimePrice::KExtValueCount; ++v)
      mark(CRealtimePrice::ExtValueBit(v), q.m_afExtValues[v - 1]);
    for (int k = 0; k < CRealtimePrice::KLevelCount; ++k) {
      mark(ERPBBuyPriceFirst + k, q.m_astBuyLevels[k].m_fPrice);
      mark(ERPBBuyVolumeFirst + k, q.m_astBuyLevels[k].m_fVolume);
      mark(ERPBBuyCountFirst + k, q.m_astBuyLevels[k].m_iCount);
      mark(ERPBSellPriceFirst + k, q.m_astSellLevels[k].m_fPrice);
      mark(ERPBSellVolumeFirst + k, q.m_astSellLevels[k].m_fVolume);
      mark(ERPBSellCountFirst + k, q.m_astSellLevels[k].m_iCount);
    }
    for (int i = 0; i < 4; ++i) mark(ERPBExtValue2First + i, q.m_afExtValues2[i]);
    mark(ERPBExtDouble1, q.m_dExtValue1);
    mark(ERPBExtDouble2, q.m_dExtValue2);
    for (int i = 0; i < 3; ++i) mark(ERPBExtValue3First + i, q.m_afExtValues3[i]);
  }
};

const T_MarkedFields& MarkedFields() {
  static const T_MarkedFields fields;
  return fields;
}

}  // namespace

bool CRealtimePrice::PartCopy(const CRealtimePrice& u) {
  if (u.m_iMarketId != m_iMarketId ||
      (u.m_StrMerchCode != m_StrMerchCode && u.m_StrMerchCode.CompareNoCase(m_StrMerchCode) != 0))
    return false;
  // only the marked bits are visited: a push marks a few of them
  const T_MarkedFields& fields = MarkedFields();
  char* const to = reinterpret_cast<char*>(this);
  const char* const from = reinterpret_cast<const char*>(&u);
  for (int w = 0; w < T_QuotePushFlag::KWordCount; ++w)
    for (uint32_t bits = u.m_Mask.m_auiFlags[w]; bits; bits &= bits - 1) {
      const int bit = w * 32 + std::countr_zero(bits);
      const T_MarkedField& f = fields.aFields[bit];
      if (f.uiSize)
        std::memcpy(to + f.uiOffset, from + f.uiOffset, f.uiSize);  // the bits as sent (the ninth value is an integer)
      else if (bit == ERPBQuoteText)
        m_StrQuoteText = u.m_StrQuoteText;
    }
  return true;
}

void CRealtimePrice::ReviseVolume(long unit) {
  if (unit <= 1) return;
  const float div = (float)unit;
  const bool whole = m_uiPartial == 0;
  auto revise = [&](float& value, int bit) {
    if (whole || m_Mask.IsBitSet(bit)) value /= div;
  };
  revise(m_fVolumeCur, ERPBVolumeCur);
  revise(m_fVolumeTotal, ERPBVolumeTotal);
  revise(m_fVolumeExtra1, ERPBVolumeExtra1);
  revise(m_fVolumeExtra2, ERPBVolumeExtra2);
  for (int k = 0; k < KLevelCount; ++k) {
    revise(m_astBuyLevels[k].m_fVolume, ERPBBuyVolumeFirst + k);
    revise(m_astSellLevels[k].m_fVolume, ERPBSellVolumeFirst + k);
  }
}

void CRealtimePrice::InitMerchPrice() {
  m_uiTradeFlag = 0;
  m_fPriceNew = m_fPriceOpen = m_fPriceHigh = m_fPriceLow = m_fPriceAvg = 0.f;
  m_fVolumeCur = m_fVolumeTotal = m_fAmountTotal = 0.f;
  m_fQuoteValue2 = 0.f;
  m_fVolumeExtra1 = m_fVolumeExtra2 = 0.f;
  for (float& v : m_afExtValues) v = 0.f;
  for (int k = 0; k < KLevelCount; ++k) {
    m_astBuyLevels[k] = T_RealtimeLevel();
    m_astSellLevels[k] = T_RealtimeLevel();
  }
  m_StrQuoteText.Empty();
  m_Mask.Clear();
}

float CRealtimePrice::GetBuyPrice() const {
  return m_astBuyLevels[0].m_fPrice != 0.f ? m_astBuyLevels[0].m_fPrice : m_afExtValues[16];
}

float CRealtimePrice::GetSellPrice() const {
  return m_astSellLevels[0].m_fPrice != 0.f ? m_astSellLevels[0].m_fPrice : m_afExtValues[17];
}

float CRealtimePrice::GetPreSettle() const {
  if (m_fPricePrevSettle != 0.f) return m_fPricePrevSettle;
  if (m_fPricePrevClose != 0.f) return m_fPricePrevClose;
  if (m_fPriceNew != 0.f) return m_fPriceNew;
  return 0.f;
}

float CRealtimePrice::GetAvgValue() const {
  if (m_fPriceAvg != 0.f) return m_fPriceAvg;
  return GetPreSettle();
}

int32_t CRealtimePrice::GetExtIntValue() const {
  int32_t v;
  std::memcpy(&v, &m_afExtValues[KExtIntIndex], sizeof(v));
  return v;
}

void CRealtimePrice::SetExtIntValue(int32_t value) {
  std::memcpy(&m_afExtValues[KExtIntIndex], &value, sizeof(value));
}

bool CRealtimePrice::operator==(const CRealtimePrice& o) const {
  if (m_iMarketId != o.m_iMarketId || m_StrMerchCode.CompareNoCase(o.m_StrMerchCode) != 0) return false;
  if (m_TimeCurrent != o.m_TimeCurrent) return false;
  if (m_fPriceNew != o.m_fPriceNew || m_fPriceOpen != o.m_fPriceOpen || m_fPriceHigh != o.m_fPriceHigh ||
      m_fPriceLow != o.m_fPriceLow || m_fPricePrevClose != o.m_fPricePrevClose ||
      m_fPricePrevSettle != o.m_fPricePrevSettle)
    return false;
  if (m_fVolumeCur != o.m_fVolumeCur || m_fVolumeTotal != o.m_fVolumeTotal || m_fAmountTotal != o.m_fAmountTotal ||
      m_fHoldPrev != o.m_fHoldPrev || m_fHoldCur != o.m_fHoldCur || m_fQuoteValue1 != o.m_fQuoteValue1 ||
      m_fQuoteValue2 != o.m_fQuoteValue2 || m_fVolumeExtra1 != o.m_fVolumeExtra1 ||
      m_fVolumeExtra2 != o.m_fVolumeExtra2)
    return false;
  for (int i = 0; i < KExtValueCount; ++i) {
    if (i == KExtIntIndex) {
      if (!SameBits(m_afExtValues[i], o.m_afExtValues[i])) return false;
    } else if (m_afExtValues[i] != o.m_afExtValues[i]) {
      return false;
    }
  }
  if (m_StrQuoteText.Compare(o.m_StrQuoteText) != 0) return false;
  if (m_dExtValue1 != o.m_dExtValue1 || m_dExtValue2 != o.m_dExtValue2) return false;
  for (int k = 0; k < KLevelCount; ++k)
    if (!(m_astBuyLevels[k] == o.m_astBuyLevels[k]) || !(m_astSellLevels[k] == o.m_astSellLevels[k])) return false;
  return true;
}

// ---- blocks of quotes -----------------------------------------------------------------------

namespace {

// Rooms given back by destroyed blocks, with the quotes made in them. A packet
// carries up to a few hundred quotes: rooms of more are freed, and no more than
// a few are kept.
struct T_KeptRoom {
  CRealtimePrice* pRoom;
  size_t nRoom, nMade;
};

constexpr size_t kMaxKeptRooms = 4;
constexpr size_t kMaxKeptQuotes = 1024;

struct T_KeptRooms {
  std::mutex lock;
  T_KeptRoom aRooms[kMaxKeptRooms];
  size_t nRooms = 0;
};

// Never destroyed: blocks may be given back while static objects go.
T_KeptRooms& KeptRooms() {
  static T_KeptRooms* rooms = new T_KeptRooms();
  return *rooms;
}

void FreeRoom(const T_KeptRoom& r) {
  for (size_t i = r.nMade; i > 0; --i) r.pRoom[i - 1].~CRealtimePrice();
  ::operator delete(static_cast<void*>(r.pRoom));
}

}  // namespace

void CRealtimePriceBlock::Reserve(size_t n) {
  Clear();
  if (!n) return;
  T_KeptRoom got{nullptr, 0, 0};
  {
    T_KeptRooms& kept = KeptRooms();
    std::lock_guard<std::mutex> hold(kept.lock);
    // the smallest room that is large enough
    size_t best = kept.nRooms;
    for (size_t i = 0; i < kept.nRooms; ++i)
      if (kept.aRooms[i].nRoom >= n && (best == kept.nRooms || kept.aRooms[i].nRoom < kept.aRooms[best].nRoom))
        best = i;
    if (best < kept.nRooms) {
      got = kept.aRooms[best];
      kept.aRooms[best] = kept.aRooms[--kept.nRooms];
    }
  }
  if (!got.pRoom) got = {static_cast<CRealtimePrice*>(::operator new(n * sizeof(CRealtimePrice))), n, 0};
  m_pRoom = got.pRoom;
  m_nRoom = got.nRoom;
  m_nMade = got.nMade;
  m_nUsed = 0;
}

void CRealtimePriceBlock::Clear() {
  if (!m_pRoom) return;
  T_KeptRoom room{m_pRoom, m_nRoom, m_nMade};
  m_pRoom = nullptr;
  m_nRoom = m_nMade = m_nUsed = 0;
  if (room.nRoom <= kMaxKeptQuotes && room.nMade) {
    T_KeptRooms& kept = KeptRooms();
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.nRooms < kMaxKeptRooms) {
      kept.aRooms[kept.nRooms++] = room;
      return;
    }
    // full: the smallest room gives way to a larger one
    size_t smallest = 0;
    for (size_t i = 1; i < kept.nRooms; ++i)
      if (kept.aRooms[i].nRoom < kept.aRooms[smallest].nRoom) smallest = i;
    if (kept.aRooms[smallest].nRoom < room.nRoom) std::swap(room, kept.aRooms[smallest]);
  }
  FreeRoom(room);
}

void CRealtimePriceBlock::DropKeptRooms() {
  T_KeptRoom rooms[kMaxKeptRooms];
  size_t n = 0;
  {
    T_KeptRooms& kept = KeptRooms();
    std::lock_guard<std::mutex> hold(kept.lock);
    n = kept.nRooms;
    for (size_t i = 0; i < n; ++i) rooms[i] = kept.aRooms[i];
    kept.nRooms = 0;
  }
  for (size_t i = 0; i < n; ++i) FreeRoom(rooms[i]);
}
