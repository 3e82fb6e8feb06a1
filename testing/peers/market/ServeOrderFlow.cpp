// The quote server's order-flow series: market figures, the plug-in answers (main force, capital
// flow, short-term monitor, long and short money), period figures and rankings.
#include "QuoteServer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

// Turns the market's order flow, large trades, short-term events and minute series into reply
// bodies. AnswerOrderFlow picks the case by command, resolves market and code to a merch and
// passes it or its index to the const builders. Figures fixes the numbering of the 28 values that
// OrderFlowFigure, PeriodRanked and PutTickEx depend on, so a slot can't move in one place alone.
// The push commands instead edit the connection's sets in registry_, under the state_ lock.
float QuoteServer::PeriodFigure(size_t merch, int period, int k) {
  // The period is left out of the hash, so one merch and figure keep the same unit and a longer
  // period only scales it. The + 1 keeps merch 0 from adding nothing to the mix.
  const uint64_t h =
      ((static_cast<uint64_t>(merch) + 1) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(k) * 0xC2B2AE3D27D4EB4Full);
  const float unit = static_cast<float>((h >> 11) % 1000) / 1000.f;  // 0 .. 1
  const float days = static_cast<float>(period > 0 ? period : 1);
  // Rounding before the factor 100 gives whole hundreds. The integer k / 2 gives a buy and sell
  // pair the same divisor: k 6, five days and unit 0.5 make 0.5 * 200000 * 5 / 4 = 125000, so
  // 12500000.
  if (k < 10) return std::round(unit * 200000.f * days / (1 + k / 2)) * 100.f;
  if (k < 18) return std::round(unit * 5e6f * days / (1 + (k - 10) / 2));
  if (k < 20) return std::round(unit * 2e7f * days);
  if (k == 20) return std::round(unit * 200000.f);
  if (k == 21) return std::round(unit * 20000.f);
  if (k == 22) return 0.f;
  if (k < 26) return unit * 0.05f;
  if (k == 26) return std::round(unit * 5000.f * days);
  return unit;
}

namespace {

// The 28 figures of an order flow (as OrderFlowFigure numbers them), rates over `shares`.
std::array<float, 28> Figures(const QuoteMarket::SimOrderFlow& f, double shares) {
  // Slot 22 is not written below and goes out as the zero set here. Class c takes slots 2c and 2c
  // + 1 for volumes, 10 + 2c and 11 + 2c for amounts; class 3 thus fills 6, 7, 16 and 17.
  std::array<float, 28> v{};
  double buy = 0, sell = 0, volume = 0;
  for (size_t c = 0; c < 4; ++c) {
    v[2 * c] = static_cast<float>(f.buyVolume[c]);
    v[2 * c + 1] = static_cast<float>(f.sellVolume[c]);
    v[10 + 2 * c] = static_cast<float>(f.buyAmount[c]);
    v[11 + 2 * c] = static_cast<float>(f.sellAmount[c]);
    buy += f.buyAmount[c], sell += f.sellAmount[c], volume += f.buyVolume[c] + f.sellVolume[c];
  }
  v[8] = static_cast<float>(f.buyVolume[2] + f.buyVolume[3]);
  v[9] = static_cast<float>(f.sellVolume[2] + f.sellVolume[3]);
  v[18] = static_cast<float>(buy);
  v[19] = static_cast<float>(sell);
  // Averages per trade; a merch without trades gets 0 instead of a division by zero.
  v[20] = f.trades ? static_cast<float>((buy + sell) / f.trades) : 0.f;
  v[21] = f.trades ? static_cast<float>(volume / f.trades) : 0.f;
  auto rate = [&](double x) { return shares > 0 ? static_cast<float>(x / shares) : 0.f; };
  v[23] = rate(f.buyVolume[0] + f.sellVolume[0]);
  v[24] = rate(f.buyVolume[1] + f.sellVolume[1]);
  v[25] = rate(f.buyVolume[0] + f.buyVolume[1]);
  v[26] = static_cast<float>(f.trades);
  // A fraction from 0 to 1, not a percentage: 30 bought and 10 sold give 0.75.
  v[27] = buy + sell > 0 ? static_cast<float>(buy / (buy + sell)) : 0.f;
  return v;
}

// A merch's extended record (126 bytes): its figures 0-25, the trade count and the buy ratio.
void PutTickEx(QuoteBody& b, const SimMerch& m, const std::array<float, 28>& v) {
  b.Zero(2).U16(m.market).Field(m.code, 10);
  // These figures with the trade count and ratio take 26 * 4 + 4 + 4 = 112 bytes, the length
  // command 1024 fills with zeros for an unknown code. Change both together.
  for (int k = 0; k < 26; ++k) b.F32(v[static_cast<size_t>(k)]);
  b.U32(static_cast<uint32_t>(v[26])).F32(v[27]);
}

}  // namespace

float QuoteServer::OrderFlowFigure(size_t merch, int period, int k) const {
  const QuoteMarket& mk = *market_;
  // An index out of range gives 0, which lets command 1043 pass SIZE_MAX for a merch it did not
  // find.
  if (merch >= mk.Merchs().size() || k < 0 || k > 27) return 0.f;
  // A period below 1 counts as one day. All 28 figures are worked out for the one returned, so
  // repeated calls for the same merch repeat that work.
  return Figures(mk.OrderFlow(merch, std::max(period, 1)), mk.Finance(merch).circulatingShares)[static_cast<size_t>(k)];
}

std::string QuoteServer::MainForceBody(const std::vector<std::pair<const SimMerch*, int>>& merchs) const {
  QuoteBody b;
  for (const auto& [m, count] : merchs) {
    std::vector<SimTick> large = market_->LargeTrades(m->index);
    // A negative count means no limit. Otherwise the last `count` trades stay: of 10 trades with
    // count 3 the first 7 go, and count 0 leaves a key with no records.
    if (count >= 0 && large.size() > static_cast<size_t>(count))
      large.erase(large.begin(), large.end() - count);
    b.U16(m->market).Field(m->code, 10).U16(static_cast<uint16_t>(large.size()));
    for (const SimTick& t : large)
      b.U32(t.time).F32(t.price).F32(t.volume).U8(static_cast<uint8_t>(t.direction == 1 ? 'B' : 'A'));
  }
  return b.Str();
}

// Ranks merchs by the figure a sort code stands for. A code outside the mapping gives every merch
// the key 0, so the result falls back to index order in either direction.
std::vector<const SimMerch*> QuoteServer::PeriodRanked(int sort, int period, bool descending) const {
  auto key = [&](size_t m) -> float {
    auto f = [&](int k) { return OrderFlowFigure(m, period, k); };
    if (sort >= 101 && sort <= 110) return f(sort - 101);
    if (sort >= 111 && sort <= 118) return f(sort - 101);
    // The net amount of one class, bought less sold: sort 120 is f(12) - f(13), class 1.
    if (sort >= 119 && sort <= 122) return f(10 + 2 * (sort - 119)) - f(11 + 2 * (sort - 119));
    if (sort == 123 || sort == 124) return f(sort - 105);
    if (sort >= 125 && sort <= 127) return f(sort - 102);
    if (sort == 128) return f(26);
    if (sort == 129 || sort == 130) return f(sort - 109);
    if (sort == 131) return f(27);
    if (sort == 134) return f(0) - f(1);
    return 0.f;
  };
  std::vector<std::pair<float, const SimMerch*>> keyed;
  // an index places no orders; a code longer than the figures' records hold (10 bytes) has no
  // figures a view could ask for
  for (const SimMerch& m : market_->Merchs())
    if (m.kind != SimKind::Index && m.code.size() <= 10) keyed.emplace_back(key(m.index), &m);
  // The keys are worked out beforehand, since a comparison would otherwise recompute whole order
  // flows. Equal keys go by rising index even when descending, so the order is the same from call
  // to call.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return descending ? a.first > b.first : a.first < b.first;
    return a.second->index < b.second->index;
  });
  std::vector<const SimMerch*> v;
  for (const auto& [k, m] : keyed) v.push_back(m);
  return v;
}

std::string QuoteServer::ShortMonitorBody(const std::vector<std::pair<const SimMerch*, int>>& merchs) const {
  QuoteBody b;
  for (const auto& [m, count] : merchs) {
    std::vector<QuoteMarket::SimShortEvent> events = market_->ShortTermEvents(m->index);
    // Same limit as in MainForceBody: the last `count` events stay, and a negative count keeps
    // them all.
    if (count >= 0 && events.size() > static_cast<size_t>(count)) events.erase(events.begin(), events.end() - count);
    PutShortEvents(b, *m, events);
  }
  return b.Str();
}

void QuoteServer::PutShortEvents(QuoteBody& b, const SimMerch& m, const std::vector<QuoteMarket::SimShortEvent>& events) {
  // The count field has 16 bits. The loop stops at the same cap, so the number announced matches
  // the 18-byte records that follow.
  b.U16(m.market).Field(m.code, 10).U16(static_cast<uint16_t>(std::min<size_t>(events.size(), 0xFFFF)));
  for (size_t k = 0; k < events.size() && k < 0xFFFF; ++k) {
    const QuoteMarket::SimShortEvent& e = events[k];
    b.U32(e.time).F32(e.price).F32(e.volume).U8(e.sell).U8(e.kind).F32(e.change);
  }
}

std::array<float, 7> QuoteServer::IndexFinanceOf(uint16_t market) const {
  const QuoteMarket& mk = *market_;
  std::array<float, 7> v{};
  // Markets other than these two have no general index here and get seven zeros, as does a market
  // whose index is not found.
  const SimMerch* general = market == 0 ? mk.Find(0, "000001") : market == 1000 ? mk.Find(1000, "399001") : nullptr;
  if (!general) return v;
  // the shares and values of the A and B shares (a B share's value in yuan at the market's rate);
  // the averages are the A shares' (a B share's figures are in its own currency)
  double shares = 0, floating = 0, value = 0, floatValue = 0, aValue = 0, earnings = 0, assets = 0;
  const double dollar = mk.YuanPer("USD"), hkd = mk.YuanPer("HKD");
  for (size_t m : mk.Members(general->index)) {
    const SimMerch& s = mk.Merchs()[m];
    const SimFinance f = mk.Finance(m);
    const SimQuote q = mk.Quote(m);
    const double yuan = s.currency == "USD" ? dollar : s.currency == "HKD" ? hkd : 1.0;
    // Before a first trade the last price is 0, so the previous close stands in and the merch
    // still adds to the market's value.
    const double price = (q.last > 0 ? q.last : q.prevClose) * yuan;
    shares += f.totalShares, floating += f.circulatingShares;
    value += f.totalShares * price, floatValue += f.circulatingShares * price;
    // An empty currency marks a share quoted in yuan. Shares in another currency have already been
    // added to the four totals above and must leave before the sums behind the averages.
    if (!s.currency.empty()) continue;
    const auto eps = f.slots.find(15);
    aValue += f.totalShares * price;
    // A share without slot 15 adds no earnings but its value still counts above. The ratio is thus
    // one of sums: values 100 and 100 with earnings 5 and 0 give 200 / 5 = 40.
    earnings += (eps != f.slots.end() ? eps->second : 0.f) * f.totalShares;
    assets += f.netAssetsPerShare * f.totalShares;
  }
  // The order is the wire order of command 2001: total and floating shares, their two values,
  // price to earnings, price to net assets, and return on net assets in percent. A ratio whose
  // divisor is not positive is 0.
  v = {static_cast<float>(shares), static_cast<float>(floating), static_cast<float>(value),
       static_cast<float>(floatValue), earnings > 0 ? static_cast<float>(aValue / earnings) : 0.f,
       assets > 0 ? static_cast<float>(aValue / assets) : 0.f,
       assets > 0 ? static_cast<float>(earnings / assets * 100) : 0.f};
  return v;
}

std::string QuoteServer::MerchSeriesBody(bool trendIndex, uint16_t market, const std::string& code, size_t merch,
                                         bool lastOnly) const {
  // The records are gathered apart because their count is written ahead of them. An index out of
  // range leaves both empty, and the reply is then just the key with count 0.
  QuoteBody records;
  uint16_t n = 0;
  if (merch < market_->Merchs().size() && trendIndex) {
    std::vector<QuoteMarket::SimTrendIndex> all = market_->TrendIndex(merch);
    // With lastOnly set just the final record stays; an empty series stays empty.
    if (lastOnly && all.size() > 1) all.erase(all.begin(), all.end() - 1);
    for (const QuoteMarket::SimTrendIndex& r : all) records.U32(r.time).F32(r.volumeRatio).F32(r.bid).F32(r.ask), ++n;
  } else if (merch < market_->Merchs().size()) {
    std::vector<QuoteMarket::SimMinuteBS> all = market_->MinuteBuySell(merch);
    if (lastOnly && all.size() > 1) all.erase(all.begin(), all.end() - 1);
    for (const QuoteMarket::SimMinuteBS& r : all) records.U32(r.time).F32(r.buy).F32(r.sell), ++n;
  }
  QuoteBody b;
  b.U16(market).Field(code, 10).U16(n).Zero(2).Bytes(records.Str());
  return b.Str();
}

// Sums today's flow into five groups: each of the four classes alone, then classes 0 and 1
// together, so the last group overlaps the first two and must not be added to them.
QuoteServer::MainForceRecord QuoteServer::MainForceOf(size_t merch) const {
  const QuoteMarket::SimOrderFlow f = market_->DayOrderFlow(merch, 0);
  MainForceRecord r;
  auto group = [&](std::initializer_list<size_t> classes) {
    MainForceRecord::Group g;
    double net = 0, volume = 0, amount = 0;
    for (size_t c : classes) {
      net += f.buyVolume[c] - f.sellVolume[c];
      // Volume counts both sides while the other two are bought less sold: 30 bought and 10 sold
      // give net 20 and volume 40.
      volume += f.buyVolume[c] + f.sellVolume[c];
      amount += f.buyAmount[c] - f.sellAmount[c];
    }
    g.netVolume = static_cast<float>(net);
    // A double too large for 32 bits can't be converted with a defined result, so the volume is
    // capped at 4000000000, just under the limit of 4294967295.
    g.volume = static_cast<uint32_t>(std::min(volume, 4.0e9));
    g.netAmount = static_cast<float>(amount);
    return g;
  };
  r.groups = {group({0}), group({1}), group({2}), group({3}), group({0, 1})};
  return r;
}

// Gives net and bought amounts for one, three and five days in turn, so slots 2 and 3 belong to
// the three-day period.
std::array<float, 6> QuoteServer::CapitalFlowOf(size_t merch) const {
  std::array<float, 6> v{};
  const int days[3] = {1, 3, 5};
  for (size_t p = 0; p < 3; ++p) {
    const QuoteMarket::SimOrderFlow f = market_->OrderFlow(merch, days[p]);
    double bought = 0, sold = 0;
    for (size_t c = 0; c < 4; ++c) bought += f.buyAmount[c], sold += f.sellAmount[c];
    v[2 * p] = static_cast<float>(bought - sold);
    v[2 * p + 1] = static_cast<float>(bought);
  }
  return v;
}

bool QuoteServer::AnswerOrderFlow(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const QuoteRequest& r = rq.r;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 2000: {
      const uint16_t market = rq.in.U16();
      const std::vector<QuoteMarket::SimGeneral> all = mk.General(market);
      QuoteBody b;
      // 48 is the size of the record PutGeneral writes; a change to its fields must change this
      // number too.
      b.U16(market).U16(static_cast<uint16_t>(all.size())).U16(48);
      for (const QuoteMarket::SimGeneral& g : all) PutGeneral(b, g);
      rq.Reply(2000, b.Str());
      return true;
    }
    case 2001: {
      // an index market's finance figures over its general index's members (market 0: 000001's,
      // 1000: 399001's)
      const uint16_t market = rq.in.U16();
      QuoteBody b;
      b.Zero(2).U16(market);
      for (float v : IndexFinanceOf(market)) b.F32(v);
      rq.Reply(2001, b.Str());
      return true;
    }
    case 2002: case 2010: {
      // a merch's intraday indicator records or its minutes' active buying and selling, today's up to the clock
      const uint16_t market = rq.in.U16();
      const std::string code = rq.in.Text(10);
      const SimMerch* m = mk.Find(market, code);
      // The key asked is echoed even when no merch has it; SIZE_MAX then makes the series empty.
      rq.Reply(c, MerchSeriesBody(c == 2002, market, code, m ? m->index : SIZE_MAX, false));
      return true;
    }
    case 1035:
    case 1036: {
      // the main-force record (five groups of float, int, float) or the six capital-flow values of
      // each merch asked, from its trades (a merch of no market: zeros)
      QuoteBody b;
      // Only whole 12-byte entries are read: a body of 30 bytes gives two and the last 6 are
      // ignored. Each entry gets one record, so the answers keep the order asked.
      for (size_t at = 0; at + 12 <= r.body.size(); at += 12) {
        const uint16_t market = Le16(r.body.data() + at);
        const std::string code = FieldText(r.body.data() + at + 2, 10);
        const SimMerch* m = mk.Find(market, code);
        b.Zero(2).U16(market).Field(code, 10);
        if (c == 1035) {
          const MainForceRecord f = m ? MainForceOf(m->index) : MainForceRecord{};
          for (const MainForceRecord::Group& g : f.groups) b.F32(g.netVolume).U32(g.volume).F32(g.netAmount);
        } else {
          const std::array<float, 6> v = m ? CapitalFlowOf(m->index) : std::array<float, 6>{};
          for (float x : v) b.F32(x);
        }
      }
      rq.Reply(c, b.Str());
      return true;
    }
    case 1039: rq.Reply(1039, QuoteBody().U32(selectionState_.load()).Str()); return true;
    case 1040: {
      // the short-term monitor: the newest events of each merch asked (u16 count, merch)
      std::vector<std::pair<const SimMerch*, int>> asked;
      // The count comes first, so the key starts at offset 2. An unknown merch is dropped and
      // leaves no gap, so the caller has to match answers by key.
      for (size_t at = 0; at + 14 <= r.body.size(); at += 14)
        if (const SimMerch* m = rq.MerchAt(r.body, at + 2, 10)) asked.emplace_back(m, Le16(r.body.data() + at));
      rq.Reply(1040, ShortMonitorBody(asked));
      return true;
    }
    case 1041:
    case 1042: {
      // the short-term monitor's push of a list of merchs (market, code, kind), or its removal (market, code)
      {
        // The lock covers the whole edit because `set` refers into registry_. It is released
        // before the reply is written.
        std::lock_guard<std::mutex> g(state_);
        std::set<size_t>& set = registry_[r.connection].shortTerm;
        // An added entry carries two more bytes for the kind, which is stepped over unread.
        const size_t size = c == 1041 ? 14 : 12;
        for (size_t at = 0; at + size <= r.body.size(); at += size)
          if (const SimMerch* m = rq.MerchAt(r.body, at, 10)) {
            if (c == 1041)
              set.insert(m->index);
            else
              set.erase(m->index);
          }
      }
      rq.Flag(c);
      return true;
    }
    case 1043: {
      // long and short money: the amounts bought and sold today, then their shares in percent
      const SimMerch* m = rq.MerchAt(r.body, 0, 10);
      const size_t i = m ? m->index : SIZE_MAX;
      const float up = OrderFlowFigure(i, 1, 18), down = OrderFlowFigure(i, 1, 19);
      // Without any amount the divisor becomes 1 and both shares are 0 percent. Amounts of 30 and
      // 10 give 75 and 25.
      const float all = up + down > 0 ? up + down : 1.f;
      rq.Reply(1043, QuoteBody().F32(up).F32(down).F32(100.f * up / all).F32(100.f * down / all).Str());
      return true;
    }
    case 1044: {
      // a strategy's picks: every seventh stock of the first A-share market, shifted by the strategy
      const uint32_t strategy = rq.in.U32();
      const std::vector<const SimMerch*> all = mk.MerchsOf(mk.GetLayout() == QuoteMarket::Layout::Exchange ? 1 : 0);
      QuoteBody keys;
      uint32_t n = 0;
      // Strategy 9 starts at 9 % 7 = 2 and takes positions 2, 9, 16 and so on; n counts the keys
      // for the head.
      for (size_t i = strategy % 7; i < all.size(); i += 7, ++n) PutKey(keys, *all[i]);
      rq.Reply(1044, QuoteBody().U32(strategy).U32(n).Bytes(keys.Str()).Str());
      return true;
    }
    case 1004: {
      std::vector<std::pair<const SimMerch*, int>> asked;
      for (size_t at = 0; at + 14 <= r.body.size(); at += 14) {
        // The entry is count, market, code, which puts the code at offset 4. For a block the same
        // count applies to each of its merchs.
        const int count = Le16(r.body.data() + at);
        if (FieldText(r.body.data() + at + 4, 10).empty()) {
          // a block asked (no code): the Hong Kong main board's
          for (const SimMerch* m : mk.MerchsOf(mk.GetLayout() == QuoteMarket::Layout::Exchange ? 2002 : 3000))
            if (m->kind == SimKind::HongKong) asked.emplace_back(m, count);
        } else if (const SimMerch* m = rq.MerchAt(r.body, at + 2, 10)) {
          asked.emplace_back(m, count);
        }
      }
      rq.Reply(1004, MainForceBody(asked));
      return true;
    }
    case 1013:
    case 1020: {
      // the main-force monitor's push of a list of merchs (market, code, kind), or its removal (market, code)
      {
        std::lock_guard<std::mutex> g(state_);
        std::set<size_t>& set = registry_[r.connection].mainForce;
        // The step must follow the command, 14 bytes to add and 12 to remove, or the entries after
        // the first would be read out of place.
        for (size_t at = 0; at + (c == 1013 ? 14 : 12) <= r.body.size(); at += c == 1013 ? 14 : 12) {
          std::vector<const SimMerch*> named;
          if (FieldText(r.body.data() + at + 2, 10).empty())
            named = mk.MerchsOf(Le16(r.body.data() + at));  // a market without a code: all its merchs
          else if (const SimMerch* m = rq.MerchAt(r.body, at, 10))
            named.push_back(m);
          // An unknown code leaves the list empty and changes nothing. Adding a merch twice has no
          // further effect, as the set holds its index once.
          for (const SimMerch* m : named) {
            if (c == 1013)
              set.insert(m->index);
            else
              set.erase(m->index);
          }
        }
      }
      rq.Flag(c);
      return true;
    }
    case 1005: case 1006: {
      // the day's figures of each merch asked, or (1006) the days' of one merch: today and the four
      // trading days before it, today first
      QuoteBody b;
      // Command 1006 takes one merch, so the end is cut to a single 18-byte entry and later ones
      // are ignored.
      const size_t end = c == 1006 ? std::min<size_t>(r.body.size(), 18) : r.body.size();
      for (size_t at = 0; at + 18 <= end; at += 18) {
        const SimMerch* m = rq.MerchAt(r.body, at, 16);
        if (!m) continue;
        const double shares = mk.Finance(m->index).circulatingShares;
        // Day 0 is today. The free-floating shares are the same for all five days, so the rates
        // differ by volume alone.
        for (int day = 0; day < (c == 1005 ? 1 : 5); ++day) PutTickEx(b, *m, Figures(mk.DayOrderFlow(m->index, day), shares));
      }
      rq.Reply(c, b.Str());
      return true;
    }
    case 1007: {
      const uint16_t value = rq.in.U16();
      QuoteBody b;
      b.U16(value);
      std::vector<const SimMerch*> all = mk.MerchsOf(0);
      for (size_t i = 0; i < 5 && i < all.size(); ++i) PutKey(b, *all[i]);
      rq.Reply(1007, b.Str());
      return true;
    }
    case 1024: {
      QuoteBody b;
      // The head repeats the first entry's period byte, or 0 without a whole entry. Each record
      // below still uses the period of its own entry.
      b.U8(r.body.size() >= 13 ? static_cast<uint8_t>(r.body[12]) : 0);
      for (size_t at = 0; at + 13 <= r.body.size(); at += 13) {
        const SimMerch* m = rq.MerchAt(r.body, at, 10);
        if (!m) {
          // a code the market lacks: its key and no figures
          b.Zero(2).U16(Le16(r.body.data() + at)).Field(FieldText(r.body.data() + at + 2, 10), 10).Zero(112);
          continue;
        }
        // The unsigned cast keeps a byte such as 200 from turning negative where char is signed; a
        // period of 0 becomes 1.
        const int period = std::max(1, static_cast<int>(static_cast<uint8_t>(r.body[at + 12])));
        PutTickEx(b, *m, Figures(mk.OrderFlow(m->index, period), mk.Finance(m->index).circulatingShares));
      }
      rq.Reply(1024, b.Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
