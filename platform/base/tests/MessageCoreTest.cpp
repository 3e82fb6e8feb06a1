#include "MessageCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AfxTime.h"
#include "Clock.h"
#include "FastClock.h"
#include "LastError.h"
#include "Sync.h"
#include "Threads.h"

namespace {

constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_ECHO = WM_USER + 2;     // answers lParam + 1
constexpr UINT WM_SENDBACK = WM_USER + 3; // sends WM_ECHO to the HWND in wParam, answers its result

// Messages seen by windows of the test class, with the thread they ran on.
struct Seen {
  std::mutex mu;
  std::vector<UINT> messages;
  std::vector<DWORD> threads;
  void Add(UINT m) {
    std::lock_guard<std::mutex> g(mu);
    messages.push_back(m);
    threads.push_back(GetCurrentThreadId());
  }
};
Seen* g_seen = nullptr;

LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_TEST:
      if (g_seen) g_seen->Add(msg);
      if (msg == WM_CREATE && reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams == (void*)-1) return -1;
      if (msg == WM_TEST) return 1000 + static_cast<LRESULT>(wParam);
      break;
    case WM_ECHO:
      return lParam + 1;
    case WM_SENDBACK:
      return SendMessageW(reinterpret_cast<HWND>(wParam), WM_ECHO, 0, lParam);
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class MessageCore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TestProc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = u"QtTestMessageWindow";
    static ATOM atom = RegisterClassExW(&wc);
    ASSERT_NE(atom, 0);
  }
  void SetUp() override {
    g_seen = &seen_;
    // the thread has looked at its queue: a clock moved on by an earlier test
    // does not make it look hung to the senders of this one
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  }
  void TearDown() override {
    g_seen = nullptr;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  static HWND Make(LPVOID param = nullptr) {
    return CreateWindowExW(0, u"QtTestMessageWindow", u"title", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           param);
  }
  Seen seen_;
};

// A thread with a message-only window that pumps until WM_QUIT.
class PumpThread {
 public:
  PumpThread() {
    thread_ = std::thread([this] {
      hwnd_ = CreateWindowExW(0, u"QtTestMessageWindow", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                              nullptr);
      tid_ = GetCurrentThreadId();
      ready_ = true;
      MSG m;
      while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
      DestroyWindow(hwnd_);
    });
    while (!ready_.load()) std::this_thread::yield();
  }
  ~PumpThread() {
    PostThreadMessageW(tid_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD tid() const { return tid_; }

 private:
  std::thread thread_;
  HWND hwnd_ = nullptr;
  DWORD tid_ = 0;
  std::atomic<bool> ready_{false};
};

TEST_F(MessageCore, CreationAndDestructionOrder) {
  HWND h = Make();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsWindow(h));
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(h, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
  EXPECT_LT(reinterpret_cast<uintptr_t>(h), 0x80000000u);  // fits in 32 bits
  WCHAR text[16];
  EXPECT_EQ(SendMessageW(h, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_EQ(std::u16string(text), u"title");
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(seen_.messages,
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));

  SetLastError(0);
  EXPECT_FALSE(PostMessageW(h, WM_TEST, 0, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SendMessageW(h, WM_TEST, 0, 0), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(DestroyWindow(h));

  // WM_CREATE answering -1: no window
  seen_.messages.clear();
  EXPECT_EQ(Make((void*)-1), nullptr);
  EXPECT_EQ(seen_.messages,
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  SetLastError(0);
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(MessageCore, PostedMessagesOfADestroyedWindowAreDropped) {
  HWND h = Make();
  int payload = 0;
  EXPECT_TRUE(PostMessageW(h, WM_TEST, 1, reinterpret_cast<LPARAM>(&payload)));
  EXPECT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_TEST, 2, 0));
  DestroyWindow(h);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageCore, OnlyTheOwnerThreadDestroys) {
  HWND h = Make();
  BOOL ok = TRUE;
  DWORD err = 0;
  std::thread([&] {
    ok = DestroyWindow(h);
    err = GetLastError();
  }).join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(err, (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_TRUE(IsWindow(h));
  DestroyWindow(h);
}

TEST_F(MessageCore, SendFromAWorkerIsAnsweredWhileTheOwnerPumps) {
  HWND h = Make();
  std::atomic<LRESULT> answer{0};
  DWORD mainTid = GetCurrentThreadId();
  std::thread worker([&] {
    answer = SendMessageW(h, WM_TEST, 7, 0);
    PostThreadMessageW(mainTid, WM_QUIT, 0, 0);
  });
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
  worker.join();
  EXPECT_EQ(answer.load(), 1007);
  ASSERT_FALSE(seen_.threads.empty());
  EXPECT_EQ(seen_.threads.back(), mainTid);  // run on the window's thread
  DestroyWindow(h);
}

TEST_F(MessageCore, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  HWND mine = Make();
  PumpThread other;
  // The other thread's handler sends back to us while we are blocked sending.
  EXPECT_EQ(SendMessageW(other.hwnd(), WM_SENDBACK, reinterpret_cast<WPARAM>(mine), 41), 42);

  // Both send at the same moment.
  std::atomic<LRESULT> fromWorker{0};
  HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND workerWnd = nullptr;
  std::atomic<bool> ready{false}, mainDone{false};
  std::thread worker([&] {
    workerWnd = Make();
    ready = true;
    WaitForSingleObject(start, INFINITE);
    fromWorker = SendMessageW(mine, WM_ECHO, 0, 100);
    MSG m;  // our answer may have come first: keep answering until the main thread has its own
    while (!mainDone.load()) PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    DestroyWindow(workerWnd);
  });
  while (!ready.load()) std::this_thread::yield();
  SetEvent(start);
  EXPECT_EQ(SendMessageW(workerWnd, WM_ECHO, 0, 200), 201);
  mainDone = true;
  // The worker may still be waiting for us: answer it.
  MSG m;
  while (fromWorker.load() == 0) PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  worker.join();
  EXPECT_EQ(fromWorker.load(), 101);
  CloseHandle(start);
  DestroyWindow(mine);
}

TEST_F(MessageCore, PostingFromTenThreadsKeepsEachThreadsOrder) {
  HWND h = Make();
  constexpr int kThreads = 10, kEach = 500;
  std::vector<std::thread> ts;
  std::vector<std::vector<int>> payloads(kThreads, std::vector<int>(kEach));
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        payloads[t][i] = i;
        EXPECT_TRUE(PostMessageW(h, WM_TEST, t, reinterpret_cast<LPARAM>(&payloads[t][i])));
      }
    });
  std::vector<int> next(kThreads, 0);
  int received = 0;
  MSG m;
  while (received < kThreads * kEach) {
    ASSERT_GT(GetMessageW(&m, h, WM_TEST, WM_TEST), 0);
    int t = static_cast<int>(m.wParam);
    ASSERT_LT(t, kThreads);
    int* p = reinterpret_cast<int*>(m.lParam);
    ASSERT_EQ(p, &payloads[t][next[t]]);  // the pointer arrives untouched, in order
    EXPECT_EQ(*p, next[t]);
    ++next[t];
    ++received;
  }
  for (auto& t : ts) t.join();
  DestroyWindow(h);
}

TEST_F(MessageCore, GetMessageReturnsZeroAfterPostQuitMessage) {
  PostQuitMessage(3);
  PostThreadMessageW(GetCurrentThreadId(), WM_TEST, 1, 0);  // posted messages come first
  MSG m;
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, (UINT)WM_TEST);
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, (UINT)WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));  // taken
  EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
}

TEST_F(MessageCore, PeekFiltersAndNoRemove) {
  HWND h = Make();
  PostMessageW(h, WM_USER + 10, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 20, 0, 0);
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER + 11, WM_USER + 19, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));  // thread messages only
  EXPECT_EQ(m.message, (UINT)(WM_USER + 20));
  ASSERT_TRUE(PeekMessageW(&m, h, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, (UINT)(WM_USER + 10));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)(WM_USER + 10));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)(WM_USER + 20));
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(h);
}

// Messages taken by filtered looks from behind the front leave the others in
// their order, are no longer counted against the queue's limit, and the
// messages of a window destroyed meanwhile go with the gaps around them.
TEST_F(MessageCore, FilteredRemovalKeepsTheRestInOrder) {
  HWND a = Make(), b = Make();
  const UINT kinds[] = {WM_USER + 30, WM_USER + 31};
  std::vector<std::pair<HWND, WPARAM>> posted;  // a and b take turns, each kind in turn
  for (WPARAM i = 0; i < 12; ++i) {
    HWND h = i % 2 ? b : a;
    ASSERT_TRUE(PostMessageW(h, kinds[(i / 2) % 2], i, 0));
    posted.push_back({h, i});
  }
  struct Take {
    HWND filter;
    UINT lo, hi;
    WPARAM expected;
  };
  const Take takes[] = {
      {b, 0, 0, 1},                             // the second message
      {nullptr, kinds[1], kinds[1], 2},         // behind the front
      {b, kinds[1], kinds[1], 3},               // next to a gap
      {a, 0, 0, 0},                             // the front: the gaps behind it go too
      {nullptr, kinds[0], kinds[0], 4},         // the new front
      {a, kinds[1], kinds[1], 6},
  };
  MSG m;
  for (const Take& t : takes) {
    ASSERT_TRUE(PeekMessageW(&m, t.filter, t.lo, t.hi, PM_REMOVE)) << t.expected;
    EXPECT_EQ(m.wParam, t.expected);
  }
  DestroyWindow(b);
  std::vector<WPARAM> rest;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) rest.push_back(m.wParam);
  EXPECT_EQ(rest, (std::vector<WPARAM>{8, 10}));

  // the limit counts the messages still there
  ASSERT_TRUE(PostMessageW(a, WM_USER + 30, 0, 0));
  SetLastError(0);
  int accepted = 1;
  while (PostMessageW(a, WM_USER + 31, 1, 0)) ++accepted;
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_ENOUGH_QUOTA);
  EXPECT_EQ(accepted, 10000);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PeekMessageW(&m, a, WM_USER + 31, WM_USER + 31, PM_REMOVE));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PostMessageW(a, WM_USER + 32, 2, 0)) << i;
  EXPECT_FALSE(PostMessageW(a, WM_USER + 32, 2, 0));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)(WM_USER + 30));
  int left = 0;
  UINT last = 0;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ++left;
    last = m.message;
  }
  EXPECT_EQ(left, 9999);
  EXPECT_EQ(last, (UINT)(WM_USER + 32));
  DestroyWindow(a);
}

std::atomic<int> g_timerProcCalls{0};
void CALLBACK CountingTimerProc(HWND, UINT msg, UINT_PTR, DWORD) {
  if (msg == WM_TIMER) ++g_timerProcCalls;
}

TEST_F(MessageCore, TimersComeAfterPostedMessagesAndCoalesce) {
  HWND h = Make();
  ASSERT_EQ(SetTimer(h, 5, 1000, nullptr), 5u);
  qtclock::Advance(10500);  // ten periods pass unserved
  PostMessageW(h, WM_TEST, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)WM_TEST);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)WM_TIMER);
  EXPECT_EQ(m.hwnd, h);
  EXPECT_EQ(m.wParam, 5u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));  // one WM_TIMER for all of them

  {
    FastClock fast;
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);  // the next period, through the clock
    EXPECT_EQ(m.message, (UINT)WM_TIMER);
  }
  EXPECT_TRUE(KillTimer(h, 5));
  EXPECT_FALSE(KillTimer(h, 5));
  qtclock::Advance(5000);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));

  // a thread timer with a procedure: DispatchMessage calls it
  g_timerProcCalls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 200, CountingTimerProc);
  ASSERT_NE(id, 0u);
  qtclock::Advance(300);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, id);
  DispatchMessageW(&m);
  EXPECT_EQ(g_timerProcCalls.load(), 1);
  EXPECT_TRUE(KillTimer(nullptr, id));
  DispatchMessageW(&m);  // the timer is gone: its procedure is not called
  EXPECT_EQ(g_timerProcCalls.load(), 1);

  // timers die with their window
  SetTimer(h, 6, 100, nullptr);
  DestroyWindow(h);
  qtclock::Advance(1000);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageCore, RegisteredMessages) {
  UINT a = RegisterWindowMessageW(u"QtTest-12345678LOADER");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageW(u"qttest-12345678loader"), a);
  EXPECT_NE(RegisterWindowMessageW(u"QtTest-other"), a);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST_F(MessageCore, SendTimeoutAndHungOwner) {
  auto fast = std::make_unique<FastClock>();
  HWND h = nullptr;
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> ready{false};
  std::thread busy([&] {
    h = Make();
    ready = true;
    WaitForSingleObject(release, INFINITE);  // not a message wait: sent messages wait
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(h);
  });
  while (!ready.load()) std::this_thread::yield();
  DWORD_PTR result = 77;
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeoutW(h, WM_ECHO, 0, 1, SMTO_NORMAL, 1500, &result), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_TIMEOUT);
  EXPECT_EQ(result, 77u);
  qtclock::Advance(6000);  // it has not looked at its queue for over five seconds
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeoutW(h, WM_ECHO, 0, 1, SMTO_ABORTIFHUNG, 60000, &result), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_TIMEOUT);
  SetEvent(release);
  busy.join();
  CloseHandle(release);
  fast.reset();

  PumpThread pump;
  EXPECT_NE(SendMessageTimeoutW(pump.hwnd(), WM_ECHO, 0, 1, SMTO_ABORTIFHUNG, 1500, &result), 0);
  EXPECT_EQ(result, 2u);
}

TEST_F(MessageCore, MsgWaitAnswersASendingWorkerUntilItEnds) {
  HWND h = Make();
  struct Job {
    HWND target;
    std::atomic<int> answered{0};
  } job{h};
  auto routine = [](LPVOID p) -> DWORD {
    auto* j = static_cast<Job*>(p);
    for (int i = 0; i < 3; ++i) {
      DWORD_PTR r = 0;
      if (SendMessageTimeoutW(j->target, WM_ECHO, 0, i, SMTO_ABORTIFHUNG, 1500, &r) && r == DWORD_PTR(i + 1))
        ++j->answered;
    }
    return 0;
  };
  HANDLE th = CreateThread(nullptr, 0, routine, &job, 0, nullptr);
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &th, FALSE, INFINITE, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) break;
    ASSERT_EQ(r, WAIT_OBJECT_0 + 1);
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  EXPECT_EQ(job.answered.load(), 3);
  CloseHandle(th);

  // a posted message ends the wait as input; an event as an object
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  PostMessageW(h, WM_TEST, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  SetEvent(ev);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &ev, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
  ResetEvent(ev);
  // the message is still there, but no longer new after a look
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_ALLINPUT)) & QS_POSTMESSAGE, (DWORD)QS_POSTMESSAGE);
  {
    FastClock fast;
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 2000, QS_POSTMESSAGE), WAIT_TIMEOUT);
  }
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &ev, 0, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0 + 1);
  CloseHandle(ev);
  DestroyWindow(h);
}

std::atomic<int> g_afterReply{0};
LRESULT CALLBACK ReplyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TEST) {
    EXPECT_TRUE(InSendMessage());
    EXPECT_EQ(InSendMessageEx(nullptr), (DWORD)ISMEX_SEND);
    EXPECT_TRUE(ReplyMessage(55));
    EXPECT_EQ(InSendMessageEx(nullptr), (DWORD)(ISMEX_SEND | ISMEX_REPLIED));
    // the sender runs on while we are still here
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_afterReply.load() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    return 99;  // dropped: already answered
  }
  if (msg == WM_ECHO) {
    EXPECT_FALSE(InSendMessage());  // a call on the same thread
    return 1;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(MessageCore, ReplyMessageReleasesTheSenderEarly) {
  HWND h = Make();
  SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReplyProc));
  EXPECT_EQ(SendMessageW(h, WM_ECHO, 0, 0), 1);
  EXPECT_FALSE(ReplyMessage(1));  // not in a sent message
  g_afterReply = 0;
  std::atomic<LRESULT> got{0};
  std::thread sender([&] {
    got = SendMessageW(h, WM_TEST, 0, 0);
    g_afterReply = 1;
  });
  MSG m;
  while (g_afterReply.load() == 0) PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  sender.join();
  EXPECT_EQ(got.load(), 55);
  DestroyWindow(h);
}

WNDPROC g_base = nullptr;
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TEST) return 1 + CallWindowProcW(g_base, hwnd, msg, wParam, lParam);
  return CallWindowProcW(g_base, hwnd, msg, wParam, lParam);
}

TEST_F(MessageCore, WindowLongsAndSubclassing) {
  HWND h = Make();
  SetLastError(5);
  EXPECT_EQ(SetWindowLongPtrW(h, GWLP_USERDATA, 0x1234), 0);
  EXPECT_EQ(GetLastError(), 0u);  // a previous value of 0 is told from a failure this way
  EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 0x1234);
  EXPECT_EQ(SetWindowLongPtrW(h, 8, -7), 0);  // extra bytes
  EXPECT_EQ(GetWindowLongPtrW(h, 8), -7);
  EXPECT_EQ(GetWindowLongW(h, 8), -7);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(h, 9), 0);  // past cbWndExtra
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_INDEX);
  EXPECT_EQ(GetWindowLongPtrW(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(TestProc));

  g_base = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  EXPECT_EQ(g_base, TestProc);
  EXPECT_EQ(SendMessageW(h, WM_TEST, 1, 0), 1002);
  WCHAR name[64];
  EXPECT_EQ(GetClassNameW(h, name, 64), 19);
  EXPECT_EQ(std::u16string(name), u"QtTestMessageWindow");
  EXPECT_EQ(GetClassLongPtrW(h, GCL_CBWNDEXTRA), 16u);
  DestroyWindow(h);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

// A 32-bit long is read sign-extended and written without touching the bytes beside it; a class value
// is written like a window value, and the fields a class only reports refuse a write.
TEST_F(MessageCore, WindowAndClassValuesKeepTheirWidthsAndRefusals) {
  HWND h = Make();
  SetWindowLongPtrW(h, 0, -1);
  EXPECT_EQ(SetWindowLongW(h, 0, 0x12345678), -1);
  EXPECT_EQ(GetWindowLongPtrW(h, 0), static_cast<LONG_PTR>(0xFFFFFFFF12345678ull));
  SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(0x80000000u));  // the pop-up style's high bit
  EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE), static_cast<LONG_PTR>(INT32_MIN));

  const LONG_PTR cursor = 0x5150;  // only stored, never drawn
  SetLastError(5);
  EXPECT_EQ(SetClassLongPtrW(h, GCLP_HCURSOR, cursor), 0u);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(GetClassLongPtrW(h, GCLP_HCURSOR), static_cast<ULONG_PTR>(cursor));
  SetClassLongPtrW(h, GCLP_HCURSOR, 0);  // the suite's class, as it was
  for (int index : {GCW_ATOM, GCL_CBCLSEXTRA, 0 /* the class has no extra bytes */}) {
    SCOPED_TRACE(index);
    SetLastError(0);
    EXPECT_EQ(SetClassLongPtrW(h, index, 7), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_INDEX);
  }
  EXPECT_NE(GetClassLongPtrW(h, GCW_ATOM), 0u);
  DestroyWindow(h);
  SetLastError(0);
  EXPECT_EQ(SetClassLongPtrW(h, GCLP_HCURSOR, cursor), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MessageCore, ClassRegistration) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TestProc;
  wc.lpszClassName = u"qttestmessagewindow";  // another case of the suite's class
  SetLastError(0);
  EXPECT_EQ(RegisterClassW(&wc), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);
  wc.lpszClassName = u"QtTestOtherClass";
  ATOM atom = RegisterClassW(&wc);
  ASSERT_NE(atom, 0);
  WNDCLASSEXW info{};
  EXPECT_EQ(GetClassInfoExW(nullptr, u"QTTESTOTHERCLASS", &info), atom);
  EXPECT_EQ(info.lpfnWndProc, TestProc);
  HWND h = CreateWindowExW(0, MAKEINTATOM(atom), nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(UnregisterClassW(u"QtTestOtherClass", nullptr));  // has a window
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassW(u"QtTestOtherClass", nullptr));
  EXPECT_FALSE(GetClassInfoExW(nullptr, u"QtTestOtherClass", &info));
}

TEST_F(MessageCore, WindowsOfAnEndedThreadAreGoneAndTheirSendersReleased) {
  HWND h = nullptr;
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> ready{false};
  std::thread t([&] {
    h = Make();
    ready = true;
    WaitForSingleObject(go, INFINITE);  // ends without answering
  });
  while (!ready.load()) std::this_thread::yield();
  std::thread ender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SetEvent(go);
  });
  SetLastError(0);
  EXPECT_EQ(SendMessageW(h, WM_ECHO, 0, 1), 0);  // answered by the thread's end
  t.join();
  ender.join();
  EXPECT_FALSE(IsWindow(h));
  CloseHandle(go);
}

// The wait hooks of a thread that runs another event loop.
struct FakeLoop {
  std::mutex mu;
  std::condition_variable cv;
  bool woken = false;
  std::atomic<int> wakes{0};
  std::atomic<int> waits{0};
  static void Wake(void* p) {
    auto* self = static_cast<FakeLoop*>(p);
    ++self->wakes;
    std::lock_guard<std::mutex> g(self->mu);
    self->woken = true;
    self->cv.notify_all();
  }
  static void Wait(void* p, uint64_t deadline) {
    auto* self = static_cast<FakeLoop*>(p);
    ++self->waits;
    std::unique_lock<std::mutex> lock(self->mu);
    qtclock::WaitUntil(lock, self->cv, deadline, [&] { return self->woken; });
    self->woken = false;
  }
};

TEST_F(MessageCore, WaitHooksCarryTheThreadsMessageWaits) {
  FakeLoop loop;
  qtbase::ThreadWaitHooks hooks{FakeLoop::Wake, FakeLoop::Wait, &loop};
  std::atomic<DWORD> tid{0};
  std::atomic<UINT> got{0};
  std::thread ui([&] {
    qtbase::SetThreadWaitHooks(&hooks);
    tid = GetCurrentThreadId();
    MSG m;
    if (GetMessageW(&m, nullptr, 0, 0) > 0) got = m.message;
    qtbase::SetThreadWaitHooks(nullptr);
  });
  while (!tid.load()) std::this_thread::yield();
  while (loop.waits.load() == 0) std::this_thread::yield();  // blocked in its own loop
  EXPECT_TRUE(PostThreadMessageW(tid, WM_TEST, 0, 0));
  ui.join();
  EXPECT_EQ(got.load(), (UINT)WM_TEST);
  EXPECT_GE(loop.wakes.load(), 1);
}

// A post behind one the thread has not looked at yet needs no wake of its
// own; the first post after a look wakes the thread again.
TEST_F(MessageCore, PostsBeforeTheNextLookWakeOnce) {
  FakeLoop loop;
  qtbase::ThreadWaitHooks hooks{FakeLoop::Wake, FakeLoop::Wait, &loop};
  std::atomic<DWORD> tid{0};
  std::atomic<int> phase{0};
  std::vector<WPARAM> got;
  std::thread ui([&] {
    qtbase::SetThreadWaitHooks(&hooks);
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists
    tid = GetCurrentThreadId();
    for (int round = 1; round <= 2; ++round) {
      while (phase.load() != round) std::this_thread::yield();  // busy: no look meanwhile
      for (int i = 0; i < 3; ++i)
        if (GetMessageW(&m, nullptr, 0, 0) > 0) got.push_back(m.wParam);
      phase = -round;
    }
    qtbase::SetThreadWaitHooks(nullptr);
  });
  while (!tid.load()) std::this_thread::yield();
  for (int round = 1; round <= 2; ++round) {
    const int before = loop.wakes.load();
    for (WPARAM i = 0; i < 3; ++i) ASSERT_TRUE(PostThreadMessageW(tid, WM_TEST, round * 10 + i, 0));
    EXPECT_EQ(loop.wakes.load() - before, 1) << round;
    phase = round;
    while (phase.load() != -round) std::this_thread::yield();
  }
  ui.join();
  EXPECT_EQ(got, (std::vector<WPARAM>{10, 11, 12, 20, 21, 22}));
}

// A thread posting to itself outside a wait is awake: no wake, and its next
// look finds the messages. Posting to itself from inside its wait (its own
// event loop's processing, as a timer of that loop would) wakes the wait.
TEST_F(MessageCore, PostsToTheOwnThreadWakeOnlyItsWait) {
  struct PostingLoop : FakeLoop {
    std::atomic<int> postsInWait{0};
    static void Wait(void* p, uint64_t deadline) {
      auto* self = static_cast<PostingLoop*>(p);
      if (self->postsInWait.load() > 0) {
        --self->postsInWait;
        PostThreadMessageW(GetCurrentThreadId(), WM_TEST, 99, 0);
        // blocks until woken; the limit only ends a faulty run
        deadline = std::min(deadline, qtclock::NowMs() + 20000);
      }
      FakeLoop::Wait(p, deadline);
    }
  } loop;
  qtbase::ThreadWaitHooks hooks{FakeLoop::Wake, PostingLoop::Wait, &loop};
  std::vector<WPARAM> got;
  int wakesOutside = -1, waitsOutside = -1, wakesInWait = -1;
  std::thread ui([&] {
    qtbase::SetThreadWaitHooks(&hooks);
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    for (WPARAM i = 1; i <= 3; ++i) PostThreadMessageW(GetCurrentThreadId(), WM_TEST, i, 0);
    wakesOutside = loop.wakes.load();
    for (int i = 0; i < 3; ++i)
      if (GetMessageW(&m, nullptr, 0, 0) > 0) got.push_back(m.wParam);
    waitsOutside = loop.waits.load();
    loop.postsInWait = 1;
    const int before = loop.wakes.load();
    if (GetMessageW(&m, nullptr, 0, 0) > 0) got.push_back(m.wParam);
    wakesInWait = loop.wakes.load() - before;
    qtbase::SetThreadWaitHooks(nullptr);
  });
  ui.join();
  EXPECT_EQ(wakesOutside, 0);
  EXPECT_EQ(waitsOutside, 0);
  EXPECT_EQ(wakesInWait, 1);
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 2, 3, 99}));
}

// A posted message carries the replaceable clock's time, as fast as the clock
// runs, and a post to a window or thread that has ended fails.
TEST_F(MessageCore, PostedMessagesCarryTheClocksTimeAndEndedOwnersRefuse) {
  for (double speed : {1000.0, 1.0}) {
    qtclock::SetSpeed(speed);
    qtclock::Advance(3600000);
    HWND h = Make();
    const DWORD before = GetTickCount();
    ASSERT_TRUE(PostMessageW(h, WM_TEST, 1, 0));
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_TEST, 2, 0));
    const DWORD after = GetTickCount();
    for (WPARAM want : {1, 2}) {
      MSG m{};
      ASSERT_GT(GetMessageW(&m, nullptr, 0, 0), 0);
      EXPECT_EQ(m.wParam, want);
      EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), m.time);
      EXPECT_LE(static_cast<DWORD>(after - m.time), speed == 1.0 ? 1000u : after - before) << speed << " " << want;
      DispatchMessageW(&m);
    }
    DestroyWindow(h);
  }
  qtclock::Reset();

  HWND h = nullptr;
  std::atomic<DWORD> tid{0};
  std::thread t([&] {
    h = Make();
    tid = GetCurrentThreadId();
  });
  t.join();
  SetLastError(0);
  EXPECT_FALSE(PostMessageW(h, WM_TEST, 0, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageW(tid, WM_TEST, 0, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_THREAD_ID);
}

}  // namespace
