// The evaluator over 1,000,000 bars: MACD, KDJ, BOLL and MA in primitive steps a
// second (bars x the formula's computed instructions), each beside a
// hand-written loop of the same recursion in the same run; and the update of
// MACD's newest bar after a push.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "FormulaEngine.h"

namespace {

constexpr int kBars = 1000000;

const std::vector<Kline>& Bars() {
  static const std::vector<Kline> bars = [] {
    std::vector<Kline> v(kBars);
    uint32_t r = 77u;
    double c = 20;
    for (int i = 0; i < kBars; ++i) {
      r = r * 1664525u + 1013904223u;
      c = std::max(1.0, c * (1 + ((r >> 8) / 16777216.0 - 0.5) * 0.04));
      Kline& b = v[static_cast<size_t>(i)];
      b.day = 86400LL * (10000 + i);
      b.open = b.close = static_cast<float>(c);
      b.high = static_cast<float>(c * 1.01);
      b.low = static_cast<float>(c * 0.99);
      b.vol = 1000.f + static_cast<float>(r % 1000);
    }
    return v;
  }();
  return bars;
}

const char16_t kMacd[] = u"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;";
const char16_t kKdj[] = u"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;";
const char16_t kBoll[] = u"BOLL:MA(CLOSE,20);UB:BOLL+2*STD(CLOSE,20);LB:BOLL-2*STD(CLOSE,20);";
const char16_t kMa[] = u"MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);MA60:MA(CLOSE,60);";
// since the first bar: over fewer bars, as a window growing per bar must stay linear
constexpr int kAllBars = 20000;
const char16_t kSinceFirst[] = u"A:HHV(HIGH,0);B:LLV(LOW,0);N:COUNT(CLOSE>OPEN,0);";

int ComputedInstructions(const CFormulaEngine& e) {
  int n = 0;
  for (const T_FormulaInstr& in : e.GetCompiler().GetProgram().m_aInstr) n += (in.m_dwFlags & KInstrConstant) == 0;
  return n;
}

int ComputedInstructionsOf(const char16_t* text) {
  CFormulaEngine e;
  e.Compile(text, {});
  return ComputedInstructions(e);
}

void RunEngine(benchmark::State& state, const char16_t* text, int bars = kBars) {
  CFormulaEngine e;
  if (!e.Compile(text, {})) return state.SkipWithError("does not compile");
  const std::vector<Kline>& b = Bars();
  e.Compute(b.data(), bars);  // the series' memory is taken once, as a chart keeps its engine
  for (auto _ : state) {
    e.Compute(b.data(), bars);
    benchmark::DoNotOptimize(e.GetOutputValues(0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructions(e));
  state.counters["steps_per_bar"] = ComputedInstructions(e);
}

// The same recursions by hand, one array per step as the engine keeps them,
// so the ratio of the two is the evaluator's overhead. Steps are counted as
// the engine counts the same formula's.
inline float Ema(float x, float y, float n) { return static_cast<float>((2.0 * x + (n - 1.0) * y) / (n + 1.0)); }
inline float Sma(float x, float y, float n, float m) {
  return static_cast<float>((m * x + (n - m) * static_cast<double>(y)) / n);
}

void HandMacd(benchmark::State& state) {
  const std::vector<Kline>& b = Bars();
  std::vector<float> c(kBars), e12(kBars), e26(kBars), dif(kBars), dea(kBars), d2(kBars), macd(kBars);
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) c[i] = b[i].close;
    for (int i = 0; i < kBars; ++i) e12[i] = i ? Ema(c[i], e12[i - 1], 12) : c[i];
    for (int i = 0; i < kBars; ++i) e26[i] = i ? Ema(c[i], e26[i - 1], 26) : c[i];
    for (int i = 0; i < kBars; ++i) dif[i] = e12[i] - e26[i];
    for (int i = 0; i < kBars; ++i) dea[i] = i ? Ema(dif[i], dea[i - 1], 9) : dif[i];
    for (int i = 0; i < kBars; ++i) d2[i] = dif[i] - dea[i];
    for (int i = 0; i < kBars; ++i) macd[i] = d2[i] * 2;
    benchmark::DoNotOptimize(macd.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBars) * ComputedInstructionsOf(kMacd));
}

float WindowExtreme(const std::vector<float>& x, int i, int n, bool high) {
  if (i < n - 1) return FLT_MAX;
  float e = x[i];
  for (int j = i - n + 1; j <= i; ++j) e = high ? std::max(e, x[j]) : std::min(e, x[j]);
  return e;
}

void HandKdj(benchmark::State& state) {
  const std::vector<Kline>& b = Bars();
  std::vector<float> c(kBars), h(kBars), l(kBars), ll(kBars), hh(kBars), rsv(kBars), k(kBars), d(kBars), j(kBars);
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) c[i] = b[i].close, h[i] = b[i].high, l[i] = b[i].low;
    for (int i = 0; i < kBars; ++i) ll[i] = WindowExtreme(l, i, 9, false), hh[i] = WindowExtreme(h, i, 9, true);
    for (int i = 0; i < kBars; ++i)
      rsv[i] = ll[i] == FLT_MAX || hh[i] == ll[i] ? FLT_MAX : (c[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    for (int i = 0; i < kBars; ++i)
      k[i] = i && k[i - 1] != FLT_MAX && rsv[i] != FLT_MAX ? Sma(rsv[i], k[i - 1], 3, 1) : rsv[i];
    for (int i = 0; i < kBars; ++i)
      d[i] = i && d[i - 1] != FLT_MAX && k[i] != FLT_MAX ? Sma(k[i], d[i - 1], 3, 1) : k[i];
    for (int i = 0; i < kBars; ++i) j[i] = 3 * k[i] - 2 * d[i];
    benchmark::DoNotOptimize(j.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBars) * ComputedInstructionsOf(kKdj));
}

void HandBoll(benchmark::State& state) {
  const std::vector<Kline>& b = Bars();
  std::vector<float> c(kBars), ma(kBars), sd(kBars), ub(kBars), lb(kBars);
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) c[i] = b[i].close;
    for (int i = 0; i < kBars; ++i) {
      if (i < 19) {
        ma[i] = FLT_MAX;
        continue;
      }
      double s = 0;
      for (int k = i - 19; k <= i; ++k) s += c[k];
      ma[i] = static_cast<float>(s / 20);
    }
    for (int i = 0; i < kBars; ++i) {
      if (i < 19) {
        sd[i] = FLT_MAX;
        continue;
      }
      double m = 0, s = 0;
      for (int k = i - 19; k <= i; ++k) m += c[k];
      m /= 20;
      for (int k = i - 19; k <= i; ++k) s += (c[k] - m) * (c[k] - m);
      sd[i] = static_cast<float>(std::sqrt(s / 19));
    }
    for (int i = 0; i < kBars; ++i) ub[i] = ma[i] + 2 * sd[i], lb[i] = ma[i] - 2 * sd[i];
    benchmark::DoNotOptimize(ub.data());
    benchmark::DoNotOptimize(lb.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBars) * ComputedInstructionsOf(kBoll));
}

// Four MAs by sliding sums, one array per line.
void HandMa(benchmark::State& state) {
  const std::vector<Kline>& b = Bars();
  const int periods[] = {5, 10, 20, 60};
  std::vector<float> c(kBars), out[4];
  for (auto& o : out) o.resize(kBars);
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) c[i] = b[i].close;
    for (int k = 0; k < 4; ++k) {
      const int n = periods[k];
      double s = 0;
      for (int i = 0; i < kBars; ++i) {
        s += c[i];
        if (i >= n) s -= c[i - n];
        out[k][i] = i >= n - 1 ? static_cast<float>(s / n) : FLT_MAX;
      }
      benchmark::DoNotOptimize(out[k].data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBars) * ComputedInstructionsOf(kMa));
}

// Running extremes and a running count since the first bar.
void HandSinceFirst(benchmark::State& state) {
  const std::vector<Kline>& b = Bars();
  std::vector<float> h(kAllBars), l(kAllBars), up(kAllBars), hh(kAllBars), ll(kAllBars), n(kAllBars);
  for (auto _ : state) {
    for (int i = 0; i < kAllBars; ++i) h[i] = b[i].high, l[i] = b[i].low;
    for (int i = 0; i < kAllBars; ++i) up[i] = b[i].close > b[i].open ? 1.f : 0.f;
    for (int i = 0; i < kAllBars; ++i) hh[i] = i ? std::max(hh[i - 1], h[i]) : h[i];
    for (int i = 0; i < kAllBars; ++i) ll[i] = i ? std::min(ll[i - 1], l[i]) : l[i];
    for (int i = 0; i < kAllBars; ++i) n[i] = (i ? n[i - 1] : 0.f) + up[i];
    benchmark::DoNotOptimize(hh.data());
    benchmark::DoNotOptimize(ll.data());
    benchmark::DoNotOptimize(n.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kAllBars) * ComputedInstructionsOf(kSinceFirst));
}

// MACD and KDJ as one fused loop each: the tightest baseline.
void FusedMacd(benchmark::State& state) {
  const std::vector<Kline>& b = Bars();
  std::vector<float> dif(kBars), dea(kBars), macd(kBars);
  for (auto _ : state) {
    float e12 = b[0].close, e26 = b[0].close, d = 0;
    for (int i = 0; i < kBars; ++i) {
      const float c = b[i].close;
      if (i) e12 = Ema(c, e12, 12), e26 = Ema(c, e26, 26);
      dif[i] = e12 - e26;
      d = i ? Ema(dif[i], d, 9) : dif[i];
      dea[i] = d;
      macd[i] = (dif[i] - d) * 2;
    }
    benchmark::DoNotOptimize(macd.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBars) * ComputedInstructionsOf(kMacd));
}

void FusedKdj(benchmark::State& state) {
  const std::vector<Kline>& b = Bars();
  std::vector<float> k(kBars), d(kBars), j(kBars);
  for (auto _ : state) {
    float kp = FLT_MAX, dp = FLT_MAX;
    for (int i = 0; i < kBars; ++i) {
      float rsv = FLT_MAX;
      if (i >= 8) {
        float hh = b[i].high, ll = b[i].low;
        for (int t = i - 8; t < i; ++t) hh = std::max(hh, b[t].high), ll = std::min(ll, b[t].low);
        if (hh != ll) rsv = (b[i].close - ll) / (hh - ll) * 100;
      }
      kp = rsv == FLT_MAX ? FLT_MAX : kp == FLT_MAX ? rsv : Sma(rsv, kp, 3, 1);
      dp = kp == FLT_MAX ? FLT_MAX : dp == FLT_MAX ? kp : Sma(kp, dp, 3, 1);
      k[i] = kp, d[i] = dp, j[i] = kp == FLT_MAX ? FLT_MAX : 3 * kp - 2 * dp;
    }
    benchmark::DoNotOptimize(j.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBars) * ComputedInstructionsOf(kKdj));
}

void BM_Macd(benchmark::State& state) { RunEngine(state, kMacd); }
void BM_MacdFusedLoop(benchmark::State& state) { FusedMacd(state); }
void BM_KdjFusedLoop(benchmark::State& state) { FusedKdj(state); }
void BM_Ma(benchmark::State& state) { RunEngine(state, kMa); }
void BM_MaHandLoop(benchmark::State& state) { HandMa(state); }
void BM_SinceFirst(benchmark::State& state) { RunEngine(state, kSinceFirst, kAllBars); }
void BM_SinceFirstHandLoop(benchmark::State& state) { HandSinceFirst(state); }
void BM_Kdj(benchmark::State& state) { RunEngine(state, kKdj); }
void BM_Boll(benchmark::State& state) { RunEngine(state, kBoll); }
void BM_MacdHandLoop(benchmark::State& state) { HandMacd(state); }
void BM_KdjHandLoop(benchmark::State& state) { HandKdj(state); }
void BM_BollHandLoop(benchmark::State& state) { HandBoll(state); }

// A push changes the newest bar: MACD's lines at that bar only.
void BM_MacdLastBarUpdate(benchmark::State& state) {
  std::vector<Kline> b = Bars();
  CFormulaEngine e;
  e.Compile(kMacd, {});
  e.Compute(b.data(), kBars);
  float px = b.back().close;
  for (auto _ : state) {
    px = px * 1.0001f;
    b.back().close = px;
    e.UpdateLast(b.data(), kBars);
    benchmark::DoNotOptimize(e.GetOutputValues(2)[kBars - 1]);
  }
  if (!e.LastUpdateWasIncremental()) state.SkipWithError("the update recomputed the series");
}

// The baseline of the update: the same three recursions at one bar by hand.
void BM_MacdLastBarHandLoop(benchmark::State& state) {
  float e12 = 20, e26 = 20, dea = 0, px = 20, out = 0;
  for (auto _ : state) {
    px = px * 1.0001f;
    const float a = Ema(px, e12, 12), c = Ema(px, e26, 26), dif = a - c, d = Ema(dif, dea, 9);
    out = (dif - d) * 2;
    benchmark::DoNotOptimize(out);
  }
}

}  // namespace

BENCHMARK(BM_Macd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacdHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacdFusedLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KdjHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KdjFusedLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BollHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinceFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinceFirstHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacdLastBarUpdate);
BENCHMARK(BM_MacdLastBarHandLoop);
