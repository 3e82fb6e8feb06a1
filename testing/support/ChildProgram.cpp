#include "ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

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
  m_started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  if (!m_started) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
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
