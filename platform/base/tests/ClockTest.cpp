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

// A message stamp follows the clock's offset and speed: at a speed other than
// 1 it is the clock itself, at speed 1 it lags by at most the kernel's tick
// (a second is far beyond that) and never reads from before the last change.
TEST(Clock, StampsFollowTheClockAndNeverGoBack) {
  struct Case {
    double speed;
    bool exact;
  };
  for (const Case c : {Case{1000.0, true}, Case{1.0, false}, Case{0.5, true}}) {
    qtclock::SetSpeed(c.speed);
    const uint64_t before = qtclock::NowMs();
    qtclock::Advance(10ull * 86400000);  // ten days: a stamp that ignores the offset is far off
    const uint64_t changed = before + 10ull * 86400000;
    uint64_t last = 0;
    for (int i = 0; i < 1000; ++i) {
      const uint64_t stamp = qtclock::StampMs();
      const uint64_t after = qtclock::NowMs();
      EXPECT_GE(stamp, changed) << c.speed;
      EXPECT_LE(stamp, after) << c.speed;
      EXPECT_GE(stamp, last) << c.speed;
      if (!c.exact) {
        EXPECT_LE(after - stamp, 1000u) << c.speed;
      }
      last = stamp;
    }
    // back to speed 1 after running fast: no stamp from before the change
    qtclock::SetSpeed(1000.0);
    qtclock::SleepMs(20000);
    const uint64_t atReset = qtclock::NowMs();
    qtclock::Reset();
    EXPECT_GE(qtclock::StampMs(), atReset) << c.speed;
  }
  qtclock::Reset();
}
