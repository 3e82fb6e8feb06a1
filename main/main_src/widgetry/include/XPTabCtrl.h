// Two tab controls: CXPTabCtrl follows its orientation from its style,
// remembers the selection before a change and can take an image list for
// its tabs; CTabCtrlEx paints nothing of its own.
#pragma once

#include "AfxWin.h"
#include "TabCtrl.h"

class CXPTabCtrl : public CTabCtrl {
 public:
  CXPTabCtrl();
  ~CXPTabCtrl() override;

  void SetExtended(int bExtended = 1) { m_bTabExtended = bExtended; }
  // 16-pixel images from the bitmap (mask 0xFF00FF), once the window exists.
  void InitImageList(UINT nBitmapId);
  // Refreshes the orientation; the themed drawing is never in use.
  int IsExtendedTabTheamedXP();
  // Draws one tab's image and text into the rectangle.
  void DrawTabItem(CDC* pDC, int iItem, const CRect& rcItem, UINT uiFlag);
  // The same through a 24-bit memory bitmap, turned as the orientation says.
  void DrawThemesXpTabItem(CDC* pDC, int iItem, const CRect& rcItem, UINT uiFlag);

  int GetOrientation() const { return m_iOrientation; }
  int GetLastSelection() const { return m_iLastSelection; }
  static unsigned long GetOsVersion() { return s_dwOsVersion; }

 protected:
  int m_iOrientation = 1;  // 0 top, 1 bottom, 2 left, 3 right
  CImageList m_ImageList;
  int m_bTabExtended = 1;
  int m_iLastSelection = -1;
  static inline unsigned long s_dwOsVersion = 0;

  void RefreshOrientation();
  afx_msg void OnPaint();
  afx_msg BOOL OnTabSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};

class CTabCtrlEx : public CTabCtrl {
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
