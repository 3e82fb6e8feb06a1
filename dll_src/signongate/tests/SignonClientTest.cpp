// The sign-on client against the loopback sign-on service: what each request
// puts on the wire, how answers reach the store and the sink, and how the
// worker queue behaves on stop, on 3011 answers and with the network down.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "AuthManager.h"
#include "Clock.h"
#include "CodePage.h"
#include "HttpServicePeer.h"
#include "LastError.h"
#include "Library.h"
#include "RefusedPort.h"
#include "RightsTable.h"
#include "TempInstall.h"
#include "TextCoding.h"
#include "TraceLog.h"
#include "WinHttp.h"

namespace {

using auth::CAuthManager;
using peers::HttpServicePeer;
using peers::LoopbackServer;

std::string U8(const char16_t* s) { return qtsys::WideToUtf8(s); }

// Records every sink call as one line.
class Sink : public auth::iSignonGateNotify {
 public:
  std::function<void()> onBottom;  // runs inside OnQueryBottom

  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> g(m_);
    return events_;
  }
  bool WaitCount(size_t n, int limitMs = 20000) {
    return LoopbackServer::WaitFor([&] { return Events().size() >= n; }, limitMs);
  }

  void OnLogin(bool ok, const WCHAR* m) override { Add("OnLogin", ok, m); }
  void OnQueryCustInfo(bool ok, const WCHAR* m) override { Add("OnQueryCustInfo", ok, m); }
  void OnLogout(bool ok, const WCHAR* m) override { Add("OnLogout", ok, m); }
  void OnQueryPermission(bool ok, const WCHAR* m) override { Add("OnQueryPermission", ok, m); }
  void OnQueryTip(bool ok, const WCHAR* m) override { Add("OnQueryTip", ok, m); }
  void OnQueryTimingMsg(bool ok, const WCHAR* m) override { Add("OnQueryTimingMsg", ok, m); }
  void OnSaveUserRecord(bool ok, const WCHAR* m) override { Add("OnSaveUserRecord", ok, m); }
  void OnQueryServerInfo(bool ok, const WCHAR* m) override { Add("OnQueryServerInfo", ok, m); }
  void OnQueryAdvert(bool ok, const WCHAR* m) override { Add("OnQueryAdvert", ok, m); }
  void OnQueryBanner(bool ok, const WCHAR* m) override { Add("OnQueryBanner", ok, m); }
  void OnQueryBottom(bool ok, const WCHAR* m) override {
    if (onBottom) onBottom();
    Add("OnQueryBottom", ok, m);
  }
  void OnQueryToolbar(bool ok, const WCHAR* m) override { Add("OnQueryToolbar", ok, m); }
  void OnUpdateUserStock(bool ok, const WCHAR* m) override { Add("OnUpdateUserStock", ok, m); }
  void OnUploadFile(bool ok, bool isData, const WCHAR* m) override {
    Add(isData ? "OnUploadFile data" : "OnUploadFile", ok, m);
  }
  void OnQuerySubscribe(bool ok, const WCHAR* m) override { Add("OnQuerySubscribe", ok, m); }
  void OnSessionInvalid(const WCHAR* m) override { Add("OnSessionInvalid", true, m); }
  void OnQueryUserStock(bool ok, const WCHAR* m) override { Add("OnQueryUserStock", ok, m); }
  void OnRequestUrl(const char* a) override { Raw("OnRequestUrl", a); }
  void OnStrategyRoute(const char* a) override { Raw("OnStrategyRoute", a); }
  void OnQueryChooseModes(const char* a) override { Raw("OnQueryChooseModes", a); }
  void OnQueryChooseResult(const char* a, const char* x) override { Raw(std::string("OnQueryChooseResult ") + x, a); }
  void OnQueryChooseConfig(const char* a, const char* x) override { Raw(std::string("OnQueryChooseConfig ") + x, a); }
  void OnQueryAllChooseTypes(const char* a) override { Raw("OnQueryAllChooseTypes", a); }
  void OnQueryStockList(const char* a, bool d30) override { Raw(d30 ? "OnQueryStockList 30" : "OnQueryStockList", a); }
  void OnCheckSession(const char* a) override { Raw("OnCheckSession", a); }

 private:
  void Add(const std::string& what, bool ok, const WCHAR* m) {
    std::lock_guard<std::mutex> g(m_);
    events_.push_back(what + (ok ? " ok" : " failed") + (m && *m ? " " + U8(m) : ""));
  }
  void Raw(const std::string& what, const char* a) {
    std::lock_guard<std::mutex> g(m_);
    events_.push_back(what + " [" + (a ? a : "") + "]");
  }
  std::mutex m_;
  std::vector<std::string> events_;
};

class SignonClientTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    client_ = new CAuthManager;
    client_->SetNotify(&sink_);
  }
  void TearDown() override {
    client_->Release();
    qtclock::Reset();
    qtnet::SetTrustedCaFile("");
    qtest::TempInstallTest::TearDown();
  }
  void StartAt(const std::string& base) {
    std::u16string w = qtsys::Utf8ToWide(base);
    ASSERT_TRUE(client_->Init(w.c_str(), {1, 2}));
  }

  HttpServicePeer peer_;
  Sink sink_;
  CAuthManager* client_ = nullptr;
};

TEST_F(SignonClientTest, LoginPostsTheSortedFormAndFillsTheUserRecord) {
  struct Case {
    const char* name;
    bool tls;
    const char16_t *mobile, *pwd;
    std::string body;
  } cases[] = {
      {"plain", false, u"A", u"B", "channelType=D&deviceToken=E&mobile=A&orgCode=C&pwd=B&versionNumber=F"},
      {"tls", true, u"A", u"B", "channelType=D&deviceToken=E&mobile=A&orgCode=C&pwd=B&versionNumber=F"},
      // a value cannot add or override a field; texts go as UTF-8
      {"escaped", false, u"林A", u"p&mobile=Z=",
       "channelType=D&deviceToken=E&mobile=%E6%9E%97A&orgCode=C&pwd=p%26mobile%3DZ%3D&versionNumber=F"},
      // texts whose GBK form ends in the byte 0x5C, and a backslash of its own
      {"gbk 0x5c", false, u"乗", u"誠\\嘰",
       "channelType=D&deviceToken=E&mobile=%E4%B9%97&orgCode=C&pwd=%E8%AA%A0%5C%E5%98%B0&versionNumber=F"},
  };
  std::string ca = (InstallDir() / "peer.pem").string();
  ASSERT_TRUE(peer_.EnableTls(ca));
  qtnet::SetTrustedCaFile(ca);
  ASSERT_TRUE(peer_.Start());
  HttpServicePeer plain;
  ASSERT_TRUE(plain.Start());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HttpServicePeer& p = k.tls ? peer_ : plain;
    size_t before = p.Requests().size();
    size_t events = sink_.Events().size();
    client_->Stop();
    StartAt(p.BaseUrl());
    client_->Login(k.mobile, k.pwd, u"C", u"E", u"D", u"F");
    ASSERT_TRUE(sink_.WaitCount(events + 1));
    EXPECT_EQ(sink_.Events().back(), "OnLogin ok");
    auto reqs = p.Requests();
    ASSERT_EQ(reqs.size(), before + 1);
    const peers::HttpRequest& r = reqs.back();
    EXPECT_EQ(r.path, "/customer/login");
    EXPECT_EQ(r.body, k.body);
    EXPECT_NE(r.head.find("\r\nContent-Type: application/x-www-form-urlencoded;charset:utf-8;\r\n"), std::string::npos);
    auto form = r.Form();
    ASSERT_EQ(form.size(), 6u);
    EXPECT_EQ(r.FormValue("pwd"), U8(k.pwd));
    EXPECT_EQ(r.FormValue("mobile"), U8(k.mobile));
  }
  T_LoginUserInfo u;
  client_->GetServiceDispose()->CopyUserInfo(u);
  EXPECT_EQ(u.loginName, u"lin.qiaoyu");
  EXPECT_EQ(u.nickName, u"乔雨");
  EXPECT_EQ(u.customerId, 4711);
  EXPECT_EQ(u.groupId, 3);
  EXPECT_EQ(u.flag1 + u.flag2 + u.flag3 + u.flag4, 4);
  EXPECT_EQ(client_->GetServiceDispose()->GetSessionCodeUtf8(), "SESS-7F3A-LOOPBACK-0001");

  // later requests carry the session code; log-out resets the record
  client_->CheckSession();
  client_->Logout();
  const size_t logins = std::size(cases);
  ASSERT_TRUE(sink_.WaitCount(logins + 2));
  auto reqs = plain.Requests();
  EXPECT_EQ(reqs[reqs.size() - 2].body, "sessionCode=SESS-7F3A-LOOPBACK-0001");
  EXPECT_EQ(reqs.back().path, "/customer/logout");
  EXPECT_EQ(sink_.Events()[logins],
            "OnCheckSession [" + HttpServicePeer::SignonBody(0, "成功", R"({"valid":true})") + "]");
  EXPECT_EQ(sink_.Events()[logins + 1], "OnLogout ok");
  EXPECT_EQ(client_->GetServiceDispose()->GetSessionCodeUtf8(), "");
}

TEST_F(SignonClientTest, EachRequestGoesToItsPathWithItsFields) {
  ASSERT_TRUE(peer_.Start());
  StartAt(peer_.BaseUrl());
  client_->Login(u"13900001111", u"x", u"ORG9", u"dev", u"7", u"1.0");
  ASSERT_TRUE(sink_.WaitCount(1));

  T_UserStock stock;
  stock.markId = 1;
  stock.code = u"600000";
  stock.name = u"浦江银行";
  std::string gbkName, utf8Name;
  UnicodeToGbk32(stock.name.c_str(), gbkName);
  utf8Name = U8(stock.name.c_str());
  T_UsageRecord use;
  use.funname = u"K线";
  use.producttype = 3;
  use.viewcnt = 9;
  std::string gbkFun;
  UnicodeToGbk32(use.funname.c_str(), gbkFun);
  const std::string session = "SESS-7F3A-LOOPBACK-0001";

  struct Case {
    std::function<void()> call;
    std::string path;
    std::vector<std::pair<std::string, std::string>> form;  // empty: an empty body
  } cases[] = {
      {[&] { client_->QueryTimingMsg(u"5"); }, "/pcinfo/query_timingMsg",
       {{"regfrom", "7"}, {"sendinterStr", "5"}, {"sessionCode", session}}},
      {[&] { client_->QueryToolbar(12); }, "/pcinfo/query_toolbar",
       {{"orgCode", "ORG9"}, {"sessionCode", session}, {"ver", "12"}}},
      {[&] { client_->QueryServerInfo(u"pk", u"ORG1", 48, true, 1, true, false); }, "/pcinfo/query_serverinfo",
       {{"bm", "1"}, {"lv", "0"}, {"orgCode", "ORG1"}, {"pKey", "pk"}, {"ser", "48"}, {"sessionCode", session},
        {"um", "1"}, {"urm", "1"}}},
      {[&] { client_->QueryServerInfoById(2, false, 0, false, true); }, "/pcinfo/query_serverinfo",
       {{"bm", "0"}, {"lv", "1"}, {"orgCode", "ORG9"}, {"pKey", "7"}, {"ser", "2"}, {"sessionCode", session},
        {"um", "0"}, {"urm", "0"}}},
      {[&] { client_->UpdateUserStock(&stock, 1); }, "/customer/update_stock",
       {{"sessionCode", session}, {"stocks", R"([{"code":"600000","markId":"1","name":")" + gbkName + R"("}])"}}},
      {[&] { client_->AddUserStock(&stock, 1); }, "/customer/add",
       {{"code", "600000"}, {"markId", "1"}, {"name", utf8Name}, {"sessionCode", session}}},
      {[&] { client_->DeleteUserStock(nullptr, 0); }, "/customer/delete", {}},
      {[&] { client_->SaveUserRecord({use}); }, "/pcinfo/save_userRecord",
       {{"data", R"([{"funname":")" + U8(use.funname.c_str()) + R"(","productid":"02","producttype":3,"viewcnt":9}])"},
        {"sessionCode", session}}},
      {[&] { client_->SaveUserRecord({}); }, "/pcinfo/save_userRecord", {{"data", "null"}, {"sessionCode", session}}},
      {[&] { client_->UploadFileData(std::string("PK\x03\x04zip\0tail", 12)); }, "/pcinfo/file_upLoad",
       {{"file", "PK\x03\x04zip"}, {"sessionCode", session}, {"suffix", "zip"}, {"type", "1"}}},
      {[&] { client_->QueryStockList(true); }, "/pcinfo/queryStockList",
       {{"listedDays", "30"}, {"pageIndex", "1"}, {"pageSize", "30"}}},
      {[&] { client_->QueryStockList(false); }, "/pcinfo/queryStockList",
       {{"listedDays", "0"}, {"pageIndex", "1"}, {"pageSize", "30"}}},
      {[&] { client_->StrategyRoute(99, u"600000"); }, "/strategy/route",
       {{"limit_type", "all"}, {"pageIndex", "1"}, {"pageSize", "300"}, {"stockCode", "600000"}, {"type", "2010"}}},
      {[&] {
         std::u16string url = qtsys::Utf8ToWide(peer_.BaseUrl() + "/elsewhere/page?x=1");
         client_->RequestUrl(url.c_str(), "2024-1-2");
       },
       "/elsewhere/page", {}},
  };
  for (auto& k : cases) k.call();
  auto wantRequests = 1 + std::size(cases);
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return peer_.Requests().size() >= wantRequests; }, 20000));
  auto reqs = peer_.Requests();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    const peers::HttpRequest& r = reqs[i + 1];
    EXPECT_EQ(r.path, cases[i].path);
    if (cases[i].form.empty()) EXPECT_EQ(r.body, "");
    else EXPECT_EQ(r.Form(), cases[i].form);
  }
  EXPECT_EQ(reqs.back().target, "/elsewhere/page?x=1");
  // the stock-list answers are raw; the tool-bar answer wrote its file
  ASSERT_TRUE(sink_.WaitCount(13));
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "config" / "toolbar_config.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA data=\"toolbar\"><Item name=\"行情\"/></XMLDATA>\n");
  EXPECT_EQ(client_->GetServiceDispose()->GetFileAnswer(), "upload-0001");
}

// The service's subscriptions as the demo user gets them: the options analysis is granted.
TEST_F(SignonClientTest, TheSubscriptionsGrantTheOptionsAnalysis) {
  ASSERT_TRUE(peer_.Start());
  StartAt(peer_.BaseUrl());
  client_->Login(u"demo.guest", u"x", u"ORG9", u"dev", u"7", u"1.0");
  ASSERT_TRUE(sink_.WaitCount(1));
  auth::CRightsTable& table = auth::CRightsTable::Instance();
  table.ClearSubscriptions();
  ASSERT_TRUE(client_->QuerySubscribe());
  ASSERT_TRUE(sink_.WaitCount(2));
  EXPECT_EQ(sink_.Events().back(), "OnQuerySubscribe ok");
  EXPECT_EQ(table.GetCodeRightStateOfKind(auth::CRightsTable::KIND_FUN, u"XGQQ_FX"), 3);
  EXPECT_TRUE(table.IsCodeRightAllowed(u"XGQQ_FX"));
  std::vector<auth::T_RightItem> rows;
  table.GetFunRightList(rows);
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                          [](const auth::T_RightItem& r) { return r.name == u"期权分析" && r.allowed; }));
  table.ClearSubscriptions();
}

TEST_F(SignonClientTest, SessionInvalidAnswersReachOnlyOnSessionInvalid) {
  peer_.SetFault(HttpServicePeer::Fault::SessionInvalid);
  ASSERT_TRUE(peer_.Start());
  StartAt(peer_.BaseUrl());
  client_->QueryTip(u"01");
  client_->QueryServerInfoById(1, true, 1, true, true);
  client_->CheckSession();
  client_->Login(u"a", u"b", u"c", u"d", u"e", u"f");
  ASSERT_TRUE(sink_.WaitCount(4));
  for (const std::string& e : sink_.Events()) EXPECT_EQ(e, "OnSessionInvalid ok 会话已失效，请重新登录");
  auth::T_Right* rights = nullptr;
  T_ServerInfo* servers = nullptr;
  int n = -1;
  client_->GetServiceDispose()->GetServerList(&servers, &n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(servers, nullptr);
  client_->GetServiceDispose()->GetRightList(&rights, &n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(client_->GetServiceDispose()->GetSessionCodeUtf8(), "");
}

TEST_F(SignonClientTest, StopSendsOnlyTheQueuedLogoutAndReturns) {
  ASSERT_TRUE(peer_.Start());
  StartAt(peer_.BaseUrl());
  std::atomic<bool> inSink{false};
  sink_.onBottom = [&] {
    inSink = true;
    // the worker stays here until Stop has dropped the tip
    LoopbackServer::WaitFor([&] { return client_->QueuedRequestCount() == 2; }, 20000);
  };
  client_->QueryBottom();
  ASSERT_TRUE(LoopbackServer::WaitFor([&] { return inSink.load(); }));
  client_->QueryTip(u"01");
  client_->Logout();
  client_->QueryBanner();
  client_->Stop();
  EXPECT_EQ(peer_.Paths(), (std::vector<std::string>{"/pcinfo/query_bottom", "/customer/logout"}));
  EXPECT_EQ(sink_.Events(), (std::vector<std::string>{"OnQueryBottom ok", "OnLogout ok"}));
  EXPECT_EQ(client_->QueuedRequestCount(), 1u);

  // a new start sends what stayed queued
  sink_.onBottom = nullptr;
  StartAt(peer_.BaseUrl());
  ASSERT_TRUE(sink_.WaitCount(3));
  EXPECT_EQ(peer_.Paths().back(), "/pcinfo/query_banner");
}

TEST_F(SignonClientTest, NetworkDownFailsAfterTheTimeoutOnTheLayerClock) {
  peer_.Hold("/customer/login");
  ASSERT_TRUE(peer_.Start());
  // a port nobody listens on: the check-session failure is told to nobody
  const qtest::CRefusedPort dead;
  ASSERT_NE(dead.Port(), 0);
  StartAt(dead.BaseUrl());
  client_->CheckSession();
  client_->Login(u"a", u"b", u"c", u"d", u"e", u"f");
  ASSERT_TRUE(sink_.WaitCount(1));
  // a refused connection is told as such, not as a time-out
  EXPECT_EQ(sink_.Events(), (std::vector<std::string>{"OnLogin failed 无法连接认证服务器"}));

  // a server that takes the request and never answers
  client_->Stop();
  StartAt(peer_.BaseUrl());
  // the clock runs fast once the request is there: only the wait for the answer is shortened
  std::thread faster([&] {
    LoopbackServer::WaitFor([&] { return peer_.Count("/customer/login") == 1; });
    qtclock::SetSpeed(1000);
  });
  uint64_t start = qtclock::NowMs();
  client_->Login(u"a", u"b", u"c", u"d", u"e", u"f");
  faster.join();
  ASSERT_TRUE(sink_.WaitCount(2));
  EXPECT_GE(qtclock::NowMs() - start, static_cast<uint64_t>(auth::CWinHttpRequest::kReceiveTimeoutMs));
  EXPECT_EQ(sink_.Events().back(), "OnLogin failed 获取http回包数据超时");
  EXPECT_EQ(peer_.Count("/customer/login"), 1);
  peer_.Release("/customer/login");
}

TEST_F(SignonClientTest, AnswersAreBoundedInTimeAndSize) {
  ASSERT_TRUE(peer_.Start());
  StartAt(peer_.BaseUrl());
  // a server that trickles a long answer, a few bytes at a time but each well
  // within the receive time-out: the whole exchange has a limit
  peer_.SetLargeBodies(true);
  peer_.SetTrickle(4, 5);
  std::thread faster([&] {
    LoopbackServer::WaitFor([&] { return peer_.Count("/customer/login") == 1; });
    qtclock::SetSpeed(100);
  });
  uint64_t start = qtclock::NowMs();
  client_->Login(u"a", u"b", u"c", u"d", u"e", u"f");
  faster.join();
  ASSERT_TRUE(sink_.WaitCount(1, 180000));
  EXPECT_EQ(sink_.Events().back(), "OnLogin failed 获取http回包数据超时");
  EXPECT_GE(qtclock::NowMs() - start, static_cast<uint64_t>(auth::CWinHttpRequest::kExchangeLimitMs));
  qtclock::Reset();
  peer_.SetTrickle(0, 0);
  peer_.SetLargeBodies(false);
  // an answer longer than the cap fails the exchange
  peers::HttpAnswer endless;
  endless.body = std::string(auth::CWinHttpRequest::kMaxAnswerBytes + 1, ' ');
  peer_.SetAnswer("/customer/login", endless);
  client_->Login(u"a", u"b", u"c", u"d", u"e", u"f");
  ASSERT_TRUE(sink_.WaitCount(2, 180000));  // 32 MB through the loopback: slow under the sanitizers
  EXPECT_EQ(sink_.Events().back(), "OnLogin failed http回包数据过大");
}

TEST_F(SignonClientTest, PasswordsAndSessionCodesStayOutOfTheTrace) {
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "vempebug", ""));
  CTraceLog::Del();  // the next trace looks for the marker here
  ASSERT_TRUE(peer_.Start());
  StartAt(peer_.BaseUrl());
  client_->Login(u"13900001111", u"Pw-Secret-9", u"ORG9", u"dev", u"7", u"1.0");
  client_->CheckSession();
  client_->Logout();
  ASSERT_TRUE(sink_.WaitCount(3));
  client_->Stop();
  std::string all;
  for (auto& f : std::filesystem::recursive_directory_iterator(InstallDir()))
    if (f.is_regular_file() && f.path().string().find("LogTest") != std::string::npos) all += qtest::ReadFile(f.path());
  ASSERT_NE(all.find("/customer/login"), std::string::npos) << "the trace is on";
  EXPECT_EQ(all.find("Pw-Secret-9"), std::string::npos);
  EXPECT_EQ(all.find("SESS-7F3A"), std::string::npos);
  CTraceLog::Del();
}

TEST(SignonGatePlugin, LoadsByNameAndRefusesOtherVersions) {
  setenv("QTERM_DEBUGOUT", "1", 1);
  HMODULE lib = LoadLibraryW(u"signongate.dll");
  ASSERT_NE(lib, nullptr);
  auto factory = reinterpret_cast<PFN_GetSignonGateObj>(GetProcAddress(lib, "GetSignonGateObj"));
  ASSERT_NE(factory, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(factory(5), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "GetSignonGateObj: request version not match: 5!=6\r\n");
  auth::iSignonGate* gate = factory(6);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->GetServiceDispose()->GetUserInfo()->groupId, 1);
  gate->Release();
  FreeLibrary(lib);
}

}  // namespace
