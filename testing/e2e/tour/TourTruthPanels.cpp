// The judges of the panels beside a chart page: 多空资金 (the day's bought and sold amounts' shares),
// 主力成本 (the cost levels of the day bars' volume-weighted closes), 新大利市 (the wide Hong Kong
// panel's labelled figures and its best prices) and 港股成交统计 (the Hong Kong blocks' rising,
// falling and unchanged members and their amounts, day by day), 板块列表 (each block's members today),
// 市场轮廓 (each day's high, low and volume) and 四度空间 (today's volume at each price).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuoteServer.h"
#include "TourTruthKit.h"
#include "Truth.h"

namespace e2e {

using namespace truthkit;

namespace {

// "7.8B", "574M", "-1.9B", "12K": a figure in the thousands/millions/billions form, which cuts its
// digits after the last it shows (a one-decimal figure rounded to two decimals first): "6.3B" stands for
// magnitudes from 6.295B up to 6.4B, "11B" from 11B up to 12B. Nullopt for other texts.
struct T_Scaled {
  double from = 0, to = 0;  // the magnitudes it stands for
  bool negative = false;
};
std::optional<T_Scaled> ScaledFigure(const std::string& text) {
  std::string digits = Trimmed(text);
  if (digits.empty()) return std::nullopt;
  double scale = 1;
  switch (digits.back()) {
    case 'K': scale = 1e3, digits.pop_back(); break;
    case 'M': scale = 1e6, digits.pop_back(); break;
    case 'B': scale = 1e9, digits.pop_back(); break;
    default: break;
  }
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.erase(0, 1);
  char* end = nullptr;
  const double v = std::strtod(digits.c_str(), &end);
  if (digits.empty() || !end || *end) return std::nullopt;
  const size_t dot = digits.find('.');
  const int decimals = dot == std::string::npos ? 0 : int(digits.size() - dot - 1);
  const double place = std::pow(10.0, -decimals);
  return T_Scaled{(v - (decimals ? 0.005 : 0)) * scale, (v + place) * scale, negative};
}

T_Check CompareScaled(const std::string& name, const std::string& shown, double truth) {
  const auto s = ScaledFigure(shown);
  // (the figures travel as floats: seven digits of them hold)
  const double m = std::fabs(truth), slack = m * 1e-6;
  return T_Check{name, shown, truth,
                 s && (truth == 0 || s->negative == (truth < 0)) && m + slack >= s->from && m - slack < s->to};
}

// The merch of the page a panel stands on: its quote panel's code, or, when the record holds none of its
// title (its header's texts lost), the one share or index whose previous close, open, high and low the
// panel shows (null when none or several).
const peers::SimMerch* PageMerch(const peers::QuoteMarket& mk, const WindowTree& tree, const std::vector<uint32_t>& moments) {
  if (const peers::SimMerch* m = ShownMerch(mk, qtest::ScreenText(), tree)) return m;
  for (const auto& v : tree.views) {
    if (!v.front || v.cls != "CIoViewPrice") continue;
    const qtest::ScreenText panel = WindowTree::Screen(v.texts);
    const auto prev = panel.RightOf("昨收"), open = panel.RightOf("今开"), high = panel.RightOf("最高"),
               low = panel.RightOf("最低");
    if (!prev || !open || !high || !low) continue;
    const peers::SimMerch* found = nullptr;
    int fits = 0;
    for (const peers::SimMerch& m : mk.Merchs()) {
      if (m.kind != peers::SimKind::Stock && m.kind != peers::SimKind::HongKong && m.kind != peers::SimKind::Index) continue;
      for (uint32_t at : moments) {
        const truth::Panel p = truth::PanelOf(mk, m.index, at);
        if (qtest::FigureAgrees(*prev, p.prevClose) && qtest::FigureAgrees(*open, p.open) &&
            qtest::FigureAgrees(*high, p.high) && qtest::FigureAgrees(*low, p.low)) {
          found = &m, ++fits;
          break;
        }
      }
    }
    if (fits == 1) return found;
  }
  return nullptr;
}

}  // namespace

// ---- 多空资金: the day's amount bought and sold (a trade a buy unless at the bid), each as a share
// of the two, above its bar ("72.31%" over 多方, "27.69%" over 空方); asked when it opens ----
T_TruthVerdict JudgeLongShortMoney(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                   const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const qtest::T_ScreenItem* longs = shown.Find("多方");
  const qtest::T_ScreenItem* shorts = shown.Find("空方");
  const peers::SimMerch* m = PageMerch(mk, tree, moments);
  if (!longs || !shorts || !m) {
    v.detail = !m ? "no merch shown on its page" : "no 多方/空方 legend";
    return v;
  }
  // each bar's share: the percentage nearest above its legend, in its column
  auto share = [&](const qtest::T_ScreenItem* legend) -> std::string {
    const qtest::T_ScreenItem* best = nullptr;
    for (const auto& i : shown.Items())
      if (i.text.find('%') != std::string::npos && i.bottom <= legend->top &&
          std::abs(i.CentreX() - legend->CentreX()) < 200 && (!best || i.top > best->top))
        best = &i;
    return best ? best->text : "";
  };
  const std::string up = share(longs), down = share(shorts);
  std::vector<T_Look> looks;
  for (uint32_t at : MomentsSinceAsk(market, moments)) {
    const truth::OrderFlow f = truth::OrderFlowOf(mk, m->index, at);
    const double all = f.BuyAmount() + f.SellAmount();
    T_Look look{at, {}};
    look.checks.push_back(Compare("多方", up, all > 0 ? f.BuyAmount() / all * 100 : 0, false));
    look.checks.push_back(Compare("空方", down, all > 0 ? f.SellAmount() / all * 100 : 0, false));
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m->code + " " + m->name + " today's amounts bought and sold");
}

// ---- 主力成本: the latest price and the four cost levels, the day bars' closes weighted by their
// volumes over 5, 10, 30 and 60 days (today's bar as it stands), each right of its caption ----
T_TruthVerdict JudgeMainCost(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                             const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const peers::SimMerch* m = PageMerch(mk, tree, moments);
  if (!m) {
    v.detail = "no merch shown on its page";
    return v;
  }
  // the price: the text left of " 最新价"
  std::string price;
  if (const qtest::T_ScreenItem* label = shown.Find("最新价"))
    for (const auto& i : shown.Items())
      if (std::abs(i.CentreY() - label->CentreY()) < 4 && i.right <= label->left + 2 && qtest::ParseFigure(i.text))
        price = i.text;
  const char* const kLevels[] = {"超短期", "短期", "中期", "长期"};
  const size_t kDays[] = {5, 10, 30, 60};
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const std::vector<truth::Bar> days = truth::Bars(mk, m->index, truth::Period::Day, at);
    T_Look look{at, {}};
    look.checks.push_back(Compare("最新价", price, truth::PanelOf(mk, m->index, at).last));
    for (int k = 0; k < 4; ++k)
      look.checks.push_back(Compare(kLevels[k], shown.RightOf(kLevels[k]).value_or(""), truth::CostLevel(days, kDays[k])));
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m->code + " " + m->name + " cost levels");
}

// ---- 新大利市: the wide Hong Kong panel's labelled figures (收盘价 the latest), 今日最高/最低 as one
// "high/low" text, the best bid and ask under 买入/卖出 ----
T_TruthVerdict JudgeWideLucky(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                              const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  market.Watch(m.index);
  struct T_Label {
    const char* label;
    double (*truth)(const truth::Panel&);
  };
  // clang-format off
  static const T_Label kLabels[] = {
    {"收盘价", [](const truth::Panel& p) { return p.last; }},      {"今日开市", [](const truth::Panel& p) { return p.open; }},
    {"上日收市", [](const truth::Panel& p) { return p.prevClose; }}, {"涨跌", [](const truth::Panel& p) { return p.change; }},
    {"涨跌幅", [](const truth::Panel& p) { return p.changePercent; }}, {"成交股数", [](const truth::Panel& p) { return p.volume; }},
    {"成交金额", [](const truth::Panel& p) { return p.amount; }},    {"均价", [](const truth::Panel& p) { return p.average; }},
  };
  // clang-format on
  const std::string range = shown.RightOf("今日最高/最低").value_or("");
  const size_t slash = range.find('/');
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    T_Look look{at, {}};
    for (const T_Label& l : kLabels) {
      // the latest's caption is 成交价 until the merch's market has opened today
      const auto figure = std::string(l.label) == "收盘价" && !shown.Find("收盘价") ? shown.RightOf("成交价") : shown.RightOf(l.label);
      look.checks.push_back(Compare(l.label, figure.value_or(""), l.truth(p)));
    }
    look.checks.push_back(Compare("今日最高", range.substr(0, slash), p.high));
    look.checks.push_back(Compare("今日最低", slash == std::string::npos ? "" : range.substr(slash + 1), p.low));
    peers::SimQuote book;
    if (market.BookAt(m.index, at, &book)) {
      look.checks.push_back(Compare("买入", shown.Below("买入").value_or(""), book.bid[0].price));
      look.checks.push_back(Compare("卖出", shown.Below("卖出").value_or(""), book.ask[0].price));
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " " + m.name);
}

// ---- 港股成交统计: a column a past trading day ("12-01"), for each block (港股主板, 港联成份, 港企成份,
// 港联综合成份) its members that closed above, below and at the close before, and the amounts of the
// rising (资金流入) and falling (资金流出) ones and their difference (资金净值), in the K/M/B form ----
T_TruthVerdict JudgeMarketStatistics(const qtest::ScreenText& shown, TourMarket& market) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  // the day columns
  struct T_Day {
    const qtest::T_ScreenItem* head;
    uint32_t day;
  };
  std::vector<T_Day> days;
  const time_t todayT = mk.Today();
  std::tm today{};
  gmtime_r(&todayT, &today);
  for (const auto& i : shown.Items()) {
    unsigned mo = 0, d = 0;
    char rest = 0;
    if (std::sscanf(Trimmed(i.text).c_str(), "%2u-%2u%c", &mo, &d, &rest) != 2 || mo < 1 || mo > 12 || d < 1 || d > 31)
      continue;
    std::tm t{};
    t.tm_year = today.tm_year - (int(mo) > today.tm_mon + 1), t.tm_mon = int(mo) - 1, t.tm_mday = int(d);
    days.push_back({&i, uint32_t(timegm(&t))});
  }
  // the blocks' captions, top to bottom, and the rows' labels
  std::vector<const peers::QuoteMarket::HongKongBlock*> shownBlocks;
  std::vector<const qtest::T_ScreenItem*> captions;
  const std::vector<peers::QuoteMarket::HongKongBlock> blocks = mk.HongKongBlocks();
  for (const auto& i : shown.Items())
    for (const auto& b : blocks)
      if (Trimmed(i.text) == b.name) shownBlocks.push_back(&b), captions.push_back(&i);
  if (days.empty() || captions.empty()) {
    v.detail = days.empty() ? "no day column read" : "no block named";
    return v;
  }
  const char* const kRows[] = {"上涨", "下跌", "持平", "资金流入", "资金流出", "资金净值"};
  T_Look look{mk.Now(), {}};
  for (size_t b = 0; b < captions.size(); ++b) {
    // its rows: the labels below its caption (a block's six rows run from above its caption to below it)
    // nearest it, each label once
    // (past days do not move with the moment)
    std::vector<truth::BlockMoves> moves;
    for (const T_Day& d : days) moves.push_back(truth::BlockMovesOf(mk, shownBlocks[b]->members, d.day));
    for (int r = 0; r < 6; ++r) {
      const char* row = kRows[r];
      const qtest::T_ScreenItem* label = nullptr;
      for (const auto& i : shown.Items())
        if (Trimmed(i.text) == row && (!label || std::abs(i.CentreY() - captions[b]->CentreY()) <
                                                     std::abs(label->CentreY() - captions[b]->CentreY())))
          label = &i;
      if (!label) continue;
      for (const T_Day& d : days) {
        const truth::BlockMoves mv = moves[&d - days.data()];
        const double counts[3] = {double(mv.up), double(mv.down), double(mv.even)}, flows[2] = {mv.inflow, mv.outflow};
        std::string cell;
        for (const auto& i : shown.Items())
          if (std::abs(i.CentreY() - label->CentreY()) < 4 && std::abs(i.CentreX() - d.head->CentreX()) < 26)
            cell = i.text;
        const std::string name = shownBlocks[b]->name + " " + row + " " + Trimmed(d.head->text);
        if (r < 3)
          look.checks.push_back(Compare(name, cell, counts[r], false));
        else
          look.checks.push_back(CompareScaled(name, cell, r == 3 ? flows[0] : r == 4 ? flows[1] : flows[0] - flows[1]));
      }
    }
  }
  return Verdict({look}, std::to_string(captions.size()) + " blocks over " + std::to_string(days.size()) + " days");
}

// ---- 板块列表: a row a block of the servers' block file (代码 its id): its members' mean 涨幅% today,
// the one that rose most and its rise, the rising and falling members, rising over all (涨跌比), the
// members' amount and volume, and their mean rise over 3 days (the price now against the close of the
// third trading day before today) ----
T_TruthVerdict JudgeBlockReport(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto grid = shown.Grid({"代码", "板块名称", "涨幅%", "领涨股"});
  if (!grid) {
    v.detail = "no 代码/板块名称/涨幅%/领涨股 header";
    return v;
  }
  static const std::vector<std::pair<int, std::vector<std::pair<uint16_t, std::string>>>> kBlocks = [] {
    std::vector<std::pair<int, std::vector<std::pair<uint16_t, std::string>>>> out;
    const peers::QuoteServer server;  // the servers' layout: its block file
    for (const peers::QuoteServer::LogicBlockEntry& b : server.LogicBlocks()) {
      out.push_back({b.id, {}});
      for (const peers::SimMerch* m : b.members) out.back().second.emplace_back(m->market, m->code);
    }
    return out;
  }();
  struct T_Row {
    size_t row;
    std::string id;
    std::vector<const peers::SimMerch*> members;
  };
  std::vector<T_Row> rows;
  for (size_t r = 0; r < grid->rows.size() && rows.size() < 8; ++r) {
    const std::string id = Trimmed(grid->Cell(r, "代码"));
    for (const auto& [block, keys] : kBlocks)
      if (std::to_string(block) == id) {
        rows.push_back({r, id, {}});
        for (const auto& [market, code] : keys)
          if (const peers::SimMerch* m = mk.Find(market, code)) rows.back().members.push_back(m);
      }
  }
  if (rows.empty()) {
    v.detail = "no row of a block of the block file";
    return v;
  }
  T_Look rowsLook{moments.empty() ? 0 : moments.front(), {}};
  for (const T_Row& r : rows) {
    T_Look best;
    for (uint32_t at : moments) {
      T_Look look{at, {}};
      const truth::BlockDay b = truth::BlockDayOf(mk, r.members, at);
      const std::string name = r.id + " ";
      // a per cent written with two decimals: one that rounds to 0.00 reads "-", as none
      const auto percent = [](double v) { return std::fabs(v) < 0.005 ? 0.0 : v; };
      look.checks.push_back(Compare(name + "涨幅%", grid->Cell(r.row, "涨幅%"), percent(b.rise)));
      const std::string shownLeader = Trimmed(grid->Cell(r.row, "领涨股"));
      look.checks.push_back(T_Check{name + "领涨股", shownLeader, 0,
                                    b.leader && (shownLeader == b.leader->name || shownLeader == b.leader->shortName)});
      look.checks.push_back(Compare(name + "领涨涨幅%", grid->Cell(r.row, "领涨涨幅%"), percent(b.leaderRise)));
      // (a count, an amount or a volume of none reads "-": every one before the block's first trade)
      look.checks.push_back(Compare(name + "上涨家数", grid->Cell(r.row, "上涨家数"), b.up));
      look.checks.push_back(Compare(name + "下跌家数", grid->Cell(r.row, "下跌家数"), b.down));
      const std::string ratio = Trimmed(grid->Cell(r.row, "涨跌比"));
      look.checks.push_back(T_Check{name + "涨跌比", ratio, double(b.up),
                                    ratio == std::to_string(b.up) + "/" + std::to_string(b.members)});
      look.checks.push_back(Compare(name + "总成交额", grid->Cell(r.row, "总成交额"), b.amount));
      look.checks.push_back(Compare(name + "总成交量", grid->Cell(r.row, "总成交量"), b.volume));
      look.checks.push_back(Compare(name + "3日涨幅%", grid->Cell(r.row, "3日涨幅%"), percent(b.rise3)));
      if (best.checks.empty() || look.Agreeing() > best.Agreeing()) best = std::move(look);
    }
    rowsLook.checks.insert(rowsLook.checks.end(), best.checks.begin(), best.checks.end());
  }
  return Verdict({rowsLook}, "first " + std::to_string(rows.size()) + " blocks");
}

// ---- 市场轮廓 (the hour glass): a column a day, titled "[12-25] 13M" (its volume), its 最高价 and 最低价
// rows; the Hong Kong share its page names ----
T_TruthVerdict JudgeHourGlass(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                              const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const qtest::T_ScreenItem* high = shown.Find("最高价");
  const qtest::T_ScreenItem* low = shown.Find("最低价");
  struct T_Day {
    const qtest::T_ScreenItem* head;
    uint32_t day;
    std::string volume;
  };
  std::vector<T_Day> days;
  const time_t todayT = mk.Today();
  std::tm today{};
  gmtime_r(&todayT, &today);
  for (const auto& i : shown.Items()) {
    unsigned mo = 0, d = 0;
    char volume[32] = {};
    if (std::sscanf(Trimmed(i.text).c_str(), "[%2u-%2u] %31s", &mo, &d, volume) != 3 || mo < 1 || mo > 12) continue;
    std::tm t{};
    t.tm_year = today.tm_year - (int(mo) > today.tm_mon + 1), t.tm_mon = int(mo) - 1, t.tm_mday = int(d);
    days.push_back({&i, uint32_t(timegm(&t)), volume});
  }
  if (!high || !low || days.empty()) {
    v.detail = "no day column or no 最高价/最低价 row";
    return v;
  }
  auto cell = [&](const qtest::T_ScreenItem* row, const qtest::T_ScreenItem* head) {
    for (const auto& i : shown.Items())
      if (std::abs(i.CentreY() - row->CentreY()) < 4 && std::abs(i.CentreX() - head->CentreX()) < 30) return i.text;
    return std::string();
  };
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const std::vector<truth::Bar> bars = truth::Bars(mk, m.index, truth::Period::Day, at);
    T_Look look{at, {}};
    for (const T_Day& d : days) {
      const auto bar = std::find_if(bars.begin(), bars.end(), [&](const truth::Bar& b) { return b.time == d.day; });
      const std::string name = Trimmed(d.head->text).substr(0, 7);
      if (bar == bars.end()) {
        look.checks.push_back(T_Check{name, "a day without its bar", 0, false});
        continue;
      }
      look.checks.push_back(Compare(name + " 最高价", cell(high, d.head), bar->high));
      look.checks.push_back(Compare(name + " 最低价", cell(low, d.head), bar->low));
      look.checks.push_back(CompareScaled(name + " 成交量", d.volume, bar->volume));
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " " + m.name + " " + std::to_string(days.size()) + " days");
}

// ---- 四度空间 (the market profile): a row a price of today's range, highest first ("22.760 22500 A":
// the price, today's volume at it, the half hours it traded in), the open marked ★; the rows the
// window holds, from the top ----
T_TruthVerdict JudgeMarketProfile(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                                  const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  struct T_Row {
    std::string price, volume;
    bool open = false;
  };
  std::vector<T_Row> rows;
  for (const auto& line : shown.Lines()) {
    if (line.size() < 2) continue;
    std::string price = Trimmed(line[0]->text);
    bool open = false;
    for (const char* mark : {"★", "☆"})
      if (price.rfind(mark, 0) == 0) open = open || std::string(mark) == "★", price = price.substr(std::string(mark).size());
    if (!qtest::ParseFigure(price) || price.find('.') == std::string::npos || !qtest::ParseFigure(line[1]->text)) continue;
    rows.push_back({price, Trimmed(line[1]->text), open});
  }
  if (rows.size() < 2) {
    v.detail = "no price ladder read";
    return v;
  }
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const std::vector<truth::PriceRow> table = truth::PriceTable(mk, m.index, at);
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    T_Look look{at, {}};
    for (const T_Row& r : rows) {
      const double price = *qtest::ParseFigure(r.price);
      double volume = 0;
      for (const truth::PriceRow& t : table)
        if (std::fabs(t.price - price) < 5e-4) volume = t.volume;
      look.checks.push_back(Compare(r.price + " 成交量", r.volume, volume, false));
      if (r.open) look.checks.push_back(Compare("★ 开盘", r.price, p.open));
    }
    // the ladder spans the day's range; one taller than the window runs on below it, its last row
    // shown the day's n-th price down
    look.checks.push_back(Compare("top 最高", rows.front().price, p.high));
    if (rows.size() < table.size())
      look.checks.push_back(Compare("bottom (the ladder runs on below) price " + std::to_string(rows.size()) + " down",
                                    rows.back().price, table[rows.size() - 1].price));
    else
      look.checks.push_back(Compare("bottom 最低", rows.back().price, p.low));
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " " + m.name + " " + std::to_string(rows.size()) + " prices");
}

// ---- 相关数值 (a share): the pivots of today's day bar as it stands (CDP = (H + L + C) / 3, AH = CDP + H - L,
// NH = 2 CDP - L, NL = 2 CDP - H, AL = CDP - (H - L)), the float market value (circulating shares at the
// latest price) and, for an A share, the limits at a tenth of the previous close ("--" for a Hong Kong
// share); the long/short rows (the quote's buy side) are not judged ----
// ---- 相关数值 on 000001 or 399001: the members' shares, their values and the A shares' averages as the
// market's figures stand (the values and the P/E and P/B move with the prices: the view's record is
// refreshed every five seconds, so they agree within a hundredth) ----
T_TruthVerdict JudgeMarketWideValues(const qtest::ScreenText& shown, const peers::SimMerch& m,
                                     const peers::QuoteMarket& mk, const std::vector<uint32_t>& moments) {
  auto near = [&](const char* name, double truth) {
    const std::string text = shown.RightOf(name).value_or("");
    return T_Check{name, text, truth, qtest::ParseFigure(text) && qtest::FigureAgrees(text, truth, std::fabs(truth) * 0.01)};
  };
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const truth::IndexFinance f = truth::IndexFinanceOf(mk, m.index, at);
    looks.push_back(T_Look{at,
                           {Compare("总股本", shown.RightOf("总股本").value_or(""), f.shares),
                            Compare("总流通盘", shown.RightOf("总流通盘").value_or(""), f.floating),
                            near("ＡＢ股总市值", f.value), near("流通市值", f.floatValue),
                            near("Ａ股平均市盈率", f.pe), near("Ａ股平均市净率", f.pb),
                            Compare("Ａ股平均净益率", shown.RightOf("Ａ股平均净益率").value_or(""), f.roe)}});
  }
  return Verdict(looks, m.code + " " + m.name + " market-wide values");
}

T_TruthVerdict JudgeRelatedValues(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                  const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const peers::SimMerch* page = PageMerch(mk, tree, moments);
  std::string whose;
  // inserted over a page that names its merch nowhere else (the K-line's pane): the one share whose limits a
  // tenth either side of its previous close and whose ＣＤＰ it shows
  if (!page && shown.Find("ＣＤＰ") && !moments.empty()) {
    const std::string up = shown.RightOf("涨停价").value_or(""), down = shown.RightOf("跌停价").value_or(""),
                      cdp = shown.RightOf("ＣＤＰ").value_or("");
    int fits = 0;
    for (const peers::SimMerch& c : mk.Merchs()) {
      if (c.kind != peers::SimKind::Stock) continue;
      const truth::Panel p = truth::PanelOf(mk, c.index, moments.front());
      const double step = truth::LimitStep(p.prevClose);
      if (!qtest::FigureAgrees(up, p.prevClose + step) || !qtest::FigureAgrees(down, p.prevClose - step)) continue;
      for (uint32_t at : moments)
        if (const std::optional<truth::Bar> day = truth::DayBar(mk, c.index, at);
            day && qtest::FigureAgrees(cdp, truth::PivotsOf(*day).cdp)) {
          page = &c, ++fits;
          break;
        }
    }
    if (fits != 1) page = nullptr;
    whose = " (the one share whose limits and ＣＤＰ it shows: its page names no merch)";
  }
  if (!page) {
    v.detail = "no merch shown on its page";
    return v;
  }
  const peers::SimMerch& m = *page;
  if (!shown.Find("ＣＤＰ") && shown.Find("总股本") &&
      ((m.market == 0 && m.code == "000001") || (m.market == 1000 && m.code == "399001")))
    return JudgeMarketWideValues(shown, m, mk, moments);
  if (!shown.Find("ＣＤＰ")) {
    v.detail = shown.Find("总股本") ? "an index outside the two of the market-wide figures: its captions alone"
                                    : "no ＣＤＰ row";
    return v;
  }
  const bool hongKong = m.kind == peers::SimKind::HongKong;
  const double shares = mk.Finance(m.index).circulatingShares;
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    const std::optional<truth::Bar> day = truth::DayBar(mk, m.index, at);
    T_Look look{at, {}};
    if (day) {
      const truth::Pivots pv = truth::PivotsOf(*day);
      look.checks.push_back(Compare("ＣＤＰ", shown.RightOf("ＣＤＰ").value_or(""), pv.cdp));
      look.checks.push_back(Compare("ＡＨ", shown.RightOf("ＡＨ").value_or(""), pv.ah));
      look.checks.push_back(Compare("ＮＨ", shown.RightOf("ＮＨ").value_or(""), pv.nh));
      look.checks.push_back(Compare("ＮＬ", shown.RightOf("ＮＬ").value_or(""), pv.nl));
      look.checks.push_back(Compare("ＡＬ", shown.RightOf("ＡＬ").value_or(""), pv.al));
    }
    if (shares > 0) look.checks.push_back(Compare("流通市值", shown.RightOf("流通市值").value_or(""), shares * p.last));
    for (const char* limit : {"涨停价", "跌停价"}) {
      const std::string text = shown.RightOf(limit).value_or("");
      if (hongKong) {
        look.checks.push_back(T_Check{limit, text, 0, text == "--"});
        continue;
      }
      const double step = truth::LimitStep(p.prevClose);
      look.checks.push_back(Compare(limit, text, std::string(limit) == "涨停价" ? p.prevClose + step : p.prevClose - step));
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " " + m.name + " related values" + whose);
}

// ---- 基本数据 (a Hong Kong company): 最新股价 with its change ("22.640[-0.040]"); its other figures are its
// finance file's (results, ratios, shares), not the market's trades ----
T_TruthVerdict JudgeFinancePanel(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                                 const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const std::string text = shown.RightOf("最新股价").value_or("");
  const size_t open = text.find('['), close = text.find(']');
  if (text.empty() || open == std::string::npos || close == std::string::npos) {
    v.detail = "no 最新股价 \"price[change]\" read";
    return v;
  }
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    T_Look look{at, {}};
    look.checks.push_back(Compare("最新股价", text.substr(0, open), p.last));
    // (a zero figure reads "-": the change of a latest at the previous close, before the first trade)
    look.checks.push_back(Compare("最新股价 涨跌", text.substr(open + 1, close - open - 1), p.change));
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " " + m.name + " latest price (the rest its finance file's)");
}

// ---- 财富追踪: the signal rows of its current period (its first, 5 minutes, as it opens), newest first, each
// its bar's time and close ("14:00 买入 3532.52"; a day's oldest row also names its day, "10:45 30/12"). Which
// bars signal is the formula library's sane index, not computed here: each row's close is its bar's ----
T_TruthVerdict JudgeSignalRows(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  // the merch: "东湾综指" "(000001)" at the top
  const peers::SimMerch* m = nullptr;
  for (const auto& i : shown.Items())
    if (const std::string code = CodeIn(i.text); !code.empty() && i.text.find('(') != std::string::npos)
      for (const peers::SimMerch& s : mk.Merchs())
        if (s.code == code && !m)
          for (const auto& n : shown.Items())
            if (Trimmed(n.text) == s.name || Trimmed(n.text) == s.shortName) m = &s;
  const qtest::T_ScreenItem* first = shown.Find("5分钟");
  if (!m || !first) {
    v.detail = !m ? "no merch named" : "no 5分钟 slot";
    return v;
  }
  struct T_Row {
    unsigned hour, minute, day = 0, month = 0;
    std::string price;
  };
  std::vector<T_Row> rows;
  for (const auto& line : shown.Lines()) {
    if (line.size() < 3 || line.front()->top <= first->bottom) continue;
    T_Row r{};
    const int n = std::sscanf(Trimmed(line.front()->text).c_str(), "%2u:%2u %2u/%2u", &r.hour, &r.minute, &r.day, &r.month);
    if (n != 2 && n != 4) continue;
    r.price = Trimmed(line.back()->text);
    rows.push_back(r);
  }
  if (rows.empty()) {
    v.detail = "no signal row read";
    return v;
  }
  // the rows' days: a row without a day is of the day of the next row below that names one (today when none)
  const time_t todayT = mk.Today();
  std::tm today{};
  gmtime_r(&todayT, &today);
  std::vector<uint32_t> stamps(rows.size());
  uint32_t day = mk.Today();
  for (size_t k = rows.size(); k-- > 0;) {
    if (rows[k].day) {
      std::tm t{};
      t.tm_year = today.tm_year - (int(rows[k].month) > today.tm_mon + 1), t.tm_mon = int(rows[k].month) - 1;
      t.tm_mday = int(rows[k].day);
      day = uint32_t(timegm(&t));
    }
    stamps[k] = day + rows[k].hour * 3600 + rows[k].minute * 60;
  }
  const uint32_t at = moments.empty() ? 0 : moments.front();
  const std::vector<truth::Bar> bars = truth::Bars(mk, m->index, truth::Period::Min5, at);
  T_Look look{at, {}};
  for (size_t k = 0; k < rows.size() && k < 12; ++k) {
    const auto bar = std::find_if(bars.begin(), bars.end(), [&](const truth::Bar& b) { return b.time == stamps[k]; });
    const std::string name = truth::TimeText(stamps[k]);
    if (bar == bars.end())
      look.checks.push_back(T_Check{name, "no 5-minute bar of that time", 0, false});
    else
      look.checks.push_back(Compare(name + " close", rows[k].price, bar->close));
  }
  return Verdict({look}, m->code + " " + m->name + " " + std::to_string(std::min<size_t>(rows.size(), 12)) +
                             " signal rows' closes (which bars signal: the formula library's)");
}

// ---- 持仓仓位: its gauge's per cent ("53%"), the close's place in the 20 days' range of the day bars
// (today's as it stands), (C - LLV(L, 20)) / (HHV(H, 20) - LLV(L, 20)) x 100, averaged over 3 days ----
T_TruthVerdict JudgePositionGauge(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                  const std::vector<uint32_t>& moments) {
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const peers::SimMerch* m = PageMerch(mk, tree, moments);
  const qtest::T_ScreenItem* needle = nullptr;
  for (const auto& i : shown.Items())
    if (i.text.find('%') != std::string::npos && qtest::ParseFigure(i.text)) needle = &i;
  if (!m || !needle) {
    v.detail = !m ? "no merch shown on its page" : "no per cent on its gauge";
    return v;
  }
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const double line = truth::RangePlace(truth::Bars(mk, m->index, truth::Period::Day, at));
    T_Look look{at, {}};
    look.checks.push_back(Compare("工作线", needle->text, line, false));
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m->code + " " + m->name + " position gauge");
}

}  // namespace e2e

namespace e2e {

// ---- 筹码分布: the chips of the K-line's bars up to the analysed day (its date line), at most 600;
// how many the K-line holds is not drawn, so the count whose chips agree best is taken (every count
// fits each figure only by chance): the 70 % and 90 % cost ranges with their concentration,
// 平均成本, the share at the cursor's price and 获利比例 at the analysed day's close ----
T_TruthVerdict JudgeChips(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  // its title: the merch's name and code
  const peers::SimMerch* m = nullptr;
  for (const auto& i : shown.Items())
    for (const peers::SimMerch& c : mk.Merchs())
      if (!m && Trimmed(i.text) == c.name + " " + c.code) m = &c;
  if (!m) {
    v.detail = "no \"name code\" title read";
    return v;
  }
  unsigned year = 0, month = 0, mday = 0;
  const qtest::T_ScreenItem* dated = shown.FindContaining("成本分布, 日期:");
  if (!dated || std::sscanf(dated->text.c_str() + dated->text.find("日期:") + std::strlen("日期:"), " %u/%u/%u", &year,
                            &month, &mday) != 3) {
    v.detail = m->code + " chips: no 成本分布, 日期 read";
    v.bUnsettled = true;
    return v;
  }
  std::tm tm{};
  tm.tm_year = int(year) - 1900, tm.tm_mon = int(month) - 1, tm.tm_mday = int(mday);
  const uint32_t day = uint32_t(timegm(&tm));
  // the texts: "70%成本12.34-13.45 集中4.3%", "平均成本: 12.88", "12.90处获利盘: 45.67%", "获利比例: " and its bar's "45.6%"
  struct T_Range {
    int level = 0;
    std::string lower, upper, concentration;
  };
  std::vector<T_Range> ranges;
  for (int level : {70, 90})
    if (const qtest::T_ScreenItem* r = shown.FindContaining(std::to_string(level) + "%成本")) {
      const std::string t = Trimmed(r->text), head = std::to_string(level) + "%成本";
      const size_t dash = t.find('-', head.size() + 1), space = t.find(" 集中");
      if (dash == std::string::npos || space == std::string::npos) continue;
      ranges.push_back({level, t.substr(head.size(), dash - head.size()), t.substr(dash + 1, space - dash - 1),
                        t.substr(space + std::strlen(" 集中"))});
    }
  const std::string median = shown.RightOf("平均成本").value_or("");
  std::string cursorPrice, cursorShare;
  if (const qtest::T_ScreenItem* c = shown.FindContaining("处获利盘:")) {
    const std::string t = Trimmed(c->text);
    cursorPrice = t.substr(0, t.find("处获利盘:"));
    cursorShare = Trimmed(t.substr(t.find("处获利盘:") + std::strlen("处获利盘:")));
  }
  std::string ratio;
  if (const qtest::T_ScreenItem* label = shown.FindContaining("获利比例:"))
    for (const auto& i : shown.Items())
      if (&i != label && i.left >= label->right - 2 && std::abs(i.CentreY() - label->CentreY()) <= 4 &&
          Trimmed(i.text).find('%') != std::string::npos)
        ratio = Trimmed(i.text);
  // "5日前成本: 90.31%" (far) or "5日内成本: 9.69%" (near)
  std::vector<std::tuple<std::string, bool, int, std::string>> legend;
  for (const auto& i : shown.Items()) {
    const std::string t = Trimmed(i.text);
    int period = 0;
    if (std::sscanf(t.c_str(), "%d日", &period) != 1 || period <= 0) continue;
    const bool within = t.find("日内成本:") != std::string::npos;
    if (!within && t.find("日前成本:") == std::string::npos) continue;
    legend.emplace_back(t.substr(0, t.find(':')), within, period, Trimmed(t.substr(t.find(':') + 1)));
  }
  const auto look = [&](uint32_t at, const std::vector<truth::Bar>& bars, bool withLegend = true) {
    T_Look l{at, {}};
    const std::vector<truth::ChipSlot> chips = truth::ChipsOf(bars, mk.Finance(m->index).circulatingShares);
    for (const T_Range& r : ranges) {
      const double share = (1 - r.level / 100.0) / 2;
      const double lower = truth::ChipPriceFromBottom(chips, share), upper = truth::ChipPriceFromTop(chips, share);
      const std::string name = std::to_string(r.level) + "%成本";
      l.checks.push_back(Compare(name + " low", r.lower, lower));
      l.checks.push_back(Compare(name + " high", r.upper, upper));
      l.checks.push_back(Compare(name + " 集中", r.concentration, truth::ChipConcentration(lower, upper), false));
    }
    l.checks.push_back(Compare("平均成本", median, truth::ChipPriceFromTop(chips, 0.5)));
    if (const auto price = qtest::ParseFigure(cursorPrice))
      l.checks.push_back(Compare(cursorPrice + "处获利盘", cursorShare, truth::ChipShareAtOrBelow(chips, *price) * 100, false));
    l.checks.push_back(Compare("获利比例", ratio, truth::ChipShareAtOrBelow(chips, bars.back().close) * 100, false));
    // the far and near modes' legend: the share of the chips bought before (前) or within (内) the last N bars
    const double whole = std::max(1.0, truth::ChipsHeld(chips) + 0.000001);
    for (const auto& [label, within, period, figure] : withLegend ? legend : decltype(legend){}) {
      const double older = truth::ChipsHeld(truth::ChipsOf(bars, mk.Finance(m->index).circulatingShares, 600, 1, 0.003,
                                                           size_t(period))) / whole * 100;
      l.checks.push_back(Compare(label, figure, within ? 100 - older : older, false));
    }
    return l;
  };
  // the day bars up to the analysed day at a moment
  const auto daysAt = [&](uint32_t at) {
    std::vector<truth::Bar> bars = truth::Bars(mk, m->index, truth::Period::Day, at);
    while (!bars.empty() && bars.back().time > day) bars.pop_back();
    return bars;
  };
  // the counts of bars whose figures but the legend's agree best at the latest moment (the chips of a few
  // bars more or less differ little), then of them the count and the moment whose figures agree best
  const std::vector<truth::Bar> latest = daysAt(moments.empty() ? 0 : moments.front());
  if (latest.empty() || latest.back().time != day) {
    v.detail = m->code + " chips: no day bar of " + truth::TimeText(day);
    return v;
  }
  std::vector<std::pair<size_t, int>> agreeing;  // (count, figures agreeing), the largest count first
  int most = -1;
  for (size_t n = std::min<size_t>(600, latest.size()); n >= 1; --n) {
    agreeing.emplace_back(n, look(0, std::vector<truth::Bar>(latest.end() - ptrdiff_t(n), latest.end()), false).Agreeing());
    most = std::max(most, agreeing.back().second);
  }
  // (the shown figures may be of a moment before the latest: a figure's fewer there)
  std::vector<size_t> counts;
  for (const auto& [n, a] : agreeing)
    if (a >= most - 1 && counts.size() < 30) counts.push_back(n);
  std::vector<T_Look> looks(1);
  size_t count = 0;
  for (uint32_t at : moments) {
    const std::vector<truth::Bar> bars = daysAt(at);
    for (size_t n : counts) {
      if (bars.size() < n) continue;
      T_Look l = look(at, std::vector<truth::Bar>(bars.end() - ptrdiff_t(n), bars.end()));
      if (!count || l.Agreeing() > looks.front().Agreeing()) looks.front() = std::move(l), count = n;
      if (looks.front().Agreeing() == int(looks.front().checks.size())) break;
    }
    if (count && looks.front().Agreeing() == int(looks.front().checks.size())) break;
  }
  if (!count) looks.clear();
  return Verdict(looks, m->code + " chips of the last " + std::to_string(count) + " day bars (the most that agree) to " +
                            truth::TimeText(day));
}

}  // namespace e2e
