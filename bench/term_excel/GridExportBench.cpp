// Exporting a 5,000-row by 20-column report grid to a workbook (every row,
// one text and one font colour per cell through the automation surface,
// then the file written), beside writing the same texts to a file straight
// through the workbook writer; "rows_per_s" counts exported grid rows,
// "ratio" is the export's cost over the baseline's in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CodePage.h"
#include "CommonDialogs.h"
#include "ExcelExchange.h"
#include "GridCtrl.h"
#include "MessageBoxFront.h"
#include "WinApp.h"
#include "XlsxBook.h"

namespace {

// Times the grid's export to a workbook against a direct write of the same texts. The setup runs
// once: a parent window, a virtual grid that asks a callback for its texts, and a book filled in
// advance from the same text function. Each round then scripts the dialog answers, exports, writes
// the book and adds up the two times. The counters come from those sums, because the framework's
// own time per round covers both halves.
constexpr int kRows = 5000, kCols = 20;

// Runs during static initialisation, ahead of the first window; the last argument 0 keeps a
// platform already set in the environment.
const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// The sign follows (row + col) % 3: row 7, column 2 gives 9 % 3 = 0 and "-7.02", while row 52,
// column 3 gives 55 % 3 = 1 and "+2.03".
CString Text(int row, int col) {
  CString s;
  if (row == 0)
    s.Format(u"列%d", col);
  else if (col == 0)
    s.Format(u"6%05d", row);
  else if (col == 1)
    s.Format(u"松禾 %02d", row % 100);
  else
    s.Format(u"%s%d.%02d", (row + col) % 3 ? u"+" : u"-", row % 50, col);
  return s;
}

void Fill(T_GridItem* item, LPARAM) { item->strText = Text(item->row, item->col); }

// Returns at once and shows nothing, so a box that reaches it cannot hold up a round.
int QuietBox(const CString&, const CString&, UINT, int) { return IDOK; }

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_GridExportOverDirectWrite(benchmark::State& state) {
  CWinApp app(u"bench");
  SetMessageBoxFront(&QuietBox);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("excel_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WNDCLASSW wc{};
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = u"ExcelBenchParent";
  RegisterClassW(&wc);
  HWND top = CreateWindowExW(0, u"ExcelBenchParent", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                             nullptr, nullptr);
  {
    // The grid lives in this inner block so that it is destroyed before its parent window is.
    CGridCtrl grid;
    grid.SetVirtualMode(TRUE);
    grid.SetCallbackFunc(Fill, 0);
    grid.Create(CRect(0, 0, 780, 580), CWnd::FromHandle(top), 1, WS_CHILD | WS_VISIBLE);
    grid.SetColumnCount(kCols);
    grid.SetRowCount(kRows);
    grid.SetFixedRowCount(1);
    xlsx::Book book;
    book.sheets.resize(1);
    book.sheets[0].name = u"Sheet1";
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        // Grid row 0, column 0 goes to sheet row 2, column 1, which leaves the first sheet row
        // empty. Formatting the texts here keeps that work out of the direct time.
        xlsx::Cell& cell = book.sheets[0].cells[{r + 2, c + 1}];
        cell.kind = xlsx::Cell::Kind::Text;
        cell.text = Text(r, c).GetString();
        cell.style.font = 0;
        cell.style.numberFormat = u"@";
      }
    const std::u16string exported = qtsys::Utf8ToWide((dir / "export.xlsx").string());
    const std::string direct = (dir / "direct.xlsx").string();
    double exportTime = 0, directTime = 0;
    int64_t rows = 0;
    for (auto _ : state) {
      QtCommonDialogAnswer answer;
      answer.names.push_back(exported);
      // Both answers are queued before the first clock reading, so scripting them is not timed.
      QtScriptCommonDialog(QtCommonDialogKind::Save, answer);
      QtScriptMessageBox(IDYES);  // replace the previous round's file
      auto t0 = std::chrono::steady_clock::now();
      ExportGridToExcel(&grid, nullptr, u"", u"报价表", u"", u"", 0, 0);
      auto t1 = std::chrono::steady_clock::now();
      std::string error;
      xlsx::WriteXlsxFile(book, direct, &error);
      auto t2 = std::chrono::steady_clock::now();
      exportTime += Seconds(t0, t1);
      directTime += Seconds(t1, t2);
      // The heading row is not counted: 4,999 rows a round.
      rows += kRows - 1;
    }
    QtClearMessageBoxScript();
    state.counters["rows_per_s"] = exportTime > 0 ? static_cast<double>(rows) / exportTime : 0;
    state.counters["ratio"] = directTime > 0 ? exportTime / directTime : 0;
  }
  ::DestroyWindow(top);
  SetMessageBoxFront(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GridExportOverDirectWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
