#include "WindowPicture.h"

#include "AfxWin.h"
#include "TempInstall.h"
#include "UiPump.h"
#include "WindowInput.h"

namespace qtest {

bool SaveWindowPicture(HWND hDrawn, HWND hSaved, const std::string& name) {
  ::RedrawWindow(hDrawn, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages(300);
  return QtSaveWindowImage(hSaved, (PictureDir() / name).u16string().c_str()) != FALSE;
}

namespace {

struct T_MenuPictures {
  std::string name;
  int subItem = -1;
  bool clicked = false;
  int messages = 0;
  std::vector<HWND> shown;
  std::vector<std::filesystem::path> saved;
  HHOOK hook = nullptr;
};
T_MenuPictures* g_pMenuPictures = nullptr;

BOOL CALLBACK AddMenuWindow(HWND h, LPARAM) {
  char16_t cls[16] = {};
  ::GetClassNameW(h, reinterpret_cast<LPWSTR>(cls), 15);
  if (CString(cls) == u"#32768" && ::IsWindowVisible(h)) g_pMenuPictures->shown.push_back(h);
  return TRUE;
}

// At each message of the menu loop: the sub-menu asked for is clicked open
// once, and once every menu asked for is shown the windows are saved.
LRESULT CALLBACK MenuPictureFilter(int code, WPARAM w, LPARAM l) {
  T_MenuPictures* p = g_pMenuPictures;
  if (p && code == MSGF_MENU && p->saved.empty()) {
    p->shown.clear();
    ::EnumThreadWindows(::GetCurrentThreadId(), AddMenuWindow, 0);
    const size_t want = p->subItem >= 0 ? 2 : 1;
    if (p->subItem >= 0 && !p->clicked && p->shown.size() == 1) {
      p->clicked = true;
      const HWND top = p->shown.front();
      const HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(top, MN_GETHMENU, 0, 0));
      RECT rc{};
      if (menu && ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(p->subItem), &rc)) {
        const POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        QtInjectMouse(top, WM_MOUSEMOVE, at);
        QtInjectMouse(top, WM_LBUTTONDOWN, at);
        QtInjectMouse(top, WM_LBUTTONUP, at);
      }
    }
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
      if (order.size() == 2 && holds(order[1], order[0])) std::swap(order[0], order[1]);
      for (size_t i = 0; i < order.size(); ++i) {
        ::RedrawWindow(order[i], nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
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

}  // namespace

std::vector<std::filesystem::path> SaveOpenMenuPictures(const std::function<void()>& open, const std::string& name,
                                                        int iSubItem) {
  T_MenuPictures pictures;
  pictures.name = name;
  pictures.subItem = iSubItem;
  g_pMenuPictures = &pictures;
  pictures.hook = ::SetWindowsHookExW(WH_MSGFILTER, &MenuPictureFilter, nullptr, ::GetCurrentThreadId());
  // the loop's first message, and more while a sub-menu opens (between them
  // the loop takes the clicks)
  ::PostMessageW(nullptr, WM_NULL, 0, 0);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, nullptr);
  open();
  ::KillTimer(nullptr, timer);
  ::UnhookWindowsHookEx(pictures.hook);
  g_pMenuPictures = nullptr;
  std::vector<std::filesystem::path> saved;
  for (const auto& f : pictures.saved)
    if (!f.empty()) saved.push_back(f);
  return saved;
}

}  // namespace qtest
