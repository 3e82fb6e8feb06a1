// Decoding news title lists (items/s): scrambled zlib and plain answers,
// beside zlib's own expansion of the same body as the baseline.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "NewsPacket.h"


namespace {

constexpr int kItems = 20;

std::u16string TitleText() {
  std::u16string t = u"1\x01" u"20\x01" u"5\x01" u"InfoIndex\x01" u"InfoType\x01" u"DataType\x01" u"InfoIndex\x01"
                     u"Title\x01" u"UpdateTime\x01" u"3\x01";
  for (int i = 0; i < kItems; ++i) {
    std::string n = std::to_string(1000 + i);
    t += u"6\x01" u"1\x01" + std::u16string(n.begin(), n.end()) + u"\x01" u"\u65b0\u95fb\u6807\u9898 market update\x01" +
         u"2024-01-02 09:30:00\x01";
  }
  return t;
}

std::vector<unsigned char> Plain() {
  std::u16string t = TitleText() + u'\0';
  std::vector<unsigned char> b(t.size() * 2);
  for (size_t i = 0; i < t.size(); ++i) b[2 * i] = t[i] & 0xFF, b[2 * i + 1] = t[i] >> 8;
  return b;
}

std::string Packet(unsigned char encoding) {
  std::vector<unsigned char> plain = Plain(), wire = plain;
  if (encoding & 1) {
    uLongf n = compressBound(plain.size());
    wire.resize(n);
    compress(wire.data(), &n, plain.data(), plain.size());
    wire.resize(n);
  }
  if (encoding >> 4) {
    NewsScrambleKey k = GetNewsScrambleKey();
    for (size_t i = 0; i < wire.size(); ++i) {
      unsigned char b = wire[i] ^ k[i % 8];
      wire[i] = static_cast<unsigned char>((b << 4) | (b >> 4));
    }
  }
  unsigned char h[22];
  FillNewsHeader(51, 7, h);
  auto put = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put(2, static_cast<uint32_t>(wire.size()));
  put(6, static_cast<uint32_t>(plain.size()));
  h[16] = encoding;
  return std::string(reinterpret_cast<char*>(h), 22) + std::string(wire.begin(), wire.end());
}

// The decode, with its speed as a multiple of zlib's own expansion of the
// same body ("vs_inflate", the goal is 1 or more), the two taken in turn in
// each iteration so that a change of the machine's load falls on both. The
// time reported is the decode's own (manual time: no pause and resume in it).
void Decode(benchmark::State& state, unsigned char encoding) {
  using Clock = std::chrono::steady_clock;
  std::string p = Packet(encoding);
  std::vector<unsigned char> plain = Plain(), wire(compressBound(plain.size())), out(plain.size());
  uLongf n = wire.size();
  compress(wire.data(), &n, plain.data(), plain.size());
  double decoding = 0, inflating = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CMmiNewsBase* o = nullptr;
    long serial = 0;
    long r = UnpackNewsPacket(reinterpret_cast<const signed char*>(p.data()), static_cast<long>(p.size()), o, serial);
    benchmark::DoNotOptimize(r);
    delete o;
    const auto t1 = Clock::now();
    uLongf m = out.size();
    const auto t2 = Clock::now();
    uncompress(out.data(), &m, wire.data(), n);
    benchmark::DoNotOptimize(out.data());
    const auto t3 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    decoding += std::chrono::duration<double>(t1 - t0).count();
    inflating += std::chrono::duration<double>(t3 - t2).count();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  state.counters["vs_inflate"] = inflating / decoding;
}

void BM_TitleListScrambledZlib(benchmark::State& state) { Decode(state, 0x11); }
void BM_TitleListPlain(benchmark::State& state) { Decode(state, 0x00); }

void BM_ZlibExpandBaseline(benchmark::State& state) {
  std::vector<unsigned char> plain = Plain(), wire(compressBound(plain.size())), out(plain.size());
  uLongf n = wire.size();
  compress(wire.data(), &n, plain.data(), plain.size());
  for (auto _ : state) {
    uLongf m = out.size();
    uncompress(out.data(), &m, wire.data(), n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

// The same expansion through one inflate stream reset for each body (zlib at its
// quickest for many bodies).
void BM_ZlibReusedStreamBaseline(benchmark::State& state) {
  std::vector<unsigned char> plain = Plain(), wire(compressBound(plain.size())), out(plain.size());
  uLongf n = wire.size();
  compress(wire.data(), &n, plain.data(), plain.size());
  z_stream z{};
  inflateInit(&z);
  for (auto _ : state) {
    inflateReset(&z);
    z.next_in = wire.data();
    z.avail_in = static_cast<uInt>(n);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    benchmark::DoNotOptimize(inflate(&z, Z_FINISH));
    benchmark::DoNotOptimize(out.data());
  }
  inflateEnd(&z);
  state.SetItemsProcessed(state.iterations() * kItems);
}

}  // namespace

BENCHMARK(BM_TitleListScrambledZlib)->UseManualTime();
BENCHMARK(BM_TitleListPlain)->UseManualTime();
BENCHMARK(BM_ZlibExpandBaseline);
BENCHMARK(BM_ZlibReusedStreamBaseline);
