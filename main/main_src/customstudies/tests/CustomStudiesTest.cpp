/*
 * Checks the study functions by feeding them small hand-made series whose results can be worked
 * out on paper. The plain tests wrap a series and three constants in a Block, whose info member
 * points into the Block's own buffers, call a static function on it and read the result vector.
 * The MerchTest fixture adds a breed, a market and a merch for the studies that need share capital
 * or stored bars. The chip tests build on one another: first the ruler size, then the spreading of
 * capital by single bars, and last the winner and cost figures read from that distribution.
 */
#include "CustomStudiesManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "Breed.h"
#include "FinanceData.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"

namespace {

// A block over one series argument X and three constants.
struct Block {
  // The info block keeps raw pointers into these vectors and into consts, so a Block must stay
  // where it was built: a copy would still point into the old one. Replacing bars means setting
  // info.pData again.
  std::vector<Kline> bars;
  std::vector<float> x, result;
  float consts[3] = {0, 0, 0};
  tagINPUT_INFO info;

  Block(std::vector<float> values, float n = 0, float m = 0, float t = 0) : x(std::move(values)) {
    bars.resize(x.size());
    // The value -99 marks a slot that was not written, which lets a test tell "untouched" from a
    // computed 0.
    result.assign(x.size(), -99.f);
    consts[0] = n, consts[1] = m, consts[2] = t;
    info.nNumData = static_cast<int>(x.size());
    info.pData = bars.data();
    info.aArg[0].pValue = x.data();
    // Argument 0 is the series, so constant k goes to argument k + 1: N is argument 1, M is 2 and
    // T is 3.
    for (int k = 0; k < 3; ++k) info.aArg[k + 1] = {1, &consts[k]};
    info.nFirst = 0;
    // The last bar is inclusive: five values give nFirst 0 and nLast 4.
    info.nLast = info.nNumData - 1;
    info.pResult = result.data();
  }
};

// The count runs back from a bar and stops at the first value that is not strictly beyond. In 1,
// 2, 3, 3, 4 the second 3 meets an equal value at once and gets 0, though 1 and 2 are lower; the
// final 4 passes four lower values. For lows, the 3 in 5, 4, 4, 3 passes three higher ones.
TEST(CustomStudiesTest, TopAndLowRangeCountTheValuesStrictlyBeyond) {
  Block b({1, 2, 3, 3, 4});
  CCustomStudiesManager::GetTopRange(&b.info);
  EXPECT_EQ(b.result, (std::vector<float>{0, 1, 2, 0, 4}));
  Block l({5, 4, 4, 3, 6});
  CCustomStudiesManager::GetLowRange(&l.info);
  EXPECT_EQ(l.result, (std::vector<float>{0, 1, 0, 3, 0}));
  // a bad range or no bars touches nothing
  Block e({1, 2});
  e.info.nFirst = 1, e.info.nLast = 0;
  CCustomStudiesManager::GetTopRange(&e.info);
  e.info.pData = nullptr, e.info.nFirst = 0, e.info.nLast = 1;
  CCustomStudiesManager::GetTopRange(&e.info);
  EXPECT_EQ(e.result, (std::vector<float>{-99, -99}));
  CCustomStudiesManager::GetTopRange(nullptr);
}

// The candidates are M bars going back from bar i - N, and T picks the T-th largest or smallest of
// them. For bar 10 with N = 2 and M = 3 they are bars 8, 7 and 6 with the values 3, 6 and 5, so
// the high is 6 and its distance is 10 - 7 = 3 bars.
TEST(CustomStudiesTest, FindHighAndLowPickTheTthCandidateNBack) {
  //                      0  1  2  3  4  5  6  7  8  9  10
  const std::vector<float> v{9, 1, 7, 2, 5, 5, 5, 6, 3, 8, 0};
  struct Case {
    bool high, bars;
    float n, m, t;
    float at10;
  } cases[] = {
      {true, false, 2, 3, 1, 6},   // bars 8, 7, 6: the largest
      {true, false, 2, 3, 9, 3},   // T beyond the candidates: the smallest of them
      {false, false, 2, 3, 1, 3},  // the smallest
      {true, true, 2, 3, 1, 3},    // bar 7 is 3 bars back
      {true, true, 4, 2, 1, 5},    // bars 6 and 5 hold 5: the older one
      {false, true, 4, 2, 1, 4},   // the same two for lows: the newer one
      {true, false, 2, 0, 1, 0},   // no candidates
      {true, false, 2, 3, 0, 0},   // T of 0
      {true, false, -2, 3, 1, 8},  // a negative N starts at the bar itself: bars 10, 9, 8
  };
  for (const Case& c : cases) {
    Block b(v, c.n, c.m, c.t);
    c.bars ? CCustomStudiesManager::GetFindHighOrLowBars(&b.info, c.high)
           : CCustomStudiesManager::GetFindHighOrLow(&b.info, c.high);
    EXPECT_EQ(b.result[10], c.at10) << c.high << c.bars << c.n << c.m << c.t;
  }
  // with N = 5 bar 10 has i - 2N = 0: it and every bar below get 0
  Block z(v, 5, 3, 1);
  CCustomStudiesManager::GetFindHighOrLow(&z.info, true);
  EXPECT_EQ(z.result, std::vector<float>(11, 0.f));
  // a missing argument: nothing written; negative N, M and T stay bounded
  Block m(v, 2, 3, 1);
  m.info.aArg[3].pValue = nullptr;
  CCustomStudiesManager::GetFindHighOrLow(&m.info, true);
  EXPECT_EQ(m.result[10], -99.f);
  Block neg(v, -3, -1, -2);
  CCustomStudiesManager::GetFindHighOrLowBars(&neg.info, false);
  EXPECT_EQ(neg.result[10], 0.f);
}

// A period is broken down into a stored base series and a multiple: 120 minutes are 2 x 60, 25
// minutes are 5 x 5 and 7 minutes are 7 x 1. A user period of zero or less, or an unknown one,
// returns 0 but still sets the outputs to day, month type and multiple 1.
TEST(CustomStudiesTest, PeriodMappingOfTheSeriesFunctions) {
  struct Case {
    E_NodeTimeInterval period;
    long minutes, days;
    unsigned long ok;
    E_NodeTimeInterval base;
    E_KLineTypeBase type;
    long multiple;
  } cases[] = {
      {ENTIMinuteUser, 120, 0, 1, ENTI60Min, EKTBHour, 2},
      {ENTIMinuteUser, 25, 0, 1, ENTI5Min, EKTB5Min, 5},
      {ENTIMinuteUser, 7, 0, 1, ENTIMinute, EKTBMinute, 7},
      {ENTIMinuteUser, 0, 0, 0, ENTIDay, EKTBMonth, 1},
      {ENTIDayUser, 0, 3, 1, ENTIDay, EKTBDay, 3},
      {ENTIDayUser, 0, -1, 0, ENTIDay, EKTBMonth, 1},
      {ENTIWeek, 0, 0, 1, ENTIDay, EKTBDay, 6},
      {ENTI30Min, 0, 0, 1, ENTI5Min, EKTB5Min, 6},
      {ENTIYear, 0, 0, 1, ENTIMonth, EKTBMonth, 12},
      {static_cast<E_NodeTimeInterval>(12), 0, 0, 0, ENTIDay, EKTBMonth, 1},
  };
  for (const Case& c : cases) {
    // The base and the multiple start at values that no case expects, so a call that left them
    // unwritten would fail the comparison.
    E_NodeTimeInterval base = ENTIQuarter;
    E_KLineTypeBase type = EKTBMonth;
    long multiple = 99;
    EXPECT_EQ(CCustomStudiesManager::GetTimeIntervalInfo(c.minutes, c.days, c.period, base, type, multiple), c.ok);
    EXPECT_EQ(base, c.base) << c.period;
    EXPECT_EQ(type, c.type) << c.period;
    EXPECT_EQ(multiple, c.multiple) << c.period;
  }
}

// The fields are built in the order of their declaration, and market takes breed while merch takes
// market, so breed, market and merch must stay declared in this order.
class MerchTest : public ::testing::Test {
 protected:
  MerchTest() : market(breed), merch(market) {
    delete merch.m_pFinanceDataNew;  // a merch without finance data
    // The pointer must be cleared after the delete, because SetCapital deletes it again before it
    // installs new data; deleting null does nothing.
    merch.m_pFinanceDataNew = nullptr;
  }
  void SetCapital(float circulating, float total = 0) {
    delete merch.m_pFinanceDataNew;
    merch.m_pFinanceDataNew = new CFinanceDataNew();
    merch.m_pFinanceDataNew->m_fCirculatingShares = circulating;
    merch.m_pFinanceDataNew->m_fTotalShares = total;
  }
  CKLine Bar(int64_t t, float close) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = close;
    return k;
  }
  CBreed breed;
  CMarket market;
  CMerch merch;
};

TEST_F(MerchTest, CapitalIndustryAndSeriesOfAMerch) {
  EXPECT_EQ(CCustomStudiesManager::GetCapital(&merch), 0.f);
  EXPECT_EQ(CCustomStudiesManager::GetTotalCapital(nullptr), 0.f);
  SetCapital(3e6f, 8e6f);
  EXPECT_EQ(CCustomStudiesManager::GetCapital(&merch), 3e6f);
  EXPECT_EQ(CCustomStudiesManager::GetTotalCapital(&merch), 8e6f);
  EXPECT_EQ(CCustomStudiesManager::GetHyzsCode(nullptr), 0);
  // No merch at all gives 0, while a merch that belongs to no industry block gives -1, so the two
  // cases stay distinguishable.
  EXPECT_EQ(CCustomStudiesManager::GetHyzsCode(&merch), -1);  // in no industry block

  CArray<CKLine> out;
  // A bar already in the output shows both behaviours: a missing base series leaves it there, and
  // a successful call replaces it, giving 3 bars and not 4.
  out.Add(Bar(1, 9.f));
  CCustomStudiesManager cs;
  cs.GetExpData(&merch, 0, 0, ENTI15Min, &out);  // no five-minute series: untouched
  ASSERT_EQ(out.GetSize(), 1);
  auto* day = new CMerchKLineNode();
  day->m_eKLineTypeBase = EKTBDay;
  // The factor 86400 is the number of seconds in a day, so the bars fall on three consecutive days
  // with closes 10, 11 and 12.
  for (int i = 0; i < 3; ++i) day->m_KLines.Add(Bar(86400LL * (20000 + i), 10.f + i));
  merch.m_aKLinesForMerch.Add(day);
  cs.GetExpData(&merch, 0, 0, ENTIDay, &out);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_EQ(out[2].m_fPriceClose, 12.f);
  cs.GetExpData(&merch, 0, 3, ENTIDayUser, &out);
  // The three-day result is compared with a direct merge of the same bars, so the test does not
  // depend on how the merge groups its days.
  CArray<CKLine> merged;
  CMerchKLineNode::CombinDayN(day->m_KLines, 3, merged);
  ASSERT_EQ(out.GetSize(), merged.GetSize());
  EXPECT_EQ(out[out.GetSize() - 1], merged[merged.GetSize() - 1]);
}

TEST(CustomStudiesTest, RulerAndRangeOfTheDistribution) {
  float step = 0;
  // Both expected sizes equal the price range times the step plus 10: 3 x 100 + 10 = 310 and 20 x
  // 20 + 10 = 410. The wider range gets the coarser step.
  EXPECT_EQ(CCustomStudiesManager::GetRuler(8.f, 5.f, step), 310);
  EXPECT_EQ(step, 100.f);
  EXPECT_EQ(CCustomStudiesManager::GetRuler(25.f, 5.f, step), 410);
  EXPECT_EQ(step, 20.f);
  std::vector<Kline> bars(2);
  bars[0].high = 3e5f, bars[0].low = 0.f, bars[1].high = 7.f, bars[1].low = 6.f;
  float hi = 0, lo = 9e7f;
  CCustomStudiesManager::GetMaxMin(bars.data(), 2, hi, lo);
  // The extremes are clamped: a high of 300000 is cut to 200000 and a low of 0 is raised to 0.001.
  EXPECT_EQ(hi, 200000.f);
  EXPECT_EQ(lo, 0.001f);
}

// Bars of a chip test: price range 5..8 (step 100).
std::vector<Kline> ChipBars() {
  std::vector<Kline> b(4);
  auto set = [&](int i, float lo, float hi, float vol) { b[i].low = lo, b[i].high = hi, b[i].vol = vol; };
  set(0, 5.f, 6.f, 100.f);
  set(1, 6.f, 6.f, 50.f);  // covers less than a slot: no change
  set(2, 7.f, 8.f, 200.f);
  set(3, 7.f, 8.f, 1000.f);  // the whole capital: replaces the distribution
  return b;
}

TEST_F(MerchTest, FirstBarSpreadsTheCapitalAndAFullTurnoverReplacesIt) {
  std::vector<Kline> b = ChipBars();
  float step = 0;
  const int e = CCustomStudiesManager::GetRuler(8.f, 5.f, step);
  std::vector<float> slots(static_cast<size_t>(e), 0.f);
  // Bar 0 spreads the whole capital, not its volume of 100: 1000 over the 100 slots from 5 to 6
  // gives 10 in each.
  CCustomStudiesManager::GetMoveCBPerFoot(&b[0], slots.data(), 1000.f, 8.f, 5.f, 0, 1.f);
  float sum = 0;
  for (int j = 0; j < 100; ++j) EXPECT_NEAR(slots[static_cast<size_t>(j)], 10.f, 1e-3f);
  for (float s : slots) sum += s;
  EXPECT_NEAR(sum, 1000.f, 1e-2f);
  const std::vector<float> before = slots;
  CCustomStudiesManager::GetMoveCBPerFoot(&b[1], slots.data(), 1000.f, 8.f, 5.f, 1, 1.f);
  EXPECT_EQ(slots, before);
  // Volume equals capital here, so the old holdings are emptied completely and the 1000 goes to
  // the 100 slots from 7 to 8. Slot 250 stands for 5 + 250 / 100 = 7.50 and gets 10.
  CCustomStudiesManager::GetMoveCBPerFoot(&b[3], slots.data(), 1000.f, 8.f, 5.f, 3, 1.f);
  for (int j = 0; j < 200; ++j) EXPECT_EQ(slots[static_cast<size_t>(j)], 0.f);
  EXPECT_NEAR(slots[250], 10.f, 1e-3f);
}

// Bar 2 turns over 200 of 1000, so the old slots shrink from 10 to 8 and the slots from 7 to 8 get
// 2 each. Function 21 gives the share above X, 44 the share below it. The average cost is 0.8 x
// 5.495 + 0.2 x 7.495 = 5.895.
TEST_F(MerchTest, WinnerCostAndWinnerType) {
  market.m_MarketInfo.m_iMarketType = 4;  // capital not divided by 100
  SetCapital(1000.f);
  std::vector<Kline> b = ChipBars();
  b.resize(3);  // 5..6 holds 1000 then 200 move to 7..8
  struct Case {
    int fn;
    float x;
    float last;
  } cases[] = {
      {21, 9.f, 0.f},                                        // above the highest high: 0
      {21, 4.f, 1.f},                                        // below the lowest low: 1
      {44, 9.f, 1.f},     {44, 4.f, 0.f}, {21, 6.5f, 0.2f},  // the 200 that moved above 6.5
      {45, 50.f, 5.625f},  // half of 1000: 500 of the 800 left in 5..6 (8 per slot) reached at slot 62
      {46, 3.f, 5.895f},   // average cost: 800 at 5.00-5.99 and 200 at 7.00-7.99 (mean 5.495 and 7.495)
      {46, 1.f, 5.f},      // the highest peak: the first slot of 5..6 (8 each against 2)
  };
  for (const Case& c : cases) {
    Block blk(std::vector<float>(b.size(), c.x));
    blk.bars = b;
    // Assigning the bars can move the vector's storage, so the pointer in the block is set again
    // before the call.
    blk.info.pData = blk.bars.data();
    CCustomStudiesManager cs;
    EXPECT_EQ(cs.WinnerFun(&blk.info, &merch, c.fn), 1);
    EXPECT_EQ(blk.info.nValidFirst, 0) << c.fn;
    EXPECT_EQ(blk.info.nValidLast, 2) << c.fn;
    // The tolerance of 0.01 is the width of one price slot at step 100.
    EXPECT_NEAR(blk.result[2], c.last, 0.01f) << c.fn << " " << c.x;
  }
}

TEST_F(MerchTest, WinnerWithoutDataGivesNoneAndZeroCapitalZeros) {
  std::vector<Kline> b = ChipBars();
  Block blk(std::vector<float>(b.size(), 4.f));
  blk.bars = b;
  blk.info.pData = blk.bars.data();
  CCustomStudiesManager cs;
  EXPECT_EQ(cs.WinnerFun(&blk.info, &merch, 21), 1);  // no finance data
  // A valid range from -1 to the last bar is how the function reports that there is no result.
  EXPECT_EQ(blk.info.nValidFirst, -1);
  EXPECT_EQ(blk.info.nValidLast, 3);
  SetCapital(0.f);
  blk.info.nFirst = 1;
  cs.WinnerFun(&blk.info, &merch, 21);
  EXPECT_EQ(blk.info.nValidFirst, 1);
  // Zero capital is not an error: the range starts at nFirst, and the test expects zeros in the
  // four slots, slot 0 before nFirst included.
  EXPECT_EQ(blk.result, std::vector<float>(4, 0.f));
  *merch.m_pFinanceDataNew = CFinanceDataNew();
  merch.m_pFinanceDataNew->m_fCirculatingShares = 100000.f;
  // The new contents have the same length, so the vector keeps its buffer and the argument pointer
  // in the block stays valid.
  blk.x.assign(4, 4.f);  // WINNERTYPE(4): no result
  cs.WinnerFun(&blk.info, &merch, 46);
  EXPECT_EQ(blk.info.nValidFirst, -1);
  blk.info.pData = nullptr;
  cs.WinnerFun(&blk.info, &merch, 21);
  EXPECT_EQ(blk.info.nValidFirst, -1);
  EXPECT_EQ(blk.info.nValidLast, 3);
}

}  // namespace
