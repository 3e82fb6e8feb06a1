/*
 * Holds the steps the Excel imports and exports share, from asking for a path to ending the
 * instance. An export passes a callback to FillNewWorkbook, which creates, saves and closes the
 * workbook around it, and EndExport then ends Excel and shows the outcome. Callbacks write cells
 * with WriteShownValue or WriteGridCellValue, which turn a displayed text back into a number with
 * a matching format. The centre and clock set at the top are plain globals without a lock, and the
 * centre is not owned here.
 */
#include "ExcelCommon.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "AbsCenterManager.h"
#include "AfxTime.h"
#include "CommonDialogs.h"
#include "ExcelColumns.h"
#include "ExcelExchange.h"
#include "FaceScheme.h"
#include "FolderOps.h"
#include "GridCellBase.h"
#include "GridQuoteCells.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "WinApp.h"
#include "Wnd.h"

namespace {
CAbsCenterManager* g_pCenter = nullptr;
PFN_ExcelNow g_pfnNow = nullptr;
}  // namespace

void SetExcelCenterManager(CAbsCenterManager* pCenter) { g_pCenter = pCenter; }

CAbsCenterManager* GetExcelCenterManager() {
  // The open document's centre wins; the one set by SetExcelCenterManager serves only when the
  // document has none.
  if (CQintorDoc* doc = GetAppDocument())
    if (doc->m_pAbsCenterManager) return doc->m_pAbsCenterManager;
  return g_pCenter;
}

// Passing null returns NowStamp to the server clock.
void SetExcelNowSource(PFN_ExcelNow pfnNow) { g_pfnNow = pfnNow; }

// The format must take five integers in the order year, month, day, hour, minute, as kStampFormat
// does: 2024年3月6日9时5分.
CString FormatExcelTimeStamp(const CTime& t, const CString& StrFormat) {
  CString s;
  s.Format(StrFormat, t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
  return s;
}

namespace excelx {

const char16_t kStartFailed[] = u"启动Excel程序失败.";
const char16_t kExportOk[] = u"导出EXCEL成功.";
const char16_t kExportFailed[] = u"非常抱歉！由于未知的原因导致excel导出数据失败";
const char16_t kStampFormat[] = u"%02d年%d月%d日%d时%d分";
const char16_t kWorkbookFilter[] = u"Microsoft Office Excel工作簿(*.xlsx)|*.xlsx||";

CString NowStamp(const CString& StrFormat) {
  if (g_pfnNow) return FormatExcelTimeStamp(g_pfnNow(), StrFormat);
  // the market's clock: the data centre's server time carries the exchange's fields (zone +8) as GMT
  CAbsCenterManager* center = GetExcelCenterManager();
  // Without a centre the computer's UTC time is moved eight hours ahead, so 01:30 UTC is stamped
  // as 09:30.
  const CGmtTime t = center ? center->GetServerTime() : CGmtTime(static_cast<int64_t>(std::time(nullptr)) + 8 * 3600);
  // The fields are copied one by one into a local CTime, so that the computer's own time zone does
  // not shift them.
  return FormatExcelTimeStamp(CTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond()),
                              StrFormat);
}

CString PrivateExcelFolder() {
  CAbsCenterManager* center = GetExcelCenterManager();
  CString folder = CPathFactory::GetPrivateExcelPath(center ? center->GetUserName() : CString());
  _tcheck_if_mkdir(folder);
  return folder;
}

namespace {
bool RunFileDialog(BOOL bOpen, const CString& StrProposed, const CString& StrFilter, const CString& StrFolder,
                   DWORD dwFlags, CString& StrPath) {
  CFileDialog dlg(bOpen, u"xlsx", StrProposed.IsEmpty() ? nullptr : StrProposed.GetString(), dwFlags, StrFilter,
                  AfxGetMainWnd(), 0, FALSE);
  // the folder as an absolute path: the dialog starts there whatever the current folder
  CString folder;
  // The folder text is declared outside this block because lpstrInitialDir only points into it and
  // it has to live until DoModal returns. If no absolute path can be made, the folder is used as
  // given.
  if (!StrFolder.IsEmpty()) {
    std::error_code ec;
    const auto abs = std::filesystem::absolute(qtsys::NativePath(std::u16string_view(StrFolder.GetString())), ec);
    folder = ec ? StrFolder : CString(qtsys::Utf8ToWide(abs.lexically_normal().string()).c_str());
    dlg.m_ofn.lpstrInitialDir = folder.GetString();
  }
  if (dlg.DoModal() != IDOK) return false;
  StrPath = dlg.GetPathName();
  return !StrPath.IsEmpty();
}
}  // namespace

bool AskSavePath(const CString& StrProposed, const CString& StrFilter, const CString& StrFolder, CString& StrPath) {
  return RunFileDialog(FALSE, StrProposed, StrFilter, StrFolder, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, StrPath);
}

bool AskOpenPath(const CString& StrFilter, CString& StrPath) {
  return RunFileDialog(TRUE, CString(), StrFilter, CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, StrPath);
}

int ShowBox(const CString& StrText, UINT uType) {
  return LgMessageBoxOwner(::GetActiveWindow(), StrText, AfxGetAppName(), uType);
}

// Takes over the exception and deletes it, so the caller must not touch it afterwards. A null
// exception or an empty description gives the fallback, and longer texts are cut to iMax
// characters.
CString FailureText(COleDispatchException* e, int iMax, const CString& StrFallback) {
  CString text = e ? e->m_strDescription : CString();
  if (e) e->Delete();
  if (text.IsEmpty()) return StrFallback;
  return text.GetLength() > iMax ? text.Left(iMax) : text;
}

void EndExcel(excel::_Application& app) {
  // An instance that was never attached or has already quit is passed over, so error paths may
  // call this without checking.
  if (!app.IsAttached() || app.HasQuit()) return;
  try {
    app.GetWorkbooks().Close();
    app.Quit();
  } catch (COleDispatchException* e) {
    // A failure while closing is swallowed, and the reference is still released below.
    e->Delete();
  }
  app.ReleaseDispatch();
}

void EndExport(excel::_Application& app, FillResult eFilled, const CString& StrFailure, const CString& StrDone) {
  // Excel is ended before the box opens, so no instance lingers while the user reads the message.
  EndExcel(app);
  if (eFilled == FillResult::Failed) {
    LgPromptBox(StrFailure, MB_OK | MB_ICONERROR);
    return;
  }
  ShowBox(StrDone, MB_OK);
}

FillResult FillNewWorkbook(excel::_Application& app, const CString& StrPath,
                           const std::function<bool(excel::Range& cells)>& fill, int iMax, const CString& StrFallback,
                           CString& StrFailure) {
  try {
    excel::_Workbook book = app.GetWorkbooks().Add();
    try {
      excel::Range cells = book.GetWorksheets().GetItem(V(1)).GetCells();
      if (!fill(cells)) {
        // The callback returning false drops the workbook: it is closed unsaved and no file is
        // written.
        book.Close(OleBool(false));
        return FillResult::Discarded;
      }
      // The file is written by this Close, so an unwritable path shows up here as an exception and
      // ends as Failed.
      book.Close(OleBool(true), COleVariant(StrPath), OleBool(false));
      return FillResult::Saved;
    } catch (COleDispatchException*) {
      // The exception may come from Close itself, hence the check. The bare throw passes the same
      // object to the outer handler, which deletes it through FailureText, so it must not be
      // deleted here.
      if (book.IsOpen()) book.Close(OleBool(false));
      throw;
    }
  } catch (COleDispatchException* e) {
    StrFailure = FailureText(e, iMax, StrFallback);
    return FillResult::Failed;
  }
}

// A value with its top byte set, such as CLR_DEFAULT, is no plain RGB colour and becomes black.
COLORREF CellColour(COLORREF clr) { return (clr & 0xFF000000) ? 0 : clr; }

CString CellText(CGridCellBase* pCell) { return pCell ? CString(pCell->GetText()) : CString(); }

void WriteTextSheetHead(excel::Range& cells, const CString& StrName, const CString& StrNoteB, const CString& StrNoteC) {
  // The text format has to be set before the writes, otherwise Excel would turn a code like 000001
  // into the number 1.
  cells.SetNumberFormat(COleVariant(u"@"));
  cells.SetItem(V(1), V(1), COleVariant(StrName));
  cells.SetItem(V(1), V(2), COleVariant(StrNoteB));
  cells.SetItem(V(1), V(3), COleVariant(StrNoteC));
}

void SchemeRiseFall(COLORREF& clrRise, COLORREF& clrFall) {
  // These defaults stand when there is no face scheme.
  clrRise = RGB(255, 0, 0);
  clrFall = RGB(0, 128, 0);
  if (CFaceScheme* scheme = CFaceScheme::Instance()) {
    clrRise = CellColour(scheme->GetSysColor(ESCRise));
    clrFall = CellColour(scheme->GetSysColor(ESCFall));
  }
}

namespace {

// A shown figure's parts: its value, decimals, unit (1, 1e4, 1e8) and percent sign.
struct T_ShownNumber {
  double value = 0;
  int decimals = 0;
  double unit = 1;
  bool percent = false;
};

// Accepts an optional sign, digits, optional decimals and one optional suffix, percent or unit,
// with nothing after it. On false, out is left unchanged.
bool ParseShown(const CString& StrText, T_ShownNumber& out) {
  const std::u16string_view t(StrText.GetString(), static_cast<size_t>(StrText.GetLength()));
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
  const size_t intStart = i;
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
  const size_t intDigits = i - intStart;
  // Leading zeros mark a code, so 000001 stays text while 0.5 passes. More than 15 digits would
  // exceed what a double holds exactly.
  if (intDigits == 0 || (intDigits > 1 && t[intStart] == u'0') || intDigits > 15) return false;
  size_t decimals = 0;
  if (i < t.size() && t[i] == u'.') {
    ++i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i, ++decimals;
    if (decimals == 0 || decimals > 10) return false;
  }
  const size_t digitsEnd = i;
  const bool percent = i < t.size() && t[i] == u'%';
  if (percent) ++i;
  // a volume shown in units of ten thousand or a hundred million (simplified or traditional)
  const char16_t u = i < t.size() ? t[i] : 0;
  const double unit = u == u'万' || u == u'萬' ? 1e4 : u == u'亿' || u == u'億' ? 1e8 : 1;
  // After a percent sign a unit is not consumed, so a text with both fails the end check below, as
  // do 12:30 and 1,234.
  if (unit != 1 && !percent) ++i;
  if (i != t.size()) return false;
  std::string ascii;
  for (size_t k = intStart; k < digitsEnd; ++k) ascii.push_back(static_cast<char>(t[k]));
  double v = std::strtod(ascii.c_str(), nullptr);
  if (negative) v = -v;
  out.value = v;
  out.decimals = static_cast<int>(decimals);
  out.unit = percent ? 1 : unit;
  out.percent = percent;
  return true;
}

CString ShownFormat(const T_ShownNumber& n) {
  CString format = u"0";
  // A figure with a unit is stored in full and needs no decimals: 1.25万 becomes 12500 with format
  // 0, whereas 3.20 gets 0.00 and 1.5% gets 0.0%.
  if (n.decimals > 0 && n.unit == 1) format += u"." + CString(u'0', n.decimals);
  if (n.percent) format += u"%";
  return format;
}

double RoundTo(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

}  // namespace

bool ParseShownNumber(const CString& StrText, double& dValue, CString& StrFormat) {
  T_ShownNumber n;
  if (!ParseShown(StrText, n)) return false;
  // Percentages are stored as fractions, 1.5% as 0.015. For the rest, the rounding removes the
  // binary noise left by multiplying with the unit.
  dValue = n.percent ? n.value / 100 : std::round(n.value * n.unit * 1e4) / 1e4;
  StrFormat = ShownFormat(n);
  return true;
}

// Returns true when a number was written and false when the text went in as it stands. With exact
// given, the cell can hold more digits than the text shows.
bool WriteShownValue(excel::Range& cells, long iRow, long iColumn, const CString& StrText,
                     std::optional<double> exact) {
  T_ShownNumber n;
  if (!ParseShown(StrText, n)) {
    cells.SetItem(V(iRow), V(iColumn), COleVariant(StrText));
    return false;
  }
  double value = n.percent ? n.value / 100 : std::round(n.value * n.unit * 1e4) / 1e4;
  if (exact && std::isfinite(*exact) && !n.percent) {
    // the value the text was drawn from, when the text shows it: within half its last shown digit
    const double step = n.unit * std::pow(10.0, -n.decimals);
    const double shown = n.value * n.unit;
    // For 1.25万 the step is 100, so an exact 12537 lies within 50 of 12500 and is written, while
    // 12560 is rejected and 12500 stays. The small relative slack covers values that come from a
    // float.
    if (std::fabs(*exact - shown) <= step / 2 + std::fabs(*exact) * 1e-6)
      value = n.unit == 1 ? RoundTo(*exact, n.decimals) : RoundTo(*exact, 2);
  }
  cells.SetItem(V(iRow), V(iColumn), COleVariant(value));
  CString at;
  // GetExcelColumn counts from 0 while sheet columns count from 1, hence the minus one.
  at.Format(u"%s%d", GetExcelColumn(static_cast<int>(iColumn - 1)).GetString(), static_cast<int>(iRow));
  cells.GetRange(COleVariant(at), COleVariant(at)).SetNumberFormat(COleVariant(ShownFormat(n)));
  return true;
}

CString ShownCellValue(CGridCellBase* pCell, int& iDirection) {
  iDirection = 0;
  CString text = CellText(pCell);
  if (pCell && pCell->IsKindOf(RUNTIME_CLASS(CGridCellSymbol))) {
    // Index 7 stands for no direction; ShownText may set 6, reported as 1, or 8, reported as -1.
    // Other cells take the direction from a leading plus or minus.
    int index = 7;
    text = CGridCellSymbol::ShownText(text, static_cast<CGridCellSymbol*>(pCell)->GetSignFlags(), &index);
    iDirection = index == 6 ? 1 : index == 8 ? -1 : 0;
  } else if (!text.IsEmpty()) {
    iDirection = text[0] == u'+' ? 1 : text[0] == u'-' ? -1 : 0;
  }
  text.TrimLeft(u' ');
  return text;
}

void WriteGridCellValue(excel::Range& cells, long iRow, long iColumn, CGridCellBase* pCell, int& iDirection) {
  const CString text = ShownCellValue(pCell, iDirection);
  // The direction is already set by now, so the caller can colour plain text cells too. These keep
  // their untrimmed text.
  if (!ShowsFigure(pCell)) {
    cells.SetItem(V(iRow), V(iColumn), COleVariant(CellText(pCell)));
    return;
  }
  // A text made of dashes alone is a placeholder without a value and leaves the cell empty; -1.5
  // is not caught, as only its first character is a dash.
  if (text.IsEmpty() || text.SpanIncluding(u"-").GetLength() == text.GetLength()) {
    cells.SetItem(V(iRow), V(iColumn), COleVariant(u""));
    return;
  }
  WriteShownValue(cells, iRow, iColumn, text, CellExactValue(pCell));
}

std::optional<double> CellExactValue(CGridCellBase* pCell) {
  if (!pCell) return std::nullopt;
  const float v = pCell->GetSortValue();
  // The marker for cells without a sort value and non-finite values give no exact value, and
  // WriteShownValue then relies on the text alone.
  if (v == GRID_NO_SORT_VALUE || !std::isfinite(v)) return std::nullopt;
  return static_cast<double>(v);
}

// Right alignment is what marks a cell as a figure; a null cell is none.
bool ShowsFigure(CGridCellBase* pCell) { return pCell && (pCell->GetFormat() & DT_RIGHT) != 0; }

void SetCellFontColour(excel::Range& cells, long iRow, long iColumn, COLORREF clr) {
  CString at;
  at.Format(u"%s%d", GetExcelColumn(static_cast<int>(iColumn - 1)).GetString(), static_cast<int>(iRow));
  cells.GetRange(COleVariant(at), COleVariant(at)).GetFont().SetColor(COleVariant(static_cast<long>(CellColour(clr))));
}

}  // namespace excelx
