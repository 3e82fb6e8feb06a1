// Today's bar and the newest bar of the K-line against the market the quote
// server plays: a chart opened between two trades or after the close has
// today's bar in every day-based period, the minute periods grow with the
// pushed trades, and an hour bar of today holds every minute it covers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ChartRegion.h"
#include "GridCellBase.h"
#include "IoViewTrend.h"
#include "KLineTestSupport.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "WindowPaint.h"

namespace klinetest {
namespace {

constexpr uint32_t kDay = 86400;
constexpr uint32_t kToday = peers::QuoteMarket::kToday;

std::string FloatText(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

class KLineTodayTest : public KLineTest {
 protected:
  // The quote server with its market run on to `second` of today, the data centre logged in.
  bool StartAt(uint32_t second) {
    m_pServer = std::make_unique<peers::QuoteServer>();
    m_pServer->Market().RunTo(kToday + second);
    if (!m_pServer->Start()) return false;
    LogIn(*m_pServer);
    return !HasFatalFailure();
  }
  // A chart of the period showing the merch, with its bars and the merch's quote in.
  CTestKLine* Open(CMerch* m, int period) {
    CTestKLine* k = MakeKLine(900, 560);
    if (!k) return nullptr;
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->ChangeInterval(period);
    k->RequestViewData();
    const bool in = calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          T_MerchNodeUserData* p = k->GetMainNode();
          return m->m_pRealtimePrice && p && p->m_aKLinesCompare.GetSize() > 0;
        },
        20000);
    Pump();
    return in ? k : nullptr;
  }
  static const CKLine& Newest(CTestKLine* k) {
    const CArray<CKLine>& c = k->GetMainNode()->m_aKLinesCompare;
    return c[c.GetSize() - 1];
  }
  void Save(CTestKLine* k, const std::string& name) {
    k->RedrawAll();
    k->UpdateWindow();
    Pump();
    const auto shot = KLinePictureDir() / (name + "_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  }
};

// The day-based periods between two trades (no push comes after the chart
// opened) and after the close: the newest bar is today's, once, with the
// market's figures of the day; a week and a month add today to the days of
// theirs before it.
class KLineTodayAt : public KLineTodayTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(KLineTodayAt, DayWeekAndMonthChartsHoldTodaysBar) {
  struct Case {
    const char* name;
    int period;     // 1 day, 8 week, 9 month
    uint32_t from;  // the first day the newest bar covers
  };
  // 2024-03-04 is a Monday: its week is today alone, its month began on Friday the 1st
  const Case cases[] = {{"day", 1, kToday}, {"week", 8, kToday}, {"month", 9, kToday - 3 * kDay}};
  ASSERT_TRUE(StartAt(GetParam()));
  const peers::SimMerch& sim = *m_pServer->Market().Find(1, "600005");
  CMerch* m = Stock(5);
  ASSERT_NE(m, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestKLine* k = Open(m, c.period);
    ASSERT_NE(k, nullptr);
    Save(k, std::string("kline_today_") + c.name + "_" + std::to_string(GetParam()));
    const peers::SimQuote q = m_pServer->Market().Quote(sim.index);
    float volume = q.volumeTotal, high = q.high, low = q.low, open = q.open;
    bool first = true;
    for (const peers::SimBar& b : m_pServer->Market().DayBarsBetween(sim.index, c.from, kToday - 1)) {
      volume += b.volume;
      high = std::max(high, b.high);
      low = std::min(low, b.low);
      if (first) open = b.open;
      first = false;
    }
    const CKLine& bar = Newest(k);
    EXPECT_GE(bar.m_TimeCurrent.GetTime(), int64_t(c.from));
    EXPECT_LT(bar.m_TimeCurrent.GetTime(), int64_t(kToday + kDay));
    EXPECT_FLOAT_EQ(bar.m_fPriceClose, q.last);
    EXPECT_FLOAT_EQ(bar.m_fPriceOpen, open);
    EXPECT_FLOAT_EQ(bar.m_fPriceHigh, high);
    EXPECT_FLOAT_EQ(bar.m_fPriceLow, low);
    EXPECT_FLOAT_EQ(bar.m_fVolume, volume);
    // one bar for today, right after the last bar before it
    const CArray<CKLine>& all = k->GetMainNode()->m_aKLinesCompare;
    ASSERT_GE(all.GetSize(), 2);
    EXPECT_LT(all[all.GetSize() - 2].m_TimeCurrent.GetTime(), int64_t(c.from));
    // the shown window ends on it
    const CArray<CKLine>& shown = k->GetMainNode()->m_aKLinesShow;
    ASSERT_GT(shown.GetSize(), 0);
    EXPECT_EQ(shown[shown.GetSize() - 1].m_TimeCurrent, bar.m_TimeCurrent);
    DestroyChart();
  }
}

// The minute-based periods opened during the session and followed for two
// minutes of pushed trades: the 1-minute chart grows a bar a minute and every
// bar of today is the market's minute; the hour bar of today holds every
// trade of the day so far (it covers them all at 10:02), the 5-minute bar
// the minutes of its five.
TEST_F(KLineTodayTest, MinuteChartsGrowWithTheTradesAndHoldEveryMinuteTheyCover) {
  struct Case {
    const char* name;
    int period;  // 0 one minute, 2 five minutes, 5 sixty minutes
    uint32_t minutes;
  };
  const Case cases[] = {{"1min", 0, 1}, {"5min", 2, 5}, {"60min", 5, 60}};
  const uint32_t open = 36000 + 6 * 60;  // 10:06
  ASSERT_TRUE(StartAt(open));
  const peers::SimMerch& sim = *m_pServer->Market().Find(1, "600005");
  CMerch* m = Stock(5);
  ASSERT_NE(m, nullptr);
  std::vector<CTestKLine*> charts;
  std::vector<std::unique_ptr<qtest::CViewHost>> hosts;
  for (const Case& c : cases) {
    CTestKLine* k = Open(m, c.period);
    ASSERT_NE(k, nullptr) << c.name;
    charts.push_back(k);
    hosts.push_back(std::move(m_pHost));
  }
  // two minutes on, the trades pushed as they come
  const uint32_t until = kToday + open + 150;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        if (m_pServer->Market().Now() < until) m_pServer->StepMarket();
        Pump(2);
        return m_pServer->Market().Now() >= until && m->m_pRealtimePrice &&
               m->m_pRealtimePrice->m_TimeCurrent.m_time.GetTime() >= int64_t(until) - 30;
      },
      60000));
  Pump(50);
  const uint32_t now = m_pServer->Market().Now();
  const peers::SimQuote q = m_pServer->Market().Quote(sim.index);
  const std::vector<peers::SimBar> minutes = m_pServer->Market().MinuteBars(sim.index, 0xFFFFFFFFu, 400);
  for (size_t i = 0; i < charts.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    m_pHost = std::move(hosts[i]);
    Save(charts[i], std::string("kline_today_") + c.name);
    // the market's bar of the period now: its minutes folded
    const uint32_t sinceOpen = now - (kToday + 34200);
    const uint32_t from = kToday + 34200 + sinceOpen / (c.minutes * 60) * (c.minutes * 60);
    peers::SimBar want{};
    bool first = true;
    for (const peers::SimBar& b : minutes) {
      if (b.time <= from || b.time > from + c.minutes * 60) continue;
      if (first) want = b;
      else {
        want.high = std::max(want.high, b.high);
        want.low = std::min(want.low, b.low);
        want.close = b.close;
        want.volume += b.volume;
      }
      first = false;
    }
    ASSERT_FALSE(first);
    const CKLine& bar = Newest(charts[i]);
    EXPECT_EQ(bar.m_TimeCurrent.GetTime(), int64_t(from + c.minutes * 60));
    EXPECT_FLOAT_EQ(bar.m_fPriceClose, q.last);
    EXPECT_FLOAT_EQ(bar.m_fPriceOpen, want.open);
    EXPECT_FLOAT_EQ(bar.m_fPriceHigh, want.high);
    EXPECT_FLOAT_EQ(bar.m_fPriceLow, want.low);
    EXPECT_FLOAT_EQ(bar.m_fVolume, want.volume);
    if (c.minutes == 60) EXPECT_FLOAT_EQ(bar.m_fVolume, q.volumeTotal);
    // every bar of today is there once, one period after the other
    const CArray<CKLine>& all = charts[i]->GetMainNode()->m_aKLinesCompare;
    int64_t expect = int64_t(from + c.minutes * 60);
    for (INT_PTR j = all.GetSize() - 1; j >= 0 && all[j].m_TimeCurrent.GetTime() > int64_t(kToday); --j) {
      EXPECT_EQ(all[j].m_TimeCurrent.GetTime(), expect) << j;
      expect -= c.minutes * 60;
    }
    EXPECT_EQ(expect, int64_t(kToday + 34200));
    m_pHost.reset();
  }
}

// A minute chart opened after the trend of its stock asked for today's
// minutes has every minute up to now, not only those the trend was answered.
TEST_F(KLineTodayTest, AMinuteChartOpenedAfterTheTrendHoldsTheMinutesUpToNow) {
  ASSERT_TRUE(StartAt(36000));  // 10:00
  const peers::SimMerch& sim = *m_pServer->Market().Find(1, "600001");
  CMerch* m = Stock(1);
  ASSERT_NE(m, nullptr);
  auto trendHost = std::make_unique<chtest::CChartHost>();
  ASSERT_TRUE(trendHost->Make(800, 500));
  auto* trend = new CIoViewTrend;
  trendHost->m_pView = trend;
  trend->SetCenterManager(&m_pHarness->Center());
  const CRect rc(0, 0, 800, 500);
  ASSERT_TRUE(trend->Create(WS_CHILD | WS_VISIBLE, trendHost.get(), &rc, 1002));
  trend->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  trend->RefreshOrMarkPending();
  long index = -1;
  CMerchKLineNode* node = nullptr;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    Pump(5);
    return m->FindMerchKLineNode(EKTBMinute, index, node) && node && node->m_KLines.GetSize() > 0;
  }));
  // four minutes later, nothing pushed in between
  m_pServer->Market().RunTo(kToday + 36000 + 4 * 60 + 30);
  const std::vector<peers::SimBar> minutes = m_pServer->Market().MinuteBars(sim.index, 0xFFFFFFFFu, 400);
  const uint32_t current = minutes.back().time;  // the newest minute, stamped with its end
  ASSERT_EQ(current, kToday + 36000 + 4 * 60);
  struct Case {
    int period;
    uint32_t newest;
  };
  for (const Case& c : {Case{0, current}, Case{3, kToday + 36000 + 15 * 60}}) {
    SCOPED_TRACE(c.period);
    CTestKLine* k = Open(m, c.period);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] { return Pump(5), Newest(k).m_TimeCurrent.GetTime() == int64_t(c.newest); }, 10000))
        << Newest(k).m_TimeCurrent.GetTime();
    if (c.period == 0) EXPECT_FLOAT_EQ(Newest(k).m_fVolume, minutes.back().volume);
    DestroyChart();
  }
}

// A window zoomed by a dragged rectangle on the day chart does not hold the
// 5-minute chart at its oldest bars; End with the cross brings a window in
// the past to the newest bar.
TEST_F(KLineTodayTest, AZoomedDayWindowGivesWayToTheNewestFiveMinuteBarsAndEndReachesThem) {
  ASSERT_TRUE(StartAt(36000));
  CMerch* m = Stock(8);
  ASSERT_NE(m, nullptr);
  // the 5-minute bars were seen before: the data centre holds them
  CTestKLine* k = Open(m, 2);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(WaitForKLineBars(k, 300));
  k->ChangeInterval(1);
  k->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return Pump(5), k->GetMainNode()->m_aKLinesCompare.GetSize() > 300 && k->GetKLineInterval() == ENTIDay; }));
  Pump();
  T_MerchNodeUserData* p = k->GetMainNode();
  auto atEnd = [&] { return p->m_iShowPosInFullList + p->m_iShowCountInFullList == p->m_aKLinesCompare.GetSize(); };
  const int first = int(p->m_iShowPosInFullList);
  k->OnRectZoomOut(first + 10, first + 60);  // the dragged rectangle, months back
  Pump();
  ASSERT_FALSE(atEnd());
  k->ChangeInterval(2);
  k->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        p = k->GetMainNode();
        return p && p->m_aKLinesCompare.GetSize() > 100 &&
               Newest(k).m_TimeCurrent.GetTime() > int64_t(kToday + 34200);
      },
      20000));
  Pump();
  Save(k, "kline_today_5min_after_zoom");
  EXPECT_TRUE(atEnd()) << p->m_iShowPosInFullList << "+" << p->m_iShowCountInFullList << " of "
                       << p->m_aKLinesCompare.GetSize();
  // a window of the past again, then End
  k->OnRectZoomOut(int(p->m_iShowPosInFullList) + 5, int(p->m_iShowPosInFullList) + 40);
  Pump();
  ASSERT_FALSE(atEnd());
  k->OnKeyLeft();  // the cross
  k->OnKeyEnd();
  Pump();
  EXPECT_TRUE(atEnd());
  ASSERT_TRUE(k->m_pRegionMain->IsActiveCross());
  EXPECT_EQ(k->m_pRegionMain->GetCrossNodePos(), int(p->m_iShowCountInFullList) - 1);
}

// The VOL region's axis stands on zero; with the cross up, a change of merch
// shows the new merch's bar in the data window at once (no mouse move).
TEST_F(KLineTodayTest, TheVolumeAxisStartsAtZeroAndTheCrossBoxFollowsANewMerch) {
  ASSERT_TRUE(StartAt(36000));
  CMerch* a = Stock(5);
  CMerch* b = Stock(15);
  ASSERT_TRUE(a && b);
  CTestKLine* k = Open(a, 1);
  ASSERT_NE(k, nullptr);
  while (k->GetSubRegionCount() < 1) ASSERT_TRUE(k->AddSubRegion(false, false));
  CChartRegion* sub = k->m_SubRegions[0].m_pSubRegionMain;
  k->ClearRegionIndexes(sub, false, true);
  ASSERT_NE(k->AddIndexToRegion(sub, u"VOL", 1), nullptr);
  Save(k, "kline_today_vol");
  float lo = -1.f, hi = 0.f;
  ASSERT_TRUE(sub->GetDependentCurve()->GetYMinMax(lo, hi));
  EXPECT_EQ(lo, 0.f);
  const CArray<CKLine>& shown = k->GetMainNode()->m_aKLinesShow;
  float most = 0.f;
  for (const CKLine& bar : shown) most = std::max(most, bar.m_fVolume);
  EXPECT_GE(hi, most);

  // the cross on the newest bar, then the other merch
  k->OnKeyLeft();
  Pump();
  ASSERT_TRUE(k->m_pRegionMain->IsActiveCross());
  CGridCtrlSys& g = k->GetDataWindow();
  int closeRow = -1;
  for (int r = 0; r < g.GetRowCount(); ++r)
    if (CString(g.GetCell(r, 0)->GetText()).Find(u"收盘") != -1) closeRow = r;
  ASSERT_GE(closeRow, 0);
  auto shows = [&](float price) {
    return CString(g.GetCell(closeRow, 1)->GetText()).Find(qtstr::FromUtf8(FloatText(price))) != -1;
  };
  ASSERT_TRUE(shows(Newest(k).m_fPriceClose));
  k->OnVDataMerchChanged(b->m_iMarketId, b->m_StrMerchCode, b);
  k->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return Pump(5), k->GetMainNode()->m_pMerchNode == b && k->GetMainNode()->m_aKLinesCompare.GetSize() > 100; }));
  Pump();
  ASSERT_TRUE(k->m_pRegionMain->IsActiveCross());
  const int pos = k->m_pRegionMain->GetCrossNodePos();
  ASSERT_GE(pos, 0);
  const float want = k->GetMainNode()->m_aKLinesShow[pos].m_fPriceClose;
  EXPECT_TRUE(shows(want)) << qtstr::ToUtf8(CString(g.GetCell(closeRow, 1)->GetText())) << " want " << want;
}

// 10:00 (between two trades of the morning) and 15:05 (after the close)
INSTANTIATE_TEST_SUITE_P(Moments, KLineTodayAt, ::testing::Values(36000u, 54300u));

}  // namespace
}  // namespace klinetest
