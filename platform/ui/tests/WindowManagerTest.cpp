// The window manager: creation and destruction order, the tree and z-order,
// geometry and the position messages, visibility, enabling, text,
// properties, searches, points, subclassing and window hooks.
#include "WindowTestSupport.h"

#include <algorithm>

using namespace wintest;

namespace {

// Keeps the order and the repeats of the log, and the order of the keep list does not matter:
// {WM_NCCREATE, WM_PAINT, WM_CREATE} filtered by {WM_CREATE, WM_NCCREATE} gives {WM_NCCREATE,
// WM_CREATE}. Messages a test does not care about thus cannot upset its comparison.
std::vector<UINT> Only(const std::vector<UINT>& all, std::initializer_list<UINT> keep) {
  std::vector<UINT> out;
  for (UINT m : all)
    if (std::find(keep.begin(), keep.end(), m) != keep.end()) out.push_back(m);
  return out;
}

}  // namespace

TEST(WindowManager, CreationAndDestructionSendTheirMessagesInOrder) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  RECT clientAtCreate{};
  // A handler by window needs a handle, which is not known until creation returns; this one
  // catches the messages sent before that. It must serve the first window only, or the child's
  // WM_CREATE would overwrite the rectangle.
  rec.next = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_CREATE) GetClientRect(h, &clientAtCreate);
    return false;
  };
  HWND top = guard(MakeTop(100, 100, 300, 200));
  ASSERT_TRUE(top);
  HWND child = guard(MakeChild(top, 7, 10, 10, 50, 40));
  std::vector<UINT> seq = Only(rec.Messages(top), {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                                    WM_MOVE, WM_SHOWWINDOW});
  std::vector<UINT> want{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
  EXPECT_EQ(seq, want);
  // the client area is known in WM_CREATE: the frame and caption are taken off
  RECT adj{0, 0, 0, 0};
  AdjustWindowRectEx(&adj, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // Adjusting an empty rectangle moves left and top below zero, so each difference is the whole
  // frame on both sides. A client rectangle starts at 0, which makes right its width.
  EXPECT_EQ(clientAtCreate.right, 300 - (adj.right - adj.left));
  EXPECT_EQ(clientAtCreate.bottom, 200 - (adj.bottom - adj.top));
  EXPECT_EQ(Only(rec.Messages(child), {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(rec.Count(top, WM_PARENTNOTIFY), 1);

  rec.Clear();
  // Only the parent is destroyed here; the child has to go with it.
  ASSERT_TRUE(DestroyWindow(top));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  std::vector<std::pair<HWND, UINT>> order;
  // One log holds the messages of both windows, so their order can be compared: WM_DESTROY goes
  // from parent to child, WM_NCDESTROY from child to parent.
  for (const auto& m : rec.log)
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.push_back({m.hwnd, m.message});
  std::vector<std::pair<HWND, UINT>> expected{
      {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
}

// A walk along the siblings sees each one's neighbours in the z-order as it is
// at each step, while siblings go, come and move between the steps.
TEST(WindowManager, TheNextAndPreviousSiblingFollowTheZOrderAsItChanges) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 400, 300));
  // Enough siblings for a long walk even though some steps destroy one.
  for (int i = 0; i < 40; ++i) MakeChild(top, 100 + i, 0, 0, 10, 10);
  // Reads the order through FindWindowExW, so that the GetWindow answers are checked against a
  // different call.
  auto order = [&] {
    std::vector<HWND> o;
    for (HWND h = FindWindowExW(top, nullptr, nullptr, nullptr); h; h = FindWindowExW(top, h, nullptr, nullptr))
      o.push_back(h);
    return o;
  };
  // The lambdas capture nothing and so convert to plain function pointers. Each gets the order
  // before its change and the index of cur in it. None destroys cur, because the walk goes on from
  // that window.
  const struct {
    const char* change;
    void (*apply)(HWND top, HWND cur, const std::vector<HWND>& o, size_t at);
  } changes[] = {
      {"nothing", [](HWND, HWND, const std::vector<HWND>&, size_t) {}},
      {"the one above goes", [](HWND, HWND, const std::vector<HWND>& o, size_t at) { if (at > 0) DestroyWindow(o[at - 1]); }},
      {"the next one goes", [](HWND, HWND, const std::vector<HWND>& o, size_t at) { if (at + 1 < o.size()) DestroyWindow(o[at + 1]); }},
      {"a new one comes", [](HWND top, HWND, const std::vector<HWND>&, size_t) { MakeChild(top, 200, 0, 0, 10, 10); }},
      {"the last is raised", [](HWND, HWND, const std::vector<HWND>& o, size_t) {
         // When cur is itself the last, this takes it to the front and the walk passes the others
         // again.
         SetWindowPos(o.back(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
      {"the first is lowered", [](HWND, HWND cur, const std::vector<HWND>& o, size_t) {
         // Lowering cur would leave it without a next sibling and end the walk early.
         if (o.front() != cur) SetWindowPos(o.front(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
  };
  HWND cur = GetWindow(top, GW_CHILD);
  // The limit is needed because raised and new windows can keep the walk going; the six changes
  // take turns.
  for (int step = 0; cur && step < 120; ++step) {
    const auto& c = changes[step % std::size(changes)];
    std::vector<HWND> o = order();
    c.apply(top, cur, o, (size_t)(std::find(o.begin(), o.end(), cur) - o.begin()));
    SCOPED_TRACE(testing::Message() << "step " << step << ", " << c.change);
    // Read again, since the earlier list may hold a destroyed window or an outdated order.
    o = order();
    // the walk's next step first, then every window in a scattered order
    const HWND next = GetWindow(cur, GW_HWNDNEXT);
    const size_t at = (size_t)(std::find(o.begin(), o.end(), cur) - o.begin());
    // std::find gives the end when cur is missing, and the index would then equal the size.
    ASSERT_LT(at, o.size());
    ASSERT_EQ(next, at + 1 < o.size() ? o[at + 1] : nullptr);
    for (size_t k = 0; k < o.size(); ++k) {
      // Jumps about instead of going in sequence: with 40 windows at step 0 it visits 0, 17, 34,
      // 11. An answer therefore cannot lean on the neighbour asked for just before.
      const size_t i = (k * 17 + (size_t)step) % o.size();
      ASSERT_EQ(GetWindow(o[i], GW_HWNDPREV), i > 0 ? o[i - 1] : nullptr) << "window " << i;
      ASSERT_EQ(GetWindow(o[i], GW_HWNDNEXT), i + 1 < o.size() ? o[i + 1] : nullptr) << "window " << i;
    }
    ASSERT_EQ(GetWindow(cur, GW_HWNDLAST), o.back());
    ASSERT_EQ(GetWindow(cur, GW_HWNDFIRST), o.front());
    ASSERT_EQ(GetWindow(top, GW_CHILD), o.front());
    // This handle was read after the change, so it is a live window when the next step starts.
    cur = next;
  }
}

TEST(WindowManager, CreationFailsForAChildWithoutParentAndWhenWmCreateSaysSo) {
  WindowGuard guard;
  EXPECT_EQ(CreateWindowExW(0, TestClass(), u"", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  // Read straight after the failed call, before another one can replace the error code.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
  // Answering WM_CREATE with -1 makes the creation call destroy the window and return null. Other
  // messages return false and get their usual handling.
  Recorder::Get().next = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_CREATE) return false;
    *r = -1;
    return true;
  };
  EXPECT_EQ(MakeTop(0, 0, 100, 100), nullptr);
}

TEST(WindowManager, ChildrenKeepTheirCreationOrderAndMoveInZOrder) {
  WindowGuard guard;
  HWND top = guard(MakeTop(0, 0, 400, 300));
  HWND a = MakeChild(top, 1, 0, 0, 10, 10);
  HWND b = MakeChild(top, 2, 0, 0, 10, 10);
  HWND c = MakeChild(top, 3, 0, 0, 10, 10);
  // A new child goes below its siblings, so the first one made is on top.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
  // The order goes from a, b, c to c, a, b.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c);
  // The second argument is the window to be placed behind, which gives a, c, b.
  SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  // Now b, a, c, the order the enumeration below expects.
  BringWindowToTop(b);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);

  HWND grand = MakeChild(a, 9, 0, 0, 5, 5);
  std::vector<HWND> seen;
  EnumChildWindows(
      top,
      [](HWND h, LPARAM p) {
        // The callback cannot capture, so the vector comes in through the LPARAM. Returning TRUE
        // keeps the enumeration going.
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  // Descendants follow their parent directly: grand comes after a and before a's next sibling.
  EXPECT_EQ(seen, (std::vector<HWND>{b, a, grand, c}));
  EXPECT_EQ(GetDlgItem(top, 3), c);
  // The search covers direct children only, and the window with id 9 is a child of a.
  EXPECT_EQ(GetDlgItem(top, 9), nullptr);
  EXPECT_EQ(GetDlgCtrlID(grand), 9);
  EXPECT_TRUE(IsChild(top, grand));
  EXPECT_FALSE(IsChild(a, b));
  EXPECT_EQ(GetParent(grand), a);
  EXPECT_EQ(GetAncestor(grand, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());

  // owners of top-level windows
  HWND popup = guard(MakeTop(0, 0, 50, 50, WS_POPUP));
  // For a top-level window this index sets the owner, not a parent. A nested child is passed on
  // purpose, to see it replaced by its top-level window.
  SetWindowLongPtrW(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(grand));
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);  // the owner is always a top-level window
  EXPECT_EQ(GetParent(popup), top);            // a pop-up's GetParent is its owner
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(popup));  // owned windows go with their owner
  // Destroying the old top took its children along, so the handles are made anew.
  top = guard(MakeTop(0, 0, 400, 300));
  a = MakeChild(top, 1, 0, 0, 10, 10);
  b = MakeChild(top, 2, 0, 0, 10, 10);
  grand = MakeChild(a, 9, 0, 0, 5, 5);

  // SetParent returns the previous parent.
  EXPECT_EQ(SetParent(grand, b), a);
  EXPECT_EQ(GetParent(grand), b);
  EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
  EXPECT_EQ(GetWindow(b, GW_CHILD), grand);
}

TEST(WindowManager, GeometryAndThePositionMessages) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(50, 60, 400, 300));
  // WS_BORDER takes one pixel on each side: the 100 by 50 window has a 98 by 48 client area that
  // begins one pixel in. The sums below depend on it.
  HWND child = MakeChild(top, 1, 10, 20, 100, 50, WS_CHILD | WS_VISIBLE | WS_BORDER);
  RECT wr, cr;
  GetWindowRect(child, &wr);
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  // A child is placed relative to its parent's client area, while GetWindowRect answers in screen
  // coordinates.
  EXPECT_EQ(wr.left, origin.x + 10);
  EXPECT_EQ(wr.top, origin.y + 20);
  GetClientRect(child, &cr);
  EXPECT_EQ(cr.right, 98);
  EXPECT_EQ(cr.bottom, 48);
  POINT p{5, 5};
  MapWindowPoints(child, top, &p, 1);
  // 5 inside the child, 10 for its position and 1 for its border make 16.
  EXPECT_EQ(p.x, 5 + 10 + 1);
  EXPECT_EQ(p.y, 5 + 20 + 1);
  // The assignment yields p itself, so its address can be passed in the same expression. One pixel
  // in from the window corner is the client origin.
  ScreenToClient(child, &(p = POINT{wr.left + 1, wr.top + 1}));
  EXPECT_EQ(p.x, 0);

  rec.Clear();
  // The size is the one it already has, so no WM_SIZE may follow.
  MoveWindow(child, 30, 20, 100, 50, TRUE);  // moves only
  EXPECT_EQ(rec.Count(child, WM_WINDOWPOSCHANGING), 1);
  EXPECT_EQ(rec.Count(child, WM_MOVE), 1);
  EXPECT_EQ(rec.Count(child, WM_SIZE), 0);
  auto moves = rec.Of(child, WM_MOVE);
  // 30 for the window's position plus 1 for the border.
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 31);  // the client area's origin in the parent
  rec.Clear();
  // Now the position stays and the size changes: 120 by 70 less the border is 118 by 68, and the
  // client area is worked out once more.
  MoveWindow(child, 30, 20, 120, 70, TRUE);
  auto sizes = rec.Of(child, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(LOWORD(sizes[0].lParam), 118);
  EXPECT_EQ(HIWORD(sizes[0].lParam), 68);
  EXPECT_EQ(rec.Count(child, WM_MOVE), 0);
  EXPECT_EQ(rec.Count(child, WM_NCCALCSIZE), 1);

  // WM_WINDOWPOSCHANGING may change the request
  rec.handlers[child] = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    // lParam points to the request itself, so writing to it changes the outcome: 200 is asked for
    // and 77 results.
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 77;
    return false;
  };
  SetWindowPos(child, nullptr, 0, 0, 200, 70, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(child, &wr);
  EXPECT_EQ(wr.right - wr.left, 77);
}

TEST(WindowManager, VisibilityEnablingTextAndProperties) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 200, 200, WS_OVERLAPPEDWINDOW));
  HWND child = MakeChild(top, 1, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowVisible(top));
  // The child has its own visible style, but IsWindowVisible also asks about its ancestors.
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  // The return value is the visibility before the call, hence false now and true when repeated
  // below.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  rec.Clear();
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_EQ(rec.Count(child, WM_SHOWWINDOW), 1);

  rec.Clear();
  // EnableWindow returns whether the window was disabled before, so this call gives false and the
  // one that enables it again gives true.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(Only(rec.Messages(child), {WM_CANCELMODE, WM_ENABLE}), (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE}));
  EXPECT_TRUE(EnableWindow(child, TRUE));

  SetWindowTextW(top, u"报价 window");
  WCHAR buf[64];
  // Counted in UTF-16 units without the terminator: two characters, a space and six letters.
  EXPECT_EQ(GetWindowTextW(top, buf, 64), 9);
  EXPECT_EQ(std::u16string(buf), u"报价 window");
  EXPECT_EQ(GetWindowTextLengthW(top), 9);
  // The size includes the terminator, so room for 4 leaves 3 characters.
  EXPECT_EQ(GetWindowTextW(top, buf, 4), 3);
  EXPECT_EQ(FindWindowW(u"qttestwnd", u"报价 window"), top);
  EXPECT_EQ(FindWindowW(nullptr, u"nope"), nullptr);

  int value = 5;
  EXPECT_TRUE(SetPropW(top, u"Data", &value));
  // Property names ignore case: the same entry is set, read and removed under three spellings.
  EXPECT_EQ(GetPropW(top, u"DATA"), &value);
  EXPECT_EQ(RemovePropW(top, u"data"), &value);
  EXPECT_EQ(GetPropW(top, u"Data"), nullptr);
  SetWindowLongPtrW(top, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrW(top, GWLP_USERDATA), 1234);
}

TEST(WindowManager, PointsFindTheDeepestWindowAndHitTestTransparencyPassesOn) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 300));
  HWND a = MakeChild(top, 1, 10, 10, 100, 100);
  HWND b = MakeChild(a, 2, 10, 10, 30, 30);
  HWND over = MakeChild(top, 3, 0, 0, 50, 50);  // below a in z-order
  // In the client area of a this is 15, 15 and in that of b 5, 5, so the search goes two levels
  // down. The sibling over covers the point too but lies beneath a.
  EXPECT_EQ(WindowFromPoint(ScreenPoint(top, 25, 25)), b);
  EXPECT_EQ(WindowFromPoint(ScreenPoint(top, 60, 60)), a);
  EXPECT_EQ(WindowFromPoint(ScreenPoint(top, 200, 200)), top);
  // Takes client coordinates and looks at direct children only, so it stops at a although b lies
  // deeper.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{25, 25}), a);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), over);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 5}), nullptr);
  rec.handlers[b] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_NCHITTEST) return false;
    *r = HTTRANSPARENT;
    return true;
  };
  // Once b declares itself transparent, the search goes on to the window beneath, here its parent.
  EXPECT_EQ(WindowFromPoint(ScreenPoint(top, 25, 25)), a);
  ShowWindow(a, SW_HIDE);
  // Hiding a takes b out as well and uncovers the sibling that lay below.
  EXPECT_EQ(WindowFromPoint(ScreenPoint(top, 25, 25)), over);
  EnableWindow(over, FALSE);
  // WindowFromPoint passes over disabled windows, which leaves the parent.
  EXPECT_EQ(WindowFromPoint(ScreenPoint(top, 25, 25)), top);
}

namespace {
// A window procedure is a plain function without captures, so what it shares with the test lives
// in globals.
WNDPROC g_old = nullptr;
int g_subclassed = 0;
// Answers one message by itself and hands the others to the replaced procedure. CallWindowProcW is
// the proper way to call a procedure obtained from SetWindowLongPtrW.
LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 5) {
    ++g_subclassed;
    return 42;
  }
  return CallWindowProcW(g_old, h, m, w, l);
}
std::vector<std::pair<int, UINT>> g_cbt;
HHOOK g_hook = nullptr;
LRESULT CALLBACK CbtHook(int code, WPARAM w, LPARAM l) {
  // The structure belongs to the caller and lasts only for the call, so a value is taken from it
  // instead of the pointer.
  if (code == HCBT_CREATEWND) g_cbt.push_back({code, reinterpret_cast<CBT_CREATEWND*>(l)->lpcs->cx > 0 ? 1u : 0u});
  if (code == HCBT_DESTROYWND) g_cbt.push_back({code, 0});
  // The result matters: a nonzero answer to a creation or destruction notice would forbid it.
  return CallNextHookEx(g_hook, code, w, l);
}
}  // namespace

TEST(WindowManager, SubclassingChainsToTheOldProcedureAndCbtHooksSeeCreation) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 100, 100));
  // a repeated run starts afresh
  g_subclassed = 0;
  g_cbt.clear();
  g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  EXPECT_EQ(g_old, RecordingProc);
  EXPECT_EQ(SendMessageW(top, WM_USER + 5, 0, 0), 42);
  EXPECT_EQ(g_subclassed, 1);
  rec.Clear();
  SendMessageW(top, WM_USER + 6, 0, 0);
  EXPECT_EQ(rec.Count(top, WM_USER + 6), 1);  // passed on
  // Puts the recording procedure back, so the rest of the test runs without the extra step.
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old));

  // Limited to this thread, with no module handle because the procedure is part of this program.
  g_hook = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(g_hook);
  rec.Clear();
  HWND w = MakeChild(top, 1, 0, 0, 10, 10);
  // Must stop the test when nothing was recorded, because the next line reads the first element.
  ASSERT_FALSE(g_cbt.empty());
  EXPECT_EQ(g_cbt[0].first, HCBT_CREATEWND);
  // the hook ran before the window got its first message
  DestroyWindow(w);
  EXPECT_EQ(g_cbt.back().first, HCBT_DESTROYWND);
  // Removed so that windows of later tests do not reach this hook.
  UnhookWindowsHookEx(g_hook);
}

TEST(WindowManager, StyleChangesSendStyleMessages) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 100, 100));
  rec.Clear();
  LONG old = GetWindowLongW(top, GWL_STYLE);
  // SetWindowLongW returns the value it replaced, here the full old style.
  EXPECT_EQ(SetWindowLongW(top, GWL_STYLE, old & ~WS_CAPTION), old);
  EXPECT_EQ(Only(rec.Messages(top), {WM_STYLECHANGING, WM_STYLECHANGED}),
            (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(GetWindowLongW(top, GWL_STYLE), old & ~WS_CAPTION);
}

TEST(WindowManager, LayeredWindowsKeepTheirAttributes) {
  WindowGuard guard;
  // The attributes can be set only on a window with WS_EX_LAYERED; the plain window below lacks it
  // and is refused.
  HWND top = guard(MakeTop(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, u"t", WS_EX_LAYERED));
  EXPECT_TRUE(SetLayeredWindowAttributes(top, RGB(1, 2, 3), 128, LWA_ALPHA | LWA_COLORKEY));
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(top, &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(1, 2, 3));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
  HWND plain = guard(MakeTop(0, 0, 100, 100));
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  // AW_HIDE makes this a fade-out, so the window has to end up hidden.
  EXPECT_TRUE(AnimateWindow(top, 200, AW_HIDE | AW_BLEND));
  EXPECT_FALSE(IsWindowVisible(top));
}
