/*
 * Converts between seconds since 1970 and calendar fields in UTC, and builds comparisons,
 * truncation, plausibility checks and chart interval lookup on top. The getters and comparisons go
 * through GmtFields, which splits a time afresh on each call, so nothing is cached in the time
 * object. Only GetLocalTm and GetLocalTimeZone depend on the local time zone.
 */
#include "GmtTime.h"

#include <cstring>
#include <ctime>

namespace {

// The range the conversions accept: 1970-01-01 to 3000-12-31 23:59:59 UTC.
constexpr int64_t kMaxConvertible = 32535215999LL;

bool Convertible(int64_t t) { return t >= 0 && t <= kMaxConvertible; }

// Shared by GetGmtTm and GetLocalTm when they are called with null: the next such call on the same
// thread overwrites the earlier result.
thread_local struct tm t_tmBuffer;

// Outside the convertible range all fields stay zero, so the getters then report year 1900, month
// 1, day 0 and weekday 1.
struct tm GmtFields(int64_t t) {
  struct tm r;
  std::memset(&r, 0, sizeof r);
  if (Convertible(t)) {
    time_t tt = static_cast<time_t>(t);
    gmtime_r(&tt, &r);
  }
  return r;
}

// Keeps the low 32 bits and reads them as signed: 2147483648 becomes -2147483648.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

CGmtTimeSpan::CGmtTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) {
  // 32-bit arithmetic, as callers expect: wraps beyond about +-24,855 days.
  int64_t v = Wrap32((static_cast<int64_t>(lDays) * 1440 + static_cast<int64_t>(nHours) * 60 + nMins));
  // For 24,856 days the 2,147,558,400 seconds wrap to -2,147,408,896.
  m_time = Wrap32(v * 60 + nSecs);
}

CGmtTime::CGmtTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int /*nDST*/) {
  // Early January 1970 is worked out directly and wraps at 32 bits. Day 0 is accepted and means
  // the day before the epoch, -86,400 at midnight; 2 January 00:01:05 gives (1440 + 1) * 60 + 5 =
  // 86,465.
  if (nYear == 1970 && nMonth == 1 && nDay >= 0 && nDay <= 28) {
    int64_t v = Wrap32((static_cast<int64_t>(nDay) - 1) * 1440 + static_cast<int64_t>(nHour) * 60 + nMin);
    m_time = Wrap32(v * 60 + nSec);
    return;
  }
  struct tm t;
  std::memset(&t, 0, sizeof t);
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMin;
  t.tm_sec = nSec;
  // timegm normalizes fields that are out of range, so month 13 becomes January of the next year.
  m_time = static_cast<int64_t>(timegm(&t));
}

// Returns the current time in whole seconds, not a count of ticks since system start.
CGmtTime CGmtTime::GetTickCount() { return CGmtTime(static_cast<int64_t>(::time(nullptr))); }

int CGmtTime::GetYear() const { return GmtFields(m_time).tm_year + 1900; }
int CGmtTime::GetMonth() const { return GmtFields(m_time).tm_mon + 1; }
int CGmtTime::GetDay() const { return GmtFields(m_time).tm_mday; }
int CGmtTime::GetHour() const { return GmtFields(m_time).tm_hour; }
int CGmtTime::GetMinute() const { return GmtFields(m_time).tm_min; }
int CGmtTime::GetSecond() const { return GmtFields(m_time).tm_sec; }
// Sunday is 1 and Saturday is 7.
int CGmtTime::GetDayOfWeek() const { return GmtFields(m_time).tm_wday + 1; }

struct tm* CGmtTime::GetGmtTm(struct tm* ptm) const {
  struct tm* out = ptm ? ptm : &t_tmBuffer;
  *out = GmtFields(m_time);
  return out;
}

struct tm* CGmtTime::GetLocalTm(struct tm* ptm) const {
  // Unlike GetGmtTm, this returns null outside the range, and the caller's struct is written only
  // after the conversion has succeeded.
  if (!Convertible(m_time)) return nullptr;
  struct tm r;
  time_t tt = static_cast<time_t>(m_time);
  if (!localtime_r(&tt, &r)) return nullptr;
  struct tm* out = ptm ? ptm : &t_tmBuffer;
  *out = r;
  return out;
}

// Gives the offset in whole hours that applied at the start of 1970; a zone of +5:30 gives 19,800
// / 3600 = 5.
LONG GetLocalTimeZone() {
  time_t zero = 0;
  struct tm local;
  if (!localtime_r(&zero, &local)) return 0;
  // The local reading of the instant 0 taken as GMT, minus the instant 0.
  int64_t asGmt = static_cast<int64_t>(timegm(&local));
  return static_cast<LONG>(asGmt / 3600);
}

// timegm also normalizes the caller's struct in place.
int64_t gm_mktime(struct tm* ptm) {
  if (!ptm) return -1;
  return static_cast<int64_t>(timegm(ptm));
}

DWORD IsSameYear(const CGmtTime& a, const CGmtTime& b) {
  return GmtFields(a.m_time).tm_year == GmtFields(b.m_time).tm_year;
}

DWORD IsSameMonth(const CGmtTime& a, const CGmtTime& b) {
  struct tm x = GmtFields(a.m_time), y = GmtFields(b.m_time);
  return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon;
}

DWORD IsSameDay(const CGmtTime& a, const CGmtTime& b) {
  struct tm x = GmtFields(a.m_time), y = GmtFields(b.m_time);
  return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday;
}

DWORD IsSameHour(const CGmtTime& a, const CGmtTime& b) {
  struct tm x = GmtFields(a.m_time), y = GmtFields(b.m_time);
  return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday && x.tm_hour == y.tm_hour;
}

DWORD IsSameMinute(const CGmtTime& a, const CGmtTime& b) {
  struct tm x = GmtFields(a.m_time), y = GmtFields(b.m_time);
  return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday && x.tm_hour == y.tm_hour &&
         x.tm_min == y.tm_min;
}

DWORD IsSame5Min(const CGmtTime& a, const CGmtTime& b) {
  struct tm x = GmtFields(a.m_time), y = GmtFields(b.m_time);
  if (!(x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday && x.tm_hour == y.tm_hour))
    return 0;
  // Blocks start at multiples of five: minute 13 gives 10, so minutes 10 to 14 match.
  int first = x.tm_min / 5 * 5;
  return y.tm_min >= first && y.tm_min <= first + 4;
}

DWORD IsSameWeek(const CGmtTime& a, const CGmtTime& b) {
  int64_t diff = a.m_time - b.m_time;
  int64_t d = diff / 86400;
  if (d >= 7) return 0;
  int wa = GmtFields(a.m_time).tm_wday, wb = GmtFields(b.m_time).tm_wday;
  int64_t w = wa > wb ? wa - wb : wb - wa;
  // Dividing by the negative day length makes the gap positive when a is the earlier time. A gap
  // of seven days or more cannot match, as weekdays differ by at most six.
  if (d <= 0) d = diff / -86400;
  return w == d;
}

// Outside the convertible range the seconds field is zero, so the time is left as it is.
void SaveMinute(CGmtTime& t) { t.m_time -= GmtFields(t.m_time).tm_sec; }

void SaveDay(CGmtTime& t) {
  // UTC days are 86,400 s long; outside the convertible range the time stays
  if (Convertible(t.m_time)) t.m_time -= t.m_time % 86400;
}

// Compares day numbers, not seconds: 86,399 and 86,400 are one second apart but give -1.
LONG CompareByDay(unsigned int a, unsigned int b) {
  unsigned int da = a / 86400, db = b / 86400;
  if (da > db) return 1;
  if (da < db) return -1;
  return 0;
}

// Both limits count as faulty themselves; they are computed once, on the first call.
DWORD MaybeFaultTime(const CGmtTime& t) {
  static const int64_t lower = CGmtTime(1971, 1, 1, 0, 0, 0).m_time;  // 31,536,000
  static const int64_t upper = CGmtTime(2037, 1, 1, 0, 0, 0).m_time;  // 2,114,380,800
  return (t.m_time <= lower || t.m_time >= upper) ? 1 : 0;
}

DWORD MaybeFaultTime(const CMsTime& t) {
  if (t.m_milliseconds >= 1000) return 1;
  return MaybeFaultTime(t.m_time);
}

DWORD MaybeFaultPrice(float price) { return (price < 0.0f || price > 9999999.0f) ? 1 : 0; }

// Expresses an interval as a base interval, its bar type and how many base bars make one. On a
// return of 0, eKLineType is left untouched, while the other two outputs already hold their
// defaults.
DWORD GetTimeIntervalInfo(LONG lUserMinutes, LONG lUserDays, E_NodeTimeInterval eInterval,
                          E_NodeTimeInterval& eBaseInterval, E_KLineTypeBase& eKLineType, LONG& lMultiple) {
  eBaseInterval = static_cast<E_NodeTimeInterval>(1);
  lMultiple = 1;
  auto set = [&](E_NodeTimeInterval base, E_KLineTypeBase type, LONG multiple) {
    eBaseInterval = base;
    eKLineType = type;
    lMultiple = multiple;
    return DWORD(1);
  };
  switch (eInterval) {
    case ENTIMinute:
      return set(ENTIMinute, EKTBMinute, 1);
    case ENTIDay:
      return set(ENTIDay, EKTBDay, 1);
    case ENTI5Min:
      return set(ENTI5Min, EKTB5Min, 1);
    case ENTI15Min:
      return set(ENTI5Min, EKTB5Min, 3);
    case ENTI30Min:
      return set(ENTI5Min, EKTB5Min, 6);
    case ENTI60Min:
      return set(ENTI60Min, EKTBHour, 1);
    case ENTIMinuteUser:
      if (lUserMinutes <= 0) return 0;
      // The largest base is tried first, since a multiple of 60 also divides by 5: 120 minutes
      // gives 2 hourly bars, 45 gives 9 five-minute bars and 7 gives 7 one-minute bars.
      if (lUserMinutes % 60 == 0) return set(ENTI60Min, EKTBHour, lUserMinutes / 60);
      if (lUserMinutes % 5 == 0) return set(ENTI5Min, EKTB5Min, lUserMinutes / 5);
      return set(ENTIMinute, EKTBMinute, lUserMinutes);
    case ENTIDayUser:
      if (lUserDays <= 0) return 0;
      return set(ENTIDay, EKTBDay, lUserDays);
    case ENTIWeek:
      return set(ENTIDay, EKTBDay, 6);
    case ENTIMonth:
      return set(ENTIMonth, EKTBMonth, 1);
    case ENTIQuarter:
      return set(ENTIMonth, EKTBMonth, 3);
    case ENTIYear:
      return set(ENTIMonth, EKTBMonth, 12);
  }
  return 0;
}
