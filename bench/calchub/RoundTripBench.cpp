// A request's round trip through the data centre: a view on the UI thread asks
// for one merch's realtime price; the request is batched, committed on the
// loop's next turn, packed and sent by the quote engine to the loopback quote
// server, whose answer is decoded, carried back to the UI thread, merged into
// the merch and told to the listener; the UI thread waits in its message loop
// all the while. Beside it the same request's bytes written and the answer
// read on a plain blocking socket to the same server (the baseline).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CalchubHarness.h"
#include "MmiReqQuote.h"
#include "QuotePacket.h"
#include "QuoteRequest.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "ViewDataListner.h"

namespace {

// A fresh folder as the program folder while a benchmark runs.
struct Folder {
  Folder() { std::filesystem::current_path(dir.path()); }
  ~Folder() { std::filesystem::current_path(previous); }
  qtest::TempDir dir;
  std::filesystem::path previous = std::filesystem::current_path();
};

class CPriceAnswers : public CViewDataListner {
 public:
  long answers = 0;
  void OnRealtimePriceGroup(long, long, const CArray<CMerch*, CMerch*>&) override { ++answers; }
};

void AskPriceOf(const peers::SimMerch& m, CMmiReqRealtimePrice& r) {
  r.m_iMarketId = m.market;
  r.m_StrMerchCode = qtstr::FromUtf8(m.code);
}

void BM_CenterRequestRoundTrip(benchmark::State& state) {
  Folder folder;
  peers::QuoteServer server;
  if (!server.Start()) return state.SkipWithError("no quote server");
  {
    calchubtest::CCalchubHarness harness;
    calchubtest::CFrameStandIn frame(harness.Center());
    if (!calchubtest::LogInToQuoteServers(harness.Center(), {&server}, frame))
      return state.SkipWithError("no log-in");
    CAbsCenterManager& c = harness.Center();
    CPriceAnswers answers;
    c.AddViewDataListner(&answers);
    calchubtest::CCalchubHarness::PumpUntil([] { return false; }, 300);  // the log-in's own traffic settles
    CMmiReqRealtimePrice req;
    AskPriceOf(*server.Market().MerchsOf(0)[0], req);
    MSG msg;
    for (auto _ : state) {
      const long before = answers.answers;
      c.RequestViewData(&req);
      while (answers.answers == before && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    }
    c.RemoveViewDataListner(&answers);
    frame.Clear();
  }
  calchubtest::CCalchubHarness::PumpPending();
}
BENCHMARK(BM_CenterRequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CenterRoundTripBaseline_PlainSocket(benchmark::State& state) {
  peers::QuoteServer server;
  if (!server.Start()) return state.SkipWithError("no quote server");
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(server.Port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return state.SkipWithError("no connection");
  }
  CMmiReqRealtimePrice req;
  AskPriceOf(*server.Market().MerchsOf(0)[0], req);
  std::vector<uint8_t> packet;
  if (!PackRequestBytes(1, &req, 0, packet)) {
    ::close(fd);
    return state.SkipWithError("not packed");
  }
  std::string got;
  char buf[4096];
  for (auto _ : state) {
    if (::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size())) break;
    // one whole answer: the length at offset 4 counts what follows the TLV head
    got.clear();
    size_t want = 0;
    while (want == 0 || got.size() < want) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
      if (want == 0 && got.size() >= 8) {
        uint32_t len = 0;
        for (int i = 3; i >= 0; --i) len = (len << 8) | static_cast<uint8_t>(got[4 + static_cast<size_t>(i)]);
        want = static_cast<size_t>(quote::kTlvSize) + len;
      }
    }
  }
  ::close(fd);
}
BENCHMARK(BM_CenterRoundTripBaseline_PlainSocket)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
