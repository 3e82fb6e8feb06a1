// The owner-drawn menu model over real menus: settings, records and their
// texts, loading templates with language keys, synchronising, editing by
// command across the tree, removing, mnemonics, titles and the shared icon
// lists with their three images per command.
#include "NewMenuSupport.h"

#include "Accelerators.h"
#include "Clock.h"
#include "GuiDrawLayer.h"
#include "MenuTheme.h"

using namespace menutest;

namespace {

// Every position is owner-drawn and carries the record at its index.
void ExpectInStep(CNewMenu& menu) {
  const int n = GetMenuItemCount(menu.m_hMenu);
  ASSERT_EQ(n, menu.m_ItemDataList.GetSize());
  for (int i = 0; i < n; ++i) {
    if (GetMenuState(menu.m_hMenu, UINT(i), MF_BYPOSITION) & MF_BITMAP) continue;
    EXPECT_TRUE(TypeAt(menu.m_hMenu, UINT(i)) & MFT_OWNERDRAW) << i;
    EXPECT_EQ(DataAt(menu.m_hMenu, UINT(i)), reinterpret_cast<ULONG_PTR>(menu.m_ItemDataList[i])) << i;
  }
}

CNewMenu* SubOf(CNewMenu& menu, int pos) {
  return DYNAMIC_DOWNCAST(CNewMenu, CMenu::FromHandlePermanent(GetSubMenu(menu.m_hMenu, pos)));
}

}  // namespace

TEST(NewMenuSettings, SettersReturnThePreviousValueAndDrawModesFollowTheTable) {
  EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 2u);
  EXPECT_EQ(CNewMenu::SetMenuDrawMode(12), UINT(-1));
  EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 2u);
  EXPECT_EQ(CNewMenu::SetMenuDrawMode(6), 2u);
  EXPECT_TRUE(CNewMenu::GetActualMenuTheme()->DoDrawBorder());
  EXPECT_EQ(CNewMenu::SetMenuDrawMode(7), 6u);
  EXPECT_FALSE(CNewMenu::GetActualMenuTheme()->DoDrawBorder());
  CNewMenu::SetEmulator(TRUE);
  CNewMenu::SetMenuDrawMode(2);
  EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 3u);
  CNewMenu::SetEmulator(FALSE);
  CNewMenu::SetMenuDrawMode(2);

  EXPECT_EQ(CNewMenu::SetGloomFactor(30), 50);
  EXPECT_EQ(CNewMenu::SetGloomFactor(50), 30);
  EXPECT_EQ(CNewMenu::SetSelectDisableMode(FALSE), TRUE);
  EXPECT_EQ(CNewMenu::SetSelectDisableMode(TRUE), FALSE);
  EXPECT_EQ(CNewMenu::SetAlpha(200), 255);
  EXPECT_EQ(CNewMenu::SetAlpha(255), 200);
  EXPECT_EQ(CNewMenu::SetAcceleratorsDraw(FALSE), TRUE);
  CNewMenu::SetAcceleratorsDraw(TRUE);
  const LOGFONT title = CNewMenu::GetMenuTitleFont();
  EXPECT_EQ(title.lfHeight, 16);
  EXPECT_EQ(title.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(title.lfFaceName), u"Arial");
  CNewMenu::SetMenuTitleFont(static_cast<LOGFONT*>(nullptr));
  EXPECT_EQ(CNewMenu::GetMenuTitleFont().lfHeight, 16);

  // the operating-system family of a version word
  const struct {
    DWORD version;
    Win32Type type;
  } cases[] = {{0x80000003, Win32s}, {0x80000004, Win95}, {0x80000A04, Win98}, {0x80005A04, WinME},
               {0x80000005, Win95},  {0x00000003, WinNT3}, {0x00000004, WinNT4}, {0x00000005, Win2000},
               {0x00000105, WinXP},  {0x00000106, WinXP}};
  for (const auto& c : cases) EXPECT_EQ(ShellTypeFromVersion(c.version), c.type) << std::hex << c.version;
}

TEST(NewMenuItemData, TheDisplayTextAppendsTheCommandsKeysFromTheAcceleratorTable) {
  ACCEL keys[] = {{FVIRTKEY | FCONTROL | FSHIFT, VK_F5, 500}, {FVIRTKEY | FALT, 'R', 500}, {FVIRTKEY, VK_F6, 501}};
  HACCEL table = CreateAcceleratorTableW(keys, 3);
  CNewMenuItemData d;
  d.m_strText = u"&Refresh";
  d.m_nCommandId = 500;
  EXPECT_EQ(d.GetString(table), CString(u"&Refresh\tCtrl+Shift+F5, Alt+R"));
  EXPECT_EQ(d.GetString(nullptr), CString(u"&Refresh"));
  // a tab already there: unchanged with a table, cut without one
  d.m_strText = u"&Refresh\tF9";
  EXPECT_EQ(d.GetString(table), CString(u"&Refresh\tF9"));
  EXPECT_EQ(d.GetString(nullptr), CString(u"&Refresh"));
  // pop-ups ignore the table; -1 without a main frame leaves the text
  d.m_strText = u"&Refresh";
  d.m_nItemFlags = MF_POPUP;
  EXPECT_EQ(d.GetString(table), CString(u"&Refresh"));
  d.m_nItemFlags = 0;
  EXPECT_EQ(d.GetString(reinterpret_cast<HACCEL>(-1)), CString(u"&Refresh"));
  DestroyAcceleratorTable(table);
}

TEST(NewMenuLoad, ATemplateGetsPopupKeysTranslatedTextsAndOwnerDrawnItems) {
  ASSERT_TRUE(RegisterMenu(128, {Popup(u"&File", {Item(101, u"&Open"), Separator(), Item(102, u"E&xit")}),
                                 Popup(u"&View", {Item(201, u"&Quotes")}),
                                 Popup(u"&Tools", {Popup(u"&Indicators", {Item(301, u"&MACD"), Item(302, u"&KDJ")}),
                                                   Item(303, u"&Options")})}));
  LanguageTable lang({{u"128|0", u"文件(&F)"}, {u"128|2|0", u"指标(&I)"}, {u"302", u"随机指标(&K)"}});
  CNewMenu menu;
  ASSERT_TRUE(menu.LoadMenu(128));
  EXPECT_FALSE(menu.IsPopup());
  EXPECT_TRUE(menu.IsMenuBar());
  EXPECT_EQ(menu.m_strMenuKey, CString(u"128"));
  ASSERT_EQ(menu.m_SubMenuList.GetSize(), 3);
  CNewMenu* tools = SubOf(menu, 2);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->m_strMenuKey, CString(u"128|2"));
  EXPECT_TRUE(tools->IsPopup());
  EXPECT_EQ(tools->m_hParentMenu, menu.m_hMenu);
  CNewMenu* indicators = SubOf(*tools, 0);
  ASSERT_NE(indicators, nullptr);
  EXPECT_EQ(indicators->m_strMenuKey, CString(u"128|2|0"));
  // translated where the table has the key, the template's text elsewhere
  EXPECT_EQ(menu.m_ItemDataList[0]->m_strText, CString(u"文件(&F)"));
  EXPECT_EQ(menu.m_ItemDataList[1]->m_strText, CString(u"&View"));
  EXPECT_EQ(tools->m_ItemDataList[0]->m_strText, CString(u"指标(&I)"));
  EXPECT_EQ(indicators->m_ItemDataList[1]->m_strText, CString(u"随机指标(&K)"));
  EXPECT_EQ(indicators->m_ItemDataList[0]->m_strText, CString(u"&MACD"));
  for (CNewMenu* m : {&menu, SubOf(menu, 0), tools, indicators}) ExpectInStep(*m);
  // the separator is an owner-drawn separator record
  CNewMenu* file = SubOf(menu, 0);
  EXPECT_EQ(file->m_ItemDataList[1]->m_nCommandId, 0u);
  EXPECT_TRUE(file->m_ItemDataList[1]->m_nItemFlags & MF_SEPARATOR);
  // a by-command search walks into the sub-menus
  int pos = -1;
  EXPECT_EQ(menu.FindMenuOption(302, pos), indicators);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(menu.FindMenuItem(303), tools->m_ItemDataList[1]);
  EXPECT_EQ(menu.FindMenuOption(999, pos), nullptr);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(CNewMenu::FindPopupMenuFromID(menu.m_hMenu, 302)->GetSafeHmenu(), indicators->m_hMenu);
  // a missing resource loads nothing
  CNewMenu none;
  EXPECT_FALSE(none.LoadMenu(4711));
  EXPECT_EQ(none.m_hMenu, nullptr);
}

TEST(NewMenuLoad, APlainAppendIsMadeOwnerDrawnWhenThePopupOpensAndRecordsFollowTheirCommands) {
  ASSERT_TRUE(RegisterMenu(129, {Popup(u"&Window", {Item(401, u"&Cascade"), Item(402, u"&Tile")})}));
  LanguageTable lang({{u"403", u"全部关闭(&A)"}});
  CNewMenu menu;
  ASSERT_TRUE(menu.LoadMenu(129));
  CNewMenu* window = SubOf(menu, 0);
  ASSERT_NE(window, nullptr);
  CNewMenuItemData* tile = window->m_ItemDataList[1];
  // another component appends and inserts with plain calls
  AppendMenuW(window->m_hMenu, MF_STRING, 403, u"Close &all");
  InsertMenuW(window->m_hMenu, 0, MF_BYPOSITION | MF_STRING, 402, u"&Tile again");
  EXPECT_FALSE(TypeAt(window->m_hMenu, 3) & MFT_OWNERDRAW);
  CNewMenu::OnInitMenuPopup(nullptr, window, 0, FALSE);
  ExpectInStep(*window);
  EXPECT_EQ(window->m_ItemDataList[3]->m_strText, CString(u"全部关闭(&A)"));
  EXPECT_EQ(window->m_ItemDataList[3]->m_nCommandId, 403u);
  // a plain item of command 402 put before the owner-drawn one gets a record
  // of its own; the shown one keeps its record and text
  EXPECT_EQ(window->m_ItemDataList[2], tile);
  EXPECT_EQ(window->m_ItemDataList[2]->m_strText, CString(u"&Tile"));
  EXPECT_EQ(window->m_ItemDataList[0]->m_strText, CString(u"&Tile again"));
  EXPECT_EQ(window->m_ItemDataList[0]->m_nCommandId, 402u);
  // once both are owner-drawn, two positions of one command keep their records in order
  CNewMenuItemData* again = window->m_ItemDataList[0];
  CNewMenu::OnInitMenuPopup(nullptr, window, 0, FALSE);
  EXPECT_EQ(window->m_ItemDataList[0], again);
  EXPECT_EQ(window->m_ItemDataList[2], tile);
  // a removed item's record goes at the next synchronisation
  ::RemoveMenu(window->m_hMenu, 1, MF_BYPOSITION);
  CNewMenu::OnInitMenuPopup(nullptr, window, 0, FALSE);
  ExpectInStep(*window);
  EXPECT_EQ(window->m_ItemDataList.GetSize(), 3);
  // a pop-up with many items keeps only the low byte of its state
  CNewMenu big;
  big.CreatePopupMenu();
  HMENU many = CreatePopupMenu();
  for (UINT i = 0; i < 20; ++i) AppendMenuW(many, MF_STRING, 600 + i, u"x");
  AppendMenuW(big.m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(many), u"&Many");
  CNewMenu::OnInitMenuPopup(nullptr, &big, 0, FALSE);
  EXPECT_EQ(big.m_ItemDataList[0]->m_nItemFlags, UINT(MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP));
}

// A kept menu object shown as a sub-menu (the chart's 所有指标) takes over the
// plain sub-menus built into it (its indicator groups): they draw as it does.
TEST(NewMenuLoad, AKeptSubMenusOwnPlainSubMenusAreTakenOverWhenItsParentOpens) {
  CNewMenu top, all;
  ASSERT_TRUE(top.CreatePopupMenu());
  ASSERT_TRUE(all.CreatePopupMenu());
  HMENU group = CreatePopupMenu();
  AppendMenuW(group, MF_STRING, 701, u"QXLINE");
  all.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(group), u"用户指标");
  top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(all.m_hMenu), u"所有指标");
  ASSERT_EQ(CMenu::FromHandlePermanent(group), nullptr);
  CNewMenu::OnInitMenuPopup(nullptr, &top, 0, FALSE);
  CNewMenu* taken = SubOf(all, 0);
  ASSERT_NE(taken, nullptr) << "the group stays a plain menu";
  EXPECT_TRUE(TypeAt(group, 0) & MFT_OWNERDRAW);
  EXPECT_EQ(taken->m_ItemDataList[0]->m_strText, CString(u"QXLINE"));
  // opened again: taken over once
  CNewMenu::OnInitMenuPopup(nullptr, &top, 0, FALSE);
  EXPECT_EQ(SubOf(all, 0), taken);
  top.RemoveMenu(0, MF_BYPOSITION);
}

TEST(NewMenuEdit, ModifyByCommandChangesEveryOccurrenceAndEachKeepsItsOwnRecord) {
  CNewMenu menu;
  menu.CreateMenu();
  menu.m_bIsPopup = FALSE;
  CNewMenu* a = menu.AppendODPopupMenu(u"&Market");
  CNewMenu* b = menu.AppendODPopupMenu(u"&Sector");
  ASSERT_TRUE(a && b);
  a->AppendODMenu(u"&Refresh", MF_STRING, 700, static_cast<CNewMenuIcons*>(nullptr), -1);
  b->AppendODMenu(u"&Board", MF_STRING, 701, static_cast<CNewMenuIcons*>(nullptr), -1);
  b->AppendODMenu(u"&Refresh", MF_STRING, 700, static_cast<CNewMenuIcons*>(nullptr), -1);
  EXPECT_TRUE(menu.ModifyODMenu(u"Re&load", 700, static_cast<CNewMenuIcons*>(nullptr), -1));
  EXPECT_EQ(a->m_ItemDataList[0]->m_strText, CString(u"Re&load"));
  EXPECT_EQ(b->m_ItemDataList[1]->m_strText, CString(u"Re&load"));
  for (CNewMenu* m : {a, b}) ExpectInStep(*m);
  WCHAR text[32] = {};
  // the plain text behind the item (mnemonics of the system) follows too
  CString shown;
  a->GetMenuText(0, shown);
  EXPECT_EQ(shown, CString(u"Re&load"));
  (void)text;
  // by position; a command nobody holds changes nothing
  EXPECT_TRUE(b->ModifyODMenu(0, MF_BYPOSITION | MF_STRING, 702, u"&Blocks"));
  EXPECT_EQ(b->m_ItemDataList[0]->m_nCommandId, 702u);
  EXPECT_EQ(b->m_ItemDataList[0]->m_strText, CString(u"&Blocks"));
  ExpectInStep(*b);
  EXPECT_FALSE(menu.ModifyODMenu(9999, MF_STRING, 9998, u"x"));
  // text search: exact and case-sensitive
  int pos = -1;
  EXPECT_EQ(menu.FindMenuOption(u"&Blocks", pos), b);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(menu.FindMenuOption(u"&blocks", pos), nullptr);
  // item data: only records of this menu
  EXPECT_TRUE(b->SetItemData(702, 42));
  EXPECT_EQ(b->GetItemData(702), 42u);
  EXPECT_EQ(a->GetItemData(702), 0xFFFFFFFFu);
  EXPECT_EQ(b->GetItemData(0, TRUE), 42u);
}

TEST(NewMenuEdit, SeparatorsAppendInsertRemoveAndDeleteKeepRecordsInStep) {
  CNewMenu menu;
  menu.CreatePopupMenu();
  // id 0 is an owner-drawn separator whatever the flags asked
  menu.AppendODMenu(u"&Buy", MF_STRING, 801, static_cast<CNewMenuIcons*>(nullptr), -1);
  menu.AppendODMenu(u"not shown", MF_STRING | MF_CHECKED, 0, static_cast<CNewMenuIcons*>(nullptr), -1);
  menu.AppendODMenu(u"&Sell", MF_STRING, 802, static_cast<CNewMenuIcons*>(nullptr), -1);
  EXPECT_EQ(menu.m_ItemDataList[1]->m_nItemFlags, UINT(MF_SEPARATOR | MF_OWNERDRAW));
  menu.InsertODMenu(0, u"x", MF_BYPOSITION | MF_STRING | MF_GRAYED, 0, static_cast<CNewMenuIcons*>(nullptr), -1);
  EXPECT_EQ(menu.m_ItemDataList[0]->m_nItemFlags, UINT(MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW));
  // insertion before a command, and -1 for the end
  EXPECT_TRUE(menu.InsertODMenu(802, u"&Short", MF_STRING, 803, static_cast<CNewMenuIcons*>(nullptr), -1));
  EXPECT_TRUE(menu.InsertODMenu(UINT(-1), u"&Cancel", MF_BYPOSITION | MF_STRING, 804,
                                static_cast<CNewMenuIcons*>(nullptr), -1));
  EXPECT_FALSE(menu.InsertODMenu(9999, u"&Nowhere", MF_STRING, 805, static_cast<CNewMenuIcons*>(nullptr), -1));
  ExpectInStep(menu);
  ASSERT_EQ(menu.GetMenuItemCount(), 6u);  // sep, Buy, sep, Short, Sell, Cancel
  EXPECT_EQ(menu.m_ItemDataList[3]->m_nCommandId, 803u);

  // RemoveMenu(text, value): 1 the separator before, 0 the item itself
  EXPECT_EQ(menu.RemoveMenu(u"&Short", CNewMenu::HEAD), 3);
  ExpectInStep(menu);
  ASSERT_EQ(menu.GetMenuItemCount(), 5u);
  EXPECT_EQ(menu.GetMenuItemID(2), 803u);
  EXPECT_EQ(menu.RemoveMenu(u"&Short", CNewMenu::NONE), 2);
  EXPECT_EQ(menu.RemoveMenu(u"&Short", CNewMenu::NONE), -1);
  EXPECT_EQ(menu.RemoveMenu(u"&Buy", CNewMenu::BOTH), 1);
  ExpectInStep(menu);
  EXPECT_EQ(menu.GetMenuItemCount(), 2u);  // Buy, Cancel

  // a removed pop-up survives unowned; a deleted one is destroyed
  CNewMenu* kept = menu.AppendODPopupMenu(u"&Kept");
  CNewMenu* gone = menu.AppendODPopupMenu(u"&Gone");
  HMENU keptMenu = kept->m_hMenu, goneMenu = gone->m_hMenu;
  EXPECT_TRUE(menu.RemoveMenu(2, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(keptMenu));
  EXPECT_EQ(menu.m_SubMenuList.GetSize(), 1);
  EXPECT_TRUE(menu.DeleteMenu(2, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(goneMenu));
  EXPECT_TRUE(menu.m_SubMenuList.IsEmpty());
  ExpectInStep(menu);
  delete kept;
  EXPECT_FALSE(IsMenu(keptMenu));
  // GetSubMenu(text) stops at the first match even without a sub-menu
  EXPECT_EQ(menu.GetSubMenu(u"&Buy"), nullptr);
}

TEST(NewMenuLoad, MnemonicsOfOwnerDrawnItemsChooseTheirPosition) {
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(u"&Save layout", MF_STRING, 901, static_cast<CNewMenuIcons*>(nullptr), -1);
  menu.AppendODMenu(u"Sa&ve as", MF_STRING, 902, static_cast<CNewMenuIcons*>(nullptr), -1);
  EXPECT_EQ(CNewMenu::FindKeyboardShortcut('s', MF_POPUP, &menu), MAKELRESULT(0, MNC_EXECUTE));
  EXPECT_EQ(CNewMenu::FindKeyboardShortcut('V', MF_POPUP, &menu), MAKELRESULT(1, MNC_EXECUTE));
  EXPECT_EQ(CNewMenu::FindKeyboardShortcut('x', MF_POPUP, &menu), 0);
  CMenu plain;
  plain.CreatePopupMenu();
  EXPECT_EQ(CNewMenu::FindKeyboardShortcut('s', MF_POPUP, &plain), 0);
}

TEST(NewMenuLoad, TitlesGoFirstAndASideTitleBreaksTheColumn) {
  CNewMenu empty;
  empty.CreatePopupMenu();
  EXPECT_FALSE(empty.SetMenuTitle(u"Quotes", MFT_GRADIENT));
  ASSERT_EQ(empty.GetMenuItemCount(), 1u);
  EXPECT_TRUE(empty.RemoveMenuTitle());
  EXPECT_EQ(empty.GetMenuItemCount(), 0u);
  EXPECT_FALSE(empty.RemoveMenuTitle());

  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(u"&Buy", MF_STRING, 811, static_cast<CNewMenuIcons*>(nullptr), -1);
  menu.AppendODMenu(u"&Sell", MF_STRING, 812, static_cast<CNewMenuIcons*>(nullptr), -1);
  EXPECT_TRUE(menu.SetMenuTitle(u"Orders", MFT_SIDE_TITLE | MFT_GRADIENT));
  ExpectInStep(menu);
  ASSERT_TRUE(menu.m_ItemDataList[0]->IsKindOf(RUNTIME_CLASS(CNewMenuItemDataTitle)));
  EXPECT_EQ(menu.m_ItemDataList[0]->m_nTitleStyle, UINT(MFT_TITLE | MFT_SIDE_TITLE | MFT_GRADIENT));
  EXPECT_TRUE(TypeAt(menu.m_hMenu, 1) & MFT_MENUBREAK);
  EXPECT_TRUE(menu.SetMenuTitleColor(RGB(255, 255, 255), RGB(10, 20, 30), RGB(40, 50, 60)));
  // a second call changes the title in place
  EXPECT_TRUE(menu.SetMenuTitle(u"Orders", MFT_GRADIENT));
  EXPECT_EQ(menu.GetMenuItemCount(), 3u);
  EXPECT_FALSE(TypeAt(menu.m_hMenu, 1) & MFT_MENUBREAK);
  EXPECT_TRUE(menu.RemoveMenuTitle());
  ExpectInStep(menu);
  EXPECT_EQ(menu.GetMenuItemID(0), 811u);
  EXPECT_FALSE(menu.SetMenuTitleColor());
}

TEST(NewMenuIcons, SetMenuIconsBindsTheNormalImageOfEachCommandsTriple) {
  ASSERT_TRUE(RegisterToolBar(310, {10, 0, 11, 12}));
  CNewMenu menu;
  menu.CreatePopupMenu();
  CNewMenu* sub = menu.AppendODPopupMenu(u"&More");
  for (UINT id : {10u, 11u, 12u}) menu.AppendODMenu(u"&Item", MF_STRING, id, static_cast<CNewMenuIcons*>(nullptr), -1);
  sub->AppendODMenu(u"&Again", MF_STRING, 12, static_cast<CNewMenuIcons*>(nullptr), -1);
  ASSERT_TRUE(menu.LoadToolBar(310));
  CNewMenuItemData* d10 = menu.FindMenuItem(10);
  CNewMenuItemData* d11 = menu.FindMenuItem(11);
  CNewMenuItemData* d12 = menu.m_ItemDataList[3];
  ASSERT_TRUE(d10 && d11 && d12);
  EXPECT_EQ(d10->m_nImageIndex, 0);
  EXPECT_EQ(d11->m_nImageIndex, 3);
  EXPECT_EQ(d12->m_nImageIndex, 6);
  EXPECT_EQ(sub->m_ItemDataList[0]->m_nImageIndex, 6);
  CNewMenuIcons* icons = d10->m_pIcons;
  ASSERT_NE(icons, nullptr);
  // a separator takes no picture: three commands, nine images
  EXPECT_EQ(icons->m_IdList.GetSize(), 3);
  EXPECT_EQ(icons->m_IconList.GetImageCount(), 9);
  EXPECT_EQ(icons->FindIndex(0), -1);
  EXPECT_EQ(icons->FindIndex(12), 6);
  EXPECT_EQ(icons->m_nRefCount, 4);
  EXPECT_EQ(menu.GetIconSize(), CSize(16, 15));
  // the same tool bar again is found in the shared list
  EXPECT_EQ(menu.GetToolbarIcons(310), icons);
  // the lists go with the last record that holds them
  const size_t shared = CNewMenu::m_pSharedMenuIcons->size();
  menu.DestroyMenu();
  EXPECT_EQ(CNewMenu::m_pSharedMenuIcons->size(), shared - 1);
  // a command present twice is found at its later entry
  CNewMenuIcons twice;
  twice.m_IdList.Add(5);
  twice.m_IdList.Add(5);
  EXPECT_EQ(twice.FindIndex(5), 3);
  EXPECT_FALSE(menu.LoadToolBar(4712u));
}

TEST(NewMenuIcons, GloomAndGrayImagesFollowTheirFormulas) {
  // one 16 x 15 picture of a known colour from a word-array tool bar
  const COLORREF c = RGB(200, 100, 40);
  HBITMAP strip = MakeBitmap(16, 15, [&](int, int) { return c; });
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(311), strip));
  DeleteObject(strip);
  WORD info[] = {311, 16, 15, 20, 0};
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(u"&Chart", MF_STRING, 20, static_cast<CNewMenuIcons*>(nullptr), -1);
  ASSERT_TRUE(menu.LoadToolBar(info, RGB(1, 2, 3)));
  CNewMenuIcons* icons = menu.m_ItemDataList[0]->m_pIcons;
  ASSERT_NE(icons, nullptr);
  auto pixel = [&](int image) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HBITMAP target = MakeBitmap(16, 15, [](int, int) { return RGB(0, 0, 0); });
    HGDIOBJ old = SelectObject(dc, target);
    icons->m_IconList.Draw(&dc, image, CPoint(0, 0), ILD_NORMAL);
    const COLORREF p = dc.GetPixel(8, 7);
    SelectObject(dc, old);
    DeleteObject(target);
    return p;
  };
  EXPECT_EQ(pixel(0), c);
  EXPECT_EQ(pixel(1), GuiDrawLayer::DarkenColor(50, c));
  // gray: (110 x gray + 145 x base) / 256 with base = LightenColor(115, bar colour)
  const COLORREF base = LightenColor(115, CNewMenu::GetMenuBarColorXP());
  const int gray = (200 + 100 + 40) / 3;
  auto mix = [&](int b) { return (110 * gray + 145 * b) / 256; };
  EXPECT_EQ(pixel(2), RGB(mix(GetRValue(base)), mix(GetGValue(base)), mix(GetBValue(base))));
  // the word-array list matches itself, not another mask
  EXPECT_TRUE(icons->DoMatch(info, RGB(1, 2, 3)));
  EXPECT_FALSE(icons->DoMatch(info, RGB(1, 2, 4)));
  WORD longer[] = {311, 16, 15, 20, 21, 0};
  EXPECT_FALSE(icons->DoMatch(longer, RGB(1, 2, 3)));
}

TEST(NewMenuIcons, BitmapSourcesShareOneListAndBadSourcesGiveNoImage) {
  HBITMAP picture = MakeStrip(1);
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(312), picture));
  CNewMenu one, two;
  one.CreatePopupMenu();
  two.CreatePopupMenu();
  EXPECT_TRUE(one.InsertODMenu(UINT(-1), u"&Alert", MF_BYPOSITION | MF_STRING, 30, 312));
  EXPECT_TRUE(two.InsertODMenu(UINT(-1), u"&Alert", MF_BYPOSITION | MF_STRING, 31, 312));
  CNewMenuItemData* a = one.m_ItemDataList[0];
  CNewMenuItemData* b = two.m_ItemDataList[0];
  ASSERT_TRUE(a->m_pIcons && b->m_pIcons);
  EXPECT_EQ(a->m_pIcons, b->m_pIcons);
  EXPECT_EQ(a->m_nImageIndex, b->m_nImageIndex);
  EXPECT_EQ(a->m_pIcons->m_nRefCount, 2);
  // an image-list entry below 0 gives nothing and touches no list
  const size_t shared = CNewMenu::m_pSharedMenuIcons->size();
  CImageList list;
  list.Create(16, 15, ILC_COLORDDB | ILC_MASK, 1, 1);
  CBitmap bmp;
  bmp.Attach(picture);
  list.Add(&bmp, GetSysColor(COLOR_BTNFACE));
  int index = 7;
  EXPECT_EQ(one.GetMenuIcon(index, 40, &list, -1), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(CNewMenu::m_pSharedMenuIcons->size(), shared);
  // an image of a different size is refused by the existing list
  auto* bitmaps = DYNAMIC_DOWNCAST(CNewMenuBitmaps, a->m_pIcons);
  ASSERT_NE(bitmaps, nullptr);
  CBitmap wide;
  wide.Attach(MakeBitmap(20, 20, [](int, int) { return RGB(9, 9, 9); }));
  EXPECT_EQ(bitmaps->Add(&wide, RGB(9, 9, 9)), -1);
  // a null bitmap takes the image away and leaves the list bound
  one.ModifyODMenu(nullptr, 30, static_cast<CBitmap*>(nullptr));
  EXPECT_EQ(a->m_nImageIndex, -1);
  EXPECT_EQ(a->m_pIcons, b->m_pIcons);
  // check marks need both bitmaps
  one.LoadCheckmarkBitmap(312, 0);
  EXPECT_EQ(one.m_pCheckmarkImages, nullptr);
  EXPECT_EQ(one.m_nCheckmarkNormalBmp, -1);
  one.LoadCheckmarkBitmap(312, 4713);
  EXPECT_EQ(one.m_pCheckmarkImages, nullptr);
  one.LoadCheckmarkBitmap(312, 312);
  ASSERT_NE(one.m_pCheckmarkImages, nullptr);
  EXPECT_EQ(one.m_pCheckmarkImages->GetImageCount(), 2);
}

namespace {

struct CountingIcons : CNewMenuIcons {
  int rebuilt = 0;
  void OnSysColorChange() override { ++rebuilt; }
};

}  // namespace

TEST(NewMenuIcons, ASystemColourChangeRebuildsTheListsAtMostEveryTwoSeconds) {
  CountingIcons counting;
  if (!CNewMenu::m_pSharedMenuIcons) CNewMenu::m_pSharedMenuIcons = new std::vector<CNewMenuIcons*>;
  CNewMenu::m_pSharedMenuIcons->push_back(&counting);
  qtclock::Advance(5000);
  CNewMenu::OnSysColorChange();
  qtclock::Advance(1000);
  CNewMenu::OnSysColorChange();
  EXPECT_EQ(counting.rebuilt, 1);
  qtclock::Advance(1500);
  CNewMenu::OnSysColorChange();
  EXPECT_EQ(counting.rebuilt, 2);
  auto& shared = *CNewMenu::m_pSharedMenuIcons;
  shared.erase(std::remove(shared.begin(), shared.end(), &counting), shared.end());

  // a bitmap list rebuilds the gloom and gray images of every entry
  CNewMenuBitmaps bitmaps;
  for (int i = 0; i < 6; ++i) {
    CBitmap b;
    b.Attach(MakeBitmap(16, 15, [&](int, int) { return StripColor(i); }));
    ASSERT_EQ(bitmaps.Add(&b, RGB(1, 2, 3)), i * 3);
  }
  EXPECT_EQ(bitmaps.m_IconList.GetImageCount(), 18);
  bitmaps.OnSysColorChange();
  EXPECT_EQ(bitmaps.m_IconList.GetImageCount(), 18);
}
