/*
 * Runs a simulated quote service: bytes read from a connection are cut into framed requests,
 * recorded, answered from a QuoteMarket and sent back framed the same way. Serve hands a request
 * first to an installed responder, then to Respond, which calls Answer under a shared lock on the
 * merch list. Registration commands fill a per-connection registry. StepMarket later reads that
 * registry to decide which pushes a connection gets after the market moves. Two locks divide the
 * shared state: state_ guards requests, switches and registry, while listing_ lets answers run
 * together but keeps them apart from a market step.
 */
#include "QuoteServer.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>


#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

// ---- QuoteBody ----

QuoteBody& QuoteBody::U8(uint8_t v) {
  b_.push_back(static_cast<char>(v));
  return *this;
}
// The wider writers are built from the narrower ones, low half first, so the byte order is
// little-endian on any host: 0x1234 goes out as 34 12.
QuoteBody& QuoteBody::U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
QuoteBody& QuoteBody::U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
QuoteBody& QuoteBody::U64(uint64_t v) { return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }
// Copies the bit pattern through memcpy, since reading a float through an integer pointer is
// undefined behaviour. F64 does the same with eight bytes.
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
// The width counts bytes, not characters. A shorter text is padded with zeros, and one that fills
// the width has no terminating zero, so a reader must stop at the width.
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
  // The offsets here must match ParseRequest: tag 0, compress 2, version 3 (fixed at 1), length 4,
  // expanded length 8, command 12, serial 14, header value 18. Kind at 22, coding at 23 and four
  // zero bytes complete the 28.
  h.U16(tag).U8(compress).U8(1).U32(uiLen).U32(uncompressedLen).U16(command).U32(serial).U32(headerValue);
  h.U8(kind).U8(coding).U32(0);
  return h.Str();
}

std::string QuoteServer::Packet(uint16_t command, uint32_t serial, uint8_t kind, const std::string& body, bool zlib,
                                uint32_t headerValue, uint8_t coding) {
  // The length field counts from offset 12, so it covers the last 16 header bytes and the body: a
  // 4-byte body gives a length of 20 and a packet of 32 bytes. An empty body goes plain even when
  // zlib is asked for.
  if (!zlib || body.empty())
    return Header(kTag, 0, static_cast<uint32_t>(16 + body.size()), 0, command, serial, kind, coding, headerValue) +
           body;
  // compressBound gives the worst-case size, so the buffer is large enough for any body. compress
  // then overwrites n with the size really used, and the string is cut to that.
  uLongf n = compressBound(body.size());
  std::string z(n, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(body.data()), body.size());
  z.resize(n);
  // Both lengths include the 16 header bytes: a 100-byte body packed into 40 is announced as 56
  // and 116.
  return Header(kTag, 1, static_cast<uint32_t>(16 + z.size()), static_cast<uint32_t>(16 + body.size()), command,
                serial, kind, coding, headerValue) +
         z;
}

// Works as the zlib branch of Packet, except that the expanded length is written exactly as the
// caller gives it, without adding 16 or comparing it with the body, and an empty body is
// compressed too.
std::string QuoteServer::ZlibPacket(uint16_t command, uint32_t serial, uint8_t kind, const std::string& body,
                                    uint32_t uncompressedLen) {
  uLongf n = compressBound(body.size());
  std::string z(n, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(body.data()), body.size());
  z.resize(n);
  return Header(kTag, 1, static_cast<uint32_t>(16 + z.size()), uncompressedLen, command, serial, kind, 1) + z;
}

// Returns false and leaves r untouched when the tag, the length or the available bytes don't fit.
// The body is stored as it arrived: a compressed one is not expanded, only its compress byte is
// kept. The connection field is left for the caller to set.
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
  // Without a GBK converter on the system the UTF-8 bytes are returned as they are, so ASCII text
  // such as codes still comes out right.
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t oLeft = out.size();
  // iconv moves the pointers on and lowers oLeft by what it wrote, which is why the final size is
  // the buffer size less oLeft. Input it rejects ends the conversion there, and the part converted
  // so far is returned.
  iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  out.resize(out.size() - oLeft);
  return out;
}

std::string QuoteServer::ErrorBody(uint32_t code, const std::string& utf8Text) {
  // Converted before the body is built because the length word must count GBK bytes, which differ
  // from the UTF-8 count for Chinese text: two characters are usually 6 bytes in UTF-8 and 4 in
  // GBK.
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
  // Only the exchange layout gets the option markets and these warrants; with another layout the
  // market stays as QuoteMarket built it.
  if (layout == QuoteMarket::Layout::Exchange) {
    market_->AddOptionMarkets();
    market_->AddEastbayWarrants();
  }
}

// An ignored command is still recorded in requests_, so tests can count it. The switch is read for
// each request, so it also acts on connections already open.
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

// Hands out a copy made under the lock, because connection threads keep appending to the list.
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
  // Looks up with find rather than operator[], which would add an entry and cannot be used in a
  // const method. A connection without registrations gives an empty set.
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
    // One read may bring several requests or only part of one. The inner loop takes every complete
    // request from the front of buf and leaves the remainder for the next read.
    for (;;) {
      if (buf.size() < kHeader) break;
      if (Le16(buf.data()) != kTag) return;  // a broken client stream: hang up
      const uint32_t len = Le32(buf.data() + 4);
      // Checked before waiting for the body, so a bad length cannot make the buffer grow without
      // end. The bounds, 16 bytes to 20 MiB, also keep len - 16 and len + 12 from wrapping.
      if (len < 16 || len > 0x1400000) return;
      if (buf.size() < len + 12) break;
      QuoteRequest r;
      ParseRequest(buf.substr(0, len + 12), r);
      buf.erase(0, len + 12);
      r.connection = c.Index();
      Responder responder;
      bool ignored;
      {
        // Takes what it needs under the lock and releases it before answering. The mutex is not
        // recursive, so a responder that called Requests() or SetResponder() with it held would
        // deadlock.
        std::lock_guard<std::mutex> g(state_);
        requests_.push_back(r);
        ignored = ignored_.count(r.command) != 0;
        responder = responder_;
      }
      if (ignored) continue;
      std::vector<std::string> packets;
      // When the responder returns false, anything it put into packets is replaced by the built-in
      // answer. When it returns true with no packets, the client gets no reply.
      if (!(responder && responder(r, packets))) packets = Respond(r);
      for (const std::string& p : packets)
        if (!c.Send(p)) return;
    }
  }
  std::lock_guard<std::mutex> g(state_);
  registry_.erase(c.Index());
}

std::vector<std::string> QuoteServer::Respond(const QuoteRequest& r) {
  std::vector<std::string> packets;
  try {
    // Shared, so connections can be answered at the same time, while StepMarket's exclusive lock
    // waits until they are done. Answer must not take listing_ again on the same thread.
    std::shared_lock<std::shared_mutex> listing(listing_);
    Answer(r, packets);
  } catch (const std::exception&) {
    // a request no answer was made for: an error, and the server goes on
    packets.assign(1, Answered(300, r.serial, ErrorBody(2, "请求无法处理")));
  }
  return packets;
}

std::string QuoteServer::Answered(uint16_t command, uint32_t serial, const std::string& body) const {
  // Kind 1 marks a response. The compression switch is read per packet, so a change applies from
  // the next answer on.
  return Packet(command, serial, 1, body, compress_);
}

// Reads records of a market id and a 16-byte code, so recordSize must be at least 18; bytes beyond
// that are skipped. With size 18, a 40-byte body gives records at 0 and 18 and the last 4 bytes
// are ignored. Unknown merchs are dropped and duplicates are kept.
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

std::string QuoteServer::MarketInfoBody(const std::vector<uint16_t>& ids) const {
  QuoteBody b;
  // Walks the market's own list, so the answer follows that order and an id asked twice is
  // answered once. The id 0xFFFF asks for all markets.
  for (const SimMarket& m : market_->Markets()) {
    if (std::find(ids.begin(), ids.end(), m.id) == ids.end() &&
        std::find(ids.begin(), ids.end(), 0xFFFF) == ids.end())
      continue;
    // No day count is written into the record, so the position of every field after the days
    // depends on how many Calendar returns.
    const std::vector<uint32_t> days = Calendar(m.id);
    QuoteBody r;
    r.U16(m.id).U8(m.reportType).I8(m.zone).U32(m.dayStart).U32(m.dayEnd);
    // the calendar goes newest first and at noon: the client sorts it and keeps midnights
    for (auto it = days.rbegin(); it != days.rend(); ++it) r.U32(*it + 43200);
    r.Field(m.code, 16).Field(m.enName, 20).Gbk(m.name, 20).U16(m.volumeUnit);
    r.U8(static_cast<uint8_t>(m.sessions.size()));
    for (const SimSession& s : m.sessions) r.U32(s.open).U32(s.close);
    // The record length counts its own two bytes and the zero byte after it, hence 3 more than the
    // content.
    b.U16(static_cast<uint16_t>(3 + r.Size())).U8(0).Bytes(r.Str());
  }
  return b.Str();
}

std::string QuoteServer::MerchInfoBody(const std::vector<uint16_t>& ids) const {
  QuoteBody b;
  // Follows the order of the ids given; an id listed twice has its merchs written twice.
  for (uint16_t id : ids)
    for (const SimMerch* m : market_->MerchsOf(id)) {
      if (!market_->Listed(*m)) continue;  // an expired contract
      // present: trade code (0), names (1, 2, 5), decimals (7), kind (8), base price (9), timetable (20, 21)
      // contract terms (futures and options of a class): expiry (10), underlying (12), class code (13),
      // strike (17), option kind (18)
      // Hong Kong listings: currency (14), spread key (15), lot (16), finance-report kind (19)
      const bool terms = !m->classCode.empty() || !m->underlying.empty();
      const bool listing = m->lotSize != 0;
      // The mask tells the reader which fields follow, so it must agree exactly with what is
      // written into f below. A field added to one without the other shifts everything behind it.
      const uint32_t mask = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 5) | (1u << 7) | (1u << 8) | (1u << 9) |
                            (1u << 20) | (1u << 21) |
                            (terms ? (1u << 10) | (1u << 12) | (1u << 13) | (1u << 17) | (1u << 18) : 0u) |
                            (listing ? (1u << 14) | (1u << 15) | (1u << 16) | (1u << 19) : 0u);
      QuoteBody f;
      f.Field(m->code, 16).Gbk(m->name, 20).Gbk(m->shortName, 20).Field(m->enName, 20).U8(m->decimals);
      // bits 256, 512, 1024: a Hong Kong merch with broker queues, taking part in VCM, in the closing auction
      const uint32_t kind = static_cast<uint32_t>(m->kind) | m->flags;
      // The base price travels as a whole number of ten-thousandths; adding 0.5 rounds instead of
      // cutting, so 12.34 becomes 123400.
      f.U32(kind).U32(static_cast<uint32_t>(m->basePrice * 10000.f + 0.5f));
      // Fields go out in ascending bit order. That is why terms and listing are each tested twice:
      // the listing bits 14-16 fall between the contract bits 13 and 17, and bit 19 comes after
      // 18.
      if (terms) f.U32(m->expiry).Field(m->underlying, 8).Field(m->classCode, 8);
      if (listing) f.Field(m->currency, 8).Field(m->spreadKey, 8).U32(m->lotSize);
      if (terms) f.F32(m->strike).Field(m->optionKind, 16);
      if (listing) f.U8(m->financeKind);
      f.U32(m->kind == SimKind::Future ? TradeTimeIdOf(m->market) : 0).U16(m->kind == SimKind::Future ? 1 : 0);
      QuoteBody rec;
      // The fixed part is 30 bytes: three 16-bit words, the 16-byte code and two 32-bit words. The
      // fields of a plain merch take 91 bytes, giving a record length of 121; contract terms add
      // 40 and a listing adds 21.
      rec.U16(static_cast<uint16_t>(30 + f.Size())).U16(30).U16(m->market).Field(m->code, 16).U32(mask).U32(0);
      b.Bytes(rec.Str()).Bytes(f.Str());
    }
  return b.Str();
}

// ---- answers ----

bool QuoteServer::Answer(const QuoteRequest& r, std::vector<std::string>& out) {
  In in{r.body};
  const uint32_t s = r.serial;
  QuoteMarket& mk = *market_;
  auto reply = [&](uint16_t cmd, const std::string& body) { out.push_back(Answered(cmd, s, body)); };
  auto four = [&](uint16_t cmd) { reply(cmd, QuoteBody().U32(0).Str()); };
  auto flag = [&](uint16_t cmd) { reply(cmd, QuoteBody().U8(1).Str()); };
  auto merchAt = [&](const std::string& b, size_t at, size_t width) -> const SimMerch* {
    // Checks that the whole key lies inside the body before reading it; a short body and an
    // unknown merch both give null.
    if (at + 2 + width > b.size()) return nullptr;
    return mk.Find(Le16(b.data() + at), FieldText(b.data() + at + 2, width));
  };
  const uint16_t c = r.command;
  Answering rq{r, out, *this, mk};
  // The families are asked in turn, and the first to return true ends the request. A command one
  // of them answers therefore never reaches the switch below, even if it has a case there.
  if (AnswerCalendar(rq) || AnswerStocks(rq) || AnswerBlocks(rq) || AnswerOrderFlow(rq) || AnswerAuctions(rq) ||
      AnswerHongKong(rq) || AnswerDerived(rq) || AnswerNewsPages(rq))
    return true;
  switch (c) {
    case 2:  // authentication
      // Returning true without a packet leaves the client waiting, which differs from a refusal:
      // the error mode answers with command 300 and the request's serial.
      if (authMode_ == static_cast<int>(AuthMode::Silent)) return true;
      if (authMode_ == static_cast<int>(AuthMode::Error30)) {
        reply(300, ErrorBody(30, "认证失败"));
        return true;
      }
      reply(2, QuoteBody().U32(kSession).U32(authWord_.load()).Zero(4).Str());
      return true;
    case 1: reply(1, QuoteBody().U32(1).Str()); return true;
    case 61: reply(61, QuoteBody().U32(4321).Str()); return true;
    // Echoes at most the first 8 bytes; a shorter body comes back whole.
    case 400: reply(400, r.body.substr(0, 8)); return true;
    case 350: case 351: reply(c, QuoteBody().U32(0).Str()); return true;
    case 352: {
      const uint32_t type = in.U32();
      const std::string data = "user-data-" + std::to_string(type);
      reply(352, QuoteBody().U32(type).Zero(16).U32(static_cast<uint32_t>(data.size())).Bytes(data).Str());
      return true;
    }
    case 353: {
      // The request has org before type, while the answer carries type first. Declarators are
      // evaluated left to right, so the two reads stay in order.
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
      // Only the market id of each 18-byte record is used; the answer lists the whole market, not
      // the single merch.
      for (size_t at = 0; at + 18 <= r.body.size(); at += 18) ids.push_back(Le16(r.body.data() + at));
      reply(51, MerchInfoBody(ids));
      return true;
    }
    case 54: {
      const std::string file = LogicBlockFile();
      reply(54, QuoteBody().U32(0).U32(static_cast<uint32_t>(file.size())).Bytes(file).Str());
      return true;
    }
    case 206: four(206); return true;
    case 202: case 203: case 204: {
      std::vector<size_t> merchs = MerchList(r.body, c == 204 ? 19 : 18);
      std::lock_guard<std::mutex> g(state_);
      Registry& reg = registry_[r.connection];
      // The three registrations differ only in the set they fill, and 204 has one more byte per
      // record. New merchs are added to those already registered; only 205 takes them out. A
      // request passed straight to Respond registers under its connection field, 0 by default.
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
          // The last byte of the 19 is a bit set: 1 ticks, 2 prices, 4 level 2. A value of 3 drops
          // ticks and prices and keeps level 2, unless the whole-merch switch turns it into 0xFF.
          const uint8_t kinds = cancelWhole_ ? 0xFF : static_cast<uint8_t>(r.body[at + 18]);
          if (!m) continue;
          if (kinds & 2) reg.price.erase(m->index);
          if (kinds & 1) reg.tick.erase(m->index);
          if (kinds & 4) reg.level2.erase(m->index);
        }
      }
      // Sent even when no record matched a known merch.
      four(205);
      return true;
    }
    default:
      if (c >= 2004 && c <= 2013 && c != 2010) {
        // the extended data's push registrations: a market (index figures) or a merch (its series)
        std::lock_guard<std::mutex> g(state_);
        Registry& reg = registry_[r.connection];
        // Within 2004-2006 the last command removes a market and the others add it. In the same
        // way 2009 removes from the trend series and 2013 from the minute series. The merch key
        // here has a 10-byte code, not 16.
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
      // These commands get a single byte 1, whether or not the merch or market named was found.
      // 2010 is left out because it asks for data; if no family answered it, it ends in the error
      // below.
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

std::vector<size_t> QuoteServer::StepMarket() {
  std::vector<size_t> moved;
  // Read before the step, because a new day can only be seen by comparing the dates on both sides
  // of it.
  const uint32_t day = market_->Today();
  {
    // Exclusive only for the step itself, since it can change the merch list that answers are
    // reading. Holding it through the sends would keep all requests waiting on slow connections.
    std::unique_lock<std::shared_mutex> listing(listing_);
    moved = market_->Step();
  }
  const bool newDay = market_->Today() != day;
  // a merch whose auction or window changed goes with them, with both (an option re-priced without
  // a trade: its quote alone)
  const std::vector<size_t> extras = market_->TakeChangedExtras();
  std::vector<size_t> pushed = moved;
  pushed.insert(pushed.end(), extras.begin(), extras.end());
  // A merch may have traded and changed its extras too, so duplicates are removed. With moved {3,
  // 7} and extras {5, 7}, pushed is {3, 5, 7}: 5 gets a price record only, 7 a price record with
  // extras and its ticks. The binary searches below need moved and extras in ascending order.
  std::sort(pushed.begin(), pushed.end());
  pushed.erase(std::unique(pushed.begin(), pushed.end()), pushed.end());
  std::map<int, Registry> registry;
  {
    std::lock_guard<std::mutex> g(state_);
    // Works on a copy so that state_ is not held while sending. A registration made during the
    // push counts from the next step.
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
        // every trade of the step (after a start the first step also trades the minute begun)
        std::vector<SimTick> all = market_->Ticks(i);
        // The step's trades are the last ones of the day's list: with 120 ticks and 2 trades,
        // entries 118 and 119 are sent. The min keeps the start index from going below zero.
        const size_t made = std::min(all.size(), market_->LastStepTrades(i));
        for (size_t k = all.size() - made; k < all.size(); ++k) {
          QuoteBody b;
          PutKey(b, m);
          PutTick(b, all[k]);
          ticks += b.Str();
        }
      }
      if (reg.level2.count(i))
        level2 += Level2Record(m, market_->Now(), market_->Level2(i, 0), market_->Level2(i, 1));
    }
    for (uint16_t market : reg.general) {
      // the market's figures of the current minute
      const std::vector<QuoteMarket::SimGeneral> all = market_->General(market);
      if (all.empty()) continue;
      QuoteBody b;
      b.U16(market).U16(1).U16(48);
      PutGeneral(b, all.back());
      // Pushes call Packet directly with serial 0 and kind 2, because they answer no request.
      c.Send(Packet(2004, 0, 2, b.Str(), compress_));
    }
    for (size_t i : moved) {
      // the minute in progress as it stands after the step
      const SimMerch& m = market_->Merchs()[i];
      if (reg.trendIndex.count(i)) c.Send(Packet(2007, 0, 2, MerchSeriesBody(true, m.market, m.code, i, true), compress_));
      if (reg.minuteBS.count(i)) c.Send(Packet(2011, 0, 2, MerchSeriesBody(false, m.market, m.code, i, true), compress_));
    }
    // the main-force monitor: a large trade of this step, as it happens
    std::vector<std::pair<const SimMerch*, int>> large;
    for (size_t i : moved) {
      if (!reg.mainForce.count(i)) continue;
      const std::vector<SimTick> all = market_->Ticks(i);
      const size_t made = std::min(all.size(), market_->LastStepTrades(i));
      // Looks only at this step's trades, so a large trade of an earlier step does not trigger
      // another push.
      if (std::any_of(all.end() - static_cast<std::ptrdiff_t>(made), all.end(),
                      [](const SimTick& t) { return QuoteMarket::OrderClass(t.amount) <= 1; }))
        large.emplace_back(&market_->Merchs()[i], 1);
    }
    if (!large.empty()) c.Send(Packet(1013, 0, 2, MainForceBody(large), compress_));
    // the short-term monitor: a new day starts it over, then the events of this step's trades
    if (newDay && !reg.shortTerm.empty()) c.Send(Packet(1040, 0, 2, std::string(), compress_));
    QuoteBody events;
    bool anyEvent = false;
    for (size_t i : moved) {
      if (!reg.shortTerm.count(i)) continue;
      std::vector<QuoteMarket::SimShortEvent> all = market_->ShortTermEvents(i);
      // first is the index of the step's first trade: 50 ticks with 3 new ones give 47, and
      // earlier events are erased. This relies on events being in tick order. The ticks here is a
      // count and hides the string of that name outside the loop.
      const size_t ticks = market_->Ticks(i).size(), first = ticks - std::min(ticks, market_->LastStepTrades(i));
      all.erase(all.begin(), std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.tick >= first; }));
      if (all.empty()) continue;
      PutShortEvents(events, market_->Merchs()[i], all);
      anyEvent = true;
    }
    if (anyEvent) c.Send(Packet(1039, 0, 2, events.Str(), compress_));
    // Records of all merchs are gathered into one packet per kind, and a kind without records
    // sends nothing.
    if (!prices.empty()) c.Send(Packet(251, 0, 2, prices, compress_));
    if (!ticks.empty()) c.Send(Packet(250, 0, 2, ticks, compress_));
    if (!level2.empty()) c.Send(Packet(252, 0, 2, level2, compress_));
  });
  return moved;
}

void QuoteServer::StepMarketTo(uint32_t time) {
  QuoteMarket& mk = *market_;
  // A long gap is run through without pushes, stopping one step short of the time so that the loop
  // below still makes a pushed step. A time at or before the market's clock does nothing.
  if (time > mk.Now() + 60) {
    std::unique_lock<std::shared_mutex> listing(listing_);
    mk.RunTo(time - QuoteMarket::kStepSeconds);
  }
  while (mk.Now() + QuoteMarket::kStepSeconds <= time) StepMarket();
}

}  // namespace peers
