// The K-line view's sane index against the real data centre: the check time
// before a bar closes (a table of periods and days), the history computed by
// the rebuild and drawn, and one computation per merch in the bar-close window.
#include <gtest/gtest.h>

#include "AbsCenterManager.h"
#include "KLineTestSupport.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "QuoteMarket.h"
#include "WindowPaint.h"

namespace klinetest {

TEST_F(KLineTest, TheBarCloseCheckTimeIsTenSecondsBeforeTheCloseOnTheBarsLastDay) {
  ASSERT_TRUE(StartServer());
  CMerch* m = Stock(13);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->m_pMarket, nullptr);
  CAbsCenterManager* center = &m_pHarness->Center();
  const int64_t monday = peers::QuoteMarket::kToday + 12 * 3600;  // noon of the simulated day
  CMarketIOCTimeInfo day;
  ASSERT_TRUE(m->m_pMarket->GetRecentTradingDay(CGmtTime(monday), day, *m));
  const int64_t close = day.m_TimeClose.m_time.GetTime();
  struct Case {
    const char* what;
    int64_t bar;
    int period;
    bool exact;
    bool ok, today;
    int64_t check;  // -1: any time inside the day
  };
  // clang-format off
  const Case cases[] = {
    {"day", monday, ENTIDay, false, true, true, close - 10},
    {"day exact", monday, ENTIDay, true, true, true, close},
    {"week on a Wednesday", monday - 5 * 86400, ENTIWeek, false, true, false, -1},
    {"week on its Friday", monday - 3 * 86400, ENTIWeek, false, true, true, -1},
    {"user days", monday, ENTIDayUser, false, false, true, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    bool today = false, passed = true;
    CGmtTime check;
    EXPECT_EQ(CalcKLineCloseCheckTime(m, center, CGmtTime(c.bar), c.period, 0, today, check, passed, c.exact), c.ok)
        << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(today, c.today) << c.what;
    if (c.check >= 0) { EXPECT_EQ(check.GetTime(), c.check) << c.what; }
  }
  // a 5-minute bar closes at the end of its five minutes, checked 10 s before
  const int64_t open = day.m_TimeOpen.m_time.GetTime();
  bool today = false, passed = false;
  CGmtTime check, exact;
  ASSERT_TRUE(CalcKLineCloseCheckTime(m, center, CGmtTime(open + 7 * 60), ENTI5Min, 0, today, check, passed, false));
  ASSERT_TRUE(CalcKLineCloseCheckTime(m, center, CGmtTime(open + 7 * 60), ENTI5Min, 0, today, exact, passed, true));
  EXPECT_EQ(exact.GetTime() - check.GetTime(), 10);
  EXPECT_GT(check.GetTime(), open + 7 * 60);
  EXPECT_LE(exact.GetTime(), open + 11 * 60);
  // no merch: no check time
  EXPECT_FALSE(CalcKLineCloseCheckTime(nullptr, center, CGmtTime(monday), ENTIDay, 0, today, check, passed, false));
}

TEST_F(KLineTest, TheSaneIndexIsDrawnAndTheNewestNodeComputedOncePerMerchInTheWindow) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(900, 520);
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(14);
  ASSERT_TRUE(ShowMerchBars(k, m, 300));
  k->m_pRegionPick = k->m_pRegionMain;
  k->SendMessage(WM_COMMAND, 34424, 0);  // the signals entry of the indicator menus
  ASSERT_TRUE(k->GetShowSaneIndexFlag());
  T_MerchNodeUserData* p = k->GetMainNode();
  ASSERT_TRUE(k->UpdateMainMerchKLine(p, true));
  EXPECT_EQ(k->m_aSaneNodes.GetSize(), p->m_aKLinesCompare.GetSize());
  CNodeData n;
  EXPECT_TRUE(k->GetSaneIndexNode(0, n));
  EXPECT_FALSE(k->GetSaneIndexNode(static_cast<int>(k->m_aSaneNodes.GetSize()), n));
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  const auto shot = KLinePictureDir() / ("kline_sane_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  // each event of the shown bars has its mark; the tip over one is its node's tip
  int events = 0;
  for (long i = p->m_iShowPosInFullList; i < k->m_aSaneNodes.GetSize(); ++i) {
    const int code = k->m_aSaneNodes[i].m_eSaneIndexState;
    events += code == 2 || code == 4 || code == 5 || code == 6 || code == 8 || code == 9;
  }
  ASSERT_GT(events, 0);
  ASSERT_EQ(k->m_aSaneEventRects.size(), static_cast<size_t>(events));
  const auto& e = k->m_aSaneEventRects.front();
  CString body, title;
  EXPECT_TRUE(k->GetTips(e.rc.CenterPoint(), body, title));
  EXPECT_EQ(body, GetNodeTip(false, m->m_iSaveDec, k->m_aSaneNodes[e.iNode]));
  // hidden, the index's marks answer no tip
  k->SetShowSaneIndexFlag(false);
  body.Empty();
  k->GetTips(e.rc.CenterPoint(), body, title);
  EXPECT_NE(body, GetNodeTip(false, m->m_iSaveDec, k->m_aSaneNodes[e.iNode]));
  k->SetShowSaneIndexFlag(true);

  if (k->IsAfterMarketClose(m)) GTEST_SKIP() << "the simulated day has closed";
  // inside the window an alerted merch is not computed again
  const int computes = k->m_iLatestSaneComputes;
  k->m_aAlertedMerchs.Add(m);
  k->m_TimeCheck = CGmtTime(m_pHarness->Center().GetServerTime().GetTime() - 1);
  k->OnBarCloseTimer();
  EXPECT_EQ(k->m_iLatestSaneComputes, computes);
  k->m_aAlertedMerchs.RemoveAll();
  k->m_TimeCheck = CGmtTime(m_pHarness->Center().GetServerTime().GetTime() - 1);
  k->OnBarCloseTimer();
  EXPECT_EQ(k->m_iLatestSaneComputes, computes + 1);
  // past the window the timer re-arms for the bar
  k->m_TimeCheck = CGmtTime(m_pHarness->Center().GetServerTime().GetTime() - 60);
  k->OnBarCloseTimer();
  EXPECT_EQ(k->m_iLatestSaneComputes, computes + 1);
  EXPECT_GT(k->m_TimeCheck.GetTime(), 0);
}

}  // namespace klinetest
