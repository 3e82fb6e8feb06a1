/*
 * Checks the tick counters, CTime, the C runtime time calls, file times and COleDateTime against
 * moments whose fields are known. One UTC constant is read back through several of these
 * interfaces, so they must agree on the same moment. Local results depend on the process-wide TZ
 * variable, so a test holds a TimeZone object while it reads them. The tick test instead moves the
 * shared qtclock forward. Checks of the present time use a lower bound, not an exact value.
 */
#include "AfxTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets TZ for one test and restores it after.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    const char* old = getenv("TZ");
    // An unset TZ and an empty one mean different things to the C library, so the flag is kept
    // apart from the text.
    had_ = old != nullptr;
    // Copied before setenv runs, because the pointer from getenv may stop being valid once the
    // variable changes.
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library reread TZ; without it local conversions could keep using the previous
    // zone.
    tzset();
  }
  ~TimeZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// Late evening in UTC, so an eight-hour shift changes the day and the weekday as well as the hour.
constexpr int64_t k20240307_230809Utc = 1709852889;  // 2024-03-08 07:08:09 in Shanghai

TEST(AfxTimeTicks, GetTickCountWrapsAt32Bits) {
  uint64_t now = qtclock::NowMs();
  // Milliseconds left until the low 32 bits reach zero: low bits of 0xFFFFFF00 leave 256. Stopping
  // 50 ms short puts the count near 0xFFFFFFCE, and the next 100 ms carry it past zero to about
  // 0x32.
  uint64_t toWrap = (uint64_t(1) << 32) - (now & 0xFFFFFFFFu);
  qtclock::Advance(toWrap - 50);
  DWORD before = GetTickCount();
  ULONGLONG before64 = GetTickCount64();
  EXPECT_GE(before, 0xFFFFFF00u);
  qtclock::Advance(100);
  DWORD after = GetTickCount();
  EXPECT_LT(after, 0x10000u);              // wrapped
  // The cast keeps the difference modulo 2^32: 0x32 - 0xFFFFFFCE is 0x64, or 100, although after
  // is the smaller number.
  EXPECT_GE(DWORD(after - before), 100u);  // unsigned differences still work
  EXPECT_LT(DWORD(after - before), 10000u);
  EXPECT_GE(GetTickCount64() - before64, 100u);  // the 64-bit count does not wrap
  EXPECT_EQ(timeGetTime() - GetTickCount() < 1000u, true);

  LARGE_INTEGER f, c1, c2;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  ASSERT_TRUE(QueryPerformanceCounter(&c1));
  qtclock::Advance(2000);
  ASSERT_TRUE(QueryPerformanceCounter(&c2));
  // Multiplies before dividing, since ticks divided by frequency first would truncate to whole
  // seconds.
  EXPECT_GE((c2.QuadPart - c1.QuadPart) * 1000 / f.QuadPart, 2000);
}

TEST(AfxTimeCTime, FieldsAndFormatFollowTheTimeZone) {
  struct Case {
    const char* tz;
    // dow counts from 1 for Sunday, which makes Thursday 5 and Friday 6.
    int year, month, day, hour, dow;
  } cases[] = {
      {"Asia/Shanghai", 2024, 3, 8, 7, 6},  // Friday
      {"UTC", 2024, 3, 7, 23, 5},           // Thursday
  };
  for (const auto& c : cases) {
    // Must exist before the CTime calls below; it is destroyed at the end of each pass, so the
    // next zone starts from the original setting.
    TimeZone tz(c.tz);
    CTime t(k20240307_230809Utc);
    EXPECT_EQ(t.GetYear(), c.year) << c.tz;
    EXPECT_EQ(t.GetMonth(), c.month) << c.tz;
    EXPECT_EQ(t.GetDay(), c.day) << c.tz;
    EXPECT_EQ(t.GetHour(), c.hour) << c.tz;
    EXPECT_EQ(t.GetMinute(), 8);
    EXPECT_EQ(t.GetSecond(), 9);
    EXPECT_EQ(t.GetDayOfWeek(), c.dow) << c.tz;
    CString expect;
    expect.Format(u"%04d-%02d-%02d %02d:08:09", c.year, c.month, c.day, c.hour);
    EXPECT_EQ(t.Format(u"%Y-%m-%d %H:%M:%S"), expect) << c.tz;
    // The GMT form has to be identical in both passes, whatever the local zone is.
    EXPECT_EQ(t.FormatGmt(u"%Y%m%d %H"), u"20240307 23") << c.tz;
    // the same fields give the same moment back
    CTime back(c.year, c.month, c.day, c.hour, 8, 9);
    EXPECT_EQ(back.GetTime(), k20240307_230809Utc) << c.tz;
    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    // SYSTEMTIME carries no zone, so this gives the moment back because both directions use the
    // same TZ.
    EXPECT_EQ(CTime(st).GetTime(), k20240307_230809Utc) << c.tz;
  }
}

TEST(AfxTimeCTime, WindowsFormatCodesAndText) {
  TimeZone tz("Asia/Shanghai");
  CTime t(k20240307_230809Utc);
  // The # flag drops leading zeros: 03, 08 and 07 become 3, 8 and 7.
  EXPECT_EQ(t.Format(u"%#m/%#d %#H"), u"3/8 7");
  EXPECT_EQ(t.Format(u"%x %X"), u"03/08/24 07:08:09");
  EXPECT_EQ(t.Format(u"%c"), u"03/08/24 07:08:09");
  EXPECT_EQ(t.Format(u"%Y年%m月%d日 %%"), u"2024年03月08日 %");
  // %j is the day of the year: 31 + 29 + 8 = 68, padded to three digits.
  EXPECT_EQ(t.Format(u"%A %a %B %j"), u"Friday Fri March 068");
  EXPECT_EQ(t.Format(u""), u"");
  // Eight units cannot hold the ten characters of 2024-03-08 and a NUL, but 07:08 needs just six
  // with its NUL.
  char16_t buf[8];
  struct tm lt;
  t.GetLocalTm(&lt);
  EXPECT_EQ(wcsftime(buf, 8, u"%Y-%m-%d", &lt), 0u);  // does not fit
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(wcsftime(buf, 8, u"%H:%M", &lt), 5u);
}

TEST(AfxTimeCTime, BadFieldsAndArithmetic) {
  TimeZone tz("UTC");
  // Out-of-range fields give -1 instead of rolling over into the next month or day.
  EXPECT_EQ(CTime(2024, 13, 1, 0, 0, 0).GetTime(), -1);
  EXPECT_EQ(CTime(1899, 1, 1, 0, 0, 0).GetTime(), -1);
  EXPECT_EQ(CTime(2024, 1, 1, 24, 0, 0).GetTime(), -1);
  CTime a(2024, 2, 28, 12, 0, 0);
  CTime b = a + CTimeSpan(1, 13, 0, 5);
  EXPECT_EQ(b.GetMonth(), 3);
  EXPECT_EQ(b.GetDay(), 1);  // 2024 is a leap year: 29 Feb, then 1 Mar at 01:00:05
  EXPECT_EQ(b.GetHour(), 1);
  CTimeSpan d = b - a;
  EXPECT_EQ(d.GetDays(), 1);
  // GetHours is the remainder after whole days, while the total below counts everything: 24 + 13 =
  // 37 hours, with the 5 seconds dropped.
  EXPECT_EQ(d.GetHours(), 13);
  EXPECT_EQ(d.GetSeconds(), 5);
  EXPECT_EQ(d.GetTotalMinutes(), 37 * 60);
  EXPECT_EQ(d.Format(u"%D days %H:%M:%S %%"), u"1 days 13:00:05 %");
  EXPECT_TRUE(a < b);
  SYSTEMTIME early{};
  early.wYear = 1800, early.wMonth = 1, early.wDay = 1;
  // A SYSTEMTIME with too early a year gives 0, unlike the -1 of the constructor that takes
  // separate fields.
  EXPECT_EQ(CTime(early).GetTime(), 0);
}

TEST(AfxTimeSystem, RuntimeTimeFunctions) {
  TimeZone tz("Asia/Shanghai");
  __time64_t t = k20240307_230809Utc;
  struct tm lt;
  EXPECT_EQ(_localtime64_s(&lt, &t), 0);
  EXPECT_EQ(lt.tm_hour, 7);
  EXPECT_EQ(_gmtime64_s(&lt, &t), 0);
  EXPECT_EQ(lt.tm_hour, 23);
  // Works because lt was last filled by _gmtime64_s; the local fields from before would give a
  // moment eight hours later.
  EXPECT_EQ(_mkgmtime64(&lt), t);
  __time64_t bad = -5;
  EXPECT_EQ(_localtime64_s(&lt, &bad), EINVAL);
  // A rejected time also overwrites the fields with -1, so the 2024 values from the last good call
  // do not linger.
  EXPECT_EQ(lt.tm_year, -1);
  EXPECT_EQ(_localtime64_s(nullptr, &t), EINVAL);
  __time64_t now = 0;
  EXPECT_EQ(_time64(&now), now);
  EXPECT_GT(now, k20240307_230809Utc);
  COleDateTime fromUnix = COleDateTime(t);
  EXPECT_EQ(fromUnix.GetHour(), 7);
}

TEST(AfxTimeSystem, FileTimeRoundTrips) {
  // The third member is the weekday. It is deliberately wrong here, as a Friday is 5 when counted
  // from 0, and the conversion must ignore it and work it out on the way back.
  SYSTEMTIME st{2024, 3, 0, 8, 7, 8, 9, 123};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  EXPECT_EQ(qttime::FileTimeToUnix(ft), 1709881689);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wYear, 2024);
  EXPECT_EQ(back.wMonth, 3);
  EXPECT_EQ(back.wDay, 8);
  EXPECT_EQ(back.wDayOfWeek, 5);  // Friday
  EXPECT_EQ(back.wHour, 7);
  EXPECT_EQ(back.wMilliseconds, 123);
  SYSTEMTIME bad = st;
  bad.wDay = 30, bad.wMonth = 2;
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  // Zero is the start of the file time scale, 1 January 1601.
  FILETIME zero{0, 0};
  ASSERT_TRUE(FileTimeToSystemTime(&zero, &back));
  EXPECT_EQ(back.wYear, 1601);
  EXPECT_EQ(back.wDayOfWeek, 1);  // Monday

  TimeZone tz("Asia/Shanghai");
  FILETIME local, again;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  // A local file time is the same count shifted by the zone offset, here 28800 seconds.
  EXPECT_EQ(qttime::FileTimeToUnix(local) - qttime::FileTimeToUnix(ft), 8 * 3600);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
  EXPECT_EQ(CompareFileTime(&again, &ft), 0);
  EXPECT_EQ(CompareFileTime(&local, &ft), 1);
  EXPECT_EQ(CTime(ft).GetTime(), 1709881689);

  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
}

TEST(AfxTimeOleDateTime, DaysSince1899AndParsing) {
  COleDateTime d(2024, 3, 8, 7, 8, 9);
  ASSERT_EQ(d.GetStatus(), COleDateTime::valid);
  // 45359 whole days since 1899-12-30, plus 25689 of 86400 seconds, which is 0.297326.
  EXPECT_NEAR(d.m_dt, 45359.297326, 1e-6);
  EXPECT_EQ(d.GetYear(), 2024);
  EXPECT_EQ(d.GetHour(), 7);
  EXPECT_EQ(d.GetSecond(), 9);
  EXPECT_EQ(d.GetDayOfWeek(), 6);
  EXPECT_EQ(d.Format(u"%Y-%m-%d %H:%M:%S"), u"2024-03-08 07:08:09");
  EXPECT_EQ(d.Format(), u"2024/3/8 7:08:09");
  // At exact midnight the default format leaves the time out.
  EXPECT_EQ(COleDateTime(2024, 3, 8, 0, 0, 0).Format(), u"2024/3/8");

  COleDateTime p;
  EXPECT_TRUE(p.ParseDateTime(u"2024-03-08 07:08:09"));
  EXPECT_EQ(p, d);
  EXPECT_TRUE(p.ParseDateTime(u" 2024/3/8 "));
  EXPECT_EQ(p.GetDay(), 8);
  EXPECT_EQ(p.GetHour(), 0);
  EXPECT_TRUE(p.ParseDateTime(u"13:45"));
  EXPECT_EQ(p.GetHour(), 13);
  // A time without a date falls on day zero of the scale, 1899-12-30.
  EXPECT_EQ(p.GetYear(), 1899);
  // p still holds a valid value on entry, so a failed parse has to replace it with the invalid
  // state. An impossible date, hour 25 and one stray trailing letter are all refused.
  for (const char16_t* bad : {u"", u"2024-02-30", u"2024-03-08 25:00:00", u"yesterday", u"2024-03-08x"}) {
    EXPECT_FALSE(p.ParseDateTime(bad)) << qtstr::ToUtf8(bad);
    EXPECT_EQ(p.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(p.GetYear(), AFX_OLE_DATETIME_ERROR);
  }
  EXPECT_EQ(COleDateTime(2024, 2, 30, 0, 0, 0).GetStatus(), COleDateTime::invalid);

  // before 1899-12-30 the fraction counts forward: -1.25 is the 29th at 06:00
  COleDateTime neg(-1.25);
  EXPECT_EQ(neg.GetDay(), 29);
  EXPECT_EQ(neg.GetHour(), 6);
  // Adding 0.5 straight to -1.25 would give -0.75, which reads as the 30th at 18:00. The sum has
  // to go through a linear scale and end at -1.75.
  COleDateTime later = neg + COleDateTimeSpan(0, 12, 0, 0);
  EXPECT_EQ(later.GetDay(), 29);
  EXPECT_EQ(later.GetHour(), 18);
  COleDateTimeSpan span = d - COleDateTime(2024, 3, 7, 7, 8, 9);
  EXPECT_NEAR(span.GetTotalDays(), 1.0, 1e-9);
  // The raw numbers order the other way, -1.25 being greater than -1.75, so the comparison cannot
  // use m_dt directly.
  EXPECT_TRUE(neg < later);
}

}  // namespace
