// The trading panels in the running frame: commands 3000 and 3001 make them
// in the container bar, the simulated panel logs in on the loopback trade
// server as the signed-on user (with the sign-on service's session code, not
// the terminal's password), and the panel's bar collapses and comes back.
#include <filesystem>
#include <fstream>

#include "DlgQuickOrder.h"
#include "DlgTradeBidContainer.h"
#include "DlgTradeClose.h"
#include "DlgTradeOpen.h"
#include "DlgTradeLogin.h"
#include "SimulationHomePage.h"
#include "HttpServicePeer.h"
#include "Installation.h"
#include "LoginFiles.h"
#include "MainFrameTestSupport.h"
#include "MyControlBar.h"
#include "QuoteServer.h"
#include "ServiceDispose.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "TradeContainerWnd.h"
#include "TradingTestSupport.h"
#include "GoldenImage.h"
#include "WindowInput.h"
#include "WindowPaint.h"

using namespace mftest;

namespace {

class TradePanelFrame : public MainFrameTest {
 protected:
  void SetUp() override { SetUpFrame(false); }
  // With bOnTheMarket the frame is logged in to the quote server and the trade
  // server lists its shares, as qterm-servers runs them.
  void SetUpFrame(bool bOnTheMarket) {
    MainFrameTest::SetUp();
    CDlgTip::SetRunner([](CDlgTip&) -> INT_PTR { return IDOK; });
    CDlgCloseTradeTip::SetRunner([](CDlgCloseTradeTip&) -> INT_PTR { return IDOK; });
    ASSERT_TRUE(m_signon.Start());
    CAbsCenterManager& c = m_pHarness->Center();
    CSignonGateHelper* helper = c.GetSignonHelper();
    ASSERT_NE(helper, nullptr);
    auth::iSignonGate* gate = helper->GetInterface();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->Init(qtstr::FromUtf8(m_signon.BaseUrl()).GetString(), {}));
    ASSERT_TRUE(gate->Login(u"zhao.mingyue", u"终端口令-77", u"ORG9", u"", u"channel-3", u"1.0.0.1"));
    ASSERT_TRUE(tradetest::PumpUntil([&] { return c.GetLoginUserInfo() != nullptr; }));
    m_pDoc->m_pSignonHelper = helper;

    // as qterm-servers runs it, but knowing its users: the panel must send the session code
    m_trade.SetAnyAccount(false);
    if (bOnTheMarket) {
      ASSERT_TRUE(m_quotes.Start());
      m_trade.SetQuoteMarket(&m_quotes.Market());
    }
    ASSERT_TRUE(m_trade.Start());
    qinstall::T_Servers servers;
    servers.trade = "127.0.0.1:" + std::to_string(m_trade.Port());
    ASSERT_EQ(qinstall::WriteServerFiles(InstallDir(), servers), "");
    ASSERT_TRUE(bOnTheMarket ? CreateLoggedInFrame(m_quotes) : CreateFrame());
  }
  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    qtest::PumpMessages(50);
    m_trade.Stop();
    CDlgTip::SetRunner(nullptr);
    CDlgCloseTradeTip::SetRunner(nullptr);
    MainFrameTest::TearDown();
  }
  void Command(UINT id) {
    m_pFrame->SendMessage(WM_COMMAND, id, 0);
    Pump(50);
  }
  // Ctrl+F12 pressed in the view, as the frame's key filter sees it: whether it took the key.
  BOOL CtrlF12(CTestView* pView) {
    BYTE saved[256] = {};
    GetKeyboardState(saved);
    BYTE state[256] = {0};
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    MSG m{};
    m.hwnd = pView->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = VK_F12;
    const BOOL taken = m_pFrame->PreTranslateMessage(&m);
    SetKeyboardState(saved);
    Pump(50);
    return taken;
  }

  // F12 pressed in a window, as the frame's key filter sees it: whether it took the key.
  BOOL F12(HWND hWnd) {
    MSG m{};
    m.hwnd = hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = VK_F12;
    const BOOL taken = m_pFrame->PreTranslateMessage(&m);
    Pump(50);
    m_pFrame->RecalcLayout();  // a bar hidden is laid out later
    Pump(30);
    return taken;
  }

  peers::HttpServicePeer m_signon;
  peers::QuoteServer m_quotes;  // (outlives the trade server, which reads its market)
  peers::TradeServer m_trade;
};

TEST_F(TradePanelFrame, TheSimulatedPanelLogsInAsTheSignedOnUserFromItsCommand) {
  CAbsCenterManager& c = m_pHarness->Center();
  const CString user = c.GetUserName();
  ASSERT_FALSE(user.IsEmpty());
  auth::iServiceDispose* service = c.GetServiceDispose();
  ASSERT_NE(service, nullptr);
  const std::string code = service->GetSessionCodeUtf8();
  ASSERT_FALSE(code.empty());
  // the server knows the user by the session code only: the terminal's
  // password would be refused
  m_trade.Users().AddUser(user, qtstr::FromUtf8(code));

  ASSERT_EQ(m_pFrame->GetTradeContainer(1), nullptr);
  Command(kCmdSimTradePanel);
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(1);
  ASSERT_NE(panel, nullptr);
  CMyContainerBar* bar = m_pFrame->GetContainerBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(panel->GetParent(), bar);
  EXPECT_EQ(bar->GetCurWin(), panel);
  EXPECT_TRUE(bar->IsWindowVisible());
  ASSERT_TRUE(tradetest::PumpUntil([&] { return panel->GetLoginState() == kTradeLoggedIn; }));
  EXPECT_EQ(panel->GetLoginParam().loginName, user);
  EXPECT_TRUE(panel->GetLoginParam().password.IsEmpty());
  EXPECT_TRUE(panel->GetLoginPage()->GetLoginParam().password.IsEmpty());
  EXPECT_TRUE(panel->GetBidContainer()->IsWindowVisible());
  EXPECT_FALSE(panel->GetLoginPage()->IsWindowVisible());
  // the command posted after the load shows the panel again, it does not hide it
  Pump(50);
  EXPECT_TRUE(bar->IsWindowVisible());
  Command(kCmdSimTradePanel);
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_EQ(m_pFrame->GetTradeContainer(1), panel);  // made once

  // the home page's strip shows the account's figures
  CSimulationHomePage& home = panel->GetBidContainer()->GetHomePage();
  ASSERT_TRUE(::IsWindow(home.m_hWnd));
  EXPECT_TRUE(home.Text(1567).IsWindowVisible());
  CString equity;
  home.Text(1568).GetWindowText(equity);
  EXPECT_FALSE(equity.IsEmpty());
  CRect label;
  home.Text(1567).GetWindowRect(&label);
  home.ScreenToClient(&label);
  CRect strip;
  home.GetClientRect(&strip);
  EXPECT_GT(label.Width(), 0);
  EXPECT_TRUE(strip.PtInRect(label.CenterPoint())) << label.left << "," << label.top;
  m_pFrame->RecalcLayout();
  m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(50);
  const std::filesystem::path png = InstallDir() / "trade_panel_simulated.png";
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, png.u16string().c_str()));
  if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

// From the trade menu's command to the order pages: the simulated log-in,
// then the navigation tree and the query tabs lead to the query page's views,
// which show an order placed on the loopback trade server.
TEST_F(TradePanelFrame, TheOrderPagesAreReachedFromTheSimulatedPanelsTree) {
  CAbsCenterManager& c = m_pHarness->Center();
  const CString user = c.GetUserName();
  m_trade.Users().AddUser(user, qtstr::FromUtf8(c.GetServiceDispose()->GetSessionCodeUtf8()));
  Command(kCmdSimTradePanel);
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(tradetest::PumpUntil([&] { return panel->GetLoginState() == kTradeLoggedIn; }));
  CDlgTradeBidContainer* bids = panel->GetBidContainer();
  CDlgTradeQuery& query = bids->GetQueryPage();
  ASSERT_TRUE(query.IsWindowVisible());
  EXPECT_EQ(query.GetCurrentPage(), kQueryPageHome);
  EXPECT_EQ(query.GetLoginState(), kTradeLoggedIn);
  ASSERT_NE(bids->GetTree(), nullptr);
  EXPECT_EQ(bids->GetTree()->GetCount(), 10u);

  // an order through the query page, filled by the peer
  T_TradeOpenOrderRequest o;
  o.account = panel->GetLoginParam().account;
  o.sessionText1 = panel->GetLoginParam().sessionText1;
  o.sessionText2 = panel->GetLoginParam().sessionText2;
  o.commodityCode = u"AGX";
  o.orderCode = u"B";
  o.lots = 2;
  o.kindText1 = u"0";
  o.kindText2 = u"0";
  o.limitFlag = u"0";
  CString error;
  ASSERT_GT(query.SubmitOrder(&o, &error), 0);
  ASSERT_TRUE(tradetest::PumpUntil([&] { return m_trade.Simulator().PositionDetails(user).size() == 1; }));

  // a real click on "账户信息" in the tree shows the account view, without tabs
  m_pFrame->RecalcLayout();
  Pump(30);
  CBeautifulTree& tree = *bids->GetTree();
  auto clickItem = [&](int data) {
    HTREEITEM found = nullptr;
    for (HTREEITEM i = tree.GetFirstVisibleItem(); i && !found; i = tree.GetNextVisibleItem(i))
      if (static_cast<int>(tree.GetItemData(i)) == data) found = i;
    std::string seen;
    for (HTREEITEM i = tree.GetFirstVisibleItem(); i; i = tree.GetNextVisibleItem(i))
      seen += std::to_string(tree.GetItemData(i)) + " ";
    ASSERT_NE(found, nullptr) << data << " among " << seen;
    CRect r;
    tree.GetItemRect(found, &r, FALSE);
    CPoint p = r.CenterPoint();
    tree.ClientToScreen(&p);
    QtInjectMouse(m_pFrame->m_hWnd, WM_MOUSEMOVE, p);
    QtInjectMouse(m_pFrame->m_hWnd, WM_LBUTTONDOWN, p);
    QtInjectMouse(m_pFrame->m_hWnd, WM_LBUTTONUP, p);
    Pump(30);
  };
  clickItem(8);
  EXPECT_EQ(query.GetCurrentPage(), kQueryPageAccount);
  EXPECT_EQ(bids->GetPageMode(), kBidModeNone);
  EXPECT_FALSE(bids->GetTabs().IsWindowVisible());
  // "查询" only expands or collapses; its child "查持仓单" brings the four query tabs
  HTREEITEM node = nullptr;
  for (HTREEITEM i = tree.GetRootItem(); i && !node; i = tree.GetNextSiblingItem(i))
    if (tree.GetItemData(i) == 3) node = i;
  ASSERT_NE(node, nullptr);
  const bool expanded = (tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  clickItem(3);
  EXPECT_EQ(query.GetCurrentPage(), kQueryPageAccount);
  EXPECT_NE((tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, expanded);
  tree.Expand(node, TVE_EXPAND);
  Pump(30);
  clickItem(4);
  EXPECT_EQ(query.GetCurrentPage(), kQueryPageDetail);
  EXPECT_EQ(bids->GetPageMode(), kBidModeQuery);
  ASSERT_TRUE(bids->GetTabs().IsWindowVisible());
  EXPECT_EQ(bids->GetTabs().GetCount(), 4);
  EXPECT_EQ(bids->GetTabs().GetCurtab(), 0);
  ASSERT_TRUE(tradetest::PumpUntil([&] { return query.GetGrid(IDC_GRID_DETAIL).GetRowCount() == 2; }));
  EXPECT_EQ(query.GetGrid(IDC_GRID_DETAIL).GetItemText(1, 1), u"Argent Fenwick");
  // the third tab: the limit orders, without the operation column
  bids->GetTabs().SetCurtab(2);
  EXPECT_EQ(query.GetCurrentPage(), kQueryPageLimits);
  // "撤单": the limit orders with their operation column and the hint
  bids->OnTreeItem(2);
  EXPECT_EQ(query.GetCurrentPage(), kQueryPageLimitsOp);
  EXPECT_EQ(bids->GetPageMode(), kBidModeNone);
  // a real right click on the position's row: its menu's "指价平仓单" sends the
  // close request to the container by position id
  bids->OnTreeItem(4);
  CGridCtrlNormal& details = query.GetGrid(IDC_GRID_DETAIL);
  details.SetSelectedRange(1, 0, 1, details.GetColumnCount() - 1);
  ASSERT_NE(query.GetSelectedPositionDetail(), nullptr);
  m_pFrame->RecalcLayout();
  Pump(30);
  int menus = 0;
  CDlgTradeQuery::SetMenuRunner([&](CMenu& menu, CPoint) -> UINT {
    ++menus;
    return ::GetMenuItemID(menu.m_hMenu, 1) == 10 ? 10 : 0;
  });
  CRect cell;
  ASSERT_TRUE(details.GetCellRect(1, 1, &cell));
  CPoint onRow = cell.CenterPoint();
  details.ClientToScreen(&onRow);
  QtInjectMouse(m_pFrame->m_hWnd, WM_MOUSEMOVE, onRow);
  QtInjectMouse(m_pFrame->m_hWnd, WM_RBUTTONDOWN, onRow);
  QtInjectMouse(m_pFrame->m_hWnd, WM_RBUTTONUP, onRow);
  Pump(30);
  CDlgTradeQuery::SetMenuRunner(nullptr);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(bids->GetCloseRequestId(), m_trade.Simulator().PositionDetails(user)[0].positionId);
  EXPECT_EQ(bids->GetCloseRequestMode(), 1);
  // it shows the close page on its limit tab with a copy of that position
  CDlgTradeClose& close = bids->GetClosePage();
  EXPECT_EQ(bids->GetPageMode(), kBidModeClose);
  EXPECT_TRUE(close.IsWindowVisible());
  EXPECT_EQ(bids->GetTabs().GetCurtab(), 1);
  EXPECT_EQ(close.GetCloseMode(), 1);
  ASSERT_TRUE(close.GetHoldOrder().has_value());
  EXPECT_EQ(close.GetHoldOrder()->positionId, bids->GetCloseRequestId());

  // "建仓" by a real click: the open page; its big buy button by a real click
  clickItem(0);
  EXPECT_EQ(bids->GetPageMode(), kBidModeOpen);
  CDlgTradeOpen& open = bids->GetOpenPage();
  ASSERT_TRUE(open.IsWindowVisible());
  EXPECT_FALSE(close.IsWindowVisible());
  ASSERT_TRUE(tradetest::PumpUntil([&] { return open.GetControlText(IDC_OPEN_BUY) != u"-"; }));
  CNCButton* buy = open.GetButton(IDC_OPEN_BUY);
  ASSERT_NE(buy, nullptr);
  CPoint at = buy->GetRect().CenterPoint();
  open.ClientToScreen(&at);
  QtInjectMouse(m_pFrame->m_hWnd, WM_MOUSEMOVE, at);
  QtInjectMouse(m_pFrame->m_hWnd, WM_LBUTTONDOWN, at);
  QtInjectMouse(m_pFrame->m_hWnd, WM_LBUTTONUP, at);
  ASSERT_TRUE(tradetest::PumpUntil([&] { return m_trade.Simulator().PositionDetails(user).size() == 2; }));

  m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(50);
  const std::filesystem::path png = InstallDir() / "trade_order_pages.png";
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, png.u16string().c_str()));
  if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(TradePanelFrame, TogglePanelSizeTwiceGivesTheBarItsSizeBack) {
  Command(kCmdRealTradePanel);
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(0);
  ASSERT_NE(panel, nullptr);
  CMyContainerBar* bar = m_pFrame->GetContainerBar();
  m_pFrame->RecalcLayout();
  Pump(30);
  const CSize before = bar->GetCurrentSize();
  ASSERT_GT(before.cy, 35);
  panel->TogglePanelSize();
  m_pFrame->RecalcLayout();
  Pump(30);
  EXPECT_EQ(panel->IsPanelExpanded(), 0);
  CRect strip;
  bar->GetWindowRect(&strip);
  EXPECT_EQ(strip.Height(), 35);
  panel->TogglePanelSize();
  m_pFrame->RecalcLayout();
  Pump(30);
  EXPECT_EQ(panel->IsPanelExpanded(), 1);
  EXPECT_EQ(bar->GetCurrentSize(), before);
}

// F12 closes a shown panel also once it is logged in (its own command, posted after the load,
// shows it again and so never hid it: the strip stayed open), pressed on the frame or in the panel.
TEST_F(TradePanelFrame, FTwelveClosesALoggedInPanel) {
  CAbsCenterManager& c = m_pHarness->Center();
  m_trade.Users().AddUser(c.GetUserName(), qtstr::FromUtf8(c.GetServiceDispose()->GetSessionCodeUtf8()));
  Command(kCmdSimTradePanel);
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(tradetest::PumpUntil([&] { return panel->GetLoginState() == kTradeLoggedIn; }));
  Pump(50);
  CMyContainerBar* bar = m_pFrame->GetContainerBar();
  ASSERT_TRUE(bar->IsWindowVisible());
  for (HWND where : {m_pFrame->m_hWnd, panel->GetBidContainer()->m_hWnd}) {
    SCOPED_TRACE(where == m_pFrame->m_hWnd ? "on the frame" : "in the panel");
    ASSERT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(F12(where));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(panel->GetLoginState(), kTradeLoggedIn) << "hidden, still logged in";
    Command(kCmdSimTradePanel);
  }
  // with no panel shown the key goes on to the hot-key table's road
  ASSERT_TRUE(F12(m_pFrame->m_hWnd));
  ASSERT_FALSE(bar->IsWindowVisible());
  EXPECT_FALSE(m_pFrame->HideShownTradePanel());
}

TEST_F(TradePanelFrame, TheRealCommandShowsTheLoginPageAndHidesItAgain) {
  Command(kCmdRealTradePanel);
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(0);
  ASSERT_NE(panel, nullptr);
  CMyContainerBar* bar = m_pFrame->GetContainerBar();
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_TRUE(panel->GetLoginPage()->IsWindowVisible());
  EXPECT_EQ(panel->GetLoginPage()->GetTitle(), u"实盘交易");
  EXPECT_EQ(panel->GetLoginState(), kTradeIdle);  // a real log-in waits for the user
  // shown, not logged in: the command hides it
  Command(kCmdRealTradePanel);
  m_pFrame->RecalcLayout();
  Pump(30);
  EXPECT_FALSE(bar->IsWindowVisible());
  // the two modes have their own panels
  Command(kCmdSimTradePanel);
  EXPECT_NE(m_pFrame->GetTradeContainer(1), nullptr);
  EXPECT_NE(m_pFrame->GetTradeContainer(1), panel);
  EXPECT_EQ(bar->GetCurWin(), m_pFrame->GetTradeContainer(1));
}

// Ctrl+F12 on the frame: the quick order "闪电交易" of the logged-in panel for
// the active view's merch; without a logged-in panel, the panel's log-in first.
TEST_F(TradePanelFrame, CtrlF12OpensTheQuickOrderForTheActiveViewsMerch) {
  CAbsCenterManager& c = m_pHarness->Center();
  m_trade.Users().AddUser(c.GetUserName(), qtstr::FromUtf8(c.GetServiceDispose()->GetSessionCodeUtf8()));
  CMPIChildFrame* page = OpenPage();
  ASSERT_NE(page, nullptr);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(view, nullptr);
  Pump(30);
  ASSERT_EQ(m_pFrame->GetActiveIoView(), view);

  // no panel yet: the simulated one comes up for its log-in, no order window
  ASSERT_TRUE(CtrlF12(view));
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(m_pFrame->GetTradeContainer(0), nullptr);
  EXPECT_EQ(m_pFrame->GetContainerBar()->GetCurWin(), panel);
  EXPECT_TRUE(m_pFrame->GetContainerBar()->IsWindowVisible());
  ASSERT_TRUE(tradetest::PumpUntil([&] { return panel->GetLoginState() == kTradeLoggedIn; }));
  CDlgTradeBidContainer* bids = panel->GetBidContainer();
  EXPECT_FALSE(bids->IsQuickOrderVisible());
  ASSERT_TRUE(tradetest::PumpUntil([&] { return !panel->GetQuotes()->empty(); }));

  // a view without a merch: the panel's first commodity, priced from its quote and spreads
  CDlgQuickOrder& quick = bids->GetQuickOrder();
  ASSERT_TRUE(CtrlF12(view));
  ASSERT_TRUE(bids->IsQuickOrderVisible());
  EXPECT_EQ(quick.GetTradeCode(), u"AGX");
  EXPECT_EQ(quick.GetControlText(IDC_QUICK_NAME), u"Argent Fenwick");
  EXPECT_TRUE(quick.IsButtonEnabled(IDC_QUICK_BUY));
  EXPECT_EQ(quick.GetButton(IDC_QUICK_BUY)->GetSubCaption(), u"5.22");
  EXPECT_EQ(quick.GetButton(IDC_QUICK_SELL)->GetSubCaption(), u"5.18");
  // pressed again it stays open: the key opens, the window's own button closes
  ASSERT_TRUE(CtrlF12(view));
  EXPECT_TRUE(bids->IsQuickOrderVisible());

  // a merch the trade server does not list: said in the window, nothing to buy or sell,
  // no price left from the commodity before
  calchubtest::T_LooseMerch stock;
  stock.merch.m_StrMerchCode = stock.merch.m_StrTradeCode = u"600968";
  view->m_pMerchXml = &stock.merch;
  ASSERT_TRUE(CtrlF12(view));
  EXPECT_TRUE(bids->IsQuickOrderVisible());
  EXPECT_TRUE(quick.GetTradeCode().IsEmpty());
  EXPECT_EQ(quick.GetControlText(IDC_QUICK_NAME), u"不可交易");
  EXPECT_FALSE(quick.IsButtonEnabled(IDC_QUICK_BUY));
  EXPECT_FALSE(quick.IsButtonEnabled(IDC_QUICK_SELL));
  EXPECT_EQ(quick.GetButton(IDC_QUICK_BUY)->GetSubCaption(), u"0.0");
  EXPECT_EQ(quick.GetButton(IDC_QUICK_SELL)->GetSubCaption(), u"0.0");
  view->m_pMerchXml = nullptr;
}

class TradePanelOnTheMarket : public TradePanelFrame {
 protected:
  void SetUp() override { SetUpFrame(true); }
};

// The quick order showed 不可交易 on every chart: the trade server listed only
// commodities the quote market does not have. Now a share on a K-line is
// quick-ordered under its own name at the market's prices, and a buy fills at
// the market's ask.
TEST_F(TradePanelOnTheMarket, CtrlF12QuickOrdersTheShareOnTheChartAtTheMarketsPrices) {
  CAbsCenterManager& c = m_pHarness->Center();
  m_trade.Users().AddUser(c.GetUserName(), qtstr::FromUtf8(c.GetServiceDispose()->GetSessionCodeUtf8()));
  CMerch* share = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(u"600007", peers::TradeServer::kShareMarket, share) && share);
  const peers::SimMerch* truth = m_quotes.Market().Find(peers::TradeServer::kShareMarket, "600007");
  ASSERT_NE(truth, nullptr);
  CMPIChildFrame* page = OpenPage();
  ASSERT_NE(page, nullptr);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(view, nullptr);
  view->m_pMerchXml = share;
  Pump(30);
  ASSERT_EQ(m_pFrame->GetActiveIoView(), view);
  ASSERT_TRUE(CtrlF12(view));  // the panel comes up for its log-in
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(tradetest::PumpUntil([&] { return panel->GetLoginState() == kTradeLoggedIn; }));
  auto quoted = [&] {
    for (const T_TradeQuote& q : *panel->GetQuotes())
      if (q.commodityCode == u"600007") return true;
    return false;
  };
  ASSERT_TRUE(tradetest::PumpUntil(quoted));

  CDlgTradeBidContainer* bids = panel->GetBidContainer();
  CDlgQuickOrder& quick = bids->GetQuickOrder();
  ASSERT_TRUE(CtrlF12(view));
  ASSERT_TRUE(bids->IsQuickOrderVisible());
  EXPECT_EQ(quick.GetTradeCode(), u"600007");
  EXPECT_EQ(quick.GetControlText(IDC_QUICK_NAME), qtstr::FromUtf8(truth->shortName));
  ASSERT_TRUE(quick.IsButtonEnabled(IDC_QUICK_BUY));
  EXPECT_TRUE(quick.IsButtonEnabled(IDC_QUICK_SELL));
  // the market stands still in the test: its quote now is the one the trade server priced
  const peers::SimQuote q = m_quotes.Market().Quote(truth->index);
  ASSERT_GT(q.ask[0].price, 0);
  ASSERT_GT(q.bid[0].price, 0);
  CString ask, bid;
  ask.Format(u"%.2f", q.ask[0].price);
  bid.Format(u"%.2f", q.bid[0].price);
  EXPECT_EQ(quick.GetButton(IDC_QUICK_BUY)->GetSubCaption(), ask);
  EXPECT_EQ(quick.GetButton(IDC_QUICK_SELL)->GetSubCaption(), bid);

  // bought as shown, in the account the panel logged in to
  quick.ClickButton(IDC_QUICK_BUY);
  const CString account = c.GetUserName();
  auto held = [&] {
    for (const T_TradePositionDetail& d : m_trade.Simulator().PositionDetails(account))
      if (d.commodityCode == u"600007") return true;
    return false;
  };
  ASSERT_TRUE(tradetest::PumpUntil(held));
  for (const T_TradePositionDetail& d : m_trade.Simulator().PositionDetails(account))
    if (d.commodityCode == u"600007") {
      EXPECT_EQ(d.direction, u"B");
      CString open;
      open.Format(u"%.2f", d.openPrice);
      EXPECT_EQ(open, ask);
    }
  view->m_pMerchXml = nullptr;
}

}  // namespace

namespace {

// The item with the id anywhere under the menu; its text.
bool FindMenuItem(HMENU menu, UINT id, CString& StrText) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      if (FindMenuItem(sub, id, StrText)) return true;
    } else if (::GetMenuItemID(menu, i) == id) {
      char16_t buf[64] = {};
      ::GetMenuStringW(menu, i, buf, 63, MF_BYPOSITION);
      StrText = buf;
      return true;
    }
  }
  return false;
}

TEST_F(TradePanelFrame, TheTradeMenuCarriesBothPanelsAndTheProxyIsTheSignedOnUsers) {
  HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
  ASSERT_NE(menu, nullptr);
  CString real, simulated;
  EXPECT_TRUE(FindMenuItem(menu, kCmdRealTradePanel, real));
  EXPECT_TRUE(FindMenuItem(menu, kCmdSimTradePanel, simulated));
  EXPECT_EQ(real, u"实盘交易");
  EXPECT_EQ(simulated, u"模拟交易");
  ::DestroyMenu(menu);

  // the network settings edit the signed-on user's proxy file: the log-in reads
  // that one, whatever account is typed
  const CString user = m_pHarness->Center().GetUserName();
  T_ProxySetting proxy;
  proxy.m_iKind = 1;
  proxy.m_StrAddress = u"proxy.lanmu.test";
  proxy.m_iPort = 8080;
  ASSERT_TRUE(SaveProxyFile(user, 1, proxy, 0));
  Command(kCmdRealTradePanel);
  CTradeContainerWnd* panel = m_pFrame->GetTradeContainer(0);
  ASSERT_NE(panel, nullptr);
  CDlgTradeLogin* page = panel->GetLoginPage();
  page->SetAccountText(u"../../etc");
  page->ReadProxySettings();
  EXPECT_EQ(page->GetLoginParam().proxy.m_iProxyType, 1);
  EXPECT_EQ(page->GetLoginParam().proxy.m_StrProxyHost, u"proxy.lanmu.test");
  EXPECT_EQ(page->GetLoginParam().proxy.m_iProxyPort, 8080);
  // a disabled proxy clears the fields
  ASSERT_TRUE(SaveProxyFile(user, 0, proxy, 0));
  page->ReadProxySettings();
  EXPECT_EQ(page->GetLoginParam().proxy.m_iProxyType, 0);
  EXPECT_TRUE(page->GetLoginParam().proxy.m_StrProxyHost.IsEmpty());
}

}  // namespace
