// Refuses a key that comes again sooner than its interval after its last
// accepted press: 100 ms for keys, 200 ms for the wheel codes. Times come
// from the layer's clock.
#pragma once

#include <cstdint>
#include <map>

#include "WinDef.h"

class CKeyRepeatLimiter {
 public:
  static constexpr UINT kWheelUp = 0x10000, kWheelDown = 0x10001;  // the wheel's codes
  CKeyRepeatLimiter(uint32_t uiKeyMs = 100, uint32_t uiWheelMs = 200) : m_uiKeyMs(uiKeyMs), m_uiWheelMs(uiWheelMs) {}
  void AddKeys(const UINT* pKeys, int iCount);
  // Non-zero when the key came too soon; otherwise records its time. Keys
  // not watched are never too soon.
  BOOL IsTooSoon(UINT nKey);

 private:
  uint32_t m_uiKeyMs, m_uiWheelMs;
  std::map<UINT, int64_t> m_mapLast;  // -1: not pressed yet
};
