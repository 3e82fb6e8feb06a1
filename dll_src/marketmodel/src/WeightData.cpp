#include "WeightData.h"

#include "KLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define QTERM_WIDE_WEIGHT 1
#endif

namespace {
std::atomic<int> g_weightVectorLimit{2};
}  // namespace

void CMerchKLineNode::SetWeightVectorLimit(int widest) { g_weightVectorLimit.store(widest, std::memory_order_relaxed); }

DWORD T_WeightFileFormat::PackDateTime(int year, int month, int day, int hour, int minute) {
  return ((DWORD)year << 20) | ((DWORD)(month & 0x0F) << 16) | ((DWORD)(day & 0x1F) << 11) |
         ((DWORD)(hour & 0x1F) << 6) | (DWORD)(minute & 0x3F);
}

void CWeightData::Init(const T_WeightFileFormat& rec) {
  const DWORD t = rec.m_uiDateTime;
  m_Time = CGmtTime((int)(t >> 20), (int)((t >> 16) & 0x0F), (int)((t >> 11) & 0x1F), (int)((t >> 6) & 0x1F),
                    (int)(t & 0x3F), 0, -1);
  m_fBonusShares = (float)rec.m_uiBonusShares;
  m_fRightsShares = (float)rec.m_uiRightsShares;
  m_fRightsPrice = (float)rec.m_uiRightsPrice;
  m_fCashDividend = (float)rec.m_uiCashDividend;
  m_fAddShares = (float)rec.m_uiAddShares;
  m_uiValue6 = rec.m_uiValue6;
  m_uiValue7 = rec.m_uiValue7;
}

namespace {

// The parts of the adjustment that depend on the record only, in extended
// precision, each computed exactly as the whole formula computes it.
struct T_WeightStep {
  long double bc;   // B x C
  long double d;    // D
  long double sum;  // 10 + A + B + E

  explicit T_WeightStep(const CWeightData& r)
      : bc((long double)r.m_fRightsShares * 0.0001L * (long double)r.m_fRightsPrice),
        d((long double)r.m_fCashDividend),
        sum(10.0L + (long double)r.m_fBonusShares * 0.0001L + (long double)r.m_fRightsShares * 0.0001L +
            (long double)r.m_fAddShares * 0.0001L) {}

  float Price(float price, unsigned long forward) const {
    const long double p = (long double)price * 1000.0L;
    const long double adjusted = forward ? (10.0L * p + bc - d) / sum : (sum * p - bc + d) * 0.1L;
    return (float)(adjusted / 1000.0L);
  }

  // false when the average price came to 0 (the volume then stays)
  bool Volume(float& volume, float amount, unsigned long forward) const {
    if (volume == 0.f) return false;
    const float average = Price((float)((long double)amount / (long double)volume), forward);
    if (average == 0.f) return false;
    volume = (float)((long double)amount / (long double)average);
    return true;
  }
};

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// A record's constants for T_WeightStep::Price in double precision
// (CWeightRun::PriceStep), taken only where its float is certain to be the
// extended one's. Both lie within 2^-46 of the exact value of the record's
// extended constants once the numerator keeps a sixteenth of its terms'
// magnitude (x * 1000 and x * 10000 are exact in double); a float rounds
// differently only for a value next to a midpoint of two floats, so a double
// more than 2^12 of its units from the midpoint (64 times the error) gives the
// same float. Anything else (zero, outside the float's normal range, a
// cancelling numerator, NaN) takes Exactly.
struct T_FastStep {
  double mul, bc, d, scale;  // forward: x * 10000, backward: x * 1000 * sum
  unsigned long forward;
  const T_WeightStep* exact;

  T_FastStep(const T_WeightStep& s, unsigned long fwd)
      : mul(fwd ? 10000.0 : (double)s.sum),
        bc((double)s.bc),
        d((double)s.d),
        scale(fwd ? 1.0 / ((double)s.sum * 1000.0) : 1e-4),
        forward(fwd),
        exact(&s) {
    mul2 = (double)s.sum;
    absBc = std::fabs(bc);
    absD = std::fabs(d);
    constantsExact = (long double)bc == s.bc && (long double)mul2 == s.sum && (long double)d == s.d;
    // a midpoint m of two floats is the exact value when m times this is the numerator
    tieMul = fwd ? mul2 * 1000.0 : 10000.0;
    tieExact = constantsExact && (!fwd || (std::isfinite(tieMul) && tieMul != 0.0 &&
                                           std::fma(mul2, 1000.0, -tieMul) == 0.0));
    // a sum of at most 19 significant bits times x * 1000 (34 bits) is exact
    if (constantsExact && std::isfinite(mul2) && mul2 != 0.0) {
      int e = 0;
      const uint64_t mant = (uint64_t)std::fabs(std::ldexp(std::frexp(mul2, &e), 53));
      smallSum = 53 - __builtin_ctzll(mant) <= 19;
    }
    Bounds();
  }

  // The prices x of [lowX, highX] for which the double step's tests of range
  // and cancellation are certain to hold (a smaller set: a price outside takes
  // the slower tests). With t = x * 1000 * sum (backward) or x * 10000 and
  // e = d - bc (backward) or bc - d, numerator t + e: 16 |num| >= t + bc + d
  // holds once 15 t >= bc + d - 16 e; the quotient y = num * scale stays in the
  // float's normal range while t * scale / 16 >= 2^-121 and (t + max(bc, d)) *
  // scale < 2^126. Each bound is pushed in by far more than the steps'
  // rounding (2^-30 against 2^-52).
  void Bounds() {
    const double perX = forward ? 10000.0 : 1000.0 * mul;
    if (!(bc >= 0.0 && d >= 0.0 && scale > 0.0 && perX > 0.0 && std::isfinite(bc) && std::isfinite(d) &&
          std::isfinite(scale) && std::isfinite(perX)))
      return;  // lowX above highX: no price
    const double e = forward ? bc - d : d - bc;
    const double slack = 1.0 + 0x1p-30;
    const double cancel = (std::max(0.0, bc + d - 16.0 * e) / 15.0 + (bc + d) * 0x1p-35) * slack;
    const double tiny = 0x1p-120 / scale * slack;
    const double lowT = std::max(cancel, tiny);
    const double highT = (0x1p126 / scale - std::max(bc, d)) / slack;
    if (!(lowT > 0.0 && std::isfinite(lowT) && highT > lowT)) return;
    lowX = lowT / perX * slack;
    highX = std::min(highT / perX / slack, (double)std::numeric_limits<float>::max());
  }

  // The double path where each of its steps is exact: the extended one then
  // gives the same value (backward, its 0.1 is within 2^-66 of a tenth, less
  // than half a unit of any extended quotient b / 10 that is exact), which
  // both round alike, ties included. Otherwise the extended path.
  float Exactly(float price) const {
    if (constantsExact) {
      if (forward) {
        const double t = (double)price * 10000.0, a = t + bc, b = a - d;
        const double q = b / mul2, r = q / 1000.0;
        if (Exact(t, bc, a) && Exact(a, -d, b) && std::fma(q, mul2, -b) == 0.0 && std::fma(r, 1000.0, -q) == 0.0 &&
            Normal(r))
          return (float)r;
      } else {
        const double p = (double)price * 1000.0, u = mul * p, a = u - bc, b = a + d;
        const double w = b / 10.0, r = w / 1000.0;
        if (std::fma(mul, p, -u) == 0.0 && Exact(u, -bc, a) && Exact(a, d, b) && std::fma(w, 10.0, -b) == 0.0 &&
            std::fma(r, 1000.0, -w) == 0.0 && Normal(r))
          return (float)r;
      }
    }
    return exact->Price(price, forward);
  }

 private:
  // a + b == s exactly
  static bool Exact(double a, double b, double s) {
    const double bb = s - a;
    return (a - (s - bb)) + (b - bb) == 0.0;
  }
  static bool Normal(double r) {
    const double m = std::fabs(r);
    return m >= 0x1p-125 && m < 0x1p127;
  }

 public:
  double mul2 = 0.0;             // the record's sum
  double absBc = 0.0, absD = 0.0;
  double tieMul = 0.0;           // forward: the sum x 1000, backward: 10000
  bool tieExact = false;         // the constants are doubles and tieMul is exact
  bool constantsExact = false;   // bc and the sum are doubles
  bool smallSum = false;         // and the sum has at most 19 significant bits
  double lowX = 1.0, highX = 0.0;  // prices certain to pass the range and cancellation tests (Bounds)
};

// The adjusted values of one run of records (every bar between two ex-rights
// days goes across the same records), remembered by input: bars repeat their
// prices, and each value is computed once per run, the new ones eight side by
// side. A volume goes record by record (each record's average price from the
// volume before), sixteen bars side by side. The volume's two quotients are
// float divisions: a quotient of two floats rounded once to float is the one
// rounded first to extended precision and then to float (the extended format
// holds more than twice the float's digits), so they equal the one-bar rule's.
class CWeightRun {
 public:
  // tables of a power of two slots, from 256 up to 16384 as the bars grow
  // (out of line: the bar loop that makes one keeps its registers)
  [[gnu::noinline]] CWeightRun(const std::vector<T_WeightStep>& steps, unsigned long forward, long bars)
      : m_steps(steps), m_forward(forward) {
#if QTERM_WIDE_WEIGHT
    const int widest = g_weightVectorLimit.load(std::memory_order_relaxed);
    m_wide = widest >= 1 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    m_wide512 = widest >= 2 && m_wide && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                __builtin_cpu_supports("avx512vl");
#endif
    m_batch = m_wide512 ? kWide512Batch : m_wide ? kWideBatch : kBatch;
    m_lanes = m_wide512 ? kWideLanes : m_wide ? kAvx2Lanes : kLanes;
    m_fast.reserve(steps.size());
    for (const T_WeightStep& s : steps) m_fast.emplace_back(s, forward);
    size_t slots = 256;
    while (slots < 16384 && (long)slots < bars / 4) slots *= 2;
    m_prices.resize(slots);
    m_mask = slots - 1;
  }

  // Records [first, last) in the order they are applied (backward: last - 1 down to first).
  void Select(long first, long last) {
    if (Selects(first, last)) return;
    m_first = first;
    m_last = last;
    ++m_generation;
  }
  bool Selects(long first, long last) const { return first == m_first && last == m_last; }

  // Adjusts a bar's five prices in place: from the table, or later, side by
  // side with other prices that missed it (FlushPrices before reading them).
  // Without a branch per price: walking prices hit and miss at random.
  void Prices(CKLine& bar) {
    const Slot* const table = m_prices.data();
    const size_t mask = m_mask;
    const uint32_t generation = m_generation;
    int count = m_pendingCount;
    // a miss takes the slot's value too: its own comes with the batch
    auto lookup = [&](float& price) {
      const uint32_t key = Bits(price);
      const Slot& s = table[(key ^ (key >> 13)) & mask];
      uint64_t tag;  // the slot's key and generation
      std::memcpy(&tag, &s, sizeof tag);
      price = s.value;
      m_pending[count] = &price;
      m_pendingKeys[count] = key;
      count += tag != ((uint64_t)generation << 32 | key);
    };
    lookup(bar.m_fPriceOpen);
    lookup(bar.m_fPriceClose);
    lookup(bar.m_fPriceAvg);
    lookup(bar.m_fPriceHigh);
    lookup(bar.m_fPriceLow);
    m_pendingCount = count;
    if (count >= m_batch) FlushPrices();
  }
  bool PricesPending() const { return m_pendingCount > 0; }
  void FlushPrices() {
    if (m_pendingCount == 0) return;
#if QTERM_WIDE_WEIGHT
    if (m_wide512) {
      FlushPrices512();
      return;
    }
    if (m_wide) {
      FlushPricesWide();
      return;
    }
#endif
    for (int from = 0; from < m_pendingCount; from += kBatch)
      FlushPrices(m_pending + from, m_pendingKeys + from, std::min(kBatch, m_pendingCount - from));
    m_pendingCount = 0;
  }
  // up to kBatch prices
  void FlushPrices(float* const* pending, const uint32_t* keys, int count) {
    V4f x[kBatch / 4];
    V4i live[kBatch / 4];
    for (int b = 0; b < kBatch; ++b) {
      x[b / 4][b % 4] = b < count ? std::bit_cast<float>(keys[b]) : 1.f;
      live[b / 4][b % 4] = b < count ? -1 : 0;
    }
    if (m_forward) {
      for (long k = m_first; k < m_last; ++k)
        for (int g = 0; g < kBatch / 4; ++g) x[g] = PriceStep<true>(m_fast[(size_t)k], x[g], live[g]);
    } else {
      for (long k = m_last - 1; k >= m_first; --k)
        for (int g = 0; g < kBatch / 4; ++g) x[g] = PriceStep<false>(m_fast[(size_t)k], x[g], live[g]);
    }
    for (int b = 0; b < count; ++b) {
      const uint32_t key = keys[b];
      const float v = x[b / 4][b % 4];
      m_prices[(key ^ (key >> 13)) & m_mask] = {key, m_generation, v};
      *pending[b] = v;
    }
  }

  // The volumes of up to kLanes bars across the selected records, side by side:
  // each bar's steps depend on the one before, the bars' on nothing of another's.
  static constexpr int kGroups = 4, kLanes = 4 * kGroups, kAvx2Lanes = 32, kWideLanes = 64;
  int Lanes() const { return m_lanes; }
  void Volumes(CKLine* const* bars, int n) {
#if QTERM_WIDE_WEIGHT
    if (m_wide512) {
      Volumes512(bars, n);
      return;
    }
    if (m_wide) {
      VolumesWide(bars, n);
      return;
    }
#endif
    V4f v[kGroups], amount[kGroups];
    for (int b = 0; b < kLanes; ++b) {
      v[b / 4][b % 4] = b < n ? bars[b]->m_fVolume : 0.f;
      amount[b / 4][b % 4] = b < n ? bars[b]->m_fAmount : 0.f;
    }
    if (m_forward) {
      for (long k = m_first; k < m_last; ++k) VolumeStep<true>(m_fast[(size_t)k], v, amount);
    } else {
      for (long k = m_last - 1; k >= m_first; --k) VolumeStep<false>(m_fast[(size_t)k], v, amount);
    }
    for (int b = 0; b < n; ++b) bars[b]->m_fVolume = v[b / 4][b % 4];
  }

 private:
  using V4f = float __attribute__((vector_size(16)));
  using V4i = int32_t __attribute__((vector_size(16)));
  using V2d = double __attribute__((vector_size(16)));
  using V2u = uint64_t __attribute__((vector_size(16)));
  using V2l = int64_t __attribute__((vector_size(16)));

  // A record's double step of two lanes before their rounding to float; ok
  // holds the lanes inside the float's normal range, of no cancelling numerator
  template <bool Forward>
  [[gnu::always_inline]] static V2d Adjust(const T_FastStep& s, V2d x, V2l& ok) {
    V2d t, num;
    if (Forward) {
      t = x * 10000.0;
      num = (t + s.bc) - s.d;
    } else {
      t = (x * 1000.0) * s.mul;
      num = (t - s.bc) + s.d;
    }
    const V2d y = num * s.scale;
    const V2d ay = Abs(y);
    ok = (ay >= 0x1p-125) & (ay < 0x1p127) & (Abs(num) * 16.0 >= Abs(t) + std::fabs(s.bc) + std::fabs(s.d));
    return y;
  }
  static V2d Abs(V2d v) {
    const V2u mask = {0x7FFFFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull};
    return (V2d)((V2u)v & mask);
  }
  static V2d Low(V4f v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), V2d); }
  static V2d High(V4f v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 2, 3), V2d); }

  // a + b == sum exactly
  static V2l SumExact(V2d a, V2d b, V2d sum) {
    const V2d bb = sum - a;
    return ((a - (sum - bb)) + (b - bb)) == 0.0;
  }
  // q * m == b exactly (m of at most 26 significant bits: both halves of q times m are exact)
  static V2l ProductIs(V2d q, double m, V2d b) {
    const V2d c = q * 134217729.0;
    const V2d hi = c - (c - q), lo = q - hi;
    const V2d p1 = hi * m, p2 = lo * m;
    const V2d p = p1 + p2;
    return SumExact(p1, p2, p) & (p == b);
  }
  // T_FastStep::Exactly on two lanes (for a record of smallSum): r where ok
  template <bool Forward>
  static V2d ExactLanes(const T_FastStep& s, V2d x, V2l& ok) {
    V2d r;
    if (Forward) {
      const V2d t = x * 10000.0, a = t + s.bc, b = a - s.d;
      const V2d q = b / s.mul2;
      r = q / 1000.0;
      ok = SumExact(t, (V2d){s.bc, s.bc}, a) & SumExact(a, (V2d){-s.d, -s.d}, b) & ProductIs(q, s.mul2, b) &
           ProductIs(r, 1000.0, q);
    } else {
      const V2d u = (x * 1000.0) * s.mul, a = u - s.bc, b = a + s.d;
      const V2d w = b / 10.0;
      r = w / 1000.0;
      ok = SumExact(u, (V2d){-s.bc, -s.bc}, a) & SumExact(a, (V2d){s.d, s.d}, b) & ProductIs(w, 10.0, b) &
           ProductIs(r, 1000.0, w);
    }
    const V2d ar = Abs(r);
    ok &= (ar >= 0x1p-125) & (ar < 0x1p127);
    return r;
  }

  // one record's step of T_WeightStep::Price on four lanes (a lane not live is left as it comes out)
  template <bool Forward>
  [[gnu::always_inline]] static V4f PriceStep(const T_FastStep& s, V4f x, V4i live) {
    using V2f = float __attribute__((vector_size(8)));
    V2l okLow, okHigh;
    const V2d yLow = Adjust<Forward>(s, Low(x), okLow), yHigh = Adjust<Forward>(s, High(x), okHigh);
    V4f y = __builtin_shufflevector(__builtin_convertvector(yLow, V2f), __builtin_convertvector(yHigh, V2f), 0, 1,
                                    2, 3);
    // the test on the float side: the double lies more than 2^-16 of half the
    // float's unit from the midpoint beside it (2^12 units of the double), and
    // the float is no power of two (the unit below it halves)
    const V4i bits = (V4i)y;
    const V4f half = (V4f)(bits & 0x7F800000) * 0x1p-24f;
    const V2d hLow = Low(half), hHigh = High(half);
    const V2l nearLow = Abs(Abs(yLow - Low(y)) - hLow) <= hLow * 0x1p-16;
    const V2l nearHigh = Abs(Abs(yHigh - High(y)) - hHigh) <= hHigh * 0x1p-16;
    const V4i bad = (__builtin_shufflevector((V4i)(nearLow | ~okLow), (V4i)(nearHigh | ~okHigh), 0, 2, 4, 6) |
                     ((bits & 0x7FFFFF) == 0)) &
                    live;
    const V2l any = (V2l)bad;
    if ((any[0] | any[1]) == 0) return y;
    return Rescue<Forward>(s, x, y, bad);
  }

  // PriceStep's lanes next to a midpoint or out of its bounds
  template <bool Forward>
  [[gnu::noinline]] static V4f Rescue(const T_FastStep& s, V4f x, V4f y, V4i bad) {
    using V2f = float __attribute__((vector_size(8)));
    V4i left = bad;
    if (s.smallSum) {
      V2l exactLow, exactHigh;
      const V2d rLow = ExactLanes<Forward>(s, Low(x), exactLow), rHigh = ExactLanes<Forward>(s, High(x), exactHigh);
      const V4f r = __builtin_shufflevector(__builtin_convertvector(rLow, V2f), __builtin_convertvector(rHigh, V2f),
                                            0, 1, 2, 3);
      const V4i exact = __builtin_shufflevector((V4i)exactLow, (V4i)exactHigh, 0, 2, 4, 6) & bad;
      y = exact ? r : y;
      left &= ~exact;
      const V2l rest = (V2l)left;
      if ((rest[0] | rest[1]) == 0) return y;
    }
    for (int b = 0; b < 4; ++b)
      if (left[b]) y[b] = s.Exactly(x[b]);
    return y;
  }

  // one record's step of T_WeightStep::Volume on every lane (a lane of no volume stays)
  template <bool Forward>
  static void VolumeStep(const T_FastStep& s, V4f* v, const V4f* amount) {
    for (int g = 0; g < kGroups; ++g) {
      const V4i live = v[g] != 0.f;
      const V4f average = PriceStep<Forward>(s, amount[g] / v[g], live);
      const V4i moves = live & (average != 0.f);
      v[g] = moves ? amount[g] / average : v[g];
    }
  }


#if QTERM_WIDE_WEIGHT
  // The same steps four doubles a vector (each holding a float) where the
  // processor has AVX2 and FMA. A lane's double lies within 2^-46 of the
  // exact value as in PriceStep; it is next to a midpoint of two floats when
  // its low 29 bits (the ones the float drops) lie within 2^12 of the half.
  template <bool Forward>
  [[gnu::target("avx2,fma"), gnu::always_inline]] static inline __m128 WideStep(const T_FastStep& s, __m256d x,
                                                                                int live) {
    __m256d t, num;
    if (Forward) {
      t = _mm256_mul_pd(x, _mm256_set1_pd(10000.0));
      num = _mm256_sub_pd(_mm256_add_pd(t, _mm256_set1_pd(s.bc)), _mm256_set1_pd(s.d));
    } else {
      t = _mm256_mul_pd(_mm256_mul_pd(x, _mm256_set1_pd(1000.0)), _mm256_set1_pd(s.mul));
      num = _mm256_add_pd(_mm256_sub_pd(t, _mm256_set1_pd(s.bc)), _mm256_set1_pd(s.d));
    }
    const __m256d y = _mm256_mul_pd(num, _mm256_set1_pd(s.scale));
    const __m256d abs = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m256d ay = _mm256_and_pd(y, abs);
    const __m256d terms =
        _mm256_add_pd(_mm256_add_pd(_mm256_and_pd(t, abs), _mm256_set1_pd(s.absBc)), _mm256_set1_pd(s.absD));
    const __m256d ok = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(ay, _mm256_set1_pd(0x1p-125), _CMP_GE_OQ),
                      _mm256_cmp_pd(ay, _mm256_set1_pd(0x1p127), _CMP_LT_OQ)),
        _mm256_cmp_pd(_mm256_mul_pd(_mm256_and_pd(num, abs), _mm256_set1_pd(16.0)), terms, _CMP_GE_OQ));
    const __m256i low = _mm256_and_si256(_mm256_add_epi64(_mm256_castpd_si256(y), _mm256_set1_epi64x((1 << 12) - (1 << 28))),
                                         _mm256_set1_epi64x((1 << 29) - 1));
    const __m256i near = _mm256_cmpgt_epi64(_mm256_set1_epi64x((1 << 13) + 1), low);
    const int okBits = _mm256_movemask_pd(ok);
    const int bad = (_mm256_movemask_pd(_mm256_castsi256_pd(near)) | (~okBits & 15)) & live;
    const __m128 r = _mm256_cvtpd_ps(y);
    if constexpr (!Forward) {
      // backward, under round records, a lane of walking prices meets an exact tie
      // at about a quarter of the steps: the ties are settled without a branch
      // that would be mispredicted as often (the same lanes, the same values)
      if (s.tieExact) return WideTies<Forward, true>(s, x, y, r, bad, okBits);
    }
    if (bad == 0) return r;
    return WideTies<Forward>(s, x, y, r, bad, okBits);
  }

  // WideStep's lanes next to a midpoint or out of its bounds: the midpoint
  // where it is the exact value (a quotient that is exact rounds alike in
  // both paths, ties to even; some records make them often), any other lane
  // by T_FastStep::Exactly. Always: the ties' test runs whether or not a
  // lane is near (a lane that is not takes nothing from it).
  template <bool Forward, bool Always = false>
  [[gnu::target("avx2,fma"), gnu::always_inline]] static inline __m128 WideTies(const T_FastStep& s, __m256d x,
                                                                                __m256d y, __m128 r, int bad,
                                                                                int okBits) {
    int left = bad;
    const int ties = bad & okBits;
    if ((Always || ties) && s.tieExact) {
      const __m256i dropped = _mm256_set1_epi64x((1ll << 29) - 1);
      const __m256d m = _mm256_castsi256_pd(
          _mm256_or_si256(_mm256_andnot_si256(dropped, _mm256_castpd_si256(y)), _mm256_set1_epi64x(1ll << 28)));
      const __m256d zero = _mm256_setzero_pd();
      __m256d exact;
      if (Forward) {
        const __m256d t = _mm256_mul_pd(x, _mm256_set1_pd(10000.0)), bc = _mm256_set1_pd(s.bc),
                      d = _mm256_set1_pd(-s.d);
        const __m256d a = _mm256_add_pd(t, bc), b = _mm256_add_pd(a, d);
        exact = _mm256_and_pd(_mm256_and_pd(SumExactWide(t, bc, a), SumExactWide(a, d, b)),
                              _mm256_cmp_pd(_mm256_fmsub_pd(m, _mm256_set1_pd(s.tieMul), b), zero, _CMP_EQ_OQ));
      } else {
        const __m256d p = _mm256_mul_pd(x, _mm256_set1_pd(1000.0)), mul = _mm256_set1_pd(s.mul);
        const __m256d bc = _mm256_set1_pd(-s.bc), d = _mm256_set1_pd(s.d);
        const __m256d u = _mm256_mul_pd(p, mul), a = _mm256_add_pd(u, bc), b = _mm256_add_pd(a, d);
        exact = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(_mm256_fmsub_pd(p, mul, u), zero, _CMP_EQ_OQ),
                          _mm256_and_pd(SumExactWide(u, bc, a), SumExactWide(a, d, b))),
            _mm256_cmp_pd(_mm256_fmsub_pd(m, _mm256_set1_pd(s.tieMul), b), zero, _CMP_EQ_OQ));
      }
      const int tie = _mm256_movemask_pd(exact) & ties;
      const __m128i lane = _mm_setr_epi32(1, 2, 4, 8);
      const __m128 take = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(tie), lane), lane));
      r = _mm_blendv_ps(r, _mm256_cvtpd_ps(m), take);
      left &= ~tie;
    }
    if (left == 0) return r;
    return WideRescue(s, x, r, left);
  }

  [[gnu::target("avx2,fma"), gnu::noinline]] static __m128 WideRescue(const T_FastStep& s, __m256d x, __m128 r,
                                                                       int left) {
    alignas(16) float out[4];
    alignas(32) double in[4];
    _mm_store_ps(out, r);
    _mm256_store_pd(in, x);
    for (int b = 0; b < 4; ++b)
      if (left & (1 << b)) out[b] = s.Exactly((float)in[b]);
    return _mm_load_ps(out);
  }

  // a + b == sum exactly, lane by lane
  [[gnu::target("avx2,fma")]] static inline __m256d SumExactWide(__m256d a, __m256d b, __m256d sum) {
    const __m256d bb = _mm256_sub_pd(sum, a);
    const __m256d e = _mm256_add_pd(_mm256_sub_pd(a, _mm256_sub_pd(sum, bb)), _mm256_sub_pd(b, bb));
    return _mm256_cmp_pd(e, _mm256_setzero_pd(), _CMP_EQ_OQ);
  }

  template <bool Forward>
  [[gnu::target("avx2,fma")]] void FlushPricesRun(__m256d* x, const int* live, int groups) {
    for (long i = 0; i < m_last - m_first; ++i) {
      const T_FastStep& s = m_fast[(size_t)(Forward ? m_first + i : m_last - 1 - i)];
      for (int g = 0; g < groups; ++g) x[g] = _mm256_cvtps_pd(WideStep<Forward>(s, x[g], live[g]));
    }
  }

  [[gnu::target("avx2,fma")]] void FlushPricesWide() {
    alignas(32) double in[kPendingRoom];
    const int groups = (m_pendingCount + 3) / 4;
    for (int b = 0; b < 4 * groups; ++b) in[b] = b < m_pendingCount ? std::bit_cast<float>(m_pendingKeys[b]) : 1.0;
    __m256d x[kPendingRoom / 4];
    int live[kPendingRoom / 4];
    for (int g = 0; g < groups; ++g) {
      x[g] = _mm256_load_pd(in + 4 * g);
      const int n = m_pendingCount - 4 * g;
      live[g] = n >= 4 ? 15 : (1 << n) - 1;
    }
    if (m_forward)
      FlushPricesRun<true>(x, live, groups);
    else
      FlushPricesRun<false>(x, live, groups);
    for (int g = 0; g < groups; ++g) _mm256_store_pd(in + 4 * g, x[g]);
    for (int b = 0; b < m_pendingCount; ++b) {
      const uint32_t key = m_pendingKeys[b];
      const float v = (float)in[b];
      m_prices[(key ^ (key >> 13)) & m_mask] = {key, m_generation, v};
      *m_pending[b] = v;
    }
    m_pendingCount = 0;
  }

  // VolumeStep eight bars a vector
  template <bool Forward>
  [[gnu::target("avx2,fma")]] void VolumesRun(__m256* v, const __m256* amount, int groups) {
    const __m256 zero = _mm256_setzero_ps();
    for (long i = 0; i < m_last - m_first; ++i) {
      const T_FastStep& s = m_fast[(size_t)(Forward ? m_first + i : m_last - 1 - i)];
      for (int g = 0; g < groups; ++g) {
        const __m256 live = _mm256_cmp_ps(v[g], zero, _CMP_NEQ_UQ);
        const int liveBits = _mm256_movemask_ps(live);
        const __m256 a = _mm256_div_ps(amount[g], v[g]);
        const __m128 low = WideStep<Forward>(s, _mm256_cvtps_pd(_mm256_castps256_ps128(a)), liveBits & 15);
        const __m128 high = WideStep<Forward>(s, _mm256_cvtps_pd(_mm256_extractf128_ps(a, 1)), liveBits >> 4);
        const __m256 average = _mm256_set_m128(high, low);
        const __m256 moves = _mm256_and_ps(live, _mm256_cmp_ps(average, zero, _CMP_NEQ_UQ));
        v[g] = _mm256_blendv_ps(v[g], _mm256_div_ps(amount[g], average), moves);
      }
    }
  }

  [[gnu::target("avx2,fma")]] void VolumesWide(CKLine* const* bars, int n) {
    alignas(32) float v[kAvx2Lanes], amount[kAvx2Lanes];
    const int groups = (n + 7) / 8;
    for (int b = 0; b < 8 * groups; ++b) {
      v[b] = b < n ? bars[b]->m_fVolume : 0.f;
      amount[b] = b < n ? bars[b]->m_fAmount : 0.f;
    }
    __m256 vv[kAvx2Lanes / 8], aa[kAvx2Lanes / 8];
    for (int g = 0; g < groups; ++g) {
      vv[g] = _mm256_load_ps(v + 8 * g);
      aa[g] = _mm256_load_ps(amount + 8 * g);
    }
    if (m_forward)
      VolumesRun<true>(vv, aa, groups);
    else
      VolumesRun<false>(vv, aa, groups);
    for (int g = 0; g < groups; ++g) _mm256_store_ps(v + 8 * g, vv[g]);
    for (int b = 0; b < n; ++b) bars[b]->m_fVolume = v[b];
  }
  // (GCC 12 takes the vector the headers' conversions start from undefined for
  // one used before it is set)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
  // The same steps again eight doubles a vector where the processor has
  // AVX-512 (F, DQ, VL): the same operations lane by lane, the same tests,
  // the lanes' results in masks.
  template <bool Forward>
  [[gnu::target("avx512f,avx512dq,avx512vl,avx2,fma"), gnu::always_inline]] static inline __m256 Step512(
      const T_FastStep& s, __m512d x, __mmask8 live) {
    __m512d t, num;
    if (Forward) {
      t = _mm512_mul_pd(x, _mm512_set1_pd(10000.0));
      num = _mm512_sub_pd(_mm512_add_pd(t, _mm512_set1_pd(s.bc)), _mm512_set1_pd(s.d));
    } else {
      t = _mm512_mul_pd(_mm512_mul_pd(x, _mm512_set1_pd(1000.0)), _mm512_set1_pd(s.mul));
      num = _mm512_add_pd(_mm512_sub_pd(t, _mm512_set1_pd(s.bc)), _mm512_set1_pd(s.d));
    }
    const __m512d y = _mm512_mul_pd(num, _mm512_set1_pd(s.scale));
    // the tests of range and cancellation by the price's bounds, and as WideStep does them outside
    __mmask8 ok = _mm512_cmp_pd_mask(x, _mm512_set1_pd(s.lowX), _CMP_GE_OQ);
    ok = _mm512_mask_cmp_pd_mask(ok, x, _mm512_set1_pd(s.highX), _CMP_LE_OQ);
    if ((ok & live) != live) [[unlikely]] {
      const __m512d ay = _mm512_abs_pd(y);
      const __m512d terms =
          _mm512_add_pd(_mm512_add_pd(_mm512_abs_pd(t), _mm512_set1_pd(s.absBc)), _mm512_set1_pd(s.absD));
      ok = _mm512_cmp_pd_mask(ay, _mm512_set1_pd(0x1p-125), _CMP_GE_OQ);
      ok = _mm512_mask_cmp_pd_mask(ok, ay, _mm512_set1_pd(0x1p127), _CMP_LT_OQ);
      ok = _mm512_mask_cmp_pd_mask(ok, _mm512_mul_pd(_mm512_abs_pd(num), _mm512_set1_pd(16.0)), terms, _CMP_GE_OQ);
    }
    const __m512i low = _mm512_and_si512(_mm512_add_epi64(_mm512_castpd_si512(y), _mm512_set1_epi64((1 << 12) - (1 << 28))),
                                         _mm512_set1_epi64((1 << 29) - 1));
    const __mmask8 near = _mm512_cmplt_epi64_mask(low, _mm512_set1_epi64((1 << 13) + 1));
    const __mmask8 bad = (__mmask8)((near | (__mmask8)~ok) & live);
    const __m256 r = _mm512_cvtpd_ps(y);
    if constexpr (!Forward) {
      // the ties settled without a branch, as in WideStep
      if (s.tieExact) return Ties512<Forward, true>(s, x, y, r, bad, ok);
    }
    if (bad == 0) return r;
    return Ties512<Forward>(s, x, y, r, bad, ok);
  }

  // WideTies eight lanes a vector
  template <bool Forward, bool Always = false>
  [[gnu::target("avx512f,avx512dq,avx512vl,avx2,fma"), gnu::always_inline]] static inline __m256 Ties512(
      const T_FastStep& s, __m512d x, __m512d y, __m256 r, __mmask8 bad, __mmask8 ok) {
    __mmask8 left = bad;
    const __mmask8 ties = bad & ok;
    if ((Always || ties) && s.tieExact) {
      const __m512i dropped = _mm512_set1_epi64((1ll << 29) - 1);
      const __m512d m = _mm512_castsi512_pd(
          _mm512_or_si512(_mm512_andnot_si512(dropped, _mm512_castpd_si512(y)), _mm512_set1_epi64(1ll << 28)));
      const __m512d zero = _mm512_setzero_pd();
      __mmask8 exact;
      if (Forward) {
        const __m512d t = _mm512_mul_pd(x, _mm512_set1_pd(10000.0)), bc = _mm512_set1_pd(s.bc),
                      d = _mm512_set1_pd(-s.d);
        const __m512d a = _mm512_add_pd(t, bc), b = _mm512_add_pd(a, d);
        exact = SumExact512(t, bc, a) & SumExact512(a, d, b) &
                _mm512_cmp_pd_mask(_mm512_fmsub_pd(m, _mm512_set1_pd(s.tieMul), b), zero, _CMP_EQ_OQ);
      } else {
        const __m512d p = _mm512_mul_pd(x, _mm512_set1_pd(1000.0)), mul = _mm512_set1_pd(s.mul);
        const __m512d bc = _mm512_set1_pd(-s.bc), d = _mm512_set1_pd(s.d);
        const __m512d u = _mm512_mul_pd(p, mul), a = _mm512_add_pd(u, bc), b = _mm512_add_pd(a, d);
        exact = SumExact512(a, d, b) &
                _mm512_cmp_pd_mask(_mm512_fmsub_pd(m, _mm512_set1_pd(s.tieMul), b), zero, _CMP_EQ_OQ);
        // x * 1000 is exact, and times a sum of at most 19 bits; less no rights is the same
        if (!s.smallSum) exact &= _mm512_cmp_pd_mask(_mm512_fmsub_pd(p, mul, u), zero, _CMP_EQ_OQ);
        if (s.bc != 0.0) exact &= SumExact512(u, bc, a);
      }
      const __mmask8 tie = exact & ties;
      r = _mm256_mask_blend_ps(tie, r, _mm512_cvtpd_ps(m));
      left &= (__mmask8)~tie;
    }
    if (left == 0) return r;
    return Rescue512(s, x, r, left);
  }

  [[gnu::target("avx512f,avx512dq,avx512vl,avx2,fma"), gnu::noinline]] static __m256 Rescue512(const T_FastStep& s,
                                                                                              __m512d x, __m256 r,
                                                                                              __mmask8 left) {
    alignas(32) float out[8];
    alignas(64) double in[8];
    _mm256_store_ps(out, r);
    _mm512_store_pd(in, x);
    for (int b = 0; b < 8; ++b)
      if (left & (1 << b)) out[b] = s.Exactly((float)in[b]);
    return _mm256_load_ps(out);
  }

  [[gnu::target("avx512f,avx512dq,avx512vl")]] static inline __mmask8 SumExact512(__m512d a, __m512d b, __m512d sum) {
    const __m512d bb = _mm512_sub_pd(sum, a);
    const __m512d e = _mm512_add_pd(_mm512_sub_pd(a, _mm512_sub_pd(sum, bb)), _mm512_sub_pd(b, bb));
    return _mm512_cmp_pd_mask(e, _mm512_setzero_pd(), _CMP_EQ_OQ);
  }

  template <bool Forward>
  [[gnu::target("avx512f,avx512dq,avx512vl,avx2,fma")]] void FlushPricesRun512(__m512d* x, const __mmask8* live,
                                                                              int groups) {
    for (long i = 0; i < m_last - m_first; ++i) {
      const T_FastStep& s = m_fast[(size_t)(Forward ? m_first + i : m_last - 1 - i)];
      for (int g = 0; g < groups; ++g) x[g] = _mm512_cvtps_pd(Step512<Forward>(s, x[g], live[g]));
    }
  }

  [[gnu::target("avx512f,avx512dq,avx512vl,avx2,fma")]] void FlushPrices512() {
    alignas(64) double in[kPendingRoom + 8];
    const int groups = (m_pendingCount + 7) / 8;
    for (int b = 0; b < 8 * groups; ++b) in[b] = b < m_pendingCount ? std::bit_cast<float>(m_pendingKeys[b]) : 1.0;
    __m512d x[(kPendingRoom + 7) / 8];
    __mmask8 live[(kPendingRoom + 7) / 8];
    for (int g = 0; g < groups; ++g) {
      x[g] = _mm512_load_pd(in + 8 * g);
      const int n = m_pendingCount - 8 * g;
      live[g] = (__mmask8)(n >= 8 ? 0xFF : (1 << n) - 1);
    }
    if (m_forward)
      FlushPricesRun512<true>(x, live, groups);
    else
      FlushPricesRun512<false>(x, live, groups);
    for (int g = 0; g < groups; ++g) _mm512_store_pd(in + 8 * g, x[g]);
    for (int b = 0; b < m_pendingCount; ++b) {
      const uint32_t key = m_pendingKeys[b];
      const float v = (float)in[b];
      m_prices[(key ^ (key >> 13)) & m_mask] = {key, m_generation, v};
      *m_pending[b] = v;
    }
    m_pendingCount = 0;
  }

  // VolumeStep sixteen bars a vector
  template <bool Forward>
  [[gnu::target("avx512f,avx512dq,avx512vl,avx2,fma")]] void VolumesRun512(__m512* v, const __m512* amount,
                                                                          int groups) {
    const __m512 zero = _mm512_setzero_ps();
    for (long i = 0; i < m_last - m_first; ++i) {
      const T_FastStep& s = m_fast[(size_t)(Forward ? m_first + i : m_last - 1 - i)];
      for (int g = 0; g < groups; ++g) {
        const __mmask16 live = _mm512_cmp_ps_mask(v[g], zero, _CMP_NEQ_UQ);
        const __m512 a = _mm512_div_ps(amount[g], v[g]);
        const __m256 low = Step512<Forward>(s, _mm512_cvtps_pd(_mm512_castps512_ps256(a)), (__mmask8)live);
        const __m256 high = Step512<Forward>(s, _mm512_cvtps_pd(_mm512_extractf32x8_ps(a, 1)), (__mmask8)(live >> 8));
        const __m512 average = _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
        const __mmask16 moves = _mm512_mask_cmp_ps_mask(live, average, zero, _CMP_NEQ_UQ);
        v[g] = _mm512_mask_div_ps(v[g], moves, amount[g], average);
      }
    }
  }

  [[gnu::target("avx512f,avx512dq,avx512vl,avx2,fma")]] void Volumes512(CKLine* const* bars, int n) {
    alignas(64) float v[kWideLanes], amount[kWideLanes];
    const int groups = (n + 15) / 16;
    for (int b = 0; b < 16 * groups; ++b) {
      v[b] = b < n ? bars[b]->m_fVolume : 0.f;
      amount[b] = b < n ? bars[b]->m_fAmount : 0.f;
    }
    __m512 vv[kWideLanes / 16], aa[kWideLanes / 16];
    for (int g = 0; g < groups; ++g) {
      vv[g] = _mm512_load_ps(v + 16 * g);
      aa[g] = _mm512_load_ps(amount + 16 * g);
    }
    if (m_forward)
      VolumesRun512<true>(vv, aa, groups);
    else
      VolumesRun512<false>(vv, aa, groups);
    for (int g = 0; g < groups; ++g) _mm512_store_ps(v + 16 * g, vv[g]);
    for (int b = 0; b < n; ++b) bars[b]->m_fVolume = v[b];
  }
#pragma GCC diagnostic pop
#endif

  struct Slot {
    uint32_t key = 0;
    uint32_t generation = 0;
    float value = 0.f;
  };
  static_assert(offsetof(Slot, generation) == 4, "a slot's key and generation are read as one tag");
  const std::vector<T_WeightStep>& m_steps;
  std::vector<T_FastStep> m_fast;
  // prices wait until a bar leaves at least the batch of them (a bar adds up to five)
  static constexpr int kBatch = 8, kWideBatch = 16, kWide512Batch = 32, kPendingRoom = kWide512Batch + 4;
  float* m_pending[kPendingRoom];  // prices waiting for their adjustment
  uint32_t m_pendingKeys[kPendingRoom];  // and what they were
  int m_pendingCount = 0;
  bool m_wide = false;  // the steps in AVX2 with FMA, four doubles a vector
  bool m_wide512 = false;  // and in AVX-512, eight doubles a vector
  int m_batch = kBatch, m_lanes = kLanes;
  const unsigned long m_forward;
  long m_first = -1, m_last = -1;
  uint32_t m_generation = 0;  // slots of an earlier run do not count
  std::vector<Slot> m_prices;
  size_t m_mask = 0;
};

// The values a bar's adjustment reads (open to amount, lying together), and
// the ones it writes (open to volume), as bytes.
constexpr size_t kReadFrom = offsetof(CKLine, m_fPriceOpen), kReadBytes = offsetof(CKLine, m_fHold) - kReadFrom;
constexpr size_t kWrittenBytes = offsetof(CKLine, m_fAmount) - kReadFrom;
static_assert(kReadBytes == 28 && kWrittenBytes == 24, "a bar's prices, volume and amount lie together");

bool SameValues(const CKLine& a, const CKLine& b) {
  return std::memcmp(reinterpret_cast<const char*>(&a) + kReadFrom, reinterpret_cast<const char*>(&b) + kReadFrom,
                     kReadBytes) == 0;
}

}  // namespace

void CWeightData::WeightPrice(float& price, unsigned long forward) const {
  price = T_WeightStep(*this).Price(price, forward);
}

void CWeightData::WeightVolumeAndAmount(float& volume, float& amount, unsigned long forward) const {
  T_WeightStep(*this).Volume(volume, amount, forward);
}

void CMerchKLineNode::DoWeight(CKLine& bar, const CWeightData* records, long depth, long count,
                               unsigned long forward, unsigned long withVolume) {
  if (records == nullptr) return;
  auto adjust = [&](const CWeightData& r) {
    r.WeightPrice(bar.m_fPriceOpen, forward);
    r.WeightPrice(bar.m_fPriceClose, forward);
    r.WeightPrice(bar.m_fPriceAvg, forward);
    r.WeightPrice(bar.m_fPriceHigh, forward);
    r.WeightPrice(bar.m_fPriceLow, forward);
    if (withVolume) r.WeightVolumeAndAmount(bar.m_fVolume, bar.m_fAmount, forward);
  };
  const unsigned barTime = (unsigned)bar.m_TimeCurrent.GetTime();
  if (forward) {
    for (; depth >= 1 && depth <= count; ++depth) {
      const CWeightData& r = records[depth - 1];
      if (CompareByDay(barTime, (unsigned)r.m_Time.GetTime()) < 0) adjust(r);
    }
  } else {
    for (; depth >= 1 && depth <= count; --depth) {
      const CWeightData& r = records[depth - 1];
      if (CompareByDay(barTime, (unsigned)r.m_Time.GetTime()) < 0) break;
      adjust(r);
    }
  }
}

unsigned long CMerchKLineNode::WeightKLine(const CArray<CKLine>& src, const CArray<CWeightData>& records,
                                           unsigned long forward, CArray<CKLine>& dst, unsigned long withVolume) {
  const long n = (long)src.GetSize();
  const long count = (long)records.GetSize();
  if (n <= 0 || count <= 0) return 0;
  const CKLine* bars = src.GetData();
  const CWeightData* recs = records.GetData();
  if (forward) {
    if (CompareByDay((unsigned)bars[0].m_TimeCurrent.GetTime(), (unsigned)recs[count - 1].m_Time.GetTime()) > 0)
      return 0;
  } else {
    if (CompareByDay((unsigned)bars[n - 1].m_TimeCurrent.GetTime(), (unsigned)recs[0].m_Time.GetTime()) < 0)
      return 0;
  }

  dst.SetSize(n);
  CKLine* out = dst.GetData();

  // Records in ascending days: a bar goes across a run of them that only a
  // bar of another day between two ex-rights days changes, found by a search
  // of the record days; any other order takes the records bar by bar.
  std::vector<unsigned> days((size_t)count);
  bool ascending = true;
  for (long k = 0; k < count; ++k) {
    days[(size_t)k] = (unsigned)recs[k].m_Time.GetTime() / 86400u;
    if (k > 0 && days[(size_t)k] < days[(size_t)k - 1]) ascending = false;
  }
  if (!ascending) {
    std::memcpy((void*)out, (const void*)bars, sizeof(CKLine) * (size_t)n);
    if (forward) {
      for (long k = 0; k < n; ++k) DoWeight(out[k], recs, 1, count, 1, withVolume);
    } else {
      long i = 0;
      for (long k = 0; k < n; ++k) {
        const unsigned t = (unsigned)out[k].m_TimeCurrent.GetTime();
        while (i < count && CompareByDay((unsigned)recs[i].m_Time.GetTime(), t) <= 0) ++i;
        DoWeight(out[k], recs, i, count, 0, withVolume);
      }
    }
    return 1;
  }

  std::vector<T_WeightStep> steps;
  steps.reserve((size_t)count);
  for (long k = 0; k < count; ++k) steps.emplace_back(recs[k]);
  auto run = std::make_unique<CWeightRun>(steps, forward, n);
  // bars whose volumes are still to come, across the records selected now
  CKLine* waiting[CWeightRun::kWideLanes];
  int waitingCount = 0;
  auto flush = [&] {
    if (waitingCount > 0) run->Volumes(waiting, waitingCount);
    waitingCount = 0;
  };
  long i = 0;      // backward: records dated on or before the bar (bars ascend)
  long first = 0;  // forward: the first record dated after the bar's day
  unsigned lastDay = 0;
  bool unfinished = false;  // bars since the last flush whose prices or volumes may still be coming
  for (long k = 0; k < n; ++k) {
    CKLine& bar = out[k];
    bar = bars[k];  // copied here, while the bar is at hand
    const unsigned day = (unsigned)bar.m_TimeCurrent.GetTime() / 86400u;
    long from = 0, to = 0;
    if (forward) {
      // every record dated after the bar's day, oldest first: walked along with
      // the bars, searched again only for a bar older than the one before
      if (day < lastDay)
        first = (long)(std::upper_bound(days.begin(), days.end(), day) - days.begin());
      else
        while (first < count && days[(size_t)first] <= day) ++first;
      lastDay = day;
      from = first, to = count;
    } else {
      while (i < count && days[(size_t)i] <= day) ++i;
      from = 0, to = i;  // newest first
    }
    if (run->Selects(from, to)) {
      // a bar of the values of the one before, across the same records, comes out as it did
      if (k > 0 && SameValues(bars[k], bars[k - 1])) {
        if (unfinished) {
          if (run->PricesPending()) run->FlushPrices();
          flush();
          unfinished = false;
        }
        std::memcpy(reinterpret_cast<char*>(&bar) + kReadFrom, reinterpret_cast<const char*>(&out[k - 1]) + kReadFrom,
                    kWrittenBytes);
        continue;
      }
    } else {
      if (unfinished) {
        if (run->PricesPending()) run->FlushPrices();
        flush();
        unfinished = false;
      }
      run->Select(from, to);
    }
    run->Prices(bar);
    unfinished = true;
    if (withVolume) {
      waiting[waitingCount++] = &bar;
      if (waitingCount == run->Lanes()) flush();
    }
  }
  if (run->PricesPending()) run->FlushPrices();
  flush();
  return 1;
}

unsigned long CMerch::ReadWeightDatasFromBuffer(const char* buf, long len, CArray<CWeightData>& out) {
  out.RemoveAll();
  const long size = (long)sizeof(T_WeightFileFormat);
  if (buf == nullptr || len < size) return 0;
  const long count = len / size;
  out.SetSize(count);
  for (long i = 0; i < count; ++i) {
    T_WeightFileFormat rec;
    std::memcpy(&rec, buf + i * size, sizeof(rec));
    out[i].Init(rec);
  }
  return 1;
}
