// Timing a baseline by hand inside a benchmark, so a benchmark can report its
// speed as a multiple of the baseline measured in the same run.
#pragma once

#include <chrono>

// Seconds one call of f takes, over at least 50 ms of calls.
template <class F>
double SecondsPerCall(F f) {
  using Clock = std::chrono::steady_clock;
  long calls = 0;
  const auto t0 = Clock::now();
  double spent = 0;
  do {
    f();
    ++calls;
    spent = std::chrono::duration<double>(Clock::now() - t0).count();
  } while (spent < 0.05);
  return spent / calls;
}
