// A group box whose bottom edge can be dragged to resize it; after a resize
// starts, the next position change tells the parent (2024, wParam the
// registered id).
#pragma once

#include "AfxWin.h"

class CMyGroupBoxButton : public CButton {
 public:
  static constexpr UINT kMsgResized = 2024;

  void RegistrID(UINT nID) { m_nRegisteredId = nID; }
  BOOL IsResizing() const { return m_bResizing; }

 protected:
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  DECLARE_MESSAGE_MAP()

  BOOL m_bResizing = FALSE;
  UINT m_nRegisteredId = 0;
};
