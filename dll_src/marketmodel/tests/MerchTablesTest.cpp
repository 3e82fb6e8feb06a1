/*
 * Sends updates to a merch and checks both the returned code and the table left behind. Each merch
 * test takes its merch from a fresh CTestMarket, so no table carries over between tests. For trend
 * points and minute records the size of the update decides what happens: several entries replace
 * the table, a single one is merged into it. The return code alone does not tell whether data
 * changed, since one refused update has already written a value and one accepted update stores
 * nothing. The last test covers the equality of land mine titles.
 */
#include "Merch.h"

#include "LandMine.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

// Lies on a whole minute, so KT + 120 and KT + 150 share a minute and KT + 180 opens the next.
const int32_t KT = (int32_t)Gmt(2024, 3, 5, 10, 0);

// The default of 1 makes a valid point; a zero or negative value makes one the update rejects.
T_MerchTrendIndex Point(int32_t t, float v = 1.f) {
  T_MerchTrendIndex p;
  p.m_iTime = t;
  p.m_fValue1 = p.m_fValue2 = p.m_fValue3 = v;
  return p;
}

CArray<T_MerchTrendIndex> Points(std::initializer_list<T_MerchTrendIndex> points) {
  CArray<T_MerchTrendIndex> out;
  for (const auto& p : points) out.Add(p);
  return out;
}

TEST(MerchTablesTest, TrendIndexUpdates) {
  CTestMarket market;
  CMerch& merch = *market.m_pMerch;
  EXPECT_EQ(merch.OnMerchTrendIndexUpdate(Points({})), 0u);
  // several points replace the table, invalid ones dropped
  T_MerchTrendIndex zero = Point(KT + 60);
  // One zero among the three values is enough to drop the point.
  zero.m_fValue2 = 0.f;
  ASSERT_EQ(merch.OnMerchTrendIndexUpdate(Points({Point(KT), zero, Point(KT + 120)})), 1u);
  ASSERT_EQ(merch.m_aMerchTrendIndexs.GetSize(), 2);
  EXPECT_EQ(merch.m_aMerchTrendIndexs[1].m_iTime, KT + 120);
  // one point: same minute replaces the last, a later one appends, an earlier one is refused
  ASSERT_EQ(merch.OnMerchTrendIndexUpdate(Points({Point(KT + 150, 7.f)})), 1u);
  ASSERT_EQ(merch.m_aMerchTrendIndexs.GetSize(), 2);
  // KT + 150 falls in the minute of the last point, KT + 120, so its 7 takes that place and the
  // size stays 2.
  EXPECT_FLOAT_EQ(merch.m_aMerchTrendIndexs[1].m_fValue1, 7.f);
  ASSERT_EQ(merch.OnMerchTrendIndexUpdate(Points({Point(KT + 180)})), 1u);
  EXPECT_EQ(merch.m_aMerchTrendIndexs.GetSize(), 3);
  EXPECT_EQ(merch.OnMerchTrendIndexUpdate(Points({Point(KT + 100)})), 0u);
  // Late enough to append, but refused for its zero values.
  EXPECT_EQ(merch.OnMerchTrendIndexUpdate(Points({Point(KT + 240, 0.f)})), 0u);
  EXPECT_EQ(merch.m_aMerchTrendIndexs.GetSize(), 3);
  // several points, none valid: the table stays
  ASSERT_EQ(merch.OnMerchTrendIndexUpdate(Points({Point(0), Point(KT, -1.f)})), 1u);
  EXPECT_EQ(merch.m_aMerchTrendIndexs.GetSize(), 3);
}

TEST(MerchTablesTest, MinuteBuySellUpdates) {
  CTestMarket market;
  CMerch& merch = *market.m_pMerch;
  CArray<T_MinuteBS> update;
  T_MinuteBS r;
  r.m_iTime = KT;
  update.Add(r);
  r.m_iTime = 0;  // no filter when replacing
  update.Add(r);
  ASSERT_EQ(merch.OnMerchMinuteBSUpdate(update), 1u);
  EXPECT_EQ(merch.m_aMinuteBS.GetSize(), 2);
  CArray<T_MinuteBS> one;
  r.m_iTime = KT + 600;
  // Zero passes here, unlike in the trend table; a single record is refused for the negative value
  // set further down.
  r.m_fBuyValue = 0.f;
  one.Add(r);
  ASSERT_EQ(merch.OnMerchMinuteBSUpdate(one), 1u);
  EXPECT_EQ(merch.m_aMinuteBS.GetSize(), 3);
  one[0].m_fSellValue = -1.f;
  EXPECT_EQ(merch.OnMerchMinuteBSUpdate(one), 0u);
}

TEST(MerchTablesTest, BuySellStatistics) {
  CTestMarket market;
  CMerch& merch = *market.m_pMerch;
  CArray<float> values;
  for (float v : {1.f, 2.f, 3.f, 4.f}) values.Add(v);
  // The mask names two kinds and the width is 2, so four values are needed: 1 and 2 go to kind 1,
  // then 3 and 4 to kind 8.
  ASSERT_EQ(merch.OnMerchBssDataUpdate(1 | 8, 2, values), 1u);
  EXPECT_EQ(merch.m_mapBssData[1], std::make_pair(1.f, 2.f));
  EXPECT_EQ(merch.m_mapBssData[8], std::make_pair(3.f, 4.f));
  CArray<float> five;
  five.Add(5.f);
  // Width 1 replaces just the second half of a pair. The single value serves kind 1, giving (1,
  // 5), and none is left for kind 8: the call returns 0, yet the first write stays.
  EXPECT_EQ(merch.OnMerchBssDataUpdate(1 | 8, 1, five), 0u);
  EXPECT_EQ(merch.m_mapBssData[1], std::make_pair(1.f, 5.f));
  EXPECT_EQ(merch.m_mapBssData[8], std::make_pair(3.f, 4.f));
  // A width of 3 is refused, as is an empty mask on the next line.
  EXPECT_EQ(merch.OnMerchBssDataUpdate(1, 3, values), 0u);
  EXPECT_EQ(merch.OnMerchBssDataUpdate(0, 1, values), 0u);
  // a new kind starts at (0, 0)
  ASSERT_EQ(merch.OnMerchBssDataUpdate(1u << 27, 1, five), 1u);
  EXPECT_EQ(merch.m_mapBssData[1 << 27], std::make_pair(0.f, 5.f));
}

TEST(MerchTablesTest, ReplacedTables) {
  CTestMarket market;
  CMerch& merch = *market.m_pMerch;
  CArray<T_BrokerIOItem> none, items;
  EXPECT_EQ(merch.OnMerchBrokerInOutUpdate(none), 0u);
  T_BrokerIOItem item;
  item.m_iKind = 2;
  T_BrokerIO io;
  io.m_iBrokerNo = 1234;
  item.m_aBrokerIOs.Add(io);
  items.Add(item);
  ASSERT_EQ(merch.OnMerchBrokerInOutUpdate(items), 1u);
  ASSERT_EQ(merch.m_aBrokerInOut.GetSize(), 1);
  // The nested list must come across with its item, not just the outer entry.
  EXPECT_EQ(merch.m_aBrokerInOut[0].m_aBrokerIOs[0].m_iBrokerNo, 1234);
  merch.OnMerchFreeTextUpdate(_T("free"));
  merch.OnMerchSummaryUpdate(_T("sum"));
  EXPECT_EQ(CString(merch.m_StrFreeText), CString(_T("free")));
  EXPECT_EQ(CString(merch.m_StrSummary), CString(_T("sum")));
  CArray<CMerch*> links;
  links.Add(&merch);
  // The table holds pointers, so a merch can even be linked to itself.
  merch.OnMerchLinkMerchsUpdate(links);
  EXPECT_EQ(merch.m_aLinkMerchs.GetSize(), 1);
}

TEST(LandMineTest, TitlesCompareIgnoringCase) {
  CLandMineTitle a, b;
  a.m_iInfoIndex = b.m_iInfoIndex = 3;
  a.m_StrContent = _T("Profit Warning");
  b.m_StrContent = _T("PROFIT warning");
  a.m_Content.m_StrCRC32 = _T("ab12");
  b.m_Content.m_StrCRC32 = _T("AB12");
  EXPECT_TRUE(a == b);
  // The content length takes part in equality: 1 against the default separates titles whose texts
  // still match.
  b.m_Content.m_iConLen = 1;
  EXPECT_FALSE(a == b);
  // Clear has to reach the nested content as well as the title's own fields.
  b.Clear();
  EXPECT_EQ(b.m_iInfoIndex, 0);
  EXPECT_TRUE(b.m_StrContent.IsEmpty());
  EXPECT_EQ(b.m_Content.m_iConLen, 0);
}

}  // namespace
