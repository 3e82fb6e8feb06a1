#include "EtcXmlConfig.h"
#include "GmtTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs a test body in a given zone and puts the previous zone back.
class ZoneTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) m_saved = tz, m_had = true;
    setenv("TZ", GetParam(), 1);
    tzset();
  }
  void TearDown() override {
    if (m_had)
      setenv("TZ", m_saved.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::string m_saved;
  bool m_had = false;
};

TEST_P(ZoneTest, FieldsAreGmtWhateverTheZone) {
  EXPECT_EQ(CGmtTime(1970, 1, 1, 9, 30, 0).GetTime(), 34200);
  EXPECT_EQ(CGmtTime(1970, 1, 0, 0, 0, 0).GetTime(), -86400);
  EXPECT_EQ(CGmtTime(1970, 1, 29, 0, 0, 0).GetTime(), 28 * 86400);

  CGmtTime t(2024, 3, 1, 9, 30, 0, -1);
  EXPECT_EQ(t.GetTime(), 1709285400);
  EXPECT_EQ(t.GetYear(), 2024);
  EXPECT_EQ(t.GetMonth(), 3);
  EXPECT_EQ(t.GetDay(), 1);
  EXPECT_EQ(t.GetHour(), 9);
  EXPECT_EQ(t.GetMinute(), 30);
  EXPECT_EQ(t.GetDayOfWeek(), 6);  // Friday

  // A summer date in a zone with daylight saving still reads as its fields.
  CGmtTime summer(2024, 7, 1, 12, 0, 0, 1);
  EXPECT_EQ(summer.GetHour(), 12);
  EXPECT_EQ(summer.GetDay(), 1);

  struct tm fields = {};
  fields.tm_year = 124, fields.tm_mon = 0, fields.tm_mday = 32;  // 2024-02-01 after normalising
  EXPECT_EQ(gm_mktime(&fields), CGmtTime(2024, 2, 1, 0, 0, 0).GetTime());
  EXPECT_EQ(fields.tm_mon, 1);
  EXPECT_EQ(fields.tm_mday, 1);

  EXPECT_EQ(MaybeFaultTime(CGmtTime(1971, 1, 1, 0, 0, 0)), 1u);
  EXPECT_EQ(MaybeFaultTime(CGmtTime(31536001)), 0u);
  EXPECT_EQ(MaybeFaultTime(CGmtTime(2114380800)), 1u);
  EXPECT_EQ(MaybeFaultTime(CGmtTime(2114380799)), 0u);
}

TEST_P(ZoneTest, LocalDayRangeCoversTheLocalCalendarDay) {
  CGmtTime start, end;
  for (int hour = 0; hour < 24; ++hour) {
    CGmtTime t(2024, 3, 1, hour, 15, 0);
    ASSERT_EQ(GetLocalDayGmtRange(t, start, end), 1u);
    EXPECT_LE(start, t) << hour;
    EXPECT_GE(end, t) << hour;
    EXPECT_EQ((end - start).GetTimeSpan(), 86399);
    struct tm local;
    ASSERT_NE(start.GetLocalTm(&local), nullptr);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneTest, ::testing::Values("UTC", "Asia/Shanghai", "America/New_York", "Asia/Kolkata"));

TEST(GmtTimeTest, ZoneOffsetInWholeHours) {
  struct Case {
    const char* tz;
    long hours;
  } cases[] = {{"UTC", 0}, {"Asia/Shanghai", 8}, {"America/New_York", -5}, {"Asia/Kolkata", 5}};
  for (const Case& c : cases) {
    setenv("TZ", c.tz, 1);
    tzset();
    EXPECT_EQ(GetLocalTimeZone(), c.hours) << c.tz;
  }
  unsetenv("TZ");
  tzset();
}

TEST(GmtTimeTest, UnconvertibleTimesReadAsZeroFields) {
  CGmtTime before(-1);
  EXPECT_EQ(before.GetYear(), 1900);
  EXPECT_EQ(before.GetDay(), 0);
  EXPECT_EQ(before.GetMonth(), 1);
  EXPECT_EQ(before.GetDayOfWeek(), 1);
  EXPECT_EQ(before.GetLocalTm(), nullptr);
  EXPECT_EQ(IsSameDay(CGmtTime(-5), CGmtTime(-100000)), 1u);
  EXPECT_EQ(CGmtTime(40000000000LL).GetYear(), 1900);
}

TEST(GmtTimeTest, Spans) {
  CGmtTimeSpan s(0, 0, 0, -90);
  EXPECT_EQ(s.GetTotalSeconds(), -90);
  EXPECT_EQ(s.GetTotalMinutes(), -1);
  EXPECT_EQ(s.GetMinutes(), -1);
  EXPECT_EQ(s.GetSeconds(), -30);
  EXPECT_EQ(s.GetDays(), 0);

  CGmtTimeSpan d(2, 3, 4, 5);
  EXPECT_EQ(d.GetTimeSpan(), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
  EXPECT_EQ(d.GetDays(), 2);
  EXPECT_EQ(d.GetHours(), 3);
  EXPECT_EQ(d.GetMinutes(), 4);
  EXPECT_EQ(d.GetSeconds(), 5);

  CGmtTime t(1000);
  t += CGmtTimeSpan(60);
  EXPECT_EQ((t - CGmtTime(1000)).GetTimeSpan(), 60);
  EXPECT_TRUE(t > CGmtTime(1000));
}

TEST(GmtTimeTest, MsTimeOrder) {
  CGmtTime t(1709285400);
  EXPECT_LT(CMsTime(t, 999, 0), CMsTime(t + CGmtTimeSpan(1), 0, 0));
  EXPECT_GT(CMsTime(t, 5, 1), CMsTime(t, 5, 0));
  EXPECT_NE(CMsTime(t, 5, 1), CMsTime(t, 5, 0));
  EXPECT_EQ(CMsTime(t, 5, 1), CMsTime(t, 5, 1));
  EXPECT_EQ(MaybeFaultTime(CMsTime(t, 1000, 0)), 1u);
  EXPECT_EQ(MaybeFaultTime(CMsTime(t, 999, 0)), 0u);
  CMsTime zero(t);
  EXPECT_EQ(zero.m_milliseconds, 0u);
  EXPECT_EQ(zero.m_subOrder, 0u);
}

TEST(GmtTimeTest, CalendarComparisons) {
  auto T = [](int h, int m, int s) { return CGmtTime(2024, 3, 4, h, m, s); };  // a Monday
  EXPECT_EQ(IsSame5Min(T(10, 4, 59), T(10, 5, 0)), 0u);
  EXPECT_EQ(IsSame5Min(T(10, 5, 0), T(10, 9, 59)), 1u);
  EXPECT_EQ(IsSameMinute(T(10, 5, 0), T(10, 5, 59)), 1u);
  EXPECT_EQ(IsSameHour(T(10, 0, 0), T(11, 0, 0)), 0u);
  EXPECT_EQ(IsSameMonth(CGmtTime(2024, 3, 1, 0, 0, 0), CGmtTime(2024, 3, 31, 0, 0, 0)), 1u);
  EXPECT_EQ(IsSameYear(CGmtTime(2024, 1, 1, 0, 0, 0), CGmtTime(2025, 1, 1, 0, 0, 0)), 0u);

  CGmtTime sunday(2024, 3, 3, 0, 0, 0), saturday(2024, 3, 9, 0, 0, 0), nextSunday(2024, 3, 10, 0, 0, 0);
  EXPECT_EQ(IsSameWeek(sunday, saturday), 1u);
  EXPECT_EQ(IsSameWeek(saturday, sunday), 1u);
  EXPECT_EQ(IsSameWeek(saturday, nextSunday), 0u);
  EXPECT_EQ(IsSameWeek(T(23, 0, 0), CGmtTime(2024, 3, 5, 1, 0, 0)), 0u);

  CGmtTime c = T(10, 5, 37);
  SaveMinute(c);
  EXPECT_EQ(c, T(10, 5, 0));
  SaveDay(c);
  EXPECT_EQ(c, T(0, 0, 0));
  SaveDay(c);
  EXPECT_EQ(c, T(0, 0, 0));
  for (int64_t outside : {int64_t(-90000), int64_t(40000000000)}) {  // no calendar day: unchanged
    CGmtTime o(outside);
    SaveDay(o);
    EXPECT_EQ(o.GetTime(), outside);
  }

  EXPECT_EQ(CompareByDay(86399, 86400), -1);
  EXPECT_EQ(CompareByDay(86400, 86399), 1);
  EXPECT_EQ(CompareByDay(0, 86399), 0);
}

TEST(GmtTimeTest, FaultPrices) {
  EXPECT_EQ(MaybeFaultPrice(0.0f), 0u);
  EXPECT_EQ(MaybeFaultPrice(9999999.0f), 0u);
  EXPECT_NE(MaybeFaultPrice(-0.01f), 0u);
  EXPECT_NE(MaybeFaultPrice(10000000.0f), 0u);
}

TEST(GmtTimeTest, PeriodMapping) {
  struct Case {
    LONG minutes, days;
    int asked;
    DWORD result;
    E_NodeTimeInterval base;
    E_KLineTypeBase type;
    LONG multiple;
  } cases[] = {
      {0, 0, ENTIMinute, 1, ENTIMinute, EKTBMinute, 1},
      {0, 0, ENTIDay, 1, ENTIDay, EKTBDay, 1},
      {0, 0, ENTI15Min, 1, ENTI5Min, EKTB5Min, 3},
      {0, 0, ENTI30Min, 1, ENTI5Min, EKTB5Min, 6},
      {0, 0, ENTI60Min, 1, ENTI60Min, EKTBHour, 1},
      {60, 0, ENTIMinuteUser, 1, ENTI60Min, EKTBHour, 1},
      {120, 0, ENTIMinuteUser, 1, ENTI60Min, EKTBHour, 2},
      {90, 0, ENTIMinuteUser, 1, ENTI5Min, EKTB5Min, 18},
      {45, 0, ENTIMinuteUser, 1, ENTI5Min, EKTB5Min, 9},
      {7, 0, ENTIMinuteUser, 1, ENTIMinute, EKTBMinute, 7},
      {0, 3, ENTIDayUser, 1, ENTIDay, EKTBDay, 3},
      {0, 0, ENTIWeek, 1, ENTIDay, EKTBDay, 6},
      {0, 0, ENTIMonth, 1, ENTIMonth, EKTBMonth, 1},
      {0, 0, ENTIQuarter, 1, ENTIMonth, EKTBMonth, 3},
      {0, 0, ENTIYear, 1, ENTIMonth, EKTBMonth, 12},
  };
  for (const Case& c : cases) {
    E_NodeTimeInterval base = ENTIYear;
    E_KLineTypeBase type = EKTBMonth;
    LONG multiple = 0;
    EXPECT_EQ(GetTimeIntervalInfo(c.minutes, c.days, static_cast<E_NodeTimeInterval>(c.asked), base, type, multiple),
              c.result)
        << c.asked << "/" << c.minutes;
    EXPECT_EQ(base, c.base) << c.asked << "/" << c.minutes;
    EXPECT_EQ(type, c.type) << c.asked << "/" << c.minutes;
    EXPECT_EQ(multiple, c.multiple) << c.asked << "/" << c.minutes;
  }
  // Refusals keep the preset base 1 and multiple 1 and leave the type alone.
  for (int asked : {static_cast<int>(ENTIMinuteUser), static_cast<int>(ENTIDayUser), 12}) {
    E_NodeTimeInterval base = ENTIYear;
    E_KLineTypeBase type = EKTBHour;
    LONG multiple = 0;
    EXPECT_EQ(GetTimeIntervalInfo(0, 0, static_cast<E_NodeTimeInterval>(asked), base, type, multiple), 0u);
    EXPECT_EQ(base, static_cast<E_NodeTimeInterval>(1));
    EXPECT_EQ(type, EKTBHour);
    EXPECT_EQ(multiple, 1);
  }
}

}  // namespace
