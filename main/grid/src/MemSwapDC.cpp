#include "MemSwapDC.h"

BOOL CMemSwapDC::Prepare(CDC* pTarget, const CRect& rect, const CRect& bitmapSize) {
  if (!pTarget) return FALSE;
  Release();
  m_rect = rect;
  if (!CreateCompatibleDC(pTarget)) return FALSE;
  m_hBitmap = ::CreateCompatibleBitmap(pTarget->GetSafeHdc(), std::max(1, bitmapSize.Width()),
                                       std::max(1, bitmapSize.Height()));
  m_hOldBitmap = ::SelectObject(GetSafeHdc(), m_hBitmap);
  return BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), pTarget, rect.left, rect.top, SRCCOPY);
}

void CMemSwapDC::Release() {
  if (!GetSafeHdc()) return;
  ::SelectObject(GetSafeHdc(), m_hOldBitmap);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  DeleteDC();
}

BOOL CMemSwapDC::CopyTo(CDC* pTarget, const CRect& rect) {
  if (!pTarget || !GetSafeHdc()) return FALSE;
  return pTarget->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), this, rect.left, rect.top, SRCCOPY);
}

CMemPartDC::CMemPartDC(CDC* pTarget, const CRect& rect) : m_pTarget(pTarget), m_rect(rect) {
  if (!pTarget || !CreateCompatibleDC(pTarget)) return;
  int cx = 0, cy = 0;
  if (HGDIOBJ h = ::GetCurrentObject(pTarget->GetSafeHdc(), OBJ_BITMAP)) {
    BITMAP bm{};
    if (::GetObjectW(h, sizeof(bm), &bm)) {
      cx = bm.bmWidth;
      cy = bm.bmHeight;
    }
  }
  // a window DC may report a small stand-in bitmap: the buffer must still
  // reach the rectangle's far corner at target coordinates
  if (cx < rect.right || cy < rect.bottom) {
    cx = std::max(cx, std::max<int>(pTarget->GetDeviceCaps(HORZRES), rect.right));
    cy = std::max(cy, std::max<int>(pTarget->GetDeviceCaps(VERTRES), rect.bottom));
  }
  m_hBitmap = ::CreateCompatibleBitmap(pTarget->GetSafeHdc(), std::max(1, cx), std::max(1, cy));
  m_hOldBitmap = ::SelectObject(GetSafeHdc(), m_hBitmap);
  BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), pTarget, rect.left, rect.top, SRCCOPY);
}

CMemPartDC::~CMemPartDC() {
  if (!GetSafeHdc()) return;
  m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
  ::SelectObject(GetSafeHdc(), m_hOldBitmap);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  DeleteDC();
}
