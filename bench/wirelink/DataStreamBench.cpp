// The byte stream's append/consume cycle beside a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// Each buffer page-aligned plus its own quarter-page offset: copies between
// addresses a few bytes apart modulo 4 KiB run several times slower (4K
// aliasing), which would make the baseline slower than the stream.
struct AlignedBytes {
  signed char* p;
  AlignedBytes(size_t n, size_t offset)
      : base(static_cast<signed char*>(std::aligned_alloc(4096, (n + offset + 4095) / 4096 * 4096))) {
    std::memset(base, 0, n + offset);
    p = base + offset;
  }
  ~AlignedBytes() { std::free(base); }
  AlignedBytes(const AlignedBytes&) = delete;
  AlignedBytes& operator=(const AlignedBytes&) = delete;

 private:
  signed char* base;
};

void BM_MemcpyBaseline(benchmark::State& state) {
  const size_t chunk = static_cast<size_t>(state.range(0));
  AlignedBytes in(chunk, 0), mid(chunk * 4, 1024), out(chunk, 2048);
  std::memset(in.p, 7, chunk);
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) std::memcpy(mid.p + i * chunk, in.p, chunk);
    for (int i = 0; i < 4; ++i) std::memcpy(out.p, mid.p + i * chunk, chunk);
    benchmark::DoNotOptimize(out.p);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(chunk) * 4);
}

}  // namespace

BENCHMARK(BM_DataStreamAppendConsume)->Arg(256)->Arg(4096)->Arg(10240);
BENCHMARK(BM_MemcpyBaseline)->Arg(256)->Arg(4096)->Arg(10240);
