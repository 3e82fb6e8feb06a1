// The main frame's MDI client window, subclassed: it paints the background
// picture behind the pages, and its client area runs over the side edges of
// its sunken frame, so that only the top and bottom edges show.
#pragma once

#include "Wnd.h"

namespace Gdiplus {
class Image;
}

class CMDIClientEx : public CWnd {
  DECLARE_DYNAMIC(CMDIClientEx)

 public:
  // Loads the background picture; a missing or unreadable file leaves none.
  CMDIClientEx();
  ~CMDIClientEx() override;
  CMDIClientEx(const CMDIClientEx&) = delete;
  CMDIClientEx& operator=(const CMDIClientEx&) = delete;

  bool HasPicture() const { return m_pImage != nullptr; }

 protected:
  // Every MDI client has the same class procedure to fall back on.
  WNDPROC* GetSuperWndProcAddr() override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  DECLARE_MESSAGE_MAP()

 private:
  Gdiplus::Image* m_pImage = nullptr;
};
