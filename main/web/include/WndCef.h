// The child window that shows one embedded browser, and the registry of all
// of them. A CWndCef makes its client and an asynchronous browser when it is
// created, decorates page addresses with the terminal's skin and language,
// keeps the browser sized to itself, loads, reloads and runs scripts. Every
// browser operation does nothing until the browser exists (command 3002).
//
// Threads: everything runs on the UI thread, where the browser layer also
// calls its clients; so a window found in the registry cannot be destroyed
// while a bridge call uses it.
#pragma once

#include <functional>

#include "AfxWin.h"
#include "ClientHandler.h"
#include "GdiPlus.h"
#include "ShareLock.h"

class CWndCef : public CWnd {
  DECLARE_DYNAMIC(CWndCef)

 public:
  CWndCef();
  ~CWndCef() override;

  void SetBackColor(Gdiplus::Color clr) { m_clrBack = clr; }
  Gdiplus::Color GetBackColor() const { return m_clrBack; }
  void SetPendingLoad(bool bPending) { m_bPendingLoad = bPending; }
  BOOL CreateCefWnd(UINT nId, CWnd* pParent, const CRect& rect, const CString& StrUrl);
  // Stores the address: from the log-in on with "regFrom", "theme" and
  // "lang" set, then the extra text appended.
  void MakePageUrl(const CString& StrUrl, const CString& StrExtra);
  const CString& GetPageUrl() const { return m_StrUrl; }
  void LoadUrl(const CString& StrUrl);
  void Refresh();
  void ExecuteJavaScript(const char* pszScript);
  // -1 while there is no browser.
  int GetBrowserId();
  // Called each time the page finishes loading (its scripts can then be called).
  void SetPageLoadedHandler(std::function<void()> fn) { m_onPageLoaded = std::move(fn); }
  CefRefPtr<ClientHandler> GetClient() const { return m_client; }
  // The browser's colour: the stored colour's first and third bytes
  // exchanged, opaque.
  static cef_color_t BrowserColor(Gdiplus::Color clr);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnBrowserCreated();
  afx_msg void OnPageLoaded();
  // the focus given to this window goes on to the page's browser
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadStored();
  CefRefPtr<ClientHandler> m_client;
  CString m_StrUrl = u"about:blank";
  bool m_bPendingLoad = false;
  std::function<void()> m_onPageLoaded;
  Gdiplus::Color m_clrBack;
  int m_iPageBrowserId = -1;  // the id this window's page is known to the bridge by
  bool m_bListed = false;     // in the registry (from its creation to its WM_DESTROY)
  void Unlist();
};

class CCefListener {
 public:
  virtual ~CCefListener() = default;
  static CCefListener& Instance();
  void AddWnd(CWndCef* pWnd);
  void RemoveWnd(CWndCef* pWnd);
  // The last registered window with that browser id; null when none.
  CWndCef* FindByBrowserId(const int& iId);
  void CopyWndList(CArray<CWndCef*, CWndCef*>& aOut);

 private:
  LockSingle m_lock;
  CArray<CWndCef*, CWndCef*> m_aWnds;
};
