#include "TitleTip.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

void RegisterTitleTipClass() {
  WNDCLASSW wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::GetClassInfoW(hInst, CTitleTip::kClassName, &wc)) return;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursorW(hInst, IDC_ARROW);
  if (!wc.hCursor) wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
  wc.lpszClassName = CTitleTip::kClassName;
  if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
}

}  // namespace

CTitleTip::CTitleTip() : m_dwDblClickMsecs(::GetDoubleClickTime()) { RegisterTitleTipClass(); }

CTitleTip::~CTitleTip() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd) {
  if (!m_bCreated) {
    m_pParentWnd = pParentWnd;
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, nullptr, WS_BORDER | WS_POPUP, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
  }
  return ::IsWindow(m_hWnd);
}

BOOL CTitleTip::DestroyWindow() {
  m_bCreated = FALSE;
  return CWnd::DestroyWindow();
}

void CTitleTip::Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset, LPRECT lpHoverRect,
                     const LOGFONTW* lpLogFont, COLORREF crTextClr, COLORREF crBackClr) {
  if (!m_pParentWnd || !::IsWindow(m_pParentWnd->m_hWnd)) return;
  if (!::IsWindow(m_hWnd) && !Create(m_pParentWnd)) return;
  if (rectTitle.IsRectEmpty() || IsWindowVisible()) return;
  CRect hover = lpHoverRect ? CRect(*lpHoverRect) : rectTitle;
  hover.right++;
  hover.bottom++;
  if (!::GetFocus()) return;

  m_pParentWnd->ClientToScreen(&rectTitle);
  const CString text = CString(u" ") + (lpszTitleText ? lpszTitleText : u"") + u" ";
  m_font.DeleteObject();
  m_hFont = nullptr;
  if (lpLogFont && m_font.CreateFontIndirect(lpLogFont)) m_hFont = static_cast<HFONT>(m_font.GetSafeHandle());
  if (!m_hFont) m_hFont = reinterpret_cast<HFONT>(m_pParentWnd->SendMessage(WM_GETFONT));
  m_crText = crTextClr;
  m_crBack = crBackClr;

  // the text in lines: each carriage return ends one
  m_aLines.clear();
  for (int start = 0;;) {
    const int cr = text.Find(u'\r', start);
    if (cr < 0) {
      m_aLines.push_back(text.Mid(start));
      break;
    }
    m_aLines.push_back(text.Mid(start, cr - start));
    start = cr + 1;
  }
  m_nLineHeight = rectTitle.Height();

  CClientDC dc(this);
  HGDIOBJ oldFont = m_hFont ? ::SelectObject(dc.GetSafeHdc(), m_hFont) : nullptr;
  TEXTMETRICW tm{};
  dc.GetTextMetrics(&tm);
  CRect rect(rectTitle.left + xoffset, rectTitle.top, 0, rectTitle.bottom);
  rect.right = rectTitle.left + dc.GetTextExtent(text).cx + tm.tmOverhang + 2 * xoffset;
  if (m_aLines.size() > 1) {
    int widest = 0;
    for (const CString& line : m_aLines) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
    if (widest > 0) rect.right = rect.left + widest + tm.tmOverhang + xoffset + 10;
    rect.bottom = rect.top + static_cast<int>(m_aLines.size()) * rectTitle.Height();
  }
  if (oldFont) ::SelectObject(dc.GetSafeHdc(), oldFont);

  SetWindowPos(&wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // measured from where the tip now is
  m_pParentWnd->ClientToScreen(&hover);
  ScreenToClient(&hover);
  m_rectHover = hover;
  PaintText(dc);
  SetCapture();
}

void CTitleTip::PaintText(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  if (m_crBack != kNoColor) dc.FillSolidRect(&rc, m_crBack);
  HGDIOBJ oldFont = m_hFont ? ::SelectObject(dc.GetSafeHdc(), m_hFont) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  if (m_crText != kNoColor) dc.SetTextColor(m_crText);
  for (size_t i = 0; i < m_aLines.size(); ++i) dc.TextOut(0, static_cast<int>(i) * m_nLineHeight, m_aLines[i]);
  if (oldFont) ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CTitleTip::OnPaint() {
  CPaintDC dc(this);
  PaintText(dc);
}

void CTitleTip::Hide() {
  if (!::IsWindow(m_hWnd)) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CTitleTip::PassOn(UINT message, WPARAM wParam, CPoint ptScreen) {
  CWnd* target = WindowFromPoint(ptScreen);
  if (target && target->m_hWnd == m_hWnd) target = m_pParentWnd;
  if (!target || !::IsWindow(target->m_hWnd)) return;
  const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
  if (hit == HTCLIENT) {
    CPoint pt = ptScreen;
    target->ScreenToClient(&pt);
    target->PostMessage(message, wParam, MAKELPARAM(pt.x, pt.y));
  } else {
    // the non-client form of the message, told the hit code
    const UINT nc = message == WM_MOUSEMOVE ? WM_NCMOUSEMOVE : message + (WM_NCLBUTTONDOWN - WM_LBUTTONDOWN);
    target->PostMessage(nc, static_cast<WPARAM>(hit), MAKELPARAM(ptScreen.x, ptScreen.y));
  }
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg) {
  if (!::IsWindow(m_hWnd) || !IsWindowVisible()) return CWnd::PreTranslateMessage(pMsg);
  switch (pMsg->message) {
    case WM_MOUSEMOVE: {
      const CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      CPoint client = pt;
      if (pMsg->hwnd != m_hWnd) {
        ::ClientToScreen(pMsg->hwnd, &client);
        ScreenToClient(&client);
      }
      if (m_rectHover.PtInRect(client)) break;
      Hide();
      CPoint screen = client;
      ClientToScreen(&screen);
      PassOn(WM_MOUSEMOVE, pMsg->wParam, screen);
      return TRUE;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      if (m_pParentWnd) m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      Hide();
      CPoint screen(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      ::ClientToScreen(pMsg->hwnd, &screen);
      UINT message = pMsg->message;
      if (message == WM_LBUTTONDOWN) {
        const DWORD now = ::GetTickCount();
        if (m_dwLastLButtonDown != static_cast<DWORD>(-1) && now - m_dwLastLButtonDown <= m_dwDblClickMsecs)
          message = WM_LBUTTONDBLCLK;
        m_dwLastLButtonDown = now;
      }
      PassOn(message, pMsg->wParam, screen);
      return TRUE;
    }
    default:
      if (!::GetFocus()) {
        Hide();
        return TRUE;
      }
      break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
