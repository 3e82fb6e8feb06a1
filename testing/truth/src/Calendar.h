// Civil dates and the trading minutes of a market's day, for the truth's own use.
#pragma once

#include <cstdint>
#include <vector>

#include "QuoteMarket.h"

namespace truth::detail {

inline constexpr uint32_t kDaySeconds = 86400;

// Days since 1970 of a civil date and back.
inline int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year = 0, month = 0, day = 0;
};

inline Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

inline Civil CivilOf(uint32_t time) { return CivilFromDays(time / kDaySeconds); }

// 0 Monday ... 6 Sunday (1970-01-01 was a Thursday).
inline int Weekday(uint32_t time) { return static_cast<int>((time / kDaySeconds + 3) % 7); }

inline uint32_t MidnightOf(uint32_t time) { return time - time % kDaySeconds; }

inline uint32_t DayOfDate(uint32_t yyyymmdd) {
  return static_cast<uint32_t>(DaysFromCivil(static_cast<int>(yyyymmdd / 10000), static_cast<int>(yyyymmdd / 100 % 100),
                                             static_cast<int>(yyyymmdd % 100)) *
                               kDaySeconds);
}

// The starts of a trading day's session minutes in trading order (a night session opens on the
// evening before its day).
inline std::vector<uint32_t> SessionMinutes(const peers::SimMarket& market, uint32_t day) {
  std::vector<uint32_t> minutes;
  for (const peers::SimSession& s : market.sessions) {
    const uint32_t open = s.close > s.open ? day + s.open : day + s.open - kDaySeconds;
    for (uint32_t t = open; t < day + s.close; t += 60) minutes.push_back(t);
  }
  return minutes;
}

// The start of a trading day's first session minute: a night session's on the evening before,
// else the day's midnight.
inline uint32_t DayStart(const peers::SimMarket& market, uint32_t day) {
  const std::vector<uint32_t> minutes = SessionMinutes(market, day);
  return minutes.empty() || minutes.front() > day ? day : minutes.front();
}

}  // namespace truth::detail
