// Downloads into files from the loopback HTTP peer.
#include "UrlMon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "CodePage.h"
#include "HttpServicePeer.h"
#include "TempInstall.h"
#include "WinHttp.h"

namespace {

using peers::HttpServicePeer;

struct Progress : IBindStatusCallback {
  std::vector<ULONG> codes;
  ULONG last = 0, max = 0;
  ULONG abortAfter = 0;  // bytes; 0 never
  HRESULT stopResult = 1;
  HRESULT OnProgress(ULONG now, ULONG total, ULONG code, LPCWSTR) override {
    codes.push_back(code);
    last = now;
    max = total;
    return abortAfter && now >= abortAfter ? E_ABORT : S_OK;
  }
  HRESULT OnStopBinding(HRESULT hr, LPCWSTR) override {
    stopResult = hr;
    return S_OK;
  }
};

TEST(UrlDownload, WritesWholeAnswersAndKeepsTheOldFileOnFailure) {
  qtest::TempDir tmp;
  HttpServicePeer peer;
  peer.SetChunked(true);
  peer.SetLargeBodies(true);
  ASSERT_TRUE(peer.Start());
  std::string expected = HttpServicePeer::SignonBody(0, "成功", R"({"valid":true})");
  expected.insert(expected.size() - 1, ",\"padding\":\"" + std::string(5000, 'x') + "\"");

  auto target = tmp / "sub" / "data.json";
  ASSERT_TRUE(qtest::WriteFile(target, "old content"));
  std::u16string file = qtsys::Utf8ToWide(target.string());

  struct Case {
    const char* name;
    std::string path;
    ULONG abortAfter;
    HRESULT result;
    bool replaced;
  } cases[] = {
      {"404 keeps the old file", "/missing", 0, INET_E_RESOURCE_NOT_FOUND, false},
      {"cancelled keeps the old file", "/customer/check_session", 1000, E_ABORT, false},
      {"whole answer replaces it", "/customer/check_session", 0, S_OK, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Progress cb;
    cb.abortAfter = k.abortAfter;
    std::u16string url = qtsys::Utf8ToWide(peer.BaseUrl() + k.path);
    EXPECT_EQ(URLDownloadToFileW(nullptr, url.c_str(), file.c_str(), 0, &cb), k.result);
    EXPECT_EQ(cb.stopResult, k.result);
    EXPECT_EQ(qtest::ReadFile(target), k.replaced ? expected : "old content");
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".download"));
    if (k.replaced) {
      EXPECT_EQ(cb.last, expected.size());
      EXPECT_EQ(cb.codes.back(), static_cast<ULONG>(BINDSTATUS_ENDDOWNLOADDATA));
      EXPECT_NE(std::find(cb.codes.begin(), cb.codes.end(), static_cast<ULONG>(BINDSTATUS_DOWNLOADINGDATA)), cb.codes.end());
    }
  }
  EXPECT_EQ(peer.Requests().back().method, "GET");

  // only http and https
  Progress cb;
  EXPECT_NE(URLDownloadToFileW(nullptr, u"file:///etc/passwd", file.c_str(), 0, &cb), S_OK);
  EXPECT_EQ(qtest::ReadFile(target), expected);
}

TEST(UrlDownload, ASecureDownloadFollowsNoRedirectToPlainHttp) {
  qtest::TempDir tmp;
  HttpServicePeer plain, secure;
  ASSERT_TRUE(plain.Start());
  std::string ca = (tmp / "peer.pem").string();
  ASSERT_TRUE(secure.EnableTls(ca));
  qtnet::SetTrustedCaFile(ca);
  ASSERT_TRUE(secure.Start());
  struct Reset {
    ~Reset() { qtnet::SetTrustedCaFile(""); }
  } reset;
  auto redirect = [](const std::string& to) {
    peers::HttpAnswer a;
    a.status = 302;
    a.body = "moved";
    a.contentType = "text/plain\r\nLocation: " + to;  // the peer writes the type line as given
    return a;
  };
  secure.SetAnswer("/to-plain", redirect(plain.BaseUrl() + "/customer/check_session"));
  secure.SetAnswer("/to-secure", redirect(secure.BaseUrl() + "/customer/check_session"));
  plain.SetAnswer("/plain-to-plain", redirect(plain.BaseUrl() + "/customer/check_session"));

  struct Case {
    const char* name;
    std::string url;
    bool followed;
  } cases[] = {
      {"https to http is refused", secure.BaseUrl() + "/to-plain", false},
      {"https to https is followed", secure.BaseUrl() + "/to-secure", true},
      {"http to http is followed", plain.BaseUrl() + "/plain-to-plain", true},
  };
  auto target = tmp / "data.json";
  std::u16string file = qtsys::Utf8ToWide(target.string());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove(target);
    int before = plain.Count("/customer/check_session") + secure.Count("/customer/check_session");
    std::u16string url = qtsys::Utf8ToWide(k.url);
    HRESULT hr = URLDownloadToFileW(nullptr, url.c_str(), file.c_str(), 0, nullptr);
    int after = plain.Count("/customer/check_session") + secure.Count("/customer/check_session");
    EXPECT_EQ(hr == S_OK, k.followed);
    EXPECT_EQ(after - before, k.followed ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(target), k.followed);
  }
}

}  // namespace
