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
      // the call auction of the day: a record a minute from 09:00 up to the
      // 09:30 open, and one a second after it (kinds '0', '1', '2' in turn)
      const uint16_t market = rq.in.U16();
      const std::string code = rq.in.Text(10);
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
      rq.Reply(c, b.Str());
      return true;
    }
    case 1008: rq.Reply(1008, QuoteBody().U8(marketState_.load()).Str()); return true;
    default: break;
  }
  return false;
}

}  // namespace peers
