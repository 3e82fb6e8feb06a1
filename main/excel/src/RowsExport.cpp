// The export of rows a caller builds (a user block's merchs, column by
// column) to a new workbook.
#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "Language.h"
#include "MessageBoxFront.h"

using excelx::V;

ExcelRowsResult ExportRowsToExcel(const CString& StrName, const CString& StrNoteB, const CString& StrNoteC,
                                  const CArray<CString, const CString&>& aHeader, CExcelRowSource& Rows) {
  excel::_Application app;
  if (!app.CreateDispatch(u"Excel.Application")) {
    excelx::ShowBox(LgTranslateText(u"IoViewShare_1498_0", excelx::kStartFailed), MB_OK | MB_ICONWARNING);
    return ExcelRowsResult::CannotStart;
  }
  CString proposed;
  proposed.Format(u"%s%s.xlsx", SheetNameToFileName(StrName).GetString(),
                  excelx::NowStamp(excelx::kStampFormat).GetString());
  CString path;
  if (!excelx::AskSavePath(proposed, LgTranslateText(u"IoViewShare_1512_0", excelx::kWorkbookFilter),
                           excelx::PrivateExcelFolder(), path)) {
    excelx::EndExcel(app);
    return ExcelRowsResult::Cancelled;
  }
  CString failure;
  Rows.OnFillStart();
  const excelx::FillResult filled = excelx::FillNewWorkbook(
      app, path,
      [&](excel::Range& cells) {
        excelx::WriteTextSheetHead(cells, StrName, StrNoteB, StrNoteC);
        int count = 0;
        if (!Rows.GetRowCount(count)) return false;
        for (int c = 0; c < aHeader.GetSize(); ++c) cells.SetItem(V(2), V(c + 1), COleVariant(aHeader[c]));
        CArray<CString, const CString&> texts;
        CArray<COLORREF, COLORREF> colours;
        for (int i = 0; i < count; ++i) {
          texts.RemoveAll();
          colours.RemoveAll();
          Rows.OnRowStart(i, count);
          if (!Rows.GetRow(i, texts, colours)) continue;
          for (int c = 0; c < texts.GetSize(); ++c) {
            cells.SetItem(V(i + 3), V(c + 1), COleVariant(texts[c]));
            excelx::SetCellFontColour(cells, i + 3, c + 1, c < colours.GetSize() ? colours[c] : 0);
          }
        }
        return true;
      },
      1023, LgTranslateText(u"IoViewShare_1874_0", excelx::kExportFailed), failure);
  const ExcelRowsResult result = filled == excelx::FillResult::Saved       ? ExcelRowsResult::Ok
                                 : filled == excelx::FillResult::Discarded ? ExcelRowsResult::NoRows
                                                                           : ExcelRowsResult::Failed;
  excelx::EndExcel(app);
  Rows.OnFillEnd();
  if (result == ExcelRowsResult::NoRows) failure = LgTranslateText(u"IoViewShare_1874_0", excelx::kExportFailed);
  if (result != ExcelRowsResult::Ok) {
    LgPromptBox(failure, MB_OK | MB_ICONERROR);
    return result;
  }
  excelx::ShowBox(LgTranslateText(u"IoViewShare_1894_0", excelx::kExportOk), MB_OK);
  return ExcelRowsResult::Ok;
}
