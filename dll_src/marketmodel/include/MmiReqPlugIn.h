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
  MMI_PLUGIN_MESSAGE(CMmiReqMainMasukura)
};

// Historic capital flow; as CMmiReqMerchIndex, base too.
class CMmiReqHistoryMerchCapitalFlow : public CMmiReqMerchIndex {
  MMI_PLUGIN_MESSAGE(CMmiReqHistoryMerchCapitalFlow)
};

class CMmiReqTickEx : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqTickEx)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiReqHistoryTickEx : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqHistoryTickEx)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

class CMmiReqPeriodTickEx : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqPeriodTickEx)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint8_t m_ucPeriod = 0;  // 1, 3, 5 or 10
  CArray<CPeriodMerchKey, const CPeriodMerchKey&> m_aPeriodMerchs;
};

class CMmiReqLogicBlock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqLogicBlock)
  int32_t m_iReqKind = 0;  // sent ahead of the ids
  CArray<long, long> m_aBlockIds;
};

class CMmiReqMerchSort : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqMerchSort)
  int32_t m_iMarketId = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
  int32_t m_iSortType = 0;
};

// Block ranking; m_iSortType 201 to 204.
class CMmiReqBlockSort : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqBlockSort)
  int32_t m_iMarketId = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
  int32_t m_iSortType = 0;
};

class CMmiReqPeriodMerchSort : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqPeriodMerchSort)
  int32_t m_iMarketId = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
  uint32_t m_ucPeriod = 0;  // 8-bit value in a 32-bit slot
  int32_t m_iSortType = 0;
};

class CMmiReqMainMonitor : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqMainMonitor)
  int32_t m_iCount = 0;  // records wanted per merch
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<T_ReqMainMonitor, const T_ReqMainMonitor&> m_aMonitorMerchs;
};

// Short-term monitor; as CMmiReqMainMonitor, own fields.
class CMmiReqShortMonitor : public CMmiReqMainMonitor {
  MMI_PLUGIN_MESSAGE(CMmiReqShortMonitor)
};

class CMmiReqChooseStock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqChooseStock)
  uint16_t m_wChooseType = 0;
};

// Base too.
class CMmiReqCRTEStategyChooseStock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_DEFAULT_COPY(CMmiReqCRTEStategyChooseStock)
  int32_t m_iStrategyId = 0;
};

// No fields; assignment copies the plug-in type only.
class CMmiReqDapanState : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqDapanState)
};

// Base too.
class CMmiReqChooseStockStatus : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_DEFAULT_COPY(CMmiReqChooseStockStatus)
};

// Base too.
class CMmiReqDKMoney : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_DEFAULT_COPY(CMmiReqDKMoney)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint16_t m_wDKType = 0;
};

// Registers a push of merch data. The plug-in type says which (1018 index
// data, 1026 main-force monitor, 1030/1055/1056/1057 extended ticks of period
// 1/3/5/10, 10005 short-term monitor): construct, then overwrite it.
class CMmiReqPushPlugInMerchData : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqPushPlugInMerchData)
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
  MMI_PLUGIN_MESSAGE(CMmiReqPushPlugInBlockData)
  int32_t m_iBlockId = 0;  // first block
  int32_t m_iPushKind = 4096;
  CArray<T_ReqPushBlockData, const T_ReqPushBlockData&> m_aPushBlocks;  // further blocks
};

class CMmiReqUpdatePushPlugInBlockData : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqUpdatePushPlugInBlockData)
  CArray<long, long> m_aBlockIds;
};

class CMmiReqRemovePushPlugInBlockData : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqRemovePushPlugInBlockData)
  int32_t m_iPushKind = 4096;
  CArray<long, long> m_aBlockIds;
};

class CMmiReqPushPlugInChooseStock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqPushPlugInChooseStock)
  uint16_t m_wChooseType = 0;
};

class CMmiReqRemovePushPlugInChooseStock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqRemovePushPlugInChooseStock)
  int32_t m_iChooseType = 0;
};

// Buy/sell statistics of merchs of the market tree (pointers not owned).
class CMmiReqMerchBss : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiReqMerchBss)
  int32_t m_iSelector = 0;
  int32_t m_iSubSelector = 0;
  CArray<CMerch*, CMerch*> m_aMerchs;
};

class CMmiReqBlockOverView : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqBlockOverView)
  int32_t m_iSelector = 0;
};

class CMmiReqBlockHLMerchs : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE_ASSIGN(CMmiReqBlockHLMerchs)
  int32_t m_iSelector = 0;
  int32_t m_iSubSelector = 0;
};
