// The byte stream's append/consume cycle beside a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "DataStream.h"

namespace {

void BM_DataStreamAppendConsume(benchmark::State& state) {
  const long chunk = static_cast<long>(state.range(0));
  CDataStream s;
  s.Construct();
  std::vector<signed char> in(static_cast<size_t>(chunk), 7), out(static_cast<size_t>(chunk));
  for (auto _ : state) {
    // a few packets queued, then taken from the front, as a connection does
    for (int i = 0; i < 4; ++i) s.Write(in.data(), chunk, 0);
    for (int i = 0; i < 4; ++i) s.Read(chunk, out.data(), 0);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * chunk * 4);
}

void BM_MemcpyBaseline(benchmark::State& state) {
  const size_t chunk = static_cast<size_t>(state.range(0));
  std::vector<signed char> in(chunk, 7), mid(chunk * 4), out(chunk);
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) std::memcpy(mid.data() + i * chunk, in.data(), chunk);
    for (int i = 0; i < 4; ++i) std::memcpy(out.data(), mid.data() + i * chunk, chunk);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(chunk) * 4);
}

}  // namespace

BENCHMARK(BM_DataStreamAppendConsume)->Arg(256)->Arg(4096)->Arg(10240);
BENCHMARK(BM_MemcpyBaseline)->Arg(256)->Arg(4096)->Arg(10240);
