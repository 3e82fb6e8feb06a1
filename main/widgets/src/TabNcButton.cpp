/*
 * Draws a button from a vertical strip of state pictures or, without a picture, as a flat fill,
 * then adds the lines and the text on top. Nothing is drawn while it is invisible.
 */
#include "TabNcButton.h"

void CTabNcButton::DrawButton(Gdiplus::Graphics* pGraphics) {
  if (!m_bVisible || !pGraphics) return;
  const CRect rc = m_rcRect;
  const bool pressed = m_bPressed || m_bCheck;
  auto line = [&](int x1, int y1, int x2, int y2) {
    Gdiplus::Pen pen(NcColor(m_clrFrameNormal), 1.0f);
    pGraphics->DrawLine(&pen, x1, y1, x2, y2);
  };
  if (m_pImage) {
    const UINT n = m_nImageCount ? m_nImageCount : 1;
    UINT frame = 0;
    // Frames run normal, hot, pressed, disabled. A state whose frame is lacking falls to the next
    // test: with two frames, a pressed button under the mouse shows frame 1.
    if (m_bDisable == 1 && n > 3)
      frame = 3;
    else if (pressed && n > 2)
      frame = 2;
    else if (m_bHovering && n > 1)
      frame = 1;
    const int w = static_cast<int>(m_pImage->GetWidth());
    // A picture 80 high with 4 frames gives 20 each, so the pressed frame starts at 40.
    const int h = static_cast<int>(m_pImage->GetHeight() / n);
    const Gdiplus::Rect dest = m_bStretchImage ? Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height())
                                               : Gdiplus::Rect(rc.left, rc.top, w, h);
    pGraphics->DrawImage(m_pImage, dest, 0, static_cast<int>(frame) * h, w, h, Gdiplus::UnitPixel);
  } else {
    const COLORREF fill = pressed ? m_clrFillPress : m_bHovering ? m_clrFillHot : m_clrFillNormal;
    Gdiplus::SolidBrush brush(NcColor(fill));
    pGraphics->FillRectangle(&brush, rc.left, rc.top, rc.Width(), rc.Height());
    if (m_iRightLine == 1) line(rc.right - 1, rc.top, rc.right - 1, rc.bottom);
  }
  if (m_iCheckLine == 1 && m_bCheck) line(rc.left, rc.top, rc.right, rc.top);
  Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                        static_cast<Gdiplus::REAL>(rc.Width()), static_cast<Gdiplus::REAL>(rc.Height()));
  ShowText(pGraphics, layout);
}
