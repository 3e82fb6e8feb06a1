// The export dispatcher's two workers, its hand-back on stop, a processor's
// removal while its job runs, and the call into the UI thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "ExportDispatcher.h"
#include "TradingTestSupport.h"

namespace {

// A gate that jobs wait at until the test opens it.
class CGate {
 public:
  // The arrival is counted and announced before the thread sleeps, which is what WaitForWaiting
  // relies on. The count does not fall again, so it tells how many threads have come, not how many
  // wait now.
  void Wait() {
    std::unique_lock<std::mutex> l(m_lock);
    ++m_waiting;
    m_cv.notify_all();
    m_cv.wait(l, [&] { return m_open; });
  }
  void Open() {
    std::lock_guard<std::mutex> l(m_lock);
    m_open = true;
    m_cv.notify_all();
  }
  // Gives up after kWait milliseconds and returns false, so a missing job fails the test instead
  // of hanging it.
  bool WaitForWaiting(int n) {
    std::unique_lock<std::mutex> l(m_lock);
    return m_cv.wait_for(l, std::chrono::milliseconds(kWait), [&] { return m_waiting >= n; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_waiting = 0;
  bool m_open = false;
};

// Records every job it is handed: kind, run flag, thread.
class CJobRecorder : public iExportMT2DispatchThreadProcessor {
 public:
  struct T_Seen {
    int kind;
    bool run;
    std::thread::id thread;
  };
  // Owns the job it is handed and deletes it at the end, so jobs that reach a recorder must come
  // from new, as those of Job() do.
  void OnDispatchJob(bool bRun, T_DispatchJob* pJob) override {
    const int now = ++m_running;
    int peak = m_peak.load();
    // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a
    // value at least as high.
    while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {
    }
    // Handed-back jobs skip the gate; otherwise Stop would block on the very thread that hands
    // them back.
    if (bRun && gate) gate->Wait();
    {
      std::lock_guard<std::mutex> l(m_lock);
      seen.push_back({pJob->kind, bRun, std::this_thread::get_id()});
    }
    --m_running;
    delete pJob;
  }
  std::vector<T_Seen> Seen() {
    std::lock_guard<std::mutex> l(m_lock);
    return seen;
  }
  size_t Count() {
    std::lock_guard<std::mutex> l(m_lock);
    return seen.size();
  }
  int Peak() const { return m_peak; }
  // Read by the workers without a lock, so it has to be set before the first job is posted.
  CGate* gate = nullptr;

 private:
  std::mutex m_lock;
  std::vector<T_Seen> seen;
  std::atomic<int> m_running{0}, m_peak{0};
};

T_DispatchJob* Job(int kind) {
  auto* j = new T_DispatchJob;
  j->kind = kind;
  return j;
}

class ExportDispatcherTest : public ::testing::Test {
 protected:
  // The recorders are locals of the test body and are gone by now, so a test must end with no job
  // of theirs outstanding.
  void TearDown() override {
    d.Stop();
    d.RemoveAllProcessors();
  }
  CExportDispatcher d;  // a private instance: nothing shared between tests
};

TEST_F(ExportDispatcherTest, APostBeforeStartIsRefusedAndTheJobStaysThePosters) {
  CJobRecorder p;
  d.AddProcessor(&p);
  // Can live on the stack because a refused post leaves the job with the caller. Were it accepted,
  // the recorder would delete it.
  T_DispatchJob job;
  EXPECT_FALSE(d.PostJob(&p, &job));
  EXPECT_TRUE(d.Start());
  EXPECT_TRUE(d.Start());  // the second starts nothing
  EXPECT_TRUE(d.PostJob(&p, Job(1)));
  ASSERT_TRUE(tradetest::PumpUntil([&] { return p.Count() == 1; }));
  d.Stop();
  EXPECT_FALSE(d.PostJob(&p, &job));  // a stopped dispatcher refuses too
  EXPECT_EQ(p.Count(), 1u);
}

// Two gated jobs occupy both workers, so the three jobs for the other recorder have to stay queued
// until Stop hands them back.
TEST_F(ExportDispatcherTest, StopHandsBackPendingJobsOldestFirstOnTheStoppingThread) {
  CGate gate;
  CJobRecorder busy, waiting;
  busy.gate = &gate;
  d.AddProcessor(&busy);
  d.AddProcessor(&busy);  // held once
  d.AddProcessor(&waiting);
  ASSERT_TRUE(d.Start());
  ASSERT_TRUE(d.PostJob(&busy, Job(100)));
  ASSERT_TRUE(d.PostJob(&busy, Job(101)));
  ASSERT_TRUE(gate.WaitForWaiting(2));  // both workers hold a job
  for (int k : {1, 2, 3}) ASSERT_TRUE(d.PostJob(&waiting, Job(k)));
  EXPECT_EQ(d.GetPendingCount(), 3u);
  // open the gate only once the stop has begun (posts refused from then on)
  std::thread opener([&] {
    // A refused post is the sign that Stop has begun. Opening the gate earlier would free the
    // workers to run jobs 1 to 3. Accepted probes belong to the dispatcher; the refused one is
    // deleted here.
    for (;;) {
      T_DispatchJob* probe = Job(-1);
      if (!d.PostJob(&busy, probe)) {
        delete probe;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    gate.Open();
  });
  d.Stop();
  opener.join();
  const auto seen = waiting.Seen();
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].kind, i + 1);
    EXPECT_FALSE(seen[i].run);
    // The hand-back happens inside Stop on its caller's thread, not on a worker.
    EXPECT_EQ(seen[i].thread, std::this_thread::get_id());
  }
  // the probes posted before the stop went back unrun as well; the two held jobs ran
  int ran = 0;
  // The flag adds 1 for a job that ran and 0 for a probe handed back, so jobs 100 and 101 make 2.
  for (const auto& s : busy.Seen()) ran += s.run;
  EXPECT_EQ(ran, 2);
  // a new start has two fresh workers
  ASSERT_TRUE(d.Start());
  ASSERT_TRUE(d.PostJob(&waiting, Job(4)));
  // Three jobs handed back plus the new one make 4, which puts the new one at index 3.
  ASSERT_TRUE(tradetest::PumpUntil([&] { return waiting.Count() == 4; }));
  EXPECT_TRUE(waiting.Seen()[3].run);
}

TEST_F(ExportDispatcherTest, RemoveProcessorWaitsForItsRunningJobAndHandsBackTheQueuedOnes) {
  CGate gate;
  CJobRecorder p;
  p.gate = &gate;
  d.AddProcessor(&p);
  ASSERT_TRUE(d.Start());
  ASSERT_TRUE(d.PostJob(&p, Job(1)));
  ASSERT_TRUE(d.PostJob(&p, Job(2)));
  ASSERT_TRUE(gate.WaitForWaiting(2));
  // Both workers are held at the gate, so this job can do nothing but queue.
  ASSERT_TRUE(d.PostJob(&p, Job(3)));
  std::atomic<bool> removed{false};
  std::thread remover([&] {
    d.RemoveProcessor(&p);
    removed = true;
  });
  // Gives the other thread time to enter RemoveProcessor, which cannot return while two jobs of
  // this processor wait at the gate.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(removed);  // its jobs still run
  gate.Open();
  remover.join();
  EXPECT_TRUE(removed);
  const auto seen = p.Seen();
  ASSERT_EQ(seen.size(), 3u);  // nothing runs on it after the removal
  int unrun = 0;
  for (const auto& s : seen) unrun += !s.run;
  // Jobs 1 and 2 ran; job 3 was still queued and came back unrun.
  EXPECT_EQ(unrun, 1);
  // a job posted for a processor that left goes to nobody
  T_DispatchJob orphan;
  ASSERT_TRUE(d.PostJob(&p, &orphan));
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(p.Count(), 3u);
}

TEST_F(ExportDispatcherTest, TwoWorkersRunEveryJobOnceFromManyPosters) {
  CJobRecorder p;
  d.AddProcessor(&p);
  ASSERT_TRUE(d.Start());
  constexpr int kPosters = 4, kEach = 250;
  std::vector<std::thread> posters;
  for (int t = 0; t < kPosters; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Every job gets its own number: poster 2, for example, posts 500 to 749.
        T_DispatchJob* j = Job(t * kEach + i);
        if (!d.PostJob(&p, j)) delete j;
      }
    });
  for (auto& t : posters) t.join();
  ASSERT_TRUE(tradetest::PumpUntil([&] { return p.Count() == kPosters * kEach; }));
  std::set<int> kinds;
  std::set<std::thread::id> threads;
  for (const auto& s : p.Seen()) {
    kinds.insert(s.kind);
    threads.insert(s.thread);
    EXPECT_TRUE(s.run);
  }
  // 1000 records with 1000 different kinds mean that no job was lost or run twice.
  EXPECT_EQ(kinds.size(), static_cast<size_t>(kPosters * kEach));
  // An upper bound, since one worker may happen to take all the jobs.
  EXPECT_LE(threads.size(), 2u);
  EXPECT_LE(p.Peak(), 2);
}

class CAnswerInUiThread : public iExportDispatchThread2MTProcessor {
 public:
  // Gives its argument back as the result, so the test can choose what the call reports: 7 comes
  // out as true and 0 as false.
  LRESULT ProcessInMainThread(LPARAM lParam) override {
    thread = std::this_thread::get_id();
    return lParam;
  }
  std::thread::id thread;
};

TEST(ExportMainThreadWnd, ACallFromAWorkerRunsOnTheUiThread) {
  EXPECT_EQ(CExportMainThreadWnd::HandleCall(0, 5), 1);
  CExportMainThreadWnd& wnd = CExportMainThreadWnd::Instance();
  CAnswerInUiThread callback;
  EXPECT_FALSE(wnd.CallInMainThread(&callback, 1));  // no window yet
  ASSERT_TRUE(wnd.CreateMsgWnd());
  EXPECT_TRUE(wnd.CreateMsgWnd());
  EXPECT_FALSE(wnd.CallInMainThread(nullptr, 1));
  std::atomic<int> results{-1};
  std::thread worker([&] { results = wnd.CallInMainThread(&callback, 7) ? 1 : 0; });
  // The callback needs this thread, so messages are pumped until the worker has its answer.
  // Joining first would leave both threads waiting for each other. The value -1 stands for no
  // answer yet.
  ASSERT_TRUE(tradetest::PumpUntil([&] { return results.load() != -1; }));
  worker.join();
  EXPECT_EQ(results, 1);
  EXPECT_EQ(callback.thread, std::this_thread::get_id());
  std::atomic<int> zero{-1};
  std::thread worker2([&] { zero = wnd.CallInMainThread(&callback, 0) ? 1 : 0; });
  ASSERT_TRUE(tradetest::PumpUntil([&] { return zero.load() != -1; }));
  worker2.join();
  EXPECT_EQ(zero, 0);
  wnd.DestroyMsgWnd();
  EXPECT_FALSE(wnd.CallInMainThread(&callback, 1));
}

TEST(ExportModule, StartWhileStartedStartsAgainAndAFailedCalculatorLeavesNothingRunning) {
  int starts = 0, stops = 0;
  bool calcOk = true;
  CExportModule::SetCalculator(
      [&] {
        ++starts;
        return calcOk;
      },
      [&] { ++stops; });
  CExportModule& m = CExportModule::Instance();
  EXPECT_TRUE(m.Start());
  EXPECT_TRUE(CExportDispatcher::Instance().IsRunning());
  // The second start stops the calculator once and starts it again, hence two starts and one stop.
  EXPECT_TRUE(m.Start());  // stops everything first
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(stops, 1);
  m.Stop();
  EXPECT_FALSE(m.IsStarted());
  EXPECT_FALSE(CExportDispatcher::Instance().IsRunning());
  EXPECT_FALSE(::IsWindow(CExportMainThreadWnd::Instance().m_hWnd));
  // The installed function captured this variable by reference, so the next start sees the change.
  calcOk = false;
  EXPECT_FALSE(m.Start());
  EXPECT_FALSE(CExportDispatcher::Instance().IsRunning());
  EXPECT_FALSE(::IsWindow(CExportMainThreadWnd::Instance().m_hWnd));
  // The installed functions refer to locals of this test and must be taken out before those go
  // away.
  CExportModule::SetCalculator(nullptr, nullptr);
}

}  // namespace
