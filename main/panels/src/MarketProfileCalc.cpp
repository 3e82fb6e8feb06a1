// The price-profile arithmetic shared by the market profile and the hour glass.
#include "MarketProfileCalc.h"

#include <algorithm>
#include <cmath>

#include "FloatFormat.h"
#include "WideString.h"

// Compares keys as numbers, so "9.5" comes before "10.0", and "1.5" and "1.50" count as the same
// key.
bool CPriceKeyLess::operator()(const CString& a, const CString& b) const {
  const double x = _wtof(a), y = _wtof(b);
  if (x != y) return x < y;
  return false;
}

void T_MarketProfileLevel::AddLetter(const CString& StrLetter) {
  // Only the last letter is compared: with ticks in time order, a period that touches the level
  // many times adds its letter once.
  if (!m_aLetters.empty() && m_aLetters.back().CompareNoCase(StrLetter) == 0) return;
  m_aLetters.push_back(StrLetter);
  m_StrLetters.Empty();
  for (const CString& s : m_aLetters) m_StrLetters += s + u" ";
}

// Snaps a price to the grid fBase + n * fStep, with halves going up on both sides of the base. For
// base 10 and step 0.5, 10.25 gives f = 5 and n = 1, so 10.5; 9.75 also gives f = 5, which is not
// above 5, so the result is 10. A zero base or step returns -1.
float ProfileSnapPrice(float fBase, float fStep, float fPrice) {
  if (fBase == 0.f || fStep == 0.f) return -1.f;
  const float d = std::fabs(static_cast<float>(fPrice * 1000.f) - static_cast<float>(fBase * 1000.f)) / 1000.f;
  const float q = d / fStep;
  int n = static_cast<int>(q);
  const float f = (q - static_cast<float>(n)) * 10.f;
  if (fPrice >= fBase) {
    if (f >= 5.f) ++n;
  } else {
    if (f > 5.f) ++n;
    n = -n;
  }
  return fBase + static_cast<float>(n) * fStep;
}

// Takes a twentieth of the range and rounds it up to a last digit of 5 or 0. High 12.6 and low 10
// with two decimals give 0.13, so 13 units become 15 and the step is 0.15; 17 units would become
// 20.
float ProfileDefaultStep(float fHigh, float fLow, int iDecimals, bool bIndex) {
  if (bIndex) return 10.f;
  if (fHigh <= 0.f || fLow <= 0.f || fHigh < fLow) return -1.f;
  const double raw = (static_cast<double>(fHigh) - fLow) / 20.0;
  int d = iDecimals < 0 ? 0 : iDecimals;
  CString text;
  text.Format(u"%.*f", d, raw);
  // A raw step that prints as zero gets more decimals: 0.003 at two decimals prints 0.00, at three
  // it is 3 units and becomes 0.005. Equal high and low stay zero up to ten decimals and return
  // -1.
  while (_wtof(text) == 0.0 && d < 10) {
    ++d;
    text.Format(u"%.*f", d, raw);
  }
  if (_wtof(text) == 0.0) return -1.f;
  const double unit = std::pow(10.0, -d);
  // the number of units, with its last digit rounded up to 5 or to 10
  long long units = std::llround(_wtof(text) / unit);
  const int last = static_cast<int>(units % 10);
  if (last >= 1 && last <= 4) units += 5 - last;
  else if (last >= 6) units += 10 - last;
  return static_cast<float>(static_cast<double>(units) * unit);
}

std::vector<CString> ProfilePeriodLetters() {
  std::vector<CString> a;
  auto add = [&](char16_t from, char16_t to) {
    for (char16_t c = from; c <= to; ++c) a.push_back(CString(std::u16string(1, c).c_str()));
  };
  // The four runs span 26, 26, 24 and 24 code points, 100 in all, so index 26 is "a" and index 52
  // is alpha.
  add(u'A', u'Z');
  add(u'a', u'z');
  add(u'\u03B1', u'\u03C8');
  add(u'\u0391', u'\u03A8');
  return a;
}

// Times are in seconds, the period in minutes: 3700 s after the open with period 30 gives 61 / 30
// = 2, the letter "C". With 100 letters, index 103 becomes "D1" if numbered and an empty string if
// not. A time before the open gets the first letter.
CString ProfilePeriodLetter(const std::vector<CString>& aLetters, long lOpen, long lTime, int iPeriod,
                            bool bNumbered) {
  if (aLetters.empty() || iPeriod < 1) return CString();
  if (lTime < lOpen) return aLetters[0];
  const long index = ((lTime - lOpen) / 60) / iPeriod;
  const long n = static_cast<long>(aLetters.size());
  if (index < n) return aLetters[index];
  if (!bNumbered) return CString();
  CString s;
  s.Format(u"%s%d", aLetters[index % n].GetString(), static_cast<int>(index / n));
  return s;
}

// Counts grid points with both ends: 10 to 11 by 0.25 gives 5. The negated comparisons also turn
// NaN away, and 1e-4 makes up for a quotient that falls just short of a whole number. Too large a
// span gives 0, which bounds the caller's loop.
int ProfileGridCount(float fLo, float fHi, float fStep) {
  if (!(fStep > 0.f) || !(fHi >= fLo) || !std::isfinite(fHi - fLo)) return 0;
  const double span = (static_cast<double>(fHi) - fLo) / fStep;
  if (span + 1.0 > kMaxProfileLevels) return 0;
  return static_cast<int>(std::floor(span + 1e-4)) + 1;
}

// Grows an area outwards from the largest amount, the higher index first, until it holds iPercent
// of the total. Amounts 1, 2, 5, 3, 1 at 70 percent have target 8.4: 5 + 3 is 8, then + 2 is 10,
// so indexes 1 to 3 are in and fShare is about 0.83. The first of equal largest amounts is the
// centre.
int ProfileValueArea(const std::vector<float>& aAmounts, int iPercent, std::vector<bool>& aIn, float& fShare) {
  aIn.assign(aAmounts.size(), false);
  fShare = 0.f;
  if (iPercent < 1 || iPercent > 99 || aAmounts.empty()) return -1;
  int centre = 0;
  double total = 0.0;
  for (size_t i = 0; i < aAmounts.size(); ++i) {
    total += aAmounts[i];
    if (aAmounts[i] > aAmounts[centre]) centre = static_cast<int>(i);
  }
  if (total <= 0.0) return -1;
  const double target = iPercent * total / 100.0;
  double sum = aAmounts[centre];
  aIn[centre] = true;
  const int n = static_cast<int>(aAmounts.size());
  for (int k = 1; sum < target && (centre + k < n || centre - k >= 0); ++k) {
    if (centre + k < n) {
      sum += aAmounts[centre + k];
      aIn[centre + k] = true;
    }
    if (centre - k >= 0 && sum < target) {
      sum += aAmounts[centre - k];
      aIn[centre - k] = true;
    }
  }
  fShare = static_cast<float>(sum / total);
  return centre;
}

int ProfileBarWidth(int iScale, float fVolume, float fLargest) {
  if (!(fLargest > 0.f) || !(fVolume > 0.f)) return 0;
  return static_cast<int>(iScale * std::min(1.f, fVolume / fLargest));
}

CString ProfileFormatPrice(float fPrice, int iDecimals) { return Float2String(fPrice, iDecimals, 0, 1, 0); }

namespace {
bool Countable(const CTick& t, int iUnit) {
  if (iUnit <= 0) return true;
  return static_cast<long long>(t.m_fVolume) % iUnit == 0;
}
T_MarketProfileLevel& LevelAt(T_ProfileLevels& Levels, const CString& key, float fPrice) {
  auto it = Levels.find(key);
  if (it == Levels.end()) {
    T_MarketProfileLevel l;
    l.m_fPrice = fPrice;
    it = Levels.emplace(key, l).first;
  }
  return it->second;
}
}  // namespace

// Adds the ticks from iFrom on to Levels. fBase is set only while Levels is empty, so a caller
// that continues with a later iFrom must pass back both from the earlier pass. An abort ends the
// loop early and still returns EPPDone.
E_ProfilePassResult ProfileCalcPass(const T_ProfilePassInput& In, T_ProfileLevels& Levels, float& fBase) {
  const std::vector<CTick>& ticks = *In.pTicks;
  const int e = static_cast<int>(ticks.size());
  if (e < 1) return EPPFailed;
  if (In.fStep <= 0.f) return EPPNoStep;
  if (In.iPeriod < 1 || In.iFrom < 0 || In.iFrom >= e) return EPPFailed;
  const std::vector<CString> none;
  const std::vector<CString>& letters = In.pLetters ? *In.pLetters : none;
  const bool full = In.iFrom == 0;
  int done = 0;
  float prev = -1.f;
  CString latest;
  for (int l = In.iFrom; l < e; ++l) {
    if (In.pAbort && In.pAbort->load()) break;
    const CTick& t = ticks[l];
    if (!Countable(t, In.iUnit)) continue;
    const CString letter = ProfilePeriodLetter(letters, In.lOpen, t.m_TimeCurrent.m_time.GetTime(), In.iPeriod, false);
    if (Levels.empty()) {
      fBase = t.m_fPriceNew;
      T_MarketProfileLevel& lv = LevelAt(Levels, ProfileFormatPrice(t.m_fPriceNew, In.iDecimals), t.m_fPriceNew);
      lv.m_iMark = 0;
      lv.AddTick(t);
      lv.AddLetter(letter);
      prev = t.m_fPriceNew;
    } else {
      const float p = ProfileSnapPrice(fBase, In.fStep, t.m_fPriceNew);
      if (p < 0.f) continue;
      const CString key = ProfileFormatPrice(p, In.iDecimals);
      T_MarketProfileLevel& lv = LevelAt(Levels, key, p);
      lv.AddTick(t);
      lv.AddLetter(letter);
      // Only the last tick of the vector marks its level, turning 0 into 2 or -1 into 1. The
      // closing loop turns these back on the other levels; if the last tick was skipped, latest is
      // empty and they are turned back on all.
      if (l == e - 1) {
        if (lv.m_iMark == 0) lv.m_iMark = 2;
        else if (lv.m_iMark == -1) lv.m_iMark = 1;
        latest = key;
      }
      // A continued pass starts without a previous price, so it walks back to the nearest earlier
      // tick that counts and snaps to a positive price, or falls back on the base.
      if (prev < 0.f) {
        prev = fBase;
        for (int k = l - 1; k >= 0; --k)
          if (Countable(ticks[k], In.iUnit)) {
            const float s = ProfileSnapPrice(fBase, In.fStep, ticks[k].m_fPriceNew);
            if (s > 0.f) {
              prev = s;
              break;
            }
          }
      }
      // the levels crossed by a jump get the letter, no volume
      const float lo = std::min(prev, p), hi = std::max(prev, p);
      // A jump from 10 to 11 with step 0.25 has count 5, and i runs from 1 to 3: 10.25, 10.5 and
      // 10.75. The key test below also drops a point whose text equals that of either end.
      const int count = ProfileGridCount(lo, hi, In.fStep);
      const CString prevKey = ProfileFormatPrice(prev, In.iDecimals);
      for (int i = 1; i + 1 < count; ++i) {
        const float q = lo + static_cast<float>(i) * In.fStep;
        const CString k = ProfileFormatPrice(q, In.iDecimals);
        if (k == key || k == prevKey) continue;
        LevelAt(Levels, k, q).AddLetter(letter);
      }
      prev = p;
    }
    if (full && l - done >= 100) {
      done = l;
      if (In.Progress) In.Progress(done, e);
    }
  }
  for (auto& [k, lv] : Levels) {
    if (!latest.IsEmpty() && k.CompareNoCase(latest) == 0) continue;
    if (lv.m_iMark == 1) lv.m_iMark = -1;
    else if (lv.m_iMark == 2) lv.m_iMark = 0;
  }
  return EPPDone;
}

// Splits the day indexes into inclusive runs, the last one possibly shorter: 7 days merged by 3
// give (0,2), (3,5) and (6,6). A merge below 1 counts as 1, which also keeps the loop advancing.
std::vector<std::pair<int, int>> HourGlassGroups(int iDays, int iMerge) {
  std::vector<std::pair<int, int>> g;
  if (iMerge < 1) iMerge = 1;
  for (int first = 0; first < iDays; first += iMerge) g.emplace_back(first, std::min(iDays, first + iMerge) - 1);
  return g;
}
