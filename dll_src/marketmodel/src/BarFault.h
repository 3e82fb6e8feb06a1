// CKLine::MaybeFault's rules as an inline test, for the loops that check a
// whole series (a call per bar and per price cost more than the rest of a
// merge). The time bounds are MaybeFaultTime's, 1971-01-01 and 2037-01-01 GMT.
#pragma once

#include <cstddef>

#include "KLine.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marketmodel {

constexpr int64_t kFirstFaultFreeTime = 31536000;    // 1971-01-01 00:00:00 GMT, itself a fault
constexpr int64_t kLastFaultFreeTime = 2114380800;   // 2037-01-01 00:00:00 GMT, itself a fault
constexpr float kHighestPrice = 9999999.0f;

#if defined(__SSE2__)
// The price rules on four lanes at once: [open, close, avg, high] and
// [low, volume, amount, hold] (the record's order). An ordered compare is
// false for a NaN, as each of MaybeFault's comparisons is.
inline bool BarMaybeFault(const CKLine& b) {
  static_assert(offsetof(CKLine, m_fPriceOpen) + 16 == offsetof(CKLine, m_fPriceLow), "the record's price order");
  const int64_t t = b.m_TimeCurrent.GetTime();
  const __m128 first = _mm_loadu_ps(&b.m_fPriceOpen), second = _mm_loadu_ps(&b.m_fPriceLow);
  const __m128 zero = _mm_setzero_ps();
  const __m128 high = _mm_shuffle_ps(first, first, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128 low = _mm_shuffle_ps(second, second, _MM_SHUFFLE(0, 0, 0, 0));
  const __m128 openClose = _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, -1));  // lanes 0 and 1
  const __m128 openCloseHigh = _mm_castsi128_ps(_mm_set_epi32(-1, 0, -1, -1));
  __m128 bad = _mm_or_ps(_mm_cmplt_ps(first, zero), _mm_cmplt_ps(second, zero));
  bad = _mm_or_ps(bad, _mm_cmpgt_ps(first, _mm_set1_ps(kHighestPrice)));
  const __m128 lowLimit = _mm_set_ps(__builtin_inff(), __builtin_inff(), __builtin_inff(), kHighestPrice);
  bad = _mm_or_ps(bad, _mm_cmpgt_ps(second, lowLimit));
  // open or close above the high; the low above the open, the close or the high
  bad = _mm_or_ps(bad, _mm_and_ps(_mm_cmpgt_ps(first, high), openClose));
  bad = _mm_or_ps(bad, _mm_and_ps(_mm_cmpgt_ps(low, first), openCloseHigh));
  return (t <= kFirstFaultFreeTime) | (t >= kLastFaultFreeTime) | (_mm_movemask_ps(bad) != 0);
}
#else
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
#endif

}  // namespace marketmodel
