#include "ChartRegionData.h"

#include "ChartRegion.h"
#include "MerchNodeUserData.h"

#include <algorithm>

bool IChartRegionData::GetMainNodeRange(int& iBegin, int& iEnd) {
  if (m_MerchParamArray.IsEmpty() || !m_MerchParamArray[0]) return false;
  const T_MerchNodeUserData* main = m_MerchParamArray[0];
  iBegin = static_cast<int>(main->m_iShowPosInFullList);
  iEnd = static_cast<int>(main->m_iShowPosInFullList + main->m_iShowCountInFullList);
  return true;
}

bool IChartRegionData::CalcYRange(bool bMainOnly) {
  bool any = false;
  if (m_pRegionMain) any = m_pRegionMain->CalcYRange();
  if (bMainOnly) return any;
  for (const T_SubRegion& s : m_SubRegions)
    if (s.m_pSubRegionMain && s.m_pSubRegionMain->CalcYRange()) any = true;
  return any;
}

bool IChartRegionData::DragMoveKLine(int iNodeOffset) {
  if (iNodeOffset == 0 || m_MerchParamArray.IsEmpty() || !m_MerchParamArray[0]) return false;
  T_MerchNodeUserData* main = m_MerchParamArray[0];
  const int total = int(main->m_aKLinesCompare.GetSize());
  const int count = int(main->m_iShowCountInFullList);
  const int first = std::clamp(int(main->m_iShowPosInFullList) - iNodeOffset, 0, std::max(0, total - count));
  if (first == main->m_iShowPosInFullList || !main->UpdateShowData(first, count)) return false;
  CalcYRange(false);
  return true;
}

void IChartRegionData::OnRectZoomOut(int iNodeBegin, int iNodeEnd) {
  if (m_MerchParamArray.IsEmpty() || !m_MerchParamArray[0] || iNodeEnd <= iNodeBegin) return;
  if (m_MerchParamArray[0]->UpdateShowData(iNodeBegin, iNodeEnd - iNodeBegin + 1)) CalcYRange(false);
}

void IChartRegionData::OnRectIntervalStatistics(int iNodeBegin, int iNodeEnd) {
  m_RectStatistics = T_RectStatistics{};
  if (m_MerchParamArray.IsEmpty() || !m_MerchParamArray[0]) return;
  const CArray<CKLine>& bars = m_MerchParamArray[0]->m_aKLinesCompare;
  const int b = std::max(0, iNodeBegin), e = std::min(int(bars.GetSize()) - 1, iNodeEnd);
  if (e < b) return;
  T_RectStatistics& s = m_RectStatistics;
  s.m_iBegin = b;
  s.m_iEnd = e;
  s.m_iCount = e - b + 1;
  s.m_fOpen = bars[b].m_fPriceOpen;
  s.m_fClose = bars[e].m_fPriceClose;
  s.m_fHigh = bars[b].m_fPriceHigh;
  s.m_fLow = bars[b].m_fPriceLow;
  double vol = 0, amount = 0;
  for (int i = b; i <= e; ++i) {
    s.m_fHigh = std::max(s.m_fHigh, bars[i].m_fPriceHigh);
    s.m_fLow = std::min(s.m_fLow, bars[i].m_fPriceLow);
    vol += bars[i].m_fVolume;
    amount += bars[i].m_fAmount;
  }
  s.m_fVolume = float(vol);
  s.m_fAmount = float(amount);
  s.m_bValid = true;
}
