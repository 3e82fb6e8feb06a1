// The K-line view's strategy trades: the answer the main frame hands over,
// kept while it is all of the shown merch, and the click on a mark that
// stands for several trades.
#include <stdexcept>

#include "AbsCenterManager.h"
#include "ChartRegion.h"
#include "IoViewKLine.h"
#include "Merch.h"

CStrategyRecordMap CIoViewKLine::GetFiveAgoStrategyRecords(const char* pszJson) {
  CStrategyRecordMap out;
  std::string error;
  CGmtTime now(int64_t(0));
  GetServerTime(now);
  if (!CKLineStrategyRecords::Parse(pszJson ? pszJson : "", now.GetTime(), out, &error))
    throw std::runtime_error(error);
  return out;
}

void CIoViewKLine::OnStrategyTradeRecords(const char* pszJson) {
  if (!pszJson || !m_pMerchXml || !m_pCenterManager) return;
  CGmtTime now(int64_t(0));
  if (!GetServerTime(now) || now.GetTime() <= 0) return;
  CStrategyRecordMap records;
  try {
    records = GetFiveAgoStrategyRecords(pszJson);
  } catch (const std::exception&) {
    return;  // a malformed answer keeps the records shown
  }
  if (records.empty()) return;
  for (const auto& [t, r] : records)
    if (r.StrMerchCode != m_pMerchXml->m_StrMerchCode || r.iMarketId != m_pMerchXml->m_iMarketId) return;
  m_mapStrategyRecords = std::move(records);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewKLine::RequestStrategyRecords() {
  // the records come with the main frame's strategy answer; asking for them
  // belongs to the sign-on service's strategy route
  m_mapStrategyRecords.clear();
}

bool CIoViewKLine::OpenStrategyMarkAt(CPoint pt) {
  for (const auto& [t, rc] : m_mapStrategyMarks) {
    if (!rc.PtInRect(pt) || m_mapStrategyRecords.count(t) <= 1) continue;
    if (s_pfnShowStrategyInfo) s_pfnShowStrategyInfo(t, m_mapStrategyRecords);
    return true;
  }
  return false;
}

void CIoViewKLine::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (!m_mapStrategyMarks.empty() && OpenStrategyMarkAt(pt)) return;
  CIoViewChart::OnLButtonDown(nFlags, pt);
}
