// The tour's truth judgement on views as the terminal's dump gives them: figures
// that agree with the market, one drawn wrong, volumes in hands, a ranking out of order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuoteServer.h"
#include "TourTruth.h"
#include "Truth.h"

namespace {

using e2e::E_Truth;
using e2e::WindowTree;

std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// A view of the dump: each (label, figure) pair on a line of its own.
WindowTree::T_View View(int type, const char* cls, const std::vector<std::pair<std::string, std::string>>& pairs) {
  WindowTree::T_View v{type, cls, false, true, e2e::T_Box{0, 0, 400, 600}, {}, {}};
  int y = 10;
  for (const auto& [label, figure] : pairs) {
    v.texts.push_back(WindowTree::T_Text{e2e::T_Box{10, y, 40, y + 16}, 16, label});
    if (!figure.empty()) v.texts.push_back(WindowTree::T_Text{e2e::T_Box{100, y, 150, y + 16}, 16, figure});
    y += 20;
  }
  return v;
}

class TourTruthTest : public ::testing::Test {
 protected:
  // the market at `startSecond` of its day, a minute on
  explicit TourTruthTest(uint32_t startSecond = 10 * 3600) : m_market(peers::QuoteMarket::kToday, startSecond) {
    m_market.StepTo(m_market.Market().Now() + 60);
    // a moment between two steps: what it holds stays as the market moves on
    m_at = m_market.Market().Now() - 2;
    char clock[16];
    const uint32_t second = m_at - m_market.Market().Today();
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", second / 3600, second / 60 % 60, second % 60);
    m_tree.clock = clock;
    m_merch = m_market.Market().Find(1, "600000");
  }
  // The quote panel as the terminal draws it, volumes in `unit` shares.
  WindowTree::T_View Panel(const std::string& last, double unit) {
    const truth::Panel p = truth::PanelOf(m_market.Market(), m_merch->index, m_at);
    return View(33354, "CIoViewPrice",
                {{"(" + m_merch->code + ")", ""},
                 {"现价", last},
                 {"涨跌", Fixed(p.change, 2)},
                 {"涨幅", Fixed(p.changePercent, 2) + "%"},
                 {"最高", Fixed(p.high, 2)},
                 {"总量", Fixed(p.volume / unit, 0)}});
  }
  // The market's first call and the put of its terms, with their books at the moment.
  void FirstCallAndPut(const peers::SimMerch** call, const peers::SimMerch** put, peers::SimQuote* c, peers::SimQuote* p) {
    const peers::QuoteMarket& mk = m_market.Market();
    for (const peers::SimMerch& m : mk.Merchs())
      if (!*call && m.kind == peers::SimKind::Option && m.optionKind == "6") *call = &m;
    ASSERT_NE(*call, nullptr);
    for (const peers::SimMerch& m : mk.Merchs())
      if (m.kind == peers::SimKind::Option && m.optionKind == "7" && m.expiry == (*call)->expiry &&
          m.strike == (*call)->strike && m.market == (*call)->market)
        *put = &m;
    ASSERT_NE(*put, nullptr);
    ASSERT_TRUE(m_market.BookAt((*call)->index, m_at, c));
    ASSERT_TRUE(m_market.BookAt((*put)->index, m_at, p));
  }
  e2e::TourMarket m_market;
  uint32_t m_at = 0;  // the moment the views show
  WindowTree m_tree;
  const peers::SimMerch* m_merch = nullptr;
};

TEST_F(TourTruthTest, APanelAgreesAndAFigureDrawnWrongIsNamed) {
  ASSERT_NE(m_merch, nullptr);
  const double last = truth::PanelOf(m_market.Market(), m_merch->index, m_at).last;
  const auto right = e2e::JudgeTruth("买卖盘", 33354, Panel(Fixed(last, 2), 1), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto wrong = e2e::JudgeTruth("买卖盘", 33354, Panel(Fixed(last + 0.37, 2), 1), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("现价 shown " + Fixed(last + 0.37, 2)), std::string::npos) << wrong.detail;
  // the panel shows shares: a volume drawn in hands of 100 is a difference like any other
  const double volume = truth::PanelOf(m_market.Market(), m_merch->index, m_at).volume;
  ASSERT_GE(volume, 1000);
  const auto hands = e2e::JudgeTruth("买卖盘", 33354, Panel(Fixed(last, 2), 100), m_tree, m_market);
  EXPECT_EQ(hands.state, E_Truth::Differs) << hands.detail;
  EXPECT_NE(hands.detail.find("总量 shown " + Fixed(volume / 100, 0)), std::string::npos) << hands.detail;
}

// An index's panel under its own labels: its figures and its members' rise and fall counts agree,
// and a count of other rows (the split of the market's index rows) or a high drawn wrong is named.
TEST_F(TourTruthTest, AnIndexPanelAgreesAndItsCountsOrHighDrawnWrongAreNamed) {
  const peers::SimMerch* index = m_market.Market().Find(0, "000001");
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->kind, peers::SimKind::Index);
  const truth::Panel p = truth::PanelOf(m_market.Market(), index->index, m_at);
  ASSERT_GT(p.rise + p.fall, 5);
  auto panel = [&](double high, int rise) {
    return View(33354, "CIoViewPrice",
                {{"(" + index->code + ")", ""},
                 {"最新指数", Fixed(p.last, 2)},
                 {"昨日收盘", Fixed(p.prevClose, 2)},
                 {"最高指数", Fixed(high, 2)},
                 {"最低指数", Fixed(p.low, 2)},
                 {"上涨家数", std::to_string(rise)},
                 {"下跌家数", std::to_string(p.fall)}});
  };
  const auto right = e2e::JudgeTruth("指数", 33354, panel(p.high, p.rise), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("6/6"), std::string::npos) << right.detail;
  const auto rows = e2e::JudgeTruth("指数", 33354, panel(p.high, 2), m_tree, m_market);
  EXPECT_EQ(rows.state, E_Truth::Differs) << rows.detail;
  EXPECT_NE(rows.detail.find("上涨家数 shown 2"), std::string::npos) << rows.detail;
  const auto high = e2e::JudgeTruth("指数", 33354, panel(p.high + 3.5, p.rise), m_tree, m_market);
  EXPECT_EQ(high.state, E_Truth::Differs) << high.detail;
  EXPECT_NE(high.detail.find("最高指数 shown " + Fixed(p.high + 3.5, 2)), std::string::npos) << high.detail;
}

// A panel left on the page's merch after the spirit chose another judges true of the one it shows:
// the chosen merch's code decides, for the panel and for F10's heading alike.
TEST_F(TourTruthTest, APanelOrFTenOnAnotherMerchThanTheChosenOneIsNamed) {
  ASSERT_NE(m_merch, nullptr);
  const double last = truth::PanelOf(m_market.Market(), m_merch->index, m_at).last;
  const WindowTree::T_View panel = Panel(Fixed(last, 2), 1);
  ASSERT_EQ(e2e::JudgeTruth("K线分析", 33354, panel, m_tree, m_market).state, E_Truth::Agrees);
  const auto chosen = e2e::JudgeChosenMerch(m_merch->code, panel, m_tree, m_market);
  EXPECT_EQ(chosen.state, E_Truth::Agrees) << chosen.detail;
  const auto other = e2e::JudgeChosenMerch("600015", panel, m_tree, m_market);
  EXPECT_EQ(other.state, E_Truth::Differs) << other.detail;
  EXPECT_NE(other.detail.find(m_merch->code + " " + m_merch->name + " where 600015"), std::string::npos) << other.detail;

  WindowTree f10 = m_tree;
  const unsigned long window = 77;
  f10.drawn.push_back({window, WindowTree::T_Text{e2e::T_Box{300, 140, 420, 156}, 16, "F10 资料 600005"}});
  EXPECT_EQ(e2e::JudgeChosenWindow("600005", window, f10).state, E_Truth::Agrees);
  const auto wrong = e2e::JudgeChosenWindow("000001", window, f10);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("600005 where 000001"), std::string::npos) << wrong.detail;
  EXPECT_EQ(e2e::JudgeChosenWindow("000001", window, m_tree).state, E_Truth::NotJudged);
}

// A commodity future's prices are whole units: its panel writes the average price truncated (an
// average of 9496.64 reads 9496), so the rounded figure is the one drawn wrong.
TEST_F(TourTruthTest, AWholeUnitFuturesAverageReadsTruncated) {
  const peers::SimMerch* future = nullptr;
  double average = 0;
  for (const peers::SimMerch* m : m_market.Market().MerchsOf(4001)) {
    const truth::Panel p = truth::PanelOf(m_market.Market(), m->index, m_at);
    if (m->kind == peers::SimKind::Future && m->decimals == 0 && m_market.Market().Listed(*m) && p.traded &&
        p.average - std::floor(p.average) >= 0.5) {
      future = m, average = p.average;
      break;
    }
  }
  ASSERT_NE(future, nullptr);
  auto panel = [&](double shown) {
    return View(33354, "CIoViewPrice", {{"(" + future->code + ")", ""}, {"均价", Fixed(shown, 0)}});
  };
  const auto truncated = e2e::JudgeTruth("期货分时", 33354, panel(std::trunc(average)), m_tree, m_market);
  EXPECT_EQ(truncated.state, E_Truth::Agrees) << truncated.detail;
  const auto rounded = e2e::JudgeTruth("期货分时", 33354, panel(std::ceil(average)), m_tree, m_market);
  EXPECT_EQ(rounded.state, E_Truth::Differs) << rounded.detail;
}

TEST_F(TourTruthTest, ARankingInCodeOrderIsOutOfOrder) {
  // the first rows of a report by code, as 61 opened before it sorted
  WindowTree::T_View v{33358, "CIoViewReport", true, true, e2e::T_Box{0, 0, 800, 600}, {}, {}};
  v.texts.push_back({e2e::T_Box{10, 10, 50, 26}, 16, "代码"});
  v.texts.push_back({e2e::T_Box{100, 10, 140, 26}, 16, "名称"});
  int y = 40;
  std::vector<const peers::SimMerch*> shares = m_market.Market().MerchsOf(1);
  for (size_t i = 0; i < 12 && i < shares.size(); ++i, y += 20) {
    v.texts.push_back({e2e::T_Box{10, y, 60, y + 16}, 16, shares[i]->code});
    v.texts.push_back(
        {e2e::T_Box{100, y, 140, y + 16}, 16, shares[i]->shortName.empty() ? shares[i]->name : shares[i]->shortName});
  }
  const auto byCode = e2e::JudgeTruth("61 涨幅排行", 33358, v, m_tree, m_market);
  EXPECT_EQ(byCode.state, E_Truth::Differs) << byCode.detail;
  EXPECT_NE(byCode.detail.find("order row"), std::string::npos) << byCode.detail;
  // in the truth's order they agree
  const auto ranked = truth::RankOrder(m_market.Market(), shares, truth::Key::ChangePercent, true, m_at);
  for (size_t i = 0; i < 12 && i < ranked.size(); ++i) {
    v.texts[2 + 2 * i].text = ranked[i].merch->code;
    v.texts[3 + 2 * i].text = ranked[i].merch->shortName.empty() ? ranked[i].merch->name : ranked[i].merch->shortName;
  }
  const auto sorted = e2e::JudgeTruth("61 涨幅排行", 33358, v, m_tree, m_market);
  EXPECT_EQ(sorted.state, E_Truth::Agrees) << sorted.detail;
  // caught with its headers and no row yet: worth another look
  v.texts.resize(2);
  const auto rowless = e2e::JudgeTruth("61 涨幅排行", 33358, v, m_tree, m_market);
  EXPECT_EQ(rowless.state, E_Truth::NotJudged) << rowless.detail;
  EXPECT_TRUE(rowless.bUnsettled) << rowless.detail;
}

// 排行表 as the terminal draws it: the board's tabs above (the shown one current), then a row a line,
// its code, name and 涨幅%. The rows must be merchs of the board's market in the order of the key
// its current tab names, among themselves.
TEST_F(TourTruthTest, ATopBoardsRowsAreInTheOrderOfItsTabsKeyAndARowOutOfOrderIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const std::vector<const peers::SimMerch*> shares = mk.MerchsOf(2002), warrants = mk.MerchsOf(2004);
  const auto rise = truth::RankOrder(mk, shares, truth::Key::ChangePercent, true, m_at);
  const auto fall = truth::RankOrder(mk, shares, truth::Key::ChangePercent, false, m_at);
  const auto warrantsRise = truth::RankOrder(mk, warrants, truth::Key::ChangePercent, true, m_at);
  ASSERT_GE(rise.size(), 12u);
  ASSERT_GE(warrantsRise.size(), 12u);
  // the warrants by their record's premium rising and gearing falling
  std::vector<truth::Ranked> byPremium, byGearing;
  for (const peers::SimMerch* w : warrants) {
    const truth::WarrantFigures f = truth::WarrantOf(mk, w->index, m_at);
    ASSERT_TRUE(f.any) << w->code;
    byPremium.push_back({w, f.premium}), byGearing.push_back({w, f.gearing});
  }
  std::sort(byPremium.begin(), byPremium.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  std::sort(byGearing.begin(), byGearing.end(), [](const auto& a, const auto& b) { return a.key > b.key; });
  // a warrant whose code no main-board share has, for a row of another market
  const peers::SimMerch* stranger = nullptr;
  for (const peers::SimMerch* w : warrants)
    if (!stranger && !mk.Find(2002, w->code)) stranger = w;
  ASSERT_NE(stranger, nullptr);
  enum class E_Change { None, SwapSecondAndFifth, StrangerFourth };
  struct T_Case {
    const char* tab;  // the current tab ("" none)
    const std::vector<truth::Ranked>* rows;
    E_Change change;
    E_Truth state;
    std::string found;
  };
  const T_Case cases[] = {
      {"升幅股票", &rise, E_Change::None, E_Truth::Agrees, "board 升幅股票 (12 rows of 港股主板) in its order of 涨幅%"},
      {"升幅股票", &rise, E_Change::SwapSecondAndFifth, E_Truth::Differs, "order row 3 " + rise[2].merch->code},
      {"升幅股票", &rise, E_Change::StrangerFourth, E_Truth::Differs, "order row 4 " + stranger->code + ": not of 港股主板"},
      {"跌幅股票", &fall, E_Change::None, E_Truth::Agrees, "in its order of 涨幅%"},
      {"跌幅股票", &rise, E_Change::None, E_Truth::Differs, "order row 2 " + rise[1].merch->code},
      {"成交量股票", &rise, E_Change::None, E_Truth::Differs, "board 成交量股票 (12 rows of 港股主板) order row "},
      {"升幅认股证", &warrantsRise, E_Change::None, E_Truth::Agrees, "(12 rows of 港股权证) in its order of 涨幅%"},
      {"升幅认股证", &rise, E_Change::None, E_Truth::Differs, "order row 1 " + rise[0].merch->code + ": not of 港股权证"},
      {"低溢价认股证", &byPremium, E_Change::None, E_Truth::Agrees, "(12 rows of 港股权证) in its order of 溢价"},
      {"低溢价认股证", &byPremium, E_Change::SwapSecondAndFifth, E_Truth::Differs,
       "order row 3 " + byPremium[2].merch->code + " 溢价 "},
      {"低溢价认股证", &byGearing, E_Change::None, E_Truth::Differs, "board 低溢价认股证 (12 rows of 港股权证) order row "},
      {"高杠杆比率认股证", &byGearing, E_Change::None, E_Truth::Agrees, "(12 rows of 港股权证) in its order of 杠杆比率"},
      {"高杠杆比率认股证", &byGearing, E_Change::SwapSecondAndFifth, E_Truth::Differs,
       "order row 3 " + byGearing[2].merch->code + " 杠杆比率 "},
      {"", &rise, E_Change::None, E_Truth::Agrees, "no board tab current, order not judged"},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " " + c.found);
    std::vector<const peers::SimMerch*> rows;
    for (size_t i = 0; i < 12; ++i) rows.push_back((*c.rows)[i].merch);
    if (c.change == E_Change::SwapSecondAndFifth) {
      ASSERT_GT(std::fabs((*c.rows)[1].key - (*c.rows)[2].key), 1e-4);
      ASSERT_GT(std::fabs((*c.rows)[4].key - (*c.rows)[2].key), 1e-4);
      std::swap(rows[1], rows[4]);
    }
    if (c.change == E_Change::StrangerFourth) rows[3] = stranger;
    WindowTree::T_View v{33363, "CIoViewSort20", true, true, e2e::T_Box{0, 0, 900, 600}, {}, {}};
    int x = 10;
    for (const char* t : {"升幅股票", "跌幅股票", "升幅认股证", "低溢价认股证", "高杠杆比率认股证", "成交量股票"}) {
      v.strip.push_back({int(v.strip.size()), std::string(t) == c.tab, e2e::T_Box{x, 0, x + 80, 20}, t});
      x += 80;
    }
    auto put = [&](int left, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{left, y, left + 60, y + 16}, 16, t}); };
    put(10, 30, "代码"), put(100, 30, "名称"), put(200, 30, "涨幅%");
    int y = 50;
    for (const peers::SimMerch* m : rows) {
      put(10, y, m->code), put(100, y, m->shortName.empty() ? m->name : m->shortName);
      put(200, y, Fixed(truth::PanelOf(mk, m->index, m_at).changePercent, 2));
      y += 20;
    }
    const auto verdict = e2e::JudgeTruth("排行表", 33363, v, m_tree, m_market);
    EXPECT_EQ(verdict.state, c.state) << verdict.detail;
    EXPECT_NE(verdict.detail.find(c.found), std::string::npos) << verdict.detail;
  }
}

// The 综合排名 window as the terminal draws it: a box's title, then a row a line, its name, last
// price and key; the rows are the truth's first by that key among the class's A shares.
TEST_F(TourTruthTest, ARankingBoxAgreesAndRowsOutOfPlaceOrFiguresDrawnWrongAreNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  std::vector<const peers::SimMerch*> shares;
  for (uint16_t id : {1, 3, 1001, 1004, 1008})
    for (const peers::SimMerch* m : mk.MerchsOf(id))
      if (m->kind == peers::SimKind::Stock) shares.push_back(m);
  const auto rise = truth::RankOrder(mk, shares, truth::Key::ChangePercent, true, m_at);
  const auto amount = truth::RankOrder(mk, shares, truth::Key::Amount, true, m_at);
  ASSERT_GE(rise.size(), 7u);
  const unsigned long dialog = 77;
  // (wrongLast on the third row of each box, wrongAmount on the amount box's first)
  auto window = [&](const std::vector<truth::Ranked>& rises, double wrongLast, double wrongAmount = 0) {
    WindowTree tree = m_tree;
    auto put = [&](int x, int y, const std::string& text) {
      tree.drawn.push_back({dialog, WindowTree::T_Text{e2e::T_Box{x, y, x + 60, y + 16}, 16, text}});
    };
    put(300, 10, "综合排名 - 东南A股");
    auto box = [&](int x, const char* title, const std::vector<truth::Ranked>& rows, bool percent) {
      put(x + 60, 40, title);
      for (size_t i = 0; i < 7; ++i) {
        const truth::Panel p = truth::PanelOf(mk, rows[i].merch->index, m_at);
        const auto* m = rows[i].merch;
        put(x, 63 + 21 * int(i), m->name);
        put(x + 120, 63 + 21 * int(i), Fixed(i == 2 ? p.last + wrongLast : p.last, 2));
        put(x + 180, 63 + 21 * int(i),
            percent ? Fixed(rows[i].key, 2) : Fixed((rows[i].key + (i == 0 ? wrongAmount : 0)) / 1e4, 2) + "万");
      }
    };
    box(10, "今日涨幅排名", rises, true);
    box(300, "今日总金额排名", amount, false);
    return tree;
  };
  const auto right = e2e::JudgeWindowTruth("81 综合排名", dialog, window(rise, 0), m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  // the second and fifth rows swapped (keys apart), and one last price drawn 0.37 off
  std::vector<truth::Ranked> swapped = rise;
  std::swap(swapped[1], swapped[4]);
  ASSERT_GT(std::fabs(swapped[1].key - swapped[4].key), 1e-4);
  const auto outOfPlace = e2e::JudgeWindowTruth("81 综合排名", dialog, window(swapped, 0), m_market);
  EXPECT_EQ(outOfPlace.state, E_Truth::Differs) << outOfPlace.detail;
  EXPECT_NE(outOfPlace.detail.find("今日涨幅排名 order 涨幅 row 2"), std::string::npos) << outOfPlace.detail;
  // a share from far down the ranking in the last row, in its order by its figures: no ranking's first rows
  std::vector<truth::Ranked> deeper = rise;
  ASSERT_GE(rise.size(), 13u);
  ASSERT_GT(std::fabs(rise[6].key - rise[12].key), 1e-4);
  deeper[6] = rise[12];
  const auto outside = e2e::JudgeWindowTruth("81 综合排名", dialog, window(deeper, 0), m_market);
  EXPECT_EQ(outside.state, E_Truth::Differs) << outside.detail;
  EXPECT_NE(outside.detail.find("今日涨幅排名 order 涨幅 row 7"), std::string::npos) << outside.detail;
  const auto wrong = e2e::JudgeWindowTruth("81 综合排名", dialog, window(rise, 0.37), m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("今日涨幅排名 " + rise[2].merch->name + " 最新 shown"), std::string::npos) << wrong.detail;
  // the first row's name held by other shares of the class too: its amount drawn a few hundredths of
  // 万 off (past the seven figures a float holds) is that share's one figure off, neither a
  // namesake's last price nor a row out of its ranking
  int namesakes = 0;
  for (const peers::SimMerch* m : shares) namesakes += m->name == amount[0].merch->name;
  ASSERT_GE(namesakes, 2) << amount[0].merch->name;
  const double amountSlip = 100 * std::ceil(amount[0].key * 1e-5 / 100);
  const auto amountOff = e2e::JudgeWindowTruth("81 综合排名", dialog, window(rise, 0, amountSlip), m_market);
  EXPECT_EQ(amountOff.state, E_Truth::Differs) << amountOff.detail;
  EXPECT_NE(amountOff.detail.find("今日总金额排名 " + amount[0].merch->name + " 金额 shown"), std::string::npos)
      << amountOff.detail;
  EXPECT_EQ(amountOff.detail.find(amount[0].merch->name + " 最新"), std::string::npos) << amountOff.detail;
  EXPECT_EQ(amountOff.detail.find("order 金额"), std::string::npos) << amountOff.detail;
  // a view of one board (报价排行) titles it with its class: "东南A股  今日涨幅排名"
  WindowTree::T_View board{33369, "CIoViewReportRank", true, true, e2e::T_Box{0, 0, 900, 600}, {}, {}};
  for (const auto& [hwnd, t] : window(rise, 0).drawn)
    if (hwnd == dialog && t.text != "综合排名 - 东南A股" && t.box.left < 300)
      board.texts.push_back(t.text == "今日涨幅排名" ? WindowTree::T_Text{t.box, t.height, "东南A股  今日涨幅排名"} : t);
  const auto one = e2e::JudgeTruth("报价排行", 33369, board, m_tree, m_market);
  EXPECT_EQ(one.state, E_Truth::Agrees) << one.detail;
  EXPECT_NE(one.detail.find("1 rankings of 东南A股 (7 rows)"), std::string::npos) << one.detail;
  // a window that shows no market figure says why
  const auto without = e2e::JudgeWindowTruth("公式管理", dialog, window(rise, 0), m_market);
  EXPECT_EQ(without.state, E_Truth::NotJudged);
  EXPECT_NE(without.detail.find("no market figure"), std::string::npos) << without.detail;
}

// The Hong Kong broker views as the terminal draws them for 00001: 券商进出's three groups of seats
// with their totals, and 买卖经纪's queues read down each side.
TEST_F(TourTruthTest, BrokerSeatsAndQueuesAgreeAndASeatOrAQueueDrawnWrongIsNamed) {
  const peers::SimMerch* share = m_market.Market().Find(2002, "00001");
  ASSERT_NE(share, nullptr);
  std::vector<peers::SimQueueItem> queues[2];
  truth::BrokerDay day;
  ASSERT_TRUE(m_market.HongKongAt(share->index, m_at, queues, &day));
  ASSERT_FALSE(day.groups[0].empty());
  auto text = [](WindowTree::T_View& v, int x, int y, const std::string& t) {
    v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t});
  };
  auto brokerIO = [&](double wrongBought) {
    WindowTree::T_View v{33381, "CIoViewBrokerIO", true, true, e2e::T_Box{0, 0, 900, 600}, {}, {}};
    text(v, 400, 0, "(" + share->code + ")");
    for (int g = 0; g < 3; ++g) {
      const int x = 10 + 300 * g;
      text(v, x, 20, "券商名称");
      double bought = 0, sold = 0;
      for (size_t i = 0; i < day.groups[g].size(); ++i) {
        const truth::BrokerTotal& b = day.groups[g][i];
        text(v, x, 40 + 20 * int(i), std::to_string(b.broker) + "某某证券");
        text(v, x + 100, 40 + 20 * int(i), Fixed(b.bought + (g == 0 && i == 0 ? wrongBought : 0), 0));
        text(v, x + 160, 40 + 20 * int(i), Fixed(b.sold, 0));
        bought += b.bought, sold += b.sold;
      }
      text(v, x + 100, 500, Fixed(bought, 0));
      text(v, x + 160, 500, Fixed(sold, 0));
    }
    text(v, 0, 500, "当日总次数");
    return v;
  };
  const auto right = e2e::JudgeTruth("券商进出", 33381, brokerIO(0), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto wrong = e2e::JudgeTruth("券商进出", 33381, brokerIO(500), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("buying " + std::to_string(day.groups[0][0].broker) + "某某证券 买进 shown"),
            std::string::npos)
      << wrong.detail;

  auto brokerQueues = [&](bool swapAskSeats) {
    WindowTree::T_View v{33418, "CIoViewHKBuySellData", true, true, e2e::T_Box{0, 0, 1000, 600}, {}, {}};
    text(v, 400, 0, "[" + share->name + " - " + share->code + "]");
    text(v, 200, 20, "买盘经纪");
    text(v, 700, 20, "卖盘经纪");
    for (int side = 0; side < 2; ++side) {
      std::vector<peers::SimQueueItem> q = queues[side];
      if (side == 1 && swapAskSeats)
        for (size_t i = 0; i + 1 < q.size(); ++i)
          if (q[i].kind == 0 && q[i + 1].kind == 0 && q[i].broker != q[i + 1].broker) {
            std::swap(q[i], q[i + 1]);
            break;
          }
      for (size_t i = 0; i < q.size(); ++i)
        text(v, 150 + 500 * side, 50 + 30 * int(i),
             q[i].kind ? (side ? "+" : "-") + std::to_string(q[i].broker) + "s" : std::to_string(q[i].broker));
    }
    return v;
  };
  const auto queued = e2e::JudgeTruth("买卖经纪", 33418, brokerQueues(false), m_tree, m_market);
  EXPECT_EQ(queued.state, E_Truth::Agrees) << queued.detail;
  bool twoSeats = false;
  for (size_t i = 0; i + 1 < queues[1].size(); ++i)
    twoSeats = twoSeats || (queues[1][i].kind == 0 && queues[1][i + 1].kind == 0 &&
                            queues[1][i].broker != queues[1][i + 1].broker);
  ASSERT_TRUE(twoSeats) << "the ask queue has no two seats side by side to swap";
  const auto swapped = e2e::JudgeTruth("买卖经纪", 33418, brokerQueues(true), m_tree, m_market);
  EXPECT_EQ(swapped.state, E_Truth::Differs) << swapped.detail;
  EXPECT_NE(swapped.detail.find("卖盘经纪 order"), std::string::npos) << swapped.detail;
  // 买卖信息 names no share, and its page's panel may name none either (a page not painted yet): the
  // share whose queues it shows
  for (bool swap : {false, true}) {
    WindowTree::T_View info = brokerQueues(swap);
    info.id = 33365, info.cls = "CIoViewHKBuySellInfo";
    info.texts.erase(info.texts.begin());  // no name, no code
    const auto unnamed = e2e::JudgeTruth("买卖信息", 33365, info, m_tree, m_market);
    EXPECT_EQ(unnamed.state, swap ? E_Truth::Differs : E_Truth::Agrees) << unnamed.detail;
    EXPECT_NE(unnamed.detail.find(share->code + " (the share whose book it shows: it names none)"), std::string::npos)
        << unnamed.detail;
  }
}

// 买卖信息's ten levels a side as the terminal draws them ("12000( 7)": a level's volume and orders). The
// orders come with the whole quote alone: those of an earlier step than the prices agree, one drawn
// wrong or of a later step does not.
TEST_F(TourTruthTest, TheTenLevelsOrdersAgreeAsOfTheWholeQuoteAndOneDrawnWrongIsNamed) {
  const peers::SimMerch* share = m_market.Market().Find(2002, "00001");
  ASSERT_NE(share, nullptr);
  m_market.StepTo(m_market.Market().Now() + 9);  // a later step kept too
  struct T_Case {
    const char* name;
    int ordersStepsBack;  // the whole quote the orders are of, steps before the prices (negative: after)
    int wrongLevel;       // a bid level whose orders are drawn one more (0 none)
    E_Truth expected;
  };
  const T_Case cases[] = {
      {"orders of the prices' step", 0, 0, E_Truth::Agrees},
      {"orders of a whole quote ten steps before", 10, 0, E_Truth::Agrees},
      {"one of them drawn wrong", 10, 3, E_Truth::Differs},
      {"orders of a later step", -2, 0, E_Truth::Differs},
  };
  peers::SimQuote prices;
  ASSERT_TRUE(m_market.BookAt(share->index, m_at, &prices));
  for (const T_Case& c : cases) {
    peers::SimQuote counted;
    ASSERT_TRUE(m_market.BookAt(share->index, m_at - 3 * c.ordersStepsBack, &counted)) << c.name;
    int differ = 0;
    for (int k = 0; k < 10; ++k) differ += counted.bid[k].count != prices.bid[k].count;
    if (c.ordersStepsBack != 0) ASSERT_GT(differ, 0) << c.name << ": the two steps' orders are alike";
    WindowTree::T_View v{33365, "CIoViewHKBuySellInfo", true, true, e2e::T_Box{0, 0, 1000, 600}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 80, y + 16}, 16, t}); };
    text(100, 10, "买盘十档");
    text(600, 10, "卖盘十档");
    for (int side = 0; side < 2; ++side)
      for (int k = 0; k < 10; ++k) {
        const peers::SimLevel& l = side ? prices.ask[k] : prices.bid[k];
        int orders = side ? counted.ask[k].count : counted.bid[k].count;
        if (side == 0 && k + 1 == c.wrongLevel) ++orders;
        const int x = 20 + 500 * side, y = 40 + 20 * k;
        text(x, y, std::to_string(k + 1));
        text(x + 60, y, Fixed(l.price, 3));
        text(x + 200, y, Fixed(l.volume, 0) + "(" + (orders < 10 ? " " : "") + std::to_string(orders) + ")");
      }
    const auto verdict = e2e::JudgeTruth("买卖信息", 33365, v, m_tree, m_market);
    EXPECT_EQ(verdict.state, c.expected) << c.name << ": " << verdict.detail;
    if (c.wrongLevel)
      EXPECT_NE(verdict.detail.find("买" + std::to_string(c.wrongLevel) + " orders shown"), std::string::npos)
          << c.name << ": " << verdict.detail;
  }
}

// The price table (F2) as the terminal draws it: groups of 价格 成交量 比例 竞买率% side by side, the
// day's prices highest first down each group; a price left out between two groups is seen.
TEST_F(TourTruthTest, APriceTableAgreesAndAPriceLeftOutOrAVolumeDrawnWrongIsNamed) {
  const auto table = truth::PriceTable(m_market.Market(), m_merch->index, m_at);
  ASSERT_GE(table.size(), 6u);
  const size_t perGroup = table.size() / 2;
  auto view = [&](size_t skipped, double wrongVolume) {
    WindowTree::T_View v{33373, "CIoViewFenJiaBiao", true, true, e2e::T_Box{0, 0, 1200, 900}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 50, y + 16}, 16, t}); };
    text(500, 0, "[" + m_merch->code + "] " + m_merch->shortName + "  量价图");
    for (int g = 0; g < 2; ++g) {
      const int x = 10 + 500 * g;
      text(x, 25, "价格"), text(x + 100, 25, "成交量"), text(x + 160, 25, "比例"), text(x + 300, 25, "竞买率%");
    }
    size_t shown = 0;
    for (size_t i = 0; i < table.size(); ++i) {
      if (i == skipped) continue;
      const int g = shown < perGroup ? 0 : 1, y = 50 + 27 * int(g ? shown - perGroup : shown), x = 10 + 500 * g;
      const truth::PriceRow& r = table[i];
      text(x, y, Fixed(r.price, 2));
      text(x + 100, y, Fixed(r.volume + (i == 1 ? wrongVolume : 0), 0));
      text(x + 300, y, Fixed(r.atAsk / r.volume * 100, 2));
      ++shown;
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("F2 分价表", 33373, view(table.size(), 0), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  // the first group's last price left out: the second group's rows are one price off
  const auto skipped = e2e::JudgeTruth("F2 分价表", 33373, view(perGroup - 1, 0), m_tree, m_market);
  EXPECT_EQ(skipped.state, E_Truth::Differs) << skipped.detail;
  EXPECT_NE(skipped.detail.find("row " + std::to_string(perGroup) + " " + Fixed(table[perGroup].price, 2) + " 价格"),
            std::string::npos)
      << skipped.detail;
  const auto wrong = e2e::JudgeTruth("F2 分价表", 33373, view(table.size(), 300), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("row 2 " + Fixed(table[1].price, 2) + " 成交量 shown"), std::string::npos) << wrong.detail;
}

// 即时监察 as the terminal draws it: a row a caught trade (minute, code, price, change, 涨幅, side,
// volume); a row whose side is drawn wrong is no trade of the market's.
TEST_F(TourTruthTest, AMonitorsRowsAreTradesAndASideDrawnWrongIsNamed) {
  const auto trades = truth::Trades(m_market.Market(), m_merch->index, m_at);
  ASSERT_GE(trades.size(), 3u);
  const double prev = truth::PanelOf(m_market.Market(), m_merch->index, m_at).prevClose;
  // the row drawn on the wrong side: one whose minute holds no trade of its price and volume on the
  // other side (such a twin would be the trade shown)
  size_t flipped = 3;
  for (size_t i = 0; i < 3 && flipped == 3; ++i) {
    const truth::TradeRow& t = trades[trades.size() - 1 - i];
    bool twin = false;
    for (const truth::TradeRow& o : trades)
      twin = twin || (o.time / 60 == t.time / 60 && o.price == t.price && o.volume == t.volume && (o.side < 0) != (t.side < 0));
    if (!twin) flipped = i;
  }
  ASSERT_LT(flipped, 3u);
  auto view = [&](bool wrongSide) {
    WindowTree::T_View v{33422, "CIoViewMainMonitoring", true, true, e2e::T_Box{0, 0, 900, 600}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 40, y + 15}, 15, t}); };
    const char* heads[] = {"时间", "代码", "商品", "最新价格", "涨跌", "涨幅", "方向", "成交量"};
    for (int c = 0; c < 8; ++c) text(20 + 90 * c, 10, heads[c]);
    for (size_t i = 0; i < 3; ++i) {
      const truth::TradeRow& t = trades[trades.size() - 1 - i];
      const int y = 35 + 25 * int(i);
      const bool bid = t.side < 0;
      text(20, y, truth::TimeText(t.time).substr(11)), text(110, y, m_merch->code), text(200, y, m_merch->shortName);
      text(290, y, Fixed(t.price, 3)), text(380, y, Fixed(t.price - prev, 2));
      text(470, y, Fixed((t.price - prev) / prev * 100, 2)), text(560, y, (bid != (wrongSide && i == flipped)) ? "B" : "A");
      text(650, y, Fixed(t.volume, 2));
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("即时监察", 33422, view(false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto wrong = e2e::JudgeTruth("即时监察", 33422, view(true), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find(" trade shown"), std::string::npos) << wrong.detail;
}

// The options chain as the terminal draws it: a strike's call left of 行使价 and its put right of it;
// a put drawn too dear for the pair's American bounds is named, as a price drawn wrong is.
TEST_F(TourTruthTest, AnOptionsRowAgreesAndAPairOutOfItsBoundsIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch *call = nullptr, *put = nullptr;
  peers::SimQuote c, p;
  ASSERT_NO_FATAL_FAILURE(FirstCallAndPut(&call, &put, &c, &p));
  const truth::OptionFigures f = truth::OptionOf(mk, call->index, truth::kMarketRate, m_at);
  ASSERT_GT(f.spot, 0);
  auto view = [&](double putLast) {
    WindowTree::T_View v{33382, "CIoViewOptionsReport", true, true, e2e::T_Box{0, 0, 1200, 600}, {}, {}};
    auto text = [&](int x, const std::string& t, int y) { v.texts.push_back({e2e::T_Box{x, y, x + 80, y + 16}, 16, t}); };
    text(100, "涨跌", 20), text(200, "成交(量)", 20), text(400, "行使价", 20), text(600, "成交(量)", 20);
    text(100, Fixed(c.last - c.prevClose, 2), 50), text(200, Fixed(c.last, 2), 50), text(400, Fixed(call->strike, 1), 50);
    text(600, Fixed(putLast, 2), 50);
    return v;
  };
  const auto right = e2e::JudgeTruth("期权", 33382, view(p.last), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  // a put dearer than the call less the pair's lower bound allows
  const double dear = c.last - f.parityLow + 50;
  const auto bounds = e2e::JudgeTruth("期权", 33382, view(dear), m_tree, m_market);
  EXPECT_EQ(bounds.state, E_Truth::Differs) << bounds.detail;
  EXPECT_NE(bounds.detail.find("parity order"), std::string::npos) << bounds.detail;
  EXPECT_NE(bounds.detail.find("put 成交 shown " + Fixed(dear, 2)), std::string::npos) << bounds.detail;
  // caught half-painted, the strikes drawn and no cell beside them: not painted yet, worth another
  // look, not every strike "no option of that strike"
  WindowTree::T_View bare{33382, "CIoViewOptionsReport", true, true, e2e::T_Box{0, 0, 1200, 600}, {}, {}};
  for (const auto& [x, t, y] : {std::tuple{100, "涨跌", 20}, {200, "成交(量)", 20}, {400, "行使价", 20}, {600, "成交(量)", 20}})
    bare.texts.push_back({e2e::T_Box{x, y, x + 80, y + 16}, 16, t});
  for (int r = 0; r < 3; ++r)
    bare.texts.push_back({e2e::T_Box{400, 50 + 30 * r, 480, 66 + 30 * r}, 16, Fixed(call->strike + r, 1)});
  const auto unpainted = e2e::JudgeTruth("期权", 33382, bare, m_tree, m_market);
  EXPECT_EQ(unpainted.state, E_Truth::NotJudged) << unpainted.detail;
  EXPECT_TRUE(unpainted.bUnsettled) << unpainted.detail;
  EXPECT_EQ(unpainted.detail.rfind("chain not painted", 0), 0u) << unpainted.detail;
  // a painted row of a strike the market has no option of is still named
  WindowTree::T_View stray = view(p.last);
  for (auto& t : stray.texts)
    if (t.text == Fixed(call->strike, 1)) t.text = Fixed(call->strike + 0.3, 1);
  const auto none = e2e::JudgeTruth("期权", 33382, stray, m_tree, m_market);
  EXPECT_EQ(none.state, E_Truth::Differs) << none.detail;
  EXPECT_NE(none.detail.find("no option of that strike"), std::string::npos) << none.detail;
}

// Before the options' open the chain shows the previous closes, priced on the day before's expiry:
// their pair is not held to today's bounds (yesterday's pair of the first strike lies beyond them).
TEST(TourTruthBeforeTheOpen, AnOptionsRowOfThePreviousClosesAgrees) {
  e2e::TourMarket market(peers::QuoteMarket::kToday, 9 * 3600);
  market.StepTo(market.Market().Now() + 60);
  const uint32_t at = market.Market().Now() - 2;
  WindowTree tree;
  tree.clock = "09:00:58";
  const peers::QuoteMarket& mk = market.Market();
  const peers::SimMerch *call = nullptr, *put = nullptr;
  for (const peers::SimMerch& m : mk.Merchs())
    if (!call && m.kind == peers::SimKind::Option && m.optionKind == "6") call = &m;
  ASSERT_NE(call, nullptr);
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind == peers::SimKind::Option && m.optionKind == "7" && m.expiry == call->expiry && m.strike == call->strike &&
        m.market == call->market)
      put = &m;
  ASSERT_NE(put, nullptr);
  const truth::Panel c = truth::PanelOf(mk, call->index, at), p = truth::PanelOf(mk, put->index, at);
  const truth::OptionFigures f = truth::OptionOf(mk, call->index, truth::kMarketRate, at);
  ASSERT_GT(f.spot, 0);
  ASSERT_GT(c.prevClose - p.prevClose, f.parityHigh + 0.01 + 1e-4 * f.spot) << "the previous closes keep today's bounds";
  WindowTree::T_View v{33382, "CIoViewOptionsReport", true, true, e2e::T_Box{0, 0, 1200, 600}, {}, {}};
  auto text = [&](int x, const std::string& t, int y) { v.texts.push_back({e2e::T_Box{x, y, x + 80, y + 16}, 16, t}); };
  text(100, "涨跌", 20), text(200, "成交(量)", 20), text(400, "行使价", 20), text(600, "成交(量)", 20);
  text(100, "0.00", 50), text(200, Fixed(c.prevClose, 2) + " (0)", 50), text(400, Fixed(call->strike, 1), 50);
  text(600, Fixed(p.prevClose, 2) + " (0)", 50);
  const auto shown = e2e::JudgeTruth("期权", 33382, v, tree, market);
  EXPECT_EQ(shown.state, E_Truth::Agrees) << shown.detail;
}

// A strike's whole row as the chain draws it, the call's cells left of 行使价 and the put's mirrored
// right of it: as the market has them they agree, and each cell drawn wrong is named by its side and
// figure.
TEST_F(TourTruthTest, EveryCellOfAnOptionsRowIsJudgedAndOneDrawnWrongIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch *call = nullptr, *put = nullptr;
  peers::SimQuote c, p;
  ASSERT_NO_FATAL_FAILURE(FirstCallAndPut(&call, &put, &c, &p));
  ASSERT_GT(c.open, 0);
  ASSERT_GT(p.open, 0);
  const double callClose = truth::PanelOf(mk, call->index, m_at).prevClose;
  const double putClose = truth::PanelOf(mk, put->index, m_at).prevClose;
  // the headers and the cells under them, the call's columns then the put's
  struct T_Cell {
    int x;
    std::string header, text;
  };
  const std::vector<T_Cell> row = {
      {100, "未平仓", Fixed(std::round(c.hold), 0)},
      {200, "昨收/开市", Fixed(callClose, 2) + "/" + Fixed(c.open, 2)},
      {300, "最高/最低", Fixed(c.high, 2) + " /" + Fixed(c.low, 2)},
      {400, "成交(量)", Fixed(c.last, 2)},
      {500, "行使价", Fixed(call->strike, 1)},
      {600, "成交(量)", Fixed(p.last, 2)},
      {700, "最高/最低", Fixed(p.high, 2) + " /" + Fixed(p.low, 2)},
      {800, "昨收/开市", Fixed(putClose, 2) + "/" + Fixed(p.open, 2)},
      {900, "未平仓", Fixed(std::round(p.hold), 0)}};
  auto view = [&](size_t wrong, const std::string& text) {
    WindowTree::T_View v{33382, "CIoViewOptionsReport", true, true, e2e::T_Box{0, 0, 1200, 600}, {}, {}};
    for (size_t k = 0; k < row.size(); ++k) {
      const T_Cell& cell = row[k];
      v.texts.push_back({e2e::T_Box{cell.x, 20, cell.x + 80, 36}, 16, cell.header});
      v.texts.push_back({e2e::T_Box{cell.x, 50, cell.x + 80, 66}, 16, k == wrong ? text : cell.text});
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("期权", 33382, view(row.size(), ""), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  struct T_Fault {
    size_t cell;
    std::string text, named;
  };
  const T_Fault faults[] = {
      {0, Fixed(std::round(c.hold) + 120, 0), "call 未平仓 shown " + Fixed(std::round(c.hold) + 120, 0)},
      {1, Fixed(callClose + 1, 2) + "/" + Fixed(c.open, 2), "call 昨收 shown " + Fixed(callClose + 1, 2)},
      {8, Fixed(std::round(p.hold) * 2 + 7, 0), "put 未平仓 shown " + Fixed(std::round(p.hold) * 2 + 7, 0)},
      {7, Fixed(putClose, 2) + "/" + Fixed(p.open + 0.5, 2), "put 开市 shown " + Fixed(p.open + 0.5, 2)},
      {6, Fixed(p.high, 2) + " /" + Fixed(p.low - 0.3, 2), "put 最低 shown " + Fixed(p.low - 0.3, 2)}};
  for (const T_Fault& f : faults) {
    SCOPED_TRACE(f.named);
    const auto wrong = e2e::JudgeTruth("期权", 33382, view(f.cell, f.text), m_tree, m_market);
    EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
    EXPECT_NE(wrong.detail.find(f.named), std::string::npos) << wrong.detail;
  }
}

// 分时查价 as the tool bar's window draws it: the newest page of the trades it holds, and each side's
// average price and volume over all it holds (a run of the day's trades up to the newest, begun before
// the page's first row); an average volume drawn wrong is named.
TEST_F(TourTruthTest, APriceChecksAveragesAreThoseOfAllTheTradesItHolds) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* share = nullptr;
  std::vector<peers::SimTick> held;
  for (const peers::SimMerch* m : mk.MerchsOf(2002)) {
    held.clear();
    for (const peers::SimTick& t : mk.Ticks(m->index))
      if (truth::TradedBy(mk, t.time, m_at)) held.push_back(t);
    if (held.size() >= 60) {
      share = m;
      break;
    }
  }
  ASSERT_NE(share, nullptr);
  // it holds the last 50 trades and shows the last 14, whose first minute traded before them
  held.erase(held.begin(), held.end() - 50);
  const size_t firstRow = held.size() - 14;
  ASSERT_EQ(held[firstRow - 1].time / 60, held[firstRow].time / 60) << "the page starts a minute";
  double sums[2][2] = {{0, 0}, {0, 0}};
  for (const peers::SimTick& t : held)
    if (t.direction == 2 || t.direction == 1) {
      sums[t.direction == 2 ? 0 : 1][0] += t.volume;
      sums[t.direction == 2 ? 0 : 1][1] += t.amount;
    }
  const unsigned long window = 91;
  auto tree = [&](double wrongAskVolume) {
    WindowTree t = m_tree;
    auto put = [&](int x, int y, const std::string& text) {
      t.drawn.push_back({window, WindowTree::T_Text{e2e::T_Box{x, y, x + 50, y + 16}, 16, text}});
    };
    put(10, 0, "分时查价(" + share->code + "   " + share->shortName + ")");
    put(20, 20, "类型"), put(80, 20, "(时间)"), put(140, 20, "价格"), put(200, 20, "单量");
    for (size_t k = firstRow; k < held.size(); ++k) {
      const peers::SimTick& tick = held[k];
      const int y = 45 + 20 * int(k - firstRow);
      if (tick.direction) put(20, y, tick.direction == 2 ? "A" : "B");  // an unchanged trade has no type
      char minute[8];
      std::snprintf(minute, sizeof minute, "%02u:%02u", tick.time % 86400 / 3600, tick.time % 3600 / 60);
      put(80, y, minute), put(140, y, Fixed(tick.price, 3));
      put(200, y, Fixed(tick.volume, 0));
    }
    put(10, 400, "AVWAP: " + Fixed(sums[0][1] / sums[0][0], 3) + " AVOL: " + Fixed(sums[0][0] + wrongAskVolume, 0));
    put(300, 400, "BVWAP: " + Fixed(sums[1][1] / sums[1][0], 3) + " BVOL: " + Fixed(sums[1][0], 0));
    return t;
  };
  ASSERT_GT(sums[0][0], 0);
  ASSERT_GT(sums[1][0], 0);
  const auto right = e2e::JudgeWindowTruth("分笔明细", window, tree(0), m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto wrong = e2e::JudgeWindowTruth("分笔明细", window, tree(100), m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("AVOL shown " + Fixed(sums[0][0] + 100, 0)), std::string::npos) << wrong.detail;
}

// 主力监控 as the terminal draws it: a row a large trade (minute, name, side, "price/volume"); a
// Hong Kong share's volume drawn in hundreds of shares is named.
TEST_F(TourTruthTest, AMainMonitorsRowsAreLargeTradesAndAVolumeInHundredsIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* share = nullptr;
  truth::TradeRow large;
  for (const peers::SimMerch* m : mk.MerchsOf(2002))
    for (const truth::TradeRow& t : truth::Trades(mk, m->index, m_at))
      if (!share && t.price * t.volume >= peers::QuoteMarket::kLargeOrder && t.volume >= 1000) share = m, large = t;
  ASSERT_NE(share, nullptr);
  auto view = [&](double unit) {
    WindowTree::T_View v{33370, "CIoViewMainTimeSale", true, true, e2e::T_Box{0, 0, 600, 400}, {}, {}};
    auto text = [&](int x, const std::string& t) { v.texts.push_back({e2e::T_Box{x, 40, x + 60, 56}, 16, t}); };
    text(10, truth::TimeText(large.time).substr(11)), text(80, share->name), text(220, large.side < 0 ? "B" : "A");
    text(300, Fixed(large.price, 2) + "/" + Fixed(large.volume / unit, 0));
    return v;
  };
  const auto right = e2e::JudgeTruth("主力监控", 33370, view(1), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto hundreds = e2e::JudgeTruth("主力监控", 33370, view(100), m_tree, m_market);
  EXPECT_EQ(hundreds.state, E_Truth::Differs) << hundreds.detail;
  EXPECT_NE(hundreds.detail.find("volume shown " + Fixed(large.volume / 100, 0) + " truth " + Fixed(large.volume, 0)),
            std::string::npos)
      << hundreds.detail;
}

// 短线监控 as the terminal draws it: a row an event (minute, code, name, signal, value, content) of the
// day's trades; a value drawn wrong and rows out of their minutes' order are named.
TEST_F(TourTruthTest, AShortTermMonitorsRowsAreEventsOfTheTradesAndAWrongValueOrOrderIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* share = nullptr;
  std::vector<truth::ShortTermEvent> events;
  for (const peers::SimMerch* m : mk.MerchsOf(2002))
    if (!share && (events = truth::ShortTermEventsOf(mk, m->index, m_at)).size() >= 2 &&
        events.front().time / 60 != events.back().time / 60)
      share = m;
  ASSERT_NE(share, nullptr);
  const truth::ShortTermEvent first = events.front(), last = events.back();
  auto view = [&](const std::vector<truth::ShortTermEvent>& rows, double extra) {
    WindowTree::T_View v{33401, "CIoViewDuanXianJianKong", true, true, e2e::T_Box{0, 0, 600, 400}, {}, {}};
    int y = 40;
    for (const truth::ShortTermEvent& e : rows) {
      auto text = [&](int x, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
      const bool big = e.kind == 1;
      text(10, truth::TimeText(e.time).substr(11, 5)), text(80, share->code), text(160, share->name);
      text(260, big ? (e.sold ? "大单卖出" : "大单买入") : (e.sold ? "急速跳水" : "急速拉升"));
      text(360, big ? Fixed(e.volume + extra, 0) + "股" : Fixed(e.change + extra, 0) + "%");
      text(460, big ? "股数" : "涨幅");
      y += 20;
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("短线监控", 33401, view({first, last}, 0), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto wrong = e2e::JudgeTruth("短线监控", 33401, view({first, last}, 100), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("shown " + Fixed(first.kind == 1 ? first.volume + 100 : first.change + 100, 0)),
            std::string::npos)
      << wrong.detail;
  const auto swapped = e2e::JudgeTruth("短线监控", 33401, view({last, first}, 0), m_tree, m_market);
  EXPECT_EQ(swapped.state, E_Truth::Differs) << swapped.detail;
  EXPECT_NE(swapped.detail.find("order"), std::string::npos) << swapped.detail;
}

// 大单排行 as the terminal draws it: boxes side by side, a title, a header line and the first rows of
// the market by the box's figure; a figure drawn wrong and a merch left out of its box are named.
TEST_F(TourTruthTest, ABigOrderRankingAgreesAndAFigureDrawnWrongOrAMerchLeftOutIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  struct T_Ranked {
    const peers::SimMerch* merch;
    truth::OrderFlow flow;
  };
  std::vector<T_Ranked> all;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind != peers::SimKind::Index) all.push_back({&m, truth::OrderFlowOf(mk, m.index, m_at)});
  auto byTrades = all, byBought = all;
  std::stable_sort(byTrades.begin(), byTrades.end(), [](auto& a, auto& b) { return a.flow.trades > b.flow.trades; });
  std::stable_sort(byBought.begin(), byBought.end(),
                   [](auto& a, auto& b) { return a.flow.buyAmount[0] > b.flow.buyAmount[0]; });
  ASSERT_GE(byBought[4].flow.buyAmount[0], 1e4);
  ASSERT_GT(byBought[1].flow.buyAmount[0], byBought[4].flow.buyAmount[0]);
  auto name = [](const peers::SimMerch* m) { return m->shortName.empty() ? m->name : m->shortName; };
  // the rows each box shows (places in its ranking) and a figure added to the first box's first row
  auto view = [&](std::vector<size_t> boughtRows, double wrong) {
    WindowTree::T_View v{33386, "CIoViewTimeSaleRank", true, true, e2e::T_Box{0, 0, 800, 300}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 70, y + 16}, 16, t}); };
    text(165, 10, "成交笔数10强"), text(565, 10, "超大单买入金额10强");
    for (int left : {0, 400}) text(left + 10, 40, "代码"), text(left + 100, 40, "名称");
    text(300, 40, "成交笔数(笔)"), text(700, 40, "买入金额(万元)");
    for (size_t r = 0; r < 4; ++r) {
      const int y = 60 + 20 * int(r);
      const T_Ranked& t = byTrades[r];
      text(10, y, t.merch->code), text(100, y, name(t.merch)), text(300, y, std::to_string(t.flow.trades + (r ? 0 : wrong)));
      const T_Ranked& b = byBought[boughtRows[r]];
      text(410, y, b.merch->code), text(500, y, name(b.merch)), text(700, y, Fixed(b.flow.buyAmount[0] / 1e4, 2));
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("资金排名: 大单排行", 33386, view({0, 1, 2, 3}, 0), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto wrong = e2e::JudgeTruth("资金排名: 大单排行", 33386, view({0, 1, 2, 3}, 40), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("成交笔数10强 " + byTrades[0].merch->code + " shown " +
                              std::to_string(byTrades[0].flow.trades + 40)),
            std::string::npos)
      << wrong.detail;
  // the second of the ranking left out: the box's rows are not the market's first
  const auto leftOut = e2e::JudgeTruth("资金排名: 大单排行", 33386, view({0, 2, 3, 4}, 0), m_tree, m_market);
  EXPECT_EQ(leftOut.state, E_Truth::Differs) << leftOut.detail;
  EXPECT_NE(leftOut.detail.find("超大单买入金额10强 " + byBought[1].merch->code), std::string::npos) << leftOut.detail;
  EXPECT_NE(leftOut.detail.find("left out"), std::string::npos) << leftOut.detail;
}

// 大单统计 as the terminal draws it: captions over three lines, the sorted one marked ↓, the rows the
// first of its block by it; large buys drawn with the extra-large ones in them, and rows out of the
// marked order, are named.
TEST_F(TourTruthTest, ABigOrderReportAgreesAndClassesMixedOrRowsOutOfOrderAreNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  std::vector<std::pair<const peers::SimMerch*, truth::OrderFlow>> rows;
  // the view's block: the first of the big-order collection the servers send
  const peers::QuoteServer server;
  for (const peers::QuoteServer::LogicBlockEntry& b : server.LogicBlocks())
    if (b.id / 100 == 76 && rows.empty())
      for (const peers::SimMerch* member : b.members)
        if (const peers::SimMerch* m = mk.Find(member->market, member->code))
          rows.emplace_back(m, truth::OrderFlowOf(mk, m->index, m_at));
  auto net = [](const truth::OrderFlow& f) { return f.buyAmount[0] - f.sellAmount[0]; };
  std::stable_sort(rows.begin(), rows.end(), [&](auto& a, auto& b) { return net(a.second) > net(b.second); });
  ASSERT_GE(rows.size(), 4u);
  ASSERT_GT(net(rows[0].second), net(rows[3].second) + 1e4);
  ASSERT_GE(rows[0].second.buyVolume[0], 100);
  auto view = [&](std::vector<size_t> order, bool mixed) {
    WindowTree::T_View v{33395, "CIoViewTimeSaleStatistic", true, true, e2e::T_Box{0, 0, 800, 300}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
    text(10, 10, "代码"), text(100, 10, "名称"), text(200, 10, "最新"), text(300, 10, "超大单"), text(400, 10, "大单");
    text(500, 10, "每笔股数"), text(200, 26, "(元)"), text(290, 26, "↓"), text(300, 26, "净额"), text(400, 26, "买入量");
    text(500, 26, "(股)"), text(300, 42, "(万元)"), text(400, 42, "(万股)");
    for (size_t r = 0; r < order.size(); ++r) {
      const auto& [m, f] = rows[order[r]];
      const int y = 70 + 20 * int(r);
      const double bought = f.buyVolume[1] + (mixed && r == 0 ? f.buyVolume[0] : 0);
      text(10, y, m->code), text(100, y, m->shortName.empty() ? m->name : m->shortName);
      text(200, y, Fixed(truth::PanelOf(mk, m->index, m_at).last, 2)), text(300, y, Fixed(net(f) / 1e4, 2));
      text(400, y, bought ? Fixed(bought / 1e4, 2) : "-"), text(500, y, Fixed(f.SharesPerTrade(), 0));
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("资金排名: 大单统计", 33395, view({0, 1, 2, 3}, false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("order by 超大单净额(万元)"), std::string::npos) << right.detail;
  const auto mixed = e2e::JudgeTruth("资金排名: 大单统计", 33395, view({0, 1, 2, 3}, true), m_tree, m_market);
  EXPECT_EQ(mixed.state, E_Truth::Differs) << mixed.detail;
  EXPECT_NE(mixed.detail.find(rows[0].first->code + " 大单买入量(万股) shown"), std::string::npos) << mixed.detail;
  const auto unsorted = e2e::JudgeTruth("资金排名: 大单统计", 33395, view({3, 1, 2, 0}, false), m_tree, m_market);
  EXPECT_EQ(unsorted.state, E_Truth::Differs) << unsorted.detail;
  EXPECT_NE(unsorted.detail.find("out of order"), std::string::npos) << unsorted.detail;
}

// 资金流向 as the terminal draws it: the pie's buys over sells, each class's bars and net amounts;
// a class's buys and sells swapped, and a net amount drawn in yuan under a 万元 title, are named.
TEST_F(TourTruthTest, ACapitalFlowAgreesAndSidesSwappedOrANetInYuanAreNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const truth::OrderFlow f = truth::OrderFlowOf(mk, m_merch->index, m_at);
  double buy = 0, sell = 0, most = 1, netMost = 0;
  for (int c = 0; c < 4; ++c) {
    buy += f.buyVolume[c], sell += f.sellVolume[c], most = std::max({most, f.buyVolume[c], f.sellVolume[c]});
    netMost = std::max(netMost, std::fabs(f.buyAmount[c] - f.sellAmount[c]));
  }
  // the classes a share of the market trades in, each side apart by more than a shown unit
  const double unit = most >= 1e4 ? 1e4 : 1, netUnit = netMost >= 1e4 ? 1e4 : 1;
  int cls = -1;
  for (int c = 0; c < 4 && cls < 0; ++c)
    if (std::fabs(f.buyVolume[c] - f.sellVolume[c]) >= 2 * unit) cls = c;
  ASSERT_GE(cls, 0);
  ASSERT_GE(netMost, 2e4);  // in 万元
  auto view = [&](bool swapped, bool netInYuan) {
    WindowTree::T_View v{33407, "CIoViewCapitalFlow", true, true, e2e::T_Box{0, 0, 300, 800}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 40, y + 14}, 14, t}); };
    text(2, 5, "资金流向"), text(100, 5, m_merch->shortName.empty() ? m_merch->name : m_merch->shortName);
    const double pieUnit = sell >= 1e4 ? 1e4 : 1;
    text(70, 40, std::string("一日买卖对比(") + (pieUnit > 1 ? "万" : "") + "股)");
    text(140, 120, Fixed(buy / pieUnit, 0) + "(" + Fixed(buy * 100 / (buy + sell), 0) + "%)");
    text(140, 140, Fixed(sell / pieUnit, 0) + "(" + Fixed(sell * 100 / (buy + sell), 0) + "%)");
    text(70, 230, std::string("一日成交明细(") + (unit > 1 ? "万" : "") + "股)");
    const char* labels[4][2] = {{"超大单", "(机构)"}, {"大单", "(大户)"}, {"中单", "(中户)"}, {"小单", "(小户)"}};
    for (int c = 0; c < 4; ++c) {
      const bool swap = swapped && c == cls;
      text(2, 260 + 66 * c, labels[c][0]), text(100, 260 + 66 * c, Fixed((swap ? f.sellVolume : f.buyVolume)[c] / unit, 0));
      text(2, 282 + 66 * c, labels[c][1]), text(100, 282 + 66 * c, Fixed((swap ? f.buyVolume : f.sellVolume)[c] / unit, 0));
    }
    text(70, 540, std::string("一日买卖净额(") + (netUnit > 1 ? "万" : "") + "元)");
    for (int c = 0; c < 4; ++c) {
      const double net = std::fabs(f.buyAmount[c] - f.sellAmount[c]) / (netInYuan ? 1 : netUnit);
      text(30 + 60 * c, 700, Fixed(net, 0)), text(30 + 60 * c, 780, labels[c][0]);
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("资金流向", 33407, view(false, false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto swapped = e2e::JudgeTruth("资金流向", 33407, view(true, false), m_tree, m_market);
  EXPECT_EQ(swapped.state, E_Truth::Differs) << swapped.detail;
  EXPECT_NE(swapped.detail.find(std::string(cls == 0 ? "超大单" : cls == 1 ? "大单" : cls == 2 ? "中单" : "小单") +
                                " 买入 shown " + Fixed(f.sellVolume[cls] / unit, 0)),
            std::string::npos)
      << swapped.detail;
  const auto yuan = e2e::JudgeTruth("资金流向", 33407, view(false, true), m_tree, m_market);
  EXPECT_EQ(yuan.state, E_Truth::Differs) << yuan.detail;
  EXPECT_NE(yuan.detail.find("净额 shown"), std::string::npos) << yuan.detail;
}

// 闪电图's title as the terminal draws it: "name code:price", 均线 and the VOLFS lines at the newest
// trade; an average line weighed by the volumes (the trend's) is named.
TEST_F(TourTruthTest, ATickChartsTitleAgreesAndAVolumeWeighedAverageIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  // a share whose two averages part at the shown decimals
  const peers::SimMerch* share = nullptr;
  truth::TickChart c;
  double weighed = 0;
  for (const peers::SimMerch* m : mk.MerchsOf(1)) {
    c = truth::TickChartOf(mk, m->index, m_at);
    weighed = truth::PanelOf(mk, m->index, m_at).average;
    if (c.trades >= 10 && !truth::Agrees(weighed, c.mean, 2)) {
      share = m;
      break;
    }
  }
  ASSERT_NE(share, nullptr);
  auto view = [&](double average) {
    WindowTree::T_View v{33353, "CIoViewTick", true, true, e2e::T_Box{0, 0, 800, 600}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 90, y + 14}, 14, t}); };
    text(2, 2, share->shortName + " " + share->code + ":" + Fixed(c.last, 2)), text(120, 2, "均线:" + Fixed(average, 2));
    text(2, 400, "VOLFS(5,10)"), text(100, 400, "VOLUME:" + Fixed(c.volume, 0));
    text(200, 400, "MAVOL1:" + Fixed(c.volume5, 0)), text(300, 400, "MAVOL2:" + Fixed(c.volume10, 0));
    return v;
  };
  const auto right = e2e::JudgeTruth("闪电图", 33353, view(c.mean), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("5/5 figures agree"), std::string::npos) << right.detail;
  const auto wrong = e2e::JudgeTruth("闪电图", 33353, view(weighed), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find("均线 shown " + Fixed(weighed, 2)), std::string::npos) << wrong.detail;
}

// 指数走势 names its index in its title only ("东湾综指:3530.30"), the page's panel another merch.
TEST_F(TourTruthTest, AnIndexTrendIsJudgedAsTheIndexItsTitleNames) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* index = mk.Find(0, "000001");
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->kind, peers::SimKind::Index);
  const truth::Panel p = truth::PanelOf(mk, index->index, m_at);
  WindowTree tree = m_tree;
  tree.views.push_back(Panel(Fixed(truth::PanelOf(mk, m_merch->index, m_at).last, 2), 1));
  tree.views.back().front = true;
  auto view = [&](double last) {
    WindowTree::T_View v{33397, "CIoViewExpTrend", true, true, e2e::T_Box{0, 0, 800, 600}, {}, {}};
    v.texts.push_back({e2e::T_Box{2, 2, 120, 16}, 14, index->name + ":" + Fixed(last, 2)});
    v.texts.push_back({e2e::T_Box{130, 2, 220, 16}, 14, "均线:" + Fixed(p.average, 2)});
    return v;
  };
  const auto right = e2e::JudgeTruth("指数走势", 33397, view(p.last), tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("000001"), std::string::npos) << right.detail;
  const auto wrong = e2e::JudgeTruth("指数走势", 33397, view(p.last + 3), tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find(index->name + " shown " + Fixed(p.last + 3, 2)), std::string::npos) << wrong.detail;
}

// The index trend's volume as the terminal draws it in the sub-region's title: its members' volume of
// the newest minute agrees; the same counted in hundreds (the index's own record a hundredth of its
// members' sum) is named.
TEST_F(TourTruthTest, AnIndexTrendsVolumeIsItsMembersAndOneInHundredsIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* index = mk.Find(0, "000001");
  ASSERT_NE(index, nullptr);
  const truth::Panel p = truth::PanelOf(mk, index->index, m_at);
  const std::vector<truth::Bar> members = truth::MembersMinutes(mk, index->index, m_at);
  ASSERT_FALSE(members.empty());
  const double volume = members.back().volume;
  ASSERT_GT(volume, 1000);
  WindowTree tree = m_tree;
  tree.views.push_back(Panel(Fixed(truth::PanelOf(mk, m_merch->index, m_at).last, 2), 1));
  tree.views.back().front = true;
  auto view = [&](double shown) {
    WindowTree::T_View v{33397, "CIoViewExpTrend", true, true, e2e::T_Box{0, 0, 800, 600}, {}, {}};
    v.texts.push_back({e2e::T_Box{2, 2, 120, 16}, 14, index->name + ":" + Fixed(p.last, 2)});
    v.texts.push_back({e2e::T_Box{2, 400, 80, 414}, 14, "VOLFS(5,10)"});
    v.texts.push_back({e2e::T_Box{90, 400, 200, 414}, 14, "VOLUME:" + Fixed(shown, 0)});
    return v;
  };
  const auto right = e2e::JudgeTruth("指数走势", 33397, view(volume), tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("2/2"), std::string::npos) << right.detail;
  const auto hundreds = e2e::JudgeTruth("指数走势", 33397, view(volume / 100), tree, m_market);
  EXPECT_EQ(hundreds.state, E_Truth::Differs) << hundreds.detail;
  EXPECT_NE(hundreds.detail.find("VOLUME shown " + Fixed(volume / 100, 0)), std::string::npos) << hundreds.detail;
}

// 多股同列 as the terminal draws it: cells side by side, each a trend titled by its merch's short
// name; a cell's price drawn wrong is named with its merch.
TEST_F(TourTruthTest, AMultiMerchTrendsCellsAgreeAndACellsPriceDrawnWrongIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* second = mk.Find(1, "600001");
  ASSERT_NE(second, nullptr);
  auto view = [&](double wrong) {
    WindowTree::T_View v{33398, "CIoViewMultiMerchTrend", true, true, e2e::T_Box{0, 0, 800, 400}, {}, {}};
    int x = 10;
    for (const peers::SimMerch* m : {m_merch, second}) {
      const truth::Panel p = truth::PanelOf(mk, m->index, m_at);
      const double last = p.last + (m == second ? wrong : 0);
      v.texts.push_back({e2e::T_Box{x, 2, x + 80, 16}, 14, m->shortName + ":" + Fixed(last, 2)});
      v.texts.push_back({e2e::T_Box{x + 90, 2, x + 170, 16}, 14, "均线:" + Fixed(p.average, 2)});
      x += 400;
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("多股同列", 33398, view(0), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("2/2 cells agree"), std::string::npos) << right.detail;
  const double last = truth::PanelOf(mk, second->index, m_at).last;
  const auto wrong = e2e::JudgeTruth("多股同列", 33398, view(0.23), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find(second->shortName + " shown " + Fixed(last + 0.23, 2)), std::string::npos) << wrong.detail;
}

// 多周期同列 as the terminal draws it: four K-lines of one merch titled by its short name and their
// periods, each with its price axis and the box at its newest bar's close; they agree, and a weekly
// cell whose box stands at last week's close (its newest bar not today's) is named.
TEST_F(TourTruthTest, AMultiPeriodKLinesCellsAgreeAndAWeekStoppedAtLastWeekIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const truth::Period periods[] = {truth::Period::Min5, truth::Period::Min30, truth::Period::Day, truth::Period::Week};
  auto view = [&](bool lastWeek) {
    WindowTree::T_View v{33402, "CIoViewMultiCycleKline", true, true, e2e::T_Box{0, 0, 1600, 860}, {}, {}};
    for (int k = 0; k < 4; ++k) {
      const int x = k % 2 * 800, y = k / 2 * 430;
      const std::vector<truth::Bar> bars = truth::Bars(mk, m_merch->index, periods[k], m_at);
      EXPECT_GE(bars.size(), 2u);
      if (bars.size() < 2) continue;
      const double close = lastWeek && periods[k] == truth::Period::Week ? bars[bars.size() - 2].close : bars.back().close;
      // the period buttons over the title, the title, the axis's round marks, the box, the dates under the plot
      v.texts.push_back({e2e::T_Box{x + 20, y + 5, x + 44, y + 19}, 13, "日线"});
      v.texts.push_back({e2e::T_Box{x + 5, y + 26, x + 80, y + 42}, 16,
                         m_merch->shortName + "  " + truth::PeriodName(periods[k]) + " "});
      for (int mark = 0; mark < 6; ++mark)
        v.texts.push_back({e2e::T_Box{x + 740, y + 60 + 50 * mark, x + 775, y + 76 + 50 * mark}, 16,
                           Fixed(std::floor(close) + 1.5 - 0.3 * mark, 2)});
      v.texts.push_back({e2e::T_Box{x + 698, y + 200, x + 730, y + 215}, 15, Fixed(close, 2)});
      v.texts.push_back({e2e::T_Box{x + 5, y + 400, x + 100, y + 416}, 16, "2026/12/24(四)"});
      v.texts.push_back({e2e::T_Box{x + 150, y + 400, x + 166, y + 416}, 16, "28"});
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("多周期同列", 33402, view(false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("4/4 cells agree"), std::string::npos) << right.detail;
  const std::vector<truth::Bar> weeks = truth::Bars(mk, m_merch->index, truth::Period::Week, m_at);
  ASSERT_NE(Fixed(weeks[weeks.size() - 2].close, 2), Fixed(weeks.back().close, 2));
  const auto stopped = e2e::JudgeTruth("多周期同列", 33402, view(true), m_tree, m_market);
  EXPECT_EQ(stopped.state, E_Truth::Differs) << stopped.detail;
  EXPECT_NE(stopped.detail.find("周线 最新价 shown " + Fixed(weeks[weeks.size() - 2].close, 2)), std::string::npos)
      << stopped.detail;
  EXPECT_NE(stopped.detail.find("3/4 cells agree"), std::string::npos) << stopped.detail;
  // a cell's title not drawn yet, of the four K-lines the tree shows in it: another look
  WindowTree four = m_tree;
  for (int k = 0; k < 4; ++k)
    four.views.push_back(WindowTree::T_View{33352, "CIoViewKLine", false, true,
                                            e2e::T_Box{k % 2 * 800 + 1, k / 2 * 430 + 1, k % 2 * 800 + 799, k / 2 * 430 + 429},
                                            {}, {}});
  EXPECT_FALSE(e2e::JudgeTruth("多周期同列", 33402, view(false), four, m_market).bUnsettled);
  WindowTree::T_View three = view(false);
  std::erase_if(three.texts, [](const WindowTree::T_Text& t) { return t.text.find("周线") != std::string::npos; });
  const auto partial = e2e::JudgeTruth("多周期同列", 33402, three, four, m_market);
  EXPECT_TRUE(partial.bUnsettled) << partial.detail;
  EXPECT_NE(partial.detail.find("1 of its 4 cells' titles not read"), std::string::npos) << partial.detail;
}

// AH行情 as the terminal draws it: a row a pair of the servers' table, the H share's and the A
// share's figures, none beside an H share without a listed A share; a row paired with another A
// share, and an A price drawn as the H price, are named.
TEST_F(TourTruthTest, AnAHReportsPairsAgreeAndAWrongPairOrPriceIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* h1 = mk.Find(2002, "00001");
  const peers::SimMerch* h30 = mk.Find(2002, "00030");
  const peers::SimMerch* other = mk.Find(1, "600005");
  ASSERT_TRUE(h1 && h30 && other);
  const std::vector<std::string> headers = {"H股代码", "名称", "H股现价", "H涨跌", "H成交量(股)", "A股代码", "A股现价", "A涨跌"};
  auto view = [&](const peers::SimMerch* a, bool hPriceForA) {
    WindowTree::T_View v{33421, "CIoViewAHReport", true, true, e2e::T_Box{0, 0, 900, 300}, {}, {}};
    auto cell = [&](size_t column, int y, const std::string& t) {
      const int x = 10 + 100 * int(column);
      v.texts.push_back({e2e::T_Box{x, y, x + 80, y + 16}, 16, t});
    };
    for (size_t c = 0; c < headers.size(); ++c) cell(c, 10, headers[c]);
    int y = 30;
    for (const auto& [h, aShare] : {std::pair{h1, a}, std::pair{h30, static_cast<const peers::SimMerch*>(nullptr)}}) {
      const truth::Panel ph = truth::PanelOf(mk, h->index, m_at);
      cell(0, y, h->code), cell(1, y, h->name), cell(2, y, Fixed(ph.last, 3)), cell(3, y, Fixed(ph.change, 2));
      cell(4, y, Fixed(ph.volume, 0));
      if (aShare) {
        const truth::Panel pa = truth::PanelOf(mk, aShare->index, m_at);
        cell(5, y, " " + aShare->code), cell(6, y, Fixed(hPriceForA ? ph.last : pa.last, 2)), cell(7, y, Fixed(pa.change, 2));
      }
      y += 20;
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("AH行情", 33421, view(m_merch, false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("2 A/H pairs"), std::string::npos) << right.detail;
  const auto pair = e2e::JudgeTruth("AH行情", 33421, view(other, false), m_tree, m_market);
  EXPECT_EQ(pair.state, E_Truth::Differs) << pair.detail;
  EXPECT_NE(pair.detail.find("00001 pair"), std::string::npos) << pair.detail;
  const auto price = e2e::JudgeTruth("AH行情", 33421, view(m_merch, true), m_tree, m_market);
  EXPECT_EQ(price.state, E_Truth::Differs) << price.detail;
  EXPECT_NE(price.detail.find("00001 A股现价 shown"), std::string::npos) << price.detail;
}

// Before the open AH行情's H volume is a dash at its column's right edge, nearer the A code's header
// than its own: the row still reads as its pair, the dash as no volume.
TEST(TourTruthBeforeTheOpen, AnAHRowsVolumeDashBesideTheACodeIsItsOwn) {
  e2e::TourMarket market(peers::QuoteMarket::kToday, 9 * 3600);
  market.StepTo(market.Market().Now() + 60);
  const uint32_t at = market.Market().Now() - 2;
  WindowTree tree;
  tree.clock = "09:00:58";
  const peers::QuoteMarket& mk = market.Market();
  const peers::SimMerch* h = mk.Find(2002, "00001");
  const peers::SimMerch* a = mk.Find(1, "600000");
  ASSERT_TRUE(h && a);
  const truth::Panel ph = truth::PanelOf(mk, h->index, at), pa = truth::PanelOf(mk, a->index, at);
  ASSERT_EQ(ph.volume, 0) << "the H share traded before the open";
  WindowTree::T_View v{33421, "CIoViewAHReport", true, true, e2e::T_Box{0, 0, 900, 300}, {}, {}};
  auto text = [&](int left, int right, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{left, y, right, y + 16}, 16, t}); };
  // columns 100 wide, the cells right-aligned in them; the A code's header near its column's left edge
  const char* heads[] = {"H股代码", "名称", "H股现价", "H成交量(股)", "A股代码", "A股现价"};
  for (int c = 0; c < 6; ++c) text(100 * c + (c == 4 ? 10 : 20), 100 * c + (c == 4 ? 70 : 80), 10, heads[c]);
  text(2, 45, 30, h->code), text(102, 160, 30, h->name), text(240, 296, 30, Fixed(ph.last, 3));
  text(394, 400, 30, "-"), text(440, 496, 30, a->code), text(540, 596, 30, Fixed(pa.last, 2));
  const auto shown = e2e::JudgeTruth("AH行情", 33421, v, tree, market);
  EXPECT_EQ(shown.state, E_Truth::Agrees) << shown.detail;
}

// Before a Hong Kong share's first trade 小大利市's 均价 is the quote's average's stand-in, the previous
// close; 大利市's is the average itself, none yet.
TEST(TourTruthBeforeTheOpen, ASmallLuckyPanelsAverageIsThePreviousCloseTillTheFirstTrade) {
  e2e::TourMarket market(peers::QuoteMarket::kToday, 9 * 3600);
  market.StepTo(market.Market().Now() + 60);
  const uint32_t at = market.Market().Now() - 2;
  WindowTree tree;
  tree.clock = "09:00:58";
  const peers::SimMerch* h = market.Market().Find(2002, "00001");
  ASSERT_NE(h, nullptr);
  const truth::Panel p = truth::PanelOf(market.Market(), h->index, at);
  ASSERT_EQ(p.volume, 0) << "the share traded before the open";
  ASSERT_GT(p.prevClose, 0);
  struct Case {
    int type;
    const char* cls;
    double average;
    E_Truth verdict;
  };
  const Case cases[] = {{33380, "CIoViewSmLucky", p.prevClose, E_Truth::Agrees},
                        {33380, "CIoViewSmLucky", p.prevClose + 0.05, E_Truth::Differs},
                        {33379, "CIoViewBigLucky", 0, E_Truth::Agrees},
                        {33379, "CIoViewBigLucky", p.prevClose, E_Truth::Differs}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + Fixed(c.average, 3));
    const auto v = e2e::JudgeTruth("大利市", c.type, View(c.type, c.cls, {{"(" + h->code + ")", ""}, {"昨收", Fixed(p.prevClose, 3)}, {"均价", Fixed(c.average, 3)}}),
                                   tree, market);
    EXPECT_EQ(v.state, c.verdict) << v.detail;
  }
}

// 今日vcm关注 as the terminal draws it: the list of the watched merchs' windows of today (none in
// the market's morning for HSICC and HHICC); a window listed that the market never had is named.
TEST_F(TourTruthTest, TheVcmWatchListsTodaysWindowsAndOneThatNeverWasIsNamed) {
  const unsigned long dialog = 78;
  auto window = [&](bool row) {
    WindowTree tree = m_tree;
    auto put = [&](int x, int y, const std::string& text) {
      tree.drawn.emplace_back(dialog, WindowTree::T_Text{e2e::T_Box{x, y, x + 50, y + 12}, 12, text});
    };
    put(10, 5, "今日vcm关注"), put(40, 40, "当前关注商品无 VCM.");
    int x = 10;
    for (const char* h : {"代码", "开始", "结束", "参考价", "最高价", "最低价"}) put(x, 80, h), x += 60;
    if (row) {
      x = 10;
      for (const char* t : {"HSICC", "10:00:00", "10:05:00", "3400.00", "3740.00", "3060.00"}) put(x, 100, t), x += 60;
    }
    return tree;
  };
  const auto none = e2e::JudgeWindowTruth("今日vcm关注", dialog, window(false), m_market);
  EXPECT_EQ(none.state, E_Truth::Agrees) << none.detail;
  const auto never = e2e::JudgeWindowTruth("今日vcm关注", dialog, window(true), m_market);
  EXPECT_EQ(never.state, E_Truth::Differs) << never.detail;
  EXPECT_NE(never.detail.find("HSICC window shown 10:00:00-10:05:00"), std::string::npos) << never.detail;
}

// 经纪监察 as the terminal draws it: the seat in its edit, the main board's stocks whose queues hold the
// seat down the bid and ask columns; a count drawn wrong or a stock left out is named.
TEST_F(TourTruthTest, TheBrokerWatchsStocksAgreeAndACountDrawnWrongOrAStockLeftOutIsNamed) {
  peers::QuoteMarket& mk = m_market.Market();
  const std::vector<const peers::SimMerch*> board = mk.MerchsOf(2002);
  const auto queueAt = [&](size_t merch, int side) {
    std::vector<peers::SimQueueItem> queues[2];
    truth::BrokerDay day;
    EXPECT_TRUE(m_market.HongKongAt(merch, m_at, queues, &day)) << mk.Merchs()[merch].code;
    return queues[side];
  };
  const uint16_t seat = 1001;
  const std::vector<truth::BrokerStock> sides[2] = {truth::BrokerStocksOf(board, seat, 0, queueAt),
                                                    truth::BrokerStocksOf(board, seat, 1, queueAt)};
  ASSERT_GE(sides[0].size(), 3u);
  const unsigned long dialog = 91;
  enum class Fault { None, Count, LeftOut };
  auto window = [&](Fault fault) {
    WindowTree tree = m_tree;
    auto put = [&](int x, int y, const std::string& text) {
      tree.drawn.emplace_back(dialog, WindowTree::T_Text{e2e::T_Box{x, y, x + 60, y + 12}, 12, text});
    };
    put(10, 20, "经纪号码:"), put(80, 20, std::to_string(seat)), put(180, 20, std::to_string(seat) + " 某某证券");
    put(30, 80, "经纪"), put(160, 80, "买盘信息(10)"), put(370, 80, "卖盘信息(20)");
    put(30, 100, std::to_string(seat)), put(30, 120, "2112");
    for (int side = 0; side < 2; ++side) {
      int y = 100;
      for (size_t k = 0; k < sides[side].size(); ++k) {
        if (fault == Fault::LeftOut && side == 0 && k == 1) continue;
        int times = sides[side][k].times;
        if (fault == Fault::Count && side == 0 && k == 0) times += 1;
        put(105 + 210 * side, y, sides[side][k].code + (times > 1 ? "-" + std::to_string(times) : "") + "  某某");
        y += 20;
      }
    }
    return tree;
  };
  const auto right = e2e::JudgeWindowTruth("经纪监察", dialog, window(Fault::None), m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  for (Fault fault : {Fault::Count, Fault::LeftOut}) {
    const auto wrong = e2e::JudgeWindowTruth("经纪监察", dialog, window(fault), m_market);
    EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
    EXPECT_NE(wrong.detail.find("买盘信息 order of 1001 shown "), std::string::npos) << wrong.detail;
  }
}

// 套利报价表 as the terminal draws it: a ratio and a difference model by their legs' full names; the
// difference's counter spread drawn at the queue prices (A's bid against B's ask) is named.
TEST_F(TourTruthTest, AnArbitrageReportsSpreadsAgreeAndACounterSpreadAtTheQueueIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* b = mk.Find(1, "600004");
  const peers::SimMerch* c = mk.Find(1, "600003");
  const peers::SimMerch* d = mk.Find(1, "600005");
  ASSERT_TRUE(b && c && d);
  // the books of the moment shown (the market keeps the A shares' from its start)
  peers::SimQuote kc, kd;
  ASSERT_TRUE(m_market.BookAt(c->index, m_at, &kc));
  ASSERT_TRUE(m_market.BookAt(d->index, m_at, &kd));
  ASSERT_GT(kc.ask[0].price - kd.bid[0].price, kc.bid[0].price - kd.ask[0].price + 0.015);
  const std::vector<std::string> headers = {"套利模型", "对价价差", "最新价差", "价差涨跌", "A 最新价", "B 最新价", "昨收价差"};
  auto view = [&](bool queue) {
    WindowTree::T_View v{33399, "CIoViewReportArbitrage", true, true, e2e::T_Box{0, 0, 900, 300}, {}, {}};
    auto cell = [&](size_t column, int y, const std::string& t) {
      const int x = 10 + 110 * int(column);
      v.texts.push_back({e2e::T_Box{x, y, x + 100, y + 16}, 16, t});
    };
    for (size_t k = 0; k < headers.size(); ++k) cell(k, 10, headers[k]);
    int y = 30;
    for (const auto& [a, other, ratio] : {std::tuple{m_merch, b, true}, std::tuple{c, d, false}}) {
      const truth::Panel pa = truth::PanelOf(mk, a->index, m_at), pb = truth::PanelOf(mk, other->index, m_at);
      const auto spread = [byRatio = ratio](double x, double z) { return byRatio ? x / z : x - z; };
      cell(0, y, a->name + (ratio ? "/" : "-") + other->name);
      if (a == c)
        cell(1, y, Fixed(queue ? spread(kc.bid[0].price, kd.ask[0].price) : spread(kc.ask[0].price, kd.bid[0].price), 2));
      const int places = ratio ? 3 : 2;
      cell(2, y, Fixed(spread(pa.last, pb.last), places));
      cell(3, y, Fixed(spread(pa.last, pb.last) - spread(pa.prevClose, pb.prevClose), places));
      cell(4, y, Fixed(pa.last, 2)), cell(5, y, Fixed(pb.last, 2)), cell(6, y, Fixed(spread(pa.prevClose, pb.prevClose), places));
      y += 20;
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("套利报价表", 33399, view(false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("2 arbitrage models"), std::string::npos) << right.detail;
  const auto queue = e2e::JudgeTruth("套利报价表", 33399, view(true), m_tree, m_market);
  EXPECT_EQ(queue.state, E_Truth::Differs) << queue.detail;
  EXPECT_NE(queue.detail.find(c->name + "-" + d->name + " 对价价差 shown"), std::string::npos) << queue.detail;
}

// The arbitrage charts as the terminal titles them: the K-line's MACD of the spread's day bars and
// the trend's 收盘价差 at its newest minute; the MACD of the first leg alone, and its price for the
// spread, are named.
TEST_F(TourTruthTest, ArbitrageChartsTitlesAgreeAndALegsOwnFiguresAreNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* b = mk.Find(1, "600004");
  ASSERT_NE(b, nullptr);
  const std::string model = m_merch->name + "/" + b->name;
  const std::vector<truth::Bar> da = truth::Bars(mk, m_merch->index, truth::Period::Day, m_at);
  const std::vector<truth::Bar> db = truth::Bars(mk, b->index, truth::Period::Day, m_at);
  ASSERT_EQ(da.size(), db.size());
  std::vector<truth::Bar> spread = da;
  for (size_t k = 0; k < spread.size(); ++k) {
    ASSERT_EQ(da[k].time, db[k].time);
    spread[k].close = da[k].close / db[k].close;
  }
  auto kline = [&](const std::vector<truth::Bar>& bars) {
    WindowTree::T_View v{33377, "CIoViewKLineArbitrage", true, true, e2e::T_Box{0, 0, 900, 600}, {}, {}};
    v.texts.push_back({e2e::T_Box{4, 2, 300, 18}, 16, "两腿套利 " + model + "(日线) "});
    v.texts.push_back({e2e::T_Box{310, 2, 360, 18}, 16, "套利K线"});
    int x = 4;
    for (const truth::Line& l : truth::Indicator(bars, "MACD")) {
      v.texts.push_back({e2e::T_Box{x, 500, x + 80, 516}, 16, l.name + ":" + Fixed(l.values.back(), 4)});
      x += 90;
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("套利K线图", 33377, kline(spread), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("3/3 figures agree"), std::string::npos) << right.detail;
  const auto leg = e2e::JudgeTruth("套利K线图", 33377, kline(da), m_tree, m_market);
  EXPECT_EQ(leg.state, E_Truth::Differs) << leg.detail;
  EXPECT_NE(leg.detail.find("DIF shown"), std::string::npos) << leg.detail;
  // the trend's newest minute
  const truth::Panel pa = truth::PanelOf(mk, m_merch->index, m_at), pb = truth::PanelOf(mk, b->index, m_at);
  auto trend = [&](double value) {
    WindowTree::T_View v{33400, "CIoViewTrendArbitrage", true, true, e2e::T_Box{0, 0, 900, 600}, {}, {}};
    v.texts.push_back({e2e::T_Box{4, 2, 400, 18}, 16, "两腿套利 " + model + " 收盘价差:" + Fixed(value, 3)});
    return v;
  };
  const auto newest = e2e::JudgeTruth("套利分时图", 33400, trend(pa.last / pb.last), m_tree, m_market);
  EXPECT_EQ(newest.state, E_Truth::Agrees) << newest.detail;
  const auto price = e2e::JudgeTruth("套利分时图", 33400, trend(pa.last), m_tree, m_market);
  EXPECT_EQ(price.state, E_Truth::Differs) << price.detail;
  EXPECT_NE(price.detail.find("收盘价差 shown " + Fixed(pa.last, 3)), std::string::npos) << price.detail;
}

// 期权分析模式's panel as the terminal draws it: the future's name, "现货" the index and "期货" the future
// each figure under its header (the premium cut toward zero at the future's whole units, as the view
// draws it), and the chain's volume totals.
WindowTree::T_View OptionsAnalysisPanel(const std::string& futureName, const truth::Panel& ps, const truth::Panel& pf,
                                        double premium, double calls, double puts) {
  WindowTree::T_View v{33382, "CIoViewOptionsReport", true, true, e2e::T_Box{0, 0, 1200, 900}, {}, {}};
  auto put = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
  put(10, 300, futureName);
  const char* heads[] = {"开市价", "最高", "最低", "成交价", "昨收价", "升跌", "溢价/折价"};
  for (int k = 0; k < 7; ++k) put(100 + 90 * k, 20, heads[k]);
  int y = 42;
  for (const auto& [label, p] : {std::pair{"现货", ps}, std::pair{"期货", pf}}) {
    put(20, y, label);
    const double figures[] = {p.open, p.high, p.low, p.last, p.prevClose, p.change};
    for (int k = 0; k < 6; ++k) put(100 + 90 * k, y, Fixed(figures[k], 2));
    if (std::string(label) == "期货") put(640, y, Fixed(std::trunc(premium), 0));
    y += 22;
  }
  put(20, 800, "认购总数: " + Fixed(calls, 0) + "    认购/认沽比率 1.000");
  put(700, 800, "认沽总数: " + Fixed(puts, 0) + "    认沽/认购比率 1.000");
  return v;
}

// 期权分析模式's panel as the terminal draws it: "现货" the index and "期货" the future it names, each
// figure under its header, and the chain's volume totals; the premium drawn against the previous
// close, and the puts' total in the calls', are named; so is the premium over the chain's strikes.
TEST_F(TourTruthTest, AnOptionsAnalysisPanelAgreesAndAPremiumOrATotalDrawnWrongIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* future = nullptr;
  for (const peers::SimMerch* m : mk.MerchsOf(2009))
    if (!future && m->kind == peers::SimKind::Future) future = m;
  ASSERT_NE(future, nullptr);
  const peers::SimMerch* spot = nullptr;
  for (const peers::SimMerch& m : mk.Merchs())
    if (!spot && m.kind == peers::SimKind::Index && m.code == future->underlying) spot = &m;
  ASSERT_NE(spot, nullptr);
  double calls = 0, puts = 0;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind == peers::SimKind::Option && m.classCode == future->classCode && m.expiry == future->expiry)
      (m.optionKind == "6" ? calls : puts) += truth::PanelOf(mk, m.index, m_at).volume;
  ASSERT_GT(calls, 0);
  ASSERT_GT(std::fabs(calls - puts), 1);
  const truth::Panel ps = truth::PanelOf(mk, spot->index, m_at), pf = truth::PanelOf(mk, future->index, m_at);
  auto view = [&](bool againstClose, bool swapTotals) {
    return OptionsAnalysisPanel(future->name, ps, pf, againstClose ? pf.last - ps.prevClose : pf.last - ps.last,
                                swapTotals ? puts : calls, swapTotals ? calls : puts);
  };
  const auto right = e2e::JudgeTruth("期权分析模式", 33382, view(false, false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find(future->code + " (" + spot->code + ")"), std::string::npos) << right.detail;
  ASSERT_FALSE(truth::Agrees(pf.last - ps.prevClose, pf.last - ps.last, 0));
  const auto premium = e2e::JudgeTruth("期权分析模式", 33382, view(true, false), m_tree, m_market);
  EXPECT_EQ(premium.state, E_Truth::Differs) << premium.detail;
  EXPECT_NE(premium.detail.find("期货 溢价/折价 shown"), std::string::npos) << premium.detail;
  const auto totals = e2e::JudgeTruth("期权分析模式", 33382, view(false, true), m_tree, m_market);
  EXPECT_EQ(totals.state, E_Truth::Differs) << totals.detail;
  EXPECT_NE(totals.detail.find("认购总数 shown " + Fixed(puts, 0)), std::string::npos) << totals.detail;
  // the chain's strikes under the panel, as its first mode draws them: the panel is judged with them
  const peers::SimMerch* call = nullptr;
  for (const peers::SimMerch& m : mk.Merchs())
    if (!call && m.kind == peers::SimKind::Option && m.optionKind == "6" && m.classCode == future->classCode &&
        m.expiry == future->expiry)
      call = &m;
  ASSERT_NE(call, nullptr);
  peers::SimQuote q;
  ASSERT_TRUE(m_market.BookAt(call->index, m_at, &q));
  auto chain = [&](bool againstClose) {
    WindowTree::T_View v = view(againstClose, false);
    for (const auto& [x, y, t] : {std::tuple{300, 400, "成交(量)"}, {500, 400, "行使价"}})
      v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t});
    v.texts.push_back({e2e::T_Box{300, 430, 360, 446}, 16, Fixed(q.last, 2)});
    v.texts.push_back({e2e::T_Box{500, 430, 560, 446}, 16, Fixed(call->strike, 1)});
    return v;
  };
  const auto chainRight = e2e::JudgeTruth("期权", 33382, chain(false), m_tree, m_market);
  EXPECT_EQ(chainRight.state, E_Truth::Agrees) << chainRight.detail;
  EXPECT_NE(chainRight.detail.find(future->code + " (" + spot->code + ")"), std::string::npos) << chainRight.detail;
  const auto chainPremium = e2e::JudgeTruth("期权", 33382, chain(true), m_tree, m_market);
  EXPECT_EQ(chainPremium.state, E_Truth::Differs) << chainPremium.detail;
  EXPECT_NE(chainPremium.detail.find("期货 溢价/折价 shown"), std::string::npos) << chainPremium.detail;

  // the analysis mode's chain under the panel, its strikes out of sight: its rows the chain's strikes
  // rising, each side's 时间价值, 内在价值, 历史波动率 and 隐含波动率 at the index
  std::vector<double> strikes;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind == peers::SimKind::Option && m.classCode == future->classCode && m.expiry == future->expiry &&
        std::find(strikes.begin(), strikes.end(), m.strike) == strikes.end())
      strikes.push_back(m.strike);
  std::sort(strikes.begin(), strikes.end());
  ASSERT_GE(strikes.size(), 4u);
  std::vector<truth::Bar> days = truth::Bars(mk, spot->index, truth::Period::Day, m_at);
  if (!days.empty() && days.back().time >= mk.Today()) days.pop_back();
  auto historical = [&](double yearDays) {
    std::vector<double> x;
    for (size_t i = days.size(); i-- > 1 && x.size() < 59;) x.push_back(std::log(days[i].close / days[i - 1].close));
    double mean = 0, var = 0;
    for (double r : x) mean += r / double(x.size());
    for (double r : x) var += (r - mean) * (r - mean);
    return std::sqrt(var / double(x.size() - 1) * yearDays) * 100;
  };
  enum class E_Fault { None, StrikesFalling, IntrinsicAtTheFuture, HistoricalOverCalendarDays, ImpliedAtTheFuture };
  // (putsAlone: scrolled to the puts' columns, their caption 认估期权 over them)
  auto analysis = [&](E_Fault fault, bool putsAlone = false) {
    WindowTree::T_View v = view(false, false);
    auto put = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
    const char* heads[] = {"成交(量)", "Delta", "时间价值", "内在价值", "历史波动率", "隐含波动率"};
    if (putsAlone) put(800, 376, "认估期权");
    for (int side = putsAlone ? 1 : 0; side < 2; ++side)
      for (int k = 0; k < 6; ++k) put(100 + 80 * k + 560 * side, 400, heads[k]);
    for (size_t r = 0; r < 3; ++r) {
      const double strike = strikes[fault == E_Fault::StrikesFalling ? strikes.size() - 1 - r : r];
      const int y = 430 + 24 * int(r);
      for (int side = putsAlone ? 1 : 0; side < 2; ++side) {
        const peers::SimMerch* o = nullptr;
        for (const peers::SimMerch& m : mk.Merchs())
          if (m.kind == peers::SimKind::Option && m.classCode == future->classCode && m.expiry == future->expiry &&
              m.strike == strike && m.optionKind == (side ? "7" : "6"))
            o = &m;
        if (!o) continue;
        peers::SimQuote oq;
        if (!m_market.BookAt(o->index, m_at, &oq)) continue;
        const double s = fault == E_Fault::IntrinsicAtTheFuture ? pf.last : ps.last;
        const double intrinsic = std::max(0.0, side ? strike - s : s - strike);
        const double iv =
            truth::ImpliedVolatility(!side, oq.last, fault == E_Fault::ImpliedAtTheFuture ? pf.last : ps.last, strike,
                                     truth::YearsToExpiry(o->expiry, m_at), truth::kMarketRate);
        const int x = 560 * side;
        put(100 + x, y, Fixed(oq.last, 2) + "(3)");
        put(180 + x, y, "0.512");
        put(260 + x, y, Fixed(oq.last - intrinsic, 3));
        put(340 + x, y, Fixed(intrinsic, 3));
        put(420 + x, y, Fixed(historical(fault == E_Fault::HistoricalOverCalendarDays ? 365 : 250), 2));
        put(500 + x, y, Fixed(iv * 100, 2));
      }
    }
    return v;
  };
  const auto rowsRight = e2e::JudgeTruth("期权分析模式", 33382, analysis(E_Fault::None), m_tree, m_market);
  EXPECT_EQ(rowsRight.state, E_Truth::Agrees) << rowsRight.detail;
  EXPECT_NE(rowsRight.detail.find("the first 3 strikes' analysis cells"), std::string::npos) << rowsRight.detail;
  // (the rows of the strikes falling: the first row named by the chain's lowest strike)
  const std::string first = Fixed(strikes[0], 0);
  const std::pair<E_Fault, std::string> faults[] = {
      {E_Fault::StrikesFalling, first + " put 成交 shown"},
      {E_Fault::IntrinsicAtTheFuture, first + " call 内在价值 shown"},
      {E_Fault::HistoricalOverCalendarDays, first + " call 历史波动率 shown"},
      {E_Fault::ImpliedAtTheFuture, first + " call 隐含波动率 shown"},
  };
  for (const auto& [fault, named] : faults) {
    const auto wrong = e2e::JudgeTruth("期权分析模式", 33382, analysis(fault), m_tree, m_market);
    EXPECT_EQ(wrong.state, E_Truth::Differs) << named << "\n" << wrong.detail;
    EXPECT_NE(wrong.detail.find(named), std::string::npos) << wrong.detail;
  }
  // the puts alone in sight: their heads are the puts' by their caption
  const auto putsRight = e2e::JudgeTruth("期权分析模式", 33382, analysis(E_Fault::None, true), m_tree, m_market);
  EXPECT_EQ(putsRight.state, E_Truth::Agrees) << putsRight.detail;
  const auto putsWrong = e2e::JudgeTruth("期权分析模式", 33382, analysis(E_Fault::HistoricalOverCalendarDays, true), m_tree, m_market);
  EXPECT_EQ(putsWrong.state, E_Truth::Differs) << putsWrong.detail;
  EXPECT_NE(putsWrong.detail.find(first + " put 历史波动率 shown"), std::string::npos) << putsWrong.detail;
}

// 分时查价 as the terminal draws it beside the page's panel: groups of 类型, (时间), 价格, 单量, a row a
// trade; a trade at the bid drawn as A is named.
TEST_F(TourTruthTest, APriceCheckViewsRowsAreTradesAndASideDrawnWrongIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  std::vector<truth::TradeRow> trades;
  for (const truth::TradeRow& t : truth::Trades(mk, m_merch->index, m_at))
    if (t.side != 0) trades.push_back(t);
  ASSERT_GE(trades.size(), 6u);
  trades.erase(trades.begin(), trades.end() - 6);
  size_t bid = trades.size();
  for (size_t k = 0; k < trades.size(); ++k)
    if (trades[k].side < 0) bid = k;
  ASSERT_LT(bid, trades.size());
  WindowTree tree = m_tree;
  tree.views.push_back(Panel(Fixed(truth::PanelOf(mk, m_merch->index, m_at).last, 2), 1));
  auto view = [&](bool wrongSide) {
    WindowTree::T_View v{33362, "CIoViewFenShiChaJia", true, true, e2e::T_Box{0, 0, 600, 400}, {}, {}};
    auto put = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 50, y + 16}, 16, t}); };
    put(10, 10, "类型"), put(80, 10, "(时间)"), put(150, 10, "价格"), put(220, 10, "单量");
    int y = 30;
    for (size_t k = 0; k < trades.size(); ++k, y += 20) {
      const bool ask = trades[k].side > 0 || (wrongSide && k == bid);
      put(10, y, ask ? "A" : "B"), put(80, y, truth::TimeText(trades[k].time).substr(11, 5));
      put(150, y, Fixed(trades[k].price, 2)), put(220, y, Fixed(trades[k].volume, 0));
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("分时查价", 33362, view(false), tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find(m_merch->code + " trades"), std::string::npos) << right.detail;
  const auto side = e2e::JudgeTruth("分时查价", 33362, view(true), tree, m_market);
  EXPECT_EQ(side.state, E_Truth::Differs) << side.detail;
  EXPECT_NE(side.detail.find(" A " + Fixed(trades[bid].price, 2) + "x" + Fixed(trades[bid].volume, 0)), std::string::npos)
      << side.detail;
}

// 阶段排行 as the terminal draws it: its title's 区间, a row a share, figured once when the user
// pressed 确定. Rows figured at that moment agree; rows figured a minute before the ask (a stale
// computation) or with a close drawn wrong are named.
TEST_F(TourTruthTest, APhaseSortAgreesAtTheMomentItWasAskedAndAStaleOrWrongRowIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const std::vector<truth::Bar> days = truth::Bars(mk, m_merch->index, truth::Period::Day, m_at);
  ASSERT_GE(days.size(), 6u);
  const uint32_t from = days[days.size() - 6].time, to = days.back().time;
  auto date = [](uint32_t t) {
    const time_t tt = t;
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d(周)", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return std::string(text);
  };
  std::vector<const peers::SimMerch*> shares;
  for (const peers::SimMerch* m : mk.MerchsOf(1))
    if (m->kind == peers::SimKind::Stock && shares.size() < 3) shares.push_back(m);
  ASSERT_EQ(shares.size(), 3u);
  m_market.NoteAsk(m_at);
  // (figured at `at`; the second row's close off by `wrongClose`)
  auto view = [&](uint32_t at, double wrongClose) {
    WindowTree::T_View v{33376, "CIoViewPhaseSort", true, true, e2e::T_Box{0, 0, 900, 400}, {}, {}};
    auto put = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
    put(300, 4, "区间: "), put(370, 4, date(from) + "," + date(to) + " ");
    const char* heads[] = {"代码", "名称", "前收盘", "最高", "最低", "收盘", "涨跌幅度", "成交量", "总金额"};
    for (int c = 0; c < 9; ++c) put(10 + 90 * c, 30, heads[c]);
    int y = 50;
    for (size_t r = 0; r < shares.size(); ++r, y += 20) {
      const truth::Phase p = truth::PhaseOf(mk, shares[r]->index, from, to, truth::Adjust::None, at);
      const std::string cells[] = {shares[r]->code,
                                   shares[r]->shortName.empty() ? shares[r]->name : shares[r]->shortName,
                                   Fixed(p.preClose, 2),
                                   Fixed(p.high, 2),
                                   Fixed(p.low, 2),
                                   Fixed(p.close + (r == 1 ? wrongClose : 0), 2),
                                   Fixed(p.rise, 2) + "%",
                                   Fixed(p.volume, 0),
                                   Fixed(p.amount, 0)};
      for (int c = 0; c < 9; ++c) put(10 + 90 * c, y, cells[c]);
    }
    return v;
  };
  const auto asked = e2e::JudgeTruth("阶段排行", 33376, view(m_at, 0), m_tree, m_market);
  EXPECT_EQ(asked.state, E_Truth::Agrees) << asked.detail;
  EXPECT_NE(asked.detail.find("first 3 rows"), std::string::npos) << asked.detail;
  const auto stale = e2e::JudgeTruth("阶段排行", 33376, view(m_at - 57, 0), m_tree, m_market);
  EXPECT_EQ(stale.state, E_Truth::Differs) << stale.detail;
  EXPECT_NE(stale.detail.find(shares[0]->code + " 成交量 shown"), std::string::npos) << stale.detail;
  const auto wrong = e2e::JudgeTruth("阶段排行", 33376, view(m_at, 0.37), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find(shares[1]->code + " 收盘 shown"), std::string::npos) << wrong.detail;
}


// A text of a dump at (x, y).
void Put(WindowTree::T_View& v, int x, int y, const std::string& t, int width = 60) {
  v.texts.push_back({e2e::T_Box{x, y, x + width, y + 16}, 16, t});
}

// A figure in the thousands/millions/billions form as the terminal writes it: its digits cut after
// the last it shows (a one-decimal figure rounded to two decimals first).
std::string Kmb(double value) {
  const double m = std::fabs(value);
  char text[64];
  auto one = [&](double k, char unit) {
    if (long(k * 10) % 10 == 0) {
      std::snprintf(text, sizeof text, "%ld%c", long(k), unit);
    } else {
      std::snprintf(text, sizeof text, "%.2f", k);
      std::string t(text);
      t.resize(t.find('.') + 2);
      std::snprintf(text, sizeof text, "%s%c", t.c_str(), unit);
    }
  };
  if (m < 1000) std::snprintf(text, sizeof text, "%ld", long(m));
  else if (m < 1e4) one(m / 1e3, 'K');
  else if (m < 1e6) std::snprintf(text, sizeof text, "%ldK", long(m / 1e3));
  else if (m < 1e7) one(m / 1e6, 'M');
  else if (m < 1e9) std::snprintf(text, sizeof text, "%ldM", long(m / 1e6));
  else if (m < 1e10) one(m / 1e9, 'B');
  else std::snprintf(text, sizeof text, "%ldB", long(m / 1e9));
  return (value < 0 ? "-" : "") + std::string(text);
}

std::string MonthDay(uint32_t day) {
  char text[16];
  const time_t t = day;
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::snprintf(text, sizeof text, "%02d-%02d", tm.tm_mon + 1, tm.tm_mday);
  return text;
}

// The panels beside a chart page, for the page's merch (its quote panel names it): 多空资金's shares of the
// day's amount, 主力成本's cost levels, 持仓仓位's gauge and 相关数值's pivots, limits and float value, each
// agreeing as the truth has them and naming the one figure drawn wrong.
TEST_F(TourTruthTest, ThePagesPanelsAgreeAndAFigureDrawnWrongIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const size_t idx = m_merch->index;
  const truth::Panel p = truth::PanelOf(mk, idx, m_at);
  const std::vector<truth::Bar> days = truth::Bars(mk, idx, truth::Period::Day, m_at);
  const std::optional<truth::Bar> today = truth::DayBar(mk, idx, m_at);
  ASSERT_TRUE(today);
  WindowTree tree = m_tree;
  tree.views.push_back(Panel(Fixed(p.last, 2), 1));
  struct Case {
    int type;
    const char* cls;
    std::function<void(WindowTree::T_View&, bool)> draw;
    std::string wrongName;
  };
  const truth::OrderFlow flow = truth::OrderFlowOf(mk, idx, m_at);
  const double all = flow.BuyAmount() + flow.SellAmount();
  ASSERT_GT(all, 0);
  const truth::Pivots pivots = truth::PivotsOf(*today);
  const double limit = truth::LimitStep(p.prevClose);
  // clang-format off
  const Case cases[] = {
    {33408, "CIoViewDKMoney", [&](WindowTree::T_View& v, bool wrong) {
       Put(v, 360, 326, Fixed(flow.BuyAmount() / all * 100 + (wrong ? 1.5 : 0), 2) + "%");
       Put(v, 854, 675, Fixed(flow.SellAmount() / all * 100, 2) + "%");
       Put(v, 453, 910, "多方", 26), Put(v, 798, 910, "空方", 26);
     }, "多方 shown"},
    {33409, "CIoViewMainCost", [&](WindowTree::T_View& v, bool wrong) {
       Put(v, 52, 113, "主力成本");
       Put(v, 51, 527, Fixed(p.last, 2), 32), Put(v, 83, 527, " 最新价", 43);
       const std::pair<const char*, size_t> levels[] = {{"超短期", 5}, {"短期", 10}, {"中期", 30}, {"长期", 60}};
       for (int k = 0; k < 4; ++k) {
         const int x = k % 2 ? 734 : 140, y = k < 2 ? 912 : 936;
         Put(v, x, y, levels[k].first, 40);
         Put(v, x + 234, y, Fixed(truth::CostLevel(days, levels[k].second) + (wrong && k == 2 ? 0.37 : 0), 2), 40);
       }
     }, "中期 shown"},
    {33403, "CIoViewPositions", [&](WindowTree::T_View& v, bool wrong) {
       for (int k = 0; k <= 100; k += 10) Put(v, 300 + 5 * k, 500, std::to_string(k), 30);
       Put(v, 554, 802, Fixed(truth::RangePlace(days) + (wrong ? 7 : 0), 0) + "%");
     }, "工作线 shown"},
    {33372, "CIoViewValue", [&](WindowTree::T_View& v, bool wrong) {
       Put(v, 57, 121, "提示:以下数据仅供参考", 160);
       Put(v, 59, 167, "涨停价"), Put(v, 620, 167, Fixed(p.prevClose + limit, 2));
       Put(v, 633, 167, "跌停价"), Put(v, 1193, 167, Fixed(p.prevClose - limit, 2));
       Put(v, 59, 227, "流通市值"), Put(v, 1145, 227, Fixed(mk.Finance(idx).circulatingShares * p.last / 1e8, 2) + "亿");
       Put(v, 59, 257, "ＣＤＰ"), Put(v, 1159, 257, Fixed(pivots.cdp, 2));
       Put(v, 59, 287, "ＡＨ"), Put(v, 586, 287, Fixed(pivots.ah, 2));
       Put(v, 633, 287, "ＮＨ"), Put(v, 1159, 287, Fixed(pivots.nh + (wrong ? 0.05 : 0), 2));
       Put(v, 59, 317, "ＮＬ"), Put(v, 586, 317, Fixed(pivots.nl, 2));
       Put(v, 633, 317, "ＡＬ"), Put(v, 1159, 317, Fixed(pivots.al, 2));
     }, "ＮＨ shown"},
  };
  // clang-format on
  // (多空资金 is figured when it is asked: inserted at the moment the views show)
  m_market.NoteAsk(m_at);
  for (const Case& c : cases) {
    for (bool wrong : {false, true}) {
      WindowTree::T_View v{c.type, c.cls, true, true, e2e::T_Box{42, 98, 1219, 954}, {}, {}};
      c.draw(v, wrong);
      const auto verdict = e2e::JudgeTruth("row", c.type, v, tree, m_market);
      EXPECT_EQ(verdict.state, wrong ? E_Truth::Differs : E_Truth::Agrees) << c.type << ": " << verdict.detail;
      EXPECT_NE(verdict.detail.find(m_merch->code), std::string::npos) << verdict.detail;
      if (wrong) {
        EXPECT_NE(verdict.detail.find(c.wrongName), std::string::npos) << c.type << ": " << verdict.detail;
      }
    }
  }
  // a quote panel whose title the record lost names its merch by its figures (the one share they fit)
  WindowTree untitled = m_tree;
  untitled.views.push_back(View(33354, "CIoViewPrice",
                                {{"昨收", Fixed(p.prevClose, 2)}, {"今开", Fixed(p.open, 2)}, {"最高", Fixed(p.high, 2)},
                                 {"最低", Fixed(p.low, 2)}}));
  WindowTree::T_View cost{33409, "CIoViewMainCost", true, true, e2e::T_Box{42, 98, 1219, 954}, {}, {}};
  cases[1].draw(cost, false);
  const auto byFigures = e2e::JudgeTruth("row", 33409, cost, untitled, m_market);
  EXPECT_EQ(byFigures.state, E_Truth::Agrees) << byFigures.detail;
  EXPECT_NE(byFigures.detail.find(m_merch->code), std::string::npos) << byFigures.detail;
  // 相关数值 over a page that names no merch (inserted into the K-line's pane): the share of its limits and
  // ＣＤＰ, and its ＮＨ drawn wrong still named
  for (bool wrong : {false, true}) {
    WindowTree::T_View related{33372, "CIoViewValue", true, true, e2e::T_Box{42, 98, 1219, 954}, {}, {}};
    cases[3].draw(related, wrong);
    const auto verdict = e2e::JudgeTruth("row", 33372, related, m_tree, m_market);
    EXPECT_EQ(verdict.state, wrong ? E_Truth::Differs : E_Truth::Agrees) << verdict.detail;
    EXPECT_NE(verdict.detail.find(m_merch->code + " "), std::string::npos) << verdict.detail;
    EXPECT_NE(verdict.detail.find("its page names no merch"), std::string::npos) << verdict.detail;
  }
}

// The Hong Kong panels of 00001 (named by its full name): 新大利市's labelled figures and best prices,
// 基本数据's latest price and change, 市场轮廓's days (high, low, volume) and 四度空间's ladder of today's
// volume at each price, each naming the one figure drawn wrong.
TEST_F(TourTruthTest, TheHongKongPanelsAgreeAndAFigureDrawnWrongIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* share = mk.Find(2002, "00001");
  ASSERT_NE(share, nullptr);
  const truth::Panel p = truth::PanelOf(mk, share->index, m_at);
  peers::SimQuote book;
  ASSERT_TRUE(m_market.BookAt(share->index, m_at, &book));
  const std::vector<truth::Bar> days = truth::Bars(mk, share->index, truth::Period::Day, m_at);
  ASSERT_GE(days.size(), 3u);
  const std::vector<truth::PriceRow> table = truth::PriceTable(mk, share->index, m_at);
  ASSERT_GE(table.size(), 3u);
  auto hk = [](double v) { return Fixed(v, 3); };
  struct Case {
    int type;
    const char* cls;
    std::function<void(WindowTree::T_View&, bool)> draw;
    std::string wrongName;
  };
  // clang-format off
  const Case cases[] = {
    {33361, "CIoViewSingleReportEx", [&](WindowTree::T_View& v, bool wrong) {
       Put(v, 121, 111, "1", 11), Put(v, 386, 111, share->name, 84);
       const std::pair<const char*, std::string> labels[] = {
         {"今日最高/最低", hk(p.high) + "/" + hk(p.low)}, {"今日开市", hk(p.open)}, {"上日收市", hk(p.prevClose)},
         {"收盘价", hk(p.last)}, {"成交股数", Fixed(p.volume, 0)}, {"成交金额", Fixed(p.amount + (wrong ? 5000 : 0), 0)},
         {"均价", hk(p.average)}};
       int y = 149;
       for (const auto& [label, figure] : labels) Put(v, 45, y, label, 88), Put(v, 430, y, figure), y += 21;
       Put(v, 618, 149, "涨跌", 28), Put(v, 776, 149, hk(p.change));
       Put(v, 604, 170, "涨跌幅", 42), Put(v, 776, 170, Fixed(p.changePercent, 3) + "%");
       Put(v, 608, 193, "买入", 38), Put(v, 591, 224, hk(book.bid[0].price), 55);
       Put(v, 718, 193, "卖出", 48), Put(v, 714, 224, hk(book.ask[0].price), 55);
     }, "成交金额 shown"},
    {33360, "CIoViewFinanceData", [&](WindowTree::T_View& v, bool wrong) {
       Put(v, 386, 300, share->name, 84);
       Put(v, 472, 337, "最新股价", 56), Put(v, 565, 337, hk(p.last) + "[" + hk(p.change + (wrong ? 0.01 : 0)) + "]", 100);
       Put(v, 444, 379, "每股盈利增长", 90), Put(v, 614, 379, "44.880");
     }, "最新股价 涨跌 shown"},
    {33359, "CIoViewHourGlass", [&](WindowTree::T_View& v, bool wrong) {
       Put(v, 730, 204, share->name, 60);
       Put(v, 365, 282, "日期"), Put(v, 358, 304, "最高价"), Put(v, 358, 326, "最低价");
       for (size_t k = 0; k < 3; ++k) {
         const truth::Bar& d = days[days.size() - 3 + k];
         const int x = 411 + 100 * int(k);
         Put(v, x, 282, "[" + MonthDay(d.time) + "] " + Kmb(d.volume), 80);
         Put(v, x + 22, 304, hk(d.high + (wrong && k == 1 ? 0.05 : 0))), Put(v, x + 22, 326, hk(d.low));
       }
     }, "最高价 shown"},
    {33384, "CIoViewMarketProfile", [&](WindowTree::T_View& v, bool wrong) {
       Put(v, 730, 204, share->name, 60);
       int y = 296;
       for (size_t k = 0; k < table.size(); ++k, y += 21) {
         const bool open = std::fabs(table[k].price - p.open) < 5e-4;
         Put(v, 413, y, (open ? "★" : "") + hk(table[k].price), 50);
         Put(v, 509, y, Fixed(table[k].volume + (wrong && k == 1 ? 900 : 0), 0), 50), Put(v, 587, y, "A", 20);
       }
     }, hk(table[1].price) + " 成交量 shown"},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (bool wrong : {false, true}) {
      WindowTree::T_View v{c.type, c.cls, true, true, e2e::T_Box{42, 98, 1593, 954}, {}, {}};
      c.draw(v, wrong);
      const auto verdict = e2e::JudgeTruth("row", c.type, v, m_tree, m_market);
      EXPECT_EQ(verdict.state, wrong ? E_Truth::Differs : E_Truth::Agrees) << c.type << ": " << verdict.detail;
      EXPECT_NE(verdict.detail.find("00001"), std::string::npos) << verdict.detail;
      if (wrong) {
        EXPECT_NE(verdict.detail.find(c.wrongName), std::string::npos) << c.type << ": " << verdict.detail;
      }
    }
  }
}

// 四度空间's ladder taller than its window (2026-12-30 at 10:03: 00001 traded 39 prices, the window holds
// 26 rows): the rows it holds, from the high down, agree though the day's low is below them; a price
// left out of them is named.
TEST(TourTruthLadder, AMarketProfileLadderCutByItsWindowAgreesFromTheTop) {
  e2e::TourMarket market(1798588800, 10 * 3600);
  market.StepTo(market.Market().Now() + 180);
  const uint32_t at = market.Market().Now() - 2;
  WindowTree tree;
  const uint32_t second = at - market.Market().Today();
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", second / 3600, second / 60 % 60, second % 60);
  tree.clock = clock;
  const peers::QuoteMarket& mk = market.Market();
  const peers::SimMerch* share = mk.Find(2002, "00001");
  ASSERT_NE(share, nullptr);
  const truth::Panel p = truth::PanelOf(mk, share->index, at);
  const std::vector<truth::PriceRow> table = truth::PriceTable(mk, share->index, at);
  const size_t held = 26;
  ASSERT_GT(table.size(), held + 1);
  for (bool wrong : {false, true}) {
    WindowTree::T_View v{33384, "CIoViewMarketProfile", true, true, e2e::T_Box{42, 98, 1593, 954}, {}, {}};
    Put(v, 730, 204, share->name, 60);
    int y = 296;
    // drawn wrong, the second price is missing
    for (size_t k = 0; k < held; ++k) {
      if (wrong && k == 1) continue;
      const bool open = std::fabs(table[k].price - p.open) < 5e-4;
      Put(v, 413, y, (open ? "★" : "") + Fixed(table[k].price, 3), 50);
      Put(v, 509, y, Fixed(table[k].volume, 0), 50), Put(v, 587, y, "A", 20);
      y += 21;
    }
    const auto verdict = e2e::JudgeTruth("row", 33384, v, tree, market);
    EXPECT_EQ(verdict.state, wrong ? E_Truth::Differs : E_Truth::Agrees) << verdict.detail;
    if (wrong) {
      EXPECT_NE(verdict.detail.find("runs on below"), std::string::npos) << verdict.detail;
    }
  }
}

// 板块列表's blocks of the servers' block file (their members' day so far) and 港股成交统计's Hong Kong blocks
// over two past days (members up, down and even, the rising and falling ones' amounts in the K/M/B form);
// a count drawn one off is named.
TEST_F(TourTruthTest, TheBlocksFiguresAgreeAndACountDrawnOneOffIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  // 板块列表: the first three blocks
  const peers::QuoteServer server;
  std::vector<std::pair<int, std::vector<const peers::SimMerch*>>> blocks;
  for (const auto& b : server.LogicBlocks()) {
    if (blocks.size() == 3) break;
    blocks.push_back({b.id, {}});
    for (const peers::SimMerch* m : b.members)
      if (const peers::SimMerch* here = mk.Find(m->market, m->code)) blocks.back().second.push_back(here);
  }
  ASSERT_EQ(blocks.size(), 3u);
  auto report = [&](bool wrong) {
    WindowTree::T_View v{33367, "CIoViewBlockReport", true, true, e2e::T_Box{42, 98, 1219, 954}, {}, {}};
    const char* heads[] = {"代码", "板块名称", "涨幅%", "领涨股", "领涨涨幅%", "上涨家数", "下跌家数", "涨跌比", "总成交额", "总成交量", "3日涨幅%"};
    for (int c = 0; c < 11; ++c) Put(v, 60 + 100 * c, 110, heads[c], 50);
    int y = 145;
    for (size_t r = 0; r < blocks.size(); ++r, y += 28) {
      const truth::BlockDay b = truth::BlockDayOf(mk, blocks[r].second, m_at);
      const std::string cells[] = {std::to_string(blocks[r].first), "板块" + std::to_string(r), Fixed(b.rise, 2),
                                   b.leader->name, Fixed(b.leaderRise, 2),
                                   std::to_string(b.up + (wrong && r == 1 ? 1 : 0)), std::to_string(b.down),
                                   std::to_string(b.up) + "/" + std::to_string(b.members),
                                   Fixed(b.amount / 1e4, 1) + "万", Fixed(b.volume / 1e4, 1) + "万", Fixed(b.rise3, 2)};
      for (int c = 0; c < 11; ++c) Put(v, 60 + 100 * c, y, cells[c], 50);
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("板块列表", 33367, report(false), m_tree, m_market);
  EXPECT_NE(right.detail.find("first 3 blocks"), std::string::npos) << right.detail;
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto off = e2e::JudgeTruth("板块列表", 33367, report(true), m_tree, m_market);
  EXPECT_EQ(off.state, E_Truth::Differs) << off.detail;
  EXPECT_NE(off.detail.find(std::to_string(blocks[1].first) + " 上涨家数 shown"), std::string::npos) << off.detail;

  // 港股成交统计: the two trading days before today
  const std::vector<truth::Bar> days = truth::Bars(mk, mk.Find(2002, "00001")->index, truth::Period::Day);
  ASSERT_GE(days.size(), 3u);
  const uint32_t shownDays[] = {days[days.size() - 3].time, days[days.size() - 2].time};
  const auto hongKong = mk.HongKongBlocks();
  auto statistics = [&](bool wrong) {
    WindowTree::T_View v{33385, "CIoViewMarketData", true, true, e2e::T_Box{42, 98, 1593, 954}, {}, {}};
    Put(v, 64, 107, "香港市场成交统计", 120), Put(v, 204, 107, "时间", 30);
    for (int d = 0; d < 2; ++d) Put(v, 280 + 61 * d, 107, MonthDay(shownDays[d]), 40);
    const char* rows[] = {"上涨", "下跌", "持平", "资金流入", "资金流出", "资金净值"};
    int top = 140;
    for (size_t b = 0; b < hongKong.size(); ++b, top += 198) {
      Put(v, 120, top + 82, hongKong[b].name, 70);
      for (int r = 0; r < 6; ++r) {
        Put(v, 190, top + 33 * r, rows[r], 56);
        for (int d = 0; d < 2; ++d) {
          const truth::BlockMoves mv = truth::BlockMovesOf(mk, hongKong[b].members, shownDays[d]);
          const double values[] = {double(mv.up), double(mv.down + (wrong && b == 0 && d == 1 ? 1 : 0)), double(mv.even),
                                   mv.inflow, mv.outflow, mv.inflow - mv.outflow};
          Put(v, 285 + 61 * d, top + 33 * r, r < 3 ? Fixed(values[r], 0) : Kmb(values[r]), 36);
        }
      }
    }
    return v;
  };
  const auto agrees = e2e::JudgeTruth("港股成交统计", 33385, statistics(false), m_tree, m_market);
  EXPECT_EQ(agrees.state, E_Truth::Agrees) << agrees.detail;
  EXPECT_NE(agrees.detail.find(std::to_string(hongKong.size()) + " blocks over 2 days"), std::string::npos)
      << agrees.detail;
  const auto down = e2e::JudgeTruth("港股成交统计", 33385, statistics(true), m_tree, m_market);
  EXPECT_EQ(down.state, E_Truth::Differs) << down.detail;
  EXPECT_NE(down.detail.find(hongKong[0].name + " 下跌 " + MonthDay(shownDays[1]) + " shown"), std::string::npos)
      << down.detail;
}

// 财富追踪's signal rows (newest first, a day's oldest row naming its day): each its 5-minute bar's close; a
// close drawn wrong is named, and a row of no bar is one.
TEST_F(TourTruthTest, TheSignalRowsAreTheirBarsClosesAndAWrongCloseIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* index = mk.Find(0, "000001");
  ASSERT_NE(index, nullptr);
  const std::vector<truth::Bar> bars = truth::Bars(mk, index->index, truth::Period::Min5, m_at);
  // two bars of today and two of the day before
  std::vector<truth::Bar> picked;
  for (auto it = bars.rbegin(); it != bars.rend() && picked.size() < 2; ++it)
    if (it->time >= mk.Today() && it->time <= m_at) picked.push_back(*it);
  for (auto it = bars.rbegin(); it != bars.rend() && picked.size() < 4; ++it)
    if (it->time < mk.Today() - 7200) picked.push_back(*it);
  ASSERT_EQ(picked.size(), 4u);
  auto view = [&](double wrong) {
    WindowTree::T_View v{33357, "CIoViewDetail", true, true, e2e::T_Box{42, 98, 1219, 954}, {}, {}};
    Put(v, 577, 103, index->name, 56), Put(v, 633, 103, "(" + index->code + ")", 56);
    Put(v, 70, 129, "5分钟"), Put(v, 70, 155, "60分钟"), Put(v, 70, 181, "日线");
    int y = 257;
    for (size_t k = 0; k < picked.size(); ++k, y += 21) {
      const time_t t = picked[k].time;
      std::tm tm{};
      gmtime_r(&t, &tm);
      char when[32];
      // a day's oldest row (the next row is of another day) names it
      const bool oldest = k + 1 == picked.size() || truth::TradingDayOf(picked[k + 1].time) != truth::TradingDayOf(picked[k].time);
      if (oldest)
        std::snprintf(when, sizeof when, "%02d:%02d %02d/%02d", tm.tm_hour, tm.tm_min, tm.tm_mday, tm.tm_mon + 1);
      else
        std::snprintf(when, sizeof when, "%02d:%02d", tm.tm_hour, tm.tm_min);
      Put(v, 44, y, when, 70), Put(v, 616, y, k % 2 ? "卖出" : "买入", 30);
      Put(v, 1166, y, Fixed(picked[k].close + (k == 2 ? wrong : 0), 2), 50);
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("财富追踪", 33357, view(0), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("000001"), std::string::npos) << right.detail;
  const auto wrong = e2e::JudgeTruth("财富追踪", 33357, view(0.5), m_tree, m_market);
  EXPECT_EQ(wrong.state, E_Truth::Differs) << wrong.detail;
  EXPECT_NE(wrong.detail.find(truth::TimeText(picked[2].time) + " close shown"), std::string::npos) << wrong.detail;
}

// 分时区间分析 as the terminal draws it over a trend's whole day (its labels and edits, the legend of the
// shares; its points the opening match and the minutes): a share's and an index's figures agree; an
// index's 区间均价 drawn as its members' amount over its volume (not its own average line), a share's
// 区间内盘 drawn wrong and a rise from the open instead of the previous close are named.
// (at the lunch break the trend ends on the minute filled after the morning's close: one point more)
struct T_IntervalMoment {
  uint32_t second;
  int filled;  // the minutes filled after a session's close the interval reaches
};
class TourTruthIntervalTest : public TourTruthTest, public ::testing::WithParamInterface<T_IntervalMoment> {
 protected:
  TourTruthIntervalTest() : TourTruthTest(GetParam().second) {}
};

TEST_P(TourTruthIntervalTest, ATrendIntervalAgreesAndAnIndexAverageOfItsMembersAmountIsNamed) {
  const int filled = GetParam().filled;
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* index = mk.Find(0, "000001");
  ASSERT_NE(index, nullptr);
  m_market.NoteAsk(m_at);
  const unsigned long window = 95;
  struct T_Wrong {
    std::string label;
    double by = 0;
    bool membersAverage = false;
  };
  auto tree = [&](const peers::SimMerch& m, const T_Wrong& wrong) {
    const std::vector<truth::Bar> minutes = truth::TodayMinutes(mk, m.index, m_at);
    // (from the trend's first point, the opening match stamped 09:30, to the minute in progress, or
    // the one filled after the close)
    const uint32_t first = minutes.front().time - 60, last = minutes.back().time + 60 * filled;
    const truth::Interval t = truth::IntervalOf(mk, m.index, first, last, m_at);
    const int threshold = 500;
    double big[2] = {}, small[2] = {};
    int count[2] = {};
    for (const truth::TradeRow& r : truth::Trades(mk, m.index, m_at))
      if (r.side) {
        const int side = r.side > 0 ? 0 : 1;
        if (r.volume >= threshold)
          big[side] += r.volume, ++count[side];
        else
          small[side] += r.volume;
      }
    const double all = t.inner + t.outer + t.neutral;
    WindowTree w = m_tree;
    w.views.push_back(WindowTree::T_View{33351, "CIoViewTrend", true, true, e2e::T_Box{0, 0, 900, 600}, {}, {}});
    w.views.back().texts.push_back(
        {e2e::T_Box{10, 4, 200, 20}, 16, m.kind == peers::SimKind::Index ? m.name + ":" + Fixed(t.close, 2)
                                                                          : m.shortName + " " + m.code + ":" + Fixed(t.close, 2)});
    int y = 0;
    auto put = [&](const std::string& label, const std::string& figure) {
      const int x = y % 2 ? 300 : 10, row = y / 2 * 20 + 40;
      w.drawn.push_back({window, WindowTree::T_Text{e2e::T_Box{x, row, x + 60, row + 16}, 16, label}});
      w.drawn.push_back({window, WindowTree::T_Text{e2e::T_Box{x + 80, row, x + 160, row + 16}, 16, figure}});
      ++y;
    };
    auto off = [&](const char* label, double v) { return wrong.label == label ? v + wrong.by : v; };
    auto minute = [&](uint32_t stamp) {
      char text[16];
      std::snprintf(text, sizeof text, "12/31 %02u:%02u", stamp % 86400 / 3600, stamp % 3600 / 60);
      return std::string(text);
    };
    const int d = m.decimals;
    put("大单限值", std::to_string(threshold));
    put("起始时间", minute(first)), put("终止时间", minute(last));
    put("分钟数目", std::to_string(int(off("分钟数目", t.minutes + 1 + filled)))), put("分笔数目", std::to_string(t.trades));
    put("起始价", Fixed(t.open, d)), put("最高价", Fixed(t.high, d));
    put("最低价", Fixed(t.low, d)), put("收盘价", Fixed(t.close, d));
    put("总成交量", Fixed(t.volume, 0)), put("每笔均量", Fixed(t.perTrade, 2));
    put("区间均价", Fixed(wrong.membersAverage ? t.amount / t.volume : off("区间均价", t.average), d));
    const double rise = wrong.label == "区间涨幅" ? t.close - t.open : t.rise;
    put("区间涨幅", Fixed(rise, d) + "(" + Fixed(rise / (t.close - t.rise) * 100, 2) + "%)");
    put("区间振幅", Fixed(t.amplitude, d) + "(" + Fixed(t.amplitudePercent, 2) + "%)");
    put("区间内盘", Fixed(off("区间内盘", t.inner), 0)), put("区间外盘", Fixed(t.outer, 0));
    put("大单成交", Fixed(big[0] + big[1], 2) + "[" + std::to_string(count[0] + count[1]) + "个]");
    put("主买大单", Fixed(big[0], 2) + "[" + std::to_string(count[0]) + "个]");
    put("主卖大单", Fixed(big[1], 2) + "[" + std::to_string(count[1]) + "个]");
    const double shares[] = {big[0], small[0], big[1], small[1], t.neutral};
    const char* legends[] = {"主买大单:", "主买小单:", "主卖大单:", "主卖小单:", "不明成交:"};
    for (int k = 0; k < 5; ++k) put(legends[k], Fixed(shares[k] / all * 100, 0) + "%");
    return w;
  };
  const struct {
    const peers::SimMerch* merch;
    T_Wrong wrong;
    std::string named;  // "" agrees
  } cases[] = {
    {m_merch, {}, ""},
    {index, {}, ""},
    {index, {"", 0, true}, "区间均价 shown"},
    {m_merch, {"区间内盘", 300}, "区间内盘 shown"},
    {m_merch, {"区间均价", 0.05}, "区间均价 shown"},
    {index, {"区间涨幅", 0}, "区间涨幅 shown"},
    {index, {"分钟数目", -1}, "分钟数目 shown"},
  };
  for (const auto& c : cases) {
    const auto verdict = e2e::JudgeWindowTruth("分时区间统计", window, tree(*c.merch, c.wrong), m_market);
    if (c.named.empty()) {
      EXPECT_EQ(verdict.state, E_Truth::Agrees) << c.merch->code << ": " << verdict.detail;
    } else {
      EXPECT_EQ(verdict.state, E_Truth::Differs) << c.merch->code << " " << c.named << ": " << verdict.detail;
      EXPECT_NE(verdict.detail.find(c.named), std::string::npos) << verdict.detail;
    }
  }
  // the members' amount over the index's volume is far from its own line: the case above is a real one
  const std::vector<truth::Bar> minutes = truth::TodayMinutes(mk, index->index, m_at);
  const truth::Interval t = truth::IntervalOf(mk, index->index, minutes.front().time, minutes.back().time, m_at);
  EXPECT_GT(std::fabs(t.amount / t.volume - t.average), 1.0);
}
INSTANTIATE_TEST_SUITE_P(Moments, TourTruthIntervalTest,
                         ::testing::Values(T_IntervalMoment{10 * 3600, 0}, T_IntervalMoment{12 * 3600 + 30 * 60, 1}),
                         [](const ::testing::TestParamInfo<T_IntervalMoment>& info) {
                           return info.param.filled ? std::string("AtTheLunchBreak") : std::string("InTheSession");
                         });

// 筹码分布 as the terminal draws it: its title, the two cost ranges, 平均成本, the cursor's share, 获利比例,
// the date and the far mode's legend, of the chips of the last 600 or 300 day bars a K-line held; they agree,
// and a median, a profit share or a legend's share drawn wrong is named.
class TourTruthChipsTest : public TourTruthTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(TourTruthChipsTest, ChipsAgreeAndAMedianOrAProfitShareDrawnWrongIsNamed) {
  const size_t bars = GetParam();  // the K-line's: as many as it asked for (a new one beside the chips 300)
  const peers::QuoteMarket& mk = m_market.Market();
  std::vector<truth::Bar> days = truth::Bars(mk, m_merch->index, truth::Period::Day, m_at);
  ASSERT_GE(days.size(), 600u);
  days.erase(days.begin(), days.end() - int(bars));
  const std::vector<truth::ChipSlot> chips = truth::ChipsOf(days, mk.Finance(m_merch->index).circulatingShares);
  const double cursor = days.back().close - 0.3;
  auto view = [&](double wrongMedian, double wrongRatio, double wrongLegend = 0) {
    WindowTree::T_View v{33375, "CIoViewChouMa", false, true, e2e::T_Box{0, 0, 300, 600}, {}, {}};
    int y = 580;
    auto line = [&](const std::string& t) {
      v.texts.push_back({e2e::T_Box{3, y - 16, 200, y}, 16, t});
      y -= 19;
    };
    v.texts.push_back({e2e::T_Box{5, 2, 200, 18}, 16, m_merch->name + " " + m_merch->code});
    for (int level : {70, 90}) {
      const double share = (1 - level / 100.0) / 2;
      const double lower = truth::ChipPriceFromBottom(chips, share), upper = truth::ChipPriceFromTop(chips, share);
      line(std::to_string(level) + "%成本" + Fixed(lower, 2) + "-" + Fixed(upper, 2) + " 集中" +
           Fixed(truth::ChipConcentration(lower, upper), 1) + "%");
    }
    line("平均成本: " + Fixed(truth::ChipPriceFromTop(chips, 0.5) + wrongMedian, 2));
    line(Fixed(cursor, 2) + "处获利盘: " + Fixed(truth::ChipShareAtOrBelow(chips, cursor) * 100, 2) + "%");
    v.texts.push_back({e2e::T_Box{3, y - 16, 60, y}, 16, "获利比例: "});
    v.texts.push_back(
        {e2e::T_Box{120, y - 16, 160, y}, 16, Fixed(truth::ChipShareAtOrBelow(chips, days.back().close) * 100 + wrongRatio, 1) + "%"});
    y -= 19;
    // the far mode's legend, the longest period first
    for (int period : {100, 60, 30, 20, 10, 5}) {
      const double older = truth::ChipsHeld(truth::ChipsOf(days, mk.Finance(m_merch->index).circulatingShares, 600, 1,
                                                           0.003, size_t(period)));
      line(std::to_string(period) + "日前成本: " + Fixed(older / truth::ChipsHeld(chips) * 100 + wrongLegend, 2) + "%");
    }
    const time_t t = days.back().time;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char date[64];
    std::snprintf(date, sizeof date, "成本分布, 日期: %04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    line(date);
    return v;
  };
  const auto right = e2e::JudgeTruth("筹码分布", 33375, view(0, 0), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto median = e2e::JudgeTruth("筹码分布", 33375, view(0.12, 0), m_tree, m_market);
  EXPECT_EQ(median.state, E_Truth::Differs) << median.detail;
  EXPECT_NE(median.detail.find("平均成本 shown"), std::string::npos) << median.detail;
  const auto ratio = e2e::JudgeTruth("筹码分布", 33375, view(0, 3), m_tree, m_market);
  EXPECT_EQ(ratio.state, E_Truth::Differs) << ratio.detail;
  EXPECT_NE(ratio.detail.find("获利比例 shown"), std::string::npos) << ratio.detail;
  const auto legend = e2e::JudgeTruth("筹码分布", 33375, view(0, 0, 1.5), m_tree, m_market);
  EXPECT_EQ(legend.state, E_Truth::Differs) << legend.detail;
  EXPECT_NE(legend.detail.find("100日前成本 shown"), std::string::npos) << legend.detail;
}

INSTANTIATE_TEST_SUITE_P(Bars, TourTruthChipsTest, ::testing::Values(size_t(600), size_t(300)));

// A commodity future's day K-line (prices in whole units) as the terminal's title writes its MACD: two
// decimals, computed in single precision, so DEA carries some thousandths of float noise at a price of
// thousands (38.10 for 38.0942) and agrees; a MACD a bar behind (off by more than a unit) is named.
TEST_F(TourTruthTest, AWholeUnitFuturesMacdAgreesWithinItsFloatNoiseAndOneOffIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const peers::SimMerch* future = nullptr;
  for (const peers::SimMerch* m : mk.MerchsOf(4001))
    if (m->kind == peers::SimKind::Future && m->decimals == 0 && mk.Listed(*m) &&
        truth::PanelOf(mk, m->index, m_at).traded && (!future || m->expiry < future->expiry))
      future = m;
  ASSERT_NE(future, nullptr);
  const std::vector<truth::Bar> days = truth::Bars(mk, future->index, truth::Period::Day, m_at);
  ASSERT_GE(days.size(), 60u);
  double dif = 0, dea = 0, macd = 0;
  for (const truth::Line& l : truth::Indicator(days, "MACD"))
    (l.name == "DIF" ? dif : l.name == "DEA" ? dea : macd) = l.values.back();
  ASSERT_GT(days.back().close, 1000);
  auto view = [&](double deaOff, double macdOff) {
    return View(33352, "CIoViewKLine",
                {{future->code, ""}, {"日线", ""}, {"DIF:" + Fixed(dif, 2), ""}, {"DEA:" + Fixed(dea + deaOff, 2), ""},
                 {"MACD:" + Fixed(macd + macdOff, 2), ""}});
  };
  // (the noise: at most a millionth of the price beside the last shown place)
  const double noise = days.back().close * 0.6e-6;
  const struct {
    double deaOff, macdOff;
    const char* named;  // null: agrees
  } cases[] = {{noise, 0, nullptr}, {-noise, 0, nullptr}, {0.05, 0, "DEA shown"}, {0, 1.3, "MACD shown"}};
  for (const auto& c : cases) {
    const auto verdict = e2e::JudgeTruth("CU K线", 33352, view(c.deaOff, c.macdOff), m_tree, m_market);
    if (!c.named) {
      EXPECT_EQ(verdict.state, E_Truth::Agrees) << verdict.detail;
    } else {
      EXPECT_EQ(verdict.state, E_Truth::Differs) << verdict.detail;
      EXPECT_NE(verdict.detail.find(c.named), std::string::npos) << verdict.detail;
    }
  }
}

// 区间统计 of a day K-line's last 20 shown bars as the terminal draws it (its date pickers' fields drawn one by
// one): it agrees; a 区间换手 of the volume in hands and a 成交额 drawn wrong are named.
TEST_F(TourTruthTest, AKLineIntervalAgreesAndATurnoverInHandsIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  const std::vector<truth::Bar> days = truth::Bars(mk, m_merch->index, truth::Period::Day, m_at);
  ASSERT_GE(days.size(), 21u);
  const size_t first = days.size() - 20;
  double high = 0, low = 1e30, volume = 0, amount = 0;
  for (size_t i = first; i < days.size(); ++i)
    high = std::max(high, days[i].high), low = std::min(low, days[i].low), volume += days[i].volume,
    amount += days[i].amount;
  const double shares = mk.Finance(m_merch->index).circulatingShares, close = days.back().close;
  const double reference = days[first - 1].close;
  const unsigned long window = 97;
  auto tree = [&](double turnoverUnit, double amountOff) {
    WindowTree w = m_tree;
    w.views.push_back(View(33352, "CIoViewKLine", {{m_merch->code, ""}, {"日线", ""}}));
    int row = 0;
    auto put = [&](const std::string& label, const std::vector<std::string>& parts) {
      const int y = 20 + 24 * row++;
      w.drawn.push_back({window, WindowTree::T_Text{e2e::T_Box{10, y, 58, y + 12}, 12, label}});
      int x = 70;
      for (const std::string& part : parts) {
        w.drawn.push_back({window, WindowTree::T_Text{e2e::T_Box{x, y, x + 8 * int(part.size()), y + 12}, 12, part}});
        x += 8 * int(part.size());
      }
    };
    auto date = [](uint32_t t) {
      const time_t tt = t;
      std::tm tm{};
      gmtime_r(&tt, &tm);
      return std::vector<std::string>{std::to_string(tm.tm_year + 1900), "/", std::to_string(tm.tm_mon + 1), "/",
                                      std::to_string(tm.tm_mday)};
    };
    put("起始时间", date(days[first].time)), put("终止时间", date(days.back().time));
    put("开盘价", {Fixed(days[first].open, 2)}), put("最高价", {Fixed(high, 2)}), put("最低价", {Fixed(low, 2)});
    put("收盘价", {Fixed(close, 2)}), put("成交量", {Fixed(volume, 0)}), put("成交额", {Fixed(amount + amountOff, 0)});
    put("加权均价", {Fixed(amount / volume, 2)});
    put("区间涨幅", {Fixed(close - reference, 2) + "(" + Fixed((close - reference) / reference * 100, 2) + "%)"});
    put("区间振幅", {Fixed(high - low, 2) + "(" + Fixed((high - low) / low * 100, 2) + "%)"});
    put("区间换手", {Fixed(volume / turnoverUnit / shares * 100, 2) + "%"}), put("分析数目", {"20"});
    return w;
  };
  const auto right = e2e::JudgeWindowTruth("K线区间统计", window, tree(1, 0), m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto hands = e2e::JudgeWindowTruth("K线区间统计", window, tree(100, 0), m_market);
  EXPECT_EQ(hands.state, E_Truth::Differs) << hands.detail;
  EXPECT_NE(hands.detail.find("区间换手 shown"), std::string::npos) << hands.detail;
  const auto off = e2e::JudgeWindowTruth("K线区间统计", window, tree(1, amount * 0.01), m_market);
  EXPECT_EQ(off.state, E_Truth::Differs) << off.detail;
  EXPECT_NE(off.detail.find("成交额 shown"), std::string::npos) << off.detail;
}

// 相关数值 on the two big indices: their members' market-wide figures as the truth has them, a row
// drawn wrong named.
TEST_F(TourTruthTest, AnIndexsMarketWideValuesAgreeAndARowDrawnWrongIsNamed) {
  const peers::QuoteMarket& mk = m_market.Market();
  m_market.NoteAsk(m_at);
  auto yi = [](double v) { return Fixed(v / 1e8, 2) + "亿"; };
  const struct {
    uint16_t market;
    const char* code;
  } indices[] = {{0, "000001"}, {1000, "399001"}};
  for (const auto& ix : indices) {
    const peers::SimMerch* index = mk.Find(ix.market, ix.code);
    ASSERT_NE(index, nullptr);
    const truth::Panel p = truth::PanelOf(mk, index->index, m_at);
    const truth::IndexFinance f = truth::IndexFinanceOf(mk, index->index, m_at);
    for (bool wrong : {false, true}) {
      SCOPED_TRACE(testing::Message() << ix.code << (wrong ? " wrong" : ""));
      WindowTree tree = m_tree;
      tree.views.push_back(View(33354, "CIoViewPrice",
                                {{"(" + index->code + ")", ""}, {"现价", Fixed(p.last, 2)}, {"最高", Fixed(p.high, 2)}}));
      WindowTree::T_View v{33372, "CIoViewValue", true, true, e2e::T_Box{42, 98, 1219, 954}, {}, {}};
      Put(v, 57, 121, "提示:以下数据仅供参考", 160);
      const std::pair<const char*, std::string> rows[] = {
          {"总股本", yi(f.shares)},          {"总流通盘", yi(f.floating)},
          {"ＡＢ股总市值", yi(f.value)},     {"流通市值", yi(f.floatValue)},
          {"Ａ股平均市盈率", Fixed(f.pe, 2)}, {"Ａ股平均市净率", Fixed(wrong ? f.pe : f.pb, 2)},
          {"Ａ股平均净益率", Fixed(f.roe, 2) + "%"}};
      int y = 167;
      for (const auto& [label, figure] : rows) Put(v, 59, y, label, 100), Put(v, 1100, y, figure), y += 30;
      const auto verdict = e2e::JudgeTruth("row", 33372, v, tree, m_market);
      EXPECT_EQ(verdict.state, wrong ? E_Truth::Differs : E_Truth::Agrees) << verdict.detail;
      EXPECT_NE(verdict.detail.find(index->code), std::string::npos) << verdict.detail;
      if (wrong) {
        EXPECT_NE(verdict.detail.find("Ａ股平均市净率 shown"), std::string::npos) << verdict.detail;
      }
    }
  }
}

// Before a Hong Kong share's first trade: 新大利市 captions its latest 成交价 (收盘价 once the market
// opened) and 基本数据 writes the latest's zero change as "-"; a latest drawn wrong is still named.
TEST(TourTruthBeforeTheOpen, TheHongKongPanelsOfAShareNotTradedYetAgree) {
  e2e::TourMarket market(peers::QuoteMarket::kToday, 9 * 3600);
  market.StepTo(market.Market().Now() + 60);
  const uint32_t at = market.Market().Now() - 2;
  WindowTree tree;
  tree.clock = "09:00:58";
  const peers::SimMerch* h = market.Market().Find(2002, "00001");
  ASSERT_NE(h, nullptr);
  const truth::Panel p = truth::PanelOf(market.Market(), h->index, at);
  ASSERT_EQ(p.volume, 0) << "the share traded before the open";
  ASSERT_GT(p.last, 0);
  auto hk = [](double v) { return Fixed(v, 3); };
  struct Case {
    int type;
    const char* cls;
    double last;
    E_Truth verdict;
  };
  const Case cases[] = {{33361, "CIoViewSingleReportEx", p.last, E_Truth::Agrees},
                        {33361, "CIoViewSingleReportEx", p.last + 0.05, E_Truth::Differs},
                        {33360, "CIoViewFinanceData", p.last, E_Truth::Agrees},
                        {33360, "CIoViewFinanceData", p.last + 0.05, E_Truth::Differs}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + hk(c.last));
    WindowTree::T_View v{c.type, c.cls, true, true, e2e::T_Box{0, 0, 1000, 600}, {}, {}};
    if (c.type == 33361) {
      Put(v, 121, 111, "1", 11), Put(v, 386, 111, h->name, 84);
      const std::pair<const char*, std::string> labels[] = {{"今日最高/最低", "-/-"}, {"今日开市", "-"},
                                                            {"上日收市", hk(p.prevClose)}, {"成交价", hk(c.last)},
                                                            {"成交股数", "-"}, {"成交金额", "-"}, {"均价", "-"}};
      int y = 149;
      for (const auto& [label, figure] : labels) Put(v, 45, y, label, 88), Put(v, 430, y, figure), y += 21;
      Put(v, 618, 149, "涨跌", 28), Put(v, 776, 149, "-");
      Put(v, 604, 170, "涨跌幅", 42), Put(v, 776, 170, "-");
      peers::SimQuote book;
      ASSERT_TRUE(market.BookAt(h->index, at, &book));
      Put(v, 608, 193, "买入", 38), Put(v, 591, 224, hk(book.bid[0].price), 55);
      Put(v, 718, 193, "卖出", 48), Put(v, 714, 224, hk(book.ask[0].price), 55);
    } else {
      Put(v, 386, 300, h->name, 84);
      Put(v, 472, 337, "最新股价", 56), Put(v, 565, 337, hk(c.last) + "[" + (c.last == p.prevClose ? "-" : hk(c.last - p.prevClose)) + "]", 100);
    }
    const auto verdict = e2e::JudgeTruth("大利市", c.type, v, tree, market);
    EXPECT_EQ(verdict.state, c.verdict) << verdict.detail;
  }
}

// 板块列表 before the open: no member has traded, its counts, amount and volume of none read "-"; in the
// session a "-" where members rose is named.
TEST(TourTruthBeforeTheOpen, TheBlockListsFiguresOfNoneReadAsDashes) {
  const peers::QuoteServer server;
  struct Case {
    uint32_t at;
    E_Truth verdict;
  };
  for (const Case c : {Case{9 * 3600, E_Truth::Agrees}, Case{10 * 3600, E_Truth::Differs}}) {
    SCOPED_TRACE(c.at);
    e2e::TourMarket market(peers::QuoteMarket::kToday, c.at);
    market.StepTo(market.Market().Now() + 60);
    const uint32_t at = market.Market().Now() - 2;
    WindowTree tree;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", (at - market.Market().Today()) / 3600,
                  (at - market.Market().Today()) / 60 % 60, (at - market.Market().Today()) % 60);
    tree.clock = clock;
    const peers::QuoteMarket& mk = market.Market();
    WindowTree::T_View v{33367, "CIoViewBlockReport", true, true, e2e::T_Box{42, 98, 1219, 954}, {}, {}};
    const char* heads[] = {"代码", "板块名称", "涨幅%", "领涨股", "领涨涨幅%", "上涨家数", "下跌家数", "涨跌比", "总成交额", "总成交量", "3日涨幅%"};
    for (int col = 0; col < 11; ++col) Put(v, 60 + 100 * col, 110, heads[col], 50);
    int y = 145, rows = 0;
    for (const auto& block : server.LogicBlocks()) {
      if (rows == 2) break;
      std::vector<const peers::SimMerch*> members;
      for (const peers::SimMerch* m : block.members)
        if (const peers::SimMerch* here = mk.Find(m->market, m->code)) members.push_back(here);
      const truth::BlockDay b = truth::BlockDayOf(mk, members, at);
      ASSERT_NE(b.leader, nullptr);
      if (c.verdict == E_Truth::Agrees) {
        ASSERT_EQ(b.up + b.down, 0) << "a member traded before the open";
      }
      const std::string cells[] = {std::to_string(block.id), "板块", Fixed(b.rise, 2), b.leader->name,
                                   Fixed(b.leaderRise, 2), "-", "-",
                                   std::to_string(b.up) + "/" + std::to_string(b.members), "-", "-", Fixed(b.rise3, 2)};
      for (int col = 0; col < 11; ++col) Put(v, 60 + 100 * col, y, cells[col], 50);
      y += 28, ++rows;
    }
    const auto verdict = e2e::JudgeTruth("板块列表", 33367, v, tree, market);
    EXPECT_EQ(verdict.state, c.verdict) << verdict.detail;
  }
}

}  // namespace
// 期权分析模式 at the lunch break of its chain's last day: a put worth the least tick hardly moves with
// its volatility, so the view's solver, stopping once the price at its volatility is within 0.0001 of
// the put's, draws a figure more than a hundredth of a per cent from the exact one; that figure agrees,
// one the price rules out is named, and a near-the-money option is still held to its hundredths.
TEST(TourTruthAtTheLunchBreak, AnImpliedVolatilityWithinTheSolversPriceToleranceAgrees) {
  e2e::TourMarket market(e2e::TourMarket::AtDay(), 12 * 3600 + 31 * 60);
  market.StepTo(market.Market().Now() + 60);
  const uint32_t at = market.Market().Now() - 2;
  WindowTree tree;
  tree.clock = "12:31:58";
  const peers::QuoteMarket& mk = market.Market();
  // the chain ending today, and its future
  const std::time_t today = mk.Today();
  std::tm g{};
  gmtime_r(&today, &g);
  const uint32_t ymd = uint32_t((g.tm_year + 1900) * 10000 + (g.tm_mon + 1) * 100 + g.tm_mday);
  const peers::SimMerch* future = nullptr;
  for (const peers::SimMerch* m : mk.MerchsOf(2009))
    if (!future && m->kind == peers::SimKind::Future && !m->classCode.empty() && m->expiry == ymd) future = m;
  ASSERT_NE(future, nullptr);
  const peers::SimMerch* spot = nullptr;
  for (const peers::SimMerch& m : mk.Merchs())
    if (!spot && m.kind == peers::SimKind::Index && m.code == future->underlying) spot = &m;
  ASSERT_NE(spot, nullptr);
  std::vector<const peers::SimMerch*> chain;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind == peers::SimKind::Option && m.classCode == future->classCode && m.expiry == future->expiry)
      chain.push_back(&m);
  std::vector<double> strikes;
  for (const peers::SimMerch* m : chain)
    if (std::find(strikes.begin(), strikes.end(), m->strike) == strikes.end()) strikes.push_back(m->strike);
  std::sort(strikes.begin(), strikes.end());
  const truth::Panel ps = truth::PanelOf(mk, spot->index, at), pf = truth::PanelOf(mk, future->index, at);
  auto priceOf = [&](const peers::SimMerch* o) {
    peers::SimQuote q;
    return market.BookAt(o->index, at, &q) && q.last > 0 ? q.last : truth::PanelOf(mk, o->index, at).last;
  };
  auto valueAt = [&](const peers::SimMerch* o, double percent) {
    return truth::AmericanValue(o->optionKind == "6", ps.last, o->strike, truth::YearsToExpiry(o->expiry, at),
                                truth::kMarketRate, percent / 100);
  };
  auto impliedOf = [&](const peers::SimMerch* o) {
    return truth::ImpliedVolatility(o->optionKind == "6", priceOf(o), ps.last, o->strike,
                                    truth::YearsToExpiry(o->expiry, at), truth::kMarketRate) * 100;
  };
  // the cheapest put (its price barely moves with the volatility) and the option nearest the money
  const peers::SimMerch *cheap = nullptr, *near = nullptr;
  for (const peers::SimMerch* o : chain) {
    if (std::isnan(impliedOf(o))) continue;
    if (o->optionKind == "7" && (!cheap || priceOf(o) < priceOf(cheap) || (priceOf(o) == priceOf(cheap) && o->strike < cheap->strike)))
      cheap = o;
    if (!near || std::fabs(o->strike - ps.last) < std::fabs(near->strike - ps.last)) near = o;
  }
  ASSERT_NE(cheap, nullptr);
  ASSERT_NE(near, nullptr);
  const double exact = impliedOf(cheap);
  // where the solver may stop: two hundredths off, the price still within its tolerance
  const double stopped = std::round(exact * 100) / 100 - 0.02;
  ASSERT_LT(std::fabs(valueAt(cheap, stopped) - priceOf(cheap)), 0.0001) << Fixed(exact, 4);
  ASSERT_GT(std::fabs(valueAt(near, impliedOf(near) + 0.02) - priceOf(near)), 0.001);
  auto view = [&](const peers::SimMerch* o, const std::string& figure) {
    double calls = 0, puts = 0;
    for (const peers::SimMerch* m : chain) (m->optionKind == "6" ? calls : puts) += truth::PanelOf(mk, m->index, at).volume;
    WindowTree::T_View v = OptionsAnalysisPanel(future->name, ps, pf, pf.last - ps.last, calls, puts);
    auto put = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
    // the rows of the strikes rising (out of sight) up to the option's, the call's cells then the
    // put's: each the exact figure, the option's `figure`
    put(300, 400, "隐含波动率"), put(700, 400, "隐含波动率");
    int row = 0;
    for (double strike : strikes) {
      if (strike > o->strike) break;
      for (const peers::SimMerch* m : chain) {
        if (m->strike != strike) continue;
        const double exact = impliedOf(m);
        const std::string text = m == o ? figure : std::isnan(exact) ? std::string() : Fixed(exact, 2);
        if (!text.empty()) put(m->optionKind == "7" ? 700 : 300, 430 + 24 * row, text);
      }
      ++row;
    }
    return v;
  };
  const std::string cheapName = Fixed(cheap->strike, 0) + (cheap->optionKind == "7" ? " put" : " call");
  const std::string nearName = Fixed(near->strike, 0) + (near->optionKind == "7" ? " put" : " call");
  struct T_Case {
    const peers::SimMerch* option;
    double figure;
    std::string named;  // empty: agrees
  };
  const T_Case cases[] = {
      {cheap, exact, ""},
      {cheap, stopped, ""},
      {cheap, exact - 0.5, cheapName + " 隐含波动率 shown " + Fixed(exact - 0.5, 2)},
      {near, impliedOf(near), ""},
      {near, impliedOf(near) + 0.02, nearName + " 隐含波动率 shown " + Fixed(impliedOf(near) + 0.02, 2)},
  };
  for (const T_Case& c : cases) {
    const auto verdict = e2e::JudgeTruth("期权分析模式", 33382, view(c.option, Fixed(c.figure, 2)), tree, market);
    if (c.named.empty()) {
      EXPECT_EQ(verdict.state, E_Truth::Agrees) << Fixed(c.figure, 2) << ": " << verdict.detail;
    } else {
      EXPECT_EQ(verdict.state, E_Truth::Differs) << c.named << ": " << verdict.detail;
      EXPECT_NE(verdict.detail.find(c.named), std::string::npos) << verdict.detail;
    }
  }
}
