/*
 * Builds a small tree of breeds, markets and merchs on the heap and checks how it is ordered,
 * searched, walked and emptied. The helpers fill in an object's ids before handing its raw pointer
 * to the parent, and the tests then compare what the lookups return with those same pointers. A
 * lookup answers 1 or 0 and hands its hit back through reference parameters, and several checks
 * also pin what those hold after a miss. Further tests cover a merch's own data, the assignment
 * and board naming of a market's info, and a breed's brokers.
 */
#include "MerchManager.h"

#include "MerchKLineNode.h"
#include "ModelTestSupport.h"
#include "RealtimePrice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modeltest;

namespace {

// The caller holds the new breed until it passes it to AddBreed; no test here deletes one itself.
CBreed* NewBreed(int id, int showId, const CString& name) {
  CBreed* breed = new CBreed();
  breed->m_iBreedId = id;
  breed->m_iShowId = showId;
  breed->m_StrBreedCnName = name;
  return breed;
}

// The ids go in before breed.AddMarket, because the list is ordered by show id and later lookups
// go by market id.
CMarket* AddMarket(CBreed& breed, int id, int showId, const CString& name = CString()) {
  CMarket* market = new CMarket(breed);
  market->m_MarketInfo.m_iMarketId = id;
  market->m_MarketInfo.m_iShowId = showId;
  market->m_MarketInfo.m_StrCnName = name;
  breed.AddMarket(market);
  return market;
}

CMerch* AddMerch(CMarket& market, const CString& code, const CString& tradeCode = CString()) {
  CMerchInfo info;
  info.m_iMarketId = market.m_MarketInfo.m_iMarketId;
  info.m_StrMerchCode = code;
  info.m_StrTradeCode = tradeCode;
  info.m_StrMerchName = code;
  // A planted value: FindMerchWhateverTheCase expects 0 for the first merch, which proves that
  // adding assigns the index anew.
  info.m_iMerchIndex = 42;
  market.AddMerch(info);
  // Relies on AddMerch appending, so the newest merch is the last entry, even when its code is
  // already present.
  return market.m_MerchsPtr[market.m_MerchsPtr.GetSize() - 1];
}

class MerchManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Show ids run against the order of addition: breed 1 has show id 2 and breed 2 has show id 1,
    // so a list kept in order of addition would fail the ordering test.
    CBreed* sh = NewBreed(1, 2, _T("华海"));
    m_pStocks = AddMarket(*sh, 1000, 1, _T("海证"));
    AddMerch(*m_pStocks, _T("600000"));
    AddMerch(*m_pStocks, _T("600001"));
    AddMerch(*m_pStocks, _T("Ab12"), _T("TRADE1"));
    m_Manager.AddBreed(sh);
    CBreed* hk = NewBreed(2, 1, _T("Hong Kong"));
    m_pHk = AddMarket(*hk, 2000, 1, _T("港股"));
    AddMerch(*m_pHk, _T("00700"));
    m_Manager.AddBreed(hk);
  }

  CMerchManager m_Manager;
  // Borrowed pointers into the manager's tree, kept so that tests can compare results by address.
  CMarket* m_pStocks = nullptr;
  CMarket* m_pHk = nullptr;
};

TEST_F(MerchManagerTest, BreedsAreOrderedByShowIdAndFoundById) {
  ASSERT_EQ(m_Manager.m_BreedListPtr.GetSize(), 2);
  EXPECT_EQ(m_Manager.m_BreedListPtr[0]->m_iBreedId, 2);
  long index;
  CBreed* breed;
  ASSERT_EQ(m_Manager.FindBreed(1, index, breed), 1u);
  // The index is the position in the ordered list, not the id: breed 2 stands at 0 and breed 1 at
  // 1.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(breed->m_iBreedId, 1);
  EXPECT_EQ(m_Manager.FindBreed(3, index, breed), 0u);
  // A miss overwrites both outputs, so the hit from the call before does not linger.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(breed, nullptr);
  ASSERT_EQ(m_Manager.FindBreed(CString(_T("HONG KONG")), breed), 1u);
  EXPECT_EQ(breed->m_iBreedId, 2);
  m_Manager.AddBreed(nullptr);
  EXPECT_EQ(m_Manager.m_BreedListPtr.GetSize(), 2);
}

TEST_F(MerchManagerTest, FindMerchWhateverTheCase) {
  CMerch* merch;
  ASSERT_EQ(m_Manager.FindMerch(_T("600000"), 1000, merch), 1u);
  EXPECT_EQ(merch->m_iMerchIndex, 0);  // reset when added
  // a code stored with lower-case letters is found in any case
  ASSERT_EQ(m_Manager.FindMerch(_T("AB12"), merch), 1u);
  EXPECT_EQ(CString(merch->m_StrMerchCode), CString(_T("Ab12")));
  ASSERT_EQ(m_Manager.FindMerch(_T("ab12"), 1000, merch), 1u);
  // only A-Z fold: a part of the code, a longer one or another character is not it
  for (const char16_t* other : {u"Ab1", u"Ab12 ", u"Ab13", u"\uFF21b12"}) {
    // U+FF21 is the full-width A, which looks like the letter but lies outside A-Z.
    EXPECT_EQ(m_Manager.FindMerch(CString(other), 1000, merch), 0u) << qtstr::ToUtf8(CString(other));
  }
  // The code exists, but in market 2000; naming market 1000 confines the search, while the call
  // without a market finds it.
  EXPECT_EQ(m_Manager.FindMerch(_T("00700"), 1000, merch), 0u);
  EXPECT_EQ(merch, nullptr);
  ASSERT_EQ(m_Manager.FindMerch(_T("00700"), merch), 1u);
  EXPECT_EQ(merch->m_pMarket, m_pHk);
  EXPECT_EQ(m_Manager.FindMerch(_T("600000"), 9999, merch), 0u);

  // The trade code is a second key: TRADE1 leads to the merch whose own code is Ab12, and the
  // market argument narrows this search too.
  ASSERT_EQ(m_Manager.FindTradeMerch(_T("trade1"), merch), 1u);
  EXPECT_EQ(CString(merch->m_StrMerchCode), CString(_T("Ab12")));
  EXPECT_EQ(m_Manager.FindTradeMerch(_T("trade1"), 2000, merch), 0u);
}

TEST_F(MerchManagerTest, FindMarketByIdOrName) {
  CMarket* market;
  // Market 2000 belongs to the second breed, so the search runs across breeds.
  ASSERT_EQ(m_Manager.FindMarket(2000, market), 1u);
  EXPECT_EQ(market, m_pHk);
  ASSERT_EQ(m_Manager.FindMarket(CString(_T("海证")), market), 1u);
  EXPECT_EQ(market, m_pStocks);
  EXPECT_EQ(m_Manager.FindMarket(7, market), 0u);
  EXPECT_EQ(market, nullptr);
}

// Neighbours stay within the merch's own market: with three merchs, the one after position 2 is
// position 0 and the one before 0 is 2.
TEST_F(MerchManagerTest, NeighboursWrapAround) {
  CMerch* first = m_pStocks->m_MerchsPtr[0];
  CMerch* last = m_pStocks->m_MerchsPtr[2];
  CMerch* other;
  ASSERT_EQ(m_Manager.FindNextMerch(last, other), 1u);
  EXPECT_EQ(other, first);
  ASSERT_EQ(m_Manager.FindPrevMerch(first, other), 1u);
  EXPECT_EQ(other, last);
  ASSERT_EQ(m_Manager.FindNextMerch(first, other), 1u);
  EXPECT_EQ(other, m_pStocks->m_MerchsPtr[1]);
  CMerch* lone = m_pHk->m_MerchsPtr[0];
  ASSERT_EQ(m_Manager.FindNextMerch(lone, other), 1u);
  // In a market of one, the wrap lands on the starting merch and still counts as found.
  EXPECT_EQ(other, lone);
  EXPECT_EQ(m_Manager.FindNextMerch(nullptr, other), 0u);
}

// Both merchs stay in the list, which grows from 3 to 4, but the code now leads to the later one.
// The earlier merch can no longer serve as a starting point for FindNextMerch, even though it is
// still listed.
TEST_F(MerchManagerTest, ADuplicateCodeHidesTheEarlierMerch) {
  CMerch* earlier = m_pStocks->m_MerchsPtr[0];
  CMerch* later = AddMerch(*m_pStocks, _T("600000"));
  CMerch* found;
  ASSERT_EQ(m_Manager.FindMerch(_T("600000"), 1000, found), 1u);
  EXPECT_EQ(found, later);
  EXPECT_EQ(m_pStocks->m_MerchsPtr.GetSize(), 4);
  CMerch* next;
  EXPECT_EQ(m_Manager.FindNextMerch(earlier, next), 0u);
}

TEST_F(MerchManagerTest, ClearEmptiesTheTree) {
  m_Manager.SetInitializedAll();
  EXPECT_EQ(m_Manager.IsInitializedAll(), 1u);
  m_Manager.Clear();
  // Clear also takes back the initialized mark, not just the breeds.
  EXPECT_EQ(m_Manager.IsInitializedAll(), 0u);
  EXPECT_EQ(m_Manager.m_BreedListPtr.GetSize(), 0);
  CMerch* merch;
  EXPECT_EQ(m_Manager.FindMerch(_T("600000"), merch), 0u);
}

TEST(BreedTest, MarketsAreOrderedByShowIdInOrderOfAddition) {
  CBreed breed;
  CMarket* m5a = AddMarket(breed, 51, 5);
  CMarket* m2 = AddMarket(breed, 20, 2);
  CMarket* m5b = AddMarket(breed, 52, 5);
  CMarket* m1 = AddMarket(breed, 10, 1);
  const std::vector<CMarket*> order(breed.m_MarketListPtr.GetData(),
                                    breed.m_MarketListPtr.GetData() + breed.m_MarketListPtr.GetSize());
  // Added with show ids 5, 2, 5, 1; equal ids keep their order of addition, so m5a stays ahead of
  // m5b.
  EXPECT_EQ(order, (std::vector<CMarket*>{m1, m2, m5a, m5b}));
  for (CMarket* m : order) {
    long index;
    CMarket* found;
    ASSERT_EQ(breed.FindMarket(m->m_MarketInfo.m_iMarketId, index, found), 1u);
    EXPECT_EQ(found, m);
    // Guards against an index remembered from the time of addition: m5a went in at position 0 and
    // ends at 2.
    EXPECT_EQ(breed.m_MarketListPtr[index], m);
  }
  EXPECT_EQ(breed.AddMarket(nullptr), 0u);
}

TEST(MerchTest, OwnedDataAndRequestAges) {
  CTestMarket market;
  CMerch& merch = *market.m_pMerch;
  EXPECT_NE(merch.m_pFinanceData, nullptr);
  EXPECT_NE(merch.m_pFinanceDataNew, nullptr);
  EXPECT_EQ(merch.DoesHaveHistoryData(), 0u);
  CMerchKLineNode* day = new CMerchKLineNode();
  day->m_eKLineTypeBase = EKTBDay;
  // A null entry ahead of the day node: the search has to step over it and report index 1.
  merch.m_aKLinesForMerch.Add(nullptr);
  merch.m_aKLinesForMerch.Add(day);
  merch.m_pRealtimePrice = new CRealtimePrice();
  EXPECT_EQ(merch.DoesHaveHistoryData(), 1u);
  long index;
  CMerchKLineNode* node;
  ASSERT_EQ(merch.FindMerchKLineNode(EKTBDay, index, node), 1u);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(node, day);
  EXPECT_EQ(merch.FindMerchKLineNode(EKTBMinute, index, node), 0u);
  // The test deletes neither the node nor the price itself; it hands them to the merch and leaves
  // their release to these two calls.
  merch.FreeAllHistoryData();
  merch.FreeAllRealtimeData();
  EXPECT_EQ(merch.m_aKLinesForMerch.GetSize(), 0);
  EXPECT_EQ(merch.m_pRealtimePrice, nullptr);

  merch.m_TimeLastReqWeight = CGmtTime(1000);
  // The limit is inclusive: an age of exactly 7200000 asks again, one less does not.
  EXPECT_EQ(merch.DoesNeedReqWeightData(CGmtTime(1000 + 7200000)), 1u);
  EXPECT_EQ(merch.DoesNeedReqWeightData(CGmtTime(1000 + 7199999)), 0u);
  EXPECT_EQ(merch.DoesNeedReqWeightData(CGmtTime(0)), 0u);  // a stamp in the future
  // The finance stamp is separate: measured from the weight stamp of 1000 the age would be
  // 7199000, too young to ask again.
  EXPECT_EQ(merch.DoesNeedReqFinanceData(CGmtTime(7200000)), 1u);

  market.m_pMarket->m_MarketInfo.m_StrCnName = _T("海证");
  merch.m_StrMerchName = _T("松禾");
  EXPECT_EQ(CString(merch.GetMerchVarName()), CString(_T("海证_松禾")));
}

// Assignment is not a full copy: market id and volume scale come from the source, while the target
// keeps its own show id 9 and Chinese name.
TEST(MarketInfoTest, AssignmentKeepsShowIdAndChineseName) {
  CMarketInfo a, b;
  a.m_iMarketId = 7;
  a.m_iShowId = 3;
  a.m_StrCnName = _T("甲");
  a.m_iVolScale = 100;
  b.m_iShowId = 9;
  b.m_StrCnName = _T("乙");
  b = a;
  EXPECT_EQ(b.m_iMarketId, 7);
  EXPECT_EQ(b.m_iVolScale, 100);
  EXPECT_EQ(b.m_iShowId, 9);
  EXPECT_EQ(CString(b.m_StrCnName), CString(_T("乙")));
  const CMarketInfo fresh;
  EXPECT_EQ(fresh.m_iMarketAttr, 8);
  EXPECT_EQ(fresh.m_iMarketType, 22);
}

}  // namespace

#include "MmiRespMarket.h"

namespace {

TEST(BreedTest, BrokersAreFoundByTheirCode) {
  CMerchManager manager;
  CBreed* breed = new CBreed();
  breed->m_iBreedId = 3;
  manager.AddBreed(breed);
  CMmiBroker record;
  record.m_StrBrokerCode = _T("B1234");
  record.m_StrBrokerCnName = _T("经纪");
  record.m_StrBrokerEnName = _T("Broker");
  // The plain record becomes a CBroker that starts in state 0 and points back to its breed.
  ASSERT_EQ(breed->AddBroker(record), 1u);
  CBroker* broker;
  ASSERT_EQ(manager.FindBroker(_T("B1234"), 3, broker), 1u);
  EXPECT_EQ(CString(broker->m_StrBrokerEnName), CString(_T("Broker")));
  EXPECT_EQ(broker->m_iBrokerState, 0);
  EXPECT_EQ(broker->m_pBreed, breed);
  // The code is searched within one breed; an unknown breed id fails and clears the output.
  EXPECT_EQ(manager.FindBroker(_T("B1234"), 4, broker), 0u);
  EXPECT_EQ(broker, nullptr);
  long index;
  EXPECT_EQ(breed->FindBroker(_T("X"), index, broker), 0u);
  EXPECT_EQ(index, -1);
}

}  // namespace

// the Hong Kong boards told by the market's name, Chinese first, else English, whatever the case
TEST(MarketInfoTest, AHongKongMarketsBoardIsToldByItsName) {
  struct Case {
    const char16_t* cn;
    const char16_t* en;
    // Expected result: 0 main board, 1 warrants, 2 bull/bear contracts, -1 for none of these.
    int kind;
  };
  // The Hong Kong index row expects -1: a Hong Kong name without a board word is not enough.
  for (const Case& c :
       {Case{u"港股主板", u"", 0}, Case{u"香港认股证", u"", 1}, Case{u"港股权证", u"", 1}, Case{u"港股牛熊证", u"", 2},
        Case{u"", u"HK Main Board", 0}, Case{u"", u"HK WARRANTS", 1}, Case{u"", u"Callable Bull/Bear", 2},
        Case{u"上海A股", u"Shanghai A", -1}, Case{u"港股指数", u"", -1}}) {
    CMarketInfo info;
    info.m_StrCnName = c.cn;
    info.m_StrEnName = c.en;
    EXPECT_EQ(info.HongKongBoardKind(), c.kind) << qtstr::ToUtf8(CString(c.cn)) << " " << qtstr::ToUtf8(CString(c.en));
  }
}
