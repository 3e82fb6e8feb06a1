// The engine against real loopback quote servers.
#include "CommManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "MmiRespSession.h"
#include "TestHost.h"

using peers::QuoteServer;
using wctest::Event;
using wctest::WaitFor;

namespace {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& s : servers) {
      s = std::make_unique<QuoteServer>();
      ASSERT_TRUE(s->Start());
    }
    host.manager = manager.get();
  }
  void TearDown() override {
    manager.reset();
    qtclock::Reset();
  }

  void Configure(int count) {
    CArray<_ServerInfo, _ServerInfo&> list;
    for (int i = 0; i < count; ++i) {
      _ServerInfo e = wctest::Entry(servers[i]->Port());
      list.Add(e);
    }
    manager->InitAllService(list, CProxyInfo(), u"text-a", u"text-b");
  }
  CCommunication* Comm(long id) {
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
    manager->GetCommnunicaionList(list);
    for (CAbsCommunicationShow* c : list) {
      auto* cc = dynamic_cast<CCommunication*>(c);
      if (cc && cc->GetCommunicationId() == id) return cc;
    }
    return nullptr;
  }
  // Connects the first `count` servers and authenticates them.
  void StartAuthed(int count) {
    Configure(count);
    manager->StartAllService(0);
    ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) >= count; }));
    for (int id = 1; id <= count; ++id) ASSERT_EQ(1u, host.Authenticate(id));
    ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespAuth) >= count; }));
  }
  unsigned long Snapshot(long serverId, T_RequestRet& ret, int market = 0) {
    CMmiReqMarketSnapshot r;
    r.m_iMarketId = market;
    return manager->RequestCommData(&r, ret, serverId);
  }

  std::unique_ptr<QuoteServer> servers[3];
  wctest::Host host;
  std::unique_ptr<CCommManager> manager = std::make_unique<CCommManager>(host);
};

TEST_F(EngineTest, FirstSerialIsTwoAndAuthenticationRunsTwoOneZero) {
  servers[0]->SetAuthMode(QuoteServer::AuthMode::Silent);
  Configure(1);
  CCommunication* c = Comm(1);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(EASNotAuthed, c->GetAuthState());
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected, 1) == 1; }));
  CMmiReqAuth auth;
  auth.m_StrUserName = u"tester";
  auth.m_StrUserPwd = u"secret-pw";
  T_RequestRet ret;
  ASSERT_EQ(1u, manager->RequestCommData(&auth, ret, 1));
  EXPECT_EQ(2, ret.m_iSerial);
  EXPECT_EQ(1, ret.m_iServerId);
  EXPECT_EQ(EASAuthing, c->GetAuthState());
  EXPECT_EQ(0u, manager->RequestCommData(&auth, ret, 1));  // a second authentication waits for the first
  EXPECT_EQ(0u, manager->RequestCommData(&auth, ret, -1));  // never to any server
  ASSERT_TRUE(WaitFor([&] { return servers[0]->RequestCount(2) == 1; }));
  EXPECT_EQ(2u, servers[0]->RequestsOf(2)[0].serial);
  // the body: user name and password in their 20-byte fields, 68 bytes in all
  const std::string body = servers[0]->RequestsOf(2)[0].body;
  ASSERT_EQ(68u, body.size());
  EXPECT_EQ("tester", std::string(body.c_str() + 8));
  EXPECT_EQ("secret-pw", std::string(body.c_str() + 28));

  // now the server answers: authenticated
  servers[0]->SetAuthMode(QuoteServer::AuthMode::Accept);
  servers[0]->Push(QuoteServer::Packet(2, 2, 1, peers::QuoteBody().U32(99).Zero(8).Str()));
  ASSERT_TRUE(WaitFor([&] { return c->GetAuthState() == EASAuthed; }));
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::ServiceUp, 0) == 1; }));
  auto* answer = host.Find<CMmiRespAuth>(ECTRespAuth);
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ(99u, answer->m_uiSessionId);
  ASSERT_EQ(1u, Snapshot(-1, ret));
  EXPECT_EQ(3, ret.m_iSerial);
}

TEST_F(EngineTest, ErrorThirtyTakesAuthenticationAwayUntilItIsRenewed) {
  StartAuthed(1);
  CCommunication* c = Comm(1);
  T_RequestRet ret;
  servers[0]->Push(QuoteServer::Packet(300, 77, 1, QuoteServer::ErrorBody(30, "会话过期")));
  ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespError) == 1; }));
  EXPECT_EQ(EASNotAuthed, c->GetAuthState());
  EXPECT_EQ(1, c->IsConnected());
  auto* err = host.Find<CMmiRespError>(ECTRespError);
  EXPECT_EQ(30, err->m_iErrorCode);
  EXPECT_EQ(1, err->m_iReqTag);  // the answering connection
  EXPECT_TRUE(err->m_StrErrorText == u"会话过期");
  EXPECT_EQ(0u, Snapshot(1, ret));
  EXPECT_EQ(0u, Snapshot(-1, ret));
  CMmiReqOnLineCount online;
  EXPECT_EQ(1u, manager->RequestCommData(&online, ret, 1));  // the probes go whatever the state
  ASSERT_EQ(1u, host.Authenticate(1));
  ASSERT_TRUE(WaitFor([&] { return c->GetAuthState() == EASAuthed; }));
  EXPECT_EQ(1u, Snapshot(1, ret));
}

TEST_F(EngineTest, RefusedAuthenticationRequestLeavesTheStateAsItWas) {
  Configure(1);
  CCommunication* c = Comm(1);
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == 1; }));
  // packing fails for a request whose type does not match its class
  CMmiReqAuth broken;
  broken.m_eCommType = ECTReqAuth;
  CMmiReqMarketSnapshot notAuth;
  notAuth.m_eCommType = ECTReqAuth;
  T_RequestRet ret;
  EXPECT_EQ(0u, manager->RequestCommData(&notAuth, ret, 1));
  EXPECT_EQ(EASNotAuthed, c->GetAuthState());
  EXPECT_EQ(1u, manager->RequestCommData(&broken, ret, 1));  // a later authentication is possible
}

TEST_F(EngineTest, HeartbeatsGoOnlyToIdleAuthenticatedConnections) {
  Configure(2);
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == 2; }));
  ASSERT_EQ(1u, host.Authenticate(1));
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetAuthState() == EASAuthed; }));
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetTimeLastSend() != 0; }));
  qtclock::Advance(8000);  // 8 s idle: no heartbeat yet
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(0, servers[0]->RequestCount(1));
  qtclock::Advance(13000);  // 21 s idle: the next tick sends one
  ASSERT_TRUE(WaitFor([&] { return servers[0]->RequestCount(1) >= 1; }));
  const peers::QuoteRequest hb = servers[0]->RequestsOf(1)[0];
  EXPECT_EQ(4u, hb.body.size());
  EXPECT_GT(hb.serial, 2u);  // serials come from the one counter
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(0, servers[1]->RequestCount(1));  // never to a connection that is not authenticated
  // the answers stay in the engine
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(0, host.CountType(ECTRespHeart));
}
}  // namespace
