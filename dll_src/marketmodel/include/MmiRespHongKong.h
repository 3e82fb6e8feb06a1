// Extra data of Hong Kong style merchs: odd-share queues, linked merchs, free
// text and summary text, spread tables, the A/H pair table, broker in/out and
// broker buy/sell queues; and the broker detail of the broker views.
//
// Copy construction copies the base part and every field; assignment copies
// every own field and the target keeps its base part (the A/H answer's
// assignment copies the base part too).
#pragma once

#include <string>

#include "GmtTime.h"
#include "MerchRecords.h"
#include "MmiCommBase.h"
#include "MmiDeclare.h"
#include "MmiMerchKey.h"

// One odd-share queue entry.
struct T_OddLot {
  int32_t m_iValue1 = 0;
  int32_t m_iValue2 = 0;
  float m_fValue = 0;
};

// One band of a spread table.
struct T_SpItem {
  int32_t m_iFrom = 0;
  int32_t m_iSpread = 0;
};

struct T_SpreatTable {
  CString m_StrTableCode;
  int32_t m_iTableValue = 0;
  CArray<T_SpItem, const T_SpItem&> m_aSpItems;  // in the server's order
};

// One row of a broker's buy or sell queue: a marker row (flag non-zero) or a
// merch row.
struct T_BrokerBSItem {
  int32_t m_iFlag = 0;
  int32_t m_iCount = 0;
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

class CMmiRespOddLot : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespOddLot)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CMsTime m_Time;
  int32_t m_iOddLotValue = 0;
  CArray<T_OddLot, const T_OddLot&> m_aBuyOddLots;
  CArray<T_OddLot, const T_OddLot&> m_aSellOddLots;
};

class CMmiRespLinkMerch : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespLinkMerch)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aMerchKeys;
};

class CMmiRespFreeText : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespFreeText)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CMsTime m_Time;
  int32_t m_iTextValue = 0;
  CString m_StrFreeText;
};

class CMmiRespMerchSummary : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespMerchSummary)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CString m_StrSummary;
};

class CMmiRespSpreatTable : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespSpreatTable)
  int32_t m_iMarketId = 0;
  CArray<T_SpreatTable, const T_SpreatTable&> m_aSpreatTables;
};

// The A/H pair table as the server sent it (bytes, not UTF-16).
class CMmiRespAHsym : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespAHsym)
  // Keeps the bytes up to the first zero byte of the n given.
  void SetAHData(const char* pData, size_t n);

  std::string m_strAHData;
};

class CMmiRespBrokerInOut : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespBrokerInOut)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<T_BrokerIOItem, const T_BrokerIOItem&> m_aBrokerIOItems;
};

class CMmiRespBrokerBuySell : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespBrokerBuySell)
  int32_t m_iHeadValue1 = 0;
  int32_t m_iHeadValue2 = 0;
  CArray<T_BrokerBSItem, const T_BrokerBSItem&> m_aBuyItems;
  CArray<T_BrokerBSItem, const T_BrokerBSItem&> m_aSellItems;
};

#undef MMI_HK_ANSWER

// The detail of one broker, filled by the data centre for the broker views.
// m_iInfoFlag is always 0: construction and assignment set it, never copy it.
class CBrokerInfo {
 public:
  CBrokerInfo() = default;
  CBrokerInfo(const CBrokerInfo& src);
  CBrokerInfo& operator=(const CBrokerInfo& src);
  ~CBrokerInfo() = default;

 public:
  int32_t m_iInfoFlag = 0;
  CString m_StrName1Sc;
  CString m_StrName2Sc;
  CString m_StrName1Tc;
  CString m_StrName2Tc;
  CString m_StrName1En;
  CString m_StrName2En;
  CArray<int32_t, int32_t> m_aBrokerNumbers;
  CArray<T_BrokerBSItem, const T_BrokerBSItem&> m_aBuyItems;
  CArray<T_BrokerBSItem, const T_BrokerBSItem&> m_aSellItems;
};
