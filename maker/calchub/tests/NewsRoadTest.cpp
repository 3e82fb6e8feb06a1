// The news road against the loopback news server: title lists, pushed titles
// and contents reach the views, and every answer the news listeners, with the
// merch an information query was asked for, on the UI thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CalchubHarness.h"
#include "AbsNewsManager.h"
#include "Merch.h"
#include "MmiNewsBase.h"
#include "NewsServerPeer.h"
#include "Payload.h"
#include "QuoteServer.h"
#include "QuoteSessionTest.h"
#include "TempInstall.h"
#include "ViewNewsListner.h"
#include "TestWaits.h"

using calchubtest::CCalchubHarness;

namespace {


class CNewsView : public CIoViewListner {
 public:
  std::vector<T_NewsInfo> titles, pushed;
  std::vector<std::pair<int, CString>> contents;
  std::vector<DWORD> threads;
  void OnVDataNewsTitleUpdate(const CArray<T_NewsInfo, const T_NewsInfo&>& a) override {
    for (const T_NewsInfo& n : a) titles.push_back(n);
    threads.push_back(GetCurrentThreadId());
  }
  void OnVDataNewsTitlePush(const T_NewsInfo& n) override {
    pushed.push_back(n);
    threads.push_back(GetCurrentThreadId());
  }
  void OnVDataNewsContentUpdate(int id, const CString& content, const CString&) override {
    contents.emplace_back(id, content);
    threads.push_back(GetCurrentThreadId());
  }
};

class CNewsAnswers : public CViewNewsListner {
 public:
  std::vector<std::pair<int, CMerch*>> answers;  // type, merch
  bool landMinesOnly = false;
  void OnNewsResponse(int, const CMmiNewsBase* p, CMerch* m) override { answers.emplace_back(p->m_eNewsType, m); }
  bool IsAttendNews(int t) override { return !landMinesOnly || t == ENTRespLandMine; }
};

// A news server beside the quote server; the test connects the data centre
// to it.
class NewsRoad : public calchubtest::QuoteSessionTest {
 protected:
  void SetUp() override {
    QuoteSessionTest::SetUp();
    ASSERT_TRUE(news.Start());
  }
  // Connects the data centre to the news server alone and waits until its
  // engine holds the connection.
  void ConnectNews() {
    CArray<_ServerInfo, _ServerInfo&> servers;
    _ServerInfo entry = calchubtest::QuoteServerEntry(news.Port(), u"资讯");
    servers.Add(entry);
    ASSERT_TRUE(Center().ConnectNewsServers(servers));
    ASSERT_TRUE(CCalchubHarness::PumpUntil(
        [&] { return news.OpenConnections() == 1 && calchubtest::NewsEngineConnected(Center()); }, kWait));
  }

  peers::NewsServerPeer news;
  peers::NewsServerPeer second;  // started by the test that lists two
};

TEST_F(NewsRoad, AnswersAndPushesReachTheViewsAndTheNewsListenersOnTheUiThread) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  CNewsView view;
  CNewsAnswers all, mines;
  mines.landMinesOnly = true;
  c.AddViewListener(&view);
  c.AddViewNewsListner(&all);
  c.AddViewNewsListner(&mines);
  ASSERT_NO_FATAL_FAILURE(ConnectNews());

  CMmiNewsReqTitleList titles;
  titles.m_iInfoIndex = 3;
  titles.m_iCount = 4;
  ASSERT_TRUE(c.RequestNews(&titles));
  const peers::SimMerch& sm = *server.Market().MerchsOf(0)[2];
  CMerch* merch = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(qtstr::FromUtf8(sm.code), sm.market, merch));
  CMmiNewsReqLandMine mine;
  mine.m_iMarketId = sm.market;
  mine.m_StrMerchCode = qtstr::FromUtf8(sm.code);
  mine.m_iInfoIndex = 9001;  // the desk's first land mine of a merch
  ASSERT_TRUE(c.RequestNews(&mine));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return all.answers.size() == 2; }, kWait));

  // the desk's second newest featured item
  const peers::NewsServerPeer::Item second = news.Items(3, 1, 1).at(0);
  ASSERT_EQ(view.titles.size(), 4u);
  EXPECT_EQ(view.titles[1].m_iInfoIndex, 3);
  EXPECT_EQ(view.titles[1].m_iIndexId, second.id);
  EXPECT_EQ(view.titles[1].m_StrTitle, CString(second.title.c_str()));
  EXPECT_EQ(view.titles[1].m_StrTimeUpdate, CString(second.time.c_str()));
  EXPECT_EQ(all.answers[0], std::make_pair(static_cast<int>(ENTRespTitleList), static_cast<CMerch*>(nullptr)));
  EXPECT_EQ(all.answers[1], std::make_pair(static_cast<int>(ENTRespLandMine), merch));
  ASSERT_EQ(mines.answers.size(), 1u);  // it attends land mines only
  EXPECT_EQ(mines.answers[0].second, merch);

  // a pushed title, then a content
  c.RemoveViewNewsListner(&mines);
  news.PushTitle(6, u"甲乙快讯");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.pushed.size() == 1; }, kWait));
  EXPECT_EQ(view.pushed[0].m_StrTitle, CString(u"甲乙快讯"));
  CMmiNewsReqNewsContent content;
  content.m_iInfoIndex = second.id;
  ASSERT_TRUE(c.RequestNews(&content));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.contents.size() == 1; }, kWait));
  EXPECT_EQ(view.contents[0].first, second.id);
  EXPECT_EQ(view.contents[0].second, CString(second.body.c_str()));
  EXPECT_EQ(mines.answers.size(), 1u);  // removed: not called again
  for (DWORD t : view.threads) EXPECT_EQ(t, GetCurrentThreadId());
  c.RemoveViewListener(&view);
  c.RemoveViewNewsListner(&all);

  // the frame heard the list (its kind), the pushed item (its kind) and the content
  std::vector<WPARAM> lists, items;
  for (const calchubtest::T_Recorded& r : frame->Messages()) {
    if (r.uiMsg == kMsgNewsList) lists.push_back(r.wParam);
    if (r.uiMsg == kMsgNewsItem) items.push_back(r.wParam);
  }
  EXPECT_EQ(lists, std::vector<WPARAM>{3});
  EXPECT_EQ(items, std::vector<WPARAM>{6});
  EXPECT_EQ(frame->Count(kMsgNewsContent), 1u);
}

TEST_F(NewsRoad, LandMineTitlesAreKeptInTheirMerchAndToldOnceWhenNew) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  struct CMineView : CIoViewListner {
    std::vector<CMerch*> heard;
    void OnVDataLandMineUpdate(CMerch* m) override { heard.push_back(m); }
  } view;
  CNewsAnswers answers;
  c.AddViewListener(&view);
  c.AddViewNewsListner(&answers);
  ASSERT_NO_FATAL_FAILURE(ConnectNews());
  const peers::SimMerch& sm = *server.Market().MerchsOf(0)[1];
  CMerch* merch = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(qtstr::FromUtf8(sm.code), sm.market, merch));
  CMmiNewsReqLandMine mine;
  mine.m_iMarketId = sm.market;
  mine.m_StrMerchCode = qtstr::FromUtf8(sm.code);
  mine.m_iInfoIndex = 4;
  mine.m_iCount = 20;
  ASSERT_TRUE(c.RequestNews(&mine));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !view.heard.empty(); }, kWait));
  EXPECT_EQ(view.heard, std::vector<CMerch*>{merch});
  ASSERT_EQ(merch->m_mapLandMine.size(), 2u);
  // on the trading day before the market's day, as the desk dates them
  const CString day = qtstr::FromUtf8(peers::NewsServerPeer::MarketDate(
      peers::NewsServerPeer::LandMineDayStart(news.Newest()) + 12 * 3600));
  const auto first = merch->m_mapLandMine.begin();
  EXPECT_EQ(first->first, day + u" 10:31:00");
  EXPECT_EQ(first->second.m_StrContent, qtstr::FromUtf8(sm.code) + u" 业绩预告");
  EXPECT_EQ(first->second.m_iInfoIndex, 9001);
  EXPECT_EQ(first->second.m_Content.m_iConLen, 0);  // not read yet
  EXPECT_EQ(std::next(first)->first, day + u" 13:05:00");

  // the same titles again: nothing new, no notice
  ASSERT_TRUE(c.RequestNews(&mine));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return answers.answers.size() == 2; }, kWait));
  EXPECT_EQ(view.heard.size(), 1u);
  EXPECT_EQ(merch->m_mapLandMine.size(), 2u);

  // the first item's content: its text lands in its title, told to the views, and the listener
  // that asked finds it there when it hears of the answer
  CString textHeard;
  struct CReader : CViewNewsListner {
    CMerch* merch = nullptr;
    CString* seen = nullptr;
    void OnNewsResponse(int, const CMmiNewsBase*, CMerch* m) override {
      for (const auto& [key, t] : merch->m_mapLandMine)
        if (m == merch && t.m_iInfoIndex == 9001) *seen = t.m_Content.m_StrContent;
    }
    bool IsAttendNews(int t) override { return t == ENTRespLandMine; }
  } reader;
  reader.merch = merch;
  reader.seen = &textHeard;
  c.AddViewNewsListner(&reader);
  CMmiNewsReqLandMine read;
  read.m_iMarketId = sm.market;
  read.m_StrMerchCode = qtstr::FromUtf8(sm.code);
  read.m_iInfoIndex = 9001;
  read.m_iCount = 10000;
  ASSERT_TRUE(c.RequestNews(&read));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return answers.answers.size() == 3; }, kWait));
  EXPECT_EQ(view.heard.size(), 2u);
  ASSERT_EQ(merch->m_mapLandMine.size(), 2u);
  const CLandMineTitle& got = merch->m_mapLandMine.begin()->second;
  const CString text = got.m_Content.m_StrContent;
  EXPECT_EQ(text.Find(got.m_StrContent + u"\r\n"), 0);
  EXPECT_GT(text.GetLength(), got.m_StrContent.GetLength() + 2);
  EXPECT_EQ(got.m_Content.m_iConLen, got.m_iConLen);
  EXPECT_EQ(got.m_iConLen, text.GetLength() * 2);
  EXPECT_EQ(got.m_Content.m_StrUpdateTime, got.m_StrUpdateTime);
  EXPECT_EQ(textHeard, text);
  EXPECT_TRUE(std::next(merch->m_mapLandMine.begin())->second.m_Content.m_StrContent.IsEmpty());

  // the titles listed again keep the text read
  ASSERT_TRUE(c.RequestNews(&mine));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return answers.answers.size() == 4; }, kWait));
  EXPECT_EQ(view.heard.size(), 2u);
  ASSERT_EQ(merch->m_mapLandMine.size(), 2u);
  EXPECT_EQ(merch->m_mapLandMine.begin()->second.m_Content.m_StrContent, text);
  c.RemoveViewNewsListner(&reader);
  c.RemoveViewListener(&view);
  c.RemoveViewNewsListner(&answers);
}

TEST_F(NewsRoad, TheFrameIsToldWhatTheViewsWereToldAndFreesIt) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  // from here a frame that reads the payloads as the main frame does
  calchubtest::CRecordingWindow reader;
  c.SetMainWnd(reader.Handle());
  std::vector<T_NewsInfo> lists, items;
  std::vector<std::pair<int, CString>> contents;
  reader.SetForward([&](const calchubtest::T_Recorded& r) {
    if (r.uiMsg == kMsgNewsList)
      for (const T_NewsInfo& n : *reinterpret_cast<CArray<T_NewsInfo, const T_NewsInfo&>*>(r.lParam))
        lists.push_back(n);
    if (r.uiMsg == kMsgNewsItem) items.push_back(*reinterpret_cast<T_NewsInfo*>(r.lParam));
    if (r.uiMsg == kMsgNewsContent) {
      const auto* p = reinterpret_cast<T_NewsContent*>(r.wParam);
      contents.emplace_back(p->m_iIndexId, p->m_StrContent);
    }
  });
  const size_t live = calchub::LivePayloadCount();
  ASSERT_NO_FATAL_FAILURE(ConnectNews());

  CMmiNewsReqTitleList titles;
  titles.m_iInfoIndex = 4;
  titles.m_iCount = 2;
  ASSERT_TRUE(c.RequestNews(&titles));
  news.PushTitle(3, u"丙丁要闻");
  CMmiNewsReqNewsContent content;
  const peers::NewsServerPeer::Item comment = news.Items(4, 1, 1).at(0);
  content.m_iInfoIndex = comment.id;
  ASSERT_TRUE(c.RequestNews(&content));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return lists.size() == 2 && items.size() == 1 && contents.size() == 1; },
                                         kWait));
  EXPECT_EQ(lists[0].m_iInfoIndex, 4);
  EXPECT_EQ(lists[1].m_StrTitle, CString(comment.title.c_str()));
  EXPECT_EQ(items[0].m_iInfoIndex, 3);
  EXPECT_EQ(items[0].m_StrTitle, CString(u"丙丁要闻"));
  EXPECT_EQ(contents[0].first, comment.id);
  EXPECT_FALSE(contents[0].second.IsEmpty());
  EXPECT_EQ(calchub::LivePayloadCount(), live);  // the frame freed each one
  // the text news views follow categories 3 and the data centre's second one
  EXPECT_EQ(c.GetNewsKind(), 3);
  EXPECT_EQ(c.GetNewsInfoIndex(), 4);
}

// The installation's server list names the news servers; the data centre
// connects them once the markets are synchronised.
TEST_F(NewsRoad, TheListedNewsServersAreConnectedAfterTheSynchronisation) {
  ASSERT_TRUE(second.Start());
  std::filesystem::create_directories(InstallDir() / "config");
  {
    std::ofstream f(InstallDir() / "config" / "server_info.xml");
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLDATA>\n"
      << "  <QuoteInfo><Server ServerName=\"q\" ServerIp=\"127.0.0.1\" ServerPort=\"" << server.Port()
      << "\"/></QuoteInfo>\n"
      << "  <NewsInfo><Server ServerName=\"本机资讯\" ServerIp=\"127.0.0.1\" ServerPort=\"" << news.Port() << "\"/>"
      << "<Server ServerName=\"无端口\" ServerIp=\"127.0.0.1\"/>"
      << "<Server ServerName=\"备用\" ServerIp=\"127.0.0.1\" ServerPort=\"" << second.Port() << "\"/></NewsInfo>\n"
      << "</XMLDATA>\n";
  }
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CCenterManager& c = Center();
  // a push reaches the connections the server has taken, not only those the engine holds
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    return news.OpenConnections() == 1 && second.OpenConnections() == 1 && calchubtest::NewsEngineConnected(c, 2);
  }, kWait));
  // both listed servers are the engine's; the one without a port is left out
  CAbsNewsManager* engine = c.GetThirdObject();
  ASSERT_NE(engine, nullptr);
  CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
  engine->GetNewsCommunicationList(list);
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_FALSE(c.ConnectConfiguredNewsServers());  // once per data centre
  CNewsView view;
  c.AddViewListener(&view);
  news.PushTitle(3, u"戊己快讯");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.pushed.size() == 1; }, kWait));
  c.RemoveViewListener(&view);
}

TEST_F(NewsRoad, ABrokenServerListConnectsNoNewsServer) {
  std::filesystem::create_directories(InstallDir() / "config");
  for (const char* text : {"<XMLDATA><NewsInfo><Server ServerIp=\"127.0.0.1\" ServerPort=\"0\"/></NewsInfo></XMLDATA>",
                           "<XMLDATA><NewsInfo><Server ServerIp=\"\xC3\" ServerPort=\"8000\"/></NewsInfo></XMLDATA>",
                           "<XMLDATA><NewsInfo><Server", ""}) {
    std::ofstream(InstallDir() / "config" / "server_info.xml", std::ios::binary | std::ios::trunc) << text;
    CCalchubHarness h;
    EXPECT_FALSE(h.Center().ConnectConfiguredNewsServers()) << text;
  }
}

TEST_F(NewsRoad, HostileAnswersAreRefusedAndNothingAfterThemIsLostOrMisplaced) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const std::vector<const peers::SimMerch*> merchs = server.Market().MerchsOf(0);
  const std::u16string codeA = peers::U16(merchs[3]->code), codeB = peers::U16(merchs[4]->code);
  // a title list asked for one row claims a billion; one asked for two is cut short; an
  // F10 query of the first merch gets a packet whose body cannot be decoded
  news.SetResponder([&](const peers::NewsRequest& r) -> std::vector<peers::NewsAnswer> {
    const std::u16string count = r.Key(u"Count");
    if (r.command == 51 && !r.fields.empty() && r.fields[0] == u"3" && count == u"1") {
      std::vector<std::u16string> f = {u"1",        u"999999999", u"5",     u"InfoIndex",  u"InfoType",
                                       u"DataType", u"InfoIndex", u"Title", u"UpdateTime", u"3",
                                       u"6",        u"1",         u"1001"};
      return {{51, peers::NewsServerPeer::FieldText(f)}};
    }
    if (r.command == 51 && !r.fields.empty() && r.fields[0] == u"3" && count == u"2") {
      std::u16string text = news.TitleList(3, 0, 2);
      return {{51, text.substr(0, text.rfind(u'\x01', text.rfind(u'\x01') - 1))}};
    }
    if (r.command == 51 && r.Key(u"Code") == codeA) {
      peers::NewsAnswer broken;
      broken.raw = std::string(22, '\0') + "\x13\x37garbage";
      broken.raw[0] = 0x2A;
      broken.raw[1] = 1;
      broken.raw[2] = 9;      // body length
      broken.raw[6] = 100;    // expanded length
      broken.raw[10] = 51;    // command
      broken.raw[16] = 0x01;  // zlib
      return {broken};
    }
    return news.Answers(r);
  });
  CNewsView view;
  CNewsAnswers answers;
  c.AddViewListener(&view);
  c.AddViewNewsListner(&answers);
  ASSERT_NO_FATAL_FAILURE(ConnectNews());

  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    CMmiNewsReqTitleList titles;
    titles.m_iCount = count;
    const size_t before = answers.answers.size();
    ASSERT_TRUE(c.RequestNews(&titles));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return answers.answers.size() == before + 1; }, kWait));
    EXPECT_TRUE(view.titles.empty()) << "a refused list told no view";
  }
  CMmiNewsReqTitleList good;
  good.m_iCount = 4;
  ASSERT_TRUE(c.RequestNews(&good));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.titles.size() == 4; }, kWait));
  std::vector<WPARAM> lists;
  for (const calchubtest::T_Recorded& r : frame->Messages())
    if (r.uiMsg == kMsgNewsList) lists.push_back(r.wParam);
  EXPECT_EQ(lists, std::vector<WPARAM>{3}) << "only the good list reached the frame";

  // the broken answer costs its connection; the engine connects again and the next
  // merch's answer is told with that merch, not with the one whose answer was lost
  CMerch* a = nullptr;
  CMerch* b = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(qtstr::FromUtf8(merchs[3]->code), 0, a));
  ASSERT_TRUE(c.GetMerchManager().FindMerch(qtstr::FromUtf8(merchs[4]->code), 0, b));
  CMmiNewsReqF10 f10;
  f10.m_iMarketId = 0;
  f10.m_StrMerchCode = qtstr::FromUtf8(merchs[3]->code);
  f10.m_iInfoIndex = 2;
  ASSERT_TRUE(c.RequestNews(&f10));
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return news.Accepted() >= 2 && news.OpenConnections() == 1 && calchubtest::NewsEngineConnected(c); },
      kWait));
  f10.m_StrMerchCode = qtstr::FromUtf8(merchs[4]->code);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return c.RequestNews(&f10); }, kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return std::any_of(answers.answers.begin(), answers.answers.end(),
                           [](const std::pair<int, CMerch*>& x) { return x.first == ENTRespF10; });
      },
      kWait));
  for (const auto& [type, merch] : answers.answers)
    if (type == ENTRespF10) { EXPECT_EQ(merch, b); }
  for (DWORD t : view.threads) EXPECT_EQ(t, UiThread());
  c.RemoveViewListener(&view);
  c.RemoveViewNewsListner(&answers);
}

}  // namespace
