#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <tuple>

namespace peers {
namespace {

constexpr uint32_t kDay = 86400;
constexpr float kIndexUnit = 100.f;  // an index counts its members' shares in hundreds
constexpr uint32_t kHistoryStart = 1420416000;  // Monday 2015-01-05

uint64_t SplitMix(uint64_t x) {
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

bool IsWeekday(uint32_t day) {
  const uint32_t dow = (day / kDay + 4) % 7;  // 0 Sunday (1970-01-01 was a Thursday)
  return dow != 0 && dow != 6;
}

// Days since 1970 of a civil date, and back (yyyymmdd).
int64_t DaysOf(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

uint32_t DayOf(uint32_t yyyymmdd) {
  return static_cast<uint32_t>(DaysOf(static_cast<int>(yyyymmdd / 10000), yyyymmdd / 100 % 100, yyyymmdd % 100) * 86400);
}

uint32_t DateOf(uint32_t day) {
  time_t t = day;
  tm g{};
  gmtime_r(&t, &g);
  return static_cast<uint32_t>((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
}

// A contract month's expiry (yyyymmdd): the second-to-last weekday of the month.
uint32_t ExpiryOf(int year, int month) {
  const int y = month == 12 ? year + 1 : year, m = month == 12 ? 1 : month + 1;
  uint32_t day = static_cast<uint32_t>(DaysOf(y, static_cast<unsigned>(m), 1) * 86400) - 86400;  // the month's last day
  for (int weekdays = 0;; day -= 86400) {
    const uint32_t dow = (day / 86400 + 4) % 7;
    if (dow != 0 && dow != 6 && ++weekdays == 2) return DateOf(day);
  }
}

// The unit a merch trades and queues in: its board lot where it has one, its market's unit else.
uint32_t LotOf(const SimMerch& m, const SimMarket& mk) { return m.lotSize ? m.lotSize : mk.volumeUnit; }

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The latest weekday on or before a time's day.
uint32_t LatestTradingDay(uint32_t time) {
  uint32_t day = time - time % kDay;
  while (!IsWeekday(day)) day -= kDay;
  return day;
}

float RoundTo(double v, float tick) {
  double r = std::round(v / tick) * tick;
  if (r < tick) r = tick;
  return static_cast<float>(r);
}

// a price on the tick below or above `v`, the nearer the likelier (`up` in [0, 1))
float NearTick(double v, float tick, double up) { return RoundTo(std::floor(v / tick + up) * tick, tick); }

const char* const kNameHead[] = {"松禾", "青岚", "澄湖", "蓝屿", "禾川", "墨溪", "岭望", "云栖", "星澜", "石泉"};
const char* const kNameTail[] = {"银行", "证券", "科技", "能源", "电力", "地产", "医药", "汽车", "钢铁", "化工"};
const char* const kEnHead[] = {"Pinegrove", "Union", "Build", "Merchant", "Safe", "Harbor", "Maple", "People", "Rise", "Bright"};
const char* const kEnTail[] = {"Bank", "Sec", "Tech", "Energy", "Power", "Estate", "Pharma", "Motor", "Steel", "Chem"};
// the Hong Kong boards' listings are named apart from the other markets' (one name each)
const char* const kHkHead[] = {"瀚海", "澜岸", "鸥汀", "榕港", "帆屿", "潮生", "珀湾", "汀兰", "屿辉", "鲸湾"};
const char* const kHkTail[] = {"集团", "控股", "置业", "实业", "电讯", "航运", "地产", "银行", "保险", "能源"};
const char* const kHkEnHead[] = {"Hanhai", "Lanan", "Outing", "Ronggang", "Fanyu", "Chaosheng", "Powan", "Tinglan", "Yuhui", "Jingwan"};
const char* const kHkEnTail[] = {"Group", "Holdings", "Properties", "Industries", "Telecom", "Shipping", "Estate", "Bank", "Insurance", "Energy"};

}  // namespace

QuoteMarket::Moment QuoteMarket::ExchangeNow() {
  const uint32_t t = static_cast<uint32_t>(std::time(nullptr)) + 8 * 3600;
  return {t - t % kDay, t % kDay};
}

QuoteMarket::QuoteMarket(uint64_t seed, Layout layout, Moment moment)
    : seed_(seed), layout_(layout), state_(SplitMix(seed ^ 0x5157ull)), moment_(moment) {
  if (layout_ == Layout::Exchange)
    BuildExchange();
  else
    Build();
}

uint64_t QuoteMarket::Hash(uint64_t a, uint64_t b, uint64_t c) const {
  return SplitMix(SplitMix(SplitMix(seed_ ^ a) ^ b) ^ c);
}

void QuoteMarket::AddMarket(uint16_t id, const char* code, const char* en, const char* name, uint8_t rt,
                            uint32_t dayStart, uint32_t dayEnd, uint16_t unit, float tick,
                            std::vector<SimSession> sessions) {
  SimMarket m;
  m.id = id;
  m.code = code;
  m.enName = en;
  m.name = name;
  m.reportType = rt;
  m.dayStart = dayStart;
  m.dayEnd = dayEnd;
  m.volumeUnit = unit;
  m.tick = tick;
  m.sessions = std::move(sessions);
  markets_.push_back(m);
}

void QuoteMarket::AddMerch(uint16_t mk, const std::string& code, SimKind kind, uint8_t dec, float base,
                           size_t nameIndex) {
  SimMerch m;
  m.index = merchs_.size();
  m.market = mk;
  m.code = code;
  m.kind = kind;
  m.decimals = dec;
  const size_t h = nameIndex % 10, t = (nameIndex / 10) % 10, round = nameIndex / 100;
  m.name = std::string(kNameHead[h]) + kNameTail[t] + (round ? std::to_string(round) : "");
  m.shortName = std::string(kNameHead[h]) + (round ? std::to_string(round) : "");
  m.enName = std::string(kEnHead[h]) + " " + kEnTail[t] + (round ? " " + std::to_string(round) : "");
  m.basePrice = base;
  if (kind == SimKind::HongKong) {
    // every Hong Kong stock queues brokers; some take part in VCM, some in the closing auction
    m.flags = 256;
    if (m.index % 3 == 0) m.flags |= 512;
    if (m.index % 2 == 0) m.flags |= 1024;
    // listed in lots of 100 to 2000 shares, traded in Hong Kong dollars over the one spread table;
    // the main and growth boards' companies file finance reports, every seventh as a bank
    m.lotSize = 100u * static_cast<uint32_t>(1 + Hash(0x4C4F54, m.index) % 20);
    m.currency = "HKD";
    m.spreadKey = "HKSP";
    if (mk == 2002 || mk == 2003 || mk == 3000) m.financeKind = m.index % 7 == 0 ? 2 : 1;
  }
  merchs_.push_back(m);
}

void QuoteMarket::StartTheDay() {
  today_ = LatestTradingDay(moment_.Time());
  now_ = moment_.Time();
  live_.resize(merchs_.size());
  for (size_t i = 0; i < merchs_.size(); ++i) InitLive(i);
  LinkMembers();
  for (const auto& [index, members] : members_) {
    // an index opens where its members open, not at a level of its own
    SimQuote& q = live_[index].quote;
    q.open = q.high = q.low = q.avg = 0;
    q.last = q.prevClose;
    DeriveQuote(index);
    live_[index].dayOpen = q.open > 0 ? q.open : q.prevClose;
  }
  RunToLocked(now_);
}

void QuoteMarket::LinkMembers() {
  auto of = [&](uint16_t market, size_t first = 0, size_t count = SIZE_MAX) {
    std::vector<size_t> v;
    const std::vector<const SimMerch*> all = MerchsOf(market);
    for (size_t k = first; k < all.size() && k - first < count; ++k) v.push_back(all[k]->index);
    return v;
  };
  auto link = [&](uint16_t market, const char* code, std::initializer_list<std::vector<size_t>> parts) {
    const SimMerch* index = Find(market, code);
    if (!index) return;
    std::vector<size_t>& v = members_[index->index];
    for (const std::vector<size_t>& p : parts) v.insert(v.end(), p.begin(), p.end());
  };
  if (layout_ == Layout::Exchange) {
    link(0, "000001", {of(1), of(2), of(3)});
    link(0, "000002", {of(1)});
    link(0, "000003", {of(2)});
    link(0, "000016", {of(1, 0, 50)});
    link(0, "000300", {of(1), of(1001)});
    link(1000, "399001", {of(1001), of(1002), of(1004), of(1008)});
    link(1000, "399006", {of(1008)});
    link(1000, "399101", {of(1004)});
    link(1000, "399102", {of(1008)});
    link(2006, "HSI", {of(2002)});
    link(2006, "HSCEI", {of(2002, 0, 20)});
    link(2006, "HSICC", {of(2002), of(2003)});
    link(2006, "HHICC", {of(2003)});
  } else {
    // the first two over each exchange, the rest over twenty of one of them
    char code[16];
    for (int k = 1; k <= 12; ++k) {
      std::snprintf(code, sizeof code, "IX%04d", k);
      const uint16_t market = k % 2 ? 0 : 1000;
      if (k <= 2)
        link(5, code, {of(market)});
      else
        link(5, code, {of(market, static_cast<size_t>((k - 3) / 2 * 20) % 120, 20)});
    }
  }
  weight_.assign(merchs_.size(), 0.f);
  for (const auto& [index, members] : members_)
    for (size_t m : members) weight_[m] = Finance(m).totalShares * live_[m].quote.prevClose;
}

std::vector<size_t> QuoteMarket::Members(size_t index) const {
  auto it = members_.find(index);
  return it == members_.end() ? std::vector<size_t>() : it->second;
}

void QuoteMarket::DeriveQuote(size_t index) {
  const SimMarket& mk = *FindMarket(merchs_[index].market);
  SimQuote& q = live_[index].quote;
  double w = 0, rise = 0, openRise = 0, volume = 0, amount = 0;
  bool opened = false;
  for (size_t m : members_[index]) {
    const SimQuote& mq = live_[m].quote;
    if (mq.prevClose <= 0) continue;
    w += weight_[m];
    rise += weight_[m] * (mq.last / mq.prevClose - 1.0);
    openRise += weight_[m] * ((mq.open > 0 ? mq.open : mq.prevClose) / mq.prevClose - 1.0);
    opened = opened || mq.open > 0;
    volume += mq.volumeTotal;
    amount += mq.amount;
  }
  if (w <= 0) return;
  if (!opened) {
    q.last = q.prevClose;
    return;
  }
  q.last = RoundTo(q.prevClose * (1.0 + rise / w), mk.tick);
  if (q.open == 0) q.open = q.high = q.low = RoundTo(q.prevClose * (1.0 + openRise / w), mk.tick);
  q.high = std::max(q.high, q.last);
  q.low = std::min(q.low, q.last);
  q.volumeTotal = static_cast<float>(volume) / kIndexUnit;
  q.amount = static_cast<float>(amount);
  // the average of an index is the level its volume traded at
  double traded = 0, level = 0;
  for (const SimBar& b : live_[index].todayMinutes) {
    traded += b.volume;
    level += static_cast<double>(b.close) * b.volume;
  }
  q.avg = traded > 0 ? RoundTo(level / traded, mk.tick) : q.last;
}

namespace {

// The close of a member's minute bar at t (or of the last before it), `none` without one.
float CloseAt(const std::vector<SimBar>& bars, uint32_t t, float none) {
  auto it = std::upper_bound(bars.begin(), bars.end(), t, [](uint32_t v, const SimBar& b) { return v < b.time; });
  return it == bars.begin() ? none : std::prev(it)->close;
}

}  // namespace

void QuoteMarket::DeriveMinutes(size_t index, uint32_t time) {
  const SimMarket& mk = *FindMarket(merchs_[index].market);
  Live& l = live_[index];
  SimQuote& q = l.quote;
  for (const SimSession& s : mk.sessions) {
    if (s.close <= s.open) continue;
    for (uint32_t t = today_ + s.open; t < today_ + s.close && t + 60 <= time; t += 60) {
      if (!l.todayMinutes.empty() && t <= l.todayMinutes.back().time) continue;
      double w = 0, rise = 0;
      SimBar b;
      b.time = t;
      for (size_t m : members_[index]) {
        const SimQuote& mq = live_[m].quote;
        if (mq.prevClose <= 0) continue;
        const std::vector<SimBar>& bars = live_[m].todayMinutes;
        w += weight_[m];
        rise += weight_[m] * (CloseAt(bars, t, mq.prevClose) / mq.prevClose - 1.0);
        auto at = std::lower_bound(bars.begin(), bars.end(), t, [](const SimBar& x, uint32_t v) { return x.time < v; });
        if (at != bars.end() && at->time == t) {
          b.volume += at->volume;
          b.amount += at->amount;
        }
      }
      if (w <= 0) return;
      b.volume /= kIndexUnit;
      if (q.open == 0) DeriveQuote(index);  // the day opens where the members opened
      if (q.open == 0) q.open = q.high = q.low = q.last;
      // the minute opens at the last minute's close (the day's open first); q.last is the index now
      const float before = l.todayMinutes.empty() ? q.open : l.todayMinutes.back().close;
      b.open = before;
      b.close = RoundTo(q.prevClose * (1.0 + rise / w), mk.tick);
      b.high = std::max(b.open, b.close);
      b.low = std::min(b.open, b.close);
      const int move = b.close > before ? 1 : b.close < before ? -1 : 0;
      q.high = std::max(q.high, b.high);
      q.low = std::min(q.low, b.low);
      q.volumeCur = b.volume;
      l.todayMinutes.push_back(b);
      DeriveQuote(index);
      l.todayMinutes.back().avg = q.avg;
      SimTick tick;
      tick.time = t + 59;
      tick.number = static_cast<uint8_t>(l.ticks.size() % 64);
      tick.price = b.close;
      tick.volume = b.volume;
      tick.amount = b.amount;
      tick.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
      l.ticks.push_back(tick);
    }
  }
  q.time = time;
}

std::vector<size_t> QuoteMarket::GeneralMembers(uint16_t market) const {
  const SimMerch* general = market == 0 ? Find(0, "000001") : market == 1000 ? Find(1000, "399001") : nullptr;
  if (general && members_.count(general->index)) return members_.at(general->index);
  std::vector<size_t> v;
  for (const SimMerch* m : MerchsOf(market))
    if (!members_.count(m->index)) v.push_back(m->index);
  return v;
}

std::vector<QuoteMarket::SimGeneral> QuoteMarket::General(uint16_t market) const {
  const std::vector<size_t> members = GeneralMembers(market);
  std::vector<SimGeneral> out;
  if (members.empty()) return out;
  std::lock_guard<std::mutex> g(lock_);
  const SimMarket& mk = *FindMarket(merchs_[members.front()].market);
  for (const SimSession& s : mk.sessions) {
    if (s.close <= s.open) continue;
    for (uint32_t t = today_ + s.open; t < today_ + s.close && t < now_; t += 60) {
      SimGeneral r;
      r.time = t;
      out.push_back(r);
    }
  }
  for (size_t m : members) {
    const SimQuote& mq = live_[m].quote;
    const std::vector<SimBar>& bars = live_[m].todayMinutes;
    size_t at = 0;
    float close = mq.prevClose, volume = 0, amount = 0;
    for (SimGeneral& r : out) {
      float moved = 0;
      int dir = 0;
      while (at < bars.size() && bars[at].time <= r.time) {
        const SimBar& b = bars[at++];
        close = b.close;
        volume += b.volume;
        amount += b.amount;
        if (b.time == r.time) {
          moved = b.volume;
          dir = b.close > b.open ? 1 : b.close < b.open ? -1 : 0;
        }
      }
      if (mq.prevClose <= 0) continue;
      r.lead += close / mq.prevClose - 1.f;
      if (dir > 0) r.buy += moved;
      if (dir < 0) r.sell += moved;
      ++(close > mq.prevClose ? r.rise : close < mq.prevClose ? r.fall : r.even);
      ++r.count;
      r.volume += volume;
      r.amount += amount;
    }
  }
  for (SimGeneral& r : out)
    if (r.count) r.lead /= static_cast<float>(r.count);
  return out;
}

void QuoteMarket::Build() {
  auto market = [&](uint16_t id, const char* code, const char* en, const char* name, uint8_t rt, uint32_t dayStart,
                    uint32_t dayEnd, uint16_t unit, float tick, std::vector<SimSession> sessions) {
    AddMarket(id, code, en, name, rt, dayStart, dayEnd, unit, tick, std::move(sessions));
  };
  const std::vector<SimSession> stock = {{34200, 41400}, {46800, 54000}};
  market(0, "SH", "Eastbay", "东湾证券", 1, 32400, 55800, 100, 0.01f, stock);
  market(1000, "SZ", "Southport", "南港证券", 1, 32400, 55800, 100, 0.01f, stock);
  market(5, "IDX", "Index", "指数", 3, 32400, 55800, 100, 0.01f, stock);
  market(6, "WRT", "Warrant", "权证", 4, 32400, 55800, 100, 0.001f, stock);
  market(2000, "CFF", "Futures", "期货", 6, 73800, 55800, 1, 0.2f,
         {{75600, 9000}, {32400, 36900}, {37800, 41400}, {48600, 54000}});
  market(3000, "HK", "Hong Kong", "港股", 9, 32400, 59400, 1, 0.05f, {{34200, 43200}, {46800, 57600}});

  auto add = [&](uint16_t mk, const std::string& code, SimKind kind, uint8_t dec, float base, size_t nameIndex) {
    AddMerch(mk, code, kind, dec, base, nameIndex);
  };
  char code[16];
  for (int i = 0; i < 120; ++i) {
    std::snprintf(code, sizeof code, "%06d", 600000 + i);
    add(0, code, SimKind::Stock, 2, 4.f + static_cast<float>(Hash(1, i) % 4000) / 100.f, i);
  }
  for (int i = 0; i < 120; ++i) {
    std::snprintf(code, sizeof code, "%06d", 1 + i);
    add(1000, code, SimKind::Stock, 2, 3.f + static_cast<float>(Hash(2, i) % 3000) / 100.f, i + 37);
  }
  for (int i = 0; i < 12; ++i) {
    std::snprintf(code, sizeof code, "IX%04d", 1 + i);
    add(5, code, SimKind::Index, 2, 1000.f + static_cast<float>(Hash(3, i) % 3000), i + 11);
    merchs_.back().name = "指数" + std::to_string(i + 1);
  }
  for (int i = 0; i < 24; ++i) {
    std::snprintf(code, sizeof code, "%06d", 580001 + i);
    add(6, code, SimKind::Warrant, 3, 0.5f + static_cast<float>(Hash(4, i) % 200) / 100.f, i + 53);
  }
  const char* const products[] = {"IF", "IC", "IH", "CU"};
  const int months[] = {2403, 2404, 2405, 2406};
  for (int p = 0; p < 4; ++p)
    for (int m = 0; m < 4; ++m) {
      std::snprintf(code, sizeof code, "%s%d", products[p], months[m]);
      add(2000, code, SimKind::Future, 1, 3000.f + static_cast<float>(Hash(5, p * 4 + m) % 2000), p * 4 + m + 71);
    }
  for (int i = 0; i < 40; ++i) {
    std::snprintf(code, sizeof code, "%05d", 1 + i);
    add(3000, code, SimKind::HongKong, 3, 5.f + static_cast<float>(Hash(6, i) % 8000) / 100.f, i + 89);
  }

  StartTheDay();
}

void QuoteMarket::BuildExchange() {
  auto market = [&](uint16_t id, const char* code, const char* en, const char* name, uint8_t rt, uint32_t dayStart,
                    uint32_t dayEnd, uint16_t unit, float tick, std::vector<SimSession> sessions) {
    AddMarket(id, code, en, name, rt, dayStart, dayEnd, unit, tick, std::move(sessions));
  };
  const std::vector<SimSession> stock = {{34200, 41400}, {46800, 54000}};
  const std::vector<SimSession> hk = {{34200, 43200}, {46800, 57600}};
  const std::vector<SimSession> futures = {{32400, 36900}, {37800, 41400}, {48600, 54000}};
  // clang-format off
  market(0, "SHI", "Eastbay Index", "东湾指数", 3, 32400, 55800, 100, 0.01f, stock);
  market(1, "SHA", "Eastbay A", "东湾A股", 1, 32400, 55800, 100, 0.01f, stock);
  market(2, "SHB", "Eastbay B", "东湾B股", 1, 32400, 55800, 100, 0.001f, stock);
  market(3, "STAR", "Eastbay Science", "东湾科创", 1, 32400, 55800, 100, 0.01f, stock);
  market(4, "SHF", "Eastbay Funds", "东湾基金", 4, 32400, 55800, 100, 0.001f, stock);
  market(5, "SHD", "Eastbay Bonds", "东湾债券", 11, 32400, 55800, 10, 0.001f, stock);
  market(1000, "SZI", "Southshore Index", "南岸指数", 3, 32400, 55800, 100, 0.01f, stock);
  market(1001, "SZA", "Southshore A", "南岸A股", 1, 32400, 55800, 100, 0.01f, stock);
  market(1002, "SZB", "Southshore B", "南岸B股", 1, 32400, 55800, 100, 0.01f, stock);
  market(1004, "SME", "Southshore SME", "南岸中小", 1, 32400, 55800, 100, 0.01f, stock);
  market(1006, "SZD", "Southshore Bonds", "南岸债券", 11, 32400, 55800, 10, 0.001f, stock);
  market(1008, "GEM", "Southshore Growth", "南岸创业", 1, 32400, 55800, 100, 0.01f, stock);
  market(1009, "SZF", "Southshore Funds", "南岸基金", 4, 32400, 55800, 100, 0.001f, stock);
  market(2000, "HKF", "Harbour Futures", "港期指数", 2, 32400, 59400, 1, 1.f, hk);
  market(2002, "HKM", "Harbour Main", "港股主板", 6, 32400, 59400, 1, 0.01f, hk);
  market(2003, "HKG", "Harbour Growth", "港股创业", 6, 32400, 59400, 1, 0.01f, hk);
  market(2004, "HKW", "Harbour Warrants", "港股权证", 6, 32400, 59400, 1, 0.001f, hk);
  market(2006, "HKI", "Harbour Index", "港股指数", 7, 32400, 59400, 1, 0.01f, hk);
  market(2007, "HKC", "Harbour CBBC", "港股牛熊", 6, 32400, 59400, 1, 0.001f, hk);
  market(2018, "HKE", "Harbour ETF", "港股基金", 6, 32400, 59400, 1, 0.01f, hk);
  market(4000, "CFF", "Financial Futures", "金融期货", 2, 32400, 54000, 1, 0.2f, futures);
  market(4001, "CMF", "Commodity Futures", "商品期货", 0, 75600, 54000, 1, 1.f,
         {{75600, 9000}, {32400, 36900}, {37800, 41400}, {48600, 54000}});
  // clang-format on

  auto add = [&](uint16_t mk, const std::string& code, SimKind kind, uint8_t dec, float base, size_t nameIndex) {
    AddMerch(mk, code, kind, dec, base, nameIndex);
  };
  // a run of codes: printf format, first number, count, kind, decimals, price range
  auto run = [&](uint16_t mk, const char* format, int first, int count, SimKind kind, uint8_t dec, float low,
                 float span, size_t names, const char* suffix = "") {
    char code[16];
    for (int i = 0; i < count; ++i) {
      std::snprintf(code, sizeof code, format, first + i);
      add(mk, code, kind, dec, low + static_cast<float>(Hash(mk + 7, i) % 1000) / 1000.f * span, names + i);
      merchs_.back().name += suffix;
    }
  };
  auto named = [&](uint16_t mk, const char* code, const char* name, SimKind kind, float base) {
    add(mk, code, kind, 2, base, 0);
    merchs_.back().name = name;
    merchs_.back().shortName = name;
    merchs_.back().enName = code;
  };
  named(0, "000001", "东湾综指", SimKind::Index, 3050.f);
  named(0, "000002", "东湾A指", SimKind::Index, 3190.f);
  named(0, "000003", "东湾B指", SimKind::Index, 250.f);
  named(0, "000016", "东湾五十", SimKind::Index, 2400.f);
  named(0, "000300", "东南三百", SimKind::Index, 3600.f);
  run(1, "%06d", 600000, 60, SimKind::Stock, 2, 4.f, 40.f, 0);
  run(2, "%06d", 900901, 12, SimKind::Stock, 3, 0.3f, 1.5f, 13, "B");
  run(3, "%06d", 688001, 16, SimKind::Stock, 2, 20.f, 120.f, 29);
  run(4, "%06d", 510050, 10, SimKind::Stock, 3, 0.8f, 4.f, 41, "基金");
  run(5, "%06d", 10107, 10, SimKind::Stock, 3, 95.f, 10.f, 53, "债");
  named(1000, "399001", "南岸成指", SimKind::Index, 9500.f);
  named(1000, "399006", "南岸创指", SimKind::Index, 1850.f);
  named(1000, "399101", "南岸中小指", SimKind::Index, 6100.f);
  named(1000, "399102", "南岸创综", SimKind::Index, 2200.f);
  run(1001, "%06d", 1, 60, SimKind::Stock, 2, 3.f, 30.f, 37);
  run(1002, "%06d", 200011, 12, SimKind::Stock, 2, 2.f, 10.f, 63, "B");
  run(1004, "%06d", 2001, 20, SimKind::Stock, 2, 5.f, 40.f, 71);
  run(1006, "%06d", 100213, 10, SimKind::Stock, 3, 95.f, 10.f, 83, "债");
  run(1008, "%06d", 300001, 20, SimKind::Stock, 2, 8.f, 60.f, 91);
  run(1009, "%06d", 159901, 10, SimKind::Stock, 3, 0.8f, 4.f, 103, "基金");
  run(2000, "HSF%04d", 2403, 4, SimKind::Future, 0, 16000.f, 2000.f, 0);
  for (int i = 0; i < 4; ++i) {
    SimMerch& f = merchs_[merchs_.size() - 4 + i];
    f.name = f.shortName = "港期" + std::to_string(2403 + i);
  }
  run(2002, "%05d", 1, 40, SimKind::HongKong, 3, 5.f, 80.f, 89);
  run(2003, "%05d", 8001, 12, SimKind::HongKong, 3, 0.2f, 3.f, 111);
  run(2004, "%05d", 10001, 12, SimKind::Warrant, 3, 0.05f, 1.f, 123, "购");
  // each warrant is over a main-board share: lot, currency and spread key; every
  // third warrant is a put; each has a strike and a maturity
  for (int i = 0; i < 12; ++i) {
    const size_t at = merchs_.size() - 12 + static_cast<size_t>(i);
    SimMerch& w = merchs_[at];
    char under[8];
    std::snprintf(under, sizeof under, "%05d", static_cast<int>(1 + (at % 40)));
    w.underlying = under;
    w.lotSize = 1000u * static_cast<uint32_t>(1 + Hash(0x574C, at) % 10);
    w.currency = "HKD";
    w.spreadKey = "HKSP";
    if (i % 3 == 2) w.name = w.name.substr(0, w.name.size() - std::string("购").size()) + "沽";
    w.shortName = w.name;  // the kind marker ends the shown name too
    w.classCode = "WRT";
    w.expiry = 20241231 - static_cast<uint32_t>(i % 4) * 100;
    w.strike = 10.f + static_cast<float>(Hash(11, i) % 9000) / 100.f;
  }
  named(2006, "HSI", "港联指数", SimKind::Index, 16500.f);
  named(2006, "HSCEI", "港企指数", SimKind::Index, 5600.f);
  named(2006, "HSICC", "港联综合", SimKind::Index, 3400.f);
  named(2006, "HHICC", "港企综合", SimKind::Index, 2100.f);
  run(2007, "%05d", 60001, 12, SimKind::Warrant, 3, 0.05f, 0.5f, 135, "牛");
  // odd certificates are bear certificates
  for (int i = 0; i < 12; ++i) {
    SimMerch& w = merchs_[merchs_.size() - 12 + i];
    if (i % 2 == 1) w.name = w.name.substr(0, w.name.size() - std::string("牛").size()) + "熊";
    w.shortName = w.name;
    w.classCode = "CBBC";
    w.expiry = 20250630;
    w.strike = 12.f + static_cast<float>(Hash(12, i) % 6000) / 100.f;
  }
  run(2018, "%05d", 2800, 8, SimKind::HongKong, 3, 10.f, 20.f, 147, "ETF");
  const char* const financial[] = {"IF", "IC", "IH"};
  const char* const commodity[] = {"CU", "AL", "RB"};
  // futures are named after what they trade and their month
  const char* const financialNames[] = {"三百期指", "五百期指", "五十期指"};
  const char* const commodityNames[] = {"铜", "铝", "螺纹"};
  auto monthly = [&](const char* what, int month) {
    merchs_.back().name = merchs_.back().shortName = std::string(what) + std::to_string(month);
  };
  char code[16];
  for (int p = 0; p < 3; ++p)
    for (int m = 0; m < 3; ++m) {
      std::snprintf(code, sizeof code, "%s%d", financial[p], 2403 + m);
      add(4000, code, SimKind::Future, 1, 3000.f + static_cast<float>(Hash(5, p * 3 + m) % 2000), p * 3 + m + 71);
      monthly(financialNames[p], 2403 + m);
      std::snprintf(code, sizeof code, "%s%d", commodity[p], 2403 + m);
      add(4001, code, SimKind::Future, 0, 4000.f + static_cast<float>(Hash(8, p * 3 + m) % 60000), p * 3 + m + 81);
      monthly(commodityNames[p], 2403 + m);
    }

  // the exchange rate last, so that it moves no other merch's place (and generated figures)
  named(2006, "CNYHKD", "人民币港币", SimKind::Index, 1.1f);  // Hong Kong dollars for one yuan
  merchs_.back().decimals = 4;

  NameHongKongListings();
  LinkAHPairs();
  StartTheDay();
}

void QuoteMarket::NameHongKongListings() {
  size_t n = 0;
  for (SimMerch& m : merchs_) {
    if (m.kind != SimKind::HongKong || (m.market != 2002 && m.market != 2003)) continue;
    const size_t h = n % 10, t = n / 10 % 10, round = n / 100;
    ++n;
    m.name = m.shortName = std::string(kHkHead[h]) + kHkTail[t] + (round ? std::to_string(round) : "");
    m.enName = std::string(kHkEnHead[h]) + " " + kHkEnTail[t] + (round ? " " + std::to_string(round) : "");
  }
}

void QuoteMarket::AddOptionMarkets() {
  if (FindMarket(2008)) return;
  const std::vector<SimSession> hk = {{34200, 43200}, {46800, 57600}};
  AddMarket(2009, "HKX", "Harbour Index Futures", "港指期货", 5, 32400, 59400, 1, 1.f, hk);
  AddMarket(2008, "HKO", "Harbour Options", "港股期权", 12, 32400, 59400, 1, 0.01f, hk);
  // the contracts close yesterday around the index's close (its walk scales with the base price)
  // (its place, not a pointer: the contracts added move the market's list)
  const SimMerch* found = Find(2006, "HSI");
  const bool hasIndex = found != nullptr;
  const size_t index = found ? found->index : 0;
  const float spot = hasIndex ? LastDay(index).close : 16500.f;
  if (hasIndex) merchs_[index].classCode = "HSI";  // the index carries the class its contracts share
  auto settle = [&](float target) {
    SimMerch& m = merchs_.back();
    const float close = LastDay(m.index).close;
    if (close > 0) m.basePrice *= target / close;
  };
  auto terms = [&](const char* cls, const char* kind, uint32_t expiry, float strike) {
    SimMerch& m = merchs_.back();
    m.classCode = cls;
    m.underlying = "HSI";
    m.optionKind = kind;
    m.expiry = expiry;
    m.strike = strike;
  };
  // the months from today's: the first not yet expired (M), the next, the December after the next,
  // the Octobers before M and after the next
  const uint32_t date = DateOf(today_);
  int y = static_cast<int>(date / 10000), mo = static_cast<int>(date / 100 % 100);
  if (ExpiryOf(y, mo) < date) std::tie(y, mo) = mo == 12 ? std::pair(y + 1, 1) : std::pair(y, mo + 1);
  const int y1 = mo == 12 ? y + 1 : y, mo1 = mo == 12 ? 1 : mo + 1;
  const uint32_t spotMonth = ExpiryOf(y, mo), nextMonth = ExpiryOf(y1, mo1);
  const uint32_t decAfter = ExpiryOf(mo1 == 12 ? y1 + 1 : y1, 12);
  const uint32_t octBefore = ExpiryOf(mo > 10 ? y : y - 1, 10), octAfter = ExpiryOf(mo1 >= 10 ? y1 + 1 : y1, 10);
  // the first quarter month after the next that is not the December after it: a contract that trades
  int qy = y1, qm = mo1;
  do {
    std::tie(qy, qm) = qm == 12 ? std::pair(qy + 1, 1) : std::pair(qy, qm + 1);
  } while (qm % 3 != 0 || ExpiryOf(qy, qm) == decAfter);
  const uint32_t quarter = ExpiryOf(qy, qm);
  // the fourth futures: the December after N, or when M or N is a December, the quarter month after
  // the third (so that no two futures share a month: their codes are the class and the month letter)
  uint32_t fourth = decAfter;
  if (mo == 12 || mo1 == 12) fourth = ExpiryOf(qm >= 10 ? qy + 1 : qy, qm >= 10 ? qm - 9 : qm + 3);
  const uint32_t lastDay = LastDay(index).time;
  size_t name = 161;
  for (uint32_t expiry : {spotMonth, nextMonth, quarter, fourth}) {
    const char month = "FGHJKMNQUVXZ"[(expiry / 100 % 100) - 1];
    const std::string code = std::string("HSI") + month;
    AddMerch(2009, code, SimKind::Future, 0, spot, name++);
    merchs_.back().name = merchs_.back().shortName = "港联期指" + std::string(1, month) + std::to_string(expiry / 10000 % 10);
    terms("HSI", "4", expiry, 0.f);  // contract kind 4: a futures contract of the class
    settle(spot + static_cast<float>(Hash(9, name) % 60) - 20.f);
  }
  auto option = [&](uint32_t expiry, float strike, bool call) {
    const char month = "FGHJKMNQUVXZ"[(expiry / 100 % 100) - 1];
    char code[16];
    std::snprintf(code, sizeof code, "HSI%05d%c%c%u", static_cast<int>(strike), call ? 'C' : 'P', month, expiry / 10000 % 10);
    const float value = OptionValue(call, spot, strike, expiry, lastDay + 57600);
    AddMerch(2008, code, SimKind::Option, 2, std::max(value, 0.01f), name++);
    merchs_.back().name = merchs_.back().shortName = std::string("港联") + (call ? "购" : "沽") + (code + 3);
    terms("HSI", call ? "6" : "7", expiry, strike);
    settle(std::max(value, 0.01f));
  };
  const float center = std::round(spot / 200.f) * 200.f;
  for (uint32_t expiry : {spotMonth, nextMonth, decAfter})
    for (int k = 0; k < 8; ++k) {
      option(expiry, center + 200.f * static_cast<float>(k - 4), true);
      option(expiry, center + 200.f * static_cast<float>(k - 4), false);
    }
  option(spotMonth, center + 800.f, false);
  option(octBefore, center, true);
  option(octAfter, center, true);
  option(octAfter, center, false);
  live_.resize(merchs_.size());
  for (size_t i = 0; i < merchs_.size(); ++i)
    if (merchs_[i].market == 2009 || merchs_[i].market == 2008) {
      InitLive(i);
      if (hasIndex) {  // futures and options follow the index
        underlying_[i] = index;
        CatchUpOption(i, now_);
      } else {
        CatchUp(i, now_);
      }
    }
}

void QuoteMarket::AddEastbayWarrants() {
  if (layout_ != Layout::Exchange || FindMarket(6)) return;
  // over each of the first twenty Eastbay A shares three calls and three puts, struck from a
  // twentieth to three tenths away from the share's price, worth a fifth of the share at most; they
  // come last and step on a draw of their own, so that no other merch's place or walk moves
  const std::vector<SimSession> stock = {{34200, 41400}, {46800, 54000}};
  AddMarket(6, "SHW", "Eastbay Warrants", "东湾权证", 4, 32400, 55800, 100, 0.001f, stock);
  std::vector<SimMerch> shares;  // copies: the merchs added move the market's list
  for (const SimMerch* m : MerchsOf(1))
    if (shares.size() < 20) shares.push_back(*m);
  const float strikes[] = {1.05f, 1.15f, 1.3f, 0.95f, 0.85f, 0.7f};
  const size_t first = merchs_.size();
  int warrant = 0;
  char code[16];
  for (const SimMerch& share : shares)
    for (int k = 0; k < 6; ++k, ++warrant) {
      const bool call = strikes[k] > 1.f;
      const float away = call ? strikes[k] - 1.f : 1.f - strikes[k];
      std::snprintf(code, sizeof code, "%06d", 580001 + warrant);
      // priced for its conversion ratio (ten or a hundred to a share, as its finance record says)
      const float ratio = Hash(0x57524E, merchs_.size()) % 3 == 0 ? 100.f : 10.f;
      AddMerch(6, code, SimKind::Warrant, 3, std::max(0.01f, share.basePrice * (0.2f - away / 2.f) / ratio), 0);
      SimMerch& w = merchs_.back();
      // the kind marker ends the name; a share's second and third warrants of a kind are numbered
      const int nth = call ? k : k - 3;
      w.name = w.shortName = share.name + (call ? "认购" : "认沽") + (nth ? std::to_string(nth + 1) : "");
      w.enName = share.enName + (call ? " Call" : " Put") + (nth ? " " + std::to_string(nth + 1) : "");
      w.underlying = share.code;
      w.classCode = "WRT";
      const uint32_t expiries[] = {20271231, 20270930, 20270630, 20270331};
      w.expiry = expiries[warrant % 4];
      w.strike = share.basePrice * strikes[k];
    }
  warrantsFrom_ = first;
  live_.resize(merchs_.size());
  for (size_t i = first; i < merchs_.size(); ++i) {
    InitLive(i);
    CatchUp(i, now_);
  }
}

float QuoteMarket::OptionValue(bool call, float spot, float strike, uint32_t expiry, uint32_t time) {
  // Black-Scholes at a flat volatility and rate; an expired contract is worth what it pays
  constexpr double kVolatility = 0.22, kRate = 0.03;
  const double t = (static_cast<double>(DayOf(expiry)) + 57600.0 - time) / (365.0 * 86400.0);
  const double s = spot, k = strike;
  if (t <= 0 || s <= 0 || k <= 0) return static_cast<float>(std::max(0.0, call ? s - k : k - s));
  const double d1 = (std::log(s / k) + (kRate + kVolatility * kVolatility / 2) * t) / (kVolatility * std::sqrt(t));
  const double d2 = d1 - kVolatility * std::sqrt(t);
  const double c = s * NormalCdf(d1) - k * std::exp(-kRate * t) * NormalCdf(d2);
  return static_cast<float>(call ? c : c - s + k * std::exp(-kRate * t));
}

float QuoteMarket::ContractValue(size_t i, float spot, uint32_t time) const {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  if (m.kind == SimKind::Future)  // the index and yesterday's basis
    return RoundTo(spot + live_[i].quote.prevClose - live_[underlying_.at(i)].quote.prevClose, mk.tick);
  return std::max(mk.tick, RoundTo(OptionValue(m.optionKind == "6", spot, m.strike, m.expiry, time), mk.tick));
}

void QuoteMarket::CatchUpOption(size_t i, uint32_t time) {
  const SimMerch& m = merchs_[i];
  Live& l = live_[i];
  SimQuote& q = l.quote;
  const std::vector<SimBar>& under = live_[underlying_.at(i)].todayMinutes;
  for (const SimBar& ub : under) {
    if (m.expiry < DateOf(today_)) break;  // an expired contract trades no more
    if (ub.time + 60 > time || (!l.todayMinutes.empty() && ub.time <= l.todayMinutes.back().time)) continue;
    const float value = ContractValue(i, ub.close, ub.time + 59);
    if (q.open == 0) q.open = q.high = q.low = q.last = value;
    const uint64_t h = Hash(0x4F4D, i, ub.time);
    SimBar b;
    b.time = ub.time;
    b.open = q.last;
    b.close = value;
    b.high = std::max(b.open, b.close);
    b.low = std::min(b.open, b.close);
    b.volume = static_cast<float>(1 + h % 40);
    b.amount = std::round(b.volume * value);
    const int move = value > q.last ? 1 : value < q.last ? -1 : 0;
    q.last = value;
    q.high = std::max(q.high, b.high);
    q.low = std::min(q.low, b.low);
    q.volumeCur = b.volume;
    q.volumeTotal += b.volume;
    q.amount += b.amount;
    q.avg = q.amount / q.volumeTotal;
    q.hold += static_cast<float>(static_cast<int>((h >> 8) % 21) - 10);
    b.avg = q.avg;
    b.hold = q.hold;
    l.todayMinutes.push_back(b);
    SimTick t;
    t.time = ub.time + 59;
    t.number = static_cast<uint8_t>(l.ticks.size() % 64);
    t.price = value;
    t.volume = b.volume;
    t.amount = b.amount;
    t.hold = q.hold;
    t.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
    l.ticks.push_back(t);
  }
  PriceOption(i, false);
  q.time = time;
}

bool QuoteMarket::PriceOption(size_t i, bool trade) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  const SimQuote& u = live_[underlying_.at(i)].quote;
  if (m.expiry < DateOf(today_)) {  // expired: no book, no trade
    q.bid = q.ask = {};
    q.last = q.prevClose;
    q.open = q.high = q.low = q.avg = 0;
    return false;
  }
  const float value = ContractValue(i, u.last, now_);
  // the book sits around the model's price, a tick either side
  for (int k = 0; k < 10; ++k) {
    const uint64_t h = Hash(0x4F42, i, static_cast<uint64_t>(now_) * 16 + static_cast<uint64_t>(k));
    q.bid[k] = {RoundTo(value - (k + 1) * mk.tick, mk.tick), static_cast<float>(1 + h % 50), static_cast<uint16_t>(1 + (h >> 8) % 9)};
    q.ask[k] = {RoundTo(value + (k + 1) * mk.tick, mk.tick), static_cast<float>(1 + (h >> 16) % 50), static_cast<uint16_t>(1 + (h >> 24) % 9)};
  }
  if (u.open == 0) {
    q.last = q.prevClose;  // nothing traded yet today
    return false;
  }
  if (q.open == 0) q.open = q.high = q.low = q.avg = value;
  if (!trade) {
    q.last = value;
    q.high = std::max(q.high, value);
    q.low = std::min(q.low, value);
    return false;
  }
  const uint64_t h = Hash(0x4F54, i, now_);
  const float volume = static_cast<float>(1 + h % 20);
  const int move = value > q.last ? 1 : value < q.last ? -1 : 0;
  q.last = value;
  q.high = std::max(q.high, value);
  q.low = std::min(q.low, value);
  q.volumeCur = volume;
  q.volumeTotal += volume;
  q.amount += std::round(volume * value);
  q.avg = q.amount / q.volumeTotal;
  q.hold += static_cast<float>(static_cast<int>((h >> 8) % 21) - 10);
  q.time = now_;
  AddToMinute(i, now_, value, volume, std::round(volume * value));
  SimTick t;
  t.time = now_;
  t.number = static_cast<uint8_t>(l.ticks.size() % 64);
  t.price = value;
  t.volume = volume;
  t.amount = std::round(volume * value);
  t.hold = q.hold;
  t.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
  l.ticks.push_back(t);
  ++l.steps;
  return true;
}

const SimMarket* QuoteMarket::FindMarket(uint16_t id) const {
  for (const SimMarket& m : markets_)
    if (m.id == id) return &m;
  return nullptr;
}

void QuoteMarket::RenameMerch(size_t merch, const std::string& name) {
  merchs_.at(merch).name = name;
  merchs_.at(merch).shortName = name;
}

void QuoteMarket::SetReportType(uint16_t market, uint8_t reportType) {
  for (SimMarket& m : markets_)
    if (m.id == market) m.reportType = reportType;
}

const SimMerch* QuoteMarket::Find(uint16_t market, const std::string& code) const {
  for (const SimMerch& m : merchs_)
    if (m.market == market && m.code == code) return &m;
  return nullptr;
}

std::vector<const SimMerch*> QuoteMarket::MerchsOf(uint16_t market) const {
  std::vector<const SimMerch*> v;
  for (const SimMerch& m : merchs_)
    if (m.market == market) v.push_back(&m);
  return v;
}

std::vector<QuoteMarket::HongKongBlock> QuoteMarket::HongKongBlocks() const {
  if (layout_ != Layout::Exchange) return {};
  const std::vector<const SimMerch*> main = MerchsOf(2002), growth = MerchsOf(2003);
  std::vector<const SimMerch*> composite = main;
  composite.insert(composite.end(), growth.begin(), growth.end());
  const std::vector<const SimMerch*> first(main.begin(), main.begin() + std::min<size_t>(20, main.size()));
  return {{7634, "港股主板", main}, {7700, "港联成份", main}, {7701, "港联综合成份", composite}, {7702, "港企成份", first}};
}

std::vector<uint32_t> QuoteMarket::RecentTradingDays() const {
  std::vector<uint32_t> days;
  for (uint32_t d = today_; days.size() < 12; d -= kDay)
    if (IsWeekday(d)) days.push_back(d);
  std::reverse(days.begin(), days.end());
  return days;
}

void QuoteMarket::LinkAHPairs() {
  const SimMerch* rate = Find(2006, "CNYHKD");
  if (!rate) return;
  rate_ = rate->index;
  auto pair = [&](const std::string& a, const std::string& h) {
    const SimMerch* ma = Find(1, a);
    const SimMerch* mh = Find(2002, h);
    if (!ma || !mh) return;
    // from -5 % (the H share dearer) to 45 %, by the pair
    const float discount = -0.05f + static_cast<float>(Hash(0x4148, ma->index, mh->index) % 5001) / 10000.f;
    ahPairs_.push_back({ma->index, mh->index, discount});
  };
  char a[8], h[8];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(a, sizeof a, "%06d", 600000 + i);
    std::snprintf(h, sizeof h, "%05d", 1 + i);
    pair(a, h);
  }
  pair("600000", "00020");
  // an H share that is its A share's only one is the same company: it takes the A share's names
  // (two H codes of one A share keep their own)
  for (const SimAHPair& p : ahPairs_) {
    const auto pairs = std::count_if(ahPairs_.begin(), ahPairs_.end(), [&](const SimAHPair& q) { return q.a == p.a; });
    if (pairs != 1) continue;
    SimMerch& hm = merchs_[p.h];
    hm.name = merchs_[p.a].name;
    hm.shortName = merchs_[p.a].shortName;
    hm.enName = merchs_[p.a].enName;
  }
}

const SimMerch* QuoteMarket::RateMerch() const { return rate_ < merchs_.size() ? &merchs_[rate_] : nullptr; }

double QuoteMarket::DayMove(size_t merch) const { return merch == rate_ ? 0.002 : 0.04; }

void QuoteMarket::FollowAShare(size_t h, std::vector<SimBar>& bars) const {
  const SimAHPair* p = nullptr;
  for (const SimAHPair& q : ahPairs_)
    if (q.h == h) p = &q;
  if (!p || rate_ >= merchs_.size()) return;
  const std::vector<SimBar>& a = History(p->a);
  const std::vector<SimBar>& rate = History(rate_);
  const float tick = FindMarket(merchs_[h].market)->tick;
  for (size_t i = 0; i < bars.size() && i < a.size() && i < rate.size(); ++i) {
    SimBar& b = bars[i];
    const double f = rate[i].close * (1.0 - p->discount);
    b.open = RoundTo(a[i].open * f, tick);
    b.close = RoundTo(a[i].close * f, tick);
    b.high = std::max({RoundTo(a[i].high * f, tick), b.open, b.close});
    b.low = std::min({RoundTo(a[i].low * f, tick), b.open, b.close});
    b.avg = RoundTo((b.open + b.high + b.low + b.close) / 4.0, tick);
    b.amount = std::round(b.volume * b.avg);
  }
}

float QuoteMarket::DayVolume(size_t merch, uint32_t draw) const {
  const SimMerch& m = merchs_[merch];
  if (m.kind == SimKind::Index) return static_cast<float>(100000 + draw);
  const SimMarket& mk = *FindMarket(m.market);
  uint32_t seconds = 0;
  for (const SimSession& s : mk.sessions) seconds += s.close > s.open ? s.close - s.open : s.close + kDay - s.open;
  const double units = std::round(seconds / 60.0 * 50.5 * (0.7 + 0.6 * draw / 1e6));
  return static_cast<float>(units * LotOf(m, mk));
}

template <class OnBar>
void QuoteMarket::WalkDays(size_t merch, OnBar&& onBar) const {
  const SimMerch& m = merchs_[merch];
  const float tick = FindMarket(m.market)->tick;
  Rng rng{Hash(0x4B4C, merch)};
  double close = m.basePrice;
  for (uint32_t d = kHistoryStart; d < today_; d += kDay) {
    if (!IsWeekday(d)) continue;
    SimBar b;
    b.time = d;
    const double open = close * (1.0 + (rng.Unit() - 0.5) * (merch == rate_ ? 0.0005 : 0.01));
    double next = close * (1.0 + (rng.Unit() - 0.5) * DayMove(merch));
    // keep a long walk inside sensible bounds
    if (next < m.basePrice * 0.2) next = m.basePrice * 0.2;
    if (next > m.basePrice * 5.0) next = m.basePrice * 5.0;
    b.open = RoundTo(open, tick);
    b.close = RoundTo(next, tick);
    b.high = RoundTo(std::max(b.open, b.close) * (1.0 + rng.Unit() * 0.01), tick);
    b.low = RoundTo(std::min(b.open, b.close) * (1.0 - rng.Unit() * 0.01), tick);
    b.volume = DayVolume(merch, rng.Below(1000000));
    b.avg = RoundTo((b.open + b.high + b.low + b.close) / 4.0, tick);
    b.amount = std::round(b.volume * b.avg);
    b.hold = m.kind == SimKind::Future || m.kind == SimKind::Option ? static_cast<float>(20000 + rng.Below(5000)) : 0.f;
    b.count1 = static_cast<uint16_t>(rng.Below(5000));
    b.count2 = 0;
    onBar(b);
    close = b.close;
  }
}

const std::vector<SimBar>& QuoteMarket::History(size_t merch) const {
  // built on the first question about a merch's days, never for every merch up front
  auto it = history_.find(merch);
  if (it != history_.end()) return it->second;
  std::vector<SimBar> bars;
  bars.reserve((today_ - kHistoryStart) / kDay * 5 / 7 + 1);
  WalkDays(merch, [&](const SimBar& b) { bars.push_back(b); });
  FollowAShare(merch, bars);
  if (auto it = members_.find(merch); it != members_.end()) {
    // an index trades what its members trade: each day their volumes in hundreds and their amounts
    std::vector<double> volume(bars.size()), amount(bars.size());
    for (size_t member : it->second) {
      const std::vector<SimBar>& days = History(member);
      size_t k = 0;
      for (const SimBar& d : days) {
        while (k < bars.size() && bars[k].time < d.time) ++k;
        if (k == bars.size()) break;
        if (bars[k].time != d.time) continue;
        volume[k] += d.volume;
        amount[k] += d.amount;
      }
    }
    for (size_t k = 0; k < bars.size(); ++k) {
      bars[k].volume = static_cast<float>(volume[k] / kIndexUnit);
      bars[k].amount = static_cast<float>(amount[k]);
    }
  }
  return history_.emplace(merch, std::move(bars)).first->second;
}

SimBar QuoteMarket::LastDay(size_t merch) const {
  // the walk's draws in its order, the close and open interest only (the start of every server needs them)
  for (const SimAHPair& p : ahPairs_)
    if (p.h == merch) {
      const std::vector<SimBar>& days = History(merch);
      return days.empty() ? SimBar() : days.back();
    }
  const SimMerch& m = merchs_[merch];
  const float tick = FindMarket(m.market)->tick;
  Rng rng{Hash(0x4B4C, merch)};
  double close = m.basePrice;
  SimBar last;
  float volumes[5] = {};
  int days = 0;
  for (uint32_t d = kHistoryStart; d < today_; d += kDay) {
    if (!IsWeekday(d)) continue;
    rng.Next();  // open
    double next = close * (1.0 + (rng.Unit() - 0.5) * DayMove(merch));
    if (next < m.basePrice * 0.2) next = m.basePrice * 0.2;
    if (next > m.basePrice * 5.0) next = m.basePrice * 5.0;
    last.time = d;
    last.close = RoundTo(next, tick);
    rng.Next();  // high
    rng.Next();  // low
    const float volume = DayVolume(merch, rng.Below(1000000));
    volumes[days++ % 5] = volume;
    last.hold = m.kind == SimKind::Future || m.kind == SimKind::Option ? static_cast<float>(20000 + rng.Below(5000)) : 0.f;
    rng.Next();  // trade count
    close = last.close;
  }
  const int n = std::min(days, 5);
  for (int k = 0; k < n; ++k) last.volume += volumes[k] / static_cast<float>(n);
  return last;
}

std::vector<SimBar> QuoteMarket::DayBars(size_t merch, uint32_t time, uint32_t count) const {
  std::lock_guard<std::mutex> g(lock_);
  const std::vector<SimBar>& all = History(merch);
  auto end = std::upper_bound(all.begin(), all.end(), time, [](uint32_t t, const SimBar& b) { return t < b.time; });
  const size_t n = std::min<size_t>(count, static_cast<size_t>(end - all.begin()));
  return std::vector<SimBar>(end - static_cast<long>(n), end);
}

std::vector<SimBar> QuoteMarket::DayBarsBetween(size_t merch, uint32_t from, uint32_t to) const {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<SimBar> v;
  for (const SimBar& b : History(merch))
    if (b.time >= from && b.time <= to) v.push_back(b);
  return v;
}

std::vector<SimBar> QuoteMarket::MinuteBars(size_t merch, uint32_t time, uint32_t count) const {
  std::vector<SimBar> days = DayBars(merch, today_ - 1, 10);
  const SimMerch& m = merchs_[merch];
  const SimMarket& mk = *FindMarket(m.market);
  // a merch's minutes trade in its own unit, as today's do (an index's in hundreds)
  const uint32_t unit = m.kind == SimKind::Index ? 100 : LotOf(m, mk);
  std::vector<SimBar> bars;
  for (const SimBar& day : days) {
    Rng rng{Hash(0x4D49, merch, day.time)};
    // a walk from the day's open, bent to end at its close and kept within its low and high,
    // which its highest and lowest minutes reach
    std::vector<double> path{day.open};
    const size_t first = bars.size();
    for (const SimSession& s : mk.sessions) {
      // a night session opens on the evening before its day
      const uint32_t open = s.close > s.open ? day.time + s.open : day.time + s.open - kDay;
      for (uint32_t t = open; t < day.time + s.close; t += 60) {
        SimBar b;
        b.time = t;
        path.push_back(path.back() * (1.0 + (rng.Unit() - 0.5) * 0.004));
        b.volume = static_cast<float>(unit * (1 + rng.Below(100)));
        bars.push_back(b);
      }
    }
    // the walk's rises and falls about the line from open to close are stretched so that
    // its highest point meets the high and its lowest the low
    const size_t n = path.size() - 1;
    std::vector<double> line(n + 1);
    const double p0 = path[0], pn = path[n];
    double up = std::numeric_limits<double>::max(), down = up;
    for (size_t i = 0; i <= n; ++i) {
      const double f = static_cast<double>(i) / static_cast<double>(n ? n : 1);
      line[i] = day.open + (day.close - day.open) * f;
      path[i] -= p0 + (pn - p0) * f;  // the walk less its own line
      if (path[i] > 0) up = std::min(up, (day.high - line[i]) / path[i]);
      if (path[i] < 0) down = std::min(down, (day.low - line[i]) / path[i]);
    }
    for (size_t i = 0; i <= n; ++i)
      path[i] = std::clamp(line[i] + path[i] * (path[i] > 0 ? up : down), static_cast<double>(day.low),
                           static_cast<double>(day.high));
    size_t top = first, bottom = first;
    for (size_t i = 0; i < n; ++i) {
      SimBar& b = bars[first + i];
      b.open = RoundTo(path[i], mk.tick);
      b.close = RoundTo(path[i + 1], mk.tick);
      b.high = std::max(b.open, b.close);
      b.low = std::min(b.open, b.close);
      if (b.high > bars[top].high) top = first + i;
      if (b.low < bars[bottom].low) bottom = first + i;
    }
    if (n) bars[top].high = day.high, bars[bottom].low = day.low;
    // each minute trades about its middle, and the minutes share out their day's volume and amount:
    // carried sums rounded to the merch's unit (an index's volume to one), so they add up exactly
    for (size_t i = first; i < bars.size(); ++i) bars[i].amount = std::round(bars[i].volume * (bars[i].high + bars[i].low) / 2.0);
    if (bars.size() > first) {
      const double step = m.kind == SimKind::Index ? 1.0 : unit;
      double rawVolume = 0, rawAmount = 0;
      for (size_t i = first; i < bars.size(); ++i) rawVolume += bars[i].volume, rawAmount += bars[i].amount;
      double sumVolume = 0, sumAmount = 0, givenVolume = 0, givenAmount = 0;
      for (size_t i = first; i < bars.size(); ++i) {
        SimBar& b = bars[i];
        sumVolume += b.volume;
        sumAmount += b.amount;
        const double volume = std::round(sumVolume / rawVolume * day.volume / step) * step;
        const double amount = rawAmount > 0 ? std::round(sumAmount / rawAmount * day.amount) : 0.0;
        b.volume = static_cast<float>(volume - givenVolume);
        b.amount = static_cast<float>(amount - givenAmount);
        givenVolume = volume;
        givenAmount = amount;
      }
    }
    double volume = 0, amount = 0;
    for (size_t i = first; i < bars.size(); ++i) {
      SimBar& b = bars[i];
      volume += b.volume;
      amount += b.amount;
      b.avg = volume > 0 ? static_cast<float>(amount / volume) : b.close;
    }
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    if (merch < live_.size())
      bars.insert(bars.end(), live_[merch].todayMinutes.begin(), live_[merch].todayMinutes.end());
  }
  std::sort(bars.begin(), bars.end(), [](const SimBar& a, const SimBar& b) { return a.time < b.time; });
  for (SimBar& b : bars) b.time += 60;  // a bar is stamped with its minute's end
  auto end = std::upper_bound(bars.begin(), bars.end(), time, [](uint32_t t, const SimBar& b) { return t < b.time; });
  const size_t n = std::min<size_t>(count, static_cast<size_t>(end - bars.begin()));
  return std::vector<SimBar>(end - static_cast<long>(n), end);
}

void QuoteMarket::InitLive(size_t i) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  // the day before today, without keeping the years before it
  const SimBar last = LastDay(i);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  q = SimQuote();
  q.time = now_;
  q.prevClose = last.time ? last.close : m.basePrice;
  q.prevSettle = m.kind == SimKind::Future ? q.prevClose : 0.f;
  Rng rng{Hash(0x4F50, i)};
  l.dayOpen = RoundTo(q.prevClose * (1.0 + (rng.Unit() - 0.5) * 0.01), mk.tick);
  if (Opened(mk, now_)) {
    q.open = q.last = q.high = q.low = q.avg = l.dayOpen;
  } else {
    q.last = q.prevClose;  // before the open: no price of today yet
  }
  q.holdPrev = last.time ? last.hold : 0.f;
  q.hold = q.holdPrev;
  q.state = 1;
  if (m.kind == SimKind::Stock) {
    l.eps = EarningsPerShare(i, q.prevClose);
    SimFinance shares;
    ShareFigures(i, shares);
    l.floatShares = shares.circulatingShares;
    StockFigures(i);
  }
  if (m.kind == SimKind::HongKong) {
    const uint64_t h = Hash(0x484B, i);
    q.pe = RoundTo(5.0 + static_cast<double>(h % 2500) / 100.0, 0.01f);
    q.turnover = RoundTo(static_cast<double>((h >> 16) % 200) / 100.0, 0.01f);
    l.cas = SimCas();
    l.vcm = SimVcm();
    // some auctions are announced and some windows ran this morning (10:00 to 10:05)
    if ((m.flags & 1024) && i % 4 == 0) {
      l.cas = {i % 8 == 0 ? "BUY" : "SELL", static_cast<float>(1000 * (1 + i % 7)), q.prevClose,
               RoundTo(q.prevClose * 0.95, mk.tick), RoundTo(q.prevClose * 1.05, mk.tick)};
      // an auction announced: its indicative price and volume
      q.iep = q.prevClose;
      q.iev = static_cast<float>(10000 * (1 + i % 5));
    }
    if (m.flags & 512) {
      // its latest window: five minutes of today's morning, or of the day before while today's is to come
      const uint32_t start = 36000 + static_cast<uint32_t>(i % 12) * 600;
      const std::vector<uint32_t> days = RecentTradingDays();
      const int64_t day = now_ >= today_ + start + 300 ? today_ : days[days.size() - 2];
      l.vcm = {day + start, day + start + 300, q.prevClose, RoundTo(q.prevClose * 0.9, mk.tick),
               RoundTo(q.prevClose * 1.1, mk.tick)};
    }
  }
  for (int k = 0; k < 10; ++k) {
    q.bid[k] = {RoundTo(q.last - (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * LotOf(m, mk)),
                static_cast<uint16_t>(1 + rng.Below(50))};
    q.ask[k] = {RoundTo(q.last + (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * LotOf(m, mk)),
                static_cast<uint16_t>(1 + rng.Below(50))};
  }
}

uint32_t QuoteMarket::Now() const {
  std::lock_guard<std::mutex> g(lock_);
  return now_;
}

void QuoteMarket::SetSpecialTradeEvery(int n, uint8_t kind) {
  std::lock_guard<std::mutex> g(lock_);
  specialEvery_ = n;
  specialKind_ = kind;
}

std::vector<size_t> QuoteMarket::Step() {
  std::lock_guard<std::mutex> g(lock_);
  now_ += kStepSeconds;
  Rng outer{state_};
  std::vector<size_t> moved;
  // the Eastbay warrants, last, draw from a walk of their own: the others' walks stay as they were
  const size_t drawn = warrantsFrom_ ? warrantsFrom_ : merchs_.size();
  const size_t n = drawn / 8;
  for (size_t k = 0; k < n; ++k) moved.push_back(outer.Below(static_cast<uint32_t>(drawn)));
  Rng warrants{Hash(0x5357, now_)};
  if (warrantsFrom_)
    for (size_t k = 0; k < (merchs_.size() - drawn) / 8; ++k)
      moved.push_back(drawn + warrants.Below(static_cast<uint32_t>(merchs_.size() - drawn)));
  std::sort(moved.begin(), moved.end());
  moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
  // only the merchs in a session of today trade; an index follows its members
  moved.erase(std::remove_if(moved.begin(), moved.end(),
                             [&](size_t i) {
                               return members_.count(i) || underlying_.count(i) ||
                                      !SessionAt(*FindMarket(merchs_[i].market), now_);
                             }),
              moved.end());
  for (size_t i : moved) {
    const SimMarket& mk = *FindMarket(merchs_[i].market);
    Live& l = live_[i];
    Rng& rng = warrantsFrom_ && i >= warrantsFrom_ ? warrants : outer;
    SimQuote& q = l.quote;
    if (q.open == 0) q.open = q.last = q.high = q.low = l.dayOpen;  // the day's first trade
    const float price = LivePrice(i, now_, rng.Unit());
    const int move = price > q.last ? 1 : price < q.last ? -1 : 0;
    q.last = price;
    q.high = std::max(q.high, q.last);
    q.low = std::min(q.low, q.last);
    const uint32_t lot = LotOf(merchs_[i], mk);
    // a merch trades in about one step of eight: some 50 lots a minute, as its past minutes
    q.volumeCur = static_cast<float>((1 + rng.Below(42)) * lot);
    q.volumeTotal += q.volumeCur;
    q.amount += std::round(q.volumeCur * q.last);
    q.avg = q.amount / q.volumeTotal;
    if (merchs_[i].kind == SimKind::Future || merchs_[i].kind == SimKind::Option) q.hold += static_cast<float>(static_cast<int>(rng.Below(21)) - 10);
    if (merchs_[i].kind == SimKind::HongKong) {
      (move >= 0 ? q.outerVolume : q.innerVolume) += q.volumeCur;
      q.fundFlow += (move >= 0 ? 1.f : -1.f) * std::round(q.volumeCur * q.last);
    }
    if (merchs_[i].kind == SimKind::Stock) {
      (move >= 0 ? q.outerVolume : q.innerVolume) += q.volumeCur;
      if (move >= 0) q.outerAmount += std::round(q.volumeCur * q.last);
      StockFigures(i);
    }
    q.time = now_;
    q.ms = static_cast<uint16_t>(rng.Below(1000));
    for (int k = 0; k < 10; ++k) {
      q.bid[k] = {RoundTo(q.last - (k + 1) * mk.tick, mk.tick),
                  static_cast<float>((1 + rng.Below(200)) * lot), static_cast<uint16_t>(1 + rng.Below(50))};
      q.ask[k] = {RoundTo(q.last + (k + 1) * mk.tick, mk.tick),
                  static_cast<float>((1 + rng.Below(200)) * lot), static_cast<uint16_t>(1 + rng.Below(50))};
    }
    SimTick t;
    t.time = q.time;
    t.ms = q.ms;
    t.number = static_cast<uint8_t>(l.ticks.size() % 64);
    t.kind = specialEvery_ > 0 && (l.ticks.size() + 1) % size_t(specialEvery_) == 0 ? specialKind_ : 0;
    t.price = q.last;
    t.volume = q.volumeCur;
    t.amount = std::round(q.volumeCur * q.last);
    t.hold = q.hold;
    t.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
    l.ticks.push_back(t);
    ++l.steps;
    AddToMinute(i, now_, q.last, q.volumeCur, t.amount);
  }
  std::vector<size_t> indices;
  for (const auto& [index, members] : members_) {
    float volume = 0, amount = 0;
    for (size_t m : members)
      if (std::binary_search(moved.begin(), moved.end(), m)) {
        volume += live_[m].quote.volumeCur;
        amount += std::round(live_[m].quote.volumeCur * live_[m].quote.last);
      }
    if (volume == 0) continue;
    volume /= kIndexUnit;
    Live& l = live_[index];
    SimQuote& q = l.quote;
    const float before = q.last;
    DeriveQuote(index);
    q.volumeCur = volume;
    q.time = now_;
    q.ms = 0;
    AddToMinute(index, now_, q.last, volume, amount);
    SimTick t;
    t.time = now_;
    t.number = static_cast<uint8_t>(l.ticks.size() % 64);
    t.price = q.last;
    t.volume = volume;
    t.amount = amount;
    t.direction = q.last > before ? 2 : q.last < before ? 1 : 0;
    l.ticks.push_back(t);
    ++l.steps;
    indices.push_back(index);
  }
  // the options follow their underlying: each reprices, some trade
  for (const auto& [option, under] : underlying_)
    if (std::binary_search(indices.begin(), indices.end(), under) &&
        PriceOption(option, Hash(0x4F53, option, now_) % 4 == 0))
      indices.push_back(option);
  moved.insert(moved.end(), indices.begin(), indices.end());
  std::sort(moved.begin(), moved.end());
  state_ = outer.s;
  return moved;
}

float QuoteMarket::LivePrice(size_t i, uint32_t time, double up) {
  const SimMarket& mk = *FindMarket(merchs_[i].market);
  Live& l = live_[i];
  // the walk starts from the price wherever something else moved it
  if (l.walkTime == 0 || l.walkTime > time || l.quote.last != l.walkPrice) {
    l.walk = l.quote.last;
    l.walkTime = time;
  }
  // it moves every step of the sessions, over a minute as far as a caught-up minute does (a
  // uniform move of up to 0.2 % either way)
  const double width = 0.004 / std::sqrt(60.0 / kStepSeconds);
  for (; l.walkTime < time; l.walkTime += kStepSeconds)
    if (SessionAt(mk, l.walkTime)) {
      Rng rng{Hash(0x4C57, i, l.walkTime)};
      l.walk *= 1.0 + (rng.Unit() - 0.5) * width;
    }
  // a cheap share trades between its bid and its ask, on the tick nearer its walk the likelier
  l.walkPrice = l.quote.last * 0.002 < mk.tick / 2 ? NearTick(l.walk, mk.tick, up) : RoundTo(l.walk, mk.tick);
  return l.walkPrice;
}

const SimSession* QuoteMarket::SessionAt(const SimMarket& mk, uint32_t time) const {
  if (time < today_ || time >= today_ + kDay) return nullptr;
  const uint32_t second = time - today_;
  for (const SimSession& s : mk.sessions)
    if (s.close > s.open && second >= s.open && second < s.close) return &s;
  return nullptr;
}

bool QuoteMarket::Opened(const SimMarket& mk, uint32_t time) const {
  if (time >= today_ + kDay) return true;
  for (const SimSession& s : mk.sessions)
    if (s.close > s.open) return time >= today_ + s.open;
  return true;
}

void QuoteMarket::AddToMinute(size_t i, uint32_t time, float price, float volume, float amount) {
  const SimMarket& mk = *FindMarket(merchs_[i].market);
  Live& l = live_[i];
  const SimQuote& q = l.quote;
  const uint32_t minute = time - time % 60;
  std::vector<SimBar>& bars = l.todayMinutes;
  if (bars.empty() || bars.back().time < minute) {
    // the session minutes that passed without a trade stand flat at the last price
    const float before = !bars.empty() ? bars.back().close : q.open > 0 ? q.open : l.dayOpen;
    for (const SimSession& s : mk.sessions) {
      if (s.close <= s.open) continue;
      for (uint32_t t = today_ + s.open; t < today_ + s.close && t < minute; t += 60) {
        if (!bars.empty() && t <= bars.back().time) continue;
        SimBar flat;
        flat.time = t;
        flat.open = flat.high = flat.low = flat.close = before;
        flat.avg = bars.empty() ? before : bars.back().avg;
        flat.hold = q.hold;
        bars.push_back(flat);
      }
    }
    // the day's first minute opens at the day's open
    SimBar b;
    b.time = minute;
    b.open = bars.empty() && q.open > 0 ? q.open : price;
    b.high = std::max(b.open, price);
    b.low = std::min(b.open, price);
    bars.push_back(b);
  }
  SimBar& b = bars.back();
  b.close = price;
  b.high = std::max(b.high, price);
  b.low = std::min(b.low, price);
  b.volume += volume;
  b.amount += amount;
  b.avg = q.avg;
  b.hold = q.hold;
}

void QuoteMarket::CatchUp(size_t i, uint32_t time) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  if (q.open == 0 && Opened(mk, std::min(time, today_ + kDay))) q.open = q.last = q.high = q.low = q.avg = l.dayOpen;
  for (const SimSession& s : mk.sessions) {
    if (s.close <= s.open) continue;  // the night session stays out of today's minutes
    for (uint32_t t = today_ + s.open; t < today_ + s.close && t + 60 <= time; t += 60) {
      if (!l.todayMinutes.empty() && t <= l.todayMinutes.back().time) continue;
      Rng rng{Hash(0x544D, i, t)};
      SimBar b;
      b.time = t;
      b.open = b.high = b.low = q.last;
      const double change = 1.0 + (rng.Unit() - 0.5) * 0.004;
      float close = RoundTo(q.last * change, mk.tick);
      if (q.last * 0.002 < mk.tick / 2) {
        // a cheap share's minute moves less than half a tick: its walk goes on unrounded (from the
        // price reached, where trades took it elsewhere) and the minute closes on the tick below or
        // above it, the nearer the likelier, as such a share trades between its bid and its ask
        if (std::fabs(l.walk - q.last) > mk.tick) l.walk = q.last;
        l.walk *= change;
        close = NearTick(l.walk, mk.tick, static_cast<double>(Hash(0x4354, i, t) >> 11) / 9007199254740992.0);
      }
      // a trade every step of the minute, from its open to its close
      const int trades = static_cast<int>(60 / kStepSeconds);
      for (int k = 0; k < trades; ++k) {
        const double along = b.open + (close - b.open) * (k + 1.0) / trades;
        const float price = k + 1 == trades ? close : RoundTo(along + (static_cast<int>(rng.Below(3)) - 1) * mk.tick, mk.tick);
        // some 50 lots a minute, as its past minutes
        const float volume = static_cast<float>(LotOf(m, mk) * (1 + rng.Below(4)));
        const float amount = std::round(volume * price);
        const int move = price > q.last ? 1 : price < q.last ? -1 : 0;
        q.last = price;
        b.high = std::max(b.high, price);
        b.low = std::min(b.low, price);
        b.volume += volume;
        b.amount += amount;
        q.volumeCur = volume;
        q.volumeTotal += volume;
        q.amount += amount;
        if (m.kind == SimKind::HongKong) {
          (move >= 0 ? q.outerVolume : q.innerVolume) += volume;
          q.fundFlow += (move >= 0 ? 1.f : -1.f) * amount;
        }
        if (m.kind == SimKind::Stock) {
          (move >= 0 ? q.outerVolume : q.innerVolume) += volume;
          if (move >= 0) q.outerAmount += amount;
        }
        SimTick tick;
        tick.time = t + static_cast<uint32_t>(k) * kStepSeconds;
        tick.ms = static_cast<uint16_t>(rng.Below(1000));
        tick.number = static_cast<uint8_t>(l.ticks.size() % 64);
        tick.price = price;
        tick.volume = volume;
        tick.amount = amount;
        if (m.kind == SimKind::Future || m.kind == SimKind::Option)  // the hold moves by at most the trade
          q.hold += std::round(static_cast<float>(static_cast<int>(rng.Below(21)) - 10) / 10.f * volume);
        tick.hold = q.hold;
        tick.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
        tick.kind = specialEvery_ > 0 && (l.ticks.size() + 1) % size_t(specialEvery_) == 0 ? specialKind_ : 0;
        l.ticks.push_back(tick);
      }
      b.close = close;
      q.high = std::max(q.high, b.high);
      q.low = std::min(q.low, b.low);
      q.avg = q.amount / q.volumeTotal;
      b.avg = q.avg;
      b.hold = q.hold;
      l.todayMinutes.push_back(b);
      l.walkTime = 0;  // the live walk starts again from here
    }
  }
  if (m.kind == SimKind::Stock) StockFigures(i);
  if (!l.todayMinutes.empty()) {
    // the book around the price reached
    Rng rng{Hash(0x424B, i, time)};
    const uint32_t unit = LotOf(m, mk);
    for (int k = 0; k < 10; ++k) {
      q.bid[k] = {RoundTo(q.last - (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * unit),
                  static_cast<uint16_t>(1 + rng.Below(50))};
      q.ask[k] = {RoundTo(q.last + (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + rng.Below(200)) * unit),
                  static_cast<uint16_t>(1 + rng.Below(50))};
    }
  }
  q.time = time;
}

void QuoteMarket::RunToLocked(uint32_t time) {
  if (time < now_) return;
  now_ = time;
  for (size_t i = 0; i < merchs_.size(); ++i)
    if (!members_.count(i) && !underlying_.count(i)) CatchUp(i, time);
  for (const auto& [index, members] : members_) DeriveMinutes(index, time);
  for (const auto& [option, under] : underlying_) CatchUpOption(option, time);
}

void QuoteMarket::RunTo(uint32_t time) {
  std::lock_guard<std::mutex> g(lock_);
  RunToLocked(time);
}

float QuoteMarket::PastMinuteVolume(size_t merch) const {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (members_.count(merch)) return 0.f;  // an index's volume is its members'
    if (auto it = pastMinuteVolume_.find(merch); it != pastMinuteVolume_.end()) return it->second;
  }
  const std::vector<SimBar> days = DayBars(merch, today_ - 1, 5);
  double volume = 0;
  size_t minutes = 0;
  if (!days.empty()) {
    // from the evening before the first of the days (a night session belongs to the day after it)
    const uint32_t from = days.front().time - 6 * 3600;
    for (const SimBar& b : MinuteBars(merch, today_, 100000))
      if (b.time > from) volume += b.volume, ++minutes;
  }
  const float average = minutes ? static_cast<float>(volume / static_cast<double>(minutes)) : 0.f;
  std::lock_guard<std::mutex> g(lock_);
  pastMinuteVolume_[merch] = average;
  return average;
}

void QuoteMarket::MinuteFigures(size_t merch, float pastMinuteVolume, SimQuote& q) const {
  q.volumeRatio = q.speed = 0.f;
  const Live& l = live_.at(merch);
  const std::vector<SimBar>& bars = l.todayMinutes;
  if (bars.empty() || members_.count(merch)) return;
  if (pastMinuteVolume > 0.f)
    q.volumeRatio = q.volumeTotal / static_cast<float>(bars.size()) / pastMinuteVolume;
  // the minute bars are kept stamped with their start: the last one that ended five minutes ago
  float before = l.dayOpen;
  for (auto b = bars.rbegin(); b != bars.rend(); ++b)
    if (b->time + 60 + 300 <= now_) {
      before = b->close;
      break;
    }
  if (before > 0.f && q.last > 0.f) q.speed = (q.last - before) / before * 100.f;
}

SimQuote QuoteMarket::Quote(size_t merch) const {
  const float past = PastMinuteVolume(merch);
  std::lock_guard<std::mutex> g(lock_);
  SimQuote q = live_.at(merch).quote;
  MinuteFigures(merch, past, q);
  return q;
}

void QuoteMarket::SetQuote(size_t merch, const SimQuote& quote) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).quote = quote;
}

void QuoteMarket::SetDayBars(size_t merch, std::vector<SimBar> bars) {
  std::lock_guard<std::mutex> g(lock_);
  history_[merch] = std::move(bars);
}

std::vector<SimTick> QuoteMarket::Ticks(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).ticks;
}

std::vector<SimQueueItem> QuoteMarket::Level2(size_t merch, int side) const {
  std::lock_guard<std::mutex> g(lock_);
  return Level2Locked(merch, side);
}

std::vector<SimQueueItem> QuoteMarket::Level2Locked(size_t merch, int side) const {
  const Live& live = live_.at(merch);
  if (!live.fixedQueue[side ? 1 : 0].empty()) return live.fixedQueue[side ? 1 : 0];
  const uint32_t steps = live.steps;
  // Hong Kong queues hold the seats of the broker table, so the broker views can name them
  const bool seats = merchs_.at(merch).kind == SimKind::HongKong;
  std::vector<SimQueueItem> items;
  for (uint16_t level = 1; level <= 3; ++level) {
    const uint64_t h = Hash(0x4C32, merch * 4 + static_cast<uint64_t>(side), steps * 8 + level);
    const int brokers = 1 + static_cast<int>(h % 3);
    for (int b = 0; b < brokers; ++b) {
      const uint64_t pick = h >> (8 + 12 * b);
      items.push_back({static_cast<uint16_t>(seats ? 1001 + (pick % 8) * 1111 : 1000 + pick % 9000), 0});
    }
    items.push_back({level, 1});
  }
  return items;
}

void QuoteMarket::SetLevel2(size_t merch, int side, std::vector<SimQueueItem> items) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).fixedQueue[side ? 1 : 0] = std::move(items);
}

SimCas QuoteMarket::Cas(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).cas;
}

SimVcm QuoteMarket::Vcm(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).vcm;
}

void QuoteMarket::SetCas(size_t merch, const SimCas& cas) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).cas = cas;
  live_.at(merch).extrasChanged = true;
}

void QuoteMarket::SetVcm(size_t merch, const SimVcm& vcm) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).vcm = vcm;
  live_.at(merch).extrasChanged = true;
}

std::vector<size_t> QuoteMarket::TakeChangedExtras() {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<size_t> v;
  for (size_t i = 0; i < live_.size(); ++i)
    if (live_[i].extrasChanged) {
      live_[i].extrasChanged = false;
      v.push_back(i);
    }
  return v;
}

void QuoteMarket::SetBrokerInOut(size_t merch, std::vector<SimBrokerGroup> groups) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).fixedInOut = std::move(groups);
}

std::vector<QuoteMarket::SimBrokerGroup> QuoteMarket::BrokerInOut(size_t merch) const {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!live_.at(merch).fixedInOut.empty()) return live_.at(merch).fixedInOut;
  }
  // the day's volume in whole lots shared out over the seats, bought and sold alike. A seat of the
  // stock buys, sells or trades both ways (in turn by seat, from a place of the stock's own); the
  // seats that bought at least twice what they sold form the first group, those that sold at least
  // twice what they bought the second, the others the third
  const SimMerch& m = merchs_.at(merch);
  const SimQuote q = Quote(merch);
  const double lot = LotOf(m, *FindMarket(m.market));
  const double lots = std::floor(q.volumeTotal / lot);
  const std::vector<SimBroker> seats = Brokers(m.market / 1000);
  std::vector<SimBrokerGroup> groups = {{1, {}}, {2, {}}, {3, {}}};
  if (seats.empty() || lots <= 0) return groups;
  // turnover weights; buyers and sellers turn over alike, so that a buyer's lean (3 to 1) is a
  // seller's, and the others lean a little either way
  std::vector<double> turnover(seats.size()), lean(seats.size());
  double buyers = 0, sellers = 0;
  const uint64_t start = Hash(0x42494F, merch);
  for (size_t k = 0; k < seats.size(); ++k) {
    const uint64_t h = Hash(0x42494F, merch, k);
    turnover[k] = static_cast<double>(1 + h % 100);
    const uint64_t mood = (start + k) % 3;
    lean[k] = mood == 0 ? 0.5 : mood == 1 ? -0.5 : static_cast<double>(static_cast<int>((h >> 16) % 41) - 20) / 100.0;
    if (mood == 0) buyers += turnover[k];
    if (mood == 1) sellers += turnover[k];
  }
  for (size_t k = 0; k < seats.size(); ++k) {
    if (lean[k] == 0.5 && sellers > 0) turnover[k] *= (buyers + sellers) / 2 / buyers;
    if (lean[k] == -0.5 && buyers > 0) turnover[k] *= (buyers + sellers) / 2 / sellers;
  }
  double wb = 0, ws = 0;
  for (size_t k = 0; k < seats.size(); ++k) {
    wb += turnover[k] * (1 + lean[k]);
    ws += turnover[k] * (1 - lean[k]);
  }
  double leftBuy = lots, leftSell = lots;
  for (size_t k = 0; k < seats.size(); ++k) {
    const double b = k + 1 == seats.size() ? leftBuy : std::floor(lots * turnover[k] * (1 + lean[k]) / wb);
    const double s = k + 1 == seats.size() ? leftSell : std::floor(lots * turnover[k] * (1 - lean[k]) / ws);
    leftBuy -= b;
    leftSell -= s;
    if (b == 0 && s == 0) continue;
    const size_t g = b >= 2 * s ? 0 : s >= 2 * b ? 1 : 2;
    groups[g].items.push_back({seats[k].number, static_cast<float>(b * lot), static_cast<float>(s * lot)});
  }
  return groups;
}

std::vector<std::pair<const SimMerch*, int>> QuoteMarket::BrokerStocks(uint16_t broker, uint16_t market,
                                                                       int side) const {
  std::vector<std::pair<const SimMerch*, int>> v;
  std::lock_guard<std::mutex> g(lock_);
  for (const SimMerch& m : merchs_) {
    if (m.market != market || m.kind != SimKind::HongKong) continue;
    int n = 0;
    for (const SimQueueItem& it : Level2Locked(m.index, side))
      if (it.kind == 0 && it.broker == broker) ++n;
    if (n > 0) v.emplace_back(&m, n);
  }
  return v;
}

std::vector<uint16_t> QuoteMarket::BrokerQueue(size_t merch, int side) const {
  std::lock_guard<std::mutex> g(lock_);
  const uint32_t steps = live_.at(merch).steps;
  std::vector<uint16_t> v;
  // seats of the breed's broker table
  for (int k = 0; k < 5; ++k) v.push_back(static_cast<uint16_t>(1001 + Hash(0x4251, merch * 2 + side, steps * 8 + k) % 8 * 1111));
  return v;
}

std::vector<SimBroker> QuoteMarket::Brokers(uint16_t breed) const {
  static const char* const kNames[][2] = {{"松禾证券", "Songhe Securities"},   {"青岚资本", "Qinglan Capital"},
                                          {"澄湖经纪", "Chenghu Brokers"},     {"蓝屿证券", "Lanyu Securities"},
                                          {"禾川金融", "Hechuan Financial"},   {"墨溪证券", "Moxi Securities"},
                                          {"岭望资本", "Lingwang Capital"},     {"云栖经纪", "Yunqi Brokers"},
                                          {"星澜证券", "Xinglan Securities"},  {"石泉资本", "Shiquan Capital"},
                                          {"远帆经纪", "Yuanfan Brokers"},     {"北辰金融", "Beichen Financial"},
                                          {"青峦证券", "Qingluan Securities"}, {"南港资本", "Nangang Capital"},
                                          {"东湾经纪", "Dongwan Brokers"},     {"银杉金融", "Yinshan Financial"}};
  std::vector<SimBroker> v;
  if (breed != HongKongBreed()) return v;
  // the queues' eight seats 1001, 2112, ... 8778, then eight more 1212, 2323, ... 8989
  for (size_t i = 0; i < std::size(kNames); ++i)
    v.push_back({static_cast<uint16_t>(i < 8 ? 1001 + i * 1111 : 1212 + (i - 8) * 1111), kNames[i][0], kNames[i][1]});
  return v;
}

void QuoteMarket::SetFinance(size_t merch, const SimFinance& finance) {
  std::lock_guard<std::mutex> g(lock_);
  finance_[merch] = finance;
}

void QuoteMarket::ShareFigures(size_t merch, SimFinance& f) const {
  const uint64_t h = Hash(0x46494E, merch);
  // a stock's day trades turn over a few tenths of a percent of its float; a Hong Kong share lists more
  const double unit = merch < merchs_.size() && merchs_[merch].kind == SimKind::HongKong ? 1e6 : 1e5;
  f.totalShares = static_cast<float>(unit * 100 + static_cast<double>(h % 9000) * unit);
  f.circulatingShares = f.totalShares * (0.4f + static_cast<float>((h >> 16) % 60) / 100.f);
  f.netAssetsPerShare = 1.f + static_cast<float>((h >> 32) % 900) / 100.f;
}

float QuoteMarket::EarningsPerShare(size_t merch, float close) const {
  const double pe = 5.0 + static_cast<double>(Hash(0x484B, merch) % 2500) / 100.0;
  return RoundTo(close / pe, 0.001f);
}

void QuoteMarket::StockFigures(size_t i) {
  Live& l = live_[i];
  SimQuote& q = l.quote;
  const float price = q.last > 0 ? q.last : q.prevClose;
  q.pe = l.eps > 0 ? RoundTo(price / l.eps, 0.01f) : 0.f;
  q.turnover = l.floatShares > 0 ? RoundTo(q.volumeTotal / l.floatShares * 100.0, 0.01f) : 0.f;
}

void QuoteMarket::Statements(size_t merch, float close, SimFinance& f) const {
  // a fraction in [lo, hi) drawn for the merch and a figure
  auto part = [&](uint64_t what, double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(Hash(0x53544D54, merch, what) % 10000) / 10000.0;
  };
  const double shares = f.totalShares, eps = f.slots.count(14) ? f.slots[14] : 0.0;
  const double profit = (eps > 0 ? eps : 0.001) * shares;  // attributable to shareholders
  const double beforeTax = profit / (1.0 - part(1, 0.12, 0.25));
  const double equity = f.netAssetsPerShare * shares;
  const double assets = equity * part(2, 1.5, 3.0);
  auto set = [&](int slot, double v) { f.slots[slot] = static_cast<float>(v); };
  set(79, profit);
  set(78, beforeTax - profit);
  set(77, beforeTax);
  set(88, assets);
  set(92, equity);
  set(42, profit / equity * 100.0);
  set(43, profit / assets * 100.0);
  if (merchs_[merch].financeKind == 2) {
    // a bank: interest and other income less expenses and provisions give the profit
    const double income = beforeTax / part(3, 0.35, 0.55);
    const double expenses = income * part(4, 0.30, 0.45);
    const double loans = assets * part(5, 0.45, 0.60), deposits = assets * part(6, 0.60, 0.75);
    set(93, income * part(7, 0.65, 0.80));
    set(94, income - f.slots[93]);
    set(95, expenses);
    set(96, income - expenses - beforeTax);
    set(97, 0);
    set(98, loans);
    set(99, assets * part(8, 0.08, 0.15));
    set(100, assets - loans - f.slots[99]);
    set(101, deposits);
    set(102, assets - equity - deposits);
    set(53, expenses / income * 100.0);
    set(56, f.slots[99] / deposits * 100.0);
    set(57, loans / deposits * 100.0);
    set(58, loans / equity * 100.0);
    set(59, loans / assets * 100.0);
    set(70, deposits / equity * 100.0);
    set(71, deposits / assets * 100.0);
    set(72, profit / loans * 100.0);
    set(73, profit / deposits * 100.0);
    return;
  }
  // a company: turnover at its operating margin, the balance sheet from its equity
  const double exceptional = beforeTax * part(9, 0.0, 0.05);
  const double interest = beforeTax * part(10, 0.02, 0.10);
  const double operating = beforeTax - exceptional + interest;
  const double turnover = operating / part(11, 0.08, 0.35);
  const double depreciation = turnover * part(12, 0.03, 0.10);
  const double fixed = assets * part(13, 0.30, 0.50), investments = assets * part(14, 0.10, 0.20);
  const double current = assets - fixed - investments;
  const double cash = current * part(15, 0.30, 0.50), inventories = current * part(16, 0.10, 0.30);
  const double currentLiabilities = current / part(17, 1.0, 2.5);
  const double shortDebt = currentLiabilities * part(18, 0.20, 0.40);
  const double longDebt = std::max(assets - equity - currentLiabilities, 0.0) * part(19, 0.40, 0.80);
  set(74, turnover);
  set(75, operating);
  set(76, exceptional);
  set(80, depreciation);
  set(81, interest);
  set(82, interest * part(20, 0.0, 0.30));
  set(83, fixed);
  set(84, investments);
  set(85, current);
  set(86, cash);
  set(87, inventories);
  set(89, currentLiabilities);
  set(90, shortDebt);
  set(91, longDebt);
  set(33, (profit + depreciation) / shares);
  set(34, (assets - equity) / shares);
  set(35, cash / shares);
  set(36, current / currentLiabilities);
  set(37, (current - inventories) / currentLiabilities);
  set(38, longDebt / equity * 100.0);
  set(39, (shortDebt + longDebt) / equity * 100.0);
  set(40, (shortDebt + longDebt) / (shortDebt + longDebt + equity) * 100.0);
  set(41, (shortDebt + longDebt - cash) / equity * 100.0);
  set(44, operating / turnover * 100.0);
  set(45, profit / turnover * 100.0);
  set(46, inventories / turnover * 100.0);
  set(27, close / f.netAssetsPerShare);
  set(28, close / f.slots[33]);
  set(29, close / f.slots[34]);
}

SimFinance QuoteMarket::Finance(size_t merch) const {
  SimFinance f;
  if (merch >= merchs_.size()) return f;
  float eps = 0;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (auto it = finance_.find(merch); it != finance_.end()) return it->second;
    eps = live_[merch].eps;
  }
  const SimKind kind = merchs_[merch].kind;
  if (kind == SimKind::Warrant) {
    // ten or a hundred warrants to a share; the rest follows from the record's place
    const uint64_t h = Hash(0x57524E, merch);
    f.code = merchs_[merch].code;
    f.conversionRatio = h % 3 == 0 ? 100.f : 10.f;
    f.gearing = 2.f + static_cast<float>(h % 800) / 100.f;
    f.premium = static_cast<float>((h >> 12) % 3000) / 100.f;
    f.outstanding = static_cast<float>(1e6 + static_cast<double>((h >> 24) % 5000) * 1e4);
    f.volatility = 20.f + static_cast<float>((h >> 36) % 4000) / 100.f;
    return f;
  }
  if (kind != SimKind::Stock && kind != SimKind::HongKong) return f;
  ShareFigures(merch, f);
  const SimMerch& m = merchs_[merch];
  // a stock's earnings per share (its report's value 11), which its P/E follows
  if (kind == SimKind::Stock) f.slots[15] = eps;
  if (kind == SimKind::HongKong && m.financeKind != 0) {
    // a company's report in Hong Kong dollars, amounts in dollars under a unit of a million;
    // slots 23-59 and 70-73 hold per-share figures and ratios, 60 the market value and 74-102
    // the statement amounts
    f.unit = 1e6f;
    f.currency = "HKD";
    f.results = "2023/12 全年";
    f.fiscalYear = "2023/12";
    f.constituent = m.index % 4 == 0 ? "是" : "否";
    for (int slot = 23; slot <= 73; ++slot) {
      if (slot > 60 && slot < 70) continue;
      const uint64_t v = Hash(0x534C4F54, merch, static_cast<uint64_t>(slot));
      if (slot == 60)
        f.slots[slot] = f.totalShares * m.basePrice;
      else
        f.slots[slot] = static_cast<float>(v % 10000) / 100.f;
    }
    // 61-64 from the day bars before today: the 10- and 50-day averages of the close, the
    // 10-day relative strength (rises over all moves, %) and oscillator (close less its 10-day average)
    const std::vector<SimBar> days = DayBars(merch, today_ - 1, 51);
    auto average = [&](size_t n) {
      n = std::min(n, days.size());
      double sum = 0;
      for (size_t i = days.size() - n; i < days.size(); ++i) sum += days[i].close;
      return n ? static_cast<float>(sum / static_cast<double>(n)) : 0.f;
    };
    if (!days.empty()) {
      f.slots[61] = average(10);
      f.slots[62] = average(50);
      double up = 0, moves = 0;
      for (size_t i = days.size() > 10 ? days.size() - 10 : 1; i < days.size(); ++i) {
        const double d = static_cast<double>(days[i].close) - days[i - 1].close;
        up += std::max(d, 0.0);
        moves += std::fabs(d);
      }
      f.slots[63] = moves > 0 ? static_cast<float>(100.0 * up / moves) : 50.f;
      f.slots[64] = days.back().close - f.slots[61];
      // earnings per share at the quote's P/E of the last close, the dividend its payout
      // ratio (slot 47) of them and their yield; the year's high and low from its day bars
      // (the last day's on the year's first day)
      const float close = days.back().close;
      f.slots[14] = EarningsPerShare(merch, close);
      f.slots[20] = RoundTo(f.slots[14] * f.slots[47] / 100.0, 0.001f);
      f.slots[65] = close > 0 ? RoundTo(f.slots[20] / close * 100.0, 0.01f) : 0.f;
      const uint32_t date = DateOf(today_);
      std::vector<SimBar> year =
          DayBarsBetween(merch, static_cast<uint32_t>(DaysOf(static_cast<int>(date / 10000), 1, 1) * kDay), today_ - 1);
      if (year.empty()) year.push_back(days.back());
      f.slots[21] = year.front().high;
      f.slots[22] = year.front().low;
      for (const SimBar& b : year) f.slots[21] = std::max(f.slots[21], b.high), f.slots[22] = std::min(f.slots[22], b.low);
    }
    // the 52-week change of the close (%) and its margin over the Hong Kong index's
    auto yearChange = [&](size_t i) {
      const std::vector<SimBar> year = DayBars(i, today_ - 1, 251);
      return year.size() > 1 && year.front().close > 0
                 ? static_cast<float>((year.back().close / static_cast<double>(year.front().close) - 1.0) * 100.0)
                 : 0.f;
    };
    f.slots[24] = yearChange(merch);
    if (const SimMerch* hsi = Find(2006, "HSI")) f.slots[30] = f.slots[24] - yearChange(hsi->index);
    Statements(merch, days.empty() ? m.basePrice : days.back().close, f);
  }
  return f;
}

int QuoteMarket::SignalState(size_t merch, int which) const {
  return static_cast<int>(Hash(0x5347, merch, static_cast<uint64_t>(which)) % 4);
}

std::vector<const SimMerch*> QuoteMarket::Ranked(uint16_t market, int sortType, bool descending) const {
  std::vector<const SimMerch*> v;
  if (market == 0xFFFF)
    for (const SimMerch& m : merchs_) v.push_back(&m);
  else
    v = MerchsOf(market);
  return Ranked(std::move(v), sortType, descending);
}

std::vector<const SimMerch*> QuoteMarket::Ranked(std::vector<const SimMerch*> v, int sortType, bool descending) const {
  std::map<size_t, float> past;
  if (sortType == 2 || sortType == 16)
    for (const SimMerch* m : v) past[m->index] = PastMinuteVolume(m->index);
  std::lock_guard<std::mutex> g(lock_);
  auto key = [&](const SimMerch* m) -> double {
    const SimQuote& q = live_[m->index].quote;
    if (sortType == 2 || sortType == 16) {
      SimQuote figures = q;
      MinuteFigures(m->index, past[m->index], figures);
      return sortType == 2 ? figures.speed : figures.volumeRatio;
    }
    switch (sortType) {
      case 0: return q.prevClose > 0 ? (q.last - q.prevClose) / q.prevClose : 0.0;
      case 1: return q.last > 0 ? q.last - q.prevClose : 0.0;
      case 3: return q.last;
      case 4: return q.avg;
      case 6: return q.volumeCur;
      case 7: return q.bid[0].price;
      case 8: return q.ask[0].price;
      case 9: return q.volumeTotal;
      case 10: return q.open;
      case 11: return q.prevClose;
      case 12: return q.high;
      case 13: return q.low;
      case 14: return q.amount;
      case 15: return q.prevClose > 0 && q.high > 0 && q.low > 0 ? (q.high - q.low) / q.prevClose : 0.0;
      case 17: {
        // the order imbalance of the five best levels
        double b = 0, a = 0;
        for (int i = 0; i < 5; ++i) b += q.bid[i].volume, a += q.ask[i].volume;
        return b + a > 0 ? (b - a) / (b + a) : 0.0;
      }
      case 24: return q.prevSettle;
      case 25: return q.hold;
      case 29: return q.pe;
      case 30: return q.turnover;
      case 132: return SignalState(m->index, 0);
      case 133: return SignalState(m->index, 1);
      default: return 0.0;
    }
  };
  std::stable_sort(v.begin(), v.end(), [&](const SimMerch* a, const SimMerch* b) {
    const double ka = key(a), kb = key(b);
    if (ka != kb) return descending ? ka > kb : ka < kb;
    if (a->market != b->market) return a->market < b->market;
    return a->code < b->code;
  });
  return v;
}

}  // namespace peers
