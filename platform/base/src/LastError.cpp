/*
 * Keeps the Win32 last-error code in one value per thread, turns errno values into such codes and
 * writes debug text to standard error. The two debug-output functions save errno and the last
 * error on entry and put both back at the end, so a trace placed between a failing call and its
 * GetLastError leaves the answer alone. Whether debug text is written is read from the environment
 * at each call.
 */
#include "LastError.h"

#include "CodePage.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// the static TLS model: the layer is loaded with the program
__attribute__((tls_model("initial-exec"))) thread_local DWORD t_lastError = ERROR_SUCCESS;

// Writes the whole buffer: a short write moves on by the n bytes taken and an interrupted call is
// repeated. After another error the rest of the text is dropped.
void WriteDebugText(const char* text, size_t len) {
  while (len > 0) {
    ssize_t n = ::write(STDERR_FILENO, text, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += n;
    len -= static_cast<size_t>(n);
  }
}
}  // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (lpOutputString == nullptr || !qtsys::DebugOutputEnabled()) return;
  int saved = errno;
  DWORD savedError = t_lastError;
  // Narrow debug text is in the ANSI code page; the terminal wants UTF-8.
  std::u16string wide = qtsys::MultiToWide(CP_ACP, lpOutputString);
  std::string utf8 = qtsys::WideToUtf8(wide);
  WriteDebugText(utf8.data(), utf8.size());
  t_lastError = savedError;
  errno = saved;
}

void OutputDebugStringW(LPCWSTR lpOutputString) {
  if (lpOutputString == nullptr || !qtsys::DebugOutputEnabled()) return;
  int saved = errno;
  DWORD savedError = t_lastError;
  std::string utf8 = qtsys::WideToUtf8(lpOutputString);
  WriteDebugText(utf8.data(), utf8.size());
  t_lastError = savedError;
  errno = saved;
}

namespace qtsys {

// Several errno values share one code, so the mapping cannot be reversed. A value not listed
// becomes ERROR_GEN_FAILURE, so a nonzero errno never reads as success.
DWORD ErrnoToWin32(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EIO: return ERROR_GEN_FAILURE;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EFAULT: return ERROR_NOACCESS;
    default: return ERROR_GEN_FAILURE;
  }
}

void SetLastErrorFromErrno(int err) { t_lastError = ErrnoToWin32(err); }

// Unset, empty and exactly "0" mean off; other values, "00" included, mean on.
bool DebugOutputEnabled() {
  const char* v = std::getenv("QTERM_DEBUGOUT");
  return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

}  // namespace qtsys
