/*
 * Throttles repeats of registered keys: AddKeys enters them, IsTooSoon lets the first press pass
 * and rejects later ones until the wheel or key interval is over. Unregistered keys always pass.
 */
#include "KeyRepeatLimiter.h"

#include "AfxTime.h"

void CKeyRepeatLimiter::AddKeys(const long* pKeys, int iCount) {
  if (!pKeys || iCount <= 0) return;
  for (int i = 0; i < iCount; ++i) m_mapLast[pKeys[i]] = kNotYet;
}

BOOL CKeyRepeatLimiter::IsTooSoon(long lKey) {
  auto it = m_mapLast.find(lKey);
  if (it == m_mapLast.end()) return FALSE;
  const DWORD now = timeGetTime();
  if (it->second == kNotYet) {
    it->second = now;
    return FALSE;
  }
  const DWORD interval = (lKey == kWheelUp || lKey == kWheelDown) ? m_dwWheelInterval : m_dwKeyInterval;
  // Unsigned subtraction stays right when the timer wraps to 0. A rejected press doesn't restart
  // the interval.
  if (static_cast<DWORD>(now - it->second) <= interval) return TRUE;
  it->second = now;
  return FALSE;
}
