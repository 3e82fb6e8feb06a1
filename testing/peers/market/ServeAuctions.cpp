// The quote server's auctions: the opening call auction and the market state.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

bool QuoteServer::AnswerAuctions(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 2003: {
      // the day's opening call auction as far as it has come
      const uint16_t market = rq.in.U16();
      const std::string code = rq.in.Text(10);
      const SimMerch* m = mk.Find(market, code);
      const std::vector<SimAuction> records = m ? mk.OpeningAuction(m->index) : std::vector<SimAuction>{};
      QuoteBody b;
      b.U16(market).Field(code, 10).U16(static_cast<uint16_t>(records.size())).Zero(2);
      for (const SimAuction& a : records) b.U32(a.time).F32(a.price).F32(a.volume).U8(static_cast<uint8_t>(a.kind));
      rq.Reply(c, b.Str());
      return true;
    }
    case 1008: rq.Reply(1008, QuoteBody().U8(marketState_.load()).Str()); return true;
    default: break;
  }
  return false;
}

}  // namespace peers
