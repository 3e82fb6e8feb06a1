#include "WakeEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Far beyond any hand-off: a single wait that reaches it missed its wake.
constexpr std::chrono::milliseconds kLost{30000};
// The waits of the loops below end early on a spurious wake (the caller looks
// again), so a missed wake there shows only as a run that never ends: their
// limit is beyond the test run's time-out.
constexpr std::chrono::milliseconds kHang{600000};

TEST(WakeEvent, ASetBetweenTheLookAndTheWaitEndsTheWaitAtOnce) {
  CWakeEvent e;
  const uint32_t seen = e.Count();
  e.Set();
  EXPECT_TRUE(e.Wait(seen, kLost));
  // a count taken after the set waits for the next one
  EXPECT_FALSE(e.Wait(e.Count(), std::chrono::milliseconds(1)));
}

// Looks at the turn, then sleeps on the event, until the turn reaches `want`.
void Await(CWakeEvent& e, const std::atomic<int>& turn, int want) {
  for (;;) {
    const uint32_t seen = e.Count();
    if (turn.load() >= want) return;
    e.Wait(seen, kHang);
  }
}

// Two threads hand a turn to each other many times, each looking at the turn
// and then sleeping on its own event: a wake lost in the window between the
// look and the sleep stalls the pair.
TEST(WakeEvent, APingPongOfManyHandOffsLosesNoWake) {
  CWakeEvent toB, toA;
  std::atomic<int> turn{0};  // odd: B's, even: A's
  constexpr int kRounds = 5000;
  std::thread b([&] {
    for (int i = 0; i < kRounds; ++i) {
      Await(toB, turn, 2 * i + 1);
      turn = 2 * i + 2;
      toA.Set();
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    turn = 2 * i + 1;
    toB.Set();
    Await(toA, turn, 2 * i + 2);
  }
  b.join();
  EXPECT_EQ(2 * kRounds, turn.load());
}

// One Set wakes every thread asleep on the event, round after round.
TEST(WakeEvent, OneSetWakesEverySleeper) {
  CWakeEvent e, back;
  constexpr int kSleepers = 4, kRounds = 300;
  std::atomic<int> round{0}, done{0};
  std::vector<std::thread> sleepers;
  for (int s = 0; s < kSleepers; ++s)
    sleepers.emplace_back([&] {
      for (int r = 1; r <= kRounds; ++r) {
        Await(e, round, r);
        ++done;
        back.Set();
      }
    });
  for (int r = 1; r <= kRounds; ++r) {
    round = r;
    e.Set();
    Await(back, done, r * kSleepers);
  }
  for (auto& t : sleepers) t.join();
  EXPECT_EQ(kRounds * kSleepers, done.load());
}

}  // namespace
