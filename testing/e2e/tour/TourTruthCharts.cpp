// Charts judged by their titles at the newest node: the tick chart (a node a trade) and the
// index trend's merch read from its title; the multi-period K-lines by each cell's last-price box.
#include <cmath>
#include <map>

#include "TourTruthKit.h"
#include "Truth.h"

namespace e2e {

const peers::SimMerch* ChartTitleMerch(const peers::QuoteMarket& market, const qtest::ScreenText& shown,
                                       peers::SimKind kind, std::string* price) {
  for (const auto& line : shown.Lines()) {
    std::string s = qtest::ScreenText::Joined(line);
    for (size_t p; (p = s.find("\uff1a")) != std::string::npos;) s.replace(p, 3, ":");
    for (const peers::SimMerch& m : market.Merchs()) {
      if (m.kind != kind) continue;
      size_t at = std::string::npos, after = 0;
      for (const std::string& name : {m.shortName, m.name}) {
        if (name.empty() || at != std::string::npos) continue;
        const std::string title = kind == peers::SimKind::Index ? name + ":" : name + " " + m.code + ":";
        if (const size_t p = s.find(title); p != std::string::npos && (p == 0 || s[p - 1] == ' '))
          at = p, after = p + title.size();
      }
      if (at == std::string::npos) continue;
      if (price) {
        const size_t end = s.find(' ', after);
        *price = s.substr(after, end == std::string::npos ? std::string::npos : end - after);
      }
      return &m;
    }
  }
  return nullptr;
}

// ---- 闪电图: the title at the newest trade, "松禾 600000:33.11 均线:33.19", and the VOLFS lines
// over the trades' volumes (shares) ----
T_TruthVerdict JudgeTickChart(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  std::string price;
  const peers::SimMerch* m = ChartTitleMerch(mk, shown, peers::SimKind::Stock, &price);
  if (!m) m = ChartTitleMerch(mk, shown, peers::SimKind::HongKong, &price);
  if (!m) {
    v.detail = "no \"name code:price\" title read";
    return v;
  }
  const auto pairs = shown.TitlePairs();
  const auto pair = [&](const char* name) -> std::string {
    const auto it = pairs.find(name);
    return it == pairs.end() ? "" : it->second;
  };
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const truth::TickChart c = truth::TickChartOf(mk, m->index, at);
    if (!c.trades) continue;
    T_Look look{at, {}};
    look.checks.push_back(Compare(m->code, price, c.last));
    look.checks.push_back(Compare("均线", pair("均线"), c.mean, false));
    look.checks.push_back(Compare("VOLUME", pair("VOLUME"), c.volume, false));
    look.checks.push_back(Compare("MAVOL1", pair("MAVOL1"), c.volume5));
    look.checks.push_back(Compare("MAVOL2", pair("MAVOL2"), c.volume10));
    looks.push_back(std::move(look));
  }
  if (looks.empty()) {
    v.detail = m->code + ": no trade today yet";
    return v;
  }
  return Verdict(looks, m->code + " tick chart newest trade");
}

namespace {

// A cell of a view of cells side by side, each under its title: from its title to the next title right
// of it on its row and below it in its column.
qtest::ScreenText CellUnder(const qtest::ScreenText& shown, const qtest::T_ScreenItem& title,
                            const std::vector<const qtest::T_ScreenItem*>& titles) {
  int right = 1 << 30, bottom = 1 << 30;
  for (const qtest::T_ScreenItem* o : titles) {
    if (std::abs(o->top - title.top) < title.height && o->left > title.left) right = std::min(right, o->left);
    if (o->top > title.bottom && std::abs(o->left - title.left) < 4 * title.height) bottom = std::min(bottom, o->top);
  }
  return shown.Within(title.left - 2, title.top - 2, right - 2, bottom - 2);
}

// The cells' verdicts as one: differing when one differs, agreeing when all agree.
struct T_CellVerdicts {
  int judged = 0, agreeing = 0;
  bool differs = false;
  std::string details;
  void Add(const T_TruthVerdict& t) {
    ++judged;
    agreeing += t.state == E_Truth::Agrees;
    differs = differs || t.state == E_Truth::Differs;
    details += (details.empty() ? "" : "; ") + t.detail;
  }
  T_TruthVerdict Verdict() const {
    T_TruthVerdict v;
    v.state = differs ? E_Truth::Differs : agreeing == judged ? E_Truth::Agrees : E_Truth::NotJudged;
    v.detail = std::to_string(agreeing) + "/" + std::to_string(judged) + " cells agree: " + details;
    return v;
  }
};

}  // namespace

// ---- 多股同列: cells side by side, each a trend titled "松禾:33.14 均线:33.19" over its VOLFS
// lines; a cell's merch by the short name of its title (of several merchs of that name, the one
// whose figures it shows best, named) ----
T_TruthVerdict JudgeMultiMerchTrend(const qtest::ScreenText& shown, TourMarket& market,
                                    const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  struct T_Cell {
    const qtest::T_ScreenItem* title;
    std::string name;
  };
  std::vector<T_Cell> cells;
  for (const auto& i : shown.Items()) {
    const size_t colon = i.text.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const std::string name = Trimmed(i.text.substr(0, colon));
    if (name == "均线" || name.rfind("VOL", 0) == 0 || name.rfind("MAVOL", 0) == 0) continue;
    bool known = false;
    for (const peers::SimMerch& m : mk.Merchs()) known = known || m.shortName == name || m.name == name;
    if (known) cells.push_back({&i, name});
  }
  if (cells.empty()) {
    v.detail = "no cell's title \"name:price\" read";
    return v;
  }
  T_CellVerdicts verdicts;
  std::vector<const qtest::T_ScreenItem*> titles;
  for (const T_Cell& c : cells) titles.push_back(c.title);
  for (const T_Cell& c : cells) {
    const qtest::ScreenText cell = CellUnder(shown, *c.title, titles);
    T_TruthVerdict best;
    const peers::SimMerch* bestMerch = nullptr;
    auto rank = [](const T_TruthVerdict& t) { return t.state == E_Truth::Agrees ? 2 : t.state == E_Truth::Differs ? 1 : 0; };
    for (const peers::SimMerch& m : mk.Merchs()) {
      if (m.shortName != c.name && m.name != c.name) continue;
      T_TruthVerdict t = JudgeTrendOf(cell, m, market, moments);
      if (!bestMerch || rank(t) > rank(best)) best = t, bestMerch = &m;
    }
    verdicts.Add(best);
  }
  return verdicts.Verdict();
}

// ---- 多周期同列: K-lines of one merch side by side, each titled "松禾  5分钟" (the short name and
// its period, no figure) beside its price axis; the box on the axis at the newest bar's close, the
// one figure of the market a cell draws, is that period's newest bar's close ----
T_TruthVerdict JudgeMultiPeriodKLine(const qtest::ScreenText& shown, TourMarket& market,
                                     const std::vector<uint32_t>& moments, int cellsExpected) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  static const truth::Period kPeriods[] = {truth::Period::Min1,  truth::Period::Min5, truth::Period::Min15,
                                           truth::Period::Min30, truth::Period::Min60, truth::Period::Day,
                                           truth::Period::Week,  truth::Period::Month};
  struct T_Cell {
    const qtest::T_ScreenItem* title;
    std::string name;
    truth::Period period;
  };
  std::vector<T_Cell> cells;
  for (const auto& i : shown.Items()) {
    const std::string t = Trimmed(i.text);
    const size_t gap = t.find("  ");
    if (gap == std::string::npos || gap == 0) continue;
    const std::string name = t.substr(0, gap), rest = Trimmed(t.substr(gap));
    for (truth::Period p : kPeriods)
      if (rest == truth::PeriodName(p)) {
        bool known = false;
        for (const peers::SimMerch& m : mk.Merchs()) known = known || m.shortName == name || m.name == name;
        if (known) cells.push_back({&i, name, p});
      }
  }
  if (cells.empty()) {
    v.detail = "no cell's title \"name  period\" read";
    return v;
  }
  T_CellVerdicts verdicts;
  std::vector<const qtest::T_ScreenItem*> titles;
  for (const T_Cell& c : cells) titles.push_back(c.title);
  for (const T_Cell& c : cells) {
    const qtest::ScreenText cell = CellUnder(shown, *c.title, titles);
    // the price axis: the column of marks sharing a right edge; a price with a point apart from it is the box
    std::vector<const qtest::T_ScreenItem*> prices;
    std::map<int, int> edges;
    for (const auto& i : cell.Items())
      if (i.text.find('.') != std::string::npos && qtest::ParseFigure(i.text)) prices.push_back(&i), ++edges[i.right];
    int axis = 0, marks = 0;
    for (const auto& [edge, n] : edges)
      if (n > marks) axis = edge, marks = n;
    std::vector<const qtest::T_ScreenItem*> boxes;
    for (const qtest::T_ScreenItem* i : prices)
      if (marks < 2 || std::abs(i->right - axis) > 3) boxes.push_back(i);
    if (boxes.size() != 1) {
      T_TruthVerdict none;
      none.detail = c.name + " " + truth::PeriodName(c.period) + ": " +
                    (boxes.empty() ? "no last-price box beside its axis" : "more than one price beside its axis");
      verdicts.Add(none);
      continue;
    }
    // of the merchs of that name, the one whose newest bars agree best
    T_TruthVerdict best;
    bool any = false;
    for (const peers::SimMerch& m : mk.Merchs()) {
      if (m.shortName != c.name && m.name != c.name) continue;
      std::vector<T_Look> looks;
      for (uint32_t at : moments) {
        const std::vector<truth::Bar> bars = truth::Bars(mk, m.index, c.period, at);
        if (bars.empty()) continue;
        looks.push_back(T_Look{at, {Compare(std::string(truth::PeriodName(c.period)) + " 最新价", boxes.front()->text,
                                            bars.back().close)}});
      }
      T_TruthVerdict t = Verdict(looks, m.code + " " + truth::PeriodName(c.period) + " newest bar");
      if (!any || (t.state == E_Truth::Agrees && best.state != E_Truth::Agrees)) best = t, any = true;
    }
    verdicts.Add(best);
  }
  v = verdicts.Verdict();
  // a cell whose title is not drawn yet (caught between its paints): another look
  if (verdicts.judged < cellsExpected) {
    v.detail += " (" + std::to_string(cellsExpected - verdicts.judged) + " of its " + std::to_string(cellsExpected) +
                " cells' titles not read)";
    v.bUnsettled = true;
  }
  return v;
}

}  // namespace e2e
