// The log-in dialog against the loopback sign-on service and quote server
// and the real data centre: a typed log-in all the way to synchronised
// markets, the configuration requests in order, the retry over the servers,
// and the pictures of the dialog and of the connection settings.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <tuple>

#include "CalchubHarness.h"
#include "DataProtect.h"
#include "DlgConnectSet.h"
#include "DlgManual.h"
#include "DlgNewLogin.h"
#include "GoldenImage.h"
#include "GridCtrl.h"
#include "HttpServicePeer.h"
#include "RefusedPort.h"
#include "SignonGate.h"
#include "Language.h"
#include "LoginDialog.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "ProxyPeer.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "QuoteServer.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "WindowPaint.h"

using calchubtest::CCalchubHarness;

namespace {

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }

// Cancels a modal dialog that a broken road would leave open (a safety net:
// nothing is asserted about the time).
class CModalGuard {
 public:
  explicit CModalGuard(HWND h)
      : m_thread([this, h] {
          for (int i = 0; i < 1200 && !m_done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (!m_done) ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        }) {}
  ~CModalGuard() {
    m_done = true;
    m_thread.join();
  }

 private:
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

class LoginDialog : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    m_pictures = std::filesystem::current_path();  // pictures stay where the test runs
    qtest::TempInstallTest::SetUp();
    ::setenv("QTERM_PROTECT_KEY_FILE", (InstallDir() / "home/protect.key").c_str(), 1);
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_boxes.push_back(text);
      return IDOK;
    });
    s_boxes.clear();
    CSysConfig* cfg = CSysConfig::Instance();
    cfg->m_bServerToolBar = 0;
    cfg->m_StrGuestUser = u"guest.demo";
    cfg->m_StrGuestPwd = u"made-at-start-1";
    cfg->m_bMember = 1;
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    ::unsetenv("QTERM_PROTECT_KEY_FILE");
    qtest::TempInstallTest::TearDown();
  }
  void WriteServers(const std::vector<std::pair<std::string, uint16_t>>& servers) {
    std::string x = "<XMLDATA><QuoteInfo>";
    int n = 0;
    for (const auto& [url, port] : servers)
      x += "<Server ServerName=\"站" + std::to_string(++n) + "\" ServerIp=\"" + url + "\" ServerPort=\"" +
           std::to_string(port) + "\"/>";
    x += "</QuoteInfo></XMLDATA>";
    ASSERT_TRUE(qtest::WriteFile(U8(CPathFactory::GetServerInfoPath()), x));
  }
  // Runs the dialog modally; `started` drives it once it is up.
  INT_PTR Run(CDlgNewLogin& dlg, std::function<void(CDlgNewLogin&)> started) {
    dlg.SetStartedHook([started](CDlgNewLogin& d) {
      s_guard = std::make_unique<CModalGuard>(d.m_hWnd);
      started(d);
    });
    const INT_PTR r = dlg.DoModal();
    s_guard.reset();
    return r;
  }
  // The data centre in offline mode, the dialog logging in by itself.
  void RunOffline(CCalchubHarness& h, CDlgNewLogin& dlg) {
    h.Center().SetOfflineMode(1);
    g_nLoginCmd1129Flag = 0;
    dlg.SetCenterManager(&h.Center());
    Run(dlg, [](CDlgNewLogin& d) {
      d.DoLogin(false);
      if (d.GetEndCode() < 0) d.PostMessage(WM_COMMAND, MAKEWPARAM(10001, BN_CLICKED), 0);
    });
  }
  // The offline log-in's offer (its text follows the language: either script).
  static bool IsOffer(const CString& text) { return text.Find(u"脱机登录") >= 0 || text.Find(u"脫機登錄") >= 0; }
  static void Type(CDlgNewLogin& d, const char16_t* user, const char16_t* pwd) {
    d.GetDlgItem(1546)->SetWindowText(user);
    d.GetDlgItem(1547)->SetWindowText(pwd);
  }
  std::filesystem::path m_pictures;
  static inline std::vector<CString> s_boxes;
  static inline std::unique_ptr<CModalGuard> s_guard;
  peers::HttpServicePeer signon;
  peers::QuoteServer quotes;
};

TEST_F(LoginDialog, ATypedLogInReachesSynchronisedMarketsThroughTheDialog) {
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  WriteServers({{signon.BaseUrl(), quotes.Port()}});
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  const INT_PTR r = Run(dlg, [](CDlgNewLogin& d) {
    Type(d, u"lin.qiaoyu", u"pw-2290");
    // remember the password (the installation's remembered guest may have it ticked already)
    if (!d.m_bSavePwd) d.PostMessage(WM_COMMAND, MAKEWPARAM(10004, BN_CLICKED), 0);
    d.PostMessage(WM_COMMAND, MAKEWPARAM(10002, BN_CLICKED), 0);
  });
  ASSERT_EQ(r, IDOK) << U8(dlg.GetStatusText());
  EXPECT_EQ(dlg.GetEndCode(), IDOK);
  EXPECT_EQ(dlg.GetStatusText(), CString(u"提示：同步所有市场完成！"));
  EXPECT_EQ(h.Center().GetLoginStage(), ELSLoggedIn);
  EXPECT_EQ(h.Center().GetUserName(), CString(u"lin.qiaoyu"));
  EXPECT_EQ(quotes.RequestCount(2), 1);
  // the sign-on got the digest, the log-in then asked for the configuration in order
  const auto requests = signon.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].path, "/customer/login");
  EXPECT_EQ(U8(dlg.GetLastPasswordValue()), U8(MakeLoginPasswordValue(u"pw-2290")));
  EXPECT_NE(requests[0].body.find(U8(dlg.GetLastPasswordValue())), std::string::npos);
  EXPECT_EQ(requests[0].body.find("pw-2290"), std::string::npos);
  std::vector<std::string> config;
  for (size_t i = 1; i < requests.size(); ++i) config.push_back(requests[i].path);
  const std::vector<std::string> expected = {
      "/pcinfo/file_upLoad",  "/pcinfo/query_serverinfo", "/customer/query_subscribe", "/pcinfo/query_tip",
      "/pcinfo/query_advert", "/pcinfo/query_banner",     "/pcinfo/query_bottom"};
  EXPECT_EQ(config, expected);
  // the account is remembered, its password protected
  CArray<T_UsersInfo, T_UsersInfo&> users;
  std::string listing;
  for (auto& e : std::filesystem::recursive_directory_iterator(InstallDir())) listing += e.path().string() + "\n";
  ASSERT_EQ(ReadUsersFile(users), 1) << listing;
  // beside the installation's guest
  ASSERT_EQ(users.GetSize(), 2);
  const INT_PTR at = users[0].m_StrUserName == CString(u"lin.qiaoyu") ? 0 : 1;
  EXPECT_EQ(users[at].m_StrUserName, CString(u"lin.qiaoyu"));
  EXPECT_EQ(users[at].m_StrPassword, CString(u"pw-2290"));
  EXPECT_EQ(users[at].m_bLastUser, 1);
  EXPECT_EQ(users[1 - at].m_bLastUser, 0);
}

// The log-in dialog with Enter pressed once, just before it takes one of the
// data centre's messages of a log-in under way.
class CEnterPressedAt : public CDlgNewLogin {
 public:
  explicit CEnterPressedAt(UINT nMessage) : CDlgNewLogin(nullptr, nullptr), m_nAt(nMessage) {}
  bool m_bPressed = false;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == m_nAt && !m_bPressed) {
      m_bPressed = true;
      SendMessage(WM_COMMAND, IDOK, 0);
    }
    return CDlgNewLogin::OnWndMsg(message, wParam, lParam, pResult);
  }

 private:
  UINT m_nAt;
};

TEST_F(LoginDialog, EnterPressedDuringALogInLeavesItGoing) {
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  WriteServers({{signon.BaseUrl(), quotes.Port()}});
  const struct {
    const char* name;
    UINT message;
  } moments[] = {
      {"the sign-on taken", kMsgAuthenticated},
      {"the configuration asked", kMsgRequestConfig},
      {"the configuration answered", kMsgSignonAnswersReady},
      {"the quote server connected", kMsgServerConnected},
  };
  int signOns = 0;
  for (const auto& m : moments) {
    SCOPED_TRACE(m.name);
    CCalchubHarness h;
    CEnterPressedAt dlg(m.message);
    dlg.SetCenterManager(&h.Center());
    const INT_PTR r = Run(dlg, [](CDlgNewLogin& d) {
      Type(d, u"lin.qiaoyu", u"pw-2290");
      d.PostMessage(WM_COMMAND, MAKEWPARAM(10002, BN_CLICKED), 0);
    });
    EXPECT_TRUE(dlg.m_bPressed);
    ASSERT_EQ(r, IDOK) << U8(dlg.GetStatusText());
    EXPECT_EQ(dlg.GetStatusText(), CString(u"提示：同步所有市场完成！"));
    EXPECT_EQ(h.Center().GetLoginStage(), ELSLoggedIn);
    // the one attempt went on: no second sign-on
    EXPECT_EQ(signon.Count("/customer/login"), ++signOns);
  }
}

TEST_F(LoginDialog, TheRememberedGuestLogsInByItself) {
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  WriteServers({{signon.BaseUrl(), quotes.Port()}});
  // what a start script writes: the guest as the last user, a plain password, automatic log-in
  ASSERT_TRUE(
      qtest::WriteFile(U8(CPathFactory::GetUserInfoPath()),
                       "<XMLDATA><UserInfo><User UserName=\"guest.demo\" UserPwd=\"made-at-start-1\" "
                       "bSave=\"1\" bLastUser=\"1\" ServerIndex=\"0\" bAutoLogin=\"1\"/></UserInfo></XMLDATA>"));
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  dlg.SetFirstStart(1);
  ASSERT_EQ(Run(dlg, [](CDlgNewLogin&) {}), IDOK) << U8(dlg.GetStatusText());
  EXPECT_EQ(h.Center().GetLoginStage(), ELSLoggedIn);
  EXPECT_EQ(dlg.m_bGuest, 1);
  EXPECT_EQ(signon.Count("/customer/login"), 1);
}

TEST_F(LoginDialog, AFailureWithRetryWalksTheServersThenEnds) {
  peers::HttpServicePeer s0, s1, s2;
  for (peers::HttpServicePeer* p : {&s0, &s1, &s2}) {
    p->SetFault(peers::HttpServicePeer::Fault::CloseWithoutAnswer);
    ASSERT_TRUE(p->Start());
  }
  WriteServers({{s0.BaseUrl(), 1}, {s1.BaseUrl(), 1}, {s2.BaseUrl(), 1}});
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  std::vector<int> stages;
  const INT_PTR r = Run(dlg, [&](CDlgNewLogin& d) {
    Type(d, u"ming.tao", u"pw-77");
    d.DoLogin(false);
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return h.Center().GetLoginStage() == ELSFailed; }, 60000));
    stages.push_back(d.GetRetryIndex());
    d.PostMessage(WM_COMMAND, MAKEWPARAM(10001, BN_CLICKED), 0);
  });
  EXPECT_EQ(r, IDCANCEL);
  // the chosen server, then the retry index 0, 1, 2; the list then ends the attempt
  EXPECT_EQ(s0.Count("/customer/login"), 2);
  EXPECT_EQ(s1.Count("/customer/login"), 1);
  EXPECT_EQ(s2.Count("/customer/login"), 1);
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0], 3);
  EXPECT_EQ(h.Center().GetLoginStage(), ELSFailed);
}

TEST_F(LoginDialog, EmptyFieldsAndGuestRules) {
  WriteServers({});
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  Run(dlg, [&](CDlgNewLogin& d) {
    // an empty server file still offers the built-in server
    ASSERT_EQ(d.GetServers().GetSize(), 1);
    EXPECT_EQ(d.GetServers()[0].m_StrName, CString(u"DefaultHost"));
    Type(d, u"someone", u"");
    d.DoLogin(false);
    EXPECT_EQ(d.GetStatusText(), CString(u"请输入账号/密码"));
    EXPECT_EQ(h.Center().GetLoginStage(), ELSIdle);
    CSysConfig::Instance()->m_StrGuestPwd.Empty();
    d.OnGuestLogin();
    CSysConfig::Instance()->m_StrGuestPwd = u"x";
    CSysConfig::Instance()->m_StrGuestUser = u"a#b";
    d.OnGuestLogin();
    // remember and automatic log-in go together
    d.m_bSavePwd = 1;
    d.m_bAutoLogin = 1;
    d.SendMessage(WM_COMMAND, MAKEWPARAM(10004, BN_CLICKED), 0);
    EXPECT_EQ(d.m_bSavePwd, 0);
    EXPECT_EQ(d.m_bAutoLogin, 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(10005, BN_CLICKED), 0);
    EXPECT_EQ(d.m_bSavePwd, 1);
    EXPECT_EQ(d.m_bAutoLogin, 1);
    std::string reply;
    ASSERT_TRUE(d.OnGetUser(reply));
    EXPECT_EQ(reply.find("\"isLogin\":true"), reply.find("\"isLogin\""));
    EXPECT_NE(reply.find("\"userId\":-1"), std::string::npos);
    h.Center().SetLoginStage(ELSLoggedIn);
    EXPECT_FALSE(d.OnGetUser(reply));
    h.Center().SetLoginStage(ELSIdle);
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  ASSERT_EQ(s_boxes.size(), 2u);
  EXPECT_EQ(s_boxes[0], LgConvertTS(u"游客账户非法!"));
  EXPECT_EQ(s_boxes[1], LgConvertTS(u"现不支持游客登录，请点击注册，使用注册帐号登录!"));
}

TEST_F(LoginDialog, TheDialogsFaceAndTheConnectionSettingsAsPictures) {
  WriteServers({{"http://127.0.0.1:1", 1}, {"http://127.0.0.1:2", 2}});
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  const auto loginPng = m_pictures / "login_dialog.png";
  ASSERT_TRUE(dlg.Create(IDD_NEW_LOGIN, nullptr));
  dlg.ShowWindow(SW_SHOW);
  Type(dlg, u"Grace Holm", u"secret");
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CCalchubHarness::PumpPending();
  EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, loginPng.u16string().c_str()));
  // the close picture and the log-in button sit where the face puts them
  ASSERT_NE(dlg.GetDrawnButton(10001), nullptr);
  EXPECT_EQ(dlg.GetDrawnButton(10001)->GetRect().right, 795);
  EXPECT_EQ(dlg.GetDrawnButton(10002)->GetRect().left, 496);
  EXPECT_EQ(dlg.GetDrawnButton(10006), nullptr);  // no external log-in buttons offered
  dlg.DestroyWindow();
  EXPECT_TRUE(qtest::MatchesGolden(loginPng, "term_login/login-dialog", {24, 400}));

  // the connection settings with a stored SOCKS4 proxy
  T_ProxySetting s;
  s.m_iKind = 2;
  s.m_StrAddress = u"proxy.example";
  s.m_iPort = 0;
  s.m_StrUserName = u"ignored";
  CDlgConnectSet set;
  set.SetProxySetting(s);
  set.SetInitData(u"Grace Holm", 1, 5, 0, 1);
  ASSERT_TRUE(set.Create(IDD_CONNECT_SET, nullptr));
  set.ShowWindow(SW_SHOW);
  EXPECT_TRUE(set.IsDlgButtonChecked(1120));
  EXPECT_EQ(set.m_iPort, 1080);
  EXPECT_TRUE(set.m_StrProxyUser.IsEmpty());
  EXPECT_FALSE(set.GetDlgItem(1124)->IsWindowEnabled());
  EXPECT_EQ(set.m_ServerList.GetCurSel(), 0);  // index 5 of 2 servers
  set.OnHttpProxy();
  EXPECT_EQ(set.m_iPort, 1080);  // a port other than 0 stays
  EXPECT_TRUE(set.GetDlgItem(1124)->IsWindowEnabled());
  set.OnUseProxy();
  EXPECT_FALSE(set.GetDlgItem(1098)->IsWindowEnabled());
  set.OnUseProxy();
  set.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CCalchubHarness::PumpPending();
  const auto setPng = m_pictures / "connect_settings.png";
  EXPECT_TRUE(QtSaveWindowImage(set.m_hWnd, setPng.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(setPng, "term_login/connect-settings", {24, 300}));
  // OK writes the proxy file and the user's server index
  set.SendMessage(WM_COMMAND, IDOK, 0);
  T_ProxySetting back;
  int32_t use = 0, green = 0;
  ASSERT_TRUE(ReadProxyFile(u"Grace Holm", back, use, green));
  EXPECT_EQ(back.m_iKind, 1);
  EXPECT_EQ(back.m_StrAddress, CString(u"proxy.example"));
  EXPECT_EQ(use, 1);
  EXPECT_EQ(green, 1);
}

// Without check pictures in the installation 记住密码 and 自动登录 are white boxes, ticked in
// the accent colour when on: never a filled square, whatever the switch.
TEST_F(LoginDialog, TheRememberAndAutoSwitchesAreTickedBoxes) {
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  ASSERT_TRUE(dlg.Create(IDD_NEW_LOGIN, nullptr));
  dlg.ShowWindow(SW_SHOW);
  // the accent's pixels and the white ones inside a box
  auto look = [&](UINT id) {
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CCalchubHarness::PumpPending();
    const CRect r = dlg.GetDrawnButton(id)->GetRect();
    HDC dc = ::GetDC(dlg.m_hWnd);
    int accent = 0, white = 0, all = 0;
    for (int y = r.top + 3; y < r.bottom - 3; ++y)
      for (int x = r.left + 3; x < r.right - 3; ++x, ++all) {
        const COLORREF c = ::GetPixel(dc, x, y);
        accent += std::abs(GetRValue(c) - 0x3E) < 40 && std::abs(GetGValue(c) - 0x70) < 40 && GetBValue(c) > 0xB0;
        white += GetRValue(c) > 0xF0 && GetGValue(c) > 0xF0 && GetBValue(c) > 0xF0;
      }
    ::ReleaseDC(dlg.m_hWnd, dc);
    return std::tuple{accent, white, all};
  };
  struct Case {
    int32_t save, autoLogin;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{1, 1}}) {
    if (dlg.m_bSavePwd != c.save) dlg.SendMessage(WM_COMMAND, MAKEWPARAM(10004, BN_CLICKED), 0);
    if (dlg.m_bAutoLogin != c.autoLogin) dlg.SendMessage(WM_COMMAND, MAKEWPARAM(10005, BN_CLICKED), 0);
    ASSERT_EQ(dlg.m_bSavePwd, c.save);
    ASSERT_EQ(dlg.m_bAutoLogin, c.autoLogin);
    for (const auto& [id, on] : {std::pair{10004u, c.save}, std::pair{10005u, c.autoLogin}}) {
      const auto [accent, white, all] = look(id);
      SCOPED_TRACE(std::to_string(id) + (on ? " on" : " off"));
      EXPECT_GT(white, all / 2) << "a white box, not a filled square";
      if (on)
        EXPECT_GT(accent, 6) << "a tick";
      else
        EXPECT_EQ(accent, 0) << "no tick";
    }
  }
  EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, (m_pictures / "login_dialog_ticked.png").u16string().c_str()));
  dlg.DestroyWindow();
}

TEST_F(LoginDialog, ARememberedLongPasswordGoesWholeAndTheSwitchesReachTheDocument) {
  // an account whose password is longer than the edit takes by typing
  const char16_t* password = u"pw-aster-0123456789-wxyz";  // 24 characters
  signon.AddAccount("ro.tanager", qtstr::ToUtf8(password));
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  WriteServers({{signon.BaseUrl(), quotes.Port()}});
  ASSERT_TRUE(qtest::WriteFile(U8(CPathFactory::GetUserInfoPath()),
                               "<XMLDATA><UserInfo><User UserName=\"ro.tanager\" UserPwd=\"" + U8(password) +
                                   "\" bSave=\"1\" bLastUser=\"1\" ServerIndex=\"0\" bAutoLogin=\"1\" "
                                   "bShowScToolBar=\"1\"/></UserInfo></XMLDATA>"));
  CCalchubHarness h;
  CQintorApp app;
  app.m_pDocument = new CQintorDoc();
  app.m_pDocument->m_pAbsCenterManager = &h.Center();
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetFirstStart(1);
  UINT limit = 0;
  const INT_PTR r = Run(dlg, [&](CDlgNewLogin& d) {
    limit = static_cast<UINT>(d.GetDlgItem(1547)->SendMessage(EM_GETLIMITTEXT));
  });
  ASSERT_EQ(r, IDOK) << U8(dlg.GetStatusText());
  EXPECT_EQ(limit, 20u);  // the typing limit only
  EXPECT_EQ(U8(dlg.GetLastPasswordValue()), U8(MakeLoginPasswordValue(password)));
  // the frame's settings menu shows what the account left
  EXPECT_EQ(app.m_pDocument->m_bAutoLogin, 1);
  EXPECT_EQ(app.m_pDocument->m_bShowScToolBar, 1);
  app.m_pDocument->m_pAbsCenterManager = nullptr;
  delete app.m_pDocument;
  app.m_pDocument = nullptr;
}

TEST_F(LoginDialog, AFailedSignOnEndsTheAttemptWithItsReason) {
  signon.AddAccount("ro.tanager", "pw-aster-1");
  ASSERT_TRUE(signon.Start());
  const qtest::CRefusedPort dead;
  ASSERT_NE(dead.Port(), 0);
  struct Case {
    const char* name;
    std::string url;
    const char16_t* password;
    const char* invalidFor;
    CString reason;
  } cases[] = {
      {"a wrong password", signon.BaseUrl(), u"pw-aster-2", "", u"账号或密码错误"},
      {"nobody listens", dead.BaseUrl(), u"pw-aster-1", "", u"无法连接服务器，请检查网络连接后重试。"},
      {"the log-in's session refused", signon.BaseUrl(), u"pw-aster-1", "/customer/login", u"会话已失效，请重新登录"},
      {"a configuration answer's session refused", signon.BaseUrl(), u"pw-aster-1", "/pcinfo/query_banner",
       u"会话已失效，请重新登录"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signon.SetSessionInvalidFor(c.invalidFor);
    WriteServers({{c.url, 1}});
    CCalchubHarness h;
    CDlgNewLogin dlg(nullptr, nullptr);
    dlg.SetCenterManager(&h.Center());
    bool ended = false;
    Run(dlg, [&](CDlgNewLogin& d) {
      Type(d, u"ro.tanager", c.password);
      d.DoLogin(false);
      ended = CCalchubHarness::PumpUntil([&] { return h.Center().GetLoginStage() == ELSFailed; }, 60000);
      d.PostMessage(WM_COMMAND, MAKEWPARAM(10001, BN_CLICKED), 0);
    });
    ASSERT_TRUE(ended) << U8(dlg.GetStatusText());
    EXPECT_EQ(dlg.GetStatusText(), c.reason);
    EXPECT_NE(h.Center().GetLoginStage(), ELSSigningOn2);  // no quote connection began
  }
  signon.SetSessionInvalidFor("");
}

TEST_F(LoginDialog, AnOfflineLogInSetsTheCommandFlag) {
  WriteServers({});
  ASSERT_TRUE(qtest::WriteFile(U8(CPathFactory::GetUserInfoPath()),
                               "<XMLDATA><UserInfo><User UserName=\"ro.tanager\" bLastUser=\"1\"/></UserInfo></XMLDATA>"));
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  RunOffline(h, dlg);
  EXPECT_EQ(g_nLoginCmd1129Flag, 1);
  g_nLoginCmd1129Flag = 0;
  h.Center().SetOfflineMode(0);
}

// The sign-on names the account otherwise than typed: the offline log-in that
// follows is that user's, whose folder the online session used.
TEST_F(LoginDialog, AnOfflineLogInAfterASignOnIsTheSignedOnUsers) {
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  WriteServers({{signon.BaseUrl(), quotes.Port()}});
  const CString named(qtstr::FromUtf8(peers::HttpServicePeer::kLoginName));
  {
    CCalchubHarness h;
    CDlgNewLogin dlg(nullptr, nullptr);
    dlg.SetCenterManager(&h.Center());
    const INT_PTR r = Run(dlg, [](CDlgNewLogin& d) {
      Type(d, u"ro.tanager", u"pw-aster-1");
      d.PostMessage(WM_COMMAND, MAKEWPARAM(10002, BN_CLICKED), 0);
    });
    ASSERT_EQ(r, IDOK) << U8(dlg.GetStatusText());
    ASSERT_EQ(h.Center().GetUserName(), named);
  }
  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(ReadUsersFile(users), 1);
  // beside the installation's guest
  ASSERT_EQ(users.GetSize(), 2);
  const INT_PTR at = users[0].m_StrUserName == CString(u"ro.tanager") ? 0 : 1;
  EXPECT_EQ(users[at].m_StrUserName, CString(u"ro.tanager"));
  EXPECT_EQ(users[at].m_StrSignedOnName, named);
  WriteServers({});
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  RunOffline(h, dlg);
  EXPECT_EQ(g_nLoginCmd1129Flag, 1) << U8(dlg.GetStatusText());
  EXPECT_EQ(U8(h.Center().GetUserName()), U8(named));
  g_nLoginCmd1129Flag = 0;
  h.Center().SetOfflineMode(0);
}

// Proxy settings saved from the log-in dialog before the account's first
// sign-on (under the typed name) are the signed-on user's after it: in that
// user's one private folder, read there by the typed name and the signed-on
// one, and saved there from then on; the typed name keeps no folder.
TEST_F(LoginDialog, ProxySettingsSavedBeforeTheFirstSignOnLiveInTheSignedOnUsersFolder) {
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  WriteServers({{signon.BaseUrl(), quotes.Port()}});
  const CString typed(u"vel.marten"), named(qtstr::FromUtf8(peers::HttpServicePeer::kLoginName));
  ASSERT_NE(typed, named);
  auto there = [](const CString& path) { return std::filesystem::exists(U8(path)); };
  // the settings dialog as the log-in dialog's 设置 opens it, ended with OK
  auto saveThroughTheDialog = [&](int port) {
    T_ProxySetting s;
    s.m_iKind = 1;
    s.m_StrAddress = u"relay.invalid";
    s.m_iPort = port;
    CDlgConnectSet set;
    set.SetProxySetting(s);
    set.SetInitData(typed, 0, 0, 0, 0);  // kept, not used: the sign-on goes direct
    ASSERT_TRUE(set.Create(IDD_CONNECT_SET, nullptr));
    set.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(set.SaveFailed());
    if (set.m_hWnd) set.DestroyWindow();
  };
  auto readBack = [](const CString& user) {
    T_ProxySetting back;
    int32_t use = 0, green = 0;
    return ReadProxyFile(user, back, use, green) && back.m_StrAddress == u"relay.invalid" ? back.m_iPort : -1;
  };
  saveThroughTheDialog(8118);
  EXPECT_EQ(readBack(typed), 8118);
  {
    CCalchubHarness h;
    CDlgNewLogin dlg(nullptr, nullptr);
    dlg.SetCenterManager(&h.Center());
    const INT_PTR r = Run(dlg, [&](CDlgNewLogin& d) {
      Type(d, typed, u"pw-marten-2");
      d.PostMessage(WM_COMMAND, MAKEWPARAM(10002, BN_CLICKED), 0);
    });
    ASSERT_EQ(r, IDOK) << U8(dlg.GetStatusText());
    ASSERT_EQ(h.Center().GetUserName(), named);
  }
  EXPECT_TRUE(there(CPathFactory::GetProxyInfoPath(named)));
  EXPECT_FALSE(there(CPathFactory::GetPrivateRootPath(typed))) << U8(CPathFactory::GetPrivateRootPath(typed));
  EXPECT_EQ(readBack(typed), 8118);
  EXPECT_EQ(readBack(named), 8118);
  // the next start's log-in dialog, before the sign-on: the same folder
  saveThroughTheDialog(3128);
  EXPECT_FALSE(there(CPathFactory::GetPrivateRootPath(typed)));
  EXPECT_EQ(readBack(named), 3128);
  EXPECT_EQ(readBack(typed), 3128);
}

TEST_F(LoginDialog, WithNoServerAnsweringTheRememberedUsersOfflineLogInIsOffered) {
  const auto Offers = [] { return static_cast<int>(std::count_if(s_boxes.begin(), s_boxes.end(), IsOffer)); };
  const qtest::CRefusedPort dead;
  ASSERT_NE(dead.Port(), 0);
  WriteServers({{dead.BaseUrl(), 1}});
  ASSERT_TRUE(qtest::WriteFile(U8(CPathFactory::GetUserInfoPath()),
                               "<XMLDATA><UserInfo><User UserName=\"ro.tanager\" bLastUser=\"1\"/></UserInfo></XMLDATA>"));
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "taken" : "declined");
    static int s_answer;
    s_answer = answer;
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_boxes.push_back(text);
      return IsOffer(text) ? s_answer : IDOK;
    });
    s_boxes.clear();
    g_nLoginCmd1129Flag = 0;
    CCalchubHarness h;
    CDlgNewLogin dlg(nullptr, nullptr);
    dlg.SetCenterManager(&h.Center());
    Run(dlg, [&](CDlgNewLogin& d) {
      // the remembered user's name fills the password from its record: typed after that
      d.GetDlgItem(1546)->SetWindowText(u"ro.tanager");
      CCalchubHarness::PumpUntil([] { return false; }, 200);
      d.GetDlgItem(1547)->SetWindowText(u"pw-aster-1");
      d.DoLogin(false);
      CCalchubHarness::PumpUntil([&] { return Offers() > 0; }, 60000);
      if (d.GetEndCode() < 0) d.PostMessage(WM_COMMAND, MAKEWPARAM(10001, BN_CLICKED), 0);
    });
    ASSERT_EQ(Offers(), 1) << U8(dlg.GetStatusText());
    const CString offer = *std::find_if(s_boxes.begin(), s_boxes.end(), IsOffer);
    EXPECT_TRUE(offer.Find(u"无法连接服务器") >= 0 || offer.Find(u"無法連接服務器") >= 0) << U8(offer);
    EXPECT_GE(offer.Find(u"ro.tanager"), 0);
    // taken: the data centre starts from the local data; declined: nothing more happens
    EXPECT_EQ(g_nLoginCmd1129Flag, answer == IDYES ? 1 : 0);
    EXPECT_EQ(h.Center().IsOfflineMode() != 0, answer == IDYES);
    h.Center().SetOfflineMode(0);
  }
  g_nLoginCmd1129Flag = 0;
}

// The sign-on answers but no quote server takes the connection: after its
// rounds over the list the dialog says so and offers the offline log-in.
TEST_F(LoginDialog, WithTheQuoteServerDownTheAttemptEndsWithTheOfflineOffer) {
  ASSERT_TRUE(signon.Start());
  // a port held bound but not listening: connections are refused, and no
  // other program's server can take it meanwhile
  const int held = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(held, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  struct T_Close {
    int fd;
    ~T_Close() { ::close(fd); }
  } closeHeld{held};
  WriteServers({{signon.BaseUrl(), ntohs(addr.sin_port)}});
  ASSERT_TRUE(qtest::WriteFile(U8(CPathFactory::GetUserInfoPath()),
                               "<XMLDATA><UserInfo><User UserName=\"ro.tanager\" bLastUser=\"1\"/></UserInfo></XMLDATA>"));
  // the status line as the offer comes up
  static CWnd* status = nullptr;
  static CString shownAtOffer;
  status = nullptr, shownAtOffer.Empty();
  SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
    s_boxes.push_back(text);
    if (IsOffer(text) && status) status->GetWindowText(shownAtOffer);
    return IsOffer(text) ? IDYES : IDOK;
  });
  g_nLoginCmd1129Flag = 0;
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  const INT_PTR r = Run(dlg, [&](CDlgNewLogin& d) {
    status = d.GetDlgItem(1164);
    d.GetDlgItem(1546)->SetWindowText(u"ro.tanager");
    CCalchubHarness::PumpUntil([] { return false; }, 200);
    d.GetDlgItem(1547)->SetWindowText(u"pw-aster-1");
    d.DoLogin(false);
    CCalchubHarness::PumpUntil([&] { return std::any_of(s_boxes.begin(), s_boxes.end(), IsOffer); }, 60000);
    if (d.GetEndCode() < 0) d.PostMessage(WM_COMMAND, MAKEWPARAM(10001, BN_CLICKED), 0);
  });
  const auto offer = std::find_if(s_boxes.begin(), s_boxes.end(), IsOffer);
  ASSERT_NE(offer, s_boxes.end()) << U8(dlg.GetStatusText());
  EXPECT_TRUE(offer->Find(u"行情服务器") >= 0 || offer->Find(u"行情服務器") >= 0) << U8(*offer);
  EXPECT_GE(signon.Count("/customer/login"), 1);
  // the attempt is over: no step count of it is left on the status line
  EXPECT_EQ(shownAtOffer, CString(u"无法连接行情服务器，请检查网络连接后重试。")) << U8(shownAtOffer);
  status = nullptr;
  // taken: the terminal starts from the local data
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(g_nLoginCmd1129Flag, 1);
  EXPECT_NE(h.Center().IsOfflineMode(), 0);
  h.Center().SetOfflineMode(0);
  g_nLoginCmd1129Flag = 0;
}

// A quote server whose answers do not decode (garbage from the first byte,
// through a proxy) ends the attempt as a refusing one does: its reason shown,
// no "connected" left beside it, 登录 usable again.
TEST_F(LoginDialog, AQuoteServerAnsweringGarbageEndsTheAttemptWithItsReason) {
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  peers::ProxyPeer proxy(peers::ProxyPeer::Kind::Socks5);
  ASSERT_TRUE(proxy.Start());
  proxy.SetDamage(peers::ProxyPeer::Damage::Garbage);
  WriteServers({{signon.BaseUrl(), quotes.Port()}});
  const CString typed(u"wen.ostrand");
  {
    T_ProxySetting set;
    set.m_iKind = 3;
    set.m_StrAddress = u"127.0.0.1";
    set.m_iPort = proxy.Port();
    CDlgConnectSet dlg;
    dlg.SetProxySetting(set);
    dlg.SetInitData(typed, 1, 0, 0, 0);
    ASSERT_TRUE(dlg.Create(IDD_CONNECT_SET, nullptr));
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_FALSE(dlg.SaveFailed());
    if (dlg.m_hWnd) dlg.DestroyWindow();
  }
  CCalchubHarness h;
  CDlgNewLogin dlg(nullptr, nullptr);
  dlg.SetCenterManager(&h.Center());
  bool loginUsable = false;
  Run(dlg, [&](CDlgNewLogin& d) {
    Type(d, typed, u"pw-ostrand-5");
    d.PostMessage(WM_COMMAND, MAKEWPARAM(10002, BN_CLICKED), 0);
    CCalchubHarness::PumpUntil([&] { return d.GetStatusText() == u"无法连接行情服务器，请检查网络连接后重试。"; }, 60000);
    loginUsable = h.Center().GetLoginStage() == ELSFailed;  // the buttons follow the stage
    if (d.GetEndCode() < 0) d.PostMessage(WM_COMMAND, MAKEWPARAM(10001, BN_CLICKED), 0);
  });
  EXPECT_GE(proxy.Tunnels(), 1);
  EXPECT_EQ(dlg.GetStatusText(), CString(u"无法连接行情服务器，请检查网络连接后重试。")) << U8(dlg.GetStatusText());
  EXPECT_NE(dlg.GetStatusText2(), CString(u"直连行情服务器成功!"));
  EXPECT_TRUE(loginUsable);
}

TEST_F(LoginDialog, AKeyFileOthersMayReadIsToldOnce) {
  const auto key = InstallDir() / "home/open/protect.key";
  ASSERT_TRUE(qtest::WriteFile(key, std::string(32, 'k')));
  std::filesystem::permissions(key, std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
  ::setenv("QTERM_PROTECT_KEY_FILE", key.c_str(), 1);
  WriteServers({});
  for (int i = 0; i < 2; ++i) {
    CCalchubHarness h;
    CDlgNewLogin dlg(nullptr, nullptr);
    dlg.SetCenterManager(&h.Center());
    Run(dlg, [](CDlgNewLogin& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(10001, BN_CLICKED), 0); });
  }
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_NE(U8(s_boxes[0]).find(key.string()), std::string::npos) << U8(s_boxes[0]);
}

TEST(LoginAdverts, OnlyWebAddressesOpen) {
  for (const char16_t* link : {u"", u"javascript:alert(1)", u"file:///etc/passwd", u"http://", u"ftp://x.example/"})
    EXPECT_FALSE(CDlgNewLogin::IsOpenableLink(link)) << qtstr::ToUtf8(link);
  EXPECT_TRUE(CDlgNewLogin::IsOpenableLink(u"https://ads.example/banner"));
  EXPECT_TRUE(CDlgNewLogin::IsOpenableLink(u"HTTP://ads.example/"));
}

// The manual choice with a measurement running from its start; Enter or
// Escape pressed then.
class CMeasuringManual : public CDlgManual {
 public:
  explicit CMeasuringManual(UINT nKey) : m_nKey(nKey) {}
  bool m_bMeasuring = false;

 protected:
  BOOL OnInitDialog() override {
    const BOOL r = CDlgManual::OnInitDialog();
    StartRePing();
    m_bMeasuring = IsTesting();
    s_guard = std::make_unique<CModalGuardEnd>(m_hWnd);
    PostMessage(WM_COMMAND, m_nKey, 0);
    return r;
  }
  LRESULT OnGuardEnd(WPARAM, LPARAM) {
    EndDialog(-5);
    return 0;
  }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == kMsgGuardEnd) {
      *pResult = OnGuardEnd(wParam, lParam);
      return TRUE;
    }
    return CDlgManual::OnWndMsg(message, wParam, lParam, pResult);
  }

 public:
  static constexpr UINT kMsgGuardEnd = WM_USER + 0x7A1;
  // Ends a dialog that a key left open (a safety net: nothing is asserted about the time).
  class CModalGuardEnd {
   public:
    explicit CModalGuardEnd(HWND h)
        : m_thread([this, h] {
            for (int i = 0; i < 600 && !m_done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!m_done) ::PostMessageW(h, kMsgGuardEnd, 0, 0);
          }) {}
    ~CModalGuardEnd() {
      m_done = true;
      m_thread.join();
    }

   private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
  };
  static inline std::unique_ptr<CModalGuardEnd> s_guard;

 private:
  UINT m_nKey;
};

TEST_F(LoginDialog, EnterAndEscapeCloseTheManualChoiceWhileItMeasures) {
  for (UINT key : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    COptimizeServer::Instance()->ResetRanking();  // no server: the measurement does not end by itself
    CMeasuringManual dlg(key);
    const INT_PTR r = dlg.DoModal();
    CMeasuringManual::s_guard.reset();
    EXPECT_TRUE(dlg.m_bMeasuring) << key;
    EXPECT_NE(r, -5) << key;  // the key closed it, not the safety net
    EXPECT_EQ(r, static_cast<INT_PTR>(key)) << key;
  }
}

TEST_F(LoginDialog, ManualChoiceReordersAndRenumbers) {
  CArray<CServerState, CServerState&> servers;
  for (const char16_t* n : {u"Alpha", u"Bravo", u"Charlie"}) {
    CServerState s;
    s.m_StrName = n;
    s.m_StrAddr = u"127.0.0.1";
    s.m_iPing = n[0] == u'B' ? COptimizeServer::GetMaxPingValue() : 20;
    servers.Add(s);
  }
  CDlgManual dlg;
  dlg.SetServers(servers);
  ASSERT_TRUE(dlg.Create(IDD_MANUAL, nullptr));
  CGridCtrl* grid = dlg.GetGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(grid->GetItemText(2, 4), LgConvertTS(u"超时"));
  EXPECT_EQ(grid->GetItemText(1, 4), CString(u"20"));
  grid->SetSelectedRange(1, 0, 1, 5);
  dlg.MoveUp();  // the top row does not move
  EXPECT_EQ(dlg.GetServers()[0].m_StrName, CString(u"Alpha"));
  grid->SetSelectedRange(3, 0, 3, 5);
  dlg.MoveDown();  // nor the last
  EXPECT_EQ(dlg.GetServers()[2].m_StrName, CString(u"Charlie"));
  dlg.MoveUp();
  EXPECT_EQ(dlg.GetServers()[1].m_StrName, CString(u"Charlie"));
  EXPECT_EQ(grid->GetItemText(2, 0), CString(u"Charlie"));
  // confirming with the third row: it goes first, and the order is renumbered
  dlg.MoveServerToFront(3);
  const char16_t* order[] = {u"Bravo", u"Alpha", u"Charlie"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dlg.GetServers()[i].m_StrName, CString(order[i]));
    EXPECT_EQ(dlg.GetServers()[i].m_iSortIndex, i);
  }
  dlg.MoveServerToFront(0);  // the header: the order stays
  EXPECT_EQ(dlg.GetServers()[0].m_StrName, CString(u"Bravo"));
  dlg.DestroyWindow();
}

}  // namespace
