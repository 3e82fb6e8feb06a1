// One trading day of a merch for the intraday charts: its open and close
// times, and the previous reference price and open interest once known.
#pragma once

#include "MarketIOCTimeInfo.h"

class CMerch;

class CTrendTradingDayInfo {
 public:
  CTrendTradingDayInfo() = default;

  // The merch and its day; the reference price and open interest are unknown
  // (0) until RecalcPrice and RecalcHold find them.
  void Set(CMerch* pMerch, const CMarketIOCTimeInfo& MarketIOCTime);
  // From the merch's data of the day before (its day bars, else its realtime
  // quote); false while neither has it.
  bool RecalcPrice(CMerch* pMerch);
  bool RecalcHold(CMerch* pMerch);
  // Set, then the reference price and the open interest looked up.
  void SetAndRecalc(CMerch* pMerch, const CMarketIOCTimeInfo& MarketIOCTime);
  void Clear();

  bool IsInit() const { return m_bInit; }
  CMerch* GetMerch() const { return m_pMerch; }
  // 0 until known.
  float GetPrevReferPrice() const { return m_fPricePrevRefer; }
  float GetPrevClosePrice() const { return m_fPricePrevClose; }
  float GetPrevHold() const { return m_fHoldPrev; }

  CMarketIOCTimeInfo m_MarketIOCTime;

 private:
  bool m_bInit = false;
  CMerch* m_pMerch = nullptr;
  float m_fPricePrevClose = 0.f;
  float m_fPricePrevRefer = 0.f;
  float m_fHoldPrev = 0.f;
};
