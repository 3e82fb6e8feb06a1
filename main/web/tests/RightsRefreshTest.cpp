// The hourly rights refresh over the real sign-on client, logged in to the
// loopback sign-on service; the hour passes on the layer's clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "AfxString.h"
#include "Clock.h"
#include "HttpServicePeer.h"
#include "MainFrameTestSupport.h"
#include "QuoteServer.h"
#include "RightsRefresh.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"

namespace {

class CLoginSink : public auth::iSignonGateNotify {
 public:
  std::atomic<int> logins{0};
  void OnLogin(bool, const WCHAR*) override { ++logins; }
  void OnQueryCustInfo(bool, const WCHAR*) override {}
  void OnLogout(bool, const WCHAR*) override {}
  void OnQueryPermission(bool, const WCHAR*) override {}
  void OnQueryTip(bool, const WCHAR*) override {}
  void OnQueryTimingMsg(bool, const WCHAR*) override {}
  void OnSaveUserRecord(bool, const WCHAR*) override {}
  void OnQueryServerInfo(bool, const WCHAR*) override {}
  void OnQueryAdvert(bool, const WCHAR*) override {}
  void OnQueryBanner(bool, const WCHAR*) override {}
  void OnQueryBottom(bool, const WCHAR*) override {}
  void OnQueryToolbar(bool, const WCHAR*) override {}
  void OnUpdateUserStock(bool, const WCHAR*) override {}
  void OnUploadFile(bool, bool, const WCHAR*) override {}
  void OnQuerySubscribe(bool, const WCHAR*) override {}
  void OnSessionInvalid(const WCHAR*) override {}
  void OnQueryUserStock(bool, const WCHAR*) override {}
  void OnRequestUrl(const char*) override {}
  void OnStrategyRoute(const char*) override {}
  void OnQueryChooseModes(const char*) override {}
  void OnQueryChooseResult(const char*, const char*) override {}
  void OnQueryChooseConfig(const char*, const char*) override {}
  void OnQueryAllChooseTypes(const char*) override {}
  void OnQueryStockList(const char*, bool) override {}
  void OnCheckSession(const char*) override {}
};

class RightsRefresh : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(m_quotes.Start());
    ASSERT_TRUE(m_peer.Start());
    ASSERT_TRUE(m_helper.Load());
    m_gate = m_helper.GetInterface();
    ASSERT_NE(m_gate, nullptr);
    m_gate->SetNotify(&m_sink);
    ASSERT_TRUE(m_gate->Init(qtstr::FromUtf8(m_peer.BaseUrl()).GetString(), {1, 2}));
    m_gate->Login(u"13900002222", u"pw-5521", u"ORG7", u"dev", u"7", u"1.0");
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_sink.logins.load() > 0; }, 30000));
  }
  void TearDown() override {
    StartRightsRefresh(false);
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    if (m_gate) {
      m_gate->SetNotify(nullptr);
      m_gate->Stop();
    }
    m_helper.Unload();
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
  peers::HttpServicePeer m_peer;
  CSignonGateHelper m_helper;
  auth::iSignonGate* m_gate = nullptr;
  CLoginSink m_sink;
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
