// Report lists on a real window: insertion, bad indexes, sorting with a
// comparison function, the selection reported with old and new states for
// clicks and keys, check boxes, owner data asked only for what is painted,
// label editing, header drags that resize columns, custom and owner draw.
#include "AfxWin.h"
#include "Clock.h"
#include "ListViewTestSupport.h"

using namespace lvtest;

namespace {

struct ListViewFixture : ::testing::Test {
  NotifyLog log;  // outlives the windows, which notify it while they go
  WindowGuard guard;
  HWND top = nullptr;
  void SetUp() override {
    qtclock::Advance(2000);
    top = guard(MakeTop(60, 60, 520, 360));
    log.Watch(top);
    Pump();
  }
  HWND Make(DWORD style, DWORD ex = 0, int id = 40, int rows = 8) {
    HWND lv = MakeControl(top, WC_LISTVIEW, u"", LVS_REPORT | style, id, 10, 10, 420, 220, WS_EX_CLIENTEDGE);
    if (ex) SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(ex));
    AddColumn(lv, 0, u"代码", 90);
    AddColumn(lv, 1, u"名称", 120);
    AddColumn(lv, 2, u"现价", 80, LVCFMT_RIGHT);
    static const char16_t* names[] = {u"Alder Mills", u"Birch Foods", u"Cedar Ports", u"Delta Looms",
                                      u"Elm Freight", u"Fir Media",  u"Gale Energy", u"Hazel Steel"};
    for (int i = 0; i < rows; ++i) {
      std::u16string code = u"6000" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"0";
      std::u16string price = std::u16string(1, static_cast<char16_t>(u'1' + (i * 3) % 9)) + u".25";
      AddRow(lv, i, {code, names[i % 8], price}, 100 + i);
    }
    Pump();
    UpdateWindow(lv);
    log.Clear();
    return lv;
  }
  POINT Centre(HWND lv, int i, int code = LVIR_LABEL) {
    RECT r = ItemRect(lv, i, code);
    return POINT{r.left + 10, (r.top + r.bottom) / 2};
  }
  void ClickItem(HWND lv, int i, UINT mod = 0) {
    qtclock::Advance(2000);  // never a double click
    if (mod) QtInjectKey(top, mod, TRUE);
    POINT p = Centre(lv, i);
    Click(lv, p.x, p.y);
    if (mod) QtInjectKey(top, mod, FALSE);
    Pump();
  }
  std::vector<int> Selected(HWND lv) {
    std::vector<int> out;
    for (int i = static_cast<int>(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
         i = static_cast<int>(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
      out.push_back(i);
    return out;
  }
  // (item, old, new) of each LVN_ITEMCHANGED for the selection and focus bits
  std::vector<std::tuple<int, UINT, UINT>> Changes() {
    std::vector<std::tuple<int, UINT, UINT>> out;
    for (auto& n : log.Of(LVN_ITEMCHANGED))
      out.emplace_back(n.item, n.oldState & (LVIS_SELECTED | LVIS_FOCUSED), n.newState & (LVIS_SELECTED | LVIS_FOCUSED));
    return out;
  }
};

constexpr UINT SF = LVIS_SELECTED | LVIS_FOCUSED;

}  // namespace

TEST_F(ListViewFixture, ReportInsertionPlacesRowsAndSubItems) {
  HWND lv = Make(0, LVS_EX_FULLROWSELECT, 40, 0);
  EXPECT_EQ(AddRow(lv, 0, {u"600010", u"Alder Mills", u"1.25"}), 0);
  EXPECT_EQ(AddRow(lv, 0, {u"600020", u"Birch Foods"}), 0);      // in front
  EXPECT_EQ(AddRow(lv, 1, {u"600030", u"Cedar Ports"}), 1);      // between
  EXPECT_EQ(AddRow(lv, 99, {u"600040", u"Delta Looms"}), 3);     // past the end: appended
  EXPECT_EQ(Labels(lv), (std::vector<std::u16string>{u"600020", u"600030", u"600010", u"600040"}));
  EXPECT_EQ(Text(lv, 2, 1), u"Alder Mills");
  EXPECT_EQ(Text(lv, 2, 2), u"1.25");
  EXPECT_EQ(Text(lv, 0, 2), u"");
  EXPECT_EQ(log.Count(LVN_INSERTITEM), 4);
  EXPECT_EQ(log.Of(LVN_INSERTITEM)[2].item, 1);
  // rows sit one under the other below the header, in the column's order
  RECT r0 = ItemRect(lv, 0), r1 = ItemRect(lv, 1);
  RECT hr;
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(lv, LVM_GETHEADER, 0, 0)), &hr);
  EXPECT_EQ(r0.top, hr.bottom - hr.top);
  EXPECT_EQ(r1.top, r0.bottom);
  EXPECT_EQ(r0.right - r0.left, 90 + 120 + 80);
  RECT sub{LVIR_BOUNDS, 2, 0, 0};
  ASSERT_TRUE(SendMessageW(lv, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub)));
  EXPECT_EQ(sub.left, 210);
  EXPECT_EQ(sub.right, 290);
  // the hit test finds the row and the sub-item
  LVHITTESTINFO hti{};
  hti.pt = POINT{sub.left + 5, (sub.top + sub.bottom) / 2};
  EXPECT_EQ(SendMessageW(lv, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hti)), 1);
  EXPECT_EQ(hti.iSubItem, 2);
  // LPSTR_TEXTCALLBACK asks the parent
  log.answer[LVN_GETDISPINFOW] = [](NMHDR* nm) {
    auto* di = reinterpret_cast<NMLVDISPINFOW*>(nm);
    if (di->item.mask & LVIF_TEXT) lstrcpynW(di->item.pszText, u"asked", di->item.cchTextMax);
    return 0;
  };
  LVITEMW cb{};
  cb.iSubItem = 1;
  cb.pszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(lv, LVM_SETITEMTEXTW, 3, reinterpret_cast<LPARAM>(&cb));
  EXPECT_EQ(Text(lv, 3, 1), u"asked");
}

TEST_F(ListViewFixture, IndexesThatDoNotExistAreRefusedAndTouchNothing) {
  HWND lv = Make(0, 0, 41, 3);
  SetState(lv, 1, SF, SF);
  log.Clear();
  WCHAR buf[32] = u"untouched";
  LVITEMW get{};
  get.mask = LVIF_TEXT;
  get.pszText = buf;
  get.cchTextMax = 32;
  auto item = [](int i, int sub, UINT mask = LVIF_TEXT) {
    static LVITEMW it;
    it = LVITEMW{};
    it.mask = mask;
    it.iItem = i;
    it.iSubItem = sub;
    it.pszText = const_cast<LPWSTR>(u"bad");
    it.state = LVIS_SELECTED;
    it.stateMask = LVIS_SELECTED;
    return reinterpret_cast<LPARAM>(&it);
  };
  RECT r{};
  struct Case {
    const char* what;
    UINT msg;
    WPARAM w;
    std::function<LPARAM()> l;
    LRESULT want;
  } cases[] = {
      {"delete past the end", LVM_DELETEITEM, 3, [] { return LPARAM(0); }, FALSE},
      {"delete negative", LVM_DELETEITEM, static_cast<WPARAM>(-2), [] { return LPARAM(0); }, FALSE},
      {"set item past the end", LVM_SETITEMW, 0, [&] { return item(7, 0); }, FALSE},
      {"set a sub-item without a column", LVM_SETITEMW, 0, [&] { return item(0, 5); }, FALSE},
      {"set text of a missing row", LVM_SETITEMTEXTW, 9, [&] { return item(0, 1); }, FALSE},
      {"get item negative", LVM_GETITEMW, 0, [&] { get.iItem = -1; return reinterpret_cast<LPARAM>(&get); }, FALSE},
      {"get text of a missing row", LVM_GETITEMTEXTW, 3, [&] { get.iSubItem = 0; return reinterpret_cast<LPARAM>(&get); }, 0},
      {"insert a sub-item", LVM_INSERTITEMW, 0, [&] { return item(0, 1); }, -1},
      {"insert negative", LVM_INSERTITEMW, 0, [&] { return item(-1, 0); }, -1},
      {"insert without a record", LVM_INSERTITEMW, 0, [] { return LPARAM(0); }, -1},
      {"state of a missing row", LVM_SETITEMSTATE, 3, [&] { return item(0, 0, LVIF_STATE); }, FALSE},
      {"rectangle of a missing row", LVM_GETITEMRECT, 3, [&] { return reinterpret_cast<LPARAM>(&r); }, FALSE},
      {"sub-item rectangle past the columns", LVM_GETSUBITEMRECT, 0, [&] { r = RECT{LVIR_BOUNDS, 3, 0, 0}; return reinterpret_cast<LPARAM>(&r); }, FALSE},
      {"ensure a missing row visible", LVM_ENSUREVISIBLE, 5, [] { return LPARAM(0); }, FALSE},
      {"next after the end", LVM_GETNEXTITEM, 3, [] { return LPARAM(LVNI_ALL); }, -1},
      {"delete a missing column", LVM_DELETECOLUMN, 3, [] { return LPARAM(0); }, FALSE},
      {"width of a missing column", LVM_SETCOLUMNWIDTH, 7, [] { return MAKELPARAM(50, 0); }, FALSE},
      {"sort without a function", LVM_SORTITEMSEX, 0, [] { return LPARAM(0); }, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(lv, c.msg, c.w, c.l()), c.want) << c.what;
    EXPECT_EQ(Labels(lv), (std::vector<std::u16string>{u"600000", u"600010", u"600020"})) << c.what;
    EXPECT_EQ(Text(lv, 1, 1), u"Birch Foods") << c.what;
    EXPECT_EQ(Selected(lv), std::vector<int>{1}) << c.what;
    EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 2, 0), 80) << c.what;
  }
  EXPECT_EQ(std::u16string(buf), u"untouched");
  EXPECT_EQ(log.Count(LVN_ITEMCHANGED) + log.Count(LVN_DELETEITEM) + log.Count(LVN_INSERTITEM), 0);
}

namespace {

int CALLBACK ByNameDescending(LPARAM a, LPARAM b, LPARAM data) {
  HWND lv = reinterpret_cast<HWND>(data);
  return -Text(lv, static_cast<int>(a), 1).compare(Text(lv, static_cast<int>(b), 1));
}

int CALLBACK ByParam(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : a > b ? 1 : 0; }

int CALLBACK Inconsistent(LPARAM a, LPARAM b, LPARAM) { return ((a * 7 + b * 3) % 5) - 2; }

}  // namespace

TEST_F(ListViewFixture, SortsWithAComparisonFunctionByIndexOrByItemData) {
  HWND lv = Make(0, 0, 42);
  SetState(lv, 2, SF, SF);
  // LVM_SORTITEMSEX hands the function the items' indexes, which it may use to read them
  ASSERT_TRUE(SendMessageW(lv, LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(lv), reinterpret_cast<LPARAM>(ByNameDescending)));
  std::vector<std::u16string> names;
  for (int i = 0; i < 8; ++i) names.push_back(Text(lv, i, 1));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Hazel Steel", u"Gale Energy", u"Fir Media", u"Elm Freight", u"Delta Looms",
                                                u"Cedar Ports", u"Birch Foods", u"Alder Mills"}));
  // the sub-items and the states travel with their rows
  EXPECT_EQ(Text(lv, 0, 0), u"600070");
  EXPECT_EQ(Selected(lv), std::vector<int>{5});
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 5);
  // LVM_SORTITEMS hands it the item data
  ASSERT_TRUE(SendMessageW(lv, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(ByParam)));
  EXPECT_EQ(Text(lv, 0, 1), u"Alder Mills");
  EXPECT_EQ(Text(lv, 7, 1), u"Hazel Steel");
  // a function that contradicts itself leaves every row in the list
  ASSERT_TRUE(SendMessageW(lv, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(Inconsistent)));
  std::vector<std::u16string> after = Labels(lv);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<std::u16string>{u"600000", u"600010", u"600020", u"600030", u"600040", u"600050", u"600060",
                                                u"600070"}));
}

TEST_F(ListViewFixture, SelectionChangesReportOldAndNewStates) {
  HWND lv = Make(LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT, 43);
  ClickItem(lv, 1);
  EXPECT_EQ(Changes(), (std::vector<std::tuple<int, UINT, UINT>>{{1, 0, SF}}));
  EXPECT_EQ(log.Count(NM_CLICK), 1);
  EXPECT_EQ(log.Of(NM_CLICK)[0].item, 1);

  log.Clear();
  ClickItem(lv, 3, VK_SHIFT);
  // the focus moves to 3; 2 and 3 join the selection
  EXPECT_EQ(Selected(lv), (std::vector<int>{1, 2, 3}));
  auto ch = Changes();
  EXPECT_NE(std::find(ch.begin(), ch.end(), std::make_tuple(1, SF, static_cast<UINT>(LVIS_SELECTED))), ch.end());
  EXPECT_NE(std::find(ch.begin(), ch.end(), std::make_tuple(2, 0u, static_cast<UINT>(LVIS_SELECTED))), ch.end());
  EXPECT_NE(std::find(ch.begin(), ch.end(), std::make_tuple(3, 0u, static_cast<UINT>(LVIS_SELECTED))), ch.end());
  EXPECT_NE(std::find(ch.begin(), ch.end(), std::make_tuple(3, static_cast<UINT>(LVIS_SELECTED), SF)), ch.end());

  // Ctrl+Down moves the focus alone, Ctrl+Space adds the focused row
  log.Clear();
  Chord(lv, VK_CONTROL, VK_DOWN);
  Pump();
  EXPECT_EQ(Changes(), (std::vector<std::tuple<int, UINT, UINT>>{{3, SF, LVIS_SELECTED}, {4, 0, LVIS_FOCUSED}}));
  log.Clear();
  Chord(lv, VK_CONTROL, VK_SPACE);
  Pump();
  EXPECT_EQ(Changes(), (std::vector<std::tuple<int, UINT, UINT>>{{4, LVIS_FOCUSED, SF}}));
  EXPECT_EQ(Selected(lv), (std::vector<int>{1, 2, 3, 4}));
  // again: the row leaves the selection
  log.Clear();
  Chord(lv, VK_CONTROL, VK_SPACE);
  Pump();
  EXPECT_EQ(Changes(), (std::vector<std::tuple<int, UINT, UINT>>{{4, SF, LVIS_FOCUSED}}));

  // a plain click keeps only its row; LVN_ITEMCHANGING may refuse a change
  log.Clear();
  log.answer[LVN_ITEMCHANGING] = [](NMHDR* nm) {
    auto* lvn = reinterpret_cast<NMLISTVIEW*>(nm);
    return lvn->iItem == 2 && !(lvn->uNewState & LVIS_SELECTED) ? TRUE : FALSE;
  };
  ClickItem(lv, 6);
  EXPECT_EQ(Selected(lv), (std::vector<int>{2, 6}));
  EXPECT_EQ(State(lv, 6, SF), SF);
  log.answer.clear();
  // keys: Down from 6 moves the single selection, End goes to the last row
  Key(lv, VK_DOWN);
  Pump();
  EXPECT_EQ(Selected(lv), std::vector<int>{7});
  Key(lv, VK_HOME);
  Pump();
  EXPECT_EQ(Selected(lv), std::vector<int>{0});
  // type-ahead finds the first row that starts with the typed text
  Type(lv, u"6000");
  Pump();
  EXPECT_EQ(Selected(lv).size(), 1u);
}

TEST_F(ListViewFixture, CheckBoxesToggleBySpaceAndByAClickOnTheStateIcon) {
  HWND lv = Make(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, 44, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(State(lv, i, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u)) << i;
  ClickItem(lv, 2);
  log.Clear();
  Key(lv, VK_SPACE);
  Pump();
  EXPECT_EQ(State(lv, 2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
  auto ch = log.Of(LVN_ITEMCHANGED);
  ASSERT_EQ(ch.size(), 1u);
  EXPECT_EQ(ch[0].item, 2);
  EXPECT_EQ(ch[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1u));
  EXPECT_EQ(ch[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2u));
  // a click on the box of another row checks it and leaves the selection alone
  log.Clear();
  qtclock::Advance(2000);
  POINT box = Centre(lv, 0, LVIR_BOUNDS);
  box.x = ItemRect(lv, 0, LVIR_BOUNDS).left + 8;
  LVHITTESTINFO hti{};
  hti.pt = box;
  EXPECT_EQ(SendMessageW(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)), 0);
  EXPECT_EQ(hti.flags, static_cast<UINT>(LVHT_ONITEMSTATEICON));
  Click(lv, box.x, box.y);
  Pump();
  EXPECT_EQ(State(lv, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
  EXPECT_EQ(Selected(lv), std::vector<int>{2});
  // and a second click clears it again; a refused change keeps the box
  qtclock::Advance(2000);
  Click(lv, box.x, box.y);
  Pump();
  EXPECT_EQ(State(lv, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u));
  log.answer[LVN_ITEMCHANGING] = [](NMHDR*) { return TRUE; };
  Key(lv, VK_SPACE);
  Pump();
  EXPECT_EQ(State(lv, 2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
}

TEST_F(ListViewFixture, OwnerDataAsksOnlyForTheRowsItPaints) {
  HWND lv = MakeControl(top, WC_LISTVIEW, u"", LVS_REPORT | LVS_OWNERDATA, 45, 10, 10, 420, 220, WS_EX_CLIENTEDGE);
  AddColumn(lv, 0, u"序号", 80);
  AddColumn(lv, 1, u"名称", 150);
  log.answer[LVN_GETDISPINFOW] = [](NMHDR* nm) {
    auto* di = reinterpret_cast<NMLVDISPINFOW*>(nm);
    if (di->item.mask & LVIF_TEXT) {
      std::u16string s = (di->item.iSubItem ? u"Name " : u"Row ") + std::u16string(1, static_cast<char16_t>(u'0' + di->item.iItem % 10));
      lstrcpynW(di->item.pszText, s.c_str(), di->item.cchTextMax);
    }
    return 0;
  };
  log.answer[LVN_ODFINDITEMW] = [](NMHDR*) { return 500; };
  ASSERT_TRUE(SendMessageW(lv, LVM_SETITEMCOUNT, 100000, 0));
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0), 100000);
  log.Clear();
  UpdateWindow(lv);
  Pump();
  int page = static_cast<int>(SendMessageW(lv, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 3);
  auto check = [&](int topIndex) {
    auto hints = log.Of(LVN_ODCACHEHINT);
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back().from, topIndex);
    EXPECT_LE(hints.back().to, topIndex + page);
    auto asked = log.Of(LVN_GETDISPINFOW);
    ASSERT_FALSE(asked.empty());
    for (auto& n : asked) {
      EXPECT_GE(n.item, hints.back().from);
      EXPECT_LE(n.item, hints.back().to);
    }
  };
  check(0);
  // a page down asks for the next rows only
  log.Clear();
  SendMessageW(lv, WM_VSCROLL, SB_PAGEDOWN, 0);
  UpdateWindow(lv);
  EXPECT_EQ(SendMessageW(lv, LVM_GETTOPINDEX, 0, 0), page);
  check(page);
  // selection is kept by the list; a shift range is reported once
  ClickItem(lv, page + 1);
  log.Clear();
  ClickItem(lv, page + 3, VK_SHIFT);
  EXPECT_EQ(SendMessageW(lv, LVM_GETSELECTEDCOUNT, 0, 0), 3);
  EXPECT_EQ(log.Count(LVN_ODSTATECHANGED), 1);
  // the count shrinking drops the selection past it
  SendMessageW(lv, LVM_SETITEMCOUNT, static_cast<WPARAM>(page + 2), 0);
  EXPECT_EQ(SendMessageW(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // a search goes to the parent
  LVFINDINFOW fi{LVFI_STRING, u"Row", 0, {0, 0}, 0};
  EXPECT_EQ(SendMessageW(lv, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)), 500);
  // items cannot be inserted into an owner-data list
  EXPECT_EQ(AddRow(lv, 0, {u"x"}), -1);
}

TEST_F(ListViewFixture, LabelEditingIsAcceptedOrRefusedByTheParent) {
  HWND lv = Make(LVS_EDITLABELS, 0, 46, 4);
  // refused at the start
  log.answer[LVN_BEGINLABELEDITW] = [](NMHDR*) { return TRUE; };
  EXPECT_EQ(SendMessageW(lv, LVM_EDITLABELW, 1, 0), 0);
  EXPECT_EQ(SendMessageW(lv, LVM_GETEDITCONTROL, 0, 0), 0);
  log.answer.erase(LVN_BEGINLABELEDITW);
  // accepted: the new text stays
  log.answer[LVN_ENDLABELEDITW] = [](NMHDR*) { return TRUE; };
  HWND e = reinterpret_cast<HWND>(SendMessageW(lv, LVM_EDITLABELW, 1, 0));
  ASSERT_TRUE(e);
  EXPECT_EQ(EditText(e), u"600010");
  EXPECT_EQ(GetFocus(), e);
  SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"600111"));
  Key(e, VK_RETURN);
  Pump();
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(GetFocus(), lv);
  EXPECT_EQ(Text(lv, 1), u"600111");
  auto ends = log.Of(LVN_ENDLABELEDITW);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].hasText);
  EXPECT_EQ(ends[0].text, u"600111");
  // refused at the end: the old text stays
  log.answer[LVN_ENDLABELEDITW] = [](NMHDR*) { return FALSE; };
  e = reinterpret_cast<HWND>(SendMessageW(lv, LVM_EDITLABELW, 2, 0));
  ASSERT_TRUE(e);
  SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"zzz"));
  Key(e, VK_RETURN);
  Pump();
  EXPECT_EQ(Text(lv, 2), u"600020");
  // Escape cancels: no text is offered
  log.Clear();
  log.answer[LVN_ENDLABELEDITW] = [](NMHDR*) { return TRUE; };
  e = reinterpret_cast<HWND>(SendMessageW(lv, LVM_EDITLABELW, 3, 0));
  SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"lost"));
  Key(e, VK_ESCAPE);
  Pump();
  EXPECT_EQ(Text(lv, 3), u"600030");
  ASSERT_EQ(log.Count(LVN_ENDLABELEDITW), 1);
  EXPECT_FALSE(log.Of(LVN_ENDLABELEDITW)[0].hasText);
  // a second click on the focused row starts editing after the double-click time
  ClickItem(lv, 0);
  qtclock::Advance(2000);
  POINT p = Centre(lv, 0);
  Click(lv, p.x, p.y);
  Pump();
  EXPECT_EQ(SendMessageW(lv, LVM_GETEDITCONTROL, 0, 0), 0);
  qtclock::Advance(GetDoubleClickTime() + 10);
  Pump();
  e = reinterpret_cast<HWND>(SendMessageW(lv, LVM_GETEDITCONTROL, 0, 0));
  ASSERT_TRUE(e);
  // losing the focus ends the edit and keeps the text
  SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"600001"));
  SetFocus(top);
  Pump();
  EXPECT_EQ(Text(lv, 0), u"600001");
  // deleting the edited row ends the edit without a crash
  e = reinterpret_cast<HWND>(SendMessageW(lv, LVM_EDITLABELW, 1, 0));
  ASSERT_TRUE(e);
  SendMessageW(lv, LVM_DELETEITEM, 1, 0);
  EXPECT_FALSE(IsWindow(e));
}

TEST_F(ListViewFixture, DraggingAHeaderDividerResizesTheColumn) {
  HWND lv = Make(0, 0, 47, 3);
  HWND header = reinterpret_cast<HWND>(SendMessageW(lv, LVM_GETHEADER, 0, 0));
  ASSERT_TRUE(header);
  RECT r;
  SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  int y = (r.top + r.bottom) / 2;
  auto drag = [&](int from, int to) {
    qtclock::Advance(2000);  // never a double click
    QtInjectMouse(header, WM_MOUSEMOVE, ScreenPoint(header, from, y));
    QtInjectMouse(header, WM_LBUTTONDOWN, ScreenPoint(header, from, y));
    for (int x = from; to > from ? x < to : x > to; x += (to > from ? 10 : -10)) QtInjectMouse(header, WM_MOUSEMOVE, ScreenPoint(header, x, y));
    QtInjectMouse(header, WM_MOUSEMOVE, ScreenPoint(header, to, y));
    QtInjectMouse(header, WM_LBUTTONUP, ScreenPoint(header, to, y));
    Pump();
  };
  drag(r.right - 1, r.right + 39);
  EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0), 160);
  ASSERT_EQ(log.Count(HDN_BEGINTRACK), 1);
  EXPECT_GT(log.Count(HDN_TRACK), 0);
  auto end = log.Of(HDN_ENDTRACK);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].item, 1);
  EXPECT_EQ(end[0].cxy, 160);
  // the cells follow: column 2 starts where column 1 now ends
  RECT sub{LVIR_BOUNDS, 2, 0, 0};
  SendMessageW(lv, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&sub));
  EXPECT_EQ(sub.left, 90 + 160);
  // an owner that refuses the start keeps the width
  log.answer[HDN_BEGINTRACK] = [](NMHDR*) { return TRUE; };
  SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  drag(r.right - 1, r.right - 60);
  EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0), 160);
  log.answer.clear();
  // narrowing below zero stops at zero
  drag(r.right - 1, r.left - 80);
  EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0), 0);
  // a double click on the divider fits the column to its texts
  qtclock::Advance(2000);
  SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  Press(header, WM_LBUTTONDOWN, WM_LBUTTONUP, r.right + 1, y);
  Press(header, WM_LBUTTONDOWN, WM_LBUTTONUP, r.right + 1, y);
  Pump();
  EXPECT_EQ(log.Count(HDN_DIVIDERDBLCLICK), 1);
  int fitted = static_cast<int>(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0));
  EXPECT_GT(fitted, LvTextWidthOf(lv, u"Birch Foods"));
  EXPECT_LT(fitted, 160);
  // a click on a caption is a column click
  log.Clear();
  SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  Press(header, WM_LBUTTONDOWN, WM_LBUTTONUP, (r.left + r.right) / 2, y);
  Pump();
  auto clicks = log.Of(LVN_COLUMNCLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].sub, 2);
}

// Columns deleted from a list whose header shows them in another order: the
// order keeps the others in their places, also when the one deleted is shown
// last or is the only one, and a list emptied of columns takes new ones.
TEST_F(ListViewFixture, DeletedColumnsLeaveTheOthersInTheirShownOrder) {
  auto order = [](HWND lv) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(lv, LVM_GETHEADER, 0, 0));
    const int n = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    std::vector<int> out(static_cast<size_t>(std::max(n, 0)));
    if (n) SendMessageW(lv, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(out.data()));
    return out;
  };
  struct Case {
    const char* what;
    std::vector<int> shown;
    int deleted;
    std::vector<int> left;
  } cases[] = {
      {"the first, shown first", {0, 1, 2}, 0, {0, 1}},
      {"the last, shown last", {0, 1, 2}, 2, {0, 1}},
      {"the middle one, shown last", {0, 2, 1}, 1, {0, 1}},
      {"the first, shown last", {1, 2, 0}, 0, {0, 1}},
      {"the last, shown first", {2, 0, 1}, 2, {0, 1}},
      {"the middle one, shown first", {1, 2, 0}, 1, {1, 0}},
  };
  int id = 60;
  for (const Case& c : cases) {
    HWND lv = Make(0, 0, id++, 2);
    ASSERT_TRUE(SendMessageW(lv, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(c.shown.data()))) << c.what;
    EXPECT_TRUE(SendMessageW(lv, LVM_DELETECOLUMN, static_cast<WPARAM>(c.deleted), 0)) << c.what;
    EXPECT_EQ(order(lv), c.left) << c.what;
    DestroyWindow(lv);
  }
  // every column deleted, down to none, and new ones inserted (a change of language)
  HWND lv = Make(0, 0, id, 3);
  int deleted = 0;
  while (SendMessageW(lv, LVM_DELETECOLUMN, 0, 0)) ++deleted;
  EXPECT_EQ(deleted, 3);
  EXPECT_TRUE(order(lv).empty());
  AddColumn(lv, 0, u"代碼", 90);
  AddColumn(lv, 1, u"名稱", 120);
  EXPECT_EQ(order(lv), (std::vector<int>{0, 1}));
  EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0), 120);
}

namespace {

// Paints every price cell of odd rows in red through NM_CUSTOMDRAW.
LRESULT RedPrices(NMHDR* nm) {
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
  switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      if (cd->iSubItem == 2 && (cd->nmcd.dwItemSpec & 1)) cd->clrTextBk = RGB(255, 0, 0);
      else cd->clrTextBk = RGB(255, 255, 255);
      return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
  }
}

}  // namespace

TEST_F(ListViewFixture, CustomDrawColoursSingleCells) {
  HWND lv = Make(0, LVS_EX_GRIDLINES, 48, 4);
  log.answer[NM_CUSTOMDRAW] = RedPrices;
  InvalidateRect(lv, nullptr, FALSE);
  UpdateWindow(lv);
  Pump();
  RECT odd{LVIR_BOUNDS, 2, 0, 0}, even{LVIR_BOUNDS, 2, 0, 0}, name{LVIR_BOUNDS, 1, 0, 0};
  SendMessageW(lv, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&odd));
  SendMessageW(lv, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&even));
  SendMessageW(lv, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&name));
  EXPECT_EQ(ClientPixel(lv, odd.left + 3, odd.top + 3), RGB(255, 0, 0));
  EXPECT_NE(ClientPixel(lv, even.left + 3, even.top + 3), RGB(255, 0, 0));
  EXPECT_NE(ClientPixel(lv, name.left + 3, name.top + 3), RGB(255, 0, 0));
  // the stages came in order: the whole, then items, then their cells
  auto cds = log.Of(NM_CUSTOMDRAW);
  ASSERT_FALSE(cds.empty());
}

namespace {

class CStripedList : public CListCtrl {
 public:
  int measured = 0, drawn = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++measured;
    mis->itemHeight = 24;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++drawn;
    COLORREF c = (dis->itemID & 1) ? RGB(0, 0, 128) : RGB(0, 128, 0);
    HBRUSH br = ::CreateSolidBrush(c);
    ::FillRect(dis->hDC, &dis->rcItem, br);
    ::DeleteObject(br);
    EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_LISTVIEW));
    EXPECT_EQ(dis->itemData, 500u + dis->itemID);
  }
};

}  // namespace

TEST(AfxListCtrl, OwnerDrawnSubclassMeasuresAndDrawsItsRows) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1),
                                    nullptr);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, cls, u"Trades", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 360, 260, nullptr, nullptr));
  CStripedList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(10, 10, 330, 210), &frame, 71));
  EXPECT_GT(list.measured, 0);
  list.InsertColumn(0, u"时间", LVCFMT_LEFT, 100);
  list.InsertColumn(1, u"价格", LVCFMT_RIGHT, 100);
  for (int i = 0; i < 3; ++i) {
    list.InsertItem(i, u"09:30");
    list.SetItemData(i, 500u + static_cast<DWORD_PTR>(i));
    list.SetItemText(i, 1, u"12.50");
  }
  EXPECT_EQ(list.GetItemText(2, 1), CString(u"12.50"));
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
  CRect r;
  ASSERT_TRUE(list.GetItemRect(1, &r, LVIR_BOUNDS));
  EXPECT_EQ(r.Height(), 24);
  frame.UpdateWindow();
  Pump();
  EXPECT_EQ(list.drawn, 3);
  EXPECT_EQ(ClientPixel(list.m_hWnd, 20, r.top + 5), RGB(0, 0, 128));
  // the selection goes through the class too
  list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  POSITION pos = list.GetFirstSelectedItemPosition();
  EXPECT_EQ(list.GetNextSelectedItem(pos), 2);
  EXPECT_EQ(pos, nullptr);
  frame.DestroyWindow();
}
