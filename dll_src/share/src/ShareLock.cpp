/*
 * Provides two locks with read and write waits: LockSingle, where both are the same exclusive
 * critical section, and LockRW, where readers share and writers are alone. LockRW keeps its counts
 * under m_guard and parks waiting threads on two semaphores. The thread that frees the lock in
 * done assigns it to the next owner before waking it, so a woken thread changes no counts. Each
 * successful wait needs one matching release.
 */
#include "ShareLock.h"

LockSingle::LockSingle() { InitializeCriticalSection(&m_cs); }
LockSingle::~LockSingle() { DeleteCriticalSection(&m_cs); }
void LockSingle::lock() { EnterCriticalSection(&m_cs); }
void LockSingle::unlock() { LeaveCriticalSection(&m_cs); }
// Readers exclude each other here too. The owning thread may enter again, but must then leave as
// many times.
bool LockSingle::WaitRead() {
  EnterCriticalSection(&m_cs);
  return true;
}
bool LockSingle::WaitWrite() {
  EnterCriticalSection(&m_cs);
  return true;
}
void LockSingle::EndRead() { LeaveCriticalSection(&m_cs); }
void LockSingle::EndWrite() { LeaveCriticalSection(&m_cs); }
// A snapshot taken without entering the section; the owner may have changed by the time the caller
// looks at it.
DWORD LockSingle::GetOwnThread() const {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(__atomic_load_n(&m_cs.OwningThread, __ATOMIC_ACQUIRE)));
}

LockRW::LockRW() {
  InitializeCriticalSection(&m_guard);
  // Both start at zero, so a thread passes only on a permit that done has released.
  m_readerSemaphore = CreateSemaphoreW(nullptr, 0, 0x7FFFFFFF, nullptr);
  m_writerSemaphore = CreateSemaphoreW(nullptr, 0, 0x7FFFFFFF, nullptr);
}

LockRW::~LockRW() {
  m_waitingReaders = m_waitingWriters = m_activeState = 0;
  DeleteCriticalSection(&m_guard);
  if (m_readerSemaphore) CloseHandle(m_readerSemaphore);
  if (m_writerSemaphore) CloseHandle(m_writerSemaphore);
  m_readerSemaphore = m_writerSemaphore = nullptr;
}

// Milliseconds; -1 becomes 0xFFFFFFFF, which is INFINITE. The values are stored without m_guard,
// so set them before other threads use the lock.
void LockRW::SetTimeout(LONG lReadTimeout, LONG lWriteTimeout) {
  m_readTimeout = lReadTimeout;
  m_writeTimeout = lWriteTimeout;
}

bool LockRW::WaitRead() {
  EnterCriticalSection(&m_guard);
  // m_activeState is the number of active readers, -1 for a writer and 0 when free. A new reader
  // also queues behind waiting writers, so steady reading cannot starve them; a thread that
  // already holds a read lock should therefore not ask for a second one.
  const bool wait = m_waitingWriters > 0 || m_activeState < 0;
  if (wait)
    ++m_waitingReaders;
  else
    ++m_activeState;
  LeaveCriticalSection(&m_guard);
  if (!wait) return true;
  if (WaitForSingleObject(m_readerSemaphore, static_cast<DWORD>(m_readTimeout)) == WAIT_OBJECT_0) return true;
  // Timed out: no longer waiting (the releaser has not counted this reader).
  EnterCriticalSection(&m_guard);
  --m_waitingReaders;
  LeaveCriticalSection(&m_guard);
  return false;
}

bool LockRW::WaitWrite() {
  EnterCriticalSection(&m_guard);
  // A writer needs the lock entirely free, so a thread still holding a read lock would be waiting
  // for itself.
  const bool wait = m_activeState != 0;
  if (wait)
    ++m_waitingWriters;
  else
    m_activeState = -1;
  LeaveCriticalSection(&m_guard);
  if (!wait) return true;
  if (WaitForSingleObject(m_writerSemaphore, static_cast<DWORD>(m_writeTimeout)) == WAIT_OBJECT_0) return true;
  EnterCriticalSection(&m_guard);
  --m_waitingWriters;
  LeaveCriticalSection(&m_guard);
  return false;
}

void LockRW::done() {
  HANDLE release = nullptr;
  LONG count = 0;
  EnterCriticalSection(&m_guard);
  // The sign tells which kind of owner is leaving: a reader counts down from a positive value, a
  // writer goes from -1 to 0.
  if (m_activeState > 0)
    --m_activeState;
  else
    ++m_activeState;
  if (m_activeState == 0) {
    // Writers go first, one at a time. With two readers active and a writer waiting, the state
    // goes 2, 1, 0 and at once to -1, so no newcomer can slip in between.
    if (m_waitingWriters > 0) {
      m_activeState = -1;
      --m_waitingWriters;
      release = m_writerSemaphore;
      count = 1;
    } else if (m_waitingReaders > 0) {
      // All waiting readers are admitted together: three of them set the state to 3 and release
      // three permits.
      m_activeState = m_waitingReaders;
      count = m_waitingReaders;
      m_waitingReaders = 0;
      release = m_readerSemaphore;
    }
  }
  LeaveCriticalSection(&m_guard);
  // Released outside m_guard, so woken threads do not run into a guard that is still held.
  if (release) ReleaseSemaphore(release, count, nullptr);
}

// This and the next two getters return a value that was true under the guard but may be outdated
// on return.
LONG LockRW::GetWaitingReaders() {
  EnterCriticalSection(&m_guard);
  LONG v = m_waitingReaders;
  LeaveCriticalSection(&m_guard);
  return v;
}

LONG LockRW::GetWaitingWriters() {
  EnterCriticalSection(&m_guard);
  LONG v = m_waitingWriters;
  LeaveCriticalSection(&m_guard);
  return v;
}

LONG LockRW::GetActiveState() {
  EnterCriticalSection(&m_guard);
  LONG v = m_activeState;
  LeaveCriticalSection(&m_guard);
  return v;
}
