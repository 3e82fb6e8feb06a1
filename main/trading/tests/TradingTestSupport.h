// What the trading tests share: waits that pump the test's message loop, a
// log-in page stand-in and order-page stand-ins that record what the
// container tells them, a parent window that records its commands, and an
// installation beside a started loopback trade server.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AfxWin.h"
#include "DlgTip.h"
#include "DlgTradeBidContainer.h"
#include "EtcXmlConfig.h"
#include "TradeContainerWnd.h"
#include "MessageBoxFront.h"
#include "TempInstall.h"
#include "TestWaits.h"
#include "TradeInterfaces.h"
#include "TradeServer.h"
#include "UiPump.h"

class CMenuTheme;

namespace tradetest {

// Pumps until the condition holds or the wait runs out; its last answer.
inline bool PumpUntil(const std::function<bool()>& done, uint32_t ms = kWait) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    qtest::PumpMessages(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A login page stand-in: every call as "kind:text" in order.
class CLoginRecorder : public iTradeLoginNotify {
 public:
  void OnLoginSucceed() override { calls.push_back(u"succeed:"); }
  void OnLoginReset() override { calls.push_back(u"reset:"); }
  void OnLoginFailed(const CString& s) override { calls.push_back(CString(u"failed:") + s); }
  void OnLoginStatus(const CString& s) override { calls.push_back(CString(u"status:") + s); }
  void OnRefreshVerifyCode() override { calls.push_back(u"code:"); }
  int Count(const CString& call) const {
    int n = 0;
    for (const CString& c : calls) n += c == call;
    return n;
  }
  std::vector<CString> calls;
};

// An order page stand-in: the slots it heard, by name, in order.
class CPageRecorder : public CTradeBidNotifyBase {
 public:
  void OnLoginStateChanged(int s) override { heard.push_back("state" + std::to_string(s)); }
  BOOL LoadTradeData(CString& e) override {
    heard.push_back("loadTrade");
    if (!refuseTrade.IsEmpty()) e = refuseTrade;
    return refuseTrade.IsEmpty();
  }
  BOOL LoadAccountInfo(CString& e) override {
    heard.push_back("loadAccount");
    return TRUE;
  }
  void OnCommoditiesReady() override { heard.push_back("commoditiesReady"); }
  void OnPositionDetailChanged() override { heard.push_back("details"); }
  void OnPositionSummaryChanged() override { heard.push_back("summary"); }
  void OnLimitOrdersChanged() override { heard.push_back("limits"); }
  void OnClosedOrdersChanged() override { heard.push_back("closed"); }
  void OnCommodityInfoChanged() override { heard.push_back("commodities"); }
  void OnCounterpartTraderChanged() override { heard.push_back("counterparts"); }
  void OnAccountInfoChanged() override { heard.push_back("account"); }
  void OnQuotesChanged() override { heard.push_back("quotes"); }
  void OnDisconnected() override { heard.push_back("disconnected"); }
  void OnOrderResult(BOOL prompt) override { heard.push_back(prompt ? "order" : "orderSilent"); }
  void OnChangePwdResult() override { heard.push_back("pwd"); }
  int Count(const std::string& s) const {
    int n = 0;
    for (const std::string& h : heard) n += h == s;
    return n;
  }
  std::vector<std::string> heard;
  CString refuseTrade;
};

// A top-level window that records the commands posted to it.
class CCommandParent : public CWnd {
 public:
  bool Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"交易测试", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    CRect(0, 0, 900, 420), nullptr, 0) != FALSE;
  }
  std::vector<UINT> commands;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND) commands.push_back(LOWORD(w));
    return CWnd::WindowProc(m, w, l);
  }
};

// The boxes answered without a modal loop; what they said is kept.
class TradingTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The installation's server files naming a loopback trade server for both modes.
  void NameTradeServer(const peers::TradeServer& server);
  // The installation's real-mode trade server list, changed and saved (for faults such as a
  // server gone); AddGoneTradeServer lists a server nothing answers at, first or last.
  void EditTradeServers(const std::function<void(TiXmlElement& list)>& edit);
  static void AddGoneTradeServer(TiXmlElement& list, const char* name, bool first);

  static std::vector<CString>& Boxes();
  static std::vector<CString>& Tips();
  static int& BoxAnswer();
  static INT_PTR& TipAnswer();

  peers::TradeServer m_server;

 private:
  // The menus' look as the case found it: a case that applies the skin's
  // menu colours leaves them to the next case otherwise.
  struct T_MenuLook {
    CMenuTheme* theme = nullptr;
    COLORREF colors[7] = {};
  } m_menuLook;
};

// The real trading container under a parent window, logged in to the loopback
// trade server on demand, with a page recorder among its pages.
class PanelOnThePeerTest : public TradingTest {
 protected:
  void SetUp() override {
    TradingTest::SetUp();
    ASSERT_TRUE(m_parent.Make());
  }
  void TearDown() override {
    m_pContainer.reset();
    if (::IsWindow(m_parent.m_hWnd)) m_parent.DestroyWindow();
    TradingTest::TearDown();
    CEtcXmlConfig::Instance().SetUserName(CString());
  }
  // The pages' settings are the process's: a case runs as its own user with
  // these options of both pages cleared.
  void StartAs(const char16_t* pszUser, std::initializer_list<const char16_t*> aKeys) {
    CEtcXmlConfig::Instance().SetUserName(pszUser);
    for (const char16_t* section : {u"TradeOpen", u"TradeClose"})
      for (const char16_t* key : aKeys) CEtcXmlConfig::Instance().WriteEtcConfig(section, key, u"");
  }
  CTradeContainerWnd& Make(int iMode) {
    m_pContainer = std::make_unique<CTradeContainerWnd>(iMode);
    EXPECT_TRUE(m_pContainer->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 420), &m_parent, 77));
    m_pContainer->AddNotify(&m_page);
    return *m_pContainer;
  }
  bool LogIn(CTradeContainerWnd& c) {
    T_TradeLoginParam p;
    p.serverAddress = u"127.0.0.1";
    p.serverPort = m_server.Port();
    p.account = kAccount;
    p.password = u"不用的口令";
    if (!c.Login(p, &m_login)) return false;
    return PumpUntil([&] { return c.GetLoginState() == kTradeLoggedIn; });
  }
  // The tips from now on: a question `isQuestion` picks is read while the trade server goes off the
  // line and comes back and the user logs in again, then confirmed; every other tip is answered
  // 确定. What the outage left is in `o` (logged in again, the box ended with its session).
  struct T_Outage {
    bool loggedInAgain = false, endedWithSession = false;
  };
  void ConfirmAfterAnOutage(T_Outage& o, std::function<bool(const CDlgTip&)> isQuestion) {
    CDlgTip::SetRunner([this, &o, isQuestion](CDlgTip& tip) -> INT_PTR {
      Tips().push_back(tip.WindowTitle() + u"|" + tip.GetMessage());
      if (!isQuestion(tip) || o.loggedInAgain) return IDOK;
      EXPECT_TRUE(m_server.SetOffLine(true));
      EXPECT_TRUE(PumpUntil([&] { return m_pContainer->GetLoginState() == kTradeIdle; }));
      EXPECT_TRUE(m_server.SetOffLine(false));
      o.loggedInAgain = LogIn(*m_pContainer);
      o.endedWithSession = tip.EndedWithSession();
      return IDOK;
    });
  }
  CDlgTradeQuery& Query() { return m_pContainer->GetBidContainer()->GetQueryPage(); }
  CTradeSimulator& Sim() { return m_server.Simulator(); }
  // Asks for the position detail and waits for the page's list to have n records.
  bool DetailsBecome(size_t n) {
    Query().RequestPageAsync(kQueryPageDetail);
    return PumpUntil([&] { return m_pContainer->GetPositionDetails()->size() == n; });
  }
  void SetQuote(const char16_t* code, double buy, double sell) {
    T_TradeQuote q;
    q.commodityCode = code;
    q.buyPrice = buy;
    q.sellPrice = sell;
    q.lastPrice = (buy + sell) / 2;
    Sim().SetQuote(q);
  }
  // The quote list of the server, answered to the page.
  bool QuotesArrive() {
    const size_t before = m_page.Count("quotes");
    if (Query().QueryQuotes(Query().CurrentTexts()) <= 0) return false;
    return PumpUntil([&] { return static_cast<size_t>(m_page.Count("quotes")) > before; });
  }
  T_TradeOpenOrderRequest Order(const char16_t* code, const char16_t* side, int lots) {
    const T_TradeLoginParam& p = m_pContainer->GetLoginParam();
    T_TradeOpenOrderRequest r;
    r.account = p.account;
    r.sessionText1 = p.sessionText1;
    r.sessionText2 = p.sessionText2;
    r.commodityCode = code;
    r.orderCode = side;
    r.lots = lots;
    r.kindText1 = u"0";
    r.kindText2 = u"0";
    r.limitFlag = u"0";
    return r;
  }

  static constexpr const char16_t* kAccount = u"林一";
  CCommandParent m_parent;
  CLoginRecorder m_login;
  CPageRecorder m_page;
  std::unique_ptr<CTradeContainerWnd> m_pContainer;
};

}  // namespace tradetest
