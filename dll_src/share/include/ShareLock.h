// Three interchangeable locks with one set of operations (lock, unlock,
// WaitRead, WaitWrite, EndRead, EndWrite), so code can be written once against
// any of them: LockNone does nothing, LockSingle is one recursive critical
// section, LockRW a writer-preferring reader/writer lock (not recursive).
#pragma once

#include "Sync.h"
#include "WinDef.h"

class LockNone {
 public:
  void lock() {}
  void unlock() {}
  bool WaitRead() { return false; }
  bool WaitWrite() { return false; }
  void EndRead() {}
  void EndWrite() {}
};

class LockSingle {
 public:
  LockSingle();
  ~LockSingle();
  LockSingle(const LockSingle&) = delete;
  LockSingle& operator=(const LockSingle&) = delete;

  void lock();
  void unlock();
  bool WaitRead();
  bool WaitWrite();
  void EndRead();
  void EndWrite();
  // The thread that holds the section, 0 when it is free.
  DWORD GetOwnThread() const;

 private:
  CRITICAL_SECTION m_cs;
};

class LockRW {
 public:
  LockRW();
  ~LockRW();
  LockRW(const LockRW&) = delete;
  LockRW& operator=(const LockRW&) = delete;

  // A waiting writer goes before waiting readers; readers that arrive while a
  // writer waits queue behind it. false only when a time-out ran out.
  bool WaitRead();
  bool WaitWrite();
  void lock() { WaitWrite(); }
  void unlock() { done(); }
  void EndRead() { done(); }
  void EndWrite() { done(); }

  // The counters, for diagnostics and tests.
  LONG GetWaitingReaders();
  LONG GetWaitingWriters();
  LONG GetActiveState();

 private:
  void done();
  void SetTimeout(LONG lReadTimeout, LONG lWriteTimeout);

  LONG m_waitingReaders = 0;
  LONG m_waitingWriters = 0;
  LONG m_activeState = 0;  // > 0 readers inside, -1 a writer inside, 0 free
  LONG m_readTimeout = static_cast<LONG>(INFINITE);
  LONG m_writeTimeout = static_cast<LONG>(INFINITE);
  CRITICAL_SECTION m_guard;
  HANDLE m_readerSemaphore = nullptr;
  HANDLE m_writerSemaphore = nullptr;
};
