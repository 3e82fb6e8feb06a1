// What each figure a user sees must be, computed from the simulated market's own record (its
// minute bars and trades, day bars, books, finance files and calendar) and from nothing of the
// terminal: no view, data centre, formula or chart code is used here, so a figure the terminal
// gets wrong cannot be wrong here the same way.
//
// Times are the market's: seconds since 1970 read as exchange time. `at` is a moment of the
// market's trading day, at or before its clock (QuoteMarket::Now()); 0 stands for the clock. The
// market at a moment holds the trades before it, and at its clock every trade it has made.
// Volumes are the market's and the views': shares (a Hong Kong merch's too), an index's in
// hundreds of shares; `Hands` turns them into the lots of the few views that show hands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuoteMarket.h"

namespace truth {

using peers::QuoteMarket;

struct Bar {
  uint32_t time = 0;  // day, week and month bars: midnight of their first day; minute bars: their end
  double open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
};

enum class Period { Min1, Min5, Min15, Min30, Min60, Day, Week, Month };
// 前复权 brings older prices to today's basis, 后复权 newer prices to the oldest basis.
enum class Adjust { None, Forward, Backward };

// Minutes of a period (0 for day, week and month).
int PeriodMinutes(Period period);
const char* PeriodName(Period period);  // "1分钟" ... "月线"

// The clock of the market when `at` is 0, else `at`.
uint32_t MomentOf(const QuoteMarket& market, uint32_t at);
// Whether a trade at `time` is in the market at `at` (a moment, not 0).
bool TradedBy(const QuoteMarket& market, uint32_t time, uint32_t at);

// The trading day a moment belongs to (its midnight), the latest weekday on or before it.
uint32_t TradingDayOf(uint32_t at);

// Today's one-minute bars up to `at`, each stamped with its minute's end (09:31 for 09:30-09:31);
// the minute in progress at `at` is the last, built from the trades so far.
std::vector<Bar> TodayMinutes(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// An index's volume and amount in each of today's minutes as its members traded them: the sums of
// their minutes (stamped as TodayMinutes; its market counts their shares as they do). Only time, volume
// and amount are set; none for a merch without members.
std::vector<Bar> MembersMinutes(const QuoteMarket& market, size_t index, uint32_t at = 0);

// The trend's average line: at each of today's minutes (stamped as TodayMinutes) the day's average
// so far, a merch's amount over its volume, an index's the level its volume traded at.
std::vector<double> AverageLine(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// Today's day bar at `at`: none before the day's first trade, the whole day after the close.
std::optional<Bar> DayBar(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// Every bar of a period at `at`, oldest first: the minute periods over the trading days the
// market keeps minutes of (the ten before today and today), cut in each day's sessions into runs
// of n trading minutes from the first open, a run crossing a break going on after it, stamped
// with the end of its last minute (a 60-minute bar of 09:30-10:30 is 10:30; a run cut short by
// the day's close is stamped with the close, as the served hour bars are); day bars with
// today's, weeks from Monday and calendar months, each stamped with its first trading day.
// Adjusted bars keep their amounts; their volumes are what the amounts buy at the adjusted
// average. Day bars are adjusted before they are merged into weeks and months.
std::vector<Bar> Bars(const QuoteMarket& market, size_t merch, Period period, uint32_t at = 0,
                      Adjust adjust = Adjust::None);

// The ex-rights records the quote server serves (the same for every merch but futures):
// per 10 shares the bonus and rights shares, the rights price and the cash paid.
struct ExRight {
  uint32_t day = 0;  // midnight of the ex-rights day
  double bonusPer10 = 0, rightsPer10 = 0, rightsPrice = 0, cashPer10 = 0;
};
std::vector<ExRight> ExRights(const QuoteMarket& market, size_t merch);
// A price of `day` adjusted across the records (forward: records after the day, backward: the
// records on or before it).
double AdjustPrice(double price, uint32_t day, const std::vector<ExRight>& records, Adjust adjust);

// ---- indicators (invalid values are NaN) ----
// The formula language's functions: MA over N (invalid before N values), EMA Y = (2X + (N-1)Y')/(N+1)
// and SMA Y = (M X + (N-M) Y')/N seeded with the first valid X, STD the sample deviation over N.
std::vector<double> MA(const std::vector<double>& x, int n);
std::vector<double> EMA(const std::vector<double>& x, int n);
std::vector<double> SMA(const std::vector<double>& x, int n, int m);
std::vector<double> STD(const std::vector<double>& x, int n);
std::vector<double> HHV(const std::vector<double>& x, int n);  // over the values there are
std::vector<double> LLV(const std::vector<double>& x, int n);

struct Line {
  std::string name;  // as the chart's title names it: "MA5", "DIF", "K", "UB", "MAVOL1" ...
  std::vector<double> values;
};
// The lines of a system indicator at its default parameters: "MA" (5, 10, 20, 60), "VOL" (VOLUME,
// MAVOL1 5, MAVOL2 10), "MACD" (12, 26, 9: DIF, DEA, MACD), "KDJ" (9, 3, 3: K, D, J),
// "RSI" (6, 12, 24: RSI1-3), "BOLL" (20, 2: BOLL, UB, LB), "EMA" (EMA12, EMA26 of the close).
// Empty for another name.
std::vector<Line> Indicator(const std::vector<Bar>& bars, const std::string& name);
// One line of it at the bar stamped `time` (NaN when the bar or the value is missing).
double IndicatorAt(const std::vector<Bar>& bars, const std::string& name, const std::string& line, uint32_t time);

// ---- the quote panel ----
struct Panel {
  bool traded = false;  // a trade of today before `at`
  double prevClose = 0, last = 0, open = 0, high = 0, low = 0;
  double change = 0, changePercent = 0;  // against the previous close (0 before the first trade)
  double amplitude = 0;                  // (high - low) / previous close, %
  double volume = 0, amount = 0, lastVolume = 0, average = 0;
  double volumeRatio = 0;       // 量比: volume per minute of today over that of the five days before
  double bidAskRatio = 0;       // 委比 %: (bids - asks) / (bids + asks) of the five best levels
  double bidAskDiff = 0;        // 委差: bids - asks, shares
  double outer = 0, inner = 0;  // 外盘/内盘: volume traded at the ask (a rise or an unchanged trade) and at the bid
  double turnover = 0;          // 换手 %: volume over the circulating shares (shares)
  double speed = 0;             // 涨速 %: last against the close of the minute that ended five minutes before
  // an index: its members above and below their previous close (上涨家数/下跌家数) and level
  int rise = 0, fall = 0, even = 0;
};
// The panel at the market's clock (books and finance as they stand; `at` cuts the trades).
Panel PanelOf(const QuoteMarket& market, size_t merch, uint32_t at = 0);
// The panels of many merchs at several moments (out[at][merch]), as PanelOf gives each: a merch's
// past days are read once for all its moments (a ranking's truth over a market class).
std::map<uint32_t, std::map<size_t, Panel>> PanelsAt(const QuoteMarket& market, const std::vector<size_t>& merchs,
                                                     const std::vector<uint32_t>& moments);

// Volume in hands, as a view that shows hands counts it: over the lot its market declares (100
// shares for stocks, 10 for bonds, 1 in Hong Kong, whatever a merch's board lot), a zero lot as 1.
double Hands(const QuoteMarket& market, size_t merch, double volume);

// ---- rankings ----
enum class Key { ChangePercent, Change, Last, Volume, Amount, Amplitude, VolumeRatio, BidAskRatio, Turnover, Speed };
double KeyOf(const Panel& panel, Key key);
// The merchs in the order of a key (ties by market, then code), and the key of each.
struct Ranked {
  const peers::SimMerch* merch = nullptr;
  double key = 0;
};
std::vector<Ranked> RankOrder(const QuoteMarket& market, const std::vector<const peers::SimMerch*>& merchs, Key key,
                              bool descending, uint32_t at = 0);
// Whether a shown order of codes (the first rows of a report) is one the key allows (ties in any
// order); empty when it is, else what is wrong ("row 3 000012: 涨幅 1.9500, truth 2.1000 (000031)":
// the row's key and the key the truth has in that row, with the truth's merch there).
std::string CheckOrder(const QuoteMarket& market, uint16_t marketId, const std::vector<std::string>& shownCodes,
                       Key key, bool descending, uint32_t at = 0);

// ---- intervals ----
// 阶段排行 over the trading days [from, to] (midnights; today's bar counts when `to` is today).
struct Phase {
  bool any = false;     // a bar in the range
  double preClose = 0;  // the close before the range (the first bar's open without one)
  double open = 0, high = 0, low = 0, close = 0;
  double rise = 0;                // (close - preClose) / preClose, %
  double volume = 0, amount = 0;  // summed, shares
  double volumeChange = 0;        // the last five bars' volume over the five ending at the range's first, less 1, %
  double turnover = 0;            // volume over the circulating shares, %
};
Phase PhaseOf(const QuoteMarket& market, size_t merch, uint32_t from, uint32_t to, Adjust adjust = Adjust::None,
              uint32_t at = 0);

// 区间统计 / 分时区间统计 over today's minute bars stamped in [firstStamp, lastStamp] and the trades
// of those minutes.
struct Interval {
  size_t minutes = 0, trades = 0;
  double open = 0, high = 0, low = 0, close = 0;
  double reference = 0;              // the close before the interval (the previous close before the day's first minute)
  double rise = 0, risePercent = 0;  // close against the reference
  double amplitude = 0, amplitudePercent = 0;   // high - low, over the low
  double volume = 0, amount = 0, perTrade = 0;  // shares, per trade
  // 区间均价: a merch's amount over its volume; an index's the level its volume traded at, its own average line
  double average = 0;
  double inner = 0, outer = 0, neutral = 0;  // trades at the bid, at the ask, unchanged
};
Interval IntervalOf(const QuoteMarket& market, size_t merch, uint32_t firstStamp, uint32_t lastStamp, uint32_t at = 0);

// ---- time and sales ----
struct TradeRow {
  uint32_t time = 0;
  uint16_t ms = 0;
  double price = 0, volume = 0;  // shares
  int side = 0;                  // 1 at the ask (a rise), -1 at the bid (a fall), 0 unchanged
  double amount = 0;             // what the trade was worth, as the market booked it
};
// Today's trades up to `at`, oldest first.
std::vector<TradeRow> Trades(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// ---- the tick chart (闪电图): a node a trade ----
struct TickChart {
  size_t trades = 0;
  double last = 0;                   // the last trade's price
  double mean = 0;                   // its average line: the plain mean of the day's trade prices (volumes do not weigh it)
  double volume = 0;                 // the last trade's, shares
  double volume5 = 0, volume10 = 0;  // the means of the last 5 and 10 trades' volumes (NaN with fewer)
};
TickChart TickChartOf(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// ---- the price table (分价表) ----
// Today's volume at each price traded up to `at`, highest price first: at the ask (a rise), at the
// bid (a fall) and unchanged, shares.
struct PriceRow {
  double price = 0, volume = 0;
  double atAsk = 0, atBid = 0, unchanged = 0;
};
std::vector<PriceRow> PriceTable(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// ---- Hong Kong brokers ----
struct BrokerTotal {
  uint16_t broker = 0;
  double bought = 0, sold = 0;  // trades
};
// Each seat's day, the seats of the buying group, the selling group and the others, and the totals.
struct BrokerDay {
  std::vector<BrokerTotal> groups[3];
  double bought = 0, sold = 0;
};
BrokerDay BrokersOf(const QuoteMarket& market, size_t merch);
// The stocks a seat stands in on one side (0 bid, 1 ask): each merch of `merchs` (in their order)
// whose queue of that side holds the seat, and how many times; `queueOf` gives a merch's queue of a
// side as it stood at the moment judged.
struct BrokerStock {
  std::string code;
  int times = 0;
};
using QueueOf = std::function<std::vector<peers::SimQueueItem>(size_t merch, int side)>;
std::vector<BrokerStock> BrokerStocksOf(const std::vector<const peers::SimMerch*>& merchs, uint16_t seat, int side,
                                        const QueueOf& queueOf);

// ---- options ----
// The market's option terms: an American contract on the index, priced on a binomial tree of
// kMarketSteps steps at the rate kMarketRate, over the days from the moment's day to the expiry
// counted both inclusive (a year of 365 days).
inline constexpr double kMarketRate = QuoteMarket::kOptionRate;
inline constexpr int kMarketSteps = QuoteMarket::kOptionSteps;
double YearsToExpiry(uint32_t expiryYmd, uint32_t at);
// The European value.
double BlackScholes(bool call, double spot, double strike, double years, double rate, double volatility);
// The American value on a tree of `steps` (up e^(v sqrt(dt)), down its inverse, the risk-neutral
// chance of a rise (e^(r dt) - down) / (up - down), exercised early wherever that is worth more).
double AmericanValue(bool call, double spot, double strike, double years, double rate, double volatility,
                     int steps = kMarketSteps);
// The volatility at which the tree gives `price` (NaN when none does).
double ImpliedVolatility(bool call, double price, double spot, double strike, double years, double rate,
                         int steps = kMarketSteps);
struct OptionFigures {
  bool call = false;
  double spot = 0, strike = 0, years = 0, last = 0;
  double impliedVolatility = 0;  // of the last price, a fraction (NaN when the price has none)
  // the call less the put of the same terms (NaN without the other side's trade) and the bounds an
  // American pair keeps: spot - strike <= call - put <= spot - strike e^(-rT)
  double callLessPut = 0, parityLow = 0, parityHigh = 0;
};
OptionFigures OptionOf(const QuoteMarket& market, size_t merch, double rate = kMarketRate, uint32_t at = 0);

// ---- warrants ----
// A warrant's figures of its finance record, which stand at the previous closes for the day: its
// price to a share d = its previous close x its conversion ratio (warrants to a share), s its share's
// previous close; the gearing s / d and the premium, %, what the share costs through the warrant over
// its price: a call (strike + d - s) / s, a put (s - strike + d) / s. `any` false (both NaN) for a
// merch with no share of its underlying's code on the Hong Kong main board or without both closes.
struct WarrantFigures {
  bool any = false;
  double share = 0, price = 0;  // s and d
  double gearing = 0, premium = 0;
};
WarrantFigures WarrantOf(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// ---- order flow ----
// Today's trades up to `at` classed by their amount at the market's terms: 0 extra-large from
// kExtraLargeOrder yuan, 1 large from kLargeOrder, 2 medium from kMediumOrder, 3 small; a trade is a
// buy unless it was at the bid (a fall), so the buys are the panel's 外盘.
inline constexpr double kExtraLargeOrder = QuoteMarket::kExtraLargeOrder, kLargeOrder = QuoteMarket::kLargeOrder,
                        kMediumOrder = QuoteMarket::kMediumOrder;
int OrderClassOf(double amount);
struct OrderFlow {
  double buyVolume[4] = {}, sellVolume[4] = {}, buyAmount[4] = {}, sellAmount[4] = {};
  size_t trades = 0;
  double circulating = 0;  // the merch's circulating shares (0 none)
  double BuyAmount() const;
  double SellAmount() const;
  double Volume() const;
  // a class's bought and sold volume over the circulating shares, % (0 without shares)
  double TurnoverPercent(int cls) const;
  double AmountPerTrade() const;   // yuan (0 without a trade)
  double SharesPerTrade() const;
  double BuyPercent() const;       // bought amount over all, %
};
OrderFlow OrderFlowOf(const QuoteMarket& market, size_t merch, uint32_t at = 0);

// ---- the short-term monitor (短线监控) ----
// Today's short-term events up to `at`, oldest first, each a trade of the day: a trade of 500万 yuan
// or more (kind 0), else an extra-large one (kind 1, a big order); a rapid move (kind 2), a trade at
// which the price stands 1 % or more above (or below) the last trade before the minute that ended
// five minutes or more before it (the day's first trade while none did), once, and again only after
// the move came back within half a percent. Sold: at the bid, or a rapid fall.
inline constexpr double kShortTermTrade = 5e6, kRapidMovePercent = 1.0;
struct ShortTermEvent {
  uint32_t time = 0;
  double price = 0, volume = 0;  // the trade's, shares
  bool sold = false;
  int kind = 0;
  double change = 0;  // kind 2: the move, %
};
std::vector<ShortTermEvent> ShortTermEventsOf(const QuoteMarket& market, size_t merch, uint32_t at = 0);
// ---- the panels' figures of the day bars (today's as it stands) ----
// 主力成本: the closes of the last n bars weighted by their volumes (NaN without volume).
double CostLevel(const std::vector<Bar>& days, size_t n);
// 持仓仓位: the close's place in the range of the last n bars' highs and lows, % (NaN for an empty range),
// averaged over the last m bars (MA's rule: NaN with fewer valid places).
double RangePlace(const std::vector<Bar>& days, int n = 20, int m = 3);
// 相关数值: the pivots of a bar: CDP = (H + L + C) / 3, AH = CDP + (H - L), NH = 2 CDP - L, NL = 2 CDP - H,
// AL = CDP - (H - L).
struct Pivots {
  double cdp = 0, ah = 0, nh = 0, nl = 0, al = 0;
};
Pivots PivotsOf(const Bar& bar);
// 相关数值: the price limits' step from the previous close as the view's rule works it out: a tenth of the
// served (single-precision) close, rounded to cents half up in single precision (14.15 gives 1.42: the
// limits 15.57 and 12.73).
double LimitStep(double prevClose);
// 相关数值 on 000001 (market 0) or 399001 (market 1000): the market-wide figures of the index's members at a
// moment: their total and float shares, the values of both at the latest price in yuan (a share quoted in
// dollars or Hong Kong dollars at the market's rate), and over the shares quoted in yuan the average P/E and
// P/B (their value over their earnings and their net assets) and return on equity (earnings over net
// assets, in percent).
struct IndexFinance {
  double shares = 0, floating = 0, value = 0, floatValue = 0, pe = 0, pb = 0, roe = 0;
};
IndexFinance IndexFinanceOf(const QuoteMarket& market, size_t index, uint32_t at = 0);

// ---- the chip distribution (筹码分布) ----
// Where the circulating shares were bought and are still held, walked over bars oldest first: the
// price range of the bars' lows and highs in `slots` equal slots; each bar turns over t = its volume
// over the circulating shares (a fixed `rate` without them) times `decay`, kept within 0.0001-0.999,
// so every slot keeps 1 - t of what it held, and the bar's volume is spread evenly over the slots of
// its low to its high. Single precision, as the chips' record holds its slots.
struct ChipSlot {
  float price = 0, amount = 0;
};
// `before` > 0: only the chips bought before the last `before` bars, as much of them as is still held
// (on the same slots; none when `before` is the bar count or more).
std::vector<ChipSlot> ChipsOf(const std::vector<Bar>& bars, double circulating, int slots = 600, double decay = 1,
                              double rate = 0.003, size_t before = 0);
// What the chips hold in all.
double ChipsHeld(const std::vector<ChipSlot>& chips);
// The figures a user reads of the chips: the price at which the held shares counted from the
// highest price down (or from the lowest up) first reach a share of the whole (NaN never), the share
// held at or below a price, and a cost range's concentration.
double ChipPriceFromTop(const std::vector<ChipSlot>& chips, double share);
double ChipPriceFromBottom(const std::vector<ChipSlot>& chips, double share);
double ChipShareAtOrBelow(const std::vector<ChipSlot>& chips, double price);
inline double ChipConcentration(double lower, double upper) { return (upper - lower) / (upper + lower) * 100; }

// ---- blocks ----
// 板块列表: a block's members today at `at`: their mean change (%, a member without a trade today at 0),
// the one that rose most (the first of equals) and its rise, the rising and falling ones, their amount and
// volume, and their mean rise over 3 days (the price now, or the previous close without a trade, against
// the close of the third trading day before today).
struct BlockDay {
  size_t members = 0;
  double rise = 0, leaderRise = 0, rise3 = 0, amount = 0, volume = 0;
  const peers::SimMerch* leader = nullptr;
  int up = 0, down = 0;
};
BlockDay BlockDayOf(const QuoteMarket& market, const std::vector<const peers::SimMerch*>& members, uint32_t at = 0);
// 港股成交统计: a block's members on a trading day (midnight) against the close before it: rising, falling
// and unchanged (within half a tenth of a cent), and the amounts of the rising (inflow) and falling (outflow)
// ones that day. A member without a bar that day or before it is not counted.
struct BlockMoves {
  int up = 0, down = 0, even = 0;
  double inflow = 0, outflow = 0;
};
BlockMoves BlockMovesOf(const QuoteMarket& market, const std::vector<const peers::SimMerch*>& members, uint32_t day);

// ---- comparing what is shown with the truth ----
// Whether a shown figure agrees with the truth to the shown decimals (half a unit of the last
// shown place, and a relative 1e-6 for float noise).
bool Agrees(double shown, double truth, int decimals);
// Empty when it agrees, else "MA5 at 2026-12-30: shown 2.53, truth 2.55".
std::string Compare(const std::string& figure, uint32_t time, double shown, double truth, int decimals);
// "2026-12-30" for a day, "2026-12-30 10:30" for a moment inside one.
std::string TimeText(uint32_t time);

}  // namespace truth
