// The pop-up menu window class "#32768" and the menu loop: TrackPopupMenu,
// menu-bar tracking (mouse, Alt, F10, mnemonics), cascading sub-menus with
// the hover delay on the layer's clock, keyboard navigation, WM_MENUCHAR,
// and the end of the loop (a choice, Escape, a click elsewhere, EndMenu,
// WM_CANCELMODE, a lost capture, or the owner going away).
#include "MenuInternal.h"

#include "WindowInternal.h"

#include <algorithm>

namespace qtmenu {

using namespace qtui;

namespace {

// RunLoop recognises hover timers by this id together with the window they belong to, so another
// window may use the same number.
constexpr UINT_PTR kHoverTimer = 0x5150;
// window extra bytes of "#32768": the menu shown, then the flags below
constexpr int kExtraMenu = 0;
// The flags follow the menu handle, which fills the first LONG_PTR. RegisterMenuClass reserves two
// such slots, and a further one must be added there too.
constexpr int kExtraFlags = static_cast<int>(sizeof(LONG_PTR));
constexpr LONG_PTR kFlagCues = 1;

// One open pop-up. In Loop::levels the outermost comes first and the deepest last; a level's
// sub-menu, if open, is the next entry.
struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
};

// The state of one run of the menu loop. It lives on the stack of TrackMenuBar or TrackPopupMenuEx
// and is handed by reference to the functions below. They do not leave the loop themselves: they
// set ended, which RunLoop tests between messages.
struct Loop {
  HWND owner = nullptr;
  UINT flags = 0;
  bool track = false;      // TrackPopupMenu (not a menu bar)
  bool system = false;     // the levels show the system menu
  HMENU bar = nullptr;     // menu-bar tracking
  int barSel = -1;
  bool barSystem = false;  // the bar item is the system menu
  std::vector<Level> levels;
  bool ended = false;
  // Set together with result by Choose. Kept apart from ended because a loop can also end with
  // nothing chosen, and result alone could not tell that from an item whose id is 0.
  bool chosen = false;
  UINT result = 0;
  bool keyboard = false;
  // The level whose hover timer was last started, -1 for none; CloseFrom resets it when that level
  // goes.
  int hoverLevel = -1;
  // The window given the mouse capture. Once it loses it, RunLoop ends.
  HWND capture = nullptr;
  HMENU root = nullptr;
  Loop* outer = nullptr;
};

// The innermost loop of this thread, linked to those around it through outer. LoopScope sets and
// restores it.
thread_local Loop* t_loop = nullptr;

bool Notify(const Loop& l) { return !(l.flags & TPM_NONOTIFY); }

// The selection is not stored in Loop: it is the first item with MFS_HILITE in the menu itself.
// Hence at most one item of an open pop-up should carry that bit.
int Selected(HMENU menu) {
  MenuPtr m = Get(menu);
  if (!m) return -1;
  QTMENU_LOCK;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].state & MFS_HILITE) return static_cast<int>(i);
  return -1;
}

// Hands out a copy, so callers can go on using the item after the lock is released and messages
// have been sent. A position of -1 fails here, which lets callers pass the result of Selected
// unchecked.
bool ItemAt(HMENU menu, int pos, Item* out) {
  MenuPtr m = Get(menu);
  if (!m) return false;
  QTMENU_LOCK;
  if (pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return false;
  *out = m->items[static_cast<size_t>(pos)];
  return true;
}

// GetMenuItemCount gives -1 for a bad handle; here that becomes an empty menu.
int Count(HMENU menu) { return std::max(GetMenuItemCount(menu), 0); }

void SetHilite(HMENU menu, int pos, bool on) {
  MenuPtr m = Get(menu);
  if (!m) return;
  QTMENU_LOCK;
  if (pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return;
  if (on) m->items[static_cast<size_t>(pos)].state |= MFS_HILITE;
  else m->items[static_cast<size_t>(pos)].state &= ~MFS_HILITE;
}

void RedrawItem(HWND wnd, HMENU menu, int pos) {
  Item it;
  if (!wnd || !ItemAt(menu, pos, &it)) return;
  // UpdateWindow paints at once instead of waiting for the queue, so the highlight is on screen
  // before the owner hears of the selection.
  InvalidateRect(wnd, &it.rc, TRUE);
  UpdateWindow(wnd);
}

void SendMenuSelect(Loop& l, HMENU menu, int pos, bool mouse) {
  if (!Notify(l) || !IsWindow(l.owner)) return;
  Item it;
  if (!ItemAt(menu, pos, &it)) return;
  UINT f = it.type | it.state | MF_HILITE;
  if (it.sub) f |= MF_POPUP;
  if (mouse) f |= MF_MOUSESELECT;
  if (l.system) f |= MF_SYSMENU;
  // An item with a sub-menu is reported by position, a command by its id. The flags are cut to 16
  // bits below because they share wParam with this value.
  UINT id = it.sub ? static_cast<UINT>(pos) : it.id;
  SendWithHooks(l.owner, WM_MENUSELECT, MAKEWPARAM(id, f & 0xFFFF), reinterpret_cast<LPARAM>(menu));
}

// Moves the selection of one level; -1 clears it without a notice. Selecting the same item again
// does nothing, so mouse moves within an item do not repeat WM_MENUSELECT.
void Select(Loop& l, size_t level, int pos, bool mouse) {
  if (level >= l.levels.size()) return;
  Level& lv = l.levels[level];
  int old = Selected(lv.menu);
  if (old == pos) return;
  if (old >= 0) {
    // The old item is cleared before the new one is lit, because Selected takes the first lit item
    // it finds.
    SetHilite(lv.menu, old, false);
    RedrawItem(lv.wnd, lv.menu, old);
  }
  if (pos >= 0) {
    SetHilite(lv.menu, pos, true);
    RedrawItem(lv.wnd, lv.menu, pos);
    SendMenuSelect(l, lv.menu, pos, mouse);
  }
}

// Places a pop-up of size (w, h): at (x, y) by the alignment flags, kept
// inside the work area (flipped at its edges) and off the excluded
// rectangle.
POINT Place(int x, int y, int w, int h, UINT flags, const RECT* exclude) {
  RECT work{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  if (flags & TPM_RIGHTALIGN) x -= w;
  else if (flags & TPM_CENTERALIGN) x -= w / 2;
  if (flags & TPM_BOTTOMALIGN) y -= h;
  else if (flags & TPM_VCENTERALIGN) y -= h / 2;
  // With the work area ending at 1000, a left-aligned pop-up 100 wide at x 950 flips to the other
  // side of the point, 850. One aligned right or centred is pushed back to 900 instead.
  if (x + w > work.right) x = (flags & (TPM_RIGHTALIGN | TPM_CENTERALIGN)) ? work.right - w : x - w;
  if (y + h > work.bottom) y = (flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN)) ? work.bottom - h : y - h;
  if (exclude && !IsRectEmpty(exclude)) {
    RECT me{x, y, x + w, y + h}, tmp;
    if (IntersectRect(&tmp, &me, exclude)) {
      if (flags & TPM_VERTICAL) {
        // Below the excluded rectangle if there is room, else above it.
        y = exclude->bottom + h <= work.bottom ? exclude->bottom : exclude->top - h;
      } else {
        x = exclude->right + w <= work.right ? exclude->right : exclude->left - w;
      }
    }
  }
  // The lower limit is applied last, so a pop-up larger than the work area keeps its left and top
  // edges in view.
  x = std::max<int>(work.left, std::min<int>(x, work.right - w));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
  return POINT{x, y};
}

// Used for both AdjustWindowRectEx and CreateWindowExW in ShowPopup. The two calls must agree, or
// the client area would not have the size LayoutPopup worked out.
constexpr DWORD kPopupStyle = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// A sub-menu beside its item: to the right of the parent window, or to its
// left when the right side has no room.
POINT PlaceSub(HWND parentWnd, const RECT& itemClient, int w, int h) {
  RECT work{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT pw = WindowRectScreen(parentWnd);
  POINT itemTop{itemClient.left, itemClient.top};
  ClientToScreen(parentWnd, &itemTop);
  int frame = GetSystemMetrics(SM_CXDLGFRAME);
  // Overlaps the parent by one frame. With the parent's right edge at 300, the item's top at 120
  // and a frame of 3 the window goes to (297,117), which puts its first item level with the parent
  // item.
  int x = pw.right - frame, y = itemTop.y - frame;
  if (x + w > work.right) x = pw.left - w + frame;
  if (y + h > work.bottom) y = work.bottom - h;
  x = std::max<int>(work.left, x);
  y = std::max<int>(work.top, y);
  return POINT{x, y};
}

// Lays out the menu, creates its window, shows and prints it, and adds the level. Returns null,
// with no level added, when the window cannot be made or is destroyed on the way. The owner should
// have had WM_INITMENUPOPUP before, since the items are measured here.
HWND ShowPopup(Loop& l, HMENU menu, POINT at, bool sub, HWND parentWnd, const RECT& parentItem, const RECT* exclude) {
  SIZE client = LayoutPopup(menu, l.owner);
  RECT wr{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&wr, kPopupStyle, FALSE, kPopupExStyle);
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  POINT p = sub ? PlaceSub(parentWnd, parentItem, w, h) : Place(at.x, at.y, w, h, l.flags, exclude);
  // The menu travels as the creation parameter, and MenuWndProc stores it at WM_NCCREATE.
  HWND wnd = CreateWindowExW(kPopupExStyle, QT_MENU_CLASS, nullptr, kPopupStyle, p.x, p.y, w, h, l.owner, nullptr,
                             nullptr, menu);
  if (!wnd) return nullptr;
  // Set before the window is first shown, so its first picture already has the right underlines.
  SetWindowLongPtrW(wnd, kExtraFlags, l.keyboard ? kFlagCues : 0);
  if (MenuPtr m = Get(menu)) {
    QTMENU_LOCK;
    m->wnd = wnd;
  }
  SendWithHooks(wnd, MN_SIZEWINDOW, 0, 0);
  // Hooks and subclass procedures run during the messages and may destroy the window, so it is
  // checked again after this one and after showing it.
  if (!IsWindow(wnd)) return nullptr;
  SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (!IsWindow(wnd)) return nullptr;
  // the first picture of the window comes from WM_PRINT, as when it is
  // animated in: the procedure (and a subclass) prints frame and items
  HDC wdc = GetWindowDC(wnd);
  if (wdc) {
    SendWithHooks(wnd, WM_PRINT, reinterpret_cast<WPARAM>(wdc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    ReleaseDC(wnd, wdc);
  }
  l.levels.push_back(Level{menu, wnd});
  return wnd;
}

// Closes pop-ups from the deepest upwards until "level" of them remain; 0 closes them all.
void CloseFrom(Loop& l, size_t level) {
  while (l.levels.size() > level) {
    Level lv = l.levels.back();
    // The level leaves the list before any message goes out, so code run by those messages does
    // not meet a half-closed level.
    l.levels.pop_back();
    int sel = Selected(lv.menu);
    // The highlight is kept in the menu, not the window; left set, it would show as a selection
    // the next time the menu opens.
    if (sel >= 0) SetHilite(lv.menu, sel, false);
    if (MenuPtr m = Get(lv.menu)) {
      QTMENU_LOCK;
      // Cleared only if the menu still points at this window, as it may have been shown in another
      // one since.
      if (m->wnd == lv.wnd) m->wnd = nullptr;
    }
    if (IsWindow(lv.wnd)) {
      KillTimer(lv.wnd, kHoverTimer);
      ShowWindow(lv.wnd, SW_HIDE);
      DestroyWindow(lv.wnd);
    }
    if (Notify(l) && IsWindow(l.owner))
      SendWithHooks(l.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(lv.menu),
                    MAKELPARAM(0, l.system ? MF_SYSMENU : 0));
  }
  if (l.hoverLevel >= static_cast<int>(l.levels.size())) l.hoverLevel = -1;
}

// Steps from "from" in direction dir, wrapping at the ends and passing over separators; disabled
// items count as selectable. In a menu of 4, down from 3 gives (3 + 1 + 4) % 4 = 0. From -1 it
// starts at the first item going down and the last going up. -1 comes back for a menu that is
// empty or has nothing but separators.
int NextSelectable(HMENU menu, int from, int dir) {
  int n = Count(menu);
  if (n == 0) return -1;
  int pos = from;
  for (int i = 0; i < n; ++i) {
    pos = pos < 0 ? (dir > 0 ? 0 : n - 1) : (pos + dir + n) % n;
    Item it;
    if (ItemAt(menu, pos, &it) && !IsSeparator(it)) return pos;
  }
  return -1;
}

// Must come before ShowPopup: owners often fill in or update a menu on this message, and the
// layout has to see the result.
void InitPopup(Loop& l, HMENU menu, int pos) {
  if (Notify(l) && IsWindow(l.owner))
    SendWithHooks(l.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                  MAKELPARAM(static_cast<WORD>(pos), l.system ? TRUE : FALSE));
}

// Opens the sub-menu of the selected item of a level.
void OpenSub(Loop& l, size_t level, bool selectFirst) {
  if (level >= l.levels.size()) return;
  CloseFrom(l, level + 1);
  // A copy, because ShowPopup adds to the vector and could leave a reference dangling.
  Level lv = l.levels[level];
  int pos = Selected(lv.menu);
  Item it;
  if (!ItemAt(lv.menu, pos, &it) || !it.sub || IsDisabled(it) || !IsMenu(it.sub)) return;
  InitPopup(l, it.sub, pos);
  // The owner's handler may have called EndMenu or destroyed the window.
  if (l.ended || !IsWindow(l.owner)) return;
  if (!ShowPopup(l, it.sub, POINT{0, 0}, true, lv.wnd, it.rc, nullptr)) return;
  if (selectFirst) Select(l, l.levels.size() - 1, NextSelectable(it.sub, -1, 1), false);
}

// Just records the choice. The command is posted or returned by the tracking functions after the
// pop-ups are closed.
void Choose(Loop& l, UINT id) {
  l.chosen = true;
  l.result = id;
  l.ended = true;
}

// Carries out the item: opens its sub-menu or chooses its command.
void Execute(Loop& l, size_t level, int pos, bool keyboard) {
  if (level >= l.levels.size()) return;
  Level lv = l.levels[level];
  Item it;
  if (!ItemAt(lv.menu, pos, &it) || IsSeparator(it)) return;
  Select(l, level, pos, !keyboard);
  if (it.sub) {
    OpenSub(l, level, keyboard);
    return;
  }
  // A disabled item is selected but not chosen, and the menu stays open.
  if (IsDisabled(it)) return;
  Choose(l, it.id);
}

// ---- the bar ----------------------------------------------------------------------------------

HMENU BarSubMenu(Loop& l, int pos) {
  if (l.barSystem && pos == -2) return SystemMenuOf(l.owner, true);
  Item it;
  if (!ItemAt(l.bar, pos, &it) || !it.sub || IsDisabled(it)) return nullptr;
  return IsMenu(it.sub) ? it.sub : nullptr;
}

// Closes the open pop-ups, moves the hot item to pos and drops its menu. A command or disabled
// item has no menu to drop and is merely left hot; a negative pos leaves nothing hot.
void OpenBarItem(Loop& l, int pos, bool selectFirst) {
  CloseFrom(l, 0);
  if (l.barSel >= 0) SetBarHot(l.owner, -1);
  l.barSel = pos;
  if (pos < 0) return;
  SetBarHot(l.owner, pos);
  if (l.bar) {
    Item it;
    if (ItemAt(l.bar, pos, &it) && Notify(l) && IsWindow(l.owner))
      SendWithHooks(l.owner, WM_MENUSELECT, MAKEWPARAM(it.sub ? pos : it.id, (it.type | it.state | MF_HILITE | (it.sub ? MF_POPUP : 0)) & 0xFFFF),
                    reinterpret_cast<LPARAM>(l.bar));
  }
  HMENU sub = BarSubMenu(l, pos);
  if (!sub) return;
  InitPopup(l, sub, pos);
  if (l.ended || !IsWindow(l.owner)) return;
  RECT item{0, 0, 0, 0};
  GetMenuItemRect(l.owner, l.bar, static_cast<UINT>(pos), &item);
  UINT saved = l.flags;
  // Makes Place avoid the item vertically. Take a work area ending at 600, an item from 580 to 600
  // and a menu 100 high: the first flip gives 500, which covers the item, so it ends at 480, just
  // above it. The flag is for this one call and is taken off again afterwards.
  l.flags |= TPM_VERTICAL;
  ShowPopup(l, sub, POINT{item.left, item.bottom}, false, nullptr, RECT{}, &item);
  l.flags = saved;
  if (selectFirst && !l.levels.empty()) Select(l, 0, NextSelectable(sub, -1, 1), false);
}

void MoveOnBar(Loop& l, int dir) {
  int n = Count(l.bar);
  if (n == 0) return;
  // Noted before anything is closed: with a menu open the neighbour's menu opens too, otherwise
  // just the hot item moves.
  bool open = !l.levels.empty();
  int pos = l.barSel;
  for (int i = 0; i < n; ++i) {
    pos = pos < 0 ? 0 : (pos + dir + n) % n;
    Item it;
    if (ItemAt(l.bar, pos, &it) && !IsSeparator(it)) break;
  }
  if (open) {
    OpenBarItem(l, pos, true);
  } else {
    l.barSel = pos;  // only the bar item is shown hot
    SetBarHot(l.owner, pos);
  }
}

// ---- input -----------------------------------------------------------------------------------

// The level whose window holds a screen point (the deepest first), -1 for none.
int LevelAt(const Loop& l, POINT pt) {
  // Sub-menus overlap their parents, so the deepest one, lying on top, must win.
  for (int i = static_cast<int>(l.levels.size()) - 1; i >= 0; --i) {
    RECT r = WindowRectScreen(l.levels[static_cast<size_t>(i)].wnd);
    if (PtInRect(&r, pt)) return i;
  }
  return -1;
}

// Compares in client coordinates, the ones LayoutPopup stored. A point on the frame or in the gap
// between two columns gives -1.
int ItemAtPoint(HWND wnd, HMENU menu, POINT pt) {
  POINT c = pt;
  ScreenToClient(wnd, &c);
  MenuPtr m = Get(menu);
  if (!m) return -1;
  QTMENU_LOCK;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (PtInRect(&m->items[i].rc, c)) return static_cast<int>(i);
  return -1;
}

UINT HoverDelay() {
  // Stays at 400 milliseconds if the system call fails.
  UINT d = 400;
  SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &d, 0);
  return std::max<UINT>(d, 1);
}

// Off the pop-ups, a move matters just for a menu bar with a menu open. Over a pop-up it moves the
// selection at once, while opening or closing sub-menus waits for the hover timer.
void MouseMove(Loop& l, POINT pt) {
  int level = LevelAt(l, pt);
  if (level < 0) {
    if (l.bar && !l.levels.empty()) {
      int b = BarItemFromPoint(l.owner, pt);
      // Another bar item opens without delay; the one already open is left alone.
      if (b >= 0 && b != l.barSel) OpenBarItem(l, b, false);
    }
    return;
  }
  size_t lv = static_cast<size_t>(level);
  int pos = ItemAtPoint(l.levels[lv].wnd, l.levels[lv].menu, pt);
  Item it;
  if (pos >= 0 && ItemAt(l.levels[lv].menu, pos, &it) && IsSeparator(it)) pos = -1;
  if (pos < 0) {
    // leaving the items: the item keeps its selection while its sub-menu is open
    if (lv + 1 == l.levels.size()) Select(l, lv, -1, true);
    return;
  }
  if (pos == Selected(l.levels[lv].menu) && (lv + 1 == l.levels.size() || it.sub == l.levels[lv + 1].menu)) {
    KillTimer(l.levels[lv].wnd, kHoverTimer);
    return;
  }
  Select(l, lv, pos, true);
  // open or close sub-menus after the delay
  l.hoverLevel = level;
  // Setting a timer with the same window and id restarts it, so the delay counts from the latest
  // item entered.
  SetTimer(l.levels[lv].wnd, kHoverTimer, HoverDelay(), nullptr);
}

// Runs when the pointer has rested. The timer is killed first to make it fire once, and a timer
// from a level that has closed or been replaced is ignored.
void HoverDue(Loop& l, HWND wnd) {
  KillTimer(wnd, kHoverTimer);
  if (l.hoverLevel < 0 || static_cast<size_t>(l.hoverLevel) >= l.levels.size()) return;
  size_t lv = static_cast<size_t>(l.hoverLevel);
  if (l.levels[lv].wnd != wnd) return;
  l.hoverLevel = -1;
  Item it;
  int sel = Selected(l.levels[lv].menu);
  // The selected item's own sub-menu is already open, so closing and reopening it would merely
  // flicker.
  if (lv + 1 < l.levels.size() && ItemAt(l.levels[lv].menu, sel, &it) && it.sub == l.levels[lv + 1].menu) return;
  CloseFrom(l, lv + 1);
  if (ItemAt(l.levels[lv].menu, sel, &it) && it.sub) OpenSub(l, lv, false);
}

// A double click counts as a press, because the second press of a quick pair arrives as such a
// message.
bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_NCLBUTTONDOWN ||
         m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_NCLBUTTONDBLCLK;
}
bool IsButtonUp(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_NCLBUTTONUP || m == WM_NCRBUTTONUP; }
bool IsRight(UINT m) { return m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_NCRBUTTONDOWN || m == WM_NCRBUTTONUP; }

// A press opens sub-menus but does not choose a command; that waits for the release in ButtonUp.
// This allows pressing, dragging to an item and letting go.
void ButtonDown(Loop& l, POINT pt) {
  int level = LevelAt(l, pt);
  if (level >= 0) {
    size_t lv = static_cast<size_t>(level);
    int pos = ItemAtPoint(l.levels[lv].wnd, l.levels[lv].menu, pt);
    Item it;
    if (ItemAt(l.levels[lv].menu, pos, &it) && it.sub && !IsSeparator(it)) {
      Select(l, lv, pos, true);
      OpenSub(l, lv, false);
    }
    return;
  }
  if (l.bar) {
    int b = BarItemFromPoint(l.owner, pt);
    if (b >= 0) {
      if (b == l.barSel && !l.levels.empty()) l.ended = true;  // a click on the open item closes it
      else OpenBarItem(l, b, false);
      return;
    }
  }
  // RunLoop does not dispatch the press, so the window under the pointer does not get this click.
  l.ended = true;  // a click outside the menus ends them
}

// A bar item that is a command rather than a menu (a maximised MDI child's
// buttons among them) is chosen; FALSE for a menu or an item that cannot be.
bool ChooseBarCommand(Loop& l, int pos) {
  Item it;
  if (!l.bar || !ItemAt(l.bar, pos, &it) || it.sub || IsSeparator(it) || IsDisabled(it)) return false;
  Choose(l, it.id);
  return true;
}

void ButtonUp(Loop& l, POINT pt) {
  int level = LevelAt(l, pt);
  if (level < 0) {
    // released on the command item it was pressed on
    if (l.bar && l.levels.empty() && l.barSel >= 0 && BarItemFromPoint(l.owner, pt) == l.barSel)
      ChooseBarCommand(l, l.barSel);
    return;
  }
  size_t lv = static_cast<size_t>(level);
  int pos = ItemAtPoint(l.levels[lv].wnd, l.levels[lv].menu, pt);
  Item it;
  // A release on a sub-menu item does nothing, since the press or the hover has dealt with it;
  // outside the items pos is -1 and ItemAt fails.
  if (!ItemAt(l.levels[lv].menu, pos, &it) || it.sub) return;
  Execute(l, lv, pos, false);
}

void Mnemonic(Loop& l, char16_t ch) {
  // Folds A to Z to lower case to match the form in which qtmenu::Mnemonic returns its character.
  char16_t key = (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
  const bool onBar = l.levels.empty() && l.bar;
  HMENU menu = onBar ? l.bar : (l.levels.empty() ? nullptr : l.levels.back().menu);
  if (!menu) return;
  int n = Count(menu);
  int cur = onBar ? l.barSel : Selected(menu);
  // One match is carried out at once. Several are merely stepped through: with matches at 1, 4 and
  // 6 and the selection at 4 the next is 6, and from 6 it goes back to 1.
  std::vector<int> hits;
  for (int i = 0; i < n; ++i) {
    Item it;
    // Owner-drawn items are left out of the search; if nothing else matches, the owner is asked
    // through WM_MENUCHAR.
    if (ItemAt(menu, i, &it) && it.hasText && !(it.type & MFT_OWNERDRAW) && qtmenu::Mnemonic(it.text) == key)
      hits.push_back(i);
  }
  int pos = -1;
  bool execute = false;
  if (hits.size() == 1) {
    pos = hits[0];
    execute = true;
  } else if (hits.size() > 1) {
    pos = hits[0];
    for (int h : hits)
      if (h > cur) {
        pos = h;
        break;
      }
  } else if (IsWindow(l.owner)) {
    UINT f = onBar ? 0 : MF_POPUP;
    if (l.system) f |= MF_SYSMENU;
    LRESULT r = SendWithHooks(l.owner, WM_MENUCHAR, MAKEWPARAM(ch, f), reinterpret_cast<LPARAM>(menu));
    switch (HIWORD(r)) {
      case MNC_EXECUTE: pos = LOWORD(r); execute = true; break;
      case MNC_SELECT: pos = LOWORD(r); break;
      case MNC_CLOSE: l.ended = true; return;
      default: MessageBeep(0); return;
    }
  }
  // The position may come from the owner's reply, so it is checked against the menu.
  if (pos < 0 || pos >= n) return;
  if (onBar) {
    OpenBarItem(l, pos, true);
    return;
  }
  size_t lv = l.levels.size() - 1;
  if (execute) Execute(l, lv, pos, true);
  else Select(l, lv, pos, false);
}

// Handles the navigation keys. The first key turns on the mnemonic underlines in pop-ups opened by
// the mouse and repaints them; those opened later take the setting from l.keyboard.
void Key(Loop& l, UINT vk) {
  l.keyboard = true;
  for (const Level& lv : l.levels)
    if (GetWindowLongPtrW(lv.wnd, kExtraFlags) != kFlagCues) {
      SetWindowLongPtrW(lv.wnd, kExtraFlags, kFlagCues);
      InvalidateRect(lv.wnd, nullptr, TRUE);
    }
  const bool onBar = l.levels.empty();
  switch (vk) {
    case VK_ESCAPE:
      // Escape closes one pop-up at a time. On a menu bar closing the last one leaves the bar item
      // hot, and a further Escape ends the loop; a lone tracked pop-up ends it at once.
      if (!l.levels.empty() && (l.levels.size() > 1 || l.bar)) CloseFrom(l, l.levels.size() - 1);
      else l.ended = true;
      return;
    case VK_MENU:
    case VK_F10:
      l.ended = true;
      return;
    case VK_UP:
    case VK_DOWN: {
      if (onBar) {
        if (l.bar) OpenBarItem(l, l.barSel, true);
        return;
      }
      size_t lv = l.levels.size() - 1;
      Select(l, lv, NextSelectable(l.levels[lv].menu, Selected(l.levels[lv].menu), vk == VK_DOWN ? 1 : -1), false);
      return;
    }
    case VK_RIGHT: {
      if (!onBar) {
        size_t lv = l.levels.size() - 1;
        Item it;
        // Right enters a sub-menu if the selected item has an enabled one; otherwise it goes on to
        // the next bar item, if there is a bar.
        if (ItemAt(l.levels[lv].menu, Selected(l.levels[lv].menu), &it) && it.sub && !IsDisabled(it)) {
          OpenSub(l, lv, true);
          return;
        }
      }
      if (l.bar) MoveOnBar(l, 1);
      return;
    }
    case VK_LEFT:
      if (l.levels.size() > 1) {
        CloseFrom(l, l.levels.size() - 1);
        return;
      }
      if (l.bar) MoveOnBar(l, -1);
      return;
    case VK_RETURN:
      if (onBar) {
        // A command on the bar is chosen directly; an item with a menu opens it with its first
        // item selected.
        if (l.bar && !ChooseBarCommand(l, l.barSel)) OpenBarItem(l, l.barSel, true);
        return;
      }
      Execute(l, l.levels.size() - 1, Selected(l.levels.back().menu), true);
      return;
    default:
      return;
  }
}

// Takes messages from the queue and consumes mouse and keyboard input for the menus. Painting,
// other timers and the rest are dispatched, so the program's windows stay alive meanwhile. It
// leaves when ended is set or WM_QUIT arrives, and the caller must then run Finish.
void RunLoop(Loop& l) {
  MSG m;
  // the owner gone, the capture taken away or a pop-up destroyed end it
  auto over = [&] {
    bool gone = !IsWindow(l.owner) || (l.capture && GetCapture() != l.capture);
    for (const Level& lv : l.levels) gone = gone || !IsWindow(lv.wnd);
    if (gone) l.ended = true;
    return l.ended;
  };
  while (!over()) {
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      // New input may be in the queue now, so look again before telling the owner that the menu is
      // idle.
      if (QtFeedInput()) continue;
      HWND top = l.levels.empty() ? nullptr : l.levels.back().wnd;
      if (Notify(l)) SendWithHooks(l.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(top));
      // The owner's idle handler may have ended the menu; waiting in GetMessageW now could block
      // with nothing left to track.
      if (over()) break;
      if (!GetMessageW(&m, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
    }
    if (m.message == WM_QUIT) {
      // The quit message has been taken from the queue, so it is posted again for the program's
      // own message loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (CallMsgFilterW(&m, MSGF_MENU)) continue;
    const UINT msg = m.message;
    if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) {
      MouseMove(l, m.pt);
      continue;
    }
    if (IsButtonDown(msg)) {
      // Without TPM_RIGHTBUTTON a right press on a menu is ignored, but one outside still reaches
      // ButtonDown and ends the menu.
      if (IsRight(msg) && !(l.flags & TPM_RIGHTBUTTON) && LevelAt(l, m.pt) >= 0) continue;
      ButtonDown(l, m.pt);
      continue;
    }
    if (IsButtonUp(msg)) {
      if (IsRight(msg) && !(l.flags & TPM_RIGHTBUTTON)) continue;
      ButtonUp(l, m.pt);
      continue;
    }
    // Remaining mouse input, the wheel for one, is dropped so that windows behind the menu do not
    // react.
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK)) continue;
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
      // the innermost pop-up window sees the key first (a subclassing
      // owner-drawn menu notes where keyboard selection happened)
      if (!l.levels.empty() && IsWindow(l.levels.back().wnd))
        SendMessageW(l.levels.back().wnd, msg, m.wParam, m.lParam);
      UINT vk = static_cast<UINT>(m.wParam);
      if (vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10 || vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT ||
          vk == VK_RIGHT || vk == VK_RETURN) {
        Key(l, vk);
      } else {
        l.keyboard = true;
        // Turns the key into a WM_CHAR or WM_SYSCHAR, which comes back through this loop and is
        // matched in Mnemonic.
        TranslateMessage(&m);
      }
      continue;
    }
    if (msg == WM_CHAR || msg == WM_SYSCHAR) {
      Mnemonic(l, static_cast<char16_t>(m.wParam));
      continue;
    }
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP || msg == WM_DEADCHAR || msg == WM_SYSDEADCHAR) continue;
    if (msg == WM_TIMER && m.wParam == kHoverTimer) {
      bool ours = false;
      // A timer with this id on another window is dispatched like any other message.
      for (const Level& lv : l.levels) ours = ours || lv.wnd == m.hwnd;
      if (ours) {
        HoverDue(l, m.hwnd);
        continue;
      }
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

// Puts a loop on the thread's chain and takes it off in the destructor, so early returns cannot
// leave t_loop pointing at a dead stack object.
struct LoopScope {
  Loop& l;
  explicit LoopScope(Loop& loop) : l(loop) {
    l.outer = t_loop;
    t_loop = &l;
  }
  ~LoopScope() { t_loop = l.outer; }
};

// Everything after the loop: windows, capture, the bar, the notices.
void Finish(Loop& l, bool enteredLoop) {
  CloseFrom(l, 0);
  if (l.bar && IsWindow(l.owner)) SetBarHot(l.owner, -1);
  // Released only while still ours, so a capture that another window took during the loop is left
  // alone.
  if (l.capture && GetCapture() == l.capture) ReleaseCapture();
  if (Notify(l) && IsWindow(l.owner)) {
    // Flags of 0xFFFF with a null menu are the system's way of saying that the menu has closed.
    SendWithHooks(l.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (enteredLoop) SendWithHooks(l.owner, WM_EXITMENULOOP, l.track ? TRUE : FALSE, 0);
  }
}

LRESULT CALLBACK MenuWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_NCCREATE has stored the handle.
  HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrW(h, kExtraMenu));
  bool cues = GetWindowLongPtrW(h, kExtraFlags) == kFlagCues;
  HWND owner = GetWindow(h, GW_OWNER);
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(h, kExtraMenu, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case MN_GETHMENU:
      return reinterpret_cast<LRESULT>(menu);
    case MN_SIZEWINDOW:
      return 0;
    case WM_MOUSEACTIVATE:
      // Clicking a pop-up must not activate it; the owner stays the active window.
      return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(h, &r);
      HBRUSH b = GetSysColorBrush(COLOR_MENU);
      if (MenuPtr m = Get(menu)) {
        QTMENU_LOCK;
        if (m->back) b = m->back;
      }
      FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (dc) PaintPopup(menu, dc, owner, cues);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      // The WM_PRINT that ShowPopup sends comes here through DefWindowProcW, so first picture and
      // later repaints share PaintPopup.
      PaintPopup(menu, reinterpret_cast<HDC>(wParam), owner, cues);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterMenuClass() {
  // The static makes the registration run once, however many menus are tracked.
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_DROPSHADOW | CS_GLOBALCLASS;
    wc.lpfnWndProc = MenuWndProc;
    wc.cbWndExtra = 2 * static_cast<int>(sizeof(LONG_PTR));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = QT_MENU_CLASS;
    return RegisterClassW(&wc);
  }();
  (void)atom;
}

// Searches from the innermost loop outwards, so a menu shown by nested loops yields its newest
// window.
HWND OpenPopupWindow(HMENU menu) {
  for (Loop* l = t_loop; l; l = l->outer)
    for (const Level& lv : l->levels)
      if (lv.menu == menu) return lv.wnd;
  return nullptr;
}

bool InMenuLoop() { return t_loop != nullptr; }

HMENU TrackingMenu(HWND owner) {
  for (Loop* l = t_loop; l; l = l->outer)
    if (l->owner == owner) return l->root;
  return nullptr;
}

// Marks the loops and returns; each one closes its windows itself when control gets back to its
// RunLoop.
void CancelMenuOf(HWND owner) {
  for (Loop* l = t_loop; l; l = l->outer)
    if (l->owner == owner) l->ended = true;
}

// Does nothing if the thread is already in a menu loop. The notices come first, then the capture,
// then the first menu, then the loop; the chosen command goes out last, when the menus are gone.
void TrackMenuBar(HWND wnd, HMENU bar, bool system, UINT key, int mouseItem, POINT pt) {
  if (t_loop || !IsWindow(wnd)) return;
  RegisterMenuClass();
  Loop l;
  l.owner = wnd;
  l.bar = system ? nullptr : bar;
  l.barSystem = system;
  l.system = system;
  l.keyboard = mouseItem < 0;
  l.root = system ? SystemMenuOf(wnd, true) : bar;
  LoopScope scope(l);
  SendWithHooks(wnd, WM_ENTERMENULOOP, FALSE, 0);
  SendWithHooks(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(system ? SystemMenuOf(wnd, true) : bar), 0);
  // The handlers of the two messages may have destroyed the window. LoopScope still restores
  // t_loop on this way out.
  if (!IsWindow(wnd)) return;
  SetCapture(wnd);
  l.capture = wnd;
  if (system) {
    HMENU sys = SystemMenuOf(wnd, true);
    InitPopup(l, sys, 0);
    if (IsWindow(wnd) && !l.ended) {
      POINT at = pt;
      if (mouseItem < 0) {
        NcLayout L = ComputeNcLayout(wnd);
        RECT w = WindowRectScreen(wnd);
        // From the keyboard there is no mouse point, so the system menu opens at the left, just
        // under the caption.
        at = POINT{w.left + L.frameX, w.top + L.frameY + L.captionH};
      }
      ShowPopup(l, sys, at, false, nullptr, RECT{}, nullptr);
      if (mouseItem < 0 && !l.levels.empty()) Select(l, 0, NextSelectable(sys, -1, 1), false);
    }
  } else if (mouseItem >= 0) {
    OpenBarItem(l, mouseItem, false);
  } else if (key) {
    l.barSel = 0;
    Mnemonic(l, static_cast<char16_t>(key));
    // The key neither opened a menu nor chose a command, so there is nothing to track.
    if (l.levels.empty() && !l.chosen) l.ended = true;
  } else {
    l.barSel = 0;
    SetBarHot(wnd, 0);
  }
  RunLoop(l);
  Finish(l, true);
  if (l.chosen && IsWindow(wnd)) {
    // Posted, not sent, so the owner handles the command after this function has returned. System
    // menu items go out as WM_SYSCOMMAND.
    if (l.system) PostMessageW(wnd, WM_SYSCOMMAND, l.result, 0);
    else PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(l.result, 0), 0);
  }
}

}  // namespace qtmenu

using namespace qtmenu;
using namespace qtui;

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
  if (!Get(hMenu)) return FALSE;
  // The loop reads the calling thread's queue, so the owner must belong to that thread.
  if (!IsWindow(hwnd) || ThreadOf(hwnd) != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A second menu during a loop, such as a context menu on a menu item, needs TPM_RECURSE and then
  // runs as a nested loop.
  if (t_loop && !(uFlags & TPM_RECURSE)) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  RegisterMenuClass();
  Loop l;
  l.owner = hwnd;
  l.flags = uFlags;
  l.track = true;
  l.root = hMenu;
  if (HMENU sys = SystemMenuOf(hwnd, false)) l.system = sys == hMenu;
  LoopScope scope(l);
  if (Notify(l)) {
    SendWithHooks(hwnd, WM_ENTERMENULOOP, TRUE, 0);
    SendWithHooks(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
  }
  InitPopup(l, hMenu, 0);
  bool shown = false;
  if (IsWindow(hwnd) && !l.ended) {
    // The exclusion rectangle is read only if the caller's size field says that the structure is
    // large enough to hold it.
    const RECT* exclude = lptpm && lptpm->cbSize >= sizeof(TPMPARAMS) ? &lptpm->rcExclude : nullptr;
    HWND wnd = ShowPopup(l, hMenu, POINT{x, y}, false, nullptr, RECT{}, exclude);
    shown = wnd != nullptr;
    if (shown) {
      SetCapture(wnd);
      l.capture = wnd;
      RunLoop(l);
    }
  }
  Finish(l, true);
  if (!l.chosen) return FALSE;
  // With TPM_RETURNCMD the id is the return value and no command is posted; 0 means nothing was
  // chosen.
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(l.result);
  if (!(uFlags & TPM_NONOTIFY) && IsWindow(hwnd)) {
    if (l.system) PostMessageW(hwnd, WM_SYSCOMMAND, l.result, 0);
    else PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(l.result, 0), 0);
  }
  return TRUE;
}

// The reserved argument and the rectangle are ignored.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
  return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

HMENU QtTrackingMenu(HWND hWndOwner) { return qtmenu::TrackingMenu(hWndOwner); }

BOOL EndMenu() {
  if (!t_loop) return FALSE;
  for (Loop* l = t_loop; l; l = l->outer) l->ended = true;
  // The empty message wakes a loop blocked in GetMessageW, so that it notices ended.
  PostMessageW(nullptr, WM_NULL, 0, 0);
  return TRUE;
}

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  if (!lprcItem) return FALSE;
  MenuPtr m = Get(hMenu);
  if (!m) return FALSE;
  RECT rc;
  bool popup;
  HWND shown;
  {
    QTMENU_LOCK;
    if (uItem >= m->items.size()) return FALSE;
    rc = m->items[uItem].rc;
    // The menu counts as a bar only if it is the bar of hWnd itself. This decides whether its
    // rectangles are relative to a pop-up's client area or to the window.
    popup = m->popup || !hWnd || BarMenu(hWnd) != hMenu;
    shown = m->wnd;
  }
  if (popup) {
    HWND w = OpenPopupWindow(hMenu);
    // Falls back on the window recorded in the menu when no loop of this thread shows it.
    if (!w) w = shown;
    if (!w || !IsWindow(w)) return FALSE;
    POINT o{0, 0};
    ClientToScreen(w, &o);
    OffsetRect(&rc, o.x, o.y);
  } else {
    RECT wr = WindowRectScreen(hWnd);
    OffsetRect(&rc, wr.left, wr.top);
  }
  *lprcItem = rc;
  return TRUE;
}

// A bad menu gives a count of -1, so the loop does not run and the answer is -1.
int MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen) {
  int n = GetMenuItemCount(hMenu);
  for (int i = 0; i < n; ++i) {
    RECT r;
    if (GetMenuItemRect(hWnd, hMenu, static_cast<UINT>(i), &r) && PtInRect(&r, ptScreen)) return i;
  }
  return -1;
}

// Changes the one item and leaves the highlight of its neighbours alone, so a caller moving a
// highlight must clear the old item itself. The bar is redrawn after the lock is released.
BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite) {
  MenuPtr holder;
  int at;
  if (!Locate(hMenu, uIDHiliteItem, uHilite & MF_BYPOSITION, &holder, &at)) return FALSE;
  {
    QTMENU_LOCK;
    Item& it = holder->items[static_cast<size_t>(at)];
    if (uHilite & MF_HILITE) it.state |= MFS_HILITE;
    else it.state &= ~MFS_HILITE;
  }
  if (hWnd && BarMenu(hWnd) == hMenu) DrawMenuBar(hWnd);
  return TRUE;
}
