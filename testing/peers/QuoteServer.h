// A quote server on loopback: parses the 28-byte little-endian quote header,
// answers with the request's serial and kind 1 (plain, or zlib with byte 2 = 1
// and the expanded length at offset 8), authenticates, answers heartbeats,
// serves the catalogue, account and market bodies from its simulated market
// (QuoteMarket), keeps push registrations per connection and pushes prices,
// ticks and level-2 queues as the market moves. Fault switches of its own
// (auth errors, ignored commands, compression) come on top of the base's
// (drop, silent, delay, split, coalesce, close after n bytes). It records
// every request it receives.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <shared_mutex>

#include "LoopbackServer.h"
#include "QuoteMarket.h"

namespace peers {

struct QuoteRequest {
  uint16_t command = 0;
  uint32_t serial = 0;
  uint8_t compress = 0;
  uint8_t version = 0;
  uint8_t kind = 0;
  uint8_t coding = 0;
  uint32_t headerValue = 0;
  int connection = 0;  // index of the connection in accept order
  std::string body;
  std::string raw;
};

// Little-endian body builder.
class QuoteBody {
 public:
  QuoteBody& U8(uint8_t v);
  QuoteBody& I8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
  QuoteBody& U16(uint16_t v);
  QuoteBody& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  QuoteBody& U32(uint32_t v);
  QuoteBody& U64(uint64_t v);
  QuoteBody& F32(float v);
  QuoteBody& F64(double v);
  QuoteBody& Zero(size_t n);
  QuoteBody& Bytes(const std::string& b);
  // A fixed text field: the bytes as given (already in the packet's coding), zero padded, cut to width.
  QuoteBody& Field(const std::string& bytes, size_t width);
  // A fixed text field from UTF-8 text, coded in GBK.
  QuoteBody& Gbk(const std::string& utf8, size_t width);
  size_t Size() const { return b_.size(); }
  const std::string& Str() const { return b_; }

 private:
  std::string b_;
};

class QuoteServer : public LoopbackServer {
 public:
  enum class AuthMode { Accept, Error30, Silent };
  static constexpr uint32_t kSession = 0x5E551011;
  // The market list's twelve-day calendar ends this many weekdays after today (the coming trading days).
  static constexpr uint32_t kCalendarAhead = 2;

  // The market as it stands at `moment` (the tests' pinned moment by default; ExchangeNow() for a user).
  explicit QuoteServer(uint64_t seed = QuoteMarket::kDefaultSeed,
                       QuoteMarket::Layout layout = QuoteMarket::Layout::Exchange,
                       QuoteMarket::Moment moment = QuoteMarket::kTestMoment);
  ~QuoteServer() override { Stop(); }

  QuoteMarket& Market() { return *market_; }

  void SetAuthMode(AuthMode mode) { authMode_ = static_cast<int>(mode); }
  // The word after the session in the authentication answer (0 by default).
  void SetAuthWord(uint32_t word) { authWord_ = word; }
  // Answers with a body go zlib-compressed.
  void SetCompress(bool on) { compress_ = on; }
  // A cancellation drops every kind of the merchs it names, whatever kinds it gives.
  void SetCancelWholeMerch(bool on) { cancelWhole_ = on; }
  // Requests of this command get no answer at all.
  void IgnoreCommand(uint16_t command, bool ignore = true);
  // Replaces the built-in answer of a request when it returns true (called on
  // the connection's thread); the packets are sent in order.
  using Responder = std::function<bool(const QuoteRequest&, std::vector<std::string>& packets)>;
  void SetResponder(Responder r);

  // Sends bytes to every open connection, through the fault switches / as they are.
  void Push(const std::string& packet);
  void PushRaw(const std::string& bytes);
  // Moves the market one step and pushes prices, ticks and level-2 queues to
  // the connections registered for the merchs that traded, their intraday
  // indicator and minute inner/outer records to those registered for them
  // (2007, 2011), and a market's index figures of the minute to those
  // registered for the market (2004). Returns the merchs that traded.
  std::vector<size_t> StepMarket();
  // Follows a clock: steps (and pushes) while the market is a step or more behind `time`; a market
  // more than a minute behind first runs on to a step before it.
  void StepMarketTo(uint32_t time);

  std::vector<QuoteRequest> Requests() const;
  std::vector<QuoteRequest> RequestsOf(uint16_t command) const;
  int RequestCount(uint16_t command) const;
  // Merchs (indices into Market().Merchs()) registered for price pushes on a connection.
  std::set<size_t> PriceRegistrations(int connection) const;
  std::set<size_t> TickRegistrations(int connection) const;
  std::set<size_t> Level2Registrations(int connection) const;

  // ---- building blocks (also for tests and fuzz seeds) ----
  // A packet with a correct header: kind 1 response, 2 push.
  static std::string Packet(uint16_t command, uint32_t serial, uint8_t kind, const std::string& body,
                            bool zlib = false, uint32_t headerValue = 0, uint8_t coding = 1);
  // A zlib packet whose header announces `uncompressedLen` at offset 8.
  static std::string ZlibPacket(uint16_t command, uint32_t serial, uint8_t kind, const std::string& body,
                                uint32_t uncompressedLen);
  // A bare 28-byte header with every field given (for broken packets).
  static std::string Header(uint16_t tag, uint8_t compress, uint32_t uiLen, uint32_t uncompressedLen, uint16_t command,
                            uint32_t serial, uint8_t kind, uint8_t coding, uint32_t headerValue = 0);
  static bool ParseRequest(const std::string& packet, QuoteRequest& out);
  // The built-in answer packets of a request, as a connection gets them (an error answer for
  // one it cannot answer).
  std::vector<std::string> Respond(const QuoteRequest& r);
  static std::string ErrorBody(uint32_t code, const std::string& utf8Text);
  static std::string KickOutBody(uint32_t user, uint32_t session, uint32_t product, const std::string& utf8Reason);
  static std::string ToGbk(const std::string& utf8);

  // A market's calendar in the market list: its last twelve open days moved on by the coming ones
  // (midnights, ascending; none on its holidays).
  std::vector<uint32_t> Calendar(uint16_t market) const;
  // The trading-time table a futures market's merchs name (answer 57): one a market, by its id.
  static uint32_t TradeTimeIdOf(uint16_t market) { return 100u + market; }
  // The ticks a time-and-sales request (151) is answered with, as the market stands now.
  std::vector<SimTick> TicksAnswered(const QuoteRequest& r) const;
  // Bodies served from the market.
  std::string MarketInfoBody(const std::vector<uint16_t>& markets) const;
  std::string MerchInfoBody(const std::vector<uint16_t>& markets) const;
  // A price record of a merch: full (kind 1) or partial (kind 0) with the fields that move,
  // the volume ratio (field 15) and the five-minute rise (26) among them.
  // A Hong Kong merch's records also carry its inner and outer volume, P/E, turnover rate, fund
  // flow, IEP and IEV; its full one, by its flags, its closing auction and VCM window, its
  // partial one those when `extras`.
  std::string PriceRecord(size_t merch, bool full, bool extras = false) const;
  std::string KLineBody(const std::string& request) const;
  // The logic-block file (GBK): in the exchange layout the market classes (collection 2) come first,
  // then industries, concepts, regions (4), styles (5) and the big-order collection 76 ("大单板块":
  // block 7601 of the first 40 stocks of the first A-share market, 7602 of the next 20, then 7603 and
  // 7604 the same of the second, 7605-7609 the science, SME, growth and the two B boards'). Every
  // stock of the A and B markets is in one industry (collection 801), by its name. The Hong Kong
  // blocks (QuoteMarket::HongKongBlocks) close the styles (7700-7702) and collection 76 (7634).
  std::string LogicBlockFile() const;
  // The A/H pair table ("AHcfg.xml"): root "AH", one "s" per pair with the A share's market and
  // code (am, a) and the H share's (hm, h), in the layout's A-share and Hong Kong main-board
  // markets (1 and 2002, or 0 and 3000): A shares 600000-600009 over H shares 00001-00010, then
  // 600000 again over 00020, an H share without a listed A share and a pair of neither.
  std::string AHTableBody() const;
  std::string LogicBlockText() const;  // the same in UTF-8
  // The blocks of that file that carry an id, with their members, in file order.
  struct LogicBlockEntry {
    int id = 0;
    std::string name;
    std::vector<const SimMerch*> members;
  };
  std::vector<LogicBlockEntry> LogicBlocks() const;
  // A block's statistics record as the 1001 answer carries it (60 bytes): the
  // members' average rise, the leading member's rise, its name, the members' average
  // rises over 3, 5 and 10 days, the rising and falling counts, the amount and the volume.
  std::string LogicBlockRecord(const LogicBlockEntry& b) const;
  // The fund holdings of every share (GBK lines "market,code,fund,hold,company ratio,fund ratio,
  // previous hold,listed share"): 2 to 12 funds each, the first the most, each holding whole
  // hundreds of its float, its company ratio the holding over the total shares, its listed share
  // the holding over all those listed (summing to 1).
  std::string FundHoldFile() const;
  // The lines of a profile (F10) item of a share (market id and code as text) from the market's
  // finance figures: 0 company (its industry the block file's), 1 shareholders (the share counts),
  // 2 business, 3 finance (its earnings per share, the net profit they make over the total shares,
  // net assets per share), 4 dividends (the ex-rights records' cash); none for another merch.
  std::vector<std::string> ProfileLines(size_t item, const std::string& market, const std::string& code) const;
  // The main-force record of a merch (1035) from today's trades classed by their amount: groups
  // 1-4 the extra-large, large, medium and small orders, group 5 the main force (extra-large and
  // large), each the net volume bought (shares bought less shares sold), the volume traded
  // (shares, whole) and the net amount bought.
  struct MainForceRecord {
    struct Group {
      float netVolume = 0;
      uint32_t volume = 0;
      float netAmount = 0;
    };
    std::array<Group, 5> groups{};
  };
  MainForceRecord MainForceOf(size_t merch) const;
  // An index market's finance figures (2001) over its general index's members (market 0: 000001's,
  // 1000: 399001's; zeros for another): their total and circulating shares, their market values at
  // the last prices (the previous close before a trade), and the average P/E, P/B and return on
  // equity (%) as the whole's value over its earnings and net assets.
  std::array<float, 7> IndexFinanceOf(uint16_t market) const;
  // A merch's intraday indicator records (2002 and its push 2007, QuoteMarket::TrendIndex) or its
  // minutes' active buying and selling (2010 and 2011, QuoteMarket::MinuteBuySell), all of today or
  // the minute in progress (`lastOnly`, a push); a merch the market lacks (SIZE_MAX) has none.
  std::string MerchSeriesBody(bool trendIndex, uint16_t market, const std::string& code, size_t merch,
                              bool lastOnly) const;
  // The capital-flow record of a merch (1036): for the periods of 1, 3 and 5 trading days up to
  // today (the report's periods 1-3), the net inflow (amount bought less amount sold, values 1, 3,
  // 5) and the amount bought (values 2, 4, 6).
  std::array<float, 6> CapitalFlowOf(size_t merch) const;
  // The other plug-in answers of the second range: the selection state (1039) is the word set here
  // (0 by default); the short-term monitor (1040) gives each merch asked the last `count` of its
  // events today (QuoteMarket::ShortTermEvents: time, price, volume, sell flag, kind, change), and a
  // connection that registered merchs (1041) gets each of their events pushed (1039) in the step
  // whose trade makes it, until it removes them (1042), and a reset (push 1040) when the market
  // moves on to a new trading day; long/short money (1043) comes from the order flow (OrderFlowFigure); a strategy's picks (1044)
  // every seventh merch of the first A-share market from strategy % 7.
  void SetSelectionState(uint32_t state) { selectionState_ = state; }
  // The market state the 1008 answer carries (0 to 4; 1 at start).
  void SetMarketState(uint8_t state) { marketState_ = state; }
  std::string ShortMonitorBody(const std::vector<std::pair<const SimMerch*, int>>& merchs) const;
  // The period figure answers (1024) carry figures of each merch and period (OrderFlowFigure; a
  // code the market lacks gets its key and zeros), and the period rankings (1025) by fields
  // 101-134 rank every merch but the indices by them. A time-and-sales request for a count of ticks before a
  // time gets the last that many ticks at or before it; the others the whole day.
  // Finance files (public file kind 1) get no answer; the other kinds still do.
  void SetFinanceUnanswered(bool on) { financeUnanswered_ = on; }
  // Figure k of a merch over a period: 0-9 volumes (shares), 10-21 amounts (yuan; 18, 19 the totals,
  // 20 amount per trade, 21 shares per trade), 22 unused, 23-25 turnover rates (fractions),
  // 26 the trade count, 27 the buy ratio (fraction).
  static float PeriodFigure(size_t merch, int period, int k);
  // The same figures made from the market's order flow (QuoteMarket::OrderFlow over `period`
  // trading days, the turnover rates over the merch's circulating shares): what the period figures
  // (1024), the period rankings (1025), the day and day-list figures (1005, 1006) and long and short
  // money (1043: the amounts bought and sold today, then their shares in percent)
  // answer; PeriodFigure stays a figure of its own for the tests written against it.
  float OrderFlowFigure(size_t merch, int period, int k) const;
  // The main-force monitor (1004): the last `count` of the day's large trades of each merch asked
  // (QuoteMarket::LargeTrades: time, price, volume, 'A' a buy, 'B' a sell); a block asked (no code)
  // gets those of every Hong Kong main-board merch. A connection that registered merchs (1013) gets
  // each of their large trades pushed (1013) in the step it is made, until it removes them (1020).
  std::string MainForceBody(const std::vector<std::pair<const SimMerch*, int>>& merchs) const;

 protected:
  void Serve(Connection& c) override;

 private:
  struct Registry {
    std::set<size_t> price, tick, level2;
    std::set<uint16_t> general;             // markets whose index figures are pushed (2004)
    std::set<size_t> trendIndex, minuteBS;  // merchs whose series are pushed (2007, 2011)
    std::set<size_t> mainForce;             // merchs whose large trades are pushed (1013)
    std::set<size_t> shortTerm;             // merchs whose short-term events are pushed (1039)
  };
  // a merch's short-term events as the 1040 answer and the 1039 push carry them
  static void PutShortEvents(QuoteBody& b, const SimMerch& m, const std::vector<QuoteMarket::SimShortEvent>& events);
  std::string Answered(uint16_t command, uint32_t serial, const std::string& body) const;
  bool Answer(const QuoteRequest& r, std::vector<std::string>& out);
  // The answers by family (market/Serve*.cpp), each true when the request was its own and answered.
  struct Answering;
  bool AnswerCalendar(Answering& rq);
  bool AnswerStocks(Answering& rq);
  bool AnswerBlocks(Answering& rq);
  bool AnswerOrderFlow(Answering& rq);
  bool AnswerAuctions(Answering& rq);
  bool AnswerHongKong(Answering& rq);
  bool AnswerDerived(Answering& rq);
  bool AnswerNewsPages(Answering& rq);
  std::vector<size_t> MerchList(const std::string& body, size_t recordSize) const;
  std::vector<const SimMerch*> PeriodRanked(int sort, int period, bool descending) const;

  std::unique_ptr<QuoteMarket> market_;
  std::atomic<int> authMode_{0};
  std::atomic<uint32_t> authWord_{0};
  std::atomic<bool> compress_{false};
  std::atomic<bool> cancelWhole_{false};
  std::atomic<uint32_t> selectionState_{0};
  std::atomic<uint8_t> marketState_{1};
  std::atomic<bool> financeUnanswered_{false};
  std::set<uint16_t> ignored_;
  Responder responder_;
  std::vector<QuoteRequest> requests_;
  std::map<int, Registry> registry_;
  mutable std::mutex state_;  // ignored_, responder_, requests_, registry_
  // the market's merch list: answers read it, a step into a new day may list new months
  mutable std::shared_mutex listing_;
};

}  // namespace peers
