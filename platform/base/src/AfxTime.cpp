// Ticks, system time, CTime/CTimeSpan and COleDateTime.
#include "AfxTime.h"

#include <cmath>
#include <cstring>
#include <string>
#include <thread>

// ---- calendar arithmetic (proleptic Gregorian) -----------------------------------
namespace {

// Converts between calendar dates, Unix seconds, file times in 100 ns ticks since 1601 and OLE
// dates in days since 1899-12-30, and formats and parses them. Day counts relative to 1970-01-01
// are the common ground: the two civil-date helpers translate them to and from year, month and day
// without using the time zone. Local time comes from the C library instead. Formatting of CTime
// and COleDateTime fills a struct tm and passes it to FormatTm, while COleDateTime arithmetic
// first moves to a continuous day scale.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so January and February belong to the year before and the leap day is
  // the last day of its year.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: the 153 / 5 term yields the 31 and 30 day pattern, 0 for March
  // and 31 for April.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306
  // and doe 135080; 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year and 400-year eras.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the previous year, so they get one year back.
  y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, because it indexes the table; callers test the month earlier in the same
// condition.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

constexpr int64_t kUnixToFileTimeSeconds = 11644473600LL;  // 1601-01-01 .. 1970-01-01
constexpr int64_t kTicksPerSecond = 10000000LL;

uint64_t ToU64(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
FILETIME FromU64(uint64_t v) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(v);
  ft.dwHighDateTime = static_cast<DWORD>(v >> 32);
  return ft;
}

// Seconds east of UTC now (the bias Windows applies to file times).
int64_t CurrentGmtOffset() {
  time_t now = time(nullptr);
  struct tm lt;
  // tm_gmtoff includes daylight saving time if it is in force now, whatever date the converted
  // file time has.
  localtime_r(&now, &lt);
  return lt.tm_gmtoff;
}

void FillSystemTime(SYSTEMTIME& st, const struct tm& t, int ms) {
  // struct tm counts years from 1900 and months from 0, SYSTEMTIME uses the plain numbers.
  st.wYear = static_cast<WORD>(t.tm_year + 1900);
  st.wMonth = static_cast<WORD>(t.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  st.wDay = static_cast<WORD>(t.tm_mday);
  st.wHour = static_cast<WORD>(t.tm_hour);
  st.wMinute = static_cast<WORD>(t.tm_min);
  st.wSecond = static_cast<WORD>(t.tm_sec);
  st.wMilliseconds = static_cast<WORD>(ms);
}

}  // namespace

// ---- ticks -------------------------------------------------------------------------
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (!lpPerformanceCount) return FALSE;
  // Scales milliseconds to the 10,000,000 ticks per second that QueryPerformanceFrequency reports,
  // so both must change together. 5 ms is 50000 ticks, and the counter moves in steps of 10000.
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(qtclock::NowMs()) * 10000;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) return FALSE;
  lpFrequency->QuadPart = 10000000;
  return TRUE;
}

void Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    // Zero gives up the rest of the time slice without a timed wait.
    std::this_thread::yield();
    return;
  }
  if (dwMilliseconds == INFINITE) {
    // INFINITE never returns; it sleeps one day at a time.
    for (;;) qtclock::SleepMs(86400000);
  }
  qtclock::SleepMs(dwMilliseconds);
}

// ---- system time --------------------------------------------------------------------
void GetSystemTime(LPSYSTEMTIME st) {
  if (!st) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  time_t s = ts.tv_sec;
  gmtime_r(&s, &t);
  FillSystemTime(*st, t, static_cast<int>(ts.tv_nsec / 1000000));
}

void GetLocalTime(LPSYSTEMTIME st) {
  if (!st) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  time_t s = ts.tv_sec;
  localtime_r(&s, &t);
  FillSystemTime(*st, t, static_cast<int>(ts.tv_nsec / 1000000));
}

void GetSystemTimeAsFileTime(LPFILETIME ft) {
  if (!ft) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  *ft = qttime::UnixToFileTime(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec / 100));
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
  if (!st || !ft) return FALSE;
  // The month is tested before DaysInMonth uses it. wDayOfWeek is not looked at, so a wrong
  // weekday does not fail the call.
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    return FALSE;
  }
  int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
  int64_t secs = days * 86400 + st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
  *ft = qttime::UnixToFileTime(secs, static_cast<uint32_t>(st->wMilliseconds) * 10000);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
  if (!ft || !st) return FALSE;
  uint64_t v = ToU64(*ft);
  // Values with the top bit set are refused, so the later signed arithmetic cannot see a negative
  // time.
  if (v > 0x7FFFFFFFFFFFFFFFULL) return FALSE;
  int64_t secs = static_cast<int64_t>(v / kTicksPerSecond);
  int ms = static_cast<int>((v % kTicksPerSecond) / 10000);
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  int y, m, d;
  // The file time counts days from 1601, CivilFromDays from 1970; the difference is 134774 days.
  CivilFromDays(days - kUnixToFileTimeSeconds / 86400, y, m, d);
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  st->wHour = static_cast<WORD>(rem / 3600);
  st->wMinute = static_cast<WORD>(rem / 60 % 60);
  st->wSecond = static_cast<WORD>(rem % 60);
  st->wMilliseconds = static_cast<WORD>(ms);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local) {
  if (!ft || !local) return FALSE;
  int64_t v = static_cast<int64_t>(ToU64(*ft)) + CurrentGmtOffset() * kTicksPerSecond;
  // Near 1601 a zone west of UTC would push the time below zero, which a file time cannot hold.
  if (v < 0) return FALSE;
  *local = FromU64(static_cast<uint64_t>(v));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft) {
  if (!ft || !local) return FALSE;
  int64_t v = static_cast<int64_t>(ToU64(*local)) - CurrentGmtOffset() * kTicksPerSecond;
  if (v < 0) return FALSE;
  *ft = FromU64(static_cast<uint64_t>(v));
  return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  // Joins the halves first, because the low word alone says nothing about order. Both pointers
  // must be non-null.
  uint64_t x = ToU64(*a), y = ToU64(*b);
  return (x > y) - (x < y);
}

namespace qttime {

int64_t FileTimeToUnix(const FILETIME& ft) {
  // Drops the fraction of a second. Times before 1970 come out negative, down to -11644473600 for
  // a zero file time.
  return static_cast<int64_t>(ToU64(ft) / kTicksPerSecond) - kUnixToFileTimeSeconds;
}

FILETIME UnixToFileTime(int64_t seconds, uint32_t hundredNs) {
  int64_t v = (seconds + kUnixToFileTimeSeconds) * kTicksPerSecond + hundredNs;
  // Times before 1601 are clamped to zero.
  return FromU64(v < 0 ? 0 : static_cast<uint64_t>(v));
}

CString FormatTm(const struct tm& t, const char16_t* fmt) {
  if (!fmt || !*fmt) return CString();
  // Windows' codes in glibc's terms.
  std::u16string f16;
  for (const char16_t* p = fmt; *p; ++p) {
    if (*p != u'%') {
      f16.push_back(*p);
      continue;
    }
    char16_t c = p[1];
    if (!c) {
      break;  // a lone '%' at the end is dropped
    }
    bool alt = false;
    // '#' is the Windows flag for an alternate form; the extra step over it leaves p on the code
    // letter for the common ++p below.
    if (c == u'#') {
      alt = true;
      c = p[2];
      if (!c) break;
      ++p;
    }
    ++p;
    switch (c) {
      case u'c':
        // The short form is spelled out as month/day/year, so it does not follow the locale as
        // strftime's own %c would.
        f16 += alt ? u"%A, %B %d, %Y %H:%M:%S" : u"%m/%d/%y %H:%M:%S";
        break;
      case u'x':
        f16 += alt ? u"%A, %B %d, %Y" : u"%m/%d/%y";
        break;
      case u'X':
        f16 += u"%H:%M:%S";
        break;
      default:
        f16 += u'%';
        // For numeric codes '#' means no leading zeros, which glibc writes as '-': "%#d" becomes
        // "%-d" and the 5th prints as "5", not "05". For other codes the flag is dropped.
        if (alt && std::u16string_view(u"dHIjmMSUwWyY").find(c) != std::u16string_view::npos) f16 += u'-';
        f16 += c;
        break;
    }
  }
  std::string f8 = qtstr::ToUtf8(f16.c_str());
  std::string out(64 + f8.size() * 4, '\0');
  // strftime returns 0 both for a buffer that is too small and for a result that is really empty,
  // so the retries are limited. An 8-byte format starts at 64 + 32 = 96 bytes, and the sixth and
  // last try has 98304.
  for (int tries = 0; tries < 6; ++tries) {
    size_t n = strftime(out.data(), out.size(), f8.c_str(), &t);
    if (n > 0 || f8.empty()) {
      out.resize(n);
      return qtstr::FromUtf8(out);
    }
    out.assign(out.size() * 4, '\0');
  }
  return CString();
}

}  // namespace qttime

namespace {
// What the Windows runtime leaves on failure: every field -1.
void InvalidTm(struct tm* p) {
  // The memset also clears fields beyond the standard ones, which the assignments below do not
  // name.
  memset(p, 0, sizeof *p);
  p->tm_sec = p->tm_min = p->tm_hour = p->tm_mday = p->tm_mon = p->tm_year = -1;
  p->tm_wday = p->tm_yday = p->tm_isdst = -1;
}
}  // namespace

errno_t _localtime64_s(struct tm* ptm, const __time64_t* t) {
  if (!ptm || !t) return EINVAL;
  time_t tt = static_cast<time_t>(*t);
  // Times before 1970 are refused although localtime_r could convert them, and ptm is then filled
  // with -1. If either pointer is null, nothing is written.
  if (*t < 0 || !localtime_r(&tt, ptm)) {
    InvalidTm(ptm);
    return EINVAL;
  }
  return 0;
}

errno_t _gmtime64_s(struct tm* ptm, const __time64_t* t) {
  if (!ptm || !t) return EINVAL;
  time_t tt = static_cast<time_t>(*t);
  if (*t < 0 || !gmtime_r(&tt, ptm)) {
    InvalidTm(ptm);
    return EINVAL;
  }
  return 0;
}

size_t wcsftime(char16_t* buf, size_t maxSize, const char16_t* fmt, const struct tm* t) {
  if (!buf || !maxSize || !fmt || !t) return 0;
  CString s = qttime::FormatTm(*t, fmt);
  // The terminator needs a place too: a 10-unit result needs maxSize of at least 11. Otherwise buf
  // is made empty and 0 is returned.
  if (static_cast<size_t>(s.GetLength()) >= maxSize) {
    buf[0] = 0;
    return 0;
  }
  wcscpy(buf, s.GetString());
  return static_cast<size_t>(s.GetLength());
}

// ---- CTimeSpan -----------------------------------------------------------------------
namespace {
// Chooses the literal that matches C at compile time, so one FormatSpan body serves both string
// types.
template <class C>
const C* Lit(const char16_t* wide, const char* narrow) {
  if constexpr (sizeof(C) == 2)
    return wide;
  else
    return narrow;
}

template <class C>
CStringT<C> FormatSpan(const CTimeSpan& s, const C* fmt) {
  CStringT<C> r;
  if (!fmt) return r;
  for (const C* p = fmt; *p; ++p) {
    // A lone '%' at the end is kept as text, unlike in FormatTm, which drops it.
    if (*p != C('%') || !p[1]) {
      r += *p;
      continue;
    }
    switch (*++p) {
      case C('%'):
        r += C('%');
        break;
      // Days are written without padding, the other parts with at least two digits, so "%D %H:%M"
      // for a day, two hours and five minutes gives "1 02:05".
      case C('D'):
        r.AppendFormat(Lit<C>(u"%I64d", "%I64d"),
                       static_cast<long long>(s.GetDays()));
        break;
      case C('H'):
        r.AppendFormat(Lit<C>(u"%02d", "%02d"),
                       s.GetHours());
        break;
      case C('M'):
        r.AppendFormat(Lit<C>(u"%02d", "%02d"),
                       s.GetMinutes());
        break;
      case C('S'):
        r.AppendFormat(Lit<C>(u"%02d", "%02d"),
                       s.GetSeconds());
        break;
      default:  // unknown codes are kept as they stand
        r += C('%');
        r += *p;
        break;
    }
  }
  return r;
}
}  // namespace

CString CTimeSpan::Format(LPCTSTR pFormat) const { return FormatSpan(*this, pFormat); }
CStringA CTimeSpan::Format(LPCSTR pFormat) const { return FormatSpan(*this, pFormat); }

// ---- CTime -----------------------------------------------------------------------------
CTime CTime::GetCurrentTime() noexcept { return CTime(static_cast<int64_t>(time(nullptr))); }

BOOL CTime::IsValidFILETIME(const FILETIME& ft) noexcept {
  SYSTEMTIME st;
  return FileTimeToSystemTime(&ft, &st) && st.wYear >= 1900;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) noexcept : m_time(-1) {
  // Bad fields leave m_time at -1. The day is only checked against 31, and mktime carries any
  // excess over: 30 February 2023 becomes 2 March 2023.
  if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
      nMin > 59 || nSec < 0 || nSec > 59)
    return;
  struct tm t;
  memset(&t, 0, sizeof t);
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMin;
  t.tm_sec = nSec;
  // Negative nDST lets the C library decide whether daylight saving applies, zero means standard
  // time and positive means daylight time.
  t.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
  m_time = static_cast<int64_t>(mktime(&t));
}

// The date packs 7 bits of years since 1980, 4 of month and 5 of day; the time packs 5 bits of
// hour, 6 of minute and 5 of seconds in steps of two. 0x5A21 with 0x6C20 gives 45, 1, 1 and 13,
// 33, 0, that is 2025-01-01 13:33:00. A zero month or day is refused by the constructor it calls
// and gives -1.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST) noexcept
    : CTime(((wDosDate >> 9) & 0x7F) + 1980, (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
            (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST) {}

CTime::CTime(const SYSTEMTIME& st, int nDST) noexcept : m_time(0) {
  if (st.wYear < 1900) return;  // as MFC: before 1900 gives time 0
  *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

// A file time is already UTC, so no daylight saving hint is needed and the second argument is
// ignored.
CTime::CTime(const FILETIME& ft, int) noexcept : m_time(qttime::FileTimeToUnix(ft)) {}

struct tm CTime::Local() const noexcept {
  struct tm t;
  time_t tt = static_cast<time_t>(m_time);
  // On failure the fields are all zero, so callers need no error test but get no sign of it
  // either.
  if (!localtime_r(&tt, &t)) memset(&t, 0, sizeof t);
  return t;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const noexcept {
  if (!ptm) return nullptr;
  time_t tt = static_cast<time_t>(m_time);
  // Fills the caller's buffer and returns it, or null if the time cannot be converted.
  return localtime_r(&tt, ptm);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const noexcept {
  if (!ptm) return nullptr;
  time_t tt = static_cast<time_t>(m_time);
  return gmtime_r(&tt, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept {
  struct tm t;
  if (!GetLocalTm(&t)) return false;
  // m_time holds whole seconds, so the milliseconds are zero.
  FillSystemTime(st, t, 0);
  return true;
}

CString CTime::Format(LPCTSTR pFormat) const {
  struct tm t;
  if (!pFormat || !GetLocalTm(&t)) return CString();
  return qttime::FormatTm(t, pFormat);
}

CString CTime::FormatGmt(LPCTSTR pFormat) const {
  struct tm t;
  if (!pFormat || !GetGmtTm(&t)) return CString();
  return qttime::FormatTm(t, pFormat);
}

CString CTime::Format(UINT nFormatID) const {
  CString f;
  // The resource text is the format string; an ID that cannot be loaded gives an empty result.
  return f.LoadString(nFormatID) ? Format(f.GetString()) : CString();
}

CString CTime::FormatGmt(UINT nFormatID) const {
  CString f;
  return f.LoadString(nFormatID) ? FormatGmt(f.GetString()) : CString();
}

// ---- COleDateTimeSpan -------------------------------------------------------------------
namespace {
// Rounds to whole seconds because a day fraction such as 5 / 1440 is not exact in a double, and
// truncating could turn 300 seconds into 299.
int64_t SpanSeconds(double span) { return static_cast<int64_t>(std::llround(span * 86400.0)); }
}  // namespace

// Division and remainder go toward zero, so parts of a negative span are negative: -1.5 days is
// -129600 seconds and gives -12 hours.
LONG COleDateTimeSpan::GetHours() const noexcept { return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const noexcept { return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const noexcept { return static_cast<LONG>(SpanSeconds(m_span) % 60); }

// ---- COleDateTime ------------------------------------------------------------------------
namespace {

constexpr double kMinDate = -657434.0;   // 0100-01-01
constexpr double kMaxDate = 2958465.99999;  // 9999-12-31 23:59:59
// Day number of the OLE epoch relative to 1970-01-01, which is -25569.
const int64_t kOleEpochDays = DaysFromCivil(1899, 12, 30);

// DATE counts whole days toward zero with the time as a positive fraction, so
// -1.25 is 1899-12-29 06:00. Linear days run continuously.
double DateToLinear(double dt) {
  if (dt >= 0) return dt;
  double day = std::ceil(dt);
  // For -1.25 the whole day is -1, so the result is -2 + 1.25 = -0.75, a quarter day after the
  // start of day -1. DATE values between -1 and 0 land on the same moment as their positive twins.
  return 2 * day - dt;
}

double LinearToDate(double lin) {
  if (lin >= 0) return lin;
  // Undoes DateToLinear: -0.75 has floor -1 and fraction 0.25, which gives back -1.25.
  double day = std::floor(lin);
  double frac = lin - day;
  if (frac == 0) return day;
  return day - frac;
}

}  // namespace

COleDateTime COleDateTime::GetCurrentTime() noexcept { return COleDateTime(static_cast<int64_t>(time(nullptr))); }

COleDateTime::COleDateTime(int64_t timeSrc) noexcept : m_dt(0), m_status(valid) {
  struct tm t;
  time_t tt = static_cast<time_t>(timeSrc);
  if (!localtime_r(&tt, &t)) {
    m_status = invalid;
    return;
  }
  // The value is stored as local clock time, with no record of the zone. SetDateTime also sets the
  // final status.
  SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) noexcept : m_dt(0), m_status(valid) {
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime::COleDateTime(const FILETIME& ft) noexcept : m_dt(0), m_status(valid) {
  FILETIME local;
  SYSTEMTIME st;
  // Goes through local file time, so the offset in force now is applied and not the one of the
  // date itself.
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) {
    m_status = invalid;
    return;
  }
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

// Returns 0 for success and 1 for failure, the reverse of a bool. Failure also resets m_dt to 0,
// so the earlier value is lost.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
  if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth) ||
      nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  double days = static_cast<double>(DaysFromCivil(nYear, static_cast<unsigned>(nMonth), static_cast<unsigned>(nDay)) -
                                    kOleEpochDays);
  double frac = (nHour * 3600 + nMin * 60 + nSec) / 86400.0;
  // Day and time are added on the continuous scale first. 1899-12-29 06:00 is -1 + 0.25 = -0.75,
  // stored as -1.25.
  m_dt = LinearToDate(days + frac);
  m_status = valid;
  return 0;
}

double COleDateTime::Linear() const noexcept { return DateToLinear(m_dt); }

bool COleDateTime::Fields(struct tm& t) const noexcept {
  // Written as a negated range test so that a NaN, which fails each comparison, is refused too.
  if (m_status != valid || !(m_dt >= kMinDate && m_dt <= kMaxDate)) return false;
  // to the nearest second
  double lin = DateToLinear(m_dt);
  // A time of day is seldom exact in a double, so rounding here keeps 12:00:00 from showing as
  // 11:59:59.
  int64_t secs = static_cast<int64_t>(std::floor(lin * 86400.0 + 0.5));
  // Rounds the day down for negative values, so that rem is never negative. -64800 seconds gives
  // day -1 and rem 21600, which is 06:00.
  int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  int64_t rem = secs - days * 86400;
  int y, m, d;
  int64_t unixDays = days + kOleEpochDays;
  CivilFromDays(unixDays, y, m, d);
  memset(&t, 0, sizeof t);
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = static_cast<int>(rem / 3600);
  t.tm_min = static_cast<int>(rem / 60 % 60);
  t.tm_sec = static_cast<int>(rem % 60);
  // The remainder can be as low as -6; adding 11 makes it positive and puts day 0 on 4, Thursday.
  t.tm_wday = static_cast<int>(((unixDays % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.tm_yday = static_cast<int>(unixDays - DaysFromCivil(y, 1, 1));
  t.tm_isdst = -1;
  return true;
}

int COleDateTime::GetYear() const noexcept {
  struct tm t;
  return Fields(t) ? t.tm_year + 1900 : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetMonth() const noexcept {
  struct tm t;
  return Fields(t) ? t.tm_mon + 1 : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDay() const noexcept {
  struct tm t;
  return Fields(t) ? t.tm_mday : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetHour() const noexcept {
  struct tm t;
  return Fields(t) ? t.tm_hour : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetMinute() const noexcept {
  struct tm t;
  return Fields(t) ? t.tm_min : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetSecond() const noexcept {
  struct tm t;
  return Fields(t) ? t.tm_sec : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDayOfWeek() const noexcept {
  struct tm t;
  // Counts from Sunday = 1, whereas tm_wday starts at 0.
  return Fields(t) ? t.tm_wday + 1 : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDayOfYear() const noexcept {
  struct tm t;
  return Fields(t) ? t.tm_yday + 1 : AFX_OLE_DATETIME_ERROR;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept {
  struct tm t;
  if (!Fields(t)) return false;
  FillSystemTime(st, t, 0);
  return true;
}

CString COleDateTime::Format(LPCTSTR pFormat) const {
  // A null date formats as empty text, while an invalid or out-of-range one gives a visible
  // message.
  if (m_status == null) return CString();
  struct tm t;
  if (!Fields(t)) return CString(u"Invalid DateTime");
  return qttime::FormatTm(t, pFormat);
}

CString COleDateTime::Format(DWORD dwFlags, LCID) const {
  if (m_status == null) return CString();
  struct tm t;
  if (!Fields(t)) return CString(u"Invalid DateTime");
  CString date, clock;
  date.Format(u"%d/%d/%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  clock.Format(u"%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  bool noTime = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
  // 1899-12-30 is day 0 and stands for a bare time. At midnight on that day noTime is tested
  // first, so the date is shown.
  bool noDate = t.tm_year + 1900 == 1899 && t.tm_mon == 11 && t.tm_mday == 30;
  // The flags are tested before the automatic choice, and the date flag wins if both are set.
  if (dwFlags & VAR_DATEVALUEONLY) return date;
  if (dwFlags & VAR_TIMEVALUEONLY) return clock;
  if (noTime) return date;
  if (noDate) return clock;
  return date + u" " + clock;
}

namespace {
bool ReadNumber(const char16_t*& p, int maxDigits, int& v) {
  int n = 0;
  v = 0;
  while (*p >= u'0' && *p <= u'9' && n < maxDigits) v = v * 10 + (*p++ - u'0'), ++n;
  return n > 0;
}
void SkipSpace(const char16_t*& p) {
  while (qt_iswspace16(*p)) ++p;
}
// H:MM[:SS]
bool ReadTime(const char16_t*& p, int& h, int& mi, int& s) {
  // Works on a copy, so p moves only if the whole time was read. Ranges are not checked here;
  // SetDateTime refuses an hour such as 99.
  const char16_t* q = p;
  s = 0;
  if (!ReadNumber(q, 2, h) || *q != u':') return false;
  ++q;
  if (!ReadNumber(q, 2, mi)) return false;
  if (*q == u':') {
    ++q;
    if (!ReadNumber(q, 2, s)) return false;
  }
  p = q;
  return true;
}
}  // namespace

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID) noexcept {
  if (!lpszDate) {
    m_status = invalid;
    m_dt = 0;
    return false;
  }
  const char16_t* p = lpszDate;
  SkipSpace(p);
  // Text with only a time keeps day 0 as its date, so "6:00" gives 0.25.
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  bool haveDate = false, haveTime = false;
  const char16_t* q = p;
  int a;
  // Reads ahead with q, so "12:30", where a colon follows the number, leaves p at the start for
  // ReadTime.
  if (ReadNumber(q, 4, a) && (*q == u'-' || *q == u'/' || *q == u'.')) {
    char16_t sep = *q++;
    int b, c;
    // Both separators must be the same: "2024-01/02" is not taken as a date.
    if (ReadNumber(q, 2, b) && *q == sep) {
      ++q;
      if (ReadNumber(q, 4, c) && !(*q >= u'0' && *q <= u'9')) {
        // The order is year, month, day. "1/2/2024" is read as year 1 and day 2024, which
        // SetDateTime then refuses.
        y = a, mo = b, d = c;
        haveDate = true;
        p = q;
      }
    }
  }
  SkipSpace(p);
  if (!haveDate || *p) {
    // A failed ReadTime may have changed h or mi, but p is then still on unread text or no date
    // was found, and the test below ends the call.
    if (ReadTime(p, h, mi, s)) haveTime = true;
  }
  SkipSpace(p);
  if (*p || (!haveDate && !haveTime)) {
    m_status = invalid;
    m_dt = 0;
    return false;
  }
  // The unwanted part is reset before the range check, so an out-of-range hour does no harm when
  // only the date is asked for.
  if (dwFlags & VAR_DATEVALUEONLY) h = mi = s = 0;
  if (dwFlags & VAR_TIMEVALUEONLY) y = 1899, mo = 12, d = 30;
  return SetDateTime(y, mo, d, h, mi, s) == 0;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const noexcept {
  COleDateTime r;
  if (m_status != valid || s.m_status != COleDateTimeSpan::valid) {
    r.m_status = invalid;
    return r;
  }
  // Adding on the continuous scale keeps sums right across day 0: -1.25 plus one day is -0.75 + 1
  // = 0.25.
  r.m_dt = LinearToDate(Linear() + s.m_span);
  // A result out of range is marked invalid but keeps its number in m_dt.
  if (!(r.m_dt >= kMinDate && r.m_dt <= kMaxDate)) r.m_status = invalid;
  return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const noexcept { return *this + (-s); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& d) const noexcept {
  COleDateTimeSpan r(Linear() - d.Linear());
  // The difference is computed in any case, so callers must check the status before they use the
  // value.
  if (m_status != valid || d.m_status != valid) r.m_status = COleDateTimeSpan::invalid;
  return r;
}
