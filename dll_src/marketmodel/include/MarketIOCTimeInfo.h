// Open/close information of one trading day.
#pragma once

#include "WinDef.h"
#include "Containers.h"
#include "GmtTime.h"

class CMarketIOCTimeInfo {
 public:
  CMarketIOCTimeInfo() = default;
  CMarketIOCTimeInfo(const CMarketIOCTimeInfo& other) { *this = other; }
  CMarketIOCTimeInfo& operator=(const CMarketIOCTimeInfo& other);

  // Number of one-minute points of the day.
  long GetMaxTrendUnitCount() const;

  CMsTime m_TimeInit;   // start of the trading day
  CMsTime m_TimeOpen;   // first open
  CMsTime m_TimeClose;  // last close (999 ms)
  CMsTime m_TimeEnd;    // end of the trading day (999 ms)
  CArray<CGmtTime> m_aOCTimes;  // open and close of every session, in pairs
};
