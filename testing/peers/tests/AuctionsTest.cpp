// The auctions and the volatility control of the market's day: the opening call auction leads to
// the day's open, VCM windows fall in today's sessions after the market's start, and every merch
// of the closing auction has one announced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"

namespace {

using peers::QuoteMarket;
using peers::QuoteServer;

QuoteMarket::Moment At(uint32_t hour, uint32_t minute) { return {QuoteMarket::kToday, hour * 3600 + minute * 60}; }

// A stock's auction as the 2003 answer carries it, record by record: time, price, volume, kind.
std::vector<peers::SimAuction> Answered(QuoteServer& server, const peers::SimMerch& m) {
  peers::QuoteRequest r;
  r.command = 2003;
  r.body = peers::QuoteBody().U16(m.market).Field(m.code, 10).Str();
  const std::vector<std::string> answers = server.Respond(r);
  std::vector<peers::SimAuction> v;
  if (answers.size() != 1) return v;
  const std::string body = answers[0].substr(28);
  uint16_t n = 0;
  std::memcpy(&n, body.data() + 12, 2);
  for (size_t k = 0, at = 16; k < n && at + 13 <= body.size(); ++k, at += 13) {
    peers::SimAuction a;
    std::memcpy(&a.time, body.data() + at, 4);
    std::memcpy(&a.price, body.data() + at + 4, 4);
    std::memcpy(&a.volume, body.data() + at + 8, 4);
    a.kind = body[at + 12];
    v.push_back(a);
  }
  return v;
}

// At 09:20 the auction has come as far as 09:20; after the open it ends at the day's open, its
// indicative price nearer the open as the open nears, its matched volume growing, each record's
// kind its price's move.
TEST(OpeningAuction, ItComesAsFarAsTheClockAndLeadsToTheDaysOpen) {
  const uint32_t open = QuoteMarket::kToday + 34200;
  for (const QuoteMarket::Moment moment : {At(9, 20), At(10, 0)}) {
    SCOPED_TRACE(moment.second);
    QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, moment);
    QuoteMarket& market = server.Market();
    int checked = 0;
    for (const peers::SimMerch* m : market.MerchsOf(1)) {
      if (checked == 20) break;
      SCOPED_TRACE(m->code);
      const std::vector<peers::SimAuction> records = Answered(server, *m);
      const std::vector<peers::SimAuction> truth = market.OpeningAuction(m->index);
      ASSERT_EQ(records.size(), truth.size());
      ASSERT_FALSE(records.empty());
      EXPECT_EQ(records.front().time, open - 1800);
      EXPECT_LE(records.back().time, market.Now());
      for (size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].price, truth[k].price);
        EXPECT_EQ(records[k].volume, truth[k].volume);
        const float before = k ? records[k - 1].price : market.Quote(m->index).prevClose;
        EXPECT_EQ(records[k].kind, records[k].price > before ? '2' : records[k].price < before ? '1' : '0');
        if (k) {
          EXPECT_GE(records[k].volume, records[k - 1].volume);
        }
      }
      if (moment.second == 20 * 60 + 9 * 3600) {
        EXPECT_EQ(records.size(), 21u);
        continue;
      }
      ASSERT_EQ(records.size(), 32u);
      const float dayOpen = market.Quote(m->index).open;
      EXPECT_EQ(records[30].time, open);
      EXPECT_EQ(records[30].price, dayOpen);
      EXPECT_EQ(records[31].price, dayOpen);
      double early = 0, late = 0;
      for (size_t k = 0; k < 5; ++k) early += std::fabs(records[k].price - dayOpen);
      for (size_t k = 25; k < 30; ++k) late += std::fabs(records[k].price - dayOpen);
      EXPECT_LE(late, early);
      EXPECT_LT(std::fabs(records[29].price - dayOpen), 0.002 * dayOpen + 0.011);
      ++checked;
    }
  }
}

// The day opens with the opening auction's match: its first trade at the open, at the day's open
// price and the volume the auction converged to, in the first minute's bar; the same stepped live
// through the open as caught up, and the next day serves that first minute as it traded.
TEST(OpeningAuction, TheDaysFirstTradeIsItsMatchAtTheOpen) {
  const uint32_t open = QuoteMarket::kToday + 34200;
  const QuoteMarket caught(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(10, 0));
  QuoteMarket live(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(9, 29));
  while (live.Now() < open + 120) live.Step();
  const QuoteMarket nextDay(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                            {QuoteMarket::kToday + 86400, 9 * 3600});
  int checked = 0;
  for (uint16_t id : {1, 1001, 2002}) {
    const std::vector<const peers::SimMerch*> merchs = caught.MerchsOf(id);
    for (size_t k = 0; k < 6 && k < merchs.size(); ++k) {
      const size_t i = merchs[k]->index;
      SCOPED_TRACE(merchs[k]->code);
      const std::vector<peers::SimTick> ticks = caught.Ticks(i);
      const std::vector<peers::SimAuction> auction = caught.OpeningAuction(i);
      const peers::SimQuote q = caught.Quote(i);
      ASSERT_GT(ticks.size(), 2u);
      ASSERT_EQ(auction.size(), 32u);
      EXPECT_EQ(ticks[0].time, open);
      EXPECT_EQ(ticks[0].price, q.open);
      EXPECT_EQ(ticks[0].price, auction.back().price);
      EXPECT_EQ(ticks[0].volume, auction.back().volume);
      EXPECT_GT(ticks[1].time, open) << "continuous trading after the match";
      const std::vector<peers::SimBar> minutes = caught.TodayMinuteBars(i);
      ASSERT_FALSE(minutes.empty());
      float first = 0;
      for (const peers::SimTick& t : ticks)
        if (t.time < open + 60) first += t.volume;
      EXPECT_EQ(minutes[0].open, q.open);
      EXPECT_EQ(minutes[0].volume, first);
      // stepped live through the open, the same trades
      const std::vector<peers::SimTick> stepped = live.Ticks(i);
      ASSERT_FALSE(stepped.empty());
      for (size_t t = 0; t < stepped.size() && stepped[t].time < open + 120; ++t) {
        ASSERT_LT(t, ticks.size());
        EXPECT_EQ(stepped[t].time, ticks[t].time) << t;
        EXPECT_EQ(stepped[t].price, ticks[t].price) << t;
        EXPECT_EQ(stepped[t].volume, ticks[t].volume) << t;
      }
      // the next day's minutes of it
      const std::vector<peers::SimBar> past = nextDay.MinuteBars(i, open + 60, 1);
      ASSERT_EQ(past.size(), 1u);
      EXPECT_EQ(past[0].time, open + 60);
      EXPECT_EQ(past[0].open, q.open);
      EXPECT_EQ(past[0].volume, first);
      EXPECT_EQ(past[0].amount, minutes[0].amount);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 18);
}

// The windows of today come after the market's start, inside the sessions (none across the lunch
// break), each pushed as it begins with a band about the price then; from 10:00 some are live within
// six minutes.
TEST(Vcm, TodaysWindowsComeAfterTheStartInsideTheSessions) {
  for (const QuoteMarket::Moment moment : {At(10, 0), At(11, 58)}) {
    SCOPED_TRACE(moment.second);
    QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, moment);
    market.TakeChangedExtras();
    const uint32_t start = market.Now(), today = market.Today();
    for (int k = 0; k < 120; ++k) market.Step();
    const std::vector<size_t> pushed = market.TakeChangedExtras();
    int live = 0;
    for (size_t i : pushed) {
      const peers::SimVcm w = market.Vcm(i);
      if (w.start > start && w.start <= market.Now() && market.Now() < w.end) ++live;
    }
    if (moment.second == 10 * 3600) {
      EXPECT_GT(live, 0);
    }
    market.RunTo(today + 57600);
    int windows = 0;
    for (const peers::SimMerch* m : market.MerchsOf(2002)) {
      if (!(m->flags & 512)) continue;
      SCOPED_TRACE(m->code);
      const peers::SimVcm w = market.Vcm(m->index);
      ASSERT_GT(w.start, start);
      EXPECT_EQ(w.end, w.start + 300);
      const bool morning = w.start >= today + 34200 && w.end <= today + 43200;
      const bool afternoon = w.start >= today + 46800 && w.end <= today + 57600;
      EXPECT_TRUE(morning || afternoon) << w.start - today;
      EXPECT_LT(w.lower, w.reference);
      EXPECT_GT(w.upper, w.reference);
      ++windows;
    }
    EXPECT_GT(windows, 5);
  }
}

// Every merch of the closing auction has one announced, with its indicative price and volume.
TEST(ClosingAuction, EveryMerchOfItHasOneAnnounced) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(10, 0));
  int checked = 0;
  for (const peers::SimMerch* m : market.MerchsOf(2002)) {
    if (!(m->flags & 1024)) continue;
    SCOPED_TRACE(m->code);
    const peers::SimCas cas = market.Cas(m->index);
    const peers::SimQuote q = market.Quote(m->index);
    EXPECT_TRUE(cas.direction == "BUY" || cas.direction == "SELL");
    EXPECT_LT(cas.lower, cas.reference);
    EXPECT_GT(cas.upper, cas.reference);
    EXPECT_EQ(q.iep, q.prevClose);
    EXPECT_GT(q.iev, 0);
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// The closing auction (16:00-16:10) of a Hong Kong merch that has one ends with one match at the
// close: a trade at 16:10 at the last price, in the day's volume, ticks and last minute, its price
// and volume the auction's last indicative ones; none before 16:10 and none for a merch without
// one. Stepped live across 16:10 as caught up by a later start, the index counting it, and the
// next day serves the day's last minute as it traded.
TEST(ClosingAuction, ItsMatchAtItsEndIsInTheDaysVolumeTicksAndClose) {
  const uint32_t close = QuoteMarket::kToday + 57600, end = close + 600;
  QuoteMarket live(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(16, 5));
  const QuoteMarket later(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(16, 30));
  const QuoteMarket nextDay(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                            {QuoteMarket::kToday + 86400, 9 * 3600});
  std::vector<peers::SimQuote> before;
  for (const peers::SimMerch& m : live.Merchs()) before.push_back(live.Quote(m.index));
  while (live.Now() < end + 30) live.Step();
  int matched = 0, without = 0;
  for (const peers::SimMerch* m : live.MerchsOf(2002)) {
    SCOPED_TRACE(m->code);
    const peers::SimQuote was = before[m->index], q = live.Quote(m->index);
    const std::vector<peers::SimTick> ticks = live.Ticks(m->index);
    ASSERT_GT(ticks.size(), 1u);
    const std::vector<peers::SimBar> minutes = live.TodayMinuteBars(m->index);
    ASSERT_FALSE(minutes.empty());
    EXPECT_EQ(minutes.back().time, close);
    double volume = 0;
    for (const peers::SimTick& t : ticks) volume += t.volume;
    EXPECT_NEAR(q.volumeTotal, volume, 1e-6 * volume);
    EXPECT_NEAR(live.TodayBar(m->index).volume, volume, 1e-6 * volume);
    EXPECT_LT(ticks[ticks.size() - 2].time, close) << "no trade between the close and the match";
    if (!(m->flags & 1024)) {
      EXPECT_LT(ticks.back().time, close);
      EXPECT_EQ(q.volumeTotal, was.volumeTotal);
      ++without;
      continue;
    }
    const peers::SimTick& match = ticks.back();
    EXPECT_EQ(match.time, end);
    EXPECT_EQ(match.price, was.last);
    EXPECT_EQ(q.last, was.last);
    EXPECT_FLOAT_EQ(q.volumeTotal, was.volumeTotal + match.volume);
    EXPECT_GT(match.volume, 0.f);
    EXPECT_EQ(q.iep, match.price);
    EXPECT_EQ(q.iev, match.volume);
    float last = 0;
    for (const peers::SimTick& t : ticks)
      if (t.time >= close - 60) last += t.volume;
    EXPECT_FLOAT_EQ(minutes.back().volume, last);
    // caught up by a later start: the same trades
    const std::vector<peers::SimTick> caught = later.Ticks(m->index);
    ASSERT_EQ(caught.size(), ticks.size());
    EXPECT_EQ(caught.back().time, match.time);
    EXPECT_EQ(caught.back().volume, match.volume);
    // the next day's minutes of it
    const std::vector<peers::SimBar> past = nextDay.MinuteBars(m->index, close, 1);
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(past[0].time, close);
    EXPECT_FLOAT_EQ(past[0].volume, minutes.back().volume);
    EXPECT_FLOAT_EQ(past[0].amount, minutes.back().amount);
    ++matched;
  }
  EXPECT_GT(matched, 10);
  EXPECT_GT(without, 10);
  // the index counts its members' matches in its day's last minute
  const peers::SimMerch* hsi = live.Find(2006, "HSI");
  ASSERT_NE(hsi, nullptr);
  double members = 0;
  for (size_t k : live.Members(hsi->index)) members += live.Quote(k).volumeTotal;
  EXPECT_NEAR(live.Quote(hsi->index).volumeTotal, members, 1e-6 * members);
  EXPECT_EQ(live.TodayMinuteBars(hsi->index).back().time, close);
}

// No order stands before the call auction: the book is empty until it begins (09:15 for an A
// share, Hong Kong's pre-open session at 09:00; a contract and an index until their session opens),
// during it both sides stand at the auction's indicative price with the volume it matches, and after
// the open the live book is back, ten levels a side about the price. The same the next day, the
// market having crossed to it.
TEST(OpeningAuction, TheBookIsEmptyBeforeTheAuctionAndTheAuctionsDuringIt) {
  enum Book { kNone, kAuction, kLive };
  struct Case {
    uint32_t day, hour, minute;
    Book aShare, hongKong, contract;
  };
  const uint32_t next = QuoteMarket::kToday + 86400;  // a Tuesday
  const Case cases[] = {
      {QuoteMarket::kToday, 8, 50, kNone, kNone, kNone},   {QuoteMarket::kToday, 9, 0, kNone, kAuction, kNone},
      {QuoteMarket::kToday, 9, 10, kNone, kAuction, kNone}, {QuoteMarket::kToday, 9, 20, kAuction, kAuction, kNone},
      {QuoteMarket::kToday, 9, 32, kLive, kLive, kLive},    {next, 9, 10, kNone, kAuction, kNone},
      {next, 9, 20, kAuction, kAuction, kNone},             {next, 9, 32, kLive, kLive, kLive},
  };
  for (const Case& c : cases) {
    const uint32_t time = c.day + c.hour * 3600 + c.minute * 60;
    SCOPED_TRACE(testing::Message() << (c.day == next ? "next day " : "") << c.hour << ":" << c.minute);
    QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                       c.day == next ? At(15, 30) : QuoteMarket::Moment{c.day, time - c.day});
    QuoteMarket& market = server.Market();
    market.AddOptionMarkets();
    if (c.day == next) market.RunTo(time);
    ASSERT_EQ(market.Today(), c.day);
    auto check = [&](const peers::SimMerch& m, Book book) {
      SCOPED_TRACE(m.code);
      const peers::SimQuote q = market.Quote(m.index);
      // a Hong Kong share's indicative price and volume: the auction's through its pre-open
      // session, else none (a closing auction's announced ones apart)
      if (m.kind == peers::SimKind::HongKong && book == kAuction) {
        const std::vector<peers::SimAuction> records = market.OpeningAuction(m.index);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(q.iep, records.back().price);
        EXPECT_EQ(q.iev, records.back().volume);
      } else if (m.kind == peers::SimKind::HongKong && !(m.flags & 1024)) {
        EXPECT_EQ(q.iep, -1.f);
        EXPECT_EQ(q.iev, -1.f);
      }
      if (book == kNone) {
        for (int k = 0; k < 10; ++k) {
          EXPECT_EQ(q.bid[k].price, 0.f) << k;
          EXPECT_EQ(q.bid[k].volume, 0.f) << k;
          EXPECT_EQ(q.ask[k].price, 0.f) << k;
          EXPECT_EQ(q.ask[k].volume, 0.f) << k;
        }
      } else if (book == kAuction) {
        const std::vector<peers::SimAuction> records = market.OpeningAuction(m.index);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(q.bid[0].price, records.back().price);
        EXPECT_EQ(q.ask[0].price, records.back().price);
        EXPECT_EQ(q.bid[0].volume, records.back().volume);
        EXPECT_EQ(q.ask[0].volume, records.back().volume);
        EXPECT_GT(q.bid[0].volume, 0.f);
        EXPECT_EQ(q.bid[1].price, 0.f);
        EXPECT_EQ(q.ask[1].price, 0.f);
      } else {
        EXPECT_GT(q.bid[0].price, 0.f);
        EXPECT_GT(q.ask[0].price, q.bid[0].price);
        EXPECT_GT(q.ask[9].price, q.ask[8].price);
        EXPECT_GT(q.bid[0].volume, 0.f);
      }
    };
    const std::vector<const peers::SimMerch*> a = market.MerchsOf(1), hk = market.MerchsOf(2002);
    const std::vector<const peers::SimMerch*> futures = market.MerchsOf(2009), indices = market.MerchsOf(0);
    for (size_t k = 0; k < 5; ++k) check(*a[k * 7], c.aShare);
    for (size_t k = 0; k < 5; ++k) check(*hk[k * 5], c.hongKong);
    for (const peers::SimMerch* m : hk)
      if (m->flags & 1024) {
        check(*m, c.hongKong);
        break;
      }
    for (const peers::SimMerch* f : futures)
      if (market.Listed(*f)) check(*f, c.contract);
    check(*indices[0], kNone);
  }
}

// Through the pre-open session each new minute of a Hong Kong share's auction sends its quote out
// (a terminal watching it sees the indicative price and volume move), and its pushed record carries
// them; a pushed record after the open says there are none.
TEST(OpeningAuction, AHongKongSharesQuoteGoesOutAtEachMinuteOfThePreOpenSession) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(9, 10));
  QuoteMarket& market = server.Market();
  const std::vector<const peers::SimMerch*> hk = market.MerchsOf(2002);
  ASSERT_GT(hk.size(), 5u);
  // the IEP and IEV as a partial record (the one a push sends) carries them, fields 30 and 31
  auto carried = [&](const peers::SimMerch& m) {
    const std::string r = server.PriceRecord(m.index, false, true);
    uint32_t mask[4];
    std::memcpy(mask, r.data() + 30, sizeof mask);
    size_t at = 46;
    float iep = 0, iev = 0;
    for (int bit = 0; bit < 32; ++bit) {
      if (!(mask[0] & (1u << bit))) continue;
      if (bit == 30) std::memcpy(&iep, r.data() + at, 4);
      if (bit == 31) std::memcpy(&iev, r.data() + at, 4);
      at += bit == 0 || bit == 28 ? 1 : 4;  // (the two state bytes)
    }
    return std::make_pair(iep, iev);
  };
  market.TakeChangedExtras();
  for (int minute = 0; minute < 3; ++minute) {
    SCOPED_TRACE(minute);
    for (int k = 0; k < 20; ++k) market.Step();  // a minute
    const std::vector<size_t> pushed = market.TakeChangedExtras();
    for (size_t k = 0; k < 5; ++k) {
      const peers::SimMerch& m = *hk[k * 5];
      SCOPED_TRACE(m.code);
      EXPECT_TRUE(std::binary_search(pushed.begin(), pushed.end(), m.index));
      const std::vector<peers::SimAuction> records = market.OpeningAuction(m.index);
      ASSERT_FALSE(records.empty());
      EXPECT_EQ(carried(m), std::make_pair(records.back().price, records.back().volume));
    }
  }
  market.RunTo(QuoteMarket::kToday + 34200 + 120);
  for (size_t k = 0; k < 5; ++k) {
    if (!(hk[k * 5]->flags & 1024)) {
      EXPECT_EQ(carried(*hk[k * 5]), std::make_pair(-1.f, -1.f)) << hk[k * 5]->code;
    }
  }
}

// Through the call auction each new minute of an A share's auction sends its quote out, its book the
// auction's indicative price on both sides (a terminal watching it sees the price move); a derived
// warrant has no auction and goes out with its trades only.
TEST(OpeningAuction, AnASharesQuoteGoesOutAtEachMinuteOfTheCallAuction) {
  QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, At(9, 16));
  QuoteMarket& market = server.Market();
  std::vector<const peers::SimMerch*> shares;
  for (const peers::SimMerch* m : market.MerchsOf(1))
    if (m->kind == peers::SimKind::Stock && shares.size() < 5) shares.push_back(m);
  ASSERT_EQ(shares.size(), 5u);
  market.TakeChangedExtras();
  for (int minute = 0; minute < 3; ++minute) {
    SCOPED_TRACE(minute);
    for (int k = 0; k < 20; ++k) market.Step();  // a minute
    const std::vector<size_t> pushed = market.TakeChangedExtras();
    for (const peers::SimMerch* m : shares) {
      SCOPED_TRACE(m->code);
      EXPECT_TRUE(std::binary_search(pushed.begin(), pushed.end(), m->index));
      const std::vector<peers::SimAuction> records = market.OpeningAuction(m->index);
      ASSERT_FALSE(records.empty());
      const peers::SimQuote q = market.Quote(m->index);
      EXPECT_EQ(q.bid[0].price, records.back().price);
      EXPECT_EQ(q.ask[0].price, records.back().price);
    }
  }
}

}  // namespace
