/*
 * Provides two pop-up windows: one that hosts a web page and one that shows a pushed message. Open
 * creates a page window, enters it in a shared list and lets the browser hook fill it;
 * PostNcDestroy takes it off the list and deletes it. The message window keeps one record, which
 * SetMessage replaces and OnPaint draws.
 */
#include "SessionWindows.h"

#include <algorithm>

#include "WebHooks.h"

namespace {
// Holds plain pointers; the windows own themselves and leave the list as they are destroyed.
std::vector<CWebPageWindow*>& WebWindows() {
  static std::vector<CWebPageWindow*> s_windows;
  return s_windows;
}
// The class has no background brush, so both OnPaint methods fill the whole client area
// themselves.
LPCTSTR SessionWindowClass() { return AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr); }
}  // namespace

BEGIN_MESSAGE_MAP(CWebPageWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CWebPageWindow* CWebPageWindow::Open(CWnd* pParent, const CString& StrTitle, const CString& StrAddress,
                                     const CRect& rcPlace) {
  auto* w = new CWebPageWindow;
  w->m_StrTitle = StrTitle;
  w->m_StrAddress = StrAddress;
  static int s_iNextId = 0;
  w->m_iBrowserId = ++s_iNextId;
  // Only the size of rcPlace is used; an empty one gives 800 by 600.
  const int cx = rcPlace.IsRectEmpty() ? 800 : rcPlace.Width();
  const int cy = rcPlace.IsRectEmpty() ? 600 : rcPlace.Height();
  if (!w->CreateEx(0, SessionWindowClass(), StrTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, cx, cy,
                   pParent ? pParent->GetSafeHwnd() : nullptr, nullptr)) {
    delete w;
    return nullptr;
  }
  WebWindows().push_back(w);
  // Centres on the primary screen: 800 by 600 on 1920 by 1080 lands at 560, 240. The clamp to 0
  // keeps the top left corner visible when the window is larger than the screen.
  const int sx = ::GetSystemMetrics(SM_CXSCREEN), sy = ::GetSystemMetrics(SM_CYSCREEN);
  w->SetWindowPos(nullptr, std::max(0, (sx - cx) / 2), std::max(0, (sy - cy) / 2), cx, cy,
                  SWP_NOZORDER | SWP_NOACTIVATE);
  w->ShowWindow(SW_SHOW);
  // the page itself, when the embedded browser is there
  if (auto make = GetWebHooks().pfnMakeBrowser) {
    CRect rc;
    w->GetClientRect(&rc);
    make(w->m_hWnd, RECT{rc.left, rc.top, rc.right, rc.bottom}, StrAddress);
  }
  return w;
}

// Returns a copy, so a caller can close windows while walking it.
std::vector<CWebPageWindow*> CWebPageWindow::OpenWindows() { return WebWindows(); }

// Runs as the window's last step. The pointer leaves the list before the delete, so OpenWindows
// doesn't hand out a dead window.
void CWebPageWindow::PostNcDestroy() {
  auto& all = WebWindows();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  delete this;
}

void CWebPageWindow::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(250, 250, 250));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(40, 40, 40));
  CString text = m_StrTitle + u"\n" + m_StrAddress;
  rc.DeflateRect(12, 12);
  dc.DrawText(text, &rc, DT_LEFT | DT_TOP | DT_WORDBREAK);
}

BEGIN_MESSAGE_MAP(CPushMessageWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

bool CPushMessageWnd::Make(CWnd* pOwner) {
  // Created without WS_VISIBLE, so the window stays hidden until it is shown.
  return CreateEx(WS_EX_TOOLWINDOW, SessionWindowClass(), u"消息", WS_POPUP | WS_BORDER, 0, 0, 300, 200,
                  pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr) != FALSE;
}

// May be called before the window exists: the record is stored and counted, and the first paint
// shows it. No erase is asked for, as OnPaint covers the background.
void CPushMessageWnd::SetMessage(const T_PushMessageRecord& Record) {
  m_Record = Record;
  ++m_iShown;
  if (m_hWnd) Invalidate(FALSE);
}

void CPushMessageWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(255, 252, 240));
  dc.SetBkMode(TRANSPARENT);
  CRect head = rc;
  // The source line gets a 24 pixel band on top; the body text starts 6 pixels below it, at 30.
  head.bottom = head.top + 24;
  dc.FillSolidRect(&head, RGB(196, 58, 40));
  dc.SetTextColor(RGB(255, 255, 255));
  CRect t = head;
  t.DeflateRect(8, 4);
  dc.DrawText(m_Record.m_StrSource, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  dc.SetTextColor(RGB(30, 30, 30));
  CRect body = rc;
  body.top = head.bottom + 6;
  body.DeflateRect(10, 0, 10, 8);
  dc.DrawText(m_Record.m_StrTitle + u"\n" + m_Record.m_StrContent, &body, DT_LEFT | DT_TOP | DT_WORDBREAK);
}
