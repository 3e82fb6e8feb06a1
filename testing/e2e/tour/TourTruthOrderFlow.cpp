// The order-flow views judged against today's trades classed by their amount: 大单排行 (eight
// boxes, each the market's first ten by one figure) and 大单统计 (a report of each class's
// volumes and amounts). Both at their 单日 period, the one they open with.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "QuoteServer.h"
#include "TourTruthKit.h"
#include "Truth.h"

namespace e2e {

namespace {

// The merch of a row: its code, and among a code's merchs the one of the name shown.
const peers::SimMerch* BigOrderMerch(const peers::QuoteMarket& mk, const std::string& code, const std::string& name) {
  const peers::SimMerch* found = nullptr;
  for (const peers::SimMerch& m : mk.Merchs()) {
    if (m.code != code) continue;
    if (m.name == name || m.shortName == name) return &m;
    if (!found) found = &m;
  }
  return name.empty() ? found : nullptr;
}

using OrderFlowFigure = std::function<double(const truth::OrderFlow&)>;

struct T_BigOrderBox {
  const char* title;
  const char* caption;  // the value column's
  OrderFlowFigure figure;
};

// clang-format off
const T_BigOrderBox kBigOrderBoxes[] = {
  {"超大单换手率10强", "换手率(%)", [](const truth::OrderFlow& f) { return f.TurnoverPercent(0); }},
  {"大单换手率10强", "换手率(%)", [](const truth::OrderFlow& f) { return f.TurnoverPercent(1); }},
  {"超大单买入金额10强", "买入金额(万元)", [](const truth::OrderFlow& f) { return f.buyAmount[0] / 1e4; }},
  {"大单买入金额10强", "买入金额(万元)", [](const truth::OrderFlow& f) { return f.buyAmount[1] / 1e4; }},
  {"成交笔数10强", "成交笔数(笔)", [](const truth::OrderFlow& f) { return double(f.trades); }},
  {"每笔金额10强", "每笔金额(万元)", [](const truth::OrderFlow& f) { return f.AmountPerTrade() / 1e4; }},
  {"每笔股数10强", "每笔股数(股)", [](const truth::OrderFlow& f) { return f.SharesPerTrade(); }},
  {"买入比例10强", "买入比例(%)", [](const truth::OrderFlow& f) { return f.BuyPercent(); }},
};
// clang-format on

bool SameOrderFigure(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

// The order flow of every merch at each moment (an index places no orders, and a code of more
// than 10 characters has no figures to rank by: they are left out).
struct T_MarketFlows {
  std::vector<const peers::SimMerch*> ranked;                 // the merchs that place orders
  std::map<uint32_t, std::vector<truth::OrderFlow>> byMoment;  // by merch index
};
T_MarketFlows FlowsOf(const peers::QuoteMarket& mk, const std::vector<uint32_t>& moments) {
  T_MarketFlows f;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind != peers::SimKind::Index && m.code.size() <= 10) f.ranked.push_back(&m);
  for (uint32_t at : moments) {
    auto& flows = f.byMoment[at];
    flows.resize(mk.Merchs().size());
    for (const peers::SimMerch* m : f.ranked) flows[m->index] = truth::OrderFlowOf(mk, m->index, at);
  }
  return f;
}

// The block 大单统计 opens on: the first of the big-order collection ("大单板块", 76) in the block
// file the servers send (the first forty shares of the first A-share market).
std::vector<const peers::SimMerch*> BigOrderBlock(const peers::QuoteMarket& mk) {
  static const std::vector<std::pair<uint16_t, std::string>> kMembers = [] {
    std::vector<std::pair<uint16_t, std::string>> keys;
    const peers::QuoteServer server;  // the servers' layout: its block file
    for (const peers::QuoteServer::LogicBlockEntry& b : server.LogicBlocks())
      if (b.id / 100 == 76) {
        for (const peers::SimMerch* m : b.members) keys.emplace_back(m->market, m->code);
        break;
      }
    return keys;
  }();
  std::vector<const peers::SimMerch*> out;
  for (const auto& [market, code] : kMembers)
    if (const peers::SimMerch* m = mk.Find(market, code)) out.push_back(m);
  return out;
}

// Whether rows are the first of the candidates by a key at one of the moments: in its order (ties
// either way) and none of the other candidates beyond the last row. "ranked", else what is wrong and when.
std::string RankedAt(const T_MarketFlows& flows, const std::vector<const peers::SimMerch*>& candidates,
                     const std::vector<const peers::SimMerch*>& rows,
                     const std::function<double(const truth::OrderFlow&)>& figure, bool descending,
                     const std::vector<uint32_t>& moments) {
  std::string order;
  for (uint32_t at : moments) {
    const std::vector<truth::OrderFlow>& flow = flows.byMoment.at(at);
    auto key = [&](const peers::SimMerch* m) { return (descending ? 1 : -1) * figure(flow[m->index]); };
    std::string wrong;
    double last = 0;
    for (size_t r = 0; r < rows.size() && wrong.empty(); ++r) {
      const double k = key(rows[r]);
      if (r && k > last && !SameOrderFigure(k, last))
        wrong = "row " + std::to_string(r + 1) + " " + rows[r]->code + " " + truthkit::Figure(figure(flow[rows[r]->index])) +
                " out of order after " + truthkit::Figure(descending ? last : -last);
      last = r ? std::min(last, k) : k;
    }
    for (const peers::SimMerch* m : candidates) {
      if (!wrong.empty()) break;
      if (std::find(rows.begin(), rows.end(), m) != rows.end()) continue;
      const double k = key(m);
      if (k > last && !SameOrderFigure(k, last))
        wrong = m->code + " " + truthkit::Figure(figure(flow[m->index])) + " left out beyond the last row's " +
                truthkit::Figure(descending ? last : -last);
    }
    if (order.empty() || wrong.empty()) order = wrong.empty() ? "ranked" : wrong + " at " + truth::TimeText(at);
    if (wrong.empty()) break;
  }
  return order;
}

}  // namespace

// ---- 大单排行: a box a ranking, its rows the market's first (indices place no orders) by the
// box's figure, each row's figure the truth's at a moment of the look, the box's rows in order and
// none left out that the truth ranks above its last at one of the moments up to the look ----
T_TruthVerdict JudgeBigOrderRank(const qtest::ScreenText& shown, TourMarket& market,
                                 const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  struct T_Box {
    const T_BigOrderBox* rank;
    const qtest::T_ScreenItem* title;
    std::vector<std::pair<const peers::SimMerch*, std::string>> rows;  // merch, value shown
  };
  std::vector<T_Box> boxes;
  for (const T_BigOrderBox& r : kBigOrderBoxes)
    if (const qtest::T_ScreenItem* t = shown.Find(r.title); t && t->text == r.title) boxes.push_back({&r, t, {}});
  if (boxes.empty()) {
    v.detail = "no ranking's title (超大单换手率10强 ...)";
    return v;
  }
  // a box spans halfway to its neighbours' titles on its line, down to the next line of titles
  int width = 0;
  for (const T_Box& a : boxes)
    for (const T_Box& b : boxes)
      if (&a != &b && std::abs(a.title->CentreY() - b.title->CentreY()) < a.title->height) {
        const int d = std::abs(a.title->CentreX() - b.title->CentreX());
        if (d > 0 && (!width || d < width)) width = d;
      }
  if (!width) width = 400;
  std::vector<std::string> unread;
  for (T_Box& b : boxes) {
    int bottom = 1 << 30;
    for (const T_Box& o : boxes)
      if (o.title->top > b.title->bottom) bottom = std::min(bottom, o.title->top);
    const qtest::ScreenText inBox = shown.Within(b.title->CentreX() - width / 2, b.title->bottom,
                                          b.title->CentreX() + width / 2, bottom);
    const auto grid = inBox.Grid({"代码", "名称", b.rank->caption});
    if (grid)
      for (size_t r = 0; r < grid->rows.size(); ++r) {
        const std::string code = CodeIn(grid->Cell(r, "代码"));
        if (code.empty()) continue;
        const peers::SimMerch* m = BigOrderMerch(mk, code, Trimmed(grid->Cell(r, "名称")));
        b.rows.emplace_back(m, grid->Cell(r, b.rank->caption));
        if (!m) unread.push_back(code + " " + grid->Cell(r, "名称"));
      }
    if (b.rows.empty()) unread.push_back(std::string(b.rank->title) + ": no row");
  }
  // the truth of every merch that places orders, at each moment
  const T_MarketFlows flows = FlowsOf(mk, moments);
  T_Look look{moments.empty() ? 0 : moments.front(), {}};
  for (const std::string& u : unread) look.checks.push_back(T_Check{u, "no merch of that code and name", 0, false});
  size_t rows = 0;
  for (const T_Box& b : boxes) {
    const std::string title = b.rank->title;
    bool complete = true;
    for (const auto& [m, value] : b.rows) {
      if (!m) {
        complete = false;
        continue;
      }
      ++rows;
      // the row at the moment that agrees best (its figures are pushed as they change)
      T_Check best;
      for (uint32_t at : moments) {
        T_Check c = Compare(title + " " + m->code, value, b.rank->figure(flows.byMoment.at(at)[m->index]));
        if (best.name.empty() || (c.agrees && !best.agrees)) best = c;
      }
      look.checks.push_back(best);
    }
    if (!complete || b.rows.empty()) continue;
    // in the order of their figures, and the first of the market at a moment
    std::vector<const peers::SimMerch*> merchs;
    for (const auto& row : b.rows) merchs.push_back(row.first);
    const std::string order = RankedAt(flows, flows.ranked, merchs, b.rank->figure, true, moments);
    look.checks.push_back(T_Check{"order", title + " " + order, 0, order == "ranked"});
  }
  return Verdict({look}, std::to_string(boxes.size()) + " big-order rankings (" + std::to_string(rows) +
                             " rows) of today's trades");
}

// ---- 大单统计: a report whose captions run over two or three lines ("超大单" "净额" "(万元)"), each
// row's class figures against its merch's order flow at the moment that agrees best with the row,
// and the rows the first of the view's block in the order of the sorted column at one of the
// moments ----
T_TruthVerdict JudgeBigOrderReport(const qtest::ScreenText& shown, TourMarket& market,
                                   const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto grid = shown.Grid({"代码", "名称"});
  if (!grid) {
    v.detail = "no 代码/名称 header";
    return v;
  }
  // the captions: each header with the lines under it down to the first row of a code
  std::vector<std::string> captions = grid->headers;
  std::optional<std::pair<size_t, bool>> sorted;  // column, descending
  size_t first = 0;
  for (; first < grid->rows.size() && CodeIn(grid->Cell(first, "代码")).empty(); ++first)
    for (size_t c = 0; c < captions.size() && c < grid->rows[first].size(); ++c) {
      std::string cell = grid->rows[first][c];
      for (const auto& [mark, down] : {std::pair<const char*, bool>{"↓", true}, {"↑", false}})
        if (const size_t at = cell.find(mark); at != std::string::npos) {
          sorted = std::make_pair(c, down);
          cell.erase(at, std::string(mark).size());
        }
      captions[c] += Trimmed(cell);
    }
  for (size_t c = 0; c < captions.size(); ++c)
    for (const auto& [mark, down] : {std::pair<const char*, bool>{"↓", true}, {"↑", false}})
      if (const size_t at = captions[c].find(mark); at != std::string::npos) {
        sorted = std::make_pair(c, down);
        captions[c].erase(at, std::string(mark).size());
      }
  using ColumnFigure = std::function<double(const truth::OrderFlow&)>;
  auto net = [](int c, bool amount) -> ColumnFigure {
    return [=](const truth::OrderFlow& f) {
      return amount ? (f.buyAmount[c] - f.sellAmount[c]) / 1e4 : (f.buyVolume[c] - f.sellVolume[c]) / 1e4;
    };
  };
  // clang-format off
  const std::map<std::string, ColumnFigure> columns = {
    {"超大单净额(万元)", net(0, true)},
    {"超大单净买入(万股)", net(0, false)},
    {"超大单买入量(万股)", [](const truth::OrderFlow& f) { return f.buyVolume[0] / 1e4; }},
    {"超大单卖出量(万股)", [](const truth::OrderFlow& f) { return f.sellVolume[0] / 1e4; }},
    {"大单净额(万元)", net(1, true)},
    {"大单买入量(万股)", [](const truth::OrderFlow& f) { return f.buyVolume[1] / 1e4; }},
    {"大单卖出量(万股)", [](const truth::OrderFlow& f) { return f.sellVolume[1] / 1e4; }},
    {"中单净额(万元)", net(2, true)},
    {"小单净额(万元)", net(3, true)},
    {"中小单买入量(万股)", [](const truth::OrderFlow& f) { return (f.buyVolume[2] + f.buyVolume[3]) / 1e4; }},
    {"中小单卖出量(万股)", [](const truth::OrderFlow& f) { return (f.sellVolume[2] + f.sellVolume[3]) / 1e4; }},
    {"买入总金额(万元)", [](const truth::OrderFlow& f) { return f.BuyAmount() / 1e4; }},
    {"卖出总金额(万元)", [](const truth::OrderFlow& f) { return f.SellAmount() / 1e4; }},
    {"每笔金额(万元)", [](const truth::OrderFlow& f) { return f.AmountPerTrade() / 1e4; }},
    {"每笔股数(股)", [](const truth::OrderFlow& f) { return f.SharesPerTrade(); }},
    {"超大单换手率(%)", [](const truth::OrderFlow& f) { return f.TurnoverPercent(0); }},
    {"大单换手率(%)", [](const truth::OrderFlow& f) { return f.TurnoverPercent(1); }},
  };
  // clang-format on
  const T_MarketFlows flows = FlowsOf(mk, moments);
  T_Look look{moments.empty() ? 0 : moments.front(), {}};
  std::vector<const peers::SimMerch*> rows;
  for (size_t r = first; r < grid->rows.size() && rows.size() < 8; ++r) {
    const std::string code = CodeIn(grid->Cell(r, "代码")), name = Trimmed(grid->Cell(r, "名称"));
    if (code.empty()) continue;
    const peers::SimMerch* m = BigOrderMerch(mk, code, name);
    if (!m || m->kind == peers::SimKind::Index) {
      look.checks.push_back(T_Check{code + " " + name, "no merch of that code and name", 0, false});
      continue;
    }
    rows.push_back(m);
    // the price and the order-flow figures come by pushes of their own: each at its best moment
    T_Look best, price;
    for (uint32_t at : moments) {
      T_Look row{at, {}}, last{at, {}};
      const truth::OrderFlow& f = flows.byMoment.at(at)[m->index];
      for (size_t c = 0; c < captions.size() && c < grid->rows[r].size(); ++c) {
        const std::string& cell = grid->rows[r][c];
        if (cell.empty()) continue;
        if (captions[c] == "最新(元)") last.checks.push_back(Compare(code + " 最新", cell, truth::PanelOf(mk, m->index, at).last));
        if (auto it = columns.find(captions[c]); it != columns.end())
          row.checks.push_back(Compare(code + " " + captions[c], cell, it->second(f)));
      }
      if (best.checks.empty() || row.Agreeing() > best.Agreeing()) best = std::move(row);
      if (price.checks.empty() || last.Agreeing() > price.Agreeing()) price = std::move(last);
    }
    look.checks.insert(look.checks.end(), price.checks.begin(), price.checks.end());
    look.checks.insert(look.checks.end(), best.checks.begin(), best.checks.end());
  }
  if (rows.empty()) {
    v.detail = "no row of a known code";
    return v;
  }
  // the rows in the order of the marked column, else of the one the view opens sorted by (its mark
  // is a picture): the first of its block by it
  std::string by = "超大单净额(万元)";
  bool descending = true;
  if (sorted && sorted->first < captions.size()) by = captions[sorted->first], descending = sorted->second;
  std::string what = "first " + std::to_string(rows.size()) + " rows of today's order flow";
  if (auto it = columns.find(by); it != columns.end() &&
                                  std::find(captions.begin(), captions.end(), by) != captions.end()) {
    const std::string order = RankedAt(flows, BigOrderBlock(mk), rows, it->second, descending, moments);
    look.checks.push_back(T_Check{"order", by + " " + order, 0, order == "ranked"});
    what += " and their order by " + by + (descending ? " ↓" : " ↑");
  }
  return Verdict({look}, what);
}

// ---- 资金流向: the day's buys and sells of one merch by class, in 万 when the largest figure of a
// panel reaches 10000 (the pie's when the sells do): the pie's "buy(share%)" over "sell(share%)"
// (万股), each class's bought and sold volume right of its bars (万股), each class's net amount
// above its label under the net bars (万元, unsigned) ----
T_TruthVerdict JudgeCapitalFlow(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const qtest::T_ScreenItem* pieTitle = shown.FindContaining("买卖对比(");
  const qtest::T_ScreenItem* detailTitle = shown.FindContaining("成交明细(");
  const qtest::T_ScreenItem* netTitle = shown.FindContaining("买卖净额(");
  if (!pieTitle || !detailTitle || !netTitle) {
    v.detail = "no 买卖对比/成交明细/买卖净额 title";
    return v;
  }
  if (pieTitle->text.rfind("一日", 0) != 0) {
    v.detail = "the five days' figures (" + pieTitle->text + "): judged in one-day mode only";
    return v;
  }
  // the merch by the name the title line shows after the view's name
  const peers::SimMerch* merch = nullptr;
  const peers::SimMerch* panel = ShownMerch(mk, qtest::ScreenText(), tree);
  if (const qtest::T_ScreenItem* caption = shown.Find("资金流向"))
    for (const auto& line : shown.Lines())
      if (!line.empty() && std::abs(line.front()->CentreY() - caption->CentreY()) < caption->height / 2 + 1)
        for (const qtest::T_ScreenItem* i : line) {
          const std::string name = Trimmed(i->text);
          if (panel && (panel->name == name || panel->shortName == name)) merch = panel;
          for (const peers::SimMerch& m : mk.Merchs())
            if (!merch && m.kind == peers::SimKind::Stock && (m.name == name || m.shortName == name)) merch = &m;
        }
  if (!merch) {
    v.detail = "no merch named in the title";
    return v;
  }
  const auto tenThousands = [](const qtest::T_ScreenItem* title) { return title->text.find("(万") != std::string::npos; };
  // the pie's two texts: "14(74%)", the buys above the sells
  std::vector<const qtest::T_ScreenItem*> pie;
  for (const auto& i : shown.Items())
    if (i.top > pieTitle->bottom && i.bottom < detailTitle->top && i.text.find("%)") != std::string::npos) pie.push_back(&i);
  std::sort(pie.begin(), pie.end(), [](auto* a, auto* b) { return a->top < b->top; });
  // a class's figure right of its bar: the label whose line has a figure right of it
  const auto rightOf = [&](const char* label) -> std::string {
    for (const auto& line : shown.Lines())
      for (size_t k = 0; k + 1 < line.size(); ++k)
        if (Trimmed(line[k]->text) == label && line[k]->top > detailTitle->bottom && line[k]->bottom < netTitle->top &&
            qtest::ParseFigure(line[k + 1]->text))
          return line[k + 1]->text;
    return "";
  };
  // a class's net amount: the figure above its label under the net bars
  const auto above = [&](const char* label) -> std::string {
    const qtest::T_ScreenItem* at = nullptr;
    for (const auto& i : shown.Items())
      if (Trimmed(i.text) == label && i.top > netTitle->bottom && (!at || i.top > at->top)) at = &i;
    if (!at) return "";
    const qtest::T_ScreenItem* best = nullptr;
    for (const auto& i : shown.Items())
      if (i.top > netTitle->bottom && i.bottom <= at->top && std::abs(i.CentreX() - at->CentreX()) <= at->right - at->left &&
          qtest::ParseFigure(i.text) && (!best || i.top > best->top))
        best = &i;
    return best ? best->text : "";
  };
  const char* kClasses[4][2] = {{"超大单", "(机构)"}, {"大单", "(大户)"}, {"中单", "(中户)"}, {"小单", "(小户)"}};
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const truth::OrderFlow f = truth::OrderFlowOf(mk, merch->index, at);
    T_Look look{at, {}};
    double buy = 0, sell = 0, most = 1;
    for (int c = 0; c < 4; ++c)
      buy += f.buyVolume[c], sell += f.sellVolume[c], most = std::max({most, f.buyVolume[c], f.sellVolume[c]});
    // the pie
    const double pieUnit = sell >= 1e4 ? 1e4 : 1;
    look.checks.push_back(T_Check{"买卖对比 unit", pieTitle->text, 0, tenThousands(pieTitle) == (pieUnit > 1)});
    for (size_t k = 0; k < 2; ++k) {
      const double volume = k ? sell : buy;
      const std::string text = k < pie.size() ? pie[k]->text : "";
      const size_t open = text.find('(');
      const char* side = k ? "卖" : "买";
      look.checks.push_back(Compare(std::string("对比 ") + side, text.substr(0, open), volume / pieUnit, false));
      look.checks.push_back(Compare(std::string("对比 ") + side + "%",
                                    open == std::string::npos ? "" : text.substr(open + 1, text.size() - open - 2),
                                    buy + sell > 0 ? volume * 100 / (buy + sell) : 0, false));
    }
    // the bars
    const double detailUnit = most >= 1e4 ? 1e4 : 1;
    look.checks.push_back(T_Check{"成交明细 unit", detailTitle->text, 0, tenThousands(detailTitle) == (detailUnit > 1)});
    for (int c = 0; c < 4; ++c) {
      look.checks.push_back(Compare(std::string(kClasses[c][0]) + " 买入", rightOf(kClasses[c][0]), f.buyVolume[c] / detailUnit, false));
      look.checks.push_back(Compare(std::string(kClasses[c][1]) + " 卖出", rightOf(kClasses[c][1]), f.sellVolume[c] / detailUnit, false));
    }
    // the net amounts
    double netMost = 0;
    for (int c = 0; c < 4; ++c) netMost = std::max(netMost, std::fabs(f.buyAmount[c] - f.sellAmount[c]));
    const double netUnit = netMost >= 1e4 ? 1e4 : 1;
    look.checks.push_back(T_Check{"买卖净额 unit", netTitle->text, 0, tenThousands(netTitle) == (netUnit > 1)});
    for (int c = 0; c < 4; ++c)
      look.checks.push_back(Compare(std::string(kClasses[c][0]) + " 净额", above(kClasses[c][0]),
                                    std::fabs(f.buyAmount[c] - f.sellAmount[c]) / netUnit, false));
    looks.push_back(std::move(look));
  }
  return Verdict(looks, merch->code + " " + merch->name + " today's order flow by class");
}

}  // namespace e2e
