// Shared helpers of the grid tests: a message pump, a top-level window that
// records the grid's notifications, and a grid made inside it.
#pragma once

#include "GridCtrl.h"
#include "UiPump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace gtest_grid {

inline void Pump(int rounds = 200) { qtest::PumpMessages(rounds); }

struct Seen {
  int code;
  int row;
  int col;
  int a;
};

// A visible pop-up window that keeps every WM_NOTIFY of its children and can
// answer the virtual-mode display request and the edit notifications.
class CHostWnd : public CWnd {
 public:
  std::vector<Seen> notes;
  std::vector<std::pair<UINT, WPARAM>> posted;
  std::function<void(T_GridItem&)> fill;
  LRESULT beginEditAnswer = 0, endEditAnswer = 0;

  BOOL Make(int w, int h) {
    LPCTSTR cls =
        AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return CreateEx(0, cls, u"host", WS_POPUP | WS_VISIBLE, 10, 10, w, h, nullptr, nullptr);
  }
  ~CHostWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  int Count(int code) const {
    int n = 0;
    for (const Seen& s : notes) n += s.code == code;
    return n;
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      const int code = static_cast<int>(hdr->code);
      if (code == static_cast<int>(LVN_GETDISPINFOW)) {
        auto* info = reinterpret_cast<T_GridDispInfo*>(l);
        if (fill) fill(info->item);
        return 0;
      }
      if (code == static_cast<int>(LVN_ODCACHEHINT)) {
        notes.push_back({code, -1, -1, 0});
        return 0;
      }
      auto* nm = reinterpret_cast<NM_GRIDVIEW*>(l);
      notes.push_back({code, nm->iRow, nm->iColumn, nm->iA});
      if (code == static_cast<int>(LVN_BEGINLABELEDITW)) return beginEditAnswer;
      if (code == static_cast<int>(LVN_ENDLABELEDITW)) return endEditAnswer;
      return 0;
    }
    if (m >= WM_USER || m == WM_COMMAND) posted.emplace_back(m, w);
    return CWnd::WindowProc(m, w, l);
  }
};

// The host and a grid of 20-pixel rows and 60-pixel columns in it.
template <class Grid>
struct Hosted {
  CHostWnd host;
  Grid grid;
  Hosted(int rows, int cols, int fixedRows, int fixedCols, CRect rect = CRect(0, 0, 400, 300))
      : grid(rows, cols, fixedRows, fixedCols) {
    EXPECT_TRUE(host.Make(rect.Width() + 20, rect.Height() + 20));
    EXPECT_TRUE(grid.Create(rect, &host, 1001, WS_CHILD | WS_VISIBLE));
    for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 20);
    for (int c = 0; c < grid.GetColumnCount(); ++c) grid.SetColumnWidth(c, 60);
    Pump();
  }
};

inline std::filesystem::path PictureFile(const char* name) { return std::filesystem::current_path() / name; }

}  // namespace gtest_grid
