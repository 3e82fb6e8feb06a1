// Memory device contexts laid over one rectangle of a target: drawing goes
// to a bitmap in the target's coordinates and reaches the target in one
// copy when the object goes. BCMenuMemDC uses a printing target directly;
// CNewMemDC always draws into memory and can be cancelled.
#pragma once

#include "AfxWin.h"

class CMenuMemDCCore : public CDC {
 public:
  CMenuMemDCCore(HDC hTarget, const RECT* pRect, bool bMemory);
  ~CMenuMemDCCore() override;
  CMenuMemDCCore(const CMenuMemDCCore&) = delete;
  CMenuMemDCCore& operator=(const CMenuMemDCCore&) = delete;

 protected:
  HDC m_hTarget = nullptr;
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
  bool m_bMemDC = false;
  bool m_bCancel = false;
};

class BCMenuMemDC : public CMenuMemDCCore {
 public:
  BCMenuMemDC(CDC* pDC, const RECT* pRect)
      : CMenuMemDCCore(pDC ? pDC->GetSafeHdc() : nullptr, pRect, !(pDC && pDC->IsPrinting())) {}
  operator BCMenuMemDC*() { return this; }
  BCMenuMemDC* operator->() { return this; }
};

class CNewMemDC : public CMenuMemDCCore {
 public:
  CNewMemDC(const RECT* pRect, HDC hTarget) : CMenuMemDCCore(hTarget, pRect, true) {}
  // The content is not copied to the target.
  void DoCancel() { m_bCancel = true; }
  operator CNewMemDC*() { return this; }
  CNewMemDC* operator->() { return this; }
};
