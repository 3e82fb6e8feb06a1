// The sign-on side of a log-in against the loopback sign-on service and quote
// server: the binder that loads the sign-on client, and the messages a log-in
// window receives from authentication through configuration to the markets.
#include <gtest/gtest.h>

#include <algorithm>

#include "CalchubHarness.h"
#include "HttpServicePeer.h"
#include "PluginFuncRight.h"
#include "QuoteServer.h"
#include "RefusedPort.h"
#include "SignonGateHelper.h"
#include "TempInstall.h"
#include "TestWaits.h"

using calchubtest::CCalchubHarness;
using calchubtest::CLoginWindowStandIn;
using calchubtest::QuoteServerEntry;
using calchubtest::T_Recorded;

namespace {


std::u16string W(const std::string& s) { return std::u16string(qtstr::FromUtf8(s).GetString()); }

TEST(SignonBinder, LoadsTheClientOrKeepsTheReason) {
  struct Case {
    const char* name;
    const char16_t* library;
    const char* factory;
    int32_t version;
    const char16_t* error;  // null: loads
  } cases[] = {
      {"loads", u"signongate.dll", "GetSignonGateObj", 6, nullptr},
      {"no library", u"nosuch-gate.dll", "GetSignonGateObj", 6, u"nosuch-gate.dll 加载失败, 错误代码:126!"},
      {"no factory", u"tidings.dll", "GetSignonGateObj", 6,
       u"tidings.dll 组件创建函数 GetSignonGateObj 不存在, 错误代码:127!"},
      {"version not served", u"signongate.dll", "GetSignonGateObj", 5,
       u"signongate.dll 组件创建函数 GetSignonGateObj 创建组件失败!"},
  };
  for (const Case& c : cases) {
    CTempldateHelperCheck<auth::iSignonGate> binder(c.library, c.factory, c.version);
    EXPECT_EQ(std::u16string(binder.GetErrorText()), u"") << c.name;
    EXPECT_TRUE(binder.Unload()) << c.name;  // never loaded: nothing to do
    EXPECT_EQ(binder.Load(), c.error == nullptr) << c.name;
    if (c.error) {
      EXPECT_EQ(std::u16string(binder.GetErrorText()), std::u16string(c.error)) << c.name;
      EXPECT_EQ(binder.GetInterface(), nullptr) << c.name;
      continue;
    }
    auth::iSignonGate* first = binder.GetInterface();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(binder.Load());  // the first client is released before the second is made
    EXPECT_NE(binder.GetInterface(), nullptr);
    EXPECT_TRUE(binder.Unload());
    EXPECT_EQ(binder.GetInterface(), nullptr);
  }
  CSignonGateHelper helper;
  EXPECT_TRUE(helper.Load());
}

std::vector<UINT> Road(const calchubtest::CRecordingWindow& w) {
  std::vector<UINT> out;
  for (UINT id : w.Ids())
    if (id == kMsgServerConnected || (id >= kMsgAuthenticated && id <= kMsgSignonAnswersReady) ||
        id == kMsgPrivateDataReady)
      out.push_back(id);
  return out;
}

class SignonLogIn : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    ASSERT_TRUE(peer.Start());
    ASSERT_TRUE(quotes.Start());
  }

  // The log-in dialog's part of the road: it takes the authentication, asks
  // for the configuration and, once the answers are in, connects the quotes.
  std::function<void(const T_Recorded&)> DialogSteps(CAbsCenterManager& c) {
    return [this, &c](const T_Recorded& r) {
      auth::iSignonGate* gate = c.GetSignonHelper()->GetInterface();
      switch (r.uiMsg) {
        case kMsgAuthenticated: c.NotifyAuthenticated(0); break;
        case kMsgRequestConfig:
          c.SetConfigRequestCount(7);
          gate->UploadFile();
          gate->QueryServerInfoById(48, true, 1, true, true);
          gate->QuerySubscribe();
          gate->QueryTip(u"pc");
          gate->QueryAdvert(u"pc");
          gate->QueryBanner();
          gate->QueryBottom();
          break;
        case kMsgSignonAnswersReady:
          c.SetQuoteLogin(u"lin.qiaoyu", u"pw-2290", u"channel-3");
          c.BeginQuoteConnect();
          c.ConnectQuoteServers(CProxyInfo());
          break;
        case kMsgAuthFailed:
          c.SetLoginStage(ELSFailed);
          c.EndLoginAttempt();
          break;
        default: break;
      }
    };
  }

  void SignOn(CAbsCenterManager& c, const std::string& baseUrl) {
    CArray<_ServerInfo, _ServerInfo&> list;
    _ServerInfo e = QuoteServerEntry(quotes.Port());
    list.Add(e);
    c.SetQuoteServers(list);
    CSignonGateHelper* binder = c.GetSignonHelper();
    ASSERT_NE(binder, nullptr);
    auth::iSignonGate* gate = binder->GetInterface();
    ASSERT_NE(gate, nullptr) << qtstr::ToUtf8(CString(binder->GetErrorText()));
    c.EndLoginAttempt();
    ASSERT_TRUE(gate->Init(W(baseUrl).c_str(), {}));
    ASSERT_TRUE(gate->Login(u"lin.qiaoyu", u"0123456789abcdef0123456789abcdef", u"ORG9", u"", u"channel-3", u"1.0.0.1"));
    c.SetLoginStage(ELSSigningOn);
  }

  peers::HttpServicePeer peer;
  peers::QuoteServer quotes{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
};

TEST_F(SignonLogIn, AuthenticationConfigurationAndMarketsComeInTheDialogsOrder) {
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CLoginWindowStandIn login(c, DialogSteps(c));
  c.SetLoginWindow(login.Handle());
  // the helper is bound by its first use, before the centre is asked
  auth::iSignonGate* gate = c.GetSignonHelper()->GetInterface();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(c.GetServiceDispose(), gate->GetServiceDispose());
  SignOn(c, peer.BaseUrl());
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgMarketsReady) == 1; }, kWait));

  const std::vector<UINT> expected = {kMsgAuthenticated,      kMsgRequestConfig, kMsgPrivateDataReady,
                                      kMsgSignonAnswersReady, kMsgServerConnected, kMsgLoginProgress,
                                      kMsgLoginProgress,      kMsgLoginProgress, kMsgLoginProgress,
                                      kMsgLoginProgress,      kMsgMarketsReady};
  EXPECT_EQ(Road(login), expected);
  for (const T_Recorded& r : login.Messages()) {
    EXPECT_EQ(r.dwThread, h.UiThread());
    if (r.uiMsg == kMsgAuthenticated) {
      EXPECT_EQ(r.lParam, 7);
    }
  }
  // the user is the sign-on service's record; the quote server authenticated once
  EXPECT_EQ(c.GetLoginStage(), ELSLoggedIn);
  EXPECT_EQ(c.GetUserName(), CString(u"lin.qiaoyu"));
  ASSERT_NE(c.GetLoginUserInfo(), nullptr);
  EXPECT_EQ(c.GetLoginUserInfo()->m_Info.sessionCode, u"SESS-7F3A-LOOPBACK-0001");
  EXPECT_EQ(c.GetLoginUserInfo()->m_Info.customerId, 4711);
  EXPECT_EQ(peer.Count("/customer/login"), 1);
  EXPECT_EQ(quotes.RequestCount(2), 1);
  // a second NotifyAuthenticated in the same attempt asks for nothing more
  c.NotifyAuthenticated(0);
  CCalchubHarness::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(login.Count(kMsgRequestConfig), 1u);
}

TEST_F(SignonLogIn, TheEconomicCalendarsAnswerReachesEveryViewOnTheUiThread) {
  const std::string calendar = R"({"code":0,"data":[{"Country":"甲国","Importance":"高","NewTime":"10:30:00"}]})";
  peer.SetAnswer("/calendar/day", {200, calendar});
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  struct CCalendarView : CIoViewListner {
    std::vector<CString> texts;
    std::vector<DWORD> threads;
    void OnVDataEconomicCalendarUpdate(const CString& t) override {
      texts.push_back(t);
      threads.push_back(GetCurrentThreadId());
    }
  } first, second;
  c.AddViewListener(&first);
  c.AddViewListener(&second);
  auth::iSignonGate* gate = c.GetSignonHelper()->GetInterface();
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(gate->Init(W(peer.BaseUrl()).c_str(), {}));
  ASSERT_TRUE(gate->RequestUrl(W(peer.BaseUrl() + "/calendar/day").c_str(), "2024-1-2"));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !first.texts.empty() && !second.texts.empty(); }, kWait));
  EXPECT_EQ(first.texts, std::vector<CString>{qtstr::FromUtf8(calendar)});
  EXPECT_EQ(second.texts, first.texts);
  EXPECT_EQ(first.threads, std::vector<DWORD>{h.UiThread()});
  c.RemoveViewListener(&first);
  c.RemoveViewListener(&second);
}

TEST_F(SignonLogIn, AFailedSignOnGivesItsReasonAndRetriesOnlyAnUnreachableService) {
  struct Case {
    const char* name;
    bool reachable;
    LPARAM retry;
  } cases[] = {{"refused", true, 0}, {"unreachable", false, 1}};
  for (const Case& k : cases) {
    const qtest::CRefusedPort down;
    std::string url = peer.BaseUrl();
    if (!k.reachable) {
      ASSERT_NE(down.Port(), 0);
      url = down.BaseUrl();
    } else {
      peer.SetAnswer("/customer/login", {200, peers::HttpServicePeer::SignonBody(1002, "账号或密码错误", "")});
    }
    CCalchubHarness h;
    CAbsCenterManager& c = h.Center();
    CLoginWindowStandIn login(c, DialogSteps(c));
    c.SetLoginWindow(login.Handle());
    SignOn(c, url);
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgAuthFailed) == 1; }, kWait)) << k.name;
    const auto msgs = login.Messages();
    const auto failed = std::find_if(msgs.begin(), msgs.end(), [](const T_Recorded& r) { return r.uiMsg == kMsgAuthFailed; });
    EXPECT_EQ(failed->lParam, k.retry) << k.name;
    // a service that cannot be reached is told as such, not as a time-out
    EXPECT_EQ(failed->StrText, k.reachable ? CString(u"账号或密码错误") : CString(kSignonUnreachable)) << k.name;
    // no authentication: taking it asks for no configuration, and nothing connects
    c.NotifyAuthenticated(0);
    CCalchubHarness::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(login.Count(kMsgAuthenticated), 0u) << k.name;
    EXPECT_EQ(login.Count(kMsgRequestConfig), 0u) << k.name;
    EXPECT_EQ(c.GetLoginStage(), ELSFailed) << k.name;
    EXPECT_EQ(c.GetLoginUserInfo(), nullptr) << k.name;
  }
  EXPECT_EQ(quotes.RequestCount(2), 0);
}

TEST_F(SignonLogIn, AnInvalidSessionEndsTheSignOnWithTheServicesMessage) {
  // the log-in's own answer, and one of the configuration answers
  for (const char* path : {"/customer/login", "/pcinfo/query_tip"}) {
    peer.SetSessionInvalidFor(path);
    CCalchubHarness h;
    CAbsCenterManager& c = h.Center();
    CLoginWindowStandIn login(c, DialogSteps(c));
    c.SetLoginWindow(login.Handle());
    SignOn(c, peer.BaseUrl());
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgAuthFailed) == 1; }, kWait)) << path;
    const auto msgs = login.Messages();
    const auto failed = std::find_if(msgs.begin(), msgs.end(), [](const T_Recorded& r) { return r.uiMsg == kMsgAuthFailed; });
    EXPECT_EQ(failed->StrText, CString(u"会话已失效，请重新登录")) << path;
    EXPECT_EQ(failed->lParam, 0) << path;
    // the answers still coming finish nothing: no quote connection follows
    if (std::string(path) != "/customer/login") {
      ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return peer.Count("/pcinfo/query_bottom") == 1; }));
    }
    CCalchubHarness::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(login.Count(kMsgSignonAnswersReady), 0u) << path;
    EXPECT_EQ(c.GetLoginStage(), ELSFailed) << path;
    EXPECT_EQ(c.GetLoginUserInfo(), nullptr) << path;
  }
  peer.SetSessionInvalidFor("");
  EXPECT_EQ(quotes.RequestCount(2), 0);
}

TEST_F(SignonLogIn, TheRightsTableIsForgottenWithTheSignOnModule) {
  {
    CCalchubHarness h;
    CAbsCenterManager& c = h.Center();
    CLoginWindowStandIn login(c, DialogSteps(c));
    c.SetLoginWindow(login.Handle());
    SignOn(c, peer.BaseUrl());
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return login.Count(kMsgAuthenticated) == 1; }, kWait));
    EXPECT_NE(CPluginFuncRight::Instance().GetRightsTable(), nullptr);
  }
  // the data centre and its sign-on library are gone: no pointer into them stays
  EXPECT_EQ(CPluginFuncRight::Instance().GetRightsTable(), nullptr);
  EXPECT_TRUE(CPluginFuncRight::Instance().IsUserHasRight(EFRLevel2));
}

}  // namespace
