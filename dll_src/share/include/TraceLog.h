// The process-wide trace log, on only while a marker file "vempebug" exists in
// the current directory. TraceLog writes time-stamped lines to
// LogTest/Login_MMDD_hh_mm_ss.txt; DllLog posts each message (0x999, lParam a
// WCHAR text made with new[] that the receiver deletes with delete[]) to the
// trace window named by "./trace.ini" [TRACE2] HWND, when that window exists in
// this process. Callers never pass passwords or other secrets.
#pragma once

#include "AfxString.h"
#include "WideString.h"
#include "WinDef.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#define WM_TRACE_LOG_TEXT 0x999

class CTraceLog {
 public:
  static CTraceLog* Ptr();
  // Closes the log and destroys the instance.
  static void Del();

  template <class... A>
  void TraceLog(const WCHAR* pszFormat, const A&... args) {
    TraceLogArgs(pszFormat, qtfmt::Arg(args)...);
  }
  template <class... A>
  static void DllLog(const WCHAR* pszFormat, const A&... args) {
    DllLogArgs(pszFormat, qtfmt::Arg(args)...);
  }
  // C varargs forms (arguments already mapped).
  void TraceLogArgs(const WCHAR* pszFormat, ...);
  static void DllLogArgs(const WCHAR* pszFormat, ...);

  // The folder of the log files.
  static CString GetLogFolder();
  bool IsLogOn() const { return m_bLog.load(); }
  ~CTraceLog();

 private:
  CTraceLog();
  CTraceLog(const CTraceLog&) = delete;
  CTraceLog& operator=(const CTraceLog&) = delete;
  static bool MarkerExists();

  FILE* m_pFile = nullptr;
  std::mutex m_csLock;

  static std::atomic<CTraceLog*> m_pThis;
  static std::mutex m_stLockThis;
  static std::atomic<bool> m_bLog;
  static std::atomic<HWND> m_hWndTrace;
};
