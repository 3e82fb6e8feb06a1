// Focus and selection; where cells lie: the top-left non-fixed cell, visible
// ranges, cell origins and rectangles, hit tests and the edges near a point.
#include "GridCtrl.h"

int CGridCtrl::SumWidths(int from, int to) const {
  int w = 0;
  for (int c = std::max(0, from); c < to && c < columnCount; ++c) w += GetColumnWidth(c);
  return w;
}

int CGridCtrl::SumHeights(int from, int to) const {
  from = std::max(0, from);
  to = std::min({to, rowCount, static_cast<int>(rowHeights.size())});
  if (to <= from) return 0;
  return static_cast<int>(rowHeights.Top(static_cast<size_t>(to)) - rowHeights.Top(static_cast<size_t>(from)));
}

// ---- focus ----

void CGridCtrl::RedrawFocusHeaders(const CCellID& a, const CCellID& b) {
  if (!highlightFocusHeaders || !IsValidCell(a)) return;
  if (a.col != b.col)
    for (int r = 0; r < fixedRowCount; ++r) RedrawCell(r, a.col);
  if (a.row != b.row)
    for (int c = 0; c < fixedColumnCount; ++c) RedrawCell(a.row, c);
}

CCellID CGridCtrl::SetFocusCell(CCellID cell) {
  if (!focusEnabled) return CCellID();
  if (cell == focusCell) return focusCell;
  const CCellID previous = focusCell;
  if (cell.row != -1 && cell.row < fixedRowCount) cell.row = fixedRowCount;
  if (cell.col != -1 && cell.col < fixedColumnCount) cell.col = fixedColumnCount;
  focusCell = cell;
  if (IsValidCell(previous)) {
    SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GVIS_FOCUSED);
    RedrawCell(previous.row, previous.col);
    RedrawFocusHeaders(previous, focusCell);
  }
  if (IsValidCell(focusCell)) {
    SetItemState(focusCell.row, focusCell.col, GetItemState(focusCell.row, focusCell.col) | GVIS_FOCUSED);
    RedrawCell(focusCell.row, focusCell.col);
    RedrawFocusHeaders(focusCell, previous);
  }
  return previous;
}

// ---- selection ----

void CGridCtrl::SelectRow(int nRow) {
  if (!(listMode && singleRowSelection)) {
    selectionStartCell = (focusCell.row == nRow) ? focusCell : CCellID(nRow, 0);
    ResetSelectedRange();
  }
  SelectRows(CCellID(nRow, 0), FALSE, TRUE);
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
  if (!selectionEnabled) return;
  const bool window = ::IsWindow(m_hWnd) != FALSE;
  std::unique_ptr<CClientDC> dc;
  if (bForceRepaint && window) dc = std::make_unique<CClientDC>(this);
  CCellRange visible, fixedCols;
  if (window) {
    visible = GetVisibleNonFixedCellRange();
    fixedCols = GetVisibleFixedColumnRange();
  }
  auto redraw = [&](int r, int c) {
    if (!window || !(visible.InRange(r, c) || fixedCols.InRange(r, c))) return;
    if (dc)
      RedrawCell(r, c, dc.get());
    else
      InvalidateCellRange(CCellRange(r, c, r, c));
  };
  const CCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
  const bool bounds = nMinRow >= 0 && nMinCol >= 0 && nMaxRow >= 0 && nMaxCol >= 0;
  if (bSelectCells) {
    std::vector<CCellID> old;
    old.reserve(selectedCells.size());
    for (const auto& kv : selectedCells) old.push_back(kv.second);
    for (const CCellID& id : old) {
      if (!IsValidCell(id)) {
        selectedCells.erase(GridCellKey(id.row, id.col));
        continue;
      }
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GVIS_SELECTED);
      if (!range.InRange(id)) redraw(id.row, id.col);
    }
    if (!(listMode && singleRowSelection) && bounds) {
      for (const auto& kv : previousSelectedCells) {
        const CCellID& id = kv.second;
        if (!IsValidCell(id)) continue;
        SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GVIS_SELECTED);
        redraw(id.row, id.col);
      }
    }
  }
  if (bounds && nMaxRow < rowCount && nMaxCol < columnCount && nMinRow <= nMaxRow && nMinCol <= nMaxCol) {
    for (int r = nMinRow; r <= nMaxRow; ++r)
      for (int c = nMinCol; c <= nMaxCol; ++c) {
        const bool selected = IsCellSelected(r, c) != FALSE;
        if (selected == (bSelectCells != FALSE)) continue;
        if (bSelectCells) {
          SetItemState(r, c, GetItemState(r, c) | GVIS_SELECTED);
        } else {
          SetItemState(r, c, GetItemState(r, c) & ~GVIS_SELECTED);
          previousSelectedCells.erase(GridCellKey(r, c));
        }
        redraw(r, c);
      }
  }
  dc.reset();
  GetFirstSelectedRowPosition();
}

void CGridCtrl::ResetSelectedRange() {
  previousSelectedCells.clear();
  SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
  selectedRows.clear();
}

void CGridCtrl::OnSelecting(const CCellID& currentCell) {
  if (!selectionEnabled) return;
  switch (mouseMode) {
    case 1: SelectAllCells(); break;
    case 2: SelectColumns(currentCell, FALSE, TRUE); break;
    case 3: SelectRows(currentCell, TRUE, TRUE); break;
    case 4: SelectCells(currentCell, FALSE, TRUE); break;
    default: break;
  }
}

void CGridCtrl::SelectAllCells() {
  if (listMode && singleRowSelection) return;
  SetSelectedRange(fixedRowCount, listMode ? 0 : fixedColumnCount, rowCount - 1, columnCount - 1, FALSE, TRUE);
}

void CGridCtrl::SelectColumns(CCellID cell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!IsValidCell(cell) || cell.col < fixedColumnCount) return;
  if (singleColumnSelection)
    SetSelectedRange(fixedRowCount, cell.col, rowCount - 1, cell.col, bForceRedraw, bSelectCells);
  else
    SetSelectedRange(fixedRowCount, std::min(selectionStartCell.col, cell.col), rowCount - 1,
                     std::max(selectionStartCell.col, cell.col), bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectRows(CCellID cell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!IsValidCell(cell) || cell.row < fixedRowCount) return;
  if (listMode && singleRowSelection)
    SetSelectedRange(cell.row, 0, cell.row, columnCount - 1, bForceRedraw, bSelectCells);
  else
    SetSelectedRange(std::min(selectionStartCell.row, cell.row), 0, std::max(selectionStartCell.row, cell.row),
                     columnCount - 1, bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectCells(CCellID cell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!IsValidCell(cell) || cell.row < fixedRowCount || cell.col < fixedColumnCount) return;
  SetSelectedRange(std::min(selectionStartCell.row, cell.row), std::min(selectionStartCell.col, cell.col),
                   std::max(selectionStartCell.row, cell.row), std::max(selectionStartCell.col, cell.col), bForceRedraw,
                   bSelectCells);
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
  CCellRange r(rowCount, columnCount, -1, -1);
  for (const auto& kv : selectedCells) {
    const CCellID& id = kv.second;
    r.SetMinRow(std::min(r.GetMinRow(), id.row));
    r.SetMinCol(std::min(r.GetMinCol(), id.col));
    r.SetMaxRow(std::max(r.GetMaxRow(), id.row));
    r.SetMaxCol(std::max(r.GetMaxCol(), id.col));
  }
  return r;
}

// ---- geometry ----

CCellID CGridCtrl::GetTopLeftNonFixedCell(BOOL bForce) {
  if (!topLeftCell.IsValid() || bForce) {
    const int h = GetScrollPos32(SB_HORZ), v = GetScrollPos32(SB_VERT);
    int col = fixedColumnCount, sum = 0;
    while (sum < h && col < columnCount - 1) sum += GetColumnWidth(col++);
    // the first row whose top is at the position or below it, the last at most
    int row = fixedRowCount;
    if (v > 0 && row < rowCount - 1) {
      const long long from = rowHeights.Top(static_cast<size_t>(row));
      row = std::max(row, static_cast<int>(rowHeights.FirstTopAtLeast(from + v)));
      row = std::min(row, rowCount - 1);
    }
    topLeftCell = CCellID(row, col);
  }
  return topLeftCell;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixed) {
  CCellID cell;
  const CCellID tl = GetTopLeftNonFixedCell();
  if (!bAllowFixed && !tl.IsValid()) return cell;
  const int fw = GetFixedColumnWidth(), fh = GetFixedRowHeight();
  if (point.x < 0 || (!bAllowFixed && point.x < fw)) {
    cell.col = -1;
  } else if (point.x < fw) {
    int x = 0;
    for (int c = 0; c < fixedColumnCount; ++c) {
      x += GetColumnWidth(c);
      if (x > point.x) {
        cell.col = c;
        break;
      }
    }
  } else {
    int x = fw;
    for (int c = tl.col; c >= 0 && c < columnCount; ++c) {
      x += GetColumnWidth(c);
      if (x > point.x) {
        cell.col = c;
        break;
      }
    }
  }
  if (point.y < 0 || (!bAllowFixed && point.y < fh)) {
    cell.row = -1;
  } else if (point.y < fh) {
    int y = 0;
    for (int r = 0; r < fixedRowCount; ++r) {
      y += GetRowHeight(r);
      if (y > point.y) {
        cell.row = r;
        break;
      }
    }
  } else {
    int y = fh;
    for (int r = tl.row; r >= 0 && r < rowCount; ++r) {
      y += GetRowHeight(r);
      if (y > point.y) {
        cell.row = r;
        break;
      }
    }
  }
  return cell;
}

void CGridCtrl::CalcVisibleNonFixedCellRange(CCellRange* pRange, CRect* pRect, BOOL bForce, BOOL bIncludePartial) {
  const CCellID tl = GetTopLeftNonFixedCell(bForce);
  CRect client;
  if (::IsWindow(m_hWnd)) GetClientRect(&client);
  int bottom = GetFixedRowHeight(), lastRow = rowCount - 1;
  for (int r = tl.row; r >= 0 && r < rowCount; ++r) {
    const int prev = bottom;
    bottom += GetRowHeight(r);
    if (bottom >= client.bottom) {
      if (bIncludePartial || bottom == client.bottom) {
        lastRow = r;
        bottom = client.bottom;
      } else {
        lastRow = r - 1;
        bottom = prev;
      }
      break;
    }
  }
  int right = GetFixedColumnWidth(), lastCol = columnCount - 1;
  for (int c = tl.col; c >= 0 && c < columnCount; ++c) {
    const int prev = right;
    right += GetColumnWidth(c);
    if (right >= client.right) {
      if (bIncludePartial || right == client.right) {
        lastCol = c;
        right = client.right;
      } else {
        lastCol = c - 1;
        right = prev;
      }
      break;
    }
  }
  lastRow = std::min(lastRow, rowCount - 1);
  lastCol = std::min(lastCol, columnCount - 1);
  if (pRect) pRect->SetRect(0, 0, right, bottom);
  if (pRange) pRange->Set(tl.row, tl.col, lastRow, lastCol);
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect, BOOL bForce) {
  CCellRange r;
  CRect rect;
  CalcVisibleNonFixedCellRange(&r, &rect, bForce, TRUE);
  if (pRect) *pRect = rect;
  return r;
}

CCellRange CGridCtrl::GetFullyVisibleNonFixedCellRange(BOOL bForce) {
  CCellRange r;
  CalcVisibleNonFixedCellRange(&r, nullptr, bForce, FALSE);
  return r;
}

CCellRange CGridCtrl::GetVisibleFixedColumnRange(CRect* pRect, BOOL bForce) {
  CCellRange r;
  CRect rect;
  CalcVisibleNonFixedCellRange(&r, &rect, bForce, TRUE);
  CRect client;
  if (::IsWindow(m_hWnd)) GetClientRect(&client);
  int right = 0, lastCol = -1;
  for (int c = 0; c < fixedColumnCount; ++c) {
    right += GetColumnWidth(c);
    lastCol = c;
    if (right >= client.right) {
      right = client.right;
      break;
    }
  }
  if (pRect) pRect->SetRect(0, 0, right, rect.bottom);
  return CCellRange(r.GetMinRow(), 0, r.GetMaxRow(), lastCol);
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, CPoint* p) {
  if (!IsValidRowCol(nRow, nCol)) return FALSE;
  CCellID tl;
  if (nCol >= fixedColumnCount || nRow >= fixedRowCount) tl = GetTopLeftNonFixedCell();
  CGridCellBase* cell = GetCell(nRow, nCol);
  const bool merged = cell && cell->IsMerged();
  if (!merged && ((nRow >= fixedRowCount && nRow < tl.row) || (nCol >= fixedColumnCount && nCol < tl.col)))
    return FALSE;
  if (nCol < fixedColumnCount) {
    p->x = SumWidths(0, nCol);
  } else {
    p->x = GetFixedColumnWidth();
    if (nCol >= tl.col)
      p->x += SumWidths(tl.col, nCol);
    else
      p->x -= SumWidths(nCol, tl.col);
  }
  if (nRow < fixedRowCount) {
    p->y = SumHeights(0, nRow);
  } else {
    p->y = GetFixedRowHeight();
    if (nRow >= tl.row)
      p->y += SumHeights(tl.row, nRow);
    else
      p->y -= SumHeights(nRow, tl.row);
  }
  return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, CRect* pRect) {
  CPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell && cell->IsMerged()) return GetCellRangeRect(cell->GetMergeRange(), pRect);
  pRect->left = origin.x;
  pRect->top = origin.y;
  pRect->right = origin.x + GetColumnWidth(nCol) - 1;
  pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
  return TRUE;
}

BOOL CGridCtrl::GetCellRangeRect(const CCellRange& range, CRect* lpRect) {
  CPoint a, b;
  if (!GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &a) ||
      !GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &b))
    return FALSE;
  lpRect->left = a.x;
  lpRect->top = a.y;
  lpRect->right = b.x + GetColumnWidth(range.GetMaxCol()) - 1;
  lpRect->bottom = b.y + GetRowHeight(range.GetMaxRow()) - 1;
  return TRUE;
}

BOOL CGridCtrl::GetTextRect(int nRow, int nCol, CRect* pRect) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || !GetCellRect(nRow, nCol, pRect)) return FALSE;
  return cell->GetTextRect(pRect);
}

BOOL CGridCtrl::IsNearRowEdge(CPoint point) {
  if (point.x >= GetFixedColumnWidth()) return FALSE;
  const CCellID cell = GetCellFromPt(point);
  CPoint origin;
  if (!IsValidCell(cell) || !GetCellOrigin(cell.row, cell.col, &origin)) return FALSE;
  const int bottom = origin.y + GetMergedHeight(cell.row, cell.col);
  return (point.y - origin.y < resizeCaptureRange && cell.row != 0) || bottom - point.y < resizeCaptureRange;
}

BOOL CGridCtrl::IsNearColumnEdge(CPoint point) {
  if (point.y >= GetFixedRowHeight()) return FALSE;
  const CCellID cell = GetCellFromPt(point);
  CPoint origin;
  if (!IsValidCell(cell) || !GetCellOrigin(cell.row, cell.col, &origin)) return FALSE;
  const int right = origin.x + GetMergedWidth(cell.row, cell.col);
  return (point.x - origin.x < resizeCaptureRange && cell.col != 0) || right - point.x < resizeCaptureRange;
}

CPoint CGridCtrl::ClientToCellPoint(int nRow, int nCol, CPoint point) {
  CPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return CPoint(0, 0);
  return point - origin;
}

// ---- visibility ----

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  const CCellID tl = GetTopLeftNonFixedCell();
  if ((nCol >= fixedColumnCount && nCol < tl.col) || (nRow >= fixedRowCount && nRow < tl.row)) return FALSE;
  CRect client;
  GetClientRect(&client);
  int left, right;
  if (nCol < fixedColumnCount) {
    left = SumWidths(0, nCol);
  } else {
    left = GetFixedColumnWidth() + SumWidths(tl.col, nCol);
  }
  right = left + GetColumnWidth(nCol);
  int top, bottom;
  if (nRow < fixedRowCount) {
    top = SumHeights(0, nRow);
  } else {
    top = GetFixedRowHeight() + SumHeights(tl.row, nRow);
  }
  bottom = top + GetRowHeight(nRow);
  if (wholeCellVisibility) return right <= client.right && bottom <= client.bottom;
  return left < client.right && top < client.bottom;
}

void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  if (!drawingAllowed || !::IsWindow(m_hWnd)) return;
  if (nRow == 0 && nCol == 0) {
    SetScrollPos32(SB_VERT, 0);
    SetScrollPos32(SB_HORZ, 0);
    topLeftCell.row = -1;
    Invalidate();
    return;
  }
  HWND focus = ::GetFocus();
  CCellRange v = GetFullyVisibleNonFixedCellRange();
  for (int c = v.GetMaxCol() + 1; c <= nCol; ++c)
    if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  for (int c = v.GetMinCol() - 1; c >= nCol && c >= fixedColumnCount; --c)
    if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  ScrollRowIntoView(nRow, v);
  CRect rect, client;
  GetClientRect(&client);
  if (GetCellRect(nRow, nCol, &rect)) {
    const int fw = GetFixedColumnWidth(), fh = GetFixedRowHeight();
    while (rect.right > client.right && rect.left > fw && IsHScrollBarEnabled() && rect.Width() < client.Width() - fw) {
      SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
      CRect again;
      if (!GetCellRect(nRow, nCol, &again) || again == rect) break;
      rect = again;
    }
    while (rect.bottom > client.bottom && rect.top > fh && IsVScrollBarEnabled() &&
           rect.Height() < client.Height() - fh) {
      SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
      CRect again;
      if (!GetCellRect(nRow, nCol, &again) || again == rect) break;
      rect = again;
    }
  }
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

void CGridCtrl::EnsureVisibleIfDrawable(int nRow, int nCol) {
  if (drawingAllowed && IsValidRowCol(nRow, nCol)) EnsureVisible(nRow, nCol);
}

BOOL CGridCtrl::ScrollCellToTopLeft(int nRow, int nCol) {
  if (!drawingAllowed || !IsValidRowCol(nRow, nCol)) return FALSE;
  HWND focus = ::GetFocus();
  const CCellRange v = GetVisibleNonFixedCellRange();
  for (int n = v.GetMinCol() - nCol; n != 0; n += (n > 0 ? -1 : 1)) {
    if (n > 0 && GetColumnWidth(nCol) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    if (n < 0 && GetColumnWidth(nCol - 1) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  }
  for (int m = v.GetMinRow() - nRow; m != 0; m += (m > 0 ? -1 : 1)) {
    if (m > 0 && GetRowHeight(nRow) > 0) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    if (m < 0 && GetRowHeight(nRow - 1) > 0) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  }
  EnsureVisibleIfDrawable(nRow, nCol);
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
  return TRUE;
}

BOOL CGridCtrl::ScrollToCell(int nRow, int nCol) {
  if (!drawingAllowed || !IsValidRowCol(nRow, nCol)) return FALSE;
  HWND focus = ::GetFocus();
  auto restore = [&] {
    if (focus && ::IsWindow(focus)) ::SetFocus(focus);
  };
  const CCellRange v = GetVisibleNonFixedCellRange();
  const int dc = v.GetMaxCol() - nCol, dr = v.GetMaxRow() - nRow;
  for (int i = 0; i < std::abs(dc); ++i) SendMessage(WM_HSCROLL, dc > 0 ? SB_LINELEFT : SB_LINERIGHT, 0);
  for (int i = 0; i < std::abs(dr); ++i) SendMessage(WM_VSCROLL, dr > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  CRect rect, client;
  GetClientRect(&client);
  if (!GetCellRect(nRow, nCol, &rect)) {
    restore();
    return FALSE;
  }
  int guard = rowCount + 1;
  while (client.bottom - rect.bottom > rect.Height() && IsVScrollBarEnabled() && guard-- > 0) {
    const int before = GetScrollPos32(SB_VERT);
    SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    if (!GetCellRect(nRow, nCol, &rect)) {
      restore();
      return FALSE;
    }
    if (GetScrollPos32(SB_VERT) == before) break;
  }
  restore();
  EnsureVisibleIfDrawable(nRow, nCol);
  return TRUE;
}
