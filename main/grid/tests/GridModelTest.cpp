// The grid's data model: counts and header bits, rows and columns, the focus
// through insertions, virtual mode, selection, merged areas, sorting, sizing,
// the column layout blob and the search for cells.
#include "GridCtrlSys.h"
#include "GridTestIds.h"
#include "GridTestSupport.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace gtest_grid;

namespace {

// Keeps just the three header flags, so that focus, selection or read-only bits in a state can't
// disturb a comparison. As the cases below show, one flag is common to all headers: a header row's
// cell gives 0x30, a header column's 0x50 and the corner, being both, 0x70.
UINT HeaderBits(UINT state) { return state & (GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL); }

TEST(GridModelTest, FixedCountsMarkHeaderCells) {
  CGridCtrl grid(4, 4, 1, 1);
  // clang-format off
  struct { int row, col; UINT bits; } cases[] = {
      {0, 0, 0x70}, {0, 2, 0x30}, {2, 0, 0x50}, {2, 2, 0x00},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.bits, HeaderBits(grid.GetItemState(c.row, c.col))) << c.row << "," << c.col;
  // The colour is set while row 1 is still an ordinary row. Making it a header has to drop the
  // colour again, which the default value read back below proves.
  grid.SetItemBkColour(1, 2, RGB(1, 2, 3));
  grid.SetFixedRowCount(2);
  EXPECT_EQ(0x30u, HeaderBits(grid.GetItemState(1, 2)));
  EXPECT_EQ(CLR_GRID_DEFAULT, grid.GetItemBkColour(1, 2));
  grid.SetFixedRowCount(1);
  // Row 1 is an ordinary row again and loses its header bits, but its cell in column 0 keeps 0x50
  // because that column is still fixed.
  EXPECT_EQ(0u, HeaderBits(grid.GetItemState(1, 2)));
  EXPECT_EQ(0x50u, HeaderBits(grid.GetItemState(1, 0)));
  // The fixed count can't exceed the row count, so it falls from 1 to 0 with the last row.
  grid.SetRowCount(0);
  EXPECT_EQ(0, grid.GetFixedRowCount());
}

TEST(GridModelTest, InsertingAndDeletingRowsMovesTheFocus) {
  CGridCtrl grid(6, 3, 1, 1);
  // The focus belongs to a row, not to a place: the insertion above pushes it from 3 to 4,
  // deleting row 2 draws it back to 3, and deleting row 3 itself leaves no focus, told as (-1,
  // -1).
  grid.SetFocusCellRC(3, 1);
  EXPECT_EQ(1, grid.InsertRow(u"new", 1));
  EXPECT_EQ(CCellID(4, 1), grid.GetFocusCell());
  EXPECT_EQ(-1, grid.InsertRow(u"x", 0));                   // inside the fixed rows
  EXPECT_EQ(-1, grid.InsertRow(u"x", grid.GetRowCount()));  // appending asks for -1
  grid.DeleteRow(2);
  EXPECT_EQ(CCellID(3, 1), grid.GetFocusCell());
  grid.DeleteRow(3);
  EXPECT_EQ(CCellID(-1, -1), grid.GetFocusCell());
  // Deleting a header row lowers the fixed count as well; otherwise the next ordinary row would
  // turn into a header.
  grid.DeleteRow(0);
  EXPECT_EQ(0, grid.GetFixedRowCount());
}

// The rows' total height is kept between changes: after every kind of change it
// is the sum of the heights, as the scroll range needs it.
TEST(GridModelTest, TotalHeightFollowsEveryChangeOfTheRows) {
  for (BOOL virtualMode : {FALSE, TRUE}) {
    CGridCtrl grid(8, 3, 1, 1);
    grid.SetVirtualMode(virtualMode);
    grid.SetRowCount(8);
    auto sum = [&grid] {
      long s = 0;
      for (int r = 0; r < grid.GetRowCount(); ++r) s += grid.GetRowHeight(r);
      return s;
    };
    // The steps run in order on one grid, each starting from the rows the last one left. Row 11
    // gets the height 33, is cut off by the count of 4 and comes back with the count of 12, where
    // a total still holding a dropped height would no longer match.
    const std::vector<std::function<void()>> steps = {
        [&] { grid.SetRowHeight(3, 40); },
        [&] { grid.SetRowHeight(3, 5); },
        [&] { grid.SetRowCount(12); },
        [&] { grid.SetRowHeight(11, 33); },
        [&] { grid.SetRowCount(4); },
        [&] { grid.SetRowCount(12); },
        [&] { grid.InsertRow(u"new", 2); },
        [&] { grid.InsertRow(u"end"); },
        [&] { grid.DeleteRow(1); },
        [&] { grid.SetRowHeight(0, 0); },
        [&] { grid.DeleteNonFixedRows(); },
        [&] { grid.SetRowCount(6); },
        [&] { grid.DeleteAllItems(); },
    };
    for (size_t k = 0; k < steps.size(); ++k) {
      // The total is read before the step too, so that the step has to correct a value already
      // asked for. A total counted afresh on the first call could hide a missed update.
      EXPECT_EQ(sum(), grid.GetVirtualHeight()) << "before step " << k << (virtualMode ? ", virtual" : "");
      steps[k]();
      EXPECT_EQ(sum(), grid.GetVirtualHeight()) << "after step " << k << (virtualMode ? ", virtual" : "");
    }
  }
}

// Where rows lie after mixed changes of heights and rows, at several scroll
// positions: the top-left row, each shown row's top and the scroll range
// agree with plain sums of the row heights.
TEST(GridModelTest, RowPositionsEqualPlainSumsAfterMixedChanges) {
  Hosted<CGridCtrl> h(400, 3, 1, 1);
  CGridCtrl& grid = h.grid;
  // Sums the heights of the rows from `from` up to but not including `to`, so an empty span gives
  // 0 and plainTop(0, rows) is the whole height.
  auto plainTop = [&grid](int from, int to) {
    long y = 0;
    for (int r = from; r < to; ++r) y += grid.GetRowHeight(r);
    return y;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"heights one by one", [&] { for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 14 + r % 7); }},
      {"a hidden row and a tall one", [&] { grid.SetRowHeight(5, 0); grid.SetRowHeight(250, 90); }},
      {"rows inserted", [&] { grid.InsertRow(u"Tamsin", 3); grid.InsertRow(u"Orrin"); }},
      {"rows deleted", [&] { grid.DeleteRow(2); grid.DeleteRow(grid.GetRowCount() - 2); }},
      {"more rows, then fewer", [&] { grid.SetRowCount(700); grid.SetRowHeight(690, 41); grid.SetRowCount(520); }},
      {"sorted by a column", [&] {
         // The keys are padded to three digits so that text order equals number order: row 1 gets
         // 037 and row 3 gets 010. They repeat every 101 rows, so the sort also meets equal keys
         // while it carries rows of different heights about.
         for (int r = 1; r < grid.GetRowCount(); ++r) {
           CString key;
           key.Format(u"%03d", (r * 37) % 101);
           grid.SetItemText(r, 1, key);
         }
         grid.SortTextItems(1, TRUE);
       }},
      {"heights from the bottom up", [&] { for (int r = grid.GetRowCount() - 1; r > 100; r -= 3) grid.SetRowHeight(r, 9 + r % 30); }},
      {"the header's height", [&] { grid.SetRowHeight(0, 31); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    const int fixed = grid.GetFixedRowCount(), rows = grid.GetRowCount();
    EXPECT_EQ(plainTop(0, rows), grid.GetVirtualHeight()) << what;
    // At least 1, so that the divisions below give usable positions even when there is nothing to
    // scroll.
    const int max = std::max(1, grid.GetVScrollMax());
    for (int pos : {0, 1, max / 3, max / 2, max - 7, max}) {
      grid.SetScrollPos32(SB_VERT, pos);
      // The grid may not take the position as asked, so what follows is worked out from the one it
      // really holds.
      pos = grid.GetScrollPos32(SB_VERT);
      int expected = fixed;
      // Finds the first row whose top is at or past the position: a row partly scrolled away no
      // longer counts. After the first step row 1 is 15 high, so position 0 gives row 1 and
      // position 1 already gives row 2. The search stops at the last row.
      for (long sum = 0; sum < pos && expected < rows - 1;) sum += grid.GetRowHeight(expected++);
      const CCellID tl = grid.GetTopLeftNonFixedCell(TRUE);
      ASSERT_EQ(expected, tl.row) << what << " at " << pos;
      for (int r = tl.row; r < std::min(rows, tl.row + 30); ++r) {
        CPoint origin;
        ASSERT_TRUE(grid.GetCellOrigin(r, 1, &origin)) << what << ", row " << r;
        // The scroll position itself doesn't enter the sum, since the top-left row starts right
        // under the header at its full height.
        EXPECT_EQ(plainTop(0, fixed) + plainTop(tl.row, r), origin.y) << what << ", row " << r << " at " << pos;
      }
    }
  }
}

TEST(GridModelTest, FocusNeverRestsOnAHeaderAndCanBeSwitchedOff) {
  CGridCtrl grid(4, 4, 1, 1);
  grid.SetFocusCellRC(0, 0);
  // A request for the corner lands on the first cell outside both the header row and the header
  // column.
  EXPECT_EQ(CCellID(1, 1), grid.GetFocusCell());
  EXPECT_TRUE(grid.GetItemState(1, 1) & GVIS_FOCUSED);
  grid.SetFocusEnabled(FALSE);
  // With the focus switched off the call answers (-1, -1), yet the earlier focus cell stays where
  // it was.
  EXPECT_EQ(CCellID(-1, -1), grid.SetFocusCellRC(2, 2));
  EXPECT_EQ(CCellID(1, 1), grid.GetFocusCell());
}

TEST(GridModelTest, VirtualModeAsksTheOwnerWithThePhysicalRow) {
  Hosted<CGridCtrl> h(0, 0, 0, 0);
  h.grid.SetVirtualMode(TRUE);
  h.grid.SetColumnCount(3);
  h.grid.SetRowCount(5);
  h.grid.SetFixedRowCount(1);
  std::vector<std::pair<int, int>> asked;
  // Stands in for the data's owner: it notes which row and column it is asked for and writes them
  // into the text, so a wrong row shows in both places.
  h.host.fill = [&](T_GridItem& item) {
    asked.emplace_back(item.row, item.col);
    item.strText.Format(u"r%dc%d", item.row, item.col);
    item.crFgClr = RGB(10, 20, 30);
  };
  EXPECT_EQ(CString(u"r2c1"), h.grid.GetItemText(2, 1));
  CGridCellBase* cell = h.grid.GetCell(3, 2);
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(RGB(10, 20, 30), cell->GetTextClr());
  // The owner sets no state here, so the header bits must come from the grid's own fixed counts.
  EXPECT_EQ(0x30u, HeaderBits(h.grid.GetCell(0, 1)->GetState()));
  EXPECT_EQ(nullptr, h.grid.GetCell(-1, 0));
  EXPECT_EQ(nullptr, h.grid.GetCell(5, 0));
  // the order of rows is what the owner sees; the cell keeps the asked place
  h.grid.MoveRowOrder(1, 3);
  // The move makes the order 0 2 3 1 4, so shown row 1 is the owner's row 2. The list is emptied
  // first to prove that reading one text asks the owner exactly once.
  asked.clear();
  EXPECT_EQ(CString(u"r2c0"), h.grid.GetItemText(1, 0));
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ(2, asked[0].first);
  // In virtual mode the text is the owner's, so the setter refuses.
  EXPECT_FALSE(h.grid.SetItemText(1, 0, u"no"));
  // the owner filling nothing leaves the default cell's values
  h.host.fill = nullptr;
  EXPECT_EQ(CString(), h.grid.GetItemText(2, 2));
  // Compared with the default cell to show that the colour filled in by an earlier request doesn't
  // linger.
  EXPECT_EQ(h.grid.GetDefaultCell(FALSE, FALSE)->GetTextClr(), h.grid.GetCell(2, 2)->GetTextClr());
}

TEST(GridModelTest, VirtualRowOrderFollowsDeletionsAndMoves) {
  CGridCtrl grid;
  grid.SetVirtualMode(TRUE);
  grid.SetColumnCount(2);
  grid.SetRowCount(4);
  ASSERT_EQ((std::vector<int>{0, 1, 2, 3}), grid.GetRowOrder());
  grid.DeleteRow(1);
  // The remaining entries 0 2 3 are numbered down to 0 1 2, so none points past the last row. The
  // order therefore fits an owner that has closed the gap in its own data.
  EXPECT_EQ((std::vector<int>{0, 1, 2}), grid.GetRowOrder());
  // clang-format off
  struct { int from, to; std::vector<int> order; } moves[] = {
      {1, 4, {0, 2, 3, 4, 1, 5}}, {4, 1, {0, 1, 4, 2, 3, 5}},
  };
  // clang-format on
  for (const auto& m : moves) {
    // Each case needs the plain order of six rows: the count brings back the row deleted above and
    // others, and the reset undoes the move of the case before. A moved row ends at place `to`,
    // and those between shift by one.
    grid.SetRowCount(6);
    grid.ResetRowOrder();
    grid.MoveRowOrder(m.from, m.to);
    EXPECT_EQ(m.order, grid.GetRowOrder()) << m.from << "->" << m.to;
  }
  // Starts at 0 so that the -1 below proves the failed search wrote its result.
  int pos = 0;
  EXPECT_FALSE(grid.FindRowOrderPos(99, &pos));
  EXPECT_EQ(-1, pos);
}

TEST(GridModelTest, SelectionMapFollowsItemState) {
  // clang-format off
  struct { bool virtualMode; BOOL stored; } cases[] = {{false, TRUE}, {true, FALSE}};
  // clang-format on
  for (const auto& c : cases) {
    CGridCtrl grid;
    grid.SetVirtualMode(c.virtualMode);
    grid.SetRowCount(5);
    grid.SetColumnCount(5);
    // In virtual mode the call returns FALSE because no cell stores the state, but the selection
    // is still recorded. A caller must not read that FALSE as a failed selection.
    EXPECT_EQ(c.stored, grid.SetItemState(2, 3, GVIS_SELECTED));
    EXPECT_TRUE(grid.IsCellSelected(2, 3));
    EXPECT_EQ(1, grid.GetSelectedCount());
    EXPECT_EQ(CCellRange(2, 3, 2, 3), grid.GetSelectedCellRange());
    grid.SetItemState(2, 3, 0);
    EXPECT_FALSE(grid.IsCellSelected(2, 3));
    EXPECT_EQ(0, grid.GetSelectedCount());
  }
}

TEST(GridModelTest, SeventyThousandRowsSelectWithoutCollisions) {
  CGridCtrl grid;
  grid.SetVirtualMode(TRUE);
  grid.SetColumnCount(2);
  grid.SetRowCount(70000);
  // rows 65,536 apart shared one key before
  grid.SetItemState(3, 1, GVIS_SELECTED);
  // Row 65539 cut to 16 bits is 3 again, so a key that narrow would count two cells here instead
  // of three.
  grid.SetItemState(3 + 65536, 1, GVIS_SELECTED);
  grid.SetItemState(69999, 0, GVIS_SELECTED);
  EXPECT_EQ(3, grid.GetSelectedCount());
  grid.SetItemState(3, 1, 0);
  EXPECT_TRUE(grid.IsCellSelected(3 + 65536, 1));
  EXPECT_FALSE(grid.IsCellSelected(3, 1));
  // The range is the smallest rectangle around the selected cells (65539, 1) and (69999, 0); its
  // corners need not be selected themselves.
  EXPECT_EQ(CCellRange(65539, 0, 69999, 1), grid.GetSelectedCellRange());
}

TEST(GridModelTest, SelectedRangeAndRows) {
  CGridCtrl grid(8, 4, 1, 1);
  grid.SetListMode(TRUE);
  grid.SetSelectedRange(5, 0, 6, 3);
  // The second range replaces the first, so rows 5 and 6 lose their selection. The walk below then
  // gives row 2 once, though the range spans four columns.
  grid.SetSelectedRange(2, 0, 2, 3, FALSE, TRUE);
  EXPECT_FALSE(grid.IsCellSelected(5, 1));
  POSITION pos = grid.GetFirstSelectedRowPosition();
  std::vector<int> rows;
  while (pos) rows.push_back(grid.GetNextSelectedRow(pos));
  EXPECT_EQ((std::vector<int>{2}), rows);
  // A range of all -1 is the way to clear the selection.
  grid.SetSelectedRange(-1, -1, -1, -1);
  EXPECT_EQ(0, grid.GetSelectedCount());
}

TEST(GridModelTest, MergedAreaHasOneRectangle) {
  Hosted<CGridCtrl> h(6, 6, 1, 1);
  h.grid.MergeCells(1, 1, 2, 2);
  CRect merged, inner, plain;
  ASSERT_TRUE(h.grid.GetCellRect(1, 1, &merged));
  // Right and bottom are the last pixels inside, not one past them: two columns of 60 from x = 60
  // end at 179, and two rows of 20 from y = 20 end at 59. The width of 120 checked below is
  // therefore one more than right less left.
  EXPECT_EQ(CRect(60, 20, 179, 59), merged);
  ASSERT_TRUE(h.grid.GetCellRect(2, 2, &inner));
  // A cell inside the merged area still reports its own place; only the origin cell's rectangle
  // covers the whole area.
  EXPECT_EQ(CRect(120, 40, 179, 59), inner);
  EXPECT_EQ(120, h.grid.GetMergedWidth(2, 2));
  EXPECT_EQ(CCellID(1, 1), h.grid.GetMergeOrigin(2, 1));
  ASSERT_TRUE(h.grid.GetCellRect(3, 3, &plain));
  EXPECT_EQ(CRect(180, 60, 239, 79), plain);
}

TEST(GridModelTest, NumericSortPutsCellsWithoutANumberLast) {
  CGridCtrl grid(6, 2, 1, 0);
  // Entry 0 belongs to the header row and is not used. The names in column 0 show afterwards that
  // whole rows moved, not just the sorted values.
  const float values[] = {0, 3.5f, GRID_NO_SORT_VALUE, -2.0f, GRID_NO_SORT_VALUE, 1.0f};
  const char16_t* names[] = {u"", u"Alder", u"Birch", u"Cedar", u"Dogwood", u"Elm"};
  for (int r = 1; r < 6; ++r) {
    grid.SetItemText(r, 0, names[r]);
    grid.GetCell(r, 1)->SetSortValue(values[r]);
  }
  ASSERT_TRUE(grid.SortItems(1, TRUE));
  EXPECT_EQ(1, grid.GetSortColumn());
  std::vector<CString> order;
  for (int r = 1; r < 6; ++r) order.push_back(grid.GetItemText(r, 0));
  EXPECT_EQ(CString(u"Cedar"), order[0]);
  EXPECT_EQ(CString(u"Elm"), order[1]);
  EXPECT_EQ(CString(u"Alder"), order[2]);
  // Compared as a set, because the order between two cells without a number is not promised.
  EXPECT_EQ((std::set<CString>{u"Birch", u"Dogwood"}), (std::set<CString>{order[3], order[4]}));
  // a changed value of the sorted column drops the mark
  grid.SetItemText(2, 1, u"9");
  EXPECT_EQ(-1, grid.GetSortColumn());
}

TEST(GridModelTest, TextSortAndVirtualSort) {
  CGridCtrl grid(5, 1, 1, 0);
  const char16_t* names[] = {u"head", u"Pine", u"Ash", u"Oak", u"Maple"};
  for (int r = 0; r < 5; ++r) grid.SetItemText(r, 0, names[r]);
  // Descending gives Pine, Oak, Maple, Ash, while the header stays in row 0.
  grid.SortItems(0, FALSE);
  EXPECT_EQ(CString(u"Pine"), grid.GetItemText(1, 0));
  EXPECT_EQ(CString(u"Ash"), grid.GetItemText(4, 0));
  EXPECT_EQ(CString(u"head"), grid.GetItemText(0, 0));

  CGridCtrl virt;
  virt.SetVirtualMode(TRUE);
  virt.SetColumnCount(1);
  virt.SetRowCount(5);
  virt.SetFixedRowCount(1);
  static const int keys[] = {0, 40, 10, 30, 20};
  // The comparison gets the owner's row numbers, not shown places, and sorting changes just the
  // row order. Ascending, the keys 10, 20, 30, 40 give rows 2, 4, 3, 1.
  virt.SetVirtualCompare([](int a, int b) { return keys[a] < keys[b]; });
  virt.SortItems(0, TRUE);
  EXPECT_EQ((std::vector<int>{0, 2, 4, 3, 1}), virt.GetRowOrder());
  virt.SortItems(0, FALSE);
  // Row 0 has the smallest key and would come last here if it were sorted; as a header it stays
  // first.
  EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 2}), virt.GetRowOrder());
}

TEST(GridModelTest, SystemGridSharesTheWidthEqually) {
  // clang-format off
  struct { int width, cols; std::vector<int> widths; } cases[] = {
      {100, 3, {34, 33, 33}}, {10, 4, {3, 3, 2, 2}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Hosted<CGridCtrlSys> h(2, c.cols, 1, 0, CRect(0, 0, c.width, 80));
    // The present widths don't matter: the client width is divided anew and the remainder goes out
    // one pixel at a time from the left. 10 over 4 columns is 2 each with 2 left over, hence 3 3 2
    // 2.
    h.grid.ExpandColumnsToFit(TRUE);
    std::vector<int> widths;
    for (int i = 0; i < c.cols; ++i) widths.push_back(h.grid.GetColumnWidth(i));
    EXPECT_EQ(c.widths, widths) << c.width;
  }
}

TEST(GridModelTest, PlainGridSpreadsSpareWidth) {
  Hosted<CGridCtrl> h(2, 3, 1, 0, CRect(0, 0, 190, 80));  // 3 x 60 + 10 spare
  // Unlike the system grid, this one adds to the widths it has: 10 spare pixels give 3 to each
  // column and the one left over to the first, so 60 becomes 64.
  h.grid.ExpandColumnsToFit(TRUE);
  EXPECT_EQ(64, h.grid.GetColumnWidth(0));
  EXPECT_EQ(63, h.grid.GetColumnWidth(1));
  EXPECT_EQ(63, h.grid.GetColumnWidth(2));
}

TEST(GridModelTest, WeightsFillTheWidth) {
  // clang-format off
  struct { int cols; std::vector<int> weights; std::vector<int> widths; } cases[] = {
      {4, {1, 2}, {100, 200, 100, 200}},
      {5, {1, 2}, {86, 172, 86, 171, 85}},
      {3, {}, {200, 200, 200}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Hosted<CGridCtrl> h(2, c.cols, 0, 0, CRect(0, 0, 600, 80));
    // The weights repeat over the columns, and an empty list counts as equal shares. Five columns
    // weigh 1 2 1 2 1, together 7: rounded down, 600 gives 85 171 85 171 85, and the 3 missing
    // pixels go to the first three.
    h.grid.FitColumnsByWeights(c.weights);
    std::vector<int> widths;
    int total = 0;
    for (int i = 0; i < c.cols; ++i) {
      widths.push_back(h.grid.GetColumnWidth(i));
      total += widths.back();
    }
    EXPECT_EQ(600, total) << c.cols;
    EXPECT_EQ(c.widths, widths) << c.cols;
  }
}

TEST(GridModelTest, NegativeShareNeverMakesANegativeWidth) {
  Hosted<CGridCtrl> h(2, 3, 0, 0, CRect(0, 0, 30, 80));  // 180 wide content in 30
  // The content is now 125 wide, 95 too much, so an equal share takes about 32 from each column.
  // That is more than column 0 has, and its width must stop at 0.
  h.grid.SetColumnWidth(0, 5);
  h.grid.ExpandColumnsToFit(TRUE);
  for (int c = 0; c < 3; ++c) EXPECT_GE(h.grid.GetColumnWidth(c), 0) << c;
  EXPECT_EQ(0, h.grid.GetColumnWidth(0));
}

TEST(GridModelTest, ColumnLayoutBlobIsCheckedBeforeUse) {
  CGridCtrl grid(2, 4, 1, 0);
  for (int c = 0; c < 4; ++c) grid.SetColumnWidth(c, 40 + c);
  int* blob = nullptr;
  const int n = grid.SaveColumnLayout(&blob);
  // Two leading numbers, the mark and the column count, then four for the order and four for the
  // widths.
  ASSERT_EQ(10, n);
  std::vector<int> good(blob, blob + n);
  // The array was allocated for the caller, who has to free it.
  delete[] blob;
  good[2] = 2, good[4] = 0;  // order 2 1 0 3
  // Each refused blob differs from the good one in a single number, so that only the check named
  // can be the reason. Entries 2 to 5 are the order and 6 to 9 the widths.
  auto damaged = [&](int index, int value) {
    std::vector<int> b = good;
    b[index] = value;
    return b;
  };
  // clang-format off
  struct { const char* what; std::vector<int> blob; int length; } refused[] = {
      {"magic", damaged(0, 7), 10},
      {"count", damaged(1, 5), 10},
      {"short", good, 9},
      {"repeat", damaged(3, 2), 10},
      {"range", damaged(5, 4), 10},
      {"width", damaged(7, -3), 10},
  };
  // clang-format on
  for (const auto& r : refused) {
    EXPECT_FALSE(grid.RestoreColumnLayout(r.blob.data(), r.length)) << r.what;
    // The whole blob has to be checked before any of it is applied: in the width case the order is
    // good and comes first, yet it must not have been taken over.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), grid.GetColumnOrder()) << r.what;
  }
  ASSERT_TRUE(grid.RestoreColumnLayout(good.data(), 10));
  EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), grid.GetColumnOrder());
  // Widths are stored by column number but read by shown place: column 2, saved with 42, now
  // stands first.
  EXPECT_EQ(42, grid.GetColumnWidth(0));
}

TEST(GridModelTest, FindNextCellFollowsTheDirectionBits) {
  CGridCtrl grid(5, 5, 1, 1);
  // Adds the selected bit to the state each cell has, so its other bits stay. In the flags below
  // 0x002 asks for selected cells, and the higher bits give the direction. They combine: 0xA00 is
  // below with right and includes the start's own row, so (2, 4) is found before (4, 4). The start
  // cell itself is never the answer.
  for (auto [r, c] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 4}, {4, 4}})
    grid.SetItemState(r, c, grid.GetItemState(r, c) | GVIS_SELECTED);
  // clang-format off
  struct { CCellID start; int flags; CCellID found; } cases[] = {
      {{3, 2}, 0x002 | 0x100, {1, 2}},   // above
      {{1, 2}, 0x002 | 0x200, {3, 2}},   // below
      {{2, 4}, 0x002 | 0x400, {2, 1}},   // left
      {{2, 1}, 0x002 | 0x800, {2, 4}},   // right
      {{2, 2}, 0x002 | 0xA00, {2, 4}},   // block below and right
      {{3, 2}, 0x002 | 0xE00, {4, 4}},   // reading order
      {{2, 1}, 0x200, {-1, -1}},         // no state asked
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(c.found, grid.FindNextCell(c.start, c.flags)) << c.start.row << "," << c.start.col << " " << c.flags;
  grid.SetModified(TRUE, 4, 1);
  // Only modified cells are asked for, so the search passes over the selected ones on its way to
  // (4, 1).
  EXPECT_EQ(CCellID(4, 1), grid.FindNextCell(CCellID(0, 0), 0x20 | 0xE00));
}

TEST(GridModelTest, ItemRecordAndDefaultFont) {
  CGridCtrl grid(3, 3, 1, 1);
  T_GridItem item;
  item.row = 1, item.col = 2;
  // The mask names the fields to be taken from the record; the rest of the cell is left alone.
  item.mask = GVIF_TEXT | GVIF_STATE | GVIF_FGCLR;
  item.strText = u"Quill";
  item.nState = GVIS_SELECTED;
  item.crFgClr = RGB(9, 9, 9);
  ASSERT_TRUE(grid.SetItem(&item));
  // A state set through the record must reach the selection too, not just the cell.
  EXPECT_TRUE(grid.IsCellSelected(1, 2));
  T_GridItem back;
  back.row = 1, back.col = 2, back.mask = GVIF_TEXT | GVIF_FGCLR;
  ASSERT_TRUE(grid.GetItem(&back));
  EXPECT_EQ(CString(u"Quill"), back.strText);
  EXPECT_EQ(RGB(9, 9, 9), back.crFgClr);
  // Reading outside the grid gives a neutral answer, -1 for the image and 0 for the state.
  EXPECT_EQ(-1, grid.GetItemImage(9, 9));
  EXPECT_EQ(0u, grid.GetItemState(9, 9));
  // Column 9 doesn't exist, but row 0 is a header row, so the font comes from the default cell for
  // header rows.
  EXPECT_EQ(grid.GetDefaultCell(TRUE, FALSE)->GetFont(), grid.GetItemFont(0, 9));
}

// The string-table form of the formatted setter: a known format fills the
// text; an unknown id gives an empty text; virtual mode and a cell out of
// range refuse.
TEST(GridModelTest, FormattedTextFromTheStringTable) {
  CGridCtrl grid(3, 3, 1, 1);
  EXPECT_TRUE(grid.SetItemTextFmtID(1, 1, IDS_GRID_TEST_CHANGE, u"松禾科技", 3));
  EXPECT_EQ(CString(u"松禾科技 涨 3%"), grid.GetItemText(1, 1));
  // The call still reports success for the unknown id; a caller can tell only by the empty text.
  EXPECT_TRUE(grid.SetItemTextFmtID(1, 2, 47199, u"x"));
  EXPECT_EQ(CString(), grid.GetItemText(1, 2));
  EXPECT_FALSE(grid.SetItemTextFmtID(7, 1, IDS_GRID_TEST_CHANGE, u"x", 1));
  grid.SetVirtualMode(TRUE);
  // The same cell and format worked above, so virtual mode alone is the reason for the refusal.
  EXPECT_FALSE(grid.SetItemTextFmtID(1, 1, IDS_GRID_TEST_CHANGE, u"x", 1));
}

}  // namespace
