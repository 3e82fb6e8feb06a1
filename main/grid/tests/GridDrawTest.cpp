// What the grid paints: header, selection and flash colours of the
// system-style cells, grid lines only between the scrolling cells, the
// deferred redraw of dirty cells, and a quote list checked against its
// reference picture, and the titles of column spans.
#include "GoldenImage.h"
#include "GridCellCheck.h"
#include "GridCtrlNormal.h"
#include "GridCtrlSys.h"
#include "GridLookSupport.h"
#include "GridQuoteCells.h"
#include "SkinManager.h"
#include "XScrollBar.h"

using namespace gtest_grid;

namespace {

TEST(GridDrawTest, SystemCellsPaintHeaderSelectionAndFlash) {
  LookScope scope;
  Hosted<CGridCtrlSys> h(5, 3, 1, 0);
  h.grid.SetFramedCells(FALSE);
  h.grid.SetItemText(1, 0, u"Alder");
  h.grid.SelectRow(2);
  Paint(h.grid);
  const CTestLook& look = scope.look;
  EXPECT_EQ(look.colours.at(14), Pixel(h.grid, 55, 3)) << "fixed row";
  EXPECT_EQ(look.colours.at(13), Pixel(h.grid, 55, 43)) << "selected row";
  EXPECT_EQ(look.colours.at(0), Pixel(h.grid, 55, 63)) << "plain row";

  auto* cell = h.grid.GetCell(3, 1);
  ASSERT_TRUE(cell->SetTextIfChanged(u"12.40"));
  Paint(h.grid);
  const COLORREF flash = GridSkinColor(40) & 0xFFFFFF;
  EXPECT_EQ(flash, Pixel(h.grid, 63, 63)) << "count 2";
  h.grid.OnFlashTick();
  EXPECT_EQ(1, cell->GetFlashCount());
  Paint(h.grid);
  EXPECT_EQ(look.colours.at(0), Pixel(h.grid, 63, 63)) << "count 1";
}

// A changed value flashes on the skin's light flash colour. Whatever its own
// colour, its text is drawn far enough from that background in brightness to
// read, and in its own colour again once the background is the cell's own.
TEST(GridDrawTest, FlashingTextReadsOnTheFlashColour) {
  LookScope scope;
  const COLORREF flash = GridSkinColor(40) & 0xFFFFFF;
  // clang-format off
  struct { const char* what; COLORREF text; } cases[] = {
      {"near white", RGB(235, 235, 235)}, {"yellow", RGB(255, 255, 0)}, {"green", RGB(60, 220, 90)},
      {"cyan", RGB(0, 255, 255)},         {"red", RGB(250, 60, 60)},    {"black", RGB(0, 0, 0)},
  };
  // clang-format on
  const int n = static_cast<int>(std::size(cases));
  Hosted<CGridCtrlSys> sys(n + 1, 2, 1, 0, CRect(0, 0, 200, 20 * (n + 1) + 10));
  Hosted<CGridCtrl> plain(n, 2, 0, 0, CRect(0, 0, 200, 20 * n + 10));
  sys.grid.SetFramedCells(FALSE);
  for (int i = 0; i < n; ++i) {
    sys.grid.SetCellType(i + 1, 1, RUNTIME_CLASS(CGridCellSymbol));
    static_cast<CGridCellSymbol*>(sys.grid.GetCell(i + 1, 1))->SetKeepTextColour(true);
    plain.grid.SetCellType(i, 1, RUNTIME_CLASS(CGridCellNormal));
    for (CGridCtrl* g : {static_cast<CGridCtrl*>(&sys.grid), static_cast<CGridCtrl*>(&plain.grid)}) {
      const int row = g == &sys.grid ? i + 1 : i;
      g->SetItemTextFormat(row, 1, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      g->SetItemFgColour(row, 1, cases[i].text);
      ASSERT_TRUE(g->GetCell(row, 1)->SetTextIfChanged(u"88.88"));
    }
  }
  // the text pixels of a cell: those not in its background
  auto textPixels = [](CGridCtrl& g, int row, COLORREF back) {
    std::vector<COLORREF> ink;
    for (int y = 20 * row + 1; y < 20 * row + 19; ++y)
      for (int x = 61; x < 119; ++x)
        if (const COLORREF c = Pixel(g, x, y); c != back) ink.push_back(c);
    return ink;
  };
  Paint(sys.grid);
  Paint(plain.grid);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].what);
    for (auto [g, row] : {std::pair<CGridCtrl*, int>{&sys.grid, i + 1}, {&plain.grid, i}}) {
      ASSERT_EQ(flash, Pixel(*g, 62, 20 * row + 2)) << "the flash background";
      const auto ink = textPixels(*g, row, flash);
      EXPECT_GT(ink.size(), 20u);
      for (COLORREF c : ink) {
        ASSERT_GE(std::abs(GridLuma(c) - GridLuma(flash)), 100) << std::hex << c;
        if (GridLuma(cases[i].text) + 110 <= GridLuma(flash)) {
          ASSERT_EQ(cases[i].text, c) << "a dark text keeps its colour";
        }
      }
    }
  }
  const auto file = PictureFile("term_grid-flashing-text.png");
  ASSERT_TRUE(QtSaveWindowImage(sys.host.GetSafeHwnd(), reinterpret_cast<LPCWSTR>(file.u16string().c_str())));
  sys.grid.OnFlashTick();
  plain.grid.OnFlashTick();
  Paint(sys.grid);
  Paint(plain.grid);
  const COLORREF own = scope.look.colours.at(0);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto ink = textPixels(sys.grid, i + 1, own);
    EXPECT_GT(ink.size(), 20u);
    for (COLORREF c : ink) ASSERT_EQ(cases[i].text, c) << "count 1 on the cell's own background";
  }
}

TEST(GridDrawTest, GridLinesOnlyBetweenScrollingCells) {
  LookScope scope;
  Hosted<CGridCtrl> h(5, 4, 1, 1);
  h.grid.SetGridLines(3);
  Paint(h.grid);
  const COLORREF line = scope.look.colours.at(12);
  // the column edge at x = 119 and the row edge at y = 39
  EXPECT_EQ(line, Pixel(h.grid, 119, 50));
  EXPECT_EQ(line, Pixel(h.grid, 90, 39));
  EXPECT_NE(line, Pixel(h.grid, 119, 10)) << "fixed row";
  EXPECT_NE(line, Pixel(h.grid, 30, 39)) << "fixed column";
  h.grid.SetGridLines(1);
  Paint(h.grid);
  EXPECT_NE(line, Pixel(h.grid, 119, 50));
  EXPECT_EQ(line, Pixel(h.grid, 90, 39));
}

TEST(GridDrawTest, ManyDirtyCellsInvalidateTheWindow) {
  // clang-format off
  struct { int dirty; bool whole; } cases[] = {{60, true}, {59, false}};
  // clang-format on
  for (const auto& c : cases) {
    Hosted<CGridCtrl> h(10, 10, 0, 0);
    Paint(h.grid);
    for (int i = 0; i < c.dirty; ++i) h.grid.AddDirtyCell(i / 10, i % 10);
    h.grid.AddDirtyRow(0);  // already queued: still one entry each
    EXPECT_EQ(static_cast<size_t>(c.dirty), h.grid.GetDirtyCellCount());
    h.grid.OnDirtyTick();
    EXPECT_EQ(0u, h.grid.GetDirtyCellCount());
    CRect update;
    const bool pending = h.grid.GetUpdateRect(&update) != FALSE;
    CRect client;
    h.grid.GetClientRect(&client);
    EXPECT_EQ(c.whole, pending && update == client) << c.dirty;
  }
}

TEST(GridDrawTest, SignedValueDrawsWithoutItsPlusInTheRiseColour) {
  LookScope scope;
  Hosted<CGridCtrlSys> h(3, 2, 1, 0);
  h.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellSymbol));
  h.grid.SetItemText(1, 1, u"+1.25");
  h.grid.SetItemTextFormat(1, 1, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  Paint(h.grid);
  const COLORREF rise = scope.look.colours.at(6);
  EXPECT_EQ(rise, h.grid.GetItemFgColour(1, 1));
  EXPECT_EQ(CString(u"+1.25"), h.grid.GetItemText(1, 1));
  EXPECT_GT(CountColour(h.grid, CRect(60, 20, 120, 40), rise), 5);
  // clang-format off
  struct { const char16_t* text; DWORD flags; const char16_t* shown; int colour; } cases[] = {
      {u"+1.25", 0, u"1.25", 6}, {u"+1.25", 0x1, u"+1.25", 6}, {u" 0.00", 0, u"0.00", 7},
      {u"-0.50", 0, u"0.50", 8}, {u"-0.50", 0x4, u"-0.50", 8}, {u" 0.00", 0x2, u" 0.00", 7},
  };
  // clang-format on
  for (const auto& c : cases) {
    int colour = 0;
    EXPECT_EQ(CString(c.shown), CGridCellSymbol::ShownText(c.text, c.flags, &colour)) << c.flags;
    EXPECT_EQ(c.colour, colour);
  }
}

TEST(GridDrawTest, PercentStylesShowTheirTexts) {
  // clang-format off
  struct { int style; double v; const char16_t* first; const char16_t* second; } cases[] = {
      {4, 0.05, u"05", u"95"}, {4, 0.0, u" 0", u"100"}, {4, 0.5, u"50", u"50"},
      {6, 0.05, u"5% ", u" 95%"}, {6, 0.0, u" 0% ", u" 100%"}, {6, 0.97, u"97% ", u"  3%"},
  };
  // clang-format on
  for (const auto& c : cases) {
    CString a, b;
    CGridCellNormalSys::StyleTexts(c.style, c.v, &a, &b);
    EXPECT_EQ(CString(c.first), a) << c.style << " " << c.v;
    EXPECT_EQ(CString(c.second), b) << c.style << " " << c.v;
  }
}

TEST(GridDrawTest, PaintedCellsWithoutAColourTakeTheSchemeText) {
  LookScope scope;
  Hosted<CGridCtrlSys> h(3, 2, 1, 0);
  h.grid.SetFramedCells(FALSE);
  h.grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellTick));
  auto* tick = static_cast<CGridCellTick*>(h.grid.GetCell(1, 0));
  tick->m_StrLeft = u"09:30";
  tick->m_StrRight = u"8";
  h.grid.SetColumnWidth(0, 120);
  Paint(h.grid);
  const CRect cell(0, 20, 120, 40);
  EXPECT_GT(CountColour(h.grid, cell, scope.look.colours.at(1)), 10) << "the scheme's text colour";
  EXPECT_EQ(0, CountColour(h.grid, cell, RGB(0, 0, 0))) << "no black text on the dark background";
}

// A plain grid's default rows hold a whole line of its font: the same text
// shows as many inked pixels in a default row as in a tall one.
TEST(GridDrawTest, DefaultRowsDoNotClipTheirText) {
  Hosted<CGridCtrl> h(2, 1, 0, 0, CRect(0, 0, 260, 160));
  CGridCtrl& grid = h.grid;
  CHostWnd& host = h.host;
  grid.SetGridLines(0);
  grid.SetColumnWidth(0, 200);
  const int standard = grid.GetDefaultCell(FALSE, FALSE)->GetHeight();
  grid.SetRowHeight(0, standard);
  grid.SetRowHeight(1, 60);
  for (int r = 0; r < 2; ++r) grid.SetItemText(r, 0, u"代码 深证gyp");
  Paint(grid);
  auto ink = [&](const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = Pixel(grid, x, y);
        n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
      }
    return n;
  };
  const auto file = PictureFile("term_grid-default-rows.png");
  QtSaveWindowImage(host.GetSafeHwnd(), reinterpret_cast<LPCWSTR>(file.u16string().c_str()));
  const int inDefault = ink(CRect(0, 0, 200, standard));
  const int inTall = ink(CRect(0, standard, 200, standard + 60));
  EXPECT_GT(inTall, 50);
  EXPECT_EQ(inTall, inDefault) << "row height " << standard;
}

// A quote list as the reports show it: a header row, rising and falling
// values, a merged cell, a check-box column and a selected row.
TEST(GridDrawTest, QuoteListPicture) {
  LookScope scope;
  Hosted<CGridCtrlSys> h(7, 6, 1, 0, CRect(0, 0, 420, 140));
  CGridCtrlSys& g = h.grid;
  const char16_t* head[] = {u"", u"代码", u"名称", u"最新", u"涨跌", u"涨幅"};
  // clang-format off
  const char16_t* rows[5][5] = {
      {u"600101", u"松禾科技", u"12.48", u"+0.36", u"+2.97%"},
      {u"600102", u"北辰食品", u"8.05", u"-0.21", u"-2.54%"},
      {u"600103", u"Alder Steel", u"25.10", u" 0.00", u" 0.00%"},
      {u"600104", u"青岚医药", u"41.66", u"+1.02", u"+2.51%"},
      {u"600105", u"Westmoor Ports", u"3.72", u"-0.08", u"-2.10%"},
  };
  // clang-format on
  for (int c = 0; c < 6; ++c) g.SetItemText(0, c, head[c]);
  g.SetColumnWidth(0, 30);
  g.SetColumnWidth(2, 110);
  for (int r = 1; r <= 5; ++r) {
    g.SetCellType(r, 0, RUNTIME_CLASS(CGridCellCheck));
    for (int c = 3; c < 6; ++c) g.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
    for (int c = 1; c < 6; ++c) {
      g.SetItemText(r, c, rows[r - 1][c - 1]);
      g.SetItemTextFormat(r, c, (c >= 3 ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
    }
  }
  static_cast<CGridCellCheck*>(g.GetCell(2, 0))->SetCheck(true);
  static_cast<CGridCellCheck*>(g.GetCell(4, 0))->SetCheck(true);
  g.SetCellType(6, 1, RUNTIME_CLASS(CGridCellSys));
  g.SetItemText(6, 1, u"合计 5 只");
  g.SetItemTextFormat(6, 1, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  g.MergeCells(6, 1, 6, 3);
  g.SetSortColumn(5);
  g.SelectRow(4);
  Paint(g);
  const auto file = PictureFile("term_grid-quote-list.png");
  ASSERT_TRUE(QtSaveWindowImage(h.host.GetSafeHwnd(), reinterpret_cast<LPCWSTR>(file.u16string().c_str())));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_grid/quote-list", {8, 40}));
}

// The normal cell's sort arrow stands right of left-aligned header text and
// left of right-aligned text; a cell covered by a merged area still draws
// when asked, where the plain cell draws nothing.
TEST(GridDrawTest, NormalCellsPlaceTheSortArrowAwayFromTheTextAndDrawCoveredCells) {
  Hosted<CGridCtrl> h(4, 3, 1, 0, CRect(0, 0, 300, 100));
  CGridCtrl& g = h.grid;
  g.SetColumnWidth(0, 100);
  g.SetColumnWidth(1, 100);
  g.SetColumnWidth(2, 100);
  g.SetRowHeight(0, 24);
  const char16_t* head[] = {u"代码", u"最新价", u"名称很长很长的一列"};
  const UINT align[] = {DT_LEFT, DT_RIGHT, DT_LEFT};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) g.SetCellType(r, c, RUNTIME_CLASS(CGridCellNormal));
  for (int c = 0; c < 3; ++c) {
    g.SetItemText(0, c, head[c]);
    g.SetItemTextFormat(0, c, align[c] | DT_VCENTER | DT_SINGLELINE);
  }
  g.SetItemText(1, 0, u"600101");
  g.SetItemText(1, 1, u"12.48");
  g.SetItemText(1, 2, u"松禾科技");
  const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW) & 0xFFFFFF;
  // shadow pixels of the arrow in the left and the right half of header cell c
  auto arrow = [&](int c, int& left, int& right) {
    left = CountColour(g, CRect(c * 100 + 3, 3, c * 100 + 50, 21), shadow);
    right = CountColour(g, CRect(c * 100 + 50, 3, c * 100 + 97, 21), shadow);
  };
  int left = 0, right = 0;
  g.SetSortColumn(0);
  Paint(g);
  arrow(0, left, right);
  EXPECT_GT(right, 4) << "left-aligned text: the arrow on the right";
  EXPECT_EQ(left, 0);
  g.SetSortColumn(1);
  Paint(g);
  arrow(1, left, right);
  EXPECT_GT(left, 4) << "right-aligned text: the arrow on the left";
  EXPECT_EQ(right, 0);
  arrow(0, left, right);
  EXPECT_EQ(left + right, 0) << "no arrow off the sort column";
  g.SetSortColumn(2);
  Paint(g);
  const auto file = PictureFile("term_grid-normal-sort-arrow.png");
  EXPECT_TRUE(QtSaveWindowImage(h.host.GetSafeHwnd(), reinterpret_cast<LPCWSTR>(file.u16string().c_str())));

  // covered cells, drawn directly into a bitmap
  g.SetCellType(3, 2, RUNTIME_CLASS(CGridCell));
  g.MergeCells(2, 0, 2, 1);
  g.MergeCells(3, 1, 3, 2);
  CClientDC screen(&g);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 100, 20));
  CBitmap* old = dc.SelectObject(&bitmap);
  // clang-format off
  struct { int row, col; bool drawn; } cases[] = {{2, 1, true}, {3, 2, false}};
  // clang-format on
  for (const auto& c : cases) {
    dc.FillSolidRect(CRect(0, 0, 100, 20), RGB(255, 0, 255));
    g.SetItemBkColour(c.row, c.col, RGB(0, 128, 0));
    CGridCellBase* cell = g.GetCell(c.row, c.col);
    ASSERT_TRUE(cell->IsMergedIntoOther());
    EXPECT_TRUE(cell->Draw(&dc, c.row, c.col, CRect(0, 0, 99, 19), true));
    EXPECT_EQ(c.drawn ? RGB(0, 128, 0) : RGB(255, 0, 255), dc.GetPixel(50, 10) & 0xFFFFFF) << c.row;
  }
  dc.SelectObject(old);
}

// A title spanning several header columns shows in the part of its span the
// client holds: a span wider than a narrow grid, and spans partly scrolled
// out on either side.
TEST(GridDrawTest, ASpanWiderThanTheClientShowsItsTitleInItsShownPart) {
  LookScope scope;
  // clang-format off
  struct { const char* what; int width; int scrolls; } cases[] = {
      {"narrow grid", 200, 0},
      {"scrolled five columns", 400, 5},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // two spans of eight 60-pixel columns around a one-column middle
    Hosted<CGridCtrlNormalSys> h(4, 17, 1, 0, CRect(0, 0, c.width, 120));
    CGridCtrlNormalSys& g = h.grid;
    for (int col : {0, 9}) {
      g.SetItemTextFormat(0, col, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      g.SetCellSpan(0, col, 8);
    }
    // the options chain's way: a bar outside the grid
    CXScrollBar bar;
    CRect barRect(0, 130, c.width, 146);
    h.host.ClientToScreen(&barRect);
    ASSERT_TRUE(bar.Create(0x50000100, &h.host, &barRect, 1002));
    g.SetXScrollBars(&bar, nullptr);
    for (int i = 0; i < c.scrolls; ++i) g.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    ASSERT_EQ(60 * c.scrolls, g.GetScrollPos32(SB_HORZ));
    auto row0 = [&] {
      Paint(g);
      std::vector<COLORREF> px;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < c.width; ++x) px.push_back(Pixel(g, x, y));
      return px;
    };
    const std::vector<COLORREF> bare = row0();
    g.SetItemText(0, 0, u"认购期权");
    g.SetItemText(0, 9, u"认估期权");
    const std::vector<COLORREF> titled = row0();
    CRect client;
    g.GetClientRect(&client);
    const int origin = -60 * c.scrolls;
    for (int first : {0, 9}) {
      const int left = std::max(0, origin + 60 * first);
      const int right = std::min<int>(client.right, origin + 60 * (first + 8));
      if (right - left < 60) continue;  // out of sight
      SCOPED_TRACE(first);
      int ink = 0, minX = c.width, maxX = -1;
      for (int y = 0; y < 20; ++y)
        for (int x = left; x < right; ++x)
          if (bare[y * c.width + x] != titled[y * c.width + x]) {
            ++ink;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
          }
      EXPECT_GT(ink, 30) << "the title in " << left << ".." << right;
      EXPECT_NEAR((minX + maxX) / 2, (left + right) / 2, 6) << "centred in the shown part";
    }
    const auto file = PictureFile(c.scrolls ? "term_grid-span-scrolled.png" : "term_grid-span-narrow.png");
    EXPECT_TRUE(QtSaveWindowImage(h.host.GetSafeHwnd(), reinterpret_cast<LPCWSTR>(file.u16string().c_str())));
    g.SetXScrollBars(nullptr, nullptr);
  }
}

}  // namespace
