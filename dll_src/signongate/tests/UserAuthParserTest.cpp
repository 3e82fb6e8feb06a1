// The answer store's parse operations and the rights table, fed answer texts
// directly: envelopes, value-reading rules, what an accepted, refused, empty
// or broken answer does to the store.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "RightsTable.h"
#include "TempInstall.h"
#include "UserAuthParser.h"

namespace {

using auth::CRightsTable;
using auth::CUserAuthParser;
using Parse = bool (CUserAuthParser::*)(const char*, std::u16string&);

std::string Ok(const std::string& result) { return R"({"code":0,"message":"成功","result":)" + result + "}"; }

template <class T, class Get>
std::vector<T> List(Get get) {
  T* p = nullptr;
  int n = -1;
  get(&p, &n);
  std::vector<T> out(p, p + (n > 0 ? n : 0));
  delete[] p;
  return out;
}

TEST(UserAuthParser, EnvelopesAndValueRules) {
  struct Case {
    const char* name;
    Parse parse;
    std::string answer;
    bool result;
    std::u16string error;
  } cases[] = {
      {"not json", &CUserAuthParser::ParseLogin, "{oops", false, u"解析json串失败"},
      {"array root", &CUserAuthParser::ParseTip, "[1,2]", false, u"json串中不存在code键值"},
      {"no message", &CUserAuthParser::ParseLogin, R"({"code":0,"result":{}})", false, u"json串中不存在message键值"},
      {"code as text", &CUserAuthParser::ParseTip, R"({"code":"0","message":"拒绝","result":[]})", false, u"拒绝"},
      {"code real", &CUserAuthParser::ParseTip, R"({"code":0.0,"message":"m","result":[]})", false, u"m"},
      {"message a number", &CUserAuthParser::ParseTip, R"({"code":2,"message":5,"result":[]})", false, u""},
      {"login without result", &CUserAuthParser::ParseLogin, R"({"code":0,"message":"无"})", false, u"无"},
      {"login result null", &CUserAuthParser::ParseLogin, Ok("null"), false, u"caller"},
      {"ack without result", &CUserAuthParser::ParseSaveUserRecord, R"({"code":0,"message":""})", true, u"caller"},
      // an empty answer is never an acceptance
      {"empty login", &CUserAuthParser::ParseLogin, "", false, u"caller"},
      {"empty logout", &CUserAuthParser::ParseLogout, "", false, u"caller"},
      {"empty check", &CUserAuthParser::ParseCheckSession, "", false, u"caller"},
      {"empty stock update", &CUserAuthParser::ParseUpdateUserStock, "", false, u"caller"},
      {"empty stock add", &CUserAuthParser::ParseAddUserStock, "", false, u"caller"},
      {"empty usage record", &CUserAuthParser::ParseSaveUserRecord, "", false, u"caller"},
      {"empty subscription", &CUserAuthParser::ParseSubscribe, "", false, u"caller"},
      {"comments allowed", &CUserAuthParser::ParseTip, "/* c */" + Ok("[]"), true, u"caller"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CUserAuthParser p;
    std::u16string error = u"caller";
    EXPECT_EQ((p.*k.parse)(k.answer.c_str(), error), k.result);
    EXPECT_EQ(error, k.error);
  }
  std::u16string e;
  CUserAuthParser p;
  EXPECT_TRUE(p.IsSessionInvalid(R"({"code":3011,"message":"会话失效"})", e));
  EXPECT_EQ(e, u"会话失效");
  EXPECT_FALSE(p.IsSessionInvalid(R"({"code":3010,"message":"x"})", e));
  EXPECT_FALSE(p.IsSessionInvalid("", e));
}

TEST(UserAuthParser, LoginRecordTakesOnlyWellTypedValues) {
  CUserAuthParser p;
  T_LoginUserInfo fresh;
  p.CopyUserInfo(fresh);
  EXPECT_EQ(fresh.groupId, 1);
  EXPECT_EQ(fresh.customerId, 0);
  std::u16string e;
  ASSERT_TRUE(p.ParseLogin(Ok(R"({"loginName":"wu.hanfeng","sessionCode":"S1","customerId":42,"mobile":139,)"
                             R"("groupId":2147483648,"state":2147483647,"loginErrorCount":"3"})")
                               .c_str(),
                           e));
  T_LoginUserInfo u;
  p.CopyUserInfo(u);
  EXPECT_EQ(u.loginName, u"wu.hanfeng");
  EXPECT_EQ(u.customerId, 42);
  EXPECT_EQ(u.mobile, u"");
  EXPECT_EQ(u.groupId, 0);
  EXPECT_EQ(u.state, 2147483647);
  EXPECT_EQ(u.loginErrorCount, 0);
  EXPECT_EQ(u.flag1 + u.flag2 + u.flag3 + u.flag4, 4);
  EXPECT_EQ(u.flag5, 0);
  EXPECT_EQ(p.GetSessionCodeUtf8(), "S1");
  // a refused log-in keeps the record, an accepted one without a key clears it
  EXPECT_FALSE(p.ParseLogin(R"({"code":1,"message":"密码错误","result":{}})", e));
  EXPECT_EQ(p.GetSessionCodeUtf8(), "S1");
  ASSERT_TRUE(p.ParseLogin(Ok(R"({"loginName":"wu.hanfeng"})").c_str(), e));
  EXPECT_EQ(p.GetSessionCodeUtf8(), "");
}

TEST(UserAuthParser, ListsAreReplacedOnlyByAcceptedAnswers) {
  CUserAuthParser p;
  std::u16string e;
  auto tips = [&] { return List<T_TipInfo>([&](T_TipInfo** a, int* n) { p.GetTipList(a, n); }); };
  auto adverts = [&] { return List<T_AdvertInfo>([&](T_AdvertInfo** a, int* n) { p.GetAdvertList(a, n); }); };
  auto bottoms = [&] { return List<T_BottomMarket>([&](T_BottomMarket** a, int* n) { p.GetBottomMarketList(a, n); }); };
  auto rights = [&] { return List<auth::T_Right>([&](auth::T_Right** a, int* n) { p.GetRightList(a, n); }); };

  ASSERT_TRUE(p.ParseTip(Ok(R"([{"funId":1,"tipsId":2,"tipstiTile":"甲"},{"tipstiTile":7}])").c_str(), e));
  ASSERT_TRUE(p.ParseAdvert(Ok(R"([{"code":"AD1","status":"1","advertId":3},{"code":"AD2"}])").c_str(), e));
  ASSERT_TRUE(p.ParseBottom(Ok(R"([{"nindex":0},{"nindex":1},{"nindex":2,"marketName":"港股"}])").c_str(), e));
  ASSERT_TRUE(p.ParsePermission(Ok(R"([{"funId":1,"hasFun":true,"funCode":5},{"funId":1}])").c_str(), e));
  ASSERT_TRUE(p.ParseBanner(Ok(R"({"serviceTel":"400","content":"欢迎"})").c_str(), e));
  ASSERT_EQ(tips().size(), 2u);
  EXPECT_EQ(tips()[0].tipstiTile, u"甲");
  EXPECT_EQ(tips()[1].tipstiTile, u"");
  ASSERT_EQ(adverts().size(), 2u);
  EXPECT_EQ(adverts()[0].status, 0);
  EXPECT_EQ(adverts()[1].code, u"AD2");
  EXPECT_EQ(bottoms().size(), 3u);
  ASSERT_EQ(rights().size(), 2u);
  EXPECT_EQ(rights()[0].hasFun, 0);
  EXPECT_EQ(rights()[0].funCode, u"");

  const std::string refused = R"({"code":2,"message":"拒绝","result":[]})";
  for (Parse parse : {&CUserAuthParser::ParseTip, &CUserAuthParser::ParseAdvert, &CUserAuthParser::ParseBottom,
                      &CUserAuthParser::ParsePermission, &CUserAuthParser::ParseBanner}) {
    for (const std::string& answer : {refused, std::string(), std::string("{broken")}) {
      e.clear();
      EXPECT_FALSE((p.*parse)(answer.c_str(), e));
    }
  }
  EXPECT_FALSE(p.ParseAdvert(Ok(R"({"code":"AD9"})").c_str(), e));  // an object is no advert list
  EXPECT_EQ(tips().size(), 2u);
  EXPECT_EQ(adverts().size(), 2u);
  EXPECT_EQ(bottoms().size(), 3u);
  EXPECT_EQ(rights().size(), 2u);
  T_BannerInfo b;
  p.CopyBannerInfo(b);
  EXPECT_EQ(b.content, u"欢迎");
  // a null banner keeps the old one; an accepted non-array tip answer empties the list
  EXPECT_TRUE(p.ParseBanner(Ok("null").c_str(), e));
  p.CopyBannerInfo(b);
  EXPECT_EQ(b.serviceTel, u"400");
  EXPECT_TRUE(p.ParseTip(Ok("{}").c_str(), e));
  EXPECT_TRUE(tips().empty());
  // the last timed message wins
  ASSERT_TRUE(p.ParseTimingMsg(Ok(R"([{"msgTitle":"一"},{"msgTitle":"二","msgLink":"link"}])").c_str(), e));
  T_TimingMsg m;
  p.CopyTimingMsg(m);
  EXPECT_EQ(m.msgTitle, u"二");
  EXPECT_EQ(m.msgLink, u"link");
}

TEST(UserAuthParser, ServerInformationOrdersCutsAndKeepsOnRefusal) {
  CUserAuthParser p;
  std::u16string e;
  std::string longName(100, 'n');
  std::string answer = Ok(
      R"({"sers":[{"serverId":5,"serverType":16,"serverName":")" + longName +
      R"(","ip":"10.0.0.1","serverPort":8801},{"serverId":5,"serverType":1,"serverName":"later"},)"
      R"({"serverId":3,"serverType":8,"serverName":"三"}],)"
      R"("bms":[{"marketName":"b","orderNo":1,"marketCode":"12x"},{"marketName":"a"}],)"
      R"("ums":[{"orderNo":2,"marketCode":"100001","parentMarketCode":"5"},{"orderNo":1,"marketCode":"SH","parentMarketCode":"9"},)"
      R"({"orderNo":32768,"marketCode":"7"}],"flag":2})");
  ASSERT_TRUE(p.ParseServerInfo(answer.c_str(), e));
  auto servers = List<T_ServerInfo>([&](T_ServerInfo** a, int* n) { p.GetServerList(a, n); });
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0].serverId, 3);
  EXPECT_EQ(servers[0].serviceType, 8);
  EXPECT_EQ(std::u16string(servers[1].serverName), u"later");
  EXPECT_EQ(servers[1].serviceType, 0);
  EXPECT_EQ(servers[1].serverState, 1);
  auto markets = List<T_MarketInfo>([&](T_MarketInfo** a, int* n) { p.GetMarketList(a, n); });
  ASSERT_EQ(markets.size(), 3u);
  EXPECT_EQ(markets[0].orderNo, 32768);  // a negative key sorts first
  EXPECT_EQ(markets[1].marketCodeText, u"SH");
  EXPECT_EQ(markets[1].marketCode, 0);
  EXPECT_EQ(markets[2].marketCode, 100001);
  EXPECT_EQ(CUserAuthParser::MarketKey(2, 5), 2 * 65536 + 5);
  auto groups = List<T_MarketGroup>([&](T_MarketGroup** a, int* n) { p.GetMarketGroupList(a, n); });
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].marketCode, 12);
  EXPECT_EQ(p.GetServerInfoState(), 2);

  // the 63-character cut
  std::string cut = Ok(R"({"sers":[{"serverId":1,"serverName":")" + longName + R"("}],"bms":[{}],"ums":[{}]})");
  ASSERT_TRUE(p.ParseServerInfo(cut.c_str(), e));
  servers = List<T_ServerInfo>([&](T_ServerInfo** a, int* n) { p.GetServerList(a, n); });
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(std::u16string(servers[0].serverName), std::u16string(63, u'n'));
  EXPECT_EQ(p.GetServerInfoState(), 2);  // no flag: the state stays

  // an answer missing a list, or refused, keeps the former lists
  EXPECT_FALSE(p.ParseServerInfo(Ok(R"({"sers":[{"serverId":9}],"ums":[{}],"flag":1})").c_str(), e));
  EXPECT_FALSE(p.ParseServerInfo(R"({"code":5,"message":"x","result":{}})", e));
  EXPECT_FALSE(p.ParseServerInfo("", e));
  servers = List<T_ServerInfo>([&](T_ServerInfo** a, int* n) { p.GetServerList(a, n); });
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].serverId, 1);
  EXPECT_EQ(p.GetServerInfoState(), 2);
}

TEST(UserAuthParser, UserStocksAreKeptAsTextAndHandedOutAsNewArrays) {
  CUserAuthParser p;
  std::u16string e;
  T_UserStock* a = nullptr;
  int n = -1;
  EXPECT_FALSE(p.GetUserStockList(&a, &n));
  EXPECT_EQ(n, -1);
  ASSERT_TRUE(p.ParseUserStock(
      Ok(R"([{"id":1,"markId":"12","code":"600000","name":"浦江银行"},{"id":"2","markId":1,"code":600001}])").c_str(), e));
  ASSERT_TRUE(p.GetUserStockList(&a, &n));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(a[0].markId, 12);
  EXPECT_EQ(a[0].name, u"浦江银行");
  EXPECT_EQ(a[1].id, 0);
  EXPECT_EQ(a[1].markId, 0);
  EXPECT_EQ(a[1].code, u"");
  T_UserStock* b = nullptr;
  ASSERT_TRUE(p.GetUserStockList(&b, &n));
  EXPECT_NE(a, b);
  p.FreeArray(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b[0].code, u"600000");
  p.FreeArray(b);
  // refused and non-array answers keep the list; an empty array clears it
  EXPECT_FALSE(p.ParseUserStock(R"({"code":2,"message":"x","result":[]})", e));
  EXPECT_TRUE(p.ParseUserStock(Ok("{}").c_str(), e));
  ASSERT_TRUE(p.GetUserStockList(&a, &n));
  p.FreeArray(a);
  EXPECT_TRUE(p.ParseUserStock(Ok("[]").c_str(), e));
  EXPECT_FALSE(p.GetUserStockList(&a, &n));
}

class ToolbarAnswer : public qtest::TempInstallTest {};

TEST_F(ToolbarAnswer, WritesTheFileThroughATemporaryAndReportsFailures) {
  const std::string file = "<XMLDATA data=\"toolbar\"><按钮 name=\"自选\"/></XMLDATA>";
  const auto path = InstallDir() / "config" / "toolbar_config.xml";
  auto names = [&] {
    std::set<std::string> all;
    for (auto& f : std::filesystem::directory_iterator(InstallDir() / "config")) all.insert(f.path().filename());
    return all;
  };
  std::set<std::string> laidOut = names();
  struct Case {
    const char* name;
    std::string result;
    bool ok;
    int version;
    bool updated;
    std::string content;  // "" : no file
  } cases[] = {
      {"unchanged", R"({"ver":7,"modify":"0","filedata":"x"})", true, 0, false, ""},
      {"null", "null", true, 0, false, ""},
      {"no file data", R"({"ver":3,"modify":"1"})", true, 3, true, ""},
      {"written", R"({"ver":7,"modify":"1","filedata":")" + std::string("<XMLDATA data=\\\"toolbar\\\"><按钮 name=\\\"自选\\\"/></XMLDATA>") + R"("})", true, 7, true, file},
      {"no modify key", R"({"ver":8,"filedata":"second"})", true, 8, true, "second"},
  };
  CUserAuthParser p;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::u16string e;
    EXPECT_EQ(p.ParseToolbar(Ok(k.result).c_str(), e), k.ok);
    EXPECT_EQ(p.GetToolbarVersion(), k.version);
    EXPECT_EQ(p.IsToolbarUpdated(), k.updated);
    bool exists = false;
    std::string content = qtest::ReadFile(path, &exists);
    EXPECT_EQ(content, k.content);
  }
  laidOut.insert("toolbar_config.xml");
  EXPECT_EQ(names(), laidOut);  // no temporary file left beside it

  // a file that cannot be written is reported and leaves the flag unset
  CUserAuthParser q;
  std::filesystem::remove_all(InstallDir() / "config");
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "config", "a file, not a folder"));
  std::u16string e;
  EXPECT_FALSE(q.ParseToolbar(Ok(R"({"ver":9,"modify":"1","filedata":"x"})").c_str(), e));
  EXPECT_FALSE(e.empty());
  EXPECT_FALSE(q.IsToolbarUpdated());
  EXPECT_EQ(q.GetToolbarVersion(), 0);
  // the file answer keeps a text result only
  EXPECT_TRUE(q.ParseFileAnswer(true, Ok("12").c_str(), e));
  EXPECT_EQ(q.GetFileAnswer(), "");
  EXPECT_TRUE(q.ParseFileAnswer(false, Ok(R"("f-1")").c_str(), e));
  EXPECT_EQ(q.GetFileAnswer(), "f-1");
}

TEST(RightsTable, StatesKindsAndReplacement) {
  CRightsTable& t = CRightsTable::Instance();
  CUserAuthParser p;
  std::u16string e;
  t.ClearSubscriptions();
  EXPECT_TRUE(t.IsCodeRightAllowed(u"ANY"));
  EXPECT_EQ(t.GetMarketRightState(5), 3);
  ASSERT_TRUE(p.ParseSubscribe(Ok(R"({"market":[{"type":"1","subscribe":"1","code":"5"},{"type":"1","subscribe":"0","code":"7abc"},)"
                                   R"({"type":"2","subscribe":"2","code":"12","name":"美股"},{"subscribe":"0","code":"13"}],)"
                                   R"("fun":[{"subscribe":"0","code":"lv2x","name":"深度"},{"subscribe":2,"code":"BOTH"}],)"
                                   R"("zx":[{"subscribe":"1","code":"both"}]})")
                                    .c_str(),
                               e));
  struct Case {
    const char* name;
    int32_t state;
    int32_t expected;
  } cases[] = {
      {"market 5 stored 1", t.GetMarketRightState(5), 3},
      {"market 7 from 7abc stored 0", t.GetMarketRightState(7), 1},
      {"other 12 stored 2", t.GetOtherMarketRightState(12), 2},
      {"no type is other", t.GetOtherMarketRightState(13), 1},
      {"market 12 absent", t.GetMarketRightState(12), 3},
      {"fun upper-cased", t.GetCodeRightState(u"LV2X"), 1},
      {"fun as sent", t.GetCodeRightState(u"lv2x"), 3},
      {"zx before fun", t.GetCodeRightState(u"BOTH"), 3},
      {"fun kind", t.GetCodeRightStateOfKind(CRightsTable::KIND_FUN, u"BOTH"), 1},  // subscribe as a number is 0
      {"kind 5", t.GetCodeRightStateOfKind(5, u"BOTH"), 3},
  };
  for (const Case& k : cases) EXPECT_EQ(k.state, k.expected) << k.name;
  EXPECT_FALSE(t.IsMarketRightAllowed(7));
  EXPECT_TRUE(t.IsMarketRightAllowed(5));
  EXPECT_FALSE(t.IsOtherMarketRightAllowed(12));
  std::vector<auth::T_RightItem> rows;
  t.GetOtherMarketRightList(rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, u"美股");
  EXPECT_FALSE(rows[0].allowed);

  // refused, empty and broken answers keep the table
  for (const char* answer : {R"({"code":1,"message":"拒绝","result":{}})", "", "{broken"}) {
    EXPECT_FALSE(p.ParseSubscribe(answer, e));
    EXPECT_EQ(t.GetMarketRightState(7), 1);
  }
  // an accepted answer replaces everything: a right it lacks is gone
  ASSERT_TRUE(p.ParseSubscribe(Ok(R"({"zx":[{"subscribe":"0","code":"Z1"}]})").c_str(), e));
  EXPECT_EQ(t.GetMarketRightState(7), 3);
  EXPECT_EQ(t.GetCodeRightState(u"LV2X"), 3);
  EXPECT_EQ(t.GetCodeRightState(u"Z1"), 1);
  t.GetFunRightList(rows);
  EXPECT_TRUE(rows.empty());
}

}  // namespace
