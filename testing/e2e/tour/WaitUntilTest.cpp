// The real-display waits with a look that costs more than their limit (the tour's truth judge of
// a class of hundreds of merchs on a slow machine): the view is looked at again after a pause.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RealDisplay.h"

namespace {

TEST(WaitUntil, ALookLongerThanTheLimitIsTakenAgainAfterItsPause) {
  using namespace std::chrono_literals;
  // clang-format off
  const struct {
    int holdsAt;  // the look that finds the condition (0: never)
    bool held;
    int looks;
  } cases[] = {
    {2, true, 2},   // the second look, after the view had the first look's time to settle
    {0, false, 2},  // and one that never holds ends with that second look
  };
  // clang-format on
  for (const auto& c : cases) {
    int looks = 0;
    const bool held = e2e::WaitUntil(
        [&] {
          std::this_thread::sleep_for(1200ms);
          return ++looks == c.holdsAt;
        },
        1);
    EXPECT_EQ(held, c.held) << "holds at look " << c.holdsAt;
    EXPECT_EQ(looks, c.looks) << "holds at look " << c.holdsAt;
  }
}

}  // namespace
