/*
 * Collects drawing for one rectangle of a target DC in a memory bitmap and copies it to the target
 * when Swap is called. m_bValid is set only once the memory DC and the bitmap both exist, and the
 * drawing calls and Swap do nothing without it. The destructor frees but doesn't copy, so a
 * picture not swapped is lost.
 */
#include "MemDCEx.h"

#include <algorithm>
#include <cstdlib>

CMemDCEx::CMemDCEx(CDC* pDC, const CRect& Rect, int iFlag) : m_pTargetDC(pDC), m_Rect(Rect) {
  m_Rect.NormalizeRect();
  if (!pDC || m_Rect.IsRectEmpty()) return;
  if (!CreateCompatibleDC(pDC)) return;
  if (!m_Bitmap.CreateCompatibleBitmap(pDC, m_Rect.Width(), m_Rect.Height())) {
    DeleteDC();
    return;
  }
  m_pOldBitmap = SelectObject(&m_Bitmap);
  // the memory picture uses the target's coordinates
  SetWindowOrg(m_Rect.left, m_Rect.top);
  // Any other flag copies nothing, so the caller has to paint the background itself.
  if (iFlag == 0) BitBlt(m_Rect.left, m_Rect.top, m_Rect.Width(), m_Rect.Height(), pDC, m_Rect.left, m_Rect.top, SRCCOPY);
  m_bValid = true;
}

CMemDCEx::~CMemDCEx() {
  if (!m_bValid) return;
  if (m_pOldBitmap) SelectObject(m_pOldBitmap);
  DeleteDC();
}

void CMemDCEx::_DrawLine(CPoint ptFrom, CPoint ptTo, COLORREF clr, int iWidth) {
  if (!m_bValid) return;
  CPen pen(PS_SOLID, std::max(1, iWidth), clr);
  CPen* old = SelectObject(&pen);
  MoveTo(ptFrom);
  LineTo(ptTo);
  // LineTo leaves out the last pixel; a chart line includes it
  SetPixelV(ptTo, clr);
  SelectObject(old);
}

void CMemDCEx::_DrawDotLine(CPoint ptFrom, CPoint ptTo, COLORREF clr, int iDot) {
  if (!m_bValid) return;
  iDot = std::max(1, iDot);
  const int dx = ptTo.x - ptFrom.x, dy = ptTo.y - ptFrom.y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i <= steps; ++i) {
    // Runs of iDot pixels alternate: with iDot 2, steps 0 and 1 are drawn, 2 and 3 left out.
    if ((i / iDot) % 2) continue;
    // Half of steps, with the sign of dx, rounds to the nearest pixel: dx 3 over 4 steps gives (6
    // + 2) / 4 = 2 at i = 2. When both points are equal, steps is 0 and the division is avoided.
    const int x = steps ? ptFrom.x + (dx * i + (dx >= 0 ? steps / 2 : -steps / 2)) / steps : ptFrom.x;
    const int y = steps ? ptFrom.y + (dy * i + (dy >= 0 ? steps / 2 : -steps / 2)) / steps : ptFrom.y;
    SetPixelV(x, y, clr);
  }
}

void CMemDCEx::_DrawRect(const CRect& Rect, COLORREF clr) {
  if (!m_bValid) return;
  CBrush brush(clr);
  FrameRect(&Rect, &brush);
}

void CMemDCEx::Swap() {
  if (!m_bValid) return;
  m_pTargetDC->BitBlt(m_Rect.left, m_Rect.top, m_Rect.Width(), m_Rect.Height(), this, m_Rect.left, m_Rect.top,
                      SRCCOPY);
}
