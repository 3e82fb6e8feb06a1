// The quick-order window of the real order container, logged in on the
// loopback trade server: its prices, lots and checks, an opening and a close
// of the held lots, and its picture.
#include <filesystem>

#include "DlgQuickOrder.h"
#include "EtcXmlConfig.h"
#include "TextCoding.h"
#include "TradingTestSupport.h"
#include "WindowPaint.h"

using namespace tradetest;

namespace {

class TradeQuickOrder : public PanelOnThePeerTest {
 protected:
  void SetUp() override {
    PanelOnThePeerTest::SetUp();
    StartAs(u"闪电测试员", {u"quickcheck"});
  }
  CDlgQuickOrder& Quick() {
    CTradeContainerWnd& c = Make(kTradeModeSimulated);
    EXPECT_TRUE(LogIn(c));
    EXPECT_TRUE(QuotesArrive());
    CDlgQuickOrder& q = c.GetBidContainer()->GetQuickOrder();
    q.LoadConfirmSettings();
    return q;
  }
};

TEST_F(TradeQuickOrder, AnUnknownCommodityCannotBeTradedAndTheLotChecksNameTheirLimits) {
  CDlgQuickOrder& q = Quick();
  EXPECT_FALSE(q.SetCommodity(u"无此商品"));
  EXPECT_EQ(q.GetControlText(IDC_QUICK_NAME), u"-");
  EXPECT_FALSE(q.IsButtonEnabled(IDC_QUICK_BUY));
  EXPECT_FALSE(q.IsButtonEnabled(IDC_QUICK_SELL));
  EXPECT_FALSE(q.SetCommodity(CString()));
  ASSERT_TRUE(q.SetCommodity(u"AGX"));
  q.RefreshPrices();
  struct Case {
    int type;
    const char16_t* lots;
    const char16_t* message;  // empty: allowed
  } const cases[] = {
      {1, u"1", u""},
      {2, u"20", u""},
      {1, u"21", u"请输入正确的交易手数。 \r\n交易手数最小1手、最大20手！"},
      {3, u"1", u"当前买入手数为0！"},
      {4, u"1", u"当前卖出手数为0！"},
  };
  for (const Case& c : cases) {
    q.SetControlText(IDC_QUICK_LOTS, c.lots);
    CString message;
    const int r = q.CheckLots(c.type, message);
    EXPECT_EQ(r, *c.message ? -1 : 0) << c.type;
    EXPECT_EQ(message, c.message) << c.type;
  }
  // the open mode caps typed lots at 50 and never goes below 1
  q.SetControlText(IDC_QUICK_LOTS, u"80");
  EXPECT_EQ(q.GetControlText(IDC_QUICK_LOTS), u"50");
  q.SetControlText(IDC_QUICK_LOTS, u"0");
  EXPECT_EQ(q.GetControlText(IDC_QUICK_LOTS), u"1");
}

TEST_F(TradeQuickOrder, OpensAndThenClosesTheHeldLotsOnThePeerAndTellsItsOwnAnswers) {
  CDlgQuickOrder& q = Quick();
  CDlgTradeBidContainer& bid = *m_pContainer->GetBidContainer();
  ASSERT_TRUE(q.SetCommodity(u"AGX"));
  bid.ToggleQuickOrder();
  ASSERT_TRUE(bid.IsQuickOrderVisible());
  q.RefreshPrices();
  EXPECT_EQ(q.GetControlText(IDC_QUICK_NAME), u"Argent Fenwick");
  // both sides from the last price and the commodity's spreads of 2 ticks
  EXPECT_EQ(q.GetButton(IDC_QUICK_BUY)->GetSubCaption(), u"5.22");
  EXPECT_EQ(q.GetButton(IDC_QUICK_SELL)->GetSubCaption(), u"5.18");
  q.ClickButton(IDC_QUICK_PLUS);
  EXPECT_EQ(q.GetLots(), 2);
  {
    const std::filesystem::path png = InstallDir() / "trade_quick_order.png";
    q.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    ASSERT_TRUE(QtSaveWindowImage(q.m_hWnd, png.u16string().c_str()));
    if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(q.IsConfirmChecked());
  q.ClickButton(IDC_QUICK_BUY);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(
      _UnicodeToUtf8(Tips()[0].GetString()),
      "提示|\r\n商品: Argent Fenwick \r\n商品价格: 5.22 \r\n商品数量: 2 \r\n买卖方式: 建仓买入 \r\n\r\n确定下单吗?");
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount).size() == 1; }));
  EXPECT_EQ(Sim().PositionDetails(kAccount)[0].quantity, 2);
  // its answer is the quick order's: told once, and the window goes with its boxes saved
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 2; }));
  EXPECT_EQ(Tips()[1].Left(3), u"提示|");
  EXPECT_FALSE(m_pContainer->m_bQuickOrder);
  EXPECT_FALSE(bid.IsQuickOrderVisible());
  CString saved;
  CEtcXmlConfig::Instance().ReadEtcConfig(u"TradeOpen", u"quickcheck", u"", saved);
  EXPECT_EQ(saved, u"1");

  // closing: only the held side can be closed, at most its lots
  Query().RequestPageAsync(kQueryPageSummary);
  ASSERT_TRUE(PumpUntil([&] { return m_pContainer->GetPositionSummary()->size() == 1; }));
  q.SendMessage(kMsgQuickOrderMode, IDC_QUICK_CLOSE_MODE, 0);
  ASSERT_EQ(q.GetMode(), 0);
  q.RefreshPrices();
  EXPECT_EQ(q.GetHeldBuy(), 2);
  EXPECT_EQ(q.GetControlText(IDC_QUICK_HELD_BUY), u"买入2手");
  EXPECT_EQ(q.GetControlText(IDC_QUICK_HELD_SELL), u"卖出0手");
  EXPECT_TRUE(q.IsButtonEnabled(IDC_QUICK_SELL));
  EXPECT_FALSE(q.IsButtonEnabled(IDC_QUICK_BUY));
  q.SetControlText(IDC_QUICK_LOTS, u"5");
  EXPECT_EQ(q.GetControlText(IDC_QUICK_LOTS), u"2");
  q.ClickButton(IDC_QUICK_CONFIRM);  // no question in the close mode now
  EXPECT_FALSE(q.IsConfirmChecked());
  q.ClickButton(IDC_QUICK_SELL);
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount).empty(); }));
  EXPECT_EQ(Sim().ClosedOrders(kAccount).size(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 3; }));
  CEtcXmlConfig::Instance().ReadEtcConfig(u"TradeClose", u"quickcheck", u"", saved);
  EXPECT_EQ(saved, u"0");
}

TEST_F(TradeQuickOrder, AnAnswerLostWithTheSessionLeavesTheOtherPagesListening) {
  CDlgQuickOrder& q = Quick();
  ASSERT_TRUE(q.SetCommodity(u"AGX"));
  q.RefreshPrices();
  q.ClickButton(IDC_QUICK_CONFIRM);
  m_server.SetDropAfterNextOrder(true);  // the order is taken, its answer never comes
  q.ClickButton(IDC_QUICK_BUY);
  EXPECT_TRUE(m_pContainer->m_bQuickOrder);
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount).size() == 1; }));
  m_pContainer->ExitTrade(3);
  EXPECT_FALSE(m_pContainer->m_bQuickOrder);
}

// The quick order's question read while the trade server goes off the line,
// confirmed only after 重新登录: the box went with the lost session, so nothing
// goes out on the new one; the window's next order is asked about and filled.
TEST_F(TradeQuickOrder, AQuestionAskedAcrossAnOutageSendsNothingOnTheNextSession) {
  CDlgQuickOrder& q = Quick();
  ASSERT_TRUE(q.SetCommodity(u"AGX"));
  q.RefreshPrices();
  ASSERT_TRUE(q.IsConfirmChecked());
  const int firstSession = m_pContainer->GetLoginParam().sessionId;
  T_Outage outage;
  ConfirmAfterAnOutage(outage, [](const CDlgTip& tip) { return tip.GetMessage().Find(u"确定下单吗?") >= 0; });
  q.ClickButton(IDC_QUICK_BUY);
  ASSERT_TRUE(outage.loggedInAgain);
  EXPECT_NE(m_pContainer->GetLoginParam().sessionId, firstSession);
  EXPECT_TRUE(outage.endedWithSession) << "the question outlived its session";
  EXPECT_FALSE(m_pContainer->m_bQuickOrder) << "an order went out for the old question";
  qtest::PumpMessages(300);
  EXPECT_TRUE(Sim().PositionDetails(kAccount).empty());
  const int afterOutage = m_server.Handled();
  q.ClickButton(IDC_QUICK_BUY);
  ASSERT_TRUE(PumpUntil([&] { return Sim().PositionDetails(kAccount).size() == 1; }));
  EXPECT_GT(m_server.Handled(), afterOutage);
}

}  // namespace
