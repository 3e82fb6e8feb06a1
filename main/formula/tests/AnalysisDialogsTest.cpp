// The range dialogs' figures: the interval statistics of a K-line range, the
// range a date change makes, the back test's trades and phases, and the
// trend interval's tick statistics, big-trade order and threshold file.
#include <filesystem>
#include <fstream>

#include "AnalysisRange.h"
#include "DlgKLineInteval.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "DlgKLineQuant.h"
#include "DlgTrendInterval.h"
#include "FormulaTestSupport.h"

namespace {

using formulatest::FormulaTest;

// Builds one bar; the prices go in as open, high, low, close, and t is in seconds.
CKLine Bar(int64_t t, float open, float high, float low, float close, float volume, float amount) {
  CKLine k;
  k.m_TimeCurrent = CGmtTime(t);
  k.m_fPriceOpen = open;
  k.m_fPriceHigh = high;
  k.m_fPriceLow = low;
  k.m_fPriceClose = close;
  k.m_fVolume = volume;
  k.m_fAmount = amount;
  return k;
}

constexpr int64_t kDay = 86400, kMonday = 1767571200;  // 2026-01-05 00:00 GMT

using AnalysisDialogsTest = FormulaTest;

// The first half checks the members without a window, the second reads the dialog's controls, and
// the last part uses the first dialog again with an empty bar.
TEST_F(AnalysisDialogsTest, TheIntervalFiguresOfARange) {
  CDlgKLineInteval one;
  CArray<CKLine> bars;
  bars.Add(Bar(kMonday, 10.f, 11.f, 9.5f, 10.5f, 2000.f, 21000.f));
  one.SetIntervalData(nullptr, nullptr, ENTIDay, 1, 1000000.f, 10.f, bars);
  one.CalcStatistics();
  EXPECT_EQ(one.m_fOpen, 10.f);
  EXPECT_EQ(one.m_fClose, 10.5f);
  EXPECT_EQ(one.m_fHigh, 11.f);
  EXPECT_EQ(one.m_fLow, 9.5f);
  EXPECT_EQ(one.m_StrCount, u"1");
  EXPECT_EQ(one.m_StrChange, u"0.50(5.00%)");
  // The amplitude is measured against the low: 1.5 / 9.5 = 15.79%. Against 10 it would be 15.00%.
  EXPECT_EQ(one.m_StrAmplitude, u"1.50(15.79%)");
  // 2000 traded out of the 1000000 passed in gives 0.20%.
  EXPECT_EQ(one.m_StrTurnover, u"0.20%");
  EXPECT_TRUE(one.m_bAverageShown);
  // Amount over volume: 21000 / 2000 = 10.5. It equals the close by choice of numbers, not by
  // rule.
  EXPECT_FLOAT_EQ(one.m_fAverage, 10.5f);
  // the prices in one format with the merch's decimals (two without a merch)
  CBreed breed;
  CMarket market(breed);
  CMerch three(market);
  three.m_iSaveDec = 3;
  for (CMerch* merch : {static_cast<CMerch*>(nullptr), &three}) {
    CDlgKLineInteval shown;
    shown.SetIntervalData(nullptr, merch, ENTIDay, 1, 1000000.f, 10.f, bars);
    ASSERT_TRUE(shown.Create(CDlgKLineInteval::IDD, nullptr));
    // The window exists by now, so the figures reach the controls, where the number of decimals
    // can be read.
    shown.CalcStatistics();
    CString open, high, low, close, average, change;
    shown.GetDlgItemText(1213, open);
    shown.GetDlgItemText(1214, high);
    shown.GetDlgItemText(1215, low);
    shown.GetDlgItemText(1216, close);
    shown.GetDlgItemText(1219, average);
    shown.GetDlgItemText(1220, change);
    if (merch) {
      EXPECT_EQ(open, u"10.000");
      EXPECT_EQ(high, u"11.000");
      EXPECT_EQ(low, u"9.500");
      EXPECT_EQ(close, u"10.500");
      EXPECT_EQ(average, u"10.500");
      // The merch's decimals apply to the price part; the percentage keeps two.
      EXPECT_EQ(change, u"0.500(5.00%)");
    } else {
      EXPECT_EQ(open, u"10.00");
      EXPECT_EQ(high, u"11.00");
      EXPECT_EQ(low, u"9.50");
      EXPECT_EQ(close, u"10.50");
      EXPECT_EQ(average, u"10.50");
      EXPECT_EQ(change, u"0.50(5.00%)");
    }
    // The window is closed while its dialog object still exists, since that object ends with the
    // loop body.
    shown.DestroyWindow();
  }

  // a range without volume, low or reference shows those fields empty, not
  // the figures of the range shown before
  CArray<CKLine> dead;
  dead.Add(Bar(kMonday + kDay, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
  one.SetIntervalData(nullptr, nullptr, ENTIDay, 1, 0.f, 0.f, dead);
  one.CalcStatistics();
  EXPECT_FALSE(one.m_bAverageShown);
  EXPECT_EQ(one.m_StrAmplitude, u"");
  EXPECT_EQ(one.m_StrChange, u"");
  EXPECT_EQ(one.m_StrTurnover, u"");
  // A volume of zero shows a dash, unlike the other figures, which stay empty.
  EXPECT_EQ(one.m_StrVolume, u"-");
}

TEST_F(AnalysisDialogsTest, ADateChangeFindsTheRangeInTheDirectionItMoved) {
  // bars on Monday, Wednesday, Friday
  CArray<CKLine> bars;
  for (int d : {0, 2, 4}) bars.Add(Bar(kMonday + d * kDay, 10, 11, 9, 10, 100, 1000));
  struct Case {
    bool startChanged;
    int prevStart, prevEnd, start, end;  // days after Monday
    // iStart and iEnd are indexes into the three bars; shownStart and shownEnd are again days
    // after Monday. In the first case the start moves to Tuesday and finds bar 1, Wednesday, yet
    // the date shown stays Tuesday.
    int iStart, iEnd, shownStart, shownEnd;
  };
  const Case cases[] = {
      {true, 0, 4, 1, 4, 1, 2, 1, 4},   // later onto a gap: the next bar
      {true, 2, 4, 1, 4, 0, 2, 1, 4},   // earlier onto a gap: the bar before
      {true, 0, 2, 3, 2, 1, 1, 2, 2},   // start past the end: the end's date
      {false, 0, 4, 0, 3, 0, 1, 0, 3},  // end earlier onto a gap: the bar before
      {true, 0, 4, 5, 6, 0, 2, 0, 4},   // nothing after: the whole series
  };
  for (const Case& c : cases) {
    // FindRange takes this in and out: the old dates tell the direction of the move, and start and
    // end may come back changed, as when the start passes the end.
    analysisrange::T_RangeFind r;
    r.prevStart = CTime(kMonday + c.prevStart * kDay);
    r.prevEnd = CTime(kMonday + c.prevEnd * kDay);
    r.start = CTime(kMonday + c.start * kDay);
    r.end = CTime(kMonday + c.end * kDay);
    analysisrange::FindRange(bars, c.startChanged, r);
    EXPECT_EQ(r.iStart, c.iStart) << c.start;
    EXPECT_EQ(r.iEnd, c.iEnd) << c.end;
    EXPECT_EQ(r.start.GetTime(), kMonday + c.shownStart * kDay) << c.start;
    EXPECT_EQ(r.end.GetTime(), kMonday + c.shownEnd * kDay) << c.end;
  }
  EXPECT_TRUE(analysisrange::IsMinuteCycle(ENTI5Min));
  EXPECT_FALSE(analysisrange::IsMinuteCycle(12));
}

// Kind 2 is a buy and kind 1 a sell. A buy followed by a sell makes a rise trade, a sell followed
// by a buy a fall trade. A gain of exactly 3% still counts as oscillation, 3.1% as a rise, and a
// loss of 5% enters the sum as -3%. In a run of buys the first price counts: 10 to 11 is 10%,
// where 10.2 would give 7.84%.
TEST_F(AnalysisDialogsTest, TheBackTestSortsTradesIntoPhases) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> signals;  // (kind, price)
    size_t rise, fall, osc;
    const char16_t* riseMax;
    const char16_t* rate;
    const char16_t* oscSum;
    const char16_t* fallMax;
  };
  const Case cases[] = {
      {"one signal", {{2, 10.f}}, 0, 0, 0, u"0.00%", u"0.00%", u"0.00%", u"0.00%"},
      {"+3 % oscillates", {{2, 10.f}, {1, 10.3f}}, 0, 0, 1, u"0.00%", u"0.00%", u"3.00%", u"0.00%"},
      {"+3.1 % rises", {{2, 10.f}, {1, 10.31f}}, 1, 0, 0, u"3.10%", u"100%", u"0.00%", u"0.00%"},
      {"-5 % counts -3 %", {{2, 10.f}, {1, 9.5f}}, 0, 0, 1, u"0.00%", u"0.00%", u"-3.00%", u"0.00%"},
      {"a 4 % fall after a sell", {{1, 10.f}, {2, 9.6f}}, 0, 1, 0, u"0.00%", u"0.00%", u"0.00%", u"4.00%"},
      {"buys at 1 and 2, sell at 5", {{2, 10.f}, {2, 10.2f}, {1, 11.f}}, 1, 0, 0, u"10.00%", u"100%", u"0.00%",
       u"0.00%"},
      {"a last buy closes its run", {{2, 10.f}, {2, 11.f}}, 1, 0, 0, u"10.00%", u"100%", u"0.00%", u"0.00%"},
  };
  for (const Case& c : cases) {
    CDlgKLineQuant dlg;
    CArray<CKLine> bars;
    for (size_t i = 0; i < 6; ++i) bars.Add(Bar(kMonday + int64_t(i) * kDay, 10, 11, 9, 10, 100, 1000));
    dlg.SetQuantData(nullptr, nullptr, ENTIDay, 1, 0, 6, bars);
    int day = 0;
    // Signals lie one day apart. The time is held in an int, and kMonday plus a few days is still
    // below 2147483647.
    for (auto [kind, price] : c.signals) dlg.m_aSignals.push_back({kind, int(kMonday + day++ * kDay), price});
    dlg.CalcFallTrades();
    dlg.CalcRiseTrades();
    // The summary strings are read after both trade passes have filled their lists.
    dlg.CalcSummary();
    EXPECT_EQ(dlg.m_aRise.size(), c.rise) << c.what;
    EXPECT_EQ(dlg.m_aFall.size(), c.fall) << c.what;
    EXPECT_EQ(dlg.m_aOscillate.size(), c.osc) << c.what;
    EXPECT_EQ(dlg.m_StrRiseMax, c.riseMax) << c.what;
    EXPECT_EQ(dlg.m_StrRiseRate, c.rate) << c.what;
    EXPECT_EQ(dlg.m_StrOscSum, c.oscSum) << c.what;
    EXPECT_EQ(dlg.m_StrFallMax, c.fallMax) << c.what;
  }
  // the trade of buys at bars 1 and 2 and a sell at bar 5 spans bars 1 to 5
  CDlgKLineQuant dlg;
  dlg.m_aSignals = {{2, 100, 10.f}, {2, 200, 10.5f}, {1, 500, 11.f}};
  // No bars are set here: the signals alone are enough to form a trade. Its gain of 10% is above
  // 3%, so it lands among the rises.
  dlg.CalcRiseTrades();
  ASSERT_EQ(dlg.m_aRise.size(), 1u);
  EXPECT_EQ(dlg.m_aRise[0].iStartTime, 100);
  EXPECT_EQ(dlg.m_aRise[0].iEndTime, 500);
}

// Direction 2 is a buy, 1 a sell and 0 neutral, as the counts in the tests below show.
CTick Tick(int64_t t, float price, float volume, int direction) {
  CTick k;
  k.m_TimeCurrent = CMsTime(CGmtTime(t), 0);
  k.m_fPriceNew = price;
  k.m_fVolume = volume;
  k.m_eTradeDirection = direction;
  return k;
}

TEST_F(AnalysisDialogsTest, TheTrendIntervalCountsBigAndSmallTradesByDirection) {
  CDlgTrendInterval dlg;
  dlg.m_iThreshold = 500;
  const int64_t t = kMonday + 2 * 3600;
  dlg.m_aTicks.Add(Tick(t, 10.f, 500.f, 2));  // exactly the threshold: big
  dlg.m_aTicks.Add(Tick(t + 3, 10.f, 499.f, 2));
  dlg.m_aTicks.Add(Tick(t + 6, 9.9f, 800.f, 1));
  dlg.m_aTicks.Add(Tick(t + 9, 9.9f, 700.f, 0));  // neutral: never big or small
  dlg.CalcStatistics();
  const T_IntervalStatistics& s = dlg.m_Stat;
  EXPECT_EQ(s.iBigBuyCount, 1);
  EXPECT_EQ(s.iSmallBuyCount, 1);
  EXPECT_EQ(s.iBigSellCount, 1);
  EXPECT_EQ(s.iBigCount, 2);
  EXPECT_EQ(s.iSmallCount, 1);
  EXPECT_EQ(s.iNeutralCount, 1);
  // All volume goes into the divisor, neutral trades included: 500 + 499 + 800 + 700 = 2499.
  EXPECT_FLOAT_EQ(s.fNeutralShare, 700.f / 2499.f);
  // Outer volume is the sum of the buys, 500 + 499, and inner volume that of the sells; the
  // neutral 700 is in neither.
  EXPECT_FLOAT_EQ(s.fOuterVolume, 999.f);
  EXPECT_FLOAT_EQ(s.fInnerVolume, 800.f);
  ASSERT_EQ(s.mapPrices.size(), 2u);
  EXPECT_EQ(s.mapPrices.begin()->first, 9.9f);  // the lowest price first
  // Both buys were made at 10, so their volumes add up at that price.
  EXPECT_FLOAT_EQ(s.fMaxBuyAtPrice, 999.f);

  // ticks without volume give no shares instead of dividing by zero
  dlg.m_aTicks.RemoveAll();
  dlg.m_aTicks.Add(Tick(t, 10.f, 0.f, 2));
  // Running it again on the same dialog also shows that the earlier shares are replaced, not kept.
  dlg.CalcStatistics();
  EXPECT_EQ(dlg.m_Stat.fBigBuyShare, 0.f);
  EXPECT_EQ(dlg.m_Stat.fSmallBuyShare, 0.f);
  EXPECT_EQ(dlg.m_Stat.fNeutralShare, 0.f);
}

TEST_F(AnalysisDialogsTest, TheTrendIntervalShowsEveryPriceInTheMerchsDecimals) {
  CBreed breed;
  CMarket market(breed);
  CMerch three(market);
  three.m_iSaveDec = 3;
  struct Case {
    CMerch* merch;
    const char16_t *open, *high, *low, *close, *average, *change, *amplitude;
  };
  const Case cases[] = {
      {nullptr, u"40.80", u"41.50", u"40.50", u"41.00", u"40.90", u"1.00(2.50%)", u"1.00(2.47%)"},
      {&three, u"40.800", u"41.500", u"40.500", u"41.000", u"40.900", u"1.000(2.50%)", u"1.000(2.47%)"},
  };
  const int64_t open = kMonday + 9 * 3600 + 30 * 60;
  for (const Case& k : cases) {
    CDlgTrendInterval dlg;
    dlg.m_pMerch = k.merch;
    dlg.m_bRequestDue = 0;  // the ticks are given
    // The change is measured from this price, 41 - 40 = 1.00 or 2.50%, and the amplitude from the
    // low, 1.00 / 40.5 = 2.47%. Taking the wrong base would show in the percentage.
    dlg.m_fRefPrice = 40.f;
    // Open comes from the first bar and close from the last; high and low are the extremes of
    // both. The average is (4080 + 4100) / 200 = 40.9.
    dlg.m_aKLines.Add(Bar(open, 40.8f, 41.2f, 40.5f, 40.9f, 100.f, 4080.f));
    dlg.m_aKLines.Add(Bar(open + 60, 40.9f, 41.5f, 40.6f, 41.f, 100.f, 4100.f));
    dlg.m_aTicks.Add(Tick(open, 40.8f, 100.f, 2));
    dlg.m_aTicks.Add(Tick(open + 60, 41.f, 100.f, 1));
    ASSERT_TRUE(dlg.Create(CDlgTrendInterval::IDD, nullptr));
    // The radio button is set before ShowPage, so that the page shown is the one with the
    // statistics.
    dlg.CheckRadioButton(CDlgTrendInterval::kIdStats, CDlgTrendInterval::kIdDistribution, CDlgTrendInterval::kIdStats);
    dlg.ShowPage(true);
    auto text = [&](int id) {
      CString s;
      dlg.GetDlgItemText(id, s);
      return s;
    };
    const char* which = k.merch ? "three decimals" : "no merch";
    EXPECT_EQ(text(1213), CString(k.open)) << which;
    EXPECT_EQ(text(1214), CString(k.high)) << which;
    EXPECT_EQ(text(1215), CString(k.low)) << which;
    EXPECT_EQ(text(1216), CString(k.close)) << which;
    EXPECT_EQ(text(1219), CString(k.average)) << which;
    EXPECT_EQ(text(1220), CString(k.change)) << which;
    EXPECT_EQ(text(1221), CString(k.amplitude)) << which;
    dlg.DestroyWindow();
  }
}

TEST_F(AnalysisDialogsTest, TheBigTradeListShowsMarketTimesAndSortsByPrice) {
  CDlgTrendInterval dlg;
  const int64_t evening = kMonday + 14 * 3600 + 30 * 60;  // 14:30 at the market
  dlg.m_aTicks.Add(Tick(evening, 10.2f, 900.f, 2));
  dlg.m_aTicks.Add(Tick(evening - 60, 10.1f, 800.f, 1));
  // A neutral trade of this size gets a row, although the statistics count neutral trades as
  // neither big nor small.
  dlg.m_aTicks.Add(Tick(evening - 120, 10.1f, 700.f, 0));
  dlg.m_aTicks.Add(Tick(evening - 180, 10.3f, 100.f, 2));  // below the threshold: no row
  ASSERT_TRUE(dlg.Create(CDlgTrendInterval::IDD, nullptr));
  dlg.CheckRadioButton(CDlgTrendInterval::kIdStats, CDlgTrendInterval::kIdDistribution, CDlgTrendInterval::kIdBig);
  dlg.ShowPage(true);
  ASSERT_EQ(dlg.m_List.GetItemCount(), 3);
  // newest first, at the market's own time
  EXPECT_EQ(dlg.m_List.GetItemText(0, 3), u"01/05 14:30");
  EXPECT_EQ(dlg.m_List.GetItemText(0, 0), u"主买");
  // The last row is the oldest trade that is listed, two minutes before the first.
  EXPECT_EQ(dlg.m_List.GetItemText(2, 0), u"中性");
  // the price header once: ascending (equal prices keep their order), again: descending
  dlg.SortByColumn(1);
  EXPECT_EQ(dlg.m_List.GetItemText(0, 1), u"10.10");
  // The trade at 10.30 has no row, so 10.20 is the highest price in the list.
  EXPECT_EQ(dlg.m_List.GetItemText(2, 1), u"10.20");
  // The same column again turns the order round; the state is kept in the dialog between the
  // calls.
  dlg.SortByColumn(1);
  EXPECT_EQ(dlg.m_List.GetItemText(0, 1), u"10.20");
  dlg.DestroyWindow();
}

TEST_F(AnalysisDialogsTest, MinuteRangesShowTheirTimesAndDayRangesTheirDates) {
  CArray<CKLine> bars;
  // 34200 seconds is 9:30 in the morning, so the bar has a time of day that a minute range can
  // show.
  bars.Add(Bar(kMonday + 34200, 10.f, 11.f, 9.f, 10.f, 100.f, 1000.f));
  for (int cycle : {int(ENTI5Min), int(ENTIDay), 12}) {
    CDlgKLineInteval dlg;
    dlg.SetIntervalData(nullptr, nullptr, static_cast<E_NodeTimeInterval>(cycle), 1, 0.f, 0.f, bars);
    ASSERT_TRUE(dlg.Create(CDlgKLineInteval::IDD, nullptr));
    const bool minute = cycle == ENTI5Min;
    // The style bit is read because it belongs to the control alone; IsWindowVisible would also
    // depend on the dialog being on screen.
    EXPECT_EQ((dlg.GetDlgItem(CDlgKLineInteval::kIdStartText)->GetStyle() & WS_VISIBLE) != 0, minute) << cycle;
    EXPECT_EQ((dlg.GetDlgItem(CDlgKLineInteval::kIdStartDate)->GetStyle() & WS_VISIBLE) != 0, !minute) << cycle;
    // a cycle without a base type (or without a merch) moves nothing
    dlg.OnDateChanged(true);
    // Without a merch the date change has nothing to load from, and the bar passed in must still
    // be there.
    EXPECT_EQ(dlg.m_aKLines.GetSize(), 1);
    dlg.DestroyWindow();
  }
}

}  // namespace
