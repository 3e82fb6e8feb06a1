#include "ShareLock.h"
#include "ShareThread.h"

#include "Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Polls a condition for up to ten real seconds (never asserts a short time).
bool Eventually(const std::function<bool()>& cond) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class Log {
 public:
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> g(m_mu);
    m_items.push_back(s);
  }
  std::vector<std::string> Items() {
    std::lock_guard<std::mutex> g(m_mu);
    return m_items;
  }

 private:
  std::mutex m_mu;
  std::vector<std::string> m_items;
};

TEST(LockRWTest, WaitingWriterGoesBeforeLaterReaders) {
  LockRW lock;
  Log log;
  ASSERT_TRUE(lock.WaitRead());
  ASSERT_TRUE(lock.WaitRead());
  EXPECT_EQ(lock.GetActiveState(), 2);

  std::thread writer([&] {
    lock.WaitWrite();
    log.Add("W");
    lock.EndWrite();
  });
  ASSERT_TRUE(Eventually([&] { return lock.GetWaitingWriters() == 1; }));
  std::thread reader([&] {
    lock.WaitRead();
    log.Add("R3");
    lock.EndRead();
  });
  ASSERT_TRUE(Eventually([&] { return lock.GetWaitingReaders() == 1; }));
  EXPECT_TRUE(log.Items().empty());

  lock.EndRead();
  EXPECT_EQ(lock.GetWaitingWriters(), 1);  // one reader still inside
  lock.EndRead();
  writer.join();
  reader.join();
  EXPECT_EQ(log.Items(), (std::vector<std::string>{"W", "R3"}));
  EXPECT_EQ(lock.GetActiveState(), 0);
}

TEST(LockRWTest, ReadersBehindAWriterEnterTogether) {
  LockRW lock;
  ASSERT_TRUE(lock.WaitWrite());
  std::atomic<int> inside{0};
  std::atomic<bool> release{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i)
    readers.emplace_back([&] {
      lock.WaitRead();
      ++inside;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      lock.EndRead();
    });
  ASSERT_TRUE(Eventually([&] { return lock.GetWaitingReaders() == 3; }));
  lock.EndWrite();
  EXPECT_TRUE(Eventually([&] { return inside == 3; }));  // all three at once
  EXPECT_EQ(lock.GetActiveState(), 3);
  release = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(lock.GetActiveState(), 0);
  lock.lock();
  EXPECT_EQ(lock.GetActiveState(), -1);
  lock.unlock();
}

TEST(LockTest, SingleAndNone) {
  LockSingle single;
  EXPECT_EQ(single.GetOwnThread(), 0u);
  EXPECT_TRUE(single.WaitWrite());
  EXPECT_TRUE(single.WaitRead());  // recursive
  EXPECT_EQ(single.GetOwnThread(), GetCurrentThreadId());
  std::atomic<bool> got{false};
  std::thread other([&] {
    single.lock();
    got = true;
    single.unlock();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(got);
  single.EndRead();
  single.EndWrite();
  other.join();
  EXPECT_TRUE(got);

  LockNone none;
  EXPECT_FALSE(none.WaitWrite());
  EXPECT_FALSE(none.WaitRead());
  none.lock();
  none.unlock();
}

class Counter : public shareThread::Runnable {
 public:
  void Run() override {
    // the id first: a test that sees the run counted reads it
    threadId = GetCurrentThreadId();
    ++runs;
    while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::atomic<int> runs{0};
  std::atomic<bool> hold{false};
  std::atomic<DWORD> threadId{0};
};

TEST(CThreadTest, StartRunJoin) {
  Counter work;
  work.hold = true;
  shareThread::CThread t("worker", &work);
  EXPECT_EQ(t.GetThreadName(), "worker");
  ASSERT_TRUE(t.Start());
  EXPECT_TRUE(t.Start());  // running: nothing new started
  ASSERT_TRUE(Eventually([&] { return work.runs == 1; }));
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(work.threadId.load(), t.GetThreadID());
  work.hold = false;
  t.Join(0);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(work.runs, 1);

  // Started again after it ended.
  ASSERT_TRUE(t.Start());
  t.Join(-5);
  EXPECT_EQ(work.runs, 2);

  shareThread::CThread empty;
  ASSERT_TRUE(empty.Start());
  empty.Join();
  EXPECT_FALSE(empty.IsRunning());
  empty.SetThreadName(static_cast<const char*>(nullptr));
  EXPECT_EQ(empty.GetThreadName(), "");
}

TEST(CThreadTest, SuspendedStartAndTerminate) {
  Counter work;
  shareThread::CThread t(&work);
  ASSERT_TRUE(t.Start(true));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(work.runs, 0);
  EXPECT_TRUE(t.Terminate(3));  // never ran: the system lets it end
  EXPECT_TRUE(t.Start());       // a terminated object is not started again
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(work.runs, 0);

  Counter work2;
  shareThread::CThread t2(&work2);
  ASSERT_TRUE(t2.Start(true));
  t2.Resume();
  t2.Join();
  EXPECT_EQ(work2.runs, 1);
  SetThreadName(t2.GetThreadID(), "ended");
}

}  // namespace
