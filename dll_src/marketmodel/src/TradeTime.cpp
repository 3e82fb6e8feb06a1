#include "MarketIOCTimeInfo.h"
#include "MerchClientTradeTimeInfo.h"

CArray<T_TradeTimeInfo> CMerchClientTradeTimeInfo::m_aClientTradeTimeInfo;

T_ClientTradeTime& T_ClientTradeTime::operator=(const T_ClientTradeTime& other) {
  if (this != &other) {
    m_iWeekDay = other.m_iWeekDay;
    m_iInitMinute = other.m_iInitMinute;
    m_iLastCloseMinute = other.m_iLastCloseMinute;
    m_aOCTimes.Copy(other.m_aOCTimes);
  }
  return *this;
}

T_TradeTimeInfo& T_TradeTimeInfo::operator=(const T_TradeTimeInfo& other) {
  if (this != &other) {
    m_iTradeTimeId = other.m_iTradeTimeId;
    m_aTradeDays.Copy(other.m_aTradeDays);
  }
  return *this;
}

CMerchClientTradeTimeInfo::CMerchClientTradeTimeInfo() { m_aClientTradeTimeInfo.RemoveAll(); }

const T_TradeTimeInfo* CMerchClientTradeTimeInfo::FindTradeTimeInfo(int32_t id) {
  for (INT_PTR i = 0; i < m_aClientTradeTimeInfo.GetSize(); ++i)
    if (m_aClientTradeTimeInfo[i].m_iTradeTimeId == id) return &m_aClientTradeTimeInfo[i];
  return nullptr;
}

CMarketIOCTimeInfo& CMarketIOCTimeInfo::operator=(const CMarketIOCTimeInfo& other) {
  if (this != &other) {
    m_TimeInit = other.m_TimeInit;
    m_TimeOpen = other.m_TimeOpen;
    m_TimeClose = other.m_TimeClose;
    m_TimeEnd = other.m_TimeEnd;
    m_aOCTimes.Copy(other.m_aOCTimes);
  }
  return *this;
}

long CMarketIOCTimeInfo::GetMaxTrendUnitCount() const {
  long count = 0;
  for (INT_PTR i = 0; i + 1 < m_aOCTimes.GetSize(); i += 2)
    count += (long)((m_aOCTimes[i + 1].GetTime() - m_aOCTimes[i].GetTime()) / 60 + 1);
  return count;
}
