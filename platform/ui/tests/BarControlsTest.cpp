// The bar controls on a real parent window: the tool bar (layout, states,
// the mouse, drop-downs, hot tracking, custom draw), the status bar (parts,
// texts, owner draw, the grip) and the rebar (bands, rows, dragging).
#include "ControlTestSupport.h"
#include "ReBarCtrl.h"
#include "StatusBarCtrl.h"
#include "ToolBarCtrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ctltest;

// The braces zero the fields that are not set here. For a separator the first argument is its
// width in pixels, not a picture, and a state of 0 makes a disabled button.
TBBUTTON Btn(int image, int id, BYTE style = BTNS_BUTTON, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = id;
  b.fsStyle = style;
  b.fsState = state;
  return b;
}

RECT ItemRect(HWND tb, int index) {
  // Zeroed first, so a refused request gives an empty rectangle and not leftover values.
  RECT r{};
  SendMessageW(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return r;
}

POINT Centre(HWND h, RECT r) { return ScreenPoint(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The move comes first, as with a real mouse, so the control knows what lies under the pointer
// before the press.
void ClickAt(HWND h, POINT screen) {
  QtInjectMouse(h, WM_MOUSEMOVE, screen);
  QtInjectMouse(h, WM_LBUTTONDOWN, screen);
  QtInjectMouse(h, WM_LBUTTONUP, screen);
  Pump();
}

// Gives each test a fresh tool bar on a recording parent, whose messages and handlers the tests
// read and set through Recorder.
struct ToolBarFixture : ::testing::Test {
  WindowGuard guard;
  HWND parent = nullptr, tb = nullptr;

  void SetUp() override {
    parent = guard(MakeTop(40, 40, 420, 200));
    // CCS_NORESIZE keeps the bar at the given 400 by 40 and does not fit it to the parent.
    // CCS_NODIVIDER leaves out the line at the top.
    tb = MakeControl(parent, TOOLBARCLASSNAMEW, u"", TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE, 77, 0, 0, 400, 40);
    // The tests address buttons by index and by command: indices 0 and 1 are commands 10 and 11, 2
    // is the separator, and 3 to 7 are commands 12 to 16. The last one is disabled, and 13 and 14
    // form the check group.
    std::vector<TBBUTTON> b = {Btn(0, 10), Btn(1, 11), Btn(8, 0, BTNS_SEP), Btn(2, 12, BTNS_CHECK),
                               Btn(3, 13, BTNS_CHECKGROUP), Btn(4, 14, BTNS_CHECKGROUP), Btn(5, 15, BTNS_DROPDOWN),
                               Btn(0, 16, BTNS_BUTTON, 0)};
    SendMessageW(tb, TB_ADDBUTTONS, b.size(), reinterpret_cast<LPARAM>(b.data()));
    Pump();
    // Forgets the messages from setting up, so a test counts just those it causes itself.
    Recorder::Get().Clear();
  }
};

TEST_F(ToolBarFixture, LaysOutButtonsAndAnswersByCommandAndIndex) {
  // The separator counts as a button and takes up an index.
  EXPECT_EQ(SendMessageW(tb, TB_BUTTONCOUNT, 0, 0), 8);
  EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, 13, 0), 4);
  EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, 999, 0), -1);
  // 16x15 pictures give 23x22 buttons; the separator is as wide as its iBitmap
  RECT r0 = ItemRect(tb, 0), r2 = ItemRect(tb, 2), r3 = ItemRect(tb, 3);
  EXPECT_EQ(r0.right - r0.left, 23);
  EXPECT_EQ(r0.bottom - r0.top, 22);
  // Two buttons of 23 pixels end at 46. The separator adds its 8, which puts the next button at
  // 54.
  EXPECT_EQ(r2.left, 46);
  EXPECT_EQ(r2.right - r2.left, 8);
  EXPECT_EQ(r3.left, 54);

  // hiding a button closes the gap; deleting shifts the indices
  SendMessageW(tb, TB_HIDEBUTTON, 10, TRUE);
  // Index 0 is hidden but still exists, so the visible button at index 1 moves to the left edge
  // without being renumbered.
  EXPECT_EQ(ItemRect(tb, 1).left, 0);
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONHIDDEN, 10, 0));
  SendMessageW(tb, TB_HIDEBUTTON, 10, FALSE);
  EXPECT_TRUE(SendMessageW(tb, TB_DELETEBUTTON, 0, 0));
  EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, 11, 0), 0);
  // Puts the deleted button back in front, so the indices used below are the original ones again.
  TBBUTTON ins = Btn(0, 10);
  EXPECT_TRUE(SendMessageW(tb, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&ins)));
  EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, 10, 0), 0);

  // button information by command and by index
  TBBUTTONINFOW bi{sizeof(bi), TBIF_STATE | TBIF_STYLE | TBIF_IMAGE | TBIF_SIZE};
  // Without TBIF_BYINDEX, wParam is a command. The answer is the button's index, so 12 gives 3.
  EXPECT_EQ(SendMessageW(tb, TB_GETBUTTONINFO, 12, reinterpret_cast<LPARAM>(&bi)), 3);
  EXPECT_EQ(bi.fsStyle, BTNS_CHECK);
  EXPECT_EQ(bi.iImage, 2);
  EXPECT_EQ(bi.cx, 23);
  // TBIF_BYINDEX turns wParam into an index. The call gives button 1 a new command and a width of
  // 40, and the separator after it then starts at 23 + 40 = 63.
  bi = TBBUTTONINFOW{sizeof(bi), TBIF_BYINDEX | TBIF_SIZE | TBIF_COMMAND};
  bi.cx = 40;
  bi.idCommand = 20;
  EXPECT_TRUE(SendMessageW(tb, TB_SETBUTTONINFO, 1, reinterpret_cast<LPARAM>(&bi)));
  EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, 20, 0), 1);
  EXPECT_EQ(ItemRect(tb, 2).left, 23 + 40);

  // bad arguments are refused, not crashed on
  EXPECT_FALSE(SendMessageW(tb, TB_DELETEBUTTON, 99, 0));
  EXPECT_FALSE(SendMessageW(tb, TB_GETITEMRECT, 99, reinterpret_cast<LPARAM>(&r0)));
  EXPECT_FALSE(SendMessageW(tb, TB_GETITEMRECT, 0, 0));
  EXPECT_FALSE(SendMessageW(tb, TB_ADDBUTTONS, 3, 0));
  EXPECT_FALSE(SendMessageW(tb, TB_ENABLEBUTTON, 999, TRUE));
  bi.cbSize = 4;
  // The size does not fit the structure. The refusal is -1 and not 0, because 0 is a valid index.
  EXPECT_EQ(SendMessageW(tb, TB_GETBUTTONINFO, 12, reinterpret_cast<LPARAM>(&bi)), -1);
}

TEST_F(ToolBarFixture, WrapsOnlyWhenWrapableAndNarrow) {
  EXPECT_EQ(SendMessageW(tb, TB_GETROWS, 0, 0), 1);
  SetWindowLongW(tb, GWL_STYLE, GetWindowLongW(tb, GWL_STYLE) | TBSTYLE_WRAPABLE);
  // Two buttons and the separator take 54 of the 60 pixels. The button at index 3 would end at 77,
  // so it is the first to wrap.
  SetWindowPos(tb, nullptr, 0, 0, 60, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_GT(SendMessageW(tb, TB_GETROWS, 0, 0), 1);
  EXPECT_EQ(ItemRect(tb, 3).left, 0);  // a new row starts at the left
  EXPECT_GT(ItemRect(tb, 3).top, ItemRect(tb, 0).top);
  // TBSTATE_WRAP breaks a row whatever the width
  SetWindowLongW(tb, GWL_STYLE, GetWindowLongW(tb, GWL_STYLE) & ~TBSTYLE_WRAPABLE);
  // At 400 pixels all buttons fit in one row again, so a second row can come only from the state
  // set next.
  SetWindowPos(tb, nullptr, 0, 0, 400, 100, SWP_NOMOVE | SWP_NOZORDER);
  // TB_SETSTATE replaces the whole state, so the enabled bit has to be given along with the wrap
  // bit.
  SendMessageW(tb, TB_SETSTATE, 11, TBSTATE_ENABLED | TBSTATE_WRAP);
  EXPECT_EQ(SendMessageW(tb, TB_GETROWS, 0, 0), 2);
  SIZE max{};
  SendMessageW(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
  // Two rows of 22 pixels.
  EXPECT_EQ(max.cy, 44);
}

TEST_F(ToolBarFixture, MouseClicksCommandsChecksAndDropsDown) {
  std::vector<int> drops;
  // Returning true makes *res the answer to the message. Returning false leaves it to the usual
  // handling.
  Recorder::Get().handlers[parent] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* res) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TBN_DROPDOWN) {
      // For a tool bar notification iItem is the command, so the list gets 15 and not the index 6.
      drops.push_back(reinterpret_cast<NMTOOLBARW*>(l)->iItem);
      *res = TBDDRET_DEFAULT;
      return true;
    }
    return false;
  };
  ClickAt(tb, Centre(tb, ItemRect(tb, 0)));
  auto cmds = Recorder::Get().Of(parent, WM_COMMAND);
  // One click gives exactly one WM_COMMAND, with the command in the low word, the notification
  // code in the high word and the bar's handle in lParam.
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(LOWORD(cmds[0].wParam), 10);
  EXPECT_EQ(HIWORD(cmds[0].wParam), BN_CLICKED);
  EXPECT_EQ(reinterpret_cast<HWND>(cmds[0].lParam), tb);

  // a check button toggles; a group keeps one checked
  ClickAt(tb, Centre(tb, ItemRect(tb, 3)));
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 12, 0));
  ClickAt(tb, Centre(tb, ItemRect(tb, 3)));
  EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONCHECKED, 12, 0));
  // Button 13 is checked first and then 14, which must release 13. Clicking 14 again must not
  // leave the group without a checked button.
  ClickAt(tb, Centre(tb, ItemRect(tb, 4)));
  ClickAt(tb, Centre(tb, ItemRect(tb, 5)));
  EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONCHECKED, 13, 0));
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 14, 0));
  ClickAt(tb, Centre(tb, ItemRect(tb, 5)));
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 14, 0));

  // pressed, then released outside: no command; disabled: nothing
  Recorder::Get().Clear();
  // Just the press, so that the pressed state can be seen before the release.
  QtInjectMouse(tb, WM_LBUTTONDOWN, Centre(tb, ItemRect(tb, 1)));
  Pump();
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONPRESSED, 11, 0));
  // The height of 30 lies below the single row of 22 pixels, so the point hits no button. The
  // release there ends the press without a command.
  QtInjectMouse(tb, WM_MOUSEMOVE, ScreenPoint(tb, 300, 30));
  QtInjectMouse(tb, WM_LBUTTONUP, ScreenPoint(tb, 300, 30));
  Pump();
  EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONPRESSED, 11, 0));
  ClickAt(tb, Centre(tb, ItemRect(tb, 7)));
  EXPECT_TRUE(Recorder::Get().Of(parent, WM_COMMAND).empty());

  // a drop-down button reports TBN_DROPDOWN instead of a command
  ClickAt(tb, Centre(tb, ItemRect(tb, 6)));
  EXPECT_EQ(drops, std::vector<int>{15});
  EXPECT_TRUE(Recorder::Get().Of(parent, WM_COMMAND).empty());
  // The button must not stay pressed once the parent has answered the notification.
  EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONPRESSED, 15, 0));
}

TEST_F(ToolBarFixture, HotTracksFlatButtonsAndDrawsThroughCustomDraw) {
  QtInjectMouse(tb, WM_MOUSEMOVE, Centre(tb, ItemRect(tb, 1)));
  Pump();
  EXPECT_EQ(SendMessageW(tb, TB_GETHOTITEM, 0, 0), 1);
  QtInjectMouse(tb, WM_MOUSEMOVE, Centre(tb, ItemRect(tb, 7)));  // disabled: not hot
  Pump();
  // Moving onto a disabled button does not merely leave the old hot item alone: it clears it.
  EXPECT_EQ(SendMessageW(tb, TB_GETHOTITEM, 0, 0), -1);
  // Makes button 0 hot and, just below, button 12 checked, so the states handed to the drawing
  // code are known in advance.
  QtInjectMouse(tb, WM_MOUSEMOVE, Centre(tb, ItemRect(tb, 0)));
  Pump();
  SendMessageW(tb, TB_CHECKBUTTON, 12, TRUE);

  // the parent asks for every item and paints button 12 itself
  struct Item {
    DWORD_PTR id;
    UINT state;
  };
  std::vector<Item> items;
  std::vector<DWORD> stages;
  RECT own = ItemRect(tb, 3);
  // Answers each drawing stage. What it returns for one stage decides which stages follow and
  // whether the control draws the item itself.
  Recorder::Get().handlers[parent] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* res) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != NM_CUSTOMDRAW) return false;
    auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(l);
    stages.push_back(cd->nmcd.dwDrawStage);
    // Asks for a call per item and one at the end. Without these flags the item stage and the
    // final stage would not be reported.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
      *res = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      items.push_back({cd->nmcd.dwItemSpec, cd->nmcd.uItemState});
      if (cd->nmcd.dwItemSpec == 12) {
        // The brush belongs to this handler and is deleted once the fill is done. The device
        // context is the control's and is left alone.
        HBRUSH br = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(cd->nmcd.hdc, &cd->nmcd.rc, br);
        DeleteObject(br);
        *res = CDRF_SKIPDEFAULT;
      } else {
        *res = CDRF_DODEFAULT;
      }
    } else {
      *res = 0;
    }
    return true;
  };
  // RDW_UPDATENOW paints before the call returns, so the lists are filled with one full pass.
  RedrawWindow(tb, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  ASSERT_EQ(items.size(), 7u);  // every button but the separator
  EXPECT_EQ(stages.front(), static_cast<DWORD>(CDDS_PREPAINT));
  EXPECT_EQ(stages.back(), static_cast<DWORD>(CDDS_POSTPAINT));
  // The separator is missing from items, so from index 2 on the list is one behind the bar:
  // items[2] is command 12 and items[6] is the disabled 16.
  EXPECT_EQ(items[0].id, 10u);
  EXPECT_TRUE(items[0].state & CDIS_HOT);
  EXPECT_TRUE(items[2].state & CDIS_CHECKED);
  EXPECT_TRUE(items[6].state & CDIS_DISABLED);
  // Button 11 was hot at the start of the test and must have lost that state by now.
  EXPECT_FALSE(items[1].state & (CDIS_HOT | CDIS_CHECKED | CDIS_DISABLED));
  // Still red in the middle, so the control did not draw its own picture over the parent's fill.
  EXPECT_EQ(ClientPixel(tb, (own.left + own.right) / 2, (own.top + own.bottom) / 2), RGB(255, 0, 0));

  QtInjectMouseLeave(tb);
  Pump();
  EXPECT_EQ(SendMessageW(tb, TB_GETHOTITEM, 0, 0), -1);
}

TEST_F(ToolBarFixture, SurvivesItsParentDestroyingItFromTheCommand) {
  // Both actions pull the ground from under the control while it is still inside its own
  // notification: one destroys the window, the other deletes the button just clicked. The control
  // has to check what is left when the call returns.
  Recorder::Get().handlers[parent] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (m == WM_COMMAND && LOWORD(w) == 10) DestroyWindow(tb);
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TBN_DROPDOWN) SendMessageW(tb, TB_DELETEBUTTON, 6, 0);
    return false;
  };
  ClickAt(tb, Centre(tb, ItemRect(tb, 6)));  // the drop-down deletes itself
  // Eight buttons less the deleted one. The bar is still usable, as the next click shows.
  EXPECT_EQ(SendMessageW(tb, TB_BUTTONCOUNT, 0, 0), 7);
  ClickAt(tb, Centre(tb, ItemRect(tb, 0)));
  EXPECT_FALSE(IsWindow(tb));
}

// ---- status bar ------------------------------------------------------------------------------------------

TEST(StatusBarCtrl, PartsTextsAndOwnerDraw) {
  WindowGuard guard;
  HWND parent = guard(MakeTop(40, 40, 400, 200));
  // Created with no size at all, since the bar works out its own place and height from the parent.
  HWND sb = MakeControl(parent, STATUSCLASSNAMEW, u"Ready", 0, 59393, 0, 0, 0, 0);
  RECT pr, sr;
  GetClientRect(parent, &pr);
  GetWindowRect(sb, &sr);
  // A RECT is two points in a row, so both corners are converted from screen to parent coordinates
  // in one call.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&sr), 2);
  // it sits at the bottom of its parent, full width
  EXPECT_EQ(sr.bottom, pr.bottom);
  EXPECT_EQ(sr.right - sr.left, pr.right);
  int h0 = sr.bottom - sr.top;
  EXPECT_GT(h0, 12);

  // These are right edges, not widths. -1 extends the last part to the right end of the bar.
  int edges[] = {100, 250, -1};
  EXPECT_TRUE(SendMessageW(sb, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int back[4] = {};
  // The array has room for four, and the answer is the real number of parts.
  EXPECT_EQ(SendMessageW(sb, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(back)), 3);
  EXPECT_EQ(back[1], 250);
  RECT r1{}, r2{};
  SendMessageW(sb, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1));
  SendMessageW(sb, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r2));
  // The part before ends at 100 and a gap of 2 pixels follows.
  EXPECT_EQ(r1.left, 102);
  EXPECT_EQ(r1.right, 250);
  EXPECT_EQ(r2.right, pr.right);

  // The part index and the drawing style share wParam, so 1 | SBT_POPOUT sets part 1 with a raised
  // look.
  SendMessageW(sb, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>(u"海证 3050.12\t+0.5%"));
  WCHAR buf[64] = {};
  LRESULT info = SendMessageW(sb, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(std::u16string(buf), u"海证 3050.12\t+0.5%");
  // Counted in UTF-16 units, tab included: 2 + 1 + 7 + 1 + 5 = 16. The drawing style comes back in
  // the high word.
  EXPECT_EQ(LOWORD(info), 16);
  EXPECT_EQ(HIWORD(info), SBT_POPOUT);

  // an owner-drawn part is drawn by the parent with its value
  std::vector<DRAWITEMSTRUCT> draws;
  Recorder::Get().handlers[parent] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* res) {
    if (m != WM_DRAWITEM) return false;
    // Copies the structure, because the pointer is good only while the message is being handled.
    draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
    *res = TRUE;
    return true;
  };
  SendMessageW(sb, SB_SETTEXT, 2 | SBT_OWNERDRAW, 0x1234);
  // For an owner-drawn part the parameter is a plain value and not a text. It is stored as given
  // and comes back unchanged.
  EXPECT_EQ(SendMessageW(sb, SB_GETTEXT, 2, 0), 0x1234);
  UpdateWindow(sb);
  Pump();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().itemID, 2u);
  EXPECT_EQ(draws.back().itemData, 0x1234u);
  EXPECT_EQ(draws.back().hwndItem, sb);

  // a minimum height takes effect at the next size
  SendMessageW(sb, SB_SETMINHEIGHT, 40, 0);
  SendMessageW(sb, WM_SIZE, 0, 0);
  GetWindowRect(sb, &sr);
  // The requested 40 plus 4 pixels around it.
  EXPECT_EQ(sr.bottom - sr.top, 44);

  // simple mode shows one part; bad parts are refused
  SendMessageW(sb, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageW(sb, SB_ISSIMPLE, 0, 0));
  SendMessageW(sb, SB_SIMPLE, FALSE, 0);
  // There are three parts, so 7 does not exist. The calls below also refuse no parts, more than
  // the limit of 256 and a null array.
  EXPECT_FALSE(SendMessageW(sb, SB_SETTEXT, 7, reinterpret_cast<LPARAM>(u"x")));
  EXPECT_FALSE(SendMessageW(sb, SB_GETRECT, 5, reinterpret_cast<LPARAM>(&r1)));
  EXPECT_FALSE(SendMessageW(sb, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
  EXPECT_FALSE(SendMessageW(sb, SB_SETPARTS, 300, reinterpret_cast<LPARAM>(edges)));
  EXPECT_FALSE(SendMessageW(sb, SB_SETPARTS, 2, 0));
}

TEST(StatusBarCtrl, SizeGripSizesTheTopLevelWindow) {
  WindowGuard guard;
  HWND parent = guard(MakeTop(40, 40, 400, 200));
  HWND sb = MakeControl(parent, STATUSCLASSNAMEW, u"", SBARS_SIZEGRIP, 59393, 0, 0, 0, 0);
  std::vector<WPARAM> sys;
  // Records the command and keeps it from the default handling, which would start an interactive
  // sizing loop and hold up the test.
  Recorder::Get().handlers[parent] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* res) {
    if (m != WM_SYSCOMMAND) return false;
    sys.push_back(w);
    *res = 0;
    return true;
  };
  RECT r;
  GetClientRect(sb, &r);
  ClickAt(sb, ScreenPoint(sb, r.right - 3, r.bottom - 3));
  ASSERT_EQ(sys.size(), 1u);
  // The low bits of the size command name the edge or corner being dragged, here the bottom right
  // one.
  EXPECT_EQ(sys[0], static_cast<WPARAM>(SC_SIZE + WMSZ_BOTTOMRIGHT));
  // A point near the left end lies outside the grip, so the count stays at one.
  ClickAt(sb, ScreenPoint(sb, 20, r.bottom / 2));
  EXPECT_EQ(sys.size(), 1u);
}

// ---- rebar ----------------------------------------------------------------------------------------------------

REBARBANDINFOW Band(HWND child, UINT minX, UINT minY, UINT cx, UINT style = 0, UINT id = 0) {
  REBARBANDINFOW b{};
  b.cbSize = sizeof(b);
  // The mask names the fields that are filled in. The control ignores the others, so a field added
  // here needs its flag too.
  b.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
  b.fStyle = style;
  b.hwndChild = child;
  b.cxMinChild = minX;
  b.cyMinChild = minY;
  b.cx = cx;
  b.wID = id;
  return b;
}

// Relative to the window that holds the child now. After a band is inserted that is the rebar and
// no longer the original parent.
RECT ChildRect(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(ReBarCtrl, BandsRowsAndDraggingTheGripper) {
  WindowGuard guard;
  HWND parent = guard(MakeTop(40, 40, 500, 200));
  HWND rb = MakeControl(parent, REBARCLASSNAMEW, u"", RBS_BANDBORDERS | CCS_NODIVIDER, 59396, 0, 0, 480, 10);
  HWND a = MakeChild(parent, 1, 0, 0, 10, 10), b = MakeChild(parent, 2, 0, 0, 10, 10),
       c = MakeChild(parent, 3, 0, 0, 10, 10);
  // The first two bands share a row. The third starts a new one through RBBS_BREAK and has no
  // gripper.
  REBARBANDINFOW ba = Band(a, 50, 24, 200, 0, 101), bb = Band(b, 60, 30, 100, 0, 102),
                 bc = Band(c, 40, 20, 0, RBBS_BREAK | RBBS_NOGRIPPER, 103);
  // An index of -1 appends, so the bands get the indices 0, 1 and 2 in this order.
  ASSERT_TRUE(SendMessageW(rb, RB_INSERTBAND, -1, reinterpret_cast<LPARAM>(&ba)));
  ASSERT_TRUE(SendMessageW(rb, RB_INSERTBAND, -1, reinterpret_cast<LPARAM>(&bb)));
  ASSERT_TRUE(SendMessageW(rb, RB_INSERTBAND, -1, reinterpret_cast<LPARAM>(&bc)));
  Pump();
  // Inserting the band has moved the child window into the rebar.
  EXPECT_EQ(GetParent(a), rb);
  EXPECT_EQ(SendMessageW(rb, RB_GETBANDCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(rb, RB_GETROWCOUNT, 0, 0), 2);
  // The row is as high as its tallest child: 30, not 24.
  EXPECT_EQ(SendMessageW(rb, RB_GETROWHEIGHT, 0, 0), 30);
  // Two rows with a gap of 2 pixels between them.
  EXPECT_EQ(SendMessageW(rb, RB_GETBARHEIGHT, 0, 0), 30 + 2 + 20);
  RECT wr;
  GetWindowRect(rb, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 52);  // the control follows its rows
  EXPECT_EQ(SendMessageW(rb, RB_IDTOINDEX, 102, 0), 1);

  // the first band keeps its width, the last of a row takes the rest
  RECT r0{}, r1{}, r2{};
  SendMessageW(rb, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&r0));
  SendMessageW(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1));
  SendMessageW(rb, RB_GETRECT, 2, reinterpret_cast<LPARAM>(&r2));
  EXPECT_EQ(r0.right - r0.left, 200);
  // This band asked for 100 pixels but is the last of its row, so it stretches to the end of the
  // 480-pixel bar.
  EXPECT_EQ(r1.right, 480);
  EXPECT_EQ(r2.top, 32);
  EXPECT_EQ(ChildRect(a).left, 8);  // after the gripper
  EXPECT_EQ(ChildRect(a).top, 3);   // centred in the 30-pixel row
  // Without a gripper just the margin of 2 pixels lies before the child.
  EXPECT_EQ(ChildRect(c).left, 2);

  // dragging band 1's gripper narrows band 0, down to its minimum
  POINT grip = ScreenPoint(rb, r1.left + 3, r1.top + 10);
  // Three pixels into band 1 is inside the 8 pixels that its gripper takes.
  QtInjectMouse(rb, WM_LBUTTONDOWN, grip);
  // The band's edge follows the mouse, so 50 pixels to the left turn 200 into 150.
  QtInjectMouse(rb, WM_MOUSEMOVE, POINT{grip.x - 50, grip.y});
  Pump();
  SendMessageW(rb, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&r0));
  EXPECT_EQ(r0.right - r0.left, 150);
  // Far more than the band can give, so the width stops at the limit: 8 for the gripper and 50 for
  // the child's minimum.
  QtInjectMouse(rb, WM_MOUSEMOVE, POINT{grip.x - 400, grip.y});
  QtInjectMouse(rb, WM_LBUTTONUP, POINT{grip.x - 400, grip.y});
  Pump();
  SendMessageW(rb, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&r0));
  EXPECT_EQ(r0.right - r0.left, 8 + 50);

  SendMessageW(rb, RB_MAXIMIZEBAND, 0, FALSE);
  SendMessageW(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1));
  // Maximizing band 0 squeezes its neighbour to the minimum by the same rule: 8 + 60.
  EXPECT_EQ(r1.right - r1.left, 8 + 60);

  // hiding the second row's band shrinks the bar and tells the parent
  int heightChanges = 0;
  // Counts and returns false, so the notification still gets its usual handling.
  Recorder::Get().handlers[parent] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == RBN_HEIGHTCHANGE) ++heightChanges;
    return false;
  };
  EXPECT_TRUE(SendMessageW(rb, RB_SHOWBAND, 2, FALSE));
  // Hiding a band hides the child window in it as well.
  EXPECT_FALSE(IsWindowVisible(c));
  // The gap goes together with the row, so the height is 30 and not 32.
  EXPECT_EQ(SendMessageW(rb, RB_GETBARHEIGHT, 0, 0), 30);
  EXPECT_EQ(heightChanges, 1);

  // band information round trip; bad sizes and indices are refused
  REBARBANDINFOW q{};
  q.cbSize = sizeof(q);
  q.fMask = RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_CHILD;
  EXPECT_TRUE(SendMessageW(rb, RB_GETBANDINFO, 1, reinterpret_cast<LPARAM>(&q)));
  EXPECT_EQ(q.cyMinChild, 30u);
  EXPECT_EQ(q.wID, 102u);
  EXPECT_EQ(q.hwndChild, b);
  // Too small for the structure, so the control must refuse to write into it.
  q.cbSize = 8;
  EXPECT_FALSE(SendMessageW(rb, RB_GETBANDINFO, 1, reinterpret_cast<LPARAM>(&q)));
  EXPECT_FALSE(SendMessageW(rb, RB_INSERTBAND, 0, 0));
  EXPECT_FALSE(SendMessageW(rb, RB_DELETEBAND, 9, 0));
  EXPECT_TRUE(SendMessageW(rb, RB_DELETEBAND, 0, 0));
  // The hidden band still counts, so deleting one of three leaves two.
  EXPECT_EQ(SendMessageW(rb, RB_GETBANDCOUNT, 0, 0), 2);
}

}  // namespace
