// Menu objects and items, menu templates of both layouts, LoadMenu from the
// resource registry, CMenu's handle map, and the command-update walk.
#include "AfxWin.h"
#include "TestResourceIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flags say whether item is a position or a command id. GetMenuStringW returns the count
// without the terminator, so a missing or empty text comes out as an empty string; a text longer
// than 127 units would be cut.
std::u16string Text(HMENU m, UINT item, UINT flags) {
  WCHAR buf[128];
  int n = GetMenuStringW(m, item, buf, 128, flags);
  return std::u16string(buf, static_cast<size_t>(n));
}

// Builds template bytes: words, double words and texts, with 4-byte
// alignment where the extended layout wants it.
struct Bytes {
  // Its size doubles as the current offset from the start of the template, which is what Align
  // measures, so a template has to start in an empty Bytes.
  std::vector<BYTE> b;
  // Low byte first, as the template format stores words: 0x0081 becomes 81 00.
  void W(WORD v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
  }
  // Low word first, so with W the value 300 (0x0000012C) becomes 2C 01 00 00.
  void D(DWORD v) {
    W(static_cast<WORD>(v));
    W(static_cast<WORD>(v >> 16));
  }
  // The terminator is written even for an empty text, so a separator's empty string still takes
  // one zero word and the next field stays in place.
  void S(const std::u16string& s) {
    for (char16_t c : s) W(c);
    W(0);
  }
  void Align() {
    while (b.size() % 4) b.push_back(0);
  }
  // an extended item; popup items are followed by their help id
  void ExItem(DWORD type, DWORD state, DWORD id, WORD res, const std::u16string& text) {
    // The fixed part is 14 bytes and the text has any length, so an item may end off a 4-byte
    // boundary. With a one-letter text it takes 18 bytes, and the next item has to start at 20.
    Align();
    D(type);
    D(state);
    D(id);
    W(res);
    S(text);
    // Bit 0x01 of res marks a pop-up. Its help id sits on the next 4-byte boundary after the text,
    // ahead of the first child; without it the child's type would be read as the help id.
    if (res & 1) {
      Align();
      D(0);
    }
  }
};

}  // namespace

// The calls leave six items in this order: New, Open, separator, Save, Close, More. The later
// checks by position count on it, so a change to one insertion moves the numbers used further
// down.
TEST(Menu, ItemsByPositionAndByCommandKeepTheirIdsAndStates) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(m, MF_STRING, 100, u"&Open"));
  ASSERT_TRUE(AppendMenuW(m, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuW(m, MF_STRING | MF_GRAYED, 102, u"Close"));
  ASSERT_TRUE(AppendMenuW(sub, MF_STRING | MF_CHECKED, 200, u"Deep"));
  // For a pop-up the id parameter carries the sub-menu's handle. From here sub belongs to m and
  // goes away with it unless it is removed first.
  ASSERT_TRUE(AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More"));
  // before the command 102, and at position 0
  ASSERT_TRUE(InsertMenuW(m, 102, MF_BYCOMMAND | MF_STRING, 101, u"Save"));
  ASSERT_TRUE(InsertMenuW(m, 0, MF_BYPOSITION | MF_STRING, 99, u"New"));
  // a command inside the sub-menu is found from the top
  ASSERT_TRUE(InsertMenuW(m, 200, MF_BYCOMMAND | MF_STRING, 199, u"Deeper"));

  // What is expected at one position. A pop-up has no command id to report, so its row holds -1,
  // and its state field is not compared.
  struct Row {
    UINT id;
    std::u16string text;
    UINT state;
  };
  const std::vector<Row> want = {{99, u"New", 0},      {100, u"&Open", 0},       {0, u"", MF_SEPARATOR},
                                 {101, u"Save", 0},    {102, u"Close", MF_GRAYED}, {static_cast<UINT>(-1), u"More", 0}};
  ASSERT_EQ(GetMenuItemCount(m), static_cast<int>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetMenuItemID(m, static_cast<int>(i)), want[i].id);
    EXPECT_EQ(Text(m, static_cast<UINT>(i), MF_BYPOSITION), want[i].text);
    // A pop-up's state carries its item count in the high byte, so it can't be compared with plain
    // flags; it gets its own check after the loop.
    if (want[i].id != static_cast<UINT>(-1)) {
      EXPECT_EQ(GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION), want[i].state);
    }
  }
  EXPECT_EQ(GetMenuState(m, 5, MF_BYPOSITION), (2u << 8) | MF_POPUP);  // a pop-up reports its item count
  EXPECT_EQ(GetSubMenu(m, 5), sub);
  EXPECT_EQ(GetMenuItemID(sub, 0), 199u);
  EXPECT_EQ(GetMenuState(m, 200, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));

  // ModifyMenu replaces the item; the states follow the calls
  ASSERT_TRUE(ModifyMenuW(m, 101, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 111, u"Save As"));
  EXPECT_EQ(GetMenuItemID(m, 3), 111u);
  EXPECT_EQ(Text(m, 111, MF_BYCOMMAND), u"Save As");
  EXPECT_EQ(GetMenuState(m, 111, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  // EnableMenuItem and CheckMenuItem return the state before the call, which is why the grayed and
  // checked flags are expected from calls that clear them. For an id that isn't there the answer
  // is -1, distinct from the zero of an enabled item.
  EXPECT_EQ(EnableMenuItem(m, 102, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(m, 3, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND), 0u);
  EXPECT_EQ(EnableMenuItem(m, 4242, MF_BYCOMMAND | MF_GRAYED), -1);

  // radio check within a range, default item
  ASSERT_TRUE(CheckMenuRadioItem(m, 99, 111, 100, MF_BYCOMMAND));
  EXPECT_TRUE(GetMenuState(m, 100, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(m, 111, MF_BYCOMMAND) & MF_CHECKED);
  // The default item is set by id and read back both ways: as id 102, and as position 4, where
  // Close stands after New, Open, the separator and Save As.
  ASSERT_TRUE(SetMenuDefaultItem(m, 102, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 102u);
  EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 4u);

  // RemoveMenu keeps the sub-menu, DeleteMenu destroys it
  ASSERT_TRUE(RemoveMenu(m, 5, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));
  ASSERT_TRUE(AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More"));
  // Removing the first item moves the rest down by one, so More goes from position 5 to 4, the
  // position DeleteMenu is given.
  ASSERT_TRUE(RemoveMenu(m, 99, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemID(m, 0), 100u);
  ASSERT_TRUE(DeleteMenu(m, 4, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_EQ(GetMenuItemCount(m), 4);
  ASSERT_TRUE(DestroyMenu(m));
}

// With MF_OWNERDRAW the text parameter is a plain data value. The two addresses serve as distinct
// values to compare and are not read through.
TEST(Menu, AnOwnerDrawnSeparatorKeepsTheDataItWasGiven) {
  HMENU m = CreatePopupMenu();
  int record = 0;
  ASSERT_TRUE(AppendMenuW(m, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(ModifyMenuW(m, 0, MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, reinterpret_cast<LPCWSTR>(&record)));
  // Inserting at 0 pushes the modified separator to position 1, hence the reversed expectation in
  // the loop: &record + 1 at 0 and &record at 1.
  ASSERT_TRUE(InsertMenuW(m, 0, MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, reinterpret_cast<LPCWSTR>(&record + 1)));
  for (UINT pos : {0u, 1u}) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(m, pos, TRUE, &mii));
    EXPECT_EQ(mii.fType, UINT(MFT_SEPARATOR | MFT_OWNERDRAW));
    EXPECT_EQ(mii.wID, 0u);
    EXPECT_EQ(mii.dwItemData, reinterpret_cast<ULONG_PTR>(pos == 0 ? &record + 1 : &record));
  }
  DestroyMenu(m);
}

// The chain is m, then sub, then deeper. The cycle checks try to hang m below itself at different
// depths, and the last part shows that destroying m takes the whole chain with it.
TEST(Menu, BadHandlesPositionsAndCyclesAreRefused) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  HMENU deeper = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(m, MF_STRING, 1, u"a"));
  ASSERT_TRUE(AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub"));
  ASSERT_TRUE(AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), u"deeper"));

  // a menu inside itself, directly or through its sub-menus
  SetLastError(0);
  EXPECT_FALSE(AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(m), u"self"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // deeper already lies two levels below m, so accepting m here would close a ring, and a walk
  // down the tree, such as the recursive destroy, would not end.
  EXPECT_FALSE(AppendMenuW(deeper, MF_POPUP, reinterpret_cast<UINT_PTR>(m), u"loop"));
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIIM_SUBMENU;
  mi.hSubMenu = sub;
  EXPECT_FALSE(SetMenuItemInfoW(deeper, 0, TRUE, &mi));
  EXPECT_EQ(GetMenuItemCount(deeper), 0);

  // positions past the end
  EXPECT_FALSE(ModifyMenuW(m, 2, MF_BYPOSITION | MF_STRING, 5, u"x"));
  EXPECT_FALSE(RemoveMenu(m, 7, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(m, 9, MF_BYPOSITION), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemID(m, 9), static_cast<UINT>(-1));
  EXPECT_EQ(GetSubMenu(m, -1), nullptr);
  EXPECT_FALSE(GetMenuItemInfoW(m, 2, TRUE, &mi));
  EXPECT_EQ(GetMenuItemCount(m), 2);

  // destroying is recursive; a stale handle is refused everywhere
  ASSERT_TRUE(DestroyMenu(m));
  for (HMENU gone : {m, sub, deeper}) {
    // Clearing the error before the calls makes sure the code read afterwards was set by them and
    // is not left over from the previous handle.
    SetLastError(0);
    EXPECT_FALSE(IsMenu(gone));
    EXPECT_EQ(GetMenuItemCount(gone), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(AppendMenuW(gone, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  }
  EXPECT_FALSE(DestroyMenu(m));
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x7777))));
  // a kernel handle of another kind is no menu
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The event handle is live at this point, so the check has to look at the kind of object and not
  // just at whether the handle exists.
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(ev)));
  CloseHandle(ev);
}

// One item is inserted with all the members filled in and read back by id and by position. Then a
// part of it is changed, to show that members outside the mask keep their values.
TEST(Menu, ItemInfoSetsAndReadsEveryMask) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  // These objects own the bitmaps and live until the end of the test, past DestroyMenu; the item
  // just refers to the handles.
  CBitmap check, uncheck, pic;
  check.CreateBitmap(8, 8, 1, 1, nullptr);
  uncheck.CreateBitmap(8, 8, 1, 1, nullptr);
  pic.CreateBitmap(16, 15, 1, 32, nullptr);
  std::u16string text = u"Price &list\tCtrl+P";
  MENUITEMINFOW in{};
  in.cbSize = sizeof(in);
  in.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_DATA | MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP | MIIM_CHECKMARKS;
  in.fType = MFT_RADIOCHECK | MFT_MENUBREAK;
  in.fState = MFS_CHECKED | MFS_DEFAULT;
  in.wID = 4711;
  in.hSubMenu = sub;
  in.dwItemData = 0xABCDEF;
  in.dwTypeData = text.data();
  in.hbmpItem = static_cast<HBITMAP>(pic.GetSafeHandle());
  in.hbmpChecked = static_cast<HBITMAP>(check.GetSafeHandle());
  in.hbmpUnchecked = static_cast<HBITMAP>(uncheck.GetSafeHandle());
  ASSERT_TRUE(InsertMenuItemW(m, 0, TRUE, &in));

  MENUITEMINFOW out{};
  out.cbSize = sizeof(out);
  out.fMask = in.fMask;
  // dwTypeData is still null, so the call reports the text length in cch: 18 units, counting the
  // ampersand and the tab.
  ASSERT_TRUE(GetMenuItemInfoW(m, 4711, FALSE, &out));
  EXPECT_EQ(out.cch, text.size());  // no buffer: the length
  WCHAR buf[8];
  out.dwTypeData = buf;
  // cch is both input and output. The call before left 18 in it, so it has to be set back to the
  // buffer's size or the next call could write past buf.
  out.cch = 8;
  ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &out));
  // Eight units less the terminator leave room for seven, which is exactly "Price &"; cch then
  // holds the seven copied units.
  EXPECT_EQ(std::u16string(buf), u"Price &");  // cut to the buffer, terminated
  EXPECT_EQ(out.cch, 7u);
  EXPECT_EQ(out.fType, static_cast<UINT>(MFT_RADIOCHECK | MFT_MENUBREAK));
  EXPECT_EQ(out.fState, static_cast<UINT>(MFS_CHECKED | MFS_DEFAULT));
  EXPECT_EQ(out.wID, 4711u);
  EXPECT_EQ(out.hSubMenu, sub);
  EXPECT_EQ(out.dwItemData, 0xABCDEFu);
  EXPECT_EQ(out.hbmpItem, in.hbmpItem);
  EXPECT_EQ(out.hbmpChecked, in.hbmpChecked);
  EXPECT_EQ(out.hbmpUnchecked, in.hbmpUnchecked);

  // the old MIIM_TYPE: an owner-drawn item keeps its data, loses its text
  MENUITEMINFOW type{};
  type.cbSize = sizeof(type);
  type.fMask = MIIM_TYPE;
  type.fType = MFT_OWNERDRAW;
  // MIIM_TYPE replaces the type as a whole, so the radio and break flags go. The item data and the
  // sub-menu are outside this mask and stay as they were.
  ASSERT_TRUE(SetMenuItemInfoW(m, 0, TRUE, &type));
  MENUITEMINFOW ft{};
  ft.cbSize = sizeof(ft);
  ft.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU;
  ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &ft));
  EXPECT_EQ(ft.fType, static_cast<UINT>(MFT_OWNERDRAW));
  EXPECT_EQ(ft.dwItemData, 0xABCDEFu);
  EXPECT_EQ(ft.hSubMenu, sub);
  EXPECT_EQ(GetMenuStringW(m, 0, buf, 8, MF_BYPOSITION), 0);

  // menu information
  MENUINFO info{};
  info.cbSize = sizeof(info);
  // MIM_APPLYTOSUBMENUS is an order to the setter and not a member to read, so the mask for
  // GetMenuInfo below leaves it out.
  info.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_BACKGROUND | MIM_MENUDATA | MIM_APPLYTOSUBMENUS;
  info.dwStyle = MNS_NOCHECK;
  info.cyMax = 300;
  // The system owns this brush, so the test doesn't delete it.
  info.hbrBack = GetSysColorBrush(COLOR_WINDOW);
  info.dwMenuData = 77;
  ASSERT_TRUE(SetMenuInfo(m, &info));
  MENUINFO got{};
  got.cbSize = sizeof(got);
  got.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_BACKGROUND | MIM_MENUDATA;
  ASSERT_TRUE(GetMenuInfo(sub, &got));  // applied to the sub-menu too
  EXPECT_EQ(got.dwStyle, static_cast<DWORD>(MNS_NOCHECK));
  EXPECT_EQ(got.cyMax, 300u);
  EXPECT_EQ(got.hbrBack, info.hbrBack);
  EXPECT_EQ(got.dwMenuData, 77u);
  // A wrong structure size makes the call fail even though the menu handle is good.
  got.cbSize = 3;
  EXPECT_FALSE(GetMenuInfo(m, &got));
  DestroyMenu(m);
}

// Two byte streams describe one tree, and a single loop checks both against the same expectations.
// A change to the tree has to be made in c and in e.
TEST(Menu, TemplatesOfBothLayoutsBuildTheSameTree) {
  // classic: "文件" with Open, a separator and a sub-menu, then "Help"
  Bytes c;
  // The classic header is two zero words, the version and the extra offset. A pop-up entry then
  // has flags and text but no id, and its children follow at once.
  c.W(0);
  c.W(0);
  c.W(MF_POPUP);
  c.S(u"文件(&F)");
  c.W(0);
  c.W(300);
  c.S(u"&Open\tCtrl+O");
  c.W(0);
  c.W(0);
  c.S(u"");
  // MF_END marks the last entry of a level. Recent ends File's list and Alpha Holdings ends
  // Recent's, so after both the reader is back at the top level, where Help is the last.
  c.W(MF_POPUP | MF_END);
  c.S(u"Recent");
  c.W(MF_END | MF_GRAYED);
  c.W(301);
  c.S(u"Alpha Holdings");
  c.W(MF_END);
  c.W(302);
  c.S(u"Help");
  // extended: the same
  Bytes e;
  // Version 1 selects the extended layout. The offset 4 skips the help id written next, and the
  // items begin right after it, at byte 8.
  e.W(1);
  e.W(4);
  e.D(0);
  // In the extended layout 0x01 opens a pop-up and 0x80 ends a level; 0x81 on Recent does both,
  // like MF_POPUP with MF_END above.
  e.ExItem(MFT_STRING, 0, 0, 0x01, u"文件(&F)");
  e.ExItem(MFT_STRING, 0, 300, 0, u"&Open\tCtrl+O");
  e.ExItem(MFT_SEPARATOR, 0, 0, 0, u"");
  e.ExItem(MFT_STRING, 0, 0, 0x81, u"Recent");
  e.ExItem(MFT_STRING, MFS_GRAYED, 301, 0x80, u"Alpha Holdings");
  e.ExItem(MFT_STRING, 0, 302, 0x80, u"Help");

  for (Bytes* t : {&c, &e}) {
    SCOPED_TRACE(t == &c ? "classic" : "extended");
    HMENU m = QtLoadMenuTemplate(t->b.data(), static_cast<DWORD>(t->b.size()));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(GetMenuItemCount(m), 2);
    EXPECT_EQ(Text(m, 0, MF_BYPOSITION), u"文件(&F)");
    EXPECT_EQ(GetMenuItemID(m, 1), 302u);
    HMENU file = GetSubMenu(m, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 300u);
    EXPECT_EQ(Text(file, 300, MF_BYCOMMAND), u"&Open\tCtrl+O");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    HMENU recent = GetSubMenu(file, 2);
    ASSERT_EQ(GetMenuItemCount(recent), 1);
    // 301 is two levels down, so the search by command goes from m through File into Recent.
    EXPECT_TRUE(GetMenuState(m, 301, MF_BYCOMMAND) & MF_GRAYED);
    // the same bytes through LoadMenuIndirect
    HMENU again = LoadMenuIndirectW(t->b.data());
    EXPECT_EQ(GetMenuItemCount(again), 2);
    DestroyMenu(again);
    DestroyMenu(m);

    // a template cut anywhere, or with an unknown version, is refused
    for (size_t cut : {size_t{3}, size_t{10}, t->b.size() / 2, t->b.size() - 2}) {
      SetLastError(0);
      EXPECT_EQ(QtLoadMenuTemplate(t->b.data(), static_cast<DWORD>(cut)), nullptr) << cut;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
  }
  Bytes bad = c;
  // This is the low byte of the version word, so the template claims version 7, which is neither
  // layout.
  bad.b[0] = 7;
  EXPECT_EQ(QtLoadMenuTemplate(bad.b.data(), static_cast<DWORD>(bad.b.size())), nullptr);
  // pop-ups nested without end: the walk stops at a depth limit
  Bytes deep;
  deep.W(0);
  deep.W(0);
  // Each turn opens one more pop-up inside the last, and none carries MF_END, so no level is ever
  // closed.
  for (int i = 0; i < 200; ++i) {
    deep.W(MF_POPUP);
    deep.S(u"x");
  }
  EXPECT_EQ(QtLoadMenuTemplate(deep.b.data(), static_cast<DWORD>(deep.b.size())), nullptr);
}

// The same bytes are found through LoadMenuW and through CMenu::LoadMenu. 4402 is not registered
// here and serves as the id that can't be found.
TEST(Menu, LoadMenuFindsTheRegisteredResource) {
  Bytes e;
  e.W(1);
  e.W(4);
  e.D(0);
  e.ExItem(MFT_STRING, 0, 0, 0x81, u"&View");
  e.ExItem(MFT_STRING, MFS_CHECKED, 501, 0x80, u"Quote board");
  ASSERT_TRUE(QtRegisterResource(nullptr, RT_MENU, MAKEINTRESOURCEW(4401), e.b.data(), static_cast<DWORD>(e.b.size())));
  HMENU m = LoadMenuW(nullptr, MAKEINTRESOURCEW(4401));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetMenuState(m, 501, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  DestroyMenu(m);
  SetLastError(0);
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(4402)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(4401));
  // This is a temporary object from the handle map: menu still owns the sub-menu, and the test
  // must not delete the pointer.
  CMenu* view = menu.GetSubMenu(0);
  ASSERT_NE(view, nullptr);
  CString s;
  view->GetMenuString(0, s, MF_BYPOSITION);
  EXPECT_EQ(s, CString(u"Quote board"));
  EXPECT_FALSE(CMenu().LoadMenu(4402));
}

TEST(Menu, AMenuWrittenInTheResourceScriptLoads) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
  ASSERT_EQ(menu.GetMenuItemCount(), 2u);
  CString s;
  menu.GetMenuString(1, s, MF_BYPOSITION);
  EXPECT_EQ(s, CString(u"&View"));
  CMenu* file = menu.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->GetMenuItemCount(), 4u);
  EXPECT_EQ(file->GetMenuItemID(0), static_cast<UINT>(ID_FILE_OPEN));
  EXPECT_TRUE(file->GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(file->GetMenuItemID(3), static_cast<UINT>(ID_APP_EXIT));
  // the pop-up's own id and a checked radio item
  MENUITEMINFOW mi{};
  // GetMenuItemID answers -1 for a pop-up, so its own id, 77, can be read just through the item
  // information. TRUE means that the 1 is a position.
  mi.cbSize = sizeof(mi);
  mi.fMask = MIIM_ID | MIIM_SUBMENU;
  ASSERT_TRUE(menu.GetMenuItemInfo(1, &mi, TRUE));
  EXPECT_EQ(mi.wID, 77u);
  EXPECT_NE(mi.hSubMenu, nullptr);
  EXPECT_EQ(menu.GetMenuState(ID_VIEW_REFRESH, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
}

TEST(Menu, CMenuHandleMapKeepsPermanentObjectsAndMakesTemporaryOnes) {
  // Declared outside the block, so that the handle can still be tested after the CMenu that owned
  // the tree is gone.
  HMENU sub;
  {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_EQ(CMenu::FromHandlePermanent(menu.m_hMenu), &menu);
    EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
    sub = CreatePopupMenu();
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub");
    CMenu* temp = menu.GetSubMenu(0);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hMenu, sub);
    EXPECT_EQ(CMenu::FromHandlePermanent(sub), nullptr);
    EXPECT_EQ(CMenu::FromHandle(sub), temp);  // the same temporary until idle
    // temp is a dangling pointer after this call; the lines below use the handle alone.
    CMenu::DeleteTempMap();
    EXPECT_TRUE(IsMenu(sub));  // a temporary object never destroys its menu

    CMenu other;
    EXPECT_TRUE(other.Attach(sub));
    EXPECT_EQ(CMenu::FromHandlePermanent(sub), &other);
    // Without Detach, the destructor of other would destroy sub while it is still an item of menu.
    EXPECT_EQ(other.Detach(), sub);
    EXPECT_EQ(CMenu::FromHandlePermanent(sub), nullptr);
    EXPECT_FALSE(other.Attach(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x12345))));
  }
  EXPECT_FALSE(IsMenu(sub));  // the owner's destructor destroyed the tree
}

namespace {

// A target with handlers for some commands only.
class CPortfolioTarget : public CCmdTarget {
 public:
  int updates = 0;
  void OnBuy() {}
  // Item 602 starts out grayed in the test, so Enable(TRUE) has a visible effect; the check mark
  // and the new text show that one handler can change several properties.
  void OnUpdateSell(CCmdUI* ui) {
    ++updates;
    ui->Enable(TRUE);
    ui->SetCheck(1);
    ui->SetText(u"Sell all");
  }
  void OnUpdateRadio(CCmdUI* ui) { ui->SetRadio(TRUE); }
  DECLARE_MESSAGE_MAP()
};

// 601 has a command handler but no update handler, and 602 and 604 have update handlers. 603 and
// 605 appear nowhere, which makes them the ones without a handler.
BEGIN_MESSAGE_MAP(CPortfolioTarget, CCmdTarget)
  ON_COMMAND(601, OnBuy)
  ON_UPDATE_COMMAND_UI(602, OnUpdateSell)
  ON_UPDATE_COMMAND_UI(604, OnUpdateRadio)
END_MESSAGE_MAP()

}  // namespace

TEST(Menu, CommandUpdateDisablesItemsWithoutHandlers) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 601, u"Buy");
  menu.AppendMenu(MF_STRING | MF_GRAYED, 602, u"Sell");
  menu.AppendMenu(MF_STRING, 603, u"Nobody handles this");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 604, u"Radio");
  menu.AppendMenu(MF_STRING, SC_CLOSE, u"System id");
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 605, u"Inside");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Pop-up");

  CPortfolioTarget target;
  // The FALSE says this is not the system menu, and the TRUE turns on the disabling of items that
  // nobody handles.
  AfxUpdateMenuPopupUI(&target, &menu, FALSE, TRUE);
  EXPECT_EQ(menu.GetMenuState(601, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // The whole state is compared, so this also proves that the grayed flag from AppendMenu is gone.
  EXPECT_EQ(menu.GetMenuState(602, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(target.updates, 1);
  CString s;
  menu.GetMenuString(602, s, MF_BYCOMMAND);
  EXPECT_EQ(s, CString(u"Sell all"));
  EXPECT_TRUE(menu.GetMenuState(603, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(menu.GetMenuState(604, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
  EXPECT_EQ(menu.GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);  // system ids are left alone
  EXPECT_EQ(menu.GetMenuState(6, MF_BYPOSITION) & MF_GRAYED, 0u);        // a pop-up is never disabled
  EXPECT_EQ(GetMenuState(sub, 605, MF_BYCOMMAND) & MF_GRAYED, 0u);      // nor its items, until it opens

  // without auto enabling nothing is disabled for want of a handler
  menu.EnableMenuItem(603, MF_ENABLED);
  AfxUpdateMenuPopupUI(&target, &menu, FALSE, FALSE);
  EXPECT_EQ(menu.GetMenuState(603, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // the system menu is not walked
  AfxUpdateMenuPopupUI(&target, &menu, TRUE, TRUE);
  EXPECT_EQ(menu.GetMenuState(603, MF_BYCOMMAND) & MF_GRAYED, 0u);
}
