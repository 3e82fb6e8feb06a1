// Packs a folder into a zip archive and unpacks an archive into a folder.
// Entry names use "/" and are stored as UTF-8; the packed folder's own name
// begins every entry ("proj/a/b.txt"), and an empty folder gets a folder entry.
//
// Unpacking refuses an entry whose name is absolute, has a drive letter or a
// ".." component: it would land outside the target folder. While unpacking,
// message 0x601 is posted to the caller's window after each entry (wParam:
// the entry's index from 0; lParam: the number of entries).
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <cstdint>

#define WM_ZIP_UNPACK_PROGRESS 0x601

class CMyZip {
 public:
  // The last entry read while unpacking.
  struct ZipEntry {
    int index = 0;  // the entry's index; after the count query, the number of entries
    WCHAR name[MAX_PATH] = {0};
    DWORD attr = 0;
    FILETIME atime = {0, 0}, ctime = {0, 0}, mtime = {0, 0};
    LONG comp_size = 0, unc_size = 0;
  };

  CMyZip() = default;
  ~CMyZip() = default;
  CMyZip(const CMyZip&) = default;
  CMyZip& operator=(const CMyZip&) = default;

  // 1 when the folder was packed whole; 0 when it is missing, the archive
  // cannot be made, or a file cannot be read (no archive is left then).
  int Zip_PackFiles(const CString& StrFolder, const CString& StrZipPath);
  // 1 when every entry was extracted; 0 on a failure or a refused entry (the
  // entries extracted before it stay). Each file is written beside its target
  // and renamed over it once whole, so a failed entry leaves the old file; an
  // archive that unpacks to more than the limit (all entries together) fails.
  int Zip_UnPackFiles(const CString& StrZipPath, const CString& StrTargetFolder, HWND hWnd);

  static constexpr uint64_t kDefaultUnpackLimit = 1ull << 30;
  void SetUnpackLimit(uint64_t bytes) { m_uiUnpackLimit = bytes; }

  static int FolderExist(const CString& StrPath);

  // The result of the last archive call while unpacking (0: success).
  int GetLastZipResult() const { return m_zipResult; }
  const ZipEntry& GetLastEntry() const { return m_zipEntry; }

 private:
  bool BrowseFile(const CString& StrFolder, const CString& StrEntryPrefix);
  bool AddFile(const CString& StrPath, const CString& StrEntryName);
  int CreatedMultipleDirectory(const WCHAR* pszPath);

  void* m_hZip = nullptr;
  int m_zipResult = 0;
  uint64_t m_uiUnpackLimit = kDefaultUnpackLimit;
  ZipEntry m_zipEntry;
  CString m_StrRootPath;
  CString m_StrFolderName;
};
