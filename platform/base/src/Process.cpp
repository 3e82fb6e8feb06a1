#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace qtbase {

namespace {

// The argument vector of a spawn: pointers into all, which keeps the strings, and a null.
std::vector<char*> ArgvOf(std::vector<std::string>& all) {
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// The child closes the descriptors above 2 it would otherwise inherit (those not close-on-exec).
void CloseInheritedIn(posix_spawn_file_actions_t* actions) {
  // the descriptors are listed first: the listing's own descriptor is gone when they are looked at
  std::error_code ec;
  std::vector<int> fds;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::atoi(e.path().filename().c_str());
    if (fd > 2) fds.push_back(fd);
  }
  for (int fd : fds) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags != -1 && !(flags & FD_CLOEXEC)) posix_spawn_file_actions_addclose(actions, fd);
  }
}

}  // namespace

int SpawnDetached(const std::string& exe, const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = ArgvOf(all);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  CloseInheritedIn(&actions);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc;
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return 0;
}

namespace {
std::mutex g_childLock;
std::set<int>& Children() {
  static std::set<int> s;
  return s;
}
}  // namespace

int SpawnWithInput(const std::string& exe, const std::vector<std::string>& args, const std::string& folder,
                   const std::string& input, int* pPid) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = ArgvOf(all);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  CloseInheritedIn(&actions);
  pid_t pid = 0;
  std::lock_guard<std::mutex> g(g_childLock);
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return rc;
  }
  // the secret goes through the pipe, and the pipe is closed behind it
  const ::sighandler_t old = std::signal(SIGPIPE, SIG_IGN);
  for (size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(fds[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  std::signal(SIGPIPE, old);
  ::close(fds[1]);
  Children().insert(pid);
  if (pPid) *pPid = pid;
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::lock_guard<std::mutex> g(g_childLock);
    Children().erase(pid);
  }).detach();
  return 0;
}

bool EndSpawned(int pid) {
  std::lock_guard<std::mutex> g(g_childLock);
  // only a child not yet collected: its id cannot have gone to another process
  if (!Children().count(pid)) return false;
  return ::kill(pid, SIGTERM) == 0;
}

bool IsSpawnedRunning(int pid) {
  std::lock_guard<std::mutex> g(g_childLock);
  return Children().count(pid) != 0;
}

}  // namespace qtbase
