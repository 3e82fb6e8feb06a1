#include "XTimer.h"

#include "Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool TimerEventually(const std::function<bool()>& cond) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class Listener : public CXTimerListener {
 public:
  void OnXTimer(long id) override {
    std::lock_guard<std::mutex> g(mu);
    ids.push_back(id);
  }
  int Count(long id) {
    std::lock_guard<std::mutex> g(mu);
    int n = 0;
    for (long i : ids) n += i == id;
    return n;
  }
  size_t Total() {
    std::lock_guard<std::mutex> g(mu);
    return ids.size();
  }
  std::mutex mu;
  std::vector<long> ids;
};

// Ten virtual seconds per real one: a virtual second lasts 100 ms.
class FastClock : public ::testing::Test {
 protected:
  void SetUp() override { qtclock::SetSpeed(10); }
  void TearDown() override { qtclock::Reset(); }
};

// A clock that stands still but for Advance(): each period is a step of ours.
class StillClock : public ::testing::Test {
 protected:
  void SetUp() override { qtclock::SetSpeed(1e-6); }
  void TearDown() override { qtclock::Reset(); }
};

TEST_F(StillClock, PeriodicTimerFiresOncePerPeriodUntilStopped) {
  Listener l;
  CXTimer timer;
  EXPECT_EQ(timer.getTimerRes(), 5u);
  ASSERT_TRUE(timer.startTimer(100, &l, 7));
  for (int k = 1; k <= 10; ++k) {
    qtclock::Advance(100);
    ASSERT_TRUE(TimerEventually([&] { return l.Count(7) >= k; })) << "period " << k;
  }
  EXPECT_EQ(l.Count(7), 10);
  EXPECT_TRUE(timer.stopTimer(7));
  // A one-shot due after three more periods: once it has fired, the stopped
  // timer would have fired before it had it still been running.
  ASSERT_TRUE(timer.startTimer(300, &l, 8, true));
  qtclock::Advance(300);
  ASSERT_TRUE(TimerEventually([&] { return l.Count(8) == 1; }));
  EXPECT_EQ(l.Count(7), 10);
  EXPECT_FALSE(timer.stopTimer(7));
}

TEST_F(FastClock, OneShotAndReplacedIdentifier) {
  Listener l;
  CXTimer timer;
  ASSERT_TRUE(timer.startTimer(50, &l, 1, true));
  ASSERT_TRUE(TimerEventually([&] { return l.Count(1) == 1; }));
  qtclock::SleepMs(300);
  EXPECT_EQ(l.Count(1), 1);
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 1);  // the entry stays until stopped
  timer.stopTimer(1);
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 0);

  // A second start under a running identifier: stopping it kills only the
  // newer timer; the older one runs until all are stopped.
  ASSERT_TRUE(timer.startTimer(100, &l, 2));
  ASSERT_TRUE(timer.startTimer(100, &l, 2));
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 2);
  EXPECT_TRUE(timer.stopTimer(2));
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 1);
  int before = l.Count(2);
  ASSERT_TRUE(TimerEventually([&] { return l.Count(2) > before; }));
  EXPECT_TRUE(timer.stopTimer());
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 0);
  EXPECT_FALSE(timer.stopTimer());
}

TEST_F(FastClock, LimitCountsLiveTimersOnly) {
  Listener l;
  auto a = std::make_unique<CXTimer>();
  CXTimer b;
  for (long i = 0; i < 30; ++i) ASSERT_TRUE(a->startTimer(1000, &l, i));
  for (long i = 0; i < 20; ++i) ASSERT_TRUE(b.startTimer(1000, &l, i));
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 50);
  EXPECT_FALSE(b.startTimer(1000, &l, 99));
  EXPECT_FALSE(b.startTimer(0, &l, 98));
  // Stopping frees room; the new start takes a free slot of its own, so every
  // running timer keeps its identifier.
  EXPECT_TRUE(b.stopTimer(3));
  ASSERT_TRUE(b.startTimer(50, &l, 100));
  EXPECT_FALSE(b.startTimer(50, &l, 101));
  ASSERT_TRUE(TimerEventually([&] { return l.Count(100) >= 2; }));
  a.reset();  // the destructor stops all 30
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 20);
  EXPECT_TRUE(b.stopTimer());  // stopping all lowers the count too
  EXPECT_EQ(CXTimer::GetLiveTimerCount(), 0);
  ASSERT_TRUE(b.startTimer(1000, &l, 1));
  b.stopTimer(1);
}

TEST_F(FastClock, DestroyedTimerCallsNoMore) {
  Listener l;
  {
    CXTimer t;
    ASSERT_TRUE(t.startTimer(10, &l, 5));
    ASSERT_TRUE(TimerEventually([&] { return l.Count(5) >= 3; }));
  }
  size_t n = l.Total();
  qtclock::SleepMs(200);
  EXPECT_EQ(l.Total(), n);
}

class Agent : public CXTimerAgent {
 public:
  void OnXTimer(long id) override {
    if (id == 9) ++fired;
  }
  std::atomic<int> fired{0};
};

TEST_F(FastClock, Agent) {
  Agent agent;
  agent.StartTimer(9, 20);
  ASSERT_TRUE(TimerEventually([&] { return agent.fired >= 2; }));
  agent.StopTimer(9);
  int n = agent.fired;
  qtclock::SleepMs(100);
  EXPECT_EQ(agent.fired, n);
}

}  // namespace
