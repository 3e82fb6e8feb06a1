// The basic controls' own cost, each as a ratio in the same run:
// - an owner-drawn list box of 10,000 items, and the list of a dropped
//   owner-drawn combo box of 10,000 items: a page scroll with its repaint
//   (the parent drawing each item) beside drawing the same visible items
//   straight into a DC ("ratio": the control over the direct drawing);
// - 1,000 characters typed into the middle of a word-wrapped multi-line
//   edit of 100,000 characters beside the same typing into one of 10,000
//   ("ratio": the large edit over the small one; flat typing is near 1).
#include "Controls.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

constexpr int kItems = 10000, kW = 260, kH = 400, kItemH = 18;

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

std::u16string ItemText(int i) {
  std::u16string s = u"60";
  for (int d = 1000; d > 0; d /= 10) s += static_cast<char16_t>(u'0' + (i / d) % 10);
  return s + u" 华澄示例 " + static_cast<char16_t>(u'0' + i % 7) + u".25";
}

// The item as a quote list draws it: a band for the selection, the text.
void DrawItem(HDC dc, const RECT& rc, const std::u16string& text, bool selected) {
  FillRect(dc, &rc, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT t = rc;
  t.left += 4;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = kItemH;
    return TRUE;
  }
  if (m == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    if (dis->itemID == static_cast<UINT>(-1)) return TRUE;
    const UINT get = dis->CtlType == ODT_COMBOBOX ? CB_GETLBTEXT : LB_GETTEXT;
    WCHAR text[64] = {};
    SendMessageW(dis->hwndItem, get, dis->itemID, reinterpret_cast<LPARAM>(text));
    DrawItem(dis->hDC, dis->rcItem, text, (dis->itemState & ODS_SELECTED) != 0);
    return TRUE;
  }
  return DefWindowProcW(h, m, w, l);
}

HWND Top() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"BasicBenchParent";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  return CreateWindowExW(0, u"BasicBenchParent", u"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 560, nullptr,
                         nullptr, nullptr, nullptr);
}

// A list window (a list box, or a combo box's dropped list) paged down and repainted.
struct Paging {
  HWND list = nullptr;
  UINT getTop = LB_GETTOPINDEX;
  void PageAndRepaint() {
    const int top = static_cast<int>(SendMessageW(list, getTop, 0, 0));
    if (top + 2 * (kH / kItemH) >= kItems) SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(list);
  }
};

struct ListBoxBench : Paging {
  HWND top = Top();
  ListBoxBench() {
    list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTBOX, u"",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                               LBS_NOTIFY,
                           10, 10, kW, kH, top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    for (int i = 0; i < kItems; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemText(i).c_str()));
    SendMessageW(list, LB_SETCURSEL, 3, 0);
    UpdateWindow(top);
  }
  ~ListBoxBench() { DestroyWindow(top); }
};

struct ComboBench : Paging {
  HWND top = Top(), combo = nullptr;
  ComboBench() {
    combo = CreateWindowExW(0, WC_COMBOBOX, u"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 10,
                            kW, kH + 30, top, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    for (int i = 0; i < kItems; ++i) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemText(i).c_str()));
    SendMessageW(combo, CB_SETCURSEL, 3, 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    list = info.hwndList;
    UpdateWindow(top);
    UpdateWindow(list);
  }
  ~ComboBench() {
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(top);
  }
};

// The same number of visible items drawn straight into a memory DC.
struct Direct {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  int first = 0;
  Direct() {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bmp = CreateCompatibleBitmap(screen, kW, kH);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bmp);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  }
  ~Direct() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  void Paint() {
    const int rows = kH / kItemH + 1;
    first = (first + rows - 1) % (kItems - rows);
    for (int k = 0; k < rows; ++k) {
      RECT rc{0, k * kItemH, kW, (k + 1) * kItemH};
      DrawItem(dc, rc, ItemText(first + k), first + k == 3);
    }
  }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

template <class Control>
void ControlOverDirect(benchmark::State& state) {
  Control c;
  Direct d;
  double control = 0, direct = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    c.PageAndRepaint();
    auto t1 = std::chrono::steady_clock::now();
    d.Paint();
    auto t2 = std::chrono::steady_clock::now();
    control += Seconds(t0, t1);
    direct += Seconds(t1, t2);
  }
  state.counters["ratio"] = direct > 0 ? control / direct : 0;
}

void BM_OwnerDrawnListBoxPageOverDirectRatio(benchmark::State& state) { ControlOverDirect<ListBoxBench>(state); }
BENCHMARK(BM_OwnerDrawnListBoxPageOverDirectRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OwnerDrawnComboListPageOverDirectRatio(benchmark::State& state) { ControlOverDirect<ComboBench>(state); }
BENCHMARK(BM_OwnerDrawnComboListPageOverDirectRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A word-wrapped multi-line edit holding about `chars` characters in lines
// of 78 and a line break.
struct EditBench {
  HWND top = Top(), edit = nullptr;
  int at = 0;
  explicit EditBench(int chars) {
    edit = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDIT, u"",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 10, 10, 500,
                           400, top, reinterpret_cast<HMENU>(3), nullptr, nullptr);
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    std::u16string text;
    while (static_cast<int>(text.size()) < chars) {
      std::u16string line;
      while (line.size() < 78) line += ItemText(static_cast<int>(text.size() + line.size()) % kItems) + u" ";
      text += line.substr(0, 78) + u"\r\n";
    }
    SetWindowTextW(edit, text.c_str());
    at = static_cast<int>(text.size()) / 2;
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    UpdateWindow(top);
  }
  ~EditBench() { DestroyWindow(top); }
  // 1,000 keystrokes, each shown; then the typed text goes, untimed.
  double Type1000() {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
      SendMessageW(edit, WM_CHAR, (i % 9 == 8) ? u' ' : static_cast<WPARAM>(u'a' + i % 26), 1);
      UpdateWindow(edit);
    }
    auto t1 = std::chrono::steady_clock::now();
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(at), at + 1000);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u""));
    return Seconds(t0, t1);
  }
};

void BM_EditTyping1000Chars(benchmark::State& state) {
  EditBench e(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const double s = e.Type1000();
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_EditTyping1000Chars)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EditTypingLargeOverSmallRatio(benchmark::State& state) {
  EditBench small(10000), large(100000);
  double s = 0, l = 0;
  for (auto _ : state) {
    s += small.Type1000();
    l += large.Type1000();
  }
  state.counters["ratio"] = s > 0 ? l / s : 0;
}
BENCHMARK(BM_EditTypingLargeOverSmallRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
