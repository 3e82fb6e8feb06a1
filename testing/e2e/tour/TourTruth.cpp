#include "TourTruth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>

#include "Truth.h"

namespace e2e {

namespace {

using peers::QuoteMarket;
using qtest::ScreenText;

constexpr uint32_t kLookBack = 36;  // seconds before the clock a view may still show
constexpr size_t kBooksKept = 120;   // steps of books kept per merch (six minutes)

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
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return "";
  return s;
}

// The merch a view shows: a code among its texts (the one whose name it shows too), else the
// code the page's quote panel shows.
const peers::SimMerch* ShownMerch(const QuoteMarket& market, const ScreenText& own, const WindowTree& tree) {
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
  for (const auto& v : tree.views)
    if (v.front && v.cls == "CIoViewPrice")
      if (const peers::SimMerch* m = pick(WindowTree::Screen(v.texts))) return m;
  return nullptr;
}

// One figure compared: the shown text, the truth, and whether they agree.
struct T_Check {
  std::string name, shown;
  double truth = 0;
  bool agrees = false;
};

struct T_Look {
  uint32_t at = 0;
  std::vector<T_Check> checks;
  int Agreeing() const {
    int n = 0;
    for (const T_Check& c : checks) n += c.agrees;
    return n;
  }
};

std::string Figure(double v) {
  char text[64];
  std::snprintf(text, sizeof text, std::fabs(v) >= 1e4 ? "%.0f" : "%.4g", v);
  return text;
}

// A shown figure against a truth: "-" or nothing agrees with a truth of none (zero).
T_Check Compare(const std::string& name, const std::string& shown, double truth, bool blankWhenZero = true) {
  T_Check c{name, shown, truth, false};
  if (!qtest::ParseFigure(shown))
    c.agrees = blankWhenZero && truth == 0;
  else
    c.agrees = std::isfinite(truth) && qtest::FigureAgrees(shown, truth);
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
  std::string differ;
  for (const T_Check& c : best->checks)
    if (!c.agrees) differ += (differ.empty() ? "" : ", ") + c.name + " shown " + c.shown + " truth " + Figure(c.truth);
  if (!differ.empty()) o << "; " << differ;
  v.state = differ.empty() ? E_Truth::Agrees : E_Truth::Differs;
  v.detail = o.str();
  return v;
}

// The moments to look at: each step of the last half minute before the terminal's clock, latest first.
std::vector<uint32_t> Moments(TourMarket& market, const WindowTree& tree) {
  uint32_t clock = market.ClockOf(tree);
  QuoteMarket& mk = market.Market();
  if (clock) market.StepTo(clock + QuoteMarket::kStepSeconds);
  std::vector<uint32_t> out;
  const uint32_t now = mk.Now();
  for (uint32_t t = now; t + kLookBack >= now && t > mk.Today(); t -= QuoteMarket::kStepSeconds) out.push_back(t);
  return out;
}

double BookRatio(const peers::SimQuote& q, double* diff) {
  double bids = 0, asks = 0;
  for (int k = 0; k < 5; ++k) bids += q.bid[k].volume, asks += q.ask[k].volume;
  *diff = bids - asks;
  return bids + asks > 0 ? (bids - asks) / (bids + asks) * 100 : 0;
}

// ---- the quote panel (买卖盘) ----
T_TruthVerdict JudgePanel(const ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                          const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  market.Watch(m.index);
  const auto hands = [&](double v) { return truth::Hands(mk, m.index, v); };
  struct Row {
    const char* label;
    std::function<double(const truth::Panel&)> truth;
  };
  // clang-format off
  const std::vector<Row> rows = {
    {"现价", [](const truth::Panel& p) { return p.last; }},
    {"涨跌", [](const truth::Panel& p) { return p.change; }},
    {"涨幅", [](const truth::Panel& p) { return p.changePercent; }},
    {"今开", [](const truth::Panel& p) { return p.open; }},
    {"最高", [](const truth::Panel& p) { return p.high; }},
    {"最低", [](const truth::Panel& p) { return p.low; }},
    {"昨收", [](const truth::Panel& p) { return p.prevClose; }},
    {"均价", [](const truth::Panel& p) { return p.average; }},
    {"振幅", [](const truth::Panel& p) { return p.amplitude; }},
    {"总量", [&](const truth::Panel& p) { return hands(p.volume); }},
    {"总额", [](const truth::Panel& p) { return p.amount; }},
    {"金额", [](const truth::Panel& p) { return p.amount; }},
    {"现量", [&](const truth::Panel& p) { return hands(p.lastVolume); }},
    {"量比", [](const truth::Panel& p) { return p.volumeRatio; }},
    {"外盘", [&](const truth::Panel& p) { return hands(p.outer); }},
    {"内盘", [&](const truth::Panel& p) { return hands(p.inner); }},
    {"换手", [](const truth::Panel& p) { return p.turnover; }},
    {"涨速", [](const truth::Panel& p) { return p.speed; }},
  };
  // clang-format on
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    T_Look look{at, {}};
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    for (const Row& r : rows)
      if (auto s = shown.RightOf(r.label)) look.checks.push_back(Compare(r.label, *s, r.truth(p)));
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

// ---- charts: the title's NAME:value pairs at the newest bar ----
std::optional<truth::Period> PeriodShown(const ScreenText& shown) {
  static const truth::Period kAll[] = {truth::Period::Min1,  truth::Period::Min5, truth::Period::Min15,
                                       truth::Period::Min30, truth::Period::Min60, truth::Period::Day,
                                       truth::Period::Week,  truth::Period::Month};
  for (const auto& line : shown.Lines()) {
    const std::string s = ScreenText::Joined(line);
    for (truth::Period p : kAll)
      if (s.find(std::string(" ") + truth::PeriodName(p)) != std::string::npos ||
          s.rfind(truth::PeriodName(p), 0) == 0)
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
  const double perHand = truth::Hands(mk, m.index, 1.0);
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
          double t = l.values.back();
          if (std::string(ind) == "VOL") t *= perHand;
          look.checks.push_back(Compare(name, value, t, false));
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
  const double perHand = truth::Hands(mk, m.index, 1.0);
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    T_Look look{at, {}};
    const std::vector<truth::Bar> minutes = truth::TodayMinutes(mk, m.index, at);
    const truth::Panel p = truth::PanelOf(mk, m.index, at);
    if (auto it = pairs.find(m.name); it != pairs.end()) look.checks.push_back(Compare(m.name, it->second, p.last));
    if (auto it = pairs.find("均线"); it != pairs.end())
      look.checks.push_back(Compare("均线", it->second, p.average, false));
    if (!minutes.empty()) {
      const std::vector<truth::Line> vol = truth::Indicator(minutes, "VOL");
      for (const truth::Line& l : vol)
        if (auto it = pairs.find(l.name); it != pairs.end() && !l.values.empty())
          look.checks.push_back(Compare(l.name, it->second, l.values.back() * perHand, false));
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
  if (rowName.rfind("61 ", 0) == 0 || rowName.rfind("63 ", 0) == 0) return std::make_pair(truth::Key::ChangePercent, true);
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
    const peers::SimMerch* found = nullptr;
    for (const peers::SimMerch& m : mk.Merchs())
      if (m.code == code && (!found || m.name == name)) found = &m;
    if (!found) continue;
    merchs.push_back(found);
    codes.push_back(code);
  }
  if (merchs.empty()) {
    v.detail = "no row of a known code";
    return v;
  }
  for (size_t i = 0; i < merchs.size() && i < 8; ++i) market.Watch(merchs[i]->index);
  struct Column {
    const char* header;
    std::function<double(const truth::Panel&, const peers::SimMerch&)> truth;
  };
  const auto hands = [&](const peers::SimMerch& m, double x) { return truth::Hands(mk, m.index, x); };
  // clang-format off
  const std::vector<Column> columns = {
    {"最新", [](const truth::Panel& p, const peers::SimMerch&) { return p.last; }},
    {"涨幅%", [](const truth::Panel& p, const peers::SimMerch&) { return p.changePercent; }},
    {"涨跌", [](const truth::Panel& p, const peers::SimMerch&) { return p.change; }},
    {"总量", [&](const truth::Panel& p, const peers::SimMerch& m) { return hands(m, p.volume); }},
    {"金额", [](const truth::Panel& p, const peers::SimMerch&) { return p.amount; }},
    {"现量", [&](const truth::Panel& p, const peers::SimMerch& m) { return hands(m, p.lastVolume); }},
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
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    T_Look look{at, {}};
    size_t row = 0;
    for (size_t r = 0; r < grid->rows.size() && row < 8; ++r) {
      const std::string code = CodeIn(grid->Cell(r, "代码"));
      if (code.empty() || row >= merchs.size() || code != merchs[row]->code) continue;
      const peers::SimMerch& m = *merchs[row++];
      const truth::Panel p = truth::PanelOf(mk, m.index, at);
      for (const Column& c : columns) {
        const std::string cell = grid->Cell(r, c.header);
        if (!cell.empty()) look.checks.push_back(Compare(code + " " + c.header, cell, c.truth(p, m)));
      }
    }
    if (order) {
      const std::string wrong = truth::CheckOrder(mk, merchs.front()->market, codes, order->first, order->second, at);
      look.checks.push_back(T_Check{"order", wrong.empty() ? "sorted" : wrong, 0, wrong.empty()});
    }
    looks.push_back(std::move(look));
  }
  return Verdict(looks, "first " + std::to_string(std::min<size_t>(8, merchs.size())) + " rows" +
                            (order ? " and their order" : ""));
}

}  // namespace

TourMarket::TourMarket(uint32_t exchangeDay, uint32_t atSecond) {
  QuoteMarket::Moment at{exchangeDay, atSecond};
  while ((at.day / 86400 + 4) % 7 == 0 || (at.day / 86400 + 4) % 7 == 6) at.day -= 86400;  // Sunday, Saturday
  m_market = std::make_unique<QuoteMarket>(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, at);
  m_market->AddOptionMarkets();
  m_market->AddEastbayWarrants();
  if (const peers::SimMerch* first = m_market->Find(1, "600000")) Watch(first->index);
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
  }
}

void TourMarket::StepTo(uint32_t time) {
  // as the servers step: a clock far behind catches up at once
  if (time > m_market->Now() + 60) {
    m_market->RunTo(time - QuoteMarket::kStepSeconds);
    Keep();
  }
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

T_TruthVerdict JudgeTruth(const std::string& rowName, int viewType, const WindowTree::T_View& view,
                          const WindowTree& tree, TourMarket& market) {
  T_TruthVerdict v;
  const ScreenText shown = WindowTree::Screen(view.texts);
  if (shown.Empty()) {
    v.detail = "no drawn text read";
    return v;
  }
  const std::vector<uint32_t> moments = Moments(market, tree);
  switch (viewType) {
    case 33358:
      return JudgeReport(rowName, shown, market, moments);
    case 33354:
    case 33351:
    case 33352: {
      const peers::SimMerch* m = ShownMerch(market.Market(), shown, tree);
      if (!m) {
        v.detail = "no merch code shown";
        return v;
      }
      if (viewType == 33354) return JudgePanel(shown, *m, market, moments);
      if (viewType == 33351) return JudgeTrend(shown, *m, market, moments);
      return JudgeKLine(shown, *m, market, moments);
    }
    default:
      break;
  }
  v.detail = "no judge of its figures yet";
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
