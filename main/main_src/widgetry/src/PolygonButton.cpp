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

void CPolygonButton::SetCheck(BOOL bCheck, BOOL bRefresh) {
  m_bCheck = bCheck;
  FocusParent();
  if (m_bDisable || !m_bVisible) return;
  Post(0);
  if (bRefresh) Refresh();
}

void CPolygonButton::SetCaption(const CString& Str, BOOL bRefresh) {
  m_StrCaption = Str;
  if (bRefresh) Refresh();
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
  Gdiplus::Point pts[4];
  GetPolygon(pts);
  Gdiplus::SolidBrush brush(NcColor(StateFill()));
  pGraphics->FillPolygon(&brush, pts, 4);
  Gdiplus::Pen pen(NcColor(StateFrame()), 1.0f);
  pGraphics->DrawPolygon(&pen, pts, 4);
  ShowText(pGraphics, LayoutRect());
}

void CPolygonButton::DrawButtonEx(Gdiplus::Graphics* pGraphics) {
  if (!m_bVisible || !pGraphics) return;
  FillExFace(pGraphics);
  DrawExCheckLine(pGraphics);
  ShowText(pGraphics, LayoutRect());
}

void CPolygonButton::ShowText(Gdiplus::Graphics* pGraphics, Gdiplus::RectF rcLayout) {
  if (m_StrCaption.IsEmpty()) return;
  Gdiplus::StringFormat format;
  AlignText(format);
  Gdiplus::SolidBrush brush(StateText());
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
