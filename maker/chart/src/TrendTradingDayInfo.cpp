/*
 * Keeps a merch's previous close, reference price and hold for one trading day. Set binds the day
 * and zeroes the figures, then the recalculations fill them from day bars or, failing that, the
 * realtime quote. A recalculation returning false leaves the stored figures untouched.
 */
#include "TrendTradingDayInfo.h"

#include "Merch.h"
#include "RealtimePrice.h"

void CTrendTradingDayInfo::Set(CMerch* pMerch, const CMarketIOCTimeInfo& MarketIOCTime) {
  m_pMerch = pMerch;
  m_MarketIOCTime = MarketIOCTime;
  m_bInit = pMerch != nullptr;
  m_fPricePrevClose = m_fPricePrevRefer = m_fHoldPrev = 0.f;
}

void CTrendTradingDayInfo::Clear() {
  m_pMerch = nullptr;
  m_MarketIOCTime = CMarketIOCTimeInfo();
  m_bInit = false;
  m_fPricePrevClose = m_fPricePrevRefer = m_fHoldPrev = 0.f;
}

bool CTrendTradingDayInfo::RecalcPrice(CMerch* pMerch) {
  if (!m_bInit || !pMerch) return false;
  float prevClose = 0.f, prevRefer = 0.f;
  // the day bars before this trading day, else the quote's previous values
  if (!pMerch->m_pMarket || !pMerch->GetSpecialDayPrice(m_MarketIOCTime.m_TimeInit.m_time, prevClose, prevRefer) ||
      !(prevRefer > 0.f)) {
    const CRealtimePrice* p = pMerch->m_pRealtimePrice;
    if (!p) return false;
    // Both values are replaced, so a close the bars gave without a positive reference is dropped.
    prevClose = p->m_fPricePrevClose;
    prevRefer = p->GetPreSettle() > 0.f ? p->GetPreSettle() : p->m_fPricePrevClose;
  }
  // The negated test refuses NaN as well as zero and negatives.
  if (!(prevRefer > 0.f)) return false;
  // A close of 0 with a reference of 12.5 stores 12.5 for both.
  m_fPricePrevClose = prevClose > 0.f ? prevClose : prevRefer;
  m_fPricePrevRefer = prevRefer;
  return true;
}

void CTrendTradingDayInfo::SetAndRecalc(CMerch* pMerch, const CMarketIOCTimeInfo& MarketIOCTime) {
  Set(pMerch, MarketIOCTime);
  // Results are ignored: price and hold succeed independently, and a failed one stays 0 from Set.
  RecalcPrice(pMerch);
  RecalcHold(pMerch);
}

bool CTrendTradingDayInfo::RecalcHold(CMerch* pMerch) {
  if (!m_bInit || !pMerch) return false;
  float prevHold = 0.f;
  if (!pMerch->m_pMarket || !pMerch->GetSpecialDayHold(m_MarketIOCTime.m_TimeInit.m_time, prevHold) ||
      !(prevHold > 0.f)) {
    const CRealtimePrice* p = pMerch->m_pRealtimePrice;
    if (!p || !(p->m_fHoldPrev > 0.f)) return false;
    prevHold = p->m_fHoldPrev;
  }
  m_fHoldPrev = prevHold;
  return true;
}
