#include "MmiNewsBase.h"

CMmiNewsBase::~CMmiNewsBase() = default;

#define MMI_NEWS_FIXED(Name, Type, Text)  \
  Name::Name() { m_eNewsType = Type; }    \
  Name::~Name() = default;                \
  CString Name::GetSummary() const { return CString(Text); }

#define MMI_NEWS_TYPED(Name, Type, Fmt)   \
  Name::Name() { m_eNewsType = Type; }    \
  Name::~Name() = default;                \
  CString Name::GetSummary() const {      \
    CString text;                         \
    text.Format(Fmt, int(m_eNewsType));   \
    return text;                          \
  }

#define MMI_NEWS_CONTENT(Name, Type, Fmt)                            \
  Name::Name() { m_eNewsType = Type; }                               \
  Name::~Name() = default;                                           \
  CString Name::GetSummary() const {                                 \
    CString text;                                                    \
    text.Format(Fmt, int(m_eNewsType), m_StrContent.GetString());    \
    return text;                                                     \
  }

MMI_NEWS_TYPED(CMmiNewsReqHeart, ENTReqHeart, _T("请求心跳包: Type = %d "))
MMI_NEWS_TYPED(CMmiNewsRespHeart, ENTRespHeart, _T("应答心跳包: Type = %d "))
MMI_NEWS_TYPED(CMmiNewsReqNewsList, ENTReqNewsList, _T("请求咨询列表 Type = %d"))
MMI_NEWS_CONTENT(CMmiNewsRespNewsList, ENTRespNewsList, _T("应答咨询列表 Type = %d, 内容: %s"))
MMI_NEWS_CONTENT(CMmiNewsRespF10, ENTRespF10, _T("应答资讯:F10 Type = %d F10: %s"))
MMI_NEWS_FIXED(CMmiNewsReqLandMine, ENTReqLandMine, _T(""))
MMI_NEWS_FIXED(CMmiNewsRespLandMine, ENTRespLandMine, _T(""))
MMI_NEWS_FIXED(CMmiNewsReqCodeIndex, ENTReqCodeIndex, _T(""))
MMI_NEWS_FIXED(CMmiNewsRespCodeIndex, ENTRespCodeIndex, _T(""))
MMI_NEWS_FIXED(CMmiNewsReqTitleList, ENTReqTitleList, _T("请求新闻标题列表"))
MMI_NEWS_FIXED(CMmiNewsRespTitleList, ENTRespTitleList, _T("应答新闻标题列表"))
MMI_NEWS_FIXED(CMmiNewsReqNewsContent, ENTReqNewsContent, _T("请求新闻内容"))
MMI_NEWS_FIXED(CMmiNewsRespNewsContent, ENTRespNewsContent, _T("应答新闻内容"))
MMI_NEWS_FIXED(CMmmiNewsReqAddPush, ENTReqAddPush, _T("请求推送资讯"))
MMI_NEWS_FIXED(CMmmiNewsReqDelPush, ENTReqDelPush, _T("请求推送资讯"))
MMI_NEWS_FIXED(CMmmiNewsReqUpdatePush, ENTReqUpdatePush, _T("请求推送资讯"))
MMI_NEWS_FIXED(CMmiNewsPushNewsTitle, ENTPushNewsTitle, _T("推送新闻标题"))

CMmiNewsRespErrMsg::CMmiNewsRespErrMsg() { m_eNewsType = ENTRespErrMsg; }
CMmiNewsRespErrMsg::~CMmiNewsRespErrMsg() = default;

CString CMmiNewsRespErrMsg::GetSummary() const {
  CString text;
  text.Format(_T("收到错误包: Type = %d 错误消息: %s"), int(m_eNewsType), m_StrErrMsg.GetString());
  return text;
}

CMmiNewsReqF10::CMmiNewsReqF10() { m_eNewsType = ENTReqF10; }
CMmiNewsReqF10::~CMmiNewsReqF10() = default;

CString CMmiNewsReqF10::GetSummary() const {
  CString text;
  text.Format(_T("请求资讯:F10 Type = %d [%d, %s] InfoIndex: %d BeginPos: %d m_iCount: %d"), int(m_eNewsType),
              m_iMarketId, m_StrMerchCode.GetString(), m_iInfoIndex, m_iBeginPos, m_iCount);
  return text;
}
