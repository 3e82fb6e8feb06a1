// The sub-process side: the message every native function sends, the
// extension's code, the program's entry, and the functions in real pages
// (own frames and iframes have them, a foreign frame has none).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AfxTime.h"
#include "CefApp.h"
#include "CefClient.h"
#include "CefV8Handler.h"
#include "Clock.h"
#include "HttpServicePeer.h"
#include "MessageCore.h"
#include "TestWaits.h"
#include "UiPump.h"
#include "WindowManager.h"
#include "WebhostApp.h"

namespace {

using Value = CefRefPtr<CefV8Value>;
Value S(const char* s) { return CefV8Value::CreateString(s); }
Value I(int i) { return CefV8Value::CreateInt(i); }
Value B(bool b) { return CefV8Value::CreateBool(b); }
Value U() { return CefV8Value::CreateUndefined(); }

// A message as text: "name[s:a,i:5,b:1]"; "-" when nothing was sent.
std::string Describe(CefRefPtr<CefProcessMessage> m) {
  if (!m) return "-";
  std::string out = m->GetName().ToString() + "[";
  CefRefPtr<CefListValue> l = m->GetArgumentList();
  for (size_t i = 0; i < l->GetSize(); ++i) {
    if (i) out += ",";
    switch (l->GetType(i)) {
      case VTYPE_STRING: out += "s:" + l->GetString(i).ToString(); break;
      case VTYPE_INT: out += "i:" + std::to_string(l->GetInt(i)); break;
      case VTYPE_BOOL: out += std::string("b:") + (l->GetBool(i) ? "1" : "0"); break;
      default: out += "?"; break;
    }
  }
  return out + "]";
}

TEST(WebhostMessages, EveryFunctionSendsWhatTheTableSays) {
  struct T_Case {
    const char* name;
    std::vector<Value> args;
    const char* sent;
  };
  const T_Case cases[] = {
      {"TradeLogin", {I(1), I(2)}, "TradeLogin[]"},
      {"OpenAccount", {}, "OpenAccount[]"},
      {"Register", {S("x")}, "Register[]"},
      {"HQLogin", {}, "HQLogin[]"},
      {"myRegist", {}, "myRegist[]"},
      {"queryUserInfoByWeb", {S("x")}, "queryUserInfoByWeb[]"},
      {"queryuserblockInfo", {}, "queryuserblockInfo[]"},
      {"ToLogin", {}, "ToLogin[]"},
      {"ErrorBack", {}, "ErrorBack[]"},
      {"CloseWebDlg", {}, "CloseWebDlg[]"},
      {"CloseOnlineServDlg", {}, "CloseOnlineServDlg[]"},
      {"ImageUrl", {U()}, "ImageUrl[s:]"},
      {"ImageUrl", {S("a"), S("b")}, "-"},
      {"ThirdLoginRsp", {S("a"), S("b")}, "ThirdLoginRsp[s:a,s:b]"},
      {"ThirdLoginRsp", {S("a")}, "-"},
      {"UserNicknameModify", {S("林")}, "UserNicknameModify[s:林]"},
      {"SelcetModelType", {S("m")}, "SelcetModelType[s:m]"},
      {"linkageWebTrend", {I(1), S("600001"), S("x")}, "linkageWebTrend[i:1,s:600001,s:x]"},
      {"ChangeChooseStockModle", {S("a"), S("b")}, "ChangeChooseStockModle[s:a,s:b]"},
      {"ChangeStockDecision", {S("d")}, "ChangeStockDecision[s:d]"},
      {"queryIndustry", {S("q")}, "queryIndustry[s:q]"},
      {"addUserStock", {S("600001"), S("1")}, "-"},
      {"addUserStock", {S("600001"), S("1"), B(true)}, "addUserStock[s:600001,s:1,b:1]"},
      {"OpenOutWeb", {S("https://a.test/")}, "OpenOutWeb[s:https://a.test/]"},
      {"ShowWebDlg", {S("u"), S("300"), S("200")}, "ShowWebDlg[s:u,s:300,s:200]"},
      {"ChangeQuantitative", {S("q"), S("extra")}, "ChangeQuantitative[s:q]"},
      {"DownloadTrade", {}, "-"},
      {"DownloadTrade", {S("t")}, "DownloadTrade[s:t]"},
      {"RefreshStockModleSubscribe", {S("m"), I(3), S("z")}, "RefreshStockModleSubscribe[s:m,i:3]"},
      {"OpenWebPgf", {S("p"), S("u")}, "OpenWebPgf[s:p,s:u]"},
      {"ShowRightsTip", {S("r")}, "ShowRightsTip[s:r]"},
      {"ShowSubscription", {S("a"), S("b")}, "ShowSubscription[s:a,s:b]"},
      {"FaceImageDownload", {S("f")}, "FaceImageDownload[s:f]"},
      {"executeNative", {S("{}")}, "executeNative[s:{}]"},
      {"callNativeCallback", {S("{}"), S("more")}, "callNativeCallback[s:{}]"},
      {"ReLoginPC", {}, "ReLoginPC[]"},
      {"ReLoginPC", {S("r")}, "ReLoginPC[s:r]"},
      {"ReLoginPC", {S("r"), S("s")}, "-"},
      {"NativeOpenPgf", {S("p")}, "NativeOpenPgf[s:p]"},
      {"NativeOpenPgf", {S("p"), S("f")}, "NativeOpenPgf[s:p,s:f]"},
      {"NativeOpenPgf", {S("p"), I(5), S("f")}, "NativeOpenPgf[s:p,i:5,s:f]"},
      {"NativeOpenPgf", {}, "-"},
      {"NativeOpenPgf", {S("a"), S("b"), S("c"), S("d")}, "-"},
      {"OnlineIme", {S("https://im.test/")}, "OnlineIme[s:https://im.test/]"},
      {"OnlineIme", {I(5)}, "OnlineIme[]"},
      {"OnlineIme", {}, "OnlineIme[]"},
      {"BrowerIdentifier", {S("x")}, "-"},
      {"tradelogin", {}, "-"},
  };
  for (const T_Case& c : cases)
    EXPECT_EQ(Describe(CCefV8Handler::MakeMessage(c.name, c.args)), c.sent) << c.name << " " << c.args.size();
}

class CapturingBrowser : public CefBrowser {
 public:
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }
  int GetIdentifier() override { return 9; }
  bool IsSame(CefRefPtr<CefBrowser> b) override { return b.get() == this; }
  bool IsPopup() override { return false; }
  bool IsLoading() override { return false; }
  bool HasDocument() override { return true; }
  bool CanGoBack() override { return false; }
  bool CanGoForward() override { return false; }
  void GoBack() override {}
  void GoForward() override {}
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  void StopLoad() override {}
  bool SendProcessMessage(cef_process_id_t target, CefRefPtr<CefProcessMessage> m) override {
    sent.push_back(std::to_string(target) + " " + Describe(m));
    return true;
  }
  std::vector<std::string> sent;
  IMPLEMENT_REFCOUNTING(CapturingBrowser);
};

TEST(WebhostMessages, ACallSendsOneMessageToTheBrowserAndReturnsNothing) {
  CefRefPtr<CapturingBrowser> browser = new CapturingBrowser();
  CefRefPtr<CefV8Context> context = CefV8Context::Create(browser.get(), nullptr);
  CefRefPtr<CCefV8Handler> handler = new CCefV8Handler();
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  context->Enter();
  handler->Execute("ReLoginPC", nullptr, {S("过期")}, retval, exception);
  handler->Execute("DownloadTrade", nullptr, {}, retval, exception);
  context->Exit();
  EXPECT_EQ(browser->sent, std::vector<std::string>{"0 ReLoginPC[s:过期]"});
  EXPECT_FALSE(retval);
  EXPECT_TRUE(exception.empty());
}

TEST(WebhostApp, ExtensionWindowFunctionsAndEntry) {
  const std::string code = webhost::ExtensionCode();
  EXPECT_EQ(code.size(), 1020u);
  EXPECT_EQ(code.rfind("var external;if (!external)    external = {};(function() {    external.TradeLogin = function() {"
                       "        native function TradeLogin();        return TradeLogin();    };})();",
                       0),
            0u);
  EXPECT_EQ(webhost::WindowFunctionNames().size(), 30u);
  // the global object of a new context gets all thirty, each a function with its own handler
  CefRefPtr<webhost::ClientApp> app = new webhost::ClientApp();
  CefRefPtr<CefV8Context> context = CefV8Context::Create(nullptr, nullptr);
  app->OnContextCreated(nullptr, nullptr, context);
  std::vector<std::string> keys;
  for (const CefString& k : context->GetGlobal()->GetKeys()) keys.push_back(k.ToString());
  EXPECT_EQ(keys, webhost::WindowFunctionNames());
  EXPECT_TRUE(context->GetGlobal()->GetValue("queryuserblockInfo")->IsFunction());
  // started by hand, without the sub-process switches
  char a0[] = "webhost";
  char* argv[] = {a0, nullptr};
  EXPECT_LT(webhost::SubprocessMain(1, argv), 0);
}

// ---- real pages ----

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

class PageClient : public CefClient, public CefLifeSpanHandler {
 public:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  void OnAfterCreated(CefRefPtr<CefBrowser> b) override { browsers.push_back(b); }
  void OnBeforeClose(CefRefPtr<CefBrowser>) override { ++closed; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_process_id_t,
                                CefRefPtr<CefProcessMessage> m) override {
    messages.push_back((frame && frame->IsMain() ? "top " : "sub ") + Describe(m));
    return true;
  }
  std::vector<std::string> messages;
  std::vector<CefRefPtr<CefBrowser>> browsers;
  int closed = 0;
  IMPLEMENT_REFCOUNTING(PageClient);
};

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

TEST(WebhostPages, OwnFramesGetTheFunctionsAForeignFrameNone) {
  static CefRefPtr<webhost::ClientApp> render = new webhost::ClientApp();
  char a0[] = "webhost";
  char a1[] = "--type=renderer";
  char* argv[] = {a0, a1, nullptr};
  ASSERT_EQ(CefExecuteProcess(CefMainArgs(2, argv), render.get(), nullptr), 0);
  char* none[] = {a0, nullptr};
  ASSERT_TRUE(CefInitialize(CefMainArgs(1, none), CefSettings(), nullptr, nullptr) || CefIsInitialized());

  peers::HttpServicePeer site, foreign;
  ASSERT_TRUE(site.Start());
  ASSERT_TRUE(foreign.Start());
  const std::string mine = site.BaseUrl();
  CefSetBridgeOrigins([mine] { return std::vector<std::string>{mine}; });
  auto page = [](peers::HttpServicePeer& peer, const std::string& path, const std::string& body) {
    peers::HttpAnswer a;
    a.body = "<html><body>" + body + "</body></html>";
    a.contentType = "text/html;charset=UTF-8";
    peer.SetAnswer(path, a);
  };
  page(site, "/top.html",
       "<script>"
       "window.addEventListener('message', function (e) {"
       "  if (e.data && e.data.report) { ReLoginPC(e.data.report); setTimeout(function () { ToLogin(); }, 0); } });"
       "ReLoginPC(); NativeOpenPgf('个股资讯', 5, 'f'); external.Register(); Register(); BrowerIdentifier('x');"
       "</script><iframe src='/inner.html'></iframe><iframe src='" + foreign.BaseUrl() + "/ad.html'></iframe>");
  page(site, "/inner.html", "<script>addUserStock('600001', '1', true); OnlineIme(5);</script>");
  page(foreign, "/ad.html",
       "<script>window.top.postMessage({ report: typeof executeNative + ' ' + typeof external.TradeLogin }, '*');</script>");

  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = u"WebhostTestHost";
  ::RegisterClassW(&wc);
  HWND host = ::CreateWindowExW(0, u"WebhostTestHost", u"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  CefRefPtr<PageClient> client = new PageClient();
  CefWindowInfo info;
  info.SetAsChild(host, RECT{0, 0, 400, 300});
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client.get(), mine + "/top.html", CefBrowserSettings(), nullptr));
  const std::vector<std::string> want{"sub OnlineIme[]", "sub addUserStock[s:600001,s:1,b:1]",
                                      "top NativeOpenPgf[s:个股资讯,i:5,s:f]", "top ReLoginPC[]",
                                      "top ReLoginPC[s:undefined undefined]", "top Register[]",
                                      "top Register[]", "top ToLogin[]"};
  // the two frames load side by side: the foreign one's report (and the
  // ToLogin after it) may come before the own frame's calls on a loaded machine
  auto seen = [&] {
    std::vector<std::string> s = client->messages;
    std::sort(s.begin(), s.end());
    return s;
  };
  WaitFor([&] { return client->messages.size() >= want.size(); });
  EXPECT_EQ(seen(), want);
  ::DestroyWindow(host);
  WaitFor([&] { return client->closed == static_cast<int>(client->browsers.size()); });
  CefSetBridgeOrigins(nullptr);
}

}  // namespace
