/*
 * Appends UTF-8 trace text to a file that is opened on demand. The formatting methods build a line
 * and hand it to Trace0, which opens the file if needed, empties it once it has grown too long,
 * and writes. File exceptions raised while writing, flushing or seeking are swallowed, so tracing
 * does not disturb the caller. Two static objects serve callers: one for the default file and one
 * whose file name can change.
 */
#include "XLTraceFile.h"

#include "AfxTime.h"
#include "TextCoding.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>

const WCHAR* const XLTraceFile::c_StrFileName = u"xltrace.txt";

XLTraceFile::XLTraceFile(const CString& StrFileName, bool bReset) : m_strFileName(StrFileName) {
  if (!m_strFileName.IsEmpty() && InitializeXLTraceFile() && bReset) ResetFileLength();
}

XLTraceFile::~XLTraceFile() {
  if (IsFileOK()) Abort();
}

XLTraceFile& XLTraceFile::GetXLTraceFile() {
  static XLTraceFile s_file(c_StrFileName, true);
  // Opens again if the first attempt failed. After CloseXLTraceFile the name is empty, and the
  // file stays closed.
  if (!s_file.IsFileOK() && !s_file.m_strFileName.IsEmpty()) s_file.InitializeXLTraceFile();
  return s_file;
}

// One object serves all names: asking for another name closes the current file, and references
// handed out earlier then write to the new one. Null selects the default name; an empty name
// leaves the object closed.
XLTraceFile& XLTraceFile::GetXLTraceFile(const WCHAR* pszFileName) {
  static XLTraceFile s_named(CString(), false);
  CString name = pszFileName ? CString(pszFileName) : CString(c_StrFileName);
  if (name != s_named.m_strFileName) {
    if (s_named.IsFileOK()) s_named.Abort();
    s_named.m_strFileName = name;
  }
  if (!name.IsEmpty() && !s_named.IsFileOK()) s_named.InitializeXLTraceFile();
  return s_named;
}

bool XLTraceFile::IsFileOK() const { return m_pStream != nullptr || m_hFile != INVALID_HANDLE_VALUE; }

int XLTraceFile::InitializeXLTraceFile() {
  if (IsFileOK()) return 1;
  if (m_strFileName.IsEmpty()) return 0;
  // modeNoTruncate keeps what the file holds, and the seek to the end below makes new text follow
  // it.
  if (!Open(m_strFileName.GetString(),
            modeWrite | modeCreate | modeNoTruncate | shareDenyNone | typeBinary))
    return 0;
  try {
    SeekToEnd();
  } catch (CFileException* e) {
    e->Delete();
  }
  return 1;
}

void XLTraceFile::ResetFileLength() {
  // A text stream cannot change its length: cut the file under it.
  if (!m_pStream) return;
  // Flushed first, or bytes still in the stream's buffer would land in the file after the cut.
  std::fflush(m_pStream);
  // Back to the start, so that the next write does not leave a gap of zeros before it.
  if (::ftruncate(::fileno(m_pStream), 0) == 0) std::fseek(m_pStream, 0, SEEK_SET);
}

void XLTraceFile::FlushXLTraceFile() {
  if (!IsFileOK()) return;
  try {
    Flush();
  } catch (CFileException* e) {
    e->Delete();
  }
}

void XLTraceFile::CloseXLTraceFile() {
  if (IsFileOK()) Abort();
  m_strFileName.Empty();
}

void XLTraceFile::Trace0(const WCHAR* pszText) {
  if (!pszText || !InitializeXLTraceFile()) return;
  std::string utf8;
  if (!Unicode2MultiChar(CP_UTF8, pszText, utf8)) return;
  try {
    // Tested before the write, so one text may still carry the file past kMaxLength; the next call
    // then drops all earlier content.
    if (GetLength() > kMaxLength) ResetFileLength();
    Write(utf8.data(), static_cast<UINT>(utf8.size()));
  } catch (CFileException* e) {
    e->Delete();
  }
}

void XLTraceFile::TraceArgs(const WCHAR* pszFormat, ...) {
  if (!pszFormat) return;
  std::u16string text;
  va_list ap;
  va_start(ap, pszFormat);
  qtfmt::VAppend(text, pszFormat, ap);
  va_end(ap);
  Trace0(text.c_str());
}

void XLTraceFile::TraceWithTimestamp(const WCHAR* pszText, int bDelta, const SYSTEMTIME* pTime) {
  if (!pszText) return;
  SYSTEMTIME st;
  if (pTime)
    st = *pTime;
  else
    GetLocalTime(&st);
  // Text under 50 characters is padded to 50 so that the time stamps line up; longer text is
  // written whole.
  const bool wide = lstrlenW(pszText) >= 50;
  CString line;
  if (!bDelta) {
    line.Format(wide ? u"%-50s\t\t%04d-%02d-%02d %02d:%02d:%02d.%03d\r\n"
                     : u"%-50.50s\t\t%04d-%02d-%02d %02d:%02d:%02d.%03d\r\n",
                pszText, st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  } else {
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    // FILETIME counts steps of 100 ns, so 10000 make a millisecond: a difference of 2500000 prints
    // as +250ms. A pTime earlier than the last one gives a negative number.
    ULONGLONG now = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    CString delta;
    if (m_lastTime == 0)
      delta = u"\t\t\t+0ms";
    else
      delta.Format(u"\t\t\t%+dms", static_cast<int>((static_cast<LONGLONG>(now) - static_cast<LONGLONG>(m_lastTime)) /
                                                   10000));
    // Moved by delta lines only; a line without a delta leaves the reference time as it was.
    m_lastTime = now;
    line.Format(wide ? u"%-50s\t\t%04d-%02d-%02d %02d:%02d:%02d.%03d  %s\r\n"
                     : u"%-50.50s\t\t%04d-%02d-%02d %02d:%02d:%02d.%03d  %s\r\n",
                pszText, st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds,
                delta.GetString());
  }
  Trace0(line.GetString());
}
