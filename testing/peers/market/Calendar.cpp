// The market's calendar and sessions: the exchange clock, the trading day and its sessions, the
// clock running on.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <tuple>

#include "market/SimCommon.h"

namespace peers {
using namespace sim;

QuoteMarket::Moment QuoteMarket::ExchangeNow() {
  const uint32_t t = static_cast<uint32_t>(std::time(nullptr)) + 8 * 3600;
  return {t - t % kDay, t % kDay};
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

std::vector<uint32_t> QuoteMarket::RecentTradingDays() const {
  std::vector<uint32_t> days;
  for (uint32_t d = today_; days.size() < 12; d -= kDay)
    if (IsWeekday(d)) days.push_back(d);
  std::reverse(days.begin(), days.end());
  return days;
}

uint32_t QuoteMarket::Now() const {
  std::lock_guard<std::mutex> g(lock_);
  return now_;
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

}  // namespace peers
