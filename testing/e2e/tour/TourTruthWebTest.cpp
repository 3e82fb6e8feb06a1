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

// web资金流向 as its page draws the flows it is given: the volumes rounded, each class's net amount
// in whole units with its sign; a class's sides swapped or a net's sign turned is named.
TEST_F(TourTruthWebTest, TheWebCapitalFlowsFiguresAreTheDaysFlowsAndASideSwappedOrASignTurnedIsNamed) {
  ASSERT_NE(m_merch, nullptr);
  const truth::OrderFlow f = truth::OrderFlowOf(m_market.Market(), m_merch->index, m_at);
  double buy = 0, sell = 0, most = 1, netMost = 0;
  for (int c = 0; c < 4; ++c) {
    buy += f.buyVolume[c], sell += f.sellVolume[c], most = std::max({most, f.buyVolume[c], f.sellVolume[c]});
    netMost = std::max(netMost, std::fabs(f.buyAmount[c] - f.sellAmount[c]));
  }
  const double pieUnit = sell >= 1e4 ? 1e4 : 1, unit = most >= 1e4 ? 1e4 : 1, netUnit = netMost >= 1e4 ? 1e4 : 1;
  // a class whose sides part by more than a shown unit, and one whose net is a whole unit or more
  int swapClass = -1, signClass = -1;
  for (int c = 0; c < 4; ++c) {
    if (swapClass < 0 && std::fabs(f.buyVolume[c] - f.sellVolume[c]) >= 2 * unit) swapClass = c;
    if (signClass < 0 && std::fabs(f.buyAmount[c] - f.sellAmount[c]) >= 2 * netUnit) signClass = c;
  }
  ASSERT_GE(swapClass, 0);
  ASSERT_GE(signClass, 0);
  const char* kClasses[4] = {"超大单（机构）", "大单（大户）", "中单（中户）", "小单（小户）"};
  const char* kNets[4] = {"超大单", "大单", "中单", "小单"};
  const std::string volumeUnit = unit > 1 ? " 万股" : " 股", netText = netUnit > 1 ? " 万元" : " 元";
  auto view = [&](bool swapped, bool signTurned) {
    WindowTree::T_View v{33411, "CIoViewWebCapitalFlow", true, true, e2e::T_Box{0, 0, 1200, 900}, {}, {}};
    auto text = [&](int x, int y, const std::string& t) { v.texts.push_back({e2e::T_Box{x, y, x + 60, y + 16}, 16, t}); };
    text(2, 5, "资金流向 " + (m_merch->shortName.empty() ? m_merch->name : m_merch->shortName));
    text(54, 40, "资金流向");
    text(54, 70, "一日买卖对比");
    text(107, 100, "买入"), text(445, 100, Decimals(buy / pieUnit, 0) + (pieUnit > 1 ? " 万股" : " 股"));
    text(107, 127, "卖出"), text(454, 127, Decimals(sell / pieUnit, 0) + (pieUnit > 1 ? " 万股" : " 股"));
    text(54, 160, "成交明细");
    text(124, 190, "单别"), text(286, 190, "买入"), text(902, 190, "卖出");
    for (int c = 0; c < 4; ++c) {
      const bool swap = swapped && c == swapClass;
      text(63, 215 + 27 * c, kClasses[c]);
      text(328, 215 + 27 * c, Decimals((swap ? f.sellVolume : f.buyVolume)[c] / unit, 0) + volumeUnit);
      text(945, 215 + 27 * c, Decimals((swap ? f.buyVolume : f.sellVolume)[c] / unit, 0) + volumeUnit);
    }
    text(54, 330, "资金净流入");
    for (int c = 0; c < 4; ++c) {
      const double net = f.buyAmount[c] - f.sellAmount[c];
      const bool up = (std::trunc(net / netUnit) > 0) != (signTurned && c == signClass);
      text(63, 360 + 27 * c, kNets[c]);
      text(521, 360 + 27 * c, (up ? "" : "-") + Decimals(std::trunc(std::fabs(net / netUnit)), 0) + netText);
    }
    return v;
  };
  const auto right = e2e::JudgeTruth("web资金流向", 33411, view(false, false), m_tree, m_market);
  EXPECT_EQ(right.state, E_Truth::Agrees) << right.detail;
  const auto swapped = e2e::JudgeTruth("web资金流向", 33411, view(true, false), m_tree, m_market);
  EXPECT_EQ(swapped.state, E_Truth::Differs) << swapped.detail;
  EXPECT_NE(swapped.detail.find(std::string(kClasses[swapClass]) + " 买入 shown"), std::string::npos) << swapped.detail;
  const auto turned = e2e::JudgeTruth("web资金流向", 33411, view(false, true), m_tree, m_market);
  EXPECT_EQ(turned.state, E_Truth::Differs) << turned.detail;
  EXPECT_NE(turned.detail.find(std::string(kNets[signClass]) + " 净流入 shown"), std::string::npos) << turned.detail;
  // the page before the view handed it the flows: looked at again
  WindowTree::T_View waiting{33411, "CIoViewWebCapitalFlow", true, true, e2e::T_Box{0, 0, 1200, 900}, {}, {}};
  waiting.texts.push_back({e2e::T_Box{54, 40, 130, 56}, 16, "正在读取资金流向数据…"});
  const auto early = e2e::JudgeTruth("web资金流向", 33411, waiting, m_tree, m_market);
  EXPECT_EQ(early.state, E_Truth::NotJudged);
  EXPECT_TRUE(early.bUnsettled) << early.detail;
}

}  // namespace
