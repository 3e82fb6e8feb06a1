// Packets framed and decoded per second from one buffer of 100,000 price
// pushes, plain and with zlib bodies, beside a raw zlib inflate of the same
// compressed bodies (the baseline of the zlib case).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "QuotePacket.h"
#include "QuoteResponse.h"
#include "WireBytes.h"

namespace {

constexpr int kPackets = 100000;

// One price record with the prices, volumes and a five-level book.
std::vector<uint8_t> PriceBody(int i) {
  std::vector<uint8_t> rec;
  wire::Writer w(rec);
  uint32_t mask[4] = {};
  auto set = [&](int b) { mask[b / 32] |= 1u << (b % 32); };
  for (int b : {1, 2, 3, 4, 5, 9, 10, 11}) set(b);
  for (int k = 0; k < 5; ++k) {
    set(36 + k);
    set(48 + k);
    set(72 + k);
    set(84 + k);
  }
  const size_t fields = 4 * (8 + 20);
  w.U16(static_cast<uint16_t>(46 + fields));
  w.U16(46);
  w.U32(1709550000 + i);
  w.U16(static_cast<uint16_t>(i % 1000));
  w.U16(1);
  uint8_t* code = w.Reserve(16);
  std::memcpy(code, "600000", 6);
  code[5] = static_cast<uint8_t>('0' + i % 10);
  w.U16(0);
  for (uint32_t m : mask) w.U32(m);
  for (int f = 0; f < 28; ++f) w.F32(10.f + 0.01f * static_cast<float>((i + f) % 100));
  return rec;
}

struct Buffers {
  std::vector<uint8_t> plain, zlib;
  std::vector<std::vector<uint8_t>> compressed;  // the zlib bodies
  size_t bodyLen = 0;
  Buffers() {
    for (int i = 0; i < kPackets; ++i) {
      std::vector<uint8_t> body = PriceBody(i);
      bodyLen = body.size();
      T_QuotePackHeader h;
      h.m_usCommand = 251;
      h.m_ucKind = quote::EPKPush;
      h.m_uiLen = static_cast<uint32_t>(16 + body.size());
      uint8_t head[28];
      h.Write(head);
      plain.insert(plain.end(), head, head + 28);
      plain.insert(plain.end(), body.begin(), body.end());
      uLongf n = compressBound(body.size());
      std::vector<uint8_t> z(n);
      compress(z.data(), &n, body.data(), body.size());
      z.resize(n);
      h.m_ucCompress = 1;
      h.m_uiUncompressLen = h.m_uiLen;
      h.m_uiLen = static_cast<uint32_t>(16 + z.size());
      h.Write(head);
      zlib.insert(zlib.end(), head, head + 28);
      zlib.insert(zlib.end(), z.begin(), z.end());
      compressed.push_back(std::move(z));
    }
  }
};

const Buffers& Data() {
  static Buffers b;
  return b;
}

// Every body through one inflate stream, reset for each.
void InflateAll(z_stream& z, const Buffers& b, std::vector<uint8_t>& out) {
  for (const auto& c : b.compressed) {
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(c.data());
    z.avail_in = static_cast<uInt>(c.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    benchmark::DoNotOptimize(inflate(&z, Z_FINISH));
    benchmark::DoNotOptimize(out.data());
  }
}

long FrameAndDecode(const std::vector<uint8_t>& buf) {
  const signed char* p = reinterpret_cast<const signed char*>(buf.data());
  const long size = static_cast<long>(buf.size());
  long used = 0, packets = 0;
  CMmiCommUnpackedArray list;
  while (used < size) {
    const long n = GetOnePackLength(p + used, static_cast<int>(size - used));
    if (n <= 0) break;
    if (UnpackQuotePacket(p + used, n, list) > 0) ++packets;
    FreeUnpackedList(list);
    used += n;
  }
  return packets;
}

void BM_FrameAndDecodePlain(benchmark::State& state) {
  const Buffers& b = Data();
  for (auto _ : state) benchmark::DoNotOptimize(FrameAndDecode(b.plain));
  state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_FrameAndDecodePlain)->Unit(benchmark::kMillisecond);

void BM_FrameAndDecodeZlib(benchmark::State& state) {
  const Buffers& b = Data();
  for (auto _ : state) benchmark::DoNotOptimize(FrameAndDecode(b.zlib));
  state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_FrameAndDecodeZlib)->Unit(benchmark::kMillisecond);

// Baseline: only the inflation of the same bodies.
void BM_RawInflateBaseline(benchmark::State& state) {
  const Buffers& b = Data();
  std::vector<uint8_t> out(b.bodyLen + 64);
  for (auto _ : state) {
    for (const auto& z : b.compressed) {
      uLongf n = out.size();
      uncompress(out.data(), &n, z.data(), z.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_RawInflateBaseline)->Unit(benchmark::kMillisecond);

// Baseline: the same bodies through one inflate stream, reset for each (zlib
// at its quickest for many small bodies).
void BM_RawInflateReusedStreamBaseline(benchmark::State& state) {
  const Buffers& b = Data();
  std::vector<uint8_t> out(b.bodyLen + 64);
  z_stream z{};
  inflateInit(&z);
  for (auto _ : state) {
    InflateAll(z, b, out);
  }
  inflateEnd(&z);
  state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_RawInflateReusedStreamBaseline)->Unit(benchmark::kMillisecond);

// The zlib case and the reused stream's inflation of the same bodies taken in
// turn in each iteration, so that a change of the machine's load falls on
// both: "vs_inflate" is the decode's speed as a multiple of the inflation's.
void BM_FrameAndDecodeZlibInTurn(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Buffers& b = Data();
  std::vector<uint8_t> out(b.bodyLen + 64);
  z_stream z{};
  inflateInit(&z);
  double decoding = 0, inflating = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(FrameAndDecode(b.zlib));
    const auto t1 = Clock::now();
    InflateAll(z, b, out);
    const auto t2 = Clock::now();
    decoding += std::chrono::duration<double>(t1 - t0).count();
    inflating += std::chrono::duration<double>(t2 - t1).count();
  }
  inflateEnd(&z);
  state.counters["vs_inflate"] = inflating / decoding;
}
BENCHMARK(BM_FrameAndDecodeZlibInTurn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
