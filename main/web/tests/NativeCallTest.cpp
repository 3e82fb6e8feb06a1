// The page bridge: requests, replies as the page's script receives them, and
// calls into pages; the JSON readers and the formatting helper.
#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ClientApp.h"
#include "JsonHelpers.h"
#include "Library.h"
#include "NativeCallDispatcher.h"
#include "WebUrl.h"

namespace {

// The scheme and host match the origin that the fixture's SetUp passes to SetTrustedOrigins, so
// Ask gets replies for this page unless a test passes another address.
constexpr char kPage[] = "https://desk.lanmu.test/page";

// The text a single-quoted script string gives the page.
std::string Unquote(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is copied as it stands, so s[++i]
    // below never reads past the text.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') out += '\n';
    else if (c == 'r') out += '\r';
    else if (c == 'u' && i + 4 < s.size()) {
      // Four hex digits become the three-byte UTF-8 form, which fits U+0800 to U+FFFF: 2028 gives
      // E2 80 A8. Afterwards i rests on the last digit and the loop's own step moves past it.
      const unsigned cp = std::stoul(s.substr(i + 1, 4), nullptr, 16);
      i += 4;
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else out += c;
  }
  return out;
}

// The reply a page's executeJSCallback receives, parsed.
Json::Value ReplyOf(const std::string& script) {
  const std::string head = "executeJSCallback('";
  // EXPECT is used because gtest's ASSERT macros return without a value, which a function
  // returning a Json::Value cannot do.
  EXPECT_EQ(script.rfind(head, 0), 0u) << script;
  EXPECT_EQ(script.substr(script.size() - 2), "')");
  Json::Value v;
  // Two layers come off in order: the quoting of the script string, then the JSON inside it. The 2
  // is the length of the closing quote and bracket.
  Json::Reader().parse(Unquote(script.substr(head.size(), script.size() - head.size() - 2)), v);
  return v;
}

class CTestOwner {
 public:
  // The handler's result is itself JSON text. It travels as a string in the reply's "data", so the
  // tests compare it as text and don't parse it again.
  bool OnSkin(int, const std::string&, const std::string&, const std::string&, std::string& out) {
    out = "{\"theme\":\"" + theme + "\"}";
    return true;
  }
  std::string theme = "black";
  // Returning false makes the reply's code -1, while the text left in out still reaches the page.
  bool OnFail(int, const std::string&, const std::string&, const std::string&, std::string& out) {
    out = feedback;
    return false;
  }
  bool OnMsg(int, const std::string&, const std::string& content, const std::string&, std::string& out) {
    out = "plain " + content;
    return true;
  }
  void OnReply(int id, const std::string& script) { replies.push_back({id, script}); }
  std::string feedback;
  std::vector<std::pair<int, std::string>> replies;
};

class NativeCall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dispatcher is one object for the whole process, so registrations from earlier tests are
    // dropped before this fixture adds its own.
    CNativeCallDispatcher::ClearInstance();
    bridge.SetTrustedOrigins({"https://desk.lanmu.test"});
    bridge.AddContentDelegate("msg", "SkinFaceConfig", &owner, &CTestOwner::OnSkin);
    bridge.AddContentDelegate("msg", "Fails", &owner, &CTestOwner::OnFail);
    bridge.SetReplyFeedback(&owner, &CTestOwner::OnReply);
  }
  void TearDown() override {
    // The bridge was given the address of owner, which dies with the fixture, so it has to let go
    // of it here.
    CNativeCallDispatcher::ClearInstance();
    bridge.SetTrustedOrigins({});
  }
  Json::Value Ask(const std::string& request, const std::string& page = kPage) {
    owner.replies.clear();
    // The reply is read straight after this call, so the bridge has to answer before it returns.
    // 11 stands for the asking browser, and the reply must carry the same number.
    bridge.HandleNativeCall(request, 11, page);
    // A null value means that the bridge sent nothing, which the tests check with isNull().
    if (owner.replies.empty()) return Json::Value();
    EXPECT_EQ(owner.replies.size(), 1u);
    EXPECT_EQ(owner.replies[0].first, 11);
    return ReplyOf(owner.replies[0].second);
  }
  static std::string Request(const std::string& id, const std::string& content) {
    // The id is pasted in raw, so a caller passes "\"7\"" for a string and "5" for a number. The
    // content isn't escaped either and must not need it.
    return "{\"id\":" + id + ",\"payload\":{\"command\":\"msg\",\"content\":\"" + content + "\",\"params\":{}}}";
  }
  // Bound when the fixture is constructed, before SetUp calls ClearInstance, so clearing must
  // leave the object itself in place.
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  CTestOwner owner;
};

TEST_F(NativeCall, APageAsksForTheThemeAndGetsItsCallback) {
  const Json::Value r = Ask(Request("\"7\"", "SkinFaceConfig"));
  EXPECT_EQ(r["id"].asString(), "7");
  const Json::Value& result = r["payload"]["result"];
  EXPECT_EQ(result["code"].asInt(), 0);
  EXPECT_EQ(result["message"].asString(), "");
  EXPECT_EQ(result["browerIndentifier"].asInt(), 11);
  EXPECT_EQ(result["data"].asString(), "{\"theme\":\"black\"}");
  // compact, members in order
  EXPECT_EQ(CNativeCallDispatcher::BuildReply("7", "", "d", 3),
            "{\"id\":\"7\",\"payload\":{\"result\":{\"browerIndentifier\":3,\"code\":0,\"data\":\"d\",\"message\":\"\"}}}");
}

TEST_F(NativeCall, FailuresAreAnsweredWithTheirReason) {
  // Each character here can break one of the layers: the double quote and backslash the JSON, the
  // single quote the script string, and CR, LF and U+2028 (bytes E2 80 A8) a script line.
  owner.feedback = "引号\" 单'引号 反\\斜 换\r\n行 \xE2\x80\xA8 分隔";
  Json::Value r = Ask(Request("\"8\"", "Fails"));
  EXPECT_EQ(r["payload"]["result"]["code"].asInt(), -1);
  EXPECT_EQ(r["payload"]["result"]["data"].asString(), owner.feedback);  // every character comes through
  EXPECT_NE(r["payload"]["result"]["message"].asString().find(owner.feedback), std::string::npos);
  EXPECT_NE(r["payload"]["result"]["message"].asString().find("处理失败"), std::string::npos);

  // The command "msg" is known but has neither this content nor a handler of its own, so the
  // message names the command. The unknown command below gets a different text.
  r = Ask(Request("\"9\"", "Unknown"));
  EXPECT_EQ(r["payload"]["result"]["message"].asString(), "msg 未注册对应的content命令处理");
  r = Ask("{\"id\":\"9\",\"payload\":{\"command\":\"other\",\"content\":\"x\",\"params\":{}}}");
  EXPECT_EQ(r["payload"]["result"]["message"].asString(), "other 未注册对应的coomand命令处理");
  // a number as the id: answered with an empty id
  r = Ask(Request("5", "SkinFaceConfig"));
  EXPECT_EQ(r["id"].asString(), "");
  EXPECT_EQ(r["payload"]["result"]["code"].asInt(), 0);
  // no params: answered as failed, so the page's callback does not wait for ever
  r = Ask("{\"id\":\"10\",\"payload\":{\"command\":\"msg\",\"content\":\"SkinFaceConfig\"}}");
  EXPECT_EQ(r["id"].asString(), "10");
  EXPECT_EQ(r["payload"]["result"]["code"].asInt(), -1);
  EXPECT_EQ(r["payload"]["result"]["message"].asString(), "key:params no exsit!");
  // unreadable texts and pages that are not trusted get nothing
  EXPECT_TRUE(Ask("{not json").isNull());
  // This one parses but has no id, and it gets no reply at all, unlike the request above that has
  // an id and lacks only its params.
  EXPECT_TRUE(Ask("{\"payload\":{}}").isNull());
  EXPECT_TRUE(Ask(Request("\"7\"", "SkinFaceConfig"), "https://ads.other.test/p").isNull());
  // The host is the right one but the scheme is http, and the scheme is part of the origin.
  EXPECT_TRUE(Ask(Request("\"7\"", "SkinFaceConfig"), "http://desk.lanmu.test/p").isNull());
}

TEST_F(NativeCall, AContentWithoutItsOwnHandlerGoesToTheCommandsHandler) {
  bridge.AddCommandDelegate("msg", &owner, &CTestOwner::OnMsg);
  // Had this replaced OnMsg, the code below would be -1. This is the same owner registering twice;
  // a content registered by a different owner does take over, as the next test shows.
  bridge.AddCommandDelegate("msg", &owner, &CTestOwner::OnFail);  // the first registration stays
  const Json::Value r = Ask(Request("\"1\"", "Anything"));
  EXPECT_EQ(r["payload"]["result"]["code"].asInt(), 0);
  EXPECT_EQ(r["payload"]["result"]["data"].asString(), "plain Anything");
}

// Owners in turn (frames, log-in dialogs) answer with their own functions:
// one that goes takes its functions along (the bridge kept the first owner's
// for the life of the process and called into it once it was destroyed).
TEST_F(NativeCall, OwnersInTurnAnswerWithTheirOwnFunctions) {
  auto theme = [&] { return Ask(Request("\"1\"", "SkinFaceConfig"))["payload"]["result"]["data"].asString(); };
  // This drops the owner's handlers but not its OnReply: Ask still collects the replies to come
  // through the first owner.
  bridge.RemoveOwner(&owner);
  EXPECT_FALSE(bridge.IsRegistered("msg", "SkinFaceConfig"));
  EXPECT_FALSE(bridge.IsRegistered("msg", "Fails"));
  auto second = std::make_unique<CTestOwner>();
  second->theme = "white";
  bridge.AddContentDelegate("msg", "SkinFaceConfig", second.get(), &CTestOwner::OnSkin);
  bridge.AddCommandDelegate("msg", second.get(), &CTestOwner::OnMsg);
  EXPECT_EQ(theme(), "{\"theme\":\"white\"}");
  // another owner while the second is there takes the names over
  CTestOwner third;
  third.theme = "blue";
  bridge.AddContentDelegate("msg", "SkinFaceConfig", &third, &CTestOwner::OnSkin);
  EXPECT_EQ(theme(), "{\"theme\":\"blue\"}");
  // The third owner had replaced the second's SkinFaceConfig, and removing it doesn't bring that
  // one back. The request therefore falls through to OnMsg of the second owner.
  bridge.RemoveOwner(&third);
  EXPECT_EQ(theme(), "plain SkinFaceConfig") << "the command's own function, the second owner's, stays";
  // The bridge holds a plain pointer, so the owner has to be removed before it is destroyed.
  bridge.RemoveOwner(second.get());
  second.reset();
  EXPECT_EQ(Ask(Request("\"2\"", "SkinFaceConfig"))["payload"]["result"]["code"].asInt(), -1);
}

TEST_F(NativeCall, CallsIntoPagesReachTrustedPagesOnly) {
  std::vector<std::string> mine, other, noone;
  bridge.AddPage({4, std::string(kPage), [&](const std::string& s) { mine.push_back(s); }});
  bridge.AddPage({5, "https://ads.other.test/x", [&](const std::string& s) { other.push_back(s); }});
  Json::Value params(Json::objectValue);
  params["text"] = "it's \"quoted\"";
  // Here -1 names no single browser and the call goes to the pages whose address is accepted. The
  // result counts the pages reached: page 4 but not page 5.
  EXPECT_EQ(bridge.CallWebFunction("updateUserConfig", params, -1), 1);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_TRUE(other.empty());
  const std::string head = "executeJS('";
  ASSERT_EQ(mine[0].rfind(head, 0), 0u);
  Json::Value v;
  ASSERT_TRUE(Json::Reader().parse(Unquote(mine[0].substr(head.size(), mine[0].size() - head.size() - 2)), v));
  EXPECT_EQ(v["payload"]["name"].asString(), "updateUserConfig");
  EXPECT_EQ(v["payload"]["params"]["text"].asString(), "it's \"quoted\"");
  // The caller passes no id; the bridge makes one up and nests it one level deeper than in a
  // reply.
  EXPECT_FALSE(v["id"]["id"].asString().empty());
  // running in a browser by id: -1 is no browser
  bridge.RunInBrowser(-1, "x");
  bridge.RunInBrowser(4, "y");
  EXPECT_EQ(mine.back(), "y");
  // One script came from CallWebFunction and one is "y"; had -1 run "x", there would be three.
  EXPECT_EQ(mine.size(), 2u);
}

// The browser gives window functions to what the dispatcher answers, and no
// more: pages of the program folder, https sites, plain http on loopback only.
TEST_F(NativeCall, TheBrowserTrustsWhatTheDispatcherAnswers) {
  CUrlAliasConfig& table = CUrlAliasConfig::Instance();
  table.Clear();
  table.SetUrl(u"f10", u"https://f10.lanmu.test/f10.html");
  table.SetUrl(u"news", u"http://news.lanmu.test/news.html");
  table.SetUrl(u"site", u"http://127.0.0.1:8123/index.html");
  const std::string folder = qtsys::ProgramFolder();
  struct T_Case {
    std::string address;
    bool trusted;
  };
  // An accepted address covers its whole origin, so other.html passes although only f10.html is in
  // the table. The port counts too: 8123 passes and 8124 does not. A file path that climbs out of
  // the program folder with ".." is refused.
  const T_Case cases[] = {
      {"https://f10.lanmu.test/other.html", true},
      {kPage, true},
      {"http://127.0.0.1:8123/x", true},
      {"http://news.lanmu.test/news.html", false},
      {"http://desk.lanmu.test/page", false},
      {"http://127.0.0.1:8124/x", false},
      {"file://" + folder + "/html/error.html", true},
      {"file:///tmp/elsewhere.html", false},
      {"file://" + folder + "/../elsewhere.html", false},
  };
  for (const T_Case& c : cases) EXPECT_EQ(bridge.IsTrustedAddress(c.address), c.trusted) << c.address;
  std::vector<std::string> origins = ClientApp::BridgeOrigins();
  // The order of the origins is not part of the contract, so both lists are sorted before they are
  // compared.
  std::sort(origins.begin(), origins.end());
  std::vector<std::string> want = {"file://" + folder + "/", "http://127.0.0.1:8123", "https://desk.lanmu.test",
                                   "https://f10.lanmu.test"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(origins, want);
  // The table is shared by the whole process, so these entries must not stay for later tests. The
  // checks above are EXPECTs, so a failed one still lets the test get here.
  table.Reset();
}

TEST(JsonHelpers, ReadersNameTheKeyTheyMiss) {
  Json::Value v;
  ASSERT_TRUE(JsonParseOrThrow(v, "{\"n\":5,\"s\":\"文\",\"a\":[1,2],\"d\":2.5}"));
  EXPECT_EQ(JsonGetInt(v, "n"), 5);
  EXPECT_EQ(JsonGetWString(v, "s"), CString(u"文"));
  EXPECT_EQ(JsonGetMember(v, "a").size(), 2u);
  EXPECT_DOUBLE_EQ(JsonGetDouble(v, "d"), 2.5);
  EXPECT_EQ(JsonGetString(v, "s"), "文");
  // Runs f and returns the exception's text. "no throw" equals none of the expected messages, so a
  // reader that fails to throw fails its check.
  auto what = [](auto f) {
    try {
      f();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no throw");
  };
  EXPECT_EQ(what([&] { JsonGetWString(v, "n"); }), "key:n no string type!");
  EXPECT_EQ(what([&] { JsonGetInt(v, "gone"); }), "key:gone no exsit!");
  EXPECT_EQ(what([&] { Json::Value x; JsonParseOrThrow(x, "{oops"); }), "json parse failed! json string->{oops");
  EXPECT_EQ(FormatText("%d-%s", 7, "ab"), "7-ab");
  // Long results must come back whole, not cut to the size of some fixed buffer.
  EXPECT_EQ(FormatText("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}

}  // namespace
