// The mouse: dividers and sizing, selecting by click and drag, header clicks,
// edits started by the mouse, drags, the right button and the wheel; and the
// in-place editing path.
#include "GridCtrl.h"

#include "GridCellCheck.h"
#include "TitleTip.h"
#include "XTipWnd.h"

void CGridCtrl::InvertBand(const CRect& r) {
  CClientDC dc(this);
  dc.InvertRect(r);
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  const bool shift = (nFlags & MK_SHIFT) != 0, ctrl = (nFlags & MK_CONTROL) != 0;
  if (MouseOverColumnResizeArea(point)) ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
  SetFocus();
  draggedColumn = -1;
  leftButtonDown = TRUE;
  clickDownPoint = point;
  lastClickCell = GetCellFromPt(point);
  lastClickOnHeader = FALSE;
  if (!IsValidCell(lastClickCell)) {
    if (clearSelectionOnOutsideClick) {
      ResetSelectedRange();
      SetSelectedRange(-1, -1, -1, -1);
      Refresh();
    }
    OnLButtonUp(nFlags, point);
    return;
  }
  pressedRow = lastClickCell.row;
  draggedRow = lastClickCell.row;
  if (shift) {
    if (!IsValidCell(selectionStartCell)) selectionStartCell = focusCell;
  } else {
    selectionStartCell = lastClickCell;
  }
  EndEditing();
  bool inText = false;
  if (CGridCellBase* cell = GetCell(lastClickCell.row, lastClickCell.col)) {
    cell->OnClickDown(ClientToCellPoint(lastClickCell.row, lastClickCell.col, point));
    CRect rect;
    if (GetCellRect(lastClickCell.row, lastClickCell.col, &rect) &&
        (cell = GetCell(lastClickCell.row, lastClickCell.col)) && cell->GetTextRect(&rect))
      inText = rect.PtInRect(point) != FALSE;
  }
  if (lastClickCell == focusCell && !ctrl && inText && IsCellEditable(lastClickCell.row, lastClickCell.col)) {
    mouseMode = 10;
    return;
  }
  if (IsCellSelected(lastClickCell)) {
    SetFocusCell(lastClickCell);
    if (ctrl) {
      SetFocusCell(lastClickCell);
      if (listMode)
        SelectRows(lastClickCell, TRUE, FALSE);
      else
        SelectCells(lastClickCell, TRUE, FALSE);
      return;
    }
    if (dragAndDropEnabled) mouseMode = 11;
  } else if (mouseMode != 8 && mouseMode != 6) {
    SetFocusCell(lastClickCell);
  }
  SetCapture();
  if (mouseMode == 0) {
    if (MouseOverColumnResizeArea(point)) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      mouseMode = 8;
    } else if (MouseOverRowResizeArea(point)) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
      mouseMode = 6;
    }
  }
  if (mouseMode == 8) {
    if (!BeginColumnSizing(point)) return;
  } else if (mouseMode == 6) {
    if (!BeginRowSizing(point)) return;
  } else if (mouseMode != 11) {
    BeginClickSelection(point, ctrl, shift);
  }
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  lastMousePoint = point;
}

// A column divider caught for sizing: the band shows and the cursor is kept to
// the grid; false when no shown column is there to size.
bool CGridCtrl::BeginColumnSizing(CPoint point) {
  mouseMode = 9;
  CRect visible;
  GetVisibleNonFixedCellRange(&visible);
  int col = lastClickCell.col;
  if (GetColumnWidth(columnCount - 1) < resizeCaptureRange && std::abs(point.x - visible.right) < resizeCaptureRange)
    col = columnCount - 1;
  CPoint origin;
  if (!GetCellOrigin(0, col, &origin)) return false;
  const bool nearLeft = point.x - origin.x < resizeCaptureRange;
  if (!columnAtFaceValue && (nearLeft || col != columnCount - 1)) {
    // hidden columns are skipped: the nearest shown one left of the divider
    int c = nearLeft ? col - 1 : col;
    while (c >= 0 && GetColumnWidth(c) <= 0) --c;
    if (c < 0) return false;
    if (c != col) {
      col = c;
      if (!GetCellOrigin(0, col, &origin)) return false;
    }
  }
  CRect client;
  GetClientRect(&client);
  InvertBand(CRect(point.x, client.top, point.x + 2, client.top + GetRowHeight(0)));
  if (point.x - origin.x < resizeCaptureRange &&
      (col != columnCount - 1 || GetColumnWidth(columnCount - 1) >= resizeCaptureRange)) {
    --col;
    if (!GetCellOrigin(0, col, &origin)) return false;
  }
  lastClickCell.col = col;
  CRect confine(origin.x + 1, client.top, origin.x + 1 + client.Width() - GetFixedColumnWidth(), client.bottom);
  ClientToScreen(&confine);
  ::ClipCursor(&confine);
  return true;
}

// A row divider caught for sizing, as for a column.
bool CGridCtrl::BeginRowSizing(CPoint point) {
  mouseMode = 7;
  CRect visible;
  GetVisibleNonFixedCellRange(&visible);
  int row = lastClickCell.row;
  if (GetRowHeight(rowCount - 1) < resizeCaptureRange && std::abs(point.y - visible.bottom) < resizeCaptureRange)
    row = rowCount - 1;
  CPoint origin;
  if (!GetCellOrigin(row, 0, &origin)) return false;
  const bool nearTop = point.y - origin.y < resizeCaptureRange;
  if (!rowAtFaceValue && (nearTop || row != rowCount - 1)) {
    // hidden rows are skipped: the nearest shown one above the divider
    int r = nearTop ? row - 1 : row;
    while (r >= 0 && GetRowHeight(r) <= 0) --r;
    if (r < 0) return false;
    if (r != row) {
      row = r;
      if (!GetCellOrigin(row, 0, &origin)) return false;
    }
  }
  CRect client;
  GetClientRect(&client);
  InvertBand(CRect(client.left, point.y, client.right, point.y + 2));
  if (point.y - origin.y < resizeCaptureRange &&
      (row != rowCount - 1 || GetRowHeight(rowCount - 1) >= resizeCaptureRange)) {
    --row;
    if (!GetCellOrigin(row, 0, &origin)) return false;
  }
  lastClickCell.row = row;
  CRect confine(client.left, origin.y + 1, client.right, origin.y + 1 + client.Height() - GetFixedRowHeight());
  ClientToScreen(&confine);
  ::ClipCursor(&confine);
  return true;
}

// A click that selects: a header click sorts or starts a column drag, a body
// click starts selecting (a range from the anchor with Shift in list mode).
void CGridCtrl::BeginClickSelection(CPoint point, bool ctrl, bool shift) {
  SendNotifyToParent(lastClickCell.row, lastClickCell.col, LVN_ITEMCHANGING);
  previousSelectedCells.clear();
  if (ctrl) previousSelectedCells = selectedCells;
  bool select = true;
  if (lastClickCell.row < fixedRowCount) {
    lastClickOnHeader = TRUE;
    if (callback)
      callback->OnFixedRowClick(&lastClickCell);
    else
      OnFixedRowClick(lastClickCell, point);
    if (headerDragMovesColumns && lastClickCell.col >= fixedColumnCount) {
      ResetSelectedRange();
      mouseMode = 11;
      draggedColumn = lastClickCell.col;
    }
    select = false;
  } else if (lastClickCell.col < fixedColumnCount) {
    if (callback)
      callback->OnFixedColumnClick(&lastClickCell);
    else
      OnFixedColumnClick(lastClickCell, point);
    select = listMode != FALSE;
  } else if (callback && !callback->IsAutoScrollBlocked()) {
    autoScrollTimerId = SetTimer(1, autoScrollPeriod);
  }
  if (select) {
    mouseMode = listMode ? 3 : 4;
    OnSelecting(lastClickCell);
    if (listMode && !singleRowSelection && shift && selectionStartCell.row != lastClickCell.row) {
      selectedRows.clear();
      const int step = lastClickCell.row > selectionStartCell.row ? 1 : -1;
      for (int r = selectionStartCell.row;; r += step) {
        selectedRows.push_back(r);
        if (r == lastClickCell.row) break;
      }
    }
  }
}

void CGridCtrl::HideTips() {
  if (m_hWnd) KillTimer(3);
  if (titleTip && ::IsWindow(titleTip->GetSafeHwnd())) titleTip->Hide();
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (mouseMode != 12 && !client.PtInRect(point)) return;
  if (callback) callback->OnGridMouseMove(point.x, point.y);
  const bool down = (nFlags & MK_LBUTTON) != 0;
  if (!down || mouseMode == 0) {
    if (MouseOverColumnResizeArea(point)) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      mouseMode = 8;
    } else if (MouseOverRowResizeArea(point)) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
      if (mouseMode != 6) mouseMode = 6;
    } else if (mouseMode != 0) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      mouseMode = 0;
    }
    if (mouseMode == 0) {
      const CCellID id = GetCellFromPt(point);
      if (!virtualMode || titleTipsEnabled)
        if (CGridCellBase* cell = GetCell(id.row, id.col)) cell->OnMouseOver();
      if (point != lastMousePoint) {
        if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
        SetTimer(3, 100);
      }
    }
    lastMousePoint = point;
    return;
  }
  if (!IsValidCell(lastClickCell)) {
    lastMousePoint = point;
    return;
  }
  switch (mouseMode) {
    case 2:
    case 3:
    case 4: {
      const CCellID id = GetCellFromPt(point);
      if (!IsValidCell(id)) return;
      if (id != focusCell) {
        OnSelecting(id);
        if ((id.row >= fixedRowCount && id.col >= fixedColumnCount) || mouseMode == 2 || mouseMode == 3)
          SetFocusCell(id);
      }
      break;
    }
    case 7:
      InvertBand(CRect(client.left, lastMousePoint.y, client.right, lastMousePoint.y + 2));
      InvertBand(CRect(client.left, point.y, client.right, point.y + 2));
      break;
    case 9:
      InvertBand(CRect(lastMousePoint.x, client.top, lastMousePoint.x + 2, client.top + GetRowHeight(0)));
      InvertBand(CRect(point.x, client.top, point.x + 2, client.top + GetRowHeight(0)));
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      break;
    case 10:
    case 11:
      mouseMode = 11;
      StartDrag();
      break;
    default: break;
  }
  lastMousePoint = point;
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  leftButtonDown = FALSE;
  ::ClipCursor(nullptr);
  if (lastClickCell.col == 0 && lastClickCell.row > 0 && column0PressTarget && ::IsWindow(column0PressTarget))
    ::PostMessageW(column0PressTarget, WM_GRID_COLUMN0_PRESS, reinterpret_cast<WPARAM>(m_hWnd), 0);
  if (::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
    if (autoScrollTimerId) KillTimer(autoScrollTimerId);
    autoScrollTimerId = 0;
  }
  const CPoint p = ClientToCellPoint(focusCell.row, focusCell.col, point);
  CRect client;
  GetClientRect(&client);
  switch (mouseMode) {
    case 10: OnEditCell(focusCell.row, focusCell.col, p, VK_LBUTTON); break;
    case 11:
      if (CGridCellBase* cell = GetCell(focusCell.row, focusCell.col)) cell->OnClick(p);
      SendNotifyToParent(lastClickCell.row, lastClickCell.col, NM_CLICK);
      SendNotifyToParent(lastClickCell.row, lastClickCell.col, LVN_ITEMCHANGING);
      ResetSelectedRange();
      SendNotifyToParent(focusCell.row, focusCell.col, LVN_ITEMCHANGED);
      break;
    case 9: {
      InvertBand(CRect(lastMousePoint.x, client.top, lastMousePoint.x + 2, client.top + GetRowHeight(0)));
      if (point != clickDownPoint && !(point.x == 0 && point.y == 0)) {
        const CCellID cell = GetMergeOrigin(lastClickCell.row, lastClickCell.col);
        CPoint origin;
        if (!GetCellOrigin(cell.row, cell.col, &origin)) break;
        const int d = std::max(zeroWidthByDrag ? 0 : 1, static_cast<int>(point.x - origin.x));
        const int w0 = GetColumnWidth(cell.col);
        const int extra = GetMergedWidth(cell.row, cell.col) - w0;
        SetColumnWidth(cell.col, std::max(0, d - extra));
        ResetScrollBars();
        Invalidate();
        const int w = GetColumnWidth(cell.col);
        if (w >= 0 && w != w0) SendNotifyToParent(cell.row, cell.col, GVN_COLUMNWIDTHCHANGED, w);
      }
      break;
    }
    case 7: {
      InvertBand(CRect(client.left, lastMousePoint.y, client.right, lastMousePoint.y + 2));
      if (point != clickDownPoint && !(point.x == 0 && point.y == 0)) {
        const CCellID cell = GetMergeOrigin(lastClickCell.row, lastClickCell.col);
        CPoint origin;
        if (!GetCellOrigin(cell.row, cell.col, &origin)) break;
        const int d = std::max(zeroHeightByDrag ? 0 : 1, static_cast<int>(point.y - origin.y));
        const int h0 = GetRowHeight(cell.row);
        const int extra = GetMergedHeight(cell.row, cell.col) - h0;
        SetRowHeight(cell.row, std::max(0, d - extra));
        ResetScrollBars();
        Invalidate();
      }
      break;
    }
    default:
      SendNotifyToParent(focusCell.row, focusCell.col, LVN_ITEMCHANGED);
      if (CGridCellBase* cell = GetCell(focusCell.row, focusCell.col)) cell->OnClick(p);
      SendNotifyToParent(lastClickCell.row, lastClickCell.col, NM_CLICK);
      break;
  }
  mouseMode = 0;
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  if (IsValidCell(lastClickCell)) {
    CWnd* owner = GetOwner();
    if (!owner) owner = GetParent();
    if (owner && ::IsWindow(owner->GetSafeHwnd()))
      owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  const CCellID cell = GetCellFromPt(point);
  if (!IsValidCell(cell)) return;
  if (ignoreHeaderDblClick && pressedRow == 0) return;
  if (mouseMode == 8) {
    CPoint origin;
    if (!GetCellOrigin(0, cell.col, &origin)) return;
    int c = cell.col;
    if (point.x - origin.x < resizeCaptureRange) --c;
    while (c >= 0 && GetColumnWidth(c) <= 0) --c;
    if (c < 0) return;
    AutoSizeColumn(c, autoSizeStyle, TRUE);
    Invalidate();
  } else if (mouseMode == 6) {
    CPoint origin;
    if (!GetCellOrigin(cell.row, 0, &origin)) return;
    int r = cell.row;
    if (point.y - origin.y < resizeCaptureRange) --r;
    while (r >= 0 && GetRowHeight(r) <= 0) --r;
    if (r < 0) return;
    AutoSizeRow(r, TRUE);
    Invalidate();
  } else if (mouseMode == 0) {
    const CPoint p = ClientToCellPoint(cell.row, cell.col, point);
    bool inText = false;
    CRect rect;
    if (CGridCellBase* c = GetCell(cell.row, cell.col); c && GetCellRect(cell.row, cell.col, &rect)) {
      c = GetCell(cell.row, cell.col);
      inText = c && c->GetTextRect(&rect) && rect.PtInRect(point);
    }
    const bool nonFixed = cell.row >= fixedRowCount && cell.col >= fixedColumnCount;
    if (nonFixed && inText && IsValidCell(lastClickCell))
      OnEditCell(cell.row, cell.col, p, VK_LBUTTON);
    else if (listMode && nonFixed && inText)
      OnEditCell(cell.row, cell.col, p, VK_LBUTTON);
    if (!listMode) return;
    if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnDblClick(p);
    SendNotifyToParent(cell.row, cell.col, NM_DBLCLK, point.x, point.y);
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!IsValidCell(GetCellFromPt(point)) && clearSelectionOnOutsideClick) {
    ResetSelectedRange();
    SetSelectedRange(-1, -1, -1, -1);
    Refresh();
  }
  CWnd::OnRButtonDown(nFlags, point);
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnRButtonUp(nFlags, point);
  tipsBlocked = FALSE;
  EndEditing();
  const CCellID cell = GetCellFromPt(point);
  if (IsValidCell(cell)) {
    const bool multi = listMode && !singleRowSelection && GetSelectedCount() > columnCount;
    if (!multi || !IsCellSelected(cell)) {
      SetFocusCellRC(-1, -1);
      SetFocusCellRC(std::max(cell.row, fixedRowCount), std::max(cell.col, fixedColumnCount));
      selectionStartCell = cell;
      SelectRows(cell);
    }
    if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnRClick(ClientToCellPoint(cell.row, cell.col, point));
    SendNotifyToParent(cell.row, cell.col, NM_RCLICK);
  } else {
    SendNotifyToParent(-1, -1, NM_RCLICK);
  }
}

BOOL CGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (wheelScrollLines == static_cast<UINT>(-1)) {
    const int n = zDelta / 120;
    for (int i = 0; i < std::abs(n); ++i) PostMessage(WM_VSCROLL, n > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    const int n = zDelta * static_cast<int>(wheelScrollLines) / 120;
    for (int i = 0; i < std::abs(n); ++i) PostMessage(WM_VSCROLL, n > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  }
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CGridCtrl::OnFixedRowClick(CCellID& cell, CPoint point) {
  if (!IsValidCell(cell)) return;
  if (CGridCellBase* c = GetCell(cell.row, cell.col); c && c->IsKindOf(RUNTIME_CLASS(CGridCellCheck)))
    c->OnClick(ClientToCellPoint(cell.row, cell.col, point));
  const CString numbering = GridNumberingHeader();
  int numberingColumn = -1;
  for (int c = 0; c < columnCount && !numbering.IsEmpty(); ++c)
    if (CGridCellBase* h = GetCell(0, c); h && numbering == h->GetText()) {
      numberingColumn = c;
      break;
    }
  if (cell.col != numberingColumn && headerSort) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const BOOL ascending = (cell.col == sortColumn) ? !sortAscending : firstSortAscending;
    SortItems(cell.col, ascending, 0);
    Invalidate();
  }
  if (numberingColumn >= 0) {
    // the running numbers stay in order whatever the rows did
    for (int r = 1; r < rowCount; ++r)
      if (CGridCellBase* n = GetCell(r, numberingColumn)) {
        CString text;
        text.Format(u"%d", r);
        n->SetText(text);
      }
  }
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell, CPoint point) {
  if (!IsValidCell(cell)) return;
  if (CGridCellBase* c = GetCell(cell.row, cell.col); c && c->IsKindOf(RUNTIME_CLASS(CGridCellCheck)))
    c->OnClick(ClientToCellPoint(cell.row, cell.col, point));
  if (rowHeaderSelects) {
    mouseMode = cell.row < fixedRowCount ? 1 : 3;
    OnSelecting(cell);
  }
}

// ---- in-place editing ----

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  if (titleTip && ::IsWindow(titleTip->GetSafeHwnd())) titleTip->Hide();
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  if (!IsValidRowCol(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  EnsureVisible(nRow, nCol);
  CRect rect;
  if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect)) return;
  if (SendNotifyToParent(nRow, nCol, LVN_BEGINLABELEDITW) < 0) return;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  cell->Edit(nRow, nCol, rect, point, GRID_INPLACE_EDIT_ID, nChar);
  if (CWnd* edit = cell->GetEditWnd(); edit && ::IsWindow(edit->GetSafeHwnd())) {
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
  }
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  const CString old = GetItemText(nRow, nCol);
  if (callback && !callback->OnEndEditValidate(nRow, nCol, &old, &str)) str = old;
  if (str != old) {
    SetItemText(nRow, nCol, str);
    if (!ValidateEdit(nRow, nCol, str)) {
      SetItemText(nRow, nCol, old);
    } else if (SendNotifyToParent(nRow, nCol, LVN_ENDLABELEDITW) < 0) {
      SetItemText(nRow, nCol, old);
    } else {
      SetModified(TRUE, nRow, nCol);
      RedrawCell(nRow, nCol);
    }
  }
  if (CGridCellBase* cell = GetCell(nRow, nCol)) cell->OnEndEdit();
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, LPCTSTR str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->ValidateEdit(str) : TRUE;
}

void CGridCtrl::EndEditing() {
  if (!IsValidCell(focusCell)) return;
  if (CGridCellBase* cell = GetCell(focusCell.row, focusCell.col)) cell->EndEdit();
}

CImageList* CGridCtrl::CreateDragImage(CPoint* pHotSpot) {
  CRect rect;
  if (!::IsWindow(m_hWnd) || !GetCellRect(focusCell.row, focusCell.col, &rect)) return nullptr;
  if (pHotSpot) *pHotSpot = CPoint(rect.Width(), rect.Height());
  rect.OffsetRect(-rect.left, -rect.top);
  auto* list = new CImageList;
  if (!list->Create(rect.Width(), rect.Height(), ILC_MASK | ILC_COLOR24, 1, 1)) {
    delete list;
    return nullptr;
  }
  CClientDC dc(this);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height());
  CBitmap* old = mem.SelectObject(&bitmap);
  if (CGridCellBase* cell = GetCell(focusCell.row, focusCell.col))
    cell->Draw(&mem, focusCell.row, focusCell.col, rect, FALSE);
  mem.SelectObject(old);
  list->Add(&bitmap, defaultCell.GetBackClr());
  return list;
}
