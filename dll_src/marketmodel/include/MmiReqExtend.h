// Requests beyond the core quote set: Hong Kong style per-merch texts and
// lists, the extended quote service's figures, the alarm (monitor) request,
// and the transfer of user and organisation data.
#pragma once

#include <string>

#include "MmiCommBase.h"
#include "MmiDeclare.h"

// Upload of user data; owns m_iLength bytes.
class CMmiReqUploadData : public CMmiCommBase {
  MMI_MESSAGE(CMmiReqUploadData)
  uint32_t m_uiDataType = 0;
  int32_t m_iLength = 0;
  BYTE* m_pData = nullptr;  // owned, allocated with new[]
};

// Per-merch requests: a market and a code.
#define MMI_DECLARE_MERCH_REQ(Name)             \
  class Name : public CMmiCommBase {            \
    MMI_MESSAGE_DEFAULT_COPY(Name) \
    int32_t m_iMarketId = 0;                    \
    CString m_StrMerchCode;                     \
  }

// Requests of one 32-bit value.
#define MMI_DECLARE_VALUE_REQ(Name, Type, Field) \
  class Name : public CMmiCommBase {             \
    MMI_MESSAGE_DEFAULT_COPY(Name) \
    Type Field = 0;                              \
  }

MMI_DECLARE_MERCH_REQ(CMmiReqOddLot);
MMI_DECLARE_MERCH_REQ(CMmiReqLinkMerch);
MMI_DECLARE_MERCH_REQ(CMmiReqFreeText);
MMI_DECLARE_MERCH_REQ(CMmiReqMerchSummary);
MMI_DECLARE_MERCH_REQ(CMmiReqBrokerInOut);
MMI_DECLARE_MERCH_REQ(CMmiReqMerchTrendIndex);
MMI_DECLARE_MERCH_REQ(CMmiReqMerchAution);
MMI_DECLARE_MERCH_REQ(CMmiReqMinuteBS);

MMI_DECLARE_VALUE_REQ(CMmiReqSpreatTable, int32_t, m_iMarketId);
MMI_DECLARE_VALUE_REQ(CMmiReqTradeTime, int32_t, m_iTimeParam);
MMI_DECLARE_VALUE_REQ(CMmiReqUserData, uint32_t, m_uiDataType);
MMI_DECLARE_VALUE_REQ(CMmiReqGeneralNormal, int32_t, m_iMarketId);
MMI_DECLARE_VALUE_REQ(CMmiReqGeneralFinance, int32_t, m_iMarketId);
MMI_DECLARE_VALUE_REQ(CMmiReqFundHold, int32_t, m_iFundParam);

class CMmiReqAHsym : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqAHsym)
};

// Broker queue request: two lists of broker numbers. Copied by default
// construction and assignment.
class CMmiReqBrokerBuySell : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_ASSIGN_ONLY(CMmiReqBrokerBuySell)
  CArray<int32_t, int32_t> m_aFirstIds;
  CArray<int32_t, int32_t> m_aSecondIds;
};

// Upload of organisation data (cloud indicators); owns m_iLength bytes.
class CMmiReqUploadOrgExData : public CMmiCommBase {
  MMI_MESSAGE(CMmiReqUploadOrgExData)
  uint32_t m_uiOrgId = 0;
  uint32_t m_uiDataType = 0;
  int32_t m_iLength = 0;
  BYTE* m_pData = nullptr;  // owned, allocated with new[]
};

class CMmiReqOrgExData : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqOrgExData)

  uint32_t m_uiOrgId = 0;
  uint32_t m_uiDataType = 0;
};

// Alarm request with an opaque body; owns m_iLength bytes.
class CMmiReqMonitor : public CMmiCommBase {
  MMI_MESSAGE(CMmiReqMonitor)
  uint32_t m_uiDataType = 0;  // monitor channel 0..4
  int32_t m_iLength = 0;
  BYTE* m_pData = nullptr;  // owned, allocated with new[]
};

// Download of user data; sent by nobody, never cloned.
class CMmiReqDownloadData : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqDownloadData)

  uint32_t m_uiArg1 = 0;
  uint32_t m_uiReserve = 0;
  uint32_t m_uiArg3 = 0;
  uint32_t m_uiArg4 = 0;
  uint32_t m_uiArg5 = 0;
};

// Plug-in authentication heartbeat; sent by nobody, never cloned.
class CMmiReqAuthPlugInHeart : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqAuthPlugInHeart)

  std::string m_strField1;
  std::string m_strField2;
  std::string m_strField3;
  std::string m_strField4;
  std::string m_strField5;
  std::string m_strField6;
  int32_t m_iValue = 0;
};
