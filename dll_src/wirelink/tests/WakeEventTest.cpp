#include "WakeEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Far beyond any hand-off: a wait that reaches it was a lost wake-up.
constexpr std::chrono::milliseconds kLost{30000};

TEST(WakeEvent, ASetBetweenTheLookAndTheWaitEndsTheWaitAtOnce) {
  CWakeEvent e;
  const uint32_t seen = e.Count();
  e.Set();
  EXPECT_TRUE(e.Wait(seen, kLost));
  // a count taken after the set waits for the next one
  EXPECT_FALSE(e.Wait(e.Count(), std::chrono::milliseconds(1)));
}

// Two threads hand a turn to each other many times, each looking at the turn
// and then sleeping on its own event: a wake lost in the window between the
// look and the sleep stalls the pair until kLost.
TEST(WakeEvent, APingPongOfManyHandOffsLosesNoWake) {
  CWakeEvent toB, toA;
  std::atomic<int> turn{0};  // even: A's, odd: B's
  constexpr int kRounds = 5000;
  std::atomic<bool> stalled{false};
  auto await = [&](CWakeEvent& e, int want) {
    for (;;) {
      const uint32_t seen = e.Count();
      if (turn.load() == want) return;
      if (!e.Wait(seen, kLost) && turn.load() != want) {
        stalled = true;
        return;
      }
    }
  };
  std::thread b([&] {
    for (int i = 0; i < kRounds && !stalled; ++i) {
      await(toB, 2 * i + 1);
      turn = 2 * i + 2;
      toA.Set();
    }
  });
  for (int i = 0; i < kRounds && !stalled; ++i) {
    turn = 2 * i + 1;
    toB.Set();
    await(toA, 2 * i + 2);
  }
  b.join();
  EXPECT_FALSE(stalled.load());
  EXPECT_EQ(2 * kRounds, turn.load());
}

// One Set wakes every thread asleep on the event, round after round.
TEST(WakeEvent, OneSetWakesEverySleeper) {
  CWakeEvent e, back;
  constexpr int kSleepers = 4, kRounds = 300;
  std::atomic<int> round{0}, done{0};
  std::atomic<bool> stalled{false};
  std::vector<std::thread> sleepers;
  for (int s = 0; s < kSleepers; ++s)
    sleepers.emplace_back([&] {
      for (int r = 1; r <= kRounds && !stalled; ++r) {
        for (;;) {
          const uint32_t seen = e.Count();
          if (round.load() >= r) break;
          if (!e.Wait(seen, kLost) && round.load() < r) stalled = true;
          if (stalled) return;
        }
        ++done;
        back.Set();
      }
    });
  for (int r = 1; r <= kRounds && !stalled; ++r) {
    round = r;
    e.Set();
    for (;;) {
      const uint32_t seen = back.Count();
      if (done.load() >= r * kSleepers) break;
      if (!back.Wait(seen, kLost) && done.load() < r * kSleepers) stalled = true;
      if (stalled) break;
    }
  }
  for (auto& t : sleepers) t.join();
  EXPECT_FALSE(stalled.load());
  EXPECT_EQ(kRounds * kSleepers, done.load());
}

}  // namespace
