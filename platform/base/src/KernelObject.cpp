// The handle table, the per-thread records and the wait engine.
#include "KernelObject.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

#include "Clock.h"
#include "KernelObjectInternal.h"
#include "LastError.h"

namespace qtbase {

std::mutex& KernelLock() {
  static std::mutex* mu = new std::mutex;  // never destroyed: used during thread and process exit
  return *mu;
}

// ---- objects ------------------------------------------------------------------------

KernelObject::~KernelObject() = default;
// The defaults describe an object that never becomes ready. WaitCore reads a true result from
// Acquire as "abandoned", and a due time of UINT64_MAX as "no timed signal".
bool KernelObject::IsSignalled(DWORD) const { return false; }
bool KernelObject::Acquire(DWORD) { return false; }
uint64_t KernelObject::SignalDueMs() const { return UINT64_MAX; }

void KernelObject::WakeWaiters() {
  // Waiters are completed in the order they started waiting, so an
  // auto-reset event or a semaphore goes to the longest waiter first.
  for (Waiter* w : waiters_) w->Notify();
}

// The waking thread runs the sleeper's own tryComplete, so the object is acquired for the sleeper
// before it even runs. Testing done first keeps a finished wait from acquiring twice. Call with
// KernelLock held, since WaitCore changes the same state under it.
void Waiter::Notify() {
  if (!done && tryComplete && tryComplete()) done = true;
  cv->notify_all();
  if (thread && thread->hooks.wake) thread->hooks.wake(thread->hooks.context);
}

// Needs KernelLock. It settles the thread's waits now but hands the actual wake back as a copy, so
// the caller can drop the lock before calling Give. With no active wait, cv stays unset and Give
// skips it.
PendingWake TakeThreadWakeLocked(ThreadRecord& rec) {
  PendingWake wake;
  for (Waiter* w : rec.activeWaiters) {
    if (!w->done && w->tryComplete && w->tryComplete()) w->done = true;
    wake.cv = w->cv;  // one per thread: every wait of the thread blocks on it
  }
  wake.hooks = rec.hooks;
  return wake;
}

void PendingWake::Give() const {
  if (cv) cv->notify_all();
  if (hooks.wake) hooks.wake(hooks.context);
}

void NotifyThreadLocked(ThreadRecord& rec) { TakeThreadWakeLocked(rec).Give(); }

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

// ---- the handle table ---------------------------------------------------------------------

namespace {

struct HandleEntry {
  KernelObjectPtr obj;
  DWORD flags = 0;
};

// Has its own mutex, separate from KernelLock. Each entry holds a shared reference, so an object
// outlives its handle for as long as someone else still refers to it.
struct HandleTable {
  std::mutex mu;
  std::unordered_map<uintptr_t, HandleEntry> entries;
  uintptr_t next = 0x1000;  // multiples of 4, never handed out twice
};

HandleTable& Table() {
  static HandleTable* t = new HandleTable;
  return *t;
}

// The current process as an object: never signalled while we run.
class ProcessObject : public KernelObject {
 public:
  const char* KindName() const override { return "process"; }
};

KernelObjectPtr CurrentProcessObject() {
  static KernelObjectPtr* p = new KernelObjectPtr(std::make_shared<ProcessObject>());
  return *p;
}

}  // namespace

// Each call makes a new entry, even for an object that already has handles, so flags belong to the
// handle and not to the object. The first value is 0x1000, the next 0x1004. Flag bits other than
// the two known ones are dropped.
HANDLE NewHandle(KernelObjectPtr obj, DWORD flags) {
  if (!obj) return nullptr;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> g(t.mu);
  uintptr_t v = t.next;
  t.next += 4;
  t.entries.emplace(v, HandleEntry{std::move(obj), flags & (HANDLE_FLAG_INHERIT | HANDLE_FLAG_PROTECT_FROM_CLOSE)});
  return reinterpret_cast<HANDLE>(v);
}

// Returns a shared reference, so the object stays alive for the caller even if another thread
// closes the handle meanwhile. Pseudo handles have no table entry and are resolved first. Null is
// never handed out, so it fails as an invalid handle.
KernelObjectPtr ObjectFromHandle(HANDLE h) {
  if (h == QT_CURRENT_PROCESS_PSEUDO_HANDLE) return CurrentProcessObject();
  if (h == QT_CURRENT_THREAD_PSEUDO_HANDLE) return CurrentThreadObject();
  HandleTable& t = Table();
  {
    std::lock_guard<std::mutex> g(t.mu);
    auto it = t.entries.find(reinterpret_cast<uintptr_t>(h));
    if (it != t.entries.end()) return it->second.obj;
  }
  SetInvalidHandleError();
  return nullptr;
}

size_t OpenHandleCount() {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> g(t.mu);
  return t.entries.size();
}

// ---- thread records ------------------------------------------------------------------------

namespace {

std::unordered_map<DWORD, ThreadRecord*>& Registry() {  // KernelLock()
  static auto* m = new std::unordered_map<DWORD, ThreadRecord*>;
  return *m;
}

// The static TLS model: the layer is loaded with the program, and these are read at every
// message call (the dynamic model costs a call to __tls_get_addr each time).
#define QTBASE_STATIC_TLS __attribute__((tls_model("initial-exec")))
QTBASE_STATIC_TLS thread_local ThreadRecord* t_record = nullptr;
QTBASE_STATIC_TLS thread_local DWORD t_tid = 0;

// Its destructor is the thread's exit path. The exit steps run first, while t_record is still set
// and the record registered, so code they call finds this same record.
struct RecordHolder {
  std::shared_ptr<ThreadRecord> rec;
  ~RecordHolder() {
    if (!rec) return;
    RunThreadExit(*rec);
    {
      std::lock_guard<std::mutex> g(KernelLock());
      auto& reg = Registry();
      auto it = reg.find(rec->tid);
      // Thread ids can be reused and CurrentThreadRecord overwrites the entry for its id, so erase
      // it only if it still points at this record.
      if (it != reg.end() && it->second == rec.get()) reg.erase(it);
    }
    t_record = nullptr;
    // Anything the thread does in the layer from here on gets a fresh record
    // that is never cleaned up (only other thread-local destructors run now).
    rec.reset();
  }
};

thread_local RecordHolder t_holder;

}  // namespace

DWORD CurrentThreadIdFast() {
  // Zero is never a real thread id, so it can mark the cache as unfilled and save a system call on
  // later uses.
  if (t_tid == 0) t_tid = static_cast<DWORD>(::syscall(SYS_gettid));
  return t_tid;
}

ThreadRecord& CurrentThreadRecord() {
  if (t_record) return *t_record;
  auto rec = std::make_shared<ThreadRecord>();
  rec->tid = CurrentThreadIdFast();
  rec->self = pthread_self();
  {
    std::lock_guard<std::mutex> g(KernelLock());
    Registry()[rec->tid] = rec.get();
  }
  t_record = rec.get();
  if (!t_holder.rec) t_holder.rec = rec;
  else new std::shared_ptr<ThreadRecord>(rec);  // late in thread exit: kept to the end
  return *t_record;
}

// The caller must hold KernelLock and keep it while using the pointer. RecordHolder unregisters
// under that lock before it lets the record go.
ThreadRecord* FindThreadRecordLocked(DWORD tid) {
  auto& reg = Registry();
  auto it = reg.find(tid);
  return it == reg.end() ? nullptr : it->second;
}

// Runs once per record, guarded by exited. APCs still queued at this point are dropped without
// being called. The lock is released before ThreadObjectExit because std::mutex cannot be locked
// again by its holder.
void RunThreadExit(ThreadRecord& rec) {
  if (rec.exited) return;
  MessageCoreThreadExit(rec);
  SyncThreadExit(rec);
  {
    std::lock_guard<std::mutex> g(KernelLock());
    rec.apcs.clear();
    rec.exited = true;
  }
  ThreadObjectExit(rec);
}

// ---- the wait engine ----------------------------------------------------------------------------

bool RunPendingApcs(ThreadRecord& rec) {
  bool any = false;
  for (;;) {
    std::pair<ApcFunc, ULONG_PTR> apc;
    {
      // The lock covers only the removal of one entry. The function itself runs unlocked, so it
      // may wait or queue further APCs, which this loop then also runs.
      std::lock_guard<std::mutex> g(KernelLock());
      if (rec.apcs.empty()) break;
      apc = rec.apcs.front();
      rec.apcs.pop_front();
    }
    any = true;
    if (apc.first) apc.first(apc.second);
  }
  return any;
}

// The deadline is an absolute time on the NowMs clock, with UINT64_MAX for no limit. The optional
// extra condition acts like one more object after the last.
DWORD WaitCore(const std::vector<KernelObjectPtr>& objs, bool waitAll, uint64_t deadline, bool alertable,
               const ExtraWait* extra) {
  ThreadRecord& rec = CurrentThreadRecord();
  const DWORD tid = rec.tid;
  const size_t n = objs.size();
  DWORD result = WAIT_TIMEOUT;
  bool apcWake = false;

  // Runs under KernelLock, either here or on a waking thread through Waiter. Returning true means
  // the objects have been acquired and result is set, so it must not run again afterwards.
  auto tryComplete = [&]() -> bool {
    // Tested before the objects, so a queued APC ends the wait without consuming any signal.
    if (alertable && !rec.apcs.empty()) {
      apcWake = true;
      return true;
    }
    if (waitAll) {
      // Everything is checked before anything is acquired. Taking objects one at a time could
      // leave some held by a wait that then times out.
      for (const auto& o : objs)
        if (!o->IsSignalled(tid)) return false;
      if (extra && !extra->ready()) return false;
      DWORD r = WAIT_OBJECT_0;
      // Acquire stands first in the condition so that every object is taken, even after an
      // abandoned one was found. The lowest abandoned index is reported: if 1 and 3 are abandoned,
      // the result is WAIT_ABANDONED_0 + 1.
      for (size_t i = 0; i < n; ++i)
        if (objs[i]->Acquire(tid) && r == WAIT_OBJECT_0) r = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
      result = (n == 0 && extra) ? WAIT_OBJECT_0 + static_cast<DWORD>(n) : r;
      return true;
    }
    // The lowest signalled index wins and the others stay untouched.
    for (size_t i = 0; i < n; ++i) {
      if (objs[i]->IsSignalled(tid)) {
        bool abandoned = objs[i]->Acquire(tid);
        result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
        return true;
      }
    }
    // With three objects, the extra condition reports WAIT_OBJECT_0 + 3.
    if (extra && extra->ready()) {
      result = WAIT_OBJECT_0 + static_cast<DWORD>(n);
      return true;
    }
    return false;
  };

  std::unique_lock<std::mutex> lock(KernelLock());
  // Lives on this stack while the lists hold raw pointers to it, so every way out of the loop must
  // pass the removal below. Joining the lists and the first test happen under one hold of the
  // lock, so no signal can slip in between.
  Waiter w;
  w.cv = rec.waitCv;
  w.thread = &rec;
  w.tryComplete = tryComplete;
  rec.activeWaiters.push_back(&w);
  for (const auto& o : objs) WaitAccess::Waiters(*o).push_back(&w);

  const bool useHooks = extra && extra->useHooks && rec.hooks.wait;
  for (;;) {
    // The order matters: if a waker has already set done, calling tryComplete again would acquire
    // a second time.
    if (w.done || tryComplete()) {
      w.done = true;
      break;
    }
    uint64_t now = qtclock::NowMs();
    // Checked after the attempt, so a deadline already past still polls the objects once.
    if (deadline != UINT64_MAX && now >= deadline) break;
    uint64_t wakeAt = deadline;
    // Sleep no longer than the earliest timed signal. With a deadline of 5000 and an object due at
    // 1200, the thread wakes at 1200 and tests again.
    for (const auto& o : objs) wakeAt = std::min(wakeAt, o->SignalDueMs());
    if (extra && extra->dueMs) wakeAt = std::min(wakeAt, extra->dueMs());
    if (useHooks) {
      // The hooks are copied under the lock, which is then released because other threads need it
      // to signal. Whatever happened meanwhile is picked up at the top of the loop.
      WaitHookSet hooks = rec.hooks;
      lock.unlock();
      hooks.wait(hooks.context, wakeAt);
      lock.lock();
    } else {
      qtclock::WaitUntil(lock, *w.cv, wakeAt, [&] { return w.done; });
    }
  }

  for (const auto& o : objs) {
    auto& list = WaitAccess::Waiters(*o);
    // Removes every match, which matters when the same object was passed twice and so lists this
    // waiter twice.
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
  }
  rec.activeWaiters.erase(std::remove(rec.activeWaiters.begin(), rec.activeWaiters.end(), &w),
                          rec.activeWaiters.end());
  bool completed = w.done;
  lock.unlock();

  if (!completed) return WAIT_TIMEOUT;
  // The APCs run after the waiter is unlisted and the lock released, so they can start waits of
  // their own on this thread.
  if (apcWake) {
    RunPendingApcs(rec);
    return WAIT_IO_COMPLETION;
  }
  return result;
}

}  // namespace qtbase

// ---- Win32 handle functions --------------------------------------------------------------------

using namespace qtbase;

BOOL CloseHandle(HANDLE hObject) {
  if (hObject == QT_CURRENT_PROCESS_PSEUDO_HANDLE || hObject == QT_CURRENT_THREAD_PSEUDO_HANDLE) return TRUE;
  KernelObjectPtr doomed;  // released outside the table lock
  {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> g(t.mu);
    auto it = t.entries.find(reinterpret_cast<uintptr_t>(hObject));
    // An unknown handle and a protected one fail with the same error, and the entry stays as it
    // was.
    if (it == t.entries.end() || (it->second.flags & HANDLE_FLAG_PROTECT_FROM_CLOSE)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    doomed = std::move(it->second.obj);
    t.entries.erase(it);
  }
  return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD /*dwDesiredAccess*/, BOOL bInheritHandle, DWORD dwOptions) {
  if (hSourceProcessHandle != QT_CURRENT_PROCESS_PSEUDO_HANDLE ||
      hTargetProcessHandle != QT_CURRENT_PROCESS_PSEUDO_HANDLE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Resolving the source turns a pseudo handle into a real object, so duplicating the
  // current-thread pseudo handle yields a table handle that other threads can use for this thread.
  // The reference also keeps the object alive if the source is closed below.
  KernelObjectPtr obj = ObjectFromHandle(hSourceHandle);
  if (!obj) return FALSE;
  if (lpTargetHandle) *lpTargetHandle = NewHandle(obj, bInheritHandle ? HANDLE_FLAG_INHERIT : 0);
  if (dwOptions & DUPLICATE_CLOSE_SOURCE) CloseHandle(hSourceHandle);
  return TRUE;
}

BOOL GetHandleInformation(HANDLE hObject, LPDWORD lpdwFlags) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> g(t.mu);
  // Looks in the table directly, so pseudo handles fail here, unlike in ObjectFromHandle.
  auto it = t.entries.find(reinterpret_cast<uintptr_t>(hObject));
  if (it == t.entries.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lpdwFlags) *lpdwFlags = it->second.flags;
  return TRUE;
}

BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.entries.find(reinterpret_cast<uintptr_t>(hObject));
  if (it == t.entries.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const DWORD known = HANDLE_FLAG_INHERIT | HANDLE_FLAG_PROTECT_FROM_CLOSE;
  // Only bits in both dwMask and known change. With flags 1, mask 2 and new flags 2, the result is
  // (1 & ~2) | 2 = 3.
  it->second.flags = (it->second.flags & ~(dwMask & known)) | (dwFlags & dwMask & known);
  return TRUE;
}
