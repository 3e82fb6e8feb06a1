// The market's calendar and sessions: the exchange clock, the trading day and its sessions, the
// clock running on.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <tuple>

#include "market/Holidays.h"
#include "market/SimCommon.h"

namespace peers {
using namespace sim;

QuoteMarket::Moment QuoteMarket::ExchangeNow() {
  const uint32_t t = static_cast<uint32_t>(std::time(nullptr)) + 8 * 3600;
  return {t - t % kDay, t % kDay};
}

void QuoteMarket::StartTheDay() {
  today_ = walkEnd_ = LatestTradingDayOf(moment_.Time());
  now_ = moment_.Time();
  live_.resize(merchs_.size());
  LinkMembers();
  for (size_t i = 0; i < merchs_.size(); ++i) InitLive(i);
  WeighMembers();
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

std::vector<uint32_t> QuoteMarket::RecentTradingDays() const {
  std::vector<uint32_t> days;
  for (uint32_t d = today_; days.size() < 12; d -= kDay)
    if (LatestTradingDayOf(d) == d) days.push_back(d);
  std::reverse(days.begin(), days.end());
  return days;
}

std::vector<uint32_t> QuoteMarket::RecentTradingDays(uint16_t market) const {
  std::vector<uint32_t> days;
  for (uint32_t d = today_; days.size() < 12 && d > kHistoryStart; d -= kDay)
    if (OpenOn(market, d)) days.push_back(d);
  std::reverse(days.begin(), days.end());
  return days;
}

bool QuoteMarket::OpenOn(uint16_t market, uint32_t day) const {
  const SimMarket* mk = FindMarket(market);
  return IsWeekday(day) && !(mk && IsHoliday(mk->region, day));
}

uint32_t QuoteMarket::LatestTradingDayOf(uint32_t time) const {
  // (a weekday on which no market opens, all closed for their holidays, is none)
  for (uint32_t day = time - time % kDay;; day -= kDay) {
    if (!IsWeekday(day)) continue;
    if (markets_.empty()) return day;
    for (const SimMarket& mk : markets_)
      if (!IsHoliday(mk.region, day)) return day;
  }
}

uint32_t QuoteMarket::LatestDayEveryMarketTrades(uint32_t time) {
  for (uint32_t day = time - time % kDay;; day -= kDay) {
    if (!IsWeekday(day)) continue;
    const auto& regions = ExchangeTable();
    if (std::none_of(regions.begin(), regions.end(), [&](const SimExchange& e) { return IsHoliday(e.region, day); }))
      return day;
  }
}

uint32_t QuoteMarket::NextTradingDay(uint32_t day) const {
  uint32_t next = day - day % kDay + kDay;
  while (LatestTradingDayOf(next) != next) next += kDay;
  return next;
}

uint32_t QuoteMarket::Now() const {
  std::lock_guard<std::mutex> g(lock_);
  return now_;
}

const SimSession* QuoteMarket::SessionAt(const SimMarket& mk, uint32_t time) const {
  if (!OpenOn(mk.id, today_)) return nullptr;  // a market closed for its holiday
  for (const SimSession& s : mk.sessions)
    if (time >= SessionOpenOn(s, today_) && time < SessionCloseOn(s, today_)) return &s;
  return nullptr;
}

bool QuoteMarket::Opened(const SimMarket& mk, uint32_t time) const {
  if (!OpenOn(mk.id, today_)) return false;
  return time >= today_ + kDay || time >= FirstOpenOn(mk, today_);
}

void QuoteMarket::RunToLocked(uint32_t time) {
  if (time < now_) return;
  auto catchUp = [&](uint32_t to) {
    now_ = to;
    for (size_t i = 0; i < merchs_.size(); ++i)
      if (!members_.count(i) && !underlying_.count(i)) CatchUp(i, to);
    for (const auto& [index, members] : members_) DeriveMinutes(index, to);
    for (const auto& [option, under] : underlying_) CatchUpOption(option, to);
    for (size_t i = 0; i < merchs_.size(); ++i) ExtrasDue(i);
  };
  // every trading day the clock passes ends whole before the next starts
  while (LatestTradingDayOf(time) > today_) {
    catchUp(std::max(now_, today_ + kDay - 1));
    NewDayLocked(NextTradingDay(today_));
  }
  catchUp(time);
}

void QuoteMarket::NewDayLocked(uint32_t day) {
  // the day's trades become its bar and its minutes stay
  for (size_t i = 0; i < merchs_.size(); ++i) {
    if (!OpenOn(merchs_[i].market, today_)) continue;  // closed for its holiday: no bar
    Live& l = live_[i];
    SimBar bar = TodayBarLocked(i);
    if (bar.time == 0) {  // a merch that did not trade stands at its close
      bar.time = today_;
      bar.open = bar.high = bar.low = bar.close = bar.avg = l.quote.last > 0 ? l.quote.last : l.quote.prevClose;
      bar.hold = l.quote.hold;
    }
    tradedDays_[i].push_back(bar);
    if (auto it = history_.find(i); it != history_.end() && (it->second.empty() || it->second.back().time < bar.time))
      it->second.push_back(bar);
    if (auto it = days_.find(i);
        it != days_.end() && (it->second.bars.empty() || it->second.bars.back().time < bar.time))
      it->second.bars.push_back(bar);
    std::vector<SimBar>& minutes = tradedMinutes_[i];
    minutes.insert(minutes.end(), l.todayMinutes.begin(), l.todayMinutes.end());
  }
  today_ = day;
  now_ = std::max(now_, day);
  pastMinuteVolume_.clear();
  for (size_t i = 0; i < merchs_.size(); ++i) {
    Live& l = live_[i];
    l.todayMinutes.clear();
    l.books.clear();
    l.ticks.clear();
    l.steps = 0;
    InitLive(i);
  }
  // the indices weigh their members at the new close and open where the members open
  WeighMembers();
  for (const auto& [index, members] : members_) {
    SimQuote& q = live_[index].quote;
    q.open = q.high = q.low = q.avg = 0;
    q.last = q.prevClose;
    DeriveQuote(index);
    live_[index].dayOpen = q.open > 0 ? q.open : q.prevClose;
  }
  ListNewMonthsLocked();
}

void QuoteMarket::RunTo(uint32_t time) {
  std::lock_guard<std::mutex> g(lock_);
  RunToLocked(time);
}

}  // namespace peers
