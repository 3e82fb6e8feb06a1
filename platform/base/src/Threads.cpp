// Threads over std::thread, thread objects, APCs, names and TLS.
#include "Threads.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>
#include <system_error>
#include <thread>

#include "KernelObjectInternal.h"
#include "LastError.h"
#include "Sync.h"

namespace qtbase {

// A thread's state moves from tidKnown to running to ended, under KernelLock(). A thread
// terminated before its start skips running. Handles, the thread's record and the reaper share the
// object, so it can outlive the thread and still give its exit code.
class ThreadObject : public KernelObject {
 public:
  const char* KindName() const override { return "thread"; }
  bool IsSignalled(DWORD) const override { return ended; }

  DWORD tid = 0;
  bool tidKnown = false;
  bool running = false;     // the start routine has been entered
  bool ended = false;
  bool terminated = false;  // ended by TerminateThread before it ran
  DWORD exitCode = STILL_ACTIVE;
  // Counts only before the start routine is entered; the thread sits at the gate until it is 0.
  int suspendCount = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  bool reaped = false;  // started by the layer: signalled by the reaper once joined
  std::condition_variable gate;  // start-up hand-shake and the suspended start
};

std::shared_ptr<KernelObject> CurrentThreadObject() {
  ThreadRecord& rec = CurrentThreadRecord();
  std::lock_guard<std::mutex> g(KernelLock());
  // A thread that this layer didn't start, such as the main one, gets its object when first asked
  // for. It is plainly running already, and reaped stays false, so ThreadObjectExit has to signal
  // it.
  if (!rec.object) {
    rec.object = std::make_shared<ThreadObject>();
    rec.object->tid = rec.tid;
    rec.object->tidKnown = true;
    rec.object->running = true;
  }
  return rec.object;
}

void ThreadObjectExit(ThreadRecord& rec) {
  std::shared_ptr<ThreadObject> obj;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    // Moved out of the record so that the reference is dropped after the lock is given back.
    obj = std::move(rec.object);
    if (obj && !obj->ended) {
      // A thread terminated before it ran keeps the code that TerminateThread stored.
      if (!obj->terminated) obj->exitCode = rec.exitCode;
      // For a reaped thread only the exit code is stored here; the reaper sets ended after the
      // join.
      if (!obj->reaped) {
        obj->ended = true;
        obj->WakeWaiters();
      }
    }
  }
}

namespace {

// The threads the layer starts are joined by one reaper thread, which signals
// a thread's handle only once the thread is wholly gone: after its body, its
// thread-local destructors and the libraries' per-thread teardown (Qt's font
// caches, for one). Whoever waits on a thread handle may then tear down what
// that teardown still uses, as at the end of a process.
//
// Thread contract: Adopt is called by the starting thread, Finished by the
// ending thread at the end of its body; the reaper thread joins and signals.
// Members under m_lock. Never destroyed (it runs to the process's end).
class Reaper {
 public:
  static Reaper& Get() {
    static std::mutex made;
    static Reaper* r = nullptr;
    std::lock_guard<std::mutex> g(made);
    // The process id shows whether this is a forked child. The reaper inherited from the parent is
    // left as it is, since its mutex may have been held at the fork.
    if (!r || r->m_pid != ::getpid()) r = new Reaper;  // a forked child has no reaper thread
    return *r;
  }
  // May come after Finished for the same thread, as a short routine can end before its starter
  // gets here. Both calls therefore notify, and Ready() waits for the pair.
  void Adopt(ThreadObject* obj, std::thread t) {
    std::lock_guard<std::mutex> g(m_lock);
    m_threads.emplace(obj, std::move(t));
    m_cv.notify_one();
  }
  void Finished(std::shared_ptr<ThreadObject> obj, HANDLE closeAfter) {
    std::lock_guard<std::mutex> g(m_lock);
    m_finished.push_back({std::move(obj), closeAfter});
    m_cv.notify_one();
  }

 private:
  struct T_Done {
    std::shared_ptr<ThreadObject> obj;
    HANDLE closeAfter;
  };
  Reaper() : m_pid(::getpid()) { std::thread([this] { Run(); }).detach(); }
  void Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
      m_cv.wait(lock, [&] { return Ready() != m_finished.end(); });
      auto it = Ready();
      T_Done done = std::move(*it);
      m_finished.erase(it);
      auto t = m_threads.find(done.obj.get());
      std::thread os = std::move(t->second);
      m_threads.erase(t);
      // The join can last as long as the thread's teardown, and Adopt and Finished need the lock
      // meanwhile.
      lock.unlock();
      os.join();
      {
        std::lock_guard<std::mutex> g(KernelLock());
        done.obj->ended = true;
        done.obj->WakeWaiters();
      }
      // Only _beginthread asks for this. The handle is closed after the signal, so those waiting
      // on it are woken first.
      if (done.closeAfter) CloseHandle(done.closeAfter);
      // Dropped before the lock is taken again, because this may be the last reference and run the
      // destructor.
      done.obj.reset();
      lock.lock();
    }
  }
  // a finished thread whose std::thread its starter has handed over
  std::vector<T_Done>::iterator Ready() {
    return std::find_if(m_finished.begin(), m_finished.end(),
                        [&](const T_Done& d) { return m_threads.count(d.obj.get()) != 0; });
  }

  const pid_t m_pid;
  std::mutex m_lock;
  std::condition_variable m_cv;
  // The raw pointer is a sound key: the start block, and after it the finished entry, keeps the
  // object alive until the map entry is gone, so its address can't be reused in between.
  std::map<ThreadObject*, std::thread> m_threads;
  std::vector<T_Done> m_finished;
};

// Tells ThreadEnd that ExitThread has already stored an exit code, which the routine's result must
// not replace.
thread_local bool t_exitCodeSet = false;

// Belongs to the new thread once that has started, and ThreadEnd deletes it; if the start fails,
// StartThread does.
struct StartBlock {
  std::shared_ptr<ThreadObject> obj;
  DWORD (*routine)(void*) = nullptr;
  void* arg = nullptr;
  bool closeOwnHandle = false;
  HANDLE handle = nullptr;
};

// Runs at the end of the thread body, also when ExitThread unwinds it.
struct ThreadEnd {
  StartBlock* sb;
  DWORD* result;
  ~ThreadEnd() {
    ThreadRecord& rec = CurrentThreadRecord();
    // After ExitThread the result still holds its initial 0, so the recorded code is kept. A null
    // result means that the routine was never run.
    if (result && !t_exitCodeSet) rec.exitCode = *result;
    RunThreadExit(rec);
    // Comes after the exit work because it allows the reaper to join this thread and then signal
    // its handle.
    Reaper::Get().Finished(std::move(sb->obj), sb->closeOwnHandle ? sb->handle : nullptr);
    delete sb;
  }
};

void ThreadBody(StartBlock* sb) {
  ThreadRecord& rec = CurrentThreadRecord();
  bool run;
  {
    std::unique_lock<std::mutex> lock(KernelLock());
    sb->obj->tid = rec.tid;
    sb->obj->tidKnown = true;
    rec.object = sb->obj;
    // Tells StartThread that the id is known, before the wait for a resume; otherwise starting a
    // suspended thread would block its creator.
    sb->obj->gate.notify_all();
    // The wait gives up KernelLock() while it sleeps. TerminateThread opens the gate too, and the
    // routine is then skipped.
    sb->obj->gate.wait(lock, [&] { return sb->obj->suspendCount == 0 || sb->obj->terminated; });
    run = !sb->obj->terminated;
    // Set under the same hold of the lock as the test above, so that SuspendThread and
    // TerminateThread find the thread either still at the gate or running.
    if (run) sb->obj->running = true;
  }
  DWORD result = 0;
  // Declared after result, so it is destroyed first and can still read it.
  ThreadEnd end{sb, run ? &result : nullptr};
  if (run) result = sb->routine(sb->arg);
}

HANDLE StartThread(DWORD (*routine)(void*), void* arg, DWORD flags, DWORD* tidOut, bool closeOwnHandle) {
  if (!routine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = std::make_shared<ThreadObject>();
  obj->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  obj->reaped = true;
  HANDLE h = NewHandle(obj);
  auto* sb = new StartBlock{obj, routine, arg, closeOwnHandle, h};
  Reaper& reaper = Reaper::Get();
  try {
    reaper.Adopt(obj.get(), std::thread(ThreadBody, sb));
  } catch (const std::system_error&) {
    delete sb;
    CloseHandle(h);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::unique_lock<std::mutex> lock(KernelLock());
  // Waits for the thread's own report, so that the id is valid when this returns.
  obj->gate.wait(lock, [&] { return obj->tidKnown; });
  if (tidOut) *tidOut = obj->tid;
  return h;
}

struct CrtStart {
  unsigned(__stdcall* ex)(void*) = nullptr;
  void(__cdecl* plain)(void*) = nullptr;
  void* arg = nullptr;
};

DWORD CrtTrampoline(void* p) {
  // Copied and freed before the call, because a routine that leaves through ExitThread never comes
  // back here.
  CrtStart s = *static_cast<CrtStart*>(p);
  delete static_cast<CrtStart*>(p);
  if (s.ex) return s.ex(s.arg);
  s.plain(s.arg);
  return 0;
}

std::shared_ptr<ThreadObject> ThreadOf(HANDLE h) { return HandleObject<ThreadObject>(h); }

}  // namespace
}  // namespace qtbase

using namespace qtbase;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId) {
  return StartThread(lpStartAddress, lpParameter, dwCreationFlags, lpThreadId, false);
}

uintptr_t _beginthreadex(void*, unsigned, unsigned(__stdcall* start_address)(void*), void* arglist,
                         unsigned initflag, unsigned* thrdaddr) {
  if (!start_address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto* s = new CrtStart{start_address, nullptr, arglist};
  DWORD tid = 0;
  HANDLE h = StartThread(CrtTrampoline, s, initflag, &tid, false);
  if (!h) {
    // The trampoline hasn't run when the start fails, so the block is still owned here.
    delete s;
    return 0;
  }
  if (thrdaddr) *thrdaddr = tid;
  return reinterpret_cast<uintptr_t>(h);
}

uintptr_t _beginthread(void(__cdecl* start_address)(void*), unsigned, void* arglist) {
  if (!start_address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // Failure is -1 here but 0 in _beginthreadex; callers must test for the right one.
    return static_cast<uintptr_t>(-1);
  }
  auto* s = new CrtStart{nullptr, start_address, arglist};
  // The last argument has the reaper close the handle after the thread's end, so the caller must
  // not close it.
  HANDLE h = StartThread(CrtTrampoline, s, 0, nullptr, true);
  if (!h) {
    delete s;
    return static_cast<uintptr_t>(-1);
  }
  return reinterpret_cast<uintptr_t>(h);
}

void ExitThread(DWORD dwExitCode) {
  // The code is stored before the unwinding starts, since ThreadEnd runs during it and passes the
  // record on.
  CurrentThreadRecord().exitCode = dwExitCode;
  qtbase::t_exitCodeSet = true;
  pthread_exit(nullptr);  // unwinds the stack; the thread's end runs on the way out
}

void _endthreadex(unsigned retval) { ExitThread(retval); }
void _endthread() { ExitThread(0); }

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto t = ThreadOf(hThread);
  if (!t) return FALSE;
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // STILL_ACTIVE is given until the handle is signalled, even if the exit code has been stored and
  // the thread is only waiting to be joined.
  std::lock_guard<std::mutex> g(KernelLock());
  *lpExitCode = t->ended ? t->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateThread(HANDLE hThread, DWORD dwExitCode) {
  auto t = ThreadOf(hThread);
  if (!t) return FALSE;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    if (t->ended) return TRUE;
    // Still at the gate: it is let through only to end, without entering its routine. The handle
    // is signalled later by the reaper, not on return from here.
    if (!t->running) {
      t->terminated = true;
      t->exitCode = dwExitCode;
      t->gate.notify_all();
      return TRUE;
    }
    // A running thread can end only itself; for another one the call is refused.
    if (t->tid != CurrentThreadIdFast()) {
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
  }
  ExitThread(dwExitCode);
}

DWORD SuspendThread(HANDLE hThread) {
  auto t = ThreadOf(hThread);
  if (!t) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> g(KernelLock());
  // Works only on a thread that hasn't entered its routine, as the gate is the one place where it
  // can be held.
  if (t->running || t->ended) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return static_cast<DWORD>(-1);
  }
  return static_cast<DWORD>(t->suspendCount++);
}

DWORD ResumeThread(HANDLE hThread) {
  auto t = ThreadOf(hThread);
  if (!t) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> g(KernelLock());
  int prev = t->suspendCount;
  // The gate opens when the count reaches 0. A thread created suspended and suspended once more
  // has a count of 2: the first resume returns 2 and leaves it waiting, the second returns 1 and
  // starts it.
  if (prev > 0 && --t->suspendCount == 0) t->gate.notify_all();
  return static_cast<DWORD>(prev);
}

DWORD GetCurrentThreadId() { return CurrentThreadIdFast(); }
HANDLE GetCurrentThread() { return QT_CURRENT_THREAD_PSEUDO_HANDLE; }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
HANDLE GetCurrentProcess() { return QT_CURRENT_PROCESS_PSEUDO_HANDLE; }

DWORD GetThreadId(HANDLE Thread) {
  auto t = ThreadOf(Thread);
  if (!t) return 0;
  std::lock_guard<std::mutex> g(KernelLock());
  return t->tid;
}

HANDLE OpenThread(DWORD, BOOL bInheritHandle, DWORD dwThreadId) {
  std::shared_ptr<ThreadObject> obj;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    ThreadRecord* rec = FindThreadRecordLocked(dwThreadId);
    if (!rec || rec->exited) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // Made on demand as in CurrentThreadObject() and kept in the record, so that all handles to
    // one thread lead to the same object.
    if (!rec->object) {
      rec->object = std::make_shared<ThreadObject>();
      rec->object->tid = rec->tid;
      rec->object->tidKnown = true;
      rec->object->running = true;
    }
    obj = rec->object;
  }
  return NewHandle(obj, bInheritHandle ? HANDLE_FLAG_INHERIT : 0);
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
  auto t = ThreadOf(hThread);
  if (!t) return FALSE;
  // Accepts the range from lowest to highest and the two outer values, with nothing in between: 5,
  // for example, is refused.
  if (!(nPriority == THREAD_PRIORITY_IDLE || nPriority == THREAD_PRIORITY_TIME_CRITICAL ||
        (nPriority >= THREAD_PRIORITY_LOWEST && nPriority <= THREAD_PRIORITY_HIGHEST))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(KernelLock());
  // Only remembered for GetThreadPriority; the system's scheduling is not changed.
  t->priority = nPriority;
  return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
  auto t = ThreadOf(hThread);
  if (!t) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> g(KernelLock());
  return t->priority;
}

BOOL SwitchToThread() { return ::sched_yield() == 0; }

DWORD QueueUserAPC(PAPCFUNC pfnAPC, HANDLE hThread, ULONG_PTR dwData) {
  auto t = ThreadOf(hThread);
  if (!t) return 0;
  std::lock_guard<std::mutex> g(KernelLock());
  // The id is known before the gate, so an APC can be queued to a thread that is still suspended.
  ThreadRecord* rec = t->ended || !t->tidKnown ? nullptr : FindThreadRecordLocked(t->tid);
  if (!rec || rec->exited) {
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }
  rec->apcs.emplace_back(pfnAPC, dwData);
  NotifyThreadLocked(*rec);
  return 1;
}

// ---- names ------------------------------------------------------------------------------

BOOL qtbase::SetThreadName(DWORD threadId, const char* name) {
  char buf[16] = {};
  if (name) {
    size_t len = std::strlen(name);
    // Linux keeps 15 bytes and a terminator. Cutting steps back to the start of a character: 14
    // letters followed by a two-byte one are 16 bytes, the byte at 15 continues a character, and
    // so 14 are kept.
    if (len > 15) {
      len = 15;
      while (len > 0 && (static_cast<unsigned char>(name[len]) & 0xC0) == 0x80) --len;  // not inside a character
    }
    std::memcpy(buf, name, len);
  }
  if (threadId == 0 || threadId == static_cast<DWORD>(-1) || threadId == CurrentThreadIdFast())
    return pthread_setname_np(pthread_self(), buf) == 0;
  // Another thread is named through its entry in /proc, so threadId has to be the kernel's thread
  // id.
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%u/comm", threadId);
  FILE* f = std::fopen(path, "w");
  if (!f) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool ok = std::fputs(buf, f) >= 0;
  // fclose stands first so that it runs even after a failed write. The text is buffered, so an
  // error may show only here.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// ---- thread-local storage ---------------------------------------------------------------------

namespace {

constexpr DWORD kTlsSlots = 1088;

struct TlsTable {
  std::mutex mu;
  bool used[kTlsSlots] = {};
  uint64_t generation[kTlsSlots] = {};
};

TlsTable& Tls() {
  // Never deleted, so that threads still running during the process's exit can use it.
  static TlsTable* t = new TlsTable;
  return *t;
}

struct TlsValue {
  // Starts at 0, which no allocated index has, because TlsAlloc raises the count to at least 1. An
  // entry that was never set therefore reads as null.
  uint64_t generation = 0;
  void* value = nullptr;
};
thread_local std::vector<TlsValue> t_tls;

// Only the shared table needs the lock; the values are in the thread's own vector and are read and
// written without one.
bool SlotInUse(DWORD index, uint64_t* generation) {
  if (index >= kTlsSlots) return false;
  TlsTable& t = Tls();
  std::lock_guard<std::mutex> g(t.mu);
  if (!t.used[index]) return false;
  *generation = t.generation[index];
  return true;
}

}  // namespace

DWORD TlsAlloc() {
  TlsTable& t = Tls();
  std::lock_guard<std::mutex> g(t.mu);
  for (DWORD i = 0; i < kTlsSlots; ++i) {
    if (!t.used[i]) {
      t.used[i] = true;
      ++t.generation[i];  // values left from an earlier owner of the index read as null
      return i;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD dwTlsIndex) {
  TlsTable& t = Tls();
  std::lock_guard<std::mutex> g(t.mu);
  if (dwTlsIndex >= kTlsSlots || !t.used[dwTlsIndex]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The values in the threads' vectors stay as they are and become unreachable; freeing what they
  // point to is up to the caller.
  t.used[dwTlsIndex] = false;
  return TRUE;
}

LPVOID TlsGetValue(DWORD dwTlsIndex) {
  uint64_t gen;
  if (!SlotInUse(dwTlsIndex, &gen)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Clears the error so that a caller can tell a stored null from a failed call.
  SetLastError(ERROR_SUCCESS);
  if (dwTlsIndex >= t_tls.size() || t_tls[dwTlsIndex].generation != gen) return nullptr;
  return t_tls[dwTlsIndex].value;
}

BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
  uint64_t gen;
  if (!SlotInUse(dwTlsIndex, &gen)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Grows only as far as needed: index 9 in an empty vector makes 10 entries, and the nine before
  // it have generation 0.
  if (dwTlsIndex >= t_tls.size()) t_tls.resize(dwTlsIndex + 1);
  t_tls[dwTlsIndex] = TlsValue{gen, lpTlsValue};
  return TRUE;
}
