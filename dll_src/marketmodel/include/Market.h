// A market: its description, its merchs and its trading calendar.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "MarketIOCTimeInfo.h"
#include "MarketInfo.h"
#include "MarketSnapshotInfo.h"
#include "Merch.h"

#include <map>

class CBreed;

// Orders texts by character code.
struct CStringLess {
  bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
};

class CMarket {
 public:
  explicit CMarket(CBreed& breed);
  virtual ~CMarket();
  CMarket(const CMarket&) = delete;
  CMarket& operator=(const CMarket&) = delete;

  unsigned long AddMerch(CMerchInfo& info);
  // Finds a merch by its code whatever the case of either.
  unsigned long FindMerch(const CString& code, long& index, CMerch*& merch) const;
  CMerch& GetNullMerch() { return m_MerchNull; }
  const CMerch& GetNullMerch() const { return m_MerchNull; }
  void SetInitialized(unsigned long initialized) { m_uiInitialized = initialized; }
  unsigned long IsInitialized() const { return m_uiInitialized; }

  // Trading calendar.
  unsigned long GetCorrectTradeDay(const CGmtTime& t, int& index, int& gapBefore, int& gapAfter,
                                   bool& hasGapBefore, bool& hasGapAfter) const;
  unsigned long GetSpecialTradingDayTime(const CGmtTime& day, CMarketIOCTimeInfo& info,
                                         const CMerchInfo& merch) const;
  unsigned long GetRecent3TradingDay(const CGmtTime& t, unsigned long& hasPrev, CMarketIOCTimeInfo& prev,
                                     unsigned long& hasCur, CMarketIOCTimeInfo& cur, unsigned long& hasNext,
                                     CMarketIOCTimeInfo& next, const CMerchInfo& merch) const;
  unsigned long GetRecentTradingDay(const CGmtTime& t, CMarketIOCTimeInfo& info, const CMerchInfo& merch) const;
  unsigned long DoesNeedInitialize(const CGmtTime& now) const;

  // Index key of a code: codes are indexed without regard to case.
  static CString IndexKey(const CString& code);

  CMarketInfo m_MarketInfo;
  CMarketSnapshotInfo m_MarketSnapshotInfo;
  CGmtTime m_TimeInit;
  CArray<CMerch*> m_MerchsPtr;
  std::map<CString, long, CStringLess> m_mapMerchIndex;
  CMarketReqState m_ReqState1;
  CMarketReqState m_ReqState2;
  CBreed* m_pBreed;
  DWORD m_uiInitialized;
  CMerch m_MerchNull;
};
