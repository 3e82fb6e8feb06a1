// The grid in virtual mode, as the reports run it: 5,000 rows by 20 columns
// supplied on demand. A page scroll with its repaint (rows shown per second)
// beside drawing the same texts straight into a DC; a sort by a numeric
// column beside sorting the same keys alone; and the full repaint of a
// 40-row by 20-column page beside drawing its texts directly; a jump to a far
// row beside drawing a page ("ratio" is the
// grid's cost over the baseline's, measured in the same run; "ratio_shown"
// over the direct drawing put on the window, as the grid's own picture is).
#include "GridCtrl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 5000, kCols = 20, kRowH = 20, kColW = 56;

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

const CString& CellText(int row, int col) {
  static std::vector<CString> texts = [] {
    std::vector<CString> t;
    for (int k = 0; k < 100 * kCols; ++k) {
      const int r = k / kCols, c = k % kCols;
      CString s;
      if (c == 0)
        s.Format(u"6%05d", r);
      else if (c == 1)
        s.Format(u"Alder 松禾 %02d", r);
      else
        s.Format(u"%d.%02d", 10 + r, c);
      t.push_back(s);
    }
    return t;
  }();
  return texts[static_cast<size_t>((row % 100) * kCols + col)];
}

std::vector<float>& Keys() {
  static std::vector<float> keys = [] {
    std::vector<float> k(kRows);
    for (int i = 0; i < kRows; ++i) k[i] = static_cast<float>((i * 7919) % 10007) / 10.0f;
    return k;
  }();
  return keys;
}

void Fill(T_GridItem* item, LPARAM) {
  item->strText = CellText(item->row, item->col);
  if (item->col > 1) item->nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
}

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

struct Bench {
  HWND top = nullptr;
  CGridCtrl grid;
  int visibleRows;
  explicit Bench(int visible, int rows = kRows) : visibleRows(visible) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"GridBenchParent";
    RegisterClassW(&wc);
    const int w = kCols * kColW, hgt = (visible + 1) * kRowH;
    top = CreateWindowExW(0, u"GridBenchParent", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, w + 20, hgt + 20, nullptr,
                          nullptr, nullptr, nullptr);
    grid.SetVirtualMode(TRUE);
    grid.SetCallbackFunc(Fill, 0);
    grid.Create(CRect(0, 0, w, hgt), CWnd::FromHandle(top), 1, WS_CHILD | WS_VISIBLE);
    grid.SetColumnCount(kCols);
    grid.SetRowCount(rows);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetUseOwnScrollBars(TRUE);
    for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, kRowH);
    for (int c = 0; c < kCols; ++c) grid.SetColumnWidth(c, kColW);
    grid.ResetScrollBars();
    ::UpdateWindow(top);
  }
  ~Bench() { ::DestroyWindow(top); }
  void PageAndRepaint() {
    if (grid.GetScrollPos32(SB_VERT) >= grid.GetVScrollMax()) grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    grid.UpdateWindow();
  }
  void Repaint() {
    grid.Invalidate(FALSE);
    grid.UpdateWindow();
  }
};

// The same visible texts drawn straight into a memory DC.
struct Direct {
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
  CFont* font;
  int rows, first = 0;
  Direct(CGridCtrl& grid, int visible) : font(grid.GetDefaultCell(FALSE, FALSE)->GetFontObject()), rows(visible) {
    CClientDC screen(&grid);
    dc.CreateCompatibleDC(&screen);
    bmp.CreateCompatibleBitmap(&screen, kCols * kColW, (visible + 1) * kRowH);
    old = dc.SelectObject(&bmp);
  }
  ~Direct() { dc.SelectObject(old); }
  void Paint() {
    first = (first + rows) % (kRows - rows);
    dc.FillSolidRect(0, 0, kCols * kColW, (rows + 1) * kRowH, RGB(255, 255, 255));
    CFont* was = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    for (int k = 0; k <= rows; ++k) {
      const int y = k * kRowH;
      for (int c = 0; c < kCols; ++c) {
        CRect cell(c * kColW + 2, y + 2, (c + 1) * kColW - 2, y + kRowH - 2);
        dc.DrawText(CellText(first + k, c), &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (c > 1 ? DT_RIGHT : 0));
      }
    }
    dc.SelectObject(was);
  }
  // The drawn page put on the window, as a double-buffered window shows its picture.
  void Show(CWnd& wnd) {
    CClientDC screen(&wnd);
    screen.BitBlt(0, 0, kCols * kColW, (rows + 1) * kRowH, &dc, 0, 0, SRCCOPY);
  }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A page scroll of the virtual grid and its repaint, over the direct drawing
// of as many rows; "rows_per_s" counts the rows brought into view.
void BM_VirtualPageScrollOverDirect(benchmark::State& state) {
  Bench b(24);
  Direct d(b.grid, 24);
  double grid = 0, direct = 0, shown = 0;
  int64_t rows = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    b.PageAndRepaint();
    auto t1 = std::chrono::steady_clock::now();
    d.Paint();
    auto t2 = std::chrono::steady_clock::now();
    d.Show(b.grid);
    auto t3 = std::chrono::steady_clock::now();
    grid += Seconds(t0, t1);
    direct += Seconds(t1, t2);
    shown += Seconds(t1, t3);
    rows += 24;
  }
  state.counters["rows_per_s"] = grid > 0 ? static_cast<double>(rows) / grid : 0;
  state.counters["ratio"] = direct > 0 ? grid / direct : 0;
  // over the direct drawing put on the window as the grid's picture is
  state.counters["ratio_shown"] = shown > 0 ? grid / shown : 0;
}
BENCHMARK(BM_VirtualPageScrollOverDirect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Sorting the virtual grid by a numeric column (the row order moves), over
// sorting the same keys in a plain vector.
void BM_VirtualNumericSortOverPlainSort(benchmark::State& state) {
  Bench b(24);
  b.grid.SetVirtualCompare([](int x, int y) { return Keys()[x] < Keys()[y]; });
  double grid = 0, plain = 0;
  bool ascending = true;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    b.grid.SortItems(5, ascending);
    auto t1 = std::chrono::steady_clock::now();
    std::vector<int> order(kRows);
    std::iota(order.begin(), order.end(), 0);
    if (ascending)
      std::sort(order.begin() + 1, order.end(), [](int x, int y) { return Keys()[x] < Keys()[y]; });
    else
      std::sort(order.rbegin(), order.rend() - 1, [](int x, int y) { return Keys()[x] < Keys()[y]; });
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(order.data());
    grid += Seconds(t0, t1);
    plain += Seconds(t1, t2);
    ascending = !ascending;
  }
  state.counters["ratio"] = plain > 0 ? grid / plain : 0;
}
BENCHMARK(BM_VirtualNumericSortOverPlainSort)->Unit(benchmark::kMillisecond);

// The full repaint of a 40-row by 20-column page into the buffer the paint
// handler draws into, over drawing its texts straight into a DC (the aim is
// at most 1.5); "window_ratio" adds the window's paint cycle and putting the
// picture on the surface.
void BM_FullRepaintOverDirect(benchmark::State& state) {
  Bench b(40);
  Direct d(b.grid, 40);
  CClientDC screen(&b.grid);
  CRect client;
  b.grid.GetClientRect(&client);
  CMemSwapDC buffer;
  buffer.Prepare(&screen, client, client);
  double grid = 0, direct = 0, window = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    b.grid.OnDraw(&buffer);
    auto t1 = std::chrono::steady_clock::now();
    d.Paint();
    auto t2 = std::chrono::steady_clock::now();
    b.Repaint();
    auto t3 = std::chrono::steady_clock::now();
    grid += Seconds(t0, t1);
    direct += Seconds(t1, t2);
    window += Seconds(t2, t3);
  }
  state.counters["ratio"] = direct > 0 ? grid / direct : 0;
  state.counters["window_ratio"] = direct > 0 ? window / direct : 0;
}
// Row heights set one by one while the grid is on screen, at 1,000, 10,000 and
// 100,000 rows: "us_per_row" stays flat when the cost is linear.
void BM_SetRowHeightsOneByOne(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Bench b(24, rows);
  int round = 0;
  double seconds = 0;
  for (auto _ : state) {
    ++round;
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < rows; ++r) b.grid.SetRowHeight(r, kRowH + (r + round) % 3);
    b.grid.UpdateWindow();
    seconds += Seconds(t0, std::chrono::steady_clock::now());
  }
  state.counters["us_per_row"] = seconds * 1e6 / (static_cast<double>(rows) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SetRowHeightsOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_FullRepaintOverDirect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A jump to a far row (the first tenth and the last tenth of 5,000 and
// 100,000 rows in turn) with its repaint, over drawing a page directly.
void BM_FarJumpOverDirect(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Bench b(24, rows);
  Direct d(b.grid, 24);
  double grid = 0, direct = 0, shown = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    const int row = (round % 2 ? rows / 10 : rows - rows / 10) + round % 97;
    auto t0 = std::chrono::steady_clock::now();
    b.grid.EnsureVisible(row, 1);
    b.grid.UpdateWindow();
    auto t1 = std::chrono::steady_clock::now();
    d.Paint();
    auto t2 = std::chrono::steady_clock::now();
    d.Show(b.grid);
    auto t3 = std::chrono::steady_clock::now();
    grid += Seconds(t0, t1);
    direct += Seconds(t1, t2);
    shown += Seconds(t1, t3);
  }
  state.counters["ratio"] = direct > 0 ? grid / direct : 0;
  state.counters["ratio_shown"] = shown > 0 ? grid / shown : 0;
}
BENCHMARK(BM_FarJumpOverDirect)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
