#include "ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <thread>

#include "TempInstall.h"

extern char** environ;

namespace qtest {

namespace {

constexpr int kPolls = 1200;  // of 50 ms: a minute
constexpr auto kPoll = std::chrono::milliseconds(50);

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                           const std::filesystem::path& log, Output output, const std::string& dropPrefix)
    : m_log(log) {
  if (args.empty()) return;
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!dropPrefix.empty() && entry.compare(0, dropPrefix.size(), dropPrefix) == 0) continue;
    bool replaced = false;
    for (const std::string& x : extraEnv) replaced |= NameOf(entry) == NameOf(x);
    if (!replaced) env.push_back(entry);
  }
  std::vector<char*> envp, argv;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output == Output::StdoutAndStderr) {
    posix_spawn_file_actions_addopen(&actions, 1, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // a process group of its own, led by it
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  m_started = posix_spawn(&m_pid, argv[0], &actions, &attr, argv.data(), envp.data()) == 0;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (!m_started) {
    m_pid = -1;
    return;
  }
  m_group = m_pid;
  StartGuard();
}

// The guard: a fork of the test that only waits on a pipe whose other end
// the test holds; the pipe's end (the test's, however it ended) kills the
// group. Being in the group, it also keeps the group's number taken until
// the group is killed, so the kill never reaches another program's group.
void ChildProgram::StartGuard() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t group = m_group;
  const pid_t guard = ::fork();
  if (guard == 0) {
    // (only calls that are safe after a fork of a program with threads)
    ::setpgid(0, group);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) ::sigaction(sig, &ignore, nullptr);
    // none of the test's files stays open in it (its output, its listening sockets)
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0)
      for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
    ::dup2(fds[0], 3);
    ::close_range(4, ~0U, 0);
    char c;
    while (::read(3, &c, 1) < 0 && errno == EINTR) {
    }
    ::kill(-group, SIGKILL);
    ::_exit(0);
  }
  ::close(fds[0]);
  if (guard < 0) {
    ::close(fds[1]);
    return;
  }
  ::setpgid(guard, group);  // (as the guard does: in the group once this returns)
  m_guard = guard;
  m_guardPipe = fds[1];
}

ChildProgram::~ChildProgram() {
  // it, what it started, and the guard
  if (m_guard > 0) {
    ::kill(-m_group, SIGKILL);
  } else if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
  }
  if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
  if (m_guard > 0) ::waitpid(m_guard, nullptr, 0);
  if (m_guardPipe >= 0) ::close(m_guardPipe);
}

std::string ChildProgram::Log() const { return ReadFile(m_log); }

bool ChildProgram::WaitForLog(const std::string& text) {
  for (int i = 0; i < kPolls; ++i) {
    if (Log().find(text) != std::string::npos) return true;
    if (Exited()) return Log().find(text) != std::string::npos;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

bool ChildProgram::Exited() {
  if (m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_pid = -1;
  return m_pid < 0;
}

int ChildProgram::Status() const {
  if (!m_started) return -2;
  return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

int ChildProgram::Wait() {
  if (m_pid > 0 && ::waitpid(m_pid, &m_status, 0) == m_pid) m_pid = -1;
  return Status();
}

int ChildProgram::Terminate() {
  for (int i = 0; i < kPolls; ++i) {
    if (Exited()) return Status();
    if (i % 10 == 0) ::kill(m_pid, SIGTERM);
    std::this_thread::sleep_for(kPoll);
  }
  return Exited() ? Status() : -2;
}

}  // namespace qtest
