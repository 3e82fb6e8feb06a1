// Timers without a window: the owner's listener receives OnXTimer(id) on the
// timer thread, once or at a period. At most 50 timers run at a time in the
// library. A timer object may be used from any thread; a stop waits for the
// timer's running callback (unless called from it) holding none of its locks.
#pragma once

#include "WinDef.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

class CXTimerListener {
 public:
  virtual ~CXTimerListener() = default;
  // Called on the timer thread: guard what it touches.
  virtual void OnXTimer(long lTimerId) = 0;
};

class CXTimer {
 public:
  static constexpr int kMaxTimers = 50;

  CXTimer();
  virtual ~CXTimer();
  CXTimer(const CXTimer&) = delete;
  CXTimer& operator=(const CXTimer&) = delete;

  UINT getTimerRes() const { return m_uTimerRes; }
  // Starts a timer of the delay (ms); false when 50 timers run already or the
  // system refuses. A second start with a running identifier replaces the map
  // entry; the earlier timer keeps running until all are stopped.
  bool startTimer(UINT uDelay, CXTimerListener* pListener, long lTimerId, bool bOneShot = false);
  // Stops the timer of that identifier; false when none runs under it.
  bool stopTimer(long lTimerId);
  // Stops every timer of this object; false when none ran.
  bool stopTimer();
  void timerProc() {}

  // Timers running in the whole library.
  static int GetLiveTimerCount();

 private:
  struct Slot {
    CXTimer* owner = nullptr;
    long timerId = 0;
    UINT handle = 0;  // 0: the slot is free
  };
  static void Callback(UINT handle, DWORD_PTR user);
  bool Release(UINT handle);

  std::mutex m_lock;  // guards the slots and the map
  std::atomic<CXTimerListener*> m_pListener{nullptr};
  UINT m_uTimerRes = 0;
  UINT m_uLastTimerHandle = 0;
  Slot m_slots[kMaxTimers];
  std::unordered_map<long, UINT> m_mapTimers;
};

// A listener with its own timer; the subclass implements OnXTimer.
class CXTimerAgent : public CXTimerListener {
 public:
  CXTimerAgent() = default;
  ~CXTimerAgent() override = default;
  // Periodic; nothing happens when 50 timers run already.
  void StartTimer(long lTimerId, long lDelay);
  void StopTimer(long lTimerId);

 protected:
  CXTimer m_timer;
};
