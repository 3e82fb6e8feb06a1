/*
 * Provides an Excel automation object model in process, with workbooks held in memory and read or
 * written as xlsx files. The wrapper objects lead from application to workbooks, sheets, ranges
 * and finally font or interior, and hold shared pointers to the same state, so a change through
 * one wrapper shows in the others. State that is closed or deleted is flagged and not just freed,
 * which lets a leftover wrapper report the reason. Most calls first check for a forced call error,
 * a missing object and such a flag, and throw a COleDispatchException when one applies.
 */
#include "ExcelAutomation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CodePage.h"
#include "FileSystem.h"
#include "XlsxBook.h"

IMPLEMENT_DYNAMIC(COleDispatchException, CException)

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  // One place is kept for the terminating zero: with nMaxError 5, a description of seven
  // characters is cut to four.
  const UINT n = std::min<UINT>(static_cast<UINT>(m_strDescription.GetLength()), nMaxError - 1);
  for (UINT i = 0; i < n; ++i) lpszError[i] = m_strDescription[static_cast<int>(i)];
  lpszError[n] = 0;
  // An empty description reports FALSE although the buffer now holds a valid empty string.
  return !m_strDescription.IsEmpty();
}

// Throws a pointer to a heap object, as MFC code expects; whoever catches it is responsible for
// deleting it. A null description becomes an empty text.
void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT) {
  auto* e = new COleDispatchException(lpszDescription ? lpszDescription : u"");
  e->m_wCode = wCode;
  throw e;
}

CString COleVariant::ToText() const {
  switch (vt) {
    case VT_BSTR: return strVal;
    case VT_BOOL: return lVal ? u"TRUE" : u"FALSE";
    case VT_I4: {
      CString s;
      s.Format(u"%ld", lVal);
      return s;
    }
    case VT_R8: {
      char buf[40];
      // Fifteen significant digits print 0.1 as "0.1", where seventeen would show
      // 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.15g", dblVal);
      return CString(qtsys::Utf8ToWide(buf).c_str());
    }
    default: return CString();
  }
}

// Text is not parsed: a variant holding "12" gives 0, as an empty one does. Callers that must tell
// 0 from no number test IsNumber as well.
double COleVariant::ToNumber() const {
  if (vt == VT_R8) return dblVal;
  if (vt == VT_I4 || vt == VT_BOOL) return lVal;
  return 0;
}

// COM's convention for an optional argument that was left out: an error variant with the code
// DISP_E_PARAMNOTFOUND.
COleVariant OleMissing() { return COleVariant(static_cast<long>(DISP_E_PARAMNOTFOUND), VT_ERROR); }
// Automation represents true as -1, with all bits set, not as 1.
COleVariant OleBool(bool b) { return COleVariant(static_cast<short>(b ? -1 : 0), VT_BOOL); }

namespace excel {

namespace detail {
// Shared by the workbook and the wrappers on the sheet. A wrapper that outlives the sheet still
// finds this object and reads gone from it.
struct SheetState {
  xlsx::Sheet data;
  bool gone = false;  // deleted, or its workbook closed
};
// One workbook and its sheets in tab order. The sheet list is expected to hold at least one entry:
// NewBook starts with one, and Delete refuses to remove the last.
struct BookState {
  std::vector<std::shared_ptr<SheetState>> sheets;
  // Zero-based position in sheets, unlike the indexes callers pass, which start at 1.
  size_t active = 0;
  // Empty until the book has been opened from a file or saved once; Save depends on it.
  CString path;
  bool open = true;
};
// One running instance. The wrappers keep it reachable after Quit, so running has to say whether
// it may still be used.
struct AppState {
  bool running = true;
  bool visible = false, userControl = false, alerts = true;
  CString caption = u"Microsoft Excel";
  long hwnd = 0;
  std::vector<std::shared_ptr<BookState>> books;
};
}  // namespace detail

namespace {

using detail::AppState;
using detail::BookState;
using detail::SheetState;

bool g_available = true;
std::atomic<SCODE> g_callError{0};  // the code every call fails with while set
// CreateDispatch takes the next number for each instance, so that instances can be told apart by
// handle. It does not refer to a real window.
long g_nextHwnd = 0x7E10;
// Holds instances alive independently of their wrappers: detaching a wrapper without Quit leaves
// the instance running.
std::vector<std::shared_ptr<AppState>> g_apps;  // until Quit

// Declared noreturn because functions such as ToIndex end in this call without returning a value.
[[noreturn]] void Fail(const CString& text) { AfxThrowOleDispatchException(0, text); }

// Comes first in CheckApp, CheckBook and CheckSheet, so a forced error takes precedence over what
// those would report about the object itself.
void CheckCallError() {
  const SCODE code = g_callError.load();
  if (!code) return;
  auto* e = new COleDispatchException(
      code == static_cast<SCODE>(0x80010001L) ? u"被呼叫方拒绝接收呼叫。" : u"Excel 正忙。", code);
  throw e;
}

void CheckApp(const std::shared_ptr<AppState>& app) {
  CheckCallError();
  if (!app) Fail(u"对象未连接到服务器。");
  if (!app->running) Fail(u"远程过程调用失败：Excel 已退出。");
}
void CheckBook(const std::shared_ptr<BookState>& book) {
  CheckCallError();
  if (!book) Fail(u"对象未连接到服务器。");
  if (!book->open) Fail(u"工作簿已关闭。");
}
void CheckSheet(const std::shared_ptr<SheetState>& sheet) {
  CheckCallError();
  if (!sheet) Fail(u"对象未连接到服务器。");
  if (sheet->gone) Fail(u"工作表已不存在。");
}

// Just sets the flags; the caller takes the book out of its application's list. The sheets are
// marked as well, since wrappers on them do not look at the book's own flag.
void CloseBook(BookState& b) {
  b.open = false;
  for (auto& s : b.sheets) s->gone = true;
}

std::shared_ptr<BookState> NewBook() {
  auto b = std::make_shared<BookState>();
  auto s = std::make_shared<SheetState>();
  s->data.name = u"Sheet1";
  b->sheets.push_back(s);
  return b;
}

// Text, empty and missing values count as false.
bool Truth(const COleVariant& v) {
  if (v.vt == VT_BOOL || v.vt == VT_I4) return v.lVal != 0;
  if (v.vt == VT_R8) return v.dblVal != 0;
  return false;
}

// Accepts whole numbers, doubles cut towards zero (2.9 gives 2) and texts of digits ("12" gives
// 12). A text that is empty, longer than nine characters or not all digits gives -1, while other
// types throw. Both bounds, nine digits and 1e9, keep the result within a 32-bit long.
long ToIndex(const COleVariant& v) {
  if (v.vt == VT_I4 || v.vt == VT_BOOL) return v.lVal;
  if (v.vt == VT_R8 && std::isfinite(v.dblVal) && std::fabs(v.dblVal) < 1e9) return static_cast<long>(v.dblVal);
  if (v.vt == VT_BSTR) {
    long n = 0;
    const CString& s = v.strVal;
    if (s.IsEmpty() || s.GetLength() > 9) return -1;
    for (int i = 0; i < s.GetLength(); ++i) {
      if (s[i] < u'0' || s[i] > u'9') return -1;
      n = n * 10 + (s[i] - u'0');
    }
    return n;
  }
  Fail(u"类型不匹配。");
}

// Writes a copy of the sheets' data together with the active position. An empty path is refused,
// which is what Save meets on a new book that was not saved under a name before.
void SaveBook(BookState& b, const CString& path) {
  if (path.IsEmpty()) Fail(u"工作簿还没有文件名。");
  xlsx::Book book;
  for (const auto& s : b.sheets) book.sheets.push_back(s->data);
  book.active = b.active;
  std::string error;
  const std::string native = qtsys::NativePath(std::u16string_view(path.GetString(), path.GetLength()));
  if (xlsx::WriteXlsxFile(book, native, &error) != xlsx::WriteResult::Ok) {
    CString text;
    text.Format(u"无法保存文件“%s”：%s", path.GetString(), CString(qtsys::Utf8ToWide(error).c_str()).GetString());
    Fail(text);
  }
  // Set after the write has succeeded, so a failed SaveAs leaves the book tied to its former file.
  b.path = path;
}

std::u16string U16(const CString& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

// Compares names with case folded. The sheet in except is passed over, so renaming "data" to
// "Data" does not collide with itself; null compares against all sheets.
bool NameTaken(const BookState& b, const std::u16string& name, const SheetState* except) {
  const std::u16string folded = qtsys::FoldNameCase(name);
  for (const auto& s : b.sheets)
    if (s.get() != except && qtsys::FoldNameCase(s->data.name) == folded) return true;
  return false;
}

constexpr long kPerCellLimit = 65536;  // larger ranges keep one area style

}  // namespace

// Looks at the attached flag alone. Whether the sheet behind the wrapper still exists is tested
// separately by CheckRange.
void CDispatchDriver::Check() const {
  if (!m_attached) Fail(u"对象未连接到服务器。");
}

// ---- _Application ----------------------------------------------------------------------------------------------

BOOL _Application::CreateDispatch(LPCTSTR lpszProgID, void*) {
  // Detaching first means that a failed call leaves the wrapper empty instead of still tied to its
  // former instance.
  Detach();
  if (!g_available || !lpszProgID || CString(lpszProgID).CompareNoCase(u"Excel.Application") != 0) return FALSE;
  m_app = std::make_shared<AppState>();
  m_app->hwnd = g_nextHwnd++;
  g_apps.push_back(m_app);
  m_attached = true;
  return TRUE;
}

// Lets go of the instance without ending it; g_apps keeps it until Quit.
void _Application::Detach() {
  m_app.reset();
  m_attached = false;
}

void _Application::SetVisible(BOOL b) {
  CheckApp(m_app);
  m_app->visible = b != FALSE;
}
BOOL _Application::GetVisible() const {
  CheckApp(m_app);
  return m_app->visible;
}
void _Application::SetUserControl(BOOL b) {
  CheckApp(m_app);
  m_app->userControl = b != FALSE;
}
BOOL _Application::GetUserControl() const {
  CheckApp(m_app);
  return m_app->userControl;
}
void _Application::SetCaption(LPCTSTR s) {
  CheckApp(m_app);
  m_app->caption = s ? s : u"";
}
CString _Application::GetCaption() const {
  CheckApp(m_app);
  return m_app->caption;
}
void _Application::SetDisplayAlerts(BOOL b) {
  CheckApp(m_app);
  m_app->alerts = b != FALSE;
}

Workbooks _Application::GetWorkbooks() const {
  CheckApp(m_app);
  Workbooks w;
  w.m_app = m_app;
  w.m_attached = true;
  return w;
}

// The handle is given while at least one workbook is open, otherwise null. GetHwnd returns it
// regardless of workbooks.
HWND _Application::GetActiveWindow() const {
  CheckApp(m_app);
  for (const auto& b : m_app->books)
    if (b->open) return reinterpret_cast<HWND>(static_cast<intptr_t>(m_app->hwnd));
  return nullptr;
}

long _Application::GetHwnd() const {
  CheckApp(m_app);
  return m_app->hwnd;
}

// Workbooks are closed without saving. This wrapper keeps its pointer, so HasQuit can still
// answer, while a second Quit throws because running is false.
void _Application::Quit() {
  CheckApp(m_app);
  for (auto& b : m_app->books) CloseBook(*b);
  m_app->books.clear();
  m_app->running = false;
  g_apps.erase(std::remove(g_apps.begin(), g_apps.end(), m_app), g_apps.end());
}

// Makes no checks that throw, so it can be asked of a wrapper that is detached or whose instance
// has ended.
bool _Application::HasQuit() const { return !m_app || !m_app->running; }

// ---- Workbooks -------------------------------------------------------------------------------------------------

void Workbooks::Detach() {
  m_app.reset();
  m_attached = false;
}

// The argument is ignored: the new workbook has a single sheet named Sheet1 and no path.
_Workbook Workbooks::Add(const COleVariant&) {
  CheckApp(m_app);
  _Workbook w;
  w.m_book = NewBook();
  w.m_attached = true;
  m_app->books.push_back(w.m_book);
  return w;
}

_Workbook Workbooks::Open(LPCTSTR Filename) {
  CheckApp(m_app);
  const CString path = Filename ? Filename : u"";
  xlsx::Book book;
  std::string error;
  const std::string native = qtsys::NativePath(U16(path));
  // The empty path is tested first, so the reader is not called without a file name; error is then
  // still empty and the message falls back to "no file name".
  if (path.IsEmpty() || xlsx::ReadXlsxFile(native, &book, &error) != xlsx::ReadResult::Ok) {
    CString text;
    text.Format(u"无法打开文件“%s”：%s", path.GetString(),
                CString(qtsys::Utf8ToWide(error.empty() ? "no file name" : error).c_str()).GetString());
    Fail(text);
  }
  auto b = std::make_shared<BookState>();
  for (xlsx::Sheet& s : book.sheets) {
    auto st = std::make_shared<SheetState>();
    // Moves the cell data out of the parsed book, which is not needed afterwards except for its
    // active position.
    st->data = std::move(s);
    b->sheets.push_back(st);
  }
  b->active = book.active;
  b->path = path;
  m_app->books.push_back(b);
  _Workbook w;
  w.m_book = b;
  w.m_attached = true;
  return w;
}

// Unsaved changes are dropped, and the instance itself keeps running.
void Workbooks::Close() {
  CheckApp(m_app);
  for (auto& b : m_app->books) CloseBook(*b);
  m_app->books.clear();
}

long Workbooks::GetCount() const {
  CheckApp(m_app);
  return static_cast<long>(m_app->books.size());
}

_Workbook Workbooks::GetItem(const COleVariant& Index) const {
  CheckApp(m_app);
  // Indexes start at 1, so 1 means books[0]. Digits in a text work as a number, but a workbook
  // name becomes -1 in ToIndex and is refused as out of range. Positions shift when an earlier
  // workbook is closed.
  const long i = ToIndex(Index);
  if (i < 1 || i > static_cast<long>(m_app->books.size())) Fail(u"下标越界。");
  _Workbook w;
  w.m_book = m_app->books[static_cast<size_t>(i - 1)];
  w.m_attached = true;
  return w;
}

// ---- _Workbook -------------------------------------------------------------------------------------------------

void _Workbook::Detach() {
  m_book.reset();
  m_attached = false;
}

Worksheets _Workbook::GetWorksheets() const {
  CheckBook(m_book);
  Worksheets w;
  w.m_book = m_book;
  w.m_attached = true;
  return w;
}

Worksheets _Workbook::GetSheets() const { return GetWorksheets(); }

_Worksheet _Workbook::GetActiveSheet() const {
  CheckBook(m_book);
  _Worksheet w;
  w.m_book = m_book;
  // The clamp keeps a position past the end, for instance one read from a file, from indexing
  // outside the list.
  w.m_sheet = m_book->sheets[std::min(m_book->active, m_book->sheets.size() - 1)];
  w.m_attached = true;
  return w;
}

void _Workbook::Save() {
  CheckBook(m_book);
  SaveBook(*m_book, m_book->path);
}

void _Workbook::SaveAs(const COleVariant& Filename) {
  CheckBook(m_book);
  if (!Filename.IsText()) Fail(u"类型不匹配。");
  SaveBook(*m_book, Filename.strVal);
}

void _Workbook::Close(const COleVariant& SaveChanges, const COleVariant& Filename, const COleVariant&) {
  CheckBook(m_book);
  // Saving happens before the book is marked closed, so a failed save throws and leaves the
  // workbook open. An omitted SaveChanges closes without saving. If no file name is given, the
  // book's own path is used, and a book without one makes the save fail.
  if (!SaveChanges.IsMissing() && Truth(SaveChanges))
    SaveBook(*m_book, Filename.IsText() && !Filename.strVal.IsEmpty() ? Filename.strVal : m_book->path);
  CloseBook(*m_book);
  // A workbook does not know its application, so the lists of all running instances are searched
  // for it.
  for (auto& app : g_apps)
    app->books.erase(std::remove(app->books.begin(), app->books.end(), m_book), app->books.end());
}

CString _Workbook::GetFullName() const {
  CheckBook(m_book);
  return m_book->path;
}

bool _Workbook::IsOpen() const { return m_book && m_book->open; }

// ---- Worksheets ------------------------------------------------------------------------------------------------

void Worksheets::Detach() {
  m_book.reset();
  m_attached = false;
}

long Worksheets::GetCount() const {
  CheckBook(m_book);
  return static_cast<long>(m_book->sheets.size());
}

_Worksheet Worksheets::GetItem(const COleVariant& Index) const {
  CheckBook(m_book);
  _Worksheet w;
  w.m_book = m_book;
  // A text is matched as a sheet name, with case folded, and not as a number: "2" looks for a
  // sheet called 2, while the number 2 takes the second sheet.
  if (Index.IsText()) {
    const std::u16string folded = qtsys::FoldNameCase(U16(Index.strVal));
    for (const auto& s : m_book->sheets)
      if (qtsys::FoldNameCase(s->data.name) == folded) w.m_sheet = s;
    if (!w.m_sheet) Fail(u"下标越界。");
  } else {
    const long i = ToIndex(Index);
    if (i < 1 || i > static_cast<long>(m_book->sheets.size())) Fail(u"下标越界。");
    w.m_sheet = m_book->sheets[static_cast<size_t>(i - 1)];
  }
  w.m_attached = true;
  return w;
}

_Worksheet Worksheets::Add() {
  CheckBook(m_book);
  auto s = std::make_shared<SheetState>();
  // Starts at the count plus one and goes up until a name is free. With sheets Sheet1 and Sheet3
  // the first try, Sheet3, is taken, so the new one becomes Sheet4. The sheet goes to the end and
  // the active position stays as it was.
  for (long n = static_cast<long>(m_book->sheets.size()) + 1;; ++n) {
    CString name;
    name.Format(u"Sheet%ld", n);
    if (!NameTaken(*m_book, U16(name), nullptr)) {
      s->data.name = U16(name);
      break;
    }
  }
  m_book->sheets.push_back(s);
  _Worksheet w;
  w.m_book = m_book;
  w.m_sheet = s;
  w.m_attached = true;
  return w;
}

// ---- _Worksheet ------------------------------------------------------------------------------------------------

void _Worksheet::Detach() {
  m_book.reset();
  m_sheet.reset();
  m_attached = false;
}

// Both checks come before the assignment, so a refused name leaves the old one in place. A null
// name is treated as empty.
void _Worksheet::SetName(LPCTSTR Name) {
  CheckSheet(m_sheet);
  const std::u16string name = Name ? Name : u"";
  if (!xlsx::IsValidSheetName(name)) Fail(u"工作表名称不合规则：1 至 31 个字符，不含 : \\ / ? * [ ]。");
  if (NameTaken(*m_book, name, m_sheet.get())) Fail(u"该名称已被同一工作簿中的另一工作表使用。");
  m_sheet->data.name = name;
}

CString _Worksheet::GetName() const {
  CheckSheet(m_sheet);
  return CString(m_sheet->data.name.c_str());
}

void _Worksheet::Activate() {
  CheckSheet(m_sheet);
  for (size_t i = 0; i < m_book->sheets.size(); ++i)
    if (m_book->sheets[i] == m_sheet) m_book->active = i;
}

void _Worksheet::Delete() {
  CheckSheet(m_sheet);
  // Keeps the list from becoming empty, which GetActiveSheet needs when it computes size() - 1.
  if (m_book->sheets.size() <= 1) Fail(u"工作簿中至少要有一张可见的工作表。");
  auto& v = m_book->sheets;
  const size_t at = static_cast<size_t>(std::find(v.begin(), v.end(), m_sheet) - v.begin());
  v.erase(v.begin() + static_cast<long>(at));
  // Keeps the active position on the same sheet when an earlier one goes: with three sheets and
  // the third active, deleting the first turns 2 into 1. If the active sheet itself goes, the one
  // after it moves into its place, or the one before it when it was the last.
  if (m_book->active >= v.size() || m_book->active > at) m_book->active = m_book->active ? m_book->active - 1 : 0;
  m_sheet->gone = true;
}

// Sets just the lower right corner; the upper left comes from the initial values of a Range.
Range _Worksheet::GetCells() const {
  CheckSheet(m_sheet);
  Range r;
  r.m_sheet = m_sheet;
  r.m_r2 = kMaxRows;
  r.m_c2 = kMaxColumns;
  r.m_attached = true;
  return r;
}

Range _Worksheet::GetUsedRange() const {
  CheckSheet(m_sheet);
  Range r;
  r.m_sheet = m_sheet;
  // A sheet without used cells reports the single cell A1 and not an empty range.
  if (!m_sheet->data.UsedRange(&r.m_r1, &r.m_c1, &r.m_r2, &r.m_c2)) r.m_r1 = r.m_c1 = r.m_r2 = r.m_c2 = 1;
  r.m_attached = true;
  return r;
}

Range _Worksheet::GetRange(const COleVariant& Cell1, const COleVariant& Cell2) const {
  // Going through GetCells makes the addresses relative to the whole sheet, so they read as
  // ordinary sheet addresses.
  return GetCells().GetRange(Cell1, Cell2);
}

// Saves the whole workbook, not this sheet alone, and so also changes the path that a later Save
// uses.
void _Worksheet::SaveAs(LPCTSTR Filename) {
  CheckSheet(m_sheet);
  CheckBook(m_book);
  SaveBook(*m_book, Filename ? Filename : u"");
}

// ---- Range -----------------------------------------------------------------------------------------------------

void Range::Detach() {
  m_sheet.reset();
  m_attached = false;
}

namespace {
void CheckRange(const std::shared_ptr<SheetState>& s) { CheckSheet(s); }

// Each cell of the range, or one area style for a large range.
template <class Style>
void StyleRange(SheetState& s, long r1, long c1, long r2, long c2, Style apply) {
  // One factor is widened to 64 bits before multiplying, so the cell count of a large range cannot
  // overflow a 32-bit long. The same is done in SetValue2.
  const long long cells = static_cast<long long>(r2 - r1 + 1) * (c2 - c1 + 1);
  if (cells <= kPerCellLimit) {
    // Indexing the map creates cells that did not exist, which is the reason for the limit: a
    // style on a range stores an entry for each of its cells.
    for (long r = r1; r <= r2; ++r)
      for (long c = c1; c <= c2; ++c) apply(s.data.cells[{r, c}].style);
    return;
  }
  // Areas add up with each style call on a large range and are not merged, so their number is
  // capped.
  if (s.data.areas.size() >= 4096) Fail(u"格式太多。");
  xlsx::AreaStyle a{r1, c1, r2, c2, {}};
  apply(a.style);
  // a later style over the same cells wins: the cells' own fields give way
  for (auto& [at, cell] : s.data.cells)
    if (at.first >= r1 && at.first <= r2 && at.second >= c1 && at.second <= c2) {
      // Running the change on a blank style shows which fields it sets. A bold setting over a
      // large range clears just the bold field of the cells inside it; their fonts, fills and
      // formats stay.
      xlsx::CellStyle probe;
      apply(probe);
      if (probe.font) cell.style.font.reset();
      if (probe.fill) cell.style.fill.reset();
      if (probe.numberFormat) cell.style.numberFormat.reset();
      if (probe.horizontal) cell.style.horizontal.reset();
      if (probe.bold) cell.style.bold.reset();
    }
  s.data.areas.push_back(std::move(a));
}

uint32_t ColourOf(const COleVariant& v) {
  const double d = v.ToNumber();
  // The IsNumber test is needed because ToNumber gives 0 for a text, which would otherwise pass as
  // a colour.
  if (!v.IsNumber() || d < 0 || d > 0xFFFFFF) Fail(u"无法设置颜色：值不是颜色。");
  return static_cast<uint32_t>(d);
}
}  // namespace

Range Range::GetItem(const COleVariant& RowIndex, const COleVariant& ColumnIndex) const {
  Check();
  CheckRange(m_sheet);
  // Positions count from the range's upper left cell, starting at 1. In a range that begins at C3,
  // item (2, 1) is row 3 + 2 - 1 = 4 and column 3, so C4. The item may lie outside the range, as
  // long as it is on the sheet.
  const long r = m_r1 + ToIndex(RowIndex) - 1, c = m_c1 + ToIndex(ColumnIndex) - 1;
  if (r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns) Fail(u"单元格超出工作表。");
  Range out;
  out.m_sheet = m_sheet;
  out.m_r1 = out.m_r2 = r;
  out.m_c1 = out.m_c2 = c;
  out.m_attached = true;
  return out;
}

void Range::SetItem(const COleVariant& RowIndex, const COleVariant& ColumnIndex, const COleVariant& Value) {
  GetItem(RowIndex, ColumnIndex).SetValue2(Value);
}

// Addresses are relative to this range: within a range that begins at B2, "B2" means C3, since 2 +
// 2 - 1 = 3 for both row and column. A colon in Cell1 takes precedence over Cell2, and without
// either the result is a single cell.
Range Range::GetRange(const COleVariant& Cell1, const COleVariant& Cell2) const {
  Check();
  CheckRange(m_sheet);
  if (!Cell1.IsText()) Fail(u"类型不匹配。");
  long ra = 0, ca = 0, rb = 0, cb = 0;
  CString first = Cell1.strVal, second;
  const int colon = first.Find(u':');
  if (colon >= 0) {
    second = first.Mid(colon + 1);
    first = first.Left(colon);
  } else if (Cell2.IsText()) {
    second = Cell2.strVal;
  } else {
    second = first;
  }
  if (!ParseCellAddress(first, &ra, &ca) || !ParseCellAddress(second, &rb, &cb)) {
    CString text;
    text.Format(u"引用无效：%s", Cell1.strVal.GetString());
    Fail(text);
  }
  Range out;
  out.m_sheet = m_sheet;
  // Taking the smaller and larger values lets the corners come in any order, so "C5:A1" equals
  // "A1:C5".
  out.m_r1 = m_r1 + std::min(ra, rb) - 1;
  out.m_c1 = m_c1 + std::min(ca, cb) - 1;
  out.m_r2 = m_r1 + std::max(ra, rb) - 1;
  out.m_c2 = m_c1 + std::max(ca, cb) - 1;
  if (out.m_r2 > kMaxRows || out.m_c2 > kMaxColumns) Fail(u"单元格超出工作表。");
  out.m_attached = true;
  return out;
}

COleVariant Range::GetValue2() const {
  Check();
  CheckRange(m_sheet);
  // Reads the upper left cell alone, whatever the size of the range. A cell that is not stored or
  // holds no value gives an empty variant.
  const xlsx::Cell* c = m_sheet->data.Find(m_r1, m_c1);
  if (!c) return COleVariant();
  switch (c->kind) {
    case xlsx::Cell::Kind::Text: return COleVariant(CString(c->text.c_str()));
    case xlsx::Cell::Kind::Number: return COleVariant(c->number);
    case xlsx::Cell::Kind::Bool: return OleBool(c->number != 0);
    default: return COleVariant();
  }
}

void Range::SetValue2(const COleVariant& Value) {
  Check();
  CheckRange(m_sheet);
  const long long cells = static_cast<long long>(m_r2 - m_r1 + 1) * (m_c2 - m_c1 + 1);
  // Values have no counterpart to the area style, so a range above the limit is refused instead of
  // filling the map.
  if (cells > kPerCellLimit) Fail(u"区域太大。");
  if (Value.IsText() && Value.strVal.GetLength() > 32767) Fail(u"文本超过单元格的 32767 个字符。");
  for (long r = m_r1; r <= m_r2; ++r)
    for (long c = m_c1; c <= m_c2; ++c) {
      // Puts the same value into each cell of the range and creates missing ones. Just the kind
      // and the value change, so a cell keeps its style even when it is emptied.
      xlsx::Cell& cell = m_sheet->data.cells[{r, c}];
      if (Value.IsText()) {
        cell.kind = xlsx::Cell::Kind::Text;
        cell.text = U16(Value.strVal);
      } else if (Value.IsNumber()) {
        cell.kind = xlsx::Cell::Kind::Number;
        cell.number = Value.ToNumber();
        if (!std::isfinite(cell.number)) Fail(u"数值无效。");
      } else if (Value.vt == VT_BOOL) {
        cell.kind = xlsx::Cell::Kind::Bool;
        cell.number = Value.lVal != 0;
      } else {
        cell.kind = xlsx::Cell::Kind::Empty;
        cell.text.clear();
      }
    }
}

void Range::SetNumberFormat(const COleVariant& Format) {
  Check();
  CheckRange(m_sheet);
  if (!Format.IsText()) Fail(u"类型不匹配。");
  const std::u16string f = U16(Format.strVal);
  // The format text is stored as given, without checking that it is a valid number format.
  StyleRange(*m_sheet, m_r1, m_c1, m_r2, m_c2, [&](xlsx::CellStyle& s) { s.numberFormat = f; });
}

COleVariant Range::GetNumberFormat() const {
  Check();
  CheckRange(m_sheet);
  const xlsx::CellStyle s = m_sheet->data.EffectiveStyle(m_r1, m_c1);
  // Looks at the upper left cell; where neither the cell nor an area sets a format, General is
  // reported.
  return COleVariant(CString(s.numberFormat ? s.numberFormat->c_str() : u"General"));
}

void Range::SetHorizontalAlignment(const COleVariant& Alignment) {
  Check();
  CheckRange(m_sheet);
  // ToIndex cuts fractions first, then just the four codes below are accepted.
  const long a = ToIndex(Alignment);
  if (a != -4108 && a != -4131 && a != -4152 && a != 1) Fail(u"无法设置水平对齐方式。");
  StyleRange(*m_sheet, m_r1, m_c1, m_r2, m_c2, [&](xlsx::CellStyle& s) { s.horizontal = static_cast<int>(a); });
}

COleVariant Range::GetHorizontalAlignment() const {
  Check();
  CheckRange(m_sheet);
  const xlsx::CellStyle s = m_sheet->data.EffectiveStyle(m_r1, m_c1);
  return COleVariant(static_cast<long>(s.horizontal ? *s.horizontal : 1));
}

void Range::SetColumnWidth(const COleVariant& Width) {
  Check();
  CheckRange(m_sheet);
  const double w = Width.ToNumber();
  // The range is written as a negated condition so that NaN, for which both comparisons are false,
  // is refused too.
  if (!Width.IsNumber() || !(w >= 0 && w <= 255)) Fail(u"无法设置列宽：0 至 255。");
  // Widths belong to whole columns of the sheet, so the rows of the range play no part.
  for (long c = m_c1; c <= m_c2; ++c) m_sheet->data.widths[c] = w;
}

COleVariant Range::GetColumnWidth() const {
  Check();
  CheckRange(m_sheet);
  auto it = m_sheet->data.widths.find(m_c1);
  // Gives the width of the range's first column, or 8.43 where none was set.
  return COleVariant(it == m_sheet->data.widths.end() ? 8.43 : it->second);
}

FontExecl Range::GetFont() const {
  Check();
  CheckRange(m_sheet);
  FontExecl f;
  // Holds a copy of the range, so the font keeps addressing the same cells when the caller's Range
  // is pointed elsewhere or detached.
  f.m_range = *this;
  f.m_attached = true;
  return f;
}

Interior Range::GetInterior() const {
  Check();
  CheckRange(m_sheet);
  Interior i;
  i.m_range = *this;
  i.m_attached = true;
  return i;
}

// Covers the same cells as before; the one difference is what GetCount will count.
Range Range::GetRows() const {
  Check();
  Range r = *this;
  r.m_counting = Counting::Rows;
  return r;
}

Range Range::GetColumns() const {
  Check();
  Range r = *this;
  r.m_counting = Counting::Columns;
  return r;
}

long Range::GetCount() const {
  Check();
  CheckRange(m_sheet);
  // For B2:D5 this gives 4 rows and 3 columns, so GetCount returns 4, 3 or 12 depending on whether
  // the range came from GetRows, from GetColumns or directly.
  const long rows = m_r2 - m_r1 + 1, columns = m_c2 - m_c1 + 1;
  if (m_counting == Counting::Rows) return rows;
  if (m_counting == Counting::Columns) return columns;
  return rows * columns;
}

void Range::Clear() {
  Check();
  CheckRange(m_sheet);
  auto& cells = m_sheet->data.cells;
  // Walks the stored cells and not the positions of the range, so clearing a whole sheet costs no
  // more than what it holds. erase returns the next entry, which is why the loop header does not
  // advance. A cell's own style goes with its value.
  for (auto it = cells.begin(); it != cells.end();) {
    const auto& at = it->first;
    if (at.first >= m_r1 && at.first <= m_r2 && at.second >= m_c1 && at.second <= m_c2)
      it = cells.erase(it);
    else
      ++it;
  }
}

// ---- FontExecl and Interior ------------------------------------------------------------------------------------

void FontExecl::Detach() {
  m_range.ReleaseDispatch();
  m_attached = false;
}

void FontExecl::SetColor(const COleVariant& Color) {
  Check();
  CheckRange(m_range.m_sheet);
  const uint32_t c = ColourOf(Color);
  StyleRange(*m_range.m_sheet, m_range.m_r1, m_range.m_c1, m_range.m_r2, m_range.m_c2,
             [&](xlsx::CellStyle& s) { s.font = c; });
}

COleVariant FontExecl::GetColor() const {
  Check();
  CheckRange(m_range.m_sheet);
  const xlsx::CellStyle s = m_range.m_sheet->data.EffectiveStyle(m_range.m_r1, m_range.m_c1);
  // An empty variant means that no font colour is set, which keeps it apart from colour 0.
  return s.font ? COleVariant(static_cast<double>(*s.font)) : COleVariant();
}

void FontExecl::SetBold(const COleVariant& Bold) {
  Check();
  CheckRange(m_range.m_sheet);
  // False is stored as an explicit setting, not as the absence of one. GetBold reports both as
  // false.
  const bool b = Truth(Bold);
  StyleRange(*m_range.m_sheet, m_range.m_r1, m_range.m_c1, m_range.m_r2, m_range.m_c2,
             [&](xlsx::CellStyle& s) { s.bold = b; });
}

COleVariant FontExecl::GetBold() const {
  Check();
  CheckRange(m_range.m_sheet);
  const xlsx::CellStyle s = m_range.m_sheet->data.EffectiveStyle(m_range.m_r1, m_range.m_c1);
  return OleBool(s.bold && *s.bold);
}

void Interior::Detach() {
  m_range.ReleaseDispatch();
  m_attached = false;
}

void Interior::SetColor(const COleVariant& Color) {
  Check();
  CheckRange(m_range.m_sheet);
  // Converted before StyleRange runs, so a bad value throws before any cell is created or changed.
  const uint32_t c = ColourOf(Color);
  StyleRange(*m_range.m_sheet, m_range.m_r1, m_range.m_c1, m_range.m_r2, m_range.m_c2,
             [&](xlsx::CellStyle& s) { s.fill = c; });
}

COleVariant Interior::GetColor() const {
  Check();
  CheckRange(m_range.m_sheet);
  const xlsx::CellStyle s = m_range.m_sheet->data.EffectiveStyle(m_range.m_r1, m_range.m_c1);
  return s.fill ? COleVariant(static_cast<double>(*s.fill)) : COleVariant();
}

// ---- addresses -------------------------------------------------------------------------------------------------

CString ColumnLetters(long column) {
  CString out;
  if (column < 1) return out;
  char16_t buf[8];
  int n = 0;
  // Letters come out last first, and the minus one is there because the digits run from 1 to 26
  // with no zero. Column 28: 27 % 26 = 1 gives B, 27 / 26 = 1 then gives A, read backwards AB.
  // Column 26 gives Z and stops, as 25 / 26 is 0.
  for (long c = column; c > 0 && n < 8; c = (c - 1) / 26) buf[n++] = static_cast<char16_t>(u'A' + (c - 1) % 26);
  while (n > 0) out.AppendChar(buf[--n]);
  return out;
}

CString CellAddress(long row, long column) {
  CString s;
  s.Format(u"%s%ld", ColumnLetters(column).GetString(), row);
  return s;
}

// Reads forms such as "AB12", "ab12" and "$AB$12"; the last gives column 1 * 26 + 2 = 28 and row
// 12. The outputs are written on success alone, so a caller's values survive a failed parse.
bool ParseCellAddress(const CString& address, long* row, long* column) {
  int i = 0;
  const int n = address.GetLength();
  long c = 0, r = 0;
  if (i < n && address[i] == u'$') ++i;
  int letters = 0;
  // At most four letters are read, which keeps c small. A fifth one ends up in the digit loop and
  // fails there.
  for (; i < n && letters < 4; ++i, ++letters) {
    char16_t ch = address[i];
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
    if (ch < u'A' || ch > u'Z') break;
    c = c * 26 + (ch - u'A' + 1);
  }
  if (letters == 0 || c > kMaxColumns) return false;
  if (i < n && address[i] == u'$') ++i;
  int digits = 0;
  for (; i < n; ++i, ++digits) {
    // Eight digits are the most accepted, so r cannot overflow before it is compared with
    // kMaxRows. Trailing characters of another kind also make the address invalid.
    if (address[i] < u'0' || address[i] > u'9' || digits >= 8) return false;
    r = r * 10 + (address[i] - u'0');
  }
  if (digits == 0 || r < 1 || r > kMaxRows) return false;
  *row = r;
  *column = c;
  return true;
}

}  // namespace excel

// ---- test hooks ----------------------------------------------------------------------------------------------

void QtSetExcelAvailable(bool available) { excel::g_available = available; }

// Acts on visible instances, as if a user had closed the windows: their workbooks go without being
// saved, and wrappers on those books and sheets fail from then on.
void QtCloseExcelWindows() {
  for (auto& app : excel::g_apps)
    if (app->running && app->visible) {
      for (auto& b : app->books) excel::CloseBook(*b);
      app->books.clear();
      app->visible = false;  // the instance runs on without a window
    }
}

// Stays in force for later calls until it is set back to 0.
void QtSetExcelCallError(SCODE code) { excel::g_callError = code; }

// Includes instances whose wrappers were detached without Quit, so a count above zero at the end
// shows an instance left running.
int QtRunningExcelCount() { return static_cast<int>(excel::g_apps.size()); }
