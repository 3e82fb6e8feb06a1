// The keyboard spirit's search over 30,000 and 300,000 hot keys as the user
// types a code letter by letter (a fresh spirit per word, so the first letters
// fill its cache), beside one plain IsMatchEx pass over every entry per letter
// ("ratio" is the spirit's cost over that baseline, measured in the same run);
// the same words typed into a spirit's window (rows filled as the user sees
// them, the mean and the slowest letter); and one whole first keystroke. The
// spirits the terminal opens share their index over the frame's hot keys
// (second argument 1: the list's revision given, as the frame gives it; the
// first spirit over it builds the index, the later ones take it), the others
// take their own copy (0). A shared index is made by the index worker when
// the list is new (`PrepareSharedIndex`); the first keystroke of a spirit
// over a new list, opened once that index is made or while it is being made,
// is BM_FirstKeystrokeOverNewList.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "KeyBoardDlg.h"

namespace {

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

const CArray<CHotKey, CHotKey&>& Entries(int count) {
  static std::map<int, CArray<CHotKey, CHotKey&>*> lists;
  auto& list = lists[count];
  if (!list) list = MakeEntries(count);
  return *list;
}

// The revision the list's owner gives its readers: the same for one list.
uint64_t Revision(int count) {
  static std::map<int, uint64_t> revisions;
  auto& r = revisions[count];
  if (!r) r = NewHotKeysRevision();
  return r;
}

// Waits until the worker has made the shared index of the list (the user
// types later than the list is made); false when it never is.
bool WaitMade(const CArray<CHotKey, CHotKey&>& entries, uint64_t revision) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!CKeyBoardDlg::IsSharedIndexMade(entries, 6, revision)) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Seconds of one plain IsMatchEx pass of a letter over every entry.
double PassSeconds(const CArray<CHotKey, CHotKey&>& entries, const CString& letter) {
  return SecondsPerCall([&] {
    int hits = 0;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
      DWORD exact = 0;
      hits += entries[i].IsMatchEx(letter, exact) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  });
}

// A spirit over the entries with its window made, or null (the bench skipped).
CKeyBoardDlg* OpenSpirit(benchmark::State& state, const CArray<CHotKey, CHotKey&>& entries, uint64_t revision) {
  auto* dlg = new CKeyBoardDlg(entries, nullptr, 6, revision);
  if (dlg->Create(CKeyBoardDlg::kTemplateId, nullptr)) return dlg;
  delete dlg;
  state.SkipWithError("the spirit's window was not made");
  return nullptr;
}

const std::vector<CString>& Words() {
  static std::vector<CString> words = {u"600519", u"000001", u"DFCF", u"300750"};
  return words;
}

int Letters() {
  int n = 0;
  for (const CString& w : Words()) n += w.GetLength();
  return n;
}

void TypeWords(const CArray<CHotKey, CHotKey&>& entries) {
  for (const CString& w : Words()) {
    CKeyBoardDlg dlg(entries, nullptr, 6);
    for (int n = 1; n <= w.GetLength(); ++n) benchmark::DoNotOptimize(dlg.FindMatches(w.Left(n)));
  }
}

void ScanWords(const CArray<CHotKey, CHotKey&>& entries) {
  for (const CString& w : Words())
    for (int n = 1; n <= w.GetLength(); ++n) {
      const CString typed = w.Left(n);
      int hits = 0;
      for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        DWORD exact = 0;
        hits += entries[i].IsMatchEx(typed, exact) ? 1 : 0;
      }
      benchmark::DoNotOptimize(hits);
    }
}

void BM_SpiritTyping(benchmark::State& state) {
  const CArray<CHotKey, CHotKey&>& entries = Entries(static_cast<int>(state.range(0)));
  const double baseline = SecondsPerCall([&] { ScanWords(entries); });
  double spent = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TypeWords(entries);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / baseline;
  state.counters["letters_per_s"] =
      benchmark::Counter(Letters() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hot_keys"] = static_cast<double>(entries.GetSize());
}
BENCHMARK(BM_SpiritTyping)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// The words typed into a spirit's window, a fresh one per word: each letter
// searched and its rows filled. Counters: the mean and the slowest letter, the
// mean of the first letters (no cache yet) and of the second ones. Shared (1):
// the same words were typed once before into another spirit over the list.
// Prepared (2): the list is made anew before each round and its shared index
// made with it (`PrepareSharedIndex`, as the status bar asks for it when the
// frame's list is new, and the worker has made it), so each round's spirits
// are the first over the list.
void BM_SpiritKeystrokes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CArray<CHotKey, CHotKey&>& entries = Entries(count);
  const bool prepared = state.range(1) == 2;
  uint64_t revision = state.range(1) == 1 ? Revision(count) : 0;
  if (revision) {
    CKeyBoardDlg before(entries, nullptr, 6, revision);
    for (const CString& w : Words())
      for (int n = 1; n <= w.GetLength(); ++n) benchmark::DoNotOptimize(before.FindMatches(w.Left(n)));
  }
  double spent = 0, slowest = 0, first = 0, second = 0;
  long letters = 0, words = 0;
  for (auto _ : state) {
    if (prepared) {
      revision = NewHotKeysRevision();
      CKeyBoardDlg::PrepareSharedIndex(entries, 6, revision);
      if (!WaitMade(entries, revision)) {
        state.SkipWithError("the shared index was never made");
        return;
      }
    }
    for (const CString& w : Words()) {
      CKeyBoardDlg* dlg = OpenSpirit(state, entries, revision);
      if (!dlg) return;
      for (int n = 1; n <= w.GetLength(); ++n) {
        const auto t0 = std::chrono::steady_clock::now();
        dlg->SetSearchText(w.Left(n));
        benchmark::DoNotOptimize(dlg->GetList().GetCount());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        spent += s;
        slowest = std::max(slowest, s);
        if (n == 1) first += s, ++words;
        if (n == 2) second += s;
        ++letters;
      }
      dlg->DestroyWindow();  // deletes itself
    }
  }
  state.counters["mean_ms"] = letters ? spent / static_cast<double>(letters) * 1e3 : 0;
  state.counters["slowest_ms"] = slowest * 1e3;
  state.counters["first_ms"] = words ? first / static_cast<double>(words) * 1e3 : 0;
  state.counters["second_ms"] = words ? second / static_cast<double>(words) * 1e3 : 0;
  state.counters["hot_keys"] = static_cast<double>(entries.GetSize());
}
BENCHMARK(BM_SpiritKeystrokes)->ArgsProduct({{30000, 300000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// Each keystroke of a word typed into a spirit's window, as the terminal's
// first spirit over a new list meets it (the list made anew before each round
// with its shared index, as the status bar asks for it, and made): a code,
// pinyin initials and a name (its first character is in every bench name).
// Counters: each keystroke's mean in ms ("code1" the first letter of the code
// ...), "index" the shared index's making before them (asked for until made),
// "index_ui" the part of it on the asking thread (the candidates copied), and
// "pass" the plain IsMatchEx pass of one letter over every entry measured in
// the same run, the baseline of "worst_x", the slowest keystroke's mean over it.
void BM_SpiritEachKeystroke(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CArray<CHotKey, CHotKey&>& entries = Entries(count);
  const double pass = PassSeconds(entries, u"6");
  struct T_Word {
    const char* name;
    CString text;
    std::vector<double> spent;
  };
  std::vector<T_Word> words = {{"code", u"600519", {}}, {"initials", u"DFCF", {}}, {"name", u"松禾1234", {}}};
  for (T_Word& w : words) w.spent.assign(static_cast<size_t>(w.text.GetLength()), 0.0);
  double prepared = 0, asked = 0;
  for (auto _ : state) {
    const uint64_t revision = NewHotKeysRevision();
    const auto t0 = std::chrono::steady_clock::now();
    CKeyBoardDlg::PrepareSharedIndex(entries, 6, revision);
    asked += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WaitMade(entries, revision)) {
      state.SkipWithError("the shared index was never made");
      return;
    }
    prepared += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (T_Word& w : words) {
      CKeyBoardDlg* dlg = OpenSpirit(state, entries, revision);
      if (!dlg) return;
      for (int n = 1; n <= w.text.GetLength(); ++n) {
        const auto t0 = std::chrono::steady_clock::now();
        dlg->SetSearchText(w.text.Left(n));
        benchmark::DoNotOptimize(dlg->GetList().GetCount());
        w.spent[static_cast<size_t>(n - 1)] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      }
      dlg->DestroyWindow();  // deletes itself
    }
  }
  const double rounds = static_cast<double>(state.iterations());
  double worst = 0;
  for (const T_Word& w : words)
    for (size_t k = 0; k < w.spent.size(); ++k) {
      state.counters[std::string(w.name) + std::to_string(k + 1)] = w.spent[k] / rounds * 1e3;
      worst = std::max(worst, w.spent[k] / rounds);
    }
  state.counters["pass"] = pass * 1e3;
  state.counters["index"] = prepared / rounds * 1e3;
  state.counters["index_ui"] = asked / rounds * 1e3;
  state.counters["worst_x"] = worst / pass;
}
BENCHMARK(BM_SpiritEachKeystroke)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// One whole first keystroke: the spirit built over every hot key, its window
// made, one letter searched and its rows filled, then closed. Sizes: about the
// market's hot keys and ten times as many. Shared: every spirit after the
// first takes the index and the letter's rows the first one made.
void BM_FirstKeystroke(benchmark::State& state) {
  static std::map<int, CArray<CHotKey, CHotKey&>*> sources;
  const int count = static_cast<int>(state.range(0));
  if (!sources.count(count)) sources[count] = MakeEntries(count);
  const CArray<CHotKey, CHotKey&>& source = *sources[count];
  const uint64_t revision = state.range(1) ? NewHotKeysRevision() : 0;
  for (auto _ : state) {
    CKeyBoardDlg* dlg = OpenSpirit(state, source, revision);
    if (!dlg) break;
    dlg->SetSearchText(u"6");
    benchmark::DoNotOptimize(dlg->GetList().GetCount());
    dlg->DestroyWindow();  // deletes itself
  }
  state.counters["hot_keys"] = count;
}
BENCHMARK(BM_FirstKeystroke)->ArgsProduct({{30000, 300000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The first keystroke of the first spirit over a new list of the frame's kind
// (a revision of its own each round): the spirit made, its window made and
// one letter searched with its rows filled. When: 0, opened once the shared
// index the list's maker asked for is made; 1, opened at once after it was
// asked for (the worker making it); 2, nobody asked (the spirit asks the
// worker as it is made); 3, a spirit of its own copy (the index made at the
// keystroke). Counters: "first_ms" the keystroke's mean, "asked_ms" the
// asking's on the same thread (the candidates copied), "pass" one plain
// IsMatchEx pass of the letter over every entry in the same run and
// "first_x" the keystroke over it.
void BM_FirstKeystrokeOverNewList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int when = static_cast<int>(state.range(1));
  const CArray<CHotKey, CHotKey&>& entries = Entries(count);
  const double pass = PassSeconds(entries, u"6");
  double first = 0, asked = 0;
  for (auto _ : state) {
    const uint64_t revision = when == 3 ? 0 : NewHotKeysRevision();
    if (when <= 1) {
      const auto t0 = std::chrono::steady_clock::now();
      CKeyBoardDlg::PrepareSharedIndex(entries, 6, revision);
      asked += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (when == 0 && !WaitMade(entries, revision)) {
        state.SkipWithError("the shared index was never made");
        return;
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    CKeyBoardDlg* dlg = OpenSpirit(state, entries, revision);
    if (!dlg) return;
    dlg->SetSearchText(u"6");
    benchmark::DoNotOptimize(dlg->GetList().GetCount());
    first += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    dlg->DestroyWindow();  // deletes itself
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["first_ms"] = first / rounds * 1e3;
  state.counters["asked_ms"] = asked / rounds * 1e3;
  state.counters["pass"] = pass * 1e3;
  state.counters["first_x"] = first / rounds / pass;
  state.counters["hot_keys"] = count;
}
BENCHMARK(BM_FirstKeystrokeOverNewList)->ArgsProduct({{30000, 300000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

}  // namespace
