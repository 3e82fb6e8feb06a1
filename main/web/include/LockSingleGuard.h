// Scoped holder of a LockSingle: read or write mode, entered on construction
// and left on destruction.
#pragma once

#include "ShareLock.h"

class LockSingleGuard {
 public:
  LockSingleGuard(LockSingle* pLock, bool bRead) : m_pLock(pLock), m_bRead(bRead) {
    if (!m_pLock) return;
    if (m_bRead)
      m_pLock->WaitRead();
    else
      m_pLock->WaitWrite();
  }
  ~LockSingleGuard() {
    if (!m_pLock) return;
    if (m_bRead)
      m_pLock->EndRead();
    else
      m_pLock->EndWrite();
  }
  LockSingleGuard(const LockSingleGuard&) = delete;
  LockSingleGuard& operator=(const LockSingleGuard&) = delete;

 private:
  LockSingle* m_pLock;
  bool m_bRead;
};
