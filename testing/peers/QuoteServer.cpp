#include "QuoteServer.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace peers {
namespace {

constexpr uint16_t kTag = 0x0040;
constexpr size_t kHeader = 28;

uint16_t Le16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}
uint32_t Le32(const char* p) { return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16); }

// The text of a fixed field up to its first zero byte.
std::string FieldText(const char* p, size_t width) {
  size_t n = 0;
  while (n < width && p[n]) ++n;
  return std::string(p, n);
}

// A reader over a request body.
struct In {
  const std::string& b;
  size_t pos = 0;
  bool Has(size_t n) const { return pos + n <= b.size(); }
  uint8_t U8() { return Has(1) ? static_cast<uint8_t>(b[pos++]) : 0; }
  uint16_t U16() {
    if (!Has(2)) return 0;
    uint16_t v = Le16(b.data() + pos);
    pos += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return 0;
    uint32_t v = Le32(b.data() + pos);
    pos += 4;
    return v;
  }
  std::string Text(size_t width) {
    if (!Has(width)) return std::string();
    std::string t = FieldText(b.data() + pos, width);
    pos += width;
    return t;
  }
  void Skip(size_t n) { pos = std::min(b.size(), pos + n); }
};

}  // namespace

// ---- QuoteBody ----

QuoteBody& QuoteBody::U8(uint8_t v) {
  b_.push_back(static_cast<char>(v));
  return *this;
}
QuoteBody& QuoteBody::U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
QuoteBody& QuoteBody::U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
QuoteBody& QuoteBody::U64(uint64_t v) { return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }
QuoteBody& QuoteBody::F32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return U32(u);
}
QuoteBody& QuoteBody::F64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  return U64(u);
}
QuoteBody& QuoteBody::Zero(size_t n) {
  b_.append(n, '\0');
  return *this;
}
QuoteBody& QuoteBody::Bytes(const std::string& b) {
  b_ += b;
  return *this;
}
QuoteBody& QuoteBody::Field(const std::string& bytes, size_t width) {
  std::string f = bytes.substr(0, width);
  f.resize(width, '\0');
  b_ += f;
  return *this;
}
QuoteBody& QuoteBody::Gbk(const std::string& utf8, size_t width) { return Field(QuoteServer::ToGbk(utf8), width); }

// ---- packets ----

std::string QuoteServer::Header(uint16_t tag, uint8_t compress, uint32_t uiLen, uint32_t uncompressedLen,
                                uint16_t command, uint32_t serial, uint8_t kind, uint8_t coding,
                                uint32_t headerValue) {
  QuoteBody h;
  h.U16(tag).U8(compress).U8(1).U32(uiLen).U32(uncompressedLen).U16(command).U32(serial).U32(headerValue);
  h.U8(kind).U8(coding).U32(0);
  return h.Str();
}

std::string QuoteServer::Packet(uint16_t command, uint32_t serial, uint8_t kind, const std::string& body, bool zlib,
                                uint32_t headerValue, uint8_t coding) {
  if (!zlib || body.empty())
    return Header(kTag, 0, static_cast<uint32_t>(16 + body.size()), 0, command, serial, kind, coding, headerValue) +
           body;
  uLongf n = compressBound(body.size());
  std::string z(n, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(body.data()), body.size());
  z.resize(n);
  return Header(kTag, 1, static_cast<uint32_t>(16 + z.size()), static_cast<uint32_t>(16 + body.size()), command,
                serial, kind, coding, headerValue) +
         z;
}

std::string QuoteServer::ZlibPacket(uint16_t command, uint32_t serial, uint8_t kind, const std::string& body,
                                    uint32_t uncompressedLen) {
  uLongf n = compressBound(body.size());
  std::string z(n, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(body.data()), body.size());
  z.resize(n);
  return Header(kTag, 1, static_cast<uint32_t>(16 + z.size()), uncompressedLen, command, serial, kind, 1) + z;
}

bool QuoteServer::ParseRequest(const std::string& p, QuoteRequest& r) {
  if (p.size() < kHeader || Le16(p.data()) != kTag) return false;
  const uint32_t len = Le32(p.data() + 4);
  if (len < 16 || p.size() < len + 12) return false;
  r.compress = static_cast<uint8_t>(p[2]);
  r.version = static_cast<uint8_t>(p[3]);
  r.command = Le16(p.data() + 12);
  r.serial = Le32(p.data() + 14);
  r.headerValue = Le32(p.data() + 18);
  r.kind = static_cast<uint8_t>(p[22]);
  r.coding = static_cast<uint8_t>(p[23]);
  r.body = p.substr(kHeader, len - 16);
  r.raw = p.substr(0, len + 12);
  return true;
}

std::string QuoteServer::ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t oLeft = out.size();
  iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  out.resize(out.size() - oLeft);
  return out;
}

std::string QuoteServer::ErrorBody(uint32_t code, const std::string& utf8Text) {
  const std::string t = ToGbk(utf8Text);
  QuoteBody b;
  b.U32(code).U32(0).U32(static_cast<uint32_t>(t.size())).Bytes(t);
  return b.Str();
}

std::string QuoteServer::KickOutBody(uint32_t user, uint32_t session, uint32_t product, const std::string& utf8Reason) {
  const std::string t = ToGbk(utf8Reason);
  QuoteBody b;
  b.U32(user).U32(session).U32(product).U32(static_cast<uint32_t>(t.size())).Bytes(t);
  return b.Str();
}

// ---- server ----

QuoteServer::QuoteServer(uint64_t seed, QuoteMarket::Layout layout, QuoteMarket::Moment moment)
    : market_(new QuoteMarket(seed, layout, moment)) {
  if (layout == QuoteMarket::Layout::Exchange) {
    market_->AddOptionMarkets();
    market_->AddEastbayWarrants();
  }
}

std::string QuoteServer::LogicBlockFile() const { return ToGbk(LogicBlockText()); }

std::string QuoteServer::LogicBlockText() const {
  if (market_->GetLayout() != QuoteMarket::Layout::Exchange) {
    // collections with ids, blocks with and without, a merch in two blocks, a code of no market
    std::string text =
        "[行业板块|801]\n"
        "金融|8101=0:600000,0:600001,1000:000001\n"
        "制造|8102=0:600001,0:600002,0:999999\n"
        "[概念板块|802]\n"
        "新材料=1000:000002,0:600003\n";
    auto range = [](int from, int to) {
      std::string list;
      for (int i = from; i < to; ++i) list += (list.empty() ? "0:" : ",0:") + std::to_string(600000 + i);
      return list;
    };
    text += "[大单板块|76]\n沪市精选|7601=" + range(0, 40) + "\n沪市其他|7602=" + range(40, 60) + "\n";
    return text;
  }
  auto codes = [&](std::initializer_list<uint16_t> markets) {
    std::string list;
    for (uint16_t id : markets)
      for (const SimMerch* m : market_->MerchsOf(id))
        list += (list.empty() ? "" : ",") + std::to_string(id) + ":" + m->code;
    return list;
  };
  std::string text = "[市场分类|2]\n";
  // clang-format off
  const struct { const char* name; int id; std::initializer_list<uint16_t> markets; } classes[] = {
    {"东南A股", 2000, {1, 3, 1001, 1004, 1008}}, {"东湾B股", 2001, {2}},   {"港股主板", 2002, {2002}},
    {"东湾A股", 2003, {1}},                      {"南岸A股", 2004, {1001}}, {"南岸中小", 2005, {1004}},
    {"南岸创业", 2006, {1008}},                  {"东南B股", 2007, {2, 1002}}, {"港股权证", 2010, {2004, 2007}},
    {"南岸B股", 2012, {1002}},                   {"东南债券", 2018, {5, 1006}}, {"东南基金", 2019, {4, 1009}},
    {"东湾科创", 2020, {3}},
  };
  // clang-format on
  for (const auto& c : classes)
    text += std::string(c.name) + "|" + std::to_string(c.id) + "=" + codes(c.markets) + "\n";
  const std::vector<const SimMerch*> a = market_->MerchsOf(1), b = market_->MerchsOf(1001);
  auto pick = [&](size_t from, size_t step) {
    std::string list;
    for (size_t i = from; i < a.size() && i < b.size(); i += step)
      list += (list.empty() ? "" : ",") + std::string("1:") + a[i]->code + ",1001:" + b[i]->code;
    return list;
  };
  // every stock of the A and B markets in one industry, read from its name's tail
  // clang-format off
  const struct { const char* name; int id; std::initializer_list<const char*> tails; } industries[] = {
    {"金融", 8101, {"银行", "证券"}}, {"制造", 8102, {"汽车", "钢铁", "化工"}}, {"能源", 8103, {"能源", "电力"}},
    {"科技", 8104, {"科技"}},         {"地产", 8105, {"地产"}},                 {"医药", 8106, {"医药"}},
  };
  // clang-format on
  text += "[行业板块|801]\n";
  for (const auto& ind : industries) {
    std::string list;
    for (uint16_t id : {1, 2, 3, 1001, 1002, 1004, 1008})
      for (const SimMerch* m : market_->MerchsOf(id))
        for (const char* tail : ind.tails)
          if (m->kind == SimKind::Stock && m->name.find(tail) != std::string::npos) {
            list += (list.empty() ? "" : ",") + std::to_string(id) + ":" + m->code;
            break;
          }
    text += std::string(ind.name) + "|" + std::to_string(ind.id) + "=" + list + "\n";
  }
  text += "[概念板块|802]\n新材料|8201=" + pick(2, 6) + "\n数字经济|8202=" + pick(4, 8) + "\n";
  text += "[地区板块|4]\n东岸|401=" + pick(5, 4) + "\n南岸|402=" + pick(6, 5) + "\n";
  text += "[风格板块|5]\n大盘|501=" + pick(0, 3) + "\n小盘|502=" + pick(1, 4) + "\n";
  // the Hong Kong blocks of the market statistics: the indices' members with the styles, the main
  // board with the big-order blocks (ids 76xx)
  std::string hongKong76;
  for (const QuoteMarket::HongKongBlock& blk : market_->HongKongBlocks()) {
    std::string list;
    for (const SimMerch* m : blk.members) list += (list.empty() ? "" : ",") + std::to_string(m->market) + ":" + m->code;
    (blk.id / 100 == 76 ? hongKong76 : text) += blk.name + "|" + std::to_string(blk.id) + "=" + list + "\n";
  }
  auto first = [&](uint16_t market, size_t from, size_t to) {
    const std::vector<const SimMerch*> all = market_->MerchsOf(market);
    std::string list;
    for (size_t i = from; i < to && i < all.size(); ++i)
      list += (list.empty() ? "" : ",") + std::to_string(market) + ":" + all[i]->code;
    return list;
  };
  text += "[大单板块|76]\n东湾精选|7601=" + first(1, 0, 40) + "\n东湾其他|7602=" + first(1, 40, 60) + "\n";
  text += "南岸精选|7603=" + first(1001, 0, 40) + "\n南岸其他|7604=" + first(1001, 40, 60) + "\n";
  text += "科创精选|7605=" + first(3, 0, 16) + "\n中小精选|7606=" + first(1004, 0, 20) + "\n";
  text += "创业精选|7607=" + first(1008, 0, 20) + "\n东湾B股精选|7608=" + first(2, 0, 12) + "\n";
  text += "南岸B股精选|7609=" + first(1002, 0, 12) + "\n" + hongKong76;
  return text;
}

std::vector<QuoteServer::LogicBlockEntry> QuoteServer::LogicBlocks() const {
  std::vector<LogicBlockEntry> out;
  const std::string text = LogicBlockText();
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t eq = line.find('='), bar = line.find('|');
    if (line.empty() || line[0] == '[' || eq == std::string::npos || bar == std::string::npos || bar > eq) continue;
    LogicBlockEntry b;
    b.name = line.substr(0, bar);
    b.id = std::atoi(line.substr(bar + 1, eq - bar - 1).c_str());
    size_t from = eq + 1;
    while (from < line.size()) {
      size_t comma = line.find(',', from);
      if (comma == std::string::npos) comma = line.size();
      const std::string item = line.substr(from, comma - from);
      from = comma + 1;
      const size_t colon = item.find(':');
      if (colon == std::string::npos) continue;
      if (const SimMerch* m = market_->Find(static_cast<uint16_t>(std::atoi(item.c_str())), item.substr(colon + 1)))
        b.members.push_back(m);
    }
    if (b.id > 0) out.push_back(std::move(b));
  }
  return out;
}

std::string QuoteServer::LogicBlockRecord(const LogicBlockEntry& blk) const {
  float sum = 0.f, best = -1e9f, amount = 0.f, volume = 0.f;
  uint32_t up = 0, down = 0;
  std::string leader;
  for (const SimMerch* m : blk.members) {
    const SimQuote q = market_->Quote(m->index);
    const float rise = q.prevClose > 0 && q.last > 0 ? (q.last - q.prevClose) / q.prevClose * 100.f : 0.f;
    sum += rise;
    up += rise > 0;
    down += rise < 0;
    amount += q.amount;
    volume += q.volumeTotal;
    if (rise > best) best = rise, leader = m->name;
  }
  const float n = blk.members.empty() ? 1.f : static_cast<float>(blk.members.size());
  QuoteBody b;
  b.U16(60).I16(static_cast<int16_t>(blk.id)).Gbk(leader, 20);
  b.F32(sum / n).F32(blk.members.empty() ? 0.f : best).F32(sum / n / 2).F32(sum / n * 3).F32(sum / n * 5);
  b.U32(up).U32(down).F32(amount).F32(volume);
  return b.Str();
}

void QuoteServer::IgnoreCommand(uint16_t command, bool ignore) {
  std::lock_guard<std::mutex> g(state_);
  if (ignore)
    ignored_.insert(command);
  else
    ignored_.erase(command);
}

void QuoteServer::SetResponder(Responder r) {
  std::lock_guard<std::mutex> g(state_);
  responder_ = std::move(r);
}

void QuoteServer::Push(const std::string& packet) {
  ForEachConnection([&](Connection& c) { c.Send(packet); });
}

void QuoteServer::PushRaw(const std::string& bytes) {
  ForEachConnection([&](Connection& c) { c.SendRaw(bytes); });
}

std::vector<QuoteRequest> QuoteServer::Requests() const {
  std::lock_guard<std::mutex> g(state_);
  return requests_;
}

std::vector<QuoteRequest> QuoteServer::RequestsOf(uint16_t command) const {
  std::lock_guard<std::mutex> g(state_);
  std::vector<QuoteRequest> v;
  for (const QuoteRequest& r : requests_)
    if (r.command == command) v.push_back(r);
  return v;
}

int QuoteServer::RequestCount(uint16_t command) const {
  std::lock_guard<std::mutex> g(state_);
  int n = 0;
  for (const QuoteRequest& r : requests_) n += r.command == command ? 1 : 0;
  return n;
}

std::set<size_t> QuoteServer::PriceRegistrations(int connection) const {
  std::lock_guard<std::mutex> g(state_);
  auto it = registry_.find(connection);
  return it == registry_.end() ? std::set<size_t>() : it->second.price;
}

std::set<size_t> QuoteServer::TickRegistrations(int connection) const {
  std::lock_guard<std::mutex> g(state_);
  auto it = registry_.find(connection);
  return it == registry_.end() ? std::set<size_t>() : it->second.tick;
}

std::set<size_t> QuoteServer::Level2Registrations(int connection) const {
  std::lock_guard<std::mutex> g(state_);
  auto it = registry_.find(connection);
  return it == registry_.end() ? std::set<size_t>() : it->second.level2;
}

void QuoteServer::Serve(Connection& c) {
  std::string buf;
  while (!Stopping() && c.Open()) {
    if (!c.ReadSome(buf, 50)) break;
    for (;;) {
      if (buf.size() < kHeader) break;
      if (Le16(buf.data()) != kTag) return;  // a broken client stream: hang up
      const uint32_t len = Le32(buf.data() + 4);
      if (len < 16 || len > 0x1400000) return;
      if (buf.size() < len + 12) break;
      QuoteRequest r;
      ParseRequest(buf.substr(0, len + 12), r);
      buf.erase(0, len + 12);
      r.connection = c.Index();
      Responder responder;
      bool ignored;
      {
        std::lock_guard<std::mutex> g(state_);
        requests_.push_back(r);
        ignored = ignored_.count(r.command) != 0;
        responder = responder_;
      }
      if (ignored) continue;
      std::vector<std::string> packets;
      if (!(responder && responder(r, packets))) Answer(r, packets);
      for (const std::string& p : packets)
        if (!c.Send(p)) return;
    }
  }
  std::lock_guard<std::mutex> g(state_);
  registry_.erase(c.Index());
}

std::string QuoteServer::Answered(uint16_t command, uint32_t serial, const std::string& body) const {
  return Packet(command, serial, 1, body, compress_);
}

std::vector<size_t> QuoteServer::MerchList(const std::string& body, size_t recordSize) const {
  std::vector<size_t> v;
  for (size_t at = 0; at + recordSize <= body.size(); at += recordSize) {
    const uint16_t market = Le16(body.data() + at);
    const SimMerch* m = market_->Find(market, FieldText(body.data() + at + 2, 16));
    if (m) v.push_back(m->index);
  }
  return v;
}

// ---- bodies from the market ----

std::vector<uint32_t> QuoteServer::Calendar() const {
  std::vector<uint32_t> days = market_->RecentTradingDays();
  for (uint32_t d = market_->Today() + 86400, added = 0; added < kCalendarAhead; d += 86400) {
    const uint32_t weekday = (d / 86400 + 4) % 7;  // 0 Sunday
    if (weekday == 0 || weekday == 6) continue;
    days.push_back(d);
    days.erase(days.begin());  // the record holds twelve days
    ++added;
  }
  return days;
}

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

std::string QuoteServer::MarketInfoBody(const std::vector<uint16_t>& ids) const {
  QuoteBody b;
  const std::vector<uint32_t> days = Calendar();
  for (const SimMarket& m : market_->Markets()) {
    if (std::find(ids.begin(), ids.end(), m.id) == ids.end() &&
        std::find(ids.begin(), ids.end(), 0xFFFF) == ids.end())
      continue;
    QuoteBody r;
    r.U16(m.id).U8(m.reportType).I8(m.zone).U32(m.dayStart).U32(m.dayEnd);
    // the calendar goes newest first and at noon: the client sorts it and keeps midnights
    for (auto it = days.rbegin(); it != days.rend(); ++it) r.U32(*it + 43200);
    r.Field(m.code, 16).Field(m.enName, 20).Gbk(m.name, 20).U16(m.volumeUnit);
    r.U8(static_cast<uint8_t>(m.sessions.size()));
    for (const SimSession& s : m.sessions) r.U32(s.open).U32(s.close);
    b.U16(static_cast<uint16_t>(3 + r.Size())).U8(0).Bytes(r.Str());
  }
  return b.Str();
}

std::string QuoteServer::AHTableBody() const {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AH>\n";
  auto pair = [&](int am, const std::string& a, int hm, const std::string& h) {
    x += "<s am=\"" + std::to_string(am) + "\" a=\"" + a + "\" hm=\"" + std::to_string(hm) + "\" h=\"" + h + "\"/>\n";
  };
  // the A shares' and the Hong Kong main board's markets of the layout
  const bool exchange = market_->GetLayout() == QuoteMarket::Layout::Exchange;
  const int am = exchange ? 1 : 0, hm = exchange ? 2002 : 3000;
  char a[8], h[8];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(a, sizeof a, "%06d", 600000 + i);
    std::snprintf(h, sizeof h, "%05d", 1 + i);
    pair(am, a, hm, h);
  }
  pair(am, "600000", hm, "00020");
  pair(am, "699999", hm, "00030");
  pair(am, "699998", hm, "99998");
  return x + "</AH>\n";
}

std::string QuoteServer::MerchInfoBody(const std::vector<uint16_t>& ids) const {
  QuoteBody b;
  for (uint16_t id : ids)
    for (const SimMerch* m : market_->MerchsOf(id)) {
      // present: trade code (0), names (1, 2, 5), decimals (7), kind (8), base price (9), timetable (20, 21)
      // contract terms (futures and options of a class): expiry (10), underlying (12), class code (13),
      // strike (17), option kind (18)
      // Hong Kong listings: currency (14), spread key (15), lot (16), finance-report kind (19)
      const bool terms = !m->classCode.empty() || !m->underlying.empty();
      const bool listing = m->lotSize != 0;
      const uint32_t mask = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 5) | (1u << 7) | (1u << 8) | (1u << 9) |
                            (1u << 20) | (1u << 21) |
                            (terms ? (1u << 10) | (1u << 12) | (1u << 13) | (1u << 17) | (1u << 18) : 0u) |
                            (listing ? (1u << 14) | (1u << 15) | (1u << 16) | (1u << 19) : 0u);
      QuoteBody f;
      f.Field(m->code, 16).Gbk(m->name, 20).Gbk(m->shortName, 20).Field(m->enName, 20).U8(m->decimals);
      // bits 256, 512, 1024: a Hong Kong merch with broker queues, taking part in VCM, in the closing auction
      const uint32_t kind = static_cast<uint32_t>(m->kind) | m->flags;
      f.U32(kind).U32(static_cast<uint32_t>(m->basePrice * 10000.f + 0.5f));
      if (terms) f.U32(m->expiry).Field(m->underlying, 8).Field(m->classCode, 8);
      if (listing) f.Field(m->currency, 8).Field(m->spreadKey, 8).U32(m->lotSize);
      if (terms) f.F32(m->strike).Field(m->optionKind, 16);
      if (listing) f.U8(m->financeKind);
      f.U32(m->kind == SimKind::Future ? 7 : 0).U16(m->kind == SimKind::Future ? 1 : 0);
      QuoteBody rec;
      rec.U16(static_cast<uint16_t>(30 + f.Size())).U16(30).U16(m->market).Field(m->code, 16).U32(mask).U32(0);
      b.Bytes(rec.Str()).Bytes(f.Str());
    }
  return b.Str();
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
  // a stock's volume ratio, inner and outer volume, P/E and turnover move with its trades
  if (m.kind == SimKind::Stock)
    for (int b : {15, 16, 17, 23, 24, 113}) set(b);
  if (hk) {
    for (int b : {16, 17, 29}) set(b);
    if (full)
      for (int b : {23, 24, 30, 31}) set(b);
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
// of its last minute; a bar outside the sessions starts a bar of its own.
std::vector<SimBar> FoldMinutes(const std::vector<SimBar>& in, const std::vector<SimSession>& sessions,
                                uint32_t minutes) {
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
  const SimMerch* m = market_->Find(market, code);
  if (m) {
    const SimMarket* mk = market_->FindMarket(m->market);
    const std::vector<SimSession> sessions = mk ? mk->sessions : std::vector<SimSession>{};
    switch (period) {
      case 1: all = market_->MinuteBars(m->index, 0xFFFFFFFFu, 100000); break;
      case 2: all = FoldMinutes(market_->MinuteBars(m->index, 0xFFFFFFFFu, 100000), sessions, 5); break;
      case 3: all = FoldMinutes(market_->MinuteBars(m->index, 0xFFFFFFFFu, 100000), sessions, 60); break;
      case 10: all = market_->DayBars(m->index, 0xFFFFFFFFu, 100000); break;
      case 20: all = Fold(market_->DayBars(m->index, 0xFFFFFFFFu, 100000), 0); break;
      default: break;
    }
  }
  std::vector<SimBar> bars;
  if (mode == 0) {
    for (const SimBar& b : all)
      if (b.time >= t && b.time <= second) bars.push_back(b);
  } else if (mode == 2) {  // count before the time
    auto end = std::upper_bound(all.begin(), all.end(), t, [](uint32_t v, const SimBar& b) { return v < b.time; });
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

// ---- answers ----

namespace {

void PutKey(QuoteBody& b, const SimMerch& m, size_t codeWidth = 16) { b.U16(m.market).Field(m.code, codeWidth); }

void PutTick(QuoteBody& b, const SimTick& t) {
  b.U32(t.time).U16(static_cast<uint16_t>((t.ms << 6) | (t.number & 0x3F))).U8(t.kind);
  b.F32(t.price).F32(t.volume).F32(t.amount).F32(t.hold).U8(t.direction);
}

// A level-2 record: head with its length, then the bid and the ask items.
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

std::string Level2Record(const SimMerch& m, uint32_t time, const std::vector<SimQueueItem>& bid,
                         const std::vector<SimQueueItem>& ask) {
  QuoteBody b;
  b.U16(static_cast<uint16_t>(45 + 3 * (bid.size() + ask.size()))).U16(m.market).Field(m.code, 16).U32(time);
  b.U16(3).Zero(16).U8(3).U8(static_cast<uint8_t>(bid.size())).U8(static_cast<uint8_t>(ask.size()));
  for (const SimQueueItem& i : bid) b.U16(i.broker).U8(i.kind);
  for (const SimQueueItem& i : ask) b.U16(i.broker).U8(i.kind);
  return b.Str();
}

// A market's figures of a minute (48 bytes): the lead, long and short strength, the members'
// volume and amount; the rising, falling, unchanged and all members; four figures unused.
void PutGeneral(QuoteBody& b, const QuoteMarket::SimGeneral& g) {
  b.U32(g.time).F32(g.lead).F32(g.buy).F32(g.sell).F32(g.volume).F32(g.amount);
  b.U16(g.rise).U16(g.fall).U16(g.even).U16(g.count).Zero(16);
}

float Figure(uint64_t h, int k) { return static_cast<float>((h >> (k % 48)) % 10000) / 100.f; }

}  // namespace

bool QuoteServer::Answer(const QuoteRequest& r, std::vector<std::string>& out) {
  In in{r.body};
  const uint32_t s = r.serial;
  QuoteMarket& mk = *market_;
  auto reply = [&](uint16_t cmd, const std::string& body) { out.push_back(Answered(cmd, s, body)); };
  auto four = [&](uint16_t cmd) { reply(cmd, QuoteBody().U32(0).Str()); };
  auto flag = [&](uint16_t cmd) { reply(cmd, QuoteBody().U8(1).Str()); };
  auto merchAt = [&](const std::string& b, size_t at, size_t width) -> const SimMerch* {
    if (at + 2 + width > b.size()) return nullptr;
    return mk.Find(Le16(b.data() + at), FieldText(b.data() + at + 2, width));
  };
  const uint16_t c = r.command;
  switch (c) {
    case 2:  // authentication
      if (authMode_ == static_cast<int>(AuthMode::Silent)) return true;
      if (authMode_ == static_cast<int>(AuthMode::Error30)) {
        reply(300, ErrorBody(30, "认证失败"));
        return true;
      }
      reply(2, QuoteBody().U32(kSession).U32(authWord_.load()).Zero(4).Str());
      return true;
    case 1: reply(1, QuoteBody().U32(1).Str()); return true;
    case 61: reply(61, QuoteBody().U32(4321).Str()); return true;
    case 400: reply(400, r.body.substr(0, 8)); return true;
    case 350: case 351: reply(c, QuoteBody().U32(0).Str()); return true;
    case 352: {
      const uint32_t type = in.U32();
      const std::string data = "user-data-" + std::to_string(type);
      reply(352, QuoteBody().U32(type).Zero(16).U32(static_cast<uint32_t>(data.size())).Bytes(data).Str());
      return true;
    }
    case 353: {
      const uint32_t org = in.U32(), type = in.U32();
      const std::string data = "org-" + std::to_string(org) + "-" + std::to_string(type);
      reply(353, QuoteBody().U32(type).U32(org).Zero(16).U32(static_cast<uint32_t>(data.size())).Bytes(data).Str());
      return true;
    }
    case 50: {
      std::vector<uint16_t> ids;
      for (size_t at = 0; at + 3 <= r.body.size(); at += 3) ids.push_back(Le16(r.body.data() + at));
      reply(50, MarketInfoBody(ids));
      return true;
    }
    case 51: {
      std::vector<uint16_t> ids;
      for (size_t at = 0; at + 18 <= r.body.size(); at += 18) ids.push_back(Le16(r.body.data() + at));
      reply(51, MerchInfoBody(ids));
      return true;
    }
    case 52: {
      // the breed's seats as "number,name,English name" lines
      const uint16_t a = in.U16(), b = in.U16();
      in.U32();
      std::string text;
      const std::vector<SimBroker> brokers = mk.Brokers(a);
      for (const SimBroker& br : brokers) text += std::to_string(br.number) + "," + br.name + "," + br.enName + "\n";
      const std::string file = ToGbk(text);
      reply(52, QuoteBody().U16(a).U16(b).U32(static_cast<uint32_t>(brokers.size())).Zero(16)
                    .U32(static_cast<uint32_t>(file.size())).Bytes(file).Str());
      return true;
    }
    case 53: {
      const uint16_t market = in.U16();
      const std::string code = in.Text(16);
      const uint8_t kind = in.U8();
      const uint32_t value = in.U32();
      std::string file;
      const SimMerch* m = mk.Find(market, code);
      if (kind == 1 && financeUnanswered_) return true;
      if (kind == 1) {
        // finance: one sparse record with total and circulating shares and net assets per share
        if (m) file = FinanceRecord(mk.Finance(m->index));
      } else {
        // ex-rights: two records well before the simulated days (a bonus of one share in ten in 2019 and a
        // cash dividend of 2.000 per ten shares in 2020), so the bars served keep their prices when adjusted
        auto when = [](uint32_t y, uint32_t mo, uint32_t d) { return (y << 20) | (mo << 16) | (d << 11) | (9u << 6); };
        QuoteBody w;
        w.U32(when(2019, 6, 14)).U32(10000).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
        w.U32(when(2020, 7, 1)).U32(0).U32(0).U32(0).U32(2000).U32(0).U32(0).U32(0).U32(0);
        file = w.Str();
      }
      QuoteBody b;
      b.U16(market).Field(code, 16).U8(kind).U32(value).U32(static_cast<uint32_t>(file.size())).Bytes(file);
      reply(53, b.Str());
      return true;
    }
    case 54: {
      const std::string file = LogicBlockFile();
      reply(54, QuoteBody().U32(0).U32(static_cast<uint32_t>(file.size())).Bytes(file).Str());
      return true;
    }
    case 153: {
      const uint16_t market = in.U16();
      uint16_t up = 0, down = 0;
      for (const SimMerch* m : mk.MerchsOf(market)) {
        const SimQuote q = mk.Quote(m->index);
        up += q.last > q.prevClose ? 1 : 0;
        down += q.last < q.prevClose ? 1 : 0;
      }
      reply(153, QuoteBody().U16(market).U16(up).U16(down).Str());
      return true;
    }
    case 55: {
      QuoteBody b;
      b.U16(in.U16()).Zero(16).U16(1).Zero(2).Field("HKSP", 16).U32(1).U16(3);
      b.U32(0).U32(1).U32(1000).U32(5).U32(10000).U32(10);
      reply(55, b.Str());
      return true;
    }
    case 56: reply(56, AHTableBody()); return true;
    case 57: {
      QuoteBody b;
      b.U32(7).Zero(8).U8(2);
      b.U8(1).U32(73800).U32(55800).U8(2).Zero(8).U32(75600).U32(9000).U32(32400).U32(36900);
      b.U8(9).U32(32400).U32(55800).U8(1).Zero(8).U32(34200).U32(41400);
      reply(57, b.Str());
      return true;
    }
    case 207: {
      std::string body;
      for (size_t i : MerchList(r.body, 18)) body += PriceRecord(i, true);
      reply(207, body);
      return true;
    }
    case 206: four(206); return true;
    case 201: {
      const SimMerch* m = merchAt(r.body, 0, 16);
      if (!m) break;
      reply(201, Level2Record(*m, mk.Now(), mk.Level2(m->index, 0), mk.Level2(m->index, 1)));
      return true;
    }
    case 152: reply(152, KLineBody(r.body)); return true;
    case 151: {
      in.U8();
      const SimMerch* m = merchAt(r.body, 1, 16);
      if (!m) break;
      QuoteBody b;
      PutKey(b, *m);
      b.Zero(8).U32(0);
      for (const SimTick& t : TicksAnswered(r)) PutTick(b, t);
      reply(151, b.Str());
      return true;
    }
    case 150: case 154: case 1002: {
      const uint16_t market = in.U16();
      const uint8_t sort = in.U8(), desc = in.U8();
      const uint32_t start = in.U32(), count = in.U32();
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
      reply(c, b.Str());
      return true;
    }
    case 1025: {
      const uint16_t market = in.U16();
      const uint8_t sort = in.U8(), desc = in.U8();
      const uint32_t start = in.U32(), count = in.U32();
      const uint8_t period = in.U8();
      QuoteBody b;
      b.U16(market).U8(sort).U8(desc).U32(start).U32(count).U8(period);
      const std::vector<const SimMerch*> ranked = sort >= 101 && sort <= 134
                                                      ? PeriodRanked(sort, period, desc != 0)
                                                      : mk.Ranked(market, sort, desc != 0);
      for (size_t i = start; i < ranked.size() && i < start + static_cast<size_t>(count); ++i) PutKey(b, *ranked[i]);
      reply(c, b.Str());
      return true;
    }
    case 59: {
      // one window of the list's merchs, sorted as asked; the whole list's size after the keys
      const uint16_t market = in.U16();
      const uint8_t desc = in.U8(), sort = in.U8();
      const uint32_t start = in.U32(), count = in.U32();
      std::vector<const SimMerch*> all = mk.Ranked(market, sort, desc != 0);
      const uint32_t size = static_cast<uint32_t>(all.size());
      const uint32_t n = start < size ? std::min<uint32_t>(count, size - start) : 0;
      QuoteBody b;
      b.U32(market).U32(n);
      for (uint32_t i = 0; i < n; ++i) PutKey(b, *all[start + i]);
      b.U32(size);
      reply(59, b.Str());
      return true;
    }
    case 202: case 203: case 204: {
      std::vector<size_t> merchs = MerchList(r.body, c == 204 ? 19 : 18);
      std::lock_guard<std::mutex> g(state_);
      Registry& reg = registry_[r.connection];
      std::set<size_t>& set = c == 202 ? reg.price : c == 203 ? reg.level2 : reg.tick;
      set.insert(merchs.begin(), merchs.end());
      out.push_back(Answered(c, s, QuoteBody().U32(0).Str()));
      return true;
    }
    case 205: {
      {
        std::lock_guard<std::mutex> g(state_);
        Registry& reg = registry_[r.connection];
        for (size_t at = 0; at + 19 <= r.body.size(); at += 19) {
          const SimMerch* m = merchAt(r.body, at, 16);
          const uint8_t kinds = cancelWhole_ ? 0xFF : static_cast<uint8_t>(r.body[at + 18]);
          if (!m) continue;
          if (kinds & 2) reg.price.erase(m->index);
          if (kinds & 1) reg.tick.erase(m->index);
          if (kinds & 4) reg.level2.erase(m->index);
        }
      }
      four(205);
      return true;
    }
    case 208: {
      const SimMerch* m = merchAt(r.body, 0, 16);
      if (!m) break;
      QuoteBody b;
      b.Zero(2).U32(m->market).Field(m->code, 16).F64(mk.Now() + 0.75).I16(7).Zero(16).U8(2).U8(1);
      b.U16(100).U16(3).F32(mk.Quote(m->index).bid[0].price).U16(200).U16(1).F32(mk.Quote(m->index).bid[1].price);
      b.U16(300).U16(2).F32(mk.Quote(m->index).ask[0].price);
      reply(208, b.Str());
      return true;
    }
    case 155: {
      const SimMerch* m = merchAt(r.body, 0, 16);
      if (!m) break;
      std::vector<const SimMerch*> all = mk.MerchsOf(m->market);
      // a Hong Kong main-board stock links three warrants; a warrant links its stock first
      std::vector<const SimMerch*> links;
      // (and two bull or bear certificates)
      const std::vector<const SimMerch*> warrants = mk.MerchsOf(2004), stocks = mk.MerchsOf(2002),
                                         cbbcs = mk.MerchsOf(2007);
      const std::vector<const SimMerch*>& from = m->market == 2002 && !warrants.empty() ? warrants : all;
      if (m->market == 2004 && !stocks.empty()) links.push_back(stocks[m->index % stocks.size()]);
      // an Eastbay share links the warrants written over it; such a warrant its share first
      const bool eastbay = mk.GetLayout() == QuoteMarket::Layout::Exchange && (m->market == 1 || m->market == 6);
      if (const SimMerch* share = eastbay && m->market == 6 ? mk.Find(1, m->underlying) : nullptr)
        links.push_back(share);
      if (eastbay)
        for (const SimMerch* w : mk.MerchsOf(6))
          if (w->underlying == (m->market == 1 ? m->code : m->underlying) && w != m) links.push_back(w);
      if (!eastbay || m->market == 1)
        for (size_t k = 1; k <= 3; ++k) links.push_back(from[(m->index + k) % from.size()]);
      if (m->market == 2002 && !cbbcs.empty())
        for (size_t k = 0; k < 2; ++k) links.push_back(cbbcs[(m->index + k) % cbbcs.size()]);
      QuoteBody b;
      PutKey(b, *m);
      b.Zero(16).U16(static_cast<uint16_t>(links.size()));
      for (const SimMerch* l : links) PutKey(b, *l);
      reply(155, b.Str());
      return true;
    }
    case 156: case 157: {
      const SimMerch* m = merchAt(r.body, 0, 16);
      if (!m) break;
      const std::string text = ToGbk((c == 156 ? "公告: " : "简介: ") + m->name);
      QuoteBody b;
      PutKey(b, *m);
      if (c == 156)
        b.F64(mk.Now()).I16(1);
      else
        b.Zero(16);
      b.U32(static_cast<uint32_t>(text.size())).Bytes(text);
      reply(c, b.Str());
      return true;
    }
    case 209: {
      const SimMerch* m = merchAt(r.body, 0, 16);
      if (!m) break;
      QuoteBody b;
      PutKey(b, *m);
      const std::vector<QuoteMarket::SimBrokerGroup> groups = mk.BrokerInOut(m->index);
      b.Zero(16).U8(static_cast<uint8_t>(groups.size()));
      for (const QuoteMarket::SimBrokerGroup& g : groups) {
        b.Zero(2).U8(g.kind).U16(static_cast<uint16_t>(g.items.size())).Zero(16);
        for (const QuoteMarket::SimBrokerIO& it : g.items) b.U16(it.broker).F32(it.bought).F32(it.sold);
      }
      reply(209, b.Str());
      return true;
    }
    case 210: {
      // the brokers asked, then the markets; the answer lists the stocks of the
      // first broker in the first market (2002 when none is named), bid side first
      in.Skip(16);
      const uint8_t n1 = in.U8(), n2 = in.U8();
      std::vector<uint16_t> first, second;
      for (uint8_t i = 0; i < n1; ++i) first.push_back(in.U16());
      for (uint8_t i = 0; i < n2; ++i) second.push_back(in.U16());
      const uint16_t broker = first.empty() ? 0 : first[0];
      const uint16_t market = second.empty() ? 2002 : second[0];
      QuoteBody items;
      uint16_t rows[2] = {0, 0};
      for (int side = 0; side < 2; ++side)
        for (const auto& [m, n] : mk.BrokerStocks(broker, market, side)) {
          items.U8(0).U8(static_cast<uint8_t>(n)).U16(m->market).Field(m->code, 16);
          ++rows[side];
        }
      reply(210, QuoteBody().U16(broker).U16(market).Zero(16).U16(rows[0]).U16(rows[1]).Bytes(items.Str()).Str());
      return true;
    }
    case 2000: {
      const uint16_t market = in.U16();
      const std::vector<QuoteMarket::SimGeneral> all = mk.General(market);
      QuoteBody b;
      b.U16(market).U16(static_cast<uint16_t>(all.size())).U16(48);
      for (const QuoteMarket::SimGeneral& g : all) PutGeneral(b, g);
      reply(2000, b.Str());
      return true;
    }
    case 2001: {
      QuoteBody b;
      b.Zero(2).U16(in.U16());
      for (int v = 0; v < 7; ++v) b.F32(1000.f * (v + 1));
      reply(2001, b.Str());
      return true;
    }
    case 2003: {
      // the call auction of the day: a record a minute from 09:00 up to the
      // 09:30 open, and one a second after it (kinds '0', '1', '2' in turn)
      const uint16_t market = in.U16();
      const std::string code = in.Text(10);
      const SimMerch* m = mk.Find(market, code);
      float base = m ? m->basePrice : 10.f;  // around the previous close
      if (m) {
        const std::vector<SimBar> before = mk.DayBarsBetween(m->index, mk.Today() - 30 * 86400, mk.Today() - 1);
        if (!before.empty()) base = before.back().close;
      }
      const uint32_t open = mk.Today() + 34200;
      QuoteBody b;
      b.U16(market).Field(code, 10).U16(32).Zero(2);
      for (uint32_t k = 0; k <= 31; ++k) {
        const uint32_t t = k <= 30 ? open - 1800 + 60 * k : open + 1;
        const float wiggle = 0.004f * std::sin(0.35f * static_cast<float>(k)) - 0.002f;
        b.U32(t).F32(base * (1.f + wiggle)).F32(100.f * static_cast<float>(1000u + (k * 104729u + 7u) % 8000u));
        b.U8(static_cast<uint8_t>('0' + k % 3));
      }
      reply(c, b.Str());
      return true;
    }
    case 2002: case 2010: {
      const uint16_t market = in.U16();
      const std::string code = in.Text(10);
      QuoteBody b;
      b.U16(market).Field(code, 10).U16(3).Zero(2);
      for (uint32_t k = 0; k < 3; ++k) {
        b.U32(mk.Now() - 60 * (2 - k)).F32(1.5f + k).F32(100.f * k);
        if (c == 2002) b.F32(200.f * k);
      }
      reply(c, b.Str());
      return true;
    }
    case 3000: {
      in.U16();
      const uint32_t value = in.U32();
      const std::string data = FundHoldFile();
      reply(3000, QuoteBody().Zero(2).U32(value).U32(static_cast<uint32_t>(data.size())).Bytes(data).Str());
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
      reply(1000, b.Str());
      return true;
    }
    case 1035:
    case 1036: {
      // main-force holdings (five groups of float, int, float) or six capital-flow values per merch asked
      QuoteBody b;
      for (size_t at = 0; at + 12 <= r.body.size(); at += 12) {
        const uint16_t market = Le16(r.body.data() + at);
        const std::string code = FieldText(r.body.data() + at + 2, 10);
        const SimMerch* m = mk.Find(market, code);
        const size_t merch = m ? m->index : SIZE_MAX;
        b.Zero(2).U16(market).Field(code, 10);
        if (c == 1035)
          for (int g = 0; g < 5; ++g)
            b.F32(PlugInFigure(merch, 3 * g))
                .U32(static_cast<uint32_t>(PlugInFigure(merch, 3 * g + 1) * 100.f))
                .F32(PlugInFigure(merch, 3 * g + 2));
        else
          for (int v = 0; v < 6; ++v) b.F32(v % 2 ? -PlugInFigure(merch, 20 + v) : PlugInFigure(merch, 20 + v));
      }
      reply(c, b.Str());
      return true;
    }
    case 1039: reply(1039, QuoteBody().U32(selectionState_.load()).Str()); return true;
    case 1040: {
      // the short-term monitor: up to three events of each merch asked (u16 count, merch)
      std::vector<std::pair<const SimMerch*, int>> asked;
      for (size_t at = 0; at + 14 <= r.body.size(); at += 14)
        if (const SimMerch* m = merchAt(r.body, at + 2, 10)) asked.emplace_back(m, Le16(r.body.data() + at));
      reply(1040, ShortMonitorBody(asked));
      return true;
    }
    case 1041:
    case 1042: flag(c); return true;
    case 1043: {
      // long and short money, then their shares in percent
      const SimMerch* m = merchAt(r.body, 0, 10);
      const float up = PlugInFigure(m ? m->index : SIZE_MAX, 30) * 1e4f,
                  down = PlugInFigure(m ? m->index : SIZE_MAX, 31) * 1e4f;
      const float all = up + down > 0 ? up + down : 1.f;
      reply(1043, QuoteBody().F32(up).F32(down).F32(100.f * up / all).F32(100.f * down / all).Str());
      return true;
    }
    case 1044: {
      // a strategy's picks: every seventh stock of the first A-share market, shifted by the strategy
      const uint32_t strategy = in.U32();
      const std::vector<const SimMerch*> all = mk.MerchsOf(mk.GetLayout() == QuoteMarket::Layout::Exchange ? 1 : 0);
      QuoteBody keys;
      uint32_t n = 0;
      for (size_t i = strategy % 7; i < all.size(); i += 7, ++n) PutKey(keys, *all[i]);
      reply(1044, QuoteBody().U32(strategy).U32(n).Bytes(keys.Str()).Str());
      return true;
    }
    case 1001: {
      in.U16();
      QuoteBody b;
      if (!in.Has(2))  // no id asked: every block of the logic-block file
        for (const LogicBlockEntry& blk : LogicBlocks()) b.Bytes(LogicBlockRecord(blk));
      while (in.Has(2)) {
        const uint16_t id = in.U16();
        b.U16(60).I16(static_cast<int16_t>(id)).Gbk("板块" + std::to_string(id), 20);
        for (int v = 0; v < 5; ++v) b.F32(static_cast<float>(id + v));
        b.U32(id * 2u).U32(id * 3u).F32(0.5f).F32(0.25f);
      }
      reply(1001, b.Str());
      return true;
    }
    case 1003: {
      in.U16();
      uint8_t kind = in.U8();
      const uint8_t desc = in.U8();
      const uint32_t start = in.U32(), count = in.U32();
      if (kind < 201 || kind > 204) kind = 201;
      QuoteBody b;
      b.I16(0).U8(kind).U8(desc).U32(start).U32(count);
      std::vector<LogicBlockEntry> blocks = LogicBlocks();
      if (blocks.empty()) {
        for (uint32_t i = 0; i < count && i < 50; ++i) b.U16(static_cast<uint16_t>(start + i + 1));
      } else {
        // ranked by the statistic of the kind: 201 rise, 202 leader's rise, 203 rising count, 204 turnover
        std::vector<std::pair<float, int>> ranked;
        for (const LogicBlockEntry& blk : blocks) {
          const std::string rec = LogicBlockRecord(blk);
          auto f32 = [&](size_t off) {
            float v;
            std::memcpy(&v, rec.data() + off, 4);
            return v;
          };
          const float key = kind == 201 ? f32(24) : kind == 202 ? f32(28) : kind == 203 ? static_cast<float>(Le32(rec.data() + 44)) : f32(52);
          ranked.emplace_back(key, blk.id);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [&](const auto& x, const auto& y) { return desc ? x.first > y.first : x.first < y.first; });
        for (uint32_t i = start; i < ranked.size() && i - start < count; ++i) b.U16(static_cast<uint16_t>(ranked[i].second));
      }
      reply(1003, b.Str());
      return true;
    }
    case 1004: {
      QuoteBody b;
      for (size_t at = 0; at + 14 <= r.body.size(); at += 14) {
        const std::string code = FieldText(r.body.data() + at + 4, 10);
        if (code.empty()) {
          // a block asked (no code): large trades of the first Hong Kong securities, kinds 'A' and 'B'
          const std::vector<const SimMerch*> hk = mk.MerchsOf(mk.GetLayout() == QuoteMarket::Layout::Exchange ? 2002 : 3000);
          for (size_t i = 0; i < hk.size() && i < 3; ++i) {
            b.U16(hk[i]->market).Field(hk[i]->code, 10).U16(2);
            for (uint32_t k = 0; k < 2; ++k)
              b.U32(mk.Now() - 60 * static_cast<uint32_t>(i * 2 + k)).F32(hk[i]->basePrice).F32(50000.f * (k + 1))
                  .U8(static_cast<uint8_t>(k ? 'B' : 'A'));
          }
          continue;
        }
        // a merch asked: its two large trades of the last minutes, a buy and a sell at its latest price
        const uint16_t market = Le16(r.body.data() + at + 2);
        const SimMerch* m = mk.Find(market, code);
        const float price = m ? mk.Quote(m->index).last : 0.f;
        b.U16(market).Field(code, 10).U16(m && price > 0.f ? 2 : 0);
        if (m && price > 0.f)
          for (uint32_t k = 0; k < 2; ++k)
            b.U32(mk.Now() - 60 * (k + 1)).F32(price).F32(static_cast<float>(10000 * (1 + (m->index + k) % 9)))
                .U8(static_cast<uint8_t>(k ? 'B' : 'A'));
      }
      reply(1004, b.Str());
      return true;
    }
    case 1005: case 1006: {
      QuoteBody b;
      const size_t step = 18;
      const size_t end = c == 1006 ? std::min<size_t>(r.body.size(), 18) : r.body.size();
      for (size_t at = 0; at + step <= end; at += step) {
        const uint16_t market = Le16(r.body.data() + at);
        const std::string code = FieldText(r.body.data() + at + 2, 16);
        for (int rec = 0; rec < (c == 1006 ? 3 : 1); ++rec) {
          b.Zero(2).U16(market).Field(code, 10);
          for (int v = 0; v < 26; ++v) b.F32(static_cast<float>(v + rec));
          b.U32(static_cast<uint32_t>(27 + rec)).F32(28.f + rec);
        }
      }
      reply(c, b.Str());
      return true;
    }
    case 1007: {
      const uint16_t value = in.U16();
      QuoteBody b;
      b.U16(value);
      std::vector<const SimMerch*> all = mk.MerchsOf(0);
      for (size_t i = 0; i < 5 && i < all.size(); ++i) PutKey(b, *all[i]);
      reply(1007, b.Str());
      return true;
    }
    case 1008: reply(1008, QuoteBody().U8(marketState_.load()).Str()); return true;
    case 1024: {
      QuoteBody b;
      b.U8(r.body.size() >= 13 ? static_cast<uint8_t>(r.body[12]) : 0);
      for (size_t at = 0; at + 13 <= r.body.size(); at += 13) {
        const uint16_t market = Le16(r.body.data() + at);
        const std::string code = FieldText(r.body.data() + at + 2, 10);
        b.Zero(2).U16(market).Field(code, 10);
        const SimMerch* m = mk.Find(market, code);
        const int period = static_cast<uint8_t>(r.body[at + 12]);
        for (int v = 0; v < 26; ++v) b.F32(m ? PeriodFigure(m->index, period, v) : static_cast<float>(v));
        if (m)
          b.U32(static_cast<uint32_t>(PeriodFigure(m->index, period, 26))).F32(PeriodFigure(m->index, period, 27));
        else
          b.U32(27).F32(28.f);
      }
      reply(1024, b.Str());
      return true;
    }
    case 4000: {
      const uint32_t value = in.U32();
      const uint8_t kind = in.U8();
      const uint32_t count = in.U32();
      QuoteBody b;
      b.U32(value ? value : 1).U32(count ? count : 1).U8(2).U8(kind);
      for (size_t at = 9; at + 12 <= r.body.size(); at += 12)
        b.Zero(4).U16(Le16(r.body.data() + at)).Field(FieldText(r.body.data() + at + 2, 10), 10).U8(2).F32(1.f).F32(2.f);
      reply(4000, b.Str());
      return true;
    }
    case 4001: {
      QuoteBody b;
      b.U8(0);
      for (uint16_t id = 1; id <= 3; ++id) b.U16(id).U32(id).U32(id * 2u).U32(id * 3u).F32(1.f).F32(2.f).F32(3.f).F32(4.f);
      reply(4001, b.Str());
      return true;
    }
    case 4002: {
      const uint16_t value = in.U16();
      const uint8_t kind = in.U8();
      QuoteBody b;
      b.U16(value).U8(kind).U32(3);
      std::vector<const SimMerch*> all = mk.MerchsOf(0);
      for (size_t i = 0; i < 3; ++i) PutKey(b, *all[i + value % 50]);
      reply(4002, b.Str());
      return true;
    }
    default:
      if (c >= 2004 && c <= 2013 && c != 2010) {
        // the extended data's push registrations: a market (index figures) or a merch (its series)
        std::lock_guard<std::mutex> g(state_);
        Registry& reg = registry_[r.connection];
        if (c <= 2006 && r.body.size() >= 2) {
          const uint16_t market = Le16(r.body.data());
          if (c == 2006)
            reg.general.erase(market);
          else
            reg.general.insert(market);
        } else if (const SimMerch* m = merchAt(r.body, 0, 10)) {
          std::set<size_t>& set = c <= 2009 ? reg.trendIndex : reg.minuteBS;
          if (c == 2009 || c == 2013)
            set.erase(m->index);
          else
            set.insert(m->index);
        }
      }
      if ((c >= 1009 && c <= 1023) || (c >= 1026 && c <= 1034) || (c >= 2004 && c <= 2009) || (c >= 2011 && c <= 2013)) {
        flag(c);
        return true;
      }
      if (c >= 5000 && c <= 5004) {
        reply(c, r.body);
        return true;
      }
      break;
  }
  reply(300, ErrorBody(2, "请求无法处理"));
  return true;
}

std::string QuoteServer::FundHoldFile() const {
  static const char* const kFunds[] = {"松禾成长", "青岚价值", "澄湖稳健", "蓝屿优选", "禾川红利", "墨溪精选",
                                       "岭望动力", "云栖蓝筹", "星澜回报", "石泉均衡", "松禾远见", "青岚领航"};
  std::string text;
  for (const SimMerch& m : market_->Merchs()) {
    if (m.kind != SimKind::Stock || m.index % 5 != 0) continue;
    const int funds = 1 + static_cast<int>(m.index / 5 % 12);
    for (int f = 0; f < funds; ++f) {
      char line[160];
      const double hold = 1e6 * (funds - f) + 1000.0 * static_cast<double>(m.index % 97);
      std::snprintf(line, sizeof line, "%u,%s,%s基金,%.0f,%.4f,%.4f,%.0f,%.4f\n", m.market, m.code.c_str(),
                    kFunds[(m.index + f) % 12], hold, 0.001 * (f + 1), 0.002 * (funds - f), hold * 0.9,
                    (funds - f) / (funds * (funds + 1) / 2.0));
      text += line;
    }
  }
  return ToGbk(text);
}

float QuoteServer::PeriodFigure(size_t merch, int period, int k) {
  const uint64_t h =
      ((static_cast<uint64_t>(merch) + 1) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(k) * 0xC2B2AE3D27D4EB4Full);
  const float unit = static_cast<float>((h >> 11) % 1000) / 1000.f;  // 0 .. 1
  const float days = static_cast<float>(period > 0 ? period : 1);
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

std::vector<const SimMerch*> QuoteServer::PeriodRanked(int sort, int period, bool descending) const {
  auto key = [&](size_t m) -> float {
    auto f = [&](int k) { return PeriodFigure(m, period, k); };
    if (sort >= 101 && sort <= 110) return f(sort - 101);
    if (sort >= 111 && sort <= 118) return f(sort - 101);
    if (sort >= 119 && sort <= 122) return f(10 + 2 * (sort - 119)) - f(11 + 2 * (sort - 119));
    if (sort == 123 || sort == 124) return f(sort - 105);
    if (sort >= 125 && sort <= 127) return f(sort - 102);
    if (sort == 128) return f(26);
    if (sort == 129 || sort == 130) return f(sort - 109);
    if (sort == 131) return f(27);
    if (sort == 134) return f(0) - f(1);
    return 0.f;
  };
  std::vector<const SimMerch*> v;
  for (const SimMerch& m : market_->Merchs()) v.push_back(&m);
  std::stable_sort(v.begin(), v.end(), [&](const SimMerch* a, const SimMerch* b) {
    const float ka = key(a->index), kb = key(b->index);
    if (ka != kb) return descending ? ka > kb : ka < kb;
    return a->index < b->index;
  });
  return v;
}

std::string QuoteServer::ShortMonitorBody(const std::vector<std::pair<const SimMerch*, int>>& merchs) const {
  QuoteBody b;
  const uint32_t now = market_->Now();
  for (const auto& [m, wanted] : merchs) {
    const int n = std::min(wanted, 3);
    b.U16(m->market).Field(m->code, 10).U16(static_cast<uint16_t>(n));
    for (int e = 0; e < n; ++e) {
      const float price = market_->Quote(m->index).last;
      b.U32(now - 60 * static_cast<uint32_t>(n - e)).F32(price).F32(PlugInFigure(m->index, e) * 1e4f);
      b.U8(static_cast<uint8_t>(e % 2))
          .U8(static_cast<uint8_t>(e % 3))
          .F32(e == 2 ? PlugInFigure(m->index, 9) / 10.f : 0.f);
    }
  }
  return b.Str();
}

float QuoteServer::PlugInFigure(size_t merch, int k) {
  const uint64_t h = (static_cast<uint64_t>(merch) + 1) * 0x9E3779B97F4A7C15ull;
  return static_cast<float>((h >> (k % 40)) % 10000) / 100.f;
}

std::vector<size_t> QuoteServer::StepMarket() {
  std::vector<size_t> moved = market_->Step();
  // a merch whose auction or window changed goes with them, with both
  const std::vector<size_t> extras = market_->TakeChangedExtras();
  std::vector<size_t> pushed = moved;
  pushed.insert(pushed.end(), extras.begin(), extras.end());
  std::sort(pushed.begin(), pushed.end());
  pushed.erase(std::unique(pushed.begin(), pushed.end()), pushed.end());
  std::map<int, Registry> registry;
  {
    std::lock_guard<std::mutex> g(state_);
    registry = registry_;
  }
  ForEachConnection([&](Connection& c) {
    auto it = registry.find(c.Index());
    if (it == registry.end()) return;
    const Registry& reg = it->second;
    std::string prices, ticks, level2;
    for (size_t i : pushed) {
      const bool extra = std::binary_search(extras.begin(), extras.end(), i);
      if (reg.price.count(i)) prices += PriceRecord(i, false, extra);
      if (!std::binary_search(moved.begin(), moved.end(), i)) continue;
      const SimMerch& m = market_->Merchs()[i];
      if (reg.tick.count(i)) {
        std::vector<SimTick> all = market_->Ticks(i);
        QuoteBody b;
        PutKey(b, m);
        if (!all.empty()) PutTick(b, all.back());
        ticks += b.Str();
      }
      if (reg.level2.count(i))
        level2 += Level2Record(m, market_->Now(), market_->Level2(i, 0), market_->Level2(i, 1));
    }
    const uint32_t now = market_->Now();
    for (uint16_t market : reg.general) {
      // the market's figures of the current minute
      const std::vector<QuoteMarket::SimGeneral> all = market_->General(market);
      if (all.empty()) continue;
      QuoteBody b;
      b.U16(market).U16(1).U16(48);
      PutGeneral(b, all.back());
      c.Send(Packet(2004, 0, 2, b.Str(), compress_));
    }
    for (size_t i : moved) {
      const SimMerch& m = market_->Merchs()[i];
      const SimQuote q = market_->Quote(i);
      if (reg.trendIndex.count(i)) {
        QuoteBody b;
        b.U16(m.market).Field(m.code, 10).U16(1).Zero(2).U32(now - now % 60).F32(q.last).F32(q.avg).F32(q.volumeTotal);
        c.Send(Packet(2007, 0, 2, b.Str(), compress_));
      }
      if (reg.minuteBS.count(i)) {
        QuoteBody b;
        b.U16(m.market).Field(m.code, 10).U16(1).Zero(2).U32(now - now % 60).F32(q.volumeCur).F32(q.volumeTotal);
        c.Send(Packet(2011, 0, 2, b.Str(), compress_));
      }
    }
    if (!prices.empty()) c.Send(Packet(251, 0, 2, prices, compress_));
    if (!ticks.empty()) c.Send(Packet(250, 0, 2, ticks, compress_));
    if (!level2.empty()) c.Send(Packet(252, 0, 2, level2, compress_));
  });
  return moved;
}

void QuoteServer::StepMarketTo(uint32_t time) {
  QuoteMarket& mk = *market_;
  if (time > mk.Now() + 60) mk.RunTo(time - QuoteMarket::kStepSeconds);
  while (mk.Now() + QuoteMarket::kStepSeconds <= time) StepMarket();
}

}  // namespace peers
