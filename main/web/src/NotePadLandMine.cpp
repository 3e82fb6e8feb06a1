#include "NotePadLandMine.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "Language.h"
#include "TextCoding.h"

namespace {

// A time in the items' key form, from its fields (the exchange's clock read as GMT).
CString KeyText(CGmtTime t) {
  struct tm g = {};
  t.GetGmtTm(&g);
  CString s;
  s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min,
           g.tm_sec);
  return s;
}

}  // namespace

void BuildLandMineArray(const T_LandMineTitleMap& mapTitles, int32_t bAllTitles, CGmtTime tmDay,
                        CArray<CLandMineTitle, const CLandMineTitle&>& aTitles) {
  aTitles.RemoveAll();
  CString start, end;
  if (!bAllTitles) {
    // the market's day of tmDay (its fields are the exchange's clock), whatever the machine's zone
    const int64_t day = tmDay.GetTime() - ((tmDay.GetTime() % 86400) + 86400) % 86400;
    start = KeyText(CGmtTime(day));
    end = KeyText(CGmtTime(day + 86399));
  }
  for (auto it = mapTitles.rbegin(); it != mapTitles.rend(); ++it) {
    const CString& when = it->second.m_StrUpdateTime;
    if (!bAllTitles && (when.IsEmpty() || when.Str() < start.Str() || when.Str() > end.Str())) continue;
    aTitles.Add(it->second);
  }
}

CString GetLandMineLineText(const CLandMineTitle& title, int32_t bAllTitles) {
  const CString& when = title.m_StrUpdateTime;
  const std::string text = qtstr::ToUtf8(when);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const int fields = std::sscanf(text.c_str(), "%04d-%02d-%02d %02d:%02d:%02d", &y, &mo, &d, &h, &mi, &s);
  CString shown;
  // the key is already the exchange's clock: shown as it stands, not moved into the machine's zone
  if (fields >= 3 && y >= 1970 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31) {
    if (bAllTitles)
      shown.Format(u"%04d-%02d-%02d", y, mo, d);
    else
      shown.Format(u"%02d:%02d:%02d", h, mi, s);
  } else {
    const int space = when.Find(u' ');
    if (space < 0)
      shown = when;
    else
      shown = bAllTitles ? when.Left(space) : when.Mid(space + 1);
  }
  CString line;
  line.Format(u"%s  %s (%dB)", shown.GetString(), title.m_StrContent.GetString(), title.m_iConLen);
  return LgConvertTS(line);
}
