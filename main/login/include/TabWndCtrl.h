// A tab control whose tabs carry their page windows (a CWnd* in each tab's
// parameter). The owner inserts the tabs and creates the pages; the control
// lays them out below its tabs and shows the selected tab's page. UI thread.
#pragma once

#include "TabCtrl.h"

class CTabWndCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(CTabWndCtrl)

 public:
  CTabWndCtrl() = default;
  // The page window of a tab; null when the tab carries none.
  CWnd* GetPageWnd(int iTab) const;
  // Moves every page to the area below the tabs, grown by the margins (left
  // and top subtracted, right and bottom added). Nothing without tabs.
  void AdjustPages(const CRect& rcMargins);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
