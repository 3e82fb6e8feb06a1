// Reports of pairs judged against the market: AH行情 (each row an H share and the A share the
// servers' pair table, "AHcfg.xml", pairs it with, their figures and the H share's discount) and
// 套利报价表 (each model's legs and spreads).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "QuoteServer.h"
#include "TourTruthKit.h"
#include "Truth.h"

namespace e2e {

namespace {

// The pairs of the servers' table: (A code, H code), the A share's market first in the file.
const std::set<std::pair<std::string, std::string>>& AHPairs() {
  static const std::set<std::pair<std::string, std::string>> kPairs = [] {
    std::set<std::pair<std::string, std::string>> pairs;
    const std::string xml = peers::QuoteServer().AHTableBody();
    const auto attribute = [&](size_t from, const char* name) {
      const std::string key = std::string(" ") + name + "=\"";
      const size_t at = xml.find(key, from);
      if (at == std::string::npos) return std::string();
      const size_t begin = at + key.size(), end = xml.find('"', begin);
      return xml.substr(begin, end - begin);
    };
    for (size_t at = xml.find("<s "); at != std::string::npos; at = xml.find("<s ", at + 1))
      pairs.emplace(attribute(at, "a"), attribute(at, "h"));
    return pairs;
  }();
  return kPairs;
}

const peers::SimMerch* MerchOfKind(const peers::QuoteMarket& mk, const std::string& code, peers::SimKind kind) {
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.code == code && m.kind == kind) return &m;
  return nullptr;
}

}  // namespace

T_TruthVerdict JudgeAHReport(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  auto grid = shown.Grid({"H股代码", "名称"});
  if (!grid) {
    v.detail = "no H股代码/名称 header";
    return v;
  }
  // the H volume's dash of a share not traded yet, drawn at its column's right edge, lies nearer the
  // A code's header: it is read into the code's cell ("- 600000") and goes back to its own
  {
    const auto& heads = grid->headers;
    const auto code = std::find(heads.begin(), heads.end(), "A股代码"), volume = std::find(heads.begin(), heads.end(), "H成交量(股)");
    if (code != heads.end() && volume != heads.end())
      for (auto& row : grid->rows) {
        std::string& c = row[code - heads.begin()];
        std::string& vol = row[volume - heads.begin()];
        if (c.rfind("- ", 0) == 0 && vol.empty()) c = c.substr(2), vol = "-";
      }
  }
  const peers::SimMerch* rate = mk.Find(2006, "CNYHKD");
  struct T_Column {
    const char* header;
    bool hong;  // the H share's, else the A share's
    double (*figure)(const truth::Panel&);
  };
  // clang-format off
  static const T_Column kColumns[] = {
    {"H股现价", true, [](const truth::Panel& p) { return p.last; }},
    {"H涨跌", true, [](const truth::Panel& p) { return p.change; }},
    {"H涨跌幅%", true, [](const truth::Panel& p) { return p.changePercent; }},
    {"H成交量(股)", true, [](const truth::Panel& p) { return p.volume; }},
    {"A股现价", false, [](const truth::Panel& p) { return p.last; }},
    {"A涨跌", false, [](const truth::Panel& p) { return p.change; }},
    {"A涨跌幅%", false, [](const truth::Panel& p) { return p.changePercent; }},
    {"A成交量(股)", false, [](const truth::Panel& p) { return p.volume; }},
  };
  // clang-format on
  T_Look look{moments.empty() ? 0 : moments.front(), {}};
  size_t rows = 0;
  for (size_t r = 0; r < grid->rows.size() && rows < 12; ++r) {
    const std::string hCode = CodeIn(grid->Cell(r, "H股代码")), aCode = CodeIn(grid->Cell(r, "A股代码"));
    if (hCode.empty()) continue;
    ++rows;
    const peers::SimMerch* h = MerchOfKind(mk, hCode, peers::SimKind::HongKong);
    const peers::SimMerch* a = aCode.empty() ? nullptr : MerchOfKind(mk, aCode, peers::SimKind::Stock);
    if (!h || (!aCode.empty() && !a)) {
      look.checks.push_back(T_Check{hCode + " " + aCode, "no share of that code", 0, false});
      continue;
    }
    // the pair as the table pairs it (an H share without a listed A share shows none)
    bool paired = false, listedA = false;
    for (const auto& [ac, hc] : AHPairs())
      if (hc == hCode) {
        listedA = listedA || MerchOfKind(mk, ac, peers::SimKind::Stock) != nullptr;
        paired = paired || ac == aCode;
      }
    look.checks.push_back(T_Check{hCode + " pair", aCode.empty() ? "no A share" : aCode, 0, a ? paired : !listedA});
    const std::string name = Trimmed(grid->Cell(r, "名称"));
    look.checks.push_back(T_Check{hCode + " 名称", name, 0, name == h->name || name == h->shortName});
    // each share's figures at the moment that agrees best with them (their quotes come apart)
    for (bool hong : {true, false}) {
      const peers::SimMerch* m = hong ? h : a;
      if (!m) continue;
      T_Look best;
      for (uint32_t at : moments) {
        T_Look l{at, {}};
        const truth::Panel p = truth::PanelOf(mk, m->index, at);
        for (const T_Column& c : kColumns)
          if (c.hong == hong && !grid->Cell(r, c.header).empty())
            l.checks.push_back(Compare(hCode + " " + c.header, grid->Cell(r, c.header), c.figure(p)));
        if (best.checks.empty() || l.Agreeing() > best.Agreeing()) best = std::move(l);
      }
      look.checks.insert(look.checks.end(), best.checks.begin(), best.checks.end());
    }
    // the discount: the A price less the H price in yuan, over the A price
    const std::string price = grid->Cell(r, "H折让价"), percent = grid->Cell(r, "H折让%");
    if (a && rate && (!price.empty() || !percent.empty())) {
      T_Look best;
      for (uint32_t at : moments) {
        const double pA = truth::PanelOf(mk, a->index, at).last, pH = truth::PanelOf(mk, h->index, at).last;
        const double r2 = truth::PanelOf(mk, rate->index, at).last;
        if (r2 <= 0 || pA <= 0) continue;
        T_Look l{at, {}};
        if (!price.empty()) l.checks.push_back(Compare(hCode + " H折让价", price, pA - pH / r2));
        if (!percent.empty()) l.checks.push_back(Compare(hCode + " H折让%", percent, (pA - pH / r2) / pA * 100));
        if (best.checks.empty() || l.Agreeing() > best.Agreeing()) best = std::move(l);
      }
      look.checks.insert(look.checks.end(), best.checks.begin(), best.checks.end());
    }
  }
  if (!rows) {
    v.detail = "no row of an H share's code";
    return v;
  }
  return Verdict({look}, std::to_string(rows) + " A/H pairs");
}

// ---- 套利报价表: a row a model named by its legs' full names, "A/B" their ratio and "A-B" their
// difference; 对价价差 buys A at its ask and sells B at its bid, 挂价价差 the other way, at the books
// kept; the settlement spreads are not judged (a share has no settlement price) ----
T_TruthVerdict JudgeArbitrageReport(const qtest::ScreenText& shown, TourMarket& market,
                                    const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto grid = shown.Grid({"套利模型", "最新价差"});
  if (!grid) {
    v.detail = "no 套利模型/最新价差 header";
    return v;
  }
  T_Look look{moments.empty() ? 0 : moments.front(), {}};
  size_t rows = 0;
  for (size_t r = 0; r < grid->rows.size() && rows < 16; ++r) {
    const std::string name = Trimmed(grid->Cell(r, "套利模型"));
    const size_t slash = name.find('/'), dash = name.find('-');
    const bool ratio = slash != std::string::npos;
    const size_t cut = ratio ? slash : dash;
    if (name.empty() || cut == std::string::npos || cut == 0) continue;
    ++rows;
    std::vector<const peers::SimMerch*> legs[2];
    for (const peers::SimMerch& m : mk.Merchs())
      for (int k = 0; k < 2; ++k)
        if (m.kind == peers::SimKind::Stock && m.name == (k ? name.substr(cut + 1) : name.substr(0, cut)))
          legs[k].push_back(&m);
    if (legs[0].empty() || legs[1].empty()) {
      look.checks.push_back(T_Check{name, "no share of a leg's name", 0, false});
      continue;
    }
    const auto spread = [&](double a, double b) { return ratio ? (b != 0 ? a / b : 0) : a - b; };
    // of the legs' namesakes the pair whose figures the row shows best, at its best moment
    T_Look best;
    for (const peers::SimMerch* a : legs[0])
      for (const peers::SimMerch* b : legs[1]) {
        market.Watch(a->index), market.Watch(b->index);
        for (uint32_t at : moments) {
          const truth::Panel pa = truth::PanelOf(mk, a->index, at), pb = truth::PanelOf(mk, b->index, at);
          T_Look l{at, {}};
          const auto cell = [&](const char* header, double truth) {
            if (!grid->Cell(r, header).empty()) l.checks.push_back(Compare(name + " " + header, grid->Cell(r, header), truth));
          };
          cell("A 最新价", pa.last), cell("B 最新价", pb.last);
          cell("最新价差", spread(pa.last, pb.last));
          cell("开盘价差", spread(pa.open, pb.open));
          cell("昨收价差", spread(pa.prevClose, pb.prevClose));
          cell("价差涨跌", spread(pa.last, pb.last) - spread(pa.prevClose, pb.prevClose));
          peers::SimQuote qa, qb;
          if (market.BookAt(a->index, at, &qa) && market.BookAt(b->index, at, &qb)) {
            cell("对价价差", spread(qa.ask[0].price, qb.bid[0].price));
            cell("挂价价差", spread(qa.bid[0].price, qb.ask[0].price));
          }
          if (best.checks.empty() || l.Agreeing() > best.Agreeing()) best = std::move(l);
        }
      }
    look.checks.insert(look.checks.end(), best.checks.begin(), best.checks.end());
  }
  if (!rows) {
    v.detail = "no model's row";
    return v;
  }
  return Verdict({look}, std::to_string(rows) + " arbitrage models");
}

// ---- 套利K线图 and 套利分时图: "两腿套利 松禾银行/禾川银行(日线)" or "... 收盘价差:1.122"; the spread of
// each time both legs have a bar, at its newest ----
T_TruthVerdict JudgeArbitrageChart(const qtest::ScreenText& shown, TourMarket& market,
                                   const std::vector<uint32_t>& moments, bool trend) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const qtest::T_ScreenItem* title = shown.FindContaining("两腿套利 ");
  if (!title) {
    v.detail = "no \"两腿套利\" title";
    return v;
  }
  std::string name = title->text.substr(title->text.find("两腿套利 ") + std::string("两腿套利 ").size());
  std::optional<truth::Period> period = trend ? std::optional<truth::Period>(truth::Period::Min1) : std::nullopt;
  if (const size_t open = name.find('('); open != std::string::npos) {
    const std::string shownPeriod = name.substr(open + 1, name.find(')', open) - open - 1);
    for (truth::Period p : {truth::Period::Min1, truth::Period::Min5, truth::Period::Min15, truth::Period::Min30,
                            truth::Period::Min60, truth::Period::Day, truth::Period::Week, truth::Period::Month})
      if (shownPeriod == truth::PeriodName(p)) period = p;
    name = name.substr(0, open);
  }
  name = Trimmed(name.substr(0, name.find(' ')));
  const size_t slash = name.find('/'), dash = name.find('-');
  const bool ratio = slash != std::string::npos;
  const size_t cut = ratio ? slash : dash;
  const peers::SimMerch* legs[2] = {nullptr, nullptr};
  for (const peers::SimMerch& m : mk.Merchs())
    for (int k = 0; k < 2 && cut != std::string::npos; ++k)
      if (m.kind == peers::SimKind::Stock && !legs[k] && m.name == (k ? name.substr(cut + 1) : name.substr(0, cut)))
        legs[k] = &m;
  if (!legs[0] || !legs[1] || !period) {
    v.detail = "no model's legs or period in the title (" + title->text + ")";
    return v;
  }
  const auto pairs = shown.TitlePairs();
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const std::vector<truth::Bar> a = trend ? truth::TodayMinutes(mk, legs[0]->index, at)
                                            : truth::Bars(mk, legs[0]->index, *period, at);
    const std::vector<truth::Bar> b = trend ? truth::TodayMinutes(mk, legs[1]->index, at)
                                            : truth::Bars(mk, legs[1]->index, *period, at);
    std::vector<truth::Bar> spread;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
      if (a[i].time < b[j].time) { ++i; continue; }
      if (b[j].time < a[i].time) { ++j; continue; }
      truth::Bar s;
      s.time = a[i].time;
      s.close = ratio ? (b[j].close != 0 ? a[i].close / b[j].close : 0) : a[i].close - b[j].close;
      s.open = s.high = s.low = s.close;
      spread.push_back(s);
      ++i, ++j;
    }
    if (spread.empty()) continue;
    T_Look look{at, {}};
    if (auto it = pairs.find("收盘价差"); it != pairs.end()) look.checks.push_back(Compare("收盘价差", it->second, spread.back().close));
    for (const truth::Line& l : truth::Indicator(spread, "MACD"))
      if (auto it = pairs.find(l.name); it != pairs.end() && !l.values.empty())
        look.checks.push_back(Compare(l.name, it->second, l.values.back(), false));
    looks.push_back(std::move(look));
  }
  if (looks.empty()) {
    v.detail = name + ": no bar of both legs";
    return v;
  }
  return Verdict(looks, name + (trend ? " spread's newest minute" : std::string(" spread's newest ") + truth::PeriodName(*period)));
}

// ---- 期权分析模式's chain: its rows the chain's strikes rising from the top (the strikes themselves may
// be out of sight), each side's 时间价值, 内在价值, 历史波动率 and 隐含波动率 of its option at the index
// (the market's model: truth::ImpliedVolatility of the option's price; the historical volatility of the
// index's last sixty day closes, a year of 250 days); the greeks are not judged (the truth has none) ----
namespace {

// Adds each shown row's checks at the moment that agrees best with it; the rows read (0 none).
int JudgeAnalysisRows(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments,
                      const std::vector<const peers::SimMerch*>& chain, const peers::SimMerch& spot, T_Look* all) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  // the header line: the first analysis column's, whichever is in sight
  const qtest::T_ScreenItem* anchor = nullptr;
  for (const char* h : {"Delta", "时间价值", "内在价值", "历史波动率", "隐含波动率"})
    if (!anchor) anchor = shown.Find(h);
  if (!anchor) return 0;
  std::vector<const qtest::T_ScreenItem*> heads;
  for (const auto& i : shown.Items())
    if (std::abs(i.CentreY() - anchor->CentreY()) <= 4 && !Trimmed(i.text).empty()) heads.push_back(&i);
  std::sort(heads.begin(), heads.end(), [](auto* a, auto* b) { return a->left < b->left; });
  // a head's side: left of 行使价 the call's, right of it the put's; without it, the side whose caption
  // (认购期权, 认估期权) alone is in sight, else a name's second appearance the put's
  const qtest::T_ScreenItem* strikeHead = nullptr;
  for (const auto* h : heads)
    if (Trimmed(h->text) == "行使价") strikeHead = h;
  bool callCaption = false, putCaption = false;
  for (const auto& i : shown.Items())
    if (i.bottom <= anchor->top + 2) {
      callCaption |= Trimmed(i.text) == "认购期权";
      putCaption |= Trimmed(i.text) == "认估期权";
    }
  std::vector<bool> putSide;
  std::set<std::string> seen;
  for (const auto* h : heads)
    putSide.push_back(strikeHead                 ? h->CentreX() > strikeHead->CentreX()
                      : putCaption != callCaption ? putCaption
                                                  : !seen.insert(Trimmed(h->text)).second);
  auto column = [&](int x) {
    size_t best = 0;
    for (size_t h = 1; h < heads.size(); ++h)
      if (std::abs(heads[h]->CentreX() - x) < std::abs(heads[best]->CentreX() - x)) best = h;
    return best;
  };
  std::vector<double> strikes;
  for (const peers::SimMerch* o : chain)
    if (std::find(strikes.begin(), strikes.end(), o->strike) == strikes.end()) strikes.push_back(o->strike);
  std::sort(strikes.begin(), strikes.end());
  auto optionOf = [&](double strike, bool put) -> const peers::SimMerch* {
    for (const peers::SimMerch* o : chain)
      if (std::fabs(o->strike - strike) < 1e-3 && (o->optionKind == "7") == put) return o;
    return nullptr;
  };
  // the index's historical volatility at a moment: of the day closes before today, or with today's
  auto historical = [&](uint32_t at, bool withToday) {
    std::vector<truth::Bar> bars = truth::Bars(mk, spot.index, truth::Period::Day, at);
    if (!withToday && !bars.empty() && bars.back().time >= mk.Today()) bars.pop_back();
    std::vector<double> x;
    for (size_t i = bars.size(); i-- > 1 && x.size() < 59;)
      if (bars[i].close > 0 && bars[i - 1].close > 0) x.push_back(std::log(bars[i].close / bars[i - 1].close));
    if (x.size() < 2) return 0.0;
    double mean = 0, var = 0;
    for (double v : x) mean += v / double(x.size());
    for (double v : x) var += (v - mean) * (v - mean);
    return std::sqrt(var / double(x.size() - 1)) * std::sqrt(250.0) * 100;
  };
  std::map<uint32_t, std::pair<double, double>> vols;
  int rows = 0;
  for (const auto& line : shown.Lines()) {
    if (line.front()->top <= anchor->bottom || size_t(rows) >= strikes.size() || rows >= 8) continue;
    std::map<std::pair<bool, std::string>, std::string> cells;
    bool totals = false;
    for (const auto* i : line) {
      const size_t c = column(i->CentreX());
      cells[{putSide[c], Trimmed(heads[c]->text)}] = Trimmed(i->text);
      totals |= i->text.find("总数") != std::string::npos;
    }
    if (totals) continue;
    double strike = strikes[size_t(rows++)];
    // a strike in sight names its row
    if (auto it = cells.find({false, "行使价"}); it != cells.end())
      if (const auto f = qtest::ParseFigure(it->second)) strike = *f;
    T_Look best;
    for (uint32_t at : moments) {
      T_Look look{at, {}};
      const double index = truth::PanelOf(mk, spot.index, at).last;
      for (bool put : {false, true}) {
        const peers::SimMerch* o = optionOf(strike, put);
        if (!o) continue;
        const std::string name = Figure(strike) + (put ? " put " : " call ");
        // its price as the view has it: the quote's, re-priced every step
        peers::SimQuote quote;
        const double price = market.BookAt(o->index, at, &quote) && quote.last > 0 ? quote.last
                                                                                     : truth::PanelOf(mk, o->index, at).last;
        const double intrinsic = std::max(0.0, put ? strike - index : index - strike);
        auto cell = [&](const char* head) -> const std::string* {
          auto it = cells.find({put, head});
          return it == cells.end() || it->second.empty() ? nullptr : &it->second;
        };
        // the row's option by its price ("824.20(13)": the price, then the last trade's size)
        if (const auto* t = cell("成交(量)"); t && price > 0)
          look.checks.push_back(Compare(name + "成交", Trimmed(t->substr(0, t->find('('))), price));
        if (const auto* t = cell("内在价值")) look.checks.push_back(Compare(name + "内在价值", *t, intrinsic, false));
        if (const auto* t = cell("时间价值"); t && price > 0)
          look.checks.push_back(Compare(name + "时间价值", *t, price - intrinsic, false));
        if (const auto* t = cell("历史波动率")) {
          // (once a moment: the day bars are read for each)
          auto vol = vols.find(at);
          if (vol == vols.end()) vol = vols.emplace(at, std::pair{historical(at, false), historical(at, true)}).first;
          const T_Check without = Compare(name + "历史波动率", *t, vol->second.first, false);
          look.checks.push_back(without.agrees ? without : Compare(name + "历史波动率", *t, vol->second.second, false));
        }
        if (const auto* t = cell("隐含波动率"); t && price > 0 && index > 0) {
          const double years = truth::YearsToExpiry(o->expiry, at);
          const double iv = truth::ImpliedVolatility(!put, price, index, strike, years, truth::kMarketRate);
          // the view's solver stops within 0.0001 of the volatility (a hundredth of its per cent), or once
          // the price at its volatility is within 0.0001 of the option's: where the price hardly moves
          // with the volatility (a cheap option on its last day) that leaves the figure further off
          if (!std::isnan(iv)) {
            T_Check c = Compare(name + "隐含波动率", *t, iv * 100, false);
            if (const auto f = qtest::ParseFigure(*t); f && std::fabs(*f - iv * 100) <= 0.015) c.agrees = true;
            if (const auto f = qtest::ParseFigure(*t); f && !c.agrees) {
              constexpr double kPriceTolerance = 0.0001 + 1e-6;
              auto value = [&](double percent) {
                return truth::AmericanValue(!put, index, strike, years, truth::kMarketRate, percent / 100);
              };
              // (the figure's rounding: any volatility within half a hundredth of it)
              c.agrees = price >= value(*f - 0.005) - kPriceTolerance && price <= value(*f + 0.005) + kPriceTolerance;
            }
            look.checks.push_back(c);
          }
        }
      }
      if (best.checks.empty() || look.Agreeing() > best.Agreeing()) best = std::move(look);
    }
    all->checks.insert(all->checks.end(), best.checks.begin(), best.checks.end());
  }
  return rows;
}

}  // namespace

// ---- 期权分析模式: a panel of two rows under its headers, "现货" the index and "期货" the future the
// view names ("港联期指Z7"), each figure under its header but the future's book (the replay keeps
// no futures' books); 溢价/折价
// the future less the index; the chain's 认购总数/认沽总数 (the volumes of its calls and puts: the
// future's class and expiry) ----
T_TruthVerdict JudgeOptionsAnalysis(const qtest::ScreenText& shown, TourMarket& market,
                                    const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const peers::SimMerch* future = nullptr;
  for (const auto& i : shown.Items())
    for (const peers::SimMerch& m : mk.Merchs())
      if (!future && m.kind == peers::SimKind::Future && !m.classCode.empty() && m.name == Trimmed(i.text)) future = &m;
  const qtest::T_ScreenItem* spotLabel = shown.Find("现货");
  const qtest::T_ScreenItem* futureLabel = shown.Find("期货");
  if (!future || !spotLabel || !futureLabel) {
    v.detail = "no future named, or no 现货/期货 row";
    return v;
  }
  const peers::SimMerch* spot = nullptr;
  for (const peers::SimMerch& m : mk.Merchs())
    if (!spot && m.kind == peers::SimKind::Index && m.code == future->underlying) spot = &m;
  // the headers over the two rows: each figure under the header nearest its centre
  std::vector<const qtest::T_ScreenItem*> heads;
  for (const char* h : {"开市价", "最高", "最低", "买入", "卖出", "成交价", "总成交量/额", "昨收价", "升跌", "溢价/折价"})
    for (const auto& i : shown.Items())
      if (i.text == h && i.bottom <= spotLabel->top + 2 && spotLabel->top - i.bottom < 3 * spotLabel->height) {
        heads.push_back(&i);
        break;
      }
  const auto under = [&](const qtest::T_ScreenItem* label, const std::string& header) -> std::string {
    const qtest::T_ScreenItem* head = nullptr;
    for (const auto* h : heads)
      if (h->text == header) head = h;
    if (!head) return "";
    for (const auto& i : shown.Items()) {
      if (std::abs(i.CentreY() - label->CentreY()) > label->height / 2 || &i == label) continue;
      const qtest::T_ScreenItem* nearest = nullptr;
      for (const auto* h : heads)
        if (!nearest || std::abs(h->CentreX() - i.CentreX()) < std::abs(nearest->CentreX() - i.CentreX())) nearest = h;
      if (nearest == head) return Trimmed(i.text);
    }
    return "";
  };
  // the chain's calls and puts
  double calls = 0, puts = 0;
  std::vector<const peers::SimMerch*> chain;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind == peers::SimKind::Option && m.classCode == future->classCode && m.expiry == future->expiry)
      chain.push_back(&m);
  std::string callTotal, putTotal;
  for (const auto& i : shown.Items()) {
    unsigned n = 0;
    if (std::sscanf(i.text.c_str(), "认购总数: %u", &n) == 1) callTotal = std::to_string(n);
    if (std::sscanf(i.text.c_str(), "认沽总数: %u", &n) == 1) putTotal = std::to_string(n);
  }
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    T_Look look{at, {}};
    for (const auto& [label, m] : {std::pair{spotLabel, spot}, std::pair{futureLabel, future}}) {
      if (!m) continue;
      const std::string row = label->text + " ";
      const truth::Panel p = truth::PanelOf(mk, m->index, at);
      look.checks.push_back(Compare(row + "开市价", under(label, "开市价"), p.open));
      look.checks.push_back(Compare(row + "最高", under(label, "最高"), p.high));
      look.checks.push_back(Compare(row + "最低", under(label, "最低"), p.low));
      look.checks.push_back(Compare(row + "成交价", under(label, "成交价"), p.last));
      look.checks.push_back(Compare(row + "昨收价", under(label, "昨收价"), p.prevClose));
      look.checks.push_back(Compare(row + "升跌", under(label, "升跌"), p.change));
      if (m == future && spot) {
        // drawn at the future's decimals, cut toward zero as the view's signed figures are
        const std::string shownPremium = under(label, "溢价/折价");
        const size_t dot = shownPremium.find('.');
        const double scale = std::pow(10.0, dot == std::string::npos ? 0 : double(shownPremium.size() - dot - 1));
        const double premium = p.last - truth::PanelOf(mk, spot->index, at).last;
        look.checks.push_back(Compare(row + "溢价/折价", shownPremium, std::trunc(premium * scale + 1e-9 * (premium > 0 ? 1 : -1)) / scale));
      }
    }
    calls = puts = 0;
    for (const peers::SimMerch* o : chain)
      (o->optionKind == "6" ? calls : puts) += truth::PanelOf(mk, o->index, at).volume;
    look.checks.push_back(Compare("认购总数", callTotal, calls));
    look.checks.push_back(Compare("认沽总数", putTotal, puts));
    looks.push_back(std::move(look));
  }
  const std::string what = future->code + " (" + (spot ? spot->code : std::string("no index")) + ") analysis panel and " +
                           std::to_string(chain.size()) + " options' totals";
  const T_Look* panel = nullptr;
  for (const T_Look& l : looks)
    if (!panel || l.Agreeing() > panel->Agreeing()) panel = &l;
  T_Look all = panel ? *panel : T_Look{};
  const int rowCount = spot ? JudgeAnalysisRows(shown, market, moments, chain, *spot, &all) : 0;
  return Verdict({all}, what + (rowCount ? "; the first " + std::to_string(rowCount) + " strikes' analysis cells" : ""));
}

}  // namespace e2e
