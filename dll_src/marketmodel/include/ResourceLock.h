// A scope object over the resource module; it never engages.
#pragma once

#include "WinDef.h"

class CResourceLock {
 public:
  explicit CResourceLock(UINT resourceId) { (void)resourceId; }
  CResourceLock(const CResourceLock& other) = default;
  CResourceLock& operator=(const CResourceLock& other) = default;
  virtual ~CResourceLock() { m_hModule = nullptr; }

  bool GetIsLockOk() const { return m_bLockOk; }

  HMODULE m_hModule = nullptr;
  HMODULE m_hSavedResource = nullptr;
  bool m_bLockOk = false;
};
