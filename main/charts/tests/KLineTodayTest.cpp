// Today's bar and the newest bar of the K-line against the market the quote
// server plays: a chart opened between two trades or after the close has
// today's bar in every day-based period, the minute periods grow with the
// pushed trades, and an hour bar of today holds every minute it covers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChartIndexDialogs.h"
#include "ChartRegion.h"
#include "GridCellBase.h"
#include "IoViewTrend.h"
#include "KLineTestSupport.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "Truth.h"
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
    m_iSim = m_pServer->Market().Find(1, "600005")->index;
    return !HasFatalFailure();
  }
  size_t m_iSim = 0;  // the market's 600005, which the tests chart unless they say otherwise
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
  // The chart's last `count` bars are the market's of the period, bar for bar.
  void ExpectNewestBars(CTestKLine* k, truth::Period period, size_t count) {
    const std::vector<truth::Bar> want = truth::Bars(m_pServer->Market(), m_iSim, period);
    const CArray<CKLine>& have = k->GetMainNode()->m_aKLinesCompare;
    ASSERT_GE(want.size(), count);
    ASSERT_GE(size_t(have.GetSize()), count);
    for (size_t i = 1; i <= count; ++i) {
      const truth::Bar& w = want[want.size() - i];
      const CKLine& h = have[have.GetSize() - INT_PTR(i)];
      SCOPED_TRACE(std::to_string(i) + " from the newest, at " + std::to_string(w.time));
      EXPECT_EQ(h.m_TimeCurrent.GetTime(), int64_t(w.time));
      EXPECT_FLOAT_EQ(h.m_fPriceOpen, float(w.open));
      EXPECT_FLOAT_EQ(h.m_fPriceHigh, float(w.high));
      EXPECT_FLOAT_EQ(h.m_fPriceLow, float(w.low));
      EXPECT_FLOAT_EQ(h.m_fPriceClose, float(w.close));
      EXPECT_NEAR(h.m_fVolume, w.volume, std::max(1.0, w.volume * 1e-6));
    }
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
// opened) and after the close: the newest bar is today's, once, and the bars
// before it the market's too (an index's its members' level).
class KLineTodayAt : public KLineTodayTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(KLineTodayAt, DayWeekAndMonthChartsHoldTodaysBar) {
  struct Case {
    const char* name;
    int period;  // 1 day, 8 week, 9 month
    truth::Period truth;
  };
  const Case cases[] = {
      {"day", 1, truth::Period::Day}, {"week", 8, truth::Period::Week}, {"month", 9, truth::Period::Month}};
  ASSERT_TRUE(StartAt(GetParam()));
  // a share, and the general index, whose days are its members' level
  for (const auto& [market, code] : {std::pair<int, std::string>{1, "600005"}, {0, "000001"}}) {
    SCOPED_TRACE(code);
    CMerch* m = Merch(market, code);
    ASSERT_NE(m, nullptr);
    m_iSim = m_pServer->Market().Find(uint16_t(market), code)->index;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      CTestKLine* k = Open(m, c.period);
      ASSERT_NE(k, nullptr);
      Save(k, std::string("kline_today_") + (market ? "" : "index_") + c.name + "_" + std::to_string(GetParam()));
      // today's bar (2024-03-04, a Monday: its week is today alone, its month began on Friday the 1st)
      EXPECT_GE(Newest(k).m_TimeCurrent.GetTime(), int64_t(c.period == 9 ? kToday - 3 * kDay : kToday));
      ExpectNewestBars(k, c.truth, 5);
      // the shown window ends on it
      const CArray<CKLine>& shown = k->GetMainNode()->m_aKLinesShow;
      ASSERT_GT(shown.GetSize(), 0);
      EXPECT_EQ(shown[shown.GetSize() - 1].m_TimeCurrent, Newest(k).m_TimeCurrent);
      DestroyChart();
    }
  }
}

// The minute-based periods opened during the session and followed for two
// minutes of pushed trades: the 1-minute chart grows a bar a minute and every
// bar of today is the market's minute; the hour bar of today holds every
// trade of the day so far (it covers them all at 10:08), the 5- and 15-minute bars
// the minutes of its five.
TEST_F(KLineTodayTest, MinuteChartsGrowWithTheTradesAndHoldEveryMinuteTheyCover) {
  struct Case {
    const char* name;
    int period;  // 0 one minute, 2 five minutes, 3 fifteen minutes, 5 sixty minutes
    uint32_t minutes;
    truth::Period truth;
  };
  const Case cases[] = {{"1min", 0, 1, truth::Period::Min1},
                        {"5min", 2, 5, truth::Period::Min5},
                        {"15min", 3, 15, truth::Period::Min15},
                        {"60min", 5, 60, truth::Period::Min60}};
  const uint32_t open = 36000 + 6 * 60;  // 10:06
  ASSERT_TRUE(StartAt(open));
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
        // (the terminal holds the market's last trade of the merch: every push has come)
        return m_pServer->Market().Now() >= until && m->m_pRealtimePrice &&
               m->m_pRealtimePrice->m_TimeCurrent.m_time.GetTime() >= int64_t(m_pServer->Market().Quote(m_iSim).time);
      },
      60000));
  Pump(50);
  for (size_t i = 0; i < charts.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    m_pHost = std::move(hosts[i]);
    Save(charts[i], std::string("kline_today_") + c.name);
    // today's bars so far, the one in progress the newest
    const size_t today = size_t((m_pServer->Market().Now() - (kToday + 34200)) / (c.minutes * 60) + 1);
    ExpectNewestBars(charts[i], c.truth, std::min<size_t>(today, 12));
    EXPECT_GT(Newest(charts[i]).m_TimeCurrent.GetTime(), int64_t(m_pServer->Market().Now()));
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
    if (c.period == 0) {
      EXPECT_FLOAT_EQ(Newest(k).m_fVolume, minutes.back().volume);
    }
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

// 多分钟 asks for the length first: given, the chart shows bars of that many
// minutes; cancelled (Escape), the chart stays as it was, every region of it.
TEST_F(KLineTodayTest, TheUserMinutesDialogCancelledLeavesTheChartAsItWas) {
  ASSERT_TRUE(StartAt(36000));
  CMerch* m = Stock(5);
  ASSERT_NE(m, nullptr);
  CTestKLine* k = Open(m, 0);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(WaitForKLineBars(k, 100));
  const CString title = k->GetMainNode()->m_pKLinesShow->GetName();
  const INT_PTR bars = k->GetMainNode()->m_aKLinesCompare.GetSize();
  static int s_iGiven = 0;
  CChartIndexDialogs::SetUserCycleHandler([](CWnd* pOwner, int iKind, int) {
    if (s_iGiven <= 0) return false;  // Escape
    static_cast<CIoViewKLine*>(pOwner)->SetUserCycle(iKind, s_iGiven);
    return true;
  });
  s_iGiven = 0;
  k->OnPeriodCommand(32796);
  Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIMinute);
  EXPECT_EQ(k->GetMainNode()->m_pKLinesShow->GetName(), title);
  EXPECT_EQ(k->GetMainNode()->m_aKLinesCompare.GetSize(), bars);
  s_iGiven = 2;
  k->OnPeriodCommand(32796);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return Pump(5), k->GetMainNode()->m_aKLinesCompare.GetSize() > 0; }));
  CChartIndexDialogs::SetUserCycleHandler(nullptr);
  EXPECT_EQ(static_cast<int>(k->GetKLineInterval()), 6);
  EXPECT_EQ(k->GetMainNode()->m_iTimeUserMultipleMinutes, 2);
  const CArray<CKLine>& c = k->GetMainNode()->m_aKLinesCompare;
  ASSERT_GE(c.GetSize(), 2);
  EXPECT_EQ(c[c.GetSize() - 2].m_TimeCurrent.GetTime() % 120, 0);  // two-minute bars
}

// 10:00 (between two trades of the morning) and 15:05 (after the close)
INSTANTIATE_TEST_SUITE_P(Moments, KLineTodayAt, ::testing::Values(36000u, 54300u));

// A server whose day answers end before today (a fault: it serves the days past only): the data
// centre makes today's bar from the quote it holds, so the day chart opened between two trades
// and after the close still ends on today's bar, the market's.
TEST_P(KLineTodayAt, ADayAnswerWithoutTodayGetsTodaysBarFromTheHeldQuote) {
  ASSERT_TRUE(StartAt(GetParam()));
  peers::QuoteServer& server = *m_pServer;
  server.SetResponder([&server](const peers::QuoteRequest& r, std::vector<std::string>& out) {
    if (r.command != 152) return false;
    std::string body = server.KLineBody(r.body);
    constexpr size_t kHead = 34, kBar = 40;  // the answer's head, a bar's record
    if (body.size() < kHead) return false;
    uint32_t count = 0, time = 0;
    std::memcpy(&count, body.data() + 30, 4);
    if (count == 0 || body.size() != kHead + count * kBar) return false;
    std::memcpy(&time, body.data() + kHead + (count - 1) * kBar, 4);
    if (time < kToday) return false;
    --count;
    std::memcpy(body.data() + 30, &count, 4);
    body.resize(kHead + count * kBar);
    out.push_back(peers::QuoteServer::Packet(152, r.serial, 1, body));
    return true;
  });
  CMerch* m = Stock(5);
  ASSERT_NE(m, nullptr);
  CTestKLine* k = Open(m, 1);
  ASSERT_NE(k, nullptr);
  EXPECT_GE(Newest(k).m_TimeCurrent.GetTime(), int64_t(kToday));
  ExpectNewestBars(k, truth::Period::Day, 3);
  DestroyChart();
}

}  // namespace
}  // namespace klinetest
