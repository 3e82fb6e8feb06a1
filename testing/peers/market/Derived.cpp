// Derived instruments priced from their underlying: index futures, options and warrants.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "market/SimCommon.h"

namespace peers {
using namespace sim;

QuoteMarket::HongKongMonths QuoteMarket::HongKongMonthsOf(uint32_t date) {
  // the months from the date's: the first not yet expired (M), the next, the December after the next,
  // the Octobers before M and after the next
  int y = static_cast<int>(date / 10000), mo = static_cast<int>(date / 100 % 100);
  if (ExpiryOf(y, mo, kHarbour) < date) std::tie(y, mo) = mo == 12 ? std::pair(y + 1, 1) : std::pair(y, mo + 1);
  const int y1 = mo == 12 ? y + 1 : y, mo1 = mo == 12 ? 1 : mo + 1;
  HongKongMonths h;
  h.spot = ExpiryOf(y, mo, kHarbour), h.next = ExpiryOf(y1, mo1, kHarbour);
  h.december = ExpiryOf(mo1 == 12 ? y1 + 1 : y1, 12, kHarbour);
  h.october = ExpiryOf(mo1 >= 10 ? y1 + 1 : y1, 10, kHarbour);
  // the first quarter month after the next that is not the December after it: a contract that trades
  int qy = y1, qm = mo1;
  do {
    std::tie(qy, qm) = qm == 12 ? std::pair(qy + 1, 1) : std::pair(qy, qm + 1);
  } while (qm % 3 != 0 || ExpiryOf(qy, qm, kHarbour) == h.december);
  h.quarter = ExpiryOf(qy, qm, kHarbour);
  // the fourth futures: the December after N, or when M or N is a December, the quarter month after
  // the third (so that no two futures share a month: their codes are the class and the month letter)
  h.fourth = h.december;
  if (mo == 12 || mo1 == 12) h.fourth = ExpiryOf(qm >= 10 ? qy + 1 : qy, qm >= 10 ? qm - 9 : qm + 3, kHarbour);
  return h;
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
  auto settle = [&](float target) { closeAt_[merchs_.back().index] = target; };
  auto terms = [&](const char* cls, const char* kind, uint32_t expiry, float strike) {
    SimMerch& m = merchs_.back();
    m.classCode = cls;
    m.underlying = "HSI";
    m.optionKind = kind;
    m.expiry = expiry;
    m.strike = strike;
  };
  const HongKongMonths months = HongKongMonthsOf(DateOf(today_));
  const uint32_t spotMonth = months.spot, nextMonth = months.next, decAfter = months.december,
                 octAfter = months.october, quarter = months.quarter, fourth = months.fourth;
  const uint32_t lastDay = LastDay(index).time;
  size_t name = 161;
  for (uint32_t expiry : {spotMonth, nextMonth, quarter, fourth}) {
    const char month = "FGHJKMNQUVXZ"[(expiry / 100 % 100) - 1];
    const std::string code = std::string("HSI") + month;
    AddMerch(2009, code, SimKind::Future, 0, spot, name++);
    merchs_.back().name = merchs_.back().shortName = "港联期指" + std::string(1, month) + std::to_string(expiry / 10000 % 10);
    terms("HSI", "4", expiry, 0.f);  // contract kind 4: a futures contract of the class
    settle(ForwardValue(spot, expiry, lastDay + 57600));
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
  KeepListingRoom();
}

void QuoteMarket::AddEastbayWarrants() {
  if (layout_ != Layout::Exchange || FindMarket(6)) return;
  // over each of the first twenty Eastbay A shares three calls and three puts, struck at, 5 % and
  // 10 % away from the share's close, one to a share, expiring on a contract day 6, 9 or 12 months
  // after today's and priced by OptionValue from their share through the day; they come last, so
  // that no other merch's place or walk moves
  const std::vector<SimSession> stock = {{34200, 41400}, {46800, 54000}};
  AddMarket(6, "SHW", "Eastbay Warrants", "东湾权证", 4, 32400, 55800, 100, 0.001f, stock);
  std::vector<SimMerch> shares;  // copies: the merchs added move the market's list
  for (const SimMerch* m : MerchsOf(1))
    if (shares.size() < 20) shares.push_back(*m);
  const float strikes[] = {1.f, 1.05f, 1.1f, 1.f, 0.95f, 0.9f};
  const size_t first = merchs_.size();
  const uint32_t date = DateOf(today_);
  int warrant = 0;
  char code[16];
  live_.resize(merchs_.size() + shares.size() * 6);
  for (const SimMerch& share : shares)
    for (int k = 0; k < 6; ++k, ++warrant) {
      const bool call = k < 3;
      const float spot = live_[share.index].quote.prevClose;
      std::snprintf(code, sizeof code, "%06d", 580001 + warrant);
      AddMerch(6, code, SimKind::Warrant, 3, std::max(0.01f, spot * 0.1f), 0);
      SimMerch& w = merchs_.back();
      // the kind marker ends the name; a share's second and third warrants of a kind are numbered
      const int nth = call ? k : k - 3;
      w.name = w.shortName = share.name + (call ? "认购" : "认沽") + (nth ? std::to_string(nth + 1) : "");
      w.enName = share.enName + (call ? " Call" : " Put") + (nth ? " " + std::to_string(nth + 1) : "");
      w.underlying = share.code;
      w.classCode = "WRT";
      w.optionKind = call ? "6" : "7";
      const int months = 6 + 3 * (warrant % 3);
      const int y = static_cast<int>(date / 10000), mo = static_cast<int>(date / 100 % 100) - 1 + months;
      w.expiry = ExpiryOf(y + mo / 12, mo % 12 + 1, kBay);
      w.strike = RoundTo(spot * strikes[k], 0.01f);
      // yesterday's close is the model's value at the share's close
      const float value = std::max(
          0.001f, RoundTo(OptionValue(call, spot, w.strike, w.expiry, today_ - kDay + 54000) / ConversionRatio(w.index),
                          0.001f));
      closeAt_[w.index] = value;
      underlying_[w.index] = share.index;
    }
  warrantsFrom_ = first;
  for (size_t i = first; i < merchs_.size(); ++i) {
    InitLive(i);
    CatchUpOption(i, now_);
  }
  KeepListingRoom();
}

uint32_t QuoteMarket::ContractExpiry(FuturesRule rule, int year, int month) {
  if (rule == FuturesRule::HongKong) return ExpiryOf(year, month, kHarbour);
  const uint32_t first = static_cast<uint32_t>(DaysOf(year, static_cast<unsigned>(month), 1) * kDay);
  const auto open = [](uint32_t day) { return IsWeekday(day) && !IsHoliday(kBay, day); };
  if (rule == FuturesRule::Financial) {
    // the third Friday, or the last trading day before it when the bay is closed
    const uint32_t dow = (first / kDay + 4) % 7;               // 0 Sunday
    uint32_t day = first + ((5 + 7 - dow) % 7 + 14) * kDay;  // the first Friday and two weeks on
    while (!open(day)) day -= kDay;
    return DateOf(day);
  }
  // the 15th, or the next trading day
  uint32_t day = first + 14 * kDay;
  while (!open(day)) day += kDay;
  return DateOf(day);
}

std::vector<uint32_t> QuoteMarket::ContractMonths(FuturesRule rule, uint32_t date) {
  int y = static_cast<int>(date / 10000), mo = static_cast<int>(date / 100 % 100);
  auto next = [&] { std::tie(y, mo) = mo == 12 ? std::pair(y + 1, 1) : std::pair(y, mo + 1); };
  while (ContractExpiry(rule, y, mo) < date) next();  // a month trades to its expiry day
  std::vector<uint32_t> months;
  const size_t count = rule == FuturesRule::HongKong ? 4 : 3;
  while (months.size() < count) {
    // the first two months, then quarter months (a commodity: every month)
    if (months.size() < 2 || rule == FuturesRule::Commodity || mo % 3 == 0)
      months.push_back(static_cast<uint32_t>(y * 100 + mo));
    next();
  }
  return months;
}

std::vector<uint32_t> QuoteMarket::SmallContractMonths(FuturesRule rule, uint32_t date) {
  int y = static_cast<int>(date / 10000), mo = static_cast<int>(date / 100 % 100);
  auto next = [&] { std::tie(y, mo) = mo == 12 ? std::pair(y + 1, 1) : std::pair(y, mo + 1); };
  while (ContractExpiry(rule, y, mo) < date) next();
  std::vector<uint32_t> months;
  for (; months.size() < 4; next()) months.push_back(static_cast<uint32_t>(y * 100 + mo));
  return months;
}

void QuoteMarket::DeriveFutures() {
  struct Product {
    uint16_t market;
    const char* prefix;
    uint16_t underMarket;  // 0xFFFF: the product's first month
    const char* under;
    FuturesRule rule;
  };
  const Product products[] = {
      {2000, "HSF", 2006, "HSI", FuturesRule::HongKong},    {4000, "IF", 0, "000300", FuturesRule::Financial},
      {4000, "IC", 1000, "399101", FuturesRule::Financial}, {4000, "IH", 0, "000016", FuturesRule::Financial},
      {4001, "CU", 0xFFFF, "", FuturesRule::Commodity},     {4001, "AL", 0xFFFF, "", FuturesRule::Commodity},
      {4001, "RB", 0xFFFF, "", FuturesRule::Commodity},
  };
  std::vector<size_t> derived;
  for (const Product& p : products) {
    std::vector<size_t> months;
    for (const SimMerch* f : MerchsOf(p.market))
      if (f->kind == SimKind::Future && f->code.rfind(p.prefix, 0) == 0 && f->code.size() == std::strlen(p.prefix) + 4)
        months.push_back(f->index);
    if (months.empty()) continue;
    const SimMerch* u = p.underMarket == 0xFFFF ? &merchs_[months.front()] : Find(p.underMarket, p.under);
    if (!u) continue;
    const size_t under = u->index;
    for (size_t i : months) {
      SimMerch& f = merchs_[i];
      const int yymm = std::stoi(f.code.substr(std::strlen(p.prefix)));
      f.expiry = ContractExpiry(p.rule, 2000 + yymm / 100, yymm % 100);
      f.classCode = p.prefix;
      f.optionKind = "4";        // a futures contract of the class
      if (i == under) continue;  // a commodity's first month walks on its own
      f.underlying = u->code;
      underlying_[i] = under;
      // its days from now on its underlying's (FollowUnderlying)
      history_.erase(i);
      days_.erase(i);
      pastMinuteVolume_.erase(i);
      derived.push_back(i);
    }
  }
  for (size_t i : derived) {
    live_[i] = Live{};  // the day its own walk caught up is traded again from its underlying
    InitLive(i);
    CatchUpFuture(i, now_);
  }
}

bool QuoteMarket::Listed(const SimMerch& m) const {
  if ((m.kind != SimKind::Future && m.kind != SimKind::Option) || m.expiry == 0) return true;
  return m.expiry >= DateOf(Today());
}

void QuoteMarket::ListNewMonthsLocked() {
  // a product's months, the last listed and the underlying they are priced from
  struct Family {
    uint16_t market;
    std::string prefix;
    FuturesRule rule;
    size_t last, under;
  };
  std::vector<Family> families;
  for (const SimMerch& m : merchs_) {
    if (m.kind != SimKind::Future || (m.market != 2000 && m.market != 4000 && m.market != 4001) || m.code.size() < 5)
      continue;
    const std::string prefix = m.code.substr(0, m.code.size() - 4);
    auto f = std::find_if(families.begin(), families.end(),
                          [&](const Family& x) { return x.market == m.market && x.prefix == prefix; });
    if (f != families.end()) {
      f->last = m.index;
      continue;
    }
    size_t under = m.index;  // the small layout's months walk on their own: a new one follows the first
    if (auto u = underlying_.find(m.index); u != underlying_.end())
      under = u->second;
    else if (layout_ == Layout::Exchange)
      continue;  // a commodity's first month: its later months name it
    const FuturesRule rule = layout_ == Layout::Small
                                 ? (prefix == "CU" ? FuturesRule::Commodity : FuturesRule::Financial)
                             : m.market == 2000 ? FuturesRule::HongKong
                             : m.market == 4000 ? FuturesRule::Financial
                                                : FuturesRule::Commodity;
    families.push_back({m.market, prefix, rule, m.index, under});
  }
  for (const Family& f : families)
    for (uint32_t month : layout_ == Layout::Small ? SmallContractMonths(f.rule, DateOf(today_))
                                                   : ContractMonths(f.rule, DateOf(today_))) {
      const std::string yymm = std::to_string(month % 10000);
      if (Find(f.market, f.prefix + yymm)) continue;
      const SimMerch like = merchs_[f.last];  // (a copy: the list grows)
      AddMerch(f.market, f.prefix + yymm, SimKind::Future, like.decimals, like.basePrice, merchs_.size());
      const size_t i = merchs_.size() - 1;
      SimMerch& m = merchs_[i];
      // named as its product's other months, its own month last ("三百2706")
      const std::string likeMonth = like.code.substr(like.code.size() - 4);
      const bool monthly = like.name.size() > 4 && like.name.compare(like.name.size() - 4, 4, likeMonth) == 0;
      if (monthly) {
        m.name = m.shortName = like.name.substr(0, like.name.size() - 4) + yymm;
        m.enName = like.enName;
      }
      m.classCode = like.classCode;
      m.underlying = like.underlying;
      m.optionKind = like.optionKind;
      m.expiry = ContractExpiry(f.rule, static_cast<int>(month / 100), static_cast<int>(month % 100));
      underlying_[i] = f.under;
      listedOn_[i] = today_;
      live_.resize(merchs_.size());
      weight_.resize(merchs_.size(), 0.f);
      // its first reference price: the model's value at its underlying's close
      m.basePrice = ContractValue(i, live_[f.under].quote.prevClose, today_);
      InitLive(i);
      CatchUpFuture(i, now_);
    }
  ListNewHongKongContractsLocked();
}

void QuoteMarket::ListNewHongKongContractsLocked() {
  const SimMerch* found = Find(2006, "HSI");
  if (!found || !FindMarket(2009) || !FindMarket(2008)) return;
  const size_t index = found->index;
  const uint32_t date = DateOf(today_);
  const float spot = live_[index].quote.prevClose;
  const HongKongMonths months = HongKongMonthsOf(date);
  auto listed = [&](uint16_t market, const std::string& code) {
    return std::any_of(merchs_.begin(), merchs_.end(),
                       [&](const SimMerch& m) { return m.market == market && m.code == code && m.expiry >= date; });
  };
  auto add = [&](uint16_t market, const std::string& code, SimKind kind, const std::string& name, const char* type,
                 uint32_t expiry, float strike) {
    AddMerch(market, code, kind, kind == SimKind::Future ? 0 : 2, 1.f, 161);
    const size_t i = merchs_.size() - 1;
    SimMerch& m = merchs_[i];
    m.name = m.shortName = name;
    m.classCode = "HSI", m.underlying = "HSI", m.optionKind = type, m.expiry = expiry, m.strike = strike;
    underlying_[i] = index;
    listedOn_[i] = today_;
    live_.resize(merchs_.size());
    weight_.resize(merchs_.size(), 0.f);
    m.basePrice = std::max(ContractValue(i, spot, today_), 0.01f);
    InitLive(i);
    CatchUpOption(i, now_);
  };
  auto letter = [](uint32_t expiry) { return "FGHJKMNQUVXZ"[(expiry / 100 % 100) - 1]; };
  for (uint32_t expiry : {months.spot, months.next, months.quarter, months.fourth}) {
    const std::string code = std::string("HSI") + letter(expiry);
    if (!listed(2009, code))
      add(2009, code, SimKind::Future, "港联期指" + std::string(1, letter(expiry)) + std::to_string(expiry / 10000 % 10),
          "4", expiry, 0.f);
  }
  auto option = [&](uint32_t expiry, float strike, bool call) {
    char code[16];
    std::snprintf(code, sizeof code, "HSI%05d%c%c%u", static_cast<int>(strike), call ? 'C' : 'P', letter(expiry),
                  expiry / 10000 % 10);
    if (!listed(2008, code)) add(2008, code, SimKind::Option, std::string("港联") + (call ? "购" : "沽") + (code + 3),
                                 call ? "6" : "7", expiry, strike);
  };
  const float center = std::round(spot / 200.f) * 200.f;
  for (uint32_t expiry : {months.spot, months.next, months.december})
    for (int k = 0; k < 8; ++k) {
      option(expiry, center + 200.f * static_cast<float>(k - 4), true);
      option(expiry, center + 200.f * static_cast<float>(k - 4), false);
    }
  option(months.spot, center + 800.f, false);
  option(months.october, center, true);
  option(months.october, center, false);
}

void QuoteMarket::ScaleToClose(size_t merch, std::vector<SimBar>& bars) const {
  auto it = closeAt_.find(merch);
  if (it == closeAt_.end()) return;
  // the last day the walk made (the days traded since the start follow it)
  auto last = std::find_if(bars.rbegin(), bars.rend(), [&](const SimBar& b) { return b.time < walkEnd_; });
  if (last == bars.rend() || last->close <= 0) return;
  const float tick = FindMarket(merchs_[merch].market)->tick;
  const double f = it->second / last->close;
  for (SimBar& b : bars) {
    if (b.time >= walkEnd_) break;
    b.open = RoundTo(b.open * f, tick);
    b.close = RoundTo(b.close * f, tick);
    b.high = std::max({RoundTo(b.high * f, tick), b.open, b.close});
    b.low = std::min({RoundTo(b.low * f, tick), b.open, b.close});
    b.avg = RoundTo((b.open + b.high + b.low + b.close) / 4.0, tick);
    b.amount = AmountOf(b.volume, b.avg);
  }
}

void QuoteMarket::FollowUnderlying(size_t merch, std::vector<SimBar>& bars) const {
  if (!FollowsDays(merch) || bars.empty()) return;
  const SimMerch& m = merchs_[merch];
  const size_t under = underlying_.at(merch);
  const float tick = FindMarket(m.market)->tick;
  uint32_t closes = 0;
  for (const SimSession& s : FindMarket(merchs_[under].market)->sessions)
    if (s.close > s.open) closes = std::max(closes, s.close);
  size_t k = 0;
  // (an index's days are its members' level, another underlying's its walk)
  const auto walked = [&](const std::function<void(const SimBar&)>& onBar) {
    if (!members_.count(under)) return WalkDaysTo(under, onBar);
    const WalkedDays& days = Days(under);
    for (size_t i = 0; i < days.walked; ++i) onBar(days.bars[i]);
  };
  walked([&](const SimBar& u) {
    while (k < bars.size() && bars[k].time < u.time) ++k;
    if (k == bars.size() || bars[k].time != u.time) return;
    // a contract is listed within a year of its expiry: before that the year's carry
    double t = std::min(1.0, std::max(0.0, YearsToExpiry(m.expiry, u.time + closes)));
    if (merchs_[under].kind == SimKind::Future)
      t = std::max(0.0, t - std::min(1.0, std::max(0.0, YearsToExpiry(merchs_[under].expiry, u.time + closes))));
    const double f = std::exp(kOptionRate * t);
    SimBar& b = bars[k];
    b.open = RoundTo(u.open * f, tick);
    b.close = RoundTo(u.close * f, tick);
    b.high = std::max({RoundTo(u.high * f, tick), b.open, b.close});
    b.low = std::min({RoundTo(u.low * f, tick), b.open, b.close});
    b.avg = RoundTo((b.open + b.high + b.low + b.close) / 4.0, tick);
    b.amount = AmountOf(b.volume, b.avg);
  });
}

float QuoteMarket::UnderlyingAt(size_t i, uint32_t time) const {
  const size_t under = underlying_.at(i);
  const Live& u = live_[under];
  const float prev = u.quote.prevClose;
  if (!u.todayMinutes.empty() && u.todayMinutes.front().time <= time) {
    float price = prev;
    for (const SimBar& b : u.todayMinutes) {
      if (b.time > time) break;
      price = b.close;
    }
    return price;
  }
  // before the underlying opens: its level is sought in the half hour before, a walk from its
  // previous close that meets the level it opens at (an index's from its members' opens)
  const SimMarket& um = *FindMarket(merchs_[under].market);
  uint32_t open = 0;
  for (const SimSession& s : um.sessions)
    if (s.close > s.open) {
      open = today_ + s.open;
      break;
    }
  if (open == 0 || time >= open || time + 1800 <= open) return prev;
  double opens = u.dayOpen > 0 ? u.dayOpen : prev;
  if (auto it = members_.find(under); it != members_.end()) {
    double w = 0, rise = 0;
    for (size_t m : it->second) {
      const SimQuote& mq = live_[m].quote;
      if (mq.prevClose <= 0) continue;
      w += weight_[m];
      rise += weight_[m] * (live_[m].dayOpen / mq.prevClose - 1.0);
    }
    if (w > 0) opens = prev * (1.0 + rise / w);
  }
  // (by as much a minute as it moves: an index less than a share, its members' moves offsetting)
  const double width = members_.count(under) ? 0.0008 : 0.004;
  const int n = 30, k = static_cast<int>((time + 1800 - open) / 60);
  double walk = 0, at = 0;
  for (int j = 0; j < n; ++j) {
    if (j == k) at = walk;
    walk +=
        (static_cast<double>(Hash(0x4252, under, today_ + static_cast<uint32_t>(j)) >> 11) / 9007199254740992.0 - 0.5) *
        width * prev;
  }
  const double f = static_cast<double>(k) / n;
  return static_cast<float>(prev + (opens - prev) * f + at - walk * f);
}

void QuoteMarket::CatchUpFuture(size_t i, uint32_t time) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  if (l.todayMinutes.empty() && l.ticks.empty()) {  // the day opens at its first trade
    q.open = q.high = q.low = q.avg = 0;
    q.last = q.prevClose;
    q.volumeTotal = q.amount = q.innerVolume = q.outerVolume = 0;
  }
  if (!OpenOn(m.market, today_)) return;  // closed for its holiday
  const uint32_t lot = LotOf(m, mk);
  for (const SimSession& s : mk.sessions) {
    if (m.expiry < DateOf(today_)) continue;
    // (a night session, on the evening before, first)
    for (uint32_t t = SessionOpenOn(s, today_); t < SessionCloseOn(s, today_) && t + 60 <= time; t += 60) {
      if (!l.todayMinutes.empty() && t <= l.todayMinutes.back().time) continue;
      Rng rng{Hash(0x4655, i, t)};
      const float start = q.open > 0 ? q.last : ContractValue(i, UnderlyingAt(i, t - 1), t);
      const float end = ContractValue(i, UnderlyingAt(i, t), t + 59);
      SimBar b;
      b.time = t;
      b.open = b.high = b.low = start;
      if (q.open == 0) q.open = q.high = q.low = q.last = start;
      // a trade every step of the minute, one to four lots, from the last price to the minute's value
      // (the day's first trade some steps after the open takes the lots of the steps before it)
      const int trades = static_cast<int>(60 / kStepSeconds);
      uint32_t waiting = 0;
      for (int k = 0; k < trades; ++k) {
        const double along = start + (end - start) * (k + 1.0) / trades;
        float price =
            k + 1 == trades ? end : RoundTo(along + (static_cast<int>(rng.Below(3)) - 1) * mk.tick, mk.tick);
        const uint32_t lots = 1 + rng.Below(4);
        if (q.volumeTotal == 0 && t + static_cast<uint32_t>(k) * kStepSeconds < FirstTradeAt(i)) {
          waiting += lots;
          continue;
        }
        if (q.volumeTotal == 0) price = q.open;  // the day's first trade is its open
        const float volume = static_cast<float>((lots + waiting) * lot), amount = AmountOf(volume, price);
        waiting = 0;
        const int move = price > q.last ? 1 : price < q.last ? -1 : 0;
        // at the bid when it falls, at the ask when it rises or stays
        (move >= 0 ? q.outerVolume : q.innerVolume) += volume;
        q.last = price;
        b.high = std::max(b.high, price);
        b.low = std::min(b.low, price);
        b.volume += volume;
        b.amount += amount;
        q.volumeCur = volume;
        q.volumeTotal += volume;
        q.amount += amount;
        q.hold = std::max(
            0.f, q.hold + std::round(static_cast<float>(static_cast<int>(rng.Below(21)) - 10) / 10.f * volume));
        SimTick tick;
        tick.time = t + static_cast<uint32_t>(k) * kStepSeconds;
        tick.number = static_cast<uint8_t>(l.ticks.size() % 64);
        tick.price = price;
        tick.volume = volume;
        tick.amount = amount;
        tick.hold = q.hold;
        tick.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
        l.ticks.push_back(tick);
      }
      if (q.volumeTotal == 0) continue;  // no trade yet
      b.close = end;
      q.high = std::max(q.high, b.high);
      q.low = std::min(q.low, b.low);
      q.avg = q.amount / q.volumeTotal;
      b.avg = q.avg;
      b.hold = q.hold;
      l.todayMinutes.push_back(b);
    }
  }
  // the book a tick either side of the price reached
  const float at = q.last > 0 ? q.last : q.prevClose;
  for (int k = 0; k < 10; ++k) {
    const uint64_t h = Hash(0x4642, i, static_cast<uint64_t>(time) * 16 + static_cast<uint64_t>(k));
    q.bid[k] = {RoundTo(at - (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + h % 50) * lot),
                static_cast<uint16_t>(1 + (h >> 8) % 9)};
    q.ask[k] = {RoundTo(at + (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + (h >> 16) % 50) * lot),
                static_cast<uint16_t>(1 + (h >> 24) % 9)};
  }
  EndBidsAtTheTick(q.bid);
  if (m.expiry < DateOf(today_)) q.bid = q.ask = {};
  q.time = time;
}

bool QuoteMarket::TradeFuture(size_t i) {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  if (m.expiry < DateOf(today_) || !SessionAt(mk, now_) || (q.volumeTotal == 0 && now_ < FirstTradeAt(i))) return false;
  const SimQuote& u = live_[underlying_.at(i)].quote;
  const float value = ContractValue(i, u.open > 0 ? u.last : UnderlyingAt(i, now_), now_);
  const uint64_t h = Hash(0x4654, i, now_);
  const uint32_t lot = LotOf(m, mk);
  uint64_t lots = 1 + h % 4;
  if (q.volumeTotal == 0)  // the day's first trade takes what the steps before it would have
    for (uint32_t k = 0; k < OpeningDelay(i, today_); ++k) lots += 1 + Hash(0x4654, i, now_ - (k + 1) * kStepSeconds) % 4;
  const float volume = static_cast<float>(lots * lot), amount = AmountOf(volume, value);
  const int move = q.open == 0 ? 0 : value > q.last ? 1 : value < q.last ? -1 : 0;
  if (q.open == 0) q.open = q.high = q.low = value;
  q.last = value;
  q.high = std::max(q.high, value);
  q.low = std::min(q.low, value);
  q.volumeCur = volume;
  q.volumeTotal += volume;
  q.amount += amount;
  q.avg = q.amount / q.volumeTotal;
  (move >= 0 ? q.outerVolume : q.innerVolume) += volume;
  q.hold = std::max(0.f, q.hold + std::round(static_cast<float>(static_cast<int>((h >> 8) % 21) - 10) / 10.f * volume));
  q.time = now_;
  AddToMinute(i, now_, value, volume, amount);
  SimTick t;
  t.time = now_;
  t.number = static_cast<uint8_t>(l.ticks.size() % 64);
  t.price = value;
  t.volume = volume;
  t.amount = amount;
  t.hold = q.hold;
  t.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
  l.ticks.push_back(t);
  ++l.steps;
  for (int k = 0; k < 10; ++k) {
    const uint64_t b = Hash(0x4642, i, static_cast<uint64_t>(now_) * 16 + static_cast<uint64_t>(k));
    q.bid[k] = {RoundTo(value - (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + b % 50) * lot),
                static_cast<uint16_t>(1 + (b >> 8) % 9)};
    q.ask[k] = {RoundTo(value + (k + 1) * mk.tick, mk.tick), static_cast<float>((1 + (b >> 16) % 50) * lot),
                static_cast<uint16_t>(1 + (b >> 24) % 9)};
  }
  EndBidsAtTheTick(q.bid);
  return true;
}

double QuoteMarket::YearsToExpiry(uint32_t expiry, uint32_t time) {
  const int64_t days = (static_cast<int64_t>(DayOf(expiry)) - static_cast<int64_t>(time - time % kDay)) / kDay + 1;
  return static_cast<double>(days) / 365.0;
}

float QuoteMarket::ForwardValue(float spot, uint32_t expiry, uint32_t time) {
  const double t = std::max(0.0, YearsToExpiry(expiry, time));
  return static_cast<float>(spot * std::exp(kOptionRate * t));
}

namespace {

// A valuation follows from its inputs alone (the time by its day): the values a thread has made,
// by kind, spot, strike, expiry and day, and the tree's powers by its years to expiry. A market
// prices every option again each step at prices it has mostly seen before.
struct OptionInputs {
  bool call;
  uint32_t spot, strike, expiry, day;
  bool operator==(const OptionInputs&) const = default;
};
struct OptionInputsHash {
  size_t operator()(const OptionInputs& v) const {
    uint64_t h = (static_cast<uint64_t>(v.spot) << 32 | v.strike) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(v.expiry) << 32 | v.day) + (v.call ? 0x51ull : 0) + (h << 6) + (h >> 2);
    return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ull);
  }
};
struct TreePowers {
  double up[QuoteMarket::kOptionSteps + 1], down[QuoteMarket::kOptionSteps + 1];
};

uint32_t FloatBitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

float QuoteMarket::OptionValue(bool call, float spot, float strike, uint32_t expiry, uint32_t time) {
  const double s = spot, k = strike, t = YearsToExpiry(expiry, time);
  auto payoff = [&](double price) { return std::max(0.0, call ? price - k : k - price); };
  if (DateOf(time - time % kDay) > expiry || t <= 0 || s <= 0 || k <= 0) return static_cast<float>(payoff(s));
  thread_local std::unordered_map<OptionInputs, float, OptionInputsHash> values;
  const OptionInputs inputs{call, FloatBitsOf(spot), FloatBitsOf(strike), expiry, time - time % kDay};
  if (auto it = values.find(inputs); it != values.end()) return it->second;
  // a Cox-Ross-Rubinstein tree, exercised early where that pays more
  const int n = kOptionSteps;
  const double dt = t / n, u = std::exp(kOptionVolatility * std::sqrt(dt)), d = 1 / u;
  const double disc = std::exp(-kOptionRate * dt), pu = (std::exp(kOptionRate * dt) - d) / (u - d);
  // the powers once (the same operands in the same order as a node's own: the same figures)
  thread_local std::unordered_map<double, TreePowers> powers;
  auto kept = powers.find(t);
  if (kept == powers.end()) {
    if (powers.size() >= 4096) powers.clear();
    TreePowers p;
    for (int j = 0; j <= n; ++j) p.up[j] = std::pow(u, j), p.down[j] = std::pow(d, j);
    kept = powers.emplace(t, p).first;
  }
  const double* up = kept->second.up;
  const double* down = kept->second.down;
  double value[kOptionSteps + 1];
  for (int j = 0; j <= n; ++j) value[j] = payoff(s * up[n - j] * down[j]);
  for (int step = n - 1; step >= 0; --step)
    for (int j = 0; j <= step; ++j)
      value[j] = std::max(disc * (pu * value[j] + (1 - pu) * value[j + 1]), payoff(s * up[step - j] * down[j]));
  if (values.size() >= 1000000) values.clear();  // (some 40 MB)
  values.emplace(inputs, static_cast<float>(value[0]));
  return static_cast<float>(value[0]);
}

void QuoteMarket::DeriveHongKongWarrants() {
  const std::vector<const SimMerch*> warrants = MerchsOf(2004);
  const uint32_t date = DateOf(today_);
  // the certificates expire on a contract day 6, 9 or 12 months after today's
  int c = 0;
  for (const SimMerch* cp : MerchsOf(2007)) {
    const int months = 6 + 3 * (c++ % 3);
    const int y = static_cast<int>(date / 10000), mo = static_cast<int>(date / 100 % 100) - 1 + months;
    merchs_[cp->index].expiry = ExpiryOf(y + mo / 12, mo % 12 + 1, kHarbour);
  }
  int n = 0;
  for (const SimMerch* wp : warrants) {
    SimMerch& w = merchs_[wp->index];
    const SimMerch* u = Find(2002, w.underlying);
    if (!u || w.kind != SimKind::Warrant) continue;
    const int k = n++;
    const bool call = k % 3 != 2;
    const float spot = live_[u->index].quote.prevClose;
    const float factors[] = {1.05f, 1.15f, 1.3f, 0.95f, 0.85f};
    const float factor = call ? factors[(k / 3 * 2 + k % 3) % 3] : factors[3 + (k / 3) % 2];
    w.strike = RoundTo(spot * factor, 0.01f);
    w.optionKind = call ? "6" : "7";
    // the third, sixth, ninth or twelfth month after today's
    const int months = 3 * (1 + k % 4);
    const int y = static_cast<int>(date / 10000), mo = static_cast<int>(date / 100 % 100) - 1 + months;
    w.expiry = ExpiryOf(y + mo / 12, mo % 12 + 1, kHarbour);
    // the kind marker ends the name, after the month of expiry
    w.name = w.shortName = u->name + std::to_string(w.expiry / 100 % 100) + (call ? "购" : "沽");
    w.enName = u->enName + (call ? " Call " : " Put ") + std::to_string(w.expiry / 100 % 100);
    // yesterday's close is the model's value at the share's close
    const float ratio = ConversionRatio(w.index);
    const float value = std::max(0.001f, OptionValue(call, spot, w.strike, w.expiry, today_ - kDay + 57600) / ratio);
    closeAt_[w.index] = value;
    history_.erase(w.index);
    days_.erase(w.index);
    live_[w.index] = Live{};  // the day its own walk caught up is traded again from its share
    InitLive(w.index);
    underlying_[w.index] = u->index;
    CatchUpOption(w.index, now_);
  }
}

float QuoteMarket::ContractValue(size_t i, float spot, uint32_t time) const {
  const SimMerch& m = merchs_[i];
  const SimMarket& mk = *FindMarket(m.market);
  if (m.kind == SimKind::Future) {
    // over another month (a commodity's first): carried from its expiry to this one's
    auto u = underlying_.find(i);
    if (u != underlying_.end() && merchs_[u->second].kind == SimKind::Future) {
      const double t =
          std::max(0.0, YearsToExpiry(m.expiry, time) - std::max(0.0, YearsToExpiry(merchs_[u->second].expiry, time)));
      return RoundTo(spot * std::exp(kOptionRate * t), mk.tick);
    }
    return RoundTo(ForwardValue(spot, m.expiry, time), mk.tick);
  }
  if (m.kind == SimKind::Warrant) {
    const float ratio = ConversionRatio(i);
    return std::max(mk.tick, RoundTo(OptionValue(m.optionKind == "6", spot, m.strike, m.expiry, time) / ratio, mk.tick));
  }
  return std::max(mk.tick, RoundTo(OptionValue(m.optionKind == "6", spot, m.strike, m.expiry, time), mk.tick));
}

void QuoteMarket::CatchUpOption(size_t i, uint32_t time) {
  const SimMerch& m = merchs_[i];
  if (m.kind == SimKind::Future) return CatchUpFuture(i, time);
  Live& l = live_[i];
  SimQuote& q = l.quote;
  const std::vector<SimBar>& under = live_[underlying_.at(i)].todayMinutes;
  for (const SimBar& ub : under) {
    if (m.expiry < DateOf(today_) || !OpenOn(m.market, today_)) break;  // an expired contract trades no more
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
    // a warrant trades each step of the minute, one to four lots a trade, as it does live; an
    // option some 20 lots in one trade
    const uint32_t lot = LotOf(m, *FindMarket(m.market));
    std::vector<std::pair<uint32_t, float>> trades;  // (time, volume)
    if (m.kind == SimKind::Warrant) {
      for (uint32_t s = kStepSeconds; s < 60; s += kStepSeconds)
        trades.emplace_back(ub.time + s, static_cast<float>((1 + Hash(0x4F4E, i, ub.time + s) % 4) * lot));
    } else {
      trades.emplace_back(ub.time + 59, static_cast<float>((1 + h % 40) * lot));
    }
    const int move = value > q.last ? 1 : value < q.last ? -1 : 0;
    b.volume = 0;
    b.amount = 0;
    for (size_t k = 0; k < trades.size(); ++k) {
      SimTick t;
      t.time = trades[k].first;
      t.number = static_cast<uint8_t>(l.ticks.size() % 64);
      t.price = value;
      t.volume = trades[k].second;
      t.amount = AmountOf(t.volume, value);
      t.direction = k == 0 ? (move > 0 ? 2 : move < 0 ? 1 : 0) : 0;
      b.volume += t.volume;
      b.amount += t.amount;
      q.volumeCur = t.volume;
      l.ticks.push_back(t);
    }
    q.last = value;
    q.high = std::max(q.high, b.high);
    q.low = std::min(q.low, b.low);
    q.volumeTotal += b.volume;
    q.amount += b.amount;
    q.avg = q.amount / q.volumeTotal;
    if (m.kind != SimKind::Warrant)  // only a contract is held open; a warrant's hold stays 0
      q.hold += static_cast<float>(static_cast<int>((h >> 8) % 21) - 10);
    b.avg = q.avg;
    b.hold = q.hold;
    for (size_t k = l.ticks.size() - trades.size(); k < l.ticks.size(); ++k) l.ticks[k].hold = q.hold;
    l.todayMinutes.push_back(b);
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
  EndBidsAtTheTick(q.bid);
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
  // a warrant trades one to four lots each step of its share, as in its caught-up minutes
  const float volume = static_cast<float>((m.kind == SimKind::Warrant ? 1 + h % 4 : 1 + h % 20) * LotOf(m, mk));
  const int move = value > q.last ? 1 : value < q.last ? -1 : 0;
  q.last = value;
  q.high = std::max(q.high, value);
  q.low = std::min(q.low, value);
  q.volumeCur = volume;
  q.volumeTotal += volume;
  q.amount += AmountOf(volume, value);
  q.avg = q.amount / q.volumeTotal;
  if (m.kind != SimKind::Warrant) q.hold += static_cast<float>(static_cast<int>((h >> 8) % 21) - 10);
  q.time = now_;
  AddToMinute(i, now_, value, volume, AmountOf(volume, value));
  SimTick t;
  t.time = now_;
  t.number = static_cast<uint8_t>(l.ticks.size() % 64);
  t.price = value;
  t.volume = volume;
  t.amount = AmountOf(volume, value);
  t.hold = q.hold;
  t.direction = move > 0 ? 2 : move < 0 ? 1 : 0;
  l.ticks.push_back(t);
  ++l.steps;
  return true;
}

std::vector<const SimMerch*> QuoteMarket::LinkedMerchs(const SimMerch& merch) const {
  std::vector<const SimMerch*> all = MerchsOf(merch.market);
  std::vector<const SimMerch*> links;
  const std::vector<const SimMerch*> warrants = MerchsOf(2004), stocks = MerchsOf(2002),
                                     cbbcs = MerchsOf(2007);
  const std::vector<const SimMerch*>& from = merch.market == 2002 && !warrants.empty() ? warrants : all;
  if (merch.market == 2004 && !stocks.empty()) links.push_back(stocks[merch.index % stocks.size()]);
  // an Eastbay share links the warrants written over it; such a warrant its share first
  const bool eastbay = GetLayout() == QuoteMarket::Layout::Exchange && (merch.market == 1 || merch.market == 6);
  if (const SimMerch* share = eastbay && merch.market == 6 ? Find(1, merch.underlying) : nullptr)
    links.push_back(share);
  if (eastbay)
    for (const SimMerch* w : MerchsOf(6))
      if (w->underlying == (merch.market == 1 ? merch.code : merch.underlying) && w != &merch) links.push_back(w);
  // a growth-board share or a fund has no warrant written over it: it links none
  const bool unwritten = merch.market == 2003 || merch.market == 2018;
  if ((!eastbay || merch.market == 1) && !unwritten)
    for (size_t k = 1; k <= 3; ++k) links.push_back(from[(merch.index + k) % from.size()]);
  if (merch.market == 2002 && !cbbcs.empty())
    for (size_t k = 0; k < 2; ++k) links.push_back(cbbcs[(merch.index + k) % cbbcs.size()]);
  return links;
}

}  // namespace peers
