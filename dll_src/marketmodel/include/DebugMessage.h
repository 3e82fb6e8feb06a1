// Developer aids: an HTML log "Debug.html" beside the program with one
// time-stamped line per message, and an elapsed-time logger writing into it.
// One thread at a time.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <fstream>

class CDebugMessage {
 public:
  static CDebugMessage* Inistance();
  virtual ~CDebugMessage();

  // Starts the file when needed, then appends one line (the text is escaped
  // for HTML).
  void InfoMessage(const CString& StrMsg);
  template <class... A>
  void DebugTrace(const WCHAR* pszFormat, const A&... args) {
    CString s;
    s.Format(pszFormat, args...);
    if (s.GetLength() > 511) s.Truncate(511);
    InfoMessage(s);
  }
  void DebugMessage(const CString&) {}
  void ErrorMessage(const CString&) {}

  void CreateDebugFile();
  // Writes the closing and closes the file; nothing when it is not started.
  void ReleaseDebugFile();

  // The folder of the log file (ending with a separator); the program's
  // folder unless set.
  void SetFolder(const CString& StrFolder) { m_StrFolder = StrFolder; }
  // 1 while the file is open.
  int IsFileOpen() const { return m_bFileOpen; }

 private:
  CDebugMessage() = default;
  CDebugMessage(const CDebugMessage&) = delete;
  CDebugMessage& operator=(const CDebugMessage&) = delete;

  int m_bFileOpen = 0;
  std::ofstream m_fileOut;
  CString m_StrFolder;
};

// Logs the milliseconds from its construction to each checkpoint and to its end.
class CTestTimeObj {
 public:
  CTestTimeObj();
  explicit CTestTimeObj(const CString& StrActivity);
  virtual ~CTestTimeObj();
  CTestTimeObj(const CTestTimeObj&) = delete;
  CTestTimeObj& operator=(const CTestTimeObj&) = delete;

  void AddTimeFlag(const CString& StrFlag);

  DWORD m_dwStart;
  DWORD m_dwEnd;
  DWORD m_dwLast;
  CString m_StrActivity;
};
