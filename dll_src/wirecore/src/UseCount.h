// Counts the threads that use an object, so that its owner can wait until
// none does before destroying it. Entering never blocks.
#pragma once

#include <condition_variable>
#include <mutex>

class CUseCount {
 public:
  void Enter() {
    std::lock_guard<std::mutex> g(m_lock);
    ++m_users;
  }
  void Leave() {
    std::lock_guard<std::mutex> g(m_lock);
    if (--m_users == 0) m_idle.notify_all();
  }
  void WaitIdle() {
    std::unique_lock<std::mutex> g(m_lock);
    m_idle.wait(g, [&] { return m_users == 0; });
  }

  class Ticket {
   public:
    explicit Ticket(CUseCount& c) : m_c(c) { m_c.Enter(); }
    ~Ticket() { m_c.Leave(); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

   private:
    CUseCount& m_c;
  };

 private:
  std::mutex m_lock;
  std::condition_variable m_idle;
  int m_users = 0;
};
