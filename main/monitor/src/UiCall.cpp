/*
 * Runs functions on the thread that created the object, through a message-only window owned by
 * that thread. Run sends a job and waits for it up to a timeout, while Post queues one and
 * returns. m_lock guards the job map and the queue, and each job has its own lock.
 * WaitThreadAnswering waits for a thread while still answering sent messages, so that thread can
 * finish a Run aimed at the waiter.
 */
#include "UiCall.h"

#include <mutex>
#include <vector>

#include "Clock.h"
#include "KernelObject.h"
#include "MessageCore.h"
#include "Sync.h"
#include "Threads.h"

namespace {
constexpr char16_t kUiCallClass[] = u"QtMonitorUiCall";
constexpr UINT kMsgRunJob = WM_USER + 1;
constexpr UINT kMsgDrain = WM_USER + 2;
}  // namespace

CUiCall::CUiCall() : m_dwThread(GetCurrentThreadId()) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &CUiCall::WndProc;
    wc.lpszClassName = kUiCallClass;
    wc.cbWndExtra = sizeof(void*);
    RegisterClassW(&wc);
  });
  m_hWnd = CreateWindowExW(0, kUiCallClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  SetWindowLongPtrW(m_hWnd, 0, reinterpret_cast<LONG_PTR>(this));
}

CUiCall::~CUiCall() {
  // Cleared first, so messages during destruction go to DefWindowProcW and not to this object.
  SetWindowLongPtrW(m_hWnd, 0, 0);
  DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CUiCall::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CUiCall*>(GetWindowLongPtrW(hWnd, 0));
  if (self && msg == kMsgRunJob) {
    self->RunJob(lParam);
    return 1;
  }
  if (self && msg == kMsgDrain) {
    self->DrainPosted();
    return 0;
  }
  return DefWindowProcW(hWnd, msg, wParam, lParam);
}

bool CUiCall::Run(const std::function<void()>& fn, DWORD timeoutMs) {
  if (GetCurrentThreadId() == m_dwThread) {
    fn();
    return true;
  }
  auto job = std::make_shared<T_Job>();
  job->pFn = &fn;
  LPARAM id = 0;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // The message carries a number, not a pointer, so a late delivery looks up an erased id and
    // finds nothing.
    id = m_lNextId++;
    m_jobs[id] = job;
  }
  DWORD_PTR answer = 0;
  const bool sent = SendMessageTimeoutW(m_hWnd, kMsgRunJob, 0, id, SMTO_ABORTIFHUNG, timeoutMs, &answer) != 0;
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_jobs.erase(id);
  }
  // a late delivery finds the job cancelled; one that started is waited for
  std::lock_guard<std::mutex> g(job->lock);
  // RunJob nulls pFn after the call, so null means it ran. A job that finished only after the send
  // timed out still returns false.
  const bool ran = job->pFn == nullptr;
  job->bCancelled = true;
  return sent && ran;
}

void CUiCall::RunJob(LPARAM lId) {
  std::shared_ptr<T_Job> job;
  {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_jobs.find(lId);
    if (it == m_jobs.end()) return;
    job = it->second;
  }
  // Held during the call, which keeps Run, and with it the caller's function, alive until the job
  // ends.
  std::lock_guard<std::mutex> g(job->lock);
  if (job->bCancelled || !job->pFn) return;
  (*job->pFn)();
  job->pFn = nullptr;
}

void CUiCall::Post(std::function<void()> fn) {
  bool first = false;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Only the post that finds the queue empty sends a message; one drain takes everything queued
    // by then.
    first = m_posted.empty();
    m_posted.push_back(std::move(fn));
  }
  if (first) PostMessageW(m_hWnd, kMsgDrain, 0, 0);
}

void CUiCall::DrainPosted() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Swapped out so the jobs run without the lock and may call Post themselves.
    jobs.swap(m_posted);
  }
  for (auto& f : jobs) f();
}

bool WaitThreadAnswering(HANDLE hThread, DWORD dwTimeoutMs) {
  if (!hThread) return true;
  const uint64_t deadline = qtclock::DeadlineAfter(dwTimeoutMs);
  for (;;) {
    DWORD left = 0xFFFFFFFF;
    if (deadline != UINT64_MAX) {
      const uint64_t now = qtclock::NowMs();
      // A deadline of 5000 at time 4200 leaves 800; a passed one gives 0, not a wrapped number.
      left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    }
    const DWORD r = MsgWaitForMultipleObjects(1, &hThread, FALSE, left, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return true;
    if (r != WAIT_OBJECT_0 + 1) return false;
    MSG msg;
    PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0xFFFF, 0xFFFF, PM_NOREMOVE);  // answers sent messages only
  }
}
