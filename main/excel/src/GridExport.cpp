// The export of a view's grid (and the quote report's second grid) to a new
// workbook.
#include <algorithm>

#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "GridCtrl.h"
#include "GridQuoteCells.h"
#include "MessageBoxFront.h"

using excelx::V;

namespace {

// Grid columns from index 52 on are left out of the export.
constexpr int kMaxExportColumns = 52;

// One grid as a table: header into sheet row iHeaderRow, data below it.
// Returns the end row (exclusive) of the exported range.
int ExportTable(excel::Range& cells, CGridCtrl* pGrid, long iHeaderRow, bool bVisibleRowsOnly, bool bSkipFirstColumn,
                COLORREF clrRise, COLORREF clrFall) {
  const int columns = std::min(pGrid->GetColumnCount(), kMaxExportColumns);
  const int firstColumn = bSkipFirstColumn ? 1 : 0;
  // Sheet columns count from 1. Without the skip, grid column 0 goes to sheet column 1; with it,
  // grid column 1 takes that place, so no blank column is left at the front.
  for (int c = firstColumn; c < columns; ++c)
    cells.SetItem(V(iHeaderRow), V(bSkipFirstColumn ? c : c + 1), COleVariant(excelx::CellText(pGrid->GetCell(0, c))));
  int first = 1, end = pGrid->GetRowCount();
  if (bVisibleRowsOnly) GetShownDataRows(pGrid, first, end);
  for (int r = first; r < end; ++r) {
    // With the header in sheet row 2 and rows shown from grid row 10, row 10 goes to sheet row 3
    // and row 11 to 4.
    const long sheetRow = iHeaderRow + 1 + (r - first);
    for (int c = firstColumn; c < columns; ++c) {
      CGridCellBase* cell = pGrid->GetCell(r, c);
      COLORREF colour = 0;
      if (bSkipFirstColumn) {
        CString text = excelx::CellText(cell);
        text.TrimLeft(u'-');
        colour = cell ? excelx::CellColour(cell->GetTextClr()) : 0;
        if (excelx::ShowsFigure(cell))
          excelx::WriteShownValue(cells, sheetRow, c, text);
        else
          cells.SetItem(V(sheetRow), V(c), COleVariant(text));
        excelx::SetCellFontColour(cells, sheetRow, c, colour);
        continue;
      }
      const long sheetColumn = c + 1;
      // the value, not the drawn text: a quote cell's direction sign only colours it
      int direction = 0;
      excelx::WriteGridCellValue(cells, sheetRow, sheetColumn, cell, direction);
      // Direction colours apply to symbol cells only; other cells in this layout are written in
      // black.
      if (cell && cell->IsKindOf(RUNTIME_CLASS(CGridCellSymbol)))
        colour = direction > 0 ? clrRise : direction < 0 ? clrFall : 0;
      excelx::SetCellFontColour(cells, sheetRow, sheetColumn, colour);
    }
  }
  // This is a grid row index, not a sheet row. The caller puts the next title at end + 2, which
  // lies below the last row written: grid rows 1 to 9 under a header in row 2 fill sheet rows 3 to
  // 11, and the title goes to 12.
  return end;
}

}  // namespace

// Gives the shown rows as a half-open range of grid rows. It stays empty (1, 1) for a null grid, a
// grid with the header row alone and a grid without a scrollable top row.
void GetShownDataRows(CGridCtrl* pGrid, int& iFirstRow, int& iEndRow) {
  iFirstRow = iEndRow = 1;
  if (!pGrid || pGrid->GetRowCount() <= 1) return;
  CRect rc;
  pGrid->GetClientRect(&rc);
  const CCellID top = pGrid->GetTopLeftNonFixedCell();
  if (top.row <= 0) return;
  const int rows = pGrid->GetRowCount();
  const int below = rc.Height() - pGrid->GetRowHeight(0);
  const int height1 = pGrid->GetRowHeight(1);
  int shown = 0;
  if (height1 > 0) {
    // The height of row 1 stands for every row, and the extra one covers a row cut off at the
    // bottom: 205 pixels at 20 each give 11.
    shown = below / height1 + 1;
  } else {
    // row 1 is hidden: count the rows that fit by their own heights
    for (int r = top.row, y = 0; r < rows && y < below; ++r, ++shown) y += std::max(0, pGrid->GetRowHeight(r));
    shown = std::max(shown, 1);
  }
  iFirstRow = top.row;
  // Near the end of the grid the range is cut: top row 95 with 11 shown of 100 rows gives 95 to
  // 100, exclusive.
  iEndRow = std::min(iFirstRow + std::max(shown, 0), rows);
}

void ExportGridToExcel(CGridCtrl* pGrid, CGridCtrl* pSecondGrid, CString, CString StrName, CString StrNoteB,
                       CString StrNoteC, int bVisibleRowsOnly, int bSkipFirstColumn) {
  if (!pGrid) return;
  excel::_Application app;
  // Excel is started before the path is asked for, so a return after this point has to end the
  // instance first.
  if (!app.CreateDispatch(u"Excel.Application")) {
    excelx::ShowBox(excelx::kStartFailed, MB_OK | MB_ICONWARNING);
    return;
  }
  CString proposed;
  proposed.Format(u"%s%s.xlsx", StrName.GetString(), excelx::NowStamp(excelx::kStampFormat).GetString());
  CString path;
  if (!excelx::AskSavePath(proposed, excelx::kWorkbookFilter, excelx::PrivateExcelFolder(), path)) {
    excelx::EndExcel(app);
    return;
  }
  COLORREF rise = 0, fall = 0;
  excelx::SchemeRiseFall(rise, fall);
  CString failure;
  const excelx::FillResult filled = excelx::FillNewWorkbook(
      app, path,
      [&](excel::Range& cells) {
        excelx::WriteTextSheetHead(cells, StrName, StrNoteB, StrNoteC);
        int end = 0;
        if (pGrid->GetRowCount() > 0)
          end = ExportTable(cells, pGrid, 2, bVisibleRowsOnly != 0, bSkipFirstColumn != 0, rise, fall);
        if (pSecondGrid && pSecondGrid->GetRowCount() > 0) {
          cells.SetItem(V(end + 2), V(1), COleVariant(u"自选股"));
          ExportTable(cells, pSecondGrid, end + 3, bVisibleRowsOnly != 0, bSkipFirstColumn != 0, rise, fall);
        }
        return true;
      },
      1023, excelx::kExportFailed, failure);
  excelx::EndExport(app, filled, failure, excelx::kExportOk);
}
