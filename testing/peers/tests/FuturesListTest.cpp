// The futures the market lists: none expired, every one trading through the day, the months
// following the market's day as it runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "QuoteServer.h"
#include "market/SimCommon.h"

namespace {

using peers::QuoteMarket;

TEST(IndexFutures, NoneListedHasExpiredAndEachTradesThroughTheMorning) {
  // the pinned Monday and a day in December, when the December before was once listed
  for (uint32_t day : {QuoteMarket::kToday, QuoteMarket::kToday + 289u * 86400u}) {
    QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {day, 36000});
    market.AddOptionMarkets();
    market.RunTo(day + 37800);
    const std::vector<const peers::SimMerch*> futures = market.MerchsOf(2009);
    ASSERT_EQ(futures.size(), 4u) << day;
    time_t t = day;
    tm g{};
    gmtime_r(&t, &g);
    const uint32_t today = static_cast<uint32_t>((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
    for (const peers::SimMerch* f : futures) {
      EXPECT_GE(f->expiry, today) << f->code;
      const peers::SimQuote q = market.Quote(f->index);
      EXPECT_GT(q.volumeTotal, 0.f) << f->code << " has no trades";
      EXPECT_GT(q.bid[0].price, 0.f) << f->code << " has no book";
    }
  }
}

// The contract months listed in a market today, by code.
std::vector<std::string> ListedMonths(const QuoteMarket& m, uint16_t market, const std::string& prefix) {
  std::vector<std::string> codes;
  for (const peers::SimMerch* f : m.MerchsOf(market))
    if (f->kind == peers::SimKind::Future && f->code.rfind(prefix, 0) == 0 && f->code.size() == prefix.size() + 4 &&
        m.Listed(*f))
      codes.push_back(f->code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

// The Hong Kong index contracts roll too: a market running past a month's expiry lists, on the next
// trading day, the futures and option months that day names, the options at their strikes around
// the index's previous close, each trading at the model's value from the index; a future whose code
// (the class and the month letter) an expired one held is the one its code names.
TEST(ContractMonths, TheHongKongIndexContractsRollIntoTheMonthsOfTheNextDay) {
  struct Case {
    uint32_t from, to;
    std::vector<std::string> before, after;  // the futures listed
  };
  // clang-format off
  const Case cases[] = {
      // December 2026 expires on Wednesday the 30th: the December after is HSIZ again (June, listed
      // while a December was the first month, trades on to its expiry)
      {1798502400, 1798675200, {"HSIF", "HSIH", "HSIM", "HSIZ"}, {"HSIF", "HSIG", "HSIH", "HSIM", "HSIZ"}},
      // January 2027 on Thursday the 28th
      {1801008000, 1801180800, {"HSIF", "HSIG", "HSIH", "HSIZ"}, {"HSIG", "HSIH", "HSIM", "HSIZ"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {c.from, 14 * 3600});
    m.AddOptionMarkets();  // as the quote server does
    auto listed = [&](uint16_t market, peers::SimKind kind) {
      std::vector<const peers::SimMerch*> v;
      for (const peers::SimMerch* f : m.MerchsOf(market))
        if (f->kind == kind && m.Listed(*f)) v.push_back(f);
      return v;
    };
    auto codes = [&] {
      std::vector<std::string> v;
      for (const peers::SimMerch* f : listed(2009, peers::SimKind::Future)) v.push_back(f->code);
      std::sort(v.begin(), v.end());
      return v;
    };
    EXPECT_EQ(codes(), c.before);
    m.RunTo(c.to + 10 * 3600 + 30 * 60);
    ASSERT_EQ(m.Today(), c.to);
    EXPECT_EQ(codes(), c.after);
    const peers::SimMerch& index = *m.Find(2006, "HSI");
    const peers::SimQuote spot = m.Quote(index.index);
    time_t t = c.to;
    tm g{};
    gmtime_r(&t, &g);
    const uint32_t date = static_cast<uint32_t>((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
    const QuoteMarket::HongKongMonths months = QuoteMarket::HongKongMonthsOf(date);
    for (const peers::SimMerch* f : listed(2009, peers::SimKind::Future)) {
      EXPECT_EQ(m.Find(2009, f->code), f) << f->code << ": its code names another contract";
      EXPECT_GE(f->expiry, date) << f->code;
      const peers::SimQuote q = m.Quote(f->index);
      EXPECT_GT(q.volumeTotal, 0.f) << f->code << " has no trades";
      EXPECT_NEAR(q.last, QuoteMarket::ForwardValue(spot.last, f->expiry, m.Now()), spot.last * 0.002) << f->code;
    }
    // each of the day's option months: a call and a put at eight strikes 200 apart around the close
    const float center = std::round(spot.prevClose / 200.f) * 200.f;
    const std::vector<const peers::SimMerch*> options = listed(2008, peers::SimKind::Option);
    for (uint32_t expiry : {months.spot, months.next, months.december})
      for (int k = 0; k < 8; ++k)
        for (const char* kind : {"6", "7"}) {
          const float strike = center + 200.f * static_cast<float>(k - 4);
          const auto it = std::find_if(options.begin(), options.end(), [&](const peers::SimMerch* o) {
            return o->expiry == expiry && o->strike == strike && o->optionKind == kind;
          });
          ASSERT_NE(it, options.end()) << expiry << " " << strike << " " << kind;
          EXPECT_EQ(m.Find(2008, (*it)->code), *it);
          const peers::SimQuote q = m.Quote((*it)->index);
          const float value = QuoteMarket::OptionValue(*kind == '6', spot.last, strike, expiry, m.Now());
          EXPECT_NEAR(q.last, value, std::max(0.05f, value * 0.02f)) << (*it)->code;
          EXPECT_GT(q.ask[0].price, 0.f) << (*it)->code << " has no book";
        }
    for (const peers::SimMerch* o : options) EXPECT_GE(o->expiry, date) << o->code;
  }
}

// An expiry whose rule day the holidays close moves to the trading day its rule gives: the third
// Friday to the last trading day before it, the commodities' 15th to the next; every contract a
// market lists, at moments around the bay's New Year holidays, expires on a day its market opens.
TEST(ContractMonths, AnExpiryOnAHolidayIsTheTradingDayItsRuleGives) {
  using peers::sim::DayOf;
  struct Case {
    uint32_t date;  // the market's day
    uint16_t market;
    const char* code;
    uint32_t expiry;
  };
  const Case cases[] = {
      {20240201, 4000, "IF2402", 20240209},  // Friday 02-16 closed: the Friday before
      {20240201, 4000, "IF2403", 20240315},
      {20261231, 4001, "CU2702", 20270217},  // Monday 02-15 closed: the Wednesday after
      {20261231, 4001, "CU2701", 20270115},
      {20261231, 4000, "IF2702", 20270219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " on " + std::to_string(c.date));
    QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {DayOf(c.date), 10 * 3600});
    m.AddOptionMarkets();
    const peers::SimMerch* f = m.Find(c.market, c.code);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->expiry, c.expiry);
    for (const peers::SimMerch& x : m.Merchs())
      if (x.expiry && m.Listed(x)) {
        EXPECT_TRUE(m.OpenOn(x.market, DayOf(x.expiry))) << x.code << " expires on " << x.expiry;
      }
  }
}

// A market that runs through a month's expiry lists the month that follows on the next trading
// day: priced from the product's underlying from its first trade, with a book, no day before its
// listing; the expired month is no longer listed, traded or ranked.
TEST(ContractMonths, AMarketRunningPastAnExpiryListsTheNextMonthOnTheNextDay) {
  constexpr uint32_t kDay = 86400, kJan15 = QuoteMarket::kToday + 1047 * kDay;  // Friday 2027-01-15
  constexpr auto kExchange = QuoteMarket::Layout::Exchange;
  struct Case {
    QuoteMarket::Layout layout;
    uint32_t from, to;  // the expiry day, the next trading day
    uint16_t market;
    const char* prefix;
    std::vector<std::string> before, after;
  };
  // clang-format off
  const Case cases[] = {
      // the third Friday; the commodities' 15th
      {kExchange, kJan15, kJan15 + 3 * kDay, 4000, "IF", {"IF2701", "IF2702", "IF2703"}, {"IF2702", "IF2703", "IF2706"}},
      {kExchange, kJan15, kJan15 + 3 * kDay, 4000, "IH", {"IH2701", "IH2702", "IH2703"}, {"IH2702", "IH2703", "IH2706"}},
      {kExchange, kJan15, kJan15 + 3 * kDay, 4001, "CU", {"CU2701", "CU2702", "CU2703"}, {"CU2702", "CU2703", "CU2704"}},
      // Hong Kong's second-to-last weekday (Thursday 2027-01-28)
      {kExchange, kJan15 + 13 * kDay, kJan15 + 14 * kDay, 2000, "HSF", {"HSF2701", "HSF2702", "HSF2703", "HSF2706"},
       {"HSF2702", "HSF2703", "HSF2706", "HSF2709"}},
      // the small layout's four months (Friday 2024-03-15)
      {QuoteMarket::Layout::Small, QuoteMarket::kToday + 11 * kDay, QuoteMarket::kToday + 14 * kDay, 2000, "IF",
       {"IF2403", "IF2404", "IF2405", "IF2406"}, {"IF2404", "IF2405", "IF2406", "IF2407"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    QuoteMarket m(QuoteMarket::kDefaultSeed, c.layout, {c.from, 14 * 3600});
    EXPECT_EQ(ListedMonths(m, c.market, c.prefix), c.before);
    m.RunTo(c.to + 10 * 3600 + 30 * 60);
    ASSERT_EQ(m.Today(), c.to);
    EXPECT_EQ(ListedMonths(m, c.market, c.prefix), c.after);
    const peers::SimMerch* gone = m.Find(c.market, c.before.front());
    const peers::SimMerch* added = m.Find(c.market, c.after.back());
    ASSERT_TRUE(gone && added);
    const std::vector<const peers::SimMerch*> ranked = m.Ranked(c.market, 0, true);
    EXPECT_EQ(std::count(ranked.begin(), ranked.end(), gone), 0) << "the expired month is ranked";
    EXPECT_EQ(std::count(ranked.begin(), ranked.end(), added), 1);
    if (!gone->underlying.empty()) {
      EXPECT_EQ(m.Quote(gone->index).volumeTotal, 0.f) << "the expired month trades";
    }

    // the new month: its product's underlying and class, a later expiry, a name with its month
    // where its product's names have theirs, a name of its own
    const peers::SimMerch* sibling = m.Find(c.market, c.after.front());
    ASSERT_TRUE(sibling);
    EXPECT_EQ(added->underlying, sibling->underlying);
    EXPECT_EQ(added->classCode, sibling->classCode);
    EXPECT_GT(added->expiry, sibling->expiry);
    const auto month = [](const std::string& text) { return text.size() > 4 ? text.substr(text.size() - 4) : ""; };
    if (month(sibling->name) == month(sibling->code)) {
      EXPECT_EQ(month(added->name), month(added->code)) << added->name;
    }
    for (const peers::SimMerch* other : m.MerchsOf(c.market))
      if (other != added) {
        EXPECT_NE(other->name, added->name) << other->code;
      }
    const peers::SimQuote q = m.Quote(added->index);
    EXPECT_GT(q.volumeTotal, 0.f) << "no trade";
    EXPECT_GT(q.bid[0].price, 0.f) << "no book";
    EXPECT_TRUE(m.DayBars(added->index, c.to - 1, 10).empty()) << "a day before its listing";
    // priced as its product's months are: a sibling over the same underlying carried on to its
    // expiry (the small layout's months walk on their own: its first month's, expired, carried)
    const peers::SimMerch* from = sibling->underlying.empty() ? gone : sibling;
    const peers::SimQuote s = m.Quote(from->index);
    const double years = QuoteMarket::YearsToExpiry(added->expiry, m.Now()) -
                         std::max(0.0, QuoteMarket::YearsToExpiry(from->expiry, m.Now()));
    const double carried = s.last * std::exp(QuoteMarket::kOptionRate * years);
    EXPECT_NEAR(q.last, carried, carried * 0.002) << from->code << " " << s.last;
    const double before = s.prevClose * std::exp(QuoteMarket::kOptionRate * years);
    EXPECT_NEAR(q.prevClose, before, before * 0.002) << from->code << "'s close " << s.prevClose;
  }
}

// The quote server stepped by its clock past an expiry lists the new month and no longer the
// expired one (its merch list, as a terminal logging in then reads it).
TEST(ContractMonths, TheServersMerchListFollowsTheMarketIntoTheNextDay) {
  constexpr uint32_t kDay = 86400, kJan15 = QuoteMarket::kToday + 1047 * kDay;  // Friday 2027-01-15
  peers::QuoteServer server(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kJan15, 14 * 3600});
  const auto listed = [&](const char* code) {
    return server.MerchInfoBody({4000}).find(std::string(code) + '\0') != std::string::npos;
  };
  EXPECT_TRUE(listed("IF2701"));
  EXPECT_FALSE(listed("IF2706"));
  server.StepMarketTo(kJan15 + 3 * kDay + 9 * 3600 + 45 * 60);  // Monday 09:45
  ASSERT_EQ(server.Market().Today(), kJan15 + 3 * kDay);
  EXPECT_FALSE(listed("IF2701"));
  EXPECT_TRUE(listed("IF2706"));
  EXPECT_TRUE(listed("IF2702"));
}

// The small layout's futures list the month trading on the market's day and the three after it.
TEST(ContractMonths, TheSmallLayoutsFuturesFollowTheMarketsDay) {
  constexpr uint32_t kDay = 86400;
  struct Case {
    uint32_t day;
    std::vector<std::string> financial, commodity;
  };
  // clang-format off
  const Case cases[] = {
      {QuoteMarket::kToday, {"IF2403", "IF2404", "IF2405", "IF2406"}, {"CU2403", "CU2404", "CU2405", "CU2406"}},
      // Thursday 2026-12-31; Monday 2024-03-18, after the third Friday and the 15th
      {QuoteMarket::kToday + 1032 * kDay, {"IF2701", "IF2702", "IF2703", "IF2704"}, {"CU2701", "CU2702", "CU2703", "CU2704"}},
      {QuoteMarket::kToday + 14 * kDay, {"IF2404", "IF2405", "IF2406", "IF2407"}, {"CU2404", "CU2405", "CU2406", "CU2407"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const QuoteMarket m(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Small, {c.day, 36000});
    EXPECT_EQ(ListedMonths(m, 2000, "IF"), c.financial) << c.day;
    EXPECT_EQ(ListedMonths(m, 2000, "CU"), c.commodity) << c.day;
    for (const std::string& code : c.financial) {
      const peers::SimMerch* f = m.Find(2000, code);
      ASSERT_TRUE(f);
      EXPECT_GT(m.Quote(f->index).volumeTotal, 0.f) << code;
    }
  }
}

}  // namespace
