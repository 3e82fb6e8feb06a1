// The arbitrage trend's common trading day of two markets and its bar comparison.
#include <gtest/gtest.h>

#include "IoViewTrendArbitrage.h"

namespace {

// Checks two static helpers of the trend view on hand-made data. IntersectDays narrows its first
// day in place to the sessions it shares with the second, and CompareBars returns a code from 0 to
// 3 for how a new run of bars differs from the held one. Every time falls on one fixed date, so
// only hours and minutes matter.
CGmtTime At(int h, int m) { return CGmtTime(2026, 3, 5, h, m, 0); }

// Needs at least one session, since the open and close are read from the first and last entries.
// Opens and closes alternate in the flat array.
CMarketIOCTimeInfo Day(std::initializer_list<std::pair<CGmtTime, CGmtTime>> sessions) {
  CMarketIOCTimeInfo d;
  d.m_TimeInit.m_time = At(8, 0);
  d.m_TimeEnd.m_time = At(23, 0);
  for (auto& [o, c] : sessions) {
    d.m_aOCTimes.Add(o);
    d.m_aOCTimes.Add(c);
  }
  d.m_TimeOpen.m_time = d.m_aOCTimes[0];
  d.m_TimeClose.m_time = d.m_aOCTimes[d.m_aOCTimes.GetSize() - 1];
  return d;
}

TEST(TrendArbitrage, TheCommonDayKeepsOnlyTheMinutesWhereBothMarketsAreOpen) {
  struct T_Case {
    const char* what;
    CMarketIOCTimeInfo a, b;
    std::vector<std::pair<CGmtTime, CGmtTime>> want;
  };
  const T_Case cases[] = {
      {"the same sessions", Day({{At(9, 30), At(11, 30)}, {At(13, 0), At(15, 0)}}),
       Day({{At(9, 30), At(11, 30)}, {At(13, 0), At(15, 0)}}),
       {{At(9, 30), At(11, 30)}, {At(13, 0), At(15, 0)}}},
      {"a market that opens earlier and closes later", Day({{At(9, 30), At(11, 30)}, {At(13, 0), At(15, 0)}}),
       Day({{At(9, 0), At(11, 30)}, {At(13, 30), At(15, 15)}}),
       {{At(9, 30), At(11, 30)}, {At(13, 30), At(15, 0)}}},
      {"one session across the other's break", Day({{At(9, 30), At(11, 30)}, {At(13, 0), At(15, 0)}}),
       Day({{At(10, 0), At(14, 0)}}),
       {{At(10, 0), At(11, 30)}, {At(13, 0), At(14, 0)}}},
      {"no common minute", Day({{At(9, 30), At(11, 30)}}), Day({{At(13, 0), At(15, 0)}}), {}},
  };
  for (const T_Case& c : cases) {
    // The call rewrites its first argument, so a copy keeps the case table intact.
    CMarketIOCTimeInfo spread = c.a;
    CIoViewTrendArbitrage::IntersectDays(spread, c.b);
    std::vector<std::pair<CGmtTime, CGmtTime>> got;
    for (INT_PTR i = 0; i + 1 < spread.m_aOCTimes.GetSize(); i += 2)
      got.emplace_back(spread.m_aOCTimes[i], spread.m_aOCTimes[i + 1]);
    // Stops here on a differing count, because the loop below indexes want by got's size.
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first.GetTime(), c.want[i].first.GetTime()) << c.what << " " << i;
      EXPECT_EQ(got[i].second.GetTime(), c.want[i].second.GetTime()) << c.what << " " << i;
    }
  }
}

TEST(TrendArbitrage, HeldBarsCompareWithNewOnes) {
  CKLine a[3], b[4];
  for (int i = 0; i < 3; ++i) a[i].m_TimeCurrent = CGmtTime(int64_t(60) * (i + 1)), a[i].m_fPriceClose = float(i);
  // b is a with one older bar in front: b[1] has time 60 and close 0, just like a[0]. The expected
  // code is 2.
  for (int i = 0; i < 4; ++i) b[i].m_TimeCurrent = CGmtTime(int64_t(60) * i), b[i].m_fPriceClose = float(i - 1);
  EXPECT_EQ(CIoViewTrendArbitrage::CompareBars(a, 3, a, 3), 0);
  EXPECT_EQ(CIoViewTrendArbitrage::CompareBars(a, 3, b, 4), 2);
  EXPECT_EQ(CIoViewTrendArbitrage::CompareBars(nullptr, 0, a, 3), 3);
  CKLine c[3] = {a[0], a[1], a[2]};
  // Only the last close differs, 9 against 2, with the times unchanged; that gives 1.
  c[2].m_fPriceClose = 9;
  EXPECT_EQ(CIoViewTrendArbitrage::CompareBars(a, 3, c, 3), 1);
}

}  // namespace
