// A termination request to the program is a close, whichever of its threads takes the signal.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CloseWatch.h"

namespace {

// A thread that does not block the signals (a library's own, begun before they were blocked)
// handed SIGTERM: the close watch hears it and the process lives on.
TEST(CloseWatch, ATerminationRequestToAThreadThatDoesNotBlockItIsAClose) {
  BlockCloseSignals();
  SetCloseSignalled(false);
  std::atomic<bool> stop{false};
  std::thread open([&] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  StartCloseWatch();
  ASSERT_EQ(pthread_kill(open.native_handle(), SIGTERM), 0);
  bool heard = false;
  for (int i = 0; i < 6000 && !(heard = IsCloseSignalled()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  stop = true;
  open.join();
  EXPECT_TRUE(heard) << "the request was not taken as a close";
  SetCloseSignalled(false);
}

}  // namespace
