#include "MmiRespIndex.h"

#include <cstring>

#include "MmiBuffer.h"

#define MMI_INDEX_COPY(Name, Code, Fields)                  \
  static void Copy##Name(Name& dst, const Name& src) {      \
    Fields;                                                 \
  }                                                         \
  Name::Name() { m_eCommType = Code; }                      \
  Name::Name(const Name& src) : CMmiCommBase(src) {         \
    Copy##Name(*this, src);                                 \
  }                                                         \
  Name& Name::operator=(const Name& src) {                  \
    if (this != &src) Copy##Name(*this, src);               \
    return *this;                                           \
  }                                                         \
  Name::~Name() = default;

#define MMI_MERCH_TABLE_COPY(Name, Code, Table) \
  MMI_INDEX_COPY(Name, Code,                    \
                 (dst.m_iMarketId = src.m_iMarketId, dst.m_StrMerchCode = src.m_StrMerchCode, dst.Table.Copy(src.Table)))

MMI_INDEX_COPY(CMmiRespGeneralNormal, ECTRespGeneralNormal,
               (dst.m_iMarketId = src.m_iMarketId, dst.m_aGeneralNormals.Copy(src.m_aGeneralNormals)))
MMI_INDEX_COPY(CMmiRespGeneralFinance, ECTRespGeneralFinance,
               (dst.m_iMarketId = src.m_iMarketId,
                std::memcpy(dst.m_afFinanceValues, src.m_afFinanceValues, sizeof(dst.m_afFinanceValues))))
MMI_MERCH_TABLE_COPY(CMmiRespMerchTrendIndex, ECTRespMerchTrendIndex, m_aTrendIndexes)
MMI_MERCH_TABLE_COPY(CMmiRespMerchAuction, ECTRespMerchAuction, m_aAuctions)
MMI_MERCH_TABLE_COPY(CMmiRespMinuteBS, ECTRespMinuteBS, m_aMinuteBSs)

CString CMmiRespGeneralNormal::GetSummary() const {
  CString text;
  text.Format(_T("ANS 指数普通数据, 市场号: %d 数据个数:%d"), m_iMarketId,
              static_cast<int>(m_aGeneralNormals.GetSize()));
  return text;
}

CString CMmiRespGeneralFinance::GetSummary() const {
  CString text;
  text.Format(_T("ANS 指数财务数据, 市场号: %d"), m_iMarketId);
  return text;
}

CString CMmiRespMerchTrendIndex::GetSummary() const {
  CString text;
  text.Format(_T("ANS 商品分时指标数据, 市场号: %d 代码: %s 数据个数:%d"), m_iMarketId, m_StrMerchCode.GetString(),
              static_cast<int>(m_aTrendIndexes.GetSize()));
  return text;
}

CString CMmiRespMerchAuction::GetSummary() const {
  CString text;
  text.Format(_T("ANS 商品集合竟价数据, 市场号: %d 代码: %s 数据个数:%d"), m_iMarketId, m_StrMerchCode.GetString(),
              static_cast<int>(m_aAuctions.GetSize()));
  return text;
}

CString CMmiRespMinuteBS::GetSummary() const {
  CString text;
  text.Format(_T("应答%d %s 分钟内外盘数据, 共%d 条"), m_iMarketId, m_StrMerchCode.GetString(),
              static_cast<int>(m_aMinuteBSs.GetSize()));
  return text;
}

// ---- fund holdings ------------------------------------------------------------

CMmiRespFundHold::CMmiRespFundHold() { m_eCommType = ECTRespFundHold; }

CMmiRespFundHold::CMmiRespFundHold(const CMmiRespFundHold& src) : CMmiCommBase(src), m_uiTag(src.m_uiTag) {
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
}

CMmiRespFundHold& CMmiRespFundHold::operator=(const CMmiRespFundHold& src) {
  if (this == &src) return *this;
  delete[] m_pData;
  m_uiTag = src.m_uiTag;
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
  return *this;
}

CMmiRespFundHold::~CMmiRespFundHold() { delete[] m_pData; }
CString CMmiRespFundHold::GetSummary() const { return CString(_T("应答基金持仓数据")); }
