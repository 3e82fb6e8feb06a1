// The signal index over 100,000 bars: the history in full beside the update
// of the newest bar alone (what a price push costs), in the same run. The
// update takes the averages the caller brings to the bars, so it is timed
// with them computed again whole, with them updated from the newest bar
// (UpdateIndexEMAForSane), and without them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "SaneIndex.h"

namespace {

constexpr int kSaneBars = 100000;

const CArray<CKLine>& SaneBenchBars() {
  static const CArray<CKLine> bars = [] {
    CArray<CKLine> v;
    uint32_t r = 91u;
    double c = 20;
    for (int i = 0; i < kSaneBars; ++i) {
      r = r * 1664525u + 1013904223u;
      c = std::max(1.0, c * (1 + ((r >> 8) / 16777216.0 - 0.5) * 0.04));
      CKLine k;
      k.m_TimeCurrent = CGmtTime(86400LL * (10000 + i));
      k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = static_cast<float>(c);
      k.m_fPriceHigh = static_cast<float>(c * 1.01);
      k.m_fPriceLow = static_cast<float>(c * 0.99);
      v.Add(k);
    }
    return v;
  }();
  return bars;
}

void BM_SaneHistory(benchmark::State& state) {
  const CArray<CKLine>& bars = SaneBenchBars();
  CArray<T_SaneIndexNode> nodes;
  for (auto _ : state) {
    std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(bars));
    CalcHistorySaneIndex(true, false, ema.get(), bars, nodes);
    benchmark::DoNotOptimize(nodes.GetData());
  }
  state.SetItemsProcessed(state.iterations() * kSaneBars);
}
BENCHMARK(BM_SaneHistory)->Unit(benchmark::kMillisecond);

void BM_SaneNewestBarWithAverages(benchmark::State& state) {
  const CArray<CKLine>& bars = SaneBenchBars();
  std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(bars));
  CArray<T_SaneIndexNode> nodes;
  CalcHistorySaneIndex(true, false, ema.get(), bars, nodes);
  bool signal = false;
  for (auto _ : state) {
    std::unique_ptr<T_IndexOutArray> again(CalcIndexEMAForSane(bars));
    CalcLatestSaneIndex(1, true, again.get(), bars, nodes, CGmtTime(), signal);
    benchmark::DoNotOptimize(nodes.GetData());
  }
}
BENCHMARK(BM_SaneNewestBarWithAverages)->Unit(benchmark::kMillisecond);

void BM_SaneNewestBarWithUpdatedAverages(benchmark::State& state) {
  CArray<CKLine> bars;
  bars.Copy(SaneBenchBars());
  T_IndexOutArray* ema = CalcIndexEMAForSane(bars);
  CArray<T_SaneIndexNode> nodes;
  CalcHistorySaneIndex(true, false, ema, bars, nodes);
  bool signal = false;
  const float close = bars[kSaneBars - 1].m_fPriceClose;
  int k = 0;
  for (auto _ : state) {
    bars[kSaneBars - 1].m_fPriceClose = close + 0.01f * float(++k % 7);  // the push
    ema = UpdateIndexEMAForSane(bars, ema, kSaneBars - 1);
    CalcLatestSaneIndex(1, true, ema, bars, nodes, CGmtTime(), signal);
    benchmark::DoNotOptimize(nodes.GetData());
  }
  delete ema;
}
BENCHMARK(BM_SaneNewestBarWithUpdatedAverages);

void BM_SaneNewestBarOnly(benchmark::State& state) {
  const CArray<CKLine>& bars = SaneBenchBars();
  std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(bars));
  CArray<T_SaneIndexNode> nodes;
  CalcHistorySaneIndex(true, false, ema.get(), bars, nodes);
  bool signal = false;
  for (auto _ : state) {
    CalcLatestSaneIndex(1, true, ema.get(), bars, nodes, CGmtTime(), signal);
    benchmark::DoNotOptimize(nodes.GetData());
  }
}
BENCHMARK(BM_SaneNewestBarOnly);

}  // namespace
