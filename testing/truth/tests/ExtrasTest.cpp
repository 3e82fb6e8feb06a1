// Intervals, time and sales, Hong Kong lots and brokers and the options' figures, by hand and
// against the simulated market.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "Truth.h"
#include "TruthTestMarket.h"

namespace {

using peers::QuoteMarket;

using truthtest::IndexOf;
using truthtest::kFriday;
using truthtest::kToday;

TEST(Options, TheModelsAgreeWithHandValues) {
  struct Case {
    bool call, american;
    double spot, strike, years, rate, volatility;
    int steps;
    double value;
  };
  // clang-format off
  const Case cases[] = {
      {true, false, 100, 100, 1, 0.05, 0.2, 0, 10.450583572185565},
      {false, false, 100, 100, 1, 0.05, 0.2, 0, 5.573526022256971},
      {true, false, 42, 40, 0.5, 0.1, 0.2, 0, 4.759422392871532},
      // one step: up e^0.2 = 1.221403, down 0.818731, rise (e^0.05 - down) / (up - down) = 0.577494;
      // the call 0.577494 x 22.1403 / e^0.05, the put 0.422506 x 18.1269 / e^0.05
      {true, true, 100, 100, 1, 0.05, 0.2, 1, 12.162284964623941},
      {false, true, 100, 100, 1, 0.05, 0.2, 1, 7.285227414695336},
      // two steps, a put struck at 110: exercised at once at the lower node (23.1877 over 20.4718 held),
      // the root (0.553909 x 4.35077 + 0.446091 x 23.1877) / e^0.025
      {false, true, 100, 110, 1, 0.05, 0.2, 2, 12.438860900230535},
      {true, true, 100, 90, 0, 0.05, 0.2, 50, 10},  // expired: what it pays
  };
  // clang-format on
  for (const Case& c : cases) {
    const double value = c.american
                             ? truth::AmericanValue(c.call, c.spot, c.strike, c.years, c.rate, c.volatility, c.steps)
                             : truth::BlackScholes(c.call, c.spot, c.strike, c.years, c.rate, c.volatility);
    EXPECT_NEAR(value, c.value, 1e-9) << c.spot << " " << c.strike << " " << c.steps;
    if (c.american && c.years > 0) {
      EXPECT_NEAR(truth::ImpliedVolatility(c.call, c.value, c.spot, c.strike, c.years, c.rate, c.steps), c.volatility,
                  1e-9);
    }
  }
  // below the intrinsic value no volatility gives the price
  EXPECT_TRUE(std::isnan(truth::ImpliedVolatility(true, 1, 100, 90, 1, 0.05)));
  // Monday 2024-03-04 to Wednesday 2024-03-27, both counted: 24 days, whatever the hour
  EXPECT_NEAR(truth::YearsToExpiry(20240327, kToday + 37800), 24.0 / 365, 1e-12);
  EXPECT_NEAR(truth::YearsToExpiry(20240304, kToday + 57000), 1.0 / 365, 1e-12);
}

TEST(Options, TheMarketsContractsShowItsVolatilityAndKeepParity) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 37800});
  market.AddOptionMarkets();
  int judged = 0, pairs = 0;
  for (const peers::SimMerch* m : market.MerchsOf(2008)) {
    const truth::OptionFigures f = truth::OptionOf(market, m->index);
    if (std::isnan(f.impliedVolatility) || f.years <= 0) continue;
    // near the money the price carries the volatility well past its tick
    if (std::fabs(f.strike - f.spot) > 600) continue;
    ++judged;
    EXPECT_NEAR(f.impliedVolatility, QuoteMarket::kOptionVolatility, 0.0002) << m->code;
    if (!std::isnan(f.callLessPut)) {
      ++pairs;
      EXPECT_GE(f.callLessPut, f.parityLow - 0.02) << m->code;
      EXPECT_LE(f.callLessPut, f.parityHigh + 0.02) << m->code;
    }
    // at another rate the same price reads as another volatility
    const truth::OptionFigures other = truth::OptionOf(market, m->index, 0.03);
    if (f.call) {
      EXPECT_GT(other.impliedVolatility, f.impliedVolatility + 0.0005) << m->code;
    }
  }
  EXPECT_GE(judged, 8);
  EXPECT_GE(pairs, 4);
}

TEST(Intervals, AnIntervalOfTodayHoldsItsMinutesAndTrades) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 39600});
  for (auto [id, code, trades] : {std::tuple<uint16_t, const char*, size_t>{1, "600005", 31 * 20}, {0, "000001", 31}}) {
    const size_t merch = IndexOf(market, id, code);
    const truth::Interval v = truth::IntervalOf(market, merch, kToday + 36000, kToday + 37800);
    // the minutes stamped 10:00 to 10:30, each of twenty trades (an index's one)
    EXPECT_EQ(v.minutes, 31u) << code;
    EXPECT_EQ(v.trades, trades) << code;
    EXPECT_GE(v.average, v.low) << code;
    EXPECT_LE(v.average, v.high) << code;
    EXPECT_NEAR(v.inner + v.outer + v.neutral, v.volume, 1e-6 * v.volume) << code;
    const std::vector<truth::Bar> minutes = truth::TodayMinutes(market, merch);
    EXPECT_EQ(minutes[28].time, kToday + 35940) << code;  // 09:59
    EXPECT_DOUBLE_EQ(v.reference, minutes[28].close) << code;
    EXPECT_DOUBLE_EQ(v.open, minutes[29].open) << code;
    EXPECT_DOUBLE_EQ(v.close, minutes[59].close) << code;
    EXPECT_NEAR(v.risePercent, (v.close - v.reference) / v.reference * 100, 1e-9) << code;
  }
  EXPECT_EQ(truth::IntervalOf(market, 0, kToday + 50000, kToday + 50000).minutes, 0u);  // in the future
}

TEST(Intervals, APhaseSumsItsDaysAndTurnsOverTheFloat) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 55800});
  const size_t merch = IndexOf(market, 1001, "000010");
  const std::vector<peers::SimBar> before = market.DayBars(merch, kFriday, 2);  // Thursday and Friday
  const std::optional<truth::Bar> today = truth::DayBar(market, merch);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_TRUE(today);
  const truth::Phase p = truth::PhaseOf(market, merch, kFriday, kToday);
  ASSERT_TRUE(p.any);
  EXPECT_FLOAT_EQ(p.preClose, before[0].close);
  EXPECT_FLOAT_EQ(p.open, before[1].open);
  EXPECT_FLOAT_EQ(p.close, today->close);
  EXPECT_NEAR(p.volume, before[1].volume + today->volume, 1);
  EXPECT_NEAR(p.rise, (today->close - before[0].close) / before[0].close * 100, 1e-4);
  EXPECT_NEAR(p.turnover, p.volume / market.Finance(merch).circulatingShares * 100, 1e-9);
  // a view that shows hands counts 100 shares a hand here
  EXPECT_DOUBLE_EQ(truth::Hands(market, merch, p.volume), p.volume / 100);
  EXPECT_FALSE(truth::PhaseOf(market, merch, kToday + 86400, kToday + 2 * 86400).any);
}

TEST(TimeAndSales, RowsAreTheDaysTradesInTheirLots) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 34800});
  for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600000"}, {2002, "00005"}}) {
    const size_t merch = IndexOf(market, id, code);
    const peers::SimMerch& m = market.Merchs()[merch];
    const std::vector<truth::TradeRow> rows = truth::Trades(market, merch);
    // the opening auction's match at the open, at the day's open price, then ten minutes of a trade
    // each step from the merch's first continuous trade (a few steps after the open), each in whole lots
    const uint32_t open = kToday + 34200, step = QuoteMarket::kStepSeconds;
    ASSERT_GT(rows.size(), 2u) << code;
    EXPECT_EQ(rows.front().time, open) << code;
    EXPECT_DOUBLE_EQ(rows.front().price, market.Quote(merch).open) << code;
    EXPECT_DOUBLE_EQ(rows.front().volume, market.OpeningAuction(merch).back().volume) << code;
    EXPECT_GT(rows[1].time, open) << code;
    EXPECT_LT(rows[1].time, open + 15 * step) << code;
    EXPECT_GE(rows.back().time + step, kToday + 34800) << code;  // the last step before the clock
    for (size_t i = 2; i < rows.size(); ++i) ASSERT_EQ(rows[i].time, rows[i - 1].time + step) << code << " row " << i;
    const double lot = m.lotSize ? m.lotSize : 100;
    for (const truth::TradeRow& r : rows) {
      EXPECT_GT(r.volume, 0) << code;
      EXPECT_DOUBLE_EQ(r.volume / lot, std::round(r.volume / lot)) << code;
    }
    // in hands as their market declares its lot: 100 shares a hand for the share, none in Hong Kong
    EXPECT_DOUBLE_EQ(truth::Hands(market, merch, rows.back().volume), rows.back().volume / (id == 1 ? 100 : 1)) << code;
    // the first five minutes
    const auto early =
        std::count_if(rows.begin(), rows.end(), [](const truth::TradeRow& r) { return r.time < kToday + 34500; });
    EXPECT_EQ(truth::Trades(market, merch, kToday + 34500).size(), size_t(early)) << code;
    EXPECT_GT(early, 80) << code;
    EXPECT_DOUBLE_EQ(rows.back().price, truth::PanelOf(market, merch).last) << code;
  }
}

// The price table against the panel's figures (the day's volume from the minute bars, 外盘 and 内盘
// from the trades' directions) and the day's range: each price once, highest first.
TEST(PriceTable, ThePricesHoldTheDaysVolumeWithinItsRangeSplitByTheTradesSides) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 36000});
  for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600000"}, {2002, "00005"}}) {
    const size_t merch = IndexOf(market, id, code);
    for (uint32_t at : {kToday + 34260, kToday + 36000}) {
      const std::vector<truth::PriceRow> rows = truth::PriceTable(market, merch, at);
      const truth::Panel p = truth::PanelOf(market, merch, at);
      ASSERT_FALSE(rows.empty()) << code;
      double volume = 0, bid = 0, ask = 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (i) {
          EXPECT_LT(rows[i].price, rows[i - 1].price) << code << " row " << i;
        }
        EXPECT_NEAR(rows[i].atAsk + rows[i].atBid + rows[i].unchanged, rows[i].volume, 1e-6 * rows[i].volume);
        volume += rows[i].volume, bid += rows[i].atBid, ask += rows[i].atAsk + rows[i].unchanged;
      }
      EXPECT_NEAR(volume, p.volume, 1e-6 * p.volume) << code;
      EXPECT_NEAR(bid, p.inner, 1e-6 * p.volume) << code;
      EXPECT_NEAR(ask, p.outer, 1e-6 * p.volume) << code;
      // (a Hong Kong minute's high may be a price no trade of the day was made at: within the range)
      EXPECT_LE(rows.front().price, p.high + 1e-4) << code;
      EXPECT_GE(rows.back().price, p.low - 1e-4) << code;
      if (id == 1) {
        EXPECT_FLOAT_EQ(rows.front().price, p.high) << code;
      }
      if (id == 1) {
        EXPECT_FLOAT_EQ(rows.back().price, p.low) << code;
      }
    }
  }
  // by hand: at the open's first minute 600000 has traded a few times; its first trade's price holds
  // at least that trade's volume
  const size_t merch = IndexOf(market, 1, "600000");
  const std::vector<truth::TradeRow> trades = truth::Trades(market, merch, kToday + 34260);
  ASSERT_FALSE(trades.empty());
  const auto rows = truth::PriceTable(market, merch, kToday + 34260);
  const auto first = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.price == trades.front().price; });
  ASSERT_NE(first, rows.end());
  EXPECT_GE(first->volume, trades.front().volume);
  EXPECT_TRUE(truth::PriceTable(market, merch, kToday + 34000).empty()) << "before the open";
  // the day opens with a trade: the open's price holds the opening auction's match (an A share and a
  // Hong Kong share)
  for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600003"}, {2002, "00001"}}) {
    const size_t m = IndexOf(market, id, code);
    const auto table = truth::PriceTable(market, m);
    const auto open = std::find_if(table.begin(), table.end(), [&](auto& r) { return r.price == market.Quote(m).open; });
    ASSERT_NE(open, table.end()) << code << " no trade at the open";
    EXPECT_GE(open->volume, market.OpeningAuction(m).back().volume) << code;
  }
}

// The seats' in/out figures count the day's trades (the view's "当日总次数"): each trade has one
// buying and one selling seat.
TEST(HongKongBrokers, TheSeatsCountTheDaysTrades) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 39600});
  const size_t merch = IndexOf(market, 2002, "00008");
  const truth::BrokerDay day = truth::BrokersOf(market, merch);
  const double trades = static_cast<double>(truth::Trades(market, merch).size());
  EXPECT_GT(trades, 0);
  EXPECT_DOUBLE_EQ(day.bought, trades);
  EXPECT_DOUBLE_EQ(day.sold, trades);
  for (const truth::BrokerTotal& b : day.groups[0]) EXPECT_GE(b.bought, 2 * b.sold) << b.broker;
  for (const truth::BrokerTotal& b : day.groups[1]) EXPECT_GE(b.sold, 2 * b.bought) << b.broker;
}

// The stocks a seat stands in: a share's bid queue read by hand (its seats, the marks that close its
// levels) gives its count; a seat of no queue stands nowhere.
TEST(HongKongBrokers, ASeatStandsInTheStocksWhoseQueuesHoldIt) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 39600});
  const auto level2 = [&](size_t merch, int side) { return market.Level2(merch, side); };
  const std::vector<const peers::SimMerch*> shares = market.MerchsOf(2002);
  const size_t merch = IndexOf(market, 2002, "00007");
  const std::vector<peers::SimQueueItem> bid = market.Level2(merch, 0);
  ASSERT_FALSE(bid.empty());
  const uint16_t seat = bid.front().broker;
  int byHand = 0;
  for (const peers::SimQueueItem& q : bid) byHand += q.kind == 0 && q.broker == seat;
  const std::vector<truth::BrokerStock> stocks = truth::BrokerStocksOf(shares, seat, 0, level2);
  const auto it = std::find_if(stocks.begin(), stocks.end(), [](auto& s) { return s.code == "00007"; });
  ASSERT_NE(it, stocks.end());
  EXPECT_EQ(it->times, byHand);
  for (size_t k = 1; k < stocks.size(); ++k) EXPECT_LT(stocks[k - 1].code, stocks[k].code) << "the market's order";
  EXPECT_TRUE(truth::BrokerStocksOf(shares, 4444, 0, level2).empty());
  EXPECT_TRUE(truth::BrokerStocksOf(shares, 4444, 1, level2).empty());
}

TEST(OrderFlow, TradesAreClassedByTheirAmountAndAddUpToTheDay) {
  // the classes' lower bounds are the market's terms, in yuan
  for (auto [amount, cls] : {std::pair<double, int>{80000, 0}, {50000, 0}, {49999.99, 1}, {10000, 1}, {9999.5, 2},
                             {5000, 2}, {4999, 3}, {0, 3}})
    EXPECT_EQ(truth::OrderClassOf(amount), cls) << amount;
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 37800});
  for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600000"}, {1, "600025"}, {2002, "00001"}}) {
    const size_t merch = IndexOf(market, id, code);
    const truth::OrderFlow f = truth::OrderFlowOf(market, merch);
    const truth::Panel p = truth::PanelOf(market, merch);
    // the day's trades, its volume and amount shared out; the buys are 外盘
    EXPECT_EQ(f.trades, truth::Trades(market, merch).size()) << code;
    EXPECT_NEAR(f.Volume(), p.volume, 1e-6 * p.volume) << code;
    EXPECT_NEAR(f.BuyAmount() + f.SellAmount(), p.amount, 2e-6 * p.amount) << code;
    double bought = 0, turnover = 0;
    for (int c = 0; c < 4; ++c) bought += f.buyVolume[c], turnover += f.TurnoverPercent(c);
    EXPECT_NEAR(bought, p.outer, 1e-6 * p.volume) << code;
    EXPECT_NEAR(turnover, p.turnover, 1e-6 * p.turnover) << code;
    EXPECT_NEAR(f.AmountPerTrade() * double(f.trades), p.amount, 2e-6 * p.amount) << code;
    EXPECT_NEAR(f.BuyPercent(), f.BuyAmount() / p.amount * 100, 1e-3) << code;
    // the trades of a moment before hold fewer
    EXPECT_LT(truth::OrderFlowOf(market, merch, kToday + 36000).trades, f.trades) << code;
  }
}

TEST(TickChart, ItsAverageIsThePlainMeanOfTheTradePrices) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 37800});
  const size_t merch = IndexOf(market, 1, "600000");
  // just after the day's third trade: fewer than five
  const std::vector<truth::TradeRow> trades = truth::Trades(market, merch);
  ASSERT_GE(trades.size(), 10u);
  const uint32_t third = trades[2].time + 1;
  const std::vector<truth::TradeRow> early = truth::Trades(market, merch, third);
  ASSERT_GE(early.size(), 1u);
  ASSERT_LT(early.size(), 5u);
  const truth::TickChart first = truth::TickChartOf(market, merch, third);
  EXPECT_EQ(first.trades, early.size());
  EXPECT_TRUE(std::isnan(first.volume5));
  double sum = 0;
  for (const truth::TradeRow& t : early) sum += t.price;
  EXPECT_DOUBLE_EQ(first.mean, sum / double(early.size()));
  // later: the last trade's figures, and a mean that the volumes do not weigh
  const truth::TickChart c = truth::TickChartOf(market, merch);
  const truth::Panel p = truth::PanelOf(market, merch);
  EXPECT_EQ(c.last, p.last);
  EXPECT_EQ(c.volume, trades.back().volume);
  double five = 0;
  for (size_t k = trades.size() - 5; k < trades.size(); ++k) five += trades[k].volume;
  EXPECT_DOUBLE_EQ(c.volume5 * 5, five);
  EXPECT_GE(c.mean, p.low);
  EXPECT_LE(c.mean, p.high);
  EXPECT_GT(std::fabs(c.mean - p.average), 1e-6);
}

}  // namespace

namespace {

// The short-term events are the day's trades: the market's records, each an extra-large trade or a
// five-minute move of 1 %, and a moment before holds the events made before it.
TEST(ShortTerm, TheEventsAreTheDaysBigTradesAndRapidMoves) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, 37800});
  for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600001"}, {2002, "00001"}, {2004, "10003"}}) {
    SCOPED_TRACE(code);
    const size_t merch = IndexOf(market, id, code);
    const std::vector<truth::ShortTermEvent> events = truth::ShortTermEventsOf(market, merch);
    const std::vector<QuoteMarket::SimShortEvent> served = market.ShortTermEvents(merch);
    ASSERT_FALSE(events.empty());
    ASSERT_EQ(events.size(), served.size());
    for (size_t k = 0; k < events.size(); ++k) {
      EXPECT_EQ(events[k].time, served[k].time) << k;
      EXPECT_EQ(events[k].price, served[k].price) << k;
      EXPECT_EQ(events[k].volume, served[k].volume) << k;
      EXPECT_EQ(events[k].kind, served[k].kind) << k;
      EXPECT_EQ(events[k].sold, served[k].sell != 0) << k;
      EXPECT_NEAR(events[k].change, served[k].change, 1e-4) << k;
      if (events[k].kind == 2) {
        EXPECT_GE(std::fabs(events[k].change), truth::kRapidMovePercent) << k;
      }
    }
    const uint32_t before = kToday + 36000;
    size_t earlier = 0;
    for (const truth::ShortTermEvent& e : events) earlier += e.time < before;
    EXPECT_EQ(truth::ShortTermEventsOf(market, merch, before).size(), earlier);
  }
  EXPECT_TRUE(truth::ShortTermEventsOf(market, IndexOf(market, 0, "000001")).empty()) << "an index places no orders";
}

}  // namespace
