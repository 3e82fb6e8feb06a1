#include "GridCellCheck.h"

#include "GridCtrl.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellCheck2, CGridCell)

namespace {
GridCheckAllFinder g_checkAllFinder = nullptr;
}
void SetGridCheckAllFinder(GridCheckAllFinder fn) { g_checkAllFinder = fn; }

bool CGridCellCheck::SetCheck(bool b) {
  const bool prev = m_bChecked;
  m_bChecked = b;
  if (!m_Rect.IsRectEmpty() && m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(m_Rect);
  return prev;
}
CRect CGridCellCheck::GetCheckPlacement() const { return CRect(); }
bool CGridCellCheck::GetTextRect(LPRECT pRect) { return CGridCellSys::GetTextRect(pRect); }
CSize CGridCellCheck::GetCellExtent(CDC* pDC) { return CGridCellSys::GetCellExtent(pDC); }
bool CGridCellCheck::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool b) {
  return CGridCellSys::Draw(pDC, nRow, nCol, rect, b);
}
void CGridCellCheck::OnClick(CPoint) {}

bool CGridCellCheck2::SetCheck(bool b) {
  const bool prev = m_bChecked;
  m_bChecked = b;
  if (!m_Rect.IsRectEmpty() && m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(m_Rect);
  return prev;
}
CRect CGridCellCheck2::GetCheckPlacement() const { return CRect(); }
bool CGridCellCheck2::GetTextRect(LPRECT pRect) { return CGridCell::GetTextRect(pRect); }
CSize CGridCellCheck2::GetCellExtent(CDC* pDC) { return CGridCell::GetCellExtent(pDC); }
bool CGridCellCheck2::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool b) {
  return CGridCell::Draw(pDC, nRow, nCol, rect, b);
}
void CGridCellCheck2::OnClick(CPoint) {}
