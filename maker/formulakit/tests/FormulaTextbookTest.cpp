// The evaluator's functions against their textbook definitions on scripted
// series: zig-zag family, parabolic SAR, recursions through empty values,
// correlation, colour words and windows since the first bar.
#include "FormulaEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// An ordinary float that marks a bar without a value; the tests compare with ==, which a NaN would
// never satisfy.
constexpr float kTbEmpty = KIndexValueEmpty;

// Bars of an invented merch from closes; high and low a step around them.
std::vector<Kline> TbBars(const std::vector<double>& closes, double spread = 0.2) {
  std::vector<Kline> bars(closes.size());
  for (size_t i = 0; i < closes.size(); ++i) {
    Kline& b = bars[i];
    b.day = (21000LL + static_cast<int64_t>(i)) * 86400;
    b.close = static_cast<float>(closes[i]);
    // Each bar opens at the close before it and the first at its own. Closes 20, 19 with a spread
    // of 0.2 give bar 1 an open of 20, a high of 20.2 and a low of 18.8.
    b.open = static_cast<float>(i ? closes[i - 1] : closes[i]);
    b.high = static_cast<float>(std::max(closes[i], static_cast<double>(b.open)) + spread);
    b.low = static_cast<float>(std::min(closes[i], static_cast<double>(b.open)) - spread);
    b.vol = static_cast<float>(1000 + (i * 37) % 500);
  }
  return bars;
}

// A random walk of n bars with real ranges.
std::vector<Kline> TbWalk(int n, uint32_t seed) {
  // The seed makes a run repeatable, but the standard leaves the distribution's algorithm to the
  // library, so tests must not depend on exact prices of a walk.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> step(-0.04, 0.04), range(0.0, 0.03);
  std::vector<double> closes;
  double c = 30;
  // The floor of 2 keeps prices positive, which the relative tolerances in the tests rely on.
  for (int i = 0; i < n; ++i) closes.push_back(c = std::max(2.0, c * (1 + step(rng))));
  std::vector<Kline> bars = TbBars(closes);
  // Replaces the fixed spread by up to 3 % beyond the body on each side; high stays at or above
  // open and close, low at or below them.
  for (Kline& b : bars) {
    b.high = static_cast<float>(std::max(b.open, b.close) * (1 + range(rng)));
    b.low = static_cast<float>(std::min(b.open, b.close) * (1 - range(rng)));
  }
  return bars;
}

struct TbRun {
  CFormulaEngine e;
  int n = 0;
  // Uses EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor. A formula that fails to compile therefore does not stop the test; Line supplies
  // the failing values.
  TbRun(const char16_t* text, const std::vector<Kline>& bars) {
    EXPECT_TRUE(e.Compile(text, {})) << CString(text) << ": " << e.GetCompiler().GetErrorText();
    n = static_cast<int>(bars.size());
    EXPECT_TRUE(e.Compute(bars.data(), n));
  }
  // k counts output statements in the order of the text. A name assigned with := is no output and
  // takes no number.
  std::vector<float> Line(int k) const {
    // NaN is unequal to everything, itself included, so two missing lines do not pass as equal
    // either.
    const float* p = e.GetOutputValues(k);
    // a line that is not there fails every comparison
    return p ? std::vector<float>(p, p + n) : std::vector<float>(static_cast<size_t>(n), std::nanf(""));
  }
};

TEST(FormulaTextbookTest, ZigFamilyTakesZeroToThreeAsTheBarsFields) {
  const std::vector<Kline> bars = TbWalk(300, 77);
  const char16_t* const fields[] = {u"OPEN", u"HIGH", u"LOW", u"CLOSE"};
  const char16_t* const codes[] = {u"0", u"1", u"2", u"3"};
  const struct {
    const char16_t *head, *tail;
  } calls[] = {{u"ZIG(", u",6)"},
               {u"PEAK(", u",6,1)"},
               {u"TROUGH(", u",6,2)"},
               {u"PEAKBARS(", u",6,1)"},
               {u"TROUGHBARS(", u",6,1)"}};
  for (int k = 0; k < 4; ++k)
    for (const auto& call : calls) {
      // With k = 1 the PEAK row gives PEAK(1,6,1), to be compared with PEAK(HIGH,6,1).
      const CString StrByCode = CString(call.head) + codes[k] + call.tail;
      const CString StrBySeries = CString(call.head) + fields[k] + call.tail;
      TbRun code((u"A:" + StrByCode + u";").GetString(), bars), series((u"A:" + StrBySeries + u";").GetString(), bars);
      const std::vector<float> a = code.Line(0), b = series.Line(0);
      ASSERT_EQ(a.size(), bars.size());
      EXPECT_EQ(a, b) << StrByCode << " against " << StrBySeries;
      // Two lines that are empty throughout would also be equal, so at least one real value is
      // required.
      EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](float v) { return v != kTbEmpty; })) << StrByCode;
    }
  // any other constant is a constant series: a flat line with no turns
  TbRun flat(u"A:ZIG(7,6);B:PEAK(7,6,1);", bars);
  // 7 is none of the four codes: ZIG returns it unchanged on each bar, and PEAK finds nothing.
  for (float v : flat.Line(0)) EXPECT_EQ(v, 7.f);
  for (float v : flat.Line(1)) EXPECT_EQ(v, kTbEmpty);
}

TEST(FormulaTextbookTest, PeakAndTroughCountOnlyTurningPointsNotTheFirstBar) {
  // falls from 20 to 10 (bar 10), rises to 16 (bar 16), falls to 12 (bar 20), rises to 15
  std::vector<double> c;
  // Gives bars 0 to 10, the next loops bars 11 to 16, 17 to 20 and 21 to 23. Each swing is far
  // more than the 5 % asked for.
  for (int i = 0; i <= 10; ++i) c.push_back(20 - i);
  for (int i = 1; i <= 6; ++i) c.push_back(10 + i);
  for (int i = 1; i <= 4; ++i) c.push_back(16 - i);
  for (int i = 1; i <= 3; ++i) c.push_back(12 + i);
  const std::vector<Kline> bars = TbBars(c);
  TbRun r(u"P:PEAK(C,5,1);PB:PEAKBARS(C,5,1);P2:PEAK(C,5,2);T:TROUGH(C,5,1);TB:TROUGHBARS(C,5,1);", bars);
  const std::vector<float> p = r.Line(0), pb = r.Line(1), p2 = r.Line(2), t = r.Line(3), tb = r.Line(4);
  // the last bar is a provisional turn of its own
  for (int i = 0; i < r.n - 1; ++i) {
    SCOPED_TRACE(i);
    // The start at 20 is the highest close, yet no peak is reported before bar 16. From then on
    // the value stands on the turning bar itself, before the fall that confirms it.
    EXPECT_EQ(p[i], i < 16 ? kTbEmpty : 16.f);
    EXPECT_EQ(pb[i], i < 16 ? kTbEmpty : static_cast<float>(i - 16));
    EXPECT_EQ(p2[i], kTbEmpty);  // one peak only
    EXPECT_EQ(t[i], i < 10 ? kTbEmpty : i < 20 ? 10.f : 12.f);
    // Counts from the latest trough: bar 19 is 9 bars after the one at bar 10, bar 22 is 2 bars
    // after the one at bar 20.
    EXPECT_EQ(tb[i], i < 10 ? kTbEmpty : static_cast<float>(i < 20 ? i - 10 : i - 20));
  }
}

// The stop never lies inside the bar's range nor, on a reversal, inside the
// previous bar's.
void TbExpectSarOutside(const std::vector<Kline>& bars, const char* what) {
  // Both functions get the same parameters, so the turns of the second line belong to the stops of
  // the first.
  TbRun r(u"S:SAR(4,2,20);T:SARTURN(4,2,20);", bars);
  const std::vector<float> sar = r.Line(0), turn = r.Line(1);
  int turns = 0;
  // Starts at 1 because the reversal check reads the bar before.
  for (int i = 1; i < r.n; ++i) {
    if (sar[i] == kTbEmpty) continue;
    const Kline &b = bars[static_cast<size_t>(i)], &p = bars[static_cast<size_t>(i - 1)];
    EXPECT_TRUE(sar[i] <= b.low || sar[i] >= b.high) << what << " bar " << i << ": " << sar[i];
    // The sign gives the new direction: above zero the stop has to lie under the lows of both
    // bars, below zero over both highs.
    if (turn[i] != 0.f && turn[i] != kTbEmpty) {
      ++turns;
      EXPECT_TRUE(turn[i] > 0 ? sar[i] <= std::min(b.low, p.low) : sar[i] >= std::max(b.high, p.high))
          << what << " reversal at bar " << i << ": " << sar[i];
    }
  }
  // Without a single reversal the stricter check would never have run.
  EXPECT_GT(turns, 0) << what;
}

TEST(FormulaTextbookTest, SarStaysOutsideTheBarsOnAReversal) {
  // a steady rise, then a wide bar that makes a new high and breaks the stop
  std::vector<double> c;
  for (int i = 0; i < 12; ++i) c.push_back(10 + i);
  c.push_back(12);
  for (int i = 1; i < 8; ++i) c.push_back(12 - i * 0.5);
  std::vector<Kline> bars = TbBars(c);
  // Bar 12 now spans 5 to 30. The highest high before it is 21.2, so a reversal that put the stop
  // there would leave it inside this bar.
  bars[12].high = 30.f, bars[12].low = 5.f;
  // and the mirror: a fall ended by a wide bar with a new low
  std::vector<Kline> down = bars;
  for (Kline& b : down) {
    // The mirror maps a price p to 40 - p, so the new high comes from the old low and the reverse;
    // both are read before either is overwritten. Bar 12 becomes 10 to 35.
    const float h = b.high, l = b.low;
    b.high = 40.f - l, b.low = 40.f - h, b.open = 40.f - b.open, b.close = 40.f - b.close;
  }
  TbExpectSarOutside(bars, "rise");
  TbExpectSarOutside(down, "fall");
  TbExpectSarOutside(TbWalk(600, 5), "walk");
}

TEST(FormulaTextbookTest, RecursionsCarryTheirStateThroughEmptyValues) {
  const std::vector<Kline> bars = TbWalk(60, 9);
  // BARPOS counts from 1, so the holes fall on indexes 6, 13 and so on up to 55.
  TbRun r(u"X:IF(MOD(BARPOS,7)=0,DRAWNULL,C);A:EMA(X,5);B:SMA(X,5,2);D:DMA(X,0.3);M:MEMA(X,4);"
          u"T:TMA(X,0.6,0.4);E:EXPMEMA(X,3);",
          bars);
  const std::vector<float> x = r.Line(0);
  // Y from X and the last Y before it, however many empty bars lie between
  const struct {
    const char* name;
    // The weights belong to the arguments in the formula text: EMA(X,5) weighs the new value
    // 2/(5+1), hence (2 * v + 4 * y) / 6. A changed length there needs a changed step here.
    double (*step)(double x, double y);
  } lines[] = {
      {"EMA", [](double v, double y) { return (2 * v + 4 * y) / 6; }},
      {"SMA", [](double v, double y) { return (2 * v + 3 * y) / 5; }},
      {"DMA", [](double v, double y) { return 0.3 * v + 0.7 * y; }},
      {"MEMA", [](double v, double y) { return (v + 3 * y) / 4; }},
      {"TMA", [](double v, double y) { return 0.6 * y + 0.4 * v; }},
      {"EXPMEMA", [](double v, double y) { return (2 * v + 2 * y) / 4; }},
  };
  int afterHoles = 0;
  for (int k = 1; k <= 6; ++k) {
    const auto& line = lines[k - 1];
    const std::vector<float> y = r.Line(k);
    double state = 0;
    bool started = false;
    for (int i = 0; i < r.n; ++i) {
      SCOPED_TRACE(testing::Message() << line.name << " bar " << i);
      const double v = x[static_cast<size_t>(i)];
      // The state is left alone here, so the next value is blended with the result from before the
      // hole.
      if (x[static_cast<size_t>(i)] == kTbEmpty) {
        EXPECT_EQ(y[i], kTbEmpty);  // empty where the input is
        continue;
      }
      if (!started && k == 6) {
        // EXPMEMA starts from the average of its first three values
        if (i < 2 || x[static_cast<size_t>(i - 1)] == kTbEmpty || x[static_cast<size_t>(i - 2)] == kTbEmpty) {
          EXPECT_EQ(y[i], kTbEmpty);
          continue;
        }
        state = (v + x[static_cast<size_t>(i - 1)] + x[static_cast<size_t>(i - 2)]) / 3;
      } else {
        // The others start from the first value itself.
        state = started ? line.step(v, state) : v;
      }
      // started is set on bar 0 at the earliest and read on a later one, so i - 1 is a valid
      // index.
      if (started && x[static_cast<size_t>(i - 1)] == kTbEmpty) {
        ++afterHoles;
        // A recursion that started afresh after the hole would return the input here.
        EXPECT_GT(std::fabs(y[i] - v), 1e-3) << "the value after a hole is not the input again";
      }
      started = true;
      // Rounded to float on each bar, so the next step starts from a value of the precision the
      // lines have.
      state = static_cast<float>(state);
      EXPECT_NEAR(y[i], state, 1e-5 * std::fabs(state));
    }
  }
  // Makes sure the holes were really met: 8 of them, each with a bar after it, give 48 over the
  // six lines.
  EXPECT_GE(afterHoles, 6 * 7);
}

TEST(FormulaTextbookTest, DmaStartsWhereItsWeightIsValid) {
  const std::vector<Kline> bars = TbWalk(40, 21);
  TbRun r(u"W:=IF(BARPOS<=5,DRAWNULL,IF(MOD(BARPOS,2)=0,0.25,0.5));A:DMA(C,W);", bars);
  const std::vector<float> a = r.Line(0);
  double y = 0;
  for (int i = 0; i < r.n; ++i) {
    SCOPED_TRACE(i);
    // i + 1 is BARPOS, so odd indexes weigh 0.25 and even ones 0.5, as in the formula.
    const double c = bars[static_cast<size_t>(i)].close, w = (i + 1) % 2 == 0 ? 0.25 : 0.5;
    if (i < 5) {
      EXPECT_EQ(a[i], kTbEmpty);
      continue;
    }
    // Bar 5 is the first with a weight, and it takes the close itself, not a blend with earlier
    // closes.
    y = i == 5 ? c : w * c + (1 - w) * y;
    EXPECT_NEAR(a[i], y, 1e-4 * y);
  }
}

TEST(FormulaTextbookTest, CorrelationAndTheShortColourWords) {
  const std::vector<Kline> bars = TbWalk(80, 3);
  // A rising linear function of the close must give 1 and its negative -1; the open gives a real
  // case, computed by hand below.
  TbRun r(u"A:CORREL(C,2*C+1,10);B:CORREL(C,-C,10);D:CORREL(C,O,10);", bars);
  const std::vector<float> same = r.Line(0), opposite = r.Line(1), co = r.Line(2);
  for (int i = 0; i < r.n; ++i) {
    SCOPED_TRACE(i);
    // The first full window of 10 ends at bar 9.
    if (i < 9) {
      EXPECT_EQ(same[i], kTbEmpty);
      continue;
    }
    EXPECT_NEAR(same[i], 1.0, 1e-4);
    EXPECT_NEAR(opposite[i], -1.0, 1e-4);
    // Sums of deviations from the window's means; the division by 10 cancels between numerator and
    // root, so it is left out.
    double mx = 0, my = 0, sxy = 0, sxx = 0, syy = 0;
    for (int j = i - 9; j <= i; ++j) mx += bars[static_cast<size_t>(j)].close, my += bars[static_cast<size_t>(j)].open;
    mx /= 10, my /= 10;
    for (int j = i - 9; j <= i; ++j) {
      const double dx = bars[static_cast<size_t>(j)].close - mx, dy = bars[static_cast<size_t>(j)].open - my;
      sxy += dx * dy, sxx += dx * dx, syy += dy * dy;
    }
    EXPECT_NEAR(co[i], sxy / std::sqrt(sxx * syy), 1e-4);
  }

  const struct {
    const char16_t *shortWord, *longWord;
  } words[] = {{u"COLORLIRED", u"COLORLIGHTRED"},   {u"COLORLIGREEN", u"COLORLIGHTGREEN"},
               {u"COLORLIBLUE", u"COLORLIGHTBLUE"}, {u"COLORLIGRAY", u"COLORLIGHTGRAY"},
               {u"COLORLICYAN", u"COLORLIGHTCYAN"}, {u"COLORLIMAGENTA", u"COLORLIGHTMAGENTA"}};
  for (const auto& w : words) {
    CFormulaEngine a, b;
    ASSERT_TRUE(a.Compile((CString(u"X:C,") + w.shortWord + u";").GetString(), {})) << CString(w.shortWord);
    ASSERT_TRUE(b.Compile((CString(u"X:C,") + w.longWord + u";").GetString(), {}));
    EXPECT_EQ(a.GetOutputStmt(0).m_dwColor, b.GetOutputStmt(0).m_dwColor) << CString(w.shortWord);
    // Equal colours would also result if neither word had set one, so the value must differ from
    // 0xFFFFFFFF.
    EXPECT_NE(a.GetOutputStmt(0).m_dwColor, 0xFFFFFFFFu);
  }
}

TEST(FormulaTextbookTest, WindowsSinceTheFirstBarAreRunningValues) {
  std::vector<Kline> bars = TbWalk(200, 13);
  TbRun r(u"X:IF(MOD(BARPOS,11)=0,DRAWNULL,H);A:HHV(X,0);B:LLV(X,0);HB:HHVBARS(X,0);LB:LLVBARS(X,0);"
          u"N:COUNT(C>O,0);M:MA(X,0);S:SUM(X,0);",
          bars);
  const std::vector<float> x = r.Line(0);
  double hi = 0, lo = 0, sum = 0, cnt = 0, ups = 0;
  int hiAt = -1, loAt = -1;
  for (int i = 0; i < r.n; ++i) {
    SCOPED_TRACE(i);
    const Kline& b = bars[static_cast<size_t>(i)];
    // A hole leaves the running values as they are, and the lines still have a value on that bar.
    if (x[i] != kTbEmpty) {
      // On equal values the newer bar wins, here and for the low, which decides the distance
      // HHVBARS and LLVBARS report.
      if (hiAt < 0 || x[i] >= hi) hi = x[i], hiAt = i;
      if (loAt < 0 || x[i] <= lo) lo = x[i], loAt = i;
      sum += x[i], ++cnt;
    }
    ups += b.close > b.open;
    EXPECT_EQ(r.Line(1)[i], static_cast<float>(hi));
    EXPECT_EQ(r.Line(2)[i], static_cast<float>(lo));
    EXPECT_EQ(r.Line(3)[i], static_cast<float>(i - hiAt));
    EXPECT_EQ(r.Line(4)[i], static_cast<float>(i - loAt));
    EXPECT_EQ(r.Line(5)[i], static_cast<float>(ups));
    // The average divides by the values present, not by the bars: at index 11 one of twelve is a
    // hole, so the divisor is 11.
    EXPECT_NEAR(r.Line(6)[i], sum / cnt, 1e-4 * sum / cnt);
    EXPECT_NEAR(r.Line(7)[i], sum, 1e-5 * sum);
  }
}

// Windows with a per-bar length and empty values inside: MA, SUM and COUNT
// against plain loops.
TEST(FormulaTextbookTest, SlidingWindowsFollowAPerBarLengthAndEmptyValues) {
  const std::vector<Kline> bars = TbWalk(150, 17);
  TbRun r(u"X:IF(MOD(BARPOS,23)=0,DRAWNULL,C);N:=MOD(BARPOS,9)+1;A:MA(X,N);B:SUM(X,N);K:COUNT(X>O,N);"
          u"H5:HHV(X,5);L4:LLVBARS(X,4);",
          bars);
  const std::vector<float> x = r.Line(0), ma = r.Line(1), sum = r.Line(2), count = r.Line(3), h5 = r.Line(4),
                           l4 = r.Line(5);
  for (int i = 0; i < r.n; ++i) {
    SCOPED_TRACE(i);
    float hi = kTbEmpty, lo = kTbEmpty;
    int loAt = -1;
    // A fixed window needs all its bars: five for HHV and four for LLVBARS. One hole inside
    // empties the result.
    bool okH = i >= 4, okL = i >= 3;
    for (int j = std::max(0, i - 4); j <= i; ++j) {
      const float v = x[static_cast<size_t>(j)];
      if (v == kTbEmpty) okH = false;
      else if (hi == kTbEmpty || v > hi) hi = v;
      // The loop spans the five bars of HHV; the low looks at the last four only.
      if (j < i - 3) continue;
      if (v == kTbEmpty) okL = false;
      else if (loAt < 0 || v <= lo) lo = v, loAt = j;
    }
    EXPECT_EQ(h5[i], okH ? hi : kTbEmpty);
    EXPECT_EQ(l4[i], okL ? static_cast<float>(i - loAt) : kTbEmpty);
  }
  for (int i = 0; i < r.n; ++i) {
    SCOPED_TRACE(i);
    // Follows N in the formula. Index 7 asks for 9 bars and has 8, so it is empty; index 8 asks
    // for 1 bar and has a value.
    const int n = (i + 1) % 9 + 1;
    bool ok = i - n + 1 >= 0;
    double s = 0, k = 0;
    // Ends after a hole. What the hole added to the sums is not used, because ok is then false.
    for (int j = std::max(0, i - n + 1); j <= i && ok; ++j) {
      if (x[static_cast<size_t>(j)] == kTbEmpty) ok = false;
      s += x[static_cast<size_t>(j)], k += x[static_cast<size_t>(j)] > bars[static_cast<size_t>(j)].open;
    }
    // COUNT is empty too, unlike its form with length 0, which passes over holes.
    if (!ok) {
      EXPECT_EQ(ma[i], kTbEmpty);
      EXPECT_EQ(sum[i], kTbEmpty);
      EXPECT_EQ(count[i], kTbEmpty);
      continue;
    }
    EXPECT_NEAR(ma[i], s / n, 1e-4 * s / n);
    EXPECT_NEAR(sum[i], s, 1e-5 * s);
    EXPECT_EQ(count[i], static_cast<float>(k));
  }
}

// The newest bar's update equals a full computation for the functions above.
TEST(FormulaTextbookTest, NewestBarUpdatesEqualAFullRecompute) {
  const char16_t* const text =
      u"X:=IF(MOD(BARPOS,13)=0,DRAWNULL,C);A:HHV(H,0);B:LLVBARS(L,0);K:COUNT(C>O,0);E:EVERY(C>0,0);"
      u"M:MA(X,5);M0:MA(X,0);S:SUM(V,0);E1:EMA(X,6);D:DMA(X,IF(BARPOS<4,DRAWNULL,0.4));Q:SMA(X,4,1);"
      u"R:CORREL(C,O,8);SR:SAR(4,2,20);";
  std::vector<Kline> bars = TbWalk(400, 31);
  // Starts from 40 bars, so the pushes take the lines from a short series to a longer one.
  bars.resize(40);
  std::mt19937 rng(99);
  CFormulaEngine live;
  ASSERT_TRUE(live.Compile(text, {}));
  live.Compute(bars.data(), static_cast<int>(bars.size()));
  for (int push = 0; push < 300; ++push) {
    if (rng() % 3 == 0) {
      // A copy, not a reference: push_back may move the vector's elements.
      Kline b = bars.back();
      b.day += 86400;
      b.open = b.close;
      bars.push_back(b);
    }
    Kline& b = bars.back();
    // Moves the close by at most 3 % and keeps it at 1 or above; the high then only rises and the
    // low only falls, as in a bar still forming.
    b.close = std::max(1.f, b.close * (1 + (static_cast<float>(rng() % 600) - 300.f) / 10000.f));
    b.high = std::max(b.high, b.close), b.low = std::min(b.low, b.close);
    b.vol += static_cast<float>(rng() % 100);
    ASSERT_TRUE(live.UpdateLast(bars.data(), static_cast<int>(bars.size())));
    // If the engine fell back to a full computation, the comparison below would only set one full
    // run against another.
    ASSERT_TRUE(live.LastUpdateWasIncremental()) << push;
    CFormulaEngine full;
    ASSERT_TRUE(full.Compile(text, {}));
    full.Compute(bars.data(), static_cast<int>(bars.size()));
    // Compares the bytes of each line over all bars, so an update that disturbs an older value is
    // found as well.
    for (int k = 0; k < full.GetOutputCount(); ++k)
      ASSERT_EQ(std::memcmp(live.GetOutputValues(k), full.GetOutputValues(k), sizeof(float) * bars.size()), 0)
          << "line " << k << " push " << push;
  }
}

}  // namespace


// Counts since the first bar over a condition with holes: a hole is not true.
TEST(FormulaTextbookTest, CountEveryAndExistSinceTheFirstBarSkipHoles) {
  const std::vector<Kline> bars = TbWalk(300, 5);
  TbRun r(u"X:IF(MOD(BARPOS,7)=0,DRAWNULL,C>O);N:COUNT(X,0);E:EVERY(X,0);S:EXIST(X,0);", bars);
  const std::vector<float> x = r.Line(0);
  int trues = 0;
  for (int i = 0; i < r.n; ++i) {
    SCOPED_TRACE(i);
    trues += x[i] != kTbEmpty && x[i] != 0.f;
    EXPECT_EQ(r.Line(1)[i], static_cast<float>(trues));
    // Once a hole has passed, trues can no longer reach i + 1, so EVERY stays 0 from index 6 on.
    EXPECT_EQ(r.Line(2)[i], trues == i + 1 ? 1.f : 0.f);
    EXPECT_EQ(r.Line(3)[i], trues > 0 ? 1.f : 0.f);
  }
}

// Every field of the bars as a line of its own, more of them than are read in one pass.
TEST(FormulaTextbookTest, TheBarsFieldsAreTheirLines) {
  std::vector<Kline> bars = TbWalk(120, 9);
  for (size_t i = 0; i < bars.size(); ++i) {
    // TbBars does not set these three. Each gets values of its own, so a line that reads the wrong
    // field shows.
    bars[i].buyvol = bars[i].vol / 3;
    bars[i].hold = 1000.f + static_cast<float>(i);
    bars[i].amount = bars[i].vol * bars[i].close;
  }
  TbRun r(u"O:OPEN;H:HIGH;L:LOW;C:CLOSE;V:VOL;A:AMOUNT;B:BUYVOL;HO:HOLD;O2:O;C2:C+0;", bars);
  // In the order of the output lines; open and close come again at the end for O2 and C2.
  float Kline::*const fields[] = {&Kline::open, &Kline::high, &Kline::low,    &Kline::close, &Kline::vol,
                                  &Kline::amount, &Kline::buyvol, &Kline::hold, &Kline::open, &Kline::close};
  for (int k = 0; k < 10; ++k)
    for (int i = 0; i < r.n; ++i) ASSERT_EQ(r.Line(k)[i], bars[static_cast<size_t>(i)].*fields[k]) << k << " " << i;
}
