// The keyboard spirit's pinyin match over 30,000 merch names, one keystroke
// per iteration (time per iteration = time per keystroke), beside a plain
// substring search of the typed text in the names' codes (the baseline).
#include "HotKey.h"
#include "PinYin.h"
#include "TextCoding.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 30000;

// One name in three forms, held at the same index in each vector, so every benchmark here works
// over the same names.
struct Names {
  std::vector<CString> wide;
  std::vector<std::string> gbk;
  std::vector<CHotKey> keys;
};

// Names of 3-4 level-1 characters, some with a letter prefix, seeded.
const Names& Merchs() {
  // Built on the first call and kept for the whole run. Each benchmark calls this ahead of its
  // loop, so the building is not timed.
  static Names n;
  if (!n.wide.empty()) return n;
  // Runs before the loop below, which converts each name to pinyin.
  InitPy();
  // The fixed seed gives the same names on every run, so timings can be compared between runs.
  std::mt19937 rng(42);
  for (int i = 0; i < kNames; ++i) {
    std::string gbk = (i % 10 == 0) ? "ST" : "";
    int len = 3 + static_cast<int>(rng() % 2);
    for (int k = 0; k < len; ++k) {
      // Lead bytes run from 0xB0 to 0xD7 and trail bytes from 0xA1 to 0xFE, two bytes a character.
      // A name is thus 6 or 8 bytes, and every tenth one has two more for its prefix.
      gbk += static_cast<char>(0xB0 + rng() % 40);
      gbk += static_cast<char>(0xA1 + rng() % 94);
    }
    n.gbk.push_back(gbk);
    n.wide.push_back(CString(_MultiChar2Unicode(gbk.c_str(), 936).c_str()));
    CHotKey key;
    key.m_eHotKeyType = EHKTMerch;
    // The code is the index padded to six digits: 42 becomes 000042.
    key.m_StrKey.Format(u"%06d", i);
    key.m_StrName = n.wide.back();
    key.m_StrPinyin = ConvertHZToPY(n.wide.back());
    n.keys.push_back(key);
  }
  return n;
}

// One word as it grows by a letter; the benchmark argument 0 to 3 picks the entry.
const char* const kTyped[] = {"Z", "ZG", "ZGP", "ZGPA"};

// The codes are digits and the typed text is letters, so no code matches and the pass measures
// searches that find nothing.
void BM_SubstringBaseline(benchmark::State& state) {
  const Names& n = Merchs();
  const CString typed(kTyped[state.range(0)]);
  for (auto _ : state) {
    int hits = 0;
    for (const CHotKey& k : n.keys) hits += k.m_StrKey.Find(typed) >= 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_SubstringBaseline)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Matches on the GBK bytes, with the typed length worked out once before the loop.
void BM_MatchPyGbk(benchmark::State& state) {
  const Names& n = Merchs();
  const char* typed = kTyped[state.range(0)];
  const int len = static_cast<int>(std::char_traits<char>::length(typed));
  for (auto _ : state) {
    int hits = 0;
    for (const std::string& name : n.gbk) hits += MatchPy(name.c_str(), typed, len);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_MatchPyGbk)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same match on wide strings, to set beside the GBK form.
void BM_MatchPyText(benchmark::State& state) {
  const Names& n = Merchs();
  const CString typed(kTyped[state.range(0)]);
  for (auto _ : state) {
    int hits = 0;
    for (const CString& name : n.wide) hits += MatchPy(name, typed);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_MatchPyText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Asks the whole hot key instead of its name alone, so the time covers whatever IsMatch adds
// around the name.
void BM_HotKeyIsMatch(benchmark::State& state) {
  const Names& n = Merchs();
  const CString typed(kTyped[state.range(0)]);
  for (auto _ : state) {
    int hits = 0;
    for (const CHotKey& k : n.keys) {
      // Reset for each key so that no result carries over from the one before; only the return
      // value is counted.
      DWORD exact = 0;
      hits += k.IsMatch(typed, exact);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_HotKeyIsMatch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
