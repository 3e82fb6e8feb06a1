/*
 * Spreads the volume of a run of bars over equal price slots and reads totals, prices and shares
 * from the result. ChipsOf walks the bars in order: each bar with volume first shrinks what the
 * slots hold, then adds its own volume evenly over the slots of its range. The share readers all
 * divide by Whole, so they agree on the total.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "Truth.h"

namespace truth {

std::vector<ChipSlot> ChipsOf(const std::vector<Bar>& bars, double circulating, int slots, double decay, double rate,
                              size_t before) {
  std::vector<ChipSlot> chips;
  if (bars.empty() || slots <= 0) return chips;
  float low = std::numeric_limits<float>::max(), high = -std::numeric_limits<float>::max();
  for (const Bar& b : bars) {
    low = std::min(low, float(b.low));
    high = std::max(high, float(b.high));
  }
  float shares = float(circulating);
  const bool fixedRate = rate > 0 && rate < 1;
  // Without a share count the bars' summed volume takes its place, unless a rate between 0 and 1
  // is given: then shares stays tiny and each bar decays by that rate.
  if (shares <= 1 && !fixedRate) {
    shares = 0.000001f;
    for (const Bar& b : bars) shares += float(b.volume);
  }
  if (shares <= 1) shares = 0.000001f;
  if (!(shares > 1) && !fixedRate) return chips;
  const float step = (high - low) / float(slots);
  chips.resize(size_t(slots));
  for (int i = 0; i < slots; ++i) chips[size_t(i)].price = low + float(i) * step;
  // the chips of the bars before the last `before`, decayed by the later bars
  std::vector<ChipSlot> older;
  for (size_t k = 0; k < bars.size(); ++k) {
    // The copy is taken before bar k is added: with 100 bars and before = 20 it holds bars 0 to
    // 79, which the last 20 then only decay.
    if (before && k == bars.size() - std::min(before, bars.size())) older = chips;
    const Bar& b = bars[k];
    const float volume = float(b.volume);
    float t = shares > 1 ? volume / shares : float(rate);
    t *= float(decay);
    if (t <= 0) t = 0.0001f;
    if (t >= 1) t = 0.999f;
    // the slots of the bar's high and low (a range of no width puts everything in the lowest)
    int top = step > 0 ? int((float(b.high) - low) / step) : 0, bottom = step > 0 ? int((float(b.low) - low) / step) : 0;
    // The highest price lands one past the end: low 10, high 20 and 10 slots give index 10, cut to
    // 9.
    top = std::min(top, slots - 1);
    const float each = volume / float(top - bottom + 1);
    // A bar without volume is skipped before the decay, so it changes nothing.
    if (!(each > 0)) continue;
    for (ChipSlot& c : chips) c.amount *= 1 - t;
    for (ChipSlot& c : older) c.amount *= 1 - t;
    for (int i = std::max(bottom, 0); i <= top; ++i) chips[size_t(i)].amount += each;
  }
  if (before) {
    if (before >= bars.size())
      for (ChipSlot& c : chips) c.amount = 0;
    else
      chips = older;
  }
  return chips;
}

double ChipsHeld(const std::vector<ChipSlot>& chips) {
  double sum = 0;
  for (const ChipSlot& c : chips) sum += c.amount;
  return sum;
}

namespace {

double Whole(const std::vector<ChipSlot>& chips) {
  double sum = 0.000001;
  for (const ChipSlot& c : chips) sum += c.amount;
  return std::max(sum, 1.0);
}

}  // namespace

// Amounts 30, 50, 20 from the lowest slot up and share 0.5: the top slot reaches 0.2, the middle
// one 0.7, so the middle price is returned.
double ChipPriceFromTop(const std::vector<ChipSlot>& chips, double share) {
  const double whole = Whole(chips);
  double held = 0;
  for (auto it = chips.rbegin(); it != chips.rend(); ++it)
    if ((held += it->amount) / whole >= share) return it->price;
  return std::numeric_limits<double>::quiet_NaN();
}

double ChipPriceFromBottom(const std::vector<ChipSlot>& chips, double share) {
  const double whole = Whole(chips);
  double held = 0;
  for (const ChipSlot& c : chips)
    if ((held += c.amount) / whole >= share) return c.price;
  return std::numeric_limits<double>::quiet_NaN();
}

double ChipShareAtOrBelow(const std::vector<ChipSlot>& chips, double price) {
  double held = 0;
  for (const ChipSlot& c : chips)
    if (c.price <= price) held += c.amount;
  return held / Whole(chips);
}

}  // namespace truth
