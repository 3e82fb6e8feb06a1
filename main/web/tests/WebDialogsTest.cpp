// The web windows in the running terminal: the main frame logged in to the
// loopback quote server opens the web dialogs, the web F10 window (its hot
// key), the featured-news tabs, the news reader and the advertisement board.
#include <gtest/gtest.h>

#include "Clock.h"
#include "Digests.h"
#include "GoldenImage.h"
#include "DlgAdvertise.h"
#include "DlgJPNews.h"
#include "DlgNews.h"
#include "DlgWebF10.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "SysConfig.h"
#include "UiPump.h"
#include "WebDialogs.h"
#include "WebHooks.h"
#include "WebUrl.h"
#include "WebWindows.h"
#include "WebWindowsTestSupport.h"

using namespace webtest;

namespace {

class WebDialogs : public WebWindowsTest {};

TEST_F(WebDialogs, CommandWindowsArePlacedAndReusedAsTheirKindsSay) {
  // the frame's web window: a new CDlgNewCommentIE, 800 x 600 for an empty rectangle
  ASSERT_NE(GetWebHooks().pfnOpenWebWindow, nullptr);
  m_pFrame->OpenWebWindow(u"专家资讯", u"專家資訊", qtstr::FromUtf8(m_site.BaseUrl() + "/a.html"), CSize(0, 0));
  ASSERT_EQ(CDlgNewCommentIE::OpenDialogs().size(), 1u);
  CDlgNewCommentIE* dlg = CDlgNewCommentIE::OpenDialogs()[0];
  const CRect rc = WindowRectOf(dlg->m_hWnd);
  EXPECT_EQ(rc.Size(), CSize(800, 600));
  EXPECT_EQ(TextOf(dlg->m_hWnd), CString(CLanguage::GetInistance().IsChinese() ? u"专家资讯" : u"專家資訊"));
  ASSERT_NE(dlg->GetBrowser(), nullptr);
  CWndCef* host = dlg->GetBrowser();
  // a second page into the same dialog reloads into the same host
  dlg->ShowPage(u"乙", u"乙", qtstr::FromUtf8(m_site.BaseUrl() + "/b.html"), CRect(), 0, 1);
  EXPECT_EQ(dlg->GetBrowser(), host);
  EXPECT_NE(host->GetPageUrl().Find(u"/b.html"), -1);
  EXPECT_TRUE(SavePicture(dlg->m_hWnd, "web_comment_dialog"));

  // work-area placement of the second shared browser window
  ShowTodayCommentIEInWorkArea(u"经济日历", qtstr::FromUtf8(m_site.BaseUrl() + "/c.html"), 0);
  CDlgTodayCommentIE* today = GetTodayCommentIE(true);
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(WindowRectOf(today->m_hWnd), WorkAreaPlacement());

  // a second show of the shared window replaces its browser host and keeps one window
  ShowTodayCommentIE(u"丙", u"about:blank", CRect(0, 0, 500, 400), 0, 0x28241E);
  CDlgTodayCommentIE* shared = GetTodayCommentIE(false);
  const HWND first = shared->m_hWnd;
  const HWND firstHost = shared->GetBrowser()->m_hWnd;
  ShowTodayCommentIE(u"丙", u"about:blank", CRect(0, 0, 500, 400), 0, 0x28241E);
  EXPECT_EQ(shared->m_hWnd, first);
  EXPECT_FALSE(::IsWindow(firstHost));
  EXPECT_EQ(WindowRectOf(shared->m_hWnd).Size(), CSize(500, 400));
}

TEST_F(WebDialogs, ATitleTheLanguageTableLacksStaysAsItIs) {
  ShowTodayCommentIE(u"没有此键的标题", u"about:blank", CRect(), 0, 0xFFFFFF);
  CDlgTodayCommentIE* shared = GetTodayCommentIE(false);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(TextOf(shared->m_hWnd), CString(u"没有此键的标题"));  // not an empty caption
}

TEST_F(WebDialogs, ACloseRequestForAWindowNotMadeDoesNothing) {
  DestroyTodayCommentIE();
  ShowTodayCommentIE(u"甲", u"about:blank", CRect(), 1, 0);
  CDlgTodayCommentIE* shared = GetTodayCommentIE(false);
  EXPECT_TRUE(shared == nullptr || shared->m_hWnd == nullptr);
  CDlgNewCommentIE fresh;
  fresh.ShowPage(u"甲", u"甲", u"about:blank", CRect(), 1, 0);
  EXPECT_EQ(fresh.m_hWnd, nullptr);
}

TEST_F(WebDialogs, TheNoticeWindowShowsTextOrPageAndOpensOnlyWebLinks) {
  ShowDlgIE(u"系统公告", CString(), u"今日维护 http://notice.example.test/a 完毕");
  CDlgIE* ie = GetDlgIE();
  ASSERT_NE(ie, nullptr);
  EXPECT_EQ(TextOf(ie->m_hWnd), CString(u"系统公告"));
  EXPECT_TRUE(ie->GetTextPane().IsWindowVisible());
  EXPECT_FALSE(ie->GetBrowser().IsWindowVisible());
  EXPECT_TRUE(SavePicture(ie->m_hWnd, "web_notice_text"));
  // a link that is not a web address is refused
  ie->GetTextPane().SetWindowText(u"file:///etc/passwd");
  EXPECT_FALSE(ie->OpenLinkAt(0, 17));
  // with an address the page shows and the text is ignored
  ShowDlgIE(u"系统公告", u"about:blank", u"忽略");
  EXPECT_FALSE(ie->GetTextPane().IsWindowVisible());
  EXPECT_TRUE(ie->GetBrowser().IsWindowVisible());
  // Esc destroys the window; the next notice makes a new one
  ie->SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_EQ(ie->m_hWnd, nullptr);
  ShowDlgIE(u"系统公告", CString(), u"又一条");
  EXPECT_NE(GetDlgIE()->m_hWnd, nullptr);
}

class WebF10 : public WebWindowsTest {};

TEST_F(WebF10, TheOrgCodeIsTheDigestOfThePaddedNumber) {
  struct Case {
    const char16_t* configured;
    const char* digits;
  };
  const Case cases[] = {{u"12", "012"}, {u"", "006"}, {u"1x", "006"}, {u"1234567", "1234567"}};
  for (const Case& c : cases)
    EXPECT_EQ(NewsCenterOrgDigest(c.configured), qtstr::FromUtf8(Sha1HexDigest(c.digits))) << c.digits;
}

TEST_F(WebF10, TheF10KeyTogglesTheWindowForTheActiveViewsMerch) {
  CMPIChildFrame* page = OpenPage();
  ASSERT_NE(page, nullptr);
  using mftest::CTestView;
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  CMerch* merch = MerchAt(1);
  ASSERT_NE(merch, nullptr);
  view->m_pMerchXml = merch;
  m_pFrame->GetActiveIoView();
  MSG key{m_pFrame->m_hWnd, WM_KEYDOWN, VK_F10, 0};
  EXPECT_TRUE(m_pFrame->PreTranslateMessage(&key));
  CDlgWebF10* f10 = CDlgWebF10::GetShared();
  ASSERT_NE(f10, nullptr);
  EXPECT_TRUE(f10->IsWindowVisible());
  EXPECT_EQ(TextOf(f10->m_hWnd), CString(u"F10 资料"));
  EXPECT_EQ(WindowRectOf(f10->m_hWnd), WorkAreaPlacement());
  CString market;
  market.Format(u"%d", merch->m_iMarketId);
  // the installation's F10 address on the loopback site, and the installation's (default) org code
  const CString expected = qtstr::FromUtf8(m_site.BaseUrl()) + u"/show/f10view?categorycode=002&market=" + market +
                           u"&code=" + merch->m_StrMerchCode + u"&webcode=" + CSysConfig::Instance()->GetPlatCode() +
                           u"&orgcode=" + qtstr::FromUtf8(Sha1HexDigest("006"));
  EXPECT_EQ(f10->BuildPageUrl(), expected);
  EXPECT_FALSE(f10->SetCategory(u"002", true));
  EXPECT_TRUE(SavePicture(f10->m_hWnd, "web_f10"));
  // F10 again with the page shown hides it
  EXPECT_TRUE(m_pFrame->PreTranslateMessage(&key));
  EXPECT_FALSE(f10->IsWindowVisible());
  EXPECT_TRUE(m_pFrame->PreTranslateMessage(&key));
  EXPECT_TRUE(f10->IsWindowVisible());
  // Esc hides it; a merch change re-targets it while shown
  MSG esc{f10->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(f10->PreTranslateMessage(&esc));
  qtest::PumpMessages(5);
  EXPECT_FALSE(f10->IsWindowVisible());
  EXPECT_TRUE(m_pFrame->PreTranslateMessage(&key));
  CMerch* other = MerchAt(2);
  m_pFrame->OnViewMerchChanged(view, other, nullptr);
  EXPECT_EQ(f10->GetMerch(), other);
  // the related-news category titles the window with the merch's name
  f10->SetCategory(u"001", true);
  EXPECT_EQ(TextOf(f10->m_hWnd), other->m_StrMerchName + u"的关联资讯");
}

class FeaturedNews : public WebWindowsTest {};

TEST_F(FeaturedNews, TabsAreKeyedByAddressAndTheirPagesGoWithThem) {
  const CString a = qtstr::FromUtf8(m_site.BaseUrl() + "/n1.html"), b = qtstr::FromUtf8(m_site.BaseUrl() + "/n2.html");
  // two items whose titles share their first seven characters
  m_pFrame->ShowNewsTab(u"甲乙丙丁戊己庚之一", a);
  m_pFrame->ShowNewsTab(u"甲乙丙丁戊己庚之二", b);
  CDlgJPNews* d = CDlgJPNews::GetShared(false);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  ASSERT_EQ(d->GetTabWnd()->GetCount(), 2);
  EXPECT_EQ(d->GetTabWnd()->GetTabsTitle(0), CString(u"甲乙丙丁戊己庚..."));
  EXPECT_EQ(d->FindTab(a), 0);
  EXPECT_EQ(d->FindTab(b), 1);
  ASSERT_NE(d->GetPage(b), nullptr);
  EXPECT_NE(d->GetPage(b)->GetBrowser().GetPageUrl().Find(u"/n2.html"), -1);
  // the page's browser host is in the registry, so bridge replies reach it
  CArray<CWndCef*, CWndCef*> hosts;
  CCefListener::Instance().CopyWndList(hosts);
  bool registered = false;
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i) registered |= hosts[i] == &d->GetPage(b)->GetBrowser();
  EXPECT_TRUE(registered);
  // the first again shows its own page, not reloaded
  m_pFrame->ShowNewsTab(u"甲乙丙丁戊己庚之一", a);
  CWndJPNews* first = d->GetPage(a);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_FALSE(d->GetPage(b)->IsWindowVisible());
  EXPECT_TRUE(SavePicture(d->m_hWnd, "featured_news"));
  // deleting a tab ends its page; deleting the last hides the window
  d->GetTabWnd()->DeleteTab(1);
  EXPECT_EQ(d->GetPage(b), nullptr);
  d->GetTabWnd()->DeleteTab(0);
  EXPECT_EQ(d->GetPageCount(), 0u);
  EXPECT_FALSE(d->IsWindowVisible());
}

TEST_F(FeaturedNews, OneTabMoreThanFitsTurnsScrollModeOn) {
  CDlgJPNews* d = CDlgJPNews::GetShared(true);
  ASSERT_NE(d, nullptr);
  const int fit = d->GetVisibleTabCount();
  ASSERT_GT(fit, 1);
  for (int i = 0; i < fit; ++i) {
    CString url;
    url.Format(u"http://news.example.test/%d", i);
    d->OpenPage(u"条目", url);
  }
  EXPECT_FALSE(d->IsScrollMode());
  const int left = d->GetTabBarRect().left;
  d->OpenPage(u"条目", u"http://news.example.test/more");
  EXPECT_TRUE(d->IsScrollMode());
  EXPECT_EQ(d->GetTabBarRect().left, left + 48);
  // the last tab selected: the right scroll button is off
  EXPECT_FALSE(d->GetButton(CDlgJPNews::kRightId)->IsEnable());
  EXPECT_TRUE(d->GetButton(CDlgJPNews::kLeftId)->IsEnable());
}

class NewsReader : public WebWindowsTest {};

TEST_F(NewsReader, TheReaderLaysOutTheItemAndScrollsOneStepPerNotch) {
  CSysConfig::Instance()->m_StrResponsibility = CString();
  CString body;
  for (int i = 0; i < 60; ++i) body += u"第一段的文字很长很长，一直写到行尾再折下来。\n";
  CDlgNews dlg(m_pFrame);
  dlg.SetTitle(u"某某公司发布季度报告");
  dlg.SetTime(u"2026-12-17 10:30");
  dlg.SetContent(body);
  int firstStep = -1, total = 0;
  bool pictured = false;
  ModalSteps steps({[&](HWND h) {
    CNewsShowView* v = dlg.GetReader();
    if (!h || !v || !::IsWindowVisible(h)) return false;
    EXPECT_EQ(TextOf(h), CString(u"某某公司发布季度报告"));
    total = v->GetTotalSize().cy;
    pictured = SavePicture(h, "news_reader");
    v->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    firstStep = v->GetScrollPosition().y;
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  dlg.DoModal();
  EXPECT_TRUE(pictured);
  CRect client(0, 0, 672, 448);
  EXPECT_GT(total, client.Height());  // the long body can be scrolled to its end
  // one notch: three lines of the standard wheel step, once (not twice)
  EXPECT_GT(firstStep, 0);
  EXPECT_LT(firstStep, 100);
}

class Advertise : public WebWindowsTest {};

TEST_F(Advertise, TheBoardSitsInTheCornerAndClosesAfterThirtySeconds) {
  const auto pic = InstallDir() / "image" / "board.png";
  std::filesystem::create_directories(pic.parent_path());
  qtest::RgbaImage img;
  img.width = 300, img.height = 100;
  img.pixels.resize(300 * 100 * 4);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) {
      uint8_t* p = img.At(x, y);
      p[0] = 200, p[1] = uint8_t(40 + y), p[2] = 30, p[3] = 255;
    }
  ASSERT_TRUE(qtest::WritePng(pic, img));
  CDlgAdversitingBoard board(m_pFrame);
  ASSERT_TRUE(board.Create(CDlgAdversitingBoard::IDD, m_pFrame));
  CDlgAdversitingBoard::SetLinkOpener([](const CString&) { return true; });
  board.ShowPicture(pic.u16string().c_str(), u"http://ads.example.test/");
  const CRect rc = WindowRectOf(board.m_hWnd), frame = WindowRectOf(m_pFrame->m_hWnd);
  EXPECT_EQ(rc.Size(), CSize(340, 140));
  EXPECT_EQ(rc.right, frame.right - 20);
  EXPECT_EQ(rc.bottom, frame.bottom - 96);
  EXPECT_TRUE(SavePicture(board.m_hWnd, "advert_board"));
  // a click while another window has the focus does nothing
  m_pFrame->SetFocus();
  board.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 60));
  EXPECT_TRUE(board.IsWindowVisible());
  qtclock::Advance(29000);
  qtest::PumpMessages(10);
  EXPECT_TRUE(board.IsWindowVisible());
  qtclock::Advance(2000);
  EXPECT_TRUE(WaitFor([&] { return !board.IsWindowVisible(); }));
  CDlgAdversitingBoard::SetLinkOpener(nullptr);
  board.DestroyWindow();
}

TEST_F(Advertise, ABoardWhosePictureIsNotThereStaysHidden) {
  CDlgAdversitingBoard board(m_pFrame);
  ASSERT_TRUE(board.Create(CDlgAdversitingBoard::IDD, m_pFrame));
  board.ShowPicture((InstallDir() / "image" / "not-downloaded.png").u16string().c_str(), u"http://ads.example.test/");
  EXPECT_FALSE(board.IsWindowVisible());
  board.DestroyWindow();
}

TEST_F(Advertise, TheSessionsStartMakesTheBoardAndTheVipPopup) {
  CSysConfig::Instance()->m_bAdvertVip = 1;
  m_pFrame->StartSession();
  ASSERT_NE(GetAdvertBoard(), nullptr);
  EXPECT_NE(GetAdvertBoard()->m_hWnd, nullptr);
  EXPECT_FALSE(GetAdvertBoard()->IsWindowVisible());  // no home advertisement link: nothing shown
  ASSERT_NE(GetAnalystPopup(), nullptr);
  EXPECT_FALSE(GetAnalystPopup()->IsWindowVisible());
  CSysConfig::Instance()->m_bAdvertVip = 0;
}

TEST_F(Advertise, TheAnalystPopupTakesOnlyMarkedTitlesOnce) {
  CSysConfig* config = CSysConfig::Instance();
  config->m_StrSpecialJiPing = u"【特评】";
  config->m_iReadIndex = 7;
  CDlgAdvertise pop;
  ASSERT_TRUE(pop.Create(CDlgAdvertise::IDD, m_pFrame));
  CArray<T_NewsInfo, const T_NewsInfo&> list;
  auto add = [&list](const char16_t* title, int id) {
    T_NewsInfo n;
    n.m_StrTitle = title;
    n.m_iIndexId = id;
    list.Add(n);
  };
  add(u"【特评】开头的标题", 3);
  add(u"早盘【特评】已读的一条", 7);
  add(u"午间【特评】一二三四五六七八九十一二三四五六七八九十", 9);
  pop.OnNewsList(list);
  EXPECT_EQ(pop.GetCurrentId(), -1);  // the first begins with the marker; the second was read
  list.RemoveAt(0, 2);
  pop.OnNewsList(list);
  EXPECT_EQ(pop.GetCurrentId(), 9);
  EXPECT_EQ(pop.GetHeadline(), CString(u"一二三四五六七八九十一二三四五六七八九十"));
  EXPECT_EQ(config->m_iReadIndex, 9);
  // content that is not a web address opens nothing and keeps the request pending
  pop.OnClicked();
  pop.OnNewsContent(9, u"纯文本内容");
  EXPECT_TRUE(pop.IsOpenPending());
  pop.DestroyWindow();
}

}  // namespace
