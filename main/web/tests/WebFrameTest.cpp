// The embedded browser in the running terminal: browser windows of the main
// frame logged in to the loopback quote server, pages of the installation's
// own site and of a foreign one, the frame's command table over the bridge,
// pop-ups to the frame, load errors, the context menu and what pages may
// not do.
#include <gtest/gtest.h>

#include <json/json.h>

#include "AfxTime.h"
#include "ClientApp.h"
#include "ClientHandler.h"
#include "DlgWebF10.h"
#include "CommentStatusBar.h"
#include "DlgJPNews.h"
#include "Clock.h"
#include "HttpServicePeer.h"
#include "Installation.h"
#include "MainFrameTestSupport.h"
#include "MainFrm.h"
#include "NativeCallDispatcher.h"
#include "NewStockManager.h"
#include "PathFactory.h"
#include "RefusedPort.h"
#include "ScreenTextWindow.h"
#include "UserNoteMap.h"
#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "QintorApp.h"
#include "QuoteServer.h"
#include "SessionWindows.h"
#include "TextRecord.h"
#include "TestWaits.h"
#include "UiPump.h"
#include "WebSitePeer.h"
#include "WebUrl.h"
#include "WindowInput.h"
#include "WindowManager.h"
#include "WindowPaint.h"
#include "WndCef.h"

#include <algorithm>
#include <filesystem>

namespace {

bool WaitFor(const std::function<bool()>& pred) {
  // pages come from the engine's own processes: a loaded machine may be slow to start them
  const uint64_t deadline = qtclock::NowMs() + 3 * kWait;
  for (;;) {
    qtest::PumpMessages(4);
    if (pred()) return true;
    if (qtclock::NowMs() >= deadline) return pred();
    ::Sleep(5);
  }
}

std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

class CTestCef : public CWndCef {};

// The characters a page's window was given.
std::u16string g_pageChars;
WNDPROC g_pageProc = nullptr;
LRESULT CALLBACK PageProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) g_pageChars.push_back(static_cast<char16_t>(wParam));
  return ::CallWindowProcW(g_pageProc, h, msg, wParam, lParam);
}

// A stand-in keyboard spirit (the real one comes with the bars library): a
// hidden pop-up that counts its openings.
int g_spiritsOpened = 0;
CWnd* MakeSpirit(int, CWnd*, int, const MSG*, const CRect&) {
  ++g_spiritsOpened;
  auto* w = new CWnd;
  w->CreateEx(0, u"STATIC", u"spirit", WS_POPUP, CRect(0, 0, 40, 20), nullptr, 0);
  return w;
}

class WebFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(m_quotes.Start());
    ASSERT_TRUE(m_site.Start());
    ASSERT_TRUE(m_other.Start());
    NameWebSite(m_site.BaseUrl());
    CUrlAliasConfig::Instance().Reset();
    ASSERT_TRUE(CreateLoggedInFrame(m_quotes));
    m_pFrame->StartSession();
    ASSERT_TRUE(EnsureBrowserStarted());
  }
  void TearDown() override {
    for (CWebPageWindow* w : CWebPageWindow::OpenWindows()) w->DestroyWindow();
    for (auto& w : m_windows)
      if (w->GetSafeHwnd()) w->DestroyWindow();
    WaitFor([] { return true; });
    m_windows.clear();
    CNativeCallDispatcher::ClearInstance();
    CUrlAliasConfig::Instance().Reset();
    MainFrameTest::TearDown();
  }
  // The installation's address table and trusted origin for a site at this address.
  void NameWebSite(const std::string& base) {
    qinstall::T_Servers servers;
    servers.web = base;
    ASSERT_EQ(qinstall::WriteServerFiles(InstallDir(), servers), "");
    CUrlAliasConfig::Instance().Reset();
  }
  void Page(peers::HttpServicePeer& peer, const std::string& path, const std::string& body) {
    peers::HttpAnswer a;
    a.body = "<html><body>" + body + "</body></html>";
    a.contentType = "text/html;charset=UTF-8";
    peer.SetAnswer(path, a);
  }
  // A browser window of the frame; nullptr when it made none.
  CWndCef* Open(const CString& StrUrl, bool bWaitForBrowser = true) {
    auto w = std::make_unique<CTestCef>();
    if (!w->CreateCefWnd(4100 + static_cast<UINT>(m_windows.size()), m_pFrame, CRect(0, 0, 500, 300), StrUrl))
      return nullptr;
    CWndCef* p = w.get();
    m_windows.push_back(std::move(w));
    if (bWaitForBrowser && !WaitFor([&] { return p->GetBrowserId() > 0; })) return nullptr;
    return p;
  }
  // The reports a page sent back (its "/report?r=" requests), decoded.
  static std::vector<std::string> Reports(const peers::HttpServicePeer& peer) {
    std::vector<std::string> out;
    for (const peers::HttpRequest& r : peer.Requests())
      if (r.path == "/report") out.push_back(Decode(r.target.substr(r.target.find("?r=") + 3)));
    return out;
  }
  static constexpr char kReporter[] =
      "<script>function report(t) { new Image().src = '/report?r=' + encodeURIComponent(t); }"
      "function executeJSCallback(reply) { report(reply); }</script>";

  peers::QuoteServer m_quotes;
  peers::HttpServicePeer m_site, m_other;
  std::vector<std::unique_ptr<CWndCef>> m_windows;
};

TEST_F(WebFrame, BrowserClientAnswersTheSitesPageAndSendsPopUpsToTheFrame) {
  Page(m_site, "/news/index.html",
       std::string(kReporter) +
           "<script>executeNative(JSON.stringify({ id: '7', payload: { command: 'msg', content: 'SkinFaceConfig',"
           " params: {} } }));"
           "executeNative(JSON.stringify({ id: '8', payload: { command: 'msg', content: 'GetUser', params: {} } }));"
           "window.open('/pop.html?id=3', '要闻');</script>");
  Page(m_site, "/pop.html", "<div style='width:240px;height:80px;background:#f0c020;font-size:28px'>要闻 pop</div>");
  CWndCef* w = Open(u"alias://newsInfo");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(CCefListener::Instance().FindByBrowserId(w->GetBrowserId()), w);
  ASSERT_TRUE(WaitFor([&] { return Reports(m_site).size() >= 2; })) << [&] {
    std::string t;
    for (const peers::HttpRequest& r : m_site.Requests()) t += r.target + "\n";
    return t + qtstr::ToUtf8(w->GetPageUrl());
  }();
  for (const std::string& text : Reports(m_site)) {
    Json::Value reply;
    ASSERT_TRUE(Json::Reader().parse(text, reply)) << text;
    const Json::Value& result = reply["payload"]["result"];
    EXPECT_EQ(result["code"].asInt(), 0) << text;
    EXPECT_EQ(result["browerIndentifier"].asInt(), w->GetBrowserId());
    if (reply["id"].asString() == "7") { EXPECT_EQ(result["data"].asString(), GetWebThemeJson()); }
    if (reply["id"].asString() == "8") {
      Json::Value user;
      ASSERT_TRUE(Json::Reader().parse(result["data"].asString(), user));
      EXPECT_EQ(user["sessionCode"].asString(), "");  // the session code stays in the terminal
    }
  }
  // the pop-up went to the frame, which showed it once as a featured-news tab
  const CString pop = qtstr::FromUtf8(m_site.BaseUrl() + "/pop.html?id=3");
  ASSERT_TRUE(WaitFor([&] {
    CDlgJPNews* d = CDlgJPNews::GetShared(false);
    return d && d->FindTab(pop) >= 0;
  }));
  CDlgJPNews* news = CDlgJPNews::GetShared(false);
  EXPECT_EQ(news->GetTabWnd()->GetCount(), 1);
  // the tab's page holds the page's browser; a picture of it for a look
  ASSERT_TRUE(WaitFor([&] { return m_site.Count("/pop.html") == 1; }));
  ASSERT_NE(news->GetPage(pop), nullptr);
  WaitFor([&] { return news->GetPage(pop)->GetBrowser().GetBrowserId() > 0; });
  // the page's own pixels are in the tab, not only the browser's background
  HWND browser = ::GetWindow(news->GetPage(pop)->GetBrowser().m_hWnd, GW_CHILD);
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(WaitFor([&] { return QtGetWindowPixel(browser, 230, 10) == RGB(0xf0, 0xc0, 0x20); }));
  news->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qtest::PumpMessages(20);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(news->m_hWnd, (out / "web_news_window.png").u16string().c_str()));
  CDlgJPNews::DestroyShared();
}

TEST_F(WebFrame, AForeignPageHasNoNativeFunctions) {
  Page(m_other, "/ad.html",
       std::string(kReporter) + "<script>report(typeof executeNative + ' ' + typeof ReLoginPC);</script>");
  CWndCef* w = Open(qtstr::FromUtf8(m_other.BaseUrl() + "/ad.html"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !Reports(m_other).empty(); }));
  EXPECT_EQ(Reports(m_other)[0], "undefined undefined");
  // and the bridge refuses its requests, should one come
  std::string result;
  EXPECT_FALSE(CNativeCallDispatcher::Instance().Call(w->GetBrowserId(), m_other.BaseUrl() + "/ad.html", "msg",
                                                      "SkinFaceConfig", "{}", result));
}

TEST_F(WebFrame, WndCefLoadsWhatItIsToldAndShowsTheErrorPageOnFailures) {
  Page(m_site, "/later.html", "later");
  CWndCef* w = Open(CString(), false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetPageUrl(), CString(u"about:blank"));
  EXPECT_EQ(w->GetBrowserId(), -1);  // until the browser exists
  // asked for before the browser exists, the load is kept and done at its creation
  w->LoadUrl(qtstr::FromUtf8(m_site.BaseUrl() + "/later.html"));
  ASSERT_TRUE(WaitFor([&] { return m_site.Count("/later.html") == 1; }));
  EXPECT_GT(w->GetBrowserId(), 0);

  CefRefPtr<ClientHandler> client = w->GetClient();
  CefRefPtr<CefBrowser> b = client->GetMainBrowser();
  ASSERT_TRUE(b);
  const std::string error = ClientHandler::ErrorPageUrl().ToString();
  // the program ships the page
  EXPECT_TRUE(std::filesystem::is_regular_file(error.substr(std::string("file://").size()))) << error;
  client->OnLoadError(b, b->GetMainFrame(), ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED", "http://gone.invalid/");
  EXPECT_TRUE(WaitFor([&] { return b->GetMainFrame()->GetURL().ToString() == error; }));
  w->LoadUrl(qtstr::FromUtf8(m_site.BaseUrl() + "/later.html"));
  ASSERT_TRUE(WaitFor([&] { return m_site.Count("/later.html") == 2; }));
  client->OnLoadError(b, b->GetMainFrame(), ERR_ABORTED, "", "");  // an aborted load keeps the page
  const qtest::CRefusedPort gone;
  ASSERT_NE(gone.Port(), 0);
  const std::string closed = gone.BaseUrl() + "/x.html";
  w->LoadUrl(qtstr::FromUtf8(closed));
  EXPECT_TRUE(WaitFor([&] { return b->GetMainFrame()->GetURL().ToString() == error; }));
}

TEST_F(WebFrame, BrowserClientKeepsPagesFromWhatTheyMayNotDo) {
  CefRefPtr<ClientHandler> client = new ClientHandler(nullptr);
  // bridge messages
  CefRefPtr<CefProcessMessage> empty = CefProcessMessage::Create("executeNative");
  EXPECT_FALSE(client->OnProcessMessageReceived(nullptr, nullptr, PID_RENDERER, empty));
  EXPECT_TRUE(client->OnProcessMessageReceived(nullptr, nullptr, PID_RENDERER, CefProcessMessage::Create("TradeLogin")));
  EXPECT_FALSE(client->OnProcessMessageReceived(nullptr, nullptr, PID_RENDERER, CefProcessMessage::Create("OpenAccount")));
  // the context menu
  CefRefPtr<CefMenuModel> model = CefMenuModel::Create();
  model->AddItem(MENU_ID_BACK, "Back");
  model->AddItem(MENU_ID_FORWARD, "Forward");
  model->AddSeparator();
  model->AddItem(MENU_ID_PRINT, "Print...");
  model->AddItem(MENU_ID_VIEW_SOURCE, "View Source");
  client->OnBeforeContextMenu(nullptr, nullptr, CefContextMenuParams::Create(CM_TYPEFLAG_PAGE, 0, 0, ""), model);
  std::vector<std::string> items;
  for (int i = 0; i < model->GetCount(); ++i) items.push_back(std::to_string(model->GetCommandIdAt(i)) + model->GetLabelAt(i).ToString());
  EXPECT_EQ(items, (std::vector<std::string>{"-1", "131打印", "-1", "26503刷新"}));
  // quota, geolocation, other programs, download names
  struct CRequestAnswer : CefRequestCallback {
    void Continue(bool allow) override { answer = allow ? 1 : 0; }
    void Cancel() override { answer = 0; }
    int answer = -1;
    IMPLEMENT_REFCOUNTING(CRequestAnswer);
  };
  CefRefPtr<CRequestAnswer> quota = new CRequestAnswer();
  EXPECT_TRUE(client->OnQuotaRequest(nullptr, "https://x.test", 20971520, quota.get()));
  EXPECT_EQ(quota->answer, 1);
  EXPECT_TRUE(client->OnQuotaRequest(nullptr, "https://x.test", 20971521, quota.get()));
  EXPECT_EQ(quota->answer, 0);
  struct CGeoAnswer : CefGeolocationCallback {
    void Continue(bool allow) override { answer = allow ? 1 : 0; }
    int answer = -1;
    IMPLEMENT_REFCOUNTING(CGeoAnswer);
  };
  CefRefPtr<CGeoAnswer> geo = new CGeoAnswer();
  EXPECT_TRUE(client->OnRequestGeolocationPermission(nullptr, "https://x.test", 1, geo.get()));
  EXPECT_EQ(geo->answer, 0);
  static int s_asked = 0;
  static bool s_agree = false;
  ClientHandler::s_pfnConfirmExternal = [](const CefString&) {
    ++s_asked;
    return s_agree;
  };
  bool allow = true;
  client->OnProtocolExecution(nullptr, "mailto:a@b.test", allow);
  EXPECT_FALSE(allow);
  EXPECT_EQ(s_asked, 0);
  client->OnProtocolExecution(nullptr, "tencent://message/?uin=1", allow);
  EXPECT_FALSE(allow);  // the user said no
  s_agree = true;
  client->OnProtocolExecution(nullptr, "tencent://message/?uin=1", allow);
  EXPECT_TRUE(allow);
  EXPECT_EQ(s_asked, 2);
  ClientHandler::s_pfnConfirmExternal = nullptr;
  EXPECT_EQ(ClientHandler::SafeDownloadName(u"../../.config/autostart/x.desktop"), u"x.desktop");
  EXPECT_EQ(ClientHandler::SafeDownloadName(u"..\\报表.xls"), u"报表.xls");
  EXPECT_EQ(ClientHandler::SafeDownloadName(u".."), u"download");
  EXPECT_TRUE(client->OnDragEnter(nullptr, nullptr, DRAG_OPERATION_LINK));
  EXPECT_FALSE(client->OnDragEnter(nullptr, nullptr, DRAG_OPERATION_COPY));
}

TEST_F(WebFrame, CommandTableAnswersTheFramesContentsAndFailsTheOthers) {
  std::vector<std::string> replies;
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  bridge.AddPage({21, m_site.BaseUrl() + "/news/index.html", [&](const std::string& s) { replies.push_back(s); }});
  const std::string page = m_site.BaseUrl() + "/news/index.html";
  bridge.HandleNativeCall("{\"id\":\"1\",\"payload\":{\"command\":\"msg\",\"content\":\"BrowerIdentifier\",\"params\":{}}}", 21, page);
  bridge.HandleNativeCall("{\"id\":\"2\",\"payload\":{\"command\":\"msg\",\"content\":\"NoSuchThing\",\"params\":{}}}", 21, page);
  bridge.HandleNativeCall("{\"id\":\"3\",\"payload\":{\"command\":\"msg\",\"content\":\"OpenTrendPgf\",\"params\":{\"merchCode\":5}}}", 21, page);
  ASSERT_TRUE(WaitFor([&] { return replies.size() == 3; }));
  EXPECT_NE(replies[0].find("\\\"code\\\":0"), std::string::npos) << replies[0];
  EXPECT_NE(replies[1].find("\\\"code\\\":-1"), std::string::npos) << replies[1];
  EXPECT_NE(replies[1].find("处理失败"), std::string::npos);
  EXPECT_NE(replies[2].find("\\\"code\\\":-1"), std::string::npos);  // a key of the wrong type
  m_pFrame->StartSession();  // registered again: still one entry
  for (const char* content :
       {"GetUser", "Relogin", "ShowWebDlg", "OpenExplorer", "NativeOpenPgf", "OpenTrendPgf", "AddUserStock",
        "DeleteUserStock", "ChangeStockModle", "OpenWebPgf", "ChangeStockDecision", "ChangeQuantitative",
        "RefreshUser", "BrowerIdentifier", "QueryUserBlockInfo", "QueryMerchIndustry", "ShowNewspaper",
        "CloseCefCell", "TradeAppDownload", "SkinFaceConfig", "HttpDownload"})
    EXPECT_TRUE(bridge.IsRegistered("msg", content)) << content;
}

TEST_F(WebFrame, CloseCefCellClosesTheWindowHostingTheCallingBrowserOnly) {
  Page(m_site, "/cell.html", "cell");
  // a browser in a window of its own, and one in the frame itself
  auto host = std::make_unique<CWnd>();
  ASSERT_TRUE(host->CreateEx(0, AfxRegisterWndClass(0), u"cell host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                             m_pFrame, 0));
  const HWND hHost = host->m_hWnd;
  auto inHost = std::make_unique<CTestCef>();
  ASSERT_TRUE(inHost->CreateCefWnd(4300, host.get(), CRect(0, 0, 400, 300),
                                   qtstr::FromUtf8(m_site.BaseUrl() + "/cell.html")));
  CWndCef* inFrame = Open(qtstr::FromUtf8(m_site.BaseUrl() + "/cell.html"));
  ASSERT_NE(inFrame, nullptr);
  ASSERT_TRUE(WaitFor([&] { return inHost->GetBrowserId() > 0; }));
  const auto close = [&](int id) {
    T_WebCallParam r;
    r.m_iBrowserId = id;
    r.m_strFunction = "CloseCefCell";
    ASSERT_TRUE(CNativeCallDispatcher::Instance().PostToNotifyWnd(r));
  };
  close(inFrame->GetBrowserId());  // its host would be the frame: nothing closes
  close(inHost->GetBrowserId());
  EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hHost); }));
  close(-1);
  qtest::PumpMessages(20);
  EXPECT_TRUE(::IsWindow(inFrame->m_hWnd));
  EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));
  inHost.reset();
  host.reset();
}

TEST_F(WebFrame, KeysTypedIntoAFocusedPageGoToThePageNotToTheKeyboardSpirit) {
  Page(m_site, "/type.html",
       std::string(kReporter) +
           "<input id='q' style='position:absolute;left:10px;top:10px;width:200px;height:30px'"
           " oninput='report(\"typed:\" + this.value)'>"
           "<script>window.onload = function() { document.getElementById('q').focus(); report('ready'); };"
           "</script>");
  CMainFrame::SetKeySpiritMaker(MakeSpirit);
  g_spiritsOpened = 0;
  const auto reported = [&](const std::string& text) {
    const std::vector<std::string> r = Reports(m_site);
    return std::find(r.begin(), r.end(), text) != r.end();
  };
  const auto type = [&](HWND on, UINT vk) {
    QtInjectKey(on, vk, TRUE);
    QtInjectKey(on, vk, FALSE);
  };
  // the page in a window of its own over the frame, as the web dialogs hold theirs
  auto host = std::make_unique<CWnd>();
  ASSERT_TRUE(host->CreateEx(0, AfxRegisterWndClass(0), u"page host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300),
                             m_pFrame, 0));
  auto w = std::make_unique<CTestCef>();
  ASSERT_TRUE(w->CreateCefWnd(4400, host.get(), CRect(0, 0, 500, 300), qtstr::FromUtf8(m_site.BaseUrl() + "/type.html")));
  ASSERT_TRUE(WaitFor([&] { return w->GetBrowserId() > 0 && reported("ready"); }));
  const HWND page = ::GetWindow(w->m_hWnd, GW_CHILD);
  ASSERT_NE(page, nullptr);
  // a click into the page's field gives the page the focus, as a user does
  POINT at{40, 25};
  ::ClientToScreen(page, &at);
  QtInjectMouse(page, WM_MOUSEMOVE, at);
  QtInjectMouse(page, WM_LBUTTONDOWN, at);
  QtInjectMouse(page, WM_LBUTTONUP, at);
  ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == page; }));
  // what reaches the page's window, before it hands the keys to the engine
  g_pageChars.clear();
  g_pageProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageProc)));
  // digits would open the spirit anywhere else; in the page they are the page's text
  for (UINT vk : {UINT('6'), UINT('0'), UINT('0')}) type(page, vk);
  EXPECT_TRUE(WaitFor([&] { return g_pageChars == u"600"; })) << g_spiritsOpened;
  EXPECT_EQ(g_spiritsOpened, 0);
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
  // the same key typed with the frame focused opens the spirit
  m_pFrame->SetFocus();
  type(m_pFrame->m_hWnd, '6');
  EXPECT_TRUE(WaitFor([&] { return g_spiritsOpened == 1; }));
  EXPECT_EQ(g_pageChars, u"600");
  ::SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
  m_pFrame->CloseKeySpirit();
  CMainFrame::SetKeySpiritMaker({});
  w.reset();
  host->DestroyWindow();
}

// On a page of the frame a code typed off the page's fields opens the keyboard spirit (the
// page had every key, so nothing opened); typed into a field of the page, it is the field's text.
TEST_F(WebFrame, OnAPageOfTheFrameKeysOffItsFieldsOpenTheSpiritAndKeysInAFieldTypeThere) {
  // the field's focus moves told through the terminal (a call answered), after the page's own
  // script has told them: a key typed after the answer meets the page as it is
  Page(m_site, "/form.html",
       std::string(kReporter) +
           "<p style='margin:0;height:60px'>公告</p>"
           "<input id='q' style='position:absolute;left:10px;top:100px;width:200px;height:30px'"
           " oninput='report(\"typed:\" + this.value)'>"
           "<script>function tell(id) { executeNative(JSON.stringify({ id: id, payload: { command: 'msg',"
           " content: 'SkinFaceConfig', params: {} } })); }"
           "var q = document.getElementById('q');"
           "q.addEventListener('focusin', function () { tell('in'); });"
           "q.addEventListener('focusout', function () { tell('out'); });"
           "window.onload = function() { report('ready'); };</script>");
  CMainFrame::SetKeySpiritMaker(MakeSpirit);
  g_spiritsOpened = 0;
  const auto reported = [&](const std::string& text) {
    const std::vector<std::string> r = Reports(m_site);
    return std::find(r.begin(), r.end(), text) != r.end();
  };
  const auto answered = [&](const std::string& id) {
    for (const std::string& text : Reports(m_site)) {
      Json::Value reply;
      if (Json::Reader().parse(text, reply) && reply.isObject() && reply["id"].asString() == id) return true;
    }
    return false;
  };
  CWndCef* w = Open(qtstr::FromUtf8(m_site.BaseUrl() + "/form.html"));
  ASSERT_NE(w, nullptr);
  ::SetWindowPos(w->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // over the frame's other windows
  ASSERT_TRUE(WaitFor([&] { return reported("ready"); }));
  const HWND page = ::GetWindow(w->m_hWnd, GW_CHILD);
  ASSERT_NE(page, nullptr);
  const auto click = [&](int x, int y) {
    POINT at{x, y};
    ::ClientToScreen(page, &at);
    QtInjectMouse(page, WM_MOUSEMOVE, at);
    QtInjectMouse(page, WM_LBUTTONDOWN, at);
    QtInjectMouse(page, WM_LBUTTONUP, at);
  };
  const auto type = [&](UINT vk) {
    QtInjectKey(page, vk, TRUE);
    QtInjectKey(page, vk, FALSE);
  };
  // a click on the page's text, then a digit: the spirit
  click(40, 20);
  ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == page && ::GetCapture() != page; }));
  type('6');
  EXPECT_TRUE(WaitFor([&] { return g_spiritsOpened == 1; }));
  m_pFrame->CloseKeySpirit();
  // a click into the field, then digits: the field's
  click(40, 115);
  ASSERT_TRUE(WaitFor([&] { return answered("in"); }));
  for (UINT vk : {UINT('6'), UINT('0'), UINT('0')}) type(vk);
  EXPECT_TRUE(WaitFor([&] { return reported("typed:600"); }));
  EXPECT_EQ(g_spiritsOpened, 1);
  // off the field again: the spirit, and the field keeps its text
  click(40, 20);
  ASSERT_TRUE(WaitFor([&] { return answered("out"); }));
  type('7');
  EXPECT_TRUE(WaitFor([&] { return g_spiritsOpened == 2; }));
  m_pFrame->CloseKeySpirit();
  EXPECT_FALSE(reported("typed:6007"));
  CMainFrame::SetKeySpiritMaker({});
}

TEST_F(WebFrame, TheNewsBarShowsItsScrollingPageOnceShown) {
  Page(m_site, "/news/scroll.html",
       "<div style='height:16px;background:#f0c020;font-size:14px'>滚动要闻 scroll</div>");
  CCommentStatusBar* bar = nullptr;
  std::function<void(HWND)> find = [&](HWND h) {
    for (HWND c = ::GetWindow(h, GW_CHILD); c && !bar; c = ::GetWindow(c, GW_HWNDNEXT)) {
      bar = dynamic_cast<CCommentStatusBar*>(CWnd::FromHandlePermanent(c));
      if (!bar) find(c);
    }
  };
  find(m_pFrame->m_hWnd);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_EQ(bar->GetBodyWnd(), nullptr);  // no browser for a hidden bar
  EXPECT_EQ(m_site.Count("/news/scroll.html"), 0);
  m_pFrame->SendMessage(WM_COMMAND, 46853, 0);  // 资讯栏
  ASSERT_TRUE(WaitFor([&] { return bar->GetBodyWnd() != nullptr; }));
  EXPECT_NE(bar->GetBodyWnd(), bar->GetBrowser().GetSafeHwnd());  // a browser, not the placeholder
  EXPECT_EQ(static_cast<UINT>(::GetDlgCtrlID(bar->GetBodyWnd())), static_cast<UINT>(CCommentStatusBar::kBrowserId));
  ASSERT_TRUE(WaitFor([&] { return ::GetWindow(bar->GetBodyWnd(), GW_CHILD) != nullptr; }));
  HWND browser = ::GetWindow(bar->GetBodyWnd(), GW_CHILD);
  EXPECT_TRUE(WaitFor([&] { return QtGetWindowPixel(browser, 300, 10) == RGB(0xf0, 0xc0, 0x20); }));
  EXPECT_GE(m_site.Count("/news/scroll.html"), 1);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(bar->m_hWnd, (out / "web_news_bar.png").u16string().c_str()));
}

// The installation's own site as qterm-servers serves it, named by the address
// table the installation writes: F10 of the active view's merch is the site's
// page for that merch, and the page's bridge call is answered by the terminal.
TEST_F(WebFrame, F10IsTheSitesPageOfTheMerchAndItsBridgeCallIsAnswered) {
  peers::WebSitePeer web;
  ASSERT_TRUE(web.Start());
  NameWebSite(web.BaseUrl());
  CMerch* merch = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"600003", 1, merch));
  CMPIChildFrame* page = OpenPage();
  ASSERT_NE(page, nullptr);
  using mftest::CTestView;
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(view, nullptr);
  view->m_pMerchXml = merch;
  m_pFrame->GetActiveIoView();
  MSG key{m_pFrame->m_hWnd, WM_KEYDOWN, VK_F10, 0};
  EXPECT_TRUE(m_pFrame->PreTranslateMessage(&key));
  ASSERT_NE(CDlgWebF10::GetShared(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return web.Count("/show/f10view") >= 1 && !web.BridgeAnswers().empty(); })) << [&] {
    std::string t;
    for (const peers::HttpRequest& r : web.Requests()) t += r.target + "\n";
    return t + qtstr::ToUtf8(CDlgWebF10::GetShared()->BuildPageUrl());
  }();
  for (const peers::HttpRequest& r : web.Requests()) {
    if (r.path == "/show/f10view") {
      EXPECT_EQ(r.QueryValue("code"), "600003");
    }
  }
  Json::Value reply, user;
  ASSERT_TRUE(Json::Reader().parse(web.BridgeAnswers()[0], reply)) << web.BridgeAnswers()[0];
  const Json::Value& result = reply["payload"]["result"];
  EXPECT_EQ(result["code"].asInt(), 0);
  ASSERT_TRUE(Json::Reader().parse(result["data"].asString(), user)) << result["data"].asString();
  EXPECT_FALSE(user["loginName"].asString().empty());
  EXPECT_EQ(user["sessionCode"].asString(), "");
  // a picture of the page (the answer shown under it) for a look
  CDlgWebF10* f10 = CDlgWebF10::GetShared();
  f10->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (int i = 0; i < 100; ++i) qtest::PumpMessages(4);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(f10->m_hWnd, (out / "web_f10_site.png").u16string().c_str()));
  // Escape in the page (the browser's window takes every key first) closes F10
  HWND host = ::GetWindow(f10->m_hWnd, GW_CHILD);
  HWND browser = host ? ::GetWindow(host, GW_CHILD) : nullptr;
  ASSERT_NE(browser, nullptr);
  ::SendMessageW(browser, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(WaitFor([&] { return !f10->IsWindowVisible(); })) << "Escape in the page leaves F10 open";
}

// The site's capital-flow page as the terminal feeds it: nothing traded yet reads 0 bought and sold
// with unsigned 0 nets, and between trades a net of no whole unit is 0 without a sign while the
// others keep theirs.
TEST_F(WebFrame, TheCapitalFlowPageShowsNoTradeAsZeroAndANetOfNoWholeUnitUnsigned) {
  qtest::TextRecording recording;
  peers::WebSitePeer web;
  ASSERT_TRUE(web.Start());
  NameWebSite(web.BaseUrl());
  CWndCef* page = Open(CWebUrl(CString(u"alias://webCapitalflow")).GetUrl());
  ASSERT_NE(page, nullptr);
  page->MoveWindow(0, 0, 900, 760);  // the whole page in view
  page->ShowWindow(SW_SHOW);
  const auto shown = [&] {
    std::vector<std::string> out;
    for (const QtDrawnText& t : QtDrawnTexts(page->m_hWnd)) out.push_back(qtstr::ToUtf8(CString(t.text.c_str())));
    return out;
  };
  const auto count = [&](const std::string& text) {
    const std::vector<std::string> texts = shown();
    return std::count(texts.begin(), texts.end(), text);
  };
  const auto joined = [&] {
    std::string all;
    for (const std::string& t : shown()) all += "[" + t + "]";
    return all;
  };
  ASSERT_TRUE(WaitFor([&] { return count("正在读取资金流向数据…") == 1; })) << joined();
  // the page data the terminal's figures make (as in the capital-flow view)
  const auto call = [&](const std::string& json) {
    Json::Value params;
    EXPECT_TRUE(Json::Reader().parse(json, params)) << json;
    return CNativeCallDispatcher::Instance().CallWebFunction("getCapitalInflowData", params, page->GetBrowserId());
  };
  const std::string kDetails[4] = {"超大单（机构）", "大单（大户）", "中单（中户）", "小单（小户）"};
  const std::string kNets[4] = {"超大单", "大单", "中单", "小单"};
  std::string none = R"({"Period":"一日","TradeComparison":[{"BuyAmount":"0","SellAmount":"0","type":"股"}],)";
  none += R"("TransactionDetails":[)";
  for (int k = 0; k < 4; ++k)
    none += std::string(k ? "," : "") + R"({"name":")" + kDetails[k] + R"(","buy":"0","sell":"0","type":"股"})";
  none += R"(],"TradePureValue":[)";
  for (int k = 0; k < 4; ++k)
    none += std::string(k ? "," : "") + R"({"name":")" + kNets[k] + R"(","value":0,"max":100,"PositiveNumber":0,"type":"元"})";
  none += "]}";
  ASSERT_EQ(call(none), 1);
  ASSERT_TRUE(WaitFor([&] { return count("0 股") == 10 && count("0 元") == 4; })) << joined();
  for (const std::string& t : shown()) EXPECT_NE(t.rfind("-", 0), 0u) << "signed: " << t;
  // between trades: an inflow in, a net of no whole unit each way, an outflow out
  std::string day = R"({"Period":"一日","TradeComparison":[{"BuyAmount":"96","SellAmount":"88","type":"万股"}],)";
  day += R"("TransactionDetails":[)";
  for (int k = 0; k < 4; ++k)
    day += std::string(k ? "," : "") + R"({"name":")" + kDetails[k] + R"(","buy":"12","sell":"9","type":"万股"})";
  day += R"(],"TradePureValue":[)";
  const char* kFlows[4] = {R"("value":3,"max":103,"PositiveNumber":1)", R"("value":0,"max":103,"PositiveNumber":0)",
                           R"("value":0,"max":103,"PositiveNumber":0)", R"("value":2,"max":103,"PositiveNumber":0)"};
  for (int k = 0; k < 4; ++k)
    day += std::string(k ? "," : "") + R"({"name":")" + kNets[k] + R"(",)" + kFlows[k] + R"(,"type":"万元"})";
  day += "]}";
  ASSERT_EQ(call(day), 1);
  ASSERT_TRUE(WaitFor([&] { return count("96 万股") == 1 && count("3 万元") == 1 && count("-2 万元") == 1; })) << joined();
  EXPECT_EQ(count("0 万元"), 2) << joined();
  EXPECT_EQ(count("-0 万元"), 0) << joined();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  qtest::PumpMessages(4);
  EXPECT_TRUE(QtSaveWindowImage(page->m_hWnd, (out / "web_capital_flow_site.png").u16string().c_str()));
}

TEST_F(WebFrame, APageChangesTheUserBlockOnlyWhenTheUserAgrees) {
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  ASSERT_TRUE(blocks->LoadFromBytes("<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' "
                                    "data='workspace'><block name='我的自选' hotkey='wdzx' head='1' server='0'/>"
                                    "</XMLDATA>",
                                    nullptr));
  CMerch* merch = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"600003", 1, merch));
  const auto own = [&] {
    CArray<CMerch*, CMerch*> a;
    blocks->GetMerchsInBlock(u"我的自选", a);
    return std::vector<CMerch*>(a.GetData(), a.GetData() + a.GetSize());
  };
  std::vector<std::string> replies;
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  bridge.AddPage({22, m_site.BaseUrl() + "/news/index.html", [&](const std::string& s) { replies.push_back(s); }});
  static std::vector<CString> s_asked;
  static int s_answer = IDNO;
  s_asked.clear();
  SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
    s_asked.push_back(text);
    return s_answer;
  });
  const auto ask = [&](const char* content, int answer) {
    s_answer = answer;
    const size_t before = s_asked.size();
    bridge.HandleNativeCall(std::string("{\"id\":\"9\",\"payload\":{\"command\":\"msg\",\"content\":\"") + content +
                                "\",\"params\":{\"merchCode\":\"600003\",\"marketID\":1}}}",
                            22, m_site.BaseUrl() + "/news/index.html");
    // the question comes when the frame carries the command out
    EXPECT_TRUE(WaitFor([&] { return s_asked.size() > before; })) << content;
    qtest::PumpMessages(4);
  };
  ask("AddUserStock", IDNO);
  EXPECT_TRUE(own().empty());
  ASSERT_EQ(s_asked.size(), 1u);
  EXPECT_GE(s_asked[0].Find(u"(600003)"), 0) << qtstr::ToUtf8(s_asked[0]);  // in the language shown
  ask("AddUserStock", IDYES);
  EXPECT_EQ(own(), std::vector<CMerch*>{merch});
  ask("DeleteUserStock", IDNO);
  EXPECT_EQ(own(), std::vector<CMerch*>{merch});
  ask("DeleteUserStock", IDYES);
  EXPECT_TRUE(own().empty());
  EXPECT_EQ(s_asked.size(), 4u);
  blocks->Reset();
}

}  // namespace

namespace {

TEST_F(WebFrame, BrowserClientAppStartsOnceWithItsSettingsAndSwitches) {
  const CefSettings s = ClientApp::MakeSettings();
  EXPECT_EQ(s.browser_subprocess_path.ToString(), "webhost.exe");
  EXPECT_EQ(s.no_sandbox, 0);  // the sandbox stays on
  EXPECT_EQ(s.multi_threaded_message_loop, 1);
  EXPECT_EQ(s.log_severity, LOGSEVERITY_DISABLE);
  EXPECT_EQ(s.background_color, 0xFF232228u);
  CefRefPtr<ClientApp> app = new ClientApp();
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  app->OnBeforeCommandLineProcessing("renderer", line);
  std::vector<std::string> switches;
  for (const auto& [name, value] : line->GetSwitches()) switches.push_back(name.ToString());
  EXPECT_EQ(switches, (std::vector<std::string>{"no-proxy-server", "process-per-site", "disable-gpu",
                                                "disable-gpu-compositing"}));  // no plug-in
  // a second start in the same process starts nothing and leaves the browser running
  EXPECT_LT(app->Init(nullptr), 0);
  EXPECT_TRUE(CefIsInitialized());
  EXPECT_EQ(CWndCef::BrowserColor(Gdiplus::Color(0x28241E)), 0xFF1E2428u);
  EXPECT_EQ(CWndCef::BrowserColor(Gdiplus::Color(0xFFFFFF)), 0xFFFFFFFFu);
}

}  // namespace

namespace {

// The data centre's answers take this road in NewStockReport's tests.
TEST_F(WebFrame, ANewShareMessageWithoutTextChangesNothing) {
  const char* json = "{\"code\":0,\"message\":\"\",\"result\":{\"records\":[{\"code\":\"301666\",\"stock_name\":\"晨星电子\"}]}}";
  CNewStockManager::Instance().SetData(json, true);
  m_pFrame->SendMessage(0xBCC, 0, 1);
  EXPECT_EQ(CNewStockManager::Instance().GetList(true).size(), 1u);
  CNewStockManager::Instance().SetData("", true);
}

}  // namespace

namespace {

TEST_F(WebFrame, NotesGoToTheLoggedInUsersNoteFolder) {
  CAbsCenterManager* center = m_pFrame->GetCenterManager();
  ASSERT_NE(center, nullptr);
  const CString user = center->GetUserName();
  ASSERT_FALSE(user.IsEmpty());
  CUserNoteStore& store = CUserNoteStore::Instance();
  const CString root = store.GetUserNoteRoot();
  CString expected = CPathFactory::ComPathToAbsPath(CPathFactory::GetUserNoteInfoFilePath(user));
  expected.TrimRight(u'/');
  EXPECT_EQ(root, expected + u"/");
  const CMerchKey key(0, u"600999");
  std::vector<T_UserNoteInfo> notes;
  store.QueryNotes(key, notes);
  T_UserNoteInfo note;
  note.ResetUserNote();
  note.m_MerchKey = key;
  note.m_StrTitle = u"盘后复盘";
  ASSERT_TRUE(store.AddNote(note));
  EXPECT_TRUE(std::filesystem::exists(qtstr::ToUtf8(root) + "0/600999/600999.nhd"));
  store.DeleteNote(note);
  EXPECT_FALSE(std::filesystem::exists(qtstr::ToUtf8(root) + "0/600999"));
}

}  // namespace
