// CKLine::MaybeFault's rules as an inline test, for the loops that check a
// whole series (a call per bar and per price cost more than the rest of a
// merge). The time bounds are MaybeFaultTime's, 1971-01-01 and 2037-01-01 GMT.
#pragma once

#include "KLine.h"

namespace marketmodel {

constexpr int64_t kFirstFaultFreeTime = 31536000;    // 1971-01-01 00:00:00 GMT, itself a fault
constexpr int64_t kLastFaultFreeTime = 2114380800;   // 2037-01-01 00:00:00 GMT, itself a fault
constexpr float kHighestPrice = 9999999.0f;

inline bool BarMaybeFault(const CKLine& b) {
  const int64_t t = b.m_TimeCurrent.GetTime();
  auto price = [](float p) { return p < 0.0f || p > kHighestPrice; };
  // no early exit: the series checked are nearly always sound
  const bool bad = (t <= kFirstFaultFreeTime) | (t >= kLastFaultFreeTime) | price(b.m_fPriceOpen) |
                   price(b.m_fPriceClose) | price(b.m_fPriceAvg) | price(b.m_fPriceHigh) | price(b.m_fPriceLow) |
                   (b.m_fPriceLow > b.m_fPriceHigh) | (b.m_fPriceOpen > b.m_fPriceHigh) |
                   (b.m_fPriceClose > b.m_fPriceHigh) | (b.m_fPriceOpen < b.m_fPriceLow) |
                   (b.m_fPriceClose < b.m_fPriceLow) | (b.m_fVolume < 0.f) | (b.m_fAmount < 0.f) | (b.m_fHold < 0.f);
  return bad;
}

}  // namespace marketmodel
