#include "NewsManager.h"

#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "NewsCommnunication.h"
#include "NewsServerPeer.h"

using peers::LoopbackServer;
using peers::NewsServerPeer;

namespace {

// The host's side: records events and takes every node as it is announced.
struct Host : CAbsCNewsManagerNotify {
  CAbsNewsManager* engine = nullptr;
  std::mutex m;
  std::vector<std::unique_ptr<CMmiNewsRespNode>> nodes;
  std::atomic<int> connected{0}, disconnected{0};
  void OnNewsResponse() override {
    std::lock_guard<std::mutex> g(m);
    while (CMmiNewsRespNode* n = engine->PopNewsResponse()) nodes.emplace_back(n);
  }
  void OnNewsServerConnected(long) override { ++connected; }
  void OnNewsServerDisconnected(long) override { ++disconnected; }
  size_t Count() {
    std::lock_guard<std::mutex> g(m);
    return nodes.size();
  }
  template <class T>
  T* At(size_t i) {
    std::lock_guard<std::mutex> g(m);
    return i < nodes.size() ? dynamic_cast<T*>(nodes[i]->m_pNewsResponse) : nullptr;
  }
};

_ServerInfo Entry(const char16_t* addr, int port) {
  _ServerInfo e;
  for (int i = 0; addr[i] && i < 63; ++i) e.wszAddr[i] = addr[i];
  e.iPort = port;
  return e;
}

class NewsEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.Start());
    host.engine = &engine;
    engine.SetNewsNotify(&host);
  }
  void TearDown() override { qtclock::Reset(); }
  void Configure(std::initializer_list<int> ports) {
    CArray<_ServerInfo, _ServerInfo&> list;
    for (int p : ports) {
      _ServerInfo e = Entry(u"127.0.0.1", p);
      list.Add(e);
    }
    engine.InitNewsService(CProxyInfo(), list, u"a", u"b");
  }
  void StartAndWait(int expected = 1) {
    engine.StartNewsService(0);
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.connected >= expected; }));
  }
  bool RequestTitles(long serverId = -1, int count = 3) {
    CMmiNewsReqTitleList req;
    req.m_iCount = count;
    return engine.RequestNewsData(&req, serverId);
  }

  NewsServerPeer peer;
  Host host;
  CNewsManager engine;
};

TEST_F(NewsEngineTest, TitleListRoundTrip) {
  Configure({peer.Port()});
  StartAndWait();
  ASSERT_TRUE(RequestTitles(-1, 5));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == 1; }));
  auto* t = host.At<CMmiNewsRespTitleList>(0);
  ASSERT_NE(nullptr, t);
  EXPECT_TRUE(t->m_StrContent == CString(peer.TitleList(3, 0, 5).c_str()));
  EXPECT_EQ(1, host.nodes[0]->m_iServerId);
  ASSERT_EQ(1, peer.RequestCount(51));
  EXPECT_EQ(uint32_t(host.nodes[0]->m_iSerial), peer.Requests()[0].serial);
  EXPECT_EQ(1, host.nodes[0]->m_iSerial);  // the first request of an engine
  EXPECT_EQ(nullptr, engine.PopNewsResponse());
}

TEST_F(NewsEngineTest, ServerIdsMinusOneAndOneGoToTheFirstServer) {
  NewsServerPeer second;
  ASSERT_TRUE(second.Start());
  Configure({peer.Port(), second.Port()});
  StartAndWait(2);
  EXPECT_TRUE(RequestTitles(-1));
  EXPECT_TRUE(RequestTitles(1));
  EXPECT_FALSE(RequestTitles(2));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.RequestCount(51) == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(0, second.RequestCount(51));
  CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
  engine.GetNewsCommunicationList(list);
  ASSERT_EQ(2, list.GetSize());
  long connected = 0, port = 0;
  unsigned long seconds = 0;
  CString addr;
  list[1]->GetNewsServerSummary(connected, addr, port, seconds);
  EXPECT_EQ(1, connected);
  EXPECT_EQ(second.Port(), port);
  EXPECT_TRUE(addr == u"127.0.0.1");
}

TEST_F(NewsEngineTest, StartFirstOnlyConnectsOnlyTheFirst) {
  NewsServerPeer second;
  ASSERT_TRUE(second.Start());
  Configure({peer.Port(), second.Port()});
  engine.StartNewsService(1);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.connected == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(0, second.Accepted());
}

TEST_F(NewsEngineTest, RequestWhileDownIsRefused) {
  Configure({peer.Port()});
  EXPECT_FALSE(RequestTitles());  // not started
  StartAndWait();
  EXPECT_TRUE(RequestTitles());
  engine.StopNewsService();
  EXPECT_FALSE(RequestTitles());
  CArray<_ServerInfo, _ServerInfo&> empty;
  engine.InitNewsService(CProxyInfo(), empty, u"", u"");  // an empty list changes nothing
  CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
  engine.GetNewsCommunicationList(list);
  EXPECT_EQ(1, list.GetSize());
}

TEST_F(NewsEngineTest, ErrorAnswersReachTheHostHeartbeatAnswersDoNot) {
  peer.SetErrorAnswers(true);
  Configure({peer.Port()});
  StartAndWait();
  CMmiNewsReqHeart heart;
  ASSERT_TRUE(engine.RequestNewsData(&heart, -1));
  ASSERT_TRUE(RequestTitles());
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(1u, host.Count());
  EXPECT_EQ(1, peer.RequestCount(1));
  auto* e = host.At<CMmiNewsRespErrMsg>(0);
  ASSERT_NE(nullptr, e);
  EXPECT_NE(-1, e->m_StrErrMsg.Find(CString(peers::U16("服务器忙").c_str())));
}

TEST_F(NewsEngineTest, HeartbeatAfterTwentyIdleSeconds) {
  Configure({peer.Port()});
  StartAndWait();
  engine.OnTimerHeart();  // never sent anything: idle
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.RequestCount(1) == 1; }));
  qtclock::Advance(19000);
  engine.OnTimerHeart();  // 19 s: not yet
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(1, peer.RequestCount(1));
  qtclock::Advance(2000);
  engine.OnTimerHeart();
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.RequestCount(1) >= 2; }));
  int sent = peer.RequestCount(1);
  engine.OnTimerHeart();  // just sent: not idle
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(sent, peer.RequestCount(1));
  EXPECT_EQ(0u, host.Count());  // heartbeat answers are never queued
}

TEST_F(NewsEngineTest, CoalescedAndSplitPacketsAreEachDeliveredOnce) {
  peer.SetCoalesce(3);
  Configure({peer.Port()});
  StartAndWait();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(RequestTitles(-1, 2 + i));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == 3; }));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i + 1, host.nodes[i]->m_iSerial);
  peer.SetCoalesce(0);
  peer.SetSplit(7, 3);
  ASSERT_TRUE(RequestTitles(-1, 10));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == 4; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(4u, host.Count());
  EXPECT_NE(nullptr, host.At<CMmiNewsRespTitleList>(3));
}

TEST_F(NewsEngineTest, PushedTitlesArrive) {
  peer.SetEncoding(NewsServerPeer::kZlib);
  Configure({peer.Port()});
  StartAndWait();
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.OpenConnections() == 1; }));
  peer.PushTitle(77, u"Breaking");
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == 1; }));
  auto* p = host.At<CMmiNewsPushNewsTitle>(0);
  ASSERT_NE(nullptr, p);
  EXPECT_NE(-1, p->m_StrContent.Find(u"Breaking"));
}

TEST_F(NewsEngineTest, GarbageDisconnectsAndTheFlagReconnects) {
  engine.ExchangeNewsFlag(1);
  peer.SetGarbage(true);
  Configure({peer.Port()});
  StartAndWait();
  ASSERT_TRUE(RequestTitles());
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.disconnected >= 1; }));
  peer.SetGarbage(false);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.connected >= 2; }));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return RequestTitles(); }));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == 1; }));
  EXPECT_EQ(1, engine.ExchangeNewsFlag(0));
}

TEST_F(NewsEngineTest, KilledMidAnswerLosesNoLaterAnswer) {
  engine.ExchangeNewsFlag(1);
  Configure({peer.Port()});
  StartAndWait();
  peer.CloseAfterBytes(30);  // the next answer breaks off after 30 bytes
  ASSERT_TRUE(RequestTitles(-1, 20));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.disconnected >= 1 && host.connected >= 2; }));
  EXPECT_EQ(0u, host.Count());  // the broken answer is not delivered
  const int later = 5;
  int accepted = 0;
  for (int i = 0; i < later; ++i) {
    if (LoopbackServer::WaitFor([&] { return RequestTitles(-1, 1 + i); })) ++accepted;
  }
  EXPECT_EQ(later, accepted);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == size_t(later); }));
  for (int i = 0; i < later; ++i) EXPECT_NE(nullptr, host.At<CMmiNewsRespTitleList>(i));
}

TEST_F(NewsEngineTest, UnresolvableServerIsRetriedWhileTheFlagIsSet) {
  CArray<_ServerInfo, _ServerInfo&> list;
  _ServerInfo e = Entry(u"no-such-news.invalid", 80);
  list.Add(e);
  engine.InitNewsService(CProxyInfo(), list, u"", u"");
  engine.ExchangeNewsFlag(1);
  engine.StartNewsService(0);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.disconnected >= 3; }));
  engine.ExchangeNewsFlag(0);
  const int atClear = host.disconnected;
  // only the attempt already under way may still end (its name lookup can take long on a loaded machine)
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(host.disconnected.load(), atClear + 1);
}

TEST_F(NewsEngineTest, ServerStateCountsBytes) {
  Configure({peer.Port()});
  CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
  engine.GetNewsCommunicationList(list);
  T_NewsServerState s;
  list[0]->GetNewsServerState(s);
  EXPECT_EQ(0, s.m_bConnected);
  EXPECT_EQ(0, s.m_iBytesSent);
  EXPECT_EQ(peer.Port(), s.m_iPort);
  EXPECT_EQ(1, s.m_iServerState);
  StartAndWait();
  ASSERT_TRUE(RequestTitles());
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return host.Count() == 1; }));
  list[0]->GetNewsServerState(s);
  EXPECT_EQ(1, s.m_bConnected);
  EXPECT_GT(s.m_iBytesSent, 22);
  EXPECT_GT(s.m_iBytesRecv, 22);
  EXPECT_EQ(-1, s.m_iScore);
}

TEST(TidingsPlugin, FactoryGivesIndependentEngines) {
  // the plug-in lies beside the test program
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string path = std::string(self);
  path = path.substr(0, path.rfind('/')) + "/tidings.so";
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, lib) << dlerror();
  void* symbol = dlsym(lib, "GetTidingsObj");
  ASSERT_NE(nullptr, symbol);
  PFN_GetTidingsObj factory = nullptr;
  std::memcpy(&factory, &symbol, sizeof factory);
  CAbsNewsManager* a = factory();
  CAbsNewsManager* b = factory();
  ASSERT_NE(nullptr, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(nullptr, a->PopNewsResponse());
  EXPECT_EQ(0, a->ExchangeNewsFlag(1));
  EXPECT_EQ(0, b->ExchangeNewsFlag(0));  // flags are separate
  a->SetNewsNotify(nullptr);
  a->Release();
  b->Release();
  dlclose(lib);
}

}  // namespace
