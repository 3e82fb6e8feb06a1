/*
 * Writes time-stamped lines to a log file and posts formatted text to a trace window. Both ways
 * are gated by m_bLog, which goes up when a marker file is found in the working directory. Ptr
 * creates the single object on first use, and its constructor opens the log file; Del destroys it
 * and lowers the gate.
 */
#include "TraceLog.h"

#include "AfxTime.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "MessageCore.h"
#include "TextCoding.h"
#include "Threads.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

std::atomic<CTraceLog*> CTraceLog::m_pThis{nullptr};
std::mutex CTraceLog::m_stLockThis;
std::atomic<bool> CTraceLog::m_bLog{false};
std::atomic<HWND> CTraceLog::m_hWndTrace{nullptr};

namespace {

constexpr int kMaxMessage = 511;

std::u16string FormatMessage511(const WCHAR* fmt, va_list ap) {
  std::u16string msg;
  if (fmt) qtfmt::VAppend(msg, fmt, ap);
  // The cut is made at 511 UTF-16 units, not at 511 bytes.
  if (msg.size() > static_cast<size_t>(kMaxMessage)) msg.resize(kMaxMessage);
  return msg;
}

}  // namespace

CString CTraceLog::GetLogFolder() { return u"./LogTest/"; }

bool CTraceLog::MarkerExists() { return _waccess(u"vempebug", 0) == 0; }

CTraceLog::CTraceLog() {
  if (!MarkerExists()) return;
  m_bLog.store(true);
  _tcheck_if_mkdir(u"LogTest//");
  time_t now = ::time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  CString name;
  // On 5 March at 14:07:09 the name is ./LogTest/Login_0305_14_07_09.txt.
  name.Format(u"%s%s_%02d%02d_%02d_%02d_%02d%s", GetLogFolder().GetString(), u"Login", lt.tm_mon + 1, lt.tm_mday,
              lt.tm_hour, lt.tm_min, lt.tm_sec, u".txt");
  m_pFile = _wfopen(name.GetString(), u"a+b");
}

CTraceLog::~CTraceLog() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

CTraceLog* CTraceLog::Ptr() {
  CTraceLog* p = m_pThis.load(std::memory_order_acquire);
  if (p) return p;
  std::lock_guard<std::mutex> guard(m_stLockThis);
  // Looked at again under the lock, since another thread may have created the object between the
  // first load and the lock. The release store pairs with the acquire load above, so a thread that
  // sees the pointer also sees the finished object.
  p = m_pThis.load(std::memory_order_relaxed);
  if (!p) {
    p = new CTraceLog();
    m_pThis.store(p, std::memory_order_release);
  }
  return p;
}

// Pointers obtained from Ptr are dead after this call, so their users must be done with them.
void CTraceLog::Del() {
  std::lock_guard<std::mutex> guard(m_stLockThis);
  delete m_pThis.exchange(nullptr);
  m_bLog.store(false);  // the next use looks for the marker again
}

void CTraceLog::TraceLogArgs(const WCHAR* pszFormat, ...) {
  if (!m_bLog.load() || !m_pFile) return;
  std::lock_guard<std::mutex> guard(m_csLock);
  va_list ap;
  va_start(ap, pszFormat);
  std::u16string msg = FormatMessage511(pszFormat, ap);
  va_end(ap);
  time_t now = ::time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  CString stamp, line;
  stamp.Format(u"%04d-%02d-%02d %02d:%02d:%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
               lt.tm_sec);
  line.Format(u"%s: %s\r\n", stamp.GetString(), msg.c_str());
  std::string bytes = _Unicode2MultiChar(line.GetString(), CP_ACP);
  std::fwrite(bytes.data(), 1, bytes.size(), m_pFile);
  std::fflush(m_pFile);
}

void CTraceLog::DllLogArgs(const WCHAR* pszFormat, ...) {
  // While the gate is down each call looks for the marker, so it can be added to a running
  // process. That opens no log file: the constructor alone does.
  if (!m_bLog.load()) {
    if (!MarkerExists()) return;
    m_bLog.store(true);
  }
  va_list ap;
  va_start(ap, pszFormat);
  std::u16string msg = FormatMessage511(pszFormat, ap);
  va_end(ap);

  CString value;
  // Read on every call, so the target window can change at run time. The handle is written in
  // decimal; text that is no number gives 0 and the message is dropped.
  GetPrivateProfileStringQintor(u"TRACE2", u"HWND", u"0", value, u"./trace.ini");
  HWND hWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(qtstr::ToUtf8(value).c_str(), nullptr, 10)));
  m_hWndTrace.store(hWnd);
  if (!hWnd || !IsWindow(hWnd)) return;
  // Only a window of this process can own (and free) the text.
  DWORD pid = 0;
  if (!GetWindowThreadProcessId(hWnd, &pid) || pid != GetCurrentProcessId()) return;
  WCHAR* text = new WCHAR[msg.size() + 1];
  std::memcpy(text, msg.c_str(), (msg.size() + 1) * sizeof(WCHAR));
  // After a successful post the receiving window owns the array and must delete[] it; after a
  // failed one it is still ours.
  if (!PostMessageW(hWnd, WM_TRACE_LOG_TEXT, 0, reinterpret_cast<LPARAM>(text))) delete[] text;
}
