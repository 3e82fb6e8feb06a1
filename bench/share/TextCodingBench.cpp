// GBK and UTF-8 conversion of a page of mixed Chinese and ASCII text, beside a
// memcpy of the same bytes (the baseline); bytes/s of the narrow side.
#include "TextCoding.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::u16string& Text() {
  static std::u16string text;
  if (text.empty())
    while (text.size() < 64 * 1024)
      text += u"云栖银行 000001 涨幅 +2.35% 成交量 123456 手, 新闻: 华海两市今日震荡上行. ";
  return text;
}

const std::string& Narrow(int codePage) {
  static std::string gbk, utf8;
  std::string& s = codePage == 936 ? gbk : utf8;
  if (s.empty()) Unicode2MultiChar(codePage, Text().c_str(), s);
  return s;
}

void BM_Memcpy(benchmark::State& state) {
  const std::string& src = Narrow(static_cast<int>(state.range(0)));
  std::vector<char> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_Memcpy)->Arg(936)->Arg(65001);

void BM_ToUnicode(benchmark::State& state) {
  const int cp = static_cast<int>(state.range(0));
  const std::string& src = Narrow(cp);
  std::u16string out;
  for (auto _ : state) {
    bool ok = MultiChar2Unicode(cp, src.c_str(), out);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_ToUnicode)->Arg(936)->Arg(65001);

void BM_FromUnicode(benchmark::State& state) {
  const int cp = static_cast<int>(state.range(0));
  const std::string& narrow = Narrow(cp);
  std::string out;
  for (auto _ : state) {
    bool ok = Unicode2MultiChar(cp, Text().c_str(), out);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(narrow.size()));
}
BENCHMARK(BM_FromUnicode)->Arg(936)->Arg(65001);

// A short field (a merch name), the common case on the wire.
void BM_ShortFieldGbkToUnicode(benchmark::State& state) {
  const char* name = "\xD4\xC6\xC6\xDC\xD2\xF8\xD0\xD0";  // 云栖银行
  std::u16string out;
  for (auto _ : state) {
    bool ok = Gbk32ToUnicode(name, out);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(state.iterations() * 8);
}
BENCHMARK(BM_ShortFieldGbkToUnicode);

}  // namespace
