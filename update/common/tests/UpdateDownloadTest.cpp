/*
 * Drives the download side of the updater against a local HTTP server that each test fills itself.
 * Files are added first and then published, because publishing makes the signed list;
 * FetchUpdateList stores that list in the temporary installation, EvaluateUpdateList turns it into
 * file records, and DownloadUpdateFiles brings those into patcher.d/DownLoad. The key in
 * patcher.d/UpdateKey.pem ties the steps together: a list is accepted only if the server holding
 * the matching key signed it. The message box script and log outlive a single call, so they are
 * cleared between tests.
 */
#include "UpdateDownload.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FileSystem.h"
#include "MessageBox.h"
#include "TempInstall.h"
#include "UpdateCommon.h"
#include "UpdateServerPeer.h"

namespace {

class UpdateDownloadTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    ASSERT_TRUE(m_server.Start());
    // Has to follow Start and come before the first fetch, which checks the list's signature
    // against this file.
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateKey.pem", m_server.PublicKeyPem());
  }
  void TearDown() override {
    m_server.Stop();
    QtClearMessageBoxScript();
    QtClearMessageBoxLog();
    qtest::TempInstallTest::TearDown();
  }
  // Returns only the m_aMain group. ASSERT macros need a void function, so failures are recorded
  // with EXPECT and the caller checks the size of the result before using it.
  std::vector<T_UpdateFile> Evaluate() {
    T_UpdateEvaluation ev;
    EXPECT_EQ(FetchUpdateList({qtstr::FromUtf8(m_server.ListUrl() + "?20261201080000")}), ListFetch::Ok);
    EXPECT_TRUE(EvaluateUpdateList(
        u"patcher.d\\UpdateFileList.xml", qtstr::FromUtf8(InstallDir().string()), u"", false, [](WPARAM) {}, &ev));
    return ev.m_aMain;
  }
  peers::UpdateServerPeer m_server;
};

class UdPage : public CGetFileCallback {
 public:
  void SetTotal(int n) override { total = n; }
  void OnFileStart(int) override { ++started; }
  void OnProgress(int, int) override {}
  // Counts a file only when the received result equals the expected value, so done reaches total
  // only if no file fell short.
  void OnFileEnd(int expected, int result) override { done += expected == result ? 1 : 0; }
  int total = 0, started = 0, done = 0;
};

TEST(UpdateAddresses, EncodingAndRules) {
  // The space and the three UTF-8 bytes of the Chinese letter are escaped, while the existing %41
  // is neither escaped again to %2541 nor decoded to A.
  EXPECT_EQ(PercentEncodeUrl(u"https://h/a b/汇.txt?x=%41"), u"https://h/a%20b/%E6%B1%87.txt?x=%41");
  // Plain http is allowed only for this machine, and the host is compared whole:
  // 127.0.0.1.evil.test merely begins like the loopback address. An address without a scheme is
  // refused too.
  struct Case {
    const char16_t* url;
    bool allowed;
  };
  // clang-format off
  const Case cases[] = {
    {u"https://upd.example.test/l.xml", true},
    {u"http://127.0.0.1:8080/l.xml", true},
    {u"http://localhost/l.xml", true},
    {u"http://upd.example.test/l.xml", false},
    {u"http://127.0.0.1.evil.test/l.xml", false},
    {u"http://user@127.0.0.1.evil.test/", false},
    {u"ftp://127.0.0.1/l.xml", false},
    {u"file:///etc/passwd", false},
    {u"127.0.0.1/l.xml", false},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(IsAllowedUpdateUrl(c.url), c.allowed) << CString(c.url);
  // The query is cut off before the test path is appended, so both forms give the same address.
  // SignatureUrl instead puts .sig before the query and keeps the query.
  EXPECT_EQ(ServerTestUrl(u"https://h/l.xml?2026"), u"https://h/l.xml//FileList//ServerTest.txt");
  EXPECT_EQ(ServerTestUrl(u"https://h/l.xml"), u"https://h/l.xml//FileList//ServerTest.txt");
  EXPECT_EQ(SignatureUrl(u"https://h/l.xml?2026"), u"https://h/l.xml.sig?2026");
}

TEST_F(UpdateDownloadTest, SignedListAndCheckedFilesArrive) {
  // The backslash, the Chinese letter and the space make this one name cover URL escaping and the
  // creation of the bin subfolder.
  m_server.AddFile({"bin\\汇 智.dat", "first body", "", 1});
  m_server.AddFile({"empty.dat", "", "", 1});
  m_server.Publish();
  std::vector<T_UpdateFile> list = Evaluate();
  ASSERT_EQ(list.size(), 2u);
  UdPage page;
  ASSERT_TRUE(DownloadUpdateFiles(nullptr, list, &page, nullptr));
  EXPECT_EQ(page.total, 2);
  EXPECT_EQ(page.done, 2);
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "patcher.d/DownLoad/bin/汇 智.dat"), "first body");
  // The content of an empty file cannot show that it arrived, hence the flag.
  bool ok = false;
  qtest::ReadFile(InstallDir() / "patcher.d/DownLoad/empty.dat", &ok);
  EXPECT_TRUE(ok) << "an empty listed file arrives";
  EXPECT_TRUE(QtMessageBoxLog().empty());
}

TEST_F(UpdateDownloadTest, FilesThatFailTheirChecksAreRefused) {
  struct Case {
    peers::UpdateFileSpec spec;
    const char16_t* message;
  };
  // Only the tail of the spec differs: 0, 1, false leads to the length message, 0, 0, true to the
  // checksum message.
  const Case cases[] = {
      {{"a.dat", "body", "", 1, 0, 1, false}, u"长度错误"},
      {{"a.dat", "body", "", 1, 0, 0, true}, u"校验错误"},
  };
  for (const Case& c : cases) {
    // Each case has its own server and so its own key, which must replace the fixture's key file
    // or the fetch would already end in BadSignature.
    peers::UpdateServerPeer server;
    ASSERT_TRUE(server.Start());
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateKey.pem", server.PublicKeyPem());
    server.AddFile(c.spec);
    server.Publish();
    ASSERT_EQ(FetchUpdateList({qtstr::FromUtf8(server.ListUrl())}), ListFetch::Ok);
    T_UpdateEvaluation ev;
    ASSERT_TRUE(EvaluateUpdateList(
        u"patcher.d\\UpdateFileList.xml", qtstr::FromUtf8(InstallDir().string()), u"", false, [](WPARAM) {}, &ev));
    // Drops what the previous case logged, so that exactly one box can be expected below.
    QtClearMessageBoxLog();
    QtScriptMessageBox(IDOK);
    EXPECT_FALSE(DownloadUpdateFiles(nullptr, ev.m_aMain, nullptr, nullptr));
    const auto log = QtMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find(c.message), std::u16string::npos) << CString(log[0].text.c_str());
    EXPECT_FALSE(std::filesystem::exists(InstallDir() / "patcher.d/DownLoad/a.dat"));
  }
}

TEST_F(UpdateDownloadTest, ForgedOrUnsignedListsAreRefused) {
  m_server.AddFile({"a.dat", "body", "", 1});
  m_server.Publish();
  // The new name is as long as the old one, so the length of the list gives nothing away and only
  // the signature can.
  std::string forged = m_server.ListXml();
  forged.replace(forged.find("a.dat"), 5, "b.dat");
  m_server.ServeForgedList(forged);
  EXPECT_EQ(FetchUpdateList({qtstr::FromUtf8(m_server.ListUrl())}), ListFetch::BadSignature);
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "patcher.d/UpdateFileList.xml"));
  // a key the installation does not trust
  peers::UpdateServerPeer other;
  // The list published next is genuine, but the installation now holds another server's key.
  qtest::WriteFile(InstallDir() / "patcher.d/UpdateKey.pem", other.PublicKeyPem());
  m_server.Publish();
  EXPECT_EQ(FetchUpdateList({qtstr::FromUtf8(m_server.ListUrl())}), ListFetch::BadSignature);
  EXPECT_EQ(FetchUpdateList({u"http://upd.example.test/l.xml"}), ListFetch::NoServer);
}

TEST_F(UpdateDownloadTest, SpeedTestPutsTheFastestFirst) {
  peers::UpdateServerPeer slow1, fast, slow2;
  for (peers::UpdateServerPeer* s : {&slow1, &fast, &slow2}) {
    ASSERT_TRUE(s->Start());
    s->Publish();
  }
  // generous: the slow servers wait 1.5 s before they answer
  slow1.Http().SetAnswerDelayMs(1500);
  slow2.Http().SetAnswerDelayMs(1500);
  std::vector<CString> servers;
  for (peers::UpdateServerPeer* s : {&slow1, &fast, &slow2}) servers.push_back(qtstr::FromUtf8(s->ListUrl() + "?1"));
  // Copied before the call, because the sort reorders the vector in place.
  const CString second = servers[1];
  T_SpeedTestResult r = SortServersBySpeed(servers);
  // m_nBest counts in the order before sorting: the fast server stood at index 1 and stands at 0
  // afterwards.
  EXPECT_EQ(r.m_nBest, 1);
  EXPECT_EQ(servers[0], second);
  // Three servers give one line each, and the fourth names the choice.
  ASSERT_EQ(r.m_aLines.size(), 4u);
  EXPECT_EQ(r.m_aLines[3], "选择最快服务器: " + qtstr::ToUtf8(second));
  const std::string log = qtest::ReadFile(InstallDir() / "patcher.d/SortServerResult.txt");
  EXPECT_NE(log.find("测速运行结果: " + qtstr::ToUtf8(servers[1])), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "patcher.d/ServerTest.txt"));
  // one entry: no test, no log
  std::filesystem::remove(InstallDir() / "patcher.d/SortServerResult.txt");
  std::vector<CString> one{second};
  EXPECT_EQ(SortServersBySpeed(one).m_nBest, -1);
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "patcher.d/SortServerResult.txt"));
}

}  // namespace
