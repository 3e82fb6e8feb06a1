/*
 * Checks the Windows synchronisation objects and waits: critical sections, events, semaphores,
 * mutexes, named objects, timers, queued calls and interlocked operations. Most tests put an
 * object into a known state, wait on it from one or more threads, then poll with a zero timeout to
 * see what the wait consumed. Such a poll takes an auto-reset event or a semaphore count itself,
 * so the order of the checks matters. Long timeouts run under FastClock, while Eventually measures
 * real time. Threads still blocked must be released before they are joined, or the test hangs.
 */
#include "Sync.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Clock.h"
#include "FastClock.h"
#include "LastError.h"
#include "Threads.h"

// POSIX leaves this declaration to the program; RunChild copies the environment from it.
extern char** environ;

namespace {

// Polls (real time) until pred holds or ten seconds pass.
template <class Pred>
bool Eventually(Pred pred) {
  // The condition is tested before the deadline, so one that already holds returns true without
  // sleeping.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(SyncCriticalSection, RecursiveForItsOwnerAndExclusiveForOthers) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  // The owner may enter again, which only raises the count; each entry needs its own leave.
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  EXPECT_EQ(cs.RecursionCount, 2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(cs.OwningThread), GetCurrentThreadId());

  BOOL otherGot = TRUE;
  // The attempt has to come from another thread, since the owner would succeed. Joining at once
  // makes the result readable here.
  std::thread([&] { otherGot = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(otherGot);

  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  EXPECT_EQ(cs.OwningThread, nullptr);
  std::thread([&] {
    otherGot = TryEnterCriticalSection(&cs);
    // Whoever got in must leave before its thread ends, or the section would be deleted while
    // still owned.
    if (otherGot) LeaveCriticalSection(&cs);
  }).join();
  EXPECT_TRUE(otherGot);
  DeleteCriticalSection(&cs);

  CRITICAL_SECTION zeroed = {};  // never initialised: still works
  EnterCriticalSection(&zeroed);
  LeaveCriticalSection(&zeroed);
  DeleteCriticalSection(&zeroed);
}

TEST(SyncCriticalSection, ExcludesConcurrentWriters) {
  CRITICAL_SECTION cs;
  InitializeCriticalSectionAndSpinCount(&cs, 4000);
  // Deliberately not atomic: without exclusion, increments from the four threads could be lost and
  // the sum fall short of 4 * 20000.
  long counter = 0;
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&cs);
        // Entered twice so that the inner leave is also tested; if that one released the section,
        // another thread could get in too early.
        EnterCriticalSection(&cs);
        ++counter;
        LeaveCriticalSection(&cs);
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&cs);
}

TEST(SyncEvent, AutoResetWakesExactlyOneOfTwoWaiters) {
  HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> ts;
  for (int i = 0; i < 2; ++i)
    ts.emplace_back([&] {
      EXPECT_EQ(WaitForSingleObject(ev, INFINITE), WAIT_OBJECT_0);
      ++woken;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let both wait
  ASSERT_TRUE(SetEvent(ev));
  ASSERT_TRUE(Eventually([&] { return woken.load() >= 1; }));
  // Gives a second thread, woken by mistake, time to show up in the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(woken.load(), 1);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);  // consumed by the one waiter
  // Releases the remaining waiter; without this the join would never return.
  ASSERT_TRUE(SetEvent(ev));
  for (auto& t : ts) t.join();
  EXPECT_EQ(woken.load(), 2);
  CloseHandle(ev);
}

TEST(SyncEvent, ManualResetWakesAllAndStaysSet) {
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> ts;
  for (int i = 0; i < 3; ++i)
    ts.emplace_back([&] {
      if (WaitForSingleObject(ev, INFINITE) == WAIT_OBJECT_0) ++woken;
    });
  // No pause is needed first: the event stays set, so a thread that starts waiting later passes as
  // well.
  SetEvent(ev);
  for (auto& t : ts) t.join();
  EXPECT_EQ(woken.load(), 3);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  ResetEvent(ev);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  // a pulse without waiters leaves it reset
  PulseEvent(ev);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  CloseHandle(ev);
}

// A pulse frees only threads already waiting, and the test cannot know when both are, so it
// repeats the pulse and checks each time that the event is left reset.
TEST(SyncEvent, PulseReleasesTheWaitersOfThatMoment) {
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> ts;
  for (int i = 0; i < 2; ++i)
    ts.emplace_back([&] {
      if (WaitForSingleObject(ev, INFINITE) == WAIT_OBJECT_0) ++woken;
    });
  // A thread may not be waiting yet at a pulse: it misses that one, so pulse
  // until both are released; no pulse leaves the event signalled.
  EXPECT_TRUE(Eventually([&] {
    PulseEvent(ev);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);  // a late waiter gets nothing
    return woken.load() == 2;
  }));
  if (woken.load() < 2) SetEvent(ev);  // never leave a thread blocked
  for (auto& t : ts) t.join();
  EXPECT_EQ(woken.load(), 2);
  CloseHandle(ev);
}

TEST(SyncWait, MultipleObjectsWaitAny) {
  HANDLE a = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE b = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE hs[] = {a, b};
  {
    // Lets the 30-second timeout pass without a real wait of that length; the block limits it to
    // this one call.
    FastClock fast;
    EXPECT_EQ(WaitForMultipleObjects(2, hs, FALSE, 30000), WAIT_TIMEOUT);
  }
  SetEvent(b);
  // The result carries the index of the object that ended the wait, here 1 for b.
  EXPECT_EQ(WaitForMultipleObjects(2, hs, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);  // taken
  SetEvent(a);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, hs, FALSE, 0), WAIT_OBJECT_0);  // the lowest index wins
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);                // b untouched by that wait

  // a signal from another thread ends an unlimited wait
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(b);
  });
  // Both events were consumed above, so only the other thread's signal can end this wait.
  EXPECT_EQ(WaitForMultipleObjects(2, hs, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
  t.join();
  CloseHandle(a);
  CloseHandle(b);
}

// The event a and the semaphore are ready but b is not. A wait for all must then leave the ready
// ones untouched, and take all three together once b is set.
TEST(SyncWait, MultipleObjectsWaitAllTakesAllOrNothing) {
  HANDLE a = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE s = CreateSemaphoreW(nullptr, 1, 5, nullptr);
  HANDLE b = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE hs[] = {a, s, b};
  {
    FastClock fast;
    EXPECT_EQ(WaitForMultipleObjects(3, hs, TRUE, 20000), WAIT_TIMEOUT);
  }
  // the time-out consumed nothing
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
  // The check above consumed the event, so it is set again for the next wait.
  SetEvent(a);
  LONG prev = -1;
  // The previous count of 1 shows that the time-out took nothing. The release makes it 2 and the
  // next wait brings it back to 1.
  ReleaseSemaphore(s, 1, &prev);
  EXPECT_EQ(prev, 1);  // still its one count
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(b);
  });
  // A wait for all has no single index to report and returns the base value.
  EXPECT_EQ(WaitForMultipleObjects(3, hs, TRUE, INFINITE), WAIT_OBJECT_0);
  t.join();
  // all three were taken at once
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);

  // the same object twice in a wait-all, no handles, a bad handle
  HANDLE twice[] = {a, a};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(0, hs, FALSE, 0), WAIT_FAILED);
  // One unknown handle fails the whole call, even beside a valid one.
  HANDLE bad[] = {a, reinterpret_cast<HANDLE>(0x7777)};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, bad, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  // The arrays twice and bad only repeat the handle a, so closing the three in hs closes
  // everything.
  for (HANDLE h : hs) CloseHandle(h);
}

TEST(SyncSemaphore, CountsAndMaximum) {
  SetLastError(0);
  // The initial count may not exceed the maximum, and 3 is above 2.
  EXPECT_EQ(CreateSemaphoreW(nullptr, 3, 2, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);

  HANDLE s = CreateSemaphoreW(nullptr, 2, 3, nullptr);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  LONG prev = -1;
  // Two waits have emptied the semaphore, so the previous count is 0 and adding 3 reaches the
  // maximum exactly.
  EXPECT_TRUE(ReleaseSemaphore(s, 3, &prev));
  EXPECT_EQ(prev, 0);
  SetLastError(0);
  // Set to a value no count can have, to show that a failed release leaves the output alone.
  prev = -1;
  EXPECT_FALSE(ReleaseSemaphore(s, 1, &prev));  // past the maximum
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_TOO_MANY_POSTS);
  EXPECT_EQ(prev, -1);
  // A release must add at least one.
  EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
  int taken = 0;
  while (WaitForSingleObject(s, 0) == WAIT_OBJECT_0) ++taken;
  EXPECT_EQ(taken, 3);  // the failed release changed nothing

  // a release of n wakes n waiters
  std::atomic<int> woken{0};
  std::vector<std::thread> ts;
  for (int i = 0; i < 3; ++i)
    ts.emplace_back([&] {
      if (WaitForSingleObject(s, INFINITE) == WAIT_OBJECT_0) ++woken;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Frees two of the three waiters; the third needs the later release of 1 before the join can
  // finish.
  ReleaseSemaphore(s, 2, nullptr);
  ASSERT_TRUE(Eventually([&] { return woken.load() == 2; }));
  ReleaseSemaphore(s, 1, nullptr);
  for (auto& t : ts) t.join();
  EXPECT_EQ(woken.load(), 3);
  CloseHandle(s);
}

TEST(SyncMutex, RecursiveOwnershipAndRelease) {
  // Created as owned, so this thread already holds it once; the wait below makes it twice and two
  // releases are needed.
  HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // again, recursively
  DWORD other = 0;
  std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
  EXPECT_EQ(other, WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(m));
  std::thread([&] {
    other = WaitForSingleObject(m, 0);
    SetLastError(0);
    BOOL released = ReleaseMutex(m);  // not the owner
    EXPECT_FALSE(released);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_OWNER);
  }).join();
  EXPECT_EQ(other, WAIT_TIMEOUT);  // still held once
  EXPECT_TRUE(ReleaseMutex(m));
  // Both holds are given back, so this thread is no longer the owner.
  EXPECT_FALSE(ReleaseMutex(m));
  std::thread([&] {
    other = WaitForSingleObject(m, 0);
    // Released before the thread ends, since ending as owner would leave the mutex abandoned.
    if (other == WAIT_OBJECT_0) ReleaseMutex(m);
  }).join();
  EXPECT_EQ(other, WAIT_OBJECT_0);
  CloseHandle(m);
}

TEST(SyncMutex, AbandonedWhenTheOwnerEnds) {
  HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); }).join();  // ends owning it
  // The wait succeeds and hands over ownership, but its result says that the last owner ended
  // without releasing.
  EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));  // the abandoned wait made us the owner
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // and it is normal again
  ReleaseMutex(m);

  // abandonment reported with its index in a wait for several objects
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Abandons the mutex a second time, now for the wait on two objects.
  std::thread([&] { WaitForSingleObject(m, 0); }).join();
  HANDLE hs[] = {ev, m};
  // The event is not set, so the mutex at index 1 ends the wait, and the index is added to the
  // abandoned base value.
  EXPECT_EQ(WaitForMultipleObjects(2, hs, FALSE, 1000), WAIT_ABANDONED_0 + 1);
  ReleaseMutex(m);
  CloseHandle(ev);
  CloseHandle(m);
}

TEST(SyncNamedObjects, SameNameSameObjectWithinTheProcess) {
  const char16_t* name = u"qtest-named-event";
  HANDLE a = CreateEventW(nullptr, TRUE, FALSE, name);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  // The create still succeeds with a second handle to the first object; only the last error tells
  // that it was not new.
  HANDLE b = CreateEventW(nullptr, FALSE, TRUE, name);  // the arguments of a second create are ignored
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_NE(a, b);
  SetEvent(b);
  // Waiting twice tells the kinds apart: had the second create's auto-reset been applied, the
  // first wait would have reset the event.
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);  // manual reset, as created first
  // The Local prefix names the same space as no prefix, so this finds the same event.
  HANDLE c = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Local\\qtest-named-event");
  EXPECT_NE(c, nullptr);

  SetLastError(0);
  // Events and mutexes share one set of names, so a mutex cannot take the name of a live event.
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, name), nullptr);  // a name of another kind
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);

  CloseHandle(a);
  CloseHandle(b);
  CloseHandle(c);
  SetLastError(0);
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, name), nullptr);  // gone with its last handle
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, name);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  CloseHandle(fresh);

  HANDLE m1 = CreateMutexW(nullptr, TRUE, u"qtest-named-mutex-local");
  // Asks for ownership too, but an existing mutex is not acquired by a create. One release through
  // m1 therefore frees it, and the release through m2 fails.
  HANDLE m2 = CreateMutexW(nullptr, TRUE, u"qtest-named-mutex-local");
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(ReleaseMutex(m1));
  EXPECT_FALSE(ReleaseMutex(m2));  // the second create did not take it again
  CloseHandle(m1);
  CloseHandle(m2);
}

// Child side of the cross-process test: exits with 0 when the mutex existed,
// 2 when it was new.
TEST(SyncNamedMutexChild, Run) {
  // Set only by RunChild, so an ordinary run of all tests skips this one.
  const char* name = std::getenv("QT_TEST_MUTEX_NAME");
  if (!name) GTEST_SKIP() << "helper of SyncNamedObjects.MutexSeenAcrossProcesses";
  // Widens byte by byte, which is right as long as the name is plain ASCII.
  std::u16string wide(name, name + std::strlen(name));
  HANDLE m = CreateMutexW(nullptr, TRUE, wide.c_str());
  DWORD err = GetLastError();
  // Ends at once with the answer as exit code, before the test framework can return a result of
  // its own. A 3 means that the create failed or left some other error.
  std::_Exit(m && err == ERROR_ALREADY_EXISTS ? 0 : (m && err == 0 ? 2 : 3));
}

// Starts this same executable again, limited by a filter to the child test, with the mutex name in
// its environment. Returns the child's exit code, or -1 if it could not be started or did not exit
// normally.
int RunChild(const std::string& name) {
  std::string filter = "--gtest_filter=SyncNamedMutexChild.Run";
  char* argv[] = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  // Added to a copy, so this process's own environment stays unchanged.
  envs.push_back("QT_TEST_MUTEX_NAME=" + name);
  std::vector<char*> envp;
  // Pointers are taken only after envs is complete: another push_back could move the strings and
  // leave them dangling. The list must end with a null.
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(SyncNamedObjects, MutexSeenAcrossProcesses) {
  // The process id keeps test runs at the same time from meeting under one name; the backslash is
  // part of the name.
  std::string name = "Qtest1234," + std::to_string(getpid()) + "\\x";
  std::u16string wide(name.begin(), name.end());
  // The child's mutex ends with the child, so the create below still finds the name free.
  EXPECT_EQ(RunChild(name), 2);  // nobody holds it: new in the child

  HANDLE m = CreateMutexW(nullptr, TRUE, wide.c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  EXPECT_EQ(RunChild(name), 0);  // the child sees ours
  CloseHandle(m);
  EXPECT_EQ(RunChild(name), 2);  // released with our handle
}

TEST(SyncWaitableTimer, RelativeDueTimeAndPeriod) {
  HANDLE t = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  LARGE_INTEGER due;
  // A negative due time is relative and counts units of 100 ns: 5000 ms * 10000 = 50,000,000
  // units.
  due.QuadPart = -5000LL * 10000;  // 5 s from now
  uint64_t start = qtclock::NowMs();
  ASSERT_TRUE(SetWaitableTimer(t, &due, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);  // the clock still runs at real speed here
  // Stays in force to the end of the test, so the waits below take little real time.
  FastClock fast;
  EXPECT_EQ(WaitForSingleObjectEx(t, 60000, TRUE), WAIT_OBJECT_0);
  // Measured on the clock the timer uses; the steady clock would show less than five seconds.
  EXPECT_GE(qtclock::NowMs() - start, 5000u);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);  // auto reset
  // Longer than the first delay of 5 s, so a timer that repeated would be caught.
  EXPECT_EQ(WaitForSingleObject(t, 8000), WAIT_TIMEOUT);  // one-shot

  due.QuadPart = -3000LL * 10000;
  // Here the first expiry comes after 3 s and the others follow at the period, which is given in
  // milliseconds.
  ASSERT_TRUE(SetWaitableTimer(t, &due, 3000, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(t, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(t, 60000), WAIT_OBJECT_0);  // periodic
  ASSERT_TRUE(CancelWaitableTimer(t));
  // Takes a signal that may already be pending, so the next wait sees only what happens after the
  // cancel. Its 10 s would span three periods.
  WaitForSingleObject(t, 0);  // a period that ended just before the cancel
  EXPECT_EQ(WaitForSingleObject(t, 10000), WAIT_TIMEOUT);

  // a completion routine is not offered
  SetLastError(0);
  EXPECT_FALSE(SetWaitableTimer(t, &due, 0, [](LPVOID, DWORD, DWORD) {}, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_SUPPORTED);
  CloseHandle(t);
}

// The argument carries the address of the counter, which must outlive the queued call.
void CALLBACK CountApc(ULONG_PTR p) { ++*reinterpret_cast<std::atomic<int>*>(p); }

TEST(SyncApc, EndsAnAlertableWaitOnItsThread) {
  std::atomic<int> ran{0};
  std::atomic<DWORD> ranOn{0};
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> result{0};
  HANDLE th = nullptr;
  std::atomic<bool> ready{false};
  std::thread worker([&] {
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it. The main thread
    // needs a real one to name the worker.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &th, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    // Set only after th is stored, so the main thread reads a finished handle once it sees the
    // flag.
    ready = true;
    result = WaitForSingleObjectEx(ev, INFINITE, TRUE);
    ranOn = GetCurrentThreadId();
    // a plain (not alertable) wait leaves queued calls alone
    EXPECT_EQ(SleepEx(0, TRUE), 0u);
  });
  ASSERT_TRUE(Eventually([&] { return ready.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The event is never set, so this call is the only thing that can end the worker's unlimited
  // wait.
  EXPECT_TRUE(QueueUserAPC(CountApc, th, reinterpret_cast<ULONG_PTR>(&ran)));
  worker.join();
  EXPECT_EQ(result.load(), WAIT_IO_COMPLETION);
  EXPECT_EQ(ran.load(), 1);
  // the thread has ended: nothing can be queued
  EXPECT_EQ(WaitForSingleObject(th, 1000), WAIT_OBJECT_0);
  // The refused call must not be run later either, as it points at a local counter.
  EXPECT_FALSE(QueueUserAPC(CountApc, th, reinterpret_cast<ULONG_PTR>(&ran)));
  CloseHandle(th);
  CloseHandle(ev);
}

TEST(SyncInterlocked, ReturnValues) {
  volatile LONG v = 5;
  // Increment and decrement return the new value; the exchange calls below return the one before.
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
  EXPECT_EQ(v, 12);
  // The new value comes before the one to compare with: 7 does not match 12, so 1 is not stored.
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 7), 12);  // no match: unchanged
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
  EXPECT_EQ(v, 1);
  // Above 32 bits, so an operation that cut the value would be seen.
  volatile LONGLONG big = 0x100000000LL;
  EXPECT_EQ(InterlockedIncrement64(&big), 0x100000001LL);
  int x = 0, y = 0;
  PVOID volatile p = &x;
  EXPECT_EQ(InterlockedCompareExchangePointer(&p, &y, &x), &x);
  EXPECT_EQ(p, &y);

  volatile LONG shared = 0;
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&] {
      // Here the increments need no lock: none may be lost, which gives 4 * 10000.
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&shared);
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(shared, 40000);
}

}  // namespace
