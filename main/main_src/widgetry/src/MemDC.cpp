#include "MemDC.h"

CMemDC::CMemDC(CDC* pDC, const CRect& rect) : m_pDC(pDC), m_rect(rect) {
  CreateCompatibleDC(pDC);
  m_bitmap.CreateCompatibleBitmap(pDC, rect.right, rect.bottom);
  m_pOldBitmap = SelectObject(&m_bitmap);
  FillSolidRect(&m_rect, pDC->GetBkColor());
}

CMemDC::~CMemDC() {
  m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
  SelectObject(m_pOldBitmap);
  m_bitmap.DeleteObject();
  DeleteDC();
}
