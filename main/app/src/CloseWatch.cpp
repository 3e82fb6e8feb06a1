#include "CloseWatch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "MessageCore.h"
#include "WinMessages.h"

namespace {
std::atomic<bool> g_bSignalled{false};
// the handler's word to the watch thread (a handler may only write)
int g_aWake[2] = {-1, -1};

sigset_t CloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

void OnCloseSignal(int) {
  const int saved = errno;
  const char one = 1;
  if (g_aWake[1] >= 0) (void)!::write(g_aWake[1], &one, 1);
  errno = saved;
}
}  // namespace

void BlockCloseSignals() {
  sigset_t set = CloseSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// The signals go to a handler, so a thread that does not block them (one a library began before
// they were blocked) takes them as a close too, not as the end of the process.
void StartCloseWatch() {
  if (g_aWake[0] >= 0 || ::pipe2(g_aWake, O_CLOEXEC) != 0) return;
  struct sigaction a = {};
  a.sa_handler = OnCloseSignal;
  a.sa_flags = SA_RESTART;
  sigemptyset(&a.sa_mask);
  sigaction(SIGTERM, &a, nullptr);
  sigaction(SIGINT, &a, nullptr);
  std::thread([] {
    // this thread takes them as the others do: through the handler
    sigset_t set = CloseSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    for (;;) {
      char got = 0;
      const ssize_t n = ::read(g_aWake[0], &got, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      g_bSignalled = true;
      ::PostMessageW(HWND_BROADCAST, WM_CLOSE, 0, 0);
    }
  }).detach();
}

bool IsCloseSignalled() { return g_bSignalled; }
void SetCloseSignalled(bool bSignalled) { g_bSignalled = bSignalled; }
