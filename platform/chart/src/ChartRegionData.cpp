#include "ChartRegionData.h"

#include "ChartRegion.h"
#include "MerchNodeUserData.h"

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
