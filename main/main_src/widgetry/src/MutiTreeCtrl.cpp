#include "MutiTreeCtrl.h"

BEGIN_MESSAGE_MAP(CMutiTreeCtrl, CTreeCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnTreeKeyDown)
END_MESSAGE_MAP()

BOOL CMutiTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask, BOOL bSearch) {
  const BOOL result = CTreeCtrl::SetItemState(hItem, nState, nStateMask);
  const int index = static_cast<int>(nState >> 12) & 0xF;
  if (index != 0) {
    if (bSearch) TravelChild(hItem, index);
    TravelSiblingAndParent(hItem, index);
  }
  return result;
}

void CMutiTreeCtrl::TravelChild(HTREEITEM hItem, int nState) {
  for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child)) {
    if (GetCheckIndex(child) != kNoCheck)
      CTreeCtrl::SetItemState(child, INDEXTOSTATEIMAGEMASK(nState), TVIS_STATEIMAGEMASK);
    TravelChild(child, nState);
  }
}

void CMutiTreeCtrl::TravelSiblingAndParent(HTREEITEM hItem, int nState) {
  for (HTREEITEM item = hItem; item;) {
    HTREEITEM parent = GetParentItem(item);
    if (!parent) return;
    bool differ = false;
    for (HTREEITEM s = GetNextSiblingItem(item); s && !differ; s = GetNextSiblingItem(s)) {
      const int i = GetCheckIndex(s);
      differ = i != kNoCheck && i != nState;
    }
    for (HTREEITEM s = GetPrevSiblingItem(item); s && !differ; s = GetPrevSiblingItem(s)) {
      const int i = GetCheckIndex(s);
      differ = i != kNoCheck && i != nState;
    }
    if (differ) {
      for (HTREEITEM a = parent; a; a = GetParentItem(a))
        if (GetCheckIndex(a) != kNoCheck)
          CTreeCtrl::SetItemState(a, INDEXTOSTATEIMAGEMASK(kPartial), TVIS_STATEIMAGEMASK);
      return;
    }
    if (GetCheckIndex(parent) != kNoCheck)
      CTreeCtrl::SetItemState(parent, INDEXTOSTATEIMAGEMASK(nState), TVIS_STATEIMAGEMASK);
    item = parent;
  }
}

void CMutiTreeCtrl::Toggle(HTREEITEM hItem) {
  const int next = GetCheckIndex(hItem) == kChecked ? kCleared : kChecked;
  SetItemState(hItem, INDEXTOSTATEIMAGEMASK(next), TVIS_STATEIMAGEMASK, TRUE);
}

void CMutiTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  m_uFlags = 0;
  HTREEITEM item = HitTest(point, &m_uFlags);
  if (item && (m_uFlags & TVHT_ONITEMSTATEICON) && GetCheckIndex(item) != kNoCheck) {
    CTreeCtrl::SelectItem(item);
    Toggle(item);
  }
  CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CMutiTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_SPACE) {
    HTREEITEM item = GetSelectedItem();
    if (item && GetCheckIndex(item) != kNoCheck) Toggle(item);
    return;
  }
  CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMutiTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) { *pResult = (m_uFlags & TVHT_ONITEMSTATEICON) ? 1 : 0; }

void CMutiTreeCtrl::OnTreeKeyDown(NMHDR*, LRESULT* pResult) { *pResult = 0; }
