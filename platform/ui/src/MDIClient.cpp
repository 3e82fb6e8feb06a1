// The "MDIClient" window class, DefFrameProc, DefMDIChildProc and
// TranslateMDISysAccel.
#include "MDIFrameWnd.h"

#include "Menu.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace {

// Runs a client window that holds child windows, keeps one of them active, lists them in a window
// menu and puts a maximised child's buttons into the frame's menu bar. Each client's state sits in
// a map under its handle, from WM_NCCREATE to WM_NCDESTROY. The frame and child default procedures
// look it up and turn menu commands, clicks and system commands into WM_MDI messages, which the
// client's procedure carries out. Child ids run without gaps from idFirstChild, and the menu
// commands rely on that. The lock guards the map, while a state once found is used outside it.
struct ClientState {
  HMENU frameMenu = nullptr;   // the menu bar the client manages
  HMENU windowMenu = nullptr;  // the pop-up listing the children
  UINT idFirstChild = 0;
  HWND active = nullptr;
  std::vector<HWND> children;  // in creation order (their ids follow it)
  HWND buttonsFor = nullptr;   // the maximised child whose buttons are in the bar
  int listed = 0;              // entries the window menu holds (with its separator)
  HWND self = nullptr;
};

// Not recursive: StateOf takes it, so StateOf must not be called while it is held.
std::mutex g_lock;
std::map<HWND, ClientState>& States() {
  // Never deleted, so windows that go away late during program exit still find the map. A std::map
  // also keeps its elements in place, so a pointer from StateOf stays good until that client's own
  // entry is erased.
  static auto* m = new std::map<HWND, ClientState>;
  return *m;
}

ClientState* StateOf(HWND client) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = States().find(client);
  return it == States().end() ? nullptr : &it->second;
}

HWND ClientOf(HWND child) { return ::GetParent(child); }

HWND FrameOf(HWND client) { return ::GetParent(client); }

bool IsListedChild(ClientState* s, HWND h) {
  return h && std::find(s->children.begin(), s->children.end(), h) != s->children.end();
}

// ---- the window menu ------------------------------------------------------------------------------

void ClearWindowMenu(ClientState* s) {
  // The menu belongs to the application and may already be destroyed; then only the count is
  // reset.
  if (!s->windowMenu || !::IsMenu(s->windowMenu)) {
    s->listed = 0;
    return;
  }
  for (UINT i = 0; i < 10; ++i) ::DeleteMenu(s->windowMenu, s->idFirstChild + i, MF_BYCOMMAND);
  if (s->listed > 0) {
    // the separator before the list
    int n = ::GetMenuItemCount(s->windowMenu);
    // The list is added at the end, so once its entries are gone its separator, which has id 0, is
    // the last item. The check on listed keeps a separator of the menu's own from being deleted
    // when no list was added.
    if (n > 0 && ::GetMenuItemID(s->windowMenu, n - 1) == 0) ::DeleteMenu(s->windowMenu, n - 1, MF_BYPOSITION);
  }
  s->listed = 0;
}

void FillWindowMenu(ClientState* s) {
  // The list is rebuilt from nothing each time, so this can be called after any change to the
  // children, their titles or the active one.
  ClearWindowMenu(s);
  if (!s->windowMenu || !::IsMenu(s->windowMenu)) return;
  // the first nine shown children are listed
  std::vector<HWND> shown;
  for (size_t i = 0; i < s->children.size() && shown.size() < 9; ++i)
    if (::IsWindowVisible(s->children[i])) shown.push_back(s->children[i]);
  if (shown.empty()) return;
  ::AppendMenuW(s->windowMenu, MF_SEPARATOR, 0, nullptr);
  // Counts the separator; a list of three children ends with listed at 4.
  s->listed = 1;
  for (size_t i = 0; i < shown.size() && i < 9; ++i) {
    WCHAR title[128] = {0};
    ::GetWindowTextW(shown[i], title, 128);
    CString text;
    text.Format(u"&%d %s", static_cast<int>(i + 1), title);
    // The id comes from the window, not from the position in the menu, since hidden children are
    // skipped but keep their ids. With the second of three children hidden and idFirstChild 100,
    // the third is shown as 2 but carries id 102.
    UINT id = static_cast<UINT>(::GetDlgCtrlID(shown[i]));
    ::AppendMenuW(s->windowMenu, MF_STRING | (shown[i] == s->active ? MF_CHECKED : 0), id, text);
    ++s->listed;
  }
}

// ---- a maximised child's buttons in the frame's menu bar ----------------------------------------

bool IsButtonItem(HMENU bar, int pos, HBITMAP which) {
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_BITMAP;
  // The predefined bitmap handles serve to recognise the items, so no positions have to be
  // remembered.
  return ::GetMenuItemInfoW(bar, static_cast<UINT>(pos), TRUE, &mi) && mi.hbmpItem == which;
}

void RemoveButtons(ClientState* s) {
  HMENU bar = s->frameMenu;
  // Without a usable bar there is nothing to take out, but buttonsFor must still be cleared, or
  // InsertButtons would take the buttons as present.
  if (!s->buttonsFor || !bar || !::IsMenu(bar)) {
    s->buttonsFor = nullptr;
    return;
  }
  // the system menu stays the child's (RemoveMenu keeps it)
  if (IsButtonItem(bar, 0, HBMMENU_SYSTEM)) ::RemoveMenu(bar, 0, MF_BYPOSITION);
  // Taken out in the reverse of the order in which InsertButtons adds them, so each removal brings
  // the next button to the end. A last item of another kind is left alone.
  for (HBITMAP b : {HBMMENU_MBAR_CLOSE, HBMMENU_MBAR_RESTORE, HBMMENU_MBAR_MINIMIZE}) {
    int n = ::GetMenuItemCount(bar);
    if (n > 0 && IsButtonItem(bar, n - 1, b)) ::RemoveMenu(bar, static_cast<UINT>(n - 1), MF_BYPOSITION);
  }
  s->buttonsFor = nullptr;
  ::DrawMenuBar(FrameOf(s->self));
}

void InsertButtons(HWND client, ClientState* s, HWND child) {
  // Makes repeated calls harmless to the bar: the same child's buttons are not added twice, and
  // another child's are removed first.
  if (s->buttonsFor == child) return;
  if (s->buttonsFor) RemoveButtons(s);
  HMENU bar = s->frameMenu;
  if (!bar || !::IsMenu(bar)) return;
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_BITMAP | MIIM_SUBMENU | MIIM_DATA | MIIM_ID;
  mi.hbmpItem = HBMMENU_SYSTEM;
  mi.hSubMenu = ::GetSystemMenu(child, FALSE);
  mi.dwItemData = reinterpret_cast<ULONG_PTR>(child);  // the icon shown is the child's
  ::InsertMenuItemW(bar, 0, TRUE, &mi);
  struct Btn {
    UINT id;
    HBITMAP bmp;
  } btns[] = {{SC_MINIMIZE, HBMMENU_MBAR_MINIMIZE}, {SC_RESTORE, HBMMENU_MBAR_RESTORE}, {SC_CLOSE, HBMMENU_MBAR_CLOSE}};
  bool first = true;
  for (const Btn& b : btns) {
    MENUITEMINFOW bi{};
    bi.cbSize = sizeof bi;
    bi.fMask = MIIM_BITMAP | MIIM_ID | MIIM_FTYPE | MIIM_DATA;
    // Right justification applies to an item and those after it, so only the first button needs
    // the flag.
    bi.fType = first ? MFT_RIGHTJUSTIFY : 0;
    // The id is the system command itself. A click reaches the frame as WM_COMMAND with that id,
    // and DefFrameProcW hands it to the active child as WM_SYSCOMMAND.
    bi.wID = b.id;
    bi.hbmpItem = b.bmp;
    bi.dwItemData = reinterpret_cast<ULONG_PTR>(child);
    ::InsertMenuItemW(bar, static_cast<UINT>(::GetMenuItemCount(bar)), TRUE, &bi);
    first = false;
  }
  s->buttonsFor = child;
  ::DrawMenuBar(FrameOf(client));
}

// The window rectangle (client coordinates of the MDI client) that gives a
// child exactly the client's client area.
RECT MaximizedRect(HWND client, HWND child) {
  // The client area is grown by the child's borders and caption, which therefore lie outside the
  // visible part. With borders of 4 and a caption of 20, an area of 800 by 600 gives -4, -24 to
  // 804, 604.
  RECT rc;
  ::GetClientRect(client, &rc);
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE)) & ~static_cast<DWORD>(WS_MAXIMIZE),
                       FALSE, static_cast<DWORD>(::GetWindowLongW(child, GWL_EXSTYLE)));
  return rc;
}

// ---- activation --------------------------------------------------------------------------------------

void Activate(HWND client, ClientState* s, HWND child) {
  // A null child is allowed and means that none is active any more; a window that is not in the
  // list is ignored.
  if (child && !IsListedChild(s, child)) return;
  HWND old = s->active;
  if (old == child) {
    if (child) ::SetFocus(child);
    return;
  }
  // Read before any message is sent, because the old child's handlers may change its state.
  bool wasMax = old && ::IsWindow(old) && ::IsZoomed(old);
  // Set before the messages go out, so handlers that ask for the active child get the new one, and
  // a nested activation of the same child ends at the check above.
  s->active = child;
  if (old && ::IsWindow(old)) {
    ::SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    ::SendMessageW(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  if (!child) {
    RemoveButtons(s);
    FillWindowMenu(s);
    return;
  }
  // the maximised state goes with the activation
  if (wasMax && ::IsWindow(old) && !::IsZoomed(child)) {
    ::ShowWindow(child, SW_SHOWMAXIMIZED);
    // The old child is restored after the new one is maximised. By then the buttons belong to the
    // new child, so the WM_SIZE of the old one doesn't remove them.
    if (::IsWindow(old) && ::IsZoomed(old)) ::ShowWindow(old, SW_SHOWNOACTIVATE);
  }
  // a maximised child fills the client as it is now (it may have been maximised at another size)
  UINT fit = SWP_NOMOVE | SWP_NOSIZE;
  // Stays empty for a child that isn't maximised; the no-move and no-size flags then make the call
  // below change only the z-order.
  RECT m{};
  if (::IsZoomed(child)) {
    m = MaximizedRect(client, child);
    RECT at;
    ::GetWindowRect(child, &at);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&at), 2);
    if (!::EqualRect(&at, &m)) fit = 0;
  }
  ::SetWindowPos(child, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top, fit | SWP_NOACTIVATE);
  if (::IsZoomed(child)) InsertButtons(client, s, child);
  ::SendMessageW(child, WM_NCACTIVATE, TRUE, 0);
  ::SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  // A handler of WM_MDIACTIVATE may have activated yet another child, which must keep the focus.
  if (s->active == child) ::SetFocus(child);
  FillWindowMenu(s);
}

// The children in z-order (top first).
bool CanActivate(HWND h) { return ::IsWindowVisible(h) && ::IsWindowEnabled(h); }

std::vector<HWND> ZOrder(HWND client, ClientState* s) {
  // GetWindow also returns windows that are no MDI children, so each one is looked up here; hidden
  // and disabled children are left out too.
  const std::unordered_set<HWND> listed(s->children.begin(), s->children.end());
  std::vector<HWND> out;
  for (HWND h = ::GetWindow(client, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (listed.count(h) && CanActivate(h)) out.push_back(h);
  return out;
}

void Next(HWND client, ClientState* s, HWND from, bool previous) {
  std::vector<HWND> z = ZOrder(client, s);
  if (z.size() < 2) return;
  if (!from) from = s->active;
  if (!previous) {
    // the one behind becomes active, the current one goes to the back
    auto it = std::find(z.begin(), z.end(), from);
    // With A, B, C from the top and A active, B is activated and A goes to the bottom, giving B,
    // C, A. Going backwards activates C instead and gives C, A, B. If from is last or not found,
    // the back-most child is taken.
    HWND next = (it == z.end() || it + 1 == z.end()) ? z.back() : *(it + 1);
    if (next == from) return;
    Activate(client, s, next);
    ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    Activate(client, s, z.back());
  }
}

void Destroy(HWND client, ClientState* s, HWND child) {
  if (!IsListedChild(s, child)) return;
  if (s->active == child) {
    // Read first, since Activate may restore this child when it passes the maximised state on.
    bool wasMax = ::IsZoomed(child) != FALSE;
    // the uppermost other child that can be activated
    HWND next = nullptr;
    for (HWND h = ::GetWindow(client, GW_CHILD); h && !next; h = ::GetWindow(h, GW_HWNDNEXT))
      if (h != child && CanActivate(h) && IsListedChild(s, h)) next = h;
    if (next) {
      // The successor is activated while the child still exists, so the focus, the buttons and the
      // deactivation messages are dealt with before the window goes.
      Activate(client, s, next);
      if (wasMax && !::IsZoomed(next)) ::ShowWindow(next, SW_SHOWMAXIMIZED);
    } else {
      Activate(client, s, nullptr);
    }
  }
  if (s->buttonsFor == child) RemoveButtons(s);
  // Taken off the list before DestroyWindow, so messages sent during destruction find no listed
  // child in DefMDIChildProcW and get the default handling.
  const auto at = s->children.erase(std::find(s->children.begin(), s->children.end(), child));
  // the ids stay contiguous: the children after it move down one
  for (size_t i = static_cast<size_t>(at - s->children.begin()); i < s->children.size(); ++i)
    ::SetWindowLongPtrW(s->children[i], GWLP_ID, static_cast<LONG_PTR>(s->idFirstChild + i));
  // The menu reads its ids from the windows, so it is refilled after they have been renumbered: of
  // 100, 101 and 102, losing 101 turns 102 into 101.
  FillWindowMenu(s);
  ::DestroyWindow(child);
}

// ---- arranging -------------------------------------------------------------------------------------

std::vector<HWND> Arrangeable(HWND client, ClientState* s, bool skipDisabled) {
  std::vector<HWND> out;
  for (HWND h : ZOrder(client, s))
    if (!::IsIconic(h) && (!skipDisabled || ::IsWindowEnabled(h))) out.push_back(h);
  return out;
}

void RestoreMaximized(ClientState* s) {
  // Run before arranging, as a maximised child would go on covering the others and keep its
  // buttons in the bar.
  if (s->active && ::IsZoomed(s->active)) ::ShowWindow(s->active, SW_SHOWNOACTIVATE);
}

RECT ArrangeArea(HWND client, ClientState* s) {
  RECT rc;
  ::GetClientRect(client, &rc);
  bool icons = false;
  for (HWND h : s->children) icons = icons || (::IsWindowVisible(h) && ::IsIconic(h));
  // Keeps one row free at the bottom for minimised children, but never lets the area end above its
  // top.
  if (icons) rc.bottom = std::max<LONG>(rc.top, rc.bottom - GetSystemMetrics(SM_CYMINIMIZED));
  return rc;
}

void Cascade(HWND client, ClientState* s, UINT how) {
  RestoreMaximized(s);
  std::vector<HWND> w = Arrangeable(client, s, (how & MDITILE_SKIPDISABLED) != 0);
  if (w.empty()) return;
  RECT rc = ArrangeArea(client, s);
  // One caption and one frame height, so the title bar of each window behind stays visible.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int n = static_cast<int>(w.size());
  // The windows shrink to make room for the steps, but not below three quarters. At width 1000 and
  // step 30, 3 windows get 940, while 12 would get 670 and so take 750.
  int cx = std::max<int>((rc.right - rc.left) * 3 / 4, (rc.right - rc.left) - (n - 1) * step);
  int cy = std::max<int>((rc.bottom - rc.top) * 3 / 4, (rc.bottom - rc.top) - (n - 1) * step);
  // the back-most window at the top left, the active one in front and furthest in
  for (int i = 0; i < n; ++i) {
    HWND h = w[static_cast<size_t>(n - 1 - i)];
    ::SetWindowPos(h, HWND_TOP, rc.left + i * step, rc.top + i * step, cx, cy, SWP_NOACTIVATE);
  }
}

void Tile(HWND client, ClientState* s, UINT how) {
  RestoreMaximized(s);
  std::vector<HWND> w = Arrangeable(client, s, (how & MDITILE_SKIPDISABLED) != 0);
  if (w.empty()) return;
  RECT rc = ArrangeArea(client, s);
  int n = static_cast<int>(w.size());
  int lines = 1;
  while (lines * lines < n) ++lines;
  // The loop finds the smallest square grid that holds n; up to three windows get a line each
  // instead. Five windows give 3 lines with 2 across, filled as 2, 2 and 1.
  if (n <= 3) lines = n;
  // MDITILE_HORIZONTAL: wide windows one above the other; else side by side
  bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  int across = (n + lines - 1) / lines;
  int W = rc.right - rc.left, H = rc.bottom - rc.top;
  for (int i = 0; i < n; ++i) {
    int line = i / across, pos = i % across;
    // The last line may hold fewer windows, which then share its whole length: for five windows
    // its count is 5 - 2 * 2 = 1.
    int inLine = std::min(across, n - line * across);
    RECT r;
    if (horizontal) {
      // Both edges are computed from the full size, so rounding leaves neither gaps nor overlaps:
      // a height of 100 in 3 lines splits at 0, 33, 66 and 100.
      int h0 = H * line / lines, h1 = H * (line + 1) / lines;
      int w0 = W * pos / inLine, w1 = W * (pos + 1) / inLine;
      r = RECT{rc.left + w0, rc.top + h0, rc.left + w1, rc.top + h1};
    } else {
      int w0 = W * line / lines, w1 = W * (line + 1) / lines;
      int h0 = H * pos / inLine, h1 = H * (pos + 1) / inLine;
      r = RECT{rc.left + w0, rc.top + h0, rc.left + w1, rc.top + h1};
    }
    ::SetWindowPos(w[static_cast<size_t>(i)], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOACTIVATE | SWP_NOZORDER);
  }
}

void IconArrange(HWND client, ClientState* s) {
  RECT rc;
  ::GetClientRect(client, &rc);
  int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  int x = rc.left, y = rc.bottom - cy;
  for (HWND h : s->children) {
    if (!::IsWindowVisible(h) || !::IsIconic(h)) continue;
    ::SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x += cx;
    // Rows fill from the left and grow upwards from the bottom edge. With icons 160 wide in a
    // client 500 wide, three fit, as a fourth would end at 640.
    if (x + cx > rc.right) {
      x = rc.left;
      y -= cy;
    }
  }
}

HMENU SetMenus(HWND client, ClientState* s, HMENU frameMenu, HMENU windowMenu) {
  HMENU old = s->frameMenu;
  // Remembered here because RemoveButtons clears it; the same child's buttons go into the new bar
  // further down.
  HWND maxChild = s->buttonsFor;
  if (frameMenu && frameMenu != s->frameMenu) {
    // Both clean-ups must run while the state still names the old menus, or the buttons and the
    // list would be left behind in them. A null frameMenu or windowMenu keeps the present one.
    RemoveButtons(s);
    ClearWindowMenu(s);
    s->frameMenu = frameMenu;
    ::SetMenu(FrameOf(client), frameMenu);
  }
  if (windowMenu && windowMenu != s->windowMenu) {
    ClearWindowMenu(s);
    s->windowMenu = windowMenu;
  }
  if (maxChild && ::IsWindow(maxChild) && ::IsZoomed(maxChild)) InsertButtons(client, s, maxChild);
  FillWindowMenu(s);
  ::DrawMenuBar(FrameOf(client));
  return old;
}

LRESULT CALLBACK MDIClientProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_NCCREATE has made the entry, so messages before that get the default handling
  // after the first switch.
  ClientState* s = StateOf(h);
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto* ccs = cs ? static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      std::lock_guard<std::mutex> g(g_lock);
      ClientState& st = States()[h];
      st.self = h;
      if (ccs) {
        st.windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
        st.idFirstChild = ccs->idFirstChild;
      }
      st.frameMenu = cs && cs->hwndParent ? ::GetMenu(cs->hwndParent) : nullptr;
      break;
    }
    case WM_NCDESTROY: {
      // The default handling runs before the lock is taken, and the state lasts until it is done.
      LRESULT r = ::DefWindowProcW(h, msg, wParam, lParam);
      std::lock_guard<std::mutex> g(g_lock);
      States().erase(h);
      return r;
    }
    default: break;
  }
  if (!s) return ::DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<MDICREATESTRUCTW*>(lParam);
      if (!mcs || !mcs->szClass) return 0;
      // The number of children so far gives the next id without a gap, which holds because Destroy
      // renumbers the rest.
      UINT id = s->idFirstChild + static_cast<UINT>(s->children.size());
      RECT rc;
      ::GetClientRect(h, &rc);
      int n = static_cast<int>(s->children.size()), step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      // CW_USEDEFAULT in x decides both coordinates, as it does in cx for both sizes. The offset
      // starts again after eight children, so the ninth is placed at 0, 0 like the first.
      int x = mcs->x == CW_USEDEFAULT ? (n % 8) * step : mcs->x;
      int y = mcs->x == CW_USEDEFAULT ? (n % 8) * step : mcs->y;
      int cx = mcs->cx == CW_USEDEFAULT ? (rc.right - rc.left) * 3 / 4 : mcs->cx;
      int cy = mcs->cx == CW_USEDEFAULT ? (rc.bottom - rc.top) * 3 / 4 : mcs->cy;
      DWORD style = (mcs->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU) & ~static_cast<DWORD>(WS_POPUP);
      bool visible = (style & WS_VISIBLE) != 0, maximize = (style & WS_MAXIMIZE) != 0;
      bool wasMax = s->active && ::IsZoomed(s->active);
      // Both styles are held back until the child is in the list. Before that DefMDIChildProcW
      // treats it as a plain window, and it could be neither activated nor given its buttons.
      style &= ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE);
      HWND child = ::CreateWindowExW(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, h,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                     static_cast<HINSTANCE>(mcs->hOwner), mcs);
      // Creating the child runs the application's code, which may have destroyed this client, so
      // the state is looked up again.
      s = StateOf(h);
      if (!child || !s) return 0;
      s->children.push_back(child);
      if (visible) {
        ::ShowWindow(child, (maximize || wasMax) ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
        Activate(h, s, child);
      }
      FillWindowMenu(s);
      return reinterpret_cast<LRESULT>(child);
    }
    case WM_MDIDESTROY: Destroy(h, s, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: {
      HWND c = reinterpret_cast<HWND>(wParam);
      if (IsListedChild(s, c)) {
        // A minimised child is restored first, so activating it shows its contents.
        if (::IsIconic(c)) ::ShowWindow(c, SW_RESTORE);
        Activate(h, s, c);
      }
      return 0;
    }
    case WM_MDINEXT: Next(h, s, reinterpret_cast<HWND>(wParam), lParam != 0); return 0;
    case WM_MDIMAXIMIZE: {
      HWND c = reinterpret_cast<HWND>(wParam);
      if (!IsListedChild(s, c)) return 0;
      // Activated before it is maximised, because DefMDIChildProcW inserts the buttons on WM_SIZE
      // only for the active child.
      if (s->active != c) Activate(h, s, c);
      ::ShowWindow(c, SW_SHOWMAXIMIZED);
      return 0;
    }
    case WM_MDIRESTORE: {
      HWND c = reinterpret_cast<HWND>(wParam);
      if (IsListedChild(s, c)) ::ShowWindow(c, SW_RESTORE);
      return 0;
    }
    case WM_MDIGETACTIVE:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = s->active && ::IsZoomed(s->active);
      return reinterpret_cast<LRESULT>(s->active);
    case WM_MDICASCADE: Cascade(h, s, static_cast<UINT>(wParam)); return TRUE;
    case WM_MDITILE: Tile(h, s, static_cast<UINT>(wParam)); return TRUE;
    case WM_MDIICONARRANGE: IconArrange(h, s); return 0;
    case WM_MDISETMENU:
      return reinterpret_cast<LRESULT>(SetMenus(h, s, reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam)));
    case WM_MDIREFRESHMENU: {
      if (s->active && ::IsZoomed(s->active)) InsertButtons(h, s, s->active);
      FillWindowMenu(s);
      ::DrawMenuBar(FrameOf(h));
      return reinterpret_cast<LRESULT>(s->frameMenu);
    }
    case WM_SIZE: {
      LRESULT r = ::DefWindowProcW(h, msg, wParam, lParam);
      // A maximised child has a fixed size, so it is fitted again whenever the client changes.
      if (s->active && ::IsZoomed(s->active)) {
        RECT m = MaximizedRect(h, s->active);
        ::SetWindowPos(s->active, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return r;
    }
    case WM_SETFOCUS:
      // The client doesn't keep the focus itself but hands it on to the active child.
      if (s->active && ::IsWindow(s->active)) ::SetFocus(s->active);
      return 0;
    case WM_ERASEBKGND: {
      RECT rc;
      ::GetClientRect(h, &rc);
      ::FillRect(reinterpret_cast<HDC>(wParam), &rc, ::GetSysColorBrush(COLOR_APPWORKSPACE));
      return 1;
    }
    default: break;
  }
  return ::DefWindowProcW(h, msg, wParam, lParam);
}

// The client of a child (its parent), with its state.
ClientState* ClientStateOfChild(HWND child, HWND* client) {
  *client = ClientOf(child);
  // The state is returned only for a listed child, so a child being created or destroyed gives
  // null even though its client exists.
  ClientState* s = *client ? StateOf(*client) : nullptr;
  return s && IsListedChild(s, child) ? s : nullptr;
}

}  // namespace

void QtRegisterMDIClientClass() {
  // The initialiser of a static local runs once, even with several threads, so repeated calls
  // don't register the class again.
  static const bool done = [] {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MDIClientProc;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = QT_MDICLIENT_CLASS;
    return ::RegisterClassW(&wc) != 0;
  }();
  (void)done;
}

LRESULT DefFrameProcW(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  ClientState* s = hWndMDIClient ? StateOf(hWndMDIClient) : nullptr;
  if (s) {
    switch (uMsg) {
      case WM_COMMAND: {
        UINT id = LOWORD(wParam);
        // The id less idFirstChild is the index into children: with 100 as the first id, 102
        // activates children[2]. A nonzero lParam means the command comes from a control, not from
        // a menu.
        if (lParam == 0 && id >= s->idFirstChild && id < s->idFirstChild + s->children.size()) {
          ::SendMessageW(hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(s->children[id - s->idFirstChild]), 0);
          return 0;
        }
        // the buttons and the system menu of a maximised child
        if (lParam == 0 && id >= 0xF000 && id < 0xF1F0 && s->active && ::IsZoomed(s->active)) {
          ::SendMessageW(s->active, WM_SYSCOMMAND, id, 0);
          return 0;
        }
        break;
      }
      case WM_SIZE: {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::MoveWindow(hWndMDIClient, 0, 0, rc.right, rc.bottom, TRUE);
        return 0;
      }
      case WM_SETFOCUS: ::SetFocus(hWndMDIClient); return 0;
      case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off. The
        // message names no child, and Next then starts from the active one.
        if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
          ::SendMessageW(hWndMDIClient, WM_MDINEXT, 0, (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        }
        break;
      default: break;
    }
  }
  return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

LRESULT DefMDIChildProcW(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  HWND client = nullptr;
  ClientState* s = ClientStateOfChild(hWnd, &client);
  if (!s) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_SETFOCUS:
      // Activate sets the focus after it has set active, so this check keeps the two from calling
      // each other without end.
      if (s->active != hWnd) ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
      return 0;
    case WM_CHILDACTIVATE:
      ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
      return 0;
    case WM_MOUSEACTIVATE: {
      LRESULT r = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
      // A click whose answer is not to activate leaves the active child as it is.
      if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && s->active != hWnd)
        ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
      return r;
    }
    // Closing goes through the client, which picks a successor and updates the list, the ids and
    // the menu before it destroys the window.
    case WM_CLOSE: ::SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0); return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          ::SendMessageW(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hWnd), (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        case SC_MAXIMIZE:
          ::SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWnd), 0);
          return 0;
        default: break;
      }
      break;
    case WM_GETMINMAXINFO: {
      ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      // Replaces the default values, so that maximising fills the client area and not the screen.
      RECT m = MaximizedRect(client, hWnd);
      mmi->ptMaxPosition = POINT{m.left, m.top};
      mmi->ptMaxSize = POINT{m.right - m.left, m.bottom - m.top};
      // Raised if needed, since a tracking limit below the maximised size would cut it down.
      // Limits that are already larger are kept.
      mmi->ptMaxTrackSize.x = std::max(mmi->ptMaxTrackSize.x, mmi->ptMaxSize.x);
      mmi->ptMaxTrackSize.y = std::max(mmi->ptMaxTrackSize.y, mmi->ptMaxSize.y);
      return 0;
    }
    case WM_SIZE: {
      LRESULT r = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
      // The default handling can run other code, so child and client are looked up again before
      // the state is used.
      s = ClientStateOfChild(hWnd, &client);
      if (!s) return r;
      if (wParam == SIZE_MAXIMIZED) {
        // A child maximised while it isn't active gets its buttons later, from Activate.
        if (s->active == hWnd) InsertButtons(client, s, hWnd);
      } else if (s->buttonsFor == hWnd) {
        RemoveButtons(s);
        ::DrawMenuBar(FrameOf(client));
      }
      return r;
    }
    case WM_SETTEXT: {
      LRESULT r = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
      // Refilled after the default handling, because the menu reads the title back from the
      // window.
      if ((s = ClientStateOfChild(hWnd, &client)) != nullptr) FillWindowMenu(s);
      return r;
    }
    default: break;
  }
  return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg) {
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  ClientState* s = hWndClient ? StateOf(hWndClient) : nullptr;
  if (!s || !s->active || !::IsWindowEnabled(s->active)) return FALSE;
  // Ctrl must be down and Alt up; the high bit of the key state means pressed.
  if (!(::GetKeyState(VK_CONTROL) & 0x8000) || (::GetKeyState(VK_MENU) & 0x8000)) return FALSE;
  UINT cmd;
  switch (lpMsg->wParam) {
    case VK_F4: cmd = SC_CLOSE; break;
    case VK_F6:
    // The active child gets this as WM_SYSCOMMAND, and DefMDIChildProcW turns it into WM_MDINEXT
    // for the client.
    case VK_TAB: cmd = (::GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
  }
  ::SendMessageW(s->active, WM_SYSCOMMAND, cmd, MAKELPARAM(lpMsg->wParam, 0));
  // TRUE tells the message loop that the key is used up and must not be dispatched again.
  return TRUE;
}
