// Auctions and volatility control: a Hong Kong merch's closing auction and VCM window.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <tuple>

#include "market/SimCommon.h"

namespace peers {
using namespace sim;

SimCas QuoteMarket::Cas(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).cas;
}

SimVcm QuoteMarket::Vcm(size_t merch) const {
  std::lock_guard<std::mutex> g(lock_);
  return live_.at(merch).vcm;
}

void QuoteMarket::SetCas(size_t merch, const SimCas& cas) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).cas = cas;
  live_.at(merch).extrasChanged = true;
}

void QuoteMarket::SetVcm(size_t merch, const SimVcm& vcm) {
  std::lock_guard<std::mutex> g(lock_);
  live_.at(merch).vcm = vcm;
  live_.at(merch).extrasChanged = true;
}

std::vector<size_t> QuoteMarket::TakeChangedExtras() {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<size_t> v;
  for (size_t i = 0; i < live_.size(); ++i)
    if (live_[i].extrasChanged) {
      live_[i].extrasChanged = false;
      v.push_back(i);
    }
  return v;
}

}  // namespace peers
