/*
 * Saves windows and open menus as PNG files, and checks such files for their ground colour and for
 * rows of text. An open menu runs its own modal loop, so its pictures are taken from inside it:
 * SaveMenuPictures installs a message filter hook and calls the opener, and MenuPictureFilter
 * clicks, saves and ends the menu before the opener returns. The hook reaches its job through one
 * global pointer, so captures must not overlap. The checks take a row as text when one of its
 * pixels differs enough from the ground.
 */
#include "WindowPicture.h"

#include <cstdio>

#include "AfxWin.h"
#include "Clock.h"
#include "GoldenImage.h"
#include "TempInstall.h"
#include "UiPump.h"
#include "WindowInput.h"

namespace qtest {

// The redraw covers hDrawn with its children while the image is taken of hSaved, so a whole window
// can be refreshed and one part of it saved.
bool SaveWindowPicture(HWND hDrawn, HWND hSaved, const std::string& name) {
  ::RedrawWindow(hDrawn, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages(300);
  return QtSaveWindowImage(hSaved, (PictureDir() / name).u16string().c_str()) != FALSE;
}

void ClickAt(HWND hWnd, POINT ptScreen, bool bRightButton) {
  // Moving the clock past the double-click time keeps this press from joining an earlier one as a
  // double click.
  qtclock::Advance(::GetDoubleClickTime() + 1);
  QtInjectMouse(hWnd, WM_MOUSEMOVE, ptScreen);
  QtInjectMouse(hWnd, bRightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, ptScreen);
  QtInjectMouse(hWnd, bRightButton ? WM_RBUTTONUP : WM_LBUTTONUP, ptScreen);
  PumpMessages(20);
}

namespace {

// One capture's request and its progress. With subItem at -1 and subHolding at 0 the menu is saved
// alone; otherwise one sub-menu is opened first.
struct T_MenuPictures {
  std::string name;
  int subItem = -1;
  unsigned subHolding = 0;  // names the sub-menu instead of subItem
  bool clicked = false;
  int messages = 0;
  std::vector<HWND> shown;
  std::vector<std::filesystem::path> saved;
  HHOOK hook = nullptr;
};
// A hook procedure gets no pointer of its caller's, so the current job is found here; it is null
// outside SaveMenuPictures.
T_MenuPictures* g_pMenuPictures = nullptr;

BOOL CALLBACK AddMenuWindow(HWND h, LPARAM) {
  char16_t cls[16] = {};
  ::GetClassNameW(h, reinterpret_cast<LPWSTR>(cls), 15);
  // #32768 is the window class Windows gives to menus.
  if (CString(cls) == u"#32768" && ::IsWindowVisible(h)) g_pMenuPictures->shown.push_back(h);
  return TRUE;
}

// At each message of the menu loop: the sub-menu asked for is clicked open
// once, and once every menu asked for is shown the windows are saved.
LRESULT CALLBACK MenuPictureFilter(int code, WPARAM w, LPARAM l) {
  T_MenuPictures* p = g_pMenuPictures;
  // Any entry in saved, even an empty path, means the capture has been tried, so later messages
  // are just passed on.
  if (p && code == MSGF_MENU && p->saved.empty()) {
    p->shown.clear();
    ::EnumThreadWindows(::GetCurrentThreadId(), AddMenuWindow, 0);
    // The number of menu windows to wait for: subItem 3 gives 2, and neither field set gives 1.
    size_t want = p->subItem >= 0 || p->subHolding ? 2 : 1;
    if (want == 2 && !p->clicked && p->shown.size() == 1) {
      p->clicked = true;
      const HWND top = p->shown.front();
      const HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(top, MN_GETHMENU, 0, 0));
      int at = p->subItem;
      // Finds the position of the sub-menu that directly holds the command; a subItem of 0 or more
      // is used as it is and skips the search.
      for (int i = 0; menu && p->subHolding && at < 0 && i < ::GetMenuItemCount(menu); ++i)
        if (const HMENU sub = ::GetSubMenu(menu, i))
          for (int k = 0; k < ::GetMenuItemCount(sub) && at < 0; ++k)
            if (::GetMenuItemID(sub, k) == p->subHolding) at = i;
      RECT rc{};
      // an item that opens nothing: the menu alone, at once
      if (!menu || at < 0 || !::GetSubMenu(menu, at)) {
        want = 1;
      } else if (::GetMenuItemRect(nullptr, menu, static_cast<UINT>(at), &rc)) {
        // The rectangle is in screen coordinates, as the injected mouse expects; 100 to 300 across
        // and 40 to 60 down gives a click at (200, 50).
        const POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        QtInjectMouse(top, WM_MOUSEMOVE, pt);
        QtInjectMouse(top, WM_LBUTTONDOWN, pt);
        QtInjectMouse(top, WM_LBUTTONUP, pt);
      }
    }
    // While too few menus are visible, messages are counted instead, and past 2000 the menu is
    // ended so that open() can return.
    if (p->shown.size() >= want) {
      // outermost first: a sub-menu is an item of the menu before it
      std::vector<HWND> order = p->shown;
      auto menuOf = [](HWND h) { return reinterpret_cast<HMENU>(::SendMessageW(h, MN_GETHMENU, 0, 0)); };
      auto holds = [&](HWND outer, HWND inner) {
        const HMENU m = menuOf(outer);
        for (int i = 0; m && i < ::GetMenuItemCount(m); ++i)
          if (::GetSubMenu(m, i) == menuOf(inner)) return true;
        return false;
      };
      // Windows are enumerated in no order to rely on, so the pair is swapped when the second
      // turns out to hold the first.
      if (order.size() == 2 && holds(order[1], order[0])) std::swap(order[0], order[1]);
      for (size_t i = 0; i < order.size(); ++i) {
        ::RedrawWindow(order[i], nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // For the name "file" the outer menu becomes file.png and its sub-menu file-1.png.
        const std::string file = p->name + (i == 0 ? std::string() : "-" + std::to_string(i)) + ".png";
        const auto path = PictureDir() / file;
        if (QtSaveWindowImage(order[i], path.u16string().c_str())) p->saved.push_back(path);
      }
      if (p->saved.empty()) p->saved.emplace_back();  // tried: stop trying
      ::EndMenu();
    } else if (++p->messages > 2000) {
      ::EndMenu();
    }
  }
  return ::CallNextHookEx(p ? p->hook : nullptr, code, w, l);
}

std::vector<std::filesystem::path> SaveMenuPictures(const std::function<void()>& open, T_MenuPictures& pictures) {
  g_pMenuPictures = &pictures;
  pictures.hook = ::SetWindowsHookExW(WH_MSGFILTER, &MenuPictureFilter, nullptr, ::GetCurrentThreadId());
  // the loop's first message, and more while a sub-menu opens (between them
  // the loop takes the clicks)
  ::PostMessageW(nullptr, WM_NULL, 0, 0);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, nullptr);
  // Blocks in the menu's loop until the filter ends the menu, so the hook and timer must be in
  // place before it and removed after it.
  open();
  ::KillTimer(nullptr, timer);
  ::UnhookWindowsHookEx(pictures.hook);
  g_pMenuPictures = nullptr;
  std::vector<std::filesystem::path> saved;
  for (const auto& f : pictures.saved)
    if (!f.empty()) saved.push_back(f);
  return saved;
}

}  // namespace

std::vector<std::filesystem::path> SaveOpenMenuPictures(const std::function<void()>& open, const std::string& name,
                                                        int iSubItem) {
  T_MenuPictures pictures;
  pictures.name = name;
  pictures.subItem = iSubItem;
  return SaveMenuPictures(open, pictures);
}

std::vector<std::filesystem::path> SaveOpenMenuPictures(const std::function<void()>& open, const std::string& name,
                                                        MenuHolding sub) {
  T_MenuPictures pictures;
  pictures.name = name;
  pictures.subHolding = sub.command;
  return SaveMenuPictures(open, pictures);
}

::testing::AssertionResult MenuPictureOnGround(const std::filesystem::path& file, uint32_t ground,
                                               int minInkedRows) {
  RgbaImage img;
  std::string error;
  if (!ReadPng(file, &img, &error)) return ::testing::AssertionFailure() << file << ": " << error;
  const uint32_t common = MostCommonColour(img);
  if (!ColoursNear(common, ground, 3)) {
    char text[64];
    std::snprintf(text, sizeof text, ": ground %06X, not %06X", unsigned(common), unsigned(ground));
    return ::testing::AssertionFailure() << file << text;
  }
  // the texts: rows with pixels far from the ground (the border's columns left out)
  int inked = 0;
  for (int y = 0; y < img.height; ++y) {
    bool ink = false;
    for (int x = 4; x < img.width - 4 && !ink; ++x) {
      const uint8_t* p = img.At(x, y);
      // The bytes are packed with the first one lowest, as in a COLORREF: 10, 20, 30 in hex become
      // 302010. The wide tolerance of 60 keeps faint shades near the ground from counting as text.
      ink = !ColoursNear(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16, ground, 60);
    }
    inked += ink;
  }
  if (inked < minInkedRows)
    return ::testing::AssertionFailure() << file << ": " << inked << " rows with text, " << minInkedRows << " wanted";
  return ::testing::AssertionSuccess();
}

void ExpectMenuPicturesWithText(const std::vector<std::filesystem::path>& files, uint32_t ground,
                                const std::vector<size_t>& items, const std::string& name, int minLight) {
  // The two lists run in parallel: items[i] is the number of menu items expected in files[i].
  ASSERT_EQ(files.size(), items.size()) << name;
  auto near = [&](uint32_t c) { return ColoursNear(c, ground, 3); };
  for (size_t i = 0; i < files.size(); ++i) {
    RgbaImage img;
    ASSERT_TRUE(ReadPng(files[i], &img)) << files[i];
    EXPECT_TRUE(near(MostCommonColour(img))) << files[i];
    size_t inked = 0;
    for (int y = 0; y < img.height; ++y) {
      bool ink = false;
      // Looks at part of the width only: for a picture 160 pixels wide, columns 20 to 79.
      for (int x = img.width / 8; x < img.width / 2 && !ink; ++x) {
        const uint8_t* p = img.At(x, y);
        // The pixel must also be light enough: with minLight 300, a grey of 90, 90, 90 sums to 270
        // and does not count.
        ink = !near(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16) && p[0] + p[1] + p[2] > minLight;
      }
      inked += ink;
    }
    // Asks for four rows with text per item on average, so five items need at least 20.
    EXPECT_GE(inked, items[i] * 4) << files[i];
  }
}

}  // namespace qtest
