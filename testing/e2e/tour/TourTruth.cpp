#include "TourTruth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <cstring>

#include "QuoteServer.h"
#include "Truth.h"
#include "TourTruthKit.h"

namespace e2e {

namespace {

using peers::QuoteMarket;
using qtest::ScreenText;

constexpr uint32_t kLookBack = 48;   // seconds before the clock a view may still show
constexpr uint32_t kLookAhead = 12;  // and after it (the clock is the terminal's estimate of the servers')
constexpr size_t kBooksKept = 120;   // steps of books kept per merch (six minutes)

}  // namespace

// the helpers the judges of other files share (TourTruthKit.h)
namespace truthkit {

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// "(600000)" or "600000" -> "600000"; "" for other texts.
std::string CodeIn(std::string s) {
  s = Trimmed(s);
  if (s.size() > 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  if (s.size() < 4 || s.size() > 8) return "";
  // digits, or a contract's capitals and digits ("HSIF", "IF2701")
  bool digits = true;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'Z')) return "";
    digits = digits && std::isdigit(static_cast<unsigned char>(c));
  }
  if (!digits && !(s[0] >= 'A' && s[0] <= 'Z')) return "";
  return s;
}

// The merch a view shows: a code among its texts (the one whose name it shows too), else the
// code the page's quote panel shows.
const peers::SimMerch* ShownMerch(const QuoteMarket& market, const ScreenText& own, const WindowTree& tree,
                                  bool hongKongNameFirst) {
  // a Hong Kong view naming its share by its full name and a short code ("1", "瀚海集团") beside lists of
  // other codes
  if (hongKongNameFirst)
    for (const auto& item : own.Items())
      for (const peers::SimMerch& m : market.Merchs())
        if (m.kind == peers::SimKind::HongKong && m.name == Trimmed(item.text)) return &m;
  auto pick = [&](const ScreenText& texts) -> const peers::SimMerch* {
    for (const auto& item : texts.Items()) {
      const std::string code = CodeIn(item.text);
      if (code.empty()) continue;
      const peers::SimMerch* first = nullptr;
      for (const peers::SimMerch& m : market.Merchs()) {
        if (m.code != code) continue;
        if (!first) first = &m;
        if (texts.Find(m.name) != nullptr) return &m;
      }
      if (first) return first;
    }
    return nullptr;
  };
  if (const peers::SimMerch* m = pick(own)) return m;
  // "[瀚海集团 - 00001]", or a Hong Kong share's full name alone (the broker views' titles)
  for (const auto& item : own.Items()) {
    const std::string t = Trimmed(item.text);
    if (const size_t close = t.find(']'); !t.empty() && t.front() == '[' && close != std::string::npos) {
      // "[600000] 松禾  量价图": the code and the short name after it
      const std::string code = CodeIn(t.substr(1, close - 1));
      const std::string rest = Trimmed(t.substr(close + 1));
      for (const peers::SimMerch& m : market.Merchs())
        if (!code.empty() && m.code == code &&
            (rest.rfind(m.shortName, 0) == 0 || rest.rfind(m.name, 0) == 0))
          return &m;
    }
    if (const size_t dash = t.find(" - "); dash != std::string::npos && t.front() == '[' && t.back() == ']') {
      const std::string code = CodeIn(t.substr(dash + 3, t.size() - dash - 4)), name = t.substr(1, dash - 1);
      for (const peers::SimMerch& m : market.Merchs())
        if (m.code == code && (m.name == name || m.shortName == name)) return &m;
    }
    for (const peers::SimMerch& m : market.Merchs())
      if (m.kind == peers::SimKind::HongKong && m.name == t) return &m;
  }
  for (const auto& v : tree.views)
    if (v.front && v.cls == "CIoViewPrice")
      if (const peers::SimMerch* m = pick(WindowTree::Screen(v.texts))) return m;
  return nullptr;
}


// Figures whose difference is known and explained (reported, not counted against the view).
// clang-format off
const std::pair<const char*, const char*> kKnownDifferences[] = {
  {"量比", "the served 量比 divides by the whole minutes before the one in progress, the truth by the minutes begun"},
};
// clang-format on
const char* KnownDifference(const std::string& name) {
  for (const auto& [figure, why] : kKnownDifferences)
    if (name == figure || (name.size() > std::string(figure).size() &&
                           name.compare(name.size() - std::string(figure).size(), std::string::npos, figure) == 0 &&
                           name[name.size() - std::string(figure).size() - 1] == ' '))
      return why;
  return nullptr;
}


std::string Figure(double v) {
  char text[64];
  // (six figures: a four-digit price keeps its hundredths)
  std::snprintf(text, sizeof text, std::fabs(v) >= 1e4 ? "%.0f" : "%.6g", v);
  return text;
}

// A shown figure against a truth: "-" or nothing agrees with a truth of none (zero).
T_Check Compare(const std::string& name, const std::string& shown, double truth, bool blankWhenZero) {
  T_Check c{name, shown, truth, false};
  if (!qtest::ParseFigure(shown))
    c.agrees = std::isnan(truth) || (blankWhenZero && truth == 0);  // nothing shown for no value
  else
    // (the servers send 32-bit floats: seven figures of a large amount are all it holds)
    c.agrees = std::isfinite(truth) && qtest::FigureAgrees(shown, truth, std::fabs(truth) * 2e-6);
  return c;
}

T_Check CompareIndicator(const std::string& name, const std::string& shown, double truth, double price) {
  T_Check c{name, shown, truth, false};
  if (!qtest::ParseFigure(shown))
    c.agrees = std::isnan(truth);
  else
    c.agrees = std::isfinite(truth) &&
               qtest::FigureAgrees(shown, truth, std::max(std::fabs(truth) * 2e-6, std::fabs(price) * 1e-6));
  return c;
}

// The judgement of the best look: agreeing when all its checks do, else what differs.
T_TruthVerdict Verdict(const std::vector<T_Look>& looks, const std::string& what) {
  T_TruthVerdict v;
  const T_Look* best = nullptr;
  for (const T_Look& l : looks)
    if (!l.checks.empty() && (!best || l.Agreeing() > best->Agreeing())) best = &l;
  if (!best) {
    v.detail = what + ": no figure read";
    return v;
  }
  std::ostringstream o;
  o << what << " at " << truth::TimeText(best->at) << ": " << best->Agreeing() << "/" << best->checks.size()
    << " figures agree";
  std::string differ, known;
  for (const T_Check& c : best->checks) {
    if (c.agrees) continue;
    std::string& to = KnownDifference(c.name) ? known : differ;
    to += (to.empty() ? "" : ", ") + c.name + " " +
          (c.name == "order" || c.name.find(" order ") != std::string::npos ? c.shown
                                                                          : "shown " + c.shown + " truth " + Figure(c.truth));
  }
  if (!differ.empty()) o << "; " << differ;
  if (!known.empty()) o << "; known: " << known;
  v.state = differ.empty() ? E_Truth::Agrees : E_Truth::Differs;
  v.detail = o.str();
  return v;
}

// The moments to look at: just after each step from 48 s before the terminal's clock to 12 s after it,
// latest first.
std::vector<uint32_t> Moments(TourMarket& market, const WindowTree& tree) {
  uint32_t clock = market.ClockOf(tree);
  QuoteMarket& mk = market.Market();
  if (clock) market.StepTo(clock + kLookAhead);
  std::vector<uint32_t> out;
  const uint32_t now = mk.Now();
  // a step's trades are stamped with its second: the market just after it holds them (at its clock, all)
  for (uint32_t t = now; t + kLookBack >= now && t > mk.Today(); t -= QuoteMarket::kStepSeconds)
    out.push_back(t == now ? t : t + 1);
  return out;
}

std::vector<uint32_t> MomentsSinceAsk(TourMarket& market, const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  std::vector<uint32_t> at;
  // (the terminal's quotes at the ask may be a few seconds behind its clock)
  if (const uint32_t asked = market.AskedAt(); asked && !moments.empty() && asked <= moments.front()) {
    for (uint32_t t = mk.Now(); t + kLookAhead >= asked && t > mk.Today(); t -= QuoteMarket::kStepSeconds)
      at.push_back(t == mk.Now() ? t : t + 1);
  } else if (!moments.empty()) {
    at.push_back(moments.front());
  }
  return at;
}

}  // namespace truthkit

namespace {

using namespace truthkit;

double BookRatio(const peers::SimQuote& q, double* diff) {
  double bids = 0, asks = 0;
  for (int k = 0; k < 5; ++k) bids += q.bid[k].volume, asks += q.ask[k].volume;
  *diff = bids - asks;
  return bids + asks > 0 ? (bids - asks) / (bids + asks) * 100 : 0;
}

// ---- the quote panel (买卖盘) ----
struct T_PanelRow {
  const char* label;
  std::function<double(const truth::Panel&)> truth;
};

// The Hong Kong quote panel's labels (最新报价): whole labels, each its figure right of it.
// clang-format off
const std::vector<T_PanelRow> kHongKongPanel = {
  {"最高价", [](const truth::Panel& p) { return p.high; }},      {"最低价", [](const truth::Panel& p) { return p.low; }},
  {"开盘价", [](const truth::Panel& p) { return p.open; }},      {"昨收价", [](const truth::Panel& p) { return p.prevClose; }},
  {"成交量", [](const truth::Panel& p) { return p.volume; }},    {"成交额", [](const truth::Panel& p) { return p.amount; }},
  {"振幅", [](const truth::Panel& p) { return p.amplitude; }},   {"平均价", [](const truth::Panel& p) { return p.average; }},
};
// The Hong Kong 大利市 panels' labels.
const std::vector<T_PanelRow> kLuckyPanel = {
  {"现价", [](const truth::Panel& p) { return p.last; }},        {"最高", [](const truth::Panel& p) { return p.high; }},
  {"最低", [](const truth::Panel& p) { return p.low; }},         {"开市", [](const truth::Panel& p) { return p.open; }},
  {"昨收", [](const truth::Panel& p) { return p.prevClose; }},   {"均价", [](const truth::Panel& p) { return p.average; }},
  {"涨跌", [](const truth::Panel& p) { return p.change; }},      {"涨跌幅", [](const truth::Panel& p) { return p.changePercent; }},
  {"成交股数", [](const truth::Panel& p) { return p.volume; }},  {"成交金额", [](const truth::Panel& p) { return p.amount; }},
};
// clang-format on
// 小大利市's: its 均价 the quote's average, else (no trade yet today) the previous close
const std::vector<T_PanelRow> kSmallLuckyPanel = [] {
  std::vector<T_PanelRow> rows = kLuckyPanel;
  for (T_PanelRow& r : rows)
    if (std::string(r.label) == "均价") r.truth = [](const truth::Panel& p) { return p.average != 0 ? p.average : p.prevClose; };
  return rows;
}();

T_TruthVerdict JudgePanel(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                          const std::vector<uint32_t>& moments, const std::vector<T_PanelRow>* labels = nullptr) {
  QuoteMarket& mk = market.Market();
  market.Watch(m.index);
  using Row = T_PanelRow;
  // clang-format off
  const std::vector<Row> quoteRows = {
    {"现价", [](const truth::Panel& p) { return p.last; }},
    {"涨跌", [](const truth::Panel& p) { return p.change; }},
    {"涨幅", [](const truth::Panel& p) { return p.changePercent; }},
    {"今开", [](const truth::Panel& p) { return p.open; }},
    {"最高", [](const truth::Panel& p) { return p.high; }},
    {"最低", [](const truth::Panel& p) { return p.low; }},
    {"昨收", [](const truth::Panel& p) { return p.prevClose; }},
    {"均价", [](const truth::Panel& p) { return p.average; }},
    {"振幅", [](const truth::Panel& p) { return p.amplitude; }},
    {"总量", [](const truth::Panel& p) { return p.volume; }},
    {"总额", [](const truth::Panel& p) { return p.amount; }},
    {"金额", [](const truth::Panel& p) { return p.amount; }},
    {"现量", [](const truth::Panel& p) { return p.lastVolume; }},
    {"量比", [](const truth::Panel& p) { return p.volumeRatio; }},
    {"外盘", [](const truth::Panel& p) { return p.outer; }},
    {"内盘", [](const truth::Panel& p) { return p.inner; }},
    {"换手", [](const truth::Panel& p) { return p.turnover; }},
    {"涨速", [](const truth::Panel& p) { return p.speed; }},
    {"上涨家数", [](const truth::Panel& p) { return double(p.rise); }},
    {"下跌家数", [](const truth::Panel& p) { return double(p.fall); }},
    {"平盘家数", [](const truth::Panel& p) { return double(p.even); }},
  };
  // an index's panel: its own labels ("最高指数" would read as "最高" with "指数" for its figure), its
  // rise and fall counts those of its market's members
  const std::vector<Row> indexRows = {
    {"最新指数", [](const truth::Panel& p) { return p.last; }},
    {"今日开盘", [](const truth::Panel& p) { return p.open; }},
    {"昨日收盘", [](const truth::Panel& p) { return p.prevClose; }},
    {"指数涨跌", [](const truth::Panel& p) { return p.change; }},
    {"指数涨幅", [](const truth::Panel& p) { return p.changePercent; }},
    {"最高指数", [](const truth::Panel& p) { return p.high; }},
    {"最低指数", [](const truth::Panel& p) { return p.low; }},
    {"上涨家数", [](const truth::Panel& p) { return double(p.rise); }},
    {"下跌家数", [](const truth::Panel& p) { return double(p.fall); }},
    {"平盘家数", [](const truth::Panel& p) { return double(p.even); }},
  };
  // clang-format on
  const std::vector<Row>& rows = labels ? *labels : m.kind == peers::SimKind::Index ? indexRows : quoteRows;
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    T_Look look{at, {}};
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    for (const Row& r : rows)
      if (auto s = shown.RightOf(r.label)) {
        // a price of whole units (a commodity future's) is written truncated: its average 9496.64 reads 9496
        const double v = r.truth(p);
        look.checks.push_back(Compare(r.label, *s, m.decimals == 0 && std::string(r.label) == "均价" ? std::trunc(v) : v));
      }
    peers::SimQuote book;
    if (market.BookAt(m.index, at, &book)) {
      double diff = 0;
      const double ratio = BookRatio(book, &diff);
      if (auto s = shown.RightOf("委比")) look.checks.push_back(Compare("委比", *s, ratio));
      if (auto s = shown.RightOf("委差")) look.checks.push_back(Compare("委差", *s, diff));
      static const char* const kAsks[] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
      static const char* const kBids[] = {"买一", "买二", "买三", "买四", "买五"};
      for (int k = 0; k < 5; ++k) {
        if (auto s = shown.RightOf(kAsks[k])) look.checks.push_back(Compare(kAsks[k], *s, book.ask[k].price));
        if (auto s = shown.RightOf(kBids[k])) look.checks.push_back(Compare(kBids[k], *s, book.bid[k].price));
      }
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " " + m.name);
}

// ---- time and sales: each row a trade of the day, the newest row the last trade ----
T_TruthVerdict JudgeTimeSales(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                              const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  struct T_Row {
    uint32_t time;
    std::string price, volume;
  };
  std::vector<T_Row> rows;
  // a page of groups side by side, each under its (时间) 价格 现手 headers, or one group
  std::vector<int> groups;
  for (const auto& i : shown.Items())
    if (Trimmed(i.text) == "(时间)") groups.push_back(i.left - 12);
  std::sort(groups.begin(), groups.end());
  if (groups.size() < 2) groups = {-(1 << 30)};
  for (size_t g = 0; g < groups.size(); ++g) {
    const int to = g + 1 < groups.size() ? groups[g + 1] : 1 << 30;
    for (const auto& all : shown.Lines()) {
      std::vector<const qtest::T_ScreenItem*> line;
      for (const auto* i : all)
        if (i->CentreX() >= groups[g] && i->CentreX() < to && !Trimmed(i->text).empty()) line.push_back(i);
      unsigned h = 0, mi = 0, s = 0;
      if (line.size() < 3 || std::sscanf(line.front()->text.c_str(), "%2u:%2u:%2u", &h, &mi, &s) != 3) continue;
      std::string price = line[1]->text;
      for (const char* arrow : {"↑", "↓"})
        if (const size_t at = price.find(arrow); at != std::string::npos) price.erase(at);
      rows.push_back(T_Row{mk.Today() + h * 3600 + mi * 60 + s, price, line.back()->text});
    }
  }
  T_TruthVerdict v;
  if (rows.empty()) {
    v.detail = "no time-and-sales row read";
    return v;
  }
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const std::vector<truth::TradeRow> trades = truth::Trades(mk, m.index, at);
    T_Look look{at, {}};
    for (const T_Row& r : rows) {
      const truth::TradeRow* trade = nullptr;
      for (const truth::TradeRow& t : trades)
        if (t.time == r.time && (!trade || qtest::FigureAgrees(r.price, t.price))) trade = &t;
      const std::string name = truth::TimeText(r.time).substr(11);
      if (!trade) {
        look.checks.push_back(T_Check{name, r.price + " " + r.volume, 0, false});
        continue;
      }
      look.checks.push_back(Compare(name + " price", r.price, trade->price));
      look.checks.push_back(Compare(name + " volume", r.volume, trade->volume));
    }
    // the newest row shown is the last trade
    if (!trades.empty()) {
      const uint32_t newest =
          std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.time < b.time; })->time;
      look.checks.push_back(T_Check{"newest row", truth::TimeText(newest).substr(11), double(trades.back().time),
                                    newest == trades.back().time});
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " time and sales (" + std::to_string(rows.size()) + " rows)");
}

// Time and sales that names no merch (F1's page): judged as the merch whose trades hold its rows
// best among those that traded at its rows' first time and price, named in the verdict.
T_TruthVerdict JudgeUnnamedTimeSales(const ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  std::optional<std::pair<uint32_t, std::string>> first;
  for (const auto& line : shown.Lines()) {
    unsigned h = 0, mi = 0, s = 0;
    if (line.size() >= 2 && std::sscanf(line.front()->text.c_str(), "%2u:%2u:%2u", &h, &mi, &s) == 3) {
      std::string price = line[1]->text;
      for (const char* arrow : {"↑", "↓"})
        if (const size_t at = price.find(arrow); at != std::string::npos) price.erase(at);
      first = std::make_pair(mk.Today() + h * 3600 + mi * 60 + s, price);
      break;
    }
  }
  if (!first) {
    v.detail = "no merch code shown, no time-and-sales row read";
    return v;
  }
  T_TruthVerdict best;
  int bestAgreeing = -1;
  for (const peers::SimMerch& c : mk.Merchs()) {
    bool traded = false;
    for (const truth::TradeRow& t : truth::Trades(mk, c.index))
      if (t.time == first->first && qtest::FigureAgrees(first->second, t.price)) traded = true;
    if (!traded) continue;
    T_TruthVerdict verdict = JudgeTimeSales(shown, c, market, moments);
    // "... at T: n/m figures agree"
    int agreeing = 0;
    if (const size_t end = verdict.detail.find(" figures agree"); end != std::string::npos)
      if (const size_t at = verdict.detail.rfind(": ", end); at != std::string::npos)
        std::sscanf(verdict.detail.c_str() + at + 2, "%d", &agreeing);
    if (agreeing > bestAgreeing) best = verdict, bestAgreeing = agreeing;
  }
  if (bestAgreeing < 0) {
    v.detail = "no merch code shown, and no merch traded at its first row's time and price";
    return v;
  }
  best.detail = "(the merch whose trades it shows: it names none) " + best.detail;
  return best;
}

// ---- charts: the title's NAME:value pairs at the newest bar ----
std::optional<truth::Period> PeriodShown(const ScreenText& shown) {
  static const truth::Period kAll[] = {truth::Period::Min1,  truth::Period::Min5,  truth::Period::Min15,
                                       truth::Period::Min30, truth::Period::Min60, truth::Period::Day,
                                       truth::Period::Week,  truth::Period::Month};
  for (const auto& line : shown.Lines()) {
    const std::string s = ScreenText::Joined(line);
    for (truth::Period p : kAll)
      if (s.find(std::string(" ") + truth::PeriodName(p)) != std::string::npos || s.rfind(truth::PeriodName(p), 0) == 0)
        if (s.find(':') != std::string::npos || line.size() <= 3) return p;
  }
  return std::nullopt;
}

// The indicator a title's line name belongs to.
const char* IndicatorOfLine(const std::string& line) {
  // clang-format off
  static const std::pair<const char*, const char*> kLines[] = {
    {"MA5", "MA"}, {"MA10", "MA"}, {"MA20", "MA"}, {"MA60", "MA"},
    {"VOLUME", "VOL"}, {"MAVOL1", "VOL"}, {"MAVOL2", "VOL"},
    {"DIF", "MACD"}, {"DEA", "MACD"}, {"MACD", "MACD"},
    {"K", "KDJ"}, {"D", "KDJ"}, {"J", "KDJ"},
    {"RSI1", "RSI"}, {"RSI2", "RSI"}, {"RSI3", "RSI"},
    {"BOLL", "BOLL"}, {"UB", "BOLL"}, {"LB", "BOLL"},
  };
  // clang-format on
  for (const auto& [name, indicator] : kLines)
    if (line == name) return indicator;
  return nullptr;
}

T_TruthVerdict JudgeKLine(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                          const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  const auto period = PeriodShown(shown);
  T_TruthVerdict v;
  if (!period) {
    v.detail = "no period in the chart's title";
    return v;
  }
  const auto pairs = shown.TitlePairs();
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    T_Look look{at, {}};
    const std::vector<truth::Bar> bars = truth::Bars(mk, m.index, *period, at);
    if (bars.empty()) continue;
    std::map<std::string, std::vector<truth::Line>> indicators;
    for (const auto& [name, value] : pairs) {
      const char* ind = IndicatorOfLine(name);
      if (!ind) continue;
      auto& lines = indicators[ind];
      if (lines.empty()) lines = truth::Indicator(bars, ind);
      for (const truth::Line& l : lines)
        if (l.name == name && !l.values.empty()) {
          const double t = l.values.back();
          look.checks.push_back(CompareIndicator(name, value, t, bars.back().close));
        }
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " " + truth::PeriodName(*period) + " newest bar");
}

T_TruthVerdict JudgeTrend(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                          const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  const auto pairs = shown.TitlePairs();
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    T_Look look{at, {}};
    std::vector<truth::Bar> minutes = truth::TodayMinutes(mk, m.index, at);
    // an index's volumes are its members' (its market counts their shares as they do), not its own record's
    if (m.kind == peers::SimKind::Index) {
      std::map<uint32_t, double> traded;
      for (const truth::Bar& b : truth::MembersMinutes(mk, m.index, at)) traded[b.time] = b.volume;
      if (!traded.empty())
        for (truth::Bar& b : minutes) b.volume = traded.count(b.time) ? traded[b.time] : 0.0;
    }
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    for (const std::string& name : {m.name, m.shortName})
      if (auto it = pairs.find(name); !name.empty() && it != pairs.end()) {
        look.checks.push_back(Compare(name, it->second, p.last));
        break;
      }
    if (auto it = pairs.find("均线"); it != pairs.end())
      look.checks.push_back(Compare("均线", it->second, p.average, false));
    if (!minutes.empty()) {
      const std::vector<truth::Line> vol = truth::Indicator(minutes, "VOL");
      for (const truth::Line& l : vol)
        if (auto it = pairs.find(l.name); it != pairs.end() && !l.values.empty())
          look.checks.push_back(Compare(l.name, it->second, l.values.back(), false));
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " trend newest minute");
}

// ---- reports: the first rows' figures, and their order ----
struct T_SortKey {
  const char* header;
  truth::Key key;
};
// clang-format off
const T_SortKey kSortKeys[] = {
  {"涨幅%", truth::Key::ChangePercent}, {"涨跌", truth::Key::Change}, {"最新", truth::Key::Last},
  {"总量", truth::Key::Volume}, {"金额", truth::Key::Amount}, {"振幅%", truth::Key::Amplitude},
  {"量比", truth::Key::VolumeRatio}, {"委比", truth::Key::BidAskRatio}, {"换手率%", truth::Key::Turnover},
  {"涨速", truth::Key::Speed},
};
// clang-format on

// The order a row expects of its report: the spirit's rankings open sorted.
std::optional<std::pair<truth::Key, bool>> ExpectedOrder(const std::string& rowName, const qtest::T_ScreenGrid& grid) {
  if (rowName.rfind("61 ", 0) == 0 || rowName.rfind("63 ", 0) == 0)
    return std::make_pair(truth::Key::ChangePercent, true);
  // a header marked as sorted
  for (const std::string& h : grid.headers)
    for (const T_SortKey& k : kSortKeys) {
      const std::string name = k.header;
      if (h.rfind(name, 0) != 0 || h.size() == name.size()) continue;
      const std::string mark = h.substr(name.size());
      if (mark == "↓" || mark == "▼") return std::make_pair(k.key, true);
      if (mark == "↑" || mark == "▲") return std::make_pair(k.key, false);
    }
  return std::nullopt;
}

T_TruthVerdict JudgeReport(const std::string& rowName, const ScreenText& shown, TourMarket& market,
                           const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto grid = shown.Grid({"代码", "名称"});
  if (!grid) {
    v.detail = "no 代码/名称 header";
    return v;
  }
  // the first rows' merchs by code and name
  std::vector<const peers::SimMerch*> merchs;
  std::vector<std::string> codes;
  for (size_t r = 0; r < grid->rows.size() && merchs.size() < 20; ++r) {
    const std::string code = CodeIn(grid->Cell(r, "代码")), name = grid->Cell(r, "名称");
    if (code.empty()) continue;
    // a code of several markets (000001: an index and a share) by the name the row shows
    const peers::SimMerch* found = nullptr;
    int candidates = 0;
    for (const peers::SimMerch& m : mk.Merchs()) {
      if (m.code != code) continue;
      ++candidates;
      const bool named = !name.empty() && (m.name == name || m.shortName == name);
      if (!found || named) found = &m;
      if (named) break;
    }
    if (!found || (candidates > 1 && found->name != name && found->shortName != name)) continue;
    merchs.push_back(found);
    codes.push_back(code);
  }
  if (merchs.empty()) {
    // its headers drawn and no row yet (its page's rows come with their answer): another look
    v.detail = "no row of a known code";
    v.bUnsettled = true;
    return v;
  }
  for (size_t i = 0; i < merchs.size() && i < 8; ++i) market.Watch(merchs[i]->index);
  struct Column {
    const char* header;
    std::function<double(const truth::Panel&, const peers::SimMerch&)> truth;
  };
  // clang-format off
  const std::vector<Column> columns = {
    {"最新", [](const truth::Panel& p, const peers::SimMerch&) { return p.last; }},
    {"涨幅%", [](const truth::Panel& p, const peers::SimMerch&) { return p.changePercent; }},
    {"涨跌", [](const truth::Panel& p, const peers::SimMerch&) { return p.change; }},
    {"总量", [](const truth::Panel& p, const peers::SimMerch&) { return p.volume; }},
    {"金额", [](const truth::Panel& p, const peers::SimMerch&) { return p.amount; }},
    {"现量", [](const truth::Panel& p, const peers::SimMerch&) { return p.lastVolume; }},
    {"换手率%", [](const truth::Panel& p, const peers::SimMerch&) { return p.turnover; }},
    {"量比", [](const truth::Panel& p, const peers::SimMerch&) { return p.volumeRatio; }},
    {"开盘", [](const truth::Panel& p, const peers::SimMerch&) { return p.open; }},
    {"昨收", [](const truth::Panel& p, const peers::SimMerch&) { return p.prevClose; }},
    {"最高", [](const truth::Panel& p, const peers::SimMerch&) { return p.high; }},
    {"最低", [](const truth::Panel& p, const peers::SimMerch&) { return p.low; }},
    {"振幅%", [](const truth::Panel& p, const peers::SimMerch&) { return p.amplitude; }},
  };
  // clang-format on
  const auto order = ExpectedOrder(rowName, *grid);
  // each row at the moment that agrees best with it (the rows are drawn as their quotes come)
  T_Look rowsLook{moments.empty() ? 0 : moments.front(), {}};
  size_t row = 0;
  for (size_t r = 0; r < grid->rows.size() && row < 8; ++r) {
    const std::string code = CodeIn(grid->Cell(r, "代码"));
    if (code.empty() || row >= merchs.size() || code != merchs[row]->code) continue;
    const peers::SimMerch& m = *merchs[row++];
    T_Look best;
    for (uint32_t at : moments) {
      T_Look look{at, {}};
      const truth::Panel p = truth::PanelOf(mk, m.index, at);
      for (const Column& c : columns) {
        const std::string cell = grid->Cell(r, c.header);
        if (cell.empty()) continue;
        const double t = c.truth(p, m);
        look.checks.push_back(Compare(code + " " + c.header, cell, t));
      }
      if (best.checks.empty() || look.Agreeing() > best.Agreeing()) best = std::move(look);
    }
    rowsLook.checks.insert(rowsLook.checks.end(), best.checks.begin(), best.checks.end());
  }
  std::vector<T_Look> looks{rowsLook};
  if (order) {
    // the order at the moment it holds best
    T_Check sorted;
    for (uint32_t at : moments) {
      const std::string wrong = truth::CheckOrder(mk, merchs.front()->market, codes, order->first, order->second, at);
      if (sorted.name.empty() || wrong.empty())
        sorted = T_Check{"order", wrong.empty() ? "sorted" : wrong, 0, wrong.empty()};
      if (wrong.empty()) break;
    }
    looks.front().checks.push_back(sorted);
  }
  return Verdict(looks, "first " + std::to_string(std::min<size_t>(8, merchs.size())) + " rows" +
                            (order ? " and their order" : ""));
}

// ---- 排行表: one board of one market, its rows in the order of the board's key ----
// a board's key: a figure of the panel, or of a warrant's finance record
enum class E_BoardKey { Panel, Premium, Gearing };
struct T_TopBoard {
  const char* tab;
  // the Hong Kong market whose name holds `board` (主板, 权证, 牛熊)
  const char* board;
  E_BoardKey by;
  truth::Key key;  // by the panel
  bool descending;
  const char* keyName;
};
// clang-format off
const T_TopBoard kTopBoards[] = {
  {"升幅股票", "主板", E_BoardKey::Panel, truth::Key::ChangePercent, true, "涨幅%"},
  {"跌幅股票", "主板", E_BoardKey::Panel, truth::Key::ChangePercent, false, "涨幅%"},
  {"升幅认股证", "权证", E_BoardKey::Panel, truth::Key::ChangePercent, true, "涨幅%"},
  {"跌幅认股证", "权证", E_BoardKey::Panel, truth::Key::ChangePercent, false, "涨幅%"},
  {"低溢价认股证", "权证", E_BoardKey::Premium, truth::Key::ChangePercent, false, "溢价"},
  {"高杠杆比率认股证", "权证", E_BoardKey::Gearing, truth::Key::ChangePercent, true, "杠杆比率"},
  {"成交量股票", "主板", E_BoardKey::Panel, truth::Key::Volume, true, "总量"},
  {"成交量认股证", "权证", E_BoardKey::Panel, truth::Key::Volume, true, "总量"},
  {"成交额股票", "主板", E_BoardKey::Panel, truth::Key::Amount, true, "金额"},
  {"成交额认股证", "权证", E_BoardKey::Panel, truth::Key::Amount, true, "金额"},
  {"升幅牛熊证", "牛熊", E_BoardKey::Panel, truth::Key::ChangePercent, true, "涨幅%"},
  {"跌幅牛熊证", "牛熊", E_BoardKey::Panel, truth::Key::ChangePercent, false, "涨幅%"},
  {"成交量牛熊证", "牛熊", E_BoardKey::Panel, truth::Key::Volume, true, "总量"},
  {"成交额牛熊证", "牛熊", E_BoardKey::Panel, truth::Key::Amount, true, "金额"},
};
// clang-format on

// The first rows' figures as a report's; then, by the board its strip shows current, every shown row a
// merch of the board's market and the rows in the order of the board's key among themselves (the board
// ranks its own fifty between the server's rankings) at the moment that order holds best.
T_TruthVerdict JudgeTopBoard(const std::string& rowName, const WindowTree::T_View& view, const ScreenText& shown,
                             TourMarket& market, const std::vector<uint32_t>& moments) {
  T_TruthVerdict v = JudgeReport(rowName, shown, market, moments);
  if (v.state == E_Truth::NotJudged) return v;
  const WindowTree::T_Tab* tab = nullptr;
  for (const WindowTree::T_Tab& t : view.strip)
    if (t.current) tab = &t;
  const T_TopBoard* board = nullptr;
  for (const T_TopBoard& b : kTopBoards)
    if (tab && Trimmed(tab->text) == b.tab) board = &b;
  if (!board) {
    v.detail += tab ? "; board " + tab->text + ": its key not known, order not judged" : "; no board tab current, order not judged";
    return v;
  }
  QuoteMarket& mk = market.Market();
  const peers::SimMarket* home = nullptr;
  for (const peers::SimMarket& m : mk.Markets())
    if (m.name.find("港股") == 0 && m.name.find(board->board) != std::string::npos) home = &m;
  if (!home) {
    v.detail += std::string("; no market of ") + board->board + ", order not judged";
    return v;
  }
  const auto grid = shown.Grid({"代码", "名称"});
  std::vector<const peers::SimMerch*> rows;
  std::string stranger;
  for (size_t r = 0; grid && r < grid->rows.size(); ++r) {
    const std::string code = CodeIn(grid->Cell(r, "代码"));
    if (code.empty()) continue;
    const peers::SimMerch* m = mk.Find(home->id, code);
    if (!m && stranger.empty())
      stranger = "row " + std::to_string(rows.size() + 1) + " " + code + ": not of " + home->name;
    rows.push_back(m);
  }
  std::string wrong = stranger;
  if (wrong.empty()) {
    std::vector<size_t> indices;
    for (const peers::SimMerch* m : rows) indices.push_back(m->index);
    std::map<uint32_t, std::map<size_t, truth::Panel>> panels;
    // a warrant's record stands for the day: its figure the same at every moment
    std::map<size_t, double> record;
    if (board->by == E_BoardKey::Panel) {
      panels = truth::PanelsAt(mk, indices, moments);
    } else {
      for (size_t m : indices) {
        const truth::WarrantFigures f = truth::WarrantOf(mk, m);
        record[m] = board->by == E_BoardKey::Premium ? f.premium : f.gearing;
      }
    }
    auto keyOf = [&](uint32_t at, size_t m) {
      return board->by == E_BoardKey::Panel ? truth::KeyOf(panels.at(at).at(m), board->key) : record.at(m);
    };
    // the latest moment with the fewest rows out of order
    size_t fewest = SIZE_MAX;
    for (uint32_t at : moments) {
      size_t out = 0;
      std::string first;
      for (size_t i = 1; i < rows.size(); ++i) {
        const double a = keyOf(at, rows[i - 1]->index), b = keyOf(at, rows[i]->index);
        // a warrant without its figures is in no order
        if (std::isnan(a) || std::isnan(b)) continue;
        // float noise of the terminal's own figures aside
        const double slack = std::max(1e-5, 1e-6 * std::max(std::fabs(a), std::fabs(b)));
        if (board->descending ? b <= a + slack : b >= a - slack) continue;
        if (out++ == 0)
          first = "row " + std::to_string(i + 1) + " " + rows[i]->code + " " + board->keyName + " " + Figure(b) +
                  (board->descending ? " above" : " below") + " row " + std::to_string(i) + " " + rows[i - 1]->code +
                  " " + Figure(a) + " at " + truth::TimeText(at);
      }
      if (out < fewest) fewest = out, wrong = first;
      if (out == 0) break;
    }
  }
  const std::string what = std::string("; board ") + board->tab + " (" + std::to_string(rows.size()) + " rows of " + home->name + ")";
  if (!wrong.empty()) {
    v.state = E_Truth::Differs;
    v.detail += what + " order " + wrong;
  } else {
    v.detail += what + " in its order of " + board->keyName;
  }
  return v;
}

// The time the X axis shows at the cross: the date ("2026/12/30", a weekday after it) or the
// minute ("10:31") of the text the cross added to the axis nearest to it. Its stamp as TimeText writes it.
std::optional<std::string> CrossTime(const ScreenText& shown, const WindowTree::T_View& view, int crossX,
                                     const std::vector<WindowTree::T_Text>& before) {
  const int axisTop = view.box.top + view.box.Height() * 3 / 4;
  std::optional<std::string> best;
  int bestDistance = 0;
  bool bestNew = false;
  for (const auto& item : shown.Items()) {
    if (item.top < axisTop) continue;
    // the cross's own label is new; the axis's labels were there before
    const bool isNew = std::none_of(before.begin(), before.end(), [&](const WindowTree::T_Text& t) {
      return t.text == item.text && t.box.left == item.left && t.box.top == item.top;
    });
    const std::string& s = item.text;
    std::string stamp;
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0;
    if (std::sscanf(s.c_str(), "%4u/%2u/%2u", &y, &mo, &d) == 3 && y > 1990) {
      char text[32];
      std::snprintf(text, sizeof text, "%04u-%02u-%02u", y, mo, d);
      stamp = text;
    } else if (s.size() == 5 && std::sscanf(s.c_str(), "%2u:%2u", &h, &mi) == 2 && h < 24 && mi < 60) {
      stamp = s;
    } else {
      continue;
    }
    const int distance = std::abs(item.CentreX() - crossX);
    if (isNew && (!bestNew || distance < bestDistance)) bestDistance = distance, best = stamp, bestNew = isNew;
  }
  // only the cross's own label names its bar: an axis label near it may be a minute away
  return best;
}

// ---- the phase sort: each of its first rows over the range its title names ----
T_TruthVerdict JudgePhase(const ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto range = shown.RightOf("区间:");
  unsigned y0 = 0, m0 = 0, d0 = 0, y1 = 0, m1 = 0, d1 = 0;
  if (!range || std::sscanf(range->c_str(), "%4u-%2u-%2u%*[^,],%4u-%2u-%2u", &y0, &m0, &d0, &y1, &m1, &d1) != 6) {
    v.detail = "no 区间 in the title";
    return v;
  }
  // the range's days as midnights (days from the civil date)
  auto midnight = [](unsigned y, unsigned m, unsigned d) {
    const int yy = int(y) - (m <= 2), era = (yy >= 0 ? yy : yy - 399) / 400;
    const unsigned yoe = unsigned(yy - era * 400), doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return uint32_t((era * 146097 + int(doe) - 719468) * 86400LL);
  };
  const uint32_t from = midnight(y0, m0, d0), to = midnight(y1, m1, d1);
  const auto head = shown.Find("代码");
  if (!head) {
    v.detail = "no 代码 header";
    return v;
  }
  // the headers on the 代码 line, by their centres
  std::vector<const qtest::T_ScreenItem*> headers;
  for (const auto& i : shown.Items())
    if (std::abs(i.CentreY() - head->CentreY()) <= 4 && !Trimmed(i.text).empty()) headers.push_back(&i);
  std::sort(headers.begin(), headers.end(), [](auto* a, auto* b) { return a->left < b->left; });
  auto column = [&](int x) -> std::string {
    for (size_t c = 0; c < headers.size(); ++c) {
      const int right = c + 1 < headers.size() ? (headers[c]->CentreX() + headers[c + 1]->CentreX()) / 2 : 1 << 30;
      if (x < right) return Trimmed(headers[c]->text);
    }
    return "";
  };
  // its rows, by code
  std::vector<std::pair<const qtest::T_ScreenItem*, const peers::SimMerch*>> rows;
  for (const auto& code : shown.Items()) {
    if (rows.size() >= 8 || code.top <= head->bottom || CodeIn(code.text).empty() || column(code.CentreX()) != "代码")
      continue;
    const peers::SimMerch* m = nullptr;
    for (const peers::SimMerch& s : mk.Merchs())
      if (s.code == Trimmed(code.text) && s.kind == peers::SimKind::Stock && !m) m = &s;
    if (m) rows.emplace_back(&code, m);
  }
  // figured once, when it was asked: each row at one moment from the ask on (the terminal's quotes of its
  // merchs then each as its last push left it)
  const std::vector<uint32_t> at = MomentsSinceAsk(market, moments);
  T_Look all{at.empty() ? 0 : at.front(), {}};
  for (const auto& [code, m] : rows) {
    T_Look best;
    for (uint32_t t : at) {
      T_Look look{t, {}};
      const truth::Phase p = truth::PhaseOf(mk, m->index, from, to, truth::Adjust::None, t);
      // a row's cells: the texts whose span meets the code's (a two-line cell sits astride it)
      for (const auto& cell : shown.Items()) {
        if (&cell == code || cell.bottom <= code->top || cell.top >= code->bottom) continue;
        const std::string h = column(cell.CentreX()), name = m->code + " " + h;
        const std::string text = Trimmed(cell.text);
        if (h == "前收盘") look.checks.push_back(Compare(name, text, p.preClose));
        if (h == "最高") look.checks.push_back(Compare(name, text, p.high));
        if (h == "最低") look.checks.push_back(Compare(name, text, p.low));
        if (h == "收盘") look.checks.push_back(Compare(name, text, p.close));
        if (h == "涨跌幅度" && text.find('%') != std::string::npos) look.checks.push_back(Compare(name, text, p.rise));
        if (h == "成交量") look.checks.push_back(Compare(name, text, p.volume));
        if (h == "总金额") look.checks.push_back(Compare(name, text, p.amount));
        if (h == "换手率%") look.checks.push_back(Compare(name, text, p.turnover));
      }
      if (best.checks.empty() || look.Agreeing() > best.Agreeing()) best = std::move(look);
    }
    all.checks.insert(all.checks.end(), best.checks.begin(), best.checks.end());
  }
  const std::vector<T_Look> looks{all};
  return Verdict(looks, "first " + std::to_string(rows.size()) + " rows over " + *range +
                            (market.AskedAt() ? " as asked at " + truth::TimeText(market.AskedAt()) : ""));
}

// ---- the price table (分价表, 量价图): each price's volume and 竞买率% (the share bought at the ask) ----
// Groups of columns side by side, each under its 价格 成交量 比例 竞买率% headers, the highest price first,
// read down each group, the groups left to right.
T_TruthVerdict JudgePriceTable(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                               const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  std::vector<const qtest::T_ScreenItem*> prices, headers;
  for (const auto& i : shown.Items()) {
    const std::string t = Trimmed(i.text);
    if (t == "价格") prices.push_back(&i);
    if (t == "价格" || t == "成交量" || t == "比例" || t == "竞买率%") headers.push_back(&i);
  }
  if (prices.empty()) {
    v.detail = "no 价格 header";
    return v;
  }
  std::sort(prices.begin(), prices.end(), [](auto* a, auto* b) { return a->left < b->left; });
  struct T_Row {
    std::string price, volume, share;
  };
  std::vector<T_Row> rows;
  for (size_t g = 0; g < prices.size(); ++g) {
    // (a group's prices are drawn from its left edge, left of their header)
    const int from = g ? prices[g]->left - 80 : -(1 << 30), to = g + 1 < prices.size() ? prices[g + 1]->left - 80 : 1 << 30;
    for (const auto& line : shown.Lines()) {
      if (line.front()->top <= prices[g]->bottom) continue;
      T_Row row;
      for (const auto* i : line) {
        const std::string t = Trimmed(i->text);
        if (i->CentreX() < from || i->CentreX() >= to || t.empty()) continue;
        const qtest::T_ScreenItem* head = nullptr;
        for (const auto* h : headers)
          if (h->CentreX() >= from && h->CentreX() < to &&
              (!head || std::abs(h->CentreX() - i->CentreX()) < std::abs(head->CentreX() - i->CentreX())))
            head = h;
        if (!head) continue;
        const std::string h = Trimmed(head->text);
        (h == "价格" ? row.price : h == "成交量" ? row.volume : h == "竞买率%" ? row.share : row.price) =
            h == "比例" ? row.price : t;
      }
      if (!row.price.empty() && qtest::ParseFigure(row.price)) rows.push_back(row);
    }
  }
  if (rows.empty()) {
    v.detail = "no price row read";
    return v;
  }
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const std::vector<truth::PriceRow> table = truth::PriceTable(mk, m.index, at);
    T_Look look{at, {}};
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::string name = "row " + std::to_string(r + 1) + " " + rows[r].price;
      if (r >= table.size()) {
        look.checks.push_back(T_Check{name, "beyond the day's prices", 0, false});
        continue;
      }
      // the rows are the day's prices, highest first
      const truth::PriceRow& t = table[r];
      look.checks.push_back(Compare(name + " 价格", rows[r].price, t.price));
      if (!rows[r].volume.empty()) look.checks.push_back(Compare(name + " 成交量", rows[r].volume, t.volume));
      if (!rows[r].share.empty())
        look.checks.push_back(Compare(name + " 竞买率%", rows[r].share, t.volume > 0 ? t.atAsk / t.volume * 100 : 0));
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, m.code + " price table (" + std::to_string(rows.size()) + " prices)");
}

// ---- 分时查价: the trades of the minutes asked, a row each (类型 A at the ask, B at the bid), in
// groups of 类型 (时间) 价格 单量 side by side, and each side's average price and volume ----
T_TruthVerdict JudgeMinuteTrades(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                                 const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  std::vector<const qtest::T_ScreenItem*> kinds;
  for (const auto& i : shown.Items())
    if (Trimmed(i.text) == "类型") kinds.push_back(&i);
  std::sort(kinds.begin(), kinds.end(), [](auto* a, auto* b) { return a->left < b->left; });
  struct T_Row {
    std::string kind;
    uint32_t minute = 0;  // its start
    std::string price, volume;
  };
  std::vector<T_Row> rows;
  for (size_t g = 0; g < kinds.size(); ++g) {
    const int from = kinds[g]->left - 12, to = g + 1 < kinds.size() ? kinds[g + 1]->left - 12 : 1 << 30;
    for (const auto& line : shown.Lines()) {
      if (line.front()->top <= kinds[g]->bottom) continue;
      std::vector<std::string> cells;
      for (const auto* i : line)
        if (i->CentreX() >= from && i->CentreX() < to && !Trimmed(i->text).empty()) cells.push_back(Trimmed(i->text));
      unsigned h = 0, mi = 0;
      if (cells.size() != 4 || std::sscanf(cells[1].c_str(), "%2u:%2u", &h, &mi) != 2) continue;
      rows.push_back(T_Row{cells[0], mk.Today() + h * 3600 + mi * 60, cells[2], cells[3]});
    }
  }
  if (rows.empty()) {
    v.detail = "no trade row read";
    return v;
  }
  std::set<uint32_t> minutes;
  for (const T_Row& r : rows) minutes.insert(r.minute);
  auto figureAfter = [&](const char* label) -> std::optional<std::string> {
    for (const auto& i : shown.Items())
      if (const size_t at = i.text.find(label); at != std::string::npos) {
        std::istringstream in(i.text.substr(at + std::strlen(label)));
        std::string figure;
        in >> figure;
        return figure;
      }
    return std::nullopt;
  };
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    std::vector<truth::TradeRow> trades;
    for (const truth::TradeRow& t : truth::Trades(mk, m.index, at))
      if (minutes.count(t.time - t.time % 60)) trades.push_back(t);
    T_Look look{at, {}};
    // each row a trade of its minute, at its price and volume, on its side (a trade matched once)
    std::vector<bool> used(trades.size());
    for (const T_Row& r : rows) {
      const std::string name = truth::TimeText(r.minute).substr(11) + " " + r.kind + " " + r.price + "x" + r.volume;
      size_t found = trades.size();
      for (size_t k = 0; k < trades.size() && found == trades.size(); ++k)
        if (!used[k] && trades[k].time - trades[k].time % 60 == r.minute && qtest::FigureAgrees(r.price, trades[k].price) &&
            qtest::FigureAgrees(r.volume, trades[k].volume) &&
            (r.kind == "A" ? trades[k].side > 0 : r.kind == "B" ? trades[k].side < 0 : trades[k].side == 0))
          found = k;
      if (found < trades.size()) used[found] = true;
      look.checks.push_back(T_Check{name, "no such trade", 0, found < trades.size()});
    }
    // each side's average price and volume: those of the trades the view holds, a run of the day's
    // trades up to the newest that starts at or before its first row (its first page asks for the
    // newest ticks only; Home fetches the day from the open), by the market's record of each trade
    std::vector<peers::SimTick> held;
    for (const peers::SimTick& t : mk.Ticks(m.index))
      if (truth::TradedBy(mk, t.time, at)) held.push_back(t);
    const uint32_t firstMinute = *minutes.begin();
    size_t lastStart = 0;  // the run starts at or before the last trade of the first row's minute
    for (size_t k = 0; k < held.size(); ++k)
      if (held[k].time - held[k].time % 60 <= firstMinute) lastStart = k;
    const auto askVwap = figureAfter("AVWAP:"), askVol = figureAfter("AVOL:"), bidVwap = figureAfter("BVWAP:"),
               bidVol = figureAfter("BVOL:");
    std::vector<T_Check> best;
    double sums[2][2] = {{0, 0}, {0, 0}};  // [ask, bid][volume, amount] of held[k..]
    for (size_t k = held.size(); k-- > 0;) {
      const peers::SimTick& t = held[k];
      if (t.direction == 2 || t.direction == 1) {
        sums[t.direction == 2 ? 0 : 1][0] += t.volume;
        // (an index's average: the level its volume traded at)
        sums[t.direction == 2 ? 0 : 1][1] += m.kind == peers::SimKind::Index ? double(t.price) * t.volume : t.amount;
      }
      if (k > lastStart) continue;
      std::vector<T_Check> checks;
      for (int side : {0, 1}) {
        const double volume = sums[side][0], amount = sums[side][1];
        const std::string s = side == 0 ? "A" : "B";
        // (an average of many trades summed in the terminal's floats: a relative 1e-5 more)
        if (const auto& f = side == 0 ? askVwap : bidVwap) {
          T_Check c = Compare(s + "VWAP", *f, volume ? amount / volume : 0);
          c.agrees = c.agrees || qtest::FigureAgrees(*f, c.truth, std::fabs(c.truth) * 1e-5);
          checks.push_back(c);
        }
        if (const auto& f = side == 0 ? askVol : bidVol) checks.push_back(Compare(s + "VOL", *f, volume));
      }
      auto agreeing = [](const std::vector<T_Check>& cs) {
        return std::count_if(cs.begin(), cs.end(), [](const T_Check& c) { return c.agrees; });
      };
      if (best.empty() || agreeing(checks) > agreeing(best)) best = std::move(checks);
    }
    look.checks.insert(look.checks.end(), best.begin(), best.end());
    looks.push_back(std::move(look));
  }
  // (the window shows a page of the trades it holds; its averages are all those trades')
  return Verdict(looks, m.code + " trades of " + std::to_string(minutes.size()) + " minutes (" +
                            std::to_string(rows.size()) + " rows shown)");
}

// ---- 即时监察: the trades the monitor caught, a row each: the minute, the merch, its price, change and
// 涨幅 against the previous close, the side (A at the ask or unchanged, as 外盘 counts, B at the bid)
// and the volume ----
T_TruthVerdict JudgeMonitor(const ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto grid = shown.Grid({"时间", "代码", "最新价格", "方向", "成交量"});
  if (!grid) {
    v.detail = "no 时间/代码/最新价格/方向/成交量 header";
    return v;
  }
  struct T_Row {
    const peers::SimMerch* merch;
    uint32_t minute;
    std::string price, change, percent, side, volume;
  };
  std::vector<T_Row> rows;
  for (size_t r = 0; r < grid->rows.size() && rows.size() < 12; ++r) {
    unsigned h = 0, mi = 0;
    const std::string code = CodeIn(grid->Cell(r, "代码"));
    if (code.empty() || std::sscanf(grid->Cell(r, "时间").c_str(), "%2u:%2u", &h, &mi) != 2) continue;
    const peers::SimMerch* m = nullptr;
    for (const peers::SimMerch& c : mk.Merchs())
      if (c.code == code && c.kind == peers::SimKind::Stock && !m) m = &c;
    if (!m) continue;
    rows.push_back(T_Row{m, mk.Today() + h * 3600 + mi * 60, grid->Cell(r, "最新价格"), grid->Cell(r, "涨跌"),
                         grid->Cell(r, "涨幅"), grid->Cell(r, "方向"), grid->Cell(r, "成交量")});
  }
  if (rows.empty()) {
    v.detail = "no row of a known code";
    return v;
  }
  T_Look look{moments.empty() ? 0 : moments.front(), {}};
  for (const T_Row& r : rows) {
    const std::string name = r.merch->code + " " + truth::TimeText(r.minute).substr(11);
    const truth::Panel p = truth::PanelOf(mk, r.merch->index, r.minute + 60);
    // (the trades kept while the row's checks read the one found)
    const std::vector<truth::TradeRow> trades = truth::Trades(mk, r.merch->index);
    const truth::TradeRow* trade = nullptr;
    for (const truth::TradeRow& t : trades)
      if (!trade && t.time - t.time % 60 == r.minute && qtest::FigureAgrees(r.price, t.price) &&
          qtest::FigureAgrees(r.volume, t.volume) && (r.side == "A" ? t.side >= 0 : r.side == "B" ? t.side < 0 : true))
        trade = &t;
    look.checks.push_back(T_Check{name + " trade", r.price + " " + r.side + " " + r.volume, 0, trade != nullptr});
    if (!trade) continue;
    look.checks.push_back(Compare(name + " 涨跌", r.change, trade->price - p.prevClose));
    look.checks.push_back(Compare(name + " 涨幅", r.percent, (trade->price - p.prevClose) / p.prevClose * 100));
  }
  return Verdict({look}, std::to_string(rows.size()) + " trades caught");
}

// ---- 主力监控: the day's large trades (an amount of kLargeOrder or more), a row each: the minute, the
// share's name, the side (A at the ask or unchanged, B at the bid) and "price/volume" in lots ----
T_TruthVerdict JudgeMainMonitor(const ScreenText& shown, TourMarket& market) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  T_Look look{mk.Now(), {}};
  int rows = 0;
  for (const auto& line : shown.Lines()) {
    unsigned h = 0, mi = 0;
    if (line.size() < 4 || std::sscanf(line[0]->text.c_str(), "%2u:%2u", &h, &mi) != 2) continue;
    const std::string name = Trimmed(line[1]->text), side = Trimmed(line[2]->text), cell = Trimmed(line[3]->text);
    const size_t slash = cell.find('/');
    if (slash == std::string::npos || (side != "A" && side != "B")) continue;
    ++rows;
    const uint32_t minute = mk.Today() + h * 3600 + mi * 60;
    const std::string price = cell.substr(0, slash), lots = cell.substr(slash + 1);
    const std::string what = name + " " + line[0]->text + " " + side + " " + cell;
    // the large trades of its minute at its price on its side; its volume in the market's lots
    bool named = false, trade = false;
    double volume = 0;
    for (const peers::SimMerch& m : mk.Merchs()) {
      if (m.name != name && m.shortName != name) continue;
      named = true;
      for (const truth::TradeRow& t : truth::Trades(mk, m.index))
        if (t.time - t.time % 60 == minute && qtest::FigureAgrees(price, t.price) &&
            (side == "A" ? t.side >= 0 : t.side < 0) && t.price * t.volume >= QuoteMarket::kLargeOrder) {
          const double hands = truth::Hands(mk, m.index, t.volume);
          // the one whose volume agrees, else one of those a hundred times the shown
          if (!trade || qtest::FigureAgrees(lots, hands) ||
              (!qtest::FigureAgrees(lots, volume) && qtest::FigureAgrees(lots, t.volume / 100)))
            trade = true, volume = hands;
        }
    }
    if (!trade) {
      look.checks.push_back(T_Check{what, named ? "no large trade of it" : "no merch of that name", 0, false});
      continue;
    }
    look.checks.push_back(Compare(name + " " + line[0]->text + " volume", lots, volume));
    if (rows >= 12) break;
  }
  if (!rows) {
    v.detail = "no large trade's row read";
    return v;
  }
  return Verdict({look}, std::to_string(rows) + " large trades");
}

// The merch a window names in its title: "分时查价(00008   云栖)".
const peers::SimMerch* TitledMerch(const QuoteMarket& market, const ScreenText& shown) {
  for (const auto& i : shown.Items()) {
    const size_t open = i.text.find('('), close = i.text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    std::istringstream in(i.text.substr(open + 1, close - open - 1));
    std::string code, name;
    in >> code >> name;
    if (CodeIn(code).empty()) continue;
    for (const peers::SimMerch& m : market.Merchs())
      if (m.code == code && (name.empty() || m.shortName == name || m.name == name)) return &m;
  }
  return nullptr;
}

// ---- the options chain: a row a strike, the call's cells left of 行使价 and the put's right of it ----
// "2887.11 (5)" or "(6)2887.10": a price and the volume in brackets
std::pair<std::string, std::string> PriceAndCount(const std::string& cell) {
  const size_t open = cell.find('('), close = cell.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {Trimmed(cell), ""};
  const std::string inside = Trimmed(cell.substr(open + 1, close - open - 1));
  const std::string outside = Trimmed(open == 0 || Trimmed(cell.substr(0, open)).empty() ? cell.substr(close + 1)
                                                                                          : cell.substr(0, open));
  return {outside, inside};
}

T_TruthVerdict JudgeOptionsChain(const ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto* strikeHead = shown.Find("行使价");
  // the analysis mode: the spot and future panel over a side's greeks, without strikes
  if (!strikeHead) return JudgeOptionsAnalysis(shown, market, moments);
  std::vector<const qtest::T_ScreenItem*> heads;
  for (const auto& i : shown.Items())
    if (std::abs(i.CentreY() - strikeHead->CentreY()) <= 4 && !Trimmed(i.text).empty()) heads.push_back(&i);
  std::sort(heads.begin(), heads.end(), [](auto* a, auto* b) { return a->left < b->left; });
  auto column = [&](int x) {
    size_t best = 0;
    for (size_t h = 1; h < heads.size(); ++h)
      if (std::abs(heads[h]->CentreX() - x) < std::abs(heads[best]->CentreX() - x)) best = h;
    return best;
  };
  // each row's cells: (side, header) -> text
  struct T_Row {
    double strike = 0;
    std::map<std::string, std::string> call, put;
  };
  std::vector<T_Row> rows;
  for (const auto& line : shown.Lines()) {
    if (line.front()->top <= strikeHead->bottom) continue;
    T_Row row;
    for (const auto* i : line) {
      const size_t c = column(i->CentreX());
      const std::string h = Trimmed(heads[c]->text), t = Trimmed(i->text);
      if (heads[c] == strikeHead) {
        if (auto f = qtest::ParseFigure(t)) row.strike = *f;
      } else {
        (i->CentreX() < strikeHead->CentreX() ? row.call : row.put)[h] = t;
      }
    }
    if (row.strike > 0) rows.push_back(row);
    if (rows.size() >= 8) break;
  }
  if (rows.empty()) {
    v.detail = "no strike row read";
    return v;
  }
  std::vector<const peers::SimMerch*> options;
  for (const peers::SimMerch& m : mk.Merchs())
    if (m.kind == peers::SimKind::Option) options.push_back(&m);
  T_Look all{moments.empty() ? 0 : moments.front(), {}};
  auto sideChecks = [&](const std::map<std::string, std::string>& cells, const peers::SimMerch& o, uint32_t at,
                        const std::string& name, T_Look* look) {
    market.Watch(o.index);
    truth::Panel p = truth::PanelOf(mk, o.index, at);
    // an option's price is its quote's, re-priced every step whether it traded or not, and its
    // high and low the extremes of those prices
    peers::SimQuote quote;
    const bool quoted = market.BookAt(o.index, at, &quote);
    if (quoted && quote.last > 0) {
      p.last = quote.last, p.change = quote.last - quote.prevClose;
      if (quote.high > 0) p.high = quote.high, p.low = quote.low;
      if (quote.open > 0) p.open = quote.open;
    }
    for (const auto& [h, t] : cells) {
      if (h == "昨收/开市") {
        const size_t slash = t.find('/');
        if (slash != std::string::npos) {
          look->checks.push_back(Compare(name + " 昨收", Trimmed(t.substr(0, slash)), p.prevClose));
          look->checks.push_back(Compare(name + " 开市", Trimmed(t.substr(slash + 1)), p.open));
        } else {
          look->checks.push_back(T_Check{name + " 昨收/开市", t, p.prevClose, t.empty() && p.prevClose == 0});
        }
      }
      // the open contracts, whole
      if (h == "未平仓" && quoted) look->checks.push_back(Compare(name + " 未平仓", t, std::round(quote.hold)));
      if (h == "总量") look->checks.push_back(Compare(name + " 总量", t, p.volume));
      if (h == "涨跌") look->checks.push_back(Compare(name + " 涨跌", t, p.change));
      if (h == "成交(量)") {
        const auto [price, count] = PriceAndCount(t);
        look->checks.push_back(Compare(name + " 成交", price, p.last));
        if (!count.empty()) look->checks.push_back(Compare(name + " 现量", count, p.lastVolume));
      }
      if (h == "最高/最低") {
        const size_t slash = t.find('/');
        if (slash != std::string::npos) {
          look->checks.push_back(Compare(name + " 最高", Trimmed(t.substr(0, slash)), p.high));
          look->checks.push_back(Compare(name + " 最低", Trimmed(t.substr(slash + 1)), p.low));
        }
      }
      peers::SimQuote book;
      if ((h == "(量)买入" || h == "卖出(量)") && market.BookAt(o.index, at, &book)) {
        const auto [price, count] = PriceAndCount(t);
        const peers::SimLevel& l = h == "(量)买入" ? book.bid[0] : book.ask[0];
        look->checks.push_back(Compare(name + " " + h, price, l.price));
        if (!count.empty()) look->checks.push_back(Compare(name + " " + h + " 量", count, l.volume));
      }
    }
  };
  // a strike without one cell drawn beside it is a row still being painted, not one to judge
  auto cellsDrawn = [](const std::map<std::string, std::string>& cells) {
    return std::any_of(cells.begin(), cells.end(), [](const auto& c) { return !c.second.empty(); });
  };
  int painted = 0;
  for (const T_Row& row : rows) {
    if (!cellsDrawn(row.call) && !cellsDrawn(row.put)) continue;
    ++painted;
    // the call and put of the strike, of the expiry whose figures agree best
    T_Look best;
    for (const peers::SimMerch* c : options) {
      if (c->optionKind != "6" || std::fabs(c->strike - row.strike) > 1e-3) continue;
      const peers::SimMerch* put = nullptr;
      for (const peers::SimMerch* o : options)
        if (o->optionKind == "7" && o->market == c->market && o->expiry == c->expiry && o->strike == c->strike) put = o;
      for (uint32_t at : moments) {
        T_Look look{at, {}};
        const std::string name = Figure(row.strike);
        sideChecks(row.call, *c, at, name + " call", &look);
        if (put) sideChecks(row.put, *put, at, name + " put", &look);
        // the shown pair keeps the American bounds: spot - strike <= call - put <= spot - strike e^(-rT)
        const auto callLast = row.call.count("成交(量)") ? qtest::ParseFigure(PriceAndCount(row.call.at("成交(量)")).first)
                                                          : std::nullopt;
        const auto putLast =
            row.put.count("成交(量)") ? qtest::ParseFigure(PriceAndCount(row.put.at("成交(量)")).first) : std::nullopt;
        const truth::OptionFigures f = truth::OptionOf(mk, c->index, truth::kMarketRate, at);
        // (before the options' open the pair is the previous closes, priced on the day before's
        // expiry: the bounds hold for today's quotes only)
        auto openedToday = [&](const peers::SimMerch* o) {
          peers::SimQuote q;
          return o && market.BookAt(o->index, at, &q) && q.open > 0;
        };
        if (callLast && putLast && f.spot > 0 && openedToday(c) && openedToday(put)) {
          const double shownPair = *callLast - *putLast, slack = 0.01 + 1e-4 * f.spot;
          char text[160];
          std::snprintf(text, sizeof text, "%.2f, bounds %.2f to %.2f", shownPair, f.parityLow, f.parityHigh);
          look.checks.push_back(T_Check{name + " parity order", text, 0,
                                        shownPair >= f.parityLow - slack && shownPair <= f.parityHigh + slack});
        }
        if (best.checks.empty() || look.Agreeing() > best.Agreeing()) best = std::move(look);
      }
    }
    if (best.checks.empty()) {
      all.checks.push_back(T_Check{Figure(row.strike), "no option of that strike", 0, false});
      continue;
    }
    all.checks.insert(all.checks.end(), best.checks.begin(), best.checks.end());
  }
  if (painted == 0) {
    v.detail = "chain not painted: " + std::to_string(rows.size()) + " strikes drawn, no cell beside them";
    v.bUnsettled = true;
    return v;
  }
  v = Verdict({all}, "the first " + std::to_string(painted) + " strikes' calls and puts");
  // the spot and future panel over the chain, as in the analysis mode
  if (v.state != E_Truth::NotJudged && shown.Find("现货") && shown.Find("期货")) {
    const T_TruthVerdict panel = JudgeOptionsAnalysis(shown, market, moments);
    if (panel.state == E_Truth::Differs) v.state = E_Truth::Differs;
    v.detail += std::string(panel.state == E_Truth::NotJudged ? "; panel not judged: " : "; ") + panel.detail;
  }
  return v;
}

// ---- Hong Kong brokers ----
// "2112青岚资本" -> 2112 (0: not a seat)
int SeatIn(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.size() <= 4) return 0;
  for (int i = 0; i < 4; ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[size_t(i)]))) return 0;
  if (std::isdigit(static_cast<unsigned char>(t[4]))) return 0;
  return std::atoi(t.substr(0, 4).c_str());
}

// 券商进出: three groups of seats side by side (bought twice what they sold, sold twice what they
// bought, the others), each seat's shares bought and sold, and each group's totals at the foot.
T_TruthVerdict JudgeBrokerIO(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                             const std::vector<uint32_t>& moments) {
  std::vector<const qtest::T_ScreenItem*> heads;
  for (const auto& i : shown.Items())
    if (Trimmed(i.text) == "劵商名称" || Trimmed(i.text) == "券商名称") heads.push_back(&i);
  std::sort(heads.begin(), heads.end(), [](auto* a, auto* b) { return a->left < b->left; });
  T_TruthVerdict v;
  if (heads.size() != 3) {
    v.detail = "not three groups of seats (券商名称 headers: " + std::to_string(heads.size()) + ")";
    return v;
  }
  auto groupOf = [&](int x) {
    int g = 0;
    for (size_t h = 0; h < heads.size(); ++h)
      if (x >= heads[h]->left - 8) g = int(h);
    return g;
  };
  // each line's figures by group, left to right
  struct T_Seat {
    int group, seat;
    std::string name, bought, sold;
  };
  std::vector<T_Seat> seats;
  std::vector<std::string> totals;
  for (const auto& line : shown.Lines()) {
    const bool total = std::any_of(line.begin(), line.end(), [](auto* i) { return Trimmed(i->text) == "当日总次数"; });
    for (size_t k = 0; k < line.size(); ++k) {
      if (total && qtest::ParseFigure(Trimmed(line[k]->text))) totals.push_back(Trimmed(line[k]->text));
      const int seat = SeatIn(line[k]->text);
      if (!seat || line[k]->top <= heads[0]->bottom) continue;
      T_Seat s{groupOf(line[k]->CentreX()), seat, Trimmed(line[k]->text), "", ""};
      std::vector<std::string> figures;
      for (size_t f = k + 1; f < line.size() && figures.size() < 2 && !SeatIn(line[f]->text); ++f)
        if (qtest::ParseFigure(Trimmed(line[f]->text))) figures.push_back(Trimmed(line[f]->text));
      if (figures.size() == 2) s.bought = figures[0], s.sold = figures[1], seats.push_back(s);
    }
  }
  if (seats.empty()) {
    v.detail = "no seat with its figures read";
    return v;
  }
  static const char* const kGroups[] = {"buying", "selling", "other"};
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    std::vector<peers::SimQueueItem> queues[2];
    truth::BrokerDay day;
    if (!market.HongKongAt(m.index, at, queues, &day)) continue;
    T_Look look{at, {}};
    for (const T_Seat& s : seats) {
      const std::string name = std::string(kGroups[s.group]) + " " + s.name;
      const truth::BrokerTotal* t = nullptr;
      for (const truth::BrokerTotal& b : day.groups[s.group])
        if (b.broker == s.seat) t = &b;
      if (!t) {
        look.checks.push_back(T_Check{name, "not a seat of that group", 0, false});
        continue;
      }
      look.checks.push_back(Compare(name + " 买进", s.bought, t->bought));
      look.checks.push_back(Compare(name + " 卖出", s.sold, t->sold));
    }
    for (size_t k = 0; k + 1 < totals.size() && k / 2 < 3; k += 2) {
      double bought = 0, sold = 0;
      for (const truth::BrokerTotal& b : day.groups[k / 2]) bought += b.bought, sold += b.sold;
      look.checks.push_back(Compare(std::string(kGroups[k / 2]) + " 当日总 买进", totals[k], bought));
      look.checks.push_back(Compare(std::string(kGroups[k / 2]) + " 当日总 卖出", totals[k + 1], sold));
    }
    looks.push_back(std::move(look));
  }
  if (looks.empty()) {
    v.detail = m.code + ": no brokers kept at the moments shown";
    return v;
  }
  return Verdict(looks, m.code + " " + std::to_string(seats.size()) + " seats and the groups' totals");
}

// The broker queue of each side under its label (买盘经纪, 卖盘经纪): seats and the marks that end each
// level ("-1s" on the bid side, "+1s" on the ask), read down each column, columns left to right.
// (the sides split at `middle`, the view's middle)
void QueueChecks(const ScreenText& shown, int middle, const std::vector<peers::SimQueueItem> queues[2], T_Look* look) {
  const auto* buy = shown.Find("买盘经纪");
  const auto* sell = shown.Find("卖盘经纪");
  if (!buy || !sell) return;
  for (int side = 0; side < 2; ++side) {
    std::vector<const qtest::T_ScreenItem*> tokens;
    for (const auto& i : shown.Items()) {
      if (i.top <= buy->bottom || (side == 0) != (i.CentreX() < middle)) continue;
      const std::string t = Trimmed(i.text);
      const bool seat = t.size() == 4 && std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(c); });
      const bool mark = t.size() >= 3 && (t[0] == '-' || t[0] == '+') && t.back() == 's';
      if (seat || mark) tokens.push_back(&i);
    }
    // columns by their left edges (a mark is drawn a little inside its column)
    std::sort(tokens.begin(), tokens.end(), [](auto* a, auto* b) {
      if (std::abs(a->CentreX() - b->CentreX()) > 12) return a->CentreX() < b->CentreX();
      return a->top < b->top;
    });
    std::string shownQueue, truthQueue;
    for (const auto* t : tokens) {
      std::string x = Trimmed(t->text);
      if (x[0] == '-' || x[0] == '+') x = x.substr(1);
      shownQueue += (shownQueue.empty() ? "" : " ") + x;
    }
    size_t taken = 0;
    for (const peers::SimQueueItem& q : queues[side]) {
      if (taken++ >= tokens.size()) break;
      truthQueue += (truthQueue.empty() ? "" : " ") + (q.kind ? std::to_string(q.broker) + "s" : std::to_string(q.broker));
    }
    if (tokens.empty()) continue;
    look->checks.push_back(T_Check{std::string(side ? "卖盘经纪" : "买盘经纪") + " order",
                                   "shown " + shownQueue + ", truth " + truthQueue, 0, shownQueue == truthQueue});
  }
}

// A level's orders come only with the server's whole quote (a pushed part carries prices and volumes
// alone): the orders shown may be of an earlier step than the prices, that of the last whole quote the
// terminal took. They are judged at the latest kept step up to `at` whose book holds every one of them
// (ten at least, so that no step agrees by chance), else at `at` with its book.
void OrdersChecks(const std::vector<std::tuple<int, int, std::string>>& orders, TourMarket& market,
                  const peers::SimMerch& m, uint32_t at, const peers::SimQuote& book, T_Look* look) {
  auto checks = [&](const peers::SimQuote& q, std::vector<T_Check>* out) {
    bool all = true;
    for (const auto& [side, level, text] : orders) {
      const peers::SimLevel& l = side ? q.ask[size_t(level - 1)] : q.bid[size_t(level - 1)];
      out->push_back(Compare(std::string(side ? "卖" : "买") + std::to_string(level) + " orders", text, l.count));
      all = all && out->back().agrees;
    }
    return all;
  };
  std::vector<T_Check> own;
  if (checks(book, &own) || orders.size() < 10) {
    look->checks.insert(look->checks.end(), own.begin(), own.end());
    return;
  }
  const uint32_t kept = static_cast<uint32_t>(kBooksKept) * QuoteMarket::kStepSeconds;
  for (uint32_t t = at; t + kept > at && t >= QuoteMarket::kStepSeconds; t -= QuoteMarket::kStepSeconds) {
    peers::SimQuote earlier;
    std::vector<T_Check> then;
    if (!market.BookAt(m.index, t, &earlier)) break;
    if (checks(earlier, &then)) {
      look->checks.insert(look->checks.end(), then.begin(), then.end());
      return;
    }
  }
  look->checks.insert(look->checks.end(), own.begin(), own.end());
}

// 买卖经纪 and 买卖信息: the queues, and 买卖信息's ten levels a side (price, volume and orders).
std::vector<T_Look> HongKongBookLooks(const ScreenText& shown, int middle, const peers::SimMerch& m,
                                      TourMarket& market, const std::vector<uint32_t>& moments) {
  const auto* bids = shown.Find("买盘十档");
  const auto* asks = shown.Find("卖盘十档");
  const auto* queueTop = shown.Find("买盘经纪");
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    std::vector<peers::SimQueueItem> queues[2];
    truth::BrokerDay day;
    if (!market.HongKongAt(m.index, at, queues, &day)) continue;
    T_Look look{at, {}};
    QueueChecks(shown, middle, queues, &look);
    peers::SimQuote book;
    if (bids && asks && market.BookAt(m.index, at, &book)) {
      // (side, level, orders shown)
      std::vector<std::tuple<int, int, std::string>> orders;
      for (const auto& line : shown.Lines()) {
        if (line.front()->top <= bids->bottom || (queueTop && line.front()->top >= queueTop->top)) continue;
        for (int side = 0; side < 2; ++side) {
          std::vector<std::string> cells;
          for (const auto* i : line)
            if ((side == 0) == (i->CentreX() < middle) && !Trimmed(i->text).empty())
              cells.push_back(Trimmed(i->text));
          if (cells.size() < 3) continue;
          const int level = std::atoi(cells[0].c_str());
          if (level < 1 || level > 10) continue;
          const peers::SimLevel& l = side ? book.ask[size_t(level - 1)] : book.bid[size_t(level - 1)];
          const std::string name = std::string(side ? "卖" : "买") + std::to_string(level);
          look.checks.push_back(Compare(name + " price", cells[1], l.price));
          // "177300( 4)": the volume and its orders
          const std::string cell = cells.back();
          const size_t open = cell.find('(');
          look.checks.push_back(Compare(name + " volume", cell.substr(0, open), l.volume));
          if (open != std::string::npos)
            orders.emplace_back(side, level, Trimmed(cell.substr(open + 1, cell.find(')') - open - 1)));
        }
      }
      OrdersChecks(orders, market, m, at, book, &look);
    }
    looks.push_back(std::move(look));
  }
  return looks;
}

// A view that names no merch (买卖信息) is judged as the Hong Kong share whose book and queues it
// shows best, named in the verdict.
T_TruthVerdict JudgeHongKongBook(const ScreenText& shown, int middle, const peers::SimMerch& m, TourMarket& market,
                                 const std::vector<uint32_t>& moments, bool named) {
  T_TruthVerdict v;
  std::vector<const peers::SimMerch*> candidates{&m};
  if (!named || m.kind != peers::SimKind::HongKong) {
    candidates.clear();
    for (uint16_t id : {2002, 2003})
      for (const peers::SimMerch* c : market.Market().MerchsOf(id))
        if (c->kind == peers::SimKind::HongKong) candidates.push_back(c);
  }
  std::vector<T_Look> best;
  const peers::SimMerch* shownMerch = nullptr;
  auto agreeing = [](const std::vector<T_Look>& looks) {
    int n = 0;
    for (const T_Look& l : looks) n = std::max(n, l.Agreeing());
    return n;
  };
  for (const peers::SimMerch* c : candidates) {
    std::vector<T_Look> looks = HongKongBookLooks(shown, middle, *c, market, moments);
    if (!looks.empty() && (!shownMerch || agreeing(looks) > agreeing(best))) best = std::move(looks), shownMerch = c;
  }
  if (!shownMerch) {
    v.detail = m.code + ": no queues kept at the moments shown";
    return v;
  }
  return Verdict(best, shownMerch->code + (named ? "" : " (the share whose book it shows: it names none)") +
                           (shown.Find("买盘十档") ? " ten levels and broker queues" : " broker queues"));
}

// ---- 综合排名: boxes of the first rows of one market class by one key each ----
struct T_RankBox {
  const char* title;
  truth::Key key;
  bool descending;
  const char* keyName;
};
// clang-format off
const T_RankBox kRankBoxes[] = {
  {"今日涨幅排名", truth::Key::ChangePercent, true, "涨幅"}, {"今日跌幅排名", truth::Key::ChangePercent, false, "涨幅"},
  {"今日振幅排名", truth::Key::Amplitude, true, "振幅"},     {"5分钟涨速排名", truth::Key::Speed, true, "涨速"},
  {"5分钟跌速排名", truth::Key::Speed, false, "涨速"},       {"今日委比前排名", truth::Key::BidAskRatio, true, "委比"},
  {"今日委比后排名", truth::Key::BidAskRatio, false, "委比"}, {"今日量比排名", truth::Key::VolumeRatio, true, "量比"},
  {"今日总金额排名", truth::Key::Amount, true, "金额"},
};
// the market classes the quote server lists (its 市场分类 block), by the markets they hold
const std::pair<const char*, std::vector<uint16_t>> kClasses[] = {
  {"东南A股", {1, 3, 1001, 1004, 1008}}, {"东湾A股", {1}}, {"南岸A股", {1001}}, {"南岸中小", {1004}},
  {"南岸创业", {1008}}, {"东湾科创", {3}}, {"东湾B股", {2}}, {"南岸B股", {1002}}, {"东南B股", {2, 1002}},
};
// clang-format on

bool SameKey(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

// The rows of each ranking box: the lines under its title within its column, down to the next
// title, each line a name and its figures (the last price, then the key); a row's place by its
// line's distance from the title (a row the record lost leaves a gap, not a shift).
T_TruthVerdict JudgeRankBoxes(const ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  std::vector<uint16_t> markets;
  std::string className;
  // "综合排名 - 东南A股" over the boxes, or one box's "东南A股  今日涨幅排名"
  auto boxTitle = [](const std::string& text) -> const T_RankBox* {
    for (const T_RankBox& b : kRankBoxes) {
      const std::string t = b.title;
      if (text == t || (text.size() > t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0 &&
                        text[text.size() - t.size() - 1] == ' '))
        return &b;
    }
    return nullptr;
  };
  for (const auto& [name, ids] : kClasses)
    for (const auto& i : shown.Items()) {
      const std::string t = Trimmed(i.text);
      if (t == std::string("综合排名 - ") + name ||
          (t.rfind(std::string(name) + " ", 0) == 0 && boxTitle(t) && Trimmed(t.substr(std::string(name).size())) ==
                                                                          boxTitle(t)->title))
        markets = ids, className = name;
    }
  if (markets.empty()) {
    v.detail = "no market class in the title (综合排名 - ...)";
    return v;
  }
  std::vector<const peers::SimMerch*> merchs;
  for (uint16_t id : markets)
    for (const peers::SimMerch* m : mk.MerchsOf(id))
      if (m->kind == peers::SimKind::Stock) merchs.push_back(m);
  for (const peers::SimMerch* m : merchs) market.Watch(m->index);
  struct T_Title {
    const T_RankBox* box;
    const qtest::T_ScreenItem* item;
  };
  std::vector<T_Title> titles;
  for (const auto& i : shown.Items())
    if (const T_RankBox* b = boxTitle(Trimmed(i.text))) titles.push_back({b, &i});
  if (titles.empty()) {
    v.detail = "no ranking box's title";
    return v;
  }
  // half a column: half the nearest distance between two titles' centres on one line
  int half = 1 << 20;
  for (const T_Title& a : titles)
    for (const T_Title& b : titles)
      if (a.item != b.item && std::abs(a.item->CentreY() - b.item->CentreY()) <= 4)
        half = std::min(half, std::abs(a.item->CentreX() - b.item->CentreX()) / 2);
  // each moment's keys of the class's merchs (the books as kept at that moment)
  std::vector<size_t> indexes;
  for (const peers::SimMerch* m : merchs) indexes.push_back(m->index);
  std::map<uint32_t, std::map<size_t, truth::Panel>> panels = truth::PanelsAt(mk, indexes, moments);
  for (auto& [at, keyed] : panels)
    for (auto& [index, p] : keyed) {
      peers::SimQuote book;
      if (market.BookAt(index, at, &book)) p.bidAskRatio = BookRatio(book, &p.bidAskDiff);
      else p.bidAskRatio = std::nan("");
    }
  auto nameOf = [](const peers::SimMerch* m) { return m->shortName.empty() ? m->name : m->shortName; };
  T_Look all{moments.empty() ? 0 : moments.front(), {}};
  int rowsRead = 0;
  for (const T_Title& t : titles) {
    int below = 1 << 30;
    for (const T_Title& o : titles)
      if (o.item->top > t.item->bottom && std::abs(o.item->CentreX() - t.item->CentreX()) < half)
        below = std::min(below, o.item->top);
    // the box's lines: name first, figures after
    struct T_Row {
      int y;
      std::string name;
      std::vector<std::string> figures;
    };
    std::vector<T_Row> rows;
    for (const auto& line : shown.Lines()) {
      T_Row row{line.front()->CentreY(), "", {}};
      if (row.y <= t.item->bottom || row.y >= below) continue;
      for (const qtest::T_ScreenItem* i : line) {
        if (std::abs(i->CentreX() - t.item->CentreX()) >= half) continue;
        const std::string text = Trimmed(i->text);
        if (text.empty()) continue;
        if (row.name.empty() && !qtest::ParseFigure(text)) row.name = text;
        else if (!row.name.empty()) row.figures.push_back(text);
      }
      if (!row.name.empty() && row.figures.size() >= 2) rows.push_back(std::move(row));
    }
    if (rows.empty()) continue;
    int pitch = 1 << 20;
    for (size_t r = 1; r < rows.size(); ++r) pitch = std::min(pitch, rows[r].y - rows[r - 1].y);
    if (rows.size() == 1) pitch = rows[0].y - t.item->CentreY();
    if (pitch <= 4) continue;
    // each moment's ranking of the box's key
    std::map<uint32_t, std::vector<std::pair<double, const peers::SimMerch*>>> orders;
    for (uint32_t at : moments) {
      const auto& keyed = panels[at];
      auto& order = orders[at];
      for (const peers::SimMerch* m : merchs)
        if (const double k = truth::KeyOf(keyed.at(m->index), t.box->key); !std::isnan(k)) order.push_back({k, m});
      std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return !SameKey(a.first, b.first) && (t.box->descending ? a.first > b.first : a.first < b.first);
      });
    }
    T_Look best;
    for (uint32_t at : moments) {
      const auto& keyed = panels[at];
      const auto& order = orders[at];
      T_Look look{at, {}};
      struct T_Read {
        int place;
        const peers::SimMerch* merch;
        double key;
      };
      std::vector<T_Read> read;
      for (const T_Row& row : rows) {
        const int place = int(std::lround(double(row.y - t.item->CentreY()) / pitch)) - 1;
        const std::string name = std::string(t.box->title) + " " + row.name;
        // by the full name, else the short one; a name two markets share by the figures it shows
        std::vector<const peers::SimMerch*> named;
        for (const peers::SimMerch* c : merchs)
          if (c->name == row.name) named.push_back(c);
        if (named.empty())
          for (const peers::SimMerch* c : merchs)
            if (nameOf(c) == row.name) named.push_back(c);
        if (named.empty() || place < 0) {
          look.checks.push_back(T_Check{name, "no such merch", 0, false});
          continue;
        }
        // (the one with more of its figures agreeing, then the nearest last price: a figure off
        // is named on the merch it belongs to, not on its namesake)
        auto fit = [&](const peers::SimMerch* c) {
          const truth::Panel& p = keyed.at(c->index);
          const int agreeing = int(qtest::FigureAgrees(row.figures[0], p.last)) +
                               int(qtest::FigureAgrees(row.figures[1], truth::KeyOf(p, t.box->key)));
          const auto last = qtest::ParseFigure(row.figures[0]);
          return std::pair<int, double>{-agreeing, last ? std::fabs(*last - p.last) / std::max(0.01, std::fabs(p.last)) : 0};
        };
        const peers::SimMerch* m = *std::min_element(named.begin(), named.end(),
                                                     [&](auto* a, auto* b) { return fit(a) < fit(b); });
        const truth::Panel& p = keyed.at(m->index);
        const double key = truth::KeyOf(p, t.box->key);
        look.checks.push_back(Compare(name + " 最新", row.figures[0], p.last));
        look.checks.push_back(Compare(name + " " + t.box->keyName, row.figures[1], key));
        read.push_back({place, m, key});
      }
      // the box's rows are the server's first rows of a ranking up to this moment (it ranks
      // again every few seconds while the books move every step), kept in order by their keys
      // of now: each row among that ranking's first ones, and below the row above it
      int shown = 0;
      for (const T_Read& r : read) shown = std::max(shown, r.place + 1);
      auto among = [&](const std::vector<std::pair<double, const peers::SimMerch*>>& ranking, const T_Read& r) {
        if (ranking.size() < size_t(shown)) return false;
        const double edge = ranking[size_t(shown) - 1].first;
        for (size_t k = 0; k < ranking.size() && (k < size_t(shown) || SameKey(ranking[k].first, edge)); ++k)
          if (ranking[k].second == r.merch) return true;
        return false;
      };
      const std::vector<std::pair<double, const peers::SimMerch*>>* ranked = nullptr;
      for (uint32_t when : moments) {  // the latest first
        if (when > at) continue;
        bool all = !read.empty();
        for (const T_Read& r : read) all = all && among(orders[when], r);
        if (all) {
          ranked = &orders[when];
          break;
        }
      }
      std::sort(read.begin(), read.end(), [](const T_Read& a, const T_Read& b) { return a.place < b.place; });
      std::vector<double> keys;
      for (const T_Read& r : read) keys.push_back(r.key);
      std::stable_sort(keys.begin(), keys.end(), [&](double a, double b) {
        return !SameKey(a, b) && (t.box->descending ? a > b : a < b);
      });
      for (size_t k = 0; k < read.size(); ++k) {
        const T_Read& r = read[k];
        const bool below = !std::isnan(r.key) && !std::isnan(keys[k]) && SameKey(r.key, keys[k]);
        const bool placed = !std::isnan(r.key) && ranked && among(*ranked, r) && below;
        const size_t place = size_t(r.place);
        char text[200];
        std::snprintf(text, sizeof text, "row %d %s, truth %s (%s)%s%s", r.place + 1, Figure(r.key).c_str(),
                      place < order.size() ? Figure(order[place].first).c_str() : "none",
                      place < order.size() ? order[place].second->name.c_str() : "",
                      ranked ? "" : ", the rows no ranking's first", below ? "" : ", out of order");
        look.checks.push_back(T_Check{std::string(t.box->title) + " order " + t.box->keyName, text, 0, placed});
      }
      if (best.checks.empty() || look.Agreeing() > best.Agreeing()) best = std::move(look);
    }
    rowsRead += int(rows.size());
    all.checks.insert(all.checks.end(), best.checks.begin(), best.checks.end());
  }
  return Verdict({all}, std::to_string(titles.size()) + " rankings of " + className + " (" +
                            std::to_string(rowsRead) + " rows)");
}

// ---- the web pages: their texts as the browser layer records them ----

// A page's figure with its unit apart ("14 万股", "-153 万元") as one figure.
std::string Unspaced(std::string s) {
  std::erase(s, ' ');
  return s;
}

// The texts of a box's lines: a line whose first text is `label`, its later texts.
std::vector<std::string> AfterLabel(const ScreenText& shown, const std::string& label) {
  for (const auto& line : shown.Lines())
    if (!line.empty() && Trimmed(line.front()->text) == label) {
      std::vector<std::string> out;
      for (size_t k = 1; k < line.size(); ++k) out.push_back(Unspaced(line[k]->text));
      return out;
    }
  return {};
}

// A figure given to the page as the integer part of truth / unit, shown with its sign: the shown
// whole units and the truth's agree when the truth lies within one unit beyond them; no whole unit
// is an unsigned 0 whatever the truth's sign.
T_Check CompareWhole(const std::string& name, const std::string& shown, double truth, double unit) {
  T_Check c{name, shown, truth, false};
  const std::optional<double> v = qtest::ParseFigure(shown);
  if (!v) return c;
  const double units = std::fabs(*v) / unit, exact = std::fabs(truth) / unit, noise = exact * 1e-6 + 1e-6;
  const bool negative = shown.find('-') != std::string::npos;
  c.agrees = exact >= units - noise && exact < units + 1 + noise && negative == (units >= 1 && truth < 0);
  return c;
}

// web资金流向 (33411): the page the view hands the day's flows of its merch (the one its title names):
// 买卖对比 (the bought and sold volumes, rounded), 成交明细 (each class's bought and sold volume,
// rounded) and 资金净流入 (each class's net amount, its whole units, signed when not 0), each in the unit it
// names: 万 from 10000 of the panel's measure (the sold volume, the largest class volume, the largest
// net) on.
T_TruthVerdict JudgeWebCapitalFlow(const ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                   const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const qtest::T_ScreenItem* pieTitle = shown.FindContaining("买卖对比");
  const qtest::T_ScreenItem* detailTitle = shown.Find("成交明细");
  const qtest::T_ScreenItem* netTitle = shown.Find("资金净流入");
  if (!pieTitle || !detailTitle || !netTitle) {
    v.detail = "no 买卖对比/成交明细/资金净流入 heading on the page (its figures not given yet)";
    v.bUnsettled = true;
    return v;
  }
  if (pieTitle->text.rfind("一日", 0) != 0) {
    v.detail = "the five days' figures (" + pieTitle->text + "): judged in one-day mode only";
    return v;
  }
  // the merch the view's title names after "资金流向 "
  const peers::SimMerch* merch = nullptr;
  const peers::SimMerch* panel = ShownMerch(mk, ScreenText(), tree);
  for (const auto& i : shown.Items())
    if (i.text.rfind("资金流向 ", 0) == 0) {
      const std::string name = Trimmed(i.text.substr(std::strlen("资金流向 ")));
      if (panel && (panel->name == name || panel->shortName == name)) merch = panel;
      for (const peers::SimMerch& m : mk.Merchs())
        if (!merch && m.kind == peers::SimKind::Stock && (m.name == name || m.shortName == name)) merch = &m;
    }
  if (!merch) {
    v.detail = "no merch named in the title";
    return v;
  }
  constexpr int kWide = 1 << 20;
  const ScreenText pie = shown.Within(-kWide, pieTitle->bottom, kWide, detailTitle->top);
  const ScreenText detail = shown.Within(-kWide, detailTitle->bottom, kWide, netTitle->top);
  const ScreenText net = shown.Within(-kWide, netTitle->bottom, kWide, kWide);
  const auto first = [](const std::vector<std::string>& texts, size_t k) { return k < texts.size() ? texts[k] : ""; };
  const auto inTenThousands = [](const std::string& text) { return text.find("万") != std::string::npos; };
  const char* kClasses[4] = {"超大单（机构）", "大单（大户）", "中单（中户）", "小单（小户）"};
  const char* kNets[4] = {"超大单", "大单", "中单", "小单"};
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const truth::OrderFlow f = truth::OrderFlowOf(mk, merch->index, at);
    T_Look look{at, {}};
    double buy = 0, sell = 0, most = 1, netMost = 0;
    for (int c = 0; c < 4; ++c) {
      buy += f.buyVolume[c], sell += f.sellVolume[c];
      most = std::max({most, f.buyVolume[c], f.sellVolume[c]});
      netMost = std::max(netMost, std::fabs(f.buyAmount[c] - f.sellAmount[c]));
    }
    const std::string bought = first(AfterLabel(pie, "买入"), 0), sold = first(AfterLabel(pie, "卖出"), 0);
    look.checks.push_back(T_Check{"买卖对比 unit", bought + " " + sold, 0,
                                  inTenThousands(bought) == (sell >= 1e4) && inTenThousands(sold) == (sell >= 1e4)});
    look.checks.push_back(Compare("买卖对比 买入", bought, buy, false));
    look.checks.push_back(Compare("买卖对比 卖出", sold, sell, false));
    for (int c = 0; c < 4; ++c) {
      const std::vector<std::string> row = AfterLabel(detail, kClasses[c]);
      look.checks.push_back(T_Check{std::string(kClasses[c]) + " unit", first(row, 0), 0,
                                    inTenThousands(first(row, 0)) == (most >= 1e4)});
      look.checks.push_back(Compare(std::string(kClasses[c]) + " 买入", first(row, 0), f.buyVolume[c], false));
      look.checks.push_back(Compare(std::string(kClasses[c]) + " 卖出", first(row, 1), f.sellVolume[c], false));
      const std::string shownNet = first(AfterLabel(net, kNets[c]), 0);
      const double unit = netMost >= 1e4 ? 1e4 : 1;
      look.checks.push_back(T_Check{std::string(kNets[c]) + " 净流入 unit", shownNet, 0, inTenThousands(shownNet) == (unit > 1)});
      look.checks.push_back(CompareWhole(std::string(kNets[c]) + " 净流入", shownNet, f.buyAmount[c] - f.sellAmount[c], unit));
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, merch->code + " " + merch->name + " today's flows by class on the page");
}

// F10 资料 (the F10 window's page of the site): the company figures of the share its heading names
// ("F10 资料 600000"), the same at every moment, against the market's: its industry (the 81 block of the servers' block file that
// holds it), total and circulating shares, earnings and net assets per share, their return, the net
// profit (the earnings per share over all shares) and the cash dividends of the ex-rights records
// (the last per 10 shares, and all of them over the shares).
T_TruthVerdict JudgeF10Page(const ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  std::string code;
  for (const auto& i : shown.Items())
    if (i.text.rfind("F10 资料 ", 0) == 0) code = Trimmed(i.text.substr(std::strlen("F10 资料 ")));
  if (code.empty()) {
    v.detail = shown.Find("F10 资料") ? "no page's heading \"F10 资料 CODE\" read (the page not loaded yet)"
                                       : "no F10 page's text read";
    v.bUnsettled = true;
    return v;
  }
  static const std::vector<std::pair<std::pair<uint16_t, std::string>, std::string>> kIndustries = [] {
    std::vector<std::pair<std::pair<uint16_t, std::string>, std::string>> out;
    const peers::QuoteServer server;  // the servers' layout: its block file
    for (const peers::QuoteServer::LogicBlockEntry& b : server.LogicBlocks())
      if (b.id / 100 == 81)
        for (const peers::SimMerch* m : b.members) out.push_back({{m->market, m->code}, b.name});
    return out;
  }();
  const auto rightOf = [&](const char* label) { return Unspaced(shown.RightOf(label).value_or("")); };
  // a code more markets list: the share whose figures the page shows
  std::vector<T_Look> looks;
  const peers::SimMerch* shownMerch = nullptr;
  for (const peers::SimMerch& m : mk.Merchs()) {
    const peers::SimMarket* listing = mk.FindMarket(m.market);
    if (m.code != code || m.kind != peers::SimKind::Stock || !listing || listing->reportType != 1) continue;
    const peers::SimFinance f = mk.Finance(m.index);
    if (f.totalShares <= 0) continue;
    T_Look look{moments.empty() ? 0 : moments.front(), {}};
    look.checks.push_back(T_Check{"证券代码", rightOf("证券代码"), 0, rightOf("证券代码") == code});
    std::string industry = "综合";
    for (const auto& [key, name] : kIndustries)
      if (key.first == m.market && key.second == m.code) {
        industry = name;
        break;
      }
    look.checks.push_back(T_Check{"所属行业 " + industry, rightOf("所属行业"), 0, rightOf("所属行业") == industry});
    const double eps = f.slots.count(15) ? f.slots.at(15) : 0.0;
    look.checks.push_back(Compare("总股本", rightOf("总股本"), f.totalShares, false));
    look.checks.push_back(Compare("流通股", rightOf("流通股"), f.circulatingShares, false));
    look.checks.push_back(Compare("每股收益", rightOf("每股收益"), eps, false));
    look.checks.push_back(Compare("每股净资产", rightOf("每股净资产"), f.netAssetsPerShare, false));
    look.checks.push_back(Compare("净资产收益率", rightOf("净资产收益率"),
                                  f.netAssetsPerShare > 0 ? eps / f.netAssetsPerShare * 100 : 0, false));
    look.checks.push_back(Compare("净利润", rightOf("净利润"), eps * f.totalShares, false));
    double last = 0, paid = 0;
    for (const truth::ExRight& x : truth::ExRights(mk, m.index))
      if (x.cashPer10 > 0) last = x.cashPer10, paid += x.cashPer10 / 10 * f.totalShares;
    // "每10股派 2.0 元（含税）", or "无"
    std::string per10 = rightOf("最近一次分红");
    if (const size_t at = per10.find("派"); at != std::string::npos) per10 = per10.substr(at + std::strlen("派"));
    if (const size_t at = per10.find("元"); at != std::string::npos) per10 = per10.substr(0, at);
    look.checks.push_back(last > 0 ? Compare("最近一次分红 每10股", per10, last, false)
                                   : T_Check{"最近一次分红", per10, 0, per10 == "无"});
    look.checks.push_back(Compare("上市以来累计分红", rightOf("上市以来累计分红"), paid, false));
    if (looks.empty() || look.Agreeing() > looks.front().Agreeing()) {
      looks = {std::move(look)};
      shownMerch = &m;
    }
  }
  if (!shownMerch) {
    v.detail = "no share with figures of code " + code;
    return v;
  }
  return Verdict(looks, shownMerch->code + " " + shownMerch->name + " company figures on the F10 page");
}

// Windows that show no figure of the market, and why (by the row's name).
// clang-format off
const std::pair<const char*, const char*> kWindowsWithout[] = {
  {"公式管理", "the formulas' names and texts: no market figure"},
  {"市场雷达", "the radar's conditions: no market figure"},
  {"条件预警", "the alarms' conditions: no market figure"},
  {"条件选股器", "the choosing conditions: its list of merchs comes from a run the user starts"},
  {"定制选股器", "the choosing conditions: its list of merchs comes from a run the user starts"},
  {"指标选股", "the choosing conditions: its list of merchs comes from a run the user starts"},
  {"盈亏试算", "a calculator of the user's own entries: no market figure"},
  {"专家资讯", "the experts' articles: no market figure"},
  {"港股财务资讯", "the finance articles' list: no market figure"},
  {"世界经济指标", "the economic indicators' pages: no figure of the simulated market"},
  {"国际休假表", "the holidays' table: dates, no market figure"},
  {"早间财经", "a page sent to the browser: its address"},
  {"午间快讯", "a page sent to the browser: its address"},
  {"收市点评", "a page sent to the browser: its address"},
  {"下载teamviewer", "a page sent to the browser: its address"},
  {"数据下载", "the download's choices: no market figure"},
  {"计算器", "another program"},
  {"vcm设置", "the VCM alert's settings: no market figure"},
  {"新设屏幕", "a name to give: no market figure"},
  {"开启屏幕", "the saved screens' names: no market figure"},
  {"恢复系统屏幕", "the system pages' names: no market figure"},
  {"另存屏幕", "a name to give: no market figure"},
  {"删除屏幕", "a question: no market figure"},
  {"栏目设置", "the report's columns: no market figure"},
  {"风格设置", "the styles' settings: no market figure"},
  {"Excel同步管理", "the synchronised sheets: no market figure"},
  {"免责声明", "a text: no market figure"},
  {"权限说明", "the user's rights: no market figure"},
  {"帮助说明", "a text: no market figure"},
  {"关于", "the program's version: no market figure"},
  {"操盘回测", "the back test's settings: its figures come from a run the user starts"},
  {"分笔导出", "the export's settings: no market figure"},
  {"委托交易", "the trading program's window: the user's account, no market figure"},
  {"交易设置", "the trading programs' settings: no market figure"},
  {"实盘交易", "the trading program's window: the user's account, no market figure"},
  {"模拟交易", "the trading program's window: the user's account, no market figure"},
  {"F12 实盘交易", "the trading program's window: the user's account, no market figure"},
  {"投资日记", "the user's notes: no market figure"},
  {"18 投资日记", "the user's notes: no market figure"},
  {"信息地雷", "the user's notes: no market figure"},
  {"在线升级", "the updater: versions, no market figure"},
};
// clang-format on

}  // namespace

T_TruthVerdict JudgeTrendOf(const ScreenText& shown, const peers::SimMerch& merch, TourMarket& market,
                            const std::vector<uint32_t>& moments) {
  return JudgeTrend(shown, merch, market, moments);
}

T_TruthVerdict JudgeWindowTruth(const std::string& rowName, unsigned long hwnd, const WindowTree& tree,
                                TourMarket& market) {
  T_TruthVerdict v;
  for (const auto& [row, why] : kWindowsWithout)
    if (rowName == row) {
      v.detail = why;
      return v;
    }
  const ScreenText shown = WindowTree::Screen(tree.Drawn(hwnd));
  if (shown.Empty()) {
    v.detail = "no drawn text read";
    return v;
  }
  const std::vector<uint32_t> moments = Moments(market, tree);
  if (shown.FindContaining("综合排名 - ")) return JudgeRankBoxes(shown, market, moments);
  // the tool bar's trades of a minute and price table: the merch in the window's title
  if (const peers::SimMerch* m = TitledMerch(market.Market(), shown)) {
    if (shown.FindContaining("量价图")) return JudgePriceTable(shown, *m, market, moments);
    if (shown.Find("单量") && shown.Find("类型")) return JudgeMinuteTrades(shown, *m, market, moments);
    if (shown.Find("现手") && shown.Find("(时间)")) return JudgeTimeSales(shown, *m, market, moments);
  }
  if (shown.Find("最新价格") && shown.Find("方向") && shown.Find("代码")) return JudgeMonitor(shown, market, moments);
  if (shown.FindContaining("vcm关注")) return JudgeVcmWatch(shown, market);
  if (shown.Find("买盘信息(10)") && shown.Find("卖盘信息(20)")) return JudgeBrokerWatch(shown, market, moments);
  // the F10 window's page, by its title
  if (shown.Find("F10 资料")) return JudgeF10Page(shown, market, moments);
  // a trend's interval statistics: the merch of the front page's trend (its texts, else its panel's)
  if (shown.Find("区间均价") && shown.Find("分钟数目")) {
    for (const WindowTree::T_View* trend : tree.FrontViews(33351)) {
      const ScreenText own = WindowTree::Screen(trend->texts);
      const peers::SimMerch* m = nullptr;
      for (peers::SimKind kind : {peers::SimKind::Index, peers::SimKind::Stock, peers::SimKind::HongKong})
        if (!m) m = ChartTitleMerch(market.Market(), own, kind);
      if (!m) m = ShownMerch(market.Market(), own, tree);
      // (figured once, when it opened, a little before the road's end: at one of the moments)
      if (m) return JudgeTrendInterval(shown, *m, market, moments);
    }
    v.detail = "分时区间分析: no trend's merch read on the front page";
    return v;
  }
  // a K-line's interval statistics: the merch and the period of the front page's K-line
  if (shown.Find("加权均价") && shown.Find("分析数目")) {
    for (const WindowTree::T_View* kline : tree.FrontViews(33352)) {
      const ScreenText own = WindowTree::Screen(kline->texts);
      const auto period = PeriodShown(own);
      const peers::SimMerch* m = ShownMerch(market.Market(), own, tree);
      if (m && period) return JudgeKLineInterval(shown, *m, *period, market, moments);
    }
    v.detail = "区间统计: no K-line's merch and period read on the front page";
    return v;
  }
  v.detail = "a window: no judge of its figures yet";
  return v;
}

T_TruthVerdict JudgeCrossTruth(int viewType, const WindowTree::T_View& view, const WindowTree& tree, TourMarket& market,
                               int crossX, const std::vector<WindowTree::T_Text>& before) {
  T_TruthVerdict v;
  QuoteMarket& mk = market.Market();
  const ScreenText shown = WindowTree::Screen(view.texts);
  const peers::SimMerch* m = ShownMerch(mk, shown, tree);
  if (!m) {
    v.detail = "cross: no merch code shown";
    return v;
  }
  const auto stamp = CrossTime(shown, view, crossX, before);
  if (!stamp) {
    v.detail = "cross: no time on the X axis at the cross";
    return v;
  }
  const auto pairs = shown.TitlePairs();
  const std::vector<uint32_t> moments = Moments(market, tree);
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    std::vector<truth::Bar> bars;
    if (viewType == 33351) {
      bars = truth::TodayMinutes(mk, m->index, at);
    } else if (const auto period = PeriodShown(shown)) {
      bars = truth::Bars(mk, m->index, *period, at);
    }
    // the bar the axis names: a day's date, or a minute by its end or its start
    for (int shift : {0, 60}) {
      size_t at_bar = bars.size();
      for (size_t b = 0; b < bars.size(); ++b) {
        const std::string t = truth::TimeText(bars[b].time - (stamp->size() == 5 ? shift : 0));
        if (t == *stamp || (stamp->size() == 5 && t.size() >= 5 && t.substr(t.size() - 5) == *stamp)) at_bar = b;
      }
      if (at_bar == bars.size()) continue;
      T_Look look{at, {}};
      const std::vector<truth::Bar> upTo(bars.begin(), bars.begin() + ptrdiff_t(at_bar) + 1);
      std::map<std::string, std::vector<truth::Line>> indicators;
      for (const auto& [name, value] : pairs) {
        if (viewType == 33351 && (name == m->name || name == m->shortName)) {
          look.checks.push_back(Compare(name, value, upTo.back().close));
          continue;
        }
        const char* ind = IndicatorOfLine(name);
        if (!ind) continue;
        auto& lines = indicators[ind];
        if (lines.empty()) lines = truth::Indicator(upTo, ind);
        for (const truth::Line& l : lines)
          if (l.name == name && !l.values.empty()) {
            const double t = l.values.back();
            look.checks.push_back(CompareIndicator(name, value, t, upTo.back().close));
          }
      }
      looks.push_back(std::move(look));
    }
  }
  T_TruthVerdict out = Verdict(looks, "cross at " + *stamp);
  if (looks.empty()) out.detail = "cross at " + *stamp + ": no bar of that time in the truth";
  return out;
}

int CrossX(int viewType, const WindowTree::T_View& view) {
  const int middle = view.box.left + view.box.Width() * 55 / 100;
  if (viewType != 33351) return middle;
  int first = 0, second = 0;
  for (const auto& t : view.texts) {
    if (t.box.top < view.box.top + view.box.Height() * 3 / 4) continue;
    if (t.text == "09:30") first = t.box.CentreX();
    if (t.text == "10:00") second = t.box.CentreX();
  }
  return first && second > first ? (first + second) / 2 : middle;
}

TourMarket::TourMarket(uint32_t exchangeDay, uint32_t atSecond) {
  QuoteMarket::Moment at{exchangeDay, atSecond};
  while ((at.day / 86400 + 4) % 7 == 0 || (at.day / 86400 + 4) % 7 == 6) at.day -= 86400;  // Sunday, Saturday
  m_market = std::make_unique<QuoteMarket>(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, at);
  m_market->AddOptionMarkets();
  m_market->AddEastbayWarrants();
  if (const peers::SimMerch* first = m_market->Find(1, "600000")) Watch(first->index);
  // the A shares' books from the start: the rankings by 委比 are judged against them
  for (uint16_t id : {1, 3, 1001, 1004, 1008})
    for (const peers::SimMerch* m : m_market->MerchsOf(id))
      if (m->kind == peers::SimKind::Stock) Watch(m->index);
  // the options' (their quotes are re-priced every step)
  for (const peers::SimMerch& m : m_market->Merchs())
    if (m.kind == peers::SimKind::Option) Watch(m.index);
  // and the Hong Kong shares' (their queues and brokers too), and the queues of every merch of the main board
  for (uint16_t id : {2002, 2003})
    for (const peers::SimMerch* m : m_market->MerchsOf(id))
      if (m->kind == peers::SimKind::HongKong || id == 2002) Watch(m->index);
}

TourMarket::~TourMarket() = default;

void TourMarket::Watch(size_t merch) {
  if (std::find(m_watched.begin(), m_watched.end(), merch) != m_watched.end()) return;
  m_watched.push_back(merch);
  m_books[merch].emplace_back(m_market->Now(), m_market->Quote(merch));
}

void TourMarket::Keep() {
  for (size_t merch : m_watched) {
    auto& kept = m_books[merch];
    kept.emplace_back(m_market->Now(), m_market->Quote(merch));
    while (kept.size() > kBooksKept) kept.pop_front();
    const peers::SimMerch& m = m_market->Merchs()[merch];
    const bool share = m.kind == peers::SimKind::HongKong;
    if (!share && m.market != 2002) continue;
    auto& hk = m_hongKong[merch];
    hk.push_back(T_HongKong{m_market->Now(), {m_market->Level2(merch, 0), m_market->Level2(merch, 1)},
                            share ? truth::BrokersOf(*m_market, merch) : truth::BrokerDay()});
    while (hk.size() > kBooksKept) hk.pop_front();
  }
}

bool TourMarket::HongKongAt(size_t merch, uint32_t time, std::vector<peers::SimQueueItem> queues[2],
                            truth::BrokerDay* brokers) const {
  auto it = m_hongKong.find(merch);
  if (it == m_hongKong.end()) return false;
  const T_HongKong* best = nullptr;
  for (const T_HongKong& kept : it->second)
    if (kept.time <= time) best = &kept;
  if (!best || best->time + QuoteMarket::kStepSeconds <= time) return false;
  queues[0] = best->queues[0], queues[1] = best->queues[1];
  *brokers = best->brokers;
  return true;
}

void TourMarket::StepTo(uint32_t time) {
  // step by step as the servers step (their clock never falls far behind): a catch-up
  // (RunTo) trades otherwise than the steps it stands for
  while (m_market->Now() + QuoteMarket::kStepSeconds <= time) {
    m_market->Step();
    Keep();
  }
}

uint32_t TourMarket::ClockOf(const WindowTree& tree) const {
  unsigned h = 0, m = 0, s = 0;
  if (std::sscanf(tree.clock.c_str(), "%2u:%2u:%2u", &h, &m, &s) != 3 || h > 23 || m > 59 || s > 59) return 0;
  return m_market->Today() + h * 3600 + m * 60 + s;
}

bool TourMarket::BookAt(size_t merch, uint32_t time, peers::SimQuote* quote) {
  auto it = m_books.find(merch);
  if (it == m_books.end()) return false;
  const std::pair<uint32_t, peers::SimQuote>* best = nullptr;
  for (const auto& kept : it->second)
    if (kept.first <= time) best = &kept;
  if (!best || best->first + QuoteMarket::kStepSeconds <= time) return false;
  *quote = best->second;
  return true;
}

// Views that show no figure of the market, and why (by the view type).
// clang-format off
const std::pair<int, const char*> kViewsWithout[] = {
  {33356, "news lists: titles and times, no market figure"},
  {33413, "a web page: no market figure"},
  {33406, "chart management: names of charts, no market figure"},
  {33415, "buttons to add to a block: no market figure"},
  {33417, "a container: each cell's views are judged by the rows of their types"},
  {33419, "a container: each cell's views are judged by the rows of their types"},
  {33368, "a scatter of marks: its figures are places, not texts"},
  {33396, "a picture of the market's state: no figure drawn as text"},
  {33410, "a picture of a position: no figure drawn as text"},
  {33405, "the new issues' calendar (dates, quotas, prices of issue): figures of a file, not of the market's trades"},
};
// clang-format on

T_TruthVerdict JudgeTruth(const std::string& rowName, int viewType, const WindowTree::T_View& view,
                          const WindowTree& tree, TourMarket& market) {
  T_TruthVerdict v;
  const ScreenText shown = WindowTree::Screen(view.texts);
  if (shown.Empty()) {
    for (const auto& [type, why] : kViewsWithout)
      if (type == viewType) {
        v.detail = why;
        return v;
      }
    // a view just brought forward whose paint has not come yet (a page's paint takes its texts away
    // before it draws them again): another look
    v.detail = "no drawn text read";
    v.bUnsettled = true;
    return v;
  }
  const std::vector<uint32_t> moments = Moments(market, tree);
  switch (viewType) {
    case 33358: return JudgeReport(rowName, shown, market, moments);
    case 33363: return JudgeTopBoard(rowName, view, shown, market, moments);
    case 33376: return JudgePhase(shown, market, moments);
    case 33369:
    case 33378: return JudgeRankBoxes(shown, market, moments);
    case 33422: return JudgeMonitor(shown, market, moments);
    case 33382: return JudgeOptionsChain(shown, market, moments);
    case 33370: return JudgeMainMonitor(shown, market);
    case 33386: return JudgeBigOrderRank(shown, market, moments);
    case 33395: return JudgeBigOrderReport(shown, market, moments);
    case 33407: return JudgeCapitalFlow(shown, tree, market, moments);
    case 33411: return JudgeWebCapitalFlow(shown, tree, market, moments);
    case 33353: return JudgeTickChart(shown, market, moments);
    case 33401: return JudgeShortTerm(shown, market, moments);
    case 33421: return JudgeAHReport(shown, market, moments);
    case 33399: return JudgeArbitrageReport(shown, market, moments);
    case 33377: return JudgeArbitrageChart(shown, market, moments, false);
    case 33400: return JudgeArbitrageChart(shown, market, moments, true);
    case 33398:
    // 大吉大利: its cells are trends of the page's merch and its successors
    case 33420: return JudgeMultiMerchTrend(shown, market, moments);
    case 33402: {
      // its cells: the K-lines the tree shows inside it
      int cells = 0;
      for (const WindowTree::T_View& k : tree.views)
        cells += k.id == 33352 && k.box.left >= view.box.left && k.box.right <= view.box.right &&
                 k.box.top >= view.box.top && k.box.bottom <= view.box.bottom;
      return JudgeMultiPeriodKLine(shown, market, moments, cells);
    }
    case 33408: return JudgeLongShortMoney(shown, tree, market, moments);
    case 33409: return JudgeMainCost(shown, tree, market, moments);
    case 33385: return JudgeMarketStatistics(shown, market);
    case 33367: return JudgeBlockReport(shown, market, moments);
    case 33357: return JudgeSignalRows(shown, market, moments);
    case 33403: return JudgePositionGauge(shown, tree, market, moments);
    case 33375: return JudgeChips(shown, market, moments);
    case 33372: return JudgeRelatedValues(shown, tree, market, moments);
    case 33397:
      // the index the title names (the page's panel shows another merch)
      if (const peers::SimMerch* m = ChartTitleMerch(market.Market(), shown, peers::SimKind::Index))
        return JudgeTrend(shown, *m, market, moments);
      v.detail = shown.Find("均线") ? "the title's names without their figures (the record holds no value beside them)"
                                    : "no index named in the title";
      return v;
    case 33354:
    case 33366:
    case 33379:
    case 33380:
    case 33361:
    case 33359:
    case 33384:
    case 33360:
    case 33373:
    case 33355:
    case 33351:
    case 33352:
    case 33381:
    case 33365:
    case 33362:
    case 33418: {
      const peers::SimMerch* m =
          ShownMerch(market.Market(), shown, tree, viewType == 33379 || viewType == 33380 || viewType == 33361 ||
                                                  viewType == 33359 || viewType == 33384 || viewType == 33360);
      if (!m && viewType == 33355) return JudgeUnnamedTimeSales(shown, market, moments);
      // 买卖信息 names no share, nor needs its page's: the Hong Kong share whose book and queues it shows
      if (!m && viewType == 33365)
        for (uint16_t id : {2002, 2003})
          for (const peers::SimMerch* c : market.Market().MerchsOf(id))
            if (!m && c->kind == peers::SimKind::HongKong) m = c;
      if (!m) {
        v.detail = "no merch code shown";
        return v;
      }
      if (viewType == 33354) return JudgePanel(shown, *m, market, moments);
      if (viewType == 33366) return JudgePanel(shown, *m, market, moments, &kHongKongPanel);
      if (viewType == 33379 || viewType == 33380)
        return JudgePanel(shown, *m, market, moments, viewType == 33380 ? &kSmallLuckyPanel : &kLuckyPanel);
      if (viewType == 33361) return JudgeWideLucky(shown, *m, market, moments);
      if (viewType == 33359) return JudgeHourGlass(shown, *m, market, moments);
      if (viewType == 33384) return JudgeMarketProfile(shown, *m, market, moments);
      if (viewType == 33360) return JudgeFinancePanel(shown, *m, market, moments);
      if (viewType == 33373) return JudgePriceTable(shown, *m, market, moments);
      // 分时查价: the day's trades in groups of 类型, (时间), 价格, 单量, as the tool bar's 分笔明细
      if (viewType == 33362) return JudgeMinuteTrades(shown, *m, market, moments);
      if (viewType == 33355) return JudgeTimeSales(shown, *m, market, moments);
      if (viewType == 33351) return JudgeTrend(shown, *m, market, moments);
      if (viewType == 33381) return JudgeBrokerIO(shown, *m, market, moments);
      if (viewType == 33365 || viewType == 33418)
        return JudgeHongKongBook(shown, view.box.CentreX(), *m, market, moments, viewType == 33418);
      return JudgeKLine(shown, *m, market, moments);
    }
    default: break;
  }
  for (const auto& [type, why] : kViewsWithout)
    if (type == viewType) {
      v.detail = why;
      return v;
    }
  // a grid of merchs by code and name reads as a report
  if (shown.Grid({"代码", "名称"})) return JudgeReport(rowName, shown, market, moments);
  v.detail = "no judge of its figures yet";
  return v;
}

T_TruthVerdict JudgeChosenMerch(const std::string& chosen, const WindowTree::T_View& view, const WindowTree& tree,
                                TourMarket& market) {
  T_TruthVerdict v;
  // the Hong Kong views naming their share by its full name, as their judges read them
  const bool hongKongNameFirst = view.id == 33379 || view.id == 33380 || view.id == 33361 || view.id == 33359 ||
                                 view.id == 33384 || view.id == 33360;
  const peers::SimMerch* m = ShownMerch(market.Market(), WindowTree::Screen(view.texts), tree, hongKongNameFirst);
  if (!m) {
    v.detail = "no merch named";
    return v;
  }
  v.state = m->code == chosen ? E_Truth::Agrees : E_Truth::Differs;
  v.detail = view.cls + (v.state == E_Truth::Agrees ? " names " + chosen + ", as chosen"
                                                    : " shows " + m->code + " " + m->name + " where " + chosen + " was chosen");
  return v;
}

T_TruthVerdict JudgeChosenWindow(const std::string& chosen, unsigned long hwnd, const WindowTree& tree) {
  T_TruthVerdict v;
  static const std::string kHeading = "F10 资料 ";
  const ScreenText shown = WindowTree::Screen(tree.Drawn(hwnd));
  for (const auto& item : shown.Items()) {
    const std::string t = Trimmed(item.text);
    if (t.rfind(kHeading, 0) != 0) continue;
    const std::string code = Trimmed(t.substr(kHeading.size()));
    v.state = code == chosen ? E_Truth::Agrees : E_Truth::Differs;
    v.detail = code == chosen ? "F10 names " + chosen + ", as chosen" : "F10 shows " + code + " where " + chosen + " was chosen";
    return v;
  }
  v.detail = "no F10 heading read";
  return v;
}

const char* TruthWord(E_Truth state) {
  switch (state) {
    case E_Truth::Agrees: return "agrees";
    case E_Truth::Differs: return "DIFFERS";
    case E_Truth::NotJudged: break;
  }
  return "not judged";
}

}  // namespace e2e
