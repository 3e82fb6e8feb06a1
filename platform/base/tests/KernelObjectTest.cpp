/*
 * Checks the life of kernel handles: what a closed or made-up value does, how duplicates share one
 * object, and when that object is destroyed. Handles are counted references, so an object goes
 * with its last handle, not its first.
 */
#include "KernelObject.h"

#include <gtest/gtest.h>

#include "LastError.h"
#include "Sync.h"
#include "Threads.h"

namespace {

// Reports its own destruction through the caller's flag, which must therefore outlive the object.
class NeverSignalled : public qtbase::KernelObject {
 public:
  explicit NeverSignalled(bool* destroyed) : destroyed_(destroyed) {}
  ~NeverSignalled() override { *destroyed_ = true; }
  const char* KindName() const override { return "test"; }
  bool* destroyed_;
};

TEST(KernelObject, BadAndClosedHandlesAreRefused) {
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x12345678)));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(nullptr));

  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(ev, nullptr);
  EXPECT_TRUE(CloseHandle(ev));
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(ev));  // twice
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  SetLastError(0);
  // A wait on a closed handle fails at once; it is not taken for a timeout.
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_FALSE(SetEvent(ev));

  // a closed handle's value is not handed out again
  HANDLE again = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_NE(again, ev);
  CloseHandle(again);

  // pseudo handles close without effect
  EXPECT_TRUE(CloseHandle(GetCurrentThread()));
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

TEST(KernelObject, ObjectLivesUntilItsLastHandleCloses) {
  // Counted against a base, since other handles may already be open in the process.
  size_t base = qtbase::OpenHandleCount();
  bool destroyed = false;
  // The test keeps no pointer of its own, so only handles hold the object and the flag shows when
  // the last one goes.
  HANDLE h = qtbase::NewHandle(std::make_shared<NeverSignalled>(&destroyed));
  HANDLE dup = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS));
  EXPECT_NE(dup, h);
  EXPECT_EQ(qtbase::OpenHandleCount(), base + 2);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(destroyed);
  // The result is dropped at the end of this statement, so it does not keep the object alive past
  // the close below.
  EXPECT_TRUE(qtbase::HandleObject<NeverSignalled>(dup) != nullptr);
  // of another kind: refused
  SetLastError(0);
  EXPECT_FALSE(SetEvent(dup));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  // never signalled: a wait times out
  EXPECT_EQ(WaitForSingleObject(dup, 10), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(dup));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(qtbase::OpenHandleCount(), base);
}

TEST(KernelObject, DuplicateCloseSourceAndProtection) {
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE dup = nullptr;
  // The source is closed as part of duplicating, which leaves dup as the only handle.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), ev, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_CLOSE_SOURCE));
  EXPECT_FALSE(CloseHandle(ev));
  // The second argument selects which flags to change and the third gives their values; the later
  // call clears the flag by passing 0 under the same mask.
  ASSERT_TRUE(SetHandleInformation(dup, HANDLE_FLAG_PROTECT_FROM_CLOSE, HANDLE_FLAG_PROTECT_FROM_CLOSE));
  DWORD flags = 0;
  ASSERT_TRUE(GetHandleInformation(dup, &flags));
  EXPECT_EQ(flags, (DWORD)HANDLE_FLAG_PROTECT_FROM_CLOSE);
  // Refused while protected, and the handle stays usable, as the calls after it show.
  EXPECT_FALSE(CloseHandle(dup));
  ASSERT_TRUE(SetHandleInformation(dup, HANDLE_FLAG_PROTECT_FROM_CLOSE, 0));
  EXPECT_TRUE(CloseHandle(dup));
}

}  // namespace
