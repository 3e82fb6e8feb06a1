// The hourly rights refresh over the real sign-on client, logged in to the
// loopback sign-on service; the hour passes on the layer's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AfxString.h"
#include "Clock.h"
#include "MainFrameTestSupport.h"
#include "QuoteServer.h"
#include "RightsRefresh.h"
#include "SignedOn.h"

namespace {

class RightsRefresh : public mftest::MainFrameTest, protected qtest::SignedOnPart {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(m_quotes.Start());
    ASSERT_NO_FATAL_FAILURE(SignOn(u"13900002222", u"pw-5521", u"ORG7"));
  }
  void TearDown() override {
    StartRightsRefresh(false);
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    SignOff();
    MainFrameTest::TearDown();
  }
  int Asked() const { return m_peer.Count("/customer/query_subscribe"); }
  bool AskedAtLeast(int n) {
    return calchubtest::CCalchubHarness::PumpUntil([&] { return Asked() >= n; }, 30000);
  }
  // An hour passes until the worker has asked: a worker that is not yet
  // waiting when the clock moves waits its hour from the moved time.
  bool HourPassesUntilAsked(int n) {
    // the limit on the real clock: the layer's clock jumps by hours here
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Asked() < n && std::chrono::steady_clock::now() < end) {
      qtclock::Advance(rightsReqNspace::ReqRightsRunable::kIntervalMs);
      for (int i = 0; i < 25 && Asked() < n; ++i) {
        mftest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return Asked() >= n;
  }
  peers::QuoteServer m_quotes;
};

TEST_F(RightsRefresh, AsksEveryHourFromTheStartOfWorkToLogOut) {
  // without the document's sign-on interface nothing starts
  StartRightsRefresh(true);
  EXPECT_FALSE(IsRightsRefreshRunning());
  m_pDoc->m_pSignonHelper = &m_helper;
  ASSERT_TRUE(CreateLoggedInFrame(m_quotes));
  m_pFrame->StartSession();  // the user's work starts: so does the refresh
  ASSERT_TRUE(IsRightsRefreshRunning());
  const int before = Asked();  // the start itself asks nothing
  ASSERT_TRUE(HourPassesUntilAsked(before + 1));
  ASSERT_TRUE(HourPassesUntilAsked(before + 2));
  StartRightsRefresh(true);  // a second start keeps the one worker
  EXPECT_TRUE(IsRightsRefreshRunning());
  m_pFrame->DestroyWindow();  // log-out
  m_pFrame = nullptr;
  EXPECT_FALSE(IsRightsRefreshRunning());
  const int stopped = Asked();
  // started again, it waits its hour again
  StartRightsRefresh(true);
  ASSERT_TRUE(IsRightsRefreshRunning());
  EXPECT_EQ(Asked(), stopped);
  ASSERT_TRUE(HourPassesUntilAsked(stopped + 1));
}

}  // namespace
