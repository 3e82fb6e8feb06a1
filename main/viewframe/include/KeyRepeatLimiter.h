// Keeps held-down keys and fast wheel turns from flooding a view: a watched
// key is accepted at most once per 100 ms, a wheel step (-1 away from the
// user, -2 toward) once per 200 ms. Rejected presses do not restart the
// interval. Times come from the layer's clock (timeGetTime). UI thread only.
#pragma once

#include <map>

#include "WinDef.h"

class CKeyRepeatLimiter {
 public:
  static constexpr long kWheelUp = -1, kWheelDown = -2;
  static constexpr DWORD kNotYet = 0xFFFFFFFF;
  CKeyRepeatLimiter() = default;
  ~CKeyRepeatLimiter() = default;
  // Watches the keys (a watched key starts again as not accepted yet).
  void AddKeys(const long* pKeys, int iCount);
  // TRUE when this press or wheel step is to be ignored; unwatched keys never are.
  BOOL IsTooSoon(long lKey);

 private:
  DWORD m_dwKeyInterval = 100;
  DWORD m_dwWheelInterval = 200;
  std::map<long, DWORD> m_mapLast;
};
