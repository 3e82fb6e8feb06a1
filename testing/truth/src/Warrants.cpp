// A warrant's premium and gearing from its terms and the closes of it and its share.
#include <cmath>

#include "Truth.h"

namespace truth {

WarrantFigures WarrantOf(const QuoteMarket& market, size_t merch, uint32_t at) {
  WarrantFigures f;
  f.gearing = f.premium = NAN;
  const peers::SimMerch& w = market.Merchs().at(merch);
  // a call "6", a put "7"
  if (w.kind != peers::SimKind::Warrant || w.underlying.empty() || (w.optionKind != "6" && w.optionKind != "7"))
    return f;
  // a Hong Kong warrant is written over a share of the main board
  const peers::SimMerch* share = market.Find(2002, w.underlying);
  if (!share) return f;
  f.share = PanelOf(market, share->index, at).prevClose;
  f.price = PanelOf(market, merch, at).prevClose * market.Finance(merch).conversionRatio;
  if (!(f.share > 0) || !(f.price > 0)) return f;
  const bool call = w.optionKind == "6";
  f.any = true;
  f.gearing = f.share / f.price;
  f.premium = (call ? w.strike + f.price - f.share : f.share - w.strike + f.price) / f.share * 100;
  return f;
}

}  // namespace truth
