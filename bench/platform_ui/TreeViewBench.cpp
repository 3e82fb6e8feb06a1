// A tree view of 5,000 and of 50,000 items (parents of 49 children each):
// inserting them, then expanding every parent and painting. The cost per
// item must not grow with the tree; "per item 50k / 5k" reports the ratio.
#include "TreeView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// A top-level window with a tree view child, made anew for each measurement. The handles in
// parents stay in insertion order, so BM_ExpandAll can open each branch without searching the
// tree.
struct Tree {
  HWND top = nullptr, tree = nullptr;
  std::vector<HTREEITEM> parents;
  Tree() {
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"QtBenchTop";
    RegisterClassW(&wc);
    top = CreateWindowExW(0, u"QtBenchTop", u"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr,
                          nullptr, nullptr);
    tree = CreateWindowExW(0, WC_TREEVIEW, u"", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 0,
                           0, 380, 560, top, nullptr, nullptr, nullptr);
  }
  // Destroying the top window takes its child tree view with it.
  ~Tree() { DestroyWindow(top); }
  // Adds n items in groups of 50: each index divisible by 50 goes to the root and the next 49 go
  // under it. With n = 5000 that gives 100 parents and 4,900 children.
  void Fill(int n) {
    TVINSERTSTRUCTW is{};
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT;
    std::u16string name;
    HTREEITEM parent = nullptr;
    for (int i = 0; i < n; ++i) {
      name = u"Company " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" " +
             std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      is.hParent = i % 50 == 0 ? TVI_ROOT : parent;
      // The item points into name's buffer, which the next pass rewrites, so the pointer serves
      // this one insert.
      is.item.pszText = name.data();
      HTREEITEM h = TreeView_InsertItem(tree, &is);
      if (i % 50 == 0) parents.push_back(parent = h);
    }
  }
  // RDW_UPDATENOW paints before the call returns, which puts the painting inside the caller's
  // timed span.
  void Show() {
    TreeView_GetNextItem(tree, nullptr, TVGN_LASTVISIBLE);
    RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
};

// The clock starts after the windows exist and is read before t is destroyed, so only filling and
// painting count.
double InsertSeconds(int n) {
  Tree t;
  auto start = std::chrono::steady_clock::now();
  t.Fill(n);
  t.Show();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Insert(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // On the heap, so that both creation and deletion fall in paused spans.
    auto* t = new Tree();
    state.ResumeTiming();
    t->Fill(n);
    t->Show();
    state.PauseTiming();
    delete t;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Insert)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ExpandAll(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Tree t;
  t.Fill(n);
  t.Show();
  for (auto _ : state) {
    for (HTREEITEM p : t.parents) TreeView_Expand(t.tree, p, TVE_EXPAND);
    t.Show();
    state.PauseTiming();
    // Collapsing with the timer paused gives the next iteration closed branches to expand again.
    for (HTREEITEM p : t.parents) TreeView_Expand(t.tree, p, TVE_COLLAPSE);
    t.Show();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExpandAll)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The cost of an item in the large tree over its cost in the small one (1 is linear).
void BM_InsertPerItemRatio(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    double small = InsertSeconds(5000) / 5000, large = InsertSeconds(50000) / 50000;
    // For example, 10 ms for 5,000 items and 150 ms for 50,000 are 2 and 3 microseconds an item, a
    // ratio of 1.5. Each round overwrites the value, so the counter shows the last one.
    ratio = large / small;
  }
  state.counters["per item 50k / 5k"] = ratio;
}
BENCHMARK(BM_InsertPerItemRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
