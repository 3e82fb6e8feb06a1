/*
 * Turns a time into text of the form 2024-01-31 09:05:00 after adding eight hours, and builds a
 * time from text of that form by cutting it at its separators. Parsing returns 1, or 0 with the
 * output time untouched.
 */
#include "LandMineTime.h"

CString GmtTime2LandMineString(const CGmtTime& time) {
  const CGmtTime t(time.GetTime() + 8 * 3600);
  CString text;
  text.Format(_T("%04d-%02d-%02d %02d:%02d:%02d"), t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
              t.GetMinute(), t.GetSecond());
  return text;
}

namespace {

// Digits only; empty reads 0, anything else -1.
int PartValue(const CString& part) {
  long long value = 0;
  for (int i = 0; i < part.GetLength(); ++i) {
    const TCHAR c = part[i];
    if (c < u'0' || c > u'9') return -1;
    // Further digits are dropped once value has nine of them, at most 999999999, so the result
    // fits an int.
    if (value < 100000000) value = value * 10 + (c - u'0');
  }
  return (int)value;
}

// The text before the next separator; false when there is none.
bool Take(const CString& text, int& pos, TCHAR separator, CString& part) {
  const int at = text.Find(separator, pos);
  if (at < 0) return false;
  part = text.Mid(pos, at - pos);
  pos = at + 1;
  return true;
}

}  // namespace

DWORD LandMineString2GmtTime(const CString& text, CGmtTime& time) {
  if (text.IsEmpty()) return 0;
  CString year, month, day, hour, minute;
  int pos = 0;
  // Each Take moves pos past its separator, so the order of the calls is the order of the parts;
  // the seconds are what is left over.
  if (!Take(text, pos, u'-', year) || !Take(text, pos, u'-', month) || !Take(text, pos, u' ', day) ||
      !Take(text, pos, u':', hour) || !Take(text, pos, u':', minute))
    return 0;
  const CString second = text.Mid(pos);
  const int y = PartValue(year), mo = PartValue(month), d = PartValue(day);
  const int h = PartValue(hour), mi = PartValue(minute), s = PartValue(second);
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return 0;
  time = CGmtTime(y, mo, d, h, mi, s);
  return 1;
}
