// The HTTP client and the URL download helper against loopback servers:
// every result code, statuses, redirects, time-outs on the layer's clock,
// and old files that stay when a download fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "Clock.h"
#include "HttpServicePeer.h"
#include "RefusedPort.h"
#include "TempInstall.h"
#include "UrlDownload.h"
#include "VersionText.h"
#include "WinHttp.h"
#include "WinHttpClient.h"

namespace {

CString U(const std::string& s) { return qtstr::FromUtf8(s); }

peers::HttpAnswer Page(int status, const std::string& body, std::vector<std::pair<std::string, std::string>> headers = {}) {
  peers::HttpAnswer a;
  a.status = status;
  a.body = body;
  a.contentType = "text/plain;charset=UTF-8";
  a.headers = std::move(headers);
  return a;
}

class HttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_peer.Start());
    m_peer.SetAnswer("/text", Page(200, "行情 ok"));
    m_peer.SetAnswer("/missing", Page(404, "<html>not here</html>"));
    // A target without a host, so following it also exercises the joining with the peer's own
    // address.
    m_peer.SetAnswer("/old", Page(302, "", {{"Location", "/text"}}));
    // As long as the client's read buffer, so the body can fill it exactly and the end shows only
    // as a following read of zero bytes.
    m_peer.SetAnswer("/logo.png", Page(200, std::string(4000, 'L')));
  }
  // A fatal assertion leaves a test early, so the clock's speed is put back here and not only in
  // the test that changes it.
  void TearDown() override { qtclock::SetSpeed(1.0); }
  CString Url(const std::string& path) const { return U(m_peer.BaseUrl() + path); }
  peers::HttpServicePeer m_peer;
  qtest::TempDir m_dir;
};

TEST_F(HttpClient, ResultCodesFollowWhatHappened) {
  CWinHttpClient client(u"Mozilla/5.0");
  CString text;
  EXPECT_EQ(client.Get(Url("/text"), text), CWinHttpClient::kDone);
  EXPECT_EQ(text, CString(u"行情 ok"));
  // Without a scheme the address cannot be split, so this fails before any connection is tried.
  EXPECT_EQ(client.Get(u"no-scheme/x", text), CWinHttpClient::kBadUrl);
  EXPECT_EQ(client.Get(Url("/missing"), text), CWinHttpClient::kFailed);  // an error page is no answer
  EXPECT_EQ(client.GetLastStatus(), 404);
  EXPECT_EQ(client.Get(Url("/old"), text), CWinHttpClient::kDone);  // followed
  EXPECT_EQ(text, CString(u"行情 ok"));

  const qtest::CRefusedPort gone;
  ASSERT_NE(gone.Port(), 0);
  const CString closed = U(gone.BaseUrl() + "/x");
  EXPECT_EQ(client.Get(closed, text), CWinHttpClient::kNoServer);

  // The client makes no folders, so opening its temporary file fails although the server has
  // answered with 200.
  const CString file = qtstr::FromUtf8((m_dir / "no-such-folder" / "sub" / "logo.png").string());
  EXPECT_EQ(client.DownloadFile(Url("/logo.png"), file), CWinHttpClient::kFileFailed);

  // the callers' short time-outs are raised to working ones, then honoured
  EXPECT_TRUE(client.SetTimeouts(100, 200));
  m_peer.SetAnswerDelayMs(3000);
  // The speed-up lets even the raised limit run out while the peer is still holding back its
  // answer.
  qtclock::SetSpeed(100.0);
  EXPECT_EQ(client.Get(Url("/text"), text), CWinHttpClient::kTimeout);
  // Normal speed must return before the next request, or its limits would run out a hundred times
  // sooner as well.
  qtclock::SetSpeed(1.0);
  m_peer.SetAnswerDelayMs(0);

  EXPECT_FALSE(client.SetResponseCharset(3));
  // The same client still works after a time-out, and the Chinese characters show that the refused
  // charset changed nothing.
  EXPECT_EQ(client.Get(Url("/text"), text), CWinHttpClient::kDone);
  EXPECT_EQ(text, CString(u"行情 ok"));  // still UTF-8
}

TEST_F(HttpClient, PostsSendTheFormAndDownloadsKeepTheOldFileOnFailure) {
  CWinHttpClient client(u"Mozilla/5.0");
  m_peer.SetAnswer("/form", Page(200, "done"));
  CString text;
  EXPECT_EQ(client.Post(Url("/form"), u"name=林&x=1", text), CWinHttpClient::kDone);
  // An empty form is still sent as a POST, with a null body pointer and length 0.
  EXPECT_EQ(client.Post(Url("/form"), u"", text), CWinHttpClient::kDone);
  const std::vector<peers::HttpRequest> requests = m_peer.Requests();
  // Fatal on purpose: the lines below count back from the end, and size() - 2 would wrap around on
  // a shorter list.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 2].body, "name=林&x=1");
  EXPECT_EQ(requests[requests.size() - 2].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests.back().body, "");

  const auto photo = m_dir / "photo.png";
  ASSERT_TRUE(qtest::WriteFile(photo, "old photo"));
  const CString path = qtstr::FromUtf8(photo.string());
  // The 404 is turned down before the temporary file is opened, so the old photo is never touched.
  EXPECT_EQ(client.DownloadFile(Url("/missing"), path), CWinHttpClient::kFailed);
  EXPECT_EQ(qtest::ReadFile(photo), "old photo");
  EXPECT_EQ(client.DownloadFile(Url("/logo.png"), path), CWinHttpClient::kDone);
  EXPECT_EQ(qtest::ReadFile(photo), std::string(4000, 'L'));
}

TEST_F(HttpClient, ARedirectFromHttpsToHttpIsRefused) {
  peers::HttpServicePeer secure;
  const std::string ca = (m_dir / "ca.pem").string();
  ASSERT_TRUE(secure.EnableTls(ca));
  ASSERT_TRUE(secure.Start());
  // This setting outlives the client, so it is cleared again at the end of the test.
  qtnet::SetTrustedCaFile(ca);
  secure.SetAnswer("/down", Page(302, "", {{"Location", m_peer.BaseUrl() + "/text"}}));
  // The counterpart to "/down": a target without a scheme stays on the https server and is
  // followed.
  secure.SetAnswer("/up", Page(302, "", {{"Location", "/here"}}));
  secure.SetAnswer("/here", Page(200, "secure"));
  CWinHttpClient client(u"Mozilla/5.0");
  CString text;
  EXPECT_EQ(client.Get(U(secure.BaseUrl() + "/down"), text), CWinHttpClient::kFailed);
  // The result code alone would not show this: the plain server was not even asked.
  EXPECT_EQ(m_peer.Count("/text"), 0);
  EXPECT_EQ(client.Get(U(secure.BaseUrl() + "/up"), text), CWinHttpClient::kDone);
  EXPECT_EQ(text, CString(u"secure"));
  qtnet::SetTrustedCaFile("");
}

// Gives the same answer at each call, so one class serves both as a cancelling caller and as a
// patient one, and counts how often it was asked.
class CCountingProgress : public IDownloadProgress {
 public:
  explicit CCountingProgress(bool bGoOn) : m_bGoOn(bGoOn) {}
  bool OnProgress(uint32_t, uint32_t) override {
    ++calls;
    return m_bGoOn;
  }
  int calls = 0;

 private:
  bool m_bGoOn;
};

TEST_F(HttpClient, UrlDownloadReplacesOnlyWithAWholeAnswer) {
  const auto target = m_dir / "market" / "day" / "20260105.dat";
  const CString path = qtstr::FromUtf8(target.string());
  EXPECT_EQ(DownloadUrlToFile(Url("/logo.png"), path, nullptr, true), 1);  // folders made
  EXPECT_EQ(qtest::ReadFile(target), std::string(4000, 'L'));

  ASSERT_TRUE(qtest::WriteFile(target, "yesterday"));
  ::chmod(target.c_str(), 0444);
  // The file is read-only by now, but the missing page is what makes this fail; the last download
  // below shows that the mode does not stand in the way.
  EXPECT_EQ(DownloadUrlToFile(Url("/missing"), path, nullptr, false), -2);
  EXPECT_EQ(qtest::ReadFile(target), "yesterday");  // a failed download loses nothing
  // Stopping from the callback gives the same -2 as a failed answer, and the old content must
  // survive it too.
  CCountingProgress cancel(false);
  EXPECT_EQ(DownloadUrlToFile(Url("/logo.png"), path, &cancel, false), -2);
  // How many times progress is reported depends on how the body arrives, so just one call is
  // required.
  EXPECT_GE(cancel.calls, 1);
  EXPECT_EQ(qtest::ReadFile(target), "yesterday");
  CCountingProgress goOn(true);
  EXPECT_EQ(DownloadUrlToFile(Url("/logo.png"), path, &goOn, false), 1);  // the read-only file is replaced
  EXPECT_EQ(qtest::ReadFile(target), std::string(4000, 'L'));

  // Here the target itself is a folder, which gives -1 and not -2. The folder inside it shows that
  // nothing was cleared away to make room.
  const auto folder = m_dir / "taken";
  std::filesystem::create_directories(folder / "inside");
  EXPECT_EQ(DownloadUrlToFile(Url("/logo.png"), qtstr::FromUtf8(folder.string()), nullptr, false), -1);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));

  EXPECT_FALSE(ClearUrlCacheEntries(CStringArray()));
  // The qualified name picks the download helper's function, as a global one of the same name is
  // called below.
  EXPECT_EQ(urldownload::GetFileVersionText(path), CString(u"0.0.0.0"));
  // the program's own version text stays the application library's
  EXPECT_NE(::GetFileVersionText(CString()), CString(u"0.0.0.0"));
  EXPECT_GT(GetFileModifyTime(path), 0);
  // A missing file is reported as time 0, not as an error.
  EXPECT_EQ(GetFileModifyTime(qtstr::FromUtf8((m_dir / "none").string())), 0);
}

}  // namespace
