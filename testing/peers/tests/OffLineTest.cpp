// A server taken off the line and brought back: in a peer, and the quote
// server of qterm-servers through its start switch and its signals.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProgram.h"
#include "EchoServer.h"
#include "TempInstall.h"

namespace off_line {
namespace {

namespace fs = std::filesystem;

// A connection to 127.0.0.1:port: its socket, or -errno when it was not taken.
int Connect(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -errno;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    const int e = errno;
    ::close(fd);
    return -e;
  }
  timeval limit{60, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

bool Refused(uint16_t port) {
  const int fd = Connect(port);
  if (fd >= 0) ::close(fd);
  return fd == -ECONNREFUSED;
}

// Whether the other side closed the connection (its end read, or a reset) within the socket's limit.
bool ClosedByTheServer(int fd) {
  char b[256];
  ssize_t r;
  while ((r = ::recv(fd, b, sizeof b, 0)) > 0) {
  }
  return r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

std::string Echoed(int fd, const std::string& text) {
  if (::send(fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) return "";
  std::string got(text.size(), '\0');
  size_t n = 0;
  while (n < got.size()) {
    const ssize_t r = ::recv(fd, got.data() + n, got.size() - n, 0);
    if (r <= 0) break;
    n += static_cast<size_t>(r);
  }
  return got.substr(0, n);
}

TEST(OffLine, APeerOffTheLineRefusesConnectionsOnItsPortAndServesThereAgainOnceBack) {
  peers::EchoServer echo;
  ASSERT_TRUE(echo.Start());
  const uint16_t port = echo.Port();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int open = Connect(port);
    ASSERT_GE(open, 0);
    ASSERT_EQ(Echoed(open, "before"), "before");
    ASSERT_TRUE(echo.SetOffLine(true));
    EXPECT_TRUE(echo.OffLine());
    EXPECT_TRUE(ClosedByTheServer(open));
    ::close(open);
    EXPECT_TRUE(Refused(port));
    EXPECT_TRUE(Refused(port));
    ASSERT_TRUE(echo.SetOffLine(false));
    EXPECT_FALSE(echo.OffLine());
    EXPECT_EQ(echo.Port(), port);
    const int again = Connect(port);
    ASSERT_GE(again, 0) << -again;
    EXPECT_EQ(Echoed(again, "after"), "after");
    ::close(again);
  }
}

// The process whose command line holds the text (0: none).
int ProcessWith(const std::string& text) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string cmd = qtest::ReadFile(e.path() / "cmdline");
    if (cmd.find(text) != std::string::npos && cmd.find("qterm-servers") != std::string::npos)
      return std::atoi(e.path().filename().c_str());
  }
  return 0;
}

TEST(QtermServers, TheQuoteServerStartsOffTheLineWhenAskedAndFollowsItsSignals) {
  qtest::TempDir dir;
  const fs::path addresses = dir.path() / "servers.txt";
  // at the tests' pinned moment: nothing here needs the machine's clock
  qtest::ChildProgram servers({(qtest::ProgramDir() / "qterm-servers").string(), "--step-ms", "0", "--day",
                               "2024-03-04", "--at", "10:00", "--layout", "small", "--addresses", addresses.string()},
                              {"QTERM_QUOTE_SERVER_DOWN=1"}, dir.path() / "servers.log");
  ASSERT_TRUE(servers.Started());
  ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return fs::exists(addresses); }, 60000)) << servers.Log();
  uint16_t quote = 0, news = 0;
  std::ifstream in(addresses);
  for (std::string line; std::getline(in, line);) {
    const auto port = [&] { return static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1))); };
    if (line.rfind("quote=", 0) == 0) quote = port();
    if (line.rfind("news=", 0) == 0) news = port();
  }
  ASSERT_TRUE(quote && news) << qtest::ReadFile(addresses);
  const int pid = ProcessWith(addresses.string());
  ASSERT_GT(pid, 0);

  // named but refusing from the start; the other servers take connections
  EXPECT_TRUE(Refused(quote));
  const int other = Connect(news);
  EXPECT_GE(other, 0) << -other;
  if (other >= 0) ::close(other);
  // back on its port
  ASSERT_EQ(::kill(pid, SIGRTMIN + 1), 0);
  int open = -1;
  ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return (open = Connect(quote)) >= 0; }, 60000)) << servers.Log();
  // off the line again: the connection closed, new ones refused
  ASSERT_EQ(::kill(pid, SIGRTMIN), 0);
  EXPECT_TRUE(ClosedByTheServer(open));
  ::close(open);
  EXPECT_TRUE(peers::LoopbackServer::WaitFor([&] { return Refused(quote); }, 60000));
  EXPECT_EQ(servers.Terminate(), 0) << servers.Log();
}

}  // namespace
}  // namespace off_line
