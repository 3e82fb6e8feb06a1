// The trading container against the loopback trade server: the log-in
// sequence and its failures, the answers' caches, the server's notices, the
// prices of the trade commodities and the panel operations without a bar.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "CalchubHarness.h"
#include "DlgTradeBidContainer.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "RespTradeNotify.h"
#include "TradeContainerWnd.h"
#include "TradingTestSupport.h"
#include "tinyxml.h"

using namespace tradetest;

namespace {

// A test calls Make before it touches the container, since m_pContainer is null until then.
// m_login is handed to Login and hears that attempt. m_page is registered through AddNotify and
// hears what the container tells its pages. Both append to plain lists, so order and repetition
// can be compared.
class TradeContainer : public TradingTest {
 protected:
  void SetUp() override {
    TradingTest::SetUp();
    // The assertion ends SetUp on failure, and gtest then skips the test body, so a test may rely
    // on the parent window being there.
    ASSERT_TRUE(m_parent.Make());
  }
  void TearDown() override {
    // The container's window is a child of m_parent. Destroying the parent first would take that
    // window away from under a live container object. The IsWindow check covers a SetUp that
    // stopped before the parent was made.
    m_pContainer.reset();
    if (::IsWindow(m_parent.m_hWnd)) m_parent.DestroyWindow();
    TradingTest::TearDown();
  }
  // A second call replaces the container: the assignment deletes the old one before Create makes
  // the new window. A reference returned by an earlier call must not be used after that.
  CTradeContainerWnd& Make(int iMode) {
    m_pContainer = std::make_unique<CTradeContainerWnd>(iMode);
    EXPECT_TRUE(m_pContainer->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), &m_parent, 77));
    m_pContainer->AddNotify(&m_page);
    return *m_pContainer;
  }
  T_TradeLoginParam Param(const CString& account = u"林一") const {
    T_TradeLoginParam p;
    p.serverAddress = u"127.0.0.1";
    p.serverPort = m_server.Port();
    p.account = account;
    p.password = u"不用的口令";
    return p;
  }
  // Logs in and waits for the load to complete.
  bool LogIn(CTradeContainerWnd& c) {
    // A true result means only that the attempt has begun. The state reaches kTradeLoggedIn while
    // PumpUntil runs the messages, so a test that skips the wait still finds the log-in under way.
    if (!c.Login(Param(), &m_login)) return false;
    return PumpUntil([&] { return c.GetLoginState() == kTradeLoggedIn; });
  }
  std::vector<CString> Statuses() const {
    std::vector<CString> out;
    // The prefix is seven characters long, so "status:开始登录..." gives "开始登录...". Entries such as
    // "failed:" and "code:" have no such prefix at position 0 and are left out.
    for (const CString& s : m_login.calls)
      if (s.Find(u"status:") == 0) out.push_back(s.Mid(7));
    return out;
  }

  CCommandParent m_parent;
  CLoginRecorder m_login;
  CPageRecorder m_page;
  // Declared last, so it is destroyed first, while the recorders it points to still exist.
  // TearDown has normally emptied it by then.
  std::unique_ptr<CTradeContainerWnd> m_pContainer;
};

TEST_F(TradeContainer, ASimulatedLoginCompletesOnTheSixthCountedAnswerWithItsTextsInOrder) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  const std::vector<CString> want = {u"开始登录...",
                                     u"正在加载账户信息......",
                                     u"正在加载商品信息......",
                                     u"正在加载持仓明细......",
                                     u"正在加载对方交易员ID......",
                                     u"正在加载持仓汇总......",
                                     u"正在加载指价委托单......",
                                     u"正在加载平仓单......"};
  // Comparing the whole vector fixes the number of texts as well as their order, so a text sent
  // twice fails too.
  EXPECT_EQ(Statuses(), want);
  EXPECT_EQ(m_login.Count(u"code:"), 0);
  EXPECT_EQ(m_page.Count("state2"), 1);
  EXPECT_EQ(m_page.Count("loadAccount"), 1);
  EXPECT_EQ(m_page.Count("loadTrade"), 1);
  EXPECT_TRUE(c.IsLoggedIn());
  const T_TradeLoginParam& p = c.GetLoginParam();
  // Param fills in account but not loginName, so the name found here was set by the log-in.
  EXPECT_EQ(p.loginName, u"林一");
  EXPECT_EQ(p.account, u"林一");
  EXPECT_GT(p.sessionId, 0);
  EXPECT_FALSE(p.sessionText1.IsEmpty());
  EXPECT_EQ(p.quotePush, u"0");  // the prices come from the server's quote list
  EXPECT_TRUE(p.password.IsEmpty());  // the secret went with the request only
  EXPECT_EQ(c.GetCommodities()->size(), 2u);
  // Without a merch the code falls back to the first loaded commodity. Before the commodities are
  // loaded the same call gives an empty string, as the panel test below shows.
  EXPECT_EQ(c.GetTradeCode(nullptr), c.GetCommodities()->front().commodityCode);
  // This fails only if both values are blank. An account with an equity of 0 passes as long as it
  // has a counterpart ID, and the other way round.
  EXPECT_FALSE(c.GetAccountInfo()->counterpartId.IsEmpty() && c.GetAccountInfo()->openingEquity == 0);
  // The command reaches the parent through the message loop, possibly after the state has changed,
  // so it needs a wait of its own.
  ASSERT_TRUE(PumpUntil(
      [&] { return std::count(m_parent.commands.begin(), m_parent.commands.end(), kCmdSimTradePanel) == 1; }));
  // the order container is the current page now
  EXPECT_TRUE(c.GetBidContainer()->IsWindowVisible());
  // the login answer record is never the answer itself
  EXPECT_EQ(c.GetLoginAnswer()->sessionId, 0);
  EXPECT_EQ(c.GetLoginAnswer()->quotePush, u"0");
  EXPECT_EQ(c.ReservedSlot(), 0);
}

// The rows fail at three stages: before a connection, at an answer without a session, and at an
// answer for a different account. The loop runs each on a new container and then ends the attempt
// with Logout.
TEST_F(TradeContainer, LoginFailuresReachTheLoginPage) {
  struct {
    const char* what;
    std::function<void(CTradeContainerWnd&)> run;
    // The complete list of calls in order. "failed:" comes before "code:", and a row that never
    // connects has no "status:" entry.
    std::vector<CString> calls;
    // The state before Logout. An answer without a session leaves the container in
    // kTradeLoggingIn, while the other two failures have already put it back to kTradeIdle.
    int state;
  } const cases[] = {
      {"no connection can be made",
       [&](CTradeContainerWnd& c) {
         T_TradeLoginParam p = Param();
         // With port 0 Login itself returns false, so this row has nothing to wait for.
         p.serverPort = 0;
         EXPECT_FALSE(c.Login(p, &m_login));
       },
       {u"failed:连接服务器失败", u"code:"},
       kTradeIdle},
      {"the server gives no session",
       [&](CTradeContainerWnd& c) {
         m_server.SetRefuseLogin(true);
         // A failed ASSERT inside the lambda leaves only the lambda. The loop still goes on to
         // compare this row's calls and state.
         ASSERT_TRUE(c.Login(Param(), &m_login));
         // "code:" is the last call expected, so waiting for it means "failed:" is in the list
         // too. Waiting for "failed:" could stop one call short.
         ASSERT_TRUE(PumpUntil([&] { return m_login.Count(u"code:") == 1; }));
       },
       {u"status:开始登录...", u"failed:服务器未返回sessionID", u"code:"},
       kTradeLoggingIn},
      {"the answer names another account",
       [&](CTradeContainerWnd& c) {
         m_server.SetAnswerAccount(u"王二");
         ASSERT_TRUE(c.Login(Param(), &m_login));
         ASSERT_TRUE(PumpUntil([&] { return m_login.Count(u"code:") == 1; }));
       },
       {u"status:开始登录...", u"failed:服务器返回的账号与登录账号不符，登录已取消", u"code:"},
       kTradeIdle},
  };
  for (const auto& k : cases) {
    // The recorder and the server's switches are shared by the rows. Without these resets the
    // second row would still have the first row's calls in its list, and the third row would still
    // be refused a session.
    m_login.calls.clear();
    m_server.SetRefuseLogin(false);
    m_server.SetAnswerAccount(CString());
    CTradeContainerWnd& c = Make(kTradeModeReal);
    k.run(c);
    // Gives a late or repeated call time to arrive, so that the exact comparison can catch it.
    qtest::PumpMessages(20);
    EXPECT_EQ(m_login.calls, k.calls) << k.what;
    EXPECT_EQ(c.GetLoginState(), k.state) << k.what;
    EXPECT_EQ(m_page.Count("loadAccount"), 0) << k.what;
    // In the third row the server answered for 王二, yet the account kept is the one that was asked
    // for. The foreign answer's session is not taken over either.
    EXPECT_EQ(c.GetLoginParam().account, u"林一") << k.what;
    EXPECT_EQ(c.GetLoginParam().sessionId, 0) << k.what;
    // the login page's next step ends the attempt
    c.Logout(0);
    // Logout adds "reset:" as the last call whether the container was idle or still logging in.
    EXPECT_EQ(m_login.calls.back(), u"reset:") << k.what;
    EXPECT_EQ(c.GetLoginState(), kTradeIdle) << k.what;
  }
}

TEST_F(TradeContainer, ANullNotifyKeepsTheParametersAndConnectsNothing) {
  CTradeContainerWnd& c = Make(kTradeModeReal);
  EXPECT_FALSE(c.Login(Param(u"王二"), nullptr));
  // The name differs from Param's default, so this shows that the parameters were stored although
  // Login returned false. The password is not kept even on this path.
  EXPECT_EQ(c.GetLoginParam().account, u"王二");
  EXPECT_TRUE(c.GetLoginParam().password.IsEmpty());
  qtest::PumpMessages(50);
  // The messages are pumped first, so a request sent by mistake would have had time to be counted
  // by the server.
  EXPECT_EQ(m_server.Handled(), 0);
  EXPECT_EQ(c.GetLoginState(), kTradeIdle);
}

TEST_F(TradeContainer, QueriesRefusedDuringTheLoginTellThePageOnlyWhenNotSilent) {
  CTradeContainerWnd& c = Make(kTradeModeReal);
  // a port nobody listens on: the connection is being made, requests are refused
  m_server.Stop();
  T_TradeLoginParam p = Param();
  // Login returns true even with nobody listening, because the connection is completed later. No
  // messages are pumped after this, so the queries below meet a log-in that is still connecting.
  ASSERT_TRUE(c.Login(p, &m_login));
  CString msg;
  T_TradeQuoteReq quotes;
  // A refused request returns 0 and puts the reason in msg. This holds for the silent queries as
  // well, so the caller can always see why.
  EXPECT_EQ(c.QueryQuotes(&quotes, &msg), 0);
  EXPECT_EQ(msg, u"查询行情信息失败");
  T_TradeClosedOrderReq closed;
  EXPECT_EQ(c.QueryClosedOrders(&closed, &msg), 0);
  EXPECT_EQ(msg, u"查询平仓单失败");
  // The two silent queries added nothing. The list is also without "开始登录...", so that first status
  // text is not sent from inside Login.
  EXPECT_TRUE(m_login.calls.empty());
  T_TradeCommodityReq commodities;
  EXPECT_EQ(c.QueryCommodityInfo(&commodities, &msg), 0);
  EXPECT_EQ(msg, u"查询商品信息失败");
  // The commodity query is the one here that is not silent: it fills msg and also tells the login
  // page, without the "code:" that follows a failed log-in.
  EXPECT_EQ(m_login.calls, std::vector<CString>{u"failed:查询商品信息失败"});
  T_TradeOpenOrderRequest order;
  EXPECT_EQ(c.SubmitOrder(&order, &msg), 0);
  EXPECT_EQ(msg, u"操作失败!");
  EXPECT_EQ(m_login.calls.size(), 1u);  // operations tell nobody
}

TEST_F(TradeContainer, PagesAreRegisteredOnceAndIdleAnswersLeaveTheListsEmpty) {
  CTradeContainerWnd& c = Make(kTradeModeReal);
  CPageRecorder other;
  // Make has already registered m_page. If it were stored twice, "quotes" would be heard twice
  // further down.
  c.AddNotify(&m_page);    // already there
  c.RemoveNotify(&other);  // never there
  c.AddNotify(&other);
  CRespTradeNotify* sink = c.GetSink();
  std::vector<T_TradeCommodity> commodities(1);
  std::vector<T_TradeLimitOrder> limits(1);
  std::vector<T_TradeClosedOrder> closed(1);
  std::vector<T_TradePositionDetail> details(1);
  std::vector<T_TradePositionSummary> summary(1);
  std::vector<T_TradeCounterpartId> counterparts(1);
  // The sink is called directly, as if the server had answered, while the container is idle. Every
  // list holds one element, so one that was wrongly taken would show up as not empty.
  sink->OnRespCommodities(commodities);
  sink->OnRespLimitOrders(limits);
  sink->OnRespClosedOrders(closed);
  sink->OnRespPositionDetails(details);
  sink->OnRespPositionSummary(summary);
  sink->OnRespCounterpartIds(counterparts);
  T_TradeAccountInfo account;
  account.accountName = u"闲置";
  sink->OnRespAccountInfo(account);
  // Without pumping, the checks for empty lists would prove little, since a queued answer might
  // not have been handled yet.
  qtest::PumpMessages(50);
  EXPECT_TRUE(c.GetCommodities()->empty());
  EXPECT_TRUE(c.GetLimitOrders()->empty());
  EXPECT_TRUE(c.GetClosedOrders()->empty());
  EXPECT_TRUE(c.GetPositionDetails()->empty());
  EXPECT_TRUE(c.GetPositionSummary()->empty());
  EXPECT_TRUE(c.GetCounterpartIds()->empty());
  EXPECT_TRUE(c.GetAccountInfo()->accountName.IsEmpty());
  EXPECT_TRUE(m_page.heard.empty());
  // quotes are taken in every state, told to each page once
  std::vector<T_TradeQuote> quotes(1);
  quotes[0].commodityCode = u"AGX";
  sink->OnRespQuotes(quotes);
  qtest::PumpMessages(50);
  EXPECT_EQ(c.GetQuotes()->size(), 1u);
  // One entry, although AddNotify was called twice for m_page. It also shows that the seven idle
  // answers before the quotes told the page nothing.
  EXPECT_EQ(m_page.heard, std::vector<std::string>{"quotes"});
  EXPECT_EQ(other.heard, std::vector<std::string>{"quotes"});
  // The recorder is a local of this test, while the container lives until TearDown. It has to be
  // taken out before it goes out of scope, or the container would keep a dangling pointer.
  c.RemoveNotify(&other);
}

TEST_F(TradeContainer, TwoOrderResultsBeforeTheHandlerRunsAreBothAnnouncedAndSilentOnesCounted) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  // One silent order is outstanding, so of the two results below the first uses it up and the
  // second is announced normally. The counter goes from 1 to 0.
  c.GetBidContainer()->AddSilentOrder();
  CRespTradeNotify* sink = c.GetSink();
  // No messages run between the two calls, so both results are waiting when the handler starts. A
  // handler that looked only at the latest result would announce one and lose the other.
  sink->OnRespOrderResult(T_TradeResult{0, u"止损成交"});
  sink->OnRespOrderResult(T_TradeResult{0, u"用户下单成交"});
  ASSERT_TRUE(PumpUntil([&] { return m_page.Count("order") + m_page.Count("orderSilent") == 2; }));
  EXPECT_EQ(m_page.Count("orderSilent"), 1);
  EXPECT_EQ(m_page.Count("order"), 1);
  // The stored result is the last one to arrive, so a page that needs the text of every result
  // cannot rely on this record.
  EXPECT_EQ(c.GetOrderResult()->text, u"用户下单成交");
  EXPECT_EQ(c.GetBidContainer()->GetSilentOrders(), 0);
}

TEST_F(TradeContainer, ANewLoginStartsWithoutTheOldPositionSummary) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  std::vector<T_TradePositionSummary> summary(1);
  summary[0].commodityCode = u"CUX";
  c.GetSink()->OnRespPositionSummary(summary);
  // Waiting for size 1 proves that there is something to clear. Otherwise the check after
  // ExitTrade could pass on a list that was never filled.
  ASSERT_TRUE(PumpUntil([&] { return c.GetPositionSummary()->size() == 1; }));
  c.ExitTrade(3);
  // No messages are pumped after ExitTrade, so the summary must be emptied before the call
  // returns.
  EXPECT_TRUE(c.GetPositionSummary()->empty());
  EXPECT_EQ(c.GetLoginState(), kTradeIdle);
  EXPECT_FALSE(c.IsLoggedIn());
  EXPECT_EQ(m_login.Count(u"reset:"), 0);  // kind 3 tells the login page nothing
  EXPECT_EQ(m_login.Count(u"status:交易登录"), 0);
  EXPECT_EQ(m_page.Count("state0"), 1);
}

TEST_F(TradeContainer, ServerNoticesAfterTheLogin) {
  // real mode: a simulated page would log in again at once after the exit
  CTradeContainerWnd& c = Make(kTradeModeReal);
  ASSERT_TRUE(LogIn(c));
  // the container's own handling: the query page's disconnect prompt is tested with that page
  c.GetBidContainer()->GetQueryPage().SetTradeBid(nullptr);
  // A notice with code -1 goes to the pages as "disconnected". It is not stored, so
  // GetServerNotice still reads code 0, and no tip is shown.
  m_server.SendNotice(-1, CString());
  ASSERT_TRUE(PumpUntil([&] { return m_page.Count("disconnected") == 1; }));
  EXPECT_EQ(c.GetServerNotice()->code, 0);
  EXPECT_TRUE(Tips().empty());
  // A notice with code 0 and a text is stored, shown as a tip and ends the session. The tip can
  // come before the state changes, so the two are awaited one after the other.
  m_server.SendNotice(0, u"账户已在别处登录");
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 1; }));
  EXPECT_EQ(Tips()[0], u"错误|账户已在别处登录");
  ASSERT_TRUE(PumpUntil([&] { return c.GetLoginState() == kTradeIdle; }));
  EXPECT_FALSE(c.IsLoggedIn());
  // Unlike ExitTrade(3), this exit does inform the login page, with one status text and one reset.
  EXPECT_EQ(m_login.Count(u"status:交易登录"), 1);
  EXPECT_EQ(m_login.Count(u"reset:"), 1);
  // further notices are ignored until the next connection
  m_server.SendNotice(0, u"再一次");
  m_server.SendNotice(-1, CString());
  // The pause lets the two late notices arrive. The tip count and the stored text must then be the
  // same as before.
  qtest::PumpMessages(100);
  EXPECT_EQ(Tips().size(), 1u);
  EXPECT_EQ(c.GetServerNotice()->text, u"账户已在别处登录");  // the later ones were not taken
}

TEST_F(TradeContainer, ARealtimePriceOfATradeCommodityBecomesItsQuoteWithOneSideMapping) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  calchubtest::T_LooseMerch other;
  other.merch.m_StrTradeCode = u"AGX";
  c.OnMerchRealtimePrice(&other.merch);  // not logged in: nothing
  EXPECT_TRUE(m_page.heard.empty());
  ASSERT_TRUE(LogIn(c));
  // The log-in may already have loaded quotes, so the unknown code is tested against this count
  // and not against zero.
  const size_t quotes = c.GetQuotes()->size();
  m_page.heard.clear();
  calchubtest::T_LooseMerch loose;
  // A code that is not among the loaded commodities must neither add a quote nor notify the pages.
  loose.merch.m_StrTradeCode = u"ZZZ";
  c.OnMerchRealtimePrice(&loose.merch);
  c.OnMerchRealtimePrice(nullptr);
  EXPECT_TRUE(m_page.heard.empty());
  EXPECT_EQ(c.GetQuotes()->size(), quotes);

  calchubtest::T_LooseMerch agx;
  agx.merch.m_StrTradeCode = c.GetCommodities()->front().commodityCode;
  agx.merch.m_pRealtimePrice = new CRealtimePrice();
  CRealtimePrice& p = *agx.merch.m_pRealtimePrice;
  // These prices have an exact binary form, so turning the float into a double changes nothing and
  // the comparisons below can be strict.
  p.m_fPriceNew = 101.5f;
  p.m_fPriceHigh = 103.f;
  p.m_fPriceLow = 99.f;
  // Bid and ask differ on purpose. With a bid of 101 and an ask of 102 the quote must have
  // sellPrice 101 and buyPrice 102, and a swapped mapping would show at once.
  p.m_astBuyLevels[0].m_fPrice = 101.f;   // bid
  p.m_astSellLevels[0].m_fPrice = 102.f;  // ask
  c.OnMerchRealtimePrice(&agx.merch);
  // The pages are told within the call itself, as no messages are pumped before this check.
  EXPECT_EQ(m_page.heard, std::vector<std::string>{"quotes"});
  const auto& list = *c.GetQuotes();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const T_TradeQuote& q) { return q.commodityCode == agx.merch.m_StrTradeCode; });
  ASSERT_NE(it, list.end());
  EXPECT_DOUBLE_EQ(it->lastPrice, 101.5);
  EXPECT_DOUBLE_EQ(it->highPrice, 103.0);
  EXPECT_DOUBLE_EQ(it->lowPrice, 99.0);
  // the quote's buy price is what the user buys at: the market's ask
  EXPECT_DOUBLE_EQ(it->buyPrice, 102.0);
  EXPECT_DOUBLE_EQ(it->sellPrice, 101.0);
}

// Quotes with a price that is no number or out of any range (a float would
// carry NaN, infinity or 1e308 into the market's live prices) are refused;
// the sane ones of the same list are taken.
TEST_F(TradeContainer, QuotesWithPricesThatAreNoNumbersOrOutOfRangeAreRefused) {
  CTradeContainerWnd& c = Make(kTradeModeReal);
  ASSERT_TRUE(LogIn(c));
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char16_t* code;
    // A pointer to a member lets one table row spoil any single price field of the quote.
    double T_TradeQuote::*field;
    double value;
  };
  // The rows cover all five price fields. 4e38 is an ordinary double but lies just above the
  // largest float, about 3.4e38, so it would become infinity when narrowed.
  const Case refused[] = {
      {u"R1", &T_TradeQuote::lastPrice, nan},   {u"R2", &T_TradeQuote::buyPrice, inf},
      {u"R3", &T_TradeQuote::sellPrice, -inf},  {u"R4", &T_TradeQuote::highPrice, 1e308},
      {u"R5", &T_TradeQuote::lowPrice, -1e308}, {u"R6", &T_TradeQuote::lastPrice, 4e38},
  };
  std::vector<T_TradeQuote> quotes;
  for (const Case& r : refused) {
    T_TradeQuote q;
    q.commodityCode = r.code;
    // Every price starts out valid and then one is overwritten, so a refusal can come only from
    // that field. R4, for example, has 101.5 everywhere except for a highPrice of 1e308.
    q.lastPrice = q.buyPrice = q.sellPrice = q.highPrice = q.lowPrice = 101.5;
    q.*r.field = r.value;
    quotes.push_back(q);
  }
  T_TradeQuote good;
  good.commodityCode = u"AGX";
  good.lastPrice = 101.5;
  // The good quote comes after the six bad ones, so a check that gave up at the first bad entry
  // would lose it.
  quotes.push_back(good);
  // The log-in has already put entries into the list. Clearing them makes the count of one below
  // belong to this call.
  m_page.heard.clear();
  c.GetSink()->OnRespQuotes(quotes);
  ASSERT_TRUE(PumpUntil([&] { return m_page.Count("quotes") == 1; }));
  // This must be an ASSERT, because front() on an empty list is undefined.
  ASSERT_EQ(c.GetQuotes()->size(), 1u);
  EXPECT_EQ(c.GetQuotes()->front().commodityCode, u"AGX");
  EXPECT_DOUBLE_EQ(c.GetQuotes()->front().lastPrice, 101.5);
}

TEST_F(TradeContainer, PanelOperationsWithoutABar) {
  CTradeContainerWnd& c = Make(kTradeModeReal);
  EXPECT_FALSE(c.IsMinimized());
  EXPECT_EQ(c.IsPanelExpanded(), 1);
  c.TogglePanelSize();  // nothing without a bar
  EXPECT_EQ(c.IsPanelExpanded(), 1);
  EXPECT_EQ(c.GetTradeCode(nullptr), CString());
  MSG f12{c.m_hWnd, WM_KEYDOWN, VK_F12, 0};
  // True means that the key was consumed. F12 is taken both alone and as a system key, the form it
  // has with Alt held, while F11 is left for normal handling.
  EXPECT_TRUE(c.PreTranslateMessage(&f12));
  MSG sysF12{c.m_hWnd, WM_SYSKEYDOWN, VK_F12, 0};
  EXPECT_TRUE(c.PreTranslateMessage(&sysF12));
  MSG f11{c.m_hWnd, WM_KEYDOWN, VK_F11, 0};
  EXPECT_FALSE(c.PreTranslateMessage(&f11));
  // the exit button while logged out resets and minimises without asking
  c.OnExitTrade();
  // An empty box list shows that no question was asked.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(c.IsMinimized());
  c.RestoreSize();
  EXPECT_FALSE(c.IsMinimized());
}

TEST_F(TradeContainer, ExtendWindowEdgeMovesOneEdge) {
  CTradeContainerWnd& c = Make(kTradeModeReal);
  struct {
    int side;
    // The rows build on each other, starting from a height of 400. Side 3 moves the bottom from
    // 400 to 410, side 4 moves the top from 0 to -10 and keeps the bottom at 410, and side 5
    // matches no edge and changes nothing.
    CRect want;
  } const cases[] = {{3, CRect(0, 0, 880, 410)}, {4, CRect(0, -10, 880, 410)}, {5, CRect(0, -10, 880, 410)}};
  for (const auto& k : cases) {
    ExtendWindowEdge(&c, 10, k.side);
    CRect rc;
    c.GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates. They are converted to the parent's, so the expected
    // values do not depend on where the parent stands.
    m_parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, k.want) << k.side;
  }
  // A null window must be tolerated. There is nothing to compare, so the test passes by not
  // crashing.
  ExtendWindowEdge(nullptr, 10, 3);
}

}  // namespace

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  // Binary mode keeps line ends as they are, which a byte-for-byte comparison needs. A file that
  // cannot be opened gives an empty string.
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(TradeContainer, AServerEntryCommandMarksThatTradeServerSelectedAndABrokenFileStaysAsItWas) {
  // the installation's server (selected) and two gone ones after it
  EditTradeServers([](TiXmlElement& list) {
    AddGoneTradeServer(list, "乙站", false);
    AddGoneTradeServer(list, "丙站", false);
  });
  Make(kTradeModeReal);
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  // The command number is a base of 2024 plus the entry's position counted from 0, so 2024 + 2
  // picks the third server, 丙站.
  bid.SendMessage(WM_COMMAND, 2024 + 2, 0);
  EXPECT_EQ(bid.GetSelectedServer(), 2);
  TiXmlDocument doc;
  // The file is loaded again from disk, so this checks what was saved and not just what the dialog
  // remembers.
  ASSERT_TRUE(doc.LoadFile((InstallDir() / "config" / "server_info.xml").string().c_str()));
  std::vector<std::string> selected;
  for (const TiXmlElement* s = doc.RootElement()->FirstChildElement("TradeInfo")->FirstChildElement("Server"); s;
       s = s->NextSiblingElement("Server"))
    selected.push_back(s->Attribute("selected") ? s->Attribute("selected") : "");
  // Choosing a server also writes "0" to the others, including the one selected before. A missing
  // attribute would appear as an empty string and fail here.
  EXPECT_EQ(selected, (std::vector<std::string>{"0", "0", "1"}));
  // a file that does not parse is not rewritten
  const std::filesystem::path file = InstallDir() / "config" / "server_info.xml";
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << "<XMLDATA><TradeInfo><Server"; }
  const std::string broken = ReadFile(file);
  // Entry 0 exists in the intact list, so the refusal comes from the file and not from the index.
  EXPECT_FALSE(bid.SelectTradeServer(0));
  EXPECT_EQ(ReadFile(file), broken);
}

}  // namespace
