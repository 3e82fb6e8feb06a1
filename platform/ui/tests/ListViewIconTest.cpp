// Icon views with items placed by the caller: positions kept, painted, hit,
// walked by the arrow keys and scrolled to; new items take a free cell;
// arranging puts the items back in the flow.
#include "AfxWin.h"
#include "Clock.h"
#include "ListViewTestSupport.h"

using namespace lvtest;

namespace {

struct ListViewIcons : ::testing::Test {
  NotifyLog log;
  WindowGuard guard;
  HWND top = nullptr;
  HWND lv = nullptr;
  void SetUp() override {
    qtclock::Advance(2000);
    top = guard(MakeTop(60, 60, 520, 360));
    log.Watch(top);
  }
  void Make(DWORD style) {
    lv = MakeControl(top, WC_LISTVIEW, u"", style, 40, 10, 10, 420, 260, WS_EX_CLIENTEDGE);
    static const char16_t* names[] = {u"Alder", u"Birch", u"Cedar", u"Delta", u"Elm", u"Fir"};
    for (int i = 0; i < 6; ++i) AddRow(lv, i, {names[i]});
    Pump();
    UpdateWindow(lv);
  }
  POINT Pos(int i) {
    POINT p{-1, -1};
    EXPECT_TRUE(SendMessageW(lv, LVM_GETITEMPOSITION, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&p)));
    return p;
  }
  BOOL Place(int i, int x, int y) {
    return static_cast<BOOL>(SendMessageW(lv, LVM_SETITEMPOSITION, static_cast<WPARAM>(i), MAKELPARAM(x, y)));
  }
  int Hit(int x, int y) {
    LVHITTESTINFO ht{};
    ht.pt = POINT{x, y};
    return static_cast<int>(SendMessageW(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
  }
  // pixels of the label rectangle not in the background colour
  int Inked(int i) {
    RECT r = ItemRect(lv, i, LVIR_LABEL);
    int all = (r.right - r.left) * (r.bottom - r.top);
    return all - CountColour(lv, r, static_cast<COLORREF>(SendMessageW(lv, LVM_GETBKCOLOR, 0, 0)));
  }
};

}  // namespace

static bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

TEST_F(ListViewIcons, PlacedItemsKeepTheirPositionsAndArePaintedAndHitThere) {
  Make(LVS_ICON);
  DWORD spacing = static_cast<DWORD>(SendMessageW(lv, LVM_GETITEMSPACING, 0, 0));
  int cw = LOWORD(spacing), ch = HIWORD(spacing);
  ASSERT_GT(cw, 0);
  ASSERT_GT(ch, 0);
  RECT rc;
  GetClientRect(lv, &rc);
  int per = rc.right / cw;
  ASSERT_GE(per, 4);
  // the flow before any item is placed
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Pos(i), (POINT{(i % per) * cw, (i / per) * ch})) << i;
  POINT oldTwo = Pos(2);
  RECT oldLabel = ItemRect(lv, 2, LVIR_LABEL);

  EXPECT_TRUE(Place(2, 200, 150));
  EXPECT_EQ(Pos(2), (POINT{200, 150}));
  EXPECT_EQ(Pos(1), (POINT{cw, 0}));  // the others stay where the flow had them
  EXPECT_EQ(Pos(3), (POINT{3 * cw, 0}));
  RECT b = ItemRect(lv, 2);
  EXPECT_EQ(b.left, 200);
  EXPECT_EQ(b.top, 150);
  EXPECT_EQ(Hit(210, 160), 2);
  EXPECT_EQ(Hit(oldTwo.x + cw / 2, oldTwo.y + ch / 2), -1);
  UpdateWindow(lv);
  EXPECT_GT(Inked(2), 0) << "the label is painted at the new place";
  EXPECT_EQ(CountColour(lv, oldLabel, static_cast<COLORREF>(SendMessageW(lv, LVM_GETBKCOLOR, 0, 0))),
            (oldLabel.right - oldLabel.left) * (oldLabel.bottom - oldLabel.top))
      << "nothing is left at the old place";

  // the arrows go by position: Down from the first item reaches the one
  // placed under it, not the next one of the flow
  ASSERT_TRUE(Place(5, 300, 2 * ch));
  ASSERT_TRUE(Place(3, 0, ch));
  SetFocus(lv);
  SetState(lv, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, 0, LVNI_BELOW), 3);
  Key(top, VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 3);
  Key(top, VK_UP);
  Pump();
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0);

  // new items take the first cells of the flow no item stands in (those
  // items 2 and 3 left)
  EXPECT_EQ(AddRow(lv, 6, {u"Gale"}), 6);
  EXPECT_EQ(Pos(6), oldTwo);
  EXPECT_EQ(AddRow(lv, 7, {u"Hazel"}), 7);
  EXPECT_EQ(Pos(7), (POINT{3 * cw, 0}));

  // an item placed far down makes the view scroll to it
  ASSERT_TRUE(Place(4, 0, 20 * ch));
  SCROLLINFO si{sizeof si, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(lv, SB_VERT, &si));
  EXPECT_GE(si.nMax, 20);
  SendMessageW(lv, LVM_ENSUREVISIBLE, 4, FALSE);
  RECT four = ItemRect(lv, 4);
  EXPECT_GE(four.top, 0);
  EXPECT_LE(four.bottom, rc.bottom);
  EXPECT_EQ(Pos(4), (POINT{0, 20 * ch})) << "positions are in view coordinates";

  // arranging puts every item back in the flow
  CListCtrl list;
  ASSERT_TRUE(list.Attach(lv));
  CListCtrl* ctl = &list;
  EXPECT_TRUE(ctl->Arrange(LVA_DEFAULT));
  SendMessageW(lv, LVM_ENSUREVISIBLE, 0, FALSE);
  for (int i = 0; i < 8; ++i) {
    CPoint p;
    EXPECT_TRUE(ctl->GetItemPosition(i, &p));
    EXPECT_EQ(p.x, (i % per) * cw) << i;
    EXPECT_EQ(p.y, (i / per) * ch) << i;
  }
  EXPECT_TRUE(ctl->SetItemPosition(1, CPoint(40, 90)));
  EXPECT_EQ(Pos(1), (POINT{40, 90}));
  list.Detach();
}

TEST_F(ListViewIcons, PositionsAreRefusedWhereTheyCannotApply) {
  Make(LVS_REPORT);
  AddColumn(lv, 0, u"名称", 120);
  EXPECT_FALSE(Place(1, 50, 50)) << "a report view has no positions";
  DestroyWindow(lv);

  Make(LVS_ICON | LVS_AUTOARRANGE);
  POINT before = Pos(1);
  EXPECT_TRUE(Place(1, 250, 120));
  EXPECT_EQ(Pos(1), before) << "auto-arrange puts it back in its place";
  DestroyWindow(lv);

  Make(LVS_SMALLICON);
  EXPECT_FALSE(Place(9, 10, 10));
  EXPECT_FALSE(Place(-1, 10, 10));
  POINT p32{120, 70};
  SendMessageW(lv, LVM_SETITEMPOSITION32, 0, reinterpret_cast<LPARAM>(&p32));
  EXPECT_EQ(Pos(0), p32);
  EXPECT_EQ(Hit(125, 72), 0);
  // switching to the report view and back keeps the place
  SendMessageW(lv, LVM_SETVIEW, LV_VIEW_DETAILS, 0);
  SendMessageW(lv, LVM_SETVIEW, LV_VIEW_SMALLICON, 0);
  EXPECT_EQ(Pos(0), p32);
  // emptying the list forgets the places
  SendMessageW(lv, LVM_DELETEALLITEMS, 0, 0);
  AddRow(lv, 0, {u"Hazel"});
  EXPECT_EQ(Pos(0), (POINT{0, 0}));
}
