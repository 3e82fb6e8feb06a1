#include "OfflineMerge.h"

#include "OfflineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace offlinestore;
using namespace offlinetest;

namespace {

const int64_t KMonFlag = Gmt(2024, 3, 4), KDay = 86400;
int64_t MergeAt(int day, int h, int m, int s = 0) { return KMonFlag + day * KDay + h * 3600 + m * 60 + s; }
int64_t Day(int day) { return KMonFlag + day * KDay; }

// A stock market: 09:30-11:29 and 13:00-14:59; weekdays trade, but Wednesday
// 2024-03-13 is a holiday.
COfflineCalendar StockCalendar() {
  CMarketInfo info;
  for (auto [o, c] : {std::pair{570, 689}, std::pair{780, 899}}) {
    T_OpenCloseTime oc;
    oc.m_iTimeOpen = o;
    oc.m_iTimeClose = c;
    info.m_aOCTimes.Add(oc);
  }
  for (int d = -7; d <= 14; ++d) {
    const int dow = CGmtTime(Day(d)).GetDayOfWeek();
    if (dow != 1 && dow != 7 && d != 9) info.m_aRecentTradingDays.Add((DWORD)Day(d));
  }
  return COfflineCalendar(info);
}

// A damaged file may hold any time: one so far away that the difference of the
// two overflows still does not follow, with or without a calendar.
TEST(OfflineMergeTest, TimesTooFarApartToSubtractDoNotFollow) {
  const int64_t farPast = std::numeric_limits<int64_t>::min() + 512;
  const int64_t farFuture = std::numeric_limits<int64_t>::max() - 512;
  const COfflineCalendar calendar = StockCalendar();
  for (const COfflineCalendar* cal : {(const COfflineCalendar*)nullptr, &calendar}) {
    for (E_KLineTypeBase base : {EKTBMinute, EKTBDay, EKTB5Min, EKTBHour}) {
      EXPECT_FALSE(KLineFollows(farPast, MergeAt(0, 10, 0), base, cal)) << base;
      EXPECT_FALSE(KLineFollows(-MergeAt(0, 10, 0), farFuture, base, cal)) << base;
      EXPECT_TRUE(KLineFollows(farFuture, farPast, base, cal)) << base;  // not later: as for any two
    }
    EXPECT_FALSE(TickFollows(farPast, MergeAt(0, 10, 0), cal));
    EXPECT_FALSE(TickFollows(-MergeAt(0, 10, 0), farFuture, cal));
  }
}

// Two times a minute apart at the very ends of the range: the calendar's day
// walk starts a day before and ends two days after them.
TEST(OfflineMergeTest, TimesAtTheEndsOfTheRangeAreNeverOpenTime) {
  const COfflineCalendar calendar = StockCalendar();
  const int64_t lo = std::numeric_limits<int64_t>::min() + 10, hi = std::numeric_limits<int64_t>::max() - 70;
  EXPECT_GT(calendar.OpenSeconds(lo, lo + 60, 60), 60);
  EXPECT_GT(calendar.OpenSeconds(hi, hi + 60, 60), 60);
  EXPECT_GT(calendar.TradingDays(lo, lo + 60, 1), 1);
  EXPECT_GT(calendar.TradingDays(hi, hi + 60, 1), 1);
  EXPECT_FALSE(KLineFollows(hi, hi + 60, EKTBMinute, &calendar));
  EXPECT_FALSE(TickFollows(lo, lo + 60, &calendar));
}

struct KLineCase {
  const char* what;
  E_OffKLineType root;
  E_KLineTypeBase base;
  std::vector<int64_t> stored, block;
  bool withCalendar;
  std::vector<int64_t> expected;
  bool changed;
};

std::vector<int64_t> Minutes(int day, int h, int m0, int m1) {
  std::vector<int64_t> v;
  for (int m = m0; m <= m1; ++m) v.push_back(MergeAt(day, h, m));
  return v;
}

CArray<CKLine> ToBars(const std::vector<int64_t>& times) {
  CArray<CKLine> a;
  for (int64_t t : times) a.Add(Bar(t));
  return a;
}

TEST(OfflineMergeTest, KLineBlocks) {
  const auto r930_940 = Minutes(0, 9, 30, 40);
  auto r930_944 = Minutes(0, 9, 30, 44);
  const std::vector<int64_t> monFri = {Day(0), Day(1), Day(2), Day(3), Day(4)};
  const KLineCase cases[] = {
      {"empty store takes the block", EOKTIndexData, EKTBDay, {}, {Day(0), Day(1)}, false, {Day(0), Day(1)}, true},
      {"next Monday after Friday is appended", EOKTIndexData, EKTBDay, monFri, {Day(7)}, false,
       {Day(0), Day(1), Day(2), Day(3), Day(4), Day(7)}, true},
      {"a later block after missing days is appended too", EOKTIndexData, EKTBDay, monFri, {Day(10), Day(11)}, true,
       {Day(0), Day(1), Day(2), Day(3), Day(4), Day(10), Day(11)}, true},
      {"the day before the first bar goes in front", EOKTIndexData, EKTBDay, {Day(2), Day(3)}, {Day(1)}, false,
       {Day(1), Day(2), Day(3)}, true},
      {"two days before is ignored", EOKTIndexData, EKTBDay, {Day(2), Day(3)}, {Day(0)}, false, {Day(2), Day(3)},
       false},
      {"Friday before Monday goes in front by the calendar", EOKTIndexData, EKTBDay, {Day(7), Day(8)}, {Day(4)}, true,
       {Day(4), Day(7), Day(8)}, true},
      {"Thursday before Monday misses Friday", EOKTIndexData, EKTBDay, {Day(7), Day(8)}, {Day(3)}, true,
       {Day(7), Day(8)}, false},
      {"Tuesday before Thursday over a holiday", EOKTIndexData, EKTBDay, {Day(10)}, {Day(8)}, true, {Day(8), Day(10)},
       true},
      {"morning before afternoon over the lunch break", EOKTIndexData, EKTBMinute, Minutes(0, 13, 1, 3),
       Minutes(0, 11, 28, 30), true,
       {MergeAt(0, 11, 28), MergeAt(0, 11, 29), MergeAt(0, 11, 30), MergeAt(0, 13, 1), MergeAt(0, 13, 2), MergeAt(0, 13, 3)}, true},
      {"without a calendar the lunch break is a gap", EOKTIndexData, EKTBMinute, Minutes(0, 13, 1, 3),
       Minutes(0, 11, 28, 30), false, Minutes(0, 13, 1, 3), false},
      {"five-minute bars: one bar earlier goes in front", EOKTIndexData, EKTB5Min,
       {MergeAt(0, 10, 0), MergeAt(0, 10, 5)}, {MergeAt(0, 9, 55)}, false, {MergeAt(0, 9, 55), MergeAt(0, 10, 0), MergeAt(0, 10, 5)}, true},
      {"five-minute bars: one bar later is appended", EOKTIndexData, EKTB5Min, {MergeAt(0, 10, 0), MergeAt(0, 10, 5)},
       {MergeAt(0, 10, 10)}, false, {MergeAt(0, 10, 0), MergeAt(0, 10, 5), MergeAt(0, 10, 10)}, true},
      {"hour bars: one bar earlier goes in front", EOKTVipData, EKTBHour, {MergeAt(0, 11, 30), MergeAt(0, 14, 0), MergeAt(0, 15, 0)},
       {MergeAt(0, 10, 30)}, false, {MergeAt(0, 10, 30), MergeAt(0, 11, 30), MergeAt(0, 14, 0), MergeAt(0, 15, 0)}, true},
      {"hour bars: overnight by the calendar", EOKTIndexData, EKTBHour, {MergeAt(1, 10, 30)}, {MergeAt(0, 15, 0)}, true,
       {MergeAt(0, 15, 0), MergeAt(1, 10, 30)}, true},
      {"month bars follow month by month", EOKTIndexData, EKTBMonth, {Gmt(2024, 3, 1)}, {Gmt(2024, 2, 1)}, false,
       {Gmt(2024, 2, 1), Gmt(2024, 3, 1)}, true},
      {"vipdata: overlap replaced, block appended, newest bar dropped", EOKTVipData, EKTBMinute, r930_940,
       Minutes(0, 9, 38, 45), false, r930_944, true},
      {"a block with nothing stored inside is inserted", EOKTIndexData, EKTBMinute,
       {MergeAt(0, 9, 30), MergeAt(0, 9, 31), MergeAt(0, 9, 33)}, {MergeAt(0, 9, 32)}, false,
       {MergeAt(0, 9, 30), MergeAt(0, 9, 31), MergeAt(0, 9, 32), MergeAt(0, 9, 33)}, true},
      {"offlinedata inserts by range", EOKTOfflineData, EKTBMinute, {MergeAt(0, 9, 30), MergeAt(0, 9, 31), MergeAt(0, 9, 33)},
       {MergeAt(0, 9, 32)}, false, {MergeAt(0, 9, 30), MergeAt(0, 9, 31), MergeAt(0, 9, 32), MergeAt(0, 9, 33)}, true},
      {"offlinedata: far before is put in front", EOKTOfflineData, EKTBDay, {Day(7)}, {Day(0)}, false,
       {Day(0), Day(7)}, true},
      {"offlinedata: far after is appended", EOKTOfflineData, EKTBDay, {Day(0)}, {Day(9)}, false, {Day(0), Day(9)},
       true},
      {"offlinedata: a covering block replaces all", EOKTOfflineData, EKTBDay, {Day(1), Day(2)}, {Day(0), Day(3)},
       false, {Day(0), Day(3)}, true},
      {"offlinedata: a block out of order is refused", EOKTOfflineData, EKTBDay, {Day(0), Day(1), Day(2), Day(3)},
       {Day(3), Day(1)}, false, {Day(0), Day(1), Day(2), Day(3)}, false},
      {"a block out of order is ignored", EOKTIndexData, EKTBDay, {Day(0)}, {Day(2), Day(1)}, false, {Day(0)}, false},
      {"another root kind is not merged", (E_OffKLineType)7, EKTBDay, {Day(0)}, {Day(1)}, false, {Day(0)}, false},
      {"an unknown base type places no block outside", EOKTIndexData, (E_KLineTypeBase)5, {Day(0)}, {Day(1)}, false,
       {Day(0)}, false},
      {"an empty block changes nothing", EOKTOfflineData, EKTBDay, {Day(0)}, {}, false, {Day(0)}, false},
  };
  const COfflineCalendar calendar = StockCalendar();
  for (const KLineCase& c : cases) {
    CArray<CKLine> series = ToBars(c.stored);
    const bool changed = MergeKLines(series, ToBars(c.block), c.base, c.root, c.withCalendar ? &calendar : nullptr);
    EXPECT_EQ(Times(series), c.expected) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
}

TEST(OfflineMergeTest, OverlapReplacesAndSameBlockChangesNothing) {
  CArray<CKLine> series = BarRun(MergeAt(0, 9, 31), 60, 10, 10.f);
  const CArray<CKLine> block = BarRun(MergeAt(0, 9, 33), 60, 3, 11.f);
  ASSERT_TRUE(MergeKLines(series, block, EKTBMinute, EOKTIndexData, nullptr));
  ASSERT_EQ(series.GetSize(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(series[i].m_fPriceClose, i >= 2 && i <= 4 ? 11.f : 10.f) << i;
  EXPECT_FALSE(MergeKLines(series, block, EKTBMinute, EOKTIndexData, nullptr));
  // offlinedata likewise: the same bars again are no change (and no rewrite of the file)
  CArray<CKLine> kept = BarRun(MergeAt(0, 9, 31), 60, 10, 10.f);
  ASSERT_TRUE(MergeKLines(kept, block, EKTBMinute, EOKTOfflineData, nullptr));
  EXPECT_FALSE(MergeKLines(kept, block, EKTBMinute, EOKTOfflineData, nullptr));
  EXPECT_EQ(kept.GetSize(), 10);

  // vipdata: the second write finds the series a bar short and rewrites it
  CArray<CKLine> vip;
  const CArray<CKLine> day = BarRun(MergeAt(0, 9, 31), 60, 5);
  ASSERT_TRUE(MergeKLines(vip, day, EKTBMinute, EOKTVipData, nullptr));
  EXPECT_EQ(vip.GetSize(), 4);
  EXPECT_TRUE(MergeKLines(vip, day, EKTBMinute, EOKTVipData, nullptr));
  EXPECT_EQ(vip.GetSize(), 4);

  // vipdata: corrections of a bar in the middle keep every bar
  CArray<CKLine> ten = BarRun(MergeAt(0, 9, 31), 60, 10, 10.f);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(MergeKLines(ten, BarRun(MergeAt(0, 9, 35), 60, 1, 10.f + k), EKTBMinute, EOKTVipData, nullptr)) << k;
    ASSERT_EQ(ten.GetSize(), 10) << k;
    EXPECT_EQ(ten[4].m_fPriceClose, 10.f + k);
  }
}

struct TickCase {
  const char* what;
  std::vector<CTick> stored, block;
  std::vector<std::pair<uint32_t, float>> expected;  // milliseconds (+1000 per second after 10:00:05), price
  bool changed;
};

TEST(OfflineMergeTest, TickBlocks) {
  const int64_t s5 = MergeAt(0, 10, 0, 5);
  auto T = [&](int sec, uint32_t ms, uint32_t order = 0, float price = 10.f) {
    return Tick(s5 + sec, ms, order, price);
  };
  const TickCase cases[] = {
      {"a second later is appended", {T(0, 100), T(0, 300)}, {T(1, 0)}, {{100, 10}, {300, 10}, {1000, 10}}, true},
      {"two seconds later is appended, nothing is lost", {T(0, 100), T(0, 300)}, {T(2, 0)},
       {{100, 10}, {300, 10}, {2000, 10}}, true},
      {"directly before goes in front", {T(1, 0)}, {T(0, 300)}, {{300, 10}, {1000, 10}}, true},
      {"further before is ignored", {T(3, 0)}, {T(0, 300)}, {{3000, 10}}, false},
      {"equal seconds are ordered by milliseconds and order number",
       {T(0, 100, 0), T(0, 100, 1), T(0, 200, 0)}, {T(0, 100, 1, 11.f)}, {{100, 10}, {100, 11}, {200, 10}}, true},
      {"a trade between two of one millisecond is inserted", {T(0, 100, 0), T(0, 100, 2)}, {T(0, 100, 1, 12.f)},
       {{100, 10}, {100, 12}, {100, 10}}, true},
      {"the same ticks again change nothing", {T(0, 100), T(0, 200)}, {T(0, 100), T(0, 200)},
       {{100, 10}, {200, 10}}, false},
  };
  for (const TickCase& c : cases) {
    CArray<CTick> series, block;
    for (const CTick& t : c.stored) series.Add(t);
    for (const CTick& t : c.block) block.Add(t);
    EXPECT_EQ(MergeTicks(series, block, nullptr), c.changed) << c.what;
    std::vector<std::pair<uint32_t, float>> got;
    for (const CTick& t : series)
      got.push_back({(uint32_t)(t.m_TimeCurrent.m_time.GetTime() - s5) * 1000 + t.m_TimeCurrent.m_milliseconds,
                     t.m_fPriceNew});
    EXPECT_EQ(got, c.expected) << c.what;
  }
  // the order numbers are kept in place
  CArray<CTick> series, block;
  series.Add(T(0, 100, 0));
  series.Add(T(0, 100, 2));
  block.Add(T(0, 100, 1));
  MergeTicks(series, block, nullptr);
  ASSERT_EQ(series.GetSize(), 3);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(series[i].m_TimeCurrent.m_subOrder, i);
}

}  // namespace
