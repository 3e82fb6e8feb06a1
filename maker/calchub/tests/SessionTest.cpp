// The session against the loopback quote server: the log-in road and its
// messages, the tree built from the simulated market, authentication refused
// by one server, fail-over with the push registrations restored, and a new
// trading day on the replaceable clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "CalchubHarness.h"
#include "AbsDataManager.h"
#include "CenterConnections.h"
#include "Clock.h"
#include "FileSystem.h"
#include "FinanceData.h"
#include "LoopbackServer.h"
#include "MerchClientTradeTimeInfo.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "OptimizeServer.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "TestWaits.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;
using calchubtest::CLoginWindowStandIn;
using calchubtest::QuoteServerEntry;
using qtstr::FromUtf8;

namespace {


// A table case's name: its row's own.
constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

std::vector<UINT> LoginRoad(const calchubtest::CRecordingWindow& w) {
  std::vector<UINT> out;
  for (UINT id : w.Ids())
    if (id == kMsgServerConnected || id == kMsgAuthenticated || id == kMsgAuthFailed || id == kMsgLoginProgress ||
        id == kMsgMarketsReady)
      out.push_back(id);
  return out;
}

class SessionTest : public qtest::TempInstallTest {
 protected:
  // A data centre on the test's thread with the frame stand-in as its main window.
  struct Centre {
    CCalchubHarness h;
    CAbsCenterManager& c = h.Center();
    CFrameStandIn frame{c};
    Centre() { c.SetMainWnd(frame.Handle()); }
  };

  // Log-in through the given servers, as the log-in dialog drives it.
  void LogIn(CAbsCenterManager& c, const std::vector<peers::QuoteServer*>& servers) {
    CArray<_ServerInfo, _ServerInfo&> list;
    for (peers::QuoteServer* s : servers) {
      _ServerInfo e = QuoteServerEntry(s->Port());
      list.Add(e);
    }
    c.SetQuoteServers(list);
    c.SetLoginStage(ELSSigningOn);
    c.SetQuoteLogin(u"zhao.lei", u"pw-7781", u"channel-3");
    c.BeginQuoteConnect();
    ASSERT_TRUE(c.ConnectQuoteServers(CProxyInfo()));
  }
};

TEST_F(SessionTest, AFullLogInReportsEachStepAndBuildsTheSimulatedMarket) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CLoginWindowStandIn login(c);
  c.SetLoginWindow(login.Handle());
  LogIn(c, {&server});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgMarketsReady) == 1; }, kWait));

  const std::vector<UINT> expected = {kMsgServerConnected, kMsgAuthenticated, kMsgLoginProgress, kMsgLoginProgress,
                                      kMsgLoginProgress,   kMsgLoginProgress, kMsgLoginProgress, kMsgMarketsReady};
  EXPECT_EQ(LoginRoad(login), expected);
  std::vector<CString> texts;
  for (const calchubtest::T_Recorded& r : login.Messages())
    if (r.uiMsg == kMsgLoginProgress) texts.push_back(r.StrText);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], CString(u"请求市场信息..."));
  EXPECT_EQ(texts[4], CString(u"请求公共文件..."));
  for (const calchubtest::T_Recorded& r : login.Messages())
    EXPECT_EQ(r.dwThread, h.UiThread());
  EXPECT_EQ(c.GetLoginStage(), ELSLoggedIn);
  EXPECT_EQ(c.GetUserName(), CString(u"zhao.lei"));
  EXPECT_NE(c.GetLoginUserInfo(), nullptr);

  // The tree is the simulated market: every market, every merch with its name.
  CMerchManager& tree = c.GetMerchManager();
  const peers::QuoteMarket& sim = server.Market();
  for (const peers::SimMarket& m : sim.Markets()) {
    CMarket* market = nullptr;
    ASSERT_TRUE(tree.FindMarket(m.id, market)) << m.code;
    EXPECT_EQ(market->m_MarketInfo.m_aOCTimes.GetSize(), static_cast<INT_PTR>(m.sessions.size())) << m.code;
    EXPECT_TRUE(market->IsInitialized());
    const auto merchs = sim.MerchsOf(m.id);
    EXPECT_EQ(market->m_MerchsPtr.GetSize(), static_cast<INT_PTR>(merchs.size())) << m.code;
    for (const peers::SimMerch* s : merchs) {
      CMerch* merch = nullptr;
      ASSERT_TRUE(tree.FindMerch(FromUtf8(s->code), m.id, merch)) << s->code;
      EXPECT_EQ(merch->m_StrMerchName, FromUtf8(s->name)) << s->code;
      EXPECT_EQ(merch->m_iSaveDec, s->decimals) << s->code;
    }
  }
  EXPECT_TRUE(tree.IsInitializedAll());
  // one keyboard-spirit entry per merch, found by its code and by its name's initials, shown
  // under the short name the reports show
  CArray<CHotKey, CHotKey&> keys;
  c.BuildMerchHotKeys(keys);
  ASSERT_EQ(keys.GetSize(), static_cast<INT_PTR>(sim.Merchs().size()));
  for (const peers::SimMerch& s : sim.Merchs()) {
    const CString code = FromUtf8(s.code), name = FromUtf8(s.name);
    const CString shown = FromUtf8(s.shortName.empty() ? s.name : s.shortName);
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [&](const CHotKey& k) { return k.m_StrKey == code && k.m_iParam1 == s.market; });
    ASSERT_NE(it, keys.end()) << s.code;
    EXPECT_EQ(it->m_eHotKeyType, EHKTMerch);
    EXPECT_EQ(it->m_StrName, shown) << s.code;
    DWORD exact = 0;
    EXPECT_TRUE(it->IsMatch(code, exact)) << s.code;
    if (name.Find(u"松禾") == 0) { EXPECT_TRUE(it->IsMatch(u"sh", exact)) << s.code; }  // song he
  }
  // the Hong Kong breed's broker seats, found by number and by name
  CBreed* hk = nullptr;
  long index = 0;
  ASSERT_TRUE(tree.FindBreed(3, index, hk));
  const std::vector<peers::SimBroker> seats = sim.Brokers(3);
  ASSERT_FALSE(seats.empty());
  EXPECT_EQ(hk->m_BrokerListPtr.GetSize(), static_cast<INT_PTR>(seats.size()));
  for (const peers::SimBroker& seat : seats) {
    CBrokerInfo byNumber, byName;
    ASSERT_TRUE(c.FindBrokerByNumber(seat.number, byNumber)) << seat.number;
    EXPECT_EQ(byNumber.m_StrName1Sc, FromUtf8(seat.name));
    EXPECT_EQ(byNumber.m_StrName1En, FromUtf8(seat.enName));
    ASSERT_TRUE(c.FindBrokerByName(FromUtf8(seat.enName), byName)) << seat.enName;
    ASSERT_EQ(byName.m_aBrokerNumbers.GetSize(), 1);
    EXPECT_EQ(byName.m_aBrokerNumbers[0], seat.number);
  }
  CBrokerInfo none;
  EXPECT_FALSE(c.FindBrokerByNumber(9999, none));
  EXPECT_FALSE(c.FindBrokerByName(u"", none));
  // each stock's finance file: shares and net assets
  for (const peers::SimMerch* s : sim.MerchsOf(0)) {
    if (s->kind != peers::SimKind::Stock) continue;
    CMerch* merch = nullptr;
    ASSERT_TRUE(tree.FindMerch(FromUtf8(s->code), 0, merch));
    ASSERT_NE(merch->m_pFinanceDataNew, nullptr) << s->code;
    const peers::SimFinance f = sim.Finance(s->index);
    EXPECT_EQ(merch->m_pFinanceDataNew->GetTotalShares(), f.totalShares) << s->code;
    EXPECT_EQ(merch->m_pFinanceDataNew->GetCirculatingShares(), f.circulatingShares) << s->code;
    EXPECT_EQ(merch->m_pFinanceDataNew->GetNetAssetsPerShare(), f.netAssetsPerShare) << s->code;
    EXPECT_FALSE(merch->m_aWeightDatas.IsEmpty()) << s->code;
  }
  // the ex-rights and finance files are kept at their paths as the server sent them
  const peers::SimMerch& first = *sim.MerchsOf(0)[0];
  CMerch* stock = nullptr;
  ASSERT_TRUE(tree.FindMerch(FromUtf8(first.code), 0, stock));
  for (const int kind : {0, 1}) {
    const CString path = c.GetDataManager()->GetPublishFilePath(kind, 0, stock->m_StrMerchCode);
    ASSERT_FALSE(path.IsEmpty()) << kind;
    std::string bytes;
    ASSERT_TRUE(CCalchubHarness::PumpUntil(
        [&] { return qtsys::ReadWholeFile(qtsys::NativePath(path.GetString()), &bytes) && !bytes.empty(); }, kWait))
        << kind;
    if (kind == 0) {
      CArray<CWeightData> weights;
      CMerch::ReadWeightDatasFromBuffer(bytes.data(), static_cast<long>(bytes.size()), weights);
      EXPECT_EQ(weights.GetSize(), stock->m_aWeightDatas.GetSize());
    }
  }
  // trade times: each futures merch names its market's timetable, whose sessions are the market's
  int futures = 0;
  for (const peers::SimMerch& s : sim.Merchs()) {
    if (s.kind != peers::SimKind::Future || !sim.Listed(s)) continue;
    ++futures;
    CMerch* merch = nullptr;
    ASSERT_TRUE(tree.FindMerch(FromUtf8(s.code), s.market, merch)) << s.code;
    const T_TradeTimeInfo* table = CMerchClientTradeTimeInfo::FindTradeTimeInfo(merch->m_iTradeTimeId);
    ASSERT_NE(table, nullptr) << s.code;
    ASSERT_EQ(table->m_aTradeDays.GetSize(), 1) << s.code;
    const CArray<T_OpenCloseTime>& shown = table->m_aTradeDays[0].m_aOCTimes;
    const std::vector<peers::SimSession>& sessions = sim.FindMarket(s.market)->sessions;
    ASSERT_EQ(shown.GetSize(), static_cast<INT_PTR>(sessions.size())) << s.code;
    // (a night session from the evening before)
    for (size_t k = 0; k < sessions.size(); ++k)
      EXPECT_EQ(shown[static_cast<INT_PTR>(k)].m_iTimeOpen,
                (static_cast<int32_t>(sessions[k].open) - (sessions[k].close < sessions[k].open ? 86400 : 0)) / 60)
          << s.code;
  }
  EXPECT_GT(futures, 0);
  // each synchronisation request went once; the server clock came with a quote
  for (uint16_t command : {2, 50, 51, 57, 54}) EXPECT_EQ(server.RequestCount(command), 1) << command;
  EXPECT_GT(server.RequestCount(53), 0);
  EXPECT_GE(c.GetServerTime().GetTime(), static_cast<int64_t>(peers::QuoteMarket::kToday));
  EXPECT_LT(c.GetServerTime().GetTime(), static_cast<int64_t>(peers::QuoteMarket::kToday) + 86400);
}

// Whether a second server is listed after the first, which fails the log-in.
struct T_NextServerCase {
  const char* name;
  bool bSecondServer;
};
void PrintTo(const T_NextServerCase& c, std::ostream* os) { *os << c.name; }

// A log-in through a first server that the test sets to fail it and, by the
// case, a second that answers, with the log-in window stand-in.
class FirstServerFails : public SessionTest, public ::testing::WithParamInterface<T_NextServerCase> {
 protected:
  void TearDown() override {
    loginWindow.reset();
    harness.reset();
    SessionTest::TearDown();
  }
  void LogInThroughFirst() {
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(next.Start());
    harness = std::make_unique<CCalchubHarness>();
    loginWindow = std::make_unique<CLoginWindowStandIn>(harness->Center());
    harness->Center().SetLoginWindow(loginWindow->Handle());
    std::vector<peers::QuoteServer*> servers = {&first};
    if (GetParam().bSecondServer) servers.push_back(&next);
    ASSERT_NO_FATAL_FAILURE(LogIn(harness->Center(), servers));
  }

  peers::QuoteServer first, next;
  std::unique_ptr<CCalchubHarness> harness;
  std::unique_ptr<CLoginWindowStandIn> loginWindow;
};

class RefusedAuthentication : public FirstServerFails {};

TEST_P(RefusedAuthentication, GivesTheRetryCodeAndTriesTheNextServer) {
  peers::QuoteServer& refusing = first;
  peers::QuoteServer& accepting = next;
  refusing.SetAuthMode(peers::QuoteServer::AuthMode::Error30);
  ASSERT_NO_FATAL_FAILURE(LogInThroughFirst());
  CAbsCenterManager& c = harness->Center();
  CLoginWindowStandIn& login = *loginWindow;
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgAuthFailed) == 1; }, kWait));
  calchubtest::T_Recorded failed;
  for (const calchubtest::T_Recorded& r : login.Messages())
    if (r.uiMsg == kMsgAuthFailed) failed = r;
  EXPECT_EQ(failed.StrText, CString(u"认证失败"));
  EXPECT_EQ(failed.lParam, GetParam().bSecondServer ? 1 : 0);

  if (GetParam().bSecondServer) {
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgMarketsReady) == 1; }, kWait));
    const std::vector<UINT> road = LoginRoad(login);
    const std::vector<UINT> head = {kMsgServerConnected, kMsgAuthFailed, kMsgServerConnected, kMsgAuthenticated};
    ASSERT_GE(road.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), road.begin()));
    EXPECT_EQ(accepting.RequestCount(2), 1);
    EXPECT_EQ(accepting.RequestCount(50), 1);
    EXPECT_EQ(refusing.RequestCount(50), 0);
    EXPECT_FALSE(c.IsQuoteAuthFailed());
    EXPECT_EQ(c.GetLoginStage(), ELSLoggedIn);
  } else {
    EXPECT_EQ(c.GetLoginStage(), ELSFailed);
    EXPECT_TRUE(c.IsQuoteAuthFailed());
    EXPECT_EQ(login.Count(kMsgAuthenticated), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, RefusedAuthentication,
                         ::testing::Values(T_NextServerCase{"NextServerAccepts", true},
                                           T_NextServerCase{"NoOtherServer", false}),
                         CaseName);

TEST_F(SessionTest, AServerLostAfterSyncFailsOverWithEveryPushRegistrationRestored) {
  peers::QuoteServer first{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small},
      second{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  second.SetAuthWord(EQSKDelayed);  // the second server gives this user delayed quotes
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  Centre centre;
  CAbsCenterManager& c = centre.c;
  LogIn(c, {&first, &second});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  EXPECT_EQ(c.GetLoginUserInfo()->m_iServiceType, EQSKRealtime);

  // registrations of each push kind, as views make them
  const auto stocks = first.Market().MerchsOf(0);
  const auto hk = first.Market().MerchsOf(3000);
  ASSERT_GE(stocks.size(), 3u);
  CMmiRegisterPushPrice a, b;
  a.m_iMarketId = 0;
  a.m_StrMerchCode = FromUtf8(stocks[0]->code);
  a.m_aAttachMerchs.Add(CMerchKey(0, FromUtf8(stocks[1]->code)));
  b.m_iMarketId = 0;
  b.m_StrMerchCode = FromUtf8(stocks[2]->code);
  CMmiRegisterPushTick t;
  t.m_iMarketId = 0;
  t.m_StrMerchCode = FromUtf8(stocks[1]->code);
  CMmiRegisterPushLevel2 q;
  q.m_iMarketId = 3000;
  q.m_StrMerchCode = FromUtf8(hk[0]->code);
  EXPECT_TRUE(c.RequestData(&a));
  EXPECT_TRUE(c.RequestData(&b));
  EXPECT_TRUE(c.RequestData(&t));
  EXPECT_TRUE(c.RequestData(&q));
  c.CommitRequests();
  const std::set<size_t> wanted = {stocks[0]->index, stocks[1]->index, stocks[2]->index};
  const std::set<size_t> ticks = {stocks[1]->index}, queues = {hk[0]->index};
  auto registered = [&](const peers::QuoteServer& s) {
    return s.PriceRegistrations(0) == wanted && s.TickRegistrations(0) == ticks && s.Level2Registrations(0) == queues;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return registered(first); }, kWait));

  first.Stop();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return registered(second); }, kWait));
  EXPECT_EQ(second.RequestCount(2), 1);   // authenticated there
  EXPECT_EQ(second.RequestCount(50), 0);  // the tree stands: no second synchronisation
  EXPECT_EQ(centre.frame.Count(kMsgMarketsReady), 1u);
  EXPECT_EQ(c.GetLoginUserInfo()->m_iServiceType, EQSKDelayed);
}

TEST_F(SessionTest, AServerSilentForAMinuteIsConnectedAgainWithItsPushRegistrations) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  server.IgnoreCommand(1);  // heartbeats go unanswered: nothing comes while the views ask nothing
  ASSERT_TRUE(server.Start());
  Centre centre;
  CAbsCenterManager& c = centre.c;
  LogIn(c, {&server});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  const auto stocks = server.Market().MerchsOf(0);
  CMmiRegisterPushPrice reg;
  reg.m_iMarketId = 0;
  reg.m_StrMerchCode = FromUtf8(stocks[0]->code);
  EXPECT_TRUE(c.RequestData(&reg));
  c.CommitRequests();
  const std::set<size_t> wanted = {stocks[0]->index};
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.PriceRegistrations(0) == wanted; }, kWait));

  qtclock::Advance(61000);
  // the engine reports the silence; the connection is made again (after the engine's reconnect pause, on the
  // same clock), authenticated and registered
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return server.RequestCount(2) == 2 && server.PriceRegistrations(1) == wanted; }, 4 * kWait));
  EXPECT_EQ(server.RequestsOf(2)[1].connection, 1);
  EXPECT_EQ(server.RequestCount(50), 1);  // the tree stands
  EXPECT_EQ(centre.frame.Count(kMsgMarketsReady), 1u);
  EXPECT_EQ(c.GetLoginStage(), ELSLoggedIn);
}

struct T_ServiceCase {
  const char* name;
  uint32_t uiWord;  // what the server says after the session
  int32_t iKind;
};
void PrintTo(const T_ServiceCase& c, std::ostream* os) { *os << c.name; }

class QuoteServiceKind : public SessionTest, public ::testing::WithParamInterface<T_ServiceCase> {};

TEST_P(QuoteServiceKind, IsWhatTheAuthenticatingServerSays) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  server.SetAuthWord(GetParam().uiWord);
  ASSERT_TRUE(server.Start());
  Centre centre;
  CAbsCenterManager& c = centre.c;
  EXPECT_EQ(c.GetLoginUserInfo(), nullptr);
  LogIn(c, {&server});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  ASSERT_NE(c.GetLoginUserInfo(), nullptr);
  EXPECT_EQ(c.GetLoginUserInfo()->m_iServiceType, GetParam().iKind);
  c.Logout();
  EXPECT_EQ(c.GetLoginUserInfo(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Words, QuoteServiceKind,
                         ::testing::Values(T_ServiceCase{"NothingSaidIsRealtime", 0, EQSKRealtime},
                                           T_ServiceCase{"Delayed", 2, EQSKDelayed},
                                           T_ServiceCase{"UnknownIsRealtime", 7, EQSKRealtime}),
                         CaseName);

// Before any server answer the server time is the machine's clock on the market's (zone +8), as
// every server time the views read.
TEST_F(SessionTest, TheServerTimeBeforeAnyAnswerIsTheMachinesClockInTheMarketsZone) {
  CCalchubHarness h;
  const int64_t before = static_cast<int64_t>(::time(nullptr));
  const int64_t shown = h.Center().GetServerTime().GetTime();
  const int64_t after = static_cast<int64_t>(::time(nullptr));
  EXPECT_GE(shown, before + 8 * 3600);
  EXPECT_LE(shown, after + 8 * 3600);
}

// A price stamped before the server time already known (a late answer) does not set the clock back.
TEST_F(SessionTest, ALatePriceDoesNotSetTheServerTimeBack) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  Centre centre;
  CAbsCenterManager& c = centre.c;
  LogIn(c, {&server});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  const int64_t before = c.GetServerTime().GetTime();
  qtclock::Advance(3600ull * 1000);
  ASSERT_GE(c.GetServerTime().GetTime(), before + 3600);
  // a price of the market's own moment, an hour behind the clock, reaches the centre
  const size_t i = server.Market().MerchsOf(0)[0]->index;
  server.Push(peers::QuoteServer::Packet(251, 0, 2, server.PriceRecord(i, false)));
  CMerch* merch = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(FromUtf8(server.Market().Merchs()[i].code), 0, merch));
  CCalchubHarness::PumpUntil([&] { return merch->m_pRealtimePrice != nullptr; }, kWait);
  CCalchubHarness::PumpUntil([] { return false; }, 300);
  EXPECT_GE(c.GetServerTime().GetTime(), before + 3600);
}

// The new day's synchronisation also tells of the merchs it describes anew and has every view ask again.
TEST_F(SessionTest, ANewTradingDayOnTheClockSynchronisesAgain) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  Centre centre;
  CAbsCenterManager& c = centre.c;
  struct CDayView : CIoViewListner {
    int days = 0, forced = 0;
    std::vector<CMerch*> updated;
    std::vector<DWORD> threads;
    void OnVDataTradingDayUpdate(CMerch*) override { ++days; }
    void OnVDataMerchUpdate(CMerch* m) override {
      updated.push_back(m);
      threads.push_back(GetCurrentThreadId());
    }
    void OnVDataForceUpdate() override {
      ++forced;
      threads.push_back(GetCurrentThreadId());
    }
  } view;
  c.AddViewListener(&view);
  LogIn(c, {&server});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  const int64_t before = c.GetServerTime().GetTime();
  CCalchubHarness::PumpUntil([] { return false; }, 200);  // no new day yet: nothing happens
  EXPECT_EQ(server.RequestCount(50), 1);
  EXPECT_EQ(view.days, 0);
  EXPECT_TRUE(view.updated.empty()) << "the first synchronisation only builds the tree";
  EXPECT_EQ(view.forced, 0);

  const peers::SimMerch& renamed = *server.Market().MerchsOf(0)[5];
  server.Market().RenameMerch(renamed.index, "新名称");
  qtclock::Advance(24ull * 3600 * 1000);
  EXPECT_GE(c.GetServerTime().GetTime(), before + 86400);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 2; }, kWait));
  EXPECT_GE(server.RequestCount(50), 2);
  CMarket* market = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMarket(0, market));
  EXPECT_FALSE(market->DoesNeedInitialize(c.GetServerTime()));
  // the views hear of the new day once, of the renamed merch alone, and are asked to ask again
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.days == 1 && view.forced == 1; }, kWait));
  CMerch* merch = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(FromUtf8(renamed.code), renamed.market, merch));
  EXPECT_EQ(merch->m_StrMerchName, CString(u"新名称"));
  EXPECT_EQ(view.updated, std::vector<CMerch*>{merch});
  for (DWORD t : view.threads) EXPECT_EQ(t, centre.h.UiThread());
  c.RemoveViewListener(&view);
}

// A server that goes between two steps of the synchronisation (its answer to one in, the connection
// closed before the next goes out) has the synchronisation start again when it is back: the tree is
// never reported ready without its merchs.
TEST_F(SessionTest, AServerLostBetweenTwoStepsSynchronisesAgainOnItsReturn) {
  std::atomic<int> stage{0};  // (outlives the server's threads)
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  // the first market answer is held until the test lets it go, then the connection closes after it
  server.SetResponder([&](const peers::QuoteRequest& r, std::vector<std::string>& packets) {
    if (r.command != 50 || stage.load() != 0) return false;
    stage = 1;
    for (int i = 0; i < 120000 && stage.load() != 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    packets = server.Respond(r);
    server.CloseAfterBytes(1 << 30);
    return true;
  });
  struct Release {  // a case that ends early does not leave the server waiting
    std::atomic<int>& stage;
    ~Release() { stage = 2; }
  } release{stage};
  Centre centre;
  CAbsCenterManager& c = centre.c;
  LogIn(c, {&server});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return stage.load() == 1; }, kWait));
  stage = 2;
  // (not pumped: the answer waits for the UI thread while the connection is seen closed)
  ASSERT_TRUE(peers::LoopbackServer::WaitFor(
      [&] {
        std::vector<T_ConnectionCounters> counters;
        GetCenterConnectionCounters(&c, counters);
        return counters.size() == 1 && counters[0].iConnected == 0;
      },
      kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  EXPECT_EQ(server.RequestCount(50), 2);
  EXPECT_EQ(server.RequestCount(51), 1);
  CMerchManager& tree = c.GetMerchManager();
  for (const peers::SimMarket& m : server.Market().Markets()) {
    CMarket* market = nullptr;
    ASSERT_TRUE(tree.FindMarket(m.id, market)) << m.code;
    EXPECT_EQ(market->m_MerchsPtr.GetSize(), static_cast<INT_PTR>(server.Market().MerchsOf(m.id).size())) << m.code;
  }
  EXPECT_EQ(c.GetLoginStage(), ELSLoggedIn);
  server.SetResponder(nullptr);
}

// A market first known from the stored tree takes the server's name at the log-in.
TEST_F(SessionTest, ALogInAfterAnOfflineStartRenamesTheStoredMarkets) {
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "offlinedata/market_tree.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLDATA><Market id=\"0\" cn=\"旧称\">"
                               "<Merch code=\"600000\" name=\"松禾\"/></Market></XMLDATA>"));
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  Centre centre;
  CAbsCenterManager& c = centre.c;
  ASSERT_EQ(c.OfflineLogin(u"guest", u"127.0.0.1", CString(), CString()), 1);  // the start-up's preparation
  CMarket* market = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMarket(0, market));
  ASSERT_EQ(market->m_MarketInfo.m_StrCnName, CString(u"旧称"));
  LogIn(c, {&server});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 2; }, kWait));
  for (const peers::SimMarket& m : server.Market().Markets()) {
    ASSERT_TRUE(c.GetMerchManager().FindMarket(m.id, market)) << m.code;
    EXPECT_EQ(market->m_MarketInfo.m_StrCnName, FromUtf8(m.name)) << m.code;
  }
}

class SilentSynchronisation : public FirstServerFails {};

TEST_P(SilentSynchronisation, AStepUnansweredInItsTimeMovesOnOrFailsTheLogIn) {
  peers::QuoteServer& silent = first;
  peers::QuoteServer& answering = next;
  silent.IgnoreCommand(51);  // takes the log-in, never sends the merch lists
  ASSERT_NO_FATAL_FAILURE(LogInThroughFirst());
  CAbsCenterManager& c = harness->Center();
  CLoginWindowStandIn& login = *loginWindow;
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return silent.RequestCount(51) == 1; }, kWait));
  // short of the step's time nothing moves
  qtclock::Advance(20000);
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(login.Count(kMsgAuthFailed), 0u);
  EXPECT_EQ(answering.RequestCount(2), 0);

  qtclock::Advance(11000);
  if (GetParam().bSecondServer) {
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgMarketsReady) == 1; }, kWait));
    EXPECT_EQ(answering.RequestCount(51), 1);
    EXPECT_EQ(login.Count(kMsgAuthFailed), 0u);
    EXPECT_EQ(c.GetLoginStage(), ELSLoggedIn);
  } else {
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgAuthFailed) == 1; }, kWait));
    const auto msgs = login.Messages();
    EXPECT_EQ(msgs.back().uiMsg, kMsgAuthFailed);
    EXPECT_EQ(msgs.back().StrText, CString(u"同步市场信息超时"));
    EXPECT_EQ(msgs.back().lParam, 0);
    EXPECT_EQ(c.GetLoginStage(), ELSFailed);
    EXPECT_EQ(login.Count(kMsgMarketsReady), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, SilentSynchronisation,
                         ::testing::Values(T_NextServerCase{"NextServerAnswers", true},
                                           T_NextServerCase{"NoOtherServer", false}),
                         CaseName);

TEST(SessionThreads, TheTreeOffTheUiThreadIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        CCalchubHarness h;
        CCalchubHarness::OnWorker([&] { h.Center().GetMerchManager(); });
      },
      "off the UI thread");
}

}  // namespace

namespace {

TEST_F(SessionTest, AnOfflineStartWithoutNetworkServesWhatTheLastSessionStored) {
  std::vector<std::pair<CString, float>> prices;  // code -> last price seen online
  size_t heldOnline = 0;                           // merchs with fund holdings
  {
    peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
    ASSERT_TRUE(server.Start());
    Centre centre;
    CAbsCenterManager& c = centre.c;
    LogIn(c, {&server});
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
    const auto stocks = server.Market().MerchsOf(1000);
    ASSERT_GE(stocks.size(), 3u);
    CMmiReqRealtimePrice req;
    req.m_iMarketId = 1000;
    req.m_StrMerchCode = FromUtf8(stocks[0]->code);
    for (size_t i = 1; i < 3; ++i) req.m_aAttachMerchs.Add(CMerchKey(1000, FromUtf8(stocks[i]->code)));
    ASSERT_TRUE(c.RequestData(&req));
    std::vector<CMerch*> merchs;
    for (size_t i = 0; i < 3; ++i) {
      CMerch* m = nullptr;
      ASSERT_TRUE(c.GetMerchManager().FindMerch(FromUtf8(stocks[i]->code), 1000, m));
      merchs.push_back(m);
    }
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
      return std::all_of(merchs.begin(), merchs.end(), [](CMerch* m) { return m->m_pRealtimePrice != nullptr; });
    }, kWait));
    for (CMerch* m : merchs) prices.emplace_back(m->m_StrMerchCode, m->m_pRealtimePrice->m_fPriceNew);
    CMmiReqFundHold funds;
    ASSERT_TRUE(c.RequestData(&funds));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !c.GetFundHoldMap().empty(); }, kWait));
    heldOnline = c.GetFundHoldMap().size();
  }  // the session ends; the store writes what it queued

  peers::QuoteMarket sim;  // the same seed: the market the first session saw
  Centre centre;
  CAbsCenterManager& c = centre.c;
  CString error;
  ASSERT_EQ(c.OfflineLogin(u"zhao.lei", u"pw-7781", error), 1) << qtstr::ToUtf8(error);
  EXPECT_EQ(c.GetLoginStage(), ELSOfflineStart);
  EXPECT_TRUE(c.IsOfflineMode());
  EXPECT_EQ(c.GetUserName(), CString(u"zhao.lei"));
  ASSERT_NE(c.GetLoginUserInfo(), nullptr);
  EXPECT_EQ(c.GetLoginUserInfo()->m_iServiceType, EQSKNone);  // no quote server said anything
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  for (const peers::SimMarket& m : sim.Markets()) {
    CMarket* market = nullptr;
    ASSERT_TRUE(c.GetMerchManager().FindMarket(m.id, market)) << m.code;
    EXPECT_EQ(market->m_MerchsPtr.GetSize(), static_cast<INT_PTR>(sim.MerchsOf(m.id).size())) << m.code;
    EXPECT_EQ(market->m_MarketInfo.m_aRecentTradingDays.GetSize(), 12);
  }
  for (const auto& [code, last] : prices) {
    CMerch* m = nullptr;
    ASSERT_TRUE(c.GetMerchManager().FindMerch(code, 1000, m));
    ASSERT_NE(m->m_pRealtimePrice, nullptr) << qtstr::ToUtf8(code);
    EXPECT_EQ(m->m_pRealtimePrice->m_fPriceNew, last) << qtstr::ToUtf8(code);
  }
  // the fund holdings the last session was sent, without asking
  EXPECT_EQ(c.GetFundHoldMap().size(), heldOnline);
}

TEST_F(SessionTest, AnOfflineStartWithNothingStoredFailsWithAReason) {
  // an installation whose shipped offline tree is gone
  std::filesystem::remove(InstallDir() / "offlinedata/market_tree.xml");
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CString error;
  EXPECT_EQ(c.OfflineLogin(u"qian.yu", u"pw", error), 0);
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(c.GetLoginStage(), ELSOfflineFailed);
  EXPECT_EQ(c.GetLoginUserInfo(), nullptr);
  // a damaged file is a reason too, not a crash
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "offlinedata/market_tree.xml", "<XMLDATA><Market id=\"x"));
  EXPECT_EQ(c.OfflineLogin(u"qian.yu", u"pw", error), 0);
  EXPECT_FALSE(error.IsEmpty());
}

}  // namespace

namespace {

class CSortNotes : public COptimizeServerNotify {
 public:
  std::mutex m;
  std::vector<std::string> events;
  void Add(std::string e) {
    std::lock_guard<std::mutex> g(m);
    events.push_back(std::move(e));
  }
  void OnFinishSortServer() override { Add("sorted"); }
  void OnFinishAllPing() override { Add("all"); }
  void OnFinishPingServer(const CServerState& s) override { Add("ping " + std::to_string(s.m_iPing)); }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> g(m);
    return events;
  }
};

TEST_F(SessionTest, PingRanksTheServersAndTheEngineMovesToTheBest) {
  peers::QuoteServer dead, slow, fast;
  for (peers::QuoteServer* s : {&dead, &slow, &fast}) ASSERT_TRUE(s->Start());
  const uint16_t fastPort = fast.Port(), slowPort = slow.Port();
  COptimizeServer* optimiser = COptimizeServer::Instance();
  optimiser->SetPinger([=](const CServerState& s) {
    return s.m_iPort == fastPort ? 20 : s.m_iPort == slowPort ? 400 : COptimizeServer::GetMaxPingValue();
  });
  optimiser->SetSortMode(COptimizeServer::ESMAuto);
  CSortNotes notes;
  optimiser->AddNotify(&notes);

  Centre centre;
  CAbsCenterManager& c = centre.c;
  LogIn(c, {&dead, &slow, &fast});  // the list starts with the one that will not answer pings
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return centre.frame.Count(kMsgMarketsReady) == 1; }, kWait));
  const auto stocks = dead.Market().MerchsOf(0);
  CMmiRegisterPushPrice reg;
  reg.m_iMarketId = 0;
  reg.m_StrMerchCode = FromUtf8(stocks[0]->code);
  ASSERT_TRUE(c.RequestData(&reg));

  optimiser->SortQuoteServersByPing();
  optimiser->WaitIdle();
  EXPECT_EQ(notes.Events(), (std::vector<std::string>{"ping 99999", "ping 400", "ping 20", "all", "sorted"}));
  CArray<CServerState, CServerState&> sorted;
  optimiser->GetSortedServers(sorted);
  ASSERT_EQ(sorted.GetSize(), 3);
  EXPECT_EQ(sorted[0].m_iPort, fastPort);
  EXPECT_EQ(sorted[1].m_iPort, slowPort);
  EXPECT_EQ(sorted[2].m_iPing, COptimizeServer::GetMaxPingValue());
  EXPECT_GT(sorted[0].m_iScore, sorted[1].m_iScore);
  EXPECT_EQ(sorted[2].m_iScore, 0);
  for (INT_PTR i = 0; i < 3; ++i) EXPECT_EQ(sorted[i].m_iSortIndex, i);

  // the ranking reached the engine: the best server is used, with the push registration
  const std::set<size_t> wanted = {stocks[0]->index};
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return fast.RequestCount(2) == 1 && fast.PriceRegistrations(0) == wanted; }, kWait));
  EXPECT_EQ(fast.RequestCount(50), 0);  // no second synchronisation

  const std::string sortFile = qtest::ReadFile(InstallDir() / "config/sort_server.xml");
  const std::string errFile = qtest::ReadFile(InstallDir() / "config/loginerr.xml");
  EXPECT_NE(sortFile.find("XMLDATA"), std::string::npos);
  EXPECT_NE(sortFile.find("port=\"" + std::to_string(fastPort) + "\""), std::string::npos);
  EXPECT_NE(errFile.find("port=\"" + std::to_string(dead.Port()) + "\""), std::string::npos);
  EXPECT_EQ(errFile.find("port=\"" + std::to_string(fastPort) + "\""), std::string::npos);

  // by hand: the owner is asked to choose, and nothing moves meanwhile
  calchubtest::CRecordingWindow owner;
  optimiser->SetOwner(owner.Handle());
  optimiser->SetSortMode(COptimizeServer::ESMManual);
  optimiser->SortQuoteServersByPing();
  optimiser->WaitIdle();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return owner.Count(kMsgChooseServer) == 1; }, kWait));
  const auto asked = owner.Messages().back().aServers;
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].m_iPort, fastPort);
  optimiser->RemoveNotify(&notes);
  optimiser->SetOwner(nullptr);
}

}  // namespace
