// The engine against real loopback quote servers.
#include "CommManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <thread>

#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "MmiRespSession.h"
#include "ProxyPeer.h"
#include "TestHost.h"
#include "WireLog.h"

using peers::QuoteServer;
using wctest::Event;
using wctest::WaitFor;

namespace {

// Holds three loopback servers, a host that records what the engine reports, and one engine. A
// test configures as many servers as it needs, starts them and then waits on the recorded events,
// because the engine reports from its own threads.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& s : servers) {
      s = std::make_unique<QuoteServer>(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small);
      ASSERT_TRUE(s->Start());
    }
    host.manager = manager.get();
  }
  void TearDown() override {
    // The engine goes first, so the test clock is not set back while it is still in use.
    manager.reset();
    qtclock::Reset();
  }

  // Connection ids follow the order of the list and start at 1, so servers[0] is connection 1
  // throughout these tests.
  void Configure(int count) {
    CArray<_ServerInfo, _ServerInfo&> list;
    for (int i = 0; i < count; ++i) {
      _ServerInfo e = wctest::Entry(servers[i]->Port());
      list.Add(e);
    }
    manager->InitAllService(list, CProxyInfo(), u"text-a", u"text-b");
  }
  // Returns null for an unknown id. The list holds the show interface, hence the cast to reach the
  // connection's own methods. The pointer belongs to the manager.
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
    // A failed ASSERT in this helper leaves the helper and not the test that called it, so later
    // failures in that test may only be consequences.
    Configure(count);
    manager->StartAllService(0);
    ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) >= count; }));
    for (int id = 1; id <= count; ++id) ASSERT_EQ(1u, host.Authenticate(id));
    ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespAuth) >= count; }));
  }
  // The ordinary request of these tests: it needs an authenticated connection. A serverId of -1
  // lets the manager pick one, and ret tells the serial and the server chosen.
  unsigned long Snapshot(long serverId, T_RequestRet& ret, int market = 0) {
    CMmiReqMarketSnapshot r;
    r.m_iMarketId = market;
    return manager->RequestCommData(&r, ret, serverId);
  }

  std::unique_ptr<QuoteServer> servers[3];
  wctest::Host host;
  // Declared after host, which it is given, so it is built later and destroyed earlier.
  std::unique_ptr<CCommManager> manager = std::make_unique<CCommManager>(host);
};

TEST_F(EngineTest, FirstSerialIsTwoAndAuthenticationRunsTwoOneZero) {
  // A server that does not answer keeps the connection in EASAuthing long enough to check that
  // state.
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
  // The first request of a new engine carries serial 2. The two refused requests below use up
  // none: the snapshot at the end gets 3.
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
  // c_str() stops at the zero that ends the name. The name field starts at byte 8 and the password
  // field 20 bytes later, at 28.
  EXPECT_EQ("tester", std::string(body.c_str() + 8));
  EXPECT_EQ("secret-pw", std::string(body.c_str() + 28));

  // now the server answers: authenticated
  servers[0]->SetAuthMode(QuoteServer::AuthMode::Accept);
  // The arguments are command 2, serial 2 and kind 1, so this is the answer to the request above.
  // Its 12-byte body is the session id 99 and the two reserved words.
  servers[0]->Push(QuoteServer::Packet(2, 2, 1, peers::QuoteBody().U32(99).Zero(8).Str()));
  ASSERT_TRUE(WaitFor([&] { return c->GetAuthState() == EASAuthed; }));
  // The service is reported up after its connection has authenticated, not when it connects.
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
  // Serial 77 belongs to no request that was sent: the error code alone decides, whatever the
  // packet answers.
  servers[0]->Push(QuoteServer::Packet(300, 77, 1, QuoteServer::ErrorBody(30, "会话过期")));
  ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespError) == 1; }));
  // Read without a wait, so the state has to change before the host is given the error. The
  // connection itself stays up.
  EXPECT_EQ(EASNotAuthed, c->GetAuthState());
  EXPECT_EQ(1, c->IsConnected());
  auto* err = host.Find<CMmiRespError>(ECTRespError);
  EXPECT_EQ(30, err->m_iErrorCode);
  EXPECT_EQ(1, err->m_iReqTag);  // the answering connection
  EXPECT_TRUE(err->m_StrErrorText == u"会话过期");
  // Refused both for the named connection and for any server, since the only connection is no
  // longer authenticated.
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
  // A snapshot request labelled as an authentication: it is treated as one until packing fails.
  // The state must then be back at EASNotAuthed, or every later log-in would be refused as a
  // second one.
  CMmiReqMarketSnapshot notAuth;
  notAuth.m_eCommType = ECTReqAuth;
  T_RequestRet ret;
  EXPECT_EQ(0u, manager->RequestCommData(&notAuth, ret, 1));
  EXPECT_EQ(EASNotAuthed, c->GetAuthState());
  // Despite its name, this request has the type that fits its class, so it packs and is accepted.
  EXPECT_EQ(1u, manager->RequestCommData(&broken, ret, 1));  // a later authentication is possible
}

TEST_F(EngineTest, HeartbeatsGoOnlyToIdleAuthenticatedConnections) {
  Configure(2);
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == 2; }));
  ASSERT_EQ(1u, host.Authenticate(1));
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetAuthState() == EASAuthed; }));
  // Idle time counts from the last send, so the clock is moved only after that time has been set.
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetTimeLastSend() != 0; }));
  qtclock::Advance(8000);  // 8 s idle: no heartbeat yet
  // A check that nothing happens needs some real time, in which the engine's timers could have
  // acted.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(0, servers[0]->RequestCount(1));
  // The two steps add up: 8 s and 13 s make 21 s without a send.
  qtclock::Advance(13000);  // 21 s idle: the next tick sends one
  ASSERT_TRUE(WaitFor([&] { return servers[0]->RequestCount(1) >= 1; }));
  const peers::QuoteRequest hb = servers[0]->RequestsOf(1)[0];
  EXPECT_EQ(4u, hb.body.size());
  EXPECT_GT(hb.serial, 2u);  // serials come from the one counter
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Server 2 was just as idle for the same 21 s but never authenticated.
  EXPECT_EQ(0, servers[1]->RequestCount(1));  // never to a connection that is not authenticated
  // the answers stay in the engine
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The server did answer the heartbeat, but the host is not shown that message.
  EXPECT_EQ(0, host.CountType(ECTRespHeart));
}

// The server accepts the connection and then sends nothing. 30 s of that is not yet reported, 61 s
// is.
TEST_F(EngineTest, NoDataWatchdogCatchesAServerSilentFromTheStartOnce) {
  servers[0]->SetSilent(true);
  Configure(1);
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == 1; }));
  qtclock::Advance(30000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(0, host.Count(Event::Silent));
  qtclock::Advance(31000);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Silent) == 1; }));
  {
    // Events are added from the engine's threads, so the list is read under the host's lock.
    std::lock_guard<std::mutex> g(host.m);
    for (const Event& e : host.events) {
      if (e.kind == Event::Silent) {
        EXPECT_EQ(ERCTNoDataAtAll, e.b);
      }
    }
  }
  qtclock::Advance(120000);  // reported once however long it lasts
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(1, host.Count(Event::Silent));
  EXPECT_EQ(1, Comm(1)->IsConnected());  // the host decides what to do
  // a reconnect re-arms it
  manager->StartService(1);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == 2; }));
  // The silence is counted anew from the second connection: 61 s later there is a second report,
  // although the first one was given long before.
  qtclock::Advance(61000);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Silent) == 2; }));
}

// Packet borders and read borders need not agree: what is complete is decoded at once, and the
// rest stays in the receive stream.
TEST_F(EngineTest, TwoAndAHalfPacketsInOneReadAreTakenInOrderAndTheHalfWaits) {
  StartAuthed(1);
  CCommunication* c = Comm(1);
  const std::string p1 = QuoteServer::Packet(61, 101, 1, peers::QuoteBody().U32(5).Str());
  const std::string p2 = QuoteServer::Packet(153, 102, 1, peers::QuoteBody().U16(0).U16(3).U16(4).Str());
  const std::string p3 = QuoteServer::Packet(61, 103, 1, peers::QuoteBody().U32(6).Str());
  // The third packet is 32 bytes, a 28-byte header and a 4-byte body, so a cut after 20 falls
  // inside the header and even its length is not usable yet.
  servers[0]->PushRaw(p1 + p2 + p3.substr(0, 20));
  ASSERT_TRUE(WaitFor([&] { return host.ResponseCount() == 3; }));  // the auth answer and two
  // Not zero while a started packet waits for its rest; it returns to 0 when the packet is
  // complete.
  ASSERT_TRUE(WaitFor([&] { return c->GetTimeBeginUnpack() != 0; }));
  {
    std::lock_guard<std::mutex> g(host.m);
    // Index 0 is the authentication answer from StartAuthed, so the pushed packets start at 1.
    EXPECT_EQ(101, host.responses[1].serial);
    EXPECT_EQ(102, host.responses[2].serial);
  }
  servers[0]->PushRaw(p3.substr(20));
  ASSERT_TRUE(WaitFor([&] { return host.ResponseCount() == 4; }));
  EXPECT_EQ(0u, c->GetTimeBeginUnpack());
  auto* online = host.Find<CMmiRespOnLineCount>(ECTRespOnLineCount, 103);
  ASSERT_NE(nullptr, online);
  EXPECT_EQ(6, online->m_iOnlineCount);
  EXPECT_EQ(1, c->IsConnected());
}

TEST_F(EngineTest, BrokenFramingDropsTheConnectionUnknownPacketsDoNot) {
  StartAuthed(1);
  CCommunication* c = Comm(1);
  // unknown kind, unknown command, a kick-out: the connection goes on
  servers[0]->PushRaw(QuoteServer::Packet(61, 1, 3, peers::QuoteBody().U32(1).Str()));
  // No decoder takes command 253. The packet is framed correctly, so it can be skipped whole and
  // the stream stays in step.
  servers[0]->PushRaw(QuoteServer::Packet(253, 2, 1, peers::QuoteBody().U32(1).Str()));
  servers[0]->PushRaw(QuoteServer::Packet(254, 3, 1, QuoteServer::KickOutBody(7, 8, 9, "另一处登录")));
  ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTKickOut) == 1; }));
  auto* kick = host.Find<CMmiKickOut>(ECTKickOut);
  EXPECT_EQ(8, kick->m_iSessionId);
  EXPECT_TRUE(kick->m_StrReason == u"另一处登录");
  EXPECT_EQ(1, c->IsConnected());
  // The authentication answer and the kick-out; the two unknown packets gave the host nothing.
  EXPECT_EQ(2, host.ResponseCount());
  // a bad tag: dropped at once
  servers[0]->PushRaw(QuoteServer::Header(0x0041, 0, 16, 0, 61, 4, 1, 1));
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }));
  // By the time the host hears of the loss the authentication is already gone, so no wait is
  // needed.
  EXPECT_EQ(EASNotAuthed, c->GetAuthState());
}

TEST_F(EngineTest, AnOversizedLengthDropsTheConnectionWithoutWaitingForItsBody) {
  StartAuthed(1);
  // The announced length is 20 MiB plus one byte. Only the header is sent, so the drop has to be
  // decided from it alone.
  servers[0]->PushRaw(QuoteServer::Header(0x0040, 0, 0x1400001, 0, 61, 4, 1, 1));
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }));
}

TEST_F(EngineTest, AHeaderWhoseBodyCannotDecodeDropsTheConnectionWithoutWaitingForItsBody) {
  StartAuthed(1);
  // The header announces 300 body bytes that never come. An engine that waited for them would sit
  // here until a watchdog acted.
  servers[0]->PushRaw(QuoteServer::Header(0x0040, 2, 16 + 300, 0, 61, 4, 1, 1));  // no such compression
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }));
}

TEST_F(EngineTest, AStartedPacketWhoseBytesKeepComingButNeverFillItLosesTheConnection) {
  // Real time then adds next to nothing, so the deadlines below depend on the calls of Advance and
  // not on how fast the machine is.
  qtclock::SetSpeed(0.0001);  // time passes as the test advances it
  StartAuthed(1);
  // a length damaged on the way: 64 KiB more than the server meant, the pushes behind it trickle in
  const uint32_t announced = 16 + 65536;
  servers[0]->PushRaw(QuoteServer::Header(0x0040, 0, announced, 0, 61, 900, 1, 1));
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetTimeBeginUnpack() != 0; }));
  // The time a packet may take is a fixed limit plus its size at an assumed lowest rate; the 12
  // bytes are the part of the packet its length does not count.
  const uint64_t allowance = CCommunication::KAnswerLimitMs +
                             uint64_t{announced + 12} * 1000 / CCommunication::KAnswerBytesPerSecond;
  uint64_t advanced = 0;
  ASSERT_TRUE(WaitFor([&] {
    if (host.Count(Event::Disconnected, 1) == 1) return true;
    // Time stops two watchdog periods after the allowance, so a connection that is not dropped
    // makes the wait run out instead of being caught by some later limit.
    if (advanced < allowance + 2 * CCommunication::KWatchdogPeriodMs) {
      // Bytes arrive at every step, so a rule that looks only at silence would not act. At 100
      // bytes a step the 65536 body bytes would take 656 steps.
      servers[0]->PushRaw(std::string(100, '\x5A'));
      qtclock::Advance(1000);
      advanced += 1000;
    }
    return false;
  }));
  // Dropping it before the fixed limit would be wrong too: slow packets are entitled to that much.
  EXPECT_GE(advanced, static_cast<uint64_t>(CCommunication::KAnswerLimitMs));
  EXPECT_EQ(0, host.Count(Event::Silent));  // lost long before a packet left half for a minute is told
  // a connection lost is tried again, after the first pause
  ASSERT_TRUE(WaitFor([&] {
    // Small steps let the pause before the restart run out without jumping far past it.
    qtclock::Advance(100);
    return host.Count(Event::Connected, 1) == 2;
  }));
}

// The counterpart of the case before: a packet that takes longer than the fixed limit but keeps to
// the rate must survive.
TEST_F(EngineTest, ALongAnswerOnASlowLinkIsNotCutByTheDeadline) {
  qtclock::SetSpeed(0.0001);
  StartAuthed(1);
  servers[0]->IgnoreCommand(1);  // no heartbeat answer may land inside the long one
  // 512 KiB of a command no decoder takes (dropped whole, the connection goes on), 24 s on the way
  const std::string packet = QuoteServer::Packet(253, 901, 1, std::string(512 * 1024, '\x5A'));
  // The + 1 rounds up, so 24 pieces cover the packet: 524316 bytes make pieces of 21847, and the
  // last one is a little shorter.
  const size_t pieces = 24, piece = packet.size() / pieces + 1;
  // Guards the test itself: if the fixed limit were raised above 24 s, the packet would pass
  // without the allowance for its size.
  ASSERT_GT(pieces * 1000, static_cast<size_t>(CCommunication::KAnswerLimitMs));
  for (size_t sent = 0; sent < packet.size();) {
    const size_t n = std::min(piece, packet.size() - sent);
    servers[0]->PushRaw(packet.substr(sent, n));
    sent += n;
    // No time passes after the last piece: the packet is complete then and the stream length falls
    // back, so waiting for it would fail.
    if (sent == packet.size()) break;
    // Each piece must be in the receive stream before the clock moves, or a slow machine would
    // look like a slow link.
    ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetRecvStreamLength() == static_cast<long>(sent); }));
    qtclock::Advance(1000);
  }
  // A normal packet behind the long one shows that the stream is still in step after the unknown
  // command was dropped.
  servers[0]->PushRaw(QuoteServer::Packet(61, 902, 1, peers::QuoteBody().U32(7).Str()));
  ASSERT_TRUE(WaitFor([&] { return host.Find<CMmiRespOnLineCount>(ECTRespOnLineCount, 902) != nullptr; }));
  EXPECT_EQ(0, host.Count(Event::Disconnected, 1));
  EXPECT_EQ(1, Comm(1)->IsConnected());
}

TEST_F(EngineTest, CompressedBodyOfAHundredTimesItsSizeIsAcceptedAHundredAndOneIsNot) {
  StartAuthed(1);
  const std::string body = peers::QuoteBody().U32(4242).Str();
  // Built once with an announced length of 0 just to learn the compressed size z; the announced
  // length is only a header field and does not change it.
  std::string probe = QuoteServer::ZlibPacket(61, 0, 1, body, 0);
  const uint32_t z = static_cast<uint32_t>(probe.size() - 28);
  // The decoder takes 16 off the announced length and compares the rest with the compressed size
  // times the largest factor, so 100 * z is just allowed. The body really expands to 4 bytes, and
  // less than announced is accepted.
  servers[0]->PushRaw(QuoteServer::ZlibPacket(61, 500, 1, body, 16 + 100 * z));
  ASSERT_TRUE(WaitFor([&] { return host.Find<CMmiRespOnLineCount>(ECTRespOnLineCount, 500) != nullptr; }));
  EXPECT_EQ(4242, host.Find<CMmiRespOnLineCount>(ECTRespOnLineCount, 500)->m_iOnlineCount);
  // One more z than allowed: refused from the header's numbers before anything is expanded.
  servers[0]->PushRaw(QuoteServer::ZlibPacket(61, 501, 1, body, 16 + 101 * z));
  // undecodable: the connection is dropped at the next receive
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetDecodeError() == 1 || host.Count(Event::Disconnected, 1) == 1; }));
  // The error is noted by the thread that decodes and acted on at the next receive, so another
  // packet may be needed to bring the drop about.
  servers[0]->PushRaw(QuoteServer::Packet(61, 502, 1, body));
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }));
  EXPECT_EQ(nullptr, host.Find<CMmiRespOnLineCount>(ECTRespOnLineCount, 501));
}

TEST_F(EngineTest, AConnectionStartsWithoutTheLastOnesDecodeError) {
  StartAuthed(1);
  CCommunication* c = Comm(1);
  // a zlib body that zlib refuses
  std::string bad = QuoteServer::Header(0x0040, 1, 16 + 8, 16 + 40, 61, 9, 1, 1) + std::string(8, 'x');
  // Header and length are valid, so the packet is framed and queued; the failure comes only when
  // its body is expanded.
  servers[0]->PushRaw(bad);
  // dropped at this receive or the next one, depending on how soon the packet was decoded
  ASSERT_TRUE(WaitFor([&] { return c->GetDecodeError() == 1 || host.Count(Event::Disconnected, 1) == 1; }));
  // Gives the engine a receive at which it can act on the error, in case the drop has not happened
  // yet.
  servers[0]->PushRaw(QuoteServer::Packet(61, 10, 1, peers::QuoteBody().U32(1).Str()));
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) >= 1; }));
  // fail-over restarts the only server; its first packets are not taken for a broken stream
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected, 1) == 2; }));
  // If the error outlived the connection, the first receive of the new one would drop it again,
  // and so on without end.
  EXPECT_EQ(0u, c->GetDecodeError());
  ASSERT_EQ(1u, host.Authenticate(1));
  ASSERT_TRUE(WaitFor([&] { return c->GetAuthState() == EASAuthed; }));
  // Time for a wrong second drop to show; the count of one below would catch it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(1, c->IsConnected());
  EXPECT_EQ(1, host.Count(Event::Disconnected, 1));
}

TEST_F(EngineTest, FailOverOverThreeServersNeverPicksTheFailedOne) {
  Configure(3);
  // Connection ids start at 1 and the array at 0: id 2 is servers[1], hence current = 1.
  manager->StartService(2);  // only B runs
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected, 2) == 1; }));
  int current = 1;  // index of the server that runs
  // Counts the open connections over all three servers; exactly one is expected once a change is
  // complete.
  auto open = [&] {
    int n = 0;
    for (auto& srv : servers) n += srv->OpenConnections();
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return servers[1]->OpenConnections() == 1; }));
  for (int round = 0; round < 6; ++round) {
    // Taken before the close, as the next connection may be reported before CloseClients returns.
    const int before = host.Count(Event::Connected);
    servers[current]->CloseClients();
    // the next server is connected once its peer has accepted and the failed one has let go
    ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == before + 1 && open() == 1; })) << round;
    int next = -1;
    // The server is found from the peers' side, so the check does not rest on what the engine says
    // about itself.
    for (int i = 0; i < 3; ++i)
      if (servers[i]->OpenConnections() == 1) next = i;
    ASSERT_NE(-1, next);
    // Which of the other two is chosen is left open; it just must not be the one that failed.
    EXPECT_NE(current, next) << "round " << round;
    current = next;
  }
  EXPECT_GE(host.Count(Event::ServiceDown, 0), 6);
}

TEST_F(EngineTest, RanksTwoZeroOneOrderTheServersBCA) {
  StartAuthed(3);
  CArray<CServerState, CServerState&> states;
  // Indexed by server: A gets rank 2, B 0 and C 1. The lowest rank comes first, so the order is B,
  // C, A.
  const int ranks[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    CServerState s;
    Comm(i + 1)->GetServerState(s);
    s.m_iSortIndex = ranks[i];
    // Pings of 10, 20 and 30 let the check below tell that B kept its own value.
    s.m_iPing = 10 * (i + 1);
    s.m_StrAddr = u"127.0.0.1";
    states.Add(s);
  }
  manager->ReSetCommunicationIndex(states);
  EXPECT_EQ(1u, manager->BeFirstCommunication(u"127.0.0.1", servers[1]->Port()));
  EXPECT_EQ(0u, manager->BeFirstCommunication(u"127.0.0.1", servers[0]->Port()));
  T_RequestRet ret;
  // With all three authenticated, a request to any server goes to the first in rank.
  ASSERT_EQ(1u, Snapshot(-1, ret));
  EXPECT_EQ(2, ret.m_iServerId);  // B
  CServerState b;
  Comm(2)->GetServerState(b);
  EXPECT_EQ(0, b.m_iSortIndex);
  EXPECT_EQ(20, b.m_iPing);
  // Keeps the first-ranked connection and stops the others. Their state is checked without a wait,
  // while the servers see the closes a little later.
  manager->StopServiceAfterSortServer();
  EXPECT_EQ(0, Comm(1)->IsConnected());
  EXPECT_EQ(1, Comm(2)->IsConnected());
  EXPECT_EQ(0, Comm(3)->IsConnected());
  ASSERT_TRUE(WaitFor([&] { return servers[0]->OpenConnections() == 0 && servers[2]->OpenConnections() == 0; }));
}

TEST_F(EngineTest, KillingTheServerMidAnswerFailsOverAndLaterRequestsAreAnswered) {
  // The host logs in by itself on each new connection, which the fail-over needs: nobody else
  // would authenticate B.
  host.autoAuth = true;
  Configure(2);
  manager->StartAllService(1);  // A only
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::ServiceUp, 0) == 1; }));
  // 300 bars of 40 bytes are 12000 bytes, so the cut falls early inside the answer.
  servers[0]->CloseAfterBytes(300);
  CMmiReqMerchKLine k;
  k.m_iMarketId = 0;
  k.m_StrMerchCode = u"600000";
  k.m_eKLineType = EKTBDay;
  k.m_eReqTimeType = ERTYCountBefore;
  k.m_TimeSpecify = CGmtTime(static_cast<int64_t>(peers::QuoteMarket::kToday));
  k.m_iCount = 300;
  T_RequestRet ret;
  ASSERT_EQ(1u, manager->RequestCommData(&k, ret, -1));
  // Confirms that the request went to A, the server about to close; otherwise the rest would prove
  // nothing.
  EXPECT_EQ(1, ret.m_iServerId);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }));
  ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespAuth) == 2; }));  // B took over
  // The part that did arrive must not reach the host as a shorter K-line.
  EXPECT_EQ(nullptr, host.Find<CMmiRespMerchKLine>(ECTRespMerchKLine));
  // Asked again until the engine takes it, which it does once B can serve. The wait ends at the
  // first success, so ret belongs to that request.
  ASSERT_TRUE(WaitFor([&] { return manager->RequestCommData(&k, ret, -1) == 1; }));
  EXPECT_EQ(2, ret.m_iServerId);
  ASSERT_TRUE(WaitFor([&] { return host.Find<CMmiRespMerchKLine>(ECTRespMerchKLine, ret.m_iSerial) != nullptr; }));
  EXPECT_EQ(300, host.Find<CMmiRespMerchKLine>(ECTRespMerchKLine)->m_MerchKLineNode.m_KLines.GetSize());
}

TEST_F(EngineTest, APacketThatCannotWaitIsAConnectionError) {
  StartAuthed(1);
  std::mutex gate;
  // Held by the test, so the callback for serial 900 stops at the gate until the test lets go.
  std::unique_lock<std::mutex> hold(gate);
  // Opens the gate on every way out. Without it a failed ASSERT would leave the unpack thread
  // stuck in the callback while the fixture takes the engine down.
  struct Release {
    std::unique_lock<std::mutex>& l;
    ~Release() {
      if (l.owns_lock()) l.unlock();
    }
  } release{hold};
  std::atomic<bool> inside{false};
  host.SetHook([&](long serial, long, CMmiCommBase*) {
    if (serial != 900) return;
    inside = true;
    std::lock_guard<std::mutex> wait(gate);  // the unpack thread stalls here
  });
  servers[0]->PushRaw(QuoteServer::Packet(61, 900, 1, peers::QuoteBody().U32(1).Str()));
  // Sending more before the callback is stalled would let the queue drain and perhaps never fill.
  ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
  std::string many;
  const std::string one = QuoteServer::Packet(61, 901, 1, peers::QuoteBody().U32(1).Str());
  // Ten packets more than the queue can hold, none of which is taken out while the callback
  // stalls.
  for (int i = 0; i < CCommunication::KMaxQueuedPackets + 10; ++i) many += one;
  servers[0]->PushRaw(many);
  // every byte is in: the queue overflowed behind the stalled callback
  ASSERT_TRUE(WaitFor([&] {
    CServerState st;
    Comm(1)->GetServerState(st);
    return st.m_iBytesRecv >= static_cast<int32_t>(many.size());
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  hold.unlock();
  // A longer wait than usual: the packets that did get into the queue may be worked off first.
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }, 20000));
  // The overflow loses packets, so fewer answers than were sent reach the host; the connection
  // error is what tells it so.
  EXPECT_LT(host.CountType(ECTRespOnLineCount), CCommunication::KMaxQueuedPackets + 10);
}

TEST_F(EngineTest, TheHostMayStopTheConnectionFromInsideOnServerResponse) {
  StartAuthed(1);
  host.SetHook([&](long serial, long server, CMmiCommBase*) {
    // Runs on the thread that delivers answers. A stop that waited for that thread to finish would
    // wait for itself.
    if (serial == 700) manager->StopService(server);
  });
  // Both packets go out in one write, so the second is likely to be waiting already when the first
  // one's callback stops the connection.
  servers[0]->PushRaw(QuoteServer::Packet(61, 700, 1, peers::QuoteBody().U32(1).Str()) +
                      QuoteServer::Packet(61, 701, 1, peers::QuoteBody().U32(1).Str()));
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->IsConnected() == 0; }));
  ASSERT_TRUE(WaitFor([&] { return servers[0]->OpenConnections() == 0; }));
  // Removed before the restart, so the new session runs without the hook.
  host.SetHook(nullptr);
  manager->StartService(1);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected, 1) == 2; }));
  // The stop from inside must leave the connection usable: it connects, authenticates and is
  // answered again.
  ASSERT_EQ(1u, host.Authenticate(1));
  ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespAuth) == 2; }));
}

TEST_F(EngineTest, PacketsArrivingWhileTheHostStopsTheConnectionEndQuietly) {
  StartAuthed(1);
  std::mutex m;
  std::condition_variable cv;
  bool inside = false, release = false;
  // Holds the callback for serial 700 until release is set, which keeps the stop below waiting for
  // as long as the test needs.
  host.SetHook([&](long serial, long, CMmiCommBase*) {
    if (serial != 700) return;
    std::unique_lock<std::mutex> g(m);
    inside = true;
    cv.notify_all();
    cv.wait(g, [&] { return release; });
  });
  // Called on both the good and the failing way, since the callback has to be released before
  // anything can be joined.
  auto letGo = [&] {
    std::lock_guard<std::mutex> g(m);
    release = true;
    cv.notify_all();
  };
  servers[0]->Push(QuoteServer::Packet(61, 700, 1, peers::QuoteBody().U32(1).Str()));
  {
    std::unique_lock<std::mutex> g(m);
    ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(10), [&] { return inside; }));
  }
  // the stop waits for the callback; meanwhile the next packet arrives and is cut
  std::thread stopper([&] { manager->StopService(1); });
  // The part after << runs only on failure. It releases the callback and joins the thread before
  // the ASSERT returns, because destroying a thread that is still joinable ends the process.
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->IsConnected() == 0; })) << (letGo(), stopper.join(), "");
  CServerState before;
  Comm(1)->GetServerState(before);
  const std::string next = QuoteServer::Packet(61, 701, 1, peers::QuoteBody().U32(1).Str());
  servers[0]->Push(next);
  // Kept in a variable and asserted after the join, for the same reason. The packet counts as cut
  // once its bytes are in the counter but the receive stream is empty.
  const bool cut = WaitFor([&] {
    CServerState st;
    Comm(1)->GetServerState(st);
    return host.Count(Event::Disconnected) > 0 ||
           (st.m_iBytesRecv >= before.m_iBytesRecv + static_cast<int32_t>(next.size()) &&
            Comm(1)->GetRecvStreamLength() == 0);
  });
  letGo();
  stopper.join();
  host.SetHook(nullptr);
  ASSERT_TRUE(cut);
  ASSERT_TRUE(WaitFor([&] { return servers[0]->OpenConnections() == 0; }));
  // The host asked for the stop, so it is told neither of a lost connection nor of a lost service.
  EXPECT_EQ(0, host.Count(Event::Disconnected));  // no error
  EXPECT_EQ(0, host.Count(Event::ServiceDown));
  // One accepted connection in all: a cut taken for an error would have started a second.
  EXPECT_EQ(1, servers[0]->Accepted());  // and no restart
  EXPECT_EQ(0u, Comm(1)->IsConnecting());
}

TEST_F(EngineTest, AnAnswerJustBeforeTheServerClosesReachesTheHostBeforeTheClose) {
  qtclock::SetSpeed(0.0001);  // restarts come as the test advances the clock
  host.autoAuth = true;
  Configure(1);
  manager->StartAllService(0);
  // the race is lost now and then: enough rounds to see it
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    // the clock moves only while a restart waits: moved while the log-in is answered, it would
    // pass the answer's deadline on a slow machine and lose that connection too
    ASSERT_TRUE(WaitFor([&] {
      // Round 0 needs one log-in, round 1 two, and so on: each round starts on a freshly
      // authenticated connection.
      if (host.CountType(ECTRespAuth) > round) return true;
      if (!Comm(1)->IsConnected() && !Comm(1)->IsConnecting()) qtclock::Advance(1000);
      return false;
    }));
    // Also the zero-based number of the close this round brings about, which is how it is looked
    // up below.
    const int closes = host.Count(Event::Disconnected, 1);
    const long serial = 800 + round;
    servers[0]->PushRaw(QuoteServer::Packet(61, static_cast<uint32_t>(serial), 1, peers::QuoteBody().U32(1).Str()));
    // Closed right behind the answer, so the engine may learn of the close while the answer is
    // still waiting to be decoded.
    servers[0]->CloseClients();
    ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) > closes; }));
    // Negative if the answer never reached the host, which is checked before the order is.
    const long index = host.ResponseIndex(serial);
    ASSERT_GE(index, 0);
    // The value noted with this round's close must be greater than the answer's index, that is,
    // the answer was recorded first.
    EXPECT_LT(index, host.EventValue(Event::Disconnected, closes));
  }
}

TEST_F(EngineTest, AServerThatClosesAtOnceIsTriedAgainAfterADoublingPause) {
  qtclock::SetSpeed(0.0001);  // the pauses pass only as the test advances the clock
  // moves the clock on in steps until the condition holds
  auto advanceUntil = [](const std::function<bool()>& pred) {
    return WaitFor([&] {
      if (pred()) return true;
      qtclock::Advance(1000);
      return false;
    });
  };
  // The server accepts and closes at once, so each attempt connects and fails without ever
  // authenticating.
  servers[0]->SetDropOnAccept(true);
  Configure(1);
  manager->StartAllService(0);
  int accepted = 1;
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetRestartPauseMs() == 500; }));
  // The clock stands still, so a second connection in this time could come only from a restart
  // that skipped the pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(accepted, servers[0]->Accepted());  // no attempt without a pause
  // 0.5 s, 1 s, 2 s, ... up to 30 s
  const uint32_t pauses[] = {500, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
  // Ends one short of the array because each round also checks the pause that follows.
  for (size_t i = 0; i + 1 < std::size(pauses); ++i) {
    SCOPED_TRACE(pauses[i]);
    if (pauses[i] > 500) {
      // Stops 300 ms before the end of the pause: after 3700 of 4000 ms there must be no attempt
      // yet.
      qtclock::Advance(pauses[i] - 300);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      EXPECT_EQ(accepted, servers[0]->Accepted());
    }
    ++accepted;
    // Steps of 1 s then carry the clock over the end, and exactly one more connection must come.
    ASSERT_TRUE(advanceUntil([&] { return servers[0]->Accepted() == accepted; }));
    // The next pause is set once the attempt has failed, a moment after the server accepted it.
    ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetRestartPauseMs() == pauses[i + 1]; }));
  }
  // a session that authenticates and drops at once is a failed one: the pause goes on
  servers[0]->SetDropOnAccept(false);
  host.autoAuth = true;
  ASSERT_TRUE(advanceUntil([&] { return host.CountType(ECTRespAuth) == 1; }));
  // Read again, because the attempts made while waiting for the log-in have raised it.
  accepted = servers[0]->Accepted();
  const int drops = host.Count(Event::Disconnected, 1);
  servers[0]->CloseClients();
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == drops + 1; }));
  // Still the longest pause: authenticating is not enough to start over, the session also has to
  // last.
  EXPECT_EQ(30000u, Comm(1)->GetRestartPauseMs());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(accepted, servers[0]->Accepted());
  // one that stayed up for a while starts the pauses over: tried again at once; its loss is
  // still in the state until the next session authenticates
  ASSERT_TRUE(advanceUntil([&] { return host.CountType(ECTRespAuth) == 2; }));
  // The session is made to last by the clock alone, just long enough to count as a stable one.
  qtclock::Advance(CCommunication::KStableSessionMs);
  // Without automatic log-in the next session stays unauthenticated, so the count of failed
  // sessions can be seen before a log-in clears it.
  host.autoAuth = false;
  const int connects = host.Count(Event::Connected, 1);
  servers[0]->CloseClients();
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected, 1) == connects + 1; }));
  EXPECT_EQ(0u, Comm(1)->GetRestartPauseMs());
  CServerState state;
  Comm(1)->GetServerState(state);
  EXPECT_EQ(1, state.m_iFailedSessions);
  // The log-in done by hand is the step that takes the count from 1 to 0.
  ASSERT_EQ(1u, host.Authenticate(1));
  ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespAuth) == 3; }));
  Comm(1)->GetServerState(state);
  EXPECT_EQ(0, state.m_iFailedSessions);
  host.autoAuth = true;
  // a host's stop cancels a pending restart
  servers[0]->SetDropOnAccept(true);
  servers[0]->CloseClients();
  // Back at the first pause, not at 30 s: the stable session cleared the history.
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetRestartPauseMs() == 500; }));
  const int now = servers[0]->Accepted();
  manager->StopService(1);
  // Twice the longest pause, so a restart still pending would have fired.
  qtclock::Advance(60000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(now, servers[0]->Accepted());
}

TEST_F(EngineTest, AStopAsAPendingRestartFiresEnds) {
  qtclock::SetSpeed(0.0001);  // the pause passes only as the test moves the clock
  servers[0]->SetDropOnAccept(true);
  Configure(1);
  // Counted before anything is started, so that one timer more can be recognised below as the
  // pending restart.
  const int idle = CXTimer::GetLiveTimerCount();  // the manager's heartbeat
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    manager->StartService(1);
    // the dropped connection's restart is armed (a connection's own timer is the watchdog)
    ASSERT_TRUE(WaitFor([&] {
      // Neither connected nor connecting, with one extra timer: the watchdog is gone and the
      // restart is waiting.
      return CXTimer::GetLiveTimerCount() == idle + 1 && !Comm(1)->IsConnected() && !Comm(1)->IsConnecting();
    }));
    // its moment comes as the host stops the connection
    qtclock::Advance(Comm(1)->GetRestartPauseMs());
    std::atomic<bool> stopped{false};
    // On its own thread, so a stop that never returns is seen by the wait below instead of hanging
    // the test.
    std::thread stop([&] {
      manager->StopService(1);
      stopped = true;
    });
    if (!WaitFor([&] { return stopped.load(); }, 120000)) {
      ADD_FAILURE() << "the stop and the restart wait for each other";
      std::_Exit(1);  // neither ends: nothing after this case could
    }
    stop.join();
  }
}

TEST_F(EngineTest, ServerListsAndLookups) {
  CArray<_ServerInfo, _ServerInfo&> list;
  _ServerInfo a = wctest::Entry(servers[0]->Port(), u"localhost", u"A");
  // Same host and port under another name: the address decides what is a duplicate, not the name.
  _ServerInfo dup = wctest::Entry(servers[0]->Port(), u"localhost", u"A again");
  _ServerInfo b = wctest::Entry(servers[1]->Port(), u"127.0.0.1", u"B");
  b.iMaxOnline = 500;
  list.Add(a);
  list.Add(dup);
  list.Add(b);
  manager->InitAllService(list, CProxyInfo(), u"", u"");
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> shown;
  manager->GetCommnunicaionList(shown);
  ASSERT_EQ(2, shown.GetSize());  // the duplicate gives no connection and takes no id
  // B is third in the list but gets id 2, as the duplicate before it was not counted.
  EXPECT_EQ(2, manager->GetCommunicationID(u"127.0.0.1", servers[1]->Port()));
  // This lookup is case-sensitive, whereas IsServerConneted below finds the same server under the
  // same capitals.
  EXPECT_EQ(-1, manager->GetCommunicationID(u"LOCALHOST", servers[0]->Port()));
  CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
  manager->GetActiveServiceList(active);
  EXPECT_EQ(0, active.GetSize());
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == 2; }));
  EXPECT_EQ(1, manager->IsServerConneted(u"LOCALHOST", servers[0]->Port()));
  manager->GetActiveServiceList(active);  // connected, not yet authenticated, is listed
  ASSERT_EQ(1, active.GetSize());
  EXPECT_EQ(0, active[0].m_iServiceId);
  // Both servers belong to service 0, so there is one entry with two connections.
  EXPECT_EQ(2, active[0].m_aCommIds.GetSize());
  CArray<long, long> services;
  manager->GetServerServiceList(u"localhost", servers[0]->Port(), services);
  ASSERT_EQ(1, services.GetSize());
  EXPECT_EQ(0, services[0]);
  CServerState s;
  Comm(2)->GetServerState(s);
  // The limit and the name from the list reach the state of the right connection even though the
  // entry before it was dropped.
  EXPECT_EQ(500, s.m_iMaxOnline);
  EXPECT_TRUE(s.m_StrName == u"B");
  // an empty list without a proxy changes nothing; with a proxy it empties the manager
  CArray<_ServerInfo, _ServerInfo&> none;
  manager->InitAllService(none, CProxyInfo(), u"", u"");
  manager->GetCommnunicaionList(shown);
  EXPECT_EQ(2, shown.GetSize());
  CProxyInfo proxy;
  // Only the type is set, without host or port: that is enough for the list to be taken as a real
  // change.
  proxy.m_iProxyType = CProxyInfo::EPTSock5;
  manager->InitAllService(none, proxy, u"", u"");
  manager->GetCommnunicaionList(shown);
  EXPECT_EQ(0, shown.GetSize());
  T_RequestRet ret;
  // With no connections left, a request to any server is refused.
  EXPECT_EQ(0u, Snapshot(-1, ret));
}

TEST_F(EngineTest, AnyServerRequestTypesAndStoppedConnections) {
  StartAuthed(1);
  T_RequestRet ret;
  CMmiHeartPing ping;
  CMmiReqNetTest net;
  CMmiReqOnLineCount online;
  CMmiCancelAttendMerch cancel;
  cancel.m_uiPushKinds = 1;
  // These four concern one particular connection, so the manager does not choose one for them; the
  // same cancel request passes when the server is named.
  EXPECT_EQ(0u, manager->RequestCommData(&ping, ret, -1));
  EXPECT_EQ(0u, manager->RequestCommData(&net, ret, -1));
  EXPECT_EQ(0u, manager->RequestCommData(&online, ret, -1));
  EXPECT_EQ(0u, manager->RequestCommData(&cancel, ret, -1));
  EXPECT_EQ(1u, manager->RequestCommData(&cancel, ret, 1));
  // A null request is refused and not dereferenced.
  EXPECT_EQ(0u, manager->RequestCommData(nullptr, ret, 1));
  EXPECT_EQ(0u, manager->RequestCommData(&online, ret, 5));  // no such connection
  CCommunication* c = Comm(1);
  manager->StopService(1);
  // StopService has done its work when it returns, so the state is read without a wait.
  EXPECT_EQ(0, c->IsConnected());
  EXPECT_EQ(EASNotAuthed, c->GetAuthState());
  CServerState s;
  c->GetServerState(s);
  // The connected time goes back to zero on a stop, while the byte counters are kept.
  EXPECT_EQ(0u, s.m_uiSecondsConnected);
  EXPECT_GT(s.m_iBytesSent, 0);  // the counters of its last connection
  EXPECT_GT(s.m_iBytesRecv, 0);
  EXPECT_EQ(1u, c->StartService());
  // A second start during the attempt is refused, so one connection never has two attempts under
  // way.
  EXPECT_EQ(0u, c->StartService());  // still connecting
}

TEST_F(EngineTest, OneServerServiceRestartsItselfUnlessTheStageIsZero) {
  host.autoAuth = true;
  Configure(1);
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::ServiceUp, 0) == 1; }));
  servers[0]->CloseClients();
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::ServiceDown, 0) == 1; }));
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::ServiceUp, 0) == 2; }));
  // The first connection and the restart: with one server there is no other to fail over to, so it
  // is used again.
  EXPECT_EQ(2, servers[0]->Accepted());
  // SetStage returns the stage it replaces. From here on a lost connection must stay lost.
  EXPECT_EQ(ECSRunning, manager->SetStage(ECSStopped));
  servers[0]->CloseClients();
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::ServiceDown, 0) == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Still two after the pause: the loss was reported, but no third connection was made.
  EXPECT_EQ(2, servers[0]->Accepted());
  EXPECT_EQ(0u, manager->GetStage());
}

TEST_F(EngineTest, DirectModeHandsAnyServerRequestsToItsOneConnection) {
  CArray<long, long> ids;
  ids.Add(auth::EDSTBit2);
  ids.Add(auth::EDSTBit4);
  manager->InitDirectService(CProxyInfo(), u"a", u"b", u"127.0.0.1", servers[0]->Port(), ids);
  T_RequestRet ret;
  manager->StartAllService(0);
  // Accepted although nobody has authenticated; a connection from a server list would refuse it.
  EXPECT_EQ(1u, Snapshot(-1, ret));  // taken while it is still connecting
  // The request taken early was kept and sent once the connection was up; 153 is the snapshot's
  // command.
  ASSERT_TRUE(WaitFor([&] { return servers[0]->RequestCount(153) == 1; }));
  CArray<long, long> services;
  manager->GetServerServiceList(u"127.0.0.1", servers[0]->Port(), services);
  ASSERT_EQ(2, services.GetSize());
  // The service ids are handed back as given and in the same order: EDSTBit2 is 2 and EDSTBit4 is
  // 4.
  EXPECT_EQ(2, services[0]);
  EXPECT_EQ(4, services[1]);
  // 32 characters, counting the dot at the end. The call must be refused whole, so the earlier
  // address can still be found under id 1.
  const CString tooLong(u"a-host-name-of-thirty-two-chars.");
  manager->InitDirectService(CProxyInfo(), u"a", u"b", tooLong, 1, ids);  // refused: nothing changes
  EXPECT_EQ(1, manager->GetCommunicationID(u"127.0.0.1", servers[0]->Port()));
}

// Types without a description give an empty string, not a placeholder. The leading blank is part
// of each text and is compared too.
TEST(ReqType2String, DescriptionsOfTheRequestTypes) {
  EXPECT_TRUE(CCommManager::ReqType2String(22) == u" 商品历史K线数据");
  EXPECT_TRUE(CCommManager::ReqType2String(0) == u" 请求认证");
  EXPECT_TRUE(CCommManager::ReqType2String(66).IsEmpty());
  EXPECT_TRUE(CCommManager::ReqType2String(81).IsEmpty());
  EXPECT_TRUE(CCommManager::ReqType2String(1045).IsEmpty());
  const CString fund = CCommManager::ReqType2String(2020);
  ASSERT_GE(fund.GetLength(), 2);
  // A backslash and the letter t, two characters and not a tab: these texts end with them
  // literally.
  EXPECT_TRUE(fund.Right(2) == u"\\t");
  EXPECT_TRUE(CCommManager::ReqType2String(2002).Right(2) == u"\\t");
  EXPECT_TRUE(CCommManager::ReqType2String(2030) == u" 预警请求");
}


TEST_F(EngineTest, APacketLeftHalfForAMinuteIsReportedOnce) {
  StartAuthed(1);
  servers[0]->IgnoreCommand(1);  // no heartbeat answer may land inside the half packet
  const std::string p = QuoteServer::Packet(61, 800, 1, peers::QuoteBody().U32(1).Str());
  // 20 of the packet's 32 bytes, so it is started and cannot be completed.
  servers[0]->PushRaw(p.substr(0, 20));
  ASSERT_TRUE(WaitFor([&] { return Comm(1)->GetTimeBeginUnpack() != 0; }));
  // the no-data watchdog may report the same silence on its own: only the incomplete packet's reports count
  auto incomplete = [&] {
    std::lock_guard<std::mutex> g(host.m);
    int n = 0;
    for (const Event& e : host.events) n += (e.kind == Event::Silent && e.b == ERCTUnpackTooLong) ? 1 : 0;
    return n;
  };
  qtclock::Advance(61000);
  ASSERT_TRUE(WaitFor([&] { return incomplete() == 1; }));
  // This value marks the wait as already reported, which is how a second minute brings no second
  // report.
  EXPECT_EQ(0xFFFFFFFFu, Comm(1)->GetTimeBeginUnpack());
  qtclock::Advance(61000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(1, incomplete());  // once
  servers[0]->PushRaw(p.substr(20));  // the rest still completes it
  ASSERT_TRUE(WaitFor([&] { return host.Find<CMmiRespOnLineCount>(ECTRespOnLineCount, 800) != nullptr; }));
  // Completing the packet clears the mark as well, so a later half packet can be reported again.
  EXPECT_EQ(0u, Comm(1)->GetTimeBeginUnpack());
}

TEST_F(EngineTest, SplitAndCoalescedAnswersAreAllDecoded) {
  StartAuthed(1);
  // Together the two settings make packet borders fall at places unrelated to the reads: answers
  // are cut up as well as joined.
  servers[0]->SetSplit(7, 1);
  servers[0]->SetCoalesce(3);
  T_RequestRet ret;
  std::vector<long> serials;
  for (int i = 0; i < 6; ++i) {
    // Alternates between markets 0 and 1000, so the answers do not all have the same body.
    ASSERT_EQ(1u, Snapshot(-1, ret, i % 2 ? 1000 : 0));
    serials.push_back(ret.m_iSerial);
  }
  ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespMarketSnapshot) == 6; }));
  // Looked up by serial: six answers alone would not show that each request got its own.
  for (long serial : serials) EXPECT_NE(nullptr, host.Find<CMmiRespMarketSnapshot>(ECTRespMarketSnapshot, serial));
  EXPECT_EQ(1, Comm(1)->IsConnected());
}

TEST_F(EngineTest, WholePacketsBeforeADamagedHeaderReachTheHostBeforeTheClose) {
  StartAuthed(1);
  const int before = host.CountType(ECTRespAuth);
  std::string bytes;
  // Eighteen whole packets and the damaged header go out in one write, so the engine may meet the
  // damage while the packets before it still wait to be decoded.
  for (uint32_t i = 0; i < 18; ++i)
    bytes += QuoteServer::Packet(2, 100 + i, 1, peers::QuoteBody().U32(99).Zero(8).Str());
  bytes += QuoteServer::Header(0x0041, 0, 16, 0, 61, 4, 1, 1);  // not a packet tag
  servers[0]->PushRaw(bytes);
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }));
  // Read without a further wait, so all 18 must have been delivered before the close was reported.
  EXPECT_EQ(before + 18, host.CountType(ECTRespAuth));
}

TEST_F(EngineTest, AnAuthenticationAnswerThatDoesNotDecodeLosesTheConnectionWhichIsTriedAgain) {
  qtclock::SetSpeed(0.0001);  // time passes as the test advances it
  // clang-format off
  struct { const char* what; peers::ProxyPeer::Damage damage; size_t first; } const cases[] = {
    {"random bytes", peers::ProxyPeer::Damage::Garbage, 0},
    {"the length flipped: the answer never completes", peers::ProxyPeer::Damage::FlipEvery64, 5},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own host, engine and proxy, so its counts start at zero. The proxy damages
    // the server's bytes on their way to the engine.
    wctest::Host seen;
    auto engine = std::make_unique<CCommManager>(seen);
    seen.manager = engine.get();
    seen.autoAuth = true;
    peers::ProxyPeer proxy(peers::ProxyPeer::Kind::Socks5);
    ASSERT_TRUE(proxy.Start());
    proxy.SetDamage(c.damage, c.first);
    CProxyInfo via;
    via.m_iProxyType = CProxyInfo::EPTSock5;
    via.m_StrProxyHost = u"127.0.0.1";
    via.m_iProxyPort = proxy.Port();
    CArray<_ServerInfo, _ServerInfo&> list;
    _ServerInfo e = wctest::Entry(servers[0]->Port());
    list.Add(e);
    engine->InitAllService(list, via, u"text-a", u"text-b");
    engine->StartAllService(0);
    ASSERT_TRUE(WaitFor([&] { return seen.Count(Event::Connected) == 1; }));
    // lost within the authentication's limit, long before the no-data watchdog; the service's
    // loss is the last report of it (the socket thread reports the connection's loss first)
    uint64_t advanced = 0;
    ASSERT_TRUE(WaitFor([&] {
      if (seen.Count(Event::ServiceDown) >= 1) return true;
      // As in the trickling case, the clock stops soon after the limit, so a connection that is
      // not dropped fails the wait.
      if (advanced < CCommunication::KAuthLimitMs + 2 * CCommunication::KWatchdogPeriodMs) {
        qtclock::Advance(1000);
        advanced += 1000;
      }
      return false;
    }));
    EXPECT_EQ(1, seen.Count(Event::Disconnected, 1));
    EXPECT_EQ(1, seen.Count(Event::ServiceDown));
    EXPECT_EQ(0, seen.Count(Event::Silent));
    EXPECT_EQ(0, seen.CountType(ECTRespAuth));
    // tried again after the first pause
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> comms;
    engine->GetCommnunicaionList(comms);
    ASSERT_EQ(1, comms.GetSize());
    // The first pause and not a later one: the damaged log-in counts as a single failure.
    EXPECT_EQ(500u, dynamic_cast<CCommunication*>(comms[0])->GetRestartPauseMs());
    ASSERT_TRUE(WaitFor([&] {
      qtclock::Advance(100);
      return seen.Count(Event::Connected) == 2;
    }));
    // Destroyed here by hand: the proxy was declared after the engine and would otherwise go
    // first, while the engine was still connected through it.
    engine.reset();
  }
}

// The sink is a lambda without captures, so the lines have to go through globals. They need a lock
// because several engine threads write.
std::mutex g_logLock;
std::vector<CString> g_logLines;

TEST_F(EngineTest, NoLogLineCarriesThePassword) {
  wirelog::SetSink([](const CString& line) {
    std::lock_guard<std::mutex> g(g_logLock);
    g_logLines.push_back(line);
  });
  // The log-in runs with the sink already in place, so the lines written around it are checked
  // too.
  StartAuthed(1);
  servers[0]->PushRaw(QuoteServer::Packet(61, 1, 3, peers::QuoteBody().U32(1).Str()));  // skipped with a line
  servers[0]->PushRaw(QuoteServer::Header(0x0041, 0, 16, 0, 61, 4, 1, 1));             // a broken stream
  ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Disconnected, 1) == 1; }));
  // the close's own line may come after the host has heard of it
  EXPECT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> g(g_logLock);
    return g_logLines.size() >= 3u;
  }));
  // Taken out before the lines are examined, so the following tests do not add to the list.
  wirelog::SetSink(nullptr);
  std::lock_guard<std::mutex> g(g_logLock);
  // Without a minimum the loop below would pass on an empty log and prove nothing.
  EXPECT_GE(g_logLines.size(), 3u);
  for (const CString& line : g_logLines) EXPECT_EQ(-1, line.Find(u"secret-pw")) << qtstr::ToUtf8(line);
}

}  // namespace
