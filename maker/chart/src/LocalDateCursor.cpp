#include "LocalDateCursor.h"

#include <cstring>
#include <ctime>

namespace {

bool LocalTm(int64_t t, struct tm& out) {
  const time_t tt = static_cast<time_t>(t);
  if (localtime_r(&tt, &out)) return true;
  std::memset(&out, 0, sizeof out);
  return false;
}

bool SameDate(const struct tm& a, const struct tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

}  // namespace

CLocalDateCursor::T_Date CLocalDateCursor::NewDay(int64_t t) {
  struct tm lt;
  const bool ok = LocalTm(t, lt);
  m_date = {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday};
  m_iDayStart = m_iDayEnd = 0;
  if (!ok) return m_date;
  // the day's first second and the next day's, kept only for a day of one
  // offset from UTC all through (a day the clocks change is converted time by
  // time); worked out from the fields, not by mktime, which reads the zone again
  const int64_t start = t - (int64_t(lt.tm_hour) * 3600 + lt.tm_min * 60 + lt.tm_sec), end = start + 86400;
  struct tm a, b;
  if (!LocalTm(start, a) || !LocalTm(end - 1, b)) return m_date;
  if (!SameDate(a, lt) || !SameDate(b, lt) || a.tm_gmtoff != lt.tm_gmtoff || b.tm_gmtoff != lt.tm_gmtoff ||
      a.tm_hour != 0 || a.tm_min != 0 || a.tm_sec != 0 || b.tm_hour != 23 || b.tm_min != 59 || b.tm_sec != 59)
    return m_date;
  m_iDayStart = start;
  m_iDayEnd = end;
  return m_date;
}
