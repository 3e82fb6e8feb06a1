// Push registrations: realtime tick, price and level-2 registrations and their
// cancellation, additions to a price registration, and the add, replace and
// delete requests of the extended service's pushed figures.
#pragma once

#include "MmiDeclare.h"
#include "MmiCommBase.h"
#include "MmiMerchKey.h"

// Layout shared by the realtime registrations: a first merch and the further
// merchs of the same registration.
class CMmiRegisterPushTick : public CMmiCommBase {
  MMI_MESSAGE_ASSIGN_ONLY(CMmiRegisterPushTick)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiRegisterPushPrice : public CMmiCommBase {
  MMI_MESSAGE_ASSIGN_ONLY(CMmiRegisterPushPrice)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiRegisterPushLevel2 : public CMmiCommBase {
  MMI_MESSAGE_ASSIGN_ONLY(CMmiRegisterPushLevel2)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

// Adds merchs to a price registration; never cloned.
class CMmiAddRegisterPushPrice : public CMmiCommBase {
  MMI_MESSAGE_ASSIGN_ONLY(CMmiAddRegisterPushPrice)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

// Cancels realtime pushes; every merch carries its own push kinds.
class CMmiCancelAttendMerch : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_ASSIGN_ONLY(CMmiCancelAttendMerch)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint32_t m_uiPushKinds = 0;  // bits 1, 2 and 4
  CArray<CPushMerchKey, const CPushMerchKey&> m_aPushMerchs;
};

// The index-figure push requests carry a market.
#define MMI_DECLARE_PUSH_MARKET_REQ(Name)             \
  class Name : public CMmiCommBase {                  \
    MMI_MESSAGE_DEFAULT_COPY(Name) \
    int32_t m_iMarketId = 0;                          \
  }

// The per-merch push requests carry a market and a code.
#define MMI_DECLARE_PUSH_MERCH_REQ(Name)              \
  class Name : public CMmiCommBase {                  \
    MMI_MESSAGE_DEFAULT_COPY(Name) \
    int32_t m_iMarketId = 0;                          \
    CString m_StrMerchCode;                           \
  }

MMI_DECLARE_PUSH_MARKET_REQ(CMmiReqAddPushGeneralNormal);
MMI_DECLARE_PUSH_MARKET_REQ(CMmiReqUpdatePushGeneralNormal);
MMI_DECLARE_PUSH_MARKET_REQ(CMmiReqDelPushGeneralNormal);
MMI_DECLARE_PUSH_MERCH_REQ(CMmiReqAddPushMerchTrendIndex);
MMI_DECLARE_PUSH_MERCH_REQ(CMmiReqUpdatePushMerchTrendIndex);
MMI_DECLARE_PUSH_MERCH_REQ(CMmiReqDelPushMerchTrendIndex);
MMI_DECLARE_PUSH_MERCH_REQ(CMmiReqAddPushMinuteBS);
MMI_DECLARE_PUSH_MERCH_REQ(CMmiReqUpdatePushMinuteBS);
MMI_DECLARE_PUSH_MERCH_REQ(CMmiReqDelPushMinuteBS);
