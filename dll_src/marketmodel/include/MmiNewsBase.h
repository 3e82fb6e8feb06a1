// Messages of the news (information) protocol. Answers carry the server's
// text unparsed, fields ended by U+0001.
#pragma once

#include "MmiDeclare.h"
#include "afxbase.h"

// News message type. Up to 16 a request is odd and its answer the next even
// code; 17 to 19 are push registrations, 21 a push. 2 is both the heartbeat
// answer and the error answer.
enum E_NewsType : int32_t {
  ENTReqHeart = 1,
  ENTRespHeart = 2,
  ENTRespErrMsg = 2,
  ENTReqNewsList = 5,
  ENTRespNewsList = 6,
  ENTReqF10 = 7,
  ENTRespF10 = 8,
  ENTReqLandMine = 9,
  ENTRespLandMine = 10,
  ENTReqCodeIndex = 11,
  ENTRespCodeIndex = 12,
  ENTReqTitleList = 13,
  ENTRespTitleList = 14,
  ENTReqNewsContent = 15,
  ENTRespNewsContent = 16,
  ENTReqAddPush = 17,
  ENTReqDelPush = 18,
  ENTReqUpdatePush = 19,
  ENTPushNewsTitle = 21,
};

class CMmiNewsBase {
 public:
  CMmiNewsBase() = default;
  CMmiNewsBase(const CMmiNewsBase& src) = default;
  CMmiNewsBase& operator=(const CMmiNewsBase& src) = default;
  virtual ~CMmiNewsBase();
  virtual CString GetSummary() const = 0;

 public:
  E_NewsType m_eNewsType = static_cast<E_NewsType>(0);  // set by every concrete constructor
};

class CMmiNewsReqHeart : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsReqHeart)
};

class CMmiNewsRespHeart : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespHeart)
};

class CMmiNewsRespErrMsg : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespErrMsg)
  CString m_StrErrMsg;
};

class CMmiNewsReqNewsList : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsReqNewsList)
};

class CMmiNewsRespNewsList : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespNewsList)
  CString m_StrContent;
};

class CMmiNewsReqF10 : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsReqF10)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  int32_t m_iInfoIndex = 0;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 0;
};

class CMmiNewsRespF10 : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespF10)
  CString m_StrContent;
};

class CMmiNewsReqLandMine : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsReqLandMine)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  int32_t m_iInfoIndex = 0;
  int32_t m_iCount = 0;
  int32_t m_iTimeType = 0;
  CString m_StrTime0;
  CString m_StrTime1;
};

class CMmiNewsRespLandMine : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespLandMine)
  CString m_StrContent;
};

class CMmiNewsReqCodeIndex : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsReqCodeIndex)
  CString m_StrMerchCode;
};

class CMmiNewsRespCodeIndex : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespCodeIndex)
  CString m_StrContent;
};

class CMmiNewsReqTitleList : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsReqTitleList)
  int32_t m_iInfoIndex = 3;
  int32_t m_iBeginPos = 0;
  int32_t m_iCount = 20;
};

class CMmiNewsRespTitleList : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespTitleList)
  CString m_StrContent;
};

class CMmiNewsReqNewsContent : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsReqNewsContent)
  int32_t m_iInfoIndex = 0;
};

class CMmiNewsRespNewsContent : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsRespNewsContent)
  CString m_StrContent;
};

class CMmmiNewsReqAddPush : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmmiNewsReqAddPush)
  int32_t m_iInfoIndex = 3;
};

class CMmmiNewsReqDelPush : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmmiNewsReqDelPush)
  int32_t m_iInfoIndex = 3;
};

class CMmmiNewsReqUpdatePush : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmmiNewsReqUpdatePush)
  int32_t m_iInfoIndex = 3;
};

class CMmiNewsPushNewsTitle : public CMmiNewsBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiNewsPushNewsTitle)
  CString m_StrContent;
};

#undef MMI_NEWS_MEMBERS
