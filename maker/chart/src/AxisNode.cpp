#include "AxisNode.h"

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
