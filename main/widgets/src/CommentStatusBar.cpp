/*
 * Fills a status bar, below a two-pixel top border, with one child window: a browser made through
 * a hook, or a painted placeholder that shows the address. OnCreate stores the address, and the
 * size and show handlers then pass the free area to PlaceBody. PlaceBody creates the child on the
 * first call that can, and later calls just move it.
 */
#include "CommentStatusBar.h"

#include "MessageBoxFront.h"
#include "WebHooks.h"

BEGIN_MESSAGE_MAP(CBrowserPlaceholderWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CBrowserPlaceholderWnd::CreateCefWnd(UINT nID, CWnd* pParent, const CRect& rect, const CString& StrUrl) {
  // An empty address leaves the stored one alone, and OnPaint has a fallback caption for when that
  // is empty too.
  if (!StrUrl.IsEmpty()) m_StrUrl = StrUrl;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr);
  return CreateEx(0, cls, u"", WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

void CBrowserPlaceholderWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(24, 24, 28));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(160, 160, 160));
  dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  dc.DrawText(m_StrUrl.IsEmpty() ? CString(u"webnewsscroll") : m_StrUrl, rc,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
}

BEGIN_MESSAGE_MAP(CCommentStatusBar, CStatusBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CString CCommentStatusBar::ResolvePageAddress() { return s_pfnResolve ? s_pfnResolve() : CString(); }

int CCommentStatusBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CStatusBar::OnCreate(lpCreateStruct) == -1) return -1;
  SendMessage(SB_SETMINHEIGHT, kMinHeight);
  m_nMinHeight = kMinHeight;
  m_StrUrl = ResolvePageAddress();
  return 0;
}

void CCommentStatusBar::OnSize(UINT nType, int cx, int cy) {
  // Rows 0 and 1 are left for the lines drawn by OnPaint.
  if (cx > 0 && cy > 0) PlaceBody(CRect(0, 2, cx, cy), IsWindowVisible() != FALSE);
  CStatusBar::OnSize(nType, cx, cy);
}

void CCommentStatusBar::OnShowWindow(BOOL bShow, UINT nStatus) {
  CStatusBar::OnShowWindow(bShow, nStatus);
  CRect rc;
  GetClientRect(&rc);
  if (bShow && rc.Width() > 0 && rc.Height() > 2) PlaceBody(CRect(0, 2, rc.right, rc.bottom), true);
}

// The body below the border: a browser on the page once the bar is shown
// (the browser starts with its first window), the placeholder without the
// browser library or an address.
void CCommentStatusBar::PlaceBody(const CRect& r, bool bShown) {
  // A browser window that has been destroyed leaves a stale handle, so it is dropped here and a
  // new body can be made.
  if (m_hBrowser && !::IsWindow(m_hBrowser)) m_hBrowser = nullptr;
  if (m_hBrowser) {
    ::MoveWindow(m_hBrowser, r.left, r.top, r.Width(), r.Height(), TRUE);
    return;
  }
  if (::IsWindow(m_wndBrowser.GetSafeHwnd())) {
    m_wndBrowser.MoveWindow(r);
    return;
  }
  auto make = GetWebHooks().pfnMakeBrowser;
  if (make && !m_StrUrl.IsEmpty()) {
    // No placeholder is made while hidden: once one exists, the branch above would keep moving it
    // and the browser would not be tried again.
    if (!bShown) return;
    m_hBrowser = make(m_hWnd, r, m_StrUrl);
    if (m_hBrowser) {
      ::SetWindowLongW(m_hBrowser, GWL_ID, static_cast<LONG>(kBrowserId));
      return;
    }
  }
  m_wndBrowser.CreateCefWnd(kBrowserId, this, r, m_StrUrl);
}

void CCommentStatusBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The pens are locals, so the old pen must be selected back before they are destroyed.
  CPen top(PS_SOLID, 1, kTopLine), black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&top);
  dc.MoveTo(rc.left, rc.top);
  dc.LineTo(rc.right, rc.top);
  dc.SelectObject(&black);
  dc.MoveTo(rc.left, rc.top + 1);
  dc.LineTo(rc.right, rc.top + 1);
  dc.SelectObject(old);
}

void CCommentStatusBar::OnNewsContent(int, const CString& StrContent, const CString&) {
  if (StrContent.IsEmpty()) LgPromptBox(u"抱歉，您访问的页面已经失效。", 0);
}
