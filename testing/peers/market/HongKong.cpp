// Hong Kong: the boards' names and blocks, the A/H pairs, level-2 and broker queues, the broker
// table and a company's statements.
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

std::vector<QuoteMarket::HongKongBlock> QuoteMarket::HongKongBlocks() const {
  if (layout_ != Layout::Exchange) return {};
  const std::vector<const SimMerch*> main = MerchsOf(2002), growth = MerchsOf(2003);
  std::vector<const SimMerch*> composite = main;
  composite.insert(composite.end(), growth.begin(), growth.end());
  const std::vector<const SimMerch*> first(main.begin(), main.begin() + std::min<size_t>(20, main.size()));
  return {{7634, "港股主板", main}, {7700, "港联成份", main}, {7701, "港联综合成份", composite}, {7702, "港企成份", first}};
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

double QuoteMarket::YuanPer(const std::string& currency) const {
  if (currency == "USD") return kYuanPerDollar;
  if (currency != "HKD") return 1.0;
  const SimMerch* rate = RateMerch();
  const SimQuote q = rate ? Quote(rate->index) : SimQuote();
  const double hkd = q.last > 0 ? q.last : q.prevClose > 0 ? q.prevClose : 1.1;
  return 1.0 / hkd;
}

void QuoteMarket::FollowAShare(size_t h, std::vector<SimBar>& bars) const {
  const SimAHPair* p = nullptr;
  for (const SimAHPair& q : ahPairs_)
    if (q.h == h) p = &q;
  if (!p || rate_ >= merchs_.size()) return;
  const std::vector<SimBar>& a = Days(p->a).bars;
  const std::vector<SimBar>& rate = Days(rate_).bars;
  // each day by the A share's and the rate's bar of that day, or of their last day before it (their
  // markets' holidays are not the H share's)
  size_t ia = 0, ir = 0;
  for (SimBar& b : bars) {
    while (ia + 1 < a.size() && a[ia + 1].time <= b.time) ++ia;
    while (ir + 1 < rate.size() && rate[ir + 1].time <= b.time) ++ir;
    if (ia >= a.size() || ir >= rate.size() || a[ia].time > b.time || rate[ir].time > b.time) continue;
    FollowBar(h, p->discount, b, a[ia], rate[ir]);
  }
}

void QuoteMarket::FollowBar(size_t h, float discount, SimBar& b, const SimBar& a, const SimBar& rate) const {
  const float tick = FindMarket(merchs_[h].market)->tick;
  const double f = rate.close * (1.0 - discount);
  b.open = RoundTo(a.open * f, tick);
  b.close = RoundTo(a.close * f, tick);
  b.high = std::max({RoundTo(a.high * f, tick), b.open, b.close});
  b.low = std::min({RoundTo(a.low * f, tick), b.open, b.close});
  b.avg = RoundTo((b.open + b.high + b.low + b.close) / 4.0, tick);
  b.amount = std::round(b.volume * b.avg);
}

std::vector<SimQueueItem> QuoteMarket::Level2(size_t merch, int side) const {
  std::lock_guard<std::mutex> g(lock_);
  return Level2Locked(merch, side);
}

std::vector<SimQueueItem> QuoteMarket::Level2Locked(size_t merch, int side) const {
  const Live& live = live_.at(merch);
  if (!live.fixedQueue[side ? 1 : 0].empty()) return live.fixedQueue[side ? 1 : 0];
  const uint32_t steps = live.steps;
  // the Hong Kong markets' queues (shares, warrants, certificates, funds) hold the seats of the
  // broker table, so the broker views can name them
  const bool seats = merchs_.at(merch).market / 1000 == HongKongBreed();
  // the queues follow the book: a level of seats for each of its first three levels that stands (none
  // before the call auction, the auction's one level through it)
  SimQuote book = live.quote;
  BookBeforeOpenLocked(merch, book);
  const std::array<SimLevel, 10>& levels = side ? book.ask : book.bid;
  std::vector<SimQueueItem> items;
  for (uint16_t level = 1; level <= 3; ++level) {
    if (levels[level - 1].price <= 0 || levels[level - 1].volume <= 0) break;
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

void QuoteMarket::SetBrokerInOut(size_t merch, std::vector<SimBrokerGroup> groups) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).fixedInOut = std::move(groups);
}

std::vector<QuoteMarket::SimBrokerGroup> QuoteMarket::BrokerInOut(size_t merch) const {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!live_.at(merch).fixedInOut.empty()) return live_.at(merch).fixedInOut;
  }
  // how many of the day's trades each seat bought and sold: every trade has a buying and a selling
  // seat, drawn by the seats' turnover and lean. A seat of the stock buys, sells or trades both
  // ways (in turn by seat, from a place of the stock's own); the seats that bought at least twice
  // as often as they sold form the first group, those that sold at least twice as often the
  // second, the others the third
  const std::vector<SimTick> trades = Ticks(merch);
  const std::vector<SimBroker> seats = Brokers(merchs_.at(merch).market / 1000);
  std::vector<SimBrokerGroup> groups = {{1, {}}, {2, {}}, {3, {}}};
  if (seats.empty() || trades.empty()) return groups;
  // buyers and sellers turn over alike, so that a buyer's lean (3 to 1) is a seller's, and the
  // others lean a little either way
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
  std::vector<double> buyWeight(seats.size()), sellWeight(seats.size());
  double wb = 0, ws = 0;
  for (size_t k = 0; k < seats.size(); ++k) {
    wb += buyWeight[k] = turnover[k] * (1 + lean[k]);
    ws += sellWeight[k] = turnover[k] * (1 - lean[k]);
  }
  auto draw = [&](const std::vector<double>& weight, double sum, uint64_t h) {
    double at = static_cast<double>(h >> 11) / 9007199254740992.0 * sum;
    for (size_t k = 0; k < weight.size(); ++k)
      if ((at -= weight[k]) < 0) return k;
    return weight.size() - 1;
  };
  std::vector<uint32_t> bought(seats.size()), sold(seats.size());
  for (const SimTick& t : trades) {
    const uint64_t key = static_cast<uint64_t>(t.time) * 1024 + t.ms;
    ++bought[draw(buyWeight, wb, Hash(0x42494F42, merch, key * 64 + t.number))];
    ++sold[draw(sellWeight, ws, Hash(0x42494F53, merch, key * 64 + t.number))];
  }
  for (size_t k = 0; k < seats.size(); ++k) {
    const double b = bought[k], s = sold[k];
    if (b == 0 && s == 0) continue;
    const size_t g = b >= 2 * s ? 0 : s >= 2 * b ? 1 : 2;
    groups[g].items.push_back({seats[k].number, static_cast<float>(b), static_cast<float>(s)});
  }
  return groups;
}

std::vector<std::pair<const SimMerch*, int>> QuoteMarket::BrokerStocks(uint16_t broker, uint16_t market,
                                                                       int side) const {
  std::vector<std::pair<const SimMerch*, int>> v;
  std::lock_guard<std::mutex> g(lock_);
  for (const SimMerch& m : merchs_) {
    if (m.market != market || m.market / 1000 != HongKongBreed()) continue;  // shares, warrants, certificates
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

}  // namespace peers
