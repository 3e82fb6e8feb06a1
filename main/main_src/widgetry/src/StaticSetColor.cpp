#include "StaticSetColor.h"

#include "CommonDialogs.h"

IMPLEMENT_DYNAMIC(CStaticSetColor, CStatic)

BEGIN_MESSAGE_MAP(CStaticSetColor, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CStaticSetColor::SetColor(COLORREF clr) {
  m_clr = clr;
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

void CStaticSetColor::SetText(COLORREF clr) {
  m_clr = clr;
  if (!::IsWindow(m_hWnd)) return;
  SetWindowText(clr == kNoColor ? u"" : u"√");
  Invalidate(FALSE);
}

void CStaticSetColor::SetDefaultText() {
  if (!::IsWindow(m_hWnd)) return;
  SetWindowText(u"");
  Invalidate(FALSE);
}

COLORREF CStaticSetColor::GetColor(CPoint point) {
  if (m_nColorType == 0 && m_clr != kNoColor) return m_clr;
  ClientToScreen(&point);
  HDC hdc = ::GetDC(nullptr);
  COLORREF c = hdc ? ::GetPixel(hdc, point.x, point.y) & 0xFFFFFF : 0;
  if (hdc) ::ReleaseDC(nullptr, hdc);
  return c;
}

BOOL CStaticSetColor::OnEraseBkgnd(CDC*) { return TRUE; }

void CStaticSetColor::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (!IsWindowEnabled()) {
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    return;
  }
  dc.FillSolidRect(&rc, m_clr == kNoColor ? ::GetSysColor(COLOR_BTNFACE) : m_clr);
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(~m_clr & 0xFFFFFF);
  CFont* old = dc.SelectObject(GetFont());
  dc.DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}

void CStaticSetColor::OnLButtonDown(UINT nFlags, CPoint point) {
  CStatic::OnLButtonDown(nFlags, point);
  CWnd* parent = GetParent();
  if (m_bPickScreen) {
    COLORREF c = GetColor(point);
    if (parent) parent->PostMessage(kColorPicked, c, 0);
    SetText(c);
    return;
  }
  CColorDialog dlg;
  if (dlg.DoModal() != IDOK) return;
  m_clr = dlg.GetColor();
  if (parent) parent->PostMessage(kColorPicked, m_clr, 0);
  Invalidate(FALSE);
}
