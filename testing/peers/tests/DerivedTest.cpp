// Derived instruments keep their model's rules: listed contracts live, options at or above their
// exercise value and monotone in the strike, calls and puts at their American bounds, the futures
// at the index's forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <set>

#include "QuoteMarket.h"

namespace {

using peers::QuoteMarket;
using peers::SimMerch;
using peers::SimQuote;

uint32_t DateOf(uint32_t day) {
  const time_t t = day;
  tm g{};
  gmtime_r(&t, &g);
  return static_cast<uint32_t>((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
}

TEST(DerivedMarket, OptionsAndFuturesFollowTheIndexByTheModelOnTheMarketsDay) {
  // the pinned Monday, and a day after an October expiry (once served with its chain)
  for (uint32_t day : {QuoteMarket::kToday, 1798675200u /* 2026-12-31 */}) {
    SCOPED_TRACE(DateOf(day));
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {day, 37800});
    m.AddOptionMarkets();
    for (int k = 0; k < 10; ++k) m.Step();
    const uint32_t today = DateOf(m.Today());
    const float spot = m.Quote(m.Find(2006, "HSI")->index).last;
    std::map<uint32_t, std::map<float, std::pair<float, float>>> chain;  // expiry: strike: call, put
    for (const SimMerch* f : m.MerchsOf(2009)) {
      EXPECT_GE(f->expiry, today) << f->code;
      const SimQuote q = m.Quote(f->index);
      const float forward = spot * static_cast<float>(std::exp(QuoteMarket::kOptionRate * QuoteMarket::YearsToExpiry(f->expiry, m.Now())));
      EXPECT_NEAR(q.last, forward, 1.f) << f->code << ": the index carried to its expiry";
      EXPECT_GT(q.last, spot) << f->code;
    }
    for (const SimMerch* o : m.MerchsOf(2008)) {
      EXPECT_GE(o->expiry, today) << o->code << ": an expired chain is not listed";
      const SimQuote q = m.Quote(o->index);
      ASSERT_GT(q.ask[0].price, 0.f) << o->code;
      const bool call = o->optionKind == "6";
      const float intrinsic = std::max(0.f, call ? spot - o->strike : o->strike - spot);
      EXPECT_GE(q.last + 0.01f, intrinsic) << o->code << ": never below its exercise value";
      (call ? chain[o->expiry][o->strike].first : chain[o->expiry][o->strike].second) = q.last;
    }
    size_t pairs = 0;
    for (const auto& [expiry, strikes] : chain) {
      float call = 1e9f, put = -1.f;
      const double t = QuoteMarket::YearsToExpiry(expiry, m.Now());
      for (const auto& [strike, cp] : strikes) {
        if (cp.first > 0) {
          EXPECT_LE(cp.first, call + 0.01f) << expiry << " " << strike;
          call = cp.first;
        }
        if (cp.second > 0) {
          EXPECT_GE(cp.second + 0.01f, put) << expiry << " " << strike;
          put = cp.second;
        }
        if (cp.first <= 0 || cp.second <= 0) continue;
        // American parity: S - K <= C - P <= S - K e^(-rT)
        const float diff = cp.first - cp.second;
        EXPECT_GE(diff + 0.02f, spot - strike) << expiry << " " << strike;
        EXPECT_LE(diff - 0.02f, spot - strike * static_cast<float>(std::exp(-QuoteMarket::kOptionRate * t)))
            << expiry << " " << strike;
        ++pairs;
      }
    }
    EXPECT_GT(pairs, 20u);
  }
}

TEST(DerivedMarket, ABookEndsAtTheLowestPriceInsteadOfRepeatingIt) {
  QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 37800});
  m.AddOptionMarkets();
  m.AddEastbayWarrants();
  for (int k = 0; k < 10; ++k) m.Step();
  size_t floored = 0;
  for (const SimMerch& s : m.Merchs()) {
    const SimQuote q = m.Quote(s.index);
    const float tick = m.FindMarket(s.market)->tick;
    bool ended = false;
    for (size_t k = 0; k < q.bid.size(); ++k) {
      if (q.bid[k].price <= 0.f) {
        ended = true;
        continue;
      }
      EXPECT_FALSE(ended) << s.market << ":" << s.code << " level " << k << " after an empty one";
      EXPECT_GE(q.bid[k].price, tick * 0.999f) << s.market << ":" << s.code;
      if (k) {
        EXPECT_LT(q.bid[k].price, q.bid[k - 1].price) << s.market << ":" << s.code << " level " << k;
      }
    }
    floored += ended && q.bid[0].price > 0.f;
  }
  EXPECT_GT(floored, 0u) << "some cheap warrant's book reaches the lowest price";
}

TEST(DerivedMarket, HongKongWarrantsArePricedFromTheirShareAndQueueSeatsOfTheBrokerTable) {
  for (uint32_t day : {QuoteMarket::kToday, 1798675200u /* 2026-12-31 */}) {
    SCOPED_TRACE(DateOf(day));
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {day, 37800});
    for (int k = 0; k < 30; ++k) m.Step();
    const uint32_t today = DateOf(m.Today());
    std::set<uint16_t> seats;
    for (const peers::SimBroker& b : m.Brokers(m.HongKongBreed())) seats.insert(b.number);
    const std::vector<const SimMerch*> warrants = m.MerchsOf(2004);
    ASSERT_FALSE(warrants.empty());
    size_t calls = 0, puts = 0;
    for (const SimMerch* w : warrants) {
      SCOPED_TRACE(w->code);
      const SimMerch* u = m.Find(2002, w->underlying);
      ASSERT_NE(u, nullptr);
      // a real date after today, the share's name
      const uint32_t y = w->expiry / 10000, mo = w->expiry / 100 % 100, d = w->expiry % 100;
      tm g{};
      g.tm_year = static_cast<int>(y) - 1900, g.tm_mon = static_cast<int>(mo) - 1, g.tm_mday = static_cast<int>(d);
      EXPECT_EQ(DateOf(static_cast<uint32_t>(timegm(&g))), w->expiry) << "a date of the calendar";
      EXPECT_GT(w->expiry, today);
      EXPECT_EQ(w->name.rfind(u->name, 0), 0u) << w->name;
      const SimQuote uq = m.Quote(u->index), q = m.Quote(w->index);
      EXPECT_GT(w->strike, uq.prevClose * 0.8f);
      EXPECT_LT(w->strike, uq.prevClose * 1.35f);
      const bool call = w->optionKind == "6";
      (call ? calls : puts)++;
      const float ratio = m.Finance(w->index).conversionRatio;
      const float model = QuoteMarket::OptionValue(call, uq.last, w->strike, w->expiry, m.Now()) / ratio;
      EXPECT_NEAR(q.last, std::max(model, 0.001f), 0.0011f) << "the model's value at the share's price";
      EXPECT_GE(q.last + 0.0011f, std::max(0.f, call ? uq.last - w->strike : w->strike - uq.last) / ratio)
          << "never below its exercise value";
      EXPECT_NEAR(m.Finance(w->index).volatility, QuoteMarket::kOptionVolatility * 100, 1e-3);
      for (int side : {0, 1})
        for (const peers::SimQueueItem& it : m.Level2(w->index, side))
          if (it.kind == 0) {
            EXPECT_TRUE(seats.count(it.broker)) << it.broker << " is no seat of the broker table";
          }
    }
    EXPECT_GT(calls, 0u);
    EXPECT_GT(puts, 0u);
    for (const SimMerch* c : m.MerchsOf(2007)) EXPECT_GT(c->expiry, today) << c->code << ": a certificate still listed";
  }
}

// The warrant boards' pages: the Hong Kong warrants by their record's premium rising (71) and its
// gearing falling (70), as the record holds them, not by their codes.
TEST(DerivedMarket, HongKongWarrantsRankByTheirRecordsPremiumAndGearing) {
  QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 37800});
  struct Case {
    int sortType;
    bool descending;
    float peers::SimFinance::*figure;
  };
  const Case cases[] = {{71, false, &peers::SimFinance::premium}, {70, true, &peers::SimFinance::gearing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sortType);
    const std::vector<const SimMerch*> ranked = m.Ranked(2004, c.sortType, c.descending);
    ASSERT_EQ(ranked.size(), m.MerchsOf(2004).size());
    bool byCode = true;
    for (size_t i = 1; i < ranked.size(); ++i) {
      const float a = m.Finance(ranked[i - 1]->index).*c.figure, b = m.Finance(ranked[i]->index).*c.figure;
      EXPECT_GT(a, 0.f);
      EXPECT_TRUE(c.descending ? a >= b : a <= b) << ranked[i]->code << " at " << i;
      byCode = byCode && ranked[i - 1]->code < ranked[i]->code;
    }
    EXPECT_FALSE(byCode) << "the codes' order";
  }
}

// The minutes of a derived merch, caught up from its underlying and traded since, are bars a
// terminal takes: prices within the bar's range, no negative volume, amount or hold; only a
// contract (a future or an option) is held open; a warrant's and certificate's minute and day
// average within their range (a certificate traded a unit at a time, its amounts in whole dollars,
// averaged 0.977 over prices about 0.84; an Eastbay warrant near 0.17 in lots of 100 strayed 3 %
// from its minute's range while its amounts were whole yuan).
TEST(DerivedMarket, DerivedMinutesAreSoundBarsAndOnlyContractsAreHeldOpen) {
  QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 37800});
  m.AddOptionMarkets();
  m.AddEastbayWarrants();
  for (int k = 0; k < 40; ++k) m.Step();
  for (uint16_t market : {2004, 2007, 2008, 2009, 6}) {
    size_t bars = 0;
    const bool warrants = market == 2004 || market == 2007 || market == 6;
    for (const SimMerch* s : m.MerchsOf(market)) {
      const bool contract = s->kind == peers::SimKind::Future || s->kind == peers::SimKind::Option;
      for (const peers::SimBar& b : m.TodayMinuteBars(s->index)) {
        SCOPED_TRACE(testing::Message() << market << ":" << s->code << " at " << b.time);
        ++bars;
        EXPECT_LE(b.low, std::min(b.open, b.close));
        EXPECT_GE(b.high, std::max(b.open, b.close));
        EXPECT_GE(b.low, 0.f);
        EXPECT_GE(b.volume, 0.f);
        EXPECT_GE(b.amount, 0.f);
        if (contract) {
          EXPECT_GT(b.hold, 0.f);
        } else {
          EXPECT_EQ(b.hold, 0.f);
          // the minute's average within its range (amounts are kept to the cent)
          if (warrants && b.volume > 0) {
            EXPECT_GE(b.amount / b.volume, b.low * 0.999f);
            EXPECT_LE(b.amount / b.volume, b.high * 1.001f);
          }
        }
      }
      if (!contract) {
        const SimQuote q = m.Quote(s->index);
        EXPECT_EQ(q.hold, 0.f) << market << ":" << s->code;
        if (warrants && q.volumeTotal > 0) {
          EXPECT_GE(q.amount / q.volumeTotal, q.low * 0.999f) << market << ":" << s->code;
          EXPECT_LE(q.amount / q.volumeTotal, q.high * 1.001f) << market << ":" << s->code;
        }
      }
    }
    EXPECT_GT(bars, 0u) << market << ": minutes of today";
    // and the days before today's: each past minute's average within its range too
    if (warrants)
      for (const SimMerch* s : m.MerchsOf(market))
        for (const peers::SimBar& b : m.MinuteBars(s->index, m.Now(), 600))
          if (b.volume > 0 && b.time < m.Today()) {
            EXPECT_GE(b.amount / b.volume, b.low * 0.999f) << market << ":" << s->code << " at " << b.time;
            EXPECT_LE(b.amount / b.volume, b.high * 1.001f) << market << ":" << s->code << " at " << b.time;
          }
  }
}

}  // namespace

namespace {

// The futures of 2000, 4000 and 4001 list the months that follow the market's day, each named
// with its whole month, and trade at their underlying's forward: an index's, or a commodity's
// first month carried to their own expiry.
TEST(DerivedMarket, FuturesListTheMonthsOfTheMarketsDayAtTheirUnderlyingsForward) {
  struct Case {
    uint32_t day;
    std::vector<std::string> hongKong, financial, commodity;  // months listed, as yymm
  };
  // clang-format off
  const Case cases[] = {
      {QuoteMarket::kToday, {"2403", "2404", "2406", "2409"}, {"2403", "2404", "2406"}, {"2403", "2404", "2405"}},
      // a financial and commodity month's expiry day (its third Friday, the 15th) and the Monday after it
      {1710460800u /* 2024-03-15 */, {"2403", "2404", "2406", "2409"}, {"2403", "2404", "2406"}, {"2403", "2404", "2405"}},
      {1710720000u /* 2024-03-18 */, {"2403", "2404", "2406", "2409"}, {"2404", "2405", "2406"}, {"2404", "2405", "2406"}},
      // the last day of the year: December's months have expired
      {1798675200u /* 2026-12-31 */, {"2701", "2702", "2703", "2706"}, {"2701", "2702", "2703"}, {"2701", "2702", "2703"}},
  };
  // clang-format on
  struct Product {
    uint16_t market;
    std::string prefix, name;
    uint16_t underMarket;  // 0: the product's first month
    const char* under;
    bool Commodity() const { return underMarket == 0 && market == 4001; }
  };
  const Product products[] = {{2000, "HSF", "港期", 2006, "HSI"},
                              {4000, "IF", "三百", 0, "000300"},
                              {4000, "IC", "中小", 1000, "399101"},
                              {4000, "IH", "五十", 0, "000016"},
                              {4001, "CU", "铜", 0, ""},
                              {4001, "RB", "螺纹", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(DateOf(c.day));
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {c.day, 37800});
    for (int k = 0; k < 20; ++k) m.Step();
    const uint32_t today = DateOf(m.Today());
    for (const Product& p : products) {
      SCOPED_TRACE(p.prefix);
      const std::vector<std::string>& months = p.market == 2000   ? c.hongKong
                                               : p.market == 4000 ? c.financial
                                                                  : c.commodity;
      std::vector<const SimMerch*> listed;
      for (const SimMerch* f : m.MerchsOf(p.market))
        if (f->code.rfind(p.prefix, 0) == 0) listed.push_back(f);
      ASSERT_EQ(listed.size(), months.size());
      const SimMerch* first = listed.front();
      float before = 0;
      for (size_t k = 0; k < months.size(); ++k) {
        const SimMerch* f = listed[k];
        SCOPED_TRACE(f->code);
        EXPECT_EQ(f->code, p.prefix + months[k]);
        EXPECT_EQ(f->name, p.name + months[k]) << "named with its whole month";
        EXPECT_GE(f->expiry, today);
        EXPECT_EQ(std::to_string(f->expiry / 100 % 10000), months[k]) << f->expiry;
        const SimQuote q = m.Quote(f->index);
        ASSERT_GT(q.volumeTotal, 0.f);
        ASSERT_GT(q.bid[0].price, 0.f);
        EXPECT_LT(q.bid[0].price, q.ask[0].price);
        const float tick = m.FindMarket(f->market)->tick;
        if (p.Commodity()) {
          // the later months at the first month's price carried to their expiry
          if (f != first) {
            const double t =
                QuoteMarket::YearsToExpiry(f->expiry, m.Now()) - QuoteMarket::YearsToExpiry(first->expiry, m.Now());
            EXPECT_NEAR(q.last, m.Quote(first->index).last * std::exp(QuoteMarket::kOptionRate * t), tick * 1.01f);
            EXPECT_GE(q.last, before) << "a later month no cheaper";
          }
        } else {
          const SimQuote u = m.Quote(m.Find(p.underMarket, p.under)->index);
          const double t = QuoteMarket::YearsToExpiry(f->expiry, m.Now());
          EXPECT_NEAR(q.last, u.last * std::exp(QuoteMarket::kOptionRate * t), tick * 1.01f) << "the index's forward";
          EXPECT_GT(q.last, u.last);
          EXPECT_LT(q.last, u.last * 1.03f) << "a basis of months, not a level of its own";
          // and yesterday's close at the forward of the index's close
          const uint32_t yesterday = m.RecentTradingDays().end()[-2];
          const double before = QuoteMarket::YearsToExpiry(f->expiry, yesterday + 54000);
          EXPECT_NEAR(q.prevClose, u.prevClose * std::exp(QuoteMarket::kOptionRate * before), tick * 1.01f);
        }
        before = q.last;
      }
    }
  }
}

}  // namespace

namespace {

// The Eastbay warrants are written over their share at about its price, expire after the market's
// day on dates of the calendar, trade at the model's value from the share and keep a whole book
// above the lowest price.
TEST(DerivedMarket, EastbayWarrantsArePricedFromTheirShareOnTheMarketsDay) {
  for (uint32_t day : {QuoteMarket::kToday, 1798675200u /* 2026-12-31 */}) {
    SCOPED_TRACE(DateOf(day));
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {day, 37800});
    m.AddOptionMarkets();
    m.AddEastbayWarrants();
    for (int k = 0; k < 30; ++k) m.Step();
    const uint32_t today = DateOf(m.Today());
    const std::vector<const SimMerch*> warrants = m.MerchsOf(6);
    ASSERT_EQ(warrants.size(), 120u);
    size_t calls = 0, puts = 0;
    for (const SimMerch* w : warrants) {
      SCOPED_TRACE(w->code);
      const SimMerch* u = m.Find(1, w->underlying);
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(w->name.rfind(u->name, 0), 0u) << w->name;
      const uint32_t y = w->expiry / 10000, mo = w->expiry / 100 % 100, d = w->expiry % 100;
      tm g{};
      g.tm_year = static_cast<int>(y) - 1900, g.tm_mon = static_cast<int>(mo) - 1, g.tm_mday = static_cast<int>(d);
      EXPECT_EQ(DateOf(static_cast<uint32_t>(timegm(&g))), w->expiry) << "a date of the calendar";
      EXPECT_GT(w->expiry, today);
      EXPECT_LT(w->expiry, today + 20000) << "within about two years";
      const SimQuote uq = m.Quote(u->index), q = m.Quote(w->index);
      EXPECT_GE(w->strike, uq.prevClose * 0.89f);
      EXPECT_LE(w->strike, uq.prevClose * 1.11f);
      const bool call = w->optionKind == "6";
      (call ? calls : puts)++;
      const float ratio = m.Finance(w->index).conversionRatio;
      ASSERT_GT(ratio, 0.f);
      const float model = QuoteMarket::OptionValue(call, uq.last, w->strike, w->expiry, m.Now()) / ratio;
      EXPECT_NEAR(q.last, model, 0.0011f) << "the model's value at the share's price";
      EXPECT_GE(q.last + 0.0011f, std::max(0.f, call ? uq.last - w->strike : w->strike - uq.last) / ratio)
          << "never below its exercise value";
      const uint32_t yesterday = m.RecentTradingDays().end()[-2] + 54000;
      const float closed = QuoteMarket::OptionValue(call, uq.prevClose, w->strike, w->expiry, yesterday) / ratio;
      EXPECT_NEAR(q.prevClose, closed, closed * 0.03f + 0.002f) << "yesterday's close about the model's value then";
      ASSERT_GT(q.volumeTotal, 0.f);
      for (size_t k = 0; k < q.bid.size(); ++k) EXPECT_GT(q.bid[k].price, 0.0015f) << "bid level " << k + 1;
    }
    EXPECT_EQ(calls, 60u);
    EXPECT_EQ(puts, 60u);
  }
}

}  // namespace

// Each step re-prices every option about its index, traded or not: each one whose quote moved goes
// out, a trade among the step's moved merchs and a price alone among the changed extras.
TEST(DerivedMarket, AnOptionRepricedWithoutATradeGoesOut) {
  QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {1798675200u /* 2026-12-31 */, 36000});
  m.AddOptionMarkets();
  m.TakeChangedExtras();
  const std::vector<const SimMerch*> options = m.MerchsOf(2008);
  ASSERT_FALSE(options.empty());
  std::map<size_t, SimQuote> was;
  for (const SimMerch* o : options) was[o->index] = m.Quote(o->index);
  size_t untraded = 0;
  for (int k = 0; k < 20; ++k) {
    const std::vector<size_t> moved = m.Step();
    const std::vector<size_t> extras = m.TakeChangedExtras();
    for (const SimMerch* o : options) {
      const SimQuote q = m.Quote(o->index);
      const bool traded = std::binary_search(moved.begin(), moved.end(), o->index);
      const bool changed = q.last != was[o->index].last || q.bid[0].price != was[o->index].bid[0].price ||
                           q.bid[0].volume != was[o->index].bid[0].volume;
      if (changed && !traded) {
        ++untraded;
        EXPECT_NE(std::find(extras.begin(), extras.end(), o->index), extras.end())
            << o->code << " re-priced at " << m.Now() % 86400 << " and not pushed";
      }
      was[o->index] = q;
    }
  }
  EXPECT_GT(untraded, options.size());  // most steps re-price without a trade
}
