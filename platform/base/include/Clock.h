// The one millisecond clock of the layer. Tick counts, timer periods and every
// timed wait go through it, so tests can run long timeouts fast: the clock runs
// at a settable speed (virtual milliseconds per real millisecond) and can be
// advanced by hand.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qtclock {

// Virtual milliseconds since an arbitrary start (monotonic).
uint64_t NowMs();

// A cheaper NowMs() for stamping messages (MSG::time): at speed 1 it may lag
// NowMs() by one kernel tick (a few ms, finer than Windows' own tick count),
// at any other speed it is NowMs(). Its readings never go back, nor before a
// change of speed or an Advance(). Timers, timeouts and deadlines use NowMs().
uint64_t StampMs();

// Virtual milliseconds per real millisecond; 1 by default. Tests set e.g. 1000.
void SetSpeed(double virtualPerReal);
double GetSpeed();

// Moves the clock forward by ms; timed waits notice within a few real ms.
void Advance(uint64_t ms);

// Back to real time (speed 1, no offset change).
void Reset();

// The real duration that a virtual span lasts at the current speed.
std::chrono::steady_clock::duration ToReal(uint64_t virtualMs);

// Sleeps for a virtual span.
void SleepMs(uint64_t virtualMs);

// Waits on cv until pred() holds or the virtual deadline passes; returns pred().
// deadlineMs == UINT64_MAX waits without limit. The wait is sliced so that a
// change of speed or an Advance() is noticed.
template <class Pred>
bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineMs, Pred pred) {
  using namespace std::chrono;
  while (!pred()) {
    if (deadlineMs == UINT64_MAX) {
      cv.wait_for(lock, milliseconds(50));
      continue;
    }
    uint64_t now = NowMs();
    if (now >= deadlineMs) return pred();
    auto slice = ToReal(deadlineMs - now);
    if (slice > milliseconds(10)) slice = milliseconds(10);
    if (slice < microseconds(50)) slice = microseconds(50);
    cv.wait_for(lock, slice);
  }
  return true;
}

// A deadline timeoutMs from now; INFINITE (0xFFFFFFFF) gives UINT64_MAX.
inline uint64_t DeadlineAfter(uint32_t timeoutMs) {
  return timeoutMs == 0xFFFFFFFFu ? UINT64_MAX : NowMs() + timeoutMs;
}

}  // namespace qtclock
