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

#include <bit>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define QTERM_WIDE_LEVELS 1
#endif

namespace quoteresp {
namespace {

constexpr size_t kPriceHead = 46;
constexpr int kPriceBits = 118;  // bits 118 to 127 carry no field

// What each mask bit carries and where it goes: a kind and an index.
enum class Dest : uint8_t { None, TradeFlag, DayPrice, DayValue, Ext, State, BidPrice, BidVolume, BidCount,
                            AskPrice, AskVolume, AskCount, Text, Ext2, Double, Ext3 };
struct Field {
  Dest dest = Dest::None;
  uint8_t index = 0;
  uint8_t width = 4;
};

// Index in m_afExtValues of the further value that bit b (18..35) carries.
constexpr int ExtIndex(int b) { return b == 25 ? 8 : b == 26 ? 7 : b - 18; }

struct FieldTable {
  Field f[kPriceBits];
  constexpr FieldTable() : f() {
    auto put = [this](int bit, Dest d, int index, int width) {
      f[bit].dest = d;
      f[bit].index = static_cast<uint8_t>(index);
      f[bit].width = static_cast<uint8_t>(width);
    };
    put(0, Dest::TradeFlag, 0, 1);
    for (int b = 1; b <= 5; ++b) put(b, Dest::DayPrice, b - 1, 4);
    put(6, Dest::None, 0, 4);  // travels, not kept
    for (int b = 7; b <= 17; ++b) put(b, Dest::DayValue, b - 7, 4);
    for (int b = 18; b <= 35; ++b) put(b, Dest::Ext, ExtIndex(b), 4);
    put(28, Dest::State, ExtIndex(28), 1);
    put(32, Dest::None, 0, 4);  // travels, not kept
    for (int k = 0; k < 12; ++k) {
      put(36 + k, Dest::BidPrice, k, 4);
      put(48 + k, Dest::BidVolume, k, 4);
      put(60 + k, Dest::BidCount, k, 2);
      put(72 + k, Dest::AskPrice, k, 4);
      put(84 + k, Dest::AskVolume, k, 4);
      put(96 + k, Dest::AskCount, k, 2);
    }
    put(108, Dest::Text, 0, 4);
    for (int b = 109; b <= 112; ++b) put(b, Dest::Ext2, b - 109, 4);
    put(113, Dest::Double, 0, 8);
    put(114, Dest::Double, 1, 8);
    for (int b = 115; b <= 117; ++b) put(b, Dest::Ext3, b - 115, 4);
  }
};
constexpr FieldTable kFields;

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

inline int32_t TradingState(uint8_t v) { return v == 9 ? 4 : (v & 3); }

// A code field: plain ASCII codes are taken directly, anything else goes
// through the packet's coding.
bool CodeText(const Packet& p, const uint8_t* f, CString& out) {
#if defined(__SSE2__)
  // the length up to the first zero byte and the high bits before it, all sixteen bytes at once
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
  const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) | 0x10000u;
  const size_t n = static_cast<size_t>(std::countr_zero(zeros));
  const unsigned highs = static_cast<unsigned>(_mm_movemask_epi8(bytes)) & (zeros - 1) & ~zeros;
#else
  // the same eight bytes at a time
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  size_t n = 16;
  uint64_t highs = 0;
  for (size_t half = 0; half < 2; ++half) {
    uint64_t v;
    std::memcpy(&v, f + 8 * half, 8);  // byte i in bits 8i..8i+7
    const uint64_t zeros = (v - kOnes) & ~v & kHighs;  // the lowest one marks the first zero byte
    if (zeros) {
      const int at = std::countr_zero(zeros) / 8;
      n = 8 * half + static_cast<size_t>(at);
      highs |= v & kHighs & ((uint64_t(1) << (8 * at)) - 1);
      break;
    }
    highs |= v & kHighs;
  }
#endif
  if (highs || p.header.m_ucCoding > quote::ETCGbk) return p.Text(f, 16, out);
  std::u16string& s = out.Str();
  if (s.size() != n) s.resize(n);  // a kept quote mostly holds a code as long
  char16_t* d = s.data();
#if defined(__SSE2__)
  // widened eight bytes at a time into the string's room (the zero byte after the code lands on its end)
  if (s.capacity() >= 15 || n < 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(bytes, zero));
    if (n >= 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(bytes, zero));
    return true;
  }
#endif
  for (size_t i = 0; i < n; ++i) d[i] = f[i];
  return true;
}

// 32 bytes zeroed or copied: one AVX2 store (Wide) or two plain ones.
#if QTERM_WIDE_LEVELS
[[gnu::target("avx2")]] void Zero32Wide(char* p) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_setzero_si256());
}
[[gnu::target("avx2")]] void Copy32Wide(char* to, const uint8_t* from) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}
#endif
template <bool Wide>
void Zero32(char* p) {
#if QTERM_WIDE_LEVELS
  if constexpr (Wide) return Zero32Wide(p);
#endif
  std::memset(p, 0, 32);
}
template <bool Wide>
void Copy32(char* to, const uint8_t* from) {
#if QTERM_WIDE_LEVELS
  if constexpr (Wide) return Copy32Wide(to, from);
#endif
  std::memcpy(to, from, 32);
}

// Zeroes the N bytes at p in pieces of 32 bytes, the last one ending at p + N
// and reaching back over the one before where N is not a multiple of 32 (no
// call, no loop). The first call's N is at least 32.
template <size_t N, bool Wide>
void ZeroBytes(char* p) {
  if constexpr (N > 32) {
    Zero32<Wide>(p);
    ZeroBytes<N - 32, Wide>(p + 32);
  } else {
    Zero32<Wide>(p + N - 32);
  }
}

// Where the prices, values and levels lie in a quote, and the last values with the mask.
constexpr size_t kValuesFrom = offsetof(CRealtimePrice, m_fPriceNew);
constexpr size_t kValuesTo = offsetof(CRealtimePrice, m_StrQuoteText);
constexpr size_t kLastFrom = offsetof(CRealtimePrice, m_afExtValues2);
constexpr size_t kLastTo = offsetof(CRealtimePrice, m_Mask) + sizeof(T_QuotePushFlag);

// A quote's values as a new quote's, values 30 and 31 reading -1 (a quote is
// used again from packet to packet): the prices, values and levels lie
// together, the last values with the mask; each is cleared whole.
template <bool Wide>
void ResetQuote(CRealtimePrice& q) {
  q.m_uiTradeFlag = 0;
  static_assert(kValuesTo - kValuesFrom >= 32 && kLastTo - kLastFrom >= 32);
  char* const at = reinterpret_cast<char*>(&q);
  ZeroBytes<kValuesTo - kValuesFrom, Wide>(at + kValuesFrom);
  ZeroBytes<kLastTo - kLastFrom, Wide>(at + kLastFrom);
  q.m_StrQuoteText.Empty();
  q.m_afExtValues[ExtIndex(30)] = -1.f;
  q.m_afExtValues[ExtIndex(31)] = -1.f;
}

enum class Record { Taken, Skipped, Failed };

// A mask's fields as a plan: where each lies after the record's head and where
// it goes (a byte offset into CRealtimePrice). Records of one kind share a mask,
// so the plan is made once and the fields are then copied without a dispatch
// per bit: one flat list of moves for the floats and one for the books' order
// counts, each in wire order. Where a side's first levels come whole (price and
// volume, with or without their counts) they are copied level by level in one
// step instead (the wire sends the book column by column), and floats that lie
// next to each other both on the wire and in the quote are copied as one span.
struct Move {
  uint16_t src, dst;
};
struct Span {
  uint16_t src, dst, bytes;  // 4 to kSpanMost bytes
};
constexpr uint16_t kSpanMost = 64;
struct OtherStep {
  Dest dest;
  uint8_t index;
  uint16_t src;
  uint8_t width;
};
struct BookStep {
  uint16_t price = 0, volume = 0, count = 0;  // where each column starts
  uint16_t dst = 0;                           // the side's first level
  uint8_t levels = 0;
  bool counts = false;
};
struct Plan {
  uint32_t mask[4] = {};
  bool made = false;
  size_t bytes = 0;  // the fields' bytes, up to the first bit that carries none
  // every field, for a record cut short
  std::vector<Move> floats;
  std::vector<Move> counts;
  // the same without the books' whole levels, for a whole record
  std::vector<Span> lineFloats;
  std::vector<Move> lineCounts;
  BookStep books[2];
  int bookCount = 0;
  std::vector<OtherStep> others;
  // the same as places, for a whole record (-1: not sent)
  int tradeFlagAt = -1, stateAt = -1, textAt = -1, doubleAt[2] = {-1, -1};
};

template <class T>
uint16_t OffsetIn(const CRealtimePrice& q, const T& member) {
  return static_cast<uint16_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&q));
}

bool HasBit(const uint32_t mask[4], int bit) { return (mask[bit / 32] >> (bit % 32)) & 1u; }

void MakePlan(const uint32_t mask[4], Plan& plan) {
  static const CRealtimePrice shape;
  const CRealtimePrice& q = shape;
  std::memcpy(plan.mask, mask, sizeof plan.mask);
  plan.made = true;
  plan.floats.clear();
  plan.counts.clear();
  plan.lineFloats.clear();
  plan.lineCounts.clear();
  plan.others.clear();
  plan.bookCount = 0;
  plan.tradeFlagAt = plan.stateAt = plan.textAt = plan.doubleAt[0] = plan.doubleAt[1] = -1;
  // each side's leading whole levels: price and volume, counts for all of them or none
  struct Side {
    int priceBit, volumeBit, countBit;
    const T_RealtimeLevel* levels;
    int whole = 0;
    bool counts = false;
    BookStep* step = nullptr;
  } sides[2] = {{ERPBBuyPriceFirst, ERPBBuyVolumeFirst, ERPBBuyCountFirst, q.m_astBuyLevels},
                {ERPBSellPriceFirst, ERPBSellVolumeFirst, ERPBSellCountFirst, q.m_astSellLevels}};
  for (Side& sd : sides) {
    while (sd.whole < CRealtimePrice::KLevelCount && HasBit(mask, sd.priceBit + sd.whole) &&
           HasBit(mask, sd.volumeBit + sd.whole))
      ++sd.whole;
    int counted = 0;
    while (counted < sd.whole && HasBit(mask, sd.countBit + counted)) ++counted;
    if (counted > 0 && counted < sd.whole) sd.whole = counted;  // the levels with their counts
    sd.counts = counted > 0;
    if (sd.whole >= 2) {
      sd.step = &plan.books[plan.bookCount++];
      *sd.step = BookStep();
      sd.step->dst = OffsetIn(q, sd.levels[0]);
      sd.step->levels = static_cast<uint8_t>(sd.whole);
      sd.step->counts = sd.counts;
    }
  }
  // a bit of a side's whole levels: its column's start noted on its first level
  auto inBook = [&](int bit, uint16_t src) {
    for (Side& sd : sides) {
      if (!sd.step) continue;
      for (auto [first, column, counted] : {std::tuple{sd.priceBit, &BookStep::price, true},
                                            std::tuple{sd.volumeBit, &BookStep::volume, true},
                                            std::tuple{sd.countBit, &BookStep::count, sd.counts}}) {
        if (!counted || bit < first || bit >= first + sd.whole) continue;
        if (bit == first) sd.step->*column = src;
        return true;
      }
    }
    return false;
  };
  size_t pos = 0;
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = mask[word];
    while (bits) {
      const int bit = word * 32 + __builtin_ctz(bits);
      bits &= bits - 1;
      if (bit >= kPriceBits) {
        plan.bytes = pos;
        return;
      }
      const Field& fd = kFields.f[bit];
      const auto src = static_cast<uint16_t>(pos);
      pos += fd.width;
      const bool booked = inBook(bit, src);
      auto put = [&](const float& member) {
        const uint16_t dst = OffsetIn(q, member);
        plan.floats.push_back({src, dst});
        if (booked) return;
        std::vector<Span>& spans = plan.lineFloats;
        if (!spans.empty() && spans.back().src + spans.back().bytes == src &&
            spans.back().dst + spans.back().bytes == dst && spans.back().bytes < kSpanMost)
          spans.back().bytes += 4;
        else
          spans.push_back({src, dst, 4});
      };
      auto count = [&](const int32_t& member) {
        plan.counts.push_back({src, OffsetIn(q, member)});
        if (!booked) plan.lineCounts.push_back(plan.counts.back());
      };
      switch (fd.dest) {
        case Dest::BidPrice: put(q.m_astBuyLevels[fd.index].m_fPrice); break;
        case Dest::BidVolume: put(q.m_astBuyLevels[fd.index].m_fVolume); break;
        case Dest::AskPrice: put(q.m_astSellLevels[fd.index].m_fPrice); break;
        case Dest::AskVolume: put(q.m_astSellLevels[fd.index].m_fVolume); break;
        case Dest::DayPrice: put(q.*kDayPrices[fd.index]); break;
        case Dest::DayValue: put(q.*kDayValues[fd.index]); break;
        case Dest::Ext: put(q.m_afExtValues[fd.index]); break;
        case Dest::Ext2: put(q.m_afExtValues2[fd.index]); break;
        case Dest::Ext3: put(q.m_afExtValues3[fd.index]); break;
        case Dest::BidCount: count(q.m_astBuyLevels[fd.index].m_iCount); break;
        case Dest::AskCount: count(q.m_astSellLevels[fd.index].m_iCount); break;
        case Dest::None: break;
        default:
          plan.others.push_back({fd.dest, fd.index, src, fd.width});
          if (fd.dest == Dest::TradeFlag) plan.tradeFlagAt = src;
          else if (fd.dest == Dest::State) plan.stateAt = src;
          else if (fd.dest == Dest::Text) plan.textAt = src;
          else if (fd.dest == Dest::Double) plan.doubleAt[fd.index] = src;
          break;
      }
    }
  }
  plan.bytes = pos;
}

// The plan of a mask, from a few kept by the thread (a push mixes full and partial records).
const Plan& PlanOf(const uint32_t mask[4]) {
  constexpr int kKept = 4;
  thread_local Plan plans[kKept];
  thread_local int next = 0;
  Plan* kept = plans;
  for (int i = 0; i < kKept; ++i)
    if (kept[i].made && std::memcmp(kept[i].mask, mask, sizeof kept[i].mask) == 0) return kept[i];
  Plan& plan = kept[next];
  next = (next + 1) % kKept;
  MakePlan(mask, plan);
  return plan;
}

#if QTERM_WIDE_LEVELS
// Eight levels (p v c) x 8 in three AVX2 vectors: the four-level interleave
// below in each 128-bit lane (levels 0-3 and 4-7), the lanes' thirds then
// paired into whole stores (no shuffle crosses the lanes but the pairing).
[[gnu::target("avx2")]] void CopyEightLevels(const uint8_t* price, const uint8_t* volume, const uint8_t* count,
                                             char* to) {
  const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(price));
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(volume));
  const __m256i c = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(count)));
  const __m256 pvLow = _mm256_castsi256_ps(_mm256_unpacklo_epi32(p, v));            // p0 v0 p1 v1 | p4 v4 p5 v5
  const __m256 pvHigh = _mm256_castsi256_ps(_mm256_unpackhi_epi32(p, v));           // p2 v2 p3 v3 | p6 v6 p7 v7
  const __m256 cpLow = _mm256_castsi256_ps(_mm256_unpacklo_epi32(c, p));            // c0 p0 c1 p1 | c4 p4 c5 p5
  const __m256 vcLow = _mm256_castsi256_ps(_mm256_unpacklo_epi32(v, c));            // v0 c0 v1 c1 | v4 c4 v5 c5
  const __m256 cpHigh = _mm256_castsi256_ps(_mm256_unpackhi_epi32(c, p));           // c2 p2 c3 p3 | c6 p6 c7 p7
  const __m256 vcHigh = _mm256_castsi256_ps(_mm256_unpackhi_epi32(v, c));           // v2 c2 v3 c3 | v6 c6 v7 c7
  const __m256 first = _mm256_shuffle_ps(pvLow, cpLow, _MM_SHUFFLE(3, 0, 1, 0));    // p0 v0 c0 p1 | p4 v4 c4 p5
  const __m256 second = _mm256_shuffle_ps(vcLow, pvHigh, _MM_SHUFFLE(1, 0, 3, 2));  // v1 c1 p2 v2 | v5 c5 p6 v6
  const __m256 third = _mm256_shuffle_ps(cpHigh, vcHigh, _MM_SHUFFLE(3, 2, 3, 0));  // c2 p3 v3 c3 | c6 p7 v7 c7
  float* const out = reinterpret_cast<float*>(to);
  _mm256_storeu_ps(out, _mm256_permute2f128_ps(first, second, 0x20));       // p0 v0 c0 p1 v1 c1 p2 v2
  _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(third, first, 0x30));    // c2 p3 v3 c3 p4 v4 c4 p5
  _mm256_storeu_ps(out + 16, _mm256_permute2f128_ps(second, third, 0x31));  // v5 c5 p6 v6 c6 p7 v7 c7
}

// the vector unit has AVX2 (asked once)
bool WideLevels() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}
#endif

// One level (p v c) from its columns.
void CopyOneLevel(const uint8_t* price, const uint8_t* volume, const uint8_t* count, char* to) {
  std::memcpy(to, price, 4);
  std::memcpy(to + 4, volume, 4);
  const int32_t c = wire::Get16(count);
  std::memcpy(to + 8, &c, 4);
}

// Four levels (p v c) x 4 in three vectors: p0 v0 c0 p1 | v1 c1 p2 v2 | c2 p3 v3 c3.
void CopyFourLevels(const uint8_t* price, const uint8_t* volume, const uint8_t* count, char* to) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(price));
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(volume));
  const __m128i c = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(count)), zero);
  const __m128 pvLow = _mm_castsi128_ps(_mm_unpacklo_epi32(p, v));   // p0 v0 p1 v1
  const __m128 pvHigh = _mm_castsi128_ps(_mm_unpackhi_epi32(p, v));  // p2 v2 p3 v3
  const __m128 cpLow = _mm_castsi128_ps(_mm_unpacklo_epi32(c, p));   // c0 p0 c1 p1
  const __m128 vcLow = _mm_castsi128_ps(_mm_unpacklo_epi32(v, c));   // v0 c0 v1 c1
  const __m128 cpHigh = _mm_castsi128_ps(_mm_unpackhi_epi32(c, p));  // c2 p2 c3 p3
  const __m128 vcHigh = _mm_castsi128_ps(_mm_unpackhi_epi32(v, c));  // v2 c2 v3 c3
  _mm_storeu_ps(reinterpret_cast<float*>(to), _mm_shuffle_ps(pvLow, cpLow, _MM_SHUFFLE(3, 0, 1, 0)));
  _mm_storeu_ps(reinterpret_cast<float*>(to + 16), _mm_shuffle_ps(vcLow, pvHigh, _MM_SHUFFLE(1, 0, 3, 2)));
  _mm_storeu_ps(reinterpret_cast<float*>(to + 32), _mm_shuffle_ps(cpHigh, vcHigh, _MM_SHUFFLE(3, 2, 3, 0)));
#else
  for (int k = 0; k < 4; ++k) CopyOneLevel(price + 4 * k, volume + 4 * k, count + 2 * k, to + 12 * k);
#endif
}

// The order counts of a side that has none sent: zeros, as many as a side reads.
constexpr uint8_t kNoCounts[2 * CRealtimePrice::KLevelCount] = {};

// A side's first n levels from its columns (counts kNoCounts where none are
// sent): eight at a time with AVX2 (Wide), four at a time, the last group
// ending at level n (it may write levels again that an earlier one wrote).
template <bool Wide>
void CopyLevels(const uint8_t* price, const uint8_t* volume, const uint8_t* count, int n, char* to) {
  static_assert(sizeof(T_RealtimeLevel) == 12 && offsetof(T_RealtimeLevel, m_fPrice) == 0 &&
                offsetof(T_RealtimeLevel, m_fVolume) == 4 && offsetof(T_RealtimeLevel, m_iCount) == 8);
  auto four = [&](int k) { CopyFourLevels(price + 4 * k, volume + 4 * k, count + 2 * k, to + 12 * k); };
  auto one = [&](int k) { CopyOneLevel(price + 4 * k, volume + 4 * k, count + 2 * k, to + 12 * k); };
#if QTERM_WIDE_LEVELS
  if constexpr (Wide) {
    if (n >= 8) {
      CopyEightLevels(price, volume, count, to);
      // n is at most twelve: one or two more levels alone, else a group ending at the last
      if (n == 9 || n == 10) {
        one(8);
        if (n == 10) one(9);
      } else if (n > 10) {
        four(n - 4);
      }
      return;
    }
  }
#endif
  int k = 0;
  if (n >= 4) {
    for (; k + 4 <= n; k += 4) four(k);
    if (k < n) four(n - 4);
    return;
  }
  for (; k < n; ++k) one(k);
}

// A span of floats (4 to 64 bytes, a multiple of 4) in at most two pieces of a
// fixed size, the second one ending at the span's end.
template <bool Wide>
void CopySpan(char* to, const uint8_t* from, size_t n) {
  if (n >= 32) {
    Copy32<Wide>(to, from);
    Copy32<Wide>(to + n - 32, from + n - 32);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else {
    std::memcpy(to, from, 4);
  }
}

// One record of len bytes (len >= 1, lying within the body) into q, a new
// quote or one kept from an earlier packet: its values are reset first.
// `last` is the plan of the record before (records of a packet mostly share one).
// Wide: the books go through AVX2; push: the packet is a push.
template <bool Wide>
Record UnpackPriceRecord(const Packet& p, bool push, const uint8_t* rec, size_t len, CRealtimePrice& q,
                         const Plan*& last) {
  if (len < kPriceHead) return Record::Skipped;
  const size_t head = wire::Get16(rec + 2);
  if (head > len || head < kPriceHead) return Record::Skipped;  // a bad head: not a quote of zeros
  // the mask as it lies (little-endian words), compared with the last plan's straight from the wire
  const uint8_t* wireMask = rec + 30;
  if (!last || std::memcmp(last->mask, wireMask, 16) != 0) {
    uint32_t mask[4];
    for (int i = 0; i < 4; ++i) mask[i] = wire::Get32(wireMask + 4 * i);
    last = &PlanOf(mask);
  }
  const Plan& plan = *last;
  const uint8_t* fields = rec + head;
  const size_t avail = len - head;  // a field beyond the record is not read: its reset value stays
  ResetQuote<Wide>(q);
  q.m_TimeCurrent.m_time = CGmtTime(static_cast<int64_t>(wire::Get32(rec + 4)));
  q.m_TimeCurrent.m_milliseconds = wire::Get16(rec + 8);
  q.m_iMarketId = wire::Get16(rec + 10);
  if (!CodeText(p, rec + 12, q.m_StrMerchCode)) return Record::Failed;
  const uint16_t updateKind = wire::Get16(rec + 28);
  q.m_uiPartial = (push && updateKind == 0) ? 1 : 0;
  std::memcpy(q.m_Mask.m_auiFlags, wireMask, 16);
  char* to = reinterpret_cast<char*>(&q);
  static_assert(std::endian::native == std::endian::little, "wire floats are copied as they lie");
  if (plan.bytes <= avail) {
    // every field lies within the record
    for (int i = 0; i < plan.bookCount; ++i) {
      const BookStep& b = plan.books[i];
      CopyLevels<Wide>(fields + b.price, fields + b.volume, b.counts ? fields + b.count : kNoCounts, b.levels,
                       to + b.dst);
    }
    for (const Span& s : plan.lineFloats) CopySpan<Wide>(to + s.dst, fields + s.src, s.bytes);
    for (const Move& c : plan.lineCounts) {
      const int32_t v = wire::Get16(fields + c.src);
      std::memcpy(to + c.dst, &v, sizeof v);
    }
    if (plan.tradeFlagAt >= 0) q.m_uiTradeFlag = fields[plan.tradeFlagAt];
    if (plan.stateAt >= 0) q.m_afExtValues[ExtIndex(28)] = static_cast<float>(TradingState(fields[plan.stateAt]));
    if (plan.doubleAt[0] >= 0) q.m_dExtValue1 = static_cast<double>(static_cast<int64_t>(wire::Get64(fields + plan.doubleAt[0])));
    if (plan.doubleAt[1] >= 0) q.m_dExtValue2 = static_cast<double>(static_cast<int64_t>(wire::Get64(fields + plan.doubleAt[1])));
    if (plan.textAt >= 0 && !p.Text(fields + plan.textAt, 4, q.m_StrQuoteText)) return Record::Failed;
    return Record::Taken;
  }
  // a short record: its fields up to the first one cut off
  for (const Move& f : plan.floats) {
    if (f.src + 4u > avail) break;
    std::memcpy(to + f.dst, fields + f.src, 4);
  }
  for (const Move& c : plan.counts) {
    if (c.src + 2u > avail) break;
    const int32_t v = wire::Get16(fields + c.src);
    std::memcpy(to + c.dst, &v, sizeof v);
  }
  for (const OtherStep& s : plan.others) {
    if (s.src + s.width > avail) break;
    const uint8_t* f = fields + s.src;
    switch (s.dest) {
      case Dest::TradeFlag: q.m_uiTradeFlag = f[0]; break;
      case Dest::State: q.m_afExtValues[s.index] = static_cast<float>(TradingState(f[0])); break;
      case Dest::Text:
        if (!p.Text(f, 4, q.m_StrQuoteText)) return Record::Failed;
        break;
      case Dest::Double:
        (s.index ? q.m_dExtValue2 : q.m_dExtValue1) = static_cast<double>(static_cast<int64_t>(wire::Get64(f)));
        break;
      default: break;
    }
  }
  return Record::Taken;
}

using Prices = CArray<CRealtimePrice*, CRealtimePrice*>;

// The packet's records into the block's quotes, the taken ones listed in order.
template <bool Wide>
bool DecodeRecords(const Packet& p, CRealtimePriceBlock& block, Prices& prices) {
  const uint8_t* b = p.body;
  size_t pos = 0;
  // the records are counted first, so that their quotes and the list take one allocation each
  size_t count = 0;
  for (size_t at = 0; at < p.bodyLen;) {
    const size_t left = p.bodyLen - at;
    if (left < kPriceHead) break;  // spare bytes after the last record
    const uint16_t len = wire::Get16(b + at);
    if (len == 0) return false;
    if (len > left) break;
    ++count;
    at += len;
  }
  block.Reserve(count);
  if (!count) return true;
  prices.SetSize(static_cast<INT_PTR>(count));
  CRealtimePrice** const list = prices.GetData();
  size_t taken = 0;
  CRealtimePrice* q = nullptr;
  const Plan* plan = nullptr;
  bool ok = true;
  const bool push = p.IsPush();
  for (size_t i = 0; i < count; ++i) {
    const uint16_t len = wire::Get16(b + pos);
    // a quote kept from an earlier packet is reset as it is filled; a skipped record leaves it to the next
    bool kept = false;
    if (!q) q = block.Next(kept);
    const Record got = UnpackPriceRecord<Wide>(p, push, b + pos, len, *q, plan);
    if (got == Record::Failed) {
      ok = false;
      break;
    }
    if (got == Record::Taken) {
      list[taken++] = q;
      q = nullptr;
    }
    pos += len;
  }
  if (taken < count) prices.SetSize(static_cast<INT_PTR>(taken));
  return ok;
}

// The decoding loop compiled whole for AVX2 and for the plain instruction set
// (every call in it inlined, so that the fixed-size copies and clears take the
// unit's widest stores).
#if QTERM_WIDE_LEVELS
[[gnu::target("avx2"), gnu::flatten]] bool DecodeRecordsWide(const Packet& p, CRealtimePriceBlock& block,
                                                             Prices& prices) {
  return DecodeRecords<true>(p, block, prices);
}
#endif

[[gnu::flatten]] bool DecodeRecordsPlain(const Packet& p, CRealtimePriceBlock& block, Prices& prices) {
  return DecodeRecords<false>(p, block, prices);
}

bool DecodeAll(const Packet& p, CRealtimePriceBlock& block, Prices& prices) {
#if QTERM_WIDE_LEVELS
  if (WideLevels()) return DecodeRecordsWide(p, block, prices);
#endif
  return DecodeRecordsPlain(p, block, prices);
}

}  // namespace

Message UnpackRealtimePrice(const Packet& p) {
  const uint16_t c = p.Command();
  if (p.IsPush()) {
    if (c != 251) return nullptr;
    std::unique_ptr<CMmiPushPrice> m(new CMmiPushPrice());
    return DecodeAll(p, m->m_PriceBlock, m->m_aRealtimePrices) ? Message(m.release()) : nullptr;
  }
  if (c != 200 && c != 207) return nullptr;
  std::unique_ptr<CMmiRespRealtimePrice> m(new CMmiRespRealtimePrice());
  return DecodeAll(p, m->m_PriceBlock, m->m_aRealtimePrices) ? Message(m.release()) : nullptr;
}

CommandTable RealtimePriceCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(200, UnpackRealtimePrice),
    Answer(207, UnpackRealtimePrice),
    Push(251, UnpackRealtimePrice),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
