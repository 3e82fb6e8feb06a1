// scripts/run as a user runs it without a display: the loopback servers and
// quoteterm offscreen for 20 s, pictures of the window, and nothing left behind.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "GoldenImage.h"
#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Runs a program with extra environment, its output into a file; returns the exit status (-1 on a signal).
int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& log) {
  qtest::ChildProgram program(args, extraEnv, log, qtest::ChildProgram::Output::StdoutAndStderr);
  return program.Wait();
}

// "name=127.0.0.1:port" lines of the run's server list.
std::vector<int> ServerPorts(const std::string& text) {
  std::vector<int> ports;
  size_t at = 0;
  while ((at = text.find("127.0.0.1:", at)) != std::string::npos) {
    at += 10;
    ports.push_back(std::atoi(text.c_str() + at));
  }
  return ports;
}

bool Listening(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Processes whose program lies in the folder.
std::vector<std::string> ProcessesIn(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    std::error_code ec2;
    const fs::path exe = fs::read_symlink(e.path() / "exe", ec2);
    if (!ec2 && exe.string().rfind(folder.string(), 0) == 0) found.push_back(e.path().filename().string());
  }
  return found;
}

std::vector<fs::path> Pictures(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".png" && e.path().filename().string().rfind("shot-", 0) == 0)
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RunScript, RunsTheTerminalAgainstTheLoopbackServersAndLeavesNothing) {
  qtest::TempDir dir;
  const fs::path home = dir / "home", shots = dir / "shots", log = dir / "run.log";
  const fs::path build = qtest::ProgramDir().parent_path();
  const int status = RunProgram({"/bin/bash", (qtest::SourceDir() / "scripts/run").string(), "--for", "20", "--shots",
                                 shots.string(), "--home", home.string(), "--step-ms", "300"},
                                {"QTERM_NO_BUILD=1", "QTERM_BUILD_DIR=" + build.string(), "QTERM_SHOT_SECONDS=4",
                                 "QTERM_TRACE=1", "DISPLAY=", "WAYLAND_DISPLAY="},
                                log);
  const std::string output = qtest::ReadFile(log), trace = qtest::ReadFile(home / "quoteterm.log");
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("servers: quote 127.0.0.1:"), std::string::npos) << output;

  // logged in as the demo guest, synchronised, the main frame up
  EXPECT_NE(trace.find("main frame shown"), std::string::npos) << trace;

  // the user's default page opened in it
  EXPECT_NE(trace.find("session pages: \"行情\" opened"), std::string::npos) << trace;

  // the last picture shows the main window
  const std::vector<fs::path> pictures = Pictures(shots);
  ASSERT_GE(pictures.size(), 2u) << output << trace;
  qtest::RgbaImage last;
  ASSERT_TRUE(qtest::ReadPng(pictures.back(), &last));
  EXPECT_GT(last.height, 200);

  // everything it started has gone: no program of the installation, no server port open
  EXPECT_TRUE(ProcessesIn(home).empty());
  const std::vector<int> ports = ServerPorts(qtest::ReadFile(home / "config/loopback_servers.txt"));
  ASSERT_EQ(ports.size(), 4u);  // quote, news, message centre, sign-on
  for (int port : ports) EXPECT_FALSE(Listening(port)) << port;
}

}  // namespace
