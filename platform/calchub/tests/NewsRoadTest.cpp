// The news road against the loopback news server: title lists, pushed titles
// and contents reach the views, and every answer the news listeners, with the
// merch an information query was asked for, on the UI thread.
#include <gtest/gtest.h>

#include <vector>

#include "CalchubHarness.h"
#include "Merch.h"
#include "MmiNewsBase.h"
#include "NewsServerPeer.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "ViewNewsListner.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;

namespace {

constexpr uint32_t kWait = 30000;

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

class NewsRoad : public qtest::TempInstallTest {};

TEST_F(NewsRoad, AnswersAndPushesReachTheViewsAndTheNewsListenersOnTheUiThread) {
  peers::QuoteServer quotes;
  peers::NewsServerPeer news;
  ASSERT_TRUE(quotes.Start());
  ASSERT_TRUE(news.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(c, {&quotes}, frame));
  CNewsView view;
  CNewsAnswers all, mines;
  mines.landMinesOnly = true;
  c.AddViewListener(&view);
  c.AddViewNewsListner(&all);
  c.AddViewNewsListner(&mines);

  CArray<_ServerInfo, _ServerInfo&> servers;
  _ServerInfo e;
  const char16_t* addr = u"127.0.0.1";
  for (int i = 0; addr[i]; ++i) e.wszAddr[i] = addr[i];
  e.iPort = news.Port();
  servers.Add(e);
  ASSERT_TRUE(c.ConnectNewsServers(servers));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return news.OpenConnections() == 1; }, kWait));

  CMmiNewsReqTitleList titles;
  titles.m_iInfoIndex = 3;
  titles.m_iCount = 4;
  ASSERT_TRUE(c.RequestNews(&titles));
  const peers::SimMerch& sm = *quotes.Market().MerchsOf(0)[2];
  CMerch* merch = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(qtstr::FromUtf8(sm.code), sm.market, merch));
  CMmiNewsReqLandMine mine;
  mine.m_iMarketId = sm.market;
  mine.m_StrMerchCode = qtstr::FromUtf8(sm.code);
  mine.m_iInfoIndex = 7;
  ASSERT_TRUE(c.RequestNews(&mine));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return all.answers.size() == 2; }, kWait));

  ASSERT_EQ(view.titles.size(), 4u);
  EXPECT_EQ(view.titles[1].m_iInfoIndex, 3);
  EXPECT_EQ(view.titles[1].m_iIndexId, 1001);
  EXPECT_EQ(view.titles[1].m_StrTitle, CString(u"新闻标题 1"));
  EXPECT_EQ(view.titles[1].m_StrTimeUpdate, CString(u"2024-01-02 09:30:00"));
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
  content.m_iInfoIndex = 1001;
  ASSERT_TRUE(c.RequestNews(&content));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.contents.size() == 1; }, kWait));
  EXPECT_EQ(view.contents[0].first, 1001);
  EXPECT_EQ(view.contents[0].second, CString(u"正文 1001：市场平稳。"));
  EXPECT_EQ(mines.answers.size(), 1u);  // removed: not called again
  for (DWORD t : view.threads) EXPECT_EQ(t, GetCurrentThreadId());
  c.RemoveViewListener(&view);
  c.RemoveViewNewsListner(&all);
}

}  // namespace
