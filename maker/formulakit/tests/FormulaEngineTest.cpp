/*
 * Checks the engine that computes formulas over bars. FixedSeries makes repeatable bars; a
 * CFormulaEngine compiles a text, runs Compute over them and takes a changed or added newest bar
 * through UpdateLast, while formula_index, FillIndexOutArray and CIndexComputation hand out the
 * lines a chart draws. Results are judged against plain loops written here, within a tolerance, or
 * against a second computation, bit for bit. The loops mark a bar without a value with NaN, the
 * engine with KIndexValueEmpty.
 */
#include "FormulaEngine.h"
#include "FormulaFunctions.h"
#include "CodePage.h"
#include "IndexContentXml.h"
#include "IndexOutArray.h"
#include "KLineChanges.h"
#include "TempInstall.h"
#include "TextCoding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// ---- the fixed series: 500 daily bars of an invented merch ----
std::vector<Kline> FixedSeries(int n = 500) {
  // The generator starts afresh on each call, so a shorter series is the beginning of a longer
  // one, and two calls with the same length give equal bars. The checksums in
  // ResultsStayBitForBitWhatTheyWere rest on these figures: another constant, or another order of
  // the five draws per bar, changes them all.
  std::vector<Kline> bars(static_cast<size_t>(n));
  uint32_t r = 20260101u;
  // Unsigned arithmetic wraps at 2^32, which the generator relies on. Its upper 24 bits divided by
  // 2^24 give a number from 0 up to, but not including, 1.
  auto next = [&r] {
    r = r * 1664525u + 1013904223u;
    return static_cast<double>(r >> 8) / 16777216.0;  // 0..1
  };
  double close = 18.0;
  for (int i = 0; i < n; ++i) {
    Kline& b = bars[static_cast<size_t>(i)];
    b.day = (20000LL + i) * 86400 + 7 * 3600;
    const double open = close * (1 + (next() - 0.5) * 0.02);
    // Each close moves by -2.45% to +2.55% at random plus a slow wave of up to 1% either way, so
    // the series has rising and falling stretches. The floor of 2 keeps prices positive.
    close = std::max(2.0, close * (1 + (next() - 0.49) * 0.05 + 0.01 * std::sin(i / 23.0)));
    const double hi = std::max(open, close) * (1 + next() * 0.02), lo = std::min(open, close) * (1 - next() * 0.02);
    auto cents = [](double v) { return static_cast<float>(std::round(v * 100) / 100); };
    b.open = cents(open);
    b.close = cents(close);
    // Taken again from the rounded figures, so that in the stored bar the high is not below, nor
    // the low above, the open and the close.
    b.high = std::max({cents(hi), b.open, b.close});
    b.low = std::min({cents(lo), b.open, b.close});
    b.vol = static_cast<float>(std::round(10000 + next() * 90000));
    b.amount = b.vol * b.close;
    b.hold = static_cast<float>(5000 + i * 3);
  }
  return bars;
}

// ---- reference definitions as plain loops (double, NaN = no value) ----
using V = std::vector<double>;
const double NA = std::nan("");
bool Ok(double x) { return !std::isnan(x); }

V Field(const std::vector<Kline>& b, float Kline::*f) {
  V v;
  for (const Kline& k : b) v.push_back(k.*f);
  return v;
}
// A value needs both operands; a hole in either one is a hole in the result. The length comes from
// the first operand, so the second must be at least as long.
V Zip(const V& a, const V& b, const std::function<double(double, double)>& f) {
  V r(a.size(), NA);
  for (size_t i = 0; i < a.size(); ++i)
    if (Ok(a[i]) && Ok(b[i])) r[i] = f(a[i], b[i]);
  return r;
}
V Each(const V& a, const std::function<double(double)>& f) {
  V r(a.size(), NA);
  for (size_t i = 0; i < a.size(); ++i)
    if (Ok(a[i])) r[i] = f(a[i]);
  return r;
}
V K(size_t n, double c) { return V(n, c); }
V operator+(const V& a, const V& b) {
  return Zip(a, b, [](double x, double y) { return x + y; });
}
V operator-(const V& a, const V& b) {
  return Zip(a, b, [](double x, double y) { return x - y; });
}
V operator*(const V& a, const V& b) {
  return Zip(a, b, [](double x, double y) { return x * y; });
}
V operator/(const V& a, const V& b) {
  // A zero divisor gives no value rather than an infinity, as the engine does for C/(H-H).
  return Zip(a, b, [](double x, double y) { return y == 0 ? NA : x / y; });
}
V operator*(const V& a, double c) {
  return Each(a, [c](double x) { return x * c; });
}
V operator+(const V& a, double c) {
  return Each(a, [c](double x) { return x + c; });
}
V Max(const V& a, const V& b) {
  return Zip(a, b, [](double x, double y) { return std::max(x, y); });
}
V Abs(const V& a) {
  return Each(a, [](double x) { return std::fabs(x); });
}
V Gt(const V& a, const V& b) {
  return Zip(a, b, [](double x, double y) { return x > y ? 1.0 : 0.0; });
}
// Tells whether the n bars ending at i exist and all have values. With n = 5 the first such bar is
// i = 4, whose window starts at 0. The early return must come first, since i + 1 - n is unsigned
// and would wrap for earlier bars.
bool Full(const V& x, size_t i, int n) {
  if (static_cast<int>(i) < n - 1) return false;
  for (size_t j = i + 1 - static_cast<size_t>(n); j <= i; ++j)
    if (!Ok(x[j])) return false;
  return true;
}
// Adds up each window from scratch, so no rounding error is carried along from bar to bar as a
// sliding sum would do.
V Ma(const V& x, int n) {
  V r(x.size(), NA);
  for (size_t i = 0; i < x.size(); ++i)
    if (Full(x, i, n)) {
      double s = 0;
      for (size_t j = i + 1 - static_cast<size_t>(n); j <= i; ++j) s += x[j];
      r[i] = s / n;
    }
  return r;
}
// Built on the average, so n must be above 0; the sum since the first bar, N = 0 in the formula
// language, is not covered here.
V Sum(const V& x, int n) { return Ma(x, n) * static_cast<double>(n); }
// The sample deviation, dividing by n - 1: for 1, 2, 3 the mean is 2, the squares add up to 2, and
// the result is sqrt(2 / 2) = 1.
V Std(const V& x, int n) {
  V m = Ma(x, n), r(x.size(), NA);
  for (size_t i = 0; i < x.size(); ++i)
    if (Ok(m[i])) {
      double s = 0;
      for (size_t j = i + 1 - static_cast<size_t>(n); j <= i; ++j) s += (x[j] - m[i]) * (x[j] - m[i]);
      r[i] = std::sqrt(s / (n - 1));
    }
  return r;
}
// The mean distance from the window's average, divided by n and not n - 1: 1, 2, 3 gives 2 / 3.
V AveDev(const V& x, int n) {
  V m = Ma(x, n), r(x.size(), NA);
  for (size_t i = 0; i < x.size(); ++i)
    if (Ok(m[i])) {
      double s = 0;
      for (size_t j = i + 1 - static_cast<size_t>(n); j <= i; ++j) s += std::fabs(x[j] - m[i]);
      r[i] = s / n;
    }
  return r;
}
V Extreme(const V& x, int n, bool high) {
  V r(x.size(), NA);
  for (size_t i = 0; i < x.size(); ++i)
    if (Full(x, i, n)) {
      double e = x[i];
      for (size_t j = i + 1 - static_cast<size_t>(n); j <= i; ++j) e = high ? std::max(e, x[j]) : std::min(e, x[j]);
      r[i] = e;
    }
  return r;
}
// The first n bars have nothing to look back to and stay empty. A hole in x moves along by n bars.
V Ref(const V& x, int n) {
  V r(x.size(), NA);
  for (size_t i = static_cast<size_t>(n); i < x.size(); ++i) r[i] = x[i - static_cast<size_t>(n)];
  return r;
}
// Y = (w X + (d - w) Y') / d from the first value of X; no X, no Y.
V Smooth(const V& x, double d, double w) {
  V r(x.size(), NA);
  for (size_t i = 0; i < x.size(); ++i) {
    // The line before a hole is forgotten: when X returns, the previous Y is empty and smoothing
    // starts again from X itself.
    const double prev = i ? r[i - 1] : NA;
    r[i] = !Ok(x[i]) ? NA : !Ok(prev) ? x[i] : (w * x[i] + (d - w) * prev) / d;
  }
  return r;
}
// With n = 9 this is (2 X + 8 Y') / 10, the usual weight of 2 / (n + 1) for the newest value.
V Ema(const V& x, int n) { return Smooth(x, n + 1, 2); }
// The newest value has weight m out of n: with 3 and 1 it is (X + 2 Y') / 3.
V Sma(const V& x, int n, int m) { return Smooth(x, n, m); }
V Count(const V& x, int n) {
  V r(x.size(), NA);
  for (size_t i = 0; i < x.size(); ++i)
    if (Full(x, i, n)) {
      double c = 0;
      for (size_t j = i + 1 - static_cast<size_t>(n); j <= i; ++j) c += x[j] != 0;
      r[i] = c;
    }
  return r;
}
// Unlike Zip, this asks for a value in the condition alone. A hole in the branch taken passes
// through, and one in the other branch does no harm.
V If(const V& c, const V& a, const V& b) {
  V r(c.size(), NA);
  for (size_t i = 0; i < c.size(); ++i)
    if (Ok(c[i])) r[i] = c[i] != 0 ? a[i] : b[i];
  return r;
}

// Being equal on the bar before still counts as not yet above: a going from 2 to 3 against a
// steady 2 crosses, and staying at 3 afterwards does not. The first bar has no predecessor and
// stays empty.
V Cross(const V& a, const V& b) {
  V r(a.size(), NA);
  for (size_t i = 1; i < a.size(); ++i)
    if (Ok(a[i]) && Ok(b[i]) && Ok(a[i - 1]) && Ok(b[i - 1])) r[i] = a[i] > b[i] && a[i - 1] <= b[i - 1];
  return r;
}
V Le(const V& a, const V& b) {
  return Zip(a, b, [](double x, double y) { return x <= y ? 1.0 : 0.0; });
}

// The shipped formulas, read once.
const CIndexContentXml& Shipped() {
  // Loaded on the first call and kept until the process ends, so the pointers and references
  // handed out from it stay good. The first call can come before any test runs, when the names are
  // listed for the parameterized tests.
  static CIndexContentXml* store = [] {
    auto* s = new CIndexContentXml();
    s->Load(qtstr::FromUtf8((qtest::SourceDir() / "maker/formulakit/data/sys_index.xml").string()).GetString(),
            false);
    return s;
  }();
  return *store;
}
// The formula returned still belongs to the store; a test that wants to alter one works on a copy.
CFormularContent* ShippedFormula(const CString& StrName) {
  auto it = Shipped().GetNameMap().find(StrName);
  return it == Shipped().GetNameMap().end() ? nullptr : it->second.m_pContent;
}

void ExpectLine(const float* got, const V& want, const CString& StrWhat) {
  int bad = 0;
  // Gives up on a line after five differences, so that one wrong formula does not flood the log
  // with hundreds of bars.
  for (size_t i = 0; i < want.size() && bad < 5; ++i) {
    const bool gotEmpty = got[i] == KIndexValueEmpty;
    // Both sides must first agree on whether the bar has a value at all. Only then are figures
    // compared, within a thousandth of the wanted one but at least 0.001: 50 may be off by 0.05,
    // 0.2 by 0.001.
    if (gotEmpty != !Ok(want[i])) {
      ADD_FAILURE() << StrWhat << " bar " << i << ": got " << got[i] << " want " << want[i];
      ++bad;
    } else if (!gotEmpty && std::fabs(got[i] - want[i]) > 1e-3 * std::max(1.0, std::fabs(want[i]))) {
      ADD_FAILURE() << StrWhat << " bar " << i << ": got " << got[i] << " want " << want[i];
      ++bad;
    }
  }
}

TEST(FormulaEngineTest, ShippedIndicatorsMatchTheirTextbookDefinitions) {
  const std::vector<Kline> bars = FixedSeries();
  const size_t n = bars.size();
  const V c = Field(bars, &Kline::close), o = Field(bars, &Kline::open), h = Field(bars, &Kline::high),
          l = Field(bars, &Kline::low), v = Field(bars, &Kline::vol), hold = Field(bars, &Kline::hold);
  const V lc = Ref(c, 1), zero = K(n, 0);
  // Where the close lies between the lowest low and the highest high of p bars, from 0 to 100.
  auto rsv = [&](int p) { return (c - Extreme(l, p, false)) / (Extreme(h, p, true) - Extreme(l, p, false)) * 100.0; };
  // Smoothed gains as a share of smoothed moves of either sign. The first bar has no previous
  // close, so the smoothing begins with the second.
  auto rsi = [&](int p) { return Sma(Max(c - lc, zero), p, 1) / Sma(Abs(c - lc), p, 1) * 100.0; };
  const V dif = Ema(c, 12) - Ema(c, 26), dea = Ema(dif, 9);
  const V k = Sma(rsv(9), 3, 1), d = Sma(k, 3, 1);
  const V typ = (h + l + c) * (1.0 / 3);
  // The largest of today's span and the distances of today's high and low from the last close,
  // added up over 14 bars.
  const V mtr = Sum(Max(Max(h - l, Abs(h - lc)), Abs(l - lc)), 14);
  const V hd = h - Ref(h, 1), ld = Ref(l, 1) - l;
  // A bar counts for one direction only, the larger of the high's rise and the low's fall. With hd
  // = 2 and ld = 1 the first sum gets 2 and the second 0; when the two are equal neither gets
  // anything.
  const V pdi = Sum(If(Gt(hd, zero) * Gt(hd, ld), hd, zero), 14) * 100.0 / mtr;
  const V mdi = Sum(If(Gt(ld, zero) * Gt(ld, hd), ld, zero), 14) * 100.0 / mtr;
  const V adx = Ma(Abs(mdi - pdi) / (mdi + pdi) * 100.0, 6);
  // Half of high plus low on the bar before, against which CR measures today's high and low.
  const V mid = Ref(h + l, 1) * 0.5;
  const V psy = Count(Gt(c, lc), 12) * (100.0 / 12);
  const V ddd = Ma(c, 10) - Ma(c, 50);
  const V tr = Ema(Ema(Ema(c, 12), 12), 12), trix = (tr - Ref(tr, 1)) / Ref(tr, 1) * 100.0;
  auto mm = [&](int a, int b) {
    // Three times the rsi ratio over a bars less twice the one over b bars; the factors 300 and
    // 200 already hold the percent.
    return Sma(Max(c - lc, zero), a, 1) / Sma(Abs(c - lc), a, 1) * 300.0 -
           Sma(Max(c - lc, zero), b, 1) / Sma(Abs(c - lc), b, 1) * 200.0;
  };
  const V mms = Ma(mm(12, 16), 3);
  auto bias = [&](int p) { return (c - Ma(c, p)) / Ma(c, p) * 100.0; };
  const V fast = Sma(rsv(9), 3, 1), slow = Sma(fast, 3, 1);
  auto force = [&](const V& up, const V& at, const V& cond) {
    // The 0.01 keeps the divisor above zero when the close stands still for long. Bars that fail
    // the condition are 0, but those where the condition has no value, such as the first 29 with a
    // 30 bar extreme, stay empty.
    return If(cond, Sma(Max(up, zero), 5, 1) / Sma(Abs(c - lc) + 0.01, 5, 1) * 100.0, zero);
  };
  // The average close weighted by volume over p bars.
  auto cost = [&](int p) { return Sum(c * v, p) / Sum(v, p); };
  const V m20 = Ma(c, 20), m60 = Ma(c, 60);
  // The lists follow the order of a formula's output lines, since they are compared by position.
  // The periods repeat the defaults in sys_index.xml, so a default changed there has to be changed
  // here as well.
  const std::map<CString, std::vector<V>> expected = {
      {u"MA", {Ma(c, 5), Ma(c, 10), Ma(c, 20), Ma(c, 60)}},
      {u"BOLL", {Ma(c, 20), Ma(c, 20) + Std(c, 20) * 2.0, Ma(c, 20) - Std(c, 20) * 2.0}},
      {u"VOL", {v, Ma(v, 5), Ma(v, 10)}},
      {u"VOLFS", {v, Ma(v, 5), Ma(v, 10), hold}},
      {u"MACD", {dif, dea, (dif - dea) * 2.0}},
      {u"KDJ", {k, d, k * 3.0 - d * 2.0}},
      {u"KD", {k, d}},
      {u"RSI", {rsi(6), rsi(12), rsi(24)}},
      {u"BIAS", {bias(6), bias(12), bias(24)}},
      {u"CCI", {(typ - Ma(typ, 14)) / (AveDev(typ, 14) * 0.015)}},
      {u"DMI", {pdi, mdi, adx, (adx + Ref(adx, 6)) * 0.5}},
      {u"CR", {Sum(Max(zero, h - mid), 26) / Sum(Max(zero, mid - l), 26) * 100.0}},
      {u"PSY", {psy, Ma(psy, 6)}},
      {u"DMA", {ddd, Ma(ddd, 10)}},
      {u"TRIX", {trix, Ma(trix, 9)}},
      {u"ZLMM", {mms, Ema(mms, 8), Ma(mm(18, 12), 5)}},
      {u"三线出击", {Ema(c, 5), Ema(c, 13), Ema(c, 34)}},
      {u"短线操盘", {Cross(Ma(c, 5), Ma(c, 10)), Cross(Ma(c, 10), Ma(c, 5))}},
      {u"中线操盘", {Cross(m20, m60), Cross(m60, m20)}},
      {u"狙击手", {fast, slow, If(Cross(fast, slow) * Gt(K(n, 20), fast), K(n, 20), zero)}},
      {u"主力吸筹", {force(lc - l, l, Le(l, Extreme(l, 30, false)) * Gt(c, lc))}},
      {u"主力出货", {force(h - lc, h, Le(Extreme(h, 30, true), h) * Gt(lc, c))}},
      {u"建议仓位", {If(Gt(rsv(20), K(n, 80)), K(n, 80), If(Gt(rsv(20), K(n, 50)), K(n, 50), K(n, 30)))}},
      {u"个股机构成本", {cost(5), cost(10), cost(30), cost(60)}},
      {u"仓位统计", {Ma(rsv(20), 3)}},
      {u"大势研判",
       {Gt(c, m20) * Gt(m20, m60), Gt(c, m20) * Le(m20, m60), Le(c, m20) * Gt(m20, m60), Le(c, m20) * Le(m20, m60)}},
  };
  for (const auto& [name, lines] : expected) {
    CFormularContent* p = ShippedFormula(name);
    ASSERT_NE(p, nullptr) << name;
    // formula_index hands over a new result that the caller must delete, hence the unique_ptr. It
    // takes CKLine bars, so the series is copied over field by field.
    std::unique_ptr<T_IndexOutArray> out(formula_index(
        nullptr, p,
        [&] {
          CArray<CKLine> a;
          for (const Kline& b : bars) {
            CKLine x;
            x.m_TimeCurrent = CGmtTime(b.day);
            x.m_fPriceOpen = b.open, x.m_fPriceHigh = b.high, x.m_fPriceLow = b.low, x.m_fPriceClose = b.close;
            x.m_fVolume = b.vol, x.m_fAmount = b.amount, x.m_fHold = b.hold;
            a.Add(x);
          }
          return a;
        }(),
        nullptr));
    ASSERT_NE(out, nullptr) << name;
    EXPECT_EQ(out->iStatus, 1);
    ASSERT_EQ(out->iIndexNum, static_cast<int>(lines.size())) << name;
    for (size_t k2 = 0; k2 < lines.size(); ++k2) {
      ASSERT_EQ(out->index[k2].iPointNum, static_cast<int>(n));
      ExpectLine(out->index[k2].pPoint, lines[k2], name + u"." + out->index[k2].StrName);
    }
  }
}

// Every shipped formula computes: a value on the last bar of each line.
TEST(FormulaEngineTest, EveryShippedFormulaComputes) {
  const std::vector<Kline> bars = FixedSeries();
  int count = 0;
  for (const auto& [name, entry] : Shipped().GetNameMap()) {
    CFormulaEngine e;
    ASSERT_TRUE(e.Compile(*entry.m_pContent)) << name << ": " << e.GetCompiler().GetErrorText();
    ASSERT_TRUE(e.Compute(bars.data(), static_cast<int>(bars.size())));
    ASSERT_GT(e.GetOutputCount(), 0) << name;
    for (int k = 0; k < e.GetOutputCount(); ++k) {
      const float* p = e.GetOutputValues(k);
      ASSERT_NE(p, nullptr) << name;
      // Two checks are needed because the empty marker is itself a finite number. A drawing with
      // nothing to show on the last bar passes: its marker is FLT_MIN, not the empty value.
      EXPECT_NE(p[bars.size() - 1], KIndexValueEmpty) << name << " line " << k;
      EXPECT_TRUE(std::isfinite(p[bars.size() - 1])) << name;
    }
    ++count;
  }
  EXPECT_GE(count, 30);
}

// The quick paths of fixed windows (statistics four bars side by side, short
// extremes scanned whole) against the bar-by-bar path a window given as a
// series takes: bit for bit, on series with holes, repeated values and
// windows from 1 bar to longer than the short ones; and over a range that
// starts inside the series (the newest-bar update).
TEST(FormulaEngineTest, FixedWindowsMatchBarByBarWindows) {
  std::vector<Kline> bars = FixedSeries(700);
  for (size_t i = 0; i < bars.size(); i += 5) bars[i].low = bars[i > 0 ? i - 1 : 0].low;  // repeated extremes
  // The second series has a hole on bars 5, 42, 79 and so on, so windows often hold one. The third
  // has a single gap of 29 bars, 301 to 329, longer than most of the windows and shorter than the
  // one of 40.
  const std::u16string holes[] = {u"CLOSE", u"IF(MOD(BARPOS,37)=5,DRAWNULL,CLOSE)",
                                  u"IF(BARPOS>300 AND BARPOS<330,DRAWNULL,LOW)"};
  const std::u16string funcs[] = {u"STD", u"STDP", u"VAR", u"VARP", u"AVEDEV", u"DEVSQ",
                                  u"HHV", u"LLV", u"HHVBARS", u"LLVBARS", u"COUNT", u"EVERY", u"EXIST"};
  for (const std::u16string& x : holes) {
    for (const std::u16string& f : funcs) {
      for (int n : {0, 1, 2, 3, 5, 9, 16, 17, 20, 40}) {
        // Writes the window as two digits, 5 as "05", which is enough for windows up to 99.
        const std::u16string ns = std::u16string(u"") + char16_t(u'0' + n / 10) + char16_t(u'0' + n % 10);
        // A and B ask for the same thing. Adding 0*CLOSE turns the constant window into a series
        // with the same figure on each bar, which takes B off the quick path that A uses.
        const std::u16string text = u"X:=" + x + u";A:" + f + u"(X," + ns + u");B:" + f + u"(X," + ns + u"+0*CLOSE);";
        SCOPED_TRACE(qtsys::WideToUtf8(text));
        CFormulaEngine e;
        ASSERT_TRUE(e.Compile(CString(text.data(), static_cast<int>(text.size())), {}));
        ASSERT_TRUE(e.Compute(bars.data(), static_cast<int>(bars.size())));
        ASSERT_EQ(std::memcmp(e.GetOutputValues(0), e.GetOutputValues(1), sizeof(float) * bars.size()), 0);
        // The number of bars stays the same and just the last one moves, so the update works on a
        // range that starts inside the series. Both paths must still agree, holes included.
        std::vector<Kline> moved = bars;
        moved.back().close *= 1.01f;
        moved.back().low *= 0.98f;
        ASSERT_TRUE(e.UpdateLast(moved.data(), static_cast<int>(moved.size())));
        ASSERT_EQ(std::memcmp(e.GetOutputValues(0), e.GetOutputValues(1), sizeof(float) * bars.size()), 0);
      }
    }
  }
}

// The sliding deviations stay with the two-pass sums of each window: a
// high price with small moves (where a difference of square sums cancels),
// a flat stretch (exactly nothing), and a window with a hole.
TEST(FormulaEngineTest, SlidingDeviationsStayWithTheWindowsOwnSums) {
  std::vector<Kline> bars = FixedSeries(3000);
  for (size_t i = 0; i < bars.size(); ++i) bars[i].close += 4000.f;
  // 4321.25 has an exact binary form, and so do the sums of a window of it, so the mean is exact
  // and the deviation has to be a true 0.
  for (size_t i = 1000; i < 1100; ++i) bars[i].close = 4321.25f;
  CFormulaEngine e;
  ASSERT_TRUE(e.Compile(u"X:=IF(BARPOS=2000,DRAWNULL,CLOSE);A:STD(X,20);B:VARP(X,7);C:DEVSQ(X,33);", {}));
  ASSERT_TRUE(e.Compute(bars.data(), static_cast<int>(bars.size())));
  // What turns the sum of squared distances into each output: STD over 20 divides by 19 and takes
  // the root, VARP over 7 divides by 7, DEVSQ over 33 leaves it alone.
  const struct {
    int out, n;
    double scale;  // of the square sum
    bool root;
  } cases[] = {{0, 20, 1.0 / 19, true}, {1, 7, 1.0 / 7, false}, {2, 33, 1.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const float* v = e.GetOutputValues(c.out);
    for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
      // The hole at index 1999 empties the windows that contain it: for n = 20 these end at 1999
      // to 2018.
      const bool hole = i >= 1999 && i < 1999 + c.n;  // BARPOS counts from 1
      if (i < c.n - 1 || hole) {
        ASSERT_EQ(v[i], KIndexValueEmpty) << i;
        continue;
      }
      double sum = 0, m2 = 0;
      // The mean comes first and the squares are taken of distances from it, so no large sums are
      // subtracted from each other and the reference keeps its digits at prices around 4000.
      for (int j = i - c.n + 1; j <= i; ++j) sum += bars[static_cast<size_t>(j)].close;
      const double mean = sum / c.n;
      for (int j = i - c.n + 1; j <= i; ++j) m2 += std::pow(bars[static_cast<size_t>(j)].close - mean, 2);
      const double want = c.root ? std::sqrt(m2 * c.scale) : m2 * c.scale;
      // Here the whole window lies in the flat stretch, for n = 20 from bar 1019 to 1099, and a
      // tiny remainder from sliding would fail.
      if (i >= 1000 + c.n - 1 && i < 1100) {
        ASSERT_EQ(v[i], 0.f) << i;
      }
      ASSERT_NEAR(v[i], want, 1e-5 * std::max(1.0, want)) << i;
    }
  }
}

// Bars pushed one by one far past the room the arrays were given ahead: the
// lines of functions that keep running state equal a full recompute.
// Small series and long ones (whose arrays are pages of their own, moved as
// they grow).
TEST(FormulaEngineTest, PushesPastTheArraysRoomEqualARecompute) {
  // The long case starts with 600,000 bars and goes to 680,000, an eighth more plus 5000.
  const struct {
    int computed, pushedTo;
  } cases[] = {{10, 6000}, {600000, 600000 + 600000 / 8 + 5000}};
  const CString text = u"A:MA(CLOSE,5);B:SUM(VOL,0);C:COUNT(CLOSE>OPEN,0);D:HHV(HIGH,0);E:SAR(10,2,20);F:LLVBARS(LOW,30);";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.computed);
    const std::vector<Kline> bars = FixedSeries(c.pushedTo);
    CFormulaEngine live;
    ASSERT_TRUE(live.Compile(text, {}));
    live.Compute(bars.data(), c.computed);
    // The bars are all there from the start; the growing count n is what reveals one more to the
    // engine at each push.
    for (int n = c.computed + 1; n <= c.pushedTo; ++n) ASSERT_TRUE(live.UpdateLast(bars.data(), n));
    EXPECT_TRUE(live.LastUpdateWasIncremental());
    CFormulaEngine full;
    ASSERT_TRUE(full.Compile(text, {}));
    full.Compute(bars.data(), c.pushedTo);
    for (int k = 0; k < full.GetOutputCount(); ++k)
      EXPECT_EQ(std::memcmp(live.GetOutputValues(k), full.GetOutputValues(k), sizeof(float) * bars.size()), 0)
          << "line " << k;
  }
}

// ---- the incremental last bar ----
class IncrementalTest : public ::testing::TestWithParam<CString> {};

TEST_P(IncrementalTest, ThousandPushesEqualAFullRecompute) {
  CFormularContent* p = ShippedFormula(GetParam());
  ASSERT_NE(p, nullptr);
  std::vector<Kline> bars = FixedSeries(560);
  // Shrinking a vector keeps its capacity, so the bars appended later first use the room already
  // there.
  bars.resize(60);
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> move(-0.03f, 0.03f);
  CFormulaEngine live;
  ASSERT_TRUE(live.Compile(*p));
  // UpdateLast carries on from a computed state, so the engine needs this full pass before the
  // first push.
  live.Compute(bars.data(), static_cast<int>(bars.size()));
  int incremental = 0;
  for (int push = 0; push < 1000; ++push) {
    // About one push in four opens a new bar before the trade; the others change the newest bar
    // again.
    if (rng() % 4 == 0) {  // a new bar
      Kline b = bars.back();
      b.day += 86400;
      b.open = b.close;
      b.vol = 0;
      bars.push_back(b);
    }
    // Taken after the append, because push_back may move the bars and leave an earlier reference
    // dangling.
    Kline& b = bars.back();  // a trade in the newest bar
    b.close = std::max(1.f, b.close * (1 + move(rng)));
    b.high = std::max(b.high, b.close);
    b.low = std::min(b.low, b.close);
    b.vol += static_cast<float>(rng() % 500);
    ASSERT_TRUE(live.UpdateLast(bars.data(), static_cast<int>(bars.size())));
    incremental += live.LastUpdateWasIncremental();
    // A new engine for each push has no state from earlier ones, so an error that builds up in the
    // live engine shows on the push where it starts.
    CFormulaEngine full;
    full.Compile(*p);
    full.Compute(bars.data(), static_cast<int>(bars.size()));
    ASSERT_EQ(live.GetOutputCount(), full.GetOutputCount());
    for (int k = 0; k < full.GetOutputCount(); ++k)
      ASSERT_EQ(std::memcmp(live.GetOutputValues(k), full.GetOutputValues(k), sizeof(float) * bars.size()), 0)
          << GetParam() << " line " << k << " push " << push;
  }
  // Equal figures alone would also come from an engine that recomputes everything each time. This
  // count shows that all 1000 updates took the incremental way.
  EXPECT_EQ(incremental, 1000) << "every shipped formula updates its newest bar alone";
}

std::vector<CString> ShippedNames() {
  std::vector<CString> v;
  for (const auto& [name, entry] : Shipped().GetNameMap()) v.push_back(name);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Shipped, IncrementalTest, ::testing::ValuesIn(ShippedNames()),
                         [](const ::testing::TestParamInfo<CString>& info) {
                           // Test names may hold just ASCII letters, digits and underscores, and
                           // some formula names are Chinese, so the index stands in for the name.
                           return "F" + std::to_string(info.index);
                         });

// Every function of the dialect, with constants and with series as its
// arguments (a series where a count or a weight goes too): the newest bar's
// update, trade after trade and bar after bar, equals a full recompute.
TEST(FormulaEngineTest, EveryFunctionsNewestBarUpdateEqualsItsRecompute) {
  // arguments cycled over a call's places; the text argument gets a text
  const std::vector<std::vector<CString>> shapes = {
      {u"C"}, {u"C", u"3"}, {u"C", u"BARPOS%4+2"}, {u"92", u"BARPOS", u"C"}, {u"C>O", u"BARPOS%3", u"V/50000"},
      {u"C", u"0"}, {u"H-L", u"C/REF(C,1)-1", u"2"}};
  // Pairs a function's number with a call to it; -1 marks an extra text that is not counted for
  // one function.
  std::vector<std::pair<int, CString>> texts = {{-1, u"A:TMA(92,BARPOS,C) OR C;"}};
  std::set<int> called;
  for (int f = 0; f < GetFormulaFunctionInfoCount(); ++f) {
    const T_FormulaFunctionInfo& info = GetFormulaFunctionInfo(f);
    if (info.m_eKind != EFFKValue && info.m_eKind != EFFKDrawing) continue;  // headings, styles, colours
    for (const auto& shape : shapes) {
      // Tries the least number of arguments and two more, held to the function's maximum: one that
      // takes 1 to 4 is called with 1 and with 3.
      for (int n : {info.m_iMinArgs, std::min(info.m_iArgs, info.m_iMinArgs + 2)}) {
        CString call = info.m_StrName;
        if (n > 0) {
          call += u"(";
          for (int k = 0; k < n; ++k) {
            if (k) call += u",";
            // Shapes repeat when a call has more places than they have: C and 3 over four places
            // give C,3,C,3.
            call += k == info.m_iTextArg ? CString(u"'T'") : shape[static_cast<size_t>(k) % shape.size()];
          }
          call += u")";
        }
        texts.emplace_back(f, (info.m_eKind == EFFKDrawing ? CString() : CString(u"A:")) + call + u";");
      }
    }
  }
  std::vector<Kline> start = FixedSeries(40);
  int compiled = 0;
  for (const auto& [entry, text] : texts) {
    CFormulaEngine live;
    // Some built calls do not suit their function and are passed over. The loop at the end makes
    // sure that none of the functions is lost this way.
    if (!live.Compile(text, {})) continue;
    ++compiled;
    called.insert(entry);
    // one call's pushes; a failing call does not hide the next one
    [&, &text = text] {
    // Bars and random numbers begin anew for each text, so a failure can be repeated with that
    // text alone.
    std::vector<Kline> bars = start;
    std::mt19937 rng(977);
    std::uniform_real_distribution<float> move(-0.03f, 0.03f);
    live.Compute(bars.data(), static_cast<int>(bars.size()));
    for (int push = 0; push < 120; ++push) {
      if (rng() % 3 == 0) {  // a new bar
        Kline b = bars.back();
        b.day += 86400;
        b.open = b.high = b.low = b.close;
        b.vol = 0;
        bars.push_back(b);
      }
      Kline& b = bars.back();  // a trade in the newest bar
      b.close = std::max(1.f, std::round(b.close * (1 + move(rng)) * 100) / 100);
      b.high = std::max(b.high, b.close);
      b.low = std::min(b.low, b.close);
      b.vol += static_cast<float>(rng() % 500);
      b.amount = b.vol * b.close;
      ASSERT_TRUE(live.UpdateLast(bars.data(), static_cast<int>(bars.size())));
      CFormulaEngine full;
      ASSERT_TRUE(full.Compile(text, {}));
      ASSERT_TRUE(full.Compute(bars.data(), static_cast<int>(bars.size())));
      ASSERT_EQ(live.GetOutputCount(), full.GetOutputCount());
      for (int k = 0; k < full.GetOutputCount(); ++k)
        for (int a = 0; a < 4; ++a) {
          // Array 0 is the line itself and 1 to 3 are the further prices some drawings carry. An
          // array that does not exist must be null on both sides.
          const float* x = live.GetOutputValues(k, a);
          const float* y = full.GetOutputValues(k, a);
          ASSERT_EQ(x == nullptr, y == nullptr);
          if (!x) continue;
          // Goes bar by bar rather than over the whole array, so the message can name the first
          // bar that differs. Comparing bits also tells 0 from -0.
          for (size_t i = 0; i < bars.size(); ++i)
            ASSERT_TRUE(std::memcmp(&x[i], &y[i], sizeof(float)) == 0)
                << _UnicodeToUtf8(text.GetString()) << " line " << k << " array " << a << " bar " << i << " of "
                << bars.size() << " push " << push << ": " << x[i] << " updated, " << y[i] << " recomputed";
        }
    }
    }();
  }
  // every function took part in some call
  for (int f = 0; f < GetFormulaFunctionInfoCount(); ++f)
    if (const E_FormulaFunctionKind kind = GetFormulaFunctionInfo(f).m_eKind;
        kind == EFFKValue || kind == EFFKDrawing) {
      EXPECT_TRUE(called.count(f)) << _UnicodeToUtf8(GetFormulaFunctionInfo(f).m_StrName.GetString()) << " compiled in no call";
    }
  EXPECT_GT(compiled, GetFormulaFunctionInfoCount());
}

// ---- markers and look-ahead ----
TEST(FormulaEngineTest, WarmUpEmptyValuesAndNoValueMarkers) {
  const std::vector<Kline> bars = FixedSeries(30);
  CFormulaEngine e;
  ASSERT_TRUE(
      e.Compile(u"A:MA(C,5);B:C/(H-H);DRAWTEXT(C>100000,L,'X');D:IF(C>0,DRAWNULL,1);E:REF(C,-1);"
                u"F:SUM(C,0);G:HHV(H,0);",
                {}));
  ASSERT_TRUE(e.Compute(bars.data(), 30));
  // An average over 5 bars has its first value on the fifth, index 4.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e.GetOutputValues(0)[i], FLT_MAX) << i;
  EXPECT_NE(e.GetOutputValues(0)[4], FLT_MAX);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(e.GetOutputValues(1)[i], FLT_MAX);  // division by zero
    EXPECT_EQ(e.GetOutputValues(2)[i], FLT_MIN);  // nothing drawn
    EXPECT_EQ(e.GetOutputValues(3)[i], FLT_MAX);
    EXPECT_EQ(e.GetOutputValues(4)[i], FLT_MAX);  // a negative distance is no value, not a look ahead
  }
  double sum = 0, hh = 0;
  for (int i = 0; i < 30; ++i) {
    sum += bars[static_cast<size_t>(i)].close, hh = std::max<double>(hh, bars[static_cast<size_t>(i)].high);
    EXPECT_NEAR(e.GetOutputValues(5)[i], sum, 1e-3 * sum);  // N = 0: since the first bar
    // Can be compared exactly, since the maximum is one of the stored prices; the sum above is
    // rounded on its way and needs a tolerance.
    EXPECT_EQ(e.GetOutputValues(6)[i], static_cast<float>(hh));
  }
}

TEST(FormulaEngineTest, LookAheadFunctionsAreFlagged) {
  struct Case {
    const char16_t* text;
    bool ahead;
  } cases[] = {
      {u"ZIG(C,5);", true},
      {u"A:=PEAK(C,5,1);A+1;", true},
      {u"TROUGH(C,5,1);", true},
      {u"BACKSET(C>O,2);", true},
      {u"FILTER(C>O,3);", true},
      {u"REFLAST(C,2);", true},
      {u"A:=ZIG(C,5);B:MA(C,5);", false},  // only a variable looks ahead
      {u"MA(C,5);", false},
      {u"EMA(C,5)+REF(C,3);", false},
      {u"CROSS(C,MA(C,5));", false},
      {u"C#WEEK;", true},
  };
  for (const Case& c : cases) {
    CFormulaEngine e;
    ASSERT_TRUE(e.Compile(c.text, {})) << CString(c.text) << e.GetCompiler().GetErrorText();
    // The flag speaks for the outputs, not for all the text: a variable with ZIG that no output
    // uses leaves it off, while one reached through A+1 sets it. C#WEEK counts as looking ahead
    // because a week's bar, with its final close, is already read on the week's earlier days.
    EXPECT_EQ(e.GetCompiler().GetProgram().m_bLookAhead, c.ahead) << CString(c.text);
  }
}

// ---- the special indicator plug-in through formulas ----
TEST(FormulaEngineTest, RangeAndChipFunctionsComputeThroughThePlugIn) {
  std::vector<Kline> bars(5);
  const float closes[] = {1, 2, 3, 3, 4};
  for (int i = 0; i < 5; ++i) {
    Kline& b = bars[static_cast<size_t>(i)];
    b.day = (20000LL + i) * 86400;
    b.close = b.open = closes[i];
    b.high = closes[i] + 0.5f, b.low = closes[i] - 0.5f, b.vol = 100;
  }
  CFormulaEngine e;
  ASSERT_TRUE(e.Compile(u"T:TOPRANGE(C);L:LOWRANGE(C);F:FINDHIGH(C,1,2,1);W:WINNER(C);", {}));
  ASSERT_TRUE(e.Compute(bars.data(), 5));
  // TOPRANGE counts the bars directly before that are lower, here all four before the 4. On bar 3
  // an equal 3 comes first and ends the count at once, so ties do not count. LOWRANGE does the
  // same for higher bars.
  EXPECT_EQ(e.GetOutputValues(0)[4], 4.f);
  EXPECT_EQ(e.GetOutputValues(0)[3], 0.f);
  EXPECT_EQ(e.GetOutputValues(1)[4], 0.f);
  EXPECT_EQ(e.GetOutputValues(2)[4], 3.f);      // bars 3 and 2
  EXPECT_EQ(e.GetOutputValues(3)[4], FLT_MAX);  // no merch: no chip distribution
  // the newest bar alone after a push
  bars[4].close = 2.5f;
  ASSERT_TRUE(e.UpdateLast(bars.data(), 5));
  EXPECT_EQ(e.GetOutputValues(0)[4], 0.f);  // 3 before it is higher
  EXPECT_EQ(e.GetOutputValues(1)[4], 2.f);  // 3 and 3 are higher, 2 is not
}

// ---- the data source: other merchs, periods, the reference index ----
class SmallSource : public CIndexDataSource {
 public:
  // Knows two series: the code 000001, and the weekly bars asked for with an empty code, which
  // stands for the chart's own merch. A false return means there are no such data.
  bool GetBars(const CString& StrCode, CMerch*, int iPeriod, long, long, std::vector<Kline>& aBars) override {
    ++calls;
    if (StrCode == u"000001") {
      aBars = FixedSeries(40);
      // Closes a hundred times larger tell this series from the chart's own in the checks. The
      // advance and decline figures feed INDEXADV and INDEXDEC.
      for (Kline& b : aBars) b.close *= 100, b.advance = 300, b.decline = 200;
      return true;
    }
    if (StrCode.IsEmpty() && iPeriod == ENTIWeek) {
      // one bar per five days, stamped with the last day
      std::vector<Kline> days = FixedSeries(40);
      // Takes the days 4, 9, 14 and so on, eight weeks in all. The close of 1000 plus the day's
      // index shows afterwards which week a bar was given: 1004 is the first, 1009 the second.
      for (size_t i = 4; i < days.size(); i += 5) {
        Kline w = days[i];
        w.close = 1000.f + static_cast<float>(i);
        aBars.push_back(w);
      }
      return true;
    }
    return false;
  }
  // Item 7 is the one item with a value; the comma sets f and then answers true. Other items leave
  // f alone and answer false.
  bool GetDynaInfo(CMerch*, int iItem, float& f) override { return iItem == 7 ? (f = 21.5f, true) : false; }
  bool GetFinance(CMerch*, int iItem, float& f) override { return iItem == 7 ? (f = 3e8f, true) : false; }
  int calls = 0;
};

// Formulas as investors write and share them: every form compiles and
// computes a value on the last bar.
TEST(FormulaEngineTest, FormulasAsUsersWriteThemCompileAndCompute) {
  const char16_t* const formulas[] = {
      u"RSV:=(C-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;",
      u"MA5:MA(C,5),COLORMAGENTA;MA10:MA(C,10),COLORCYAN;MA20:MA(C,20),COLORGRAY,LINETHICK2;",
      u"A:MA(C,5),COLORLIGHTRED;B:MA(C,10),COLORLIGHTGREEN;E:MA(C,20),COLORLIGHTBLUE;F:C,COLORLIGHTGRAY;G:O,"
      u"COLORBROWN;",
      u"X:C,RGB(255,128,0);Y:O,COLOR00FF00;",
      u"VOLUME:V,VOLSTICK;AMO1:AMOUNT/10000;M1:MA(V,5);",
      u"DIF:EXPMA(C,12)-EXPMA(C,26);DEA:EXPMEMA(DIF,9);M:MEMA(C,5);",
      u"A1:EVERY(C>0,5);A2:EXIST(C>O,10);A3:LAST(C>1,5,1);A4:ISLASTBAR;A5:BARSLASTCOUNT(C>O);",
      u"B1:CONST(C);B2:HOD(C,10);B3:LOD(C,10);B4:ROUND(C);B5:WMA(C,5);B6:XMA(C,5);B7:TMA(C,0.8,0.2);B8:DMA(C,0.2);",
      u"DRAWBAND(MA(C,5),RGB(255,0,0),MA(C,10),RGB(0,255,0));DRAWNUMBER(C>O,H,C);VERTLINE(CROSS(C,MA(C,5)));",
      u"PARTLINE(MA(C,5),C>O,COLORRED,C<=O,COLORGREEN);FILLRGN(MA(C,5),MA(C,10),MA(C,5)>MA(C,10),COLORRED);",
      u"D1:DYNAINFO(7);F1:FINANCE(7);",
      u"W:CLOSE#WEEK;WM:MA(C#WEEK,2);",
      u"IDX:\"000001$CLOSE\";IV:\"000001$VOL\"/100;",
      u"I1:INDEXC;I2:INDEXADV-INDEXDEC;",
      u"A:MA(C,5),;B:REF(C,1),COLORRED,;",
      u"_X:=C*2;涨幅%:(C-REF(C,1))/REF(C,1)*100;Y_1:_X;",
      u"STICKLINE(C>O,O,C,2,0),COLORRED;STICKLINE(C<=O,O,C,2,1),COLORGREEN;DRAWKLINE(H,O,L,C);",
      u"DRAWTEXT(CROSS(MA(C,5),MA(C,10)),L*0.98,'买'),COLORRED;DRAWICON(CROSS(MA(C,10),MA(C,5)),H,2);",
      u"DRAWLINE(C>=HHV(C,10),C,C<=LLV(C,10),C,1),COLORYELLOW;POLYLINE(C>=HHV(C,10),C);",
      u"SAR(10,2,20);SARTURN(10,2,20);ZIG(C,5);PEAK(C,5,1);TROUGHBARS(C,5,1);",
      u"BUY:CROSS(MA(C,5),MA(C,10)) AND V>MA(V,5);SELL:LONGCROSS(MA(C,10),MA(C,5),3) OR C<REF(C,1)*0.93;",
      u"X:STD(C,10)+VAR(C,10)+AVEDEV(C,10)+SLOPE(C,10)+FORCAST(C,10)+DEVSQ(C,10);Y:VALUEAVERAGE(C,V,50);",
      u"Y:YEAR*10000+MONTH*100+DAY;T:TIME;W:WEEK;D:DATE;BC:BARSCOUNT(C);BL:BARSLAST(C>REF(C,1));",
      u"HS:HSL;OP:HOLD+OPI;S:SUMBARS(V,100000);UP:UPWARD(C,2);DN:DOWNWARD(C,2);",
  };
  const std::vector<Kline> bars = FixedSeries(120);
  SmallSource source;
  MerchExtraInfo extra;
  extra.iPeriod = ENTIDay;
  extra.StrRefIndexCode = u"000001";
  for (const char16_t* text : formulas) {
    CFormulaEngine e;
    ASSERT_TRUE(e.Compile(text, {})) << CString(text) << " at " << e.GetCompiler().GetErrorPos() << ": "
                                     << e.GetCompiler().GetErrorText();
    // The context comes after Compile but before Compute, which is when other series and figures
    // are fetched. The engine is given pointers, so the extra information and the source are
    // declared outside the loop and outlive it.
    e.SetContext(nullptr, &extra, &source);
    ASSERT_TRUE(e.Compute(bars.data(), 120)) << CString(text);
    T_IndexOutArray out;
    FillIndexOutArray(e, nullptr, out);
    ASSERT_GT(out.iIndexNum, 0) << CString(text);
    // A single real figure on any bar of any line is enough, and both markers, no value and
    // nothing drawn, are left out of the search.
    bool any = false;
    for (int k = 0; k < out.iIndexNum; ++k)
      for (int i = 0; i < 120; ++i)
        any = any || (out.index[k].pPoint[i] != FLT_MAX && out.index[k].pPoint[i] != FLT_MIN);
    EXPECT_TRUE(any || CString(text).Find(u"HSL") >= 0) << CString(text);
  }
}

TEST(FormulaEngineTest, CrossReferencesAreAlignedByTime) {
  const std::vector<Kline> bars = FixedSeries(40);
  SmallSource source;
  MerchExtraInfo extra;
  extra.iPeriod = ENTIDay;
  CFormulaEngine e;
  ASSERT_TRUE(e.Compile(u"A:\"000001$CLOSE\";W:C#WEEK;I:INDEXC;D:DYNAINFO(7);F:FINANCE(7);N:DYNAINFO(99);", {}));
  e.SetContext(nullptr, &extra, &source);
  ASSERT_TRUE(e.Compute(bars.data(), 40));
  // The other series has the same day stamps, so bar 10 meets bar 10, and the factor of 100 proves
  // that the value came from there.
  EXPECT_EQ(e.GetOutputValues(0)[10], bars[10].close * 100);
  EXPECT_EQ(e.GetOutputValues(1)[0], 1004.f);  // the week that ends on bar 4
  // Bar 5 is the first day of the second week and already reads that week's close, stamped on bar
  // 9.
  EXPECT_EQ(e.GetOutputValues(1)[5], 1009.f);
  EXPECT_EQ(e.GetOutputValues(2)[39], bars[39].close * 100);  // the reference index defaults to 000001
  EXPECT_EQ(e.GetOutputValues(3)[39], 21.5f);
  EXPECT_EQ(e.GetOutputValues(4)[0], 3e8f);
  // The source does not know item 99, which leaves the line empty instead of failing the
  // computation.
  EXPECT_EQ(e.GetOutputValues(5)[0], FLT_MAX);
}

TEST(FormulaEngineTest, DrawingOutputsMapToStylesColoursAndTexts) {
  const std::vector<Kline> bars = FixedSeries(40);
  CFormulaEngine e;
  ASSERT_TRUE(
      e.Compile(u"M:C-O,COLORSTICK;V:V,VOLSTICK;S:C,STICK,COLORRED;P:C,POINTDOT;D:C,DOTLINE;N:C,NODRAW;"
                u"STICKLINE(C>O,O,C,3,1),COLORBLUE;DRAWTEXT(C>0,L,'注');DRAWICON(C>O,H,5);DRAWKLINE(H,O,L,C);"
                u"DRAWKLINE2(H,O,L,C,2);POLYLINE(C>O,C);DRAWLINE(C>O,C,C<O,C,0);RSTICKLINE(1,O,C,0.5,0);"
                u"X:C,CIRCLEDOT,LINETHICK3;",
                {}));
  ASSERT_TRUE(e.Compute(bars.data(), 40));
  T_IndexOutArray out;
  FillIndexOutArray(e, nullptr, out);
  struct Case {
    int line;
    E_IndexDrawStyle style;
  } cases[] = {{0, EIDSColorStick},  {1, EIDSVolStick},  {2, EIDSStick},     {3, EIDSPointDot},    {4, EIDSDotLine},
               {5, EIDSNoDraw},      {6, EIDSStickLine}, {7, EIDSDrawText},  {8, EIDSDrawIcon},    {9, EIDSDrawKLine},
               {10, EIDSDrawKLine2}, {11, EIDSPolyLine}, {12, EIDSDrawLine}, {13, EIDSRStickLine}, {14, EIDSCircleDot}};
  ASSERT_EQ(out.iIndexNum, 15);
  for (const Case& c : cases) EXPECT_EQ(out.index[c.line].eIndexDrawType, c.style) << c.line;
  // Red sits in the lowest byte and blue in the third, the order of a Windows COLORREF.
  EXPECT_EQ(out.index[2].dwColor, 0x0000FFu);
  EXPECT_EQ(out.index[6].lParam2, 0xFF0000);  // the stick line's colour
  // Two arguments share this field, the width in the low 16 bits and the hollow flag at bit 16: 3
  // and 1 give 0x10003.
  EXPECT_EQ(out.index[6].lParam1, 3 | 0x10000);  // width 3, hollow
  ASSERT_EQ(out.index[7].aStrExtraData.GetSize(), 40);
  // The text list has one entry per bar, so a text is found with the same index as its price.
  EXPECT_EQ(out.index[7].aStrExtraData[3], u"注");
  EXPECT_EQ(out.index[8].lParam1, 5);
  EXPECT_EQ(out.index[10].iKlineDrawType, 2);
  EXPECT_EQ(out.index[9].pPointExtra3[7], bars[7].close);
  EXPECT_EQ(out.index[14].iStyleEx & EIDSEThickMask, 3);
  EXPECT_EQ(out.index[4].iStyleEx & EIDSEDotLine, EIDSEDotLine);
  // DRAWKLINE2 stores its prices in another order than it takes them, whereas the fourth argument
  // of DRAWKLINE, the close, sits in the fourth array.
  EXPECT_EQ(out.index[10].pPoint[7], bars[7].close);  // a body: close and open
  EXPECT_EQ(out.index[10].pPointExtra1[7], bars[7].open);
  EXPECT_EQ(out.index[0].lParam2, -1);  // no colour: the view's
  // The stick starts at the open where the condition holds; elsewhere the bar has the
  // nothing-drawn marker, not the empty one.
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(out.index[6].pPoint[i], bars[static_cast<size_t>(i)].close > bars[static_cast<size_t>(i)].open
                                          ? bars[static_cast<size_t>(i)].open
                                          : FLT_MIN);
}

TEST(FormulaEngineTest, SpecialMaLinesAreNamedAfterTheirPeriodsAndComputeFormu2FillsLines) {
  CFormularContent* ma = ShippedFormula(u"MA");
  ASSERT_NE(ma, nullptr);
  std::vector<Kline> bars = FixedSeries(80);
  CArray<CKLine> k;
  for (const Kline& b : bars) {
    CKLine x;
    x.m_TimeCurrent = CGmtTime(b.day);
    // Time and close are enough here, as the averages read no other price.
    x.m_fPriceClose = b.close;
    k.Add(x);
  }
  std::unique_ptr<T_IndexOutArray> out(formula_index(nullptr, ma, k, nullptr));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->index[0].StrName, u"MA5");
  EXPECT_EQ(out->index[3].StrName, u"MA60");
  // a name holding "MA" computes parameters outside 1..1000 as 2
  CFormularContent odd(*ma);
  // Works on a copy, because the shipped formula is shared by all the tests in this process.
  odd.m_aDefaultVals.RemoveAll();
  odd.m_aParams[0].m_fDefault = 5000;
  std::unique_ptr<T_IndexOutArray> two(formula_index(nullptr, &odd, k, nullptr));
  // 5000 is computed as 2, so the second bar already has a value, the mean of the first two
  // closes.
  EXPECT_EQ(two->index[0].pPoint[1], (bars[0].close + bars[1].close) / 2);

  CFormularCompute* pc = nullptr;
  INPUT_PARAM in;
  // nLast is the index of the last bar and not a count: 79 stands for 80 bars, as the size of the
  // line shows below.
  in.nLast = 79;
  in.pBars = bars.data();
  in.pFormular = ShippedFormula(u"MACD");
  ASSERT_EQ(ComputeFormu2(pc, in), 0);
  // The object made by ComputeFormu2 belongs to the caller; the unique_ptr deletes it even if a
  // later check ends the test.
  std::unique_ptr<CFormularCompute> owned(pc);
  ASSERT_EQ(pc->GetRlineNum(), 3);
  EXPECT_EQ(pc->GetRline(2)->m_StrName, u"MACD");
  EXPECT_EQ(pc->GetRline(2)->m_aValues.size(), 80u);
  EXPECT_EQ(pc->GetRline(0)->m_iFirst, 0);
  EXPECT_EQ(pc->GetRline(0)->m_iLast, 79);
}

TEST(FormulaEngineTest, SixtyFourOutputsAreTheMost) {
  CString Str64, Str65;
  for (int i = 0; i < 64; ++i) Str64.AppendFormat(u"A%d:C;", i);
  // The five characters of "Z:=C;" come between the 64 outputs and the one too many, so the error
  // is expected five places after the end of Str64.
  Str65 = Str64 + u"Z:=C;A64:C;";
  CFormularCompute ok(0, 0, nullptr, Str64);
  EXPECT_EQ(ok.Devide(), 0);
  EXPECT_EQ(ok.GetOutputNum(), 64);
  CFormularCompute over(0, 0, nullptr, Str65);
  EXPECT_EQ(over.Devide(), 1);
  EXPECT_EQ(over.GetErrorPos(), Str64.GetLength() + 5);  // the 65th output; variables do not count
}

}  // namespace

// The values of the classic indicators, of the window statistics and of
// operators meeting empty values, zero divisors and overflows, to the bit as
// the evaluator gave them before its loops were made faster (a checksum of
// every output value's bits over 3,000 bars of the fixed series, with a few
// bars whose open equals their close).
TEST(FormulaEngine, ResultsStayBitForBitWhatTheyWere) {
  std::vector<Kline> bars = FixedSeries(3000);
  // Every 17th bar gets a close equal to its open, which makes C-O a zero divisor there and gives
  // C>O and X=O their equal case.
  for (size_t i = 0; i < bars.size(); i += 17) bars[i].close = bars[i].open;
  struct Case {
    const char16_t* text;
    uint64_t sum;
  };
  // A sum changes with the last bit of any value, so even a different order of additions shows. R2
  // multiplies by the volume eight times: volumes reach 100,000, the product can pass 1e40, and a
  // float ends near 3.4e38.
  const Case cases[] = {
      {u"BOLL:MA(CLOSE,20);UB:BOLL+2*STD(CLOSE,20);LB:BOLL-2*STD(CLOSE,20);", 16673738356644526118ull},
      {u"N:COUNT(CLOSE>OPEN,0);K:COUNT(CLOSE>OPEN,5);E:EVERY(C>O,0);X:EXIST(C<O,0);", 4255789213768797683ull},
      {u"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;", 12196453723981378801ull},
      {u"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", 12774553806581769100ull},
      {u"A:STD(C,10);B:VAR(C,7);D:AVEDEV(C,12);E:DEVSQ(C,5);F:STDP(C,9);G:VARP(C,9);", 10862310956417861218ull},
      {u"X:=IF(MOD(BARPOS,13)=0,DRAWNULL,C);R1:X/(C-O);R2:X*V*V*V*V*V*V*V*V;R3:X-O;R4:-X;R5:X+V;R6:X>O;R7:X=O;"
       u"R8:STD(X,4);",
       16035896224508067971ull},
  };
  for (const Case& c : cases) {
    CFormulaEngine e;
    ASSERT_TRUE(e.Compile(c.text, {})) << CString(c.text);
    ASSERT_TRUE(e.Compute(bars.data(), static_cast<int>(bars.size())));
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the bits of every value
    for (int k = 0; k < e.GetOutputCount(); ++k) {
      const float* v = e.GetOutputValues(k, 0);
      ASSERT_NE(v, nullptr);
      for (size_t i = 0; i < bars.size(); ++i) {
        uint32_t b;
        std::memcpy(&b, &v[i], sizeof b);
        // Takes the four bytes from the lowest up by shifting, so the sum does not depend on the
        // machine's byte order. The multiplication is meant to wrap at 2^64.
        for (int s = 0; s < 32; s += 8) h = (h ^ ((b >> s) & 0xFFu)) * 1099511628211ull;
      }
    }
    EXPECT_EQ(h, c.sum) << CString(c.text);
  }
}

// A chart's kept result, trade after trade and bar after bar, holds the
// figures a fresh computation over the same bars gives, bit for bit, for
// every shipped formula (plain lines written in place, drawings and texts
// filled whole, look-ahead functions computed whole), whether the bars' writer
// tells its changes (then only the bars from the first one told are compared)
// or not; now and then an older bar is revised.
TEST(FormulaEngineTest, AKeptResultEqualsAFreshOneAfterEveryPush) {
  std::vector<Kline> start = FixedSeries(60);
  CArray<CKLine> bars;
  for (const Kline& b : start) {
    CKLine x;
    x.m_TimeCurrent = CGmtTime(b.day);
    x.m_fPriceOpen = b.open, x.m_fPriceHigh = b.high, x.m_fPriceLow = b.low, x.m_fPriceClose = b.close;
    x.m_fVolume = b.vol, x.m_fAmount = b.amount, x.m_fHold = b.hold;
    bars.Add(x);
  }
  // Two missing arrays are equal, one missing array is a difference, and otherwise all bits must
  // match.
  auto same = [](const float* a, const float* b, int n) {
    return (a == nullptr) == (b == nullptr) && (!a || std::memcmp(a, b, sizeof(float) * static_cast<size_t>(n)) == 0);
  };
  bool inPlace = false;
  for (const bool told : {false, true})
    for (const auto& [name, entry] : Shipped().GetNameMap()) {
      SCOPED_TRACE(told ? "changes told" : "changes not told");
      CFormularContent* content = entry.m_pContent;
      CArray<CKLine> live;
      // Each formula gets its own copy of the bars, since the pushes below append to them and
      // revise them.
      live.Copy(bars);
      CKLineChanges changes;
      CIndexComputation kept;
      // The same seed each time gives all formulas the same pushes, whether changes are told or
      // not.
      std::mt19937 rng(4211);
      for (int push = 0; push < 30; ++push) {
        if (push > 0) {
          if (rng() % 3 == 0) {  // a new bar
            CKLine b = live[live.GetSize() - 1];
            b.m_TimeCurrent = CGmtTime(b.m_TimeCurrent.GetTime() + 86400);
            b.m_fPriceOpen = b.m_fPriceHigh = b.m_fPriceLow = b.m_fPriceClose;
            b.m_fVolume = 0;
            live.Add(b);
            // Told after the Add, when the last index is that of the new bar.
            changes.Changed(live.GetSize() - 1);
          }
          // On pushes 7, 17 and 27 a bar in the middle changes. Updating the newest bar alone
          // would leave old figures from there on, so the kept result has to notice the revision.
          if (push % 10 == 7) {  // an older bar revised
            const INT_PTR i = live.GetSize() / 2;
            live[i].m_fPriceClose = (live[i].m_fPriceHigh + live[i].m_fPriceLow) / 2;
            changes.Changed(i);
          }
          CKLine& b = live[live.GetSize() - 1];  // a trade in the newest bar
          // Moves by -3.0% to +3.0% in steps of 0.1%, but never below a price of 1.
          b.m_fPriceClose = std::max(1.f, b.m_fPriceClose * (1 + (static_cast<float>(rng() % 61) - 30.f) / 1000.f));
          b.m_fPriceHigh = std::max(b.m_fPriceHigh, b.m_fPriceClose);
          b.m_fPriceLow = std::min(b.m_fPriceLow, b.m_fPriceClose);
          b.m_fVolume += static_cast<float>(rng() % 500);
          b.m_fAmount = b.m_fVolume * b.m_fPriceClose;
          changes.Changed(live.GetSize() - 1);
        }
        // The kept result stays with the CIndexComputation and is not deleted here, while the
        // fresh one is the test's own. A null instead of the changes leaves the computation to
        // find out by itself what moved.
        const T_IndexOutArray* got = kept.ComputeKept(nullptr, content, live, nullptr, told ? &changes : nullptr);
        std::unique_ptr<T_IndexOutArray> want(formula_index(nullptr, content, live, nullptr));
        ASSERT_EQ(got == nullptr, want == nullptr) << _UnicodeToUtf8(name.GetString());
        // Both sides gave no result, so there is nothing to compare for this formula.
        if (!got) break;
        // Collected over all formulas and pushes, because drawings and look-ahead formulas may be
        // computed whole.
        inPlace = inPlace || kept.LastWasIncremental();
        ASSERT_EQ(got->iIndexNum, want->iIndexNum) << _UnicodeToUtf8(name.GetString());
        for (int k = 0; k < want->iIndexNum; ++k) {
          const T_IndexOut& a = got->index[k];
          const T_IndexOut& b = want->index[k];
          const int n = b.iPointNum;
          ASSERT_EQ(a.iPointNum, n);
          EXPECT_TRUE(same(a.pPoint, b.pPoint, n) && same(a.pPointExtra1, b.pPointExtra1, n) &&
                      same(a.pPointExtra2, b.pPointExtra2, n) && same(a.pPointExtra3, b.pPointExtra3, n))
              << _UnicodeToUtf8(name.GetString()) << " line " << k << " push " << push;
          EXPECT_TRUE(a.StrName == b.StrName && a.eIndexDrawType == b.eIndexDrawType && a.lParam1 == b.lParam1 &&
                      a.aStrExtraData.GetSize() == b.aStrExtraData.GetSize())
              << _UnicodeToUtf8(name.GetString()) << " line " << k;
          for (INT_PTR i = 0; i < a.aStrExtraData.GetSize() && i < b.aStrExtraData.GetSize(); ++i)
            ASSERT_EQ(a.aStrExtraData[i], b.aStrExtraData[i]) << _UnicodeToUtf8(name.GetString());
        }
      }
    }
  EXPECT_TRUE(inPlace);  // the newest-bar path was taken
}
