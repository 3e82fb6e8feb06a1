// The log-in dialog's page commands through the real page bridge: the table
// it registers when it opens, the origin check, the refusals once the user is
// logged in, the closing of a page's window and the bridge's release when the
// dialog goes.
#include <gtest/gtest.h>

#include <json/json.h>

#include <thread>

#include "CalchubHarness.h"
#include "DlgNewLogin.h"
#include "NativeCallDispatcher.h"
#include "QintorApp.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "WebHooks.h"

using calchubtest::CCalchubHarness;

namespace {

constexpr char kOwnPage[] = "https://pages.harbourline.test/register?regFrom=PC";
constexpr char kForeignPage[] = "https://adverts.elsewhere.test/banner";

std::vector<int> g_closed;  // browser ids the stand-in hook was asked to close

class LoginCommandTable : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    CNativeCallDispatcher::ClearInstance();
    m_savedOrigins = CSysConfig::Instance()->m_aTrustedWebOrigins;
    CSysConfig::Instance()->m_aTrustedWebOrigins = {"https://pages.harbourline.test"};
    m_savedHooks = GetWebHooks();
    T_WebHooks hooks = m_savedHooks;
    hooks.pfnCloseBrowserHosts = [](int iBrowserId) {
      g_closed.push_back(iBrowserId);
      return 1;
    };
    SetWebHooks(hooks);
    g_closed.clear();
    m_dlg = std::make_unique<CDlgNewLogin>(nullptr, nullptr);
    m_dlg->SetCenterManager(&m_harness.Center());
    m_dlg->SetAutoLoginAllowed(0);
    ASSERT_TRUE(m_dlg->Create(IDD_NEW_LOGIN, nullptr));
  }
  void TearDown() override {
    if (m_dlg && m_dlg->m_hWnd) m_dlg->DestroyWindow();
    m_dlg.reset();
    SetWebHooks(m_savedHooks);
    CSysConfig::Instance()->m_aTrustedWebOrigins = m_savedOrigins;
    CNativeCallDispatcher::ClearInstance();
    qtest::TempInstallTest::TearDown();
  }
  static bool Call(const char* page, const std::string& content, const std::string& params, std::string& out,
                   int iBrowserId = 7) {
    return CNativeCallDispatcher::Instance().Call(iBrowserId, page, "msg", content, params, out);
  }
  static Json::Value Parse(const std::string& s) {
    Json::Value v;
    Json::Reader().parse(s, v);
    return v;
  }

  CCalchubHarness m_harness;
  std::unique_ptr<CDlgNewLogin> m_dlg;
  std::vector<std::string> m_savedOrigins;
  T_WebHooks m_savedHooks;
};

TEST_F(LoginCommandTable, TheDialogsTableAnswersItsOwnPagesOnly) {
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  EXPECT_EQ(bridge.GetNotifyWnd(), m_dlg->m_hWnd);
  EXPECT_TRUE(bridge.HasCommand("msg"));
  for (const char* content : {"CloseCefCell", "GetUser", "SkinFaceConfig"})
    EXPECT_TRUE(bridge.IsRegistered("msg", content)) << content;
  EXPECT_FALSE(bridge.IsRegistered("msg", "Relogin"));  // the frame's rows are not the dialog's

  std::string out;
  ASSERT_TRUE(Call(kOwnPage, "GetUser", "{}", out));
  const Json::Value user = Parse(out);
  EXPECT_EQ(user["userId"].asInt(), -1);
  EXPECT_TRUE(user["isLogin"].asBool());
  EXPECT_EQ(user["sessionCode"].asString(), "");
  ASSERT_TRUE(Call(kOwnPage, "SkinFaceConfig", "", out));
  EXPECT_EQ(out, GetWebThemeJson());

  struct T_Case {
    const char* page;
    const char* content;
  } refused[] = {
      {kForeignPage, "GetUser"},       // a foreign origin gets nothing
      {kForeignPage, "SkinFaceConfig"},
      {"http://pages.harbourline.test/register", "GetUser"},  // the same host without TLS
      {kOwnPage, "Relogin"},           // a content the table lacks: the plain "msg" handler fails
      {kOwnPage, "NoSuchThing"},
  };
  for (const T_Case& c : refused) {
    out = "stale";
    EXPECT_FALSE(Call(c.page, c.content, "{}", out)) << c.page << " " << c.content;
    EXPECT_TRUE(out.empty()) << c.content;
  }
}

TEST_F(LoginCommandTable, OnceLoggedInTheUserAndTheClosingAreRefused) {
  std::string out;
  m_harness.Center().SetLoginStage(ELSLoggedIn);
  EXPECT_FALSE(Call(kOwnPage, "GetUser", "{}", out));
  EXPECT_FALSE(Call(kOwnPage, "CloseCefCell", R"({"cefFunction":"userRegedit"})", out));
  EXPECT_TRUE(Call(kOwnPage, "SkinFaceConfig", "{}", out));  // the theme is no secret
  CCalchubHarness::PumpPending();
  EXPECT_TRUE(g_closed.empty());
}

TEST_F(LoginCommandTable, ClosingAPageClosesTheWindowOfItsBrowser) {
  std::string out;
  // the closing function is optional; a malformed parameter text still closes
  for (const char* params : {R"({"cefFunction":"userRegedit"})", "{}", "not json"}) {
    g_closed.clear();
    ASSERT_TRUE(Call(kOwnPage, "CloseCefCell", params, out, 12)) << params;
    EXPECT_TRUE(g_closed.empty());  // posted: the window goes on the dialog's own turn
    ASSERT_TRUE(CCalchubHarness::PumpUntil([] { return !g_closed.empty(); }, 10000)) << params;
    EXPECT_EQ(g_closed, std::vector<int>{12});
  }
  // a foreign page closes nothing
  g_closed.clear();
  EXPECT_FALSE(Call(kForeignPage, "CloseCefCell", "{}", out, 12));
  CCalchubHarness::PumpPending();
  EXPECT_TRUE(g_closed.empty());
}

TEST_F(LoginCommandTable, ACallFromTheBrowsersThreadRunsOnTheDialogsThread) {
  std::string out;
  bool ok = false;
  std::atomic<bool> done{false};
  std::thread page([&] {
    ok = Call(kOwnPage, "GetUser", "{}", out);
    done = true;
  });
  const bool answered = CCalchubHarness::PumpUntil([&] { return done.load(); }, 30000);
  page.join();
  ASSERT_TRUE(answered);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Parse(out)["userId"].asInt(), -1);
}

TEST_F(LoginCommandTable, TheDialogsEndClearsItsTableButNotAnotherWindows) {
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  m_dlg->DestroyWindow();
  EXPECT_FALSE(bridge.HasCommand("msg"));
  EXPECT_EQ(bridge.GetNotifyWnd(), nullptr);
  std::string out;
  EXPECT_FALSE(Call(kOwnPage, "GetUser", "{}", out));  // no dialog answers any more

  // a dialog whose table another window has replaced leaves that one alone
  auto second = std::make_unique<CDlgNewLogin>(nullptr, nullptr);
  second->SetCenterManager(&m_harness.Center());
  second->SetAutoLoginAllowed(0);
  ASSERT_TRUE(second->Create(IDD_NEW_LOGIN, nullptr));
  ASSERT_TRUE(bridge.HasCommand("msg"));
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, u"STATIC", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  bridge.SetNotifyWnd(other.m_hWnd, 0xBCD);
  second->DestroyWindow();
  second.reset();
  EXPECT_EQ(bridge.GetNotifyWnd(), other.m_hWnd);
  other.DestroyWindow();
}

}  // namespace
