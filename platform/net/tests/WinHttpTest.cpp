// WinHTTP calls against the loopback HTTP peer: what goes on the wire, what
// comes back, TLS trust, proxies, time-outs on the layer's clock, cancelling.
#include "WinHttp.h"

#include <gtest/gtest.h>

#include <thread>

#include "Clock.h"
#include "CodePage.h"
#include "HttpServicePeer.h"
#include "LastError.h"
#include "ProxyPeer.h"
#include "RefusedPort.h"
#include "TempInstall.h"

namespace {

using peers::HttpServicePeer;

std::u16string W(const std::string& s) { return qtsys::Utf8ToWide(s); }

struct Result {
  bool ok = false;
  DWORD error = 0;
  const char* step = "";
  DWORD status = 0;
  std::string body;
};

struct Options {
  std::string proxy;  // named proxy, empty: direct
  std::string proxyUser, proxyPassword;
  int connect = 60000, send = 30000, receive = 30000;
};

// One POST the way the service clients make it, reading in chunks of what is
// reported available.
Result Post(const std::string& url, const std::string& headers, const std::string& body, const Options& o = {}) {
  Result res;
  std::u16string wurl = W(url);
  WCHAR host[512] = {}, path[512] = {};
  URL_COMPONENTS uc{};
  uc.dwStructSize = sizeof uc;
  uc.lpszHostName = host;
  uc.dwHostNameLength = 512;
  uc.lpszUrlPath = path;
  uc.dwUrlPathLength = 512;
  auto fail = [&](const char* step) {
    res.error = GetLastError();
    res.step = step;
    return res;
  };
  if (!WinHttpCrackUrl(wurl.c_str(), 0, 0, &uc)) return fail("crack");
  std::u16string proxy = W(o.proxy);
  HINTERNET s = WinHttpOpen(nullptr, o.proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                            o.proxy.empty() ? nullptr : proxy.c_str(), nullptr, 0);
  if (!s) return fail("open");
  WinHttpSetTimeouts(s, 0, o.connect, o.send, o.receive);
  HINTERNET c = WinHttpConnect(s, host, uc.nPort, 0);
  HINTERNET r = c ? WinHttpOpenRequest(c, u"POST", path, nullptr, nullptr, nullptr,
                                       WINHTTP_FLAG_REFRESH | (uc.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0))
                  : nullptr;
  auto close = [&] {
    if (r) WinHttpCloseHandle(r);
    if (c) WinHttpCloseHandle(c);
    WinHttpCloseHandle(s);
  };
  if (!r) {
    fail("request");
    close();
    return res;
  }
  if (!o.proxyUser.empty()) {
    std::u16string u = W(o.proxyUser), p = W(o.proxyPassword);
    WinHttpSetOption(r, WINHTTP_OPTION_PROXY_USERNAME, u.data(), static_cast<DWORD>(u.size()));
    WinHttpSetOption(r, WINHTTP_OPTION_PROXY_PASSWORD, p.data(), static_cast<DWORD>(p.size()));
  }
  std::u16string wh = W(headers);
  bool ok = WinHttpSendRequest(r, wh.empty() ? nullptr : wh.c_str(), wh.empty() ? 0 : static_cast<DWORD>(-1),
                               body.empty() ? nullptr : const_cast<char*>(body.data()), static_cast<DWORD>(body.size()),
                               static_cast<DWORD>(body.size()), 0);
  if (!ok) {
    fail("send");
  } else if (!WinHttpReceiveResponse(r, nullptr)) {
    fail("receive");
  } else {
    DWORD len = sizeof res.status;
    WinHttpQueryHeaders(r, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &res.status, &len, nullptr);
    for (;;) {
      DWORD avail = 0;
      if (!WinHttpQueryDataAvailable(r, &avail)) {
        fail("available");
        break;
      }
      if (avail == 0) {
        res.ok = true;
        break;
      }
      std::string chunk(avail, '\0');
      DWORD got = 0;
      if (!WinHttpReadData(r, chunk.data(), avail, &got)) {
        fail("read");
        break;
      }
      res.body.append(chunk, 0, got);
    }
  }
  close();
  return res;
}

const char kFormHeader[] = "Content-Type: application/x-www-form-urlencoded;charset:utf-8;";

class WinHttpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    qtclock::Reset();
    qtnet::SetTrustedCaFile("");
  }
  qtest::TempDir tmp_;
};

TEST_F(WinHttpTest, PostsExactlyAndReadsAnswersOfEveryShape) {
  struct Case {
    const char* name;
    bool tls, chunked, large;
    HttpServicePeer::Fault fault;
    DWORD status;
  } cases[] = {
      {"plain", false, false, false, HttpServicePeer::Fault::None, 200},
      {"tls", true, false, false, HttpServicePeer::Fault::None, 200},
      {"chunked", false, true, false, HttpServicePeer::Fault::None, 200},
      {"large over tls, chunked", true, true, true, HttpServicePeer::Fault::None, 200},
      {"large", false, false, true, HttpServicePeer::Fault::None, 200},
      {"empty body", false, false, false, HttpServicePeer::Fault::EmptyBody, 200},
      {"error page", false, false, false, HttpServicePeer::Fault::ErrorStatus, 500},
  };
  const std::string body = "channelType=D&deviceToken=E&mobile=A&orgCode=C&pwd=B&versionNumber=F";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HttpServicePeer peer;
    if (k.tls) {
      std::string ca = (tmp_ / "peer.pem").string();
      ASSERT_TRUE(peer.EnableTls(ca));
      qtnet::SetTrustedCaFile(ca);
    }
    peer.SetChunked(k.chunked);
    peer.SetLargeBodies(k.large);
    peer.SetFault(k.fault);
    ASSERT_TRUE(peer.Start());
    std::string expected = k.fault == HttpServicePeer::Fault::EmptyBody ? ""
                           : k.fault == HttpServicePeer::Fault::ErrorStatus
                               ? "<html><body>Internal Server Error</body></html>"
                               : HttpServicePeer::SignonBody(0, "成功", "");
    if (k.large) expected.insert(expected.size() - 1, ",\"padding\":\"" + std::string(5000, 'x') + "\"");

    Result r = Post(peer.BaseUrl() + "/customer/logout", kFormHeader, body);
    ASSERT_TRUE(r.ok) << r.step << " " << r.error;
    EXPECT_EQ(r.status, k.status);
    EXPECT_EQ(r.body, expected);

    auto reqs = peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].target, "/customer/logout");
    EXPECT_EQ(reqs[0].body, body);
    EXPECT_EQ(reqs[0].secure, k.tls);
    EXPECT_NE(reqs[0].head.find(std::string("\r\n") + kFormHeader + "\r\n"), std::string::npos) << reqs[0].head;
    EXPECT_EQ(reqs[0].Header("Content-Length"), std::to_string(body.size()));
    // nothing of the transport's own besides Host and Content-Length
    EXPECT_FALSE(reqs[0].HasHeader("Expect"));
    EXPECT_FALSE(reqs[0].HasHeader("Accept"));
    EXPECT_FALSE(reqs[0].HasHeader("User-Agent"));
    qtnet::SetTrustedCaFile("");
  }
}

TEST_F(WinHttpTest, TlsTrustsOnlyTheGivenCertificate) {
  HttpServicePeer peer;
  std::string own = (tmp_ / "peer.pem").string(), other = (tmp_ / "other.pem").string();
  ASSERT_TRUE(peer.EnableTls(own));
  ASSERT_TRUE(HttpServicePeer::WriteUnrelatedCertificate(other));
  ASSERT_TRUE(peer.Start());
  std::string url = peer.BaseUrl() + "/customer/check_session";

  // the system's store does not know the peer, nor does an unrelated certificate
  for (const std::string& ca : {std::string(), other}) {
    qtnet::SetTrustedCaFile(ca);
    Result r = Post(url, kFormHeader, "sessionCode=");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_WINHTTP_SECURE_FAILURE)) << r.step;
  }
  EXPECT_EQ(peer.Requests().size(), 0u);

  qtnet::SetTrustedCaFile(own);
  Result r = Post(url, kFormHeader, "sessionCode=");
  EXPECT_TRUE(r.ok) << r.step << " " << r.error;
  EXPECT_EQ(r.status, 200u);
  // plain HTTP to a TLS port is not an answer
  std::string plain = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/customer/check_session";
  EXPECT_FALSE(Post(plain, kFormHeader, "x=1").ok);
}

TEST_F(WinHttpTest, SilentPeerTimesOutOnTheLayerClock) {
  HttpServicePeer peer;
  peer.Hold("/customer/login");
  ASSERT_TRUE(peer.Start());
  // the clock runs fast once the request is there, so only the wait for the answer is shortened
  std::thread faster([&] {
    peers::LoopbackServer::WaitFor([&] { return peer.Count("/customer/login") == 1; });
    qtclock::SetSpeed(1000);
  });
  Options o;
  o.receive = 30000;
  uint64_t start = qtclock::NowMs();
  Result r = Post(peer.BaseUrl() + "/customer/login", kFormHeader, "mobile=A", o);
  uint64_t elapsed = qtclock::NowMs() - start;
  faster.join();
  EXPECT_FALSE(r.ok);
  EXPECT_STREQ(r.step, "receive");
  EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_WINHTTP_TIMEOUT));
  EXPECT_GE(elapsed, 30000u);
  EXPECT_EQ(peer.Count("/customer/login"), 1);
  peer.Release("/customer/login");
}

TEST_F(WinHttpTest, FailuresReportTheirErrors) {
  // a port nobody listens on
  const qtest::CRefusedPort dead;
  ASSERT_NE(dead.Port(), 0);
  Result refused = Post(dead.BaseUrl() + "/x", kFormHeader, "a=1");
  EXPECT_FALSE(refused.ok);
  EXPECT_STREQ(refused.step, "send");
  EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_WINHTTP_CANNOT_CONNECT));

  HttpServicePeer peer;
  peer.SetFault(HttpServicePeer::Fault::CloseWithoutAnswer);
  ASSERT_TRUE(peer.Start());
  Result closed = Post(peer.BaseUrl() + "/customer/login", kFormHeader, "a=1");
  EXPECT_FALSE(closed.ok);
  EXPECT_STREQ(closed.step, "receive");
  EXPECT_EQ(closed.error, static_cast<DWORD>(ERROR_WINHTTP_CONNECTION_ERROR));

  EXPECT_EQ(WinHttpCloseHandle(reinterpret_cast<HINTERNET>(0x1234)), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WinHttpTest, ClosingTheRequestCancelsAWaitingCall) {
  HttpServicePeer peer;
  peer.Hold("/pcinfo/query_tip");
  ASSERT_TRUE(peer.Start());
  HINTERNET s = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
  HINTERNET c = WinHttpConnect(s, u"127.0.0.1", peer.Port(), 0);
  HINTERNET r = WinHttpOpenRequest(c, u"POST", u"/pcinfo/query_tip", nullptr, nullptr, nullptr, 0);
  ASSERT_TRUE(WinHttpSendRequest(r, nullptr, 0, nullptr, 0, 0, 0));
  std::thread closer([&] {
    peers::LoopbackServer::WaitFor([&] { return peer.Count("/pcinfo/query_tip") == 1; });
    WinHttpCloseHandle(r);
  });
  BOOL ok = WinHttpReceiveResponse(r, nullptr);
  DWORD err = GetLastError();
  closer.join();
  EXPECT_FALSE(ok);
  // cancelled while waiting, or closed just before the wait began
  EXPECT_TRUE(err == ERROR_WINHTTP_OPERATION_CANCELLED || err == ERROR_INVALID_HANDLE) << err;
  WinHttpCloseHandle(c);
  WinHttpCloseHandle(s);
  peer.Release("/pcinfo/query_tip");
}

TEST_F(WinHttpTest, GoesThroughNamedProxies) {
  // https through an HTTP proxy that wants Basic credentials: a CONNECT tunnel
  HttpServicePeer service;
  std::string ca = (tmp_ / "peer.pem").string();
  ASSERT_TRUE(service.EnableTls(ca));
  ASSERT_TRUE(service.Start());
  qtnet::SetTrustedCaFile(ca);
  peers::ProxyPeer proxy(peers::ProxyPeer::Kind::Http);
  proxy.RequireCredentials("proxyuser", "pr0xy-secret");
  ASSERT_TRUE(proxy.Start());
  Options o;
  o.proxy = "127.0.0.1:" + std::to_string(proxy.Port());
  o.proxyUser = "proxyuser";
  o.proxyPassword = "pr0xy-secret";
  Result r = Post(service.BaseUrl() + "/pcinfo/query_banner", kFormHeader, "orgCode=C", o);
  ASSERT_TRUE(r.ok) << r.step << " " << r.error;
  EXPECT_EQ(r.status, 200u);
  EXPECT_EQ(proxy.LastDestination(), "127.0.0.1:" + std::to_string(service.Port()));
  EXPECT_NE(proxy.LastHttpRequest().find("Proxy-Authorization: Basic "), std::string::npos);
  EXPECT_EQ(service.Count("/pcinfo/query_banner"), 1);

  // plain http through a proxy: the request names the whole address
  HttpServicePeer asProxy;
  ASSERT_TRUE(asProxy.Start());
  Options p;
  p.proxy = "http=127.0.0.1:" + std::to_string(asProxy.Port());
  Result viaProxy = Post("http://signon.example.invalid/customer/logout", kFormHeader, "sessionCode=", p);
  ASSERT_TRUE(viaProxy.ok) << viaProxy.step << " " << viaProxy.error;
  ASSERT_EQ(asProxy.Requests().size(), 1u);
  EXPECT_EQ(asProxy.Requests()[0].target, "http://signon.example.invalid/customer/logout");
}

TEST_F(WinHttpTest, AnswerHeadersAreQueried) {
  HttpServicePeer peer;
  ASSERT_TRUE(peer.Start());
  HINTERNET s = WinHttpOpen(u"agent/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, 0);
  HINTERNET c = WinHttpConnect(s, u"127.0.0.1", peer.Port(), 0);
  HINTERNET r = WinHttpOpenRequest(c, u"POST", u"/nowhere", nullptr, nullptr, nullptr, 0);
  WCHAR buf[256];
  DWORD len = sizeof buf;
  EXPECT_FALSE(WinHttpQueryHeaders(r, WINHTTP_QUERY_STATUS_CODE, nullptr, buf, &len, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE));
  ASSERT_TRUE(WinHttpAddRequestHeaders(r, u"X-One: 1\r\nX-Two: 2", static_cast<DWORD>(-1), WINHTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(WinHttpSendRequest(r, nullptr, 0, nullptr, 0, 0, 0));
  ASSERT_TRUE(WinHttpReceiveResponse(r, nullptr));

  DWORD status = 0;
  len = sizeof status;
  ASSERT_TRUE(WinHttpQueryHeaders(r, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status, &len, nullptr));
  EXPECT_EQ(status, 404u);
  len = sizeof buf;
  ASSERT_TRUE(WinHttpQueryHeaders(r, WINHTTP_QUERY_CONTENT_TYPE, nullptr, buf, &len, nullptr));
  EXPECT_EQ(std::u16string(buf), u"text/plain");
  EXPECT_EQ(len, 10u * sizeof(WCHAR));
  DWORD small = 4;
  EXPECT_FALSE(WinHttpQueryHeaders(r, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, buf, &small, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(small, 4u);
  len = sizeof buf;
  EXPECT_FALSE(WinHttpQueryHeaders(r, WINHTTP_QUERY_LOCATION, nullptr, buf, &len, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_HEADER_NOT_FOUND));

  auto reqs = peer.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].Header("X-One"), "1");
  EXPECT_EQ(reqs[0].Header("X-Two"), "2");
  EXPECT_EQ(reqs[0].Header("User-Agent"), "agent/1.0");
  EXPECT_EQ(reqs[0].Header("Content-Length"), "0");
  WinHttpCloseHandle(r);
  WinHttpCloseHandle(c);
  WinHttpCloseHandle(s);
}

TEST(WinHttpCrackUrl, SplitsHttpAndHttpsAddresses) {
  struct Case {
    const char16_t* url;
    BOOL ok;
    DWORD error;
    INTERNET_SCHEME scheme;
    const char16_t* host;
    INTERNET_PORT port;
    const char16_t* path;
    const char16_t* extra;
  } cases[] = {
      {u"http://127.0.0.1:8080/customer/login", TRUE, 0, INTERNET_SCHEME_HTTP, u"127.0.0.1", 8080, u"/customer/login", u""},
      {u"https://signon.example.invalid/a/b?x=1&y=2", TRUE, 0, INTERNET_SCHEME_HTTPS, u"signon.example.invalid", 443, u"/a/b", u"?x=1&y=2"},
      {u"HTTP://user:pw@host.invalid", TRUE, 0, INTERNET_SCHEME_HTTP, u"host.invalid", 80, u"", u""},
      {u"ftp://host.invalid/x", FALSE, ERROR_WINHTTP_UNRECOGNIZED_SCHEME, 0, nullptr, 0, nullptr, nullptr},
      {u"no address", FALSE, ERROR_WINHTTP_UNRECOGNIZED_SCHEME, 0, nullptr, 0, nullptr, nullptr},
      {u"http://host.invalid:99999/", FALSE, ERROR_WINHTTP_INVALID_URL, 0, nullptr, 0, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(qtsys::WideToUtf8(k.url));
    WCHAR host[64], path[64], extra[64];
    URL_COMPONENTS uc{};
    uc.dwStructSize = sizeof uc;
    uc.lpszHostName = host;
    uc.dwHostNameLength = 64;
    uc.lpszUrlPath = path;
    uc.dwUrlPathLength = 64;
    uc.lpszExtraInfo = extra;
    uc.dwExtraInfoLength = 64;
    BOOL ok = WinHttpCrackUrl(k.url, 0, 0, &uc);
    ASSERT_EQ(ok, k.ok);
    if (!ok) {
      EXPECT_EQ(GetLastError(), k.error);
      continue;
    }
    EXPECT_EQ(uc.nScheme, k.scheme);
    EXPECT_EQ(std::u16string(host), k.host);
    EXPECT_EQ(uc.nPort, k.port);
    EXPECT_EQ(std::u16string(path), k.path);
    EXPECT_EQ(std::u16string(extra), k.extra);
  }
  // the path keeps the query when the extra information is not asked for
  {
    WCHAR path[64];
    URL_COMPONENTS uc{};
    uc.dwStructSize = sizeof uc;
    uc.lpszUrlPath = path;
    uc.dwUrlPathLength = 64;
    ASSERT_TRUE(WinHttpCrackUrl(u"http://h.invalid/a/b?x=1", 0, 0, &uc));
    EXPECT_EQ(std::u16string(path), u"/a/b?x=1");
  }
  // a part longer than its buffer
  std::u16string longUrl = u"http://" + std::u16string(600, u'h') + u"/p";
  WCHAR host[512];
  URL_COMPONENTS uc{};
  uc.dwStructSize = sizeof uc;
  uc.lpszHostName = host;
  uc.dwHostNameLength = 512;
  EXPECT_FALSE(WinHttpCrackUrl(longUrl.c_str(), 0, 0, &uc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace

TEST_F(WinHttpTest, TheDefaultAccessTakesTheSystemsProxyButNotForLoopback) {
  HttpServicePeer asProxy, direct;
  ASSERT_TRUE(asProxy.Start());
  ASSERT_TRUE(direct.Start());
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(asProxy.Port())).c_str(), 1);
  auto get = [](const char16_t* host, INTERNET_PORT port) {
    HINTERNET s = WinHttpOpen(u"agent/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, 0);
    HINTERNET c = WinHttpConnect(s, host, port, 0);
    HINTERNET r = WinHttpOpenRequest(c, u"GET", u"/quotes", nullptr, nullptr, nullptr, 0);
    const bool ok = WinHttpSendRequest(r, nullptr, 0, nullptr, 0, 0, 0) && WinHttpReceiveResponse(r, nullptr);
    for (HINTERNET h : {r, c, s}) WinHttpCloseHandle(h);
    return ok;
  };
  EXPECT_TRUE(get(u"quotes.example.invalid", 80));
  EXPECT_TRUE(get(u"127.0.0.1", direct.Port()));
  unsetenv("http_proxy");
  ASSERT_EQ(asProxy.Requests().size(), 1u);
  EXPECT_EQ(asProxy.Requests()[0].target, "http://quotes.example.invalid/quotes");
  EXPECT_EQ(direct.Count("/quotes"), 1);
}
