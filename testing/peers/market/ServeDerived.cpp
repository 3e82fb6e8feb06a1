// The quote server's derived instruments: a merch's linked warrants and certificates.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

bool QuoteServer::AnswerDerived(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const QuoteRequest& r = rq.r;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 155: {
      const SimMerch* m = rq.MerchAt(r.body, 0, 16);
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
      // a growth-board share or a fund has no warrant written over it: it links none
      const bool unwritten = m->market == 2003 || m->market == 2018;
      if ((!eastbay || m->market == 1) && !unwritten)
        for (size_t k = 1; k <= 3; ++k) links.push_back(from[(m->index + k) % from.size()]);
      if (m->market == 2002 && !cbbcs.empty())
        for (size_t k = 0; k < 2; ++k) links.push_back(cbbcs[(m->index + k) % cbbcs.size()]);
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
