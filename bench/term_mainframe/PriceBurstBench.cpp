// A burst of 5,000 realtime-price messages (0x617) on the UI thread, through
// the main frame (duplicates merged, ten forwarded per message, the rest
// posted back) beside a baseline window that forwards every message as it
// comes. Both hand each price to the real data centre, which tells a
// listener. Counters: messages per second (posting and serving), and how long
// another message, queued after or amid the burst, waits once the burst is
// queued (milliseconds).
// Bursts of 5,000 different merchs and of 500 merchs ten times each, the
// other message posted after the burst or halfway through it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "AbsCenterManager.h"
#include "CalchubHarness.h"
#include "IoViewListner.h"
#include "MainFrameFactory.h"
#include "MainFrm.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "TempInstall.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr UINT kMarker = WM_APP + 17;

class CCounter : public calchubtest::CEveryMerchListener {
 public:
  long prices = 0;
  void OnVDataRealtimePriceUpdate(CMerch*) override { ++prices; }
};

// Forwards every price message on its own, and notes the marker.
class CPlainWnd : public CWnd {
 public:
  CAbsCenterManager* center = nullptr;
  bool marked = false;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == 0x617) {
      if (w) center->DispatchDataNotify(11, reinterpret_cast<CMerch*>(w), static_cast<int>(l));
      return 0;
    }
    if (m == kMarker) {
      marked = true;
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

// The frame, noting the marker.
class CMarkedFrame : public CMainFrame {
 public:
  bool marked = false;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMarker) {
      marked = true;
      return 0;
    }
    return CMainFrame::WindowProc(m, w, l);
  }
};

struct World {
  World() {
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directories("config");
    app = std::make_unique<CQintorApp>();
    app->m_pszAppName = u"看盘";
    doc = new CQintorDoc();
    doc->m_pAbsCenterManager = &harness.Center();
    app->m_pDocument = doc;
    CSkinManager::Ins().Initialize();
    harness.Center().AddViewListener(&counter);
    for (int i = 0; i < 5000; ++i) merchs.push_back(std::make_unique<calchubtest::T_LooseMerch>());
  }
  ~World() {
    harness.Center().RemoveViewListener(&counter);
    doc->m_pAbsCenterManager = nullptr;
    app->m_pDocument = nullptr;
    delete doc;
    app.reset();
    std::filesystem::current_path(previous);
  }
  std::filesystem::path previous = std::filesystem::current_path();
  qtest::TempDir dir;
  calchubtest::CCalchubHarness harness;
  std::unique_ptr<CQintorApp> app;
  CQintorDoc* doc = nullptr;
  CCounter counter;
  std::vector<std::unique_ptr<calchubtest::T_LooseMerch>> merchs;
};

World& TheWorld() {
  static World* w = new World();  // kept to the end of the process
  return *w;
}

// Posts the burst and the marker, pumps until the queue is empty; the
// seconds the burst took and the seconds until the marker was served.
template <class Wnd>
void RunBurst(Wnd& wnd, int distinct, int markerAt, double& total, double& marker) {
  World& w = TheWorld();
  const HWND h = wnd.m_hWnd;
  wnd.marked = false;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < 5000; ++i) {
    if (i == markerAt) ::PostMessageW(h, kMarker, 0, 0);
    ::PostMessageW(h, 0x617, reinterpret_cast<WPARAM>(&w.merchs[i % distinct]->merch), i);
  }
  if (markerAt >= 5000) ::PostMessageW(h, kMarker, 0, 0);
  const Clock::time_point posted = Clock::now();
  Clock::time_point marked{};
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::DispatchMessageW(&m);
    if (wnd.marked && marked == Clock::time_point{}) marked = Clock::now();
  }
  const Clock::time_point end = Clock::now();
  total = std::chrono::duration<double>(end - start).count();
  marker = std::chrono::duration<double>(marked - posted).count();
}

void Report(benchmark::State& state, double total, double marker, long iterations) {
  state.counters["msgs_per_s"] = benchmark::Counter(5000.0 * iterations / total);
  state.counters["marker_delay_ms"] = benchmark::Counter(marker * 1000.0 / iterations);
}

void BM_FrameBurst(benchmark::State& state) {
  World& w = TheWorld();
  auto* frame = new CMarkedFrame();
  if (!frame->Create(nullptr, u"看盘", 0x00CF8000)) {
    state.SkipWithError("frame");
    return;
  }
  frame->KillTimer(1000190);
  double total = 0, marker = 0;
  long n = 0;
  for (auto _ : state) {
    double t = 0, mk = 0;
    RunBurst(*frame, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), t, mk);
    total += t, marker += mk, ++n;
  }
  Report(state, total, marker, n);
  (void)w;
  frame->DestroyWindow();
}

void BM_PlainBurst(benchmark::State& state) {
  World& w = TheWorld();
  CPlainWnd wnd;
  wnd.center = &w.harness.Center();
  wnd.CreateEx(0, u"STATIC", u"plain", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
  double total = 0, marker = 0;
  long n = 0;
  for (auto _ : state) {
    double t = 0, mk = 0;
    RunBurst(wnd, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), t, mk);
    total += t, marker += mk, ++n;
  }
  Report(state, total, marker, n);
  wnd.DestroyWindow();
}

}  // namespace

// (different merchs, where the other message is posted: after the burst, or halfway through it)
BENCHMARK(BM_PlainBurst)->Args({5000, 5000})->Args({500, 5000})->Args({5000, 2500})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBurst)->Args({5000, 5000})->Args({500, 5000})->Args({5000, 2500})->Unit(benchmark::kMillisecond);
