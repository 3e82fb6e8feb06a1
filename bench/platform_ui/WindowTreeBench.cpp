// A walk along a window's children with GetWindow(GW_HWNDNEXT), 100 to 4,000
// of them, beside a walk along a list of the same handles that asks IsWindow
// of each (the same lock and lookup a step takes): "ratio" is the walk over
// the list's; a step that costs the same at every size keeps it flat.
#include "Controls.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

void BM_SiblingWalk(benchmark::State& state) {
  const int n = (int)state.range(0);
  HWND top = CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  std::vector<HWND> kids;
  for (int i = 0; i < n; ++i)
    kids.push_back(CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr));
  using Clock = std::chrono::steady_clock;
  double walk = 0, list = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    int seen = 0;
    for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) ++seen;
    const auto t1 = Clock::now();
    int alive = 0;
    for (HWND h : kids) alive += IsWindow(h) ? 1 : 0;
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(seen + alive);
    walk += std::chrono::duration<double>(t1 - t0).count();
    list += std::chrono::duration<double>(t2 - t1).count();
    if (seen != n) state.SkipWithError("the walk missed children");
  }
  state.counters["ns_a_step"] = walk / double(state.iterations()) / n * 1e9;
  state.counters["ratio"] = walk / list;
  DestroyWindow(top);
}
BENCHMARK(BM_SiblingWalk)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
