// The chart model on the paint path: laying out a seven-region chart, mapping
// 2,000 bars to columns and the Y range of three curves over 2,000 nodes,
// each beside a plain loop over the same floats (the baseline); and drawing
// 2,000 and 20,000 candles and lines into a chart 1,500 pixels wide, beside
// 1,500 candles (one a column, the baseline).
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kBars = 2000;

class FixedViewParam : public CChartRegionViewParam {
 public:
  CRect GetViewRegionRect() override { return CRect(0, 0, 1600, 900); }
};

struct Chart {
  FixedViewParam vp;
  CChartRegion* main = nullptr;
  CNodeSequence nodes[3];
  CChartCurve* curves[3] = {};
  explicit Chart(int bars = kBars) {
    new CChartRegion(&vp, &main, u"Main", 0);
    main->SetRectRegion(vp.GetViewRegionRect());
    CChartRegion *x = nullptr, *corner = nullptr, *y = nullptr, *sub = nullptr, *suby = nullptr;
    new CChartRegion(&vp, &x, u"X", 0);
    auto* sep = new CRegion(&vp, u"Sep", 0);
    new CChartRegion(&vp, &corner, u"Corner", 0);
    new CChartRegion(&vp, &y, u"Y", 0);
    new CChartRegion(&vp, &sub, u"Sub", CHART_REGION_PROPORTIONAL);
    new CChartRegion(&vp, &suby, u"SubY", 0);
    main->SplitRegion(x, CRegion::EDBottom, 1, 12);
    main->SplitRegion(sep, CRegion::EDBottom, 1, 0);
    x->SplitRegion(corner, CRegion::EDRight, 60, 12);
    main->SplitRegion(y, CRegion::EDRight, 60, 12);
    sep->SplitRegion(sub, CRegion::EDTop, 1, 1);
    sub->SplitRegion(suby, CRegion::EDRight, 60, 1);
    main->MoveBottom(-200);
    sub->MoveTop(-200);
    main->NestSizeAll();
    CArray<CAxisNode> axis;
    const CRect r = main->GetRectRegion();
    for (int i = 0; i < bars; ++i) {
      CAxisNode n;
      n.m_iStartPixel = r.left + int(int64_t(i) * r.Width() / bars);
      n.m_iEndPixel = r.left + int(int64_t(i + 1) * r.Width() / bars) - 1;
      n.m_iCenterPixel = (n.m_iStartPixel + n.m_iEndPixel) / 2;
      axis.Add(n);
    }
    main->SetAxisX(axis, {});
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < bars; ++i) {
        CNodeData n;
        n.m_iID = uint32_t(i * 60);
        n.m_fLow = 10.f + std::sin(i * 0.01f + c) * 3.f;
        n.m_fHigh = n.m_fLow + 0.5f;
        n.m_fOpen = n.m_fLow + 0.1f + 0.3f * float(i % 2);
        n.m_fClose = n.m_fLow + 0.4f - 0.3f * float(i % 2);
        nodes[c].Add(n);
      }
      curves[c] = main->CreateCurve(c == 0 ? CHART_CURVE_AXIS : 0);
      curves[c]->AttatchNodes(&nodes[c]);
    }
  }
  ~Chart() {
    main->FreeAll();
    delete main;
  }
};

void BM_NestAndResize(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    c.main->NestSizeAll();
    c.main->ReSizeAll();
    benchmark::DoNotOptimize(c.main->GetRectRegion());
  }
}
BENCHMARK(BM_NestAndResize);

void BM_XMapping(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < kBars; ++i) {
      int x = 0;
      c.main->NodePosToRegionX(i, x);
      int pos = 0;
      c.main->RegionXToNodePos(x, pos);
      sum += x + pos;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_XMapping);

void BM_YRange(benchmark::State& state) {
  Chart c;
  for (auto _ : state) benchmark::DoNotOptimize(c.main->CalcYRange());
  state.SetItemsProcessed(state.iterations() * 3 * kBars);
}
BENCHMARK(BM_YRange);

// Baseline: min and max over the same 3 x 2,000 node values.
void BM_PlainLoopBaseline(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    float lo = 1e30f, hi = -1e30f;
    for (const CNodeSequence& s : c.nodes)
      for (const CNodeData& n : s.GetNodes()) {
        lo = std::min(lo, n.m_fLow);
        hi = std::max(hi, n.m_fHigh);
      }
    benchmark::DoNotOptimize(lo + hi);
  }
  state.SetItemsProcessed(state.iterations() * 3 * kBars);
}
BENCHMARK(BM_PlainLoopBaseline);

// Candles of the first curve and lines of the other two drawn into a memory
// DC, as the chart's repaint draws them; "vs_one_a_column" is the time over
// that of as many candles as the chart has columns, in the same run (the
// goal: bounded, however many candles are shown).
double DrawSeconds(int bars, int rounds) {
  Chart c(bars);
  c.main->CalcYRange();
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateBitmap(1600, 900, 1, 32, nullptr);
  CBitmap* old = screen.SelectObject(&bmp);
  CChartDrawer candles(nullptr, CChartDrawer::EKDSNormal), lines(nullptr, CChartDrawer::EKDSClose);
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < rounds; ++k) {
    candles.DrawNodes(&screen, *c.curves[0]);
    lines.DrawNodes(&screen, *c.curves[1]);
    lines.DrawNodes(&screen, *c.curves[2]);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
  screen.SelectObject(old);
  return s;
}

void BM_DrawCandles(benchmark::State& state) {
  const int bars = int(state.range(0));
  const int columns = FixedViewParam().GetViewRegionRect().Width() - 60;  // the Y axis takes 60
  double seconds = 0;
  for (auto _ : state) seconds += DrawSeconds(bars, 5);
  state.counters["ms"] = 1000 * seconds / double(state.iterations());
  state.counters["vs_one_a_column"] = seconds / double(state.iterations()) / DrawSeconds(columns, 5);
}
BENCHMARK(BM_DrawCandles)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
