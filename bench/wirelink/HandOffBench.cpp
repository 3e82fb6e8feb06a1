// One hand-off each way between two threads, as the socket client's main
// thread and a connection's unpack thread are woken: by the wake count, and
// beside it (the baseline) by a flag under a mutex with a condition variable,
// notified after the unlock and waited with a limit, as those threads were.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "WakeEvent.h"

namespace {

constexpr std::chrono::milliseconds kLimit{100};

struct CountedTurn {
  CWakeEvent wake;
  std::atomic<long> turn{0};
  void Give(long t) {
    turn.store(t);
    wake.Set();
  }
  void Await(long t) {
    for (;;) {
      const uint32_t seen = wake.Count();
      if (turn.load() >= t) return;
      wake.Wait(seen, kLimit);
    }
  }
};

struct LockedTurn {
  std::mutex lock;
  std::condition_variable signal;
  long turn = 0;
  void Give(long t) {
    {
      std::lock_guard<std::mutex> g(lock);
      turn = t;
    }
    signal.notify_one();
  }
  void Await(long t) {
    std::unique_lock<std::mutex> g(lock);
    while (turn < t) signal.wait_for(g, kLimit);
  }
};

template <class Turn>
void HandOffs(benchmark::State& state) {
  Turn there, back;
  std::atomic<bool> done{false};
  std::thread peer([&] {
    for (long i = 1;; ++i) {
      there.Await(i);
      if (done) return;
      back.Give(i);
    }
  });
  long i = 0;
  for (auto _ : state) {
    ++i;
    there.Give(i);
    back.Await(i);
  }
  done = true;
  there.Give(i + 1);
  peer.join();
}

void BM_HandOffByWakeCount(benchmark::State& state) { HandOffs<CountedTurn>(state); }
BENCHMARK(BM_HandOffByWakeCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HandOffBaseline_ConditionVariable(benchmark::State& state) { HandOffs<LockedTurn>(state); }
BENCHMARK(BM_HandOffBaseline_ConditionVariable)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
