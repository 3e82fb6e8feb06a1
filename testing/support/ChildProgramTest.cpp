// What a test starts ends with it: a child program and what it started
// (here a shell and its background sleep) are gone once the program holding
// them ends, whether it ends its objects or dies without a word.
#include "ChildProgram.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "TempInstall.h"
#include "TestWaits.h"

namespace fs = std::filesystem;

namespace {

enum class E_End { Destroyed, Exits, Aborts, Killed };

bool Until(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Whether the process runs that command line (arguments joined by spaces).
bool Runs(pid_t pid, const std::string& command) {
  std::string line = qtest::ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : line)
    if (c == '\0') c = ' ';
  return line == command + " ";
}

// Processes of the group that have not ended (an ended one waits for the
// system's first process to reap it).
int LiveMembers(pid_t group) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string stat = qtest::ReadFile(e.path() / "stat");
    // "pid (command) state ppid pgrp ...": the command may hold spaces and parentheses
    const size_t close = stat.rfind(')');
    char state = 0;
    int ppid = 0, pgrp = 0;
    if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &ppid, &pgrp) == 3 &&
        pgrp == group && state != 'Z')
      ++n;
  }
  return n;
}

// The holder: a process of this program that starts the child program, waits
// until the child's own child runs, then ends as `end` says.
pid_t StartHolder(E_End end, const fs::path& dir, const std::string& sleep) {
  const pid_t holder = ::fork();
  if (holder != 0) return holder;
  const fs::path pids = dir / "pids";
  auto* child = new qtest::ChildProgram(
      {"/bin/sh", "-c", sleep + " & echo $$ $! > '" + pids.string() + ".new'; mv '" + pids.string() + ".new' '" +
                            pids.string() + "'; wait"},
      {}, dir / "child.log");
  if (!child->Started() || !Until([&] { return fs::exists(pids); })) ::_exit(2);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  switch (end) {
    case E_End::Destroyed:
      delete child;
      ::_exit(0);
    case E_End::Exits:
      ::_exit(0);
    case E_End::Aborts:
      std::abort();
    case E_End::Killed:
      ::raise(SIGKILL);
  }
  ::_exit(3);
}

TEST(ChildProgram, WhatItStartedEndsWithTheProgramThatHoldsIt) {
  const struct {
    E_End end;
    const char* how;
  } cases[] = {
      {E_End::Destroyed, "its object ended"},
      {E_End::Exits, "the holder exits without ending it"},
      {E_End::Aborts, "the holder aborts"},
      {E_End::Killed, "the holder is killed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    qtest::TempDir dir;
    // a command line of this case alone, so no other process is taken for it
    const std::string sleep = "sleep 3600." + std::to_string(::getpid()) + std::to_string(static_cast<int>(c.end));
    const pid_t holder = StartHolder(c.end, dir.path(), sleep);
    ASSERT_GT(holder, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) >= 2) << "the child program did not start";
    int shell = 0, grandchild = 0;
    ASSERT_EQ(std::sscanf(qtest::ReadFile(dir / "pids").c_str(), "%d %d", &shell, &grandchild), 2);
    EXPECT_TRUE(Until([&] { return !Runs(grandchild, sleep); })) << "its child still runs";
    EXPECT_TRUE(Until([&] { return LiveMembers(shell) == 0; })) << "its process group still runs";
  }
}

}  // namespace
