/*
 * Drives the Win32-style thread calls with real threads: creation, suspension, termination, exit
 * codes, priorities, names and thread-local slots. Several tests hold a thread on a manual-reset
 * event or an atomic flag, check what its handle reports meanwhile, then let it go and wait before
 * reading the exit code. What a thread shares with its test lives on the test's stack, so the
 * thread must have finished with it before the test returns.
 */
#include "Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "LastError.h"
#include "Sync.h"

namespace {

// Shared by a test and GatedRoutine. The event is manual-reset and starts unsignalled: once set it
// stays set, so a thread that reaches the wait later passes straight through. The destructor
// closes it, so no thread may still need it by then.
struct Gate {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> runs{0};
  std::atomic<DWORD> tid{0};
  ~Gate() { CloseHandle(go); }
};

DWORD WINAPI GatedRoutine(LPVOID p) {
  auto* g = static_cast<Gate*>(p);
  g->tid = GetCurrentThreadId();
  // Counted before the wait, so a test can see that the body has started while the thread is still
  // held.
  ++g->runs;
  WaitForSingleObject(g->go, INFINITE);
  return 42;
}

TEST(Threads, HandleSignalledAtTheEndWithTheExitCode) {
  Gate g;
  DWORD tid = 0;
  HANDLE h = CreateThread(nullptr, 0, GatedRoutine, &g, 0, &tid);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(tid, 0u);
  EXPECT_NE(tid, GetCurrentThreadId());
  EXPECT_EQ(GetThreadId(h), tid);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
  // The thread cannot end before go is set, so the short wait has to time out.
  EXPECT_EQ(WaitForSingleObject(h, 10), WAIT_TIMEOUT);
  SetEvent(g.go);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  // Compared only after the wait, as the new thread may not have stored its id any earlier.
  EXPECT_EQ(g.tid.load(), tid);
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(CloseHandle(h));
}

TEST(Threads, SuspendedStartRunsOnResume) {
  Gate g;
  SetEvent(g.go);
  HANDLE h = CreateThread(nullptr, 0, GatedRoutine, &g, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(h, nullptr);
  // Both calls return the suspend count from before the call. CREATE_SUSPENDED starts it at 1,
  // this raises it to 2, and the first resume returns 2 and leaves 1, so the thread is still held.
  // The second resume returns 1 and reaches 0, which starts it.
  EXPECT_EQ(SuspendThread(h), 1u);  // not started: counts
  EXPECT_EQ(ResumeThread(h), 2u);
  EXPECT_EQ(WaitForSingleObject(h, 50), WAIT_TIMEOUT);
  EXPECT_EQ(g.runs.load(), 0);
  EXPECT_EQ(ResumeThread(h), 1u);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(g.runs.load(), 1);
  EXPECT_EQ(ResumeThread(h), 0u);
  CloseHandle(h);
}

TEST(Threads, TerminateOnlyBeforeTheStartOrItself) {
  Gate g;
  HANDLE suspended = CreateThread(nullptr, 0, GatedRoutine, &g, CREATE_SUSPENDED, nullptr);
  EXPECT_TRUE(TerminateThread(suspended, 7));
  EXPECT_EQ(WaitForSingleObject(suspended, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(suspended, &code);
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(g.runs.load(), 0);  // never ran
  CloseHandle(suspended);

  // The same gate serves again: runs is still 0, so the loop below ends only once this second
  // thread is inside its routine.
  HANDLE running = CreateThread(nullptr, 0, GatedRoutine, &g, 0, nullptr);
  while (g.runs.load() == 0) std::this_thread::yield();
  // Cleared so that the error read below can only come from the refused call.
  SetLastError(0);
  EXPECT_FALSE(TerminateThread(running, 1));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_SUPPORTED);
  EXPECT_EQ(SuspendThread(running), (DWORD)-1);
  SetEvent(g.go);
  EXPECT_EQ(WaitForSingleObject(running, INFINITE), WAIT_OBJECT_0);
  GetExitCodeThread(running, &code);
  // 42 and not 1: the refused termination left no trace in the exit code.
  EXPECT_EQ(code, 42u);
  CloseHandle(running);
}

struct Unwound {
  bool* flag;
  ~Unwound() { *flag = true; }
};

unsigned __stdcall ExitingRoutine(void* p) {
  Unwound u{static_cast<bool*>(p)};
  // Ends the thread from inside the routine with code 9. The flag is set only if the stack is
  // unwound on the way out, so that u is destroyed.
  _endthreadex(9);
}

TEST(Threads, ExitThreadUnwindsAndSetsTheCode) {
  bool unwound = false;
  unsigned tid = 0;
  // The handle comes back as an integer and stays the caller's to close, unlike the one from
  // _beginthread.
  auto h = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ExitingRoutine, &unwound, 0, &tid));
  ASSERT_NE(h, nullptr);
  EXPECT_NE(tid, 0u);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(h, &code);
  EXPECT_EQ(code, 9u);
  EXPECT_TRUE(unwound);
  CloseHandle(h);
}

// A thread-local whose destructor, at the thread's very end, says it runs
// and waits to be let go.
struct Teardown {
  // The handshake in order: the destructor sets running, the test sets letGo, the destructor sets
  // done.
  std::atomic<bool> running{false}, letGo{false}, done{false};
};
// A destructor takes no argument, so it finds the test's Teardown here. Set before the thread is
// created and cleared only after it has ended.
Teardown* g_teardown = nullptr;
struct LateTeardown {
  bool used = false;
  ~LateTeardown() {
    g_teardown->running = true;
    // 600000 sleeps of 100 microseconds are at least 60 seconds, so the thread does not wait for
    // ever if the test fails before setting letGo.
    for (int i = 0; i < 600000 && !g_teardown->letGo; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    g_teardown->done = true;
  }
};
thread_local LateTeardown t_late;

DWORD WINAPI RoutineWithTeardown(LPVOID) {
  t_late.used = true;  // made on this thread, destroyed as it ends
  return 5;
}

TEST(Threads, HandleSignalledOnlyOnceTheThreadsOwnTeardownIsOver) {
  Teardown t;
  g_teardown = &t;
  HANDLE h = CreateThread(nullptr, 0, RoutineWithTeardown, nullptr, 0, nullptr);
  ASSERT_NE(h, nullptr);
  for (int i = 0; i < 600000 && !t.running; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
  ASSERT_TRUE(t.running);
  // its body has returned, its thread-locals are still going: not ended yet
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
  t.letGo = true;
  EXPECT_EQ(WaitForSingleObject(h, 600000), WAIT_OBJECT_0);
  // done is the destructor's last store, so finding it set shows that the handle was not signalled
  // ahead of it.
  EXPECT_TRUE(t.done);
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 5u);
  CloseHandle(h);
  g_teardown = nullptr;
}

void __cdecl PlainRoutine(void* p) { static_cast<std::atomic<int>*>(p)->store(1); }

TEST(Threads, BeginThreadClosesItsOwnHandle) {
  std::atomic<int> ran{0};
  uintptr_t h = _beginthread(PlainRoutine, 0, &ran);
  // Failure is -1 here, where _beginthreadex returns 0.
  ASSERT_NE(h, static_cast<uintptr_t>(-1));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  DWORD flags;
  // The thread's end closes the handle, so the test polls until it is unknown instead of waiting
  // on it, and gives up after ten seconds.
  while (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(ran.load(), 1);
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(h)));  // already closed by the thread's end
}

TEST(Threads, ForeignThreadsHaveHandlesToo) {
  std::atomic<HANDLE> shared{nullptr};
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> tid{0};
  std::thread t([&] {
    tid = GetCurrentThreadId();
    HANDLE mine = nullptr;
    // GetCurrentThread returns a pseudo handle that means whichever thread uses it. It has to
    // become a real handle here before the other thread can wait on it.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mine, 0, FALSE, 0);
    // Stored after tid, so once the test sees the handle, the id it passes to OpenThread is there
    // too.
    shared = mine;
    WaitForSingleObject(go, INFINITE);
  });
  while (!shared.load()) std::this_thread::yield();
  HANDLE h = shared.load();
  EXPECT_EQ(WaitForSingleObject(h, 10), WAIT_TIMEOUT);
  HANDLE opened = OpenThread(SYNCHRONIZE, FALSE, tid);
  EXPECT_NE(opened, nullptr);
  SetEvent(go);
  t.join();
  EXPECT_EQ(WaitForSingleObject(h, 1000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(opened, 1000), WAIT_OBJECT_0);
  CloseHandle(opened);
  CloseHandle(h);
  CloseHandle(go);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(Threads, PrioritiesAreKept) {
  HANDLE self = GetCurrentThread();
  EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_FALSE(SetThreadPriority(self, 7));
  // Put back, because this is the thread that goes on to run other tests.
  EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_NORMAL));
  EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x999)), THREAD_PRIORITY_ERROR_RETURN);
}

// Reads the name the kernel keeps for a thread of this process, so tid must be the kernel's own
// id. The result is empty if there is no such thread.
std::string CommOf(DWORD tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string s;
  std::getline(in, s);
  return s;
}

TEST(Threads, NamesAreCutToFifteenBytes) {
  // An id of -1 means the calling thread. The name has 14 bytes and fits whole.
  EXPECT_TRUE(qtbase::SetThreadName(static_cast<DWORD>(-1), "ThreadRecvData"));
  EXPECT_EQ(CommOf(GetCurrentThreadId()), "ThreadRecvData");

  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> tid{0};
  std::thread t([&] {
    tid = GetCurrentThreadId();
    WaitForSingleObject(go, INFINITE);
  });
  while (!tid.load()) std::this_thread::yield();
  EXPECT_TRUE(qtbase::SetThreadName(tid, "DownloadTradeThread"));
  EXPECT_EQ(CommOf(tid), "DownloadTradeTh");
  // a multi-byte character is not cut in half
  EXPECT_TRUE(qtbase::SetThreadName(tid, "abcdefghijklm\xe4\xb8\x87"));
  // 13 letters and a three-byte character make 16 bytes. Cutting at 15 would leave two bytes of
  // the character, so all of it goes.
  EXPECT_EQ(CommOf(tid), "abcdefghijklm");
  SetEvent(go);
  t.join();
  CloseHandle(go);
  EXPECT_FALSE(qtbase::SetThreadName(0x7ffffff0, "nobody"));
}

TEST(ThreadsTls, ValuesArePerThreadAndStartNull) {
  DWORD idx = TlsAlloc();
  ASSERT_NE(idx, TLS_OUT_OF_INDEXES);
  int mine = 1, theirs = 2;
  EXPECT_TRUE(TlsSetValue(idx, &mine));
  // Starts non-null, so the null expected below must come from the slot.
  void* seen = &mine;
  void* seenAfterSet = nullptr;
  std::thread([&] {
    seen = TlsGetValue(idx);
    TlsSetValue(idx, &theirs);
    seenAfterSet = TlsGetValue(idx);
  }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(seenAfterSet, &theirs);
  // A successful TlsGetValue resets the last error to 0, which tells a stored null from a failure.
  SetLastError(99);
  EXPECT_EQ(TlsGetValue(idx), &mine);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_TRUE(TlsFree(idx));
  EXPECT_FALSE(TlsFree(idx));
  EXPECT_FALSE(TlsSetValue(idx, &mine));
  // This thread's slot still held &mine when it was freed, and that must not show through if the
  // index is reused.
  DWORD again = TlsAlloc();
  EXPECT_EQ(TlsGetValue(again), nullptr);  // an index handed out again reads null
  TlsFree(again);
}

}  // namespace
