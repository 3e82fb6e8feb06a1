#include "Clock.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace qtclock {
namespace {

// The clock's state, read without a lock (NowMs is called at every look at a
// message queue): a writer holds `mu` and makes `seq` odd while it changes the
// fields; a reader that saw it odd or changed reads again.
struct State {
  std::mutex mu;
  std::atomic<uint64_t> seq{0};
  std::atomic<int64_t> base{std::chrono::steady_clock::now().time_since_epoch().count()};
  std::atomic<double> virtualAtBase{0};  // virtual ms at `base`
  std::atomic<double> speed{1.0};
  // Start at a day's worth of ms so that tick arithmetic never sees 0.
  std::atomic<double> offset{86400000.0};
};

struct Fields {
  int64_t base;
  double virtualAtBase, speed, offset;
};

State& S() {
  static State s;
  return s;
}

// inlined: it runs at every clock reading
[[gnu::always_inline]] inline Fields Read(const State& s) {
  for (;;) {
    const uint64_t before = s.seq.load(std::memory_order_acquire);
    Fields f{s.base.load(std::memory_order_relaxed), s.virtualAtBase.load(std::memory_order_relaxed),
             s.speed.load(std::memory_order_relaxed), s.offset.load(std::memory_order_relaxed)};
    std::atomic_thread_fence(std::memory_order_acquire);
    if (!(before & 1) && s.seq.load(std::memory_order_relaxed) == before) return f;
  }
}

// s.mu held.
void Write(State& s, const Fields& f) {
  const uint64_t at = s.seq.load(std::memory_order_relaxed);
  s.seq.store(at + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  s.base.store(f.base, std::memory_order_relaxed);
  s.virtualAtBase.store(f.virtualAtBase, std::memory_order_relaxed);
  s.speed.store(f.speed, std::memory_order_relaxed);
  s.offset.store(f.offset, std::memory_order_relaxed);
  s.seq.store(at + 2, std::memory_order_release);
}

double Virtual(const Fields& f, std::chrono::steady_clock::time_point now) {
  const std::chrono::steady_clock::duration since(now.time_since_epoch().count() - f.base);
  double real = std::chrono::duration<double, std::milli>(since).count();
  return f.virtualAtBase + real * f.speed + f.offset;
}

}  // namespace

uint64_t NowMs() { return static_cast<uint64_t>(Virtual(Read(S()), std::chrono::steady_clock::now())); }

uint64_t StampMs() {
  const Fields f = Read(S());
  if (f.speed != 1.0) return static_cast<uint64_t>(Virtual(f, std::chrono::steady_clock::now()));
  // the coarse clock counts on steady_clock's time base (CLOCK_MONOTONIC, ns)
  // at the kernel's tick; a reading from before `base` counts as `base`
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const int64_t ns = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  // whole ms apart, so up to 1 ms below Virtual()
  const int64_t sinceMs = std::max<int64_t>(ns - f.base, 0) / 1000000;
  return static_cast<uint64_t>(f.virtualAtBase + f.offset) + static_cast<uint64_t>(sinceMs);
}

void SetSpeed(double virtualPerReal) {
  if (!(virtualPerReal > 0)) return;
  State& s = S();
  std::lock_guard<std::mutex> g(s.mu);
  auto now = std::chrono::steady_clock::now();
  Fields f = Read(s);
  f.virtualAtBase = Virtual(f, now) - f.offset;
  f.base = now.time_since_epoch().count();
  f.speed = virtualPerReal;
  Write(s, f);
}

double GetSpeed() { return Read(S()).speed; }

void Advance(uint64_t ms) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.mu);
  Fields f = Read(s);
  f.offset += static_cast<double>(ms);
  Write(s, f);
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
