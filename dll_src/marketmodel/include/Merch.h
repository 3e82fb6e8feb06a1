// One merch of the market tree with the data it owns.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "LandMine.h"
#include "MarketIOCTimeInfo.h"
#include "MerchInfo.h"
#include "MerchRecords.h"
#include "OpenCloseTime.h"
#include "WeightData.h"

#include <map>
#include <utility>

class CMarket;
class CMerchF10;
class CRealtimePrice;
class CTick;
class CRealtimeLevel2;
class CMerchKLineNode;
class CMerchTimeSales;
class CFinanceData;
class CFinanceDataNew;

// Base of the object that the data centre attaches to a merch.
class CMerchAttachData {
 public:
  virtual ~CMerchAttachData() {}
};

class CMerch : public CMerchInfo {
 public:
  explicit CMerch(CMarket& market);
  virtual ~CMerch();
  CMerch(const CMerch&) = delete;
  CMerch& operator=(const CMerch&) = delete;

  void FreeAllRealtimeData();
  void FreeAllHistoryData();
  unsigned long DoesHaveHistoryData() const;
  unsigned long DoesNeedReqWeightData(const CGmtTime& now) const;
  unsigned long DoesNeedReqFinanceData(const CGmtTime& now) const;
  // "<market Chinese name>_<merch name>"
  CString GetMerchVarName() const;
  // "<market Chinese name>_<merch code>": the name of the merch in arbitrage
  // leg formulas (every code reads as one name; a merch name may hold an operator)
  CString GetMerchCodeVarName() const;

  // The first series of the given base period.
  unsigned long FindMerchKLineNode(E_KLineTypeBase type, long& index, CMerchKLineNode*& node) const;

  // Parses 36-byte ex-rights records; a trailing partial record is ignored.
  static unsigned long ReadWeightDatasFromBuffer(const char* buf, long len, CArray<CWeightData>& out);

  // Trading calendar of this merch.
  unsigned long GetOCTime(long t, long& dayStart, CArray<T_OpenCloseTime>& sessions) const;
  unsigned long DoesNeedPushPrice(const CGmtTime& now) const;
  unsigned long DoesNeedPushTick(const CGmtTime& now) const;
  unsigned long DoesNeedPushLevel2(const CGmtTime& now) const;
  unsigned long GetSpecialDayPrice(const CGmtTime& t, float& prevClose, float& prevRef) const;
  unsigned long GetSpecialDayHold(const CGmtTime& t, float& prevHold) const;

  // Updates of the small per-merch tables.
  unsigned long OnMerchTrendIndexUpdate(const CArray<T_MerchTrendIndex>& update);
  unsigned long OnMerchMinuteBSUpdate(const CArray<T_MinuteBS>& update);
  unsigned long OnMerchBssDataUpdate(unsigned long kinds, long type, const CArray<float>& values);
  void OnMerchAucitonsUpdate(const CArray<T_MerchAuction>& update);
  void OnMerchLinkMerchsUpdate(const CArray<CMerch*>& update);
  unsigned long OnMerchBrokerInOutUpdate(const CArray<T_BrokerIOItem>& update);
  void OnMerchFreeTextUpdate(const CString& text);
  void OnMerchSummaryUpdate(const CString& text);

  CMerchAttachData* m_pMerchAttachData;
  CMerchF10* m_pMerchF10;
  CRealtimePrice* m_pRealtimePrice;
  CTick* m_pRealtimeTick;
  CRealtimeLevel2* m_pRealtimeLevel2;
  CArray<CMerchKLineNode*> m_aKLinesForMerch;
  CMerchTimeSales* m_pMerchTimeSales;
  CArray<CWeightData> m_aWeightDatas;
  DWORD m_uiMerchState;
  CGmtTime m_TimeLastReqWeight;
  DWORD m_uiMerchState2;
  CGmtTime m_TimeLastReqFinance;
  CFinanceData* m_pFinanceData;
  CFinanceDataNew* m_pFinanceDataNew;
  std::map<int32_t, CString> m_mapMerchTable;
  CArray<T_MerchAuction> m_aMerchAuctions;
  CArray<T_MerchTrendIndex> m_aMerchTrendIndexs;
  CArray<T_MinuteBS> m_aMinuteBS;
  std::map<int32_t, std::pair<float, float>> m_mapBssData;
  CArray<CMerch*> m_aLinkMerchs;
  CString m_StrFreeText;
  CString m_StrSummary;
  CArray<T_BrokerIOItem> m_aBrokerInOut;
  // News-landmine titles by their time ("%04d-%02d-%02d %02d:%02d:%02d", UTC+8), filled by the data centre.
  std::multimap<CString, CLandMineTitle> m_mapLandMine;
  CMarket* m_pMarket;
  CString m_StrMerchExtra;
  DWORD m_uiMerchExtra1;
  DWORD m_uiMerchExtra2;

 private:
  // The market's table or this merch's own timetable applies.
  bool UsesOwnTimetable() const;
};
