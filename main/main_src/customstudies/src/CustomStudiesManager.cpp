/*
 * Computes indicator values bar by bar from an argument block and writes them to its result array,
 * and combines stored bars into longer periods. The range and search functions clip the requested
 * bars to the series first, then look back from each bar, possibly to before the first requested
 * one. The chip distribution works forwards instead: WinnerFun fixes a price scale from the whole
 * series, then lets GetMoveCBPerFoot update one array of price slots per bar and reads each result
 * from it. GetMaxMin, GetRuler and the slot arithmetic must therefore agree on the same minimum
 * and step.
 */
#include "CustomStudiesManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BlockConfig.h"
#include "FinanceData.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"

namespace {

// A float to an int, truncated toward zero; values out of range or not a
// number are clamped (never undefined).
int ToInt(double d) {
  // Only a NaN differs from itself. Both range tests below would be false for it, and it would
  // reach the cast.
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(d);
}

// The value of argument k (0-based) at bar i; a constant holds index 0 only.
float ArgAt(const tagINPUT_INFO* p, int k, int i) {
  // Kind 1 marks a constant with a single value; indexing it by bar would read past its end.
  const tagINPUT_ARG& a = p->aArg[k];
  return a.iKind == 1 ? a.pValue[0] : a.pValue[i];
}

// The range of bars to compute, within the series; false when empty.
bool ComputeRange(const tagINPUT_INFO* p, int& first, int& last) {
  // An empty series gives last = -1 and so false. The callers index the series and the results
  // with these bounds unchecked.
  first = std::max(0, p->nFirst);
  last = std::min(p->nLast, p->nNumData - 1);
  return p->pResult && last >= first;
}

}  // namespace

float CCustomStudiesManager::GetCapital(const CMerch* pMerch) {
  return pMerch && pMerch->m_pFinanceDataNew ? pMerch->m_pFinanceDataNew->m_fCirculatingShares : 0.f;
}

float CCustomStudiesManager::GetTotalCapital(const CMerch* pMerch) {
  return pMerch && pMerch->m_pFinanceDataNew ? pMerch->m_pFinanceDataNew->m_fTotalShares : 0.f;
}

long CCustomStudiesManager::GetHyzsCode(const CMerch* pMerch) {
  if (!pMerch) return 0;
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
  CBlockConfig::Instance()->GetBlocksByMerch(pMerch, aBlocks);
  long id = -1;
  // There is no break on purpose of the result: with several matching blocks, the last one wins.
  for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
    const CBlockLikeMarket* b = aBlocks[i];
    if (b && b->m_pCollection && b->m_pCollection->m_StrName == u"行业板块") id = b->m_blockInfo.m_iBlockId;
  }
  return id;
}

// Names the stored series a period is built from and how many of its bars make one. Returns 0 for
// an unknown period or a user count that is not positive; eBaseType is then left as the caller set
// it.
unsigned long CCustomStudiesManager::GetTimeIntervalInfo(long lUserMinutes, long lUserDays,
                                                         E_NodeTimeInterval eInterval,
                                                         E_NodeTimeInterval& eBaseInterval, E_KLineTypeBase& eBaseType,
                                                         long& lMultiple) {
  eBaseInterval = ENTIDay;
  lMultiple = 1;
  switch (eInterval) {
    case ENTIMinute: eBaseInterval = ENTIMinute, eBaseType = EKTBMinute; return 1;
    case ENTIDay: eBaseInterval = ENTIDay, eBaseType = EKTBDay; return 1;
    case ENTI5Min: eBaseInterval = ENTI5Min, eBaseType = EKTB5Min; return 1;
    case ENTI15Min: eBaseInterval = ENTI5Min, eBaseType = EKTB5Min, lMultiple = 3; return 1;
    case ENTI30Min: eBaseInterval = ENTI5Min, eBaseType = EKTB5Min, lMultiple = 6; return 1;
    case ENTI60Min: eBaseInterval = ENTI60Min, eBaseType = EKTBHour; return 1;
    case ENTIMinuteUser:
      if (lUserMinutes <= 0) return 0;
      // The coarsest base that divides evenly is taken: 120 minutes become 2 hourly bars, 45
      // become 9 five-minute bars, and 7 stay 7 one-minute bars. The test for 60 has to come
      // before the one for 5, which would also accept 120.
      if (lUserMinutes % 60 == 0)
        eBaseInterval = ENTI60Min, eBaseType = EKTBHour, lMultiple = lUserMinutes / 60;
      else if (lUserMinutes % 5 == 0)
        eBaseInterval = ENTI5Min, eBaseType = EKTB5Min, lMultiple = lUserMinutes / 5;
      else
        eBaseInterval = ENTIMinute, eBaseType = EKTBMinute, lMultiple = lUserMinutes;
      return 1;
    case ENTIDayUser:
      if (lUserDays <= 0) return 0;
      eBaseInterval = ENTIDay, eBaseType = EKTBDay, lMultiple = lUserDays;
      return 1;
    case ENTIWeek: eBaseInterval = ENTIDay, eBaseType = EKTBDay, lMultiple = 6; return 1;
    case ENTIMonth: eBaseInterval = ENTIMonth, eBaseType = EKTBMonth; return 1;
    case ENTIQuarter: eBaseInterval = ENTIMonth, eBaseType = EKTBMonth, lMultiple = 3; return 1;
    case ENTIYear: eBaseInterval = ENTIMonth, eBaseType = EKTBMonth, lMultiple = 12; return 1;
  }
  return 0;
}

void CCustomStudiesManager::GetExpData(const CMerch* pMerch, long lUserMinutes, long lUserDays,
                                       E_NodeTimeInterval eInterval, CArray<CKLine>* pBars) {
  E_NodeTimeInterval eBase;
  E_KLineTypeBase eType = EKTBDay;
  long lMultiple;
  if (!pMerch || !pBars || !GetTimeIntervalInfo(lUserMinutes, lUserDays, eInterval, eBase, eType, lMultiple)) return;
  long index = -1;
  CMerchKLineNode* pNode = nullptr;
  pMerch->FindMerchKLineNode(eType, index, pNode);
  if (!pNode || pNode->m_KLines.GetSize() == 0) return;
  const CArray<CKLine>& src = pNode->m_KLines;
  // Built apart from *pBars, which is replaced only at the end, after every early return has been
  // passed.
  CArray<CKLine> out;
  switch (eInterval) {
    case ENTI15Min: CMerchKLineNode::CombinMinuteN(pMerch, 15, src, out); break;
    case ENTI30Min: CMerchKLineNode::CombinMinuteN(pMerch, 30, src, out); break;
    case ENTIMinuteUser: CMerchKLineNode::CombinMinuteN(pMerch, lUserMinutes, src, out); break;
    case ENTIDayUser: CMerchKLineNode::CombinDayN(src, lUserDays, out); break;
    case ENTIWeek: CMerchKLineNode::CombinWeek(src, out); break;
    case ENTIQuarter: CMerchKLineNode::CombinMonthN(src, 3, out); break;
    case ENTIYear: CMerchKLineNode::CombinMonthN(src, 12, out); break;
    default: out.Copy(src); break;
  }
  pBars->Copy(out);
}

namespace {

// Counts the unbroken run of bars just before each bar that are strictly lower (Top) or strictly
// higher. An equal value ends the run. For 3, 5, 4, 6 the Top counts are 0, 1, 0, 3.
template <bool Top>
long RangeOf(tagINPUT_INFO* p) {
  int first, last;
  if (!p || !p->pData || !p->aArg[0].pValue || !ComputeRange(p, first, last)) return 0;
  for (int i = last; i >= first; --i) {
    const float x = ArgAt(p, 0, i);
    int count = 0;
    // Goes back to bar 0, not to first, so a result does not depend on which range was asked for.
    for (int j = i - 1; j >= 0; --j) {
      const float y = ArgAt(p, 0, j);
      if (!(Top ? y < x : y > x)) break;
      ++count;
    }
    p->pResult[i] = static_cast<float>(count);
  }
  return 0;
}

struct Candidate {
  float value;
  int index;
};

// Whether a comes before b in the order of the search.
bool Before(const Candidate& a, const Candidate& b, bool high) {
  // Nearly equal values are ties: the older bar goes first for highs, the newer for lows. Such a
  // tolerance is not transitive, so this is not an ordering that std::sort may be given.
  if (std::fabs(a.value - b.value) < 1e-7f) return high ? a.index < b.index : a.index > b.index;
  return high ? a.value > b.value : a.value < b.value;
}

// For each bar, skips back n bars, collects up to m candidates and picks the t-th in order, giving
// its value or its distance in bars. With n = 2, m = 3, t = 1 at bar 10, the best of bars 8, 7 and
// 6 is picked.
template <bool Bars>
long FindOf(tagINPUT_INFO* p, bool high) {
  int first, last;
  if (!p || !p->pData || !ComputeRange(p, first, last)) return 0;
  for (const tagINPUT_ARG& a : p->aArg)
    if (!a.pValue) return 0;
  // Read once at index 0, so n, m and t are the same for all bars even when a series is passed.
  const int n = ToInt(ArgAt(p, 1, 0)), m = ToInt(ArgAt(p, 2, 0)), t = ToInt(ArgAt(p, 3, 0));
  std::vector<Candidate> c;
  for (int i = last; i >= first; --i) {
    // Bars up to 2n get 0: with n = 5, bar 11 is the first with a search. As i falls, all earlier
    // bars meet the condition too, hence the fill down to bar 0 and the break. 64-bit arithmetic
    // keeps 2n from overflowing.
    if (static_cast<long long>(i) - 2LL * n <= 0) {
      for (int k = i; k >= 0; --k) p->pResult[k] = 0.f;
      break;
    }
    c.clear();
    // a negative N would reach past the bar (and the series): candidates start at the bar at the latest
    for (long long k = std::min<long long>(static_cast<long long>(i) - n, i); k >= 0 && static_cast<int>(c.size()) < m;
         --k) {
      // insertion keeps the order whatever the tolerance makes of it
      Candidate x{ArgAt(p, 0, static_cast<int>(k)), static_cast<int>(k)};
      auto at = c.end();
      while (at != c.begin() && Before(x, *(at - 1), high)) --at;
      c.insert(at, x);
    }
    if (c.empty() || t <= 0) {
      p->pResult[i] = 0.f;
      continue;
    }
    // A rank beyond the candidates takes the last one: t = 5 with three candidates picks the
    // third.
    const Candidate& pick = c[static_cast<size_t>(std::min<int>(t, static_cast<int>(c.size())) - 1)];
    p->pResult[i] = Bars ? static_cast<float>(i - pick.index) : pick.value;
  }
  return 0;
}

}  // namespace

long CCustomStudiesManager::GetTopRange(tagINPUT_INFO* pInfo) { return RangeOf<true>(pInfo); }
long CCustomStudiesManager::GetLowRange(tagINPUT_INFO* pInfo) { return RangeOf<false>(pInfo); }
long CCustomStudiesManager::GetFindHighOrLow(tagINPUT_INFO* pInfo, bool bHigh) { return FindOf<false>(pInfo, bHigh); }
long CCustomStudiesManager::GetFindHighOrLowBars(tagINPUT_INFO* pInfo, bool bHigh) {
  return FindOf<true>(pInfo, bHigh);
}

// Widens the limits passed in, so the caller must seed them, as WinnerFun does with 0 and
// 90000000. The clamps come last and also bound the number of slots that GetRuler can return.
void CCustomStudiesManager::GetMaxMin(const Kline* pBars, int iCount, float& fMax, float& fMin) {
  if (!pBars) return;
  for (int i = 0; i < iCount; ++i) {
    if (fMax < pBars[i].high) fMax = pBars[i].high;
    if (fMin > pBars[i].low) fMin = pBars[i].low;
  }
  if (fMax > 200000.f) fMax = 200000.f;
  if (fMin < 0.001f) fMin = 0.001f;
}

// Chooses slots per price unit so that wide ranges get coarser slots, and returns the slot count
// with 10 to spare. A range of 4 gives step 100 and 410 slots; a range of 150 gives step 1 and
// 160. A negative range, as from an empty series, can give a count of 0 or less, which callers
// must test.
int CCustomStudiesManager::GetRuler(float fMax, float fMin, float& fStep) {
  const float d = fMax - fMin;
  if (d < 10)
    fStep = 100;
  else if (d < 20)
    fStep = 50;
  else if (d < 40)
    fStep = 20;
  else if (d < 100)
    fStep = 10;
  else if (d < 1000)
    fStep = 1;
  else
    fStep = 0.01f;
  return ToInt(static_cast<double>(d) * fStep + 10);
}

// Moves the distribution on by one bar: old holdings shrink by the traded share, the volume is
// spread evenly from low to high, and the total is brought back to fCapital. pSlots must hold
// GetRuler's count for the same limits, and fCapital must be positive because it is a divisor.
void CCustomStudiesManager::GetMoveCBPerFoot(const Kline* pBar, float* pSlots, float fCapital, float fMax, float fMin,
                                             int iFlag, float fFactor) {
  float step = 0;
  const int e = GetRuler(fMax, fMin, step);
  const int base = ToInt(static_cast<double>(fMin) * step);
  if (!pBar || !pSlots || e <= 0 || !(pBar->vol > 0) || fMax < pBar->high) return;
  const int u = ToInt(static_cast<double>(pBar->low) * step + 0.5);
  const int n = ToInt((static_cast<double>(pBar->high) - pBar->low) * step + 0.5);
  if (n < 1) return;
  // With fMin 8 and step 100, a bar from 9 to 9.5 has u = 900, base = 800 and n = 50, so it fills
  // slots 100 to 149.
  const int start = std::max(u, base) - base;
  const float a = pBar->vol * fFactor;
  // The first bar has no earlier holdings to shrink, so the whole capital is spread over its
  // range.
  const float c = iFlag == 0 ? fCapital / static_cast<float>(n) : a / static_cast<float>(n);
  float d = 1.f - a / fCapital;
  // Volume above the capital replaces all old holdings; the scaling below then cuts the total back
  // to the capital.
  if (d < 0) d = 0;
  if (d >= 1) return;
  for (int j = 0; j < e; ++j) pSlots[j] *= d;
  for (int j = start; j < start + n && j < e; ++j)
    if (j >= 0) pSlots[j] += c;
  float sum = 0;
  for (int j = 0; j < e; ++j) sum += pSlots[j];
  if (!(sum > 0)) return;
  // Makes up for rounding, for slots cut off at the end and for a first bar that was skipped, so
  // the slots again add up to fCapital.
  const float scale = fCapital / sum;
  for (int j = 0; j < e; ++j) pSlots[j] *= scale;
}

int CCustomStudiesManager::WinnerFun(tagINPUT_INFO* pInfo, const CMerch* pMerch, int iFunction) {
  if (!pInfo) return 1;
  const int count = std::max(0, pInfo->nNumData);
  // Set before any early return, so a call that cannot compute reports no valid bar (first = -1).
  pInfo->nValidLast = count - 1;
  pInfo->nValidFirst = -1;
  if (!pInfo->pData || !pInfo->pResult || !pInfo->aArg[0].pValue) return 1;
  float fMax = 0, fMin = 90000000.f, step = 0;
  GetMaxMin(pInfo->pData, count, fMax, fMin);
  const int e = GetRuler(fMax, fMin, step);
  if (e <= 0 || !pMerch || !pMerch->m_pFinanceDataNew) return 1;
  float capital = GetCapital(pMerch);
  const int reportType = pMerch->m_pMarket ? pMerch->m_pMarket->m_MarketInfo.m_iMarketType : 0;
  if (reportType != 4 && reportType != 7) capital /= 100.f;
  const int first = std::max(0, pInfo->nFirst);
  if (!(capital > 0)) {
    for (int i = 0; i < count; ++i) pInfo->pResult[i] = 0.f;
    pInfo->nValidFirst = first;
    return 1;
  }
  const int base = ToInt(static_cast<double>(fMin) * step);
  std::vector<float> slots(static_cast<size_t>(e), 0.f);
  // COST and WINNERTYPE take their argument once, from the first requested bar; functions 21 and
  // 44 read it anew at each bar.
  const float x0 = first < count ? ArgAt(pInfo, 0, first) : 0.f;
  bool none = false;
  // Starts at bar 0 although results start at first, because each distribution builds on the one
  // before.
  for (int i = 0; i < count; ++i) {
    GetMoveCBPerFoot(&pInfo->pData[i], slots.data(), capital, fMax, fMin, i, 1.f);
    if (i < first) continue;
    float r = 0;
    if (iFunction == 21 || iFunction == 44) {
      const float g = ArgAt(pInfo, 0, i);
      float h;
      if (g > fMax) {
        h = 0;
      } else if (g < fMin) {
        h = 1;
      } else {
        // Truncated like base, so a price equal to fMin is slot 0; with fMin 8 and step 100, 9.5
        // is slot 150.
        const int k = ToInt(static_cast<double>(g) * step) - ToInt(static_cast<double>(fMin) * step);
        float s = 0;
        for (int j = 0; j <= k && j < e; ++j) s += slots[static_cast<size_t>(j)];
        h = 1 - s / capital;
        if (h < 0) h = 0;
      }
      r = iFunction == 21 ? h : 1 - h;
    } else if (iFunction == 45) {
      const float want = x0 / 100.f;
      // If rounding keeps the sum below the wanted share, the previous bar's cost stands; the
      // first bar falls back to 0.
      r = i > first ? pInfo->pResult[i - 1] : 0.f;
      float s = 0;
      for (int j = 0; j < e; ++j) {
        s += slots[static_cast<size_t>(j)];
        if (s / capital >= want) {
          // Turns the slot back into a price: fMin 8, step 100 and j = 150 give 9.5.
          r = fMin + static_cast<float>(j) / step;
          break;
        }
      }
    } else {
      const int mode = ToInt(x0);
      int h = 0;
      float top = 0;
      double w = 0;
      for (int j = 0; j < e; ++j) {
        const float v = slots[static_cast<size_t>(j)];
        // The strict comparison leaves the lowest price as the peak when slots are equally full.
        if (v > top) top = v, h = j;
        w += static_cast<double>(v) * (base + j) / step;
      }
      if (mode == 1)
        r = static_cast<float>(base + h) / step;
      else if (mode == 2)
        r = slots[static_cast<size_t>(h)];
      else if (mode == 3)
        r = static_cast<float>(w / capital);
      else
        none = true;
    }
    pInfo->pResult[i] = r;
  }
  // An unknown WINNERTYPE mode still writes zeros, but marks no bar as valid.
  pInfo->nValidFirst = none ? -1 : first;
  return 1;
}
