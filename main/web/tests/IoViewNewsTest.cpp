// The web news view in the running terminal: made by its view command in a
// page of the main frame logged in to the loopback quote server, its pages
// by kind, the stock-news page following the linked merch, its element
// written through the XML library and read back whole, and the more button.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Digests.h"
#include "IoViewNews.h"
#include "MainFrm.h"
#include "Merch.h"
#include "SysConfig.h"
#include "UiPump.h"
#include "WebUrl.h"
#include "WebWindowsTestSupport.h"

using namespace webtest;

namespace {

class IoViewNews : public WebWindowsTest {
 protected:
  void SetUp() override {
    WebWindowsTest::SetUp();
    m_page = OpenPage();
    ASSERT_NE(m_page, nullptr);
  }
  // The view as its command makes it in the page's pane.
  CIoViewNews* Make() {
    CQintorView* pane = PaneOf(m_page);
    return pane ? dynamic_cast<CIoViewNews*>(m_pFrame->CreateIoView(33356, true, &pane->GetManager())) : nullptr;
  }
  static bool Restore(CIoViewNews* v, const std::string& xml) {
    TiXmlDocument d;
    d.Parse(xml.c_str());
    return d.RootElement() && v->FromXml(d.RootElement());
  }
  CString Base() const { return qtstr::FromUtf8(m_site.BaseUrl()); }
  CMPIChildFrame* m_page = nullptr;
};

TEST_F(IoViewNews, TheViewCommandMakesItAndEachPageKindBuildsItsAddress) {
  CIoViewNews* v = Make();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->IsKindOf(RUNTIME_CLASS(CIoViewNews)));
  EXPECT_EQ(m_pFrame->FindNewsView(true), v);
  const CString org12 = qtstr::FromUtf8(Sha1HexDigest("12"));
  struct Case {
    int kind;
    CString url;
  };
  const CString stock = u"/news/stock.html?orgcode=&webcode=&market=1&stockCode=600000&stockName=";
  const Case cases[] = {
      {1, Base() + u"/news/index.html?orgcode=&webcode="},
      {2, Base() + u"/live/video.html?uname=" + m_pHarness->Center().GetUserName()},
      {3, u"about:blank"},
      {4, Base() + u"/live/text.html"},
      {5, Base() + u"/live/text.html?room=1&type=big"},
      {7, Base() + u"/PCtgweb/newslist/index.html?orgcode=&webcode="},
      {8, Base() + u"/quant/index.html?orgcode=&webcode="},
      {9, Base() + u"/news/index.html?orgcode=&webcode="},
      {10, Base() + u"/news/branch.html?orgcode=&webcode=&treeID=5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CIoViewNews* n = Make();
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(Restore(n, "<IoView IoViewType=\"IoViewNews\" TreeId=\"5\" IsWebNews=\"" + std::to_string(c.kind) +
                               "\"/>"));
    EXPECT_EQ(n->GetPageUrl().GetUrl(), c.url);
  }
  // an org code the address carries goes out as its digest
  EXPECT_EQ(CIoViewNews::AddOrgParams(u"orgcode=12", true), u"orgcode=" + org12 + u"&webcode=");
  EXPECT_EQ(CIoViewNews::AddOrgParams(u"orgcode=12", false), CString(u"orgcode=12&webcode="));
  // kind 6 without a merch: the fixed sample
  CIoViewNews* s = Make();
  ASSERT_TRUE(Restore(s, "<IoView IoViewType=\"IoViewNews\" IsWebNews=\"6\"/>"));
  EXPECT_EQ(s->GetPageUrl().GetUrl().Left(Base().GetLength() + stock.GetLength()), Base() + stock);
  // an element of another view type changes nothing
  EXPECT_FALSE(Restore(s, "<IoView IoViewType=\"IoViewKLine\" IsWebNews=\"4\"/>"));
  EXPECT_EQ(s->GetPageKind(), 6);
}

TEST_F(IoViewNews, TheStockNewsPageFollowsTheLinkedMerch) {
  CIoViewNews* v = Make();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Restore(v, "<IoView IoViewType=\"IoViewNews\" IsWebNews=\"6\" ShowBtnName=\"个股资讯\"/>"));
  for (size_t i : {1u, 2u}) {
    CMerch* m = MerchAt(i);
    ASSERT_NE(m, nullptr);
    m_pFrame->OnViewMerchChanged(v, m, nullptr);
    EXPECT_EQ(v->GetCurrentMerch(), m);
    EXPECT_EQ(v->GetPageUrl().GetParam(u"stockCode"), m->m_StrMerchCode);
    EXPECT_NE(v->GetHost().GetPageUrl().Find(u"stockCode=" + m->m_StrMerchCode), -1);
  }
  EXPECT_EQ(v->GetTitleHeight(), CIoViewNews::kTitleHeight);
  EXPECT_TRUE(SavePicture(m_pFrame->m_hWnd, "news_view_in_frame"));
}

TEST_F(IoViewNews, TheElementIsWrittenWholeInUtf8AndReadBack) {
  CIoViewNews* v = Make();
  ASSERT_NE(v, nullptr);
  CMerch* m = MerchAt(1);
  ASSERT_NE(m, nullptr);
  const std::string xml = "<IoView IoViewType=\"IoViewNews\" ShowBtnName=\"要闻&lt;快讯&gt;\" IsWebNews=\"0\""
                          " CustomUrl=\"http://pages.example.test/a?b=1&amp;c=中\""
                          " MoreUrl=\"http://pages.example.test/more?p=1&amp;q=2\" MoreShowType=\"2\""
                          " NameBkClr=\"102030\" AutoRefresh=\"30\" MakretId=\"" +
                          std::to_string(m->m_iMarketId) + "\" MerchCode=\"" + qtstr::ToUtf8(m->m_StrMerchCode) +
                          "\"/>";
  ASSERT_TRUE(Restore(v, xml));
  EXPECT_EQ(v->GetMoreUrl(), CString(u"http://pages.example.test/more?p=1&q=2"));
  const CString first = v->ToXml();
  EXPECT_NE(first.Find(u"more?p=1&amp;q=2"), -1);
  EXPECT_EQ(v->ToXml(), first);  // saving twice writes the same text
  EXPECT_EQ(v->GetMoreUrl(), CString(u"http://pages.example.test/more?p=1&q=2"));
  // read back: kind, more address, caption, colour, and what used to be lost
  CIoViewNews* w = Make();
  ASSERT_TRUE(Restore(w, qtstr::ToUtf8(first)));
  EXPECT_EQ(w->GetNameCaption(), CString(u"要闻<快讯>"));
  EXPECT_EQ(w->GetMoreUrl(), v->GetMoreUrl());
  EXPECT_EQ(w->GetMoreMode(), 2);
  EXPECT_EQ(w->GetAutoRefresh(), 30);
  EXPECT_EQ(w->GetCurrentMerch(), m);
  EXPECT_EQ(w->GetPageUrl().GetUrl(), v->GetPageUrl().GetUrl());
  EXPECT_EQ(w->ToXml(), first);
}

// The page's own address is what the page keeps: the default news page is
// saved as its alias and finds this run's site at the next load (a saved
// site address named a server of an earlier run).
TEST_F(IoViewNews, ThePageIsSavedByItsOwnAddressAndResolvedAtEachLoad) {
  CIoViewNews* v = Make();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->GetPageKind(), 0);
  const CString thisRun = v->GetPageUrl().GetUrl();
  ASSERT_EQ(thisRun.Find(Base()), 0) << qtstr::ToUtf8(thisRun);
  const CString saved = v->ToXml();
  EXPECT_NE(saved.Find(u"CustomUrl=\"alias://newsInfo\""), -1) << qtstr::ToUtf8(saved);
  // the next run's site is elsewhere
  CUrlAliasConfig& aliases = CUrlAliasConfig::Instance();
  const CString was = aliases.GetUrl(u"newsInfo");
  const CString moved = u"http://127.0.0.1:9/moved/news/index.html";
  aliases.SetUrl(u"newsInfo", moved);
  CIoViewNews* w = Make();
  ASSERT_NE(w, nullptr);
  const bool restored = Restore(w, qtstr::ToUtf8(saved));
  const CString next = w->GetPageUrl().GetUrl();
  const CString savedAgain = w->ToXml();
  aliases.SetUrl(u"newsInfo", was);
  ASSERT_TRUE(restored);
  EXPECT_EQ(next, moved);
  EXPECT_EQ(savedAgain, saved);
  // an address of the user's own stays as it was given
  CIoViewNews* own = Make();
  ASSERT_TRUE(
      Restore(own, "<IoView IoViewType=\"IoViewNews\" IsWebNews=\"0\" CustomUrl=\"http://pages.example.test/a\"/>"));
  EXPECT_NE(own->ToXml().Find(u"CustomUrl=\"http://pages.example.test/a\""), -1);
}

TEST_F(IoViewNews, TheMoreButtonOpensOnlyWebAddressesTheConfiguredWay) {
  static std::vector<CString> opened;
  opened.clear();
  CIoViewNews::SetBrowserOpener([](const CString& s) {
    opened.push_back(s);
    return true;
  });
  CSysConfig::Instance()->m_aWndSizes.RemoveAll();
  CWndSize zero;
  zero.m_StrID = u"外部";
  CSysConfig::Instance()->m_aWndSizes.Add(zero);
  CIoViewNews* v = Make();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Restore(v, "<IoView IoViewType=\"IoViewNews\" ShowBtnName=\"外部\" MoreShowType=\"1\""
                         " MoreUrl=\"http://pages.example.test/m\"/>"));
  v->SendMessage(WM_COMMAND, CIoViewNews::kMoreButtonId, 0);
  ASSERT_EQ(opened.size(), 1u);  // a zero-sized window entry: the desktop's browser
  EXPECT_EQ(opened[0], CString(u"http://pages.example.test/m"));
  // an empty more address does nothing
  CIoViewNews* e = Make();
  ASSERT_TRUE(Restore(e, "<IoView IoViewType=\"IoViewNews\" ShowBtnName=\"空\" MoreShowType=\"2\" MoreUrl=\"\"/>"));
  e->SendMessage(WM_COMMAND, CIoViewNews::kMoreButtonId, 0);
  EXPECT_EQ(opened.size(), 1u);
  CIoViewNews::SetBrowserOpener(nullptr);
  CSysConfig::Instance()->m_aWndSizes.RemoveAll();
}

}  // namespace
