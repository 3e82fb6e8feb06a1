// Internal machinery shared by the kernel-object, synchronisation, thread and
// message-core sources: per-thread records, waiters and the wait engine.
#pragma once

#include "KernelObject.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace qtbase {

struct ThreadRecord;
struct MessageQueue;
class ThreadObject;

// A thread blocked in a wait. Guarded by KernelLock().
struct Waiter {
  std::shared_ptr<std::condition_variable> cv;  // the thread's own (ThreadRecord::waitCv)
  // Completes the wait when it can (acquiring what it consumes); set only
  // while the thread waits. Run by the thread itself and by whoever wakes it.
  std::function<bool()> tryComplete;
  bool done = false;
  ThreadRecord* thread = nullptr;

  // Evaluates tryComplete and wakes the thread (also out of its wait hook).
  void Notify();
};

// Hooks through which a thread's message waits block (see MessageCore.h).
struct WaitHookSet {
  void (*wake)(void* context) = nullptr;
  void (*wait)(void* context, uint64_t deadlineMs) = nullptr;
  void* context = nullptr;
};

typedef void(CALLBACK* ApcFunc)(ULONG_PTR);

// Everything the layer keeps per OS thread; created on first use.
struct ThreadRecord {
  DWORD tid = 0;
  pthread_t self{};
  std::vector<Waiter*> activeWaiters;  // innermost last (a wait hook may wait again)
  std::deque<std::pair<ApcFunc, ULONG_PTR>> apcs;
  std::vector<std::weak_ptr<KernelObject>> ownedMutexes;
  std::shared_ptr<ThreadObject> object;  // the thread's kernel object, made on demand
  std::shared_ptr<MessageQueue> queue;   // made on first use of the message core
  WaitHookSet hooks;                     // set by a window layer for its UI thread
  // what the thread's waits block on; shared so that a waker may signal it after the lock
  std::shared_ptr<std::condition_variable> waitCv = std::make_shared<std::condition_variable>();
  DWORD exitCode = 0;
  bool exited = false;
};

// Wakes a thread's waits so they look at its queue and APCs again; also
// wakes it out of its wait hook. KernelLock() held.
void NotifyThreadLocked(ThreadRecord& rec);

// A thread's wake, taken under KernelLock() and given once the waker has
// released it: a thread woken under the lock would at once block on it again
// (on one core each post cost four switches instead of two). A wait hook's
// context must outlive the posts in flight (the window layer's live for the
// process).
struct PendingWake {
  std::shared_ptr<std::condition_variable> cv;
  WaitHookSet hooks;
  void Give() const;  // KernelLock() not held
};
// Completes the thread's waits that can complete now and says how to wake
// it. KernelLock() held.
PendingWake TakeThreadWakeLocked(ThreadRecord& rec);

// The calling thread's record (created on first use, registered by id).
ThreadRecord& CurrentThreadRecord();
DWORD CurrentThreadIdFast();

// A live thread's record by id, or null. KernelLock() held.
ThreadRecord* FindThreadRecordLocked(DWORD tid);

// Thread end: windows and queue, owned mutexes, the thread object. Idempotent.
void RunThreadExit(ThreadRecord& rec);

// Implemented by the message core, Sync and Threads; called by RunThreadExit.
void MessageCoreThreadExit(ThreadRecord& rec);
void SyncThreadExit(ThreadRecord& rec);
void ThreadObjectExit(ThreadRecord& rec);

// The thread object of the calling thread (for GetCurrentThread()).
std::shared_ptr<KernelObject> CurrentThreadObject();

// An extra condition of a wait besides the objects (the message queue).
struct ExtraWait {
  std::function<bool()> ready;       // KernelLock() held
  std::function<uint64_t()> dueMs;   // when ready() may become true by itself; KernelLock() held
  bool useHooks = false;             // block through the thread's wait hooks when set
};

// The wait engine. Returns WAIT_OBJECT_0 + i / WAIT_ABANDONED_0 + i,
// WAIT_OBJECT_0 + objs.size() for the extra condition, WAIT_IO_COMPLETION
// (APCs run) or WAIT_TIMEOUT. deadline: qtclock ms, UINT64_MAX for none.
DWORD WaitCore(const std::vector<KernelObjectPtr>& objs, bool waitAll, uint64_t deadline, bool alertable,
               const ExtraWait* extra);

// Runs the calling thread's queued APCs (not under the lock); true if any ran.
bool RunPendingApcs(ThreadRecord& rec);

// Access to KernelObject's private waiter list for the wait engine.
struct WaitAccess {
  static std::vector<Waiter*>& Waiters(KernelObject& o) { return o.waiters_; }
};

}  // namespace qtbase
