/*
 * Lets several objects see the messages of one window, and shows a small pop-up text. A map holds
 * the newest hook of each window; older hooks hang behind it through m_pNext, and all of them
 * share the window's original procedure, which is replaced once, for the first hook. HookWndProc
 * hands a message to the newest hook, and the base WindowProc passes it down the chain until the
 * oldest hook calls the original procedure. CPopupText is a separate top-most window that sizes
 * itself when its text is set and is driven by two timers.
 */
#include "SubclassWnd.h"

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)

CSubclassWndMap& CSubclassWndMap::GetHookMap() {
  static auto* map = new CSubclassWndMap;  // lives to the end of the program
  return *map;
}

CSubclassWnd* CSubclassWndMap::Lookup(HWND hwnd) const {
  auto it = m_map.find(hwnd);
  return it == m_map.end() ? nullptr : it->second;
}

// Hooking one window with A and then B leaves B in the map, B pointing to A, and the same original
// procedure in both.
void CSubclassWndMap::Add(HWND hwnd, CSubclassWnd* pHook) {
  CSubclassWnd* newest = Lookup(hwnd);
  pHook->m_pNext = newest;
  if (newest) {
    pHook->m_pOldWndProc = newest->m_pOldWndProc;
  } else {
    // Only the first hook swaps the procedure. A second swap would store HookWndProc itself as the
    // original, and the chain would call itself without end.
    pHook->m_pOldWndProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc)));
  }
  m_map[hwnd] = pHook;
}

void CSubclassWndMap::Remove(CSubclassWnd* pHook) {
  auto it = m_map.find(pHook->m_hWnd);
  if (it == m_map.end()) return;
  // An older hook is just unlinked from the chain; the window's procedure and the map entry stay
  // as they are.
  if (it->second != pHook) {
    for (CSubclassWnd* h = it->second; h; h = h->m_pNext)
      if (h->m_pNext == pHook) {
        h->m_pNext = pHook->m_pNext;
        break;
      }
  } else if (pHook->m_pNext) {
    it->second = pHook->m_pNext;
  } else {
    // The last hook gives the window its own procedure back, provided the window still exists.
    if (IsWindow(pHook->m_hWnd))
      SetWindowLongPtrW(pHook->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pHook->m_pOldWndProc));
    m_map.erase(it);
  }
  pHook->m_pNext = nullptr;
}

void CSubclassWndMap::RemoveAll(HWND hwnd) {
  while (CSubclassWnd* h = Lookup(hwnd)) h->HookWindow(nullptr);
}

LRESULT CALLBACK HookWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // the class library's record of the current message, for Default()
  auto* current = const_cast<MSG*>(AfxGetCurrentMessage());
  // Handling a message can send another one and enter here again, so the outer record is kept and
  // put back at the end.
  const MSG saved = *current;
  current->hwnd = hwnd;
  current->message = msg;
  current->wParam = wp;
  current->lParam = lp;
  CSubclassWndMap& map = CSubclassWndMap::GetHookMap();
  CSubclassWnd* hook = map.Lookup(hwnd);
  LRESULT r = 0;
  if (!hook) {
    r = DefWindowProcW(hwnd, msg, wp, lp);
  } else if (msg == WM_NCDESTROY) {
    // Read before RemoveAll, because unhooking clears m_pOldWndProc. The hooks are gone by the
    // time the original procedure gets this message, so their WindowProc never sees it.
    const WNDPROC own = hook->m_pOldWndProc;
    map.RemoveAll(hwnd);
    r = own ? CallWindowProcW(own, hwnd, msg, wp, lp) : 0;
  } else {
    r = hook->WindowProc(msg, wp, lp);
  }
  *current = saved;
  return r;
}

CSubclassWnd::CSubclassWnd() = default;

CSubclassWnd::~CSubclassWnd() {
  // Without this the map would keep a pointer to a destroyed hook.
  if (m_hWnd) HookWindow(nullptr);
}

// Null unhooks; another window first releases the present one. m_hWnd changes last because Remove
// uses it as the map key.
BOOL CSubclassWnd::HookWindow(HWND hwnd) {
  if (hwnd) {
    if (m_hWnd) HookWindow(nullptr);
    CSubclassWndMap::GetHookMap().Add(hwnd, this);
  } else if (m_hWnd) {
    CSubclassWndMap::GetHookMap().Remove(this);
    m_pOldWndProc = nullptr;
  }
  m_hWnd = hwnd;
  return TRUE;
}

LRESULT CSubclassWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_pNext) return m_pNext->WindowProc(msg, wp, lp);
  return m_pOldWndProc ? CallWindowProcW(m_pOldWndProc, m_hWnd, msg, wp, lp) : 0;
}

LRESULT CSubclassWnd::Default() {
  const MSG* current = AfxGetCurrentMessage();
  // The qualified call skips a derived override, which would otherwise call Default again and
  // recurse.
  return CSubclassWnd::WindowProc(current->message, current->wParam, current->lParam);
}

// ---- pop-up text -------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CPopupText, CWnd)

BEGIN_MESSAGE_MAP(CPopupText, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_MBUTTONDOWN()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
END_MESSAGE_MAP()

CPopupText::CPopupText() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  m_font.CreateFontIndirect(&ncm.lfStatusFont);
}

BOOL CPopupText::Create(CPoint pt, CWnd* pParentWnd, UINT nStyle, UINT) {
  m_nStyle = nStyle;
  m_hOwner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  static LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
  // Starts hidden with no size; the first WM_SETTEXT gives it one.
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, u"", WS_POPUP | WS_BORDER, pt.x, pt.y, 0, 0, m_hOwner,
                  nullptr);
}

LRESULT CPopupText::OnSetTextMsg(WPARAM, LPARAM lParam) {
  CRect window;
  GetWindowRect(&window);
  // With JUSTIFYRIGHT the right edge stays put: at 300, a new width of 80 moves the left edge to
  // 220.
  const int anchor = (m_nStyle & JUSTIFYRIGHT) ? window.right : window.left;
  CRect rc(0, 0, 0, 0);
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const auto* text = reinterpret_cast<LPCTSTR>(lParam);
    dc.DrawText(text ? text : u"", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
  }
  rc.InflateRect(m_szMargins.cx, m_szMargins.cy);
  const int left = (m_nStyle & JUSTIFYRIGHT) ? anchor - rc.Width() : anchor;
  SetWindowPos(nullptr, left, window.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  // Lets the window store the text, which OnPaint reads back.
  return Default();
}

void CPopupText::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, ::GetSysColor(COLOR_INFOBK));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  CFont* old = dc.SelectObject(&m_font);
  CString text;
  GetWindowText(text);
  dc.DrawText(text, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(old);
}

void CPopupText::ShowDelayed(int nMs) {
  if (m_idMouseTimer) KillTimer(m_idMouseTimer);
  // The mouse check starts together with the delay, so moving away can cancel a text that has not
  // appeared yet.
  m_idMouseTimer = SetTimer(kMouseTimer, kMouseCheckMs, nullptr);
  m_bCancel = FALSE;
  if (nMs > 0)
    m_idShowTimer = SetTimer(kShowTimer, static_cast<UINT>(nMs), nullptr);
  else
    ShowNow();
}

void CPopupText::ShowNow() {
  ShowWindow(SW_SHOWNA);
  Invalidate();
  UpdateWindow();
}

void CPopupText::Cancel() {
  if (m_idShowTimer) KillTimer(m_idShowTimer);
  if (m_idMouseTimer) KillTimer(m_idMouseTimer);
  m_idShowTimer = m_idMouseTimer = 0;
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CPopupText::OnTimer(UINT_PTR nIDEvent) {
  CWnd::OnTimer(nIDEvent);
  if (nIDEvent == kShowTimer) {
    ShowNow();
    // A window timer repeats until killed, and the text should come up once.
    KillTimer(kShowTimer);
    m_idShowTimer = 0;
  } else if (nIDEvent == kMouseTimer && m_hOwner) {
    POINT p;
    ::GetCursorPos(&p);
    HWND under = ::WindowFromPoint(p);
    // A child window of the owner counts as another window here, so hovering over it hides the
    // text.
    if (under && under != m_hWnd && under != m_hOwner) {
      m_bCancel = TRUE;
      Cancel();
    }
  }
}

void CPopupText::OnLButtonDown(UINT nFlags, CPoint point) {
  Cancel();
  CWnd::OnLButtonDown(nFlags, point);
}

void CPopupText::OnRButtonDown(UINT nFlags, CPoint point) {
  Cancel();
  CWnd::OnRButtonDown(nFlags, point);
}

void CPopupText::OnMButtonDown(UINT nFlags, CPoint point) {
  Cancel();
  CWnd::OnMButtonDown(nFlags, point);
}

// The click does not activate the pop-up but still arrives, and the button handlers then hide it.
int CPopupText::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
