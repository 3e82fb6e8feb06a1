// One running terminal per installation folder: a lock file in the folder,
// held with flock for the life of the process (a crash releases it too).
#pragma once

#include <string>

#include "AfxString.h"

class CInstanceMutex {
 public:
  CInstanceMutex();
  ~CInstanceMutex();
  CInstanceMutex(const CInstanceMutex&) = delete;
  CInstanceMutex& operator=(const CInstanceMutex&) = delete;

  // The fixed prefix, "," and "%08X" of the CRC-32 of the folder's UTF-16LE
  // units and one NUL unit (a path without separator: of zero bytes).
  static CString MakeName(const CString& StrModulePath);
  enum class AcquireResult { Taken, HeldByAnother, CannotWrite };
  // Takes the guard of the program's folder. CannotWrite: its lock file
  // cannot be made there (a read-only installation); errno says why.
  AcquireResult Acquire();
  // The folder the guard's lock file lies in (UTF-8).
  const std::string& GetFolder() const { return m_StrFolder; }
  // Lets it go (before a restart); Acquire may take it again.
  void Release();
  const CString& GetName() const { return m_StrName; }
  // The lock file of a folder.
  static std::string LockFilePath(const std::string& StrFolder, const CString& StrName);

 private:
  CString m_StrName;
  std::string m_StrFolder;
  int m_fd = -1;
};
