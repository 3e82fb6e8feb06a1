// The quote server's Hong Kong answers: brokers, spread tables, the A/H table, broker queues and
// the stocks a broker stands in.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

// Builds the replies on brokers, spread tables, A/H pairs and broker queues. AnswerHongKong picks
// the case by command and takes its arguments either in order through rq.in, which moves on with
// each successful read, or at a fixed offset through MerchAt. A handled command appends one reply
// and returns true; a merch not found or another command returns false with nothing appended.
// AHTableBody needs no request: its XML text is the whole body of command 56.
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
  // 600000 already stands beside 00001 and is listed again beside 00020, so a reader must not take
  // the A code as a unique key.
  pair(am, "600000", hm, "00020");
  pair(am, "699999", hm, "00030");
  pair(am, "699998", hm, "99998");
  return x + "</AH>\n";
}

bool QuoteServer::AnswerHongKong(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const QuoteRequest& r = rq.r;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 52: {
      // the breed's seats as "number,name,English name" lines
      const uint16_t a = rq.in.U16(), b = rq.in.U16();
      rq.in.U32();
      std::string text;
      const std::vector<SimBroker> brokers = mk.Brokers(a);
      for (const SimBroker& br : brokers) text += std::to_string(br.number) + "," + br.name + "," + br.enName + "\n";
      // The length sent is that of the converted bytes, so the text must be converted before it is
      // measured; a Chinese character takes two bytes in GBK and three in UTF-8.
      const std::string file = ToGbk(text);
      rq.Reply(52, QuoteBody().U16(a).U16(b).U32(static_cast<uint32_t>(brokers.size())).Zero(16)
                    .U32(static_cast<uint32_t>(file.size())).Bytes(file).Str());
      return true;
    }
    case 55: {
      QuoteBody b;
      b.U16(rq.in.U16()).Zero(16).U16(1).Zero(2).Field("HKSP", 16).U32(1).U16(3);
      b.U32(0).U32(1).U32(1000).U32(5).U32(10000).U32(10);
      rq.Reply(55, b.Str());
      return true;
    }
    case 56: rq.Reply(56, AHTableBody()); return true;
    case 208: {
      const SimMerch* m = rq.MerchAt(r.body, 0, 16);
      if (!m) break;
      QuoteBody b;
      b.Zero(2).U32(m->market).Field(m->code, 16).F64(mk.Now() + 0.75).I16(7).Zero(16).U8(2).U8(1);
      b.U16(100).U16(3).F32(mk.Quote(m->index).bid[0].price).U16(200).U16(1).F32(mk.Quote(m->index).bid[1].price);
      b.U16(300).U16(2).F32(mk.Quote(m->index).ask[0].price);
      rq.Reply(208, b.Str());
      return true;
    }
    case 209: {
      const SimMerch* m = rq.MerchAt(r.body, 0, 16);
      if (!m) break;
      QuoteBody b;
      PutKey(b, *m);
      const std::vector<QuoteMarket::SimBrokerGroup> groups = mk.BrokerInOut(m->index);
      b.Zero(16).U8(static_cast<uint8_t>(groups.size()));
      for (const QuoteMarket::SimBrokerGroup& g : groups) {
        b.Zero(2).U8(g.kind).U16(static_cast<uint16_t>(g.items.size())).Zero(16);
        for (const QuoteMarket::SimBrokerIO& it : g.items) b.U16(it.broker).F32(it.bought).F32(it.sold);
      }
      rq.Reply(209, b.Str());
      return true;
    }
    case 210: {
      // the brokers asked, then the markets; the answer lists the stocks of the
      // first broker in the first market (2002 when none is named), bid side first
      rq.in.Skip(16);
      // Both counts stand ahead of both lists, so they are read first. Past the end the reader
      // gives 0 without moving: a count of 2 with one code left yields that code and a 0.
      const uint8_t n1 = rq.in.U8(), n2 = rq.in.U8();
      std::vector<uint16_t> first, second;
      for (uint8_t i = 0; i < n1; ++i) first.push_back(rq.in.U16());
      for (uint8_t i = 0; i < n2; ++i) second.push_back(rq.in.U16());
      const uint16_t broker = first.empty() ? 0 : first[0];
      const uint16_t market = second.empty() ? 2002 : second[0];
      QuoteBody items;
      uint16_t rows[2] = {0, 0};
      for (int side = 0; side < 2; ++side)
        for (const auto& [m, n] : mk.BrokerStocks(broker, market, side)) {
          items.U8(0).U8(static_cast<uint8_t>(n)).U16(m->market).Field(m->code, 16);
          ++rows[side];
        }
      // The counts go before the items, hence the separate body. Each item is 20 bytes, so rows of
      // 3 and 2 mean 100 bytes, the first 60 for the bid side.
      rq.Reply(210, QuoteBody().U16(broker).U16(market).Zero(16).U16(rows[0]).U16(rows[1]).Bytes(items.Str()).Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
