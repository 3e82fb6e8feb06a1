// The trading calendar of one market as the offline store sees it: which
// days trade and when its sessions are open, so that a block of bars after a
// weekend, a holiday, the lunch break or the night counts as following the
// stored bars.
#pragma once

#include "MarketInfo.h"

#include <cstdint>
#include <vector>

class COfflineCalendar {
 public:
  // Sessions are minutes from the trading day's midnight (negative: the
  // evening before; the close is the last trading minute). The trading days
  // listed are those of the market; outside the list's span Monday to Friday
  // trade.
  explicit COfflineCalendar(const CMarketInfo& info);

  bool HasSessions() const { return !m_sessions.empty(); }
  bool IsTradingDay(int64_t midnight) const;
  // Seconds of open trading in (from, to]; counting stops once above limit.
  int64_t OpenSeconds(int64_t from, int64_t to, int64_t limit) const;
  // Trading days after from's day up to and including to's day; counting
  // stops once above limit.
  int TradingDays(int64_t from, int64_t to, int limit) const;

 private:
  std::vector<T_OpenCloseTime> m_sessions;
  std::vector<int64_t> m_days;  // ascending midnights
};
