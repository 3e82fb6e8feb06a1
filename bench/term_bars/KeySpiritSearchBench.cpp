// The keyboard spirit's search over 30,000 hot keys as the user types a code
// letter by letter (a fresh spirit per word, so the first letters fill its
// cache), beside one plain IsMatchEx pass over every entry per letter ("ratio"
// is the spirit's cost over that baseline, measured in the same run); and one
// whole first keystroke at two sizes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "BenchTiming.h"
#include "KeyBoardDlg.h"

namespace {

constexpr int kEntries = 30000;

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

CArray<CHotKey, CHotKey&>* MakeEntries(int count) {
  auto* l = new CArray<CHotKey, CHotKey&>;
  l->SetSize(0, count);
  const char16_t* const initials[] = {u"PFYH", u"DFCF", u"ZGPA", u"XYYH", u"SHJC", u"GLDQ"};
  for (int i = 0; i < count; ++i) {
    CHotKey k;
    k.m_eHotKeyType = i % 50 == 0 ? EHKTShortCut : EHKTMerch;
    k.m_StrKey.Format(u"%06d", (i * 7919) % 1000000);
    k.m_StrName.Format(u"松禾%d", i);
    k.m_StrPinyin = initials[i % 6];
    k.m_iParam1 = i % 3 == 0 ? 0 : 1000;
    l->Add(k);
  }
  return l;
}

const CArray<CHotKey, CHotKey&>& Entries() {
  static CArray<CHotKey, CHotKey&>* list = MakeEntries(kEntries);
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

// One whole first keystroke: the spirit built over every hot key, its window
// made, one letter searched and its rows filled, then closed. Sizes: about the
// market's hot keys and ten times as many.
void BM_FirstKeystroke(benchmark::State& state) {
  static std::map<int, CArray<CHotKey, CHotKey&>*> sources;
  const int count = static_cast<int>(state.range(0));
  if (!sources.count(count)) sources[count] = MakeEntries(count);
  const CArray<CHotKey, CHotKey&>& source = *sources[count];
  for (auto _ : state) {
    auto* dlg = new CKeyBoardDlg(source, nullptr, 6);
    if (!dlg->Create(CKeyBoardDlg::kTemplateId, nullptr)) {
      delete dlg;
      state.SkipWithError("the spirit's window was not made");
      break;
    }
    dlg->SetSearchText(u"6");
    benchmark::DoNotOptimize(dlg->GetList().GetCount());
    dlg->DestroyWindow();  // deletes itself
  }
  state.counters["hot_keys"] = count;
}
BENCHMARK(BM_FirstKeystroke)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
