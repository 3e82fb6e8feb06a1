// The latest quote snapshot of one merch, whole or as a partial update whose
// valid fields are marked in a 192-bit mask.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "GmtTime.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// Bit set of quote fields: bit n is bit (n mod 32) of word n / 32. It marks
// the valid fields of a partial quote and the fields a push changed.
struct T_QuotePushFlag {
  enum { KWordCount = 6, KBitCount = KWordCount * 32 };

  void Clear() {
    for (DWORD& w : m_auiFlags) w = 0;
  }
  void SetBit(int bit) {
    if (bit >= 0 && bit < KBitCount) m_auiFlags[bit / 32] |= (DWORD)1 << (bit % 32);
  }
  void ClearBit(int bit) {
    if (bit >= 0 && bit < KBitCount) m_auiFlags[bit / 32] &= ~((DWORD)1 << (bit % 32));
  }
  bool IsBitSet(int bit) const {
    return bit >= 0 && bit < KBitCount && (m_auiFlags[bit / 32] & ((DWORD)1 << (bit % 32))) != 0;
  }
  bool IsEmpty() const {
    for (DWORD w : m_auiFlags)
      if (w != 0) return false;
    return true;
  }
  bool operator==(const T_QuotePushFlag& other) const {
    for (int i = 0; i < KWordCount; ++i)
      if (m_auiFlags[i] != other.m_auiFlags[i]) return false;
    return true;
  }

  DWORD m_auiFlags[KWordCount] = {};
};
static_assert(sizeof(T_QuotePushFlag) == 24, "the quote mask is 24 bytes");

// One level of an order book.
struct T_RealtimeLevel {
  float m_fPrice = 0.f;
  float m_fVolume = 0.f;
  int32_t m_iCount = 0;  // number of orders

  bool operator==(const T_RealtimeLevel& o) const {
    return m_fPrice == o.m_fPrice && m_fVolume == o.m_fVolume && m_iCount == o.m_iCount;
  }
};

// Bit numbers of the quote mask.
enum E_RealtimePriceBit {
  ERPBTradeFlag = 0,
  ERPBPriceNew = 1,
  ERPBPriceOpen = 2,
  ERPBPriceHigh = 3,
  ERPBPriceLow = 4,
  ERPBPriceAvg = 5,
  ERPBPricePrevClose = 7,
  ERPBPricePrevSettle = 8,
  ERPBVolumeCur = 9,
  ERPBVolumeTotal = 10,
  ERPBAmountTotal = 11,
  ERPBHoldPrev = 12,
  ERPBQuoteValue1 = 13,
  ERPBHoldCur = 14,
  ERPBQuoteValue2 = 15,
  ERPBVolumeExtra1 = 16,
  ERPBVolumeExtra2 = 17,
  ERPBExtValueFirst = 18,   // further values 1..18: bits 18..35 (bit 25 is value 9, bit 26 value 8)
  ERPBBuyPriceFirst = 36,   // buy level 1..12 price
  ERPBBuyVolumeFirst = 48,  // buy level 1..12 volume
  ERPBBuyCountFirst = 60,   // buy level 1..12 count
  ERPBSellPriceFirst = 72,
  ERPBSellVolumeFirst = 84,
  ERPBSellCountFirst = 96,
  ERPBQuoteText = 108,
  ERPBExtValue2First = 109,  // m_afExtValues2 1..4
  ERPBExtDouble1 = 113,
  ERPBExtDouble2 = 114,
  ERPBExtValue3First = 115,  // m_afExtValues3 1..3
  ERPBLastUsed = 117,
  // what some of them carry
  ERPBInnerVolume = ERPBVolumeExtra1,
  ERPBOuterVolume = ERPBVolumeExtra2,
  ERPBPeRatio = 23,       // value 6
  ERPBTurnoverRate = 24,  // value 7
  ERPBFundFlow = 29,      // value 12
  ERPBIep = 30,           // value 13, -1 for none
  ERPBIev = 31,           // value 14, -1 for none
  ERPBCasDirection = ERPBQuoteText,
  ERPBCasImbalance = 109,
  ERPBCasReference = 110,
  ERPBCasLower = 111,
  ERPBCasUpper = 112,
  ERPBVcmStart = ERPBExtDouble1,
  ERPBVcmEnd = ERPBExtDouble2,
  ERPBVcmReference = 115,
  ERPBVcmLower = 116,
  ERPBVcmUpper = 117,
};

class CRealtimePrice {
 public:
  enum { KLevelCount = 12, KExtValueCount = 18, KExtIntIndex = 8 };

  CRealtimePrice();
  CRealtimePrice(const CRealtimePrice& other) = default;
  CRealtimePrice& operator=(const CRealtimePrice& other) = default;

  // Takes over the fields marked in the update's mask; refuses an update for
  // another merch.
  bool PartCopy(const CRealtimePrice& update);
  // Divides the volumes by the trading unit (the marked ones only for a
  // partial snapshot).
  void ReviseVolume(long unit);
  // Clears the values of the day for a new trading day.
  void InitMerchPrice();

  float GetBuyPrice() const;
  float GetSellPrice() const;
  float GetPreSettle() const;
  float GetAvgValue() const;

  // The further value that is carried as a 32-bit integer (the ninth).
  int32_t GetExtIntValue() const;
  void SetExtIntValue(int32_t value);

  bool operator==(const CRealtimePrice& other) const;
  bool operator!=(const CRealtimePrice& other) const { return !(*this == other); }

  // The bit of further value v (1..18).
  static int ExtValueBit(int v);

  // The fields the Hong Kong panels name: inner and outer (active-buy) volume,
  // P/E, turnover rate, fund flow, the indicative equilibrium price and volume;
  // the closing auction (imbalance direction as sent, imbalance quantity,
  // reference, lower and upper price) and the latest volatility-control
  // window (start and end in seconds since 1970, reference, lower and upper
  // price). Zero when the server sent none (the IEP and IEV then read -1).
  float GetInnerVolume() const { return m_fVolumeExtra1; }
  float GetOuterVolume() const { return m_fVolumeExtra2; }
  float GetPeRatio() const { return m_afExtValues[5]; }
  float GetTurnoverRate() const { return m_afExtValues[6]; }
  float GetFundFlow() const { return m_afExtValues[11]; }
  float GetIep() const { return m_afExtValues[12]; }
  float GetIev() const { return m_afExtValues[13]; }
  const CString& GetCasDirection() const { return m_StrQuoteText; }
  float GetCasImbalance() const { return m_afExtValues2[0]; }
  float GetCasReference() const { return m_afExtValues2[1]; }
  float GetCasLower() const { return m_afExtValues2[2]; }
  float GetCasUpper() const { return m_afExtValues2[3]; }
  double GetVcmStart() const { return m_dExtValue1; }
  double GetVcmEnd() const { return m_dExtValue2; }
  float GetVcmReference() const { return m_afExtValues3[0]; }
  float GetVcmLower() const { return m_afExtValues3[1]; }
  float GetVcmUpper() const { return m_afExtValues3[2]; }

  DWORD m_uiTradeFlag;
  DWORD m_uiPartial;
  int32_t m_iMarketId;
  CString m_StrMerchCode;
  CMsTime m_TimeCurrent;
  // from here to m_StrQuoteText only floats and levels: the constructor clears them at once
  float m_fPriceNew;
  float m_fPriceOpen;
  float m_fPriceHigh;
  float m_fPriceLow;
  float m_fPriceAvg;
  float m_fPricePrevClose;
  float m_fPricePrevSettle;
  float m_fVolumeCur;
  float m_fVolumeTotal;
  float m_fAmountTotal;
  float m_fHoldPrev;
  float m_fQuoteValue1;
  float m_fHoldCur;
  float m_fQuoteValue2;
  float m_fVolumeExtra1;
  float m_fVolumeExtra2;
  float m_afExtValues[KExtValueCount];  // the ninth holds a 32-bit integer
  T_RealtimeLevel m_astBuyLevels[KLevelCount];
  T_RealtimeLevel m_astSellLevels[KLevelCount];
  CString m_StrQuoteText;
  float m_afExtValues2[4];
  double m_dExtValue1;
  double m_dExtValue2;
  float m_afExtValues3[3];
  T_QuotePushFlag m_Mask;
};

// Quotes made together in one allocation (the quotes of one packet), at fixed
// addresses until the block is destroyed. Each is made when it is first added,
// so a decoder fills a quote while its memory is still in the cache. A block's
// room is kept with its quotes when the block is destroyed (a few rooms, shared
// by every thread under a lock): the next block of the same size or smaller
// takes it and hands its quotes out again instead of making new ones.
class CRealtimePriceBlock {
 public:
  CRealtimePriceBlock() = default;
  CRealtimePriceBlock(const CRealtimePriceBlock&) = delete;
  CRealtimePriceBlock& operator=(const CRealtimePriceBlock&) = delete;
  ~CRealtimePriceBlock() { Clear(); }

  // Room for n quotes, none handed out yet (the quotes held are given back).
  void Reserve(size_t n);
  // A fresh quote in the next free place, or null when the room is full.
  CRealtimePrice* Add() {
    bool kept = false;
    CRealtimePrice* p = Next(kept);
    if (p && kept) *p = CRealtimePrice();
    return p;
  }
  // The next quote, or null when the room is full: a fresh one, or one kept
  // from an earlier block (bKept), still holding that block's values.
  CRealtimePrice* Next(bool& bKept) {
    if (m_nUsed >= m_nRoom) return nullptr;
    CRealtimePrice* p = m_pRoom + m_nUsed;
    bKept = m_nUsed < m_nMade;
    if (!bKept) {
      ::new (static_cast<void*>(p)) CRealtimePrice();
      ++m_nMade;
    }
    ++m_nUsed;
    return p;
  }
  bool Holds(const CRealtimePrice* p) const {
    // one unsigned compare: an address before the room wraps round to a large distance
    const uintptr_t from = reinterpret_cast<uintptr_t>(m_pRoom), at = reinterpret_cast<uintptr_t>(p);
    return at - from < m_nUsed * sizeof(CRealtimePrice);
  }
  // Frees the rooms kept for later blocks.
  static void DropKeptRooms();

 private:
  void Clear();
  CRealtimePrice* m_pRoom = nullptr;
  size_t m_nRoom = 0, m_nMade = 0, m_nUsed = 0;
};
