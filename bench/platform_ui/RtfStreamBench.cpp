// About 1 MB of formatted RTF (bold, colour, CJK paragraphs, bullets) read
// into a rich edit document and written out again, beside copying the same
// bytes (the baseline); bytes/s.
#include "RichText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

using namespace qtui::rich;

namespace {

const std::string& Sample() {
  static const std::string rtf = [] {
    std::string s =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green128\\blue0;}\r\n";
    int k = 0;
    while (s.size() < (1u << 20)) {
      s += "\\pard\\f0\\fs20 Bravo Foods notice " + std::to_string(k++) + ": \\b results\\b0  rose \\cf1 3.2%\\cf0 , "
           "volume \\cf2 12,500\\cf0  lots.\\par\r\n"
           "\\pard\\f1\\fs24 \\'d6\\'d0\\'ce\\'c4\\'b6\\'ce\\'c2\\'e4\\'a3\\'ba\\'bb\\'a6\\'c9\\'ee\\'c1\\'bd\\'ca\\'d0"
           "\\'bd\\'f1\\'c8\\'d5\\'ca\\'d5\\'d5\\'c7\\'a1\\'a3\\par\r\n"
           "\\pard{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\bullet}}\\fi-300\\li540\\f0\\fs20 "
           "Alpha Metals: annual meeting\\par\r\n";
    }
    s += "}";
    return s;
  }();
  return rtf;
}

void BM_CopyBytes(benchmark::State& state) {
  const std::string& in = Sample();
  std::vector<char> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_CopyBytes);

void BM_RtfIn(benchmark::State& state) {
  const std::string& in = Sample();
  for (auto _ : state) {
    Document d;
    ReadRtf(in, d, CharFormat{}, 936);
    benchmark::DoNotOptimize(d.Length());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_RtfIn)->Unit(benchmark::kMillisecond);

void BM_RtfOut(benchmark::State& state) {
  Document d;
  ReadRtf(Sample(), d, CharFormat{}, 936);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = WriteRtf(d, 0, d.Length(), 936, true);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RtfOut)->Unit(benchmark::kMillisecond);

}  // namespace
