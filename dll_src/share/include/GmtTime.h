// Time values in whole seconds (CGmtTime), signed spans (CGmtTimeSpan) and
// times with milliseconds (CMsTime); calendar comparisons, plausibility checks
// and the mapping of K-line periods onto the stored base periods.
//
// Every calendar field that goes in or comes out is a GMT (UTC) field; only
// GetLocalTm and GetLocalTimeZone look at the machine's zone.
#pragma once

#include "WinDef.h"

#include <cstdint>
#include <ctime>

// The kinds of K-line stored per merch.
enum E_KLineTypeBase : int {
  EKTBMinute = 0,
  EKTBDay = 1,
  EKTB5Min = 2,
  EKTBHour = 3,
  EKTBMonth = 4,
};

// The K-line periods a view can ask for; values above ENTIYear are no period.
enum E_NodeTimeInterval : int {
  ENTIMinute = 0,
  ENTIDay = 1,
  ENTI5Min = 2,
  ENTI15Min = 3,
  ENTI30Min = 4,
  ENTI60Min = 5,
  ENTIMinuteUser = 6,
  ENTIDayUser = 7,
  ENTIWeek = 8,
  ENTIMonth = 9,
  ENTIQuarter = 10,
  ENTIYear = 11,
};

class CGmtTimeSpan {
 public:
  CGmtTimeSpan() = default;
  CGmtTimeSpan(int64_t seconds) : m_time(seconds) {}
  // ((days * 1440 + hours * 60 + minutes) * 60 + seconds) in 32-bit arithmetic.
  CGmtTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

  LONG GetDays() const { return static_cast<LONG>(m_time / 86400); }
  LONG GetTotalHours() const { return static_cast<LONG>(m_time / 3600); }
  int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
  LONG GetTotalMinutes() const { return static_cast<LONG>(m_time / 60); }
  int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
  // The low 32 bits of the seconds.
  LONG GetTotalSeconds() const { return static_cast<LONG>(static_cast<uint32_t>(static_cast<uint64_t>(m_time))); }
  int GetSeconds() const { return static_cast<int>(m_time - static_cast<int64_t>(GetTotalMinutes()) * 60); }
  int64_t GetTimeSpan() const { return m_time; }

  CGmtTimeSpan operator+(CGmtTimeSpan s) const { return CGmtTimeSpan(m_time + s.m_time); }
  CGmtTimeSpan operator-(CGmtTimeSpan s) const { return CGmtTimeSpan(m_time - s.m_time); }
  CGmtTimeSpan& operator+=(CGmtTimeSpan s) {
    m_time += s.m_time;
    return *this;
  }
  CGmtTimeSpan& operator-=(CGmtTimeSpan s) {
    m_time -= s.m_time;
    return *this;
  }
  int operator==(CGmtTimeSpan s) const { return m_time == s.m_time; }
  int operator!=(CGmtTimeSpan s) const { return m_time != s.m_time; }
  int operator<(CGmtTimeSpan s) const { return m_time < s.m_time; }
  int operator>(CGmtTimeSpan s) const { return m_time > s.m_time; }
  int operator<=(CGmtTimeSpan s) const { return m_time <= s.m_time; }
  int operator>=(CGmtTimeSpan s) const { return m_time >= s.m_time; }

  int64_t m_time = 0;
};
static_assert(sizeof(CGmtTimeSpan) == 8, "CGmtTimeSpan is 8 bytes");

class CGmtTime {
 public:
  CGmtTime() = default;
  CGmtTime(const CGmtTime&) = default;
  CGmtTime& operator=(const CGmtTime&) = default;
  CGmtTime(int64_t seconds) : m_time(seconds) {}
  CGmtTime& operator=(int64_t seconds) {
    m_time = seconds;
    return *this;
  }
  // GMT fields: month 1-12, day 1-31. 1970-01 with a day of 0-28 is computed
  // directly (times of day and small day counts); anything else goes through
  // timegm. nDST is accepted for compatibility and has no effect.
  CGmtTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

  // The system clock's seconds since 1970 (UTC).
  static CGmtTime GetTickCount();

  int64_t GetTime() const { return m_time; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

  // GMT broken-down time. A time before 1970 or after the year 3000 reads as an
  // all-zero tm. With a null argument the result lives in a per-thread buffer
  // until the thread's next conversion.
  struct tm* GetGmtTm(struct tm* ptm = nullptr) const;
  // Local broken-down time; null when the time cannot be converted (the
  // caller's buffer is then left alone).
  struct tm* GetLocalTm(struct tm* ptm = nullptr) const;

  CGmtTimeSpan operator-(CGmtTime t) const { return CGmtTimeSpan(m_time - t.m_time); }
  CGmtTime operator+(CGmtTimeSpan s) const { return CGmtTime(m_time + s.m_time); }
  CGmtTime operator-(CGmtTimeSpan s) const { return CGmtTime(m_time - s.m_time); }
  CGmtTime& operator+=(CGmtTimeSpan s) {
    m_time += s.m_time;
    return *this;
  }
  CGmtTime& operator-=(CGmtTimeSpan s) {
    m_time -= s.m_time;
    return *this;
  }
  int operator==(CGmtTime t) const { return m_time == t.m_time; }
  int operator!=(CGmtTime t) const { return m_time != t.m_time; }
  int operator<(CGmtTime t) const { return m_time < t.m_time; }
  int operator>(CGmtTime t) const { return m_time > t.m_time; }
  int operator<=(CGmtTime t) const { return m_time <= t.m_time; }
  int operator>=(CGmtTime t) const { return m_time >= t.m_time; }

  int64_t m_time = 0;
};
static_assert(sizeof(CGmtTime) == 8, "CGmtTime is 8 bytes");

// A time with milliseconds and a sub-order; part of tick and price records.
class CMsTime {
 public:
  CMsTime() = default;
  CMsTime(const CMsTime&) = default;
  CMsTime& operator=(const CMsTime&) = default;
  CMsTime(const CGmtTime& t) : m_time(t) {}
  CMsTime(const CGmtTime& t, uint32_t ms, uint32_t subOrder = 0) : m_time(t), m_milliseconds(ms), m_subOrder(subOrder) {}

  bool operator==(const CMsTime& o) const {
    return m_time.m_time == o.m_time.m_time && m_milliseconds == o.m_milliseconds && m_subOrder == o.m_subOrder;
  }
  bool operator!=(const CMsTime& o) const { return !(*this == o); }
  bool operator<(const CMsTime& o) const {
    if (m_time.m_time != o.m_time.m_time) return m_time.m_time < o.m_time.m_time;
    if (m_milliseconds != o.m_milliseconds) return m_milliseconds < o.m_milliseconds;
    return m_subOrder < o.m_subOrder;
  }
  bool operator>(const CMsTime& o) const { return o < *this; }
  bool operator<=(const CMsTime& o) const { return !(o < *this); }
  bool operator>=(const CMsTime& o) const { return !(*this < o); }

  CGmtTime m_time;
  uint32_t m_milliseconds = 0;
  uint32_t m_subOrder = 0;
};
static_assert(sizeof(CMsTime) == 16, "CMsTime is 16 bytes");

// The machine's zone offset in whole hours at 1970-01-01 00:00:00 UTC (UTC+8
// gives 8, UTC-5 gives -5); minutes of half-hour zones are dropped.
LONG GetLocalTimeZone();
// The seconds of the fields read as GMT; normalises *ptm in place.
int64_t gm_mktime(struct tm* ptm);

DWORD IsSameYear(const CGmtTime& a, const CGmtTime& b);
DWORD IsSameMonth(const CGmtTime& a, const CGmtTime& b);
DWORD IsSameDay(const CGmtTime& a, const CGmtTime& b);
DWORD IsSameHour(const CGmtTime& a, const CGmtTime& b);
DWORD IsSameMinute(const CGmtTime& a, const CGmtTime& b);
// Same hour and b's minute in a's five-minute bucket.
DWORD IsSame5Min(const CGmtTime& a, const CGmtTime& b);
// Weeks run Sunday to Saturday; whole days between them equal the weekday distance.
DWORD IsSameWeek(const CGmtTime& a, const CGmtTime& b);

void SaveMinute(CGmtTime& t);
void SaveDay(CGmtTime& t);
// 1, -1 or 0 as a's day number is later, earlier or the same as b's.
LONG CompareByDay(unsigned int a, unsigned int b);

// Nonzero for an implausible value: times outside (1971-01-01, 2037-01-01)
// GMT, milliseconds of 1000 or more, prices outside 0 to 9,999,999.
DWORD MaybeFaultTime(const CGmtTime& t);
DWORD MaybeFaultTime(const CMsTime& t);
DWORD MaybeFaultPrice(float price);

// Maps a period onto its base period, stored kind and multiple; 0 for no period
// or a non-positive user count.
DWORD GetTimeIntervalInfo(LONG lUserMinutes, LONG lUserDays, E_NodeTimeInterval eInterval,
                          E_NodeTimeInterval& eBaseInterval, E_KLineTypeBase& eKLineType, LONG& lMultiple);
