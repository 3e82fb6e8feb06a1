/*
 * Checks that the last error belongs to one thread, that errno values are translated, and that
 * debug output follows an environment variable.
 */
#include "LastError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

TEST(LastError, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at a value other than the expected 0, so the check proves that the thread really stored
  // what it read.
  DWORD other = 1;
  std::thread t([&] {
    other = GetLastError();
    SetLastError(ERROR_FILE_NOT_FOUND);
  });
  // Joined before other is read, which also makes sure the thread has set its own error by then.
  t.join();
  EXPECT_EQ(other, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(LastError, ErrnoMapping) {
  EXPECT_EQ(qtsys::ErrnoToWin32(ENOENT), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(qtsys::ErrnoToWin32(EACCES), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(qtsys::ErrnoToWin32(EEXIST), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(qtsys::ErrnoToWin32(ENOTEMPTY), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_EQ(qtsys::ErrnoToWin32(ENOSPC), static_cast<DWORD>(ERROR_DISK_FULL));
}

TEST(LastError, DebugOutputOnlyWhenSwitchedOn) {
  unsetenv("QTERM_DEBUGOUT");
  testing::internal::CaptureStderr();
  OutputDebugStringW(u"hidden\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Switched on after a call has already been made, so the setting must be looked up again and not
  // remembered from the first call.
  setenv("QTERM_DEBUGOUT", "1", 1);
  testing::internal::CaptureStderr();
  SetLastError(ERROR_TIMEOUT);
  OutputDebugStringW(u"万 shown\n");
  OutputDebugStringA("\xCD\xF2\n");  // narrow text is in the ANSI code page
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "万 shown\n万\n");
  // Writing debug text must leave the caller's last error as it was.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  unsetenv("QTERM_DEBUGOUT");
}
