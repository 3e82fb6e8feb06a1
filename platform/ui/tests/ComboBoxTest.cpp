// Combo boxes on a real window: the drop-down list opened with F4 and
// Alt+Down, chosen with arrows and Enter or with the mouse, closed by a click
// outside; an edit combo box with its edit notices and the list following
// the text; simple combo boxes; owner-drawn items through the parent with the
// combo box's id and handle and through a class-library subclass; and
// requests with bad indexes.
#include "AfxCtrl.h"
#include "AfxWin.h"
#include "Clock.h"
#include "ControlTestSupport.h"

#include <filesystem>

using namespace ctltest;

namespace {

// Tests name these items by index: 0 is 日线, 2 is 月线, 3 is 季线 and 5, the last, is 分时. A new or
// moved entry shifts the numbers and texts they expect.
const char16_t* const kPeriods[] = {u"日线", u"周线", u"月线", u"季线", u"年线", u"分时"};

struct ComboFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  void SetUp() override {
    // Moves the test clock on, so that the first click here is not taken as the second half of a
    // double click.
    qtclock::Advance(2000);
    top = guard(MakeTop(70, 70, 360, 320));
    Pump();
  }
  // For a drop-down style, cy covers the field and the dropped list together; a simple combo box
  // keeps it as its window height. Pass fill as false when the test adds its own items.
  HWND Make(DWORD style, int id = 10, int cy = 150, bool fill = true) {
    HWND cb = MakeControl(top, WC_COMBOBOX, u"", style | WS_VSCROLL | WS_TABSTOP, id, 20, 20, 160, cy);
    if (fill)
      for (auto* s : kPeriods) SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    Pump();
    // Cleared last, so that notices from creating and filling the box do not show up in the lists
    // a test compares.
    Recorder::Get().Clear();
    return cb;
  }
  COMBOBOXINFO Info(HWND cb) {
    // The first member, cbSize, has to hold the structure's size or the call is refused; the rest
    // start as zero. If the call fails, the test is marked failed but goes on with null handles.
    COMBOBOXINFO ci{sizeof(ci)};
    EXPECT_TRUE(GetComboBoxInfo(cb, &ci));
    return ci;
  }
  std::u16string Text(HWND h) {
    WCHAR buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
  }
  POINT ItemPoint(HWND list, int i) {
    RECT r;
    SendMessageW(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    // The item rectangle is in the list's client coordinates, while injected mouse input takes
    // screen points. The middle of the row keeps the point clear of the neighbouring items.
    return ScreenPoint(list, r.left + 30, (r.top + r.bottom) / 2);
  }
  // The key is handed to the top window, so the control under test must hold the focus before this
  // is called.
  void Press(UINT vk) {
    Key(top, vk);
    Pump();
  }
};

}  // namespace

// One combo box goes through every round, and each round starts from the state the last one left.
// The choice of index 2 made with Enter is what the two cancelled rounds must come back to.
TEST_F(ComboFixture, F4ArrowsAndEnterChooseThenAClickOutsideCancels) {
  HWND cb = Make(CBS_DROPDOWNLIST);
  SendMessageW(cb, CB_SETCURSEL, 0, 0);
  SetFocus(cb);
  Pump();
  // Drops the focus notice, so that the comparisons below start with CBN_DROPDOWN.
  Recorder::Get().Clear();
  // the field keeps its own height; the rest is the dropped list's
  RECT wr;
  GetWindowRect(cb, &wr);
  // The box was made 150 high, yet its window is only as tall as the field.
  EXPECT_LT(wr.bottom - wr.top, 30);
  Press(VK_F4);
  COMBOBOXINFO ci = Info(cb);
  ASSERT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(IsWindowVisible(ci.hwndList));
  EXPECT_EQ(GetAncestor(ci.hwndList, GA_ROOT), ci.hwndList);  // a pop-up of its own
  EXPECT_EQ(GetActiveWindow(), top);                          // that leaves the window active
  EXPECT_EQ(GetFocus(), cb);
  RECT lr;
  GetWindowRect(ci.hwndList, &lr);
  EXPECT_EQ(lr.top, wr.bottom);
  EXPECT_EQ(lr.left, wr.left);
  EXPECT_EQ(ci.stateButton, static_cast<DWORD>(STATE_SYSTEM_PRESSED));
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DROPDOWN}));
  Press(VK_DOWN);
  Press(VK_DOWN);
  // While the list is down, CB_GETCURSEL answers with the highlight: from 0, two Downs give 2. No
  // CBN_SELCHANGE has been sent by then, as the next line checks.
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);  // the highlight moved, nothing chosen yet
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DROPDOWN}));
  RedrawWindow(ci.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(QtSaveWindowImage(ci.hwndList, (std::filesystem::current_path() / "combo_dropped.png").u16string().c_str()));
  Press(VK_RETURN);
  // The log was not cleared since F4, so it still starts with CBN_DROPDOWN. The order matters to a
  // parent: the choice is confirmed, the list closes, and only then does the change arrive.
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(ci.hwndList));
  EXPECT_EQ(Text(cb), u"月线");
  // A capture left behind would keep sending mouse input to the combo box after its list is gone.
  EXPECT_EQ(GetCapture(), nullptr);

  // Alt+Down opens it; a click outside closes it without a choice and goes nowhere else
  Recorder::Get().Clear();
  Chord(top, VK_MENU, VK_DOWN);
  Pump();
  ASSERT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  Press(VK_DOWN);
  EXPECT_EQ(Text(cb), u"季线");  // the field follows the highlight
  POINT outside = ScreenPoint(top, 300, 250);
  QtInjectMouse(top, WM_MOUSEMOVE, outside);
  QtInjectMouse(top, WM_LBUTTONDOWN, outside);
  QtInjectMouse(top, WM_LBUTTONUP, outside);
  Pump();
  EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // The highlight had reached 3, and cancelling puts back 2, the index held when the list opened,
  // together with its text.
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Text(cb), u"月线");
  // The click landed over the top window, but it was used up by closing the list and never reached
  // that window as a button press.
  EXPECT_EQ(Recorder::Get().Count(top, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(GetCapture(), nullptr);

  // Escape cancels too; a closed list moves with the arrows and tells at once
  Recorder::Get().Clear();
  Press(VK_F4);
  // Moves the highlight from 2 to 1; Escape then has to bring back 2.
  Press(VK_UP);
  Press(VK_ESCAPE);
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
  Recorder::Get().Clear();
  // Three keys give two notices: Down goes from 2 to 3, the first End from 3 to 5, and the second
  // End changes nothing, so it sends none.
  Press(VK_DOWN);
  Press(VK_END);
  Press(VK_END);
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 5);
  // a typed letter picks the item
  SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Kilo"));
  // The item was added as "Kilo" and the key is a small k, so the search takes no account of case.
  Type(top, u"k");
  Pump();
  EXPECT_EQ(Text(cb), u"Kilo");
}

TEST_F(ComboFixture, TheMouseDropsFollowsAndChooses) {
  HWND cb = Make(CBS_DROPDOWNLIST);
  HWND list = Info(cb).hwndList;
  // The point lies in the field, left of the drop-down button: in this style a click on the field
  // opens the list too.
  Click(cb, 60, 8);
  Pump();
  ASSERT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetFocus(), cb);
  // the highlight follows the pointer without a press
  QtInjectMouse(list, WM_MOUSEMOVE, ItemPoint(list, 3));
  Pump();
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 3);
  QtInjectMouse(list, WM_MOUSEMOVE, ItemPoint(list, 4));
  QtInjectMouse(list, WM_LBUTTONDOWN, ItemPoint(list, 4));
  QtInjectMouse(list, WM_LBUTTONUP, ItemPoint(list, 4));
  Pump();
  EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 4);
  // The click also brought the focus, hence CBN_SETFOCUS first. The highlight went through 3 and
  // 4, but a single CBN_SELCHANGE is sent, after the list has closed.
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  // a click on the combo box while dropped closes it
  Recorder::Get().Clear();
  qtclock::Advance(2000);
  Click(cb, 60, 8);
  Pump();
  ASSERT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  // Without this step the second click would follow the first at once and could count as a double
  // click.
  qtclock::Advance(2000);
  Click(cb, 60, 8);
  Pump();
  EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // losing the focus closes it too
  HWND other = MakeControl(top, WC_BUTTON, u"OK", BS_PUSHBUTTON, 11, 220, 20, 80, 24);
  SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  // Cleared after the list is open, so only the notices caused by the focus change are compared.
  // The list is cancelled and closed before CBN_KILLFOCUS is sent.
  Recorder::Get().Clear();
  SetFocus(other);
  Pump();
  EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

TEST_F(ComboFixture, AnEditComboReportsItsEditAndOpensOnTheItemItNames) {
  HWND cb = Make(CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL, 10, 150, false);
  // Sorted, these become alpha Metals 0, Bravo Foods 1, Charlie Tech 2 and Delta Ports 3; the
  // indexes below rest on that. By plain character codes the small "a" would come last.
  for (auto* s : {u"Charlie Tech", u"alpha Metals", u"Bravo Foods", u"Delta Ports"})
    SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  WCHAR buf[64] = {};
  SendMessageW(cb, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(std::u16string(buf), u"alpha Metals");  // sorted without regard to case
  COMBOBOXINFO ci = Info(cb);
  ASSERT_NE(ci.hwndItem, cb);
  EXPECT_EQ(GetDlgCtrlID(ci.hwndItem), 1001);
  SetFocus(cb);
  // The combo box passes the focus on to its edit child, so typed keys arrive there while the
  // notices still carry the combo box's id, 10.
  EXPECT_EQ(GetFocus(), ci.hwndItem);
  Pump();
  Recorder::Get().Clear();
  Type(top, u"br");
  Pump();
  EXPECT_EQ(Text(cb), u"br");
  // Each typed character gives one pair, CBN_EDITUPDATE before CBN_EDITCHANGE; two characters give
  // two pairs.
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(SendMessageW(cb, CB_GETEDITSEL, 0, 0), MAKELRESULT(2, 2));
  Recorder::Get().Clear();
  Press(VK_F4);
  // Opening the list looks up the typed "br" as the start of an item and highlights index 1. Down
  // then moves to 2, and Enter writes the full text of that item into the edit.
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);  // "Bravo Foods"
  // Enter belongs to the dropped list, not to the dialog
  EXPECT_TRUE(SendMessageW(ci.hwndItem, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(Text(cb), u"Charlie Tech");
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_FALSE(SendMessageW(ci.hwndItem, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS);
  // the program's texts are no edit changes; the limit holds for typing
  Recorder::Get().Clear();
  SetWindowTextW(cb, u"Echo");
  SendMessageW(cb, CB_SETCURSEL, 3, 0);
  EXPECT_EQ(Text(cb), u"Delta Ports");
  EXPECT_TRUE(Codes(top, 10).empty());
  SendMessageW(cb, CB_LIMITTEXT, 12, 0);
  // Puts the caret at the end with nothing selected, so typing adds to the text instead of
  // replacing it. "Delta Ports" has 11 characters and the limit is 12: the x fits, y and z are
  // refused.
  SendMessageW(cb, CB_SETEDITSEL, 0, MAKELPARAM(-1, -1));
  Type(top, u"xyz");
  Pump();
  EXPECT_EQ(Text(cb), u"Delta Portsx");
  EXPECT_EQ(SendMessageW(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, 5)), TRUE);
  // Both start at 9, a value the answer does not use, so a call that wrote nothing would be
  // noticed.
  DWORD s = 9, e = 9;
  SendMessageW(cb, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, 5u);
}

TEST_F(ComboFixture, ASimpleComboShowsItsListAndReportsClicksAndDoubleClicks) {
  HWND cb = Make(CBS_SIMPLE, 10, 140);
  COMBOBOXINFO ci = Info(cb);
  EXPECT_EQ(ci.stateButton, static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
  ASSERT_TRUE(IsWindowVisible(ci.hwndList));
  EXPECT_EQ(GetParent(ci.hwndList), cb);
  RECT wr;
  GetWindowRect(cb, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 140);
  qtclock::Advance(2000);
  RECT r;
  SendMessageW(ci.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  Click(ci.hwndList, 30, (r.top + r.bottom) / 2);
  Pump();
  EXPECT_EQ(Text(cb), u"月线");
  EXPECT_EQ(GetFocus(), ci.hwndItem);  // the list never keeps the focus
  std::vector<int> codes = Codes(top, 10);
  // The first click may also report the focus arriving, so only the last two codes are compared.
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}));
  Recorder::Get().Clear();
  POINT p = ScreenPoint(ci.hwndList, 30, (r.top + r.bottom) / 2);
  // The clock has not moved since the click at the same point, so this press makes a double click.
  // The item was already selected, and CBN_DBLCLK comes alone.
  QtInjectMouse(ci.hwndList, WM_LBUTTONDOWN, p);
  QtInjectMouse(ci.hwndList, WM_LBUTTONUP, p);
  Pump();
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_DBLCLK}));
  // the arrows in the edit move the selection
  Recorder::Get().Clear();
  Press(VK_DOWN);
  EXPECT_EQ(Text(cb), u"季线");
  // A simple combo box sends CBN_SELENDOK before the change even for an arrow key; the closed
  // drop-down list sent CBN_SELCHANGE alone.
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}));
}

TEST_F(ComboFixture, OwnerDrawnItemsGoThroughTheParentAsTheComboBoxs) {
  // These hold copies, because the structures a message points to are good only while it is being
  // handled.
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<DELETEITEMSTRUCT> deleted;
  std::vector<COMPAREITEMSTRUCT> compared;
  // The handler has to be in place before the combo box is made, since WM_MEASUREITEM is sent
  // during creation. Returning true marks the message as answered with *res; false leaves it to
  // the usual handling.
  Recorder::Get().handlers[top] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* res) {
    switch (m) {
      case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        measured.push_back(*mis);
        // An itemID of -1 asks for the height of the field, here 22; list items get 18. Two
        // different heights show which answer was used where.
        mis->itemHeight = mis->itemID == static_cast<UINT>(-1) ? 22 : 18;
        *res = TRUE;
        return true;
      }
      case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        drawn.push_back(*dis);
        // The item's data sets the shade of green: 1 gives 40, 2 gives 80 and 3 gives 120. The
        // pixel check further down depends on this.
        HBRUSH b = CreateSolidBrush(RGB(0, static_cast<BYTE>(dis->itemData * 40), 0));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
        *res = TRUE;
        return true;
      }
      // Without CBS_HASSTRINGS the box holds bare values it cannot order itself, so CBS_SORT asks
      // the parent: negative, zero or positive, as the first item belongs before, level with or
      // after the second.
      case WM_COMPAREITEM: {
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
        compared.push_back(*cis);
        *res = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
        return true;
      }
      case WM_DELETEITEM:
        deleted.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(l));
        *res = TRUE;
        return true;
      default:
        return false;
    }
  };
  HWND cb = MakeControl(top, WC_COMBOBOX, u"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL, 12, 20,
                        20, 160, 200);
  ASSERT_GE(measured.size(), 2u);
  for (auto& m : measured) {
    EXPECT_EQ(m.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(m.CtlID, 12u);
  }
  EXPECT_EQ(measured[0].itemID, static_cast<UINT>(-1));  // the field first
  RECT wr;
  GetWindowRect(cb, &wr);
  // The field height the parent gave, plus 6 for the frame around it: 28 in all.
  EXPECT_EQ(wr.bottom - wr.top, 22 + 6);
  // The values take the place of string pointers and become the item data. Added as 3, 1, 2, they
  // are sorted to 1, 2, 3, so index 0 holds 1 and index 2 holds 3.
  for (ULONG_PTR v : {3u, 1u, 2u}) SendMessageW(cb, CB_ADDSTRING, 0, static_cast<LPARAM>(v));
  ASSERT_FALSE(compared.empty());
  EXPECT_EQ(compared[0].hwndItem, cb);
  EXPECT_EQ(compared[0].CtlID, 12u);
  EXPECT_EQ(SendMessageW(cb, CB_GETITEMDATA, 0, 0), 1);
  EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0), 18);
  EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 22);
  SendMessageW(cb, CB_SETCURSEL, 2, 0);
  SetFocus(cb);
  Pump();
  drawn.clear();
  RedrawWindow(cb, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_FALSE(drawn.empty());
  // A reference into drawn: it must not be used after the vector is cleared below.
  const DRAWITEMSTRUCT& field = drawn.back();
  EXPECT_EQ(field.hwndItem, cb);
  EXPECT_EQ(field.CtlID, 12u);
  EXPECT_EQ(field.itemID, 2u);
  EXPECT_EQ(field.itemData, 3u);
  EXPECT_EQ(field.itemState & (ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS),
            static_cast<UINT>(ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS));
  drawn.clear();
  SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = Info(cb).hwndList;
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  int items = 0;
  for (auto& dis : drawn) {
    EXPECT_EQ(dis.hwndItem, cb);
    EXPECT_EQ(dis.CtlID, 12u);
    // The field may be redrawn while the list is down, so draws marked ODS_COMBOBOXEDIT are left
    // out. A count of three then means each item was drawn, with index 2 alone shown as selected.
    if (!(dis.itemState & ODS_COMBOBOXEDIT)) {
      ++items;
      EXPECT_EQ(dis.rcItem.bottom - dis.rcItem.top, 18);
      EXPECT_EQ((dis.itemState & ODS_SELECTED) != 0, dis.itemID == 2u);
    }
  }
  EXPECT_EQ(items, 3);
  // Rows are 18 high, so y = 27 is the middle of the second row. Its data is 2, which gives green
  // 80.
  EXPECT_EQ(ClientPixel(list, 40, 18 + 9), RGB(0, 80, 0));
  SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
  DestroyWindow(cb);
  // Destroying the box announces each item's deletion to the parent, with the combo box's handle
  // and id and not those of the inner list.
  ASSERT_EQ(deleted.size(), 3u);
  for (auto& del : deleted) {
    EXPECT_EQ(del.hwndItem, cb);
    EXPECT_EQ(del.CtlID, 12u);
  }
  EXPECT_FALSE(IsWindow(list));
}

TEST_F(ComboFixture, BadIndexesAnswerCbErrAndChangeNothing) {
  HWND cb = Make(CBS_DROPDOWNLIST);
  // A known selection, so that a refused request that still moved it would be seen afterwards.
  SendMessageW(cb, CB_SETCURSEL, 1, 0);
  WCHAR buf[32] = {};
  // With six items the valid indexes are 0 to 5, so 6 is the first one past the end. The edit
  // selection requests fail because a drop-down list has no edit, and the rows with a zero LPARAM
  // lack the text or rectangle they need.
  struct Case {
    UINT msg;
    WPARAM w;
    LPARAM l;
  } cases[] = {
      {CB_SETCURSEL, 6, 0},          {CB_SETCURSEL, static_cast<WPARAM>(-7), 0},
      {CB_DELETESTRING, 6, 0},       {CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(buf)},
      {CB_GETLBTEXTLEN, 9, 0},       {CB_GETITEMDATA, 9, 0},
      {CB_SETITEMDATA, 9, 5},        {CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")},
      {CB_ADDSTRING, 0, 0},          {CB_INSERTSTRING, 0, 0},
      {CB_FINDSTRING, 0, 0},         {CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"none")},
      {CB_GETEDITSEL, 0, 0},         {CB_SETEDITSEL, 0, 0},
      {CB_GETDROPPEDCONTROLRECT, 0, 0}, {CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0},
      {CB_SETDROPPEDWIDTH, static_cast<WPARAM>(-3), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SendMessageW(cb, c.msg, c.w, c.l), CB_ERR) << std::hex << c.msg;
  EXPECT_EQ(SendMessageW(cb, CB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageW(cb, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"no such item")), CB_ERR);
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
  COMBOBOXINFO wrong{};
  wrong.cbSize = 4;
  EXPECT_FALSE(GetComboBoxInfo(cb, &wrong));
  EXPECT_FALSE(GetComboBoxInfo(cb, nullptr));
  // the drop-down's measures
  RECT dr{};
  ASSERT_TRUE(SendMessageW(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dr)));
  RECT wr;
  GetWindowRect(cb, &wr);
  EXPECT_EQ(dr.top, wr.top);
  // The dropped rectangle starts at the top of the field and spans the full 150 given at creation,
  // even while the list is closed.
  EXPECT_EQ(dr.bottom, wr.top + 150);
  EXPECT_EQ(SendMessageW(cb, CB_SETDROPPEDWIDTH, 240, 0), 240);
  EXPECT_EQ(SendMessageW(cb, CB_GETDROPPEDWIDTH, 0, 0), 240);
  SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
  RECT lr;
  GetWindowRect(Info(cb).hwndList, &lr);
  EXPECT_EQ(lr.right - lr.left, 240);
  // An upper bound only: the list gets at most what the field leaves of the 150.
  EXPECT_LE(lr.bottom - lr.top, 150 - (wr.bottom - wr.top));
  // Sent while the list is down: it removes the items, the selection and the text in the field
  // together.
  SendMessageW(cb, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageW(cb, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(cb), u"");
}

namespace {

// Counts the calls that come back to the control itself. Messages for owner-drawn items go to the
// parent window, and the class library hands them on to these overrides.
class CSwatchCombo : public CComboBox {
 public:
  int measured = 0, drawn = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++measured;
    mis->itemHeight = 20;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++drawn;
    ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
};

}  // namespace

TEST(AfxComboBox, OwnerDrawnSubclassDrawsItsFieldAndMeasuresItsItems) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1), nullptr);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, cls, u"Combo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 240, nullptr, nullptr));
  CSwatchCombo combo;
  // CBS_OWNERDRAWVARIABLE has every added item measured on its own, and CBS_HASSTRINGS keeps the
  // texts, so GetLBText can return them.
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                           CRect(10, 10, 210, 150), &frame, 71));
  combo.AddString(u"Black");
  combo.AddString(u"Blacker");
  EXPECT_GE(combo.measured, 3);  // the field and each item
  EXPECT_EQ(combo.GetItemHeight(1), 20);
  CString s;
  combo.GetLBText(1, s);
  EXPECT_EQ(s, CString(u"Blacker"));
  // Gives the field an item to draw; the black pixel checked below comes from DrawItem filling it.
  combo.SetCurSel(0);
  frame.UpdateWindow();
  Pump();
  EXPECT_GE(combo.drawn, 1);
  EXPECT_EQ(ClientPixel(combo.m_hWnd, 20, 10), RGB(0, 0, 0));
  // Takes the child combo box's window down too, while both C++ objects still exist to receive the
  // closing messages.
  frame.DestroyWindow();
}
