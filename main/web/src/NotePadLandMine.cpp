#include "NotePadLandMine.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "EtcXmlConfig.h"
#include "Language.h"
#include "TextCoding.h"

namespace {

CString GmtText(CGmtTime t) {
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
    CGmtTime tmStart, tmEnd;
    GetLocalDayGmtRange(tmDay, tmStart, tmEnd);
    start = GmtText(tmStart);
    end = GmtText(tmEnd);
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
  struct tm local = {};
  if (fields >= 3 && CGmtTime(y, mo, d, h, mi, s).GetLocalTm(&local)) {
    if (bAllTitles)
      shown.Format(u"%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    else
      shown.Format(u"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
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
