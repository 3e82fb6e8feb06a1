// The menu-window hook on real pop-up menus: a CNewMenu's "#32768" window
// is taken over once, styled by the active theme and released when it is
// hidden; a plain menu's window is left alone.
#include "NewMenuSupport.h"

#include "MenuTheme.h"
#include "NewMenuHook.h"

using namespace menutest;

namespace {

struct Seen {
  HWND popup = nullptr;
  bool hasRecord = false;
  HMENU shown = nullptr;
  BOOL drawBorder = FALSE;
  DWORD oldStyle = 0;
  size_t records = 0;
  HANDLE oldProc = nullptr;
  bool subclassed = false;
  LONG style = 0, exStyle = 0;
};

Seen Open(COwnerWnd& owner, CMenu& menu) {
  Seen seen;
  owner.next = 0;
  owner.steps = {[&](HWND popup) {
    seen.popup = popup;
    if (CNewMenuHook::CMenuHookData* data = CNewMenuHook::GetMenuHookData(popup)) {
      seen.hasRecord = true;
      seen.shown = data->m_hShownMenu;
      seen.drawBorder = data->m_bDrawBorder;
      seen.oldStyle = data->m_dwOldStyle;
    }
    seen.records = CNewMenuHook::TakenOverCount();
    seen.oldProc = GetPropW(popup, u"OldMenuProc");
    seen.subclassed =
        GetWindowLongPtrW(popup, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CNewMenuHook::SubClassMenu);
    seen.style = GetWindowLongW(popup, GWL_STYLE);
    seen.exStyle = GetWindowLongW(popup, GWL_EXSTYLE);
  }};
  menu.TrackPopupMenu(TPM_RETURNCMD, 120, 120, &owner);
  return seen;
}

}  // namespace

TEST(NewMenuHook, ACNewMenuPopupWindowIsTakenOverOnceAndReleasedWhenHidden) {
  COwnerWnd owner;
  ASSERT_TRUE(owner.Create());
  PumpMenus();
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(u"&Buy", MF_STRING, 1201, static_cast<CNewMenuIcons*>(nullptr), -1);
  menu.AppendODMenu(u"&Sell", MF_STRING, 1202, static_cast<CNewMenuIcons*>(nullptr), -1);

  // mode 2 draws its own border: the window loses WS_BORDER while shown
  Seen seen = Open(owner, menu);
  ASSERT_NE(seen.popup, nullptr);
  ASSERT_TRUE(seen.hasRecord);
  EXPECT_EQ(seen.records, 1u);
  EXPECT_EQ(seen.shown, menu.m_hMenu);
  EXPECT_TRUE(seen.drawBorder);
  EXPECT_TRUE(seen.subclassed);
  EXPECT_NE(seen.oldProc, nullptr);
  EXPECT_EQ(seen.style & WS_BORDER, 0);
  EXPECT_TRUE(seen.oldStyle & WS_BORDER);
  EXPECT_EQ(menu.m_hPopupWnd, owner.m_hWnd);
  // released on hide: no record is left
  EXPECT_EQ(CNewMenuHook::TakenOverCount(), 0u);
  EXPECT_EQ(CNewMenuHook::GetMenuHookData(seen.popup), nullptr);

  // a theme without its own border and an opacity below 255: layered
  CNewMenu::SetMenuDrawMode(3);
  CNewMenu::SetAlpha(200);
  seen = Open(owner, menu);
  EXPECT_TRUE(seen.exStyle & WS_EX_LAYERED);
  EXPECT_TRUE(seen.style & WS_BORDER);
  CNewMenu::SetAlpha(255);
  seen = Open(owner, menu);
  EXPECT_FALSE(seen.exStyle & WS_EX_LAYERED);
  CNewMenu::SetMenuDrawMode(2);
  EXPECT_EQ(CNewMenuHook::TakenOverCount(), 0u);

  // a plain menu's window keeps its own procedure
  CMenu plain;
  plain.CreatePopupMenu();
  plain.AppendMenu(MF_STRING, 1301, u"&Plain");
  CNewMenu::m_hInitPopupMenu = nullptr;
  seen = Open(owner, plain);
  ASSERT_NE(seen.popup, nullptr);
  EXPECT_FALSE(seen.hasRecord);
  EXPECT_EQ(seen.records, 0u);
  EXPECT_FALSE(seen.subclassed);
  EXPECT_EQ(seen.oldProc, nullptr);
  owner.DestroyWindow();
}

TEST(NewMenuHook, AHelperScopeSwitchesToTheBorderlessModeAndBack) {
  ASSERT_EQ(CNewMenu::GetMenuDrawMode(), 2u);
  {
    CNewMenuHelper helper(NEW_MENU_DEFAULT_BORDER);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 3u);
    EXPECT_EQ(g_dwMenuHookFlags, DWORD(NEW_MENU_DEFAULT_BORDER));
    {
      CNewMenuHelper inner(DWORD(NEW_MENU_DIALOG_SUBCLASS | NEW_MENU_DIALOG_SYSTEM_MENU));
      EXPECT_EQ(g_dwMenuHookFlags, DWORD(3));
    }
    EXPECT_EQ(g_dwMenuHookFlags, DWORD(NEW_MENU_DEFAULT_BORDER));
  }
  EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 2u);
  EXPECT_EQ(g_dwMenuHookFlags, 0u);
}

TEST(NewMenuHook, DialogsMadeInAHelperScopeLeaveNoMenuRecordsBehind) {
  // a dialog with a system menu and no controls
  struct alignas(4) {
    DLGTEMPLATE head;
    WORD menu = 0, cls = 0, title = 0;
  } tpl{};
  tpl.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  tpl.head.cx = 120;
  tpl.head.cy = 60;
  const long before = CNewMenuItemData::GetLiveCount();
  {
    CNewMenuHelper helper(DWORD(NEW_MENU_DIALOG_SUBCLASS | NEW_MENU_DIALOG_SYSTEM_MENU));
    for (int i = 0; i < 3; ++i) {
      HWND dlg = CreateDialogIndirectParamW(
          nullptr, &tpl.head, nullptr, [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; }, 0);
      ASSERT_NE(dlg, nullptr);
      // the handler made the system menu owner-drawn
      HMENU sys = GetSystemMenu(dlg, FALSE);
      ASSERT_GT(GetMenuItemCount(sys), 0);
      EXPECT_TRUE(TypeAt(sys, 0) & MFT_OWNERDRAW);
      EXPECT_GT(CNewMenuItemData::GetLiveCount(), before);
      DestroyWindow(dlg);
      PumpMenus();
      EXPECT_EQ(CNewMenuItemData::GetLiveCount(), before);
    }
  }
}
