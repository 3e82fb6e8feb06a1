// Order-flow series are made from the market's own trades: the figures of a day agree with its
// trades classed by size, the served records with the figures, the main-force monitor with the
// day's large trades, pushed in the step they are made.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"

namespace {

using peers::QuoteMarket;
using peers::QuoteServer;
using peers::SimMerch;
using peers::SimTick;

constexpr QuoteMarket::Moment kMorning{QuoteMarket::kToday, 37800};

// A client connection to the quote server: a request out, its answer's command and body back.
class Client {
 public:
  explicit Client(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::close(fd_), fd_ = -1;
    timeval limit{20, 0};
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  ~Client() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Send(uint16_t command, const std::string& body) {
    const std::string p = QuoteServer::Packet(command, ++serial_, 0, body);
    return fd_ >= 0 && ::send(fd_, p.data(), p.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(p.size());
  }
  // the next packet: false when none came
  bool Read(uint16_t& command, std::string& body) {
    std::string head;
    if (!Exact(28, head)) return false;
    uint32_t len;
    std::memcpy(&len, head.data() + 4, 4);
    command = static_cast<uint16_t>(static_cast<uint8_t>(head[12]) | static_cast<uint8_t>(head[13]) << 8);
    return Exact(len - 16, body);
  }
  std::string Ask(uint16_t command, const std::string& body) {
    uint16_t got = 0;
    std::string answer;
    if (!Send(command, body) || !Read(got, answer) || got != command) return {};
    return answer;
  }

 private:
  bool Exact(size_t n, std::string& out) {
    out.assign(n, '\0');
    for (size_t at = 0; at < n;) {
      const ssize_t r = ::recv(fd_, out.data() + at, n - at, 0);
      if (r <= 0) return false;
      at += static_cast<size_t>(r);
    }
    return true;
  }
  int fd_;
  uint32_t serial_ = 0;
};

std::string Key(const SimMerch& m, size_t width) {
  std::string k(2 + width, '\0');
  k[0] = static_cast<char>(m.market & 0xFF), k[1] = static_cast<char>(m.market >> 8);
  k.replace(2, m.code.size(), m.code);
  return k;
}
std::string U16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
float F32(const std::string& b, size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The classes by amount, apart from the market's own code.
size_t ClassOf(float amount) { return amount >= 50000.f ? 0 : amount >= 10000.f ? 1 : amount >= 5000.f ? 2 : 3; }

TEST(OrderFlow, ADaysFiguresAreItsTradesClassedBySize) {
  QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMorning);
  for (int k = 0; k < 40; ++k) m.Step();
  const std::vector<uint32_t> days = m.RecentTradingDays();
  // an A share, a cheap B share, a Hong Kong share (board lots) and a growth-board share
  for (const auto& [market, code] : std::vector<std::pair<uint16_t, const char*>>{
           {1, "600007"}, {2, "900901"}, {2002, "00005"}, {1008, "300003"}}) {
    const SimMerch* s = m.Find(market, code);
    ASSERT_NE(s, nullptr) << code;
    SCOPED_TRACE(code);
    std::array<double, 4> buy{}, sell{}, buyAmount{}, sellAmount{};
    double volume = 0;
    for (const SimTick& t : m.Ticks(s->index)) {
      const size_t c = ClassOf(t.amount);
      (t.direction == 1 ? sell : buy)[c] += t.volume;
      (t.direction == 1 ? sellAmount : buyAmount)[c] += t.amount;
      volume += t.volume;
    }
    const QuoteMarket::SimOrderFlow today = m.DayOrderFlow(s->index, 0);
    double total = 0;
    for (size_t c = 0; c < 4; ++c) {
      EXPECT_DOUBLE_EQ(today.buyVolume[c], buy[c]) << c;
      EXPECT_DOUBLE_EQ(today.sellVolume[c], sell[c]) << c;
      EXPECT_DOUBLE_EQ(today.buyAmount[c], buyAmount[c]) << c;
      EXPECT_DOUBLE_EQ(today.sellAmount[c], sellAmount[c]) << c;
      total += today.buyVolume[c] + today.sellVolume[c];
    }
    EXPECT_EQ(today.trades, m.Ticks(s->index).size());
    EXPECT_NEAR(total, m.Quote(s->index).volumeTotal, 1.0) << "every share traded today is in a class";
    // a day before: its minute bars' trades make up its day bar
    for (int back = 1; back <= 3; ++back) {
      const QuoteMarket::SimOrderFlow f = m.DayOrderFlow(s->index, back);
      const std::vector<peers::SimBar> bar = m.DayBars(s->index, days[days.size() - 1 - back], 1);
      ASSERT_EQ(bar.size(), 1u);
      double v = 0;
      for (size_t c = 0; c < 4; ++c) v += f.buyVolume[c] + f.sellVolume[c];
      EXPECT_NEAR(v, bar[0].volume, bar[0].volume * 1e-5) << back;
    }
    // a period is its days summed
    const QuoteMarket::SimOrderFlow three = m.OrderFlow(s->index, 3);
    EXPECT_NEAR(three.buyAmount[2], m.DayOrderFlow(s->index, 0).buyAmount[2] + m.DayOrderFlow(s->index, 1).buyAmount[2] +
                                        m.DayOrderFlow(s->index, 2).buyAmount[2],
                1.0);
  }
}

TEST(OrderFlow, TheServedRecordsAreTheFiguresAndTheMainForceTheLargeTradesPushedAsTheyHappen) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMorning);
  ASSERT_TRUE(server.Start());
  QuoteMarket& m = server.Market();
  const SimMerch& s = *m.Find(2002, "00005");
  Client client(server.Port());
  // the period figures (1024): one record of the merch for the period asked
  for (uint8_t period : {1, 3, 5}) {
    SCOPED_TRACE(static_cast<int>(period));
    const std::string answer = client.Ask(1024, Key(s, 10) + std::string(1, static_cast<char>(period)));
    ASSERT_EQ(answer.size(), 1u + 126u);
    const std::string rec = answer.substr(1);
    const QuoteMarket::SimOrderFlow f = m.OrderFlow(s.index, period);
    EXPECT_FLOAT_EQ(F32(rec, 14), static_cast<float>(f.buyVolume[0]));
    EXPECT_FLOAT_EQ(F32(rec, 14 + 4 * 3), static_cast<float>(f.sellVolume[1]));
    EXPECT_FLOAT_EQ(F32(rec, 14 + 4 * 12), static_cast<float>(f.buyAmount[1]));
    EXPECT_EQ(U32(rec, 118), f.trades);
    const double shares = m.Finance(s.index).circulatingShares;
    ASSERT_GT(shares, 0);
    const double turnover = (f.buyVolume[1] + f.sellVolume[1]) / shares;
    EXPECT_NEAR(F32(rec, 14 + 4 * 24), turnover, turnover * 1e-6) << "large turnover";
    for (int k = 0; k < 26; ++k) EXPECT_FLOAT_EQ(F32(rec, 14 + 4 * k), server.OrderFlowFigure(s.index, period, k)) << k;
  }
  // the days' figures (1006): today and the four days before, each the day's own
  const std::string days = client.Ask(1006, Key(s, 16));
  ASSERT_EQ(days.size(), 5u * 126u);
  for (int back = 0; back < 5; ++back)
    EXPECT_FLOAT_EQ(F32(days, 126 * back + 14 + 4 * 4), static_cast<float>(m.DayOrderFlow(s.index, back).buyVolume[2]))
        << back;
  EXPECT_EQ(client.Ask(1005, Key(s, 16)), days.substr(0, 126));

  // the main-force monitor (1004): the day's last large trades
  const std::vector<SimTick> large = m.LargeTrades(s.index);
  ASSERT_GE(large.size(), 5u);
  const std::string monitor = client.Ask(1004, U16(5) + Key(s, 10));
  ASSERT_EQ(monitor.size(), 14u + 5u * 13u);
  for (size_t k = 0; k < 5; ++k) {
    const SimTick& t = large[large.size() - 5 + k];
    const size_t at = 14 + 13 * k;
    EXPECT_EQ(U32(monitor, at), t.time);
    EXPECT_FLOAT_EQ(F32(monitor, at + 4), t.price);
    EXPECT_FLOAT_EQ(F32(monitor, at + 8), t.volume);
    EXPECT_GE(t.amount, QuoteMarket::kLargeOrder);
    EXPECT_EQ(monitor[at + 12], t.direction == 1 ? 'B' : 'A');
  }
  // registered, each large trade comes in the step that makes it
  ASSERT_FALSE(client.Ask(1013, Key(s, 10) + U16(2)).empty());
  uint16_t command = 0;
  std::string push;
  for (int step = 0; step < 3000 && push.empty(); ++step) {
    const size_t before = m.LargeTrades(s.index).size();
    server.StepMarket();
    if (m.LargeTrades(s.index).size() == before) continue;
    ASSERT_TRUE(client.Read(command, push)) << "no push of the large trade";
    EXPECT_EQ(command, 1013);
  }
  ASSERT_EQ(push.size(), 14u + 13u);
  const SimTick t = m.LargeTrades(s.index).back();
  EXPECT_EQ(U32(push, 14), m.Now());
  EXPECT_EQ(U32(push, 14), t.time);
  EXPECT_FLOAT_EQ(F32(push, 18), t.price);
  // removed, no more
  ASSERT_FALSE(client.Ask(1020, Key(s, 10)).empty());
  for (int step = 0; step < 200; ++step) server.StepMarket();
  ASSERT_FALSE(client.Ask(1043, Key(s, 10) + U16(0)).empty()) << "the next answer is the request's, no push before it";
}

// The short-term monitor's records are trades of the day: a big order an extra-large trade, a
// rapid move a trade at which the price stands 1 % or more from the last trade before the minute
// that ended five minutes before it, having come back within half of that since the last; the server answers the newest of them and pushes each
// in the step whose trade makes it.
TEST(OrderFlow, TheShortTermEventsAreTheDaysTradesAndArePushedInTheStepThatMakesThem) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMorning);
  ASSERT_TRUE(server.Start());
  QuoteMarket& m = server.Market();
  // an A share that moves, a Hong Kong share of large lots, a warrant a tick moves by percents
  const std::vector<std::pair<uint16_t, const char*>> merchs = {{1, "600001"}, {2002, "00001"}, {2004, "10003"}};
  for (const auto& [market, code] : merchs) {
    const SimMerch* s = m.Find(market, code);
    ASSERT_NE(s, nullptr) << code;
    SCOPED_TRACE(code);
    const std::vector<SimTick> ticks = m.Ticks(s->index);
    const std::vector<QuoteMarket::SimShortEvent> events = m.ShortTermEvents(s->index);
    ASSERT_FALSE(events.empty());
    size_t big = 0;
    for (const SimTick& t : ticks) big += t.amount >= 50000.f && t.amount < 5e6f;
    size_t bigEvents = 0, lastTick = 0;
    for (const QuoteMarket::SimShortEvent& e : events) {
      ASSERT_LT(e.tick, ticks.size());
      const SimTick& t = ticks[e.tick];
      EXPECT_GE(e.tick, lastTick) << "oldest first";
      lastTick = e.tick;
      EXPECT_EQ(e.time, t.time);
      EXPECT_EQ(e.price, t.price);
      EXPECT_EQ(e.volume, t.volume);
      if (e.kind == 1) {
        ++bigEvents;
        EXPECT_GE(t.amount, 50000.f);
        EXPECT_EQ(e.sell, t.direction == 1 ? 1 : 0);
        continue;
      }
      ASSERT_EQ(e.kind, 2) << "no trade of five million yuan in this market";
      // the price the move is measured from: the last trade before the minute five minutes back ended
      const uint32_t end = (t.time - 300) / 60 * 60;
      float from = ticks.front().price;
      for (size_t k = 0; k < e.tick && ticks[k].time < end; ++k) from = ticks[k].price;
      const float change = (t.price - from) / from * 100.f;
      EXPECT_FLOAT_EQ(e.change, change);
      EXPECT_GE(std::fabs(change), 1.f);
      EXPECT_EQ(e.sell, change < 0 ? 1 : 0);
    }
    EXPECT_EQ(bigEvents, big) << "every extra-large trade is a big order";
  }

  // the answer (1040): the newest `count` of each merch asked
  Client client(server.Port());
  const SimMerch& a = *m.Find(1, "600001");
  const SimMerch& h = *m.Find(2002, "00001");
  const std::string answer = client.Ask(1040, U16(10) + Key(a, 10) + U16(10) + Key(h, 10));
  size_t at = 0;
  for (const SimMerch* s : {&a, &h}) {
    SCOPED_TRACE(s->code);
    std::vector<QuoteMarket::SimShortEvent> events = m.ShortTermEvents(s->index);
    if (events.size() > 10) events.erase(events.begin(), events.end() - 10);
    ASSERT_GE(answer.size(), at + 14);
    EXPECT_EQ(answer.substr(at, 12), Key(*s, 10));
    ASSERT_EQ(static_cast<uint8_t>(answer[at + 12]) | static_cast<uint8_t>(answer[at + 13]) << 8, events.size());
    at += 14;
    for (const QuoteMarket::SimShortEvent& e : events) {
      EXPECT_EQ(U32(answer, at), e.time);
      EXPECT_FLOAT_EQ(F32(answer, at + 4), e.price);
      EXPECT_FLOAT_EQ(F32(answer, at + 8), e.volume);
      EXPECT_EQ(answer[at + 12], static_cast<char>(e.sell));
      EXPECT_EQ(answer[at + 13], static_cast<char>(e.kind));
      EXPECT_FLOAT_EQ(F32(answer, at + 14), e.change);
      at += 18;
    }
  }
  EXPECT_EQ(at, answer.size());

  // registered (1041), the step's new events come pushed (1039); removed (1042), no more
  ASSERT_FALSE(client.Ask(1041, Key(h, 10) + U16(2)).empty());
  std::string push;
  uint16_t command = 0;
  size_t before = 0;
  for (int step = 0; step < 3000 && push.empty(); ++step) {
    before = m.ShortTermEvents(h.index).size();
    server.StepMarket();
    if (m.ShortTermEvents(h.index).size() == before) continue;
    ASSERT_TRUE(client.Read(command, push)) << "no push of the event";
    EXPECT_EQ(command, 1039);
  }
  const std::vector<QuoteMarket::SimShortEvent> now = m.ShortTermEvents(h.index);
  ASSERT_GT(now.size(), before);
  ASSERT_EQ(push.size(), 14u + 18u * (now.size() - before));
  EXPECT_EQ(push.substr(0, 12), Key(h, 10));
  EXPECT_EQ(U32(push, 14), m.Now());
  EXPECT_EQ(U32(push, 14), now[before].time);
  EXPECT_FLOAT_EQ(F32(push, 18), now[before].price);
  ASSERT_FALSE(client.Ask(1042, Key(h, 10)).empty());
  for (int step = 0; step < 200; ++step) server.StepMarket();
  ASSERT_FALSE(client.Ask(1043, Key(h, 10) + U16(0)).empty()) << "the next answer is the request's, no push before it";
}

// The minutes' indicators are made from their trades and books: a minute's active buying and
// selling its trades at the ask and at the bid, its volume ratio the quote's as it ended, its five
// levels a side those of the book it ended on; an index market's finance figures its members'.
TEST(OrderFlow, TheMinutesIndicatorsAreTheirTradesAndBooksAndTheIndexFinanceItsMembers) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMorning);
  ASSERT_TRUE(server.Start());
  QuoteMarket& m = server.Market();
  const SimMerch& s = *m.Find(1, "600007");
  auto sums = [&] {
    const peers::SimQuote q = m.Quote(s.index);
    std::array<float, 2> v{};
    for (int k = 0; k < 5; ++k) v[0] += q.bid[k].volume, v[1] += q.ask[k].volume;
    return v;
  };
  // the book a minute traded live ended on
  std::array<float, 2> ended{};
  uint32_t endedAt = 0;
  for (int step = 0; step < 60 && !endedAt; ++step) {
    const uint32_t before = m.Now();
    const std::array<float, 2> book = sums();
    server.StepMarket();
    if (before % 60 >= 57 && m.Now() % 60 < 3 && m.Now() / 60 > before / 60) ended = book, endedAt = before - before % 60 + 60;
  }
  ASSERT_NE(endedAt, 0u);
  const std::vector<peers::SimBar> bars = m.TodayMinuteBars(s.index);
  const std::vector<QuoteMarket::SimTrendIndex> trend = m.TrendIndex(s.index);
  const std::vector<QuoteMarket::SimMinuteBS> bs = m.MinuteBuySell(s.index);
  ASSERT_EQ(trend.size(), bars.size());
  ASSERT_EQ(bs.size(), bars.size()) << "a stock trades every minute";
  std::map<uint32_t, std::array<double, 2>> sides;
  for (const SimTick& t : m.Ticks(s.index)) sides[t.time / 60 * 60 + 60][t.direction == 1 ? 1 : 0] += t.volume;
  for (size_t k = 0; k < bars.size(); ++k) {
    SCOPED_TRACE(bars[k].time);
    EXPECT_EQ(trend[k].time, bars[k].time);
    EXPECT_EQ(bs[k].time, bars[k].time);
    EXPECT_NEAR(bs[k].buy + bs[k].sell, bars[k].volume, 1e-3);
    EXPECT_FLOAT_EQ(bs[k].sell, static_cast<float>(sides[bars[k].time][1]));
    EXPECT_GT(trend[k].bid, 0.f);
    EXPECT_GT(trend[k].ask, 0.f);
    if (bars[k].time == endedAt) {
      EXPECT_EQ(trend[k].bid, ended[0]) << "the book the minute ended on";
      EXPECT_EQ(trend[k].ask, ended[1]);
    }
  }
  EXPECT_FLOAT_EQ(trend.back().volumeRatio, m.Quote(s.index).volumeRatio);
  EXPECT_EQ(trend.back().bid, sums()[0]) << "the minute in progress: the book now";

  // served (2002, 2010): the same records
  Client client(server.Port());
  const std::string indicators = client.Ask(2002, Key(s, 10)), buySell = client.Ask(2010, Key(s, 10));
  ASSERT_EQ(indicators.size(), 16u + 16u * trend.size());
  ASSERT_EQ(buySell.size(), 16u + 12u * bs.size());
  for (size_t k = 0; k < trend.size(); ++k) {
    EXPECT_EQ(U32(indicators, 16 + 16 * k), trend[k].time);
    EXPECT_FLOAT_EQ(F32(indicators, 20 + 16 * k), trend[k].volumeRatio);
    EXPECT_FLOAT_EQ(F32(indicators, 28 + 16 * k), trend[k].ask);
    EXPECT_FLOAT_EQ(F32(buySell, 20 + 12 * k), bs[k].buy);
  }

  // an index market's finance (2001): its general index's members, the A and B shares' values in
  // yuan (东湾's B shares trade in dollars, 南岸's in Hong Kong dollars at CNYHKD), the averages the
  // A shares' alone
  const double hkd = m.Quote(m.Find(2006, "CNYHKD")->index).last;
  ASSERT_GT(hkd, 1.0);
  for (const auto& [market, general, rate] :
       {std::tuple<uint16_t, const char*, double>{0, "000001", QuoteMarket::kYuanPerDollar}, {1000, "399001", 1 / hkd}}) {
    SCOPED_TRACE(general);
    const std::string finance = client.Ask(2001, U16(market));
    ASSERT_EQ(finance.size(), 32u);
    double shares = 0, value = 0, floatValue = 0, aValue = 0, earnings = 0;
    size_t bShares = 0;
    for (size_t member : m.Members(m.Find(market, general)->index)) {
      const peers::SimFinance f = m.Finance(member);
      const bool b = m.Merchs()[member].market % 1000 == 2;
      const double yuan = m.Quote(member).last * (b ? rate : 1.0);
      shares += f.totalShares;
      value += f.totalShares * yuan;
      floatValue += f.circulatingShares * yuan;
      if (b) {
        ++bShares;
        continue;
      }
      aValue += f.totalShares * yuan;
      earnings += f.slots.at(15) * f.totalShares;
    }
    ASSERT_GT(shares, 0);
    ASSERT_GT(bShares, 0u);
    EXPECT_NEAR(F32(finance, 4), shares, shares * 1e-6);
    EXPECT_NEAR(F32(finance, 12), value, value * 1e-5);
    EXPECT_NEAR(F32(finance, 16), floatValue, floatValue * 1e-5);
    EXPECT_NEAR(F32(finance, 20), aValue / earnings, 1e-3) << "the average P/E: the A shares' value over their earnings";
    EXPECT_GT(F32(finance, 20), 5.f);
    EXPECT_LT(F32(finance, 20), 30.f);
  }
}

}  // namespace

namespace {

// The main-force record (1035) and the capital-flow record (1036) the report columns show are the
// merch's order flow: the main force is the extra-large and large classes together, the volumes of
// the classes make today's volume, and a period's net inflow is the amount bought less the amount
// sold over its days.
TEST(OrderFlow, TheMainForceAndCapitalFlowRecordsAreTheOrderFlow) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, kMorning);
  QuoteMarket& m = server.Market();
  for (int k = 0; k < 40; ++k) m.Step();
  for (const auto& [market, code] :
       std::vector<std::pair<uint16_t, const char*>>{{1, "600001"}, {1001, "000002"}, {2002, "00005"}}) {
    const SimMerch* s = m.Find(market, code);
    ASSERT_NE(s, nullptr) << code;
    SCOPED_TRACE(code);
    std::array<double, 4> net{}, netAmount{};
    double volume = 0;
    for (const SimTick& t : m.Ticks(s->index)) {
      const size_t c = ClassOf(t.amount);
      net[c] += t.direction == 1 ? -t.volume : t.volume;
      netAmount[c] += t.direction == 1 ? -t.amount : t.amount;
      volume += t.volume;
    }
    const QuoteServer::MainForceRecord f = server.MainForceOf(s->index);
    double classes = 0;
    for (size_t c = 0; c < 4; ++c) {
      EXPECT_NEAR(f.groups[c].netVolume, net[c], 1.0) << c;
      EXPECT_NEAR(f.groups[c].netAmount, netAmount[c], 1.0 + std::fabs(netAmount[c]) * 1e-6) << c;
      classes += f.groups[c].volume;
    }
    EXPECT_NEAR(classes, volume, 4.0) << "every share traded today in a class";
    EXPECT_NEAR(f.groups[4].netVolume, net[0] + net[1], 1.0) << "the main force";
    EXPECT_NEAR(f.groups[4].netAmount, netAmount[0] + netAmount[1],
                1.0 + std::fabs(netAmount[0] + netAmount[1]) * 1e-6);
    const std::array<float, 6> flow = server.CapitalFlowOf(s->index);
    const int days[3] = {1, 3, 5};
    for (size_t p = 0; p < 3; ++p) {
      const QuoteMarket::SimOrderFlow o = m.OrderFlow(s->index, days[p]);
      double bought = 0, sold = 0;
      for (size_t c = 0; c < 4; ++c) bought += o.buyAmount[c], sold += o.sellAmount[c];
      EXPECT_NEAR(flow[2 * p], bought - sold, 1.0 + std::fabs(bought) * 1e-6) << days[p] << " days";
      EXPECT_NEAR(flow[2 * p + 1], bought, 1.0 + bought * 1e-6) << days[p] << " days";
    }
    double todayNet = 0;
    for (double a : netAmount) todayNet += a;
    EXPECT_NEAR(flow[0], todayNet, 1.0 + std::fabs(todayNet) * 1e-6) << "today's trades";
  }
}

}  // namespace

namespace {

// A period ranking (1025) names only merchs whose figures the figures' records (1024, a 10-byte
// code) can carry: on 2026-12-30, the last day of the December index options, a put bought all day
// ("HSI14000PZ6", 11 characters) tops the buy ratio, and a view asking its figures got none.
TEST(OrderFlow, APeriodRankingNamesOnlyMerchsWhoseFiguresAreServed) {
  const QuoteMarket::Moment at{1798588800u, 36000u};  // 2026-12-30 10:00
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, at);
  server.Market().AddOptionMarkets();  // as the servers start
  ASSERT_TRUE(server.Start());
  Client client(server.Port());
  for (uint8_t sort : {101, 126, 128, 131}) {
    SCOPED_TRACE(static_cast<int>(sort));
    // the first ten of the whole market, descending, for one day
    const std::string ask = U16(0xFFFF) + std::string{static_cast<char>(sort), 1} + std::string(4, '\0') +
                            std::string{10, 0, 0, 0} + std::string(1, '\1');
    const std::string ranked = client.Ask(1025, ask);
    ASSERT_EQ(ranked.size(), 13u + 10u * 18u);
    std::string figures;
    std::vector<std::string> codes;
    for (size_t k = 0; k < 10; ++k) {
      const std::string key = ranked.substr(13 + 18 * k, 18);
      const std::string code = key.substr(2, key.find('\0', 2) == std::string::npos ? 16 : key.find('\0', 2) - 2);
      codes.push_back(code);
      ASSERT_LE(code.size(), 10u) << code << " cannot be asked for its figures";
      figures += key.substr(0, 12) + std::string(1, '\1');
    }
    const std::string records = client.Ask(1024, figures);
    ASSERT_EQ(records.size(), 1u + 10u * 126u);
    for (size_t k = 0; k < 10; ++k) {
      const std::string rec = records.substr(1 + 126 * k, 126);
      EXPECT_EQ(rec.substr(4, codes[k].size()), codes[k]) << "figures of " << codes[k];
      EXPECT_GT(U32(rec, 118), 0u) << codes[k] << " ranked among the first ten with no trade";
    }
  }
}

}  // namespace
