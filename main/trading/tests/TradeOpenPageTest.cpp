// The open-position page inside the real order container, logged in on the
// loopback trade server: market and limit orders from its buttons, the
// confirmation, the options and the pictures of both kinds.
#include <filesystem>

#include "DlgTradeOpen.h"
#include "EtcXmlConfig.h"
#include "GoldenImage.h"
#include "TextCoding.h"
#include "TradingTestSupport.h"
#include "WindowPaint.h"

using namespace tradetest;

namespace {

class TradeOpenPage : public PanelOnThePeerTest {
 protected:
  void SetUp() override {
    PanelOnThePeerTest::SetUp();
    StartAs(u"建仓测试员", {u"point", u"check"});
  }
  // Logged in, the open page shown from the tree with the quotes on it.
  CDlgTradeOpen& OpenPage() {
    CTradeContainerWnd& c = Make(kTradeModeSimulated);
    EXPECT_TRUE(LogIn(c));
    CDlgTradeBidContainer& bid = *c.GetBidContainer();
    bid.OnTreeItem(0);
    CDlgTradeOpen& open = bid.GetOpenPage();
    EXPECT_TRUE(PumpUntil([&] { return open.IsCommodityListLoaded(); }));
    EXPECT_TRUE(QuotesArrive());
    return open;
  }
  void SavePicture(const char* name) {
    m_parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    const std::filesystem::path png = InstallDir() / name;
    ASSERT_TRUE(QtSaveWindowImage(m_parent.m_hWnd, png.u16string().c_str()));
    if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // The page alone against its reference: its layout is fixed in pixels.
  void CheckPage(CDlgTradeOpen& open, const char* name) {
    const std::filesystem::path png = InstallDir() / (std::string(name) + ".png");
    ASSERT_TRUE(QtSaveWindowImage(open.m_hWnd, png.u16string().c_str()));
    EXPECT_TRUE(qtest::MatchesGolden(png, std::string("term_trading/") + name));
  }
  static CString Option(const char16_t* key) {
    CString v;
    CEtcXmlConfig::Instance().ReadEtcConfig(u"TradeOpen", key, u"", v);
    return v;
  }
};

TEST_F(TradeOpenPage, AMarketOrderFromTheBigButtonsAfterTheQuestionAndTheOptionsSavedOnItsAnswer) {
  CDlgTradeOpen& open = OpenPage();
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  EXPECT_EQ(bid.GetPageMode(), kBidModeOpen);
  EXPECT_EQ(bid.GetTabs().GetCurtab(), 0);
  EXPECT_EQ(open.GetOrderKind(), 0);
  // the first commodity, priced at its tick's decimals from the server's quote
  ASSERT_TRUE(PumpUntil([&] { return open.GetControlText(IDC_OPEN_BUY) == u"5.21"; }));
  EXPECT_EQ(open.GetControlText(IDC_OPEN_SELL), u"5.19");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_LOTS), u"1");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_SPREAD), u"50");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_MARKET_MARGIN), u"建仓保证金比例10%，所需占用保证金521.00元");
  // the open page and the query page share the column
  CRect pageRect, queryRect;
  open.GetWindowRect(&pageRect);
  Query().GetWindowRect(&queryRect);
  EXPECT_EQ(pageRect.Width(), 340);
  EXPECT_EQ(queryRect.left, pageRect.right + 18);
  SavePicture("trade_open_market.png");
  CheckPage(open, "trade-open-market");

  // the question declined: nothing goes out
  TipAnswer() = IDCANCEL;
  open.ClickButton(IDC_OPEN_BUY);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_TRUE(
      Tips()[0].Find(u"订单信息|商品: Argent Fenwick \r\n商品价格: 5.21 \r\n商品数量: 1 \r\n买卖方式: 建仓买入") == 0)
      << _UnicodeToUtf8(Tips()[0].GetString());
  qtest::PumpMessages(100);
  EXPECT_TRUE(Sim().PositionDetails(kAccount).empty());
  // no question once the box is off; the box alone saves nothing
  TipAnswer() = IDOK;
  open.ClickButton(IDC_OPEN_CONFIRM_BOX);
  EXPECT_FALSE(open.IsBoxChecked(IDC_OPEN_CONFIRM_BOX));
  EXPECT_TRUE(Option(u"check").IsEmpty());
  open.SetControlText(IDC_OPEN_LOTS, u"2");
  open.ClickButton(IDC_OPEN_SELL);
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount).size() == 1; }));
  const T_TradePositionDetail held = Sim().PositionDetails(kAccount)[0];
  EXPECT_EQ(held.direction, u"S");
  EXPECT_EQ(held.quantity, 2);
  // the answer is told and the options are saved
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 2; }));
  EXPECT_EQ(Tips()[1].Left(3), u"提示|");
  EXPECT_EQ(Option(u"check"), u"0");
  EXPECT_EQ(Option(u"point"), u"1");
  // Enter in a field places nothing
  MSG msg{open.GetDlgItem(IDC_OPEN_LOTS)->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(open.PreTranslateMessage(&msg));
}

TEST_F(TradeOpenPage, TheLimitKindFollowsTheDirectionRefusesAPriceBetweenTheSidesAndSendsItsCode) {
  CDlgTradeOpen& open = OpenPage();
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  bid.GetTabs().SetCurtab(1, true);
  bid.OnTabChange();
  ASSERT_EQ(open.GetOrderKind(), 1);
  // limit prices: the quote moved by the commodity's offsets of 5 ticks
  ASSERT_TRUE(PumpUntil([&] { return open.GetControlText(IDC_OPEN_BUY_TOGGLE) == u"买 5.26"; }));
  EXPECT_EQ(open.GetControlText(IDC_OPEN_SELL_TOGGLE), u"卖 5.14");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_PRICE), u"5.26");
  // the commodity's reversed stop rule: a buy's stop-loss lies above its bound
  EXPECT_EQ(open.GetControlText(IDC_OPEN_STOP_SIGN), u">");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_STOP_BOUND), u"5.42");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_PROFIT_BOUND), u"5.16");
  // an unknown code changes nothing; a known one with the sell side clicks the sell toggle
  open.SelectCommodity(u"无此商品", false);
  qtest::PumpMessages(50);
  EXPECT_EQ(open.GetDirection(), 1);
  open.SelectCommodity(u"AGX", false);
  ASSERT_TRUE(PumpUntil([&] { return open.GetDirection() == 2; }));
  EXPECT_EQ(open.GetControlText(IDC_OPEN_PRICE), u"5.14");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_STOP_SIGN), u"<");
  EXPECT_EQ(open.GetControlText(IDC_OPEN_PROFIT_SIGN), u">");
  SavePicture("trade_open_limit.png");
  CheckPage(open, "trade-open-limit");

  open.ClickButton(IDC_OPEN_CONFIRM_BOX);  // no question
  open.SetControlText(IDC_OPEN_PRICE, u"5.20");
  open.ClickButton(IDC_OPEN_LIMIT_ORDER);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(Tips()[0], u"提示|价格不符合条件！");
  qtest::PumpMessages(50);
  EXPECT_TRUE(Sim().LimitOrders(kAccount).empty());
  // a sell at the buy price or above is the code "F"
  open.SetControlText(IDC_OPEN_PRICE, u"5.26");
  open.ClickButton(IDC_OPEN_LIMIT_ORDER);
  ASSERT_TRUE(PumpUntil([&] { return Sim().LimitOrders(kAccount).size() == 1; }));
  EXPECT_EQ(Sim().LimitOrders(kAccount)[0].direction, u"F");
  EXPECT_DOUBLE_EQ(Sim().LimitOrders(kAccount)[0].orderPrice, 5.26);
}

TEST_F(TradeOpenPage, TheQuerySelectionChoosesTheOpenPagesCommodity) {
  CDlgTradeOpen& open = OpenPage();
  CString error;
  T_TradeOpenOrderRequest copper = Order(u"CUX", u"B", 1);
  ASSERT_GT(Query().SubmitOrder(&copper, &error), 0);
  ASSERT_TRUE(DetailsBecome(1));
  CGridCtrlNormal& g = Query().GetGrid(IDC_GRID_DETAIL);
  ASSERT_TRUE(PumpUntil([&] { return g.GetRowCount() == 2; }));
  g.SetSelectedRange(1, 0, 1, g.GetColumnCount() - 1);
  m_pContainer->GetBidContainer()->SendMessage(kMsgTradeSelectChanged, 0, 0);
  EXPECT_EQ(open.GetCommodityList().GetCurSel(), 1);
  ASSERT_TRUE(PumpUntil([&] { return open.GetControlText(IDC_OPEN_BUY) == u"61210"; }));
}

TEST_F(TradeOpenPage, CollapsingHidesTheRefreshButtonAndTheTabsOfAPageModeOnly) {
  OpenPage();
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  struct Case {
    int view;  // 0: the open page with its tabs
    bool tabsWhenExpanded;
  } const cases[] = {{0, true}, {kQueryPageAccount, false}};
  for (const Case& c : cases) {
    if (c.view == 0)
      bid.OnTreeItem(0);
    else
      bid.ShowQueryView(c.view);
    bid.OnCollapse();
    EXPECT_FALSE(bid.IsPanelShown());
    EXPECT_FALSE(bid.GetButton(IDC_BID_REFRESH)->IsVisiable());
    EXPECT_FALSE(bid.GetTabs().IsWindowVisible()) << c.view;
    bid.OnCollapse();
    EXPECT_TRUE(bid.GetButton(IDC_BID_REFRESH)->IsVisiable());
    EXPECT_EQ(bid.GetTabs().IsWindowVisible() != FALSE, c.tabsWhenExpanded) << c.view;
  }
}

TEST_F(TradeOpenPage, NoQuoteRefusesTheBigButtonAndAHiddenPageIgnoresAnswers) {
  CDlgTradeOpen& open = OpenPage();
  open.ClickButton(IDC_OPEN_CONFIRM_BOX);  // no question
  SetQuote(u"AGX", 0, 0);
  ASSERT_TRUE(QuotesArrive());
  ASSERT_TRUE(PumpUntil([&] { return open.GetControlText(IDC_OPEN_BUY) == u"-"; }));
  open.ClickButton(IDC_OPEN_BUY);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(Tips()[0], u"提示|价格不符合条件！");
  qtest::PumpMessages(50);
  EXPECT_TRUE(Sim().PositionDetails(kAccount).empty());
  // an order answered while the page is hidden: no tip, no saved options
  m_pContainer->GetBidContainer()->ShowQueryView(kQueryPageAccount);
  ASSERT_FALSE(open.IsWindowVisible());
  SetQuote(u"AGX", 5.21, 5.19);
  CString error;
  T_TradeOpenOrderRequest silver = Order(u"AGX", u"B", 1);
  ASSERT_GT(Query().SubmitOrder(&silver, &error), 0);
  ASSERT_TRUE(DetailsBecome(1));
  qtest::PumpMessages(100);
  EXPECT_EQ(Tips().size(), 1u);
  EXPECT_TRUE(Option(u"check").IsEmpty());
}

TEST_F(TradeOpenPage, AnOrderAskedAboutAcrossAnOutageIsNotSentOnTheNextSessionAndANewOneIs) {
  CDlgTradeOpen& open = OpenPage();
  ASSERT_TRUE(PumpUntil([&] { return open.GetControlText(IDC_OPEN_BUY) == u"5.21"; }));
  const int firstSession = m_pContainer->GetLoginParam().sessionId;
  // the user reads the question while the server goes off the line, answers the
  // lost connection with 重新登录, logs in again and only then confirms the old box
  T_Outage outage;
  ConfirmAfterAnOutage(outage, [](const CDlgTip& tip) { return tip.WindowTitle() == u"订单信息"; });
  open.ClickButton(IDC_OPEN_BUY);
  ASSERT_TRUE(outage.loggedInAgain);
  EXPECT_NE(m_pContainer->GetLoginParam().sessionId, firstSession);
  EXPECT_TRUE(outage.endedWithSession);
  ASSERT_GE(Tips().size(), 2u);
  EXPECT_EQ(Tips()[1], u"close|与服务器连接断开");
  // nothing went out for the old question: no fill, no answer to tell
  const int handled = m_server.Handled();
  qtest::PumpMessages(300);
  EXPECT_TRUE(Sim().PositionDetails(kAccount).empty());
  EXPECT_EQ(Tips().size(), 2u);
  // the page goes on with the new session: a new order is asked about and filled
  open.ClickButton(IDC_OPEN_BUY);
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount).size() == 1; }));
  EXPECT_GT(m_server.Handled(), handled);
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 4; }));
  EXPECT_EQ(Tips()[3].Left(3), u"提示|");
}

// A field of the page as the user reaches it: the mouse and the keys through the surface.
void ClickField(CWnd& field, int times) {
  CRect r;
  field.GetWindowRect(&r);
  const POINT at{r.left + 6, r.CenterPoint().y};
  QtInjectMouse(field.m_hWnd, WM_MOUSEMOVE, at);
  for (int i = 0; i < times; ++i) {
    QtInjectMouse(field.m_hWnd, WM_LBUTTONDOWN, at);
    QtInjectMouse(field.m_hWnd, WM_LBUTTONUP, at);
  }
  qtest::PumpMessages(50);
}
void TypeKeys(CWnd& field, const std::u16string& keys) {
  for (char16_t c : keys) {
    const UINT vk = static_cast<UINT>(VkKeyScanW(c) & 0xFF);
    QtInjectKey(field.m_hWnd, vk, TRUE);
    QtInjectKey(field.m_hWnd, vk, FALSE);
    qtest::PumpMessages(20);
  }
}
void SelectAllByKeys(CWnd& field) {
  QtInjectKey(field.m_hWnd, VK_CONTROL, TRUE);
  QtInjectKey(field.m_hWnd, 'A', TRUE);
  QtInjectKey(field.m_hWnd, 'A', FALSE);
  QtInjectKey(field.m_hWnd, VK_CONTROL, FALSE);
  qtest::PumpMessages(20);
}

TEST_F(TradeOpenPage, SelectAllAndRetypingReplaceANumberFieldsText) {
  CDlgTradeOpen& open = OpenPage();
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  bid.GetTabs().SetCurtab(1, true);
  bid.OnTabChange();
  ASSERT_TRUE(PumpUntil([&] { return open.GetControlText(IDC_OPEN_PRICE) == u"5.26"; }));
  open.ClickButton(IDC_OPEN_STOP_BOX);
  struct {
    UINT field;
    bool tripleClick;
    const char16_t* typed;
  } const cases[] = {
      {IDC_OPEN_PRICE, false, u"5.00"}, {IDC_OPEN_PRICE, true, u"5.01"}, {IDC_OPEN_LOTS, false, u"3"},
      {IDC_OPEN_LOTS, true, u"2"},      {IDC_OPEN_STOP, false, u"5.50"}, {IDC_OPEN_STOP, true, u"5.60"},
  };
  for (const auto& k : cases) {
    CWnd* field = open.GetDlgItem(k.field);
    ASSERT_TRUE(field && field->IsWindowVisible()) << k.field;
    ClickField(*field, k.tripleClick ? 3 : 1);
    ASSERT_EQ(::GetFocus(), field->m_hWnd) << k.field;
    if (!k.tripleClick) SelectAllByKeys(*field);
    TypeKeys(*field, k.typed);
    EXPECT_EQ(open.GetControlText(k.field), k.typed)
        << k.field << (k.tripleClick ? " after a triple click" : " after Ctrl+A");
  }
  // the order's question shows the price as retyped
  TipAnswer() = IDCANCEL;
  open.ClickButton(IDC_OPEN_LIMIT_ORDER);
  ASSERT_FALSE(Tips().empty());
  EXPECT_NE(Tips().back().Find(u"商品价格: 5.01 \r\n商品数量: 2 "), -1) << _UnicodeToUtf8(Tips().back().GetString());
}

}  // namespace
