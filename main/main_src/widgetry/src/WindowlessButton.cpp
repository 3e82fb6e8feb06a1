#include "WindowlessButton.h"

Gdiplus::Color NcColor(COLORREF clr) { return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr)); }

void CWindowlessButton::Post(LPARAM lParam) const {
  if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
    ::PostMessageW(m_pParent->GetSafeHwnd(), WM_COMMAND, m_nControlId, lParam);
}

void CWindowlessButton::FocusParent() const {
  if (m_bParentFocus && m_pParent && ::IsWindow(m_pParent->GetSafeHwnd())) m_pParent->SetFocus();
}

void CWindowlessButton::MouseHover(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible) return;
  const BOOL was = m_bHovering;
  m_bHovering = TRUE;
  if (bRefresh && !was) Refresh();
}

void CWindowlessButton::MouseLeave(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible) return;
  const BOOL was = m_bHovering;
  m_bPressed = m_bHovering = FALSE;
  if (bRefresh && was) Refresh();
}

void CWindowlessButton::LButtonDown(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible) return;
  m_bPressed = TRUE;
  FocusParent();
  if (bRefresh) Refresh();
}

void CWindowlessButton::LButtonUp(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible || !m_bPressed) return;
  m_bPressed = FALSE;
  Post(0);
  if (bRefresh) Refresh();
}

void CWindowlessButton::RButtonUp(BOOL bRefresh) {
  if (m_bDisable || !m_bVisible || !m_pParent) return;
  Post(1);
  if (bRefresh) Refresh();
}

void CWindowlessButton::DoCommand() {
  if (m_bDisable || !m_bVisible) return;
  m_bCheck = !m_bCheck;
  Post(0);
  Refresh();
}

void CWindowlessButton::SetCheckStatus(BOOL bCheck, BOOL bRefresh) {
  m_bCheck = bCheck;
  if (bRefresh) Refresh();
}

void CWindowlessButton::EnableButton(BOOL bEnable, BOOL bRefresh) {
  m_bDisable = bEnable ? FALSE : TRUE;
  if (bRefresh) Refresh();
}

void CWindowlessButton::SetFontFace(const char16_t* pszName, float fSize, Gdiplus::FontStyle eStyle,
                                    unsigned long bHCenter, unsigned long bVCenter) {
  if (!pszName) return;
  m_Font.m_StrName = pszName;
  m_Font.m_Size = fSize;
  m_Font.m_iStyle = eStyle;
  m_Font.m_bHCenter = bHCenter;
  m_Font.m_bVCenter = bVCenter;
  if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd())) m_pParent->InvalidateRect(&m_rcRect, FALSE);
}

COLORREF CWindowlessButton::StateFill() const {
  return (m_bPressed || m_bCheck) ? m_clrFillPress : m_bHovering ? m_clrFillHot : m_clrFillNormal;
}

COLORREF CWindowlessButton::StateFrame() const {
  return (m_bPressed || m_bCheck) ? m_clrFramePress : m_bHovering ? m_clrFrameHot : m_clrFrameNormal;
}

Gdiplus::Color CWindowlessButton::StateText() const {
  if (m_bDisable && m_bChangeTextColor) return Gdiplus::Color(0xFF808080);
  return NcColor((m_bPressed || m_bCheck) ? m_clrTextPress : m_bHovering ? m_clrTextHot : m_clrTextNormal);
}

Gdiplus::RectF CWindowlessButton::LayoutRect() const {
  return Gdiplus::RectF(static_cast<float>(m_rcRect.left), static_cast<float>(m_rcRect.top),
                        static_cast<float>(m_rcRect.Width()), static_cast<float>(m_rcRect.Height()));
}

void CWindowlessButton::AlignText(Gdiplus::StringFormat& Format) const {
  Format.SetAlignment(m_Font.m_bHCenter ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
  Format.SetLineAlignment(m_Font.m_bVCenter ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
}

void CWindowlessButton::FillExFace(Gdiplus::Graphics* pGraphics) const {
  Gdiplus::SolidBrush brush(NcColor(StateFill()));
  pGraphics->FillRectangle(&brush, m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height());
  Gdiplus::Pen pen(NcColor(m_clrFrameNormal), 1.0f);
  if (m_bExRightLine) pGraphics->DrawLine(&pen, m_rcRect.right - 1, m_rcRect.top, m_rcRect.right - 1, m_rcRect.bottom);
  if (m_bExLeftLine) pGraphics->DrawLine(&pen, m_rcRect.left, m_rcRect.top, m_rcRect.left, m_rcRect.bottom);
}

void CWindowlessButton::DrawExCheckLine(Gdiplus::Graphics* pGraphics) const {
  if (!m_bCheck) return;
  Gdiplus::Pen pen(NcColor(m_clrFramePress), 1.0f);
  pGraphics->DrawLine(&pen, m_rcRect.left, m_rcRect.top, m_rcRect.right, m_rcRect.top);
}
