#include "TabWndCtrl.h"

IMPLEMENT_DYNAMIC(CTabWndCtrl, CTabCtrl)

// clang-format off
BEGIN_MESSAGE_MAP(CTabWndCtrl, CTabCtrl)
  ON_WM_SIZE()
  ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()
// clang-format on

CWnd* CTabWndCtrl::GetPageWnd(int iTab) const {
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  if (!GetItem(iTab, &item)) return nullptr;
  return reinterpret_cast<CWnd*>(item.lParam);
}

void CTabWndCtrl::AdjustPages(const CRect& rcMargins) {
  const int count = GetItemCount();
  if (count <= 0) return;
  CRect area, tab;
  GetClientRect(&area);
  GetItemRect(0, &tab);
  area.top = tab.bottom + 1;
  area.left -= rcMargins.left;
  area.top -= rcMargins.top;
  area.right += rcMargins.right;
  area.bottom += rcMargins.bottom;
  for (int i = 0; i < count; ++i) {
    CWnd* page = GetPageWnd(i);
    if (!page || !::IsWindow(page->GetSafeHwnd())) continue;
    CRect rc = area;
    CWnd* parent = page->GetParent();
    if (parent && parent->m_hWnd != m_hWnd) MapWindowPoints(parent, &rc);
    page->MoveWindow(&rc, TRUE);
  }
}

void CTabWndCtrl::OnSize(UINT nType, int cx, int cy) {
  CTabCtrl::OnSize(nType, cx, cy);
  AdjustPages(CRect(0, 0, 0, 0));
}

void CTabWndCtrl::OnSelChange(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const int sel = GetCurSel();
  if (sel < 0) return;
  CWnd* shown = GetPageWnd(sel);
  for (int i = 0; i < GetItemCount(); ++i) {
    CWnd* page = GetPageWnd(i);
    if (page && page != shown && ::IsWindow(page->GetSafeHwnd())) page->ShowWindow(SW_HIDE);
  }
  if (shown && ::IsWindow(shown->GetSafeHwnd())) shown->ShowWindow(SW_SHOW);
}
