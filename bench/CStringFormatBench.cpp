// CString::Format against snprintf into a char buffer, same arguments, same run.
#include "AfxString.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_SnprintfBaseline(benchmark::State& state) {
  char buf[128];
  int i = 0;
  for (auto _ : state) {
    int n = snprintf(buf, sizeof buf, "%d %s %.2f", i++, "SH600000", 12.345);
    // Nothing else reads buf, so without this the compiler could drop the formatting as dead work.
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_SnprintfBaseline);

void BM_CStringFormat(benchmark::State& state) {
  // Kept outside the loop so that constructing and destroying the string is not timed.
  CString s;
  int i = 0;
  for (auto _ : state) {
    s.Format(u"%d %s %.2f", i++, u"SH600000", 12.345);
    benchmark::DoNotOptimize(s.GetString());
  }
}
BENCHMARK(BM_CStringFormat);

void BM_CStringFormatIntegersOnly(benchmark::State& state) {
  CString s;
  int i = 0;
  for (auto _ : state) {
    // At i = 3661 this gives "13:01:01 3661".
    s.Format(u"%02d:%02d:%02d %d", i % 24, i % 60, i % 60, i);
    // Stepped apart from the call, which reads i four times: an i++ among those arguments would be
    // unsequenced with the other reads.
    ++i;
    benchmark::DoNotOptimize(s.GetString());
  }
}
BENCHMARK(BM_CStringFormatIntegersOnly);

void BM_SnprintfIntegersOnly(benchmark::State& state) {
  char buf[128];
  int i = 0;
  for (auto _ : state) {
    snprintf(buf, sizeof buf, "%02d:%02d:%02d %d", i % 24, i % 60, i % 60, i);
    ++i;
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_SnprintfIntegersOnly);

}  // namespace
