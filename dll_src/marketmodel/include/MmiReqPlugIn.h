// Plug-in requests (message type 72). Assignment copies the class's own
// fields; the classes marked "base too" also copy the message type,
// m_iReserved and the plug-in type.
#pragma once

#include "MmiDeclare.h"
#include "MmiCommBasePlugIn.h"
#include "MmiMerchKey.h"

class CMerch;

// One merch of a main-force or short-term monitor request.
struct T_ReqMainMonitor {
  int32_t m_iCount = 0;  // records wanted
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

// One further merch of a merch-data push registration.
struct T_ReqPushMerchData {
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint16_t m_wPushKind = 0;
};

// One further block of a block-data push registration.
struct T_ReqPushBlockData {
  int32_t m_iBlockId = 0;
  int32_t m_iPushKind = 0;
};

// Index data of a first merch and further merchs. Own fields.
class CMmiReqMerchIndex : public CMmiCommBasePlugIn {
  MMI_MESSAGE(CMmiReqMerchIndex)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

// Main-force holdings; as CMmiReqMerchIndex, base too.
class CMmiReqMainMasukura : public CMmiReqMerchIndex {
 public:
  CMmiReqMainMasukura();
  CMmiReqMainMasukura(const CMmiReqMainMasukura& src);
  CMmiReqMainMasukura& operator=(const CMmiReqMainMasukura& src);
  ~CMmiReqMainMasukura() override;
};

// Historic capital flow; as CMmiReqMerchIndex, base too.
class CMmiReqHistoryMerchCapitalFlow : public CMmiReqMerchIndex {
 public:
  CMmiReqHistoryMerchCapitalFlow();
  CMmiReqHistoryMerchCapitalFlow(const CMmiReqHistoryMerchCapitalFlow& src);
  CMmiReqHistoryMerchCapitalFlow& operator=(const CMmiReqHistoryMerchCapitalFlow& src);
  ~CMmiReqHistoryMerchCapitalFlow() override;
};

class CMmiReqTickEx : public CMmiCommBasePlugIn {
 public:
  CMmiReqTickEx();
  CMmiReqTickEx(const CMmiReqTickEx& src);
  CMmiReqTickEx& operator=(const CMmiReqTickEx& src);
  ~CMmiReqTickEx() override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiReqHistoryTickEx : public CMmiCommBasePlugIn {
 public:
  CMmiReqHistoryTickEx();
  CMmiReqHistoryTickEx(const CMmiReqHistoryTickEx& src) = default;
  CMmiReqHistoryTickEx& operator=(const CMmiReqHistoryTickEx& src);
  ~CMmiReqHistoryTickEx() override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

class CMmiReqPeriodTickEx : public CMmiCommBasePlugIn {
 public:
  CMmiReqPeriodTickEx();
  CMmiReqPeriodTickEx(const CMmiReqPeriodTickEx& src);
  CMmiReqPeriodTickEx& operator=(const CMmiReqPeriodTickEx& src);
  ~CMmiReqPeriodTickEx() override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint8_t m_ucPeriod = 0;  // 1, 3, 5 or 10
  CArray<CPeriodMerchKey, const CPeriodMerchKey&> m_aPeriodMerchs;
};

class CMmiReqLogicBlock : public CMmiCommBasePlugIn {
 public:
  CMmiReqLogicBlock();
  CMmiReqLogicBlock(const CMmiReqLogicBlock& src);
  CMmiReqLogicBlock& operator=(const CMmiReqLogicBlock& src);
  ~CMmiReqLogicBlock() override;

 public:
  int32_t m_iReqKind = 0;  // sent ahead of the ids
  CArray<long, long> m_aBlockIds;
};

class CMmiReqMerchSort : public CMmiCommBasePlugIn {
 public:
  CMmiReqMerchSort();
  CMmiReqMerchSort(const CMmiReqMerchSort& src) = default;
  CMmiReqMerchSort& operator=(const CMmiReqMerchSort& src);
  ~CMmiReqMerchSort() override;

 public:
  int32_t m_iMarketId = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
  int32_t m_iSortType = 0;
};

// Block ranking; m_iSortType 201 to 204.
class CMmiReqBlockSort : public CMmiCommBasePlugIn {
 public:
  CMmiReqBlockSort();
  CMmiReqBlockSort(const CMmiReqBlockSort& src) = default;
  CMmiReqBlockSort& operator=(const CMmiReqBlockSort& src);
  ~CMmiReqBlockSort() override;

 public:
  int32_t m_iMarketId = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
  int32_t m_iSortType = 0;
};

class CMmiReqPeriodMerchSort : public CMmiCommBasePlugIn {
 public:
  CMmiReqPeriodMerchSort();
  CMmiReqPeriodMerchSort(const CMmiReqPeriodMerchSort& src) = default;
  CMmiReqPeriodMerchSort& operator=(const CMmiReqPeriodMerchSort& src);
  ~CMmiReqPeriodMerchSort() override;

 public:
  int32_t m_iMarketId = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
  uint32_t m_ucPeriod = 0;  // 8-bit value in a 32-bit slot
  int32_t m_iSortType = 0;
};

class CMmiReqMainMonitor : public CMmiCommBasePlugIn {
 public:
  CMmiReqMainMonitor();
  CMmiReqMainMonitor(const CMmiReqMainMonitor& src);
  CMmiReqMainMonitor& operator=(const CMmiReqMainMonitor& src);
  ~CMmiReqMainMonitor() override;

 public:
  int32_t m_iCount = 0;  // records wanted per merch
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<T_ReqMainMonitor, const T_ReqMainMonitor&> m_aMonitorMerchs;
};

// Short-term monitor; as CMmiReqMainMonitor, own fields.
class CMmiReqShortMonitor : public CMmiReqMainMonitor {
 public:
  CMmiReqShortMonitor();
  CMmiReqShortMonitor(const CMmiReqShortMonitor& src);
  CMmiReqShortMonitor& operator=(const CMmiReqShortMonitor& src);
  ~CMmiReqShortMonitor() override;
};

class CMmiReqChooseStock : public CMmiCommBasePlugIn {
 public:
  CMmiReqChooseStock();
  CMmiReqChooseStock(const CMmiReqChooseStock& src) = default;
  CMmiReqChooseStock& operator=(const CMmiReqChooseStock& src);
  ~CMmiReqChooseStock() override;

 public:
  uint16_t m_wChooseType = 0;
};

// Base too.
class CMmiReqCRTEStategyChooseStock : public CMmiCommBasePlugIn {
 public:
  CMmiReqCRTEStategyChooseStock();
  CMmiReqCRTEStategyChooseStock(const CMmiReqCRTEStategyChooseStock& src) = default;
  CMmiReqCRTEStategyChooseStock& operator=(const CMmiReqCRTEStategyChooseStock& src) = default;
  ~CMmiReqCRTEStategyChooseStock() override;

 public:
  int32_t m_iStrategyId = 0;
};

// No fields; assignment copies the plug-in type only.
class CMmiReqDapanState : public CMmiCommBasePlugIn {
 public:
  CMmiReqDapanState();
  CMmiReqDapanState(const CMmiReqDapanState& src) = default;
  CMmiReqDapanState& operator=(const CMmiReqDapanState& src);
  ~CMmiReqDapanState() override;
};

// Base too.
class CMmiReqChooseStockStatus : public CMmiCommBasePlugIn {
 public:
  CMmiReqChooseStockStatus();
  CMmiReqChooseStockStatus(const CMmiReqChooseStockStatus& src) = default;
  CMmiReqChooseStockStatus& operator=(const CMmiReqChooseStockStatus& src) = default;
  ~CMmiReqChooseStockStatus() override;
};

// Base too.
class CMmiReqDKMoney : public CMmiCommBasePlugIn {
 public:
  CMmiReqDKMoney();
  CMmiReqDKMoney(const CMmiReqDKMoney& src) = default;
  CMmiReqDKMoney& operator=(const CMmiReqDKMoney& src) = default;
  ~CMmiReqDKMoney() override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint16_t m_wDKType = 0;
};

// Registers a push of merch data. The plug-in type says which (1018 index
// data, 1026 main-force monitor, 1030/1055/1056/1057 extended ticks of period
// 1/3/5/10, 10005 short-term monitor): construct, then overwrite it.
class CMmiReqPushPlugInMerchData : public CMmiCommBasePlugIn {
 public:
  CMmiReqPushPlugInMerchData();
  CMmiReqPushPlugInMerchData(const CMmiReqPushPlugInMerchData& src);
  CMmiReqPushPlugInMerchData& operator=(const CMmiReqPushPlugInMerchData& src);
  ~CMmiReqPushPlugInMerchData() override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint16_t m_wPushKind = 0;  // 1 index data, 2 monitor data
  CArray<T_ReqPushMerchData, const T_ReqPushMerchData&> m_aPushMerchs;
};

// Changes the merchs of a push: 1020 index data, 1028 main-force monitor,
// 1032 extended ticks.
class CMmiReqUpdatePushPlugInMerchData : public CMmiCommBasePlugIn {
 public:
  CMmiReqUpdatePushPlugInMerchData();
  explicit CMmiReqUpdatePushPlugInMerchData(E_CommTypePlugIn eCommTypePlugIn);
  CMmiReqUpdatePushPlugInMerchData(const CMmiReqUpdatePushPlugInMerchData& src);
  CMmiReqUpdatePushPlugInMerchData& operator=(const CMmiReqUpdatePushPlugInMerchData& src);
  ~CMmiReqUpdatePushPlugInMerchData() override;

 public:
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

// Cancels merch-data pushes; always plug-in type 1038.
class CMmiReqRemovePushPlugInMerchData : public CMmiCommBasePlugIn {
 public:
  CMmiReqRemovePushPlugInMerchData();
  explicit CMmiReqRemovePushPlugInMerchData(E_CommTypePlugIn eIgnored);
  CMmiReqRemovePushPlugInMerchData(const CMmiReqRemovePushPlugInMerchData& src);
  CMmiReqRemovePushPlugInMerchData& operator=(const CMmiReqRemovePushPlugInMerchData& src);
  ~CMmiReqRemovePushPlugInMerchData() override;

 public:
  int32_t m_iPushKind = 0;  // the push kind to cancel
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

class CMmiReqPushPlugInBlockData : public CMmiCommBasePlugIn {
 public:
  CMmiReqPushPlugInBlockData();
  CMmiReqPushPlugInBlockData(const CMmiReqPushPlugInBlockData& src);
  CMmiReqPushPlugInBlockData& operator=(const CMmiReqPushPlugInBlockData& src);
  ~CMmiReqPushPlugInBlockData() override;

 public:
  int32_t m_iBlockId = 0;  // first block
  int32_t m_iPushKind = 4096;
  CArray<T_ReqPushBlockData, const T_ReqPushBlockData&> m_aPushBlocks;  // further blocks
};

class CMmiReqUpdatePushPlugInBlockData : public CMmiCommBasePlugIn {
 public:
  CMmiReqUpdatePushPlugInBlockData();
  CMmiReqUpdatePushPlugInBlockData(const CMmiReqUpdatePushPlugInBlockData& src);
  CMmiReqUpdatePushPlugInBlockData& operator=(const CMmiReqUpdatePushPlugInBlockData& src);
  ~CMmiReqUpdatePushPlugInBlockData() override;

 public:
  CArray<long, long> m_aBlockIds;
};

class CMmiReqRemovePushPlugInBlockData : public CMmiCommBasePlugIn {
 public:
  CMmiReqRemovePushPlugInBlockData();
  CMmiReqRemovePushPlugInBlockData(const CMmiReqRemovePushPlugInBlockData& src);
  CMmiReqRemovePushPlugInBlockData& operator=(const CMmiReqRemovePushPlugInBlockData& src);
  ~CMmiReqRemovePushPlugInBlockData() override;

 public:
  int32_t m_iPushKind = 4096;
  CArray<long, long> m_aBlockIds;
};

class CMmiReqPushPlugInChooseStock : public CMmiCommBasePlugIn {
 public:
  CMmiReqPushPlugInChooseStock();
  CMmiReqPushPlugInChooseStock(const CMmiReqPushPlugInChooseStock& src) = default;
  CMmiReqPushPlugInChooseStock& operator=(const CMmiReqPushPlugInChooseStock& src);
  ~CMmiReqPushPlugInChooseStock() override;

 public:
  uint16_t m_wChooseType = 0;
};

class CMmiReqRemovePushPlugInChooseStock : public CMmiCommBasePlugIn {
 public:
  CMmiReqRemovePushPlugInChooseStock();
  CMmiReqRemovePushPlugInChooseStock(const CMmiReqRemovePushPlugInChooseStock& src) = default;
  CMmiReqRemovePushPlugInChooseStock& operator=(const CMmiReqRemovePushPlugInChooseStock& src);
  ~CMmiReqRemovePushPlugInChooseStock() override;

 public:
  int32_t m_iChooseType = 0;
};

// Buy/sell statistics of merchs of the market tree (pointers not owned).
class CMmiReqMerchBss : public CMmiCommBasePlugIn {
 public:
  CMmiReqMerchBss();
  CMmiReqMerchBss(const CMmiReqMerchBss& src);
  CMmiReqMerchBss& operator=(const CMmiReqMerchBss& src);
  ~CMmiReqMerchBss() override;

 public:
  int32_t m_iSelector = 0;
  int32_t m_iSubSelector = 0;
  CArray<CMerch*, CMerch*> m_aMerchs;
};

class CMmiReqBlockOverView : public CMmiCommBasePlugIn {
 public:
  CMmiReqBlockOverView();
  CMmiReqBlockOverView(const CMmiReqBlockOverView& src) = default;
  CMmiReqBlockOverView& operator=(const CMmiReqBlockOverView& src);
  ~CMmiReqBlockOverView() override;

 public:
  int32_t m_iSelector = 0;
};

class CMmiReqBlockHLMerchs : public CMmiCommBasePlugIn {
 public:
  CMmiReqBlockHLMerchs();
  CMmiReqBlockHLMerchs(const CMmiReqBlockHLMerchs& src) = default;
  CMmiReqBlockHLMerchs& operator=(const CMmiReqBlockHLMerchs& src);
  ~CMmiReqBlockHLMerchs() override;

 public:
  int32_t m_iSelector = 0;
  int32_t m_iSubSelector = 0;
};
