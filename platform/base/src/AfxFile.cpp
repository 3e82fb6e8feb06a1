/*
 * Implements MFC's file classes over Win32 handles, C stdio streams and a heap buffer, plus a
 * directory search. CFile owns the handle logic; CStdioFile and CMemFile replace it with a stream
 * or a memory block and leave m_hFile at hFileNull. Failures turn into CFileException objects,
 * which Open fills in for its caller and other operations throw, carrying both an MFC cause and
 * the Win32 error. An object must be opened or attached before reading or writing, and
 * m_bCloseOnDelete or m_bAutoDelete records whether its destructor releases the resource.
 * CFileFind runs one entry ahead, so FindFile must be followed by FindNextFile before any getter
 * has data.
 */
#include "AfxFile.h"

#include "CodePage.h"
#include "CodePageAppend.h"
#include "KernelObject.h"
#include "LastError.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// Run-time class records behind IsKindOf; the second argument has to name the real base class, or
// those checks walk the wrong chain.
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Scratch of ReadString kept by the thread, so that a line costs no allocation;
// more than a megabyte is given back after the line.
struct LineScratch {
  char* run = nullptr;  // getdelim's buffer
  size_t cap = 0;
  std::string wide;  // a UTF-16 line's bytes
  ~LineScratch() { std::free(run); }
  // Called after a line has been copied out, since it may free the bytes the line was read into.
  // Setting run to null and cap to 0 lets the next getdelim allocate afresh.
  void Trim() {
    if (cap > kKept) {
      std::free(run);
      run = nullptr;
      cap = 0;
    }
    // clear() would keep the capacity, so swapping with an empty string is what releases the
    // memory.
    if (wide.capacity() > kKept) std::string().swap(wide);
  }
  static constexpr size_t kKept = size_t{1} << 20;
};

// One instance per thread, so the returned reference needs no lock, but its contents last only
// until the same thread reads its next line.
LineScratch& TheLineScratch() {
  thread_local LineScratch s;
  return s;
}

// The lead bytes of the ANSI code page (936 or 950), one flag a byte.
const bool* AnsiLeadBytes() {
  // Both tables are built once, on first use, and the code page is asked for on each call to pick
  // between them. Entries below 0x80 stay false, as ASCII bytes do not lead a pair.
  struct Tables {
    bool gbk[256] = {}, big5[256] = {};
  };
  static const Tables tables = [] {
    Tables t;
    for (unsigned b = 0x80; b < 256; ++b) {
      t.gbk[b] = IsDBCSLeadByteEx(936, static_cast<BYTE>(b)) != FALSE;
      t.big5[b] = IsDBCSLeadByteEx(950, static_cast<BYTE>(b)) != FALSE;
    }
    return t;
  }();
  return GetACP() == 950 ? tables.big5 : tables.gbk;
}

// The characters of n bytes of a double-byte code page; trailDue carries a lead
// byte whose trail byte is still to come, from one call to the next.
size_t CountAnsiChars(const BYTE* p, size_t n, const bool* lead, bool& trailDue) {
  // A character is counted at its last byte. In code page 936 the bytes 41 C4 E3 42 give 3: 41
  // counts, C4 only sets trailDue, E3 completes the pair and 42 counts. If the block ended after
  // C4, the result would be 1 with trailDue left true for the next block.
  size_t chars = 0;
  size_t i = 0;
  while (i < n) {
    // This test comes before the eight-byte shortcut because a trail byte can itself be below 0x80
    // and would otherwise be counted as a separate ASCII character.
    if (trailDue) {
      trailDue = false;
      ++chars;
      ++i;
      continue;
    }
    uint64_t word;
    // The mask picks the top bit of each of the eight bytes, so zero means that none is a lead
    // byte. memcpy avoids an unaligned read, and the i + 8 <= n test keeps it inside the block.
    if (i + 8 <= n && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ull) == 0)) {
      chars += 8;  // eight ASCII bytes
      i += 8;
      continue;
    }
    if (lead[p[i]])
      trailDue = true;
    else
      ++chars;
    ++i;
  }
  return chars;
}

CString FullPath(LPCTSTR name) {
  WCHAR buf[4096];
  DWORD n = GetFullPathNameW(name, 4096, buf, nullptr);
  // Zero is a failure and 4096 or more means the result did not fit, so the name is kept as the
  // caller gave it. On success n excludes the terminator.
  if (n == 0 || n >= 4096) return CString(name);
  return CString(buf, static_cast<int>(n));
}

// The name part of a path, after its last "\" or "/".
CString NamePart(const CString& path) {
  // A colon cuts as well, so "C:a.txt" gives "a.txt". With no separator cut stays -1 and Mid(0)
  // returns the whole string; a path that ends in a separator gives an empty name.
  int cut = -1;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == u'\\' || path[i] == u'/' || path[i] == u':') cut = i;
  return path.Mid(cut + 1);
}

CString TitlePart(const CString& path) {
  CString name = NamePart(path);
  int dot = name.ReverseFind(u'.');
  // Only the last extension goes: "a.tar.gz" gives "a.tar". A dot at index 0 is part of the name,
  // so ".profile" is kept whole.
  return dot > 0 ? name.Left(dot) : name;
}

// Reads the thread's last error, so it must follow the failing call directly; clean-up in between
// could replace the code. Callers that have to close something first save the error and use
// ThrowOsError.
void ThrowLast(const CString& file) { CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), file); }

CTime TimeOf(const FILETIME& ft) {
  // An all-zero FILETIME stands for no recorded time; converting it would give a date in 1601, so
  // a default CTime is returned.
  if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) return CTime();
  return CTime(qttime::FileTimeToUnix(ft));
}

}  // namespace

// ---- CFileException ------------------------------------------------------------------------

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

// Open calls this first, so an exception object used again does not show the cause of an earlier
// failure.
void CFileException::Clear() {
  m_cause = none;
  m_lOsError = -1;
  m_strFileName.Empty();
}

// Several system errors share one cause: ERROR_FILE_EXISTS and ERROR_ACCESS_DENIED both become
// accessDenied. Code that must tell them apart has to look at m_lOsError, which keeps the original
// number. Codes not listed become genericException.
int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIR_NOT_EMPTY: return accessDenied;
    case ERROR_BAD_FORMAT:
    case ERROR_INVALID_DATA: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK: return badSeek;
    case ERROR_GEN_FAILURE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_NOT_LOCKED:
    case ERROR_LOCK_FAILED: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

// Goes through the Win32 code, so stream and handle failures share one mapping table. Zero is
// answered here and does not reach the converter.
int CFileException::ErrnoToException(int nErrno) {
  return nErrno == 0 ? none : OsErrorToException(static_cast<LONG>(qtsys::ErrnoToWin32(nErrno)));
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  AfxThrowFileException(ErrnoToException(nErrno), static_cast<LONG>(qtsys::ErrnoToWin32(nErrno)), lpszFileName);
}

// Returns FALSE only when there is no room for even a terminator; a text cut to fit still returns
// TRUE. With nMaxError 9, "No error occurred." becomes "No error", which is 8 characters and the
// terminator.
BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  CString name = m_strFileName.IsEmpty() ? CString(u"an unnamed file") : m_strFileName;
  CString text;
  switch (m_cause) {
    case none: text = u"No error occurred."; break;
    case fileNotFound: text = name + u" was not found."; break;
    case badPath: text = name + u" contains an invalid path."; break;
    case tooManyOpenFiles: text = name + u" could not be opened because there are too many open files."; break;
    case accessDenied: text = u"Access to " + name + u" was denied."; break;
    case invalidFile: text = u"An invalid file handle was associated with " + name + u"."; break;
    case removeCurrentDir: text = name + u" could not be removed because it is the current directory."; break;
    case directoryFull: text = name + u" could not be created because the directory is full."; break;
    case badSeek: text = u"Seek failed on " + name + u"."; break;
    case hardIO: text = u"A hardware I/O error was reported while accessing " + name + u"."; break;
    case sharingViolation: text = u"A sharing violation occurred while accessing " + name + u"."; break;
    case lockViolation: text = u"A locking violation occurred while accessing " + name + u"."; break;
    case diskFull: text = u"Disk full while accessing " + name + u"."; break;
    case endOfFile: text = u"An attempt was made to access " + name + u" past its end."; break;
    default: text = u"An unexpected error occurred while accessing " + name + u"."; break;
  }
  size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
  std::memcpy(lpszError, text.GetString(), n * sizeof(TCHAR));
  lpszError[n] = 0;
  return TRUE;
}

// Throws a pointer to a heap object, as MFC does, so handlers must catch CFileException* and the
// one that ends the exception must delete it.
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}

// ---- CFile -----------------------------------------------------------------------------------

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Wraps a handle without taking it over: the destructor leaves it open. Close, Abort and a further
// Open do close it, whatever m_bCloseOnDelete says.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// Open reports into a local exception, whose details are copied into the one thrown. A destructor
// does not run after a throwing constructor, which is fine here because a failed Open holds no
// handle.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  // Abort is used rather than Close because Close can throw, which a destructor must not do.
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

// Returns FALSE on failure instead of throwing, with details in pError if it is given. The earlier
// file is closed before the name is checked, so it is gone even when the new open fails.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (pError) pError->Clear();
  if (m_hFile != hFileNull) Abort();  // a second Open replaces the first file
  nOpenFlags &= ~static_cast<UINT>(typeBinary);
  if (lpszFileName == nullptr || lpszFileName[0] == 0) {
    if (pError) {
      pError->m_cause = CFileException::badPath;
      pError->m_lOsError = ERROR_PATH_NOT_FOUND;
    }
    return FALSE;
  }
  m_strFileName = FullPath(lpszFileName);
  DWORD access = 0;
  // The access mode is a value in the low two bits, not a set of flags, so it is compared as a
  // whole. The fourth combination opens for reading.
  switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
  }
  DWORD share = 0;
  // The MFC names say what others are denied, while Win32 wants what they are allowed, so
  // shareDenyWrite becomes FILE_SHARE_READ. Any value without a case leaves share at 0, which is
  // exclusive use.
  switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
  }
  DWORD disposition = OPEN_EXISTING;
  // modeNoTruncate counts only together with modeCreate: the pair opens an existing file with its
  // contents or makes a new one, while modeCreate alone empties an existing file. Without
  // modeCreate the file must exist.
  if (nOpenFlags & modeCreate) disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
  HANDLE h = CreateFileW(lpszFileName, access, share, nullptr, disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (pError) {
      pError->m_lOsError = static_cast<LONG>(GetLastError());
      pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
      pError->m_strFileName = lpszFileName;
    }
    m_strFileName.Empty();
    return FALSE;
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

// A count below nCount is no error: it means the end of the file is near, and 0 for a non-zero
// request means it has been reached.
UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr)) ThrowLast(m_strFileName);
  return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr)) ThrowLast(m_strFileName);
  // WriteFile can succeed with fewer bytes than asked; that is reported as a full disk, so a
  // normal return means that all nCount bytes were accepted.
  if (written < nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

// Any nFrom other than current or end counts from the beginning. A position past the end is
// allowed and does not change the length by itself.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  LARGE_INTEGER d, now;
  d.QuadPart = lOff;
  DWORD method = nFrom == current ? FILE_CURRENT : nFrom == end ? FILE_END : FILE_BEGIN;
  if (!SetFilePointerEx(m_hFile, d, &now, method)) ThrowLast(m_strFileName);
  return static_cast<ULONGLONG>(now.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  // A move by zero from the current position changes nothing and returns where the pointer stands.
  LARGE_INTEGER d, now;
  d.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, d, &now, FILE_CURRENT)) ThrowLast(m_strFileName);
  return static_cast<ULONGLONG>(now.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLast(m_strFileName);
  return static_cast<ULONGLONG>(size.QuadPart);
}

// SetEndOfFile cuts or extends at the file pointer, so the pointer has to move first, and it stays
// there: after SetLength(100) from position 10 the next access is at 100. Callers that need the
// old position must restore it.
void CFile::SetLength(ULONGLONG dwNewLen) {
  Seek(static_cast<LONGLONG>(dwNewLen), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLast(m_strFileName);
}

// LockFile takes each 64-bit number as two halves: a position of 0x100000010 is passed as low 0x10
// and high 1. UnlockRange must be given exactly the same range, since part of a lock cannot be
// released.
void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
  if (!LockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                static_cast<DWORD>(dwCount >> 32)))
    ThrowLast(m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
  if (!UnlockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                  static_cast<DWORD>(dwCount >> 32)))
    ThrowLast(m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (!FlushFileBuffers(m_hFile)) ThrowLast(m_strFileName);
}

// The object is reset before a failure is thrown, so it counts as closed either way and a second
// Close does nothing. The name is copied first because the exception still needs it.
void CFile::Close() {
  BOOL ok = TRUE;
  DWORD err = 0;
  if (m_hFile != hFileNull) {
    ok = CloseHandle(m_hFile);
    // Taken at once, as the string work below could change the last error; it is used only if ok
    // is false.
    err = GetLastError();
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (!ok) CFileException::ThrowOsError(static_cast<LONG>(err), name);
}

// The same reset as Close but with the result of CloseHandle ignored, so it does not throw for a
// failed close.
void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

// The caller owns the returned object. Both handles refer to one open file and share its file
// pointer, so a Seek or Read through one moves the other.
CFile* CFile::Duplicate() const {
  HANDLE dup = nullptr;
  if (!DuplicateHandle(QT_CURRENT_PROCESS_PSEUDO_HANDLE, m_hFile, QT_CURRENT_PROCESS_PSEUDO_HANDLE, &dup, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    ThrowLast(m_strFileName);
  auto* f = new CFile(dup);
  // The handle constructor assumes a borrowed handle; this one belongs to the new object, which
  // must close it.
  f->m_bCloseOnDelete = TRUE;
  f->m_strFileName = m_strFileName;
  return f;
}

CString CFile::GetFileName() const { return NamePart(m_strFileName); }
CString CFile::GetFileTitle() const { return TitlePart(m_strFileName); }
CString CFile::GetFilePath() const { return m_strFileName; }
// Changes only the stored name, which the getters and error reports use; nothing is renamed on
// disk.
void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName ? FullPath(lpszNewName) : CString(); }

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus{};
  // The name is cut to MAX_PATH - 1 characters, and the zero fill above supplies its terminator.
  // It is copied before the handle test, so it is filled in even when FALSE is returned.
  size_t n = std::min<size_t>(static_cast<size_t>(m_strFileName.GetLength()), MAX_PATH - 1);
  std::memcpy(rStatus.m_szFullName, m_strFileName.GetString(), n * sizeof(TCHAR));
  if (m_hFile == hFileNull) return FALSE;
  FILETIME c, a, w;
  if (!GetFileTime(m_hFile, &c, &a, &w)) return FALSE;
  rStatus.m_ctime = TimeOf(c);
  rStatus.m_atime = TimeOf(a);
  rStatus.m_mtime = TimeOf(w);
  LARGE_INTEGER size;
  rStatus.m_size = GetFileSizeEx(m_hFile, &size) ? static_cast<ULONGLONG>(size.QuadPart) : 0;
  if (!m_strFileName.IsEmpty()) {
    DWORD attr = GetFileAttributesW(m_strFileName);
    // m_attribute is one byte, so attributes above 0xFF are dropped. An unreadable attribute gives
    // 0 and does not fail the call.
    rStatus.m_attribute = attr == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<BYTE>(attr & 0xFF);
  }
  return TRUE;
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  if (!MoveFileW(lpszOldName, lpszNewName)) ThrowLast(lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
  if (!DeleteFileW(lpszFileName)) ThrowLast(lpszFileName);
}

// Works from the name alone, without opening the file. On failure rStatus is left zeroed, not with
// its earlier contents.
BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
  rStatus = CFileStatus{};
  if (lpszFileName == nullptr) return FALSE;
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(lpszFileName, GetFileExInfoStandard, &d)) return FALSE;
  CString full = FullPath(lpszFileName);
  size_t n = std::min<size_t>(static_cast<size_t>(full.GetLength()), MAX_PATH - 1);
  std::memcpy(rStatus.m_szFullName, full.GetString(), n * sizeof(TCHAR));
  rStatus.m_attribute = static_cast<BYTE>(d.dwFileAttributes & 0xFF);
  // The size comes in two halves: high 1 and low 5 make 4294967301. The cast has to come before
  // the shift, which would be undefined on a 32-bit value.
  rStatus.m_size = static_cast<ULONGLONG>(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
  rStatus.m_ctime = TimeOf(d.ftCreationTime);
  rStatus.m_atime = TimeOf(d.ftLastAccessTime);
  rStatus.m_mtime = TimeOf(d.ftLastWriteTime);
  return TRUE;
}

// Applies the access and write times and the attributes; the creation time, size and name in
// status are ignored. A time of 0 means leave that time as it is, and SetFileTime gets a null
// pointer for it.
void CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status) {
  DWORD attr = GetFileAttributesW(lpszFileName);
  if (attr == INVALID_FILE_ATTRIBUTES) ThrowLast(lpszFileName);
  // times first: a read-only file cannot be opened to change them
  if (status.m_mtime.GetTime() != 0 || status.m_atime.GetTime() != 0) {
    if (attr & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(lpszFileName, attr & ~FILE_ATTRIBUTE_READONLY);
    HANDLE h = CreateFileW(lpszFileName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) ThrowLast(lpszFileName);
    FILETIME m = qttime::UnixToFileTime(status.m_mtime.GetTime());
    FILETIME a = qttime::UnixToFileTime(status.m_atime.GetTime());
    BOOL ok = SetFileTime(h, nullptr, status.m_atime.GetTime() ? &a : nullptr, status.m_mtime.GetTime() ? &m : nullptr);
    // Saved before CloseHandle, which could overwrite the error of SetFileTime.
    DWORD err = GetLastError();
    CloseHandle(h);
    if (!ok) CFileException::ThrowOsError(static_cast<LONG>(err), lpszFileName);
  }
  // The second test matters when the file was read-only: the bit may have been cleared above to
  // set the times. With 0x21 both in attr and in status the values match, yet the attributes must
  // be written again to bring the bit back.
  if (static_cast<DWORD>(status.m_attribute) != (attr & 0xFF) || (attr & FILE_ATTRIBUTE_READONLY)) {
    if (!SetFileAttributesW(lpszFileName, status.m_attribute)) ThrowLast(lpszFileName);
  }
}

// ---- CStdioFile --------------------------------------------------------------------------------

CStdioFile::CStdioFile() : m_pStream(nullptr), m_bWide(FALSE) {}

// Borrows the stream: the destructor and Abort leave it open, while Close does fclose it. Its text
// is treated as ANSI because m_bWide is FALSE.
CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream), m_bWide(FALSE) {}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(nullptr), m_bWide(FALSE) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
  if (m_pStream != nullptr && m_bCloseOnDelete) Abort();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (pError) pError->Clear();
  if (m_pStream) Abort();
  if (lpszFileName == nullptr || lpszFileName[0] == 0) {
    if (pError) {
      pError->m_cause = CFileException::badPath;
      pError->m_lOsError = ERROR_PATH_NOT_FOUND;
    }
    return FALSE;
  }
  // the stream's mode as MFC chooses it: a file opened for writing without
  // modeCreate, or created without truncation, is appended to
  std::u16string mode;
  if (nOpenFlags & modeCreate)
    mode = (nOpenFlags & modeNoTruncate) ? u"a" : u"w";
  else if (nOpenFlags & modeWrite)
    mode = u"a";
  else
    mode = u"r";
  // Adds the second direction: modeReadWrite alone gives "r+", and modeCreate with modeReadWrite
  // gives "w+". modeWrite alone stays a plain "a".
  if ((mode[0] == u'r' && (nOpenFlags & modeReadWrite)) || (mode[0] != u'r' && !(nOpenFlags & modeWrite)))
    mode += u"+";
  // Either flag makes ReadString and WriteString work in UTF-16LE; without them text passes
  // through the ANSI code page. Read and Write move raw bytes in both cases.
  m_bWide = (nOpenFlags & (typeBinary | typeUnicode)) != 0;
  mode += m_bWide ? u"b" : u"t";
  // a stream opened to append creates its file: a missing one is refused first
  // (a read of a missing file fails below with the same error)
  if (!(nOpenFlags & modeCreate) && mode[0] != u'r') {
    qtsys::PathLookup l = qtsys::LookupPath(lpszFileName);
    if (!l.exists) {
      if (pError) {
        pError->m_lOsError = static_cast<LONG>(qtsys::NotFoundError(l));
        pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
        pError->m_strFileName = lpszFileName;
      }
      return FALSE;
    }
  }
  FILE* f = _wfopen(lpszFileName, mode.c_str());
  if (f == nullptr) {
    if (pError) {
      pError->m_lOsError = static_cast<LONG>(qtsys::ErrnoToWin32(errno));
      // ENOENT does not say whether the file or a folder on the way is missing, so the path is
      // looked up for the more exact Win32 code.
      if (errno == ENOENT) {
        qtsys::PathLookup l = qtsys::LookupPath(lpszFileName);
        pError->m_lOsError = static_cast<LONG>(qtsys::NotFoundError(l));
      }
      pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_pStream = f;
  // With no handle here, CFile's destructor finds nothing to close; the stream is the only
  // resource.
  m_hFile = hFileNull;
  m_bCloseOnDelete = TRUE;
  m_strFileName = FullPath(lpszFileName);
  return TRUE;
}

// Returns the line without its ending. An empty line gives TRUE with an empty string, and only the
// end of the file with nothing read gives FALSE, so loops must test the result and not the string.
// A last line without an ending is still returned.
BOOL CStdioFile::ReadString(CString& rString) {
  std::u16string& line = rString.Str();
  line.clear();
  if (m_pStream == nullptr) return FALSE;
  LineScratch& s = TheLineScratch();
  bool any = false;
  ::flockfile(m_pStream);
  if (m_bWide) {
    // UTF-16LE units in runs up to a byte 0x0A: it ends the line only as the
    // low byte of the unit 0x000A
    std::string& bytes = s.wide;
    bytes.clear();
    for (;;) {
      const ssize_t got = ::getdelim(&s.run, &s.cap, '\n', m_pStream);
      if (got <= 0) break;
      bytes.append(s.run, static_cast<size_t>(got));
      // The line is gathered from its first byte, so an odd size puts the 0x0A at an even offset,
      // the low half of a unit. "A" and a line feed are 41 00 0A 00: the run stops at size 3 and
      // the next byte, 00, completes the ending. U+0A41 is 41 0A, size 2, so reading goes on.
      if (bytes.back() != '\n' || bytes.size() % 2 == 0) continue;  // the file's end, or a high byte
      const int hi = getc_unlocked(m_pStream);
      if (hi == EOF) break;
      bytes.push_back(static_cast<char>(hi));
      // A non-zero high byte makes another character, such as U+010A, so the line continues.
      if (hi == 0) break;
    }
    size_t units = bytes.size() / 2;  // a lone byte at the end is no unit
    any = units > 0;
    if (units > 0 && bytes[2 * units - 2] == '\n' && bytes[2 * units - 1] == 0) --units;
    line.resize(units);
    std::memcpy(line.data(), bytes.data(), units * sizeof(char16_t));
  } else {
    // one read up to the line end, straight from the stream's buffer
    const ssize_t got = ::getdelim(&s.run, &s.cap, '\n', m_pStream);
    size_t n = 0;
    if (got > 0) {
      any = true;
      n = static_cast<size_t>(got);
      // getdelim leaves out the delimiter only when the file ends first, so the line feed is
      // tested for and not assumed.
      if (s.run[n - 1] == '\n') --n;
      if (n > 0 && s.run[n - 1] == '\r') --n;
    }
    qtsys::AppendMultiToWide(CP_ACP, std::string_view(s.run, n), line);
  }
  // The error state and errno are taken while the stream is still locked, before unlocking and
  // Trim's free can disturb them.
  const bool failed = ::ferror_unlocked(m_pStream) != 0;
  const int err = errno;
  ::funlockfile(m_pStream);
  s.Trim();
  if (failed) CFileException::ThrowErrno(err, m_strFileName);
  // The UTF-16 branch removes only the line feed, so the carriage return of a CR LF pair comes off
  // here.
  if (!line.empty() && line.back() == u'\r') line.pop_back();
  return any ? TRUE : FALSE;
}

// Behaves like fgets in characters: the line feed is kept, at most nMax - 1 characters and a
// terminator are stored, and null means that nothing was read. A buffer without a line feed
// therefore holds either part of a long line or the file's last one.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == nullptr || nMax == 0 || m_pStream == nullptr) return nullptr;
  // scratch kept by the thread: a long line costs no fresh pages on every call
  thread_local std::u16string scratchLine;
  thread_local std::string scratchBytes;
  std::u16string& line = scratchLine;
  std::string& bytes = scratchBytes;
  line.clear();
  bytes.clear();
  bool any = false;
  if (m_bWide) {
    // UTF-16LE units, up to nMax - 1 of them or through the unit 0x000A, in
    // fgets runs that stop at a byte 0x0A (the line's end only as a unit's low byte)
    const size_t room = 2 * (static_cast<size_t>(nMax) - 1);  // bytes
    ::flockfile(m_pStream);
    while (bytes.size() < room) {
      const size_t from = bytes.size(), want = room - from;
      // Each run is held to a megabyte, so a huge nMax neither allocates its full size at once nor
      // overflows the int that fgets takes.
      const size_t chunk = want < (size_t{1} << 20) ? want : (size_t{1} << 20);
      bytes.resize(from + chunk + 1, '\n');  // no 0 in the fill: the last 0 is fgets' terminator
      size_t n = 0;
      if (::fgets_unlocked(bytes.data() + from, static_cast<int>(chunk + 1), m_pStream) != nullptr)
        n = static_cast<size_t>(static_cast<const char*>(::memrchr(bytes.data() + from, 0, chunk + 1)) -
                                (bytes.data() + from));
      bytes.resize(from + n);
      if (n == 0) break;
      if (bytes.back() != '\n' || bytes.size() % 2 == 0) {
        if (n < chunk && bytes.back() != '\n') break;  // the file's end
        continue;                                      // a high byte 0x0A, or the run was full
      }
      // room is even, so an odd size here is below it and there is still space for the high byte.
      const int hi = getc_unlocked(m_pStream);
      if (hi == EOF) break;
      bytes.push_back(static_cast<char>(hi));
      if (hi == 0) break;
    }
    ::funlockfile(m_pStream);
    const size_t units = bytes.size() / 2;  // a lone byte at the end is no unit
    any = units > 0;
    line.resize(units);
    std::memcpy(line.data(), bytes.data(), units * sizeof(char16_t));
  } else {
    // bytes until the line end, then converted; a line longer than nMax - 1
    // characters is continued by the next call. The bytes come in runs read by
    // fgets; a run never holds more bytes than characters still allowed (the ANSI
    // code pages are double-byte ones), so the characters are counted between runs
    // only, and a double-byte character is never split.
    std::string& buf = bytes;  // the line's bytes so far
    const bool* lead = AnsiLeadBytes();
    size_t chars = 0;
    bool trailDue = false;  // the last byte began a double-byte character
    size_t run = 1024;      // grows with a long line: the short one fills little
    ::flockfile(m_pStream);
    for (;;) {
      // With nMax 10 the first run asks for 9 bytes. If they hold 3 double-byte and 3 ASCII
      // characters, chars becomes 6 and the next run asks for 3 bytes, so the limit cannot be
      // overshot.
      size_t room = nMax - 1 > chars ? nMax - 1 - chars : 1;
      size_t want = room < run ? room : run;
      // Doubling keeps the number of runs small for long lines, and the bound keeps want + 1
      // within an int.
      if (run < (size_t{1} << 30)) run *= 2;
      const size_t from = buf.size();
      // no byte of the fill is 0: the last 0 after fgets is its terminator, even
      // when the line holds 0 bytes of its own
      buf.resize(from + want + 1, '\n');
      size_t n = 0;
      if (::fgets_unlocked(buf.data() + from, static_cast<int>(want + 1), m_pStream) != nullptr)
        n = static_cast<size_t>(static_cast<const char*>(::memrchr(buf.data() + from, 0, want + 1)) -
                                (buf.data() + from));
      buf.resize(from + n);
      if (n == 0) break;
      any = true;
      if (buf.back() == '\n' || n < want) break;  // the line's end, or the file's
      chars += CountAnsiChars(reinterpret_cast<const BYTE*>(buf.data() + from), n, lead, trailDue);
      // Stopping while a trail byte is due would leave half a character to the next call, so one
      // more run fetches it.
      if (chars + 1 >= nMax && !trailDue) break;
    }
    ::funlockfile(m_pStream);
    // Conversion waits until all runs are joined, because a double-byte character may lie across
    // two of them.
    qtsys::AppendMultiToWide(CP_ACP, bytes, line);
    if (line.size() + 1 > nMax) line.resize(nMax - 1);
  }
  if (std::ferror(m_pStream)) CFileException::ThrowErrno(errno, m_strFileName);
  if (!any) return nullptr;
  std::memcpy(lpsz, line.data(), line.size() * sizeof(TCHAR));
  lpsz[line.size()] = 0;
  return lpsz;
}

// Writes the characters alone: no line ending, terminator or byte order mark is added, so callers
// must include their own line feed.
void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  std::u16string_view text(lpsz);
  std::string bytes = m_bWide ? qtsys::WideToMulti(CP_UTF16LE, text) : qtsys::WideToMulti(CP_ACP, text);
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Returns what was read, even if less than asked; an error is thrown only when no byte arrived.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
  if (n == 0 && std::ferror(m_pStream)) CFileException::ThrowErrno(errno, m_strFileName);
  return static_cast<UINT>(n);
}

// Success means that the stream took the bytes, which may still sit in its buffer. A full disk can
// therefore show up only at Flush or Close.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount) CFileException::ThrowErrno(errno, m_strFileName);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
  if (fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
    AfxThrowFileException(CFileException::badSeek, ERROR_SEEK, m_strFileName);
  return static_cast<ULONGLONG>(ftello(m_pStream));
}

ULONGLONG CStdioFile::GetPosition() const {
  off_t pos = ftello(m_pStream);
  if (pos < 0) CFileException::ThrowErrno(errno, m_strFileName);
  return static_cast<ULONGLONG>(pos);
}

// Measures by seeking to the end and back, so the stream position is disturbed during the call and
// restored before it returns. Data still in the buffer is counted, because the seek writes it out.
ULONGLONG CStdioFile::GetLength() const {
  off_t pos = ftello(m_pStream);
  if (pos < 0 || fseeko(m_pStream, 0, SEEK_END) != 0) CFileException::ThrowErrno(errno, m_strFileName);
  off_t len = ftello(m_pStream);
  fseeko(m_pStream, pos, SEEK_SET);
  return static_cast<ULONGLONG>(len);
}

// Resizing, range locks and duplication are not offered on a stream; these throw instead of
// falling back to the CFile versions, which would use the unset m_hFile.
void CStdioFile::SetLength(ULONGLONG) { AfxThrowNotSupportedException(); }
void CStdioFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CStdioFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
CFile* CStdioFile::Duplicate() const { AfxThrowNotSupportedException(); }

void CStdioFile::Flush() {
  if (m_pStream && std::fflush(m_pStream) != 0) CFileException::ThrowErrno(errno, m_strFileName);
}

// fclose writes out the remaining buffer, so this is where a late write error appears. Call Close
// explicitly when that matters: the destructor uses Abort, which ignores the result.
void CStdioFile::Close() {
  int r = 0, e = 0;
  if (m_pStream) {
    r = std::fclose(m_pStream);
    // errno is kept at once, before the string copy below can change it.
    e = errno;
  }
  m_pStream = nullptr;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (r != 0) CFileException::ThrowErrno(e, name);
}

void CStdioFile::Abort() {
  if (m_pStream && m_bCloseOnDelete) std::fclose(m_pStream);
  m_pStream = nullptr;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

// ---- CMemFile ------------------------------------------------------------------------------------

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

// The delegated constructor sets up an empty file first, because Attach reads m_lpBuffer and
// m_bAutoDelete.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  // During destruction the call reaches CMemFile's own Free, so a derived class with its own
  // allocator has to release the buffer in its own destructor.
  if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
}

// The buffer stays the caller's and is not freed here. With nGrowBytes non-zero a later write may
// pass it to Realloc, so it must then come from the matching allocator, and the caller's old
// pointer may no longer hold.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = lpBuffer;
  m_nGrowBytes = nGrowBytes;
  m_nPosition = 0;
  m_nBufferSize = nBufferSize;
  // A fixed buffer is taken as existing contents and can be read at once: 100 bytes give a length
  // of 100. A growable one starts as an empty file with that capacity.
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_bAutoDelete = FALSE;
}

// Hands the buffer to the caller, who must free it with the matching allocator. The length is
// reset, so ask GetLength first. Ownership goes back to TRUE for any buffer allocated later.
BYTE* CMemFile::Detach() {
  BYTE* b = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
  m_bAutoDelete = TRUE;
  return b;
}

// Alloc, Realloc and Free belong together: replacing one means replacing all three, since each is
// given pointers that came from the others.
BYTE* CMemFile::Alloc(SIZE_T nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }
BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) { return static_cast<BYTE*>(std::realloc(lpMem, nBytes)); }
void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

// Enlarges the capacity only; the callers set the file size. Growth goes in whole steps: from 0
// with m_nGrowBytes 1024, a need of 2500 gives 3072. A step of 0 marks a fixed buffer, so
// exceeding it throws.
void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  SIZE_T size = m_nBufferSize;
  while (size < dwNewLen) {
    // Without this test the sum could wrap to a small number and the loop would not end properly.
    if (size > std::numeric_limits<SIZE_T>::max() - m_nGrowBytes) AfxThrowMemoryException();
    size += m_nGrowBytes;
  }
  BYTE* b = m_lpBuffer ? Realloc(m_lpBuffer, size) : Alloc(size);
  // Tested before m_lpBuffer is changed: a failed realloc leaves the old block valid, so the file
  // keeps its contents.
  if (b == nullptr) AfxThrowMemoryException();
  m_lpBuffer = b;
  m_nBufferSize = size;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // A position past the end, which Seek allows, reads as end of file; this also keeps the
  // subtraction below from wrapping.
  if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  SIZE_T n = std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition);
  std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
  m_nPosition += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  if (m_nPosition > std::numeric_limits<SIZE_T>::max() - nCount) AfxThrowFileException(CFileException::badSeek);
  SIZE_T end = m_nPosition + nCount;
  // Growing comes before any change to position or size, so a failure here leaves the file as it
  // was.
  if (end > m_nBufferSize) GrowFile(end);
  // Fills the gap left by a seek past the end, as new memory holds arbitrary bytes. With size 10
  // and position 20, writing 5 bytes clears bytes 10 to 19 and makes the size 25.
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
  m_nPosition = end;
  if (end > m_nFileSize) m_nFileSize = end;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                : nFrom == end     ? static_cast<LONGLONG>(m_nFileSize)
                                   : 0;
  LONGLONG pos = base + lOff;
  // The position is stored only after this test, so a refused seek leaves it unchanged. Going past
  // the end is accepted and allocates nothing until a write.
  if (pos < 0) AfxThrowFileException(CFileException::badSeek);
  m_nPosition = static_cast<SIZE_T>(pos);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CMemFile::GetPosition() const { return m_nPosition; }
ULONGLONG CMemFile::GetLength() const { return m_nFileSize; }

// New bytes read as zero. Shortening pulls the position back to the new end, so from position 80
// SetLength(50) leaves it at 50; lengthening does not move it. Memory is not given back.
void CMemFile::SetLength(ULONGLONG dwNewLen) {
  SIZE_T len = static_cast<SIZE_T>(dwNewLen);
  if (len > m_nBufferSize) GrowFile(len);
  if (len > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, len - m_nFileSize);
  if (len < m_nPosition) m_nPosition = len;
  m_nFileSize = len;
}

void CMemFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CMemFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
CFile* CMemFile::Duplicate() const { AfxThrowNotSupportedException(); }
void CMemFile::Flush() {}

// Contents are lost unless Detach was called first; an attached buffer is only let go. The step
// becomes 1024, so a file that had a fixed buffer can afterwards be written as a growing one.
void CMemFile::Close() {
  m_nGrowBytes = 1024;
  m_nPosition = m_nBufferSize = m_nFileSize = 0;
  if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_bAutoDelete = TRUE;
}

void CMemFile::Abort() { Close(); }

// Only the size is meaningful; the name, times and attributes stay zeroed.
BOOL CMemFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus{};
  rStatus.m_size = m_nFileSize;
  return TRUE;
}

// ---- CFileFind ------------------------------------------------------------------------------------

CFileFind::CFileFind()
    : m_pFoundInfo(nullptr), m_pNextInfo(nullptr), m_hContext(nullptr), m_chDirSeparator(u'\\') {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  delete m_pFoundInfo;
  delete m_pNextInfo;
  m_pFoundInfo = m_pNextInfo = nullptr;
  // FindClose must not be given the value of a failed search, which FindFile leaves here when it
  // calls Close.
  if (m_hContext != nullptr && m_hContext != INVALID_HANDLE_VALUE) FindClose(m_hContext);
  m_hContext = nullptr;
}

// Drops any earlier search, then loads the first match into m_pNextInfo. A null name searches for
// everything.
BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
  Close();
  CString pattern = pstrName ? CString(pstrName) : CString(u"*.*");
  m_pNextInfo = new WIN32_FIND_DATAW;
  m_hContext = FindFirstFileW(pattern, m_pNextInfo);
  if (m_hContext == INVALID_HANDLE_VALUE) {
    // Kept across Close, whose calls may change it, and put back so that the caller can ask
    // GetLastError why the search failed.
    DWORD err = GetLastError();
    Close();
    SetLastError(err);
    return FALSE;
  }
  // the root: the full path of the pattern without its last component
  CString full = FullPath(pattern);
  int cut = -1;
  for (int i = 0; i < full.GetLength(); ++i)
    if (full[i] == u'\\' || full[i] == u'/') cut = i;
  // The separator is taken from the path itself, so GetFilePath joins names in the same style. A
  // cut at 0 means that the match lies in the root, which must stay "/" and not become empty.
  m_chDirSeparator = cut >= 0 ? full[cut] : u'\\';
  m_strRoot = cut > 0 ? full.Left(cut) : cut == 0 ? CString(u"/") : CString();
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (m_hContext == nullptr || m_hContext == INVALID_HANDLE_VALUE || m_pNextInfo == nullptr) return FALSE;
  if (m_pFoundInfo == nullptr) m_pFoundInfo = new WIN32_FIND_DATAW;
  // The two blocks trade places, so the same pair serves the whole search without copying or
  // allocating.
  std::swap(m_pFoundInfo, m_pNextInfo);
  return ::FindNextFileW(m_hContext, m_pNextInfo);
}

ULONGLONG CFileFind::GetLength() const {
  if (!m_pFoundInfo) return 0;
  return static_cast<ULONGLONG>(m_pFoundInfo->nFileSizeHigh) << 32 | m_pFoundInfo->nFileSizeLow;
}

CString CFileFind::GetFileName() const { return m_pFoundInfo ? CString(m_pFoundInfo->cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  if (!m_pFoundInfo) return CString();
  CString root = m_strRoot;
  // A root that already ends in a separator, such as "/", gets no second one.
  if (root.IsEmpty() || (root[root.GetLength() - 1] != u'\\' && root[root.GetLength() - 1] != u'/'))
    root += m_chDirSeparator;
  return root + GetFileName();
}

CString CFileFind::GetFileTitle() const { return TitlePart(GetFileName()); }

CString CFileFind::GetFileURL() const { return m_pFoundInfo ? CString(u"file://") + GetFilePath() : CString(); }

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftLastAccessTime;
  return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftCreationTime;
  return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
  if (!m_pFoundInfo) return FALSE;
  refTime = TimeOf(m_pFoundInfo->ftLastWriteTime);
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
  if (!m_pFoundInfo) return FALSE;
  refTime = TimeOf(m_pFoundInfo->ftLastAccessTime);
  return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const {
  if (!m_pFoundInfo) return FALSE;
  refTime = TimeOf(m_pFoundInfo->ftCreationTime);
  return TRUE;
}

// One shared bit is enough; a mask of several attributes does not require all of them.
BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  return m_pFoundInfo && (m_pFoundInfo->dwFileAttributes & dwMask) ? TRUE : FALSE;
}

// True for the "." and ".." entries, which a recursive walk must skip to avoid looping. Names such
// as ".git" or "..." fail the character tests.
BOOL CFileFind::IsDots() const {
  if (!m_pFoundInfo || !IsDirectory()) return FALSE;
  const WCHAR* n = m_pFoundInfo->cFileName;
  return (n[0] == u'.' && (n[1] == 0 || (n[1] == u'.' && n[2] == 0))) ? TRUE : FALSE;
}
