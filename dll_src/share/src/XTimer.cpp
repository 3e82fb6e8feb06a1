#include "XTimer.h"

#include "AfxTime.h"
#include "MmTimerService.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
// Live timers of the library; changed under g_countLock so that the test of
// the limit and the start are one step.
std::mutex g_countLock;
int g_liveTimers = 0;
}  // namespace

CXTimer::CXTimer() {
  sharetimer::Caps caps = sharetimer::GetCaps();
  m_uTimerRes = std::min(std::max<UINT>(caps.periodMin, 5), caps.periodMax);
  timeBeginPeriod(m_uTimerRes);
}

CXTimer::~CXTimer() {
  stopTimer();
  if (m_uTimerRes) timeEndPeriod(m_uTimerRes);
  m_uTimerRes = 0;
}

int CXTimer::GetLiveTimerCount() {
  std::lock_guard<std::mutex> guard(g_countLock);
  return g_liveTimers;
}

void CXTimer::Callback(UINT /*handle*/, DWORD_PTR user) {
  const Slot* slot = reinterpret_cast<const Slot*>(user);
  CXTimer* owner = slot->owner;
  if (!owner) return;
  if (CXTimerListener* listener = owner->m_pListener.load()) listener->OnXTimer(slot->timerId);
}

bool CXTimer::startTimer(UINT uDelay, CXTimerListener* pListener, long lTimerId, bool bOneShot) {
  std::lock_guard<std::mutex> own(m_lock);
  std::unique_lock<std::mutex> guard(g_countLock);
  if (g_liveTimers >= kMaxTimers) return false;
  Slot* slot = nullptr;
  for (Slot& s : m_slots)
    if (s.handle == 0) {
      slot = &s;
      break;
    }
  if (!slot) return false;
  ++g_liveTimers;  // reserved while the system timer is asked for
  guard.unlock();

  slot->owner = this;
  slot->timerId = lTimerId;
  m_pListener.store(pListener);
  UINT handle = sharetimer::SetEvent(uDelay, m_uTimerRes, &CXTimer::Callback, reinterpret_cast<DWORD_PTR>(slot),
                                     !bOneShot);
  if (!handle) {
    std::lock_guard<std::mutex> g(g_countLock);
    --g_liveTimers;
    slot->owner = nullptr;
    return false;
  }
  slot->handle = handle;
  m_uLastTimerHandle = handle;
  m_mapTimers[lTimerId] = handle;
  return true;
}

bool CXTimer::Release(UINT handle) {
  // waits for a running callback of the timer with no lock of ours held: the
  // callback may start and stop this object's timers
  bool killed = sharetimer::KillEvent(handle);
  std::lock_guard<std::mutex> own(m_lock);
  for (Slot& s : m_slots)
    if (s.handle == handle) {
      s.handle = 0;
      s.owner = nullptr;
      std::lock_guard<std::mutex> g(g_countLock);
      --g_liveTimers;
      break;
    }
  return killed;
}

bool CXTimer::stopTimer(long lTimerId) {
  UINT handle = 0;
  {
    std::lock_guard<std::mutex> own(m_lock);
    auto it = m_mapTimers.find(lTimerId);
    if (it == m_mapTimers.end()) return false;
    handle = it->second;
    m_mapTimers.erase(it);
  }
  // A one-shot timer that has fired is no longer known to the system (the
  // kill then fails); its slot is released all the same.
  return Release(handle);
}

bool CXTimer::stopTimer() {
  std::vector<UINT> handles;
  {
    std::lock_guard<std::mutex> own(m_lock);
    for (const Slot& s : m_slots)
      if (s.handle) handles.push_back(s.handle);
    m_mapTimers.clear();
  }
  bool last = false;
  for (UINT h : handles) last = Release(h);
  return !handles.empty() && last;
}

void CXTimerAgent::StartTimer(long lTimerId, long lDelay) {
  if (lDelay <= 0) return;
  m_timer.startTimer(static_cast<UINT>(lDelay), this, lTimerId, false);
}

void CXTimerAgent::StopTimer(long lTimerId) { m_timer.stopTimer(lTimerId); }
