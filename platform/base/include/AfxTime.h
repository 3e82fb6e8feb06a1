// Time: the millisecond tick counts (through the layer's replaceable clock,
// Clock.h), the system time functions, and MFC's CTime / CTimeSpan (seconds
// since 1970, read in local time) and COleDateTime / COleDateTimeSpan (days
// since 1899-12-30 as a double).
#pragma once

#include "AfxString.h"
#include "Clock.h"
#include "WinDef.h"

#include <cerrno>
#include <ctime>

// ---- ticks ---------------------------------------------------------------------
// Milliseconds of the layer clock; the 32-bit forms wrap after 49.7 days.
inline DWORD GetTickCount() { return static_cast<DWORD>(qtclock::NowMs()); }
inline ULONGLONG GetTickCount64() { return qtclock::NowMs(); }
inline DWORD timeGetTime() { return static_cast<DWORD>(qtclock::NowMs()); }
// 10 MHz, advancing with the layer clock (resolution 1 ms).
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
// Sleeps on the layer clock; Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD dwMilliseconds);
#define TIMERR_NOERROR 0
inline UINT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
inline UINT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

// ---- system time (the real wall clock) ------------------------------------------
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
// Fields outside their ranges (month 13, day 32, hour 24, ...) give FALSE.
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

namespace qttime {
// FILETIME (100 ns since 1601 UTC) <-> Unix seconds.
int64_t FileTimeToUnix(const FILETIME& ft);
FILETIME UnixToFileTime(int64_t seconds, uint32_t hundredNs = 0);
// strftime with the Windows runtime's codes (%#d etc. drop leading zeros; %c,
// %x, %X as in the "C" locale of Windows); format and result in UTF-16.
CString FormatTm(const struct tm& t, const char16_t* fmt);
}  // namespace qttime

// ---- the C runtime's 64-bit time functions (Windows argument order) -----------------
typedef int64_t __time64_t;
inline __time64_t _time64(__time64_t* t) {
  __time64_t v = static_cast<__time64_t>(time(nullptr));
  if (t) *t = v;
  return v;
}
// EINVAL for null arguments or a time the C library cannot break down.
errno_t _localtime64_s(struct tm* ptm, const __time64_t* t);
errno_t _gmtime64_s(struct tm* ptm, const __time64_t* t);
inline errno_t localtime_s(struct tm* ptm, const time_t* t) {
  __time64_t v = t ? static_cast<__time64_t>(*t) : 0;
  return _localtime64_s(ptm, t ? &v : nullptr);
}
inline errno_t gmtime_s(struct tm* ptm, const time_t* t) {
  __time64_t v = t ? static_cast<__time64_t>(*t) : 0;
  return _gmtime64_s(ptm, t ? &v : nullptr);
}
inline __time64_t _mktime64(struct tm* t) { return t ? static_cast<__time64_t>(mktime(t)) : -1; }
inline __time64_t _mkgmtime64(struct tm* t) { return t ? static_cast<__time64_t>(timegm(t)) : -1; }

size_t wcsftime(char16_t* buf, size_t maxSize, const char16_t* fmt, const struct tm* t);
#define _tcsftime wcsftime

// ---- CTimeSpan ------------------------------------------------------------------------
class CTimeSpan {
 public:
  CTimeSpan() noexcept : m_timeSpan(0) {}
  CTimeSpan(int64_t time) noexcept : m_timeSpan(time) {}
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
      : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + int64_t(24) * lDays))) {}

  LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
  LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
  LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
  LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
  LONG GetSeconds() const noexcept { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  int64_t GetTimeSpan() const noexcept { return m_timeSpan; }

  // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCTSTR pFormat) const;
  CStringA Format(LPCSTR pFormat) const;

  CTimeSpan operator+(CTimeSpan s) const noexcept { return m_timeSpan + s.m_timeSpan; }
  CTimeSpan operator-(CTimeSpan s) const noexcept { return m_timeSpan - s.m_timeSpan; }
  CTimeSpan& operator+=(CTimeSpan s) noexcept { return m_timeSpan += s.m_timeSpan, *this; }
  CTimeSpan& operator-=(CTimeSpan s) noexcept { return m_timeSpan -= s.m_timeSpan, *this; }
  auto operator<=>(const CTimeSpan&) const = default;
  bool operator==(const CTimeSpan&) const = default;

 private:
  int64_t m_timeSpan;
};

// ---- CTime ---------------------------------------------------------------------------
class CTime {
 public:
  static CTime GetCurrentTime() noexcept;
  static BOOL IsValidFILETIME(const FILETIME& ft) noexcept;

  CTime() noexcept : m_time(0) {}
  CTime(int64_t time) noexcept : m_time(time) {}
  // Local-time fields; nDST < 0 lets the C library decide, 0 standard, > 0
  // daylight time. Fields out of range (year < 1900, month 13, ...) give the
  // time -1 instead of an exception.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1) noexcept;
  CTime(WORD wDosDate, WORD wDosTime, int nDST = -1) noexcept;
  CTime(const SYSTEMTIME& st, int nDST = -1) noexcept;
  CTime(const FILETIME& ft, int nDST = -1) noexcept;

  int64_t GetTime() const noexcept { return m_time; }
  int GetYear() const noexcept { return Local().tm_year + 1900; }
  int GetMonth() const noexcept { return Local().tm_mon + 1; }
  int GetDay() const noexcept { return Local().tm_mday; }
  int GetHour() const noexcept { return Local().tm_hour; }
  int GetMinute() const noexcept { return Local().tm_min; }
  int GetSecond() const noexcept { return Local().tm_sec; }
  // 1 = Sunday ... 7 = Saturday
  int GetDayOfWeek() const noexcept { return Local().tm_wday + 1; }
  int GetDayOfYear() const noexcept { return Local().tm_yday + 1; }

  struct tm* GetLocalTm(struct tm* ptm) const noexcept;
  struct tm* GetGmtTm(struct tm* ptm) const noexcept;
  bool GetAsSystemTime(SYSTEMTIME& st) const noexcept;

  CString Format(LPCTSTR pFormat) const;
  CString FormatGmt(LPCTSTR pFormat) const;
  CString Format(UINT nFormatID) const;
  CString FormatGmt(UINT nFormatID) const;

  CTimeSpan operator-(CTime t) const noexcept { return m_time - t.m_time; }
  CTime operator-(CTimeSpan s) const noexcept { return m_time - s.GetTimeSpan(); }
  CTime operator+(CTimeSpan s) const noexcept { return m_time + s.GetTimeSpan(); }
  CTime& operator+=(CTimeSpan s) noexcept { return m_time += s.GetTimeSpan(), *this; }
  CTime& operator-=(CTimeSpan s) noexcept { return m_time -= s.GetTimeSpan(), *this; }
  auto operator<=>(const CTime&) const = default;
  bool operator==(const CTime&) const = default;

 private:
  struct tm Local() const noexcept;
  int64_t m_time;
};

// ---- COleDateTime ----------------------------------------------------------------------
typedef double DATE;
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };
  COleDateTimeSpan() noexcept : m_span(0), m_status(valid) {}
  COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc), m_status(valid) {}
  COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept { SetDateTimeSpan(lDays, nHours, nMins, nSecs); }
  void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
    m_span = lDays + (nHours + (nMins + nSecs / 60.0) / 60.0) / 24.0;
    m_status = valid;
  }
  DateTimeSpanStatus GetStatus() const noexcept { return m_status; }
  void SetStatus(DateTimeSpanStatus s) noexcept { m_status = s; }
  double GetTotalDays() const noexcept { return m_span; }
  double GetTotalHours() const noexcept { return m_span * 24; }
  double GetTotalMinutes() const noexcept { return m_span * 24 * 60; }
  double GetTotalSeconds() const noexcept { return m_span * 24 * 3600; }
  LONG GetDays() const noexcept { return static_cast<LONG>(m_span); }
  LONG GetHours() const noexcept;
  LONG GetMinutes() const noexcept;
  LONG GetSeconds() const noexcept;
  operator double() const noexcept { return m_span; }
  COleDateTimeSpan operator+(const COleDateTimeSpan& s) const noexcept { return m_span + s.m_span; }
  COleDateTimeSpan operator-(const COleDateTimeSpan& s) const noexcept { return m_span - s.m_span; }
  COleDateTimeSpan operator-() const noexcept { return -m_span; }
  bool operator==(const COleDateTimeSpan& s) const noexcept { return m_span == s.m_span; }
  bool operator<(const COleDateTimeSpan& s) const noexcept { return m_span < s.m_span; }
  bool operator>(const COleDateTimeSpan& s) const noexcept { return m_span > s.m_span; }
  bool operator<=(const COleDateTimeSpan& s) const noexcept { return m_span <= s.m_span; }
  bool operator>=(const COleDateTimeSpan& s) const noexcept { return m_span >= s.m_span; }

  double m_span;
  DateTimeSpanStatus m_status;
};

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  static COleDateTime GetCurrentTime() noexcept;

  COleDateTime() noexcept : m_dt(0), m_status(valid) {}
  COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc), m_status(valid) {}
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
  }
  COleDateTime(int64_t timeSrc) noexcept;  // Unix seconds, read in local time
  COleDateTime(const SYSTEMTIME& st) noexcept;
  COleDateTime(const FILETIME& ft) noexcept;  // UTC file time, read in local time

  // 0 on success; invalid fields make the status invalid and give 1.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
  int SetDate(int nYear, int nMonth, int nDay) noexcept { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
  int SetTime(int nHour, int nMin, int nSec) noexcept { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

  DateTimeStatus GetStatus() const noexcept { return m_status; }
  void SetStatus(DateTimeStatus s) noexcept { m_status = s; }

  // -1 (AFX_OLE_DATETIME_ERROR) when the value is not valid.
  int GetYear() const noexcept;
  int GetMonth() const noexcept;
  int GetDay() const noexcept;
  int GetHour() const noexcept;
  int GetMinute() const noexcept;
  int GetSecond() const noexcept;
  int GetDayOfWeek() const noexcept;  // 1 = Sunday
  int GetDayOfYear() const noexcept;
  bool GetAsSystemTime(SYSTEMTIME& st) const noexcept;
  operator DATE() const noexcept { return m_dt; }

  // strftime codes; without a format: "2024/3/8 7:08:09"-style text of the
  // Chinese locale, the date alone at midnight, the time alone on day 0.
  CString Format(LPCTSTR pFormat) const;
  CString Format(DWORD dwFlags = 0, LCID lcid = 0) const;
  // "YYYY-MM-DD HH:MM:SS", "YYYY/MM/DD", "YYYY-MM-DD", "HH:MM[:SS]" and the
  // date followed by the time; FALSE (status invalid) for anything else.
  bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = 0) noexcept;

  COleDateTime operator+(const COleDateTimeSpan& s) const noexcept;
  COleDateTime operator-(const COleDateTimeSpan& s) const noexcept;
  COleDateTime& operator+=(const COleDateTimeSpan& s) noexcept { return *this = *this + s; }
  COleDateTime& operator-=(const COleDateTimeSpan& s) noexcept { return *this = *this - s; }
  COleDateTimeSpan operator-(const COleDateTime& d) const noexcept;
  bool operator==(const COleDateTime& d) const noexcept { return m_status == d.m_status && m_dt == d.m_dt; }
  bool operator<(const COleDateTime& d) const noexcept { return Linear() < d.Linear(); }
  bool operator>(const COleDateTime& d) const noexcept { return Linear() > d.Linear(); }
  bool operator<=(const COleDateTime& d) const noexcept { return Linear() <= d.Linear(); }
  bool operator>=(const COleDateTime& d) const noexcept { return Linear() >= d.Linear(); }

  DATE m_dt;
  DateTimeStatus m_status;

 private:
  bool Fields(struct tm& t) const noexcept;
  double Linear() const noexcept;  // days on a continuous scale (DATE is not, below 0)
};

#define AFX_OLE_DATETIME_ERROR (-1)
