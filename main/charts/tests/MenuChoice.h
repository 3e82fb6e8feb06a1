// Choosing an item of a pop-up menu as a user does: the test's action opens
// the menu (a click on a button), and at the menu loop's first idle the item
// is clicked with the mouse in the menu's own window, so the command takes
// the menu's road to its owner.
#pragma once

#include <functional>

#include "AfxWin.h"
#include "WindowInput.h"

namespace chtest {

namespace menuchoice {

struct T_Choice {
  WNDPROC old = nullptr;
  UINT id = 0;
  bool found = false, done = false;
};
inline T_Choice*& Current() {
  static T_Choice* p = nullptr;
  return p;
}

inline LRESULT CALLBACK ClickAtIdle(HWND h, UINT m, WPARAM w, LPARAM l) {
  T_Choice* c = Current();
  if (m == WM_ENTERIDLE && w == MSGF_MENU && c && !c->done) {
    c->done = true;
    const HWND menuWnd = reinterpret_cast<HWND>(l);
    const HMENU menu = reinterpret_cast<HMENU>(::GetWindowLongPtrW(menuWnd, 0));
    for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
      RECT rc{};
      if (::GetMenuItemID(menu, i) != c->id || !::GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &rc)) continue;
      const POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
      c->found = QtInjectMouse(menuWnd, WM_MOUSEMOVE, at) && QtInjectMouse(menuWnd, WM_LBUTTONDOWN, at) &&
                 QtInjectMouse(menuWnd, WM_LBUTTONUP, at);
      break;
    }
    if (!c->found) ::EndMenu();
    return 0;
  }
  return ::CallWindowProcW(c ? c->old : ::DefWindowProcW, h, m, w, l);
}

}  // namespace menuchoice

// Runs `open`, which opens a pop-up menu owned by `owner`, and clicks the item
// of command `id` in it; false when no menu opened or it has no such item.
inline bool ChooseMenuItem(HWND owner, UINT id, const std::function<void()>& open) {
  menuchoice::T_Choice choice;
  choice.id = id;
  menuchoice::Current() = &choice;
  choice.old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&menuchoice::ClickAtIdle)));
  open();
  ::SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(choice.old));
  menuchoice::Current() = nullptr;
  return choice.found;
}

}  // namespace chtest
