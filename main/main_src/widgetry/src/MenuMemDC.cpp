#include "MenuMemDC.h"

CMenuMemDCCore::CMenuMemDCCore(HDC hTarget, const RECT* pRect, bool bMemory) : m_hTarget(hTarget) {
  if (pRect) m_rect = *pRect;
  m_bMemDC = bMemory && hTarget;
  if (!m_bMemDC) {
    // printing (or no target): draw on the target itself
    m_hDC = m_hAttribDC = hTarget;
    return;
  }
  CDC* target = CDC::FromHandle(hTarget);
  CreateCompatibleDC(target);
  m_bitmap.CreateCompatibleBitmap(target, std::max(1, m_rect.Width()), std::max(1, m_rect.Height()));
  m_pOldBitmap = SelectObject(&m_bitmap);
  SetWindowOrg(m_rect.left, m_rect.top);
}

CMenuMemDCCore::~CMenuMemDCCore() {
  if (!m_bMemDC) {
    // borrowed handles are let go, not deleted
    m_hDC = m_hAttribDC = nullptr;
    return;
  }
  if (!m_bCancel)
    ::BitBlt(m_hTarget, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
             SRCCOPY);
  SelectObject(m_pOldBitmap);
  DeleteDC();
}
