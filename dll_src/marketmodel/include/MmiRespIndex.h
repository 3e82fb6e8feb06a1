// Answers of the extended quote service: index figures and index finance
// figures of a market, intraday indicator, call-auction and per-minute
// buy/sell data of a merch, and fund holdings. Three of them also carry the
// server's pushes: the quote engine sets the push code (2009, 2015, 2025)
// after construction.
//
// Copy construction copies the base part (a copied push keeps its code) and
// every field; assignment copies the own fields and the target keeps its base.
#pragma once

#include "MmiDeclare.h"
#include "MerchRecords.h"
#include "MmiCommBase.h"

// One record of index figures.
struct T_GeneralNormal {
  int32_t m_iTime = 0;
  float m_afValues1[5] = {};
  int32_t m_aiCounts[4] = {};
  float m_afValues2[4] = {};
};

class CMmiRespGeneralNormal : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespGeneralNormal)
  int32_t m_iMarketId = 0;
  CArray<T_GeneralNormal, const T_GeneralNormal&> m_aGeneralNormals;
};

// Total and circulating shares and value, average P/E, P/B and ROE.
class CMmiRespGeneralFinance : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespGeneralFinance)
  int32_t m_iMarketId = 0;
  float m_afFinanceValues[7] = {};
};

class CMmiRespMerchTrendIndex : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespMerchTrendIndex)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<T_MerchTrendIndex, const T_MerchTrendIndex&> m_aTrendIndexes;
};

class CMmiRespMerchAuction : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespMerchAuction)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<T_MerchAuction, const T_MerchAuction&> m_aAuctions;
};

class CMmiRespMinuteBS : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespMinuteBS)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<T_MinuteBS, const T_MinuteBS&> m_aMinuteBSs;
};

#undef MMI_INDEX_ANSWER

// Fund holdings as sent; owns its bytes.
class CMmiRespFundHold : public CMmiCommBase {
 public:
  CMmiRespFundHold();
  CMmiRespFundHold(const CMmiRespFundHold& src);
  ~CMmiRespFundHold() override;
  CString GetSummary() const override;

 public:
  uint32_t m_uiTag = 0;
  uint32_t m_uiDataLen = 0;
  BYTE* m_pData = nullptr;  // owned, allocated with new[]

 private:
  CMmiRespFundHold& operator=(const CMmiRespFundHold& src);
};
