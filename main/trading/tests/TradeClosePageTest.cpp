// The close page inside the real order container, logged in on the loopback
// trade server: the position it shows, a market close with a reverse opening,
// a stop order, its checks and its pictures.
#include <filesystem>

#include "DlgTradeClose.h"
#include "EtcXmlConfig.h"
#include "GoldenImage.h"
#include "TextCoding.h"
#include "TradingTestSupport.h"
#include "WindowPaint.h"

using namespace tradetest;

namespace {

class TradeClosePage : public PanelOnThePeerTest {
 protected:
  void SetUp() override {
    PanelOnThePeerTest::SetUp();
    StartAs(u"平仓测试员", {u"point", u"check"});
  }
  // Logged in with a position of 3 lots bought, the close page shown from the tree.
  CDlgTradeClose& ClosePage() {
    CTradeContainerWnd& c = Make(kTradeModeSimulated);
    EXPECT_TRUE(LogIn(c));
    CString error;
    T_TradeOpenOrderRequest open = Order(u"AGX", u"B", 3);
    EXPECT_GT(Query().SubmitOrder(&open, &error), 0);
    EXPECT_TRUE(DetailsBecome(1));
    EXPECT_TRUE(QuotesArrive());
    c.GetBidContainer()->OnTreeItem(1);
    return c.GetBidContainer()->GetClosePage();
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
  static std::string Utf8(const CString& s) { return _UnicodeToUtf8(s.GetString()); }
};

TEST_F(TradeClosePage, WithoutAPositionNothingCanBeSubmittedAndTheSavedBoxesStartOn) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  c.GetBidContainer()->OnTreeItem(1);
  CDlgTradeClose& close = c.GetBidContainer()->GetClosePage();
  EXPECT_EQ(c.GetBidContainer()->GetPageMode(), kBidModeClose);
  EXPECT_FALSE(close.GetHoldOrder().has_value());
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_SUBMIT), u"平仓");
  EXPECT_FALSE(close.IsButtonEnabled(IDC_CLOSE_SUBMIT));
  EXPECT_FALSE(close.IsButtonEnabled(IDC_CLOSE_MAX));
  // no "TradeClose" settings: allow spread and confirm before order are on
  close.LoadSettings();
  EXPECT_TRUE(close.IsBoxChecked(IDC_CLOSE_SPREAD_BOX));
  EXPECT_TRUE(close.IsBoxChecked(IDC_CLOSE_CONFIRM_BOX));
  // Escape and Enter inside an edit do nothing
  for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
    MSG msg{close.GetDlgItem(IDC_CLOSE_LOTS)->m_hWnd, WM_KEYDOWN, key, 0};
    EXPECT_TRUE(close.PreTranslateMessage(&msg));
  }
  EXPECT_TRUE(::IsWindow(close.m_hWnd));
}

TEST_F(TradeClosePage, AMarketCloseWithAReverseOpeningOnThePeerAndOneAnswerTold) {
  CDlgTradeClose& close = ClosePage();
  ASSERT_TRUE(close.GetHoldOrder().has_value());
  const CString id = close.GetHoldOrder()->positionId;
  // a bought position closes by selling, at the bid without a spread in simulated trading
  EXPECT_EQ(close.GetCloseDirection(), 2);
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_DIRECTION), u"卖出");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_SUBMIT), u"平仓 5.19");
  EXPECT_DOUBLE_EQ(close.GetBuyToClose(), 5.21);
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_DETAIL), id + u" 卖出 Argent Fenwick");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_NAME), u"Argent Fenwick");
  // the whole position by default; the spin stays within [1, 3]
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_LOTS), u"3");
  close.Spin(IDC_CLOSE_LOTS_SPIN, true);
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_LOTS), u"3");
  for (int i = 0; i < 4; ++i) close.Spin(IDC_CLOSE_LOTS_SPIN, false);
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_LOTS), u"1");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_HINT), u"提示：可平仓数量最小1手、最大3手 ！");
  close.Spin(IDC_CLOSE_LOTS_SPIN, true);
  SavePicture("trade_close_market.png");

  // close 2, open 1 the other way; the question names both
  close.ClickButton(IDC_CLOSE_REVERSE_BOX);
  ASSERT_TRUE(close.IsBoxChecked(IDC_CLOSE_REVERSE_BOX));
  close.ClickButton(IDC_CLOSE_SUBMIT);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(Utf8(Tips()[0]),
            "订单信息|商品: Argent Fenwick \r\n商品价格:5.19 \r\n商品数量: 2 \r\n买卖方式: 平仓卖出 \r\n"
            "反手建仓数量: 1 \r\n\r\n确定下单吗?");
  ASSERT_TRUE(PumpUntil(
      [&] { return Sim().ClosedOrders(kAccount).size() == 1 && Sim().PositionDetails(kAccount).size() == 2; }));
  const auto held = Sim().PositionDetails(kAccount);
  EXPECT_EQ(held[0].quantity, 1);
  EXPECT_EQ(held[1].direction, u"S");
  EXPECT_EQ(held[1].quantity, 1);
  // of the two answers one is told
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 2; }));
  qtest::PumpMessages(150);
  EXPECT_EQ(Tips().size(), 2u);
  EXPECT_EQ(Tips()[1].Left(3), u"提示|");
  EXPECT_EQ(m_pContainer->GetBidContainer()->GetSilentOrders(), 0);
  // the answered position list gives the page its next position: the newest
  ASSERT_TRUE(DetailsBecome(2));
  // the page holds the position it had until the answered list reaches it
  ASSERT_TRUE(PumpUntil([&] {
    const auto hold = close.GetHoldOrder();
    return hold.has_value() && hold->direction == u"S";
  }));
  EXPECT_EQ(close.GetHoldOrder()->direction, u"S");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_DIRECTION), u"买入");
}

// The lists a reverse opening can be answered with, one at a time: first the
// closed remainder alone, then the remainder and the new position.
TEST_F(TradeClosePage, AListThatGrowsAfterThePageTookTheRemainderMovesItToTheNewest) {
  CDlgTradeClose& close = ClosePage();
  ASSERT_TRUE(close.GetHoldOrder().has_value());
  const CString id = close.GetHoldOrder()->positionId;
  close.SetControlText(IDC_CLOSE_LOTS, u"2");
  close.ClickButton(IDC_CLOSE_SUBMIT);
  ASSERT_TRUE(PumpUntil([&] { return Sim().ClosedOrders(kAccount).size() == 1; }));
  ASSERT_TRUE(DetailsBecome(1));
  ASSERT_TRUE(PumpUntil([&] {
    const auto hold = close.GetHoldOrder();
    return hold.has_value() && hold->positionId == id && hold->quantity == 1;
  }));
  CString error;
  T_TradeOpenOrderRequest reverse = Order(u"AGX", u"S", 1);
  ASSERT_GT(Query().SubmitOrder(&reverse, &error), 0);
  ASSERT_TRUE(DetailsBecome(2));
  ASSERT_TRUE(PumpUntil([&] {
    const auto hold = close.GetHoldOrder();
    return hold.has_value() && hold->direction == u"S";
  }));
  EXPECT_EQ(close.GetHoldOrder()->positionId, Sim().PositionDetails(kAccount)[1].positionId);
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_DIRECTION), u"买入");
}

TEST_F(TradeClosePage, AStopOrderOnTheLimitTabIsCheckedAgainstItsLimitsAndReachesThePeer) {
  CDlgTradeClose& close = ClosePage();
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  bid.GetTabs().SetCurtab(1, false);
  ASSERT_EQ(close.GetCloseMode(), 1);
  EXPECT_FALSE(close.GetDlgItem(IDC_CLOSE_LOTS)->IsWindowEnabled());
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_SUBMIT), u"下单");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_DIRECTION), u"卖 5.19");
  // the commodity's reversed rule: a bought position's stop-loss lies above S + 10 ticks
  EXPECT_TRUE(close.IsInverted());
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_STOP_LIMIT), u"5.29");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_PROFIT_LIMIT), u"5.01");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_STOP_SIGN), u">");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_PROFIT_SIGN), u"<");
  {  // the page alone against its reference: its layout is fixed in pixels
    const std::filesystem::path png = InstallDir() / "trade-close-limit.png";
    close.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    ASSERT_TRUE(QtSaveWindowImage(close.m_hWnd, png.u16string().c_str()));
    EXPECT_TRUE(qtest::MatchesGolden(png, "term_trading/trade-close-limit"));
  }
  // neither price on
  close.ClickButton(IDC_CLOSE_CONFIRM_BOX);
  ASSERT_FALSE(close.IsBoxChecked(IDC_CLOSE_CONFIRM_BOX));
  close.ClickButton(IDC_CLOSE_SUBMIT);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(Tips()[0], u"提示|请设置止盈止损条件！");
  // a stop-loss spin on an empty price starts from the limit beside it
  close.ClickButton(IDC_CLOSE_STOP_BOX);
  close.Spin(IDC_CLOSE_STOP_SPIN, false);
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_STOP), u"5.28");
  close.ClickButton(IDC_CLOSE_SUBMIT);
  ASSERT_EQ(Tips().size(), 2u);
  EXPECT_EQ(Tips()[1], u"提示|止损价格不符合条件！");
  SavePicture("trade_close_limit.png");
  close.SetControlText(IDC_CLOSE_STOP, u"5.4");
  close.ClickButton(IDC_CLOSE_SUBMIT);
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount)[0].stopLossPrice == 5.40; }));
  EXPECT_EQ(Sim().PositionDetails(kAccount)[0].takeProfitPrice, 0);
  // the stop order keeps the page's position; its answer is told
  EXPECT_TRUE(close.GetHoldOrder().has_value());
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 3; }));
  EXPECT_EQ(Tips()[2].Left(3), u"提示|");
  CString saved;
  CEtcXmlConfig::Instance().ReadEtcConfig(u"TradeClose", u"check", u"", saved);
  EXPECT_EQ(saved, u"0");
}

TEST_F(TradeClosePage, AWholeTickCommodityIsClosedAtItsOwnDecimals) {
  CTradeContainerWnd& c = Make(kTradeModeSimulated);
  ASSERT_TRUE(LogIn(c));
  CString error;
  T_TradeOpenOrderRequest copper = Order(u"CUX", u"S", 1);
  ASSERT_GT(Query().SubmitOrder(&copper, &error), 0);
  ASSERT_TRUE(DetailsBecome(1));
  ASSERT_TRUE(QuotesArrive());
  c.GetBidContainer()->OnTreeItem(1);
  CDlgTradeClose& close = c.GetBidContainer()->GetClosePage();
  ASSERT_TRUE(close.GetHoldOrder().has_value());
  // a sold position closes by buying at the ask; no decimals for a tick of 1
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_SUBMIT), u"平仓 61210");
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_STOP), u"0");
  TipAnswer() = IDCANCEL;
  close.ClickButton(IDC_CLOSE_SUBMIT);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_NE(Tips()[0].Find(u"商品价格: 61210 \r\n"), -1) << Utf8(Tips()[0]);
  qtest::PumpMessages(50);
  EXPECT_TRUE(Sim().ClosedOrders(kAccount).empty());
}

TEST_F(TradeClosePage, TheCloseRequestNamesItsPositionAndTheTreeTakesTheSelection) {
  CDlgTradeClose& close = ClosePage();  // one silver position
  CString error;
  T_TradeOpenOrderRequest copper = Order(u"CUX", u"S", 1);
  ASSERT_GT(Query().SubmitOrder(&copper, &error), 0);
  ASSERT_TRUE(DetailsBecome(2));
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  CGridCtrlNormal& g = Query().GetGrid(IDC_GRID_DETAIL);
  ASSERT_TRUE(PumpUntil([&] { return g.GetRowCount() == 3; }));
  const auto list = *m_pContainer->GetPositionDetails();
  // newest first: row 2 is the silver position; its close request at market
  g.SetSelectedRange(2, 0, 2, g.GetColumnCount() - 1);
  Query().RequestClosePosition(0);
  ASSERT_TRUE(
      PumpUntil([&] { return close.GetHoldOrder() && close.GetHoldOrder()->positionId == list[0].positionId; }));
  EXPECT_EQ(close.GetCloseMode(), 0);
  // later the tree's "平仓" takes the selection, not the old request
  g.SetSelectedRange(1, 0, 1, g.GetColumnCount() - 1);
  bid.ShowQueryView(kQueryPageDetail);
  bid.OnTreeItem(1);
  ASSERT_TRUE(close.GetHoldOrder().has_value());
  EXPECT_EQ(close.GetHoldOrder()->positionId, list[1].positionId);
  EXPECT_EQ(close.GetControlText(IDC_CLOSE_DIRECTION), u"买入");
}

}  // namespace
