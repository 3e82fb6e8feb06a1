// The keyboard, the mouse and in-place editing, through real input on an
// offscreen window.
#include "GridCtrlSys.h"
#include "GridTestSupport.h"
#include "WindowInput.h"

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

}  // namespace
