// The C run-time's wide-path file functions, with Windows' text mode.
#include "FileSystem.h"

#include "CodePage.h"
#include "LastError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Errors without a case of their own become EACCES, so a caller can't tell a lock violation from a
// refused permission here.
int ErrnoFromWin32(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    default: return EACCES;
  }
}

// Must wrap the Win32 call directly: the last error is read here, and another call in between
// could replace it.
int CrtResult(BOOL ok) {
  if (ok) return 0;
  errno = ErrnoFromWin32(GetLastError());
  return -1;
}

// ---- text mode: "\r\n" <-> "\n", Ctrl-Z ends reading ----------------------------------

struct TextStream {
  // Owned by the stream once fopencookie has succeeded; TextClose closes it.
  int fd;
  bool heldCR = false;  // a '\r' read last, its '\n' or not still to come
  // Set at Ctrl-Z; later reads give 0 until TextSeek clears it.
  bool ended = false;
};

// Reads straight into the stream's buffer and folds each "\r\n" to "\n" in place;
// a '\r' at the end of a read waits for the next byte.
ssize_t TextRead(void* cookie, char* out, size_t size) {
  auto* t = static_cast<TextStream*>(cookie);
  if (size == 0) return 0;
  for (;;) {
    if (t->ended) return 0;
    size_t n = 0;
    // The '\r' held back by the previous read goes in front, so the read below asks for one byte
    // less, and its first byte decides whether the pair folds.
    if (t->heldCR) {
      out[n++] = '\r';
      t->heldCR = false;
    }
    ssize_t r;
    do r = ::read(t->fd, out + n, size - n);
    while (r < 0 && errno == EINTR);
    if (r <= 0) {
      if (n == 0) return r;
      return static_cast<ssize_t>(n);  // the held '\r' stands alone at the file's end (or before an error)
    }
    n += static_cast<size_t>(r);
    if (const void* z = std::memchr(out, 0x1A, n)) {  // Ctrl-Z ends reading
      n = static_cast<size_t>(static_cast<const char*>(z) - out);
      t->ended = true;
    }
    // w is where the next kept byte goes, i the next byte to look at; w never passes i, so folding
    // in place overwrites nothing unread. "a\r\nb" is 4 bytes in and gives "a\nb", w = 3.
    size_t w = 0;
    for (size_t i = 0; i < n;) {
      const void* cr = std::memchr(out + i, '\r', n - i);
      const size_t end = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - out) : n;
      if (w != i) std::memmove(out + w, out + i, end - i);
      w += end - i;
      i = end;
      if (i == n) break;
      // Whether '\n' follows is not known yet, so the '\r' is held; after Ctrl-Z nothing can
      // follow and it is kept as text.
      if (i + 1 == n) {  // the read's last byte
        if (t->ended)
          out[w++] = '\r';
        else
          t->heldCR = true;
        break;
      }
      if (out[i + 1] == '\n') {
        out[w++] = '\n';
        i += 2;
      } else {
        out[w++] = '\r';
        ++i;
      }
    }
    // Returning 0 would mean end of file to stdio, so a read that yielded just a held '\r' goes
    // round again.
    if (w > 0 || t->ended) return static_cast<ssize_t>(w);
    // only a '\r' came: read on for what follows it
  }
}

// Each '\n' gains a '\r', even one that already has it: "\r\n" goes out as "\r\r\n".
ssize_t TextWrite(void* cookie, const char* in, size_t size) {
  auto* t = static_cast<TextStream*>(cookie);
  std::string out;
  out.reserve(size + size / 16 + 2);
  for (size_t i = 0; i < size; ++i) {
    if (in[i] == '\n') out.push_back('\r');
    out.push_back(in[i]);
  }
  const char* p = out.data();
  size_t left = out.size();
  while (left > 0) {
    ssize_t n = ::write(t->fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The caller's count, not the longer one written: stdio compares it with what it passed in.
  return static_cast<ssize_t>(size);
}

int TextSeek(void* cookie, off64_t* pos, int whence) {
  auto* t = static_cast<TextStream*>(cookie);
  off64_t target = *pos;
  if (whence == SEEK_CUR) {
    off64_t cur = ::lseek(t->fd, 0, SEEK_CUR);
    if (cur < 0) return -1;
    // A held '\r' has been read from the descriptor but not handed out, so the stream stands one
    // byte earlier: descriptor at 10 means 9. The seek then goes back over it, and it is read
    // again.
    target = cur - (t->heldCR ? 1 : 0) + *pos;
    whence = SEEK_SET;
  }
  off64_t r = ::lseek(t->fd, target, whence);
  if (r < 0) return -1;
  // Both belong to the old position; left set, a rewind would start with a stray '\r' or read
  // nothing.
  t->heldCR = false;
  t->ended = false;
  *pos = r;
  return 0;
}

int TextClose(void* cookie) {
  auto* t = static_cast<TextStream*>(cookie);
  int r = ::close(t->fd);
  delete t;
  return r;
}

}  // namespace

// Mode 4 asks to read, 2 to write, 6 both and 0 for existence; reading is checked no further than
// existence, and folders pass the write test.
int _waccess(const WCHAR* path, int mode) {
  if (path == nullptr || (mode & ~6) != 0) {
    errno = EINVAL;
    return -1;
  }
  qtsys::PathLookup l = qtsys::LookupPath(path);
  struct stat st;
  if (!l.exists || ::stat(l.native.c_str(), &st) != 0) {
    errno = ENOENT;
    return -1;
  }
  if ((mode & 2) && !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return -1;
  }
  return 0;
}

// Text mode is the default: without 'b' the descriptor gets a TextStream; with it, plain fdopen.
FILE* _wfopen(const WCHAR* filename, const WCHAR* mode) {
  if (filename == nullptr || mode == nullptr || filename[0] == 0) {
    errno = filename && filename[0] == 0 ? ENOENT : EINVAL;
    return nullptr;
  }
  const WCHAR* m = mode;
  while (*m == u' ') ++m;
  char kind = static_cast<char>(*m);
  if (kind != 'r' && kind != 'w' && kind != 'a') {
    errno = EINVAL;
    return nullptr;
  }
  bool update = false, binary = false, text = false, exclusive = false;
  for (++m; *m; ++m) {
    switch (*m) {
      case u'+': update = true; break;
      case u'b': binary = true; break;
      case u't': text = true; break;
      case u'x': exclusive = true; break;
      case u'c': case u'n': case u'N': case u'S': case u'R': case u'T': case u'D': case u' ': break;
      default:
        errno = EINVAL;  // ",ccs=" and unknown letters
        return nullptr;
    }
  }
  if (binary && text) {
    errno = EINVAL;
    return nullptr;
  }
  bool writes = kind != 'r' || update;
  qtsys::PathLookup l = qtsys::LookupPath(filename);
  struct stat st;
  bool exists = l.exists && ::stat(l.native.c_str(), &st) == 0;
  // Tested before open, which would let a folder be opened for reading and let root write to a
  // read-only file.
  if (exists && (S_ISDIR(st.st_mode) || (writes && (st.st_mode & S_IWUSR) == 0))) {
    errno = EACCES;
    return nullptr;
  }
  if (!exists && (kind == 'r' || !l.parentExists)) {
    errno = ENOENT;
    return nullptr;
  }
  int flags = O_CLOEXEC | (update ? O_RDWR : kind == 'r' ? O_RDONLY : O_WRONLY);
  if (kind == 'w') flags |= O_CREAT | O_TRUNC | (exclusive ? O_EXCL : 0);
  if (kind == 'a') flags |= O_CREAT | O_APPEND;
  int fd = ::open(l.native.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  const char* fmode = kind == 'r' ? (update ? "r+" : "r") : kind == 'w' ? (update ? "w+" : "w") : (update ? "a+" : "a");
  FILE* f = nullptr;
  if (binary) {
    f = ::fdopen(fd, fmode);
  } else {
    auto* t = new TextStream{fd};
    cookie_io_functions_t io = {TextRead, TextWrite, TextSeek, TextClose};
    f = ::fopencookie(t, fmode, io);
    if (f == nullptr) {
      // The descriptor still belongs to this function here and is closed below.
      delete t;
    } else {
      return f;
    }
  }
  if (f == nullptr) {
    int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

// The share flag is ignored.
FILE* _wfsopen(const WCHAR* filename, const WCHAR* mode, int) { return _wfopen(filename, mode); }

int _wremove(const WCHAR* path) { return CrtResult(DeleteFileW(path)); }
int _wunlink(const WCHAR* path) { return CrtResult(DeleteFileW(path)); }

// Unlike in CrtResult, ERROR_ALREADY_EXISTS becomes EACCES here, not EEXIST.
int _wrename(const WCHAR* oldname, const WCHAR* newname) {
  if (MoveFileExW(oldname, newname, MOVEFILE_COPY_ALLOWED)) return 0;
  DWORD e = GetLastError();
  errno = (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? ENOENT : EACCES;
  return -1;
}

int _wmkdir(const WCHAR* path) { return CrtResult(CreateDirectoryW(path, nullptr)); }
int _wrmdir(const WCHAR* path) { return CrtResult(RemoveDirectoryW(path)); }
