/*
 * Holds the settings of one market and turns its session minutes into absolute times. GetDayTime
 * does the conversion: from a moment and a session list it finds the trading day around that
 * moment, which may begin on the calendar day before. It works on its arguments alone, so callers
 * can pass their own sessions.
 */
#include "MarketInfo.h"

#include "GmtTime.h"

CMarketInfo::CMarketInfo()
    : m_iMarketId(-1),
      m_iShowId(-1),
      m_iMarketAttr(8),
      m_iInitializePerDay(0),
      m_iInitializeEnd(0),
      m_iMarketType(22),
      m_iVolScale(0) {}

CMarketInfo::CMarketInfo(const CMarketInfo& other) : CMarketInfo() {
  *this = other;
  m_iShowId = other.m_iShowId;
  m_StrCnName = other.m_StrCnName;
}

// Leaves the target's m_iShowId and m_StrCnName as they were; the copy constructor sets those two
// itself after calling this.
CMarketInfo& CMarketInfo::operator=(const CMarketInfo& other) {
  if (this != &other) {
    m_iMarketId = other.m_iMarketId;
    m_iMarketAttr = other.m_iMarketAttr;
    m_StrMarketTag = other.m_StrMarketTag;
    m_StrEnName = other.m_StrEnName;
    m_iInitializePerDay = other.m_iInitializePerDay;
    m_iInitializeEnd = other.m_iInitializeEnd;
    m_aOCTimes.Copy(other.m_aOCTimes);
    m_aRecentTradingDays.Copy(other.m_aRecentTradingDays);
    m_iMarketType = other.m_iMarketType;
    m_iVolScale = other.m_iVolScale;
  }
  return *this;
}

unsigned long CMarketInfo::GetDayTime(long a, const CArray<T_OpenCloseTime>& sessions, unsigned int t,
                                      unsigned int& dayStart, unsigned int& dayEnd, unsigned int& firstOpen,
                                      unsigned int& lastClose) {
  dayStart = dayEnd = firstOpen = lastClose = 0;
  const long count = (long)sessions.GetSize();
  if (count <= 0) return 0;
  const long first = sessions[0].m_iTimeOpen;
  const long last = sessions[count - 1].m_iTimeClose;
  // Session minutes may be negative or run past 1439, but open and close must both lie within one
  // day of the day's start minute.
  if (!(0 < last - first && last - first < 1440)) return 0;
  if (!(0 <= first - a && first - a < 1440)) return 0;
  if (!(0 <= last - a && last - a < 1440)) return 0;

  CGmtTime midnight((int64_t)t);
  SaveDay(midnight);
  const int64_t m = midnight.GetTime();
  int64_t ds = m + 60 * (int64_t)a;
  int64_t fo = m + 60 * (int64_t)first;
  int64_t lc = m + 60 * (int64_t)last + 59;
  int64_t de = ds + 86399;
  // The day built on t's own midnight can be the neighbour of the right one. With a = -180 it runs
  // from 21:00 to 20:59:59, so a t of 21:30 lies past its end and all four times move on by 86400
  // seconds.
  if (de < (int64_t)t) {
    ds += 86400, de += 86400, fo += 86400, lc += 86400;
  } else if ((int64_t)t < ds) {
    ds -= 86400, de -= 86400, fo -= 86400, lc -= 86400;
  }
  dayStart = (unsigned int)ds;
  dayEnd = (unsigned int)de;
  firstOpen = (unsigned int)fo;
  lastClose = (unsigned int)lc;
  return ds <= (int64_t)t && (int64_t)t <= de ? 1 : 0;
}

void CMarketInfo::GetTimeInfo(long& dayStartMinute, long& firstOpenMinute, long& lastCloseMinute) const {
  dayStartMinute = m_iInitializePerDay;
  firstOpenMinute = 0;
  lastCloseMinute = 0;
  const long count = (long)m_aOCTimes.GetSize();
  if (count > 0) {
    firstOpenMinute = m_aOCTimes[0].m_iTimeOpen;
    lastCloseMinute = m_aOCTimes[count - 1].m_iTimeClose;
  }
}

int CMarketInfo::HongKongBoardKind() const {
  const CString en = CString(m_StrEnName).MakeLower();
  // A name can match more than one kind, so the order of these tests decides, with the main board
  // last.
  if (m_StrCnName.Find(u"牛熊") >= 0 || en.Find(u"cbbc") >= 0 || en.Find(u"bull") >= 0) return 2;
  if (m_StrCnName.Find(u"权证") >= 0 || m_StrCnName.Find(u"认股") >= 0 || en.Find(u"warrant") >= 0) return 1;
  if (m_StrCnName.Find(u"主板") >= 0 || en.Find(u"main") >= 0) return 0;
  return -1;
}
