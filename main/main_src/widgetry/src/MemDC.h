// The off-screen drawing context of the self-drawn controls: drawing goes to
// a bitmap in the target's coordinates and reaches the target in one copy
// when the object goes.
#pragma once

#include "AfxWin.h"

class CMemDC : public CDC {
 public:
  // pDC must not be null; the bitmap is rect.right x rect.bottom, filled with
  // pDC's background colour over rect.
  CMemDC(CDC* pDC, const CRect& rect);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

 private:
  CDC* m_pDC;
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};
