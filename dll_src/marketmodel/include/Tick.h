// One trade: 48 bytes, stored raw in memory arrays and in the offline store's
// tick files, so its layout is a file format.
#pragma once

#include "WinDef.h"
#include "GmtTime.h"
#include "AfxString.h"

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little, "records are stored little-endian as they lie in memory");



// Trade direction of a tick.
enum E_TradeDirection : int32_t { ETDNone = 0, ETDBuy = 1, ETDSell = 2 };

class CTick {
 public:
  CTick() = default;

  unsigned long MaybeFault() const;
  void ReviseVolume(long unit);
  bool operator==(const CTick& other) const;
  bool operator!=(const CTick& other) const { return !(*this == other); }
  // One letter for the kind of trade, or for its direction.
  CString GetTickString() const;

  int32_t m_eTradeKind = 0;       // 0: 0 ordinary, 1..8 special kinds
  DWORD m_uiReserved1 = 0;        // 4: padding, always zero
  CMsTime m_TimeCurrent;          // 8
  float m_fPriceNew = 0.f;        // 24
  float m_fVolume = 0.f;          // 28
  float m_fAmount = 0.f;          // 32
  float m_fHold = 0.f;            // 36
  int32_t m_eTradeDirection = 0;  // 40: E_TradeDirection
  DWORD m_uiReserved2 = 0;        // 44: padding, always zero
};

static_assert(sizeof(CMsTime) == 16, "CMsTime is 16 bytes");
static_assert(sizeof(CTick) == 48, "CTick is a 48-byte record");
static_assert(offsetof(CTick, m_TimeCurrent) == 8 && offsetof(CTick, m_fPriceNew) == 24 &&
                  offsetof(CTick, m_fVolume) == 28 && offsetof(CTick, m_fAmount) == 32 &&
                  offsetof(CTick, m_fHold) == 36 && offsetof(CTick, m_eTradeDirection) == 40 &&
                  offsetof(CTick, m_uiReserved2) == 44,
              "CTick field offsets");
