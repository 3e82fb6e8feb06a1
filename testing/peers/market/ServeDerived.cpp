// The quote server's derived instruments: a merch's linked warrants and certificates.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

// Answers command 155: the merch named in the body's first 18 bytes is looked up, and its key goes
// back followed by the count and keys of its linked merchs, while an unknown merch or another
// command returns false unanswered.
bool QuoteServer::AnswerDerived(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const QuoteRequest& r = rq.r;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 155: {
      const SimMerch* m = rq.MerchAt(r.body, 0, 16);
      if (!m) break;
      const std::vector<const SimMerch*> links = mk.LinkedMerchs(*m);
      QuoteBody b;
      PutKey(b, *m);
      b.Zero(16).U16(static_cast<uint16_t>(links.size()));
      for (const SimMerch* l : links) PutKey(b, *l);
      rq.Reply(155, b.Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
