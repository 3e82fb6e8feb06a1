/*
 * Tests the bar record CKLine and the series of such bars that CMerchKLineNode keeps in m_KLines:
 * layout, plausibility, searches by time, merging of history blocks and building of bars from live
 * quotes. Blocks enter through ProcessKLindData, which replaces the stored bars in the block's
 * time span; a mark set by CheckAndMarkBars can stand in for the check of one block. Quotes enter
 * through ProcessRealtimePrice, which updates the last bar or appends a new one. Both paths have
 * to keep the times strictly rising, since the searches and later merges rest on that order.
 */
#include "MerchKLineNode.h"

#include "ModelTestSupport.h"
#include "RealtimePrice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace modeltest;

namespace {

const int64_t KDayFlag = Gmt(2024, 3, 5);

// Pins the offsets that stored records depend on: the time at 0, the open price at 8, m_usExtra2
// at 42, and four bytes from 44 on that stay zero. A field that is moved or widened would make
// existing records read wrongly.
TEST(KLineTest, RecordLayoutIsTheFileFormat) {
  CKLine bar;
  unsigned char bytes[48];
  std::memcpy(bytes, &bar, sizeof(bytes));
  for (unsigned char b : bytes) EXPECT_EQ(b, 0);
  // Eight different bytes make the byte order visible; with equal ones a swap would go unnoticed.
  bar.m_TimeCurrent = CGmtTime(0x0102030405060708LL);
  bar.m_fPriceOpen = 1.5f;
  bar.m_usExtra2 = 0xABCD;
  std::memcpy(bytes, &bar, sizeof(bytes));
  EXPECT_EQ(bytes[0], 0x08);  // little-endian seconds at offset 0
  EXPECT_EQ(bytes[7], 0x01);
  float open;
  std::memcpy(&open, bytes + 8, 4);
  EXPECT_EQ(open, 1.5f);
  EXPECT_EQ(bytes[42], 0xCD);
  EXPECT_EQ(bytes[43], 0xAB);
  for (int i = 44; i < 48; ++i) EXPECT_EQ(bytes[i], 0);
}

// The left bar keeps its time and open and takes the close of the right one, so the operands must
// come in time order. High is the larger of 11 and 12, low the smaller of 9 and 8, volume 100 +
// 50.
TEST(KLineTest, FoldingWidensAndSums) {
  CKLine first = Bar(KDayFlag + 60, 10.f, 11.f, 9.f, 10.5f, 100.f);
  CKLine later = Bar(KDayFlag + 120, 10.5f, 12.f, 8.f, 11.f, 50.f);
  later.m_usExtra1 = 7;
  first += later;
  EXPECT_EQ(first.m_TimeCurrent.GetTime(), KDayFlag + 60);
  EXPECT_FLOAT_EQ(first.m_fPriceOpen, 10.f);
  EXPECT_FLOAT_EQ(first.m_fPriceClose, 11.f);
  EXPECT_FLOAT_EQ(first.m_fPriceHigh, 12.f);
  EXPECT_FLOAT_EQ(first.m_fPriceLow, 8.f);
  EXPECT_FLOAT_EQ(first.m_fVolume, 150.f);
  EXPECT_EQ(first.m_usExtra1, 7);
}

TEST(KLineTest, MaybeFaultFindsImplausibleBars) {
  const CKLine good = Bar(KDayFlag, 10.f, 11.f, 9.f, 10.5f, 100.f);
  EXPECT_EQ(good.MaybeFault(), 0u);
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. Every row changes one field
    // of a copy of the good bar, so the name that is printed points at the rule that did not fire.
    void (*spoil)(CKLine&);
  } cases[] = {
      {"time 0", [](CKLine& b) { b.m_TimeCurrent = CGmtTime(0); }},
      {"low above high", [](CKLine& b) { b.m_fPriceLow = 12.f; }},
      {"open above high", [](CKLine& b) { b.m_fPriceOpen = 11.5f; }},
      {"close below low", [](CKLine& b) { b.m_fPriceClose = 8.f; }},
      {"negative price", [](CKLine& b) { b.m_fPriceAvg = -1.f; }},
      {"huge price", [](CKLine& b) { b.m_fPriceHigh = 1.0e8f; }},
      {"negative volume", [](CKLine& b) { b.m_fVolume = -1.f; }},
      {"negative hold", [](CKLine& b) { b.m_fHold = -1.f; }},
  };
  for (const Case& c : cases) {
    CKLine bar = good;
    c.spoil(bar);
    EXPECT_NE(bar.MaybeFault(), 0u) << c.what;
  }
  // the bar's time bounds are the shared time check's, to the second
  for (const int64_t edge : {CGmtTime(1971, 1, 1, 0, 0, 0).GetTime(), CGmtTime(2037, 1, 1, 0, 0, 0).GetTime()})
    for (const int64_t t : {edge - 1, edge, edge + 1}) {
      // The second before, on and after an edge shows whether the edge itself counts as a fault.
      // The expected value comes from MaybeFaultTime, so the two checks cannot drift apart here
      // unnoticed.
      CKLine bar = good;
      bar.m_TimeCurrent = CGmtTime(t);
      EXPECT_EQ(bar.MaybeFault(), static_cast<unsigned long>(MaybeFaultTime(bar.m_TimeCurrent))) << t;
    }
}

CArray<CKLine> BarsAt(std::initializer_list<int> minutes, float price = 10.f) {
  CArray<CKLine> bars;
  for (int m : minutes) bars.Add(Bar(KDayFlag + m * 60, price));
  return bars;
}

// The gap at 602 tells the searches apart: the exact one gives -1, the one for a bar at or after
// the time gives index 2 (603), the one at or before it gives index 1 (601). Outside the series,
// the result is -1 on the side where no bar qualifies and the end bar on the other.
TEST(KLineSearchTest, FindsByTime) {
  CArray<CKLine> bars = BarsAt({600, 601, 603, 610}), empty;
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineByTime(bars, CGmtTime(KDayFlag + 603 * 60), 0), 2);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineByTime(bars, CGmtTime(KDayFlag + 602 * 60), 0), -1);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineByTime(empty, CGmtTime(KDayFlag), 0), -1);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineByTime(empty, CGmtTime(KDayFlag), 1), -1);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, CGmtTime(KDayFlag + 602 * 60)), 2);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, CGmtTime(KDayFlag + 700 * 60)), -1);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, CGmtTime(KDayFlag)), 0);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(bars, CGmtTime(KDayFlag + 602 * 60)), 1);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(bars, CGmtTime(KDayFlag)), -1);
  EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(bars, CGmtTime(KDayFlag + 999 * 60)), 3);
}

TEST(KLineSearchTest, CheckKLineList) {
  CArray<CKLine> empty;
  EXPECT_EQ(CMerchKLineNode::CheckKLineList(empty), 1u);
  EXPECT_EQ(CMerchKLineNode::CheckKLineList(BarsAt({600, 601})), 1u);
  // Equal times fail just as falling ones do, so that a time names at most one bar of a series.
  EXPECT_EQ(CMerchKLineNode::CheckKLineList(BarsAt({600, 600})), 0u);
  EXPECT_EQ(CMerchKLineNode::CheckKLineList(BarsAt({601, 600})), 0u);
}

// The series check against the per-bar rule and the order, with one spoilt bar
// at the ends and around the stretches the check sums up (every 256 bars).
TEST(KLineSearchTest, CheckKLineListFindsOneSpoiltBarAnywhere) {
  struct Case {
    const char* what;
    void (*spoil)(CArray<CKLine>&, long at);
  } cases[] = {
      {"time before 1971", [](CArray<CKLine>& b, long at) { b[at].m_TimeCurrent = CGmtTime(31536000); }},
      {"time from 2037", [](CArray<CKLine>& b, long at) { b[at].m_TimeCurrent = CGmtTime(2114380800); }},
      {"repeated time", [](CArray<CKLine>& b, long at) { b[at].m_TimeCurrent = b[at ? at - 1 : 1].m_TimeCurrent; }},
      {"earlier time", [](CArray<CKLine>& b, long at) { b[at].m_TimeCurrent = CGmtTime(b[at].m_TimeCurrent.GetTime() - 600); }},
      {"low above high", [](CArray<CKLine>& b, long at) { b[at].m_fPriceLow = 12.f; }},
      {"open above high", [](CArray<CKLine>& b, long at) { b[at].m_fPriceOpen = 11.5f; }},
      {"close above high", [](CArray<CKLine>& b, long at) { b[at].m_fPriceClose = 11.5f; }},
      {"open below low", [](CArray<CKLine>& b, long at) { b[at].m_fPriceOpen = 8.f; }},
      {"close below low", [](CArray<CKLine>& b, long at) { b[at].m_fPriceClose = 8.f; }},
      {"high below low", [](CArray<CKLine>& b, long at) { b[at].m_fPriceHigh = 8.5f; }},
      {"negative avg", [](CArray<CKLine>& b, long at) { b[at].m_fPriceAvg = -1.f; }},
      {"huge avg", [](CArray<CKLine>& b, long at) { b[at].m_fPriceAvg = 1.0e8f; }},
      {"huge high", [](CArray<CKLine>& b, long at) { b[at].m_fPriceHigh = 1.0e8f; }},
      {"huge low and all", [](CArray<CKLine>& b, long at) {
         // The four prices stay equal, so the comparisons among them hold and the price limit has
         // to catch the bar.
         b[at].m_fPriceOpen = b[at].m_fPriceClose = b[at].m_fPriceHigh = b[at].m_fPriceLow = 1.0e8f;
       }},
      {"negative everything", [](CArray<CKLine>& b, long at) {
         // Here too the prices agree with each other, which leaves the test for negative prices to
         // find the fault.
         b[at].m_fPriceOpen = b[at].m_fPriceClose = b[at].m_fPriceHigh = b[at].m_fPriceLow = b[at].m_fPriceAvg = -2.f;
       }},
      {"negative volume", [](CArray<CKLine>& b, long at) { b[at].m_fVolume = -1.f; }},
      {"negative amount", [](CArray<CKLine>& b, long at) { b[at].m_fAmount = -1.f; }},
      {"negative hold", [](CArray<CKLine>& b, long at) { b[at].m_fHold = -1.f; }},
      // not faults by the per-bar rule: its compares are false for a NaN, and -0 is not below 0
      {"NaN high", [](CArray<CKLine>& b, long at) { b[at].m_fPriceHigh = __builtin_nanf(""); }},
      {"NaN low", [](CArray<CKLine>& b, long at) { b[at].m_fPriceLow = __builtin_nanf(""); }},
      {"NaN volume", [](CArray<CKLine>& b, long at) { b[at].m_fVolume = __builtin_nanf(""); }},
      {"minus zero prices", [](CArray<CKLine>& b, long at) {
         // A check that looked at the sign bit instead of comparing would refuse this bar.
         b[at].m_fPriceOpen = b[at].m_fPriceClose = b[at].m_fPriceHigh = b[at].m_fPriceLow = b[at].m_fPriceAvg = -0.f;
       }},
      {"highest price", [](CArray<CKLine>& b, long at) {
         // 9999999 is below 2^24 and so exact as a float. The low stays at 9, which keeps the
         // bar's prices in order.
         b[at].m_fPriceOpen = b[at].m_fPriceClose = b[at].m_fPriceHigh = b[at].m_fPriceAvg = 9999999.0f;
       }},
      {"last free second", [](CArray<CKLine>& b, long at) {
         // A time this late fits the last bar alone; further forward it would break the order with
         // the bars behind it. At other positions the row leaves the series unspoilt, and the
         // check has to accept it.
         if (at == b.GetSize() - 1) b[at].m_TimeCurrent = CGmtTime(CGmtTime(2037, 1, 1, 0, 0, 0).GetTime() - 1);
       }},
  };
  // The rule written out bar by bar, as the yardstick for the series check. The negated less-than
  // refuses equal times along with earlier ones.
  auto reference = [](const CArray<CKLine>& b) {
    for (INT_PTR i = 0; i < b.GetSize(); ++i)
      if (b[i].MaybeFault() || (i > 0 && !(b[i - 1].m_TimeCurrent < b[i].m_TimeCurrent))) return 0ul;
    return 1ul;
  };
  // 300 is one stretch of 256 and a rest of 44, 600 is two stretches and a rest of 88. The
  // positions lie on both sides of 256 and 512, where a bar's time has to be compared with the
  // last bar of the stretch before.
  for (const long size : {1L, 2L, 300L, 600L})
    for (const long at : {0L, 1L, 255L, 256L, 257L, 511L, 512L, 513L, size - 1}) {
      if (at >= size) continue;
      for (const Case& c : cases) {
        CArray<CKLine> bars;
        for (long i = 0; i < size; ++i) bars.Add(Bar(KDayFlag + i * 60, 10.f, 11.f, 9.f, 10.5f, 100.f));
        // This has to come before spoil: at position 0 the row reads bar 1, which a series of one
        // bar does not have.
        if (size == 1 && std::string(c.what) == "repeated time") continue;  // no other bar to repeat
        c.spoil(bars, at);
        // The expected result is computed because it depends on the position: "earlier time" moves
        // a bar back by ten bars, which breaks the order everywhere except at the first bar.
        EXPECT_EQ(CMerchKLineNode::CheckKLineList(bars), reference(bars)) << c.what << " at " << at << " of " << size;
      }
    }
}

// ---- history blocks -------------------------------------------------------------

CMerchKLineNode Series(std::initializer_list<int> minutes, float price = 10.f) {
  CMerchKLineNode node;
  // The type has to be set, because ProcessKLindData refuses a block whose type differs from that
  // of the series.
  node.m_eKLineTypeBase = EKTBMinute;
  node.m_KLines.Copy(BarsAt(minutes, price));
  return node;
}

// Turns bars back into the minute numbers they were built from, so that a whole series compares as
// one list.
std::vector<int> Minutes(const CMerchKLineNode& node) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < node.m_KLines.GetSize(); ++i)
    out.push_back((int)((node.m_KLines[i].m_TimeCurrent.GetTime() - KDayFlag) / 60));
  return out;
}

struct BlockCase {
  const char* what;
  std::vector<int> stored;
  std::vector<int> block;
  unsigned long result;
  // The minutes in the series afterwards; for a refused block they equal stored.
  std::vector<int> after;
};

class ProcessKLindDataTest : public ::testing::TestWithParam<BlockCase> {};

// Each block as it comes from anywhere, and as the decoder hands it on (checked and marked).
TEST_P(ProcessKLindDataTest, MergesTheBlock) {
  const BlockCase& c = GetParam();
  // A mark may save work but must not change the outcome. Both runs start from new nodes, because
  // a merge alters the series and uses up the mark.
  for (const bool marked : {false, true}) {
    CMerchKLineNode series;
    series.m_eKLineTypeBase = EKTBMinute;
    for (int m : c.stored) series.m_KLines.Add(Bar(KDayFlag + m * 60, 10.f));
    CMerchKLineNode block;
    block.m_eKLineTypeBase = EKTBMinute;
    block.m_uiDataFlag = 9;
    for (int m : c.block) block.m_KLines.Add(Bar(KDayFlag + m * 60, 20.f));
    // The result is not looked at here, since the rows include blocks that are to be refused.
    if (marked) block.CheckAndMarkBars();
    EXPECT_EQ(series.ProcessKLindData(block), c.result) << c.what << (marked ? " marked" : "");
    EXPECT_EQ(Minutes(series), c.after) << c.what << (marked ? " marked" : "");
    // block bars carry the price 20, stored ones 10
    for (INT_PTR i = 0; i < series.m_KLines.GetSize(); ++i) {
      const int m = (int)((series.m_KLines[i].m_TimeCurrent.GetTime() - KDayFlag) / 60);
      // Where a minute is in both, the block's bar wins. c.result is part of the condition because
      // a refused block must leave the old price even at minutes it shares with the series, such
      // as none of its bars having gone in.
      const bool fromBlock = std::find(c.block.begin(), c.block.end(), m) != c.block.end() && c.result;
      EXPECT_FLOAT_EQ(series.m_KLines[i].m_fPriceClose, fromBlock ? 20.f : 10.f) << c.what << " minute " << m;
    }
  }
}

// A block stands for its whole span from first to last time. In the row with 601, 603 and 605 the
// stored 602 and 604 go as well, though the block has no bar for them: 7 - 5 + 3 = 5 bars remain.
// A block that fits between two stored bars displaces none. Wrong order inside a block is repaired
// by sorting, but a repeated time leaves no way to choose a bar, and the whole block is refused.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ProcessKLindDataTest,
    ::testing::Values(
        BlockCase{"into an empty series", {}, {600, 601}, 1, {600, 601}},
        BlockCase{"after the series", {600, 601}, {605, 606}, 1, {600, 601, 605, 606}},
        BlockCase{"before the series", {600, 601}, {590, 591}, 1, {590, 591, 600, 601}},
        BlockCase{"3 bars over 5 shrink by 2", {600, 601, 602, 603, 604, 605, 606}, {601, 603, 605}, 1,
                  {600, 601, 603, 605, 606}},
        BlockCase{"5 bars over 3 grow by 2", {600, 602, 604, 606, 607}, {601, 602, 603, 604, 605}, 1,
                  {600, 601, 602, 603, 604, 605, 606, 607}},
        BlockCase{"between two stored bars", {600, 610}, {603, 604}, 1, {600, 603, 604, 610}},
        BlockCase{"unsorted block is sorted", {600, 610}, {612, 611}, 1, {600, 610, 611, 612}},
        BlockCase{"repeated times are refused", {600, 610}, {611, 611}, 0, {600, 610}},
        BlockCase{"empty block", {600}, {}, 0, {600}}));

TEST(ProcessKLindDataTest, IdenticalBlockLeavesTheSeriesAsItIs) {
  CMerchKLineNode series = Series({600, 601, 602, 603});
  // The odd volume gives one bar a value of its own, so bars that were rebuilt or swapped would
  // show in the byte comparison.
  series.m_KLines[1].m_fVolume = 77.f;
  // Being a reference, it yields the current storage when the bytes are read again after the
  // merge, even if that had moved.
  const CArray<CKLine>& bars = series.m_KLines;
  std::vector<unsigned char> before((const unsigned char*)bars.GetData(),
                                    (const unsigned char*)(bars.GetData() + bars.GetSize()));
  CMerchKLineNode block;
  block.m_eKLineTypeBase = EKTBMinute;
  block.m_uiDataFlag = 5;
  for (INT_PTR i = 1; i <= 2; ++i) block.m_KLines.Add(series.m_KLines[i]);
  EXPECT_EQ(series.ProcessKLindData(block), 1u);
  std::vector<unsigned char> after((const unsigned char*)bars.GetData(),
                                   (const unsigned char*)(bars.GetData() + bars.GetSize()));
  EXPECT_EQ(before, after);
  // The data flag is taken over although no bar changed.
  EXPECT_EQ(series.m_uiDataFlag, 5u);
}

// The mark of checked bars is trusted only for the storage and count it names,
// and only once: a block refilled after its merge, resized, or assigned new
// bars over the same storage is checked again, and a faulty one refused.
TEST(ProcessKLindDataTest, CheckedMarkHoldsOnlyForTheBarsItWasGiven) {
  struct Case {
    const char* what;
    // The series is passed along too, because the first row carries out a merge of its own.
    void (*spoil)(CMerchKLineNode& block, CMerchKLineNode& series);
  } cases[] = {
      {"refilled after its merge",
       [](CMerchKLineNode& block, CMerchKLineNode& series) {
         // This merge succeeds and spends the mark. The low of 50 then goes into the same storage
         // with the same count, so address and count alone could not reveal the change.
         EXPECT_EQ(series.ProcessKLindData(block), 1u);
         block.m_KLines[1].m_fPriceLow = 50.f;
       }},
      {"grown by a faulty bar",
       [](CMerchKLineNode& block, CMerchKLineNode&) {
         // The low of 12 lies above the high of 11, and the count is now 3 where the mark was
         // given for 2.
         block.m_KLines.Add(Bar(KDayFlag + 702 * 60, 10.f, 11.f, 12.f, 10.5f, 1.f));
       }},
      {"assigned faulty bars of the same count",
       [](CMerchKLineNode& block, CMerchKLineNode&) {
         CMerchKLineNode other = Series({700, 701});
         other.m_KLines[0].m_fPriceOpen = -1.f;
         const CKLine* storage = block.m_KLines.GetData();
         // Address and count are the same after this assignment, so the assignment itself has to
         // void the mark.
         block = other;
         // Should this fail, the row no longer tests what it is meant to: a new address would void
         // the mark by itself.
         EXPECT_EQ(block.m_KLines.GetData(), storage);  // the case this stands for: the storage is reused
       }},
      {"a copy spoilt",
       [](CMerchKLineNode& block, CMerchKLineNode&) {
         CMerchKLineNode copy(block);
         // The copy has storage of its own, which nobody has checked under that mark.
         EXPECT_FALSE(copy.HasCheckedMark());
         copy.m_KLines[0].m_fVolume = -1.f;
         block = copy;
       }},
  };
  for (const Case& c : cases) {
    CMerchKLineNode series = Series({600, 601});
    CMerchKLineNode block = Series({700, 701});
    ASSERT_EQ(block.CheckAndMarkBars(), 1u) << c.what;
    EXPECT_TRUE(block.HasCheckedMark()) << c.what;
    c.spoil(block, series);
    // Taken after spoil, because the first row has by then added 700 and 701 to the series.
    const std::vector<int> before = Minutes(series);
    EXPECT_EQ(series.ProcessKLindData(block), 0u) << c.what;
    EXPECT_EQ(Minutes(series), before) << c.what;
    EXPECT_TRUE(CMerchKLineNode::CheckKLineList(series.m_KLines)) << c.what;
  }
  // A failed check must not leave a mark behind, or the faulty bars would pass the next merge
  // unchecked.
  CMerchKLineNode faulty = Series({700, 701});
  faulty.m_KLines[1].m_fPriceHigh = 1.f;
  EXPECT_EQ(faulty.CheckAndMarkBars(), 0u);
  EXPECT_FALSE(faulty.HasCheckedMark());
}

// A refusal is complete: neither the bars nor the block's data flag of 3 reach the series.
TEST(ProcessKLindDataTest, RefusesOtherPeriodsAndFaultyBars) {
  CMerchKLineNode series = Series({600, 601});
  CMerchKLineNode day = Series({700});
  day.m_eKLineTypeBase = EKTBDay;
  EXPECT_EQ(series.ProcessKLindData(day), 0u);
  CMerchKLineNode faulty = Series({700, 701});
  faulty.m_KLines[1].m_fPriceLow = 50.f;
  faulty.m_uiDataFlag = 3;
  EXPECT_EQ(series.ProcessKLindData(faulty), 0u);
  EXPECT_EQ(Minutes(series), (std::vector<int>{600, 601}));
  EXPECT_EQ(series.m_uiDataFlag, 0u);
}

// ---- realtime quotes ---------------------------------------------------------------

CRealtimePrice Quote(int64_t t, float price, float volumeCur = 10.f, DWORD tradeFlag = 1) {
  CRealtimePrice q;
  q.m_TimeCurrent = CMsTime(CGmtTime(t), 250);
  q.m_fPriceNew = price;
  q.m_fPriceOpen = 10.f;
  // The day's range is fixed at 5 to 20, so a test price has to lie within it for the quote to be
  // plausible.
  q.m_fPriceHigh = 20.f;
  q.m_fPriceLow = 5.f;
  q.m_fPriceAvg = 10.5f;
  // Minute bars add up this current volume, while day and month bars take the totals below. 10
  // against 1000 shows which of them was used.
  q.m_fVolumeCur = volumeCur;
  q.m_fVolumeTotal = 1000.f;
  q.m_fAmountTotal = 10000.f;
  q.m_fHoldCur = 3.f;
  q.m_uiTradeFlag = tradeFlag;
  return q;
}

CMerchKLineNode Empty(E_KLineTypeBase type) {
  CMerchKLineNode node;
  node.m_eKLineTypeBase = type;
  return node;
}

unsigned long Feed(CMerchKLineNode& node, const CRealtimePrice& q) {
  return node.ProcessRealtimePrice(KStockDayStart, StockSessions(), q);
}

int64_t At(int h, int m, int s = 0) { return KDayFlag + (h * 60 + m) * 60 + s; }

// The first bar of an empty series is stamped with the minute it starts in, 09:40. Once there is a
// bar, the stamp is the end of the minute, so a second quote from the same minute belongs to 09:41
// and opens another bar.
TEST(ProcessRealtimePriceTest, OneMinuteStampsOnAnEmptySeries) {
  CMerchKLineNode node = Empty(EKTBMinute);
  ASSERT_EQ(Feed(node, Quote(At(9, 40, 10), 11.f)), 1u);
  ASSERT_EQ(node.m_KLines.GetSize(), 1);
  EXPECT_EQ(node.m_KLines[0].m_TimeCurrent.GetTime(), At(9, 40));
  ASSERT_EQ(Feed(node, Quote(At(9, 40, 50), 12.f)), 1u);
  ASSERT_EQ(node.m_KLines.GetSize(), 2);
  EXPECT_EQ(node.m_KLines[1].m_TimeCurrent.GetTime(), At(9, 41));
}

TEST(ProcessRealtimePriceTest, OneMinuteStampsAfterEarlierBars) {
  CMerchKLineNode node = Empty(EKTBMinute);
  node.m_KLines.Add(Bar(At(9, 35), 10.f));
  ASSERT_EQ(Feed(node, Quote(At(9, 40, 10), 11.f, 10.f)), 1u);
  // The minutes between 09:35 and the new bar had no quotes and get no bars to fill them.
  ASSERT_EQ(node.m_KLines.GetSize(), 2);
  const CKLine& bar = node.m_KLines[1];
  EXPECT_EQ(bar.m_TimeCurrent.GetTime(), At(9, 41));
  // a new bar opens at the close before it, as the served bars do
  EXPECT_FLOAT_EQ(bar.m_fPriceOpen, 10.f);
  // The low is the opening price of 10 and not the quote's day low of 5; the day's high of 20 is
  // kept out in the same way.
  EXPECT_FLOAT_EQ(bar.m_fPriceLow, 10.f);
  EXPECT_FLOAT_EQ(bar.m_fPriceHigh, 11.f);
  EXPECT_FLOAT_EQ(bar.m_fVolume, 10.f);
  EXPECT_FLOAT_EQ(bar.m_fAmount, 110.f);
  EXPECT_FLOAT_EQ(bar.m_fPriceAvg, 10.5f);

  ASSERT_EQ(Feed(node, Quote(At(9, 40, 50), 13.f, 5.f)), 1u);
  ASSERT_EQ(Feed(node, Quote(At(9, 40, 55), 9.f, 1.f)), 1u);
  ASSERT_EQ(node.m_KLines.GetSize(), 2);
  EXPECT_FLOAT_EQ(node.m_KLines[1].m_fPriceOpen, 10.f);
  EXPECT_FLOAT_EQ(node.m_KLines[1].m_fPriceClose, 9.f);
  EXPECT_FLOAT_EQ(node.m_KLines[1].m_fPriceHigh, 13.f);
  EXPECT_FLOAT_EQ(node.m_KLines[1].m_fPriceLow, 9.f);
  EXPECT_FLOAT_EQ(node.m_KLines[1].m_fVolume, 16.f);
  // The amount adds price times current volume for each quote: 11 * 10 + 13 * 5 + 9 * 1 = 184.
  EXPECT_FLOAT_EQ(node.m_KLines[1].m_fAmount, 110.f + 65.f + 9.f);

  // the next minute opens the next bar; a quote in the lunch break joins 11:30
  ASSERT_EQ(Feed(node, Quote(At(9, 41, 1), 10.f)), 1u);
  EXPECT_EQ(node.m_KLines[2].m_TimeCurrent.GetTime(), At(9, 42));
  ASSERT_EQ(Feed(node, Quote(At(11, 29, 40), 10.f)), 1u);
  ASSERT_EQ(Feed(node, Quote(At(12, 10), 10.f)), 1u);
  // The bars are 09:35, 09:41, 09:42 and 11:30; the quote of 12:10 went into the last one.
  EXPECT_EQ(node.m_KLines.GetSize(), 4);
  EXPECT_EQ(node.m_KLines[3].m_TimeCurrent.GetTime(), At(11, 30));
  // an older quote is refused
  EXPECT_EQ(Feed(node, Quote(At(9, 50), 10.f)), 0u);
}

TEST(ProcessRealtimePriceTest, FiveMinuteAndHourStamps) {
  CMerchKLineNode five = Empty(EKTB5Min);
  five.m_KLines.Add(Bar(At(9, 30), 10.f));
  // 09:31 lies in the chunk 09:30 to 09:34, which is stamped 09:35. 09:34:59 is its last second
  // and must not open another bar.
  ASSERT_EQ(Feed(five, Quote(At(9, 31), 11.f)), 1u);
  EXPECT_EQ(five.m_KLines[1].m_TimeCurrent.GetTime(), At(9, 35));
  ASSERT_EQ(Feed(five, Quote(At(9, 34, 59), 11.f)), 1u);
  EXPECT_EQ(five.m_KLines.GetSize(), 2);

  CMerchKLineNode hour = Empty(EKTBHour);
  // With this bar in place the quotes are not the first of an empty series.
  hour.m_KLines.Add(Bar(KDayFlag - 86400 + Minute(15, 0) * 60, 10.f));  // yesterday's last bar
  // Hours count from the opening, not from the full hour: 10:29 still belongs to 10:30, while
  // 10:30 already belongs to 11:30. A quote in the break stays with 11:30, and the afternoon
  // counts on from 13:00. The seven quotes give four stamps, which with yesterday's bar makes
  // five.
  const struct {
    int h, m;
    int stampH, stampM;
  } quotes[] = {{9, 31, 10, 30}, {10, 29, 10, 30}, {10, 30, 11, 30}, {12, 0, 11, 30},
                {13, 1, 14, 0},  {14, 0, 15, 0},   {14, 59, 15, 0}};
  for (const auto& q : quotes) {
    ASSERT_EQ(Feed(hour, Quote(At(q.h, q.m), 11.f)), 1u) << q.h << ":" << q.m;
    EXPECT_EQ(hour.m_KLines[hour.m_KLines.GetSize() - 1].m_TimeCurrent.GetTime(), At(q.stampH, q.stampM))
        << q.h << ":" << q.m;
  }
  EXPECT_EQ(hour.m_KLines.GetSize(), 5);
}

TEST(ProcessRealtimePriceTest, HourBarsOfOneSessionEndAtItsClose) {
  // 09:30-14:59 in one session: the last chunk is half an hour
  const CArray<T_OpenCloseTime> sessions = Sessions({{570, 899}});
  CMerchKLineNode hour = Empty(EKTBHour);
  hour.m_KLines.Add(Bar(At(14, 30), 10.f));
  ASSERT_EQ(hour.ProcessRealtimePrice(KStockDayStart, sessions, Quote(At(14, 40), 11.f)), 1u);
  ASSERT_EQ(hour.m_KLines.GetSize(), 2);
  EXPECT_EQ(hour.m_KLines[1].m_TimeCurrent.GetTime(), At(15, 0));
  ASSERT_EQ(hour.ProcessRealtimePrice(KStockDayStart, sessions, Quote(At(14, 50), 12.f)), 1u);
  EXPECT_EQ(hour.m_KLines.GetSize(), 2);
  EXPECT_FLOAT_EQ(hour.m_KLines[1].m_fPriceClose, 12.f);
}

// A day bar takes the quote's totals as they are: the second quote's 1500 replaces the 1000
// instead of making 2500. The stamp is the day's midnight, whatever the time of the quote.
TEST(ProcessRealtimePriceTest, DaySeriesAndNightSessions) {
  CMerchKLineNode day = Empty(EKTBDay);
  ASSERT_EQ(Feed(day, Quote(At(10, 0), 11.f, 10.f, 0)), 1u);  // the flag does not matter
  ASSERT_EQ(day.m_KLines.GetSize(), 1);
  EXPECT_EQ(day.m_KLines[0].m_TimeCurrent.GetTime(), KDayFlag);
  EXPECT_FLOAT_EQ(day.m_KLines[0].m_fVolume, 1000.f);
  CRealtimePrice later = Quote(At(11, 0), 12.f);
  later.m_fVolumeTotal = 1500.f;
  ASSERT_EQ(Feed(day, later), 1u);
  ASSERT_EQ(day.m_KLines.GetSize(), 1);
  EXPECT_FLOAT_EQ(day.m_KLines[0].m_fVolume, 1500.f);
  EXPECT_FLOAT_EQ(day.m_KLines[0].m_fPriceClose, 12.f);

  // a trading day that starts at 18:00 the evening before: 20:00 belongs to the next day
  CMerchKLineNode night = Empty(EKTBDay);
  night.m_KLines.Add(Bar(KDayFlag, 10.f));
  // A start of -360 minutes is 18:00 on the day before, so the next trading day has already begun
  // at 20:00. The day series takes the quote although it lies outside the session of 09:00 to
  // 14:59.
  ASSERT_EQ(night.ProcessRealtimePrice(-360, Sessions({{540, 899}}), Quote(At(20, 0), 11.f)), 1u);
  ASSERT_EQ(night.m_KLines.GetSize(), 2);
  EXPECT_EQ(night.m_KLines[1].m_TimeCurrent.GetTime(), KDayFlag + 86400);
}

// A month bar takes today's totals once: the same quote again, or an answered
// quote with no trade flag (after the close), leaves it as it is; a later
// quote replaces today's part; an answer of the bar brings it without today.
TEST(ProcessRealtimePriceTest, MonthSeries) {
  CMerchKLineNode month = Empty(EKTBMonth);
  month.m_KLines.Add(Bar(Gmt(2024, 3, 1), 10.f, 100.f));
  // i doubles as the trade flag, so the first pass goes without it and the second with it. Both
  // must leave the volume at 1100.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Feed(month, Quote(At(10, 0), 15.f, 10.f, i)), 1u);
    ASSERT_EQ(month.m_KLines.GetSize(), 1);
    EXPECT_FLOAT_EQ(month.m_KLines[0].m_fVolume, 100.f + 1000.f) << i;
    // The stored bar's own amount of 10 * 100 plus the quote's total of 10000 makes 11000.
    EXPECT_FLOAT_EQ(month.m_KLines[0].m_fAmount, 10.f * 100.f + 10000.f) << i;
    EXPECT_FLOAT_EQ(month.m_KLines[0].m_fPriceHigh, 20.f);
    EXPECT_FLOAT_EQ(month.m_KLines[0].m_fPriceClose, 15.f);
  }
  CRealtimePrice later = Quote(At(10, 5), 16.f);
  later.m_fVolumeTotal = 1500.f;
  ASSERT_EQ(Feed(month, later), 1u);
  // 1600 and not 2600: the 1000 counted for today before has to come out when the 1500 goes in.
  EXPECT_FLOAT_EQ(month.m_KLines[0].m_fVolume, 100.f + 1500.f);
  EXPECT_FLOAT_EQ(month.m_KLines[0].m_fPriceClose, 16.f);
  // the server's bar again (before today), then the quote: today once
  CMerchKLineNode answer = Empty(EKTBMonth);
  answer.m_KLines.Add(Bar(Gmt(2024, 3, 1), 10.f, 100.f));
  // The answer sets the bar back to 100 without today's part. The quote that follows is the same
  // as before, yet it has to count again, unlike the repeated quote in the loop above.
  ASSERT_EQ(month.ProcessKLindData(answer), 1u);
  ASSERT_EQ(Feed(month, later), 1u);
  EXPECT_FLOAT_EQ(month.m_KLines[0].m_fVolume, 100.f + 1500.f);
  // a quote of the next month opens a bar stamped with its day
  ASSERT_EQ(month.ProcessRealtimePrice(KStockDayStart, StockSessions(),
                                       Quote(Gmt(2024, 4, 2, 10, 0), 11.f, 10.f)),
            1u);
  ASSERT_EQ(month.m_KLines.GetSize(), 2);
  // The stamp is the day of the quote, not the first of the month, and nothing of the March volume
  // is carried over.
  EXPECT_EQ(month.m_KLines[1].m_TimeCurrent.GetTime(), Gmt(2024, 4, 2));
  EXPECT_FLOAT_EQ(month.m_KLines[1].m_fVolume, 1000.f);
}

// A refused quote must leave an empty series empty, whatever the period. The price of 25 lies
// above the day's high of 20.
TEST(ProcessRealtimePriceTest, RejectsImplausibleQuotes) {
  for (E_KLineTypeBase type : {EKTBMinute, EKTBDay, EKTB5Min, EKTBHour, EKTBMonth}) {
    CMerchKLineNode node = Empty(type);
    CRealtimePrice q = Quote(At(10, 0), 25.f);  // above the high
    EXPECT_EQ(Feed(node, q), 0u) << type;
    EXPECT_EQ(node.m_KLines.GetSize(), 0);
  }
  CMerchKLineNode minute = Empty(EKTBMinute);
  // Minute bars need the trade flag, while the day and month series above accept a quote without
  // it.
  EXPECT_EQ(Feed(minute, Quote(At(10, 0), 11.f, 1.f, 0)), 0u);  // no trade flag
  EXPECT_EQ(Feed(minute, Quote(At(8, 30), 11.f)), 0u);          // before the open
  // A node whose base type was not set takes no quotes.
  CMerchKLineNode none;
  EXPECT_EQ(Feed(none, Quote(At(10, 0), 11.f)), 0u);
}

TEST(ProcessRealtimePriceTest, KeepsTheNewest10000Bars) {
  CMerchKLineNode node = Empty(EKTBMinute);
  node.m_KLines.SetSize(10000);
  // 10000 minutes are a little under seven days, so starting 20 days back keeps these bars before
  // the quote and the times rising.
  const int64_t first = At(9, 30) - 20 * 86400;
  for (int i = 0; i < 10000; ++i) node.m_KLines[i] = Bar(first + i * 60, 10.f);
  ASSERT_EQ(Feed(node, Quote(At(10, 0), 11.f)), 1u);
  // One bar in, one bar out: the oldest leaves at the front, so index 0 now holds what was the
  // second bar, and the new one takes index 9999.
  ASSERT_EQ(node.m_KLines.GetSize(), 10000);
  EXPECT_EQ(node.m_KLines[0].m_TimeCurrent.GetTime(), first + 60);
  EXPECT_EQ(node.m_KLines[9999].m_TimeCurrent.GetTime(), At(10, 1));
}

}  // namespace
