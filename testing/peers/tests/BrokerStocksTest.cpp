// The stocks a broker stands in (answer 210): each stock of the asked market whose bid (then ask)
// queue holds the broker's seat, with the number of times it stands there, as the queues stand when
// asked; a seat outside the broker table stands nowhere.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"

namespace {

using peers::QuoteMarket;
using peers::QuoteServer;

struct Row {
  int flag = 0, count = 0, market = 0;
  std::string code;
  bool operator==(const Row&) const = default;
  friend void PrintTo(const Row& r, std::ostream* os) {
    *os << r.code << (r.flag ? " mark" : "") << " x" << r.count << " (" << r.market << ")";
  }
};

struct Answer {
  int broker = -1, market = -1;
  std::vector<Row> sides[2];
};

uint16_t U16At(const std::string& s, size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}

Answer Asked(QuoteServer& server, uint16_t broker, uint16_t market) {
  peers::QuoteRequest r;
  r.command = 210;
  r.body = peers::QuoteBody().Zero(16).U8(1).U8(1).U16(broker).U16(market).Str();
  const std::vector<std::string> packets = server.Respond(r);
  Answer a;
  if (packets.size() != 1 || packets[0].size() < 28 + 24) return a;
  const std::string body = packets[0].substr(28);
  a.broker = U16At(body, 0), a.market = U16At(body, 2);
  const uint16_t n[2] = {U16At(body, 20), U16At(body, 22)};
  size_t at = 24;
  for (int side = 0; side < 2; ++side)
    for (uint16_t k = 0; k < n[side] && at + 20 <= body.size(); ++k, at += 20) {
      Row row{static_cast<uint8_t>(body[at]), static_cast<uint8_t>(body[at + 1]), U16At(body, at + 2),
              std::string(body.data() + at + 4, strnlen(body.data() + at + 4, 16))};
      a.sides[side].push_back(row);
    }
  return a;
}

// The same from the queues themselves, in the market's order of its merchs.
std::vector<Row> FromQueues(const QuoteMarket& mk, uint16_t broker, uint16_t market, int side) {
  std::vector<Row> v;
  for (const peers::SimMerch* m : mk.MerchsOf(market)) {
    int n = 0;
    for (const peers::SimQueueItem& it : mk.Level2(m->index, side)) n += it.kind == 0 && it.broker == broker;
    if (n) v.push_back(Row{0, n, m->market, m->code});
  }
  return v;
}

TEST(BrokerStocks, TheAnswerListsTheStocksWhoseQueuesHoldTheSeatAsTheyStandWhenAsked) {
  QuoteServer server;
  QuoteMarket& mk = server.Market();
  const std::vector<peers::SimBroker> seats = mk.Brokers(mk.HongKongBreed());
  ASSERT_FALSE(seats.empty());
  int listed = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (const peers::SimBroker& seat : seats) {
      SCOPED_TRACE(seat.number);
      const Answer a = Asked(server, seat.number, 2002);
      ASSERT_EQ(a.broker, seat.number);
      EXPECT_EQ(a.market, 2002);
      for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(a.sides[side], FromQueues(mk, seat.number, 2002, side)) << "side " << side;
        listed += static_cast<int>(a.sides[side].size());
      }
    }
    // the queues move on, and the next answer with them
    for (int k = 0; k < 20; ++k) mk.Step();
  }
  EXPECT_GT(listed, 0) << "the table's seats stand in some queue";
  // a seat of no queue, and a market of no Hong Kong stock
  const Answer none = Asked(server, 4444, 2002);
  EXPECT_EQ(none.broker, 4444);
  EXPECT_TRUE(none.sides[0].empty() && none.sides[1].empty());
  const Answer elsewhere = Asked(server, seats[0].number, 1);
  EXPECT_TRUE(elsewhere.sides[0].empty() && elsewhere.sides[1].empty());
}

// The queues follow the book: no seat stands on a side with no order, so before Hong Kong's
// pre-open session (and the next day before its own) the queues are empty and no broker stands
// in any stock; through the session each side holds the one level the auction shows; after the
// open a level of seats for each of the book's first three levels.
TEST(BrokerStocks, TheQueuesFollowTheBookBeforeAndThroughThePreOpenSession) {
  const uint32_t next = QuoteMarket::kToday + 86400;
  struct Case {
    const char* name;
    uint32_t day, second;
    int levels;  // the book's levels a side that stand, as the queues hold them
  } const cases[] = {
      {"08:40", QuoteMarket::kToday, 8 * 3600 + 2400, 0},
      {"09:10", QuoteMarket::kToday, 9 * 3600 + 600, 1},
      {"10:00", QuoteMarket::kToday, 10 * 3600, 3},
      {"next day 08:40", next, 8 * 3600 + 2400, 0},
      {"next day 09:10", next, 9 * 3600 + 600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                       c.day == next ? QuoteMarket::Moment{QuoteMarket::kToday, 15 * 3600 + 1800}
                                     : QuoteMarket::Moment{c.day, c.second});
    QuoteMarket& mk = server.Market();
    if (c.day == next) mk.RunTo(c.day + c.second);
    ASSERT_EQ(mk.Today(), c.day);
    int shares = 0;
    for (const peers::SimMerch* m : mk.MerchsOf(2002)) {
      const peers::SimQuote q = mk.Quote(m->index);
      for (int side = 0; side < 2; ++side) {
        const auto& book = side ? q.ask : q.bid;
        int standing = 0;
        while (standing < 3 && book[standing].price > 0 && book[standing].volume > 0) ++standing;
        int seats = 0, marks = 0;
        for (const peers::SimQueueItem& it : mk.Level2(m->index, side)) (it.kind ? marks : seats) += 1;
        EXPECT_EQ(marks, standing) << m->code << " side " << side;
        EXPECT_EQ(seats > 0, standing > 0) << m->code << " side " << side << ": " << seats << " seats";
        shares += standing == c.levels;
      }
    }
    EXPECT_GT(shares, 0);
    if (c.levels == 0)
      for (const peers::SimBroker& seat : mk.Brokers(mk.HongKongBreed())) {
        const Answer a = Asked(server, seat.number, 2002);
        EXPECT_TRUE(a.sides[0].empty() && a.sides[1].empty()) << seat.number << " stands in " << a.sides[0].size()
                                                              << " bids, " << a.sides[1].size() << " asks";
      }
  }
}

}  // namespace
