// Synchronisation: critical sections, events, semaphores, mutexes, waitable
// timers, the waits, alertable waits with APCs, and the Interlocked family.
//
// Events, semaphores, mutexes and waitable timers are kernel objects
// (KernelObject.h). Every timed wait runs on the layer's clock (Clock.h).
//
// Named objects share one name space per process (names are case-sensitive;
// a "Global\" or "Local\" prefix is ignored): creating an object whose name
// exists returns a new handle to the existing object and sets
// ERROR_ALREADY_EXISTS (a fresh object sets the last error to 0); a name held
// by an object of another kind fails with ERROR_INVALID_HANDLE.
// Named mutexes are also seen ACROSS processes of the user: each process that
// holds one open keeps a shared lock on a lock file in $XDG_RUNTIME_DIR
// (/tmp/quoteterm-<uid> without it), so CreateMutex in a second process
// reports ERROR_ALREADY_EXISTS while the first has it open. Ownership
// (waiting on and releasing the mutex) excludes threads of one process only.
#pragma once

#include "KernelObject.h"

// ---- critical sections -----------------------------------------------------------------
// Recursive for the owning thread. A zero-filled section works as if
// initialised. OwningThread holds the owner's thread id (as Windows records
// it), RecursionCount the depth.
typedef struct _RTL_CRITICAL_SECTION {
  PVOID DebugInfo;
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;
  HANDLE LockSemaphore;  // the layer's lock object
  ULONG_PTR SpinCount;
} CRITICAL_SECTION, *LPCRITICAL_SECTION, *PCRITICAL_SECTION, RTL_CRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount, DWORD Flags);
DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
// Leaving a section the thread does not own does nothing.
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// ---- events --------------------------------------------------------------------------
#define CREATE_EVENT_MANUAL_RESET 0x00000001
#define CREATE_EVENT_INITIAL_SET 0x00000002
#define CREATE_MUTEX_INITIAL_OWNER 0x00000001
#define CREATE_WAITABLE_TIMER_MANUAL_RESET 0x00000001

#define SYNCHRONIZE 0x00100000L
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS 0x1F0003
#define MUTEX_MODIFY_STATE 0x0001
#define MUTEX_ALL_ACCESS 0x1F0001
#define SEMAPHORE_MODIFY_STATE 0x0002
#define SEMAPHORE_ALL_ACCESS 0x1F0003
#define TIMER_MODIFY_STATE 0x0002
#define TIMER_ALL_ACCESS 0x1F0003

#ifndef ERROR_TOO_MANY_POSTS
#define ERROR_TOO_MANY_POSTS 298L
#endif

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName);
HANDLE CreateEventExW(LPSECURITY_ATTRIBUTES lpEventAttributes, LPCWSTR lpName, DWORD dwFlags, DWORD dwDesiredAccess);
HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
// Releases the threads waiting now (manual reset: all; auto reset: one) and
// leaves the event reset.
BOOL PulseEvent(HANDLE hEvent);
#define CreateEvent CreateEventW
#define CreateEventEx CreateEventExW
#define OpenEvent OpenEventW

// ---- semaphores ----------------------------------------------------------------------
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,
                        LPCWSTR lpName);
HANDLE OpenSemaphoreW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
// FALSE with ERROR_TOO_MANY_POSTS when the count would pass the maximum (the
// count is then unchanged).
BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);
#define CreateSemaphore CreateSemaphoreW
#define OpenSemaphore OpenSemaphoreW

// ---- mutexes -------------------------------------------------------------------------
// Owned recursively by a thread; when the owner ends without releasing it the
// next wait gets WAIT_ABANDONED (and the ownership).
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
HANDLE CreateMutexExW(LPSECURITY_ATTRIBUTES lpMutexAttributes, LPCWSTR lpName, DWORD dwFlags, DWORD dwDesiredAccess);
// Opens a named mutex of this process or, failing that, one that another
// process holds open (ERROR_FILE_NOT_FOUND when neither exists).
HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE hMutex);
#define CreateMutex CreateMutexW
#define CreateMutexEx CreateMutexExW
#define OpenMutex OpenMutexW

// ---- waitable timers -------------------------------------------------------------------
typedef void(CALLBACK* PTIMERAPCROUTINE)(LPVOID lpArgToCompletionRoutine, DWORD dwTimerLowValue,
                                         DWORD dwTimerHighValue);
HANDLE CreateWaitableTimerW(LPSECURITY_ATTRIBUTES lpTimerAttributes, BOOL bManualReset, LPCWSTR lpTimerName);
HANDLE CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES lpTimerAttributes, LPCWSTR lpTimerName, DWORD dwFlags,
                              DWORD dwDesiredAccess);
HANDLE OpenWaitableTimerW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpTimerName);
// Due time in 100 ns units: negative is relative to now (on the layer's
// clock), positive an absolute UTC FILETIME. lPeriod in ms (0: once).
// A completion routine is not supported (FALSE, ERROR_NOT_SUPPORTED); wait on
// the timer instead.
BOOL SetWaitableTimer(HANDLE hTimer, const LARGE_INTEGER* lpDueTime, LONG lPeriod,
                      PTIMERAPCROUTINE pfnCompletionRoutine, LPVOID lpArgToCompletionRoutine, BOOL fResume);
BOOL CancelWaitableTimer(HANDLE hTimer);
#define CreateWaitableTimer CreateWaitableTimerW
#define CreateWaitableTimerEx CreateWaitableTimerExW
#define OpenWaitableTimer OpenWaitableTimerW

// ---- waits -----------------------------------------------------------------------------
// WAIT_OBJECT_0 (+ index), WAIT_ABANDONED(_0 + index), WAIT_TIMEOUT, or
// WAIT_FAILED with ERROR_INVALID_HANDLE for a bad handle (ERROR_INVALID_PARAMETER
// for no handles, more than MAXIMUM_WAIT_OBJECTS, or one object twice in a
// wait-all). Auto-reset events, semaphores and mutexes are taken only by the
// wait that succeeds; a wait-all takes all its objects at once or none.
// Waits do not answer messages sent to the thread (MsgWaitForMultipleObjects
// in MessageCore.h does).
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
// Alertable forms: APCs queued to the thread (QueueUserAPC) run during the
// wait, which then returns WAIT_IO_COMPLETION.
DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable);
DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds,
                               BOOL bAlertable);
// Signals one object and waits on another; the two steps are not atomic.
DWORD SignalObjectAndWait(HANDLE hObjectToSignal, HANDLE hObjectToWaitOn, DWORD dwMilliseconds, BOOL bAlertable);
// 0 after the time, WAIT_IO_COMPLETION when alertable and APCs ran.
DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable);

typedef void(CALLBACK* PAPCFUNC)(ULONG_PTR Parameter);
// Queues func(data) to run on the thread of hThread at its next alertable
// wait. FALSE (ERROR_INVALID_HANDLE) for a handle that is not a thread and
// (ERROR_GEN_FAILURE) for a thread that has ended.
DWORD QueueUserAPC(PAPCFUNC pfnAPC, HANDLE hThread, ULONG_PTR dwData);

// ---- Interlocked ---------------------------------------------------------------------
// Sequentially consistent; for 32-bit (LONG, and unsigned for convenience)
// and 64-bit values and pointers.
namespace qtbase::interlocked {
template <class T>
inline T Add(T volatile* p, T v) {
  return __atomic_add_fetch(p, v, __ATOMIC_SEQ_CST);
}
template <class T>
inline T FetchAdd(T volatile* p, T v) {
  return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST);
}
template <class T>
inline T Exchange(T volatile* p, T v) {
  return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
template <class T>
inline T CompareExchange(T volatile* p, T exchange, T comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;  // the initial value
}
}  // namespace qtbase::interlocked

#define QT_INTERLOCKED_FAMILY(T, Suffix)                                                                     \
  inline T InterlockedIncrement##Suffix(T volatile* p) { return qtbase::interlocked::Add<T>(p, 1); }         \
  inline T InterlockedDecrement##Suffix(T volatile* p) { return qtbase::interlocked::Add<T>(p, (T)-1); }    \
  inline T InterlockedExchange##Suffix(T volatile* p, T v) { return qtbase::interlocked::Exchange<T>(p, v); } \
  inline T InterlockedExchangeAdd##Suffix(T volatile* p, T v) { return qtbase::interlocked::FetchAdd<T>(p, v); } \
  inline T InterlockedAdd##Suffix(T volatile* p, T v) { return qtbase::interlocked::Add<T>(p, v); }          \
  inline T InterlockedCompareExchange##Suffix(T volatile* p, T exchange, T comparand) {                       \
    return qtbase::interlocked::CompareExchange<T>(p, exchange, comparand);                                   \
  }                                                                                                            \
  inline T InterlockedAnd##Suffix(T volatile* p, T v) { return __atomic_fetch_and(p, v, __ATOMIC_SEQ_CST); }  \
  inline T InterlockedOr##Suffix(T volatile* p, T v) { return __atomic_fetch_or(p, v, __ATOMIC_SEQ_CST); }    \
  inline T InterlockedXor##Suffix(T volatile* p, T v) { return __atomic_fetch_xor(p, v, __ATOMIC_SEQ_CST); }

QT_INTERLOCKED_FAMILY(LONG, )
QT_INTERLOCKED_FAMILY(ULONG, )
QT_INTERLOCKED_FAMILY(LONGLONG, 64)
QT_INTERLOCKED_FAMILY(ULONGLONG, 64)
#undef QT_INTERLOCKED_FAMILY

inline PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
  return qtbase::interlocked::Exchange<PVOID>(target, value);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* destination, PVOID exchange, PVOID comparand) {
  return qtbase::interlocked::CompareExchange<PVOID>(destination, exchange, comparand);
}
inline void MemoryBarrier() { __atomic_thread_fence(__ATOMIC_SEQ_CST); }
