// The quote server's stocks and indices: price records, bars, ticks, level-2 queues, report pages,
// finance and ex-rights files and signal states.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

std::vector<SimTick> QuoteServer::TicksAnswered(const QuoteRequest& r) const {
  if (r.command != 151 || r.body.size() < 19) return {};
  const SimMerch* m = market_->Find(Le16(r.body.data() + 1), FieldText(r.body.data() + 3, 16));
  if (!m) return {};
  std::vector<SimTick> ticks = market_->Ticks(m->index);
  if (r.body.size() >= 28 && static_cast<uint8_t>(r.body[19]) == 2) {
    // the last `count` ticks at or before the time (a zero time: before now)
    const uint32_t at = Le32(r.body.data() + 20), count = Le32(r.body.data() + 24);
    size_t end = 0;
    while (end < ticks.size() && (at == 0 || ticks[end].time <= at)) ++end;
    const size_t begin = end > count ? end - count : 0;
    ticks = std::vector<SimTick>(ticks.begin() + static_cast<std::ptrdiff_t>(begin),
                                 ticks.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return ticks;
}

namespace {

void PriceField(const SimQuote& q, const SimCas& cas, const SimVcm& vcm, bool hk, int bit, QuoteBody& f) {
  if (bit >= 36 && bit < 108) {
    const bool bid = bit < 72;
    const int k = (bit - 36) % 36;
    const SimLevel& lv = (bid ? q.bid : q.ask)[k % 12];
    if (k < 12)
      f.F32(lv.price);
    else if (k < 24)
      f.F32(lv.volume);
    else
      f.U16(lv.count);
    return;
  }
  switch (bit) {
    case 0: f.U8(q.state); return;
    case 1: f.F32(q.last); return;
    case 2: f.F32(q.open); return;
    case 3: f.F32(q.high); return;
    case 4: f.F32(q.low); return;
    case 5: f.F32(q.avg); return;
    case 7: f.F32(q.prevClose); return;
    case 8: f.F32(q.prevSettle); return;
    case 9: f.F32(q.volumeCur); return;
    case 10: f.F32(q.volumeTotal); return;
    case 11: f.F32(q.amount); return;
    case 12: f.F32(q.holdPrev); return;
    case 14: f.F32(q.hold); return;
    case 15: f.F32(q.volumeRatio); return;
    case 16: f.F32(q.innerVolume); return;
    case 17: f.F32(q.outerVolume); return;
    case 23: f.F32(q.pe); return;
    case 24: f.F32(q.turnover); return;
    case 26: f.F32(q.speed); return;
    case 28: f.U8(q.state); return;
    case 29: f.F32(q.fundFlow); return;
    case 30: f.F32(q.iep); return;
    case 31: f.F32(q.iev); return;
    case 108: f.Field(cas.direction, 4); return;
    case 109: f.F32(cas.imbalance); return;
    case 110: f.F32(cas.reference); return;
    case 111: f.F32(cas.lower); return;
    case 112: f.F32(cas.upper); return;
    // a Hong Kong share's VCM start; a stock's amount bought at the ask
    case 113: f.U64(static_cast<uint64_t>(hk ? static_cast<double>(vcm.start) : std::round(q.outerAmount))); return;
    case 114: f.U64(static_cast<uint64_t>(vcm.end)); return;
    case 115: f.F32(vcm.reference); return;
    case 116: f.F32(vcm.lower); return;
    case 117: f.F32(vcm.upper); return;
    default: f.F32(0.f); return;
  }
}

}  // namespace

std::string QuoteServer::PriceRecord(size_t merch, bool full, bool extras) const {
  const SimMerch& m = market_->Merchs()[merch];
  const SimQuote q = market_->Quote(merch);
  const bool hk = m.kind == SimKind::HongKong;
  const SimCas cas = hk ? market_->Cas(merch) : SimCas();
  const SimVcm vcm = hk ? market_->Vcm(merch) : SimVcm();
  uint32_t mask[4] = {};
  auto set = [&](int bit) { mask[bit / 32] |= 1u << (bit % 32); };
  const int fullBits[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 26, 28};
  const int partBits[] = {1, 3, 4, 5, 9, 10, 11, 14, 15, 26};
  if (full)
    for (int b : fullBits) set(b);
  else
    for (int b : partBits) set(b);
  for (int k = 0; k < 10; ++k) {
    set(36 + k);
    set(48 + k);
    set(72 + k);
    set(84 + k);
    if (full) {
      set(60 + k);
      set(96 + k);
    }
  }
  // a share's volume ratio, inner and outer volume, P/E and turnover move with its trades
  if (m.kind == SimKind::Stock)
    for (int b : {15, 16, 17, 23, 24, 113}) set(b);
  // a future's volumes at the ask and the bid as its trades give them
  if (m.kind == SimKind::Future)
    for (int b : {16, 17}) set(b);
  if (hk) {
    // (the indicative price and volume in every record: they move through the pre-open session
    // and are gone at the open)
    for (int b : {16, 17, 23, 24, 29, 30, 31}) set(b);
    if (full || extras) {
      if (m.flags & 1024)
        for (int b = 108; b <= 112; ++b) set(b);
      if (m.flags & 512)
        for (int b = 113; b <= 117; ++b) set(b);
    }
  }
  QuoteBody f;
  for (int bit = 0; bit < 118; ++bit)
    if (mask[bit / 32] & (1u << (bit % 32))) PriceField(q, cas, vcm, hk, bit, f);
  QuoteBody r;
  r.U16(static_cast<uint16_t>(46 + f.Size())).U16(46).U32(q.time).U16(q.ms).U16(m.market).Field(m.code, 16);
  r.U16(full ? 1 : 0);
  for (uint32_t w : mask) r.U32(w);
  return r.Str() + f.Str();
}

namespace {

void PutBar(QuoteBody& b, const SimBar& k) {
  b.U32(k.time).F32(k.open).F32(k.high).F32(k.low).F32(k.close).F32(k.volume).F32(k.amount).F32(k.hold).F32(k.avg);
  b.U16(k.count1).U16(k.count2);
}

// Bars folded into groups: by `minutes` minutes of bar time, or by calendar month when minutes is 0.
std::vector<SimBar> Fold(const std::vector<SimBar>& in, uint32_t minutes) {
  std::vector<SimBar> out;
  auto group = [&](uint32_t t) -> uint32_t {
    if (minutes) return t - t % (minutes * 60);
    time_t tt = t;
    tm g;
    gmtime_r(&tt, &g);
    return static_cast<uint32_t>(g.tm_year * 12 + g.tm_mon);
  };
  uint32_t current = 0;
  for (const SimBar& b : in) {
    const uint32_t key = group(b.time);
    if (out.empty() || key != current) {
      out.push_back(b);
      current = key;
      continue;
    }
    SimBar& o = out.back();
    o.high = std::max(o.high, b.high);
    o.low = std::min(o.low, b.low);
    o.close = b.close;
    o.volume += b.volume;
    o.amount += b.amount;
    o.hold = b.hold;
    o.avg = b.avg;
  }
  return out;
}

}  // namespace

// Minute bars (stamped with their minute's end) folded into bars of `minutes`
// trading minutes counted from the day's first open, each stamped with the end
// of its last minute; a bar outside the sessions starts a bar of its own. `starts`, when given,
// gets the start of each bar's first minute.
std::vector<SimBar> FoldMinutes(const std::vector<SimBar>& in, const std::vector<SimSession>& sessions,
                                uint32_t minutes, std::vector<uint32_t>* starts = nullptr) {
  constexpr uint32_t kDay = 86400;
  // the trading day and the minute's place in it, false outside the sessions
  auto place = [&](uint32_t start, uint32_t& day, uint32_t& ordinal) {
    for (uint32_t d : {start - start % kDay, start - start % kDay + kDay}) {
      uint32_t before = 0;
      for (const SimSession& ss : sessions) {
        const uint32_t open = ss.close > ss.open ? d + ss.open : d + ss.open - kDay, close = d + ss.close;
        if (start >= open && start < close) {
          day = d;
          ordinal = before + (start - open) / 60;
          return true;
        }
        before += (close - open) / 60;
      }
    }
    return false;
  };
  // the end of the minute with the given place of a day
  auto endOf = [&](uint32_t day, uint32_t ordinal) {
    uint32_t last = 0;
    for (const SimSession& ss : sessions) {
      const uint32_t open = ss.close > ss.open ? day + ss.open : day + ss.open - kDay, close = day + ss.close;
      const uint32_t n = (close - open) / 60;
      if (ordinal < n) return open + ordinal * 60 + 60;
      ordinal -= n;
      last = close;
    }
    return last;
  };
  std::vector<SimBar> out;
  uint64_t current = ~0ull;
  for (const SimBar& b : in) {
    uint32_t day = 0, ordinal = 0;
    const bool inside = b.time >= 60 && place(b.time - 60, day, ordinal);
    const uint64_t key = inside ? (uint64_t(day) << 20 | ordinal / minutes) : (uint64_t(1) << 63 | b.time);
    if (out.empty() || key != current) {
      out.push_back(b);
      if (starts) starts->push_back(b.time - 60);
      if (inside) out.back().time = endOf(day, (ordinal / minutes + 1) * minutes - 1);
      current = key;
      continue;
    }
    SimBar& o = out.back();
    o.high = std::max(o.high, b.high);
    o.low = std::min(o.low, b.low);
    o.close = b.close;
    o.volume += b.volume;
    o.amount += b.amount;
    o.hold = b.hold;
    o.avg = b.avg;
  }
  return out;
}

std::string QuoteServer::KLineBody(const std::string& body) const {
  In in{body};
  const uint16_t period = in.U16();
  const uint16_t market = in.U16();
  const std::string code = in.Text(16);
  const uint8_t mode = in.U8();
  const uint32_t t = in.U32();
  const uint32_t second = in.U32();
  std::vector<SimBar> all;
  std::vector<uint32_t> starts;  // where each bar's time runs from
  const SimMerch* m = market_->Find(market, code);
  if (m) {
    const SimMarket* mk = market_->FindMarket(m->market);
    const std::vector<SimSession> sessions = mk ? mk->sessions : std::vector<SimSession>{};
    // the days before today and today's bar as it stands
    auto days = [&] {
      std::vector<SimBar> v = market_->DayBars(m->index, 0xFFFFFFFFu, 100000);
      const SimBar today = market_->TodayBar(m->index);
      if (today.time && (v.empty() || v.back().time < today.time)) v.push_back(today);
      return v;
    };
    switch (period) {
      case 1:
        all = market_->MinuteBars(m->index, 0xFFFFFFFFu, 100000);
        for (const SimBar& k : all) starts.push_back(k.time - 60);
        break;
      case 2: all = FoldMinutes(market_->MinuteBars(m->index, 0xFFFFFFFFu, 100000), sessions, 5, &starts); break;
      case 3: all = FoldMinutes(market_->MinuteBars(m->index, 0xFFFFFFFFu, 100000), sessions, 60, &starts); break;
      case 10: all = days(); break;
      case 20: all = Fold(days(), 0); break;
      default: break;
    }
    if (starts.empty())
      for (const SimBar& k : all) starts.push_back(k.time);
  }
  std::vector<SimBar> bars;
  if (mode == 0) {
    for (const SimBar& b : all)
      if (b.time >= t && b.time <= second) bars.push_back(b);
  } else if (mode == 2) {  // count before the time, the bar in progress at it among them
    auto end = std::upper_bound(all.begin(), all.end(), t, [](uint32_t v, const SimBar& b) { return v < b.time; });
    if (end != all.end() && starts[static_cast<size_t>(end - all.begin())] < t) ++end;
    const long n = std::min<long>(second, end - all.begin());
    bars.assign(end - n, end);
  } else if (mode == 1) {  // count after the time
    auto from = std::lower_bound(all.begin(), all.end(), t, [](const SimBar& b, uint32_t v) { return b.time < v; });
    const long n = std::min<long>(second, all.end() - from);
    bars.assign(from, from + n);
  }
  QuoteBody b;
  b.U16(market).Field(code, 16).U32(period).Zero(8).U32(static_cast<uint32_t>(bars.size()));
  for (const SimBar& k : bars) PutBar(b, k);
  return b.Str();
}

namespace {

// A sparse finance record: 39-byte head (total and head length, tag, four
// presence masks at 23) and the present slots in order: texts 0 (currency, 8
// bytes), 2 and 3 (latest results and fiscal year, 32), 4 (index membership,
// 20), 1 the reporting unit, 8 total shares, 9 circulating shares, 16 net
// assets per share and the further figures of the file, four bytes each.
// A warrant's record holds its code (slot 0) and its five figures (slots 56-60) instead.
std::string FinanceRecord(const SimFinance& f) {
  if (f.conversionRatio != 0) {
    QuoteBody b;
    b.U16(39 + 8 + 20).U16(39).U16(1).Zero(17).U32(1u).U32(0x1Fu << 24).U32(0).U32(0);
    b.Field(f.code, 8).F32(f.conversionRatio).F32(f.gearing).F32(f.premium).F32(f.outstanding).F32(f.volatility);
    return b.Str();
  }
  std::map<int, float> values = f.slots;
  values.erase(19);
  values[8] = f.totalShares;
  values[9] = f.circulatingShares;
  values[16] = f.netAssetsPerShare;
  uint32_t masks[4] = {(1u << 8) | (1u << 9) | (1u << 16), 0, 0, 0};
  const bool texts = !f.currency.empty() || !f.results.empty() || !f.fiscalYear.empty() || !f.constituent.empty();
  if (texts) masks[0] |= 1u | 4u | 8u | 16u;
  if (f.unit != 0) masks[0] |= 2u;
  for (const auto& [slot, v] : values)
    if (slot >= 5 && slot < 104) masks[slot / 32] |= 1u << (slot % 32);
  QuoteBody fields;
  for (int slot = 0; slot < 104; ++slot) {
    if (!(masks[slot / 32] & (1u << (slot % 32)))) continue;
    switch (slot) {
      case 0: fields.Field(f.currency, 8); break;
      case 1: fields.F32(f.unit); break;
      case 2: fields.Gbk(f.results, 32); break;
      case 3: fields.Gbk(f.fiscalYear, 32); break;
      case 4: fields.Gbk(f.constituent, 20); break;
      default: fields.F32(values[slot]); break;
    }
  }
  QuoteBody b;
  b.U16(static_cast<uint16_t>(39 + fields.Size())).U16(39).U16(1).Zero(17);
  for (uint32_t m : masks) b.U32(m);
  b.Bytes(fields.Str());
  return b.Str();
}

float Figure(uint64_t h, int k) { return static_cast<float>((h >> (k % 48)) % 10000) / 100.f; }

}  // namespace

bool QuoteServer::AnswerStocks(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const QuoteRequest& r = rq.r;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 53: {
      const uint16_t market = rq.in.U16();
      const std::string code = rq.in.Text(16);
      const uint8_t kind = rq.in.U8();
      const uint32_t value = rq.in.U32();
      std::string file;
      const SimMerch* m = mk.Find(market, code);
      if (kind == 1 && financeUnanswered_) return true;
      if (kind == 1) {
        // finance: one sparse record with total and circulating shares and net assets per share
        if (m) file = FinanceRecord(mk.Finance(m->index));
      } else {
        // ex-rights: the market's records (dated inside the walk's days, which begin in 2015)
        QuoteBody w;
        for (const SimExRight& r : mk.ExRights(m ? m->index : 0))
          w.U32(((r.date / 10000) << 20) | ((r.date / 100 % 100) << 16) | ((r.date % 100) << 11) | (9u << 6))
              .U32(r.bonusShares).U32(r.rightsShares).U32(r.rightsPrice).U32(r.cashDividend).U32(r.addShares)
              .U32(0).U32(0).U32(0);
        file = w.Str();
      }
      QuoteBody b;
      b.U16(market).Field(code, 16).U8(kind).U32(value).U32(static_cast<uint32_t>(file.size())).Bytes(file);
      rq.Reply(53, b.Str());
      return true;
    }
    case 153: {
      const uint16_t market = rq.in.U16();
      // an index market counts the members of its first (general) index, a market of stocks its own merchs
      const std::vector<const SimMerch*> merchs = mk.MerchsOf(market);
      std::vector<size_t> counted;
      for (const SimMerch* m : merchs)
        if (counted.empty()) counted = mk.Members(m->index);
      if (counted.empty())
        for (const SimMerch* m : merchs) counted.push_back(m->index);
      uint16_t up = 0, down = 0;
      for (size_t i : counted) {
        const SimQuote q = mk.Quote(i);
        up += q.last > q.prevClose ? 1 : 0;
        down += q.last < q.prevClose ? 1 : 0;
      }
      rq.Reply(153, QuoteBody().U16(market).U16(up).U16(down).Str());
      return true;
    }
    case 207: {
      std::string body;
      for (size_t i : MerchList(r.body, 18)) body += PriceRecord(i, true);
      rq.Reply(207, body);
      return true;
    }
    case 201: {
      const SimMerch* m = rq.MerchAt(r.body, 0, 16);
      if (!m) break;
      rq.Reply(201, Level2Record(*m, mk.Now(), mk.Level2(m->index, 0), mk.Level2(m->index, 1)));
      return true;
    }
    case 152: rq.Reply(152, KLineBody(r.body)); return true;
    case 151: {
      rq.in.U8();
      const SimMerch* m = rq.MerchAt(r.body, 1, 16);
      if (!m) break;
      QuoteBody b;
      PutKey(b, *m);
      b.Zero(8).U32(0);
      for (const SimTick& t : TicksAnswered(r)) PutTick(b, t);
      rq.Reply(151, b.Str());
      return true;
    }
    case 150: case 154: case 1002: {
      const uint16_t market = rq.in.U16();
      const uint8_t sort = rq.in.U8(), desc = rq.in.U8();
      const uint32_t start = rq.in.U32(), count = rq.in.U32();
      QuoteBody b;
      b.U16(market).U8(sort).U8(desc).U32(start).U32(count);
      // a block page ranks the members of the logic block named by id (market 0 for an unknown id)
      std::vector<const SimMerch*> ranked;
      bool block = false;
      if (c == 154)
        for (const LogicBlockEntry& blk : LogicBlocks())
          if (blk.id == market) {
            ranked = mk.Ranked(blk.members, sort, desc != 0);
            block = true;
            break;
          }
      if (!block) ranked = mk.Ranked(c == 154 ? 0 : market, sort, desc != 0);
      for (size_t i = start; i < ranked.size() && i < start + static_cast<size_t>(count); ++i) PutKey(b, *ranked[i]);
      rq.Reply(c, b.Str());
      return true;
    }
    case 1025: {
      const uint16_t market = rq.in.U16();
      const uint8_t sort = rq.in.U8(), desc = rq.in.U8();
      const uint32_t start = rq.in.U32(), count = rq.in.U32();
      const uint8_t period = rq.in.U8();
      QuoteBody b;
      b.U16(market).U8(sort).U8(desc).U32(start).U32(count).U8(period);
      const std::vector<const SimMerch*> ranked = sort >= 101 && sort <= 134
                                                      ? PeriodRanked(sort, period, desc != 0)
                                                      : mk.Ranked(market, sort, desc != 0);
      for (size_t i = start; i < ranked.size() && i < start + static_cast<size_t>(count); ++i) PutKey(b, *ranked[i]);
      rq.Reply(c, b.Str());
      return true;
    }
    case 59: {
      // one window of the list's merchs, sorted as asked; the whole list's size after the keys
      const uint16_t market = rq.in.U16();
      const uint8_t desc = rq.in.U8(), sort = rq.in.U8();
      const uint32_t start = rq.in.U32(), count = rq.in.U32();
      std::vector<const SimMerch*> all = mk.Ranked(market, sort, desc != 0);
      const uint32_t size = static_cast<uint32_t>(all.size());
      const uint32_t n = start < size ? std::min<uint32_t>(count, size - start) : 0;
      QuoteBody b;
      b.U32(market).U32(n);
      for (uint32_t i = 0; i < n; ++i) PutKey(b, *all[start + i]);
      b.U32(size);
      rq.Reply(59, b.Str());
      return true;
    }
    case 1000: {
      QuoteBody b;
      for (size_t at = 0; at + 12 <= r.body.size(); at += 12) {
        const uint16_t market = Le16(r.body.data() + at);
        const std::string code = FieldText(r.body.data() + at + 2, 10);
        const SimMerch* m = mk.Find(market, code);
        const uint8_t s0 = m ? static_cast<uint8_t>(mk.SignalState(m->index, 0)) : 5;
        const uint8_t s1 = m ? static_cast<uint8_t>(mk.SignalState(m->index, 1)) : 5;
        b.Zero(2).U16(market).Field(code, 10).U8(s0).U8(s1);
        for (int v = 0; v < 26; ++v) b.F32(Figure(market * 131 + at, v));
      }
      rq.Reply(1000, b.Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
