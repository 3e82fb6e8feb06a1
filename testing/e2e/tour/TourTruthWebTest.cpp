// The tour's truth judgement on the web pages as the browser layer records their texts: the F10
// window's company figures as the servers give them, web资金流向's flows by class, and a figure on
// either drawn wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "QuoteServer.h"
#include "TourTruth.h"
#include "Truth.h"

namespace {

using e2e::E_Truth;
using e2e::WindowTree;

std::string Decimals(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

class TourTruthWebTest : public ::testing::Test {
 protected:
  TourTruthWebTest() : m_market(peers::QuoteMarket::kToday, 10 * 3600) {
    m_market.StepTo(m_market.Market().Now() + 60);
    m_at = m_market.Market().Now() - 2;
    char clock[16];
    const uint32_t second = m_at - m_market.Market().Today();
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", second / 3600, second / 60 % 60, second % 60);
    m_tree.clock = clock;
    m_merch = m_market.Market().Find(1, "600000");
  }
  e2e::TourMarket m_market;
  uint32_t m_at = 0;
  WindowTree m_tree;
  const peers::SimMerch* m_merch = nullptr;
};

// The F10 page as the site writes it from the quote server's profile lines (a heading, then each
// line's label and value in the cells of a row), in a window's drawn texts.
TEST_F(TourTruthWebTest, TheF10PagesFiguresAreTheMarketsAndOneDrawnWrongIsNamed) {
  ASSERT_NE(m_merch, nullptr);
  // the servers as qterm-servers runs them, at the tour market's moment
  peers::QuoteServer server(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                            peers::QuoteMarket::Moment{m_market.Market().Today(), 10 * 3600});
  server.Market().AddOptionMarkets();
  std::vector<std::pair<std::string, std::string>> lines;
  for (size_t item = 0; item < 5; ++item)
    for (const std::string& line : server.ProfileLines(item, std::to_string(m_merch->market), m_merch->code)) {
      const size_t colon = line.find("：");
      ASSERT_NE(colon, std::string::npos) << line;
      lines.emplace_back(line.substr(0, colon), line.substr(colon + std::string("：").size()));
    }
  ASSERT_GE(lines.size(), 15u);
  const unsigned long dialog = 0x5005;
  auto window = [&](const std::string& label, const std::string& wrong) {
    WindowTree w = m_tree;
    auto text = [&](int x, int y, const std::string& t) { w.drawn.push_back({dialog, {e2e::T_Box{x, y, x + 60, y + 16}, 16, t}}); };
    text(305, 112, "F10 资料");
    text(316, 145, "F10 资料 " + m_merch->code);
    int y = 180;
    for (const auto& [l, value] : lines) {
      text(325, y, l), text(430, y, l == label ? wrong : value);
      y += 23;
    }
    return w;
  };
  const auto right = e2e::JudgeWindowTruth("F10 页面", dialog, window("", ""), m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  EXPECT_NE(right.detail.find("10/10 figures agree"), std::string::npos) << right.detail;
  // clang-format off
  const struct { const char* label; std::string wrong; const char* named; } kWrong[] = {
    {"总股本", Decimals(m_market.Market().Finance(m_merch->index).totalShares / 1e8, 2) + " 万股", "总股本 shown"},
    {"所属行业", "医药制造", "所属行业"},
    {"每股收益", "0.001 元", "每股收益 shown"},
    {"最近一次分红", "每10股派 9.9 元（含税）", "最近一次分红"},
  };
  // clang-format on
  for (const auto& c : kWrong) {
    const auto wrong = e2e::JudgeWindowTruth("F10 页面", dialog, window(c.label, c.wrong), m_market);
    EXPECT_EQ(wrong.state, E_Truth::Differs) << c.label << ": " << wrong.detail;
    EXPECT_NE(wrong.detail.find(c.named), std::string::npos) << wrong.detail;
  }
  // the window before its page loaded: looked at again
  WindowTree empty = m_tree;
  empty.drawn.push_back({dialog, {e2e::T_Box{305, 112, 353, 124}, 12, "F10 资料"}});
  const auto loading = e2e::JudgeWindowTruth("F10 页面", dialog, empty, m_market);
  EXPECT_EQ(loading.state, E_Truth::NotJudged);
  EXPECT_TRUE(loading.bUnsettled) << loading.detail;
}

// web资金流向's page as it draws the flows of a merch: the volumes rounded, each class's net amount
// in whole units, signed when not 0. A test may draw it wrong: a class's sides swapped, a net's sign
// turned, a net of no whole unit drawn "-0", or the comparison drawn as other figures.
struct T_FlowPageFault {
  int swapClass = -1, turnClass = -1, minusZeroClass = -1;
  const char* comparison = nullptr;  // the bought and the sold volume drawn as this
};

const char* const kFlowClasses[4] = {"超大单（机构）", "大单（大户）", "中单（中户）", "小单（小户）"};
const char* const kFlowNets[4] = {"超大单", "大单", "中单", "小单"};

struct T_FlowUnits {
  explicit T_FlowUnits(const truth::OrderFlow& f) {
    double most = 1, netMost = 0;
    for (int c = 0; c < 4; ++c) {
      buy += f.buyVolume[c], sell += f.sellVolume[c], most = std::max({most, f.buyVolume[c], f.sellVolume[c]});
      netMost = std::max(netMost, std::fabs(f.buyAmount[c] - f.sellAmount[c]));
    }
    pie = sell >= 1e4 ? 1e4 : 1, detail = most >= 1e4 ? 1e4 : 1, net = netMost >= 1e4 ? 1e4 : 1;
  }
  double buy = 0, sell = 0, pie = 1, detail = 1, net = 1;
};

WindowTree::T_View FlowPage(const peers::SimMerch& merch, const truth::OrderFlow& f, const T_FlowPageFault& fault) {
  const T_FlowUnits u(f);
  WindowTree::T_View v{33411, "CIoViewWebCapitalFlow", true, true, e2e::T_Box{0, 0, 1200, 900}, {}, {}};
  auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
  const std::string pieUnit = u.pie > 1 ? " 万股" : " 股", volumeUnit = u.detail > 1 ? " 万股" : " 股";
  text(2, 5, "资金流向 " + (merch.shortName.empty() ? merch.name : merch.shortName));
  text(54, 40, "资金流向");
  text(54, 70, "一日买卖对比");
  text(107, 100, "买入"), text(445, 100, (fault.comparison ? fault.comparison : Decimals(u.buy / u.pie, 0)) + pieUnit);
  text(107, 127, "卖出"), text(454, 127, (fault.comparison ? fault.comparison : Decimals(u.sell / u.pie, 0)) + pieUnit);
  text(54, 160, "成交明细");
  text(124, 190, "单别"), text(286, 190, "买入"), text(902, 190, "卖出");
  for (int c = 0; c < 4; ++c) {
    const bool swap = c == fault.swapClass;
    text(63, 215 + 27 * c, kFlowClasses[c]);
    text(328, 215 + 27 * c, Decimals((swap ? f.sellVolume : f.buyVolume)[c] / u.detail, 0) + volumeUnit);
    text(945, 215 + 27 * c, Decimals((swap ? f.buyVolume : f.sellVolume)[c] / u.detail, 0) + volumeUnit);
  }
  text(54, 330, "资金净流入");
  for (int c = 0; c < 4; ++c) {
    const double whole = std::trunc((f.buyAmount[c] - f.sellAmount[c]) / u.net);
    const bool minus = whole != 0 ? (whole < 0) != (c == fault.turnClass) : c == fault.minusZeroClass;
    text(63, 360 + 27 * c, kFlowNets[c]);
    text(521, 360 + 27 * c, (minus ? "-" : "") + Decimals(std::fabs(whole), 0) + (u.net > 1 ? " 万元" : " 元"));
  }
  return v;
}

// web资金流向 judged: its day's flows agree; a class's sides swapped or a net's sign turned is named.
TEST_F(TourTruthWebTest, TheWebCapitalFlowsFiguresAreTheDaysFlowsAndASideSwappedOrASignTurnedIsNamed) {
  ASSERT_NE(m_merch, nullptr);
  const truth::OrderFlow f = truth::OrderFlowOf(m_market.Market(), m_merch->index, m_at);
  const T_FlowUnits u(f);
  // a class whose sides part by more than a shown unit, and one whose net is a whole unit or more
  int swapClass = -1, turnClass = -1;
  for (int c = 0; c < 4; ++c) {
    if (swapClass < 0 && std::fabs(f.buyVolume[c] - f.sellVolume[c]) >= 2 * u.detail) swapClass = c;
    if (turnClass < 0 && std::fabs(f.buyAmount[c] - f.sellAmount[c]) >= 2 * u.net) turnClass = c;
  }
  ASSERT_GE(swapClass, 0);
  ASSERT_GE(turnClass, 0);
  const auto right = e2e::JudgeTruth("web资金流向", 33411, FlowPage(*m_merch, f, {}), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto swapped = e2e::JudgeTruth("web资金流向", 33411, FlowPage(*m_merch, f, {.swapClass = swapClass}), m_tree, m_market);
  EXPECT_EQ(swapped.state, E_Truth::Differs) << swapped.detail;
  EXPECT_NE(swapped.detail.find(std::string(kFlowClasses[swapClass]) + " 买入 shown"), std::string::npos) << swapped.detail;
  const auto turned = e2e::JudgeTruth("web资金流向", 33411, FlowPage(*m_merch, f, {.turnClass = turnClass}), m_tree, m_market);
  EXPECT_EQ(turned.state, E_Truth::Differs) << turned.detail;
  EXPECT_NE(turned.detail.find(std::string(kFlowNets[turnClass]) + " 净流入 shown"), std::string::npos) << turned.detail;
  // the page before the view handed it the flows: looked at again
  WindowTree::T_View waiting{33411, "CIoViewWebCapitalFlow", true, true, e2e::T_Box{0, 0, 1200, 900}, {}, {}};
  waiting.texts.push_back({e2e::T_Box{54, 40, 130, 56}, 16, "正在读取资金流向数据…"});
  const auto early = e2e::JudgeTruth("web资金流向", 33411, waiting, m_tree, m_market);
  EXPECT_EQ(early.state, E_Truth::NotJudged);
  EXPECT_TRUE(early.bUnsettled) << early.detail;
}

// Before the open nothing is bought or sold: 0 and 0 in shares agree, the 1 and 1 of an empty
// whole's guard differ.
TEST_F(TourTruthWebTest, BeforeTheOpenTheWebCapitalFlowShowsNoneBoughtOrSold) {
  e2e::TourMarket early(peers::QuoteMarket::kToday, 9 * 3600 + 600);
  const peers::SimMerch* merch = early.Market().Find(1, "600000");
  ASSERT_NE(merch, nullptr);
  WindowTree tree;
  tree.clock = "09:10:00";
  const truth::OrderFlow f = truth::OrderFlowOf(early.Market(), merch->index, early.Market().Now());
  ASSERT_EQ(f.trades, 0u) << "traded before the open";
  const auto none = e2e::JudgeTruth("web资金流向", 33411, FlowPage(*merch, f, {}), tree, early);
  EXPECT_EQ(none.state, E_Truth::Agrees) << none.detail;
  const auto one = e2e::JudgeTruth("web资金流向", 33411, FlowPage(*merch, f, {.comparison = "1"}), tree, early);
  EXPECT_EQ(one.state, E_Truth::Differs) << one.detail;
  EXPECT_NE(one.detail.find("买卖对比 买入 shown 1"), std::string::npos) << one.detail;
}

// A net flowing in between trades but under one 万元 while 万元 is shown is an unsigned 0: "-0" is named.
TEST_F(TourTruthWebTest, AWebCapitalFlowInflowOfNoWholeUnitIsAnUnsignedZero) {
  // (a share the judge finds by its name: the first of that name)
  const auto named = [&](const peers::SimMerch& m) {
    const std::string name = m.shortName.empty() ? m.name : m.shortName;
    for (const peers::SimMerch& o : m_market.Market().Merchs())
      if (o.kind == peers::SimKind::Stock && (o.name == name || o.shortName == name)) return &o == &m;
    return false;
  };
  for (const peers::SimMerch& m : m_market.Market().Merchs()) {
    if (m.kind != peers::SimKind::Stock || !named(m)) continue;
    const truth::OrderFlow f = truth::OrderFlowOf(m_market.Market(), m.index, m_at);
    if (T_FlowUnits(f).net == 1) continue;
    for (int c = 0; c < 4; ++c) {
      const double net = f.buyAmount[c] - f.sellAmount[c];
      if (net <= 0 || net >= 1e4) continue;
      const std::string what = m.code + " " + kFlowNets[c] + ": ";
      const auto zero = e2e::JudgeTruth("web资金流向", 33411, FlowPage(m, f, {}), m_tree, m_market);
      EXPECT_EQ(zero.state, E_Truth::Agrees) << what << zero.detail;
      const auto minus = e2e::JudgeTruth("web资金流向", 33411, FlowPage(m, f, {.minusZeroClass = c}), m_tree, m_market);
      EXPECT_EQ(minus.state, E_Truth::Differs) << what << minus.detail;
      EXPECT_NE(minus.detail.find(std::string(kFlowNets[c]) + " 净流入 shown -0"), std::string::npos) << minus.detail;
      return;
    }
  }
  FAIL() << "no inflow under one unit at the moment";
}

}  // namespace
