#include "MmiRespMarket.h"

#include "MmiBuffer.h"
#include "MmiOwnedArray.h"
#include "MmiSummaryText.h"

// ---- lists ---------------------------------------------------------------------

CMmiRespMarketInfo::CMmiRespMarketInfo() { m_eCommType = ECTRespMarketInfo; }
CMmiRespMarketInfo::~CMmiRespMarketInfo() { MmiDeleteOwnedArray(m_aMarketInfos); }

CString CMmiRespMarketInfo::GetSummary() const {
  CString head;
  head.Format(_T("ANS 市场信息 %d   "), static_cast<int>(m_aMarketInfos.GetSize()));
  return mmi::ListText(head, m_aMarketInfos, [](const CMarketInfo* p) {
    CString text;
    if (p != nullptr) text.Format(_T("[%d, \"%s\"]"), p->m_iMarketId, p->m_StrCnName.GetString());
    return text;
  });
}

CMmiRespMerchInfo::CMmiRespMerchInfo() { m_eCommType = ECTRespMerchInfo; }
CMmiRespMerchInfo::~CMmiRespMerchInfo() { MmiDeleteOwnedArray(m_aMerchInfos); }

CString CMmiRespMerchInfo::GetSummary() const {
  return mmi::ListText(CString(_T("ANS 商品列表")), m_aMerchInfos, [](const CMerchInfo* p) {
    CString text;
    if (p != nullptr)
      text.Format(_T("[%d, \"%s\", \"%s\"]"), p->m_iMarketId, p->m_StrMerchCode.GetString(),
                  p->m_StrMerchName.GetString());
    return text;
  });
}

// ---- brokers ------------------------------------------------------------------------

CMmiRespBroker::CMmiRespBroker() { m_eCommType = ECTRespBroker; }

CMmiRespBroker::CMmiRespBroker(const CMmiRespBroker& src)
    : CMmiCommBase(src), m_iListId(src.m_iListId), m_iMarketId(src.m_iMarketId), m_iBrokerCount(src.m_iBrokerCount) {
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
}

CMmiRespBroker& CMmiRespBroker::operator=(const CMmiRespBroker& src) {
  if (this == &src) return *this;
  m_iListId = src.m_iListId;
  m_iMarketId = src.m_iMarketId;
  m_iBrokerCount = src.m_iBrokerCount;
  delete[] m_pData;
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
  return *this;
}

CMmiRespBroker::~CMmiRespBroker() { delete[] m_pData; }
CString CMmiRespBroker::GetSummary() const { return CString(_T("ANS 经济席位 ")); }

// ---- files ----------------------------------------------------------------------------

CMmiRespPublicFile::CMmiRespPublicFile() { m_eCommType = ECTRespPublicFile; }

CMmiRespPublicFile::CMmiRespPublicFile(const CMmiRespPublicFile& src)
    : CMmiCommBase(src),
      m_iMarketId(src.m_iMarketId),
      m_StrMerchCode(src.m_StrMerchCode),
      m_iFileKind(src.m_iFileKind),
      m_iFileTag(src.m_iFileTag) {
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
}

CMmiRespPublicFile::~CMmiRespPublicFile() {
  delete[] m_pData;
  m_pData = nullptr;
  m_uiDataLen = 0;
}

CString CMmiRespPublicFile::GetSummary() const { return CString(_T("ANS 服务器文件信息")); }

CMmiRespLogicBlockFile::CMmiRespLogicBlockFile() { m_eCommType = ECTRespLogicBlockFile; }

CMmiRespLogicBlockFile::CMmiRespLogicBlockFile(const CMmiRespLogicBlockFile& src) : CMmiCommBase(src) {
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
}

CMmiRespLogicBlockFile& CMmiRespLogicBlockFile::operator=(const CMmiRespLogicBlockFile& src) {
  if (this == &src) return *this;
  delete[] m_pData;
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
  return *this;
}

CMmiRespLogicBlockFile::~CMmiRespLogicBlockFile() { delete[] m_pData; }
CString CMmiRespLogicBlockFile::GetSummary() const { return CString(); }

// ---- per-merch data --------------------------------------------------------------------

CMmiRespMerchExtendData::CMmiRespMerchExtendData() { m_eCommType = ECTRespMerchExtendData; }

CMmiRespMerchExtendData::CMmiRespMerchExtendData(const CMmiRespMerchExtendData& src)
    : CMmiCommBase(src), m_iMarketId(src.m_iMarketId), m_StrMerchCode(src.m_StrMerchCode) {}

CMmiRespMerchExtendData::~CMmiRespMerchExtendData() = default;
CString CMmiRespMerchExtendData::GetSummary() const { return CString(); }

CMmiRespMerchF10::CMmiRespMerchF10() { m_eCommType = ECTRespMerchF10; }
CMmiRespMerchF10::~CMmiRespMerchF10() = default;
CString CMmiRespMerchF10::GetSummary() const { return CString(); }

CMmiRespTradeTime::CMmiRespTradeTime() { m_eCommType = ECTRespTradeTime; }
CMmiRespTradeTime::~CMmiRespTradeTime() = default;
CString CMmiRespTradeTime::GetSummary() const { return CString(_T("ANS 请求商品交易时间")); }
