// What the exports, the import and the mirror share: starting and ending a
// workbook instance, the time-stamped names, the file dialogs, the private
// folder, the messages and the scheme colours.
#pragma once

#include <optional>

#include <functional>

#include "AfxString.h"
#include "ExcelAutomation.h"
#include "WinDef.h"

class CGridCellBase;

namespace excelx {

// The default texts of the messages and dialogs.
extern const char16_t kStartFailed[];     // "启动Excel程序失败."
extern const char16_t kExportOk[];        // "导出EXCEL成功."
extern const char16_t kExportFailed[];    // "非常抱歉！由于未知的原因导致excel导出数据失败"
extern const char16_t kStampFormat[];     // "%02d年%d月%d日%d时%d分"
extern const char16_t kWorkbookFilter[];  // the save and open dialogs' filter (.xlsx)

// The stamp of now (SetExcelNowSource) in that format.
CString NowStamp(const CString& StrFormat);
// The private Excel folder of the logged-in user, made if missing, with "\"
// separators turned to "/" as the file functions take either.
CString PrivateExcelFolder();
// The save dialog: the proposal preset, the folder (empty: the dialog's own),
// asking before a file is replaced. False on any answer but OK.
bool AskSavePath(const CString& StrProposed, const CString& StrFilter, const CString& StrFolder, CString& StrPath);
bool AskOpenPath(const CString& StrFilter, CString& StrPath);
// A message box with the active window as owner and the application's name
// as caption.
int ShowBox(const CString& StrText, UINT uType);
// The failure's description (cut to iMax characters), or the fallback.
CString FailureText(COleDispatchException* e, int iMax, const CString& StrFallback);
// Closes the instance's workbooks unsaved and quits it; never throws.
void EndExcel(excel::_Application& app);

enum class FillResult { Saved, Discarded, Failed };
// Fills the first sheet of a new workbook and saves it to StrPath in one step, so a failed fill never reaches
// the file; a fill that answers false, or one that raises, closes the workbook unsaved. On Failed, StrFailure
// holds the error's text (at most iMax characters, else StrFallback).
FillResult FillNewWorkbook(excel::_Application& app, const CString& StrPath,
                           const std::function<bool(excel::Range& cells)>& fill, int iMax, const CString& StrFallback,
                           CString& StrFailure);
// Ends the instance after a fill and tells the user: the failure's text on Failed, else StrDone.
void EndExport(excel::_Application& app, FillResult eFilled, const CString& StrFailure, const CString& StrDone);
// A colour value for the workbook: a grid colour that is not set is black.
COLORREF CellColour(COLORREF clr);
// A cell's text and colour, or empty and black for no cell.
CString CellText(CGridCellBase* pCell);
// The scheme's rise and fall colours (red and green without a scheme).
void SchemeRiseFall(COLORREF& clrRise, COLORREF& clrFall);
// The row and column as variants.
inline COleVariant V(long n) { return COleVariant(n); }
// Every cell as text, and the export's head row: the name in A1, the notes in B1 and C1.
void WriteTextSheetHead(excel::Range& cells, const CString& StrName, const CString& StrNoteB, const CString& StrNoteC);
// A shown figure as a workbook number: a sign, digits (no leading zero
// before another digit, so codes stay texts), an optional point and
// decimals, an optional "%" or unit ("万", "亿" or "萬", "億": the whole number, format
// "0"). The format shows the same decimals ("0.00", "0.00%"). False for any
// other text.
bool ParseShownNumber(const CString& StrText, double& dValue, CString& StrFormat);
// Writes the text as a number in its shown format when it is one, else as
// a text; answers whether a number was written. With the exact value the
// text was drawn from, the number is that value (at the shown decimals; a
// figure shown in 万 or 亿 whole) when the text shows it, not the text's
// rounded one.
bool WriteShownValue(excel::Range& cells, long iRow, long iColumn, const CString& StrText,
                     std::optional<double> exact = std::nullopt);
// The value a grid cell's text was drawn from (its sort value), when it keeps one.
std::optional<double> CellExactValue(CGridCellBase* pCell);
// Whether a grid cell shows a figure (right-aligned, as the grids draw
// values; codes and names are left-aligned).
bool ShowsFigure(CGridCellBase* pCell);
// A grid cell's value as the grid shows it: a quote cell's direction sign
// (a "-" or "+" the cell does not draw) removed, leading blanks trimmed.
// iDirection: 1 rise, -1 fall, 0 neither (as the quote cell colours it;
// for another cell, by a leading "+" or "-").
CString ShownCellValue(CGridCellBase* pCell, int& iDirection);
// Writes a grid cell's value: a figure as a number in its shown decimals, a
// figure's dash (no value) as an empty cell, anything else as its text.
// Answers iDirection as ShownCellValue does.
void WriteGridCellValue(excel::Range& cells, long iRow, long iColumn, CGridCellBase* pCell, int& iDirection);
// Sets the font colour of one cell by its address.
void SetCellFontColour(excel::Range& cells, long iRow, long iColumn, COLORREF clr);

}  // namespace excelx
