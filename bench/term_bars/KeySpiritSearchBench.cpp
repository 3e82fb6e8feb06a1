// The keyboard spirit's search over 30,000 hot keys as the user types a code
// letter by letter (a fresh spirit per word, so the first letters fill its
// cache), beside one plain IsMatchEx pass over every entry per letter ("ratio"
// is the spirit's cost over that baseline, measured in the same run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchTiming.h"
#include "KeyBoardDlg.h"

namespace {

constexpr int kEntries = 30000;

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

const CArray<CHotKey, CHotKey&>& Entries() {
  static CArray<CHotKey, CHotKey&>* list = [] {
    auto* l = new CArray<CHotKey, CHotKey&>;
    const char16_t* const initials[] = {u"PFYH", u"DFCF", u"ZGPA", u"XYYH", u"SHJC", u"GLDQ"};
    for (int i = 0; i < kEntries; ++i) {
      CHotKey k;
      k.m_eHotKeyType = i % 50 == 0 ? EHKTShortCut : EHKTMerch;
      k.m_StrKey.Format(u"%06d", (i * 7919) % 1000000);
      k.m_StrName.Format(u"松禾%d", i);
      k.m_StrPinyin = initials[i % 6];
      k.m_iParam1 = i % 3 == 0 ? 0 : 1000;
      l->Add(k);
    }
    return l;
  }();
  return *list;
}

const std::vector<CString>& Words() {
  static std::vector<CString> words = {u"600519", u"000001", u"DFCF", u"300750"};
  return words;
}

void TypeWords() {
  for (const CString& w : Words()) {
    CKeyBoardDlg dlg(Entries(), nullptr, 6);
    for (int n = 1; n <= w.GetLength(); ++n) benchmark::DoNotOptimize(dlg.FindMatches(w.Left(n)));
  }
}

void ScanWords() {
  for (const CString& w : Words())
    for (int n = 1; n <= w.GetLength(); ++n) {
      const CString typed = w.Left(n);
      int hits = 0;
      for (INT_PTR i = 0; i < Entries().GetSize(); ++i) {
        DWORD exact = 0;
        hits += Entries()[i].IsMatchEx(typed, exact) ? 1 : 0;
      }
      benchmark::DoNotOptimize(hits);
    }
}

void BM_SpiritTyping(benchmark::State& state) {
  const double baseline = SecondsPerCall(ScanWords);
  double spent = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TypeWords();
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / baseline;
  state.counters["letters_per_s"] =
      benchmark::Counter(22.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpiritTyping)->Unit(benchmark::kMillisecond);

}  // namespace
