// Summary texts, exactly as trace lines show them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "MmiNewsBase.h"
#include "MmiReqExtend.h"
#include "MmiReqPlugIn.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiRespPlugIn.h"
#include "MmiRespSession.h"

namespace {

// Checks the exact text GetSummary returns for request, answer, plug-in and news messages. Each
// row pairs a callable that builds one message and returns its summary with the text expected from
// it. Three tables of such rows feed the single MmiSummary test, which runs the callable itself,
// so a message is built inside the case that checks it. A separate test at the end searches
// summaries for secret markers without relying on the tables.
struct SummaryCase {
  // Becomes the test name through CaseName, so it must be unique within its table after other
  // characters turn into underscores.
  const char* name;
  std::function<CString()> summary;
  const char16_t* expected;
};

// Fixed day, so only hour and minute vary: SummaryAt(9, 30) prints as 2024/03/01 09:30:00.
CGmtTime SummaryAt(int h, int m) { return CGmtTime(2024, 3, 1, h, m, 0, 0); }

// Fills the range, the single time and the count together, so mode alone decides which of them the
// summary shows: 0 prints start -> end, 1 prints <- 300 and 2 prints -> 300, both with the single
// time. Mode 5 prints an error text and no times.
CMmiReqMerchKLine KLine(int32_t type, int mode) {
  CMmiReqMerchKLine r;
  r.m_iMarketId = 1;
  r.m_StrMerchCode = _T("600000");
  std::memcpy(&r.m_eKLineType, &type, sizeof(type));  // any 32-bit value a caller may store
  r.m_eReqTimeType = static_cast<E_ReqTimeType>(mode);
  r.m_TimeStart = SummaryAt(9, 30);
  r.m_TimeEnd = SummaryAt(15, 0);
  r.m_TimeSpecify = SummaryAt(15, 0);
  r.m_iCount = 300;
  return r;
}

// Fills the merch of a request (a temporary or a named one).
template <class T>
T&& WithMerch(T&& r, int market, const char16_t* code) {
  r.m_iMarketId = market;
  r.m_StrMerchCode = code;
  // A named request comes back as an lvalue. A temporary comes back as an rvalue reference that
  // dangles after the full expression, so GetSummary has to be called on it in the same statement.
  return std::forward<T>(r);
}

// The K-line rows show that one bad value does not blank the rest: type 9 prints an error text in
// place of the period, yet <- 300 and the time still follow. Rows with a bare object pin the
// defaults, such as market -1 for CMmiReqMarketInfo and CMmiReqMerchInfo, the latter with a
// trailing blank that the comparison counts.
const SummaryCase kRequestCases[] = {
    {"kline range", [] { return KLine(0, 0).GetSummary(); },
     u"ASK 历史K线 1 & \"600000\" & 分钟 & 2024/03/01 09:30:00 -> 2024/03/01 15:00:00"},
    {"kline before", [] { return KLine(1, 1).GetSummary(); },
     u"ASK 历史K线 1 & \"600000\" & 日线 & <- 300   2024/03/01 15:00:00"},
    {"kline after", [] { return KLine(2, 2).GetSummary(); },
     u"ASK 历史K线 1 & \"600000\" & 5分钟 & -> 300   2024/03/01 15:00:00"},
    {"kline bad type", [] { return KLine(9, 1).GetSummary(); },
     u"ASK 历史K线 1 & \"600000\" & ！错误的K线类型！ & <- 300   2024/03/01 15:00:00"},
    {"kline bad mode", [] { return KLine(3, 5).GetSummary(); },
     u"ASK 历史K线 1 & \"600000\" & 60分钟 & ！错误的请求类型！"},
    {"time sales", [] {
       CMmiReqMerchTimeSales r;
       WithMerch(r, 1, u"600000");
       r.m_eReqTimeType = ERTYCountBefore;
       r.m_TimeSpecify = SummaryAt(15, 0);
       r.m_iCount = 50;
       return r.GetSummary();
     },
     u"ASK 历史分笔 1 & \"600000\" & <- 50   2024/03/01 15:00:00"},
    {"auth never shows the password", [] {
       // The five numbers all differ, so two fields swapped in the text would fail the case. The
       // password is set and must be missing from the expected text.
       CMmiReqAuth r;
       r.m_uiUserId = 7;
       r.m_uiSession = 8;
       r.m_StrUserName = _T("guest");
       r.m_StrUserPwd = _T("secret");
       r.m_uiAuthSvrId = 1;
       r.m_uiProductId = 2;
       r.m_uiSubProductId = 3;
       return r.GetSummary();
     },
     u"ASK 认证请求 UserID = 7 Session = 8 UserName = guest AuthSvrID = 1 ProductID = 2 SubProductID = 3"},
    {"market info", [] { return CMmiReqMarketInfo().GetSummary(); }, u"ASK 市场信息 -1"},
    {"merch list ends with a blank", [] { return CMmiReqMerchInfo().GetSummary(); }, u"ASK 商品列表 -1 "},
    {"broker", [] {
       CMmiReqBroker r;
       r.m_iBreedId = 3;
       r.m_iMarketId = 1000;
       return r.GetSummary();
     },
     u"ASK 经济席位 3 1000 0"},
    {"public file", [] { return WithMerch(CMmiReqPublicFile(), 1, u"600000").GetSummary(); },
     u"ASK 服务器文件 1 600000 "},
    {"realtime one merch", [] { return WithMerch(CMmiReqRealtimePrice(), 1, u"600000").GetSummary(); },
     u"ASK 实时Price 1 [1 & \"600000\"]"},
    {"realtime three merchs", [] {
       CMmiReqRealtimePrice r;
       WithMerch(r, 1, u"600000");
       // The count covers the request's own merch plus the attached ones, 1 + 2 = 3, but only the
       // first and last are spelled out, so x disappears behind the dots.
       r.m_aAttachMerchs.Add(CMerchKey(2, _T("x")));
       r.m_aAttachMerchs.Add(CMerchKey(2, _T("y")));
       return r.GetSummary();
     },
     u"ASK 实时Price 3 [1 & \"600000\"]...[2 & \"y\"]"},
    {"realtime tick", [] { return CMmiReqRealtimeTick().GetSummary(); }, u"Ask Tick推送"},
    {"level2", [] { return WithMerch(CMmiReqRealtimeLevel2(), 1, u"600000").GetSummary(); },
     u"ASK 实时Level2 1 & \"600000\""},
    {"report", [] {
       CMmiReqReport r;
       r.m_iMarketId = 1;
       r.m_eSortField = 3;
       // 7 shows that a non-zero value other than 1 also reads as 降序; rows that leave the field
       // alone get 升序.
       r.m_bDescending = 7;
       r.m_iStartPos = 0;
       r.m_iCount = 50;
       return r.GetSummary();
     },
     u"ASK 报价表 1 & 最新价 & 降序 & 0[50]"},
    {"report bad sort", [] {
       // This class prints under the same 报价表 heading as CMmiReqReport. Its sort field 5 has no
       // name, so an error text takes that place while the other parts still print.
       CMmiReqLinkMainMerch r;
       r.m_eSortField = 5;
       return r.GetSummary();
     },
     u"ASK 报价表 0 & ！错误的排序类型！ & 升序 & 0[0]"},
    {"report sort 2", [] {
       CMmiReqReport r;
       r.m_eSortField = 2;
       return r.GetSummary();
     },
     u"ASK 报价表 0 & 涨速（5分钟） & 升序 & 0[0]"},
    {"report sort 22", [] {
       CMmiReqReport r;
       r.m_eSortField = 22;
       return r.GetSummary();
     },
     u"ASK 报价表 0 & ！错误的排序类型！ & 升序 & 0[0]"},
    {"block report", [] { return CMmiReqBlockReport().GetSummary(); }, u"123"},
    {"snapshot", [] { return CMmiReqMarketSnapshot().GetSummary(); }, u"ASK 市场快照 0"},
    {"heartbeat masks its texts", [] {
       CMmiHeartPing r;
       // Four and nine characters both come out as six stars, so the mask does not give away the
       // length. An empty text prints nothing, as the next row shows.
       r.m_StrText1 = _T("user");
       r.m_StrText2 = _T("token-123");
       return r.GetSummary();
     },
     u"ASK 心跳包 ****** & ******"},
    {"heartbeat without texts", [] { return CMmiHeartPing().GetSummary(); }, u"ASK 心跳包  & "},
    {"net test", [] { return CMmiReqNetTest().GetSummary(); }, u"ASK 测速包"},
    {"online count", [] { return CMmiReqOnLineCount().GetSummary(); }, u"ASK 在线人数"},
    {"logic block file", [] { return CMmiReqLogicBlockFile().GetSummary(); }, u""},
    {"register tick", [] { return CMmiRegisterPushTick().GetSummary(); }, u"注册Tick推送"},
    {"register price", [] { return WithMerch(CMmiRegisterPushPrice(), 1, u"abc").GetSummary(); },
     u"!!!!!!注册Price推送 1 [1 & \"abc\"]"},
    {"add register price", [] {
       CMmiAddRegisterPushPrice r;
       WithMerch(r, 1, u"abc");
       r.m_aAttachMerchs.Add(CMerchKey(3, _T("d")));
       return r.GetSummary();
     },
     u"!!!!!!新增注册Price推送 2 [1 & \"abc\"]...[3 & \"d\"]"},
    {"cancel", [] {
       CMmiCancelAttendMerch r;
       WithMerch(r, 1, u"a");
       // Cancel requests attach CPushMerchKey entries in m_aPushMerchs instead of CMerchKey ones,
       // yet count and print the same way: own merch first, total 2.
       CPushMerchKey k;
       k.m_iMarketId = 2;
       k.m_StrMerchCode = _T("b");
       r.m_aPushMerchs.Add(k);
       return r.GetSummary();
     },
     u"ASK 取消实时 2 [1 & \"a\"]...[2 & \"b\"]"},
    {"add push trend index omits the code", [] {
       // The code is filled in and still left out of the text, while the CMmiReqDelPushMinuteBS
       // row with the same input prints it.
       return WithMerch(CMmiReqAddPushMerchTrendIndex(), 1, u"600000").GetSummary();
     },
     u"ASK 请求增加推送商品分时指标数据, 市场号1"},
    {"del push minute bs", [] { return WithMerch(CMmiReqDelPushMinuteBS(), 1, u"600000").GetSummary(); },
     u"ASK 请求删除推送商品分钟内外盘数据, 市场号1 代码 600000"},
    {"update push general", [] {
       CMmiReqUpdatePushGeneralNormal r;
       r.m_iMarketId = 1000;
       return r.GetSummary();
     },
     u"ASK 请求同步推送指数普通数据, 市场号1000"},
    {"upload", [] {
       CMmiReqUploadData r;
       r.m_uiDataType = 7;
       r.m_iLength = 4;
       r.m_pData = new BYTE[4]{};
       return r.GetSummary();
     },
     u"ASK 上传数据 Type = 7 Len = 4"},
    {"org upload", [] {
       CMmiReqUploadOrgExData r;
       r.m_uiOrgId = 5;
       r.m_uiDataType = 2;
       return r.GetSummary();
     },
     u"ASK 上传机构额外数据 Type=2 Len=0 OrgID=5"},
    {"odd lot", [] { return WithMerch(CMmiReqOddLot(), 5, u"00700").GetSummary(); }, u"ASK 请求碎股数据, 5 00700"},
    {"spread table", [] {
       CMmiReqSpreatTable r;
       r.m_iMarketId = 5;
       return r.GetSummary();
     },
     u"ASK 请求SpreatTable数据, 5"},
    {"org data", [] {
       CMmiReqOrgExData r;
       r.m_uiDataType = 3;
       r.m_uiOrgId = 4;
       return r.GetSummary();
     },
     u"ASK 获取机构额外数据 Type = 3 OrgID = 4"},
    {"trend index", [] { return WithMerch(CMmiReqMerchTrendIndex(), 1, u"600000").GetSummary(); },
     u"ASK 商品分时指标数据, 市场号: 1 代码: 600000"},
    {"fund hold", [] { return CMmiReqFundHold().GetSummary(); }, u"请求基金持仓数据"},
    {"minute bs", [] { return WithMerch(CMmiReqMinuteBS(), 1, u"600000").GetSummary(); },
     u"请求1 600000 分钟内外盘数据"},
    {"monitor", [] {
       CMmiReqMonitor r;
       r.m_uiDataType = 4;
       return r.GetSummary();
     },
     u"ASK Monitor请求 Type=4 Len=0"},
    {"download prints the reserve", [] {
       CMmiReqDownloadData r;
       // Set to a value that must not show: the summary prints the reserve alone.
       r.m_uiArg1 = 1;
       r.m_uiReserve = 9;
       return r.GetSummary();
     },
     u"ASK 下载数据 Reserve = 9"},
    {"plug-in heart", [] { return CMmiReqAuthPlugInHeart().GetSummary(); }, u"ASK 请求插件认证心跳"},
};

// Bare answers pin default values: a fresh CMmiRespError reports request type 2032, and a fresh
// CMmiKickOut reports -1 for user, session and product.
const SummaryCase kAnswerCases[] = {
    {"auth answer", [] {
       CMmiRespAuth r;
       r.m_uiSessionId = 12;
       return r.GetSummary();
     },
     u"ANS 认证返回 Session = 12"},
    {"heart", [] { return CMmiRespHeart().GetSummary(); }, u"ANS 心跳包"},
    {"ans tick", [] { return CMmiAnsRegisterPushTick().GetSummary(); }, u"ANS 注册实时推送Tick"},
    {"ans add price", [] { return CMmiAnsAddRegisterPushPrice().GetSummary(); }, u"ANS 新增注册实时推送Price"},
    {"symbol notice", [] { return CMmiPushUpdateSymbol().GetSummary(); }, u"服务器商品信息更新通知!"},
    {"block notice", [] { return CMmiPushUpdateBlock().GetSummary(); }, u"服务器板块文件更新通知!"},
    {"default error", [] { return CMmiRespError().GetSummary(); }, u"ANS ****报错**** 0 & \"\" & [2032] & 0 & \"\""},
    {"error", [] {
       CMmiRespError r;
       r.m_iMarketId = 1;
       r.m_StrMerchCode = _T("600000");
       // 22 is the code a CMmiReqMerchKLine carries; it appears in square brackets between the
       // merch and the error code.
       r.m_iReqType = 22;
       r.m_iErrorCode = 30;
       r.m_StrErrorText = _T("未认证");
       return r.GetSummary();
     },
     u"ANS ****报错**** 1 & \"600000\" & [22] & 30 & \"未认证\""},
    {"kick-out without reason", [] { return CMmiKickOut().GetSummary(); },
     u"被踢 UserID = -1 Session = -1 Product = -1 Reason = "},
    {"online count hides the count", [] {
       CMmiRespOnLineCount r;
       r.m_iOnlineCount = 500;
       return r.GetSummary();
     },
     u"ANS 在线人数"},
    {"upload answer", [] {
       CMmiRespUploadData r;
       r.m_uiReserve = 3;
       return r.GetSummary();
     },
     u"ANS 上传数据 Reserve = 3"},
    {"org upload answer", [] { return CMmiRespUpdloadOrgExData().GetSummary(); }, u"ANS 上传机构额外数据"},
    {"user data", [] { return CMmiRespUserData().GetSummary(); }, u"ANS 获取用户私有数据 Type=0 Len=0"},
    {"org data", [] {
       CMmiRespOrgExData r;
       r.m_uiDataType = 1;
       r.m_uiOrgId = 2;
       // The blank after Len=0 in the expected text is part of the match.
       return r.GetSummary();
     },
     u"ANS 获取机构额外数据 Type=1 OrgID=2 Len=0 "},
    {"monitor answer", [] { return CMmiRespMonitor().GetSummary(); }, u"ANS Monitor应答 Type=0 Len=0"},
    {"download answer", [] { return CMmiRespDownloadData().GetSummary(); }, u"ANS 下载数据 Type = 0 Len = 0"},
    {"plug-in heart answer", [] { return CMmiRespAuthPlugInHeart().GetSummary(); }, u"ANS 回包插件认证心跳"},
    {"net test answer", [] { return CMmiRespNetTest().GetSummary(); }, u"ANS 测速包"},
};

// CMmiReqTickEx, CMmiRespMerchIndex and CMmiNewsReqLandMine give an empty summary, and their rows
// hold them to it.
const SummaryCase kPlugInAndNewsCases[] = {
    {"merch index", [] {
       CMmiReqMerchIndex r;
       r.m_iMarketId = 1;
       r.m_StrMerchCode = _T("600000");
       // MerchCounts covers only the attached merchs, so an own code plus two gives 2 here, unlike
       // CMmiReqRealtimePrice, where the same shape gives 3.
       r.m_aAttachMerchs.Add(CMerchKey(1, _T("600001")));
       r.m_aAttachMerchs.Add(CMerchKey(1, _T("600002")));
       return r.GetSummary();
     },
     u"Type = 1000, MarketID = 1, Code = 600000, MerchCounts = 2"},
    {"masukura", [] { return CMmiReqMainMasukura().GetSummary(); },
     u"Type = 10014, MarketID = 0, Code = , MerchCounts = 0"},
    {"tick ex", [] { return CMmiReqTickEx().GetSummary(); }, u""},
    {"plug-in answer", [] { return CMmiRespMerchIndex().GetSummary(); }, u""},
    {"news heart", [] { return CMmiNewsReqHeart().GetSummary(); }, u"请求心跳包: Type = 1 "},
    {"news heart answer", [] { return CMmiNewsRespHeart().GetSummary(); }, u"应答心跳包: Type = 2 "},
    {"news error", [] {
       CMmiNewsRespErrMsg r;
       // The type printed is 2, the same as for the heart answer above, so only the wording tells
       // the two apart.
       r.m_StrErrMsg = _T("bad");
       return r.GetSummary();
     },
     u"收到错误包: Type = 2 错误消息: bad"},
    {"news list", [] { return CMmiNewsReqNewsList().GetSummary(); }, u"请求咨询列表 Type = 5"},
    {"news list answer", [] {
       CMmiNewsRespNewsList r;
       r.m_StrContent = _T("x");
       return r.GetSummary();
     },
     u"应答咨询列表 Type = 6, 内容: x"},
    {"news f10", [] {
       CMmiNewsReqF10 r;
       r.m_iMarketId = 1;
       r.m_StrMerchCode = _T("600000");
       r.m_iInfoIndex = 2;
       r.m_iBeginPos = 0;
       r.m_iCount = 10;
       return r.GetSummary();
     },
     u"请求资讯:F10 Type = 7 [1, 600000] InfoIndex: 2 BeginPos: 0 m_iCount: 10"},
    {"news f10 answer", [] { return CMmiNewsRespF10().GetSummary(); }, u"应答资讯:F10 Type = 8 F10: "},
    {"news landmine", [] { return CMmiNewsReqLandMine().GetSummary(); }, u""},
    {"news titles", [] { return CMmiNewsReqTitleList().GetSummary(); }, u"请求新闻标题列表"},
    {"news push", [] { return CMmmiNewsReqDelPush().GetSummary(); }, u"请求推送资讯"},
    {"news pushed title", [] { return CMmiNewsPushNewsTitle().GetSummary(); }, u"推送新闻标题"},
};

class MmiSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(MmiSummary, Text) {
  // Whole-text comparison, so blanks count. The raw name is streamed because the generated test
  // name has lost its punctuation.
  EXPECT_EQ(GetParam().summary(), CString(GetParam().expected)) << GetParam().name;
}

// GoogleTest accepts only letters, digits and underscores in a generated name, so "plug-in heart"
// becomes plug_in_heart.
std::string CaseName(const ::testing::TestParamInfo<SummaryCase>& info) {
  std::string s;
  // isalnum is undefined for most negative values, which a plain char may hold, hence the cast.
  for (const char* p = info.param.name; *p; ++p) s += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
}

// The prefix keeps names apart between tables: "org data" occurs among both the requests and the
// answers.
INSTANTIATE_TEST_SUITE_P(Requests, MmiSummary, ::testing::ValuesIn(kRequestCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Answers, MmiSummary, ::testing::ValuesIn(kAnswerCases), CaseName);
INSTANTIATE_TEST_SUITE_P(PlugInAndNews, MmiSummary, ::testing::ValuesIn(kPlugInAndNewsCases), CaseName);

// Looks for marker strings instead of whole texts, so it still guards the secrets if an expected
// text in the tables is edited.
TEST(MmiSummarySecrets, NoSummaryCarriesAPasswordOrToken) {
  CMmiReqAuth auth;
  auth.m_StrUserName = _T("u");
  auth.m_StrUserPwd = _T("pw-7f3a");
  EXPECT_EQ(auth.GetSummary().Find(_T("pw-7f3a")), -1);
  CMmiHeartPing ping;
  ping.m_StrText1 = _T("tok-1");
  ping.m_StrText2 = _T("tok-2");
  // tok- starts both texts, so one search covers the two.
  EXPECT_EQ(ping.GetSummary().Find(_T("tok-")), -1);
  CMmiReqAuthPlugInHeart heart;
  heart.m_strField1 = "tok-3";
  EXPECT_EQ(heart.GetSummary().Find(_T("tok-")), -1);
}

}  // namespace
