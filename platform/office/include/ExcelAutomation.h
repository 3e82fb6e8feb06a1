// The workbook automation surface the terminal drives (the wrappers of the
// spreadsheet program's "Excel.Application" server), over real .xlsx files
// and without any spreadsheet program: an application holds workbooks in
// memory; saving writes an .xlsx file (through libxlsxwriter) to a temporary
// file in the target folder and renames it into place, and opening reads one
// (XlsxReader.h). "Visible", "user control" and the caption are recorded
// settings; Quit closes every workbook unsaved.
//
// Every wrapper is a handle on a shared object, as a dispatch driver holds
// one automation object: copies see the same workbook, ReleaseDispatch
// detaches. A failure (a detached wrapper, a file that cannot be opened or
// saved, a sheet name the program refuses, a cell outside the sheet) throws a
// heap COleDispatchException*, caught as
//   catch (COleDispatchException* e) { ... e->m_strDescription ...; e->Delete(); }
//
// Thread contract: a wrapper and everything reached from it is used on one
// thread (the UI thread); the test hooks at the end are for that thread too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AfxObject.h"
#include "AfxString.h"
#include "WinDef.h"

// ---- variants ----------------------------------------------------------------------------------------------
typedef unsigned short VARTYPE;
typedef LONG SCODE;
enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_DECIMAL = 14,
  VT_UI1 = 17,
  VT_I8 = 20,
  VT_INT = 22
};
#define DISP_E_PARAMNOTFOUND 0x80020004L
#define DISP_E_EXCEPTION 0x80020009L

// A value passed to or read from the automation server: empty, a text, a
// number, a truth value or an error (VT_ERROR with DISP_E_PARAMNOTFOUND is
// the "left out" argument).
class COleVariant {
 public:
  COleVariant() = default;
  COleVariant(LPCTSTR text) : vt(VT_BSTR), strVal(text ? text : u"") {}
  COleVariant(const CString& text) : vt(VT_BSTR), strVal(text) {}
  COleVariant(double value) : vt(VT_R8), dblVal(value) {}
  COleVariant(float value) : vt(VT_R8), dblVal(value) {}
  COleVariant(long value, VARTYPE type = VT_I4) : vt(type), lVal(value) {}
  COleVariant(int value) : vt(VT_I4), lVal(value) {}
  COleVariant(short value, VARTYPE type) : vt(type), lVal(value) {}
  bool IsText() const { return vt == VT_BSTR; }
  bool IsNumber() const { return vt == VT_R8 || vt == VT_I4; }
  bool IsMissing() const { return vt == VT_ERROR && static_cast<uint32_t>(lVal) == DISP_E_PARAMNOTFOUND; }
  // The text of a text, a number in its shortest form, "TRUE"/"FALSE"; empty otherwise.
  CString ToText() const;
  double ToNumber() const;  // 0 for what is not a number

  VARTYPE vt = VT_EMPTY;
  long lVal = 0;  // VT_I4, VT_BOOL (-1 true), VT_ERROR
  double dblVal = 0;
  CString strVal;
};
// An argument left out.
COleVariant OleMissing();
// VT_BOOL of a truth value.
COleVariant OleBool(bool b);

// ---- the failure -------------------------------------------------------------------------------------------
class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  COleDispatchException(const CString& description, SCODE code = static_cast<SCODE>(DISP_E_EXCEPTION))
      : m_strDescription(description), m_scError(code) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  WORD m_wCode = 0;
  CString m_strDescription;
  CString m_strSource = u"Microsoft Excel";
  SCODE m_scError;
};
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);

namespace excel {

namespace detail {
struct AppState;
struct BookState;
struct SheetState;
}  // namespace detail

class Workbooks;
class _Workbook;
class Worksheets;
class _Worksheet;
class Range;
class FontExecl;
class Interior;

// The parts every wrapper shares: attached or not, and detaching.
class CDispatchDriver {
 public:
  bool IsAttached() const { return m_attached; }
  void ReleaseDispatch() { Detach(); }

 protected:
  void Check() const;  // throws on a detached wrapper
  virtual void Detach() { m_attached = false; }
  bool m_attached = false;

 public:
  virtual ~CDispatchDriver() = default;
};

class _Application : public CDispatchDriver {
 public:
  _Application() = default;
  // Starts an instance of its own for "Excel.Application" (never attaches to
  // one running); FALSE when the server is not available.
  BOOL CreateDispatch(LPCTSTR lpszProgID, void* pError = nullptr);
  void SetVisible(BOOL bVisible);
  BOOL GetVisible() const;
  void SetUserControl(BOOL bUserControl);
  BOOL GetUserControl() const;
  void SetCaption(LPCTSTR lpszCaption);
  CString GetCaption() const;
  void SetDisplayAlerts(BOOL b);
  Workbooks GetWorkbooks() const;
  // The window of the active workbook: a workbook is open and not closed by
  // the user. Null when there is none.
  HWND GetActiveWindow() const;
  // The instance's main window, a handle of its own (0 after Quit).
  long GetHwnd() const;
  // Closes every workbook without saving and ends the instance.
  void Quit();
  bool HasQuit() const;

 protected:
  void Detach() override;

 private:
  std::shared_ptr<detail::AppState> m_app;
};

class Workbooks : public CDispatchDriver {
 public:
  Workbooks() = default;
  // A new workbook with one sheet, "Sheet1" (the template is not read).
  _Workbook Add(const COleVariant& Template = OleMissing());
  // Reads an .xlsx file; a file that is missing or not a workbook throws.
  _Workbook Open(LPCTSTR Filename);
  // Closes every open workbook of the instance, unsaved.
  void Close();
  long GetCount() const;
  _Workbook GetItem(const COleVariant& Index) const;

 private:
  friend class _Application;
  std::shared_ptr<detail::AppState> m_app;
  void Detach() override;
};

class _Workbook : public CDispatchDriver {
 public:
  _Workbook() = default;
  Worksheets GetWorksheets() const;
  Worksheets GetSheets() const;
  _Worksheet GetActiveSheet() const;
  // Writes the workbook to its file (SaveAs first for a new one).
  void Save();
  void SaveAs(const COleVariant& Filename);
  // SaveChanges true: saved to Filename, or to its own file when that is
  // left out; false: closed as it stands.
  void Close(const COleVariant& SaveChanges = OleMissing(), const COleVariant& Filename = OleMissing(),
             const COleVariant& RouteWorkbook = OleMissing());
  CString GetFullName() const;
  bool IsOpen() const;

 private:
  friend class Workbooks;
  friend class Worksheets;
  friend class _Worksheet;
  std::shared_ptr<detail::BookState> m_book;
  void Detach() override;
};

class Worksheets : public CDispatchDriver {
 public:
  Worksheets() = default;
  long GetCount() const;
  // By 1-based number or by name.
  _Worksheet GetItem(const COleVariant& Index) const;
  // A new sheet after the last one.
  _Worksheet Add();

 private:
  friend class _Workbook;
  std::shared_ptr<detail::BookState> m_book;
  void Detach() override;
};

class _Worksheet : public CDispatchDriver {
 public:
  _Worksheet() = default;
  // 1 to 31 characters, none of : \ / ? * [ ], unique in the workbook.
  void SetName(LPCTSTR Name);
  CString GetName() const;
  void Activate();
  // Removes the sheet; the last sheet of a workbook cannot go.
  void Delete();
  Range GetCells() const;
  // The smallest rectangle holding every cell with a value (A1 when none).
  Range GetUsedRange() const;
  Range GetRange(const COleVariant& Cell1, const COleVariant& Cell2 = OleMissing()) const;
  // Saves the sheet's workbook under that name.
  void SaveAs(LPCTSTR Filename);

 private:
  friend class Worksheets;
  friend class _Workbook;
  std::shared_ptr<detail::BookState> m_book;
  std::shared_ptr<detail::SheetState> m_sheet;
  void Detach() override;
};

// A rectangle of one sheet, rows and columns from 1.
class Range : public CDispatchDriver {
 public:
  Range() = default;
  // The cell at (row, column) counted from the range's first cell.
  Range GetItem(const COleVariant& RowIndex, const COleVariant& ColumnIndex) const;
  void SetItem(const COleVariant& RowIndex, const COleVariant& ColumnIndex, const COleVariant& Value);
  // A rectangle by addresses ("B3", "B3:G3"), within this range's sheet.
  Range GetRange(const COleVariant& Cell1, const COleVariant& Cell2 = OleMissing()) const;
  // The value of the first cell; every cell of the range is set.
  COleVariant GetValue2() const;
  void SetValue2(const COleVariant& Value);
  COleVariant GetValue() const { return GetValue2(); }
  void SetValue(const COleVariant& Value) { SetValue2(Value); }
  COleVariant GetText() const { return GetValue2().ToText(); }
  void SetNumberFormat(const COleVariant& Format);
  COleVariant GetNumberFormat() const;
  void SetHorizontalAlignment(const COleVariant& Alignment);  // -4108 centre, -4131 left, -4152 right
  COleVariant GetHorizontalAlignment() const;
  void SetColumnWidth(const COleVariant& Width);
  COleVariant GetColumnWidth() const;
  FontExecl GetFont() const;
  Interior GetInterior() const;
  Range GetRows() const;
  Range GetColumns() const;
  // Cells of the range; of GetRows its rows, of GetColumns its columns.
  long GetCount() const;
  long GetRow() const { return m_r1; }
  long GetColumn() const { return m_c1; }
  void Clear();

 private:
  friend class _Worksheet;
  friend class FontExecl;
  friend class Interior;
  enum class Counting { Cells, Rows, Columns };
  std::shared_ptr<detail::SheetState> m_sheet;
  long m_r1 = 1, m_c1 = 1, m_r2 = 1, m_c2 = 1;
  Counting m_counting = Counting::Cells;
  void Detach() override;
};

class FontExecl : public CDispatchDriver {
 public:
  FontExecl() = default;
  // A colour value: red in the low byte, then green, then blue.
  void SetColor(const COleVariant& Color);
  // The first cell's font colour; empty when it has none of its own.
  COleVariant GetColor() const;
  void SetBold(const COleVariant& Bold);
  COleVariant GetBold() const;

 private:
  friend class Range;
  Range m_range;
  void Detach() override;
};

class Interior : public CDispatchDriver {
 public:
  Interior() = default;
  void SetColor(const COleVariant& Color);
  COleVariant GetColor() const;

 private:
  friend class Range;
  Range m_range;
  void Detach() override;
};

// "A1" for (1, 1); the column letters of a 1-based column ("AZ" for 52).
CString CellAddress(long row, long column);
CString ColumnLetters(long column);
// (row, column) of "B3" (with or without "$"); false for another text.
bool ParseCellAddress(const CString& address, long* row, long* column);

// Sheet bounds, as the program's.
constexpr long kMaxRows = 1048576;
constexpr long kMaxColumns = 16384;

}  // namespace excel

// ---- test hooks ----------------------------------------------------------------------------------------------
// Whether "Excel.Application" can be started (true by default).
void QtSetExcelAvailable(bool available);
// The user closes the workbook windows of every visible instance.
void QtCloseExcelWindows();
// Every call fails with that code while it is set (0x80010001: the program
// rejects calls, a dialog is open; 0x800AC472: it is busy editing a cell);
// 0 ends it.
void QtSetExcelCallError(SCODE code);
// Instances started and not yet quit (released without Quit counts: the
// server would go on running).
int QtRunningExcelCount();
