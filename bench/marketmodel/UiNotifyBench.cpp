// The notify centre's registry with 100, 400 and 800 receivers (windows that
// show texts register for their life): registering and unregistering them
// all, as applying and closing a workspace of that many frames does, and one
// language broadcast to them all. "ratio" is the time per receiver over that
// with 10 receivers in the same run: 1 when the time is linear in the receivers.
#include "UiNotifyCenter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchTiming.h"

namespace {

class CReceiver : public IUiNotifyMsg {
 public:
  long heard = 0;
  bool UiNotifyUpdate() override {
    ++heard;
    return true;
  }
  void SkinNotifyUpdate(const E_SkinFaceUpdate&) override { ++heard; }
};

// Registers n receivers (their constructors) and unregisters them in the same
// order (their destructors), as frames opened and closed in turn.
void OpenAndClose(int n) {
  std::vector<std::unique_ptr<CReceiver>> receivers;
  receivers.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) receivers.push_back(std::make_unique<CReceiver>());
  for (auto& r : receivers) r.reset();
}

void Report(benchmark::State& state, int n, double perReceiver, double baseline) {
  state.counters["per_receiver_ns"] = perReceiver * 1e9;
  state.counters["baseline_ns"] = baseline * 1e9;
  state.counters["ratio"] = baseline > 0 ? perReceiver / baseline : 0;
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_RegisterAndUnregister(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double baseline = SecondsPerCall([] { OpenAndClose(10); }) / 10;
  const double perReceiver = SecondsPerCall([n] { OpenAndClose(n); }) / n;
  for (auto _ : state) OpenAndClose(n);
  Report(state, n, perReceiver, baseline);
}
BENCHMARK(BM_RegisterAndUnregister)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_LanguageBroadcast(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto broadcastTo = [](int count) {
    std::vector<std::unique_ptr<CReceiver>> receivers;
    for (int i = 0; i < count; ++i) receivers.push_back(std::make_unique<CReceiver>());
    return receivers;
  };
  auto ten = broadcastTo(10);
  const double baseline = SecondsPerCall([] { CUiNotifyCenter::GetInistance().SendUiUpdateMsg(); }) / 10;
  ten.clear();
  auto receivers = broadcastTo(n);
  const double perReceiver = SecondsPerCall([] { CUiNotifyCenter::GetInistance().SendUiUpdateMsg(); }) / n;
  for (auto _ : state) CUiNotifyCenter::GetInistance().SendUiUpdateMsg();
  long heard = 0;
  for (const auto& r : receivers) heard += r->heard;
  if (heard == 0) state.SkipWithError("no receiver was told");
  Report(state, n, perReceiver, baseline);
}
BENCHMARK(BM_LanguageBroadcast)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
