// The browser layer: its values, and real pages from loopback servers in
// browsers of an offscreen window (native functions, frames and origins,
// load errors, unknown schemes, pop-ups).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CefApp.h"
#include "CefClient.h"
#include "AfxTime.h"
#include "Clock.h"
#include "HttpServicePeer.h"
#include "MessageCore.h"
#include "RefusedPort.h"
#include "ScreenTextWindow.h"
#include "TempInstall.h"
#include "TestWaits.h"
#include "TextRecord.h"
#include "UiPump.h"
#include "WindowInput.h"
#include "WindowManager.h"
#include "WindowPaint.h"

namespace fs = std::filesystem;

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

TEST(BrowserValues, ListsMenusOriginsAndCommandLines) {
  CefRefPtr<CefListValue> l = CefListValue::Create();
  l->SetString(1, "文本");
  l->SetInt(2, 7);
  EXPECT_EQ(l->GetSize(), 3u);
  EXPECT_EQ(l->GetType(0), VTYPE_NULL);
  EXPECT_EQ(l->GetString(1).ToString(), "文本");
  EXPECT_EQ(l->GetInt(1), 0);  // another type gives the empty value
  EXPECT_EQ(l->GetInt(2), 7);
  EXPECT_EQ(l->GetType(9), VTYPE_INVALID);

  CefRefPtr<CefMenuModel> m = CefMenuModel::Create();
  m->AddItem(MENU_ID_BACK, "Back");
  m->AddSeparator();
  EXPECT_FALSE(m->SetLabel(MENU_ID_RELOAD, "刷新"));
  EXPECT_TRUE(m->Remove(MENU_ID_BACK));
  EXPECT_EQ(m->GetCount(), 1);
  EXPECT_EQ(m->GetTypeAt(0), MENUITEMTYPE_SEPARATOR);

  const std::pair<const char*, const char*> origins[] = {
      {"http://Quote.Example.test:80/a?b", "http://quote.example.test"},
      {"https://127.0.0.1:443", "https://127.0.0.1"},
      {"https://127.0.0.1:8443/x", "https://127.0.0.1:8443"},
      {"file:///opt/qterm/html/error.html", "file://"},
      {"http://user@evil.test/", ""},
      {"tencent://message/", ""},
  };
  for (const auto& [url, origin] : origins) EXPECT_EQ(CefOriginOf(url), origin) << url;

  CefRefPtr<CefCommandLine> c = CefCommandLine::CreateCommandLine();
  const char* argv[] = {"prog", "--show-devtools", "--lang=zh", "plain"};
  c->InitFromArgv(4, argv);
  EXPECT_TRUE(c->HasSwitch("show-devtools"));
  EXPECT_EQ(c->GetSwitchValue("lang").ToString(), "zh");
  EXPECT_FALSE(c->HasSwitch("plain"));
}

TEST(BrowserValues, NoSubprocessSwitchMeansNoSubprocess) {
  char a0[] = "prog";
  char* argv[] = {a0, nullptr};
  EXPECT_LT(CefExecuteProcess(CefMainArgs(1, argv), nullptr, nullptr), 0);
}

// ---- real pages ----

struct T_Message {
  std::string name, arg0, frameUrl;
  bool mainFrame = false;
};

class RenderSide : public CefApp, public CefRenderProcessHandler {
 public:
  class Handler : public CefV8Handler {
   public:
    bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& args, CefRefPtr<CefV8Value>&,
                 CefString&) override {
      CefRefPtr<CefProcessMessage> m = CefProcessMessage::Create(name);
      m->GetArgumentList()->SetString(0, args.empty() ? CefString() : args[0]->GetStringValue());
      CefV8Context::GetCurrentContext()->GetBrowser()->SendProcessMessage(PID_BROWSER, m);
      return true;
    }
    IMPLEMENT_REFCOUNTING(Handler);
  };
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnWebKitInitialized() override {
    CefRegisterExtension("v8/test", "var probe = {}; probe.ping = function(a) { native function Ping(a); return Ping(a); };",
                         new Handler());
  }
  void OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context> context) override {
    context->GetGlobal()->SetValue("hello", CefV8Value::CreateFunction("hello", new Handler()),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
  }
  IMPLEMENT_REFCOUNTING(RenderSide);
};

class RecordingClient : public CefClient,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler,
                        public CefKeyboardHandler {
 public:
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  // every key-down and whether the page's focus was in a text field; the key `keep` is kept
  bool OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent& e, MSG*, bool*) override {
    if (e.type != KEYEVENT_RAWKEYDOWN) return false;
    keyDowns.push_back({e.windows_key_code, e.focus_on_editable_field != 0});
    return e.windows_key_code == keep;
  }
  std::vector<std::pair<int, bool>> keyDowns;
  int keep = 0;
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_process_id_t,
                                CefRefPtr<CefProcessMessage> m) override {
    messages.push_back({m->GetName().ToString(), m->GetArgumentList()->GetString(0).ToString(),
                        frame ? frame->GetURL().ToString() : "", frame && frame->IsMain()});
    return true;
  }
  bool OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString& url, const CefString&,
                     cef_window_open_disposition_t, bool, const CefPopupFeatures&, CefWindowInfo&, CefRefPtr<CefClient>&,
                     CefBrowserSettings&, bool*) override {
    popups.push_back(url.ToString());
    return true;
  }
  void OnAfterCreated(CefRefPtr<CefBrowser> b) override { browsers.push_back(b); }
  void OnBeforeClose(CefRefPtr<CefBrowser>) override { ++closed; }
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int status) override { loadEnds.push_back(status); }
  void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_errorcode_t code, const CefString&,
                   const CefString& url) override {
    errors.push_back({code, url.ToString()});
    errorFrames.push_back(frame->GetURL().ToString());
  }
  void OnProtocolExecution(CefRefPtr<CefBrowser>, const CefString& url, bool& allow) override {
    protocols.push_back(url.ToString());
    allow = false;
  }
  std::vector<T_Message> messages;
  std::vector<std::string> popups, protocols, errorFrames;
  std::vector<CefRefPtr<CefBrowser>> browsers;
  std::vector<int> loadEnds;
  std::vector<std::pair<int, std::string>> errors;
  int closed = 0;
  IMPLEMENT_REFCOUNTING(RecordingClient);
};

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

// The engine goes before the application at the program's end, as in the terminal.
struct EngineEnd : ::testing::Environment {
  void TearDown() override { CefShutdown(); }
};
const ::testing::Environment* const g_pEngineEnd = ::testing::AddGlobalTestEnvironment(new EngineEnd);

class BrowserPages : public ::testing::Test {
 protected:
  static bool StartEngine() {
    static CefRefPtr<RenderSide> render = new RenderSide();
    char a0[] = "test";
    char a1[] = "--type=renderer";
    char* argv[] = {a0, a1, nullptr};
    static const bool rendered = CefExecuteProcess(CefMainArgs(2, argv), render.get(), nullptr) == 0;
    EXPECT_TRUE(rendered);
    CefSettings settings;
    settings.log_severity = LOGSEVERITY_DISABLE;
    char* none[] = {a0, nullptr};
    return CefInitialize(CefMainArgs(1, none), settings, nullptr, nullptr);
  }
  static void SetUpTestSuite() {
    static bool s_started = [] {
      // what the engine's start-up writes on the program's error output (its log), passed on after
      qtest::TempDir dir;
      const std::string file = (dir.path() / "stderr").string();
      std::fflush(stderr);
      const int saved = ::dup(2), into = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
      ::dup2(into, 2);
      const bool ok = StartEngine();
      std::fflush(stderr);
      ::dup2(saved, 2);
      ::close(saved);
      ::close(into);
      s_startUpOutput = qtest::ReadFile(file);
      std::fputs(s_startUpOutput.c_str(), stderr);
      return ok;
    }();
    ASSERT_TRUE(s_started || CefIsInitialized());
  }
  void SetUp() override {
    ASSERT_TRUE(m_site.Start());
    ASSERT_TRUE(m_other.Start());
    const std::string mine = m_site.BaseUrl();
    CefSetBridgeOrigins([mine] { return std::vector<std::string>{mine}; });
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"BrowserTestParent";
    ::RegisterClassW(&wc);
    m_hParent = ::CreateWindowExW(0, u"BrowserTestParent", u"", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(m_hParent, nullptr);
    m_client = new RecordingClient();
  }
  void TearDown() override {
    if (m_hParent) ::DestroyWindow(m_hParent);
    // every browser the client heard of, and only those, closes with the parent
    EXPECT_TRUE(WaitFor([&] { return m_client->closed == static_cast<int>(m_client->browsers.size()); }));
    CefSetBridgeOrigins(nullptr);
  }
  void Page(const std::string& path, const std::string& html, peers::HttpServicePeer* peer = nullptr) {
    peers::HttpAnswer a;
    a.body = html;
    a.contentType = "text/html;charset=UTF-8";
    (peer ? peer : &m_site)->SetAnswer(path, a);
  }
  CefRefPtr<CefBrowser> Open(const std::string& url) {
    CefWindowInfo info;
    info.SetAsChild(m_hParent, RECT{0, 0, 600, 400});
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(info, m_client.get(), url, CefBrowserSettings(), nullptr));
    EXPECT_TRUE(WaitFor([&] { return !m_client->browsers.empty(); }));
    return m_client->browsers.empty() ? nullptr : m_client->browsers[0];
  }
  // A page of the site in a browser of the shown parent window.
  CefRefPtr<CefBrowser> OpenShown(const std::string& path) {
    ::ShowWindow(m_hParent, SW_SHOW);
    CefRefPtr<CefBrowser> b = Open(m_site.BaseUrl() + path);
    EXPECT_TRUE(b && b->GetHost()->GetWindowHandle());
    return b && b->GetHost()->GetWindowHandle() ? b : nullptr;
  }
  // A native call of the page's with this argument came.
  bool Seen(const std::string& text) const {
    return std::any_of(m_client->messages.begin(), m_client->messages.end(),
                       [&](const T_Message& m) { return m.arg0 == text; });
  }
  static void Click(HWND h, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(h, &p);
    QtInjectMouse(h, WM_MOUSEMOVE, p);
    QtInjectMouse(h, WM_LBUTTONDOWN, p);
    QtInjectMouse(h, WM_LBUTTONUP, p);
  }
  static void Type(HWND h, UINT vk) {
    QtInjectKey(h, vk, TRUE);
    QtInjectKey(h, vk, FALSE);
  }
  static inline std::string s_startUpOutput;
  peers::HttpServicePeer m_site, m_other;
  HWND m_hParent = nullptr;
  CefRefPtr<RecordingClient> m_client;
};

// Shutting the engine down closes its browsers and lets its web profile go
// before the application does; the engine starts again after, and its pages
// get their native functions as before.
TEST_F(BrowserPages, ShutdownClosesTheBrowsersAndTheEngineStartsAgain) {
  Page("/again.html", "<html><body><script>hello('again');</script></body></html>");
  ASSERT_TRUE(Open(m_site.BaseUrl() + "/again.html"));
  auto Said = [&] {
    return std::any_of(m_client->messages.begin(), m_client->messages.end(), [](const T_Message& m) { return m.arg0 == "again"; });
  };
  ASSERT_TRUE(WaitFor(Said));
  CefShutdown();
  EXPECT_FALSE(CefIsInitialized());
  EXPECT_EQ(m_client->closed, 1);
  ASSERT_TRUE(StartEngine());
  CefSetBridgeOrigins([mine = m_site.BaseUrl()] { return std::vector<std::string>{mine}; });
  m_client->browsers.clear();
  m_client->messages.clear();
  m_client->closed = 0;
  ASSERT_TRUE(Open(m_site.BaseUrl() + "/again.html"));
  EXPECT_TRUE(WaitFor(Said));
}

// The engine's start-up report (its parameters, its graphics) stays out of the program's log.
TEST_F(BrowserPages, TheEngineStartsWithoutReportingItsParameters) {
  EXPECT_EQ(s_startUpOutput.find("Init Parameters"), std::string::npos) << s_startUpOutput;
  EXPECT_EQ(s_startUpOutput.find("qt.webenginecontext"), std::string::npos) << s_startUpOutput;
}

TEST_F(BrowserPages, NativeFunctionsReachTheClientFromOwnFramesOnly) {
  Page("/top.html",
       "<html><body><script>"
       "window.addEventListener('message', function (e) { if (e.data && e.data.report) { hello(e.data.report); setTimeout(function () { hello('end'); }, 0); } });"
       "hello('top'); probe.ping('extension');"
       "</script><iframe src='/sub.html'></iframe><iframe src='" + m_other.BaseUrl() + "/foreign.html'></iframe>"
       "</body></html>");
  Page("/sub.html", "<html><body><script>hello('sub');</script></body></html>");
  Page("/foreign.html",
       "<html><body><script>window.top.postMessage({ report: 'foreign ' + typeof hello + ' ' + typeof probe }, '*');"
       "if (window.__qtermNative) window.__qtermNative('hello', ['forged']);"
       "window.top.postMessage({ qtermNative: JSON.stringify({ n: 'hello', a: [{ t: 's', v: 'posted' }] }) }, '*');"
       "</script></body></html>",
       &m_other);
  CefRefPtr<CefBrowser> b = Open(m_site.BaseUrl() + "/top.html");
  ASSERT_TRUE(b);
  EXPECT_GT(b->GetIdentifier(), 0);
  // the top page says "end" after the foreign frame's report and attempts
  ASSERT_TRUE(WaitFor([&] {
    return std::any_of(m_client->messages.begin(), m_client->messages.end(), [](const T_Message& m) { return m.arg0 == "end"; });
  }));
  std::vector<std::string> seen;
  for (const T_Message& m : m_client->messages) {
    seen.push_back(m.name + ":" + m.arg0);
    if (m.arg0 == "top") { EXPECT_TRUE(m.mainFrame); }
    if (m.arg0 == "sub") {
      EXPECT_FALSE(m.mainFrame);
      EXPECT_EQ(m.frameUrl, m_site.BaseUrl());
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"Ping:extension", "hello:end", "hello:foreign undefined undefined",
                                            "hello:sub", "hello:top"}));
}

// A local page gets the functions only inside a folder on the list: a page
// elsewhere has none, and its forged calls are refused.
TEST_F(BrowserPages, LocalPagesGetNativeFunctionsOnlyInsideTheirFolder) {
  qtest::TempDir dir;
  const fs::path mine = dir.path() / "program" / "html", other = dir.path() / "elsewhere";
  fs::create_directories(mine);
  fs::create_directories(other);
  const std::string site = m_site.BaseUrl(), folder = "file://" + (dir.path() / "program").string() + "/";
  CefSetBridgeOrigins([site, folder] { return std::vector<std::string>{site, folder}; });
  qtest::WriteFile(other / "page.html",
                   "<html><body><script>"
                   "if (typeof hello === 'function') hello('elsewhere');"
                   "if (window.__qtermNative) window.__qtermNative('hello', [{ t: 's', v: 'forged' }]);"
                   "location.href = 'file://" + (mine / "page.html").string() + "';"
                   "</script></body></html>");
  qtest::WriteFile(mine / "page.html", "<html><body><script>hello('mine');</script></body></html>");
  CefRefPtr<CefBrowser> b = Open("file://" + (other / "page.html").string());
  ASSERT_TRUE(b);
  ASSERT_TRUE(WaitFor([&] {
    return std::any_of(m_client->messages.begin(), m_client->messages.end(),
                       [](const T_Message& m) { return m.arg0 == "mine"; });
  }));
  ASSERT_EQ(m_client->messages.size(), 1u) << m_client->messages[0].arg0;
  EXPECT_TRUE(m_client->messages[0].mainFrame);
}

TEST_F(BrowserPages, LoadErrorsAndUnknownSchemesAreReported) {
  const qtest::CRefusedPort gone;
  ASSERT_NE(gone.Port(), 0);
  const std::string closed = gone.BaseUrl() + "/x.html";
  Page("/scheme.html", "<html><body><script>location.href = 'tencent://message/?uin=1';</script></body></html>");
  CefRefPtr<CefBrowser> b = Open(closed);
  ASSERT_TRUE(b);
  ASSERT_TRUE(WaitFor([&] { return !m_client->errors.empty(); }));
  EXPECT_EQ(m_client->errors[0].first, ERR_CONNECTION_REFUSED);
  EXPECT_EQ(m_client->errors[0].second, closed);

  m_client->errors.clear();
  m_client->errorFrames.clear();
  b->GetMainFrame()->LoadURL(m_site.BaseUrl() + "/scheme.html");
  ASSERT_TRUE(WaitFor([&] { return !m_client->protocols.empty(); }));
  EXPECT_EQ(m_client->protocols[0], "tencent://message/?uin=1");
  ASSERT_TRUE(WaitFor([&] { return !m_client->errors.empty(); }));
  EXPECT_EQ(m_client->errors[0].first, ERR_UNKNOWN_URL_SCHEME);
  EXPECT_EQ(m_client->errorFrames[0], "tencent://message/?uin=1");
}

TEST_F(BrowserPages, APopUpAsksTheClientOnceAndOpensNothingWhenRefused) {
  Page("/opener.html", "<html><body><script>window.open('" + m_site.BaseUrl() + "/news.html?id=3', 'news');</script></body></html>");
  Page("/news.html", "<html><body>news</body></html>");
  CefRefPtr<CefBrowser> b = Open(m_site.BaseUrl() + "/opener.html");
  ASSERT_TRUE(b);
  ASSERT_TRUE(WaitFor([&] { return !m_client->popups.empty(); }));
  EXPECT_EQ(m_client->popups, (std::vector<std::string>{m_site.BaseUrl() + "/news.html?id=3"}));
  EXPECT_EQ(m_client->browsers.size(), 1u);
  EXPECT_EQ(m_site.Count("/news.html"), 0);
}

// The page's pixels reach the window's surface, and the window's mouse and
// keys reach the page.
TEST_F(BrowserPages, APageIsDrawnInItsWindowAndTakesMouseAndKeys) {
  Page("/board.html",
       "<html><body style='margin:0;background:#103050'>"
       "<div id='pad' style='position:absolute;left:0;top:0;width:300px;height:150px;background:#f0c020'"
       " onclick=\"document.body.style.background='#c02020'; hello('clicked');\"></div>"
       "<input id='code' style='position:absolute;left:20px;top:200px;width:200px'"
       " oninput=\"hello('typed ' + this.value)\" onkeydown=\"if (event.key === 'Enter') hello('enter ' + this.value)\">"
       "</body></html>");
  CefRefPtr<CefBrowser> b = OpenShown("/board.html");
  ASSERT_TRUE(b);
  HWND h = b->GetHost()->GetWindowHandle();
  // the page's own colours, not the window's white background
  ASSERT_TRUE(WaitFor([&] { return QtGetWindowPixel(h, 100, 50) == RGB(0xf0, 0xc0, 0x20); }));
  EXPECT_TRUE(WaitFor([&] { return QtGetWindowPixel(h, 500, 300) == RGB(0x10, 0x30, 0x50); }));
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(h, (out / "browser_page.png").u16string().c_str()));

  Click(h, 100, 50);
  ASSERT_TRUE(WaitFor([&] { return Seen("clicked"); }));
  EXPECT_TRUE(WaitFor([&] { return QtGetWindowPixel(h, 500, 300) == RGB(0xc0, 0x20, 0x20); }));

  Click(h, 60, 210);
  for (UINT vk : {UINT('Q'), UINT('T'), UINT('8'), UINT(VK_BACK), UINT(VK_RETURN)}) Type(h, vk);
  ASSERT_TRUE(WaitFor([&] { return Seen("enter qt"); }));
  EXPECT_TRUE(Seen("typed qt8"));
  EXPECT_TRUE(QtSaveWindowImage(h, (out / "browser_page_after_input.png").u16string().c_str()));
}

// The keyboard handler hears with each key-down whether the page's focus is in
// a field that takes text, as the engine tells it; a key-down it keeps reaches
// the page neither as a key nor as a character.
TEST_F(BrowserPages, TheKeyboardHandlerHearsWhetherTheFocusIsInATextFieldAndKeepsWhatItTakes) {
  Page("/form.html",
       "<html><body style='margin:0'>"
       "<div id='pad' style='position:absolute;left:0;top:0;width:300px;height:150px'"
       " onclick=\"hello('clicked')\">Lorem ipsum</div>"
       "<input id='code' style='position:absolute;left:20px;top:200px;width:200px'"
       " oninput=\"hello('typed ' + this.value)\">"
       "<script>document.addEventListener('keydown', function (e) { hello('down ' + e.key); });"
       "document.addEventListener('keypress', function (e) { hello('press ' + e.key); });</script>"
       "</body></html>");
  CefRefPtr<CefBrowser> b = OpenShown("/form.html");
  ASSERT_TRUE(b);
  HWND h = b->GetHost()->GetWindowHandle();
  // Shift, which types nothing, until a key-down hears the focus the page has
  const auto waitForTextField = [&](bool in) {
    return WaitFor([&] {
      if (!m_client->keyDowns.empty() && m_client->keyDowns.back() == std::make_pair(int(VK_SHIFT), in)) return true;
      Type(h, VK_SHIFT);
      return false;
    });
  };
  // the key-downs heard but the probes' (a probe given in the last wait can come after it)
  const auto typed = [&] {
    std::vector<std::pair<int, bool>> out;
    for (const auto& k : m_client->keyDowns)
      if (k.first != VK_SHIFT) out.push_back(k);
    return out;
  };
  ASSERT_TRUE(WaitFor([&] { return b->HasDocument() && !b->IsLoading(); }));
  Click(h, 100, 50);
  ASSERT_TRUE(WaitFor([&] { return Seen("clicked"); }));
  ASSERT_TRUE(waitForTextField(false));
  // off the field: K is kept, J reaches the page
  m_client->keep = 'K';
  m_client->keyDowns.clear();
  Type(h, 'K');
  Type(h, 'J');
  ASSERT_TRUE(WaitFor([&] { return Seen("press j"); }));
  EXPECT_TRUE(Seen("down j") || Seen("down J"));
  for (const char* k : {"down k", "down K", "press k", "press K"}) EXPECT_FALSE(Seen(k)) << k;
  EXPECT_EQ(typed(), (std::vector<std::pair<int, bool>>{{'K', false}, {'J', false}}));
  // in the field: the handler hears it, the field takes what is not kept
  Click(h, 60, 210);
  ASSERT_TRUE(waitForTextField(true));
  m_client->keyDowns.clear();
  Type(h, 'K');
  Type(h, '8');
  ASSERT_TRUE(WaitFor([&] { return Seen("typed 8"); }));
  EXPECT_FALSE(Seen("typed k8"));
  EXPECT_EQ(typed(), (std::vector<std::pair<int, bool>>{{'K', true}, {'8', true}}));
  // and off it again
  Click(h, 100, 50);
  EXPECT_TRUE(waitForTextField(false));
}

// The texts a page shows reach the drawn-text record where they stand in its
// window: a text a line, in its colour, those of a frame of the page's own
// site too, none hidden, out of sight or outside a box that clips it; a
// change or a scroll of the page replaces them.
TEST_F(BrowserPages, APagesTextsAreRecordedWhereTheyStandAndFollowItsChanges) {
  qtest::TextRecording recording;
  Page("/inner.html", "<html><body style='margin:0;font:16px sans-serif'><span>框内文字</span></body></html>");
  const std::u16string wrapped = u"东湾 南岸 北辰 青峦 云岭 松禾 青岚 澄湖";
  Page("/texts.html",
       "<html><body style='margin:0;font:16px sans-serif;background:#ffffff;color:#000000'>"
       "<table style='position:absolute;left:20px;top:10px;border-collapse:collapse'><tr><th>最新</th>"
       "<td id='fig' style='color:#ff0000;padding-left:40px'>12.30</td></tr></table>"
       "<div style='position:absolute;left:20px;top:60px;width:130px;word-break:keep-all'>东湾 南岸 北辰 青峦\n  云岭 松禾 青岚 澄湖</div>"
       "<span style='position:absolute;left:300px;top:10px;visibility:hidden'>看不见</span>"
       "<span style='position:absolute;left:300px;top:40px;display:none'>不显示</span>"
       "<span style='position:absolute;left:20px;top:2000px'>在下面</span>"
       "<div style='position:absolute;left:20px;top:300px;width:200px;height:40px;overflow:hidden'>"
       "<div>框里</div><div style='margin-top:40px'>框外</div></div><div style='height:3000px'></div>"
       "<iframe src='/inner.html' style='position:absolute;left:300px;top:200px;width:200px;height:60px;border:0'>"
       "</iframe></body></html>");
  CefRefPtr<CefBrowser> b = OpenShown("/texts.html");
  ASSERT_TRUE(b);
  HWND h = b->GetHost()->GetWindowHandle();
  const auto texts = [&](const std::u16string& s) {
    std::vector<QtDrawnText> out;
    for (QtDrawnText& t : QtDrawnTexts(m_hParent))
      if (t.text == s) out.push_back(t);
    return out;
  };
  // the wrapped block's lines, top to bottom
  const auto lines = [&] {
    std::vector<QtDrawnText> out;
    for (QtDrawnText& t : QtDrawnTexts(h))
      if (t.client.left >= 18 && t.client.left <= 24 && t.client.top >= 55 && t.client.top < 190) out.push_back(t);
    std::sort(out.begin(), out.end(), [](auto& a, auto& c) { return a.client.top < c.client.top; });
    return out;
  };
  ASSERT_TRUE(WaitFor([&] { return texts(u"12.30").size() == 1 && texts(u"框内文字").size() == 1 && lines().size() >= 2; }))
      << QtDrawnTexts(m_hParent).size() << " texts";
  const QtDrawnText label = texts(u"最新")[0], figure = texts(u"12.30")[0], inner = texts(u"框内文字")[0];
  EXPECT_EQ(figure.hwnd, h);
  EXPECT_EQ(figure.color, RGB(0xff, 0, 0));
  EXPECT_EQ(label.color, RGB(0, 0, 0));
  EXPECT_GE(label.client.left, 18);
  EXPECT_GT(figure.client.left, label.client.right + 30);  // the cell's padding between
  EXPECT_LT(std::abs(figure.client.top - label.client.top), 4);
  EXPECT_GE(figure.height, 12);
  EXPECT_LE(figure.height, 26);
  EXPECT_GE(inner.client.left, 300);
  EXPECT_GE(inner.client.top, 200);
  EXPECT_LE(inner.client.bottom, 262);
  // the figure's box holds its red pixels
  bool red = false;
  for (int y = figure.client.top; y < figure.client.bottom && !red; ++y)
    for (int x = figure.client.left; x < figure.client.right && !red; ++x) {
      const COLORREF c = QtGetWindowPixel(h, x, y);
      red = GetRValue(c) > 200 && GetGValue(c) < 120 && GetBValue(c) < 120;
    }
  EXPECT_TRUE(red);
  std::u16string joined;
  for (const QtDrawnText& t : lines()) joined += (joined.empty() ? u"" : u" ") + t.text;
  EXPECT_EQ(joined, wrapped);
  for (const char16_t* unseen : {u"看不见", u"不显示", u"在下面", u"框外"}) EXPECT_TRUE(texts(unseen).empty());
  ASSERT_EQ(texts(u"框里").size(), 1u);
  EXPECT_GE(texts(u"框里")[0].client.top, 300);

  b->GetMainFrame()->ExecuteJavaScript("document.getElementById('fig').textContent = '12.31';", "", 0);
  ASSERT_TRUE(WaitFor([&] { return texts(u"12.31").size() == 1 && texts(u"12.30").empty(); }));
  EXPECT_EQ(texts(u"最新").size(), 1u);
  // scrolled to the end: what was out of sight shows, what went up is gone
  b->GetMainFrame()->ExecuteJavaScript("window.scrollTo(0, 1990);", "", 0);
  ASSERT_TRUE(WaitFor([&] { return texts(u"在下面").size() == 1 && texts(u"最新").empty(); }));
  EXPECT_LT(texts(u"在下面")[0].client.top, 40);
}

}  // namespace
