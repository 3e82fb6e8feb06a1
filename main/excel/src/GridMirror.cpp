// The mirror of a report grid into a workbook: one link per sheet name, with
// an instance of its own kept while the link lives; each refresh writes the
// shown rows into the sheet and rewrites the workbook file (a temporary file
// renamed into place), which any spreadsheet program can reopen.
#include <filesystem>
#include <map>
#include <memory>

#include "CodePage.h"
#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "GridCtrl.h"
#include "MessageBoxFront.h"
#include "WinApp.h"
#include "MessageCore.h"

using excelx::V;

namespace {

// One linked sheet: the instance and the automation objects reached through it. The two row fields
// hold the half-open grid range of the last full refresh, which the clearing and the single-row
// update both read.
struct T_ExcelSyncLink {
  excel::_Application application;
  excel::Workbooks workbooks;
  excel::_Workbook workbook;
  excel::Worksheets worksheets;
  excel::_Worksheet worksheet;
  int32_t firstShownRow = 0;
  int32_t endShownRow = 0;
  long ownWindow = 0;
  CString path;
};

struct NameLess {
  bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
};

// UI thread only, as every caller.
std::map<CString, std::unique_ptr<T_ExcelSyncLink>, NameLess>& Registry() {
  static auto* links = new std::map<CString, std::unique_ptr<T_ExcelSyncLink>, NameLess>;
  return *links;
}

std::string Native(const CString& path) { return qtsys::NativePath(std::u16string_view(path.GetString())); }

// A name the workbook takes for its sheet.
CString SheetNameForWorkbook(const CString& name) {
  CString out;
  for (int i = 0; i < name.GetLength() && out.GetLength() < 31; ++i) {
    const char16_t ch = name[i];
    const bool bad =
        ch < 0x20 || ch == u':' || ch == u'\\' || ch == u'/' || ch == u'?' || ch == u'*' || ch == u'[' || ch == u']';
    out.AppendChar(bad ? u'_' : ch);
  }
  out.Trim(u'\'');
  return out.IsEmpty() ? CString(u"Sheet1") : out;
}

// True only for a file directly in the folder. Both paths are resolved first, links and ".."
// included, and the file need not exist yet; a path that cannot be resolved counts as outside.
bool StaysInFolder(const CString& folder, const CString& file) {
  std::error_code ec;
  auto f = std::filesystem::weakly_canonical(std::filesystem::absolute(Native(folder)), ec);
  if (ec) return false;
  const auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(Native(file)), ec);
  if (ec) return false;
  // A folder path ending in a separator has an empty last component, which would make the
  // comparison with the file's parent fail.
  if (!f.has_filename()) f = f.parent_path();
  return p.parent_path() == f;
}

// The cell rule: a leading "-" takes the fall colour, then a leading "+" the
// rise colour, both signs removed.
void WriteMirrorCell(excel::Range& cells, CGridCtrl* pGrid, int r, int c, long sheetRow, COLORREF rise, COLORREF fall) {
  CGridCellBase* cell = pGrid->GetCell(r, c);
  CString text = excelx::CellText(cell);
  COLORREF colour = cell ? excelx::CellColour(cell->GetTextClr()) : 0;
  if (excelx::ShowsFigure(cell)) {
    // the value as a number; its direction only colours it
    int direction = 0;
    excelx::WriteGridCellValue(cells, sheetRow, c + 1, cell, direction);
    if (direction < 0) colour = fall;
    if (direction > 0) colour = rise;
    excelx::SetCellFontColour(cells, sheetRow, c + 1, colour);
    return;
  }
  if (!text.IsEmpty() && text[0] == u'-') {
    text.TrimLeft(u'-');
    colour = fall;
  }
  if (!text.IsEmpty() && text[0] == u'+') {
    text.TrimLeft(u'+');
    colour = rise;
  }
  cells.SetItem(V(sheetRow), V(c + 1), COleVariant(text));
  excelx::SetCellFontColour(cells, sheetRow, c + 1, colour);
}

// Works from the range of the previous refresh, so it has to run before that range is replaced.
// Blank texts go over sheet rows 2 onwards, with the end row included: a range 5 to 8 blanks sheet
// rows 2 to 5.
void ClearMirroredRows(CGridCtrl* pGrid, T_ExcelSyncLink* pLink, excel::Range& cells) {
  const int columns = pGrid->GetColumnCount();
  for (int k = 0; k <= pLink->endShownRow - pLink->firstShownRow; ++k)
    for (int c = 0; c < columns; ++c) cells.SetItem(V(2 + k), V(c + 1), COleVariant(u""));
}

// Ends one link; a name without a link is ignored. Exceptions from Excel are swallowed step by
// step, since the user may have closed the workbook already and the later steps still have to run.
// The entry is erased last because link refers into it, so a caller must not use its own pointer
// to the link afterwards.
void TakeDown(const CString& name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return;
  T_ExcelSyncLink& link = *it->second;
  try {
    link.workbooks.Close();
  } catch (COleDispatchException* e) {
    e->Delete();
  }
  // The references to the workbook objects go before the application is ended, as a held reference
  // can keep the Excel process alive.
  link.workbooks.ReleaseDispatch();
  link.workbook.ReleaseDispatch();
  link.worksheets.ReleaseDispatch();
  link.worksheet.ReleaseDispatch();
  try {
    link.application.SetUserControl(FALSE);
  } catch (COleDispatchException* e) {
    e->Delete();
  }
  // only this link's own instance is ended
  excelx::EndExcel(link.application);
  Registry().erase(it);
}

}  // namespace

void NormalizePathSeparators(CString& StrPath) { StrPath.Replace(u'/', u'\\'); }

// Replaces what Windows forbids in a file name and cuts dots and blanks at both ends: "A/B:C."
// gives "A_B_C" and ".." gives "_". Different names can meet in one file name, as "A/B" and "A:B"
// do.
CString SheetNameToFileName(const CString& StrSheetName) {
  CString out;
  for (int i = 0; i < StrSheetName.GetLength(); ++i) {
    const char16_t ch = StrSheetName[i];
    const bool bad = ch < 0x20 || ch == u'\\' || ch == u'/' || ch == u':' || ch == u'*' || ch == u'?' || ch == u'"' ||
                     ch == u'<' || ch == u'>' || ch == u'|';
    out.AppendChar(bad ? u'_' : ch);
  }
  out.TrimLeft(u". ");
  out.TrimRight(u". ");
  return out.IsEmpty() ? CString(u"_") : out;
}

bool IsGridLinkedToExcel(const CString& StrSheetName) { return Registry().count(StrSheetName) != 0; }

CString GetExcelLinkPath(const CString& StrSheetName) {
  auto it = Registry().find(StrSheetName);
  return it == Registry().end() ? CString() : it->second->path;
}

// Creates the link and the saved workbook with its header row; the data rows come with
// SyncGridToExcel. A name already linked is left as it is.
void LinkGridToExcel(CGridCtrl* pGrid, CString StrSheetName) {
  if (!pGrid || Registry().count(StrSheetName)) return;
  auto link = std::make_unique<T_ExcelSyncLink>();
  if (!link->application.CreateDispatch(u"Excel.Application")) {
    LgMessageBoxOwner(::GetActiveWindow(), u"启动Excel程序失败.", AfxGetAppName(), MB_OK | MB_ICONWARNING);
    return;
  }
  try {
    link->application.SetUserControl(FALSE);
  } catch (COleDispatchException* e) {
    e->Delete();
  }
  CString folder = excelx::PrivateExcelFolder();
  NormalizePathSeparators(folder);
  _tcheck_if_mkdir(folder);
  CString path = folder + SheetNameToFileName(StrSheetName) + u".xlsx";
  if (!StaysInFolder(folder, path)) {
    excelx::EndExcel(link->application);
    LgPromptBox(u"无法在Excel文件夹中建立同步文件.", MB_OK | MB_ICONERROR);
    return;
  }
  // A file already there is not overwritten silently: the user picks the path, and cancelling ends
  // the new instance without a link.
  if (qtsys::LookupPath(std::u16string_view(path.GetString())).exists) {
    if (!excelx::AskSavePath(CString(), u"xlsx文件 (*.xlsx)|*.xlsx|All Files (*.*)|*.*||", folder, path)) {
      excelx::EndExcel(link->application);
      return;
    }
  } else {
    std::error_code ec;
    const auto abs = std::filesystem::absolute(Native(path), ec);
    if (!ec) path = CString(qtsys::Utf8ToWide(abs.lexically_normal().string()).c_str());
  }
  // The raw pointer stays valid after the move, which hands over ownership and leaves the object
  // in place. The link is registered before the setup so that the handler below can take it down
  // by name.
  T_ExcelSyncLink* l = link.get();
  l->path = path;
  Registry()[StrSheetName] = std::move(link);
  try {
    l->application.SetCaption(StrSheetName);
    l->application.SetVisible(TRUE);
    l->ownWindow = l->application.GetHwnd();
    l->workbooks = l->application.GetWorkbooks();
    l->workbook = l->workbooks.Add();
    l->worksheets = l->workbook.GetSheets();
    l->worksheet = l->worksheets.GetItem(V(1));
    l->worksheet.SetName(SheetNameForWorkbook(StrSheetName));
    l->worksheet.Activate();
    while (l->worksheets.GetCount() > 1) l->worksheets.GetItem(V(2)).Delete();
    if (pGrid->GetRowCount() > 0) {
      excel::Range cells = l->worksheet.GetCells();
      for (int c = 0; c < pGrid->GetColumnCount(); ++c)
        cells.SetItem(V(1), V(c + 1), COleVariant(excelx::CellText(pGrid->GetCell(0, c))));
    }
    // SaveAs ties the workbook to this path, which the plain Save of each refresh then writes to.
    l->worksheet.SaveAs(path);
  } catch (COleDispatchException* e) {
    // a half-made link is dropped with its instance
    const CString text = excelx::FailureText(e, 1023, u"非常抱歉！由于未知的原因导致excel同步失败");
    TakeDown(StrSheetName);
    LgPromptBox(text, MB_OK | MB_ICONERROR);
  }
}

void SyncGridToExcel(CGridCtrl* pGrid, CString StrSheetName, const CString*, int iRow, COLORREF clrRise,
                     COLORREF clrFall, COLORREF) {
  auto it = Registry().find(StrSheetName);
  if (it == Registry().end() || !pGrid) return;
  T_ExcelSyncLink* link = it->second.get();
  clrRise = excelx::CellColour(clrRise);
  clrFall = excelx::CellColour(clrFall);
  try {
    // No active window means the user has closed the workbook, so the link is dropped.
    if (!link->application.GetActiveWindow()) {
      TakeDown(StrSheetName);
      return;
    }
    excel::Range cells = link->worksheet.GetCells();
    if (iRow < 0) {
      ClearMirroredRows(pGrid, link, cells);
      if (pGrid->GetRowCount() >= 2) {
        int first = 1, end = 1;
        GetShownDataRows(pGrid, first, end);
        link->firstShownRow = first;
        link->endShownRow = end;
        for (int r = first; r < end; ++r)
          for (int c = 0; c < pGrid->GetColumnCount(); ++c)
            WriteMirrorCell(cells, pGrid, r, c, 2 + r - first, clrRise, clrFall);
      }
    } else {
      // Sheet rows follow the range of the last full refresh: with 20 to 35 shown, grid row 22
      // goes to sheet row 4. A row outside it, or beyond a grid that has shrunk since, is skipped
      // without saving.
      if (iRow < link->firstShownRow || iRow >= link->endShownRow || iRow >= pGrid->GetRowCount()) return;
      for (int c = 0; c < pGrid->GetColumnCount(); ++c)
        WriteMirrorCell(cells, pGrid, iRow, c, 2 + iRow - link->firstShownRow, clrRise, clrFall);
    }
    link->workbook.Save();
  } catch (COleDispatchException* e) {
    // the pass ends; the link stays and the next call tries again
    e->Delete();
  }
}

// Each call starts the wait anew, so a burst of calls ends in one refresh after the last of them.
void RestartExcelMirrorTimer(HWND hView) {
  if (!::IsWindow(hView)) return;
  ::KillTimer(hView, KTimerIdExcelMirror);
  ::SetTimer(hView, KTimerIdExcelMirror, KTimerPeriodExcelMirror, nullptr);
}

// Answers false for another timer's id, so the caller can handle it. The timer is stopped before
// the refresh and fires once per restart; a slow refresh is thus not entered again by the next
// tick.
bool OnExcelMirrorTimer(HWND hView, UINT_PTR uId, CGridCtrl* pGrid, const CString& StrSheetName, COLORREF clrRise,
                        COLORREF clrFall, COLORREF clrKeep) {
  if (uId != KTimerIdExcelMirror) return false;
  ::KillTimer(hView, KTimerIdExcelMirror);
  SyncGridToExcel(pGrid, StrSheetName, nullptr, -1, clrRise, clrFall, clrKeep);
  return true;
}
