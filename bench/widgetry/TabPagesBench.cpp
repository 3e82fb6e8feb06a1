// Loading many pages behind one tab bar: each added tab lays the bar out and
// the bar is painted once after the load (a paint per page made it quadratic);
// "us_per_tab" is the load's time per tab at 100, 1,000 and 2,000 tabs.
// The bar drawn from its strip pictures (as the tab-split window sets it up)
// is compared with the same bar drawn flat, in the same run ("ratio").
#include "GuiTabWnd.h"
#include "TabSplitWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

class CHost : public CFrameWnd {
 public:
  CTabSplitWnd* m_pTabs = nullptr;
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
    m_pTabs = new CTabSplitWnd;
    return m_pTabs->CreateStatic(this, 2, 1) && m_pTabs->CreateEmptyTabs();
  }
};

// A tab-split window made once: it registers the strip pictures the bar uses.
CHost* Host() {
  static CHost* host = [] {
    auto* h = new CHost;
    h->Create(nullptr, u"pages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500));
    return h;
  }();
  return host;
}

// Seconds to add n tabs to a fresh bar, drawn from pictures or flat.
double LoadTabs(int n, bool pictures) {
  CHost* host = Host();
  CGuiTabWnd bar;
  bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 470, 900, 494), host, 0x100);
  if (pictures) bar.SetBkGround(TRUE, 0, 6123, 6125, 1, 0);
  bar.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    bar.Addtab(u"页面", u"頁面", u"页", u"页面", u"");
    bar.SetCurtab(0, false);
  }
  bar.UpdateWindow();  // the paint after the load
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bar.DestroyWindow();
  return s;
}

void BM_TabPagesPicturesOverFlatRatio(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double pictures = 0, flat = 0;
  for (auto _ : state) {
    pictures += LoadTabs(n, true);
    flat += LoadTabs(n, false);
  }
  state.counters["ratio"] = flat > 0 ? pictures / flat : 0;
  state.counters["ms_pictures"] = 1000 * pictures / static_cast<double>(state.iterations());
  state.counters["ms_flat"] = 1000 * flat / static_cast<double>(state.iterations());
  // flat across the sizes when the load is linear in the tabs
  state.counters["us_per_tab"] = 1e6 * pictures / static_cast<double>(state.iterations()) / n;
}
BENCHMARK(BM_TabPagesPicturesOverFlatRatio)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

}  // namespace
