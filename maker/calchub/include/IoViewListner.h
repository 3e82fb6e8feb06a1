// What the data centre tells a view, and what it asks of it. Every call comes
// on the UI thread, after the merch in question was updated.
//
// Where the views' code knows one operation under two spellings, the first
// spelling is the one the data centre calls; its default calls the second, so
// an override of either is reached.
#pragma once

#include <cstdint>

#include "NewsInfo.h"
#include "RealtimePrice.h"
#include "SmartAttendMerch.h"
#include "afxbase.h"

class CMerch;
class CMmiCommBase;
class CMmiRespChooseStock;

// One attended merch as the data centre counts it: the merch's market and the
// data kinds asked for.
struct T_AttendMerchKey {
  int32_t m_iMarketId = -1;
  DWORD m_uiDataKinds = 0;
};

// The data centre's numbering of data changes. The data centre posts the
// frame message of a kind from its engine threads; the frame (or the data
// centre's own window) hands the kind back through DispatchDataNotify(kind,
// merch, param) on the UI thread, which calls the listener operation below on
// every listener. Kinds that carry lists (reports, sorts, news) are delivered
// by the data centre itself.
enum E_DataNotifyKind : int32_t {
  EDNKNone = 0,
  EDNKMerchKLine = 10,       // 0x61A: OnVDataMerchKLineUpdate(merch, param)
  EDNKRealtimePrice = 11,    // 0x617: OnVDataRealtimePriceUpdate(merch)
  EDNKRealtimeLevel2 = 12,   // 0x619: OnVDataRealtimeLevel2Update(merch)
  EDNKPublicFile = 13,       // 0x616: OnVDataPublicFileUpdate(merch, param = E_PublicFileType 0..2)
  EDNKMerchTrendIndex = 14,  // 0x624: OnVDataMerchTrendIndexUpdate(merch)
  EDNKMinuteBS = 15,         // 0x626: OnVDataMinuteBSUpdate(merch)
  EDNKMerchAuction = 16,     // 0x625: OnVDataMerchAuctionUpdate(merch)
  EDNKGeneralNormal = 17,    // 0x622: OnVDataGeneralNormalUpdate(merch)
  EDNKGeneralFinance = 18,   // 0x623: OnVDataGeneralFinanceUpdate(merch)
  EDNKBrokerBuySell = 19,    // 0x644: OnVDataBrokerBuySellUpdate(merch = broker number)
  EDNKTraffic = 20,          // 0x643: network traffic; no listener operation
  EDNKMarketSnapshot = 21,   // 0x642: OnVDataMarketSnapshotUpdate(merch = market id)
  EDNKWeightMode = 22,       // 0x61B: OnWeightModeChanged()
  EDNKMerchRefresh = 23,     // 0x61D: OnVDataMerchRefresh(merch)
  EDNKRealtimePricePush = 24,  // 0x613: OnVDataRealtimePricePush(merch, the merch's push flags)
  EDNKMerchTimeSales = 25,   // 0x61C: OnVDataMerchTimeSalesUpdate(merch, param = pushed)
  EDNKTradingDay = 26,       // 0x627: OnVDataTradingDayUpdate(merch)
  EDNKOddLot = 28,           // 0x615: OnVDataOddLotUpdate(merch)
  EDNKAHsym = 29,            // 0x609: OnVDataAHsymUpdate()
  EDNKForceUpdate = 31,      // 0x60A, 0x60B: OnVDataForceUpdate()
  EDNKInfoMines = 32,        // 0x636: OnInfoMinesChanged(merch)
  EDNKMerchData = 33,        // 0x618: OnVDataMerchDataUpdate(merch, param = data kind, non-zero)
  EDNKRecordNotice1 = 34,    // 0x637, 0x638, 0x632: record notices (reports, sorts, news)
  EDNKRecordNotice2 = 35,
  EDNKLinkMerch = 36,        // 0x62E: OnVDataLinkMerchUpdate(merch)
  EDNKFreeText = 37,         // 0x62F: OnVDataFreeTextUpdate(merch)
  EDNKBrokerInOut = 38,      // 0x631: OnVDataBrokerInOutUpdate(merch)
  EDNKMerchSummary = 39,     // 0x630: OnVDataMerchSummaryUpdate(merch)
  EDNKRecordNotice3 = 40,
  EDNKMerchUpdate = 41,      // 0x633: OnVDataMerchUpdate(merch)
  EDNKLandMine = 42,         // 0x634: OnVDataLandMineUpdate(merch)
  EDNKSpreadTable = 43,      // 0x635: OnVDataSpreatTableUpdate(merch = market id >= 0)
  EDNKMaxKind = 43,
};

// The data kinds of an attended merch (CSmartAttendMerch::m_uiDataKinds).
// The data centre registers the pushes the ready views' entries ask for: the
// quote for entries with a price, bar or push kind (or none), ticks for the
// tick kinds, level-2 queues for the level-2 kind.
enum E_DataKindFlag : DWORD {
  EDKFRealtimePrice = 0x01,
  EDKFKLine = 0x02,
  EDKFTimeSales = 0x04,
  EDKFRealtimePush = 0x08,
  EDKFLevel2 = 0x10,
  EDKFRealtimeTick = 0x20,
};

class CIoViewListner {
 public:
  CIoViewListner() = default;
  CIoViewListner(const CIoViewListner&) = default;
  CIoViewListner& operator=(const CIoViewListner&) = default;
  virtual ~CIoViewListner() = default;

  // ---- data notices ----
  virtual void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {}  // E_PublicFileType: 0 ex-rights, 1 finance
  virtual void OnVDataRealtimePriceUpdate(CMerch* pMerch) {}
  virtual void OnVDataRealtimeLevel2Update(CMerch* pMerch) {}
  virtual void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) {}
  virtual void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) {}
  virtual void OnVDataMerchRefresh(CMerch* pMerch) {}
  virtual void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) {}
  virtual void OnVDataOddLotUpdate(CMerch* pMerch) {}
  virtual void OnVDataLinkMerchUpdate(CMerch* pMerch) {}
  virtual void OnVDataFreeTextUpdate(CMerch* pMerch) {}
  virtual void OnVDataMerchSummaryUpdate(CMerch* pMerch) {}
  virtual void OnVDataAHsymUpdate() {}
  virtual void OnVDataSpreatTableUpdate(int iMarketId) {}
  virtual void OnVDataBrokerInOutUpdate(CMerch* pMerch) {}
  virtual void OnVDataBrokerBuySellUpdate(int iBrokerNo) {}
  virtual void OnVDataMerchDataUpdate(CMerch* pMerch, int iKind) {}
  virtual void OnVDataMarketSnapshotUpdate(int iMarketId) {}
  virtual void OnVDataMerchUpdate(CMerch* pMerch) {}
  virtual void OnVDataGeneralNormalUpdate(CMerch* pMerch) {}
  virtual void OnVDataGeneralFinanceUpdate(CMerch* pMerch) {}
  virtual void OnVDataMerchTrendIndexUpdate(CMerch* pMerch) {}
  virtual void OnVDataMerchAuctionUpdate(CMerch* pMerch) {}
  virtual void OnVDataMinuteBSUpdate(CMerch* pMerch) {}
  virtual void OnVDataTradingDayUpdate(CMerch* pMerch) {}
  virtual void OnVDataEconomicCalendarUpdate(const CString& StrText) {}
  virtual void OnVDataLandMineUpdate(CMerch* pMerch) {}
  virtual void OnVDataNewsTitlePush(const T_NewsInfo& stNews) {}
  virtual void OnVDataNewsTitleUpdate(const CArray<T_NewsInfo, const T_NewsInfo&>& aNews) {}
  virtual void OnVDataNewsContentUpdate(int iNewsId, const CString& StrContent, const CString& StrTime) {}
  // Reports: (market or block id, sort field, descending, start, count, merchs).
  // A block's page; its default passes it on as a report in a block.
  virtual void OnVDataBlockReportUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                        const CArray<CMerch*, CMerch*>& aMerchs) {
    OnVDataReportInBlockUpdate(iBlockId, iSortField, bDescending, iStart, iCount, aMerchs);
  }
  virtual void OnVDataMarketReportUpdate(int iMarketId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                         const CArray<CMerch*, CMerch*>& aMerchs) {}
  // A market's page; its default passes it on as a market report.
  virtual void OnVDataReportUpdate(int iMarketId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                   const CArray<CMerch*, CMerch*>& aMerchs) {
    OnVDataMarketReportUpdate(iMarketId, iSortField, bDescending, iStart, iCount, aMerchs);
  }
  virtual void OnVDataReportInBlockUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                          const CArray<CMerch*, CMerch*>& aMerchs) {}
  virtual void OnVDataMerchSortUpdate(int iMarketId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                      const CArray<CMerch*, CMerch*>& aMerchs) {}
  virtual void OnVDataLinkMainMerchUpdate(int iTotal, const CArray<CMerch*, CMerch*>& aMerchs) {}
  // Plug-in answers and pushes (message type 73), borrowed for the call;
  // three spellings of one operation.
  virtual void OnVDataPlugInResp(const CMmiCommBase* pResp) { OnVDataPluginResp(pResp); }
  virtual void OnVDataPluginResp(const CMmiCommBase* pResp) { OnVDataPlugInUpdate(pResp); }
  virtual void OnVDataPlugInUpdate(const CMmiCommBase* pResp) {}
  virtual void OnVDataForceUpdate() {}
  virtual void OnWeightModeChanged() {}
  virtual void OnStrategyTradeRecords(const char* pszJson) {}
  virtual void OnInfoMinesChanged(CMerch* pMerch) {}

  // ---- what the data centre asks ----
  virtual int GetListenerTag() { return -1; }  // data kinds listened to; -1 all
  virtual bool IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) { return false; }
  virtual bool IsAttendMerchPush(CMerch* pMerch) { return false; }
  virtual bool IsReadyForRequest() { return false; }
  virtual bool IsQuoteView() { return false; }
  virtual bool IsRealtimePushView() { return false; }
  virtual bool IsPlugInDataView() { return false; }
  virtual bool IsStockSelectView() { return false; }
  bool WantsSelectResult() { return IsStockSelectView(); }
  // A condition-selection result (answer or push), handed over by the main
  // frame (0xBBD) to every view that answers IsStockSelectView.
  virtual void OnChooseStockResult(const CMmiRespChooseStock* pResp) {}
  void ShowSelectResult(const CMmiRespChooseStock* pResp) { OnChooseStockResult(pResp); }
  // Takes plug-in responses (type 73); four spellings of one question.
  virtual bool IsAttendPlugInData() { return IsAttendPluginData(); }
  virtual bool IsAttendPluginData() { return WantsPlugInResp(); }
  virtual bool WantsPlugInResp() { return IsAttendPlugInResp(); }
  virtual bool IsAttendPlugInResp() { return false; }
  // Appends the view's attended entries.
  virtual void GetSmartAttendMerchs(CArray<CSmartAttendMerch, CSmartAttendMerch&>& aOut) {}
  // Replaces the keys; returns the number of attended entries.
  virtual int GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) { return 0; }
  virtual void RefreshOrMarkPending() {}
};
