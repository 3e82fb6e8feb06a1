// The export dispatch service: a pool of two workers that hand posted jobs to
// their processors; a message-only window through which a worker has a call
// run on the UI thread; and the module that starts and stops them with the
// formula export calculator.
//
// Thread contract (CExportDispatcher): Start, Stop, AddProcessor and
// RemoveProcessor on the owner's (UI) thread; PostJob on any thread; the
// workers call OnDispatchJob(true, job) with no lock held. m_lockProcessors
// guards the processor list and the running-job table, m_lockJobs the job
// list; a worker taking a job holds m_lockJobs, then m_lockProcessors (the
// only nesting), so a job is either queued or marked running. RemoveProcessor returns only when no
// job of that processor runs on a worker (other than the caller's own), and
// hands back the processor's jobs still queued with run = false, so a
// processor may be destroyed right after it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "AfxWin.h"

struct T_DispatchJob {
  int32_t kind = 0;
  int32_t done = 0;
  void* data = nullptr;  // owned by the job
  int32_t reserved = 0;
};

class iExportMT2DispatchThreadProcessor {
 public:
  // run: true on a worker; false when the job is handed back unrun. The
  // processor frees the job in both cases.
  virtual void OnDispatchJob(bool bRun, T_DispatchJob* pJob) = 0;

 protected:
  ~iExportMT2DispatchThreadProcessor() = default;
};

class iExportDispatchThread2MTProcessor {
 public:
  virtual LRESULT ProcessInMainThread(LPARAM lParam) = 0;

 protected:
  ~iExportDispatchThread2MTProcessor() = default;
};

class CExportDispatcher {
 public:
  static constexpr int kWorkers = 2;
  static constexpr LONG kMaxJobs = 10000;
  static constexpr DWORD kWaitMs = 100;

  static CExportDispatcher& Instance();
  CExportDispatcher();
  ~CExportDispatcher();

  bool Start();
  void Stop();
  bool IsRunning() const { return !m_aThreads.empty(); }
  void AddProcessor(iExportMT2DispatchThreadProcessor* pProcessor);
  void RemoveProcessor(iExportMT2DispatchThreadProcessor* pProcessor);
  void RemoveAllProcessors();
  bool PostJob(iExportMT2DispatchThreadProcessor* pProcessor, T_DispatchJob* pJob);
  size_t GetPendingCount();

 private:
  using Pair = std::pair<iExportMT2DispatchThreadProcessor*, T_DispatchJob*>;
  bool PushJob(const Pair& job);
  bool PopJob(Pair& job);
  bool DispatchJob(const Pair& job, bool bRun);
  void RunTakenJob(const Pair& job);
  static unsigned WorkerProc(CExportDispatcher* pThis);

  std::atomic<bool> m_bStop{false};
  std::vector<std::thread> m_aThreads;

  std::mutex m_lockProcessors;
  std::condition_variable m_cvIdle;
  std::vector<iExportMT2DispatchThreadProcessor*> m_aProcessors;
  std::multimap<iExportMT2DispatchThreadProcessor*, std::thread::id> m_mapRunning;

  std::mutex m_lockJobs;
  std::deque<Pair> m_aJobs;
  std::atomic<HANDLE> m_hSemaphore{nullptr};
};

// A hidden window on the UI thread: message 0x500 runs a callback there.
class CExportMainThreadWnd : public CWnd {
  DECLARE_DYNAMIC(CExportMainThreadWnd)

 public:
  static constexpr UINT kMsgCallInMainThread = WM_USER + 0x100;

  static CExportMainThreadWnd& Instance();
  ~CExportMainThreadWnd() override;

  bool CreateMsgWnd();
  void DestroyMsgWnd();
  // Blocks the calling worker until the UI thread ran the callback; true when
  // it answered non-zero.
  bool CallInMainThread(iExportDispatchThread2MTProcessor* pCallback, LPARAM lParam);
  // The handler of 0x500: 1 for a null callback, else the callback's answer.
  static LRESULT HandleCall(WPARAM wParam, LPARAM lParam);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CExportModule {
 public:
  // The formula export calculator's start and stop, installed by its library.
  static void SetCalculator(std::function<bool()> start, std::function<void()> stop);

  static CExportModule& Instance();
  ~CExportModule();

  bool Start();
  void Stop();
  bool IsStarted() const { return m_bStarted; }

 private:
  bool m_bStarted = false;
};
