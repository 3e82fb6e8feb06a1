#include "KeyRepeatLimiter.h"

#include "Clock.h"

void CKeyRepeatLimiter::AddKeys(const UINT* pKeys, int iCount) {
  for (int i = 0; pKeys && i < iCount; ++i) m_mapLast.emplace(pKeys[i], -1);
}

BOOL CKeyRepeatLimiter::IsTooSoon(UINT nKey) {
  auto it = m_mapLast.find(nKey);
  if (it == m_mapLast.end()) return FALSE;
  const int64_t now = static_cast<int64_t>(qtclock::NowMs());
  const int64_t gap = (nKey == kWheelUp || nKey == kWheelDown) ? m_uiWheelMs : m_uiKeyMs;
  if (it->second >= 0 && now - it->second < gap) return TRUE;
  it->second = now;
  return FALSE;
}
