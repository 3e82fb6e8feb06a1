// CKLine::MaybeFault's rules as an inline test, for the loops that check a
// whole series (a call per bar and per price cost more than the rest of a
// merge). The time bounds are MaybeFaultTime's, 1971-01-01 and 2037-01-01 GMT.
#pragma once

#include <cstddef>
#include <cstdint>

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
// [low, volume, amount, hold] (the record's order); a lane set is a fault.
// Each lane is held between a lower and an upper bound: open and close at
// most min(high, highest price), the other prices at most the highest price;
// open, close and high at least max(low, 0), the rest at least 0. An ordered
// compare is false for a NaN, as each of MaybeFault's comparisons is, and the
// bounds keep that: min and max give their second operand (the fixed bound)
// when the first is a NaN.
inline __m128 PriceFaultLanes(const CKLine& b) {
  static_assert(offsetof(CKLine, m_fPriceOpen) + 16 == offsetof(CKLine, m_fPriceLow), "the record's price order");
  const __m128 first = _mm_loadu_ps(&b.m_fPriceOpen), second = _mm_loadu_ps(&b.m_fPriceLow);
  const __m128 zero = _mm_setzero_ps(), highest = _mm_set1_ps(kHighestPrice);
  const __m128 high = _mm_shuffle_ps(first, first, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128 low = _mm_shuffle_ps(second, second, _MM_SHUFFLE(0, 0, 0, 0));
  const __m128 openClose = _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, -1));  // lanes 0 and 1
  const __m128 infOthers = _mm_castsi128_ps(_mm_set_epi32(0x7F800000, 0x7F800000, 0, 0));
  const __m128 openCloseHigh = _mm_castsi128_ps(_mm_set_epi32(-1, 0, -1, -1));
  const __m128 upper = _mm_min_ps(_mm_or_ps(_mm_and_ps(high, openClose), infOthers), highest);
  const __m128 lower = _mm_max_ps(_mm_and_ps(low, openCloseHigh), zero);
  const __m128 secondUpper = _mm_set_ps(__builtin_inff(), __builtin_inff(), __builtin_inff(), kHighestPrice);
  const __m128 bad = _mm_or_ps(_mm_cmpgt_ps(first, upper), _mm_cmplt_ps(first, lower));
  return _mm_or_ps(bad, _mm_or_ps(_mm_cmpgt_ps(second, secondUpper), _mm_cmplt_ps(second, zero)));
}

inline bool BarMaybeFault(const CKLine& b) {
  const int64_t t = b.m_TimeCurrent.GetTime();
  return (t <= kFirstFaultFreeTime) | (t >= kLastFaultFreeTime) | (_mm_movemask_ps(PriceFaultLanes(b)) != 0);
}
#else
inline bool BarPriceMaybeFault(const CKLine& b) {
  auto price = [](float p) { return p < 0.0f || p > kHighestPrice; };
  // no early exit: the series checked are nearly always sound
  return price(b.m_fPriceOpen) | price(b.m_fPriceClose) | price(b.m_fPriceAvg) | price(b.m_fPriceHigh) |
         price(b.m_fPriceLow) | (b.m_fPriceLow > b.m_fPriceHigh) | (b.m_fPriceOpen > b.m_fPriceHigh) |
         (b.m_fPriceClose > b.m_fPriceHigh) | (b.m_fPriceOpen < b.m_fPriceLow) | (b.m_fPriceClose < b.m_fPriceLow) |
         (b.m_fVolume < 0.f) | (b.m_fAmount < 0.f) | (b.m_fHold < 0.f);
}

inline bool BarMaybeFault(const CKLine& b) {
  const int64_t t = b.m_TimeCurrent.GetTime();
  return (t <= kFirstFaultFreeTime) | (t >= kLastFaultFreeTime) | BarPriceMaybeFault(b);
}
#endif

// True when a bar of p[0, n) may be faulty or the times do not strictly
// ascend. Times that ascend lie between the first and the last, so only those
// two meet the time bounds; the rest is summed up without a branch per bar and
// looked at once a stretch.
inline bool SeriesMaybeFault(const CKLine* p, long n) {
  if (n <= 0) return false;
  const int64_t first = p[0].m_TimeCurrent.GetTime(), last = p[n - 1].m_TimeCurrent.GetTime();
  if (first <= kFirstFaultFreeTime || last >= kLastFaultFreeTime) return true;
  constexpr long kStretch = 256;
  int64_t prev = first;
  bool disorder = false;
#if defined(__SSE2__)
  __m128 bad = PriceFaultLanes(p[0]);
  auto faulty = [&] { return disorder | (_mm_movemask_ps(bad) != 0); };
#else
  bool bad = BarPriceMaybeFault(p[0]);
  auto faulty = [&] { return disorder | bad; };
#endif
  for (long start = 1; start < n; start += kStretch) {
    const long end = n - start > kStretch ? start + kStretch : n;
    for (long i = start; i < end; ++i) {
      const int64_t t = p[i].m_TimeCurrent.GetTime();
      disorder |= t <= prev;
      prev = t;
#if defined(__SSE2__)
      bad = _mm_or_ps(bad, PriceFaultLanes(p[i]));
#else
      bad |= BarPriceMaybeFault(p[i]);
#endif
    }
    if (faulty()) return true;
  }
  return faulty();
}

}  // namespace marketmodel
