// The browser layer over the system's web engine: one engine page per
// browser, shown in a child window of the layer, native functions of the
// render side carried by a web channel in an isolated script world.
//
// Road of a native call: the page calls a window function (main world,
// defined only in frames of a bridge origin) -> a DOM event -> the isolated
// world (a sub-frame forwards it to the top frame with postMessage, whose
// origin the engine sets) -> the web channel -> Bridge::call on the UI thread
// -> the origin is checked again -> the render side's handler runs in a
// context of the browser and frame -> SendProcessMessage -> posted -> the
// client's OnProcessMessageReceived.
//
// Pixels and input: each page has a view that is never shown on the screen;
// its frames are drawn into the browser's child window when it paints, and
// the window's mouse, wheel, key and focus messages reach the view as Qt
// events. The same road serves the offscreen platform and a real display.
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unistd.h>

#include "CefApp.h"
#include "CefClient.h"
#include "CodePage.h"
#include "Controls.h"
#include "Gdi.h"
#include "Library.h"
#include "Menu.h"
#include "OwnKeysWindow.h"
#include "MessageCore.h"
#include "Shell.h"
#include "TextRecord.h"
#include "UserDraw.h"
#include "WindowInput.h"
#include "WindowManager.h"
#include "WindowPaint.h"

namespace qtui {
void EnsureGuiApp();
}

namespace {

class BrowserImpl;
class EnginePage;

// Both sides hold UTF-16, so Q and C copy code units without decoding, and a text that makes the
// round trip comes back unchanged.
QString Q(const CefString& s) { return QString::fromStdU16String(s.ToString16()); }
CefString C(const QString& s) { return CefString(s.toStdU16String()); }

// One registered script. NativeScript puts the rewritten code into the pages' script, and
// DispatchNative looks in the list of declared names to find the handler of an incoming call.
struct Extension {
  QString code;  // rewritten: native declarations call the bridge
  QStringList natives;
  CefRefPtr<CefV8Handler> handler;
};

// The state shared by the whole layer. The browsers map holds counted references and so keeps
// browsers alive; the windows map holds plain pointers, and the window procedure removes an entry
// on WM_DESTROY before the browser closes.
struct Engine {
  bool initialized = false;
  CefSettings settings;
  CefRefPtr<CefApp> app;
  CefRefPtr<CefApp> renderApp;
  // Guards the single OnWebKitInitialized call. CefShutdown leaves it set, together with the
  // extensions and the render application, so a later start does not register the same scripts
  // twice.
  bool webKitInitialized = false;
  std::vector<Extension> extensions;
  QWebEngineProfile* profile = nullptr;
  std::map<int, CefRefPtr<BrowserImpl>> browsers;
  std::map<HWND, BrowserImpl*> windows;
  int nextId = 1;
  std::function<std::vector<std::string>()> originSource;
  QString channelJs;
  bool classRegistered = false;
};

// Created at first use and never deleted, so no destructor of counted objects or Qt objects runs
// during static destruction, when the application may already be gone.
Engine& E() {
  static Engine* e = new Engine();  // lives for the process
  return *e;
}

// The source is asked anew at each call, so a changed list takes effect at the next check. Without
// a source the list is empty and no page gets native functions.
std::vector<std::string> BridgeOrigins() {
  return E().originSource ? E().originSource() : std::vector<std::string>();
}

bool IsBridgeOrigin(const std::string& origin) {
  if (origin.empty() || origin == "null" || origin == "file://") return false;
  const std::vector<std::string> list = BridgeOrigins();
  // The comparison is exact, so entries must be written as CefOriginOf writes origins. An entry
  // with a slash at its end or a default port spelled out matches nothing.
  return std::find(list.begin(), list.end(), origin) != list.end();
}

// A local page is on the list through a folder of it ("file:///folder/").
bool IsBridgeFile(const QUrl& url) {
  // A file address that names a host is not a file of this machine's own tree and is refused
  // before its path is looked at.
  if (!url.isLocalFile() || !url.host().isEmpty()) return false;
  const QString path = url.toLocalFile();
  // A path with a parent step could begin with a listed folder and still lead out of it, so the
  // prefix test below would not hold for it.
  if (path.isEmpty() || path.contains(QStringLiteral("/../"))) return false;
  for (const std::string& o : BridgeOrigins()) {
    const QString entry = QString::fromStdString(o);
    if (entry.startsWith(QStringLiteral("file:///")) && entry.endsWith('/') && path.startsWith(entry.mid(7)))
      return true;
  }
  return false;
}

// The top frame's page: an origin of the list, or a local page in a folder of it.
bool IsBridgePage(const QString& href) {
  const QUrl url(href);
  return url.isLocalFile() ? IsBridgeFile(url) : IsBridgeOrigin(CefOriginOf(href.toStdString()));
}

// A scheme outside this list makes OnNavigation refuse the load and ask the client whether the
// system shell may have the address.
bool IsKnownScheme(const QString& scheme) {
  static const QStringList known = {"http", "https", "file", "about", "data", "blob", "qrc", "chrome-error",
                                    "devtools", "chrome", "view-source"};
  return known.contains(scheme.toLower());
}

// Serves two kinds of frame. The browser's own main frame has an empty fixed address and reports
// the page's current one; frames made for a sub-frame or a failed load carry a fixed address and
// keep reporting it.
class FrameImpl : public CefFrame {
 public:
  FrameImpl(BrowserImpl* b, bool main, const CefString& url) : m_browser(b), m_main(main), m_url(url) {}
  bool IsValid() override;
  bool IsMain() override { return m_main; }
  CefString GetName() override { return {}; }
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  void LoadURL(const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) override;
  // Called by OnClosed on the main frame. A client may still hold the frame then; from here on
  // IsValid is false, GetBrowser gives null, and loads and scripts do nothing.
  void Forget() { m_browser = nullptr; }

 private:
  BrowserImpl* m_browser;  // null once the browser is gone
  bool m_main;
  CefString m_url;  // fixed address (sub-frames and snapshots); empty: the page's
  IMPLEMENT_REFCOUNTING(FrameImpl);
};

// The object the isolated script reaches through the web channel. Its invokable methods are called
// by name from that script, so renaming one means changing kIsolatedScript too.
class Bridge : public QObject {
  Q_OBJECT
 public:
  explicit Bridge(BrowserImpl* b) : m_browser(b) {}
  Q_INVOKABLE void call(const QString& href, const QString& origin, bool isMain, const QString& detail);
  // the page's focus moved into a field that takes text, or out of it
  Q_INVOKABLE void focus(bool editable);
  BrowserImpl* m_browser;
};

// The engine's page with its callbacks turned towards the browser. The back pointer is cleared
// when the browser closes; after that navigations are refused, new windows are not made and
// console messages are dropped.
class EnginePage : public QWebEnginePage {
  Q_OBJECT
 public:
  EnginePage(QWebEngineProfile* p, BrowserImpl* b) : QWebEnginePage(p), m_browser(b) {}
  BrowserImpl* m_browser;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                const QString& source) override;
};

// Tells the browser when its view (or a widget inside it) drew a new frame.
class ViewWatch : public QObject {
 public:
  explicit ViewWatch(BrowserImpl* b) : m_browser(b) {}
  bool eventFilter(QObject* o, QEvent* e) override;
  BrowserImpl* m_browser;
};

class BrowserImpl : public CefBrowser, public CefBrowserHost {
 public:
  BrowserImpl(int id, CefRefPtr<CefClient> client, bool popup) : m_id(id), m_client(std::move(client)), m_popup(popup) {}

  // ---- CefBrowser ----
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  CefRefPtr<CefFrame> GetMainFrame() override { return m_mainFrame; }
  int GetIdentifier() override { return m_id; }
  // Compares identifiers, which are not reused within the process, and a null argument is simply a
  // different browser.
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == m_id; }
  bool IsPopup() override { return m_popup; }
  bool IsLoading() override { return m_loading; }
  bool HasDocument() override { return m_page && !m_page->url().isEmpty(); }
  bool CanGoBack() override { return m_page && m_page->action(QWebEnginePage::Back)->isEnabled(); }
  bool CanGoForward() override { return m_page && m_page->action(QWebEnginePage::Forward)->isEnabled(); }
  void GoBack() override { Trigger(QWebEnginePage::Back); }
  void GoForward() override { Trigger(QWebEnginePage::Forward); }
  void Reload() override { Trigger(QWebEnginePage::Reload); }
  void ReloadIgnoreCache() override { Trigger(QWebEnginePage::ReloadAndBypassCache); }
  void StopLoad() override { Trigger(QWebEnginePage::Stop); }
  bool SendProcessMessage(cef_process_id_t target, CefRefPtr<CefProcessMessage> message) override {
    // Messages travel one way here, from the render side to the browser side. Any other target, a
    // null message or a closed browser gives false and nothing is posted.
    if (target != PID_BROWSER || !message || m_closed) return false;
    CefRefPtr<CefFrame> frame = m_mainFrame;
    // While a native function runs, the entered context names the frame that called it. It must be
    // looked up now: when the posted task runs, the context has been left. Outside such a call, or
    // in another browser's context, the main frame stands in.
    if (CefRefPtr<CefV8Context> c = CefV8Context::GetCurrentContext())
      if (c->GetBrowser() && c->GetBrowser()->GetIdentifier() == m_id && c->GetFrame()) frame = c->GetFrame();
    // The counted reference keeps the browser alive until the task has run. The browser may close
    // in between, so the task tests the closed flag and the client once more.
    CefRefPtr<BrowserImpl> self(this);
    // a message crosses to the browser side later, as between processes
    return CefPostTask(TID_UI, [self, frame, message] {
      if (!self->m_closed && self->m_client)
        self->m_client->OnProcessMessageReceived(self.get(), frame, PID_RENDERER, message);
    });
  }

  // ---- CefBrowserHost ----
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  CefRefPtr<CefClient> GetClient() override { return m_client; }
  HWND GetWindowHandle() override { return m_hWnd; }
  // Taking the focus away is not done here; false changes nothing. The window's WM_SETFOCUS then
  // carries the focus on to the page through OnFocus.
  void SetFocus(bool focus) override {
    if (focus && m_hWnd && ::IsWindow(m_hWnd)) ::SetFocus(m_hWnd);
  }
  void SetMouseCursorChangeDisabled(bool d) override { m_cursorDisabled = d; }
  bool IsMouseCursorChangeDisabled() override { return m_cursorDisabled; }
  // With a window, closing goes through DestroyWindow, whose WM_DESTROY calls OnClosed. A pop-up
  // that was refused has no window yet, so OnClosed is called directly. Both roads may meet, and
  // OnClosed runs its body once.
  void CloseBrowser(bool) override {
    if (m_hWnd && ::IsWindow(m_hWnd))
      ::DestroyWindow(m_hWnd);
    else
      OnClosed();
  }
  void ShowDevTools(const CefWindowInfo& info, CefRefPtr<CefClient> client, const CefBrowserSettings& settings,
                    const CefPoint&) override;

  // ---- the layer's side ----
  bool Make(const CefWindowInfo& info, const CefBrowserSettings& settings, EnginePage* page);
  void Load(const CefString& url) {
    if (m_page && !url.empty()) m_page->load(QUrl(Q(url)));
  }
  void Run(const CefString& code) {
    if (m_page) m_page->runJavaScript(Q(code), QWebEngineScript::MainWorld);
  }
  QUrl Url() const { return m_page ? m_page->url() : QUrl(); }
  void OnClosed();
  void OnPaint();
  void RecordTexts(HDC dc, const RECT& rc);
  void OnFrame() {
    // OnPaint grabs the view, and the grab makes the view paint again, which ViewWatch reports
    // here. Without this test each paint would ask for the next one without end.
    if (m_grabbing || !m_hWnd) return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (QtDrawnTextRecording()) ReadTexts();
  }
  // The page's visible texts, read after its frames while texts are recorded
  // (one read at a time, another after it when a frame came meanwhile); each
  // paint records them where they stand.
  struct PageText {
    std::u16string text;
    QRectF box;  // view pixels
    double height = 0;
    COLORREF color = 0;
    // Lets ReadTexts compare a new reading with the last one and leave the window alone when
    // nothing moved.
    bool operator==(const PageText&) const = default;
  };
  void ReadTexts(bool anew = false);
  std::vector<PageText> m_texts;
  bool m_readingTexts = false, m_readTextsAgain = false;
  // The number of the latest read. An answer that carries an older number belongs to a read that
  // was given up, and is dropped.
  unsigned m_textRead = 0;
  void MakeView();
  // The view shows (off the screen) once it has its drawing widget: a window
  // of the system made before that is made again for the drawing widget, and
  // that one is mapped on the screen.
  void ShowView(bool show) {
    // The wanted state is kept even when the view cannot show yet. ViewWatch calls again with it
    // once the view has a child, so the order of showing the window and getting the first frame
    // does not matter.
    m_viewShown = show;
    if (m_view) m_view->setVisible(show && m_view->focusProxy());
  }
  bool m_viewShown = false;
  QWidget* InputTarget() const;
  bool OnMouse(UINT msg, WPARAM wParam, LPARAM lParam);
  bool OnKey(UINT msg, WPARAM wParam);
  // Offers a key to the client's handler before OnKey gives it to the page; true means the page
  // does not get it. If the handler keeps the key-down of A, the WM_CHAR that follows is swallowed
  // without asking, and the key-up clears the flag and is offered in its own right.
  bool OnPreKey(UINT msg, WPARAM wParam, LPARAM lParam) {
    // the characters of a key-down the host took are not the page's
    if (msg == WM_CHAR && m_keptKeyDown) return true;
    m_keptKeyDown = false;
    CefRefPtr<CefKeyboardHandler> h = m_client ? m_client->GetKeyboardHandler() : nullptr;
    if (!h) return false;
    CefKeyEvent ev;
    ev.type = msg == WM_KEYDOWN ? KEYEVENT_RAWKEYDOWN : msg == WM_KEYUP ? KEYEVENT_KEYUP : KEYEVENT_CHAR;
    ev.windows_key_code = static_cast<int>(wParam);
    ev.native_key_code = static_cast<int>(lParam);
    if (msg == WM_CHAR) ev.character = static_cast<char16_t>(wParam);
    ev.focus_on_editable_field = OnEditableField() ? 1 : 0;
    // The window procedure gets only the parts of a message, so one is put together again for the
    // handler; its time and point are left zero.
    MSG m{m_hWnd, msg, wParam, lParam, 0, {}};
    bool shortcut = false;
    // The handler may close this browser. The reference keeps the object in being for the write to
    // the kept flag below.
    CefRefPtr<BrowserImpl> self(this);
    const bool kept = h->OnPreKeyEvent(this, ev, &m, &shortcut);
    if (kept && msg == WM_KEYDOWN) m_keptKeyDown = true;
    return kept;
  }
  bool m_keptKeyDown = false;
  // Whether the page's focus is in a field that takes text: as the page told
  // it (its own script, at each move of the focus: in order with the clicks
  // and keys the page had), else as the engine has it (its input method is on
  // there; it is told later, at the page's next frame).
  int m_pageEditable = -1;  // -1: the page told nothing since its load began
  bool OnEditableField() const {
    // What the page told wins over the engine's own state, because it arrives in step with the
    // input. At -1 the page has said nothing since its load began, and the input method attribute
    // of the drawing widget decides.
    if (m_pageEditable >= 0) return m_pageEditable == 1;
    QWidget* target = InputTarget();
    return target && target->testAttribute(Qt::WA_InputMethodEnabled);
  }
  void OnFocus(bool in);
  bool OnCursor();
  void OnContextMenu(int x, int y);
  void RefreshNativeScript();
  void OnLoading(const QWebEngineLoadingInfo& info);
  bool OnNavigation(const QUrl& url, bool isMainFrame);
  void OnPermission(const QUrl& origin, QWebEnginePage::Feature feature);
  void DispatchNative(const QString& name, const QJsonArray& args, CefRefPtr<CefFrame> frame);

  int m_id;
  CefRefPtr<CefClient> m_client;
  bool m_popup;
  HWND m_hWnd = nullptr;
  EnginePage* m_page = nullptr;
  QWebEngineView* m_view = nullptr;  // null without a QApplication
  ViewWatch* m_watch = nullptr;
  bool m_grabbing = false;
  char16_t m_highSurrogate = 0;
  QWebChannel* m_channel = nullptr;
  Bridge* m_bridge = nullptr;
  CefRefPtr<FrameImpl> m_mainFrame;
  bool m_loading = false;
  bool m_closed = false;
  // Set by Make once the window exists. OnClosed reads it, so that a client is not told of the
  // close of a browser it never heard of.
  bool m_made = false;  // had its window: its client hears of its close
  bool m_cursorDisabled = false;
  cef_color_t m_background = 0xFFFFFFFF;
  // A pop-up waits for its first address before its opener's client is
  // asked whether it may open.
  bool m_pendingPopup = false;
  // Counted, so the opener and its client are still there when the pop-up's first navigation asks
  // them. OnClosed drops it.
  CefRefPtr<BrowserImpl> m_opener;
  // The window functions the render side set on the global object, in order.
  std::vector<std::pair<QString, CefRefPtr<CefV8Handler>>> m_functions;
  // Holds the complete script last inserted, not just the origins. RefreshNativeScript compares
  // against it to tell whether anything changed.
  QString m_nativeScriptOrigins;

 private:
  void Trigger(QWebEnginePage::WebAction a) {
    if (m_page) m_page->triggerAction(a);
  }
  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

bool FrameImpl::IsValid() { return m_browser && !m_browser->m_closed; }
CefString FrameImpl::GetURL() {
  // A fixed address wins. Without one, only a main frame whose browser is still there has an
  // address to ask for; in the other cases the empty text is returned.
  if (!m_url.empty() || !m_main || !m_browser) return m_url;
  return C(m_browser->Url().toString());
}
CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return m_browser; }
void FrameImpl::LoadURL(const CefString& url) {
  if (m_main && IsValid()) m_browser->Load(url);
}
void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  if (m_main && IsValid()) m_browser->Run(code);
}

// ---- scripts ----

// The page's texts as a user sees them, with their boxes in the view (CSS
// pixels): a text node a line, shown ones only, clipped to the view, to the
// boxes that clip their content and to the frames of the page's own origin
// they stand in.
const char* const kPageTextScript = R"JS(
(function () {
  var out = [];
  function colour(c) {
    var m = /rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)/.exec(c || '');
    return m ? Math.round(+m[1]) | (Math.round(+m[2]) << 8) | (Math.round(+m[3]) << 16) : 0;
  }
  function add(text, box, cs, ox, oy, clip) {
    text = text.replace(/\s+/g, ' ').trim();
    if (!text) return;
    var l = Math.max(box.left + ox, clip[0]), t = Math.max(box.top + oy, clip[1]);
    var r = Math.min(box.right + ox, clip[2]), b = Math.min(box.bottom + oy, clip[3]);
    if (r <= l || b <= t) return;
    out.push([text, l, t, r, b, box.bottom - box.top, colour(cs.color)]);
  }
  function walk(doc, ox, oy, clip) {
    var root = doc.body || doc.documentElement;
    if (!root || clip[2] <= clip[0] || clip[3] <= clip[1]) return;
    var view = doc.defaultView, range = doc.createRange(), clips = new Map();
    // the part of the frame an element's content shows in: its boxes that clip their overflow
    function clipOf(el) {
      if (!el || el === doc.body || el === doc.documentElement) return clip;
      if (clips.has(el)) return clips.get(el);
      var c = clipOf(el.parentElement), cs = view.getComputedStyle(el);
      if (cs.overflowX !== 'visible' || cs.overflowY !== 'visible') {
        var b = el.getBoundingClientRect(), l = ox + b.left + el.clientLeft, t = oy + b.top + el.clientTop;
        c = [Math.max(c[0], l), Math.max(c[1], t), Math.min(c[2], l + el.clientWidth), Math.min(c[3], t + el.clientHeight)];
      }
      clips.set(el, c);
      return c;
    }
    var w = doc.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (var n = w.nextNode(); n; n = w.nextNode()) {
      var s = n.nodeValue;
      if (!s || !/\S/.test(s)) continue;
      var el = n.parentElement;
      if (!el || /^(SCRIPT|STYLE|NOSCRIPT|TEMPLATE|TITLE|OPTION)$/.test(el.tagName)) continue;
      var cs = view.getComputedStyle(el);
      if (cs.visibility !== 'visible' || +cs.opacity === 0) continue;
      range.selectNodeContents(n);
      var rects = range.getClientRects(), shown = clipOf(el);
      if (!rects.length || shown[2] <= shown[0] || shown[3] <= shown[1]) continue;
      if (rects.length === 1) { add(s, rects[0], cs, ox, oy, shown); continue; }
      // a text over several lines: a text each line
      var line = '', box = null;
      for (var i = 0; i < s.length; ++i) {
        var len = (s.charCodeAt(i) & 0xFC00) === 0xD800 && i + 1 < s.length ? 2 : 1;
        range.setStart(n, i);
        range.setEnd(n, i + len);
        var c = range.getBoundingClientRect(), ch = s.substr(i, len);
        i += len - 1;
        if (c.width === 0 && c.height === 0) { line += ch; continue; }
        if (box && (c.top >= box.bottom - 1 || c.bottom <= box.top + 1)) {
          add(line, box, cs, ox, oy, shown);
          line = '';
          box = null;
        }
        line += ch;
        box = box ? { left: Math.min(box.left, c.left), top: Math.min(box.top, c.top),
                      right: Math.max(box.right, c.right), bottom: Math.max(box.bottom, c.bottom) }
                  : { left: c.left, top: c.top, right: c.right, bottom: c.bottom };
      }
      if (box) add(line, box, cs, ox, oy, shown);
    }
    var frames = doc.querySelectorAll('iframe, frame');
    for (var k = 0; k < frames.length; ++k) {
      var f = frames[k], d = null;
      try { d = f.contentDocument; } catch (e) {}
      if (!d) continue;
      var fb = f.getBoundingClientRect(), fx = ox + fb.left + f.clientLeft, fy = oy + fb.top + f.clientTop;
      walk(d, fx, fy, [Math.max(clip[0], fx), Math.max(clip[1], fy),
                       Math.min(clip[2], fx + f.clientWidth), Math.min(clip[3], fy + f.clientHeight)]);
    }
  }
  walk(document, 0, 0, [0, 0, window.innerWidth, window.innerHeight]);
  return JSON.stringify(out);
})()
)JS";

// Runs behind the channel library's code in one script, and the semicolon at its start separates
// the two. The top frame opens the channel and sub-frames post to it. Calls made before the
// channel is open wait in a queue and are sent in order, while of the focus reports just the last
// is kept, as older ones no longer matter.
const char* const kIsolatedScript = R"JS(
;(function () {
  // whether the focus is in a field that takes text, told as it moves
  function editable(e) {
    if (!e || e.disabled || e.readOnly) return false;
    if (e.isContentEditable || e.tagName === 'TEXTAREA') return true;
    return e.tagName === 'INPUT' && ['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range',
                                     'reset', 'submit'].indexOf((e.type || '').toLowerCase()) < 0;
  }
  function watchFocus(tell) {
    document.addEventListener('focusin', function (e) { tell(editable(e.target)); }, true);
    document.addEventListener('focusout', function () { tell(false); }, true);
  }
  if (window !== window.top) {
    document.addEventListener('qterm-native', function (e) {
      if (typeof e.detail === 'string') window.top.postMessage({ qtermNative: e.detail }, '*');
    });
    watchFocus(function (v) { window.top.postMessage({ qtermFocus: v }, '*'); });
    return;
  }
  var queue = [], bridge = null, focus = null;
  function go(href, origin, main, detail) {
    if (bridge) bridge.call(href, origin, main, detail); else queue.push([href, origin, main, detail]);
  }
  function tell(v) {
    if (bridge) bridge.focus(v); else focus = v;
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.qtermBridge;
    if (focus !== null) bridge.focus(focus);
    queue.forEach(function (q) { bridge.call(q[0], q[1], q[2], q[3]); });
    queue = [];
  });
  watchFocus(tell);
  document.addEventListener('qterm-native', function (e) {
    if (typeof e.detail === 'string') go(location.href, location.origin, true, e.detail);
  });
  window.addEventListener('message', function (e) {
    if (e.source === window || !e.data) return;
    if (typeof e.data.qtermNative === 'string') go('', e.origin, false, e.data.qtermNative);
    if (typeof e.data.qtermFocus === 'boolean') tell(e.data.qtermFocus);
  });
})();
)JS";

// Builds the main-world script. In each frame it first checks the frame's own address against the
// list and returns early if it is not there. A call f("x", 3, null) is sent as
// {"n":"f","a":[{"t":"s","v":"x"},{"t":"n","v":3},{"t":"l"}]}, which ValueOf reads back. Objects
// and functions send only their kind, not their content.
QString NativeScript(const std::vector<std::string>& origins, const QStringList& functions,
                     const std::vector<Extension>& extensions) {
  QJsonArray o, f;
  for (const std::string& s : origins) o.append(QString::fromStdString(s));
  for (const QString& s : functions) f.append(s);
  // Both lists are filled in by a single arg call, so a percent sign and digit inside an origin or
  // a name is not taken for a placeholder. JSON text is valid script, which also takes care of
  // quoting.
  QString js = QStringLiteral(R"JS(
;(function () {
  var origins = %1;
  if (location.protocol === 'file:') {
    var path = decodeURIComponent(location.pathname);
    if (location.host || !origins.some(function (o) {
      return o.lastIndexOf('file:///', 0) === 0 && o.charAt(o.length - 1) === '/' && path.lastIndexOf(o.substring(7), 0) === 0;
    })) return;
  } else if (location.origin === 'null' || origins.indexOf(location.origin) < 0) return;
  function enc(v) {
    var t = typeof v;
    if (t === 'string') return { t: 's', v: v };
    if (t === 'number') return { t: 'n', v: v };
    if (t === 'boolean') return { t: 'b', v: v };
    if (t === 'undefined') return { t: 'u' };
    if (v === null) return { t: 'l' };
    if (t === 'function') return { t: 'f' };
    return { t: 'o' };
  }
  function send(name, args) {
    var list = [];
    for (var i = 0; i < args.length; ++i) list.push(enc(args[i]));
    document.dispatchEvent(new CustomEvent('qterm-native', { detail: JSON.stringify({ n: name, a: list }) }));
  }
  Object.defineProperty(window, '__qtermNative', { value: send });
  %2.forEach(function (n) { window[n] = function () { send(n, arguments); }; });
})();
)JS")
                   .arg(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)),
                        QString::fromUtf8(QJsonDocument(f).toJson(QJsonDocument::Compact)));
  // In a frame that returned early the native sender was never defined, so the extension code is
  // skipped there. The code runs inside a block: its var names reach the window, but let and const
  // stay within the braces.
  for (const Extension& e : extensions) js += "\nif (window.__qtermNative) {\n" + e.code + "\n}\n";
  return js;
}

// Injection at document creation puts the code ahead of the page's own scripts, which may call the
// functions at once. It runs in sub-frames as well; each script sorts out for itself what to do
// there.
QWebEngineScript MakeScript(const QString& name, const QString& code, quint32 world) {
  QWebEngineScript s;
  s.setName(name);
  s.setSourceCode(code);
  s.setWorldId(world);
  s.setInjectionPoint(QWebEngineScript::DocumentCreation);
  s.setRunsOnSubFrames(true);
  return s;
}

void BrowserImpl::RefreshNativeScript() {
  // Without a render application there is nobody to answer native calls, so pages get no
  // functions.
  if (!m_page || !E().renderApp) return;
  const std::vector<std::string> origins = BridgeOrigins();
  QStringList functions;
  for (const auto& f : m_functions) functions << f.first;
  const QString code = NativeScript(origins, functions, E().extensions);
  // Called at each main-frame navigation, mostly with the same result. Comparing the generated
  // text covers a change of origins, functions or extensions alike and avoids replacing the script
  // for nothing.
  if (code == m_nativeScriptOrigins) return;
  m_nativeScriptOrigins = code;
  QWebEngineScriptCollection& scripts = m_page->scripts();
  // The old script must go before the new one is added; otherwise both would run in the next
  // document, and the old list of origins would still count.
  for (const QWebEngineScript& s : scripts.find("qterm-native")) scripts.remove(s);
  scripts.insert(MakeScript("qterm-native", code, QWebEngineScript::MainWorld));
}

// ---- the browser window ----

constexpr char16_t kClassName[] = u"QtermBrowserWindow";

LRESULT CALLBACK BrowserWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window enters the map only after CreateWindowExW has returned. Messages sent during
  // creation find no browser here and get the default treatment, so each case below has to allow
  // for null.
  auto it = E().windows.find(hWnd);
  BrowserImpl* b = it == E().windows.end() ? nullptr : it->second;
  switch (msg) {
    // OnPaint covers the whole client area with the page or the background colour, so erasing
    // first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      if (b) {
        b->OnPaint();
        return 0;
      }
      break;
    case WM_SIZE:
      // The view follows the window's size. A minimised or empty window reports 0, and the view is
      // then kept at one pixel so that it has an area to draw.
      if (b && b->m_view) b->m_view->resize(std::max(1, int(LOWORD(lParam))), std::max(1, int(HIWORD(lParam))));
      break;
    case WM_SHOWWINDOW:
      if (b) b->ShowView(wParam != 0);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (b) b->OnFocus(msg == WM_SETFOCUS);
      return 0;
    case WM_GETDLGCODE:
      // the page takes every key, as a browser of its own would
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_SETCURSOR:
      if (b && LOWORD(lParam) == HTCLIENT && b->OnCursor()) return TRUE;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (b && b->OnMouse(msg, wParam, lParam)) return 0;
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      // The order matters: the host's handler is asked first, and OnKey runs only when that did
      // not keep the key. If neither takes it, the default procedure does.
      if (b && (b->OnPreKey(msg, wParam, lParam) || b->OnKey(msg, wParam))) return 0;
      break;
    case WM_CONTEXTMENU:
      if (b) {
        // The macros keep the sign, so a point on a monitor left of the main one stays negative,
        // and the pair -1, -1 that marks a menu asked for by keyboard survives.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        b->OnContextMenu(pt.x, pt.y);
        return 0;
      }
      break;
    case WM_DESTROY:
      if (b) {
        // The map entry and the handle go before OnClosed. A client that reacts to OnBeforeClose
        // by closing again then finds no window, and DestroyWindow is not called a second time.
        E().windows.erase(hWnd);
        b->m_hWnd = nullptr;
        b->OnClosed();
      }
      break;
    default: break;
  }
  return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

void RegisterWindowClass() {
  if (E().classRegistered) return;
  WNDCLASSW wc{};
  // With this style the second press of a double click comes as a DBLCLK message. OnMouse treats
  // it as an ordinary press, since the engine counts clicks itself.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = BrowserWndProc;
  wc.lpszClassName = kClassName;
  ::RegisterClassW(&wc);
  E().classRegistered = true;
}

// Copies the hidden view's current picture into the window, or fills it with the background colour
// while there is none. BeginPaint and EndPaint run in both cases; without them the area would stay
// invalid and WM_PAINT would keep coming.
void BrowserImpl::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  QImage frame;
  if (m_view && m_view->isVisible()) {
    m_grabbing = true;  // the grab paints the view again: no new frame
    // RGB32 gives four bytes a pixel, so rows need no padding, and its layout is the one a 32-bit
    // BI_RGB bitmap expects. The picture may be larger or smaller than the client area;
    // StretchDIBits fits it.
    frame = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    m_grabbing = false;
  }
  if (!frame.isNull()) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = frame.width();
    // A negative height marks the rows as running from the top down, as QImage stores them. A
    // positive one would show the page upside down.
    bi.bmiHeader.biHeight = -frame.height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    ::StretchDIBits(dc, 0, 0, rc.right, rc.bottom, 0, 0, frame.width(), frame.height(), frame.constBits(), &bi,
                    DIB_RGB_COLORS, SRCCOPY);
    RecordTexts(dc, rc);
  } else {
    const cef_color_t c = m_background;
    // The colour is kept as ARGB while RGB wants its parts apart: 0xFF102030 gives red 0x10, green
    // 0x20, blue 0x30. The alpha part is not used.
    HBRUSH brush = ::CreateSolidBrush(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    ::FillRect(dc, &rc, brush);
    ::DeleteObject(brush);
  }
  ::EndPaint(m_hWnd, &ps);
}

void BrowserImpl::RecordTexts(HDC dc, const RECT& rc) {
  // The sizes are tested because they are divisors just below.
  if (!QtDrawnTextRecording() || !m_view || m_view->width() <= 0 || m_view->height() <= 0) return;
  // Texts are kept in view pixels and recorded in window pixels. With a view 800 wide and a client
  // area of 1000 the factor is 1.25, and a left edge at 100 is recorded at 125.
  const double sx = double(rc.right) / m_view->width(), sy = double(rc.bottom) / m_view->height();
  for (const PageText& t : m_texts) {
    const RECT r{LONG(std::lround(t.box.left() * sx)), LONG(std::lround(t.box.top() * sy)),
                 LONG(std::lround(t.box.right() * sx)), LONG(std::lround(t.box.bottom() * sy))};
    QtRecordShownText(dc, r, t.text.data(), int(t.text.size()), int(std::lround(t.height * sy)), t.color);
  }
}

// Starts a read of the page's visible texts; the answer comes later in the callback. While one is
// under way a further request only sets a flag, so many frames in a row cost one extra read at
// most. With anew set, the running read is given up and a new one starts at once.
void BrowserImpl::ReadTexts(bool anew) {
  if (!m_page || m_closed) return;
  // a read the page dropped (it went on to another document) is not waited for
  if (m_readingTexts && !anew) {
    m_readTextsAgain = true;
    return;
  }
  m_readingTexts = true;
  m_readTextsAgain = false;
  // If read 4 is still open when a new one starts as 5, a late answer to 4 no longer matches
  // m_textRead and changes nothing, not even the reading flag that now belongs to 5.
  const unsigned read = ++m_textRead;
  CefRefPtr<BrowserImpl> self(this);
  // In the application world the script has its own globals, so a page that redefines JSON or Math
  // does not disturb it.
  m_page->runJavaScript(QString::fromUtf8(kPageTextScript), QWebEngineScript::ApplicationWorld,
                        [self, read](const QVariant& v) {
                          if (self->m_closed || read != self->m_textRead) return;
                          self->m_readingTexts = false;
                          std::vector<PageText> texts;
                          // The script measures in CSS pixels and the view in zoomed ones: at a
                          // zoom of 1.5 an edge at 200 lies at 300. The page may be gone by now,
                          // and then 1 is used.
                          const double zoom = self->m_page ? self->m_page->zoomFactor() : 1.0;
                          for (const QJsonValue& e : QJsonDocument::fromJson(v.toString().toUtf8()).array()) {
                            const QJsonArray a = e.toArray();
                            // The script writes seven values a text: the string, four edges, the
                            // unclipped height and the colour. A shorter entry is skipped rather
                            // than read as zeros.
                            if (a.size() < 7) continue;
                            PageText t;
                            const QString text = a[0].toString();
                            t.text.assign(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
                            t.box = QRectF(QPointF(a[1].toDouble() * zoom, a[2].toDouble() * zoom),
                                           QPointF(a[3].toDouble() * zoom, a[4].toDouble() * zoom));
                            t.height = a[5].toDouble() * zoom;
                            // The script has already packed the colour with red in the low byte,
                            // which is the order of a COLORREF.
                            t.color = COLORREF(a[6].toInt());
                            texts.push_back(std::move(t));
                          }
                          // The texts are recorded during a paint, so a changed set needs one even
                          // if the pixels stay the same. An unchanged set asks for none.
                          if (texts != self->m_texts) {
                            self->m_texts = std::move(texts);
                            if (self->m_hWnd) ::InvalidateRect(self->m_hWnd, nullptr, FALSE);
                          }
                          // A frame came while this read was under way, so its texts may already
                          // be out of date; one more read catches up.
                          if (self->m_readTextsAgain) self->ReadTexts();
                        });
}

// Watches the view and its descendants without taking anything from them: the result of the base
// class is returned, so events go on to their receivers.
bool ViewWatch::eventFilter(QObject* o, QEvent* e) {
  switch (e->type()) {
    case QEvent::ChildAdded:
      // the view makes its drawing widget when the page gets its first frame
      if (QObject* c = static_cast<QChildEvent*>(e)->child()) c->installEventFilter(this);
      // The call is queued because ChildAdded is sent while the child is still being built, before
      // the view can name it as its focus proxy. The captured reference keeps the browser until
      // then, and the call is dropped if the view is deleted first.
      if (m_browser && o == m_browser->m_view)
        QMetaObject::invokeMethod(
            o, [b = CefRefPtr<BrowserImpl>(m_browser)] { if (!b->m_closed) b->ShowView(b->m_viewShown); },
            Qt::QueuedConnection);
      break;
    case QEvent::Paint:
    case QEvent::UpdateRequest:
      if (m_browser) m_browser->OnFrame();
      break;
    default: break;
  }
  return QObject::eventFilter(o, e);
}

void BrowserImpl::MakeView() {
  // Widgets need a QApplication. Under a plain QGuiApplication the view stays null, input is not
  // taken and OnPaint shows the background colour.
  if (m_view || !m_page || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  m_view = new QWebEngineView();
  // For Qt the view counts as visible, so the engine lays out and draws the page, but no window of
  // it reaches the screen.
  m_view->setAttribute(Qt::WA_DontShowOnScreen);
  m_view->setContextMenuPolicy(Qt::NoContextMenu);  // the window's WM_CONTEXTMENU has the menu
  m_watch = new ViewWatch(this);
  m_view->installEventFilter(m_watch);
  m_view->setPage(m_page);
  // Children that setPage has already made sent their ChildAdded before or during this setup, so
  // the filter is put on them directly.
  for (QObject* c : m_view->children()) c->installEventFilter(m_watch);
  RECT rc{};
  ::GetClientRect(m_hWnd, &rc);
  m_view->resize(std::max<int>(1, rc.right), std::max<int>(1, rc.bottom));
  // A window created visible may have had its WM_SHOWWINDOW before it was in the window map, so
  // the current style is read instead of waiting for a message.
  ShowView((::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0);
}

// The engine draws and takes input in an inner widget that the view names as its focus proxy.
// Until that exists, events go to the view itself.
QWidget* BrowserImpl::InputTarget() const {
  if (!m_view) return nullptr;
  QWidget* w = m_view->focusProxy();
  return w ? w : m_view;
}

Qt::KeyboardModifiers KeyModifiers() {
  Qt::KeyboardModifiers m;
  // A negative result means the high bit is set, which is the key being down; the low bit is the
  // toggle state and does not count here.
  if (::GetKeyState(VK_SHIFT) < 0) m |= Qt::ShiftModifier;
  if (::GetKeyState(VK_CONTROL) < 0) m |= Qt::ControlModifier;
  if (::GetKeyState(VK_MENU) < 0) m |= Qt::AltModifier;
  return m;
}

// Turns a mouse message into a Qt event for the drawing widget and sends it at once. False, when
// there is no view, leaves the message to the default procedure.
bool BrowserImpl::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  QWidget* target = InputTarget();
  if (!target) return false;
  // In both systems the button state is the one after the event: a left press has its own bit set,
  // a left release no longer has it. The bits can therefore be carried over as they are.
  Qt::MouseButtons buttons;
  if (wParam & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (wParam & MK_MBUTTON) buttons |= Qt::MiddleButton;
  if (wParam & MK_RBUTTON) buttons |= Qt::RightButton;
  Qt::KeyboardModifiers mods = KeyModifiers();
  // The message time is a signed 32-bit value. Going through the unsigned type keeps a large tick
  // count positive: -1 becomes 4294967295, where a direct cast would fill the upper half with
  // ones.
  const auto time = static_cast<quint64>(static_cast<ULONG>(::GetMessageTime()));
  if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) {
    // Wheel messages carry screen coordinates, the other mouse messages client ones, so the
    // conversion here runs in the opposite direction to the one further down.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen coordinates
    const POINT screen = pt;
    ::ScreenToClient(m_hWnd, &pt);
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Both systems count 120 a notch. A positive horizontal delta means right in Windows and left
    // in Qt, hence the sign: 120 becomes (-120, 0). The vertical direction agrees.
    const QPoint angle = msg == WM_MOUSEWHEEL ? QPoint(0, delta) : QPoint(-delta, 0);
    QWheelEvent ev(QPointF(pt.x, pt.y), QPointF(screen.x, screen.y), QPoint(), angle, buttons, mods, Qt::NoScrollPhase,
                   false);
    ev.setTimestamp(time);
    QCoreApplication::sendEvent(target, &ev);
    return true;
  }
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  POINT screen = pt;
  ::ClientToScreen(m_hWnd, &screen);
  Qt::MouseButton button = Qt::NoButton;
  QEvent::Type type = QEvent::MouseMove;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: button = Qt::LeftButton; type = QEvent::MouseButtonPress; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: button = Qt::MiddleButton; type = QEvent::MouseButtonPress; break;
    case WM_LBUTTONUP: button = Qt::LeftButton; type = QEvent::MouseButtonRelease; break;
    case WM_MBUTTONUP: button = Qt::MiddleButton; type = QEvent::MouseButtonRelease; break;
    default: break;
  }
  if (type == QEvent::MouseButtonPress) {
    // A press gives the window the keyboard focus before the page sees the press, so the page
    // already has the focus when it handles the click.
    if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
    ::SetCapture(m_hWnd);  // a drag that leaves the window stays with the page
  } else if (type == QEvent::MouseButtonRelease && !buttons && ::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
  }
  // the engine counts clicks itself from the presses' times
  QMouseEvent ev(type, QPointF(pt.x, pt.y), QPointF(screen.x, screen.y), button, buttons, mods);
  ev.setTimestamp(time);
  QCoreApplication::sendEvent(target, &ev);
  return true;
}

int QtKeyOf(UINT vk) {
  static const std::pair<UINT, int> keys[] = {
      {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},       {VK_RETURN, Qt::Key_Return},
      {VK_ESCAPE, Qt::Key_Escape},  {VK_PRIOR, Qt::Key_PageUp},  {VK_NEXT, Qt::Key_PageDown},
      {VK_END, Qt::Key_End},        {VK_HOME, Qt::Key_Home},     {VK_LEFT, Qt::Key_Left},
      {VK_UP, Qt::Key_Up},          {VK_RIGHT, Qt::Key_Right},   {VK_DOWN, Qt::Key_Down},
      {VK_INSERT, Qt::Key_Insert},  {VK_DELETE, Qt::Key_Delete},
  };
  for (const auto& [v, k] : keys)
    if (v == vk) return k;
  // The function keys run without gaps in both numberings, so the distance from F1 can be carried
  // over: VK_F5 is 4 above VK_F1 and gives Qt::Key_F5.
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  // Zero stands for a key without an entry. Letters and digits end here; OnKey leaves their text
  // to WM_CHAR.
  return 0;
}

// Keys reach the page on two roads. Typed characters come from WM_CHAR and are sent as a press and
// a release together; named keys and Control with a letter come from the key-down and key-up
// messages. A key on neither road returns false, so that a letter is not entered twice.
bool BrowserImpl::OnKey(UINT msg, WPARAM wParam) {
  QWidget* target = InputTarget();
  if (!target) return false;
  const Qt::KeyboardModifiers mods = KeyModifiers();
  if (msg == WM_CHAR) {
    // characters come as typed (keys, input methods); control characters
    // were keys of their own
    const auto ch = static_cast<char16_t>(wParam);
    // Control alone makes a shortcut, which the key-down road has sent. Control with Alt is how
    // AltGr arrives, and it types characters such as @ on some keyboards, so that pair passes.
    if (ch < 0x20 || ch == 0x7F || (mods & Qt::ControlModifier && !(mods & Qt::AltModifier))) return true;
    // A character beyond 0xFFFF comes as two messages: for U+1F600 first 0xD83D, which waits here,
    // then 0xDE00, which is joined to it so that the page gets both in one text.
    if (ch >= 0xD800 && ch < 0xDC00) {
      m_highSurrogate = ch;
      return true;
    }
    QString text;
    if (ch >= 0xDC00 && ch < 0xE000 && m_highSurrogate) text.append(QChar(m_highSurrogate));
    // Cleared after any character that is not a high half, so a half left waiting cannot be joined
    // to a later one.
    m_highSurrogate = 0;
    text.append(QChar(ch));
    // Qt numbers its ASCII keys by the upper-case character, so a gives 0x41, which is Qt::Key_A.
    // Beyond ASCII the key is 0 and the text alone carries the character.
    const int key = ch < 0x7F ? QChar(ch).toUpper().unicode() : 0;
    // Shift is taken out because the text already shows its effect: an upper-case A arrives as
    // that letter.
    QKeyEvent press(QEvent::KeyPress, key, mods & ~Qt::ShiftModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods & ~Qt::ShiftModifier, text);
    QCoreApplication::sendEvent(target, &release);
    return true;
  }
  int key = QtKeyOf(static_cast<UINT>(wParam));
  // shortcuts of the page (copy, paste, select all...)
  if (!key && (mods & Qt::ControlModifier) && wParam >= 'A' && wParam <= 'Z') key = Qt::Key_A + int(wParam - 'A');
  if (!key) return false;
  QString text;
  // The system also sends these three keys as WM_CHAR 13, 9 and 8, which the test for control
  // characters above drops. Their text is therefore supplied here, once.
  if (key == Qt::Key_Return) text = QStringLiteral("\r");
  if (key == Qt::Key_Tab) text = QStringLiteral("\t");
  if (key == Qt::Key_Backspace) text = QString(QChar(8));
  QKeyEvent ev(msg == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(target, &ev);
  return true;
}

void BrowserImpl::OnFocus(bool in) {
  // A key-down kept before the focus moved must not swallow the first character typed after it
  // comes back.
  m_keptKeyDown = false;
  QWidget* target = InputTarget();
  if (!target) return;
  QFocusEvent ev(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(target, &ev);
}

// Shows the shape the engine has set on its drawing widget. False, when the host has switched
// cursor changes off or there is no view, lets the default procedure set the cursor; shapes not
// listed give the arrow.
bool BrowserImpl::OnCursor() {
  QWidget* target = InputTarget();
  if (!target || m_cursorDisabled) return false;
  LPCWSTR id = IDC_ARROW;
  switch (target->cursor().shape()) {
    case Qt::PointingHandCursor: id = IDC_HAND; break;
    case Qt::IBeamCursor: id = IDC_IBEAM; break;
    case Qt::WaitCursor: id = IDC_WAIT; break;
    case Qt::CrossCursor: id = IDC_CROSS; break;
    case Qt::SizeHorCursor: id = IDC_SIZEWE; break;
    case Qt::SizeVerCursor: id = IDC_SIZENS; break;
    default: break;
  }
  ::SetCursor(::LoadCursorW(nullptr, id));
  return true;
}

// Builds the window, then the page and its scripts, then the view. CreateBrowser and ShowDevTools
// pass no page and one is made here; a pop-up brings the page that createWindow gave the engine.
// False means no window could be made, and nothing else has been set up then.
bool BrowserImpl::Make(const CefWindowInfo& info, const CefBrowserSettings& settings, EnginePage* page) {
  RegisterWindowClass();
  const RECT& r = info.rect;
  const bool child = info.parent_window && (info.style & WS_CHILD);
  const DWORD style = info.style ? info.style : (WS_CHILD | WS_VISIBLE);
  // The rectangle is used for a child window. A pop-up from OnNavigation has no parent, so the
  // system chooses its place and it is 800 by 600.
  m_hWnd = ::CreateWindowExW(0, kClassName, info.window_name.c_str(), style, child ? r.left : CW_USEDEFAULT,
                             child ? r.top : CW_USEDEFAULT, child ? r.right - r.left : 800,
                             child ? r.bottom - r.top : 600, info.parent_window, nullptr, nullptr, nullptr);
  if (!m_hWnd) return false;
  // the page takes every key first, as a browser of its own would
  ::QtSetOwnKeysWindow(m_hWnd, TRUE);
  m_made = true;
  // From here on the window procedure finds the browser, although page and view do not exist yet;
  // that is why its cases and the methods they call test for null.
  E().windows[m_hWnd] = this;
  // The browser's own colour comes first, then the layer's, then opaque white. Zero counts as not
  // set, so a fully transparent black cannot be chosen.
  m_background = settings.background_color ? settings.background_color
                                           : (E().settings.background_color ? E().settings.background_color
                                                                            : 0xFFFFFFFF);
  m_mainFrame = new FrameImpl(this, true, CefString());
  m_page = page ? page : new EnginePage(E().profile, this);
  m_page->m_browser = this;
  // Set before anything is loaded, so the page shows this colour rather than the engine's own
  // until its first content arrives.
  m_page->setBackgroundColor(QColor::fromRgba(m_background));
  QWebEngineSettings* s = m_page->settings();
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  // unknown schemes come to acceptNavigationRequest, which asks the client
  s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
  m_bridge = new Bridge(this);
  m_channel = new QWebChannel(m_page);
  // The name must be the one kIsolatedScript looks up in channel.objects, and the world set below
  // must be the one that script runs in; otherwise calls from the page reach nobody.
  m_channel->registerObject("qtermBridge", m_bridge);
  m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
  // The channel library comes first in the text because kIsolatedScript uses its QWebChannel class
  // at once.
  m_page->scripts().insert(MakeScript("qterm-isolated", E().channelJs + kIsolatedScript,
                                      QWebEngineScript::ApplicationWorld));
  // The page is also the context object of these connections. OnClosed relies on that: it
  // disconnects exactly this sender and receiver, and the plain this in the lambdas is not used
  // after that.
  QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_page,
                   [this](const QWebEngineLoadingInfo& i) { OnLoading(i); });
  QObject::connect(m_page, &QWebEnginePage::urlChanged, m_page, [this](const QUrl& u) {
    if (auto h = m_client ? m_client->GetDisplayHandler() : nullptr) h->OnAddressChange(this, m_mainFrame, C(u.toString()));
  });
  QObject::connect(m_page, &QWebEnginePage::titleChanged, m_page, [this](const QString& t) {
    if (auto h = m_client ? m_client->GetDisplayHandler() : nullptr) h->OnTitleChange(this, C(t));
  });
  QObject::connect(m_page, &QWebEnginePage::featurePermissionRequested, m_page,
                   [this](const QUrl& o, QWebEnginePage::Feature f) { OnPermission(o, f); });
  // the render side defines its functions for this browser's pages
  if (E().renderApp)
    if (auto rh = E().renderApp->GetRenderProcessHandler()) {
      // The render side hears of the browser before its context, as its handler may need to know
      // the browser when it defines functions for it.
      rh->OnBrowserCreated(this);
      CefRefPtr<CefV8Context> context = CefV8Context::Create(this, m_mainFrame);
      rh->OnContextCreated(this, m_mainFrame, context);
      // What the handler set on the global object is read back here. Functions with a handler are
      // kept by name; plain values are not passed on to pages.
      CefRefPtr<CefV8Value> global = context->GetGlobal();
      for (const CefString& key : global->GetKeys()) {
        CefRefPtr<CefV8Value> v = global->GetValue(key);
        if (v && v->IsFunction() && v->GetFunctionHandler()) m_functions.emplace_back(Q(key), v->GetFunctionHandler());
      }
    }
  // Follows the collection of the functions, whose names go into the script, and precedes the
  // first load, so that the first document has them already.
  RefreshNativeScript();
  MakeView();
  return true;
}

// Takes the browser apart in a fixed order: the client and the render side are told first, while
// the page and frame still exist, then view, page and bridge go, and the references are dropped
// last.
void BrowserImpl::OnClosed() {
  if (m_closed) return;
  // Set before any handler is called. A handler that closes the browser again comes back to the
  // test above and returns.
  m_closed = true;
  CefRefPtr<BrowserImpl> self(this);  // alive to the end of this call
  // a pop-up refused before it had a window was never a browser of the client
  if (m_client && m_made)
    if (auto h = m_client->GetLifeSpanHandler()) h->OnBeforeClose(this);
  if (E().renderApp && m_made)
    if (auto rh = E().renderApp->GetRenderProcessHandler()) rh->OnBrowserDestroyed(this);
  if (m_view) {
    // the view goes before its page
    m_watch->m_browser = nullptr;
    delete m_view;
    m_view = nullptr;
    delete m_watch;
    m_watch = nullptr;
  }
  if (m_page) {
    // the page may still report while it goes: nothing reaches this browser
    QObject::disconnect(m_page, nullptr, m_page, nullptr);
    m_page->m_browser = nullptr;
    m_page->deleteLater();  // the channel and bridge go with it
    m_page = nullptr;
  }
  // The bridge has no parent object, so it has to be deleted here. Its browser is cleared at once,
  // since a call may still arrive through the channel before the deferred delete.
  if (m_bridge) {
    m_bridge->m_browser = nullptr;
    m_bridge->deleteLater();
    m_bridge = nullptr;
  }
  if (m_mainFrame) m_mainFrame->Forget();
  // Client, opener and handlers may themselves hold references to this browser. Letting go of them
  // breaks such rings, which would otherwise keep both sides alive.
  m_functions.clear();
  m_opener = nullptr;
  m_client = nullptr;
  // The map's reference is dropped later, as callers further up may still be using the browser or
  // walking the map. The task captures the number rather than the object, and erasing a number
  // already gone does nothing.
  CefPostTask(TID_UI, [id = m_id] { E().browsers.erase(id); });
}

void BrowserImpl::OnLoading(const QWebEngineLoadingInfo& i) {
  // The load handler may close the browser in any of the calls below; the reference keeps the
  // object valid until the method returns.
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefLoadHandler> h = m_client ? m_client->GetLoadHandler() : nullptr;
  switch (i.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      m_loading = true;
      // The new document's script has not spoken yet, and the last report was about the old one.
      m_pageEditable = -1;
      if (h) {
        h->OnLoadingStateChange(this, true, CanGoBack(), CanGoForward());
        h->OnLoadStart(this, m_mainFrame);
      }
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      m_loading = false;
      // A read begun in the previous document may never be answered, so the method starts afresh
      // instead of waiting for it.
      if (QtDrawnTextRecording()) ReadTexts(true);
      if (h) {
        // An HTTP status is passed on where the engine gives one. Other successful loads, such as
        // a local file, count as 200.
        h->OnLoadEnd(this, m_mainFrame, i.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? i.errorCode() : 200);
        h->OnLoadingStateChange(this, false, CanGoBack(), CanGoForward());
      }
      return;
    default: break;
  }
  m_loading = false;
  if (!h) return;
  if (i.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
    h->OnLoadEnd(this, m_mainFrame, i.errorCode());  // an error page of the server is a page
  } else {
    int code = i.errorCode();
    // Maps the engine's codes to the layer's negative ones. A stopped load or a code of 0 becomes
    // ERR_ABORTED, another positive code ERR_FAILED, and a network code such as -105 passes
    // unchanged.
    if (i.status() == QWebEngineLoadingInfo::LoadStoppedStatus || code == 0) code = ERR_ABORTED;
    if (code > 0) code = ERR_FAILED;
    // The failed address goes into a frame of its own, because the main frame reports the page's
    // address, which can still be that of the page before.
    CefRefPtr<CefFrame> failed = new FrameImpl(this, true, C(i.url().toString()));
    h->OnLoadError(this, failed, static_cast<cef_errorcode_t>(code), C(i.errorString()), C(i.url().toString()));
  }
  // A client that closed the browser in the calls above has been dropped by OnClosed, and then it
  // is not told of a further state.
  if (m_client) h->OnLoadingStateChange(this, false, CanGoBack(), CanGoForward());
}

// Decides whether the engine may go to an address; true lets it. A waiting pop-up is settled
// first, then unknown schemes are turned away, then the client may cancel, and last the native
// functions are brought up to date for a main-frame document.
bool BrowserImpl::OnNavigation(const QUrl& url, bool isMainFrame) {
  CefRefPtr<BrowserImpl> self(this);
  const CefString address = C(url.toString());
  if (m_pendingPopup) {
    // Cleared first, so the question is put once, for the first address. Later navigations of the
    // same page take the ordinary way.
    m_pendingPopup = false;
    bool open = m_opener && !m_opener->m_closed;
    if (open)
      if (auto h = m_opener->m_client ? m_opener->m_client->GetLifeSpanHandler() : nullptr) {
        CefWindowInfo info;
        CefRefPtr<CefClient> client = m_client;
        CefBrowserSettings settings;
        bool noScript = false;
        open = !h->OnBeforePopup(m_opener.get(), m_opener->m_mainFrame, address, CefString(), WOD_NEW_POPUP, false,
                                 CefPopupFeatures(), info, client, settings, &noScript);
      }
    if (!open) {
      // The close is posted because the engine is still inside this call of the page. There is no
      // window, so the client hears neither of a creation nor of a close.
      CefPostTask(TID_UI, [self] { self->CloseBrowser(true); });
      return false;
    }
    CefWindowInfo info;
    info.SetAsPopup(nullptr, CefString());
    // The page the engine is already loading into is handed over as an argument; Make stores it
    // again after wiring it up.
    EnginePage* page = m_page;
    m_page = nullptr;
    if (!Make(info, CefBrowserSettings(), page)) return false;
    // The client learns of the pop-up only now, when it has a window and a page, and before it is
    // asked about the navigation itself.
    if (auto h = m_client ? m_client->GetLifeSpanHandler() : nullptr) h->OnAfterCreated(this);
  }
  if (!IsKnownScheme(url.scheme())) {
    // Starts as false, so without a request handler, or with one that leaves it alone, the address
    // does not go to the shell. The navigation is refused either way and reported as a failed
    // load.
    bool allow = false;
    if (auto h = m_client ? m_client->GetRequestHandler() : nullptr) h->OnProtocolExecution(this, address, allow);
    if (allow) ::ShellExecuteW(nullptr, u"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (auto h = m_client ? m_client->GetLoadHandler() : nullptr) {
      CefRefPtr<CefFrame> failed = new FrameImpl(this, isMainFrame, address);
      h->OnLoadError(this, failed, ERR_UNKNOWN_URL_SCHEME, CefString("net::ERR_UNKNOWN_URL_SCHEME"), address);
    }
    return false;
  }
  if (auto h = m_client ? m_client->GetRequestHandler() : nullptr) {
    // A sub-frame gets a frame object made for this call, carrying the address it wants to go to;
    // the main frame is the lasting one and still reports the page's address.
    CefRefPtr<CefFrame> frame = isMainFrame ? CefRefPtr<CefFrame>(m_mainFrame)
                                            : CefRefPtr<CefFrame>(new FrameImpl(this, false, address));
    if (h->OnBeforeBrowse(this, frame, CefRequest::Create(address), false)) return false;
  }
  // Done after the client agreed and before the new document is created, so that document already
  // gets the current list of origins.
  if (isMainFrame) RefreshNativeScript();
  // The client may have closed the browser while it was asked; then the load must not go on.
  return !m_closed;
}

class GeolocationCallbackImpl : public CefGeolocationCallback {
 public:
  // The page is held by a guarded pointer that turns null when the page is deleted, since a client
  // may keep this callback longer than the page lives.
  GeolocationCallbackImpl(QPointer<QWebEnginePage> p, QUrl o) : m_page(std::move(p)), m_origin(std::move(o)) {}
  void Continue(bool allow) override {
    // The first answer counts; later ones, and those for a page already gone, do nothing.
    if (m_done || !m_page) return;
    m_done = true;
    m_page->setFeaturePermission(m_origin, QWebEnginePage::Geolocation,
                                 allow ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
  }
  bool m_done = false;

 private:
  QPointer<QWebEnginePage> m_page;
  QUrl m_origin;
  IMPLEMENT_REFCOUNTING(GeolocationCallbackImpl);
};

void BrowserImpl::OnPermission(const QUrl& origin, QWebEnginePage::Feature feature) {
  // One counter for the browsers together, so a number names a single request in the whole
  // process. The first is 1.
  static int s_requests = 0;
  if (feature == QWebEnginePage::Geolocation && m_client)
    if (auto h = m_client->GetGeolocationHandler()) {
      CefRefPtr<GeolocationCallbackImpl> cb = new GeolocationCallbackImpl(m_page, origin);
      if (h->OnRequestGeolocationPermission(this, C(origin.toString()), ++s_requests, cb)) return;
      // The client declined, so the request is denied at once. If it had answered through the
      // callback all the same, that answer stands, as a second Continue has no effect.
      cb->Continue(false);
      return;
    }
  // Other features, and geolocation without a handler, are denied. The engine waits for an answer
  // to each request, so a refusal has to be given too.
  if (m_page) m_page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
}

void BrowserImpl::ShowDevTools(const CefWindowInfo& info, CefRefPtr<CefClient> client, const CefBrowserSettings& settings,
                               const CefPoint&) {
  // The inspector is a browser of its own, with a window made by Make and a number from the same
  // counter. It is tied to the inspected page after Make, because its page does not exist before
  // that.
  if (!m_page || !E().profile) return;
  CefRefPtr<BrowserImpl> tools = new BrowserImpl(E().nextId++, client, true);
  E().browsers[tools->m_id] = tools;
  if (!tools->Make(info, settings, nullptr)) return;
  m_page->setDevToolsPage(tools->m_page);
  if (auto h = client ? client->GetLifeSpanHandler() : nullptr) h->OnAfterCreated(tools.get());
}

void BrowserImpl::OnContextMenu(int x, int y) {
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefMenuModel> model = CefMenuModel::Create();
  model->AddItem(MENU_ID_BACK, "Back");
  model->AddItem(MENU_ID_FORWARD, "Forward");
  model->AddSeparator();
  model->AddItem(MENU_ID_PRINT, "Print...");
  model->AddItem(MENU_ID_VIEW_SOURCE, "View Source");
  POINT client{x, y};
  // The point -1, -1 comes from the keyboard and names no place on the screen, so it is passed to
  // the client as it is. Real points are turned from screen to window coordinates.
  if (x != -1 || y != -1) ::ScreenToClient(m_hWnd, &client);
  CefRefPtr<CefContextMenuParams> params =
      CefContextMenuParams::Create(CM_TYPEFLAG_PAGE, client.x, client.y, C(Url().toString()));
  CefRefPtr<CefContextMenuHandler> h = m_client ? m_client->GetContextMenuHandler() : nullptr;
  // The client may change the model here. If it empties it, no menu is shown; if its
  // RunContextMenu then returns true, it has shown one itself and the system menu below is not
  // built.
  if (h) h->OnBeforeContextMenu(this, m_mainFrame, params, model);
  if (model->GetCount() == 0) return;
  if (h && h->RunContextMenu(this, m_mainFrame, params, model)) return;
  HMENU menu = ::CreatePopupMenu();
  for (int i = 0; i < model->GetCount(); ++i) {
    if (model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR)
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else
      ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(model->GetCommandIdAt(i)), model->GetLabelAt(i).c_str());
  }
  POINT screen{x, y};
  // With TPM_RETURNCMD the chosen number comes back as the result instead of being sent as a
  // command message. Messages are handled while the menu is open, so the browser may have closed
  // meanwhile; hence the test of the closed flag below.
  const int id = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, 0, m_hWnd, nullptr);
  ::DestroyMenu(menu);
  if (id <= 0 || m_closed) {
    if (h) h->OnContextMenuDismissed(this, m_mainFrame);
    return;
  }
  // The client has the first say on the chosen number, its own entries included. The switch below
  // carries out the commands it leaves.
  if (h && h->OnContextMenuCommand(this, m_mainFrame, params, id, 0)) return;
  switch (id) {
    case MENU_ID_BACK: GoBack(); break;
    case MENU_ID_FORWARD: GoForward(); break;
    case MENU_ID_RELOAD: Reload(); break;
    case MENU_ID_RELOAD_NOCACHE: ReloadIgnoreCache(); break;
    case MENU_ID_STOPLOAD: StopLoad(); break;
    case MENU_ID_UNDO: Trigger(QWebEnginePage::Undo); break;
    case MENU_ID_REDO: Trigger(QWebEnginePage::Redo); break;
    case MENU_ID_CUT: Trigger(QWebEnginePage::Cut); break;
    case MENU_ID_COPY: Trigger(QWebEnginePage::Copy); break;
    case MENU_ID_PASTE: Trigger(QWebEnginePage::Paste); break;
    case MENU_ID_SELECT_ALL: Trigger(QWebEnginePage::SelectAll); break;
    default: break;
  }
}

// ---- native calls ----

CefRefPtr<CefV8Value> ValueOf(const QJsonObject& o) {
  // The reverse of enc in NativeScript. Script has a single kind of number, so a whole one such as
  // 3 becomes an int value and 2.5 a double. An object arrives empty and a function without a
  // handler, and an unknown kind gives undefined.
  const QString t = o.value("t").toString();
  const QJsonValue v = o.value("v");
  if (t == "s") return CefV8Value::CreateString(C(v.toString()));
  if (t == "b") return CefV8Value::CreateBool(v.toBool());
  if (t == "n") {
    const double d = v.toDouble();
    if (d == static_cast<double>(static_cast<int32_t>(d)) && d >= -2147483648.0 && d <= 2147483647.0)
      return CefV8Value::CreateInt(static_cast<int32_t>(d));
    return CefV8Value::CreateDouble(d);
  }
  if (t == "l") return CefV8Value::CreateNull();
  if (t == "o") return CefV8Value::CreateObject();
  if (t == "f") return CefV8Value::CreateFunction(CefString(), nullptr);
  return CefV8Value::CreateUndefined();
}

void BrowserImpl::DispatchNative(const QString& name, const QJsonArray& args, CefRefPtr<CefFrame> frame) {
  CefRefPtr<CefV8Handler> handler;
  // A function set on the global object wins over an extension's of the same name. Among
  // extensions the search runs to the end, so the one registered last answers.
  for (const auto& f : m_functions)
    if (f.first == name) handler = f.second;
  if (!handler)
    for (const Extension& e : E().extensions)
      if (e.natives.contains(name)) handler = e.handler;
  if (!handler) return;
  CefV8ValueList list;
  // At most 64 arguments are passed on; those after them are dropped without a message.
  const int n = std::min<int>(static_cast<int>(args.size()), 64);
  for (int i = 0; i < n; ++i) list.push_back(ValueOf(args.at(i).toObject()));
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefV8Context> context = CefV8Context::Create(this, frame);
  // Filled by the handler and then let go. The script side sent its call as an event and does not
  // wait, so a native function gives the page no result.
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  // Between Enter and Exit this context is the current one, which lets SendProcessMessage find the
  // calling frame when the handler sends a message.
  context->Enter();
  handler->Execute(C(name), context->GetGlobal(), list, retval, exception);
  context->Exit();
}

void Bridge::call(const QString& href, const QString& origin, bool isMain, const QString& detail) {
  BrowserImpl* b = m_browser;
  // The call text may have up to 1048576 UTF-16 units. The size is tested before parsing, so a
  // huge text costs no more than this comparison.
  if (!b || b->m_closed || detail.size() > 1 << 20) return;
  // the frame's real origin: the top frame's address, a sub-frame's origin as
  // the engine stamped its message
  const std::string frameOrigin = isMain ? CefOriginOf(href.toStdString()) : origin.toStdString();
  // A top frame is judged by its address, so a local page in a listed folder passes. A sub-frame
  // has only its origin to show; for local files that names no folder, and it is refused.
  if (isMain ? !IsBridgePage(href) : !IsBridgeOrigin(frameOrigin)) return;
  // The address the script reported must agree with the page the engine shows now. A call still on
  // its way when the page has moved to another site is dropped here.
  if (isMain && CefOriginOf(b->Url().toString().toStdString()) != frameOrigin) return;
  const QJsonDocument doc = QJsonDocument::fromJson(detail.toUtf8());
  if (!doc.isObject()) return;
  const QString name = doc.object().value("n").toString();
  // The main frame is the lasting object. A sub-frame gets a new one whose fixed address is its
  // origin, as nothing more is known of it.
  CefRefPtr<CefFrame> frame = isMain ? CefRefPtr<CefFrame>(b->m_mainFrame)
                                     : CefRefPtr<CefFrame>(new FrameImpl(b, false, CefString(frameOrigin)));
  b->DispatchNative(name, doc.object().value("a").toArray(), frame);
}

void Bridge::focus(bool editable) {
  if (m_browser && !m_browser->m_closed) m_browser->m_pageEditable = editable ? 1 : 0;
}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  return m_browser ? m_browser->OnNavigation(url, isMainFrame) : false;
}

QWebEnginePage* EnginePage::createWindow(WebWindowType) {
  // A null result tells the engine that no window is opened.
  if (!m_browser || m_browser->m_closed || !E().profile) return nullptr;
  // The target address is not known yet, so the client cannot be asked here. The pop-up starts
  // without a window, shares its opener's client, and is settled by the first OnNavigation of its
  // page.
  CefRefPtr<BrowserImpl> popup = new BrowserImpl(E().nextId++, m_browser->m_client, true);
  popup->m_pendingPopup = true;
  popup->m_opener = m_browser;
  popup->m_page = new EnginePage(E().profile, popup.get());
  // The map's reference keeps the pop-up alive after this call, as its page holds only a plain
  // pointer to it.
  E().browsers[popup->m_id] = popup;
  return popup->m_page;
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                          const QString& source) {
  if (m_browser && m_browser->m_client)
    if (auto h = m_browser->m_client->GetDisplayHandler()) h->OnConsoleMessage(m_browser, C(message), C(source), line);
}

// ---- downloads ----

class DownloadItemImpl : public CefDownloadItem {
 public:
  // The values are copied out at once, so an item kept by a client does not depend on the engine's
  // request. The byte count is the one known at the start.
  explicit DownloadItemImpl(QWebEngineDownloadRequest* d)
      : m_url(C(d->url().toString())), m_name(C(d->suggestedFileName())), m_total(d->totalBytes()) {}
  CefString GetURL() override { return m_url; }
  CefString GetSuggestedFileName() override { return m_name; }
  int64_t GetTotalBytes() override { return m_total; }

 private:
  CefString m_url, m_name;
  int64_t m_total;
  IMPLEMENT_REFCOUNTING(DownloadItemImpl);
};

// Merely notes the answer. OnDownload reads it as soon as OnBeforeDownload has returned, so
// Continue has to be called within that handler; a later call changes nothing.
class DownloadCallbackImpl : public CefBeforeDownloadCallback {
 public:
  void Continue(const CefString& path, bool) override {
    m_path = path;
    m_continued = true;
  }
  CefString m_path;
  bool m_continued = false;
  IMPLEMENT_REFCOUNTING(DownloadCallbackImpl);
};

void OnDownload(QWebEngineDownloadRequest* d) {
  BrowserImpl* b = nullptr;
  // The request names its page, and the browser that shows the page has the client to ask. If that
  // browser has closed, none is found and the download is cancelled.
  for (auto& [id, browser] : E().browsers)
    if (browser->m_page && d->page() == browser->m_page) b = browser.get();
  CefRefPtr<CefDownloadHandler> h = b && b->m_client ? b->m_client->GetDownloadHandler() : nullptr;
  if (!h) {
    d->cancel();
    return;
  }
  CefRefPtr<CefDownloadItem> item = new DownloadItemImpl(d);
  CefRefPtr<DownloadCallbackImpl> cb = new DownloadCallbackImpl();
  h->OnBeforeDownload(b, item, item->GetSuggestedFileName(), cb);
  const std::string path = cb->m_path.ToString();
  const size_t slash = path.find_last_of('/');
  // A usable path has a folder and a name. From /home/user/a.pdf come /home/user and a.pdf; the
  // bare name a.pdf and the folder /home/user/ both cancel the download.
  if (!cb->m_continued || path.empty() || slash == std::string::npos || slash + 1 == path.size()) {
    d->cancel();
    return;
  }
  d->setDownloadDirectory(QString::fromStdString(path.substr(0, slash)));
  d->setDownloadFileName(QString::fromStdString(path.substr(slash + 1)));
  // The lambda holds browser and item for as long as the request exists, which can be longer than
  // the browser is open. After a close the client is null and the end of the download is not
  // reported.
  CefRefPtr<BrowserImpl> keep(b);
  QObject::connect(d, &QWebEngineDownloadRequest::isFinishedChanged, d, [keep, item] {
    if (keep->m_client)
      if (auto dh = keep->m_client->GetDownloadHandler()) dh->OnDownloadUpdated(keep.get(), item);
  });
  // Folder and name have to be set before this call, which starts the transfer; a request not
  // accepted is not carried out.
  d->accept();
}

void EnsureProfile() {
  // Called at each start of the layer. CefShutdown deletes the profile and sets it to null, so a
  // later start makes a new one.
  if (E().profile) return;
  E().profile = new QWebEngineProfile();  // off the record: nothing is kept on disk
  E().profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  QObject::connect(E().profile, &QWebEngineProfile::downloadRequested, E().profile, &OnDownload);
  QFile f(":/qtwebchannel/qwebchannel.js");
  if (f.open(QIODevice::ReadOnly)) E().channelJs = QString::fromUtf8(f.readAll());
}

// Turns "native function Send(a, b);" into a function of the same name and parameters that returns
// window.__qtermNative("Send",arguments), and collects the name. The closing semicolon is part of
// the pattern, and the text between declarations is copied unchanged.
QString RewriteNatives(const QString& code, QStringList& natives) {
  static const QRegularExpression re(R"(native\s+function\s+([A-Za-z_$][\w$]*)\s*\(([^)]*)\)\s*;)");
  QString out;
  qsizetype last = 0;
  for (auto it = re.globalMatch(code); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += code.mid(last, m.capturedStart() - last);
    natives << m.captured(1);
    out += QStringLiteral("function %1(%2){return window.__qtermNative(\"%1\",arguments);}")
               .arg(m.captured(1), m.captured(2));
    last = m.capturedEnd();
  }
  // The text after the last declaration, or the whole code when it declares nothing native.
  out += code.mid(last);
  return out;
}

}  // namespace

// ---- the layer's functions ----

// Page views are widgets: the layer makes the process's application through
// this (a QApplication) whenever this library is part of the process.
extern "C" __attribute__((visibility("default"))) QGuiApplication* QtermMakeApplication(int& argc, char** argv) {
  // Qt reads this attribute when the application object is built, so it has to be set first. The
  // web engine needs the shared contexts to bring its drawing into widgets.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // QApplication keeps the reference to argc and the array, so the caller must let both live as
  // long as the application.
  return new QApplication(argc, argv);
}

bool CefRegisterExtension(const CefString&, const CefString& javascript_code, CefRefPtr<CefV8Handler> handler) {
  Extension e;
  e.code = RewriteNatives(Q(javascript_code), e.natives);
  e.handler = handler;
  // Appended without a look at earlier entries. Pages pick the code up when RefreshNativeScript
  // next builds their script; a document that is already open does not change.
  E().extensions.push_back(std::move(e));
  return true;
}

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void*) {
  std::string type;
  bool found = false;
  // Starts behind the program's name and also stops at a null entry. If the switch is given twice,
  // the last one counts.
  for (int i = 1; i < args.argc && args.argv && args.argv[i]; ++i) {
    const std::string a = args.argv[i];
    if (a.rfind("--type=", 0) == 0) {
      type = a.substr(7);
      found = true;
    }
  }
  if (!found) return -1;
  if (type == "renderer" && application) {
    E().renderApp = application;
    // The application is taken over at each call, but its OnWebKitInitialized runs once in the
    // process, so extensions registered there do not pile up.
    if (!E().webKitInitialized) {
      E().webKitInitialized = true;
      if (auto rh = application->GetRenderProcessHandler()) rh->OnWebKitInitialized();
    }
  }
  return 0;
}

// Starts the layer in an order that matters: engine switches and attributes first, then the
// application object and the profile, then the render side, and the client's OnContextInitialized
// last.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application, void*) {
  Engine& e = E();
  if (e.initialized) return false;
  e.settings = settings;
  e.app = application;
  CefRefPtr<CefCommandLine> line = CefCommandLine::GetGlobalCommandLine();
  // The program's arguments are read in before the application is asked, so it sees them and can
  // add to them. The empty process type stands for the browser process.
  line->InitFromArgv(args.argc, args.argv);
  if (application) application->OnBeforeCommandLineProcessing(CefString(), line);
  // the switches the engine knows; plug-in switches are never passed on
  static const char* const kPassed[] = {"no-proxy-server", "proxy-server", "proxy-bypass-list", "process-per-site",
                                        "disable-gpu", "disable-gpu-compositing", "single-process"};
  std::string flags;
  // Flags already in the environment are kept, and the layer's are added behind them.
  if (const char* old = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = old;
  for (const auto& [name, value] : line->GetSwitches()) {
    const std::string n = name.ToString();
    if (std::find(std::begin(kPassed), std::end(kPassed), n) == std::end(kPassed)) continue;
    // A single process needs the setting as well as the switch; the switch alone is passed over.
    if (n == "single-process" && !settings.single_process) continue;
    // Puts a space between flags and an equals sign before a value: a switch without a value and
    // proxy-server with value direct give "--no-proxy-server --proxy-server=direct".
    flags += (flags.empty() ? "--" : " --") + n + (value.empty() ? "" : "=" + value.ToString());
  }
  if (!flags.empty()) setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  // the engine cannot sandbox a process of the super-user; everyone else keeps it
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  // the engine's start-up report (its parameters, its graphics) is not the program's to log;
  // QT_LOGGING_RULES still turns it on
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  // Useful only before the application exists; if the program has made one already, the attribute
  // was its own to set.
  if (!QCoreApplication::instance()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qtui::EnsureGuiApp();
  EnsureProfile();
  // the render side: the sub-process program, a plug-in beside the program
  std::u16string sub = settings.browser_subprocess_path.ToString16();
  // Of the configured path the file name alone counts, whichever separator it uses. For
  // bin\webhost.exe this leaves webhost.exe, which the next line turns into webhost.dll.
  if (const size_t sep = sub.find_last_of(u"\\/"); sep != std::u16string::npos) sub = sub.substr(sep + 1);
  if (sub.size() > 4 && sub.compare(sub.size() - 4, 4, u".exe") == 0) sub = sub.substr(0, sub.size() - 4) + u".dll";
  if (!sub.empty())
    if (HMODULE m = ::LoadLibraryW(sub.c_str()))
      if (auto entry = reinterpret_cast<int (*)(int, char**)>(::GetProcAddress(m, "QtermSubprocessMain"))) {
        // The entry takes writable strings, which literals are not, and static storage lets it
        // keep the pointers after it has returned.
        static char arg0[] = "webhost";
        static char arg1[] = "--type=renderer";
        static char* argv[] = {arg0, arg1, nullptr};
        entry(2, argv);
      }
  // Set before OnContextInitialized, where an application typically creates its first browser:
  // CreateBrowser refuses while the flag is false.
  e.initialized = true;
  if (application)
    if (auto bh = application->GetBrowserProcessHandler()) bh->OnContextInitialized();
  return true;
}

bool CefIsInitialized() { return E().initialized; }

// Undoes the start: browsers first, then their pages, then the profile they use. A call while the
// layer is not running does nothing.
void CefShutdown() {
  Engine& e = E();
  if (!e.initialized) return;
  // Closing runs client code that may change the map, so the loop goes over a copy. Its references
  // also keep the browsers alive until the end of this function.
  std::vector<CefRefPtr<BrowserImpl>> all;
  for (auto& [id, b] : e.browsers) all.push_back(b);
  for (auto& b : all) b->CloseBrowser(true);
  e.browsers.clear();
  // OnClosed only marked the pages for deletion. The deferred deletes are carried out here,
  // because a profile must outlive its pages and no message loop may follow to do it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // the profile goes after its pages and before the application: one left to the
  // process's end meets an engine already torn down
  if (e.profile) {
    delete e.profile;
    e.profile = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The render application and the extensions stay registered, so a later start finds them again.
  e.initialized = false;
  e.app = nullptr;
}

void CefEnableHighDPISupport() {}

bool CefCurrentlyOn(cef_thread_id_t) {
  // Before the application object exists there is no UI thread to be on, and the answer is false.
  return QCoreApplication::instance() && QCoreApplication::instance()->thread() == QThread::currentThread();
}

bool CefPostTask(cef_thread_id_t, std::function<void()> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !task) return false;
  // Queued even when the caller is on the UI thread: the task runs from the message loop and never
  // inside this call. That is what lets code here post work that must wait until its callers are
  // done.
  return QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void CefSetBridgeOrigins(std::function<std::vector<std::string>()> source) { E().originSource = std::move(source); }

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                                   const CefBrowserSettings& settings, void*) {
  Engine& e = E();
  if (!e.initialized || !windowInfo.parent_window || !::IsWindow(windowInfo.parent_window)) return false;
  CefRefPtr<BrowserImpl> b = new BrowserImpl(e.nextId++, client, false);
  // Entered in the map before anything is built, so the browser is there for CefShutdown to close
  // even if its task has not run yet.
  e.browsers[b->m_id] = b;
  return CefPostTask(TID_UI, [b, windowInfo, settings, url] {
    // The layer may have stopped or the parent window gone between the request and this task, so
    // both are tested again. On failure the browser leaves the map and the client is not told.
    if (!E().initialized || !::IsWindow(windowInfo.parent_window) || !b->Make(windowInfo, settings, nullptr)) {
      E().browsers.erase(b->m_id);
      return;
    }
    // the first address goes first: a load the client asks for once told replaces it
    b->Load(url.empty() ? CefString("about:blank") : url);
    // Read from the browser rather than captured on its own; it is null when CreateBrowser was
    // given no client.
    if (b->m_client)
      if (auto h = b->m_client->GetLifeSpanHandler()) h->OnAfterCreated(b.get());
  });
}

#include "BrowserEngine.moc"
