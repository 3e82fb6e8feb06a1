// The simulated market's start (the markets of a full installation, every
// quote open) beside a start that then walks every merch's whole day history,
// as each start did before the history was built on demand: the counter
// vs_full is how many starts fit in the time of one such start.
#include <benchmark/benchmark.h>

#include "BenchTiming.h"
#include "QuoteMarket.h"

namespace {

void BM_QuoteMarketStart(benchmark::State& state) {
  for (auto _ : state) {
    peers::QuoteMarket m(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
    benchmark::DoNotOptimize(m.Quote(0).prevClose);
  }
  const double full = SecondsPerCall([] {
    peers::QuoteMarket m(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
    for (const peers::SimMerch& s : m.Merchs())
      benchmark::DoNotOptimize(m.DayBars(s.index, peers::QuoteMarket::kToday, 1));
  });
  const double start = SecondsPerCall(
      [] { peers::QuoteMarket m(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange); });
  state.counters["vs_full"] = full / start;
}
BENCHMARK(BM_QuoteMarketStart)->Unit(benchmark::kMillisecond);

}  // namespace
