// The message core's hooks as the window layer uses them: a loop that only
// peeks still gets its input and its hover notices, WH_CALLWNDPROC sees every sent message (from
// this thread and from others), WH_GETMESSAGE every retrieved one.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Clock.h"

namespace {

// Copies rather than pointers, because the structure a hook is handed lives only as long as the
// call. A hook procedure takes no context argument, so its results have to sit at file scope.
std::vector<CWPSTRUCT> g_sent;
// The second value is the hook's own wParam, PM_REMOVE or PM_NOREMOVE, not the wParam of the
// message.
std::vector<std::pair<UINT, WPARAM>> g_got;

LRESULT CALLBACK CallWndHook(int code, WPARAM w, LPARAM l) {
  auto* c = reinterpret_cast<CWPSTRUCT*>(l);
  // Messages below WM_USER are passed on unrecorded, so the system's own traffic cannot upset the
  // exact counts in the test.
  if (c->message >= WM_USER) g_sent.push_back(*c);
  return CallNextHookEx(nullptr, code, w, l);
}

LRESULT CALLBACK GetMsgHook(int code, WPARAM w, LPARAM l) {
  auto* m = reinterpret_cast<MSG*>(l);
  if (m->message >= WM_USER) {
    g_got.push_back({m->message, w});
    if (m->message == WM_USER + 7 && w == PM_REMOVE) m->wParam = 99;  // the hook may change what is retrieved
  }
  return CallNextHookEx(nullptr, code, w, l);
}

// A loop that only peeks (no QtProcessPendingEvents, no QtFeedInput) until done() holds.
template <class F>
bool PeekOnlyUntil(F done) {
  MSG m;
  // Bounded by passes, so a message that never comes fails the test instead of hanging it. done()
  // is asked after each drain of the queue and must bear being called many times.
  for (int i = 0; i < 100000; ++i) {
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (done()) return true;
  }
  return done();
}

}  // namespace

TEST(MessageHooks, PeekOnlyLoopGetsItsInput) {
  wintest::WindowGuard guard;
  HWND w = guard(wintest::MakeTop(40, 40, 200, 120));
  SetFocus(w);
  wintest::Pump();
  wintest::Recorder::Get().Clear();
  ASSERT_TRUE(QtInjectKey(w, 'K', TRUE));
  ASSERT_TRUE(QtInjectKey(w, 'K', FALSE));
  // no QtProcessPendingEvents, no QtFeedInput: PeekMessage alone
  MSG m;
  int keyUps = 0;
  // The key-up was injected last, so once it is counted the key-down, and the character
  // TranslateMessage made from it, have been through too.
  for (int i = 0; i < 100000 && keyUps == 0; ++i) {
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    keyUps = wintest::Recorder::Get().Count(w, WM_KEYUP);
  }
  EXPECT_EQ(wintest::Recorder::Get().Count(w, WM_KEYDOWN), 1);
  EXPECT_EQ(keyUps, 1);
  EXPECT_EQ(wintest::Recorder::Get().Count(w, WM_CHAR), 1);
}

TEST(MessageHooks, PeekOnlyLoopGetsItsHoverNotice) {
  wintest::WindowGuard guard;
  wintest::Recorder& rec = wintest::Recorder::Get();
  HWND w = guard(wintest::MakeTop(40, 40, 200, 120));
  rec.handlers[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_MOUSEMOVE) {
      // One request gives one notice. The time is in milliseconds, so the 150 added to the clock
      // below is enough to bring it due.
      TRACKMOUSEEVENT t{sizeof(t), TME_HOVER, h, 100};
      TrackMouseEvent(&t);
    }
    return false;
  };
  wintest::Pump();
  rec.Clear();
  ASSERT_TRUE(QtInjectMouse(w, WM_MOUSEMOVE, wintest::ScreenPoint(w, 20, 20)));
  ASSERT_TRUE(PeekOnlyUntil([&] { return rec.Count(w, WM_MOUSEMOVE) > 0; }));
  EXPECT_EQ(rec.Count(w, WM_MOUSEHOVER), 0);
  qtclock::Advance(150);  // resting there past the hover time
  EXPECT_TRUE(PeekOnlyUntil([&] { return rec.Count(w, WM_MOUSEHOVER) == 1; }));
  rec.handlers.erase(w);
}

TEST(MessageHooks, CallWndProcSeesSentAndGetMessageSeesRetrieved) {
  wintest::WindowGuard guard;
  HWND w = guard(wintest::MakeTop(40, 40, 200, 120, WS_OVERLAPPEDWINDOW));
  g_sent.clear();
  g_got.clear();
  HHOOK call = SetWindowsHookExW(WH_CALLWNDPROC, CallWndHook, nullptr, GetCurrentThreadId());
  HHOOK get = SetWindowsHookExW(WH_GETMESSAGE, GetMsgHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(call, nullptr);
  ASSERT_NE(get, nullptr);

  SendMessageW(w, WM_USER + 1, 11, 12);
  std::atomic<bool> done{false};
  std::thread other([&] {
    SendMessageW(w, WM_USER + 2, 21, 22);
    done = true;
  });
  MSG m;
  // The other thread's SendMessageW stays blocked until this thread looks at its queue, so this
  // loop has to come before join(). PeekMessageW delivers the sent message itself and may still
  // return FALSE.
  while (!done) {
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  other.join();
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(g_sent[0].message, UINT(WM_USER + 1));
  EXPECT_EQ(g_sent[0].wParam, 11u);
  EXPECT_EQ(g_sent[0].hwnd, w);
  EXPECT_EQ(g_sent[1].message, UINT(WM_USER + 2));
  EXPECT_EQ(g_sent[1].lParam, 22);

  g_got.clear();
  PostMessageW(w, WM_USER + 7, 1, 0);
  // PM_NOREMOVE leaves the message queued, so GetMessageW finds it without waiting. The hook turns
  // wParam 1 into 99 only on the removing call.
  ASSERT_TRUE(PeekMessageW(&m, w, WM_USER + 7, WM_USER + 7, PM_NOREMOVE));
  ASSERT_EQ(GetMessageW(&m, w, WM_USER + 7, WM_USER + 7), 1);
  EXPECT_EQ(m.wParam, 99u);
  EXPECT_EQ(g_got, (std::vector<std::pair<UINT, WPARAM>>{{WM_USER + 7, PM_NOREMOVE}, {WM_USER + 7, PM_REMOVE}}));

  UnhookWindowsHookEx(call);
  UnhookWindowsHookEx(get);
  SendMessageW(w, WM_USER + 3, 0, 0);
  EXPECT_EQ(g_sent.size(), 2u);
}

TEST(KeyboardMoveSize, ArrowsMoveOrSizeEnterKeepsEscapePutsBack) {
  struct Case {
    WPARAM command;
    std::vector<UINT> keys;
    // Changes in left, top, width and height. An arrow is worth 8 pixels: two rights and a down
    // move by 16 and 8. In the last row the second up takes the top edge to -8 and adds 8 to the
    // height.
    int dx, dy, dw, dh;
  } cases[] = {
      {SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, 16, 8, 0, 0},
      {SC_MOVE, {VK_LEFT, VK_UP, VK_ESCAPE}, 0, 0, 0, 0},
      {SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN}, 0, 0, 16, 0},  // the first arrow picks the edge
      {SC_SIZE, {VK_UP, VK_UP, VK_RETURN}, 0, -8, 0, 8},
  };
  for (const Case& c : cases) {
    wintest::WindowGuard guard;
    HWND w = guard(wintest::MakeTop(100, 100, 300, 200));
    SetFocus(w);
    wintest::Pump();
    RECT before;
    GetWindowRect(w, &before);
    // The keys must be queued first: the SendMessageW below returns only when the move or size
    // loop has ended, so each row finishes with Enter or Escape.
    for (UINT k : c.keys) {
      QtInjectKey(w, k, TRUE);
      QtInjectKey(w, k, FALSE);
    }
    SendMessageW(w, WM_SYSCOMMAND, c.command, 0);
    RECT after;
    GetWindowRect(w, &after);
    EXPECT_EQ(after.left - before.left, c.dx) << c.command;
    EXPECT_EQ(after.top - before.top, c.dy) << c.command;
    EXPECT_EQ((after.right - after.left) - (before.right - before.left), c.dw) << c.command;
    EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), c.dh) << c.command;
    EXPECT_EQ(GetCapture(), nullptr);
  }
}
