// The Win32 file API over POSIX files.
//
// Paths: "\" and "/" both separate; a leading "X:" drive before a separator is
// dropped (the path starts at the root) and "\\?\" prefixes are ignored. Like
// Windows, a name is found whatever its case: each component is matched
// against the entries of its folder without regard to case, an exact match
// winning. A new entry keeps the case it is given, inside the existing folder
// whatever that folder's case. Trailing dots and spaces of a component are
// dropped, as Windows does. Wide paths become UTF-8 at the system edge; the
// narrow (A) functions take UTF-8 paths.
//
// Paths handed back (GetFullPathName, GetCurrentDirectory, GetTempPath,
// GetModuleFileName) are native: absolute, separated by "/".
//
// Files are HANDLEs of the kernel-object model (KernelObject.h): CloseHandle
// closes them. Find handles are not kernel objects: FindClose closes them.
#pragma once

#include "WinDef.h"

#include <cstdio>
#include <string>
#include <vector>
#include <string_view>

// ---- access, sharing, creation ------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800
#define FILE_ATTRIBUTE_OFFLINE 0x00001000
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004
#define MOVEFILE_WRITE_THROUGH 0x00000008

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003

typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    } s;
    PVOID Pointer;
  } u;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAW LPWIN32_FIND_DATA;

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

// ---- file handles ---------------------------------------------------------------------
// Sharing is not enforced between handles (POSIX has no share modes);
// FILE_FLAG_DELETE_ON_CLOSE removes the file when its last handle closes.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
#define CreateFile CreateFileW
// lpOverlapped: only its offset is used (the call is synchronous).
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod);
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
BOOL FlushFileBuffers(HANDLE hFile);
BOOL SetEndOfFile(HANDLE hFile);
DWORD GetFileType(HANDLE hFile);
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime);
BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime);
// Byte-range locks (open file description locks: they hold between handles of
// one process as between processes). Unlocking a range that is not locked fails
// with ERROR_NOT_LOCKED.
BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped);
BOOL UnlockFileEx(HANDLE hFile, DWORD dwReserved, DWORD nNumberOfBytesToUnlockLow, DWORD nNumberOfBytesToUnlockHigh,
                  LPOVERLAPPED lpOverlapped);
BOOL LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToLockLow,
              DWORD nNumberOfBytesToLockHigh);
BOOL UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToUnlockLow,
                DWORD nNumberOfBytesToUnlockHigh);

// ---- searches ---------------------------------------------------------------------------
// Patterns: "*", "?" and "*.*" as on Windows ("*.*" and "x.*" also match names
// without a dot), matched without regard to case. A search with wildcards in
// an ordinary folder gives "." and ".." first; the other entries follow in
// name order.
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW

// ---- whole files and folders -----------------------------------------------------------
// A file without write permission for its owner is read-only: it cannot be
// opened for writing, deleted or replaced (ERROR_ACCESS_DENIED), whatever the
// rights of the process.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL DeleteFileW(LPCWSTR lpFileName);
BOOL DeleteFileA(LPCSTR lpFileName);
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectoryW(LPCWSTR lpPathName);
DWORD GetFileAttributesW(LPCWSTR lpFileName);
DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
// READONLY clears the write permissions, its absence gives the owner write
// permission back; the other attributes cannot be stored and are ignored.
BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);
// Lexical, as on Windows: the disk is not consulted.
DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart);
DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);
#define CopyFile CopyFileW
#define DeleteFile DeleteFileW
#define MoveFile MoveFileW
#define MoveFileEx MoveFileExW
#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define GetFileAttributes GetFileAttributesW
#define GetFileAttributesEx GetFileAttributesExW
#define SetFileAttributes SetFileAttributesW
#define GetFullPathName GetFullPathNameW
#define GetCurrentDirectory GetCurrentDirectoryW
#define SetCurrentDirectory SetCurrentDirectoryW
#define GetTempPath GetTempPathW
#define GetTempFileName GetTempFileNameW

// ---- shell path helpers (shlwapi) ----------------------------------------------------------
BOOL PathFileExistsW(LPCWSTR pszPath);
BOOL PathIsDirectoryW(LPCWSTR pszPath);
BOOL PathIsRelativeW(LPCWSTR pszPath);
// Cuts the last component and its separator; FALSE when nothing was removed.
BOOL PathRemoveFileSpecW(LPWSTR pszPath);
// Joins with the separator the path already uses ("\" when it has none);
// the buffer holds MAX_PATH characters.
BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore);
LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile);
LPWSTR PathFindFileNameW(LPCWSTR pszPath);
LPWSTR PathFindExtensionW(LPCWSTR pszPath);
LPWSTR PathAddBackslashW(LPWSTR pszPath);
LPWSTR PathRemoveBackslashW(LPWSTR pszPath);
void PathRemoveExtensionW(LPWSTR pszPath);
BOOL PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
void PathStripPathW(LPWSTR pszPath);
#define PathFileExists PathFileExistsW
#define PathIsDirectory PathIsDirectoryW
#define PathIsRelative PathIsRelativeW
#define PathRemoveFileSpec PathRemoveFileSpecW
#define PathAppend PathAppendW
#define PathCombine PathCombineW
#define PathFindFileName PathFindFileNameW
#define PathFindExtension PathFindExtensionW
#define PathAddBackslash PathAddBackslashW
#define PathRemoveBackslash PathRemoveBackslashW
#define PathRemoveExtension PathRemoveExtensionW
#define PathRenameExtension PathRenameExtensionW
#define PathStripPath PathStripPathW

// ---- C run-time file functions with wide paths ------------------------------------------------
// mode: 0 existence, 2 write, 4 read, 6 both; 0 or -1 with errno.
int _waccess(const WCHAR* path, int mode);
// Windows mode strings: "r", "w", "a" with "+", "b" or "t" (text, the default:
// "\r\n" reads as "\n", "\n" is written as "\r\n", Ctrl-Z ends reading) and the
// flags "c", "n", "N", "S", "R", "T", "D" (ignored); ",ccs=..." is refused.
FILE* _wfopen(const WCHAR* filename, const WCHAR* mode);
FILE* _wfsopen(const WCHAR* filename, const WCHAR* mode, int shflag);
int _wremove(const WCHAR* path);
int _wunlink(const WCHAR* path);
// Fails with EACCES when the new name exists, as on Windows.
int _wrename(const WCHAR* oldname, const WCHAR* newname);
int _wmkdir(const WCHAR* path);
int _wrmdir(const WCHAR* path);
#define _taccess _waccess
#define _tfopen _wfopen
#define _tfsopen _wfsopen
#define _tremove _wremove
#define _tunlink _wunlink
#define _trename _wrename
#define _tmkdir _wmkdir
#define _trmdir _wrmdir

#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40

namespace qtsys {

// What a Windows-style path names on disk.
struct PathLookup {
  std::string native;      // the native path: existing components spelled as on disk
  bool exists = false;     // the whole path names an entry
  bool isDir = false;      // ... and that entry is a folder
  bool parentExists = false;  // the folder that holds the last component exists
};

PathLookup LookupPath(std::u16string_view path);
PathLookup LookupPathUtf8(std::string_view path);
// Every existing folder the path names when its names are taken without regard to case (two
// spellings can exist side by side on Linux): the one LookupPath gives first.
std::vector<std::string> NativeFolders(std::u16string_view path);

// The native path for a Windows-style path (LookupPath(path).native).
std::string NativePath(std::u16string_view path);
std::string NativePathUtf8(std::string_view path);

// The last error for a path that was not found: ERROR_FILE_NOT_FOUND when its
// folder exists, else ERROR_PATH_NOT_FOUND.
DWORD NotFoundError(const PathLookup& lookup);

// Case-insensitive comparison of two names as Windows compares file names.
bool SameNameNoCase(std::string_view a, std::string_view b);
// A name upper-cased as Windows does for such comparisons (Latin, Greek,
// Cyrillic and full-width letters).
std::u16string FoldNameCase(std::u16string_view name);

// Windows wildcard match ("*", "?", "*.*"), without regard to case.
bool MatchFilePattern(std::u16string_view pattern, std::u16string_view name);

// FILETIME <-> seconds and nanoseconds since 1970.
FILETIME FileTimeFromUnix(int64_t seconds, long nanoseconds);
void UnixFromFileTime(const FILETIME& ft, int64_t* seconds, long* nanoseconds);

// A file written in full or not at all: the bytes go to a temporary file in
// the same folder, which then replaces `nativePath`. Keeps an existing file's
// permissions. Returns false with the last error set. With `sync` the bytes
// reach the disk before the file is replaced; without, a file rewritten many
// times a second is not flushed each time (a process crash still leaves the
// old or the new content, never a mix).
bool WriteFileAtomically(const std::string& nativePath, std::string_view bytes, bool sync = true);
// Several files written so, with one flush of their file systems for all of
// them instead of one per file: every file's bytes are on the disk before any
// of them replaces its file. Answers per file (false: that file was left as it
// was, the last error set).
std::vector<bool> WriteFilesAtomically(const std::vector<std::pair<std::string, std::string_view>>& files);

// A whole file's bytes; false with the last error set when it cannot be read.
bool ReadWholeFile(const std::string& nativePath, std::string* bytes);

// A file HANDLE for an open descriptor (a pipe end, say), which it then owns;
// ReadFile/WriteFile work on it as far as canRead/canWrite allow.
HANDLE NewFileHandle(int fd, bool canRead, bool canWrite);
// The descriptor of a file HANDLE, or -1 (ERROR_INVALID_HANDLE) for another handle.
int FileDescriptor(HANDLE h);

}  // namespace qtsys
