// The keyboard, the mouse and in-place editing, through real input on an
// offscreen window.
#include "Clock.h"
#include "GridCtrlSys.h"
#include "GridTestSupport.h"
#include "WindowInput.h"
#include "XScrollBar.h"

using namespace gtest_grid;

namespace {

struct Input {
  CWnd& top;
  CWnd& grid;
  void Key(UINT vk, UINT modifier = 0) {
    if (modifier) QtInjectKey(top, modifier, TRUE);
    QtInjectKey(top, vk, TRUE);
    QtInjectKey(top, vk, FALSE);
    if (modifier) QtInjectKey(top, modifier, FALSE);
    Pump();
  }
  CPoint Screen(CPoint p) {
    grid.ClientToScreen(&p);
    return p;
  }
  void Mouse(UINT message, CPoint client) { QtInjectMouse(top, message, Screen(client)); }
  void Click(CPoint p, UINT modifier = 0) {
    if (modifier) QtInjectKey(top, modifier, TRUE);
    Mouse(WM_MOUSEMOVE, p);
    Mouse(WM_LBUTTONDOWN, p);
    Mouse(WM_LBUTTONUP, p);
    if (modifier) QtInjectKey(top, modifier, FALSE);
    Pump();
  }
};

class CCountingCB : public CGridCtrlCB {
 public:
  int vscrolls = 0;
  BOOL validateAnswer = TRUE;
  CString rewrite;
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override { ++vscrolls; }
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString* pNew) override {
    if (!rewrite.IsEmpty()) *pNew = rewrite;
    return validateAnswer;
  }
};

TEST(GridInputTest, DownAtTheBottomTellsTheParentOnce) {
  Hosted<CGridCtrl> h(5, 3, 1, 1);
  Input in{h.host, h.grid};
  h.grid.SetFocus();
  h.grid.SetFocusCellRC(4, 1);
  in.Key(VK_DOWN);
  EXPECT_EQ(CCellID(4, 1), h.grid.GetFocusCell());
  EXPECT_EQ(1, h.host.Count(GVN_DOWNEDGE));
  in.Key(VK_UP);
  EXPECT_EQ(CCellID(3, 1), h.grid.GetFocusCell());
  EXPECT_EQ(1, h.host.Count(GVN_DOWNEDGE));
}

TEST(GridInputTest, TabWrapsToTheNextRowAndCtrlEndGoesToTheLastCell) {
  Hosted<CGridCtrl> h(40, 3, 1, 1);
  h.grid.SetUseOwnScrollBars(TRUE);
  h.grid.ResetScrollBars();
  Input in{h.host, h.grid};
  h.grid.SetFocus();
  h.grid.SetFocusCellRC(1, 2);
  in.Key(VK_TAB);
  EXPECT_EQ(CCellID(2, 1), h.grid.GetFocusCell());
  in.Key(VK_END, VK_CONTROL);
  EXPECT_EQ(CCellID(39, 2), h.grid.GetFocusCell());
  // the bar stops a page before its maximum
  CRect client;
  h.grid.GetClientRect(&client);
  EXPECT_EQ(h.grid.GetVScrollMax() - (client.Height() - 20) + 1, h.grid.GetScrollPos32(SB_VERT));
  EXPECT_TRUE(h.grid.IsCellVisible(39, 2));
}

TEST(GridInputTest, DraggingAColumnEdgeResizesIt) {
  Hosted<CGridCtrl> h(5, 4, 1, 1);
  Input in{h.host, h.grid};
  // the right edge of column 1 is at x = 119: press 5 px inside it
  in.Mouse(WM_MOUSEMOVE, CPoint(114, 10));
  in.Mouse(WM_LBUTTONDOWN, CPoint(114, 10));
  in.Mouse(WM_MOUSEMOVE, CPoint(130, 10));
  in.Mouse(WM_MOUSEMOVE, CPoint(150, 10));
  in.Mouse(WM_LBUTTONUP, CPoint(150, 10));
  Pump();
  EXPECT_EQ(90, h.grid.GetColumnWidth(1));
  ASSERT_EQ(1, h.host.Count(GVN_COLUMNWIDTHCHANGED));
  for (const Seen& s : h.host.notes)
    if (s.code == GVN_COLUMNWIDTHCHANGED) {
      EXPECT_EQ(90, s.a);
    }
  // a press and release at one point changes nothing
  in.Click(CPoint(174, 10));
  EXPECT_EQ(60, h.grid.GetColumnWidth(2));
  EXPECT_EQ(1, h.host.Count(GVN_COLUMNWIDTHCHANGED));
}

// With the face-value settings off a press just past a hidden column or row
// sizes the nearest shown one before it, never the hidden one; at face value
// the hidden one is taken as the pointer finds it.
TEST(GridInputTest, SizingSkipsHiddenColumnsAndRowsUnlessAtFaceValue) {
  // clang-format off
  struct { bool faceValue; int col1, col2, row1, row2; } cases[] = {{false, 90, 0, 50, 0}, {true, 60, 30, 20, 30}};
  // clang-format on
  for (const auto& c : cases) {
    Hosted<CGridCtrl> h(6, 5, 1, 1);
    Input in{h.host, h.grid};
    h.grid.columnAtFaceValue = h.grid.rowAtFaceValue = c.faceValue;
    // column 2 hidden: column 3 starts at x = 120
    h.grid.SetColumnWidth(2, 0);
    in.Mouse(WM_MOUSEMOVE, CPoint(122, 10));
    in.Mouse(WM_LBUTTONDOWN, CPoint(122, 10));
    in.Mouse(WM_MOUSEMOVE, CPoint(140, 10));
    in.Mouse(WM_MOUSEMOVE, CPoint(150, 10));
    in.Mouse(WM_LBUTTONUP, CPoint(150, 10));
    Pump();
    EXPECT_EQ(c.col1, h.grid.GetColumnWidth(1)) << c.faceValue;
    EXPECT_EQ(c.col2, h.grid.GetColumnWidth(2)) << c.faceValue;
    // row 2 hidden: row 3 starts at y = 40; the row dividers lie in the fixed column
    h.grid.SetRowHeight(2, 0);
    in.Mouse(WM_MOUSEMOVE, CPoint(30, 42));
    in.Mouse(WM_LBUTTONDOWN, CPoint(30, 42));
    in.Mouse(WM_MOUSEMOVE, CPoint(30, 60));
    in.Mouse(WM_MOUSEMOVE, CPoint(30, 70));
    in.Mouse(WM_LBUTTONUP, CPoint(30, 70));
    Pump();
    EXPECT_EQ(c.row1, h.grid.GetRowHeight(1)) << c.faceValue;
    EXPECT_EQ(c.row2, h.grid.GetRowHeight(2)) << c.faceValue;
  }
}

TEST(GridInputTest, ClickOnTheFocusCellTextEditsAtTheRelease) {
  Hosted<CGridCtrl> h(5, 3, 1, 1);
  Input in{h.host, h.grid};
  h.grid.SetItemText(2, 1, u"Birch");
  h.grid.SetItemState(2, 1, h.grid.GetItemState(2, 1) & ~GVIS_READONLY);
  h.grid.SetFocus();
  h.grid.SetFocusCellRC(2, 1);
  in.Mouse(WM_MOUSEMOVE, CPoint(70, 50));
  in.Mouse(WM_LBUTTONDOWN, CPoint(70, 50));
  Pump();
  EXPECT_EQ(10, h.grid.GetMouseMode());
  EXPECT_FALSE(h.grid.IsItemEditing(2, 1));
  in.Mouse(WM_LBUTTONUP, CPoint(70, 50));
  Pump();
  EXPECT_TRUE(h.grid.IsItemEditing(2, 1));
  h.grid.EndEditing();
  Pump();
  EXPECT_FALSE(h.grid.IsItemEditing(2, 1));
}

TEST(GridInputTest, ShiftClickKeepsTheRowOrderFromTheAnchor) {
  Hosted<CGridCtrl> h(8, 3, 1, 1);
  Input in{h.host, h.grid};
  h.grid.SetListMode(TRUE);
  h.grid.SetEditable(FALSE);
  in.Click(CPoint(90, 5 * 20 + 10));
  in.Click(CPoint(90, 2 * 20 + 10), VK_SHIFT);
  POSITION pos = h.grid.GetFirstSelectedRowPosition();
  std::vector<int> rows;
  while (pos) rows.push_back(h.grid.GetNextSelectedRow(pos));
  EXPECT_EQ((std::vector<int>{5, 4, 3, 2}), rows);
}

TEST(GridInputTest, WheelNotchPostsThreeLineScrolls) {
  Hosted<CGridCtrl> h(40, 3, 1, 1);
  CCountingCB cb;
  h.grid.SetCallBack(&cb);
  h.grid.SetUseOwnScrollBars(TRUE);
  h.grid.ResetScrollBars();
  h.grid.SetScrollPos32(SB_VERT, 200);
  h.grid.SetWheelScrollLines(3);
  h.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  MSG m;
  int lineUps = 0;
  while (PeekMessageW(&m, h.grid.GetSafeHwnd(), WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
    lineUps += LOWORD(m.wParam) == SB_LINEUP;
    DispatchMessageW(&m);
  }
  EXPECT_EQ(3, lineUps);
  EXPECT_EQ(3, cb.vscrolls);
  h.grid.SetWheelScrollLines(static_cast<UINT>(-1));
  h.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  ASSERT_TRUE(PeekMessageW(&m, h.grid.GetSafeHwnd(), WM_VSCROLL, WM_VSCROLL, PM_REMOVE));
  EXPECT_EQ(SB_PAGEDOWN, LOWORD(m.wParam));
  EXPECT_FALSE(PeekMessageW(&m, h.grid.GetSafeHwnd(), WM_VSCROLL, WM_VSCROLL, PM_REMOVE));
}

TEST(GridInputTest, EditsCanBeVetoed) {
  Hosted<CGridCtrl> h(5, 3, 1, 1);
  CCountingCB cb;
  h.grid.SetCallBack(&cb);
  auto editable = [&](int r, int c, const char16_t* text) {
    h.grid.SetItemText(r, c, text);
    h.grid.SetItemState(r, c, h.grid.GetItemState(r, c) & ~GVIS_READONLY);
  };
  editable(1, 1, u"Hazel");
  // the parent refuses the start
  h.host.beginEditAnswer = -1;
  h.grid.OnEditCell(1, 1, CPoint(-1, -1), VK_LBUTTON);
  EXPECT_FALSE(h.grid.IsItemEditing(1, 1));
  h.host.beginEditAnswer = 0;
  // the owner refuses the new text: nothing reaches the parent
  cb.validateAnswer = FALSE;
  h.grid.OnEndEditCell(1, 1, u"Holly");
  EXPECT_EQ(CString(u"Hazel"), h.grid.GetItemText(1, 1));
  EXPECT_EQ(0, h.host.Count(LVN_ENDLABELEDITW));
  // the parent refuses the stored text: the old one comes back
  cb.validateAnswer = TRUE;
  h.host.endEditAnswer = -1;
  h.grid.OnEndEditCell(1, 1, u"Holly");
  EXPECT_EQ(CString(u"Hazel"), h.grid.GetItemText(1, 1));
  EXPECT_EQ(1, h.host.Count(LVN_ENDLABELEDITW));
  // accepted, as the owner rewrote it
  h.host.endEditAnswer = 0;
  cb.rewrite = u"Hornbeam";
  h.grid.OnEndEditCell(1, 1, u"Holly");
  EXPECT_EQ(CString(u"Hornbeam"), h.grid.GetItemText(1, 1));
  EXPECT_TRUE(h.grid.GetModified(1, 1));
}

TEST(GridInputTest, TypingOpensTheEditorUnlessTheSpiritTakesKeys) {
  Hosted<CGridCtrl> h(5, 3, 1, 1);
  Input in{h.host, h.grid};
  h.grid.SetItemState(2, 1, h.grid.GetItemState(2, 1) & ~GVIS_READONLY);
  h.grid.SetFocus();
  h.grid.SetFocusCellRC(2, 1);
  GridSetKeyboardSpirit(true);
  in.Key('K');
  EXPECT_FALSE(h.grid.IsItemEditing(2, 1));
  GridSetKeyboardSpirit(false);
  in.Key('K');
  EXPECT_TRUE(h.grid.IsItemEditing(2, 1));
  h.grid.EndEditing();
  Pump();
}

// The report's way: bars outside the grid. Ctrl+End and a jump far down
// stop where the last row meets the bottom, never past the content.
TEST(GridInputTest, ExternalBarsStopWithTheLastRowAtTheBottom) {
  Hosted<CGridCtrl> h(200, 3, 1, 1);
  CXScrollBar bar;
  CRect rc(0, 0, 16, 300);
  h.host.ClientToScreen(&rc);
  ASSERT_TRUE(bar.Create(0x40000101, &h.host, &rc, 1002));
  h.grid.SetXScrollBars(nullptr, &bar);
  CCountingCB cb;
  h.grid.SetCallBack(&cb);
  Input in{h.host, h.grid};
  h.grid.SetFocus();
  h.grid.SetFocusCellRC(1, 1);
  CRect client;
  h.grid.GetClientRect(&client);
  const int room = client.Height() - 20;
  const int lastTop = 199 * 20 - room;  // the content's height less the room under the header
  in.Key(VK_END, VK_CONTROL);
  EXPECT_EQ(lastTop, h.grid.GetScrollPos32(SB_VERT));
  EXPECT_TRUE(h.grid.IsCellVisible(199, 2));
  CCellRange shown = h.grid.GetFullyVisibleNonFixedCellRange(TRUE);
  EXPECT_EQ(199, shown.GetMaxRow());
  EXPECT_EQ(199 - room / 20 + 1, shown.GetMinRow()) << "a window full of rows";
  // a page down at the end and a drag of the bar to its end go no further
  h.grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  h.grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(lastTop, h.grid.GetScrollPos32(SB_VERT));
  int lo = 0, hi = 0;
  bar.GetScrolRange(lo, hi);
  EXPECT_EQ(lastTop, hi);

  // EnsureVisible jumps in one step: one scroll told to the owner each way
  h.grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
  cb.vscrolls = 0;
  h.grid.EnsureVisible(150, 1);
  EXPECT_EQ(1, cb.vscrolls);
  shown = h.grid.GetFullyVisibleNonFixedCellRange(TRUE);
  EXPECT_EQ(150, shown.GetMaxRow());
  h.grid.EnsureVisible(150, 1);  // already shown: nothing moves
  EXPECT_EQ(1, cb.vscrolls);
  h.grid.EnsureVisible(20, 1);
  EXPECT_EQ(2, cb.vscrolls);
  EXPECT_EQ(20, h.grid.GetFullyVisibleNonFixedCellRange(TRUE).GetMinRow());
  h.grid.SetCallBack(nullptr);
  h.grid.SetXScrollBars(nullptr, nullptr);
}

// A grid without a callback owner sorts on a header click itself: names in
// the pinyin order of the Chinese collation, the numbering column left out
// of the sort and numbered again.
TEST(GridInputTest, HeaderClickSortsNamesByPinyinAndRenumbers) {
  Hosted<CGridCtrl> h(6, 3, 1, 0);
  const char16_t* head[] = {u"序号", u"名称", u"代码"};
  // clang-format off
  const char16_t* rows[5][2] = {
      {u"北辰食品", u"600102"}, {u"中原港务", u"600105"}, {u"阿尔法科技", u"600101"},
      {u"东湾证券", u"600104"}, {u"安华医药", u"600103"},
  };
  // clang-format on
  for (int c = 0; c < 3; ++c) h.grid.SetItemText(0, c, head[c]);
  for (int r = 1; r <= 5; ++r) {
    h.grid.SetItemText(r, 0, CString(std::to_string(r).c_str()));
    h.grid.SetItemText(r, 1, rows[r - 1][0]);
    h.grid.SetItemText(r, 2, rows[r - 1][1]);
  }
  h.grid.SetHeaderSort(TRUE);
  h.grid.SetFirstSortAscending(TRUE);
  Input in{h.host, h.grid};
  auto column = [&](int c) {
    std::string s;
    for (int r = 1; r <= 5; ++r) s += (r > 1 ? "," : "") + qtstr::ToUtf8(h.grid.GetItemText(r, c));
    return s;
  };
  EXPECT_EQ(-1, h.grid.GetSortColumn());
  in.Click(CPoint(90, 10));  // 名称
  EXPECT_TRUE(h.grid.GetSortAscending());
  EXPECT_EQ("阿尔法科技,安华医药,北辰食品,东湾证券,中原港务", column(1));
  EXPECT_EQ("600101,600103,600102,600104,600105", column(2)) << "rows move whole";
  EXPECT_EQ("1,2,3,4,5", column(0));
  in.Click(CPoint(150, 10));  // 代码
  EXPECT_EQ("600101,600102,600103,600104,600105", column(2));
  EXPECT_EQ("1,2,3,4,5", column(0));
  CCellID name(0, 1);
  h.grid.OnFixedRowClick(name, CPoint(90, 10));
  h.grid.OnFixedRowClick(name, CPoint(90, 10));  // the second time the other way
  EXPECT_EQ("中原港务,东湾证券,北辰食品,安华医药,阿尔法科技", column(1));
  EXPECT_EQ("1,2,3,4,5", column(0));
  in.Click(CPoint(30, 10));  // the numbering column itself does not sort
  EXPECT_EQ("中原港务,东湾证券,北辰食品,安华医药,阿尔法科技", column(1));
  EXPECT_EQ(1, h.grid.GetSortColumn());
}

}  // namespace

// A press in the cells starts the auto-scroll that follows the mouse past the
// grid's edges; the mouse taken away to no window (a modal loop, the window
// system) ends it: the grid leaves its cells as they are while the mouse
// goes over the windows above it.
TEST(GridInputTest, TheAutoScrollEndsWhenTheMouseIsTakenAwayToNoWindow) {
  Hosted<CGridCtrl> h(12, 3, 1, 1);
  CCountingCB cb;
  h.grid.SetCallBack(&cb);
  h.grid.SetListMode(TRUE);
  h.grid.SetEditable(FALSE);
  Input in{h.host, h.grid};
  const CPoint row5(90, 5 * 20 + 10);
  in.Mouse(WM_MOUSEMOVE, row5);
  in.Mouse(WM_LBUTTONDOWN, row5);
  Pump();
  ASSERT_EQ(GetCapture(), h.grid.GetSafeHwnd());
  const CCellID focus = h.grid.GetFocusCell();
  ASSERT_EQ(focus.row, 5);
  ReleaseCapture();
  const CPoint above = in.Screen(CPoint(90, -40));
  SetCursorPos(above.x, above.y);
  for (int i = 0; i < 10; ++i) {
    qtclock::Advance(100);
    Pump();
  }
  EXPECT_EQ(h.grid.GetFocusCell(), focus) << "the grid went on scrolling up after losing the mouse";
  in.Mouse(WM_LBUTTONUP, CPoint(90, -40));
  Pump();
}
