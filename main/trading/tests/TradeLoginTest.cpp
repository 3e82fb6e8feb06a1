// The trade log-in page inside its container: the checks of the typed entry,
// the saved settings, the server settings of both modes, the failures the
// container reports, and its picture.
#include <filesystem>
#include <fstream>

#include "DlgTradeLogin.h"
#include "EtcXmlConfig.h"
#include "GoldenImage.h"
#include "TradeContainerWnd.h"
#include "TradingTestSupport.h"
#include "WindowPaint.h"

using namespace tradetest;

namespace {

// The mix of letters, digits and Chinese characters is unlikely to turn up in a file by chance, so
// a match in the byte search below would be a real one.
constexpr char16_t kPassword[] = u"Qv7口令x9";

class TradeLogin : public TradingTest {
 protected:
  void SetUp() override {
    TradingTest::SetUp();
    CEtcXmlConfig::Instance().SetUserName(u"交易测试员");
    ASSERT_TRUE(m_parent.Make());
  }
  void TearDown() override {
    m_pContainer.reset();
    if (::IsWindow(m_parent.m_hWnd)) m_parent.DestroyWindow();
    // The settings object is a singleton that outlives the test, so the name set in SetUp would
    // otherwise carry over to the next one.
    CEtcXmlConfig::Instance().SetUserName(CString());
    TradingTest::TearDown();
  }
  // The page belongs to the container, and a further call replaces that container. A page
  // reference from an earlier call is invalid afterwards.
  CDlgTradeLogin& Page(int iMode) {
    m_pContainer = std::make_unique<CTradeContainerWnd>(iMode);
    EXPECT_TRUE(m_pContainer->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), &m_parent, 77));
    m_pContainer->ShowTradePage();
    qtest::PumpMessages(30);
    return *m_pContainer->GetLoginPage();
  }
  CCommandParent m_parent;
  std::unique_ptr<CTradeContainerWnd> m_pContainer;
};

TEST_F(TradeLogin, TheTypedEntryIsCheckedBeforeAnyConnection) {
  CDlgTradeLogin& page = Page(kTradeModeReal);
  // In the first row both fields are empty and only the message about the account appears, so the
  // account is checked first and the check stops at the first problem.
  struct {
    const char16_t* account;
    const char16_t* password;
    const char16_t* box;
  } const cases[] = {
      {u"", u"", u"提示|用户名不能为空！"},
      {u"", u"口令", u"提示|用户名不能为空！"},
      {u"张三", u"", u"提示|密码不能为空！"},
  };
  for (const auto& k : cases) {
    // The list of boxes is shared by the rows. Each must add exactly one entry, made of the title,
    // a bar and the text.
    Boxes().clear();
    page.SetAccountText(k.account);
    page.SetPasswordText(k.password);
    page.OnOK();
    EXPECT_EQ(Boxes(), std::vector<CString>{k.box});
    EXPECT_EQ(page.GetLoginState(), kTradeIdle);
  }
  qtest::PumpMessages(30);
  // The messages have been pumped, so a connection started by mistake would have had time to reach
  // the server.
  EXPECT_EQ(m_server.Handled(), 0);
}

TEST_F(TradeLogin, ARealLoginRemembersTheAccountOnlyWhenAsked) {
  CDlgTradeLogin& page = Page(kTradeModeReal);
  EXPECT_EQ(page.GetTitle(), u"实盘交易");
  EXPECT_EQ(page.GetLoginParam().serverPort, m_server.Port());  // TradeInfo's selected server
  page.ToggleRemember();
  ASSERT_TRUE(page.IsRemember());
  page.SetAccountText(u"张三");
  page.SetPasswordText(kPassword);
  page.OnOK();
  // State and status text change within OnOK, before any message is pumped. That is what lets the
  // second OnOK below find a log-in already running.
  EXPECT_EQ(page.GetLoginState(), kTradeLoggingIn);
  EXPECT_EQ(page.GetStatusText(), u"建立连接...");
  page.OnOK();  // Enter while logging in does nothing
  ASSERT_TRUE(PumpUntil([&] { return m_pContainer->GetLoginState() == kTradeLoggedIn; }));
  EXPECT_EQ(m_pContainer->GetLoginParam().loginName, u"张三");
  CString saved;
  ASSERT_TRUE(CEtcXmlConfig::Instance().ReadEtcConfig(u"TradeLogin", u"User", u"", saved));
  EXPECT_EQ(saved, u"张三");
  // the password is in no file of the installation (settings, logs) and no
  // longer shown
  EXPECT_TRUE(page.GetPasswordText().IsEmpty());
  const std::string utf8 = qtstr::ToUtf8(kPassword);
  const std::u16string wide = kPassword;
  // The text is searched for in two encodings, since a file could hold either. Each UTF-16 unit
  // takes two bytes, hence the size times 2.
  const std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(InstallDir())) {
    if (!e.is_regular_file()) continue;
    ++files;
    const std::string bytes = qtest::ReadFile(e.path());
    EXPECT_EQ(bytes.find(utf8), std::string::npos) << e.path();
    EXPECT_EQ(bytes.find(utf16), std::string::npos) << e.path();
  }
  // Guards against a search that found no files at all and would therefore pass without having
  // checked anything.
  EXPECT_GT(files, 0);

  // exit, forget the account, log in again: the key goes
  m_pContainer->ExitTrade(0);
  qtest::PumpMessages(30);
  EXPECT_EQ(page.GetLoginState(), kTradeIdle);
  EXPECT_EQ(page.GetAccountText(), u"张三");
  // The second toggle switches remembering off again. The stored name is dropped as part of the
  // next log-in, which is why one follows.
  page.ToggleRemember();
  // The password field was emptied by the first log-in, so it has to be filled again or OnOK would
  // stop at its check.
  page.SetPasswordText(u"口令");
  page.OnOK();
  ASSERT_TRUE(PumpUntil([&] { return m_pContainer->GetLoginState() == kTradeLoggedIn; }));
  // The string still holds the name from the first read. It is emptied so that a read which finds
  // no key cannot leave the old value behind, and the result of that read is not checked for the
  // same reason.
  saved.Empty();
  CEtcXmlConfig::Instance().ReadEtcConfig(u"TradeLogin", u"User", u"", saved);
  EXPECT_TRUE(saved.IsEmpty());
  // the next real-mode page starts with an empty account
  CDlgTradeLogin& next = Page(kTradeModeReal);
  // Page has deleted the first container by now, so the earlier page reference must not be used
  // from here on.
  EXPECT_TRUE(next.GetAccountText().IsEmpty());
  EXPECT_FALSE(next.IsRemember());
}

TEST_F(TradeLogin, ProtectMasksTheAccountAndEditingItEmptiesThePassword) {
  CDlgTradeLogin& page = Page(kTradeModeReal);
  page.SetAccountText(u"李四");
  page.SetPasswordText(u"口令");
  page.ToggleProtect();
  EXPECT_TRUE(page.IsProtect());
  CWnd* account = page.GetDlgItem(IDC_TRADE_ACCOUNT);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(static_cast<CEdit*>(account)->GetPasswordChar(), u'#');
  // The mask changes only what is displayed. The page still returns the real account.
  EXPECT_EQ(page.GetAccountText(), u"李四");
  page.SetPasswordText(u"口令");
  // Changing the account wipes the password typed before it. Code that fills in both has to set
  // the account first and the password second, as the other tests do.
  page.SetAccountText(u"李四五");
  qtest::PumpMessages(10);
  EXPECT_TRUE(page.GetPasswordText().IsEmpty());
  page.ToggleProtect();
  // A password character of 0 means that the edit control shows plain text again.
  EXPECT_EQ(static_cast<CEdit*>(account)->GetPasswordChar(), 0);
}

TEST_F(TradeLogin, AFailureTheContainerReportsReturnsThePageToIdle) {
  // Set before the page logs in, so the connection works and the failure comes from the server's
  // answer.
  m_server.SetRefuseLogin(true);
  CDlgTradeLogin& page = Page(kTradeModeReal);
  page.SetAccountText(u"王五");
  page.SetPasswordText(u"错的");
  page.OnOK();
  // The failure arrives through the message loop, so the box is awaited before the page's state is
  // looked at.
  ASSERT_TRUE(PumpUntil([&] { return !Boxes().empty(); }));
  EXPECT_EQ(Boxes(), std::vector<CString>{u"错误提示|服务器未返回sessionID"});
  EXPECT_EQ(page.GetLoginState(), kTradeIdle);
  EXPECT_EQ(page.GetStatusText(), u"登录失败");
  EXPECT_TRUE(page.GetPasswordText().IsEmpty());
  // cancel while idle closes the log-in: the panel goes down
  page.OnCancel();
  EXPECT_FALSE(page.IsWindowVisible());
}

TEST_F(TradeLogin, ServerSettingsOfBothModes) {
  // the installation's servers, a gone one listed before the selected one
  EditTradeServers([](TiXmlElement& list) { AddGoneTradeServer(list, "甲", true); });
  CDlgTradeLogin& real = Page(kTradeModeReal);
  // The gone server comes first in the list, yet 本机实盘 is taken: the selected mark decides, not the
  // position.
  EXPECT_EQ(real.GetLoginParam().serverName, u"本机实盘");
  EXPECT_EQ(real.GetLoginParam().serverAddress, u"127.0.0.1");
  // no entry selected (only the gone one is left): the server stays as it was
  EditTradeServers([](TiXmlElement& list) {
    for (TiXmlElement* s = list.FirstChildElement("Server"); s; s = s->NextSiblingElement("Server"))
      if (s->Attribute("selected")) {
        // RemoveChild deletes the element, so the loop has to end here. Its next step would read
        // the deleted s.
        list.RemoveChild(s);
        break;
      }
  });
  // The page already has a server from its creation. Reading again without finding a selected
  // entry must keep that one and not blank it.
  real.ReadServerSettings();
  EXPECT_EQ(real.GetLoginParam().serverName, u"本机实盘");
  // an unreadable file (a fault) changes nothing either
  {
    std::ofstream f(InstallDir() / "config" / "server_info.xml", std::ios::trunc);
    // The open tags are never closed, so the document does not parse. The enclosing block closes
    // the stream, which puts the text on disk before the settings are read again.
    f << "<XMLDATA><TradeInfo>";
  }
  real.ReadServerSettings();
  EXPECT_EQ(real.GetLoginParam().serverName, u"本机实盘");
}

TEST_F(TradeLogin, TheSimulatedPageShowsOnlyItsButtonAndStatus) {
  CDlgTradeLogin& page = Page(kTradeModeSimulated);
  EXPECT_EQ(page.GetTitle(), u"模拟交易");
  // The same settings file gives this mode its own server, where the real page gets 本机实盘.
  EXPECT_EQ(page.GetLoginParam().serverName, u"本机模拟");
  EXPECT_FALSE(page.GetDlgItem(IDC_TRADE_ACCOUNT)->IsWindowVisible());
  EXPECT_FALSE(page.GetDlgItem(IDC_TRADE_PASSWORD)->IsWindowVisible());
  CNCButton* login = page.GetButton(IDC_TRADE_BTN_LOGIN);
  ASSERT_NE(login, nullptr);
  CRect client;
  page.GetClientRect(&client);
  // The button is centred with whole-number division. In a client area 401 wide, a button of 100
  // would start at 150.
  EXPECT_EQ(login->GetRect().left, (client.Width() - login->GetRect().Width()) / 2);
  // the settings and check buttons are not there to be hit
  for (UINT id : {IDC_TRADE_BTN_SETTINGS, IDC_TRADE_BTN_REMEMBER, IDC_TRADE_BTN_PROTECT})
    EXPECT_EQ(page.ButtonAt(page.GetButton(id)->GetRect().CenterPoint()), nullptr) << id;
}

TEST_F(TradeLogin, PictureOfTheRealPage) {
  CDlgTradeLogin& page = Page(kTradeModeReal);
  page.SetAccountText(u"张三");
  page.SetPasswordText(u"口令");
  page.GetDlgItem(IDC_TRADE_FOCUS_SINK)->SetFocus();  // no caret in the picture
  // The whole parent and its children are repainted before the call returns, so the picture does
  // not catch a half-drawn window.
  m_parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qtest::PumpMessages(30);
  const std::filesystem::path png = InstallDir() / "trade_login_real.png";
  ASSERT_TRUE(QtSaveWindowImage(m_parent.m_hWnd, png.u16string().c_str()));
  // With this variable set, the picture is copied to that folder before the comparison, so it is
  // kept even when the comparison fails.
  const char* keep = std::getenv("QTERM_TRADE_PICTURES");
  if (keep)
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_trading/trade-login-real"));
}

}  // namespace
