// The local calendar date of times met one after another (an axis's bars):
// the C library's conversion runs once per local day met, not once per time.
#pragma once

#include <cstdint>

class CLocalDateCursor {
 public:
  struct T_Date {
    int iYear = 0;
    int iMonth = 0;  // 1-12
    int iDay = 0;    // 1-31
  };
  // The local date of t (seconds since 1970), as CTime(t) gives it; a time
  // the library cannot convert gives 1900/01/00, as CTime does.
  T_Date At(int64_t t) { return SameDay(t) ? m_date : NewDay(t); }
  // True when t falls in the local day of the last answer (its bounds known).
  bool SameDay(int64_t t) const { return t >= m_iDayStart && t < m_iDayEnd; }

 private:
  // converts t and notes its day's bounds
  T_Date NewDay(int64_t t);
  T_Date m_date;
  // [m_iDayStart, m_iDayEnd): the seconds of m_date's day (empty: none known)
  int64_t m_iDayStart = 0;
  int64_t m_iDayEnd = 0;
};
