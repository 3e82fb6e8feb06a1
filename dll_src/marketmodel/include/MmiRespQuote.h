// Quote data from the server: history K-lines and ticks, realtime quotes,
// ticks and level-2 queues, report pages and market snapshots, as answers and
// as pushes. The objects own what they hold.
#pragma once

#include "MmiDeclare.h"
#include "MarketSnapshotInfo.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "MmiCommBase.h"
#include "MmiMerchKey.h"
#include "RealtimeLevel2.h"
#include "RealtimePrice.h"
#include "Tick.h"

// History K-lines of one merch in one base period.
class CMmiRespMerchKLine : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespMerchKLine)
  CMerchKLineNode m_MerchKLineNode;
};

// History ticks of one merch.
class CMmiRespMerchTimeSales : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespMerchTimeSales)
  CMerchTimeSales m_MerchTimeSales;
};

// Realtime quotes asked for; owns its quotes.
class CMmiRespRealtimePrice : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespRealtimePrice)
  CArray<CRealtimePrice*, CRealtimePrice*> m_aRealtimePrices;
  // Quotes decoded together live in one block that the list points into;
  // a quote added on its own is owned on its own.
  CRealtimePriceBlock m_PriceBlock;
};

// Realtime quotes pushed for registered merchs; owns its quotes.
class CMmiPushPrice : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiPushPrice)
  CArray<CRealtimePrice*, CRealtimePrice*> m_aRealtimePrices;
  CRealtimePriceBlock m_PriceBlock;  // as in the answer
};

// Answer to the realtime tick request; carries no data.
class CMmiRespRealtimeTick : public CMmiCommBase {
 public:
  CMmiRespRealtimeTick();
  CMmiRespRealtimeTick(const CMmiRespRealtimeTick& src) = default;
  CMmiRespRealtimeTick& operator=(const CMmiRespRealtimeTick& src) = delete;
  ~CMmiRespRealtimeTick() override;
  CString GetSummary() const override;
};

// Realtime ticks pushed for one merch.
class CMmiPushTick : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiPushTick)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CTick, const CTick&> m_aTicks;
};

class CMmiRespRealtimeLevel2 : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespRealtimeLevel2)
  CRealtimeLevel2 m_RealtimeLevel2;
};

class CMmiPushLevel2 : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiPushLevel2)
  CRealtimeLevel2 m_RealtimeLevel2;
};

// A report page: the page's merchs in display order.
class CMmiRespReport : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespReport)
  int32_t m_iMarketId = 0;
  int32_t m_iSortType = 0;
  int32_t m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

class CMmiRespBlockReport : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespBlockReport)
  int32_t m_iBlockId = 0;
  int32_t m_iSortType = 0;
  int32_t m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

class CMmiRespLinkMainMerch : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespLinkMainMerch)
  int32_t m_iMarketId = 0;
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
  // The whole list's size when the server tells it (after the keys), else -1.
  int32_t m_iTotal = -1;
};

class CMmiRespMarketSnapshot : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespMarketSnapshot)
  CArray<CMarketSnapshotInfo, const CMarketSnapshotInfo&> m_aSnapshots;
};

#undef MMI_NOCOPY_ANSWER
