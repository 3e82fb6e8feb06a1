// The status bar's connection text, its outage balloons and how often they
// come, the network notices the frame forwards, and the alarm balloons.
#include <algorithm>
#include <chrono>

#include "Arbitrage.h"
#include "BarsTestSupport.h"
#include "CenterConnections.h"
#include "Merch.h"
#include "NewsServerPeer.h"
#include "ProxyPeer.h"
#include "StatusBarEx.h"
#include "SysConfig.h"

using namespace barstest;
using mftest::Pump;

namespace {

struct T_Balloon {
  CString title, text;
  int kind;
};

class ConnectionState : public BarsFrameTest {
 protected:
  void SetUp() override {
    BarsFrameTest::SetUp();
    CStatusBarEx::SetBalloonSink([this](const CString& t, const CString& x, int k, POINT) {
      balloons.push_back({t, x, k});
    });
  }
  CStatusBarEx* StartBar() {
    if (!StartFrame()) return nullptr;
    auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
    if (!bar) return nullptr;
    bar->OnStart();
    // the builds run when the test says so
    bar->KillTimer(CStatusBarEx::kRepaintTimer);
    bar->KillTimer(CStatusBarEx::kRotateTimer);
    balloons.clear();
    return bar;
  }
  void SetConnections(std::vector<CServerState> quotes, std::vector<T_NewsConnState> news) {
    CStatusBarEx::SetConnectionSource(
        [quotes, news](CAbsCenterManager*, CArray<CServerState, CServerState&>& q, std::vector<T_NewsConnState>& n) {
          for (CServerState s : quotes) q.Add(s);
          n = news;
          return true;
        });
  }
  static CServerState Quote(int connected, int auth, unsigned seconds, const CString& addr = u"10.1.2.3",
                            int port = 8800, int failed = 0) {
    CServerState s;
    s.m_iFailedSessions = failed;
    s.m_bConnected = connected;
    s.m_iAuthState = auth;
    s.m_uiSecondsConnected = seconds;
    s.m_StrAddr = addr;
    s.m_iPort = port;
    return s;
  }
  static T_NewsConnState News(int connected, unsigned seconds = 5) {
    T_NewsConnState n;
    n.m_bConnected = connected;
    n.m_StrAddr = u"10.9.9.9";
    n.m_iPort = 9900;
    n.m_uiSeconds = seconds;
    return n;
  }
  std::vector<T_Balloon> balloons;
};

TEST_F(ConnectionState, DurationFillsDaysHoursMinutesSeconds) {
  // clang-format off
  struct { unsigned seconds; const char16_t* text; } const cases[] = {
    {0, u""}, {90061, u"1 天 1 小时 1 分 1 秒"}, {59, u"0 天 0 小时 0 分 59 秒"}, {2 * 86400 + 3 * 3600, u"2 天 3 小时 0 分 0 秒"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(CStatusBarEx::FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST_F(ConnectionState, TextListsEachConnectedServerByItsAuthentication) {
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  // clang-format off
  struct { std::vector<CServerState> quotes; std::vector<T_NewsConnState> news; const char16_t* text; int connected; } const cases[] = {
    {{Quote(1, 0, 90061)}, {}, u"连接行情: 10.1.2.3:8800 认证成功!\n连接时长: 1 天 1 小时 1 分 1 秒 \n", 1},
    {{Quote(1, 0, 0)}, {}, u"连接行情: 10.1.2.3:8800 认证成功!\n连接时长:  \n", 1},
    {{Quote(1, 1, 3), Quote(0, 0, 0, u"10.1.2.4"), Quote(1, 2, 3, u"10.1.2.5", 8801)}, {},
     u"连接行情: 10.1.2.3:8800 认证中...\n连接行情: 10.1.2.5:8801 未认证!\n", 1},
    {{}, {News(1, 61)}, u"未连接行情服务器连接资讯: 10.9.9.9:9900 \n连接时长: 0 天 0 小时 1 分 1 秒 \n", 0},
    // a server whose sessions failed is up again once one authenticates
    {{Quote(1, 0, 3, u"10.1.2.3", 8800, 2)}, {}, u"连接行情: 10.1.2.3:8800 认证成功!\n连接时长: 0 天 0 小时 0 分 3 秒 \n", 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    SetConnections(c.quotes, c.news);
    bar->BuildConnectionText();
    EXPECT_EQ(bar->GetConnectionText(), c.text) << U8(bar->GetConnectionText());
    EXPECT_EQ(bar->IsQuoteConnected(), c.connected);
  }
  EXPECT_TRUE(balloons.empty());
}

TEST_F(ConnectionState, OutageBalloonsComeOnceFourTimesOrTwiceByWhatTheFrameWants) {
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  // clang-format off
  struct { const char* what; std::vector<CServerState> quotes; std::vector<T_NewsConnState> news; DWORD wanted;
           size_t shown; const char16_t* title; const char16_t* text; } const cases[] = {
    {"all down, none wanted", {Quote(0, 2, 0)}, {News(0)}, 0, 1, u"连接中断", u"所有服务器连接已经中断!"},
    {"all down, wanted", {Quote(0, 2, 0)}, {News(0)}, 3, 4, u"连接中断", u"所有服务器连接中断, 请检查网络状况!"},
    {"quotes down, wanted", {Quote(0, 2, 0)}, {News(1)}, 1, 4, u"行情连接中断", u"所有行情服务器连接中断, 请检查网络状况!"},
    {"quotes down, not wanted", {Quote(0, 2, 0)}, {News(1)}, 2, 1, u"行情连接中断", u"所有行情服务器连接已经中断!"},
    {"news down, wanted", {Quote(1, 0, 9)}, {News(0)}, 2, 2, u"资讯连接中断", u"所有资讯服务器连接中断, 请检查网络状况!"},
    {"news down, not wanted", {Quote(1, 0, 9)}, {News(0)}, 0, 1, u"资讯连接中断", u"所有资讯服务器连接已经中断!"},
    {"quotes failing to decode, wanted", {Quote(1, 1, 0, u"10.1.2.3", 8800, 3)}, {News(1)}, 1, 4, u"行情连接中断",
     u"所有行情服务器连接中断, 请检查网络状况!"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // a build without outage starts each case afresh
    SetConnections({Quote(1, 0, 9)}, {News(1)});
    bar->BuildConnectionText();
    EXPECT_EQ(bar->GetOutageCount(1), 0) << c.what;
    EXPECT_EQ(bar->GetOutageCount(2), 0) << c.what;
    balloons.clear();
    m_pFrame->SetConnectFlags(3, c.wanted, 3);
    SetConnections(c.quotes, c.news);
    for (int i = 0; i < 8; ++i) bar->BuildConnectionText();
    EXPECT_EQ(balloons.size(), c.shown) << c.what;
    for (const T_Balloon& b : balloons) {
      EXPECT_EQ(b.kind, 3) << c.what;
      EXPECT_EQ(b.title, c.title) << c.what;
      EXPECT_EQ(b.text, c.text) << c.what;
    }
    EXPECT_EQ(bar->GetConnectionText(), c.text) << c.what;
  }
}

TEST_F(ConnectionState, OutsideTheSessionNoOutageBalloonIsShown) {
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  bar->OnStop();
  m_pFrame->SetConnectFlags(3, 0, 3);
  SetConnections({Quote(0, 2, 0)}, {News(0)});
  bar->BuildConnectionText();
  EXPECT_TRUE(balloons.empty());
  EXPECT_EQ(bar->GetOutageCount(1), 4);  // the counters still move
  EXPECT_EQ(bar->IsStarted(), 0);
}

TEST_F(ConnectionState, TheRealDataCentresConnectionIsListed) {
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        bar->BuildConnectionText();
        return bar->IsQuoteConnected() == 1;
      },
      kWait));
  CString expected;
  expected.Format(u"连接行情: 127.0.0.1:%i 认证成功!", static_cast<int>(m_pQuotes->Port()));
  EXPECT_EQ(bar->GetConnectionText().Find(expected), 0) << U8(bar->GetConnectionText());
}

// A news connection is up as its engine holds it: from the moment it is made
// (before a byte or a second), and no more once the server went off the line
// after sending its titles.
TEST_F(ConnectionState, ANewsConnectionIsUpAsItsEngineHoldsIt) {
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  peers::NewsServerPeer news;
  ASSERT_TRUE(news.Start());
  CCenterManager& center = m_pHarness->Center();
  CString up;
  up.Format(u"连接资讯: 127.0.0.1:%i", static_cast<int>(news.Port()));
  {
    // the clock nearly held, so the new connection has been up for no second yet
    struct SlowClock {
      SlowClock() { qtclock::SetSpeed(0.001); }
      ~SlowClock() { qtclock::Reset(); }
    } slow;
    CArray<_ServerInfo, _ServerInfo&> servers;
    _ServerInfo entry = calchubtest::QuoteServerEntry(news.Port(), u"资讯");
    servers.Add(entry);
    ASSERT_TRUE(center.ConnectNewsServers(servers));
    bool held = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !held && std::chrono::steady_clock::now() < until;) {
      mftest::Pump(20);
      held = calchubtest::NewsEngineConnected(center);
    }
    ASSERT_TRUE(held);
    balloons.clear();
    bar->BuildConnectionText();
    EXPECT_NE(bar->GetConnectionText().Find(up), -1) << U8(bar->GetConnectionText());
    EXPECT_TRUE(balloons.empty()) << U8(balloons[0].title);
  }
  news.PushTitle(3, u"丙丁快讯");
  auto received = [&] {
    std::vector<T_ConnectionCounters> all;
    GetCenterConnectionCounters(&center, all);
    for (const T_ConnectionCounters& c : all)
      if (c.iKind == 0 && c.uiReceived > 0) return true;
    return false;
  };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(received, kWait));
  balloons.clear();
  ASSERT_TRUE(news.SetOffLine(true));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !calchubtest::NewsEngineConnected(center); }, kWait));
  // the engine lost it and tries again against a refusing port: down at once, and at the next builds
  for (int i = 0; i < 3; ++i) {
    qtclock::Advance(1000);
    mftest::Pump(20);
    bar->BuildConnectionText();
    EXPECT_EQ(bar->GetConnectionText().Find(up), -1) << U8(bar->GetConnectionText());
  }
  ASSERT_FALSE(balloons.empty());
  EXPECT_EQ(balloons[0].title, u"资讯连接中断") << U8(balloons[0].title);
  // back on the line: up again
  ASSERT_TRUE(news.SetOffLine(false));
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        qtclock::Advance(1000);
        bar->BuildConnectionText();
        return bar->GetConnectionText().Find(up) != -1;
      },
      kWait))
      << U8(bar->GetConnectionText());
}

TEST_F(ConnectionState, NoticesTheFrameForwardsBecomeBalloons) {
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  CSysConfig* config = CSysConfig::Instance();
  ASSERT_NE(config, nullptr);
  const int32_t savedPrompt = config->m_iPromptNet;
  config->m_iPromptNet = 1;
  // the slow server twice in a row: one balloon
  ::SendMessageW(m_pFrame->m_hWnd, 0x647, 0, 0);
  ::SendMessageW(m_pFrame->m_hWnd, 0x647, 0, 0);
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_EQ(balloons[0].kind, 2);
  EXPECT_EQ(balloons[0].text, u"与服务器连接不流畅!");
  ::SendMessageW(m_pFrame->m_hWnd, 0x648, 0, 0);
  ASSERT_EQ(balloons.size(), 2u);
  EXPECT_EQ(balloons[1].kind, 3);
  EXPECT_EQ(balloons[1].title, u"网络状况不稳定");
  EXPECT_EQ(bar->GetConnectionText(), u"自动重连中...\n长时间未收到数据, 请检查网络!");
  // without the "promptnet" switch the slow server says nothing
  config->m_iPromptNet = 0;
  bar->ShowSlowServerNotice(true);
  EXPECT_EQ(balloons.size(), 2u);
  config->m_iPromptNet = savedPrompt;
}

// An alarm centre stand-in with its three switches.
class CTestAlarmCenter : public IBarAlarmCenter {
 public:
  std::vector<IBarAlarmNotify*> notifies;
  bool alarm = true, prompt = false;
  DWORD type = 16;
  void AddNotify(IBarAlarmNotify* p) override { notifies.push_back(p); }
  void DelNotify(IBarAlarmNotify* p) override {
    notifies.erase(std::remove(notifies.begin(), notifies.end(), p), notifies.end());
  }
  bool GetAlarmFlag() override { return alarm; }
  bool GetPromptFlag() override { return prompt; }
  DWORD GetAlarmtType() override { return type; }
};

TEST_F(ConnectionState, AlarmBalloonsFollowThePromptFlagByKind) {
  CTestAlarmCenter alarms;
  SetBarAlarmCenter(&alarms);
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  // a second start (a second log-in) registers once
  bar->OnStart();
  ASSERT_EQ(alarms.notifies.size(), 1u);
  IBarAlarmNotify* n = alarms.notifies[0];
  CMerch* m = FindMerch(1, u"600000");
  ASSERT_NE(m, nullptr);
  CArbitrage arb;
  // clang-format off
  struct { bool alarm, prompt; DWORD type; bool merch, arbitrage; } const cases[] = {
    {true,  false, 16, true,  false},
    {true,  true,  16, false, true},
    {false, false, 16, false, false},
    {true,  false, 8,  false, false},
    {true,  true,  24, false, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    alarms.alarm = c.alarm;
    alarms.prompt = c.prompt;
    alarms.type = c.type;
    balloons.clear();
    n->OnMerchAlarm(m, u"价格上破");
    EXPECT_EQ(balloons.size(), c.merch ? 1u : 0u) << c.alarm << c.prompt << c.type;
    if (c.merch && !balloons.empty()) {
      EXPECT_EQ(balloons[0].title, u"预警");
      EXPECT_EQ(balloons[0].text, m->m_StrMerchName + u" [价格上破]");
      EXPECT_EQ(balloons[0].kind, 1);
    }
    balloons.clear();
    n->OnArbitrageAlarm(&arb, u"价差扩大");
    EXPECT_EQ(balloons.size(), c.arbitrage ? 1u : 0u) << c.alarm << c.prompt << c.type;
  }
  n->OnMerchAlarm(nullptr, u"空");
  m_pFrame->DestroyWindow();
  m_pFrame = nullptr;
  Pump();
  EXPECT_TRUE(alarms.notifies.empty());  // the bar unregisters when it goes
}


TEST_F(ConnectionState, HoverOverTheNetworkIconShowsTheConnectionText) {
  CStatusBarEx* bar = StartBar();
  ASSERT_NE(bar, nullptr);
  SetConnections({Quote(1, 0, 61)}, {});
  bar->BuildConnectionText();
  balloons.clear();
  const CPoint inNet = bar->GetNetworkCell().m_rect.CenterPoint();
  const CPoint inTicker = bar->GetCell(0).m_rect.CenterPoint();
  bar->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(inTicker.x, inTicker.y));
  EXPECT_TRUE(balloons.empty());
  bar->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(inNet.x, inNet.y));
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_EQ(balloons[0].kind, 1);
  EXPECT_EQ(balloons[0].title, u"网络连接");
  EXPECT_EQ(balloons[0].text, bar->GetConnectionText());
  // a minimised main window shows none
  m_pFrame->ShowWindow(SW_MINIMIZE);
  bar->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(inNet.x, inNet.y));
  EXPECT_EQ(balloons.size(), 1u);
  m_pFrame->ShowWindow(SW_RESTORE);
}

}  // namespace

namespace {

// A quote server that talks nonsense after the log-in, through a proxy between
// the data centre and the server: every byte random, or a packet's length
// flipped so that its answer never completes; at once, or after it served well
// for longer than a session that counts as stable. The real connection counters
// tell it as an outage within seconds (the text, the balloon), as a server gone
// is told; the icon stayed green while the engine closed and tried again.
struct T_Nonsense {
  const char* what;
  peers::ProxyPeer::Damage damage;
  size_t first;
  int servedSeconds;
};

void PrintTo(const T_Nonsense& c, std::ostream* os) { *os << c.what; }

class NonsenseServer : public ConnectionState, public ::testing::WithParamInterface<T_Nonsense> {
 protected:
  peers::ProxyPeer m_Proxy{peers::ProxyPeer::Kind::Socks5};
};

TEST_P(NonsenseServer, IsToldAsAnOutageInTheStatusBar) {
  ASSERT_TRUE(m_Proxy.Start());
  m_pQuotes = std::make_unique<peers::QuoteServer>();
  ASSERT_TRUE(m_pQuotes->Start());
  CProxyInfo via;
  via.m_iProxyType = CProxyInfo::EPTSock5;
  via.m_StrProxyHost = u"127.0.0.1";
  via.m_iProxyPort = m_Proxy.Port();
  ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes, via));
  auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  bar->OnStart();
  bar->KillTimer(CStatusBarEx::kRepaintTimer);
  bar->KillTimer(CStatusBarEx::kRotateTimer);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        bar->BuildConnectionText();
        return bar->IsQuoteConnected() == 1;
      },
      kWait));
  for (int i = 0; i < GetParam().servedSeconds; ++i) {
    m_pQuotes->StepMarket();
    qtclock::Advance(1000);
    mftest::Pump(20);
  }
  bar->BuildConnectionText();
  ASSERT_EQ(bar->IsQuoteConnected(), 1);
  balloons.clear();
  m_Proxy.SetDamage(GetParam().damage, GetParam().first);
  // the market goes on and the clock with it (heartbeats, the engine's deadlines and pauses)
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        m_pQuotes->StepMarket();
        qtclock::Advance(1000);
        bar->BuildConnectionText();
        return bar->IsQuoteConnected() == 0 && !balloons.empty();
      },
      kWait));
  EXPECT_EQ(balloons[0].title, u"行情连接中断") << U8(balloons[0].title);
  EXPECT_NE(balloons[0].text.Find(u"所有行情服务器连接"), -1) << U8(balloons[0].text);
  EXPECT_EQ(bar->GetConnectionText(), balloons[0].text) << U8(bar->GetConnectionText());
  // while it goes on, the engine's new connections to it (which answer no better) are no server up
  int up = 0;
  for (int i = 0; i < 30; ++i) {
    m_pQuotes->StepMarket();
    qtclock::Advance(1000);
    mftest::Pump(20);
    bar->BuildConnectionText();
    up += bar->IsQuoteConnected();
  }
  EXPECT_EQ(up, 0);
  // a server that talks sense again is up again: the engine went on trying
  m_Proxy.SetDamage(peers::ProxyPeer::Damage::None);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        qtclock::Advance(1000);
        bar->BuildConnectionText();
        return bar->IsQuoteConnected() == 1;
      },
      kWait));
}

INSTANTIATE_TEST_SUITE_P(Answers, NonsenseServer,
                         ::testing::Values(T_Nonsense{"random bytes", peers::ProxyPeer::Damage::Garbage, 0, 0},
                                           T_Nonsense{"a length flipped", peers::ProxyPeer::Damage::FlipEvery64, 5, 0},
                                           T_Nonsense{"a length flipped after a minute served well",
                                                      peers::ProxyPeer::Damage::FlipEvery64, 5, 60}),
                         [](const ::testing::TestParamInfo<T_Nonsense>& i) {
                           std::string name = i.param.damage == peers::ProxyPeer::Damage::Garbage ? "RandomBytes"
                                                                                                  : "LengthFlipped";
                           return i.param.servedSeconds ? name + "AfterAMinuteServed" : name;
                         });

}  // namespace
