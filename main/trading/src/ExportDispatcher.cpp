/*
 * Runs queued jobs on a small pool of worker threads, gives other threads a way to call into the
 * window's thread, and starts and stops both together with a pluggable calculator. PostJob queues
 * a processor and job pair, PopJob takes it and marks it running, and RunTakenJob calls
 * OnDispatchJob and clears the mark. The semaphore wakes the workers, m_lockJobs guards the queue,
 * and m_lockProcessors guards the registered processors and the running marks. Where both locks
 * are needed, m_lockJobs is taken first. CExportModule brings up the window, the dispatcher and
 * the calculator in that order.
 */
#include "ExportDispatcher.h"

#include <algorithm>

#include "Sync.h"

// ---- CExportDispatcher ----

CExportDispatcher& CExportDispatcher::Instance() {
  static CExportDispatcher s_dispatcher;
  return s_dispatcher;
}

CExportDispatcher::CExportDispatcher() = default;

CExportDispatcher::~CExportDispatcher() { Stop(); }

// Does nothing while threads from an earlier Start exist. The semaphore begins at 0 because the
// count stands for queued jobs, and its ceiling kMaxJobs also limits the queue.
bool CExportDispatcher::Start() {
  if (!m_aThreads.empty()) return true;
  m_bStop = false;
  m_hSemaphore = ::CreateSemaphoreW(nullptr, 0, kMaxJobs, nullptr);
  for (int i = 0; i < kWorkers; ++i) {
    try {
      m_aThreads.emplace_back(&CExportDispatcher::WorkerProc, this);
    } catch (const std::system_error&) {
      // a worker that cannot start leaves the pool smaller
    }
  }
  return true;
}

// The order matters: the flag goes up first, then one release per thread wakes sleeping workers,
// and only after the joins is the handle closed. A worker that misses the release still sees the
// flag once its wait of kWaitMs ends.
void CExportDispatcher::Stop() {
  m_bStop = true;
  if (!m_aThreads.empty()) {
    if (HANDLE s = m_hSemaphore.load()) ::ReleaseSemaphore(s, static_cast<LONG>(m_aThreads.size()), nullptr);
    for (std::thread& t : m_aThreads)
      if (t.joinable()) t.join();
    m_aThreads.clear();
  }
  if (HANDLE s = m_hSemaphore.exchange(nullptr)) ::CloseHandle(s);
  // Jobs left over are moved out under the lock and handed back after it is released, with bRun
  // false so that their processor can free them without doing the work.
  std::deque<Pair> pending;
  {
    std::lock_guard<std::mutex> hold(m_lockJobs);
    pending.swap(m_aJobs);
  }
  for (const Pair& p : pending) DispatchJob(p, false);
}

void CExportDispatcher::AddProcessor(iExportMT2DispatchThreadProcessor* pProcessor) {
  if (!pProcessor) return;
  std::lock_guard<std::mutex> hold(m_lockProcessors);
  if (std::find(m_aProcessors.begin(), m_aProcessors.end(), pProcessor) == m_aProcessors.end())
    m_aProcessors.push_back(pProcessor);
}

// When this returns, no other thread is still inside OnDispatchJob for the processor, so its owner
// may go on to tear it down. The two locks are taken one after the other, never nested, which
// keeps clear of the order used in PopJob.
void CExportDispatcher::RemoveProcessor(iExportMT2DispatchThreadProcessor* pProcessor) {
  const std::thread::id self = std::this_thread::get_id();
  // its queued jobs come out first: a worker that takes one before this finds
  // the processor still registered and is waited for below
  std::vector<Pair> mine;
  {
    std::lock_guard<std::mutex> hold(m_lockJobs);
    for (auto it = m_aJobs.begin(); it != m_aJobs.end();) {
      if (it->first == pProcessor) {
        mine.push_back(*it);
        it = m_aJobs.erase(it);
      } else {
        ++it;
      }
    }
  }
  {
    std::unique_lock<std::mutex> hold(m_lockProcessors);
    auto it = std::find(m_aProcessors.begin(), m_aProcessors.end(), pProcessor);
    if (it != m_aProcessors.end()) m_aProcessors.erase(it);
    // wait for the processor's jobs running on other threads
    m_cvIdle.wait(hold, [&] {
      // Marks of the calling thread are ignored, otherwise a processor removing itself from within
      // its own job would wait for itself. With marks for this thread and one other, the wait ends
      // when the other is erased; with no marks it ends at once.
      auto range = m_mapRunning.equal_range(pProcessor);
      return std::all_of(range.first, range.second, [&](const auto& e) { return e.second == self; });
    });
  }
  // they go back to it unrun, oldest first
  for (const Pair& p : mine) p.first->OnDispatchJob(false, p.second);
}

void CExportDispatcher::RemoveAllProcessors() {
  // Works on a copy because RemoveProcessor takes m_lockProcessors itself and changes the list
  // being walked.
  std::vector<iExportMT2DispatchThreadProcessor*> all;
  {
    std::lock_guard<std::mutex> hold(m_lockProcessors);
    all = m_aProcessors;
  }
  for (auto* p : all) RemoveProcessor(p);
}

// False means the job was not queued and still belongs to the caller, who must free it.
bool CExportDispatcher::PostJob(iExportMT2DispatchThreadProcessor* pProcessor, T_DispatchJob* pJob) {
  if (m_bStop) return false;
  return PushJob(Pair(pProcessor, pJob));
}

bool CExportDispatcher::PushJob(const Pair& job) {
  std::lock_guard<std::mutex> hold(m_lockJobs);
  HANDLE s = m_hSemaphore.load();
  if (!s) return false;
  // The count is raised before the job is stored, but a worker woken by it needs m_lockJobs and so
  // cannot look at the queue until the push is done. A failed release leaves the queue unchanged.
  if (!::ReleaseSemaphore(s, 1, nullptr)) return false;  // past kMaxJobs
  m_aJobs.push_back(job);
  return true;
}

// Returns false on a timeout as well as when there is nothing to run, so the caller simply loops.
// On true the job carries a running mark, and RunTakenJob must follow to clear it.
bool CExportDispatcher::PopJob(Pair& job) {
  HANDLE s = m_hSemaphore.load();
  if (!s || ::WaitForSingleObject(s, kWaitMs) != WAIT_OBJECT_0) return false;
  std::lock_guard<std::mutex> hold(m_lockJobs);
  // A wake-up need not have a job behind it: Stop releases the semaphore without queuing, and
  // RemoveProcessor takes jobs out without lowering the count.
  if (m_aJobs.empty()) return false;
  job = m_aJobs.front();
  m_aJobs.pop_front();
  // taken and marked running in one step, so a removal either finds the job
  // queued or waits for it
  std::lock_guard<std::mutex> holdProcessors(m_lockProcessors);
  if (!job.first || std::find(m_aProcessors.begin(), m_aProcessors.end(), job.first) == m_aProcessors.end()) {
    job = Pair();
    return false;
  }
  m_mapRunning.emplace(job.first, std::this_thread::get_id());
  return true;
}

void CExportDispatcher::RunTakenJob(const Pair& job) {
  job.first->OnDispatchJob(true, job.second);
  {
    std::lock_guard<std::mutex> hold(m_lockProcessors);
    auto range = m_mapRunning.equal_range(job.first);
    // Several workers may run jobs of one processor at once, so just the one mark of this thread
    // is erased.
    for (auto it = range.first; it != range.second; ++it)
      if (it->second == std::this_thread::get_id()) {
        m_mapRunning.erase(it);
        break;
      }
  }
  m_cvIdle.notify_all();
}

size_t CExportDispatcher::GetPendingCount() {
  std::lock_guard<std::mutex> hold(m_lockJobs);
  return m_aJobs.size();
}

// Runs the job on the calling thread, under the same kind of mark as a worker's job so that
// RemoveProcessor waits for it too. The saved iterator stays valid while other threads add or
// erase their marks.
bool CExportDispatcher::DispatchJob(const Pair& job, bool bRun) {
  if (!job.first) return false;
  const std::thread::id self = std::this_thread::get_id();
  std::multimap<iExportMT2DispatchThreadProcessor*, std::thread::id>::iterator mark;
  {
    std::lock_guard<std::mutex> hold(m_lockProcessors);
    if (std::find(m_aProcessors.begin(), m_aProcessors.end(), job.first) == m_aProcessors.end()) return false;
    mark = m_mapRunning.emplace(job.first, self);
  }
  job.first->OnDispatchJob(bRun, job.second);
  {
    std::lock_guard<std::mutex> hold(m_lockProcessors);
    m_mapRunning.erase(mark);
  }
  m_cvIdle.notify_all();
  return true;
}

unsigned CExportDispatcher::WorkerProc(CExportDispatcher* pThis) {
  while (!pThis->m_bStop) {
    Pair job;
    if (pThis->PopJob(job)) pThis->RunTakenJob(job);
  }
  return 0;
}

// ---- CExportMainThreadWnd ----

IMPLEMENT_DYNAMIC(CExportMainThreadWnd, CWnd)

CExportMainThreadWnd& CExportMainThreadWnd::Instance() {
  static CExportMainThreadWnd s_wnd;
  return s_wnd;
}

CExportMainThreadWnd::~CExportMainThreadWnd() { DestroyMsgWnd(); }

bool CExportMainThreadWnd::CreateMsgWnd() {
  if (::IsWindow(m_hWnd)) return true;
  // a hidden pop-up: the layer's message-only windows carry no class-library object
  return CreateEx(0, AfxRegisterWndClass(0), u"CExportMainThreadWnd", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr) != FALSE;
}

void CExportMainThreadWnd::DestroyMsgWnd() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

bool CExportMainThreadWnd::CallInMainThread(iExportDispatchThread2MTProcessor* pCallback, LPARAM lParam) {
  if (!pCallback || !::IsWindow(m_hWnd)) return false;
  // SendMessageW blocks until the thread that created the window has handled the message, so the
  // callback has finished when this returns. Its result becomes the return value, with 0 read as
  // false.
  return ::SendMessageW(m_hWnd, kMsgCallInMainThread, reinterpret_cast<WPARAM>(pCallback), lParam) != 0;
}

LRESULT CExportMainThreadWnd::HandleCall(WPARAM wParam, LPARAM lParam) {
  auto* callback = reinterpret_cast<iExportDispatchThread2MTProcessor*>(wParam);
  return callback ? callback->ProcessInMainThread(lParam) : 1;
}

LRESULT CExportMainThreadWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgCallInMainThread) return HandleCall(wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CExportModule ----

namespace {

// A static inside a function is built on first use, so SetCalculator can be called from another
// file's static initialiser, whatever order those run in.
std::function<bool()>& CalcStart() {
  static std::function<bool()> f;
  return f;
}

std::function<void()>& CalcStop() {
  static std::function<void()> f;
  return f;
}

}  // namespace

void CExportModule::SetCalculator(std::function<bool()> start, std::function<void()> stop) {
  CalcStart() = std::move(start);
  CalcStop() = std::move(stop);
}

CExportModule& CExportModule::Instance() {
  static CExportModule s_module;
  return s_module;
}

CExportModule::~CExportModule() { Stop(); }

bool CExportModule::Start() {
  Stop();
  const bool wnd = CExportMainThreadWnd::Instance().CreateMsgWnd();
  // Each step is tried only if the one before succeeded. If the calculator refuses, wnd and disp
  // are true and calc is false, so the window and the dispatcher are taken down again.
  const bool disp = wnd && CExportDispatcher::Instance().Start();
  // until the calculator's library installs it, there is nothing to start
  const bool calc = disp && (!CalcStart() || CalcStart()());
  m_bStarted = wnd && disp && calc;
  if (!m_bStarted) {
    if (wnd) CExportMainThreadWnd::Instance().DestroyMsgWnd();
    if (disp) CExportDispatcher::Instance().Stop();
    if (calc && CalcStop()) CalcStop()();
  }
  return m_bStarted;
}

void CExportModule::Stop() {
  if (!m_bStarted) return;
  // The dispatcher stops while the calculator is still registered as a processor, since
  // DispatchJob hands leftover jobs back only to registered ones.
  CExportDispatcher::Instance().Stop();
  CExportMainThreadWnd::Instance().DestroyMsgWnd();
  if (CalcStop()) CalcStop()();
  m_bStarted = false;
}
