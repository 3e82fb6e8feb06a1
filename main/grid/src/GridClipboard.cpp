// Clipboard text of the selected cells, pasting tab- or comma-separated text,
// the edit commands, emptying cells through the editing checks, and dragging
// cells, columns and rows.
#include "GridCtrl.h"

#include "GridDropTarget.h"
#include "TextCoding.h"

#include <cstring>

// Moves cell text between the grid and the clipboard or a drag, and moves columns and rows by
// dragging. BuildClipboardData makes the text for copy, cut and drag; PasteFromDataObject takes it
// apart for paste and drop. Text changes go through ChangeCellText, where the parent and
// ValidateEdit can refuse them. StartDrag waits inside DoDragDrop while the drag handlers run, and
// they share dragOverCell, draggedColumn and mouseMode. DropData reports a row move back through
// dropMovedRows.
void CGridCtrl::RegisterDropTarget() {
  if (dropTarget && !dropTarget->IsRegistered()) dropTarget->Register(this);
}

void CGridCtrl::ChangeCellText(int nRow, int nCol, LPCTSTR str) {
  if (!IsCellEditable(nRow, nCol)) return;
  // A negative answer from the parent refuses the edit before anything has changed.
  if (SendNotifyToParent(nRow, nCol, LVN_BEGINLABELEDITW) < 0) return;
  const CString old = GetItemText(nRow, nCol);
  // Unchanged text ends here, without validation, end notification or redraw.
  if (old == str) return;
  // The new text is stored before it is checked, so a parent that reads the cell during the end
  // notification sees it. If refused, the old text is put back.
  SetItemText(nRow, nCol, str);
  if (ValidateEdit(nRow, nCol, str) && SendNotifyToParent(nRow, nCol, LVN_ENDLABELEDITW) >= 0) {
    SetModified(TRUE, nRow, nCol);
    RedrawCell(nRow, nCol);
  } else {
    SetItemText(nRow, nCol, old);
  }
}

// Cells in rows or columns of size 0 keep their text.
void CGridCtrl::ClearCells(const CCellRange& range) {
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r)
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c)
      if (GetRowHeight(r) != 0 && GetColumnWidth(c) != 0) ChangeCellText(r, c, u"");
  Refresh();
}

void CGridCtrl::EmptySelectedCells() {
  if (!editable) return;
  // The ids are copied first because ChangeCellText calls out to the parent; if the selection
  // changed there, a running loop over selectedCells could break.
  std::vector<CCellID> cells;
  for (const auto& kv : selectedCells) cells.push_back(kv.second);
  for (const CCellID& id : cells) ChangeCellText(id.row, id.col, u"");
}

// Tabs separate columns and line breaks separate rows. Unselected cells inside the range leave an
// empty field, which keeps the columns aligned: a 2 by 2 range with only "a" top left and "d"
// bottom right gives "a", tab, line break, tab, "d". The caller owns the result; null means no
// valid range or no memory.
COleDataSource* CGridCtrl::BuildClipboardData() {
  const CCellRange range = GetSelectedCellRange();
  if (!IsValidRange(range)) return nullptr;
  // In virtual mode the range is announced before its cells are fetched one by one, and an empty
  // range follows once they are read.
  if (virtualMode) SendCacheHint(range);
  std::string bytes;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
    if (rowHeights[r] == 0) continue;
    CString line;
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
      if (GetColumnWidth(c) == 0) continue;
      CGridCellBase* cell = GetCell(r, c);
      if (cell && IsCellSelected(r, c)) line += cell->GetText();
      if (c != range.GetMaxCol()) line += u"\t";
    }
    if (r != range.GetMaxRow()) line += u"\r\n";
    bytes += _Unicode2MultiChar(line, 0);
  }
  if (virtualMode) SendCacheHint(CCellRange());
  // One byte more than the text, for the terminating zero that CF_TEXT requires.
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, bytes.size() + 1);
  if (!h) return nullptr;
  char* p = static_cast<char*>(::GlobalLock(h));
  if (!p) {
    ::GlobalFree(h);
    return nullptr;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  p[bytes.size()] = 0;
  ::GlobalUnlock(h);
  auto* source = new COleDataSource;
  // The data source now owns the memory block, so it is not freed here.
  source->CacheGlobalData(CF_TEXT, h);
  return source;
}

BOOL CGridCtrl::PasteFromDataObject(int nRow, int nCol, COleDataObject* pDataObject, BOOL bSelectPasted) {
  // The start cell must be editable or nothing is pasted. The other cells are checked one by one
  // in ChangeCellText.
  if (!IsValidRowCol(nRow, nCol) || !IsCellEditable(nRow, nCol) || !pDataObject ||
      !pDataObject->IsDataAvailable(CF_TEXT))
    return FALSE;
  HGLOBAL h = pDataObject->GetGlobalData(CF_TEXT);
  if (!h) return FALSE;
  const SIZE_T size = ::GlobalSize(h);
  const char* p = static_cast<const char*>(::GlobalLock(h));
  // The block may lack a terminating zero, so the length is limited by its size; a failed lock
  // counts as empty text.
  std::string bytes(p ? p : "", p ? strnlen(p, size) : 0);
  ::GlobalUnlock(h);
  ::GlobalFree(h);
  const CString text(_MultiChar2Unicode(bytes.c_str(), 0).c_str());

  // The end of the range starts at -1 and grows with each cell reached, so it stays invalid if
  // none is.
  CCellRange pasted(nRow, nCol, -1, -1);
  int rowOffset = 0, start = 0;
  // A text that ends in a newline yields one more, empty line, for which the field loop does
  // nothing.
  while (start <= text.GetLength()) {
    int nl = text.Find(u'\n', start);
    const bool last = nl < 0;
    if (last) nl = text.GetLength();
    const CString line = text.Mid(start, nl - start);
    while (nRow + rowOffset < rowCount && GetRowHeight(nRow + rowOffset) == 0) ++rowOffset;
    // Hidden rows were stepped over, as hidden columns are below, matching the copy, which leaves
    // them out. Past the last row, IsValidRowCol drops the fields.
    const int r = nRow + rowOffset;
    int colOffset = 0, from = 0;
    while (from <= line.GetLength() && !line.IsEmpty()) {
      int tab = line.Find(u'\t', from), comma = line.Find(u',', from);
      // The nearer separator ends the field; -1 means not found, so the minimum is taken only when
      // both exist. As a comma splits like a tab, "1,5" fills two cells.
      int cut = tab < 0 ? comma : (comma < 0 ? tab : std::min(tab, comma));
      const bool lastField = cut < 0;
      if (lastField) cut = line.GetLength();
      CString field = line.Mid(from, cut - from);
      while (nCol + colOffset < columnCount && GetColumnWidth(nCol + colOffset) == 0) ++colOffset;
      const int c = nCol + colOffset;
      if (IsValidRowCol(r, c)) {
        // Lines are cut at the newline alone, so the last field still carries the carriage return;
        // trimming removes it along with outer blanks.
        field.Trim();
        ChangeCellText(r, c, field);
        SetItemState(r, c, GetItemState(r, c) & ~GVIS_SELECTED);
        // The range takes in each cell reached, even if ChangeCellText refused the new text.
        pasted.SetMaxRow(std::max(pasted.GetMaxRow(), r));
        pasted.SetMaxCol(std::max(pasted.GetMaxCol(), c));
      }
      ++colOffset;
      if (lastField) break;
      from = cut + 1;
    }
    ++rowOffset;
    if (last) break;
    start = nl + 1;
  }
  if (bSelectPasted) {
    SetSelectedCellRange(pasted, TRUE, TRUE);
  } else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}

void CGridCtrl::OnEditCopy() {
  COleDataSource* source = BuildClipboardData();
  if (!source) return;
  source->SetClipboard();
  delete source;
}

void CGridCtrl::OnEditCut() {
  if (!editable) return;
  COleDataSource* source = BuildClipboardData();
  // The text is gathered before the cells are emptied, and if that fails the cells keep their
  // contents.
  if (!source) return;
  source->SetClipboard();
  delete source;
  EmptySelectedCells();
}

void CGridCtrl::OnEditPaste() {
  if (!editable) return;
  CCellID target;
  const CCellRange sel = GetSelectedCellRange();
  // The target is the top left of the selection, else the focus cell, else the first visible
  // non-fixed cell.
  if (IsValidRange(sel))
    target = sel.GetTopLeft();
  else
    target = IsValidCell(focusCell) ? focusCell : GetTopLeftNonFixedCell();
  if (!IsValidCell(target)) return;
  CGridCellBase* cell = GetCell(target.row, target.col);
  // While the target cell is open in an edit control, the text goes to that control at its caret
  // instead of replacing the cell.
  if (cell && cell->IsEditing()) {
    if (CWnd* edit = cell->GetEditWnd(); edit && edit->IsKindOf(RUNTIME_CLASS(CEdit))) {
      edit->SendMessage(WM_PASTE);
      return;
    }
  }
  COleDataObject data;
  if (data.AttachClipboard()) PasteFromDataObject(target.row, target.col, &data, TRUE);
}

void CGridCtrl::OnEditSelectAll() {
  SendNotifyToParent(lastClickCell.row, lastClickCell.col, LVN_ITEMCHANGING);
  SelectAllCells();
  SendNotifyToParent(focusCell.row, focusCell.col, LVN_ITEMCHANGED);
}

BOOL CGridCtrl::IsEditCommandEnabled(UINT nID) {
  switch (nID) {
    case ID_EDIT_COPY: return !selectedCells.empty();
    case ID_EDIT_CUT: return editable && !selectedCells.empty();
    case ID_EDIT_PASTE:
      return IsValidCell(focusCell) && IsCellEditable(focusCell.row, focusCell.col) &&
             ::IsClipboardFormatAvailable(CF_TEXT);
    case ID_EDIT_SELECT_ALL: return selectionEnabled;
    default: return FALSE;
  }
}

void CGridCtrl::OnUpdateEditCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(IsEditCommandEnabled(pCmdUI->m_nID)); }

void CGridCtrl::StartDrag() {
  // Column dragging works even when drag and drop of cells is off.
  if (!dragAndDropEnabled && draggedColumn == -1) return;
  // A column drag carries no data: DropData works from draggedColumn alone.
  COleDataSource* source = draggedColumn != -1 ? new COleDataSource : BuildClipboardData();
  if (!source) return;
  SendNotifyToParent(GetSelectedCellRange().GetMinRow(), GetSelectedCellRange().GetMinCol(), LVN_BEGINDRAG);
  mouseMode = 12;
  leftButtonDown = FALSE;
  // Must be cleared before DoDragDrop, which returns only when the drag is over; a drop on this
  // grid sets it in the meantime.
  dropMovedRows = 0;
  const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // rows moved inside this grid took their cells along: nothing to empty
  if ((effect & DROPEFFECT_MOVE) && !dropMovedRows) EmptySelectedCells();
  dropMovedRows = 0;
  delete source;
  // A drop on this grid has already set the mode to 0. This covers a drag that ended elsewhere and
  // leaves a mode set meanwhile alone.
  if (mouseMode == 12) mouseMode = 0;
}

DROPEFFECT CGridCtrl::DragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  const bool column = draggedColumn != -1;
  dragOverCell = GetCellFromPt(point, column);
  bool accepted;
  if (!column) {
    if (!dragAndDropEnabled || !pDataObject->IsDataAvailable(CF_TEXT) || !IsValidCell(dragOverCell) ||
        !IsCellEditable(dragOverCell.row, dragOverCell.col))
      return DROPEFFECT_NONE;
    accepted = true;
  } else {
    // A column can be dropped only on a header row, to the right of the fixed columns.
    accepted = IsValidCell(dragOverCell) && dragOverCell.row < fixedRowCount && dragOverCell.col >= fixedColumnCount;
  }
  if (accepted) {
    SetItemState(dragOverCell.row, dragOverCell.col,
                 GetItemState(dragOverCell.row, dragOverCell.col) | GVIS_DROPHILITED);
    RedrawCell(dragOverCell.row, dragOverCell.col);
  }
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::DragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CCellID cell = GetCellFromPt(point, FALSE);
  bool accepted;
  bool textDrop = false;
  // Each kind of drag has its own targets: header cells for a column, non-fixed cells for rows,
  // and valid, editable cells for text.
  if (draggedColumn != -1) {
    // over the header the row is -1 with fixed cells excluded: take the header row
    if (cell.row < 0 && point.y >= 0 && point.y < GetFixedRowHeight()) cell.row = 0;
    accepted = cell.row >= 0 && cell.row < fixedRowCount && cell.col >= fixedColumnCount;
  } else if (dragMovesRows) {
    accepted = cell.row >= fixedRowCount && cell.col >= fixedColumnCount && IsValidCell(cell);
  } else if (dragAndDropEnabled && editable && pDataObject->IsDataAvailable(CF_TEXT)) {
    accepted = IsValidCell(cell) != FALSE;
    textDrop = true;
  } else {
    return DROPEFFECT_NONE;
  }
  if (!accepted) {
    // DragLeave removes the highlight from dragOverCell, so the cell may be reset only afterwards.
    DragLeave();
    dragOverCell = CCellID();
    return DROPEFFECT_NONE;
  }
  if (textDrop && !IsCellEditable(cell.row, cell.col)) return DROPEFFECT_NONE;
  // The highlight moves only when the cell changes, which spares a redraw on each mouse move.
  // SetItemState replaces all bits, so the current state is read and just one bit altered.
  if (cell != dragOverCell) {
    if (IsValidCell(dragOverCell)) {
      SetItemState(dragOverCell.row, dragOverCell.col,
                   GetItemState(dragOverCell.row, dragOverCell.col) & ~GVIS_DROPHILITED);
      RedrawCell(dragOverCell.row, dragOverCell.col);
    }
    dragOverCell = cell;
    if (IsValidCell(dragOverCell)) {
      SetItemState(dragOverCell.row, dragOverCell.col,
                   GetItemState(dragOverCell.row, dragOverCell.col) | GVIS_DROPHILITED);
      RedrawCell(dragOverCell.row, dragOverCell.col);
    }
  }
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// dragOverCell itself is kept, because DropData calls this first and then uses the cell as its
// target.
void CGridCtrl::DragLeave() {
  if (!IsValidCell(dragOverCell)) return;
  SetItemState(dragOverCell.row, dragOverCell.col,
               GetItemState(dragOverCell.row, dragOverCell.col) & ~GVIS_DROPHILITED);
  RedrawCell(dragOverCell.row, dragOverCell.col);
}

BOOL CGridCtrl::DropData(COleDataObject* pDataObject, DROPEFFECT, CPoint) {
  mouseMode = 0;
  const bool column = draggedColumn != -1;
  if (!column && (!dragAndDropEnabled && !dragMovesRows)) return FALSE;
  if (!column && !IsCellEditable(dragOverCell.row, dragOverCell.col) && !dragMovesRows) return FALSE;
  DragLeave();
  if (column) {
    if (dragOverCell.col == draggedColumn || dragOverCell.row >= fixedRowCount || !IsValidCell(dragOverCell))
      return FALSE;
    // The column ends up at the target index in either direction: in {0, 1, 2, 3}, dragging 1 to 3
    // gives {0, 2, 3, 1} and dragging 3 to 1 gives {0, 3, 1, 2}. Only the order changes; the cells
    // stay in their slots.
    const int v = columnOrder[draggedColumn];
    columnOrder.erase(columnOrder.begin() + draggedColumn);
    columnOrder.insert(columnOrder.begin() + dragOverCell.col, v);
    draggedColumn = -1;
  } else if (!dragMovesRows) {
    return PasteFromDataObject(dragOverCell.row, dragOverCell.col, pDataObject, FALSE);
  } else {
    // only an order with one entry per row can move a row; a drop that
    // moves nothing says so, so the source keeps its cells
    if (static_cast<int>(rowOrder.size()) != rowCount || draggedRow < 0 || draggedRow >= rowCount ||
        !IsValidCell(dragOverCell))
      return FALSE;
    MoveRowOrder(draggedRow, dragOverCell.row);
    // Tells StartDrag, still waiting in DoDragDrop, not to empty the selected cells.
    dropMovedRows = 1;
  }
  topLeftCell.col = -1;
  Invalidate();
  return TRUE;
}
