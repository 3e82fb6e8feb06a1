// Per-merch timetables: trading days by weekday with their own sessions.
#pragma once

#include "WinDef.h"
#include "Containers.h"
#include "OpenCloseTime.h"

struct T_ClientTradeTime {
  T_ClientTradeTime() = default;
  T_ClientTradeTime(const T_ClientTradeTime& other) { *this = other; }
  T_ClientTradeTime& operator=(const T_ClientTradeTime& other);

  int32_t m_iWeekDay = -1;          // 0 Sunday .. 6 Saturday; above 6: any day
  int32_t m_iInitMinute = -1;       // minute at which the trading day starts
  int32_t m_iLastCloseMinute = -1;  // the day's last close
  CArray<T_OpenCloseTime> m_aOCTimes;
};

struct T_TradeTimeInfo {
  T_TradeTimeInfo() = default;
  T_TradeTimeInfo(const T_TradeTimeInfo& other) { *this = other; }
  T_TradeTimeInfo& operator=(const T_TradeTimeInfo& other);

  int32_t m_iTradeTimeId = -1;
  CArray<T_ClientTradeTime> m_aTradeDays;
};

// Holds the process-wide list of timetables; constructing an instance empties it.
class CMerchClientTradeTimeInfo {
 public:
  CMerchClientTradeTimeInfo();

  // The timetable with the given id, or null.
  static const T_TradeTimeInfo* FindTradeTimeInfo(int32_t id);

  static CArray<T_TradeTimeInfo> m_aClientTradeTimeInfo;
};
