/*
 * Drives the trade simulator through whole order histories and compares the resulting money,
 * positions and ids with figures worked out by hand. A test adds a commodity, opens an account
 * and, where orders fill at the market, sets a quote before it submits requests. Results come back
 * as a code, 0 for accepted, and the effects are read from the account, position, limit order and
 * closed order queries. Those queries return copies or snapshots in these tests, so they are asked
 * again after a change.
 */
#include "TradeSimulator.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

constexpr const char16_t* kSimAcct = u"wren.halvorsen";

// Figures are round so that results can be checked by hand. Algorithm 1 charges a fee of 0.001 of
// price x unit x lots; the other one used here, 2, charges 1.5 a lot whatever the price. Margin is
// a tenth of the same value, so one lot at 100 occupies 100 x 10 x 0.1 = 100.
T_TradeCommodity SimCommodity(int feeCollection, int feeAlgorithm = 1) {
  T_TradeCommodity c;
  c.commodityCode = u"CUX";
  c.commodityName = u"Copper Tessel";
  c.unitText = u"10";
  c.tickSize = 1;
  c.marginAlgorithm = 1;
  c.marginRatio = 0.1;
  c.feeAlgorithm = feeAlgorithm;
  c.feeRatio = feeAlgorithm == 1 ? 0.001 : 1.5;
  c.feeCollection = feeCollection;
  c.minLotsPerOrder = 1;
  c.maxLotsPerOrder = 50;
  c.maxHolding = 100;
  return c;
}

// Bought lots open at the buy price and close at the sell price, and sold lots open at the sell
// price. After a quote of 100 and 99, a buy is therefore held at 100.
void SimQuote(CTradeSimulator& sim, double buy, double sell) {
  T_TradeQuote q;
  q.commodityCode = u"CUX";
  q.buyPrice = buy;
  q.sellPrice = sell;
  q.lastPrice = (buy + sell) / 2;
  sim.SetQuote(q);
}

// Builds a market opening: the price stays unset, so the fill comes from the quote. Tests turn it
// into a limit order by setting limitFlag to "1" and giving a price.
T_TradeOpenOrderRequest SimOpen(const char16_t* side, int lots) {
  T_TradeOpenOrderRequest r;
  r.account = kSimAcct;
  r.commodityCode = u"CUX";
  r.lots = lots;
  r.orderCode = side;
  r.kindText1 = u"0";
  r.kindText2 = u"0";
  r.limitFlag = u"0";
  return r;
}

// A kindText2 of "2" closes the position named by its id. The side is that of the closing order,
// so bought lots are closed with "S". Reverse lots open a new position on that same closing side.
T_TradeOpenOrderRequest SimClose(const CString& positionId, const char16_t* side, int lots, int reverse = 0) {
  T_TradeOpenOrderRequest r = SimOpen(side, lots);
  r.kindText2 = u"2";
  r.closePositionId = positionId;
  r.reverseLots = reverse;
  return r;
}

}  // namespace

TEST(TradeSimulator, FeeCollectionModesAndAccountArithmetic) {
  // The fees expected of one mode at opening and at closing. By ratio they are 100 x 10 x 2 x
  // 0.001 = 2.0 and 110 x 10 x 2 x 0.001 = 2.2. The overnight column matters to mode 4, which
  // charges the close only when the position was opened on an earlier day.
  struct Case {
    int mode, algorithm;
    bool overnight;
    double openFee, closeFee;
  };
  // open 2 lots at 100, close at 110; unit 10; by ratio 0.001, by quantity 1.5 a lot
  // clang-format off
  const Case cases[] = {
      {1, 1, false, 2.0, 0},   {1, 1, true, 2.0, 0},
      {2, 1, false, 0,   2.2}, {2, 1, true, 0,   2.2},
      {3, 1, false, 2.0, 2.2}, {3, 1, true, 2.0, 2.2},
      {4, 1, false, 2.0, 0},   {4, 1, true, 2.0, 2.2},
      {3, 2, false, 3.0, 3.0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " algorithm " << c.algorithm << " overnight "
                                    << c.overnight);
    CTradeSimulator sim;
    sim.AddCommodity(SimCommodity(c.mode, c.algorithm));
    sim.OpenAccount(kSimAcct, 10000);
    SimQuote(sim, 100, 99);
    ASSERT_EQ(sim.SubmitOrder(SimOpen(u"B", 2)).code, 0);
    T_TradeAccountInfo a = sim.AccountInfo(kSimAcct);
    EXPECT_NEAR(a.dayFee, c.openFee, 1e-9);
    EXPECT_NEAR(a.occupiedMargin, 200.0, 1e-9);  // 100 x 10 x 2 x 0.1
    EXPECT_NEAR(a.availableBase, 10000 - 200 - c.openFee, 1e-9);
    // The new day has to begin between opening and close: it restarts the day's fee total but
    // leaves the position and the money already paid as they are.
    if (c.overnight) sim.BeginNewDay();
    SimQuote(sim, 111, 110);
    auto pos = sim.PositionDetails(kSimAcct);
    ASSERT_EQ(pos.size(), 1u);
    ASSERT_EQ(sim.SubmitOrder(SimClose(pos[0].positionId, u"S", 2)).code, 0);
    a = sim.AccountInfo(kSimAcct);
    // In mode 3 by ratio the day's fee is 4.2 when both ends fall on one day and 2.2 overnight.
    // The balance check below still takes off both fees, giving 10195.8 in either case.
    const double todayFee = c.overnight ? c.closeFee : c.openFee + c.closeFee;
    EXPECT_NEAR(a.dayFee, todayFee, 1e-9);
    EXPECT_NEAR(a.dayClosedProfit, 200.0, 1e-9);  // (110 - 100) x 10 x 2
    EXPECT_NEAR(a.occupiedMargin, 0, 1e-9);
    EXPECT_NEAR(a.availableBase, 10000 + 200 - c.openFee - c.closeFee, 1e-9);
    auto closed = sim.ClosedOrders(kSimAcct);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NEAR(closed[0].fee, c.closeFee, 1e-9);
    EXPECT_NEAR(closed[0].profit, 200.0, 1e-9);
    EXPECT_EQ(closed[0].closePrice, 110);
  }
}

TEST(TradeSimulator, PartialCloseWithReverseLots) {
  CTradeSimulator sim;
  sim.AddCommodity(SimCommodity(3));
  sim.OpenAccount(kSimAcct, 100000);
  SimQuote(sim, 100, 99);
  ASSERT_EQ(sim.SubmitOrder(SimOpen(u"B", 3)).code, 0);
  const CString id = sim.PositionDetails(kSimAcct)[0].positionId;
  SimQuote(sim, 96, 95);
  // Closes 2 of the 3 bought lots at 95 and opens 4 sold lots at 95 in the same request. The
  // remaining lot keeps its id and its opening price, so its margin is 100 x 10 x 1 x 0.1 = 100
  // and not 95.
  ASSERT_EQ(sim.SubmitOrder(SimClose(id, u"S", 2, 4)).code, 0);
  auto pos = sim.PositionDetails(kSimAcct);
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_EQ(pos[0].positionId, id);
  EXPECT_EQ(pos[0].quantity, 1);
  EXPECT_NEAR(pos[0].occupiedMargin, 100.0, 1e-9);
  EXPECT_EQ(pos[1].direction, u"S");
  EXPECT_EQ(pos[1].quantity, 4);
  EXPECT_EQ(pos[1].holdPrice, 95);
  auto closed = sim.ClosedOrders(kSimAcct);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].quantity, 2);
  EXPECT_NEAR(closed[0].profit, -100.0, 1e-9);  // (95 - 100) x 10 x 2
  // more lots than held are refused and change nothing
  EXPECT_NE(sim.SubmitOrder(SimClose(id, u"S", 2)).code, 0);
  // The first position still holds its single lot: a close for 2 is refused as a whole, not filled
  // as far as it goes.
  EXPECT_EQ(sim.PositionDetails(kSimAcct)[0].quantity, 1);
  auto sum = sim.PositionSummary(kSimAcct);
  ASSERT_EQ(sum.size(), 2u);
  EXPECT_EQ(sum[1].quantity, 4);
}

TEST(TradeSimulator, AStopFiredTwiceClosesOnce) {
  CTradeSimulator sim;
  sim.AddCommodity(SimCommodity(3));
  sim.OpenAccount(kSimAcct);
  SimQuote(sim, 100, 99);
  T_TradeOpenOrderRequest open = SimOpen(u"B", 2);
  open.stopLossPrice = 95;
  ASSERT_EQ(sim.SubmitOrder(open).code, 0);
  auto pos = sim.PositionDetails(kSimAcct);
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_FALSE(pos[0].stopLossOrderId.IsEmpty());
  SimQuote(sim, 95, 94);
  // Shares its position id, kindText2 and spreadPoints of 50 with the closes that
  // CollectLocalTriggers builds, so this is a stop as the client's monitor would send it.
  T_TradeOpenOrderRequest stop = SimClose(pos[0].positionId, u"S", 2);
  stop.spreadPoints = 50;
  stop.priceValue = 95;
  EXPECT_EQ(sim.SubmitOrder(stop).code, 0);
  // The first close removed the position, so the same id finds nothing to close. The refusal must
  // carry a text as well as a code, and no second closed order may appear.
  T_TradeResult again = sim.SubmitOrder(stop);
  EXPECT_NE(again.code, 0);
  EXPECT_FALSE(again.text.IsEmpty());
  EXPECT_EQ(sim.ClosedOrders(kSimAcct).size(), 1u);
  EXPECT_TRUE(sim.PositionDetails(kSimAcct).empty());
}

TEST(TradeSimulator, LimitOrdersFreezeAndCancelReleases) {
  CTradeSimulator sim;
  sim.AddCommodity(SimCommodity(1));
  sim.OpenAccount(kSimAcct, 5000);
  // No quote is set in this test, so the frozen amounts come from the order's own price: margin 90
  // x 10 x 2 x 0.1 = 180 and fee 90 x 10 x 2 x 0.001 = 1.8. Both are held back from the available
  // money until the order is cancelled.
  T_TradeOpenOrderRequest lim = SimOpen(u"C", 2);
  lim.limitFlag = u"1";
  lim.price = u"90.00";
  ASSERT_EQ(sim.SubmitOrder(lim).code, 0);
  auto limits = sim.LimitOrders(kSimAcct);
  ASSERT_EQ(limits.size(), 1u);
  EXPECT_EQ(limits[0].direction, u"C");
  EXPECT_EQ(limits[0].orderPrice, 90);
  T_TradeAccountInfo a = sim.AccountInfo(kSimAcct);
  EXPECT_NEAR(a.frozenMargin, 180.0, 1e-9);
  EXPECT_NEAR(a.frozenFee, 1.8, 1e-9);
  EXPECT_NEAR(a.availableBase, 5000 - 181.8, 1e-9);
  EXPECT_NE(sim.CancelLimitOrder(kSimAcct, u"L999").code, 0);
  EXPECT_EQ(sim.CancelLimitOrder(kSimAcct, limits[0].orderId).code, 0);
  EXPECT_NEAR(sim.AccountInfo(kSimAcct).availableBase, 5000, 1e-9);
  EXPECT_TRUE(sim.LimitOrders(kSimAcct).empty());
}

TEST(TradeSimulator, RefusalsLeaveTheAccountAsItWas) {
  CTradeSimulator sim;
  T_TradeCommodity c = SimCommodity(3);
  // Lower than the 50 lots allowed in one order, so that 6 lots break the holding limit alone
  // while 51 also break the order limit.
  c.maxHolding = 5;
  sim.AddCommodity(c);
  sim.OpenAccount(kSimAcct, 1000);
  SimQuote(sim, 100, 99);
  T_TradeOpenOrderRequest unknown = SimOpen(u"B", 1);
  unknown.commodityCode = u"NOPE";
  T_TradeOpenOrderRequest stranger = SimOpen(u"B", 1);
  stranger.account = u"nobody";
  const T_TradeOpenOrderRequest refused[] = {SimOpen(u"B", 0), SimOpen(u"B", 51),
                                             SimOpen(u"B", 6), SimOpen(u"B", 5) /* margin 500 + fee: fine */,
                                             unknown,          stranger};
  EXPECT_NE(sim.SubmitOrder(refused[0]).code, 0);
  EXPECT_NE(sim.SubmitOrder(refused[1]).code, 0);
  EXPECT_NE(sim.SubmitOrder(refused[2]).code, 0);
  // The one accepted order, and its place in the sequence matters. It fills the holding limit and
  // takes 500 margin and 5 fee, which leaves 495 of the 1000 for the checks after it.
  EXPECT_EQ(sim.SubmitOrder(refused[3]).code, 0);
  // The limit counts both directions together: one sold lot on top of five bought is refused,
  // although its margin of 99 could be paid.
  EXPECT_NE(sim.SubmitOrder(SimOpen(u"S", 1)).code, 0);  // above the holding limit
  EXPECT_NE(sim.SubmitOrder(refused[4]).code, 0);
  EXPECT_NE(sim.SubmitOrder(refused[5]).code, 0);
  T_TradeCommodity cheap = SimCommodity(3);
  cheap.commodityCode = u"CUX";
  cheap.maxHolding = 0;
  sim.AddCommodity(cheap);
  // Five more lots would need 500 margin and 5 fee against the 495 left.
  EXPECT_NE(sim.SubmitOrder(SimOpen(u"B", 5)).code, 0);  // not enough margin left
  EXPECT_EQ(sim.PositionDetails(kSimAcct).size(), 1u);
  EXPECT_EQ(sim.PositionDetails(kSimAcct)[0].quantity, 5);
}

TEST(TradeSimulator, StopLevelsChangeAndCancel) {
  CTradeSimulator sim;
  sim.AddCommodity(SimCommodity(3));
  sim.OpenAccount(kSimAcct);
  SimQuote(sim, 100, 99);
  ASSERT_EQ(sim.SubmitOrder(SimOpen(u"S", 1)).code, 0);
  const CString id = sim.PositionDetails(kSimAcct)[0].positionId;
  T_TradeStopOrderRequest m;
  m.account = kSimAcct;
  m.positionId = id;
  // For a sold position the take-profit lies below the opening price of 99 and the stop-loss above
  // it.
  m.takeProfitPrice = 90;
  m.orderKind = u"2";
  ASSERT_EQ(sim.ModifyStopOrder(m).code, 0);
  auto d = sim.PositionDetails(kSimAcct)[0];
  EXPECT_EQ(d.takeProfitPrice, 90);
  EXPECT_EQ(d.stopLossPrice, 0);
  EXPECT_FALSE(d.takeProfitOrderId.IsEmpty());
  // a request carries both levels: the take-profit sent as it is stays
  m.stopLossPrice = 105;
  ASSERT_EQ(sim.ModifyStopOrder(m).code, 0);
  d = sim.PositionDetails(kSimAcct)[0];
  EXPECT_EQ(d.stopLossPrice, 105);
  EXPECT_EQ(d.takeProfitPrice, 90);
  // Kept to show that changing one level leaves the other level's order alone: an unchanged
  // take-profit keeps its order id instead of getting a new one.
  const CString takeProfitOrder = d.takeProfitOrderId;
  // and a level sent as 0 goes (the query page's cancel of one level)
  m.stopLossPrice = 0;
  ASSERT_EQ(sim.ModifyStopOrder(m).code, 0);
  d = sim.PositionDetails(kSimAcct)[0];
  EXPECT_EQ(d.stopLossPrice, 0);
  EXPECT_TRUE(d.stopLossOrderId.IsEmpty());
  EXPECT_EQ(d.takeProfitOrderId, takeProfitOrder);
  m.stopLossPrice = 105;
  ASSERT_EQ(sim.ModifyStopOrder(m).code, 0);
  T_TradeCancelStopReq c;
  c.account = kSimAcct;
  c.positionId = id;
  // Kind "2" takes away the take-profit only. The stop-loss was put back just before, so the test
  // can see that it survives.
  c.stopKind = u"2";
  ASSERT_EQ(sim.CancelStopOrder(c).code, 0);
  d = sim.PositionDetails(kSimAcct)[0];
  EXPECT_EQ(d.takeProfitPrice, 0);
  EXPECT_TRUE(d.takeProfitOrderId.IsEmpty());
  EXPECT_EQ(d.stopLossPrice, 105);
  m.positionId = u"P404";
  EXPECT_NE(sim.ModifyStopOrder(m).code, 0);
}

TEST(TradeSimulator, IdZeroCancelsEveryLimitOrderAndStop) {
  CTradeSimulator sim;
  sim.AddCommodity(SimCommodity(1));
  sim.OpenAccount(kSimAcct, 100000);
  SimQuote(sim, 100, 99);
  T_TradeOpenOrderRequest lim = SimOpen(u"C", 1);
  lim.limitFlag = u"1";
  lim.price = u"90";
  ASSERT_EQ(sim.SubmitOrder(lim).code, 0);
  // The same request sent twice makes two orders, so the cancel by "0" has more than one to
  // remove.
  ASSERT_EQ(sim.SubmitOrder(lim).code, 0);
  T_TradeOpenOrderRequest open = SimOpen(u"B", 1);
  open.stopLossPrice = 95;
  ASSERT_EQ(sim.SubmitOrder(open).code, 0);
  ASSERT_EQ(sim.SubmitOrder(open).code, 0);
  EXPECT_EQ(sim.CancelLimitOrder(kSimAcct, u"0").code, 0);
  EXPECT_TRUE(sim.LimitOrders(kSimAcct).empty());
  EXPECT_NEAR(sim.AccountInfo(kSimAcct).frozenMargin, 0, 1e-9);
  T_TradeCancelStopReq all;
  all.account = kSimAcct;
  all.positionId = u"0";
  EXPECT_EQ(sim.CancelStopOrder(all).code, 0);
  for (const auto& d : sim.PositionDetails(kSimAcct)) {
    EXPECT_EQ(d.stopLossPrice, 0);
    EXPECT_TRUE(d.stopLossOrderId.IsEmpty());
  }
}

TEST(TradeSimulator, ACloseWithoutAnIdTakesTheHeldSideOldestFirst) {
  CTradeSimulator sim;
  sim.AddCommodity(SimCommodity(3));
  sim.OpenAccount(kSimAcct, 100000);
  SimQuote(sim, 100, 99);
  ASSERT_EQ(sim.SubmitOrder(SimOpen(u"B", 2)).code, 0);
  ASSERT_EQ(sim.SubmitOrder(SimOpen(u"S", 1)).code, 0);
  ASSERT_EQ(sim.SubmitOrder(SimOpen(u"B", 2)).code, 0);
  T_TradeOpenOrderRequest sell = SimOpen(u"S", 3);
  // A kindText2 of "1" with no position id closes by side: a sell looks for bought lots and a buy
  // for sold ones.
  sell.kindText2 = u"1";
  // more than is held on that side: refused, nothing closed
  sell.lots = 5;
  EXPECT_NE(sim.SubmitOrder(sell).code, 0);
  EXPECT_TRUE(sim.ClosedOrders(kSimAcct).empty());
  // a sell closes bought lots, oldest first, and leaves the sold position alone
  sell.lots = 3;
  // The 3 lots take both lots of the first buy and one of the last, so each position touched
  // leaves its own closed order and one bought lot remains.
  ASSERT_EQ(sim.SubmitOrder(sell).code, 0);
  const auto pos = sim.PositionDetails(kSimAcct);
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_EQ(pos[0].direction, u"S");
  EXPECT_EQ(pos[1].direction, u"B");
  EXPECT_EQ(pos[1].quantity, 1);
  EXPECT_EQ(sim.ClosedOrders(kSimAcct).size(), 2u);
  // a buy buys back the sold lot
  T_TradeOpenOrderRequest buy = SimOpen(u"B", 1);
  buy.kindText2 = u"1";
  ASSERT_EQ(sim.SubmitOrder(buy).code, 0);
  ASSERT_EQ(sim.PositionDetails(kSimAcct).size(), 1u);
  EXPECT_EQ(sim.PositionDetails(kSimAcct)[0].direction, u"B");
}

namespace {

// An opening and a close carry the clock's moment as date and time in the
// exchange's zone (+8), whatever the machine's (they read "1", a day count, in
// the trading panel's 建仓时间 column).
TEST(TradeSimulator, OpeningsAndClosesAreStampedWithTheClocksDateAndTime) {
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 10;
  when.tm_min = 5;
  when.tm_sec = 30;
  // timegm reads the fields as UTC. Taking off 8 hours gives the instant at which clocks in the +8
  // zone show 10:05:30, without using the machine's own zone.
  std::time_t now = timegm(&when) - 8 * 3600;  // 02:05:30 UTC
  CTradeSimulator sim;
  // The clock captures now by reference, so adding to now later moves the simulator's time without
  // setting the clock again.
  sim.SetClock([&] { return now; });
  sim.AddCommodity(SimCommodity(3));
  sim.OpenAccount(kSimAcct, 100000);
  SimQuote(sim, 100, 99);
  ASSERT_EQ(sim.SubmitOrder(SimOpen(u"B", 2)).code, 0);
  const auto pos = sim.PositionDetails(kSimAcct);
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(pos[0].openTime, CString(u"2024-03-04 10:05:30"));
  now += 3600 + 60 + 1;
  ASSERT_EQ(sim.SubmitOrder(SimClose(pos[0].positionId, u"S", 2)).code, 0);
  const auto closed = sim.ClosedOrders(kSimAcct);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].closeTime, CString(u"2024-03-04 11:06:31"));
}

}  // namespace
