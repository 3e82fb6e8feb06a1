// The push road of RequestRoadBench.cpp on a thread that shows a window, as
// the terminal's UI thread: the window layer then takes the thread's waits and
// looks at its input at every PeekMessage. The thread keeps that for the rest
// of the program, so this file's cases are registered last (the sources link
// in name order) and the other cases run as before.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "MessageCore.h"

void RunPushMergeAndHop(benchmark::State& state);  // RequestRoadBench.cpp

namespace {

// the window layer runs offscreen
const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// range(0): views; range(1): merchs each attends.
void BM_PushMergeAndHopOnAWindowThread(benchmark::State& state) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = u"BenchShownFrame";
  RegisterClassW(&wc);
  constexpr DWORD kOverlappedWindow = 0x00CF0000;
  HWND frame = CreateWindowExW(0, wc.lpszClassName, u"frame", kOverlappedWindow, 0, 0, 320, 200, nullptr, nullptr,
                               nullptr, nullptr);
  if (!frame) {
    state.SkipWithError("no window");
    return;
  }
  RunPushMergeAndHop(state);
  DestroyWindow(frame);
}
BENCHMARK(BM_PushMergeAndHopOnAWindowThread)->Args({100, 500})->Unit(benchmark::kMicrosecond);

}  // namespace
