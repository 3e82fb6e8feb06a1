// The text news view against the real data centre and the loopback news
// server: the two lists of 100 titles, a pushed title at the top, the 30-s
// rule for repeated lists, the next page appended (and the second list not
// doubled by it), the push removal by the last view, the time column and the saved element.
#include <tinyxml.h>

#include <set>

#include "CalchubHarness.h"
#include "Clock.h"
#include "IoViewTextNews.h"
#include "NewsServerPeer.h"
#include "TicksTestSupport.h"

using namespace tickstest;
using calchubtest::CCalchubHarness;

namespace {

constexpr int kNewsWait = 30000;

class TextNews : public TicksTest {
 protected:
  void SetUp() override {
    TicksTest::SetUp();
    CIoViewTextNews::SetSharedTab(1);  // the first category's list shows
    ASSERT_TRUE(m_News.Start());
    CArray<_ServerInfo, _ServerInfo&> servers;
    _ServerInfo e = calchubtest::QuoteServerEntry(m_News.Port(), u"资讯");
    servers.Add(e);
    CCenterManager& c = m_pHarness->Center();
    ASSERT_TRUE(c.ConnectNewsServers(servers));
    ASSERT_TRUE(CCalchubHarness::PumpUntil(
        [&] { return m_News.OpenConnections() == 1 && calchubtest::NewsEngineConnected(c); }, kNewsWait));
  }
  // Title-list requests of a category the server saw: their "BeginPos" values.
  std::vector<long> ListRequests(int iCategory) {
    std::vector<long> out;
    for (const peers::NewsRequest& r : m_News.Requests())
      if (r.command == 51 && r.Key(u"InfoIndex") == peers::U16(std::to_string(iCategory)) &&
          r.Key(u"Count") == u"100") {
        const std::u16string begin = r.Key(u"BeginPos");
        out.push_back(std::stol(std::string(begin.begin(), begin.end())));
      }
    return out;
  }
  int PushRequests(uint16_t command, int iCategory) {
    int n = 0;
    for (const peers::NewsRequest& r : m_News.Requests())
      if (r.command == command && !r.fields.empty() && r.fields.back() == peers::U16(std::to_string(iCategory))) ++n;
    return n;
  }
  CIoViewTextNews* Loaded(int w = 520, int h = 420) {
    auto* v = MakeView<CIoViewTextNews>(w, h);
    if (!v) return nullptr;  // it asks for both lists once made
    if (!CCalchubHarness::PumpUntil(
            [&] { return v->GetFirstList().GetRowCount() == 100 && v->GetSecondItems().GetSize() == 100; }, kNewsWait))
      return nullptr;
    return v;
  }
  static std::set<int> Ids(const CArray<T_NewsInfo, const T_NewsInfo&>& a) {
    std::set<int> s;
    for (const T_NewsInfo& n : a) s.insert(n.m_iIndexId);
    return s;
  }
  peers::NewsServerPeer m_News;
};

TEST_F(TextNews, BothCategoriesComeInAsRowsAndAPushBecomesTheTopRow) {
  CIoViewTextNews* v = Loaded();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetSecondCategory(), m_pHarness->Center().GetNewsInfoIndex());
  EXPECT_EQ(ListRequests(3), std::vector<long>{0});
  EXPECT_EQ(ListRequests(v->GetSecondCategory()), std::vector<long>{0});
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return PushRequests(100, 3) == 1 && PushRequests(100, v->GetSecondCategory()) == 1; }, kNewsWait));
  // each row shows its own item: the marker, the title and its time (or the day of an earlier date)
  CListEx& first = v->GetFirstList();
  const peers::NewsServerPeer::Item eighth = m_News.Items(3, 7, 1).at(0);
  EXPECT_EQ(first.GetItemText(0, 0), CString(u"\u25A0"));
  EXPECT_EQ(first.GetItemText(7, 1), CString(eighth.title.c_str()));
  EXPECT_EQ(first.GetItemText(7, 2), CIoViewTextNews::TimeColumnText(eighth.time.c_str(), CTime::GetCurrentTime()));
  ASSERT_NE(v->GetRowItem(CIoViewTextNews::kFirstListId, 7), nullptr);
  EXPECT_EQ(v->GetRowItem(CIoViewTextNews::kFirstListId, 7)->m_iIndexId, eighth.id);
  EXPECT_TRUE(first.IsWindowVisible());
  EXPECT_FALSE(v->GetSecondList().IsWindowVisible());
  EXPECT_TRUE(v->GetTabButtons()[1].GetCheck());
  EXPECT_TRUE(SavePicture("text_news_first_list"));

  // two pushes: each comes in at row 0, the earlier one's countdown row moves down
  m_News.PushTitle(3, 5001, u"甲乙公司发布公告", u"2024-01-02 10:00:00");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return first.GetRowCount() == 101; }, kNewsWait));
  m_News.PushTitle(3, 5002, u"丙丁公司获得订单", u"2024-01-02 10:01:00");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return first.GetRowCount() == 102; }, kNewsWait));
  EXPECT_EQ(first.GetItemText(0, 1), CString(u"丙丁公司获得订单"));
  EXPECT_EQ(first.GetItemText(1, 1), CString(u"甲乙公司发布公告"));
  EXPECT_EQ(v->GetRowItem(CIoViewTextNews::kFirstListId, 0)->m_iIndexId, 5002);
  EXPECT_EQ(v->GetRowItem(CIoViewTextNews::kFirstListId, 2)->m_iIndexId, m_News.Items(3, 0, 1).at(0).id);
  ASSERT_EQ(v->GetFirstCountdowns().GetSize(), 2);
  EXPECT_EQ(v->GetFirstCountdowns()[0].m_iRow, 1);
  EXPECT_EQ(v->GetFirstCountdowns()[1].m_iRow, 0);
  EXPECT_EQ(v->GetFirstCountdowns()[1].m_iTicks, CIoViewTextNews::kNewTicks);
  // one without a time and one without an id add no row; neither does another category
  m_News.PushTitle(3, u"戊己快讯");
  m_News.PushTitle(3, 0, u"庚辛快讯", u"2024-01-02 10:02:00");
  m_News.PushTitle(9, 5003, u"壬癸快讯", u"2024-01-02 10:03:00");
  m_News.PushTitle(v->GetSecondCategory(), 6001, u"子丑解盘", u"2024-01-02 10:04:00");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetSecondList().GetRowCount() == 101; }, kNewsWait));
  EXPECT_EQ(first.GetRowCount(), 102);
  EXPECT_EQ(v->GetSecondList().GetItemText(0, 1), CString(u"子丑解盘"));
}

TEST_F(TextNews, ARepeatedListWithinThirtySecondsIsDroppedAndThePageIsAppendedOnce) {
  CIoViewTextNews* v = Loaded();
  ASSERT_NE(v, nullptr);
  // the server's next lists carry other titles, so a replacement would show
  m_News.SetResponder([this](const peers::NewsRequest& r) {
    if (r.command == 51 && r.Key(u"BeginPos") == u"0" && r.Key(u"Count") == u"100") {
      const int info = r.Key(u"InfoIndex") == u"3" ? 3 : 4;
      return std::vector<peers::NewsAnswer>{{51, m_News.TitleList(info, 200, 100)}};
    }
    return m_News.Answers(r);
  });
  const int newest = m_News.Items(3, 0, 1).at(0).id;
  const int otherFirst = m_News.Items(3, 200, 1).at(0).id, otherSecond = m_News.Items(4, 200, 1).at(0).id;
  v->RequestViewData();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return ListRequests(3).size() == 2; }, kNewsWait));
  CCalchubHarness::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(Ids(v->GetFirstItems()).count(newest), 1u);  // the second list within 30 s was dropped
  EXPECT_EQ(Ids(v->GetFirstItems()).count(otherFirst), 0u);

  // the next page: asked once, appended even within the 30 s, no id twice
  v->LoadMoreNews(0, true);
  v->LoadMoreNews(0, true);  // rows loaded is 0 until the page has come in
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetFirstList().GetRowCount() == 200; }, kNewsWait));
  EXPECT_EQ(ListRequests(3), (std::vector<long>{0, 0, 100}));
  EXPECT_EQ(Ids(v->GetFirstItems()).size(), 200u);
  EXPECT_EQ(v->GetRowsLoaded(), 200);

  // after 30 s a regular list replaces each list's rows; the second list's is not appended
  qtclock::Advance(CIoViewTextNews::kReplaceGapMs + 1);
  v->RequestViewData();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return Ids(v->GetFirstItems()).count(otherFirst) == 1 && Ids(v->GetSecondItems()).count(otherSecond) == 1;
      },
      kNewsWait));
  EXPECT_EQ(v->GetFirstList().GetRowCount(), 100);
  EXPECT_EQ(v->GetSecondItems().GetSize(), 100);
  EXPECT_EQ(Ids(v->GetSecondItems()).size(), 100u);
}

TEST_F(TextNews, OnlyTheLastViewToCloseRemovesThePushes) {
  CIoViewTextNews* v = Loaded();
  ASSERT_NE(v, nullptr);
  auto* other = new CIoViewTextNews();
  other->SetCenterManager(&m_pHarness->Center());
  const CRect rc(0, 0, 100, 100);
  ASSERT_TRUE(other->Create(WS_CHILD, m_pHost.get(), &rc, 1002));
  EXPECT_EQ(CIoViewTextNews::GetViewCount(), 2);
  other->DestroyWindow();
  delete other;
  EXPECT_EQ(CIoViewTextNews::GetViewCount(), 1);
  m_pHost.reset();  // the last view goes with its window
  EXPECT_EQ(CIoViewTextNews::GetViewCount(), 0);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_News.RequestCount(101) == 1; }, kNewsWait));
  CCalchubHarness::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(m_News.RequestCount(101), 1);
  EXPECT_EQ(PushRequests(101, 3), 1);
}

TEST_F(TextNews, TheTimeColumnShowsTodaysTimeAndOtherDaysDates) {
  CTime now(2026, 12, 17, 15, 0, 0);
  struct Case {
    const char16_t* time;
    const char16_t* shown;
  } cases[] = {
      {u"2026-12-17 09:31:05", u"09:31"},
      {u"2026-11-17 09:31:05", u"11-17"},  // the same day of another month is not today
      {u"2025-12-17 09:31:05", u"12-17"},
      {u"2026-12-16 23:59:59", u"12-16"},
      {u"2026-12-17 09:31", u"2026-12-17 09:31"},
      {u"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CIoViewTextNews::TimeColumnText(c.time, now), CString(c.shown)) << qtstr::ToUtf8(CString(c.time));
}

TEST_F(TextNews, TheElementKeepsShowTabAndRefusesAnotherType) {
  auto* v = MakeView<CIoViewTextNews>(400, 300);
  ASSERT_NE(v, nullptr);
  auto parse = [](const char* xml, TiXmlDocument& d) {
    d.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    return d.RootElement();
  };
  TiXmlDocument a, b, c, d;
  EXPECT_TRUE(v->FromXml(parse("<IoView IoViewType=\"IoViewTextNews\" ShowTab=\"0\"/>", a)));
  EXPECT_EQ(v->GetShowTab(), 0);
  EXPECT_TRUE(v->FromXml(parse("<IoView IoViewType=\"IoViewTextNews\"/>", b)));
  EXPECT_EQ(v->GetShowTab(), 1);
  EXPECT_FALSE(v->FromXml(parse("<IoView IoViewType=\"IoViewNews\" ShowTab=\"0\"/>", c)));
  EXPECT_FALSE(v->FromXml(parse("<Other IoViewType=\"IoViewTextNews\"/>", d)));
  EXPECT_EQ(v->GetShowTab(), 1);
  // a tab name with a quote and an angle bracket leaves the element whole
  v->m_StrTabShowName = u"资讯\"<&";
  TiXmlDocument out;
  ASSERT_NE(parse(qtstr::ToUtf8(v->ToXml()).c_str(), out), nullptr);
  EXPECT_STREQ(out.RootElement()->Attribute("IoViewType"), "IoViewTextNews");
  EXPECT_STREQ(out.RootElement()->Attribute("TABNAME"), "资讯\"<&");
  EXPECT_STREQ(out.RootElement()->Attribute("ShowTab"), "1");
  TiXmlDocument def;
  ASSERT_NE(parse(qtstr::ToUtf8(v->GetDefaultXml()).c_str(), def), nullptr);
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), "IoViewTextNews");
}

}  // namespace
