/*
 * Checks how CMerchKLineNode cuts a trading day into chunks of n minutes and how it merges short
 * bars into longer ones. The parameter rows pin the chunk borders through GetKLineTimeByMinute,
 * and the CombinMinuteN tests then rely on the same borders when bars are folded and stamped.
 * CombinWeek, CombinMonthN and CombinDayN get the same treatment with daily bars. Volume is the
 * common witness: the test bars carry a known volume, so the sum in a merged bar tells how many
 * bars went into it.
 */
#include "MerchKLineNode.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modeltest;

namespace {

const int64_t KDay = Gmt(2024, 3, 5);  // a Tuesday

// The input of one lookup and the borders it should give. A border may lie beyond 86400, because a
// trading day can end on the next morning.
struct ChunkCase {
  long n;
  int minuteOfTime;  // minutes after midnight
  int second;
  int64_t start;     // seconds after midnight, -1: no chunk
  int64_t end;
};

class GetKLineTimeByMinuteTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(GetKLineTimeByMinuteTest, FindsTheChunkOfTheMinute) {
  const ChunkCase& c = GetParam();
  // Both begin at 1 so that the zeros expected after a failure must have been written by the call.
  unsigned int start = 1, end = 1;
  const unsigned long ok = CMerchKLineNode::GetKLineTimeByMinute(
      KStockDayStart, StockSessions(), (unsigned int)(KDay + c.minuteOfTime * 60 + c.second), c.n, start, end);
  if (c.start < 0) {
    EXPECT_EQ(ok, 0u);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    return;
  }
  ASSERT_EQ(ok, 1u);
  EXPECT_EQ((int64_t)start - KDay, c.start);
  EXPECT_EQ((int64_t)end - KDay, c.end);
}

// The last chunk of a day reaches to the second before the next trading day begins: 86400 + 28800
// - 1 = 115199 seconds from KDay.
const int64_t KDayEnd = 86400 + 480 * 60 - 1;  // 07:59:59 the next morning

// An ordinary chunk ends at the start of its last minute, so 09:31 with n = 5 gives 09:30 to
// 09:34:00. A chunk that ends with a session is stretched to the second before the next opening,
// which gives times in the break a place. Chunks count trading minutes: with 45, 11:00 to 11:29
// gives 30 of them and 13:00 to 13:14 the other 15. With 7, the 120 minutes of the morning hold 17
// whole chunks (119), so 11:29 is joined by the six minutes 13:00 to 13:05.
INSTANTIATE_TEST_SUITE_P(
    StockSessions, GetKLineTimeByMinuteTest,
    ::testing::Values(
        // 11:29:40 and 12:10 both fall into [11:25, 12:59:59]
        ChunkCase{5, Minute(11, 29), 40, Minute(11, 25) * 60, Minute(13, 0) * 60 - 1},
        ChunkCase{5, Minute(12, 10), 0, Minute(11, 25) * 60, Minute(13, 0) * 60 - 1},
        ChunkCase{5, Minute(9, 31), 0, Minute(9, 30) * 60, Minute(9, 34) * 60},
        ChunkCase{5, Minute(13, 0), 0, Minute(13, 0) * 60, Minute(13, 4) * 60},
        ChunkCase{5, Minute(15, 10), 0, Minute(14, 55) * 60, KDayEnd},
        ChunkCase{1, Minute(10, 0), 30, Minute(10, 0) * 60, Minute(10, 0) * 60},
        // 45-minute chunks: the third runs from 11:00 to the start of 13:14
        ChunkCase{45, Minute(9, 30), 0, Minute(9, 30) * 60, Minute(10, 14) * 60},
        ChunkCase{45, Minute(11, 10), 0, Minute(11, 0) * 60, Minute(13, 14) * 60},
        ChunkCase{45, Minute(12, 30), 0, Minute(11, 0) * 60, Minute(13, 14) * 60},
        ChunkCase{45, Minute(13, 14), 0, Minute(11, 0) * 60, Minute(13, 14) * 60},
        ChunkCase{45, Minute(13, 15), 0, Minute(13, 15) * 60, Minute(13, 59) * 60},
        // 7-minute chunks: one minute left before the break continues after it
        ChunkCase{7, Minute(11, 29), 0, Minute(11, 29) * 60, Minute(13, 5) * 60},
        ChunkCase{7, Minute(12, 0), 0, Minute(11, 29) * 60, Minute(13, 5) * 60},
        // the whole day in one chunk
        ChunkCase{240, Minute(10, 0), 0, Minute(9, 30) * 60, KDayEnd},
        ChunkCase{240, Minute(14, 59), 0, Minute(9, 30) * 60, KDayEnd},
        // before the first open, and no chunk size
        ChunkCase{5, Minute(9, 29), 59, -1, -1}, ChunkCase{5, Minute(8, 0), 0, -1, -1},
        ChunkCase{0, Minute(10, 0), 0, -1, -1}));

TEST(GetKLineTimeByMinuteTest, NullMerchFails) {
  unsigned int start = 7, end = 7;
  // 36000 seconds is 10:00, well inside the morning session, so the missing merch is what makes
  // the lookup fail.
  EXPECT_EQ(CMerchKLineNode::GetKLineTimeByMinute(nullptr, (unsigned int)KDay + 36000, 5, start, end), 0u);
  EXPECT_EQ(start, 0u);
}

std::vector<int64_t> Stamps(const CArray<CKLine>& bars) {
  std::vector<int64_t> out;
  for (INT_PTR i = 0; i < bars.GetSize(); ++i) out.push_back(bars[i].m_TimeCurrent.GetTime() - KDay);
  return out;
}

std::vector<int64_t> AtMinutes(std::initializer_list<int> minutes) {
  std::vector<int64_t> out;
  for (int m : minutes) out.push_back((int64_t)m * 60);
  return out;
}

struct MinuteMergeCase {
  long n;
  // The full list of stamps, or with ten or fewer entries just the leading ones.
  std::vector<int64_t> stamps;
};

class CombinMinuteNWithMerchTest : public ::testing::TestWithParam<MinuteMergeCase> {};

TEST_P(CombinMinuteNWithMerchTest, StampsTheEndOfEachChunk) {
  CTestMarket market;
  CArray<CKLine> in = StockMinuteBars(2024, 3, 5), out;
  // The input bars carry the minute they end at, 09:31 to 11:30 and 13:01 to 15:00. The merge
  // therefore has to put the bar stamped 11:30 into the chunk that ends there.
  ASSERT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, GetParam().n, in, out), 1u);
  const std::vector<int64_t> stamps = Stamps(out);
  const std::vector<int64_t>& want = GetParam().stamps;
  // Short lists are compared as a prefix. With n = 45 the row names five stamps, while 240 minutes
  // make five full chunks (225) and a sixth of 15 minutes. The volume sum below still counts that
  // last one.
  if (want.size() > 10) {
    EXPECT_EQ(stamps, want);
  } else {
    ASSERT_GE(stamps.size(), want.size());
    EXPECT_EQ(std::vector<int64_t>(stamps.begin(), stamps.begin() + want.size()), want);
  }
  // the volumes of all 240 minutes are kept
  float volume = 0;
  for (INT_PTR i = 0; i < out.GetSize(); ++i) volume += out[i].m_fVolume;
  EXPECT_FLOAT_EQ(volume, 240.f);
}

std::vector<int64_t> FiveMinuteStamps() {
  std::vector<int64_t> out;
  // 575 is 09:35 and 690 is 11:30; 785 is 13:05 and 900 is 15:00. That makes 24 stamps per
  // session, 48 in all, so this list is compared in full.
  for (int m = 575; m <= 690; m += 5) out.push_back(m * 60);
  for (int m = 785; m <= 900; m += 5) out.push_back(m * 60);
  return out;
}

// A merged bar is stamped one minute after the start of its chunk's last minute: 09:30 to 10:14
// gives 10:15. A chunk that ends with a session takes the session's close, 11:30, and not the
// border stretched to 13:00.
INSTANTIATE_TEST_SUITE_P(
    StockDay, CombinMinuteNWithMerchTest,
    ::testing::Values(MinuteMergeCase{240, AtMinutes({Minute(15, 0)})},
                      MinuteMergeCase{60, AtMinutes({Minute(10, 30), Minute(11, 30), Minute(14, 0), Minute(15, 0)})},
                      MinuteMergeCase{5, FiveMinuteStamps()},
                      // the chunk 11:00-13:14 spans the break and is stamped 13:15
                      MinuteMergeCase{45, AtMinutes({Minute(10, 15), Minute(11, 0), Minute(13, 15), Minute(14, 0),
                                                     Minute(14, 45)})}));

TEST(CombinMinuteNTest, FiveBarsMakeOneStampedAtTheEnd) {
  CTestMarket market;
  CArray<CKLine> in, out;
  // The prices run from 11 to 15 (571 % 10 is 1), so open and close identify the first and the
  // last bar. The extremes are planted in the middle bars, where neither end could supply them.
  for (int m = 571; m <= 575; ++m) in.Add(Bar(KDay + m * 60, 10.f + m % 10, 2.f));
  in[2].m_fPriceHigh = 20.f;
  in[3].m_fPriceLow = 5.f;
  ASSERT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, 5, in, out), 1u);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0].m_TimeCurrent.GetTime(), KDay + Minute(9, 35) * 60);
  EXPECT_FLOAT_EQ(out[0].m_fPriceOpen, in[0].m_fPriceOpen);
  EXPECT_FLOAT_EQ(out[0].m_fPriceClose, in[4].m_fPriceClose);
  EXPECT_FLOAT_EQ(out[0].m_fPriceHigh, 20.f);
  EXPECT_FLOAT_EQ(out[0].m_fPriceLow, 5.f);
  EXPECT_FLOAT_EQ(out[0].m_fVolume, 10.f);

  // a lone bar at the chunk's start keeps its stamp
  CArray<CKLine> lone;
  lone.Add(Bar(KDay + Minute(9, 30) * 60, 10.f));
  // out still holds the bar of the merge above, so a size of 1 also shows that it was replaced and
  // not added to.
  ASSERT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, 5, lone, out), 1u);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0].m_TimeCurrent.GetTime(), KDay + Minute(9, 30) * 60);
}

// This overload takes the day's start and the sessions in place of a merch, and leaves the time of
// the first bar on the group. 240 / 30 gives 8 bars, four per session, so index 4 is the first
// after the break.
TEST(CombinMinuteNTest, PlainFormKeepsTheFirstBarTime) {
  CArray<CKLine> in = StockMinuteBars(2024, 3, 5), out;
  // bars stamped with their start minute: 09:30 .. 11:29, 13:00 .. 14:59
  for (INT_PTR i = 0; i < in.GetSize(); ++i) in[i].m_TimeCurrent = CGmtTime(in[i].m_TimeCurrent.GetTime() - 60);
  ASSERT_EQ(CMerchKLineNode::CombinMinuteN(KStockDayStart, StockSessions(), 30, in, out), 1u);
  ASSERT_EQ(out.GetSize(), 8);
  EXPECT_EQ(out[0].m_TimeCurrent.GetTime(), KDay + Minute(9, 30) * 60);
  EXPECT_EQ(out[4].m_TimeCurrent.GetTime(), KDay + Minute(13, 0) * 60);
  EXPECT_FLOAT_EQ(out[7].m_fVolume, 30.f);
}

TEST(CombinMinuteNTest, BarsOutsideTheTradingDayAreDropped) {
  CArray<CKLine> in, out;
  in.Add(Bar(KDay + Minute(8, 10) * 60, 9.f));  // before the open: skipped
  in.Add(Bar(KDay + Minute(9, 31) * 60, 10.f));
  in.Add(Bar(KDay + Minute(9, 32) * 60, 11.f));
  ASSERT_EQ(CMerchKLineNode::CombinMinuteN(KStockDayStart, StockSessions(), 5, in, out), 1u);
  ASSERT_EQ(out.GetSize(), 1);
  // Had the bar of 08:10 been folded in, the volume would be 3.
  EXPECT_FLOAT_EQ(out[0].m_fVolume, 2.f);
}

// 14:51 is trading minute 231 = 33 * 7, so a chunk starts there. It is stamped 14:58 and takes the
// eight bars 14:51 to 14:58, the one on its start border included; 14:59 and 15:00 are left for
// the chunk that fails. The call returns 0 yet keeps the finished bar, so a caller must go by the
// result and not by the size of the output.
TEST(CombinMinuteNTest, AFailedMergeLeavesNoZeroBars) {
  // a day that ends one minute after its close: the stamp of the last,
  // two-minute chunk of seven falls outside it
  CTestMarket market(900 - 1439);
  CArray<CKLine> in, out;
  for (int m = Minute(14, 51); m <= Minute(15, 0); ++m) in.Add(Bar(KDay + m * 60, 10.f));
  EXPECT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, 7, in, out), 0u);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0].m_TimeCurrent.GetTime(), KDay + Minute(14, 58) * 60);
  EXPECT_FLOAT_EQ(out[0].m_fVolume, 8.f);
}

TEST(CombinMinuteNTest, AnOutputThatHeldBarsIsOverwrittenWhole) {
  CTestMarket market;
  const CArray<CKLine> in = StockMinuteBars(2024, 3, 5);
  for (long n : {5L, 45L, 240L}) {
    // inPlace is both source and target of its merge, so no bar may be overwritten before it has
    // been read. fresh is the yardstick for the other two.
    CArray<CKLine> fresh, reused, inPlace = in;
    ASSERT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, n, in, fresh), 1u);
    for (int i = 0; i < 300; ++i) reused.Add(Bar(KDay + i, 99.f, 7.f));  // more bars than any merge gives
    ASSERT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, n, in, reused), 1u);
    ASSERT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, n, inPlace, inPlace), 1u);
    for (const CArray<CKLine>* got : {&reused, &inPlace}) {
      ASSERT_EQ(got->GetSize(), fresh.GetSize()) << n;
      for (INT_PTR i = 0; i < fresh.GetSize(); ++i) {
        EXPECT_EQ((*got)[i].m_TimeCurrent, fresh[i].m_TimeCurrent) << n << " bar " << i;
        EXPECT_FLOAT_EQ((*got)[i].m_fVolume, fresh[i].m_fVolume) << n << " bar " << i;
      }
    }
  }
}

// The failures differ: a chunk size of 0 empties the output, a null merch leaves it alone. Empty
// input is a success that empties the output, which the bar left over from the null call makes
// visible.
TEST(CombinMinuteNTest, NoChunkSizeOrNoMerch) {
  CTestMarket market;
  CArray<CKLine> in = StockMinuteBars(2024, 3, 5), out;
  out.Add(Bar(KDay, 1.f));
  EXPECT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, 0, in, out), 0u);
  EXPECT_EQ(out.GetSize(), 0);
  out.Add(Bar(KDay, 1.f));
  EXPECT_EQ(CMerchKLineNode::CombinMinuteN(nullptr, 5, in, out), 0u);
  EXPECT_EQ(out.GetSize(), 1);  // left untouched
  CArray<CKLine> empty;
  EXPECT_EQ(CMerchKLineNode::CombinMinuteN(market.m_pMerch, 5, empty, out), 1u);
  EXPECT_EQ(out.GetSize(), 0);
}

CArray<CKLine> DayBars(std::initializer_list<int64_t> days) {
  CArray<CKLine> bars;
  float price = 10.f;
  // The price rises by one per day, so the close of a merged bar tells which day came last.
  for (int64_t d : days) bars.Add(Bar(d, price += 1.f));
  return bars;
}

// 2024-03-06 is a Wednesday and 03-11 a Monday, where the new week begins. The stamp is the first
// day present, not the Monday of its week.
TEST(CombinWeekTest, WednesdayToTuesdayGivesTwoWeeks) {
  CArray<CKLine> in = DayBars({Gmt(2024, 3, 6), Gmt(2024, 3, 7), Gmt(2024, 3, 8), Gmt(2024, 3, 11),
                               Gmt(2024, 3, 12)}),
                 out;
  ASSERT_EQ(CMerchKLineNode::CombinWeek(in, out), 1u);
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_EQ(out[0].m_TimeCurrent.GetTime(), Gmt(2024, 3, 6));
  EXPECT_EQ(out[1].m_TimeCurrent.GetTime(), Gmt(2024, 3, 11));
  EXPECT_FLOAT_EQ(out[0].m_fVolume, 3.f);
  EXPECT_FLOAT_EQ(out[0].m_fPriceClose, in[2].m_fPriceClose);
  EXPECT_FLOAT_EQ(out[1].m_fVolume, 2.f);
}

// 03-10 and 03-11 are neighbours but fall into two weeks. 03-25 is two weeks further on, and the
// week of 03-18 without bars gets none in the output.
TEST(CombinWeekTest, SundayBelongsToTheWeekBefore) {
  CArray<CKLine> in = DayBars({Gmt(2024, 3, 10), Gmt(2024, 3, 11), Gmt(2024, 3, 25)}), out;
  ASSERT_EQ(CMerchKLineNode::CombinWeek(in, out), 1u);
  EXPECT_EQ(out.GetSize(), 3);
}

// Input has to rise in time. When 03-01 stops the merge, the week of 03-13 is complete and stays,
// while the week of 03-20 is still open and is left out.
TEST(CombinWeekTest, AnEarlierBarFailsWithoutZeroBars) {
  CArray<CKLine> in = DayBars({Gmt(2024, 3, 13), Gmt(2024, 3, 20), Gmt(2024, 3, 1)}), out;
  EXPECT_EQ(CMerchKLineNode::CombinWeek(in, out), 0u);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0].m_TimeCurrent.GetTime(), Gmt(2024, 3, 13));
}

struct MonthCase {
  long n;
  std::vector<int64_t> in;
  std::vector<int64_t> stamps;
};

class CombinMonthNTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(CombinMonthNTest, GroupsCalendarMonths) {
  CArray<CKLine> in, out;
  for (int64_t t : GetParam().in) in.Add(Bar(t, 10.f));
  ASSERT_EQ(CMerchKLineNode::CombinMonthN(in, GetParam().n, out), 1u);
  std::vector<int64_t> stamps;
  for (INT_PTR i = 0; i < out.GetSize(); ++i) stamps.push_back(out[i].m_TimeCurrent.GetTime());
  EXPECT_EQ(stamps, GetParam().stamps);
}

// Groups follow the calendar, not the distance between bars: 12-29 and 01-02 are four days apart
// and still fall into two quarters. The stamp is the first bar's day, even if the period began
// earlier.
INSTANTIATE_TEST_SUITE_P(
    Periods, CombinMonthNTest,
    ::testing::Values(
        // quarters: February and March together, April in the next
        MonthCase{3, {Gmt(2024, 2, 15), Gmt(2024, 3, 15), Gmt(2024, 4, 15)}, {Gmt(2024, 2, 15), Gmt(2024, 4, 15)}},
        MonthCase{1, {Gmt(2024, 2, 15), Gmt(2024, 3, 15)}, {Gmt(2024, 2, 15), Gmt(2024, 3, 15)}},
        // years
        MonthCase{12, {Gmt(2023, 1, 3), Gmt(2023, 12, 29), Gmt(2024, 1, 2)}, {Gmt(2023, 1, 3), Gmt(2024, 1, 2)}},
        MonthCase{3, {Gmt(2023, 12, 29), Gmt(2024, 1, 2)}, {Gmt(2023, 12, 29), Gmt(2024, 1, 2)}}));

TEST(CombinDayNTest, OneDayCopiesAndTwoDaysGroupFromTheEpoch) {
  CArray<CKLine> in = DayBars({Gmt(2024, 3, 4), Gmt(2024, 3, 5), Gmt(2024, 3, 6), Gmt(2024, 3, 7)}), out;
  ASSERT_EQ(CMerchKLineNode::CombinDayN(in, 1, out), 1u);
  ASSERT_EQ(out.GetSize(), in.GetSize());
  for (INT_PTR i = 0; i < in.GetSize(); ++i) EXPECT_TRUE(out[i] == in[i]);

  // 19786 / 2 and 19787 / 2 both give 9893, 19788 / 2 gives 9894, so the groups do not depend on
  // the day a series begins.
  ASSERT_EQ(CMerchKLineNode::CombinDayN(in, 2, out), 1u);
  // 2024-03-04 is day 19786 since 1970-01-01: an even day starts a group
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_EQ(out[0].m_TimeCurrent.GetTime(), Gmt(2024, 3, 4));
  EXPECT_EQ(out[1].m_TimeCurrent.GetTime(), Gmt(2024, 3, 6));
  EXPECT_FLOAT_EQ(out[1].m_fVolume, 2.f);
}

// out is given a bar before both calls with period 0, so that a size of 0 proves the clearing. No
// input at all is not an error.
TEST(CombinDayNTest, NoPeriodAndEmptyInput) {
  CArray<CKLine> in = DayBars({Gmt(2024, 3, 4)}), out, empty;
  out.Add(in[0]);
  EXPECT_EQ(CMerchKLineNode::CombinDayN(in, 0, out), 0u);
  EXPECT_EQ(out.GetSize(), 0);
  out.Add(in[0]);
  EXPECT_EQ(CMerchKLineNode::CombinMonthN(in, 0, out), 0u);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(CMerchKLineNode::CombinDayN(empty, 3, out), 1u);
  EXPECT_EQ(CMerchKLineNode::CombinWeek(empty, out), 1u);
  EXPECT_EQ(CMerchKLineNode::CombinMonthN(empty, 3, out), 1u);
  EXPECT_EQ(out.GetSize(), 0);
}

}  // namespace
