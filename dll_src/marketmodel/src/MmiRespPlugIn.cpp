#include "MmiRespPlugIn.h"

#include <cstring>

T_RespBssDataNode::T_RespBssDataNode(const T_RespBssDataNode& src) : m_MerchKey(src.m_MerchKey) {
  m_afValues.Copy(src.m_afValues);
}

T_RespBssDataNode& T_RespBssDataNode::operator=(const T_RespBssDataNode& src) {
  if (this == &src) return *this;
  m_MerchKey = src.m_MerchKey;
  m_afValues.Copy(src.m_afValues);
  return *this;
}

namespace {

enum AssignKind { kOwnFields, kBaseToo, kPlugInTypeToo };

void AssignBase(CMmiCommBasePlugIn& dst, const CMmiCommBasePlugIn& src, AssignKind kind) {
  if (kind == kBaseToo) {
    dst.m_eCommType = src.m_eCommType;
    dst.m_iReserved = src.m_iReserved;
  }
  if (kind != kOwnFields) dst.m_eCommTypePlugIn = src.m_eCommTypePlugIn;
}

}  // namespace

// Fields(dst, src) copies the class's own fields.
#define MMI_PLUGIN_RESP(Name, Code, Kind, Fields)        \
  static void Copy##Name(Name& dst, const Name& src) {   \
    Fields;                                              \
  }                                                      \
  Name::Name() {                                         \
    m_eCommType = ECTRespPlugIn;                         \
    m_eCommTypePlugIn = Code;                            \
  }                                                      \
  Name::Name(const Name& src) : CMmiCommBasePlugIn(src) { \
    Copy##Name(*this, src);                              \
  }                                                      \
  Name& Name::operator=(const Name& src) {               \
    if (this == &src) return *this;                      \
    AssignBase(*this, src, Kind);                        \
    Copy##Name(*this, src);                              \
    return *this;                                        \
  }                                                      \
  Name::~Name() = default;

MMI_PLUGIN_RESP(CMmiRespMerchIndex, ECTPIRespMerchIndex, kOwnFields, dst.m_aIndexData.Copy(src.m_aIndexData))
MMI_PLUGIN_RESP(CMmiRespMainMasukura, ECTPIRespMainMasukura, kOwnFields, dst.m_aMasukura.Copy(src.m_aMasukura))
MMI_PLUGIN_RESP(CMmiRespHistoryMerchCapitalFlow, ECTPIRespHistoryMerchCapitalFlow, kOwnFields,
                dst.m_aCapitalFlow.Copy(src.m_aCapitalFlow))
MMI_PLUGIN_RESP(CMmiRespLogicBlock, ECTPIRespLogicBlock, kOwnFields, dst.m_aLogicBlocks.Copy(src.m_aLogicBlocks))
MMI_PLUGIN_RESP(CMmiRespMerchSort, ECTPIRespMerchSort, kOwnFields,
                (dst.m_iMarketId = src.m_iMarketId, dst.m_iSortType = src.m_iSortType,
                 dst.m_bDescending = src.m_bDescending, dst.m_iBeginPos = src.m_iBeginPos,
                 dst.m_aMerchKeys.Copy(src.m_aMerchKeys)))
MMI_PLUGIN_RESP(CMmiRespPeriodMerchSort, ECTPIRespPeriodMerchSort, kOwnFields,
                (dst.m_iMarketId = src.m_iMarketId, dst.m_iSortType = src.m_iSortType,
                 dst.m_bDescending = src.m_bDescending, dst.m_iBeginPos = src.m_iBeginPos,
                 dst.m_ucPeriod = src.m_ucPeriod, dst.m_aMerchKeys.Copy(src.m_aMerchKeys)))
MMI_PLUGIN_RESP(CMmiRespBlockSort, ECTPIRespBlockSort, kOwnFields,
                (dst.m_iMarketId = src.m_iMarketId, dst.m_bDescending = src.m_bDescending,
                 dst.m_iBeginPos = src.m_iBeginPos, dst.m_iCount = src.m_iCount, dst.m_iSortType = src.m_iSortType,
                 dst.m_aBlockIds.Copy(src.m_aBlockIds)))
MMI_PLUGIN_RESP(CMmiRespMainMonitor, ECTPIRespMainMonitor, kOwnFields, dst.m_aMonitorData = src.m_aMonitorData)
MMI_PLUGIN_RESP(CMmiRespShortMonitor, ECTPIRespShortMonitor, kOwnFields,
                (dst.m_aMonitorData = src.m_aMonitorData, dst.m_aEntries = src.m_aEntries))
MMI_PLUGIN_RESP(CMmiRespTickEx, ECTPIRespTickEx, kOwnFields, dst.m_aTickEx.Copy(src.m_aTickEx))
MMI_PLUGIN_RESP(CMmiRespHistoryTickEx, ECTPIRespHistoryTickEx, kOwnFields, dst.m_aTickEx.Copy(src.m_aTickEx))
MMI_PLUGIN_RESP(CMmiRespPeriodTickEx, ECTPIRespPeriodTickEx, kOwnFields,
                (dst.m_ucPeriod = src.m_ucPeriod, dst.m_aTickEx.Copy(src.m_aTickEx)))
MMI_PLUGIN_RESP(CMmiRespChooseStock, ECTPIRespChooseStock, kOwnFields,
                (dst.m_wChooseType = src.m_wChooseType, dst.m_aMerchKeys.Copy(src.m_aMerchKeys)))
MMI_PLUGIN_RESP(CMmiRespCRTEStategyChooseStock, ECTPIRespCRTEStategyChooseStock, kOwnFields,
                (dst.m_iStrategyId = src.m_iStrategyId, dst.m_aMerchKeys.Copy(src.m_aMerchKeys)))
MMI_PLUGIN_RESP(CMmiRespDapanState, ECTPIRespDapanState, kBaseToo, dst.m_iState = src.m_iState)
MMI_PLUGIN_RESP(CMmiRespChooseStockStatus, ECTPIRespChooseStockStatus, kBaseToo, dst.m_iStatus = src.m_iStatus)
MMI_PLUGIN_RESP(CMmiRespDKMoney, ECTPIRespDKMoney, kBaseToo,
                std::memcpy(dst.m_afDKMoney, src.m_afDKMoney, sizeof(dst.m_afDKMoney));
                dst.m_iMarketId = src.m_iMarketId; dst.m_StrMerchCode = src.m_StrMerchCode)
MMI_PLUGIN_RESP(CMmiRespPlugInPushFlag, ECTPIRespPushFlag, kBaseToo, dst.m_iPushFlag = src.m_iPushFlag)
MMI_PLUGIN_RESP(CMmiRespMerchBss, ECTPIRespMerchBss, kPlugInTypeToo,
                (dst.m_iSelector = src.m_iSelector, dst.m_iSubSelector = src.m_iSubSelector,
                 dst.m_aBssNodes.Copy(src.m_aBssNodes)))
MMI_PLUGIN_RESP(CMmiRespBlockOverView, ECTPIRespBlockOverView, kOwnFields, dst.m_aOverView.Copy(src.m_aOverView))
MMI_PLUGIN_RESP(CMmiRespBlockHLMerchs, ECTPIRespBlockHLMerchs, kOwnFields,
                (dst.m_iSelector = src.m_iSelector, dst.m_iSubSelector = src.m_iSubSelector,
                 dst.m_aMerchKeys.Copy(src.m_aMerchKeys)))
