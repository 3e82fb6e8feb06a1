// The tick series (time and sales) of a merch.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "Tick.h"

class CMerchTimeSales {
 public:
  enum { KMaxRealtimeTicks = 500000 };

  CMerchTimeSales();
  virtual ~CMerchTimeSales();
  CMerchTimeSales(const CMerchTimeSales&) = delete;
  CMerchTimeSales& operator=(const CMerchTimeSales&) = delete;

  // Appends a realtime tick; refuses an implausible or older one, and one already held.
  unsigned long ProcessRealtimeTick(const CTick& tick);
  // Merges a block of history ticks.
  unsigned long ProcessTimesSaleData(const CMerchTimeSales& block);

  static long QuickFindTickByTime(const CTick* ticks, long count, const CMsTime& t, unsigned long nearest);
  static long QuickFindTickByTime(const CArray<CTick>& ticks, const CMsTime& t, unsigned long nearest);
  // The earliest tick at or after t.
  static long QuickFindTickWithBigOrEqualReferTime(const CTick* ticks, long count, const CMsTime& t);
  static long QuickFindTickWithBigOrEqualReferTime(const CArray<CTick>& ticks, const CMsTime& t);
  // A tick at or before t.
  static long QuickFindTickWithSmallOrEqualReferTime(const CTick* ticks, long count, const CMsTime& t);
  static long QuickFindTickWithSmallOrEqualReferTime(const CArray<CTick>& ticks, const CMsTime& t);

  int32_t m_iMarketId;
  CString m_StrMerchCode;
  CArray<CTick> m_Ticks;
  DWORD m_uiDataFlag;
};
