#include "MmiReqExtend.h"

#include "MmiBuffer.h"

namespace {

// Copies the scalars and a buffer of the source's length; a source without
// bytes gives a target without a buffer and length 0.
template <class T>
void CopyBuffer(T& dst, const T& src) {
  dst.m_iLength = 0;
  dst.m_pData = nullptr;
  if (src.m_iLength > 0 && src.m_pData != nullptr) {
    dst.m_pData = mmi::NewBytes(src.m_pData, static_cast<size_t>(src.m_iLength));
    dst.m_iLength = src.m_iLength;
  }
}

// Assignment of a message that owns its bytes: the held bytes freed, the base
// and the class's scalars (fields) copied, then the source's bytes.
template <class T, class Fields>
T& AssignWithBuffer(T& dst, const T& src, Fields fields) {
  if (&dst == &src) return dst;
  delete[] dst.m_pData;
  dst.CMmiCommBase::operator=(src);
  fields(dst, src);
  CopyBuffer(dst, src);
  return dst;
}

}  // namespace

// ---- upload of user data ----------------------------------------------------

CMmiReqUploadData::CMmiReqUploadData() { m_eCommType = ECTReqUploadData; }

CMmiReqUploadData::CMmiReqUploadData(const CMmiReqUploadData& src) : CMmiCommBase(src), m_uiDataType(src.m_uiDataType) {
  CopyBuffer(*this, src);
}

CMmiReqUploadData& CMmiReqUploadData::operator=(const CMmiReqUploadData& src) {
  return AssignWithBuffer(*this, src, [](auto& d, const auto& s) { d.m_uiDataType = s.m_uiDataType; });
}

CMmiReqUploadData::~CMmiReqUploadData() { delete[] m_pData; }

CString CMmiReqUploadData::GetSummary() const {
  CString text;
  text.Format(_T("ASK 上传数据 Type = %u Len = %u"), m_uiDataType, static_cast<uint32_t>(m_iLength));
  return text;
}

// ---- upload of organisation data ----------------------------------------------

CMmiReqUploadOrgExData::CMmiReqUploadOrgExData() { m_eCommType = ECTReqUploadOrgExData; }

CMmiReqUploadOrgExData::CMmiReqUploadOrgExData(const CMmiReqUploadOrgExData& src)
    : CMmiCommBase(src), m_uiOrgId(src.m_uiOrgId), m_uiDataType(src.m_uiDataType) {
  CopyBuffer(*this, src);
}

CMmiReqUploadOrgExData& CMmiReqUploadOrgExData::operator=(const CMmiReqUploadOrgExData& src) {
  return AssignWithBuffer(*this, src, [](auto& d, const auto& s) {
    d.m_uiOrgId = s.m_uiOrgId;
    d.m_uiDataType = s.m_uiDataType;
  });
}

CMmiReqUploadOrgExData::~CMmiReqUploadOrgExData() { delete[] m_pData; }

CString CMmiReqUploadOrgExData::GetSummary() const {
  CString text;
  text.Format(_T("ASK 上传机构额外数据 Type=%u Len=%u OrgID=%u"), m_uiDataType, static_cast<uint32_t>(m_iLength),
              m_uiOrgId);
  return text;
}

// ---- monitor ----------------------------------------------------------------------

CMmiReqMonitor::CMmiReqMonitor() { m_eCommType = ECTReqMonitor; }

CMmiReqMonitor::CMmiReqMonitor(const CMmiReqMonitor& src) : CMmiCommBase(src), m_uiDataType(src.m_uiDataType) {
  CopyBuffer(*this, src);
}

CMmiReqMonitor& CMmiReqMonitor::operator=(const CMmiReqMonitor& src) {
  return AssignWithBuffer(*this, src, [](auto& d, const auto& s) { d.m_uiDataType = s.m_uiDataType; });
}

CMmiReqMonitor::~CMmiReqMonitor() { delete[] m_pData; }

CString CMmiReqMonitor::GetSummary() const {
  CString text;
  text.Format(_T("ASK Monitor请求 Type=%u Len=%u"), m_uiDataType, static_cast<uint32_t>(m_iLength));
  return text;
}

// ---- per-merch requests ---------------------------------------------------------------

#define MMI_MERCH_REQ(Name, Code, Fmt)                            \
  Name::Name() { m_eCommType = Code; }                            \
  Name::~Name() = default;                                        \
  CString Name::GetSummary() const {                              \
    CString text;                                                 \
    text.Format(Fmt, m_iMarketId, m_StrMerchCode.GetString());    \
    return text;                                                  \
  }

MMI_MERCH_REQ(CMmiReqOddLot, ECTReqOddLot, _T("ASK 请求碎股数据, %d %s"))
MMI_MERCH_REQ(CMmiReqLinkMerch, ECTReqLinkMerch, _T("ASK 请求关联商品数据, %d %s"))
MMI_MERCH_REQ(CMmiReqFreeText, ECTReqFreeText, _T("ASK 请求FreeText数据, %d %s"))
MMI_MERCH_REQ(CMmiReqMerchSummary, ECTReqMerchSummary, _T("ASK 请求MerchSummary数据, %d %s"))
MMI_MERCH_REQ(CMmiReqBrokerInOut, ECTReqBrokerInOut, _T("ASK 请求BrokerInOut数据, %d %s"))
MMI_MERCH_REQ(CMmiReqMerchTrendIndex, ECTReqMerchTrendIndex, _T("ASK 商品分时指标数据, 市场号: %d 代码: %s"))
MMI_MERCH_REQ(CMmiReqMerchAution, ECTReqMerchAution, _T("ASK 商品集合竟价数据, 市场号: %d 代码: %s"))
MMI_MERCH_REQ(CMmiReqMinuteBS, ECTReqMinuteBS, _T("请求%d %s 分钟内外盘数据"))

// ---- one-value requests -----------------------------------------------------------------

#define MMI_VALUE_REQ(Name, Code, Fmt, Field) \
  Name::Name() { m_eCommType = Code; }        \
  Name::~Name() = default;                    \
  CString Name::GetSummary() const {          \
    CString text;                             \
    text.Format(Fmt, Field);                  \
    return text;                              \
  }

MMI_VALUE_REQ(CMmiReqSpreatTable, ECTReqSpreatTable, _T("ASK 请求SpreatTable数据, %d"), m_iMarketId)
MMI_VALUE_REQ(CMmiReqUserData, ECTReqUserData, _T("ASK 获取用户私有数据 Type=%u"), m_uiDataType)
MMI_VALUE_REQ(CMmiReqGeneralNormal, ECTReqGeneralNormal, _T("ASK 指数普通数据, 市场号: %d"), m_iMarketId)
MMI_VALUE_REQ(CMmiReqGeneralFinance, ECTReqGeneralFinance, _T("ASK 指数财务数据, 市场号: %d"), m_iMarketId)

CMmiReqTradeTime::CMmiReqTradeTime() { m_eCommType = ECTReqTradeTime; }
CMmiReqTradeTime::~CMmiReqTradeTime() = default;
CString CMmiReqTradeTime::GetSummary() const { return CString(_T("ASK 请求商品交易时间")); }

CMmiReqFundHold::CMmiReqFundHold() { m_eCommType = ECTReqFundHold; }
CMmiReqFundHold::~CMmiReqFundHold() = default;
CString CMmiReqFundHold::GetSummary() const { return CString(_T("请求基金持仓数据")); }

CMmiReqAHsym::CMmiReqAHsym() { m_eCommType = ECTReqAHsym; }
CMmiReqAHsym::~CMmiReqAHsym() = default;
CString CMmiReqAHsym::GetSummary() const { return CString(_T("ASK 请求AH数据")); }

CMmiReqOrgExData::CMmiReqOrgExData() { m_eCommType = ECTReqOrgExData; }
CMmiReqOrgExData::~CMmiReqOrgExData() = default;

CString CMmiReqOrgExData::GetSummary() const {
  CString text;
  text.Format(_T("ASK 获取机构额外数据 Type = %u OrgID = %u"), m_uiDataType, m_uiOrgId);
  return text;
}

// ---- broker queues --------------------------------------------------------------------------

CMmiReqBrokerBuySell::CMmiReqBrokerBuySell() { m_eCommType = ECTReqBrokerBuySell; }

CMmiReqBrokerBuySell::~CMmiReqBrokerBuySell() = default;
CString CMmiReqBrokerBuySell::GetSummary() const { return CString(_T("ASK 请求BrokerBuySell数据")); }

// ---- requests sent by nobody ----------------------------------------------------------------

CMmiReqDownloadData::CMmiReqDownloadData() { m_eCommType = ECTReqDownloadData; }
CMmiReqDownloadData::~CMmiReqDownloadData() = default;

CString CMmiReqDownloadData::GetSummary() const {
  CString text;
  text.Format(_T("ASK 下载数据 Reserve = %u"), m_uiReserve);
  return text;
}

CMmiReqAuthPlugInHeart::CMmiReqAuthPlugInHeart() { m_eCommType = ECTReqAuthPlugInHeart; }
CMmiReqAuthPlugInHeart::~CMmiReqAuthPlugInHeart() = default;
CString CMmiReqAuthPlugInHeart::GetSummary() const { return CString(_T("ASK 请求插件认证心跳")); }
