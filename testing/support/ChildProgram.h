// A program started by a test: extra environment over the test's own, its
// output into a file, ended (and reaped) with the object. It leads a process
// group of its own, which its own children join (a script's servers, a
// terminal that starts itself anew): ending the object ends the group, and a
// guard process in the group ends it too when the test program dies first
// (a crash, an abort, a kill), so nothing it started outlives the test.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qtest {

class ChildProgram {
 public:
  enum class Output { Stderr, StdoutAndStderr };

  // args[0] is the program's path. Each "NAME=value" of extraEnv replaces the
  // test's own NAME; the test's variables starting with dropPrefix (when not
  // empty) are left out.
  ChildProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const std::filesystem::path& log, Output output = Output::Stderr, const std::string& dropPrefix = "");
  ~ChildProgram();  // kills its process group (it and what it started)
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool Started() const { return m_started; }
  // Its process (-1 when it never started).
  pid_t Pid() const { return m_pid; }
  std::string Log() const;
  // Polls the log (generously) for a text; false when it never came, also
  // when the program ended without writing it.
  bool WaitForLog(const std::string& text);
  // Whether it has ended (it is reaped then).
  bool Exited();
  // Waits for its end: the exit status, -1 when a signal ended it, -2 when it never started.
  int Wait();
  // Asks it to end with SIGTERM, again every half second (as a user would when
  // a window was not up yet): the exit status, -1 on a signal, -2 when it is
  // still running after a minute.
  int Terminate();

 private:
  int Status() const;
  void StartGuard();

  std::filesystem::path m_log;
  pid_t m_pid = -1;
  pid_t m_group = -1;
  // the guard: its process, and the pipe's end whose closing (with the test) wakes it
  pid_t m_guard = -1;
  int m_guardPipe = -1;
  bool m_started = false;
  int m_status = 0;
};

}  // namespace qtest
