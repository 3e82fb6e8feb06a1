// The brokers' trade programs: the records' path checks, the trade list
// file, the default program, the cards' places, the choice from the web
// page and the checked download from a loopback HTTPS server.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "HttpServicePeer.h"
#include "MyZip.h"
#include "PathFactory.h"
#include "TempInstall.h"
#include "TradeAppDownload.h"
#include "TradingTestSupport.h"
#include "WinHttp.h"

namespace {

T_TradeAppInfo App(const char16_t* shortcut, const char16_t* run = u"bin/order.exe") {
  T_TradeAppInfo a;
  a.brokerName = u"澄川证券";
  a.appName = u"澄川委托";
  a.shortcut = shortcut;
  a.run = run;
  a.url = u"pack.zip";
  a.logo = u"logo.png";
  return a;
}

struct T_PathCase {
  const char* what;
  T_TradeAppInfo app;
  bool safe;
};

TEST(TradeApps, PathPartsMustStayInTheirFolders) {
  auto with = [](auto set) {
    T_TradeAppInfo a = App(u"cc01");
    set(a);
    return a;
  };
  const T_PathCase cases[] = {
      {"plain", App(u"cc01"), true},
      {"shortcut ..", App(u".."), false},
      {"shortcut a/b", App(u"a/b"), false},
      {"shortcut a\\b", App(u"a\\b"), false},
      {"empty shortcut", App(u""), false},
      {"run up a folder", App(u"cc01", u"../../evil.sh"), false},
      {"run absolute", App(u"cc01", u"/usr/bin/evil"), false},
      {"run in a sub-folder", App(u"cc01", u"bin/sub/order.exe"), true},
      {"url with a folder", with([](T_TradeAppInfo& a) { a.url = u"x/pack.zip"; }), false},
      {"logo .", with([](T_TradeAppInfo& a) { a.logo = u"."; }), false},
  };
  for (const T_PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsSafeTradeApp(c.app), c.safe);
  }
}

TEST(TradeApps, CardsTakeTheirSlots) {
  const std::vector<POINT> five = TradeCardSlots(5, false);
  const POINT expected[] = {{8, 20}, {194, 20}, {380, 20}, {6, 156}, {192, 156}, {378, 156}};
  ASSERT_EQ(five.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(five[i].x, expected[i].x);
    EXPECT_EQ(five[i].y, expected[i].y);
  }
  EXPECT_EQ(TradeCardSlots(0, true)[0].x, 8);
  EXPECT_EQ(TradeCardSlots(0, false)[0].x, 0);
  EXPECT_EQ(TradeCardSlots(1, false)[1].x, 194);
}

class TradeAppList : public qtest::TempInstallTest {};

TEST_F(TradeAppList, AddingRemovingAndTheDefault) {
  CTradeAppList list(u"lin.qiaozhen");
  ASSERT_TRUE(list.Load());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(list.ListPath().Str())));
  EXPECT_TRUE(list.Apps().empty());
  ASSERT_TRUE(list.Add(App(u"cc01")));
  ASSERT_TRUE(list.Add(App(u"dd02")));
  EXPECT_FALSE(list.Add(App(u"CC01")));  // the same program in other letters
  EXPECT_FALSE(list.Add(App(u"../up")));
  ASSERT_EQ(list.Apps().size(), 2u);
  EXPECT_EQ(list.Apps()[1].shortcut, CString(u"dd02"));
  EXPECT_TRUE(list.Apps()[1].isDefault);
  EXPECT_FALSE(list.Apps()[0].isDefault);
  EXPECT_EQ(list.ProgramFile(list.Apps()[1]), CString(u"./private/lin.qiaozhen/trade/dd02/bin/order.exe"));
  // the default goes: the first becomes the default
  std::filesystem::create_directories("private/lin.qiaozhen/trade/dd02/bin");
  list.Remove(1);
  EXPECT_FALSE(std::filesystem::exists("private/lin.qiaozhen/trade/dd02"));
  ASSERT_EQ(list.Apps().size(), 1u);
  EXPECT_TRUE(list.Apps()[0].isDefault);
}

TEST_F(TradeAppList, OnlyInstalledProgramsAreWrittenAndTheLastTradeElementCounts) {
  CTradeAppList list(u"lin.qiaozhen");
  ASSERT_TRUE(list.Load());
  list.Add(App(u"cc01"));
  list.Add(App(u"dd02"));
  list.Apps()[0].isDownload = 1;
  ASSERT_TRUE(list.Save());
  CTradeAppList again(u"lin.qiaozhen");
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.Apps().size(), 1u);
  EXPECT_EQ(again.Apps()[0].appName, CString(u"澄川委托"));
  ASSERT_TRUE(qtest::WriteFile(
      std::filesystem::path(list.ListPath().Str()),
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><trade><tradeItem shortcut=\"old\" url=\"a.zip\" logo=\"l\" "
      "run=\"r\"/></trade><trade><tradeItem shortcut=\"ee03\" url=\"b.zip\" logo=\"l\" run=\"r.exe\"/><tradeItem "
      "shortcut=\"..\" url=\"c.zip\" logo=\"l\" run=\"r\"/></trade></XMLDATA>"));
  CTradeAppList third(u"lin.qiaozhen");
  ASSERT_TRUE(third.Load());
  ASSERT_EQ(third.Apps().size(), 1u);
  EXPECT_EQ(third.Apps()[0].shortcut, CString(u"ee03"));
  EXPECT_EQ(third.Apps()[0].type, 1);
  EXPECT_EQ(third.Apps()[0].isDefault, 0);
}

TEST_F(TradeAppList, ASaveThatDiesHalfWayLeavesTheOldListWhole) {
  CTradeAppList list(u"lin.qiaozhen");
  ASSERT_TRUE(list.Load());
  list.Add(App(u"cc01"));
  list.Apps()[0].isDownload = 1;
  ASSERT_TRUE(list.Save());
  const std::filesystem::path path(list.ListPath().Str());
  const std::string saved = qtest::ReadFile(path);
  list.Add(App(u"dd02"));
  list.Apps()[1].isDownload = 1;
  // the file-size limit kills the writer part-way through the new list; a
  // forked writer (not a new run of the test) writes in this folder
  GTEST_FLAG_SET(death_test_style, "fast");
  auto dieWhileSaving = [&] {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 64;
    setrlimit(RLIMIT_FSIZE, &limit);
    list.Save();
    std::_Exit(0);
  };
  EXPECT_EXIT(dieWhileSaving(), testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(qtest::ReadFile(path), saved);
  CTradeAppList again(u"lin.qiaozhen");
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.Apps().size(), 1u);
  EXPECT_EQ(again.Apps()[0].shortcut, CString(u"cc01"));
}

TEST(TradeApps, AChoiceIsTakenOnlyFromTheTradeSetPage) {
  const CString page = u"https://brokers.example.test:8443/tradeset/index.html";
  struct {
    const char16_t* from;
    bool taken;
  } cases[] = {{u"https://brokers.example.test:8443/other/page", true},
               {u"https://BROKERS.example.test:8443/x", true},
               {u"http://brokers.example.test:8443/x", false},
               {u"https://brokers.example.test/x", false},
               {u"https://evil.example.test:8443/x", false},
               {u"https://brokers.example.test:8443@evil.example.test/x", false},
               {u"about:blank", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(qtstr::ToUtf8(CString(c.from)));
    EXPECT_EQ(IsTradeSetOrigin(c.from, page), c.taken);
  }
  T_TradeAppInfo a;
  EXPECT_TRUE(ParseTradeChoice(
      R"({"StrBrokerName":"澄川证券","StrAppName":"委托","StrShortcut":"cc01","iType":0,"StrRun":"o.exe","StrUrl":"p.zip","StrLogo":"l.png"})",
      a));
  EXPECT_EQ(a.type, 0);
  EXPECT_EQ(a.shortcut, CString(u"cc01"));
  EXPECT_FALSE(ParseTradeChoice(R"({"StrShortcut":"cc01","StrRun":"../../x","StrUrl":"p.zip","StrLogo":"l"})", a));
  EXPECT_FALSE(ParseTradeChoice("[1,2]", a));
  // the type as a number or as its decimal text
  EXPECT_TRUE(
      ParseTradeChoice(R"({"StrShortcut":"c","iType":"2","StrRun":"r.exe","StrUrl":"u","StrLogo":"l.png"})", a));
  EXPECT_EQ(a.type, 2);
}

// A window that keeps the download's posted results.
class CResultWindow : public CWnd {
 public:
  bool Make() { return CreateEx(0, AfxRegisterWndClass(0), u"卡片", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != 0; }
  std::vector<LPARAM> results;
  int unpacked = 0, logos = 0;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgTradeDownloadDone) results.push_back(l);
    if (m == kMsgTradeUnpackProgress) ++unpacked;
    if (m == kMsgTradeLogoReady) ++logos;
    return CWnd::WindowProc(m, w, l);
  }
};

class TradeAppDownloadTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    const std::string ca = (InstallDir() / "peer-ca.pem").string();
    ASSERT_TRUE(m_server.EnableTls(ca));
    ASSERT_TRUE(m_server.Start());
    qtnet::SetTrustedCaFile(ca);
    // the package: its folder "bin" with the program file
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "bin/order.exe", "#!/bin/sh\necho order\n"));
    CMyZip zip;
    ASSERT_TRUE(zip.Zip_PackFiles(u"bin", u"pack.zip"));
    bool ok = false;
    m_zip = qtest::ReadFile(InstallDir() / "pack.zip", &ok);
    ASSERT_TRUE(ok);
    m_server.SetAnswer("/cc01/pack.zip", peers::HttpAnswer{200, m_zip});
    m_digest = FileSha256(u"pack.zip");
    ASSERT_EQ(m_digest.size(), 64u);
    ASSERT_TRUE(m_window.Make());
  }
  void TearDown() override {
    qtnet::SetTrustedCaFile("");
    m_window.DestroyWindow();
    TempInstallTest::TearDown();
  }
  void Trust(const std::string& digest) {
    ASSERT_TRUE(
        qtest::WriteFile(std::filesystem::path(CPathFactory::GetPublicConfigPath().Str()) / "tradeTrust.xml",
                         "<XMLDATA><program shortcut=\"CC01\" url=\"pack.zip\" sha256=\"" + digest + "\"/></XMLDATA>"));
  }
  LPARAM RunDownload(const CString& base) {
    m_window.results.clear();
    CTradeAppList list(u"lin.qiaozhen");
    T_TradeAppInfo a = App(u"cc01");
    CTradeAppDownload d;
    d.Start(CTradeAppDownload::MakeJob(list, a, base, m_window.m_hWnd, 7));
    EXPECT_TRUE(tradetest::PumpUntil([&] { return !m_window.results.empty(); }, 30000));
    d.Stop();
    return m_window.results.empty() ? 0 : m_window.results.back();
  }
  size_t Fetches() const { return m_server.Requests().size(); }
  bool Installed() const { return std::filesystem::exists("private/lin.qiaozhen/trade/cc01/bin/order.exe"); }

  peers::HttpServicePeer m_server;
  std::string m_zip, m_digest;
  CResultWindow m_window;
};

TEST_F(TradeAppDownloadTest, ATrustedPackageIsFetchedCheckedUnpackedAndStartable) {
  Trust(m_digest);
  EXPECT_EQ(RunDownload(qtstr::FromUtf8(m_server.BaseUrl())), ETDInstalled);
  EXPECT_TRUE(Installed());
  EXPECT_GT(m_window.unpacked, 0);
  ASSERT_EQ(Fetches(), 1u);
  EXPECT_EQ(m_server.Requests()[0].target.rfind("/cc01/pack.zip?rd=", 0), 0u);
  CTradeAppList list(u"lin.qiaozhen");
  T_TradeAppInfo a = App(u"cc01");
  a.isDownload = 1;
  EXPECT_TRUE(CheckTradeAppBeforeStart(list, a));
  // a package changed on disk after the set-up is not started
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "zip/trade/cc01/pack.zip", m_zip + "x"));
  EXPECT_FALSE(CheckTradeAppBeforeStart(list, a));
}

TEST_F(TradeAppDownloadTest, APackageThatFailsTheCheckIsNeverUnpacked) {
  Trust(std::string(64, 'a'));
  EXPECT_EQ(RunDownload(qtstr::FromUtf8(m_server.BaseUrl())), ETDVerifyFailed);
  EXPECT_FALSE(Installed());
  EXPECT_EQ(m_window.unpacked, 0);
  EXPECT_FALSE(std::filesystem::exists("zip/trade/cc01/pack.zip"));  // deleted, so the next try fetches again
}

TEST_F(TradeAppDownloadTest, ABrokenPackageOnDiskIsFetchedAgain) {
  Trust(m_digest);
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "zip/trade/cc01/pack.zip", "half a package"));
  EXPECT_EQ(RunDownload(qtstr::FromUtf8(m_server.BaseUrl())), ETDInstalled);
  EXPECT_EQ(Fetches(), 1u);
  EXPECT_TRUE(Installed());
}

TEST_F(TradeAppDownloadTest, AStoppedDownloadEndsWithoutUnpacking) {
  Trust(m_digest);
  m_server.Hold("/cc01/pack.zip");
  CTradeAppList list(u"lin.qiaozhen");
  CTradeAppDownload d;
  d.Start(CTradeAppDownload::MakeJob(list, App(u"cc01"), qtstr::FromUtf8(m_server.BaseUrl()), m_window.m_hWnd, 3));
  ASSERT_TRUE(tradetest::PumpUntil([&] { return Fetches() > 0; }, 30000));
  d.Stop();  // waits for the thread
  EXPECT_FALSE(d.IsRunning());
  m_server.Release("/cc01/pack.zip");
  EXPECT_TRUE(tradetest::PumpUntil([&] { return !m_window.results.empty(); }, 30000));
  ASSERT_EQ(m_window.results.size(), 1u);
  EXPECT_EQ(m_window.results[0], ETDCancelled);
  EXPECT_FALSE(Installed());
  EXPECT_EQ(m_window.unpacked, 0);
}

TEST_F(TradeAppDownloadTest, OnlyHttpsAndOnlyWithATrustedDigest) {
  Trust(m_digest);
  CString plain = qtstr::FromUtf8(m_server.BaseUrl());
  plain.Replace(u"https://", u"http://");
  EXPECT_EQ(RunDownload(plain), ETDNotHttps);
  std::filesystem::remove(std::filesystem::path(CPathFactory::GetPublicConfigPath().Str()) / "tradeTrust.xml");
  EXPECT_EQ(RunDownload(qtstr::FromUtf8(m_server.BaseUrl())), ETDNoTrustedDigest);
  EXPECT_EQ(Fetches(), 0u);
  EXPECT_FALSE(Installed());
}

TEST_F(TradeAppDownloadTest, TheShippedTrustListRefusesEveryPackage) {
  const std::filesystem::path shipped = qtest::SourceDir() / "resources" / "config" / "tradeTrust.xml";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  const std::filesystem::path config(CPathFactory::GetPublicConfigPath().Str());
  std::filesystem::create_directories(config);
  std::filesystem::copy_file(shipped, config / "tradeTrust.xml", std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(TrustedPackageDigest(App(u"cc01")).empty());
  EXPECT_EQ(RunDownload(qtstr::FromUtf8(m_server.BaseUrl())), ETDNoTrustedDigest);
  EXPECT_EQ(Fetches(), 0u);
  EXPECT_FALSE(Installed());
}

TEST_F(TradeAppDownloadTest, ALogoIsFetchedOnceInTheBackgroundOverHttpsOnly) {
  m_server.SetAnswer("/logo/l.png", peers::HttpAnswer{200, "picture"});
  const CString base = qtstr::FromUtf8(m_server.BaseUrl());
  CString plain = base;
  plain.Replace(u"https://", u"http://");
  EXPECT_FALSE(FetchTradeLogoAsync(plain, u"l.png", m_window.m_hWnd));
  for (const char16_t* bad : {u"../l.png", u"a/b.png", u"..", u""})
    EXPECT_FALSE(FetchTradeLogoAsync(base, bad, m_window.m_hWnd)) << qtstr::ToUtf8(CString(bad));
  ASSERT_TRUE(FetchTradeLogoAsync(base, u"l.png", m_window.m_hWnd));
  EXPECT_TRUE(tradetest::PumpUntil([&] { return m_window.logos == 1; }, 30000));
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "image" / "Broker" / "l.png"), "picture");
  // kept: not fetched again
  EXPECT_FALSE(FetchTradeLogoAsync(base, u"l.png", m_window.m_hWnd));
  EXPECT_EQ(Fetches(), 1u);
  // a failed fetch leaves no file
  EXPECT_TRUE(FetchTradeLogoAsync(base, u"none.png", m_window.m_hWnd));
  EXPECT_TRUE(tradetest::PumpUntil([&] { return Fetches() == 2; }, 30000));
  qtest::PumpMessages(100);
  EXPECT_EQ(m_window.logos, 1);
}

}  // namespace

// The trade programs list and the trust list refuse a file of 40,000 nested
// elements (TinyXML's parser recursed per level and overflowed the stack); the
// user's list is kept aside.
TEST_F(TradeAppList, ADeeplyNestedListIsKeptAsideAndATrustListOfOneIsRefused) {
  std::string deep = "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><trade>";
  for (int i = 0; i < 40000; ++i) deep += "<tradeItem>";
  for (int i = 0; i < 40000; ++i) deep += "</tradeItem>";
  deep += "</trade></XMLDATA>";
  CTradeAppList list(u"lin.qiaozhen");
  ASSERT_TRUE(list.Load());
  ASSERT_TRUE(qtest::WriteFile(std::filesystem::path(list.ListPath().Str()), deep));
  CTradeAppList again(u"lin.qiaozhen");
  EXPECT_FALSE(again.Load());
  EXPECT_TRUE(again.Apps().empty());
  // kept aside before a save replaces it
  const std::filesystem::path listFile(list.ListPath().Str());
  std::vector<std::filesystem::path> kept;
  for (const auto& e : std::filesystem::directory_iterator(listFile.parent_path()))
    if (e.path().filename().string().rfind(listFile.filename().string() + ".damaged-", 0) == 0) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(kept[0]), deep.size());
  const std::filesystem::path config(CPathFactory::GetPublicConfigPath().Str());
  std::filesystem::create_directories(config);
  ASSERT_TRUE(qtest::WriteFile(config / "tradeTrust.xml", deep));
  EXPECT_TRUE(TrustedPackageDigest(App(u"cc01")).empty());
}
