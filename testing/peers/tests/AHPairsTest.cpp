// The A/H pairs of the user's market: an H share's price follows its A share's
// at the exchange rate, less a discount within a plausible band; the installation's
// related merchs name the same pairs.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "Installation.h"
#include "QuoteMarket.h"
#include "TempInstall.h"

namespace {

using peers::QuoteMarket;

TEST(AHPairs, AnHSharesPriceIsItsASharesAtTheRateLessADiscountInItsBand) {
  for (uint32_t second : {34200u, 36000u, 54000u}) {
    QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, second});
    SCOPED_TRACE(second);
    const peers::SimMerch* rate = market.RateMerch();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->code, "CNYHKD");
    const float r = market.Quote(rate->index).last;
    EXPECT_GT(r, 1.0f);
    EXPECT_LT(r, 1.2f);
    const std::vector<QuoteMarket::SimAHPair> pairs = market.AHPairs();
    ASSERT_EQ(pairs.size(), 11u);
    for (const QuoteMarket::SimAHPair& p : pairs) {
      const std::string name = market.Merchs()[p.a].code + "/" + market.Merchs()[p.h].code;
      // the A share's only H share is the same company under both codes; two H codes of one A share
      // (600000 with 00001 and 00020) keep their own names
      const bool only = std::count_if(pairs.begin(), pairs.end(), [&](const auto& q) { return q.a == p.a; }) == 1;
      EXPECT_EQ(market.Merchs()[p.h].name == market.Merchs()[p.a].name, only) << name;
      EXPECT_EQ(market.Merchs()[p.h].enName == market.Merchs()[p.a].enName, only) << name;
      EXPECT_GE(p.discount, -0.05f) << name;
      EXPECT_LE(p.discount, 0.45f) << name;
      // the days: each H close is the A close at that day's rate less the discount, to a tick (on a
      // day the A share's market keeps a holiday, at its last close before)
      const std::vector<peers::SimBar> a = market.DayBars(p.a, market.Today() - 1, 40);
      const std::vector<peers::SimBar> h = market.DayBars(p.h, market.Today() - 1, 30);
      const std::vector<peers::SimBar> rates = market.DayBars(rate->index, market.Today() - 1, 40);
      auto on = [](const std::vector<peers::SimBar>& bars, uint32_t day) -> const peers::SimBar* {
        const peers::SimBar* found = nullptr;
        for (const peers::SimBar& b : bars)
          if (b.time <= day) found = &b;
        return found;
      };
      ASSERT_EQ(h.size(), 30u) << name;
      int same = 0;
      for (size_t i = 0; i < h.size(); ++i) {
        const peers::SimBar *ab = on(a, h[i].time), *rb = on(rates, h[i].time);
        ASSERT_TRUE(ab && rb) << name << " day " << i;
        same += ab->time == h[i].time;
        EXPECT_NEAR(h[i].close, ab->close * rb->close * (1.f - p.discount), 0.006f) << name << " day " << i;
        EXPECT_LE(h[i].low, h[i].close) << name;
        EXPECT_GE(h[i].high, h[i].close) << name;
      }
      EXPECT_GE(same, 20) << name;
      // the quotes, through the day's own moves
      const float pa = market.Quote(p.a).last, ph = market.Quote(p.h).last;
      const float discount = (pa - ph / r) / pa;
      EXPECT_GT(discount, p.discount - 0.05f) << name;
      EXPECT_LT(discount, p.discount + 0.05f) << name;
    }
  }
}

TEST(AHPairs, EveryHongKongListingHasANameOfItsOwn) {
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 36000});
  std::set<std::string> names, shortNames;
  size_t listings = 0;
  for (const peers::SimMerch& m : market.Merchs()) {
    if (m.kind != peers::SimKind::HongKong || (m.market != 2002 && m.market != 2003)) continue;
    ++listings;
    EXPECT_TRUE(names.insert(m.name).second) << m.code << " " << m.name;
    EXPECT_TRUE(shortNames.insert(m.shortName).second) << m.code << " " << m.shortName;
  }
  EXPECT_GE(listings, 50u);
  for (const char* code : {"00001", "00020", "00010", "00011"}) EXPECT_NE(market.Find(2002, code), nullptr) << code;
}

TEST(AHPairs, TheInstallationsRelatedMerchsHoldAnAHGroupPerAShareOfTheMarketsPairs) {
  qtest::TempDir dir;
  qinstall::T_Layout how;
  how.programDir = qtest::ProgramDir();
  ASSERT_EQ(qinstall::LayOutInstallation(dir.path(), {}, how), "");
  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile((dir.path() / "config/relative_merchs.xml").c_str(), TIXML_ENCODING_UTF8));
  ASSERT_NE(doc.RootElement(), nullptr);
  // each group: its A share (market 1) with each H share (2002) the market pairs it with
  std::set<std::string> listed, paired;
  for (const TiXmlElement* g = doc.RootElement()->FirstChildElement("group"); g; g = g->NextSiblingElement("group")) {
    ASSERT_STREQ(g->Attribute("name"), "AH");
    std::string a;
    for (const TiXmlElement* m = g->FirstChildElement("merch"); m; m = m->NextSiblingElement("merch")) {
      const std::string market = m->Attribute("market"), code = m->Attribute("code");
      if (market == "1" && a.empty())
        a = code;
      else
        listed.insert(a + "/" + market + ":" + code);
    }
  }
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 36000});
  for (const QuoteMarket::SimAHPair& p : market.AHPairs())
    paired.insert(market.Merchs()[p.a].code + "/" + std::to_string(market.Merchs()[p.h].market) + ":" +
                  market.Merchs()[p.h].code);
  EXPECT_EQ(listed, paired);
}

}  // namespace
