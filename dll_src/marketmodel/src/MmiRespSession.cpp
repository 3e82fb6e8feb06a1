#include "MmiRespSession.h"

#include "MmiBuffer.h"

#define MMI_PLAIN_ANSWER(Name, Code, Text)              \
  Name::Name() { m_eCommType = Code; }                  \
  Name::~Name() = default;                              \
  CString Name::GetSummary() const { return CString(Text); }

MMI_PLAIN_ANSWER(CMmiRespHeart, ECTRespHeart, _T("ANS 心跳包"))
MMI_PLAIN_ANSWER(CMmiAnsRegisterPushTick, ECTAnsRegisterPushTick, _T("ANS 注册实时推送Tick"))
MMI_PLAIN_ANSWER(CMmiAnsRegisterPushPrice, ECTAnsRegisterPushPrice, _T("ANS 注册实时推送Price"))
MMI_PLAIN_ANSWER(CMmiAnsRegisterPushLevel2, ECTAnsRegisterPushLevel2, _T("ANS 注册实时推送Level2"))
MMI_PLAIN_ANSWER(CMmiAnsAddRegisterPushPrice, ECTAnsAddRegisterPushPrice, _T("ANS 新增注册实时推送Price"))
MMI_PLAIN_ANSWER(CMmiRespCancelAttendMerch, ECTRespCancelAttendMerch, _T("ANS 取消实时"))
MMI_PLAIN_ANSWER(CMmiPushUpdateSymbol, ECTPushUpdateSymbol, _T("服务器商品信息更新通知!"))
MMI_PLAIN_ANSWER(CMmiPushUpdateBlock, ECTPushUpdateBlock, _T("服务器板块文件更新通知!"))
MMI_PLAIN_ANSWER(CMmiRespUpdloadOrgExData, ECTRespUploadOrgExData, _T("ANS 上传机构额外数据"))
MMI_PLAIN_ANSWER(CMmiRespAuthPlugInHeart, ECTRespAuthPlugInHeart, _T("ANS 回包插件认证心跳"))

// ---- log-in, probes, errors ------------------------------------------------

CMmiRespAuth::CMmiRespAuth() { m_eCommType = ECTRespAuth; }
CMmiRespAuth::~CMmiRespAuth() = default;

CString CMmiRespAuth::GetSummary() const {
  CString text;
  text.Format(_T("ANS 认证返回 Session = %u"), m_uiSessionId);
  return text;
}

CMmiRespNetTest::CMmiRespNetTest() { m_eCommType = ECTRespNetTest; }

CMmiRespNetTest::CMmiRespNetTest(const CMmiRespNetTest& src) : CMmiCommBase(src), m_iRecvTick(src.m_iRecvTick) {
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
}

CMmiRespNetTest& CMmiRespNetTest::operator=(const CMmiRespNetTest& src) {
  if (this == &src) return *this;
  delete[] m_pData;
  CMmiCommBase::operator=(src);
  m_iRecvTick = src.m_iRecvTick;
  m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  m_uiDataLen = m_pData ? src.m_uiDataLen : 0;
  return *this;
}

CMmiRespNetTest::~CMmiRespNetTest() { delete[] m_pData; }
CString CMmiRespNetTest::GetSummary() const { return CString(_T("ANS 测速包")); }

CMmiRespOnLineCount::CMmiRespOnLineCount() { m_eCommType = ECTRespOnLineCount; }
CMmiRespOnLineCount::~CMmiRespOnLineCount() = default;
CString CMmiRespOnLineCount::GetSummary() const { return CString(_T("ANS 在线人数")); }

CMmiRespError::CMmiRespError() { m_eCommType = ECTRespError; }
CMmiRespError::~CMmiRespError() = default;

CString CMmiRespError::GetSummary() const {
  CString text;
  text.Format(_T("ANS ****报错**** %d & \"%s\" & [%d] & %d & \"%s\""), m_iMarketId, m_StrMerchCode.GetString(),
              m_iReqType, m_iErrorCode, m_StrErrorText.GetString());
  return text;
}

CMmiKickOut::CMmiKickOut() { m_eCommType = ECTKickOut; }
CMmiKickOut::~CMmiKickOut() = default;

CString CMmiKickOut::GetSummary() const {
  CString text;
  text.Format(_T("被踢 UserID = %d Session = %d Product = %d Reason = %s"), m_iUserId, m_iSessionId, m_iProductId,
              m_StrReason.GetString());
  return text;
}

CMmiRespUploadData::CMmiRespUploadData() { m_eCommType = ECTRespUploadData; }
CMmiRespUploadData::~CMmiRespUploadData() = default;

CString CMmiRespUploadData::GetSummary() const {
  CString text;
  text.Format(_T("ANS 上传数据 Reserve = %u"), m_uiReserve);
  return text;
}

// ---- buffer answers ----------------------------------------------------------------

namespace {

// Gives dst its own copy of src's bytes; no bytes, no buffer and length 0.
template <class T>
void CopyAnswerBuffer(T& dst, const T& src) {
  dst.m_pData = mmi::NewBytes(src.m_pData, src.m_uiDataLen);
  dst.m_uiDataLen = dst.m_pData ? src.m_uiDataLen : 0;
}

}  // namespace

#define MMI_BUFFER_ANSWER_COPY(Name, CopyFields)              \
  Name::Name(const Name& src) : CMmiCommBase(src) {           \
    CopyFields;                                               \
    CopyAnswerBuffer(*this, src);                             \
  }                                                           \
  Name& Name::operator=(const Name& src) {                    \
    if (this == &src) return *this;                           \
    delete[] m_pData;                                         \
    m_pData = nullptr;                                        \
    m_eCommType = src.m_eCommType;                            \
    CopyFields;                                               \
    CopyAnswerBuffer(*this, src);                             \
    return *this;                                             \
  }                                                           \
  Name::~Name() { delete[] m_pData; }

CMmiRespUserData::CMmiRespUserData() { m_eCommType = ECTRespUserData; }
MMI_BUFFER_ANSWER_COPY(CMmiRespUserData, m_uiDataType = src.m_uiDataType)

CString CMmiRespUserData::GetSummary() const {
  CString text;
  text.Format(_T("ANS 获取用户私有数据 Type=%u Len=%u"), m_uiDataType, m_uiDataLen);
  return text;
}

CMmiRespOrgExData::CMmiRespOrgExData() { m_eCommType = ECTRespOrgExData; }
MMI_BUFFER_ANSWER_COPY(CMmiRespOrgExData, (m_uiOrgId = src.m_uiOrgId, m_uiDataType = src.m_uiDataType))

CString CMmiRespOrgExData::GetSummary() const {
  CString text;
  text.Format(_T("ANS 获取机构额外数据 Type=%u OrgID=%u Len=%u "), m_uiDataType, m_uiOrgId, m_uiDataLen);
  return text;
}

CMmiRespMonitor::CMmiRespMonitor() { m_eCommType = ECTRespMonitor; }
MMI_BUFFER_ANSWER_COPY(CMmiRespMonitor, m_uiMonitorKind = src.m_uiMonitorKind)

CString CMmiRespMonitor::GetSummary() const {
  CString text;
  text.Format(_T("ANS Monitor应答 Type=%u Len=%u"), m_uiMonitorKind, m_uiDataLen);
  return text;
}

CMmiRespDownloadData::CMmiRespDownloadData() { m_eCommType = ECTRespDownloadData; }
MMI_BUFFER_ANSWER_COPY(CMmiRespDownloadData, m_uiDataType = src.m_uiDataType)

CString CMmiRespDownloadData::GetSummary() const {
  CString text;
  text.Format(_T("ANS 下载数据 Type = %u Len = %u"), m_uiDataType, m_uiDataLen);
  return text;
}
