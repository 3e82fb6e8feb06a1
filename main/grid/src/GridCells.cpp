// Cell supply and access: the stored and the virtual cells, their values and
// state bits, the default cells, merged areas, the selected-row list and the
// search for a cell in a given state.
#include "GridCtrl.h"

#include <cstdarg>
#include <cstring>

// Finds the cell for a row and column as displayed, and reads or changes its values through that
// pointer. Stored cells sit in rows, one vector per row, with the column mapped through
// columnOrder; in virtual mode GetCell instead fills one shared cell on each call, from the
// default cell of its area and then from the data provider. The setters therefore refuse virtual
// mode, except that SetItemState still records the selection. A stored cell's selection is held
// twice, as a state bit and as an entry in selectedCells, so changes to it belong in SetItemState.
// Text, data and image changes also pass through SetModified, which can drop the sort column.
CGridCellBase* CGridCtrl::PeekCell(int nRow, int nCol) const {
  if (virtualMode || nRow < 0 || nRow >= rowCount || nCol < 0 || nCol >= columnCount) return nullptr;
  // rows can be shorter than rowCount and can hold null rows, so a position inside the grid may
  // still have no cell.
  if (nRow >= static_cast<int>(rows.size())) return nullptr;
  GRID_ROW* row = rows[nRow];
  if (!row) return nullptr;
  // With columnOrder {2, 0, 1}, displayed column 0 reads slot 2 of the row. A column beyond the
  // end of the order uses its own index.
  const int phys = nCol < static_cast<int>(columnOrder.size()) ? columnOrder[nCol] : nCol;
  if (phys < 0 || phys >= static_cast<int>(row->size())) return nullptr;
  return (*row)[phys];
}

// In virtual mode each call refills and returns the same object, so take what you need from one
// cell before asking for the next. Null means out of range or, for stored cells, an empty slot.
CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) {
  if (nRow < 0 || nRow >= rowCount || nCol < 0 || nCol >= columnCount) return nullptr;
  if (!virtualMode) return PeekCell(nRow, nCol);

  const BOOL fixedRow = nRow < fixedRowCount, fixedCol = nCol < fixedColumnCount;
  // The request starts with the values of the matching default cell, so the provider needs to set
  // just the fields that differ.
  CGridDefaultCell* def = GetDefaultCell(fixedRow, fixedCol);
  T_GridItemEx& item = virtualRequest.item;
  item.row = nRow;
  item.col = nCol;
  item.mask = static_cast<UINT>(-1);
  item.nState = 0;
  item.nFormat = def->GetFormat();
  item.iImage = def->GetImage();
  item.crBkClr = def->GetBackClr();
  item.crFgClr = def->GetTextClr();
  item.lParam = static_cast<LONG>(def->GetData());
  if (const LOGFONTW* lf = def->GetFont()) item.lfFont = *lf;
  item.nMargin = def->GetMargin();
  // The request is reused; without this, a provider that sets no text would leave the previous
  // cell's text in place.
  item.strText.Empty();
  item.markInfo = *def->GetMarkShowInfo();
  item.strTipText = def->GetTipText();
  item.strTipTitle = def->GetTipTitle();
  item.rcTextPadding = def->GetTextPadding();
  // The shared cell remembers no state between calls, so its bits are worked out anew from the
  // selection, the fixed areas and the focus.
  if (IsCellSelected(nRow, nCol)) item.nState |= GVIS_SELECTED;
  if (fixedRow) item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
  if (fixedCol) item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
  if (focusCell == CCellID(nRow, nCol)) item.nState |= GVIS_FOCUSED;
  // While the grid is being destroyed the provider is not called, and the cell shows the default
  // values alone.
  if (!destroying) {
    // The provider is asked in data coordinates: with rowOrder {2, 0, 1}, displayed row 0 requests
    // row 2.
    item.row = nRow < static_cast<int>(rowOrder.size()) ? rowOrder[nRow] : nRow;
    item.col = nCol < static_cast<int>(columnOrder.size()) ? columnOrder[nCol] : nCol;
    if (virtualCellFunction)
      virtualCellFunction(&item, virtualCellParam);
    else
      RequestVirtualCellData(&virtualRequest);
    // Back to displayed coordinates, so the request again names the cell the caller asked for.
    item.row = nRow;
    item.col = nCol;
  }
  CGridCell* cell = virtualCell.get();
  cell->SetState(item.nState);
  cell->SetFormat(item.nFormat);
  cell->SetImage(item.iImage);
  cell->SetBackClr(item.crBkClr);
  cell->SetTextClr(item.crFgClr);
  cell->SetData(item.lParam);
  // the default font needs no copy (and no font object per cell)
  const LOGFONTW* defFont = def->GetFont();
  // The comparison covers the whole structure, including bytes after the end of the face name, so
  // a font that merely looks equal can still be set separately.
  if (defFont && std::memcmp(defFont, &item.lfFont, sizeof(LOGFONTW)) == 0)
    cell->SetFont(nullptr);
  else
    cell->SetFont(&item.lfFont);
  cell->SetMargin(item.nMargin);
  cell->SetText(item.strText);
  cell->SetGrid(this);
  cell->SetMarkShowInfo(item.markInfo);
  cell->SetTipText(item.strTipText);
  cell->SetTipTitle(item.strTipTitle);
  cell->SetTextPadding(item.rcTextPadding.left, item.rcTextPadding.top, item.rcTextPadding.right,
                       item.rcTextPadding.bottom);
  return cell;
}

// Puts the pointer in the slot without deleting the one it replaces, so a caller that still needs
// the old cell must fetch it first. Null empties the slot. The row must exist and columnOrder must
// have an entry for nCol.
BOOL CGridCtrl::SetCell(int nRow, int nCol, CGridCellBase* pCell) {
  if (virtualMode || !IsValidRowCol(nRow, nCol) || nRow >= static_cast<int>(rows.size()) || !rows[nRow]) return FALSE;
  // The cell is told its displayed column, while the slot it goes into is the mapped one.
  if (pCell) pCell->SetCoords(nRow, nCol);
  (*rows[nRow])[columnOrder[nCol]] = pCell;
  return TRUE;
}

// ---- values ----

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR str) {
  // Text written to the shared virtual cell would be lost at the next GetCell, so the call is
  // refused.
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetText(str);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

BOOL CGridCtrl::SetItemTextFmt(int nRow, int nCol, LPCTSTR szFmt, ...) {
  // The cell is checked before any formatting; SetItemText then does the storing and the modified
  // mark.
  if (virtualMode || !GetCell(nRow, nCol)) return FALSE;
  CString text;
  va_list args;
  va_start(args, szFmt);
  text.FormatV(szFmt, args);
  va_end(args);
  return SetItemText(nRow, nCol, text);
}

BOOL CGridCtrl::SetItemTextFmtID(int nRow, int nCol, UINT nID, ...) {
  if (virtualMode || !GetCell(nRow, nCol)) return FALSE;
  std::u16string format;
  // A string resource that can't be loaded counts as an empty format: the cell's text becomes
  // empty and the call still succeeds.
  if (!qtstr::LoadResourceString(nID, format)) format.clear();
  CString text;
  va_list args;
  va_start(args, nID);
  text.FormatV(format.c_str(), args);
  va_end(args);
  return SetItemText(nRow, nCol, text);
}

// A missing cell gives an empty string, the same answer as a cell without text.
CString CGridCtrl::GetItemText(int nRow, int nCol) const {
  CGridCellBase* cell = GetCellConst(nRow, nCol);
  return cell ? CString(cell->GetText()) : CString();
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam) {
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetData(lParam);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
  CGridCellBase* cell = GetCellConst(nRow, nCol);
  return cell ? cell->GetData() : 0;
}

BOOL CGridCtrl::SetItemImage(int nRow, int nCol, int iImage) {
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetImage(iImage);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

int CGridCtrl::GetItemImage(int nRow, int nCol) const {
  CGridCellBase* cell = GetCellConst(nRow, nCol);
  // Here -1 means no cell, whereas the data and state getters answer 0.
  return cell ? cell->GetImage() : -1;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state) {
  // Read the old selection before the state is overwritten, as for stored cells it comes from the
  // state bit itself.
  const BOOL selected = IsCellSelected(nRow, nCol);
  // state replaces all the bits of the cell, so to change one bit a caller reads GetItemState,
  // alters it and passes the result. The entry in selectedCells is added or removed to match
  // GVIS_SELECTED.
  const uint64_t key = GridCellKey(nRow, nCol);
  if (selected && !(state & GVIS_SELECTED))
    selectedCells.erase(key);
  else if (!selected && (state & GVIS_SELECTED))
    selectedCells[key] = CCellID(nRow, nCol);
  // In virtual mode selectedCells is the only record of the selection. It has been updated by now,
  // even though the result is FALSE.
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetState(state);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
  CGridCellBase* cell = GetCellConst(nRow, nCol);
  return cell ? cell->GetState() : 0;
}

// Format, colours, font and padding are set without SetModified, so these setters neither mark the
// cell nor drop the sort column. SetItem marks the cell whichever fields it changes.
BOOL CGridCtrl::SetItemTextFormat(int nRow, int nCol, UINT nFormat) {
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetFormat(nFormat);
  return TRUE;
}

UINT CGridCtrl::GetItemTextFormat(int nRow, int nCol) const {
  CGridCellBase* cell = GetCellConst(nRow, nCol);
  return cell ? cell->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr) {
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetBackClr(cr);
  return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const {
  CGridCellBase* cell = GetCellConst(nRow, nCol);
  // The 0 for a missing cell is also the value of black, so the colour alone does not prove that a
  // cell exists.
  return cell ? cell->GetBackClr() : 0;
}

BOOL CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr) {
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetTextClr(cr);
  return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const {
  CGridCellBase* cell = GetCellConst(nRow, nCol);
  return cell ? cell->GetTextClr() : 0;
}

BOOL CGridCtrl::SetItemFont(int nRow, int nCol, const LOGFONTW* lf) {
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetFont(lf);
  return TRUE;
}

const LOGFONTW* CGridCtrl::GetItemFont(int nRow, int nCol) {
  if (CGridCellBase* cell = GetCell(nRow, nCol)) return cell->GetFont();
  // Without a cell, the default cell of the area supplies the font. A negative index counts as
  // fixed here, being below the fixed count.
  return GetDefaultCell(nRow < fixedRowCount, nCol < fixedColumnCount)->GetFont();
}

BOOL CGridCtrl::SetItemSubRect(int nRow, int nCol, int l, int t, int r, int b) {
  if (virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetTextPadding(l, t, r, b);
  return TRUE;
}

BOOL CGridCtrl::IsItemEditing(int nRow, int nCol) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->IsEditing() : FALSE;
}

// Copies just the fields named in mask and leaves the others as they are. row and col must be
// filled in, as they choose the cell.
BOOL CGridCtrl::SetItem(const T_GridItem* pItem) {
  if (!pItem || virtualMode) return FALSE;
  CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return FALSE;
  SetModified(TRUE, pItem->row, pItem->col);
  if (pItem->mask & GVIF_TEXT) cell->SetText(pItem->strText);
  if (pItem->mask & GVIF_PARAM) cell->SetData(pItem->lParam);
  if (pItem->mask & GVIF_IMAGE) cell->SetImage(pItem->iImage);
  // State takes the way through SetItemState so that selectedCells follows the bit; setting it on
  // the cell directly would let the two drift apart.
  if (pItem->mask & GVIF_STATE) SetItemState(pItem->row, pItem->col, pItem->nState);
  if (pItem->mask & GVIF_FORMAT) cell->SetFormat(pItem->nFormat);
  if (pItem->mask & GVIF_BKCLR) cell->SetBackClr(pItem->crBkClr);
  if (pItem->mask & GVIF_FGCLR) cell->SetTextClr(pItem->crFgClr);
  if (pItem->mask & GVIF_FONT) cell->SetFont(&pItem->lfFont);
  if (pItem->mask & GVIF_MARGIN) cell->SetMargin(pItem->nMargin);
  return TRUE;
}

// The caller fills in row, col and mask; fields outside the mask keep what they held.
BOOL CGridCtrl::GetItem(T_GridItem* pItem) {
  if (!pItem) return FALSE;
  CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return FALSE;
  if (pItem->mask & GVIF_TEXT) pItem->strText = GetItemText(pItem->row, pItem->col);
  if (pItem->mask & GVIF_PARAM) pItem->lParam = static_cast<LONG>(cell->GetData());
  if (pItem->mask & GVIF_IMAGE) pItem->iImage = cell->GetImage();
  if (pItem->mask & GVIF_STATE) pItem->nState = cell->GetState();
  if (pItem->mask & GVIF_FORMAT) pItem->nFormat = cell->GetFormat();
  if (pItem->mask & GVIF_BKCLR) pItem->crBkClr = cell->GetBackClr();
  if (pItem->mask & GVIF_FGCLR) pItem->crFgClr = cell->GetTextClr();
  if (pItem->mask & GVIF_FONT) {
    // If the cell reports no font, the caller's lfFont stays untouched.
    if (const LOGFONTW* lf = cell->GetFont()) pItem->lfFont = *lf;
  }
  if (pItem->mask & GVIF_MARGIN) pItem->nMargin = cell->GetMargin();
  return TRUE;
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const {
  if (!selectionEnabled) return FALSE;
  // Virtual cells must be looked up in the map: GetCell calls this method to build their state, so
  // asking GetCell here would recurse without end.
  if (virtualMode) return selectedCells.count(GridCellKey(nRow, nCol)) != 0;
  CGridCellBase* cell = PeekCell(nRow, nCol);
  return cell && (cell->GetState() & GVIS_SELECTED);
}

void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
  // A new value can break the sort order. With sortColumn 3, an edit in column 3 resets it to -1
  // and one in column 2 does not; a negative nCol speaks for the whole grid and resets it too.
  if (nCol < 0 || nCol == sortColumn) SetSortColumn(-1);
  // A negative row or column addresses the flag of the whole grid. Marking one cell sets that flag
  // as well, but clearing one cell leaves it alone, since others may still be modified.
  if (nRow < 0 || nCol < 0) {
    modified = bModified;
  } else if (CGridCellBase* cell = virtualMode ? nullptr : GetCell(nRow, nCol)) {
    if (bModified) {
      cell->SetState(cell->GetState() | GVIS_MODIFIED);
      modified = TRUE;
    } else {
      cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
    }
  }
  // An unmodified grid has no modified cells, so SetModified(FALSE, -1, -1) clears the bit in
  // every stored cell.
  if (!modified && !virtualMode) {
    for (int r = 0; r < rowCount; ++r)
      for (int c = 0; c < columnCount; ++c)
        if (CGridCellBase* cell = PeekCell(r, c)) cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
  }
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) {
  if (nRow < 0 || nCol < 0) return modified;
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell && (cell->GetState() & GVIS_MODIFIED);
}

// Returns the address of a member, so changes made through it reach later users of that default.
// The corner, fixed both ways, is tested first because either single test would also match it.
CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const {
  auto* self = const_cast<CGridCtrl*>(this);
  if (bFixedRow && bFixedCol) return &self->defaultFixedCell;
  if (bFixedRow) return &self->defaultFixedRowCell;
  if (bFixedCol) return &self->defaultFixedColumnCell;
  return &self->defaultCell;
}

void CGridCtrl::SetDefCellWidth(int nWidth) {
  for (CGridDefaultCell* c : {&defaultCell, &defaultFixedRowCell, &defaultFixedColumnCell, &defaultFixedCell})
    c->SetWidth(nWidth);
}

void CGridCtrl::SetDefCellHeight(int nHeight) {
  for (CGridDefaultCell* c : {&defaultCell, &defaultFixedRowCell, &defaultFixedColumnCell, &defaultFixedCell})
    c->SetHeight(nHeight);
}

void CGridCtrl::SetDefCellMargin(int nMargin) {
  for (CGridDefaultCell* c : {&defaultCell, &defaultFixedRowCell, &defaultFixedColumnCell, &defaultFixedCell})
    c->SetMargin(nMargin);
}

// Covers the header row, the header column and their corner; defaultCell keeps its colour.
void CGridCtrl::SetFixedTextColor(COLORREF clr) {
  defaultFixedRowCell.SetTextClr(clr);
  defaultFixedColumnCell.SetTextClr(clr);
  defaultFixedCell.SetTextClr(clr);
}

void CGridCtrl::SetFixedBkColor(COLORREF clr) {
  defaultFixedRowCell.SetBackClr(clr);
  defaultFixedColumnCell.SetBackClr(clr);
  defaultFixedCell.SetBackClr(clr);
}

void CGridCtrl::EnableSelection(BOOL bEnable) {
  // SetItemState removes a selectedCells entry only while IsCellSelected reports it, which
  // requires selectionEnabled. The selection must therefore be cleared before the flag can go off.
  ResetSelectedRange();
  selectionEnabled = bEnable;
  ResetSelectedRange();
}

// ---- whole contents ----

BOOL CGridCtrl::DeleteAllItems() {
  // The selection refers to cells by position, so it is reset while the rows and counts still
  // stand.
  ResetSelectedRange();
  rowHeights.clear();
  columnWidths.clear();
  if (virtualMode) {
    rowOrder.clear();
  } else {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      if (!rows[r]) continue;
      for (int c = 0; c < static_cast<int>(rows[r]->size()); ++c) {
        if (CGridCellBase* cell = (*rows[r])[c]) {
          cell->SetState(0);
          // The grid owns its stored cells and row vectors; pointers obtained earlier from GetCell
          // are dangling after this.
          delete cell;
        }
      }
      delete rows[r];
    }
    rows.clear();
  }
  focusCell = CCellID();
  rowCount = fixedRowCount = columnCount = fixedColumnCount = 0;
  columnOrder.clear();
  topLeftCell = CCellID();
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows() {
  ResetSelectedRange();
  if (!virtualMode) {
    // Going from the bottom up keeps the remaining indices valid: with 5 rows and 1 fixed, rows 4,
    // 3, 2 and 1 go in that order.
    for (int r = rowCount - 1; r >= fixedRowCount; --r) DeleteRow(r);
  } else if (rowCount > fixedRowCount) {
    rowCount = fixedRowCount;
    // The minimum keeps a shorter order from growing, as resize alone would append entries of 0.
    rowOrder.resize(std::min<size_t>(rowOrder.size(), fixedRowCount));
    rowHeights.resize(fixedRowCount);
    focusCell = CCellID();
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
  }
  return TRUE;
}

// ---- selected rows ----

POSITION CGridCtrl::GetFirstSelectedRowPosition() {
  // Brings selectedRows in line with selectedCells while keeping the order of rows already listed.
  // With the list {5, 2} and cells selected in rows 1, 2 and 5, the result is {5, 2, 1}. Call it
  // before GetNextSelectedRow, which does not refresh the list.
  if (!listMode) {
    selectedRows.clear();
  } else {
    std::set<int> rowsNow;
    for (const auto& kv : selectedCells) rowsNow.insert(kv.second.row);
    for (auto it = selectedRows.begin(); it != selectedRows.end();) {
      auto found = rowsNow.find(*it);
      if (found == rowsNow.end()) {
        it = selectedRows.erase(it);
      } else {
        // Rows already listed leave the set, so what remains is the newly selected rows, appended
        // in ascending order.
        rowsNow.erase(found);
        ++it;
      }
    }
    for (int r : rowsNow) selectedRows.push_back(r);
  }
  if (selectedRows.empty()) return nullptr;
  // Counting starts at 1 because a position of 0 would be null, which means no more rows.
  return reinterpret_cast<POSITION>(intptr_t(1));
}

// For three rows pos runs through 1, 2, 3 and then null. Since it is just an index, changing the
// list between calls changes what it refers to.
int CGridCtrl::GetNextSelectedRow(POSITION& pos) {
  if (!pos) return -1;
  // a position is the 1-based index of the next entry
  const size_t index = static_cast<size_t>(reinterpret_cast<intptr_t>(pos)) - 1;
  if (index >= selectedRows.size()) {
    pos = nullptr;
    return -1;
  }
  const int row = *std::next(selectedRows.begin(), static_cast<long>(index));
  pos = index + 1 < selectedRows.size() ? reinterpret_cast<POSITION>(intptr_t(index + 2)) : nullptr;
  // A listed row that is now fixed or out of range gives -1 while pos still moves on, so end a
  // loop on pos and not on -1.
  return (row >= fixedRowCount && row < rowCount) ? row : -1;
}

// ---- merged areas ----

void CGridCtrl::MergeCells(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) {
  // The top-left cell keeps the whole range and the others keep its id, so any cell of the area
  // leads back to the origin in one step. The bounds must be in ascending order, or nothing is
  // merged.
  for (int r = nMinRow; r <= nMaxRow; ++r) {
    for (int c = nMinCol; c <= nMaxCol; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      cell->SetShown(false);
      if (r == nMinRow && c == nMinCol)
        cell->SetMergeRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol));
      else
        cell->SetMergeOriginId(nMinRow, nMinCol);
    }
  }
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

// Any cell of an area will do, as the colour is applied from the origin to the whole range. In
// virtual mode PeekCell gives null and nothing happens.
void CGridCtrl::SetMergedCellBkColor(int nRow, int nCol, COLORREF clr) {
  const CCellID origin = GetMergeOrigin(nRow, nCol);
  CGridCellBase* cell = PeekCell(origin.row, origin.col);
  if (!cell) return;
  if (!cell->IsMerged()) {
    cell->SetBackClr(clr);
    return;
  }
  const CCellRange range = cell->GetMergeRange();
  for (int r = range.GetMaxRow(); r >= range.GetMinRow(); --r)
    for (int c = range.GetMaxCol(); c >= range.GetMinCol(); --c)
      if (CGridCellBase* m = PeekCell(r, c)) m->SetBackClr(clr);
}

// Answers the given position itself for an origin, an unmerged cell or a missing one.
CCellID CGridCtrl::GetMergeOrigin(int nRow, int nCol) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell && cell->IsMergedIntoOther()) return cell->GetMergeOriginId();
  return CCellID(nRow, nCol);
}

int CGridCtrl::GetMergedWidth(int nRow, int nCol) {
  const CCellID origin = GetMergeOrigin(nRow, nCol);
  CGridCellBase* cell = GetCell(origin.row, origin.col);
  if (!cell) return 0;
  if (!cell->IsMerged()) return GetColumnWidth(nCol);
  const CCellRange range = cell->GetMergeRange();
  int w = 0;
  // A negative width counts as 0, so widths of 40, -1 and 60 add up to 100.
  for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) w += std::max(0, GetColumnWidth(c));
  return w;
}

int CGridCtrl::GetMergedHeight(int nRow, int nCol) {
  const CCellID origin = GetMergeOrigin(nRow, nCol);
  CGridCellBase* cell = GetCell(origin.row, origin.col);
  if (!cell) return 0;
  if (!cell->IsMerged()) return GetRowHeight(nRow);
  const CCellRange range = cell->GetMergeRange();
  int h = 0;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) h += std::max(0, GetRowHeight(r));
  return h;
}

// ---- searching ----

CCellID CGridCtrl::FindNextCell(CCellID cell, int nFlags) const {
  // nFlags carries both the states to look for and the direction. One matching state is enough,
  // and modified cells have a flag of their own, 0x20.
  const UINT want = nFlags & (GVIS_FOCUSED | GVIS_SELECTED | GVIS_DROPHILITED | GVIS_READONLY | GVIS_FIXED);
  const bool wantModified = (nFlags & 0x20) != 0;
  if (!want && !wantModified) return CCellID();
  auto matches = [&](int r, int c) {
    const UINT s = GetItemState(r, c);
    return (s & want) != 0 || (wantModified && (s & GVIS_MODIFIED));
  };
  // The search starts just after the given cell: (3, 4) begins at (3, 5), and (-1, -1) at the
  // first non-fixed cell.
  const int startRow = cell.row <= 0 ? fixedRowCount : cell.row;
  const int startCol = cell.col + 1 <= 0 ? fixedColumnCount : cell.col + 1;
  // The combined directions share bits with the single ones, so the widest combination has to be
  // tested first. This one runs in reading order, each later row starting at the first non-fixed
  // column.
  if ((nFlags & 0xE00) == 0xE00) {
    for (int r = startRow; r < rowCount; ++r)
      for (int c = (r == startRow ? startCol : fixedColumnCount); c < columnCount; ++c)
        if (matches(r, c)) return CCellID(r, c);
  } else if ((nFlags & 0xA00) == 0xA00) {
    // Here every row starts at startCol, so columns to the left of it are never looked at.
    for (int r = startRow; r < rowCount; ++r)
      for (int c = startCol; c < columnCount; ++c)
        if (matches(r, c)) return CCellID(r, c);
  } else if (nFlags & 0x100) {
    // The single directions stay in the cell's own column or row and start beside it; going up or
    // left they stop before the fixed cells.
    for (int r = cell.row - 1; r >= fixedRowCount; --r)
      if (matches(r, cell.col)) return CCellID(r, cell.col);
  } else if (nFlags & 0x200) {
    for (int r = cell.row + 1; r < rowCount; ++r)
      if (matches(r, cell.col)) return CCellID(r, cell.col);
  } else if (nFlags & 0x400) {
    for (int c = cell.col - 1; c >= fixedColumnCount; --c)
      if (matches(cell.row, c)) return CCellID(cell.row, c);
  } else if (nFlags & 0x800) {
    for (int c = cell.col + 1; c < columnCount; ++c)
      if (matches(cell.row, c)) return CCellID(cell.row, c);
  }
  return CCellID();
}
