// The signed-in user's session against the loopback sign-on service and
// message centre: the session start, pushed notices, the web functions and
// the page commands, the private settings archive and the log-out.
#include <json/json.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "AfxString.h"
#include "DlgDownLoad.h"
#include "EtcXmlConfig.h"
#include "FeatureNameTable.h"
#include "FileSystem.h"
#include "HttpServicePeer.h"
#include "MainFrameTestSupport.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "MessageCentrePeer.h"
#include "NativeCallDispatcher.h"
#include "PluginFuncRight.h"
#include "ServiceDispose.h"
#include "SessionWindows.h"
#include "Shell.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "SysConfig.h"
#include "WebUrl.h"
#include "WinHttp.h"
#include "TestWaits.h"

using namespace mftest;
namespace fs = std::filesystem;

namespace {

// SetUp puts this origin into both the configuration and the page bridge, and Call appends "/home"
// to it. It must therefore stay a bare origin, scheme and host without a path or a closing slash.
// A test that wants a refused caller passes its own page address.
constexpr char kTrusted[] = "https://pages.lanmu.test";

// Waits by pumping this thread's messages, because the frame lives on this thread and what is
// posted to it could not be handled during a plain sleep. The result has to be checked: false
// means that the condition did not come true in time.
bool SessionPumped(const std::function<bool()>& pred) { return calchubtest::CCalchubHarness::PumpUntil(pred, kWait); }

// Gathers six bits per character in acc and puts out a byte as soon as eight are there. For
// "YQ==", Y is 24 and Q is 16, so acc becomes 24 * 64 + 16 = 1552 with 12 bits held; 1552 >> 4 is
// 97, the letter a, and the four bits left over are dropped.
std::string DecodeBase64Url(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
  };
  std::string out;
  int bits = 0, acc = 0;
  for (char c : text) {
    const int v = value(c);
    // The padding ends the decoding here, and so does a character outside the base64url alphabet.
    // A text with '+' or '/' would thus be cut short without an error, which is why the upload
    // test checks separately that neither occurs.
    if (v < 0) break;
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The mask keeps the newest eight bits, as acc still holds those already put out. For "-_8="
      // the third character makes acc 4031 * 64 + 60 = 258044 with 10 bits held; shifted by 2 that
      // is 64511, and its low byte is 0xFF.
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// Entry names go into the archive exactly as given, so a test can build one whose names climb out
// of the folder or start at the root. The ASSERT macros need a void function and leave only this
// helper, so the caller runs on after a failure here.
void MakeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile zf = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  for (const auto& [name, data] : entries) {
    zip_fileinfo zi = {};
    ASSERT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size()));
    zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
}

// Signs a user in against the loopback service first and creates the frame afterwards, but leaves
// StartSession to the tests. A test can therefore change the configuration, the message centre's
// address or the guest flag before the session start reads them.
class Session : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // The service has to be listening before the gate is initialised, since BaseUrl is handed to
    // Init below.
    ASSERT_TRUE(m_signon.Start());
    CAbsCenterManager& c = m_pHarness->Center();
    m_pHelper = c.GetSignonHelper();
    ASSERT_NE(m_pHelper, nullptr);
    m_gate = m_pHelper->GetInterface();
    ASSERT_NE(m_gate, nullptr);
    ASSERT_TRUE(m_gate->Init(qtstr::FromUtf8(m_signon.BaseUrl()).GetString(), {}));
    ASSERT_TRUE(m_gate->Login(u"lin.qiaoyu", u"pw-5521", u"ORG9", u"", u"channel-3", u"1.0.0.1"));
    // A true result of Login is not yet a signed-in user. The user record appears when the
    // service's answer has been worked through, and the login stage, the document and the frame
    // are set up only after that.
    ASSERT_TRUE(SessionPumped([&] { return c.GetLoginUserInfo() != nullptr; }));
    c.SetLoginStage(ELSLoggedIn);
    // The document borrows the centre's helper; TearDown takes the pointer out again before the
    // base class clears up.
    m_pDoc->m_pSignonHelper = m_pHelper;
    ASSERT_TRUE(CreateFrame());
    // the installation's configuration names the trusted pages; the session start reads it
    CSysConfig::Instance()->m_aTrustedWebOrigins = {kTrusted};
    // Set here as well as in the configuration, so that page calls are answered in a test that has
    // not started a session. StartSession replaces this list with the configured one.
    CNativeCallDispatcher::Instance().SetTrustedOrigins({kTrusted});
  }
  // The bridge, the configuration and the shell opener are shared by the whole process, so
  // whatever SetUp or a test put into them has to come out here or it would reach the next test.
  void TearDown() override {
    CNativeCallDispatcher::ClearInstance();
    CSysConfig::Instance()->m_aTrustedWebOrigins.clear();
    CNativeCallDispatcher::Instance().SetTrustedOrigins({});
    // The openers set by the tests capture local vectors by reference. Those locals are gone once
    // the test body has returned, so the opener must not stay installed.
    QtSetShellOpener(nullptr);
    // Some tests destroy the frame or have it closed by a command. They set m_pFrame to null, and
    // the IsWindow check covers a frame whose window is already gone.
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    if (m_pDoc) {
      // The message centre a client may be connected to is a local of the test and no longer
      // exists at this point, so the client is let go before the rest is taken down.
      m_pDoc->ReleaseNotifyClient();
      m_pDoc->m_pSignonHelper = nullptr;
    }
    // Tests compare the number of open web windows with exact values such as 1, so a window left
    // over from one test would upset the count in another.
    for (CWebPageWindow* w : CWebPageWindow::OpenWindows()) w->DestroyWindow();
    MainFrameTest::TearDown();
  }
  // A page call from a trusted page.
  bool Call(const std::string& name, const std::string& params, std::string& result,
            const std::string& page = std::string(kTrusted) + "/home") {
    // The call runs on the test's own thread, which is also the frame's; calls from another thread
    // are tested separately. The caller's string is passed on as it is, so a test can see what a
    // refused call does to a result that was already filled.
    return CNativeCallDispatcher::Instance().Call(3, page, "msg", name, params, result);
  }
  // Counts add up over the life of the service, and the fixture's own sign-in has already sent
  // requests. A test that expects one more request to a path that may have been used takes the
  // count beforehand and compares.
  int Count(const std::string& path) { return m_signon.Count(path); }

  // As a member the service outlives TearDown, so it can still answer while the frame is being
  // destroyed.
  peers::HttpServicePeer m_signon;
  // The helper and its gate belong to the centre; the fixture never deletes them.
  CSignonGateHelper* m_pHelper = nullptr;
  auth::iSignonGate* m_gate = nullptr;
};

TEST_F(Session, TheStartMakesTheUsersFoldersTimersAndButtonsAndAGuestHasNoUsageTimer) {
  CSysConfig::Instance()->m_bUserDealRecord = 1;
  m_pFrame->StartSession();
  const CString user = m_pHarness->Center().GetUserName();
  // With an empty name the paths below would shrink to the "private" folder itself, and the checks
  // would look at the wrong place.
  ASSERT_FALSE(user.IsEmpty());
  EXPECT_TRUE(fs::is_directory(InstallDir() / "private" / qtstr::ToUtf8(user) / "CONFIG"));
  EXPECT_TRUE(fs::is_directory(InstallDir() / "private" / qtstr::ToUtf8(user) / "workspace"));
  // the user's folders and files are the user's alone, those made before too
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  const fs::path mine = InstallDir() / "private" / qtstr::ToUtf8(user);
  for (const fs::path& p : {InstallDir() / "private", mine, mine / "CONFIG", mine / "workspace"})
    EXPECT_EQ(mode(p), fs::perms::owner_all) << p;
  ASSERT_TRUE(qtest::WriteFile(mine / "CONFIG" / "old.xml", "<old/>"));
  // The file is opened up to everyone on purpose, so that the second session start has something
  // to narrow. It must end at read and write for the owner, which is 0600.
  fs::permissions(mine / "CONFIG" / "old.xml", fs::perms::all);
  m_pFrame->StartSession();
  EXPECT_EQ(mode(mine / "CONFIG" / "old.xml"), fs::perms::owner_read | fs::perms::owner_write);
  // a new file there, as the store writes every one
  ASSERT_TRUE(qtsys::WriteFileAtomically((mine / "CONFIG" / "new.xml").string(), "<new/>"));
  EXPECT_EQ(mode(mine / "CONFIG" / "new.xml"), fs::perms::owner_read | fs::perms::owner_write);
  // KillTimer succeeds only for a timer that exists, so it serves as the probe. It also removes
  // the timer, which matters further down: a timer found or missing after the guest's start can
  // only come from that start.
  for (UINT id : {123470u, 1000110u, 123463u}) EXPECT_TRUE(m_pFrame->KillTimer(id)) << id;
  const auto* userButton = m_pFrame->GetSessionButton(49007);
  ASSERT_NE(userButton, nullptr);
  EXPECT_TRUE(userButton->bShown);
  EXPECT_FALSE(m_pFrame->GetSessionButton(49008)->bShown);
  EXPECT_NE(m_pFrame->GetPushMessageWnd(), nullptr);
  // the page bridge answers the frame
  EXPECT_EQ(CNativeCallDispatcher::Instance().GetNotifyWnd(), m_pFrame->m_hWnd);

  m_pHarness->Center().SetGuestLogin(true);
  m_pFrame->StartSession();
  EXPECT_TRUE(m_pFrame->KillTimer(123470));
  EXPECT_TRUE(m_pFrame->KillTimer(1000110));
  // Killed in the loop above and not made again for a guest, unlike the other two.
  EXPECT_FALSE(m_pFrame->KillTimer(123463));
  EXPECT_FALSE(m_pFrame->GetSessionButton(49007)->bShown);
  EXPECT_TRUE(m_pFrame->GetSessionButton(49008)->bShown);
  EXPECT_TRUE(m_pFrame->GetSessionButton(49009)->bShown);
}

// The nick name goes first and the mobile number is used when it is empty. A text of exactly four
// characters stays whole, while a longer one is cut to four and gets three dots: 13900001111
// becomes "1390...". With both empty the caption is empty.
TEST_F(Session, TheUserButtonShowsFourCharactersOfTheNickNameOrTheMobile) {
  struct Case {
    const char16_t *nick, *mobile, *shown;
  };
  const Case cases[] = {{u"青木山人", u"139", u"青木山人"},
                        {u"青木山人乙", u"139", u"青木山人..."},
                        {u"", u"13900001111", u"1390..."},
                        {u"", u"", u""}};
  for (const Case& c : cases) {
    // The buttons exist from the frame's creation, so the caption can be set without a session
    // start.
    m_pFrame->SetUserButtonCaption(c.nick, c.mobile);
    EXPECT_EQ(m_pFrame->GetSessionButton(49007)->StrCaption, CString(c.shown)) << qtstr::ToUtf8(c.nick);
  }
}

TEST_F(Session, TheMessageCentreGetsTheTokenAndUserAndInformationNoticesShow) {
  peers::MessageCentrePeer centre;
  ASSERT_TRUE(centre.Start());
  // Address and port have to be in the document before StartSession, because the connection to the
  // message centre is made from there.
  m_pDoc->SetMessageServerAddress(u"127.0.0.1");
  m_pDoc->SetMessageServerPort(centre.Port());
  m_pFrame->StartSession();
  ASSERT_TRUE(SessionPumped([&] { return centre.Count("001") >= 1; }));
  const peers::CentreMessage beat = centre.Messages()[0];
  ASSERT_TRUE(beat.jsonOk);
  T_LoginUserInfo user;
  m_pFrame->GetLoginUserInfo(user);
  EXPECT_EQ(beat.json["cmd"]["Userid"].asInt(), user.customerId);
  EXPECT_EQ(beat.json["cmd"]["token"].asString(), m_gate->GetServiceDispose()->GetSessionCodeUtf8());
  // Two empty tokens would also compare equal, so the token is checked for content too.
  EXPECT_FALSE(beat.json["cmd"]["token"].asString().empty());

  CPushMessageWnd* box = m_pFrame->GetPushMessageWnd();
  ASSERT_NE(box, nullptr);
  // dropped: another code, a code with a letter, broken text, an unknown
  // notice kind and a notice without content; then one that shows
  centre.Push(R"({"fc":"5","data":{"Infotypecode":2,"content":"五"}})");
  centre.Push(R"({"fc":"6a","data":{"Infotypecode":2,"content":"六甲"}})");
  // The text breaks off in the middle of the object, so it is not valid JSON.
  centre.Push(R"({"fc":"06","data":{"Infotypecode":2,"content":)");
  centre.Push(R"({"fc":"6","data":{"Infotypecode":8,"content":"八"}})");
  centre.Push(R"({"fc":"6","data":{"Infotypecode":3,"title":"只有标题"}})");
  // This one is sent last on purpose. When it shows, the five before it have had their turn, so a
  // shown count of exactly 1 proves that they were dropped and not merely late.
  centre.Push(
      R"({"fc":"06","data":{"Infotypecode":30,"title":"盘后提示","content":"青木电子停牌","url":"https://pages.lanmu.test/n/1"}})");
  ASSERT_TRUE(SessionPumped([&] { return box->GetShownCount() >= 1; }));
  // Works off what is still queued, so that a second notice would have had its chance to show
  // before the count is compared.
  calchubtest::CCalchubHarness::PumpPending();
  EXPECT_EQ(box->GetShownCount(), 1);
  EXPECT_EQ(box->GetMessage().m_StrContent, CString(u"青木电子停牌"));
  EXPECT_EQ(box->GetMessage().m_iTypeCode, 30);
  EXPECT_TRUE(box->IsLinkShown());
  EXPECT_TRUE(box->IsWindowVisible());
  // at the frame's bottom right, inside its sizing border
  CRect frame, placed;
  m_pFrame->GetWindowRect(&frame);
  box->GetWindowRect(&placed);
  const int border = ::GetSystemMetrics(SM_CYFRAME);
  EXPECT_EQ(placed.Size(), CSize(300, 200));
  // On first showing, the box keeps clear of the sizing border on both sides; the one border value
  // serves for the right and the bottom edge.
  EXPECT_EQ(placed.BottomRight(), CPoint(frame.right - border, frame.bottom - border));
  // it keeps to the frame's bottom right when the frame is sized and when it is moved
  for (const CRect& to : {CRect(40, 30, 1460, 850), CRect(90, 70, 1510, 890)}) {
    // Both rectangles measure 1420 by 820, so the first round resizes the frame and the second
    // only moves it. The expected place is worked out from the rectangle read back, not from the
    // one asked for.
    m_pFrame->SetWindowPos(nullptr, to.left, to.top, to.Width(), to.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_pFrame->GetWindowRect(&frame);
    box->GetWindowRect(&placed);
    // After a size or a move the box sits 25 from the right edge and flush with the bottom, still
    // 300 by 200. With the frame at (40, 30)-(1460, 850) it covers (1135, 650)-(1435, 850).
    EXPECT_EQ(placed.TopLeft(), CPoint(frame.right - 325, frame.bottom - 200)) << frame.left << "," << frame.top;
    EXPECT_EQ(placed.BottomRight(), CPoint(frame.right - 25, frame.bottom)) << frame.left << "," << frame.top;
  }
}

// A frame's page functions go with the frame: the next frame answers the
// pages with its own (the bridge kept the first frame's for the life of the
// process and called into it once it was destroyed).
TEST_F(Session, TwoFramesInTurnAnswerThePagesWithTheirOwnFunctions) {
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  m_pFrame->StartSession();
  std::string result;
  ASSERT_TRUE(Call("GetUser", "{}", result));
  // The frame's functions must leave the bridge as part of its destruction. The pointer is cleared
  // afterwards so that neither the test nor TearDown touches the frame that has gone.
  m_pFrame->DestroyWindow();
  Pump();
  m_pFrame = nullptr;
  EXPECT_FALSE(bridge.IsRegistered("msg", "GetUser"));
  EXPECT_FALSE(bridge.HasCommand("msg"));
  EXPECT_FALSE(Call("BrowerIdentifier", "{}", result));
  ASSERT_TRUE(CreateFrame());
  // The centre is given the new frame's window, as the handle of the first frame is no longer
  // valid.
  m_pHarness->Center().SetMainWnd(m_pFrame->m_hWnd);
  m_pFrame->StartSession();
  EXPECT_EQ(bridge.GetNotifyWnd(), m_pFrame->m_hWnd);
  ASSERT_TRUE(Call("GetUser", "{}", result));
  EXPECT_EQ(JsonParseOrThrow(result)["isLogin"].asBool(), true);
  EXPECT_TRUE(Call("BrowerIdentifier", "{}", result));
}

TEST_F(Session, AnUntrustedPageGetsNothingAndATrustedOneGetsTheUserWithoutTheSessionCode) {
  m_pFrame->StartSession();
  // Starts filled, so that the empty result below shows that a refusal clears it.
  std::string result = "left over";
  for (const std::string page : {"https://pages.other.test/x", "http://pages.lanmu.test/x",
                                 "https://pages.lanmu.test.other.test/x", "https://user@pages.lanmu.test/x", ""}) {
    // The five pages differ from the configured origin in one way each: another host, http in
    // place of https, a host that merely begins with the right name, a user name before the host,
    // and no address at all.
    EXPECT_FALSE(Call("GetUser", "{}", result, page)) << page;
    EXPECT_TRUE(result.empty()) << page;
  }
  ASSERT_TRUE(Call("GetUser", "{}", result));
  Json::Value v = JsonParseOrThrow(result);
  T_LoginUserInfo user;
  m_pFrame->GetLoginUserInfo(user);
  EXPECT_EQ(v["userId"].asInt(), user.customerId);
  EXPECT_EQ(v["loginName"].asString(), qtstr::ToUtf8(CString(user.loginName.c_str())));
  EXPECT_TRUE(v["isLogin"].asBool());
  EXPECT_EQ(v["sessionCode"].asString(), "");
  // Searches the whole answer for the session code, as the empty field above would not rule out
  // that the code stands somewhere else in it.
  EXPECT_EQ(result.find(m_gate->GetServiceDispose()->GetSessionCodeUtf8()), std::string::npos);

  // pushes reach trusted pages only
  std::vector<std::string> trusted, other;
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  bridge.AddPage({5, std::string(kTrusted) + "/a", [&](const std::string& s) { trusted.push_back(s); }});
  bridge.AddPage({6, "https://pages.other.test/b", [&](const std::string& s) { other.push_back(s); }});
  // The push reaches the pages within this call, so both lists can be checked without pumping. The
  // script text is complete but must not hold the session code either.
  EXPECT_EQ(m_pFrame->OnUserInfoChangedMsg(), 0);
  ASSERT_EQ(trusted.size(), 1u);
  // rfind with position 0 looks at the start of the text only, so this is a prefix check.
  EXPECT_EQ(trusted[0].rfind("executeJS('", 0), 0u);
  EXPECT_NE(trusted[0].find("receivedNativeUserInfoC"), std::string::npos);
  EXPECT_EQ(trusted[0].find(m_gate->GetServiceDispose()->GetSessionCodeUtf8()), std::string::npos);
  EXPECT_TRUE(other.empty());
}

TEST_F(Session, TheSessionStartTrustsOnlyTheConfiguredOrigins) {
  // Two entries are configured but one is taken over: the http origin is left out at the session
  // start. The port is part of the origin, so a page has to come from 8443 to match.
  CSysConfig::Instance()->m_aTrustedWebOrigins = {"https://desk.lanmu.test:8443", "http://plain.lanmu.test"};
  m_pFrame->StartSession();
  std::string result;
  EXPECT_FALSE(Call("GetUser", "{}", result));  // the fixture's origin is no longer configured
  EXPECT_FALSE(Call("GetUser", "{}", result, "http://plain.lanmu.test/p"));
  EXPECT_TRUE(Call("GetUser", "{}", result, "https://desk.lanmu.test:8443/p"));
  EXPECT_EQ(CNativeCallDispatcher::Instance().GetTrustedOrigins(),
            std::vector<std::string>{"https://desk.lanmu.test:8443"});
  // An empty configuration empties the list at the next start; the origins of the session before
  // do not live on.
  CSysConfig::Instance()->m_aTrustedWebOrigins.clear();
  m_pFrame->StartSession();
  EXPECT_TRUE(CNativeCallDispatcher::Instance().GetTrustedOrigins().empty());
  EXPECT_FALSE(Call("GetUser", "{}", result, "https://desk.lanmu.test:8443/p"));
}

TEST_F(Session, TheFirstSessionShowsTheWelcomePictureWhenTheServiceNamesOne) {
  m_signon.SetAnswer("/pcinfo/query_advert",
                     {200, peers::HttpServicePeer::SignonBody(
                               0, "成功",
                               R"([{"advertId":7,"code":"HY01","adpic":"https://pics.lanmu.test/hy.png",)"
                               R"("adlink":"https://pages.lanmu.test/hy"}])")});
  // The sign-in may already have asked for the adverts, so the wait below is for one request more
  // than now.
  const int asked = Count("/pcinfo/query_advert");
  ASSERT_TRUE(m_gate->QueryAdvert(u"1"));
  ASSERT_TRUE(SessionPumped([&] { return Count("/pcinfo/query_advert") > asked; }));
  CSysConfig* config = CSysConfig::Instance();
  // The codes live in a process-wide object, so they are kept here and put back at the end of the
  // test.
  const T_AdvsCodes simple = config->m_AdvsSimple, traditional = config->m_AdvsTraditional;
  auto setCode = [&](const char16_t* code) {
    // Both language sets get the same code, so the test does not depend on the language the
    // terminal runs in. The window search below tries both titles for the same reason.
    config->m_AdvsSimple.m_StrWelcomAdvs = code;
    config->m_AdvsTraditional.m_StrWelcomAdvs = code;
  };
  auto welcome = [] {
    HWND h = ::FindWindowW(nullptr, u"欢迎");
    return h ? h : ::FindWindowW(nullptr, u"歡迎");
  };
  setCode(u"HY00");  // another code: no picture
  // Seeing the request arrive is not enough, as the answer is stored later. Without this wait the
  // missing picture below could simply mean that no advert was known yet.
  ASSERT_TRUE(SessionPumped([&] { return !config->GetAdvertText(u"HY01", 1).IsEmpty(); }));
  // The flag is static and one session start uses it up, even when no picture is shown. That is
  // why the next start shows nothing although its code matches, and why the flag is set again
  // before the third.
  CMainFrame::SetFirstSession(true);
  m_pFrame->StartSession();
  EXPECT_EQ(welcome(), nullptr);
  setCode(u"HY01");
  m_pFrame->StartSession();  // no longer the first session
  EXPECT_EQ(welcome(), nullptr);
  CMainFrame::SetFirstSession(true);
  m_pFrame->StartSession();
  HWND shown = welcome();
  EXPECT_NE(shown, nullptr);
  // The window is found by its title, so one left open would be found again by a later search.
  if (shown) ::DestroyWindow(shown);
  mftest::Pump();
  config->m_AdvsSimple = simple;
  config->m_AdvsTraditional = traditional;
}

// A number written as text, a fraction where a whole number is due, a missing field and a cut-off
// object are each refused; nothing is converted or filled in. The last row shows that a call with
// an empty object can succeed.
TEST_F(Session, WebFunctionsReadTheirParametersStrictly) {
  m_pFrame->StartSession();
  struct Case {
    const char* name;
    const char* params;
    bool ok;
  };
  // clang-format off
  const Case cases[] = {
    {"ShowWebDlg", R"({"webUrl":"https://pages.lanmu.test/d","webWidth":"400","webHeight":300})", false},
    {"ShowWebDlg", R"({"webUrl":"https://pages.lanmu.test/d","webWidth":400.5,"webHeight":300})", false},
    {"ShowWebDlg", R"({"webUrl":7,"webWidth":400,"webHeight":300})", false},
    {"ShowWebDlg", R"({"webWidth":400,"webHeight":300})", false},
    {"RefreshUser", R"({"userId":"4711"})", false},
    {"Relogin", R"({"reason":"x","showReason":1})", false},
    {"OpenTrendPgf", R"({"merchCode":"600101","marketID":0)", false},
    {"NoSuchFunction", "{}", false},
    {"BrowerIdentifier", "{}", true},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string result;
    EXPECT_EQ(Call(c.name, c.params, result), c.ok) << c.name << " " << c.params;
    EXPECT_TRUE(result.empty()) << c.name;
  }
  mftest::Pump();
  // A dialog opens through a posted message, so the list is checked only after pumping. Straight
  // after the calls it would be empty in any case.
  EXPECT_TRUE(CWebPageWindow::OpenWindows().empty());  // nothing was posted
}

TEST_F(Session, AWebDialogOf400By300GetsAWindowOf411By366AndClosesAgain) {
  m_pFrame->StartSession();
  std::string result;
  // A true result only says that the request was accepted and posted; the window comes once
  // messages are pumped. The size asked for is that of the page, and the window adds 11 to the
  // width and 66 to the height: 400 by 300 gives 411 by 366.
  ASSERT_TRUE(Call("ShowWebDlg", R"({"webUrl":"https://pages.lanmu.test/d","webWidth":400,"webHeight":300})", result));
  // a page cannot lead a dialog to an untrusted address, nor make it huge
  ASSERT_TRUE(Call("ShowWebDlg", R"({"webUrl":"https://pages.other.test/d","webWidth":400,"webHeight":300})", result));
  ASSERT_TRUE(SessionPumped([] { return !CWebPageWindow::OpenWindows().empty(); }));
  mftest::Pump();
  // The call for the other host was answered with true as well, so this count is what shows that
  // no window was opened for it.
  ASSERT_EQ(CWebPageWindow::OpenWindows().size(), 1u);
  CWebPageWindow* w = CWebPageWindow::OpenWindows()[0];
  CRect rc;
  w->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(411, 366));
  EXPECT_EQ(w->GetAddress(), CString(u"https://pages.lanmu.test/d"));
  ASSERT_TRUE(
      Call("ShowWebDlg", R"({"webUrl":"https://pages.lanmu.test/e","webWidth":90000,"webHeight":90000})", result));
  ASSERT_TRUE(SessionPumped([] { return CWebPageWindow::OpenWindows().size() == 2; }));
  CWebPageWindow::OpenWindows()[1]->GetWindowRect(&rc);
  // A size of 90000 is accepted but held to 3840 by 2160 for the page, which makes the window at
  // most 3851 by 2226.
  EXPECT_LE(rc.Width(), 3840 + 11);
  EXPECT_LE(rc.Height(), 2160 + 66);
  // "CloseCefCell" for every browser answers false and still closes them
  EXPECT_FALSE(Call("CloseCefCell", R"({"cefFunction":"takePwd"})", result));
  T_WebCallParam all;
  // A browser id of -1 stands for every browser. The record is posted straight to the frame,
  // without a page call around it.
  all.m_iBrowserId = -1;
  all.m_strFunction = "CloseCefCell";
  ASSERT_TRUE(CNativeCallDispatcher::Instance().PostToNotifyWnd(all));
  ASSERT_TRUE(SessionPumped([] { return CWebPageWindow::OpenWindows().empty(); }));
}

TEST_F(Session, OnlyWebAddressesOpenInTheBrowser) {
  m_pFrame->StartSession();
  std::vector<std::string> opened;
  // Records the address in place of starting a real browser. The page calls below answer true even
  // for a refused address, so this list is the only sign of what was opened.
  QtSetShellOpener([&](const CString&, const CString& file, const CString&, int) {
    opened.push_back(qtstr::ToUtf8(file));
    return true;
  });
  std::string result;
  for (const char* url :
       {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://files.lanmu.test/a", "https://dl.lanmu.test/a"})
    EXPECT_TRUE(Call("HttpDownload", std::string(R"({"url":")") + url + "\"}", result)) << url;
  EXPECT_TRUE(Call("OpenExplorer", R"({"webUrl":"mailto:x@lanmu.test"})", result));
  EXPECT_TRUE(Call("OpenExplorer", R"({"webUrl":"http://www.lanmu.test/"})", result));
  mftest::Pump();
  const char16_t ime[] = u"smb://host/share";
  // SendMessage returns after the frame has handled the text, so a pointer to a local array is
  // enough here.
  m_pFrame->SendMessage(0xFAB, 0, reinterpret_cast<LPARAM>(ime));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://dl.lanmu.test/a", "http://www.lanmu.test/"}));
}

TEST_F(Session, AnswersThatReadTheDataCentreRunOnTheFramesThread) {
  m_pFrame->StartSession();
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  std::atomic<DWORD> ranOn{0};
  // The last argument, true, asks for the function to run on the frame's thread. It is called from
  // another thread below and must still record this thread's id.
  bridge.RegisterFunction(
      "msg", "WhereAmI",
      [&](int, const std::string&, const std::string&, const std::string&, std::string& out) {
        ranOn = ::GetCurrentThreadId();
        out = "here";
        return true;
      },
      true);
  std::atomic<bool> done{false};
  std::string userAnswer, whereAnswer;
  bool userOk = false;
  std::thread browser([&] {
    userOk = bridge.Call(1, std::string(kTrusted) + "/p", "msg", "GetUser", "{}", userAnswer);
    bridge.Call(1, std::string(kTrusted) + "/p", "msg", "WhereAmI", "{}", whereAnswer);
    done = true;
  });
  // The pump has to come before the join. The calls made on the other thread wait for this one, so
  // joining first would leave both waiting for each other.
  const bool finished = SessionPumped([&] { return done.load(); });
  // The join stands before the first ASSERT, because leaving the test with a thread that is still
  // joinable would end the process. After it, the plain strings and the bool written by the thread
  // can be read without a lock.
  browser.join();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(userOk);
  EXPECT_NE(userAnswer.find("\"userId\""), std::string::npos);
  EXPECT_EQ(whereAnswer, "here");
  EXPECT_EQ(ranOn.load(), ::GetCurrentThreadId());
}

TEST_F(Session, ASecondSynchronisationRebuildsTheBlockMenu) {
  m_pFrame->SendMessage(0x62B, 0, 0);
  CArray<T_BlockMenuInfo> first, second;
  m_pFrame->GetBlockMenuInfos(first);
  // The second notice must build the menu anew instead of adding to it: the same number of
  // entries, the same names, and command ids that start over at 46900.
  m_pFrame->SendMessage(0x62B, 0, 0);
  m_pFrame->GetBlockMenuInfos(second);
  ASSERT_EQ(first.GetSize(), second.GetSize());
  std::set<int> ids;
  for (INT_PTR i = 0; i < second.GetSize(); ++i) {
    EXPECT_EQ(second[i].m_StrName, first[i].m_StrName);
    // Entries with id 0 are passed over, as more than one may carry it. The others must differ,
    // which the set shows by refusing a second insert.
    if (second[i].m_iCommandId) { EXPECT_TRUE(ids.insert(second[i].m_iCommandId).second) << second[i].m_iCommandId; }
  }
  if (!ids.empty()) { EXPECT_EQ(*ids.begin(), 46900); }
  EXPECT_TRUE(m_pFrame->KillTimer(123461));
  EXPECT_TRUE(m_pFrame->KillTimer(123466));
}

TEST(SessionBase64, FilesEncodeAsBase64UrlWithPadding) {
  qtest::TempDir tmp;
  struct Case {
    std::string bytes, text;
  };
  // The bytes FB FF are chosen because they give the values 62, 63 and 60, and the first two are
  // where the base64url alphabet differs from the usual one. The lengths 1, 2 and 3 cover two, one
  // and no padding characters.
  const Case cases[] = {{"abc", "YWJj"}, {"a", "YQ=="}, {"ab", "YWI="}, {"\xfb\xff", "-_8="}, {"", ""}};
  for (const Case& c : cases) {
    ASSERT_TRUE(qtest::WriteFile(tmp / "f.bin", c.bytes));
    EXPECT_EQ(CMainFrame::ReadFileBase64(CString((tmp / "f.bin").u16string().c_str())), c.text) << c.text;
  }
  // A missing file gives the same empty text as an empty file, so a caller cannot tell the two
  // apart by the result.
  EXPECT_EQ(CMainFrame::ReadFileBase64(CString((tmp / "none.bin").u16string().c_str())), "");
}

// Adds a second loopback service, this one over TLS, that plays the host the archive is fetched
// from. The sign-on service only names the address; the frame then fetches the file from here.
class SessionArchive : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so without this check the
    // lines below would use a frame that may not exist.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_files.EnableTls((m_tmp / "peer.pem").string()));
    ASSERT_TRUE(m_files.Start());
    // The service's own certificate file is made the accepted authority, otherwise the https
    // download would fail on the certificate. TearDown sets the path back to empty.
    qtnet::SetTrustedCaFile((m_tmp / "peer.pem").string());
    CSysConfig::Instance()->m_bSavePrivateConfig = true;
    m_pFrame->SetPrivateArchiveHost(u"127.0.0.1");
    m_user = qtstr::ToUtf8(m_pHarness->Center().GetUserName());
    m_private = InstallDir() / "private";
  }
  void TearDown() override {
    CSysConfig::Instance()->m_bSavePrivateConfig = false;
    qtnet::SetTrustedCaFile("");
    Session::TearDown();
  }
  // The sign-on service names the archive's address.
  void NameArchive(const std::string& url) {
    m_signon.SetAnswer("/pcinfo/file_upLoad", {200, peers::HttpServicePeer::SignonBody(0, "成功", "\"" + url + "\"")});
    // The address reaches the client as the answer to an upload request, so one such request is
    // sent here. It counts towards "/pcinfo/file_upLoad" like a real upload.
    ASSERT_TRUE(m_gate->UploadFile());
    // Waits for the stored answer and not for the request, because the download that follows reads
    // the address from it.
    ASSERT_TRUE(SessionPumped([&] { return m_gate->GetServiceDispose()->GetFileAnswer() == url; }));
  }
  std::string Serve(const std::string& name, const std::string& bytes) {
    m_files.SetAnswer("/files/" + name, {200, bytes, "application/zip"});
    return m_files.BaseUrl() + "/files/" + name;
  }

  qtest::TempDir m_tmp;
  peers::HttpServicePeer m_files;
  std::string m_user;
  fs::path m_private;
};

TEST_F(SessionArchive, TheUploadedArchiveComesBackAtTheNextSessionStart) {
  ASSERT_TRUE(qtest::WriteFile(m_private / m_user / "config/user_blocks.xml", "<XMLDATA blocks=\"3\"/>"));
  ASSERT_TRUE(qtest::WriteFile(m_private / m_user / "workspace/盘面.pgu", "<XMLDATA/>"));
  ASSERT_TRUE(m_pFrame->UploadPrivateConfig());
  ASSERT_TRUE(SessionPumped([&] { return Count("/pcinfo/file_upLoad") >= 1; }));
  std::string text;
  for (const peers::HttpRequest& r : m_signon.Requests())
    if (r.path == "/pcinfo/file_upLoad") text = r.FormValue("file");
  ASSERT_FALSE(text.empty());
  // The text travels as a form field, so the two characters special to the usual alphabet must not
  // appear in it.
  EXPECT_EQ(text.find_first_of("+/"), std::string::npos);
  EXPECT_FALSE(fs::exists(m_private / (m_user + ".zip")));  // the archive goes after the upload

  // another computer: no private folder yet
  fs::remove_all(m_private / m_user);
  // Feeds the bytes that were uploaded back as the download, so packing and unpacking are tested
  // against each other and not against a prepared archive.
  NameArchive(Serve("a.zip", DecodeBase64Url(text)));
  ASSERT_TRUE(m_pFrame->DownloadPrivateConfig());
  EXPECT_EQ(qtest::ReadFile(m_private / m_user / "config/user_blocks.xml"), "<XMLDATA blocks=\"3\"/>");
  EXPECT_TRUE(fs::exists(m_private / m_user / "workspace/盘面.pgu"));
  EXPECT_FALSE(fs::exists(m_private / (m_user + ".zip")));
}

TEST_F(SessionArchive, ABrokenOrEscapingArchiveOrAnotherHostChangesNothing) {
  ASSERT_TRUE(qtest::WriteFile(m_private / m_user / "config/user_blocks.xml", "old"));
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "outside.txt", "outside"));
  // The harmless entry comes first on purpose. An unpacking that stopped only at the bad entry
  // would already have written "new", so the file still reading "old" shows that the archive is
  // refused as a whole.
  MakeZip(m_tmp / "slip.zip", {{m_user + "/config/user_blocks.xml", "new"}, {"../outside.txt", "overwritten"}});
  MakeZip(m_tmp / "abs.zip", {{m_user + "/config/user_blocks.xml", "new"}, {"/tmp/abs-entry.txt", "x"}});
  const std::string zips[] = {Serve("corrupt.zip", "PK\x03\x04 not really a zip"),
                              Serve("slip.zip", qtest::ReadFile(m_tmp / "slip.zip")),
                              Serve("abs.zip", qtest::ReadFile(m_tmp / "abs.zip"))};
  for (const std::string& url : zips) {
    NameArchive(url);
    EXPECT_FALSE(m_pFrame->DownloadPrivateConfig()) << url;
    EXPECT_EQ(qtest::ReadFile(m_private / m_user / "config/user_blocks.xml"), "old") << url;
    EXPECT_EQ(qtest::ReadFile(InstallDir() / "outside.txt"), "outside") << url;
  }
  // plain http, or https from another host, is not fetched
  const int before = m_files.Count("/files/slip.zip");
  std::string plain = zips[1];
  // Replaces the five letters of "https" with "http"; host, port and path stay the same, so the
  // scheme is the only difference.
  plain.replace(0, 5, "http");
  NameArchive(plain);
  EXPECT_FALSE(m_pFrame->DownloadPrivateConfig());
  m_pFrame->SetPrivateArchiveHost(u"files.lanmu.test");
  // The address is the one of the loopback service again, but the frame now expects another host,
  // so the mismatch alone has to stop the download.
  NameArchive(zips[1]);
  EXPECT_FALSE(m_pFrame->DownloadPrivateConfig());
  EXPECT_EQ(m_files.Count("/files/slip.zip"), before);
  // switched off: nothing is fetched
  m_pFrame->SetPrivateArchiveHost(u"127.0.0.1");
  CSysConfig::Instance()->m_bSavePrivateConfig = false;
  EXPECT_FALSE(m_pFrame->DownloadPrivateConfig());
  EXPECT_EQ(m_files.Count("/files/slip.zip"), before);
}

TEST_F(SessionArchive, TheLogOutUploadsTheArchiveThenSignsOffAndForgetsTheUser) {
  peers::MessageCentrePeer centre;
  ASSERT_TRUE(centre.Start());
  m_pDoc->SetMessageServerAddress(u"127.0.0.1");
  m_pDoc->SetMessageServerPort(centre.Port());
  m_pFrame->StartSession();
  ASSERT_TRUE(SessionPumped([&] { return centre.OpenConnections() == 1; }));
  ASSERT_TRUE(qtest::WriteFile(m_private / m_user / "config/user_blocks.xml", "<XMLDATA/>"));
  m_pFrame->RecordUserAction(u"青木电子-600101", 2);
  // Taken before the log-out so that exactly one more upload can be expected afterwards, however
  // many came earlier.
  const int uploadsBefore = Count("/pcinfo/file_upLoad");

  m_pFrame->Logout();
  EXPECT_EQ(m_pDoc->m_pNotifyClient, nullptr);
  EXPECT_EQ(CNativeCallDispatcher::Instance().GetNotifyWnd(), nullptr);
  // Here the probe has to fail: a timer that KillTimer can still remove would have survived the
  // log-out.
  for (UINT id : {123470u, 1000110u, 123463u, 1000190u}) EXPECT_FALSE(m_pFrame->KillTimer(id)) << id;
  EXPECT_FALSE(m_pFrame->GetSessionButton(49007)->bShown);
  EXPECT_TRUE(m_pFrame->GetSessionButton(49008)->bShown);
  EXPECT_TRUE(m_pFrame->GetUserActions().empty());
  EXPECT_EQ(m_pHarness->Center().GetLoginUserInfo(), nullptr);
  // The sign-off request and the closing of the connection to the message centre finish after
  // Logout has returned, so both are waited for, while the checks above hold at once.
  ASSERT_TRUE(SessionPumped([&] { return Count("/customer/logout") == 1 && centre.OpenConnections() == 0; }));
  // the archive went up before the sign-off, named after the user who left
  std::vector<std::string> road;
  for (const peers::HttpRequest& r : m_signon.Requests())
    if (r.path == "/pcinfo/file_upLoad" || r.path == "/customer/logout") road.push_back(r.path);
  ASSERT_EQ(Count("/pcinfo/file_upLoad"), uploadsBefore + 1);
  EXPECT_EQ(road.back(), "/customer/logout");
  // Only the last two requests are compared, as uploads from before the log-out may stand in front
  // of them. The two asserted counts make sure that there are at least two entries.
  EXPECT_EQ(road[road.size() - 2], "/pcinfo/file_upLoad");
  EXPECT_EQ(Count("/pcinfo/save_userRecord"), 0);  // the usage record is emptied, not sent
}

TEST_F(Session, TheExitOffersTheDownloadSendsTheUsageRecordAndLogsOut) {
  m_pFrame->StartSession();
  m_pFrame->RecordUserAction(u"青木电子-600101", 2);
  int offers = 0;
  std::vector<int> modes;
  // Counts the question and answers yes, which leads on to the download dialog. The comma
  // expression returns its second value.
  m_pFrame->SetOfflineOffer([&] { return ++offers, true; });
  // Runs in place of the modal dialog, which would otherwise hold up the test. Only the download
  // dialog's mode is noted, and each dialog is answered as cancelled.
  CMainFrame::SetDialogRunner([&](CDialog& dlg) -> INT_PTR {
    if (auto* d = dynamic_cast<CDlgDownLoad*>(&dlg)) modes.push_back(d->GetMode());
    return IDCANCEL;
  });
  m_pFrame->PrepareExit();  // what the close runs once the exit is confirmed
  CMainFrame::SetDialogRunner(nullptr);
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(modes, std::vector<int>{1});
  ASSERT_TRUE(SessionPumped([&] { return Count("/customer/logout") == 1; }));
  // the record went up before the sign-off, and the user is forgotten
  std::vector<std::string> road;
  for (const peers::HttpRequest& r : m_signon.Requests())
    if (r.path == "/pcinfo/save_userRecord" || r.path == "/customer/logout") road.push_back(r.path);
  // The whole list is compared, so a record sent twice or after the log-out would fail as well.
  EXPECT_EQ(road, (std::vector<std::string>{"/pcinfo/save_userRecord", "/customer/logout"}));
  EXPECT_EQ(m_pHarness->Center().GetLoginUserInfo(), nullptr);
}

}  // namespace

namespace {

TEST_F(Session, AGuestsMissingRightOpensTheRegistrationPageOnce) {
  m_signon.SetAnswer("/customer/query_subscribe",
                     {200, peers::HttpServicePeer::SignonBody(
                               0, "成功",
                               R"({"market":[],"zx":[],"fun":[)"
                               R"({"subscribe":"0","code":"HX","name":"画线","endDate":"2030-01-01"}]})")});
  const int asked = Count("/customer/query_subscribe");
  ASSERT_TRUE(m_gate->QuerySubscribe());
  ASSERT_TRUE(SessionPumped([&] { return Count("/customer/query_subscribe") > asked; }));
  m_pHarness->Center().SetGuestLogin(true);
  CSysConfig::Instance()->m_StrRegUrl = u"https://pages.lanmu.test/register";
  m_pFrame->StartSession();  // the frame takes the right notices
  // With false as the second argument the right is only looked up, so this can be asked again and
  // again while the answer is on its way. The call below with true is the one that raises the
  // notice, which is why exactly one page opens.
  ASSERT_TRUE(SessionPumped([] { return !CPluginFuncRight::Instance().IsUserHasRight(u"HX", false); }));
  EXPECT_FALSE(CPluginFuncRight::Instance().IsUserHasRight(u"HX", true));
  ASSERT_TRUE(SessionPumped([] { return !CWebPageWindow::OpenWindows().empty(); }));
  mftest::Pump();
  ASSERT_EQ(CWebPageWindow::OpenWindows().size(), 1u);
  EXPECT_EQ(CWebPageWindow::OpenWindows()[0]->GetAddress(), CString(u"https://pages.lanmu.test/register"));
  CSysConfig::Instance()->m_StrRegUrl.Empty();
}

TEST_F(Session, EachCaptionButtonDoesItsJobWhenClicked) {
  std::vector<std::string> opened;
  QtSetShellOpener([&](const CString&, const CString& file, const CString&, int) {
    opened.push_back(qtstr::ToUtf8(file));
    return true;
  });
  CSysConfig* config = CSysConfig::Instance();
  config->m_bMember = 1;
  config->m_iUserInfoShowType = 2;
  config->m_StrAppSubName = u"今日公告";
  config->m_StrUserInfoUrl = u"https://pages.lanmu.test/user";
  CUrlAliasConfig& aliases = CUrlAliasConfig::Instance();
  aliases.SetUrl(u"appsub_url", u"https://pages.lanmu.test/sub");
  aliases.SetUrl(u"onlineIm", u"https://pages.lanmu.test/im");
  m_pFrame->LoadMainMenuImages();
  m_pFrame->StartSession();
  m_pFrame->CreateCaptionButtons(true);
  // DrawCaption runs first because the button's rectangle is checked and used right after it. The
  // rectangle is relative to the window while the mouse messages carry screen positions, so the
  // window's corner is added: a centre of (100, 10) in a window at (40, 30) is sent as (140, 40).
  auto click = [&](UINT nId) {
    m_pFrame->DrawCaption();
    CNCButton* b = m_pFrame->FindCaptionButton(nId);
    ASSERT_NE(b, nullptr) << nId;
    ASSERT_FALSE(b->GetRect().IsRectEmpty()) << nId;
    CRect wr;
    m_pFrame->GetWindowRect(&wr);
    const CPoint at = b->GetRect().CenterPoint() + wr.TopLeft();
    m_pFrame->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    m_pFrame->SendMessage(WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(at.x, at.y));
    mftest::Pump(30);
  };
  auto windowAt = [](const char16_t* pszAddress) {
    // Compares only the beginning of the address, because the on-line service's address goes on
    // with a device id that the test does not know.
    for (CWebPageWindow* w : CWebPageWindow::OpenWindows())
      if (w->GetAddress().Left(CString(pszAddress).GetLength()) == pszAddress) return true;
    return false;
  };
  click(49007);  // the user button, show type 2: the user's detail page
  EXPECT_TRUE(SessionPumped([&] { return windowAt(u"https://pages.lanmu.test/user"); }));
  click(49011);  // the caption notice: its page in the browser
  EXPECT_EQ(opened, std::vector<std::string>{"https://pages.lanmu.test/sub"});
  click(49093);  // on-line service
  EXPECT_TRUE(SessionPumped([&] { return windowAt(u"https://pages.lanmu.test/im?deviceid="); }));
  // a guest's log-in button closes the frame for a new log-in
  m_pHarness->Center().SetGuestLogin(true);
  // The handle is kept because the click leads to the frame's end, and m_pFrame may not be used to
  // ask whether the window still exists.
  const HWND frame = m_pFrame->m_hWnd;
  click(49008);
  EXPECT_EQ(m_pApp->m_bRestart, 1);
  EXPECT_TRUE(SessionPumped([&] { return !::IsWindow(frame); }));
  if (!::IsWindow(frame)) {
    m_pFrame = nullptr;
    // The application's main window pointer refers to the same frame, so it has to be cleared
    // along with the fixture's.
    m_pApp->m_pMainWnd = nullptr;
  }
  m_pApp->m_bRestart = 0;
  aliases.Clear();
  config->m_bMember = 1;
  config->m_iUserInfoShowType = 0;
  config->m_StrAppSubName.Empty();
  config->m_StrUserInfoUrl.Empty();
}

TEST_F(Session, AliasesComeFromTheInstallationsAliasFile) {
  // Drops the table held so far, so that the lookups below read the file written next. The second
  // Reset keeps these test entries from staying behind.
  CUrlAliasConfig::Instance().Reset();
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "config" / "urlconfig.xml",
                               "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><UrlAlias>"
                               "<Item Name=\"helpCentreTest\" Url=\"https://help.lanmu.test/\"/>"
                               "<Item Name=\"noAddress\"/></UrlAlias></XMLDATA>"));
  EXPECT_EQ(CWebUrl(u"alias://helpCentreTest").GetUrl(), CString(u"https://help.lanmu.test/"));
  // An entry without an address counts as no alias at all, so the address made from it is not
  // valid.
  EXPECT_FALSE(CWebUrl(u"alias://noAddress").IsValid());
  CUrlAliasConfig::Instance().Reset();
}

TEST_F(Session, ServiceAddressesOpenOnlyWhenTheyAreWebAddresses) {
  std::vector<std::string> opened;
  QtSetShellOpener([&](const CString&, const CString& file, const CString&, int) {
    opened.push_back(qtstr::ToUtf8(file));
    return true;
  });
  CUrlAliasConfig& aliases = CUrlAliasConfig::Instance();
  aliases.SetUrl(u"HK_TV_CGBJM", u"file:///etc/hosts");
  aliases.SetUrl(u"HK_TV_XMWS", u"https://tv.lanmu.test/live");
  aliases.SetUrl(u"download_teamviewer", u"/usr/bin/xterm");
  // Four commands are sent and three aliases are set. A file address and a program path open
  // nothing, so the one https address is all that reaches the browser.
  for (UINT id : {2406u, 2407u, 2408u, 2555u}) m_pFrame->SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(opened, std::vector<std::string>{"https://tv.lanmu.test/live"});
  // the web page's pop-up: both texts go, whatever comes
  m_pFrame->SendMessage(0xBC6, 0, reinterpret_cast<LPARAM>(new CString(u"https://pages.lanmu.test/p")));
  m_pFrame->SendMessage(0xBC6, reinterpret_cast<WPARAM>(new CString(u"弹窗")), 0);
  aliases.Clear();
}

}  // namespace

namespace {

int g_sessionBoxes = 0;
CString g_boxText;
// Takes the place of the message box, which would wait for a click, and keeps the last text so
// that a second box would be noticed by its words too.
int CountingBox(const CString& text, const CString&, UINT, int) {
  ++g_sessionBoxes;
  g_boxText = text;
  return IDOK;
}

TEST_F(Session, APageAsksForANewLogInOnceWhileTheFrameCloses) {
  g_sessionBoxes = 0;
  SetMessageBoxFront(CountingBox);
  T_WebCallParam relogin;
  relogin.m_strFunction = "Relogin";
  relogin.m_StrReloginReason = u"账号已在别处登录";
  relogin.m_bShowReason = true;
  // The record is made with new because the frame deletes it after handling; the test must neither
  // delete it nor use it again.
  m_pFrame->SendMessage(0xBCD, 0, reinterpret_cast<LPARAM>(new T_WebCallParam(relogin)));
  // The frame is already closing from the first request, so this one shows no box. The count stays
  // at 1 and the text is still the first reason.
  m_pFrame->RestartToLogin(u"再次", true);
  EXPECT_EQ(g_sessionBoxes, 1);
  EXPECT_EQ(g_boxText, LgConvertTS(u"账号已在别处登录"));  // in the language of the terminal
  EXPECT_EQ(m_pApp->m_bRestart, 1);
  EXPECT_TRUE(m_pFrame->IsClosing());
  // a record no row takes is deleted without an action
  T_WebCallParam quiet;
  quiet.m_strFunction = "GetUser";
  EXPECT_EQ(m_pFrame->SendMessage(0xBCD, 0, reinterpret_cast<LPARAM>(new T_WebCallParam(quiet))), 1);
  m_pApp->m_bRestart = 0;
}

}  // namespace

namespace {

int g_rightBoxes = 0;
CString g_rightBoxText, g_rightBoxCaption;
int RightBox(const CString& text, const CString& caption, UINT, int) {
  ++g_rightBoxes;
  g_rightBoxText = text;
  g_rightBoxCaption = caption;
  return IDOK;
}

// A notice record of the test's own: the frame's CalchubFree leaves it, the test deletes it.
struct CNotice {
  CNotice(int iRight, const char16_t* pszPage, const char16_t* pszMessage) {
    record.m_iRight = iRight;
    record.m_StrPageUrl = pszPage;
    record.m_StrMessage = pszMessage;
  }
  // Hands over the address of a member, so the notice must outlive the handling. SendMessage makes
  // sure of that, while a posted message would not.
  WPARAM W() { return reinterpret_cast<WPARAM>(&record); }
  T_MissingRight record;
};

TEST_F(Session, AUsersMissingRightShowsItsTextOrItsPage) {
  g_rightBoxes = 0;
  SetMessageBoxFront(RightBox);
  // a text wins over any page
  CNotice text(318, u"https://pages.lanmu.test/buy", u"请先开通套利");
  m_pFrame->SendMessage(0x649, text.W(), 0);
  EXPECT_EQ(g_rightBoxes, 1);
  EXPECT_EQ(g_rightBoxText, LgConvertTS(u"请先开通套利"));
  EXPECT_EQ(g_rightBoxCaption, LgConvertTS(u"温馨提示"));
  EXPECT_TRUE(CWebPageWindow::OpenWindows().empty());
  // without a text the page opens in a web window
  CNotice page(318, u"https://pages.lanmu.test/buy", u"");
  m_pFrame->SendMessage(0x649, page.W(), 0);
  ASSERT_EQ(CWebPageWindow::OpenWindows().size(), 1u);
  EXPECT_EQ(CWebPageWindow::OpenWindows()[0]->GetAddress(), CString(u"https://pages.lanmu.test/buy"));
  // neither address nor text, no tip of that right: nothing opens, the record is freed
  CNotice bare(318, u"", u"");
  m_pFrame->SendMessage(0x649, bare.W(), 0);
  // Both counts are the same as before the message: neither a window nor a box came of it.
  EXPECT_EQ(CWebPageWindow::OpenWindows().size(), 1u);
  EXPECT_EQ(g_rightBoxes, 1);
  // a service text (0x629) is shown without a caption
  m_pFrame->SendMessage(0x629, reinterpret_cast<WPARAM>(new CString(u"行情主站维护中")), 0);
  EXPECT_EQ(g_rightBoxes, 2);
  EXPECT_EQ(g_rightBoxText, LgConvertTS(u"行情主站维护中"));
  EXPECT_TRUE(g_rightBoxCaption.IsEmpty());
  SetMessageBoxFront(nullptr);
}

TEST_F(Session, TheFinancialCalendarShowsItsAliasAndEmptyNewsEntriesDoNothing) {
  CUrlAliasConfig& aliases = CUrlAliasConfig::Instance();
  aliases.SetUrl(u"calendar", u"https://pages.lanmu.test/calendar");
  m_pFrame->SendMessage(WM_COMMAND, 46888, 0);
  ASSERT_EQ(CWebPageWindow::OpenWindows().size(), 1u);
  EXPECT_EQ(CWebPageWindow::OpenWindows()[0]->GetAddress(), CString(u"https://pages.lanmu.test/calendar"));
  // no news-centre entries configured: 46906-46911 open nothing
  CSysConfig::Instance()->m_aNewsCenterTreeItems.clear();
  for (UINT id = 46906; id <= 46911; ++id) m_pFrame->SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(CWebPageWindow::OpenWindows().size(), 1u);
  aliases.Clear();
}

// The position of a main-menu popup by its text, -1 when absent.
int PopupAt(CNewMenu& menu, const CString& StrText) {
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
    CString text;
    menu.GetMenuText(static_cast<UINT>(i), text, MF_BYPOSITION);
    // The text has to match in full, including the part with the access key, as in "特色(&T)". An
    // item with the same text but no sub-menu is passed over, and the first match wins.
    if (text == StrText && ::GetSubMenu(menu.m_hMenu, i)) return i;
  }
  return -1;
}

TEST_F(Session, TheFeatureMenuTakesItsShownNamesAndVariantSixRemovesIt) {
  CNewMenu& main = m_pFrame->GetMainMenu();
  HMENU feature = ::CreatePopupMenu();
  ::AppendMenuW(feature, MF_STRING, 35107, u"量能异动");
  ::AppendMenuW(feature, MF_STRING, 35108, u"主力追踪");
  main.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(feature), u"特色(&T)");
  CEtcXmlConfig::Instance().SetUserName(u"mfr");
  // The entry is stored under the name the menu item carries and gives the name to be shown. Item
  // 35108 has that name and changes, while 35107 has no entry and keeps its own.
  ASSERT_TRUE(CEtcXmlConfig::Instance().WriteEtcConfig(u"VorIrazString", u"主力追踪", u"资金追踪"));
  m_pFrame->SendMessage(0x62B, 0, 0);
  char16_t text[256] = {};
  ::GetMenuStringW(feature, 35108, text, 255, MF_BYCOMMAND);
  EXPECT_EQ(CString(text), CString(u"资金追踪"));
  ::GetMenuStringW(feature, 35107, text, 255, MF_BYCOMMAND);
  EXPECT_EQ(CString(text), CString(u"量能异动"));
  std::map<UINT, CString> names;
  CFeatureNameTable::Instance().GetMenuNames(names);
  EXPECT_EQ(names[35108], CString(u"资金追踪"));
  // variant 6: the sub-menu goes
  CSysConfig::Instance()->m_iVariant = 6;
  // The variant takes effect when the same notice comes again; setting the value alone does not
  // touch the menu.
  m_pFrame->SendMessage(0x62B, 0, 0);
  EXPECT_EQ(PopupAt(main, u"特色(&T)"), -1);
  CSysConfig::Instance()->m_iVariant = 0;
  CFeatureNameTable::Instance().SetMenuNames({});
  // The alias is written back as empty, and the name table and the variant are reset, since all
  // three are held outside the frame.
  CEtcXmlConfig::Instance().WriteEtcConfig(u"VorIrazString", u"主力追踪", u"");
}

TEST_F(Session, TheOfflineSystemMenuKeepsOnlyTheStartAndColumnItems) {
  CNewMenu& main = m_pFrame->GetMainMenu();
  int at = PopupAt(main, u"系统");
  // The menu may already be in the terminal's language, so the converted title is tried when the
  // plain one is not found.
  if (at < 0) at = PopupAt(main, LgConvertTS(u"系统"));
  ASSERT_GE(at, 0);
  HMENU system = ::GetSubMenu(main.m_hMenu, at);
  // The full count is asserted first, so that the two items left afterwards are the result of the
  // trimming and not of a short menu.
  ASSERT_EQ(::GetMenuItemCount(system), 11);
  m_pFrame->TrimSystemMenuOffline();
  ASSERT_EQ(::GetMenuItemCount(system), 2);
  // Positions are checked as well as ids, so the two items left must also stand in this order.
  EXPECT_EQ(::GetMenuItemID(system, 0), 46035u);
  EXPECT_EQ(::GetMenuItemID(system, 1), 32881u);
}

}  // namespace
