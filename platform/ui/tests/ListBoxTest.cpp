// List boxes on a real window: extended selection by Shift and Ctrl
// clicks, bad indexes, sorting and searching, owner-drawn items through the
// parent and through a class-library subclass, keys, the wheel and double
// clicks.
#include "AfxWin.h"
#include "Clock.h"
#include "ControlTestSupport.h"

using namespace ctltest;

namespace {

struct ListFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  void SetUp() override {
    // Moves the clock on so that a click of an earlier test cannot pair with the first one here
    // into a double click.
    qtclock::Advance(2000);
    top = guard(MakeTop(70, 70, 360, 320));
    Pump();
  }
  HWND Make(DWORD style, int id = 20, int rows = 10) {
    HWND lb = MakeControl(top, WC_LISTBOX, u"", style | WS_VSCROLL, id, 10, 10, 200, 150, WS_EX_CLIENTEDGE);
    for (int i = 0; i < rows; ++i) {
      // Labels run from "Item A" with one letter per row, so 26 rows end at "Item Z".
      std::u16string s = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
      SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    Pump();
    // Drops what was recorded while the box was made and filled, so Codes later reports only what
    // the test itself causes.
    Recorder::Get().Clear();
    return lb;
  }
  // Gives a point in the box's client coordinates. The rectangle depends on the scroll position,
  // so the point must be fetched again after scrolling.
  POINT Row(HWND lb, int i) {
    RECT r;
    SendMessageW(lb, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 20, (r.top + r.bottom) / 2};
  }
  // Makes a single click with an optional modifier key. The key goes down before the click and up
  // after it, so it is held for the whole click and does not leak into the next one.
  void ClickRow(HWND lb, int i, UINT mod = 0) {
    // Two calls in a row would otherwise be close enough in time to count as a double click.
    qtclock::Advance(2000);
    if (mod) QtInjectKey(top, mod, TRUE);
    POINT p = Row(lb, i);
    Click(lb, p.x, p.y);
    if (mod) QtInjectKey(top, mod, FALSE);
    Pump();
  }
  // A single-selection box answers LB_GETSELCOUNT with LB_ERR, which is -1; it is raised to 0 and
  // gives an empty vector.
  std::vector<int> Selected(HWND lb) {
    int n = static_cast<int>(SendMessageW(lb, LB_GETSELCOUNT, 0, 0));
    std::vector<int> out(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) SendMessageW(lb, LB_GETSELITEMS, n, reinterpret_cast<LPARAM>(out.data()));
    return out;
  }
};

}  // namespace

TEST_F(ListFixture, ExtendedSelectionGrowsWithShiftClickAndTogglesWithCtrlClick) {
  HWND lb = Make(LBS_EXTENDEDSEL | LBS_NOTIFY);
  ClickRow(lb, 2);
  EXPECT_EQ(Selected(lb), std::vector<int>{2});
  ClickRow(lb, 5, VK_SHIFT);
  EXPECT_EQ(Selected(lb), (std::vector<int>{2, 3, 4, 5}));
  // Ctrl changes only the clicked row and also moves the anchor there.
  ClickRow(lb, 7, VK_CONTROL);
  EXPECT_EQ(Selected(lb), (std::vector<int>{2, 3, 4, 5, 7}));
  // Row 3 is switched off yet still becomes the anchor, from which the next Shift click extends.
  ClickRow(lb, 3, VK_CONTROL);
  EXPECT_EQ(Selected(lb), (std::vector<int>{2, 4, 5, 7}));
  ClickRow(lb, 1, VK_SHIFT);  // from the last anchor (3) to 1, the rest cleared
  EXPECT_EQ(Selected(lb), (std::vector<int>{1, 2, 3}));
  // The caret follows the clicked end of the range, while the anchor stays at 3.
  EXPECT_EQ(SendMessageW(lb, LB_GETCARETINDEX, 0, 0), 1);
  // The first click brings the focus, and each of the five clicks sends one LBN_SELCHANGE.
  EXPECT_EQ(Codes(top, 20), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE,
                                              LBN_SELCHANGE, LBN_SELCHANGE}));
  // the program's selection changes send nothing
  Recorder::Get().Clear();
  // An index of -1 addresses all the rows at once.
  SendMessageW(lb, LB_SETSEL, TRUE, -1);
  EXPECT_EQ(SendMessageW(lb, LB_GETSELCOUNT, 0, 0), 10);
  EXPECT_TRUE(Codes(top, 20).empty());
}

TEST_F(ListFixture, BadIndexesAnswerLbErrAndChangeNothing) {
  // With three rows the valid indexes are 0 to 2, so 3 is the first one out of range.
  HWND lb = Make(LBS_NOTIFY, 21, 3);
  SendMessageW(lb, LB_SETCURSEL, 1, 0);
  WCHAR buf[32];
  RECT r;
  struct Case {
    UINT msg;
    WPARAM w;
    LPARAM l;
  } cases[] = {
      {LB_SETCURSEL, 3, 0},       {LB_DELETESTRING, 3, 0},   {LB_GETTEXT, 7, reinterpret_cast<LPARAM>(buf)},
      {LB_GETTEXTLEN, static_cast<WPARAM>(-2), 0}, {LB_GETITEMDATA, 3, 0}, {LB_SETITEMDATA, 9, 5},
      {LB_GETSEL, 3, 0},          {LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")},
      {LB_ADDSTRING, 0, 0},       // no text
      {LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r)}, {LB_SETSEL, TRUE, 1},  // not a multiple-selection box
      {LB_GETSELCOUNT, 0, 0},     {LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(u"zz")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(lb, c.msg, c.w, c.l), LB_ERR) << std::hex << c.msg;
    // Count and selection are checked after each message, so a change shows up with the case that
    // made it.
    EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 1);
  }
  EXPECT_TRUE(Codes(top, 21).empty());
}

TEST_F(ListFixture, SortedBoxesKeepOrderAndSearchByPrefixOrWhole) {
  HWND lb = Make(LBS_SORT, 22, 0);
  // Added out of order and in mixed case. Sorting ignores case, and "Alpha" comes before "alpha
  // two" because it is a prefix of it.
  for (LPCWSTR s : {u"delta", u"Alpha", u"charlie", u"bravo", u"alpha two"})
    SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  std::vector<std::u16string> order;
  for (int i = 0; i < 5; ++i) {
    WCHAR buf[32];
    SendMessageW(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    order.push_back(buf);
  }
  EXPECT_EQ(order, (std::vector<std::u16string>{u"Alpha", u"alpha two", u"bravo", u"charlie", u"delta"}));
  struct Case {
    UINT msg;
    // The search starts at the row after this one, so -1 starts at the top. After 1, "alp" passes
    // rows 2 to 4 and wraps round to 0.
    int after;
    LPCWSTR key;
    int want;
  } cases[] = {
      {LB_FINDSTRING, -1, u"ALP", 0}, {LB_FINDSTRING, 0, u"alp", 1}, {LB_FINDSTRING, 1, u"alp", 0},  // wraps
      {LB_FINDSTRINGEXACT, -1, u"ALPHA", 0}, {LB_FINDSTRINGEXACT, -1, u"alp", LB_ERR},
      {LB_SELECTSTRING, -1, u"ch", 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageW(lb, c.msg, static_cast<WPARAM>(c.after), reinterpret_cast<LPARAM>(c.key)), c.want) << c.msg << " " << c.after;
  // Only LB_SELECTSTRING moves the selection, here to "charlie"; the find messages just report an
  // index.
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 3);
}

TEST_F(ListFixture, OwnerDrawnItemsAreMeasuredDrawnAndDeletedThroughTheParent) {
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<DELETEITEMSTRUCT> deletes;
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  // Set before the parent and the box are made, because a fixed-height box asks for its item
  // height while it is being created. The lambda holds the vectors and the brush by reference, so
  // they must outlive the parent window.
  Recorder::Get().next = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_LISTBOX));
      mis->itemHeight = 22;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      // The structure is valid only during the message, so a copy is kept. Its hDC must not be
      // used later.
      draws.push_back(*dis);
      // Only the selected item is filled, so a green pixel proves that the state arrived and that
      // the drawing reached the window.
      if (dis->itemState & ODS_SELECTED) FillRect(dis->hDC, &dis->rcItem, green);
      *r = TRUE;
      return true;
    }
    if (m == WM_DELETEITEM) {
      deletes.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(l));
      return true;
    }
    return false;
  };
  HWND parent = guard(MakeTop(100, 100, 300, 240));
  Pump();
  HWND lb = MakeControl(parent, WC_LISTBOX, u"", LBS_OWNERDRAWFIXED | LBS_NOTIFY, 23, 10, 10, 200, 150);
  // Without LBS_HASSTRINGS the box does not read the parameter as text; it stores the value itself
  // as the item's data.
  for (ULONG_PTR v : {1001u, 1002u, 1003u}) SendMessageW(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(v));
  EXPECT_EQ(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0), 22);
  EXPECT_EQ(SendMessageW(lb, LB_GETITEMDATA, 2, 0), 1003);
  SendMessageW(lb, LB_SETCURSEL, 1, 0);
  UpdateWindow(lb);
  Pump();
  bool sawSelected = false;
  for (auto& d : draws) {
    EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(d.hwndItem, lb);
    // Values were added in order from 1001, so item 2 carries 1003 and, at 22 pixels a row, starts
    // at 44.
    EXPECT_EQ(d.itemData, 1001u + d.itemID);
    EXPECT_EQ(d.rcItem.top, static_cast<LONG>(22 * d.itemID));
    EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 22);
    if (d.itemID == 1 && (d.itemState & ODS_SELECTED)) sawSelected = true;
  }
  EXPECT_TRUE(sawSelected);
  // Row 1 starts at 22, so 33 is its middle.
  EXPECT_EQ(ClientPixel(lb, 100, 22 + 11), RGB(0, 160, 0));
  // a selection change repaints only the two items it touches
  draws.clear();
  SendMessageW(lb, LB_SETCURSEL, 2, 0);
  UpdateWindow(lb);
  std::vector<UINT> ids;
  for (auto& d : draws) ids.push_back(d.itemID);
  // The order of repainting does not matter here, only that the old and the new selection are
  // drawn once each.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<UINT>{1, 2}));
  SendMessageW(lb, LB_DELETESTRING, 0, 0);
  ASSERT_EQ(deletes.size(), 1u);
  // The message carries the data and index the item had before it was removed.
  EXPECT_EQ(deletes[0].itemData, 1001u);
  EXPECT_EQ(deletes[0].itemID, 0u);
  // Destroyed here and not left to the guard, since the handler still writes to the local vectors.
  // The two remaining items bring the count to three.
  DestroyWindow(parent);
  EXPECT_EQ(deletes.size(), 3u);  // the rest go with the window
  DeleteObject(green);
}

TEST_F(ListFixture, KeysWheelAndDoubleClicks) {
  // 26 rows are far more than fit in the box, so the End key and the wheel have something to
  // scroll.
  HWND lb = Make(LBS_NOTIFY, 24, 26);
  SetFocus(lb);
  Pump();
  Recorder::Get().Clear();
  // Nothing is selected yet, so Down goes to row 0 and not to row 1.
  Key(top, VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 0);
  Key(top, VK_END);
  Pump();
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 25);
  EXPECT_GT(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
  Type(top, u"i");  // the next item starting with the letter, wrapping
  Pump();
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 0);
  // A negative delta scrolls towards the end, and one notch is three rows. The selection stays
  // where it is.
  QtInjectMouseWheel(lb, ScreenPoint(lb, 20, 20), -WHEEL_DELTA, FALSE);
  Pump();
  EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 3);
  // One for each of the three keys; the wheel adds none.
  EXPECT_EQ(Codes(top, 24), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
  Recorder::Get().Clear();
  // Fetched after the wheel: with row 3 at the top, row 4 is the second one visible.
  POINT p = Row(lb, 4);
  qtclock::Advance(2000);
  Click(lb, p.x, p.y);
  // The clock is not moved between the clicks, so the second becomes a double click. The row is
  // already selected, so no second LBN_SELCHANGE follows.
  Click(lb, p.x, p.y);
  Pump();
  EXPECT_EQ(Codes(top, 24), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 4);
  DWORD hit = static_cast<DWORD>(SendMessageW(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y)));
  EXPECT_EQ(LOWORD(hit), 4);
  // The high word is 0 when the point lies inside the client area.
  EXPECT_EQ(HIWORD(hit), 0);
}

namespace {

// The class library passes the owner-draw messages sent to the parent back to the control, so
// these overrides work without any handler in the frame.
class CColourList : public CListBox {
 public:
  int measured = 0, drawn = 0, compared = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++measured;
    mis->itemHeight = 18;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++drawn;
    ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
  // The items have no text to sort by, so LBS_SORT needs this order. It compares instead of
  // subtracting, because the data is unsigned and a difference could wrap.
  int CompareItem(LPCOMPAREITEMSTRUCT cis) override {
    ++compared;
    return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
  }
};

}  // namespace

TEST(AfxListBox, OwnerDrawnSubclassMeasuresDrawsAndSortsItself) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1), nullptr);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, cls, u"List", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 240, nullptr, nullptr));
  CColourList list;
  // With variable heights each item is measured as it is added, hence three calls for three items.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_SORT, CRect(10, 10, 210, 150), &frame, 70));
  // The numbers only travel as string pointers and are never read as text; the box keeps them as
  // item data.
  for (ULONG_PTR v : {30u, 10u, 20u}) list.AddString(reinterpret_cast<LPCTSTR>(v));
  EXPECT_EQ(list.measured, 3);
  // How many comparisons an insertion takes depends on how the box searches, so only their
  // presence is checked.
  EXPECT_GT(list.compared, 0);
  EXPECT_EQ(list.GetItemData(0), 10u);
  EXPECT_EQ(list.GetItemData(2), 30u);
  EXPECT_EQ(list.GetItemHeight(1), 18);
  frame.UpdateWindow();
  Pump();
  // Three rows of 18 pixels are 54 high and fit in the box, so one paint draws each of them once.
  EXPECT_EQ(list.drawn, 3);
  // Row 1 starts at 18, so 27 is its middle.
  EXPECT_EQ(ClientPixel(list.m_hWnd, 50, 18 + 9), RGB(0, 0, 0));
  // Takes the list's window with it while both C++ objects still exist.
  frame.DestroyWindow();
}
