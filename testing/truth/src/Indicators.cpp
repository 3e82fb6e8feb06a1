/*
 * Computes technical indicators from bars as named lines, each with one value per bar. The moving
 * functions take and return series of equal length in which NaN marks a bar without a value, so
 * their results can be chained and stay aligned with the bars. Indicator picks the formulas by
 * name, and IndicatorAt reads a single value from it by bar time.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "Truth.h"

namespace truth {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

bool Valid(double v) { return !std::isnan(v); }

std::vector<double> Closes(const std::vector<Bar>& bars) {
  std::vector<double> v;
  for (const Bar& b : bars) v.push_back(b.close);
  return v;
}

// a recursion Y = a X + (1 - a) Y' from the first valid X
std::vector<double> Smooth(const std::vector<double>& x, double a) {
  // A gap in x leaves a gap in y but does not reset the recursion. With a = 0.5, the input NaN,
  // 10, NaN, 14 gives NaN, 10, NaN, 12.
  std::vector<double> y(x.size(), kNone);
  double prev = kNone;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!Valid(x[i])) continue;
    prev = Valid(prev) ? a * x[i] + (1 - a) * prev : x[i];
    y[i] = prev;
  }
  return y;
}

// The result has a's length, and a position stays NaN unless both series have a value there, so f
// never sees a missing one.
std::vector<double> Zip(const std::vector<double>& a, const std::vector<double>& b, double (*f)(double, double)) {
  std::vector<double> out(a.size(), kNone);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (Valid(a[i]) && Valid(b[i])) out[i] = f(a[i], b[i]);
  return out;
}

}  // namespace

std::vector<double> MA(const std::vector<double>& x, int n) {
  std::vector<double> y(x.size(), kNone);
  if (n <= 0) return y;
  for (size_t i = 0; i < x.size(); ++i) {
    if (i + 1 < static_cast<size_t>(n)) continue;
    double sum = 0;
    bool ok = true;
    // One missing value anywhere in the window leaves the average missing. With n = 3, the input
    // 1, 2, 3, 4 gives NaN, NaN, 2, 3.
    for (size_t k = i + 1 - static_cast<size_t>(n); k <= i; ++k) ok = ok && Valid(x[k]), sum += x[k];
    if (ok) y[i] = sum / n;
  }
  return y;
}

std::vector<double> EMA(const std::vector<double>& x, int n) { return Smooth(x, 2.0 / (n + 1)); }

// The newest value weighs m / n: n = 3 and m = 1 give a third to it and two thirds to the previous
// result.
std::vector<double> SMA(const std::vector<double>& x, int n, int m) { return Smooth(x, static_cast<double>(m) / n); }

std::vector<double> STD(const std::vector<double>& x, int n) {
  std::vector<double> y(x.size(), kNone);
  if (n < 2) return y;
  const std::vector<double> mean = MA(x, n);
  for (size_t i = 0; i < x.size(); ++i) {
    // A valid mean guarantees a full window of n valid values, so the index below cannot run under
    // zero.
    if (!Valid(mean[i])) continue;
    double sq = 0;
    for (size_t k = i + 1 - static_cast<size_t>(n); k <= i; ++k) sq += (x[k] - mean[i]) * (x[k] - mean[i]);
    // Divides by n - 1, the sample deviation: 1, 2, 3 with n = 3 gives 1. This is why n below 2 is
    // turned away.
    y[i] = std::sqrt(sq / (n - 1));
  }
  return y;
}

std::vector<double> HHV(const std::vector<double>& x, int n) {
  std::vector<double> y(x.size(), kNone);
  for (size_t i = 0; i < x.size(); ++i) {
    // Unlike MA, the window is shortened at the start instead of giving no value: with n = 9, bar
    // 2 looks at bars 0 to 2. An n of 0 or less covers everything so far.
    const size_t from = n > 0 && i + 1 > static_cast<size_t>(n) ? i + 1 - static_cast<size_t>(n) : 0;
    for (size_t k = from; k <= i; ++k)
      if (Valid(x[k]) && (!Valid(y[i]) || x[k] > y[i])) y[i] = x[k];
  }
  return y;
}

std::vector<double> LLV(const std::vector<double>& x, int n) {
  std::vector<double> y(x.size(), kNone);
  for (size_t i = 0; i < x.size(); ++i) {
    const size_t from = n > 0 && i + 1 > static_cast<size_t>(n) ? i + 1 - static_cast<size_t>(n) : 0;
    for (size_t k = from; k <= i; ++k)
      if (Valid(x[k]) && (!Valid(y[i]) || x[k] < y[i])) y[i] = x[k];
  }
  return y;
}

std::vector<Line> Indicator(const std::vector<Bar>& bars, const std::string& name) {
  const std::vector<double> close = Closes(bars);
  std::vector<Line> out;
  if (name == "MA") {
    for (int n : {5, 10, 20, 60}) out.push_back({"MA" + std::to_string(n), MA(close, n)});
  } else if (name == "EMA") {
    for (int n : {12, 26}) out.push_back({"EMA" + std::to_string(n), EMA(close, n)});
  } else if (name == "VOL") {
    std::vector<double> vol;
    for (const Bar& b : bars) vol.push_back(b.volume);
    out.push_back({"VOLUME", vol});
    out.push_back({"MAVOL1", MA(vol, 5)});
    out.push_back({"MAVOL2", MA(vol, 10)});
  } else if (name == "MACD") {
    const std::vector<double> dif = Zip(EMA(close, 12), EMA(close, 26), [](double a, double b) { return a - b; });
    const std::vector<double> dea = EMA(dif, 9);
    out.push_back({"DIF", dif});
    out.push_back({"DEA", dea});
    out.push_back({"MACD", Zip(dif, dea, [](double a, double b) { return (a - b) * 2; })});
  } else if (name == "KDJ") {
    std::vector<double> high, low;
    for (const Bar& b : bars) high.push_back(b.high), low.push_back(b.low);
    const std::vector<double> hh = HHV(high, 9), ll = LLV(low, 9);
    // A window whose high equals its low keeps NaN here, which avoids a division by zero; K and D
    // then skip that bar and go on from their previous values.
    std::vector<double> rsv(bars.size(), kNone);
    for (size_t i = 0; i < bars.size(); ++i)
      if (hh[i] > ll[i]) rsv[i] = (close[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    // Both start from their first input itself, so the first K and D equal the first valid RSV.
    const std::vector<double> k = SMA(rsv, 3, 1), d = SMA(k, 3, 1);
    out.push_back({"K", k});
    out.push_back({"D", d});
    // J may leave the range 0 to 100: K 90 and D 80 give 110.
    out.push_back({"J", Zip(k, d, [](double a, double b) { return 3 * a - 2 * b; })});
  } else if (name == "RSI") {
    // The first bar has no previous close, so both series begin at index 1. Closes 10, 11, 10.5
    // give rises 1, 0 and moves 1, 0.5.
    std::vector<double> up(close.size(), kNone), move(close.size(), kNone);
    for (size_t i = 1; i < close.size(); ++i) {
      up[i] = std::max(close[i] - close[i - 1], 0.0);
      move[i] = std::fabs(close[i] - close[i - 1]);
    }
    int k = 1;
    for (int n : {6, 12, 24}) {
      const std::vector<double> rsi =
          Zip(SMA(up, n, 1), SMA(move, n, 1), [](double a, double b) { return b > 0 ? a / b * 100 : kNone; });
      // The lines are numbered by position, not length: RSI1 is the 6-bar one, RSI3 the 24-bar
      // one.
      out.push_back({"RSI" + std::to_string(k++), rsi});
    }
  } else if (name == "BOLL") {
    const std::vector<double> mid = MA(close, 20), sd = STD(close, 20);
    out.push_back({"BOLL", mid});
    out.push_back({"UB", Zip(mid, sd, [](double m, double s) { return m + 2 * s; })});
    out.push_back({"LB", Zip(mid, sd, [](double m, double s) { return m - 2 * s; })});
  }
  return out;
}

double IndicatorAt(const std::vector<Bar>& bars, const std::string& name, const std::string& line, uint32_t time) {
  // The time must match a bar's stamp exactly. An unknown time, indicator or line name gives NaN,
  // the same as a bar without a value.
  auto it = std::find_if(bars.begin(), bars.end(), [&](const Bar& b) { return b.time == time; });
  if (it == bars.end()) return kNone;
  for (const Line& l : Indicator(bars, name))
    if (l.name == line) return l.values[static_cast<size_t>(it - bars.begin())];
  return kNone;
}

}  // namespace truth
