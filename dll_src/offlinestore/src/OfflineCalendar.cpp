#include "OfflineCalendar.h"

#include "GmtTime.h"

#include <algorithm>

namespace {

const int64_t KDay = 86400;
// Spans longer than this are never a gap of closed time.
const int64_t KMaxDays = 400;

int64_t Midnight(int64_t t) { return t - ((t % KDay) + KDay) % KDay; }

}  // namespace

COfflineCalendar::COfflineCalendar(const CMarketInfo& info) {
  for (INT_PTR i = 0; i < info.m_aOCTimes.GetSize(); ++i) {
    const T_OpenCloseTime& s = info.m_aOCTimes[i];
    if (s.m_iTimeClose >= s.m_iTimeOpen) m_sessions.push_back(s);
  }
  for (INT_PTR i = 0; i < info.m_aRecentTradingDays.GetSize(); ++i)
    m_days.push_back(Midnight((int64_t)info.m_aRecentTradingDays[i]));
  std::sort(m_days.begin(), m_days.end());
}

bool COfflineCalendar::IsTradingDay(int64_t midnight) const {
  if (!m_days.empty() && midnight >= m_days.front() && midnight <= m_days.back())
    return std::binary_search(m_days.begin(), m_days.end(), midnight);
  const int dow = CGmtTime(midnight).GetDayOfWeek();  // 1 Sunday .. 7 Saturday
  return dow != 1 && dow != 7;
}

int64_t COfflineCalendar::OpenSeconds(int64_t from, int64_t to, int64_t limit) const {
  if (to <= from) return 0;
  // to > from: their unsigned difference is exact where the signed one overflows
  if (m_sessions.empty() || (uint64_t)to - (uint64_t)from > (uint64_t)(KMaxDays * KDay)) return limit + 1;
  int64_t open = 0;
  // Sessions of a trading day may start the evening before or end after midnight.
  for (int64_t day = Midnight(from) - KDay; day <= Midnight(to) + 2 * KDay; day += KDay) {
    if (!IsTradingDay(day)) continue;
    for (const T_OpenCloseTime& s : m_sessions) {
      const int64_t a = std::max(from, day + 60 * (int64_t)s.m_iTimeOpen);
      const int64_t b = std::min(to, day + 60 * ((int64_t)s.m_iTimeClose + 1));
      if (b > a) open += b - a;
      if (open > limit) return open;
    }
  }
  return open;
}

int COfflineCalendar::TradingDays(int64_t from, int64_t to, int limit) const {
  if (to <= from) return 0;
  if ((uint64_t)to - (uint64_t)from > (uint64_t)(KMaxDays * KDay)) return limit + 1;
  int days = 0;
  for (int64_t day = Midnight(from) + KDay; day <= Midnight(to); day += KDay) {
    if (IsTradingDay(day) && ++days > limit) break;
  }
  return days;
}
