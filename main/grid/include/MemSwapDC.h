// The grid's drawing buffers: a permanent back buffer the whole grid is
// painted into and single cells are redrawn into, and a temporary buffer over
// one rectangle of a target that copies itself back when it goes.
#pragma once

#include "AfxWin.h"

class CMemSwapDC : public CDC {
 public:
  CMemSwapDC() = default;
  ~CMemSwapDC() override { Release(); }

  BOOL Prepare(CDC* pTarget, const CRect& rect, const CRect& bitmapSize);
  void Release();
  BOOL CopyTo(CDC* pTarget, const CRect& rect);
  BOOL CopyAllTo(CDC* pTarget) { return CopyTo(pTarget, m_rect); }
  BOOL IsPrepared() const { return GetSafeHdc() != nullptr; }
  const CRect& GetRect() const { return m_rect; }

 private:
  CRect m_rect;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
};

class CMemPartDC : public CDC {
 public:
  CMemPartDC(CDC* pTarget, const CRect& rect);
  ~CMemPartDC() override;

 private:
  CDC* m_pTarget;
  CRect m_rect;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
};
