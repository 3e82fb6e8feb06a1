// The open-position page's rules and the commodity index of its drop-down.
#include <gtest/gtest.h>

#include "TradeCommodityIndex.h"
#include "TradeOpenRules.h"

namespace {

T_TradeCommodity RulesCommodity() {
  T_TradeCommodity c;
  c.commodityCode = u"AGX";
  c.commodityName = u"Argent Fenwick";
  c.unitText = u"100";
  c.tickSize = 0.1;
  c.marginRatio = 0.15;
  c.minLotsPerOrder = 1;
  c.maxLotsPerOrder = 20;
  c.buySpread = 2;
  c.sellSpread = 0;
  c.stopDistance1 = 5;
  c.stopDistance2 = 5;
  c.limitOffsetBuy = 3;
  c.limitOffsetSell = 3;
  c.defaultSpread = 30;
  c.fallbackLast = 49.5;
  c.fallbackBuy = 49.6;
  c.fallbackSell = 49.4;
  c.stopRule = u"0";
  return c;
}

T_TradeQuote RulesQuote(double buy, double sell, double last = 0) {
  T_TradeQuote q;
  q.commodityCode = u"agx";  // found ignoring case
  q.buyPrice = buy;
  q.sellPrice = sell;
  q.lastPrice = last;
  return q;
}

CTradeOpenRules SimRules(double buy, double sell) {
  CTradeOpenRules r;
  r.m_iMode = 1;
  r.m_StrCode = "AGX";
  r.m_aCommodities = {RulesCommodity()};
  r.m_aQuotes = {RulesQuote(buy, sell)};
  r.availableMargin = 100000;
  r.m_fields.lots = u"1";
  r.m_fields.price = u"0";
  return r;
}

}  // namespace

TEST(OpenPositionRules, PriceDecimalsFollowTheTick) {
  struct Case {
    double value;
    int decimals;
  };
  for (const Case& c : {Case{0.01, 2}, Case{0.5, 1}, Case{12.5, 1}, Case{10, 0}, Case{1, 0}, Case{0.0001, 4}}) {
    EXPECT_EQ(CTradeOpenRules::GetPriceDecimals(c.value), c.decimals) << c.value;
  }
}

TEST(OpenPositionRules, PricesFromQuotesSpreadsAndFallbacks) {
  struct Case {
    const char* what;
    int mode;
    const char16_t* priceMode;
    double buy, sell, last;
    const char16_t* buyText;
    const char16_t* sellText;
  };
  // clang-format off
  const Case cases[] = {
      {"simulated: the quote as it is",       1, u"0", 50.3, 50.1, 0,    u"50.3", u"50.1"},
      {"simulated: no price stays a dash",    1, u"0", 0,    50.1, 0,    u"-",    u"50.1"},
      {"real: spreads in ticks on top",       0, u"0", 50.3, 50.1, 0,    u"50.5", u"50.1"},
      {"real: last price for both sides",     0, u"1", 50.3, 50.1, 50.2, u"50.4", u"50.2"},
      {"real: a zero side takes the fallback", 0, u"0", 50.3, 0,   0,    u"49.8", u"49.4"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTradeOpenRules r = SimRules(c.buy, c.sell);
    r.m_iMode = c.mode;
    r.m_aCommodities[0].priceMode = c.priceMode;
    r.m_aQuotes[0].lastPrice = c.last;
    r.RefreshPrices(false);
    EXPECT_EQ(r.m_fields.buyButton, c.buyText);
    EXPECT_EQ(r.m_fields.sellButton, c.sellText);
    EXPECT_EQ(r.priceDecimals, 1);
    EXPECT_EQ(r.presetSpread, 30);
  }
  // simulated, a zero side: a market order is refused
  CTradeOpenRules r = SimRules(0, 50.1);
  r.RefreshPrices(false);
  CString msg;
  EXPECT_FALSE(r.ValidateOrder(msg));
  EXPECT_EQ(msg, u"价格不符合条件！");
  // limit kind: a zero side clears both, a forced refresh writes 0 into the price
  r.orderKind = 1;
  r.m_fields.price = u"51.0";
  r.RefreshPrices(true);
  EXPECT_EQ(r.m_fields.buyToggle, u"买 -");
  EXPECT_EQ(r.m_fields.sellToggle, u"卖 -");
  EXPECT_EQ(r.m_fields.price, u"0.0");
  // limit kind with prices: the offsets in ticks
  r = SimRules(50.3, 50.1);
  r.orderKind = 1;
  r.RefreshPrices(false);
  EXPECT_EQ(r.m_fields.buyToggle, u"买 50.6");
  EXPECT_EQ(r.m_fields.sellToggle, u"卖 49.8");
  EXPECT_EQ(r.m_fields.price, u"50.6");  // the field held "0"
}

TEST(OpenPositionRules, StopBoundsByDirectionAndRule) {
  struct Case {
    int direction;
    const char16_t* rule;
    const char16_t* sb;
    const char16_t* tb;
    const char16_t* sbSign;
    const char16_t* tbSign;
    int reversed;
  };
  // price 100, bs 2, ss 0, d1 5, d2 5, tick 0.1
  // clang-format off
  const Case cases[] = {
      {1, u"0", u"99.3",  u"100.5", u"<", u">", 0},
      {1, u"",  u"99.3",  u"100.5", u"<", u">", 0},
      {1, u"1", u"100.3", u"99.5",  u">", u"<", 1},
      {2, u"3", u"100.7", u"99.5",  u">", u"<", 0},
      {2, u"1", u"99.7",  u"100.5", u"<", u">", 1},
      {1, u"9", u"0",     u"0",     u"",  u"",  0},  // an unknown rule: no bounds, signs unchanged
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " rule " << static_cast<int>(c.rule[0]));
    CTradeOpenRules r = SimRules(100.2, 100);
    r.m_aCommodities[0].stopRule = c.rule;
    r.direction = c.direction;
    r.orderKind = 1;
    r.RefreshPrices(false);
    r.m_fields.price = u"100";
    r.m_fields.stopLossSign.Empty();
    r.m_fields.takeProfitSign.Empty();
    r.stopRuleReversed = 0;
    r.UpdateStopBounds();
    EXPECT_EQ(r.m_fields.stopLossBound, c.sb);
    EXPECT_EQ(r.m_fields.takeProfitBound, c.tb);
    EXPECT_EQ(r.m_fields.stopLossSign, c.sbSign);
    EXPECT_EQ(r.m_fields.takeProfitSign, c.tbSign);
    EXPECT_EQ(r.stopRuleReversed, c.reversed);
  }
}

TEST(OpenPositionRules, MarginLineAndMaximumLots) {
  CTradeOpenRules r = SimRules(50, 49.9);
  r.m_fields.lots = u"2";
  r.RefreshPrices(false);
  EXPECT_NEAR(r.marketMargin, 1500.0, 1e-6);  // 2 x 100 x 0.15 x 50
  EXPECT_EQ(r.m_fields.marketMarginLine, u"建仓保证金比例15%，所需占用保证金1500.00元");
  // maximum: 100000 / (100 x 0.15 x 50 + 100 x 2 x 0.1 + 0.0005 x 50 x 100) = 100000 / 772.5
  EXPECT_EQ(r.CalcMaxLots(), 129);
  EXPECT_EQ(r.maxLots, 20);  // the commodity's own limit
  // no margin available: 0, which the simulated mode makes 1
  r.availableMargin = 0;
  EXPECT_EQ(r.CalcMaxLots(), 0);
  r.RefreshPrices(false);
  EXPECT_EQ(r.maxLots, 1);
  CString msg;
  EXPECT_FALSE(r.ValidateOrder(msg));  // 2 lots above the maximum of 1
  EXPECT_EQ(msg, u"请输入正确的交易手数。 \r\n交易手数最小1手、最大1手！");
  r.m_fields.lots = u"1";
  EXPECT_FALSE(r.ValidateOrder(msg));
  EXPECT_EQ(msg, u"可用保证金不足！");
  r.availableMargin = 1000;
  r.UpdateMargin();
  EXPECT_TRUE(r.ValidateOrder(msg));
  // limit kind: the margin of the price field, on its own line
  r.orderKind = 1;
  r.m_fields.price = u"40";
  r.UpdateMargin();
  EXPECT_NEAR(r.limitMargin, 600.0, 1e-6);
  EXPECT_EQ(r.m_fields.limitMarginLine, u"建仓保证金比例15%，所需占用保证金600.00元");
}

TEST(OpenPositionRules, ChecksBeforeAnOrderAndTheOrderCode) {
  CTradeOpenRules r = SimRules(100.2, 100);
  r.orderKind = 1;
  r.RefreshPrices(false);  // limit prices 100.5 and 99.7
  struct Case {
    const char* what;
    int direction;
    const char16_t* price;
    bool ok;
    const char16_t* code;
  };
  // clang-format off
  const Case cases[] = {
      {"buy at the buy price",          1, u"100.5", true,  u"E"},
      {"sell at the buy price",         2, u"100.5", true,  u"F"},
      {"buy at the sell price",         1, u"99.7",  true,  u"C"},
      {"sell below the sell price",     2, u"99.0",  true,  u"D"},
      {"between sell and buy: refused", 1, u"100.0", false, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.direction = c.direction;
    r.m_fields.price = c.price;
    r.UpdateStopBounds();
    r.UpdateMargin();
    CString msg, code;
    EXPECT_EQ(r.ValidateOrder(msg), c.ok);
    EXPECT_EQ(r.GetOrderCode(code, msg), c.ok);
    if (c.ok) EXPECT_EQ(code, c.code);
    else EXPECT_EQ(msg, u"价格不符合条件");
  }
  // stop-loss on the wrong side of its bound, then the take-profit
  r.direction = 1;
  r.m_fields.price = u"100.5";
  r.UpdateStopBounds();  // SB 99.8 "<", TB 101.0 ">"
  r.stopLossOn = r.takeProfitOn = 1;
  r.m_fields.stopLoss = u"99.9";
  r.m_fields.takeProfit = u"101.5";
  CString msg;
  EXPECT_FALSE(r.ValidateOrder(msg));
  EXPECT_EQ(msg, u"止损价格不符合条件！");
  r.m_fields.stopLoss = u"99.0";
  r.m_fields.takeProfit = u"100.9";
  EXPECT_FALSE(r.ValidateOrder(msg));
  EXPECT_EQ(msg, u"止盈价格不符合条件！");
  r.m_fields.takeProfit = u"101.5";
  EXPECT_TRUE(r.ValidateOrder(msg));
  // the spread check runs whenever its box is on, also in the limit kind
  r.allowSpread = 1;
  r.m_fields.spread = u"101";
  EXPECT_FALSE(r.ValidateOrder(msg));
  EXPECT_EQ(msg, u"请填写正确点差。\r\n点差范围最小0、最大100！");
  r.m_fields.spread = u"20";
  // the quote connection, when prices come from the data centre
  r.m_StrQuotePush = u"1";
  r.m_bQuoteConnected = false;
  EXPECT_FALSE(r.ValidateOrder(msg));
  EXPECT_EQ(msg, u"没有连接行情服务器！");
  r.m_bQuoteConnected = true;
  EXPECT_TRUE(r.ValidateOrder(msg));
  // the commodity gone from a later list: its values stay, orders are refused
  r.m_aCommodities[0].commodityCode = u"CUX";
  r.RefreshPrices(false);
  EXPECT_EQ(r.tick, 0.1);
  EXPECT_EQ(r.maxLots, 20);
  EXPECT_FALSE(r.ValidateOrder(msg));
  EXPECT_EQ(msg, u"商品信息不存在，请重新选择商品！");
}

TEST(OpenPositionRules, SpinSteps) {
  CTradeOpenRules r = SimRules(5.2, 5.1);
  r.m_aCommodities[0].tickSize = 0.01;
  r.orderKind = 1;
  r.RefreshPrices(false);
  // the price never goes below one tick, and a low price steps down, not up to 10
  r.m_fields.price = u"5.00";
  r.StepPrice(false);
  EXPECT_EQ(r.m_fields.price, u"4.99");
  r.m_fields.price = u"0.01";
  r.StepPrice(false);
  EXPECT_EQ(r.m_fields.price, u"0.01");
  r.StepPrice(true);
  EXPECT_EQ(r.m_fields.price, u"0.02");
  // lots stay within their limits
  r.minLots = 1;
  r.maxLots = 2;
  r.m_fields.lots = u"1";
  r.StepLots(false);
  EXPECT_EQ(r.m_fields.lots, u"1");
  r.StepLots(true);
  r.StepLots(true);
  EXPECT_EQ(r.m_fields.lots, u"2");
  EXPECT_EQ(r.m_fields.tipLine, u"提示：交易手数1至2 ！");
  r.m_fields.spread = u"100";
  r.StepSpread(true);
  EXPECT_EQ(r.m_fields.spread, u"100");
  EXPECT_EQ(r.m_fields.tipLine, u"提示：可设置点差范围最小0、最大100 ！");
  // a stop-loss never set starts from the bound beside it
  r.m_fields.stopLossBound = u"4.80";
  r.StepStopLoss(true);
  EXPECT_EQ(r.m_fields.stopLoss, u"4.81");
  r.stopLossPrice = 0.01;
  r.StepStopLoss(false);
  EXPECT_EQ(r.m_fields.stopLoss, u"0.00");
  r.m_fields.takeProfitBound = u"5.50";
  r.StepTakeProfit(false);
  EXPECT_EQ(r.m_fields.takeProfit, u"5.49");
}

TEST(OpenPositionRules, CommodityIndexKeepsWholeCharacters) {
  CTradeCommodityIndexMap map;
  T_TradeCommodityIndex e;
  EXPECT_FALSE(map.FindByIndex(0, e));
  EXPECT_EQ(map.FindByCode("AGX"), -1);
  T_TradeCommodity c = RulesCommodity();
  // 21 three-byte characters: 63 bytes fit whole; 22 are cut before the 22nd
  CString name;
  for (int i = 0; i < 22; ++i) name += u"银";
  c.commodityName = name;
  map.Add(0, MakeTradeCommodityIndex(0, c));
  T_TradeCommodity twin = c;
  twin.commodityName = u"Twin";
  map.Add(1, MakeTradeCommodityIndex(1, twin));
  map.Add(1, MakeTradeCommodityIndex(1, RulesCommodity()));  // an existing index keeps its entry
  ASSERT_TRUE(map.FindByIndex(0, e));
  EXPECT_EQ(std::string(e.name).size(), 63u);
  std::string silver21;
  for (int i = 0; i < 21; ++i) silver21 += "\xE9\x93\xB6";
  EXPECT_EQ(std::string(e.name), silver21);
  ASSERT_TRUE(map.FindByIndex(1, e));
  EXPECT_STREQ(e.name, "Twin");
  EXPECT_EQ(map.FindByCode("AGX"), 0);  // two with one code: the lower index
  EXPECT_EQ(map.FindByCode("agx"), -1);  // byte for byte
  // a name of 2-byte characters that does not end on a boundary at 63 bytes
  name.Empty();
  for (int i = 0; i < 40; ++i) name += u"é";
  c.commodityName = name;
  c.commodityCode = CString(u"X") + name;  // 81 bytes: cut to 63 - 1, whole characters
  e = MakeTradeCommodityIndex(2, c);
  EXPECT_EQ(std::string(e.name).size(), 62u);
  EXPECT_EQ(std::string(e.code).size(), 63u);
  EXPECT_EQ(static_cast<unsigned char>(e.name[61]), 0xA9);
}
