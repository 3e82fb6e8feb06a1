// A tree whose state images are tri-state check boxes (state image index 1
// cleared, 2 partly checked, 3 checked, 0 none): checking or clearing an
// item applies to its whole subtree, and each ancestor shows whether its
// children agree.
#pragma once

#include "AfxWin.h"
#include "TreeView.h"

class CMutiTreeCtrl : public CTreeCtrl {
 public:
  enum : int { kNoCheck = 0, kCleared = 1, kPartial = 2, kChecked = 3 };

  // With a state image index in nState: bSearch sends it down the subtree;
  // the ancestors follow in every case.
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask, BOOL bSearch = TRUE);
  int GetCheckIndex(HTREEITEM hItem) const {
    return static_cast<int>(CTreeCtrl::GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12);
  }

 protected:
  void TravelChild(HTREEITEM hItem, int nState);
  void TravelSiblingAndParent(HTREEITEM hItem, int nState);
  void Toggle(HTREEITEM hItem);

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  UINT m_uFlags = 0;
};
