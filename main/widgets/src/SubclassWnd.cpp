#include "SubclassWnd.h"

#include <map>

class CSubclassWndMap {
 public:
  static std::map<HWND, CSubclassWnd*>& Map() {
    static auto* m = new std::map<HWND, CSubclassWnd*>;
    return *m;
  }
  static LRESULT CALLBACK HookProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto it = Map().find(hwnd);
    if (it == Map().end()) return DefWindowProcW(hwnd, msg, wp, lp);
    CSubclassWnd* first = it->second;
    if (msg == WM_NCDESTROY) {
      WNDPROC saved = nullptr;
      for (CSubclassWnd* h = first; h; h = h->m_pNext) saved = h->m_pOldWndProc;
      while (Map().count(hwnd)) Map()[hwnd]->HookWindow(nullptr);
      return saved ? CallWindowProcW(saved, hwnd, msg, wp, lp) : 0;
    }
    return first->WindowProc(msg, wp, lp);
  }
  static void Add(HWND hwnd, CSubclassWnd* hook) {
    auto it = Map().find(hwnd);
    if (it == Map().end()) {
      hook->m_pNext = nullptr;
      hook->m_pOldWndProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubclassWndMap::HookProc)));
    } else {
      hook->m_pNext = it->second;
      hook->m_pOldWndProc = it->second->m_pOldWndProc;
    }
    Map()[hwnd] = hook;
  }
  static void Remove(CSubclassWnd* hook) {
    auto it = Map().find(hook->m_hWnd);
    if (it == Map().end()) return;
    if (it->second == hook) {
      if (hook->m_pNext) {
        it->second = hook->m_pNext;
      } else {
        if (IsWindow(hook->m_hWnd))
          SetWindowLongPtrW(hook->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->m_pOldWndProc));
        Map().erase(it);
      }
    } else {
      for (CSubclassWnd* h = it->second; h; h = h->m_pNext)
        if (h->m_pNext == hook) {
          h->m_pNext = hook->m_pNext;
          break;
        }
    }
    hook->m_pNext = nullptr;
  }
};

namespace {
MSG g_current{};
}

CSubclassWnd::CSubclassWnd() = default;

CSubclassWnd::~CSubclassWnd() {
  if (m_hWnd) HookWindow(nullptr);
}

BOOL CSubclassWnd::HookWindow(HWND hwnd) {
  if (hwnd) {
    if (m_hWnd) HookWindow(nullptr);
    m_hWnd = hwnd;
    CSubclassWndMap::Add(hwnd, this);
  } else if (m_hWnd) {
    CSubclassWndMap::Remove(this);
    m_pOldWndProc = nullptr;
    m_hWnd = nullptr;
  }
  return TRUE;
}

LRESULT CSubclassWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  const MSG previous = g_current;
  g_current = MSG{m_hWnd, msg, wp, lp, 0, {0, 0}};
  LRESULT r = 0;
  if (m_pNext)
    r = m_pNext->WindowProc(msg, wp, lp);
  else if (m_pOldWndProc)
    r = CallWindowProcW(m_pOldWndProc, m_hWnd, msg, wp, lp);
  g_current = previous;
  return r;
}

LRESULT CSubclassWnd::Default() {
  return CSubclassWnd::WindowProc(g_current.message, g_current.wParam, g_current.lParam);
}

// ---- pop-up text -------------------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CPopupText, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
END_MESSAGE_MAP()

BOOL CPopupText::Create(CPoint pt, CWnd* pParentWnd, UINT nStyle, UINT) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  m_font.CreateFontIndirect(&ncm.lfStatusFont);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_INFOBK));
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, u"", WS_POPUP | WS_BORDER | nStyle, pt.x, pt.y, 10, 10,
                  pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

void CPopupText::SetText(const CString& StrText) { SetWindowText(StrText); }

LRESULT CPopupText::OnSetTextMsg(WPARAM, LPARAM lParam) {
  const LRESULT r = Default();
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  CString text(reinterpret_cast<LPCTSTR>(lParam));
  CSize s = dc.GetTextExtent(text);
  dc.SelectObject(old);
  SetWindowPos(nullptr, 0, 0, s.cx + 8, s.cy + 8, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return r;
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
  KillTimer(2);
  SetTimer(2, 200, nullptr);
  m_bCancel = FALSE;
  if (nMs <= 0) {
    ShowWindow(SW_SHOWNOACTIVATE);
  } else {
    SetTimer(1, static_cast<UINT>(nMs), nullptr);
  }
}

void CPopupText::Cancel() {
  KillTimer(1);
  KillTimer(2);
  ShowWindow(SW_HIDE);
}

void CPopupText::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == 1) {
    KillTimer(1);
    ShowWindow(SW_SHOWNOACTIVATE);
  } else if (nIDEvent == 2) {
    POINT p;
    ::GetCursorPos(&p);
    HWND under = ::WindowFromPoint(p);
    if (under != m_hWnd && under != ::GetParent(m_hWnd)) {
      ShowWindow(SW_HIDE);
      m_bCancel = TRUE;
    }
  }
}

void CPopupText::OnLButtonDown(UINT, CPoint) { Cancel(); }
