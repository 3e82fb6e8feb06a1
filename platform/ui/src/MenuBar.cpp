// Menu bars in the non-client area of top-level windows (rows of items
// under the caption, right-justified items, owner-drawn bar items) and the
// system menu of a window.
#include "MenuInternal.h"

#include "WindowInternal.h"

#include <algorithm>

namespace qtmenu {

using namespace qtui;

namespace {

// Margin in pixels on each side of an item, so a label 40 wide gives an item 52 wide. A separator
// takes this value once as its whole width.
constexpr int kBarPad = 6;

// The bar's top-left in window coordinates: under the caption, inside the
// frame.
POINT BarOrigin(HWND wnd) {
  NcLayout L = ComputeNcLayout(wnd);
  return POINT{L.frameX, L.frameY + L.captionH};
}

int WindowWidth(HWND wnd) {
  RECT r = WindowRectScreen(wnd);
  return r.right - r.left;
}

}  // namespace

// The bar's handle lives in the GWLP_ID slot, which holds the control id in a child window, so
// children are turned away before the slot is read. IsMenu filters a handle whose menu is gone, so
// callers get a live menu or null.
HMENU BarMenu(HWND wnd) {
  if (!IsWindow(wnd) || (Style(wnd) & WS_CHILD)) return nullptr;
  HMENU m = reinterpret_cast<HMENU>(GetWindowLongPtrW(wnd, GWLP_ID));
  return IsMenu(m) ? m : nullptr;
}

// Measures the items, flows them into rows no wider than width and stores their rectangles in
// window coordinates. The result is the bar's height, including one extra pixel for the line
// PaintBar draws at the bottom, or 0 without a menu.
int LayoutBar(HWND wnd, HMENU bar, int width) {
  MenuPtr m = Get(bar);
  if (!m) return 0;
  std::vector<Item> items;
  {
    // Work goes on with a copy, because WM_MEASUREITEM below runs the owner's code and the lock
    // must not be held across it.
    QTMENU_LOCK;
    m->wnd = wnd;
    items = m->items;
  }
  const int rowH = GetSystemMetrics(SM_CYMENU);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  std::vector<SIZE> sizes(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.type & MFT_OWNERDRAW) {
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, static_cast<UINT>(rowH), it.data};
      SendMessageW(wnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      // the owner measures the caption; the bar adds the margins of its own items
      sizes[i] = SIZE{static_cast<LONG>(mis.itemWidth) + 2 * kBarPad, rowH};
    } else if (IsSeparator(it)) {
      sizes[i] = SIZE{kBarPad, rowH};
    } else if (IsSystemBitmap(it.bitmap) && !it.hasText) {
      sizes[i] = SIZE{SystemBitmapWidth(it.bitmap), rowH};
    } else {
      // Only the label counts towards the width; the shortcut part of the text is split off and
      // ignored.
      std::u16string label, shortcut;
      SplitText(it.text, &label, &shortcut);
      RECT r{0, 0, 0, 0};
      DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
      BITMAP bm{};
      int bw = 0;
      // Bitmap values below 16 are not treated as real handles and never reach GetObjectW. The 4
      // pixels are the gap between picture and label.
      if (it.bitmap && reinterpret_cast<UINT_PTR>(it.bitmap) >= 16 && GetObjectW(it.bitmap, sizeof(bm), &bm))
        bw = bm.bmWidth + (label.empty() ? 0 : 4);
      sizes[i] = SIZE{r.right - r.left + bw + 2 * kBarPad, rowH};
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  POINT o = BarOrigin(wnd);
  int x = 0, y = 0;
  size_t rowStart = 0;
  auto justify = [&](size_t from, size_t to) {
    // items from the first right-justified one move to the right edge
    size_t rj = to;
    for (size_t i = from; i < to; ++i)
      if (items[i].type & MFT_RIGHTJUSTIFY) {
        rj = i;
        break;
      }
    if (rj == to) return;
    // Distance from the last item's right edge to the bar's. With width 400, o.x 4 and a last edge
    // at 204, the shift is 200 and the item ends at 404, which is o.x + width.
    int shift = width - items[to - 1].rc.right + o.x;
    if (shift <= 0) return;
    for (size_t i = rj; i < to; ++i) OffsetRect(&items[i].rc, shift, 0);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    // An item wider than the bar is cut to the bar's width and gets a row to itself.
    int w = std::min<int>(sizes[i].cx, std::max(width, 1));
    // A break flag on the very first item is ignored, otherwise the bar would start with an empty
    // row.
    bool brk = (items[i].type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) && i > rowStart;
    // With width 100, items of 60 and 50 do not fit together, so the second starts a new row. The
    // finished row is justified first, while rowStart still points at it.
    if (brk || (x > 0 && x + w > width)) {
      justify(rowStart, i);
      x = 0;
      y += rowH;
      rowStart = i;
    }
    items[i].rc = RECT{o.x + x, o.y + y, o.x + x + w, o.y + y + rowH};
    x += w;
  }
  if (!items.empty()) justify(rowStart, items.size());
  // An empty bar still takes up one row.
  int height = items.empty() ? rowH + 1 : y + rowH + 1;
  {
    QTMENU_LOCK;
    // The menu may have changed while unlocked, so rectangles are written back only if the item
    // count still matches.
    if (m->items.size() == items.size())
      for (size_t i = 0; i < items.size(); ++i) m->items[i].rc = items[i].rc;
    m->size = SIZE{width, height};
  }
  return height;
}

// Gives the bar's rectangle in window coordinates, empty without a menu. A stored height of 0
// marks the layout as stale and triggers LayoutBar here, so this call can send WM_MEASUREITEM.
RECT BarRect(HWND wnd) {
  HMENU bar = BarMenu(wnd);
  MenuPtr m = Get(bar);
  if (!m) return RECT{0, 0, 0, 0};
  POINT o = BarOrigin(wnd);
  SIZE sz;
  {
    QTMENU_LOCK;
    sz = m->size;
  }
  if (sz.cy == 0) sz.cy = LayoutBar(wnd, bar, WindowWidth(wnd) - 2 * o.x);
  return RECT{o.x, o.y, o.x + WindowWidth(wnd) - 2 * o.x, o.y + sz.cy};
}

void PaintBar(HWND wnd, HDC dc) {
  HMENU bar = BarMenu(wnd);
  if (!bar) return;
  // Must come before the items are drawn, since it lays out a stale bar.
  RECT r = BarRect(wnd);
  if (IsRectEmpty(&r)) return;
  FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
  int n = GetMenuItemCount(bar);
  bool cues = InMenuLoop();
  for (int i = 0; i < n; ++i) DrawMenuItem(bar, i, dc, wnd, true, cues, ODA_DRAWENTIRE);
  RECT line{r.left, r.bottom - 1, r.right, r.bottom};
  FillRect(dc, &line, GetSysColorBrush(COLOR_3DFACE));
}

// Highlights the item at pos and clears all others, then repaints the whole bar. A pos that
// matches no item, such as -1, just clears the highlight.
void SetBarHot(HWND wnd, int pos) {
  HMENU bar = BarMenu(wnd);
  MenuPtr m = Get(bar);
  if (!m) return;
  {
    QTMENU_LOCK;
    for (size_t i = 0; i < m->items.size(); ++i) {
      if (static_cast<int>(i) == pos) m->items[i].state |= MFS_HILITE;
      else m->items[i].state &= ~MFS_HILITE;
    }
  }
  HDC dc = GetWindowDC(wnd);
  if (dc) {
    PaintBar(wnd, dc);
    ReleaseDC(wnd, dc);
  }
}

int BarItemFromPoint(HWND wnd, POINT screen) {
  HMENU bar = BarMenu(wnd);
  MenuPtr m = Get(bar);
  if (!m) return -1;
  RECT wr = WindowRectScreen(wnd);
  // Item rectangles are relative to the window: with the window at (100, 50), screen point (130,
  // 80) becomes (30, 30). The test uses the stored rectangles and does not refresh a stale layout.
  POINT p{screen.x - wr.left, screen.y - wr.top};
  QTMENU_LOCK;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (PtInRect(&m->items[i].rc, p)) return static_cast<int>(i);
  return -1;
}

// Builds the default menu on first demand and keeps it in the window's state. With create false it
// only reports a menu that already exists.
HMENU SystemMenuOf(HWND wnd, bool create) {
  WinPtr st = State(wnd);
  if (!st) return nullptr;
  HMENU have;
  {
    QTUI_LOCK;
    have = st->sysMenu;
  }
  if (IsMenu(have) || !create) return IsMenu(have) ? have : nullptr;
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, SC_RESTORE, u"还原(&R)");
  AppendMenuW(m, MF_STRING, SC_MOVE, u"移动(&M)");
  AppendMenuW(m, MF_STRING, SC_SIZE, u"大小(&S)");
  AppendMenuW(m, MF_STRING, SC_MINIMIZE, u"最小化(&N)");
  AppendMenuW(m, MF_STRING, SC_MAXIMIZE, u"最大化(&X)");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_STRING, SC_CLOSE, u"关闭(&C)\tAlt+F4");
  SetMenuDefaultItem(m, SC_CLOSE, FALSE);
  {
    QTUI_LOCK;
    st->sysMenu = m;
  }
  return m;
}

// The system menu's items follow the window's state when it opens.
void UpdateSystemMenu(HWND wnd, HMENU m) {
  // For a maximized window with both boxes, Restore and Minimize are enabled while Move, Size and
  // Maximize are grayed. Close depends on the class style alone.
  DWORD style = Style(wnd);
  bool min = (style & WS_MINIMIZE) != 0, max = (style & WS_MAXIMIZE) != 0;
  auto set = [&](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, min || max);
  set(SC_MOVE, !max);
  set(SC_SIZE, !min && !max && (style & WS_THICKFRAME));
  set(SC_MINIMIZE, !min && (style & WS_MINIMIZEBOX));
  set(SC_MAXIMIZE, !max && (style & WS_MAXIMIZEBOX));
  set(SC_CLOSE, !(GetClassLongPtrW(wnd, GCL_STYLE) & CS_NOCLOSE));
}

}  // namespace qtmenu

using namespace qtmenu;
using namespace qtui;

HMENU GetMenu(HWND hWnd) { return BarMenu(hWnd); }

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (Style(hWnd) & WS_CHILD) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A bad handle is refused before anything changes; null passes and removes the bar.
  if (hMenu && !Get(hMenu)) return FALSE;
  // The old menu is detached, not destroyed, so it stays with the caller. Detaching comes before
  // attaching so that setting the same menu again leaves its wnd filled in.
  if (HMENU old = BarMenu(hWnd)) {
    if (MenuPtr m = Get(old)) {
      QTMENU_LOCK;
      m->wnd = nullptr;
      m->size = SIZE{0, 0};
    }
  }
  SetWindowLongPtrW(hWnd, GWLP_ID, reinterpret_cast<LONG_PTR>(hMenu));
  if (MenuPtr m = Get(hMenu)) {
    QTMENU_LOCK;
    m->wnd = hWnd;
    m->size = SIZE{0, 0};
  }
  // Nothing moves or resizes; SWP_FRAMECHANGED makes the frame be recalculated, as the client area
  // depends on the bar's height.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL DrawMenuBar(HWND hWnd) {
  HMENU bar = BarMenu(hWnd);
  if (!bar) return FALSE;
  if (MenuPtr m = Get(bar)) {
    QTMENU_LOCK;
    // Drops the cached layout, so that the next BarRect measures the current items again.
    m->size = SIZE{0, 0};
  }
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

int QtMenuBarHeight(HWND hWnd) {
  RECT r = BarRect(hWnd);
  return r.bottom - r.top;
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
  WinPtr st = State(hWnd);
  if (!st) return nullptr;
  // Reverting destroys the window's menu and returns null; the next call without bRevert builds a
  // fresh default. The field is cleared under the lock before the menu is destroyed, so nobody can
  // fetch the dying handle from it.
  if (bRevert) {
    HMENU old;
    {
      QTUI_LOCK;
      old = st->sysMenu;
      st->sysMenu = nullptr;
    }
    if (IsMenu(old)) DestroyMenu(old);
    return nullptr;
  }
  return SystemMenuOf(hWnd, true);
}

// The window takes over hMenu and destroys the menu it replaces, unless both are the same handle.
BOOL SetSystemMenu(HWND hWnd, HMENU hMenu) {
  WinPtr st = State(hWnd);
  if (!st || !Get(hMenu)) return FALSE;
  HMENU old;
  {
    QTUI_LOCK;
    old = st->sysMenu;
    st->sysMenu = hMenu;
  }
  if (old && old != hMenu && IsMenu(old)) DestroyMenu(old);
  return TRUE;
}

BOOL GetMenuBarInfo(HWND hwnd, LONG idObject, LONG idItem, PMENUBARINFO pmbi) {
  if (!pmbi || pmbi->cbSize != sizeof(MENUBARINFO) || idObject != OBJID_MENU) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMENU bar = BarMenu(hwnd);
  if (!bar) return FALSE;
  RECT wr = WindowRectScreen(hwnd);
  RECT r;
  // Item 0 means the whole bar, moved from window to screen coordinates. Other ids count from 1,
  // so idItem 3 asks for position 2.
  if (idItem == 0) {
    r = BarRect(hwnd);
    OffsetRect(&r, wr.left, wr.top);
  } else if (!GetMenuItemRect(hwnd, bar, static_cast<UINT>(idItem - 1), &r)) {
    return FALSE;
  }
  pmbi->rcBar = r;
  pmbi->hMenu = bar;
  pmbi->hwndMenu = nullptr;
  pmbi->fBarFocused = InMenuLoop();
  pmbi->fFocused = FALSE;
  return TRUE;
}
