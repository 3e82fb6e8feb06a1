// The arithmetic of the two price-profile views (the market profile of one
// day's ticks, and the hour glass of several days' bars): price snapping on a
// grid anchored at a base price, the default price step, the period letters,
// the level maps and the value area. No window and no lock here.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "Tick.h"
#include "AfxString.h"

// Price levels between two prices are never more than this many; a step that
// would give more (a tiny or broken step) fills nothing.
inline constexpr int kMaxProfileLevels = 5000;

// A price text ordered by the number it reads as.
struct CPriceKeyLess {
  bool operator()(const CString& a, const CString& b) const;
};

struct T_MarketProfileLevel {
  int m_iMark = -1;  // -1 plain, 0 opening, 1 latest, 2 both
  float m_fPrice = 0.f;
  std::vector<CString> m_aLetters;
  int m_iTicks = 0;
  CString m_StrLetters;
  float m_fVolume = 0.f;
  int m_bInValueArea = 0;
  void AddTick(const CTick& t) {
    ++m_iTicks;
    m_fVolume += t.m_fVolume;
  }
  void AddLetter(const CString& StrLetter);
};
using T_ProfileLevels = std::map<CString, T_MarketProfileLevel, CPriceKeyLess>;

// The price of the grid (base + n*step) nearest to a price, ties upwards;
// -1 when the base or the step is 0.
float ProfileSnapPrice(float fBase, float fStep, float fPrice);
// The step of a merch: 10 for an index, else a twentieth of the day range
// rounded up to a last digit of 5 or 0 (0.37 over 2 decimals gives 0.05);
// -1 when the range gives none.
float ProfileDefaultStep(float fHigh, float fLow, int iDecimals, bool bIndex);
// The 100 period letters: A..Z, a..z, the small and the capital Greek ones.
std::vector<CString> ProfilePeriodLetters();
// The letter of a time; "A" before the open; "" past the 100th period unless
// bNumbered, which names period 100 "A1", 101 "B1" and so on.
CString ProfilePeriodLetter(const std::vector<CString>& aLetters, long lOpen, long lTime, int iPeriod,
                            bool bNumbered);
// The number of grid prices from lo to hi inclusive at a step (computed as
// lo + i*step); 0 when the step is not positive or they would be more than
// kMaxProfileLevels.
int ProfileGridCount(float fLo, float fHi, float fStep);
// The value area around the largest entry (the first of equal maxima) of a
// list ordered from the highest price down: lower neighbours first, then
// upper ones, until percent of the total is reached. Returns the centre or
// -1 (percent outside 1..99, empty list, no volume); aIn marks the area and
// fShare is its part of the total.
int ProfileValueArea(const std::vector<float>& aAmounts, int iPercent, std::vector<bool>& aIn, float& fShare);

// The width of a level's volume bar: scale * volume / largest, 0 when the
// largest volume is 0 (a day of volume-0 ticks).
int ProfileBarWidth(int iScale, float fVolume, float fLargest);

// One calculation pass over a day's ticks.
struct T_ProfilePassInput {
  const std::vector<CTick>* pTicks = nullptr;
  int iFrom = 0;  // 0: a full pass
  float fStep = -1.f;
  int iPeriod = 15;
  long lOpen = 0;  // first open of the day
  int iUnit = 0;   // trading-unit size; ticks of other volumes are skipped
  int iDecimals = 2;
  const std::vector<CString>* pLetters = nullptr;
  const std::atomic<int>* pAbort = nullptr;
  // a full pass reports (done, total) every 100 ticks
  std::function<void(int, int)> Progress;
};
enum E_ProfilePassResult { EPPFailed = 0, EPPNoStep = 1, EPPDone = 2 };
E_ProfilePassResult ProfileCalcPass(const T_ProfilePassInput& In, T_ProfileLevels& Levels, float& fBase);
CString ProfileFormatPrice(float fPrice, int iDecimals);

// The hour glass's merged columns: the [first, last] day indices of groups of
// merge consecutive days from the oldest on; the newest group may be shorter.
std::vector<std::pair<int, int>> HourGlassGroups(int iDays, int iMerge);
