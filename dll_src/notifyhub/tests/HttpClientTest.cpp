#include "HttpClient.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "MessageCentrePeer.h"

using http_client::CHttpClient;
using peers::LoopbackServer;
using peers::MessageCentrePeer;

namespace {

std::mutex g_lock;
std::vector<std::string> g_bodies;
std::atomic<int> g_success{0}, g_fail{0};

void OnData(std::string body) {
  std::lock_guard<std::mutex> g(g_lock);
  g_bodies.push_back(std::move(body));
}
void OnConn(http_client::E_CONN_NOTIFY s) { ++(s == http_client::CONN_NOTIFY_SUCCESS ? g_success : g_fail); }
bool Alive() { return true; }
bool Down() { return false; }

size_t Bodies() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_bodies.size();
}

class MessageCentreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bodies.clear();
    g_success = g_fail = 0;
    CHttpClient::SetNetworkAliveProbe(&Alive);
    ASSERT_TRUE(peer.Start());
    client = std::make_unique<CHttpClient>();
    client->SetCallHttpData(&OnData);
    client->SetCallHttpConn(&OnConn);
    ASSERT_EQ(1u, client->Construct());
    client->SetTokenAndUserID("tok-SECRET-42", "007");
  }
  void TearDown() override {
    client.reset();
    qtclock::Reset();
    CHttpClient::SetNetworkAliveProbe(nullptr);
  }
  void Connect() {
    client->ConnectServer(u"127.0.0.1", peer.Port());
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_success == 1 && peer.OpenConnections() == 1; }));
  }

  MessageCentrePeer peer;
  std::unique_ptr<CHttpClient> client;
};

TEST_F(MessageCentreTest, HeartbeatsCarryAnIntegerUserid) {
  Connect();
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.Count("001") >= 1; }));  // the first at once
  auto m = peer.Messages()[0];
  EXPECT_EQ("POST/HTTP/1.1\r\nConnection: keep-alive\r\nContent-type: application/x-www-form-urlencoded\r\n"
            "Content-Length: " + std::to_string(m.body.size()),
            m.header);
  ASSERT_TRUE(m.jsonOk);
  EXPECT_EQ(0, m.json["en"].asInt());
  EXPECT_EQ("07", m.json["cmd"]["md"].asString());
  ASSERT_TRUE(m.json["cmd"]["Userid"].isIntegral());
  EXPECT_EQ(7, m.json["cmd"]["Userid"].asInt());
  EXPECT_EQ("tok-SECRET-42", m.json["cmd"]["token"].asString());
  // then one every 5 s (on the layer's clock)
  qtclock::SetSpeed(1000);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.Count("001") >= 4; }));
}

TEST(MessageCentreBodies, UseridAndQuery) {
  Json::Value v;
  Json::Reader r;
  ASSERT_TRUE(r.parse(CHttpClient::HeartbeatBody("abc", "t"), v));
  EXPECT_EQ(0, v["cmd"]["Userid"].asInt());
  ASSERT_TRUE(r.parse(CHttpClient::HeartbeatBody("00123x", "t"), v));
  EXPECT_EQ(123, v["cmd"]["Userid"].asInt());
  ASSERT_TRUE(r.parse(CHttpClient::QueryBody("007", "55", ""), v));
  EXPECT_EQ("005", v["cmd"]["fc"].asString());
  EXPECT_EQ("007", v["cmd"]["userid"].asString());
  EXPECT_EQ("55", v["cmd"]["infoid"].asString());
  EXPECT_TRUE(v["cmd"]["token"].isString());
}

TEST_F(MessageCentreTest, QueryIsAnswered) {
  Connect();
  client->QueryInfoContent("007", "55");
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return Bodies() == 1; }));
  Json::Value v;
  Json::Reader r;
  ASSERT_TRUE(r.parse(g_bodies[0], v));
  EXPECT_EQ("55", v["infoid"].asString());
  EXPECT_EQ(1, peer.Count("005"));
}

TEST_F(MessageCentreTest, PushesAreDeliveredWholeAndOnce) {
  Connect();
  peer.Push("{\"n\":1}");
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return Bodies() == 1; }));
  peer.PushCoalesced({"{\"n\":2}", "{\"n\":3}", "{\"n\":4}"});
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return Bodies() == 4; }));
  peer.PushSplit("{\"n\":5,\"pad\":\"" + std::string(200, 'x') + "\"}", 6, 5);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return Bodies() == 5; }));
  std::string big = "{\"n\":6,\"pad\":\"" + std::string(10000, 'y') + "\"}";  // longer than one read
  peer.Push(big);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return Bodies() == 6; }));
  peer.Push("");  // an empty body is not delivered
  peer.Push("{\"n\":7}");
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return Bodies() == 7; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::lock_guard<std::mutex> g(g_lock);
  ASSERT_EQ(7u, g_bodies.size());
  for (int i = 0; i < 7; ++i) {
    Json::Value v;
    Json::Reader r;
    ASSERT_TRUE(r.parse(g_bodies[i], v)) << g_bodies[i];
    EXPECT_EQ(i + 1, v["n"].asInt());
  }
  EXPECT_EQ(big, g_bodies[5]);
}

TEST_F(MessageCentreTest, ReconnectsAfterThePeerCloses) {
  Connect();
  qtclock::SetSpeed(1000);  // the 15-s reconnect round in about 15 ms
  int beats = peer.Count("001");
  peer.CloseClients();
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_fail == 1; }));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_success == 2; }));
  EXPECT_EQ(1, g_fail.load());
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.Count("001") > beats + 1; }));
  EXPECT_EQ(2, peer.Accepted());
}

TEST_F(MessageCentreTest, NoReconnectWhileTheNetworkIsDown) {
  CHttpClient::SetNetworkAliveProbe(&Down);
  Connect();
  qtclock::SetSpeed(1000);
  peer.CloseClients();
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_fail == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // several rounds
  EXPECT_EQ(1, peer.Accepted());
  CHttpClient::SetNetworkAliveProbe(&Alive);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_success == 2; }));
}

TEST_F(MessageCentreTest, HostNameNeverConnectsAndRaisesNothing) {
  qtclock::SetSpeed(1000);
  client->ConnectServer(u"localhost", peer.Port());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(0, peer.Accepted());
  EXPECT_EQ(0, g_success.load());
  EXPECT_EQ(0, g_fail.load());
}

TEST_F(MessageCentreTest, GarbageDropsTheConnectionAndItComesBack) {
  Connect();
  qtclock::SetSpeed(1000);
  peer.PushRaw(std::string(9000, 'G'));  // no header ever ends
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_fail == 1; }));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_success == 2; }));
  EXPECT_EQ(0u, Bodies());
}

// The engine's running notes (heartbeats, the reconnection watch): traces on
// standard error while tracing is on, never the token; nothing at all without.
TEST_F(MessageCentreTest, RunningNotesAreTracesOnlyAndNeverCarryTheToken) {
  for (bool tracing : {true, false}) {
    SCOPED_TRACE(tracing ? "tracing" : "not tracing");
    if (tracing) ::setenv("QTERM_TRACE", "1", 1);
    else ::unsetenv("QTERM_TRACE");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    g_success = 0;
    if (!client) {
      client = std::make_unique<CHttpClient>();
      client->SetCallHttpData(&OnData);
      client->SetCallHttpConn(&OnConn);
      ASSERT_EQ(1u, client->Construct());
      client->SetTokenAndUserID("tok-SECRET-42", "007");
    }
    const auto before = peer.Count("001");
    client->ConnectServer(u"127.0.0.1", peer.Port());
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_success == 1; }));
    qtclock::SetSpeed(1000);
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer.Count("001") >= before + 3; }));
    client->QueryInfoContent("007", "1");
    peer.CloseClients();
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return g_success == 2; }));
    client.reset();
    qtclock::Reset();
    const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    ::unsetenv("QTERM_TRACE");
    EXPECT_EQ("", out);
    if (tracing) EXPECT_NE(std::string::npos, err.find("心跳包")) << err;
    else EXPECT_EQ(std::string::npos, err.find("心跳包")) << err;
    EXPECT_EQ(std::string::npos, err.find("SECRET"));
  }
}

TEST(MessageCentreFraming, Messages) {
  std::string body;
  auto frame = [&](const std::string& s) {
    body = "<none>";
    return CHttpClient::FrameHttpMessage(s.data(), static_cast<long>(s.size()), body);
  };
  std::string one = MessageCentrePeer::Message("{\"a\":1}");
  EXPECT_EQ(static_cast<long>(one.size()), frame(one + one));
  EXPECT_EQ("{\"a\":1}", body);
  EXPECT_EQ(0, frame(one.substr(0, one.size() - 1)));
  EXPECT_EQ(0, frame("HTTP/1.1 200 OK\r\nContent-Len"));
  // no Content-Length: the message has no body
  EXPECT_EQ(19, frame("HTTP/1.1 200 OK\r\n\r\nrest"));
  EXPECT_EQ("", body);
  EXPECT_EQ(-1, frame(std::string(9000, 'x')));
  EXPECT_EQ(-1, frame("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n"));
  std::string v;
  EXPECT_TRUE(CHttpClient::GetHttpHeaderField("A: 1\r\n  content-length : 120 ;\r\n", "Content-Length", v));
  EXPECT_EQ("120", v);
  EXPECT_FALSE(CHttpClient::GetHttpHeaderField("NoColon\r\nB: 2", "Content-Length", v));
  EXPECT_TRUE(CHttpClient::GetHttpHeaderField("X-Long: " + std::string(50, 'z'), "x-long", v));
  EXPECT_EQ(31u, v.size());
}

TEST_F(MessageCentreTest, RequestPacketLayout) {
  Connect();
  std::string body(120, 'b');
  client->PackHttpPacket(body);
  client->PackHttpPacket("");  // nothing
  ASSERT_TRUE(LoopbackServer::WaitFor([&] {
    for (auto& m : peer.Messages())
      if (m.body == body) return true;
    return false;
  }));
  EXPECT_NE(std::string::npos,
            peer.Received().find("Content-Length: 120\r\n\r\n" + body));
}

}  // namespace
