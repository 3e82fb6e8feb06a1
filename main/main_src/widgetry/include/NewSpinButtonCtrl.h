// A spin button whose two halves are drawn from the skin's images, each a
// vertical strip of three states: normal, pressed, disabled.
#pragma once

#include "AfxWin.h"

namespace Gdiplus {
class Image;
}

class CNewSpinButtonCtrl : public CSpinButtonCtrl {
  DECLARE_DYNAMIC(CNewSpinButtonCtrl)
 public:
  CNewSpinButtonCtrl();
  ~CNewSpinButtonCtrl() override;

  // The up and down images of the current skin; a missing one stays empty.
  void InitImageRes();
  void CalculateRect();

  BOOL IsUpPressed() const { return m_bUpPressed; }
  BOOL IsDownPressed() const { return m_bDownPressed; }
  const CRect& GetUpRect() const { return m_rcUp; }
  const CRect& GetDownRect() const { return m_rcDown; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  void ReleaseImages();

  Gdiplus::Image* m_pImageUp = nullptr;
  Gdiplus::Image* m_pImageDown = nullptr;
  BOOL m_bUpPressed = FALSE;
  BOOL m_bDownPressed = FALSE;
  CRect m_rcUp;
  CRect m_rcDown;
};
