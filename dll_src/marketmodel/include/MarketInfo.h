// Description of a market: its sessions and recent trading days.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "OpenCloseTime.h"

class CMarketInfo {
 public:
  CMarketInfo();
  CMarketInfo(const CMarketInfo& other);
  // Leaves m_iShowId and m_StrCnName of the target as they are.
  CMarketInfo& operator=(const CMarketInfo& other);

  // The trading day that holds `t`: its start, end (start + 86399), first
  // open and last close (its last minute + 59 s). 1 when t lies in it.
  static unsigned long GetDayTime(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, unsigned int t,
                                  unsigned int& dayStart, unsigned int& dayEnd, unsigned int& firstOpen,
                                  unsigned int& lastClose);
  void GetTimeInfo(long& dayStartMinute, long& firstOpenMinute, long& lastCloseMinute) const;
  // What a Hong Kong market holds, told by its name (the Chinese one, else the English): 0 main-board
  // shares, 1 warrants, 2 bull and bear certificates; -1 none of them.
  int HongKongBoardKind() const;

  int32_t m_iMarketId;
  int32_t m_iShowId;
  int32_t m_iMarketAttr;
  CString m_StrMarketTag;
  CString m_StrEnName;
  CString m_StrCnName;
  int32_t m_iInitializePerDay;  // minute of the day (may be negative) at which the trading day begins
  int32_t m_iInitializeEnd;
  CArray<T_OpenCloseTime> m_aOCTimes;
  CArray<DWORD> m_aRecentTradingDays;  // midnights, ascending
  int32_t m_iMarketType;
  int32_t m_iVolScale;
};
