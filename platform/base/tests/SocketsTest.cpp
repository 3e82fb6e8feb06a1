/*
 * Checks that the Winsock-style calls give Winsock's results on top of POSIX sockets: its error
 * codes, its rules for select and its counted fd_set. Connections stay on the loopback address,
 * with Listener and Loopback supplying the two ends. Errors are read with WSAGetLastError before
 * another socket call can replace them.
 */
#include <fcntl.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "Sockets.h"

namespace {

// Binding to port 0 lets the system pick a free port, which getsockname then reads back; the port
// is handed out in host byte order. The caller closes the socket.
SOCKET Listener(int* port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  a.sin_port = 0;
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(listen(s, 4), 0);
  int len = sizeof a;
  EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
  *port = ntohs(a.sin_port);
  return s;
}

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  a.sin_port = htons(static_cast<u_short>(port));
  return a;
}

SOCKET NonBlocking() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  u_long on = 1;
  EXPECT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  return s;
}

}  // namespace

TEST(Sockets, RefusedNonBlockingConnectIsReportedAsWinsockDoes) {
  WSADATA wsa;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
  int port = 0;
  SOCKET l = Listener(&port);
  closesocket(l);  // nobody listens on that port now

  SOCKET s = NonBlocking();
  sockaddr_in a = Loopback(port);
  // A loopback connect may be refused at once or only after it was reported as pending; both are
  // accepted.
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
    fd_set w, e;
    FD_ZERO(&w);
    FD_ZERO(&e);
    FD_SET(s, &w);
    FD_SET(s, &e);
    timeval tv{5, 0};
    // The first argument of select is ignored by Winsock, hence 0. The count is 1 because the
    // failed connect appears in the error set alone, where POSIX would mark it writable.
    EXPECT_EQ(select(0, nullptr, &w, &e, &tv), 1);
    EXPECT_FALSE(FD_ISSET(s, &w));  // a failed connect is not writable
    EXPECT_TRUE(FD_ISSET(s, &e));
    int err = 0, len = sizeof err;
    EXPECT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len), 0);
    EXPECT_EQ(err, WSAECONNREFUSED);
  } else {
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);  // refused at once
  }
  EXPECT_EQ(closesocket(s), 0);
  EXPECT_EQ(WSACleanup(), 0);
}

TEST(Sockets, ConnectReceiveAndClosedPeer) {
  int port = 0;
  SOCKET l = Listener(&port);
  SOCKET c = NonBlocking();
  sockaddr_in a = Loopback(port);
  int r = connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // A pending connect is complete once the socket is writable; an immediate success needs no wait.
  if (r == SOCKET_ERROR) {
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    fd_set w;
    FD_ZERO(&w);
    FD_SET(c, &w);
    timeval tv{5, 0};
    ASSERT_EQ(select(0, nullptr, &w, nullptr, &tv), 1);
  }
  SOCKET peer = accept(l, nullptr, nullptr);
  ASSERT_NE(peer, INVALID_SOCKET);

  char buf[16];
  // No data yet must be an error and not 0, since 0 would mean that the peer has closed.
  EXPECT_EQ(recv(c, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(send(peer, "hello", 5, 0), 5);
  fd_set rs;
  FD_ZERO(&rs);
  FD_SET(c, &rs);
  timeval tv{5, 0};
  ASSERT_EQ(select(0, &rs, nullptr, nullptr, &tv), 1);
  u_long avail = 0;
  EXPECT_EQ(ioctlsocket(c, FIONREAD, &avail), 0);
  EXPECT_EQ(avail, 5u);
  EXPECT_EQ(recv(c, buf, sizeof buf, 0), 5);

  // nothing readable: a short select times out and empties the set
  FD_SET(c, &rs);
  timeval shortWait{0, 1000};
  EXPECT_EQ(select(0, &rs, nullptr, nullptr, &shortWait), 0);
  EXPECT_EQ(rs.fd_count, 0u);

  // the peer goes: sending must fail, never kill the process with SIGPIPE
  closesocket(peer);
  int failures = 0;
  // The first sends may still succeed, because the peer's reset takes a moment to arrive. The loop
  // stops at the first failure, or after 50 tries about 2 ms apart.
  for (int i = 0; i < 50 && failures == 0; ++i) {
    if (send(c, "x", 1, 0) == SOCKET_ERROR) ++failures;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  closesocket(c);
  closesocket(l);
}

// A bit-array fd_set ends at FD_SETSIZE, so a descriptor of 1500 or more only works if the set
// stores descriptor values and select does not depend on the system's set.
TEST(Sockets, SelectWorksAboveTheBsdSetSize) {
  rlimit lim;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &lim), 0);
  if (lim.rlim_max < 1600) GTEST_SKIP() << "descriptor limit too low";
  // Only the soft limit is raised, which needs no privilege as long as it stays within the hard
  // one.
  if (lim.rlim_cur < 1600) {
    lim.rlim_cur = 1600;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lim), 0);
  }
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // F_DUPFD returns the lowest free descriptor from 1500 up; it refers to the same socket as
  // pair[0].
  int high = fcntl(pair[0], F_DUPFD, 1500);
  ASSERT_GE(high, 1500);
  fd_set rs;
  FD_ZERO(&rs);
  FD_SET(high, &rs);
  timeval tv{0, 0};
  EXPECT_EQ(select(0, &rs, nullptr, nullptr, &tv), 0);
  ASSERT_EQ(send(static_cast<SOCKET>(pair[1]), "z", 1, 0), 1);
  // The select that timed out emptied the set, so the descriptor has to be added again.
  FD_SET(high, &rs);
  tv = {5, 0};
  EXPECT_EQ(select(0, &rs, nullptr, nullptr, &tv), 1);
  EXPECT_TRUE(FD_ISSET(high, &rs));
  close(high);
  close(pair[0]);
  close(pair[1]);
}

TEST(Sockets, WinsockSetsAndErrors) {
  fd_set s;
  FD_ZERO(&s);
  // The numbers need not be open sockets here, as only the set is tested. The last five additions
  // find it full.
  for (SOCKET i = 0; i < FD_SETSIZE + 5; ++i) FD_SET(i + 3, &s);
  EXPECT_EQ(s.fd_count, static_cast<u_int>(FD_SETSIZE));  // full sets ignore more
  FD_SET(3, &s);
  EXPECT_EQ(s.fd_count, static_cast<u_int>(FD_SETSIZE));
  FD_CLR(4, &s);
  EXPECT_FALSE(FD_ISSET(4, &s));
  EXPECT_TRUE(FD_ISSET(5, &s));

  fd_set empty;
  FD_ZERO(&empty);
  timeval tv{0, 0};
  errno = EINVAL;  // an error set by hand is not answered after a later failure with the same errno
  WSASetLastError(WSAETIMEDOUT);
  // POSIX would treat a select without descriptors as a plain sleep; Winsock rejects it.
  EXPECT_EQ(select(0, &empty, nullptr, nullptr, &tv), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  WSASetLastError(WSAETIMEDOUT);
  EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);

  hostent* h = gethostbyname("127.0.0.1");  // a dotted address resolves to itself
  ASSERT_NE(h, nullptr);
  in_addr addr;
  std::memcpy(&addr, h->h_addr_list[0], sizeof addr);
  EXPECT_STREQ(inet_ntoa(addr), "127.0.0.1");

  SOCKET t = socket(AF_INET, SOCK_STREAM, 0);
  // Winsock takes this timeout as milliseconds in a DWORD, POSIX as a timeval, so 1500 must
  // survive the conversion to 1 s and 500000 µs and back.
  DWORD ms = 1500;
  EXPECT_EQ(setsockopt(t, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms), 0);
  DWORD back = 0;
  int len = sizeof back;
  EXPECT_EQ(getsockopt(t, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&back), &len), 0);
  EXPECT_EQ(back, 1500u);
  closesocket(t);
}
