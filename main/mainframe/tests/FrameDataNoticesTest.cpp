// The frame's side of the data centre's news feeds and condition-selection
// results, against the loopback quote and news servers: the news bar takes
// what comes, a pushed title of the followed kind tells the data centre
// whether a text news view is visible, selection results reach the
// stock-selection views only, and every payload is freed.
#include <vector>

#include "AbsNewsManager.h"
#include "CalchubHarness.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "MessageBoxFront.h"
#include "MmiNewsBase.h"
#include "MmiReqPlugIn.h"
#include "MmiRespPlugIn.h"
#include "NewsServerPeer.h"
#include "Payload.h"
#include "QuoteServer.h"
#include "TestWaits.h"

using namespace mftest;
using calchubtest::CCalchubHarness;

namespace mftest {
// A text news view as the frame tells it by its class name.
class CIoViewTextNews : public CTestView {
  DECLARE_DYNCREATE(CIoViewTextNews)
};
IMPLEMENT_DYNCREATE(CIoViewTextNews, CTestView)

// A stock-selection view that lists the results it is handed.
class CSelectingView : public CTestView {
  DECLARE_DYNCREATE(CSelectingView)

 public:
  bool selecting = true;
  std::vector<std::pair<uint32_t, size_t>> results;  // mask, keys
  std::function<void()> onResult;
  bool IsStockSelectView() override { return selecting; }
  void OnChooseStockResult(const CMmiRespChooseStock* p) override {
    results.emplace_back(p->m_wChooseType, static_cast<size_t>(p->m_aMerchKeys.GetSize()));
    if (onResult) onResult();
  }
};
IMPLEMENT_DYNCREATE(CSelectingView, CTestView)
}  // namespace mftest

namespace {


std::vector<std::u16string> g_noticePrompts;
int RecordNoticePrompt(const CString& text, const CString&, UINT, int) {
  g_noticePrompts.emplace_back(text.GetString());
  return IDOK;
}

class FrameDataNotices : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    g_noticePrompts.clear();
    SetMessageBoxFront(RecordNoticePrompt);
  }
};

TEST_F(FrameDataNotices, NewsFeedsReachTheBarAndAPushedTitleReportsTheTextNewsView) {
  peers::NewsServerPeer news;
  ASSERT_TRUE(news.Start());
  ASSERT_TRUE(CreateFrame());
  CCenterManager& c = m_pHarness->Center();
  c.SetMainWnd(m_pFrame->m_hWnd);
  ASSERT_TRUE(m_pFrame->GetCommentBar().GetSafeHwnd());
  CMPIChildFrame* page = OpenPage();
  ASSERT_NE(page, nullptr);
  CTestView* textNews = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewTextNews), u"资讯");
  ASSERT_NE(textNews, nullptr);
  ASSERT_TRUE(m_pFrame->IsTextNewsViewVisible());

  const size_t live = calchub::LivePayloadCount();
  CArray<_ServerInfo, _ServerInfo&> servers;
  _ServerInfo e = calchubtest::QuoteServerEntry(news.Port(), u"资讯");
  servers.Add(e);
  ASSERT_TRUE(c.ConnectNewsServers(servers));
  // a push reaches the connections the server has taken, not only those the engine holds
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return news.OpenConnections() == 1 && calchubtest::NewsEngineConnected(c); }, kWait));

  // a list and a pushed title of the followed kind: the data centre hears the view is visible
  CMmiNewsReqTitleList titles;
  titles.m_iInfoIndex = 3;
  titles.m_iCount = 3;
  ASSERT_TRUE(static_cast<CAbsCenterManager&>(c).RequestNews(&titles));
  news.PushTitle(3, u"庚辛快讯");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return c.IsTextNewsVisible(); }, kWait));

  // hidden, a title of another kind changes nothing, one of the followed kind does
  textNews->ShowWindow(SW_HIDE);
  EXPECT_FALSE(m_pFrame->IsTextNewsViewVisible());
  news.PushTitle(6, u"壬癸快讯");
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return news.RequestCount(51) >= 1 && calchub::LivePayloadCount() == live; }, kWait));
  EXPECT_TRUE(c.IsTextNewsVisible());
  news.PushTitle(3, u"子丑快讯");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !c.IsTextNewsVisible(); }, kWait));

  // a content that has gone (an id the server no longer holds) is reported by the bar
  CMmiNewsReqNewsContent content;
  content.m_iInfoIndex = 1404;
  ASSERT_TRUE(static_cast<CAbsCenterManager&>(c).RequestNews(&content));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !g_noticePrompts.empty(); }, kWait));
  EXPECT_EQ(g_noticePrompts[0], LgConvertTS(u"抱歉，您访问的页面已经失效。").GetString());
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return calchub::LivePayloadCount() == live; }, kWait));
}

TEST_F(FrameDataNotices, SelectionResultsReachOnlyTheStockSelectionViewsStillThere) {
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  CCenterManager& c = m_pHarness->Center();
  calchubtest::CFrameStandIn standIn(c);
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(c, {&quotes}, standIn));
  ASSERT_TRUE(CreateFrame());
  c.SetMainWnd(m_pFrame->m_hWnd);
  CMPIChildFrame* page = OpenPage();
  ASSERT_NE(page, nullptr);
  auto* first = static_cast<CSelectingView*>(AddView(PaneOf(page), RUNTIME_CLASS(CSelectingView), u"选股一"));
  auto* plain = static_cast<CSelectingView*>(AddView(PaneOf(page), RUNTIME_CLASS(CSelectingView), u"报价"));
  auto* second = static_cast<CSelectingView*>(AddView(PaneOf(page), RUNTIME_CLASS(CSelectingView), u"选股二"));
  ASSERT_TRUE(first && plain && second);
  plain->selecting = false;
  const size_t live = calchub::LivePayloadCount();

  // the answer to a condition request
  CMmiReqChooseStock ask;
  ask.m_wChooseType = 0x40;
  ASSERT_TRUE(static_cast<CAbsCenterManager&>(c).RequestData(&ask));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return second->results.size() == 1; }, kWait));
  ASSERT_EQ(first->results.size(), 1u);
  EXPECT_EQ(first->results[0], std::make_pair(0x40u, size_t{5}));
  EXPECT_TRUE(plain->results.empty());

  // a pushed result; the first view takes the second one's registration away while it handles it
  first->onResult = [&] { c.RemoveViewListener(second); };
  peers::QuoteBody body;
  body.U16(0x10);
  for (const peers::SimMerch* m : quotes.Market().MerchsOf(0)) {
    body.U16(m->market).Field(m->code, 16);
    if (body.Size() > 2 + 18 * 2) break;
  }
  quotes.Push(peers::QuoteServer::Packet(1017, 0, 2, body.Str()));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return first->results.size() == 2; }, kWait));
  EXPECT_EQ(first->results[1], std::make_pair(0x10u, size_t{3}));
  EXPECT_EQ(second->results.size(), 1u);
  EXPECT_TRUE(plain->results.empty());
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return calchub::LivePayloadCount() == live; }, kWait));
  first->onResult = nullptr;
}

}  // namespace
