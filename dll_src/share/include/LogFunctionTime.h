// Small timing and debugging helpers: a scope timer that writes its name and
// the elapsed milliseconds to the debugger output, performance-counter
// stopwatches, and a debug-file writer.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

class CLogFunctionTime {
 public:
  explicit CLogFunctionTime(const CString& StrName);
  ~CLogFunctionTime();
  CLogFunctionTime(const CLogFunctionTime&) = default;
  CLogFunctionTime& operator=(const CLogFunctionTime&) = default;
  // Writes "<name> : 耗时====> <ms> ms" once.
  void Trace();

  int m_bTraced = 0;
  CString m_strName;
  DWORD m_dwStart = 0;
  DWORD m_dwEnd = 0;
};

// Stopwatch slots 0-998; other indices are ignored (and _EndTime gives 0).
void _StartTime(LONG lIndex);
double _EndTime(LONG lIndex, const WCHAR* pszText1 = nullptr, const WCHAR* pszText2 = nullptr, ULONG ulValue = 0);
void LogTime(const WCHAR* pszText, ULONG ulValue);
void FileLog(const WCHAR* pszText, ULONG ulValue, const WCHAR* pszText2, ULONG ulValue2);
// Appends the text and "\r\n" as UTF-8 to Debug.txt in the log folder; 0.
int WriteDebugInfo(const WCHAR* pszText);
