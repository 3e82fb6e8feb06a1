// Kernel objects and the handle table.
//
// Every HANDLE of the layer (files, events, mutexes, semaphores, waitable
// timers, threads, processes) names a qtbase::KernelObject held in one
// process-wide table. Handles are opaque values, unique for the life of the
// process (a closed handle's value is never handed out again), so a stale or
// made-up handle is detected: CloseHandle and the waits fail with
// ERROR_INVALID_HANDLE. Objects are reference counted (std::shared_ptr): each
// open handle holds one reference, and so does a thread while it waits on the
// object or works with it, so CloseHandle during a wait or a read is safe.
//
// Adding a kind of object (for example the file object of FileSystem.h):
//
//   class FileObject : public qtbase::KernelObject {
//    public:
//     explicit FileObject(int fd) : fd_(fd) {}
//     ~FileObject() override { ::close(fd_); }   // runs when the last handle closes
//     const char* KindName() const override { return "file"; }
//     int fd_;
//   };
//   HANDLE h = qtbase::NewHandle(std::make_shared<FileObject>(fd));
//   ...
//   auto file = qtbase::HandleObject<FileObject>(h);   // null (ERROR_INVALID_HANDLE)
//   if (!file) return FALSE;                           // for a bad or foreign handle
//
// A kind that is never signalled (files) overrides nothing else: a wait on it
// times out (or never ends with INFINITE), as a wait on a synchronous file
// does on Windows. A waitable kind overrides IsSignalled() and, when a
// successful wait changes its state (auto-reset event, semaphore count, mutex
// ownership), Acquire(). Both run with KernelLock() held; whoever changes the
// state that IsSignalled() reports does so with KernelLock() held and then
// calls WakeWaiters().
#pragma once

#include "WinDef.h"

#include <memory>
#include <mutex>
#include <vector>

namespace qtbase {

struct Waiter;  // a blocked thread (internal)

class KernelObject : public std::enable_shared_from_this<KernelObject> {
 public:
  KernelObject() = default;
  virtual ~KernelObject();
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  // A short name of the kind, for diagnostics ("event", "file", ...).
  virtual const char* KindName() const = 0;

  // Whether a wait by thread `threadId` would be satisfied now.
  // Called with KernelLock() held. Default: never signalled.
  virtual bool IsSignalled(DWORD threadId) const;

  // A wait by `threadId` has been satisfied: take what the wait consumes.
  // Returns true when the object was an abandoned mutex (WAIT_ABANDONED).
  // Called with KernelLock() held, only right after IsSignalled() returned true.
  virtual bool Acquire(DWORD threadId);

  // The qtclock time (ms) at which the object becomes signalled by itself
  // (a waitable timer's due time); UINT64_MAX for none. KernelLock() held.
  virtual uint64_t SignalDueMs() const;

  // Wakes the threads waiting on this object so they look at it again.
  // Call with KernelLock() held after a change that may signal it.
  void WakeWaiters();

 private:
  friend struct WaitAccess;
  std::vector<Waiter*> waiters_;
};

using KernelObjectPtr = std::shared_ptr<KernelObject>;

// The one lock that guards the state of every waitable object, the waits
// and the thread message queues.
std::mutex& KernelLock();

// Enters obj into the handle table and returns its new handle (never NULL,
// never INVALID_HANDLE_VALUE). flags: HANDLE_FLAG_* bits.
HANDLE NewHandle(KernelObjectPtr obj, DWORD flags = 0);

// The object of a handle, or null with ERROR_INVALID_HANDLE set. Resolves the
// pseudo handles of GetCurrentThread() and GetCurrentProcess().
KernelObjectPtr ObjectFromHandle(HANDLE h);

// Sets ERROR_INVALID_HANDLE as the calling thread's last error.
void SetInvalidHandleError();

// The object of a handle when it is of kind T, else null with
// ERROR_INVALID_HANDLE set.
template <class T>
std::shared_ptr<T> HandleObject(HANDLE h) {
  auto obj = std::dynamic_pointer_cast<T>(ObjectFromHandle(h));
  if (!obj) SetInvalidHandleError();
  return obj;
}

// Number of open handles (for tests and leak checks).
size_t OpenHandleCount();

}  // namespace qtbase

// ---- Win32 handle functions ------------------------------------------------------
#define HANDLE_FLAG_INHERIT 0x00000001
#define HANDLE_FLAG_PROTECT_FROM_CLOSE 0x00000002

#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002

// Pseudo handles (not in the table; closing them does nothing).
#define QT_CURRENT_PROCESS_PSEUDO_HANDLE ((HANDLE)(LONG_PTR)-1)
#define QT_CURRENT_THREAD_PSEUDO_HANDLE ((HANDLE)(LONG_PTR)-2)

// Closes a handle; FALSE with ERROR_INVALID_HANDLE for a handle that is not
// open (or is protected from closing). Closing a pseudo handle does nothing.
BOOL CloseHandle(HANDLE hObject);

// Within this process only: hSourceProcess and hTargetProcess must be
// GetCurrentProcess(). A duplicate of a pseudo handle is a real handle to the
// current thread or process.
BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions);

BOOL GetHandleInformation(HANDLE hObject, LPDWORD lpdwFlags);
BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags);
