// An owner-data report list of 100,000 rows and 10 columns: a page scroll
// with its repaint, beside drawing the same visible cells directly into a
// DC ("ratio" is the list's cost over the direct drawing); and
// LVM_SETITEMCOUNT of 100,000 beside one repaint of the list.
#include "ListView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000, kCols = 10, kW = 900, kH = 600;

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// The text of a cell, as a quote list would show it.
const std::u16string& CellText(int row, int col) {
  static std::vector<std::u16string> texts = [] {
    std::vector<std::u16string> t;
    for (int k = 0; k < 100 * kCols; ++k) {
      int r = k / kCols, c = k % kCols;
      std::u16string s = c == 0 ? u"6000" : c == 1 ? u"Alder 松禾 " : u"";
      s += static_cast<char16_t>(u'0' + r / 10);
      s += static_cast<char16_t>(u'0' + r % 10);
      if (c > 1) s += u".2" + std::u16string(1, static_cast<char16_t>(u'0' + c));
      t.push_back(s);
    }
    return t;
  }();
  return texts[static_cast<size_t>((row % 100) * kCols + col)];
}

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHDR*>(l);
    if (nm->code == LVN_GETDISPINFOW) {
      auto* di = reinterpret_cast<NMLVDISPINFOW*>(l);
      if (di->item.mask & LVIF_TEXT) {
        const std::u16string& s = CellText(di->item.iItem, di->item.iSubItem);
        lstrcpynW(di->item.pszText, s.c_str(), di->item.cchTextMax);
      }
    }
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

struct Bench {
  HWND top = nullptr, lv = nullptr;
  Bench() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"ListBenchParent";
    RegisterClassW(&wc);
    top = CreateWindowExW(0, u"ListBenchParent", u"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kW + 40, kH + 60, nullptr,
                          nullptr, nullptr, nullptr);
    lv = CreateWindowExW(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0, kW, kH, top,
                         reinterpret_cast<HMENU>(1), nullptr, nullptr);
    SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int c = 0; c < kCols; ++c) {
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      col.pszText = const_cast<LPWSTR>(u"列");
      col.cx = kW / kCols;
      col.fmt = c > 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
      SendMessageW(lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    SendMessageW(lv, LVM_SETITEMCOUNT, kRows, 0);
    UpdateWindow(top);
  }
  ~Bench() { DestroyWindow(top); }
  void PageAndRepaint() {
    int topIndex = static_cast<int>(SendMessageW(lv, LVM_GETTOPINDEX, 0, 0));
    if (topIndex + 2 * SendMessageW(lv, LVM_GETCOUNTPERPAGE, 0, 0) >= kRows) SendMessageW(lv, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(lv, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(lv);
  }
  void Repaint() {
    InvalidateRect(lv, nullptr, FALSE);
    UpdateWindow(lv);
  }
};

// The same visible cells drawn straight into a memory DC.
struct Direct {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  int rowH = 16, rows = 0, first = 0;
  Direct(HWND lv) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bmp = CreateCompatibleBitmap(screen, kW, kH);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bmp);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    rowH = std::max(1, static_cast<int>(r.bottom - r.top));
    rows = static_cast<int>(SendMessageW(lv, LVM_GETCOUNTPERPAGE, 0, 0)) + 1;
  }
  ~Direct() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  void Paint() {
    first = (first + rows - 1) % (kRows - rows);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    for (int k = 0; k < rows; ++k) {
      int y = 20 + k * rowH;
      for (int c = 0; c < kCols; ++c) {
        RECT cell{c * (kW / kCols) + 6, y, (c + 1) * (kW / kCols) - 6, y + rowH};
        const std::u16string& s = CellText(first + k, c);
        DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &cell,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (c > 1 ? DT_RIGHT : DT_LEFT));
      }
    }
  }
};

void BM_OwnerDataPageScrollAndRepaint(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.PageAndRepaint();
}
BENCHMARK(BM_OwnerDataPageScrollAndRepaint)->Unit(benchmark::kMillisecond);

void BM_SameCellsDrawnDirectly(benchmark::State& state) {
  Bench b;
  Direct d(b.lv);
  for (auto _ : state) d.Paint();
}
BENCHMARK(BM_SameCellsDrawnDirectly)->Unit(benchmark::kMillisecond);

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Both in turn: the list's page scroll and repaint over the direct drawing.
void BM_ListOverDirectRatio(benchmark::State& state) {
  Bench b;
  Direct d(b.lv);
  double list = 0, direct = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    b.PageAndRepaint();
    auto t1 = std::chrono::steady_clock::now();
    d.Paint();
    auto t2 = std::chrono::steady_clock::now();
    list += Seconds(t0, t1);
    direct += Seconds(t1, t2);
  }
  state.counters["ratio"] = direct > 0 ? list / direct : 0;
}
BENCHMARK(BM_ListOverDirectRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// LVM_SETITEMCOUNT of 100,000 over one repaint of the list ("ratio" below 1 is the aim).
void BM_SetItemCountOverRepaintRatio(benchmark::State& state) {
  Bench b;
  double count = 0, paint = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    SendMessageW(b.lv, LVM_SETITEMCOUNT, static_cast<WPARAM>(kRows - (n++ & 1)), LVSICF_NOSCROLL);
    auto t1 = std::chrono::steady_clock::now();
    b.Repaint();
    auto t2 = std::chrono::steady_clock::now();
    count += Seconds(t0, t1);
    paint += Seconds(t1, t2);
  }
  state.counters["ratio"] = paint > 0 ? count / paint : 0;
}
BENCHMARK(BM_SetItemCountOverRepaintRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
