// The starry view's request pacing over the loopback quote server, driven by
// the layer's clock: batches of twenty, the queue of a small block and of a
// large one, a finance answer that never comes, the five-minute refresh
// after the close and which last prices are final.
#include <set>

#include "AbsCenterManager.h"
#include "FinanceData.h"
#include "IoViewStarry.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchManager.h"
#include "StarryTestSupport.h"

namespace {

using starrytest::StarryTest;

class StarryPacing : public StarryTest {
 protected:
  void Start(const std::function<void(peers::QuoteServer&)>& prepare = {}) {
    StartQuotes(prepare);
    m_pView = MakeView<CIoViewStarry>(1000, 600);
    ASSERT_NE(m_pView, nullptr);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pView->IsReady(); }, 20000));
  }
  // A block of n stock merchs of the tree (A-share markets).
  T_Block StockBlock(size_t n) {
    T_Block b;
    b.m_StrName = u"测试板块";
    for (const peers::SimMerch& s : m_pServer->Market().Merchs()) {
      CMerch* m = Merch(s.market, s.code);
      const int t = m ? GetMerchReportType(m) : -1;
      if (static_cast<size_t>(b.m_aMerchs.GetSize()) < n && (t == 1 || t == 3 || t == 4)) b.m_aMerchs.Add(m);
    }
    return b;
  }
  bool AllPriced() {
    CRealtimePrice q;
    for (CMerch* m : m_pView->GetBlock().m_aMerchs)
      if (!m_pView->GetMerchPrice(m, q)) return false;
    return true;
  }
  int64_t Now() { return m_pHarness->Center().GetServerTime().GetTime(); }
  CIoViewStarry* m_pView = nullptr;
};

TEST_F(StarryPacing, ABlockOfHundredFiftyQueuesEveryMerchAndAttendsTwentyAtATime) {
  Start();
  const T_Block block = StockBlock(150);
  ASSERT_EQ(block.m_aMerchs.GetSize(), 150);
  m_pView->ShowBlock(block, true);
  EXPECT_EQ(m_pView->CountPriceAttended(), CIoViewStarry::kBatchSize);
  EXPECT_EQ(m_pView->GetRequestQueue().size(), 130u);
  // as answers come the next batches go out, never more than twenty at once
  size_t most = 0;
  ASSERT_TRUE(starrytest::PumpWhileAdvancing(
      [&] {
        most = std::max<size_t>(most, static_cast<size_t>(m_pView->CountPriceAttended()));
        return AllPriced();
      },
      20));
  EXPECT_LE(most, static_cast<size_t>(CIoViewStarry::kBatchSize));
  EXPECT_TRUE(m_pView->GetRequestQueue().empty());
}

TEST_F(StarryPacing, ABlockOfMoreThanTwoHundredQueuesOnlyTheMerchsWithoutAFreshPrice) {
  Start();
  const T_Block block = StockBlock(220);
  ASSERT_EQ(block.m_aMerchs.GetSize(), 220);
  m_pView->ShowBlock(block, true);
  ASSERT_TRUE(starrytest::PumpWhileAdvancing(
      [&] {
        if (!AllPriced()) return false;
        for (CMerch* m : block.m_aMerchs)
          if (!m->m_pFinanceDataNew) return false;
        return m_pView->GetAttendMerchs().GetSize() == 0;
      },
      20));
  // forty of them last heard two minutes ago
  const int64_t now = Now();
  std::set<CMerch*> stale;
  for (int i = 0; i < 40; ++i) {
    CMerch* m = block.m_aMerchs[i * 5];
    m_pView->SetLastUpdate(m, now - 120);
    stale.insert(m);
  }
  // a price is fresh with the finance the pair needs (total shares above 100)
  for (CMerch* m : block.m_aMerchs)
    if (m->m_pFinanceDataNew->GetSlotFloat(8) <= 100) stale.insert(m);
  ASSERT_LT(stale.size(), 100u);
  m_pView->BuildRequestQueue();
  std::set<CMerch*> asked(m_pView->GetRequestQueue().begin(), m_pView->GetRequestQueue().end());
  for (const CSmartAttendMerch& a : m_pView->GetAttendMerchs()) asked.insert(a.m_pMerch);
  EXPECT_EQ(asked, stale);
}

TEST_F(StarryPacing, FinanceAnswersThatNeverComeDoNotStopTheQueue) {
  Start();
  m_pServer->SetFinanceUnanswered(true);
  // the clock moves only as the test moves it, whatever the machine's load
  qtclock::SetSpeed(0.001);
  const T_Block block = StockBlock(150);
  m_pView->ShowBlock(block, true);
  // well within the minute after which unanswered requests are dropped
  ASSERT_TRUE(starrytest::PumpWhileAdvancing([&] { return AllPriced(); }, 5, 4000));
  EXPECT_LT(Now() - m_pView->GetRequestTimes().begin()->second, 60);
}

TEST_F(StarryPacing, AfterTheCloseTheRefreshWaitsForLastPricesThatAreNotFinal) {
  Start();
  const T_Block block = StockBlock(30);
  m_pView->ShowBlock(block, true);
  ASSERT_TRUE(starrytest::PumpWhileAdvancing([&] { return AllPriced() && m_pView->GetRequestQueue().empty(); }, 20));
  CMerch* index = Merch(0, "000001");
  ASSERT_NE(index, nullptr);
  // move the clock past a trading day's end that no later day of the market's
  // calendar follows (past Monday's end is Tuesday's trading day, when the
  // calendar lists it)
  int64_t end = 0;
  for (int tries = 0; tries < 8; ++tries) {
    CMarketIOCTimeInfo day;
    ASSERT_TRUE(index->m_pMarket->GetRecentTradingDay(m_pHarness->Center().GetServerTime(), day, *index));
    end = day.m_TimeEnd.m_time.GetTime();
    if (Now() > end + 120) break;
    qtclock::Advance(static_cast<uint64_t>(end + 180 - Now()) * 1000);
  }
  ASSERT_GT(Now(), end + 120);
  m_pView->ClearAttended();
  for (int i = 0; i < 15; ++i) m_pView->SetLastUpdate(block.m_aMerchs[i], end + 150);
  m_pView->RefreshTick();
  EXPECT_EQ(m_pView->GetAttendMerchs().GetSize(), 0) << "the block's prices are final";
  EXPECT_TRUE(m_pView->GetRequestQueue().empty());
  m_pView->SetLastUpdate(block.m_aMerchs[7], end - 60);
  m_pView->RefreshTick();
  EXPECT_GT(m_pView->GetAttendMerchs().GetSize() + static_cast<INT_PTR>(m_pView->GetRequestQueue().size()), 0)
      << "one price is older than the day's end: the block is fetched again";
}

TEST_F(StarryPacing, AnUpdateWithinTwoMinutesOfACloseOrBeforeAnOpenSessionIsNotFinal) {
  Start();
  CMerch* m = StockBlock(1).m_aMerchs[0];
  CMarketIOCTimeInfo day;
  ASSERT_TRUE(m->m_pMarket->GetRecentTradingDay(m_pHarness->Center().GetServerTime(), day, *m));
  ASSERT_GE(day.m_aOCTimes.GetSize(), 2);
  const int64_t open = day.m_aOCTimes[0].GetTime();
  const int64_t close = day.m_aOCTimes[day.m_aOCTimes.GetSize() - 1].GetTime();
  const int64_t now = Now();
  struct Case {
    int64_t last;
    bool refresh;
  } cases[] = {
      {close + 30, true},
      {close + 300, false},
      // a price from before the day's first open is not final once that session has opened
      {open - 3600, now >= open},
  };
  for (const Case& c : cases) {
    m_pView->SetLastUpdate(m, c.last);
    EXPECT_EQ(m_pView->NeedsRefresh(m), c.refresh) << c.last - open;
  }
}

}  // namespace
