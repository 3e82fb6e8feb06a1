/*
 * Checks how a moment is assigned to a trading day, and what follows from that: session times,
 * push cut-off, daily initialization and reference prices. The days are real dates around a
 * weekend, since the hard cases are evening sessions that count for the next trading day and the
 * gap from Friday to Monday. Most tests build a market with sessions in minutes from midnight,
 * list its trading days and compare the answers in absolute GMT seconds. One group uses a merch
 * timetable instead of the market's sessions, and the last test sets day bars against a live
 * quote.
 */
#include "Market.h"

#include "MarketInfo.h"
#include "MerchClientTradeTimeInfo.h"
#include "MerchKLineNode.h"
#include "ModelTestSupport.h"
#include "RealtimePrice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modeltest;

namespace {

// Midnights in GMT. Thursday and Friday are neighbours, Friday and Monday lie three days apart,
// and Monday to Wednesday follow each other.
const int64_t KThu = Gmt(2024, 2, 29), KFri = Gmt(2024, 3, 1), KMon = Gmt(2024, 3, 4), KTue = Gmt(2024, 3, 5),
              KWed = Gmt(2024, 3, 6);
const int64_t KHour = 3600;

// One call with its expected window. The four expected times count only when result is 1.
struct DayTimeCase {
  const char* what;
  long dayStart;
  std::vector<std::pair<int, int>> sessions;
  int64_t t;
  unsigned long result;
  int64_t start, end, firstOpen, lastClose;
};

// A negative day start lies on the evening before: -360 is 18:00. Monday 20:00 is past Monday's
// 18:00 and falls into the window that runs to Tuesday 17:59:59, with Tuesday's sessions. The last
// close includes its whole minute, so 899 ends at 14:59:59. Sessions that open before the day
// start are refused.
TEST(GetDayTimeTest, TradingDayWindows) {
  const DayTimeCase cases[] = {
      {"night: 20:00 belongs to the next day", -360, {{540, 899}}, KMon + 20 * KHour, 1, KMon + 18 * KHour,
       KTue + 18 * KHour - 1, KTue + 9 * KHour, KTue + 899 * 60 + 59},
      {"night: 10:00 belongs to its own day", -360, {{540, 899}}, KMon + 10 * KHour, 1, KMon - 6 * KHour,
       KMon + 18 * KHour - 1, KMon + 9 * KHour, KMon + 899 * 60 + 59},
      {"stock day", 480, {{570, 689}, {780, 899}}, KMon + 12 * KHour, 1, KMon + 8 * KHour, KTue + 8 * KHour - 1,
       KMon + 570 * 60, KMon + 899 * 60 + 59},
      {"first open before the day start", 600, {{570, 689}, {780, 899}}, KMon + 12 * KHour, 0, 0, 0, 0, 0},
      {"no sessions", 0, {}, KMon, 0, 0, 0, 0, 0},
  };
  for (const DayTimeCase& c : cases) {
    CArray<T_OpenCloseTime> sessions;
    for (const auto& [o, cl] : c.sessions) {
      T_OpenCloseTime oc;
      oc.m_iTimeOpen = o;
      oc.m_iTimeClose = cl;
      sessions.Add(oc);
    }
    // Start from 9, so the case without sessions can show that the start is really set to 0.
    unsigned int start = 9, end = 9, open = 9, close = 9;
    EXPECT_EQ(CMarketInfo::GetDayTime(c.dayStart, sessions, (unsigned int)c.t, start, end, open, close), c.result)
        << c.what;
    if (c.result) {
      EXPECT_EQ(start, (unsigned int)c.start) << c.what;
      EXPECT_EQ(end, (unsigned int)c.end) << c.what;
      EXPECT_EQ(open, (unsigned int)c.firstOpen) << c.what;
      EXPECT_EQ(close, (unsigned int)c.lastClose) << c.what;
    } else if (c.sessions.empty()) {
      EXPECT_EQ(start, 0u);
    }
  }
}

TEST(GetCorrectTradeDayTest, GapsAroundTradingDays) {
  CTestMarket market;
  market.SetTradingDays({KFri, KMon, KTue, KWed});
  int index, before, after;
  bool hasBefore, hasAfter;
  // Monday 05:00 counts as Monday, since the time of day drops out. The gap before it covers only
  // the days off between: Saturday and Sunday, 2 * 86400 = 172800.
  EXPECT_EQ(market.m_pMarket->GetCorrectTradeDay(CGmtTime(KMon + 5 * KHour), index, before, after, hasBefore,
                                                 hasAfter),
            1u);
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(hasBefore);
  EXPECT_FALSE(hasAfter);
  EXPECT_EQ(before, 172800);

  EXPECT_EQ(market.m_pMarket->GetCorrectTradeDay(CGmtTime(KFri), index, before, after, hasBefore, hasAfter), 1u);
  EXPECT_TRUE(hasAfter);
  // The gap after a day is the full distance to the next one: Friday to Monday is 3 * 86400 =
  // 259200. The two gaps are thus not measured alike.
  EXPECT_EQ(after, 259200);

  EXPECT_EQ(market.m_pMarket->GetCorrectTradeDay(CGmtTime(KTue), index, before, after, hasBefore, hasAfter), 1u);
  EXPECT_FALSE(hasBefore || hasAfter);
  // the last entry with the day before it
  EXPECT_EQ(market.m_pMarket->GetCorrectTradeDay(CGmtTime(KWed), index, before, after, hasBefore, hasAfter), 0u);
  // The result is 0 here although the day was found, since the last entry has no day after it. The
  // index tells this from a day before the list, which gives 0 and -1.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(market.m_pMarket->GetCorrectTradeDay(CGmtTime(KThu), index, before, after, hasBefore, hasAfter), 0u);
  EXPECT_EQ(index, -1);
}

// A market whose trading day starts at 20:00 the evening before, with a
// night session 21:00-23:29 and day sessions 09:00-11:29 and 13:30-14:59.
struct NightMarket : CTestMarket {
  // -240 is 20:00 of the evening before, and -180 to -31 is 21:00 to 23:29.
  NightMarket() : CTestMarket(-240, Sessions({{-180, -31}, {540, 689}, {810, 899}})) {
    SetTradingDays({KFri, KMon, KTue, KWed});
  }
};

// Monday 21:30 lies after the 20:00 day start and belongs to Tuesday. Its window opens on Monday
// evening and closes on Tuesday at minute 899. The session list holds open and close in turn, so
// three sessions give six entries.
TEST(GetRecentTradingDayTest, EveningBelongsToTheNextTradingDay) {
  NightMarket market;
  CMarketIOCTimeInfo info;
  ASSERT_EQ(market.m_pMarket->GetRecentTradingDay(CGmtTime(KMon + 21 * KHour + 1800), info, *market.m_pMerch), 1u);
  EXPECT_EQ(info.m_TimeInit.m_time.GetTime(), KMon + 20 * KHour);
  EXPECT_EQ(info.m_TimeOpen.m_time.GetTime(), KMon + 21 * KHour);
  EXPECT_EQ(info.m_TimeClose.m_time.GetTime(), KTue + 899 * 60);
  EXPECT_EQ(info.m_TimeClose.m_milliseconds, 999u);
  EXPECT_EQ(info.m_TimeEnd.m_time.GetTime(), KTue + 20 * KHour - 1);
  ASSERT_EQ(info.m_aOCTimes.GetSize(), 6);
  EXPECT_EQ(info.m_aOCTimes[0].GetTime(), KMon + 21 * KHour);
  EXPECT_EQ(info.m_aOCTimes[5].GetTime(), KTue + 899 * 60);

  ASSERT_EQ(market.m_pMarket->GetRecentTradingDay(CGmtTime(KMon + 10 * KHour), info, *market.m_pMerch), 1u);
  // Monday's day starts four hours before its midnight, on Sunday evening. The market's sessions
  // shift by clock time alone and do not reach back over the weekend, unlike the merch timetable
  // tested below.
  EXPECT_EQ(info.m_TimeInit.m_time.GetTime(), KMon - 4 * KHour);
}

TEST(GetRecentTradingDayTest, TheNewestListedDayIsFound) {
  NightMarket market;
  CMarketIOCTimeInfo info;
  // The last listed day has no day after it, yet it must still be found.
  ASSERT_EQ(market.m_pMarket->GetRecentTradingDay(CGmtTime(KWed + 10 * KHour), info, *market.m_pMerch), 1u);
  EXPECT_EQ(info.m_TimeClose.m_time.GetTime(), KWed + 899 * 60);
  ASSERT_EQ(market.m_pMarket->GetRecentTradingDay(CGmtTime(KFri + 10 * KHour), info, *market.m_pMerch), 1u);
  EXPECT_EQ(info.m_TimeClose.m_time.GetTime(), KFri + 899 * 60);
  // before the list
  EXPECT_EQ(market.m_pMarket->GetRecentTradingDay(CGmtTime(KThu), info, *market.m_pMerch), 0u);
}

TEST(GetRecent3TradingDayTest, NeighboursOfADay) {
  CTestMarket market;
  market.SetTradingDays({KFri, KMon, KTue, KWed});
  unsigned long hasPrev, hasCur, hasNext;
  CMarketIOCTimeInfo prev, cur, next;
  // The result is 1 as soon as the days could be looked up; which of the three exist is told by
  // the flags, and they have to be checked before the matching times are used.
  ASSERT_EQ(market.m_pMarket->GetRecent3TradingDay(CGmtTime(KMon + 10 * KHour), hasPrev, prev, hasCur, cur, hasNext,
                                                   next, market.m_pMarket->GetNullMerch()),
            1u);
  EXPECT_TRUE(hasPrev && hasCur && hasNext);
  EXPECT_EQ(prev.m_TimeOpen.m_time.GetTime(), KFri + 570 * 60);
  EXPECT_EQ(cur.m_TimeOpen.m_time.GetTime(), KMon + 570 * 60);
  EXPECT_EQ(next.m_TimeOpen.m_time.GetTime(), KTue + 570 * 60);
  // Both ends of a session count: 570 to 689 and 780 to 899 are 120 minutes each.
  EXPECT_EQ(cur.GetMaxTrendUnitCount(), 240);
  // a Sunday: Friday before it, Monday after it, no current day
  ASSERT_EQ(market.m_pMarket->GetRecent3TradingDay(CGmtTime(KMon - 12 * KHour), hasPrev, prev, hasCur, cur, hasNext,
                                                   next, market.m_pMarket->GetNullMerch()),
            1u);
  // Sunday noon lies in no trading day, so only the neighbours are filled.
  EXPECT_TRUE(hasPrev && !hasCur && hasNext);
  EXPECT_EQ(prev.m_TimeOpen.m_time.GetTime(), KFri + 570 * 60);
  EXPECT_EQ(next.m_TimeOpen.m_time.GetTime(), KMon + 570 * 60);
}

TEST(TradingDayTest, PushesStopFourMinutesAfterTheClose) {
  CTestMarket market;
  market.SetTradingDays({KMon, KTue, KWed});
  CMerch& merch = *market.m_pMerch;
  // The start of the last traded minute, 14:59:00; the four minutes are counted from here.
  const int64_t close = KTue + 899 * 60;
  // Has to come before the quote is set: without one a push is always wanted, however late.
  EXPECT_EQ(merch.DoesNeedPushPrice(CGmtTime(close + 240)), 1u);  // no quote yet
  merch.m_pRealtimePrice = new CRealtimePrice();
  EXPECT_EQ(merch.DoesNeedPushPrice(CGmtTime(close + 180)), 1u);
  // The limit itself is already too late: 239 seconds after the close still passes, 240 does not.
  EXPECT_EQ(merch.DoesNeedPushPrice(CGmtTime(close + 240)), 0u);
  EXPECT_EQ(merch.DoesNeedPushTick(CGmtTime(close + 239)), 1u);
  EXPECT_EQ(merch.DoesNeedPushLevel2(CGmtTime(close + 240)), 0u);
}

// A market needs initializing when it never was, or when the last time lies before the start of
// the current trading day. For Tuesday 10:00 that start is Tuesday 08:00, so Monday 09:00 is too
// old and Tuesday 08:00:05 is recent enough. A day outside the list asks for nothing.
TEST(TradingDayTest, DoesNeedInitialize) {
  CTestMarket market;
  market.SetTradingDays({KMon, KTue, KWed});
  CMarket& m = *market.m_pMarket;
  EXPECT_EQ(m.DoesNeedInitialize(CGmtTime(KTue + 10 * KHour)), 1u);
  m.SetInitialized(1);
  m.m_TimeInit = CGmtTime(KMon + 9 * KHour);
  EXPECT_EQ(m.DoesNeedInitialize(CGmtTime(KTue + 10 * KHour)), 1u);
  m.m_TimeInit = CGmtTime(KTue + 8 * KHour + 5);
  EXPECT_EQ(m.DoesNeedInitialize(CGmtTime(KTue + 10 * KHour)), 0u);
  EXPECT_EQ(m.DoesNeedInitialize(CGmtTime(KThu)), 0u);  // no trading day known
}

// This merch has no timetable of its own, so the market's sessions apply. They come back as
// absolute seconds, not as minutes: for Monday 21:30 the first open is Monday 21:00 and the last
// close lies on Tuesday.
TEST(TradingDayTest, GetOCTimeOfTheMarket) {
  NightMarket market;
  long dayStart;
  CArray<T_OpenCloseTime> sessions;
  ASSERT_EQ(market.m_pMerch->GetOCTime((long)(KMon + 21 * KHour + 1800), dayStart, sessions), 1u);
  EXPECT_EQ(dayStart, KMon + 20 * KHour);
  ASSERT_EQ(sessions.GetSize(), 3);
  EXPECT_EQ(sessions[0].m_iTimeOpen, KMon + 21 * KHour);
  EXPECT_EQ(sessions[2].m_iTimeClose, KTue + 899 * 60);
  ASSERT_EQ(market.m_pMerch->GetOCTime((long)(KMon + 10 * KHour), dayStart, sessions), 1u);
  EXPECT_EQ(dayStart, KMon - 4 * KHour);
}

// A merch timetable whose trading day starts at 21:00 the evening before.
class TimetableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list of timetables is static and outlives a single test. This object is created only for
    // its effect on that list, so it has to come before the table is added; TearDown does the same
    // for the tests that follow.
    CMerchClientTradeTimeInfo reset;
    T_TradeTimeInfo table;
    table.m_iTradeTimeId = 5;
    T_ClientTradeTime day;
    day.m_iWeekDay = 9;
    // -180 is 21:00 of the evening before, the same minute at which the first session opens.
    day.m_iInitMinute = -180;
    day.m_iLastCloseMinute = 899;
    day.m_aOCTimes.Copy(Sessions({{-180, -31}, {540, 899}}));
    table.m_aTradeDays.Add(day);
    CMerchClientTradeTimeInfo::m_aClientTradeTimeInfo.Add(table);
    m_Market.SetTradingDays({KThu, KFri, KMon, KTue});
    // The id links the merch to the table added above; without the match the market's own sessions
    // would be used.
    m_Market.m_pMerch->m_iTradeTimeId = 5;
    m_Market.m_pMerch->m_iTradeTimeMode = 1;
  }
  void TearDown() override { CMerchClientTradeTimeInfo reset; }

  std::vector<int64_t> Times(const CMarketIOCTimeInfo& info) {
    std::vector<int64_t> out;
    for (INT_PTR i = 0; i < info.m_aOCTimes.GetSize(); ++i) out.push_back(info.m_aOCTimes[i].GetTime());
    return out;
  }

  CTestMarket m_Market;
};

// The night part hangs on the previous trading day, not on the previous calendar day. Minute -180
// for Monday therefore means Friday 21:00, and -31 means Friday 23:29, while minutes from 0
// upwards stay on Monday.
TEST_F(TimetableTest, FridayNightBelongsToMonday) {
  CMarketIOCTimeInfo info;
  ASSERT_EQ(m_Market.m_pMarket->GetSpecialTradingDayTime(CGmtTime(KFri + 22 * KHour), info, *m_Market.m_pMerch),
            1u);
  EXPECT_EQ(info.m_TimeInit.m_time.GetTime(), KFri + 21 * KHour);
  EXPECT_EQ(info.m_TimeClose.m_time.GetTime(), KMon + 899 * 60);
  EXPECT_EQ(Times(info), (std::vector<int64_t>{KFri + 21 * KHour, KFri + 23 * KHour + 29 * 60, KMon + 9 * KHour,
                                               KMon + 899 * 60}));
}

// Asked from the other side of the weekend, the answer must be the same trading day with the same
// four times.
TEST_F(TimetableTest, MondayStartsOnFridayEvening) {
  CMarketIOCTimeInfo info;
  ASSERT_EQ(m_Market.m_pMarket->GetSpecialTradingDayTime(CGmtTime(KMon + 10 * KHour), info, *m_Market.m_pMerch),
            1u);
  EXPECT_EQ(info.m_TimeInit.m_time.GetTime(), KFri + 21 * KHour);
  EXPECT_EQ(info.m_TimeOpen.m_time.GetTime(), KFri + 21 * KHour);
  EXPECT_EQ(Times(info), (std::vector<int64_t>{KFri + 21 * KHour, KFri + 23 * KHour + 29 * 60, KMon + 9 * KHour,
                                               KMon + 899 * 60}));
  // the placeholder merch uses the market's sessions
  ASSERT_EQ(m_Market.m_pMarket->GetSpecialTradingDayTime(CGmtTime(KMon + 10 * KHour), info,
                                                         m_Market.m_pMarket->GetNullMerch()),
            1u);
  EXPECT_EQ(info.m_TimeOpen.m_time.GetTime(), KMon + 570 * 60);
}

// Follows one request through its sources. A quote of the same trading day comes first, then the
// last day bar before the day asked for, and for the first bar of the series that bar itself.
// Close and reference start out with different numbers wherever possible, so the source of each
// can be told.
TEST(SpecialDayPriceTest, FromTheQuoteOrTheDayBars) {
  CTestMarket market;
  market.SetTradingDays({KMon, KTue, KWed});
  CMerch& merch = *market.m_pMerch;
  float close, ref, hold;
  // Has to run before the day series is added: with neither a quote nor day bars the result is 0.
  EXPECT_EQ(merch.GetSpecialDayPrice(CGmtTime(KTue + 10 * KHour), close, ref), 0u);  // no day series

  CMerchKLineNode* days = new CMerchKLineNode();
  days->m_eKLineTypeBase = EKTBDay;
  // High 11 and low 9 make the average 10, apart from the close of 10.4, so the two can be told
  // apart below.
  CKLine mon = Bar(KMon, 10.f, 11.f, 9.f, 10.4f, 100.f);
  mon.m_fHold = 55.f;
  days->m_KLines.Add(mon);
  days->m_KLines.Add(Bar(KTue, 10.5f, 12.f, 10.f, 11.f, 100.f));
  merch.m_aKLinesForMerch.Add(days);

  ASSERT_EQ(merch.GetSpecialDayPrice(CGmtTime(KTue + 10 * KHour), close, ref), 1u);
  EXPECT_FLOAT_EQ(close, 10.4f);
  EXPECT_FLOAT_EQ(ref, 10.4f);  // Monday's close: a stock refers to its close, as its quote does
  // The hold comes from the bar before Tuesday as well, Monday's 55.
  ASSERT_EQ(merch.GetSpecialDayHold(CGmtTime(KTue + 10 * KHour), hold), 1u);
  EXPECT_FLOAT_EQ(hold, 55.f);
  // No bar lies before Monday, so its own bar has to serve; its open and its average are both 10.
  ASSERT_EQ(merch.GetSpecialDayPrice(CGmtTime(KMon + 10 * KHour), close, ref), 1u);
  EXPECT_FLOAT_EQ(close, 10.f);
  EXPECT_FLOAT_EQ(ref, 10.f);
  // Wednesday has no bar: Tuesday's close (market type non-zero) and average
  ASSERT_EQ(merch.GetSpecialDayPrice(CGmtTime(KWed + 10 * KHour), close, ref), 1u);
  EXPECT_FLOAT_EQ(close, 11.f);
  EXPECT_FLOAT_EQ(ref, 11.f);
  market.m_pMarket->m_MarketInfo.m_iMarketType = 0;
  // Moves Tuesday's average away from its close of 11, so it shows which of them is used for
  // Wednesday.
  days->m_KLines[1].m_fPriceAvg = 10.8f;
  ASSERT_EQ(merch.GetSpecialDayPrice(CGmtTime(KWed + 10 * KHour), close, ref), 1u);
  EXPECT_FLOAT_EQ(close, 10.8f);
  EXPECT_FLOAT_EQ(ref, 10.8f);
  // a futures market refers to the settlement, the day's average
  ASSERT_EQ(merch.GetSpecialDayPrice(CGmtTime(KTue + 10 * KHour), close, ref), 1u);
  // Tuesday has a bar, so the prices come from Monday's: its close of 10.4, and its average of 10
  // as the reference.
  EXPECT_FLOAT_EQ(close, 10.4f);
  EXPECT_FLOAT_EQ(ref, 10.f);
  market.m_pMarket->m_MarketInfo.m_iMarketType = 22;

  // a quote of the same trading day wins
  CRealtimePrice* quote = new CRealtimePrice();
  // 09:45 lies in the same trading day as the 10:00 asked for. Its values differ from those of the
  // bars, so 9.8, 9.9 and a hold of 7 can only come from the quote.
  quote->m_TimeCurrent = CMsTime(CGmtTime(KTue + 9 * KHour + 45 * 60));
  quote->m_fPricePrevClose = 9.8f;
  quote->m_fPricePrevSettle = 9.9f;
  quote->m_fHoldPrev = 7.f;
  merch.m_pRealtimePrice = quote;
  ASSERT_EQ(merch.GetSpecialDayPrice(CGmtTime(KTue + 10 * KHour), close, ref), 1u);
  EXPECT_FLOAT_EQ(close, 9.8f);
  EXPECT_FLOAT_EQ(ref, 9.9f);
  ASSERT_EQ(merch.GetSpecialDayHold(CGmtTime(KTue + 10 * KHour), hold), 1u);
  EXPECT_FLOAT_EQ(hold, 7.f);
}

}  // namespace
