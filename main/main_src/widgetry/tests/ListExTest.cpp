// The self-drawn link list: its geometry under scrolling, the rows its
// buttons hit and paint at, what it tells its parent, the wheel, and the
// shortening of texts of the link column.
#include "ListEx.h"
#include "WidgetTestSupport.h"
#include "XScrollBar.h"

#include <vector>

using namespace wtest;

namespace {

// One message as the parent received it, kept with both parameters so that a test can check them
// later.
struct T_Note {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class CListParent : public CTopWnd {
 public:
  std::vector<T_Note> notes;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // The note is taken before the message is passed on, so what the base class does with it has
    // no effect on the record.
    if (m == CListEx::kMsgRowPressed || m == CListEx::kMsgMouseMove) notes.push_back({m, w, l});
    return CTopWnd::WindowProc(m, w, l);
  }
  int Count(UINT m) const {
    int n = 0;
    for (const auto& s : notes) n += s.message == m;
    return n;
  }
};

class ListExTest : public ::testing::Test {
 protected:
  CListParent top;
  CXScrollBar hbar, vbar;
  // Declared last and so destroyed first: the list holds pointers to both bars and is a child of
  // top, and all three must outlive it.
  std::unique_ptr<CListEx> list;

  void SetUp() override { ASSERT_TRUE(top.Make(20, 20, 420, 300)); }

  // A list of 300 x h at (10, 10) with three 100-pixel columns and both bars.
  void Make(int nRows, int h, int nCols = 3) {
    list = std::make_unique<CListEx>(nRows, nCols);
    ASSERT_TRUE(list->Create(CRect(10, 10, 10 + 100 * nCols, 10 + h), &top, 55));
    // The bars are siblings of the list, placed below and to the right of it. Their Create takes a
    // screen rectangle, hence the conversion from top's client coordinates.
    CRect hr(10, 250, 310, 262), vr(360, 10, 372, 200);
    top.ClientToScreen(&hr);
    top.ClientToScreen(&vr);
    ASSERT_TRUE(hbar.Create(WS_CHILD | WS_VISIBLE, &top, &hr, 1));
    ASSERT_TRUE(vbar.Create(WS_CHILD | WS_VISIBLE | 1, &top, &vr, 2));
    for (int c = 0; c < nCols; ++c) list->SetColumnWidth(c, 100);
    list->SetScrollBar(&hbar, &vbar);
    Pump();
  }
  // Points in the tests are in the list's client coordinates, while the injected mouse input takes
  // screen positions.
  CPoint Screen(CPoint p) const {
    list->ClientToScreen(&p);
    return p;
  }
  // The move comes first, as with a real mouse, so the list has seen the pointer at the point
  // before the press. Each click therefore also sends at least one move.
  void Click(CPoint p) {
    QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, Screen(p));
    QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, Screen(p));
    QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, Screen(p));
    Pump();
  }
  void Repaint() {
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
  }
  // Rows of the press messages in the order they arrived; moves are skipped.
  std::vector<int> Pressed() const {
    std::vector<int> rows;
    for (const auto& n : top.notes)
      if (n.message == CListEx::kMsgRowPressed) rows.push_back(static_cast<int>(n.wParam));
    return rows;
  }
};

}  // namespace

TEST_F(ListExTest, TheTopLeftColumnIsTheFirstWhoseLeftEdgeIsAtOrBeyondThePosition) {
  Make(4, 200);
  EXPECT_EQ(list->GetVirtualWidth(), 300);
  // One less than the virtual width. The visible width is not taken off here, whereas the vertical
  // maximum does subtract the visible height.
  EXPECT_EQ(list->GetHScrollMax(), 299);
  struct {
    // Column edges lie at 0, 100 and 200. Position 50 gives column 1, since 100 is the first edge
    // not before it, and 101 gives column 2. No edge lies at or beyond 250, so the last column is
    // kept.
    int pos, col;
  } cases[] = {{0, 0}, {50, 1}, {100, 1}, {101, 2}, {250, 2}};
  for (const auto& c : cases) {
    list->SetScrollPos32(0, c.pos, 0);
    EXPECT_EQ(list->GetTopleftNonFixedCell().col, c.col) << c.pos;
  }
  // Bar 0 is horizontal and bar 1 vertical. Another number is refused with 0.
  EXPECT_EQ(list->SetScrollPos32(2, 10, 0), 0);
  EXPECT_EQ(list->GetScrollPos32(2), 0);
}

TEST_F(ListExTest, OnlyTheLastPartlyVisibleRowIsVisibleAndPaintingStopsBeforeIt) {
  Make(5, 100);  // rows of 30: the fourth is cut at 100
  // Rows end at 30, 60, 90 and 120. By default the range stops at the last whole row, 2; with 1 as
  // the third argument it takes in row 3, which is cut at 100.
  EXPECT_EQ(list->GetVisibleNonFixedCellRange().row, 2);
  EXPECT_EQ(list->GetVisibleNonFixedCellRange(nullptr, 0, 1).row, 3);
  EXPECT_EQ(list->IsRowVisible(3), 1);
  // Despite its name, IsRowVisible is true just for the row at the lower edge: row 2 is shown
  // whole here and still gives 0.
  EXPECT_EQ(list->IsRowVisible(2), 0);
  EXPECT_EQ(list->IsRowVisible(4), 0);
  EXPECT_TRUE(list->IsVisibleVScroll());
  EXPECT_EQ(list->GetVScrollMax(), 150 - 100 - 1);

  // a row that ends exactly at the bottom is whole
  list->MoveWindow(10, 10, 300, 90);
  Pump();
  EXPECT_EQ(list->GetVisibleNonFixedCellRange().row, 2);
  // At a height of 90, row 2 ends on the edge and nothing is cut, so it now counts as the last
  // row.
  EXPECT_EQ(list->IsRowVisible(2), 1);
}

TEST_F(ListExTest, AnEmptyListPaintsOnlyItsBackgroundAndHitsNothing) {
  Make(0, 120);
  list->SetListBkColor(RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200));
  Repaint();
  EXPECT_EQ(CountColour(list->m_hWnd, CRect(0, 0, 300, 120), RGB(10, 20, 30)), 300 * 120);
  EXPECT_EQ(list->TButtonHitTest(CPoint(5, 5)), -1);
  EXPECT_EQ(list->GetVScrollMax(), 0);
  EXPECT_FALSE(list->IsVisibleVScroll());
  // The three columns are still there without rows, so the horizontal bar stays while the vertical
  // one goes.
  EXPECT_TRUE(list->IsVisibleHScroll());
}

TEST_F(ListExTest, RowsAndColumnsComeAndGoWithinTheirBounds) {
  Make(2, 200);
  // An index equal to the row count appends; a larger one is refused with -1.
  EXPECT_EQ(list->InsertRow(3), -1);
  EXPECT_EQ(list->InsertRow(2), 2);
  EXPECT_EQ(list->GetRowCount(), 3);
  EXPECT_EQ(list->SetRowHeight(-1), 0);
  // The new height applies to rows inserted from now on. The total further down is therefore 44
  // for the one new row and 3 x 30 for the older ones, 134.
  EXPECT_EQ(list->SetRowHeight(44), 1);
  EXPECT_EQ(list->GetRowHeight(0), 30);  // existing rows keep theirs
  EXPECT_EQ(list->InsertRow(0), 0);
  EXPECT_EQ(list->GetRowHeight(0), 44);
  EXPECT_EQ(list->GetRowHeight(9), -1);
  EXPECT_EQ(list->GetVirtualHeight(), 44 + 3 * 30);

  list->SetItemValue(1, 2, u"Lantern Mills", 7);
  // Writing to a row that does not exist is ignored, and reading one gives an empty text or 0.
  list->SetItemValue(9, 0, u"nowhere", 1);
  EXPECT_EQ(list->GetItemText(1, 2), CString(u"Lantern Mills"));
  EXPECT_EQ(list->GetData(1, 2), 7);
  EXPECT_EQ(list->GetItemText(9, 0), CString());
  EXPECT_EQ(list->GetData(1, 5), 0);

  EXPECT_EQ(list->InsertColumn(4), -1);
  EXPECT_EQ(list->InsertColumn(0), 0);
  // The column inserted at 0 pushes the text from column 2 to column 3.
  EXPECT_EQ(list->GetItemText(1, 3), CString(u"Lantern Mills"));
  list->SetColsActive(3);
  EXPECT_EQ(list->DeleteColumn(0), 1);
  // Removing a column before the active one lowers the active index from 3 to 2. Three columns are
  // left, so deleting column 3 next is refused.
  EXPECT_EQ(list->GetColsActive(), 2);  // still the same column
  EXPECT_EQ(list->DeleteColumn(3), 0);
  EXPECT_EQ(list->DeleteRow(4), 0);
  EXPECT_EQ(list->DeleteRow(0), 1);
  EXPECT_EQ(list->GetRowCount(), 3);
  EXPECT_EQ(list->DeleteAllItems(), 1);
  EXPECT_EQ(list->GetRowCount(), 0);
  EXPECT_EQ(list->SetColumnWidth(7, 10), 0);
  EXPECT_EQ(list->SetColumnWidth(0, -1), 0);
}

TEST_F(ListExTest, PressingALinkTextTellsTheParentItsRowAndEveryMoveIsReported) {
  Make(4, 200);
  list->SetColsActive(1);
  for (int r = 0; r < 4; ++r) list->SetItemValue(r, 1, u"Harbour news", r);
  Pump();
  // Row 1 covers y 30 to 59 and column 1 starts at x 100. Its text begins at the cell edge, so x
  // 105 hits it and x 195 lies past its end.
  Click(CPoint(105, 45));  // row 1, on the text of column 1
  Click(CPoint(195, 45));  // row 1, right of its text
  Click(CPoint(20, 45));   // row 1, column 0
  EXPECT_EQ(Pressed(), std::vector<int>{1});
  ASSERT_FALSE(top.notes.empty());
  // The last parameter carries the list's control id, 55, as given to Create.
  EXPECT_EQ(top.notes.back().lParam, 55);
  EXPECT_GE(top.Count(CListEx::kMsgMouseMove), 3);
  for (const auto& n : top.notes) {
    if (n.message == CListEx::kMsgMouseMove) { EXPECT_EQ(n.wParam, 0u); }
  }

  // hovering the text makes the row hot; leaving the list ends it
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, Screen(CPoint(110, 75)));
  Pump();
  EXPECT_EQ(list->GetHotRow(), 2);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, Screen(CPoint(5, 200 + 30)));
  Pump();
  // The hot row is waited for, because it need not be cleared by the time the first Pump returns.
  EXPECT_TRUE(PumpUntil([&] { return list->GetHotRow() == -1; }));
}

TEST_F(ListExTest, ButtonsAreHitAndPaintedWhereTheyAreAfterScrolling) {
  Make(2, 200);
  // Set between the two pairs of rows to get unequal heights; with equal rows, a hit test that
  // ignored real heights would go unnoticed.
  list->SetRowHeight(50);
  list->InsertRow(2);
  list->InsertRow(3);  // rows 30, 30, 50, 50
  list->SetColsActive(1);
  for (int r = 0; r < 4; ++r) list->SetItemValue(r, 1, u"Orchard Bay", r);
  list->MoveWindow(10, 10, 300, 100);
  Pump();
  list->SetScrollPos32(1, 60, 0);  // row 2 at the top
  list->SetScrollPos32(0, 100, 0);  // column 1 at the left
  ASSERT_EQ(list->GetTopleftNonFixedCell(), ListCellID(2, 1));
  // After scrolling, row 2 covers y 0 to 49 and row 3 covers 50 to 99. Column 1 covers x 0 to 99,
  // so x 103 is already in column 2.
  EXPECT_EQ(list->TButtonHitTest(CPoint(3, 10)), 2);
  EXPECT_EQ(list->TButtonHitTest(CPoint(3, 60)), 3);
  EXPECT_EQ(list->TButtonHitTest(CPoint(103, 10)), -1);

  // the bands follow the real row heights: row 2 first, row 3 second
  list->IsCross(false);
  list->SetListBkColor(RGB(1, 1, 1), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200));
  Repaint();
  // With column 1 at the left, the columns end at x 200, so x 250 is clear of any text. The
  // samples lie 2 pixels inside each end of a band: bands of a fixed 30 pixels would fail at 48.
  EXPECT_EQ(Pixel(list->m_hWnd, 250, 2), RGB(0, 200, 0));
  EXPECT_EQ(Pixel(list->m_hWnd, 250, 48), RGB(0, 200, 0));
  EXPECT_EQ(Pixel(list->m_hWnd, 250, 52), RGB(200, 0, 0));
  EXPECT_EQ(Pixel(list->m_hWnd, 250, 98), RGB(200, 0, 0));

  // a link column scrolled out of view has no buttons
  list->SetScrollPos32(0, 250, 0);
  // Position 250 makes column 2 the first one shown, so link column 1 has no place in the view.
  EXPECT_EQ(list->TButtonHitTest(CPoint(3, 10)), -1);
}

TEST_F(ListExTest, TheWheelScrollsOneRowPerNotchAndMovesTheHoverPoint) {
  Make(10, 100);  // maximum 300 - 100 - 1
  list->SetColsActive(0);
  for (int r = 0; r < 10; ++r) list->SetItemValue(r, 0, u"Tidewater", r);
  list->SetScrollPos32(1, 90, 0);
  list->SetFocus();  // the wheel goes to the focus window
  Pump();
  // A notch is 120, so 240 scrolls up two rows of 30, from 90 to 30.
  QtInjectMouseWheel(top.m_hWnd, Screen(CPoint(20, 40)), 240, FALSE);
  Pump();
  EXPECT_EQ(vbar.GetScrollPos(), 30);
  EXPECT_EQ(list->GetTopleftNonFixedCell().row, 1);

  QtInjectMouseWheel(top.m_hWnd, Screen(CPoint(20, 40)), 60, FALSE);  // less than a notch
  Pump();
  EXPECT_EQ(vbar.GetScrollPos(), 30);

  QtInjectMouseWheel(top.m_hWnd, Screen(CPoint(20, 40)), -120, FALSE);
  Pump();
  // The half notch before this was dropped, not saved up: carried over, it would have left only
  // -60 here and no scrolling.
  EXPECT_EQ(vbar.GetScrollPos(), 60);

  // the arrow keys are notches
  QtInjectKey(top.m_hWnd, VK_DOWN, TRUE);
  QtInjectKey(top.m_hWnd, VK_DOWN, FALSE);
  Pump();
  EXPECT_EQ(vbar.GetScrollPos(), 90);
  list->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(vbar.GetScrollPos(), 199);
  list->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(vbar.GetScrollPos(), 199);
  list->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
  // A page is the visible height of 100, so 199 goes to 99. The line down before it stayed at 199,
  // the end of the range.
  EXPECT_EQ(vbar.GetScrollPos(), 99);
  list->SendMessage(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(vbar.GetScrollPos(), 0);
}

TEST_F(ListExTest, LongLinkTextsAreShortenedUntilTheFirstEmptyRow) {
  Make(4, 200);
  list->SetColsActive(0);
  const CString longText(u"Meadowbrook Consolidated Shipping and Rail");
  list->SetItemValue(0, 0, longText, 0);
  list->SetItemValue(1, 0, u"Short", 0);
  list->SetItemValue(3, 0, longText, 0);  // below the empty row 2
  Repaint();
  CString shown = list->GetItemShowText(0, 0);
  EXPECT_EQ(shown.Right(3), CString(u"..."));
  EXPECT_LT(shown.GetLength(), longText.GetLength());
  // What stands before the dots must be an unchanged beginning of the full text.
  EXPECT_EQ(shown.Left(shown.GetLength() - 3), longText.Left(shown.GetLength() - 3));
  EXPECT_EQ(list->GetItemShowText(1, 0), CString(u"Short"));
  // The empty row 2 ends the pass, so row 3 keeps its full text although it is as long as row 0's.
  EXPECT_EQ(list->GetItemShowText(3, 0), longText);
  EXPECT_EQ(list->GetItemText(0, 0), longText);

  // one column: nothing is shortened
  auto single = std::make_unique<CListEx>(1, 1);
  ASSERT_TRUE(single->Create(CRect(10, 220, 60, 250), &top, 56));
  single->SetItemValue(0, 0, longText, 0);
  single->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(single->GetItemShowText(0, 0), longText);
}

TEST_F(ListExTest, TextOfColumnOneStartsAtItsCellEdgeOthersEightPixelsIn) {
  Make(1, 60);
  list->SetItemValue(0, 0, u"IIII", 0);
  list->SetItemValue(0, 1, u"IIII", 0);
  list->SetItemValue(0, 2, u"IIII", 0);
  Repaint();
  // Scans column by column from the cell's left edge and returns the offset of the first pixel in
  // the exact text colour, or -1 if there is none.
  auto firstInk = [&](int left) {
    for (int x = left; x < left + 100; ++x)
      for (int y = 0; y < 30; ++y)
        if (Pixel(list->m_hWnd, x, y) == RGB(183, 183, 183)) return x - left;
    return -1;
  };
  EXPECT_GE(firstInk(0), 8);
  EXPECT_LT(firstInk(100), 8);
  // Needed beside the check above, because -1 for a missing text would also be less than 8.
  EXPECT_GE(firstInk(100), 0);
  EXPECT_GE(firstInk(200), 8);
}
