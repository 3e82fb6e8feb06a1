// The simulated market's shared helpers: the generator, civil dates and the trading calendar's
// days, prices on the tick, and the name tables merchs are named from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include "QuoteMarket.h"
#include "market/Holidays.h"

namespace peers::sim {

inline constexpr uint32_t kDay = 86400;
// the regions of the holidays' table the market's own exchanges close on (SimMarket::region)
inline constexpr const char* kBay = "东湾";
inline constexpr const char* kHarbour = "南港";
// an index counts its members' shares as they do (its market's unit is theirs)
inline constexpr float kIndexUnit = 1.f;
inline constexpr uint32_t kHistoryStart = 1420416000;  // Monday 2015-01-05

inline uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A small sequential generator.
struct Rng {
  uint64_t s;
  uint64_t Next() { return s = SplitMix(s); }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }  // [0, 1)
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
};

inline bool IsWeekday(uint32_t day) {
  const uint32_t dow = (day / kDay + 4) % 7;  // 0 Sunday (1970-01-01 was a Thursday)
  return dow != 0 && dow != 6;
}

// Days since 1970 of a civil date, and back (yyyymmdd).
inline int64_t DaysOf(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

inline uint32_t DayOf(uint32_t yyyymmdd) {
  return static_cast<uint32_t>(DaysOf(static_cast<int>(yyyymmdd / 10000), yyyymmdd / 100 % 100, yyyymmdd % 100) * 86400);
}

inline uint32_t DateOf(uint32_t day) {
  time_t t = day;
  tm g{};
  gmtime_r(&t, &g);
  return static_cast<uint32_t>((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
}

// A contract month's expiry (yyyymmdd): the second-to-last trading day of the month on a region's
// calendar (its holidays left out).
inline uint32_t ExpiryOf(int year, int month, const std::string& region) {
  const int y = month == 12 ? year + 1 : year, m = month == 12 ? 1 : month + 1;
  uint32_t day = static_cast<uint32_t>(DaysOf(y, static_cast<unsigned>(m), 1) * 86400) - 86400;  // the month's last day
  for (int days = 0;; day -= 86400)
    if (IsWeekday(day) && !IsHoliday(region, day) && ++days == 2) return DateOf(day);
}

// A traded merch's day volume from the walk's draw (0 to 999999): some 50 lots a minute of its
// sessions (seconds a day), 0.8 to 1.2 times that.
inline float DayVolumeOf(uint32_t seconds, uint32_t lot, uint32_t draw) {
  const double units = std::round(seconds / 60.0 * 50.5 * (0.8 + 0.4 * draw / 1e6));
  return static_cast<float>(units * lot);
}

// A session's start and end on a trading day: a night session (closing below its open) opens on
// the evening before the day.
inline uint32_t SessionOpenOn(const SimSession& s, uint32_t day) {
  return s.close > s.open ? day + s.open : day + s.open - kDay;
}
inline uint32_t SessionCloseOn(const SimSession& s, uint32_t day) { return day + s.close; }
// the first session's start on a trading day (its midnight without sessions)
inline uint32_t FirstOpenOn(const SimMarket& mk, uint32_t day) {
  uint32_t open = day + kDay;
  for (const SimSession& s : mk.sessions) open = std::min(open, SessionOpenOn(s, day));
  return mk.sessions.empty() ? day : open;
}

// The unit a merch trades and queues in: its board lot where it has one, its market's unit else.
inline uint32_t LotOf(const SimMerch& m, const SimMarket& mk) { return m.lotSize ? m.lotSize : mk.volumeUnit; }

inline double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The latest weekday on or before a time's day.
inline uint32_t LatestTradingDay(uint32_t time) {
  uint32_t day = time - time % kDay;
  while (!IsWeekday(day)) day -= kDay;
  return day;
}

inline float RoundTo(double v, float tick) {
  double r = std::round(v / tick) * tick;
  if (r < tick) r = tick;
  return static_cast<float>(r);
}

// the amount of a volume at a price, kept to the cent (in whole units a cheap merch traded in small
// lots averaged outside its prices)
inline float AmountOf(double volume, double price) {
  return static_cast<float>(std::round(volume * price * 100.0) / 100.0);
}

// a bid side ends at the lowest price: levels that would lie below it (RoundTo repeats it) are empty
inline void EndBidsAtTheTick(std::array<SimLevel, 10>& bid) {
  for (size_t k = 1; k < bid.size(); ++k)
    if (bid[k - 1].price <= 0.f || bid[k].price >= bid[k - 1].price) bid[k] = SimLevel{};
}

// a price on the tick below or above `v`, the nearer the likelier (`up` in [0, 1))
inline float NearTick(double v, float tick, double up) { return RoundTo(std::floor(v / tick + up) * tick, tick); }

inline const char* const kNameHead[] = {"松禾", "青岚", "澄湖", "蓝屿", "禾川", "墨溪", "岭望", "云栖", "星澜", "石泉"};
inline const char* const kNameTail[] = {"银行", "证券", "科技", "能源", "电力", "地产", "医药", "汽车", "钢铁", "化工"};
inline const char* const kEnHead[] = {"Pinegrove", "Union", "Build", "Merchant", "Safe", "Harbor", "Maple", "People", "Rise", "Bright"};
inline const char* const kEnTail[] = {"Bank", "Sec", "Tech", "Energy", "Power", "Estate", "Pharma", "Motor", "Steel", "Chem"};
// the Hong Kong boards' listings are named apart from the other markets' (one name each)
inline const char* const kHkHead[] = {"瀚海", "澜岸", "鸥汀", "榕港", "帆屿", "潮生", "珀湾", "汀兰", "屿辉", "鲸湾"};
inline const char* const kHkTail[] = {"集团", "控股", "置业", "实业", "电讯", "航运", "地产", "银行", "保险", "能源"};
inline const char* const kHkEnHead[] = {"Hanhai", "Lanan", "Outing", "Ronggang", "Fanyu", "Chaosheng", "Powan", "Tinglan", "Yuhui", "Jingwan"};
inline const char* const kHkEnTail[] = {"Group", "Holdings", "Properties", "Industries", "Telecom", "Shipping", "Estate", "Bank", "Insurance", "Energy"};

}  // namespace peers::sim
