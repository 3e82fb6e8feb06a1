// The K-line outline on a push: 100,000 day bars given again with only the
// newest bar moved (the strip's range standing), beside the same bars copied
// once into an array (the baseline). "vs_one_copy" is the push's time over
// the copy's; a push that copied every bar and laid every point out again was
// several copies.
#include "KlineOutline.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

CArray<CKLine> DayBars(int n) {
  CArray<CKLine> bars;
  bars.SetSize(n);
  for (int i = 0; i < n; ++i) {
    CKLine& k = bars[i];
    k.m_TimeCurrent = CGmtTime(int64_t(1767571200) + int64_t(i) * 86400);
    k.m_fPriceLow = 10.f + float(i % 97) * 0.05f;
    k.m_fPriceHigh = k.m_fPriceLow + 0.7f;
    k.m_fPriceOpen = k.m_fPriceLow + 0.2f;
    k.m_fPriceClose = k.m_fPriceLow + 0.5f;
    k.m_fVolume = 1000.f + float(i % 500);
  }
  return bars;
}

void BM_OutlinePushNewestBar(benchmark::State& state) {
  const int n = int(state.range(0));
  CArray<CKLine> all = DayBars(n), shown, copy;
  for (int i = n - 200; i < n; ++i) shown.Add(all[i]);
  klineOutline::CKlineOutline outline;
  outline.Init(nullptr, true, 0);
  outline.SetRect(0, 400, 1500, 440);
  outline.SetKLineData(shown, all);
  double push = 0, base = 0;
  int step = 0;
  for (auto _ : state) {
    // the newest bar's close moves within its high and low
    const float c = all[n - 1].m_fPriceLow + 0.1f + 0.1f * float(++step % 5);
    all[n - 1].m_fPriceClose = shown[199].m_fPriceClose = c;
    auto t0 = std::chrono::steady_clock::now();
    outline.SetKLineData(shown, all);
    auto t1 = std::chrono::steady_clock::now();
    copy.Copy(all);
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(outline.GetAreaPoints().data());
    benchmark::DoNotOptimize(copy.GetData());
    push += std::chrono::duration<double>(t1 - t0).count();
    base += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["push_us"] = 1e6 * push / double(state.iterations());
  state.counters["copy_us"] = 1e6 * base / double(state.iterations());
  state.counters["vs_one_copy"] = push / base;
}
BENCHMARK(BM_OutlinePushNewestBar)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
