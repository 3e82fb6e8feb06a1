/*
 * Builds a ready division mark for a chart axis and turns times and node intervals into the texts
 * shown beside the chart. The functions are independent and keep no state.
 */
#include "AxisNode.h"

CAxisDivide MakeAxisDivide(int iPos, int iLevel, int iStyle, const CString& StrText, UINT uiAlign, COLORREF clr) {
  CAxisDivide d;
  d.m_iPosPixel = iPos;
  d.m_eLevelLine = iLevel;
  d.m_eLineStyle = iStyle;
  d.m_DivideText1.m_StrText = StrText;
  d.m_DivideText1.m_uiTextAlign = uiAlign;
  d.m_DivideText1.m_lTextColor = clr;
  // Copied last, so the second text gets the same string, alignment and colour; a caller wanting
  // them to differ changes it afterwards.
  d.m_DivideText2 = d.m_DivideText1;
  return d;
}

CString AxisHourMinuteText(int64_t tTime) {
  const CGmtTime g(tTime);
  CString s;
  s.Format(u"%02d:%02d", g.GetHour(), g.GetMinute());
  return s;
}

CString TimeInterval2String(E_NodeTimeInterval eInterval, long lUserMinutes, long lUserDays) {
  CString s;
  switch (eInterval) {
    case ENTIMinute: return u"1分钟";
    case ENTIDay: return u"日线";
    case ENTI5Min: return u"5分钟";
    case ENTI15Min: return u"15分钟";
    case ENTI30Min: return u"30分钟";
    case ENTI60Min: return u"60分钟";
    case ENTIMinuteUser:
      // A count of 0 or less reads as 1, so 0 gives "1分钟".
      s.Format(u"%ld分钟", lUserMinutes > 0 ? lUserMinutes : 1L);
      return s;
    case ENTIDayUser:
      s.Format(u"%ld日", lUserDays > 0 ? lUserDays : 1L);
      return s;
    case ENTIWeek: return u"周线";
    case ENTIMonth: return u"月线";
    case ENTIQuarter: return u"季线";
    case ENTIYear: return u"年线";
  }
  return u"分时";
}
