#include "FontClrLable.h"

#include "WebLink.h"

IMPLEMENT_DYNAMIC(CFontClrLable, CStatic)

BEGIN_MESSAGE_MAP(CFontClrLable, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CFontClrLable::CFontClrLable() : m_crText(::GetSysColor(COLOR_WINDOWTEXT)) {
  m_hBrush = ::CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
  m_hBackBrush = ::CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_lf), &m_lf);
  m_font.CreateFontIndirect(&m_lf);
}

CFontClrLable::~CFontClrLable() {
  if (m_hBrush) ::DeleteObject(m_hBrush);
  if (m_hBackBrush) ::DeleteObject(m_hBackBrush);
}

void CFontClrLable::ReconstructFont() {
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&m_lf);
}

CFontClrLable& CFontClrLable::SetText(const CString& strText) {
  if (::IsWindow(m_hWnd)) SetWindowText(strText);
  return *this;
}

CFontClrLable& CFontClrLable::SetTextColor(COLORREF crText) {
  m_crText = crText;
  RedrawNow();
  return *this;
}

CFontClrLable& CFontClrLable::SetBkColor(COLORREF crBkgnd) {
  if (m_hBrush) ::DeleteObject(m_hBrush);
  m_hBrush = ::CreateSolidBrush(crBkgnd);
  return *this;
}

CFontClrLable& CFontClrLable::SetFontBold(BOOL bBold) {
  m_lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
  ReconstructFont();
  RedrawNow();
  return *this;
}

CFontClrLable& CFontClrLable::SetFontItalic(BOOL bItalic) {
  m_lf.lfItalic = bItalic ? 1 : 0;
  ReconstructFont();
  RedrawNow();
  return *this;
}

CFontClrLable& CFontClrLable::SetFontUnderline(BOOL bUnderline) {
  m_lf.lfUnderline = bUnderline ? 1 : 0;
  ReconstructFont();
  RedrawNow();
  return *this;
}

CFontClrLable& CFontClrLable::SetFontSize(int nSize) {
  m_lf.lfHeight = -nSize;
  ReconstructFont();
  RedrawNow();
  return *this;
}

CFontClrLable& CFontClrLable::SetFontName(const CString& strFont) {
  std::fill(std::begin(m_lf.lfFaceName), std::end(m_lf.lfFaceName), u'\0');
  for (int i = 0; i < LF_FACESIZE - 1 && i < strFont.GetLength(); ++i) m_lf.lfFaceName[i] = strFont[i];
  ReconstructFont();
  RedrawNow();
  return *this;
}

CFontClrLable& CFontClrLable::SetSunken(BOOL bSet) {
  if (::IsWindow(m_hWnd)) ModifyStyleEx(bSet ? 0 : WS_EX_STATICEDGE, bSet ? WS_EX_STATICEDGE : 0, SWP_DRAWFRAME);
  return *this;
}

CFontClrLable& CFontClrLable::SetBorder(BOOL bSet) {
  if (::IsWindow(m_hWnd)) ModifyStyle(bSet ? 0 : WS_BORDER, bSet ? WS_BORDER : 0, SWP_DRAWFRAME);
  return *this;
}

CFontClrLable& CFontClrLable::SetLink(BOOL bLink) {
  m_bLink = bLink;
  if (::IsWindow(m_hWnd)) ModifyStyle(bLink ? 0 : SS_NOTIFY, bLink ? SS_NOTIFY : 0);
  return *this;
}

CFontClrLable& CFontClrLable::SetLinkCursor(HCURSOR hCursor) {
  m_hCursor = hCursor;
  return *this;
}

CFontClrLable& CFontClrLable::FlashText(BOOL bActivate) {
  if (m_bTimer) {
    // the text shown before a running text flash comes back
    if (m_bTextFlashing && ::IsWindow(m_hWnd)) SetWindowText(m_strText);
    m_bTextFlashing = FALSE;
    if (::IsWindow(m_hWnd)) KillTimer(kFlashTimer);
  }
  if (bActivate && ::IsWindow(m_hWnd)) {
    GetWindowText(m_strText);
    m_bState = FALSE;
    m_bTimer = TRUE;
    m_bTextFlashing = TRUE;
    SetTimer(kFlashTimer, kFlashElapse, nullptr);
    m_nFlashType = Text;
  }
  return *this;
}

CFontClrLable& CFontClrLable::FlashBackground(BOOL bActivate) {
  if (m_bTimer) {
    if (m_bTextFlashing && ::IsWindow(m_hWnd)) SetWindowText(m_strText);
    m_bTextFlashing = FALSE;
    if (::IsWindow(m_hWnd)) KillTimer(kFlashTimer);
  }
  if (bActivate && ::IsWindow(m_hWnd)) {
    m_bState = FALSE;
    m_bTimer = TRUE;
    SetTimer(kFlashTimer, kFlashElapse, nullptr);
    m_nFlashType = Background;
  }
  return *this;
}

void CFontClrLable::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFlashTimer) {
    CStatic::OnTimer(nIDEvent);
    return;
  }
  const BOOL wasSet = m_bState;
  m_bState = !m_bState;
  if (m_nFlashType == Text)
    SetWindowText(wasSet ? m_strText : CString());
  else if (m_nFlashType == Background)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

HBRUSH CFontClrLable::CtlColor(CDC* pDC, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_STATIC) {
    pDC->SelectObject(&m_font);
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
  }
  if (m_nFlashType == None) return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  if (m_nFlashType == Background && !m_bState) return m_hBackBrush;
  return m_hBrush;
}

void CFontClrLable::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bLink) {
    CString target;
    GetWindowText(target);
    // web addresses only; anything else is refused and logged
    OpenWebLink(target, SW_SHOWNORMAL);
  }
  CStatic::OnLButtonDown(nFlags, point);
}

BOOL CFontClrLable::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return CStatic::OnSetCursor(pWnd, nHitTest, message);
}
