// The new-share report in the running terminal: the frame logged in to the
// loopback quote server, the data centre bound to the loopback sign-on service
// whose new-share answers come to the frame as 0xBCC, and the view opened by
// the frame's view command in a pane whose manager picks the list.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "CalchubHarness.h"
#include "GoldenImage.h"
#include "HttpServicePeer.h"
#include "IoViewManager.h"
#include "Language.h"
#include "IoViewNewStockReport.h"
#include "MainFrm.h"
#include "Merch.h"
#include "QintorView.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "TestWaits.h"
#include "UiPump.h"
#include "WebWindowsTestSupport.h"

using namespace webtest;

namespace {

class NewStockReport : public WebWindowsTest {
 protected:
  void SetUp() override {
    WebWindowsTest::SetUp();
    CNewStockManager::Instance().SetData("", true);
    CNewStockManager::Instance().SetData("", false);
    m_signon.SetNewSharesDay(1766138400);  // the market's day 2025-12-19 (18:00 UTC+8)
    ASSERT_TRUE(m_signon.Start());
    ASSERT_TRUE(m_helper.Load());
    auth::iSignonGate* gate = m_helper.GetInterface();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->Init(qtstr::FromUtf8(m_signon.BaseUrl()).GetString(), {1, 2}));
    m_pHarness->Center().SetSignonHelper(&m_helper);  // the data centre hears the answers
    m_pDoc->m_pSignonHelper = &m_helper;
  }
  void TearDown() override {
    for (CIoViewNewStockReport* v : m_views) v->DestroyWindow();
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    m_pHarness->Center().SetSignonHelper(nullptr);
    if (auth::iSignonGate* gate = m_helper.GetInterface()) gate->Stop();
    m_helper.Unload();
    CNewStockManager::Instance().SetData("", true);
    CNewStockManager::Instance().SetData("", false);
    WebWindowsTest::TearDown();
  }
  // The view the frame's command 33405 puts into a new page's pane.
  CIoViewNewStockReport* Open(int iBarType, CQintorView** ppPane = nullptr) {
    CMPIChildFrame* page = OpenPage();
    CQintorView* pane = PaneOf(page);
    if (!pane) return nullptr;
    pane->GetManager().GetTopBar().m_iBarType = iBarType;
    m_pFrame->SendMessage(WM_COMMAND, 33405, 0);
    qtest::PumpMessages(10);
    auto* v = dynamic_cast<CIoViewNewStockReport*>(pane->GetManager().GetActiveIoView());
    if (v) m_views.push_back(v);
    if (ppPane) *ppPane = pane;
    return v;
  }
  static bool WaitRows(CIoViewNewStockReport* v, int rows) {
    return WaitFor([&] { return v->GetGrid().GetRowCount() == rows; });
  }
  static int Column(const T_NewStockListInfo& info, int iId) {
    for (int c = 0; c < info.m_iColumnCount; ++c)
      if (info.m_pColumns[c].m_iId == iId) return c;
    return -1;
  }

  peers::HttpServicePeer m_signon;
  CSignonGateHelper m_helper;
  std::vector<CIoViewNewStockReport*> m_views;
};

TEST_F(NewStockReport, TheListedSharesComeFromTheSignOnServiceAndFollowTheirQuotes) {
  CIoViewNewStockReport* v = Open(1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetListFlag(), 1);
  // the list came late: the view was told and asked for the quotes then
  ASSERT_TRUE(WaitRows(v, 4));
  EXPECT_TRUE(WaitFor([&] { return m_signon.Count("/pcinfo/queryStockList") >= 2; }));  // both lists asked
  const T_NewStockListInfo& info = GetNewStockListInfo(true);
  CGridCtrlNormal& g = v->GetGrid();
  ASSERT_EQ(g.GetColumnCount(), 14);
  EXPECT_EQ(g.GetItemText(0, 3), LgConvertTS(u"涨幅%"));
  for (int c = 0; c < g.GetColumnCount(); ++c) EXPECT_NE(g.GetItemFgColour(0, c), 0u) << c;  // never black
  EXPECT_EQ(g.GetItemText(1, 1), CString(u"600003"));
  EXPECT_EQ(g.GetItemText(1, 2), CString(u"东湾新材"));
  EXPECT_EQ(g.GetItemText(1, Column(info, 5)), CString(u"20251208"));
  // the first two trade: their quotes arrive and refill their rows
  const int price = Column(info, 4);
  ASSERT_TRUE(WaitFor([&] { return g.GetItemText(1, price) != u"-" && g.GetItemText(2, price) != u"-"; }));
  EXPECT_EQ(v->GetAttendMerchs().GetSize(), 2);
  ASSERT_NE(v->GetRowMerch(1), nullptr);
  EXPECT_EQ(v->GetRowMerch(1)->m_iMarketId, 1);  // the share's own market
  EXPECT_EQ(v->GetRowMerch(2)->m_iMarketId, 1001);
  // the first-day gains: 600003 up 44%, 000005 down 10%, in red and green
  const int first = Column(info, 12);
  EXPECT_EQ(g.GetItemText(1, first), CString(u"44.00"));
  EXPECT_EQ(g.GetItemFgColour(1, first), CIoViewNewStockReport::kRise);
  EXPECT_EQ(g.GetItemText(2, first), CString(u"-10.00"));
  EXPECT_EQ(g.GetItemFgColour(2, first), CIoViewNewStockReport::kFall);
  // a share the market tree does not hold: code, name, no quote, its first-day gain
  EXPECT_EQ(v->GetRowMerch(3), nullptr);
  EXPECT_EQ(g.GetItemText(3, 2), CString(u"北辰光电"));
  EXPECT_EQ(g.GetItemText(3, price), CString(u"-"));
  EXPECT_EQ(g.GetItemText(3, Column(info, 3)), CString(u"-"));
  EXPECT_EQ(g.GetItemText(3, first), CString(u"51.67"));
  const int changeColumn = Column(info, 3);
  const COLORREF sign = g.GetItemFgColour(1, changeColumn);
  EXPECT_TRUE(sign == CIoViewNewStockReport::kRise || sign == CIoViewNewStockReport::kFall ||
              sign == CIoViewNewStockReport::kFlat);
  EXPECT_TRUE(SavePicture(v->GetSafeHwnd(), "new_stock_listed"));

  // before the first trade the change comes from the best bid
  CMerch* m = v->GetRowMerch(1);
  ASSERT_NE(m->m_pRealtimePrice, nullptr);
  m->m_pRealtimePrice->m_fPriceNew = 0;
  m->m_pRealtimePrice->m_fPricePrevClose = m->m_pRealtimePrice->m_fPricePrevSettle = 10.f;
  m->m_pRealtimePrice->m_astBuyLevels[0].m_fPrice = 11.f;
  v->OnQuoteUpdate(m);
  EXPECT_EQ(g.GetItemText(1, Column(info, 3)), CString(u"+10.00"));
  EXPECT_EQ(g.GetItemFgColour(1, Column(info, 3)), CIoViewNewStockReport::kRise);

  // a new answer replaces the rows; nothing keeps the old records
  CNewStockManager::Instance().SetData(
      "{\"code\":0,\"message\":\"\",\"result\":{\"records\":[{\"code\":\"000007\",\"stock_name\":\"南港电力\","
      "\"pub_price\":6.5,\"first_day_close_price\":6.5}]}}",
      true);
  EXPECT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetItemText(1, 2), CString(u"南港电力"));
  v->OnQuoteUpdate(v->GetRowMerch(1));
  EXPECT_EQ(g.GetItemText(1, 1), CString(u"000007"));
  EXPECT_EQ(g.GetItemText(1, first), CString(u"-"));  // no gain: a dash in the flat colour
  EXPECT_EQ(g.GetItemFgColour(1, first), CIoViewNewStockReport::kFlat);
  // an empty list: the header row alone and nothing followed
  CNewStockManager::Instance().SetData("", true);
  EXPECT_EQ(g.GetRowCount(), 1);
  v->RequestQuotes();
  EXPECT_EQ(v->GetAttendMerchs().GetSize(), 0);
}

TEST_F(NewStockReport, ChoosingARowShowsItsShareInTheLinkGroup) {
  CMPIChildFrame* page = OpenPage();
  CQintorView* pane = PaneOf(page);
  ASSERT_NE(pane, nullptr);
  using mftest::CIoViewKLine;  // a chart of the link group takes the share
  mftest::CTestView* other = AddView(pane, RUNTIME_CLASS(CIoViewKLine), u"K线");
  ASSERT_NE(other, nullptr);
  pane->GetManager().GetTopBar().m_iBarType = 1;
  m_pFrame->SendMessage(WM_COMMAND, 33405, 0);
  qtest::PumpMessages(10);
  auto* v = dynamic_cast<CIoViewNewStockReport*>(pane->GetManager().GetActiveIoView());
  ASSERT_NE(v, nullptr);
  m_views.push_back(v);
  ASSERT_TRUE(WaitRows(v, 4));
  other->merchs.clear();
  ASSERT_NE(v->GetRowMerch(2), nullptr);
  NM_GRIDVIEW nm = {};
  nm.hdr.hwndFrom = v->GetGrid().GetSafeHwnd();
  nm.hdr.idFrom = CIoViewNewStockReport::kGridId;
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iRow = 2;
  v->SendMessage(WM_NOTIFY, CIoViewNewStockReport::kGridId, reinterpret_cast<LPARAM>(&nm));
  qtest::PumpMessages(10);
  ASSERT_FALSE(other->merchs.empty());
  EXPECT_EQ(other->merchs.back(), v->GetRowMerch(2));
  // a row without a merch shows nothing
  other->merchs.clear();
  nm.iRow = 3;
  v->SendMessage(WM_NOTIFY, CIoViewNewStockReport::kGridId, reinterpret_cast<LPARAM>(&nm));
  qtest::PumpMessages(10);
  EXPECT_TRUE(other->merchs.empty());
}

TEST_F(NewStockReport, AHiddenTabGetsItsQuotesWhenShownAndBarTypeTwoFollowsNone) {
  CQintorView* pane = nullptr;
  CIoViewNewStockReport* v = Open(1, &pane);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitRows(v, 4));
  // another tab covers the view, then a new list comes: nothing to follow while hidden
  using mftest::CTestView;
  ASSERT_NE(AddView(pane, RUNTIME_CLASS(CTestView), u"别的"), nullptr);
  ASSERT_FALSE(v->IsWindowVisible());
  CNewStockManager::Instance().SetData(
      "{\"code\":0,\"message\":\"\",\"result\":{\"records\":[{\"code\":\"600003\"},{\"code\":\"000005\"}]}}",
      true);
  ASSERT_EQ(v->GetGrid().GetRowCount(), 3);
  EXPECT_TRUE(WaitFor([&] { return v->GetAttendMerchs().GetSize() == 0; }));
  CIoViewManager& manager = pane->GetManager();
  manager.SetCurTab(0);
  manager.ShowCurrentTabView();
  ASSERT_TRUE(v->IsWindowVisible());
  EXPECT_TRUE(WaitFor([&] { return v->GetAttendMerchs().GetSize() == 2; }));

  CIoViewNewStockReport* none = Open(2);
  ASSERT_NE(none, nullptr);
  ASSERT_TRUE(WaitRows(none, 15));  // the fourteen unlisted shares
  qtest::PumpMessages(20);
  none->RequestQuotes();
  EXPECT_EQ(none->GetAttendMerchs().GetSize(), 0);
}

TEST_F(NewStockReport, TheUnlistedSharesShowTheirSubscriptionDataAndADashForNoDate) {
  CIoViewNewStockReport* v = Open(0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetListFlag(), 0);
  ASSERT_TRUE(WaitRows(v, 15));
  const T_NewStockListInfo& info = GetNewStockListInfo(false);
  CGridCtrlNormal& g = v->GetGrid();
  ASSERT_EQ(g.GetColumnCount(), 10);
  EXPECT_EQ(g.GetItemText(0, 7), LgConvertTS(u"申购限额(万股)"));
  EXPECT_EQ(g.GetItemText(1, Column(info, 16)), CString(u"20251218"));
  EXPECT_EQ(g.GetItemText(1, Column(info, 15)), CString(u"301789"));
  EXPECT_EQ(g.GetItemText(1, Column(info, 19)), CString(u"2600"));
  EXPECT_EQ(g.GetItemText(1, Column(info, 22)), CString(u"0.75"));
  EXPECT_EQ(g.GetItemText(1, Column(info, 17)), CString(u"28.50"));
  EXPECT_EQ(g.GetItemText(1, Column(info, 5)), CString(u"-"));   // listing day not known yet
  EXPECT_EQ(g.GetItemText(2, Column(info, 20)), CString(u"-"));   // nor the results day
  EXPECT_EQ(g.GetItemText(2, Column(info, 16)), CString(u"20251219"));
  ASSERT_TRUE(SavePicture(v->GetSafeHwnd(), "new_stock_unlisted"));
  EXPECT_TRUE(qtest::MatchesGolden(
      std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures" / "new_stock_unlisted.png",
      "term_web/new-stock-unlisted", {16, 200}));
  // quotes change nothing here
  const CString before = g.GetItemText(1, 2);
  v->OnQuoteUpdate(MerchAt(0));
  EXPECT_EQ(g.GetItemText(1, 2), before);
}

TEST_F(NewStockReport, ANarrowViewShowsTheBarAlongTheBottomAndAPageKeepsTheView) {
  CIoViewNewStockReport* v = Open(1);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitRows(v, 4));
  v->MoveWindow(0, 0, 500, 300);
  qtest::PumpMessages(5);
  CRect bar, client;
  v->GetClientRect(&client);
  v->GetHorzBar().GetWindowRect(&bar);
  v->ScreenToClient(&bar);
  EXPECT_LT(client.Width(), v->GetContentWidth());
  EXPECT_EQ(bar.Height(), CIoViewNewStockReport::kBarSize);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.Width(), client.Width());
  v->MoveWindow(0, 0, v->GetContentWidth() + 40, 300);
  qtest::PumpMessages(5);
  v->GetHorzBar().GetWindowRect(&bar);
  EXPECT_TRUE(bar.IsRectEmpty());

  // the view writes its element, so a page saves and restores it
  const CString xml = v->ToXml();
  EXPECT_NE(xml.Find(u"IoViewNewStockReport"), -1);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_TRUE(v->FromXml(doc.RootElement()));
}

TEST_F(NewStockReport, AShareCodeFindsTheShareOfItsExchangeNeverItsIndex) {
  EXPECT_EQ(GetNewStockExchange(u"600003"), 0);
  EXPECT_EQ(GetNewStockExchange(u"900901"), 0);
  EXPECT_EQ(GetNewStockExchange(u"000005"), 1);
  EXPECT_EQ(GetNewStockExchange(u"301789"), 1);
  EXPECT_EQ(GetNewStockExchange(u"830001"), -1);
  EXPECT_EQ(GetNewStockExchange(u""), -1);
  const CMerchManager& tree = m_pHarness->Center().GetMerchManager();
  // clang-format off
  struct { const char16_t* code; int market; } const cases[] = {
    {u"600003", 1}, {u"900901", 2}, {u"688001", 3}, {u"000001", 1001}, {u"300001", 1008}, {u"399001", -1},
    {u"830001", -1},
  };
  // clang-format on
  for (const auto& c : cases) {
    CMerch* m = FindNewStockMerch(tree, c.code);
    EXPECT_EQ(m ? m->m_iMarketId : -1, c.market) << qtstr::ToUtf8(CString(c.code));
  }
}

}  // namespace
