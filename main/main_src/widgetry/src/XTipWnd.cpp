#include "XTipWnd.h"

#include "ColorStep.h"
#include "Language.h"
#include "MemDC.h"

#include <algorithm>

namespace {

constexpr const char16_t* kClassName = u"XTipWnd";

RECT WorkArea() {
  RECT r{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTipWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
END_MESSAGE_MAP()

CXTipWnd::CXTipWnd() {
  WNDCLASSW wc{};
  if (!::GetClassInfoW(AfxGetInstanceHandle(), kClassName, &wc)) {
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
  }
  LOGFONTW lf{};
  lf.lfHeight = 13;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_STRING_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"MS Sans Serif", 14);
  m_Font.CreateFontIndirect(&lf);
}

CXTipWnd::~CXTipWnd() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CXTipWnd::Create(CWnd* pParent) {
  m_pParent = pParent;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, nullptr, WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                  pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

void CXTipWnd::SetString(const CString& StrText) {
  m_aLines.clear();
  int start = 0;
  bool stopped = false;
  for (int at; (at = StrText.Find(u'\n', start)) >= 0; start = at + 1) {
    if (static_cast<int>(m_aLines.size()) >= kMaxLines) {
      m_aLines.emplace_back(u"... ...");
      stopped = true;
      break;
    }
    m_aLines.push_back(StrText.Mid(start, at - start));
  }
  if (!stopped) {
    CString tail = StrText.Mid(start);
    tail.TrimLeft(u"\r\n");
    if (!tail.IsEmpty()) m_aLines.push_back(tail);
  }
  if (m_aLines.empty() && !StrText.IsEmpty()) m_aLines.push_back(StrText);
}

int CXTipWnd::CalcSize() {
  CClientDC dc(this);
  m_iRowHeight = dc.GetTextExtent(CString(u"上海")).cy + 2;
  m_iHeight = m_iRowHeight * static_cast<int>(m_aLines.size()) + 2 + (m_bShowTitle ? m_iRowHeight : 0);
  CFont* old = dc.SelectObject(&m_Font);
  const RECT work = WorkArea();
  const int cap = (work.right - work.left) / 3;
  int width = 0;
  auto widen = [&](const CString& s) { width = std::max(width, std::min(dc.GetTextExtent(s).cx + 5, cap)); };
  for (const CString& s : m_aLines) widen(s);
  if (m_bShowTitle) widen(m_StrTitle);
  dc.SelectObject(old);
  m_iWidth = width;
  return width;
}

void CXTipWnd::Show(CPoint pt, const char16_t* pszText, const char16_t* pszTitle, E_ShowTitle eMode,
                    bool bHideAtNextTick) {
  m_bHideAtNextTick = bHideAtNextTick;
  if (!::GetFocus() || !m_pParent || !::IsWindow(m_hWnd) || !m_pParent->IsWindowVisible()) return;
  if (!m_bPointInScreen) m_pParent->ClientToScreen(&pt);
  m_StrTitle = LgConvertTS(CString(pszTitle ? pszTitle : u""));
  m_bShowTitle = eMode == ESTShowAlways ? true : eMode == ESTShowNever ? false : !m_StrTitle.IsEmpty();
  SetString(LgConvertTS(CString(pszText ? pszText : u"")));
  CalcSize();
  m_x = pt.x + 15;
  m_y = pt.y + 15;
  const RECT work = WorkArea();
  if (m_x + m_iWidth >= work.right) m_x = m_x - m_iWidth - 10;
  // near the bottom the tip goes above by its own height and the gap
  if (m_y + m_iHeight >= work.bottom) m_y = m_y - m_iHeight - 10;
  SetWindowPos(&wndTop, m_x, m_y, m_iWidth, m_iHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  SetTimer(kTipTimer, kTipInterval, nullptr);
}

void CXTipWnd::Hide() {
  if (!::IsWindow(m_hWnd)) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

BOOL CXTipWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTipWnd::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CalcSize();
  CMemDC dc(&paint, rc);
  dc.FillSolidRect(&rc, m_clrBackground);
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_Font);
  const int t = m_bShowTitle ? 1 : 0;
  if (m_bShowTitle) {
    CRect bar(0, 0, rc.Width(), m_iRowHeight);
    if (m_iRowHeight >= 200) {
      dc.FillSolidRect(&bar, m_clrTitleBar);
    } else {
      CColorStep ramp;
      ramp.InitColorRange(10.0f, m_clrTitleBar, m_iRowHeight, true);
      for (int k = 0; k < m_iRowHeight; ++k) dc.FillSolidRect(0, k, rc.Width(), 1, ramp.GetColor(k));
    }
    dc.SetTextColor(m_clrTitleText);
    dc.DrawText(m_StrTitle, &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  dc.SetTextColor(m_clrText);
  for (size_t i = 0; i < m_aLines.size(); ++i) {
    const int top = m_iRowHeight * (static_cast<int>(i) + t);
    CRect line(2, top, m_iWidth + 2, top + m_iRowHeight);
    dc.DrawText(m_aLines[i], &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  dc.SelectObject(old);
}

void CXTipWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPlaceTimer) {
    KillTimer(kPlaceTimer);
    SetWindowPos(&wndTop, m_x, m_y, m_iWidth, m_iHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  } else if (nIDEvent == kTipTimer && m_pParent && ::IsWindow(m_pParent->GetSafeHwnd())) {
    if (m_bHideAtNextTick || (!m_pParent->IsWindowVisible() && IsWindowVisible())) {
      Hide();
      KillTimer(kTipTimer);
    }
  }
  Default();
}

BOOL CXTipWnd::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg || !CWnd::FromHandlePermanent(pMsg->hwnd)) return FALSE;
  const HWND parent = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
  switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      if (pMsg->hwnd == m_hWnd && parent) ::PostMessageW(parent, pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    case WM_MOUSEMOVE:
      if (pMsg->hwnd == parent) {
        TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, parent, 0};
        ::TrackMouseEvent(&t);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      POINT screen = pMsg->pt;
      HWND target = ::WindowFromPoint(screen);
      if (target == m_hWnd || !target) target = parent;
      if (!target) break;
      const LRESULT hit = ::SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
      UINT message = pMsg->message;
      WPARAM w = pMsg->wParam;
      LPARAM l;
      if (hit == HTCLIENT) {
        POINT p = screen;
        ::ScreenToClient(target, &p);
        l = MAKELPARAM(p.x, p.y);
      } else {
        message = pMsg->message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                  : pMsg->message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                    : WM_NCMBUTTONDOWN;
        w = static_cast<WPARAM>(hit);
        l = MAKELPARAM(screen.x, screen.y);
      }
      Hide();
      if (pMsg->hwnd == m_hWnd) ::PostMessageW(target, message, w, l);
      return TRUE;
    }
    case WM_MOUSELEAVE:
      if (pMsg->hwnd == parent) {
        Hide();
        return TRUE;
      }
      break;
  }
  if (::GetFocus()) return CWnd::PreTranslateMessage(pMsg);
  Hide();
  return TRUE;
}
