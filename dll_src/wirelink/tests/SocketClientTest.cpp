/*
 * Drives CSocketClient against loopback peers: an echo server, scripted HTTP and SOCKS proxies, a
 * port that refuses and a listener that does not answer. A test calls ConnectServer and then
 * polls, because the outcome arrives later through the CSocketNotify callbacks. Payload goes into
 * the send stream and is taken back out of the receive stream. Time limits are reached by changing
 * the speed of the shared qtclock, which has to be reset before the next test. The tests at the
 * end feed proxy answers straight to the parsing functions, without a socket.
 */
#include "SocketClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "EchoServer.h"
#include "ProxyPeer.h"
#include "RefusedPort.h"

using peers::EchoServer;
using peers::LoopbackServer;
using peers::ProxyPeer;

namespace {

// Counts callbacks and leaves the received bytes where they are. The counters are atomic because
// the test polls them while the client raises callbacks from its own threads.
struct Counter : CSocketNotify {
  std::atomic<int> connected{0}, received{0}, errors{0};
  void OnSocketConnected() override { ++connected; }
  void OnSocketRecvOneOrMore() override { ++received; }
  void OnSocketError() override { ++errors; }
};

CString Wide(const std::string& s) { return qtstr::FromUtf8(s); }

// The lock spans the pointer, both length reads and the Skip. Without it, bytes arriving in
// between could move the buffer under the copy, or be skipped without having been copied.
std::string Take(CDataStream& s) {
  s.Lock();
  std::string out(reinterpret_cast<const char*>(s.Ptr()), static_cast<size_t>(s.GetValidDataLength()));
  s.Skip(s.GetValidDataLength());
  s.UnLock();
  return out;
}

// Returns void because ASSERT_EQ requires it; a failure leaves this helper, not the calling test.
void Put(CDataStream& s, const std::string& bytes) {
  ASSERT_EQ(static_cast<long>(bytes.size()),
            s.Write(reinterpret_cast<const signed char*>(bytes.data()), static_cast<long>(bytes.size()), 0));
}

class SocketClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(echo.Start());
    client = std::make_unique<CSocketClient>(notify);
    ASSERT_EQ(1u, client->Construct());
  }
  void TearDown() override {
    // The client goes first, so that its threads are finished while the notify object and the
    // server still exist and before the clock changes speed.
    client.reset();
    qtclock::Reset();
  }
  // An error also ends the wait, so a failed connect is reported at once. The counters add up over
  // a test; one that connects several times must zero them or wait for a higher count.
  bool WaitConnected() { return LoopbackServer::WaitFor([&] { return notify.connected > 0 || notify.errors > 0; }) && notify.connected > 0; }
  bool WaitError() { return LoopbackServer::WaitFor([&] { return notify.errors > 0; }); }
  // Sends through the connection and expects the echo back.
  void ExpectEcho(const std::string& text) {
    Put(client->GetSendStream(), text);
    std::string got;
    // TCP may deliver the echo in pieces, so they are collected until the length is reached.
    // Surplus bytes in the last piece make the comparison below fail.
    ASSERT_TRUE(LoopbackServer::WaitFor([&] {
      got += Take(client->GetRecvStream());
      return got.size() >= text.size();
    }));
    EXPECT_EQ(text, got);
  }

  Counter notify;
  EchoServer echo;
  std::unique_ptr<CSocketClient> client;
};

TEST_F(SocketClientTest, DirectConnectionCarriesBytesBothWays) {
  client->ConnectServer(u"127.0.0.1", echo.Port());
  ASSERT_TRUE(WaitConnected());
  EXPECT_EQ(CSocketClient::ESSConnected, client->GetSocketState());
  EXPECT_NE(0u, client->GetTimeConnected());
  ExpectEcho("hello over loopback");
  // ExpectEcho may have emptied the receive stream before a callback was due. This text is left
  // unread, so its announcement has to come.
  Put(client->GetSendStream(), "announced");
  EXPECT_TRUE(LoopbackServer::WaitFor([&] { return notify.received > 0; }));
  EXPECT_NE(0u, client->GetTimeLastSend());
  EXPECT_NE(0u, client->GetTimeLastRecv());
  EXPECT_EQ(1, notify.connected.load());
}

TEST_F(SocketClientTest, UnreadBytesAreAnnouncedAgain) {
  client->ConnectServer(u"localhost", echo.Port());
  ASSERT_TRUE(WaitConnected());
  Put(client->GetSendStream(), "x");
  // One byte is sent and never taken, yet five announcements are awaited: the callback repeats for
  // as long as data is unread. The length of 1 below shows that nothing else arrived.
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return notify.received >= 5; }));
  EXPECT_EQ(1, client->GetRecvStream().GetValidDataLength());
}

TEST_F(SocketClientTest, UnresolvableHostGivesBadParam) {
  // The .invalid top-level domain is reserved and never resolves, so name lookup has to fail.
  client->ConnectServer(u"no-such-host.invalid", echo.Port());
  ASSERT_TRUE(WaitError());
  EXPECT_EQ(CSocketClient::ESEBadParam, client->GetSocketError());
  EXPECT_EQ(CSocketClient::ESSIdle, client->GetSocketState());
  EXPECT_EQ(0, notify.connected.load());
}

TEST_F(SocketClientTest, RefusedConnectFailsAtOnce) {
  // the clock runs slowly: a wait for the 30-s limit would not end in this test
  qtclock::SetSpeed(0.001);
  const qtest::CRefusedPort closed;
  ASSERT_NE(closed.Port(), 0);
  client->ConnectServer(u"127.0.0.1", closed.Port());
  ASSERT_TRUE(WaitError());
  EXPECT_EQ(CSocketClient::ESEConnect, client->GetSocketError());
  EXPECT_EQ(1, notify.errors.load());
}

TEST_F(SocketClientTest, PeerClosingGivesOneErrorAndKeepsConnectTime) {
  client->ConnectServer(u"127.0.0.1", echo.Port());
  ASSERT_TRUE(WaitConnected());
  unsigned long connectedAt = client->GetTimeConnected();
  // A connect can complete in the listen queue before the server accepts it. Without this wait
  // CloseClients might find no connection to close.
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return echo.OpenConnections() == 1; }));
  echo.CloseClients();
  ASSERT_TRUE(WaitError());
  // Gives a second, unwanted callback time to arrive; its absence cannot be polled for.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(1, notify.errors.load());
  EXPECT_EQ(CSocketClient::ESEClosed, client->GetSocketError());
  EXPECT_EQ(CSocketClient::ESSIdle, client->GetSocketState());
  EXPECT_EQ(connectedAt, client->GetTimeConnected());
  // the first error stays; later ones are ignored
  client->SetSocketError(CSocketClient::ESESend);
  EXPECT_EQ(CSocketClient::ESEClosed, client->GetSocketError());
  // and the owner may connect again
  client->ConnectServer(u"127.0.0.1", echo.Port());
  // The count still holds the first connection, so 2 means that the new one is up.
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return notify.connected == 2; }));
  ExpectEcho("again");
}

TEST_F(SocketClientTest, DisConnectRaisesNoCallback) {
  client->DisConnect();  // idle: nothing
  client->ConnectServer(u"127.0.0.1", echo.Port());
  ASSERT_TRUE(WaitConnected());
  // A close asked for by the owner is not an error: the state returns to idle, the error stays
  // ESENone and no callback is raised, even after the pause.
  client->DisConnect();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(0, notify.errors.load());
  EXPECT_EQ(CSocketClient::ESSIdle, client->GetSocketState());
  EXPECT_EQ(CSocketClient::ESENone, client->GetSocketError());
}

TEST(SocketClientText, Base64Padding) {
  EXPECT_EQ("dTpw", EncodeBase64("u:p"));     // a multiple of three: no padding
  EXPECT_EQ("dTpwdw==", EncodeBase64("u:pw"));  // one more byte: "=="
  // Five bytes leave a group of two, which needs a single "=".
  EXPECT_EQ("dTpwd3c=", EncodeBase64("u:pww"));
  EXPECT_EQ("", EncodeBase64(""));
}

TEST(SocketClientText, WideToNarrowIsUtf8AndBounded) {
  char buf[8];
  EXPECT_TRUE(WideToNarrow(u"ab", buf, sizeof buf));
  EXPECT_STREQ("ab", buf);
  // One wide character becomes three bytes here, so the bound has to be checked on the UTF-8
  // length, not on the number of characters.
  EXPECT_TRUE(WideToNarrow(u"\u7528", buf, sizeof buf));
  EXPECT_STREQ("\xE7\x94\xA8", buf);
  EXPECT_FALSE(WideToNarrow(u"12345678", buf, sizeof buf));  // as many bytes as the buffer
  EXPECT_TRUE(HasControlChars(u"a\r\nb"));
  // The explicit length keeps the text going past the embedded NUL; built as a plain C string it
  // would end after "a".
  EXPECT_TRUE(HasControlChars(CString(u"a\0b", 3)));
  EXPECT_FALSE(HasControlChars(u"user name"));
}

// ---- proxies ----

class ProxyTest : public SocketClientTest {
 protected:
  // Starts the proxy before reading its port, and sets the proxy before connecting. The target is
  // always the echo server, so a working tunnel can be tested with ExpectEcho. An empty user name
  // means that no credentials are offered. Callers that loop must zero the counters they wait on
  // first.
  void Use(ProxyPeer& proxy, int kind, const std::string& user = "", const std::string& pwd = "") {
    ASSERT_TRUE(proxy.Start());
    CProxyInfo info;
    info.m_iProxyType = kind;
    info.m_StrProxyHost = u"127.0.0.1";
    info.m_iProxyPort = proxy.Port();
    info.m_StrUserName = Wide(user);
    info.m_StrUserPwd = Wide(pwd);
    EXPECT_EQ(1u, info.IsUseProxy());
    client->SetProxy(info);
    client->ConnectServer(u"127.0.0.1", echo.Port());
  }
};

TEST_F(ProxyTest, HttpConnectTunnels) {
  // OkInPieces makes the client put the answer together from several reads before it may treat the
  // tunnel as open.
  for (auto answer : {ProxyPeer::HttpAnswer::Ok, ProxyPeer::HttpAnswer::OkInPieces}) {
    ProxyPeer proxy(ProxyPeer::Kind::Http);
    proxy.SetHttpAnswer(answer);
    // Left at 1 from the round before, the counter would satisfy WaitConnected before this
    // connection is up.
    notify.connected = 0;
    Use(proxy, CProxyInfo::EPTHttp);
    ASSERT_TRUE(WaitConnected());
    ExpectEcho("through http");
    std::string req = proxy.LastHttpRequest();
    // A position of 0 means that the request begins with this line, rather than merely containing
    // it.
    EXPECT_EQ(0u, req.find("CONNECT 127.0.0.1:" + std::to_string(echo.Port()) + " HTTP/1.1\r\n"));
    EXPECT_EQ(std::string::npos, req.find("Proxy-Authorization"));
    // Ends the connection while this round's proxy still exists, and lets the next round start
    // from idle.
    client->DisConnect();
  }
}

TEST_F(ProxyTest, HttpBasicCredentialsGoAsUtf8) {
  ProxyPeer proxy(ProxyPeer::Kind::Http);
  proxy.RequireCredentials("用户", "pässword");
  Use(proxy, CProxyInfo::EPTHttp, "用户", "pässword");
  ASSERT_TRUE(WaitConnected());
  // The match runs up to the blank line, so it also fixes this header as the last one and shows
  // that the UTF-8 bytes were encoded, not the wide characters.
  EXPECT_NE(std::string::npos,
            proxy.LastHttpRequest().find("\r\nProxy-Authorization:Basic " + peers::Base64("用户:pässword") + "\r\n\r\n"));
  ExpectEcho("authorised");
}

TEST_F(ProxyTest, HttpRefusals) {
  struct Case {
    ProxyPeer::HttpAnswer answer;
    const char* user;
    CSocketClient::E_SocketError error;
  } cases[] = {
      {ProxyPeer::HttpAnswer::Auth407, "", CSocketClient::ESEProxy},
      {ProxyPeer::HttpAnswer::Ok, "wrong", CSocketClient::ESEProxy},  // bad credentials: 407
      {ProxyPeer::HttpAnswer::OkNoBlankLine, "", CSocketClient::ESERecvTimeOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    ProxyPeer proxy(ProxyPeer::Kind::Http);
    proxy.SetHttpAnswer(c.answer);
    // Only the Ok case asks for the user "right"; the client sends "wrong" there, which turns the
    // prepared Ok into a refusal.
    proxy.RequireCredentials(c.answer == ProxyPeer::HttpAnswer::Ok ? "right" : "", "secret");
    // Only the answer without a blank line has to run into the receive limit. The others keep
    // normal speed, so that a timeout cannot take the place of the expected proxy error.
    qtclock::SetSpeed(c.answer == ProxyPeer::HttpAnswer::OkNoBlankLine ? 1000 : 1);
    notify.errors = 0;
    Use(proxy, CProxyInfo::EPTHttp, c.user, "x");
    ASSERT_TRUE(WaitError());
    EXPECT_EQ(c.error, client->GetSocketError());
    EXPECT_EQ(0, notify.connected.load());
    qtclock::Reset();
  }
}

TEST_F(ProxyTest, ControlCharactersAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char16_t* host;
    // std::u16string carries its own length, which the password with an embedded NUL needs.
    std::u16string user, pwd;
  } cases[] = {
      {u"127.0.0.1\r\nX-Injected: 1", u"", u""},
      {u"127.0.0.1", u"user\r\nX: y", u"p"},
      {u"127.0.0.1", u"user", std::u16string(u"p\0w", 3)},
      {u"127.0.0.1", u"us\x01er", u"p"},
  };
  // Both protocols have to refuse these texts. In an HTTP request a CR LF would end the line and
  // begin another header.
  for (int kind : {CProxyInfo::EPTHttp, CProxyInfo::EPTSock5}) {
    for (const Case& c : cases) {
      ProxyPeer proxy(kind == CProxyInfo::EPTHttp ? ProxyPeer::Kind::Http : ProxyPeer::Kind::Socks5);
      ASSERT_TRUE(proxy.Start());
      CProxyInfo info;
      info.m_iProxyType = kind;
      info.m_StrProxyHost = u"127.0.0.1";
      info.m_iProxyPort = proxy.Port();
      info.m_StrUserName = CString(c.user.data(), static_cast<int>(c.user.size()));
      info.m_StrUserPwd = CString(c.pwd.data(), static_cast<int>(c.pwd.size()));
      client->SetProxy(info);
      // Zeroed for each case, since WaitError would otherwise return on the previous refusal.
      notify.errors = 0;
      client->ConnectServer(c.host, echo.Port());
      ASSERT_TRUE(WaitError());
      EXPECT_EQ(CSocketClient::ESEBadParam, client->GetSocketError());
      // Not even a connection reached the proxy, so the check runs before the client connects and
      // not just before it sends.
      EXPECT_EQ(0, proxy.Accepted());
      EXPECT_EQ("", proxy.Received());
    }
  }
}

TEST_F(ProxyTest, Socks4GrantsAndRefuses) {
  {
    ProxyPeer proxy(ProxyPeer::Kind::Socks4);
    Use(proxy, CProxyInfo::EPTSock4, "ignored", "ignored");
    ASSERT_TRUE(WaitConnected());
    EXPECT_EQ("127.0.0.1:" + std::to_string(echo.Port()), proxy.LastDestination());
    ExpectEcho("through socks4");
    // 9 bytes: version, command, port, address, empty user id
    std::string hs = proxy.ReceivedPerConnection()[0].substr(0, 9);
    EXPECT_EQ(std::string("\x04\x01", 2), hs.substr(0, 2));
    // The user id is just its terminator although a name was configured: credentials are not sent
    // to this kind of proxy.
    EXPECT_EQ('\0', hs[8]);
    client->DisConnect();
  }
  ProxyPeer proxy(ProxyPeer::Kind::Socks4);
  // DisConnect above raised no error, so the counter is still 0 and WaitError can only see this
  // refusal.
  proxy.SetSocks4Grant(false);
  Use(proxy, CProxyInfo::EPTSock4);
  ASSERT_TRUE(WaitError());
  EXPECT_EQ(CSocketClient::ESEProxy, client->GetSocketError());
}

TEST_F(ProxyTest, Socks5ReadsTheReplyByAddressType) {
  // The address types are IPv4, host name and IPv6. Their replies differ in length, so the client
  // must take the length from the reply itself.
  for (int atyp : {1, 3, 4}) {
    SCOPED_TRACE(atyp);
    ProxyPeer proxy(ProxyPeer::Kind::Socks5);
    proxy.SetSocks5ReplyAddressType(atyp);
    notify.connected = 0;
    Use(proxy, CProxyInfo::EPTSock5);
    ASSERT_TRUE(WaitConnected());
    // Without a user name the client offers only method 0, no authentication.
    EXPECT_EQ(std::vector<uint8_t>{0x00}, proxy.LastSocksMethods());
    // a reply read as a fixed 10 bytes would leave bytes in front of the echo or eat into it
    ExpectEcho("through socks5");
    client->DisConnect();
  }
}

TEST_F(ProxyTest, Socks5UserAndPassword) {
  ProxyPeer proxy(ProxyPeer::Kind::Socks5);
  proxy.RequireCredentials("用户", "密码");
  Use(proxy, CProxyInfo::EPTSock5, "用户", "密码");
  ASSERT_TRUE(WaitConnected());
  // With a user name only method 2 is offered, so a proxy cannot choose to go on without the
  // credentials.
  EXPECT_EQ(std::vector<uint8_t>{0x02}, proxy.LastSocksMethods());
  EXPECT_EQ("用户", proxy.LastUser());
  EXPECT_EQ("密码", proxy.LastPassword());
  ExpectEcho("authorised socks5");
}

TEST_F(ProxyTest, Socks5Refusals) {
  enum Way { WrongPassword, NoCommonMethod, ConnectRefused, UserTooLong };
  for (Way w : {WrongPassword, NoCommonMethod, ConnectRefused, UserTooLong}) {
    SCOPED_TRACE(w);
    ProxyPeer proxy(ProxyPeer::Kind::Socks5);
    // 101 bytes are too many for the client, although the one-byte length field of SOCKS5 could
    // express up to 255.
    std::string user = w == UserTooLong ? std::string(101, 'u') : "user";
    proxy.RequireCredentials(w == NoCommonMethod ? "needed" : user, "right");
    if (w == ConnectRefused) proxy.SetSocks5RefuseConnect(true);
    notify.errors = 0;
    // With an empty user the client offers only "no authentication" while the proxy insists on
    // credentials, which leaves no method in common.
    Use(proxy, CProxyInfo::EPTSock5, w == NoCommonMethod ? "" : user, w == WrongPassword ? "wrong" : "right");
    ASSERT_TRUE(WaitError());
    EXPECT_EQ(CSocketClient::ESEProxy, client->GetSocketError());
    if (w == UserTooLong) {
      // Version 5, one method, method 2: the greeting went out, and the name was refused before
      // any part of it was sent.
      EXPECT_EQ(std::string("\x05\x01\x02", 3), proxy.Received());  // nothing of the sub-negotiation
    }
  }
}

}  // namespace

namespace {

// A listener whose accept queue is full: further connects are never answered.
struct Unanswering {
  int listener = -1;
  std::vector<int> fillers;
  int port = 0;
  Unanswering() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one; getsockname then writes it back into the same
    // struct, which the connects below reuse.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // Even with a backlog of 0 the kernel may queue a connection, so several are made. They are
    // non-blocking because the ones that get no answer would otherwise hang the constructor.
    for (int i = 0; i < 3; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers.push_back(fd);
    }
    // Lets the loopback handshakes settle, so that the queue is full before the client under test
    // connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~Unanswering() {
    for (int fd : fillers) ::close(fd);
    ::close(listener);
  }
};

TEST_F(SocketClientTest, UnansweredConnectTimesOutOnTheClock) {
  Unanswering silent;
  qtclock::SetSpeed(1000);  // the 30-s limit passes in about 30 ms
  client->ConnectServer(u"127.0.0.1", silent.port);
  ASSERT_TRUE(WaitError());
  // Differs from the ESEConnect of a refused port: here nothing came back at all.
  EXPECT_EQ(CSocketClient::ESEConnectTimeOut, client->GetSocketError());
}

}  // namespace

namespace {

// Takes the received bytes as they are announced, and notes whether any came after an error.
struct Collector : CSocketNotify {
  // Set after construction, because the client itself needs the notify object in its constructor.
  // It must be set before ConnectServer, as the receive callback uses it.
  CSocketClient* client = nullptr;
  std::mutex m;
  std::string bytes;
  std::atomic<int> errors{0}, late{0};
  void OnSocketConnected() override {}
  void OnSocketRecvOneOrMore() override {
    std::string got = Take(client->GetRecvStream());
    // Adds up over all rounds, so a single delivery after an error fails every later check as
    // well.
    if (errors) ++late;
    std::lock_guard<std::mutex> g(m);
    bytes += got;
  }
  void OnSocketError() override { ++errors; }
  std::string Bytes() {
    std::lock_guard<std::mutex> g(m);
    return bytes;
  }
};

TEST(SocketClientClose, TheLastBytesBeforeAPeerClosesReachTheOwnerBeforeTheError) {
  EchoServer echo;
  ASSERT_TRUE(echo.Start());
  // Declared before the client and therefore destroyed after it, so callbacks have a live target
  // until the client is gone.
  Collector notify;
  CSocketClient client(notify);
  notify.client = &client;
  ASSERT_EQ(1u, client.Construct());
  // The order of last bytes and close is a matter of timing, so one good round would prove little.
  for (int round = 0; round < 20; ++round) {
    const std::string answer = "last answer " + std::to_string(round);
    // Cleared before connecting; a leftover error would end the wait below before the answer had
    // come.
    notify.errors = 0;
    {
      std::lock_guard<std::mutex> g(notify.m);
      notify.bytes.clear();
    }
    client.ConnectServer(u"127.0.0.1", echo.Port());
    // Collector ignores the connected callback, so the state is polled instead.
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return client.GetSocketState() == CSocketClient::ESSConnected; }));
    // Must be armed before the text is sent, or the echo could pass before the server knows when
    // to close.
    echo.CloseAfterBytes(static_cast<long>(answer.size()));  // echoes it, then closes at once
    Put(client.GetSendStream(), answer);
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return notify.errors > 0; }));
    // Compared without further waiting: once the error is visible, the whole answer must already
    // have been handed over.
    EXPECT_EQ(answer, notify.Bytes()) << "round " << round;
    EXPECT_EQ(0, notify.late.load());
  }
}

// Disconnects from another thread while the main thread announces the connection, so that
// the main thread starts its read/write thread after the disconnect.
class DisconnectedWhileAnnounced : public CSocketClient {
 public:
  explicit DisconnectedWhileAnnounced(CSocketNotify& n) : CSocketClient(n) {}
  std::atomic<int> announced{0};

 protected:
  // Replaces the normal announcement, so the test watches the announced counter instead of the
  // notify object. The join makes sure the disconnect is over before the counter rises and before
  // the client goes on.
  void RaiseConnected() override {
    std::thread([this] { DisConnect(); }).join();
    ++announced;
  }
};

TEST(SocketClientClose, AClientDisconnectedAsItCameUpIsDestroyedCleanly) {
  EchoServer echo;
  ASSERT_TRUE(echo.Start());
  for (int round = 0; round < 5; ++round) {
    Counter notify;
    auto client = std::make_unique<DisconnectedWhileAnnounced>(notify);
    ASSERT_EQ(1u, client->Construct());
    client->ConnectServer(u"127.0.0.1", echo.Port());
    // There is no expectation after this wait; the test passes by getting through the destructor
    // in each round.
    ASSERT_TRUE(LoopbackServer::WaitFor([&] { return client->announced > 0; }));
    client.reset();  // joins every thread it started
  }
}

TEST_F(SocketClientTest, AJumpingClockDoesNotBreakAConnectionThatWorks) {
  client->ConnectServer(u"127.0.0.1", echo.Port());
  ASSERT_TRUE(WaitConnected());
  // Raised only after the connection is up, since the connect limit would expire at once at this
  // speed. 30 s on the clock are 30 ns of real time, so a limit that ignored actual progress would
  // fire during the echoes.
  qtclock::SetSpeed(1e9);  // 30 s pass between any two reads of the clock
  for (int i = 0; i < 5; ++i) ExpectEcho("still there " + std::to_string(i));
  EXPECT_EQ(0, notify.errors.load());
  EXPECT_EQ(CSocketClient::ESENone, client->GetSocketError());
}

}  // namespace

// The state is 1 for an open tunnel, 0 for a refusal and -1 while the head is incomplete. The end
// is the offset just behind the blank line: in the first case 35 + 4 = 39, so "QS" is left over as
// the first bytes from the tunnel. The code must be exactly 200, which is why 2000 is refused, and
// bare LF line ends are accepted.
TEST(ProxyAnswers, HttpConnectAnswerIsJudgedByItsStatusLine) {
  struct Case {
    std::string answer;
    int state;
    size_t headEnd;
  } cases[] = {
      {"HTTP/1.0 200 Connection established\r\n\r\nQS", 1, 39},
      {"HTTP/1.1 200\r\nVia: x\r\n\r\n", 1, 24},
      {"HTTP/1.1 200 OK\n\nrest", 1, 17},
      {"HTTP/1.1 200 OK\r\n", -1, 0},                                    // head not ended yet
      {"HTTP/1.1 403 Forbidden\r\nX-Note: HTTP/1.1 200\r\n\r\n", 0, 48},  // a header saying 200
      {"HTTP/1.1 2000 Odd\r\n\r\n", 0, 21},
      {"\r\n\r\n", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    size_t end = 0;
    EXPECT_EQ(c.state, CSocketClient::ParseHttpProxyAnswer(c.answer.data(), c.answer.size(), &end));
    // An unfinished head has no end, so the offset is compared only once there is a verdict.
    if (c.state >= 0) { EXPECT_EQ(c.headEnd, end); }
  }
}

TEST(ProxyAnswers, SocksReplies) {
  // The second byte decides, 0x5A being the code for granted; the remaining bytes are zero.
  const unsigned char granted[8] = {0x00, 0x5A}, refused[8] = {0x00, 0x5B};
  EXPECT_TRUE(CSocketClient::Socks4Granted(granted));
  EXPECT_FALSE(CSocketClient::Socks4Granted(refused));
  // The total length is worked out from the first four or five bytes, before the rest has arrived:
  // 4 + 4 + 2 = 10 for IPv4, 4 + 16 + 2 = 22 for IPv6, and 4 + 1 + 200 + 2 = 207 for a name of 200
  // bytes. 0 asks for more input, and -1 rejects the reply.
  struct Case {
    std::vector<unsigned char> reply;
    long length;
  } cases[] = {
      {{0x05, 0x00, 0x00, 0x01}, 10},
      {{0x05, 0x00, 0x00, 0x04}, 22},
      {{0x05, 0x00, 0x00, 0x03}, 0},  // the name's length byte is still to come
      {{0x05, 0x00, 0x00, 0x03, 200}, 207},
      {{0x05, 0x05, 0x00, 0x01}, -1},  // connection refused
      {{0x04, 0x00, 0x00, 0x01}, -1},
      {{0x05, 0x00, 0x00, 0x07}, -1},  // unknown address type
  };
  for (const Case& c : cases) EXPECT_EQ(c.length, CSocketClient::Socks5ReplyLength(c.reply.data(), c.reply.size()));
}
