// Measuring and drawing owner-drawn menu items in every draw mode: sizes by
// the style tables, pixels of items drawn into a bitmap (selection fill and
// frame, icon column, separators), and real pop-up menus shown on the
// offscreen screen and saved as pictures.
#include "NewMenuSupport.h"

#include "GuiDrawLayer.h"
#include "MenuTheme.h"
#include "NewMenuHook.h"
#include "TempInstall.h"

#include <filesystem>

using namespace menutest;

namespace {

// Restores draw mode 2 after a test.
struct DrawModeGuard {
  ~DrawModeGuard() { CNewMenu::SetMenuDrawMode(2); }
};

// A pop-up with the items every style draws.
struct SampleMenu {
  CNewMenu menu;
  CNewMenu* sub = nullptr;
  SampleMenu() {
    RegisterToolBar(320, {1001, 1002, 1003, 1004});
    menu.CreatePopupMenu();
    menu.AppendODMenu(u"&Open workspace...\tCtrl+O", MF_STRING, 1001, static_cast<CNewMenuIcons*>(nullptr), -1);
    menu.AppendODMenu(u"&Quote board", MF_STRING | MF_CHECKED, 1002, static_cast<CNewMenuIcons*>(nullptr), -1);
    menu.AppendODMenu(u"Show &grid", MF_STRING | MF_CHECKED, 1005, static_cast<CNewMenuIcons*>(nullptr), -1);
    menu.AppendODMenu(nullptr, MF_SEPARATOR, 0, static_cast<CNewMenuIcons*>(nullptr), -1);
    menu.AppendODMenu(u"&Export to sheet", MF_STRING | MF_GRAYED, 1003, static_cast<CNewMenuIcons*>(nullptr), -1);
    sub = menu.AppendODPopupMenu(u"&Period");
    sub->AppendODMenu(u"日线 (&D)", MF_STRING, 1011, static_cast<CNewMenuIcons*>(nullptr), -1);
    sub->AppendODMenu(u"分钟线 (&M)", MF_STRING, 1012, static_cast<CNewMenuIcons*>(nullptr), -1);
    menu.AppendODMenu(u"&Alerts of Cobalt Harbour Ltd", MF_STRING, 1004, static_cast<CNewMenuIcons*>(nullptr), -1);
    menu.LoadToolBar(320);
  }
};


std::filesystem::path PictureDir() {
  auto out = qtest::ProgramDir().parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  return out;
}

void Key(HWND h, UINT vk) {
  QtInjectKey(h, vk, TRUE, nullptr);
  QtInjectKey(h, vk, FALSE, nullptr);
}

}  // namespace

TEST(NewMenuMeasure, SizesFollowEachStylesTable) {
  DrawModeGuard guard;
  SampleMenu s;
  CNewMenu& m = s.menu;
  ASSERT_EQ(m.GetIconSize(), CSize(16, 15));
  const int cyMenu = GetSystemMetrics(SM_CYMENU);
  const int quote = MenuTextWidth(u"Quote board");
  const int open = MenuTextWidth(u"Open workspace...nnnCtrl+O");
  const struct {
    UINT mode;
    int height;  // of a pop-up item with the icon height 15
    int quoteWidth;
  } cases[] = {
      {2, cyMenu > 15 + 8 ? cyMenu : 15 + 7, quote + 16 + 6 + cyMenu / 2},
      {8, cyMenu > 15 + 8 ? cyMenu : 15 + 7, quote + 16 + 6 + cyMenu / 2},
      {0, std::max(15 + 4, cyMenu), quote + 2 * 16 + 2},
      {4, std::max(15 + 4, cyMenu), quote + 2 * 16 + 2},
      {6, std::max(15 + 6, cyMenu), quote + 2 * 16 + 2},
  };
  for (const auto& c : cases) {
    CNewMenu::SetMenuDrawMode(c.mode);
    EXPECT_EQ(Measure(m, 1).cy, c.height) << c.mode;
    EXPECT_EQ(Measure(m, 1).cx, c.quoteWidth) << c.mode;
    EXPECT_EQ(Measure(m, 3).cx, 3) << c.mode;
    EXPECT_EQ(Measure(m, 3).cy, 3) << c.mode;
  }
  // XP and icy count a tab as "nnn"; a pop-up item leaves room for its arrow
  CNewMenu::SetMenuDrawMode(2);
  EXPECT_EQ(Measure(m, 0).cx, open + 16 + 6 + cyMenu / 2);
  EXPECT_EQ(Measure(m, 5).cx, MenuTextWidth(u"Period") + 16 + 6 + cyMenu);
  // a system command is SM_CYMENU high
  m.AppendODMenu(u"&Close", MF_STRING, SC_CLOSE, static_cast<CNewMenuIcons*>(nullptr), -1);
  EXPECT_EQ(Measure(m, int(m.GetMenuItemCount()) - 1).cy, cyMenu);
  // menu-bar items: XP the larger of icon height + 2 and SM_CYMENU
  CNewMenu bar;
  bar.CreateMenu();
  bar.m_bIsPopup = FALSE;
  bar.AppendODMenu(u"&File", MF_STRING, 1101, static_cast<CNewMenuIcons*>(nullptr), -1);
  ASSERT_TRUE(bar.IsMenuBar(1101));
  EXPECT_EQ(Measure(bar, 0).cy, std::max(15 + 2, cyMenu));
  // the caption measured as it stands, "&" included, less 6
  EXPECT_EQ(Measure(bar, 0).cx, MenuTextWidth(u"&File") - 6);
  // a title: horizontal text and icon, the vertical one no height
  CNewMenu::SetMenuDrawMode(2);
  m.SetMenuTitle(u"Board", MFT_GRADIENT);
  EXPECT_GT(Measure(m, 0).cx, 0);
  m.SetMenuTitle(u"Board", MFT_SIDE_TITLE);
  EXPECT_EQ(Measure(m, 0).cy, 0);
}

TEST(NewMenuDraw, ItemsOfEachStyleShowTheirSelectionColumnAndSeparator) {
  DrawModeGuard guard;
  SampleMenu s;
  CNewMenu& m = s.menu;
  const CRect item(0, 0, 200, 22), sep(0, 0, 200, 3);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);

  // XP: the icon column, then a selected item filled and framed
  CNewMenu::SetMenuDrawMode(2);
  {
    MenuCanvas c(200, 22);
    c.Draw(m, 1, item, 0);
    const COLORREF column = c.At(2, 11);
    EXPECT_EQ(c.At(16 + 8 + 20, 2), CNewMenu::m_clrMenuBk);
    EXPECT_NE(column, CNewMenu::m_clrMenuBk);
    EXPECT_EQ(column, CNewMenu::m_clrMenuBitmapBk);
    MenuCanvas sel(200, 22);
    sel.Draw(m, 1, item, ODS_SELECTED);
    EXPECT_EQ(sel.At(0, 0), CNewMenu::m_clrMenuBorderBk);
    EXPECT_EQ(sel.At(199, 21), CNewMenu::m_clrMenuBorderBk);
    EXPECT_EQ(sel.At(190, 11), CNewMenu::m_clrMenuItemSelBk);
    MenuCanvas line(200, 3);
    line.Draw(m, 3, sep, 0);
    EXPECT_EQ(line.At(150, 1), GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(line.At(150, 0), CNewMenu::m_clrMenuBk);
    EXPECT_EQ(line.At(5, 1), CNewMenu::m_clrMenuBitmapBk);
    // a checked item with an image gets its check frame in the column
    MenuCanvas checked(200, 22);
    checked.Draw(m, 1, item, ODS_CHECKED);
    EXPECT_EQ(checked.At(1, 5), CNewMenu::m_clrMenuBorderBk);
  }
  // classic: the selection in the highlight colour right of the icon, an etched separator
  for (UINT mode : {0u, 4u}) {
    CNewMenu::SetMenuDrawMode(mode);
    MenuCanvas sel(200, 22);
    sel.Draw(m, 1, item, ODS_SELECTED);
    EXPECT_EQ(sel.At(150, 11), highlight) << mode;
    EXPECT_NE(sel.At(2, 11), highlight) << mode;
    MenuCanvas plain(200, 22);
    plain.Draw(m, 2, item, ODS_SELECTED);
    EXPECT_EQ(plain.At(150, 11), highlight) << mode;
    MenuCanvas line(200, 4);
    line.Draw(m, 3, CRect(0, 0, 200, 4), 0);
    EXPECT_EQ(line.At(100, 1), GetSysColor(COLOR_BTNSHADOW)) << mode;
    EXPECT_EQ(line.At(100, 2), GetSysColor(COLOR_BTNHIGHLIGHT)) << mode;
    EXPECT_EQ(line.At(100, 0), GetSysColor(COLOR_MENU)) << mode;
  }
  // icy: soft gradients lighter at the top
  CNewMenu::SetMenuDrawMode(6);
  {
    MenuCanvas c(200, 22);
    c.Draw(m, 2, item, 0);
    const COLORREF top = c.At(190, 0), bottom = c.At(190, 21);
    EXPECT_GT(GetRValue(top) + GetGValue(top) + GetBValue(top), GetRValue(bottom) + GetGValue(bottom) + GetBValue(bottom));
    MenuCanvas sel(200, 22);
    sel.Draw(m, 1, item, ODS_SELECTED);
    const COLORREF mid = sel.At(150, 11);
    EXPECT_NE(mid, c.At(150, 11));
  }
  // 2003: the icon column runs from the item background to the bar colour
  CNewMenu::SetMenuDrawMode(8);
  {
    COLORREF c1, c2;
    CNewMenu::GetMenuBarColor2003(c1, c2, TRUE);
    MenuCanvas c(200, 22);
    c.Draw(m, 2, item, 0);
    auto near = [](COLORREF a, COLORREF b) {
      return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
             std::abs(GetBValue(a) - GetBValue(b)) <= 2;
    };
    EXPECT_TRUE(near(c.At(16 + 7, 11), c1)) << std::hex << c.At(16 + 7, 11);
    MenuCanvas sel(200, 22);
    sel.Draw(m, 2, item, ODS_SELECTED);
    EXPECT_EQ(sel.At(0, 0), GetSysColor(COLOR_HIGHLIGHT));
  }
  // without an active theme nothing is drawn
  CMenuTheme* theme = CNewMenu::m_pActMenuDrawing;
  CNewMenu::m_pActMenuDrawing = nullptr;
  MenuCanvas none(200, 22);
  none.Draw(m, 1, item, 0);
  EXPECT_EQ(none.At(10, 10), RGB(255, 0, 255));
  CNewMenu::m_pActMenuDrawing = theme;
}

TEST(NewMenuDraw, AGrayedSelectedItemShowsAQuietMarkerOnlyWhileTheMouseStays) {
  DrawModeGuard guard;
  SampleMenu s;
  CNewMenu::SetSelectDisableMode(FALSE);
  CNewMenu::SetMenuDrawMode(2);
  const CRect item(0, 0, 200, 22);
  MenuCanvas first(200, 22), second(200, 22);
  first.Draw(s.menu, 4, item, ODS_SELECTED | ODS_GRAYED | ODS_DISABLED);
  second.Draw(s.menu, 4, item, ODS_SELECTED | ODS_GRAYED | ODS_DISABLED);
  CNewMenu::SetSelectDisableMode(TRUE);
  // the second time (same mouse position): background with the frame, no fill
  EXPECT_EQ(second.At(0, 0), CNewMenu::m_clrMenuBorderBk);
  EXPECT_EQ(second.At(190, 11), CNewMenu::m_clrMenuBk);
  EXPECT_NE(first.At(190, 11), CNewMenu::m_clrMenuItemSelBk);
}

// One pop-up per draw mode, shown for real and saved.
TEST(NewMenuDraw, EachDrawModesPopupIsShownAndSaved) {
  DrawModeGuard guard;
  SampleMenu s;
  COwnerWnd owner;
  ASSERT_TRUE(owner.Create());
  PumpMenus();
  const auto dir = PictureDir();
  const struct {
    UINT mode;
    const char* name;
  } modes[] = {{2, "xp"}, {0, "classic"}, {4, "special"}, {6, "icy"}, {8, "office2003"}};
  for (const auto& md : modes) {
    CNewMenu::SetMenuDrawMode(md.mode);
    owner.next = 0;
    owner.idleWindows.clear();
    bool saved = false;
    COLORREF selPixel = CLR_INVALID;
    owner.steps = {[&](HWND) { Key(owner.m_hWnd, VK_DOWN); },
                   [&](HWND popup) {
                     const auto file = dir / (std::string("newmenu_") + md.name + ".png");
                     saved = QtSaveWindowImage(popup, file.u16string().c_str());
                     RECT r{};
                     GetMenuItemRect(nullptr, s.menu.m_hMenu, 0, &r);
                     RECT wr{};
                     GetWindowRect(popup, &wr);
                     selPixel = QtGetWindowPixel(popup, r.right - 12 - wr.left, (r.top + r.bottom) / 2 - wr.top);
                   }};
    s.menu.TrackPopupMenu(TPM_RETURNCMD, 120, 120, &owner);
    EXPECT_TRUE(saved) << md.name;
    const COLORREF expected = md.mode == 2   ? CNewMenu::m_clrMenuItemSelBk
                              : md.mode == 8 ? COLORREF(GetXpHighlightColor())
                                             : GetSysColor(COLOR_HIGHLIGHT);
    if (md.mode != 6) { EXPECT_EQ(selPixel, expected) << md.name; }
    if (md.mode == 6) { EXPECT_LT(GetRValue(selPixel) + GetGValue(selPixel) + GetBValue(selPixel), 384) << md.name; }
  }
  // every record is still where it was
  EXPECT_EQ(s.menu.m_ItemDataList.GetSize(), INT_PTR(s.menu.GetMenuItemCount()));
  owner.DestroyWindow();
}

TEST(MenuTheme, ACornerIsTwelvePixelsAndTheRestIsLeft) {
  DrawModeGuard guard;
  for (UINT mode : {6u, 8u}) {
    CNewMenu::SetMenuDrawMode(mode);
    MenuCanvas c(12, 10);
    const CRect bar(1, 1, 11, 9);
    // a docked bar with a gripper
    CNewMenu::GetActualMenuTheme()->DrawCorner(&c.dc, &bar, CBRS_GRIPPER);
    int painted = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) painted += (c.At(x, y) & 0xFFFFFF) != RGB(255, 0, 255);
    EXPECT_EQ(painted, 12) << mode;
    EXPECT_EQ(c.At(6, 5) & 0xFFFFFF, RGB(255, 0, 255)) << mode;
    EXPECT_NE(c.At(1, 1) & 0xFFFFFF, RGB(255, 0, 255)) << mode;
    EXPECT_NE(c.At(10, 8) & 0xFFFFFF, RGB(255, 0, 255)) << mode;
  }
}
