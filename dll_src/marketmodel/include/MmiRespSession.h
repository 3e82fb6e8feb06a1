// Messages that run a quote session: the log-in answer, heartbeat and probe
// answers, the error answer, the kick-out notice, registration answers, server
// notices and the answers that carry an opaque data buffer.
#pragma once

#include "MmiDeclare.h"
#include "MmiCommBase.h"

// Answers with no fields of their own.
#define MMI_DECLARE_PLAIN_ANSWER(Name)          \
  class Name : public CMmiCommBase {            \
    MMI_MESSAGE_DEFAULT_COPY(Name) \
  }

MMI_DECLARE_PLAIN_ANSWER(CMmiRespHeart);
MMI_DECLARE_PLAIN_ANSWER(CMmiAnsRegisterPushTick);
MMI_DECLARE_PLAIN_ANSWER(CMmiAnsRegisterPushPrice);
MMI_DECLARE_PLAIN_ANSWER(CMmiAnsRegisterPushLevel2);
MMI_DECLARE_PLAIN_ANSWER(CMmiAnsAddRegisterPushPrice);
MMI_DECLARE_PLAIN_ANSWER(CMmiRespCancelAttendMerch);
MMI_DECLARE_PLAIN_ANSWER(CMmiPushUpdateSymbol);
MMI_DECLARE_PLAIN_ANSWER(CMmiPushUpdateBlock);

class CMmiRespAuth : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiRespAuth)

  uint32_t m_uiSessionId = 0;
  uint32_t m_uiReserved1 = 0;
  uint32_t m_uiReserved2 = 0;
};

class CMmiRespNetTest : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespNetTest)
  int32_t m_iRecvTick = -1;  // millisecond tick when decoded
  uint32_t m_uiDataLen = 0;
  BYTE* m_pData = nullptr;  // owned, allocated with new[]
};

class CMmiRespOnLineCount : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiRespOnLineCount)

  int32_t m_iRecvTick = -1;
  int32_t m_iOnlineCount = 0;
};

// The server's error answer to any request. The quote engine writes the id of
// the answering connection into m_iReqTag.
class CMmiRespError : public CMmiCommBase {
 public:
  CMmiRespError();
  CMmiRespError(const CMmiRespError& src) = default;
  CMmiRespError& operator=(const CMmiRespError& src) = delete;
  ~CMmiRespError() override;
  CString GetSummary() const override;

 public:
  CString m_StrMerchCode;
  int32_t m_iMarketId = 0;
  int32_t m_iReqType = ECTNone;  // type code of the request concerned
  int32_t m_iReqTag = -1;
  CString m_StrErrorText;
  int32_t m_iErrorCode = 0;  // 0, 1, 2, 3, 4, 20, 21, 22, 30, 31 or 200

  // Codes 30 and 31: the connection must authenticate again before it
  // carries other requests (the quote engine and the data centre both act on it).
  static constexpr int32_t kAuthRefused = 30;
  static constexpr int32_t kAuthRefusedAgain = 31;
  bool IsAuthRefusal() const { return m_iErrorCode == kAuthRefused || m_iErrorCode == kAuthRefusedAgain; }
};

class CMmiKickOut : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiKickOut)

  int32_t m_iUserId = -1;
  int32_t m_iSessionId = -1;
  int32_t m_iProductId = -1;
  CString m_StrReason;
};

class CMmiRespUploadData : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiRespUploadData)

  uint32_t m_uiReserve = 0;
};

class CMmiRespUpdloadOrgExData : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiRespUpdloadOrgExData)

  uint32_t m_uiReserve = 0;
};

// Buffer answers: each owns m_uiDataLen bytes (the quote engine allocates one
// more, a terminating zero, with new[]). A copy holds exactly m_uiDataLen
// bytes; assignment keeps the target's m_iReserved.
class CMmiRespUserData : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespUserData)
  uint32_t m_uiDataType = 0;
  uint32_t m_uiDataLen = 0;
  BYTE* m_pData = nullptr;
};

class CMmiRespOrgExData : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespOrgExData)
  uint32_t m_uiOrgId = 0;
  uint32_t m_uiDataType = 0;
  uint32_t m_uiDataLen = 0;
  BYTE* m_pData = nullptr;
};

class CMmiRespMonitor : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespMonitor)
  uint32_t m_uiMonitorKind = 0;  // channel 0..4
  uint32_t m_uiDataLen = 0;
  BYTE* m_pData = nullptr;
};

class CMmiRespDownloadData : public CMmiCommBase {
  MMI_MESSAGE(CMmiRespDownloadData)
  uint32_t m_uiDataType = 0;
  uint32_t m_uiDataLen = 0;
  BYTE* m_pData = nullptr;
};

class CMmiRespAuthPlugInHeart : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiRespAuthPlugInHeart)

  int32_t m_iValue = 0;
  CString m_StrText;
};
