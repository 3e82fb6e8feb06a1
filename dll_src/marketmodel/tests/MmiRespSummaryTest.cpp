// Summaries of the data answers and pushes: the head, the first element and
// the last, never the ones between.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "MmiRespHongKong.h"
#include "MmiRespIndex.h"
#include "MmiRespMarket.h"
#include "MmiRespQuote.h"

namespace {

// All times fall on 1 March 2024, so cases differ only in the time of day.
CGmtTime RespAt(int h, int m, int s = 0) { return CGmtTime(2024, 3, 1, h, m, s, 0); }

// Only the time is filled in, since the K-line summary prints nothing else of a bar.
CKLine RespBar(CGmtTime t) {
  CKLine k;
  k.m_TimeCurrent = t;
  return k;
}

// Milliseconds and the sub-number go into the tick's time. Price and volume show up only in the
// pushed tick's text; the time sales case sets them without printing them.
CTick TickAt(CGmtTime t, uint32_t ms, uint32_t sub, float price, float volume) {
  CTick tick;
  tick.m_TimeCurrent = CMsTime(t, ms, sub);
  tick.m_fPriceNew = price;
  tick.m_fVolume = volume;
  return tick;
}

// Returns a raw pointer that the caller must put into an answer's price array, which then owns and
// frees it.
CRealtimePrice* Price(int market, const char16_t* code, CGmtTime t, uint32_t ms) {
  auto* p = new CRealtimePrice();
  p->m_iMarketId = market;
  p->m_StrMerchCode = code;
  p->m_TimeCurrent = CMsTime(t, ms);
  return p;
}

// One row of the table. The name serves both as test name and as failure label; the function
// builds its answer only when the test runs, so no message object lives in the table.
struct Case {
  const char* name;
  std::function<CString()> summary;
  const char16_t* expected;
};

const Case kCases[] = {
    {"kline default", [] { return CMmiRespMerchKLine().GetSummary(); },
     u"ANS 历史K线 ！错误的K线类型！ 0   {-1 & \"\"}"},
    {"kline one bar", [] {
       CMmiRespMerchKLine r;
       r.m_MerchKLineNode.m_eKLineTypeBase = EKTBDay;
       r.m_MerchKLineNode.m_iMarketId = 1;
       r.m_MerchKLineNode.m_StrMerchCode = _T("600000");
       // With a single bar the text shows it once, with no "..." and no repeat as last element.
       r.m_MerchKLineNode.m_KLines.Add(RespBar(RespAt(0, 0)));
       return r.GetSummary();
     },
     u"ANS 历史K线 日线 1   {1 & \"600000\"}[2024/03/01 00:00:00]"},
    {"kline three bars", [] {
       CMmiRespMerchKLine r;
       r.m_MerchKLineNode.m_eKLineTypeBase = EKTB5Min;
       r.m_MerchKLineNode.m_KLines.Add(RespBar(RespAt(9, 35)));
       // The 09:40 bar adds to the count of 3 but its time is absent from the expected text.
       // Market and code are left at their defaults and print as -1 and "".
       r.m_MerchKLineNode.m_KLines.Add(RespBar(RespAt(9, 40)));
       r.m_MerchKLineNode.m_KLines.Add(RespBar(RespAt(9, 45)));
       return r.GetSummary();
     },
     u"ANS 历史K线 5分钟 3   {-1 & \"\"}[2024/03/01 09:35:00]...[2024/03/01 09:45:00]"},
    {"kline bad last bar", [] {
       CMmiRespMerchKLine r;
       const int32_t type = 9;  // as a server may send it
       // Copies the raw bits into the enum field, which must therefore be at least four bytes
       // wide. A value of 9 has no text of its own and falls to the error wording.
       std::memcpy(&r.m_MerchKLineNode.m_eKLineTypeBase, &type, sizeof(type));
       r.m_MerchKLineNode.m_KLines.Add(RespBar(RespAt(9, 35)));
       // A default time makes the last bar print as the error text instead of a bracketed time.
       // The count stays 2, the first bar still prints, and no "..." is put between them.
       r.m_MerchKLineNode.m_KLines.Add(RespBar(CGmtTime()));
       return r.GetSummary();
     },
     u"ANS 历史K线 ！错误的K线类型！ 2   {-1 & \"\"}[2024/03/01 09:35:00]错误数据"},
    {"time sales", [] {
       CMmiRespMerchTimeSales r;
       r.m_MerchTimeSales.m_iMarketId = 1;
       r.m_MerchTimeSales.m_StrMerchCode = _T("600000");
       // Milliseconds are padded to three digits and the sub-number follows: 5 and 2 print as
       // ":005:2".
       r.m_MerchTimeSales.m_Ticks.Add(TickAt(RespAt(9, 30, 1), 5, 2, 10.f, 100.f));
       r.m_MerchTimeSales.m_Ticks.Add(TickAt(RespAt(9, 30, 2), 0, 0, 10.f, 100.f));
       r.m_MerchTimeSales.m_Ticks.Add(TickAt(RespAt(9, 30, 3), 120, 1, 10.f, 100.f));
       return r.GetSummary();
     },
     u"ANS 历史分笔 3   {1 & \"600000\"}[2024/03/01 09:30:01:005:2]...[2024/03/01 09:30:03:120:1]"},
    {"push tick", [] {
       CMmiPushTick r;
       r.m_iMarketId = 1;
       r.m_StrMerchCode = _T("600000");
       // Price is rounded to two decimals and volume has none, so 10.256 and 1500 print as "10.26
       // ** 1500".
       r.m_aTicks.Add(TickAt(RespAt(9, 30), 7, 0, 10.256f, 1500.f));
       return r.GetSummary();
     },
     u"推送 实时Tick 1   {1 & \"600000\"}[2024/03/01 09:30:00:007:0 ** 10.26 ** 1500]"},
    {"realtime prices", [] {
       CMmiRespRealtimePrice r;
       // Unlike in ticks, the milliseconds are not padded here: 5 prints as ".5" and 250 as
       // ".250", so ".5" means five milliseconds, not half a second.
       r.m_aRealtimePrices.Add(Price(1, u"600000", RespAt(9, 30), 5));
       r.m_aRealtimePrices.Add(Price(1, u"600001", RespAt(9, 31), 0));
       r.m_aRealtimePrices.Add(Price(0, u"000001", RespAt(9, 32), 250));
       return r.GetSummary();
     },
     u"ANS 实时Price 3   [1, \"600000\", 2024/03/01 09:30:00.5]...[0, \"000001\", 2024/03/01 09:32:00.250]"},
    {"pushed prices", [] {
       CMmiPushPrice r;
       r.m_aRealtimePrices.Add(Price(1, u"600000", RespAt(9, 30), 0));
       return r.GetSummary();
     },
     u"推送 实时Price 1   [1, \"600000\", 2024/03/01 09:30:00.0]"},
    {"realtime tick answer", [] { return CMmiRespRealtimeTick().GetSummary(); }, u"ANS 实时推送Tick"},
    {"level2 is empty", [] {
       CMmiPushLevel2 r;
       // A code is set so that the empty text cannot be put down to an unfilled object; the block
       // report below gets a key for the same reason.
       r.m_RealtimeLevel2.m_StrMerchCode = _T("x");
       return r.GetSummary();
     },
     u""},
    {"block report is empty", [] {
       CMmiRespBlockReport r;
       r.m_aMerchKeys.Add(CMerchKey(1, _T("x")));
       return r.GetSummary();
     },
     u""},
    {"report", [] {
       CMmiRespReport r;
       r.m_iMarketId = 1;
       r.m_iSortType = 0;
       // 7 instead of 1 shows that the flag does not have to equal 1 to print as descending.
       r.m_bDescending = 7;
       // The begin position and the number of keys print together as "20[2]".
       r.m_iBeginPos = 20;
       r.m_aMerchKeys.Add(CMerchKey(1, _T("a")));
       // Two keys are still joined by "...", although nothing lies between them.
       r.m_aMerchKeys.Add(CMerchKey(1, _T("b")));
       return r.GetSummary();
     },
     u"ANS 报价表 1 & 涨跌幅 & 降序 & 20[2]   [1, \"a\"]...[1, \"b\"]"},
    {"report sort 5", [] {
       CMmiRespReport r;
       // 5 and, in the next case, 22 are sort types without a name, so both give the error text.
       // With no keys the summary ends in its three separating spaces.
       r.m_iSortType = 5;
       return r.GetSummary();
     },
     u"ANS 报价表 0 & ！错误的排序类型！ & 升序 & 0[0]   "},
    {"report sort 22", [] {
       CMmiRespReport r;
       r.m_iSortType = 22;
       return r.GetSummary();
     },
     u"ANS 报价表 0 & ！错误的排序类型！ & 升序 & 0[0]   "},
    {"link main merch", [] {
       CMmiRespLinkMainMerch r;
       r.m_iMarketId = 3;
       // The key's market 2 differs from the answer's 3, so the text shows which number comes from
       // where.
       r.m_aMerchKeys.Add(CMerchKey(2, _T("x")));
       return r.GetSummary();
     },
     u"ANS 报价表 3 & 1   [2, \"x\"]"},
    {"snapshot", [] {
       CMmiRespMarketSnapshot r;
       CMarketSnapshotInfo s;
       s.m_iMarketId = 1;
       s.m_iSnapshotValue1 = 500;
       s.m_iSnapshotValue2 = 300;
       r.m_aSnapshots.Add(s);
       return r.GetSummary();
     },
     u"ANS 市场快照 1   [1, 500, 300]"},
    {"market list", [] {
       CMmiRespMarketInfo r;
       // Allocated with new because the answer owns its elements and deletes them when the
       // lambda's local goes out of scope.
       auto* m = new CMarketInfo();
       m->m_iMarketId = 1;
       m->m_StrCnName = _T("上海");
       r.m_aMarketInfos.Add(m);
       return r.GetSummary();
     },
     u"ANS 市场信息 1   [1, \"上海\"]"},
    {"merch list skips the middle", [] {
       CMmiRespMerchInfo r;
       const char16_t* codes[] = {u"600000", u"600001", u"600002"};
       for (const char16_t* code : codes) {
         auto* m = new CMerchInfo();
         m->m_iMarketId = 1;
         m->m_StrMerchCode = code;
         // Each name is built from its code, so a wrongly chosen element would show. 600001 must
         // be missing from the text, and this summary prints no count.
         m->m_StrMerchName = CString(_T("名")) + code;
         r.m_aMerchInfos.Add(m);
       }
       return r.GetSummary();
     },
     u"ANS 商品列表[1, \"600000\", \"名600000\"]...[1, \"600002\", \"名600002\"]"},
    {"broker", [] { return CMmiRespBroker().GetSummary(); }, u"ANS 经济席位 "},
    {"public file", [] { return CMmiRespPublicFile().GetSummary(); }, u"ANS 服务器文件信息"},
    {"trade time", [] { return CMmiRespTradeTime().GetSummary(); }, u"ANS 请求商品交易时间"},
    {"logic block file", [] { return CMmiRespLogicBlockFile().GetSummary(); }, u""},
    {"odd lot", [] {
       CMmiRespOddLot r;
       r.m_iMarketId = 5;
       r.m_StrMerchCode = _T("00700");
       // Default elements are enough, since only the array sizes are printed. The buy side is left
       // empty to give the 0.
       r.m_aSellOddLots.SetSize(3);
       return r.GetSummary();
     },
     u"ANS 碎股数据回包,  5 00700 买盘0 卖盘 3"},
    {"link merch", [] {
       CMmiRespLinkMerch r;
       r.m_iMarketId = 5;
       r.m_StrMerchCode = _T("00700");
       // Only the number of keys is printed, not the key.
       r.m_aMerchKeys.Add(CMerchKey(1, _T("a")));
       return r.GetSummary();
     },
     u"ANS 关联商品数据回包,  5 00700 1"},
    {"free text", [] {
       CMmiRespFreeText r;
       r.m_iMarketId = 5;
       r.m_StrMerchCode = _T("00700");
       r.m_StrFreeText = _T("停牌");
       return r.GetSummary();
     },
     u"ANS FreeText数据回包,  5 00700 停牌"},
    {"merch summary", [] { return CMmiRespMerchSummary().GetSummary(); }, u"ANS MerchSummary数据回包,  0  "},
    {"spread table", [] {
       CMmiRespSpreatTable r;
       r.m_iMarketId = 5;
       r.m_aSpreatTables.SetSize(2);
       return r.GetSummary();
     },
     u"ANS SpreatTable数据回包,  5 2"},
    {"ah", [] { return CMmiRespAHsym().GetSummary(); }, u"ANS AH数据回包"},
    {"broker in out", [] {
       CMmiRespBrokerInOut r;
       // The code stays empty, which leaves two spaces between the market 0 and the count 4.
       r.m_aBrokerIOItems.SetSize(4);
       return r.GetSummary();
     },
     u"ANS BrokerInOut数据回包,  0  4"},
    {"broker buy sell", [] { return CMmiRespBrokerBuySell().GetSummary(); }, u"ANS BrokerBuySell数据回包"},
    {"general normal", [] {
       CMmiRespGeneralNormal r;
       r.m_iMarketId = 1000;
       r.m_aGeneralNormals.SetSize(2);
       return r.GetSummary();
     },
     u"ANS 指数普通数据, 市场号: 1000 数据个数:2"},
    {"finance never filled", [] { return CMmiRespGeneralFinance().GetSummary(); }, u"ANS 指数财务数据, 市场号: 0"},
    {"trend index push", [] {
       CMmiRespMerchTrendIndex r;
       // Even with the push code set, the text starts with "ANS" and not with the prefix of the
       // other pushes.
       r.m_eCommType = ECTPushMerchTrendIndex;
       r.m_iMarketId = 1;
       r.m_StrMerchCode = _T("600000");
       r.m_aTrendIndexes.SetSize(1);
       return r.GetSummary();
     },
     u"ANS 商品分时指标数据, 市场号: 1 代码: 600000 数据个数:1"},
    {"auction", [] { return CMmiRespMerchAuction().GetSummary(); }, u"ANS 商品集合竟价数据, 市场号: 0 代码:  数据个数:0"},
    {"fund hold", [] { return CMmiRespFundHold().GetSummary(); }, u"应答基金持仓数据"},
    {"minute bs", [] {
       CMmiRespMinuteBS r;
       r.m_iMarketId = 1;
       r.m_StrMerchCode = _T("600000");
       r.m_aMinuteBSs.SetSize(240);
       return r.GetSummary();
     },
     u"应答1 600000 分钟内外盘数据, 共240 条"},
};

class MmiRespSummary : public ::testing::TestWithParam<Case> {};

// Builds the answer and compares the whole text, so a change in spacing or punctuation fails too.
// The case name is added because the texts alone may not tell which row failed.
TEST_P(MmiRespSummary, Text) { EXPECT_EQ(GetParam().summary(), CString(GetParam().expected)) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(Answers, MmiRespSummary, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Test names may hold only letters, digits and underscores, so "kline
                           // one bar" becomes "kline_one_bar". Names in the table must stay
                           // distinct after this replacement, or the suite cannot register them.
                           std::string s;
                           // The cast matters because isalnum is undefined for negative char
                           // values.
                           for (const char* p = info.param.name; *p; ++p)
                             s += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return s;
                         });

// Answers are never the same request: CompareReq reports false and ECRSame.
TEST(MmiRespCompare, AnswersAreNeverComparable) {
  CMmiRespReport a, b;
  // Starts with a value other than the expected one, so that ECRSame can only come from the call.
  CMmiCommBase::E_CompareResult result = CMmiCommBase::ECRContains;
  EXPECT_EQ(a.CompareReq(&b, result), 0u);
  EXPECT_EQ(result, CMmiCommBase::ECRSame);
}

}  // namespace
