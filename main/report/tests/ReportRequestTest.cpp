// The report over the real data centre and the loopback quote server: a
// market tab's rows and prices, the server sort by header clicks, answers that
// do not match the request, the page refresh after the close, automatic
// paging, and rows that never show another merch's figures after paging.
#include <cstring>

#include "Clock.h"
#include "EtcXmlConfig.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "Market.h"
#include "Merch.h"
#include "ReportTestSupport.h"
#include "ScreenTextWindow.h"
#include "TextRecord.h"
#include "TestWaits.h"

using namespace rtest;

namespace {


struct T_Page {
  int market = 0, sort = 0, desc = 0;
  uint32_t start = 0, count = 0;
};

T_Page ParsePage(const peers::QuoteRequest& r) {
  T_Page p;
  if (r.body.size() < 12) return p;
  uint16_t m = 0;
  std::memcpy(&m, r.body.data(), 2);
  p.market = m;
  p.sort = static_cast<uint8_t>(r.body[2]);
  p.desc = static_cast<uint8_t>(r.body[3]);
  std::memcpy(&p.start, r.body.data() + 4, 4);
  std::memcpy(&p.count, r.body.data() + 8, 4);
  return p;
}

bool HasFigure(CGridCtrl& g, int row, int col) {
  CGridCellBase* c = g.GetCell(row, col);
  return c && CGridCellSymbol::ShownText(c->GetText(), 0, nullptr) != u"-" && CString(c->GetText()).GetLength() > 1;
}

class ReportRequest : public ReportTest {
 protected:
  CIoViewReport* OpenShares(peers::QuoteServer& server) {
    LogIn(server);
    CIoViewReport* r = MakeReport(900, 600);
    if (!r) return nullptr;
    r->m_iForceGrid = 0;
    if (!ShowMarket(r, kShares)) return nullptr;
    Pump();
    return r;
  }
  void ClickHeader(CIoViewReport* r, int iCol) {
    CCellID c(0, iCol);
    r->OnFixedRowClick(&c);
  }
};

TEST_F(ReportRequest, AMarketTabShowsItsFirstPageAndThePricesOfItsRows) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = OpenShares(server);
  ASSERT_NE(r, nullptr);
  CGridCtrl& g = r->GetGrid();
  ASSERT_GT(g.GetRowCount(), 10);
  const auto sims = server.Market().MerchsOf(kShares);
  EXPECT_EQ(Text(g, 1, ColumnOf(r, 1)), qtstr::FromUtf8(sims[0]->code));
  EXPECT_EQ(Text(g, 1, ColumnOf(r, 0)), CString(u"1"));
  // the realtime request of the visible rows is answered and written
  const int price = ColumnOf(r, 6);
  ASSERT_GE(price, 0);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return HasFigure(g, 2, price);
      },
      kWait));
  const peers::SimQuote q = server.Market().Quote(sims[1]->index);
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 2, price), 0, nullptr), Float2String(q.last, 2));
}

// A page is built before its frame is shown: the report of a bare element
// takes its class's tabs, and once shown writes its rows whole and passes the
// selected merch on to its group.
TEST_F(ReportRequest, AReportReadWhileHiddenOpensItsFirstTabAndWritesItOnceShown) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  m_pHost = std::make_unique<qtest::CViewHost>(m_names.window);
  ASSERT_TRUE(m_pHost->Make(900, 600));
  m_pHost->ShowWindow(SW_HIDE);
  auto* r = static_cast<CIoViewReport*>(RUNTIME_CLASS(CIoViewReport)->CreateObject());
  r->SetCenterManager(&m_pHarness->Center());
  const CRect rc(0, 0, 900, 600);
  ASSERT_TRUE(r->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001));
  m_pHost->m_pView = r;
  TiXmlDocument d;
  d.Parse("<IoView IoViewType=\"IoViewReport\"/>", nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(r->FromXml(d.RootElement()));
  Pump();
  ASSERT_EQ(r->m_iCurTab, 0);
  ASSERT_GT(r->m_aTabInfos.GetSize(), 1);
  CGridCtrl& g = r->GetGrid();
  ASSERT_GT(g.GetRowCount(), 10);
  auto* first = reinterpret_cast<CMerch*>(g.GetItemData(1, 0));
  ASSERT_NE(first, nullptr);
  const int code = ColumnOf(r, 1), price = ColumnOf(r, 6);
  ASSERT_GE(code, 0);
  ASSERT_GE(price, 0);
  m_Link.linked.clear();  // what was passed on before the group's other views were made

  const int asked = server.RequestCount(207);
  ASSERT_EQ(r->GetAttendMerchs().GetSize(), 0);
  m_pHost->ShowWindow(SW_SHOW);
  // the rows' prices are asked again within the attend period: the clock moves on until the report
  // attends its rows (it asks for their prices in the same call), then stands while the request and
  // its answer are on their way, however long the turns take
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        if (Text(g, 1, code) == first->m_StrMerchCode && HasFigure(g, 2, price)) return true;
        if (r->GetAttendMerchs().GetSize() == 0) qtclock::Advance(1000);
        return false;
      },
      kWait))
      << r->GetAttendMerchs().GetSize() << " rows attended, " << server.RequestCount(207) - asked
      << " price requests";
  // every row is written, also those no price has reached yet
  for (int row = 1; row < g.GetRowCount(); ++row)
    if (auto* m = reinterpret_cast<CMerch*>(g.GetItemData(row, 0))) { EXPECT_EQ(Text(g, row, code), m->m_StrMerchCode); }
  ASSERT_FALSE(m_Link.linked.empty());
  EXPECT_EQ(m_Link.linked.back(), first);
}

TEST_F(ReportRequest, ThreeClicksSortDescendingAscendingThenNoneAndAFourthDescending) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = OpenShares(server);
  ASSERT_NE(r, nullptr);
  const int col = ColumnOf(r, 6);  // latest price: sort type 3
  ASSERT_GE(col, 0);
  std::vector<int> sent;  // direction of each page request, -1 for none sent
  for (int click = 0; click < 4; ++click) {
    const int before = server.RequestCount(150);
    ClickHeader(r, col);
    const bool asked = calchubtest::CCalchubHarness::PumpUntil([&] { return server.RequestCount(150) > before; }, 2000);
    if (!asked) {
      sent.push_back(-1);
      EXPECT_FALSE(r->m_bReportRefresh);
      EXPECT_EQ(r->m_iSortHeader, -1);
      continue;
    }
    const T_Page p = ParsePage(server.RequestsOf(150).back());
    EXPECT_EQ(p.sort, 3);
    EXPECT_EQ(p.market, kShares);
    sent.push_back(p.desc);
  }
  EXPECT_EQ(sent, (std::vector<int>{1, 0, -1, 1}));
  // the answer of the last click fills the rows in server order
  const auto ranked = server.Market().Ranked(kShares, 3, true);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return Text(r->GetGrid(), 1, ColumnOf(r, 1)) == qtstr::FromUtf8(ranked[0]->code);
      },
      kWait));
  EXPECT_EQ(r->GetGrid().GetSortColumn(), col);
}

TEST_F(ReportRequest, AnAnswerForAnotherPageIsDroppedAndTheRightOneFillsTheRows) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = OpenShares(server);
  ASSERT_NE(r, nullptr);
  r->m_bReportRefresh = 1;
  const CMmiReqReport& req = r->GetReportRequest();
  CMarket* m = Market(kShares);
  ASSERT_NE(m, nullptr);
  CArray<CMerch*, CMerch*> page;
  for (int i = 0; i < req.m_iCount; ++i) page.Add(m->m_MerchsPtr[m->m_MerchsPtr.GetSize() - 1 - i]);
  CGridCtrl& g = r->GetGrid();
  auto* first = reinterpret_cast<CMerch*>(g.GetItemData(1, 0));
  r->OnVDataReportUpdate(kShares, req.m_eSortField, req.m_bDescending, req.m_iStartPos + 5, req.m_iCount, page);
  EXPECT_EQ(reinterpret_cast<CMerch*>(g.GetItemData(1, 0)), first);
  r->OnVDataReportUpdate(kShares, req.m_eSortField, !req.m_bDescending, req.m_iStartPos, req.m_iCount, page);
  EXPECT_EQ(reinterpret_cast<CMerch*>(g.GetItemData(1, 0)), first);
  r->OnVDataReportUpdate(kShares, req.m_eSortField, req.m_bDescending, req.m_iStartPos, req.m_iCount, page);
  EXPECT_EQ(reinterpret_cast<CMerch*>(g.GetItemData(1, 0)), page[0]);
  EXPECT_EQ(Text(g, 1, ColumnOf(r, 1)), page[0]->m_StrMerchCode);
}

TEST_F(ReportRequest, AfterTheCloseAndTwoMinutesTheRefreshSendsNothing) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = OpenShares(server);
  ASSERT_NE(r, nullptr);
  r->m_bReportRefresh = 1;
  CMarket* m = Market(kShares);
  auto* first = reinterpret_cast<CMerch*>(r->GetGrid().GetItemData(1, 0));
  CMarketIOCTimeInfo info;
  ASSERT_TRUE(m->GetRecentTradingDay(m_pHarness->Center().GetServerTime(), info, *first));
  const CGmtTime close = info.m_TimeClose.m_time;

  // an answer newer than the close plus 2 minutes: the market is done
  r->m_TimeLastReport = CGmtTime(close.m_time + 2 * 60);
  int before = server.RequestCount(150);
  r->OnReportRefreshTimer();
  EXPECT_FALSE(calchubtest::CCalchubHarness::PumpUntil([&] { return server.RequestCount(150) > before; }, 1500));
  // one older than that: the page is asked again
  r->m_TimeLastReport = CGmtTime(close.m_time + 2 * 60 - 1);
  before = server.RequestCount(150);
  r->OnReportRefreshTimer();
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return server.RequestCount(150) > before; }, kWait));
}

class AccessConfig : public CEtcXmlConfig {
 public:
  static void Remove(const char* pszSection, const char* pszKey) {
    (CEtcXmlConfig::Instance().*(&AccessConfig::RemovePrivateKey))(pszSection, pszKey);
  }
};

TEST_F(ReportRequest, AutoPagePeriodsAreClampedAndPagingWalksToTheEndAndBack) {
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  cfg.SetUserName(u"rpt");
  AccessConfig::Remove("IoViewReport", "autoPagePeriod");
  CIoViewReport* r = MakeReport(900, 600);
  ASSERT_NE(r, nullptr);
  r->SetAutoPagePeriod(8);
  AccessConfig::Remove("IoViewReport", "autoPagePeriod");
  EXPECT_EQ(r->GetAutoPagePeriod(), 8);
  for (auto [text, want] : {std::pair{u"2", 4}, {u"100", 60}, {u"abc", 4}, {u"17", 17}}) {
    cfg.WriteEtcConfig(u"IoViewReport", u"autoPagePeriod", text);
    EXPECT_EQ(r->GetAutoPagePeriod(), want) << qtstr::ToUtf8(text);
  }
  r->SetAutoPagePeriod(4);
  EXPECT_EQ(r->GetAutoPageTurnSeconds(), 4);

  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  ASSERT_TRUE(ShowMarket(r, kShares));
  r->m_iForceGrid = 0;
  Pump();
  r->StartAutoPage(false);
  EXPECT_TRUE(r->IsAutoPageOn());
  const int n = static_cast<int>(Market(kShares)->m_MerchsPtr.GetSize());
  std::vector<int> firsts;
  for (int tick = 0; tick < 4 * 30 && firsts.size() < 20; ++tick) {
    const int before = r->m_aTabInfos[r->m_iCurTab].m_iFirstRow;
    r->OnAutoPageTick();
    const int after = r->m_aTabInfos[r->m_iCurTab].m_iFirstRow;
    if (after != before) firsts.push_back(after);
  }
  ASSERT_GE(firsts.size(), 4u);
  // forward to the page that holds the last merch, then back to the top
  const auto top = std::max_element(firsts.begin(), firsts.end()) - firsts.begin();
  EXPECT_GE(firsts[top] + r->GetMaxGridVisibleRow(), n);
  EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.begin() + top + 1));
  const auto zero = std::find(firsts.begin() + top, firsts.end(), 0);
  ASSERT_NE(zero, firsts.end());
  EXPECT_TRUE(std::is_sorted(firsts.begin() + top, zero + 1, std::greater<int>()));
  r->StopAutoPage();
  EXPECT_FALSE(r->IsAutoPageOn());
}

TEST_F(ReportRequest, AfterPagingNoRowShowsTheFiguresOfAnotherMerch) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = OpenShares(server);
  ASSERT_NE(r, nullptr);
  CGridCtrl& g = r->GetGrid();
  const int price = ColumnOf(r, 6), code = ColumnOf(r, 1);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return HasFigure(g, 1, price);
      },
      kWait));
  // each row of the next page shows its own merch's figures, or "-" while it has none
  r->OnPageKey(-1, TRUE);
  ASSERT_GT(r->m_aTabInfos[r->m_iCurTab].m_iFirstRow, 10);
  auto expected = [](CMerch* merch) {
    const CRealtimePrice* p = merch->m_pRealtimePrice;
    return p && p->m_fPriceNew != 0 ? Float2String(p->m_fPriceNew, merch->m_iSaveDec) : CString(u"-");
  };
  for (int round = 0; round < 2; ++round) {
    for (int row = 1; row < g.GetRowCount(); ++row) {
      auto* merch = reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
      ASSERT_NE(merch, nullptr);
      EXPECT_EQ(Text(g, row, code), merch->m_StrMerchCode);
      EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, row, price), 0, nullptr), expected(merch)) << row;
    }
    // and once their prices arrived
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          auto* second = reinterpret_cast<CMerch*>(g.GetItemData(2, 0));
          return second->m_pRealtimePrice && HasFigure(g, 2, price);
        },
        kWait));
  }
}

}  // namespace

// A click of the mouse on a figure's header asks the server for the list in
// that order and marks the header.
TEST_F(ReportRequest, AMouseClickOnAFigureHeaderSortsTheWholeListByTheServer) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = OpenShares(server);
  ASSERT_NE(r, nullptr);
  r->m_iForceGrid = -1;  // the grid the mouse is over
  CGridCtrl& g = r->GetGrid();
  const int col = ColumnOf(r, 6);  // 最新
  ASSERT_GE(col, 0);
  CRect rc;
  ASSERT_TRUE(g.GetCellRect(0, col, &rc));
  const int before = server.RequestCount(150);
  const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
  g.PostMessage(WM_MOUSEMOVE, 0, at);
  g.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  g.PostMessage(WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return server.RequestCount(150) > before;
      },
      kWait));
  const T_Page p = ParsePage(server.RequestsOf(150).back());
  EXPECT_EQ(p.sort, 3);
  EXPECT_EQ(p.desc, 1);
  const auto ranked = server.Market().Ranked(kShares, 3, true);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return Text(g, 1, ColumnOf(r, 1)) == qtstr::FromUtf8(ranked[0]->code);
      },
      kWait));
  EXPECT_EQ(g.GetSortColumn(), col);
  EXPECT_FALSE(g.GetSortAscending());
}

// Page_Down shows the next page from its first row; Home the first page.
TEST_F(ReportRequest, PageDownShowsTheNextPageAndHomeTheFirst) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = OpenShares(server);
  ASSERT_NE(r, nullptr);
  CGridCtrl& g = r->GetGrid();
  CMarket* m = Market(kShares);
  const int code = ColumnOf(r, 1);
  const int first = r->m_aTabInfos[r->m_iCurTab].m_iFirstRow;
  const int shown = r->m_iMaxGridVisibleRow;
  ASSERT_EQ(first, 0);
  ASSERT_GT(shown, 3);
  ASSERT_GT(m->m_MerchsPtr.GetSize(), 3 * shown);
  g.SetFocus();
  auto press = [&](UINT vk) {
    g.PostMessage(WM_KEYDOWN, vk, 0);
    g.PostMessage(WM_KEYUP, vk, 0);
    Pump();
  };
  press(VK_NEXT);
  const T_TabInfo& t = r->m_aTabInfos[r->m_iCurTab];
  EXPECT_EQ(t.m_iFirstRow, shown);
  EXPECT_EQ(g.GetTopLeftNonFixedCell().row, 1);
  EXPECT_EQ(Text(g, 1, code), m->m_MerchsPtr[shown]->m_StrMerchCode);
  EXPECT_EQ(g.GetFocusCell().row, 1);
  press(VK_NEXT);
  EXPECT_EQ(r->m_aTabInfos[r->m_iCurTab].m_iFirstRow, 2 * shown);
  EXPECT_EQ(g.GetTopLeftNonFixedCell().row, 1);
  press(VK_HOME);
  EXPECT_EQ(r->m_aTabInfos[r->m_iCurTab].m_iFirstRow, 0);
  EXPECT_EQ(Text(g, 1, code), m->m_MerchsPtr[0]->m_StrMerchCode);
  EXPECT_EQ(g.GetFocusCell().row, 1);
  // End: the last page on its last row
  press(VK_END);
  const int last = g.GetRowCount() - 1;
  EXPECT_EQ(Text(g, last, code), m->m_MerchsPtr[m->m_MerchsPtr.GetSize() - 1]->m_StrMerchCode);
  EXPECT_EQ(g.GetFocusCell().row, last);
}

// At every height the page holds the rows shown whole and Page_Down goes on
// from the row after the last one shown.
TEST_F(ReportRequest, AtEveryHeightThePageHoldsTheRowsShownAndPageDownGoesOnAfterThem) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  CMarket* m = Market(kShares);
  ASSERT_NE(m, nullptr);
  for (int h : {360, 420, 533, 700}) {
    SCOPED_TRACE(h);
    CIoViewReport* r = MakeReport(700, h);
    ASSERT_NE(r, nullptr);
    r->m_iForceGrid = 0;
    ASSERT_TRUE(ShowMarket(r, kShares));
    Pump();
    CGridCtrl& g = r->GetGrid();
    CRect rc;
    g.GetClientRect(&rc);
    int used = 0;
    for (int i = 0; i < g.GetRowCount(); ++i) used += g.GetRowHeight(i);
    EXPECT_LE(used, rc.Height());
    const int shown = g.GetRowCount() - g.GetFixedRowCount();
    EXPECT_EQ(shown, r->m_iMaxGridVisibleRow);
    g.SetFocus();
    g.PostMessage(WM_KEYDOWN, VK_NEXT, 0);
    Pump();
    EXPECT_EQ(Text(g, 1, ColumnOf(r, 1)), m->m_MerchsPtr[shown]->m_StrMerchCode);
    EXPECT_EQ(g.GetTopLeftNonFixedCell().row, 1);
  }
}

// The report as the installed page holds it: a mouse click on a figure's
// header marks it and orders the list by it, highest first.
TEST_F(ReportRequest, TheInstalledPagesReportSortsByAFigureHeaderClicked) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  CIoViewReport* r =
      MakeReport(900, 600, "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"1\" ISREADCURTAB=\"1\" CURTAB=\"0\" />");
  ASSERT_NE(r, nullptr);
  Pump();
  ASSERT_EQ(r->m_iCurTab, 0);
  CGridCtrl& g = r->GetGrid();
  ASSERT_GT(g.GetRowCount(), 5);
  const int col = ColumnOf(r, 6);  // 最新
  ASSERT_GE(col, 0);
  CRect rc;
  ASSERT_TRUE(g.GetCellRect(0, col, &rc));
  const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
  g.PostMessage(WM_MOUSEMOVE, 0, at);
  g.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  g.PostMessage(WM_LBUTTONUP, 0, at);
  auto price = [&](int row) {
    const CString t = CGridCellSymbol::ShownText(Text(g, row, col), 0, nullptr);
    return t == u"-" || t.IsEmpty() ? -1.0 : std::stod(qtstr::ToUtf8(t));
  };
  const bool sorted = calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        qtclock::Advance(500);
        Pump(5);
        if (g.GetSortColumn() != col || g.GetRowCount() < 3) return false;
        // the rows shown have their prices; those below wait for theirs
        const CCellRange shown = g.GetVisibleNonFixedCellRange();
        if (!shown.IsValid() || price(1) < 0) return false;
        for (int row = 2; row <= shown.GetMaxRow(); ++row)
          if (price(row) < 0 || price(row) > price(row - 1)) return false;
        return true;
      },
      kWait);
  std::string shown;
  for (int row = 1; row < g.GetRowCount(); ++row) shown += std::to_string(price(row)) + " ";
  EXPECT_TRUE(sorted) << "sort column " << g.GetSortColumn() << " col " << col << ": " << shown;
}

// A text header (所属行业) sorts the rows shown: the rows move at once and their numbers stay
// where they are, 1, 2, 3 ... down the grid as drawn, without waiting for the rows' next quotes
// (a slow server: none comes meanwhile).
TEST_F(ReportRequest, ATextHeaderSortMovesTheRowsAndLeavesTheirNumbersInPlace) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  CIoViewReport* r =
      MakeReport(1700, 600, "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"1\" ISREADCURTAB=\"1\" CURTAB=\"0\" />");
  ASSERT_NE(r, nullptr);
  Pump();
  CGridCtrl& g = r->GetGrid();
  const int industry = ColumnOf(r, 125), code = ColumnOf(r, 1);
  ASSERT_GE(industry, 0);
  ASSERT_GE(code, 0);
  // the page's rows with their industries
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return g.GetRowCount() > 5 && !Text(g, 1, code).IsEmpty() && !Text(g, 1, industry).IsEmpty();
      },
      kWait));
  std::vector<CString> before;
  for (int row = 1; row < g.GetRowCount(); ++row) before.push_back(Text(g, row, code));
  // a slow server: the quotes the sort asks for again do not come back meanwhile
  server.IgnoreCommand(207);
  server.IgnoreCommand(201);
  g.EnsureVisible(0, industry);
  Pump();
  CRect rc;
  ASSERT_TRUE(g.GetCellRect(0, industry, &rc));
  const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
  g.PostMessage(WM_MOUSEMOVE, 0, at);
  g.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  g.PostMessage(WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return Pump(1), g.GetSortColumn() == industry; }, kWait));
  std::vector<CString> after;
  for (int row = 1; row < g.GetRowCount(); ++row) after.push_back(Text(g, row, code));
  ASSERT_NE(after, before) << "the sort moved no row";
  // as drawn: the numbers down the grid
  qtest::TextRecording recording;
  g.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const qtest::ScreenText shown = qtest::ReadScreenText(g.m_hWnd);
  const std::optional<qtest::T_ScreenGrid> grid = shown.Grid({"序号", "代码"});
  ASSERT_TRUE(grid.has_value()) << shown.Dump();
  const std::vector<std::string> numbers = grid->Column("序号");
  ASSERT_GT(numbers.size(), 3u) << shown.Dump();
  for (size_t i = 0; i < numbers.size(); ++i)
    if (!numbers[i].empty()) {
      EXPECT_EQ(numbers[i], std::to_string(i + 1)) << "row " << i + 1 << "\n" << shown.Dump();
    }
}
