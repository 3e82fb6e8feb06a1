#include "MmTimerService.h"

#include "Clock.h"
#include "Threads.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace sharetimer {
namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
// A timer that has fallen this many periods behind (a stalled machine, or
// the clock moved forward by hand) is put back on time after firing them.
constexpr uint64_t kMaxCatchUp = 100;

struct Timer {
  UINT delay;
  bool periodic;
  Callback callback;
  DWORD_PTR user;
  uint64_t due;
};

class Service {
 public:
  static Service& Get() {
    static Service* s = new Service();  // the thread lives as long as the process
    return *s;
  }

  UINT Add(UINT delay, Callback cb, DWORD_PTR user, bool periodic) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_started) {
      m_started = true;
      std::thread([this] { Loop(); }).detach();
    }
    UINT id = ++m_nextId;
    if (id == 0) id = ++m_nextId;
    m_timers[id] = Timer{delay, periodic, cb, user, qtclock::NowMs() + delay};
    ++m_changes;
    m_cv.notify_all();
    return id;
  }

  bool Kill(UINT id) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_timers.erase(id) == 0) return false;
    // Wait for a running callback of this timer, unless we are inside it.
    if (std::this_thread::get_id() != m_threadId)
      m_idle.wait(lock, [&] { return m_firing != id; });
    ++m_changes;
    m_cv.notify_all();
    return true;
  }

 private:
  void Loop() {
    qtbase::SetThreadName(0, "mmtimer");
    std::unique_lock<std::mutex> lock(m_mutex);
    m_threadId = std::this_thread::get_id();
    for (;;) {
      uint64_t next = UINT64_MAX;
      for (auto& [id, t] : m_timers)
        if (t.due < next) next = t.due;
      if (next == UINT64_MAX) {
        m_cv.wait(lock);
        continue;
      }
      if (qtclock::NowMs() < next) {
        // Wake for the deadline, or when a timer is added or removed.
        uint64_t changes = m_changes;
        qtclock::WaitUntil(lock, m_cv, next, [&] { return m_changes != changes || qtclock::NowMs() >= next; });
        continue;
      }
      FireDue(lock);
    }
  }

  void FireDue(std::unique_lock<std::mutex>& lock) {
    const uint64_t now = qtclock::NowMs();
    for (auto it = m_timers.begin(); it != m_timers.end();) {
      if (it->second.due > now) {
        ++it;
        continue;
      }
      const UINT id = it->first;
      Timer t = it->second;
      if (t.periodic) {
        it->second.due += t.delay;
        if (now > it->second.due + kMaxCatchUp * t.delay) it->second.due = now + t.delay;
      } else {
        m_timers.erase(it);
      }
      m_firing = id;
      lock.unlock();
      t.callback(id, t.user);
      lock.lock();
      m_firing = 0;
      m_idle.notify_all();
      it = m_timers.upper_bound(id);  // the map may have changed meanwhile
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::condition_variable m_idle;
  std::map<UINT, Timer> m_timers;
  UINT m_nextId = 0;
  UINT m_firing = 0;
  uint64_t m_changes = 0;
  bool m_started = false;
  std::thread::id m_threadId;
};

}  // namespace

Caps GetCaps() { return Caps{kPeriodMin, kPeriodMax}; }

UINT SetEvent(UINT delayMs, UINT /*resolutionMs*/, Callback callback, DWORD_PTR user, bool periodic) {
  if (!callback || delayMs < kPeriodMin || delayMs > kPeriodMax) return 0;
  return Service::Get().Add(delayMs, callback, user, periodic);
}

bool KillEvent(UINT timerId) { return Service::Get().Kill(timerId); }

}  // namespace sharetimer
