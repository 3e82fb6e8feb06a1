// One bar (K-line): 48 bytes, stored raw in memory arrays and in the offline
// store's bar files, so its layout is a file format.
#pragma once

#include "WinDef.h"
#include "GmtTime.h"

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little, "records are stored little-endian as they lie in memory");

class CKLine {
 public:
  CKLine() = default;

  // Folds a later bar of the same period into this one.
  CKLine& operator+=(const CKLine& later);
  bool operator==(const CKLine& other) const;
  bool operator!=(const CKLine& other) const { return !(*this == other); }

  // Non-zero when the bar cannot be right (bad time, price out of range,
  // high/low not enclosing open and close, negative volume, amount or hold).
  unsigned long MaybeFault() const;
  void ReviseVolume(long unit);

  CGmtTime m_TimeCurrent;        // 0
  float m_fPriceOpen = 0.f;      // 8
  float m_fPriceClose = 0.f;     // 12
  float m_fPriceAvg = 0.f;       // 16
  float m_fPriceHigh = 0.f;      // 20
  float m_fPriceLow = 0.f;       // 24
  float m_fVolume = 0.f;         // 28
  float m_fAmount = 0.f;         // 32
  float m_fHold = 0.f;           // 36
  WORD m_usExtra1 = 0;           // 40
  WORD m_usExtra2 = 0;           // 42
  DWORD m_uiReserved = 0;        // 44: padding, always zero
};

static_assert(sizeof(CGmtTime) == 8, "CGmtTime is 8 bytes");
static_assert(sizeof(CKLine) == 48, "CKLine is a 48-byte record");
static_assert(offsetof(CKLine, m_fPriceOpen) == 8 && offsetof(CKLine, m_fPriceClose) == 12 &&
                  offsetof(CKLine, m_fPriceAvg) == 16 && offsetof(CKLine, m_fPriceHigh) == 20 &&
                  offsetof(CKLine, m_fPriceLow) == 24 && offsetof(CKLine, m_fVolume) == 28 &&
                  offsetof(CKLine, m_fAmount) == 32 && offsetof(CKLine, m_fHold) == 36 &&
                  offsetof(CKLine, m_usExtra1) == 40 && offsetof(CKLine, m_usExtra2) == 42 &&
                  offsetof(CKLine, m_uiReserved) == 44,
              "CKLine field offsets");
