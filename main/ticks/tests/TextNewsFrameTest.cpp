// The text news view in the running frame: the shipped page "新闻资讯" that
// the frame opens for the news view holds it beside the web news, the data
// centre logged in to the loopback quote server and connected to the news
// server fills it, the frame hears it is visible when a title is pushed, the
// tabs switch the lists, and a click opens the item: its text in the reader,
// an address in the featured-news tabs under the clicked item's title.
#include <filesystem>
#include <functional>

#include "CalchubHarness.h"
#include "DlgJPNews.h"
#include "GuiTabWnd.h"
#include "IoViewTextNews.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "NewsServerPeer.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "UiPump.h"
#include "WebSitePeer.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;
constexpr int kFrameWait = 30000;

std::vector<std::u16string> g_captions;
HWND g_hFrame = nullptr;

CIoViewTextNews* FindTextNews(HWND h) {
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (auto* v = dynamic_cast<CIoViewTextNews*>(CWnd::FromHandlePermanent(c))) return v;
    if (CIoViewTextNews* v = FindTextNews(c)) return v;
  }
  return nullptr;
}

class TextNewsFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;  // simplified captions
    CIoViewTextNews::SetSharedTab(0);
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    CPgfManager::DestroyInstance();  // it reads the system pages when made
    // the featured items are the site's articles, as qterm-servers serves them
    ASSERT_TRUE(m_site.Start());
    m_news.SetSiteBase(m_site.BaseUrl());
    ASSERT_TRUE(m_quotes.Start());
    ASSERT_TRUE(m_news.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_quotes));
    CCenterManager& c = m_pHarness->Center();
    CArray<_ServerInfo, _ServerInfo&> servers;
    _ServerInfo e = calchubtest::QuoteServerEntry(m_news.Port(), u"资讯");
    servers.Add(e);
    ASSERT_TRUE(c.ConnectNewsServers(servers));
    ASSERT_TRUE(CCalchubHarness::PumpUntil(
        [&] { return m_news.OpenConnections() == 1 && calchubtest::NewsEngineConnected(c); }, kFrameWait));
  }
  // Runs `act` while a thread timer notes the caption of each modal window and closes it.
  void WithModalsClosed(const std::function<void()>& act) {
    g_captions.clear();
    g_hFrame = m_pFrame->m_hWnd;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
      HWND h = ::GetActiveWindow();
      if (!h || h == g_hFrame || !::IsWindowVisible(h) || !(::GetWindowLongW(h, GWL_STYLE) & WS_POPUP)) return;
      if (CDlgJPNews::GetShared(false) && h == CDlgJPNews::GetShared(false)->m_hWnd) return;
      WCHAR caption[128] = {};
      ::GetWindowTextW(h, caption, 128);
      g_captions.emplace_back(caption);
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    act();
    ::KillTimer(nullptr, timer);
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
  }
  peers::QuoteServer m_quotes;
  peers::WebSitePeer m_site;
  peers::NewsServerPeer m_news;
  int m_iLanguage = -1;
};

TEST_F(TextNewsFrame, TheNewsPageHoldsTheViewWhichListsPushesAndOpensItems) {
  CPgfManager::Instance()->SetUser(u"zhou.yi");  // the pages of a signed-on user
  ASSERT_NE(m_pFrame->OpenViewPage(33356, nullptr, true), nullptr);
  mftest::Pump();
  CMPIChildFrame* page = m_pFrame->GetActiveChildFrame();
  ASSERT_NE(page, nullptr);
  CIoViewTextNews* v = FindTextNews(page->m_hWnd);
  std::string names;
  std::function<void(HWND)> walk = [&](HWND h) {
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (CWnd* w = CWnd::FromHandlePermanent(c)) names += std::string(w->GetRuntimeClass()->m_lpszClassName) + " ";
      walk(c);
    }
  };
  walk(page->m_hWnd);
  ASSERT_NE(v, nullptr) << "the news page holds no text news view: " << qtstr::ToUtf8(page->GetPgfName()) << " "
                        << names;
  EXPECT_TRUE(m_pFrame->IsTextNewsViewVisible());
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return v->GetFirstList().GetRowCount() == 100 && v->GetSecondList().GetRowCount() == 100; }, kFrameWait));
  // a pushed title of the followed kind: the data centre hears that a text news view is visible
  m_news.PushTitle(3, 5001, u"甲乙公司发布公告", u"2024-01-02 10:00:00");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetFirstList().GetRowCount() == 101; }, kFrameWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_pHarness->Center().IsTextNewsVisible(); }, kFrameWait));

  // the tabs: "实时解盘" shows the second list, "精品资讯" the first; the choice is shared
  ASSERT_EQ(v->GetTabButtons().size(), 2u);
  CRect second = v->GetTabButtons()[0].GetRect(), first = v->GetTabButtons()[1].GetRect();
  EXPECT_EQ(first.left, second.right);
  auto click = [&](const CRect& rc) {
    v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
    v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
    mftest::Pump();
  };
  // the shared tab 0 at the start: the second list, under its checked button
  EXPECT_TRUE(v->GetSecondList().IsWindowVisible());
  EXPECT_FALSE(v->GetFirstList().IsWindowVisible());
  EXPECT_TRUE(v->GetTabButtons()[0].GetCheck());
  click(first);
  EXPECT_TRUE(v->GetFirstList().IsWindowVisible());
  EXPECT_FALSE(v->GetSecondList().IsWindowVisible());
  EXPECT_EQ(CIoViewTextNews::GetSharedTab(), 1);
  EXPECT_FALSE(v->GetTabButtons()[0].GetCheck());
  m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, (out / "text_news_page.png").u16string().c_str()));
  click(second);
  EXPECT_TRUE(v->GetSecondList().IsWindowVisible());
  EXPECT_EQ(CIoViewTextNews::GetSharedTab(), 0);
  click(first);
  EXPECT_TRUE(v->GetFirstList().IsWindowVisible());

  // a click on a row of the comments (text) opens the reader with the item's title
  const peers::NewsServerPeer::Item comment = m_news.Items(4, 4, 1).at(0);
  v->ActivateIoView(CString());
  mftest::Pump();
  WithModalsClosed([&] {
    v->SendMessage(CListEx::kMsgRowPressed, 4, CIoViewTextNews::kSecondListId);
    EXPECT_EQ(v->GetCurrentItem().m_iIndexId, comment.id);
    CCalchubHarness::PumpUntil([&] { return v->GetCurrentItem().m_iIndexId == -1; }, kFrameWait);
  });
  ASSERT_FALSE(g_captions.empty()) << "no reader opened";
  EXPECT_EQ(g_captions[0], comment.title);

  // a featured item (an address) opens in the featured-news tabs under the clicked item's title,
  // once per item; row 3 is the third item under the pushed one
  const peers::NewsServerPeer::Item featured = m_news.Items(3, 2, 1).at(0);
  for (int round = 0; round < 2; ++round) {
    v->SendMessage(CListEx::kMsgRowPressed, 3, CIoViewTextNews::kFirstListId);
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetCurrentItem().m_iIndexId == -1; }, kFrameWait));
  }
  CDlgJPNews* tabs = CDlgJPNews::GetShared(false);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetTabWnd()->GetCount(), 1);
  EXPECT_EQ(tabs->GetTabWnd()->GetTabsValue(0),
            qtstr::FromUtf8(m_site.BaseUrl() + "/news/article.html?id=" + std::to_string(featured.id)));
  EXPECT_TRUE(tabs->IsWindowVisible());
}

}  // namespace
