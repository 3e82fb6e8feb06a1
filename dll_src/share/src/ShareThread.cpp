/*
 * Runs a caller's runnable on a Win32 thread, one thread per object at a time. Start raises
 * m_running and creates the thread, StaticThreadFunc turns the raw argument back into the object,
 * and Run calls the runnable and lowers the flag. The control methods act only while there is both
 * a handle and a raised flag.
 */
#include "ShareThread.h"

#include "Sync.h"
#include "Threads.h"

namespace shareThread {

CThread::CThread() = default;
CThread::CThread(Runnable* pRunnable) : m_pRunnable(pRunnable) {}
CThread::CThread(const char* pszName, Runnable* pRunnable) : m_pRunnable(pRunnable), m_name(pszName ? pszName : "") {}
CThread::CThread(const std::string& name, Runnable* pRunnable) : m_pRunnable(pRunnable), m_name(name) {}

CThread::~CThread() {
  // Closing a handle neither stops a thread nor waits for it, and the thread uses this object, so
  // Join before destroying it.
  if (m_hThread) CloseHandle(m_hThread);
}

bool CThread::Start(bool bSuspend) {
  if (m_running.load()) return true;
  // Marked running before the thread exists, so that its Run sees the mark.
  m_running.store(true);
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, &CThread::StaticThreadFunc, this, bSuspend ? CREATE_SUSPENDED : 0, &id);
  if (!h) {
    // Lowered again so that a later Start tries anew and does not return true at the first check.
    m_running.store(false);
    return false;
  }
  if (m_hThread) CloseHandle(m_hThread);  // the handle of an earlier run
  m_hThread = h;
  m_threadId = id;
  return true;
}

DWORD WINAPI CThread::StaticThreadFunc(LPVOID pArg) {
  static_cast<CThread*>(pArg)->Run();
  return 0;
}

void CThread::Run() {
  if (!m_running.load()) return;
  if (m_pRunnable) m_pRunnable->Run();
  m_running.store(false);
}

void CThread::Join(int ms) {
  if (!m_hThread || !m_running.load()) return;
  // Zero or a negative ms waits without limit; Join(200) returns after 200 ms at the latest.
  WaitForSingleObject(m_hThread, ms > 0 ? static_cast<DWORD>(ms) : INFINITE);
}

void CThread::Resume() {
  if (m_hThread && m_running.load()) ResumeThread(m_hThread);
}

void CThread::Suspend() {
  if (m_hThread && m_running.load()) SuspendThread(m_hThread);
}

bool CThread::Terminate(unsigned long dwExitCode) {
  if (!m_hThread || !m_running.load()) return true;
  if (!TerminateThread(m_hThread, static_cast<DWORD>(dwExitCode))) return false;
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  return true;
}

}  // namespace shareThread

void SetThreadName(DWORD dwThreadID, const char* pszThreadName) {
  qtbase::SetThreadName(dwThreadID, pszThreadName ? pszThreadName : "");
}
