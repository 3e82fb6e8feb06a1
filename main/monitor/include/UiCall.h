// Hand-overs between the calculators' workers and the UI thread, where the
// market tree and the data centre live.
//
// Thread contract: made and destroyed on the UI thread (its message-only
// window belongs to it). Run and Post may be called from any thread. A job
// whose caller gave up waiting never runs; a job that started is waited for.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "WinDef.h"

class CUiCall {
 public:
  CUiCall();
  ~CUiCall();
  CUiCall(const CUiCall&) = delete;
  CUiCall& operator=(const CUiCall&) = delete;

  // Runs fn on the UI thread (at once when called there) and waits at most
  // timeoutMs (on the layer's clock); false when it did not run.
  bool Run(const std::function<void()>& fn, DWORD timeoutMs);
  // Queues fn for the UI thread; dropped when the hop goes first.
  void Post(std::function<void()> fn);
  HWND Handle() const { return m_hWnd; }

 private:
  struct T_Job {
    std::mutex lock;
    bool bCancelled = false;
    const std::function<void()>* pFn = nullptr;
  };
  static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
  void RunJob(LPARAM lId);
  void DrainPosted();

  HWND m_hWnd = nullptr;
  DWORD m_dwThread = 0;
  std::mutex m_lock;  // guards the two tables below
  std::map<LPARAM, std::shared_ptr<T_Job>> m_jobs;
  LPARAM m_lNextId = 1;
  std::vector<std::function<void()>> m_posted;
};

// Waits for a thread while answering the messages sent to this thread (a
// worker's synchronous question cannot dead-lock the wait); true once ended.
bool WaitThreadAnswering(HANDLE hThread, DWORD dwTimeoutMs = 0xFFFFFFFF);
