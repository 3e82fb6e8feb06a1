#include "LogFunctionTime.h"

#include "AfxTime.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "LastError.h"
#include "TextCoding.h"
#include "TraceLog.h"

#include <atomic>
#include <cstdio>

namespace {
constexpr LONG kSlots = 999;
LONGLONG g_frequency = 0;
LONGLONG g_start[kSlots];
LONGLONG g_end[kSlots];
}  // namespace

CLogFunctionTime::CLogFunctionTime(const CString& StrName) : m_strName(StrName) {
  m_dwStart = m_dwEnd = timeGetTime();
}

CLogFunctionTime::~CLogFunctionTime() { Trace(); }

void CLogFunctionTime::Trace() {
  if (m_bTraced) return;
  m_bTraced = 1;
  m_dwEnd = timeGetTime();
  CString line;
  line.Format(u"%s : 耗时====> %d ms \n", m_strName.GetString(), static_cast<int>(m_dwEnd - m_dwStart));
  OutputDebugStringW(line.GetString());
}

void _StartTime(LONG lIndex) {
  if (g_frequency == 0) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    g_frequency = f.QuadPart;
  }
  if (lIndex < 0 || lIndex >= kSlots) return;
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  g_start[lIndex] = c.QuadPart;
}

double _EndTime(LONG lIndex, const WCHAR*, const WCHAR*, ULONG) {
  if (lIndex < 0 || lIndex >= kSlots || g_frequency == 0) return 0;
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  g_end[lIndex] = c.QuadPart;
  return static_cast<double>(g_end[lIndex] - g_start[lIndex]) / static_cast<double>(g_frequency) * 1000.0;
}

void LogTime(const WCHAR*, ULONG) {}
void FileLog(const WCHAR*, ULONG, const WCHAR*, ULONG) {}

int WriteDebugInfo(const WCHAR* pszText) {
  if (!pszText) return 0;
  CString folder = CTraceLog::GetLogFolder();
  _tcheck_if_mkdir(folder.GetString());
  FILE* fp = _wfopen((folder + u"Debug.txt").GetString(), u"ab");
  if (!fp) return 0;
  std::string utf8 = _UnicodeToUtf8(pszText);
  utf8 += "\r\n";
  std::fwrite(utf8.data(), 1, utf8.size(), fp);
  std::fclose(fp);
  return 0;
}
