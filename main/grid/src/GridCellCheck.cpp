/*
 * Draws grid cells that carry a check box and flips the box when a click lands on it. Both cell
 * classes store their rectangle in m_Rect while drawing, and box placement, repaint and hit test
 * read it later, so a click is judged by the last drawn position. The system-style cell also
 * reports flips to an owner found through a file-wide finder function, and in the top left corner
 * it passes its state down column 0. The plain cell first asks the grid whether it may be edited.
 */
#include "GridCellCheck.h"

#include "GridCtrl.h"
#include "GridViewLook.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellCheck2, CGridCell)

namespace {
GridCheckAllFinder g_checkAllFinder = nullptr;
int BoxSide() { return ::GetSystemMetrics(SM_CXHSCROLL); }

// The text gives way to the box and its margins.
void LeaveRoomForBox(LPRECT pRect, int margin) {
  // Capped at the right edge, so a narrow cell gives an empty rectangle and not an inverted one:
  // with a 17-pixel box and margin 3, left 10 becomes 33, but 25 if right is 25.
  pRect->left = std::min<LONG>(pRect->right, pRect->left + BoxSide() + 2 * margin);
}

// The cell grows by the box and its margins, and is at least as high.
CSize GrowByBox(CSize size, int margin) {
  const int extra = BoxSide() + 2 * margin;
  size.cx += extra;
  size.cy = std::max<LONG>(size.cy, extra);
  return size;
}
}  // namespace

void SetGridCheckAllFinder(GridCheckAllFinder fn) { g_checkAllFinder = fn; }

// ---- the system-style check cell ----

bool CGridCellCheck::SetCheck(bool b) {
  const bool prev = m_bChecked;
  m_bChecked = b;
  // The state may be set before the cell has a rectangle or the grid a window; then just the flag
  // changes.
  if (!m_Rect.IsRectEmpty() && m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(m_Rect);
  return prev;
}

CRect CGridCellCheck::GetCheckPlacement() const {
  const int side = BoxSide(), margin = static_cast<int>(GetMargin());
  CRect r;
  r.left = m_Rect.left + margin;
  r.right = r.left + side;
  r.top = m_Rect.top + (m_Rect.Height() - side) / 2;
  r.bottom = r.top + side;
  return r;
}

bool CGridCellCheck::GetTextRect(LPRECT pRect) {
  const bool result = CGridCellSys::GetTextRect(pRect);
  LeaveRoomForBox(pRect, static_cast<int>(GetMargin()));
  return result;
}

CSize CGridCellCheck::GetCellExtent(CDC* pDC) {
  return GrowByBox(CGridCellSys::GetCellExtent(pDC), static_cast<int>(GetMargin()));
}

bool CGridCellCheck::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  const bool result = CGridCellSys::Draw(pDC, nRow, nCol, rect, bErase);
  m_Rect = rect;
  CRect box = GetCheckPlacement();
  pDC->DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0));
  // This area is filled again below, which covers the text the base class has drawn there before
  // it is written anew.
  CRect text(box.right, rect.top, rect.right, rect.bottom);
  CWnd* look = m_pGrid ? m_pGrid->GetParent() : nullptr;
  CFont* font = GridSchemeFontObject(look, 0);
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  pDC->FillSolidRect(&text, IsSelected() ? SchemeColor(13) : SchemeColor(0));
  pDC->SetTextColor(SchemeColor(1));
  pDC->SetBkMode(TRANSPARENT);
  const int th = pDC->GetTextExtent(CString(u"X")).cy;
  text.top = m_Rect.top + (m_Rect.Height() - th) / 2;
  pDC->DrawText(CString(GetText()), &text, GetFormat() | DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_BOTTOM);
  if (old) pDC->SelectObject(old);
  return result;
}

void CGridCellCheck::OnClick(CPoint pt) {
  if (!m_pGrid) return;
  // The point comes relative to the cell, while m_Rect and GetCellFromPt work in grid coordinates:
  // (5, 8) in a cell at (100, 40) becomes (105, 48).
  pt.Offset(m_Rect.TopLeft());
  const CCellID cell = m_pGrid->GetCellFromPt(pt);
  if (!GetCheckPlacement().PtInRect(pt)) return;
  IGridCheckAllOwner* owner = g_checkAllFinder ? g_checkAllFinder(m_pGrid->GetParent()) : nullptr;
  m_bChecked = !m_bChecked;
  if (!owner) {
    m_pGrid->InvalidateRect(m_Rect);
    return;
  }
  // The loop starts at row 1 since the corner cell has flipped already; the owner hears of each
  // row below, even one whose cell is of another type.
  if (cell.row == 0 && cell.col == 0) {
    for (int r = 1; r < m_pGrid->GetRowCount(); ++r) {
      if (auto* c = dynamic_cast<CGridCellCheck*>(m_pGrid->GetCell(r, 0))) c->SetCheck(m_bChecked);
      owner->OnGridCheckChanged(m_bChecked, r, 0);
    }
  }
  if (cell.row >= 1) owner->OnGridCheckChanged(m_bChecked, cell.row, cell.col);
  m_pGrid->Invalidate();
}

// ---- the plain check cell ----

bool CGridCellCheck2::SetCheck(bool b) {
  const bool prev = m_bChecked;
  m_bChecked = b;
  if (!m_Rect.IsRectEmpty() && m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(m_Rect);
  return prev;
}

CRect CGridCellCheck2::GetCheckPlacement() const {
  const int side = BoxSide(), margin = static_cast<int>(GetMargin());
  CRect r(m_Rect.left + margin, m_Rect.top + margin, m_Rect.left + margin + side, m_Rect.top + margin + side);
  // A row too low for box and margins centres the box instead: with side 17 and margin 3 a height
  // of 20 is below 23, so the box starts 1 pixel down.
  if (m_Rect.Height() < side + 2 * margin) {
    r.top = m_Rect.top + (m_Rect.Height() - side) / 2;
    r.bottom = r.top + side;
  }
  return r;
}

bool CGridCellCheck2::GetTextRect(LPRECT pRect) {
  const bool result = CGridCell::GetTextRect(pRect);
  LeaveRoomForBox(pRect, static_cast<int>(GetMargin()));
  return result;
}

CSize CGridCellCheck2::GetCellExtent(CDC* pDC) {
  return GrowByBox(CGridCell::GetCellExtent(pDC), static_cast<int>(GetMargin()));
}

bool CGridCellCheck2::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  m_Rect = rect;
  const bool result = CGridCell::Draw(pDC, nRow, nCol, rect, bErase);
  CRect box = GetCheckPlacement();
  pDC->DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0));
  return result;
}

void CGridCellCheck2::OnClick(CPoint pt) {
  if (!m_pGrid) return;
  pt.Offset(m_Rect.TopLeft());
  const CCellID cell = m_pGrid->GetCellFromPt(pt);
  if (!m_pGrid->IsCellEditable(cell.row, cell.col)) return;
  if (!GetCheckPlacement().PtInRect(pt)) return;
  m_bChecked = !m_bChecked;
  m_pGrid->InvalidateRect(m_Rect);
}
