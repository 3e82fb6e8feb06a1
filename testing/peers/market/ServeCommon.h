// The quote server's shared pieces of its answers: reading a request body, writing the records
// several answers carry, and the request being answered.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "QuoteServer.h"

namespace peers::serve {

constexpr uint16_t kTag = 0x0040;
constexpr size_t kHeader = 28;

inline uint16_t Le16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}
inline uint32_t Le32(const char* p) { return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16); }

// The text of a fixed field up to its first zero byte.
inline std::string FieldText(const char* p, size_t width) {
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

inline void PutKey(QuoteBody& b, const SimMerch& m, size_t codeWidth = 16) { b.U16(m.market).Field(m.code, codeWidth); }

inline void PutTick(QuoteBody& b, const SimTick& t) {
  b.U32(t.time).U16(static_cast<uint16_t>((t.ms << 6) | (t.number & 0x3F))).U8(t.kind);
  b.F32(t.price).F32(t.volume).F32(t.amount).F32(t.hold).U8(t.direction);
}

// A level-2 record: head with its length, then the bid and the ask items.
inline std::string Level2Record(const SimMerch& m, uint32_t time, const std::vector<SimQueueItem>& bid,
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
inline void PutGeneral(QuoteBody& b, const QuoteMarket::SimGeneral& g) {
  b.U32(g.time).F32(g.lead).F32(g.buy).F32(g.sell).F32(g.volume).F32(g.amount);
  b.U16(g.rise).U16(g.fall).U16(g.even).U16(g.count).Zero(16);
}

}  // namespace peers::serve

namespace peers {

// A request being answered by a family of answers: its body read from the start, the answers
// it gets appended to `out`.
struct QuoteServer::Answering {
  const QuoteRequest& r;
  std::vector<std::string>& out;
  const QuoteServer& server;
  QuoteMarket& mk;
  serve::In in{r.body};
  void Reply(uint16_t command, const std::string& body) { out.push_back(server.Answered(command, r.serial, body)); }
  void Four(uint16_t command) { Reply(command, QuoteBody().U32(0).Str()); }
  void Flag(uint16_t command) { Reply(command, QuoteBody().U8(1).Str()); }
  const SimMerch* MerchAt(const std::string& b, size_t at, size_t width) const {
    if (at + 2 + width > b.size()) return nullptr;
    return mk.Find(serve::Le16(b.data() + at), serve::FieldText(b.data() + at + 2, width));
  }
};

}  // namespace peers
