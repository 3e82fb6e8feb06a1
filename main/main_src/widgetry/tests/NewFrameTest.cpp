// Frames and dialogs with owner-drawn menus on real windows: the menu bar
// loaded as a CNewMenu and given the bar brush (also the templates' shared
// menus), hiding and showing it, the menu-character and measure messages,
// hot tracking of the bar on systems that need it, and the accelerator
// keys of the main frame in item texts.
#include "NewMenuSupport.h"

#include "GoldenImage.h"
#include "NewFrame.h"

#include <filesystem>

using namespace menutest;

namespace {

const UINT kBarMenu = 7301;
const UINT kChildMenu = 7302;

std::vector<Node> BarTemplate() {
  return {Popup(u"&File", {Item(7311, u"&Open quote board"), Separator(), Item(7312, u"E&xit")}),
          Popup(u"&View", {Item(7321, u"&Refresh"), Item(7322, u"&Full screen")})};
}

struct FrameModeGuard {
  UINT old = CNewMenu::SetMenuDrawMode(2);
  Win32Type shell = g_Shell;
  ~FrameModeGuard() {
    CNewMenu::SetMenuDrawMode(old);
    g_Shell = shell;
  }
};

class CTestApp : public CWinApp {};

// A frame that records that its final clean-up ran.
class CCountedFrame : public CNewMDIFrameWnd {
 public:
  static int s_cleanups;
  void PostNcDestroy() override {
    ++s_cleanups;
    CNewMDIFrameWnd::PostNcDestroy();
  }
};
int CCountedFrame::s_cleanups = 0;

HBRUSH MenuBrush(HMENU h) {
  MENUINFO mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIM_BACKGROUND;
  return ::GetMenuInfo(h, &mi) ? mi.hbrBack : nullptr;
}

struct Desk {
  FrameModeGuard mode;
  CTestApp app;
  CNewMDIFrameWnd* frame = new CNewMDIFrameWnd;
  bool ok = false;
  Desk() {
    RegisterMenu(kBarMenu, BarTemplate());
    ok = frame->Create(nullptr, u"Harbour desk", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 560, 400), nullptr,
                       MAKEINTRESOURCEW(kBarMenu)) != FALSE;
    if (!ok) {
      frame = nullptr;
      return;
    }
    app.m_pMainWnd = frame;
    PumpMenus();
  }
  ~Desk() {
    app.m_pMainWnd = nullptr;
    if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
  }
};

}  // namespace

TEST(NewFrame, CreateLoadsTheBarAsOwnerDrawnMenuWithTheBarBrushAndAttachesTheSystemMenu) {
  Desk desk;
  ASSERT_TRUE(desk.ok);
  CNewMDIFrameWnd* f = desk.frame;
  ASSERT_NE(f->m_FrameMenu.m_hMenu, nullptr);
  EXPECT_EQ(::GetMenu(f->m_hWnd), f->m_FrameMenu.m_hMenu);
  EXPECT_EQ(f->GetTitle(), CString(u"Harbour desk"));
  // the items below the bar are owner-drawn records of the menu
  HMENU file = ::GetSubMenu(f->m_FrameMenu.m_hMenu, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(TypeAt(file, 0) & MFT_OWNERDRAW);
  EXPECT_NE(DYNAMIC_DOWNCAST(CNewMenu, CMenu::FromHandlePermanent(file)), nullptr);
  // draw mode 2 has a bar brush, given to the bar
  ASSERT_NE(GetMenuBarBrush(), nullptr);
  EXPECT_NE(MenuBrush(f->m_FrameMenu.m_hMenu), nullptr);
  EXPECT_EQ(f->m_SystemMenu.m_hMenu, ::GetSystemMenu(f->m_hWnd, FALSE));
  EXPECT_NE(f->m_SystemMenu.m_hMenu, nullptr);
}

TEST(NewFrame, AMissingMenuFailsCreationWithTheFinalCleanUp) {
  FrameModeGuard mode;
  CCountedFrame::s_cleanups = 0;
  auto* f = new CCountedFrame;  // deletes itself in the clean-up
  EXPECT_FALSE(f->Create(nullptr, u"No menu", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr,
                         MAKEINTRESOURCEW(7399)));
  EXPECT_EQ(CCountedFrame::s_cleanups, 1);
}

TEST(NewFrame, ShowMenuHidesAndRestoresTheBarAndASecondHideKeepsTheHiddenMenu) {
  Desk desk;
  ASSERT_TRUE(desk.ok);
  CNewMDIFrameWnd* f = desk.frame;
  HMENU bar = f->m_FrameMenu.m_hMenu;
  EXPECT_EQ(f->ShowMenu(TRUE), 1);  // nothing hidden
  EXPECT_EQ(::GetMenu(f->m_hWnd), bar);
  EXPECT_EQ(f->ShowMenu(FALSE), 1);
  EXPECT_EQ(::GetMenu(f->m_hWnd), nullptr);
  EXPECT_TRUE(::IsMenu(bar));  // kept alive by the menu object
  // hiding again finds no menu on the window, but keeps the one it holds
  EXPECT_EQ(f->ShowMenu(FALSE), 0);
  EXPECT_EQ(f->m_hHiddenMenu, bar);
  EXPECT_EQ(f->ShowMenu(TRUE), 0);
  EXPECT_EQ(::GetMenu(f->m_hWnd), bar);
  EXPECT_EQ(f->m_hHiddenMenu, nullptr);
}

TEST(NewFrame, MenuCharOfAnOwnerDrawnPopupFindsTheMnemonicAndAPlainMenuGoesToTheFrame) {
  Desk desk;
  ASSERT_TRUE(desk.ok);
  HWND h = desk.frame->m_hWnd;
  HMENU view = ::GetSubMenu(desk.frame->m_FrameMenu.m_hMenu, 1);
  const LRESULT r = ::SendMessageW(h, WM_MENUCHAR, MAKEWPARAM(u'f', MF_POPUP), reinterpret_cast<LPARAM>(view));
  EXPECT_EQ(HIWORD(r), MNC_EXECUTE);
  EXPECT_EQ(LOWORD(r), 1);  // "&Full screen"
  CMenu plain;
  plain.CreatePopupMenu();
  plain.AppendMenu(MF_STRING, 7391, u"&Fund flows");
  EXPECT_EQ(::SendMessageW(h, WM_MENUCHAR, MAKEWPARAM(u'f', MF_POPUP), reinterpret_cast<LPARAM>(plain.m_hMenu)), 0);
}

TEST(NewFrame, MeasureItemOfAnOwnerDrawnBarItemIsAnsweredByItsMenu) {
  Desk desk;
  ASSERT_TRUE(desk.ok);
  HMENU file = ::GetSubMenu(desk.frame->m_FrameMenu.m_hMenu, 0);
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, 7312, 0, 0, DataAt(file, 2)};
  ASSERT_NE(mis.itemData, 0u);
  ::SendMessageW(desk.frame->m_hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_GT(mis.itemWidth, 0u);
  EXPECT_GT(mis.itemHeight, 0u);
}

TEST(NewFrame, HotTrackingDrawsTheBarItemUnderThePointerOnlyWhereTheSystemDoesNot) {
  Desk desk;
  ASSERT_TRUE(desk.ok);
  CNewMDIFrameWnd* f = desk.frame;
  CRect item;
  ASSERT_TRUE(::GetMenuItemRect(f->m_hWnd, f->m_FrameMenu.m_hMenu, 1, &item));
  const LPARAM onItem = MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y);
  CRect client;
  f->GetClientRect(&client);
  f->ClientToScreen(&client);
  const LPARAM inClient = MAKELPARAM(client.CenterPoint().x, client.CenterPoint().y);

  // newer systems: the base hit test, nothing drawn hot
  g_Shell = WinXP;
  EXPECT_EQ(::SendMessageW(f->m_hWnd, WM_NCHITTEST, 0, onItem), HTMENU);
  EXPECT_EQ(f->m_nHotItem, -1);
  EXPECT_EQ(f->m_nHotTimer, 0u);

  g_Shell = Win98;
  EXPECT_EQ(::SendMessageW(f->m_hWnd, WM_NCHITTEST, 0, onItem), HTMENU);
  EXPECT_EQ(f->m_nHotItem, 1);
  EXPECT_NE(f->m_nHotTimer, 0u);
  // leaving the bar drops the hot item and stops the timer
  EXPECT_EQ(::SendMessageW(f->m_hWnd, WM_NCHITTEST, 0, inClient), HTCLIENT);
  EXPECT_EQ(f->m_nHotItem, -1);
  EXPECT_EQ(f->m_nHotTimer, 0u);
  // the menu loop stops hot tracking
  ::SendMessageW(f->m_hWnd, WM_NCHITTEST, 0, onItem);
  ::SendMessageW(f->m_hWnd, WM_ENTERMENULOOP, FALSE, 0);
  EXPECT_TRUE(f->m_bInMenuLoop);
  EXPECT_EQ(f->m_nHotItem, -1);
  EXPECT_EQ(f->m_nHotTimer, 0u);
  ::SendMessageW(f->m_hWnd, WM_NCHITTEST, 0, onItem);
  EXPECT_EQ(f->m_nHotItem, -1);
  ::SendMessageW(f->m_hWnd, WM_EXITMENULOOP, FALSE, 0);
  EXPECT_FALSE(f->m_bInMenuLoop);
}

TEST(NewFrame, TheDefaultAcceleratorTableIsTheMainFramesAndTemplatesGetTheBarBrush) {
  Desk desk;
  ASSERT_TRUE(desk.ok);
  ACCEL keys[] = {{FVIRTKEY, VK_F5, 7321}, {FVIRTKEY | FCONTROL | FSHIFT, 'R', 7321}};
  HACCEL table = ::CreateAcceleratorTableW(keys, 2);
  desk.frame->m_hAccelTable = table;
  CNewMenuItemData item;
  item.m_strText = u"&Refresh";
  item.m_nCommandId = 7321;
  CString f5 = item.GetString(reinterpret_cast<HACCEL>(-1));
  EXPECT_EQ(f5.Left(9), CString(u"&Refresh\t"));
  EXPECT_NE(f5.Find(u", Ctrl+Shift+"), -1);
  // no frame as main window: the text stays
  desk.app.m_pMainWnd = nullptr;
  EXPECT_EQ(item.GetString(reinterpret_cast<HACCEL>(-1)), CString(u"&Refresh"));
  desk.app.m_pMainWnd = desk.frame;
  desk.frame->m_hAccelTable = nullptr;
  ::DestroyAcceleratorTable(table);

  // a template's owner-drawn shared menu gets the brush with the frame's bar
  RegisterMenu(kChildMenu, {Popup(u"&Chart", {Item(7331, u"&Day bars")})});
  auto* tpl = new CNewMultiDocTemplate(kChildMenu, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CNewMDIChildWnd),
                                       RUNTIME_CLASS(CView));
  desk.app.AddDocTemplate(tpl);
  ASSERT_EQ(tpl->m_hMenuShared, tpl->m_NewMenuShared.m_hMenu);
  EXPECT_EQ(MenuBrush(tpl->m_hMenuShared), nullptr);
  UpdateMenuBarColor(desk.frame->m_FrameMenu.m_hMenu);
  EXPECT_NE(MenuBrush(tpl->m_hMenuShared), nullptr);
}

// The terminal's own bar: every caption is drawn whole, with room around it.
TEST(NewFrame, TheMenuBarShowsEveryCaptionWhole) {
  FrameModeGuard mode;
  CTestApp app;
  const UINT kTerminalBar = 7303;
  RegisterMenu(kTerminalBar,
               {Popup(u"&File", {Item(7331, u"&Open")}), Popup(u"&View", {Item(7332, u"&Refresh")}),
                Popup(u"行情(&Q)", {Item(7333, u"报价(&R)")}), Popup(u"&Window", {Item(7334, u"&Tile")})});
  auto* frame = new CNewMDIFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"Harbour desk", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 460, 200),
                            nullptr, MAKEINTRESOURCEW(kTerminalBar)));
  app.m_pMainWnd = frame;
  ::DrawMenuBar(frame->m_hWnd);
  PumpMenus();
  const char16_t* shown[] = {u"File", u"View", u"行情(Q)", u"Window"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    RECT r{};
    ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, frame->m_FrameMenu.m_hMenu, UINT(i), &r));
    // the caption and a margin on either side
    EXPECT_GE(r.right - r.left, MenuTextWidth(shown[i]) + 8);
  }
  const auto file = std::filesystem::current_path() / "widgetry_menu_bar.png";
  EXPECT_TRUE(QtSaveWindowImage(frame->m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "widgetry/menu-bar", {16, 40}));
  app.m_pMainWnd = nullptr;
  frame->DestroyWindow();
}
