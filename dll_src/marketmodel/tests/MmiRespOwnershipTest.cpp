// Ownership in the answers: owning pointer arrays, buffers copied by their
// length, and copies of the answers that carry records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MmiOwnedArray.h"
#include "MmiRespHongKong.h"
#include "MmiRespIndex.h"
#include "MmiRespMarket.h"
#include "MmiRespQuote.h"

namespace {

// Each destructor run adds one to an int the test holds by reference, so a missed delete or a
// second one changes the total. The int must outlive every object made with it.
struct Counted {
  explicit Counted(int& deaths) : m_deaths(deaths) {}
  ~Counted() { ++m_deaths; }
  int& m_deaths;
};

TEST(MmiOwnedArray, DeletesEachElementOnceAndToleratesNulls) {
  int deaths = 0;
  CArray<Counted*, Counted*> array;
  array.Add(new Counted(deaths));
  array.Add(nullptr);
  array.Add(new Counted(deaths));
  array.Add(nullptr);
  array.Add(new Counted(deaths));
  // Frees the three objects, passes over the two nulls and also empties the array. That is why the
  // second call below finds nothing to free and the count stays at 3.
  MmiDeleteOwnedArray(array);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(array.GetSize(), 0);
  MmiDeleteOwnedArray(array);  // an empty array is fine too
  EXPECT_EQ(deaths, 3);
}

// Under the sanitizer build these also show that each element is freed once.
TEST(MmiOwnedArray, AnswersFreeTheirElements) {
  auto prices = std::make_unique<CMmiRespRealtimePrice>();
  prices->m_aRealtimePrices.Add(new CRealtimePrice());
  // The null sits in the middle here and comes first in the two arrays below. Summaries read the
  // first and last elements, so those two make GetSummary meet a null directly.
  prices->m_aRealtimePrices.Add(nullptr);
  prices->m_aRealtimePrices.Add(new CRealtimePrice());
  EXPECT_FALSE(prices->GetSummary().IsEmpty());
  prices.reset();

  auto push = std::make_unique<CMmiPushPrice>();
  push->m_aRealtimePrices.Add(nullptr);
  push->m_aRealtimePrices.Add(new CRealtimePrice());
  EXPECT_FALSE(push->GetSummary().IsEmpty());
  push.reset();

  auto markets = std::make_unique<CMmiRespMarketInfo>();
  markets->m_aMarketInfos.Add(nullptr);
  markets->m_aMarketInfos.Add(new CMarketInfo());
  // The text itself is not checked; the call only has to get past a null first element.
  markets->GetSummary();
  markets.reset();

  // Held through the base pointer, so the casts below are needed to reach the array.
  std::unique_ptr<CMmiCommBase> merchs(new CMmiRespMerchInfo());
  static_cast<CMmiRespMerchInfo*>(merchs.get())->m_aMerchInfos.Add(new CMerchInfo());
  static_cast<CMmiRespMerchInfo*>(merchs.get())->m_aMerchInfos.Add(nullptr);
  merchs.reset();  // through the virtual destructor of the base
}

TEST(MmiRespOwnership, BrokerCopyFollowsTheBufferLength) {
  CMmiRespBroker src;
  src.m_iListId = 3;
  src.m_iMarketId = 1000;
  src.m_iBrokerCount = 2;
  // The length of 6 differs from the broker count of 2, so a copy sized by the count would not
  // match the six bytes compared below.
  src.m_uiDataLen = 6;
  src.m_pData = new BYTE[6]{1, 2, 3, 4, 5, 6};
  auto copy = std::make_unique<CMmiRespBroker>(src);
  ASSERT_NE(copy->m_pData, nullptr);
  // A different address together with equal bytes is what proves a deep copy; either check alone
  // would not.
  EXPECT_NE(copy->m_pData, src.m_pData);
  EXPECT_EQ(copy->m_uiDataLen, 6u);
  EXPECT_EQ(std::memcmp(copy->m_pData, src.m_pData, 6), 0);
  EXPECT_EQ(copy->m_iBrokerCount, 2);

  // A count of 0 with bytes still copies the bytes it says it has.
  CMmiRespBroker counted;
  counted.m_uiDataLen = 2;
  counted.m_pData = new BYTE[2]{7, 8};
  CMmiRespBroker countedCopy(counted);
  ASSERT_NE(countedCopy.m_pData, nullptr);
  EXPECT_EQ(countedCopy.m_pData[1], 8);

  // A length without bytes never reaches a copy.
  CMmiRespBroker claims;
  claims.m_iBrokerCount = 2;
  // Claims 100 bytes while the pointer is null. The copy must end with length 0, so that length
  // and pointer agree again.
  claims.m_uiDataLen = 100;
  CMmiRespBroker claimsCopy(claims);
  EXPECT_EQ(claimsCopy.m_pData, nullptr);
  EXPECT_EQ(claimsCopy.m_uiDataLen, 0u);

  CMmiRespBroker empty;
  CMmiRespBroker emptyCopy(empty);
  EXPECT_EQ(emptyCopy.m_pData, nullptr);
}

TEST(MmiRespOwnership, FileAnswersOwnTheirBytes) {
  auto src = std::make_unique<CMmiRespPublicFile>();
  src->m_iFileKind = 1;
  src->m_uiDataLen = 3;
  src->m_pData = new BYTE[3]{1, 2, 3};
  CMmiRespPublicFile copy(*src);
  // The source goes before the copy is read, so a copy that merely shared the pointer would be
  // reading freed memory.
  src.reset();
  ASSERT_NE(copy.m_pData, nullptr);
  EXPECT_EQ(copy.m_pData[2], 3);
  EXPECT_EQ(copy.m_iFileKind, 1);

  CMmiRespLogicBlockFile block, target;
  block.m_uiDataLen = 2;
  block.m_pData = new BYTE[2]{4, 5};
  // Target and source get different reserved values, 9 and 1, so the check below can tell which
  // one survived the assignment.
  target.m_iReserved = 9;
  block.m_iReserved = 1;
  target = block;
  ASSERT_NE(target.m_pData, nullptr);
  EXPECT_EQ(target.m_pData[1], 5);
  EXPECT_EQ(target.m_iReserved, 9);  // the target keeps its base part

  CMmiRespFundHold fund;
  CMmiRespFundHold fundEmptyCopy(fund);
  EXPECT_EQ(fundEmptyCopy.m_pData, nullptr);
  fund.m_uiDataLen = 100;
  fund.m_pData = new BYTE[100];
  // Each byte equals its own index, so a shifted or shortened copy would fail the comparison.
  for (int i = 0; i < 100; ++i) fund.m_pData[i] = static_cast<BYTE>(i);
  CMmiRespFundHold fundCopy(fund);
  ASSERT_NE(fundCopy.m_pData, nullptr);
  EXPECT_NE(fundCopy.m_pData, fund.m_pData);
  EXPECT_EQ(std::memcmp(fundCopy.m_pData, fund.m_pData, 100), 0);
}

TEST(MmiRespOwnership, HongKongCopies) {
  CMmiRespSpreatTable src;
  src.m_iReserved = 4;
  T_SpreatTable table;
  table.m_StrTableCode = _T("A");
  table.m_aSpItems.Add(T_SpItem{0, 1});
  src.m_aSpreatTables.Add(table);
  table.m_StrTableCode = _T("B");
  // The same local is added a second time under a new code, and it still carries its one item.
  src.m_aSpreatTables.Add(table);
  CMmiRespSpreatTable copy(src);
  ASSERT_EQ(copy.m_aSpreatTables.GetSize(), 2);
  EXPECT_EQ(copy.m_aSpreatTables[1].m_StrTableCode, CString(_T("B")));
  EXPECT_EQ(copy.m_aSpreatTables[0].m_aSpItems.GetSize(), 1);
  EXPECT_EQ(copy.m_iReserved, 4);
  CMmiRespSpreatTable other;
  // Starts with five tables, so a size of 2 afterwards shows that assignment replaces the
  // contents; appending would give 7.
  other.m_aSpreatTables.SetSize(5);
  other = src;
  EXPECT_EQ(other.m_aSpreatTables.GetSize(), 2);
  // The copy constructor above carried the reserved 4 over, but assignment leaves the target's own
  // 0.
  EXPECT_EQ(other.m_iReserved, 0);

  CMmiRespFreeText text;
  text.m_Time = CMsTime(CGmtTime(1700000000), 250);
  CMmiRespFreeText textCopy(text);
  EXPECT_TRUE(textCopy.m_Time == text.m_Time);

  CMmiRespAHsym ah;
  const char data[] = {'A', ',', 'H', 0, 'x', 'y'};
  // All six bytes are passed and there is no terminator at the end. The text stops at the zero at
  // index 3, so "A,H" is kept and the trailing x and y are dropped.
  ah.SetAHData(data, sizeof(data));
  EXPECT_EQ(ah.m_strAHData, "A,H");
  ah.m_iReserved = 3;
  CMmiRespAHsym ahAssigned;
  ahAssigned = ah;
  EXPECT_EQ(ahAssigned.m_iReserved, 3);  // the A/H answer copies its base too

  CBrokerInfo info;
  info.m_iInfoFlag = 5;
  info.m_StrName1Sc = _T("券商");
  info.m_aBrokerNumbers.Add(1234);
  CBrokerInfo infoCopy(info);
  // The flag is not part of a copy: 5 in the source becomes 0, while name and numbers are carried
  // over.
  EXPECT_EQ(infoCopy.m_iInfoFlag, 0);
  EXPECT_EQ(infoCopy.m_StrName1Sc, CString(_T("券商")));
  EXPECT_EQ(infoCopy.m_aBrokerNumbers.GetSize(), 1);
  CBrokerInfo infoAssigned;
  // Starting from 2 shows that assignment resets the flag to 0, neither leaving it alone nor
  // taking the source's 5.
  infoAssigned.m_iInfoFlag = 2;
  infoAssigned = info;
  EXPECT_EQ(infoAssigned.m_iInfoFlag, 0);
}

TEST(MmiRespOwnership, IndexCopies) {
  CMmiRespMinuteBS push;
  // Set explicitly so that the copy has to carry the push code over.
  push.m_eCommType = ECTPushMinuteBS;
  T_MinuteBS record;
  record.m_iTime = 60;
  record.m_fBuyValue = 1.5f;
  push.m_aMinuteBSs.Add(record);
  CMmiRespMinuteBS copy(push);
  EXPECT_EQ(copy.m_eCommType, ECTPushMinuteBS);
  ASSERT_EQ(copy.m_aMinuteBSs.GetSize(), 1);
  // 1.5, like 0.25 below, is exact in binary, so comparing floats for equality is sound here.
  EXPECT_EQ(copy.m_aMinuteBSs[0].m_fBuyValue, 1.5f);

  CMmiRespGeneralFinance finance;
  for (float v : finance.m_afFinanceValues) EXPECT_EQ(v, 0.f);
  finance.m_afFinanceValues[6] = 0.25f;
  CMmiRespGeneralFinance financeAssigned;
  financeAssigned = finance;
  EXPECT_EQ(financeAssigned.m_afFinanceValues[6], 0.25f);

  T_GeneralNormal normal;
  // A record made without an initializer must already hold zeros, in its arrays too.
  EXPECT_EQ(normal.m_iTime, 0);
  EXPECT_EQ(normal.m_aiCounts[3], 0);
  EXPECT_EQ(normal.m_afValues2[3], 0.f);
}

}  // namespace
