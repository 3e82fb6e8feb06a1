/*
 * Tests the trade client over real loopback connections to a TradeServer, and once in process on a
 * bare simulator. Client callbacks land in a TradeCliRecorder, which stores the answer and raises
 * a count; the tests send a request, wait for the count and then read the stored answer or the
 * server's simulator. Counts add up over a recorder's life, so waits are stated relative to an
 * earlier count where one recorder serves several log-ins. Connected and LogInAndLoad bring a
 * client to the state most tests start from, and in that order, as the log-in needs a connection.
 */
#include "TradeClient.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "ProxyPeer.h"
#include "TradeServer.h"
#include "TradeSimulator.h"

namespace {

constexpr const char16_t* kCliAcct = u"ivy.tanager";
constexpr const char16_t* kCliPwd = u"Quill-7204";

// Counts every answer by name and keeps the latest of each kind.
class TradeCliRecorder : public CTradeNotify {
 public:
  // A name that has not been seen yet counts as 0, because the map creates the entry.
  int Count(const std::string& what) {
    std::lock_guard<std::mutex> g(m);
    return counts[what];
  }
  // Waits for at least n answers since the recorder was made, not for n new ones. The condition is
  // checked before sleeping too, so an answer that came early is not missed. False means the time
  // ran out.
  bool WaitCount(const std::string& what, int n, int ms = 30000) {
    std::unique_lock<std::mutex> g(m);
    return cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return counts[what] >= n; });
  }
  // Runs f under the lock and returns its result by value, so the copy can be used after the lock
  // is gone. f must not call Count, WaitCount or Get, as the mutex is not recursive and the thread
  // would wait for itself.
  template <class F>
  auto Get(F f) {
    std::lock_guard<std::mutex> g(m);
    return f();
  }

  void OnRespConnected() override { Hit("connected"); }
  void OnRespDisconnected() override { Hit("disconnected"); }
  void OnRespStatusInfo(const T_TradeStatusInfo& s) override {
    Hit("status", [&] { status = s; });
  }
  void OnRespLoginAnswer(const T_TradeLoginAnswer& a) override {
    Hit("login", [&] { login = a; });
  }
  void OnRespAccountInfo(const T_TradeAccountInfo& a) override {
    Hit("account", [&] { account = a; });
  }
  void OnRespCommodities(const std::vector<T_TradeCommodity>& l) override {
    Hit("commodities", [&] { commodities = l; });
  }
  void OnRespOrderResult(const T_TradeResult& r) override {
    // Order results are collected rather than replaced, so that a test can check each of several
    // in its order of arrival.
    Hit("order", [&] { orders.push_back(r); });
  }
  void OnRespLimitOrdersEx(const std::vector<T_TradeLimitOrder>&) override { Hit("limitsEx"); }
  void OnRespClosedOrders(const std::vector<T_TradeClosedOrder>& l) override {
    Hit("closed", [&] { closed = l; });
  }
  void OnRespPositionDetails(const std::vector<T_TradePositionDetail>& l) override {
    Hit("details", [&] { details = l; });
  }
  void OnRespPositionSummary(const std::vector<T_TradePositionSummary>&) override { Hit("summary"); }
  void OnRespCounterpartIds(const std::vector<T_TradeCounterpartId>&) override { Hit("counterparts"); }
  void OnRespQuotes(const std::vector<T_TradeQuote>& l) override {
    Hit("quotes", [&] { quotes = l; });
  }
  void OnRespChangePwd(const T_TradeResult& r) override {
    Hit("changePwd", [&] { pwd = r; });
  }
  // A notice may come without a result; it is counted all the same, and the last stored one stays.
  void OnRespServerNotice(const T_TradeResult* r) override {
    Hit("notice", [&] {
      if (r) notice = *r;
    });
  }

  std::mutex m;
  std::condition_variable cv;
  std::map<std::string, int> counts;
  T_TradeStatusInfo status;
  T_TradeLoginAnswer login;
  T_TradeAccountInfo account;
  std::vector<T_TradeCommodity> commodities;
  std::vector<T_TradeResult> orders;
  std::vector<T_TradeClosedOrder> closed;
  std::vector<T_TradePositionDetail> details;
  std::vector<T_TradeQuote> quotes;
  T_TradeResult pwd, notice;

 private:
  // Stores the answer and raises the count under one lock, in that order, so whoever sees the new
  // count also finds the answer that belongs to it. The waiters are woken after the lock is
  // released and can take it at once.
  void Hit(const std::string& what, const std::function<void()>& keep = {}) {
    {
      std::lock_guard<std::mutex> g(m);
      if (keep) keep();
      ++counts[what];
    }
    cv.notify_all();
  }
};

// A client is given back through Release instead of delete. unique_ptr does not call this for a
// null pointer.
struct TradeCliReleaser {
  void operator()(CTradeClient* c) const { c->Release(); }
};
using TradeCliPtr = std::unique_ptr<CTradeClient, TradeCliReleaser>;

class TradeClientTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
  // server.
  void SetUp() override {
    // a server that knows its users: only the user table's accounts log in
    server.SetAnyAccount(false);
    server.Users().AddUser(kCliAcct, kCliPwd);
    ASSERT_TRUE(server.Start());
  }

  // Declare the recorder before the client that reports to it: locals are destroyed in reverse, so
  // the client is released while its recorder still exists. The checks are EXPECT because ASSERT
  // works only in functions that return void.
  TradeCliPtr Connected(TradeCliRecorder& rec) {
    TradeCliPtr c(CreateTradeClient());
    c->SetNotifyer(&rec);
    // The recorder may have seen an earlier connection, so the wait is for one more than now.
    const int before = rec.Count("connected");
    EXPECT_NE(c->Connect(u"127.0.0.1", server.Port(), false, nullptr), 0);
    EXPECT_TRUE(rec.WaitCount("connected", before + 1));
    return c;
  }

  // Log-in, then the account and the six answers of the load.
  // The server sends the terminal to its own quote list; the in-process mode to the data centre.
  static void LogInAndLoad(CTradeClient& c, TradeCliRecorder& rec, const char16_t* password = kCliPwd,
                           const char16_t* quotePush = u"0", const char16_t* account = kCliAcct) {
    // Counted before the request goes out; read afterwards, the count could already include the
    // answer and the wait would run into its limit.
    const int logins = rec.Count("login");
    T_TradeLoginReq login;
    login.account = account;
    login.password = password;
    ASSERT_NE(c.Login(&login), 0);
    ASSERT_TRUE(rec.WaitCount("login", logins + 1));
    const T_TradeLoginAnswer a = rec.Get([&] { return rec.login; });
    ASSERT_GT(a.sessionId, 0);
    EXPECT_EQ(a.quotePush, quotePush);
    // Taken before the first query for the same reason. A name missing from this copy reads as 0
    // through operator[], which is why the map is not const.
    std::map<std::string, int> before = rec.Get([&] { return rec.counts; });
    // The session texts of the log-in answer go into each later request.
    T_TradeAccountReq ar{a.account, a.sessionText1, a.sessionText2};
    ASSERT_NE(c.QueryAccountInfo(&ar), 0);
    ASSERT_TRUE(rec.WaitCount("account", before["account"] + 1));
    T_TradeCommodityReq cr{a.account, a.sessionText1, a.sessionText2, u"SIM", u""};
    T_TradeCounterpartReq pr{a.account, a.sessionText1, a.sessionText2, u"SIM"};
    T_TradePositionReq dr;
    dr.account = a.account;
    dr.sessionText1 = a.sessionText1;
    dr.sessionText2 = a.sessionText2;
    T_TradePositionSummaryReq sr;
    // The summary request extends the position request, so its base part is filled in one
    // assignment.
    static_cast<T_TradePositionReq&>(sr) = dr;
    ASSERT_NE(c.QueryCommodityInfo(&cr), 0);
    ASSERT_NE(c.QueryCounterpartIds(&pr), 0);
    ASSERT_NE(c.QueryPositionDetails(&dr), 0);
    ASSERT_NE(c.QueryPositionSummary(&sr), 0);
    ASSERT_NE(c.QueryLimitOrdersEx(&dr), 0);
    ASSERT_NE(c.QueryClosedOrders(&pr), 0);
    // The six queries are sent without waiting in between, and counting by name lets the answers
    // come in any order. A failed ASSERT leaves just this helper; the calling test carries on.
    for (const char* what : {"commodities", "counterparts", "details", "summary", "limitsEx", "closed"})
      ASSERT_TRUE(rec.WaitCount(what, before[what] + 1)) << what;
  }

  // Builds a market buy with the session of the last log-in. It reads rec.login without locking,
  // so it can run inside Get, where the lock is already held; taking the lock here would block for
  // good.
  static T_TradeOpenOrderRequest Order(const TradeCliRecorder& rec, const char16_t* code, int lots) {
    T_TradeOpenOrderRequest r;
    r.account = rec.login.account;
    r.sessionText1 = rec.login.sessionText1;
    r.sessionText2 = rec.login.sessionText2;
    r.commodityCode = code;
    r.lots = lots;
    r.orderCode = u"B";
    r.kindText1 = u"0";
    r.kindText2 = u"0";
    r.limitFlag = u"0";
    return r;
  }

  // Reads the log-in without a lock, like Order, and is likewise meant to run inside Get.
  static T_TradePositionReq DetailsReq(const TradeCliRecorder& rec) {
    T_TradePositionReq r;
    r.account = rec.login.account;
    r.sessionText1 = rec.login.sessionText1;
    r.sessionText2 = rec.login.sessionText2;
    return r;
  }

  // Each test gets a new fixture and with it a new server, so accounts and positions do not carry
  // over from one test to the next.
  peers::TradeServer server;
};

}  // namespace

TEST_F(TradeClientTest, LogInLoadCompletesWithItsSixAnswers) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  LogInAndLoad(*c, rec);
  // The two commodities come from the server, as this test adds none itself.
  EXPECT_EQ(rec.Get([&] { return rec.commodities.size(); }), 2u);
  EXPECT_EQ(rec.Get([&] { return rec.commodities[0].commodityName; }), u"Argent Fenwick");
  EXPECT_EQ(rec.Get([&] { return rec.account.openingEquity; }), CTradeSimulator::kDefaultEquity);
  // each answered once, empty lists included
  for (const char* what : {"commodities", "counterparts", "details", "summary", "limitsEx", "closed"})
    EXPECT_EQ(rec.Count(what), 1) << what;
}

// The server as qterm-servers runs it: a demo account's first log-in opens it
// with its cash and the demo holdings, a later log-in (on another connection)
// finds them as they were; another account opens with cash only.
TEST_F(TradeClientTest, TheDemoAccountsFirstLogInOpensItWithTheDemoHoldings) {
  // SetUp turned off log-ins for unknown accounts, so the demo account has to be in the user table
  // as well.
  server.Users().AddUser(peers::TradeServer::kDemoAccount, kCliPwd);
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  LogInAndLoad(*c, rec, kCliPwd, u"0", peers::TradeServer::kDemoAccount);
  const auto details = rec.Get([&] { return rec.details; });
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0].commodityCode, u"AGX");
  EXPECT_EQ(details[0].quantity, 5);
  EXPECT_EQ(details[1].commodityCode, u"CUX");
  EXPECT_EQ(details[1].quantity, 2);
  // One holding is long and the other short, whichever way round.
  EXPECT_NE(details[0].direction, details[1].direction);
  // Read from the server's simulator, because the recorder counts limit order answers without
  // keeping the list.
  const auto limits = server.Simulator().LimitOrders(peers::TradeServer::kDemoAccount);
  ASSERT_EQ(limits.size(), 1u);
  EXPECT_EQ(limits[0].quantity, 3);
  EXPECT_DOUBLE_EQ(limits[0].orderPrice, 5.00);
  const T_TradeAccountInfo account = rec.Get([&] { return rec.account; });
  EXPECT_EQ(account.openingEquity, CTradeSimulator::kDefaultEquity);
  EXPECT_GT(account.availableBase, 0);  // cash beside the margins

  // A second recorder and client, while the first connection is still open. Had the second log-in
  // added the holdings again, there would be four positions and two limit orders.
  TradeCliRecorder again;
  TradeCliPtr d = Connected(again);
  LogInAndLoad(*d, again, kCliPwd, u"0", peers::TradeServer::kDemoAccount);
  EXPECT_EQ(again.Get([&] { return again.details.size(); }), 2u);
  EXPECT_EQ(server.Simulator().LimitOrders(peers::TradeServer::kDemoAccount).size(), 1u);

  TradeCliRecorder other;
  TradeCliPtr e = Connected(other);
  LogInAndLoad(*e, other);
  EXPECT_TRUE(other.Get([&] { return other.details.empty(); }));
}

// No server takes part: the client works directly on the simulator given to it, so address, port
// and password carry no weight. The simulator is declared first and thus outlives the client that
// points to it.
TEST_F(TradeClientTest, InProcessModeAnswersTheSameLoad) {
  CTradeSimulator sim;
  // Without the commodities the order for AGX further down would be refused with code 2.
  peers::TradeServer::SeedCommodities(sim);
  TradeCliRecorder rec;
  TradeCliPtr c(CreateInProcessTradeClient(&sim));
  c->SetNotifyer(&rec);
  ASSERT_NE(c->Connect(u"", 0, false, nullptr), 0);
  ASSERT_TRUE(rec.WaitCount("connected", 1));
  LogInAndLoad(*c, rec, u"any", u"1");
  T_TradeOpenOrderRequest o = Order(rec, u"AGX", 2);
  ASSERT_NE(c->SubmitOrder(&o), 0);
  ASSERT_TRUE(rec.WaitCount("order", 1));
  EXPECT_EQ(rec.Get([&] { return rec.orders[0].code; }), 0);
  // The order reached the very simulator the test holds, under the account that the log-in opened;
  // the test itself does not call OpenAccount.
  EXPECT_EQ(sim.PositionDetails(kCliAcct).size(), 1u);
}

// All steps run on one connection, which shows that a refused log-in is answered with session 0
// and leaves the connection usable for the next try.
TEST_F(TradeClientTest, WrongPasswordAndRefusedLogInGiveSessionZero) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  T_TradeLoginReq login;
  login.account = kCliAcct;
  login.password = u"not-it";
  ASSERT_NE(c->Login(&login), 0);
  ASSERT_TRUE(rec.WaitCount("login", 1));
  EXPECT_EQ(rec.Get([&] { return rec.login.sessionId; }), 0);
  // without a session every query is refused by the server
  T_TradeAccountReq ar{kCliAcct, u"S1", u"0"};
  ASSERT_NE(c->QueryAccountInfo(&ar), 0);
  // The refusal arrives as a status and not as an account answer, so the status is what to wait
  // for; after that a count of 0 for the account means something.
  ASSERT_TRUE(rec.WaitCount("status", 1));
  EXPECT_EQ(rec.Count("account"), 0);
  // This time the password is right and the server refuses all the same, so the 0 does not stem
  // from the password check.
  server.SetRefuseLogin(true);
  login.password = kCliPwd;
  ASSERT_NE(c->Login(&login), 0);
  ASSERT_TRUE(rec.WaitCount("login", 2));
  EXPECT_EQ(rec.Get([&] { return rec.login.sessionId; }), 0);
  server.SetRefuseLogin(false);
  LogInAndLoad(*c, rec);
}

// Three threads with 25 rounds each send 75 orders and 75 position queries through one client. An
// answer lost or given twice would show in the counts or in the number of positions.
TEST_F(TradeClientTest, RequestsFromThreeThreadsAreEachAnsweredOnce) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  LogInAndLoad(*c, rec);
  constexpr int kPerThread = 25;
  // Both requests are built before the threads start and are const, so the threads can share them
  // without a lock.
  const T_TradeOpenOrderRequest o = rec.Get([&] { return Order(rec, u"AGX", 1); });
  const T_TradePositionReq q = rec.Get([&] { return DetailsReq(rec); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        EXPECT_NE(c->SubmitOrder(&o), 0);
        EXPECT_NE(c->QueryPositionDetails(&q), 0);
      }
    });
  }
  for (auto& t : threads) t.join();
  ASSERT_TRUE(rec.WaitCount("order", 3 * kPerThread));
  // The extra one is the position answer that the load has already received.
  ASSERT_TRUE(rec.WaitCount("details", 1 + 3 * kPerThread));
  for (const auto& r : rec.Get([&] { return rec.orders; })) EXPECT_EQ(r.code, 0);
  // An open does not merge with earlier ones, so 75 orders of one lot leave 75 positions.
  EXPECT_EQ(server.Simulator().PositionDetails(kCliAcct).size(), static_cast<size_t>(3 * kPerThread));
  // Errors would arrive as a status, so none may have come in.
  EXPECT_EQ(rec.Count("status"), 0);
}

// Runs the load and one order with late answers, with answers cut into small pieces, and with
// both, so the client has to put a message together from many reads.
TEST_F(TradeClientTest, SlowAndPartialAnswersLoseNothing) {
  struct Case {
    const char* what;
    int delayMs;
    size_t splitChunk;
  };
  const Case cases[] = {{"slow answers", 150, 0}, {"answers in 3-byte pieces", 0, 3}, {"both", 40, 7}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    server.SetDelayMs(k.delayMs);
    server.SetSplit(k.splitChunk, k.splitChunk ? 1 : 0);
    TradeCliRecorder rec;
    TradeCliPtr c = Connected(rec);
    LogInAndLoad(*c, rec);
    EXPECT_EQ(rec.Get([&] { return rec.commodities.size(); }), 2u);
    EXPECT_EQ(rec.Get([&] { return rec.commodities[1].commodityName; }), u"Cuprum Larkspur");
    // The server lives through all three cases and the positions pile up, so the check is for one
    // more than before.
    const size_t before = server.Simulator().PositionDetails(kCliAcct).size();
    T_TradeOpenOrderRequest o = rec.Get([&] { return Order(rec, u"CUX", 2); });
    ASSERT_NE(c->SubmitOrder(&o), 0);
    ASSERT_TRUE(rec.WaitCount("order", 1));
    EXPECT_EQ(rec.Get([&] { return rec.orders[0].code; }), 0);
    EXPECT_EQ(server.Simulator().PositionDetails(kCliAcct).size(), before + 1);
    EXPECT_EQ(rec.Count("status"), 0);
    // A client that gave up on a slow or partial answer would show here.
    EXPECT_EQ(rec.Count("disconnected"), 0);
  }
}

// The server carries out the order but drops the connection before the answer. The client must not
// send it again on its own after reconnecting, as that would open a second position.
TEST_F(TradeClientTest, AnOrderSentOnceIsFilledOnceThoughTheConnectionDrops) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  LogInAndLoad(*c, rec);
  server.SetDropAfterNextOrder(true);
  T_TradeOpenOrderRequest o = rec.Get([&] { return Order(rec, u"AGX", 3); });
  ASSERT_NE(c->SubmitOrder(&o), 0);
  ASSERT_TRUE(rec.WaitCount("disconnected", 1));
  // The answer is lost, so the client cannot tell whether the order was filled; the position list
  // after the next log-in settles it.
  EXPECT_EQ(rec.Count("order"), 0);
  EXPECT_EQ(c->SubmitOrder(&o), 0);  // not sent while disconnected
  // a new connection finds the one position the order opened
  ASSERT_NE(c->Connect(u"127.0.0.1", server.Port(), false, nullptr), 0);
  ASSERT_TRUE(rec.WaitCount("connected", 2));
  LogInAndLoad(*c, rec);
  // The repeated order was refused while disconnected, and nothing was kept for later: one
  // position with 3 lots, not two.
  auto details = rec.Get([&] { return rec.details; });
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0].quantity, 3);
  EXPECT_EQ(rec.Count("disconnected"), 1);
}

// The same stop order is sent twice, as can happen when two places notice the price. The first
// closes the position; the second finds its id gone and gets an error.
TEST_F(TradeClientTest, AStopFiredTwiceClosesOnce) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  LogInAndLoad(*c, rec);
  T_TradeOpenOrderRequest o = rec.Get([&] { return Order(rec, u"AGX", 2); });
  // The level is merely stored with the position. The simulator does not act on it, so the close
  // has to come from the order below.
  o.stopLossPrice = 5.10;
  ASSERT_NE(c->SubmitOrder(&o), 0);
  ASSERT_TRUE(rec.WaitCount("order", 1));
  const auto pos = server.Simulator().PositionDetails(kCliAcct);
  ASSERT_EQ(pos.size(), 1u);
  T_TradeOpenOrderRequest stop = rec.Get([&] { return Order(rec, u"AGX", 2); });
  stop.orderCode = u"S";
  stop.kindText2 = u"2";
  stop.price = u"5.10";
  stop.priceValue = 5.10;
  stop.spreadPoints = 50;
  // The id ties the close to this one position. Closing by side instead could hit another position
  // in the same commodity.
  stop.closePositionId = pos[0].positionId;
  ASSERT_NE(c->SubmitOrder(&stop), 0);
  ASSERT_NE(c->SubmitOrder(&stop), 0);
  // One answer for the open and two for the stops.
  ASSERT_TRUE(rec.WaitCount("order", 3));
  auto results = rec.Get([&] { return rec.orders; });
  // Index 0 is the open, so 1 and 2 are the two stops in the order they were sent.
  EXPECT_EQ(results[1].code, 0);
  EXPECT_NE(results[2].code, 0);
  EXPECT_FALSE(results[2].text.IsEmpty());
  EXPECT_EQ(server.Simulator().ClosedOrders(kCliAcct).size(), 1u);
  EXPECT_TRUE(server.Simulator().PositionDetails(kCliAcct).empty());
}

// Follows one client through two notices, a drop by the server, a drop right on accept and a
// normal log-in at the end, which shows that none of it leaves the client unusable.
TEST_F(TradeClientTest, NoticesAndDropsReachTheSinkOnce) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  LogInAndLoad(*c, rec);
  server.SendNotice(0, u"账户在别处登录，强制退出");
  ASSERT_TRUE(rec.WaitCount("notice", 1));
  EXPECT_EQ(rec.Get([&] { return rec.notice.text; }), u"账户在别处登录，强制退出");
  // A notice with a negative code and no text must get through as well.
  server.SendNotice(-1, u"");
  ASSERT_TRUE(rec.WaitCount("notice", 2));
  EXPECT_EQ(rec.Get([&] { return rec.notice.code; }), -1);
  server.CloseClients();
  ASSERT_TRUE(rec.WaitCount("disconnected", 1));
  // a drop on accept is a disconnection too
  server.SetDropOnAccept(true);
  // Connect still returns non-zero, since it reports that the attempt began; the drop comes later
  // as a callback.
  ASSERT_NE(c->Connect(u"127.0.0.1", server.Port(), false, nullptr), 0);
  ASSERT_TRUE(rec.WaitCount("disconnected", 2));
  server.SetDropOnAccept(false);
  const int connects = rec.Count("connected");  // the dropped connection may have counted one
  ASSERT_NE(c->Connect(u"127.0.0.1", server.Port(), false, nullptr), 0);
  ASSERT_TRUE(rec.WaitCount("connected", connects + 1));
  LogInAndLoad(*c, rec);
}

// A reply that cannot be parsed must lead to one status with -1 and a text, then to one
// disconnection, and not to a log-in answer. The client must work again afterwards.
TEST_F(TradeClientTest, GarbageFromTheServerIsAClearErrorNotACrash) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  server.SetGarbage(true);
  T_TradeLoginReq login;
  login.account = kCliAcct;
  login.password = kCliPwd;
  ASSERT_NE(c->Login(&login), 0);
  ASSERT_TRUE(rec.WaitCount("status", 1));
  EXPECT_EQ(rec.Get([&] { return rec.status.value1; }), -1);
  EXPECT_FALSE(rec.Get([&] { return rec.status.text1.IsEmpty(); }));
  ASSERT_TRUE(rec.WaitCount("disconnected", 1));
  EXPECT_EQ(rec.Count("login"), 0);
  // room for a late report of the dropped connection before the next one
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The count must still be that of the first connection; a larger one would also satisfy the wait
  // for 2 further down too early.
  EXPECT_EQ(rec.Count("connected"), 1) << "the dropped connection was reported connected again";
  server.SetGarbage(false);
  ASSERT_NE(c->Connect(u"127.0.0.1", server.Port(), false, nullptr), 0);
  ASSERT_TRUE(rec.WaitCount("connected", 2));
  LogInAndLoad(*c, rec);
  // The second connection stayed up, so the count is still that of the garbage.
  EXPECT_EQ(rec.Count("disconnected"), 1);
  EXPECT_EQ(rec.Count("connected"), 2) << "the dropped connection was reported connected again";
}

TEST_F(TradeClientTest, TheDemoSwitchLetsAnyAccountLogIn) {
  TradeCliRecorder rec;
  TradeCliPtr c = Connected(rec);
  T_TradeLoginReq login;
  login.account = u"rook.pemberton";
  login.password = u"whatever-he-typed";
  ASSERT_NE(c->Login(&login), 0);
  ASSERT_TRUE(rec.WaitCount("login", 1));
  // The switch is still off from SetUp and the account is not in the user table, hence session 0.
  EXPECT_EQ(rec.Get([&] { return rec.login.sessionId; }), 0);
  server.SetAnyAccount(true);
  TradeCliPtr d = Connected(rec);  // the switch holds from the next connection on
  ASSERT_NE(d->Login(&login), 0);
  ASSERT_TRUE(rec.WaitCount("login", 2));
  EXPECT_GT(rec.Get([&] { return rec.login.sessionId; }), 0);
  // The log-in also opened the account in the simulator, so it can trade straight away.
  EXPECT_TRUE(server.Simulator().HasAccount(u"rook.pemberton"));
}

// The client goes to the address it is given, through the proxy only when told
// to; a bad address connects nowhere.
TEST_F(TradeClientTest, TheConnectionGoesOnlyToTheConfiguredAddress) {
  // The proxy counts its handshakes and notes the destination asked for, which tells a direct
  // connection from one that went through it.
  peers::ProxyPeer proxy(peers::ProxyPeer::Kind::Socks5);
  ASSERT_TRUE(proxy.Start());
  CProxyInfo info;
  info.m_iProxyType = CProxyInfo::EPTSock5;
  info.m_StrProxyHost = u"127.0.0.1";
  info.m_iProxyPort = proxy.Port();
  struct Case {
    const char* what;
    const char16_t* address;
    int port;  // 0: the server's
    bool useProxy;
    int connects;
    bool direct;
  };
  // clang-format off
  const Case cases[] = {
      {"direct, a proxy given but not used", u"127.0.0.1", 0,     false, 1, true},
      {"through the proxy",                  u"127.0.0.1", 0,     true,  1, false},
      {"no address",                         u"",          0,     false, 0, false},
      {"port 0",                             u"127.0.0.1", -1,    false, 0, false},
      {"port out of range",                  u"127.0.0.1", 70000, false, 0, false},
  };
  // clang-format on
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Both counters run on over all cases, so each case compares with the values at its start.
    const int accepted = server.Accepted(), handshakes = proxy.Handshakes();
    TradeCliRecorder rec;
    TradeCliPtr c(CreateTradeClient());
    c->SetNotifyer(&rec);
    // The server's port is known only at run time, so 0 in the table stands for it, and the case
    // that really means port 0 is written as -1.
    const int port = k.port == 0 ? server.Port() : k.port < 0 ? 0 : k.port;
    // The proxy details are passed in every case, even with useProxy off, to show that the flag
    // decides and not the mere presence of a proxy.
    ASSERT_EQ(c->Connect(k.address, port, k.useProxy, &info) != 0, k.connects == 1);
    if (!k.connects) {
      // Without a connection requests return 0 at once, even a null one, and neither the server
      // nor the proxy sees anything.
      EXPECT_EQ(c->QueryAccountInfo(nullptr), 0);
      T_TradeLoginReq login;
      EXPECT_EQ(c->Login(&login), 0);
      EXPECT_EQ(server.Accepted(), accepted);
      EXPECT_EQ(proxy.Handshakes(), handshakes);
      continue;
    }
    ASSERT_TRUE(rec.WaitCount("connected", 1));
    LogInAndLoad(*c, rec);
    // The proxy passes the connection on, so the server accepts exactly one in both the direct and
    // the proxied case.
    EXPECT_EQ(server.Accepted(), accepted + 1);
    EXPECT_EQ(proxy.Handshakes(), handshakes + (k.direct ? 0 : 1));
    // The destination must be the server's address, not the proxy's own. The braces keep the macro
    // apart from the if around it.
    if (!k.direct) { EXPECT_EQ(proxy.LastDestination(), "127.0.0.1:" + std::to_string(server.Port())); }
  }
}

// With tracing on, neither the log-in nor a password change writes a password
// to the program's output; the server keeps digests only.
TEST_F(TradeClientTest, PasswordsNeverReachTheTrace) {
  ::setenv("QTERM_TRACE", "1", 1);
  // Capturing starts before the client exists, so output from connecting is covered too.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    // The inner block releases the client before the output is collected, so whatever it writes on
    // its way out is searched as well.
    TradeCliRecorder rec;
    TradeCliPtr c = Connected(rec);
    // A wrong password is tried first, because a failed log-in may be traced differently from a
    // good one.
    T_TradeLoginReq wrong;
    wrong.account = kCliAcct;
    wrong.password = u"Wrong-Guess-11";
    ASSERT_NE(c->Login(&wrong), 0);
    ASSERT_TRUE(rec.WaitCount("login", 1));
    LogInAndLoad(*c, rec);
    T_TradeChangePwdReq r;
    r.account = kCliAcct;
    r.oldPassword = kCliPwd;
    r.newPassword = u"Fresh-Ink-3391";
    r.sessionText1 = rec.Get([&] { return rec.login.sessionText1; });
    r.sessionText2 = rec.Get([&] { return rec.login.sessionText2; });
    ASSERT_NE(c->ChangePassword(&r), 0);
    ASSERT_TRUE(rec.WaitCount("changePwd", 1));
    EXPECT_EQ(rec.Get([&] { return rec.pwd.code; }), 0);
  }
  // Shows that the change took effect on the server; otherwise the new password might be absent
  // from the output merely because nothing happened.
  EXPECT_TRUE(server.Users().Check(kCliAcct, u"Fresh-Ink-3391"));
  EXPECT_FALSE(server.Users().Check(kCliAcct, kCliPwd));
  const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  ::unsetenv("QTERM_TRACE");
  // Looks for the right, the wrong and the new password in both output streams; on a failure the
  // message names the one that was found.
  for (const char* secret : {"Quill-7204", "Wrong-Guess-11", "Fresh-Ink-3391"})
    EXPECT_EQ(out.find(secret), std::string::npos) << secret;
}
