// One operating-system thread that runs a Runnable (or a derived Run), and the
// thread label for debuggers and tools.
#pragma once

#include "WinDef.h"

#include <atomic>
#include <string>

namespace shareThread {

class Runnable {
 public:
  virtual ~Runnable() = default;
  virtual void Run() = 0;
};

class CThread : public Runnable {
 public:
  CThread();
  explicit CThread(Runnable* pRunnable);
  CThread(const char* pszName, Runnable* pRunnable);
  CThread(const std::string& name, Runnable* pRunnable);
  ~CThread() override;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // true when running afterwards (a running thread is not started again).
  bool Start(bool bSuspend = false);
  // Runs the runnable once; a derived class may override it instead.
  void Run() override;
  // Waits for the thread to end: up to ms when above 0, else without limit.
  void Join(int ms = 0);
  void Resume();
  void Suspend();
  // Ends a thread that the system lets end (on this platform: one that has
  // not started running); false when refused. A terminated object cannot be
  // started again.
  bool Terminate(unsigned long dwExitCode = 0);

  unsigned GetThreadID() const { return m_threadId; }
  std::string GetThreadName() const { return m_name; }
  void SetThreadName(const std::string& name) { m_name = name; }
  void SetThreadName(const char* pszName) { m_name = pszName ? pszName : ""; }

  bool IsRunning() const { return m_running.load(); }

 protected:
  // The thread entry: runs Run() and returns 0.
  static DWORD WINAPI StaticThreadFunc(LPVOID pArg);

  HANDLE m_hThread = nullptr;
  Runnable* m_pRunnable = nullptr;
  unsigned m_threadId = 0;
  std::string m_name;
  std::atomic<bool> m_running{false};
};

}  // namespace shareThread

// Labels a thread for debuggers and system tools ("ThreadRecvData").
void SetThreadName(DWORD dwThreadID, const char* pszThreadName);
