// One push through a chart's indicators: the curves of MA alone, and of MA,
// MACD, KDJ and BOLL ("indicators" 1 and 4; "per_indicator" the push over
// them, in seconds), over 100,000 and 1,000,000 bars brought up to date after
// the newest bar moved and the node told it (the kept computation updates
// that bar; the host leaves the nodes to the builder, as the K-line view does,
// so the newest bar's nodes are written in place), beside the same curves
// built with the computation forgotten (a whole recompute, the baseline); and
// the push at both sizes in one run ("flatness": the cost at 1,000,000 over
// the cost at 100,000, 1 when the push does not grow with the bars; "untold":
// the same at 1,000,000 without the node telling the change, every older bar
// compared, over the told push; "untold_flatness": the flatness of the untold
// push, the road taken before nodes told their changes). A line's title text is
// written when the title is drawn (once a paint), not in the push.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchSource.h"
#include "BenchTiming.h"
#include "Breed.h"
#include "ChartRegion.h"
#include "FormulaLib.h"
#include "IIoViewBase.h"
#include "IndexCurves.h"
#include "IndexOutArray.h"
#include "IndexParam.h"
#include "Market.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "RegionViewParam.h"

namespace {

class CKindView : public IIoViewBase {
 public:
  int GetIoViewKind() override { return 1; }
};

class CHost : public CIndexCurveHost {
 public:
  CKindView m_View;
  CChartRegion* m_pMain = nullptr;
  IIoViewBase* GetIndexCurveView() override { return &m_View; }
  CChartRegion* GetMainRegion() override { return m_pMain; }
  bool KeepsIndexNodesAsBuilt() override { return m_bKeeps; }
  bool m_bKeeps = true;  // as the K-line view
};

constexpr int kShown = 200;  // the bars a chart shows

// The shipped formulas, loaded once; false when the source tree is not found.
bool LoadFormulas() {
  static const bool loaded = [] {
    const std::filesystem::path sys = BenchSourceFile("maker/formulakit/data/sys_index.xml");
    if (sys.empty()) return false;
    CFormulaLib::instance()->LoadFrom(qtstr::FromUtf8(sys.string()), CString(), CString(), CString(), CString(),
                                      CString(), CString());
    return true;
  }();
  return loaded;
}
const char16_t* const kFormulas[] = {u"MA", u"MACD", u"KDJ", u"BOLL"};

struct T_Chart {
  CBreed breed;
  CMarket market{breed};
  CMerch merch{market};
  T_MerchNodeUserData node{&merch};
  CChartRegionViewParam param;
  CChartRegion main{&param, nullptr, u"主图", 0};
  std::vector<std::unique_ptr<CChartRegion>> regions;
  std::vector<std::unique_ptr<T_IndexParam>> indexs;
  CHost host;

  explicit T_Chart(int bars, size_t formulas = std::size(kFormulas)) {
    LoadFormulas();
    market.m_MarketInfo.m_iMarketType = 1;
    merch.m_iSaveDec = 2;
    merch.m_StrMerchCode = u"600977";
    node.m_eTimeIntervalFull = ENTIDay;
    host.m_pMain = &main;
    uint32_t r = 5u;
    double c = 20;
    node.m_aKLinesCompare.SetSize(bars);
    for (int i = 0; i < bars; ++i) {
      r = r * 1664525u + 1013904223u;
      c = std::max(1.0, c * (1 + ((r >> 8) / 16777216.0 - 0.5) * 0.04));
      CKLine& k = node.m_aKLinesCompare[i];
      k.m_TimeCurrent = CGmtTime(int64_t(600'000'000) + int64_t(i) * 86400);
      k.m_fPriceOpen = k.m_fPriceClose = float(c);
      k.m_fPriceHigh = float(c * 1.01);
      k.m_fPriceLow = float(c * 0.99);
      k.m_fVolume = float(1000 + r % 1000);
    }
    for (size_t f = 0; f < formulas && f < std::size(kFormulas); ++f) {
      const char16_t* name = kFormulas[f];
      auto p = std::make_unique<T_IndexParam>();
      p->SetName(name);
      p->pContent = CFormulaLib::instance()->AllocContent(0, name);
      regions.push_back(std::make_unique<CChartRegion>(&param, nullptr, u"副图", 0));
      p->pRegion = regions.back().get();
      indexs.push_back(std::move(p));
    }
    Build();
  }
  ~T_Chart() {
    for (auto& p : indexs) CFormulaLib::instance()->RemoveAlloc(0, p->pContent), p->pContent = nullptr;
  }
  bool Build() {
    const int n = static_cast<int>(node.m_aKLinesCompare.GetSize());
    bool ok = true;
    for (auto& p : indexs) ok &= CreateIndexCurves(&host, &param, p->pRegion, &node, p.get(), n - kShown, n) == 1;
    return ok;
  }
  bool Incremental() const {
    return std::all_of(indexs.begin(), indexs.end(), [](const auto& p) { return p->Computation().LastWasIncremental(); });
  }
};

constexpr const char* kNoFormulas = "the shipped formulas were not found (set QTERM_SOURCE_DIR)";

void Push(benchmark::State& state, bool bRecompute) {
  if (!LoadFormulas()) return state.SkipWithError(kNoFormulas);
  T_Chart chart(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
  CKLine& last = chart.node.m_aKLinesCompare[chart.node.m_aKLinesCompare.GetSize() - 1];
  const INT_PTR newest = chart.node.m_aKLinesCompare.GetSize() - 1;
  for (auto _ : state) {
    last.m_fPriceClose *= 1.0001f;
    chart.node.m_CompareChanges.Changed(newest);
    if (bRecompute)
      for (auto& p : chart.indexs) p->Computation().Reset();
    if (!chart.Build()) return state.SkipWithError("an indicator was not built");
  }
  if (chart.Incremental() == bRecompute) state.SkipWithError("the push did not take the expected path");
  state.counters["per_indicator"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(chart.indexs.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IndexPushNewestBar(benchmark::State& state) { Push(state, false); }
void BM_IndexPushRecompute(benchmark::State& state) { Push(state, true); }

// The newest-bar push at 1,000,000 bars over the same at 100,000, both timed
// here; us_per_indicator: the push at 1,000,000 over the four indicators.
void BM_IndexPushFlatness(benchmark::State& state) {
  if (!LoadFormulas()) return state.SkipWithError(kNoFormulas);
  T_Chart small(100000), large(1000000);
  auto pusher = [](T_Chart& chart, bool bTold) {
    const INT_PTR newest = chart.node.m_aKLinesCompare.GetSize() - 1;
    CKLine& last = chart.node.m_aKLinesCompare[newest];
    return [&chart, &last, newest, bTold] {
      last.m_fPriceClose *= 1.0001f;
      if (bTold) chart.node.m_CompareChanges.Changed(newest);
      chart.Build();
    };
  };
  auto pushSmall = pusher(small, true), pushLarge = pusher(large, true);
  auto untoldSmall = pusher(small, false), untoldLarge = pusher(large, false);
  double ratio = 0, perIndicator = 0, untold = 0, untoldRatio = 0;
  for (auto _ : state) {
    const double s = SecondsPerCall(pushSmall), l = SecondsPerCall(pushLarge);
    const double us = SecondsPerCall(untoldSmall), ul = SecondsPerCall(untoldLarge);
    ratio = l / s;
    untold = ul / l;
    untoldRatio = ul / us;
    perIndicator = l / std::size(kFormulas) * 1e6;
  }
  if (!small.Incremental() || !large.Incremental()) return state.SkipWithError("the push did not take the newest-bar path");
  state.counters["flatness"] = ratio;
  state.counters["untold"] = untold;
  state.counters["untold_flatness"] = untoldRatio;
  state.counters["us_per_indicator"] = perIndicator;
}

}  // namespace

BENCHMARK(BM_IndexPushNewestBar)
    ->ArgNames({"bars", "indicators"})
    ->ArgsProduct({{100000, 1000000}, {1, 4}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexPushRecompute)
    ->ArgNames({"bars", "indicators"})
    ->ArgsProduct({{100000, 1000000}, {1, 4}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexPushFlatness)->Iterations(3)->Unit(benchmark::kMillisecond);
