// Period merging of 1,000,000 one-minute bars and price adjustment of 100,000
// bars, beside a memcpy of the same bars into a warm buffer (the baseline):
// bars per second of each. The merges and the adjustment write into an output
// array kept from one iteration to the next, as callers that merge again do.
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "WeightData.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "BenchTiming.h"

namespace {

const long KBars = 1000000;

// One-minute bars of consecutive weekdays, stamped with each minute's end,
// in the sessions 09:30-11:29 and 13:00-14:59.
const CArray<CKLine>& MinuteBars() {
  static CArray<CKLine> bars;
  if (bars.GetSize() == 0) {
    bars.SetSize(KBars);
    int64_t day = CGmtTime(2000, 1, 3, 0, 0, 0).GetTime();
    long i = 0;
    float price = 10.f;
    while (i < KBars) {
      const int dow = CGmtTime(day).GetDayOfWeek();
      if (dow != 1 && dow != 7) {
        for (int m = 571; m <= 900 && i < KBars; ++m) {
          if (m > 690 && m <= 780) continue;
          CKLine& b = bars[i++];
          b.m_TimeCurrent = CGmtTime(day + m * 60);
          price += (i % 7 < 3) ? 0.01f : -0.01f;
          if (price < 1.f) price = 10.f;
          b.m_fPriceOpen = b.m_fPriceClose = b.m_fPriceAvg = price;
          b.m_fPriceHigh = price + 0.02f;
          b.m_fPriceLow = price - 0.02f;
          b.m_fVolume = 100.f;
          b.m_fAmount = price * 100.f;
        }
      }
      day += 86400;
    }
  }
  return bars;
}

struct StockMarket {
  StockMarket() {
    market = new CMarket(breed);
    market->m_MarketInfo.m_iMarketId = 1;
    market->m_MarketInfo.m_iInitializePerDay = 480;
    T_OpenCloseTime am{570, 689}, pm{780, 899};
    market->m_MarketInfo.m_aOCTimes.Add(am);
    market->m_MarketInfo.m_aOCTimes.Add(pm);
    breed.AddMarket(market);
    CMerchInfo info;
    info.m_StrMerchCode = u"600000";
    market->AddMerch(info);
    merch = market->m_MerchsPtr[0];
  }
  CBreed breed;
  CMarket* market;
  CMerch* merch;
};

// The baseline: a memcpy of the same bytes into a buffer that is already
// allocated and touched, so that page faults weigh on neither figure.
void BM_WarmMemcpy(benchmark::State& state) {
  const CArray<CKLine>& in = MinuteBars();
  CArray<CKLine> out;
  out.SetSize(in.GetSize());
  std::memset((void*)out.GetData(), 0, sizeof(CKLine) * (size_t)KBars);
  for (auto _ : state) {
    std::memcpy((void*)out.GetData(), (const void*)in.GetData(), sizeof(CKLine) * (size_t)KBars);
    benchmark::DoNotOptimize(out.GetData());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * KBars);
}
BENCHMARK(BM_WarmMemcpy)->Unit(benchmark::kMillisecond);

void BM_CombinMinuteN(benchmark::State& state) {
  static StockMarket market;
  const CArray<CKLine>& in = MinuteBars();
  CArray<CKLine> out;
  const long n = (long)state.range(0);
  for (auto _ : state) {
    if (!CMerchKLineNode::CombinMinuteN(market.merch, n, in, out)) state.SkipWithError("merge failed");
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations() * KBars);
  state.counters["out"] = (double)out.GetSize();
}
BENCHMARK(BM_CombinMinuteN)->Arg(5)->Arg(15)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_CombinDayN(benchmark::State& state) {
  const CArray<CKLine>& in = MinuteBars();
  CArray<CKLine> out;
  for (auto _ : state) {
    CMerchKLineNode::CombinDayN(in, 1, out);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations() * KBars);
  state.counters["out"] = (double)out.GetSize();
}
BENCHMARK(BM_CombinDayN)->Unit(benchmark::kMillisecond);

// ---- price adjustment: 100,000 bars, 20 ex-rights records ------------------------------------------------------------

const long KDayBars = 100000;
const int64_t KBarStep = 4 * 3600;  // 100,000 bars from 1990 to 2035

const CArray<CKLine>& DayBars() {
  static CArray<CKLine> bars;
  if (bars.GetSize() == 0) {
    bars.SetSize(KDayBars);
    const int64_t first = CGmtTime(1990, 1, 1, 0, 0, 0).GetTime();
    for (long i = 0; i < KDayBars; ++i) {
      CKLine& b = bars[i];
      b.m_TimeCurrent = CGmtTime(first + (int64_t)i * KBarStep);
      b.m_fPriceOpen = b.m_fPriceClose = b.m_fPriceAvg = b.m_fPriceHigh = b.m_fPriceLow = 20.f;
      b.m_fVolume = 1000.f;
      b.m_fAmount = 20000.f;
    }
  }
  return bars;
}

// The same bars with prices that walk in ticks of 0.01 (a bar's open is the close
// before it), as a real history has them.
const CArray<CKLine>& WalkingDayBars() {
  static CArray<CKLine> bars;
  if (bars.GetSize() == 0) {
    bars.Copy(DayBars());
    uint32_t seed = 2026;
    int ticks = 2000;
    for (long i = 0; i < KDayBars; ++i) {
      CKLine& b = bars[i];
      seed = seed * 1103515245u + 12345u;
      b.m_fPriceOpen = (float)ticks / 100.f;
      ticks = std::max(500, ticks + (int)((seed >> 16) % 41) - 20);
      b.m_fPriceClose = (float)ticks / 100.f;
      b.m_fPriceHigh = std::max(b.m_fPriceOpen, b.m_fPriceClose) + 0.05f;
      b.m_fPriceLow = std::min(b.m_fPriceOpen, b.m_fPriceClose) - 0.03f;
      b.m_fPriceAvg = (b.m_fPriceOpen + b.m_fPriceClose) / 2.f;
      b.m_fVolume = 1000.f + (float)((seed >> 8) % 5000);
      b.m_fAmount = b.m_fVolume * b.m_fPriceAvg;
    }
  }
  return bars;
}

const CArray<CWeightData>& Records() {
  static CArray<CWeightData> records;
  if (records.GetSize() == 0) {
    const int64_t first = CGmtTime(1990, 1, 1, 0, 0, 0).GetTime();
    for (int k = 0; k < 20; ++k) {
      const CGmtTime t(first + (int64_t)(k + 1) * (KDayBars / 21) * KBarStep);
      T_WeightFileFormat rec;
      rec.m_uiDateTime = T_WeightFileFormat::PackDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0);
      rec.m_uiBonusShares = 10000;
      rec.m_uiCashDividend = 500;
      CWeightData w;
      w.Init(rec);
      records.Add(w);
    }
  }
  return records;
}

void BM_DayBarsCopy(benchmark::State& state) {
  const CArray<CKLine>& in = DayBars();
  CArray<CKLine> out;
  out.SetSize(in.GetSize());
  std::memset((void*)out.GetData(), 0, sizeof(CKLine) * (size_t)KDayBars);
  for (auto _ : state) {
    std::memcpy((void*)out.GetData(), (const void*)in.GetData(), sizeof(CKLine) * (size_t)KDayBars);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations() * KDayBars);
}
BENCHMARK(BM_DayBarsCopy)->Unit(benchmark::kMicrosecond);

// The steps the adjustment cannot spare: within a run of bars across the same
// records each distinct price goes through them once (the run's table gives it
// again), each bar's volume goes through them (its own chain), and a bar of the
// values of the one before takes none.
double NeededSteps(const CArray<CKLine>& in, const CArray<CWeightData>& records, unsigned long forward) {
  double steps = 0;
  std::unordered_set<uint32_t> seen;
  long run = -1;
  for (INT_PTR k = 0; k < in.GetSize(); ++k) {
    const unsigned day = (unsigned)in[k].m_TimeCurrent.GetTime() / 86400u;
    long crossed = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
      const unsigned rd = (unsigned)records[r].m_Time.GetTime() / 86400u;
      crossed += forward ? (rd > day) : (rd <= day);
    }
    if (crossed != run) seen.clear();
    const bool sameRun = crossed == run;
    run = crossed;
    if (sameRun && std::memcmp(&in[k].m_fPriceOpen, &in[k - 1].m_fPriceOpen, 28) == 0) continue;
    const CKLine& b = in[k];
    for (float price : {b.m_fPriceOpen, b.m_fPriceClose, b.m_fPriceAvg, b.m_fPriceHigh, b.m_fPriceLow})
      if (seen.insert(std::bit_cast<uint32_t>(price)).second) steps += (double)crossed;
    steps += (double)crossed;  // the volume
  }
  return steps;
}

// The adjustment, with its speed as a multiple of the copy's measured in the
// same run ("vs_copy", 1 would be copying speed) and the bars per second
// against the goal of 100 M ("vs_goal"); the second argument 1 takes bars whose
// prices walk instead of repeating.
void BM_WeightKLine(benchmark::State& state) {
  const CArray<CKLine>& in = state.range(1) ? WalkingDayBars() : DayBars();
  const CArray<CWeightData>& records = Records();
  CArray<CKLine> out;
  const unsigned long forward = (unsigned long)state.range(0);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!CMerchKLineNode::WeightKLine(in, records, forward, out, 1)) state.SkipWithError("nothing adjusted");
    benchmark::DoNotOptimize(out.GetData());
  }
  const double perCall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * KDayBars);
  CArray<CKLine> copy;
  copy.SetSize(in.GetSize());
  const double copyPerCall = SecondsPerCall([&] {
    std::memcpy((void*)copy.GetData(), (const void*)in.GetData(), sizeof(CKLine) * (size_t)KDayBars);
    benchmark::DoNotOptimize(copy.GetData());
  });
  state.counters["vs_copy"] = copyPerCall / perCall;
  state.counters["vs_goal"] = (KDayBars / perCall) / 100e6;
  // the dependent float steps the adjustment takes: each of a bar's five prices and its volume goes through
  // every record it crosses, one rounding each (a bar of the values of the one before is copied, no step)
  double steps = 0;
  for (INT_PTR k = 0; k < in.GetSize(); ++k) {
    if (k > 0 && std::memcmp(&in[k].m_fPriceOpen, &in[k - 1].m_fPriceOpen, 28) == 0) continue;
    const unsigned day = (unsigned)in[k].m_TimeCurrent.GetTime() / 86400u;
    int crossed = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
      const unsigned rd = (unsigned)records[r].m_Time.GetTime() / 86400u;
      crossed += forward ? (rd > day) : (rd <= day);
    }
    steps += 6.0 * crossed;
  }
  state.counters["steps_per_bar"] = steps / double(KDayBars);
  state.counters["steps_per_ns"] = steps / perCall * 1e-9;
  // the same for the steps it must take (distinct prices of a run once, every volume)
  const double needed = NeededSteps(in, records, forward);
  state.counters["needed_steps_per_bar"] = needed / double(KDayBars);
  state.counters["needed_steps_per_ns"] = needed / perCall * 1e-9;
}
BENCHMARK(BM_WeightKLine)->ArgNames({"forward", "walking"})->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);

// What bounds the adjustment of walking prices. Each price and volume goes
// through every record it crosses in turn, rounded to a float after each, so a
// value's steps form a chain; bars are independent, so the chains run side by
// side. The floor does the fewest operations a record's step can take (to
// double, x * mul + bc - d, times a scale, back to float: no check that the
// float is the extended one's, and the volume as one more price, without its
// two divisions) over the same bars and records, the records one at a time
// over every bar that crosses them (a value meets its records in the same
// order) a block of bars at a time, eight values a loop in AVX2 vectors where
// the processor has them.
// "floor_vs_goal": the floor's bars per second over 100 M; "vs_floor": the
// adjustment's speed over the floor's, in turns in the same run. One chain
// alone, a value through every record again and again, gives a step's latency
// ("chain_steps_per_ns"); "lanes_for_goal" is the chains that must run side by
// side to reach 100 M bars a second at this step count.
// Each stored figure is that of every step rounded to a float in turn, so no
// two records' steps fold into one, nor may a step's x * mul + bc contract into
// a fused multiply-add (one rounding fewer: other figures). Of the 60 steps a
// walking bar would take (6 values through about 10 records) the adjustment
// must take about 16 ("needed_steps_per_bar": a run's distinct prices once,
// every volume); the floor's rate over those ("needed_floor_vs_goal") is what
// the arithmetic alone would allow, and "weight_vs_needed_floor" how near the
// adjustment comes to it: the rest is its own bookkeeping (the table's
// lookups, the batches, the volumes' divisions and checks).
struct T_FloorStep {
  double mul, bc, d, scale;
};

std::vector<T_FloorStep> FloorSteps(unsigned long forward) {
  std::vector<T_FloorStep> steps;
  for (const CWeightData& r : Records()) {
    const double bc = (double)r.m_fRightsShares * 0.0001 * (double)r.m_fRightsPrice, d = r.m_fCashDividend;
    const double sum = 10.0 + ((double)r.m_fBonusShares + r.m_fRightsShares + r.m_fAddShares) * 0.0001;
    if (forward)
      steps.push_back({10000.0, bc, d, 1.0 / (sum * 1000.0)});
    else
      steps.push_back({sum * 1000.0, -bc, -d, 1e-4});
  }
  return steps;
}

using V4f = float __attribute__((vector_size(16)));
using V4d = double __attribute__((vector_size(32)));

template <bool Avx2>
void FloorRange(float* v, size_t n, const T_FloorStep& s) {
  size_t i = 0;
  if constexpr (Avx2) {
    const V4d mul = {s.mul, s.mul, s.mul, s.mul}, bc = {s.bc, s.bc, s.bc, s.bc}, d = {s.d, s.d, s.d, s.d},
              scale = {s.scale, s.scale, s.scale, s.scale};
    for (; i + 8 <= n; i += 8) {
      V4f a, b;
      std::memcpy(&a, v + i, sizeof a);
      std::memcpy(&b, v + i + 4, sizeof b);
      V4d x = __builtin_convertvector(a, V4d), y = __builtin_convertvector(b, V4d);
      x = (x * mul + bc - d) * scale;
      y = (y * mul + bc - d) * scale;
      a = __builtin_convertvector(x, V4f);
      b = __builtin_convertvector(y, V4f);
      std::memcpy(v + i, &a, sizeof a);
      std::memcpy(v + i + 4, &b, sizeof b);
    }
  }
  for (; i < n; ++i) v[i] = (float)(((double)v[i] * s.mul + s.bc - s.d) * s.scale);
}

__attribute__((target("avx2"))) void FloorRangeAvx2(float* v, size_t n, const T_FloorStep& s) {
  FloorRange<true>(v, n, s);
}

void BM_WeightStepFloor(benchmark::State& state) {
  const unsigned long forward = (unsigned long)state.range(0);
  const CArray<CKLine>& in = WalkingDayBars();
  const CArray<CWeightData>& records = Records();
  const std::vector<T_FloorStep> steps = FloorSteps(forward);
  const bool avx2 = __builtin_cpu_supports("avx2");
  // a bar's five prices and its volume, bar after bar
  std::vector<float> values((size_t)KDayBars * 6), work(values.size());
  for (long k = 0; k < KDayBars; ++k) {
    const CKLine& b = in[k];
    const float one[6] = {b.m_fPriceOpen, b.m_fPriceClose, b.m_fPriceAvg, b.m_fPriceHigh, b.m_fPriceLow, b.m_fVolume};
    std::memcpy(&values[(size_t)k * 6], one, sizeof one);
  }
  // the bars crossing record r: forward those before its day (a prefix), backward those on or after it (a suffix)
  std::vector<long> edge(steps.size());
  double stepCount = 0;
  for (size_t r = 0; r < steps.size(); ++r) {
    const unsigned rd = (unsigned)records[(INT_PTR)r].m_Time.GetTime() / 86400u;
    long k = 0;
    while (k < KDayBars && (unsigned)in[k].m_TimeCurrent.GetTime() / 86400u < rd) ++k;
    edge[r] = k;
    stepCount += 6.0 * double(forward ? k : KDayBars - k);
  }
  // a block of values at a time (in the first level cache) through the records crossing it
  constexpr size_t kBlock = 2048;
  auto floor = [&] {
    std::memcpy(work.data(), values.data(), values.size() * sizeof(float));
    for (size_t b0 = 0; b0 < work.size(); b0 += kBlock) {
      const size_t b1 = std::min(work.size(), b0 + kBlock);
      for (size_t j = 0; j < steps.size(); ++j) {
        const size_t r = forward ? j : steps.size() - 1 - j;  // forward oldest first, backward newest first
        const size_t lo = forward ? b0 : std::max(b0, (size_t)edge[r] * 6);
        const size_t hi = forward ? std::min(b1, (size_t)edge[r] * 6) : b1;
        if (lo >= hi) continue;
        if (avx2)
          FloorRangeAvx2(work.data() + lo, hi - lo, steps[r]);
        else
          FloorRange<false>(work.data() + lo, hi - lo, steps[r]);
      }
    }
    benchmark::DoNotOptimize(work.data());
  };
  CArray<CKLine> out;
  double floorSeconds = 0, weightSeconds = 0;
  for (auto _ : state) {
    floorSeconds += SecondsPerCall(floor);
    weightSeconds += SecondsPerCall([&] {
      CMerchKLineNode::WeightKLine(in, records, forward, out, 1);
      benchmark::DoNotOptimize(out.GetData());
    });
  }
  floorSeconds /= double(state.iterations());
  weightSeconds /= double(state.iterations());
  // one chain: a value through every record, again and again (each round
  // starts from the bar's price again, x - x keeping the chain)
  const float start = in[0].m_fPriceClose;
  const int rounds = 20000;
  const double chainSeconds = SecondsPerCall([&] {
    float x = start;
    for (int k = 0; k < rounds; ++k) {
      for (const T_FloorStep& s : steps) x = (float)(((double)x * s.mul + s.bc - s.d) * s.scale);
      x = start + (x - x);
    }
    benchmark::DoNotOptimize(x);
  });
  const double chainStepsPerNs = double(rounds) * double(steps.size()) / chainSeconds * 1e-9;
  const double stepsPerBar = stepCount / double(KDayBars);
  state.counters["steps_per_bar"] = stepsPerBar;
  state.counters["floor_steps_per_ns"] = stepCount / floorSeconds * 1e-9;
  state.counters["floor_vs_goal"] = (KDayBars / floorSeconds) / 100e6;
  state.counters["vs_floor"] = floorSeconds / weightSeconds;
  state.counters["weight_vs_goal"] = (KDayBars / weightSeconds) / 100e6;
  state.counters["chain_steps_per_ns"] = chainStepsPerNs;
  state.counters["lanes_for_goal"] = 100e6 * stepsPerBar * 1e-9 / chainStepsPerNs;
  // the floor's rate over the steps the adjustment must take: the speed the
  // arithmetic alone would allow it (the volumes' two divisions a step aside)
  const double neededPerBar = NeededSteps(in, records, forward) / double(KDayBars);
  state.counters["needed_steps_per_bar"] = neededPerBar;
  state.counters["needed_floor_vs_goal"] = (stepCount / floorSeconds / neededPerBar) / 100e6;
  state.counters["weight_vs_needed_floor"] = (KDayBars / weightSeconds) / (stepCount / floorSeconds / neededPerBar);
}
BENCHMARK(BM_WeightStepFloor)->ArgName("forward")->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
