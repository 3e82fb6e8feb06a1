// A wake-up between threads that costs a kernel call only when a thread
// sleeps on it: a count bumped by each Set, and a count of the threads asleep.
// A waiter reads Count() before it looks at what it waits for, and passes it
// to Wait, which returns at once when a Set came since. Set never blocks and
// takes no lock, so it may be called with any lock held or from any thread.
//
// Thread contract: any number of threads may Set and Wait at once. Destroyed
// only when no thread is inside Set or Wait.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>

class CWakeEvent {
 public:
  uint32_t Count() const { return m_count.load(std::memory_order_seq_cst); }

  // Ends every wait that began with a count taken before this call.
  void Set() {
    m_count.fetch_add(1, std::memory_order_seq_cst);
    if (m_sleepers.load(std::memory_order_seq_cst) != 0) Futex(FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
  }

  // Sleeps until a Set after `seen` was taken, or about `limit` (a signal or a
  // spurious wake may end it sooner: callers look again and wait again).
  // True when a Set came.
  bool Wait(uint32_t seen, std::chrono::milliseconds limit) {
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    if (m_count.load(std::memory_order_seq_cst) == seen) {
      timespec t{static_cast<time_t>(limit.count() / 1000), static_cast<long>(limit.count() % 1000) * 1000000L};
      Futex(FUTEX_WAIT_PRIVATE, seen, &t);  // returns at once when the count moved since the load
    }
    m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
    return m_count.load(std::memory_order_acquire) != seen;
  }

 private:
  void Futex(int op, uint32_t value, const timespec* limit) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&m_count), op, value, limit, nullptr, 0);
  }

  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  std::atomic<uint32_t> m_count{0};
  std::atomic<uint32_t> m_sleepers{0};
};
