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
 public:
  CMmiRegisterPushTick();
  CMmiRegisterPushTick(const CMmiRegisterPushTick& src) = delete;  // copied by construction and assignment
  CMmiRegisterPushTick& operator=(const CMmiRegisterPushTick& src);
  ~CMmiRegisterPushTick() override;
  CString GetSummary() const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiRegisterPushPrice : public CMmiCommBase {
 public:
  CMmiRegisterPushPrice();
  CMmiRegisterPushPrice(const CMmiRegisterPushPrice& src) = delete;  // copied by construction and assignment
  CMmiRegisterPushPrice& operator=(const CMmiRegisterPushPrice& src);
  ~CMmiRegisterPushPrice() override;
  CString GetSummary() const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiRegisterPushLevel2 : public CMmiCommBase {
 public:
  CMmiRegisterPushLevel2();
  CMmiRegisterPushLevel2(const CMmiRegisterPushLevel2& src) = delete;  // copied by construction and assignment
  CMmiRegisterPushLevel2& operator=(const CMmiRegisterPushLevel2& src);
  ~CMmiRegisterPushLevel2() override;
  CString GetSummary() const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

// Adds merchs to a price registration; never cloned.
class CMmiAddRegisterPushPrice : public CMmiCommBase {
 public:
  CMmiAddRegisterPushPrice();
  CMmiAddRegisterPushPrice(const CMmiAddRegisterPushPrice& src) = delete;  // copied by construction and assignment
  CMmiAddRegisterPushPrice& operator=(const CMmiAddRegisterPushPrice& src);
  ~CMmiAddRegisterPushPrice() override;
  CString GetSummary() const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

// Cancels realtime pushes; every merch carries its own push kinds.
class CMmiCancelAttendMerch : public CMmiCommBase {
 public:
  CMmiCancelAttendMerch();
  CMmiCancelAttendMerch(const CMmiCancelAttendMerch& src) = delete;  // copied by construction and assignment
  CMmiCancelAttendMerch& operator=(const CMmiCancelAttendMerch& src) = default;
  ~CMmiCancelAttendMerch() override;
  CString GetSummary() const override;

 public:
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
