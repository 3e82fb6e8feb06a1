#include "Process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program runs in its folder with its arguments, and sees none of our
// descriptors but the standard ones.
TEST(ProcessSpawn, RunsInItsFolderWithItsArgumentsAndInheritsNoDescriptor) {
  char pattern[] = "/tmp/qt-spawn-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const int inherited = ::open("/dev/null", O_RDONLY);  // not close-on-exec
  ASSERT_GT(inherited, 2);
  const std::string script = "pwd > out.txt; echo \"$1|$2\" >> out.txt; ls /proc/$$/fd > fds.txt; echo done > end.txt";
  EXPECT_EQ(qtbase::SpawnDetached("/bin/sh", {"-c", script, "sh", "one two", "3"}, dir.string()), 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(dir / "end.txt") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(dir / "end.txt"));
  EXPECT_EQ(ReadAll(dir / "out.txt"), dir.string() + "\none two|3\n");
  std::istringstream fds(ReadAll(dir / "fds.txt"));
  for (std::string fd; fds >> fd;) EXPECT_NE(fd, std::to_string(inherited)) << "our descriptor reached the program";
  ::close(inherited);
  EXPECT_NE(qtbase::SpawnDetached("/nonexistent/program", {}, ""), 0);
  std::filesystem::remove_all(dir);
}

// A secret goes to the program's standard input, not its command line; only
// a program we started can be ended through its id.
TEST(ProcessSpawn, InputGoesThroughAPipeAndOnlyOurChildCanBeEnded) {
  char pattern[] = "/tmp/qt-spawn-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  int pid = 0;
  const std::string script = "read secret; echo \"$secret\" > in.txt; echo \"$*\" > args.txt; echo x > end.txt; exec sleep 600";
  ASSERT_EQ(qtbase::SpawnWithInput("/bin/sh", {"-c", script, "sh", "/account a"}, dir.string(), "s3cr3t\n", &pid), 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(dir / "end.txt") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadAll(dir / "in.txt"), "s3cr3t\n");
  EXPECT_EQ(ReadAll(dir / "args.txt").find("s3cr3t"), std::string::npos);
  EXPECT_TRUE(qtbase::IsSpawnedRunning(pid));
  EXPECT_FALSE(qtbase::EndSpawned(::getpid()));  // not a child of ours
  EXPECT_FALSE(qtbase::EndSpawned(1));
  EXPECT_TRUE(qtbase::EndSpawned(pid));
  while (qtbase::IsSpawnedRunning(pid) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(qtbase::IsSpawnedRunning(pid));
  EXPECT_FALSE(qtbase::EndSpawned(pid));  // gone: its id is no longer ours to end
  std::filesystem::remove_all(dir);
}

}  // namespace
