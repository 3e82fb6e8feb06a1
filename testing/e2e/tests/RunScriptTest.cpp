// scripts/run as a user runs it without a display: the loopback servers and
// quoteterm offscreen for 20 s, pictures of the window with the live quote
// report, and nothing left behind.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// The report's area of a picture of the default page: below the menu and
// tool bars, the upper half of the window.
struct T_Area {
  int top, bottom, left, right;
};
T_Area ReportArea(const qtest::RgbaImage& image) { return {60, image.height * 45 / 100, 10, image.width - 30}; }

// Pixels drawn in the rising and falling colours (red and green figures).
int FigurePixels(const qtest::RgbaImage& image) {
  const T_Area a = ReportArea(image);
  int n = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) {
      const uint8_t* p = image.At(x, y);
      const bool red = p[0] > 170 && p[1] < 110 && p[2] < 110;
      const bool green = p[1] > 150 && p[0] < 110 && p[2] < 140;
      n += red || green;
    }
  return n;
}

int ChangedPixels(const qtest::RgbaImage& a, const qtest::RgbaImage& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  const T_Area r = ReportArea(a);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
  return n;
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

  // its quote report opened a tab of the simulated market with rows
  const size_t opened = trace.find("report: tab ");
  ASSERT_NE(opened, std::string::npos) << trace;
  const size_t with = trace.find(" opened with ", opened);
  ASSERT_NE(with, std::string::npos) << trace;
  EXPECT_GT(std::atoi(trace.c_str() + with + 13), 10) << trace.substr(opened, 80);

  // the last picture shows the main window with the report's figures, and
  // they changed since the picture before
  const std::vector<fs::path> pictures = Pictures(shots);
  ASSERT_GE(pictures.size(), 3u) << output << trace;
  qtest::RgbaImage before, last;
  ASSERT_TRUE(qtest::ReadPng(pictures[pictures.size() - 2], &before));
  ASSERT_TRUE(qtest::ReadPng(pictures.back(), &last));
  EXPECT_GT(last.height, 200);
  EXPECT_GT(FigurePixels(before), 500) << pictures[pictures.size() - 2];
  EXPECT_GT(FigurePixels(last), 500) << pictures.back();
  EXPECT_GT(ChangedPixels(before, last), 200) << pictures[pictures.size() - 2] << " " << pictures.back();

  // everything it started has gone: no program of the installation, no server port open
  EXPECT_TRUE(ProcessesIn(home).empty());
  const std::vector<int> ports = ServerPorts(qtest::ReadFile(home / "config/loopback_servers.txt"));
  ASSERT_EQ(ports.size(), 5u);  // quote, news, message centre, sign-on, trade
  for (int port : ports) EXPECT_FALSE(Listening(port)) << port;
}

}  // namespace
