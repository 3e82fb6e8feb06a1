// File handles: CreateFile, ReadFile, WriteFile, file pointers, sizes, locks.
#include "FileSystem.h"

#include "CodePage.h"
#include "KernelObject.h"
#include "LastError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// What a file handle stands for: it owns the descriptor and, for byte-range locks, perhaps a
// second one. Handles hold it by shared_ptr, and FileOf lends each call its own reference, so an
// object in use outlives the closing of its handle.
class FileObject : public qtbase::KernelObject {
 public:
  FileObject(int fd, bool canRead, bool canWrite, std::string path, bool deleteOnClose)
      : fd_(fd), canRead_(canRead), canWrite_(canWrite), path_(std::move(path)), deleteOnClose_(deleteOnClose) {}
  // lockFd_ can be fd_ itself, when the handle reads and writes or the twin could not be opened;
  // the test keeps one descriptor from being closed twice. The unlink goes by path, not by
  // descriptor, and comes last.
  ~FileObject() override {
    if (lockFd_ >= 0 && lockFd_ != fd_) ::close(lockFd_);
    if (fd_ >= 0) ::close(fd_);
    if (deleteOnClose_ && !path_.empty()) ::unlink(path_.c_str());
  }
  const char* KindName() const override { return "file"; }

  // The descriptor that carries this handle's byte-range locks: it must allow
  // both lock kinds, so a handle open for one direction gets a read-write twin.
  int LockFd() {
    std::lock_guard<std::mutex> g(mu_);
    if (lockFd_ >= 0) return lockFd_;
    if (canRead_ && canWrite_) return lockFd_ = fd_;
    char proc[64];
    // Opening the /proc entry makes a new open file description with its own access mode; dup
    // would share the old mode, and fcntl wants a descriptor open for writing for F_WRLCK and open
    // for reading for F_RDLCK.
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_);
    lockFd_ = ::open(proc, O_RDWR | O_CLOEXEC);
    // Without write permission, say, the handle's own descriptor still serves the lock kind its
    // mode allows.
    if (lockFd_ < 0) lockFd_ = fd_;
    return lockFd_;
  }

  int fd_;
  // What the caller asked for at open, which can be less than the descriptor allows: CREATE_ALWAYS
  // without write access opens O_RDWR to truncate, yet WriteFile must still refuse.
  bool canRead_, canWrite_;
  // Native path, needed by the destructor's unlink; empty for handles from NewFileHandle.
  std::string path_;
  bool deleteOnClose_;
  // Guards lockFd_ and locks_. It isn't recursive, and LockFd takes it, so LockFd must not be
  // called with it held.
  std::mutex mu_;
  int lockFd_ = -1;
  // As the caller gave them, before LockRange cuts them to off_t, so DoUnlock can compare exact
  // pairs. A range locked twice is here twice.
  std::vector<std::pair<uint64_t, uint64_t>> locks_;  // offset, length
};

std::shared_ptr<FileObject> FileOf(HANDLE h) { return qtbase::HandleObject<FileObject>(h); }

BOOL FailWith(DWORD err) {
  SetLastError(err);
  return FALSE;
}

BOOL FailWithErrno(int err) {
  if (err == ENOSPC || err == EDQUOT) return FailWith(ERROR_DISK_FULL);
  qtsys::SetLastErrorFromErrno(err);
  return FALSE;
}

// The high half is widened before the shift, since a DWORD has no room for 32 more bits:
// OffsetHigh 1 and Offset 0x10 give 0x100000010.
int64_t OverlappedOffset(const OVERLAPPED* ov) {
  return static_cast<int64_t>(static_cast<uint64_t>(ov->u.s.OffsetHigh) << 32 | ov->u.s.Offset);
}

}  // namespace

namespace qtsys {

HANDLE NewFileHandle(int fd, bool canRead, bool canWrite) {
  return qtbase::NewHandle(std::make_shared<FileObject>(fd, canRead, canWrite, std::string(), false));
}

// The descriptor is lent: it stays the handle's and is closed with the object. -1 means no file
// object was found for the handle.
int FileDescriptor(HANDLE h) {
  auto f = FileOf(h);
  return f ? f->fd_ : -1;
}

}  // namespace qtsys

// Checks the arguments, looks the path up, settles folders, then existing and missing files, and
// opens last. Share mode, security attributes and template are ignored. On success the last error
// carries news too: ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS met something there.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  if (lpFileName == nullptr || lpFileName[0] == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  bool wantRead = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
  bool wantWrite = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
  // Append access by itself makes writes go to the end through O_APPEND; together with
  // GENERIC_WRITE or FILE_WRITE_DATA the file pointer counts.
  bool appendOnly = (dwDesiredAccess & FILE_APPEND_DATA) && !(dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA));
  if (dwCreationDisposition == TRUNCATE_EXISTING && !wantWrite) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  qtsys::PathLookup l = qtsys::LookupPath(lpFileName);
  std::u16string_view name(lpFileName);
  // A trailing separator can name just a folder. "a.txt\" gives ERROR_INVALID_NAME where a.txt
  // exists and ERROR_PATH_NOT_FOUND where it doesn't. The name isn't empty here, so back() is
  // valid.
  if (!l.isDir && (name.back() == u'\\' || name.back() == u'/')) {
    SetLastError(l.exists ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  bool exists = l.exists && ::stat(l.native.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    if (!(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || wantWrite ||
        dwCreationDisposition == CREATE_NEW || dwCreationDisposition == CREATE_ALWAYS ||
        dwCreationDisposition == TRUNCATE_EXISTING) {
      SetLastError(dwCreationDisposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(l.native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      FailWithErrno(errno);
      return INVALID_HANDLE_VALUE;
    }
    SetLastError(dwCreationDisposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    // Both access flags are false, so ReadFile and WriteFile turn this handle down while size,
    // time and type queries work.
    return qtbase::NewHandle(std::make_shared<FileObject>(fd, false, false, l.native, false));
  }
  if (exists) {
    if (dwCreationDisposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    bool truncates = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
    // The owner's write bit stands for the read-only attribute and is tested by hand, because open
    // would ignore it for root. Truncating counts as writing, even where write access wasn't asked
    // for.
    if ((wantWrite || truncates) && (st.st_mode & S_IWUSR) == 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
  } else {
    if (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING) {
      SetLastError(qtsys::NotFoundError(l));
      return INVALID_HANDLE_VALUE;
    }
    if (!l.parentExists) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  }
  int flags = O_CLOEXEC;
  if (wantRead && wantWrite)
    flags |= O_RDWR;
  else if (wantWrite)
    flags |= O_WRONLY;
  else
    flags |= O_RDONLY;
  if (appendOnly) flags |= O_APPEND;
  // A file that appears after the lookup then fails with EEXIST; without O_EXCL it would be opened
  // and reported as new.
  if (!exists) flags |= O_CREAT | O_EXCL;
  if (exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING)) {
    if (!wantWrite) flags = (flags & ~O_ACCMODE) | O_RDWR;  // truncating needs write access to the file
    flags |= O_TRUNC;
  }
  if (dwFlagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;
  // Used just when the file is created, less the umask. 0444 does not bar this handle from
  // writing: the mode counts from the next open on.
  mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = ::open(l.native.c_str(), flags, mode);
  if (fd < 0 && errno == EEXIST && !exists) {
    SetLastError(ERROR_FILE_EXISTS);  // made by someone else meanwhile
    return INVALID_HANDLE_VALUE;
  }
  // A handle with neither right can still be wanted for fstat, as for size or times, so a file
  // that may not be read is opened with O_PATH, which needs no permission on the file itself.
  if (fd < 0 && !wantRead && !wantWrite && exists) fd = ::open(l.native.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) {
    FailWithErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  bool deleteOnClose = (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  HANDLE h = qtbase::NewHandle(std::make_shared<FileObject>(fd, wantRead, wantWrite, l.native, deleteOnClose));
  bool reportExisting = exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES sa,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  // The name is taken as UTF-8. A null name stays null, so that CreateFileW rejects it; w has to
  // live until the call returns.
  std::u16string w = lpFileName ? qtsys::Utf8ToWide(lpFileName) : std::u16string();
  return CreateFileW(lpFileName ? w.c_str() : nullptr, dwDesiredAccess, dwShareMode, sa, dwCreationDisposition,
                     dwFlagsAndAttributes, hTemplateFile);
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  if (lpBuffer == nullptr && nNumberOfBytesToRead > 0) return FailWith(ERROR_NOACCESS);
  if (!f->canRead_) return FailWith(ERROR_ACCESS_DENIED);
  // The read is synchronous even with an OVERLAPPED; its offset moves the handle's file pointer,
  // which afterwards stands behind the bytes read.
  if (lpOverlapped) {
    int64_t off = OverlappedOffset(lpOverlapped);
    if (::lseek(f->fd_, off, SEEK_SET) < 0) return FailWithErrno(errno);
  }
  struct stat st;
  bool regular = ::fstat(f->fd_, &st) == 0 && S_ISREG(st.st_mode);
  char* p = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToRead) {
    ssize_t n = ::read(f->fd_, p + done, nNumberOfBytesToRead - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done > 0) break;
      return FailWithErrno(errno);
    }
    // End of file: without an OVERLAPPED this is success with the bytes so far, perhaps 0; with
    // one, 0 bytes end in ERROR_HANDLE_EOF below.
    if (n == 0) break;
    done += static_cast<DWORD>(n);
    if (!regular) break;  // pipes and terminals give what they have
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  if (lpOverlapped) {
    lpOverlapped->Internal = 0;
    lpOverlapped->InternalHigh = done;
    if (done == 0 && nNumberOfBytesToRead > 0) return FailWith(ERROR_HANDLE_EOF);
  }
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  if (lpBuffer == nullptr && nNumberOfBytesToWrite > 0) return FailWith(ERROR_NOACCESS);
  if (!f->canWrite_) return FailWith(ERROR_ACCESS_DENIED);
  if (lpOverlapped) {
    int64_t off = OverlappedOffset(lpOverlapped);
    // Both halves all ones mean "append"; as a plain offset they would be -1, which lseek refuses.
    bool toEnd = lpOverlapped->u.s.Offset == 0xFFFFFFFF && lpOverlapped->u.s.OffsetHigh == 0xFFFFFFFF;
    if (::lseek(f->fd_, toEnd ? 0 : off, toEnd ? SEEK_END : SEEK_SET) < 0) return FailWithErrno(errno);
  }
  const char* p = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = ::write(f->fd_, p + done, nNumberOfBytesToWrite - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      return FailWithErrno(errno);
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  if (lpOverlapped) {
    lpOverlapped->Internal = 0;
    lpOverlapped->InternalHigh = done;
  }
  return TRUE;
}

// The target is worked out as an absolute position, so overflow and negative results are refused
// before the pointer moves: at 100, a move by -200 gives -100 and ERROR_NEGATIVE_SEEK. A position
// past the end is accepted; the file doesn't grow by it.
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  int64_t base = 0;
  if (dwMoveMethod == FILE_CURRENT) {
    base = ::lseek(f->fd_, 0, SEEK_CUR);
  } else if (dwMoveMethod == FILE_END) {
    struct stat st;
    if (::fstat(f->fd_, &st) != 0) return FailWithErrno(errno);
    base = st.st_size;
  } else if (dwMoveMethod != FILE_BEGIN) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  if (base < 0) return FailWithErrno(errno);
  int64_t d = liDistanceToMove.QuadPart;
  // base isn't negative here, so a backward move can't overflow.
  if ((d > 0 && base > INT64_MAX - d)) return FailWith(ERROR_INVALID_PARAMETER);
  int64_t pos = base + d;
  if (pos < 0) return FailWith(ERROR_NEGATIVE_SEEK);
  if (::lseek(f->fd_, pos, SEEK_SET) < 0) return FailWithErrno(errno);
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = pos;
  return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  LARGE_INTEGER d, now;
  // The low half goes through DWORD to stop sign extension from filling the high half: low -1 with
  // high 0 moves by 4294967295. Without the high pointer the same -1 moves back one byte.
  if (lpDistanceToMoveHigh)
    d.QuadPart = static_cast<int64_t>(static_cast<uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32 |
                                      static_cast<DWORD>(lDistanceToMove));
  else
    d.QuadPart = lDistanceToMove;
  auto f = FileOf(hFile);
  if (!f) return INVALID_SET_FILE_POINTER;
  if (!lpDistanceToMoveHigh) {
    // without the high part the result must fit 32 bits
    int64_t cur = ::lseek(f->fd_, 0, SEEK_CUR);
    struct stat st;
    int64_t base = dwMoveMethod == FILE_CURRENT ? cur : dwMoveMethod == FILE_END && ::fstat(f->fd_, &st) == 0 ? st.st_size : 0;
    // 0xFFFFFFFF itself is refused, being INVALID_SET_FILE_POINTER: from 4294967290 a move by 4
    // passes, by 5 fails.
    if (base + d.QuadPart >= 0xFFFFFFFFLL) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
    }
  }
  if (!SetFilePointerEx(hFile, d, &now, dwMoveMethod)) return INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(now.QuadPart) >> 32);
  DWORD low = static_cast<DWORD>(static_cast<uint64_t>(now.QuadPart) & 0xFFFFFFFFu);
  // With a high part, a valid position can have a low half equal to the failure value; the cleared
  // last error tells the two apart.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
  return low;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  if (lpFileSize == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  struct stat st;
  if (::fstat(f->fd_, &st) != 0) return FailWithErrno(errno);
  lpFileSize->QuadPart = S_ISREG(st.st_mode) ? st.st_size : 0;
  return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  DWORD low = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) & 0xFFFFFFFFu);
  if (low == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return low;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  if (!f->canWrite_) return FailWith(ERROR_ACCESS_DENIED);
  // EINVAL comes from descriptors that can't be synced, such as pipes, and EROFS from read-only
  // file systems; both count as flushed.
  if (::fsync(f->fd_) != 0 && errno != EINVAL && errno != EROFS) return FailWithErrno(errno);
  return TRUE;
}

// Cuts or extends the file at the current pointer, so the caller seeks first; added bytes read as
// zero.
BOOL SetEndOfFile(HANDLE hFile) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  if (!f->canWrite_) return FailWith(ERROR_ACCESS_DENIED);
  off_t pos = ::lseek(f->fd_, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(f->fd_, pos) != 0) return FailWithErrno(errno);
  return TRUE;
}

DWORD GetFileType(HANDLE hFile) {
  auto f = FileOf(hFile);
  if (!f) return FILE_TYPE_UNKNOWN;
  struct stat st;
  if (::fstat(f->fd_, &st) != 0) return FILE_TYPE_UNKNOWN;
  SetLastError(NO_ERROR);
  if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_DISK;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  struct stat st;
  if (::fstat(f->fd_, &st) != 0) return FailWithErrno(errno);
  if (lpLastWriteTime) *lpLastWriteTime = qtsys::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  if (lpLastAccessTime) *lpLastAccessTime = qtsys::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  // stat gives no creation time, so the earlier of status change and modification serves, in whole
  // seconds: 200 and 150 give 150.
  if (lpCreationTime) *lpCreationTime = qtsys::FileTimeFromUnix(std::min(st.st_ctim.tv_sec, st.st_mtim.tv_sec), 0);
  return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime, const FILETIME* lpLastWriteTime) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  struct timespec ts[2];
  // UTIME_OMIT leaves a time as it is; fill replaces it just for a FILETIME that is neither null
  // nor zero. The creation time is ignored.
  ts[0].tv_nsec = ts[1].tv_nsec = UTIME_OMIT;
  auto fill = [](const FILETIME* ft, struct timespec* t) {
    if (ft == nullptr || (ft->dwLowDateTime == 0 && ft->dwHighDateTime == 0)) return;
    int64_t s;
    long ns;
    qtsys::UnixFromFileTime(*ft, &s, &ns);
    t->tv_sec = s;
    t->tv_nsec = ns;
  };
  fill(lpLastAccessTime, &ts[0]);
  fill(lpLastWriteTime, &ts[1]);
  if (::futimens(f->fd_, ts) != 0) return FailWithErrno(errno);
  return TRUE;
}

// ---- byte-range locks ----------------------------------------------------------------

namespace {

void LockRange(uint64_t offset, uint64_t length, struct flock* fl) {
  fl->l_whence = SEEK_SET;
  // Example: offset 10, length 5 covers bytes 10 to 14; offset 0, length 2^64-1 exceeds the room
  // of INT64_MAX and runs to the end.
  fl->l_start = offset > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<off_t>(offset);
  // a range reaching past what off_t can say runs to the end (l_len 0)
  uint64_t room = static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(fl->l_start);
  fl->l_len = length > room ? 0 : static_cast<off_t>(length);
  fl->l_pid = 0;
}

BOOL DoLock(HANDLE hFile, bool exclusive, bool wait, uint64_t offset, uint64_t length) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  // fcntl reads l_len 0 as "to the end of the file", so an empty range must not get that far.
  if (length == 0) return TRUE;  // an empty range conflicts with nothing
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  LockRange(offset, length, &fl);
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  // Open-file-description locks belong to the description, not the process, so two CreateFileW
  // handles to one file in this process do conflict.
  int fd = f->LockFd();
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) break;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return FailWith(ERROR_LOCK_VIOLATION);
    return FailWithErrno(errno);
  }
  // Taken after the wait, so a thread blocked in F_OFD_SETLKW doesn't keep others from locking or
  // unlocking through this handle.
  std::lock_guard<std::mutex> g(f->mu_);
  f->locks_.emplace_back(offset, length);
  return TRUE;
}

BOOL DoUnlock(HANDLE hFile, uint64_t offset, uint64_t length) {
  auto f = FileOf(hFile);
  if (!f) return FALSE;
  {
    std::lock_guard<std::mutex> g(f->mu_);
    // Offset and length must match a recorded lock exactly: after locking 0 to 99, unlocking 0 to
    // 49 gives ERROR_NOT_LOCKED.
    auto it = std::find(f->locks_.begin(), f->locks_.end(), std::make_pair(offset, length));
    if (it == f->locks_.end()) return FailWith(ERROR_NOT_LOCKED);
    f->locks_.erase(it);
    // the same range locked twice stays locked once
    if (std::find(f->locks_.begin(), f->locks_.end(), std::make_pair(offset, length)) != f->locks_.end())
      return TRUE;
  }
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  LockRange(offset, length, &fl);
  fl.l_type = F_UNLCK;
  if (::fcntl(f->LockFd(), F_OFD_SETLK, &fl) != 0) return FailWithErrno(errno);
  return TRUE;
}

uint64_t Join64(DWORD low, DWORD high) { return static_cast<uint64_t>(high) << 32 | low; }

}  // namespace

BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD, DWORD nNumberOfBytesToLockLow, DWORD nNumberOfBytesToLockHigh,
                LPOVERLAPPED lpOverlapped) {
  if (lpOverlapped == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  // Waits unless told to fail at once; the OVERLAPPED supplies just the offset, and the call
  // returns once the lock is held or refused.
  return DoLock(hFile, (dwFlags & LOCKFILE_EXCLUSIVE_LOCK) != 0, (dwFlags & LOCKFILE_FAIL_IMMEDIATELY) == 0,
                static_cast<uint64_t>(OverlappedOffset(lpOverlapped)),
                Join64(nNumberOfBytesToLockLow, nNumberOfBytesToLockHigh));
}

BOOL UnlockFileEx(HANDLE hFile, DWORD, DWORD nNumberOfBytesToUnlockLow, DWORD nNumberOfBytesToUnlockHigh,
                  LPOVERLAPPED lpOverlapped) {
  if (lpOverlapped == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  return DoUnlock(hFile, static_cast<uint64_t>(OverlappedOffset(lpOverlapped)),
                  Join64(nNumberOfBytesToUnlockLow, nNumberOfBytesToUnlockHigh));
}

BOOL LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToLockLow,
              DWORD nNumberOfBytesToLockHigh) {
  // Plain LockFile is exclusive and doesn't wait.
  return DoLock(hFile, true, false, Join64(dwFileOffsetLow, dwFileOffsetHigh),
                Join64(nNumberOfBytesToLockLow, nNumberOfBytesToLockHigh));
}

BOOL UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToUnlockLow,
                DWORD nNumberOfBytesToUnlockHigh) {
  return DoUnlock(hFile, Join64(dwFileOffsetLow, dwFileOffsetHigh),
                  Join64(nNumberOfBytesToUnlockLow, nNumberOfBytesToUnlockHigh));
}
