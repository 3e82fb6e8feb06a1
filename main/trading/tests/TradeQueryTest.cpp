// The query page inside the real trading container, logged in on the loopback
// trade server: its pages, timers, counters and local triggers, and its grids.
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "DlgTradeBidContainer.h"
#include "GoldenImage.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "RespTradeNotify.h"
#include "ScreenTextWindow.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "TradeContainerWnd.h"
#include "TradingTestSupport.h"
#include "WindowInput.h"
#include "WindowPaint.h"
#include "WindowPicture.h"

using namespace tradetest;

namespace {

using TradeQueryFixture = PanelOnThePeerTest;

using TradeQuery = TradeQueryFixture;
using TradeGrids = TradeQueryFixture;

TEST_F(TradeQuery, PagesShowTheirGroupsAndTheTwoLimitPagesDifferInTheOperationColumn) {
  Make(kTradeModeSimulated);
  CDlgTradeQuery& q = Query();
  EXPECT_EQ(q.GetCurrentPage(), kQueryPageHome);
  EXPECT_TRUE(q.GetHomePage().IsWindowVisible() || !q.IsWindowVisible());
  q.ShowPage(kQueryPageLimits);
  EXPECT_EQ(q.GetGrid(IDC_GRID_LIMITS).GetColumnWidth(0), 0);
  EXPECT_FALSE(q.GetHintLabel().GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(q.GetGrid(IDC_GRID_LIMITS).GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(q.GetGrid(IDC_GRID_DETAIL).GetStyle() & WS_VISIBLE);
  q.ShowPage(kQueryPageLimitsOp);
  EXPECT_EQ(q.GetGrid(IDC_GRID_LIMITS).GetColumnWidth(0), CDlgTradeQuery::kOperationColumnWidth);
  EXPECT_TRUE(q.GetHintLabel().GetStyle() & WS_VISIBLE);
  CRect grid;
  q.GetGrid(IDC_GRID_LIMITS).GetWindowRect(&grid);
  q.ScreenToClient(&grid);
  EXPECT_EQ(grid.top, 32);  // below the hint label
  // an id without a page hides the home strip and changes nothing else
  q.ShowPage(kQueryPageHome);
  q.ShowPage(kQueryReqQuotes);
  EXPECT_EQ(q.GetCurrentPage(), kQueryPageHome);
  EXPECT_FALSE(q.GetHomePage().GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(q.GetGrid(IDC_GRID_DETAIL).GetStyle() & WS_VISIBLE);
  q.ShowPage(kQueryPageCommodity);
  EXPECT_TRUE(q.GetSelector().GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(q.GetGrid(IDC_GRID_DETAIL).GetStyle() & WS_VISIBLE);
}

TEST_F(TradeQuery, ARequestWhileLoggedOutSendsNothingAndTheCounterReturnsToZero) {
  Make(kTradeModeSimulated);
  const int handled = m_server.Handled();
  EXPECT_TRUE(Query().RequestPageAsync(kQueryPageDetail));
  EXPECT_TRUE(Query().RequestPageAsync(kQueryPageAccount));
  ASSERT_TRUE(PumpUntil([&] { return Query().GetPendingJobs() == 0; }));
  EXPECT_EQ(m_server.Handled(), handled);
}

TEST_F(TradeQuery, QuotePushOneKillsTheQuoteTimerAtItsFirstTick) {
  // a server that sends the terminal to the market data centre for its prices
  m_server.SetQuotesFromServer(false);
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  ASSERT_EQ(c.GetLoginParam().quotePush, u"1");
  EXPECT_TRUE(q.IsTimerRunning(kTimerTradeQuotes));
  EXPECT_TRUE(q.IsTimerRunning(kTimerTradePolling));
  const int quotes = m_page.Count("quotes");
  q.SendMessage(WM_TIMER, kTimerTradeQuotes, 0);
  EXPECT_FALSE(q.IsTimerRunning(kTimerTradeQuotes));
  EXPECT_TRUE(q.IsTimerRunning(kTimerTradePolling));
  ASSERT_TRUE(PumpUntil([&] { return q.GetPendingJobs() == 0; }));
  qtest::PumpMessages(100);
  EXPECT_EQ(m_page.Count("quotes"), quotes);
  // prices polled from the trade server: the tick asks for the quote list
  const_cast<T_TradeLoginParam&>(c.GetLoginParam()).quotePush = u"0";
  q.SendMessage(WM_TIMER, kTimerTradeQuotes, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_page.Count("quotes") > quotes; }));
}

TEST_F(TradeQuery, ASuppressedCancelResultShowsNoTipAndStillRefreshes) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  for (int i = 0; i < 2; ++i) {
    T_TradeOpenOrderRequest limit = Order(u"AGX", u"C", 1);
    limit.limitFlag = u"1";
    limit.price = u"5.00";
    ASSERT_EQ(Sim().SubmitOrder(limit).code, 0);
  }
  const auto limits = Sim().LimitOrders(kAccount);
  ASSERT_EQ(limits.size(), 2u);
  q.SetTipSuppression(2);
  Tips().clear();
  int accounts = m_page.Count("account");
  ASSERT_GT(q.CancelLimitOrderByNumber(limits[0].orderId), 0);
  ASSERT_TRUE(PumpUntil([&] { return q.GetTipSuppression() == 1; }));
  EXPECT_TRUE(Tips().empty());
  // the account is asked for all the same
  ASSERT_TRUE(PumpUntil([&] { return m_page.Count("account") > accounts; }));
  q.SetTipSuppression(0);
  ASSERT_GT(q.CancelLimitOrderByNumber(limits[1].orderId), 0);
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 1; }));
  EXPECT_NE(Tips()[0].Find(u"撤单成功"), -1);
  EXPECT_TRUE(Sim().LimitOrders(kAccount).empty());
}

// On the peer: a market open, a close with reverse lots, a stop and a limit
// order fired by the page itself, each once.
TEST_F(TradeQuery, OnThePeerOpenCloseWithReverseLotsStopAndLimitFire) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  CString error;
  T_TradeOpenOrderRequest open = Order(u"AGX", u"B", 3);
  ASSERT_GT(q.SubmitOrder(&open, &error), 0);
  ASSERT_TRUE(DetailsBecome(1));
  const T_TradePositionDetail held = c.GetPositionDetails()->front();
  EXPECT_EQ(held.quantity, 3);
  // close 2 of 3 and open 1 the other way
  T_TradeOpenOrderRequest close = Order(u"AGX", u"S", 2);
  close.kindText2 = u"2";
  close.closePositionId = held.positionId;
  close.reverseLots = 1;
  ASSERT_GT(q.SubmitOrder(&close, &error), 0);
  ASSERT_TRUE(DetailsBecome(2));
  EXPECT_EQ(Sim().ClosedOrders(kAccount).size(), 1u);
  const auto after = *c.GetPositionDetails();
  EXPECT_EQ(after[0].quantity, 1);
  EXPECT_EQ(after[1].direction, u"S");
  EXPECT_EQ(after[1].quantity, 1);

  // a stop-loss on the short position, hit by the next quote: closed once
  T_TradeStopOrderRequest stop;
  stop.account = kAccount;
  stop.positionId = after[1].positionId;
  stop.stopLossPrice = 5.25;
  stop.orderKind = u"2";
  stop.sessionText1 = c.GetLoginParam().sessionText1;
  ASSERT_GT(q.ModifyStopLevels(&stop, &error), 0);
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount)[1].stopLossPrice == 5.25; }));
  ASSERT_TRUE(DetailsBecome(2));
  // the details answered after the change: the page sees the stop
  Query().RequestPageAsync(kQueryPageDetail);
  ASSERT_TRUE(PumpUntil(
      [&] { return c.GetPositionDetails()->size() == 2 && (*c.GetPositionDetails())[1].stopLossPrice == 5.25; }));
  SetQuote(u"AGX", 5.30, 5.28);
  const int silentResults = m_page.Count("orderSilent");
  ASSERT_TRUE(QuotesArrive());
  ASSERT_TRUE(PumpUntil([&] { return Sim().ClosedOrders(kAccount).size() == 2; }));
  ASSERT_TRUE(PumpUntil([&] { return m_page.Count("orderSilent") == silentResults + 1; }));
  EXPECT_EQ(m_page.Count("order"), 2);  // the user's own two orders were announced
  // the stale list still holds the short position: another quote fires nothing
  ASSERT_TRUE(QuotesArrive());
  qtest::PumpMessages(150);
  EXPECT_EQ(Sim().ClosedOrders(kAccount).size(), 2u);
  ASSERT_TRUE(DetailsBecome(1));
  EXPECT_TRUE(q.GetFiredMemory().positions.empty());  // forgotten once the server dropped it

  // a buy limit order "C" at 5.00 fires when the buy price falls to it
  T_TradeOpenOrderRequest limit = Order(u"AGX", u"C", 2);
  limit.limitFlag = u"1";
  limit.price = u"5.00";
  ASSERT_GT(q.SubmitOrder(&limit, &error), 0);
  ASSERT_TRUE(PumpUntil([&] { return Sim().LimitOrders(kAccount).size() == 1; }));
  q.RequestPageAsync(kQueryPageLimits);
  ASSERT_TRUE(PumpUntil([&] { return c.GetLimitOrders()->size() == 1; }));
  SetQuote(u"AGX", 4.99, 4.97);
  ASSERT_TRUE(QuotesArrive());
  ASSERT_TRUE(PumpUntil([&] { return Sim().LimitOrders(kAccount).empty(); }));
  ASSERT_TRUE(DetailsBecome(2));
  EXPECT_EQ(c.GetPositionDetails()->back().quantity, 2);
  EXPECT_EQ(c.GetPositionDetails()->back().direction, u"B");
  // the cancel of the fired order showed no tip
  qtest::PumpMessages(100);
  EXPECT_EQ(q.GetTipSuppression(), 0);
}

// The items of a menu as "id:text" with "-" for a greyed one.
std::vector<std::string> MenuItems(CMenu& menu) {
  std::vector<std::string> out;
  for (int i = 0; i < ::GetMenuItemCount(menu.m_hMenu); ++i) {
    const UINT id = ::GetMenuItemID(menu.m_hMenu, i);
    if (id == 0) continue;  // separator
    char16_t text[64] = {};
    ::GetMenuStringW(menu.m_hMenu, id, text, 63, MF_BYCOMMAND);
    const bool grey = (::GetMenuState(menu.m_hMenu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    out.push_back(std::string(grey ? "-" : "") + std::to_string(id) + ":" + _UnicodeToUtf8(text));
  }
  return out;
}

TEST_F(TradeGrids, TheDetailMenuActsOnThePositionItWasOpenedFor) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  std::vector<std::string> items;
  UINT choice = 0;
  std::function<void()> during;
  CDlgTradeQuery::SetMenuRunner([&](CMenu& menu, CPoint) -> UINT {
    items = MenuItems(menu);
    if (during) during();
    return choice;
  });
  // nothing selected: the order items greyed, "刷新" not
  q.ShowPage(kQueryPageDetail);
  q.OnGridMenu(IDC_GRID_DETAIL);
  EXPECT_EQ(items,
            (std::vector<std::string>{"-9:市价平仓单", "-10:指价平仓单", "-7:撤销止损单", "-8:撤销止盈单", "1:刷新"}));

  CString error;
  T_TradeOpenOrderRequest silver = Order(u"AGX", u"B", 1), copper = Order(u"CUX", u"S", 1);
  silver.stopLossPrice = 5.00;
  ASSERT_GT(q.SubmitOrder(&silver, &error), 0);
  ASSERT_TRUE(DetailsBecome(1));
  ASSERT_GT(q.SubmitOrder(&copper, &error), 0);
  ASSERT_TRUE(DetailsBecome(2));
  CGridCtrlNormal& g = q.GetGrid(IDC_GRID_DETAIL);
  ASSERT_TRUE(PumpUntil([&] { return g.GetRowCount() == 3; }));
  const CString silverId = (*c.GetPositionDetails())[0].positionId;
  // newest first: row 2 is the silver position with its stop-loss
  g.SetSelectedRange(2, 0, 2, g.GetColumnCount() - 1);
  q.OnGridMenu(IDC_GRID_DETAIL);
  EXPECT_EQ(items,
            (std::vector<std::string>{"9:市价平仓单", "10:指价平仓单", "7:撤销止损单", "-8:撤销止盈单", "1:刷新"}));

  // the position goes on the server while the menu is open; the answer
  // refills the grid, and the close that was chosen for it asks for nothing
  during = [&] {
    T_TradeOpenOrderRequest close = Order(u"AGX", u"S", 1);
    close.kindText2 = u"2";
    close.closePositionId = silverId;
    ASSERT_EQ(Sim().SubmitOrder(close).code, 0);
    ASSERT_TRUE(DetailsBecome(1));
  };
  choice = 9;
  q.OnGridMenu(IDC_GRID_DETAIL);
  qtest::PumpMessages(50);
  EXPECT_NE(c.GetBidContainer()->GetPageMode(), kBidModeClose);
  EXPECT_FALSE(c.GetBidContainer()->GetClosePage().IsWindowVisible());

  // the stop-loss cancel on a live position, after the question
  during = nullptr;
  T_TradeOpenOrderRequest again = Order(u"AGX", u"B", 1);
  again.stopLossPrice = 5.00;
  ASSERT_GT(q.SubmitOrder(&again, &error), 0);
  ASSERT_TRUE(DetailsBecome(2));
  ASSERT_TRUE(PumpUntil([&] { return g.GetRowCount() == 3; }));
  g.SetSelectedRange(1, 0, 1, g.GetColumnCount() - 1);  // the newest: silver again
  ASSERT_EQ(q.GetSelectedPositionDetail()->commodityCode, u"AGX");
  choice = 7;
  q.OnGridMenu(IDC_GRID_DETAIL);
  ASSERT_FALSE(Tips().empty());
  EXPECT_EQ(Tips().front(), u"提示|确定撤销止损单吗？");
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount).back().stopLossPrice == 0; }));
  CDlgTradeQuery::SetMenuRunner(nullptr);
}

TEST_F(TradeGrids, AClickOnARowsCancelCellCancelsThatLimitOrderAndTheHintStaysOnOneLine) {
  qtest::TextRecording recording;
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  CString error;
  for (const char16_t* price : {u"5.00", u"4.90"}) {
    T_TradeOpenOrderRequest limit = Order(u"AGX", u"C", 2);
    limit.limitFlag = u"1";
    limit.price = price;
    ASSERT_GT(q.SubmitOrder(&limit, &error), 0);
  }
  ASSERT_TRUE(PumpUntil([&] { return Sim().LimitOrders(kAccount).size() == 2; }));
  c.GetBidContainer()->ShowQueryView(kQueryPageLimitsOp);
  ASSERT_EQ(q.GetCurrentPage(), kQueryPageLimitsOp);
  q.RequestPageAsync(kQueryPageLimits);
  CGridCtrlNormal& g = q.GetGrid(IDC_GRID_LIMITS);
  ASSERT_TRUE(PumpUntil([&] { return g.GetRowCount() == 3; }));
  ASSERT_TRUE(q.IsWindowVisible() && g.IsWindowVisible());
  // the hint over the grid reads whole on its line
  q.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qtest::PumpMessages(30);
  const qtest::ScreenText shown = qtest::ReadScreenText(q.m_hWnd);
  const qtest::T_ScreenItem* hint = shown.FindContaining("提示：");
  ASSERT_NE(hint, nullptr) << shown.Dump();
  EXPECT_EQ(hint->text, "提示：双击或右键选中行也可以进行撤单操作") << shown.Dump();
  auto click = [&](int row, int col) {
    CRect cell;
    ASSERT_TRUE(g.GetCellRect(row, col, &cell));
    g.ClientToScreen(&cell);
    const POINT at = cell.CenterPoint();
    QtInjectMouse(g.m_hWnd, WM_MOUSEMOVE, at);
    QtInjectMouse(g.m_hWnd, WM_LBUTTONDOWN, at);
    QtInjectMouse(g.m_hWnd, WM_LBUTTONUP, at);
    qtest::PumpMessages(50);
  };
  // a click on another cell only selects its row
  click(2, 2);
  EXPECT_TRUE(Tips().empty());
  ASSERT_NE(q.GetSelectedLimitOrder(), nullptr);
  EXPECT_DOUBLE_EQ(q.GetSelectedLimitOrder()->orderPrice, 5.00);  // newest first: the older order is the second row
  // a click on the second row's "撤单": its order after the question, declined and then confirmed
  TipAnswer() = IDCANCEL;
  click(1, 0);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(Tips()[0], u"提示|确定撤销指价单吗？");
  qtest::PumpMessages(50);
  EXPECT_EQ(Sim().LimitOrders(kAccount).size(), 2u);
  TipAnswer() = IDOK;
  click(2, 0);
  ASSERT_GE(Tips().size(), 2u);
  EXPECT_EQ(Tips()[1], u"提示|确定撤销指价单吗？");
  ASSERT_TRUE(PumpUntil([&] { return Sim().LimitOrders(kAccount).size() == 1; }));
  EXPECT_DOUBLE_EQ(Sim().LimitOrders(kAccount)[0].orderPrice, 4.90);
}

TEST_F(TradeGrids, DetailRowsNewestFirstAtTheTicksDecimalsAndTheSelectionFollowsTheRecord) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  CString error;
  T_TradeOpenOrderRequest silver = Order(u"AGX", u"B", 2);
  T_TradeOpenOrderRequest copper = Order(u"CUX", u"S", 1);
  ASSERT_GT(q.SubmitOrder(&silver, &error), 0);
  ASSERT_TRUE(DetailsBecome(1));
  ASSERT_GT(q.SubmitOrder(&copper, &error), 0);
  ASSERT_TRUE(DetailsBecome(2));
  ASSERT_TRUE(QuotesArrive());
  CGridCtrlNormal& g = q.GetGrid(IDC_GRID_DETAIL);
  ASSERT_EQ(g.GetRowCount(), 3);
  // the newest (copper, tick 1) in row 1; the price columns at each tick's decimals
  EXPECT_EQ(g.GetItemText(1, 1), u"Cuprum Larkspur");
  EXPECT_EQ(g.GetItemText(1, 2), u"卖出");
  EXPECT_EQ(g.GetItemText(1, 6), u"61188");  // sold at the bid less two ticks
  EXPECT_EQ(g.GetItemText(2, 1), u"Argent Fenwick");
  EXPECT_EQ(g.GetItemText(2, 5), u"5.22");    // bought at the last price and two ticks
  EXPECT_EQ(g.GetItemText(2, 7), u"5.19");    // closing a long position sells
  EXPECT_EQ(g.GetItemText(2, 4), u"-60.00");  // (5.19 - 5.22) x 1000 x 2
  EXPECT_EQ(g.GetItemFgColour(2, 4), RGB(0, 128, 0));
  EXPECT_EQ(g.GetItemFgColour(2, 2), RGB(255, 0, 0));
  // the second row added: the grid went to its top and selected row 1
  const T_TradePositionDetail* sel = q.GetSelectedPositionDetail();
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->commodityCode, u"CUX");
  // a refill with as many rows keeps the user's selection
  g.SetSelectedRange(2, 0, 2, g.GetColumnCount() - 1);
  ASSERT_TRUE(DetailsBecome(2));
  q.FillPositionDetailGrid();
  sel = q.GetSelectedPositionDetail();
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->commodityCode, u"AGX");
  // the summary and the account
  q.RequestPageAsync(kQueryPageSummary);
  ASSERT_TRUE(PumpUntil([&] { return q.GetGrid(IDC_GRID_SUMMARY).GetRowCount() == 3; }));
  EXPECT_EQ(q.GetGrid(IDC_GRID_SUMMARY).GetItemText(1, 1), u"买入");
  CGridCtrlNormal& a = q.GetGrid(IDC_GRID_ACCOUNT);
  ASSERT_EQ(a.GetRowCount(), 6);
  EXPECT_EQ(a.GetItemText(1, 0), u"账户名称");
  EXPECT_EQ(a.GetItemText(2, 1), kAccount);
  EXPECT_EQ(a.GetItemText(1, 5), u"-280.00");  // and (61188 - 61210) x 10 on the short
  EXPECT_EQ(a.GetItemBkColour(2, 0), RGB(242, 240, 235));
}

// The account page adds up as a user adds it by hand, for a demo account that
// opens with the demo holdings (their opening fees charged): 当前权益 is
// 期初权益 with the day's money, closed profit, fees and the floating profit.
TEST_F(TradeGrids, TheDemoAccountsEquityIsItsItemsAddedUp) {
  struct {
    int mode;
    const char16_t* account;
  } const cases[] = {{kTradeModeSimulated, peers::TradeServer::kDemoAccount},
                     {kTradeModeReal, peers::TradeServer::kDemoRealAccount}};
  for (const auto& k : cases) {
    CTradeContainerWnd& c = Make(k.mode);
    T_TradeLoginParam p;
    p.serverAddress = u"127.0.0.1";
    p.serverPort = m_server.Port();
    p.account = k.account;
    p.password = u"不用的口令";
    ASSERT_TRUE(c.Login(p, &m_login));
    ASSERT_TRUE(PumpUntil([&] { return c.GetLoginState() == kTradeLoggedIn; }));
    CDlgTradeQuery& q = Query();
    for (int page : {kQueryPageDetail, kQueryPageClosed, kQueryPageLimits}) q.RequestPageAsync(page);
    ASSERT_TRUE(PumpUntil([&] { return c.GetPositionDetails()->size() == 2 && c.GetLimitOrders()->size() == 1; }));
    ASSERT_TRUE(QuotesArrive());
    q.RequestPageAsync(kQueryPageAccount);
    CGridCtrlNormal& a = q.GetGrid(IDC_GRID_ACCOUNT);
    std::map<std::u16string, double> items;
    auto read = [&] {
      items.clear();
      for (int row = 1; row < a.GetRowCount(); ++row)
        for (int col = 0; col + 1 < 6; col += 2) {
          const CString label = a.GetItemText(row, col), value = a.GetItemText(row, col + 1);
          if (!value.IsEmpty() && (value[0] == u'-' || (value[0] >= u'0' && value[0] <= u'9')))
            items[label.GetString()] = _wtof(value.GetString());
        }
      return items.count(u"当前权益") && items[u"浮动盈亏"] != 0;
    };
    ASSERT_TRUE(PumpUntil(read)) << k.mode;
    const double added = items[u"期初权益"] + items[u"当日出入金"] + items[u"当日平仓盈亏合计"] +
                         items[u"当日手续费合计"] + items[u"浮动盈亏"];
    EXPECT_NEAR(items[u"当前权益"], added, 0.006) << "mode " << k.mode;
    EXPECT_LT(items[u"当日手续费合计"], 0) << "the holdings' opening fees, mode " << k.mode;
    EXPECT_GT(items[u"冻结手续费"], 0) << "the limit order's fee, mode " << k.mode;
    m_pContainer.reset();
    m_page.heard.clear();
  }
}

// The strip over the panel shows the floating profit of the positions the
// detail grid shows at that moment: "-" until the positions are heard (no
// made-up 0.00 while the account's answer is in and the positions' is not),
// then the grid's own sum, from the log-in through the quote pushes after it.
TEST_F(TradeGrids, TheStripsFloatingProfitIsTheDetailGridsAtEveryMoment) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  qtest::TextRecording recording;
  T_TradeLoginParam p;
  p.serverAddress = u"127.0.0.1";
  p.serverPort = m_server.Port();
  p.account = peers::TradeServer::kDemoAccount;
  p.password = u"不用的口令";
  CDlgTradeBidContainer& bid = *c.GetBidContainer();
  CGridCtrlNormal& g = Query().GetGrid(IDC_GRID_DETAIL);
  int column = -1;
  for (int col = 0; col < g.GetColumnCount(); ++col)
    if (g.GetItemText(0, col).Find(u"当日浮动盈亏") >= 0) column = col;
  ASSERT_GE(column, 0);
  auto strip = [&] {
    CString t;
    if (CWnd* w = bid.GetDlgItem(1596)) w->GetWindowText(t);
    return t;
  };
  auto gridSum = [&] {
    double sum = 0;
    for (int row = 1; row < g.GetRowCount(); ++row) sum += _wtof(g.GetItemText(row, column).GetString());
    return sum;
  };
  EXPECT_EQ(strip(), CString(u"-")) << "before any log-in";
  std::vector<std::string> wrong;
  int quotesAfter = -1;
  auto look = [&] {
    const CString shown = strip();
    const int rows = g.GetRowCount() - 1;
    if (shown != u"-" && (rows <= 0 || std::fabs(_wtof(shown.GetString()) - gridSum()) > 0.006 * rows))
      wrong.push_back(qtstr::ToUtf8(shown) + " beside " + std::to_string(rows) + " rows of sum " +
                      std::to_string(gridSum()));
    if (rows == 2 && quotesAfter < 0) quotesAfter = m_page.Count("quotes");
    // two quote lists past the positions' arrival: the pushes' refills are seen too
    return rows == 2 && shown != u"-" && m_page.Count("quotes") >= quotesAfter + 2;
  };
  ASSERT_TRUE(c.Login(p, &m_login));
  ASSERT_TRUE(PumpUntil(look)) << qtstr::ToUtf8(strip()) << " rows " << g.GetRowCount();
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " moments, first: " << wrong.front();
  EXPECT_NE(gridSum(), 0) << "the demo holdings float";
  // as drawn: the strip's figure on the screen is the grid's sum
  bid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qtest::PumpMessages(30);
  const qtest::ScreenText shown = qtest::ReadScreenText(bid.m_hWnd);
  CString sum;
  sum.Format(u"%.2f", gridSum());
  EXPECT_NE(shown.Find(qtstr::ToUtf8(sum)), nullptr) << shown.Dump();
  // a session ended leaves no figure of it for the next
  c.ExitTrade(0);
  ASSERT_TRUE(PumpUntil([&] { return c.GetLoginState() == kTradeIdle; }));
  EXPECT_EQ(strip(), CString(u"-"));
}

TEST_F(TradeGrids, CommodityAndAccountPagesAndTheirPicture) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  // no position: the risk rate is 0.00%
  CGridCtrlNormal& a = q.GetGrid(IDC_GRID_ACCOUNT);
  ASSERT_TRUE(PumpUntil([&] { return a.GetRowCount() == 6; }));
  EXPECT_EQ(a.GetItemText(5, 3), u"0.00%");
  EXPECT_EQ(a.GetItemText(3, 1), u"1000000.00");
  q.ShowPage(kQueryPageCommodity);
  ASSERT_TRUE(PumpUntil([&] { return q.GetGrid(IDC_GRID_COMMODITY).GetRowCount() == 6; }));
  CGridCtrlNormal& g = q.GetGrid(IDC_GRID_COMMODITY);
  EXPECT_EQ(g.GetItemText(1, 0), u" 商品代码");
  EXPECT_EQ(g.GetItemText(1, 1), u"AGX");
  EXPECT_EQ(g.GetItemText(4, 3), u"0.0100");
  EXPECT_EQ(q.GetCommodityIndexMap().Size(), 3);
  // the second commodity from the selector
  q.GetSelector().SetCurSel(1);
  q.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUERY_SELECTOR, CBN_SELCHANGE), 0);
  EXPECT_EQ(g.GetItemText(1, 1), u"CUX");
  EXPECT_EQ(g.GetItemText(2, 5), u"2.0000");
  // the account page, drawn
  q.ShowPage(kQueryPageAccount);
  m_parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qtest::PumpMessages(50);
  const std::filesystem::path png = InstallDir() / "trade_query_account.png";
  ASSERT_TRUE(QtSaveWindowImage(m_parent.m_hWnd, png.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_trading/trade-query-account"));
  if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(TradeQuery, ALostConnectionIsToldOnceAndLeavesTrading) {
  CTradeContainerWnd& c = Make(kTradeModeReal);
  ASSERT_TRUE(LogIn(c));
  Tips().clear();
  m_server.CloseClients();
  ASSERT_TRUE(PumpUntil([&] { return c.GetLoginState() == kTradeIdle; }));
  ASSERT_TRUE(PumpUntil([&] { return !Tips().empty(); }));
  EXPECT_EQ(Tips()[0], u"close|与服务器连接断开");
  EXPECT_EQ(Query().GetLoginState(), kTradeIdle);
  EXPECT_FALSE(Query().IsTimerRunning(kTimerTradePolling));
  qtest::PumpMessages(100);
  EXPECT_EQ(Tips().size(), 1u);
}

}  // namespace

namespace {

// Leaving simulated trading tells the order container, cancels every limit
// order and stop on the peer, and then leaves through the container.
TEST_F(TradeQuery, ASimulatedLogoutCancelsEveryLimitOrderAndStopOnThePeer) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  T_TradeOpenOrderRequest limit = Order(u"AGX", u"C", 1);
  limit.limitFlag = u"1";
  limit.price = u"5.00";
  ASSERT_EQ(Sim().SubmitOrder(limit).code, 0);
  T_TradeOpenOrderRequest open = Order(u"AGX", u"B", 1);
  open.stopLossPrice = 5.00;
  open.takeProfitPrice = 5.50;
  ASSERT_EQ(Sim().SubmitOrder(open).code, 0);
  Query().Logout(1);
  ASSERT_TRUE(PumpUntil([&] { return Sim().LimitOrders(kAccount).empty(); }));
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount)[0].stopLossPrice == 0; }));
  EXPECT_EQ(Sim().PositionDetails(kAccount)[0].takeProfitPrice, 0);
  EXPECT_EQ(c.GetLoginState(), kTradeIdle);
  EXPECT_FALSE(Query().IsTimerRunning(kTimerTradePolling));
  EXPECT_EQ(Query().GetSilentOrders(), 0);
}

// The detail, summary and limit-order grids' menus, opened by a right click
// on each grid: every open menu window has the skin's menu ground and its
// texts drawn.
TEST_F(TradeGrids, EachGridsMenuOpenedByARightClickDrawsInTheSkinsColours) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CDlgTradeQuery& q = Query();
  // the skin the program reads as it starts
  CSkinManager::Purge();
  CSkinManager::Ins().Initialize();
  ApplySkinMenuColors();
  int clicks = 0;  // one click after another in one place would be a double click
  auto on = [&](UINT page, UINT grid) {
    return [&, page, grid] {
      q.ShowPage(page);
      qtest::PumpMessages(5);
      CWnd* g = q.GetDlgItem(grid);
      ASSERT_NE(g, nullptr);
      ASSERT_TRUE(g->IsWindowVisible());
      CRect r;
      g->GetWindowRect(&r);
      const POINT at{r.left + 30, r.top + 10 + (clicks++ % 2) * 12};
      QtInjectMouse(g->m_hWnd, WM_MOUSEMOVE, at);
      QtInjectMouse(g->m_hWnd, WM_RBUTTONDOWN, at);
      QtInjectMouse(g->m_hWnd, WM_RBUTTONUP, at);
      qtest::PumpMessages(20);
    };
  };
  const struct {
    const char* name;
    std::function<void()> open;
    std::vector<size_t> rows;
  } cases[] = {{"trade-detail-menu", on(kQueryPageDetail, IDC_GRID_DETAIL), {5}},
               {"trade-summary-menu", on(kQueryPageSummary, IDC_GRID_SUMMARY), {1}},
               {"trade-limits-menu", on(kQueryPageLimits, IDC_GRID_LIMITS), {2}}};
  for (const auto& m : cases) {
    const auto files = qtest::SaveOpenMenuPictures(m.open, m.name);
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, m.rows, m.name, 200);
  }
}

}  // namespace
