// Ex-rights records (bonus shares, rights issues, cash dividends).
#pragma once

#include "WinDef.h"
#include "GmtTime.h"

#include <cstddef>

// One ex-rights record as stored in the ex-rights file and sent by the
// server: 36 bytes, little-endian.
struct T_WeightFileFormat {
  DWORD m_uiDateTime = 0;      // bits 20-31 year, 16-19 month, 11-15 day, 6-10 hour, 0-5 minute
  DWORD m_uiBonusShares = 0;   // per 10 shares, 1/10000 share
  DWORD m_uiRightsShares = 0;  // per 10 shares, 1/10000 share
  DWORD m_uiRightsPrice = 0;   // 1/1000 currency unit
  DWORD m_uiCashDividend = 0;  // per 10 shares, 1/1000 currency unit
  DWORD m_uiAddShares = 0;     // per 10 shares, 1/10000 share
  DWORD m_uiValue6 = 0;
  DWORD m_uiValue7 = 0;
  DWORD m_uiReserved = 0;

  static DWORD PackDateTime(int year, int month, int day, int hour, int minute);
};

static_assert(sizeof(T_WeightFileFormat) == 36, "the ex-rights record is 36 bytes");
static_assert(offsetof(T_WeightFileFormat, m_uiBonusShares) == 4 &&
                  offsetof(T_WeightFileFormat, m_uiRightsShares) == 8 &&
                  offsetof(T_WeightFileFormat, m_uiRightsPrice) == 12 &&
                  offsetof(T_WeightFileFormat, m_uiCashDividend) == 16 &&
                  offsetof(T_WeightFileFormat, m_uiAddShares) == 20 &&
                  offsetof(T_WeightFileFormat, m_uiValue6) == 24 &&
                  offsetof(T_WeightFileFormat, m_uiValue7) == 28 &&
                  offsetof(T_WeightFileFormat, m_uiReserved) == 32,
              "ex-rights record offsets");

class CWeightData {
 public:
  CWeightData() = default;

  void Init(const T_WeightFileFormat& rec);
  // Brings a price across this record: forward from before the ex-rights day
  // to the basis after it, backward the other way.
  void WeightPrice(float& price, unsigned long forward) const;
  // Adjusts the volume so that the amount stays and the average price moves
  // like a price.
  void WeightVolumeAndAmount(float& volume, float& amount, unsigned long forward) const;

  CGmtTime m_Time;
  float m_fBonusShares = 0.f;
  float m_fRightsShares = 0.f;
  float m_fRightsPrice = 0.f;
  float m_fCashDividend = 0.f;
  float m_fAddShares = 0.f;
  DWORD m_uiValue6 = 0;
  DWORD m_uiValue7 = 0;
};
