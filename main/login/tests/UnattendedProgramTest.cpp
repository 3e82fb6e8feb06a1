// The real quoteterm program logs in by itself as the remembered guest
// against a loopback sign-on service and quote server: the files a start
// script writes, and nothing else.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "HttpServicePeer.h"
#include "QuoteServer.h"
#include "TempInstall.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

TEST(UnattendedProgram, TheRememberedGuestReachesTheMainFrame) {
  peers::HttpServicePeer signon;
  peers::QuoteServer quotes;
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  qtest::TempDir root;
  const fs::path dir = root / "inst";
  fs::create_directories(dir);
  fs::copy_file(qtest::ProgramDir() / "quoteterm", dir / "quoteterm");
  for (const char* plugin : {"tidings.so", "signongate.so"})
    fs::create_symlink(qtest::ProgramDir() / plugin, dir / plugin);
  ASSERT_TRUE(qtest::WriteFile(dir / "config/sys_config.xml",
                               "<XMLDATA><APP appname=\"Ironbark\"/>"
                               "<CustomCfg defuser=\"guest.demo\" defpwd=\"made-at-start-1\" xmlfileUpdate=\"0\"/>"
                               "</XMLDATA>"));
  ASSERT_TRUE(qtest::WriteFile(dir / "config/server_info.xml",
                               "<XMLDATA><QuoteInfo><Server ServerName=\"Loopback\" ServerIp=\"" + signon.BaseUrl() +
                                   "\" ServerPort=\"" + std::to_string(quotes.Port()) + "\"/></QuoteInfo></XMLDATA>"));
  ASSERT_TRUE(
      qtest::WriteFile(dir / "config/user_info.xml",
                       "<XMLDATA><UserInfo><User UserName=\"guest.demo\" UserPwd=\"made-at-start-1\" "
                       "bSave=\"1\" bLastUser=\"1\" ServerIndex=\"0\" bAutoLogin=\"1\"/></UserInfo></XMLDATA>"));
  ASSERT_TRUE(
      qtest::WriteFile(dir / "offlinedata/market_tree.xml",
                       "<XMLDATA><Market id=\"0\" cn=\"Testmark\"><Merch code=\"600001\" name=\"Plumtree Mills\"/>"
                       "</Market></XMLDATA>"));
  const fs::path log = dir / "stderr.txt";
  const std::string exe = (dir / "quoteterm").string();
  std::vector<std::string> env = {"QTERM_TRACE=1", "QTERM_REGISTRY_FILE=" + (dir / "registry.store").string(),
                                  "QTERM_PROTECT_KEY_FILE=" + (dir / "home/protect.key").string()};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "QTERM_", 6) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  bool shown = false;
  int status = 0;
  for (int i = 0; i < 1200 && !shown; ++i) {
    shown = qtest::ReadFile(log).find("main frame shown") != std::string::npos;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(shown) << qtest::ReadFile(log);
  EXPECT_EQ(signon.Count("/customer/login"), 1);
  EXPECT_GE(quotes.RequestCount(2), 1);
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 600 && ::waitpid(pid, &status, WNOHANG) != pid; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

}  // namespace
