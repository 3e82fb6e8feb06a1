#include "PolygonButton.h"

#include "FontFactory.h"

CPolygonButton::CPolygonButton() {
  m_Font.m_StrName = gFontFactory.GetExistFontName(u"Arial");
  m_Font.m_Size = 10.0f;
}

void CPolygonButton::CreateButton(const char16_t* pszCaption, LPRECT lpRect, CWnd* pParent, UINT nID, int iShift,
                                  CBtn_Style eStyle) {
  if (pszCaption) m_StrCaption = pszCaption;
  SetRect(lpRect);
  m_pParent = pParent;
  m_nControlId = nID;
  m_iShift = iShift;
  m_eStyle = eStyle;
}

void CPolygonButton::GetPolygon(Gdiplus::Point pts[4]) const {
  const int L = m_rcRect.left, T = m_rcRect.top, R = m_rcRect.right, B = m_rcRect.bottom, s = m_iShift;
  switch (m_eStyle) {
    case BTN_LEFT_SLANT: pts[0] = {L, T}, pts[1] = {R, T}, pts[2] = {R, B}, pts[3] = {L + s, B}; break;
    case BTN_RIGHT_SLANT: pts[0] = {L, T}, pts[1] = {R, T}, pts[2] = {R - s, B}, pts[3] = {L, B}; break;
    default: pts[0] = {L, T}, pts[1] = {R - s, T}, pts[2] = {R, B}, pts[3] = {L + s, B}; break;
  }
}

BOOL CPolygonButton::PtInButton(CPoint pt) const {
  Gdiplus::Point pts[4];
  GetPolygon(pts);
  Gdiplus::GraphicsPath path;
  path.AddPolygon(pts, 4);
  Gdiplus::Region region(&path);
  return region.IsVisible(pt.x, pt.y);
}

void CPolygonButton::Post(LPARAM lParam) const {
  if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
    ::PostMessageW(m_pParent->GetSafeHwnd(), WM_COMMAND, m_nControlId, lParam);
}

void CPolygonButton::FocusParent() const {
  if (m_bParentFocus && m_pParent && ::IsWindow(m_pParent->GetSafeHwnd())) m_pParent->SetFocus();
}

void CPolygonButton::MouseHover(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible) return;
  const BOOL was = m_bHovering;
  m_bHovering = TRUE;
  if (bRefresh && !was) Refresh();
}

void CPolygonButton::MouseLeave(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible) return;
  const BOOL was = m_bHovering;
  m_bPressed = m_bHovering = FALSE;
  if (bRefresh && was) Refresh();
}

void CPolygonButton::LButtonDown(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible) return;
  m_bPressed = TRUE;
  FocusParent();
  if (bRefresh) Refresh();
}

void CPolygonButton::LButtonUp(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible || !m_bPressed) return;
  m_bPressed = FALSE;
  Post(0);
  if (bRefresh) Refresh();
}

void CPolygonButton::RButtonUp(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible || !m_pParent) return;
  Post(1);
  if (bRefresh) Refresh();
}

void CPolygonButton::DoCommand() {
  if (m_bDisable || !m_bVisible) return;
  m_bCheck = !m_bCheck;
  Post(0);
  Refresh();
}

void CPolygonButton::SetCheck(BOOL bCheck, BOOL bRefresh) {
  m_bCheck = bCheck;
  FocusParent();
  if (m_bDisable || !m_bVisible) return;
  Post(0);
  if (bRefresh) Refresh();
}

void CPolygonButton::SetCheckStatus(BOOL bCheck, BOOL bRefresh) {
  m_bCheck = bCheck;
  if (bRefresh) Refresh();
}

void CPolygonButton::EnableButton(BOOL bEnable, BOOL bRefresh) {
  m_bDisable = bEnable ? FALSE : TRUE;
  if (bRefresh) Refresh();
}

void CPolygonButton::SetCaption(const CString& Str, BOOL bRefresh) {
  m_StrCaption = Str;
  if (bRefresh) Refresh();
}

void CPolygonButton::SetFont(const char16_t* pszName, float fSize, Gdiplus::FontStyle eStyle, unsigned long bHCenter,
                             unsigned long bVCenter) {
  if (!pszName) return;
  m_Font.m_StrName = pszName;
  m_Font.m_Size = fSize;
  m_Font.m_iStyle = eStyle;
  m_Font.m_bHCenter = bHCenter;
  m_Font.m_bVCenter = bVCenter;
  if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd())) m_pParent->InvalidateRect(&m_rcRect, FALSE);
}

void CPolygonButton::Refresh() {
  if (!m_bVisible || !m_pParent || !::IsWindow(m_pParent->GetSafeHwnd())) return;
  CDC* pDC = m_pParent->GetWindowDC();
  if (!pDC) return;
  {
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    DrawButton(&g);
  }
  m_pParent->ReleaseDC(pDC);
}

void CPolygonButton::DrawButton(Gdiplus::Graphics* pGraphics) {
  if (m_bDrawEx) {
    DrawButtonEx(pGraphics);
    return;
  }
  if (!m_bVisible || !pGraphics) return;
  pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  const bool pressed = m_bPressed || m_bCheck;
  const COLORREF fill = pressed ? m_clrFillPress : m_bHovering ? m_clrFillHot : m_clrFillNormal;
  const COLORREF line = pressed ? m_clrFramePress : m_bHovering ? m_clrFrameHot : m_clrFrameNormal;
  Gdiplus::Point pts[4];
  GetPolygon(pts);
  Gdiplus::SolidBrush brush(NcColor(fill));
  pGraphics->FillPolygon(&brush, pts, 4);
  Gdiplus::Pen pen(NcColor(line), 1.0f);
  pGraphics->DrawPolygon(&pen, pts, 4);
  ShowText(pGraphics, Gdiplus::RectF(static_cast<float>(m_rcRect.left), static_cast<float>(m_rcRect.top),
                                     static_cast<float>(m_rcRect.Width()), static_cast<float>(m_rcRect.Height())));
}

void CPolygonButton::DrawButtonEx(Gdiplus::Graphics* pGraphics) {
  if (!m_bVisible || !pGraphics) return;
  const bool pressed = m_bPressed || m_bCheck;
  const COLORREF fill = pressed ? m_clrFillPress : m_bHovering ? m_clrFillHot : m_clrFillNormal;
  Gdiplus::SolidBrush brush(NcColor(fill));
  pGraphics->FillRectangle(&brush, m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height());
  Gdiplus::Pen pen(NcColor(m_clrFrameNormal), 1.0f);
  if (m_bExRightLine) pGraphics->DrawLine(&pen, m_rcRect.right - 1, m_rcRect.top, m_rcRect.right - 1, m_rcRect.bottom);
  if (m_bExLeftLine) pGraphics->DrawLine(&pen, m_rcRect.left, m_rcRect.top, m_rcRect.left, m_rcRect.bottom);
  if (m_bCheck) {
    Gdiplus::Pen top(NcColor(m_clrFramePress), 1.0f);
    pGraphics->DrawLine(&top, m_rcRect.left, m_rcRect.top, m_rcRect.right, m_rcRect.top);
  }
  ShowText(pGraphics, Gdiplus::RectF(static_cast<float>(m_rcRect.left), static_cast<float>(m_rcRect.top),
                                     static_cast<float>(m_rcRect.Width()), static_cast<float>(m_rcRect.Height())));
}

void CPolygonButton::ShowText(Gdiplus::Graphics* pGraphics, Gdiplus::RectF rcLayout) {
  if (m_StrCaption.IsEmpty()) return;
  Gdiplus::StringFormat format;
  format.SetAlignment(m_Font.m_bHCenter ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(m_Font.m_bVCenter ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
  const COLORREF clr = (m_bPressed || m_bCheck) ? m_clrTextPress : m_bHovering ? m_clrTextHot : m_clrTextNormal;
  Gdiplus::SolidBrush brush(NcColor(clr));
  if (m_bDisable && m_bChangeTextColor) brush.SetColor(Gdiplus::Color(0xFF808080));
  const Gdiplus::FontFamily family(m_Font.m_StrName.GetString());
  Gdiplus::Font font(&family, m_Font.m_Size, m_Font.m_iStyle, Gdiplus::UnitPoint);
  rcLayout.X += static_cast<float>(m_ptTextOffset.x);
  rcLayout.Y += static_cast<float>(m_ptTextOffset.y);
  CString caption = m_StrCaption;
  Gdiplus::RectF measured;
  pGraphics->MeasureString(caption.GetString(), caption.GetLength(), &font, Gdiplus::PointF(rcLayout.X, rcLayout.Y),
                           &format, &measured);
  CNCButton::CheckCaptionLen(caption, rcLayout, measured);
  pGraphics->DrawString(caption.GetString(), caption.GetLength(), &font, rcLayout, &format, &brush);
}
