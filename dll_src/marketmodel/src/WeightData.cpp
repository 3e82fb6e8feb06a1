#include "WeightData.h"

#include "KLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

// The adjusted values of one run of records (every bar between two ex-rights
// days goes across the same records), remembered by input: bars repeat their
// prices, and each value is computed once per run with the same arithmetic.
// A volume goes record by record (each record's average price from the volume
// before): those single steps are remembered by record and input, for the
// whole call. The volume's two quotients are float divisions: a quotient of
// two floats rounded once to float is the one rounded first to extended
// precision and then to float (the extended format holds more than twice the
// float's digits), so they equal the one-bar rule's.
class CWeightRun {
 public:
  // tables of a power of two slots, from 256 up to 16384 as the bars grow
  CWeightRun(const std::vector<T_WeightStep>& steps, unsigned long forward, long bars)
      : m_steps(steps), m_forward(forward) {
    size_t slots = 256;
    while (slots < 16384 && (long)slots < bars / 4) slots *= 2;
    m_prices.resize(slots);
    m_stepPrices.resize(slots);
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

  float Price(float price) {
    const uint32_t key = Bits(price);
    // a bar's prices and the next bar's often repeat the one before
    if (m_lastPrice.generation == m_generation && m_lastPrice.key == key) return m_lastPrice.value;
    Slot& s = m_prices[(key ^ (key >> 13)) & m_mask];
    if (s.generation == m_generation && s.key == key) {
      m_lastPrice = s;
      return s.value;
    }
    float v = price;
    if (m_forward)
      for (long k = m_first; k < m_last; ++k) v = m_steps[(size_t)k].Price(v, 1);
    else
      for (long k = m_last - 1; k >= m_first; --k) v = m_steps[(size_t)k].Price(v, 0);
    s = {key, m_generation, v};
    m_lastPrice = s;
    return v;
  }

  // The volumes of up to kLanes bars across the selected records, side by side:
  // each bar's steps depend on the one before, the bars' on nothing of another's.
  static constexpr int kLanes = 4;
  void Volumes(CKLine* const* bars, int n) {
    float v[kLanes], amount[kLanes];
    for (int b = 0; b < n; ++b) v[b] = bars[b]->m_fVolume, amount[b] = bars[b]->m_fAmount;
    auto step = [&](long k) {
      for (int b = 0; b < n; ++b)
        if (v[b] != 0.f) VolumeStep(k, v[b], amount[b]);
    };
    if (m_forward) {
      for (long k = m_first; k < m_last; ++k) step(k);
    } else {
      for (long k = m_last - 1; k >= m_first; --k) step(k);
    }
    for (int b = 0; b < n; ++b) bars[b]->m_fVolume = v[b];
  }

 private:
  // T_WeightStep::Volume of record k (v is not 0)
  void VolumeStep(long k, float& v, float amount) {
    const float average = StepPrice(k, amount / v);
    if (average != 0.f) v = amount / average;
  }

  float StepPrice(long k, float price) {
    const uint32_t key = Bits(price);
    const uint32_t tag = (uint32_t)k + 1;
    StepSlot& s = m_stepPrices[(key ^ (key >> 11) ^ (tag * 0x9E3779B1u >> 20)) & m_mask];
    if (s.tag == tag && s.key == key) return s.value;
    const float v = m_steps[(size_t)k].Price(price, m_forward);
    s = {key, tag, v};
    return v;
  }

  struct Slot {
    uint32_t key = 0;
    uint32_t generation = 0;
    float value = 0.f;
  };
  struct StepSlot {
    uint32_t key = 0;
    uint32_t tag = 0;  // the record's index + 1, 0 for none
    float value = 0.f;
  };
  const std::vector<T_WeightStep>& m_steps;
  const unsigned long m_forward;
  long m_first = -1, m_last = -1;
  uint32_t m_generation = 0;  // slots of an earlier run do not count
  Slot m_lastPrice;
  std::vector<Slot> m_prices;
  std::vector<StepSlot> m_stepPrices;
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
  CKLine* waiting[CWeightRun::kLanes];
  int waitingCount = 0;
  auto flush = [&] {
    if (waitingCount > 0) run->Volumes(waiting, waitingCount);
    waitingCount = 0;
  };
  long i = 0;      // backward: records dated on or before the bar (bars ascend)
  long first = 0;  // forward: the first record dated after the bar's day
  unsigned lastDay = 0;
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
        if (waitingCount > 0) flush();
        std::memcpy(reinterpret_cast<char*>(&bar) + kReadFrom, reinterpret_cast<const char*>(&out[k - 1]) + kReadFrom,
                    kWrittenBytes);
        continue;
      }
    } else {
      if (waitingCount > 0) flush();
      run->Select(from, to);
    }
    bar.m_fPriceOpen = run->Price(bar.m_fPriceOpen);
    bar.m_fPriceClose = run->Price(bar.m_fPriceClose);
    bar.m_fPriceAvg = run->Price(bar.m_fPriceAvg);
    bar.m_fPriceHigh = run->Price(bar.m_fPriceHigh);
    bar.m_fPriceLow = run->Price(bar.m_fPriceLow);
    if (withVolume) {
      waiting[waitingCount++] = &bar;
      if (waitingCount == CWeightRun::kLanes) flush();
    }
  }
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
