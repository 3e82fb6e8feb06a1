// Auctions and volatility control: a Hong Kong merch's closing auction and VCM window.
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

void QuoteMarket::InitExtras(size_t i) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  l.cas = SimCas();
  l.vcm = l.nextVcm = SimVcm();
  if (m.flags & 1024) {
    // every merch of the closing auction has one announced: its side, imbalance and price limits,
    // and its indicative price and volume
    l.cas = {i % 8 < 4 ? "BUY" : "SELL", static_cast<float>(1000 * (1 + i % 7)), q.prevClose,
             RoundTo(q.prevClose * 0.95, mk.tick), RoundTo(q.prevClose * 1.05, mk.tick)};
    q.iep = q.prevClose;
    q.iev = static_cast<float>(10000 * (1 + i % 5));
  }
  if (!(m.flags & 512)) return;
  // its latest window: five minutes of today's morning, or of the day before while today's is to come
  const uint32_t start = 36000 + static_cast<uint32_t>(i % 12) * 600;
  // (of the market's days: on its holiday, of its last open day)
  const std::vector<uint32_t> days = RecentTradingDays(m.market);
  const bool open = OpenOn(m.market, today_);
  const int64_t day = open && now_ >= today_ + start + 300 ? today_ : days[days.size() - (open ? 2 : 1)];
  l.vcm = {day + start, day + start + 300, q.prevClose, RoundTo(q.prevClose * 0.9, mk.tick),
           RoundTo(q.prevClose * 1.1, mk.tick)};
  // and one to come in today's sessions after the market's start: five minutes of trading on and
  // then one every five minutes across the merchs
  if (!open || now_ < today_ || now_ >= today_ + kDay) return;
  uint32_t need = 300 + static_cast<uint32_t>(i / 3 % 24) * 300;
  for (const SimSession& s : mk.sessions) {
    if (s.close <= s.open) continue;
    const uint32_t begin = std::max(now_ - today_, s.open);
    if (begin >= s.close) continue;
    if (begin + need + 300 <= s.close) {
      l.nextVcm = {today_ + begin + need, today_ + begin + need + 300, 0, 0, 0};
      return;
    }
    need = need > s.close - begin ? need - (s.close - begin) : 0;  // on into the next session
  }
}

void QuoteMarket::ExtrasDue(size_t i) {
  Live& l = live_[i];
  if (l.nextVcm.start == 0 || now_ < l.nextVcm.start) return;
  const float tick = FindMarket(merchs_[i].market)->tick;
  const float price = l.quote.last > 0 ? l.quote.last : l.quote.prevClose;
  l.vcm = {l.nextVcm.start, l.nextVcm.end, price, RoundTo(price * 0.9, tick), RoundTo(price * 1.1, tick)};
  l.nextVcm = SimVcm();
  l.extrasChanged = true;
}

std::vector<SimAuction> QuoteMarket::OpeningAuction(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return OpeningAuctionLocked(merch);
}

uint32_t QuoteMarket::AuctionStart(const SimMerch& m, const SimMarket& mk) const {
  const uint32_t open = today_ + (mk.sessions.empty() ? 34200 : mk.sessions.front().open);
  // Hong Kong's pre-open session takes orders from half an hour before the open, the A shares'
  // call auction from a quarter of an hour before it
  return m.kind == SimKind::HongKong ? open - 1800 : open - 900;
}

void QuoteMarket::BookBeforeOpenLocked(size_t merch, SimQuote& q) const {
  const SimMerch& m = merchs_.at(merch);
  const SimMarket& mk = *FindMarket(m.market);
  if (Opened(mk, now_)) return;
  q.bid = q.ask = {};
  // during the call auction: the indicative price on both sides with the volume it would match
  const bool auctioned = (m.kind == SimKind::Stock || m.kind == SimKind::HongKong || m.kind == SimKind::Warrant) &&
                         !underlying_.count(merch);
  if (!auctioned || now_ < AuctionStart(m, mk)) return;
  const std::vector<SimAuction> records = OpeningAuctionLocked(merch);
  if (records.empty()) return;
  const SimAuction& a = records.back();
  const uint16_t orders = static_cast<uint16_t>(1 + Hash(0x4142, merch, a.time) % 50);
  q.bid[0] = {a.price, a.volume, orders};
  q.ask[0] = {a.price, a.volume, orders};
  // a Hong Kong share's pre-open session publishes them as its indicative equilibrium price and volume
  if (m.kind == SimKind::HongKong) q.iep = a.price, q.iev = a.volume;
}

void QuoteMarket::AuctionDue(size_t i) {
  const SimMerch& m = merchs_[i];
  const bool auctioned = m.kind == SimKind::HongKong || m.kind == SimKind::Stock || m.kind == SimKind::Warrant;
  if (!auctioned || underlying_.count(i)) return;
  const SimMarket& mk = *FindMarket(m.market);
  if (Opened(mk, now_)) return;
  const uint32_t start = AuctionStart(m, mk);
  // each minute of the session (an A share's call auction) brings a new indicative price, its book
  // on both sides: its quote goes out with it
  if (now_ >= start && (now_ - start) % 60 < kStepSeconds) live_[i].extrasChanged = true;
}

std::vector<SimAuction> QuoteMarket::OpeningAuctionLocked(size_t merch) const {
  std::vector<SimAuction> v;
  if (merch >= merchs_.size()) return v;
  const SimMerch& m = merchs_[merch];
  if (m.kind != SimKind::Stock && m.kind != SimKind::HongKong && m.kind != SimKind::Warrant) return v;
  const SimMarket& mk = *FindMarket(m.market);
  const Live& l = live_[merch];
  const uint32_t open = today_ + (mk.sessions.empty() ? 34200 : mk.sessions.front().open);
  const float close = l.quote.prevClose, target = l.dayOpen;
  const uint32_t lot = LotOf(m, mk);
  Rng rng{Hash(0x4155, merch, today_)};
  // the orders matched at the open, which the book builds up to: the day's first trade
  const double drawn = static_cast<double>(lot) * (200 + rng.Below(800));
  const double matched = l.openingMatch > 0 ? l.openingMatch : drawn;
  float before = close;
  for (uint32_t k = 0; k <= 31; ++k) {
    SimAuction a;
    a.time = k <= 30 ? open - 1800 + 60 * k : open + 1;
    if (a.time > now_) break;
    // the distance left to the open shrinks with the time to it, and so does the noise about it
    const double left = k < 30 ? 1.0 - k / 30.0 : 0.0;
    const double noise = (rng.Unit() - 0.5) * 0.01 * left;
    a.price = k < 30 ? RoundTo(target + (close - target) * left * left + close * noise, mk.tick) : target;
    a.volume = static_cast<float>(std::round(matched * (0.05 + 0.95 * (1.0 - left * left)) / lot) * lot);
    a.kind = a.price > before ? '2' : a.price < before ? '1' : '0';
    before = a.price;
    v.push_back(a);
  }
  return v;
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

}  // namespace peers
