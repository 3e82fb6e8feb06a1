/*
 * Writes small XML files, lets CSysConfig or CButtonConfig read them, and compares the resulting
 * fields, or the file's exact text after a save. The paths are relative, so the tests rely on the
 * working directory in force while they run. A file has to be written before the matching load,
 * and the save tests then read it back from disk. Expected values cover absent attributes and
 * repeated elements as well as plain input, so they also record the defaults that callers get.
 */
#include "SysConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <tinyxml.h>

#include "PinYin.h"
#include "TempInstall.h"

namespace {

class SysConfigTest : public qtest::TempInstallTest {
 protected:
  // Wraps the body in the XML header and root element. ASSERT_TRUE needs a void function and
  // leaves only this helper on failure; the calling test goes on.
  static void WriteConfig(const std::string& body) {
    ASSERT_TRUE(qtest::WriteFile("config/sys_config.xml",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>" + body + "</root>\n"));
  }
};

TEST_F(SysConfigTest, ReadsTheFixtureMatrix) {
  // loaded is the exact value Load must return. check runs for a result of 0 too, to show which
  // fields were filled before the read ended.
  struct Case {
    const char* name;
    std::string body;
    int loaded;
    std::function<void(const CSysConfig&)> check;
  };
  const Case kCases[] = {
      {"app only", "<APP appname=\"Fernhill\"/>", 1,
       [](const CSysConfig& c) {
         EXPECT_EQ(c.m_StrAppName, CString(u"Fernhill"));
         EXPECT_EQ(c.m_bMember, 1);
         // Without a CustomCfg element this stays 0; a CustomCfg that merely lacks firstLogin
         // turns it to 1, as a later case shows.
         EXPECT_EQ(c.m_bStartWithSystem, 0);
         EXPECT_EQ(c.m_iMarketDataBegin, -1);
         EXPECT_EQ(c.m_iMarketDataEnd, -1);
         EXPECT_EQ(c.m_iMarketDataFrequency, -1);
         EXPECT_EQ(c.m_iMarketDataFlag, -1);
         EXPECT_EQ(c.GetRightPromptText(), CString(u"请升级您的产品权限！"));
         EXPECT_EQ(c.m_StrNewsCenterOrgCode, CString(u"6"));
         EXPECT_TRUE(c.m_aTrustedWebOrigins.empty());
       }},
      {"empty OpenModle ends the read",
       "<APP appname=\"Fernhill\"/><Advst OpenModle=\"\"/><UserInfo url=\"http://x\"/>", 0,
       [](const CSysConfig& c) {
         // Element order matters: APP comes before the empty OpenModle and keeps its value
         // although Load returns 0, while UserInfo comes after it and is never taken.
         EXPECT_EQ(c.m_StrAppName, CString(u"Fernhill"));
         EXPECT_TRUE(c.m_StrUserInfoUrl.IsEmpty());
       }},
      {"missing appname", "<APP subname=\"s\"/>", 0,
       [](const CSysConfig& c) { EXPECT_TRUE(c.m_StrAppName.IsEmpty()); }},
      {"help centre twice",
       "<APP appname=\"a\"/><HelpCenter><e Name=\"one\"/><e Name=\"two\"/></HelpCenter>"
       "<HelpCenter><x Name=\"three\" Url=\"http://h\"/></HelpCenter>",
       1,
       [](const CSysConfig& c) {
         // The second HelpCenter replaces the first instead of adding to it, so one entry is left,
         // not three. The entries' tag names differ (e and x) and make no difference.
         ASSERT_EQ(c.m_aHelpCenter.GetSize(), 1);
         EXPECT_EQ(c.m_aHelpCenter[0].m_StrName, CString(u"three"));
         EXPECT_EQ(c.m_aHelpCenter[0].m_StrUrl, CString(u"http://h"));
         EXPECT_TRUE(c.m_aHelpCenter[0].m_StrResId.IsEmpty());
       }},
      {"buy/sell levels",
       "<APP appname=\"a\"/><ShowBuySell><ID Marketid=\"1\" Item=\"9\"/><ID Marketid=\"2\" Item=\"0\"/>"
       "<ID Marketid=\"3\"/><ID Item=\"2\"/><ID Marketid=\"4\" Item=\"3\"/><TYPE BuySellType=\"7\"/></ShowBuySell>",
       1,
       [](const CSysConfig& c) {
         // Item 9 becomes 5, item 0 becomes 1 and a missing item becomes 5, while 3 is kept. The
         // entry without a Marketid is dropped.
         const std::vector<std::pair<int32_t, int32_t>> want = {{1, 5}, {2, 1}, {3, 5}, {4, 3}};
         EXPECT_EQ(c.m_aBuySellLevels, want);
         EXPECT_EQ(c.m_iBuySellType, 1);  // only 1 and 2 are taken
       }},
      {"custom without firstLogin", "<APP appname=\"a\"/><CustomCfg defuser=\"guest7\" toolbarVer=\"12\"/>", 1,
       [](const CSysConfig& c) {
         EXPECT_EQ(c.m_bStartWithSystem, 1);
         EXPECT_EQ(c.m_StrGuestUser, CString(u"guest7"));
         EXPECT_EQ(c.m_iToolBarVersion, 12);
       }},
      {"custom firstLogin 0", "<APP appname=\"a\"/><CustomCfg firstLogin=\"0\"/>", 1,
       [](const CSysConfig& c) { EXPECT_EQ(c.m_bStartWithSystem, 0); }},
      {"partner log-in",
       "<APP appname=\"a\"/><ThirdPartyLogin BindUserUrl=\"http://bind\"><b Name=\"Wren\" Url=\"http://w\"/>"
       "<b Name=\"NoUrl\"/></ThirdPartyLogin>",
       1,
       [](const CSysConfig& c) {
         // A button without a Url is dropped. With no button left and no BindUserUrl, as in the
         // last case, the log-in flag stays 0.
         ASSERT_EQ(c.m_aThirdPartyButtons.GetSize(), 1);
         EXPECT_EQ(CString(c.m_aThirdPartyButtons[0].m_szName), CString(u"Wren"));
         EXPECT_TRUE(c.m_aThirdPartyButtons[0].m_StrPageName.IsEmpty());
         EXPECT_EQ(c.m_bThirdPartyLogin, 1);
         EXPECT_EQ(c.m_StrBindUserUrl, CString(u"http://bind"));
       }},
      {"trusted web origins",
       "<APP appname=\"a\"/><TrustedWebOrigins><Origin url=\"https://pages.fernhill.test\"/><Origin url=\"\"/>"
       "<Other url=\"https://x.test\"/><Origin url=\"https://desk.fernhill.test:8443\"/></TrustedWebOrigins>",
       1,
       [](const CSysConfig& c) {
         // Only Origin elements with a non-empty url count; they keep file order, and a port stays
         // part of the text.
         const std::vector<std::string> want = {"https://pages.fernhill.test", "https://desk.fernhill.test:8443"};
         EXPECT_EQ(c.m_aTrustedWebOrigins, want);
       }},
      {"partner log-in without urls", "<APP appname=\"a\"/><ThirdPartyLogin><b Name=\"NoUrl\"/></ThirdPartyLogin>", 1,
       [](const CSysConfig& c) { EXPECT_EQ(c.m_bThirdPartyLogin, 0); }},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    WriteConfig(k.body);
    // A fresh object for each case, so a value left by the previous one can't pass for a default.
    CSysConfig config;
    EXPECT_EQ(config.Load(), k.loaded);
    k.check(config);
  }
  // With no file at all, Load returns 0.
  std::filesystem::remove("config/sys_config.xml");
  CSysConfig missing;
  EXPECT_EQ(missing.Load(), 0);
}

TEST_F(SysConfigTest, SaveChangesOnlyItsThreeValues) {
  // The text is full of things a parse and rewrite would lose: mixed line ends, odd spacing, both
  // quote styles, an entity. The ReadIndex in the comment and the one under Nested are decoys that
  // must stay as they are.
  const std::string before =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- keep me <Advertise ReadIndex='9'/> -->\n"
      "<root  a = 'x'>\n  <APP appname=\"Fernhill\"   subname='s&amp;t' />\n"
      "  <Nested><Advertise ReadIndex=\"77\"/></Nested>\n"
      "  <Advertise Vip=\"1\" ReadIndex = '3'/>\n\t<CustomCfg toolbarVer=\"1\" defuser=\"g\">\n  </CustomCfg>\n"
      "</root>\n";
  ASSERT_TRUE(qtest::WriteFile("config/sys_config.xml", before));
  CSysConfig config;
  ASSERT_EQ(config.Load(), 1);
  config.m_iReadIndex = 42;
  config.m_iToolBarVersion = 5;
  // The argument ends up in firstLogin; the other two values come from the members set above.
  config.SaveValues(1);
  std::string want = before;
  // 15 and 26 are the lengths of the searched texts. The spaces around the equals sign make the
  // first search skip both decoys. Values keep their own quote style, and firstLogin, absent
  // before, is added after the last attribute.
  want.replace(want.find("ReadIndex = '3'"), 15, "ReadIndex = '42'");
  want.replace(want.find("toolbarVer=\"1\" defuser=\"g\""), 26, "toolbarVer=\"5\" defuser=\"g\" firstLogin=\"1\"");
  EXPECT_EQ(qtest::ReadFile("config/sys_config.xml"), want);
  int entries = 0;
  // rfind with position 0 can match only at the start, so this is a prefix test; each matching
  // regular file adds 1.
  for (auto& e : std::filesystem::directory_iterator("config"))
    entries += e.is_regular_file() && e.path().filename().string().rfind("sys_config", 0) == 0;
  EXPECT_EQ(entries, 1);  // no temporary file left beside it
}

TEST_F(SysConfigTest, MarketDataFlagTouchesTheFileOnlyOnChange) {
  const std::string before = "<root><APP appname='a'/><MarketData begin='1' flag='5'/></root>";
  ASSERT_TRUE(qtest::WriteFile("config/sys_config.xml", before));
  CSysConfig config;  // flag -1: the file's 5 is not read yet
  // The new flag is compared with the member, not with the file: -1 equals the member, so the file
  // keeps its 5.
  config.SetMarketDataFlag(-1);
  EXPECT_EQ(qtest::ReadFile("config/sys_config.xml"), before);
  config.SetMarketDataFlag(7);
  EXPECT_EQ(config.m_iMarketDataFlag, 7);
  // Just the flag's digit changes; the apostrophes and the missing XML header stay as they were.
  EXPECT_EQ(qtest::ReadFile("config/sys_config.xml"),
            "<root><APP appname='a'/><MarketData begin='1' flag='7'/></root>");
}

TEST_F(SysConfigTest, ButtonRecordsKeepUnreadPictures) {
  ASSERT_TRUE(
      qtest::WriteFile("x.xml", "<r><a Name=\"one\" Pic=\"p1\" Pic2=\"second\"/><b Name=\"two\" Pic=\"p2\"/></r>"));
  // The constructor only stores the name; LoadFile does the reading. The elements belong to doc,
  // so it must outlive their use below.
  TiXmlDocument doc("x.xml");
  ASSERT_TRUE(doc.LoadFile());
  CButtonConfig button;
  ASSERT_TRUE(button.FromXml(doc.RootElement()->FirstChildElement("a")));
  // The same record is filled again from an element without Pic2, and the earlier "second"
  // remains. Reusing a record therefore carries over what the new element doesn't give.
  ASSERT_TRUE(button.FromXml(doc.RootElement()->FirstChildElement("b")));
  EXPECT_EQ(CString(button.m_szName), CString(u"two"));
  EXPECT_EQ(CString(button.m_szPic2), CString(u"second"));
  EXPECT_FALSE(button.FromXml(nullptr));
}

TEST_F(SysConfigTest, QuoteMenusAndIndexGroups) {
  ASSERT_TRUE(qtest::WriteFile("config/QuoteMenu.xml",
                               "<r><Quote><Menu SimpleName=\"old\"/></Quote><Quote><Menu SimpleName=\"深市\">"
                               "<x/><y Marketid=\"1001\" marketType=\"2\" Pic=\"3\"/></Menu></Quote></r>"));
  ASSERT_TRUE(qtest::WriteFile("config/IndexGroup.xml",
                               "<r><GroupIndexs Indexname=\"Alpha\"><i name=\"MA\" region=\"0\"/></GroupIndexs>"
                               "<GroupIndexs Indexname=\"Alpha\"><i name=\"KDJ\"/></GroupIndexs></r>"));
  CSysConfig config;
  ASSERT_EQ(config.LoadQuoteMenu(), 1);
  // The later Quote element replaces the earlier one, so the "old" menu is gone.
  ASSERT_EQ(config.m_aQuoteMenus.size(), 1u);
  const T_QuoteMenu& menu = config.m_aQuoteMenus[0];
  // Defaults for absent attributes: picture 7, market id -1 and, for an item, market type 0. The
  // bare x element still counts as an item.
  EXPECT_EQ(menu.m_iPic, 7);
  EXPECT_EQ(menu.m_iMarketId, -1);
  ASSERT_EQ(menu.m_aItems.size(), 2u);
  EXPECT_EQ(menu.m_aItems[0].m_iMarketType, 0);
  EXPECT_EQ(menu.m_aItems[0].m_iMarketId, -1);
  EXPECT_EQ(menu.m_aItems[0].m_iPic, 7);
  EXPECT_EQ(menu.m_aItems[1].m_iMarketId, 1001);
  ASSERT_EQ(config.LoadIndexGroups(), 1);
  // Starts with one entry to prove that GetIndexGroup appends: 1 + 1 makes 2. Merging both Alpha
  // groups would give 3, and an unknown name adds nothing.
  std::vector<T_SysIndexGroupItem> items(1);
  config.GetIndexGroup(u"Alpha", items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].m_StrName, CString(u"MA"));  // the first group of the name, appended
  config.GetIndexGroup(u"Beta", items);
  EXPECT_EQ(items.size(), 2u);
}

TEST_F(SysConfigTest, ToolBarIdsRunOnAcrossItems) {
  ASSERT_TRUE(qtest::WriteFile("config/toolbar_new.xml",
                               "<XMLDATA><Item SimpleName=\"a\"><SubItem/><SubItem/></Item>"
                               "<Item Code=\"\" SimpleName=\"行情\" Hide=\"0\"><SubItem/><SubItem Code=\"k\"/></Item>"
                               "<Item SimpleName=\"c\"/></XMLDATA>"));
  ASSERT_TRUE(qtest::WriteFile(
      "config/toolbar_old.xml",
      "<XMLDATA><Item Code=\"x\"><SubItem SimpleTip=\"skip\"/><SubItem Code=\"4\"/></Item></XMLDATA>"));
  CSysConfig config;
  ASSERT_EQ(config.LoadToolBarItems(CString()), 1);
  ASSERT_EQ(config.m_aToolBarItems.size(), 3u);
  // Items count from 8000 and sub-items from 9000 in one run over the whole bar: the first item
  // uses 9000 and 9001, so the second starts at 9002.
  EXPECT_EQ(config.m_aToolBarItems[0].m_iId, 8000);
  EXPECT_EQ(config.m_aToolBarItems[1].m_iId, 8001);
  EXPECT_EQ(config.m_aToolBarItems[0].m_aSubItems[1].m_iId, 9001);
  EXPECT_EQ(config.m_aToolBarItems[1].m_aSubItems[0].m_iId, 9002);
  EXPECT_EQ(config.m_aToolBarItems[1].m_aSubItems[1].m_iId, 9003);
  // An item without a Hide attribute is hidden; it takes Hide="0" to show it.
  EXPECT_TRUE(config.m_aToolBarItems[0].m_bHide);
  EXPECT_FALSE(config.m_aToolBarItems[1].m_bHide);
  EXPECT_FALSE(config.m_aToolBarItems[0].m_bCodeGiven);
  // An empty Code is replaced by the pinyin of the item's SimpleName.
  EXPECT_EQ(config.m_aToolBarItems[1].m_StrCode, ConvertHZToPY(u"行情"));
  EXPECT_FALSE(config.m_aToolBarItems[1].m_StrCode.IsEmpty());
  ASSERT_EQ(config.LoadOldToolBarItems(), 1);
  ASSERT_EQ(config.m_aOldToolBarItems.size(), 1u);
  // The old bar drops a sub-item without a Code, and it uses up no id: the one kept gets 12000.
  ASSERT_EQ(config.m_aOldToolBarItems[0].m_aSubItems.size(), 1u);
  EXPECT_EQ(config.m_aOldToolBarItems[0].m_aSubItems[0].m_iId, 12000);
  EXPECT_EQ(config.m_aOldToolBarItems[0].m_iId, 11000);
  EXPECT_EQ(config.SaveToolBarItems(u"u1"), 0);
}

}  // namespace
