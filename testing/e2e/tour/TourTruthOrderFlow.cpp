// The order-flow views judged against today's trades classed by their amount: 大单排行 (eight
// boxes, each the market's first ten by one figure) and 大单统计 (a report of each class's
// volumes and amounts). Both at their 单日 period, the one they open with.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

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

// The order flow of every merch at each moment (an index places no orders: it is left out).
struct T_MarketFlows {
  std::vector<const peers::SimMerch*> ranked;                 // the merchs that place orders
  std::map<uint32_t, std::vector<truth::OrderFlow>> byMoment;  // by merch index
};
T_MarketFlows FlowsOf(const peers::QuoteMarket& mk, const std::vector<uint32_t>& moments) {
  T_MarketFlows f;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind != peers::SimKind::Index) f.ranked.push_back(&m);
  for (uint32_t at : moments) {
    auto& flows = f.byMoment[at];
    flows.resize(mk.Merchs().size());
    for (const peers::SimMerch* m : f.ranked) flows[m->index] = truth::OrderFlowOf(mk, m->index, at);
  }
  return f;
}

// Whether rows are the market's first by a key at one of the moments: in its order (ties either
// way) and none of the others beyond the last row. "ranked", else what is wrong and when.
std::string RankedAt(const T_MarketFlows& flows, const std::vector<const peers::SimMerch*>& rows,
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
    for (const peers::SimMerch* m : flows.ranked) {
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
    const std::string order = RankedAt(flows, merchs, b.rank->figure, true, moments);
    look.checks.push_back(T_Check{"order", title + " " + order, 0, order == "ranked"});
  }
  return Verdict({look}, std::to_string(boxes.size()) + " big-order rankings (" + std::to_string(rows) +
                             " rows) of today's trades");
}

// ---- 大单统计: a report whose captions run over two or three lines ("超大单" "净额" "(万元)"), each
// row's class figures against its merch's order flow at the moment that agrees best with the row,
// and the rows in the order of the column marked ↓/↑ at one of the moments ----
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
    T_Look best;
    for (uint32_t at : moments) {
      T_Look row{at, {}};
      const truth::OrderFlow& f = flows.byMoment.at(at)[m->index];
      for (size_t c = 0; c < captions.size() && c < grid->rows[r].size(); ++c) {
        const std::string& cell = grid->rows[r][c];
        if (cell.empty()) continue;
        if (captions[c] == "最新(元)") row.checks.push_back(Compare(code + " 最新", cell, truth::PanelOf(mk, m->index, at).last));
        if (auto it = columns.find(captions[c]); it != columns.end())
          row.checks.push_back(Compare(code + " " + captions[c], cell, it->second(f)));
      }
      if (best.checks.empty() || row.Agreeing() > best.Agreeing()) best = std::move(row);
    }
    look.checks.insert(look.checks.end(), best.checks.begin(), best.checks.end());
  }
  if (rows.empty()) {
    v.detail = "no row of a known code";
    return v;
  }
  // the rows in the order of the marked column, else of the one the view opens sorted by (its mark
  // is a picture): the market's first rows by it
  std::string by = "超大单净额(万元)";
  bool descending = true;
  if (sorted && sorted->first < captions.size()) by = captions[sorted->first], descending = sorted->second;
  std::string what = "first " + std::to_string(rows.size()) + " rows of today's order flow";
  if (auto it = columns.find(by); it != columns.end() &&
                                  std::find(captions.begin(), captions.end(), by) != captions.end()) {
    const std::string order = RankedAt(flows, rows, it->second, descending, moments);
    look.checks.push_back(T_Check{"order", by + " " + order, 0, order == "ranked"});
    what += " and their order by " + by + (descending ? " ↓" : " ↑");
  }
  return Verdict({look}, what);
}

}  // namespace e2e
