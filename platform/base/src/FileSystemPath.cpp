// Path mapping: Windows-style paths to native ones, found without regard to
// case; wildcard matching; the shlwapi path helpers; lexical full paths.
#include "FileSystem.h"

#include "CodePage.h"
#include "LastError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Windows compares file names by upper-casing them; this covers the scripts
// that have case (Latin, Greek, Cyrillic, full-width Latin).
char16_t UpperCase(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  // Its capital lies outside this block, so no fixed distance works.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Upper and lower case alternate here, but the lower-case letter is odd in some runs and even
    // in others: 0x101 goes to 0x100, 0x13A to 0x139.
    bool oddLower = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddLower && (c & 1)) return static_cast<char16_t>(c - 1);
    if (evenLower && !(c & 1)) return static_cast<char16_t>(c - 1);
    return c;
  }
  // The final sigma 0x3C2 has no capital of its own at 0x3A2; it folds to 0x3A3 like the ordinary
  // one.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? static_cast<char16_t>(0x3A3) : static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
  return c;
}

// Works per UTF-16 unit and keeps the length; characters outside the ranges above, surrogate pairs
// among them, compare as they are.
std::u16string Fold(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = UpperCase(c);
  return out;
}

bool IsSep(char c) { return c == '/' || c == '\\'; }

// A path after Split: parts holds no empty or "." entries, and ".." occurs just at the front of a
// relative path.
struct SplitPath {
  bool absolute = false;
  std::vector<std::string> parts;
};

// Windows-style UTF-8 path -> components, lexically normalised.
SplitPath Split(std::string_view p) {
  SplitPath sp;
  // "\\?\" and "\??\" prefixes
  if (p.size() >= 4 && IsSep(p[0]) && (IsSep(p[1]) || p[1] == '?') && p[2] == '?' && IsSep(p[3])) p.remove_prefix(4);
  // a drive: "C:\x" starts at the root, "C:x" at the current directory
  if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
    // The letter itself is dropped: "C:\x" and "D:\x" give the same parts.
    p.remove_prefix(2);
    if (p.empty()) return sp;
  }
  if (!p.empty() && IsSep(p[0])) sp.absolute = true;
  size_t i = 0;
  while (i < p.size()) {
    while (i < p.size() && IsSep(p[i])) ++i;
    size_t j = i;
    while (j < p.size() && !IsSep(p[j])) ++j;
    if (j > i) {
      std::string comp(p.substr(i, j - i));
      // These two are spared, or the trimming below would turn ".." into nothing and lose the step
      // up. A name of dots alone, such as "...", becomes "." and vanishes.
      if (comp != "." && comp != "..") {
        // Windows drops trailing dots and spaces of a name
        while (!comp.empty() && (comp.back() == '.' || comp.back() == ' ')) comp.pop_back();
        if (comp.empty()) comp = ".";
      }
      if (comp == ".") {
        // nothing
      } else if (comp == "..") {
        // A ".." takes back the part before it: "a\b\..\c" gives a, c. Above the root it is
        // dropped; in a relative path with nothing left to take back it stays, so "a\..\..\b"
        // gives "..", b. Links aren't consulted.
        if (!sp.parts.empty() && sp.parts.back() != "..")
          sp.parts.pop_back();
        else if (!sp.absolute)
          sp.parts.push_back(comp);
      } else {
        sp.parts.push_back(std::move(comp));
      }
    }
    i = j;
  }
  return sp;
}

// An empty dir stands for the current directory and adds no slash, which would make the name
// absolute.
std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The entries of `dir` named `name` without regard to case, in byte order.
std::vector<std::string> FindNoCase(const std::string& dir, const std::string& name) {
  std::vector<std::string> found;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return found;
  std::u16string want = Fold(qtsys::Utf8ToWide(name));
  while (dirent* e = readdir(d)) {
    std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    if (Fold(qtsys::Utf8ToWide(n)) == want) found.emplace_back(n);
  }
  closedir(d);
  // readdir gives no fixed order; sorting makes the choice among several spellings repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

std::string JoinRest(std::string cur, const std::vector<std::string>& parts, size_t from) {
  for (size_t k = from; k < parts.size(); ++k) cur = Join(cur, parts[k]);
  return cur;
}

// parts[i..] below the existing folder `cur`. Several spellings of one name can exist on Linux
// (an empty "CONFIG" beside "config"): each is tried, the exact one first, and the first that
// holds the whole path wins; where none does, the path runs through the first spelling.
qtsys::PathLookup Walk(const std::string& cur, const std::vector<std::string>& parts, size_t i) {
  // Example: "Config/app.ini" with an empty "CONFIG" and a "config" that holds app.ini. No exact
  // entry exists, so the names are CONFIG, config; the first fails and is kept in r, the second is
  // found and returned.
  qtsys::PathLookup r;
  const std::string& comp = parts[i];
  const bool last = i + 1 == parts.size();
  std::vector<std::string> names;
  struct stat st;
  // stat first: it puts the exact spelling in front and answers for "..", which FindNoCase skips.
  if (::stat(Join(cur, comp).c_str(), &st) == 0) names.push_back(comp);
  if (comp != "..")
    for (std::string& n : FindNoCase(cur, comp))
      if (n != comp) names.push_back(std::move(n));
  if (names.empty()) {
    // missing from here on: keep the rest as given
    r.parentExists = last;
    // The path stays usable for creating the file: known folders in their true spelling, the rest
    // as asked.
    r.native = JoinRest(cur, parts, i);
    return r;
  }
  bool first = true;
  for (const std::string& n : names) {
    const std::string path = Join(cur, n);
    qtsys::PathLookup t;
    // FindNoCase also lists a link whose target is gone; stat fails on it.
    if (::stat(path.c_str(), &st) != 0) continue;
    if (last) {
      t.native = path;
      t.exists = t.parentExists = true;
      t.isDir = S_ISDIR(st.st_mode);
    } else if (!S_ISDIR(st.st_mode)) {
      t.native = JoinRest(path, parts, i + 1);
    } else {
      t = Walk(path, parts, i + 1);
    }
    if (t.exists) return t;
    // The first miss is remembered for the case that no spelling leads to the end.
    if (first) r = std::move(t), first = false;
  }
  if (first) {
    r.parentExists = last;
    r.native = JoinRest(cur, parts, i);
  }
  return r;
}

// Every spelling of parts[i..] below `cur` that names a folder (a few at most).
void WalkFolders(const std::string& cur, const std::vector<std::string>& parts, size_t i,
                 std::vector<std::string>& out) {
  // Ends the search over the combinations of spellings once 8 folders are found.
  if (out.size() >= 8) return;
  struct stat st;
  if (i == parts.size()) {
    if (::stat(cur.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) out.push_back(cur);
    return;
  }
  std::vector<std::string> names;
  if (::stat(Join(cur, parts[i]).c_str(), &st) == 0) names.push_back(parts[i]);
  if (parts[i] != "..")
    for (std::string& n : FindNoCase(cur, parts[i]))
      if (n != parts[i]) names.push_back(std::move(n));
  for (const std::string& n : names) WalkFolders(Join(cur, n), parts, i + 1, out);
}

qtsys::PathLookup Lookup(std::string_view utf8) {
  qtsys::PathLookup r;
  SplitPath sp = Split(utf8);
  if (!sp.absolute && sp.parts.empty()) {
    // "" names nothing; "." and "C:" name the current directory
    if (utf8.empty()) return r;
    r.native = ".";
    r.exists = r.isDir = r.parentExists = true;
    return r;
  }
  std::string whole = sp.absolute ? "/" : "";
  for (size_t i = 0; i < sp.parts.size(); ++i) whole = Join(whole, sp.parts[i]);
  struct stat st;
  // The path as given is tried with one stat; folders are read by Walk just when that fails.
  if (::stat(whole.c_str(), &st) == 0) {
    r.native = whole;
    r.exists = r.parentExists = true;
    r.isDir = S_ISDIR(st.st_mode);
    return r;
  }
  // Walk reads parts[0]: a bare root has been answered by the stat above and an empty relative
  // path before it.
  return Walk(sp.absolute ? "/" : "", sp.parts, 0);
}

// Both sides must be folded already. '?' takes exactly one character; '*' tries each possible rest
// of the name, the empty one included, hence k <= ne: "a*c" on "abc" passes at the rest "c".
bool MatchRec(const char16_t* p, const char16_t* pe, const char16_t* n, const char16_t* ne) {
  while (p < pe) {
    if (*p == u'*') {
      while (p < pe && *p == u'*') ++p;
      if (p == pe) return true;
      for (const char16_t* k = n; k <= ne; ++k)
        if (MatchRec(p, pe, k, ne)) return true;
      return false;
    }
    if (n == ne) return false;
    if (*p != u'?' && *p != *n) return false;
    ++p;
    ++n;
  }
  return n == ne;
}

size_t WLen(const WCHAR* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

bool IsWSep(WCHAR c) { return c == u'\\' || c == u'/'; }

// Copies text plus NUL into a buffer of `size` characters with the Windows
// convention: the length without the NUL, or the size needed including it.
DWORD CopyOut(const std::u16string& text, DWORD size, LPWSTR buffer) {
  // For "/tmp", size 4 returns 5 and writes nothing; size 5 writes and returns 4. Callers tell the
  // cases apart by comparing with the text's length.
  if (buffer == nullptr || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

std::string CurrentDir() {
  std::vector<char> buf(4096);
  // The buffer doubles while getcwd finds it too small; any other failure falls back to the root.
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

}  // namespace

namespace qtsys {

PathLookup LookupPath(std::u16string_view path) { return Lookup(WideToUtf8(path)); }
PathLookup LookupPathUtf8(std::string_view path) { return Lookup(path); }
// Gives a path for missing files too, which is what callers that create files need.
std::string NativePath(std::u16string_view path) { return Lookup(WideToUtf8(path)).native; }
std::string NativePathUtf8(std::string_view path) { return Lookup(path).native; }

// The folder LookupPath picks comes first, then the other spellings that also name folders; empty
// if the path is missing or no folder.
std::vector<std::string> NativeFolders(std::u16string_view path) {
  std::vector<std::string> out;
  const PathLookup first = LookupPath(path);
  if (!first.exists || !first.isDir) return out;
  out.push_back(first.native);
  const SplitPath sp = Split(WideToUtf8(path));
  if (sp.parts.empty()) return out;
  std::vector<std::string> all;
  WalkFolders(sp.absolute ? "/" : "", sp.parts, 0, all);
  for (std::string& f : all)
    if (f != first.native) out.push_back(std::move(f));
  return out;
}

// For "a\b" a missing a gives ERROR_PATH_NOT_FOUND, a missing b in an existing a
// ERROR_FILE_NOT_FOUND.
DWORD NotFoundError(const PathLookup& lookup) {
  return lookup.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

std::u16string FoldNameCase(std::u16string_view name) { return Fold(name); }

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a == b || Fold(Utf8ToWide(a)) == Fold(Utf8ToWide(b));
}

bool MatchFilePattern(std::u16string_view pattern, std::u16string_view name) {
  std::u16string p = Fold(pattern), n = Fold(name);
  auto match = [](const std::u16string& pp, const std::u16string& nn) {
    return MatchRec(pp.data(), pp.data() + pp.size(), nn.data(), nn.data() + nn.size());
  };
  // Example: "readme.*" against "readme" fails here, then passes as "readme." since '*' takes the
  // empty rest.
  if (match(p, n)) return true;
  // "x.*" also matches "x" (and "*.*" every name): try the name with a dot
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, u".*") == 0 && match(p, n + u".")) return true;
  // "x." matches "x", a name without an extension
  if (p.size() >= 2 && p.back() == u'.' && n.find(u'.') == std::u16string::npos &&
      match(p.substr(0, p.size() - 1), n))
    return true;
  return false;
}

FILETIME FileTimeFromUnix(int64_t seconds, long nanoseconds) {
  // Counts in units of 100 ns: second 0 gives 116444736000000000, and 250 ns add 2. Times before
  // the scale's start are cut to 0, as a FILETIME is unsigned.
  int64_t ticks = (seconds + 11644473600LL) * 10000000LL + nanoseconds / 100;
  if (ticks < 0) ticks = 0;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return ft;
}

void UnixFromFileTime(const FILETIME& ft, int64_t* seconds, long* nanoseconds) {
  uint64_t ticks = static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
  int64_t t = static_cast<int64_t>(ticks / 10000000ULL) - 11644473600LL;
  if (seconds) *seconds = t;
  if (nanoseconds) *nanoseconds = static_cast<long>(ticks % 10000000ULL) * 100;
}

namespace {

// The bytes in a new temporary file beside nativePath, with the permissions of
// the file it replaces; its name, or empty with the last error set. With
// `sync` the bytes are flushed first; `device` gets its file system.
std::string WriteTemporary(const std::string& nativePath, std::string_view bytes, bool sync, dev_t* device) {
  // It has to lie in the target's folder, since rename works within one file system. mkstemp
  // writes the final name into tmpl and creates the file with mode 0600.
  std::string tmpl = nativePath + ".XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    SetLastErrorFromErrno(errno);
    return {};
  }
  struct stat st;
  mode_t mode = 0666;
  if (::stat(nativePath.c_str(), &st) == 0) {
    // Without this the replaced file would end up with mkstemp's 0600.
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
    // a new file in a folder only its owner may enter is the owner's alone
    const size_t slash = nativePath.rfind('/');
    // A umask of 022 leaves 0644; in a folder of mode 0700 that becomes 0600.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : nativePath.substr(0, slash);
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & 077) == 0) mode &= 0700;
  }
  ::fchmod(fd, mode);
  if (device && ::fstat(fd, &st) == 0) *device = st.st_dev;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(tmpl.c_str());
      SetLastErrorFromErrno(e);
      return {};
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if ((sync && ::fsync(fd) != 0) || ::close(fd) != 0) {
    int e = errno;
    ::unlink(tmpl.c_str());
    SetLastErrorFromErrno(e);
    return {};
  }
  return tmpl;
}

// rename swaps the name in one step: a reader opens the old contents or the new, never a part. On
// failure the temporary file is removed, so the caller has nothing to tidy up.
bool ReplaceWith(const std::string& temporary, const std::string& nativePath) {
  if (::rename(temporary.c_str(), nativePath.c_str()) == 0) return true;
  int e = errno;
  ::unlink(temporary.c_str());
  SetLastErrorFromErrno(e);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& nativePath, std::string_view bytes, bool sync) {
  const std::string temporary = WriteTemporary(nativePath, bytes, sync, nullptr);
  return !temporary.empty() && ReplaceWith(temporary, nativePath);
}

// Writes the temporary files, flushes each file system once, then renames. A hundred files on one
// system need one syncfs instead of a hundred fsyncs. Success is per file: some may be replaced
// while others keep their old contents. The string_views must stay valid during the call.
std::vector<bool> WriteFilesAtomically(const std::vector<std::pair<std::string, std::string_view>>& files) {
  std::vector<bool> ok(files.size(), false);
  std::vector<std::string> temporaries(files.size());
  std::vector<dev_t> devices(files.size(), 0);         // the file system of each temporary file
  std::vector<std::pair<dev_t, std::string>> systems;  // a file system and a temporary file on it
  for (size_t i = 0; i < files.size(); ++i) {
    temporaries[i] = WriteTemporary(files[i].first, files[i].second, false, &devices[i]);
    if (temporaries[i].empty()) continue;
    // One temporary file per file system is enough as a way in for syncfs.
    if (std::none_of(systems.begin(), systems.end(), [&](const auto& s) { return s.first == devices[i]; }))
      systems.emplace_back(devices[i], temporaries[i]);
  }
  std::vector<dev_t> flushed;
  for (const auto& [device, path] : systems) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::syncfs(fd) == 0) flushed.push_back(device);
    if (fd >= 0) ::close(fd);
  }
  // Renaming waits until the bytes are flushed; otherwise a crash could leave the new name on a
  // file with missing data.
  for (size_t i = 0; i < files.size(); ++i) {
    if (temporaries[i].empty()) continue;
    if (std::find(flushed.begin(), flushed.end(), devices[i]) == flushed.end()) {
      // a file system that could not be flushed: this file the slow way
      const int fd = ::open(temporaries[i].c_str(), O_RDONLY | O_CLOEXEC);
      const bool synced = fd >= 0 && ::fsync(fd) == 0;
      if (fd >= 0) ::close(fd);
      if (!synced) {
        SetLastErrorFromErrno(errno);
        ::unlink(temporaries[i].c_str());
        continue;
      }
    }
    ok[i] = ReplaceWith(temporaries[i], files[i].first);
  }
  return ok;
}

bool ReadWholeFile(const std::string& nativePath, std::string* bytes) {
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  // Cleared after open succeeded: a file that can't be opened leaves the caller's string alone,
  // while a read error later leaves what was read so far.
  bytes->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      // open takes a folder for reading, and read then fails with EISDIR; it is reported as denied
      // access.
      SetLastErrorFromErrno(e == EISDIR ? EACCES : e);
      return false;
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace qtsys

// ---- lexical paths, current and temporary folders -------------------------------------

DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
  // Cleared before any return, so the pointer is set just when a file part was stored.
  if (lpFilePart) *lpFilePart = nullptr;
  if (lpFileName == nullptr || lpFileName[0] == 0) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::u16string_view in(lpFileName);
  std::string utf8 = qtsys::WideToUtf8(in);
  SplitPath sp = Split(utf8);
  std::string full;
  // Works on the text, with no look at whether the result exists. In /home/u, "..\x\" becomes
  // "/home/x/": the ".." takes u away, and at the root it has nothing to take.
  if (!sp.absolute) {
    SplitPath cwd = Split(CurrentDir());
    for (auto& p : sp.parts) {
      if (p == "..") {
        if (!cwd.parts.empty()) cwd.parts.pop_back();
      } else {
        cwd.parts.push_back(p);
      }
    }
    sp.parts = std::move(cwd.parts);
  }
  for (auto& p : sp.parts) full += "/" + p;
  bool trailing = IsWSep(in.back()) && !sp.parts.empty();
  if (full.empty() || trailing) full += "/";
  std::u16string w = qtsys::Utf8ToWide(full);
  DWORD r = CopyOut(w, nBufferLength, lpBuffer);
  // CopyOut returned the bare length, so the text is in the buffer; otherwise the pointer would
  // aim into unwritten memory. A path ending in a separator has no file part.
  if (r == w.size() && lpFilePart && !trailing && !sp.parts.empty()) {
    size_t slash = w.rfind(u'/');
    *lpFilePart = lpBuffer + slash + 1;
  }
  return r;
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  return CopyOut(qtsys::Utf8ToWide(CurrentDir()), nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
  if (lpPathName == nullptr || lpPathName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  qtsys::PathLookup l = qtsys::LookupPath(lpPathName);
  if (!l.exists) {
    SetLastError(qtsys::NotFoundError(l));
    return FALSE;
  }
  if (!l.isDir) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // Changes the directory of the whole process, and with it the meaning of relative paths in each
  // thread.
  if (::chdir(l.native.c_str()) != 0) {
    qtsys::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::string dir;
  for (const char* var : {"TMPDIR", "TMP", "TEMP"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && v[0] == '/') {
      dir = v;
      break;
    }
  }
  if (dir.empty()) dir = "/tmp";
  if (dir.back() != '/') dir += "/";
  return CopyOut(qtsys::Utf8ToWide(dir), nBufferLength, lpBuffer);
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (lpPathName == nullptr || lpTempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  qtsys::PathLookup dir = qtsys::LookupPath(lpPathName);
  if (!dir.exists || !dir.isDir) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  std::u16string prefix = lpPrefixString ? std::u16string(lpPrefixString).substr(0, 3) : std::u16string();
  std::u16string base(lpPathName);
  if (!base.empty() && !IsWSep(base.back())) base += u'\\';
  auto nameFor = [&](UINT n) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string hex;
    // Four digits, then leading zeros are cut: 0x00AF gives "AF".
    for (int shift = 12; shift >= 0; shift -= 4) hex += kHex[(n >> shift) & 0xF];
    while (hex.size() > 1 && hex[0] == u'0') hex.erase(0, 1);
    return base + prefix + hex + u".tmp";
  };
  auto emit = [&](const std::u16string& name) -> bool {
    // The caller's buffer is taken to hold MAX_PATH characters, NUL included.
    if (name.size() + 1 > MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return false;
    }
    std::memcpy(lpTempFileName, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    return true;
  };
  // With a number given, the name is just built: no file is made and none is looked for.
  if (uUnique != 0) {
    uUnique &= 0xFFFF;
    return emit(nameFor(uUnique)) ? uUnique : 0;
  }
  // Process id and time spread the starting points, so programs started together seldom try the
  // same names.
  UINT start = static_cast<UINT>(::getpid() ^ static_cast<UINT>(::time(nullptr))) & 0xFFFF;
  for (UINT k = 0; k < 0x10000; ++k) {
    UINT n = ((start + k) & 0xFFFF);
    // 0 is the failure result, so it can't serve as a number.
    if (n == 0) continue;
    std::u16string name = nameFor(n);
    std::string native = qtsys::NativePath(name);
    // O_EXCL makes testing and claiming one step; the empty file stays behind to hold the name.
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return emit(name) ? n : 0;
    }
    if (errno != EEXIST) {
      qtsys::SetLastErrorFromErrno(errno);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

// ---- shlwapi ---------------------------------------------------------------------------

BOOL PathFileExistsW(LPCWSTR pszPath) {
  if (pszPath == nullptr || pszPath[0] == 0) return FALSE;
  qtsys::PathLookup l = qtsys::LookupPath(pszPath);
  if (!l.exists) SetLastError(qtsys::NotFoundError(l));
  return l.exists ? TRUE : FALSE;
}

BOOL PathIsDirectoryW(LPCWSTR pszPath) {
  if (pszPath == nullptr || pszPath[0] == 0) return FALSE;
  qtsys::PathLookup l = qtsys::LookupPath(pszPath);
  // Success is FILE_ATTRIBUTE_DIRECTORY, not 1, so callers must test for nonzero rather than
  // compare with TRUE.
  return l.exists && l.isDir ? FILE_ATTRIBUTE_DIRECTORY : FALSE;
}

BOOL PathIsRelativeW(LPCWSTR pszPath) {
  if (pszPath == nullptr || pszPath[0] == 0) return TRUE;
  if (IsWSep(pszPath[0])) return FALSE;
  // "C:x" counts as not relative here, while Split starts it at the current directory.
  if (pszPath[1] == u':') return FALSE;
  return TRUE;
}

// Returns a pointer into the argument. A final separator stays part of the name: "a\b\" gives
// "b\".
LPWSTR PathFindFileNameW(LPCWSTR pszPath) {
  if (pszPath == nullptr) return nullptr;
  const WCHAR* name = pszPath;
  for (const WCHAR* p = pszPath; *p; ++p) {
    // a separator followed by more than a final separator starts a new name
    if ((IsWSep(*p) || *p == u':') && p[1] != 0 && !IsWSep(p[1])) name = p + 1;
  }
  return const_cast<LPWSTR>(name);
}

// Never null for a given path: without an extension it points at the final NUL. A separator or
// space discards the dot before it, so "a.b\c" has none and "x.tar.gz" gives ".gz".
LPWSTR PathFindExtensionW(LPCWSTR pszPath) {
  if (pszPath == nullptr) return nullptr;
  const WCHAR* dot = nullptr;
  const WCHAR* p = pszPath;
  for (; *p; ++p) {
    if (IsWSep(*p) || *p == u' ')
      dot = nullptr;
    else if (*p == u'.')
      dot = p;
  }
  return const_cast<LPWSTR>(dot ? dot : p);
}

// "C:\a\b" becomes "C:\a", then "C:\", where it stops with FALSE; "\\server\share" becomes
// "\\server".
BOOL PathRemoveFileSpecW(LPWSTR pszPath) {
  if (pszPath == nullptr || pszPath[0] == 0) return FALSE;
  size_t n = WLen(pszPath);
  // the root stays
  size_t root = 0;
  if (n >= 2 && pszPath[1] == u':') root = 2;
  if (n > root && IsWSep(pszPath[root])) ++root;
  if (root == 1 && n > 1 && IsWSep(pszPath[1])) root = 2;  // "\\server"
  size_t last = std::u16string_view::npos;
  for (size_t i = root; i < n; ++i)
    if (IsWSep(pszPath[i])) last = i;
  if (last == std::u16string_view::npos) {
    if (n == root) return FALSE;
    pszPath[root] = 0;
    return TRUE;
  }
  pszPath[last] = 0;
  return TRUE;
}

LPWSTR PathAddBackslashW(LPWSTR pszPath) {
  if (pszPath == nullptr) return nullptr;
  size_t n = WLen(pszPath);
  if (n > 0 && IsWSep(pszPath[n - 1])) return pszPath + n;
  // Separator and NUL need two places: with MAX_PATH 260 the longest path that can be extended has
  // 258 characters.
  if (n + 2 > MAX_PATH) return nullptr;
  WCHAR sep = u'\\';
  // The path's last separator sets the style, so "a/b" gets '/'.
  for (size_t i = 0; i < n; ++i)
    if (IsWSep(pszPath[i])) sep = pszPath[i];
  if (n == 0) return pszPath;
  pszPath[n] = sep;
  pszPath[n + 1] = 0;
  return pszPath + n + 1;
}

LPWSTR PathRemoveBackslashW(LPWSTR pszPath) {
  if (pszPath == nullptr) return nullptr;
  size_t n = WLen(pszPath);
  if (n == 0) return pszPath;
  // The separator of "\" or "C:\" is the root itself and stays.
  bool isRoot = n == 1 || (n == 3 && pszPath[1] == u':');
  if (IsWSep(pszPath[n - 1]) && !isRoot) {
    pszPath[n - 1] = 0;
    return pszPath + n - 1;
  }
  return pszPath + n - 1;
}

BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore) {
  if (pszPath == nullptr || pszMore == nullptr) return FALSE;
  while (IsWSep(*pszMore)) ++pszMore;
  // Built in a copy, so a result that is too long leaves pszPath unchanged.
  std::u16string path(pszPath);
  WCHAR sep = u'\\';
  for (WCHAR c : path)
    if (IsWSep(c)) sep = c;
  if (!path.empty() && !IsWSep(path.back()) && *pszMore) path += sep;
  path += pszMore;
  if (path.size() + 1 > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  std::memcpy(pszPath, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile) {
  if (pszDest == nullptr) return nullptr;
  // pszDest may be the same buffer as pszDir, since nothing is written to it before the result is
  // complete.
  std::u16string out;
  // A pszFile with a leading separator or a drive replaces pszDir altogether.
  if (pszFile && (IsWSep(pszFile[0]) || (pszFile[0] && pszFile[1] == u':')))
    out = pszFile;
  else {
    out = pszDir ? pszDir : u"";
    if (pszFile && *pszFile) {
      WCHAR sep = u'\\';
      for (WCHAR c : out)
        if (IsWSep(c)) sep = c;
      if (!out.empty() && !IsWSep(out.back())) out += sep;
      out += pszFile;
    }
  }
  if (out.size() + 1 > MAX_PATH) {
    pszDest[0] = 0;
    return nullptr;
  }
  std::memcpy(pszDest, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
  return pszDest;
}

void PathRemoveExtensionW(LPWSTR pszPath) {
  if (pszPath == nullptr) return;
  LPWSTR ext = PathFindExtensionW(pszPath);
  *ext = 0;
}

BOOL PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt) {
  if (pszPath == nullptr || pszExt == nullptr) return FALSE;
  // pszExt brings its own dot; a path without an extension gets it at the end.
  LPWSTR ext = PathFindExtensionW(pszPath);
  size_t base = static_cast<size_t>(ext - pszPath), n = WLen(pszExt);
  if (base + n + 1 > MAX_PATH) return FALSE;
  std::memcpy(ext, pszExt, (n + 1) * sizeof(WCHAR));
  return TRUE;
}

void PathStripPathW(LPWSTR pszPath) {
  if (pszPath == nullptr) return;
  LPWSTR name = PathFindFileNameW(pszPath);
  // Source and target overlap within one buffer, hence memmove.
  if (name != pszPath) std::memmove(pszPath, name, (WLen(name) + 1) * sizeof(WCHAR));
}
