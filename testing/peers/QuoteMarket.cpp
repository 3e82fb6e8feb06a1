// The simulated market's frame: its layouts, markets and merchs, lookups and report rankings.
#include "QuoteMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <tuple>

#include "market/SimCommon.h"

namespace peers {
using namespace sim;

// Builds the whole list of markets and merchs for one layout, then starts its day. The moment has
// to be stored before the build, because both layouts pick their contract months from the trading
// day it falls on.
QuoteMarket::QuoteMarket(uint64_t seed, Layout layout, Moment moment)
    : seed_(seed), layout_(layout), state_(SplitMix(seed ^ 0x5157ull)), moment_(moment) {
  if (layout_ == Layout::Exchange)
    BuildExchange();
  else
    Build();
  // Runs after the build because it reserves 256 places beyond the count reached by then. The
  // reserve may itself move the merchs, so a pointer into the list is good only from here on,
  // while later listings fit the room.
  KeepListingRoom();
}

// A pure function of the seed and three keys: it leaves the step generator state_ alone, so a
// figure can be drawn again at any time and in any order. The rounds are nested, so the order of
// the keys matters. The first key separates the uses (1 for one price run, 2 for another), and
// changing it changes every figure drawn under it.
uint64_t QuoteMarket::Hash(uint64_t a, uint64_t b, uint64_t c) const {
  return SplitMix(SplitMix(SplitMix(seed_ ^ a) ^ b) ^ c);
}

// Region and exchange follow from the id and the layout together. Id 2000 is a harbour market in
// the exchange layout, whose Hong Kong breed is 2, but a bay futures market in the small one,
// whose breed is 3.
void QuoteMarket::AddMarket(uint16_t id, const char* code, const char* en, const char* name, uint8_t rt,
                            uint32_t dayStart, uint32_t dayEnd, uint16_t unit, float tick,
                            std::vector<SimSession> sessions) {
  SimMarket m;
  m.id = id;
  m.code = code;
  m.enName = en;
  m.name = name;
  m.reportType = rt;
  m.dayStart = dayStart;
  m.dayEnd = dayEnd;
  m.volumeUnit = unit;
  m.tick = tick;
  // the Hong Kong boards close on the harbour's holidays, every other market on the bay's
  m.region = id / 1000 == HongKongBreed() ? kHarbour : kBay;
  // the bay's shares on one exchange or the other by their breed, its futures on a third
  m.exchange = m.region == kHarbour ? "南港交易所" : id < 1000 ? "东湾证券交易所" : id < 2000 ? "南岸证券交易所" : "东湾期货交易所";
  m.sessions = std::move(sessions);
  markets_.push_back(m);
}

void QuoteMarket::AddMerch(uint16_t mk, const std::string& code, SimKind kind, uint8_t dec, float base,
                           size_t nameIndex) {
  SimMerch m;
  // Taken before the push, so the index equals the merch's position. live_ and the maps keyed by
  // merch are read by it, so merchs may only be appended, never removed or reordered.
  m.index = merchs_.size();
  m.market = mk;
  m.code = code;
  m.kind = kind;
  m.decimals = dec;
  // The name index is read as digits: 123 gives head 3, tail 2 and round 1, so the name ends in
  // "1". Below 100 no number is added. The short name leaves the tail out, so indexes 3 and 13
  // share one.
  const size_t h = nameIndex % 10, t = (nameIndex / 10) % 10, round = nameIndex / 100;
  m.name = std::string(kNameHead[h]) + kNameTail[t] + (round ? std::to_string(round) : "");
  m.shortName = std::string(kNameHead[h]) + (round ? std::to_string(round) : "");
  m.enName = std::string(kEnHead[h]) + " " + kEnTail[t] + (round ? " " + std::to_string(round) : "");
  m.basePrice = base;
  if (kind == SimKind::HongKong) {
    // every Hong Kong stock queues brokers; some take part in VCM, some in the closing auction
    m.flags = 256;
    // The flags go by position: index 6 gets both (256 + 512 + 1024 = 1792), index 1 neither. A
    // merch inserted earlier in the list would shift the flags, lots and finance kinds of those
    // after it.
    if (m.index % 3 == 0) m.flags |= 512;
    if (m.index % 2 == 0) m.flags |= 1024;
    // listed in lots of 100 to 2000 shares, traded in Hong Kong dollars over the one spread table;
    // the main and growth boards' companies file finance reports, every seventh as a bank
    m.lotSize = 100u * static_cast<uint32_t>(1 + Hash(0x4C4F54, m.index) % 20);
    m.currency = "HKD";
    m.spreadKey = "HKSP";
    // Funds of market 2018 are of the Hong Kong kind too, but keep finance kind 0 because their
    // market is not named here.
    if (mk == 2002 || mk == 2003 || mk == 3000) m.financeKind = m.index % 7 == 0 ? 2 : 1;
  }
  merchs_.push_back(m);
}

// Adds the markets, then their merchs, then starts the day. The order of the runs fixes every
// merch's index and with it the figures drawn by index.
void QuoteMarket::Build() {
  auto market = [&](uint16_t id, const char* code, const char* en, const char* name, uint8_t rt, uint32_t dayStart,
                    uint32_t dayEnd, uint16_t unit, float tick, std::vector<SimSession> sessions) {
    AddMarket(id, code, en, name, rt, dayStart, dayEnd, unit, tick, std::move(sessions));
  };
  // 09:30 to 11:30 and 13:00 to 15:00, in seconds of the day.
  const std::vector<SimSession> stock = {{34200, 41400}, {46800, 54000}};
  market(0, "SH", "Eastbay", "东湾证券", 1, 32400, 55800, 100, 0.01f, stock);
  market(1000, "SZ", "Southport", "南港证券", 1, 32400, 55800, 100, 0.01f, stock);
  market(5, "IDX", "Index", "指数", 3, 32400, 55800, 100, 0.01f, stock);
  market(6, "WRT", "Warrant", "权证", 4, 32400, 55800, 100, 0.001f, stock);
  // The trading day begins at 20:30 on the evening before and ends at 15:30, so its start is the
  // larger number. The first session, 21:00 to 02:30, closes below its open for the same reason.
  market(2000, "CFF", "Futures", "期货", 6, 73800, 55800, 1, 0.2f,
         {{75600, 9000}, {32400, 36900}, {37800, 41400}, {48600, 54000}});
  market(3000, "HK", "Hong Kong", "港股", 9, 32400, 59400, 1, 0.05f, {{34200, 43200}, {46800, 57600}});

  auto add = [&](uint16_t mk, const std::string& code, SimKind kind, uint8_t dec, float base, size_t nameIndex) {
    AddMerch(mk, code, kind, dec, base, nameIndex);
  };
  char code[16];
  for (int i = 0; i < 120; ++i) {
    std::snprintf(code, sizeof code, "%06d", 600000 + i);
    // The draw is in hundredths: 0 to 3999 over 100 puts the base price between 4.00 and 43.99.
    add(0, code, SimKind::Stock, 2, 4.f + static_cast<float>(Hash(1, i) % 4000) / 100.f, i);
  }
  for (int i = 0; i < 120; ++i) {
    std::snprintf(code, sizeof code, "%06d", 1 + i);
    // The offset starts this run at another name: i = 0 gives index 37, head 7 and tail 3. The
    // other runs are offset likewise.
    add(1000, code, SimKind::Stock, 2, 3.f + static_cast<float>(Hash(2, i) % 3000) / 100.f, i + 37);
  }
  for (int i = 0; i < 12; ++i) {
    std::snprintf(code, sizeof code, "IX%04d", 1 + i);
    add(5, code, SimKind::Index, 2, 1000.f + static_cast<float>(Hash(3, i) % 3000), i + 11);
    // Only the full name is replaced; the short and English names stay those generated from the
    // name index.
    merchs_.back().name = "指数" + std::to_string(i + 1);
  }
  for (int i = 0; i < 24; ++i) {
    std::snprintf(code, sizeof code, "%06d", 580001 + i);
    add(6, code, SimKind::Warrant, 3, 0.5f + static_cast<float>(Hash(4, i) % 200) / 100.f, i + 53);
  }
  // the futures list the month trading on the market's day and the three after it
  const char* const products[] = {"IF", "IC", "IH", "CU"};
  // Read from the moment, since the day itself starts only in StartTheDay. The markets are already
  // added, as a trading day is one on which some market opens.
  const uint32_t date = DateOf(LatestTradingDayOf(moment_.Time()));
  for (int p = 0; p < 4; ++p) {
    const FuturesRule rule = p == 3 ? FuturesRule::Commodity : FuturesRule::Financial;
    // The loop below reads four entries, so the list must hold at least that many.
    const std::vector<uint32_t> months = SmallContractMonths(rule, date);
    for (int m = 0; m < 4; ++m) {
      const uint32_t month = months[static_cast<size_t>(m)];
      // The last four digits of yyyymm make the code: 202403 gives "IF2403".
      std::snprintf(code, sizeof code, "%s%u", products[p], month % 10000);
      // The price is drawn by the contract's place (product and month slot), not by its month, so
      // a start on another date gives the same slot the same base price.
      add(2000, code, SimKind::Future, 1, 3000.f + static_cast<float>(Hash(5, p * 4 + m) % 2000), p * 4 + m + 71);
      // 202403 splits into year 2024 and month 3. The expiry decides how long the contract counts
      // as listed and which of two equal codes Find returns.
      merchs_.back().expiry = ContractExpiry(rule, static_cast<int>(month / 100), static_cast<int>(month % 100));
    }
  }
  for (int i = 0; i < 40; ++i) {
    std::snprintf(code, sizeof code, "%05d", 1 + i);
    add(3000, code, SimKind::HongKong, 3, 5.f + static_cast<float>(Hash(6, i) % 8000) / 100.f, i + 89);
  }

  // Comes last because every merch's live state is set up from its base price, so the list has to
  // be complete.
  StartTheDay();
}

// Adds the markets and merchs, finishes names and pairs, starts the day, and only then prices the
// derived merchs. Several loops reach back to the merchs just added by counting from the end of
// the list, so nothing may be added between a run and its loop.
void QuoteMarket::BuildExchange() {
  auto market = [&](uint16_t id, const char* code, const char* en, const char* name, uint8_t rt, uint32_t dayStart,
                    uint32_t dayEnd, uint16_t unit, float tick, std::vector<SimSession> sessions) {
    AddMarket(id, code, en, name, rt, dayStart, dayEnd, unit, tick, std::move(sessions));
  };
  const std::vector<SimSession> stock = {{34200, 41400}, {46800, 54000}};
  const std::vector<SimSession> hk = {{34200, 43200}, {46800, 57600}};
  // 09:00 to 10:15, 10:30 to 11:30 and 13:30 to 15:00; the commodity market adds a night session
  // before these.
  const std::vector<SimSession> futures = {{32400, 36900}, {37800, 41400}, {48600, 54000}};
  // clang-format off
  market(0, "SHI", "Eastbay Index", "东湾指数", 3, 32400, 55800, 100, 0.01f, stock);
  market(1, "SHA", "Eastbay A", "东湾A股", 1, 32400, 55800, 100, 0.01f, stock);
  market(2, "SHB", "Eastbay B", "东湾B股", 1, 32400, 55800, 100, 0.001f, stock);
  market(3, "STAR", "Eastbay Science", "东湾科创", 1, 32400, 55800, 100, 0.01f, stock);
  market(4, "SHF", "Eastbay Funds", "东湾基金", 4, 32400, 55800, 100, 0.001f, stock);
  market(5, "SHD", "Eastbay Bonds", "东湾债券", 11, 32400, 55800, 10, 0.001f, stock);
  market(1000, "SZI", "Southshore Index", "南岸指数", 3, 32400, 55800, 100, 0.01f, stock);
  market(1001, "SZA", "Southshore A", "南岸A股", 1, 32400, 55800, 100, 0.01f, stock);
  market(1002, "SZB", "Southshore B", "南岸B股", 1, 32400, 55800, 100, 0.01f, stock);
  market(1004, "SME", "Southshore SME", "南岸中小", 1, 32400, 55800, 100, 0.01f, stock);
  market(1006, "SZD", "Southshore Bonds", "南岸债券", 11, 32400, 55800, 10, 0.001f, stock);
  market(1008, "GEM", "Southshore Growth", "南岸创业", 1, 32400, 55800, 100, 0.01f, stock);
  market(1009, "SZF", "Southshore Funds", "南岸基金", 4, 32400, 55800, 100, 0.001f, stock);
  market(2000, "HKF", "Harbour Futures", "港期指数", 2, 32400, 59400, 1, 1.f, hk);
  market(2002, "HKM", "Harbour Main", "港股主板", 6, 32400, 59400, 1, 0.01f, hk);
  market(2003, "HKG", "Harbour Growth", "港股创业", 6, 32400, 59400, 1, 0.01f, hk);
  market(2004, "HKW", "Harbour Warrants", "港股权证", 6, 32400, 59400, 1, 0.001f, hk);
  market(2006, "HKI", "Harbour Index", "港股指数", 10, 32400, 59400, 1, 0.01f, hk);
  market(2007, "HKC", "Harbour CBBC", "港股牛熊", 6, 32400, 59400, 1, 0.001f, hk);
  market(2018, "HKE", "Harbour ETF", "港股基金", 6, 32400, 59400, 1, 0.01f, hk);
  market(4000, "CFF", "Financial Futures", "金融期货", 2, 32400, 54000, 1, 0.2f, futures);
  market(4001, "CMF", "Commodity Futures", "商品期货", 0, 75600, 54000, 1, 1.f,
         {{75600, 9000}, {32400, 36900}, {37800, 41400}, {48600, 54000}});
  // clang-format on

  auto add = [&](uint16_t mk, const std::string& code, SimKind kind, uint8_t dec, float base, size_t nameIndex) {
    AddMerch(mk, code, kind, dec, base, nameIndex);
  };
  // a run of codes: printf format, first number, count, kind, decimals, price range
  auto run = [&](uint16_t mk, const char* format, int first, int count, SimKind kind, uint8_t dec, float low,
                 float span, size_t names, const char* suffix = "") {
    char code[16];
    for (int i = 0; i < count; ++i) {
      std::snprintf(code, sizeof code, format, first + i);
      // The draw gives a fraction from 0 to 0.999 of the span. For market 1, a draw of 500 gives 4
      // + 0.5 * 40 = 24. The key takes in the market id, so each run has prices of its own.
      add(mk, code, kind, dec, low + static_cast<float>(Hash(mk + 7, i) % 1000) / 1000.f * span, names + i);
      // Added to the full name only; the short name stays without the suffix unless a later loop
      // copies it over.
      merchs_.back().name += suffix;
    }
  };
  auto named = [&](uint16_t mk, const char* code, const char* name, SimKind kind, float base) {
    // The name index 0 is a placeholder: all three names it generates are overwritten below, the
    // English one by the code.
    add(mk, code, kind, 2, base, 0);
    merchs_.back().name = name;
    merchs_.back().shortName = name;
    merchs_.back().enName = code;
  };
  named(0, "000001", "东湾综指", SimKind::Index, 3050.f);
  named(0, "000002", "东湾A指", SimKind::Index, 3190.f);
  named(0, "000003", "东湾B指", SimKind::Index, 250.f);
  named(0, "000016", "东湾五十", SimKind::Index, 2400.f);
  named(0, "000300", "东南三百", SimKind::Index, 3600.f);
  run(1, "%06d", 600000, 60, SimKind::Stock, 2, 4.f, 40.f, 0);
  run(2, "%06d", 900901, 12, SimKind::Stock, 3, 0.3f, 1.5f, 13, "B");
  // The 12 must equal the count of the run above. A smaller number would leave shares with an
  // empty currency, which counts as yuan, and a larger one would mark shares of another market.
  for (size_t k = merchs_.size() - 12; k < merchs_.size(); ++k) merchs_[k].currency = "USD";
  run(3, "%06d", 688001, 16, SimKind::Stock, 2, 20.f, 120.f, 29);
  run(4, "%06d", 510050, 10, SimKind::Stock, 3, 0.8f, 4.f, 41, "基金");
  run(5, "%06d", 10107, 10, SimKind::Stock, 3, 95.f, 10.f, 53, "债");
  named(1000, "399001", "南岸成指", SimKind::Index, 9500.f);
  named(1000, "399006", "南岸创指", SimKind::Index, 1850.f);
  named(1000, "399101", "南岸中小指", SimKind::Index, 6100.f);
  named(1000, "399102", "南岸创综", SimKind::Index, 2200.f);
  run(1001, "%06d", 1, 60, SimKind::Stock, 2, 3.f, 30.f, 37);
  run(1002, "%06d", 200011, 12, SimKind::Stock, 2, 2.f, 10.f, 63, "B");
  for (size_t k = merchs_.size() - 12; k < merchs_.size(); ++k) merchs_[k].currency = "HKD";
  run(1004, "%06d", 2001, 20, SimKind::Stock, 2, 5.f, 40.f, 71);
  run(1006, "%06d", 100213, 10, SimKind::Stock, 3, 95.f, 10.f, 83, "债");
  run(1008, "%06d", 300001, 20, SimKind::Stock, 2, 8.f, 60.f, 91);
  run(1009, "%06d", 159901, 10, SimKind::Stock, 3, 0.8f, 4.f, 103, "基金");
  // the futures list the months that follow the market's day (priced from their underlying once it starts)
  const uint32_t date = DateOf(LatestTradingDayOf(moment_.Time()));
  // Every month returned becomes a contract, so the number of futures here, and the positions of
  // all merchs after them, follow from the rule.
  const std::vector<uint32_t> hkMonths = ContractMonths(FuturesRule::HongKong, date);
  for (size_t i = 0; i < hkMonths.size(); ++i) {
    const std::string month = std::to_string(hkMonths[i] % 10000);
    add(2000, "HSF" + month, SimKind::Future, 0, 16000.f + static_cast<float>(Hash(2007, i) % 1000) / 1000.f * 2000.f,
        i);
    merchs_.back().name = merchs_.back().shortName = "港期" + month;
  }
  run(2002, "%05d", 1, 40, SimKind::HongKong, 3, 5.f, 80.f, 89);
  run(2003, "%05d", 8001, 12, SimKind::HongKong, 3, 0.2f, 3.f, 111);
  run(2004, "%05d", 10001, 12, SimKind::Warrant, 3, 0.05f, 1.f, 123, "购");
  // each warrant is over a main-board share: lot, currency and spread key; every
  // third warrant is a put; each has a strike and a maturity
  for (int i = 0; i < 12; ++i) {
    // The warrants are the last 12 merchs, so i = 0 is the first of them.
    const size_t at = merchs_.size() - 12 + static_cast<size_t>(i);
    SimMerch& w = merchs_[at];
    char under[8];
    // Position modulo 40 plus 1 stays within the codes 00001 to 00040 of the main-board run above:
    // position 305 gives 25, hence "00026". Twelve positions in a row never name the same share
    // twice.
    std::snprintf(under, sizeof under, "%05d", static_cast<int>(1 + (at % 40)));
    w.underlying = under;
    w.lotSize = 1000u * static_cast<uint32_t>(1 + Hash(0x574C, at) % 10);
    w.currency = "HKD";
    w.spreadKey = "HKSP";
    // The marker is several bytes in UTF-8, so its byte length is cut rather than one character.
    // This hits i = 2, 5, 8 and 11, and must come before the short name is copied.
    if (i % 3 == 2) w.name = w.name.substr(0, w.name.size() - std::string("购").size()) + "沽";
    w.shortName = w.name;  // the kind marker ends the shown name too
    w.classCode = "WRT";
    w.expiry = 20241231 - static_cast<uint32_t>(i % 4) * 100;
    w.strike = 10.f + static_cast<float>(Hash(11, i) % 9000) / 100.f;
  }
  named(2006, "HSI", "港联指数", SimKind::Index, 16500.f);
  named(2006, "HSCEI", "港企指数", SimKind::Index, 5600.f);
  named(2006, "HSICC", "港联综合", SimKind::Index, 3400.f);
  named(2006, "HHICC", "港企综合", SimKind::Index, 2100.f);
  run(2007, "%05d", 60001, 12, SimKind::Warrant, 3, 0.05f, 0.5f, 135, "牛");
  // odd certificates are bear certificates; listed in lots as the warrants are, in Hong Kong
  // dollars over the spread table (traded a unit at a time, amounts in whole dollars drew their
  // average far from their prices)
  for (int i = 0; i < 12; ++i) {
    const size_t at = merchs_.size() - 12 + static_cast<size_t>(i);
    SimMerch& w = merchs_[at];
    // Uses the same key as the warrants' lots, but other positions, so the draws are separate:
    // 1000 to 10000 in whole thousands.
    w.lotSize = 1000u * static_cast<uint32_t>(1 + Hash(0x574C, at) % 10);
    w.currency = "HKD";
    w.spreadKey = "HKSP";
    if (i % 2 == 1) w.name = w.name.substr(0, w.name.size() - std::string("牛").size()) + "熊";
    w.shortName = w.name;
    w.classCode = "CBBC";
    w.expiry = 20250630;
    w.strike = 12.f + static_cast<float>(Hash(12, i) % 6000) / 100.f;
  }
  run(2018, "%05d", 2800, 8, SimKind::HongKong, 3, 10.f, 20.f, 147, "ETF");
  const char* const financial[] = {"IF", "IC", "IH"};
  const char* const commodity[] = {"CU", "AL", "RB"};
  // futures are named after what they trade and their month
  // (short enough that a report's name column shows them whole)
  const char* const financialNames[] = {"三百", "中小", "五十"};
  const char* const commodityNames[] = {"铜", "铝", "螺纹"};
  // Renames whatever merch was added last, so it has to follow its add call directly.
  auto monthly = [&](const char* what, uint32_t month) {
    merchs_.back().name = merchs_.back().shortName = std::string(what) + std::to_string(month);
  };
  const std::vector<uint32_t> financialMonths = ContractMonths(FuturesRule::Financial, date),
                              commodityMonths = ContractMonths(FuturesRule::Commodity, date);
  // A financial and a commodity contract are added in turn, so the two markets' merchs alternate
  // in the list. Three months are read from each list.
  for (int p = 0; p < 3; ++p)
    for (int m = 0; m < 3; ++m) {
      const uint32_t fm = financialMonths[static_cast<size_t>(m)] % 10000,
                     cm = commodityMonths[static_cast<size_t>(m)] % 10000;
      add(4000, financial[p] + std::to_string(fm), SimKind::Future, 1,
          3000.f + static_cast<float>(Hash(5, p * 3 + m) % 2000), p * 3 + m + 71);
      monthly(financialNames[p], fm);
      add(4001, commodity[p] + std::to_string(cm), SimKind::Future, 0,
          4000.f + static_cast<float>(Hash(8, p * 3 + m) % 60000), p * 3 + m + 81);
      monthly(commodityNames[p], cm);
    }

  // the exchange rate last, so that it moves no other merch's place (and generated figures)
  named(2006, "CNYHKD", "人民币港币", SimKind::Index, 1.1f);  // Hong Kong dollars for one yuan
  // named() gives two decimals, too coarse for a rate near 1.1 that moves little.
  merchs_.back().decimals = 4;

  NameHongKongListings();
  // The pairs are linked before the day starts, because a paired H share's days are made from its
  // A share's and the rate's.
  LinkAHPairs();
  StartTheDay();
  // Warrants are struck from their share's close and futures priced from their underlying, so both
  // steps need the day started. The strikes and prices given while listing are only starting
  // values.
  DeriveHongKongWarrants();
  DeriveFutures();
}

// Returns null for an unknown id. The pointer goes into markets_, which has no reserved room, so
// adding a market may invalidate it.
const SimMarket* QuoteMarket::FindMarket(uint16_t id) const {
  for (const SimMarket& m : markets_)
    if (m.id == id) return &m;
  return nullptr;
}

// An index outside the list throws std::out_of_range. The English name is kept.
void QuoteMarket::RenameMerch(size_t merch, const std::string& name) {
  merchs_.at(merch).name = name;
  merchs_.at(merch).shortName = name;
}

// An unknown market id changes nothing and is not reported.
void QuoteMarket::SetReportType(uint16_t market, uint8_t reportType) {
  for (SimMarket& m : markets_)
    if (m.id == market) m.reportType = reportType;
}

const SimMerch* QuoteMarket::Find(uint16_t market, const std::string& code) const {
  // a code listed again (an expired contract's) names the later contract
  const SimMerch* found = nullptr;
  // The comparison is strict, so among equal expiries the first listed wins; merchs without an
  // expiry all have 0. An expired contract is still found when no later one has its code.
  for (const SimMerch& m : merchs_)
    if (m.market == market && m.code == code && (!found || m.expiry > found->expiry)) found = &m;
  return found;
}

// Keeps list order and includes expired contracts; a caller that wants only today's listings has
// to filter, as Ranked does.
std::vector<const SimMerch*> QuoteMarket::MerchsOf(uint16_t market) const {
  std::vector<const SimMerch*> v;
  for (const SimMerch& m : merchs_)
    if (m.market == market) v.push_back(&m);
  return v;
}

void QuoteMarket::SetSpecialTradeEvery(int n, uint8_t kind) {
  // Count and kind are set under one hold of the lock, so a reader holding it never pairs an old
  // count with a new kind.
  std::lock_guard<std::mutex> g(lock_);
  specialEvery_ = n;
  specialKind_ = kind;
}

int QuoteMarket::SignalState(size_t merch, int which) const {
  // Depends only on seed, merch and which, so a merch keeps its signals all day.
  return static_cast<int>(Hash(0x5347, merch, static_cast<uint64_t>(which)) % 4);
}

std::vector<const SimMerch*> QuoteMarket::Ranked(uint16_t market, int sortType, bool descending) const {
  std::vector<const SimMerch*> v;
  if (market == 0xFFFF)
    for (const SimMerch& m : merchs_) v.push_back(&m);
  else
    v = MerchsOf(market);
  // Expired contracts are dropped here only; the overload below ranks whatever it is given.
  std::erase_if(v, [&](const SimMerch* m) { return !Listed(*m); });
  return Ranked(std::move(v), sortType, descending);
}

std::vector<const SimMerch*> QuoteMarket::Ranked(std::vector<const SimMerch*> v, int sortType, bool descending) const {
  // These figures are gathered before the lock is taken. std::mutex is not recursive, so a call
  // that locks it again from inside the key function would deadlock.
  std::map<size_t, float> past;
  if (sortType == 2 || sortType == 16)
    for (const SimMerch* m : v) past[m->index] = PastMinuteVolume(m->index);
  // a warrant's gearing (70) and premium (71), its finance record's (none for other merchs)
  std::map<size_t, float> record;
  if (sortType == 70 || sortType == 71)
    for (const SimMerch* m : v) {
      // Other merchs get no record and rank with the key 0.
      if (m->kind != SimKind::Warrant) continue;
      const SimFinance f = Finance(m->index);
      record[m->index] = sortType == 70 ? f.gearing : f.premium;
    }
  // Held through the whole sort, because the key is computed anew at each comparison: a quote
  // moving midway would make the order inconsistent, which std::stable_sort does not allow.
  std::lock_guard<std::mutex> g(lock_);
  auto key = [&](const SimMerch* m) -> double {
    if (sortType == 70 || sortType == 71) return record.count(m->index) ? record.at(m->index) : 0.0;
    const SimQuote& q = live_[m->index].quote;
    if (sortType == 2 || sortType == 16) {
      // Worked on a copy, since MinuteFigures writes its results into the quote it is given and
      // ranking must not alter the live one.
      SimQuote figures = q;
      MinuteFigures(m->index, past[m->index], figures);
      return sortType == 2 ? figures.speed : figures.volumeRatio;
    }
    switch (sortType) {
      // A fraction, not a percentage: 10.5 against a previous close of 10 gives 0.05. Without a
      // previous close it is 0 instead of a division by zero.
      case 0: return q.prevClose > 0 ? (q.last - q.prevClose) / q.prevClose : 0.0;
      // The guard keeps a merch without a last price at 0; otherwise it would show a fall of its
      // whole previous close.
      case 1: return q.last > 0 ? q.last - q.prevClose : 0.0;
      case 3: return q.last;
      case 4: return q.avg;
      case 6: return q.volumeCur;
      case 7:
      case 8:
      case 17: {
        // Before the open the book comes from the call auction, so a copy is adjusted and the live
        // quote keeps its own.
        SimQuote book = q;
        BookBeforeOpenLocked(m->index, book);
        if (sortType != 17) return (sortType == 7 ? book.bid : book.ask)[0].price;
        // the order imbalance of the five best levels
        double b = 0, a = 0;
        for (int i = 0; i < 5; ++i) b += book.bid[i].volume, a += book.ask[i].volume;
        // Runs from -1 (only asks) to 1 (only bids): 300 bid against 100 asked gives 200 / 400 =
        // 0.5. An empty book gives 0.
        return b + a > 0 ? (b - a) / (b + a) : 0.0;
      }
      case 9: return q.volumeTotal;
      case 10: return q.open;
      case 11: return q.prevClose;
      case 12: return q.high;
      case 13: return q.low;
      case 14: return q.amount;
      case 15: return q.prevClose > 0 && q.high > 0 && q.low > 0 ? (q.high - q.low) / q.prevClose : 0.0;
      case 24: return q.prevSettle;
      case 25: return q.hold;
      case 29: return q.pe;
      case 30: return q.turnover;
      case 132: return SignalState(m->index, 0);
      case 133: return SignalState(m->index, 1);
      // An unhandled sort type makes all keys equal, so the result is in market and code order in
      // either direction.
      default: return 0.0;
    }
  };
  std::stable_sort(v.begin(), v.end(), [&](const SimMerch* a, const SimMerch* b) {
    const double ka = key(a), kb = key(b);
    // The direction applies to the key alone; ties go by rising market and code even in a
    // descending ranking. Two contracts sharing market and code keep their incoming order, as the
    // sort is stable.
    if (ka != kb) return descending ? ka > kb : ka < kb;
    if (a->market != b->market) return a->market < b->market;
    return a->code < b->code;
  });
  return v;
}

}  // namespace peers
