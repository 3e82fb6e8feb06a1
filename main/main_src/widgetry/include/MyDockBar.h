// CMyDockBar lays the docking bars out on a side of the frame, one bar to a
// row; CMyMiniDockFrameWnd is the floating frame of the family.
#pragma once

#include "AfxExt.h"

class CMyDockBar : public CDockBar {
  DECLARE_DYNAMIC(CMyDockBar)

 public:
  explicit CMyDockBar(BOOL bFloating = FALSE) : CDockBar(bFloating) {}
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

  // Gives a frame a CMyDockBar on each side of dwDockStyle (CBRS_ALIGN_
  // bits) and CMyMiniDockFrameWnd as its floating frame.
  static void EnableFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle);
};

class CMyMiniDockFrameWnd : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CMyMiniDockFrameWnd)
};
