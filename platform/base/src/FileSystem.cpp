// Whole files and folders: attributes, searches, copy, move, delete, folders.
#include "FileSystem.h"

#include "CodePage.h"
#include "LastError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

std::string_view LastComponent(std::string_view native) {
  size_t slash = native.rfind('/');
  return slash == std::string_view::npos ? native : native.substr(slash + 1);
}

// "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
std::string ParentOf(const std::string& native) {
  size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return native.substr(0, slash);
}

// The last component of a Windows-style path as the caller wrote it.
std::string GivenName(std::u16string_view path) {
  // Drops closing separators, then goes back to the separator or drive colon before the name:
  // "C:\Data\New. \" gives "New". A path of separators alone gives an empty string.
  size_t end = path.size();
  while (end > 0 && (path[end - 1] == u'\\' || path[end - 1] == u'/')) --end;
  size_t start = end;
  while (start > 0 && path[start - 1] != u'\\' && path[start - 1] != u'/' && path[start - 1] != u':') --start;
  std::u16string name(path.substr(start, end - start));
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
  return qtsys::WideToUtf8(name);
}

// The owner's write bit alone decides, the same bit that SetFileAttributesW puts back.
bool IsReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// The archive flag stands on whatever is not a folder, so the result is not zero. A leading dot
// means hidden: ".rc" is, while "." and ".." are not.
DWORD Attributes(const struct stat& st, std::string_view name) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode))
    a |= FILE_ATTRIBUTE_DIRECTORY;
  else
    a |= FILE_ATTRIBUTE_ARCHIVE;
  if (IsReadOnly(st)) a |= FILE_ATTRIBUTE_READONLY;
  if (name.size() > 1 && name[0] == '.' && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

// Taking the smaller of the two seconds keeps the creation time from lying after the write time. A
// copy with write time 100 and status change 500 reports 100 as created.
void FillTimes(const struct stat& st, FILETIME* created, FILETIME* accessed, FILETIME* written) {
  *written = qtsys::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  *accessed = qtsys::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  // no birth time in struct stat: the status change time is the nearest
  *created = qtsys::FileTimeFromUnix(std::min(st.st_ctim.tv_sec, st.st_mtim.tv_sec), 0);
}

// Returns false so that a caller can set the error and leave in one statement; as a BOOL it
// becomes FALSE.
bool Fail(DWORD err) {
  SetLastError(err);
  return false;
}

bool FailErrno(int err) {
  qtsys::SetLastErrorFromErrno(err);
  return false;
}

// ---- searches ------------------------------------------------------------------------

struct FindState {
  // The full result, gathered when the search starts: later changes in the folder do not show up.
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

// Guards the set of open searches and their positions. A search handle is the address of its
// FindState, so it must be found in the set before it is dereferenced.
std::mutex g_findMu;
// Callers hold g_findMu while they use the returned set.
std::set<FindState*>& LiveFinds() {
  static std::set<FindState*> s;
  return s;
}

// Returns false for an entry that went away after it was listed; the search then leaves it out.
bool FillFindData(const std::string& dir, const std::string& name, WIN32_FIND_DATAW* fd) {
  std::string full = dir == "/" ? "/" + name : dir + "/" + name;
  struct stat st, lst;
  // stat describes what a link points to; the fallback to lstat keeps a dangling link in the
  // listing.
  if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return false;
  std::memset(fd, 0, sizeof *fd);
  fd->dwFileAttributes = Attributes(st, name);
  // a symbolic link is a reparse point: whoever walks a tree can leave it alone
  if (::lstat(full.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) fd->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  FillTimes(st, &fd->ftCreationTime, &fd->ftLastAccessTime, &fd->ftLastWriteTime);
  if (!S_ISDIR(st.st_mode)) {
    // Split in two halves of 32 bits: 5368709120 bytes give high 1 and low 1073741824. Folders
    // keep the zero from memset.
    uint64_t size = static_cast<uint64_t>(st.st_size);
    fd->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    fd->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  std::u16string w = qtsys::Utf8ToWide(name);
  // Cut one short of the array, so that the last element stays zero and ends the string.
  if (w.size() >= MAX_PATH) w.resize(MAX_PATH - 1);
  std::memcpy(fd->cFileName, w.data(), w.size() * sizeof(WCHAR));
  return true;
}

bool HasWildcards(std::u16string_view p) { return p.find_first_of(u"*?") != std::u16string_view::npos; }

// ---- copying ------------------------------------------------------------------------------

bool CopyContents(int in, int out) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    char* p = buf;
    // write may take less than it was given, so the rest is offered again. Errors leave errno for
    // CopyNative.
    while (n > 0) {
      ssize_t w = ::write(out, p, static_cast<size_t>(n));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      p += w;
      n -= w;
    }
  }
}

// The refusals come before the destination is opened, because O_TRUNC empties it at once. The
// source's stat is kept to compare identity and, at the end, to pass on times and mode.
bool CopyNative(const qtsys::PathLookup& src, const qtsys::PathLookup& dst, bool failIfExists) {
  struct stat sst;
  if (!src.exists) return Fail(qtsys::NotFoundError(src));
  if (src.isDir || ::stat(src.native.c_str(), &sst) != 0) return Fail(ERROR_ACCESS_DENIED);
  if (!dst.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
  if (dst.exists) {
    struct stat dst_st;
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (dst.isDir || ::stat(dst.native.c_str(), &dst_st) != 0) return Fail(ERROR_ACCESS_DENIED);
    // Same device and inode means one file under two names, as with a hard link; truncating the
    // destination would destroy the source.
    if (dst_st.st_dev == sst.st_dev && dst_st.st_ino == sst.st_ino) return Fail(ERROR_SHARING_VIOLATION);
    if (IsReadOnly(dst_st)) return Fail(ERROR_ACCESS_DENIED);
  }
  int in = ::open(src.native.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailErrno(errno);
  // O_EXCL covers a file that appears between the lookup and this open: it ends as
  // ERROR_FILE_EXISTS and is not overwritten.
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
  int out = ::open(dst.native.c_str(), flags, 0666);
  if (out < 0) {
    // Saved first, since close may change errno.
    int e = errno;
    ::close(in);
    return e == EEXIST ? Fail(ERROR_FILE_EXISTS) : FailErrno(e);
  }
  bool ok = CopyContents(in, out);
  int e = errno;
  // This has to follow the last write, which would move the write time again. Setting the mode
  // only now lets a read-only source be copied, as the descriptor is already open for writing.
  if (ok) {
    // the copy keeps the last write time and the read-only mark
    struct timespec times[2] = {sst.st_atim, sst.st_mtim};
    ::futimens(out, times);
    ::fchmod(out, sst.st_mode & 07777);
  }
  ::close(in);
  // close can report a write error that came late. It runs in either case, but does not replace an
  // earlier error.
  if (::close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) return FailErrno(e);
  return true;
}

}  // namespace

// ---- attributes ---------------------------------------------------------------------------

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  if (lpFileName == nullptr || lpFileName[0] == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  qtsys::PathLookup l = qtsys::LookupPath(lpFileName);
  struct stat st;
  if (!l.exists || ::stat(l.native.c_str(), &st) != 0) {
    SetLastError(qtsys::NotFoundError(l));
    return INVALID_FILE_ATTRIBUTES;
  }
  // The flags are those of a link's target, as stat follows links; lstat then adds the mark of the
  // link itself.
  DWORD a = Attributes(st, LastComponent(l.native));
  struct stat lst;
  if (::lstat(l.native.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) a |= FILE_ATTRIBUTE_REPARSE_POINT;
  return a;
}

// The narrow text is read as UTF-8. The converted string lives until the full call returns, so
// passing its c_str() on is enough.
DWORD GetFileAttributesA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) return GetFileAttributesW(nullptr);
  return GetFileAttributesW(qtsys::Utf8ToWide(lpFileName).c_str());
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || lpFileInformation == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (lpFileName == nullptr || lpFileName[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
  qtsys::PathLookup l = qtsys::LookupPath(lpFileName);
  struct stat st;
  if (!l.exists || ::stat(l.native.c_str(), &st) != 0) return Fail(qtsys::NotFoundError(l));
  auto* d = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  // Reached only after the lookup succeeded, so a failed call leaves the caller's structure as it
  // was.
  std::memset(d, 0, sizeof *d);
  d->dwFileAttributes = Attributes(st, LastComponent(l.native));
  FillTimes(st, &d->ftCreationTime, &d->ftLastAccessTime, &d->ftLastWriteTime);
  if (!S_ISDIR(st.st_mode)) {
    uint64_t size = static_cast<uint64_t>(st.st_size);
    d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    d->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  return TRUE;
}

// Only the read-only flag has an effect; the others are accepted and ignored. Setting it turns
// 0664 into 0444, and clearing it then gives 0644, as only the owner's write bit returns.
BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  if (lpFileName == nullptr || lpFileName[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
  qtsys::PathLookup l = qtsys::LookupPath(lpFileName);
  struct stat st;
  if (!l.exists || ::stat(l.native.c_str(), &st) != 0) return Fail(qtsys::NotFoundError(l));
  mode_t mode = st.st_mode & 07777;
  if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  // With nothing to change chmod is not called, so the call also succeeds on a file whose mode the
  // user may not set.
  if (mode != (st.st_mode & 07777) && ::chmod(l.native.c_str(), mode) != 0) return FailErrno(errno);
  return TRUE;
}

// ---- searches ---------------------------------------------------------------------------

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (lpFileName == nullptr || lpFindFileData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string_view path(lpFileName);
  size_t sep = path.find_last_of(u"\\/");
  std::u16string_view dirPart, pattern = path;
  // The folder part keeps its separator: "\a.txt" searches "\", while an empty part would mean the
  // current folder. "C:*.txt" splits into "C:" and "*.txt".
  if (sep != std::u16string_view::npos) {
    dirPart = path.substr(0, sep + 1);
    pattern = path.substr(sep + 1);
  } else if (path.size() >= 2 && path[1] == u':') {
    dirPart = path.substr(0, 2);
    pattern = path.substr(2);
  }
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  qtsys::PathLookup dir = dirPart.empty() ? qtsys::LookupPath(u".") : qtsys::LookupPath(dirPart);
  if (!dir.exists || !dir.isDir) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  bool wild = HasWildcards(pattern);
  std::u16string pat(pattern);
  if (!wild) {
    // a plain name: trailing dots and spaces do not count, as on Windows
    while (!pat.empty() && (pat.back() == u'.' || pat.back() == u' ') && pat != u"." && pat != u"..") pat.pop_back();
  }
  // the folder's other spellings too, where several exist: a name in an earlier one hides the
  // same name in a later one
  std::vector<std::string> folders = dirPart.empty() ? std::vector<std::string>{dir.native} : qtsys::NativeFolders(dirPart);
  if (folders.empty()) folders.push_back(dir.native);
  // key is the name with a-z raised to capitals, for sorting and for finding duplicates; name
  // keeps the spelling on disk, needed to reach the file, and folder is its index in folders.
  struct Name {
    std::u16string key;
    std::string name;
    size_t folder;
    // The second comparison gives "a" and "A" from one folder a fixed order, as their keys are
    // equal.
    bool operator<(const Name& o) const { return key != o.key ? key < o.key : name < o.name; }
  };
  std::vector<Name> names;
  std::set<std::u16string> seen;
  for (size_t k = 0; k < folders.size(); ++k) {
    DIR* d = ::opendir(folders[k].c_str());
    if (d == nullptr) {
      // Only the first folder has to open; a later spelling that cannot be read is passed over.
      if (k > 0) continue;
      qtsys::SetLastErrorFromErrno(errno);
      return INVALID_HANDLE_VALUE;
    }
    std::vector<Name> here;
    while (dirent* e = ::readdir(d)) {
      std::string_view n(e->d_name);
      if (n == "." || n == "..") continue;
      std::u16string wn = qtsys::Utf8ToWide(n);
      if (!qtsys::MatchFilePattern(pat, wn)) continue;
      for (auto& c : wn)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
      if (k > 0 && seen.count(wn)) continue;
      here.push_back({std::move(wn), std::string(n), k});
    }
    ::closedir(d);
    // Added after the folder is read in full, so that two spellings of a name within one folder
    // both stay and only later folders are filtered.
    for (const Name& n : here) seen.insert(n.key);
    names.insert(names.end(), here.begin(), here.end());
  }
  // readdir promises no order; sorting by key makes the listing repeatable.
  std::sort(names.begin(), names.end());
  auto state = std::make_unique<FindState>();
  bool isRoot = dir.native == "/";
  // The root lists no "." and "..". Elsewhere they come before the sorted names, if the pattern
  // matches them.
  if (!isRoot) {
    for (const char* dots : {".", ".."}) {
      std::u16string wd = qtsys::Utf8ToWide(dots);
      if (wild ? qtsys::MatchFilePattern(pat, wd) : pat == wd) {
        WIN32_FIND_DATAW fd;
        if (FillFindData(dir.native, dots, &fd)) state->entries.push_back(fd);
      }
    }
  }
  for (const Name& n : names) {
    WIN32_FIND_DATAW fd;
    if (FillFindData(folders[n.folder], n.name, &fd)) state->entries.push_back(fd);
  }
  if (state->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *lpFindFileData = state->entries[0];
  // Entry 0 has just been handed out, so FindNextFileW goes on with entry 1.
  state->next = 1;
  FindState* raw = state.release();
  std::lock_guard<std::mutex> g(g_findMu);
  LiveFinds().insert(raw);
  return static_cast<HANDLE>(raw);
}

// The lock is held through the copy, so FindClose on another thread cannot delete the state
// meanwhile. After the last entry further calls keep returning ERROR_NO_MORE_FILES.
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  std::lock_guard<std::mutex> g(g_findMu);
  auto* st = static_cast<FindState*>(hFindFile);
  if (LiveFinds().count(st) == 0) return Fail(ERROR_INVALID_HANDLE);
  if (lpFindFileData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (st->next >= st->entries.size()) return Fail(ERROR_NO_MORE_FILES);
  *lpFindFileData = st->entries[st->next++];
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  std::lock_guard<std::mutex> g(g_findMu);
  auto* st = static_cast<FindState*>(hFindFile);
  // Removing it from the set comes first: a handle that is not there, such as
  // INVALID_HANDLE_VALUE, fails here and is not deleted.
  if (LiveFinds().erase(st) == 0) return Fail(ERROR_INVALID_HANDLE);
  delete st;
  return TRUE;
}

// ---- copy, delete, move ------------------------------------------------------------------

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  if (lpExistingFileName == nullptr || lpNewFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (lpExistingFileName[0] == 0 || lpNewFileName[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
  return CopyNative(qtsys::LookupPath(lpExistingFileName), qtsys::LookupPath(lpNewFileName), bFailIfExists != FALSE);
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  if (lpExistingFileName == nullptr || lpNewFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  return CopyFileW(qtsys::Utf8ToWide(lpExistingFileName).c_str(), qtsys::Utf8ToWide(lpNewFileName).c_str(),
                   bFailIfExists);
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  if (lpFileName == nullptr || lpFileName[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
  qtsys::PathLookup l = qtsys::LookupPath(lpFileName);
  struct stat st;
  if (!l.exists || ::stat(l.native.c_str(), &st) != 0) {
    // a dangling link is still an entry that can go
    if ((l.exists || l.parentExists) && ::lstat(l.native.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::unlink(l.native.c_str()) == 0)
      return TRUE;
    return Fail(qtsys::NotFoundError(l));
  }
  // The read-only check must be made here, because unlink goes by the rights on the folder and
  // would remove such a file.
  if (S_ISDIR(st.st_mode) || IsReadOnly(st)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(l.native.c_str()) != 0) return FailErrno(errno);
  return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  return DeleteFileW(qtsys::Utf8ToWide(lpFileName).c_str());
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  if (lpExistingFileName == nullptr || lpNewFileName == nullptr || (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT))
    return Fail(ERROR_INVALID_PARAMETER);
  if (lpExistingFileName[0] == 0 || lpNewFileName[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
  qtsys::PathLookup src = qtsys::LookupPath(lpExistingFileName);
  struct stat sst, dst_st;
  // lstat, so that a link is moved as a link and its target stays where it is.
  if (!src.exists || ::lstat(src.native.c_str(), &sst) != 0) return Fail(qtsys::NotFoundError(src));
  qtsys::PathLookup dst = qtsys::LookupPath(lpNewFileName);
  if (!dst.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
  std::string target = dst.native;
  if (dst.exists && ::lstat(dst.native.c_str(), &dst_st) == 0) {
    if (dst_st.st_dev == sst.st_dev && dst_st.st_ino == sst.st_ino) {
      // the same entry under another spelling: a change of case
      target = ParentOf(dst.native) + "/" + GivenName(lpNewFileName);
      // The new name equals the old one to the letter, so there is nothing to rename. With
      // /d/readme.txt and a new name README.TXT the target differs and the rename below changes
      // the case.
      if (target == src.native) return TRUE;
    } else {
      if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
      // Replacing works for a file over a file only; rename itself would not heed the read-only
      // mark of the target.
      if (S_ISDIR(dst_st.st_mode) || S_ISDIR(sst.st_mode) || IsReadOnly(dst_st)) return Fail(ERROR_ACCESS_DENIED);
    }
  }
  if (::rename(src.native.c_str(), target.c_str()) == 0) return TRUE;
  int e = errno;
  if (e != EXDEV) {
    if (e == EINVAL) return Fail(ERROR_SHARING_VIOLATION);  // a folder into itself
    return FailErrno(e);
  }
  // another file system: copy and delete, for files only
  if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(sst.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
  // Overwriting was already settled above, hence false. The source goes only after the copy has
  // succeeded, and if that last unlink fails both files remain and the call reports failure.
  if (!CopyNative(src, dst, false)) return FALSE;
  if (::unlink(src.native.c_str()) != 0) return FailErrno(errno);
  return TRUE;
}

// Without the replace flag an existing target gives ERROR_ALREADY_EXISTS; files, but not folders,
// may cross to another file system.
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

// ---- folders ------------------------------------------------------------------------------

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  // Makes one level only: a missing parent is an error. The security attributes are ignored and
  // the umask narrows the mode.
  if (lpPathName == nullptr || lpPathName[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
  qtsys::PathLookup l = qtsys::LookupPath(lpPathName);
  if (l.exists) return Fail(ERROR_ALREADY_EXISTS);
  if (!l.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
  if (::mkdir(l.native.c_str(), 0777) != 0) {
    // Another process may have made the folder since the lookup; the answer is the same as if it
    // had been found there.
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    return FailErrno(errno);
  }
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES sa) {
  if (lpPathName == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  return CreateDirectoryW(qtsys::Utf8ToWide(lpPathName).c_str(), sa);
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  if (lpPathName == nullptr || lpPathName[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
  qtsys::PathLookup l = qtsys::LookupPath(lpPathName);
  if (!l.exists) return Fail(qtsys::NotFoundError(l));
  if (!l.isDir) return Fail(ERROR_DIRECTORY);
  struct stat lst;
  // Must come before rmdir, which refuses a symbolic link even when it points to a folder.
  if (::lstat(l.native.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    // a link to a folder goes itself; what it points to stays
    if (::unlink(l.native.c_str()) != 0) return FailErrno(errno);
    return TRUE;
  }
  if (::rmdir(l.native.c_str()) != 0) {
    // POSIX lets rmdir report a folder with contents by either of these codes.
    if (errno == ENOTEMPTY || errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
    if (errno == EBUSY || errno == EINVAL) return Fail(ERROR_SHARING_VIOLATION);
    return FailErrno(errno);
  }
  return TRUE;
}
