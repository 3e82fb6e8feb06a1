// A memory DC over a rectangle of a target DC: draw into it, then Swap copies
// the picture onto the target. The bitmap and DC go with the object.
#pragma once

#include "AfxWin.h"

class CMemDCEx : public CDC {
 public:
  // iFlag 0: the memory picture starts from the target's pixels.
  CMemDCEx(CDC* pDC, const CRect& Rect, int iFlag = 0);
  ~CMemDCEx() override;
  CMemDCEx(const CMemDCEx&) = delete;
  CMemDCEx& operator=(const CMemDCEx&) = delete;

  bool IsValid() const { return m_bValid; }
  const CRect& GetRect() const { return m_Rect; }
  CDC* GetTargetDC() const { return m_pTargetDC; }

  // Lines and frames in the target's coordinates; iWidth pixels wide.
  void _DrawLine(CPoint ptFrom, CPoint ptTo, COLORREF clr, int iWidth = 1);
  // Every other pixel drawn (iDot on, iDot off).
  void _DrawDotLine(CPoint ptFrom, CPoint ptTo, COLORREF clr, int iDot = 1);
  void _DrawRect(const CRect& Rect, COLORREF clr);
  // Copies the memory picture onto the target.
  void Swap();

 private:
  CDC* m_pTargetDC;
  CRect m_Rect;
  CBitmap m_Bitmap;
  CBitmap* m_pOldBitmap = nullptr;
  bool m_bValid = false;
};
