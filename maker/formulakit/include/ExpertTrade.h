// The expert trading hint: one of five buy rules run over a merch's bars,
// giving the times of the bars where it buys; and the calendar tests of the
// bar-close timers. Any thread, one object per caller.
#pragma once

#include "KLine.h"

class CMerch;

enum E_ExpertTradeType {
  EETTMaCross = 1,   // the 5-bar average crosses above the 20-bar average
  EETTMacd = 2,      // MACD's DIF crosses above DEA below the zero line
  EETTKdj = 3,       // K crosses above D below 20
  EETTBreak = 4,     // a close above the 20 bars before it on twice the 5-bar volume
  EETTTurnover = 5,  // a turnover of 5 % or more on a rise of 3 % or more
};

class CExpertTrade {
 public:
  // Types outside 1-5 become 1; shares are the circulating shares, the base
  // of the turnover rule (0: that rule finds nothing).
  CExpertTrade(int iType, float fCircStock);

  // Runs the rule over the bars (oldest first); the points are replaced.
  void UpdateAll(const CArray<CKLine>& aKLines);
  // Another rule over the bars of the last run.
  void UpdateAll(int iType);
  int GetTradeType() const { return m_iType; }
  // The name of a type's rule (empty outside 1-5).
  static CString GetTradeString(int iType);
  // Bar times of the buy points, oldest first.
  const CArray<CGmtTime>& GetTradePoint() const { return m_aPoints; }
  void SetCircStockValue(float fCircStock) { m_fCircStock = fCircStock; }
  float GetCircStockValue() const { return m_fCircStock; }

 private:
  void Run();

  int m_iType;
  float m_fCircStock;
  CArray<CKLine> m_aKLines;
  CArray<CGmtTime> m_aPoints;
};

// Whether the calendar day of the time (as the market's trading-day list
// counts days) is the last trading day of its month, quarter or year: the
// next trading day the merch's market knows lies in another unit; without a
// merch or a known next day, no weekday follows in the same unit.
BOOL BeLastTradeDayInaMounth(const CGmtTime& Time, const CMerch* pMerch = nullptr);
BOOL BeLastTradeDayInaQuarter(const CGmtTime& Time, const CMerch* pMerch = nullptr);
BOOL BeLastTradeDayInaYear(const CGmtTime& Time, const CMerch* pMerch = nullptr);
