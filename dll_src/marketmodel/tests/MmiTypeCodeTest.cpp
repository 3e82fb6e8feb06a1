// Every type code: what a fresh object reports, what its clone is, and
// whether two fresh objects of the code count as the same request.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <typeinfo>

#include "MmiCommBasePlugIn.h"
#include "MmiNewsBase.h"
#include "MmiReqExtend.h"
#include "MmiReqPlugIn.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiRespHongKong.h"
#include "MmiRespIndex.h"
#include "MmiRespMarket.h"
#include "MmiRespPlugIn.h"
#include "MmiRespQuote.h"
#include "MmiRespSession.h"

namespace {

// Checks for each listed type code that a fresh object reports it, and for general and plug-in
// messages also whether the object can be cloned and whether two fresh ones count as the same
// request. These two kinds run as parameterised tests over a table of rows, the news rows in a
// plain loop. Plug-in messages carry two codes, an outer 72 or 73 and their own, and go through
// both the general and the plug-in functions. The remaining tests feed codes that fit no class or
// not the object's class, null pointers, and a destroyed object.
struct CodeRow {
  int32_t code;
  const char* name;
  // Returns a new object on each call, owned by the caller; the test calls it twice per row to get
  // two equal objects.
  std::function<CMmiCommBase*()> make;
  bool cloned;             // NewCopyCommReqObject gives a copy
  bool sameWhenIdentical;  // IsSameReqObject of two fresh objects
};

// #Class supplies the name, so class and test name cannot drift apart. A row may be cloned and
// still pass false for same, as CMmiReqNetTest does: two fresh ones then count as separate
// requests.
#define REQ(code, Class, same) CodeRow{code, #Class, [] { return new Class(); }, true, same}
// A code that is not cloned is also expected not to match, so there is no separate flag.
#define UNCLONED(code, Class) CodeRow{code, #Class, [] { return new Class(); }, false, false}

// Requests and answers often sit side by side, 22 cloned and 23 not, but being a request is not
// enough: 10001 is CMmiReqDownloadData and still is not cloned. A new class is covered by the
// checks below only once it has a row here.
const CodeRow kCodeRows[] = {
    REQ(0, CMmiReqAuth, true),
    UNCLONED(1, CMmiRespAuth),
    UNCLONED(3, CMmiRespMarketInfo),
    UNCLONED(5, CMmiRespBroker),
    UNCLONED(7, CMmiRespMerchInfo),
    UNCLONED(9, CMmiRespPublicFile),
    UNCLONED(11, CMmiRespLogicBlockFile),
    UNCLONED(13, CMmiRespMerchExtendData),
    UNCLONED(15, CMmiRespMerchF10),
    UNCLONED(17, CMmiRespRealtimePrice),
    UNCLONED(19, CMmiRespRealtimeTick),
    UNCLONED(21, CMmiRespRealtimeLevel2),
    UNCLONED(23, CMmiRespMerchKLine),
    UNCLONED(25, CMmiRespMerchTimeSales),
    UNCLONED(27, CMmiRespReport),
    UNCLONED(29, CMmiRespBlockReport),
    UNCLONED(31, CMmiRespMarketSnapshot),
    REQ(2, CMmiReqMarketInfo, true),
    REQ(4, CMmiReqBroker, true),
    REQ(6, CMmiReqMerchInfo, true),
    REQ(8, CMmiReqPublicFile, true),
    REQ(10, CMmiReqLogicBlockFile, true),
    REQ(12, CMmiReqMerchExtendData, true),
    REQ(14, CMmiReqMerchF10, true),
    REQ(16, CMmiReqRealtimePrice, true),
    REQ(18, CMmiReqRealtimeTick, true),
    REQ(20, CMmiReqRealtimeLevel2, true),
    REQ(22, CMmiReqMerchKLine, true),
    REQ(24, CMmiReqMerchTimeSales, true),
    REQ(26, CMmiReqReport, true),
    REQ(28, CMmiReqBlockReport, true),
    REQ(30, CMmiReqMarketSnapshot, true),
    REQ(32, CMmiRegisterPushTick, true),
    UNCLONED(33, CMmiAnsRegisterPushTick),
    REQ(34, CMmiRegisterPushPrice, true),
    UNCLONED(35, CMmiAnsRegisterPushPrice),
    REQ(36, CMmiRegisterPushLevel2, true),
    UNCLONED(37, CMmiAnsRegisterPushLevel2),
    REQ(38, CMmiCancelAttendMerch, true),
    UNCLONED(39, CMmiRespCancelAttendMerch),
    REQ(40, CMmiHeartPing, true),
    UNCLONED(41, CMmiRespHeart),
    UNCLONED(42, CMmiRespError),
    UNCLONED(43, CMmiPushPrice),
    UNCLONED(44, CMmiPushTick),
    UNCLONED(45, CMmiPushLevel2),
    UNCLONED(46, CMmiPushUpdateSymbol),
    UNCLONED(47, CMmiKickOut),
    REQ(48, CMmiReqUploadData, true),
    UNCLONED(49, CMmiRespUploadData),
    REQ(50, CMmiReqNetTest, false),
    UNCLONED(51, CMmiRespNetTest),
    REQ(52, CMmiReqOnLineCount, false),
    UNCLONED(53, CMmiRespOnLineCount),
    UNCLONED(55, CMmiRespOddLot),
    UNCLONED(57, CMmiRespLinkMerch),
    UNCLONED(59, CMmiRespFreeText),
    UNCLONED(61, CMmiRespMerchSummary),
    UNCLONED(63, CMmiRespSpreatTable),
    UNCLONED(65, CMmiRespAHsym),
    UNCLONED(67, CMmiRespTradeTime),
    UNCLONED(69, CMmiRespBrokerInOut),
    UNCLONED(71, CMmiRespBrokerBuySell),
    REQ(54, CMmiReqOddLot, true),
    REQ(56, CMmiReqLinkMerch, true),
    REQ(58, CMmiReqFreeText, true),
    REQ(60, CMmiReqMerchSummary, false),
    REQ(62, CMmiReqSpreatTable, true),
    REQ(64, CMmiReqAHsym, false),
    REQ(66, CMmiReqTradeTime, true),
    REQ(68, CMmiReqBrokerInOut, true),
    REQ(70, CMmiReqBrokerBuySell, true),
    REQ(74, CMmiReqUploadOrgExData, true),
    UNCLONED(75, CMmiRespUpdloadOrgExData),
    REQ(76, CMmiReqUserData, true),
    UNCLONED(77, CMmiRespUserData),
    REQ(78, CMmiReqOrgExData, true),
    UNCLONED(79, CMmiRespOrgExData),
    UNCLONED(80, CMmiPushUpdateBlock),
    REQ(81, CMmiReqLinkMainMerch, true),
    UNCLONED(82, CMmiRespLinkMainMerch),
    REQ(2000, CMmiReqGeneralNormal, false),
    REQ(2002, CMmiReqGeneralFinance, false),
    REQ(2004, CMmiReqMerchTrendIndex, false),
    REQ(2006, CMmiReqMerchAution, false),
    REQ(2008, CMmiReqAddPushGeneralNormal, false),
    REQ(2010, CMmiReqUpdatePushGeneralNormal, false),
    REQ(2012, CMmiReqDelPushGeneralNormal, false),
    REQ(2014, CMmiReqAddPushMerchTrendIndex, false),
    REQ(2016, CMmiReqUpdatePushMerchTrendIndex, false),
    REQ(2018, CMmiReqDelPushMerchTrendIndex, false),
    REQ(2020, CMmiReqFundHold, true),
    REQ(2022, CMmiReqMinuteBS, true),
    REQ(2024, CMmiReqAddPushMinuteBS, false),
    REQ(2026, CMmiReqUpdatePushMinuteBS, false),
    REQ(2028, CMmiReqDelPushMinuteBS, false),
    REQ(2030, CMmiReqMonitor, true),
    UNCLONED(2001, CMmiRespGeneralNormal),
    UNCLONED(2003, CMmiRespGeneralFinance),
    UNCLONED(2005, CMmiRespMerchTrendIndex),
    UNCLONED(2007, CMmiRespMerchAuction),
    UNCLONED(2021, CMmiRespFundHold),
    UNCLONED(2023, CMmiRespMinuteBS),
    UNCLONED(2031, CMmiRespMonitor),
    UNCLONED(10001, CMmiReqDownloadData),
    UNCLONED(10002, CMmiRespDownloadData),
    UNCLONED(10003, CMmiAddRegisterPushPrice),
    UNCLONED(10004, CMmiAnsAddRegisterPushPrice),
    UNCLONED(10005, CMmiReqAuthPlugInHeart),
    UNCLONED(10006, CMmiRespAuthPlugInHeart),
};

class MmiTypeCode : public ::testing::TestWithParam<CodeRow> {};

TEST_P(MmiTypeCode, FreshObjectCloneAndSameness) {
  const CodeRow& row = GetParam();
  // The objects in this test are deleted through the base pointer, which needs a virtual
  // destructor in CMmiCommBase.
  std::unique_ptr<CMmiCommBase> fresh(row.make());
  EXPECT_EQ(fresh->m_eCommType, row.code);

  std::unique_ptr<CMmiCommBase> clone(NewCopyCommReqObject(fresh.get()));
  if (row.cloned) {
    ASSERT_NE(clone, nullptr);
    // Compares the dynamic classes, so a copy sliced to a base class or made as a sibling fails
    // even if its code is right.
    EXPECT_EQ(typeid(*clone), typeid(*fresh));
    EXPECT_EQ(clone->m_eCommType, row.code);
    // If the original itself came back, the two owners would delete it twice.
    EXPECT_NE(clone.get(), fresh.get());
  } else {
    EXPECT_EQ(clone, nullptr);
  }

  std::unique_ptr<CMmiCommBase> other(row.make());
  EXPECT_EQ(IsSameReqObject(fresh.get(), other.get()), row.sameWhenIdentical ? 1u : 0u);
  // Run again with the arguments swapped, as the answer must not depend on which request comes
  // first.
  EXPECT_EQ(IsSameReqObject(other.get(), fresh.get()), row.sameWhenIdentical ? 1u : 0u);

  // CompareReq of a class without a range override reports ECRSame.
  CMmiCommBase::E_CompareResult result = CMmiCommBase::ECRIntersect;
  EXPECT_EQ(fresh->CompareReq(other.get(), result), row.sameWhenIdentical ? 1u : 0u);
  // result starts as ECRIntersect, so finding ECRSame proves the call wrote it. It is ECRSame even
  // in rows where CompareReq returns 0, so a caller has to read the return value as well.
  EXPECT_EQ(result, CMmiCommBase::ECRSame);
}

INSTANTIATE_TEST_SUITE_P(AllCodes, MmiTypeCode, ::testing::ValuesIn(kCodeRows),
                         [](const ::testing::TestParamInfo<CodeRow>& info) {
                           // name + 1 skips the leading C: CMmiReqAuth with code 0 becomes
                           // MmiReqAuth_0.
                           return std::string(info.param.name + 1) + "_" + std::to_string(info.param.code);
                         });

// Codes without a class, the destroyed-object code, the uncloned range and
// negative codes: a request carrying them is never cloned nor matched.
TEST(MmiTypeCodeUnknown, CodesWithoutClassAreNeverClonedOrSame) {
  // Many values lie just outside the used ranges or in their gaps: 83 follows 82, 1999 precedes
  // 2000, 10000 and 10007 frame 10001 to 10006. 72 and 73 belong to plug-in messages; the object
  // below is not one, so it must not be read as one.
  const int32_t codes[] = {-1, -72, INT_MIN, 83, 1999, 2011, 2013, 2017, 2019, 2027, 2029,
                           2032, 2033, 9999, 10000, 10007, INT_MAX, 72, 73};
  for (int32_t code : codes) {
    SCOPED_TRACE(code);
    CMmiReqMarketSnapshot a, b;  // a request whose sameness rule would hold
    // Both carry the same code, so a mismatch between them cannot be the cause of the 0 below.
    a.m_eCommType = b.m_eCommType = static_cast<E_CommType>(code);
    EXPECT_EQ(NewCopyCommReqObject(&a), nullptr);
    EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  }
  EXPECT_EQ(NewCopyCommReqObject(nullptr), nullptr);
  // Two nulls are equal pointers but not the same request.
  EXPECT_EQ(IsSameReqObject(nullptr, nullptr), 0u);
}

// Answers that carry pushes report their answer code until the quote engine
// sets the push code; neither is ever cloned.
TEST(MmiTypeCodeUnknown, PushCodesOnAnswersAreNeverCloned) {
  CMmiRespGeneralNormal normal;
  CMmiRespMerchTrendIndex trend;
  CMmiRespMinuteBS minute;
  normal.m_eCommType = ECTPushGeneralNormal;
  trend.m_eCommType = ECTPushMerchTrendIndex;
  minute.m_eCommType = ECTPushMinuteBS;
  // The casts give the list one element type; three different pointer types would not deduce.
  for (CMmiCommBase* p : {static_cast<CMmiCommBase*>(&normal), static_cast<CMmiCommBase*>(&trend),
                          static_cast<CMmiCommBase*>(&minute)}) {
    EXPECT_EQ(NewCopyCommReqObject(p), nullptr);
    // Even an object compared with itself gives 0, so equal contents are not enough under these
    // codes.
    EXPECT_EQ(IsSameReqObject(p, p), 0u);
  }
  // The copy keeps the push code rather than going back to 2023, the code of a fresh
  // CMmiRespMinuteBS.
  CMmiRespMinuteBS copy(minute);
  EXPECT_EQ(copy.m_eCommType, ECTPushMinuteBS);
}

TEST(MmiTypeCodeUnknown, DifferentCodesAreNeverSame) {
  CMmiReqOddLot odd;
  CMmiReqLinkMerch link;
  // Market and merch code are made equal, so the type codes, 54 and 56, are what sets the two
  // apart.
  odd.m_iMarketId = link.m_iMarketId = 1;
  odd.m_StrMerchCode = link.m_StrMerchCode = _T("00700");
  EXPECT_EQ(IsSameReqObject(&odd, &link), 0u);
}

TEST(MmiTypeCodeUnknown, DestroyedMessageHoldsNoneCode) {
  // The object lives in a plain buffer, so the storage stays in place after the destructor has
  // run; alignas gives placement new the alignment it needs.
  alignas(CMmiReqMerchKLine) unsigned char storage[sizeof(CMmiReqMerchKLine)];
  auto* p = new (storage) CMmiReqMerchKLine();
  // Taken while the object is alive, because p->m_eCommType must not be used after the destructor
  // call.
  const size_t offset = reinterpret_cast<unsigned char*>(&p->m_eCommType) - storage;
  p->~CMmiReqMerchKLine();
  int32_t code = 0;
  std::memcpy(&code, storage + offset, sizeof(code));
  EXPECT_EQ(code, ECTNone);
}

// ---- plug-in codes ---------------------------------------------------------------

struct PlugInRow {
  // Second-level code, kept in m_eCommTypePlugIn. It is a number space of its own: 10001 is
  // CMmiReqChooseStockStatus here and CMmiReqDownloadData among the general codes.
  int32_t plugIn;
  const char* name;
  std::function<CMmiCommBasePlugIn*()> make;
  int32_t messageType;  // 72 or 73
  bool cloned;
  bool sameWhenIdentical;
};

#define PREQ(code, Class, same) PlugInRow{code, #Class, [] { return new Class(); }, 72, true, same}
// For one class serving several codes: a fresh CMmiReqPushPlugInMerchData reports 1018, so the row
// for 1026 overwrites the field before returning the object.
#define PREQ_AS(code, Class, same) \
  PlugInRow{code, #Class, [] { auto* p = new Class(); p->m_eCommTypePlugIn = E_CommTypePlugIn(code); return p; }, 72, true, same}
// Passes the code to the constructor: a default-constructed CMmiReqUpdatePushPlugInMerchData
// reports 1020, while 1028 and 1032 come in this way.
#define PREQ_CTOR(code, Class) PlugInRow{code, #Class, [] { return new Class(E_CommTypePlugIn(code)); }, 72, true, false}
#define PREQ_UNCLONED(code, Class) PlugInRow{code, #Class, [] { return new Class(); }, 72, false, false}
// Used for 10005, where a class that is cloned under 1018 is not; the class alone does not decide.
#define PREQ_UNCLONED_AS(code, Class) \
  PlugInRow{code, #Class, [] { auto* p = new Class(); p->m_eCommTypePlugIn = E_CommTypePlugIn(code); return p; }, 72, false, false}
#define PRESP(code, Class) PlugInRow{code, #Class, [] { return new Class(); }, 73, false, false}

// Odd and even do not tell requests from answers: 1000 is a request and 1001 an answer, but 1045
// is a request and 1046 an answer.
const PlugInRow kPlugInRows[] = {
    PREQ(1000, CMmiReqMerchIndex, true),
    PREQ(1002, CMmiReqLogicBlock, true),
    PREQ(1004, CMmiReqMerchSort, true),
    PREQ(1006, CMmiReqBlockSort, true),
    PREQ(1008, CMmiReqMainMonitor, true),
    PREQ(1010, CMmiReqTickEx, true),
    PREQ(1012, CMmiReqHistoryTickEx, true),
    PREQ(1014, CMmiReqChooseStock, true),
    PREQ(1016, CMmiReqDapanState, true),
    PREQ(1018, CMmiReqPushPlugInMerchData, false),
    PREQ_AS(1026, CMmiReqPushPlugInMerchData, false),
    PREQ_AS(1030, CMmiReqPushPlugInMerchData, false),
    PREQ_AS(1055, CMmiReqPushPlugInMerchData, false),
    PREQ_AS(1056, CMmiReqPushPlugInMerchData, false),
    PREQ_AS(1057, CMmiReqPushPlugInMerchData, false),
    PREQ(1020, CMmiReqUpdatePushPlugInMerchData, false),
    PREQ_CTOR(1028, CMmiReqUpdatePushPlugInMerchData),
    PREQ_CTOR(1032, CMmiReqUpdatePushPlugInMerchData),
    PREQ(1022, CMmiReqPushPlugInBlockData, false),
    PREQ(1024, CMmiReqUpdatePushPlugInBlockData, false),
    PREQ(1034, CMmiReqPushPlugInChooseStock, false),
    PREQ(1038, CMmiReqRemovePushPlugInMerchData, false),
    PREQ(1040, CMmiReqRemovePushPlugInBlockData, false),
    PREQ(1042, CMmiReqRemovePushPlugInChooseStock, false),
    PREQ(1045, CMmiReqMerchBss, true),
    PREQ(1047, CMmiReqBlockOverView, true),
    PREQ(1049, CMmiReqBlockHLMerchs, true),
    PREQ(1051, CMmiReqPeriodTickEx, true),
    PREQ(1053, CMmiReqPeriodMerchSort, true),
    PREQ_UNCLONED(10001, CMmiReqChooseStockStatus),
    PREQ_UNCLONED(10003, CMmiReqShortMonitor),
    PREQ_UNCLONED_AS(10005, CMmiReqPushPlugInMerchData),
    PREQ_UNCLONED(10008, CMmiReqDKMoney),
    PREQ_UNCLONED(10010, CMmiReqCRTEStategyChooseStock),
    PREQ_UNCLONED(10014, CMmiReqMainMasukura),
    PREQ_UNCLONED(10018, CMmiReqHistoryMerchCapitalFlow),
    PRESP(1001, CMmiRespMerchIndex),
    PRESP(1003, CMmiRespLogicBlock),
    PRESP(1005, CMmiRespMerchSort),
    PRESP(1007, CMmiRespBlockSort),
    PRESP(1009, CMmiRespMainMonitor),
    PRESP(1011, CMmiRespTickEx),
    PRESP(1013, CMmiRespHistoryTickEx),
    PRESP(1015, CMmiRespChooseStock),
    PRESP(1017, CMmiRespDapanState),
    PRESP(1044, CMmiRespPlugInPushFlag),
    PRESP(1046, CMmiRespMerchBss),
    PRESP(1048, CMmiRespBlockOverView),
    PRESP(1050, CMmiRespBlockHLMerchs),
    PRESP(1052, CMmiRespPeriodTickEx),
    PRESP(1054, CMmiRespPeriodMerchSort),
    PRESP(10002, CMmiRespChooseStockStatus),
    PRESP(10004, CMmiRespShortMonitor),
    PRESP(10009, CMmiRespDKMoney),
    PRESP(10011, CMmiRespCRTEStategyChooseStock),
    PRESP(10015, CMmiRespMainMasukura),
    PRESP(10019, CMmiRespHistoryMerchCapitalFlow),
};

class MmiPlugInCode : public ::testing::TestWithParam<PlugInRow> {};

TEST_P(MmiPlugInCode, FreshObjectCloneAndSameness) {
  const PlugInRow& row = GetParam();
  std::unique_ptr<CMmiCommBasePlugIn> fresh(row.make());
  EXPECT_EQ(fresh->m_eCommType, row.messageType);
  EXPECT_EQ(fresh->m_eCommTypePlugIn, row.plugIn);

  // Both through the plug-in registry and through the general one.
  std::unique_ptr<CMmiCommBase> clone(NewCopyCommReqObject(fresh.get()));
  std::unique_ptr<CMmiCommBasePlugIn> direct(NewCopyCommPlugInReqObject(fresh.get()));
  if (row.cloned) {
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(typeid(*clone), typeid(*fresh));
    EXPECT_EQ(clone->m_eCommType, ECTReqPlugIn);
    // The cast relies on clone being of a plug-in class, which the typeid check above covers by
    // comparing it with fresh.
    EXPECT_EQ(static_cast<CMmiCommBasePlugIn*>(clone.get())->m_eCommTypePlugIn, row.plugIn);
    EXPECT_EQ(direct->m_eCommTypePlugIn, row.plugIn);
  } else {
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(direct, nullptr);
  }

  std::unique_ptr<CMmiCommBasePlugIn> other(row.make());
  EXPECT_EQ(IsSamePlugInReqObject(fresh.get(), other.get()), row.sameWhenIdentical ? 1u : 0u);
  EXPECT_EQ(IsSameReqObject(fresh.get(), other.get()), row.sameWhenIdentical ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(AllPlugInCodes, MmiPlugInCode, ::testing::ValuesIn(kPlugInRows),
                         [](const ::testing::TestParamInfo<PlugInRow>& info) {
                           // The code suffix keeps names unique here, because
                           // CMmiReqPushPlugInMerchData occurs in several rows.
                           return std::string(info.param.name + 1) + "_" + std::to_string(info.param.plugIn);
                         });

TEST(MmiPlugInCodeUnknown, UnlistedPlugInCodesAreNeverCloned) {
  // 999 and 1058 lie just outside the block 1000 to 1057, 1021 and 1036 are gaps in it, 1044 is an
  // answer code and 10001 a request that is not cloned.
  const int32_t codes[] = {0, -1, 999, 1021, 1036, 1044, 1058, 10000, 10001, INT_MIN, INT_MAX};
  for (int32_t code : codes) {
    SCOPED_TRACE(code);
    // Under its own code 1000 this class is cloned and two fresh objects match, so the code alone
    // accounts for the results below.
    CMmiReqMerchIndex a, b;
    a.m_eCommTypePlugIn = b.m_eCommTypePlugIn = static_cast<E_CommTypePlugIn>(code);
    EXPECT_EQ(NewCopyCommPlugInReqObject(&a), nullptr);
    EXPECT_EQ(NewCopyCommReqObject(&a), nullptr);
    EXPECT_EQ(IsSamePlugInReqObject(&a, &b), 0u);
  }
  EXPECT_EQ(NewCopyCommPlugInReqObject(nullptr), nullptr);
  EXPECT_EQ(IsSamePlugInReqObject(nullptr, nullptr), 0u);
}

// A code that names a class the object is not of is not read as that class.
TEST(MmiPlugInCodeUnknown, MismatchedClassIsNotCloned) {
  CMmiReqDapanState state;
  // The code asks for one class and the object is another; the result is null instead of a copy
  // read through the wrong type.
  state.m_eCommTypePlugIn = ECTPIReqMerchIndex;
  EXPECT_EQ(NewCopyCommPlugInReqObject(&state), nullptr);
  CMmiReqOddLot odd;
  odd.m_eCommType = ECTReqMerchKLine;
  EXPECT_EQ(NewCopyCommReqObject(&odd), nullptr);
}

// ---- news codes ---------------------------------------------------------------

TEST(MmiNewsCode, FreshObjectsReportTheirType) {
  // Type 2 occurs twice, for the heart answer and the error message, so the number alone cannot
  // tell those two apart.
  struct {
    std::function<CMmiNewsBase*()> make;
    int32_t type;
  } rows[] = {
      {[] { return new CMmiNewsReqHeart(); }, 1},         {[] { return new CMmiNewsRespHeart(); }, 2},
      {[] { return new CMmiNewsRespErrMsg(); }, 2},       {[] { return new CMmiNewsReqNewsList(); }, 5},
      {[] { return new CMmiNewsRespNewsList(); }, 6},     {[] { return new CMmiNewsReqF10(); }, 7},
      {[] { return new CMmiNewsRespF10(); }, 8},          {[] { return new CMmiNewsReqLandMine(); }, 9},
      {[] { return new CMmiNewsRespLandMine(); }, 10},    {[] { return new CMmiNewsReqCodeIndex(); }, 11},
      {[] { return new CMmiNewsRespCodeIndex(); }, 12},   {[] { return new CMmiNewsReqTitleList(); }, 13},
      {[] { return new CMmiNewsRespTitleList(); }, 14},   {[] { return new CMmiNewsReqNewsContent(); }, 15},
      {[] { return new CMmiNewsRespNewsContent(); }, 16}, {[] { return new CMmmiNewsReqAddPush(); }, 17},
      {[] { return new CMmmiNewsReqDelPush(); }, 18},     {[] { return new CMmmiNewsReqUpdatePush(); }, 19},
      {[] { return new CMmiNewsPushNewsTitle(); }, 21},
  };
  for (auto& row : rows) {
    std::unique_ptr<CMmiNewsBase> p(row.make());
    // typeid on the object names its actual class in a failure message, since these rows have no
    // name field.
    EXPECT_EQ(p->m_eNewsType, row.type) << typeid(*p).name();
  }
}

}  // namespace
