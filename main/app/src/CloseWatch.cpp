#include "CloseWatch.h"

#include <signal.h>

#include <atomic>
#include <thread>

#include "MessageCore.h"
#include "WinMessages.h"

namespace {
std::atomic<bool> g_bSignalled{false};

sigset_t CloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}
}  // namespace

void BlockCloseSignals() {
  sigset_t set = CloseSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void StartCloseWatch() {
  std::thread([] {
    sigset_t set = CloseSignals();
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0) return;
      g_bSignalled = true;
      ::PostMessageW(HWND_BROADCAST, WM_CLOSE, 0, 0);
    }
  }).detach();
}

bool IsCloseSignalled() { return g_bSignalled; }
void SetCloseSignalled(bool bSignalled) { g_bSignalled = bSignalled; }
