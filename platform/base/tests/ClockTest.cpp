#include "Clock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Clock, SpeedAndAdvanceShortenWaits) {
  qtclock::SetSpeed(1000.0);
  auto realStart = std::chrono::steady_clock::now();
  uint64_t t0 = qtclock::NowMs();
  qtclock::SleepMs(30000);  // thirty virtual seconds
  EXPECT_GE(qtclock::NowMs() - t0, 30000u);
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(10));

  std::mutex mu;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(mu);
  uint64_t before = qtclock::NowMs();
  EXPECT_FALSE(qtclock::WaitUntil(lock, cv, qtclock::DeadlineAfter(60000), [] { return false; }));
  EXPECT_GE(qtclock::NowMs() - before, 60000u);
  qtclock::Reset();

  uint64_t a = qtclock::NowMs();
  qtclock::Advance(5000);
  EXPECT_GE(qtclock::NowMs() - a, 5000u);
}
