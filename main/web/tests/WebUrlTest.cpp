// Web addresses: the installation's alias table and the parts of an address.
#include <gtest/gtest.h>

#include "Library.h"
#include "TempInstall.h"
#include "WebUrl.h"

namespace {

class UrlAlias : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    CUrlAliasConfig::Instance().Reset();
    TempInstallTest::TearDown();
  }
  void WriteAliases(const std::string& body) {
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "config" / "urlconfig.xml",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body));
  }
};

TEST_F(UrlAlias, TheTableComesFromTheFileOnceItCanBeRead) {
  CUrlAliasConfig::Instance().Reset();
  EXPECT_FALSE(CUrlAliasConfig::Instance().Load());  // no file yet: tried again later
  WriteAliases("<XMLDATA><UrlAlias><A Name=\"newsInfo\" Url=\"http://news.lanmu.test/list\"/><B Name=\"noUrl\"/>"
               "<C Name=\"newsInfo\" Url=\"http://news.lanmu.test/v2\"/><D Name=\"木\" Url=\"https://木.lanmu.test/\"/>"
               "</UrlAlias></XMLDATA>");
  EXPECT_TRUE(CUrlAliasConfig::Instance().Load());
  EXPECT_EQ(CUrlAliasConfig::Instance().GetUrl(u"newsInfo"), CString(u"http://news.lanmu.test/v2"));
  EXPECT_EQ(CUrlAliasConfig::Instance().GetUrl(u"木"), CString(u"https://木.lanmu.test/"));
  EXPECT_TRUE(CUrlAliasConfig::Instance().GetUrl(u"noUrl").IsEmpty());
  EXPECT_TRUE(CUrlAliasConfig::Instance().GetUrl(u"NEWSINFO").IsEmpty());
  EXPECT_EQ(CUrlAliasConfig::Instance().GetOrigins(), (std::vector<std::string>{"http://news.lanmu.test", "https://木.lanmu.test"}));
}

TEST_F(UrlAlias, AFirstChildOfAnotherNameGivesAnEmptyLoadedTable) {
  CUrlAliasConfig::Instance().Reset();
  WriteAliases("<XMLDATA><Other/><UrlAlias><A Name=\"x\" Url=\"http://x.test/\"/></UrlAlias></XMLDATA>");
  EXPECT_TRUE(CUrlAliasConfig::Instance().Load());
  EXPECT_TRUE(CUrlAliasConfig::Instance().GetUrl(u"x").IsEmpty());
}

TEST_F(UrlAlias, AliasesResolveAndACycleEndsAsNotValid) {
  CUrlAliasConfig::Instance().Reset();
  WriteAliases("<XMLDATA><UrlAlias><A Name=\"stockF10\" Url=\"http://f10.lanmu.test/page?code=1\"/>"
               "<A Name=\"again\" Url=\"alias://stockF10\"/><A Name=\"ping\" Url=\"alias://pong\"/>"
               "<A Name=\"pong\" Url=\"alias://ping\"/></UrlAlias></XMLDATA>");
  EXPECT_EQ(CWebUrl(u"alias://stockF10?merch=600001").GetUrl(), CString(u"http://f10.lanmu.test/page?code=1"));
  EXPECT_EQ(CWebUrl(u"alias://again").GetUrl(), CString(u"http://f10.lanmu.test/page?code=1"));
  const CWebUrl loop(u"alias://ping");
  EXPECT_FALSE(loop.IsValid());
  EXPECT_EQ(loop.GetUrl(), CString(u"about:blank"));
  EXPECT_EQ(CWebUrl(u"alias://unknown").GetUrl(), CString(u"about:blank"));
}

TEST(WebUrl, AddressesRebuildAsTheirPartsSay) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"news.lanmu.test/a/b.html", u"http://news.lanmu.test/a/b.html"},
      {u"http://news.lanmu.test:80/a", u"http://news.lanmu.test/a"},
      {u"https://news.lanmu.test:443/a", u"https://news.lanmu.test:443/a"},
      {u"https://news.lanmu.test/a", u"https://news.lanmu.test/a"},
      {u"HTTP://news.lanmu.test/a", u"http://HTTP:0//news.lanmu.test/a"},
      {u"file:///C:/qterm/help.html", u"file:///C:/qterm/help.html"},
      {u"http://h.test/p?a=1#top", u"http://h.test/p?a=1#top"},
      {u"http://h.test/p#x?a=1", u"http://h.test/p#x?a=1"},
      {u"http://h.test/p;v=2#f", u"http://h.test/p;v=2#f"},
      {u"tencent://message/?uin=1", u"tencent://message/?uin=1"},
      {u"", u"about:blank"},
      {u"ABOUT:BLANK", u"about:blank"},
  };
  for (const auto& [text, rebuilt] : cases) EXPECT_EQ(CWebUrl(text).GetUrl(), CString(rebuilt)) << CString(text);

  const CWebUrl drive(u"file:///C:/qterm/help.html");
  EXPECT_EQ(drive.GetHost(), CString(u"C:"));
  EXPECT_EQ(drive.GetPort(), 80);
  const CWebUrl hashFirst(u"http://h.test/p#x?a=1");
  EXPECT_EQ(hashFirst.GetPath(), CString(u"/p#x"));
  EXPECT_EQ(hashFirst.GetQuery(), CString(u"a=1"));
  EXPECT_TRUE(hashFirst.GetFragment().IsEmpty());
  const CWebUrl both(u"http://h.test/p?a=1#top");
  EXPECT_EQ(both.GetQuery(), CString(u"a=1"));
  EXPECT_EQ(both.GetFragment(), CString(u"top"));

  // the program's folder, as a file address of three slashes
  const CString folder = qtstr::FromUtf8(qtsys::ProgramFolder());
  EXPECT_EQ(CWebUrl(u"http://localpath/help/a.html").GetUrl(), u"file://" + folder + u"/help/a.html");
}

TEST(WebUrl, ParametersChangeOnlyWhereTheirNameSays) {
  CWebUrl url(u"http://h.test/p?userid=1&id=1&x");
  url.SetParam(u"id", u"2");
  EXPECT_EQ(url.GetUrl(), CString(u"http://h.test/p?userid=1&id=2&x"));
  EXPECT_EQ(url.GetParam(u"userid"), CString(u"1"));
  url.SetParam(u"theme", u"white");
  EXPECT_EQ(url.GetParam(u"theme"), CString(u"white"));
  // a parameter with an empty value counts as missing: a second one is appended
  CWebUrl empty(u"http://h.test/p?roomid=");
  empty.SetParam(u"roomid", u"7");
  EXPECT_EQ(empty.GetQuery(), CString(u"roomid=&roomid=7"));
  // values are encoded: outside text cannot add parameters
  CWebUrl user(u"http://h.test/p");
  user.SetParam(u"nickname", u"林&admin=1");
  EXPECT_EQ(user.GetQuery(), CString(u"nickname=%E6%9E%97%26admin%3D1"));
  EXPECT_TRUE(user.GetParam(u"admin").IsEmpty());
  CWebUrl q(u"http://h.test/p?a=1");
  q.SetQuery(u"b=2", TRUE);
  EXPECT_EQ(q.GetQuery(), CString(u"a=1&b=2"));
  q.SetQuery(u"c=3", FALSE);
  EXPECT_EQ(q.GetUrl(), CString(u"http://h.test/p?c=3"));
}

TEST(WebUrl, AReparseKeepsNothingOfTheEarlierAddress) {
  CWebUrl url(u"https://h.test:8443/p?a=1;v#f");
  url.Parse(u"http://other.test/q");
  EXPECT_EQ(url.GetUrl(), CString(u"http://other.test/q"));
  url.Parse(u"about:blank");
  EXPECT_FALSE(url.IsValid());
}

}  // namespace
