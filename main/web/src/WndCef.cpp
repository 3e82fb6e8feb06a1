/*
 * Hosts a CEF browser inside a child window and keeps a locked registry of such windows. OnCreate
 * only asks for the browser, which arrives later; OnBrowserCreated then sizes it, adds its page to
 * the native call dispatcher and runs a load that had to wait. Until then m_client has no main
 * browser, and the methods that need one test for that. Unlist undoes both registrations, whether
 * the window or the object goes first.
 */
#include "WndCef.h"

#include "ClientApp.h"
#include "Language.h"
#include "LockSingleGuard.h"
#include "NativeCallDispatcher.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "WebUrl.h"

IMPLEMENT_DYNAMIC(CWndCef, CWnd)

BEGIN_MESSAGE_MAP(CWndCef, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_COMMAND(kCmdBrowserCreated, OnBrowserCreated)
ON_COMMAND(kCmdPageLoaded, OnPageLoaded)
END_MESSAGE_MAP()

CWndCef::CWndCef() {
  unsigned long clr = 0;
  CSkinManager::Ins().GetOneColor(9, clr);
  m_clrBack = Gdiplus::Color(GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

// An object deleted while its window lives (its WM_DESTROY then no longer
// reaches this class) leaves the registry here.
CWndCef::~CWndCef() {
  Unlist();
  m_client = nullptr;
}

// Can run twice, from OnDestroy and again from the destructor: the flag and the id are reset so
// the second run does nothing.
void CWndCef::Unlist() {
  if (m_bListed) CCefListener::Instance().RemoveWnd(this);
  m_bListed = false;
  if (m_iPageBrowserId != -1) CNativeCallDispatcher::Instance().RemovePages(m_iPageBrowserId);
  m_iPageBrowserId = -1;
}

cef_color_t CWndCef::BrowserColor(Gdiplus::Color clr) {
  const uint32_t v = clr.GetValue();
  return 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// The address must be ready before Create, because WM_CREATE is handled inside that call and
// OnCreate hands m_StrUrl to the new browser.
BOOL CWndCef::CreateCefWnd(UINT nId, CWnd* pParent, const CRect& rect, const CString& StrUrl) {
  if (!StrUrl.IsEmpty()) MakePageUrl(StrUrl, CString());
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nId);
}

void CWndCef::MakePageUrl(const CString& StrUrl, const CString& StrExtra) {
  CQintorDoc* doc = GetAppDocument();
  if (doc && doc->m_pSecondObject) {
    CWebUrl url(StrUrl);
    url.SetParam(u"regFrom", u"PC");
    url.SetParam(u"theme", CSkinManager::Ins().GetSkinType() == ESTBlack ? u"black" : u"white");
    url.SetParam(u"lang", CLanguage::GetInistance().IsChinese() ? u"cn" : u"hk");
    m_StrUrl = url.GetUrl();
  } else if (StrUrl.Left(8) == u"alias://") {
    m_StrUrl = CWebUrl(StrUrl).GetUrl();  // a name is never loaded as it stands
  } else {
    m_StrUrl = StrUrl;
  }
  // The extra text is appended as it stands, after any parameters set above, so it must bring its
  // own separator.
  if (!StrExtra.IsEmpty()) m_StrUrl += StrExtra;
}

// Only the address in m_StrUrl is kept, so of several loads asked for before the browser exists,
// the last one wins.
void CWndCef::LoadStored() {
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  if (!b) {
    // the browser is made after the window: it loads the page once it is there
    m_bPendingLoad = true;
    return;
  }
  b->GetMainFrame()->LoadURL(CefString(std::u16string(m_StrUrl.GetString())));
  m_bPendingLoad = false;
}

void CWndCef::LoadUrl(const CString& StrUrl) {
  MakePageUrl(StrUrl, CString());
  LoadStored();
}

void CWndCef::Refresh() {
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  if (b && !b->IsLoading()) b->Reload();
}

// Unlike a load, a script that comes before the browser is dropped, not kept for later.
void CWndCef::ExecuteJavaScript(const char* pszScript) {
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  if (b && pszScript) b->GetMainFrame()->ExecuteJavaScript(pszScript, "about:blank", 0);
}

int CWndCef::GetBrowserId() {
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  return b ? b->GetIdentifier() : -1;
}

int CWndCef::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_client = new ClientHandler(m_hWnd);
  CRect rc;
  GetClientRect(&rc);
  CefWindowInfo info;
  info.SetAsChild(m_hWnd, RECT{rc.left, rc.top, rc.right, rc.bottom});
  CefBrowserSettings settings;
  settings.background_color = BrowserColor(m_clrBack);
  // CreateBrowser returns before the browser exists. If the start fails, the window is still made
  // and listed, just without a browser.
  if (EnsureBrowserStarted())
    CefBrowserHost::CreateBrowser(info, m_client.get(), CefString(std::u16string(m_StrUrl.GetString())), settings,
                                  nullptr);
  CCefListener::Instance().AddWnd(this);
  m_bListed = true;
  return 0;
}

void CWndCef::OnPageLoaded() {
  if (m_onPageLoaded) m_onPageLoaded();
}

void CWndCef::OnBrowserCreated() {
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  if (!b) return;
  CRect rc;
  GetClientRect(&rc);
  // Size changes that came while the browser was being made found nothing to resize, so the
  // present size is applied here.
  if (HWND h = b->GetHost()->GetWindowHandle()) ::MoveWindow(h, 0, 0, rc.Width(), rc.Height(), TRUE);
  // the bridge answers and calls this window's page through it
  if (m_iPageBrowserId != b->GetIdentifier()) {
    m_iPageBrowserId = b->GetIdentifier();
    CefRefPtr<CefBrowser> browser = b;
    CNativeCallDispatcher::T_Page page;
    page.iBrowserId = m_iPageBrowserId;
    page.strAddress = {};
    // The captured reference keeps the browser object alive as long as this function is held; the
    // handle test drops scripts once its window is gone.
    page.run = [browser](const std::string& script) {
      if (browser->GetHost()->GetWindowHandle()) browser->GetMainFrame()->ExecuteJavaScript(script, "about:blank", 0);
    };
    page.address = [browser] { return browser->GetMainFrame()->GetURL().ToString(); };
    CNativeCallDispatcher::Instance().AddPage(page);
  }
  if (m_bPendingLoad) LoadStored();
  if (::GetFocus() == m_hWnd) b->GetHost()->SetFocus(true);
}

void CWndCef::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  if (b) b->GetHost()->SetFocus(true);
}

// An empty size, as when minimised, is skipped and the browser window keeps its last one.
void CWndCef::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  if (cx > 0 && cy > 0 && b)
    if (HWND h = b->GetHost()->GetWindowHandle()) ::MoveWindow(h, 0, 0, cx, cy, TRUE);
}

void CWndCef::OnPaint() {
  // Needed though nothing is drawn with it: it validates the update region, without which WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  CefRefPtr<CefBrowser> b = m_client ? m_client->GetMainBrowser() : nullptr;
  if (b)
    if (HWND h = b->GetHost()->GetWindowHandle()) ::InvalidateRect(h, nullptr, FALSE);
}

BOOL CWndCef::OnEraseBkgnd(CDC*) { return TRUE; }

void CWndCef::OnDestroy() {
  Unlist();
  CWnd::OnDestroy();
}

// ---- the registry ----

CCefListener& CCefListener::Instance() {
  static CCefListener s_listener;
  return s_listener;
}

// Duplicates are not looked for, and RemoveWnd takes out one entry per call; m_bListed keeps the
// calls paired.
void CCefListener::AddWnd(CWndCef* pWnd) {
  LockSingleGuard g(&m_lock, true);
  if (pWnd) m_aWnds.Add(pWnd);
}

void CCefListener::RemoveWnd(CWndCef* pWnd) {
  LockSingleGuard g(&m_lock, true);
  if (!pWnd) return;
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i)
    if (m_aWnds[i] == pWnd) {
      m_aWnds.RemoveAt(i);
      return;
    }
}

// The last match wins. A window without a browser reports -1, so that id matches any such window.
CWndCef* CCefListener::FindByBrowserId(const int& iId) {
  LockSingleGuard g(&m_lock, true);
  CWndCef* found = nullptr;
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i)
    if (m_aWnds[i]->GetBrowserId() == iId) found = m_aWnds[i];
  return found;
}

// Gives a snapshot of borrowed pointers: the lock covers the copying, not the later use of the
// windows.
void CCefListener::CopyWndList(CArray<CWndCef*, CWndCef*>& aOut) {
  LockSingleGuard g(&m_lock, true);
  aOut.RemoveAll();
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i) aOut.Add(m_aWnds[i]);
}
