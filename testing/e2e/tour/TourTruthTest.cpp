// The tour's truth judgement on views as the terminal's dump gives them: figures
// that agree with the market, one drawn wrong, volumes in hands, a ranking out of order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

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
  TourTruthTest() : m_market(peers::QuoteMarket::kToday, 10 * 3600) {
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
  // the first row's name held by other shares of the class too: its amount drawn a hundredth of 万 off
  // is that share's one figure off, neither a namesake's last price nor a row out of its ranking
  int namesakes = 0;
  for (const peers::SimMerch* m : shares) namesakes += m->name == amount[0].merch->name;
  ASSERT_GE(namesakes, 2) << amount[0].merch->name;
  const auto amountOff = e2e::JudgeWindowTruth("81 综合排名", dialog, window(rise, 0, 100), m_market);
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
      text(470, y, Fixed((t.price - prev) / prev * 100, 2)), text(560, y, (bid != (wrongSide && i == 1)) ? "B" : "A");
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
  for (const peers::SimMerch& m : mk.Merchs())
    if (!call && m.kind == peers::SimKind::Option && m.optionKind == "6") call = &m;
  ASSERT_NE(call, nullptr);
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind == peers::SimKind::Option && m.optionKind == "7" && m.expiry == call->expiry && m.strike == call->strike &&
        m.market == call->market)
      put = &m;
  ASSERT_NE(put, nullptr);
  peers::SimQuote c, p;
  ASSERT_TRUE(m_market.BookAt(call->index, m_at, &c));
  ASSERT_TRUE(m_market.BookAt(put->index, m_at, &p));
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

}  // namespace
