// Rows and columns: counts, fixed counts, inserting and deleting, creating
// and replacing cells, the row order of virtual mode; sorting; saving and
// loading the grid's text; the display modes.
#include "GridCtrl.h"
#include "LocaleCompare.h"

#include "TextCoding.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

// Shrinking destroys cells from the end and growing creates them. In virtual mode there are no
// cells, so only heights and the row order follow the count. An unchanged count returns early
// without a redraw.
BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows == rowCount) return TRUE;
  if (nRows < 0) return FALSE;
  topLeftCell.col = -1;
  if (fixedRowCount > nRows) fixedRowCount = nRows;
  // The focus is cleared while its row still exists.
  if (focusCell.row >= nRows) SetFocusCellRC(-1, -1);
  const int oldCount = rowCount;
  // rowCount keeps its old value until the surplus cells are gone, so DestroyCell still works on
  // rows that belong to the grid.
  if (!virtualMode && nRows < oldCount) {
    for (int r = nRows; r < oldCount; ++r) {
      for (int c = 0; c < columnCount; ++c) DestroyCell(r, c);
      delete rows[r];
      rows[r] = nullptr;
    }
    rowCount = nRows;
  }
  rowHeights.resize(nRows);
  if (virtualMode) {
    rowCount = nRows;
    for (int r = oldCount; r < nRows; ++r) rowHeights.Set(r, defaultCell.GetHeight());
    // Any sorted order is lost here: rows go back to 0, 1, 2 and so on.
    ResetRowOrder();
  } else {
    rows.resize(nRows, nullptr);
    for (int r = oldCount; r < nRows; ++r) {
      rowHeights.Set(r, defaultCell.GetHeight());
      // The slots start as null because CreateCell can fail, and a failed cell simply stays null.
      rows[r] = new GRID_ROW(columnCount, nullptr);
      rowCount = r + 1;
      for (int c = 0; c < columnCount; ++c) (*rows[r])[c] = CreateCell(r, c);
    }
  }
  rowCount = nRows;
  SetModified();
  ResetScrollBars();
  Refresh();
  return TRUE;
}

// Surplus columns are removed by storage index, the same index that columnWidths and the row
// vectors use. Rows that are null or too short are skipped.
BOOL CGridCtrl::SetColumnCount(int nCols) {
  if (nCols == columnCount) return TRUE;
  if (nCols < 0) return FALSE;
  topLeftCell.col = -1;
  if (fixedColumnCount > nCols) fixedColumnCount = nCols;
  if (focusCell.col >= nCols) SetFocusCellRC(-1, -1);
  const int oldCount = columnCount;
  if (!virtualMode && nCols < oldCount) {
    for (int r = 0; r < rowCount; ++r)
      for (int c = nCols; c < oldCount; ++c) {
        if (!rows[r] || c >= static_cast<int>(rows[r]->size())) continue;
        if (CGridCellBase* cell = (*rows[r])[c]) {
          // The state is cleared before deletion, as DestroyCell does.
          cell->SetState(0);
          delete cell;
          (*rows[r])[c] = nullptr;
        }
      }
  }
  columnWidths.resize(nCols);
  if (!virtualMode)
    for (int r = 0; r < rowCount; ++r)
      if (rows[r]) rows[r]->resize(nCols, nullptr);
  for (int c = oldCount; c < nCols; ++c) {
    columnWidths[c] = defaultFixedColumnCell.GetWidth();
    if (!virtualMode)
      for (int r = 0; r < rowCount; ++r)
        if (rows[r]) (*rows[r])[c] = CreateCell(r, c);
  }
  columnOrder.resize(nCols);
  // The display order returns to storage order, so earlier column moves are dropped; old entries
  // could otherwise name columns that no longer exist.
  std::iota(columnOrder.begin(), columnOrder.end(), 0);
  columnCount = nCols;
  SetModified();
  ResetScrollBars();
  Refresh();
  return TRUE;
}

// Adds rows if the grid has fewer than requested. Cells entering the fixed area get the fixed
// flags and lose their own colours; cells leaving it are set back, except where a fixed column
// still holds them.
BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows == fixedRowCount) return TRUE;
  ResetSelectedRange();
  topLeftCell.col = -1;
  if (rowCount < nFixedRows && !SetRowCount(nFixedRows)) return FALSE;
  // A cell in a fixed row can't keep the focus.
  if (focusCell.row < nFixedRows) SetFocusCellRC(-1, -1);
  if (!virtualMode) {
    if (nFixedRows > fixedRowCount) {
      for (int r = fixedRowCount; r < nFixedRows; ++r)
        for (int c = 0; c < columnCount; ++c)
          if (CGridCellBase* cell = PeekCell(r, c)) {
            cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
            cell->SetBackClr(CLR_GRID_DEFAULT);
            cell->SetTextClr(CLR_GRID_DEFAULT);
          }
    } else {
      for (int r = nFixedRows; r < fixedRowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
          if (CGridCellBase* cell = PeekCell(r, c)) {
            // A cell in a fixed column stays fixed and keeps its colours; only the row flag goes.
            if (c < fixedColumnCount) {
              cell->SetState(cell->GetState() & ~GVIS_FIXEDROW);
            } else {
              cell->SetState(cell->GetState() & ~(GVIS_FIXED | GVIS_FIXEDROW));
              cell->SetBackClr(CLR_GRID_DEFAULT);
              cell->SetTextClr(CLR_GRID_DEFAULT);
            }
          }
    }
  }
  // Assigned last, because the loops above run between the old and the new count.
  fixedRowCount = nFixedRows;
  Refresh();
  return TRUE;
}

// The counterpart of SetFixedRowCount with rows and columns exchanged.
BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols == fixedColumnCount) return TRUE;
  if (columnCount < nFixedCols && !SetColumnCount(nFixedCols)) return FALSE;
  if (focusCell.col < nFixedCols) SetFocusCellRC(-1, -1);
  ResetSelectedRange();
  topLeftCell.col = -1;
  if (!virtualMode) {
    if (nFixedCols > fixedColumnCount) {
      for (int r = 0; r < rowCount; ++r)
        for (int c = fixedColumnCount; c < nFixedCols; ++c)
          if (CGridCellBase* cell = PeekCell(r, c)) {
            cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
            cell->SetBackClr(CLR_GRID_DEFAULT);
            cell->SetTextClr(CLR_GRID_DEFAULT);
          }
    } else {
      for (int r = 0; r < rowCount; ++r)
        for (int c = nFixedCols; c < fixedColumnCount; ++c)
          if (CGridCellBase* cell = PeekCell(r, c)) {
            // With one fixed row, going from 2 fixed columns to 1 leaves cell (0,1) with
            // GVIS_FIXED and takes away only GVIS_FIXEDCOL, while (5,1) loses both flags and its
            // colours.
            if (r < fixedRowCount) {
              cell->SetState(cell->GetState() & ~GVIS_FIXEDCOL);
            } else {
              cell->SetState(cell->GetState() & ~(GVIS_FIXED | GVIS_FIXEDCOL));
              cell->SetBackClr(CLR_GRID_DEFAULT);
              cell->SetTextClr(CLR_GRID_DEFAULT);
            }
          }
    }
  }
  fixedColumnCount = nFixedCols;
  Refresh();
  return TRUE;
}

// Adds one row without touching the selection, scroll bars or modified flag, which suits many
// inserts between PrepareRowsChange and FinishRowsChange. A negative nRow appends. An index inside
// the fixed rows, or equal to rowCount, is refused with -1. Otherwise the new row's index is
// returned.
int CGridCtrl::InsertRowNoUpdate(LPCTSTR strHeading, int nRow) {
  if (nRow >= 0 && (nRow < fixedRowCount || nRow >= rowCount)) return -1;
  topLeftCell.col = -1;
  // The heading goes into column 0, so one column has to exist.
  if (columnCount == 0) SetColumnCount(1);
  if (nRow < 0) {
    nRow = rowCount;
    rowHeights.push_back(0);
    if (virtualMode)
      rowOrder.push_back(nRow);
    else
      rows.push_back(new GRID_ROW());
  } else {
    rowHeights.insert(nRow, 0);
    if (!virtualMode) rows.insert(rows.begin() + nRow, new GRID_ROW());
  }
  // The row gets its full width in null slots before the cells are created by index.
  if (!virtualMode) rows[nRow]->assign(columnCount, nullptr);
  ++rowCount;
  // An appended row was already added to the end of the order, which stays as it is. An insert in
  // the middle changes the meaning of later indices, so the order starts afresh.
  if (virtualMode && nRow < rowCount - 1) ResetRowOrder();
  if (!virtualMode) {
    for (int c = 0; c < columnCount; ++c) (*rows[nRow])[c] = CreateCell(nRow, c);
  }
  SetItemText(nRow, 0, strHeading);
  // The height comes from the default cell if all rows are uniform, otherwise from the heading
  // text, or from the fixed-row default when the heading is empty or null.
  if (uniformRowHeight) {
    rowHeights.Set(nRow, defaultCell.GetHeight());
  } else if (strHeading && strHeading[0]) {
    rowHeights.Set(nRow, GetTextExtent(nRow, 0, strHeading).cy);
  } else {
    rowHeights.Set(nRow, defaultFixedRowCell.GetHeight());
  }
  if (focusCell.row != -1 && nRow < focusCell.row) ++focusCell.row;
  return nRow;
}

int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow) {
  // The same test as in InsertRowNoUpdate, made early so that a refused call leaves the selection
  // alone.
  if (nRow >= 0 && (nRow < fixedRowCount || nRow >= rowCount)) return -1;
  ResetSelectedRange();
  const int row = InsertRowNoUpdate(strHeading, nRow);
  if (row < 0) return -1;
  ResetScrollBars();
  SetModified();
  return row;
}

// Does once, before a batch, what InsertRow does for each row; FinishRowsChange must follow so
// that the scroll bars match the new count.
void CGridCtrl::PrepareRowsChange() {
  topLeftCell.col = -1;
  ResetSelectedRange();
}

void CGridCtrl::FinishRowsChange() {
  ResetScrollBars();
  SetModified();
}

// Accepts nColumn equal to columnCount as an append, which InsertRow doesn't do for rows.
int CGridCtrl::InsertColumn(LPCTSTR strHeading, UINT nFormat, int nColumn) {
  if (nColumn >= 0 && (nColumn < fixedColumnCount || nColumn > columnCount)) return -1;
  topLeftCell.col = -1;
  ResetSelectedRange();
  // The heading is stored in row 0, so an empty grid first gets that row.
  if (rowCount == 0) SetRowCount(1);
  if (nColumn == columnCount) nColumn = -1;
  if (nColumn < 0) {
    nColumn = columnCount;
    columnWidths.push_back(0);
    if (!virtualMode) {
      for (int r = 0; r < rowCount; ++r) {
        if (!rows[r]) return -1;
        rows[r]->push_back(CreateCell(r, nColumn));
      }
      columnOrder.push_back(nColumn);
    }
  } else {
    columnWidths.insert(columnWidths.begin() + nColumn, 0);
    if (!virtualMode) {
      for (int r = 0; r < rowCount; ++r) {
        if (!rows[r]) return -1;
        rows[r]->insert(rows[r]->begin() + nColumn, CreateCell(r, nColumn));
      }
      // storage grew by one: the order names every storage column once
      for (int& c : columnOrder)
        if (c >= nColumn) ++c;
      // Together with the renumbering above, order {2,0,1} with an insert at 1 becomes {3,0,2} and
      // then {3,1,0,2}.
      columnOrder.insert(columnOrder.begin() + nColumn, nColumn);
    }
  }
  // Raised before the texts and formats are set, so that the new column's index is already in
  // range.
  ++columnCount;
  SetItemText(0, nColumn, strHeading);
  for (int r = 0; r < rowCount; ++r) SetItemTextFormat(r, nColumn, nFormat);
  // Widths are kept by storage column, so the display position is translated where the order has
  // an entry for it. The heading's text width becomes the column width.
  columnWidths[columnOrder.size() > size_t(nColumn) ? columnOrder[nColumn] : nColumn] =
      GetTextExtent(0, nColumn, strHeading).cx;
  if (focusCell.col != -1 && nColumn < focusCell.col) ++focusCell.col;
  ResetScrollBars();
  SetModified();
  return nColumn;
}

// Removes the row from storage, heights and counts, then adjusts whatever refers to later rows by
// index.
BOOL CGridCtrl::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= rowCount) return FALSE;
  ResetSelectedRange();
  if (virtualMode) {
    // Runs before rowCount is lowered, because ShiftRowOrder uses it as the limit for its loop. An
    // unsorted order {0,1,2,3} without row 1 becomes {0,1,2}.
    ShiftRowOrder(nRow, -1);
  } else {
    if (!rows[nRow]) return FALSE;
    for (int c = 0; c < columnCount; ++c) DestroyCell(nRow, c);
    delete rows[nRow];
    rows.erase(rows.begin() + nRow);
  }
  rowHeights.erase(nRow);
  --rowCount;
  if (nRow < fixedRowCount) --fixedRowCount;
  // Deleting the focused row clears the focus; deleting one above it moves the focus up, so focus
  // 5 becomes 4 after row 3 goes.
  if (nRow == focusCell.row)
    focusCell = CCellID();
  else if (nRow < focusCell.row)
    --focusCell.row;
  topLeftCell.row = -1;
  ResetScrollBars();
  SetModified();
  return TRUE;
}

BOOL CGridCtrl::DeleteColumn(int nColumn) {
  if (nColumn < 0 || nColumn >= columnCount) return FALSE;
  ResetSelectedRange();
  // nColumn is a display position, while cells and widths are erased by storage index.
  const int phys = columnOrder[nColumn];
  if (!virtualMode) {
    for (int r = 0; r < rowCount; ++r) {
      if (!rows[r]) return FALSE;
      // DestroyCell translates the display position through columnOrder itself, so the order may
      // only change after this loop.
      DestroyCell(r, nColumn);
      rows[r]->erase(rows[r]->begin() + phys);
    }
  }
  columnWidths.erase(columnWidths.begin() + phys);
  columnOrder.erase(columnOrder.begin() + nColumn);
  // Closes the gap in the storage numbers: order {2,0,1} without display column 1 becomes {2,1}
  // and then {1,0}.
  for (int& c : columnOrder)
    if (c > phys) --c;
  --columnCount;
  if (nColumn < fixedColumnCount) --fixedColumnCount;
  if (nColumn == focusCell.col)
    focusCell = CCellID();
  else if (nColumn < focusCell.col)
    --focusCell.col;
  topLeftCell.col = -1;
  ResetScrollBars();
  SetModified();
  return TRUE;
}

// Builds a cell of the default class but doesn't store it; the caller puts it into the row, which
// then owns it. Returns null if no suitable class is set or creation fails.
CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol) {
  if (!defaultCellClass || !defaultCellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return nullptr;
  auto* cell = dynamic_cast<CGridCellBase*>(defaultCellClass->CreateObject());
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(nRow, nCol);
  // Both tests can apply: with one fixed row and one fixed column, cell (0,0) carries GVIS_FIXED
  // with the row and column flags.
  if (nCol < fixedColumnCount) cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
  if (nRow < fixedRowCount) cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
  cell->SetFormat(cell->GetDefaultCell()->GetFormat());
  return cell;
}

// Takes a display column and leaves a null slot behind; shrinking or erasing the row vector is up
// to the caller.
void CGridCtrl::DestroyCell(int nRow, int nCol) {
  if (virtualMode) return;
  SetItemState(nRow, nCol, 0);
  if (nRow < static_cast<int>(rows.size()) && rows[nRow]) {
    const int phys = columnOrder[nCol];
    if (phys < static_cast<int>(rows[nRow]->size())) {
      delete (*rows[nRow])[phys];
      (*rows[nRow])[phys] = nullptr;
    }
  }
}

// Exchanges a single cell's class and carries its content over with CopyFrom. A cell that already
// has exactly this class is left alone and counts as success.
BOOL CGridCtrl::SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass) {
  if (virtualMode || !IsValidRowCol(nRow, nCol) || !pRuntimeClass ||
      !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
    return FALSE;
  CGridCellBase* old = PeekCell(nRow, nCol);
  if (old && old->GetRuntimeClass() == pRuntimeClass) return TRUE;
  auto* cell = dynamic_cast<CGridCellBase*>(pRuntimeClass->CreateObject());
  if (!cell) return FALSE;
  if (old) cell->CopyFrom(*old);
  SetCell(nRow, nCol, cell);
  // Deleted only after SetCell has put the new cell in place, so the grid doesn't hold a pointer
  // to a deleted cell.
  delete old;
  return TRUE;
}

// Applies to cells created from now on; existing ones keep their class.
BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass* pRuntimeClass) {
  if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  defaultCellClass = pRuntimeClass;
  return TRUE;
}

void CGridCtrl::ShiftRowOrder(int nAt, int nDelta) {
  if (!virtualMode) return;
  const int n = std::min<int>(rowCount, static_cast<int>(rowOrder.size()));
  for (int i = 0; i < n; ++i)
    if (rowOrder[i] > nAt) rowOrder[i] += nDelta;
  if (nDelta <= 0) {
    if (nAt >= 0 && nAt < static_cast<int>(rowOrder.size())) rowOrder.erase(rowOrder.begin() + nAt);
  } else if (nAt >= 0 && nAt <= static_cast<int>(rowOrder.size())) {
    rowOrder.insert(rowOrder.begin() + nAt, nAt);
  }
}

// rowCount must already hold its new value, since it sets the length.
void CGridCtrl::ResetRowOrder() {
  rowOrder.resize(rowCount);
  std::iota(rowOrder.begin(), rowOrder.end(), 0);
}

// Puts the entry directly behind the one that stood at nTo, in either direction. In {a,b,c,d},
// moving 0 to 2 gives {b,c,a,d} and moving 3 to 0 gives {a,d,b,c}. Invalid or equal positions
// change nothing.
void CGridCtrl::MoveRowOrder(int nFrom, int nTo) {
  const int n = static_cast<int>(rowOrder.size());
  if (nFrom < 0 || nFrom >= n || nTo < 0 || nTo >= n || nFrom == nTo) return;
  const int v = rowOrder[nFrom];
  rowOrder.erase(rowOrder.begin() + nFrom);
  // Moving down, the erase has already shifted the target one place forward, so nTo itself is the
  // slot behind it.
  const int at = nFrom >= nTo ? nTo + 1 : nTo;
  rowOrder.insert(rowOrder.begin() + std::min(at, n - 1), v);
}

// The reverse of GetRowOrderAt, by a linear search from data row to position; *pPos is -1 when the
// row isn't found.
BOOL CGridCtrl::FindRowOrderPos(int nRow, int* pPos) const {
  *pPos = -1;
  for (size_t i = 0; i < rowOrder.size(); ++i)
    if (rowOrder[i] == nRow) {
      *pPos = static_cast<int>(i);
      return TRUE;
    }
  return FALSE;
}

BOOL CGridCtrl::GetRowOrderAt(int nPos, int* pRow) const {
  *pRow = -1;
  if (nPos < 0 || nPos >= static_cast<int>(rowOrder.size())) return FALSE;
  *pRow = rowOrder[nPos];
  return TRUE;
}

// ---- sorting ----

void CGridCtrl::SetSortColumn(int nCol) {
  if (sortColumn >= 0) RedrawCellRC(0, sortColumn);
  sortColumn = nCol;
  if (nCol >= 0) RedrawCellRC(0, nCol);
}

int CALLBACK CGridCtrl::CompareCellText(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  auto* a = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* b = reinterpret_cast<CGridCellBase*>(lParam2);
  // A missing cell compares equal to everything, so it doesn't stop the sort.
  if (!a || !b) return 0;
  // the system locale's order: pinyin for Chinese names, not code points
  const int r = ::CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, a->GetText(), -1, b->GetText(), -1);
  return r == CSTR_LESS_THAN ? -1 : (r == CSTR_GREATER_THAN ? 1 : 0);
}

int CALLBACK CGridCtrl::CompareCellValue(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  auto* a = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* b = reinterpret_cast<CGridCellBase*>(lParam2);
  if (!a || !b) return 0;
  const float x = a->GetSortValue(), y = b->GetSortValue();
  // NaN compares false both ways and therefore counts as equal.
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data) {
  SetSortColumn(nCol);
  sortAscending = bAscending;
  ResetSelectedRange();
  SetFocusCellRC(-1, -1);
  // The cell in row 1 speaks for the whole column: if it has a sort value, all rows compare by
  // number, otherwise by text.
  CGridCellBase* probe = GetCell(1, nCol);
  sortCompare = (probe && probe->GetSortValue() != GRID_NO_SORT_VALUE) ? CompareCellValue : CompareCellText;
  return SortItemsWith(sortCompare, nCol, bAscending, data);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, LPARAM data) {
  return SortItemsWith(CompareCellText, nCol, bAscending, data);
}

// Selection and focus are dropped because rows move beneath them. Sorting starts after the fixed
// rows, so headings stay in place.
BOOL CGridCtrl::SortItemsWith(PFNLVCOMPARE_GRID pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
  SetSortColumn(nCol);
  sortAscending = bAscending;
  ResetSelectedRange();
  SetFocusCellRC(-1, -1);
  return SortRowRange(pfnCompare, nCol, bAscending, data, fixedRowCount, -1);
}

BOOL CGridCtrl::SortRowRange(PFNLVCOMPARE_GRID pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high) {
  if (nCol < 0 || nCol >= columnCount) return FALSE;
  // -1 stands for the last row. A range of fewer than two rows returns FALSE, as does an invalid
  // column.
  if (high == -1) high = rowCount - 1;
  if (low >= high) return FALSE;
  if (virtualMode) {
    if (!virtualCompare) return FALSE;
    // virtualCompare gets only two row numbers, so column and grid are handed over through these
    // variables. They must be set before the sort, and the grid pointer is cleared after it.
    sortingPhysicalColumn = columnOrder[nCol];
    s_pSortingGrid = this;
    // low and high play no part in virtual mode: everything behind the fixed rows is sorted.
    const int from = std::min<int>(fixedRowCount, static_cast<int>(rowOrder.size()));
    if (bAscending)
      std::sort(rowOrder.begin() + from, rowOrder.end(), virtualCompare);
    else
      std::sort(rowOrder.rbegin(), rowOrder.rend() - from, virtualCompare);
    s_pSortingGrid = nullptr;
    return TRUE;
  }
  if (!pfnCompare) return FALSE;
  SortRowsQuick(pfnCompare, nCol, bAscending, data, low, high);
  return TRUE;
}

// A quicksort that moves whole rows by swapping their pointers and heights, so no cell is copied.
// It isn't stable: rows with equal keys may change their order.
void CGridCtrl::SortRowsQuick(PFNLVCOMPARE_GRID f, int nCol, BOOL bAscending, LPARAM u, int lo, int hi) {
  // an explicit stack keeps deep, sorted inputs off the call stack
  std::vector<std::pair<int, int>> work{{lo, hi}};
  const int phys = columnOrder[nCol];
  auto cellAt = [&](int r) { return reinterpret_cast<LPARAM>((*rows[r])[phys]); };
  while (!work.empty()) {
    auto [l, h] = work.back();
    work.pop_back();
    if (l >= h) continue;
    // The pivot is a pointer to the cell object, so it stays valid when its row is swapped
    // elsewhere.
    const LPARAM pivot = cellAt((l + h) / 2);
    int i = l, j = h;
    while (i <= j) {
      if (bAscending) {
        while (i < h && f(cellAt(i), pivot, u) < 0) ++i;
        while (j > l && f(cellAt(j), pivot, u) > 0) --j;
      } else {
        while (i < h && f(cellAt(i), pivot, u) > 0) ++i;
        while (j > l && f(cellAt(j), pivot, u) < 0) --j;
      }
      if (i <= j) {
        // Equal cells stay where they are, but both indices still move on below, which guarantees
        // that the loop ends.
        if (f(cellAt(i), cellAt(j), u) != 0) {
          std::swap(rows[i], rows[j]);
          rowHeights.swap(i, j);
        }
        ++i;
        --j;
      }
    }
    // By now i has passed j, so the two parts don't overlap and can be sorted independently.
    if (l < j) work.push_back({l, j});
    if (i < h) work.push_back({i, h});
  }
}

// Repeats the last sort with the same column and direction after data has changed; does nothing
// without header sorting or a valid sort column.
void CGridCtrl::ResortIfSorted() {
  if (!headerSort) return;
  if (sortColumn >= 0 && sortColumn < columnCount) {
    SortItems(sortColumn, sortAscending, 0);
    if (::IsWindow(m_hWnd)) Invalidate(TRUE);
  }
}

// ---- text files ----

namespace {
void Prompt(LPCTSTR text) { ::MessageBoxW(nullptr, text, u"", MB_OK); }
}  // namespace

// Writes to a temporary file first and renames it at the end, so a failed write leaves an existing
// file as it was. Fields are written without quotes, so the separator should be a character that
// doesn't occur in the cells.
BOOL CGridCtrl::Save(LPCTSTR filename, TCHAR chSeparator) {
  const std::string path = _Unicode2MultiChar(filename, CP_UTF8);
  const std::string tmp = path + ".tmp";
  // Binary mode keeps the line ends written below exactly as they are.
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  if (!out) {
    Prompt(CString(u"Unable to save grid list"));
    return FALSE;
  }
  const TCHAR sep[2] = {chSeparator, 0};
  const std::string sepBytes = _Unicode2MultiChar(sep);
  for (int r = 0; r < rowCount; ++r) {
    for (int c = 0; c < columnCount; ++c) {
      out << _Unicode2MultiChar(GetItemText(r, c));
      out << (c + 1 < columnCount ? sepBytes : std::string("\r\n"));
    }
  }
  out.close();
  // Tested after close, because buffered data may fail to reach the disk only then. The temporary
  // file is removed on either failure.
  if (!out || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    Prompt(CString(u"Unable to save grid list"));
    return FALSE;
  }
  return TRUE;
}

// The first line supplies the column headings and each further line one row. Virtual grids are
// refused, as they hold no cells to fill.
BOOL CGridCtrl::Load(LPCTSTR filename, TCHAR chSeparator) {
  if (virtualMode) return FALSE;
  std::ifstream in(_Unicode2MultiChar(filename, CP_UTF8), std::ios::binary);
  if (!in) {
    Prompt(CString(u"Unable to load grid data"));
    return FALSE;
  }
  // Cleared only once the file is open, so a missing file leaves the grid's content in place.
  DeleteAllItems();
  // Keeps empty fields: "a,,b" split at the comma gives three. Even an empty line gives one field,
  // so fields[0] can be read without a test.
  auto split = [chSeparator](const std::string& line) {
    CString text(_MultiChar2Unicode(line.c_str()).c_str());
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
      const int at = text.Find(chSeparator, start);
      if (at < 0) {
        fields.push_back(text.Mid(start));
        break;
      }
      fields.push_back(text.Mid(start, at - start));
      start = at + 1;
    }
    return fields;
  };
  std::string line;
  bool first = true;
  // Row 0 was made for the headings by the first InsertColumn, so data starts at row 1.
  int r = 1;
  // whole lines, however long (a line is one row)
  while (std::getline(in, line)) {
    // getline removes only the line feed; the carriage return of Save's line ends goes here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<CString> fields = split(line);
    if (first) {
      first = false;
      if (!line.empty())
        for (const CString& f : fields) InsertColumn(f, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      continue;
    }
    if (InsertRow(fields[0]) < 0) continue;
    // Field 0 went in as the row heading, so this starts at 1. Fields beyond the last column are
    // dropped, and missing ones leave their cells untouched.
    for (int i = 1; i < static_cast<int>(fields.size()) && i < columnCount; ++i) SetItemText(r, i, fields[i]);
    ++r;
  }
  // Reaching the end of the file doesn't set bad(), only a real read error does. Rows read up to
  // then remain in the grid.
  if (in.bad()) {
    Prompt(CString(u"Unable to load grid data"));
    return FALSE;
  }
  AutoSizeColumns(autoSizeStyle);
  return TRUE;
}

// ---- modes ----

void CGridCtrl::SetVirtualMode(BOOL bVirtual) {
  // The content goes while the old mode still applies, because DestroyCell does nothing once
  // virtualMode is set.
  DeleteAllItems();
  virtualMode = bVirtual;
  if (bVirtual) {
    // These settings stay in force when virtual mode is switched off again; a caller who needs the
    // old values sets them itself.
    editable = FALSE;
    autoSizeStyle = 1;
    rowHeaderSelects = FALSE;
    ResetRowOrder();
  }
}

// Switching in either direction clears the selection and the sort mark and turns off selecting by
// row header.
void CGridCtrl::SetListMode(BOOL bEnableListMode) {
  ResetSelectedRange();
  SetSortColumn(-1);
  listMode = bEnableListMode;
  rowHeaderSelects = FALSE;
  Refresh();
}

void CGridCtrl::SetGridLines(int nWhichLines) {
  gridLines = nWhichLines;
  Refresh();
}

void CGridCtrl::ShowGridLines(BOOL b) {
  SetGridLines(b ? 3 : 0);
  Refresh();
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

// The grid's switch comes first, then the cell's read-only flag, then the list of permitted
// columns. A missing cell doesn't forbid editing, but with the restriction on and an empty list no
// column is editable.
BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
  if (!editable) return FALSE;
  if (CGridCellBase* cell = GetCellConst(nRow, nCol))
    if (cell->GetState() & GVIS_READONLY) return FALSE;
  if (editColumnsRestricted)
    return std::find(editableColumns.begin(), editableColumns.end(), nCol) != editableColumns.end();
  return TRUE;
}
