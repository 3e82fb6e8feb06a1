// Static data of the market tree from the server: the market list, merch
// lists, broker lists, public files of merchs, the logic block file, extended
// data, F10 pages and trading times.
#pragma once

#include "MmiDeclare.h"
#include "MarketInfo.h"
#include "MerchClientTradeTimeInfo.h"
#include "MerchExtendData.h"
#include "MerchF10.h"
#include "MerchInfo.h"
#include "MmiCommBase.h"

// The market list; owns its markets.
class CMmiRespMarketInfo : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespMarketInfo)

  CArray<CMarketInfo*, CMarketInfo*> m_aMarketInfos;
};

// A merch list; owns its merch descriptions. Every element carries its own
// market id.
class CMmiRespMerchInfo : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespMerchInfo)

  int32_t m_iMarketId = 0;
  CArray<CMerchInfo*, CMerchInfo*> m_aMerchInfos;
};

// The broker list of a breed, as the server sent its records.
class CMmiRespBroker : public CMmiCommBase {
 public:
  CMmiRespBroker();
  // A copy holds its own m_uiDataLen bytes; a source without bytes gives a
  // copy without a buffer and length 0.
  CMmiRespBroker(const CMmiRespBroker& src);
  ~CMmiRespBroker() override;
  CString GetSummary() const override;

 public:
  int32_t m_iListId = 0;
  int32_t m_iMarketId = 0;
  int32_t m_iBrokerCount = 0;
  BYTE* m_pData = nullptr;  // owned, allocated with new[]
  uint32_t m_uiDataLen = 0;

 private:
  CMmiRespBroker& operator=(const CMmiRespBroker& src);
};

// One broker added to a breed.
class CMmiBroker {
 public:
  CMmiBroker() = default;
  CMmiBroker(const CMmiBroker& src) = default;
  CMmiBroker& operator=(const CMmiBroker& src) = default;
  ~CMmiBroker() = default;

 public:
  CString m_StrBrokerCode;
  CString m_StrBrokerCnName;
  CString m_StrBrokerEnName;
};

// A public data file of a merch (0 ex-rights weights, 1 finance data).
class CMmiRespPublicFile : public CMmiCommBase {
 public:
  CMmiRespPublicFile();
  CMmiRespPublicFile(const CMmiRespPublicFile& src);
  CMmiRespPublicFile& operator=(const CMmiRespPublicFile& src) = delete;
  ~CMmiRespPublicFile() override;
  CString GetSummary() const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  int32_t m_iFileKind = 0;
  int32_t m_iFileTag = 0;   // the request's value, echoed
  BYTE* m_pData = nullptr;  // owned, allocated with new[]
  uint32_t m_uiDataLen = 0;  // 0: the server sent no file data
};

class CMmiRespLogicBlockFile : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespLogicBlockFile)
  BYTE* m_pData = nullptr;  // owned, allocated with new[]
  uint32_t m_uiDataLen = 0;
};

class CMmiRespMerchExtendData : public CMmiCommBase {
 public:
  CMmiRespMerchExtendData();
  // Copies the merch; the copy's extended data is a new default one.
  CMmiRespMerchExtendData(const CMmiRespMerchExtendData& src);
  CMmiRespMerchExtendData& operator=(const CMmiRespMerchExtendData& src) = delete;
  ~CMmiRespMerchExtendData() override;
  CString GetSummary() const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CMerchExtendData m_MerchExtendData;
};

class CMmiRespMerchF10 : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespMerchF10)

  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CMerchF10 m_MerchF10;
};

// Merch-specific trading timetables (minutes, each session closing on its
// last trading minute).
class CMmiRespTradeTime : public CMmiCommBase {
  MMI_MESSAGE_NO_COPY(CMmiRespTradeTime)

  CArray<T_TradeTimeInfo, const T_TradeTimeInfo&> m_aTradeTimeInfos;
};
