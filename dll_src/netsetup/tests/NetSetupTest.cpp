// The configuration client against the loopback configuration service, and
// its answer parser fed answer texts directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include "Clock.h"
#include "CodePage.h"
#include "ConfigManager.h"
#include "HttpServicePeer.h"
#include "LastError.h"
#include "Library.h"
#include "RefusedPort.h"
#include "TempInstall.h"
#include "TextCoding.h"
#include "WinHttp.h"

namespace {

using netsetup::CConfigManager;
using netsetup::CConfigParser;
using peers::HttpServicePeer;
using peers::LoopbackServer;

class Sink : public netsetup::iNetSetupNotify {
 public:
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> g(m_);
    return events_;
  }
  bool WaitCount(size_t n, int timeoutMs = 20000) {
    return LoopbackServer::WaitFor([&] { return Events().size() >= n; }, timeoutMs);
  }
  void Add(const std::string& e) {
    std::lock_guard<std::mutex> g(m_);
    events_.push_back(e);
  }
  void OnAdSetting(bool ok, const WCHAR* m) override { Note("ad", ok, m); }
  void OnCommonText(bool ok, const WCHAR* m) override { Note("common", ok, m); }
  void OnQuoteTableTab(bool ok, const WCHAR* m) override { Note("tabs", ok, m); }
  void OnToolbarFile(bool ok, const WCHAR* m) override { Note("toolbar", ok, m); }
  void OnDownloadUserData(bool ok, const WCHAR* m) override { Note("download", ok, m); }
  void OnUploadUserData(bool ok, const WCHAR* m) override { Note("upload", ok, m); }

 private:
  void Note(const char* what, bool ok, const WCHAR* m) {
    Add(std::string(what) + (ok ? " ok" : " failed") + (m && *m ? " " + qtsys::WideToUtf8(m) : ""));
  }
  std::mutex m_;
  std::vector<std::string> events_;
};

class NetSetupTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    client_ = new CConfigManager;
  }
  void TearDown() override {
    if (client_) client_->Release();
    qtnet::SetTrustedCaFile("");
    qtest::TempInstallTest::TearDown();
  }
  void Use(const std::string& url) {
    std::u16string w = qtsys::Utf8ToWide(url);
    client_->SetUrl(w.c_str());
  }
  HttpServicePeer peer_;
  Sink sink_;
  CConfigManager* client_ = nullptr;
};

TEST_F(NetSetupTest, EachKindPostsItsBodyAndStoresItsAnswer) {
  std::string ca = (InstallDir() / "peer.pem").string();
  ASSERT_TRUE(peer_.EnableTls(ca));
  qtnet::SetTrustedCaFile(ca);
  ASSERT_TRUE(peer_.Start());
  Use(peer_.BaseUrl() + "/netsetup/api");
  client_->SetNotify(&sink_);
  std::string gbkToken;
  UnicodeToGbk32(u"令牌7", gbkToken);

  EXPECT_TRUE(client_->QueryAdSetting(u"令牌7", u"ignored"));
  EXPECT_TRUE(client_->QueryCommonText(u"T"));
  EXPECT_TRUE(client_->QueryQuoteTableTab(u"T"));
  EXPECT_TRUE(client_->QueryToolbarFile(u"T", u"3.1"));
  EXPECT_TRUE(client_->DownloadUserData(u"T", u"blocks"));
  EXPECT_TRUE(client_->UploadUserData(u"T", u"blocks", u"{\"b\":1}"));
  ASSERT_TRUE(sink_.WaitCount(6));
  auto events = sink_.Events();
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"ad ok", "common ok", "download ok", "tabs ok", "toolbar ok", "upload ok"}));

  std::map<std::string, std::string> bodies;
  for (auto& r : peer_.Requests()) {
    EXPECT_EQ(r.path, "/netsetup/api");
    EXPECT_NE(r.head.find("\r\nContent-type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    bodies[r.ConfigKind()] = r.body;
  }
  EXPECT_EQ(bodies["01/015"], R"({"cmd":{"fc":"015","md":"01","mdl":"01,02","token":")" + gbkToken + R"("},"en":0})" "\n");
  EXPECT_EQ(bodies["02/001"], "{\"cmd\":{\"fc\":\"001\",\"md\":\"02\",\"token\":\"T\"},\"en\":0}\n");
  EXPECT_EQ(bodies["02/003"], "{\"cmd\":{\"fc\":\"003\",\"md\":\"02\",\"token\":\"T\",\"ver\":\"3.1\"},\"en\":0}\n");
  EXPECT_EQ(bodies["01/010"],
            "{\"cmd\":{\"data\":\"{\\\"b\\\":1}\",\"dtype\":\"blocks\",\"fc\":\"010\",\"md\":\"01\",\"token\":\"T\"},\"en\":0}\n");

  netsetup::iServiceDispose* p = client_->GetParser();
  T_AdSetting* ads = nullptr;
  int n = 0;
  p->GetAdSettings(&ads, &n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(std::u16string(ads[0].adname), u"首页横幅");
  p->FreeArray(ads);
  T_QuoteTableTab* tabs = nullptr;
  p->GetQuoteTableTabs(&tabs, &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(tabs[0].marketCode, 12);
  EXPECT_EQ(std::u16string(tabs[0].marketname), u"港股");
  p->FreeArray(tabs);
  T_CommonText text;
  p->GetCommonText(text);
  EXPECT_EQ(std::u16string(text.statuscontent), u"服务正常");
  EXPECT_STREQ(p->GetToolbarVersion(), "3.2");
  EXPECT_TRUE(p->IsToolbarModified());
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "config" / "toolbar_config.xml"), "<XMLDATA data=\"toolbar\"/>\n");
  EXPECT_STREQ(p->GetUserData(), "{\"blocks\":[]}");
}

TEST_F(NetSetupTest, ASecondRequestOfOneKindWaitsForTheFirst) {
  peer_.Hold("02/001");
  ASSERT_TRUE(peer_.Start());
  Use(peer_.BaseUrl() + "/cfg");
  client_->SetNotify(&sink_);
  ASSERT_TRUE(client_->QueryCommonText(u"first"));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer_.Count("02/001") == 1; }));
  std::atomic<bool> returned{false};
  std::thread second([&] {
    client_->QueryCommonText(u"second");
    sink_.Add("second returned");
    returned = true;
  });
  // while the first is held, the second neither returns nor sends
  EXPECT_FALSE(LoopbackServer::WaitFor([&] { return returned || peer_.Count("02/001") > 1; }, 300));
  peer_.Release("02/001");
  second.join();
  ASSERT_TRUE(sink_.WaitCount(3));
  auto ev = sink_.Events();
  auto at = [&](const std::string& s) { return std::find(ev.begin(), ev.end(), s) - ev.begin(); };
  EXPECT_LT(at("common ok"), at("second returned"));
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "common ok"), 2);
}

TEST_F(NetSetupTest, FailuresGoToTheKindsSinkWithTheirTexts) {
  // no sink: nothing is sent, yet the call succeeds
  ASSERT_TRUE(peer_.Start());
  Use(peer_.BaseUrl() + "/cfg");
  EXPECT_TRUE(client_->QueryCommonText(u"T"));
  client_->Release();
  client_ = new CConfigManager;
  EXPECT_EQ(peer_.Requests().size(), 0u);

  client_->SetNotify(&sink_);
  const qtest::CRefusedPort dead;
  ASSERT_NE(dead.Port(), 0);
  Use("gopher://127.0.0.1/cfg");  // no address it can split
  client_->QueryToolbarFile(u"T", u"1");
  ASSERT_TRUE(sink_.WaitCount(1));
  Use(dead.BaseUrl() + "/cfg");  // refused when the request is sent
  client_->QueryCommonText(u"T");
  ASSERT_TRUE(sink_.WaitCount(2));
  Use(peer_.BaseUrl() + "/cfg");
  peer_.SetFault(HttpServicePeer::Fault::CloseWithoutAnswer);
  client_->QueryAdSetting(u"T", u"");
  ASSERT_TRUE(sink_.WaitCount(3));
  peer_.SetFault(HttpServicePeer::Fault::ErrorStatus);
  client_->DownloadUserData(u"T", u"d");
  ASSERT_TRUE(sink_.WaitCount(4));
  peer_.SetFault(HttpServicePeer::Fault::None);
  peer_.SetConfigAnswer("01", "010", {500, HttpServicePeer::ConfigBody(7, "未登录", "")});
  client_->UploadUserData(u"T", u"d", u"x");
  ASSERT_TRUE(sink_.WaitCount(5));
  EXPECT_EQ(sink_.Events(), (std::vector<std::string>{"toolbar failed [工具栏文件]连接HTTP失败！",
                                                       "common failed [通用文本]发送HTTP请求失败！",
                                                       "ad failed [广告设置]发送HTTP请求失败！",
                                                       "download failed 回包数据不是JSON格式",
                                                       "upload failed 未登录"}));
}

TEST_F(NetSetupTest, AnswersAreBoundedInTimeAndSize) {
  ASSERT_TRUE(peer_.Start());
  Use(peer_.BaseUrl() + "/netsetup/api");
  client_->SetNotify(&sink_);
  // a server that trickles a long answer, a few bytes at a time but each well
  // within the receive time-out: the whole exchange has a limit. The clock runs
  // 15 times faster, not more: the receive time-out (2 s of real time then) must
  // outlast the trickle's pauses on a loaded machine
  peer_.SetLargeBodies(true);
  peer_.SetTrickle(4, 5);
  std::thread faster([&] {
    LoopbackServer::WaitFor([&] { return peer_.Count("02/001") == 1; });
    qtclock::SetSpeed(15);
  });
  uint64_t start = qtclock::NowMs();
  EXPECT_TRUE(client_->QueryCommonText(u"T"));
  faster.join();
  ASSERT_TRUE(sink_.WaitCount(1));
  qtclock::Reset();
  EXPECT_EQ(sink_.Events().back(), "common failed [通用文本]发送HTTP请求失败！");
  EXPECT_GE(qtclock::NowMs() - start, static_cast<uint64_t>(netsetup::CClientNet::kExchangeLimitMs));
  peer_.SetTrickle(0, 0);
  peer_.SetLargeBodies(false);
  // an answer longer than the cap fails the exchange
  peers::HttpAnswer endless;
  endless.body = std::string(netsetup::CClientNet::kMaxAnswerBytes + 1, ' ');
  peer_.SetConfigAnswer("02", "001", endless);
  EXPECT_TRUE(client_->QueryCommonText(u"T"));
  ASSERT_TRUE(sink_.WaitCount(2, 240000));  // 32 MiB through a loaded machine
  EXPECT_EQ(sink_.Events().back(), "common failed [通用文本]发送HTTP请求失败！");
}

TEST_F(NetSetupTest, ReleaseWaitsForRunningRequests) {
  peer_.Hold("02/002");
  ASSERT_TRUE(peer_.Start());
  Use(peer_.BaseUrl() + "/cfg");
  client_->SetNotify(&sink_);
  ASSERT_TRUE(client_->QueryQuoteTableTab(u"T"));
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer_.Count("02/002") == 1; }));
  std::thread releaser([&] {
    client_->Release();
    sink_.Add("released");
  });
  EXPECT_FALSE(LoopbackServer::WaitFor([&] { return !sink_.Events().empty(); }, 200));
  peer_.Release("02/002");
  releaser.join();
  client_ = nullptr;
  EXPECT_EQ(sink_.Events(), (std::vector<std::string>{"tabs ok", "released"}));
}

TEST(ConfigParser, AnswerShapesAndTextCuts) {
  auto body = [](const std::string& data) { return HttpServicePeer::ConfigBody(0, "好", data); };
  std::string name70, remark300;
  for (int i = 0; i < 70; ++i) name70 += "名";
  remark300.assign(300, 'r');
  CConfigParser p;
  std::u16string m;
  ASSERT_EQ(p.ParseAdSetting(body(R"([{"adcode":"A","adname":")" + name70 + R"(","remark":")" + remark300 + R"("}])").c_str(), m), 1);
  EXPECT_EQ(m, u"好");
  T_AdSetting* ads = nullptr;
  int n = 0;
  p.GetAdSettings(&ads, &n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(std::u16string(ads[0].adname).size(), 63u);
  EXPECT_EQ(std::u16string(ads[0].remark).size(), 255u);
  EXPECT_EQ(std::u16string(ads[0].adpic), u"");
  p.FreeArray(ads);
  // a character outside the basic plane is not cut in half
  std::string pairs;
  for (int i = 0; i < 40; ++i) pairs += "\xF0\x9F\x98\x80";
  ASSERT_EQ(p.ParseCommonText(body(R"([{"servicetel":")" + pairs + R"(","statuscontent":"一"},{"servicetel":"二"}])").c_str(), m), 1);
  T_CommonText t;
  p.GetCommonText(t);
  EXPECT_EQ(std::u16string(t.servicetel).size(), 62u);
  EXPECT_EQ(std::u16string(t.statuscontent), u"一");

  struct Case {
    const char* name;
    int (CConfigParser::*parse)(const char*, std::u16string&);
    std::string answer;
    int result;
    std::u16string message;
  } cases[] = {
      {"no status counts as 0", &CConfigParser::ParseUploadUserData, R"({"msg":"m"})", 1, u"m"},
      {"status refused", &CConfigParser::ParseUploadUserData, R"({"status":3,"msg":"拒绝"})", 0, u"拒绝"},
      {"status a text", &CConfigParser::ParseUploadUserData, R"({"status":"0"})", 0, u""},
      {"no json", &CConfigParser::ParseAdSetting, "<html>", 0, netsetup::kNotJsonAnswer},
      {"empty", &CConfigParser::ParseAdSetting, "", 0, netsetup::kNotJsonAnswer},
      {"cut short", &CConfigParser::ParseUploadUserData, R"({"status":0,"msg":"m")", 0, netsetup::kNotJsonAnswer},
      {"root an array", &CConfigParser::ParseAdSetting, "[]", 0, netsetup::kNotJsonAnswer},
      {"text member a number", &CConfigParser::ParseQuoteTableTab, body(R"([{"marketCode":12}])"), 0, u"好"},
      {"element no object", &CConfigParser::ParseQuoteTableTab, body("[3]"), 0, u"好"},
      {"empty ad list", &CConfigParser::ParseAdSetting, body("[]"), 1, u"好"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::u16string msg;
    EXPECT_EQ((p.*k.parse)(k.answer.c_str(), msg), k.result);
    EXPECT_EQ(msg, k.message);
  }
  p.GetAdSettings(&ads, &n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ads, nullptr);
  ASSERT_EQ(p.ParseQuoteTableTab(body(R"([{"marketCode":" 12x","marketname":"港股"},{"marketCode":"A1"}])").c_str(), m), 1);
  T_QuoteTableTab* tabs = nullptr;
  p.GetQuoteTableTabs(&tabs, &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(tabs[0].marketCode, 12);
  EXPECT_EQ(tabs[1].marketCode, 0);
  p.FreeArray(tabs);
  // download without data keeps the former text
  ASSERT_EQ(p.ParseDownloadUserData(body(R"({"data":"D1"})").c_str(), m), 1);
  ASSERT_EQ(p.ParseDownloadUserData(body("{}").c_str(), m), 1);
  EXPECT_STREQ(p.GetUserData(), "D1");
}

class ConfigToolbar : public qtest::TempInstallTest {};

TEST_F(ConfigToolbar, ModifyFlagVersionAndFile) {
  auto body = [](const std::string& data) { return HttpServicePeer::ConfigBody(0, "", data); };
  const auto file = InstallDir() / "config" / "toolbar_config.xml";
  CConfigParser p;
  std::u16string m;
  std::string longVer;
  for (int i = 0; i < 30; ++i) longVer += "版";  // 90 bytes
  ASSERT_EQ(p.ParseToolbarFile(body(R"({"modify":1,"filedata":"<a/>","ver":")" + longVer + R"("})").c_str(), m), 1);
  EXPECT_EQ(qtest::ReadFile(file), "<a/>");
  EXPECT_EQ(std::string(p.GetToolbarVersion()), longVer.substr(0, 63));
  EXPECT_TRUE(p.IsToolbarModified());
  // unchanged: nothing written, the version stays
  ASSERT_EQ(p.ParseToolbarFile(body(R"({"modify":false,"filedata":"<b/>","ver":"9"})").c_str(), m), 1);
  EXPECT_EQ(qtest::ReadFile(file), "<a/>");
  EXPECT_EQ(std::string(p.GetToolbarVersion()), longVer.substr(0, 63));
  EXPECT_FALSE(p.IsToolbarModified());
  // changed without a file: refused, the version goes
  EXPECT_EQ(p.ParseToolbarFile(body(R"({"modify":"yes","ver":"9"})").c_str(), m), 0);
  EXPECT_STREQ(p.GetToolbarVersion(), "");
  // a file that cannot be written is reported, the flag stays unset
  std::filesystem::remove_all(InstallDir() / "config");
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "config", "not a folder"));
  EXPECT_EQ(p.ParseToolbarFile(body(R"({"modify":true,"filedata":"<c/>","ver":"10"})").c_str(), m), 0);
  EXPECT_FALSE(m.empty());
  EXPECT_FALSE(p.IsToolbarModified());
}

TEST(NetSetupPlugin, LoadsByNameAndRefusesOtherVersions) {
  setenv("QTERM_DEBUGOUT", "1", 1);
  HMODULE lib = LoadLibraryW(u"netsetup.dll");
  ASSERT_NE(lib, nullptr);
  auto factory = reinterpret_cast<PFN_GetNetSetupObj>(GetProcAddress(lib, "GetNetSetupObj"));
  ASSERT_NE(factory, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(factory(5), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "GetNetSetupObj: request version not match: 5!=6\r\n");
  netsetup::iNetSetupClient* c = factory(6);
  ASSERT_NE(c, nullptr);
  c->Release();
  FreeLibrary(lib);
}

}  // namespace
