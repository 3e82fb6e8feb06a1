// An append-only UTF-8 trace file ("xltrace.txt" by default), with optional
// time stamps and the milliseconds since the previous stamped line. A file
// above 4,000,000 bytes is emptied before the next write.
#pragma once

#include "AfxFile.h"
#include "AfxString.h"
#include "WideString.h"
#include "WinDef.h"

class XLTraceFile : public CStdioFile {
 public:
  static const WCHAR* const c_StrFileName;  // "xltrace.txt"
  static constexpr ULONGLONG kMaxLength = 4000000;

  XLTraceFile(const CString& StrFileName, bool bReset);
  ~XLTraceFile() override;

  // The default trace file (emptied when first used).
  static XLTraceFile& GetXLTraceFile();
  // A trace file by name (null: the default name); a new name closes the old file.
  static XLTraceFile& GetXLTraceFile(const WCHAR* pszFileName);

  void Trace0(const WCHAR* pszText);
  template <class... A>
  void Trace(const WCHAR* pszFormat, const A&... args) {
    TraceArgs(pszFormat, qtfmt::Arg(args)...);
  }
  void TraceArgs(const WCHAR* pszFormat, ...);
  // The text padded to 50 characters and the time; with bDelta also "+Nms"
  // since the previous stamped line. pTime null: the local time now.
  void TraceWithTimestamp(const WCHAR* pszText, int bDelta, const SYSTEMTIME* pTime = nullptr);

  void ResetFileLength();
  void FlushXLTraceFile();
  bool IsFileOK() const;
  void CloseXLTraceFile();
  const CString& GetTraceFileName() const { return m_strFileName; }

 private:
  int InitializeXLTraceFile();

  CString m_strFileName;
  ULONGLONG m_lastTime = 0;
};
