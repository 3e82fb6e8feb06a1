// The item-record menu: building and editing records, loading templates
// (plain bar, owner-drawn items below), the menu-character answer, removing
// items with their sub-menus, pictures filed by command from tool-bar
// strips (three per command in the XP look), measuring and the pixels of
// both looks, and real pop-ups saved as pictures.
#include "NewMenuSupport.h"

#include "BCMenu.h"
#include "TempInstall.h"

#include <filesystem>

using namespace menutest;

namespace {

const UINT kBar = 7401;
const UINT kStrip = 7402;
const UINT kTallStrip = 7403;

// Restores the class-wide settings after a test.
struct Settings {
  UINT original = BCMenu::original_drawmode, xp = BCMenu::xp_drawmode;
  BOOL sel0 = BCMenu::original_select_disabled, sel1 = BCMenu::xp_select_disabled;
  BOOL three = BCMenu::xp_draw_3D_bitmaps;
  ~Settings() {
    BCMenu::original_drawmode = original;
    BCMenu::xp_drawmode = xp;
    BCMenu::original_select_disabled = sel0;
    BCMenu::xp_select_disabled = sel1;
    BCMenu::xp_draw_3D_bitmaps = three;
  }
};

std::vector<Node> BarTemplate() {
  return {Popup(u"&File", {Item(7411, u"&Open board\tCtrl+O"), Separator(), Item(7412, u"E&xport sheet\tCtrl+E"),
                           Item(7413, u"Print")}),
          Popup(u"&Tools", {Item(7421, u"&Formula editor"), Popup(u"&Period", {Item(7431, u"&Day bars")}),
                            Item(7412, u"E&xport sheet")})};
}

BCMenuData* RecordAt(HMENU menu, UINT pos) { return reinterpret_cast<BCMenuData*>(DataAt(menu, pos)); }


}  // namespace

TEST(BCMenu, BuildingGivesOwnerDrawnRecordsAndSeparatorsKeepOnlyTheirPositionFlag) {
  BCMenu menu;
  menu.CreatePopupMenu();
  ASSERT_TRUE(menu.AppendODMenuWMain(u"&Quote board", MF_STRING, 7501));
  ASSERT_TRUE(menu.AppendODMenuWMain(u"ignored", MF_CHECKED | MF_GRAYED | MF_BYPOSITION, 0));
  ASSERT_TRUE(menu.AppendODMenuWMain(nullptr, MF_CHECKED, 0));
  ASSERT_EQ(menu.m_ItemDataList.GetSize(), 3);
  EXPECT_EQ(menu.m_ItemDataList[0]->m_nItemFlags, UINT(MF_STRING | MF_OWNERDRAW));
  EXPECT_EQ(menu.m_ItemDataList[1]->m_nItemFlags, UINT(MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION));
  EXPECT_EQ(menu.m_ItemDataList[2]->m_nItemFlags, UINT(MF_SEPARATOR | MF_OWNERDRAW));
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_TRUE(TypeAt(menu.m_hMenu, i) & MFT_OWNERDRAW);
    EXPECT_EQ(RecordAt(menu.m_hMenu, i), menu.m_ItemDataList[i]);
  }
  EXPECT_TRUE(TypeAt(menu.m_hMenu, 1) & MFT_SEPARATOR);
  EXPECT_EQ(menu.m_ItemDataList[0]->m_nIconId, -1);
  EXPECT_EQ(menu.m_ItemDataList[0]->m_nImageIndex, -1);
  EXPECT_EQ(menu.m_ItemDataList[0]->m_nGlobalImageIndex, -1);

  // a pop-up is registered and found again; its object goes with the menu
  BCMenu* sub = menu.AppendODPopupMenuWMain(u"&Period");
  ASSERT_NE(sub, nullptr);
  HMENU subHandle = sub->m_hMenu;
  EXPECT_TRUE(BCMenu::IsMenu(subHandle));
  EXPECT_TRUE(BCMenu::IsMenu(sub));
  sub->AppendODMenuWMain(u"&Day bars", MF_STRING, 7511);
  int loc = -1;
  EXPECT_EQ(menu.FindMenuOption(7511, loc), sub);
  EXPECT_EQ(loc, 0);
  EXPECT_EQ(menu.FindMenuOption(u"&Day bars"), sub->m_ItemDataList[0]);
  EXPECT_EQ(menu.FindMenuOption(u"&Day"), nullptr);
  EXPECT_EQ(menu.FindMenuItem(7511), sub->m_ItemDataList[0]);
  EXPECT_EQ(menu.FindMenuItem(7599), nullptr);
  EXPECT_EQ(menu.GetSubBCMenu(u"&Period"), sub);

  // inserting by command goes to the menu holding it
  EXPECT_TRUE(menu.InsertODMenuWMain(7511, u"&Week bars", MF_STRING, 7512));
  EXPECT_EQ(sub->m_ItemDataList.GetSize(), 2);
  EXPECT_EQ(sub->m_ItemDataList[0]->GetString(), CString(u"&Week bars"));
  EXPECT_FALSE(menu.InsertODMenuWMain(7598, u"nowhere", MF_STRING, 7513));
  EXPECT_TRUE(menu.InsertODMenuWMain(UINT(-1), u"&Last", MF_BYPOSITION | MF_STRING, 7514));
  EXPECT_EQ(menu.m_ItemDataList[menu.m_ItemDataList.GetSize() - 1]->GetString(), CString(u"&Last"));

  menu.DestroyMenu();
  EXPECT_FALSE(BCMenu::IsMenu(subHandle));
}

TEST(BCMenu, ModifyChangesEveryOccurrenceAndAnsiTextsComeFromTheAnsiCodePage) {
  BCMenu menu;
  menu.CreatePopupMenu();
  BCMenu* a = menu.AppendODPopupMenuWMain(u"&Chart");
  BCMenu* b = menu.AppendODPopupMenuWMain(u"&Report");
  a->AppendODMenuWMain(u"Refresh", MF_STRING, 7521);
  b->AppendODMenuWMain(u"Refresh", MF_STRING, 7521);
  EXPECT_TRUE(menu.ModifyODMenuWMain(u"&Refresh now", 7521));
  EXPECT_EQ(a->m_ItemDataList[0]->GetString(), CString(u"&Refresh now"));
  EXPECT_EQ(b->m_ItemDataList[0]->GetString(), CString(u"&Refresh now"));
  EXPECT_EQ(a->m_ItemDataList.GetSize(), 1);
  EXPECT_EQ(b->m_ItemDataList.GetSize(), 1);

  // "日线" in code page 936; a null ANSI text leaves the text as it is
  const char gbk[] = {char(0xC8), char(0xD5), char(0xCF), char(0xDF), 0};
  EXPECT_TRUE(menu.ModifyODMenuAMain(gbk, 7521));
  EXPECT_EQ(a->m_ItemDataList[0]->GetString(), CString(u"日线"));
  EXPECT_TRUE(menu.ModifyODMenuAMain(static_cast<const char*>(nullptr), 7521));
  EXPECT_EQ(b->m_ItemDataList[0]->GetString(), CString(u"日线"));
  menu.AppendODMenuAMain(gbk, MF_STRING, 7522);
  EXPECT_EQ(menu.m_ItemDataList[2]->GetString(), CString(u"日线"));

  // by text: the record only
  EXPECT_FALSE(menu.ModifyODMenuWMain(u"x", u"no such item", -1));
  EXPECT_TRUE(menu.ModifyODMenuWMain(u"Day bars", u"日线", -1));
  EXPECT_EQ(a->m_ItemDataList[0]->GetString(), CString(u"Day bars"));

  // check marks need two ids
  menu.LoadCheckmarkBitmap(0, kStrip);
  EXPECT_EQ(menu.m_pCheckmarkImages, nullptr);
  EXPECT_EQ(menu.m_nCheckmarkSelectedBmp, -1);
}

TEST(BCMenu, ALoadedBarIsPlainAtTheTopAndOwnerDrawnBelowWithShortcutsLinedUp) {
  ASSERT_TRUE(RegisterMenu(kBar, BarTemplate()));
  BCMenu bar;
  ASSERT_TRUE(bar.LoadMenuW(int(kBar)));
  EXPECT_TRUE(bar.m_bTopLevelPlain);
  ASSERT_EQ(bar.GetMenuItemCount(), 2u);
  for (UINT i = 0; i < 2; ++i) EXPECT_FALSE(TypeAt(bar.m_hMenu, i) & MFT_OWNERDRAW) << i;
  CString name;
  bar.CMenu::GetMenuString(0, name, MF_BYPOSITION);
  EXPECT_EQ(name, CString(u"&File"));
  EXPECT_EQ(bar.m_ItemDataList[0]->m_nItemFlags, UINT(MF_BYPOSITION | MF_POPUP));

  HMENU file = ::GetSubMenu(bar.m_hMenu, 0);
  EXPECT_TRUE(BCMenu::IsMenu(file));
  ASSERT_EQ(::GetMenuItemCount(file), 4);
  for (UINT i = 0; i < 4; ++i) EXPECT_TRUE(TypeAt(file, i) & MFT_OWNERDRAW) << i;
  // the labels before a tab are padded to the widest label of the pop-up
  CString open = RecordAt(file, 0)->GetString(), exportText = RecordAt(file, 2)->GetString();
  const int widest = MenuTextWidth(u"E&xport sheet ");
  EXPECT_GE(MenuTextWidth(open.Left(open.Find(u'\t'))), widest - MenuTextWidth(u" "));
  EXPECT_EQ(open.Mid(open.Find(u'\t')), CString(u"\tCtrl+O"));
  EXPECT_EQ(exportText.Mid(exportText.Find(u'\t')), CString(u"\tCtrl+E"));
  EXPECT_EQ(RecordAt(file, 3)->GetString(), CString(u"Print"));

  // the command that sits in two pop-ups is found and changed in both
  EXPECT_TRUE(bar.ModifyODMenuWMain(u"E&xport workbook", 7412));
  HMENU tools = ::GetSubMenu(bar.m_hMenu, 1);
  EXPECT_EQ(RecordAt(file, 2)->GetString(), CString(u"E&xport workbook"));
  EXPECT_EQ(RecordAt(tools, 2)->GetString(), CString(u"E&xport workbook"));
  // each occurrence keeps its own record as item data
  EXPECT_EQ(RecordAt(file, 2), static_cast<BCMenu*>(CMenu::FromHandlePermanent(file))->m_ItemDataList[2]);
  EXPECT_EQ(RecordAt(tools, 2), static_cast<BCMenu*>(CMenu::FromHandlePermanent(tools))->m_ItemDataList[2]);

  // a pop-up added later keeps the bar plain
  BCMenu* extra = new BCMenu;
  extra->CreatePopupMenu();
  extra->AppendODMenuWMain(u"&About", MF_STRING, 7441);
  bar.AppendODMenuWMain(u"&Help", MF_POPUP, reinterpret_cast<UINT_PTR>(extra->m_hMenu));
  ASSERT_EQ(bar.GetMenuItemCount(), 3u);
  EXPECT_FALSE(TypeAt(bar.m_hMenu, 2) & MFT_OWNERDRAW);
  bar.CMenu::GetMenuString(2, name, MF_BYPOSITION);
  EXPECT_EQ(name, CString(u"&Help"));

  // a template that ends before its last end mark is refused
  std::vector<WORD> broken{0, 0, MF_POPUP, u'&', u'X', 0, 0, 7451, u'a', 0};
  ASSERT_TRUE(QtRegisterResource(nullptr, RT_MENU, MAKEINTRESOURCEW(7404), broken.data(),
                                 DWORD(broken.size() * sizeof(WORD))));
  BCMenu bad;
  EXPECT_FALSE(bad.LoadMenuW(7404));
  EXPECT_FALSE(bad.LoadMenuW(7405));  // no such resource
  EXPECT_FALSE(bad.LoadMenuW(static_cast<LPCWSTR>(nullptr)));
}

TEST(BCMenu, TheMenuCharacterFindsTheMnemonicAfterRebuildingRecordsOfPlainItems) {
  BCMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenuWMain(u"Fx rates", MF_STRING, 7531);
  menu.AppendODMenuWMain(u"&Fund flows", MF_STRING, 7532);
  menu.AppendODMenuWMain(u"&News", MF_STRING, 7533);
  CMenu* as = &menu;
  EXPECT_EQ(BCMenu::FindKeyboardShortcut(u'F', MF_POPUP, as), MAKELRESULT(1, MNC_EXECUTE));
  EXPECT_EQ(BCMenu::FindKeyboardShortcut(u'n', MF_POPUP, as), MAKELRESULT(2, MNC_EXECUTE));
  EXPECT_EQ(BCMenu::FindKeyboardShortcut(u'q', MF_POPUP, as), 0);
  EXPECT_EQ(BCMenu::FindKeyboardShortcut(u'f', 0, as), 0);  // not a pop-up
  CMenu plain;
  plain.CreatePopupMenu();
  plain.AppendMenu(MF_STRING, 7534, u"&Fund");
  EXPECT_EQ(BCMenu::FindKeyboardShortcut(u'f', MF_POPUP, &plain), 0);

  // an item appended behind the menu's back gets its record first
  ::AppendMenuW(menu.m_hMenu, MF_STRING, 7535, u"&Alerts");
  EXPECT_EQ(BCMenu::FindKeyboardShortcut(u'a', MF_POPUP, as), MAKELRESULT(3, MNC_EXECUTE));
  ASSERT_EQ(menu.m_ItemDataList.GetSize(), 4);
  EXPECT_EQ(menu.m_ItemDataList[3]->GetString(), CString(u"&Alerts"));
  EXPECT_TRUE(TypeAt(menu.m_hMenu, 3) & MFT_OWNERDRAW);
  EXPECT_EQ(RecordAt(menu.m_hMenu, 3), menu.m_ItemDataList[3]);
  CString text;
  EXPECT_TRUE(menu.GetMenuText(7535, text, MF_BYCOMMAND));
  EXPECT_EQ(text, CString(u"&Alerts"));
  EXPECT_FALSE(menu.GetMenuText(9, text, MF_BYPOSITION));
}

TEST(BCMenu, RemovingAPopupDeletesItsMenuAndRecordsAndTextRemovalTakesOnlySeparators) {
  BCMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenuWMain(u"&Open", MF_STRING, 7541);
  menu.AppendODMenuWMain(nullptr, MF_STRING, 0);
  menu.AppendODMenuWMain(u"&Print", MF_STRING, 7542);
  menu.AppendODMenuWMain(nullptr, MF_STRING, 0);
  menu.AppendODMenuWMain(u"E&xit", MF_STRING, 7543);
  BCMenu* sub = menu.AppendODPopupMenuWMain(u"&Period");
  sub->AppendODMenuWMain(u"&Day bars", MF_STRING, 7544);
  BCMenu* deeper = sub->AppendODPopupMenuWMain(u"&Minutes");
  deeper->AppendODMenuWMain(u"&Five", MF_STRING, 7545);
  HMENU subHandle = sub->m_hMenu, deeperHandle = deeper->m_hMenu;

  EXPECT_TRUE(menu.RemoveMenu(5, MF_BYPOSITION));
  EXPECT_FALSE(BCMenu::IsMenu(subHandle));
  EXPECT_FALSE(BCMenu::IsMenu(deeperHandle));
  EXPECT_EQ(CMenu::FromHandlePermanent(subHandle), nullptr);
  EXPECT_EQ(menu.m_SubMenuList.GetSize(), 0);
  ASSERT_EQ(menu.GetMenuItemCount(), 5u);
  EXPECT_EQ(menu.m_ItemDataList.GetSize(), 5);

  // "Print" with the separator before it; "Open" has no separator before
  // it, so the option takes nothing else
  EXPECT_EQ(menu.RemoveMenu(u"&Print", BCSEP_HEAD), 2);
  ASSERT_EQ(menu.GetMenuItemCount(), 3u);
  EXPECT_EQ(menu.m_ItemDataList[0]->GetString(), CString(u"&Open"));
  EXPECT_TRUE(menu.m_ItemDataList[1]->m_nItemFlags & MF_SEPARATOR);
  EXPECT_EQ(menu.RemoveMenu(u"&Open", BCSEP_HEAD), 0);
  ASSERT_EQ(menu.GetMenuItemCount(), 2u);
  EXPECT_EQ(menu.DeleteMenu(u"E&xit", BCSEP_BOTH), 1);
  ASSERT_EQ(menu.GetMenuItemCount(), 0u);
  EXPECT_EQ(menu.m_ItemDataList.GetSize(), 0);
  EXPECT_EQ(menu.RemoveMenu(u"&Open", BCSEP_NONE), -1);

  // by command, through the holder
  menu.AppendODMenuWMain(u"&Quotes", MF_STRING, 7546);
  EXPECT_TRUE(menu.DeleteMenu(7546, MF_BYCOMMAND));
  EXPECT_EQ(menu.m_ItemDataList.GetSize(), 0);
}

TEST(BCMenuPictures, EachCommandGetsThreeImagesInTheXPLookFiledInPlaceOnRepeats) {
  Settings keep;
  ASSERT_TRUE(RegisterToolBar(kStrip, {7551, 0, 7552, 7553}));
  BCMenu::SetMenuDrawMode(1);
  BCMenu::SetXPBitmap3D(TRUE);
  ASSERT_TRUE(BCMenu::IsLunaMenuStyle());
  BCMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenuWMain(u"&Quotes", MF_STRING, 7551);
  menu.AppendODMenuWMain(u"&Ticks", MF_STRING, 7552);
  menu.AppendODMenuWMain(u"&Elsewhere", MF_STRING, 7554);
  const int before = BCMenu::m_AllImages.GetSafeHandle() ? BCMenu::m_AllImages.GetImageCount() : 0;
  ASSERT_TRUE(menu.LoadToolbar(kStrip));
  const int quotes = menu.GlobalImageListOffset(7551), ticks = menu.GlobalImageListOffset(7552);
  ASSERT_GE(quotes, 0);
  ASSERT_EQ(ticks, quotes + 3);
  EXPECT_EQ(BCMenu::m_AllImages.GetImageCount(), before + 6);  // 7553 is in no item
  EXPECT_EQ(menu.GlobalImageListOffset(7553), -1);
  EXPECT_TRUE(menu.CanDraw3DImageList(quotes));
  EXPECT_FALSE(menu.CanDraw3DImageList(quotes + 1));
  EXPECT_EQ(menu.m_ItemDataList[0]->m_nGlobalImageIndex, quotes);
  EXPECT_EQ(menu.m_ItemDataList[2]->m_nGlobalImageIndex, -1);

  // picture 1 of the strip belongs to 7552 (the separator has none)
  HICON icon = BCMenu::m_AllImages.ExtractIcon(ticks);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ii.hbmColor);
  EXPECT_EQ(dc.GetPixel(8, 7), StripColor(1));
  SelectObject(dc, old);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(icon);

  // filing again replaces in place
  ASSERT_TRUE(menu.LoadToolbar(kStrip));
  EXPECT_EQ(menu.GlobalImageListOffset(7551), quotes);
  EXPECT_EQ(BCMenu::m_AllImages.GetImageCount(), before + 6);

  // one bad id among three: the others still load
  const UINT ids[] = {kStrip, 7499, kStrip};
  EXPECT_FALSE(menu.LoadToolbars(ids, 3));
  EXPECT_FALSE(menu.LoadToolbars(nullptr, 1));

  // a taller strip raises the picture height of the menu
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(kTallStrip),
                                       MakeBitmap(20, 22, [](int, int) { return RGB(40, 80, 200); })));
  std::vector<WORD> tall{1, 20, 22, 1, 7554};
  ASSERT_TRUE(QtRegisterResource(nullptr, MAKEINTRESOURCEW(241), MAKEINTRESOURCEW(kTallStrip), tall.data(),
                                 DWORD(tall.size() * sizeof(WORD))));
  ASSERT_TRUE(menu.LoadToolbar(kTallStrip));
  EXPECT_EQ(menu.m_nIconX, 20);
  EXPECT_EQ(menu.m_nIconY, 22);
}

TEST(BCMenuPictures, ClassicLookFilesOneImageAndFadedAndShadowFollowTheirFormulas) {
  Settings keep;
  BCMenu::SetMenuDrawMode(0);
  ASSERT_FALSE(BCMenu::IsLunaMenuStyle());
  ASSERT_TRUE(RegisterToolBar(kStrip, {7561, 7562}));
  BCMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenuWMain(u"&A", MF_STRING, 7561, int(kStrip));
  menu.AppendODMenuWMain(u"&B", MF_STRING, 7562, int(kStrip));
  const int a = menu.GlobalImageListOffset(7561), b = menu.GlobalImageListOffset(7562);
  ASSERT_GE(a, 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_FALSE(menu.CanDraw3DImageList(a));

  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF c = RGB(200, 40, 40);
  HBITMAP h = MakeBitmap(4, 1, [&](int x, int) { return x == 0 ? face : c; });
  CBitmap faded;
  faded.Attach(h);
  menu.GetFadedBitmap(faded);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&faded);
  EXPECT_EQ(dc.GetPixel(0, 0), face);
  EXPECT_EQ(dc.GetPixel(1, 0), BCMenu::LightenColor(c, 0.3));
  dc.SelectObject(old);
  CBitmap shadow;
  shadow.Attach(MakeBitmap(4, 1, [&](int x, int) { return x == 0 ? face : c; }));
  menu.GetShadowBitmap(shadow);
  old = dc.SelectObject(&shadow);
  EXPECT_EQ(dc.GetPixel(0, 0), face);
  EXPECT_EQ(dc.GetPixel(2, 0), BCMenu::IsWinXPLuna() ? GetSysColor(COLOR_BTNSHADOW)
                                                     : BCMenu::LightenColor(GetSysColor(COLOR_BTNSHADOW), 0.49));
  dc.SelectObject(old);

  // the colour helpers
  EXPECT_EQ(BCMenu::LightenColor(c, 0), c);
  EXPECT_EQ(BCMenu::LightenColor(c, 1.5), c);
  EXPECT_EQ(BCMenu::LightenColor(RGB(0, 0, 0), 0.5), RGB(127, 127, 127));
  EXPECT_EQ(BCMenu::DarkenColor(RGB(200, 100, 50), 0.5), RGB(100, 50, 25));
  EXPECT_EQ(BCMenu::DarkenColor(c, -1), c);
}

TEST(BCMenuDraw, MeasuredSizesFollowTheLookAndTheSeparatorRule) {
  Settings keep;
  BCMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenuWMain(u"&Quote board\tCtrl+Q", MF_STRING, 7571);
  menu.AppendODMenuWMain(nullptr, MF_STRING, 0);
  menu.AppendODMenuWMain(u"&Quote board", MF_STRING, 7572);
  const int cyMenu = GetSystemMetrics(SM_CYMENU);
  const int text = MenuTextWidth(u"&Quote boardCtrl+Q") + 16;  // the tab: a picture's width
  const struct {
    UINT mode;
    BOOL three;
    int width, height, sepHeight;
  } cases[] = {
      {1, TRUE, text + 16 + 7 + 8 + 16, std::max(cyMenu, 15 + 7), std::max(cyMenu / 2, (15 + 7) / 2)},
      {1, FALSE, text + 16 + 4 + 8 + 16, std::max(cyMenu, 15 + 4), std::max(cyMenu / 2, (15 + 4) / 2)},
      {0, TRUE, text + 2 * 16 + 1, std::max(cyMenu, 15 + 4), std::max(cyMenu / 2, (15 + 4) / 2)},
  };
  for (const auto& c : cases) {
    BCMenu::SetMenuDrawMode(c.mode);
    BCMenu::SetXPBitmap3D(c.three);
    const SIZE item = Measure(menu, 0), sep = Measure(menu, 1);
    EXPECT_EQ(item.cx, c.width) << c.mode << c.three;
    // without a shortcut: the text and the picture column only
    EXPECT_EQ(Measure(menu, 2).cx, MenuTextWidth(u"&Quote board") + (c.mode == 1 ? 16 + (c.three ? 7 : 4) + 8 : 33));
    EXPECT_EQ(item.cy, c.height) << c.mode << c.three;
    EXPECT_EQ(sep.cx, 0);
    EXPECT_EQ(sep.cy, c.sepHeight) << c.mode << c.three;
  }
  // a tall picture makes a tall separator
  menu.SetIconSize(16, 40);
  BCMenu::SetMenuDrawMode(0);
  EXPECT_EQ(Measure(menu, 1).cy, std::max(cyMenu / 2, (40 + 4) / 2));
}

TEST(BCMenuDraw, TheXPLookShowsColumnSelectionAndSeparatorAndNeverHighlightsDisabledItems) {
  Settings keep;
  BCMenu::SetMenuDrawMode(1);
  BCMenu::SetXPBitmap3D(TRUE);
  BCMenu::xp_select_disabled = FALSE;
  ASSERT_TRUE(RegisterToolBar(kStrip, {7581}));
  BCMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenuWMain(u"&Quote board", MF_STRING, 7581, int(kStrip));
  menu.AppendODMenuWMain(nullptr, MF_STRING, 0);
  menu.AppendODMenuWMain(u"&Export", MF_STRING | MF_GRAYED, 7582);
  const bool luna = BCMenu::IsWinXPLuna();
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF column = luna ? GetSysColor(COLOR_BTNFACE) : BCMenu::LightenColor(GetSysColor(COLOR_BTNFACE), 0.25);
  const COLORREF border = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF fill = BCMenu::LightenColor(border, luna ? 0.7 : 0.85);
  const int colWidth = 16 + 7;

  MenuCanvas cv(200, 70);
  cv.Draw(menu, 0, CRect(0, 0, 200, 22), 0);
  EXPECT_EQ(cv.At(1, 1), column);
  EXPECT_EQ(cv.At(colWidth - 1, 20), column);
  EXPECT_EQ(cv.At(150, 11), window);
  // the faded picture in the column: lighter than the strip colour
  const COLORREF pic = cv.At((colWidth - 16 + 1) / 2 + 8, (22 - 15 + 1) / 2 + 7);
  EXPECT_EQ(pic, BCMenu::LightenColor(StripColor(0), 0.3));

  cv.Draw(menu, 0, CRect(0, 0, 200, 22), ODS_SELECTED);
  EXPECT_EQ(cv.At(0, 0), border);
  EXPECT_EQ(cv.At(199, 21), border);
  EXPECT_EQ(cv.At(150, 11), fill);
  // the raised picture: the normal image one pixel up and left
  EXPECT_EQ(cv.At((colWidth - 16 + 1) / 2 + 8 - 1, (22 - 15 + 1) / 2 + 7 - 1), StripColor(0));

  // separator: column, then an etched line from column + gap at the middle
  cv.Draw(menu, 1, CRect(0, 22, 200, 32), 0);
  EXPECT_EQ(cv.At(3, 27), column);
  EXPECT_EQ(cv.At(colWidth + 7 - 2, 27), window);
  EXPECT_EQ(cv.At(colWidth + 7 + 10, 27), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(cv.At(colWidth + 7 + 10, 28), GetSysColor(COLOR_BTNHIGHLIGHT));

  // a disabled item under the mouse stays unhighlighted
  cv.Draw(menu, 2, CRect(0, 40, 200, 62), ODS_SELECTED | ODS_GRAYED);
  EXPECT_EQ(cv.At(150, 51), window);
  EXPECT_EQ(cv.At(0, 40), column);
}

TEST(BCMenuDraw, TheClassicLookHighlightsPastThePictureAndDrawsChecksAndCheckMarkImages) {
  Settings keep;
  BCMenu::SetMenuDrawMode(0);
  ASSERT_TRUE(RegisterToolBar(kStrip, {7591}));
  // two check-mark bitmaps: the normal one red, the selected one blue
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(7406),
                                       MakeBitmap(16, 15, [](int, int) { return RGB(220, 0, 0); })));
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(7407),
                                       MakeBitmap(16, 15, [](int, int) { return RGB(0, 0, 220); })));
  BCMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenuWMain(u"&Quote board\tCtrl+Q", MF_STRING, 7591, int(kStrip));
  menu.AppendODMenuWMain(u"&Grid", MF_STRING | MF_CHECKED, 7592);
  menu.AppendODMenuWMain(u"&Plain", MF_STRING, 7593);
  const COLORREF back = GetSysColor(BCMenu::IsWinXPLuna() ? COLOR_BTNFACE : COLOR_MENU);
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);

  MenuCanvas cv(220, 90);
  // as in a real menu, the item was drawn normal before it is selected
  cv.Draw(menu, 0, CRect(0, 0, 220, 22), 0);
  cv.Draw(menu, 0, CRect(0, 0, 220, 22), ODS_SELECTED);
  EXPECT_EQ(cv.At(16 + 5, 11), hl);
  EXPECT_EQ(cv.At(16 + 4, 11), back);
  EXPECT_EQ(cv.At(2 + 8, 3 + 2 + 7), StripColor(0));  // dy = (22 - 15 - 4) / 2
  EXPECT_EQ(cv.At(0, 3), GetSysColor(COLOR_BTNHIGHLIGHT));  // raised box
  // an item without picture or check is highlighted from its left edge
  cv.Draw(menu, 2, CRect(0, 22, 220, 44), ODS_SELECTED);
  EXPECT_EQ(cv.At(1, 33), hl);
  // a drawn check: the first stroke of the mark in the menu-text colour
  cv.Draw(menu, 1, CRect(0, 44, 220, 66), ODS_CHECKED);
  const int dy = (22 - 15 - 4) / 2;
  EXPECT_EQ(cv.At(1 + 4, 44 + dy + 2 + 4 + 2), GetSysColor(COLOR_MENUTEXT));

  // with a check-mark list: image 0 normally, image 1 highlighted, no drawn mark
  menu.LoadCheckmarkBitmap(7406, 7407);
  ASSERT_NE(menu.m_pCheckmarkImages, nullptr);
  EXPECT_EQ(menu.m_pCheckmarkImages->GetImageCount(), 2);
  cv.Draw(menu, 1, CRect(0, 44, 220, 66), ODS_CHECKED);
  EXPECT_EQ(cv.At(2 + 8, 44 + dy + 2 + 7), RGB(220, 0, 0));
  cv.Draw(menu, 1, CRect(0, 44, 220, 66), ODS_CHECKED | ODS_SELECTED);
  EXPECT_EQ(cv.At(2 + 8, 44 + dy + 2 + 7), RGB(0, 0, 220));
}

// Both looks as real pop-ups with bar items plain and the items below
// owner-drawn, saved as pictures.
TEST(BCMenuDraw, BothLooksArePoppedUpAndSaved) {
  Settings keep;
  ASSERT_TRUE(RegisterMenu(kBar, BarTemplate()));
  ASSERT_TRUE(RegisterToolBar(kStrip, {7411, 7412, 7421}));
  BCMenu bar;
  ASSERT_TRUE(bar.LoadMenuW(int(kBar)));
  ASSERT_TRUE(bar.LoadToolbar(kStrip));
  ::CheckMenuItem(bar.m_hMenu, 7413, MF_BYCOMMAND | MF_CHECKED);
  ::EnableMenuItem(bar.m_hMenu, 7412, MF_BYCOMMAND | MF_GRAYED);
  COwnerWnd owner;
  ASSERT_TRUE(owner.Create());
  PumpMenus();
  auto dir = qtest::ProgramDir().parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  CMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  BCMenu::SetMenuDrawMode(0);
  const struct {
    UINT mode;
    const char* name;
  } looks[] = {{1, "bcmenu_xp.png"}, {0, "bcmenu_classic.png"}};
  for (const auto& look : looks) {
    BCMenu::SetMenuDrawMode(look.mode);
    owner.next = 0;
    bool saved = false;
    COLORREF selected = CLR_INVALID;
    owner.steps = {[&](HWND) {
                     QtInjectKey(owner.m_hWnd, VK_DOWN, TRUE, nullptr);
                     QtInjectKey(owner.m_hWnd, VK_DOWN, FALSE, nullptr);
                   },
                   [&](HWND popup) {
                     saved = QtSaveWindowImage(popup, (dir / look.name).u16string().c_str());
                     RECT r{}, wr{};
                     GetMenuItemRect(nullptr, file->m_hMenu, 0, &r);
                     GetWindowRect(popup, &wr);
                     selected = QtGetWindowPixel(popup, r.right - 12 - wr.left, (r.top + r.bottom) / 2 - wr.top);
                   }};
    file->TrackPopupMenu(TPM_RETURNCMD, 120, 120, &owner);
    EXPECT_TRUE(saved) << look.name;
    const COLORREF expected = look.mode == 1 ? BCMenu::LightenColor(GetSysColor(COLOR_HIGHLIGHT),
                                                                    BCMenu::IsWinXPLuna() ? 0.7 : 0.85)
                                             : GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(selected & 0xFFFFFF, expected) << look.name;
  }
  owner.DestroyWindow();
}
