// The evaluator over 100,000 bars (where the series fit the cache) and
// 1,000,000: MACD, KDJ, BOLL, MA and COUNT since the first bar in primitive
// steps a second (bars x the formula's computed instructions), each beside a
// hand-written loop of the same recursion in the same run (and the tightest
// loop: fused, or by sliding sums); and the update of MACD's newest bar after
// a push.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <vector>

#include "FormulaEngine.h"

namespace {

constexpr int kBars = 1000000;
constexpr int kPushes = 2000;  // bars after the computed ones, pushed one by one
// Pushes that cross the room the arrays were given ahead (an eighth of the
// bars, 4,096 at least) of a series of n bars.
int CrossingPushes(int n) { return n / 8 + 8192; }

const std::vector<Kline>& Bars() {
  static const std::vector<Kline> bars = [] {
    const int total = kBars + std::max(kPushes, CrossingPushes(kBars));
    std::vector<Kline> v(static_cast<size_t>(total));
    uint32_t r = 77u;
    double c = 20;
    for (int i = 0; i < total; ++i) {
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
const char16_t kCount[] = u"N:COUNT(CLOSE>OPEN,0);";

// The bars a case runs over: its argument.
int BarsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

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

void RunEngine(benchmark::State& state, const char16_t* text, int bars = 0) {
  if (bars == 0) bars = BarsOf(state);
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
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  std::vector<float> c(bars), e12(bars), e26(bars), dif(bars), dea(bars), d2(bars), macd(bars);
  for (auto _ : state) {
    for (int i = 0; i < bars; ++i) c[i] = b[i].close;
    for (int i = 0; i < bars; ++i) e12[i] = i ? Ema(c[i], e12[i - 1], 12) : c[i];
    for (int i = 0; i < bars; ++i) e26[i] = i ? Ema(c[i], e26[i - 1], 26) : c[i];
    for (int i = 0; i < bars; ++i) dif[i] = e12[i] - e26[i];
    for (int i = 0; i < bars; ++i) dea[i] = i ? Ema(dif[i], dea[i - 1], 9) : dif[i];
    for (int i = 0; i < bars; ++i) d2[i] = dif[i] - dea[i];
    for (int i = 0; i < bars; ++i) macd[i] = d2[i] * 2;
    benchmark::DoNotOptimize(macd.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kMacd));
}

float WindowExtreme(const std::vector<float>& x, int i, int n, bool high) {
  if (i < n - 1) return FLT_MAX;
  float e = x[i];
  for (int j = i - n + 1; j <= i; ++j) e = high ? std::max(e, x[j]) : std::min(e, x[j]);
  return e;
}

void HandKdj(benchmark::State& state) {
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  std::vector<float> c(bars), h(bars), l(bars), ll(bars), hh(bars), rsv(bars), k(bars), d(bars), j(bars);
  for (auto _ : state) {
    for (int i = 0; i < bars; ++i) c[i] = b[i].close, h[i] = b[i].high, l[i] = b[i].low;
    for (int i = 0; i < bars; ++i) ll[i] = WindowExtreme(l, i, 9, false), hh[i] = WindowExtreme(h, i, 9, true);
    for (int i = 0; i < bars; ++i)
      rsv[i] = ll[i] == FLT_MAX || hh[i] == ll[i] ? FLT_MAX : (c[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    for (int i = 0; i < bars; ++i)
      k[i] = i && k[i - 1] != FLT_MAX && rsv[i] != FLT_MAX ? Sma(rsv[i], k[i - 1], 3, 1) : rsv[i];
    for (int i = 0; i < bars; ++i)
      d[i] = i && d[i - 1] != FLT_MAX && k[i] != FLT_MAX ? Sma(k[i], d[i - 1], 3, 1) : k[i];
    for (int i = 0; i < bars; ++i) j[i] = 3 * k[i] - 2 * d[i];
    benchmark::DoNotOptimize(j.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kKdj));
}

void HandBoll(benchmark::State& state) {
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  std::vector<float> c(bars), ma(bars), sd(bars), ub(bars), lb(bars);
  for (auto _ : state) {
    for (int i = 0; i < bars; ++i) c[i] = b[i].close;
    for (int i = 0; i < bars; ++i) {
      if (i < 19) {
        ma[i] = FLT_MAX;
        continue;
      }
      double s = 0;
      for (int k = i - 19; k <= i; ++k) s += c[k];
      ma[i] = static_cast<float>(s / 20);
    }
    for (int i = 0; i < bars; ++i) {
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
    for (int i = 0; i < bars; ++i) ub[i] = ma[i] + 2 * sd[i], lb[i] = ma[i] - 2 * sd[i];
    benchmark::DoNotOptimize(ub.data());
    benchmark::DoNotOptimize(lb.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kBoll));
}

// BOLL by sliding sums of the closes and their squares: the tightest loop.
void SlidingBoll(benchmark::State& state) {
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  std::vector<float> ma(bars), ub(bars), lb(bars);
  for (auto _ : state) {
    double s = 0, q = 0;
    for (int i = 0; i < bars; ++i) {
      const double c = b[i].close;
      s += c, q += c * c;
      if (i >= 20) {
        const double o = b[i - 20].close;
        s -= o, q -= o * o;
      }
      if (i < 19) {
        ma[i] = ub[i] = lb[i] = FLT_MAX;
        continue;
      }
      const double m = s / 20, sd = std::sqrt(std::max(0.0, (q - 20 * m * m) / 19));
      ma[i] = static_cast<float>(m), ub[i] = static_cast<float>(m + 2 * sd), lb[i] = static_cast<float>(m - 2 * sd);
    }
    benchmark::DoNotOptimize(ub.data());
    benchmark::DoNotOptimize(lb.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kBoll));
}

// COUNT(CLOSE>OPEN,0) as a running count.
void HandCount(benchmark::State& state) {
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  std::vector<float> n(bars);
  for (auto _ : state) {
    float c = 0;
    for (int i = 0; i < bars; ++i) n[i] = c += b[i].close > b[i].open ? 1.f : 0.f;
    benchmark::DoNotOptimize(n.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kCount));
}

// Four MAs by sliding sums, one array per line.
void HandMa(benchmark::State& state) {
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  const int periods[] = {5, 10, 20, 60};
  std::vector<float> c(bars), out[4];
  for (auto& o : out) o.resize(bars);
  for (auto _ : state) {
    for (int i = 0; i < bars; ++i) c[i] = b[i].close;
    for (int k = 0; k < 4; ++k) {
      const int n = periods[k];
      double s = 0;
      for (int i = 0; i < bars; ++i) {
        s += c[i];
        if (i >= n) s -= c[i - n];
        out[k][i] = i >= n - 1 ? static_cast<float>(s / n) : FLT_MAX;
      }
      benchmark::DoNotOptimize(out[k].data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kMa));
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
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  std::vector<float> dif(bars), dea(bars), macd(bars);
  for (auto _ : state) {
    float e12 = b[0].close, e26 = b[0].close, d = 0;
    for (int i = 0; i < bars; ++i) {
      const float c = b[i].close;
      if (i) e12 = Ema(c, e12, 12), e26 = Ema(c, e26, 26);
      dif[i] = e12 - e26;
      d = i ? Ema(dif[i], d, 9) : dif[i];
      dea[i] = d;
      macd[i] = (dif[i] - d) * 2;
    }
    benchmark::DoNotOptimize(macd.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kMacd));
}

void FusedKdj(benchmark::State& state) {
  const int bars = BarsOf(state);
  const std::vector<Kline>& b = Bars();
  std::vector<float> k(bars), d(bars), j(bars);
  for (auto _ : state) {
    float kp = FLT_MAX, dp = FLT_MAX;
    for (int i = 0; i < bars; ++i) {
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
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars) * ComputedInstructionsOf(kKdj));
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
void BM_BollSlidingLoop(benchmark::State& state) { SlidingBoll(state); }
void BM_Count(benchmark::State& state) { RunEngine(state, kCount); }
void BM_CountHandLoop(benchmark::State& state) { HandCount(state); }

// A push changes the newest bar: MACD's lines at that bar only.
void BM_MacdLastBarUpdate(benchmark::State& state) {
  std::vector<Kline> b(Bars().begin(), Bars().begin() + kBars);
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

// New bars pushed one by one after a computation (four MAs, which keep running
// totals) until they cross the room the arrays were given ahead: the slowest
// push in microseconds ("worst_us"), as a push that finds the arrays full
// copies them; beside it the average push and the slowest without a crossing
// (the first 2,000 pushes, "plain_worst_us").
void BM_MaPushNewBars(benchmark::State& state) {
  const int bars = BarsOf(state), pushes = CrossingPushes(bars);
  const std::vector<Kline>& b = Bars();
  double worst = 0, plain = 0, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CFormulaEngine e;
    e.Compile(kMa, {});
    e.Compute(b.data(), bars);
    state.ResumeTiming();
    for (int k = 1; k <= pushes; ++k) {
      const auto t0 = std::chrono::steady_clock::now();
      e.UpdateLast(b.data(), bars + k);
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, us), total += us;
      if (k <= kPushes) plain = std::max(plain, us);
    }
    benchmark::DoNotOptimize(e.GetOutputValues(0));
  }
  state.counters["worst_us"] = worst;
  state.counters["plain_worst_us"] = plain;
  state.counters["mean_us"] = total / (static_cast<double>(state.iterations()) * pushes);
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

// 100,000 bars and 1,000,000.
void BothSizes(benchmark::internal::Benchmark* b) { b->Arg(100000)->Arg(kBars)->Unit(benchmark::kMillisecond); }

}  // namespace

BENCHMARK(BM_Macd)->Apply(BothSizes);
BENCHMARK(BM_MacdHandLoop)->Apply(BothSizes);
BENCHMARK(BM_MacdFusedLoop)->Apply(BothSizes);
BENCHMARK(BM_Kdj)->Apply(BothSizes);
BENCHMARK(BM_KdjHandLoop)->Apply(BothSizes);
BENCHMARK(BM_KdjFusedLoop)->Apply(BothSizes);
BENCHMARK(BM_Boll)->Apply(BothSizes);
BENCHMARK(BM_BollHandLoop)->Apply(BothSizes);
BENCHMARK(BM_BollSlidingLoop)->Apply(BothSizes);
BENCHMARK(BM_Ma)->Apply(BothSizes);
BENCHMARK(BM_MaHandLoop)->Apply(BothSizes);
BENCHMARK(BM_Count)->Apply(BothSizes);
BENCHMARK(BM_CountHandLoop)->Apply(BothSizes);
BENCHMARK(BM_SinceFirst)->Arg(kAllBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinceFirstHandLoop)->Arg(kAllBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaPushNewBars)->Apply(BothSizes)->Iterations(3);
BENCHMARK(BM_MacdLastBarUpdate);
BENCHMARK(BM_MacdLastBarHandLoop);
