// Plug-in responses (message type 73) and their records. None of them is
// cloned or compared; every summary is empty.
#pragma once

#include <climits>
#include <vector>

#include "MmiCommBasePlugIn.h"
#include "MmiDeclare.h"
#include "MmiMerchKey.h"

// Index data of one merch.
struct T_RespMerchIndex {
  int32_t m_iMarketId = INT_MIN;  // INT_MIN: no merch
  CString m_StrMerchCode;
  int32_t m_iAttr1 = 5;
  int32_t m_iAttr2 = 5;
  float m_afIndex[26] = {};
};

// One extended tick.
struct T_TickEx {
  int32_t m_iMarketId = INT_MIN;
  CString m_StrMerchCode;
  float m_afValues[26] = {};  // values 1 to 26
  int32_t m_iValue27 = 0;
  float m_fValue28 = 0;
};

// Main-force holdings of one merch: five groups of (float, integer, float).
struct T_MasukuraGroup {
  float m_fValue1 = 0;
  int32_t m_iValue2 = 0;
  float m_fValue3 = 0;
};

struct T_RespMainMasukura {
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  T_MasukuraGroup m_aGroups[5];
};

struct T_RespHistoryCapitalFlow {
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  float m_afValues[6] = {};
};

// One logic block; also the input of the data centre's block objects.
struct T_LogicBlock {
  int32_t m_iBlockId = INT_MIN;
  float m_afBlockValues[5] = {};  // block values 1 to 5
  CString m_StrBlockName;
  int32_t m_iBlockCount1 = 0;
  int32_t m_iBlockCount2 = 0;
  float m_fBlockValue6 = 0;
  float m_fBlockValue7 = 0;
  int32_t m_iValue8 = 0;
  float m_afValues9[7] = {};
  int32_t m_iValue16 = 0;
  int32_t m_iValue17 = 0;
  float m_fValue18 = 0;
};

// Buy/sell statistics of one merch.
struct T_RespBssDataNode {
  T_RespBssDataNode() = default;
  T_RespBssDataNode(const T_RespBssDataNode& src);
  T_RespBssDataNode& operator=(const T_RespBssDataNode& src);

  CMerchKey m_MerchKey;
  CArray<float, float> m_afValues;
};

// One block of the block overview: eight 32-bit words.
struct T_BlockOverViewData {
  int32_t m_iBlockId = 0;
  int32_t m_aiValues[3] = {};
  float m_afValues[4] = {};
};
static_assert(sizeof(T_BlockOverViewData) == 32, "eight 32-bit words");

// One entry of a main-force monitor.
struct T_MainMonitorItem {
  int32_t m_iValue1 = 0;
  float m_fValue2 = 0;
  float m_fValue3 = 0;
  uint8_t m_ucValue4 = 0;
};

struct T_MainMonitorData {
  CMerchKey m_MerchKey;
  std::vector<T_MainMonitorItem> m_aItems;
};

// One entry of a short-term monitor.
struct T_ShortMonitorItem {
  int32_t m_iValue1 = 0;
  float m_fValue2 = 0;
  float m_fValue3 = 0;
  int32_t m_iValue4 = 0;
};

// One event of a short-term monitor as the service delivers it.
struct T_ShortMonitorEvent {
  int64_t m_llTime = 0;  // seconds since 1970
  float m_fPrice = 0;
  float m_fVolume = 0;   // shares
  uint8_t m_ucSell = 0;  // 0 buy, any other value sell
  uint8_t m_ucKind = 0;  // 0 trade of five million or more, 1 big order, 2 rapid move
  float m_fChange = 0;   // percent (kind 2)
  bool operator==(const T_ShortMonitorEvent&) const = default;
};

// The events of one merch.
struct T_ShortMonitorEntry {
  CMerchKey m_MerchKey;
  std::vector<T_ShortMonitorEvent> m_aEvents;
};

class CMmiRespMerchIndex : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespMerchIndex)
  CArray<T_RespMerchIndex, const T_RespMerchIndex&> m_aIndexData;
};

class CMmiRespMainMasukura : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespMainMasukura)
  CArray<T_RespMainMasukura, const T_RespMainMasukura&> m_aMasukura;
};

class CMmiRespHistoryMerchCapitalFlow : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespHistoryMerchCapitalFlow)
  CArray<T_RespHistoryCapitalFlow, const T_RespHistoryCapitalFlow&> m_aCapitalFlow;
};

class CMmiRespLogicBlock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespLogicBlock)
  CArray<T_LogicBlock, const T_LogicBlock&> m_aLogicBlocks;
};

class CMmiRespMerchSort : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespMerchSort)
  int32_t m_iMarketId = 0;
  int32_t m_iSortType = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

class CMmiRespPeriodMerchSort : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespPeriodMerchSort)
  int32_t m_iMarketId = 0;
  int32_t m_iSortType = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  uint32_t m_ucPeriod = 0;  // 8-bit value in a 32-bit slot
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

class CMmiRespBlockSort : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespBlockSort)
  int32_t m_iMarketId = 0;
  BOOL m_bDescending = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
  int32_t m_iSortType = 0;  // 201 to 204
  CArray<long, long> m_aBlockIds;
};

class CMmiRespMainMonitor : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespMainMonitor)
  std::vector<T_MainMonitorData> m_aMonitorData;
};

// The answer (10004), a push of new events (10006) or a reset (10007, no entries).
class CMmiRespShortMonitor : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespShortMonitor)
  std::vector<T_ShortMonitorItem> m_aMonitorData;
  std::vector<T_ShortMonitorEntry> m_aEntries;  // by merch, in the server's order
};

class CMmiRespTickEx : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespTickEx)
  CArray<T_TickEx, const T_TickEx&> m_aTickEx;
};

class CMmiRespHistoryTickEx : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespHistoryTickEx)
  CArray<T_TickEx, const T_TickEx&> m_aTickEx;
};

class CMmiRespPeriodTickEx : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespPeriodTickEx)
  uint32_t m_ucPeriod = 0;  // 8-bit value in a 32-bit slot
  CArray<T_TickEx, const T_TickEx&> m_aTickEx;
};

class CMmiRespChooseStock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespChooseStock)
  uint32_t m_wChooseType = 0;  // 16-bit value in a 32-bit slot
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

class CMmiRespCRTEStategyChooseStock : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespCRTEStategyChooseStock)
  int32_t m_iStrategyId = 0;
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

// Base too.
class CMmiRespDapanState : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespDapanState)
  int32_t m_iState = 0;
};

// Base too.
class CMmiRespChooseStockStatus : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespChooseStockStatus)
  int32_t m_iStatus = 0;
};

// Base too. The long/short money view keeps one as the holder of its values.
class CMmiRespDKMoney : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespDKMoney)
  float m_afDKMoney[4] = {};
  // The merch asked for: the answer carries none, the data centre fills it
  // from its request (-1 and empty when not known).
  int32_t m_iMarketId = -1;
  CString m_StrMerchCode;
};

// Base too. The result of a push registration, change or cancel.
class CMmiRespPlugInPushFlag : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespPlugInPushFlag)
  int32_t m_iPushFlag = 0;
};

// Assignment copies the plug-in type too.
class CMmiRespMerchBss : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespMerchBss)
  int32_t m_iSelector = 0;
  int32_t m_iSubSelector = 0;
  CArray<T_RespBssDataNode, const T_RespBssDataNode&> m_aBssNodes;
};

class CMmiRespBlockOverView : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespBlockOverView)
  CArray<T_BlockOverViewData, const T_BlockOverViewData&> m_aOverView;
};

class CMmiRespBlockHLMerchs : public CMmiCommBasePlugIn {
  MMI_PLUGIN_MESSAGE(CMmiRespBlockHLMerchs)
  int32_t m_iSelector = 0;
  int32_t m_iSubSelector = 0;
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

#undef MMI_PLUGIN_RESP_MEMBERS
