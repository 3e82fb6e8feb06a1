/*
 * Answers the callbacks of a host window's embedded browser: page messages, context menus, keys,
 * downloads, popups, load results and permission questions. The first browser created becomes the
 * main one, kept with its id under m_lock; later popups go into a list. The host window learns of
 * a created browser and a loaded page through WM_COMMAND messages, while requests that concern the
 * program go to the native-call dispatcher or the main window. In the callbacks that return bool,
 * true means handled or cancelled here and false leaves the browser's default.
 */
#include "ClientHandler.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "AfxWin.h"
#include "IoViewBase.h"
#include "Library.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "NativeCallDispatcher.h"
#include "WebUrl.h"

namespace {

// The address is cut to 300 characters so that a long one cannot push the question and the buttons
// off the screen. Any result but IDYES counts as a refusal.
bool UserConfirmsExternal(const CefString& url) {
  CString text;
  text.Format(u"网页要打开外部程序:\n%s\n\n是否允许?", CString(url.c_str()).Left(300).GetString());
  return ::MessageBoxW(nullptr, text.GetString(), u"提示", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Null before the application object exists or while it has no main window, so callers test the
// result and then its handle.
CWnd* MainWindow() {
  CWinApp* app = AfxGetApp();
  return app ? app->GetMainWnd() : nullptr;
}

// The user's documents folder, made when missing; empty when there is none.
std::string DocumentsFolder() {
  std::string dir;
  // A set but empty variable counts as missing: with XDG_DOCUMENTS_DIR="" and HOME=/home/u the
  // result is /home/u/Documents.
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d) dir = d;
  else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/Documents";
  if (dir.empty()) return dir;
  std::error_code ec;
  // The error code is not looked at, because the directory test below decides alone: it covers a
  // folder that was already there as well as one that could not be made.
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec) ? dir : std::string();
}

// rfind with start 0 can match only at the very beginning, so the rest of the text is not
// searched. The comparison is case-sensitive.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The view a page shows in (a web view of a page), or null.
CIoViewBase* HostView(HWND hHost) {
  // The walk starts at the host window itself and goes up through its parents. FromHandlePermanent
  // makes no temporary wrapper, so a window without its own CWnd object is just passed over.
  for (HWND h = hHost; h; h = ::GetParent(h))
    if (auto* v = DYNAMIC_DOWNCAST(CIoViewBase, CWnd::FromHandlePermanent(h))) return v;
  return nullptr;
}

}  // namespace

// The question is a replaceable function; with a null pointer OnProtocolExecution refuses every
// address.
bool (*ClientHandler::s_pfnConfirmExternal)(const CefString& url) = &UserConfirmsExternal;

// The two switches are read once per handler, from the process-wide command line.
ClientHandler::ClientHandler(HWND hHostWnd) : m_hHostWnd(hHostWnd) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::GetGlobalCommandLine();
  m_bShowDevTools = line->HasSwitch("show-devtools");
  m_bCursorChangeDisabled = line->HasSwitch("mouse-cursor-change-disabled");
}

// Returns a counted reference copied under the lock, so the browser object lives on for the caller
// even if OnBeforeClose clears the member meanwhile.
CefRefPtr<CefBrowser> ClientHandler::GetMainBrowser() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_mainBrowser;
}

int ClientHandler::GetMainBrowserId() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_iMainBrowserId;
}

// This handler is also the client of the tools window, so that browser's callbacks arrive here
// too; they are told from the main browser's by its id.
void ClientHandler::OpenDevTools(CefRefPtr<CefBrowser> browser, const CefPoint& point) {
  if (!browser) return;
  CefWindowInfo info;
  info.SetAsPopup(browser->GetHost()->GetWindowHandle(), "DevTools");
  browser->GetHost()->ShowDevTools(info, this, CefBrowserSettings(), point);
}

// A message without arguments is left unhandled. "OnlineIme" returns false even after its text was
// delivered, and "TradeLogin" is claimed without any action here.
bool ClientHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                             cef_process_id_t, CefRefPtr<CefProcessMessage> message) {
  const std::string name = message->GetName().ToString();
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // the calling frame's own address: the bridge answers trusted pages only
  const std::string page = frame ? frame->GetURL().ToString() : std::string();
  if (name == "executeNative" || name == "callNativeCallback") {
    if (args->GetSize() == 0) return false;
    // Exceptions of a native call stop here, so none unwinds into the browser layer that made the
    // callback; the message still counts as handled.
    try {
      CNativeCallDispatcher::Instance().HandleNativeCall(args->GetString(0).ToString(), browser->GetIdentifier(), page);
    } catch (...) {
    }
    return true;
  }
  if (name == "OnlineIme") {
    if (args->GetSize() == 0 || !CNativeCallDispatcher::Instance().IsTrustedAddress(page)) return false;
    if (CWnd* main = MainWindow(); main && main->GetSafeHwnd()) {
      // The message carries a bare pointer into this local string. That works because SendMessage
      // returns only after the receiver is done; a posted message would arrive with the string
      // already gone.
      const CefString text = args->GetString(0);
      ::SendMessageW(main->GetSafeHwnd(), kMsgOnlineIme, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return false;
  }
  return name == "TradeLogin";
}

void ClientHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                        CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) {
  const int flags = params->GetTypeFlags();
  // A click that is neither on the page nor in a frame keeps the default menu, without the entries
  // added further down.
  if (!(flags & (CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME))) return;
  if (flags & CM_TYPEFLAG_PAGE) {
    model->SetLabel(MENU_ID_VIEW_SOURCE, u"查看源代码");
    model->SetLabel(MENU_ID_PRINT, u"打印");
    model->SetLabel(MENU_ID_RELOAD, u"刷新");
    model->SetLabel(MENU_ID_RELOAD_NOCACHE, u"强制刷新");
    model->SetLabel(MENU_ID_STOPLOAD, u"停止加载");
    // When the click is also in an editable field, the block for such fields runs later and
    // replaces this label.
    model->SetLabel(MENU_ID_REDO, u"重复");
    model->Remove(MENU_ID_BACK);
    model->Remove(MENU_ID_FORWARD);
    model->Remove(MENU_ID_VIEW_SOURCE);
    if (model->GetCount() > 0) model->AddSeparator();
    // 26503 is this handler's own reload command, carried out in OnContextMenuCommand; the
    // built-in entries keep their own ids and are left to the browser there.
    model->AddItem(26503, u"刷新");
  }
  if (flags & CM_TYPEFLAG_EDITABLE) {
    model->SetLabel(MENU_ID_UNDO, u"撤销");
    model->SetLabel(MENU_ID_REDO, u"重做");
    model->SetLabel(MENU_ID_CUT, u"剪切");
    model->SetLabel(MENU_ID_COPY, u"复制");
    model->SetLabel(MENU_ID_PASTE, u"粘贴");
    model->SetLabel(MENU_ID_DELETE, u"删除");
    model->SetLabel(MENU_ID_SELECT_ALL, u"全选");
  }
  if (m_bShowDevTools) model->AddItem(26500, u"&Show DevTools");
  // a page filling a view: the view's content can be closed from it
  if (CIoViewBase* view = HostView(m_hHostWnd); view && !view->IsSplitLocked()) {
    if (model->GetCount() > 0) model->AddSeparator();
    model->AddItem(34013, u"关闭内容");
  }
}

bool ClientHandler::OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                         int command_id, int) {
  if (command_id == 26500) {
    OpenDevTools(browser, CefPoint());
    return true;
  }
  if (command_id == 34013) {
    // The view is looked up again instead of being remembered from the menu's opening, since the
    // host may have left it by now.
    if (CIoViewBase* view = HostView(m_hHostWnd)) view->PostLayoutCommand(34013);
    return true;
  }
  if (command_id != 26503) return false;
  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  CWebUrl url(CString(main ? main->GetURL().c_str() : u""));
  // Both parameters must be present for the address to be rewritten. With roomid=5 and no question
  // the page is simply reloaded; with both, they are emptied first and the new address is loaded,
  // so the reload does not repeat them.
  if (url.GetParam(u"roomid").IsEmpty() || url.GetParam(u"question").IsEmpty()) {
    browser->Reload();
    return true;
  }
  url.SetParam(u"roomid", u"");
  url.SetParam(u"question", u"");
  if (main) main->LoadURL(CefString(std::u16string(url.GetUrl().GetString())));
  return true;
}

// Reduces a suggested name to one plain file name: what follows the last slash or backslash,
// without control characters and colons, then without trailing spaces and dots. For example
// "a/b:c.txt. " becomes "b:c.txt. ", then "bc.txt. " and finally "bc.txt"; ".." is trimmed to
// nothing and becomes "download".
std::u16string ClientHandler::SafeDownloadName(const std::u16string& suggested) {
  std::u16string name = suggested;
  if (const size_t sep = name.find_last_of(u"/\\"); sep != std::u16string::npos) name = name.substr(sep + 1);
  std::u16string out;
  for (char16_t c : name)
    if (c >= 0x20 && c != 0x7F && c != u':') out += c;
  while (!out.empty() && (out.back() == u' ' || out.back() == u'.')) out.pop_back();
  if (out.empty() || out == u"." || out == u"..") out = u"download";
  // The end is kept rather than the beginning, so that the extension survives the cut.
  if (out.size() > 200) out = out.substr(out.size() - 200);
  return out;
}

void ClientHandler::OnBeforeDownload(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem>, const CefString& suggested_name,
                                     CefRefPtr<CefBeforeDownloadCallback> callback) {
  const std::string folder = DocumentsFolder();
  // one file name in the documents folder, whatever the server suggested
  const CefString path =
      folder.empty() ? CefString() : CefString(folder + "/" + CefString(SafeDownloadName(suggested_name.ToString16())).ToString());
  // True asks the browser to show its save dialog, with this path as the proposal.
  callback->Continue(path, true);
}

// Escape and the function keys go to the windows around the page first (the
// dialog closes, the frame's keys work). On a page of the frame a key that
// opens the keyboard spirit on every view opens it here too, unless the page's
// focus is in one of its text fields. The page has every other key.
bool ClientHandler::OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent& event, MSG* os_event, bool*) {
  // Only the raw key-down is looked at; the character and key-up events of the same stroke pass
  // on, so one stroke acts once.
  if (!os_event || event.type != KEYEVENT_RAWKEYDOWN) return false;
  const int vk = event.windows_key_code;
  if (vk == VK_ESCAPE || (vk >= VK_F1 && vk <= VK_F12)) return CWnd::WalkPreTranslateTree(nullptr, os_event) != FALSE;
  if (event.focus_on_editable_field) return false;
  CMainFrame* frame = CMainFrame::GetInstance();
  // Nothing to open when a keyboard spirit is already there, and pages in windows outside the
  // frame are left alone.
  if (!frame || !frame->GetSafeHwnd() || frame->GetKeySpiritDlg() || !::IsChild(frame->GetSafeHwnd(), os_event->hwnd))
    return false;
  frame->ProcessKeySpiritKey(os_event);
  // Whether the key opened the spirit shows only afterwards. If it did, the key is swallowed so
  // the page does not receive it as well.
  return frame->GetKeySpiritDlg() != nullptr;
}

// True cancels the drag, so whatever may be dropped as a link is kept from the page.
bool ClientHandler::OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, cef_drag_operations_mask_t mask) {
  return (mask & DRAG_OPERATION_LINK) != 0;
}

bool ClientHandler::OnRequestGeolocationPermission(CefRefPtr<CefBrowser>, const CefString&, int,
                                                   CefRefPtr<CefGeolocationCallback> callback) {
  callback->Continue(false);  // no page learns where the user is
  return true;
}

// With a main window no popup is made by the browser: its name and address are posted to that
// window. Without one, false lets the browser open the popup itself.
bool ClientHandler::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString& target_url,
                                  const CefString& target_frame_name, cef_window_open_disposition_t, bool,
                                  const CefPopupFeatures&, CefWindowInfo&, CefRefPtr<CefClient>&, CefBrowserSettings&,
                                  bool*) {
  CWnd* main = MainWindow();
  if (!main) return false;
  if (HWND h = main->GetSafeHwnd()) {
    auto* name = new CString(target_frame_name.c_str());
    auto* url = new CString(target_url.c_str());
    // Once posted, both strings belong to the receiver of kMsgWebPopup, which must delete them;
    // only a failed post leaves them to be freed here.
    if (!::PostMessageW(h, kMsgWebPopup, reinterpret_cast<WPARAM>(name), reinterpret_cast<LPARAM>(url))) {
      delete name;
      delete url;
    }
  }
  return true;
}

void ClientHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  if (m_bCursorChangeDisabled) browser->GetHost()->SetMouseCursorChangeDisabled(true);
  bool main = false;
  {
    // The lock ends with this block, before the host is called below: the host may ask for the
    // main browser during that call, and m_lock cannot be taken twice by one thread.
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_mainBrowser) {
      m_mainBrowser = browser;
      m_iMainBrowserId = browser->GetIdentifier();
      main = true;
    }
  }
  if (!main && browser->IsPopup()) {
    m_popups.push_back(browser);
    // The focus is set by a later task, after this creation callback has returned; the lambda's
    // copy keeps the browser object alive until then.
    CefPostTask(TID_UI, [browser] { browser->GetHost()->SetFocus(true); });
  }
  // Sent for each browser this handler is given, popups included, not just for the main one.
  if (m_hHostWnd) ::SendMessageW(m_hHostWnd, WM_COMMAND, kCmdBrowserCreated, 0);
}

// Drops the reference held here, since browser objects must be released before the engine shuts
// down. The main id keeps its value, while the emptied m_mainBrowser lets the next created browser
// take the main place.
void ClientHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (browser->GetIdentifier() == m_iMainBrowserId) {
      m_mainBrowser = nullptr;
      return;
    }
  }
  for (auto it = m_popups.begin(); it != m_popups.end(); ++it)
    if ((*it)->IsSame(browser)) {
      m_popups.erase(it);
      return;
    }
}

CefString ClientHandler::ErrorPageUrl() { return CefString("file://" + qtsys::ProgramFolder() + "/html/error.html"); }

// The host hears only of the main frame of the main browser; embedded frames and popups finish
// loading unnoticed.
void ClientHandler::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int) {
  if (!browser || !frame || !frame->IsMain() || !m_hHostWnd) return;
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (browser->GetIdentifier() != m_iMainBrowserId) return;
  }
  ::SendMessageW(m_hHostWnd, WM_COMMAND, kCmdPageLoaded, 0);
}

void ClientHandler::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
                                const CefString&, const CefString& failedUrl) {
  // An aborted load is a navigation that was stopped or replaced, not a broken page, so what is
  // shown must stay.
  if (errorCode == ERR_ABORTED || !frame) return;
  if (errorCode == ERR_UNKNOWN_URL_SCHEME && StartsWith(frame->GetURL().ToString(), "tencent://")) return;
  const CefString page = ErrorPageUrl();
  if (failedUrl == page) return;  // a missing error page is not loaded again and again
  frame->LoadURL(page);
}

// A page that navigates gives its focus to the main window; the focus of any
// other window (an open keyboard spirit, a dialog) stays where it is.
bool ClientHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>, bool) {
  const HWND page = browser ? browser->GetHost()->GetWindowHandle() : nullptr;
  const HWND focus = ::GetFocus();
  // The focus may sit on a child window of the browser, so both the window itself and its
  // descendants count. False in every path lets the navigation go on.
  if (!page || !focus || (focus != page && !::IsChild(page, focus))) return false;
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) ::SetFocus(main->GetSafeHwnd());
  return false;
}

bool ClientHandler::OnQuotaRequest(CefRefPtr<CefBrowser>, const CefString&, int64_t new_size,
                                   CefRefPtr<CefRequestCallback> callback) {
  // The limit is 20 * 1024 * 1024 bytes and inclusive: exactly 20971520 is granted, one byte more
  // is refused.
  callback->Continue(new_size <= 20971520);
  return true;
}

// The tests run from left to right, so an address of another scheme is refused without the user
// being asked.
void ClientHandler::OnProtocolExecution(CefRefPtr<CefBrowser>, const CefString& url, bool& allow_os_execution) {
  // only the IM client's addresses leave the browser, and only when the user agrees
  allow_os_execution = StartsWith(url.ToString(), "tencent://") && s_pfnConfirmExternal && s_pfnConfirmExternal(url);
}
