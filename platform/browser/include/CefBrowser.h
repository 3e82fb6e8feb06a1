// Browsers, frames and their host windows, shaped as the embedded-browser
// library's. A browser lives in a child window of the layer (its host's
// window handle) and shows one page; all calls are made on the UI thread.
#pragma once

#include <vector>

#include "CefValues.h"
#include "WinDef.h"

class CefClient;
class CefBrowserHost;

class CefFrame : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual bool IsMain() = 0;
  virtual CefString GetName() = 0;
  // The frame's address (a sub-frame's origin where the layer knows no more).
  virtual CefString GetURL() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Main frame only; nothing for a sub-frame.
  virtual void LoadURL(const CefString& url) = 0;
  virtual void ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) = 0;
};

class CefBrowser : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  // From 1, unique in the process.
  virtual int GetIdentifier() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  virtual bool IsPopup() = 0;
  virtual bool IsLoading() = 0;
  virtual bool HasDocument() = 0;
  virtual bool CanGoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload() = 0;
  virtual void ReloadIgnoreCache() = 0;
  virtual void StopLoad() = 0;
  // Render side: a message to the browser side's client
  // (CefClient::OnProcessMessageReceived), delivered later on the UI thread.
  virtual bool SendProcessMessage(cef_process_id_t target_process, CefRefPtr<CefProcessMessage> message) = 0;
};

struct CefWindowInfo {
  HWND parent_window = nullptr;
  RECT rect = {0, 0, 0, 0};
  DWORD style = 0;
  CefString window_name;
  void SetAsChild(HWND parent, const RECT& r) {
    parent_window = parent;
    rect = r;
    style = 0x40000000L | 0x02000000L | 0x04000000L | 0x00010000L | 0x10000000L;
  }
  void SetAsPopup(HWND parent, const CefString& name) {
    parent_window = parent;
    window_name = name;
    style = 0x80000000L | 0x00CF0000L | 0x10000000L;
  }
};

struct CefBrowserSettings {
  // ARGB; 0: opaque white.
  cef_color_t background_color = 0;
};

struct CefPopupFeatures {
  int x = 0, y = 0, width = 0, height = 0;
};

typedef enum {
  WOD_UNKNOWN,
  WOD_CURRENT_TAB,
  WOD_SINGLETON_TAB,
  WOD_NEW_FOREGROUND_TAB,
  WOD_NEW_BACKGROUND_TAB,
  WOD_NEW_POPUP,
  WOD_NEW_WINDOW,
} cef_window_open_disposition_t;

class CefBrowserHost : public virtual CefBaseRefCounted {
 public:
  // Creates a browser asynchronously: the client's OnAfterCreated follows on
  // the UI thread. False when the window information has no parent window.
  static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                            const CefBrowserSettings& settings, void* request_context);
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual CefRefPtr<CefClient> GetClient() = 0;
  // The browser's own child window (null once it is closed).
  virtual HWND GetWindowHandle() = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual void SetMouseCursorChangeDisabled(bool disabled) = 0;
  virtual bool IsMouseCursorChangeDisabled() = 0;
  // Destroys the browser's window; the client's OnBeforeClose follows.
  virtual void CloseBrowser(bool force_close) = 0;
  // The page inspector as a pop-up browser of the same client.
  virtual void ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                            const CefBrowserSettings& settings, const CefPoint& inspect_element_at) = 0;
};

// ---- context menus, downloads, permissions, requests ----

#define MENU_ID_BACK 100
#define MENU_ID_FORWARD 101
#define MENU_ID_RELOAD 102
#define MENU_ID_RELOAD_NOCACHE 103
#define MENU_ID_STOPLOAD 104
#define MENU_ID_UNDO 110
#define MENU_ID_REDO 111
#define MENU_ID_CUT 112
#define MENU_ID_COPY 113
#define MENU_ID_PASTE 114
#define MENU_ID_DELETE 115
#define MENU_ID_SELECT_ALL 116
#define MENU_ID_PRINT 131
#define MENU_ID_VIEW_SOURCE 132
#define MENU_ID_USER_FIRST 26500
#define MENU_ID_USER_LAST 28500

typedef enum {
  CM_TYPEFLAG_NONE = 0,
  CM_TYPEFLAG_PAGE = 1 << 0,
  CM_TYPEFLAG_FRAME = 1 << 1,
  CM_TYPEFLAG_LINK = 1 << 2,
  CM_TYPEFLAG_MEDIA = 1 << 3,
  CM_TYPEFLAG_SELECTION = 1 << 4,
  CM_TYPEFLAG_EDITABLE = 1 << 5,
} cef_context_menu_type_flags_t;

typedef enum { MENUITEMTYPE_NONE, MENUITEMTYPE_COMMAND, MENUITEMTYPE_SEPARATOR } cef_menu_item_type_t;

class CefMenuModel : public virtual CefBaseRefCounted {
 public:
  // An empty model (the layer fills it with the page's items).
  static CefRefPtr<CefMenuModel> Create();
  virtual bool Clear() = 0;
  virtual int GetCount() = 0;
  virtual bool AddSeparator() = 0;
  virtual bool AddItem(int command_id, const CefString& label) = 0;
  virtual bool Remove(int command_id) = 0;
  // -1 when the model has no such item.
  virtual int GetIndexOf(int command_id) = 0;
  virtual int GetCommandIdAt(int index) = 0;
  virtual cef_menu_item_type_t GetTypeAt(int index) = 0;
  virtual CefString GetLabelAt(int index) = 0;
  virtual CefString GetLabel(int command_id) = 0;
  // False (nothing changes) when the model has no such item.
  virtual bool SetLabel(int command_id, const CefString& label) = 0;
};

class CefContextMenuParams : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefContextMenuParams> Create(int type_flags, int x, int y, const CefString& page_url);
  virtual int GetXCoord() = 0;
  virtual int GetYCoord() = 0;
  virtual int GetTypeFlags() = 0;
  virtual CefString GetPageUrl() = 0;
};

class CefDownloadItem : public virtual CefBaseRefCounted {
 public:
  virtual CefString GetURL() = 0;
  virtual CefString GetSuggestedFileName() = 0;
  virtual int64_t GetTotalBytes() = 0;
};

class CefBeforeDownloadCallback : public virtual CefBaseRefCounted {
 public:
  // The full path (UTF-8 in the text) to save to; an empty path leaves the
  // download waiting for the user's choice (show_dialog) or cancels it.
  virtual void Continue(const CefString& download_path, bool show_dialog) = 0;
};

class CefGeolocationCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue(bool allow) = 0;
};

class CefRequestCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue(bool allow) = 0;
  virtual void Cancel() = 0;
};

class CefRequest : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefRequest> Create(const CefString& url);
  virtual CefString GetURL() = 0;
};

typedef enum {
  DRAG_OPERATION_NONE = 0,
  DRAG_OPERATION_COPY = 1,
  DRAG_OPERATION_LINK = 2,
  DRAG_OPERATION_GENERIC = 4,
  DRAG_OPERATION_MOVE = 16,
} cef_drag_operations_mask_t;

class CefDragData : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefDragData> Create(const CefString& link_url);
  virtual bool IsLink() = 0;
  virtual CefString GetLinkURL() = 0;
};

// Load errors (negative network error codes).
typedef enum {
  ERR_NONE = 0,
  ERR_FAILED = -2,
  ERR_ABORTED = -3,
  ERR_CONNECTION_REFUSED = -102,
  ERR_NAME_NOT_RESOLVED = -105,
  ERR_UNKNOWN_URL_SCHEME = -302,
} cef_errorcode_t;
