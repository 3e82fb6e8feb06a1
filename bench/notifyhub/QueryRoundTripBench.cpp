// An information query to the loopback message centre and its answer,
// through the message-centre client, beside the same bytes written and the
// answer read on a plain socket to the same centre (the baseline). The
// client's figure stays near the baseline only while a queued request wakes
// its sender; without it each query waits for the next 10 ms receive poll.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "HttpClient.h"
#include "MessageCentrePeer.h"

namespace {

std::atomic<int> g_answers{0};
std::atomic<int> g_connected{0};
void OnData(std::string) { ++g_answers; }
void OnConn(http_client::E_CONN_NOTIFY s) {
  if (s == http_client::CONN_NOTIFY_SUCCESS) ++g_connected;
}
bool Alive() { return true; }

void BM_ClientQueryRoundTrip(benchmark::State& state) {
  peers::MessageCentrePeer peer;
  if (!peer.Start()) return state.SkipWithError("no centre");
  http_client::CHttpClient::SetNetworkAliveProbe(&Alive);
  http_client::CHttpClient client;
  client.SetCallHttpData(&OnData);
  client.SetCallHttpConn(&OnConn);
  client.Construct();
  client.SetTokenAndUserID("tok-bench", "007");
  g_connected = 0;
  client.ConnectServer(u"127.0.0.1", peer.Port());
  if (!peers::LoopbackServer::WaitFor([] { return g_connected > 0; })) return state.SkipWithError("no connection");
  for (auto _ : state) {
    const int before = g_answers;
    client.QueryInfoContent("007", "42");
    while (g_answers == before) {
    }
  }
  client.DisConnect();
  http_client::CHttpClient::SetNetworkAliveProbe(nullptr);
}
BENCHMARK(BM_ClientQueryRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainSocketQueryRoundTripBaseline(benchmark::State& state) {
  peers::MessageCentrePeer peer;
  if (!peer.Start()) return state.SkipWithError("no centre");
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(peer.Port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return state.SkipWithError("no connection");
  }
  const std::string body =
      "{\"cmd\":{\"fc\":\"005\",\"infoid\":\"42\",\"md\":\"07\",\"token\":\"tok-bench\",\"userid\":\"007\"},\"en\":0}";
  const std::string packet =
      "POST/HTTP/1.1\r\nConnection: keep-alive\r\nContent-type: application/x-www-form-urlencoded\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  char buf[4096];
  for (auto _ : state) {
    if (::send(fd, packet.data(), packet.size(), 0) != static_cast<ssize_t>(packet.size())) break;
    // the answer's head and body: read until a whole message has come
    std::string got;
    size_t want = std::string::npos;
    while (want == std::string::npos || got.size() < want) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
      const size_t end = got.find("\r\n\r\n"), len = got.find("Content-Length:");
      if (end != std::string::npos && len != std::string::npos) want = end + 4 + std::stoul(got.substr(len + 15));
    }
  }
  ::close(fd);
}
BENCHMARK(BM_PlainSocketQueryRoundTripBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
