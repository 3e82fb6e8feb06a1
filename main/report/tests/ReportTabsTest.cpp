// Tab classes and tabs: the class file's positions (bounded), the "更多"
// tab, a tab past the bar shown while the bar highlights "更多", and the
// saved element's current tab.
#include <fstream>

#include "Market.h"
#include "Merch.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

// Install puts classes into a process-wide map that this fixture does not clear, so each test
// takes class ids of its own.
class ReportTabs : public ReportTest {
 protected:
  // Each call rewrites the same tabs.xml. The stream is a temporary that closes at the end of its
  // statement, so the file is complete on disk before the path is returned to a reader.
  std::filesystem::path WriteClassFile(const std::string& body) {
    const auto path = InstallDir() / "config" / "tabs.xml";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA data=\"simpleTabInfo\">" << body
                        << "</XMLDATA>\n";
    return path;
  }
  // One tabinfo entry; id and IdDefault get the same value. The name goes into its attribute
  // unescaped, so it must hold no quote, ampersand or angle bracket.
  static std::string Tab(int index, int id, int type = 1, int block = 0, const char* name = "") {
    return "<tabinfo ShowName=\"" + std::string(name) + "\" id=\"" + std::to_string(id) + "\" IdDefault=\"" +
           std::to_string(id) + "\" TabIndex=\"" + std::to_string(index) + "\" TabType=\"" + std::to_string(type) +
           "\" BlockType=\"" + std::to_string(block) + "\"/>";
  }
  // Puts a class of the file into the process's class map under its id.
  bool Install(const std::string& body, int id) {
    // The file is read into a local map and only the class asked for is copied over; other classes
    // in the body are parsed but not installed.
    std::map<int, T_SimpleTabClass> map;
    if (!CIoViewReport::LoadTabClassFile(map, qtstr::FromUtf8(WriteClassFile(body).string()))) return false;
    if (!map.count(id)) return false;
    CIoViewReport::GetTabClassMap()[id] = map[id];
    return true;
  }
};

TEST_F(ReportTabs, ClassFilePositionsGiveSlotsAndBadEntriesAreSkipped) {
  // Refused here are position -1, tab type 2, block type 8, position 60 and the last entry, which
  // has no ShowName. Positions 0, 2 and 5 stay, and the second entry for position 2 replaces id
  // 1000 with 6.
  ASSERT_TRUE(Install("<class id=\"901\" name=\"测一\">" + Tab(0, 0) + Tab(2, 1000) + Tab(5, 5) + Tab(2, 6) +
                          Tab(-1, 5) + Tab(3, 5, 2) + Tab(4, 5, 1, 8) + Tab(60, 5) +
                          "<tabinfo id=\"5\" IdDefault=\"5\" TabIndex=\"1\" TabType=\"1\" BlockType=\"0\"/></class>",
                      901));
  const T_SimpleTabClass& cls = CIoViewReport::GetTabClassMap()[901];
  ASSERT_EQ(cls.tabs.size(), 3u);  // 0, 2 (the later one wins) and 5; the rest refused
  EXPECT_EQ(cls.tabs[1].id, 6);
  CIoViewReport* r = MakeReport(700, 400);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->SelectTabClass(901));
  // There are as many slots as accepted entries, three, and not six as the highest position would
  // suggest. Each entry then goes to the slot of its own TabIndex, which leaves slot 1 without
  // one.
  ASSERT_EQ(r->m_TabClass.tabs.size(), 3u);
  EXPECT_EQ(r->m_TabClass.tabs[0].TabIndex, 0);
  EXPECT_EQ(r->m_TabClass.tabs[1].TabType, 2);  // position 1 holds no entry
  EXPECT_EQ(r->m_TabClass.tabs[2].id, 6);       // TabIndex 5 lies beyond the three slots
  // False both for the class already shown and for an id that the map does not hold.
  EXPECT_FALSE(r->SelectTabClass(901));
  EXPECT_FALSE(r->SelectTabClass(123456));
}

// A class file nested deeper than any reader takes is refused, however its
// markup hides the depth (TinyXML would recurse once per level).
TEST_F(ReportTabs, ADeeplyNestedClassFileIsRefused) {
  // The attribute value contains the characters that end an empty element, so a scan that ignores
  // quotes would take each tag as closed at once and count no depth.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a b=\"/>\">";
  // The first body wraps the tags in a processing instruction: a scan that skips to its closing
  // mark sees no nesting, while a reader that stops at the first closing bracket meets all 100000
  // levels. The second body has the bare tags.
  for (const std::string& body : {"<?x >" + deep + "?>", deep}) {
    std::map<int, T_SimpleTabClass> map;
    EXPECT_FALSE(CIoViewReport::LoadTabClassFile(map, qtstr::FromUtf8(WriteClassFile(body).string())));
    // A refused file must leave nothing behind in the caller's map.
    EXPECT_TRUE(map.empty());
  }
}

// Follows a class of more than fifteen tabs from the file through the bar and the menu to the
// grid, then goes back to fifteen to show that the extra handling ends with it.
TEST_F(ReportTabs, SixteenEntriesShowMoreOnTabFourteenAndTabSeventeenShowsItsRows) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  const int markets[] = {kShares, kOtherShares, 2, 1008, 2002, 4001};  // six markets of the user's tree
  std::string fifteen, twenty;
  // The second string gets only entries 15 to 19; the class of twenty is made by joining both
  // strings. Markets repeat every six tabs.
  for (int i = 0; i < 20; ++i) (i < 15 ? fifteen : twenty) += Tab(i, markets[i % 6]);
  ASSERT_TRUE(
      Install("<class id=\"915\">" + fifteen + "</class><class id=\"920\">" + fifteen + twenty + "</class>", 920));
  // The first file also held class 915, but Install copied only 920, so 915 needs a call of its
  // own.
  ASSERT_TRUE(Install("<class id=\"915\">" + fifteen + "</class>", 915));
  CIoViewReport* r = MakeReport(900, 600);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->SelectTabClass(915));
  // Exactly fifteen tabs fit the bar, so the last one keeps its own name.
  EXPECT_NE(r->m_TabClass.tabs[14].ShowName, CString(u"更多"));
  ASSERT_TRUE(r->SelectTabClass(920));
  EXPECT_EQ(r->m_TabClass.tabs[14].ShowName, CString(u"更多"));
  // All twenty tabs exist in the report while the bar has fifteen buttons. The menu takes over
  // from the button it replaces, so it lists tabs 14 to 19, which is 20 - 14 = 6 items.
  ASSERT_EQ(r->m_aTabInfos.GetSize(), 20);
  EXPECT_EQ(r->GetTabBar().GetCount(), 15);
  CArray<int, int> more;
  r->GetMoreMenuItems(more);
  ASSERT_EQ(more.GetSize(), 6);
  EXPECT_EQ(more[0], 14);
  EXPECT_EQ(more[5], 19);

  // A menu command is 35001 plus the tab's index, so 35018 asks for tab 17.
  r->SendMessage(WM_COMMAND, 35001 + 17, 0);
  Pump();
  EXPECT_EQ(r->m_iCurTab, 17);
  EXPECT_EQ(r->GetTabBar().GetCurtab(), 14);
  // Tab 17 was built with entry 17 % 6 = 5 of the list, market 4001.
  CMarket* m = Market(markets[17 % 6]);
  ASSERT_NE(m, nullptr);
  ASSERT_GT(r->GetGrid().GetRowCount(), 1);
  // Row 0 is the header, so row 1 must carry the market's first merch as its item data.
  EXPECT_EQ(reinterpret_cast<CMerch*>(r->GetGrid().GetItemData(1, 0)), m->m_MerchsPtr[0]);
  // with only fifteen tabs the "更多" commands are ignored
  ASSERT_TRUE(r->SelectTabClass(915));
  r->SendMessage(WM_COMMAND, 35001 + 3, 0);
  EXPECT_NE(r->m_iCurTab, 3);
}

TEST_F(ReportTabs, MoreMenuIdsStayBelowTheRemovalRange) {
  std::string body;
  for (int i = 0; i < 70; ++i) body += Tab(i, 0);
  ASSERT_TRUE(Install("<class id=\"970\">" + body + "</class>", 970));
  // Of 70 entries only positions 0 to 49 are accepted, which keeps the largest menu command at
  // 35001 + 49 = 35050.
  EXPECT_EQ(CIoViewReport::GetTabClassMap()[970].tabs.size(), 50u);
  EXPECT_EQ(CIoViewReport::GetTabClassMap()[970].tabs.back().TabIndex, 49);
}

TEST_F(ReportTabs, ReadCurTabWithoutCurTabLeavesNoCurrentTab) {
  CIoViewReport* r = MakeReport(700, 400);
  ASSERT_NE(r, nullptr);
  r->m_iCurTab = 2;
  // The document owns the parsed element and dies when the lambda returns, so the view must finish
  // with the element inside FromXml.
  auto read = [](CIoViewReport* v, const std::string& xml) {
    TiXmlDocument d;
    d.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return v->FromXml(d.RootElement());
  };
  // With the flag at 0 the current tab set above stays; with 1 it is taken from the element, and a
  // missing CURTAB then counts as -1.
  ASSERT_TRUE(read(r, "<IoView IoViewType=\"IoViewReport\" ISREADCURTAB=\"0\"/>"));
  EXPECT_EQ(r->m_iCurTab, 2);
  EXPECT_EQ(r->m_bReadCurTab, 0);
  ASSERT_TRUE(read(r, "<IoView IoViewType=\"IoViewReport\" ISREADCURTAB=\"1\"/>"));
  EXPECT_EQ(r->m_iCurTab, -1);
  ASSERT_TRUE(read(r, "<IoView IoViewType=\"IoViewReport\" ISREADCURTAB=\"1\" CURTAB=\"3\" SORTHEADER_DESC=\"1\"/>"));
  EXPECT_EQ(r->m_iCurTab, 3);
  EXPECT_EQ(r->m_bSavedSortDesc, 0);  // ignored without SORTHEADER
  EXPECT_FALSE(read(r, "<IoView IoViewType=\"IoViewTrend\"/>"));
  // the default element reads back to the initial values
  CIoViewReport* fresh = MakeReport(700, 400);
  // MakeReport replaces the host window, so the earlier report is not used from here on.
  ASSERT_TRUE(read(fresh, qtstr::ToUtf8(fresh->GetDefaultXml())));
  EXPECT_EQ(fresh->m_bReadCurTab, -1);
  EXPECT_EQ(fresh->m_iMarketId, -1);
  EXPECT_EQ(fresh->m_bShowTab, 0);
}

TEST_F(ReportTabs, TheElementEscapesNamesAndAcceptsOnlyBarePageNames) {
  CIoViewReport* r = MakeReport(700, 400);
  ASSERT_NE(r, nullptr);
  T_TopTabbarItem a, b;
  // The name holds a quote, an ampersand and both angle brackets, each of which would break the
  // attribute if written as it is. The second item's page name has path parts instead.
  a.id = 31002, a.name = u"甲\"<&>乙", a.btnType = 2, a.pgfname = u"行情页";
  b.id = 31003, b.name = u"丙", b.btnType = 2, b.pgfname = u"../../secret";
  r->m_mapTopTabbarItems[a.id] = a;
  r->m_mapTopTabbarItems[b.id] = b;
  r->m_bShowTopTabbar = 1;
  T_TabInfo tab;
  tab.m_BlockDesc.m_eType = T_BlockDesc::EBTUser;
  tab.m_BlockDesc.m_StrBlockName = u"\"我的\" <板块>";
  r->m_aTabInfos.Add(tab);
  r->m_iCurTab = 0;
  const std::string xml = qtstr::ToUtf8(r->ToXml());
  TiXmlDocument d;
  d.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  // A character left unescaped by ToXml would show up here as a parse error.
  ASSERT_FALSE(d.Error()) << xml;
  TiXmlElement* block = d.RootElement()->FirstChildElement("BLOCK");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(qtstr::FromUtf8(block->Attribute("VALUE")), tab.m_BlockDesc.m_StrBlockName);
  EXPECT_STREQ(block->Attribute("TYPE"), "USER");
  // The tab list is emptied so that FromXml starts without the tab that was just written.
  r->m_aTabInfos.RemoveAll();
  r->m_iCurTab = -1;
  ASSERT_TRUE(r->FromXml(d.RootElement()));
  EXPECT_EQ(r->m_mapTopTabbarItems[31002].name, a.name);
  // Both buttons are pressed, but only the bare page name reaches the frame; the one with path
  // parts opens nothing.
  r->SendMessage(WM_COMMAND, 31002, 0);
  r->SendMessage(WM_COMMAND, 31003, 0);
  EXPECT_EQ(m_Link.pages, (std::vector<CString>{u"行情页"}));
  for (const char16_t* bad : {u"", u"..", u"a/b", u"a\\b", u"c:x"}) EXPECT_FALSE(IsBarePageName(bad));
}

}  // namespace
