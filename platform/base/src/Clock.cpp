#include "Clock.h"

#include <atomic>
#include <thread>

namespace qtclock {
namespace {

struct State {
  std::mutex mu;
  std::chrono::steady_clock::time_point base = std::chrono::steady_clock::now();
  double virtualAtBase = 0;  // virtual ms at `base`
  double speed = 1.0;
  // Start at a day's worth of ms so that tick arithmetic never sees 0.
  double offset = 86400000.0;
};

State& S() {
  static State s;
  return s;
}

double VirtualLocked(State& s, std::chrono::steady_clock::time_point now) {
  double real = std::chrono::duration<double, std::milli>(now - s.base).count();
  return s.virtualAtBase + real * s.speed + s.offset;
}

}  // namespace

uint64_t NowMs() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.mu);
  return static_cast<uint64_t>(VirtualLocked(s, std::chrono::steady_clock::now()));
}

void SetSpeed(double virtualPerReal) {
  if (!(virtualPerReal > 0)) return;
  State& s = S();
  std::lock_guard<std::mutex> g(s.mu);
  auto now = std::chrono::steady_clock::now();
  s.virtualAtBase = VirtualLocked(s, now) - s.offset;
  s.base = now;
  s.speed = virtualPerReal;
}

double GetSpeed() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.mu);
  return s.speed;
}

void Advance(uint64_t ms) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.mu);
  s.offset += static_cast<double>(ms);
}

void Reset() { SetSpeed(1.0); }

std::chrono::steady_clock::duration ToReal(uint64_t virtualMs) {
  double speed = GetSpeed();
  auto us = static_cast<int64_t>(static_cast<double>(virtualMs) * 1000.0 / speed);
  return std::chrono::microseconds(us);
}

void SleepMs(uint64_t virtualMs) {
  uint64_t deadline = NowMs() + virtualMs;
  for (;;) {
    uint64_t now = NowMs();
    if (now >= deadline) return;
    auto slice = ToReal(deadline - now);
    if (slice > std::chrono::milliseconds(10)) slice = std::chrono::milliseconds(10);
    std::this_thread::sleep_for(slice);
    if (virtualMs == 0) return;
  }
}

}  // namespace qtclock
