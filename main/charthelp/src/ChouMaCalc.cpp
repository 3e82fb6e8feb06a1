/*
 * Divides the price range of all bars into equal slots and replays the bars in order, thinning the
 * stock already held and adding each bar's volume to the slots it traded in. When the replay
 * reaches a period's cut-off, the running total is copied; later bars thin the copy but add
 * nothing to it, so it ends as the older stock still held. The recent variant subtracts these
 * copies from the whole.
 */
#include "ChouMaCalc.h"

#include <algorithm>
#include <cfloat>

namespace {

// One bar's turnover: the existing stock keeps (1 - t), the bar's volume is
// laid over the slots of its price range.
void ApplyBar(const CKLine& bar, const T_ChouMaCalcParam& p, float fCapital, float fLowest, float fStep,
              std::vector<T_ChouMaPriceSlot>& total, std::vector<std::vector<T_ChouMaPriceSlot>*>& stored) {
  // A volume of 300 on a capital of 1000 with decay 1 gives t = 0.3, so 70% of each slot's stock
  // stays. The cap below keeps that share positive when the volume exceeds the capital.
  float t = fCapital > 1.f ? bar.m_fVolume / fCapital : p.m_fRate;
  t *= p.m_fDecay;
  if (t <= 0.f) t = 0.0001f;
  if (t >= 1.f) t = 0.999f;
  const int slots = int(p.m_uiSlots);
  // with every price equal the whole volume lies in the first slot
  const bool flat = !(fStep > 0.f);
  int f = flat ? 0 : int((bar.m_fPriceHigh - fLowest) / fStep);
  const int g = flat ? 0 : std::clamp(int((bar.m_fPriceLow - fLowest) / fStep), 0, slots - 1);
  // the highest price falls on index slots: it belongs to the top slot
  f = std::min(f, slots - 1);
  // Returning before the thinning leaves all amounts as they were for a bar without volume, even
  // with a fixed rate.
  if (f < g || !(bar.m_fVolume / float(f - g + 1) > 0.f)) return;
  const float keep = 1.f - t;
  for (T_ChouMaPriceSlot& s : total) s.m_fAmount *= keep;
  auto add = [&](int j, float v) {
    if (j >= 0 && j < slots) total[size_t(j)].m_fAmount += v;
  };
  if (p.m_iType == 0) {
    const float each = bar.m_fVolume / float(f - g + 1);
    for (int j = g; j <= f; ++j) add(j, each);
  } else {
    // Each side sums to half the volume and the middle slot gets a part from both. For slots 10 to
    // 14, m is 12 and both divisors are 12, giving 1, 2, 6, 2 and 1 twelfths.
    const int m = (f + g) / 2;
    const float lower = float(m - g + 1) * float(m - g + 2), upper = float(f - m + 1) * float(f - m + 2);
    for (int j = g; j <= m; ++j) add(j, float(j - g + 1) * bar.m_fVolume / lower);
    for (int j = m; j <= f; ++j) add(j, float(f - j + 1) * bar.m_fVolume / upper);
  }
  for (std::vector<T_ChouMaPriceSlot>* e : stored)
    for (T_ChouMaPriceSlot& s : *e) s.m_fAmount *= keep;
}

}  // namespace

int CalcChouMaFenBu(const CKLine* pKLines, int iCount, float fCapital, std::vector<int> aPeriods,
                    const T_ChouMaCalcParam* pParam, T_ChouMaResult& mapResult) {
  mapResult.clear();
  if (!pKLines || iCount <= 0) return 0;
  const T_ChouMaCalcParam p = pParam ? *pParam : T_ChouMaCalcParam{};
  if ((p.m_iType != 0 && p.m_iType != 1) || !(p.m_fDecay >= 0.1f && p.m_fDecay <= 10.f) || p.m_uiSlots < 400 ||
      p.m_uiSlots > 800)
    return 0;
  float lowest = FLT_MAX, highest = -FLT_MAX;
  double volumes = 0;
  for (int i = 0; i < iCount; ++i) {
    lowest = std::min(lowest, pKLines[i].m_fPriceLow);
    highest = std::max(highest, pKLines[i].m_fPriceHigh);
    volumes += pKLines[i].m_fVolume;
  }
  const bool rateUsable = p.m_fRate > 0.f && p.m_fRate < 1.f;
  // With neither capital nor rate, the summed volume of all bars serves as the capital; the build
  // fails if that is not above 1 either.
  if (fCapital <= 1.f && !rateUsable) fCapital = float(0.000001 + volumes);
  if (fCapital <= 1.f) fCapital = 0.000001f;
  if (!(fCapital > 1.f || rateUsable)) return 0;

  // a negative period would reach past the last bar
  aPeriods.erase(std::remove_if(aPeriods.begin(), aPeriods.end(), [](int v) { return v < 0; }), aPeriods.end());
  aPeriods.push_back(0);
  std::sort(aPeriods.begin(), aPeriods.end());
  aPeriods.erase(std::unique(aPeriods.begin(), aPeriods.end()), aPeriods.end());
  for (int period : aPeriods) mapResult[period];
  const float step = (highest - lowest) / float(p.m_uiSlots);
  std::vector<T_ChouMaPriceSlot> total(p.m_uiSlots);
  for (uint32_t i = 0; i < p.m_uiSlots; ++i) total[i] = {int32_t(i), lowest + float(i) * step, 0.f};
  std::vector<std::vector<T_ChouMaPriceSlot>*> stored;
  int next = 0;
  // Longest period first, so one pass serves all: with 100 bars and periods 5 and 20, bars 0-79
  // precede the copy for 20, bars 80-94 the copy for 5, and bars 95-99 complete the total.
  for (auto it = aPeriods.rbegin(); it != aPeriods.rend(); ++it) {
    const int period = *it;
    const long long end = (long long)iCount - period;
    if (end < next) continue;  // longer than the bars: stays empty
    for (; next < end; ++next) ApplyBar(pKLines[next], p, fCapital, lowest, step, total, stored);
    if (period != 0) {
      mapResult[period] = total;
      // The pointer stays valid because std::map does not move its entries.
      stored.push_back(&mapResult[period]);
    }
  }
  mapResult[0] = total;
  return 1;
}

int CalcChouMaFenBuRecent(const CKLine* pKLines, int iCount, float fCapital, std::vector<int> aPeriods,
                          const T_ChouMaCalcParam* pParam, T_ChouMaResult& mapResult) {
  if (!CalcChouMaFenBu(pKLines, iCount, fCapital, std::move(aPeriods), pParam, mapResult)) return 1;
  const auto whole = mapResult.find(0);
  if (whole == mapResult.end()) return 0;
  for (auto& [period, slots] : mapResult) {
    if (period == 0) continue;
    // A period longer than the bars has no slots, so its entry stays empty here too.
    for (size_t i = 0; i < slots.size() && i < whole->second.size(); ++i)
      slots[i].m_fAmount = whole->second[i].m_fAmount - slots[i].m_fAmount;
  }
  return 1;
}
