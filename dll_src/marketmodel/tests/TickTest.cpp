/*
 * Checks single ticks and the tick series of a merch. Ticks come from the Tick helper as seconds
 * after one base time, and Seconds turns a series back into such offsets, so expected results read
 * as short lists. A series grows in two ways: live ticks are appended one at a time, and blocks of
 * ticks replace the time range they cover. Both rely on the series staying in time order, which
 * the searches need as well.
 */
#include "MerchTimeSales.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace modeltest;

namespace {

const int64_t KBase = Gmt(2024, 3, 5, 10, 0);

// The defaults give a tick that MaybeFault accepts, so a test changes only the value it is about.
CTick Tick(int64_t seconds, float price = 10.f, uint32_t ms = 0, int32_t direction = ETDBuy) {
  CTick tick;
  tick.m_TimeCurrent = CMsTime(CGmtTime(KBase + seconds), ms);
  tick.m_fPriceNew = price;
  tick.m_fVolume = 100.f;
  tick.m_fAmount = price * 100.f;
  tick.m_eTradeDirection = direction;
  return tick;
}

// Pins the 48 byte record: kind at byte 0, milliseconds at 16, price at 24, direction at 40.
// Moving, resizing or reordering a field of CTick breaks this.
TEST(TickTest, RecordLayoutIsTheFileFormat) {
  CTick tick;
  unsigned char bytes[48];
  std::memcpy(bytes, &tick, sizeof(bytes));
  for (unsigned char b : bytes) EXPECT_EQ(b, 0);
  tick = Tick(0, 1.25f, 999);
  tick.m_eTradeKind = 3;
  std::memcpy(bytes, &tick, sizeof(bytes));
  EXPECT_EQ(bytes[0], 3);
  uint32_t ms;
  std::memcpy(&ms, bytes + 16, 4);
  EXPECT_EQ(ms, 999u);
  float price;
  std::memcpy(&price, bytes + 24, 4);
  EXPECT_EQ(price, 1.25f);
  EXPECT_EQ(bytes[40], ETDBuy);
  // The bytes between the fields must be zero as well, even after an assignment, so that equal
  // ticks give equal records.
  for (int i : {4, 5, 6, 7, 44, 45, 46, 47}) EXPECT_EQ(bytes[i], 0);
}

// The kind decides first. A kind without a letter of its own, such as 5 or 9, falls back to the
// direction: 1 gives B, 2 gives A, and 0 a blank.
TEST(TickTest, TickStringByKindThenDirection) {
  const struct {
    int32_t kind, direction;
    const char16_t* text;
  } cases[] = {{1, 0, u"X"}, {2, 1, u"D"}, {3, 2, u"*"}, {4, 0, u"M"}, {6, 0, u"Y"}, {7, 1, u"P"}, {7, 2, u"P"},
               {8, 0, u"U"}, {5, 2, u"A"}, {0, 1, u"B"}, {0, 0, u" "}, {9, 2, u"A"}};
  for (const auto& c : cases) {
    CTick tick;
    tick.m_eTradeKind = c.kind;
    tick.m_eTradeDirection = c.direction;
    EXPECT_EQ(CString(tick.GetTickString()), CString(c.text)) << c.kind << "/" << c.direction;
  }
}

// A non-zero result means the tick is to be refused. Each line breaks one limit: milliseconds end
// at 999, the price may not be negative, direction 3 does not exist, and a time of 0 is too old.
TEST(TickTest, MaybeFault) {
  EXPECT_EQ(Tick(0).MaybeFault(), 0u);
  EXPECT_NE(Tick(0, 10.f, 1000).MaybeFault(), 0u);
  EXPECT_NE(Tick(0, -1.f).MaybeFault(), 0u);
  EXPECT_NE(Tick(0, 10.f, 0, 3).MaybeFault(), 0u);
  CTick old = Tick(0);
  old.m_TimeCurrent = CMsTime(CGmtTime(0));
  EXPECT_NE(old.MaybeFault(), 0u);
}

std::vector<int64_t> Seconds(const CMerchTimeSales& s) {
  std::vector<int64_t> out;
  for (INT_PTR i = 0; i < s.m_Ticks.GetSize(); ++i) out.push_back(s.m_Ticks[i].m_TimeCurrent.m_time.GetTime() - KBase);
  return out;
}

// A tick as late as the last one is accepted unless the same tick is already held; an older or
// faulty one is refused. A refusal returns 0 and leaves the series alone.
TEST(MerchTimeSalesTest, RealtimeTicks) {
  CMerchTimeSales sales;
  EXPECT_EQ(sales.ProcessRealtimeTick(Tick(5, 10.f)), 1u);
  EXPECT_EQ(sales.ProcessRealtimeTick(Tick(5, 11.f)), 1u);  // same time: kept in arrival order
  EXPECT_EQ(sales.ProcessRealtimeTick(Tick(5, 10.f)), 0u);  // already held: an answer brought it first
  EXPECT_EQ(sales.ProcessRealtimeTick(Tick(4)), 0u);        // older
  EXPECT_EQ(sales.ProcessRealtimeTick(Tick(6, 10.f, 0, 3)), 0u);
  ASSERT_EQ(sales.m_Ticks.GetSize(), 2);
  EXPECT_FLOAT_EQ(sales.m_Ticks[1].m_fPriceNew, 11.f);
}

TEST(MerchTimeSalesTest, KeepsTheNewest500000Ticks) {
  CMerchTimeSales sales;
  sales.m_Ticks.SetSize(CMerchTimeSales::KMaxRealtimeTicks);
  // Ten ticks per second, told apart by their milliseconds 0 to 9. When one more arrives, the tick
  // with 0 ms drops out and the one with 1 ms becomes the first.
  for (int i = 0; i < CMerchTimeSales::KMaxRealtimeTicks; ++i) sales.m_Ticks[i] = Tick(i / 10, 10.f, i % 10);
  ASSERT_EQ(sales.ProcessRealtimeTick(Tick(60000)), 1u);
  ASSERT_EQ(sales.m_Ticks.GetSize(), CMerchTimeSales::KMaxRealtimeTicks);
  EXPECT_EQ(sales.m_Ticks[0].m_TimeCurrent.m_milliseconds, 1u);
  EXPECT_EQ(sales.m_Ticks[CMerchTimeSales::KMaxRealtimeTicks - 1].m_TimeCurrent.m_time.GetTime(), KBase + 60000);
}

// With several ticks at the wanted time the first index counts: 1 in the first series, 0 in the
// second. -1 means that no tick qualifies, or that there is no data.
TEST(MerchTimeSalesTest, SearchesReturnTheEarliestOfEqualTicks) {
  CArray<CTick> a;
  for (int s : {1, 2, 2, 2, 3}) a.Add(Tick(s));
  const CMsTime two(CGmtTime(KBase + 2));
  EXPECT_EQ(CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(a, two), 1);
  CArray<CTick> b;
  for (int s : {2, 2, 2, 3}) b.Add(Tick(s));
  EXPECT_EQ(CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(b, two), 0);
  EXPECT_EQ(CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(b, CMsTime(CGmtTime(KBase + 4))), -1);
  EXPECT_EQ(CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(b, CMsTime(CGmtTime(KBase + 1))), -1);
  EXPECT_EQ(CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(b, CMsTime(CGmtTime(KBase + 9))), 3);
  // milliseconds count
  EXPECT_EQ(CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(a, CMsTime(CGmtTime(KBase + 2), 1)), 4);
  EXPECT_EQ(CMerchTimeSales::QuickFindTickByTime(nullptr, 3, two, 1), -1);
  EXPECT_EQ(CMerchTimeSales::QuickFindTickByTime(a.GetData(), 0, two, 1), -1);
}

struct TickBlockCase {
  const char* what;
  std::vector<int> stored;
  std::vector<int> block;
  std::vector<int64_t> after;
};

class ProcessTimesSaleDataTest : public ::testing::TestWithParam<TickBlockCase> {};

// Stored ticks from the block's earliest to its latest time, both included, make way for the
// block. With 1 to 5 stored and a block of 2 and 4, the 3 disappears too, because the block is
// taken as complete for its range. An unordered block is sorted in, and the series takes over the
// block's data flag.
TEST_P(ProcessTimesSaleDataTest, MergesTheBlock) {
  const TickBlockCase& c = GetParam();
  CMerchTimeSales sales, block;
  for (int s : c.stored) sales.m_Ticks.Add(Tick(s, 10.f));
  for (int s : c.block) block.m_Ticks.Add(Tick(s, 20.f));
  block.m_uiDataFlag = 4;
  EXPECT_EQ(sales.ProcessTimesSaleData(block), 1u) << c.what;
  EXPECT_EQ(Seconds(sales), c.after) << c.what;
  EXPECT_EQ(sales.m_uiDataFlag, 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ProcessTimesSaleDataTest,
    ::testing::Values(TickBlockCase{"into an empty series", {}, {1, 2}, {1, 2}},
                      TickBlockCase{"after", {1, 2}, {3, 3}, {1, 2, 3, 3}},
                      TickBlockCase{"before", {5, 6}, {1, 2}, {1, 2, 5, 6}},
                      TickBlockCase{"replaces the covered range", {1, 2, 3, 4, 5}, {2, 4}, {1, 2, 4, 5}},
                      TickBlockCase{"covers every stored tick of equal time", {1, 2, 2, 2, 3}, {2, 2}, {1, 2, 2, 3}},
                      TickBlockCase{"between two stored ticks", {1, 9}, {4, 5}, {1, 4, 5, 9}},
                      TickBlockCase{"out of order", {1, 9}, {11, 10}, {1, 9, 10, 11}}));

// The block holds all three stored ticks of second 2, so merging it must not double them. An empty
// block returns 0.
TEST(MerchTimeSalesTest, RepeatedBlockLeavesTheSeriesUnchanged) {
  CMerchTimeSales sales, block;
  for (int s : {1, 2, 2, 2, 3}) sales.m_Ticks.Add(Tick(s, 10.f + s));
  for (int i = 1; i <= 3; ++i) block.m_Ticks.Add(sales.m_Ticks[i]);
  EXPECT_EQ(sales.ProcessTimesSaleData(block), 1u);
  EXPECT_EQ(Seconds(sales), (std::vector<int64_t>{1, 2, 2, 2, 3}));
  CMerchTimeSales empty;
  EXPECT_EQ(sales.ProcessTimesSaleData(empty), 0u);
}

}  // namespace
