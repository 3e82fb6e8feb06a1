/*
 * Exercises file handles end to end on real files in a temporary install folder: how they are
 * opened, read, written, moved, cut, locked and closed. The tests open through one helper that
 * shares reading and writing, so a refusal comes from the disposition, the attributes, the
 * handle's access or a byte lock, not from another open handle. Each error code is read straight
 * after the call that failed, because a later call may replace it.
 */
#include "FileSystem.h"

#include "KernelObject.h"
#include "LastError.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FileHandles = qtest::TempInstallTest;

// Sharing both ways lets the lock test hold two handles on one file; flags gives way to
// FILE_FLAG_DELETE_ON_CLOSE where a test needs it.
HANDLE Open(const char16_t* name, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, flags, nullptr);
}

}  // namespace

TEST_F(FileHandles, CreationDispositionsAndTheirErrors) {
  SetLastError(1234);
  HANDLE h = Open(u"a.bin", GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "hello", 5, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_TRUE(CloseHandle(h));

  // A.BIN names the a.bin made above, so CREATE_NEW finds it taken.
  EXPECT_EQ(Open(u"A.BIN", GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(Open(u"missing.bin", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The missing folder decides the error, even for a disposition that would have made the file.
  EXPECT_EQ(Open(u"nodir\\x.bin", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  h = Open(u"a.BIN", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));  // opened, not made
  // The five bytes of "hello" are still there, since OPEN_ALWAYS keeps the contents of what it
  // finds.
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  CloseHandle(h);
  h = Open(u"a.bin", GENERIC_WRITE, CREATE_ALWAYS);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);  // truncated
  CloseHandle(h);

  // read-only files refuse writers; folders refuse plain opens
  ASSERT_TRUE(SetFileAttributesW(u"a.bin", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Open(u"a.bin", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  h = Open(u"a.bin", GENERIC_READ, OPEN_EXISTING);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  // Opening for reading succeeds on a read-only file, but the handle carries no write access, so
  // the write itself is refused.
  EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(h);
  ASSERT_TRUE(CreateDirectoryW(u"dir", nullptr));
  EXPECT_EQ(Open(u"dir", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileHandles, PointersSizesAndTruncation) {
  HANDLE h = Open(u"p.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(h, "0123456789", 10, &n, nullptr);
  // Ten bytes less four puts the pointer at 6, so a read asking for 16 bytes gets the last four
  // and says so in n.
  EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
  char buf[16] = {};
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "6789");
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success, nothing read
  EXPECT_EQ(n, 0u);
  // The pointer stands at 10, and 20 back would be -10; the move fails instead of stopping at 0.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  LARGE_INTEGER to, now;
  to.QuadPart = 3;
  EXPECT_TRUE(SetFilePointerEx(h, to, &now, FILE_BEGIN));
  // The file is cut at the current pointer, so the move to 3 has to come first; "012" remains.
  EXPECT_TRUE(SetEndOfFile(h));
  LARGE_INTEGER size;
  EXPECT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 3);
  OVERLAPPED ov{};
  // The offset in the OVERLAPPED is used in place of the file pointer: two bytes from 1 in "012"
  // are "12".
  ov.u.s.Offset = 1;
  EXPECT_TRUE(ReadFile(h, buf, 2, &n, &ov));  // at an offset
  EXPECT_EQ(std::string(buf, n), "12");
  ov.u.s.Offset = 50;
  // With an OVERLAPPED, a read past the end fails with an error, unlike the plain read at the end
  // above, which succeeds with a count of 0.
  EXPECT_FALSE(ReadFile(h, buf, 2, &n, &ov));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_EQ(GetFileType(h), static_cast<DWORD>(FILE_TYPE_DISK));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  h = Open(u"gone.tmp", GENERIC_WRITE, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The file can be seen by name while its handle is open and goes only with the close.
  EXPECT_NE(GetFileAttributesW(u"gone.tmp"), INVALID_FILE_ATTRIBUTES);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(u"gone.tmp"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileHandles, ByteRangeLocksConflictBetweenHandles) {
  HANDLE a = Open(u"l.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE b = Open(u"l.bin", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  OVERLAPPED ov{};
  // Bytes 0 to 9 now belong to a alone; failing immediately keeps a conflict from blocking the
  // test, as both handles are used on one thread.
  EXPECT_TRUE(LockFileEx(a, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 10, 0, &ov));
  EXPECT_FALSE(LockFileEx(b, LOCKFILE_FAIL_IMMEDIATELY, 0, 10, 0, &ov));  // b is read-only yet may ask
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  ov.u.s.Offset = 10;
  // Bytes 10 to 14 touch the range of a but do not overlap it.
  EXPECT_TRUE(LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 5, 0, &ov));  // beside it
  ov.u.s.Offset = 0;
  // An unlock must name the range exactly as it was locked: 0 to 4 is only part of 0 to 9, so
  // nothing is released.
  EXPECT_FALSE(UnlockFileEx(a, 0, 5, 0, &ov));  // not a locked range
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_TRUE(UnlockFileEx(a, 0, 10, 0, &ov));
  EXPECT_TRUE(LockFileEx(b, LOCKFILE_FAIL_IMMEDIATELY, 0, 10, 0, &ov));
  CloseHandle(b);  // closing releases its locks
  // Bytes 0 to 14 cover both ranges b held, so this succeeds only if closing b gave up the two of
  // them.
  EXPECT_TRUE(LockFile(a, 0, 0, 15, 0));
  CloseHandle(a);
}
