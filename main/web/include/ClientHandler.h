// The client of one embedded browser: passes page requests to the native
// call dispatcher, tells the host window when its browser exists (command
// 3002), hands pop-ups to the main window (0xBC6) instead of opening them,
// replaces failed loads by the local error page, and keeps pages from what
// they may not do: no geolocation, no other protocol than "tencent://"
// (after the user agrees), downloads only into the documents folder under a
// plain file name. UI thread.
#pragma once

#include <list>
#include <mutex>

#include "CefClient.h"
#include "WinDef.h"

class ClientHandler : public CefClient,
                      public CefContextMenuHandler,
                      public CefDialogHandler,
                      public CefDisplayHandler,
                      public CefDownloadHandler,
                      public CefDragHandler,
                      public CefGeolocationHandler,
                      public CefJSDialogHandler,
                      public CefKeyboardHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRenderHandler,
                      public CefRequestHandler {
 public:
  explicit ClientHandler(HWND hHostWnd);

  CefRefPtr<CefBrowser> GetMainBrowser();
  int GetMainBrowserId();
  void OpenDevTools(CefRefPtr<CefBrowser> browser, const CefPoint& point);

  // CefClient
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDialogHandler> GetDialogHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefGeolocationHandler> GetGeolocationHandler() override { return this; }
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                cef_process_id_t source_process, CefRefPtr<CefProcessMessage> message) override;

  // CefContextMenuHandler
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) override;
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params, int command_id, int event_flags) override;
  // CefDownloadHandler
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                        const CefString& suggested_name, CefRefPtr<CefBeforeDownloadCallback> callback) override;
  // CefDragHandler
  bool OnDragEnter(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> dragData,
                   cef_drag_operations_mask_t mask) override;
  // CefGeolocationHandler
  bool OnRequestGeolocationPermission(CefRefPtr<CefBrowser> browser, const CefString& requesting_url, int request_id,
                                      CefRefPtr<CefGeolocationCallback> callback) override;
  // CefKeyboardHandler
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, MSG* os_event,
                     bool* is_keyboard_shortcut) override;
  // CefLifeSpanHandler
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& target_url,
                     const CefString& target_frame_name, cef_window_open_disposition_t target_disposition,
                     bool user_gesture, const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings, bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override { return false; }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;
  // CefLoadHandler
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;
  // CefRequestHandler
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                      bool is_redirect) override;
  bool OnQuotaRequest(CefRefPtr<CefBrowser> browser, const CefString& origin_url, int64_t new_size,
                      CefRefPtr<CefRequestCallback> callback) override;
  void OnProtocolExecution(CefRefPtr<CefBrowser> browser, const CefString& url, bool& allow_os_execution) override;

  // The error page beside the program ("file:///<folder>/html/error.html").
  static CefString ErrorPageUrl();
  // The file name a download is saved under: the last component of the
  // suggested name, without control characters; "download" when nothing is
  // left.
  static std::u16string SafeDownloadName(const std::u16string& suggested);
  // Asks the user whether an address of another program may be opened
  // (replaceable for tests); true opens it.
  static bool (*s_pfnConfirmExternal)(const CefString& url);

 private:
  HWND m_hHostWnd;
  std::mutex m_lock;  // guards the main browser and its id
  CefRefPtr<CefBrowser> m_mainBrowser;
  int m_iMainBrowserId = 0;
  std::list<CefRefPtr<CefBrowser>> m_popups;
  bool m_bShowDevTools = false;
  bool m_bCursorChangeDisabled = false;
  IMPLEMENT_REFCOUNTING(ClientHandler);
};

// Window messages of the browser client.
constexpr UINT kCmdBrowserCreated = 3002;  // WM_COMMAND to the host window
constexpr UINT kCmdPageLoaded = 3003;      // WM_COMMAND to the host window: the main browser's page is loaded
constexpr UINT kMsgWebPopup = 0xBC6;       // posted to the main window: new CString name, new CString address
constexpr UINT kMsgOnlineIme = 0xFAB;      // sent to the main window: lParam the address (UTF-16)
