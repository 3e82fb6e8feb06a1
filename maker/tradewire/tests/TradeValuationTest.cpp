/*
 * Checks how positions are valued and how the client's own monitor fires stops and limit orders.
 * LookupTradePrices turns a commodity and its quote into the prices that the profit functions and
 * CollectLocalTriggers work on. The monitor changes the lists it is given: what fires is taken out
 * and returned as ready orders. A TradeFiredMemory, when passed in, carries the fired ids over to
 * lists filled anew.
 */
#include "TradeValuation.h"

#include <gtest/gtest.h>

namespace {

// Spreads are counted in ticks and carry their sign: 2 x 0.01 raises the buy price by 0.02 and -2
// lowers the sell price by 0.02. The fallback prices differ clearly from the quotes used, so a
// result shows which source it came from.
T_TradeCommodity ValCommodity(const char16_t* code, const char16_t* unit) {
  T_TradeCommodity c;
  c.commodityCode = code;
  c.unitText = unit;
  c.tickSize = 0.01;
  c.buySpread = 2;
  c.sellSpread = -2;
  c.fallbackBuy = 7.0;
  c.fallbackSell = 6.9;
  c.fallbackLast = 6.95;
  return c;
}

T_TradeQuote ValQuote(const char16_t* code, double buy, double sell, double last = 0) {
  T_TradeQuote q;
  q.commodityCode = code;
  q.buyPrice = buy;
  q.sellPrice = sell;
  q.lastPrice = last;
  return q;
}

T_TradePositionDetail ValPosition(const char16_t* id, const char16_t* dir, int lots, double sl, double tp) {
  T_TradePositionDetail d;
  d.commodityCode = u"AGX";
  d.positionId = id;
  d.direction = dir;
  d.quantity = lots;
  d.holdPrice = 10.5;
  d.stopLossPrice = sl;
  d.takeProfitPrice = tp;
  return d;
}

}  // namespace

TEST(TradeValuation, LookupBySimulatedQuoteRealSpreadsAndFallbacks) {
  std::vector<T_TradeCommodity> cs{ValCommodity(u"AGX", u"10")};
  std::vector<T_TradeQuote> qs{ValQuote(u"AGX", 5.10, 5.00, 5.05)};
  // simulated: the quote as it is, code matched ignoring case
  TradePrices p = LookupTradePrices(cs, qs, u"agx", true);
  EXPECT_DOUBLE_EQ(p.buy, 5.10);
  EXPECT_DOUBLE_EQ(p.sell, 5.00);
  EXPECT_EQ(p.unitText, u"10");
  // real: spreads in ticks on top
  p = LookupTradePrices(cs, qs, u"AGX", false);
  EXPECT_NEAR(p.buy, 5.12, 1e-9);
  EXPECT_NEAR(p.sell, 4.98, 1e-9);
  // no quote: real mode falls back on the commodity's prices, simulated stays 0
  p = LookupTradePrices(cs, {}, u"AGX", false);
  EXPECT_NEAR(p.buy, 7.02, 1e-9);
  EXPECT_NEAR(p.sell, 6.88, 1e-9);
  p = LookupTradePrices(cs, {}, u"AGX", true);
  EXPECT_EQ(p.buy, 0);
  T_TradePositionDetail d = ValPosition(u"P1", u"B", 2, 0, 0);
  // With no price there is no profit to show. Valuing the 2 lots at 0 would give a loss of 10.5 x
  // 10 x 2 = 210.
  EXPECT_EQ(DetailFloatingProfit(d, p), 0);
  // price mode "1": both sides from the last price
  cs[0].priceMode = u"1";
  p = LookupTradePrices(cs, qs, u"AGX", false);
  // The last price of 5.05 is the base for both sides, and the spreads still go on top: 5.07 and
  // 5.03.
  EXPECT_NEAR(p.buy, 5.07, 1e-9);
  EXPECT_NEAR(p.sell, 5.03, 1e-9);
}

TEST(TradeValuation, SummaryCostIsTruncatedDetailIsNot) {
  T_TradePositionSummary s;
  s.direction = u"B";
  s.quantity = 3;
  s.averagePrice = 10.123;
  TradePrices p;
  p.sell = 10.20;
  p.buy = 10.30;
  p.unitText = u"10";
  EXPECT_NEAR(SummaryFloatingProfit(s, p), 3.00, 1e-9);  // 306 - trunc(303.69)
  T_TradePositionDetail d = ValPosition(u"P1", u"B", 3, 0, 0);
  d.holdPrice = 10.123;
  // The same 306 less the full cost of 303.69, so the two views of one holding may differ by less
  // than 1.
  EXPECT_NEAR(DetailFloatingProfit(d, p), 2.31, 1e-9);
  d.direction = u"S";
  d.holdPrice = 0;
  d.holdPriceAlt = 10.5;  // the second holding price stands in for a zero one
  // A sold position is valued at the buy price: (10.5 - 10.30) x 10 x 3 = 6.
  EXPECT_NEAR(DetailFloatingProfit(d, p), 6.0, 1e-9);
}

TEST(TradeValuation, StopsFireOnceAtTheRightPrice) {
  // Bought positions are watched at the sell price and sold ones at the buy price, the price at
  // which each could be closed. Touching a level is enough: a take-profit of 11.00 fires at 11.00.
  // The order carries the level and not the quote, so a stop at 10.00 reached by 9.50 is sent as
  // "10.00".
  struct Case {
    const char16_t* dir;
    double sl, tp, buy, sell;
    bool fires;
    const char16_t* priceText;
    const char16_t* orderCode;
  };
  // clang-format off
  const Case cases[] = {
      {u"B", 10.00, 0,     9.60,  9.50,  true,  u"10.00", u"S"},
      {u"B", 10.00, 0,     10.10, 10.01, false, nullptr,  nullptr},
      {u"B", 0,     11.00, 11.10, 11.00, true,  u"11.00", u"S"},
      {u"B", 10.00, 9.00,  9.60,  9.50,  true,  u"9.00",  u"S"},   // both: take-profit wins
      {u"B", 10.00, 0,     0,     0,     false, nullptr,  nullptr}, // no sell price
      {u"S", 11.00, 0,     11.20, 11.10, true,  u"11.00", u"B"},
      {u"S", 0,     9.00,  8.90,  8.80,  true,  u"9.00",  u"B"},
      {u"S", 0,     9.00,  0,     0,     false, nullptr,  nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << (c.dir[0] == u'B' ? "B" : "S") << " sl " << c.sl << " tp " << c.tp
                                    << " buy " << c.buy);
    std::vector<T_TradePositionDetail> positions{ValPosition(u"P7", c.dir, 4, c.sl, c.tp)};
    std::vector<T_TradeLimitOrder> limits;
    TradePrices p;
    p.buy = c.buy;
    p.sell = c.sell;
    TradeSessionTexts s{u"ivy.tanager", u"s1", u"s2", u"CP"};
    TradeFiredOrders f = CollectLocalTriggers(ValQuote(u"AGX", c.buy, c.sell), p, positions, limits, s);
    ASSERT_EQ(f.orders.size(), c.fires ? 1u : 0u);
    // Rows that don't fire have null texts, so they must leave before the comparisons below.
    if (!c.fires) continue;
    const auto& o = f.orders[0];
    EXPECT_EQ(o.price, c.priceText);
    EXPECT_EQ(o.orderCode, c.orderCode);
    EXPECT_EQ(o.lots, 4);
    EXPECT_EQ(o.kindText2, u"2");
    EXPECT_EQ(o.closePositionId, u"P7");
    EXPECT_EQ(o.spreadPoints, 50.0);
    // The fired position is gone from the caller's list. No memory is passed here, so this removal
    // alone keeps the second quote from firing it again.
    EXPECT_TRUE(positions.empty());
    // a second quote sends nothing more
    f = CollectLocalTriggers(ValQuote(u"AGX", c.buy, c.sell), p, positions, limits, s);
    EXPECT_TRUE(f.orders.empty());
  }
}

TEST(TradeValuation, LimitKindsAndExactCodeMatch) {
  // "C" and "E" watch the buy price, "D" and "F" the sell price. "C" and "D" fire at or below the
  // order price, "E" and "F" at or above it. The plain sides "B" and "S" are not limit kinds and
  // stay in the list.
  struct Case {
    const char16_t* kind;
    double buy, sell;
    bool fires;
  };
  // clang-format off
  const Case cases[] = {
      {u"C", 5.00, 4.90, true}, {u"C", 4.99, 4.90, true}, {u"C", 5.01, 4.90, false},
      {u"E", 5.00, 4.90, true}, {u"E", 5.01, 4.90, true}, {u"E", 4.99, 4.90, false},
      {u"D", 5.10, 5.00, true}, {u"D", 5.10, 4.99, true}, {u"D", 5.10, 5.01, false},
      {u"F", 5.10, 5.00, true}, {u"F", 5.10, 5.01, true}, {u"F", 5.10, 4.99, false},
      {u"B", 1.00, 1.00, false}, {u"S", 9.00, 9.00, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<char>(c.kind[0]) << " buy " << c.buy << " sell "
                                    << c.sell);
    T_TradeLimitOrder l;
    l.commodityCode = u"AGX";
    l.orderId = u"L3";
    l.direction = c.kind;
    l.orderPrice = 5.00;
    l.quantity = 2;
    l.stopLossPrice = 4.5;
    std::vector<T_TradeLimitOrder> limits{l};
    std::vector<T_TradePositionDetail> positions;
    TradePrices p;
    p.buy = c.buy;
    p.sell = c.sell;
    TradeFiredOrders f = CollectLocalTriggers(ValQuote(u"AGX", c.buy, c.sell), p, positions, limits, {});
    ASSERT_EQ(f.orders.size(), c.fires ? 1u : 0u);
    if (!c.fires) continue;
    // The fired order keeps the limit kind as its code instead of turning into "B" or "S", and
    // goes out as an opening with its stop level.
    EXPECT_EQ(f.orders[0].orderCode, c.kind);
    EXPECT_EQ(f.orders[0].price, u"5.00");
    EXPECT_EQ(f.orders[0].kindText2, u"0");
    EXPECT_EQ(f.orders[0].stopLossPrice, 4.5);
    // The id goes back to the caller too, so that the resting order can be cancelled when the new
    // one is sent.
    ASSERT_EQ(f.cancelLimitIds.size(), 1u);
    EXPECT_EQ(f.cancelLimitIds[0], u"L3");
    EXPECT_TRUE(limits.empty());
  }
  // the monitor's candidate test is exact, unlike the price lookup
  std::vector<T_TradePositionDetail> positions{ValPosition(u"P1", u"B", 1, 10.0, 0)};
  std::vector<T_TradeLimitOrder> none;
  TradePrices p;
  // Below the stop of 10.0, so the position would fire if the codes matched; only the lower-case
  // code holds it back.
  p.sell = 9.0;
  EXPECT_TRUE(CollectLocalTriggers(ValQuote(u"agx", 9.1, 9.0), p, positions, none, {}).orders.empty());
  EXPECT_EQ(positions.size(), 1u);
}

// The monitor fires a position or a limit order once, also when a later answer
// still lists it (the close not yet done), and writes its price at the tick's
// decimals; an id the server has dropped is forgotten.
TEST(LocalTriggers, FireOnceAlsoAfterARefillAtTheTicksDecimals) {
  struct Case {
    double tick;
    const char16_t* priceText;
  };
  // The ticks give 4, 2 and 0 decimals for the price 10.1235. A tick of 0 means it is not known,
  // and the text falls back on 2 decimals.
  for (const Case& c : {Case{0.0001, u"10.1235"}, Case{0.01, u"10.12"}, Case{1, u"10"}, Case{0, u"10.12"}}) {
    SCOPED_TRACE(testing::Message() << "tick " << c.tick);
    // Kept apart from the working lists, because a firing removes entries from those and each
    // refill has to start from the full answer.
    const std::vector<T_TradePositionDetail> answer{ValPosition(u"P9", u"B", 2, 10.1235, 0)};
    T_TradeLimitOrder l;
    l.commodityCode = u"AGX";
    l.orderId = u"L4";
    l.direction = u"C";
    l.orderPrice = 10.1235;
    l.quantity = 1;
    const std::vector<T_TradeLimitOrder> limitAnswer{l};
    std::vector<T_TradePositionDetail> positions = answer;
    std::vector<T_TradeLimitOrder> limits = limitAnswer;
    TradePrices p;
    p.buy = 10.0;
    p.sell = 9.9;
    p.tickSize = c.tick;
    TradeFiredMemory memory;
    TradeFiredOrders f = CollectLocalTriggers(ValQuote(u"AGX", 10.0, 9.9), p, positions, limits, {}, &memory);
    ASSERT_EQ(f.orders.size(), 2u);
    EXPECT_EQ(f.orders[0].price, c.priceText);
    EXPECT_EQ(f.orders[1].price, c.priceText);
    // the next detail answer still lists both: nothing fires again
    for (int refill = 0; refill < 2; ++refill) {
      positions = answer;
      limits = limitAnswer;
      // Forgetting comes after the refill and before the next collection. Ids still in the answer
      // stay remembered; comparing with the shortened lists instead would drop them and let them
      // fire again.
      memory.ForgetDroppedPositions(positions);
      memory.ForgetDroppedLimits(limits);
      f = CollectLocalTriggers(ValQuote(u"AGX", 10.0, 9.9), p, positions, limits, {}, &memory);
      EXPECT_TRUE(f.orders.empty());
      // A remembered position is passed over, not removed, so it stays visible until the server
      // drops it.
      EXPECT_EQ(positions.size(), 1u);
    }
    // the server drops them: forgotten, so a new position of the same id would fire again
    memory.ForgetDroppedPositions({});
    memory.ForgetDroppedLimits({});
    EXPECT_TRUE(memory.positions.empty());
    EXPECT_TRUE(memory.limits.empty());
  }
}

TEST(LocalTriggers, LookupCarriesTheTick) {
  std::vector<T_TradeCommodity> cs{ValCommodity(u"AGX", u"10")};
  cs[0].tickSize = 0.0001;
  // The tick belongs to the commodity, so it is there even without a quote. An unknown code gives
  // 0.
  EXPECT_EQ(LookupTradePrices(cs, {}, u"AGX", true).tickSize, 0.0001);
  EXPECT_EQ(LookupTradePrices(cs, {}, u"CUX", true).tickSize, 0);
  EXPECT_EQ(TradePriceDecimals(0.0001), 4);
  // A tick of 0.5 has one decimal, so a whole price is still written with one.
  EXPECT_EQ(TradePriceText(5, 0.5), u"5.0");
}
