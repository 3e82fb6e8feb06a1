// The trading calendar of a market: gaps between trading days, the open and
// close times of a day, the trading day of a moment.
#include "Market.h"

#include "MerchClientTradeTimeInfo.h"

namespace {

const int64_t KDay = 86400;

int64_t MidnightOf(const CGmtTime& t) {
  CGmtTime d = t;
  SaveDay(d);
  return d.GetTime();
}

CMsTime MsTime(int64_t seconds, uint32_t ms) { return CMsTime(CGmtTime(seconds), ms); }

}  // namespace

// Looks up the midnight of t in the list of trading days and measures the distance to its
// neighbours. The two gaps are counted differently: for a Friday followed by a Monday gapAfter is
// the full 259200 seconds, while the Monday's gapBefore is 172800, one day less. At either end of
// the list the result is 0 when there is no gap, though index is already set, so index tells
// whether the day was found.
unsigned long CMarket::GetCorrectTradeDay(const CGmtTime& t, int& index, int& gapBefore, int& gapAfter,
                                          bool& hasGapBefore, bool& hasGapAfter) const {
  index = -1;
  gapBefore = gapAfter = 0;
  hasGapBefore = hasGapAfter = false;
  const CArray<DWORD>& days = m_MarketInfo.m_aRecentTradingDays;
  const int count = (int)days.GetSize();
  const int64_t d = MidnightOf(t);
  for (int i = count - 1; i >= 0; --i) {
    if ((int64_t)days[i] == d) {
      index = i;
      break;
    }
  }
  if (index < 0) return 0;
  if (count == 1) return 1;
  const int i = index;
  if (i == 0) {
    const int64_t after = (int64_t)days[1] - (int64_t)days[0];
    if (after > KDay) {
      hasGapAfter = true;
      gapAfter = (int)after;
      return 1;
    }
    return 0;
  }
  if (i == count - 1) {
    const int64_t before = (int64_t)days[i] - (int64_t)days[i - 1];
    if (before > KDay) {
      hasGapBefore = true;
      gapBefore = (int)(before - KDay);
      return 1;
    }
    return 0;
  }
  const int64_t after = (int64_t)days[i + 1] - (int64_t)days[i];
  const int64_t before = (int64_t)days[i] - (int64_t)days[i - 1];
  if (after > KDay) {
    hasGapAfter = true;
    gapAfter = (int)after;
  }
  // With gaps on both sides the one before wins: hasGapAfter is cleared, while gapAfter keeps its
  // value, so callers have to test the flag first.
  if (before > KDay) {
    hasGapBefore = true;
    hasGapAfter = false;
    gapBefore = (int)(before - KDay);
  }
  return 1;
}

// Builds the start, open, close and end of a trading day, then its session list, from the market's
// sessions or from the instrument's own time table. The time of day in the argument matters for an
// instrument with a table id: past the close, the result moves on to the session that follows.
unsigned long CMarket::GetSpecialTradingDayTime(const CGmtTime& day, CMarketIOCTimeInfo& info,
                                                const CMerchInfo& merch) const {
  int64_t d = MidnightOf(day);
  const CArray<T_OpenCloseTime>& marketSessions = m_MarketInfo.m_aOCTimes;
  if (marketSessions.GetSize() <= 0) return 0;
  int64_t initMinute = m_MarketInfo.m_iInitializePerDay;
  int64_t firstOpen = marketSessions[0].m_iTimeOpen;
  int64_t lastClose = marketSessions[marketSessions.GetSize() - 1].m_iTimeClose;
  int mode = -1;
  int id = -1;
  const T_ClientTradeTime* entry = nullptr;

  // m_MerchNull is recognised by its address, not its contents, and stands for the market's own
  // times; id then stays -1, which also turns off the gap handling below.
  if (&merch != &m_MerchNull && CMerchClientTradeTimeInfo::m_aClientTradeTimeInfo.GetSize() > 0) {
    mode = merch.m_iTradeTimeMode;
    id = merch.m_iTradeTimeId;
    const T_TradeTimeInfo* table = id > 0 ? CMerchClientTradeTimeInfo::FindTradeTimeInfo(id) : nullptr;
    if (table != nullptr) {
      if (table->m_aTradeDays.GetSize() <= 0) return 0;
      const int weekDay = day.GetDayOfWeek() - 1;  // 0 = Sunday
      entry = &table->m_aTradeDays[0];
      for (INT_PTR i = 0; i < table->m_aTradeDays.GetSize(); ++i) {
        const T_ClientTradeTime& e = table->m_aTradeDays[i];
        if (e.m_iWeekDay == weekDay) {
          entry = &e;
          break;
        }
        // A row above 6 serves as the fallback for weekdays without a row of their own. The scan
        // goes on, since an exact match further down still takes precedence; with neither, the
        // first row stands.
        if (e.m_iWeekDay > 6) entry = &e;
      }
      if (entry->m_aOCTimes.GetSize() <= 0) return 0;
      initMinute = entry->m_iInitMinute;
      firstOpen = entry->m_aOCTimes[0].m_iTimeOpen;
      lastClose = entry->m_iLastCloseMinute;
    }
  }

  info.m_TimeInit = MsTime(d + 60 * initMinute, 0);
  info.m_TimeOpen = MsTime(d + 60 * firstOpen, 0);
  info.m_TimeClose = MsTime(d + 60 * lastClose, 999);
  // The end is one second short of a full day after the start, so that consecutive days do not
  // overlap.
  info.m_TimeEnd = MsTime(info.m_TimeInit.m_time.GetTime() + KDay - 1, 999);

  int index, gapBefore, gapAfter;
  bool hasGapBefore, hasGapAfter;
  // Only a day missing from the list fails; the result for a day without
  // gaps at either end of the list is not a failure here.
  GetCorrectTradeDay(day, index, gapBefore, gapAfter, hasGapBefore, hasGapAfter);
  if (index < 0) return 0;

  int64_t shift = 0;
  if (id > 0) {
    if (CMsTime(day) > info.m_TimeClose) {
      shift = KDay;
      info.m_TimeInit.m_time.m_time += KDay;
      info.m_TimeOpen.m_time.m_time += KDay;
      // Start and open move by one day, but the close has to land on the next trading day: from a
      // Friday before a normal weekend it moves by 259200 seconds, to Monday.
      const int64_t closeShift = hasGapAfter ? gapAfter : KDay;
      info.m_TimeClose.m_time.m_time += closeShift;
      info.m_TimeEnd.m_time.m_time += closeShift;
    }
    // A start minute of -180 on a Monday gives Sunday 21:00. Taking off the 172800 seconds of
    // gapBefore brings it to Friday 21:00, the evening after the previous trading day.
    if (hasGapBefore && shift == 0 && mode > 0) {
      info.m_TimeInit.m_time.m_time -= gapBefore;
      info.m_TimeOpen.m_time.m_time -= gapBefore;
    }
  }
  d += shift;

  info.m_aOCTimes.RemoveAll();
  if (id > 0 && entry != nullptr) {
    // With mode 1 a session after midnight lands on the day of the close,
    // one before midnight on the evening after the previous trading day.
    auto place = [&](int32_t minute) {
      int64_t t = d + 60 * (int64_t)minute;
      if (mode == 1) {
        // The base day d already holds the one-day shift, so only the rest of the gap is added.
        if (minute > 0 && hasGapAfter && shift != 0) t += (int64_t)gapAfter - KDay;
        if (minute < 0 && hasGapBefore && shift == 0) t -= gapBefore;
      }
      return CGmtTime(t);
    };
    for (INT_PTR i = 0; i < entry->m_aOCTimes.GetSize(); ++i) {
      info.m_aOCTimes.Add(place(entry->m_aOCTimes[i].m_iTimeOpen));
      info.m_aOCTimes.Add(place(entry->m_aOCTimes[i].m_iTimeClose));
    }
  } else {
    for (INT_PTR i = 0; i < marketSessions.GetSize(); ++i) {
      info.m_aOCTimes.Add(CGmtTime(d + 60 * (int64_t)marketSessions[i].m_iTimeOpen));
      info.m_aOCTimes.Add(CGmtTime(d + 60 * (int64_t)marketSessions[i].m_iTimeClose));
    }
  }
  return 1;
}

// Scans from the newest day back to the first one not later than t. On a day without trading
// hasCur stays 0, and prev and next are the trading days on either side. A moment before the whole
// list returns 0; otherwise the result is 1, and the three flags tell which infos were filled.
unsigned long CMarket::GetRecent3TradingDay(const CGmtTime& t, unsigned long& hasPrev, CMarketIOCTimeInfo& prev,
                                            unsigned long& hasCur, CMarketIOCTimeInfo& cur, unsigned long& hasNext,
                                            CMarketIOCTimeInfo& next, const CMerchInfo& merch) const {
  hasPrev = hasCur = hasNext = 0;
  const CArray<DWORD>& days = m_MarketInfo.m_aRecentTradingDays;
  const long count = (long)days.GetSize();
  if (count <= 0) return 0;
  const int64_t d = MidnightOf(t);
  long prevPos = -1, nextPos = -1;
  bool found = false;
  for (long i = count - 1; i >= 0; --i) {
    const int64_t day = (int64_t)days[i];
    if (day == d) {
      hasCur = GetSpecialTradingDayTime(CGmtTime(day), cur, merch);
      prevPos = i - 1;
      nextPos = i + 1;
      found = true;
      break;
    }
    if (day < d) {
      prevPos = i;
      nextPos = i + 1;
      found = true;
      break;
    }
  }
  if (!found) return 0;
  if (prevPos >= 0) hasPrev = GetSpecialTradingDayTime(CGmtTime((int64_t)days[prevPos]), prev, merch);
  if (nextPos < count) hasNext = GetSpecialTradingDayTime(CGmtTime((int64_t)days[nextPos]), next, merch);
  return 1;
}

unsigned long CMarket::GetRecentTradingDay(const CGmtTime& t, CMarketIOCTimeInfo& info,
                                           const CMerchInfo& merch) const {
  unsigned long hasPrev, hasCur, hasNext;
  CMarketIOCTimeInfo prev, cur, next;
  if (!GetRecent3TradingDay(t, hasPrev, prev, hasCur, cur, hasNext, next, merch)) return 0;
  const CMsTime at(t);
  // The latest day that has already started wins, so next is tried first. With a start minute of
  // -180, Thursday 21:30 already belongs to Friday's trading day.
  if (hasNext && next.m_TimeInit <= at) {
    info = next;
    return 1;
  }
  if (hasCur && cur.m_TimeInit <= at) {
    info = cur;
    return 1;
  }
  if (hasPrev && prev.m_TimeInit <= at) {
    info = prev;
    return 1;
  }
  return 0;
}

unsigned long CMarket::DoesNeedInitialize(const CGmtTime& now) const {
  if (!m_uiInitialized) return 1;
  CMarketIOCTimeInfo info;
  if (!GetRecentTradingDay(now, info, m_MerchNull)) return 0;
  const CGmtTime start = info.m_TimeInit.m_time;
  // True once the current trading day has started and the last initialization dates from before
  // that start; it stays true until m_TimeInit reaches the start.
  return (now > start && m_TimeInit < start) ? 1 : 0;
}
