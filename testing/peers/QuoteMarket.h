// A simulated market behind the loopback quote server: a seeded, deterministic
// generator of markets and merchs (stocks, indices, warrants, futures, Hong
// Kong merchs), their trading sessions, day and minute bar history, realtime
// quotes with ten-level books moving by a random walk, ticks, level-2 queues
// and broker queues. The same seed always gives the same market, so tests
// build their expected values from a generator of their own.
//
// Times are seconds since 1970 read as exchange time (the simulation keeps
// exchange clocks in UTC). Texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

struct SimSession {
  uint32_t open = 0;   // seconds of the day
  uint32_t close = 0;  // seconds of the day; below open: the next day
};

struct SimMarket {
  uint16_t id = 0;
  std::string code;
  std::string enName;
  std::string name;
  uint8_t reportType = 1;
  int8_t zone = 8;
  uint32_t dayStart = 0;  // seconds of the day at which the trading day begins
  uint32_t dayEnd = 0;
  uint16_t volumeUnit = 100;
  float tick = 0.01f;
  std::vector<SimSession> sessions;
  std::string region;    // whose holidays close it (the holiday table's regions)
  std::string exchange;  // the exchange it trades on, of its region's (ExchangeTable)
};

enum class SimKind { Stock, Index, Warrant, Future, HongKong, Option };

struct SimMerch {
  size_t index = 0;  // position in Merchs()
  uint16_t market = 0;
  std::string code;
  std::string name;
  std::string shortName;
  std::string enName;
  SimKind kind = SimKind::Stock;
  uint8_t decimals = 2;
  float basePrice = 10.f;
  uint32_t flags = 0;  // merch flags beyond the kind: 256 broker queues, 512 VCM, 1024 CAS
  // contract terms of futures and options (empty or zero for other merchs): the class code
  // shared by an index, its futures and options, the underlying's code, the option-kind code
  // ("6" call, "7" put), the expiry date (yyyymmdd) and the strike
  std::string classCode, underlying, optionKind;
  uint32_t expiry = 0;
  float strike = 0.f;
  // Hong Kong listings: board lot, trading currency, spread-table key and the finance-report
  // kind (1 company, 2 bank, 0 none)
  uint32_t lotSize = 0;
  std::string currency, spreadKey;
  uint8_t financeKind = 0;
};

// One bar; the same fields as the quote protocol's bar record.
struct SimBar {
  uint32_t time = 0;
  float open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0, hold = 0, avg = 0;
  uint16_t count1 = 0, count2 = 0;
  bool operator==(const SimBar&) const = default;
};

struct SimTick {
  uint32_t time = 0;
  uint16_t ms = 0;     // 0-999
  uint8_t number = 0;  // 0-63, the trade's number within its millisecond
  uint8_t kind = 0;
  float price = 0, volume = 0, amount = 0, hold = 0;
  uint8_t direction = 0;  // by the move: 2 a rise (at the ask), 1 a fall (at the bid), 0 unchanged
};

struct SimLevel {
  float price = 0;
  float volume = 0;
  uint16_t count = 0;
};

struct SimQuote {
  uint32_t time = 0;
  uint16_t ms = 0;
  uint8_t state = 0;  // trading state byte
  float last = 0, open = 0, high = 0, low = 0, avg = 0;
  float prevClose = 0, prevSettle = 0, volumeCur = 0, volumeTotal = 0, amount = 0;
  float holdPrev = 0, hold = 0;
  std::array<SimLevel, 10> bid{}, ask{};
  // Hong Kong figures: inner and outer volume, P/E, turnover rate, fund flow,
  // indicative equilibrium price and volume (-1 for none; set where a closing auction was
  // announced, and through a share's pre-open session as its auction stands)
  float innerVolume = 0, outerVolume = 0, pe = 0, turnover = 0, fundFlow = 0, iep = -1, iev = -1;
  double outerAmount = 0;  // a stock's amount traded at the ask
  // From the minute bars (an index has neither): the volume ratio, today's volume per minute
  // traded over the average minute volume of the five trading days before, and the five-minute
  // rise (%), the last price against the close of the minute that ended five minutes before (the
  // day's open while none did); 0 before the first minute.
  float volumeRatio = 0, speed = 0;
};

// The closing auction of a Hong Kong merch (merch flag 1024).
struct SimCas {
  std::string direction;  // up to four ASCII letters
  float imbalance = 0, reference = 0, lower = 0, upper = 0;
};

// The latest volatility-control window of a Hong Kong merch (merch flag 512).
struct SimVcm {
  int64_t start = 0, end = 0;  // seconds since 1970
  float reference = 0, lower = 0, upper = 0;
};

// A record of the opening call auction: its time, indicative price, matched volume (shares) and
// kind by the price's move ('0' unchanged, '1' a fall, '2' a rise).
struct SimAuction {
  uint32_t time = 0;
  float price = 0, volume = 0;
  char kind = '0';
};

// A broker (seat) of a breed's broker list.
struct SimBroker {
  uint16_t number = 0;
  std::string name;
  std::string enName;
};

// The figures of a merch's finance file.
struct SimFinance {
  float totalShares = 0;        // shares
  float circulatingShares = 0;  // shares
  float netAssetsPerShare = 0;
  // a Hong Kong company's file also carries its reporting unit (the divisor of its statement
  // amounts), its currency code, latest results, fiscal year and index membership (slots 1, 0,
  // 2, 3 and 4), and further figures by their slot number (5-103, not 19)
  float unit = 0;
  std::string currency, results, fiscalYear, constituent;
  std::map<int, float> slots;
  // a warrant's figures (zero for other merchs): the conversion ratio, the
  // issuer's gearing, the premium (%), the outstanding quantity and the
  // implied volatility (%), and the code the record is for
  float conversionRatio = 0, gearing = 0, premium = 0, outstanding = 0, volatility = 0;
  std::string code;
};

// One ex-rights record as the quote server's ex-rights file holds it: the ex-rights date and,
// per 10 shares, bonus and rights shares (in 1/10000 share), the rights price and the cash paid
// (in thousandths), further added shares (in 1/10000 share).
struct SimExRight {
  uint32_t date = 0;  // yyyymmdd
  uint32_t bonusShares = 0, rightsShares = 0, rightsPrice = 0, cashDividend = 0, addShares = 0;
};

// One level-2 queue entry: a broker number, or (kind 1) the mark that ends a level.
struct SimQueueItem {
  uint16_t broker = 0;
  uint8_t kind = 0;
};

class QuoteMarket {
 public:
  // Small: a handful of markets (ids 0, 1000, 5, 6, 2000, 3000) that the tests were written against.
  // Exchange: the markets of a full installation, each with codes in its usual range:
  //   0 index, 1 A, 2 B, 3 science board, 4 funds, 5 bonds (the first exchange);
  //   1000 index, 1001 A, 1002 B, 1004 small and medium, 1006 bonds, 1008 growth, 1009 funds (the second);
  //   2000 futures, 2002 main board, 2003 growth board, 2004 warrants, 2006 indexes (HSICC and HHICC among
  //   them), 2007 bull and bear certificates, 2018 exchange-traded funds (Hong Kong);
  //   4000 financial and 4001 commodity futures. Its logic-block file holds the market classes (collection 2).
  enum class Layout { Small, Exchange };
  static constexpr uint64_t kDefaultSeed = 20240304;
  static constexpr uint32_t kStepSeconds = 3;
  // A moment of the exchange: a day (its midnight) and a second of it, exchange time read as UTC.
  struct Moment {
    uint32_t day = 0;
    uint32_t second = 0;
    uint32_t Time() const { return day + second; }
  };
  // The moment the tests pin: Monday 2024-03-04 at the 09:30 open.
  static constexpr uint32_t kToday = 1709510400;
  static constexpr Moment kTestMoment{kToday, 34200};
  // The exchange's clock (zone +8) now, from the system clock.
  static Moment ExchangeNow();

  // The market as it stands at `moment`: its trading day is the latest weekday on or before the
  // moment's day; every merch has traded each whole minute of the day before the moment (today's
  // one-minute bars and ticks, the quotes from them); before the open the quotes stand at the
  // previous close, after the close the whole day is there and nothing trades.
  explicit QuoteMarket(uint64_t seed = kDefaultSeed, Layout layout = Layout::Small, Moment moment = kTestMoment);

  uint64_t Seed() const { return seed_; }
  Layout GetLayout() const { return layout_; }
  // The breed (market id / 1000) of the Hong Kong markets: 3 in the small layout, 2 in the exchange.
  uint16_t HongKongBreed() const { return layout_ == Layout::Exchange ? 2 : 3; }
  const std::vector<SimMarket>& Markets() const { return markets_; }
  // (a new trading day may list new contract months, added last into room the list keeps, so that
  // what points into it stays; a server steps the market apart from its answers)
  const std::vector<SimMerch>& Merchs() const { return merchs_; }
  // Whether a merch is listed today: every merch but a contract past its expiry.
  bool Listed(const SimMerch& m) const;
  const SimMarket* FindMarket(uint16_t id) const;
  const SimMerch* Find(uint16_t market, const std::string& code) const;
  std::vector<const SimMerch*> MerchsOf(uint16_t market) const;
  // The merchs a merch links, in the order they are served: a Hong Kong main-board share three
  // warrants and two bull or bear certificates, a Hong Kong warrant its share first; an Eastbay
  // share the warrants written over it, such a warrant its share first; a growth-board share or a
  // fund none; any other merch three of its own market.
  std::vector<const SimMerch*> LinkedMerchs(const SimMerch& merch) const;
  // The exchange layout's Hong Kong blocks (main board 7634, the members of the 港联 index 7700,
  // of its composite 7701 and of the 港企 index 7702): their names and members, none elsewhere.
  struct HongKongBlock {
    int id;
    std::string name;
    std::vector<const SimMerch*> members;
  };
  std::vector<HongKongBlock> HongKongBlocks() const;
  // The exchange layout's index futures market 2009 (report type 5) and options market 2008
  // (report type 12) of the class "HSI" over the index HSI of 2006, closing yesterday around its
  // close (before the market is served). The contract months follow today's: M the first not yet
  // expired, N the next, the December after N, the October before M and the one after N, each
  // expiring on its month's second-to-last weekday. Futures of M, N, the first quarter month after N
  // that is not that December, and the December (none expired; when M or N is a December, the
  // quarter month after the third instead), each coded by the class and its month letter ("HSIZ");
  // calls and puts of M, N and the
  // December at eight strikes 200 apart from 800 below the index's close (rounded to 200), a put-only strike 800 above it in M,
  // and a call and a put of the October after N at the rounded close (2024-03-04: futures
  // HSIH, HSIJ, HSIM, HSIZ, options of H4, J4, Z4 and V4); none expired. Option codes are "HSI", the
  // strike in five digits, C or P, the month letter and the year's digit ("HSI18000CH4").
  // Through the day the futures stand at the index's forward (ForwardValue) and the options are
  // priced by OptionValue from it, their books a tick either side.
  void AddOptionMarkets();
  // The Hong Kong index contracts' months of a date (yyyymmdd), as AddOptionMarkets lists them: M the
  // first not yet expired, N the next, the first quarter month after N that is not the December
  // after N, the futures' fourth month (that December, or when M or N is a December the quarter
  // month after the third), the December after N and the October after N; each its expiry.
  struct HongKongMonths {
    uint32_t spot = 0, next = 0, quarter = 0, fourth = 0, december = 0, october = 0;
  };
  static HongKongMonths HongKongMonthsOf(uint32_t date);
  // The Eastbay warrants' market 6 (the full layout's, after the options): three calls and three
  // puts over each of the first twenty Eastbay A shares, their share's code their underlying, named
  // after it; struck at, 5 % and 10 % away from its close, expiring on a contract day 6, 9 or 12
  // months after today's, one warrant to a share, and priced by OptionValue from it through the day.
  void AddEastbayWarrants();
  // The options' model, the one the options view reads: an American binomial tree of kOptionSteps
  // steps at the rate kOptionRate and the market's volatility kOptionVolatility, over the days from
  // the time's day to the expiry (yyyymmdd) counted both inclusive, a year 365 days; an expired
  // contract is worth its intrinsic value. The implied volatility of its prices is kOptionVolatility.
  static constexpr double kOptionVolatility = 0.22, kOptionRate = 0.0427;
  static constexpr int kOptionSteps = 50;
  static double YearsToExpiry(uint32_t expiry, uint32_t time);
  // An index futures contract's fair value: the spot carried at kOptionRate to its expiry.
  static float ForwardValue(float spot, uint32_t expiry, uint32_t time);
  static float OptionValue(bool call, float spot, float strike, uint32_t expiry, uint32_t time);
  // The exchange layout's futures of markets 2000 (over HSI), 4000 (IF over 000300, IH over 000016,
  // IC over 399101) and 4001 (CU, AL, RB) list the months that follow today's (yyyymmdd): the first
  // not yet expired, the next, then quarter months (four a class in 2000, three in 4000) or further
  // months (three in 4001). Each is coded and named with its whole year and month ("IF2701", "三百2701"),
  // expires on its rule's day (ContractExpiry) and stands at its underlying's forward; a commodity's
  // later months at its first month's carried to their expiry.
  enum class FuturesRule { HongKong, Financial, Commodity };
  // a month's expiry (yyyymmdd): Hong Kong's second-to-last weekday, a financial future's third
  // Friday, a commodity's 15th or the weekday after it
  static uint32_t ContractExpiry(FuturesRule rule, int year, int month);
  // the months listed on a date, each as yyyymm
  static std::vector<uint32_t> ContractMonths(FuturesRule rule, uint32_t date);
  // The small layout's futures of market 2000 (IF, IC, IH by the financial rule, CU by the
  // commodity's): the month trading on a date and the three after it (IF2403-IF2406 on 2024-03-04).
  static std::vector<uint32_t> SmallContractMonths(FuturesRule rule, uint32_t date);
  // Gives a merch another name, as a listing changed overnight (while the merch lists are not being served).
  void RenameMerch(size_t merch, const std::string& name);
  // Gives a market another report type (before the market is served): the
  // futures market as the domestic commodity futures (0) of the views.
  void SetReportType(uint16_t market, uint8_t reportType);
  // Every n-th trade from then on is of this kind (0 for n: all ordinary).
  void SetSpecialTradeEvery(int n, uint8_t kind);

  // The trading day (its midnight). A clock that passes midnight into a weekday moves the market
  // on to that day: the day before's trades become its last day bar and its minutes stay among
  // the past ones, and the new day starts from its close before its open.
  uint32_t Today() const {
    std::lock_guard<std::mutex> g(lock_);
    return today_;
  }
  // The trading calendar: the 12 trading days up to and including today (a trading day is a
  // weekday on which a market opens); of one market, its 12 open days up to today.
  std::vector<uint32_t> RecentTradingDays() const;
  std::vector<uint32_t> RecentTradingDays(uint16_t market) const;
  // whether a market opens on a day (its midnight): a weekday outside its region's holidays
  bool OpenOn(uint16_t market, uint32_t day) const;
  // the trading day a time falls on, or the latest before it; the first trading day after a day
  uint32_t LatestTradingDayOf(uint32_t time) const;
  // The latest day on or before `time`'s on which every region's exchanges trade (a weekday none of
  // them keeps as a holiday): a day of a live market wherever a user looks.
  static uint32_t LatestDayEveryMarketTrades(uint32_t time);
  uint32_t NextTradingDay(uint32_t day) const;

  // The ex-rights records served for a merch, oldest first (the same two for every merch: a bonus
  // of one share in ten on 2019-06-14 and a cash dividend of 2.000 per ten shares on 2020-07-01).
  std::vector<SimExRight> ExRights(size_t merch) const;

  // Day bars ending at or before `time`: the last `count` of them, oldest first.
  std::vector<SimBar> DayBars(size_t merch, uint32_t time, uint32_t count) const;
  // Day bars in [from, to].
  std::vector<SimBar> DayBarsBetween(size_t merch, uint32_t from, uint32_t to) const;
  // Today's day bar as it stands, from today's minute bars (time 0 before the day's first trade).
  SimBar TodayBar(size_t merch) const;
  // Today's one-minute bars as MinuteBars gives them (stamped with each minute's end), without the days before.
  std::vector<SimBar> TodayMinuteBars(size_t merch) const;
  // One-minute bars stamped with each minute's end (09:31 for 09:30-09:31): those of the ten trading days before today
  // (each day's night session, where its market has one, on the evening before it, the last bar
  // the one before the close) and today's: the last `count` at or before `time`.
  std::vector<SimBar> MinuteBars(size_t merch, uint32_t time, uint32_t count) const;

  // The realtime side. Now() is the market clock; Step() moves it on by kStepSeconds and lets a
  // generator-chosen set of the merchs in a session then trade (each trade updates the minute's
  // bar, the minutes between kept flat); it returns their indices. A merch trades at its walk,
  // which moves every step so that a minute moves as far as a caught-up minute does.
  uint32_t Now() const;
  std::vector<size_t> Step();
  // Moves the clock on to `time` (not back) with every merch having traded each whole minute of
  // today's sessions before it: a trade every step of the minute and the minute's bar from them,
  // the quote following them (an index from its members, a contract from its index).
  // A clock that has fallen far behind the exchange's catches up so.
  void RunTo(uint32_t time);
  // A merch's quote with its minute figures (volume ratio, five-minute rise). Before its market's
  // open its book is none until the call auction begins (an A share's at 09:15, a Hong Kong
  // share's pre-open session at 09:00), then the auction's latest indicative price on both sides
  // with the volume it matches; a contract, a derived warrant and an index have none till the open.
  SimQuote Quote(size_t merch) const;
  // A merch's quote and its day bars (oldest first, before today) as a test wants them, in place of the walk's.
  void SetQuote(size_t merch, const SimQuote& quote);
  void SetDayBars(size_t merch, std::vector<SimBar> bars);
  std::vector<SimTick> Ticks(size_t merch) const;  // today's, oldest first
  // the trades of the merch's last step that moved it (a first step after a start can make several)
  size_t LastStepTrades(size_t merch) const;

  // Order flow: a merch's trades classed by their amount (0 extra-large from kExtraLargeOrder yuan,
  // 1 large from kLargeOrder, 2 medium from kMediumOrder, 3 small); a trade is a buy unless it was
  // at the bid (a fall). Today's trades are its ticks; a day before today (up to the ten the minute
  // bars hold) trades each minute bar as twenty equal trades, one a step, at the bar's average
  // price, buys when the minute closed at or above its open. The classes fit the market's trades
  // (one to four lots each, a Hong Kong lot hundreds to thousands of shares).
  static constexpr float kExtraLargeOrder = 50000.f, kLargeOrder = 10000.f, kMediumOrder = 5000.f;
  static int OrderClass(float amount);
  struct SimOrderFlow {
    std::array<double, 4> buyVolume{}, sellVolume{}, buyAmount{}, sellAmount{};
    uint32_t trades = 0;
    SimOrderFlow& operator+=(const SimOrderFlow& o);
  };
  // the order flow of the trading day `back` days before today (0: today's trades so far)
  SimOrderFlow DayOrderFlow(size_t merch, int back) const;
  // over the `days` trading days up to and including today
  SimOrderFlow OrderFlow(size_t merch, int days) const;
  // today's large trades (large and extra-large), oldest first: the main-force monitor's records
  std::vector<SimTick> LargeTrades(size_t merch) const;
  // The short-term monitor's events of today's trades, oldest first, each a trade of the day: kind 0
  // a trade of kShortTermTrade yuan or more, else kind 1 a big order (a trade of the extra-large
  // class, kExtraLargeOrder yuan or more); kind 2 a rapid move, the trade at which the five-minute rise (the price against
  // the last trade before the minute that ended five minutes or more before it, or the day's first
  // trade while none did) reaches kRapidMove percent up or down, and again only after the rise came
  // back within half of it.
  // A sale is a trade at the bid (a fall), a rapid fall; the change is the rise in percent (kind 2).
  // An index places no orders and makes none. `tick` is the trade's place in Ticks.
  static constexpr float kShortTermTrade = 5e6f, kRapidMove = 1.f;
  struct SimShortEvent {
    uint32_t time = 0;
    float price = 0, volume = 0;
    uint8_t sell = 0, kind = 0;
    float change = 0;
    size_t tick = 0;
  };
  std::vector<SimShortEvent> ShortTermEvents(size_t merch) const;
  // The intraday indicator records of a merch (a record a minute of today up to the clock, the
  // minute in progress last, stamped with the minute's end): the volume ratio as the minute ended
  // (the day's volume so far per minute begun over the five days' average minute, as the quote's),
  // and the volumes of the five bid and the five ask levels of the book the minute ended on (a
  // minute caught up whole, without a book of its own: the book a start at its end shows).
  struct SimTrendIndex {
    uint32_t time = 0;
    float volumeRatio = 0, bid = 0, ask = 0;
  };
  std::vector<SimTrendIndex> TrendIndex(size_t merch) const;
  // The minutes' active buying and selling (a record a minute of today up to the clock, stamped
  // with its end): the shares its trades bought (at the ask or unchanged) and sold (at the bid).
  struct SimMinuteBS {
    uint32_t time = 0;
    float buy = 0, sell = 0;
  };
  std::vector<SimMinuteBS> MinuteBuySell(size_t merch) const;
  // Level-2 queue of a side (0 bid, 1 ask): brokers of levels 1-3, each level
  // closed by its mark.
  std::vector<SimQueueItem> Level2(size_t merch, int side) const;
  // Broker numbers queued on the buy and sell side.
  std::vector<uint16_t> BrokerQueue(size_t merch, int side) const;
  // Hong Kong broker views: a fixed queue of a side, and fixed in/out groups,
  // instead of the generated ones (an empty list goes back to generating). A seat's in/out figures
  // are how many of the day's trades it bought and sold (each trade has one buying and one selling
  // seat, so that each side sums to the day's trades), in groups 1 (bought at least twice as often
  // as sold), 2 (sold at least twice as often) and 3 (the others).
  struct SimBrokerIO {
    uint16_t broker = 0;
    float bought = 0.f, sold = 0.f;  // trades
  };
  struct SimBrokerGroup {
    uint8_t kind = 0;
    std::vector<SimBrokerIO> items;
  };
  void SetLevel2(size_t merch, int side, std::vector<SimQueueItem> items);
  // The closing auction and the volatility-control window of a Hong Kong merch
  // (zero when it has none); setting one makes the merch's next step push them.
  SimCas Cas(size_t merch) const;
  SimVcm Vcm(size_t merch) const;
  void SetCas(size_t merch, const SimCas& cas);
  void SetVcm(size_t merch, const SimVcm& vcm);
  // Merchs whose auction or window was set, or an option re-priced without a trade, since the last call.
  std::vector<size_t> TakeChangedExtras();
  // The day's opening call auction of a stock-like merch up to the market clock: a record a minute
  // from 09:00 to the 09:30 open and one a second after it, its indicative price converging from
  // about the previous close to the day's open, which the last two records stand at, its matched
  // volume growing (none for an index, a contract or outside the day).
  std::vector<SimAuction> OpeningAuction(size_t merch) const;
  void SetBrokerInOut(size_t merch, std::vector<SimBrokerGroup> groups);
  std::vector<SimBrokerGroup> BrokerInOut(size_t merch) const;
  // The stocks a broker stands in (side 0 bid, 1 ask) among the merchs of a Hong Kong market
  // (shares, warrants or certificates): the merch and how often the broker is queued there.
  std::vector<std::pair<const SimMerch*, int>> BrokerStocks(uint16_t broker, uint16_t market, int side) const;

  // The broker list of a breed (market id / 1000): the Hong Kong breed's seats, none elsewhere.
  std::vector<SimBroker> Brokers(uint16_t breed) const;
  // The finance figures of a stock or a Hong Kong share (zero for other kinds but warrants).
  SimFinance Finance(size_t merch) const;
  // A merch's finance file as a test wants it, in place of the generated one.
  void SetFinance(size_t merch, const SimFinance& finance);
  // Merchs of a market ordered for a report page by a report sort type of the
  // quote's figures (0 change ratio, 1 change, 3 last price, 4 average, 6 last
  // volume, 7/8 bid/ask, 9 total volume, 10 open, 11 previous close, 12 high,
  // 13 low, 14 amount, 15 amplitude, 2 five-minute rise, 16 volume ratio, 17 order imbalance, 24 previous settle,
  // 25 open interest, 29 P/E, 30 turnover), 70/71 a warrant's gearing/premium of its finance
  // record, 132/133 the first/second signal
  // state, anything else by code. Market 0xFFFF ranks the merchs of every market.
  std::vector<const SimMerch*> Ranked(uint16_t market, int sortType, bool descending) const;
  // The given merchs in the order of a sort type.
  std::vector<const SimMerch*> Ranked(std::vector<const SimMerch*> merchs, int sortType, bool descending) const;
  // The index record's two signal states of a merch (which 0 or 1): 0 buy, 1 sell, 2 hold, 3 wait.
  int SignalState(size_t merch, int which) const;

  // The A/H pairs of the exchange layout (the A+H table's): the A shares 600000-600009 of market 1
  // with the H shares 00001-00010 of 2002, and 600000 with 00020 too, each H share named as its A share. Its days follow its
  // A share's at the exchange rate (CNYHKD of 2006, Hong Kong dollars for one yuan, which moves
  // little) less the pair's discount, 5 % below to 45 % above the A price (its H discount).
  struct SimAHPair {
    size_t a = 0, h = 0;
    float discount = 0;  // a fraction of the A price at the rate
  };
  std::vector<SimAHPair> AHPairs() const { return ahPairs_; }
  const SimMerch* RateMerch() const;
  // The yuan one unit of a trading currency is worth at the market's rate: a Hong Kong dollar one
  // over CNYHKD's last (its close before it trades; none in the small layout: 1/1.1), a US dollar
  // kYuanPerDollar, the yuan (an empty currency) 1. The exchange layout's B shares trade in dollars
  // (东湾B股, market 2) and in Hong Kong dollars (南岸B股, 1002); their merchs name the currency.
  static constexpr double kYuanPerDollar = 7.1;
  double YuanPer(const std::string& currency) const;

  // The members of an index (empty for other merchs): its price follows their prices weighted by
  // their market value at the previous close, its volume and amount are theirs summed.
  std::vector<size_t> Members(size_t index) const;
  // A market's figures of a minute (the lead line, long and short strength, rise and fall counts)
  // over its general index's members (market 0: 000001, 1000: 399001) or, without one, over the
  // market's own merchs.
  struct SimGeneral {
    uint32_t time = 0;
    float lead = 0;          // the members' average rise (a fraction), unweighted
    float buy = 0, sell = 0;  // the minute's volume of the members that rose and fell in it
    uint16_t rise = 0, fall = 0, even = 0, count = 0;  // members above, below, at the previous close
    float volume = 0, amount = 0;  // the members' totals at the minute's end
  };
  // every minute of today up to the market clock, the current one last
  std::vector<SimGeneral> General(uint16_t market) const;

 private:
  // a step's trade of a minute (no volume: none that step)
  struct PlannedTrade {
    float price = 0, volume = 0, amount = 0, holdMove = 0;
    uint16_t ms = 0;
  };
  static constexpr int kTradeSteps = static_cast<int>(60 / kStepSeconds);
  using MinuteTrades = std::array<PlannedTrade, kTradeSteps>;
  struct Live {
    SimQuote quote;
    std::vector<SimTick> ticks;
    uint32_t steps = 0;
    std::vector<SimBar> todayMinutes;  // closed minutes and the current one
    float dayOpen = 0;                 // the price the day opens at
    float openingMatch = 0;            // the shares the opening auction matches (OpeningMatch)
    float closingMatch = 0;            // and the closing auction (ClosingMatch), once matched
    bool closingMatched = false;
    // today's minutes as the day's bar shares them out (stamped with their start), which the
    // day's trades follow step by step; the last step traded and the trades of its minute
    std::vector<SimBar> plan;
    uint32_t lastStep = 0;
    uint32_t minuteOf = 0;
    MinuteTrades minuteTrades{};
    float stepVolume = 0, stepAmount = 0;  // the trades of the last step that moved it
    double amountSum = 0;                   // the day's amount as its trades add up
    size_t stepTrades = 0;
    std::vector<SimQueueItem> fixedQueue[2];
    std::vector<SimBrokerGroup> fixedInOut;
    SimCas cas;
    SimVcm vcm;
    SimVcm nextVcm;  // a window of today still to come (start 0: none)
    bool extrasChanged = false;
    // a stock's day figures: earnings per share, circulating shares
    float eps = 0, floatShares = 0;
    // the five levels' volumes a side of the last book of each minute of today, by its place in
    // todayMinutes (-1 for a minute that had none of its own)
    std::vector<std::array<float, 2>> books;
  };
  // notes the quote's book as its current minute's last (the lock held)
  void NoteBook(size_t i);
  // the five levels' volumes a side of the book a catch-up to `time` makes
  std::array<float, 2> CaughtUpBook(size_t i, uint32_t time) const;
  // a stock's P/E and a stock's or a Hong Kong share's turnover (%) from its quote (after each trade)
  void StockFigures(size_t i);
  std::vector<SimQueueItem> Level2Locked(size_t merch, int side) const;
  std::vector<SimAuction> OpeningAuctionLocked(size_t merch) const;
  // the time of today the merch's call auction begins
  uint32_t AuctionStart(const SimMerch& m, const SimMarket& mk) const;
  // the book of a quote before its market's open, as the auction stands (the lock held)
  void BookBeforeOpenLocked(size_t merch, SimQuote& q) const;
  void Build();
  void BuildExchange();
  // the steps both layouts build with
  void AddMarket(uint16_t id, const char* code, const char* en, const char* name, uint8_t rt, uint32_t dayStart,
                 uint32_t dayEnd, uint16_t unit, float tick, std::vector<SimSession> sessions);
  void AddMerch(uint16_t mk, const std::string& code, SimKind kind, uint8_t dec, float base, size_t nameIndex);
  void StartTheDay();  // the clock at the moment, every merch's live state from its base
  // the market on to the trading day `day` after today: today's bars kept, every merch's live
  // state from its close (the lock held)
  void NewDayLocked(uint32_t day);
  // today's bar of a merch from its minutes (time 0 before its first trade), the lock held
  SimBar TodayBarLocked(size_t merch) const;
  void InitLive(size_t i);
  // a Hong Kong merch's closing auction and its windows, the last that ran and today's to come
  void InitExtras(size_t i);
  // a window that came due by the clock becomes the merch's latest, from its price then
  void ExtrasDue(size_t i);
  // a share in its call auction (a Hong Kong share in its pre-open session), at a new minute of it, has its quote go out
  void AuctionDue(size_t i);
  // the Hong Kong warrants (market 2004, the exchange layout's, after the day starts): each over a
  // main-board share, named after it, a call struck 5, 15 or 30 % above its close or a put 5 or 15 %
  // below, expiring in the third, sixth, ninth or twelfth month after today's, and priced by
  // OptionValue from its share through the day (per warrant: its conversion ratio); the bull and
  // bear certificates (2007) expire 6, 9 or 12 months after today's
  void DeriveHongKongWarrants();
  // a warrant's conversion ratio (its finance record's): ten or a hundred warrants to a share (an
  // Eastbay warrant of the exchange layout: one)
  float ConversionRatio(size_t merch) const;
  // a Hong Kong warrant that once traded on its own walk: its step still takes that walk's draws
  // (and a future of 2000, 4000 or 4001, which walked on its own before it followed its underlying)
  bool Redrawn(size_t merch) const {
    const SimMerch& m = merchs_[merch];
    return (m.market == 2004 && m.kind == SimKind::Warrant) || (m.kind == SimKind::Future && m.market != 2009);
  }
  // the futures of 2000, 4000 and 4001 (the exchange layout's, after the day starts) from their
  // underlying: the index, or a commodity's first month
  void DeriveFutures();
  // On a new trading day (the lock held), the months the futures list from it and did not list
  // before: each added last, priced from its product's underlying (the small layout's from its
  // product's first month), with no day before it; an expired month stays a merch, neither listed
  // nor traded (a first month that walks on its own walks on as its product's price, unpushed).
  void ListNewMonthsLocked();
  // On a new trading day (the lock held), the Hong Kong index contracts of 2009 and 2008 the day lists
  // and none listed held: the futures of its months and the options of its months at the strikes
  // around the index's previous close, each added last as ListNewMonthsLocked adds, priced by the
  // model from the index (a future's code, the class and the month letter, may be an expired one's
  // again: Find gives the later contract)
  void ListNewHongKongContractsLocked();
  // room for the months listed later, at the end of every step that builds the list
  void KeepListingRoom() { merchs_.reserve(merchs_.size() + 256); }
  // a future trades every step of its own sessions at its value from its underlying's price then
  void CatchUpFuture(size_t i, uint32_t time);
  // such a future's days are its underlying's carried to its expiry (at most a year), its own volumes kept
  bool FollowsDays(size_t merch) const {
    return Redrawn(merch) && merchs_[merch].kind == SimKind::Future && underlying_.count(merch);
  }
  void FollowUnderlying(size_t merch, std::vector<SimBar>& bars) const;
  // a derived merch's walked days scaled so that the last closes at its model's value (closeAt_)
  void ScaleToClose(size_t merch, std::vector<SimBar>& bars) const;
  // WalkDays for the rooms that do not see its definition
  void WalkDaysTo(size_t merch, const std::function<void(const SimBar&)>& onBar) const;
  bool TradeFuture(size_t i);
  // the underlying's price at a time of today (the close of its minute then, its previous close before one)
  float UnderlyingAt(size_t i, uint32_t time) const;
  // the day's session a time falls in (nullptr outside them; a night session on the evening before)
  const SimSession* SessionAt(const SimMarket& mk, uint32_t time) const;
  bool Opened(const SimMarket& mk, uint32_t time) const;
  // the steps after the day's open before a merch's first trade (0 to 14), which takes their lots,
  // and the time of that trade
  uint32_t OpeningDelay(size_t i, uint32_t day) const;
  uint32_t FirstTradeAt(size_t i) const { return FirstTradeOn(i, today_); }
  uint32_t FirstTradeOn(size_t i, uint32_t day) const;
  // a trade of merch i joins its minute's bar (an index's, from its members)
  void AddToMinute(size_t i, uint32_t time, float price, float volume, float amount);
  // the minutes a day bar trades as: a walk from its open bent to its close, its highest and
  // lowest minutes at its high and low, its volume shared out exactly (each minute of a traded
  // merch one lot a step at least where the day has them), stamped with their start; a traded
  // merch's amounts are its trades' (an index's share out the day's)
  std::vector<SimBar> DayMinutes(size_t merch, const SimBar& day, bool amounts = true) const;
  // DayMinutes of a past day bar as MinuteBars serves it, kept for the process once made (the same
  // bar's the same minutes; making them trades every step of the day)
  std::vector<SimBar> PastDayMinutes(size_t merch, const SimBar& day) const;
  // the amount a day bar's trades come to (an index's as the bar has it)
  float TradedAmount(size_t merch, const SimBar& day) const;
  // the day bar of the walk on `day` (a paired H share's from its A share), which the day trades
  SimBar WalkBar(size_t merch, uint32_t day) const;
  // the trades of a planned minute, one a step (the steps of the day before its first trade,
  // at `first`, left to that trade): its open, high, low and close met, its volume shared out,
  // each trade's amount its price times its volume. The day's first minute of a merch with an
  // opening auction opens with its match (`match` shares, at the minute's open, its first step);
  // the minute's other trades share out the rest.
  // The day's last minute of a merch with a closing auction holds its match too (`closing` shares,
  // traded at its end, MatchClosingAuction), which its trades leave out.
  MinuteTrades TradesOfMinute(size_t i, const SimBar& minute, uint32_t first, float match = 0,
                              float closing = 0) const;
  // The shares the opening auction of a day bar's day matches (none for a merch without one, or a
  // day too thin to carry it): the day's first trade, at its open, in its first minute's volume.
  float OpeningMatch(size_t i, const SimBar& day) const;
  // the start of a day's first session of the day (a night session aside)
  uint32_t DayOpenOn(size_t i, uint32_t day) const;
  // The shares a Hong Kong merch's closing auction (merch flag 1024, kClosingAuction seconds after
  // the close) matches on a day bar's day (none for another merch, or a day too thin to carry it):
  // one trade at the end of the auction at the close, in the last minute's volume.
  static constexpr uint32_t kClosingAuction = 600;
  float ClosingMatch(size_t i, const SimBar& day) const;
  // the end of a day's sessions
  uint32_t DayCloseOn(size_t i, uint32_t day) const;
  // the closing auction's match of today, once the auction has ended (the lock held)
  void MatchClosingAuction(size_t i);
  // merch i trades each step of today's sessions up to `time` it has not traded yet; the number
  // of trades made
  int TradeThrough(size_t i, uint32_t time);
  void TradeStep(size_t i, uint32_t step);
  // the whole minutes of today before `time` that merch i has not traded yet
  void CatchUp(size_t i, uint32_t time);
  void RunToLocked(uint32_t time);
  // the index members, after both layouts have built their merchs (before the day starts: an
  // index's close is its members' level), and their weights at the previous close
  void LinkMembers();
  void WeighMembers();
  // the shares an index weighs a member by
  float MemberShares(size_t merch) const;
  // an index's walked days as its members' level: from its base, each day moves by its members'
  // rises weighted by their values at the close before, as today's quote does; the last ten (whose
  // minutes are kept) reach the highs and lows of their minutes, an older day beyond its open and
  // close by its members' weighted reaches beyond theirs over the root of their count
  void LevelFromMembers(size_t index, std::vector<SimBar>& bars) const;
  // an index's walked days as another market of the same seed, layout and day made them (false
  // without), and kept for the next
  bool KeptIndexDays(size_t index, std::vector<SimBar>& bars) const;
  void KeepIndexDays(size_t index, const std::vector<SimBar>& bars) const;
  // an index's minutes of a past day from its members' minutes of it, as DeriveMinutes makes
  // today's (`prevClose` the index's close before the day; the members' trade amounts when `amounts`)
  std::vector<SimBar> IndexDayMinutes(size_t index, const SimBar& day, float prevClose, bool amounts) const;
  // every listing of the Hong Kong main and growth boards a name of its own (the exchange layout)
  void NameHongKongListings();
  // the A/H pairs of the exchange layout, after its merchs are built
  void LinkAHPairs();
  // a paired H share's days from its A share's at the rate, its own volumes kept
  void FollowAShare(size_t h, std::vector<SimBar>& bars) const;
  // the day walk's largest move (a fraction): the exchange rate's is small
  double DayMove(size_t merch) const;
  // an index's quote from its members' quotes; its minute bars from theirs up to `time`
  void DeriveQuote(size_t index);
  void DeriveMinutes(size_t index, uint32_t time);
  // an index's average: the level its volume traded at, over its minutes as they stand
  void DeriveAverage(size_t index);
  std::vector<size_t> GeneralMembers(uint16_t market) const;
  // a future's (the index and yesterday's basis) or an option's (the model) value at a spot
  float ContractValue(size_t i, float spot, uint32_t time) const;
  // a contract's quote and book from its value at the market clock (a trade when `trade`)
  bool PriceOption(size_t i, bool trade);
  void CatchUpOption(size_t i, uint32_t time);
  // a merch's days before today: the walk's (or those its pair, underlying or model close make of
  // it) and the days traded since the start, all but their amounts as History has them (the last
  // walked ten's are their trades' in History, an index's its members'); the first `walked` walked
  struct WalkedDays {
    std::vector<SimBar> bars;
    size_t walked = 0;
  };
  const WalkedDays& Days(size_t merch) const;
  // Days with their amounts
  const std::vector<SimBar>& History(size_t merch) const;
  // MinuteBars, with the amounts of the days before today only when `amounts` (their volumes the same)
  std::vector<SimBar> Minutes(size_t merch, uint32_t time, uint32_t count, bool amounts) const;
  // the average minute volume of the five trading days before today (0 for an index), kept once asked
  float PastMinuteVolume(size_t merch) const;
  // the quote's minute figures from today's minute bars, the lock held
  void MinuteFigures(size_t merch, float pastMinuteVolume, SimQuote& q) const;
  // Every day bar of a merch's walk before `end`, oldest first, to onBar(bar, weekdays walked with
  // it); from a kept place of the walk on or before `from` (its first day by default) on.
  template <class OnBar>
  void WalkDays(size_t merch, uint32_t end, OnBar&& onBar, uint32_t from = 0) const;
  // a paired H share's bar from its A share's and the rate's of the same day, its volume kept
  void FollowBar(size_t h, float discount, SimBar& b, const SimBar& a, const SimBar& rate) const;
  // The time, close and open interest of the last day before today (the rest of the bar left zero;
  // the volume ratio's five days are PastMinuteVolume's).
  SimBar LastDay(size_t merch) const;
  // A day's volume from the walk's draw (0 to 999999): a traded merch's in whole units, some 50 a
  // minute of its sessions as it trades today, 0.8 to 1.2 times that; an index's as drawn.
  float DayVolume(size_t merch, uint32_t draw) const;
  // a stock's earnings per share: its P/E at the last close 5 to 30
  float EarningsPerShare(size_t merch, float close) const;
  // a stock's or a Hong Kong share's total and circulating shares and net assets per share
  void ShareFigures(size_t merch, SimFinance& f) const;
  // a Hong Kong company's or bank's statement amounts and the ratios read from them, coherent with
  // its shares, earnings (slot 14), net assets per share and last close
  void Statements(size_t merch, float close, SimFinance& f) const;
  uint64_t Hash(uint64_t a, uint64_t b = 0, uint64_t c = 0) const;

  uint64_t seed_;
  Layout layout_;
  uint64_t state_;  // generator of the realtime steps
  std::vector<SimMarket> markets_;
  std::vector<SimMerch> merchs_;
  mutable std::mutex lock_;
  mutable std::map<size_t, std::vector<SimBar>> history_;
  mutable std::map<size_t, WalkedDays> days_;
  std::vector<Live> live_;
  Moment moment_;
  uint32_t today_ = 0;
  uint32_t walkEnd_ = 0;  // the first day the walk leaves to the trades (the day the market started on)
  uint32_t now_ = 0;
  // the days traded since the start, each merch's day bars and minute bars of them
  std::map<size_t, std::vector<SimBar>> tradedDays_, tradedMinutes_;
  int specialEvery_ = 0;
  uint8_t specialKind_ = 0;
  std::map<size_t, SimFinance> finance_;
  std::map<size_t, std::vector<size_t>> members_;
  std::vector<float> weight_;  // a member's market value at the previous close
  std::map<size_t, size_t> underlying_;  // a future's or an option's underlying merch
  std::map<size_t, float> closeAt_;      // the close a derived merch's last walked day is scaled to
  std::map<size_t, uint32_t> listedOn_;  // a contract month listed on a day after the start: that day
  mutable std::map<size_t, float> pastMinuteVolume_;
  mutable std::map<std::pair<size_t, int>, SimOrderFlow> pastOrderFlow_;  // days before today, kept once made
  std::vector<SimAHPair> ahPairs_;
  size_t rate_ = SIZE_MAX;  // the exchange rate merch
  size_t warrantsFrom_ = 0;  // the first Eastbay warrant (0: none), the end of the main walk's draw
};

}  // namespace peers
