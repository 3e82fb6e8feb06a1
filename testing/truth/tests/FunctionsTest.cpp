// The formula functions, the indicators and the ex-rights adjustment against figures worked out
// by hand on small series.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Truth.h"

namespace {

// Marks a missing figure in inputs and expected results. NaN compares unequal even to itself, so
// the loops test it with std::isnan; EXPECT_NEAR would fail on it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of the table: f is run on x and must give expected element by element. A function keeps
// the length of its input, so the positions before its window fills are written out as kNaN, not
// left off.
struct FunctionCase {
  const char* name;
  std::function<std::vector<double>(const std::vector<double>&)> f;
  std::vector<double> x, expected;
};

TEST(Functions, AgreeWithHandComputations) {
  // clang-format off
  const FunctionCase cases[] = {
      {"MA3", [](auto& x) { return truth::MA(x, 3); }, {1, 2, 3, 4, 5, 6}, {kNaN, kNaN, 2, 3, 4, 5}},
      // a = 2 / (3 + 1): 1, 1.5, 2.25, 3.125, 4.0625, 5.03125
      {"EMA3", [](auto& x) { return truth::EMA(x, 3); }, {1, 2, 3, 4, 5, 6}, {1, 1.5, 2.25, 3.125, 4.0625, 5.03125}},
      // a = 1 / 3: 1, 4/3, (3 + 8/3)/3 = 17/9, (4 + 34/9)/3 = 70/27, (5 + 140/27)/3 = 275/81
      {"SMA3,1", [](auto& x) { return truth::SMA(x, 3, 1); }, {1, 2, 3, 4, 5}, {1, 4.0 / 3, 17.0 / 9, 70.0 / 27, 275.0 / 81}},
      // {2,4,9}: mean 5, squares 9 + 1 + 16 = 26 over 2; {4,9,1}: mean 14/3
      {"STD3", [](auto& x) { return truth::STD(x, 3); }, {2, 4, 9, 1}, {kNaN, kNaN, std::sqrt(13.0), std::sqrt(((4 - 14.0 / 3) * (4 - 14.0 / 3) + (9 - 14.0 / 3) * (9 - 14.0 / 3) + (1 - 14.0 / 3) * (1 - 14.0 / 3)) / 2)}},
      {"HHV2", [](auto& x) { return truth::HHV(x, 2); }, {3, 1, 2, 5, 4}, {3, 3, 2, 5, 5}},
      {"LLV2", [](auto& x) { return truth::LLV(x, 2); }, {3, 1, 2, 5, 4}, {3, 1, 1, 2, 4}},
      // a value missing at the start: the recursion starts at the first valid one
      {"EMA3 late", [](auto& x) { return truth::EMA(x, 3); }, {kNaN, 4, 6}, {kNaN, 4, 5}},
  };
  // clang-format on
  for (const FunctionCase& c : cases) {
    const std::vector<double> y = c.f(c.x);
    // An ASSERT, as a mismatch must end the test here: the loop below indexes expected by the size
    // of y.
    ASSERT_EQ(y.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < y.size(); ++i) {
      if (std::isnan(c.expected[i]))
        EXPECT_TRUE(std::isnan(y[i])) << c.name << " at " << i;
      else
        EXPECT_NEAR(y[i], c.expected[i], 1e-9) << c.name << " at " << i;
    }
  }
}

// Makes one bar for each {open, high, low, close}, a calendar day apart, with volume 1000 and
// amount 10000 throughout; the VOL case relies on that 1000. The time is advanced before it is
// stored, so the first bar is one day after the starting t.
std::vector<truth::Bar> DaysOf(const std::vector<std::array<double, 4>>& ohlc) {
  std::vector<truth::Bar> bars;
  uint32_t t = 1700006400;
  for (const auto& [o, h, l, c] : ohlc) bars.push_back({t += 86400, o, h, l, c, 1000, 10000});
  return bars;
}

// Gives the value at position i of one named line of an indicator. A position past the end throws
// from at() and fails the test, where an unchecked index would read stray memory.
double LineAt(const std::vector<truth::Bar>& bars, const char* indicator, const char* line, size_t i) {
  for (const truth::Line& l : truth::Indicator(bars, indicator))
    if (l.name == line) return l.values.at(i);
  // No line has that name. The value is neither NaN nor near any expected figure, so an absent
  // line fails the isnan checks as well as the EXPECT_NEAR ones.
  return -1e300;
}

// The KDJ figures traced: RSV is the close's place in the range so far, (9 - 8) / (10 - 8) = 50,
// then (10 - 8) / (11 - 8) = 66.7, then (11 - 8) / (12 - 8) = 75. K starts from 50 and each later
// K is (RSV + 2 * previous K) / 3; D smooths K the same way.
TEST(Indicators, AgreeWithHandComputations) {
  // three days of (open, high, low, close)
  const std::vector<truth::Bar> bars = DaysOf({{9, 10, 8, 9}, {10, 11, 9, 10}, {10, 12, 10, 11}});
  // four closes 10, 11, 10.5, 11.5 for RSI
  const std::vector<truth::Bar> closes =
      DaysOf({{10, 10, 10, 10}, {11, 11, 11, 11}, {10.5, 10.5, 10.5, 10.5}, {11.5, 11.5, 11.5, 11.5}});
  // The pointer lets rows share the two series above without copying them; at counts bars from 0.
  struct Case {
    const std::vector<truth::Bar>* bars;
    const char *indicator, *line;
    size_t at;
    double expected;
  };
  // clang-format off
  const Case cases[] = {
      // RSV 50, 200/3, 75 (over the bars there are while fewer than 9)
      {&bars, "KDJ", "K", 0, 50},
      {&bars, "KDJ", "K", 1, (200.0 / 3 + 100) / 3},                          // 55.556
      {&bars, "KDJ", "K", 2, (75 + 2 * (200.0 / 3 + 100) / 3) / 3},            // 62.037
      {&bars, "KDJ", "D", 2, ((75 + 2 * (200.0 / 3 + 100) / 3) / 3 + 2 * (((200.0 / 3 + 100) / 3 + 100) / 3)) / 3},  // 55.247
      {&bars, "KDJ", "J", 0, 50},
      // rises 1, 0, 1 over moves 1, 0.5, 1, each smoothed by SMA(6,1): 100, 0.8333/0.9167, 0.8611/0.9306
      {&closes, "RSI", "RSI1", 1, 100},
      {&closes, "RSI", "RSI1", 2, (5.0 / 6) / (5.5 / 6) * 100},                 // 90.909
      {&closes, "RSI", "RSI1", 3, ((1 + 5 * 5.0 / 6) / 6) / ((1 + 5 * 5.5 / 6) / 6) * 100},  // 92.537
      // MACD: EMA12 and EMA26 of 9, 10, 11; DIF = their difference, DEA its EMA9, MACD twice the gap
      {&bars, "MACD", "DIF", 1, (9 + 2.0 / 13) - (9 + 2.0 / 27)},
      {&bars, "MACD", "DEA", 1, 0.2 * ((9 + 2.0 / 13) - (9 + 2.0 / 27))},
      {&bars, "MACD", "MACD", 1, 2 * 0.8 * ((9 + 2.0 / 13) - (9 + 2.0 / 27))},
      {&bars, "VOL", "VOLUME", 2, 1000},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_NEAR(LineAt(*c.bars, c.indicator, c.line, c.at), c.expected, 1e-9)
        << c.indicator << " " << c.line << " " << c.at;
  // too few bars: no MA5, no BOLL, no MAVOL1
  EXPECT_TRUE(std::isnan(LineAt(bars, "MA", "MA5", 2)));
  // The lines must exist and hold NaN here, since LineAt's fallback for an absent line is a
  // number.
  EXPECT_TRUE(std::isnan(LineAt(bars, "BOLL", "UB", 2)));
  EXPECT_TRUE(std::isnan(LineAt(bars, "VOL", "MAVOL1", 2)));
  // An unknown indicator gives no lines at all, not lines of NaN.
  EXPECT_TRUE(truth::Indicator(bars, "NOSUCH").empty());
}

// The squared deviations of 1 to 20 sum to 665, and 665 / 19 = 35. Dividing by 20 would give
// 33.25, so the band checks also pin the divisor to n - 1.
TEST(Indicators, BollingerBandsAreTwoSampleDeviationsAroundTheTwentyDayAverage) {
  // closes 1..20: mean 10.5, sample variance 35
  std::vector<std::array<double, 4>> ohlc;
  // Exactly twenty bars, so position 19 is the first with a full twenty-day window.
  for (int i = 1; i <= 20; ++i) ohlc.push_back({double(i), double(i), double(i), double(i)});
  const std::vector<truth::Bar> bars = DaysOf(ohlc);
  EXPECT_NEAR(LineAt(bars, "BOLL", "BOLL", 19), 10.5, 1e-9);
  EXPECT_NEAR(LineAt(bars, "BOLL", "UB", 19), 10.5 + 2 * std::sqrt(35.0), 1e-9);
  EXPECT_NEAR(LineAt(bars, "BOLL", "LB", 19), 10.5 - 2 * std::sqrt(35.0), 1e-9);
  // The last five closes, 16 to 20, average 18; the last ten, 11 to 20, average 15.5.
  EXPECT_NEAR(LineAt(bars, "MA", "MA5", 19), 18, 1e-9);
  EXPECT_NEAR(LineAt(bars, "MA", "MA20", 19), 10.5, 1e-9);
  EXPECT_NEAR(truth::IndicatorAt(bars, "MA", "MA10", bars[19].time), 15.5, 1e-9);
  // The lookup is by exact bar time: one second past the last bar gives NaN, not the last bar's
  // value.
  EXPECT_TRUE(std::isnan(truth::IndicatorAt(bars, "MA", "MA10", bars[19].time + 1)));
}

// Forward applies the records dated after the price's day, oldest first; Backward undoes those
// dated on or before it, newest first. The order shows in the result: undoing the bonus before the
// cash would give 11.2 on the cash day, not 11.22.
TEST(ExRights, PricesAreAdjustedAcrossTheRecords) {
  // a bonus of 1 share in 10 on 2019-06-14 and 2.000 cash per 10 shares on 2020-07-01
  const uint32_t bonusDay = 1560470400, cashDay = 1593561600;
  // After the day come bonus shares, rights shares, the rights price and cash; all but the price
  // are per 10 shares.
  const std::vector<truth::ExRight> records = {{bonusDay, 1, 0, 0, 0}, {cashDay, 0, 0, 0, 2}};
  struct Case {
    uint32_t day;
    truth::Adjust adjust;
    double expected;
  };
  // clang-format off
  const Case cases[] = {
      {bonusDay - 86400, truth::Adjust::Forward, (10 * (100.0 / 11) - 2) / 10},  // both: 100/11 = 9.0909, then 8.8909
      {bonusDay, truth::Adjust::Forward, 9.8},                                    // the ex-day itself is after the bonus
      {cashDay - 86400, truth::Adjust::Forward, 9.8},
      {cashDay, truth::Adjust::Forward, 10},
      {bonusDay - 86400, truth::Adjust::Backward, 10},
      {bonusDay, truth::Adjust::Backward, 11},
      {cashDay, truth::Adjust::Backward, 11 * (10 * 10 + 2) / 100.0},            // 10.2, then 11.22
      {cashDay, truth::Adjust::None, 10},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_NEAR(truth::AdjustPrice(10, c.day, records, c.adjust), c.expected, 1e-9) << truth::TimeText(c.day);
  // with rights: 3 per 10 at 5.00 and 1.000 cash: (10 * 10 + 3 * 5 - 1) / 13
  EXPECT_NEAR(truth::AdjustPrice(10, 0, {{86400, 0, 3, 5, 1}}, truth::Adjust::Forward), 114.0 / 13, 1e-9);
  // The inverse of the check above: (13 * 114/13 - 3 * 5 + 1) / 10 = 10. The day equals the
  // record's, which is enough for Backward to count it.
  EXPECT_NEAR(truth::AdjustPrice(114.0 / 13, 86400, {{86400, 0, 3, 5, 1}}, truth::Adjust::Backward), 10, 1e-9);
}

// Figures agree when they differ by less than half a unit of the last decimal shown: 2.55 stands
// for 2.5549, but 2.56 does not for 2.554. Two missing figures agree; a missing one against a
// number does not.
TEST(Compare, TellsAChangedFigureApart) {
  const uint32_t day = 1798588800;  // 2026-12-30
  struct Case {
    double shown, truth;
    int decimals;
    bool agrees;
  };
  // clang-format off
  const Case cases[] = {
      {2.55, 2.554, 2, true}, {2.55, 2.5549, 2, true}, {2.56, 2.554, 2, false}, {2.53, 2.55, 2, false},
      {12345, 12345.4, 0, true}, {12346, 12345.4, 0, false}, {0.1 + 0.2, 0.3, 6, true},
      {kNaN, kNaN, 2, true}, {kNaN, 1, 2, false},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(truth::Agrees(c.shown, c.truth, c.decimals), c.agrees) << c.shown << " " << c.truth;
  // A mismatch is told as text with both figures at the given decimals; agreement gives an empty
  // string, so callers can compare with "".
  EXPECT_EQ(truth::Compare("MA5", day, 2.53, 2.55, 2), "MA5 at 2026-12-30: shown 2.53, truth 2.55");
  EXPECT_EQ(truth::Compare("MA5", day, 2.55, 2.5501, 2), "");
  // A time past midnight adds the clock to the date: 37800 seconds is 10:30. Figures are padded,
  // 10.5 to 10.50.
  EXPECT_EQ(truth::Compare("最新", day + 37800, 10.5, 10.6, 2), "最新 at 2026-12-30 10:30: shown 10.50, truth 10.60");
}

}  // namespace
