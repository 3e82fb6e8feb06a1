// Pop-up menus on real windows: the "#32768" window and the hooks that see
// it, owner-drawn items, the menu loop driven by mouse and keyboard input
// (each step runs when the loop goes idle and tells its owner so), menu
// bars with Alt, the system menu, and window regions.
#include "WindowTestSupport.h"

#include "AfxWin.h"
#include "Clock.h"

#include <QGuiApplication>
#include <QWindow>

#include <filesystem>
#include <set>

using namespace wintest;

namespace {

// Steps of a menu session: each runs at one WM_ENTERIDLE of the loop with
// the deepest pop-up window; when none is left the menu is ended.
struct Script {
  // A step gets the window from WM_ENTERIDLE. Keys and clicks it injects take effect after it
  // returns, so their results are checked in the next step.
  std::vector<std::function<void(HWND)>> steps;
  // Index of the step to run next. Some tests compare it at the end to prove that the steps ran,
  // since checks inside a step that never runs would go unnoticed.
  size_t next = 0;
  std::vector<HWND> idleWindows;
  // next moves on before the step's body runs, so an idle message arriving inside a step would get
  // the following step and not the same one again. With the steps used up, EndMenu keeps a failed
  // script from leaving the loop waiting for input.
  bool Idle(HWND popup) {
    idleWindows.push_back(popup);
    if (next < steps.size()) {
      steps[next++](popup);
    } else {
      EndMenu();
    }
    return true;
  }
};

// An owner window that runs a script and records the menu messages it gets.
struct Owner {
  HWND h = nullptr;
  Script script;
  // Gets messages ahead of the script; returning true means the message is answered through the
  // last argument and goes no further.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> extra;
  // The handler is installed after CreateWindowExW returns, so messages sent during creation reach
  // neither extra nor the script. It captures this, so an Owner has to stay at one address while
  // its window can get messages.
  explicit Owner(WindowGuard& guard, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HMENU bar = nullptr) {
    h = guard(CreateWindowExW(0, TestClass(), u"Owner", style, 100, 100, 420, 300, nullptr, bar, nullptr, nullptr));
    Recorder::Get().handlers[h] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
      if (extra && extra(m, w, l, r)) return true;
      if (m == WM_ENTERIDLE && w == MSGF_MENU) {
        *r = 0;
        return script.Idle(reinterpret_cast<HWND>(l));
      }
      return false;
    };
    Pump();
  }
  // the guard outlives the owner and destroys its window after it
  ~Owner() { Recorder::Get().handlers.erase(h); }
};

// The rectangle is in screen coordinates and exists while the menu is shown, so call this from a
// step or a hook and not before tracking starts.
POINT ItemCenter(HMENU menu, UINT pos) {
  RECT r{};
  EXPECT_TRUE(GetMenuItemRect(nullptr, menu, pos, &r));
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A pixel of a pop-up at a screen point.
COLORREF PixelAt(HWND popup, POINT screen) {
  // Window coordinates start at the outer corner and not at the client area: for a pop-up at (150,
  // 150), the screen point (170, 165) is pixel (20, 15).
  RECT wr;
  GetWindowRect(popup, &wr);
  return QtGetWindowPixel(popup, screen.x - wr.left, screen.y - wr.top);
}

// Keys go to the owner and not to the pop-up, because the pop-up is shown without being activated.
// text is the character the key types, needed for mnemonics; navigation keys pass none.
void MenuKey(HWND h, UINT vk, LPCWSTR text = nullptr) {
  QtInjectKey(h, vk, TRUE, text);
  QtInjectKey(h, vk, FALSE, text);
}

void MoveTo(HWND popup, POINT p) { QtInjectMouse(popup, WM_MOUSEMOVE, p); }
// The move comes first so that the pointer is over the item before the button goes down, as with a
// real mouse.
void ClickAt(HWND popup, POINT p) {
  QtInjectMouse(popup, WM_MOUSEMOVE, p);
  QtInjectMouse(popup, WM_LBUTTONDOWN, p);
  QtInjectMouse(popup, WM_LBUTTONUP, p);
}

// EnumThreadWindows takes a plain function pointer, so the lambda can't capture n and gets its
// address through the LPARAM. Returning TRUE keeps the enumeration going to the end.
int VisibleMenuWindows() {
  int n = 0;
  EnumThreadWindows(GetCurrentThreadId(),
                    [](HWND w, LPARAM p) -> BOOL {
                      WCHAR cls[16];
                      GetClassNameW(w, cls, 16);
                      if (std::u16string(cls) == u"#32768" && IsWindowVisible(w)) ++*reinterpret_cast<int*>(p);
                      return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&n));
  return n;
}

// What the hook and the subclass saw.
struct Seen {
  std::vector<HWND> created;
  std::vector<UINT> callWndProc;  // messages to "#32768" windows seen by WH_CALLWNDPROC
  // The window procedure that each subclassed pop-up had before, needed by SubProc to pass
  // messages on.
  std::map<HWND, WNDPROC> old;
  std::vector<UINT> subclass;
  HHOOK cbt = nullptr, cwp = nullptr;
};
// Hook and window procedures get no context argument, so they reach the test's record through this
// pointer. It must be set before the hooks are installed and may be cleared once they are removed
// and the subclassed windows are gone.
Seen* g_seen = nullptr;

// Logs the message and hands it to the original procedure, so the pop-up behaves as it would
// without the subclass.
LRESULT CALLBACK SubProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_seen->subclass.push_back(m);
  return CallWindowProcW(g_seen->old[h], h, m, w, l);
}

bool IsMenuWindow(HWND h) {
  WCHAR cls[16] = {};
  GetClassNameW(h, cls, 16);
  return std::u16string(cls) == u"#32768";
}

// HCBT_CREATEWND comes before the window has had WM_CREATE, so a subclass put in place here also
// sees the messages of the creation itself.
LRESULT CALLBACK CbtProc(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND) {
    HWND h = reinterpret_cast<HWND>(w);
    auto* cs = reinterpret_cast<CBT_CREATEWND*>(l)->lpcs;
    // The class may be given as an atom instead of a string; reading an atom as a pointer would
    // crash, so that case is ruled out first.
    if (!IS_INTRESOURCE(cs->lpszClass) && std::u16string(cs->lpszClass) == u"#32768") {
      g_seen->created.push_back(h);
      g_seen->old[h] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubProc)));
    }
  }
  return CallNextHookEx(g_seen->cbt, code, w, l);
}

LRESULT CALLBACK CallWndProc(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  // l is a CWPSTRUCT when the code is HC_ACTION, so the code is tested before anything is read
  // through the pointer.
  if (code == HC_ACTION && IsMenuWindow(cwp->hwnd)) g_seen->callWndProc.push_back(cwp->message);
  return CallNextHookEx(g_seen->cwp, code, w, l);
}

bool Has(const std::vector<UINT>& v, UINT m) { return std::find(v.begin(), v.end(), m) != v.end(); }

// Positions 0 and 1 are the commands 101 and 102, and position 2 is the Chart pop-up with 201 and
// 202. Tests rely on these numbers. The caller destroys the menu, and the sub-menu goes with it.
HMENU SampleMenu() {
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 101, u"&Buy\tF1");
  AppendMenuW(m, MF_STRING, 102, u"&Sell");
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 201, u"Day &bars");
  AppendMenuW(sub, MF_STRING, 202, u"&Minute bars");
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Chart");
  return m;
}

}  // namespace

// The hook subclasses the pop-up as it is created, one step looks at the live window and presses
// Escape, and the logs are examined after the loop has ended.
TEST(MenuWindow, HooksSeeThePopupWindowAndASubclassPaintsAndPrintsIt) {
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = SampleMenu();
  Seen seen;
  // Has to come before the hooks, which use the pointer without testing it.
  g_seen = &seen;
  seen.cbt = SetWindowsHookExW(WH_CBT, &CbtProc, nullptr, GetCurrentThreadId());
  seen.cwp = SetWindowsHookExW(WH_CALLWNDPROC, &CallWndProc, nullptr, GetCurrentThreadId());
  HWND seenPopup = nullptr;
  // The captures by reference hold because TrackPopupMenu doesn't return until the loop is over,
  // so the step runs while the locals are alive.
  owner.script.steps = {[&](HWND popup) {
    seenPopup = popup;
    EXPECT_TRUE(IsMenuWindow(popup));
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), menu);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner.h);
    EXPECT_EQ(GetParent(popup), owner.h);  // an owned pop-up
    EXPECT_EQ(GetActiveWindow(), owner.h);  // shown without activation
    EXPECT_TRUE(GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowVisible(popup));
    MenuKey(owner.h, VK_ESCAPE);
  }};
  // With TPM_RETURNCMD the result is the chosen id, so zero means that Escape closed the menu
  // without a choice.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr), 0);
  UnhookWindowsHookEx(seen.cbt);
  UnhookWindowsHookEx(seen.cwp);
  g_seen = nullptr;
  ASSERT_EQ(seen.created.size(), 1u);
  EXPECT_EQ(seen.created[0], seenPopup);
  EXPECT_FALSE(IsWindow(seenPopup));
  // The list covers sizing, showing, painting and printing. A missing one would mean that the
  // pop-up does this work without going through its window procedure, out of a subclass's reach.
  for (UINT m : {static_cast<UINT>(WM_NCCALCSIZE), static_cast<UINT>(WM_NCPAINT), static_cast<UINT>(WM_PRINT),
                 static_cast<UINT>(WM_PRINTCLIENT), static_cast<UINT>(WM_ERASEBKGND), static_cast<UINT>(WM_PAINT),
                 static_cast<UINT>(MN_SIZEWINDOW), static_cast<UINT>(WM_SHOWWINDOW)})
    EXPECT_TRUE(Has(seen.subclass, m)) << std::hex << m;
  EXPECT_TRUE(Has(seen.callWndProc, WM_CREATE));
  EXPECT_TRUE(Has(seen.callWndProc, MN_SIZEWINDOW));
  // the owner heard the whole session in order
  std::vector<UINT> order;
  // The log is reduced to the five session messages and compared as a whole, so a repeated,
  // missing or misplaced one fails the test.
  for (const auto& m : Recorder::Get().log)
    if (m.hwnd == owner.h && (m.message == WM_ENTERMENULOOP || m.message == WM_INITMENU ||
                              m.message == WM_INITMENUPOPUP || m.message == WM_UNINITMENUPOPUP ||
                              m.message == WM_EXITMENULOOP))
      order.push_back(m.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                                      WM_EXITMENULOOP}));
  // TRUE marks a loop started by TrackPopupMenu; the menu bar test expects FALSE at the same
  // place.
  EXPECT_EQ(Recorder::Get().Of(owner.h, WM_ENTERMENULOOP)[0].wParam, static_cast<WPARAM>(TRUE));
  DestroyMenu(menu);
}

namespace {

// Clicks the second item of the open pop-up the first time the menu loop
// offers a message to the message filter (so it works without WM_ENTERIDLE).
HMENU g_filterMenu = nullptr;
HHOOK g_filterHook = nullptr;
// Set back to zero before each tracking call. It is raised for menu messages alone, and just the
// first of them causes the click.
int g_filterCalls = 0;
// The count goes up before the click is injected, so the messages that the click itself brings
// through this filter don't cause another one. The hook isn't told which window is the pop-up, so
// it looks for it by class.
LRESULT CALLBACK ClickingFilter(int code, WPARAM w, LPARAM l) {
  if (code == MSGF_MENU && g_filterCalls++ == 0) {
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(),
                      [](HWND wnd, LPARAM p) -> BOOL {
                        if (IsMenuWindow(wnd)) *reinterpret_cast<HWND*>(p) = wnd;
                        return TRUE;
                      },
                      reinterpret_cast<LPARAM>(&popup));
    if (popup) ClickAt(popup, ItemCenter(g_filterMenu, 1));
  }
  return CallNextHookEx(g_filterHook, code, w, l);
}

}  // namespace

TEST(MenuWindow, ReturnCmdGivesTheIdAndOtherwiseAWmCommandIsPosted) {
  // One way of calling TrackPopupMenu: the flags, the value it should return, and how many
  // WM_COMMAND messages the owner should get.
  struct Case {
    UINT flags;
    BOOL result;
    int commands;
  };
  // Clicking Sell returns 102 with TPM_RETURNCMD and sends no command. Without it the result is
  // just TRUE, and 102 arrives as a command. TPM_NONOTIFY keeps the result and silences the
  // owner's messages.
  for (const Case& c : {Case{TPM_RETURNCMD, 102, 0}, Case{0, TRUE, 1}, Case{TPM_RETURNCMD | TPM_NONOTIFY, 102, 0}}) {
    SCOPED_TRACE(c.flags);
    WindowGuard guard;
    Owner owner(guard);
    HMENU menu = SampleMenu();
    g_filterMenu = menu;
    g_filterCalls = 0;
    g_filterHook = SetWindowsHookExW(WH_MSGFILTER, &ClickingFilter, nullptr, GetCurrentThreadId());
    EXPECT_EQ(TrackPopupMenu(menu, c.flags, 150, 150, 0, owner.h, nullptr), c.result);
    UnhookWindowsHookEx(g_filterHook);
    // The command is posted and not sent, so it waits in the queue until the messages are pumped;
    // counting before this would find none.
    Pump();
    auto cmds = Recorder::Get().Of(owner.h, WM_COMMAND);
    ASSERT_EQ(static_cast<int>(cmds.size()), c.commands);
    if (c.commands) {
      EXPECT_EQ(cmds[0].wParam, MAKEWPARAM(102, 0));
    }
    if (c.flags & TPM_NONOTIFY) {
      for (UINT m : {WM_INITMENUPOPUP, WM_MENUSELECT, WM_ENTERIDLE, WM_ENTERMENULOOP})
        EXPECT_EQ(Recorder::Get().Count(owner.h, m), 0) << m;
    } else {
      auto sel = Recorder::Get().Of(owner.h, WM_MENUSELECT);
      ASSERT_FALSE(sel.empty());
      // The click moves the pointer onto Sell before anything else is selected, so the first
      // selection is 102 and carries the mouse flag.
      EXPECT_EQ(LOWORD(sel.front().wParam), 102);
      EXPECT_TRUE(HIWORD(sel.front().wParam) & MF_MOUSESELECT);
      EXPECT_EQ(sel.back().wParam, MAKEWPARAM(0, 0xFFFF));  // the menu closed
    }
    DestroyMenu(menu);
  }
}

// Two sessions on one menu: the first goes down into the sub-menu and chooses there, the second
// leaves it level by level with Escape.
TEST(MenuWindow, KeyboardMovesIntoASubMenuAndEscapeClosesOneLevel) {
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = SampleMenu();
  HMENU sub = GetSubMenu(menu, 2);
  // Down Down Down (Chart), Right (opens it on its first item), Down, Enter
  owner.script.steps = {[&](HWND) {
                          MenuKey(owner.h, VK_DOWN);
                          MenuKey(owner.h, VK_DOWN);
                          MenuKey(owner.h, VK_DOWN);
                        },
                        [&](HWND) {
                          EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_HILITE);
                          MenuKey(owner.h, VK_RIGHT);
                        },
                        [&](HWND popup) {
                          EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), sub);
                          EXPECT_TRUE(GetMenuState(sub, 0, MF_BYPOSITION) & MF_HILITE);
                          MenuKey(owner.h, VK_DOWN);
                          MenuKey(owner.h, VK_RETURN);
                        }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr), 202);
  // One message comes for the root and one for the sub-menu, in the order they open, so index 1 is
  // the sub-menu's.
  auto init = Recorder::Get().Of(owner.h, WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(reinterpret_cast<HMENU>(init[1].wParam), sub);
  EXPECT_EQ(LOWORD(init[1].lParam), 2);  // its position in the parent
  EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & MF_HILITE, 0u);  // selections are cleared after the loop
  EXPECT_EQ(VisibleMenuWindows(), 0);

  // Escape in the sub-menu closes it alone; the second ends the loop
  Recorder::Get().Clear();
  // A new Script also resets next and the recorded windows. It is replaced between sessions and
  // not from inside a step, where the running function would be destroyed under itself.
  owner.script = Script{};
  owner.script.steps = {[&](HWND) {
                          MenuKey(owner.h, VK_UP);  // wraps to the last item
                          MenuKey(owner.h, VK_RIGHT);
                        },
                        [&](HWND popup) {
                          EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), sub);
                          EXPECT_EQ(VisibleMenuWindows(), 2);
                          MenuKey(owner.h, VK_ESCAPE);
                        },
                        [&](HWND popup) {
                          EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), menu);
                          EXPECT_EQ(VisibleMenuWindows(), 1);
                          MenuKey(owner.h, VK_ESCAPE);
                        }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr), 0);
  // Three steps for two Escapes: had the first Escape closed both levels, the last step would not
  // have run and this would be 2.
  EXPECT_EQ(owner.script.next, 3u);
  EXPECT_EQ(Recorder::Get().Count(owner.h, WM_UNINITMENUPOPUP), 2);
  DestroyMenu(menu);
}

// The first two items have no text, so the menu can't find a mnemonic for them and has to ask the
// owner; the third has one in its text.
TEST(MenuWindow, MnemonicsChooseTextItemsAndWmMenuCharAnswersForOwnerDrawnOnes) {
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = CreatePopupMenu();
  // With MF_OWNERDRAW the last parameter is a value for the owner, handed back in the measure and
  // draw messages, and is not a string.
  AppendMenuW(menu, MF_OWNERDRAW, 301, reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0xA1)));
  AppendMenuW(menu, MF_OWNERDRAW, 302, reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0xA2)));
  AppendMenuW(menu, MF_STRING, 303, u"E&xport");
  std::vector<std::pair<UINT, UINT>> menuChars;
  owner.extra = [&](UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      mis->itemWidth = 100;
      mis->itemHeight = 20;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      *r = TRUE;
      return true;
    }
    // The low word of w is the typed character and the high word the kind of menu. The answer
    // packs a position and an action: for 'q' position 1 with MNC_EXECUTE, which chooses item 302;
    // anything else is ignored.
    if (m == WM_MENUCHAR) {
      menuChars.emplace_back(LOWORD(w), HIWORD(w));
      EXPECT_EQ(reinterpret_cast<HMENU>(l), menu);
      // the owner knows its owner-drawn items: 'q' is the second one
      *r = LOWORD(w) == u'q' ? MAKELRESULT(1, MNC_EXECUTE) : MAKELRESULT(0, MNC_IGNORE);
      return true;
    }
    return false;
  };
  owner.script.steps = {[&](HWND) { MenuKey(owner.h, 'Q', u"q"); }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr), 302);
  ASSERT_EQ(menuChars.size(), 1u);
  EXPECT_EQ(menuChars[0].first, static_cast<UINT>(u'q'));
  EXPECT_TRUE(menuChars[0].second & MF_POPUP);

  // a text item's own mnemonic needs no help
  menuChars.clear();
  owner.script = Script{};
  owner.script.steps = {[&](HWND) { MenuKey(owner.h, 'X', u"x"); }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr), 303);
  EXPECT_TRUE(menuChars.empty());
  DestroyMenu(menu);
}

// The owner paints selected items red and the rest green, so pixels read from the pop-up show
// which state an item was drawn in and whether the paint stayed inside it.
TEST(MenuWindow, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwnerInsideTheirItem) {
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = CreatePopupMenu();
  // The item data serves as a name tag: the handler records it, and the checks after the loop tell
  // the items apart by it.
  AppendMenuW(menu, MF_OWNERDRAW, 401, reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0x1111)));
  AppendMenuW(menu, MF_OWNERDRAW | MF_CHECKED, 402, reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0x2222)));
  AppendMenuW(menu, MF_OWNERDRAW | MF_GRAYED, 403, reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0x3333)));
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 411, u"Inner");
  // An owner-drawn pop-up uses both parameters: the id holds the sub-menu's handle, and the text
  // holds the item data.
  AppendMenuW(menu, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
              reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0x4444)));
  // A set, because the test asks that the four items be measured and not how often or in which
  // order.
  std::set<ULONG_PTR> measured;
  struct Drawn {
    ULONG_PTR data;
    UINT state;
    RECT rc;
  };
  std::vector<Drawn> drawn;
  owner.extra = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_MENU));
      measured.insert(mis->itemData);
      mis->itemWidth = 140;
      mis->itemHeight = 26;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_MENU));
      EXPECT_EQ(reinterpret_cast<HMENU>(dis->hwndItem), menu);
      // The values are copied because the structure is valid just while the message is being
      // handled.
      drawn.push_back(Drawn{dis->itemData, dis->itemState, dis->rcItem});
      // the menu font is selected for the owner
      LOGFONTW lf{};
      // The font is read back from the DC and compared by height and face with the menu font of
      // the system metrics, so an owner may draw text without selecting a font.
      GetObjectW(GetCurrentObject(dis->hDC, OBJ_FONT), sizeof lf, &lf);
      NONCLIENTMETRICSW ncm{};
      ncm.cbSize = sizeof ncm;
      SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
      EXPECT_EQ(lf.lfHeight, ncm.lfMenuFont.lfHeight);
      EXPECT_EQ(std::u16string(lf.lfFaceName), std::u16string(ncm.lfMenuFont.lfFaceName));
      // paints far beyond its item: the DC keeps it inside
      RECT huge{-1000, -1000, 4000, 4000};
      // Created and deleted for each draw. FillRect takes the brush as an argument and it is never
      // selected into the DC, so it can be deleted right after.
      HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(200, 0, 0) : RGB(0, 160, 0));
      FillRect(dis->hDC, &huge, b);
      DeleteObject(b);
      *r = TRUE;
      return true;
    }
    return false;
  };
  owner.script.steps = {[&](HWND popup) {
                          // Drops the drawing done while the menu opened, so that the list
                          // examined at the end starts with the mouse move.
                          drawn.clear();
                          MoveTo(popup, ItemCenter(menu, 1));
                        },
                        [&](HWND popup) {
                          EXPECT_EQ(PixelAt(popup, ItemCenter(menu, 1)), RGB(200, 0, 0));
                          // The neighbours are the proof of the clipping: item 1 painted a huge
                          // red rectangle, and items 0 and 2 still have to be green.
                          EXPECT_EQ(PixelAt(popup, ItemCenter(menu, 0)), RGB(0, 160, 0));
                          EXPECT_EQ(PixelAt(popup, ItemCenter(menu, 2)), RGB(0, 160, 0));
                          // the system adds the sub-menu arrow, light on the dark green
                          RECT r{};
                          GetMenuItemRect(nullptr, menu, 3, &r);
                          EXPECT_EQ(PixelAt(popup, POINT{r.right - 10, (r.top + r.bottom) / 2}),
                                    GetSysColor(COLOR_HIGHLIGHTTEXT));
                          // Tells which menu the owner is tracking: this one inside the loop, and
                          // null once TrackPopupMenu has returned.
                          EXPECT_EQ(QtTrackingMenu(owner.h), menu);
                          MenuKey(owner.h, VK_ESCAPE);
                        }};
  TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr);
  EXPECT_EQ(QtTrackingMenu(owner.h), nullptr);
  EXPECT_EQ(measured, (std::set<ULONG_PTR>{0x1111, 0x2222, 0x3333, 0x4444}));
  // The loop below would pass on an empty list, so this flag makes sure that a selected draw of
  // the second item really was recorded.
  bool selectedDraw = false;
  for (const Drawn& d : drawn) {
    EXPECT_TRUE(d.data == 0x2222 || !(d.state & ODS_SELECTED));
    // The menu may make an item wider than the 140 asked for, but the height of 26 has to come
    // back exactly.
    EXPECT_GE(d.rc.right - d.rc.left, 140);
    EXPECT_EQ(d.rc.bottom - d.rc.top, 26);
    if (d.data == 0x2222 && (d.state & ODS_SELECTED)) {
      selectedDraw = true;
      EXPECT_TRUE(d.state & ODS_CHECKED);
      EXPECT_TRUE(d.state & ODS_NOACCEL);  // opened and moved by the mouse
    }
    if (d.data == 0x3333) {
      EXPECT_TRUE(d.state & ODS_GRAYED);
    }
  }
  EXPECT_TRUE(selectedDraw);
  DestroyMenu(menu);
}

// The delay runs on the test clock, so the test moves time forward itself and doesn't wait. If the
// sub-menu never opened, the steps would run out, EndMenu would close the loop and the result
// would be 0 and not 201.
TEST(MenuWindow, HoverOpensASubMenuAfterTheDelayOnTheClock) {
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = SampleMenu();
  HMENU sub = GetSubMenu(menu, 2);
  owner.script.steps = {[&](HWND popup) { MoveTo(popup, ItemCenter(menu, 2)); },
                        [&](HWND) {
                          EXPECT_EQ(VisibleMenuWindows(), 1);  // not before the delay
                          // Moving the clock makes the timer due, but its message still has to go
                          // through the loop, so the next idle message may come before the
                          // sub-menu is there.
                          qtclock::Advance(1000);
                        },
                        [&](HWND popup) {
                          if (VisibleMenuWindows() < 2) return;  // the timer's message is still on its way
                          EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), sub);
                          ClickAt(popup, ItemCenter(sub, 0));
                        }};
  // the third step may need another idle turn while the timer comes
  owner.script.steps.push_back(owner.script.steps[2]);
  owner.script.steps.push_back(owner.script.steps[2]);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr), 201);
  DestroyMenu(menu);
}

// The three turns end the loop by destroying the owner (0), by WM_CANCELMODE (1) and by EndMenu
// (2). They share the checks afterwards, except that the owner is gone in the first.
TEST(MenuWindow, TheLoopEndsWhenItsOwnerIsDestroyedOrCancelled) {
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    WindowGuard guard;
    Owner owner(guard);
    HMENU menu = SampleMenu();
    HWND popup = nullptr;
    owner.script.steps = {[&](HWND p) {
      popup = p;
      if (how == 0) DestroyWindow(owner.h);
      else if (how == 1) SendMessageW(owner.h, WM_CANCELMODE, 0, 0);
      else EndMenu();
    }};
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr), 0);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(IsWindow(owner.h), how != 0);
    // The loop must not leave the mouse captured, whichever way it ended. The menu itself survives
    // in all three cases because tracking doesn't take it over, so the test destroys it.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(IsMenu(menu));
    DestroyMenu(menu);
  }
  // a menu loop refuses a second one on its thread
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = SampleMenu();
  owner.script.steps = {[&](HWND) {
    // This runs inside the first loop, which is still active. The refused call leaves that loop as
    // it is, so EndMenu is needed to finish it.
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner.h, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
    EndMenu();
  }};
  TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr);
  // The made-up handle was never given out by a menu call, so the function fails at once and no
  // loop starts.
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x4321)), 0, 0, 0, 0, owner.h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  DestroyMenu(menu);
}

TEST(MenuWindow, PopupsStayInsideTheWorkAreaAndCascadeToTheLeftAtItsEdge) {
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = SampleMenu();
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT root{}, child{};
  // Up wraps round to the last item, Chart, and Right opens its sub-menu. That gives two pop-ups
  // to place at the edge of the screen.
  owner.script.steps = {[&](HWND) {
                          MenuKey(owner.h, VK_UP);
                          MenuKey(owner.h, VK_RIGHT);
                        },
                        [&](HWND popup) {
                          GetWindowRect(popup, &child);
                          GetWindowRect(GetWindow(popup, GW_HWNDNEXT) ? GetWindow(popup, GW_HWNDNEXT) : popup, &root);
                          // One Escape for each open level: the first closes the sub-menu, the
                          // second ends the loop.
                          MenuKey(owner.h, VK_ESCAPE);
                          MenuKey(owner.h, VK_ESCAPE);
                        }};
  // asked for at the bottom-right corner: flipped up and left of the point
  TrackPopupMenu(menu, TPM_RETURNCMD, work.right - 5, work.bottom - 5, 0, owner.h, nullptr);
  EXPECT_LE(child.right, work.right);
  EXPECT_LE(child.bottom, work.bottom);
  EXPECT_GE(child.left, work.left);
  RECT menuRect{};
  // the root pop-up opened left of and above the point
  EXPECT_TRUE(owner.script.idleWindows.size() >= 2);
  // menuRect starts out as zeros and has to stay so: an item has a screen position just while its
  // pop-up is open.
  GetMenuItemRect(nullptr, menu, 0, &menuRect);  // closed now: no rectangle
  EXPECT_EQ(menuRect.right, 0);
  // With a work area 1920 wide the point is at 1915, and the sub-menu has to start left of 1895.
  // One that was merely squeezed against the right edge would have to be very narrow to fail this.
  EXPECT_LT(child.left, work.right - 5 - 20);  // the sub-menu went to the left
  DestroyMenu(menu);

  // TPM_RIGHTALIGN | TPM_BOTTOMALIGN put the corner at the point
  HMENU m2 = SampleMenu();
  // A second owner under the same guard, which was created before both and so outlives them.
  Owner o2(guard);
  RECT r2{};
  o2.script.steps = {[&](HWND popup) {
    GetWindowRect(popup, &r2);
    EndMenu();
  }};
  TrackPopupMenu(m2, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 400, 400, 0, o2.h, nullptr);
  EXPECT_EQ(r2.right, 400);
  EXPECT_EQ(r2.bottom, 400);
  DestroyMenu(m2);
}

namespace {

// A menu object that measures and draws its own items (as derived menus do).
class CQuoteMenu : public CMenu {
 public:
  std::vector<ULONG_PTR> measured, drawn;
  // Called by way of the owner window, which gets WM_MEASUREITEM and looks up the CMenu object for
  // the menu's handle. This works because CreatePopupMenu attached the handle to this very object.
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    measured.push_back(mis->itemData);
    mis->itemWidth = 90;
    mis->itemHeight = 22;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    drawn.push_back(dis->itemData);
    FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_MENU));
  }
};

// An owner that relies on its message map and base class. It updates the commands when a pop-up is
// about to open and ends the loop at the first idle message, so the test needs no input.
class CMenuOwnerWnd : public CWnd {
 public:
  // Has to be set before tracking starts, since OnEnterIdle uses it without a test.
  CMenu* tracked = nullptr;
  UINT grayedAtOpen = 0;
  void OnQuote() {}
  // Runs before the pop-up is shown, so the items appear in their updated state. The window itself
  // is the target, so its message map decides which commands count as handled.
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    AfxUpdateMenuPopupUI(this, pPopupMenu, bSysMenu, TRUE);
  }
  // Dialogs send the same message with another reason, which is ignored. The state of 702 is noted
  // here, while the menu is open, and compared after the loop.
  void OnEnterIdle(UINT nWhy, CWnd* pWho) {
    if (nWhy != MSGF_MENU) return;
    grayedAtOpen = tracked->GetMenuState(702, MF_BYCOMMAND) & MF_GRAYED;
    ::EndMenu();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwnerWnd, CWnd)
  ON_WM_INITMENUPOPUP()
  ON_WM_ENTERIDLE()
  ON_COMMAND(701, OnQuote)
END_MESSAGE_MAP()

}  // namespace

// 701 has a command handler and 702 has none, so the automatic update grays 702 and leaves 701
// enabled.
TEST(MenuWindow, TheOwnersClassRoutesOwnerDrawToTheMenuObjectAndUpdatesCommands) {
  CMenuOwnerWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), u"Quotes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                           nullptr, nullptr));
  CQuoteMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_OWNERDRAW, 701, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(0xBEEF)));
  menu.AppendMenu(MF_STRING, 702, u"No handler");
  wnd.tracked = &menu;
  menu.TrackPopupMenu(TPM_RETURNCMD, 150, 150, &wnd);
  // The whole list is compared, so the item must be measured exactly once, with its own data; the
  // plain text item must not show up in it.
  EXPECT_EQ(menu.measured, (std::vector<ULONG_PTR>{0xBEEF}));
  ASSERT_FALSE(menu.drawn.empty());
  EXPECT_EQ(menu.drawn[0], 0xBEEFu);
  EXPECT_TRUE(wnd.grayedAtOpen);
  EXPECT_EQ(menu.GetMenuState(701, MF_BYCOMMAND) & MF_GRAYED, 0u);
  wnd.DestroyWindow();
}

// One window goes through the life of a menu bar: its layout, opening by Alt, by mnemonic and by
// click, taking the bar off, and finally its destruction along with the window.
TEST(MenuWindow, MenuBarTakesRoomUnderTheCaptionAndAltOpensIt) {
  WindowGuard guard;
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 801, u"&New page");
  AppendMenuW(file, MF_STRING, 802, u"E&xit");
  HMENU view = CreatePopupMenu();
  AppendMenuW(view, MF_STRING, 811, u"&Quotes");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), u"&View");
  // Help has no drop-down. It is a plain command at position 2, pushed to the right end of the
  // bar.
  AppendMenuW(bar, MF_STRING | MF_RIGHTJUSTIFY, 820, u"&Help");
  // The bar is handed over at creation and belongs to the window from then on, which is why the
  // test never calls DestroyMenu for it.
  Owner owner(guard, WS_OVERLAPPEDWINDOW | WS_VISIBLE, bar);
  EXPECT_EQ(GetMenu(owner.h), bar);

  // the client area is what AdjustWindowRect leaves with one bar row
  RECT client, adjusted{0, 0, 0, 0};
  GetClientRect(owner.h, &client);
  // Starting from the real client size, AdjustWindowRect gives the outer size it would expect. The
  // real window is one pixel higher, because the line below the bar isn't part of that
  // calculation.
  adjusted.right = client.right;
  adjusted.bottom = client.bottom;
  AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, TRUE);
  RECT wr;
  GetWindowRect(owner.h, &wr);
  EXPECT_EQ(adjusted.bottom - adjusted.top + 1, wr.bottom - wr.top);  // the bar's bottom line
  RECT fileRect, helpRect;
  ASSERT_TRUE(GetMenuItemRect(owner.h, bar, 0, &fileRect));
  ASSERT_TRUE(GetMenuItemRect(owner.h, bar, 2, &helpRect));
  POINT c{0, 0};
  ClientToScreen(owner.h, &c);
  // Item rectangles are in screen coordinates, so the client origin is converted first. The bar
  // has to end at or above it and start below the caption.
  EXPECT_LT(fileRect.bottom, c.y + 1);
  EXPECT_GT(fileRect.top, wr.top + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_GT(helpRect.left, (wr.left + wr.right) / 2);  // right-justified
  POINT inFile{(fileRect.left + fileRect.right) / 2, (fileRect.top + fileRect.bottom) / 2};
  EXPECT_EQ(SendMessageW(owner.h, WM_NCHITTEST, 0, MAKELPARAM(inFile.x, inFile.y)), HTMENU);
  EXPECT_EQ(MenuItemFromPoint(owner.h, bar, inFile), 0);

  // Alt alone: the first item hot; Down opens it; Enter chooses
  owner.script.steps = {[&](HWND popup) {
                          EXPECT_EQ(popup, nullptr);
                          EXPECT_TRUE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE);
                          MenuKey(owner.h, VK_RIGHT);
                          MenuKey(owner.h, VK_DOWN);
                        },
                        [&](HWND popup) {
                          EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), view);
                          RECT pr;
                          GetWindowRect(popup, &pr);
                          RECT viewRect;
                          GetMenuItemRect(owner.h, bar, 1, &viewRect);
                          EXPECT_EQ(pr.left, viewRect.left);
                          EXPECT_EQ(pr.top, viewRect.bottom);  // dropped under its item
                          // A drop-down opened from the keyboard has its first item selected, so
                          // Enter chooses Quotes, 811.
                          MenuKey(owner.h, VK_RETURN);
                        }};
  // Alt pressed and released with no key between enters the bar. In the next part Alt is held
  // while the letter is typed, which is why its press and release are injected separately there.
  MenuKey(owner.h, VK_MENU);
  Pump();
  EXPECT_EQ(owner.script.next, 2u);
  auto cmds = Recorder::Get().Of(owner.h, WM_COMMAND);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(LOWORD(cmds[0].wParam), 811);
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE, 0u);
  EXPECT_EQ(Recorder::Get().Of(owner.h, WM_ENTERMENULOOP)[0].wParam, static_cast<WPARAM>(FALSE));

  // Alt+X on the bar: the mnemonic of File's item needs File open; Alt+F opens File
  Recorder::Get().Clear();
  owner.script = Script{};
  // Alt+F has opened File, so a plain x now finds the mnemonic of Exit, 802.
  owner.script.steps = {[&](HWND popup) {
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), file);
    MenuKey(owner.h, 'X', u"x");
  }};
  QtInjectKey(owner.h, VK_MENU, TRUE);
  MenuKey(owner.h, 'F', u"f");
  QtInjectKey(owner.h, VK_MENU, FALSE);
  Pump();
  cmds = Recorder::Get().Of(owner.h, WM_COMMAND);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(LOWORD(cmds[0].wParam), 802);

  // a click on the bar opens the item's drop-down
  Recorder::Get().Clear();
  owner.script = Script{};
  owner.script.steps = {[&](HWND popup) {
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), file);
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION) & MF_HILITE, 0u);  // nothing selected by a click
    ClickAt(popup, ItemCenter(file, 0));
  }};
  // Click takes client coordinates and the bar lies above the client area, so y is negative: a
  // point 10 pixels above the client origin becomes -10.
  Click(owner.h, inFile.x - c.x, inFile.y - c.y);
  Pump();
  cmds = Recorder::Get().Of(owner.h, WM_COMMAND);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(LOWORD(cmds[0].wParam), 801);

  // SetMenu(NULL) gives the room back
  RECT before;
  GetClientRect(owner.h, &before);
  ASSERT_TRUE(SetMenu(owner.h, nullptr));
  RECT after;
  GetClientRect(owner.h, &after);
  // The client area gains the bar's row and the one-pixel line under it, the same extra pixel as
  // in the comparison with AdjustWindowRect.
  EXPECT_EQ(after.bottom - before.bottom, GetSystemMetrics(SM_CYMENU) + 1);
  // a window's menu bar is destroyed with it, a menu it let go of is not
  ASSERT_TRUE(SetMenu(owner.h, bar));
  HMENU spare = CreateMenu();
  HWND other = CreateWindowExW(0, TestClass(), u"x", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, spare, nullptr, nullptr);
  SetMenu(other, nullptr);
  DestroyWindow(other);
  EXPECT_TRUE(IsMenu(spare));
  DestroyMenu(spare);
  DestroyWindow(owner.h);
  EXPECT_FALSE(IsMenu(bar));
  // view hangs below bar, so its end shows that the window destroys the whole tree and not just
  // the top menu.
  EXPECT_FALSE(IsMenu(view));
}

TEST(MenuWindow, AnOwnerDrawnBarItemGetsTheMarginsOfATextItem) {
  WindowGuard guard;
  // the owner measures the caption alone, as a text item's caption is measured
  HDC dc = CreateCompatibleDC(nullptr);
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  HFONT font = CreateFontIndirectW(&ncm.lfMenuFont);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE caption{};
  // The width of "Window" in the menu font, without any margin. The owner reports this bare
  // number, so what the bar item has beyond it was added by the menu.
  GetTextExtentPoint32W(dc, u"Window", 6, &caption);
  // The font has to be out of the DC before it is deleted, because a selected object must not be
  // deleted; the DC goes last.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 901, u"Window");
  AppendMenuW(bar, MF_OWNERDRAW, 902, reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0x5151)));
  // Created without the bar on purpose: the bar's items are measured when it is set, and the
  // handler that answers has to be in place by then.
  Owner owner(guard);
  owner.extra = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_MEASUREITEM) return false;
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    mis->itemWidth = static_cast<UINT>(caption.cx);
    *r = TRUE;
    return true;
  };
  ASSERT_TRUE(SetMenu(owner.h, bar));
  RECT text{}, drawn{};
  ASSERT_TRUE(GetMenuItemRect(owner.h, bar, 0, &text));
  ASSERT_TRUE(GetMenuItemRect(owner.h, bar, 1, &drawn));
  // Equal widths alone could also mean that neither item has a margin, so the next line asks for
  // more than the bare caption.
  EXPECT_EQ(drawn.right - drawn.left, text.right - text.left);
  EXPECT_GT(drawn.right - drawn.left, caption.cx);
}

// The owner takes the system command itself, so the window isn't really minimised and the command
// can be compared by value.
TEST(MenuWindow, AltSpaceOpensTheSystemMenuAndItsCommandIsASysCommand) {
  WindowGuard guard;
  Owner owner(guard);
  std::vector<WPARAM> sysCommands;
  owner.extra = [&](UINT m, WPARAM w, LPARAM, LRESULT* r) {
    // The system uses the low four bits of the command for itself, so they are masked off.
    // SC_KEYMENU has to pass because it is what opens the menu from the keyboard; answering it
    // here would stop the test.
    if (m == WM_SYSCOMMAND && (w & 0xFFF0) != SC_KEYMENU) {
      sysCommands.push_back(w);
      *r = 0;
      return true;
    }
    return false;
  };
  HMENU sys = GetSystemMenu(owner.h, FALSE);
  ASSERT_NE(sys, nullptr);
  // The window keeps one copy of its system menu, so asking twice gives the same handle, and the
  // pop-up below can be compared with it.
  EXPECT_EQ(GetSystemMenu(owner.h, FALSE), sys);
  owner.script.steps = {[&](HWND popup) {
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), sys);
    // a restored window: Restore is disabled, Move and Close are not
    EXPECT_TRUE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), static_cast<UINT>(SC_CLOSE));
    MenuKey(owner.h, 'N', u"n");  // minimise
  }};
  QtInjectKey(owner.h, VK_MENU, TRUE);
  MenuKey(owner.h, VK_SPACE, u" ");
  QtInjectKey(owner.h, VK_MENU, FALSE);
  Pump();
  ASSERT_EQ(sysCommands.size(), 1u);
  EXPECT_EQ(sysCommands[0], static_cast<WPARAM>(SC_MINIMIZE));
  auto init = Recorder::Get().Of(owner.h, WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(HIWORD(init[0].lParam), TRUE);  // the system menu
  // TRUE puts the standard menu back: the call returns null, and the window's own copy is
  // destroyed, so sys is a dead handle afterwards.
  EXPECT_EQ(GetSystemMenu(owner.h, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(sys));
}

// The menu mixes text, checked, grayed, separator, owner-drawn, default and radio items, so the
// two pictures show the kinds side by side. A few pixels are checked as well, so the test doesn't
// depend on somebody looking at them.
TEST(MenuWindow, APopupMenuWithASubMenuIsSavedAsPictures) {
  WindowGuard guard;
  Owner owner(guard);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 901, u"&Open workspace...\tCtrl+O");
  AppendMenuW(menu, MF_STRING | MF_CHECKED, 902, u"Show &grid");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 903, u"&Export to sheet");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_OWNERDRAW, 904, reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(0x5151)));
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 911, u"日线 (&D)");
  AppendMenuW(sub, MF_STRING | MF_CHECKED, 912, u"分钟线 (&M)");
  // The group is 911 to 912 and 912 is the chosen one, so it shows a radio bullet in place of the
  // check mark it was added with.
  CheckMenuRadioItem(sub, 911, 912, 912, MF_BYCOMMAND);
  AppendMenuW(sub, MF_STRING, 913, u"Weekly bars of Cobalt Harbour Ltd");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Period");
  SetMenuDefaultItem(menu, 901, FALSE);
  owner.extra = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      mis->itemWidth = 150;
      mis->itemHeight = 24;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      bool sel = (dis->itemState & ODS_SELECTED) != 0;
      // Gradient colours have 16 bits for each channel, so 0xF000 is nearly full. The first vertex
      // is the left top corner and the second the right bottom; the selected state changes one
      // channel at each end.
      TRIVERTEX v[2] = {{dis->rcItem.left, dis->rcItem.top, 0xF000, sel ? (COLOR16)0x8000 : (COLOR16)0xE000, 0x4000, 0},
                        {dis->rcItem.right, dis->rcItem.bottom, 0x8000, 0x2000, sel ? (COLOR16)0xF000 : (COLOR16)0x8000, 0}};
      // The two numbers are indices into v, naming the corners of the rectangle to fill.
      GRADIENT_RECT gr{0, 1};
      GradientFill(dis->hDC, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
      SetBkMode(dis->hDC, TRANSPARENT);
      SetTextColor(dis->hDC, RGB(255, 255, 255));
      RECT t = dis->rcItem;
      t.left += 24;
      DrawTextW(dis->hDC, u"自绘 Owner drawn", -1, &t, DT_SINGLELINE | DT_VCENTER);
      *r = TRUE;
      return true;
    }
    return false;
  };
  // The pictures go to the directory the test runs in and are left there afterwards.
  auto dir = std::filesystem::current_path();
  owner.script.steps = {[&](HWND) {
                          // Up wraps to Period, the last item; Right opens it on its first entry,
                          // and Down moves to the second. That is the entry whose highlight is
                          // checked below.
                          MenuKey(owner.h, VK_UP);
                          MenuKey(owner.h, VK_RIGHT);
                          MenuKey(owner.h, VK_DOWN);
                        },
                        [&](HWND popup) {
                          // The first idle message came with the root pop-up alone, so the first
                          // recorded window is the root; popup is the sub-menu by now.
                          HWND root = owner.script.idleWindows.front();
                          EXPECT_TRUE(QtSaveWindowImage(root, (dir / "menu_popup.png").u16string().c_str()));
                          EXPECT_TRUE(QtSaveWindowImage(popup, (dir / "menu_submenu.png").u16string().c_str()));
                          // the selected item shows the highlight
                          EXPECT_EQ(PixelAt(popup, POINT{ItemCenter(sub, 1).x + 30, ItemCenter(sub, 1).y}),
                                    GetSysColor(COLOR_HIGHLIGHT));
                          // The selection is on Period, so the first item shows the plain menu
                          // colour. The point is moved 60 right and 6 up from the centre, because
                          // a pixel of a letter would give another colour.
                          EXPECT_EQ(PixelAt(root, POINT{ItemCenter(menu, 0).x + 60, ItemCenter(menu, 0).y - 6}),
                                    GetSysColor(COLOR_MENU));
                          MenuKey(owner.h, VK_ESCAPE);
                          MenuKey(owner.h, VK_ESCAPE);
                        }};
  TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner.h, nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir / "menu_popup.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "menu_submenu.png"));
  DestroyMenu(menu);
}

TEST(MenuWindow, AWindowRegionClipsHitTestsAndPainting) {
  WindowGuard guard;
  // The erase message is answered without painting, so the blue can come from WM_PAINT alone,
  // which fills the full 200 by 120. Whatever isn't blue afterwards was cut off by the region.
  auto paint = [](HWND w, UINT m, WPARAM, LPARAM, LRESULT* r) -> bool {
    if (m == WM_ERASEBKGND) {
      *r = 1;
      return true;
    }
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT all{0, 0, 200, 120};
      HBRUSH b = CreateSolidBrush(RGB(10, 120, 230));
      FillRect(dc, &all, b);
      DeleteObject(b);
      EndPaint(w, &ps);
      *r = 0;
      return true;
    }
    return false;
  };
  // a round rectangle, then a triangle: set before the window shows, so
  // nothing outside was ever painted
  struct Case {
    // After SetWindowRgn succeeds the region belongs to the window, so the test never deletes it.
    HRGN rgn;
    POINT inside, outside;
  };
  POINT tri[3] = {{0, 0}, {200, 0}, {0, 120}};
  // The corner ellipse is 60 wide, radius 30 around (30, 30); (2, 2) is about 40 away and so
  // outside. The triangle holds points with x/200 + y/120 below 1: (20, 20) gives about 0.27 and
  // (190, 110) about 1.87.
  for (const Case& c : {Case{CreateRoundRectRgn(0, 0, 201, 121, 60, 60), {100, 60}, {2, 2}},
                        Case{CreatePolygonRgn(tri, 3, ALTERNATE), {20, 20}, {190, 110}}}) {
    // A plain WS_POPUP has no frame, so window and client coordinates agree, and the region, the
    // pixels and the mask use the same numbers.
    HWND h = guard(MakeTop(200, 200, 200, 120, WS_POPUP));
    Recorder::Get().handlers[h] = paint;
    ASSERT_TRUE(SetWindowRgn(h, c.rgn, FALSE));
    ShowWindow(h, SW_SHOWNA);
    Pump();
    EXPECT_EQ(QtGetWindowPixel(h, c.inside.x, c.inside.y), RGB(10, 120, 230));
    EXPECT_NE(QtGetWindowPixel(h, c.outside.x, c.outside.y), RGB(10, 120, 230));
    // Hit tests work in screen coordinates, so the window's position of 200 is added: (100, 60)
    // becomes (300, 260).
    POINT in{200 + c.inside.x, 200 + c.inside.y}, out{200 + c.outside.x, 200 + c.outside.y};
    EXPECT_EQ(WindowFromPoint(in), h);
    EXPECT_NE(WindowFromPoint(out), h);
    // The point lies inside the window's rectangle but outside its region, so the window must
    // disown it.
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(out.x, out.y)), HTNOWHERE);
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y)), HTCLIENT);
    // the region shapes the window on the screen too
    QWindow* shown = nullptr;
    // The Qt window is recognised by its geometry, so no other visible window of the program may
    // have this exact position and size.
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->isVisible() && w->geometry() == QRect(200, 200, 200, 120)) shown = w;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->mask().contains(QPoint(c.inside.x, c.inside.y)));
    EXPECT_FALSE(shown->mask().contains(QPoint(c.outside.x, c.outside.y)));
    // A null region makes the window a full rectangle again, which on the Qt side is an empty
    // mask.
    SetWindowRgn(h, nullptr, TRUE);
    EXPECT_TRUE(shown->mask().isEmpty());
    // Destroyed before the next turn, whose window has the same place and size and would be mixed
    // up with this one in the searches.
    DestroyWindow(h);
  }
}

// An owned dialog stays above its owner on the screen: the window system
// knows the owner as its transient parent (an unowned window has none).
TEST(MenuWindow, AnOwnedDialogIsTransientForItsOwner) {
  WindowGuard guard;
  HWND owner = guard(MakeTop(100, 100, 400, 300));
  QtDialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  t.cx = 120;
  t.cy = 60;
  // Keeps the template's bytes alive for the call below, which reads them through a raw pointer.
  std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
  HWND owned = guard(CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                                nullptr, 0));
  ASSERT_NE(owned, nullptr);
  // A template is measured in dialog units, so the pixel size depends on the font. Fixed numbers
  // are set here because shownAt looks for an exact rectangle.
  SetWindowPos(owned, nullptr, 150, 150, 220, 120, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND alone = guard(MakeTop(600, 100, 200, 100));
  // Makes sure the menu library's side knows the owner before the Qt side is examined, so a
  // failure below points at the link between the two.
  ASSERT_EQ(GetWindow(owned, GW_OWNER), owner);
  Pump();
  // Returns null when no visible window has exactly this rectangle; the three windows have
  // different ones, so each can be told apart.
  auto shownAt = [](const QRect& r) -> QWindow* {
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->isVisible() && w->geometry() == r) return w;
    return nullptr;
  };
  QWindow* ownerWindow = shownAt(QRect(100, 100, 400, 300));
  QWindow* ownedWindow = shownAt(QRect(150, 150, 220, 120));
  QWindow* aloneWindow = shownAt(QRect(600, 100, 200, 100));
  ASSERT_TRUE(ownerWindow && ownedWindow && aloneWindow);
  EXPECT_EQ(ownedWindow->transientParent(), ownerWindow);
  EXPECT_EQ(aloneWindow->transientParent(), nullptr);
  // The owned window goes first, because destroying an owner takes its owned windows with it.
  DestroyWindow(owned);
  DestroyWindow(alone);
  DestroyWindow(owner);
}

// The window system shows a top-level window's text as its title (a task bar
// or another program tells the windows apart by it), and follows a new text.
TEST(MenuWindow, TheWindowSystemTitleIsTheWindowText) {
  WindowGuard guard;
  HWND h = guard(MakeTop(130, 140, 260, 110, WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"Harbourline - 设置"));
  Pump();
  QWindow* shown = nullptr;
  // Found once by its rectangle and kept: the later check on the same QWindow shows that the new
  // text reaches the existing window.
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible() && w->geometry() == QRect(130, 140, 260, 110)) shown = w;
  ASSERT_NE(shown, nullptr);
  // The window text is UTF-16 and this literal is read as UTF-8 bytes, so the source has to be
  // compiled with UTF-8 literals for the two to match.
  EXPECT_EQ(shown->title(), QString::fromUtf8("Harbourline - 设置"));
  SetWindowTextW(h, u"Harbourline - 升级");
  Pump();
  EXPECT_EQ(shown->title(), QString::fromUtf8("Harbourline - 升级"));
  DestroyWindow(h);
}
