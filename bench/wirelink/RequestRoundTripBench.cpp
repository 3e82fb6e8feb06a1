// A 64-byte request and its echo over loopback: through the socket client
// (written into its send stream, with and without waking the sender), beside
// the same exchange on a plain blocking socket (the baseline), one exchange
// right behind another and, as the socket client's case, after the same pause:
// the pause lets the cores go idle, and waking from idle weighs on both.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "SocketClient.h"

namespace {

// Echoes every connection it accepts, one thread per connection.
class EchoServer {
 public:
  EchoServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    std::thread([this] {
      for (;;) {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::thread([c] {
          char buf[4096];
          ssize_t n;
          while ((n = ::recv(c, buf, sizeof buf, 0)) > 0) ::send(c, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
          ::close(c);
        }).detach();
      }
    }).detach();
  }
  int Port() const { return port_; }

 private:
  int fd_;
  int port_;
};

EchoServer& Server() {
  static EchoServer* s = new EchoServer;  // lives as long as the process
  return *s;
}

class QuietNotify : public CSocketNotify {
 public:
  void OnSocketConnected() override {}
  void OnSocketRecvOneOrMore() override {}
  void OnSocketError() override {}
};

constexpr long kRequest = 64;

void BM_SocketClientRoundTrip(benchmark::State& state) {
  const bool wake = state.range(0) != 0;
  QuietNotify notify;
  CSocketClient client(notify);
  client.Construct();
  client.ConnectServer(u"127.0.0.1", Server().Port());
  while (client.GetSocketState() != CSocketClient::ESSConnected) std::this_thread::yield();
  std::vector<signed char> request(kRequest, 7), answer(kRequest);
  // the first exchange also waits for the read/write thread to start
  client.GetSendStream().Write(request.data(), kRequest);
  while (client.GetRecvStream().GetValidDataLength() < kRequest) std::this_thread::yield();
  client.GetRecvStream().Read(kRequest, answer.data());
  for (auto _ : state) {
    // requests come now and then, not right behind an answer: the read/write
    // thread is waiting for bytes when one is queued
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    state.ResumeTiming();
    client.GetSendStream().Write(request.data(), kRequest);
    if (wake) client.WakeSender();
    while (client.GetRecvStream().GetValidDataLength() < kRequest) std::this_thread::yield();
    client.GetRecvStream().Read(kRequest, answer.data());
  }
  client.DisConnect();
}
BENCHMARK(BM_SocketClientRoundTrip)->ArgName("wake")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawSocketRoundTripBaseline(benchmark::State& state) {
  const bool pause = state.range(0) != 0;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(Server().Port()));
  ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  std::vector<char> request(kRequest, 7), answer(kRequest);
  // a blocking socket has no thread to wait for: with no pause, one exchange right behind another
  for (auto _ : state) {
    if (pause) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      state.ResumeTiming();
    }
    ::send(fd, request.data(), kRequest, MSG_NOSIGNAL);
    long got = 0;
    while (got < kRequest) got += ::recv(fd, answer.data() + got, static_cast<size_t>(kRequest - got), 0);
  }
  ::close(fd);
}
BENCHMARK(BM_RawSocketRoundTripBaseline)->ArgName("pause")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
