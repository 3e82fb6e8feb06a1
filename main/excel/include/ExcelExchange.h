// The terminal's exchange with workbooks: grids, chart series and ticks
// exported to .xlsx files the user names, a user block filled from a
// workbook, a report grid mirrored into a workbook file that is rewritten
// on each refresh, and the lookups that turn a code read from a file into a
// merch. Everything runs on the UI thread, inside a command or timer
// handler, through the workbook automation surface (ExcelAutomation.h), each
// operation with a workbook instance of its own that it ends before it
// returns (the mirror keeps its instance while the link lives).
//
// Files are written to a temporary file and renamed into place, so a failed
// fill leaves an existing file whole; the save dialogs ask before a file is
// replaced.
#pragma once

#include "AfxString.h"
#include "Containers.h"
#include "WinDef.h"

class CGridCtrl;
class CNodeSequence;
class T_MerchNodeUserData;
class CMerch;
class CMerchInfo;
class CTick;
class CAbsCenterManager;
class CTime;

// ---- grids ----------------------------------------------------------------------------------------------------
// The rows of a grid (and of a second grid, below it under "自选股") into a
// new workbook: row 1 the name and the notes, then the header (grid row 0)
// and the data rows; at most 52 columns. A figure is its value as a number
// in its shown decimals (a quote cell's direction sign only colours it),
// other cells their texts. visibleRowsOnly: the rows shown in the grid's
// window only.
void ExportGridToExcel(CGridCtrl* pGrid, CGridCtrl* pSecondGrid, CString StrCaption, CString StrName, CString StrNoteB,
                       CString StrNoteC, int bVisibleRowsOnly, int bSkipFirstColumn);

// The data rows shown in the grid's window, [first, end); 1 and 1 when none.
void GetShownDataRows(CGridCtrl* pGrid, int& iFirstRow, int& iEndRow);

// ---- chart series ----------------------------------------------------------------------------------------------
// The bars or points of a chart's main merch: kind 0 intraday trend, 1
// K-line, 2 tick chart; any other kind writes row 1 only.
void ExportNodeSequenceToExcel(T_MerchNodeUserData* pUserData, CNodeSequence* pSequence, int iChartKind);

// ---- ticks -----------------------------------------------------------------------------------------------------
void ExportTicksToExcel(CMerchInfo* pMerchInfo, CArray<CTick>* pTicks, const CString* pStrDay, unsigned long bCompact);

// ---- user block import -----------------------------------------------------------------------------------------
// Asks for a workbook, reads the codes under the "代码" header of its active
// sheet and adds the merchs found to the user block.
void ImportUserBlockFromExcel(CString StrBlockName);

enum class BlockImportResult { Ok, CannotOpen, NoHeaders, NoMerch };
// The reading half of the import: the merchs of the workbook's code column,
// in row order, a code twice given twice. CannotOpen sets StrError.
BlockImportResult ReadUserBlockMerchs(const CString& StrPath, CArray<CMerch*, CMerch*>& aMerchs, CString& StrError);

// ---- the mirror ------------------------------------------------------------------------------------------------
// Links a grid to a workbook whose only sheet carries the name, saved in the
// user's private Excel folder (the name reduced to a plain file name).
void LinkGridToExcel(CGridCtrl* pGrid, CString StrSheetName);
// Copies the shown rows (row -1) or one grid row into the linked sheet and
// rewrites the workbook file; without a link, nothing. A leading "-" or "+"
// is removed and colours the value in the fall or rise colour.
void SyncGridToExcel(CGridCtrl* pGrid, CString StrSheetName, const CString* pStrUnused, int iRow, COLORREF clrRise,
                     COLORREF clrFall, COLORREF clrKeep);
void NormalizePathSeparators(CString& StrPath);
// Whether a link of that name exists, and the file it writes.
bool IsGridLinkedToExcel(const CString& StrSheetName);
CString GetExcelLinkPath(const CString& StrSheetName);
// The file name a sheet name is saved under: path separators, characters no
// file name may hold and leading dots become "_" or go.
CString SheetNameToFileName(const CString& StrSheetName);

// Restarts the quiet timer of a view that mirrors its grid (id 100004, 500 ms,
// one shot) after each refill; on that timer the view asks for a full refresh.
enum { KTimerIdExcelMirror = 100004, KTimerPeriodExcelMirror = 500 };
void RestartExcelMirrorTimer(HWND hView);
// True (and the timer killed, the grid mirrored) when the timer was the mirror's.
bool OnExcelMirrorTimer(HWND hView, UINT_PTR uId, CGridCtrl* pGrid, const CString& StrSheetName, COLORREF clrRise,
                        COLORREF clrFall, COLORREF clrKeep);

// ---- rows a caller builds ------------------------------------------------------------------------------------
// What a caller hands the rows export: its data rows one at a time, and the
// progress of the fill.
class CExcelRowSource {
 public:
  virtual ~CExcelRowSource() = default;
  // The number of data rows (sheet rows 3 on); false when what they come
  // from has gone (the export then ends without a file).
  virtual bool GetRowCount(int& iCount) = 0;
  // Row i's texts and font colours, one per column; false leaves the row empty.
  virtual bool GetRow(int i, CArray<CString, const CString&>& aTexts, CArray<COLORREF, COLORREF>& aColours) = 0;
  virtual void OnRowStart(int i, int iCount) {}
  // Once the file is chosen, before the workbook is filled; and at every
  // ending after it (saved, failed or nothing to write), before any message.
  virtual void OnFillStart() {}
  virtual void OnFillEnd() {}
};

enum class ExcelRowsResult { Ok, CannotStart, Cancelled, NoRows, Failed };
// A new workbook of texts: row 1 the name and the two notes, row 2 the
// header, then the source's rows, every cell under the text format. The file
// name proposed is the name (reduced to a plain file name) and the time
// stamp, in the user's private Excel folder; the dialog asks before a file
// is replaced, and the file is written whole or not at all. Shows the start
// failure, the failure and the success as the other exports do.
ExcelRowsResult ExportRowsToExcel(const CString& StrName, const CString& StrNoteB, const CString& StrNoteC,
                                  const CArray<CString, const CString&>& aHeader, CExcelRowSource& Rows);

// ---- lookups ---------------------------------------------------------------------------------------------------
unsigned long FindMerchInBreed(CString StrBreedName, CString StrMerchCode, CMerch*& pMerch);
unsigned long FindMerchByCode(const CString& StrMerchCode, CMerch*& pMerch);

// ---- where the exchange finds its surroundings ------------------------------------------------------------------
// The data centre: the application document's, else the one set here (the
// main frame or a test sets it; null clears).
void SetExcelCenterManager(CAbsCenterManager* pCenter);
CAbsCenterManager* GetExcelCenterManager();
// The time the file names are stamped with (by default the market's: the data
// centre's server time, in the exchange's zone; a test fixes it). Null: back to that.
typedef CTime (*PFN_ExcelNow)();
void SetExcelNowSource(PFN_ExcelNow pfnNow);
// "%02d年%d月%d日%d时%d分" filled from a local time.
CString FormatExcelTimeStamp(const CTime& time, const CString& StrFormat);
