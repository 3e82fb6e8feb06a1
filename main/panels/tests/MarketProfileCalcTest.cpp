// The price-profile arithmetic: snapping, default steps, letters, the level
// pass and the value area.
#include <gtest/gtest.h>

#include <cmath>

#include "MarketProfileCalc.h"
#include "StringHelper.h"

namespace {

// Sets only time, price and volume; a test that depends on another tick field has to set it
// itself. The time is in seconds, so 15 * 60 added to it moves a tick one quarter-hour period on.
CTick MakeTick(long t, float price, float volume) {
  CTick k;
  k.m_TimeCurrent = CMsTime(CGmtTime(t), 0);
  k.m_fPriceNew = price;
  k.m_fVolume = volume;
  return k;
}

TEST(ProfileCalc, SnapsToTheNearestGridPriceWithTiesUpwards) {
  struct Case {
    float price, want;
  } cases[] = {{10.02f, 10.00f}, {10.03f, 10.05f}, {9.97f, 9.95f}, {10.00f, 10.00f}, {10.25f, 10.25f}};
  // The grid runs both ways from the base of 10. With a step of 0.05, 10.02 lies 0.4 steps up and
  // falls back to 10.00, 10.03 lies 0.6 steps up and goes to 10.05, and 9.97 lies 0.6 steps down
  // and goes to 9.95.
  for (const Case& c : cases) EXPECT_NEAR(ProfileSnapPrice(10.f, 0.05f, c.price), c.want, 1e-4) << c.price;
  // A zero base or a zero step defines no grid; -1 reports that, as it cannot be mistaken for a
  // price.
  EXPECT_EQ(ProfileSnapPrice(0.f, 0.05f, 10.f), -1.f);
  EXPECT_EQ(ProfileSnapPrice(10.f, 0.f, 10.f), -1.f);
}

TEST(ProfileCalc, DefaultStepRoundsATwentiethOfTheRangeUpToFiveOrTen) {
  struct Case {
    float high, low;
    int decimals;
    bool index;
    float want;
  } cases[] = {{10.37f, 10.00f, 2, false, 0.05f}, {11.62f, 10.00f, 2, false, 0.10f},
               {3000.f, 2900.f, 2, true, 10.f},   {10.f, 10.f, 2, false, -1.f},
               {0.f, 10.f, 2, false, -1.f},       {9.f, 10.f, 2, false, -1.f}};
  // A range of 0.37 gives 0.0185, which goes up to 0.05; 1.62 gives 0.081 and goes up to 0.10. The
  // index case has a range of 100, whose twentieth is 5, and expects 10. An empty range, a zero
  // high or a high below the low yields -1, the value a pass answers with EPPNoStep.
  for (const Case& c : cases)
    EXPECT_NEAR(ProfileDefaultStep(c.high, c.low, c.decimals, c.index), c.want, 1e-5) << c.high << " " << c.low;
}

TEST(ProfileCalc, PeriodLettersAndTheNumberedLettersPastTheHundredth) {
  const std::vector<CString> letters = ProfilePeriodLetters();
  ASSERT_EQ(letters.size(), 100u);
  EXPECT_EQ(letters[0], u"A");
  EXPECT_EQ(letters[26], u"a");
  EXPECT_EQ(letters[52], u"\u03B1");
  EXPECT_EQ(letters[99], u"\u03A8");
  const long open = 1000000;
  // A tick from before the open counts in the first period instead of giving a negative index.
  EXPECT_EQ(ProfilePeriodLetter(letters, open, open - 60, 15, false), u"A");
  EXPECT_EQ(ProfilePeriodLetter(letters, open, open + 15 * 60, 15, false), u"B");
  // Period 100 is one past the last letter, so without numbering it has no letter at all.
  EXPECT_EQ(ProfilePeriodLetter(letters, open, open + 100 * 15 * 60, 15, false), u"");
  // With numbering the list starts over and the round is appended: period 100 is entry 0 of round
  // 1, "A1", and period 101 is "B1".
  EXPECT_EQ(ProfilePeriodLetter(letters, open, open + 100 * 15 * 60, 15, true), u"A1");
  EXPECT_EQ(ProfilePeriodLetter(letters, open, open + 101 * 15 * 60, 15, true), u"B1");
}

TEST(ProfileCalc, GridCountsAreCappedAndComputedFromTheBase) {
  // Both ends count: 0.5 / 0.05 is 10 steps, hence 11 levels.
  EXPECT_EQ(ProfileGridCount(10.f, 10.5f, 0.05f), 11);
  EXPECT_EQ(ProfileGridCount(10.f, 10.f, 0.05f), 1);
  // a tiny step would give millions of levels: none
  EXPECT_EQ(ProfileGridCount(10.f, 20.f, 1e-7f), 0);
  EXPECT_EQ(ProfileGridCount(10.f, 20.f, 0.f), 0);
  // NaN compares false with everything, so a plain check for a step of zero or less would let it
  // through.
  EXPECT_EQ(ProfileGridCount(10.f, 20.f, NAN), 0);
}

TEST(ProfileCalc, ValueAreaGrowsDownThenUpFromTheLargestEntry) {
  struct Case {
    std::vector<float> amounts;
    int percent;
    int centre;
    std::vector<bool> in;
    float share;
  } cases[] = {
      {{10, 40, 30, 20}, 70, 1, {false, true, true, false}, 0.70f},
      {{1, 3, 6, 2, 1}, 70, 2, {false, true, true, true, false}, 11.f / 13.f},
      // equal maxima: the higher price is the centre; 30 of 70 is below 35
      {{30, 30, 10}, 50, 0, {true, true, false}, 60.f / 70.f},
      {{10, 40}, 0, -1, {false, false}, 0.f},
      {{10, 40}, 100, -1, {false, false}, 0.f},
      {{0, 0}, 70, -1, {false, false}, 0.f},
  };
  // Index 0 is the highest price, so growing down means a higher index. In the second case the
  // total is 13 and the target 9.1: 6 at the centre, plus 2 below is 8, plus 3 above is 11, which
  // is enough.
  for (const Case& c : cases) {
    std::vector<bool> in;
    // Starts at a value no case expects, so the refused cases prove that the share is written as 0
    // and not just left alone.
    float share = -1.f;
    EXPECT_EQ(ProfileValueArea(c.amounts, c.percent, in, share), c.centre);
    EXPECT_EQ(in, c.in);
    EXPECT_NEAR(share, c.share, 1e-5);
  }
}

TEST(ProfileCalc, APassBuildsLevelsLettersAndMarks) {
  const std::vector<CString> letters = ProfilePeriodLetters();
  const long open = 1700000000;
  // opens at 10.01, jumps to 10.20 (three levels in between get the letter),
  // back in the next period, and ends where it opened
  std::vector<CTick> ticks = {MakeTick(open, 10.01f, 100), MakeTick(open + 60, 10.21f, 200),
                              MakeTick(open + 15 * 60, 10.06f, 300), MakeTick(open + 16 * 60, 10.06f, 50),
                              MakeTick(open + 30 * 60, 10.01f, 400)};
  // The period length stays at its default; the letters A, B and C expected for ticks at 0, 15 and
  // 30 minutes rely on that being 15.
  T_ProfilePassInput in;
  in.pTicks = &ticks;
  in.fStep = 0.05f;
  in.lOpen = open;
  in.iUnit = 100;
  in.pLetters = &letters;
  T_ProfileLevels levels;
  float base = 0.f;
  ASSERT_EQ(ProfileCalcPass(in, levels, base), EPPDone);
  // The grid hangs on the first tick's price, not on a round multiple of the step, so the levels
  // are 10.01, 10.06, 10.11, 10.16 and 10.21.
  EXPECT_FLOAT_EQ(base, 10.01f);
  ASSERT_TRUE(levels.count(u"10.01"));
  EXPECT_EQ(levels[u"10.01"].m_iMark, 2);  // opened and latest
  EXPECT_EQ(levels[u"10.01"].m_StrLetters, u"A C ");
  // The first and last ticks both trade at this level: 100 + 400.
  EXPECT_FLOAT_EQ(levels[u"10.01"].m_fVolume, 500.f);
  EXPECT_EQ(levels[u"10.21"].m_StrLetters, u"A ");
  // The price only jumped across this level, up in period A and down in period B, so it earns both
  // letters but no volume.
  EXPECT_EQ(levels[u"10.11"].m_fVolume, 0.f);
  EXPECT_EQ(levels[u"10.11"].m_StrLetters, u"A B ");
  // the tick of 50 is not a whole trading unit
  EXPECT_FLOAT_EQ(levels[u"10.06"].m_fVolume, 300.f);
  // highest first walk: 10.21 .. 10.01
  EXPECT_EQ(levels.rbegin()->first, u"10.21");

  // no step yet, no ticks
  in.fStep = -1.f;
  EXPECT_EQ(ProfileCalcPass(in, levels, base), EPPNoStep);
  std::vector<CTick> empty;
  in.pTicks = &empty;
  // The step is still -1 here, so this also fixes the order of the checks: missing ticks are
  // reported before a missing step.
  EXPECT_EQ(ProfileCalcPass(in, levels, base), EPPFailed);
}

TEST(ProfileCalc, AFullPassReportsProgressEveryHundredTicks) {
  const long open = 1700000000;
  std::vector<CTick> ticks;
  for (int i = 0; i < 1250; ++i) ticks.push_back(MakeTick(open + i, 10.f + (i % 7) * 0.01f, 100));
  T_ProfilePassInput in;
  in.pTicks = &ticks;
  in.fStep = 0.01f;
  in.lOpen = open;
  std::vector<std::pair<int, int>> seen;
  in.Progress = [&](int done, int total) { seen.emplace_back(done, total); };
  T_ProfileLevels levels;
  float base = 0.f;
  ASSERT_EQ(ProfileCalcPass(in, levels, base), EPPDone);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(100, 1250));
  EXPECT_EQ(seen[1], std::make_pair(200, 1250));
  // a resumed pass reports nothing
  seen.clear();
  // Only the last 50 ticks remain, and the levels and base of the full pass are handed in again
  // for the pass to continue from.
  in.iFrom = 1200;
  ASSERT_EQ(ProfileCalcPass(in, levels, base), EPPDone);
  EXPECT_TRUE(seen.empty());
}

TEST(ProfileCalc, BarWidthsStayFiniteWhenNoTickHasVolume) {
  struct Case {
    int scale;
    float volume, largest;
    int want;
  } cases[] = {{200, 50.f, 100.f, 100}, {200, 100.f, 100.f, 200}, {200, 0.f, 0.f, 0}, {200, 5.f, 0.f, 0}};
  // The width is the scale times the volume's share of the largest, as in 200 * 50 / 100 = 100. A
  // largest volume of 0 must give 0, because converting the infinity or NaN of that division to
  // int is undefined.
  for (const Case& c : cases) EXPECT_EQ(ProfileBarWidth(c.scale, c.volume, c.largest), c.want);
}

TEST(ProfileCalc, MergedDaysFromTheOldestOn) {
  // Each pair holds the first and last day index, both inclusive. Days left over at the new end
  // form a shorter group, here {4, 4}, and a group size beyond the day count gives one group of
  // all days.
  EXPECT_EQ(HourGlassGroups(5, 2), (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {4, 4}}));
  EXPECT_EQ(HourGlassGroups(5, 1).size(), 5u);
  EXPECT_EQ(HourGlassGroups(3, 5), (std::vector<std::pair<int, int>>{{0, 2}}));
}

}  // namespace
