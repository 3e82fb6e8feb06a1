// Number formatting per painted cell: the share formatters beside a plain
// snprintf of the same value into a char buffer (the baseline); calls/s.
#include "FloatFormat.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A spread of prices, volumes and percentages like one report page shows.
float Value(size_t i) {
  static const float values[] = {12.34f, 1234567.f, 0.0f, -3.21f, 98765432.f, 7.5f, 0.001f, 250000.f};
  return values[i % (sizeof values / sizeof values[0])];
}

void BM_Snprintf(benchmark::State& state) {
  char buf[64];
  size_t i = 0;
  for (auto _ : state) {
    int n = std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(Value(i++)));
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Snprintf);

void BM_Float2String(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    CString s = Float2String(Value(i++), 2, 1, 1, 0);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Float2String);

void BM_Float2SymbolString(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    CString s = Float2SymbolString(Value(i++), 10.0f, 2, 1, 1, 1, 0);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Float2SymbolString);

void BM_Float2StringLimitMaxLength(benchmark::State& state) {
  size_t i = 0;
  CString s;
  for (auto _ : state) {
    DWORD fits = Float2StringLimitMaxLength(s, Value(i++), 2, 7, 1, 1, 1, 0);
    benchmark::DoNotOptimize(fits);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Float2StringLimitMaxLength);

void BM_Float2MorvaneString(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    CString s = Float2MorvaneString(1, Value(i++), 2, 1);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Float2MorvaneString);

}  // namespace
